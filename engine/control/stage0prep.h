// Preparation of the first stage: the concrete codes of the list entries per storey, the
// floor areas of every storey with warnings 9 and 65, the wide openings (70, 71) and the
// spacing of bearing-wall lines (68, 69); and the two stage entries that run them with the
// vertical load calculation.
#pragma once
#include <cstdint>

struct calc_run;

// Per-storey concrete codes of every WLIST, SLIST and GLIST entry and the opening width
// warnings. 0, or -1 with "SO_GS 無し", "KI_WL 無し" or "MCONC 無し" on the progress area.
int list_storey_codes();
// Floor and cantilever-floor areas of the levels that ask for them into the storey table,
// and the total floor area warnings. Returns 0.
int storey_area_calc();
// Floor area (mm2) of the floor region with origin panel (x, y, z); cantilever-floor area
// (mm2) of the cantilever floors of edge (x, y, z).
double floor_region_area(int x, int y, int z);
double cant_floor_area(int x, int y, int z);
// Largest distance between bearing-wall lines above 12 m per direction: warnings 68, 69.
int wall_spacing_check();

// Stage entries: CALC_STAGE0_PREP and CALC_STAGE0_LOADS.
int stage0_prep(const calc_run& run);
int stage0_loads(const calc_run& run);
