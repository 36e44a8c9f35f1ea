#include "common/numerics/frame/frame_load.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/numerics/frame/frame_common.h"
#include "common/numerics/frame/frame_solve.h"
#include "common/numerics/frame/frame_state.h"
#include "common/numerics/frame/frame_work.h"
#include "common/recfile/memtrace.h"
#include "platform/plat_text.h"

namespace {

frame_load_work_set& W = frame_solver().load;
frame_row_state& R = frame_solver().row;

double rigid(double v) { return v == 1.0 ? FRAME_RIGID : v; }

// End code of the member table to the release code of the load conversion.
int32_t map_end_code(int32_t code) {
  switch (code) {
    case 0: case 2: case 20: case 22: return 1;
    case 1: case 21: return 3;
    case 10: case 12: return 2;
    case 11: return 4;
    default: return code;
  }
}

int16_t in_range16(int32_t v, int32_t hi) { return v >= 1 && v <= hi ? static_cast<int16_t>(v) : 0; }

// The caller's tables must hold the counts of the header.
bool counts_fit(const frame_header& h) {
  struct item {
    const char* name;
    int32_t count;
    int type;
    bool needed;
  };
  const item items[] = {
      {"NC", h.nc, FT_CI, true},  {"NS", h.ns, FT_SI, true},  {"MS", h.ms, FT_MT, true},
      {"MC", h.mc, FT_MI, true},  {"LN", h.ln, FT_LI, true},  {"CN", h.llp, FT_PL, true},
      {"LLH", h.llh, FT_PD, false},
  };
  bool ok = true;
  for (const item& it : items) {
    // The limit applied: the model's 499 items, or fewer when the caller's table is smaller.
    int32_t max = FRAME_MODEL_ROWS - 1;
    if (it.needed || frame_tables().table[it.type]) max = std::min(max, frame_rows_of(it.type) - 1);
    if (it.count < 0 || it.count > max) {
      progress_linef("q7load: <== %s ==> Over Error %s=%d:MAX=%d\n", it.name, it.name, it.count,
                     max < 0 ? 0 : max);
      ok = false;
    }
  }
  if (h.lc < 0 || h.lc > FRAME_MAX_CASES) {
    progress_linef("q7load: <== LC ==> Over Error LC=%d:MAX=%d\n", h.lc, FRAME_MAX_CASES);
    ok = false;
  }
  return ok;
}

// FUNC2630: kind 1, the nodal loads (WAY > 0) or prescribed nodal displacements (WAY < 0,
// as forces through the node's support springs) of node NO, added to the case's load vector.
void FUNC2630() {
  if (R.WAY == 0) return;
  int n = R.NO;
  if (n < 1 || 3 * n > W.nm) {
    // A load on a node that does not exist: shown with the other data errors, then dropped.
    progress_linef("FUNC2630: <== NO ==> Over Error NO=%d:NM=%d\n", n, W.nm);
    return;
  }
  double* l = W.load.data();
  if (R.WAY > 0) {
    l[3 * n - 2] += R.V[1];
    l[3 * n - 1] -= R.V[2];
    l[3 * n] -= R.V[3];
  } else {
    for (int j = 0; j < 3; ++j) l[3 * n - 2 + j] += R.V[1 + j] * W.spring[3 * n - 2 + j];
  }
}

void fail_counts(int32_t code, bool show) {
  if (show) {
    progress_linef(sj("接点数    [NC] =%3d\n"), W.nc);
    progress_linef(sj("支点数    [NS] =%3d\n"), W.ns);
    progress_linef(sj("材料数    [MS] =%3d\n"), W.ms);
    progress_linef(sj("部材数    [MC] =%3d\n"), W.mc);
  }
  frame_solver().error = code;
  frame_data_error();
  trace_msg(sj(" <<<  準 備 計 算 エ ラ ー  >>> \n"));
  frame_load_free();
}

load_row row_of(const frame_li_row& r) {
  load_row o{};
  o[1] = r.lcase;
  o[2] = r.member;
  o[3] = r.kind;
  o[4] = r.way;
  for (int k = 0; k < 7; ++k) o[5 + k] = r.v[k];
  return o;
}

load_row row_of(const frame_pl_row& r) {
  load_row o{};
  o[1] = r.lcase;
  o[2] = r.node;
  o[3] = 1;
  o[4] = 1;
  o[5] = r.px;
  o[6] = r.py;
  o[7] = r.pm;
  return o;
}

}  // namespace

