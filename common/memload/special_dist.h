// Special loads of grid edges and of cantilever beams: an edge's special load runs over the
// edge and a number of further edges in its direction; the members of those edges are set up
// as sides of the floor-region model, and every member that carries it gets the load in its
// own axes through the special-load routines of module A.
#pragma once
#include <cstdint>

#include "common/recfile/records/memload.h"
#include "common/memload/solver.h"

// Special load of W_SEG slot 3-6 of edge (x, y, z) (mode 0, entry from tkj), or in mode != 0
// the caller's record on this edge alone, also added into record recno of the file set's
// load files. 0, or -1 after error 3002 (the members handed over before keep their loads).
// An edge whose members cannot be set up is skipped alone (error 3002 registered). Module B
// (mode 0 only) applies the load with its own member routines (WHT_TKG, wht_tkg2) and logs
// every member's load line.
int special_load_dist(int x, int y, int z, int slot, int mode, const tlist_load_rec* rec,
                   int32_t recno, int file_set, ml_mode module = ML_MODULE_A);
// One member piece of the request (side and piece of region 0, member line i-j, load line
// pts[0..1], mm) into target: 0, or 1 for a virtual piece (nothing done).
int special_member_entry(const area_load_req& req, void* target);
int special_file_entry(const area_load_req& req, void* target, const tlist_load_rec* rec,
                    int32_t recno, int file_set);
// Cantilever special load of beam attribute attr (0, 1) of node (x, y, z): 0, or -1 when no
// IRCG record belongs to the beam (nothing added, a run-log line written). Module B adds the
// load with TOKUTOKUCG.
int cant_beam_special_load(int attr, int x, int y, int z, ml_mode module = ML_MODULE_A);
