// The roof truss stress sheets: for every designed truss and each ticked load case, the axial
// forces above the moments on one sheet and the shears above the joint displacements on the
// next, the truss fitted into a 260 x 70 mm box from the model origin. One moment scale for a
// truss draws the largest moment of its ticked cases 10 mm long; the displacements are drawn
// at 10 mm a centimetre.
#include <cmath>
#include <memory>
#include <set>

#include "common/recfile/recfile.h"
#include "common/recfile/records/truss.h"
#include "common/recfile/records/viewer.h"
#include "platform/plat_text.h"
#include "viewer/core/ctx.h"
#include "viewer/figures/fig_device.h"
#include "viewer/figures/fig_paper.h"
#include "viewer/figures/fig_sheets.h"

namespace {

static_assert(TRUSS_CASES == 7, "the output selection ticks seven cases");

constexpr double kBoxW = 260, kBoxH = 70;
const fig_point kOrigin[4] = {{10, 100}, {10, 20}, {10, 100}, {10, 20}};  // N, M, Q, displacement

const char* shape_text(int shape) {
  static const char* const kText[8] = {"                ", "キングトラス    ", "クイーントラス  ", "フィンクトラス  ",
                                       "ハウトラス      ", "アティックトラス", "シザーズトラス  ", "台形トラス      "};
  return sj(kText[shape >= 1 && shape <= 7 ? shape : 0]);
}

// The load cases as the truss model forms them by the snow region (SNOWS kind): in a
// multi-snow area 3 the long-term snow 0.7 S, 4 and 6 the wind with 0.35 S, 5 the short-term
// snow; a general area the short-term snow alone; a region without snow none.
const char* case_text(int c, int16_t kind) {
  static const char* const kMulti[TRUSS_CASES] = {
      "固定＋積載                ", "固定＋積載＋風圧力        ", "固定＋積載＋長期雪        ",
      "固定＋積載＋風圧力＋0.35雪", "固定＋積載＋短期雪        ", "固定＋積載＋風圧力＋0.35雪",
      "固定＋クリープ            "};
  static const char* const kOther[TRUSS_CASES] = {
      "固定＋積載                ", "固定＋積載＋風圧力        ", "固定＋積載                ",
      "固定＋積載＋風圧力        ", "固定＋積載＋短期雪        ", "固定＋積載＋風圧力        ",
      "固定＋クリープ            "};
  if (kind == 0 && c == 4) return sj(kOther[0]);
  return sj((kind == 2 ? kMulti : kOther)[c]);
}

// The vertical offset of the moment and shear labels by member kind.
double label_offset(int kind) {
  if (kind == TRUSS_TOP || kind == TRUSS_PARALLEL) return 4;
  return kind == TRUSS_BOTTOM ? -2 : -1;
}

// What one member shows in diagram d (0 N, 1 M, 2 Q, 3 displacement) of case c.
void member_diagram(const kw_truss_rec& t, int c, int d, int k, const sheet_member& e, double ms,
                    std::set<int>& marked) {
  const truss_member_rec& m = t.member[c][k];
  const double dx = e.j.x - e.i.x, dy = e.j.y - e.i.y, xm = (e.i.x + e.j.x) / 2, ym = (e.i.y + e.j.y) / 2;
  if (m.kind == TRUSS_BOTTOM) {
    if (m.node_i == t.key_node[1]) fig_label(1, 0, e.i.x, e.i.y, sj("△"));
    if (m.node_j == t.key_node[2]) {
      fig_label(1, 0, e.j.x, e.j.y, sj("△"));
      fig_label(1, 0, e.j.x, e.j.y - 3, sj("￣"));
    }
  }
  const double k4 = label_offset(m.kind);
  switch (d) {
    case 0:
      sheet_value(e.angle, {xm, ym - 1}, "%.3f", m.n / 1000.0);
      break;
    case 1: {
      const double mi = m.m_i / 100.0, mc = m.m_0 / 100.0, mj = m.m_j / 100.0;
      sheet_value(e.angle, {e.i.x + dx / 5, e.i.y + dy / 5 + k4}, "%.1f", mi);
      sheet_value(e.angle, {xm, ym + k4}, "%.1f", mc);
      sheet_value(e.angle, {e.j.x - dx / 5, e.j.y - dy / 5 + k4}, "%.1f", mj);
      if (m.kind != TRUSS_STRUT) sheet_moment_curve(e, mi * ms, -mc * ms, -mj * ms, nullptr);
      break;
    }
    case 2:
      sheet_value(e.angle, {e.i.x + dx / 5, e.i.y + dy / 5 + k4}, "%.1f", m.q_i / 1000.0);
      sheet_value(e.angle, {e.j.x - dx / 5, e.j.y - dy / 5 + k4}, "%.1f", m.q_j / 1000.0);
      break;
    default: {
      const double below = m.kind == TRUSS_TOP ? 4 : m.kind == TRUSS_BOTTOM ? -3 : -1;
      const int16_t node[2] = {m.node_i, m.node_j};
      const fig_point at[2] = {e.i, e.j};
      const double ux[2] = {m.dx_i, m.dx_j}, uy[2] = {m.dy_i, m.dy_j};
      for (int s = 0; s < 2; ++s) {
        if (!marked.insert(node[s]).second) continue;  // the joint carries its label already
        char text[48];
        plat_snprintf(text, sizeof text, "[%.2f,%.2f]", ux[s], uy[s]);
        fig_label(1, 0, at[s].x, at[s].y + below, text);
      }
      sheet_line({e.i.x + 10 * m.dx_i, e.i.y + 10 * m.dy_i}, {e.j.x + 10 * m.dx_j, e.j.y + 10 * m.dy_j});
      break;
    }
  }
}

// The largest moment of the ticked cases, N·m.
double largest_moment(const kw_truss_rec& t, const bool* ticked) {
  double hi = 0, lo = 0;
  for (int c = 0; c < TRUSS_CASES; ++c) {
    if (!ticked[c]) continue;
    for (int k = 0; k < t.members; ++k)
      for (float v : {t.member[c][k].m_i, t.member[c][k].m_0, t.member[c][k].m_j}) {
        hi = std::fmax(hi, v);
        lo = std::fmin(lo, v);
      }
  }
  return std::fmax(hi, -lo) / 100;
}

// The sheets of one case of truss record r.
void case_sheets(const kw_truss_rec& t, int c, double ms, int16_t kind) {
  const truss_member_rec* m0 = t.member[0];
  double xmax = 0, ymax = 0;
  for (int k = 0; k < t.members; ++k) {
    xmax = std::fmax(xmax, std::fmax(m0[k].x_i, m0[k].x_j));
    ymax = std::fmax(ymax, std::fmax(m0[k].y_i, m0[k].y_j));
  }
  const double g = ymax / kBoxH >= xmax / kBoxW ? kBoxH / ymax : kBoxW / xmax;
  std::set<int> marked;
  for (int d = 0; d < 4; ++d) {
    const bool top = d == 0 || d == 2;
    if (top) sheet_page_start(sj("屋根トラス応力図"));
    for (int k = 0; k < t.members; ++k) {
      sheet_member e;
      e.i = {m0[k].x_i * g + kOrigin[d].x, m0[k].y_i * g + kOrigin[d].y};
      e.j = {m0[k].x_j * g + kOrigin[d].x, m0[k].y_j * g + kOrigin[d].y};
      e.angle = sheet_angle(t.member[c][k].theta);
      fig_rec_call("sheet member %d", k + 1);
      sheet_line(e.i, e.j);
      member_diagram(t, c, d, k, e, ms, marked);
    }
    if (top) {
      char text[160];
      plat_snprintf(text, sizeof text, "%s : %s : %s  %s", shape_text(t.shape), case_text(c, kind),
                    fig_field(t.name, sizeof t.name).c_str(), fig_field(t.title, sizeof t.title).c_str());
      fig_label(0, 0, 10, 176, text);
    }
    static const char* const kName[4] = {" Ｎ図 ", " Ｍ図 ", " Ｑ図 ", "変位図"};
    static const char* const kUnit[4] = {"(kN)", "(N.m)", "(kN)", "(cm)"};
    prt_dev_font(0, 10);
    prt_dev_text({12, top ? 162.0 : 72.0}, sj(kName[d]));
    prt_dev_font(0, 8);
    prt_dev_text({30, top ? 161.0 : 71.0}, kUnit[d]);
    if (!top) sheet_page_end();
  }
}

// A truss record the sheets can draw: its member count within its table, an extent, and the
// case computed. The reason otherwise.
const char* unusable(const kw_truss_rec& t) {
  if (t.members < 0 || t.members > TRUSS_MEMBERS) return "more members than the record holds";
  double xmax = 0, ymax = 0;
  for (int k = 0; k < t.members; ++k) {
    xmax = std::fmax(xmax, std::fmax(t.member[0][k].x_i, t.member[0][k].x_j));
    ymax = std::fmax(ymax, std::fmax(t.member[0][k].y_i, t.member[0][k].y_j));
  }
  if (!(xmax > 0) && !(ymax > 0)) return "no extent";
  return nullptr;
}

}  // namespace

int draw_truss_stress() {
  bool ticked[7];
  if (!sheet_cases(OMO_557_CASES, "屋根トラス応力図  LCASE", ticked)) return 0;
  auto t = std::make_unique<kw_truss_rec>();
  snows_rec sn{};
  fig_read(WF_SNOWS, 0, sn, "truss stress sheet");
  const int32_t n = wfc_rcnt(WF_KW_TRUSS);
  for (int32_t r = 0; r < n; ++r) {
    if (fig_read(WF_KW_TRUSS, r, *t, "truss stress sheet") < 0) return -1;
    if (t->shape == 0) continue;
    if (const char* why = unusable(*t)) {
      comp_logf("truss stress sheet: KW_TRUSS record %d has %s, no sheet is drawn\n", r, why);
      continue;
    }
    const double ms = sheet_value_scale(largest_moment(*t, ticked));
    for (int c = 0; c < TRUSS_CASES; ++c) {
      if (!ticked[c]) continue;
      if (c >= t->cases) {
        comp_logf("truss stress sheet: KW_TRUSS record %d holds %d load cases, case %d is not drawn\n", r,
                  t->cases, c + 1);
        continue;
      }
      case_sheets(*t, c, ms, sn.kind);
    }
  }
  return 0;
}