int32_t frame_data_error_code() { return frame_solver().error; }

int32_t frame_data_error() {
  static const char* const texts[] = {
      "  ＊ フレームデータにゼロが有る ＊  \n",   "    ＊ 荷重データにゼロが有る ＊    \n",
      " ＊ 荷重データファイルがおかしい ＊ \n", "   ＊ 応力解析が終了している  ＊    \n",
      " ＊ 荷重データが変更されていない ＊ \n", "  ＊ 荷重データ入力値がおかしい ＊  \n"};
  const int32_t code = frame_solver().error;
  if (code >= FRAME_ERR_MODEL_ZERO && code <= FRAME_ERR_LAST)
    trace_msg(sj(texts[code - FRAME_ERR_MODEL_ZERO]));
  return 0;
}

int32_t frame_load_reset() {
  W = frame_load_work_set{};
  return 0;
}

int32_t frame_load_free() {
  W = frame_load_work_set{};
  return 0;
}

int32_t frame_load_end() { return 0; }

int32_t q7load() {
  frame_solver().error = 0;
  frame_load_reset();
  frame_header* hp = frame_head();
  if (!hp) return -1;
  const frame_header& h = *hp;
  if (!counts_fit(h)) {
    trace_msg(sj(" <<<  準 備 計 算 エ ラ ー  >>> \n"));
    return -1;
  }
  W.nc = h.nc;
  W.ns = h.ns;
  W.ms = h.ms;
  W.mc = h.mc;
  W.lc = h.lc;
  W.ln = h.ln;
  W.cn = h.llp;
  if (frame_work_alloc(1) != 0) {
    trace_msg(sj(" <<<  準 備 計 算 エ ラ ー  >>> \n"));
    return -1;
  }
  // A table left over from an analysis of another size is not written past its end.
  auto fits = [](int type, int n) { return frame_rows_of(type) >= n + 1; };
  auto fits2 = [](int type, int cases, int n) {
    const frame_common_block& b = frame_tables();
    return b.table[type] && b.rows[type] >= cases + 1 && b.width[type] >= n + 1;
  };
  if (!fits(FT_CTL, 0) || !fits(FT_NODE, W.nc) || !fits(FT_MAT, W.ms) || !fits(FT_MEM, W.mc) ||
      !fits(FT_SUP, W.ns) || !fits(FT_CASE, W.lc) || !fits2(FT_NLOAD, W.lc, W.nc) ||
      !fits2(FT_MLOAD, W.lc, W.mc) || !fits2(FT_PDISP, W.lc, W.nc)) {
    progress_line("q7load: TABLE SIZE ERROR\n");
    return -1;
  }
  frame_ctl_row& ctl = *frame_rows<frame_ctl_row>(FT_CTL);
  std::memcpy(ctl.title, h.tn, sizeof ctl.title);
  ctl.nc = W.nc;
  ctl.ms = W.ms;
  ctl.mc = W.mc;
  ctl.ns = W.ns;
  ctl.shear = h.opt_word;
  ctl.reserved3 = h.reserved3;
  W.nm = 3 * W.nc;
  W.tens = (h.opt_word / 10) % 10;

  if (W.nc == 0 || W.ns == 0 || W.ms == 0 || W.mc == 0) {
    fail_counts(FRAME_ERR_MODEL_ZERO, true);
    return -1;
  }
  if (W.lc == 0) {
    fail_counts(FRAME_ERR_LOAD_ZERO, false);
    return -1;
  }

  // Nodes.
  const frame_ci_row* ci = frame_rows<frame_ci_row>(FT_CI);
  frame_node_row* nodes = frame_rows<frame_node_row>(FT_NODE);
  W.x.assign(W.nc + 1, 0.0);
  W.y.assign(W.nc + 1, 0.0);
  for (int n = 1; n <= W.nc; ++n) {
    nodes[n].no = n;
    nodes[n].x = ci[n].x * 100.0;
    nodes[n].y = ci[n].y * 100.0;
    for (int j = 0; j < 3; ++j) nodes[n].code[j] = ci[n].code[j];
    W.x[n] = ci[n].x;
    W.y[n] = ci[n].y;
  }
  // Supports: the spring of each degree of freedom, for prescribed nodal displacements.
  const frame_si_row* si = frame_rows<frame_si_row>(FT_SI);
  frame_sup_row* sups = frame_rows<frame_sup_row>(FT_SUP);
  W.spring.assign(W.nm + 1, 0.0);
  for (int i = 1; i <= W.ns; ++i) {
    const frame_si_row& r = si[i];
    int64_t N = 3LL * r.node;
    if (N - 2 < 1 || N > W.nm) {
      progress_linef("q7load: <== N ==> Over Error N=%d:NM=%d\n", static_cast<int>(N), W.nm);
    } else {
      W.spring[N - 2] = rigid(r.ix);
      W.spring[N - 1] = rigid(r.iy);
      W.spring[N] = rigid(r.iz);
    }
    sups[i].no = static_cast<int16_t>(i);
    sups[i].node = in_range16(r.node, W.nc);
    sups[i].k1 = r.ix;
    sups[i].k2 = r.iy;
    sups[i].k3 = r.iz;
    sups[i].angle = r.angle;
  }
  // Materials.
  const frame_mt_row* mt = frame_rows<frame_mt_row>(FT_MT);
  frame_mat_row* mats = frame_rows<frame_mat_row>(FT_MAT);
  W.mat.assign(W.ms + 1, {});
  for (int i = 1; i <= W.ms; ++i) {
    W.mat[i] = {mt[i].e, mt[i].g, mt[i].a};
    mats[i] = {i, mt[i].e, mt[i].g, mt[i].a, mt[i].i, mt[i].as};
  }
  // Members. The caller's end codes are left as they are.
  const frame_mi_row* mi = frame_rows<frame_mi_row>(FT_MI);
  frame_mem_row* mems = frame_rows<frame_mem_row>(FT_MEM);
  W.iim.assign(W.mc + 1, 0);
  W.jjm.assign(W.mc + 1, 0);
  W.kk.assign(W.mc + 1, 0);
  W.mt.assign(W.mc + 1, 0);
  W.rigid_i.assign(W.mc + 1, 0.0);
  W.rigid_j.assign(W.mc + 1, 0.0);
  for (int m = 1; m <= W.mc; ++m) {
    const frame_mi_row& r = mi[m];
    bool ends = r.i >= 1 && r.j >= 1 && r.i <= W.nc && r.j <= W.nc;
    if (!ends)
      progress_linef("<<< q7load : Number Error >>> IIM[%3d]=%3d: JJM[%3d]=%3d\n", m, r.i, m, r.j);
    W.iim[m] = ends ? r.i : 0;
    W.jjm[m] = ends ? r.j : 0;
    W.kk[m] = map_end_code(r.code);
    W.mt[m] = r.material >= 1 && r.material <= W.ms ? r.material : 0;
    W.rigid_i[m] = r.rigid_i / 100.0;
    W.rigid_j[m] = r.rigid_j / 100.0;
    frame_mem_row& o = mems[m];
    o.no = static_cast<int16_t>(m);
    o.i = ends ? static_cast<int16_t>(r.i) : 0;
    o.j = ends ? static_cast<int16_t>(r.j) : 0;
    o.material = in_range16(r.material, W.ms);
    o.digit_i = static_cast<int8_t>(r.code / 10 % 10);
    o.digit_j = static_cast<int8_t>(r.code % 10);
    o.rigid_i = r.rigid_i;
    o.rigid_j = r.rigid_j;
    o.spring_i = r.spring_i * 1000.0 / 100.0;
    o.spring_j = r.spring_j * 1000.0 / 100.0;
  }
  // Load table: member loads, then nodal loads; the load angles go straight to table 52.
  const frame_li_row* li = frame_rows<frame_li_row>(FT_LI);
  const frame_pl_row* pl = frame_rows<frame_pl_row>(FT_PL);
  frame_nload_row** nl = frame_cases<frame_nload_row>(FT_NLOAD);
  W.rows.assign(1, load_row{});
  for (int k = 1; k <= W.ln; ++k) W.rows.push_back(row_of(li[k]));
  for (int k = 1; k <= W.cn; ++k) {
    W.rows.push_back(row_of(pl[k]));
    if (pl[k].lcase >= 1 && pl[k].lcase <= W.lc && pl[k].node >= 1 && pl[k].node <= W.nc)
      nl[pl[k].lcase][pl[k].node].angle = pl[k].angle;
  }
  // Sort by case; rows of cases outside 1..LC are dropped.
  W.sorted.assign(1, load_row{});
  W.last.assign(W.lc + 1, 0);
  for (int c = 1; c <= W.lc; ++c) {
    for (size_t k = 1; k < W.rows.size(); ++k)
      if (static_cast<int32_t>(W.rows[k][1]) == c) W.sorted.push_back(W.rows[k]);
    W.last[c] = static_cast<int32_t>(W.sorted.size()) - 1;
  }
  // Value filter: tiny and huge values are read as 0.
  for (size_t k = 1; k < W.sorted.size(); ++k)
    for (int v = 1; v <= 11; ++v) {
      double a = std::fabs(W.sorted[k][v]);
      if (a >= FRAME_TINY && (a <= 0.0001 || a >= 100000.0)) W.sorted[k][v] = 0.0;
    }

  frame_case_row* cases = frame_rows<frame_case_row>(FT_CASE);
  frame_mload_row** ml = frame_cases<frame_mload_row>(FT_MLOAD);
  W.load.assign(W.nm + 1, 0.0);
  W.cmq.assign(W.mc + 1, {});
  int lq = 1;
  for (int c = 1; c <= W.lc; ++c) {
    for (auto& m : W.cmq) m = {};
    cases[c] = {static_cast<int16_t>(c), 0, 0, 0};
    std::fill(W.load.begin(), W.load.end(), 0.0);
    int lr = W.last[c];
    if (lr < lq) trace_msgf("CONTINUE 1 LQ=%3d:LR+1=%3d\n", lq, lr + 1);
    for (int k = lq; k <= lr; ++k) {
      const load_row& row = W.sorted[k];
      R.CASE = static_cast<int32_t>(row[1]);
      R.NO = static_cast<int32_t>(row[2]);
      R.TYPE = static_cast<int32_t>(row[3]);
      R.WAY = static_cast<int32_t>(row[4]);
      R.V[0] = row[1];
      for (int v = 1; v <= 7; ++v) R.V[v] = row[4 + v];
      if (std::abs(R.TYPE) == 1) {
        cases[c].np = static_cast<int16_t>(W.nc);
        FUNC2630();
        continue;
      }
      FUNC2800();
      if (R.CASE == 0 || R.NO == 0 || R.TYPE == 0 || R.WAY == 0) {
        trace_msgf("CONTINUE CASE=%3d: NO=%3d: TYPE=%3d: WAY=%3d\n", R.CASE, R.NO, R.TYPE, R.WAY);
        continue;
      }
      if (R.KK == 0 || R.MT == 0) {
        trace_msgf("CONTINUE KK=%3d: MT=%3d\n", R.KK, R.MT);
        continue;
      }
      if (!R.geometry) continue;
      int kind = std::abs(R.TYPE);
      if (kind > 16) continue;
      cases[c].nm = static_cast<int16_t>(W.mc);
      frame_member_load();
    }
    lq = lr + 1;
    for (int n = 1; n <= W.nc; ++n) {
      nl[c][n].node = n;
      nl[c][n].px = W.load[3 * n - 2];
      nl[c][n].py = W.load[3 * n - 1];
      nl[c][n].m = W.load[3 * n] * 100.0;
    }
    for (int m = 1; m <= W.mc; ++m) {
      const auto& q = W.cmq[m];  // C_I, C_J, Q_I, Q_J, N_I, N_J, M0
      ml[c][m] = {m, {q[4], -q[2], 100.0 * q[0], q[5], q[3], 100.0 * q[1], 100.0 * q[6]}};
    }
  }
  // Prescribed support displacements.
  const frame_pd_row* pd = frame_rows<frame_pd_row>(FT_PD);
  frame_pdisp_row** pdt = frame_cases<frame_pdisp_row>(FT_PDISP);
  int llh = pd ? std::min(h.llh, frame_rows_of(FT_PD) - 1) : 0;
  for (int k = 1; k <= llh; ++k) {
    const frame_pd_row& r = pd[k];
    if (r.lcase < 1 || r.lcase > W.lc || r.support < 1 || r.support > W.nc) continue;
    pdt[r.lcase][r.support] = {r.support, r.d1 / 10.0, r.d2 / 10.0, r.d3};
    cases[r.lcase].nd = static_cast<int16_t>(cases[r.lcase].nd + 1);
  }
  for (int c = 1; c <= W.lc; ++c) cases[c].nd = static_cast<int16_t>(W.nc);

  frame_data_error();
  frame_load_free();
  int32_t rc = frame_solve();
  if (rc != 0) trace_msg(sj(" <<<  応 力 計 算 エ ラ ー  >>> \n"));
  frame_load_end();
  return rc;
}
