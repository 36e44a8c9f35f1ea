// The basement step: the loop over the BOX_INP entries, the checks that reject an entry, the
// derived dimensions and loads, the vertical load summary and the frame model of the box.
#include "engine/special/box.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "common/numerics/frame/frame_common.h"
#include "common/numerics/frame/frame_work.h"
#include "common/numerics/frame/frame_load.h"
#include "common/recfile/recfile.h"
#include "engine/control/calc_io.h"
#include "engine/design/combos.h"
#include "platform/plat_text.h"

namespace {

box_state g_box;

// One message of the entry: the UTF-8 format with the list number, shown in CP932.
void entry_line(const char* fmt) { progress_linef(sj(fmt), static_cast<int>(g_box.list_no)); }

// Master record number (from 1) of file n, or 0 when it names no record.
int master_index(int file, int number) {
  return number >= 1 && number <= wfc_rcnt(file) ? number : 0;
}

void release_model() { frame_model_alloc(0); }

void release_all() {
  frame_result_alloc(0);
  frame_work_alloc(0);
  frame_model_alloc(0);
}

// The checks of the entry, all of them, each with its flag and message. False when any flag
// was set.
bool entry_checks() {
  box_inp_rec& in = g_box.inp;
  box_output_rec& o = g_box.out;
  // A master number that names no record is the same error as one that is 0.
  if (master_index(WF_MCONC, in.mconc) == 0 || master_index(WF_MTETSU, in.mtetsu) == 0) {
    o.err[BOX_ERR_MASTER] = 1;
    entry_line("地下室の設計 リスト番号[%3d]　入力マスター番号エラー\n");
  }
  if (in.spans < 1 || in.spans > 4) {
    o.err[BOX_ERR_SPANS] = 1;
    entry_line("地下室の設計 リスト番号[%3d]　スパン数エラー\n");
  }
  const int n = in.spans < 0 ? 0 : (in.spans > 4 ? 4 : in.spans);
  for (int k = 0; k < n; ++k)
    if (!(in.span_len[k] > 0)) {
      o.err[BOX_ERR_LENGTH] = 2;
      entry_line("地下室の設計 リスト番号[%3d]　スパン長エラー\n");
    }
  if (!(in.height > 0)) {
    o.err[BOX_ERR_LENGTH] = 2;
    entry_line("地下室の設計 リスト番号[%3d]　高さエラー\n");
  }
  if (!(in.spring > 0)) {
    o.err[BOX_ERR_SPRING] = 2;
    entry_line("地下室の設計 リスト番号[%3d]　支点の水平バネエラー\n");
  }
  // A box whose open spans leave no top slab, or leave a top slab that no wall carries on both
  // sides, cannot be analysed as a closed frame.
  const bool first = in.first_open != 0, last = in.last_open != 0;
  if ((n == 1 && (first || last)) || (n == 2 && first && last)) {
    o.err[BOX_ERR_OPEN] = 2;
    entry_line("地下室の設計 リスト番号[%3d]　開放スパンエラー\n");
  }
  // The record has room for 11 point loads, each on the top or the bottom slab.
  bool points_ok = in.points >= 0 && in.points <= BOX_MAX_POINTS;
  for (int i = 0; points_ok && i < in.points; ++i)
    if (in.point[i].on_bottom != 0 && in.point[i].on_bottom != 1) points_ok = false;
  if (!points_ok) {
    o.err[BOX_ERR_POINTS] = 2;
    entry_line("地下室の設計 リスト番号[%3d]　集中荷重エラー\n");
  }
  // Every value the frame and its loads are made of must be a number.
  bool finite = true;
  const float values[] = {in.span_len[0], in.span_len[1], in.span_len[2], in.span_len[3],
                          in.height, in.thick[0], in.thick[1], in.thick[2], in.thick[3],
                          in.thick[4], in.thick[5], in.spring, in.k0, in.hs_left, in.hw_left,
                          in.dead_top, in.dead_bottom, in.live_top, in.live_bottom, in.gamma_s,
                          in.gamma_w, in.depth, in.hs_right, in.hw_right, in.snow_long,
                          in.snow_short};
  for (float f : values)
    if (!std::isfinite(f)) finite = false;
  for (int i = 0; points_ok && i < in.points; ++i)
    if (!std::isfinite(in.point[i].x) || !std::isfinite(in.point[i].vertical) ||
        !std::isfinite(in.point[i].horizontal))
      finite = false;
  if (!finite) {
    o.err[BOX_ERR_VALUES] = 2;
    entry_line("地下室の設計 リスト番号[%3d]　入力値エラー\n");
  }
  for (int8_t f : o.err)
    if (f != 0) return false;
  return true;
}

void derive() {
  box_inp_rec& in = g_box.inp;
  box_work& w = g_box.w;
  w.n = in.spans;
  // Snow, kN/m: the entry's depth (cm) x unit weight per cm x the factor of its stress set in
  // the Order's combinations of the snow region: the long-term set G + P + 0.7 S (a multi-snow
  // area's long-term snow, none elsewhere), the short-term set G + P + S. The entry's own
  // coefficients stay in its record; the run log names one the region replaces.
  w.s = 0;
  if (in.snow_on == 1) {
    snows_rec sn{};
    if (calc_read(WF_SNOWS, 0, 1, &sn) != 1) sn = snows_rec{};
    const load_combos lc = load_combos_of(sn);
    const bool short_set = in.stress_set == 2;
    const double f = lc.snow[short_set ? CB_SNOW : CB_LONG_SNOW];
    const float entered = short_set ? in.snow_short : in.snow_long;
    if (std::fabs(entered - f) > 1e-6)
      comp_logf("basement box %.10s: snow coefficient %.3f of its %s set taken as %.3f, the snow "
                "region's\n", in.name, static_cast<double>(entered), short_set ? "short-term" : "long-term", f);
    w.s = in.snow_depth / 1000.0 * in.snow_weight * f;
  }
  for (int k = 1; k <= 6; ++k) w.t[k] = in.thick[k - 1] / 100.0;
  w.L = 0;
  w.x[0] = 0;
  for (int k = 1; k <= w.n; ++k) {
    w.l[k] = in.span_len[k - 1];
    w.L += w.l[k];
    w.x[k] = w.L;
  }
  w.h = in.height;
  w.B = w.L + w.t[1] / 2 + w.t[3] / 2;
  w.lcov = w.L;
  w.bcov = w.B;
  if (in.first_open) {
    w.lcov -= w.l[1];
    w.bcov -= w.l[1];
  }
  if (in.last_open) {
    w.lcov -= w.l[w.n];
    w.bcov -= w.l[w.n];
  }
  w.hc = w.h - w.t[4] / 2 - w.t[6] / 2;
  w.wl = w.gc * w.t[1];
  w.wm = w.gc * w.t[2];
  w.wr = w.gc * w.t[3];
  w.wt = w.gc * w.t[4] * w.bcov / w.lcov;
  w.wb = w.gc * w.t[6] * w.B / w.L;
  const double hl = in.hw_left, hr = in.hw_right;
  w.hw = hl != 0 && hr != 0 ? (hl + hr) / 2 : (hl != 0 ? hl : hr);
  w.qb = in.buoyancy == 2 ? 0.0 : in.gamma_w * w.hw * w.B / w.L;
  w.wtd = w.wt + in.dead_top / 1000.0 + in.live_top / 1000.0;
  w.wbd = w.wb + in.dead_bottom / 1000.0 + in.live_bottom / 1000.0;

  box_output_rec& o = g_box.out;
  for (int k = 0; k < 6; ++k) o.thick[k] = static_cast<float>(w.t[k + 1]);
  o.w_left = o.w_left2 = static_cast<float>(w.wl);
  o.w_mid = o.w_mid2 = static_cast<float>(w.wm);
  o.w_right = o.w_right2 = static_cast<float>(w.wr);
  o.w_top = o.w_top2 = static_cast<float>(w.wt);
  o.w_bottom = o.w_bottom2 = static_cast<float>(w.wb);
  o.depth = in.depth;
  o.b_outer = static_cast<float>(w.B);
  o.l_sum = static_cast<float>(w.L);
  o.hc = static_cast<float>(w.hc);
  o.h = static_cast<float>(w.h);
  o.w_top_d = static_cast<float>(w.wtd);
  o.w_bottom_d = static_cast<float>(w.wbd);
  o.snow = static_cast<float>(w.s);
}

void add_row(int kind, double w, double len, double W, double x) {
  box_work& b = g_box.w;
  b.row[b.rows++] = {kind, w, len, W, x, W * x};
}

// Vertical load summary and the ground reaction under the bottom slab.
void vertical_summary() {
  box_inp_rec& in = g_box.inp;
  box_work& w = g_box.w;
  const int n = w.n;
  w.rows = 0;
  double buoy = 0;
  for (int k = 1; k <= n; ++k) {
    if ((k == 1 && in.first_open) || (k == n && in.last_open)) continue;
    const double q = w.wt + in.dead_top / 1000.0 + in.live_top / 1000.0 + w.s;
    add_row(4, q, w.l[k], q * w.l[k], w.x[k - 1] + w.l[k] / 2);
  }
  for (int k = 1; k <= n; ++k) {
    double q = w.wbd;
    if ((k == 1 && in.first_open) || (k == n && in.last_open)) q += w.s;
    add_row(6, q, w.l[k], q * w.l[k], w.x[k - 1] + w.l[k] / 2);
  }
  for (int k = 1; k <= n; ++k) {
    add_row(6, -w.qb, w.l[k], -w.qb * w.l[k], w.x[k - 1] + w.l[k] / 2);
    buoy += -w.qb * w.l[k];
  }
  for (int b = 0; b <= n; ++b) {
    const int kind = b == 0 ? 1 : (b == n ? 3 : 2);
    const double q = b == 0 ? w.wl : (b == n ? w.wr : w.wm);
    add_row(kind, q, w.hc, q * w.hc, w.x[b]);
  }
  for (int i = 0; i < in.points; ++i) add_row(0, 0, 0, in.point[i].vertical, in.point[i].x);
  w.sum_w = w.sum_wx = 0;
  for (int r = 0; r < w.rows; ++r) {
    w.sum_w += w.row[r].W;
    w.sum_wx += w.row[r].Wx;
  }
  w.wv = w.sum_w - buoy;
  w.e = w.sum_w != 0 ? w.sum_wx / w.sum_w - w.L / 2 : 0.0;
  if (std::fabs(w.e) < 0.00001) w.e = 0;
  w.savg = w.sum_w / w.L;
  w.smax = w.savg + 6 * w.sum_w * std::fabs(w.e) / (w.L * w.L);
  w.smin = w.savg - 6 * w.sum_w * std::fabs(w.e) / (w.L * w.L);

  box_output_rec& o = g_box.out;
  o.sum_w = static_cast<float>(w.sum_w);
  o.sum_wx = static_cast<float>(w.sum_wx);
  o.e = static_cast<float>(w.e);
  o.sigma_max = static_cast<float>(w.smax);
  o.sigma_min = static_cast<float>(w.smin);
  o.sigma_avg = static_cast<float>(w.savg);
  o.wv = static_cast<float>(w.wv);
}

// The frame of the box in the solver's tables.
void frame_model() {
  box_inp_rec& in = g_box.inp;
  box_work& w = g_box.w;
  const int n = w.n;
  frame_header& hd = *frame_head();
  frame_ci_row* ci = frame_rows<frame_ci_row>(FT_CI);
  frame_mi_row* mi = frame_rows<frame_mi_row>(FT_MI);
  frame_ml_row* ml = frame_rows<frame_ml_row>(FT_ML);
  frame_mt_row* mt = frame_rows<frame_mt_row>(FT_MT);
  frame_si_row* si = frame_rows<frame_si_row>(FT_SI);
  frame_t7_row* cb = frame_rows<frame_t7_row>(FT_T7);

  // Nodes: the bottom line, seven wall levels, the top line.
  const int top0 = 15 * n + 9;
  int k = 0;
  for (int s = 1; s <= n; ++s)
    for (int i = (s == 1 ? 0 : 1); i <= 8; ++i) {
      ++k;
      ci[k].x = w.x[s - 1] + w.l[s] * i / 8;
      ci[k].y = 0;
    }
  for (int i = 1; i <= 7; ++i)
    for (int b = 0; b <= n; ++b) {
      const int node = 8 * n + 2 + (i - 1) * (n + 1) + b;
      ci[node].x = w.x[b];
      ci[node].y = w.h * i / 8;
    }
  k = top0 - 1;
  for (int s = 1; s <= n; ++s)
    for (int i = (s == 1 ? 0 : 1); i <= 8; ++i) {
      ++k;
      ci[k].x = w.x[s - 1] + w.l[s] * i / 8;
      ci[k].y = w.h;
    }
  // The inner top nodes of an open span carry no member: they are held, so that the rest of
  // the box is analysed as if they were absent.
  auto hold = [&](int s) {
    for (int i = 1; i <= 7; ++i) {
      frame_ci_row& r = ci[top0 + 8 * (s - 1) + i];
      r.code[0] = r.code[1] = r.code[2] = -1;
    }
  };
  if (in.first_open) hold(1);
  if (in.last_open) hold(n);

  int m = 0;
  auto member = [&](int ni, int nj, int kind, int group) {
    ++m;
    mi[m].i = ni;
    mi[m].j = nj;
    mi[m].code = 0;
    mi[m].material = kind;
    mi[m].member = m;
    mi[m].syu = static_cast<uint8_t>(kind);
    mi[m].flags[0] = static_cast<uint8_t>(group);
    w.kind[m] = static_cast<int16_t>(kind);
    w.group[m] = static_cast<int16_t>(group);
  };
  for (int i = 1; i <= 8 * n; ++i) member(i, i + 1, 6, (i - 1) / 8 + 1);
  for (int b = 0; b <= n; ++b) {
    const int kind = b == 0 ? 1 : (b == n ? 3 : 2);
    int prev = 8 * b + 1;
    for (int i = 1; i <= 8; ++i) {
      const int next = i < 8 ? 8 * n + 2 + (i - 1) * (n + 1) + b : top0 + 8 * b;
      member(prev, next, kind, n + 1 + b);
      prev = next;
    }
  }
  for (int i = 1; i <= 8 * n; ++i) {
    const int s = (i - 1) / 8 + 1;
    if ((s == 1 && in.first_open) || (s == n && in.last_open)) continue;
    member(15 * n + 8 + i, 15 * n + 9 + i, 4, 2 * n + 2 + (i - 1) / 8 - (in.first_open ? 1 : 0));
  }
  w.joints = 0;
  for (int b = 0; b <= n; ++b) {
    w.joint[w.joints++] = 8 * b + 1;
    w.joint[w.joints++] = top0 + 8 * b;
  }
  for (int kk = 1; kk <= 6; ++kk) {
    const double th = in.thick[kk - 1];
    ml[kk].shape = 1;
    ml[kk].material = kk;
    if (th != 0) {
      ml[kk].h = 100;
      ml[kk].b = th;
      ml[kk].t1 = ml[kk].t2 = 1.0;
      mt[kk].a = 100 * th;
      mt[kk].i = 100 * th * th * th / 12;
      mt[kk].as = mt[kk].a;
    }
    mt[kk].e = g_box.conc.e;
    mt[kk].g = g_box.conc.g;
  }
  for (int b = 0; b <= n; ++b) {
    si[b + 1].node = 8 * b + 1;
    si[b + 1].ix = in.spring;
    si[b + 1].iy = 1.0;
    si[b + 1].iz = 0;
  }
  for (int c = 1; c <= BOX_CASES; ++c) {
    cb[c].w[0] = 1;
    cb[c].w[1] = c;
    cb[c].factor = 1.0;
  }
  // The walls and slabs are deep members: their shear areas (As = A) deform in shear.
  hd.opt_word = 1;
  hd.nc = 23 * n + 9;
  hd.mc = m;
  hd.ms = 6;
  hd.ns = n + 1;
  hd.lc = BOX_CASES;
  hd.ls = 1;
  hd.lm = BOX_CASES;
  hd.ln = 0;
  hd.llp = 0;
}

}  // namespace

