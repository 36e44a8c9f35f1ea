// The closing steps of the stress stage on the element tables and force files of the eight
// wall-frame builds: pier numbering within a level, the wall-end forces of two-by-four piers
// (KW_MOW and its family) with the end-by-end choice of the deep-beam case, and the wall and
// storey checks with the frame-toughness check.
#pragma once
#include <cstddef>
#include <cstdint>

#include "common/recfile/records/wallforce.h"
#include "common/recfile/records/wallframe.h"
#include "engine/wallframe/frame_lines.h"

// Case c (0 to 7) of the wall-end forces: source pair, output file and its copy, factor.
struct mow_case {
  int seismic, wind, out, copy;
  double factor;
};
mow_case mow_case_of(int c);

int wt_elm_number();
int mow_make(int c);
int mow_end_select();
int kabe_ng_check();
// Wall-end axial forces of the two-by-four piers into KW_HSTWJ (seismic) and KW_HSTWW (wind).
int kabe_tanbu_calc();
int jinsei_check();

// The post step of a stress run after both direction passes (load case b, variant c, storey
// n): beams split under the piers standing on them (KW_GSEPA), offset piers (KW_OVH), pier
// axial forces rebuilt, pier stacks carried down. The number of marked elements, or -1 when
// the WT_CTL table cannot be held.
int wallframe_post(int16_t b, int16_t c, int16_t n);
