// Cantilever floors and special loads of the floor division: the steps of WJ_MAIN for the
// cantilever floor of an edge side, the special-load slots of an edge and the special loads
// of a node's cantilever beams. They run the member-load module's distributions with this
// program's pass load, its SLC records, member marks and check-result writer (cantilever
// floors) and module B's member routines (special loads).
#pragma once
#include <cstdint>

// Long-term live load of the running floor pass: the SLIST load value at 56 (pass 0), 52
// (pass 1) or 60 (pass 2), as the index of the entry's load values.
int16_t plan_live_slot(int pass);

// Cantilever floor of side a (0, 1) of wall edge cell (x, y, z): the strip is divided among
// the members of the wall and the cantilever beams at its ends and loaded into the pass's
// member-load arrays; one SLC record per piece. 0, or -1 when the strip cannot be divided
// (check result 53 at the cell).
int cantilever_floor(const int16_t cell[3], int a);
// Special load of W_SEG slot 3-6 of edge cell over the edge and the further edges of the
// placement: 0, or -1 when a member's whole-beam span cannot be found (error 3002).
int plan_special_load_dist(const int16_t cell[3], int slot);
// Special load of cantilever beam d (0, 1) of node cell: 0, or -1 when no member stands for
// the beam (a run-log line, nothing added).
int cant_special_load(const int16_t cell[3], int d);

// Binds the three steps into the floor division (the floor split keeps its binding), the
// element accessor of the member-load module and its warning register.
void cantfloor_bind();
