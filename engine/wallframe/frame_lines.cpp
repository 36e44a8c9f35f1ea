// The frame-line rows and their element records and the wall list record of a wall edge (see
// frame_lines.h).
#include "engine/wallframe/frame_lines.h"

#include <cstring>

#include "common/recfile/memtrace.h"
#include "engine/control/elms.h"

int wf_wall_list(int x, int y, int z, wlist_rec& wl) {
  const int entry = wall_entry(x, y, z);
  return wf_list_rec(WF_WLIST, entry, wl) ? entry : -1;
}

wt_rows::wt_rows() {
  const int32_t count = wfc_rcnt(WF_WT_CTL);
  n = count > 0 ? count : 0;
  if (n == 0) {
    ok = true;
    return;
  }
  p = static_cast<wt_ctl_rec*>(seam_alloc(static_cast<size_t>(n) * sizeof(wt_ctl_rec)));
  if (!p) return;
  std::memset(static_cast<void*>(p), 0, static_cast<size_t>(n) * sizeof(wt_ctl_rec));
  calc_read(WF_WT_CTL, 0, n, p);
  ok = true;
}
wt_rows::~wt_rows() {
  if (p) mem_free(p);
}

wt_row_elms::wt_row_elms(const wt_ctl_rec& row, wte_log log) : first(row.first) {
  const int count = row.piers + row.others;
  if (count <= 0) {
    ok = true;
    return;
  }
  if (row.piers < 0 || row.others < 0 || first < 0 || first + int64_t{count} > wfc_rcnt(WF_WT_ELM)) {
    comp_logf("WT_CTL line %d names WT_ELM records %d to %d the file lacks\n", row.line, first, first + count - 1);
    return;
  }
  p = static_cast<wt_elm_rec*>(seam_alloc(static_cast<size_t>(count) * sizeof(wt_elm_rec)));
  if (!p) {
    switch (log) {
      case wte_log::plain: comp_log("wte malloc error\n"); break;
      case wte_log::count: comp_logf("wte malloc error n(%d)\n", count); break;
      case wte_log::count_2x4: comp_logf("(2X4) wte malloc error n(%d)\n", count); break;
      case wte_log::none: break;
    }
    return;
  }
  n = count;
  std::memset(static_cast<void*>(p), 0, static_cast<size_t>(n) * sizeof(wt_elm_rec));
  calc_read(WF_WT_ELM, first, n, p);
  ok = true;
}
wt_row_elms::~wt_row_elms() {
  if (p) mem_free(p);
}

const wt_elm_rec* wt_neighbour(const wt_elm_rec* a, int n, int i, int16_t nb) {
  if (nb == 0 || !a || i < 0 || i >= n) return nullptr;
  const int level = a[i].level + (nb < 0 ? 1 : 0), index = (nb < 0 ? -nb : nb) - 1;
  for (int k = 0; k < n; ++k)
    if (a[k].level == level && a[k].index == index) return &a[k];
  return nullptr;
}

const wt_elm_rec* wt_row_elms::neighbour(int i, int16_t nb) const { return wt_neighbour(p, n, i, nb); }

int wt_row_elms::save() const { return n > 0 ? calc_write(WF_WT_ELM, first, n, p) : 0; }
