// The overhang stress sheets: for every designed overhang and each ticked load combination,
// one sheet with the moment, shear and deflection diagrams in three places of the four-place
// grid (the axial-force place, top left, stays empty), the overhang fitted into a 125 x 65 mm
// box from the model origin. The value scales draw the largest value of all seven
// combinations 10 mm long.
#include <algorithm>
#include <cmath>
#include <memory>

#include "common/recfile/recfile.h"
#include "common/recfile/records/overhang.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/viewer.h"
#include "platform/plat_text.h"
#include "viewer/core/ctx.h"
#include "viewer/figures/fig_device.h"
#include "viewer/figures/fig_paper.h"
#include "viewer/figures/fig_sheets.h"

namespace {

static_assert(OHAN_COMBS == 7, "the output selection ticks seven cases");

constexpr double kBoxW = 125, kBoxH = 65;
const fig_point kOrigin[4] = {{0, 0}, {150, 110}, {10, 30}, {150, 30}};  // -, M, Q, δ

// The combinations as the overhang stage forms them by the snow region (SNOWS kind): in a
// multi-snow area the earthquake and the wind with 0.35 of the short-term snow and the
// long-term snow; elsewhere no long-term snow, and without snow no short-term snow either.
const char* case_text(int c, int16_t kind) {
  static const char* const kMulti[OHAN_COMBS] = {
      "ケース１：固定＋積載 ",           "ケース２：固定＋積載＋地震＋0.35短期雪", "ケース３：固定＋積載＋風圧",
      "ケース４：固定＋積載＋長期雪",     "ケース５：固定＋積載＋短期雪",           "ケース６：固定＋積載＋風圧＋0.35短期雪",
      "ケース７：固定＋クリープ"};
  static const char* const kOther[OHAN_COMBS] = {
      "ケース１：固定＋積載 ",       "ケース２：固定＋積載＋地震",   "ケース３：固定＋積載＋風圧",
      "ケース４：固定＋積載",        "ケース５：固定＋積載＋短期雪", "ケース６：固定＋積載＋風圧",
      "ケース７：固定＋クリープ"};
  if (kind == 0 && c == 4) return sj("ケース５：固定＋積載");
  return sj((kind == 2 ? kMulti : kOther)[c]);
}

sheet_scales value_scales(const ohan_res_rec& o) {
  double hi = 0, lo = 0, q = 0, d = 0;
  for (int c = 0; c < OHAN_COMBS; ++c)
    for (int k = 0; k < o.members; ++k) {
      const ohan_member_rec& m = o.comb_m[c][k];
      for (float v : {m.m_i, m.m_mid, m.m_j}) hi = std::fmax(hi, v), lo = std::fmin(lo, v);
      q = std::fmax(q, std::fmax(std::fabs(m.q_i), std::fabs(m.q_j)));
      d = std::fmax(d, std::fmax(std::fabs(m.dy_i), std::fabs(m.dy_j)));
    }
  return {sheet_value_scale(std::fmax(hi, -lo)), sheet_value_scale(q), sheet_value_scale(d)};
}

// Whether node is among the supported nodes (the span end nodes), each match logged.
bool supported(const ohan_res_rec& o, int node, const char* end) {
  bool on = false;
  for (int s = 0; s < o.end_nodes; ++s)
    if (o.end_node[s] == node) {
      comp_logf("(%s_FLG) %sNO=%3d  BOX.INDX[%3d]=%3d\n", end, end, node, s, o.end_node[s]);
      on = true;
    }
  return on;
}

// What member k shows in diagram d (1 M, 2 Q, 3 δ) of combination c.
void member_diagram(const ohan_res_rec& o, int c, int d, int k, const sheet_member& e, const sheet_scales& sc) {
  const ohan_member_rec& m = o.comb_m[c][k];
  const bool si = supported(o, m.ni, "I"), sj_ = supported(o, m.nj, "J");
  const double dx = e.j.x - e.i.x, dy = e.j.y - e.i.y;
  if (si && m.ni != 1) {
    fig_label(1, 0, e.i.x, e.i.y, sj("△"));
    fig_label(1, 0, e.i.x, e.i.y - 3, sj("￣"));
  }
  if (sj_) fig_label(1, 0, e.j.x, e.j.y, sj("△"));
  if (d == 1) {
    sheet_value(e.angle, {e.i.x + dx / 5, e.i.y + dy / 5 - 6}, "%.1f", m.m_i);
    if (sj_) sheet_value(e.angle, {e.j.x - dx / 5, e.j.y - dy / 5 - 6}, "%.1f", -m.m_j);
    sheet_moment_closed(e, m.m_i * sc.m, -m.m_mid * sc.m, -m.m_j * sc.m, si, sj_);
  } else if (d == 2) {
    sheet_value(e.angle, {e.i.x, e.i.y - 6}, "%.1f", m.q_i);
    if (sj_) sheet_value(e.angle, {e.j.x, e.j.y - 6}, "%.1f", -m.q_j);
    const fig_point L = e.span();
    sheet_offset_line(e, e.local(0, m.q_i * sc.q), e.local(L.x, L.y - m.q_j * sc.q));
  } else {
    sheet_value(e.angle, {e.i.x, e.i.y - 6}, "%.2f", m.dy_i * 10.0);
    if (sj_) sheet_value(e.angle, {e.j.x, e.j.y - 6}, "%.2f", m.dy_j * 10.0);
    sheet_offset_line(e, {e.i.x + m.dx_i * sc.d, e.i.y + m.dy_i * sc.d}, {e.j.x + m.dx_j * sc.d, e.j.y + m.dy_j * sc.d});
  }
}

// An overhang record the sheets can draw; the reason otherwise.
const char* unusable(const ohan_res_rec& o) {
  if (o.members < 0 || o.members > OHAN_MEMBERS) return "more members than the record holds";
  if (o.end_nodes < 0 || o.end_nodes > OHAN_SPANS + 1) return "more supported nodes than the record holds";
  const int nodes = std::min<int>(o.nodes, OHAN_NODES);
  for (int c = 0; c < OHAN_COMBS; ++c)
    for (int k = 0; k < o.members; ++k)
      for (int16_t n : {o.comb_m[c][k].ni, o.comb_m[c][k].nj})
        if (n < 1 || n > nodes) return "a member end outside its node table";
  double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  for (int k = 0; k < o.members; ++k)
    for (int16_t n : {o.comb_m[0][k].ni, o.comb_m[0][k].nj}) {
      x0 = std::fmin(x0, o.node[n - 1][0]), x1 = std::fmax(x1, o.node[n - 1][0]);
      y0 = std::fmin(y0, o.node[n - 1][1]), y1 = std::fmax(y1, o.node[n - 1][1]);
    }
  if (!(x1 - x0 > 0) && !(y1 - y0 > 0)) return "no extent";
  return nullptr;
}

void case_sheet(const ohan_res_rec& o, int c, const sheet_scales& sc, int16_t kind) {
  double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  for (int k = 0; k < o.members; ++k)
    for (int16_t n : {o.comb_m[c][k].ni, o.comb_m[c][k].nj}) {
      x0 = std::fmin(x0, o.node[n - 1][0]), x1 = std::fmax(x1, o.node[n - 1][0]);
      y0 = std::fmin(y0, o.node[n - 1][1]), y1 = std::fmax(y1, o.node[n - 1][1]);
    }
  const double g = (y1 - y0) / kBoxH >= (x1 - x0) / kBoxW ? kBoxH / (y1 - y0) : kBoxW / (x1 - x0);
  const double angle = sheet_angle(o.theta);
  sheet_page_start(sj("オーバーハング応力図"));
  char text[160];
  plat_snprintf(text, sizeof text, "%s  %s  [ %s ]", fig_field(o.name, sizeof o.name).c_str(),
                fig_field(o.remark, sizeof o.remark).c_str(), case_text(c, kind));
  prt_dev_font(0, 8);
  prt_dev_text({20, 186}, text);
  for (int d = 1; d <= 3; ++d) {
    for (int k = 0; k < o.members; ++k) {
      const ohan_member_rec& m = o.comb_m[c][k];
      sheet_member e;
      e.i = {o.node[m.ni - 1][0] * g + kOrigin[d].x, o.node[m.ni - 1][1] * g + kOrigin[d].y};
      e.j = {o.node[m.nj - 1][0] * g + kOrigin[d].x, o.node[m.nj - 1][1] * g + kOrigin[d].y};
      e.angle = angle;
      fig_rec_call("sheet member %d", k + 1);
      sheet_line(e.i, e.j);
      member_diagram(o, c, d, k, e, sc);
    }
    static const char* const kName[4] = {"", "Ｍ図 (kN.m)", "Ｑ図 (kN)", "δ図 (mm)"};
    static const fig_point kAt[4] = {{0, 0}, {140, 172}, {20, 82}, {140, 82}};
    prt_dev_font(0, 8);
    prt_dev_text(kAt[d], sj(kName[d]));
  }
  sheet_page_end();
}

}  // namespace

