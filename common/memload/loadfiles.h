// Member-load records and the load files: the floor-load distribution driver member_load_set
// that fills set 2 of the member-load records, the arrays that hold a set in memory
// (kjcw_alloc, kjcw_read, kjcw_free), and the steps that add the member-load records into the
// girder and column load files of the vertical-load calculation (KJSET) and rebuild their
// ground-value sums (kjsat_set).
//
// The analysis model is the engine's element table, reached through the hook the engine binds
// (memload_set_model); the distribution routines of the floor, cantilever-floor and special
// loads are this library's own (memload_floor_hooks) unless a test binds others
// (memload_set_dist). Unbound hooks are skipped.
#pragma once
#include <cstdint>

#include "common/model/model.h"
#include "common/recfile/records/elm.h"
#include "common/recfile/records/model.h"

struct ml_model_hooks {
  elm_rec* (*elms)(int x, int y, int z);  // element of an edge cell; nullptr when out of range
};
void memload_set_model(const ml_model_hooks& hooks);
// The element of an edge cell through the bound accessor; nullptr when unbound or absent.
elm_rec* ml_elms(int x, int y, int z);
// Member m of that element; nullptr when absent or beyond its members (or the capacity).
elm_atm* ml_member(int x, int y, int z, int m);

// The distribution routines member_load_set calls, cell by cell.
struct ml_dist_hooks {
  void (*model_reset)();                                   // clear the floor-region counters
  int (*cant_beam_special_load)(int attr, int x, int y, int z);    // cantilever-beam special load
  int (*cant_floor_load)(int x, int y, int z, int attr, int source);  // cantilever floor
  int (*special_load_dist)(int x, int y, int z, int entry, int mode);   // edge special load
  int (*floor_region_load)(int x, int y, int z, int pass);           // floor region
};
void memload_set_dist(const ml_dist_hooks& hooks);

// The lattice of the program's model (g_model of common/model) for a walk through its checked
// accessors; all sizes zero (a run-log line) while no model is loaded.
grid_lattice ml_lattice();

// Element counts KICNT: column and girder load records, bounded by the load files' capacity.
int ml_kicnt(int32_t& columns, int32_t& girders);

// Distributes all loads of the model into set 2 (KW_KJGW2 / KW_KJCW2) and its _SAT files.
// 0, or -1 when the arrays could not be had or a set could not be written.
int member_load_set();
// Allocates the work record and the four member-load arrays: 1 ready, 0 a failure (error 3000
// registered, the array named in the run log).
int kjcw_alloc();
// Reads the member-load records of a pass (0 plain, 1 set 2, other B) into kjcw / kjgw.
// 0, or -1 when a file cannot be trusted or memory is short (the arrays then stay null).
int kjcw_read(int16_t pass);
int kjcw_free();

// Adds the member-load records of every loaded member into the load files of kj_calc's type
// (0 plain, 1 set 2, 2 B, other J). Returns 0.
int KJSET(int16_t type);
// Rebuilds KW_KJG_SAT / KW_KJC_SAT from the _SAT records of set 2. Returns 0.
int kjsat_set();
int kjsat_init();