box_state& box() { return g_box; }
void box_reset() {
  std::memset(&g_box.inp, 0, sizeof g_box.inp);
  std::memset(&g_box.out, 0, sizeof g_box.out);
  g_box.list_no = 0;
  g_box.conc = {};
  g_box.steel = {};
  g_box.w = {};
}

int box_input_check() {
  box_inp_rec& in = g_box.inp;
  box_output_rec& o = g_box.out;
  g_box.conc = {};
  g_box.steel = {};
  g_box.w = {};
  if (master_index(WF_MCONC, in.mconc)) calc_read(WF_MCONC, in.mconc - 1, 1, &g_box.conc);
  if (master_index(WF_MTETSU, in.mtetsu)) calc_read(WF_MTETSU, in.mtetsu - 1, 1, &g_box.steel);
  g_box.w.gc = g_box.conc.gamma;
  in.gamma_c = g_box.conc.gamma;
  in.engine_one = 1;
  in.slab_members = BOX_PER_SPAN;
  in.wall_members = BOX_PER_SPAN;
  in.zero_204 = 0;
  const bool ok = entry_checks();
  o.spans = in.spans;
  o.mconc = in.mconc;
  o.mtetsu = in.mtetsu;
  o.list_no = static_cast<int16_t>(g_box.list_no);
  std::memcpy(o.name, in.name, sizeof o.name);
  std::memcpy(o.title, in.title, sizeof o.title);
  if (!ok) return -1;
  if (in.stress_set != 1 && in.stress_set != 2) in.stress_set = 1;
  if (in.snow_on != 1 && in.snow_on != 2) in.snow_on = 2;
  derive();
  vertical_summary();
  frame_model();
  box_loads();
  return 0;
}