int draw_overhang_stress() {
  bool ticked[7];
  if (!sheet_cases(OMO_558_CASES, "オーバーハング応力図  LCASE", ticked)) return 0;
  auto o = std::make_unique<ohan_res_rec>();
  snows_rec sn{};
  fig_read(WF_SNOWS, 0, sn, "overhang stress sheet");
  const int32_t n = wfc_rcnt(WF_OHAN_BSAN);
  for (int32_t r = 0; r < n; ++r) {
    if (fig_read(WF_OHAN_BSAN, r, *o, "overhang stress sheet") < 0) return -1;
    ohan_inp_rec in{};
    if (o->list_no < 1 || o->list_no > wfc_rcnt(WF_OHAN_INP)) {
      comp_logf("overhang stress sheet: OHAN_BSAN record %d names OHAN_INP entry %d, which is not there; no sheet\n",
                r, o->list_no);
      continue;
    }
    if (fig_read(WF_OHAN_INP, o->list_no - 1, in, "overhang stress sheet") < 0) return -1;
    if (in.design != 1) continue;
    if (const char* why = unusable(*o)) {
      comp_logf("overhang stress sheet: OHAN_BSAN record %d has %s, no sheet is drawn\n", r, why);
      continue;
    }
    const sheet_scales sc = value_scales(*o);
    for (int c = 0; c < OHAN_COMBS; ++c) {
      if (!ticked[c]) continue;
      if (c >= o->combs) {
        comp_logf("overhang stress sheet: OHAN_BSAN record %d holds %d combinations, case %d is not drawn\n", r,
                  o->combs, c + 1);
        continue;
      }
      case_sheet(*o, c, sc, sn.kind);
    }
  }
  return 0;
}
