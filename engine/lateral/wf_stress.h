// The closing steps of the stress stage on the element tables and force files of the eight
// wall-frame builds: pier numbering within a level, the wall-end forces of two-by-four piers
// (KW_MOW and its family) with the end-by-end choice of the deep-beam case, and the wall and
// storey checks with the frame-toughness check.
#pragma once
#include <cstddef>
#include <cstdint>

#include "common/recfile/records/wallforce.h"
#include "common/recfile/records/wallframe.h"

// The builder's allocator (wf_set_alloc), mem_alloc without one; free with mem_free.
void* wf_mem(size_t n);

// All WT_CTL rows; ok false when they cannot be held.
struct wt_rows {
  wt_ctl_rec* p = nullptr;
  int n = 0;
  bool ok = false;
  wt_rows();
  ~wt_rows();
  wt_rows(const wt_rows&) = delete;
  wt_rows& operator=(const wt_rows&) = delete;
};
// The WT_ELM records of one row; ok false (with "wte malloc error\n" in the run log) when they
// cannot be held or the row names records the file lacks.
// The run-log line of a row whose elements cannot be held: each step has its own.
enum class wte_log { plain, count, count_2x4, none };

struct wt_row_elms {
  wt_elm_rec* p = nullptr;
  int n = 0;
  int32_t first = 0;
  bool ok = false;
  explicit wt_row_elms(const wt_ctl_rec& row, wte_log log = wte_log::plain);
  ~wt_row_elms();
  wt_row_elms(const wt_row_elms&) = delete;
  wt_row_elms& operator=(const wt_row_elms&) = delete;
  // The record a neighbour field of element i names (n > 0 index n - 1 of its level, n < 0
  // index -n - 1 of the level above); nullptr none.
  const wt_elm_rec* neighbour(int i, int16_t nb) const;
  int save() const;
};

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