int box_design() {
  progress_line(sj("地下室の計算\n"));
  wfc_clear(WF_BOX_OUTPUT);
  const int32_t count = wfc_rcnt(WF_BOX_INP);
  int32_t out = 0;
  for (int32_t j = 0; j < count; ++j) {
    frame_com_clear();
    frame_model_alloc(1);
    std::memset(&g_box.inp, 0, sizeof g_box.inp);
    calc_read(WF_BOX_INP, j, 1, &g_box.inp);
    box_inp_rec& in = g_box.inp;
    if (in.design != 1) {
      release_model();
      continue;
    }
    const int pts = in.points < 0 ? 0 : (in.points > BOX_MAX_POINTS ? BOX_MAX_POINTS : in.points);
    for (int i = 0; i < pts; ++i) in.point[i].applied_h = in.point[i].applied_v = 0;
    std::memset(&g_box.out, 0, sizeof g_box.out);
    g_box.list_no = j + 1;
    if (box_input_check() != 0) {
      release_model();
      continue;
    }
    // A frame the solver cannot solve has no results to read: the entry keeps no record.
    if (q7load() != 0) {
      entry_line("地下室の設計 リスト番号[%3d]　応力解析エラー\n");
      err_regist(BOX_ERR_SOLVE, static_cast<int16_t>(g_box.list_no), -1, -1);
      release_all();
      continue;
    }
    box_results();
    BOX_dan();
    calc_write(WF_BOX_OUTPUT, out, 1, &g_box.out);
    calc_write(WF_BOX_INP, j, 1, &g_box.inp);
    release_all();
    ++out;
  }
  return 0;
}
