// The tables of a run of the concrete beam design: the control records, the storey rows of
// beam concrete and cover, the concrete, bar and beam-bar masters, the stress increase rows
// and the frame-line rows, held through the engine's allocation seam; the joints of a beam
// element and the read of a linked record.
#include <cstring>

#include "common/memload/kj.h"
#include "common/progress/progress.h"
#include "common/recfile/recfile.h"
#include "engine/control/calc_io.h"
#include "engine/design/rc_design.h"
#include "platform/plat_text.h"

namespace {

template <class T>
void table_free(rc_table<T>& t) {
  mem_free(t.p);
  t = rc_table<T>{};
}

void tables_free(rc_state& s) {
  table_free(s.rows);
  table_free(s.con);
  table_free(s.tet);
  table_free(s.mgr);
  table_free(s.owari);
  table_free(s.wct);
}

// n records of table t from the allocation seam; false (and "<fail>" in the run log) when the
// memory cannot be had. An empty table needs no memory.
template <class T>
bool table_take(rc_table<T>& t, int32_t n, const char* fail) {
  t = rc_table<T>{};
  if (n <= 0) return true;
  t.p = static_cast<T*>(seam_alloc(static_cast<size_t>(n) * sizeof(T)));
  if (!t.p) {
    comp_log(fail);
    return false;
  }
  std::memset(static_cast<void*>(t.p), 0, static_cast<size_t>(n) * sizeof(T));
  t.n = static_cast<size_t>(n);
  return true;
}

template <class T>
bool table_load(rc_table<T>& t, int file, const char* fail) {
  const int32_t n = wfc_rcnt(file);
  if (!table_take(t, n, fail)) return false;
  if (n > 0) calc_read(file, 0, n, t.p);
  return true;
}

}  // namespace

int rc_joints_read(const wt_elm_rec& e, wtjt_rec* out) {
  int n = e.joints;
  if (n <= 0 || e.joint_first < 0) return 0;
  if (n > WT_JOINTS) {
    comp_logf("beam element joints %d cut to %d\n", n, WT_JOINTS);
    n = WT_JOINTS;
  }
  return calc_read(WF_WTJT, e.joint_first, n, out) == n ? n : 0;
}

int rc_tables_load(rc_state& s) {
  calc_read(WF_JIS_K, 0, 1, &s.jis);
  calc_read(WF_SNOWS, 0, 1, &s.snows);
  calc_read(WF_GDXY, 0, 1, &s.gdxy);
  s.gdxy.read_mark[0] = s.gdxy.read_mark[1] = 1;
  calc_read(WF_GHAN, 0, 1, &s.ghan);
  const int32_t ngs = wfc_rcnt(WF_SO_GS), ngp = wfc_rcnt(WF_SO_GP);
  if (ngs <= 0) {
    progress_line(sj("SO_GS 無し"));
    return -1;
  }
  if (ngp <= 0) {
    progress_line(sj("SO_GP 無し"));
    return -1;
  }
  bool ok = table_take(s.rows, ngs, "row malloc error\n");
  for (int32_t i = 0; ok && i < ngs; ++i) {
    so_gs_rec gs{};
    so_gp_rec gp{};
    calc_read(WF_SO_GS, ngs - 1 - i, 1, &gs);
    if (ngp - 1 - i >= 0) calc_read(WF_SO_GP, ngp - 1 - i, 1, &gp);
    s.rows[static_cast<size_t>(i)].conc = static_cast<int16_t>(gs.beam_conc - 1);
    s.rows[static_cast<size_t>(i)].dt[0] = gp.dt[0];
    s.rows[static_cast<size_t>(i)].dt[1] = gp.dt[1];
  }
  ok = ok && table_load(s.con, WF_MCONC, "con malloc error\n") &&
       table_load(s.tet, WF_MTETSU, "tet malloc error\n") &&
       table_load(s.mgr, WF_MLGIR, "mgr malloc error\n");
  if (ok && !table_load(s.owari, WF_O_WARI, "o_wari malloc error\n")) table_free(s.owari);
  ok = ok && table_load(s.wct, WF_WT_CTL, "wct malloc error\n");
  if (!ok) {
    tables_free(s);
    return -1;
  }
  return 0;
}

void rc_tables_free(rc_state& s) { tables_free(s); }

int32_t rc_read_at(int n, int32_t rec, void* out, size_t size) {
  if (rec < 0) {
    std::memset(out, 0, size);
    return 0;
  }
  return calc_read(n, rec, 1, out, size);
}
