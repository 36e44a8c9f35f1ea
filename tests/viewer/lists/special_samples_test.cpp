// The special member chapters of sample 5 (its king-post truss, the gable overhang and the
// basement box) as the designer prints them, against mechanics worked out apart from the
// engine: the truss's printed member forces against the plane-frame solver on the same truss
// with the joint equilibrium at every node, the overhang's support moment against w·L²/2 +
// P·L, the basement wall's earth pressure against K0·γ·H²/2 and its moment K0·γ·H³/6, and
// the sliding check against the summed earth pressures. The pages, sketches included, match
// their reference images.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "common/numerics/frame/frame_common.h"
#include "common/numerics/frame/frame_load.h"
#include "common/numerics/frame/frame_solve.h"
#include "common/numerics/frame/frame_state.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/box.h"
#include "common/recfile/records/overhang.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/truss.h"
#include "platform/plat_text.h"
#include "tests/support/temp_root.h"
#include "tests/viewer/lists/sample_print.h"
#include "tests/viewer/pdf_check.h"

namespace {

// The forces of a member: axial (compression positive) and the shears at its ends (with the
// share of its own load), N.
struct member_forces {
  double n = 0, qi = 0, qj = 0;
};

// The members of case 0 printed in the truss force list, by member number.
std::map<int, member_forces> printed_forces(const std::string& all) {
  static const std::regex row("(\\d+)\\s+(下弦材|上弦材|束材|斜材|平行材)\\s+(-?\\d+\\.\\d+)\\s+(-?\\d+\\.\\d+)\\s+"
                              "(-?\\d+\\.\\d+)\\s+(-?\\d+\\.\\d+)");
  std::map<int, member_forces> out;
  bool case0 = false;
  for (const std::string& l : lines_of(all, "＊ 屋 根 ト ラ ス 部 材 応 力 表 ＊")) {
    if (l.find("固定＋") != std::string::npos)
      case0 = l.find("固定＋積載＋") == std::string::npos && l.find("固定＋クリープ") == std::string::npos;
    std::smatch m;
    if (case0 && std::regex_search(l, m, row))
      out[std::stoi(m[1])] = {std::stod(m[4]), std::stod(m[5]), std::stod(m[6])};
  }
  return out;
}

// One load case of a truss in the plane-frame solver, with the member end codes given
// (11 for every member: pin-jointed): nodes and sections from the record, the pin at the
// left support and the roller at the right, and the load of each top chord, w per metre of
// the chord normal to it, as w·L/2 at each of its ends. The forces of the members in N, the
// support reactions (x, y in N) by node, and the nodal loads by node.
struct truss_solution {
  std::map<int, member_forces> forces;
  std::map<int, std::pair<double, double>> reactions, loads;
  std::map<int, std::pair<double, double>> nodes;  // m
};

truss_solution solve(const kw_truss_rec& t, bool pinned) {
  truss_solution s;
  frame_solver_reset();
  frame_result_files(false);
  EXPECT_EQ(frame_model_alloc(1), 0);
  frame_header& h = *frame_head();
  const truss_member_rec* m = t.member[0];
  for (int k = 0; k < t.members; ++k) {
    s.nodes[m[k].node_i] = {m[k].x_i, m[k].y_i};
    s.nodes[m[k].node_j] = {m[k].x_j, m[k].y_j};
  }
  frame_ci_row* ci = frame_rows<frame_ci_row>(FT_CI);
  int left = 0, right = 0;
  for (const auto& [n, p] : s.nodes) {
    ci[n].x = p.first;
    ci[n].y = p.second;
    h.nc = std::max(h.nc, n);
    if (p.second == 0 && (left == 0 || p.first < s.nodes[left].first)) left = n;
    if (p.second == 0 && (right == 0 || p.first > s.nodes[right].first)) right = n;
  }
  frame_si_row* si = frame_rows<frame_si_row>(FT_SI);
  si[1].node = left, si[1].ix = 1.0, si[1].iy = 1.0;
  si[2].node = right, si[2].iy = 1.0;
  h.ns = 2;
  frame_mt_row* mt = frame_rows<frame_mt_row>(FT_MT);
  for (int q = 1; q <= TRUSS_KINDS; ++q) {
    const truss_kind_rec& kr = t.kind[q - 1];
    mt[q].e = kr.e / 10.0;  // kN/cm2
    mt[q].g = mt[q].e / 15;
    mt[q].a = kr.a;
    mt[q].i = kr.i;
  }
  h.ms = TRUSS_KINDS;
  frame_mi_row* mi = frame_rows<frame_mi_row>(FT_MI);
  frame_pl_row* pl = frame_rows<frame_pl_row>(FT_PL);
  std::map<int, double> own;  // a loaded chord's own end shear w·L/2, N
  for (int k = 0; k < t.members; ++k) {
    frame_mi_row& r = mi[k + 1];
    r.i = m[k].node_i, r.j = m[k].node_j;
    r.code = pinned ? 11 : m[k].end_code;
    r.material = m[k].kind;
    r.member = k + 1;
    if (m[k].kind != TRUSS_TOP) continue;
    const double dx = m[k].x_j - m[k].x_i, dy = m[k].y_j - m[k].y_i, L = std::hypot(dx, dy);
    const double w = (m[k].x_i + m[k].x_j < t.span ? t.unit_left[0] : t.unit_right[0]) * t.spacing;  // kN/m
    // Normal to the chord, downward: the chord's direction turned clockwise.
    const double fx = w * L / 2 * dy / L, fy = -w * L / 2 * dx / L;
    own[k + 1] = w * L / 2 * 1000;
    for (int16_t n : {m[k].node_i, m[k].node_j}) {
      frame_pl_row& p = pl[++h.llp];
      p.lcase = 1, p.node = n, p.px = fx, p.py = -fy;  // py acts against +Y
      s.loads[n].first += fx * 1000;
      s.loads[n].second += fy * 1000;
    }
  }
  h.mc = t.members;
  h.lc = 1;
  EXPECT_EQ(q7load(), 0);
  for (int k = 1; k <= t.members; ++k) {
    const fq7_force_rec& f = frame_cases<fq7_force_rec>(FT_RES_N)[1][k];
    s.forces[k] = {f.ni * 1000, f.qi * 1000 + own[k], f.qj * 1000 + own[k]};
  }
  for (int r = 1; r <= 2; ++r) {
    const fq7_react_rec& x = frame_cases<fq7_react_rec>(FT_RES_O)[1][r];
    s.reactions[si[r].node] = {x.rx * 1000, x.ry * 1000};
  }
  frame_solver_reset();
  return s;
}

// The joint equilibrium of a pin-jointed solution: at every node the member forces (each
// pulling the node toward the member's other end by its tension), the loads and the
// reaction add up to nothing. The largest remainder, N.
double joint_remainder(const kw_truss_rec& t, const truss_solution& s) {
  std::map<int, std::pair<double, double>> sum = s.loads;
  for (const auto& [n, r] : s.reactions) sum[n].first += r.first, sum[n].second += r.second;
  for (int k = 0; k < t.members; ++k) {
    const truss_member_rec& m = t.member[0][k];
    const double dx = m.x_j - m.x_i, dy = m.y_j - m.y_i, L = std::hypot(dx, dy);
    const double tension = -s.forces.at(k + 1).n;
    sum[m.node_i].first += tension * dx / L, sum[m.node_i].second += tension * dy / L;
    sum[m.node_j].first -= tension * dx / L, sum[m.node_j].second -= tension * dy / L;
  }
  double worst = 0;
  for (const auto& [n, v] : sum) worst = std::max(worst, std::hypot(v.first, v.second));
  return worst;
}

template <class T>
T record(int file, int32_t r) {
  T rec{};
  EXPECT_GE(wfc_read(file, r, 1, &rec, sizeof rec), 0) << file;
  return rec;
}

// The first number after a label on the lines of a part of the text, or NaN.
std::vector<double> numbers_after(const std::vector<std::string>& lines, const std::string& label) {
  for (const std::string& l : lines) {
    const size_t at = l.find(label);
    if (at != std::string::npos) return numbers(l.substr(at + label.size()));
  }
  return {};
}

TEST(SpecialSamples, Sample5AgainstMechanics) {
  kobu_test::TempRoot root;
  const std::string pdf = print_sample_items(root, 5, " 172 173 174 175 176 177 178 179");
  int pages = 0;
  const std::string all = all_pages_text(pdf, pages);
  ASSERT_GT(pages, 0) << pdf;
  ASSERT_EQ(wfc_ini_read(), 0);
  ASSERT_EQ(wfc_project_set(1), 0);

  // ---- The truss ----
  ASSERT_EQ(wfc_rcnt(WF_KW_TRUSS), 1);
  auto t = std::make_unique<kw_truss_rec>(record<kw_truss_rec>(WF_KW_TRUSS, 0));
  ASSERT_EQ(t->shape, 1);
  ASSERT_EQ(t->members, 5);
  ASSERT_EQ(t->live, 0.0f);  // no load on the bottom chord
  const std::map<int, member_forces> printed = printed_forces(all);
  ASSERT_EQ(printed.size(), 5u) << all;
  // The same truss as its record describes it (the chords continuous through the post):
  // the printed forces to their last printed digit.
  const truss_solution same = solve(*t, false);
  for (const auto& [k, p] : printed) {
    EXPECT_NEAR(p.n, same.forces.at(k).n, 0.05 + 1e-5 * std::fabs(p.n)) << "member " << k;
    EXPECT_NEAR(p.qi, same.forces.at(k).qi, 0.005 + 1e-5 * std::fabs(p.qi)) << "member " << k;
    EXPECT_NEAR(p.qj, same.forces.at(k).qj, 0.005 + 1e-5 * std::fabs(p.qj)) << "member " << k;
  }
  // Pin-jointed: every joint in equilibrium; the chords' forces by statics at the apex
  // (2 N sin θ = w L cos θ for the normal loads w L / 2 of the two chords) and at the roller
  // (the bottom chord takes N cos θ less the load's outward part w L / 2 · sin θ); the post
  // carries nothing. The printed forces stay within the share the continuous bottom chord
  // takes from the post (below 0.5 %).
  const truss_solution pin = solve(*t, true);
  EXPECT_LT(joint_remainder(*t, pin), 1e-6);
  const double L = std::hypot(t->span / 2, t->height), sn = t->height / L, cs = t->span / 2 / L;
  const double wL = t->unit_left[0] * t->spacing * L * 1000;
  const double top = wL * cs / (2 * sn), bottom = -(top * cs - wL / 2 * sn);
  for (int k = 1; k <= 5; ++k) {
    const int8_t kind = t->member[0][k - 1].kind;
    const double want = kind == TRUSS_TOP ? top : kind == TRUSS_BOTTOM ? bottom : 0.0;
    EXPECT_NEAR(pin.forces.at(k).n, want, 1e-6 * std::fabs(top)) << "member " << k;
    EXPECT_NEAR(printed.at(k).n, want, 0.005 * std::fabs(top)) << "member " << k;
  }

  // ---- The overhang: the support moment of the outrigger, w·L²/2 + P·L ----
  const auto oh = std::make_unique<ohan_res_rec>(record<ohan_res_rec>(WF_OHAN_BSAN, 0));
  // 60 cm out on the 4/10 slope, 430 N/m2 at 45.5 cm; no live load or point load at the tip.
  ASSERT_EQ(oh->live[1], 0.0f);
  ASSERT_EQ(oh->tip[0], 0.0f);
  const double Lo = 0.60 * std::sqrt(1 + 0.4 * 0.4), wo = 430 * 0.455, P = 0;
  const double M = wo * Lo * Lo / 2 + P * Lo;  // N·m
  EXPECT_NEAR(std::fabs(oh->check[0][0].m_max) * 1000, M, 1e-5 * M);
  // With the short-term snow of 600 N/m2 (the seismic combination's).
  const double Ms = (wo + 600 * 0.455) * Lo * Lo / 2;
  EXPECT_NEAR(std::fabs(oh->check[4][0].m_max) * 1000, Ms, 1e-5 * Ms);
  const std::vector<std::string> ohl = lines_of(all, "＊ オ ー バ ー ハ ン グ ＊");
  const std::vector<double> moments = numbers_after(ohl, "Ｍmax 1 (N・m)");
  ASSERT_EQ(moments.size(), 6u);  // six cases without a creep load
  EXPECT_NEAR(std::fabs(moments[0]), M, 0.05);
  EXPECT_NEAR(std::fabs(moments[4]), Ms, 0.05);

  // ---- The basement box: the left wall under its earth pressure ----
  const auto box = std::make_unique<box_output_rec>(record<box_output_rec>(WF_BOX_OUTPUT, 0));
  const box_inp_rec in = record<box_inp_rec>(WF_BOX_INP, 0);
  // Soil of 18 kN/m3 at K0 = 0.5 up to the top slab, 2.6 m above the bottom slab's axis.
  const double K0 = 0.5, g = 18, H = 2.6;
  ASSERT_NEAR(in.hs_left, H, 1e-6);
  ASSERT_NEAR(in.height, H, 1e-6);
  const double W = K0 * g * H * H / 2, Mw = K0 * g * H * H * H / 6;
  // The earth-pressure case (case 3): the wall's eight members from the bottom slab up.
  const box_member_rec* c3 = box->cases[2];
  const box_member_rec *foot = nullptr, *head = nullptr;
  for (int m = 0; m < box->mc; ++m) {
    if (c3[m].kind != 1) continue;
    if (!foot || box->node[c3[m].ni - 1][1] < box->node[foot->ni - 1][1]) foot = &c3[m];
    if (!head || box->node[c3[m].nj - 1][1] > box->node[head->nj - 1][1]) head = &c3[m];
  }
  ASSERT_TRUE(foot && head);
  // The wall as a free body: its end shears carry the earth pressure's resultant, and its end
  // moments with the top shear carry the resultant's moment about the foot, which a
  // cantilevered wall would take at its foot alone.
  EXPECT_NEAR(foot->q_i + head->q_j, W, 1e-5 * W);
  EXPECT_NEAR(foot->m_i + head->m_j + H * head->q_j, Mw, 1e-5 * Mw);
  EXPECT_NEAR(box->wl1, W, 1e-5 * W);
  const std::vector<std::string> slide = lines_of(all, "＊ 地 下 室 の 水 平 移 動 ＊");
  const std::vector<double> left = numbers_after(slide, "WL1");
  ASSERT_EQ(left.size(), 3u);
  EXPECT_NEAR(left[0], K0 * g * H, 0.005);
  EXPECT_NEAR(left[2], W, 0.005);
  // Sliding: the same soil on both sides leaves no horizontal force; the resistance is the
  // weight times the base friction 0.4, and the box does not slide.
  const std::vector<double> wh = numbers_after(slide, "水平力 ＷＨ");
  const std::vector<double> res = numbers_after(slide, "ＷＶ・μ");
  ASSERT_EQ(wh.size(), 1u);
  ASSERT_EQ(res.size(), 3u);
  const double D = std::fabs((box->wl1 + box->wl2) - (box->wr1 + box->wr2));
  EXPECT_NEAR(wh[0], D, 0.005);
  EXPECT_NEAR(wh[0], 0.0, 0.005);
  EXPECT_NEAR(res[1], 0.4, 0.005);
  EXPECT_NEAR(res[2], box->wv * 0.4, 0.006);
  EXPECT_NE(all.find("ＯＫ", all.find("＊ 地 下 室 の 水 平 移 動 ＊")), std::string::npos);

  pages_match_references(pdf, pages, "special5-");
}

}  // namespace
