// The stress sheets and the standard drawings on fixture records: the curve sampler and the
// projection; for each sheet kind its edge cases as a table of fixtures and one recorded call
// list kept as a reference; the records the sheets refuse (counts past their arrays, node
// numbers outside their tables, cases the stage did not compute) and the bitmaps that are not
// bitmaps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "common/recfile/records/box.h"
#include "common/recfile/records/overhang.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/truss.h"
#include "common/recfile/records/viewer.h"
#include "tests/support/temp_root.h"
#include "tests/viewer/figures/sheet_calls.h"
#include "tests/viewer/pdf_check.h"
#include "tests/viewer/viewer_test.h"
#include "viewer/figures/fig_ctx.h"
#include "viewer/figures/fig_device.h"
#include "viewer/figures/fig_sheets.h"
#include "viewer/page/calout.h"
#include "viewer/print/prnjob.h"

namespace {

template <size_t N>
void name(char (&dst)[N], const char* s) {
  std::memcpy(dst, s, std::min(std::strlen(s), N));
}

class StressSheets : public ViewerTest {
 protected:
  void SetUp() override {
    ViewerTest::SetUp();
    figs_reset();
    prn_reset();
    rec.lines.clear();
  }
  void TearDown() override {
    fig_record(nullptr);
    prn_reset();
    figs_reset();
    ViewerTest::TearDown();
  }
  // The calls of a drawing (no print job: the page layer draws nothing).
  template <class F>
  std::vector<std::string> calls(F draw, int expect = 0) {
    rec.lines.clear();
    fig_record(&rec);
    EXPECT_EQ(draw(), expect);
    fig_record(nullptr);
    return rec.lines;
  }
  static int count(const std::vector<std::string>& c, const std::string& prefix) {
    int n = 0;
    for (const std::string& l : c) n += starts(l, prefix.c_str());
    return n;
  }
  static std::vector<std::string> texts(const std::vector<std::string>& c, const char* prefix) {
    std::vector<std::string> out;
    for (const std::string& l : c)
      if (starts(l, prefix)) out.push_back(quoted(l));
    return out;
  }
  // The calls against the reference tests/viewer/figures/ref/<name>.txt.
  static void matches(const std::vector<std::string>& c, const std::string& name) {
    std::string all;
    for (const std::string& l : c) all += l + "\n";
    const std::string ref = kobu_test::source_dir() + "/tests/viewer/figures/ref/" + name + ".txt";
    if (const char* u = std::getenv("KOBU_UPDATE_REFERENCES"); u && std::string(u) == "1")
      kobu_test::TempRoot::write_file(ref, all);
    EXPECT_EQ(all, kobu_test::TempRoot::read_file(ref)) << name;
  }
  static void options(int first, std::initializer_list<int> on) {
    for (int c = 0; c < 7; ++c) view().sel.options[static_cast<size_t>(first + c)] = 0;
    for (int c : on) view().sel.options[static_cast<size_t>(first + c)] = 1;
  }
  // For the bottom slab (member 1) of each diagram with a value line: how far from its I end
  // the first line drawn after it starts (the M curve, the Q line, the displaced member), mm
  // to 0.01.
  static std::vector<double> first_ordinates(const std::vector<std::string>& c) {
    std::vector<double> out;
    for (const sheet_block& b : sheet_blocks(c))
      if (b.member == 1 && !b.lines.empty())
        out.push_back(std::round(std::hypot(b.lines[0][0].x - b.i.x, b.lines[0][0].y - b.i.y) * 100) / 100);
    return out;
  }
  fig_recorder rec;
};

// ---- What the sheets share -------------------------------------------------------------------

TEST(StressSheetCurve, SamplesThroughThePointsWithTheEndsPinned) {
  // A natural spline through (0,0), (1,1), (2,0): the curvature at the middle is -3, so
  // S(0.5) = 0.6875 (worked by hand from the tridiagonal system).
  const fig_point up[3] = {{0, 0}, {1, 1}, {2, 0}};
  fig_point s[25];
  ASSERT_EQ(stress_curve_points(3, up, s), 24);
  EXPECT_DOUBLE_EQ(s[0].x, 0);
  EXPECT_DOUBLE_EQ(s[24].x, 2);
  EXPECT_NEAR(s[6].x, 0.5, 1e-12);
  EXPECT_NEAR(s[6].y, 0.6875, 1e-12);
  EXPECT_NEAR(s[12].y, 1, 1e-12);
  // The same points from right to left: the samples follow the points' order, first on the
  // first point, and lie on the same curve.
  const fig_point down[3] = {{2, 0}, {1, 1}, {0, 0}};
  fig_point r[25];
  ASSERT_EQ(stress_curve_points(3, down, r), 24);
  EXPECT_DOUBLE_EQ(r[0].x, 2);
  EXPECT_DOUBLE_EQ(r[24].x, 0);
  EXPECT_NEAR(r[18].x, 0.5, 1e-12);
  EXPECT_NEAR(r[18].y, 0.6875, 1e-12);
  // No spread of x (a member of no length): the points joined straight; no points: nothing.
  const fig_point flat[3] = {{1, 0}, {1, 2}, {1, 4}};
  ASSERT_EQ(stress_curve_points(3, flat, r), 24);
  EXPECT_NEAR(r[12].y, 2, 1e-12);
  EXPECT_EQ(stress_curve_points(0, flat, r), 0);
  EXPECT_EQ(stress_curve_points(9, flat, r), 0);
}

TEST(StressSheetCurve, FootOfThePerpendicular) {
  fig_point f;
  EXPECT_EQ(pt_foot_on_line({0, 0}, {4, 0}, {1, 3}, f), 0);
  EXPECT_DOUBLE_EQ(f.x, 1);
  EXPECT_DOUBLE_EQ(f.y, 0);
  EXPECT_EQ(pt_foot_on_line({0, 0}, {2, 2}, {2, 0}, f), 0);
  EXPECT_NEAR(f.x, 1, 1e-12);
  EXPECT_NEAR(f.y, 1, 1e-12);
  // Points closer than 1e-13: the foot is the first point.
  EXPECT_EQ(pt_foot_on_line({1, 1}, {1 + 5e-14, 1}, {3, 3}, f), 1);
  EXPECT_DOUBLE_EQ(f.x, 1);
  EXPECT_EQ(sheet_value_scale(0), 1);
  EXPECT_EQ(sheet_value_scale(-4), 2.5);
  EXPECT_DOUBLE_EQ(sheet_angle(-0.5 * 3.141592653589793), 270);
}

// ---- Roof trusses --------------------------------------------------------------------------

// A king-post truss of 4 x 1 m: nodes 1 (0,0), 2 (2,0), 3 (4,0), 4 (2,1); the bottom chords
// 1-2 and 2-3, the top chords 1-4 and 4-3, the post 2-4. Case c has moments (c + 1) x the
// member number x 100 N·cm at the I end.
std::unique_ptr<kw_truss_rec> king_truss() {
  auto t = std::make_unique<kw_truss_rec>();
  name(t->name, "T1");
  name(t->title, "KING");
  t->shape = 1;
  t->members = 5;
  t->cases = 7;
  t->key_node[1] = 1;
  t->key_node[2] = 3;
  struct m {
    int8_t kind;
    int16_t i, j;
    float xi, yi, xj, yj;
  } const ms[5] = {{TRUSS_BOTTOM, 1, 2, 0, 0, 2, 0}, {TRUSS_BOTTOM, 2, 3, 2, 0, 4, 0}, {TRUSS_TOP, 1, 4, 0, 0, 2, 1},
                   {TRUSS_TOP, 4, 3, 2, 1, 4, 0},    {TRUSS_STRUT, 2, 4, 2, 0, 2, 1}};
  for (int c = 0; c < TRUSS_CASES; ++c)
    for (int k = 0; k < 5; ++k) {
      truss_member_rec& r = t->member[c][k];
      r.kind = ms[k].kind;
      r.member = static_cast<int16_t>(k + 1);
      r.node_i = ms[k].i, r.node_j = ms[k].j;
      r.x_i = ms[k].xi, r.y_i = ms[k].yi, r.x_j = ms[k].xj, r.y_j = ms[k].yj;
      r.theta = static_cast<float>(std::atan2(ms[k].yj - ms[k].yi, ms[k].xj - ms[k].xi));
      r.n = 1000.0f * (k + 1);
      r.q_i = 500.0f, r.q_j = -500.0f;
      r.m_i = 100.0f * (c + 1) * (k + 1);
      r.dx_i = 0.01f * ms[k].i, r.dy_i = -0.02f * ms[k].i, r.dx_j = 0.01f * ms[k].j, r.dy_j = -0.02f * ms[k].j;
    }
  return t;
}

TEST_F(StressSheets, TrussCases) {
  auto t = king_truss();
  view().sel.options[OMO_557_STRESS] = 1;
  // No case ticked: the seven flags logged, nothing drawn.
  put1(WF_KW_TRUSS, *t);
  options(OMO_557_CASES, {});
  EXPECT_TRUE(calls(draw_truss_stress).empty());
  for (int c = 0; c < 7; ++c)
    EXPECT_NE(viewlog().find(s("屋根トラス応力図  LCASE[ ") + std::to_string(c) + " ] = 0"), std::string::npos);
  // Case 0 alone: two sheets; every member's axial force, the post without a moment curve,
  // the moment scale from case 0's largest moment (5 N·m of the post: 10 mm).
  options(OMO_557_CASES, {0});
  std::vector<std::string> c = calls(draw_truss_stress);
  matches(c, "sheet_truss");
  EXPECT_EQ(count(c, "page end"), 2);
  EXPECT_EQ(texts(c, "page text 22"), (std::vector<std::string>{"屋根トラス応力図", "屋根トラス応力図"}));
  // Members 1-4 get 24 curve segments each, the post none: 5 member lines a diagram, 4 x 24
  // segments in M, the displaced members.
  int members = 0, segs = 0;
  for (const std::string& l : c) members += starts(l, "sheet member"), segs += starts(l, "prt lines 2");
  EXPECT_EQ(members, 20);
  EXPECT_EQ(segs, 20 + 4 * 24 + 5);
  // The largest moment of the ticked cases is drawn 10 mm long (the post's 5 N·m in case 0,
  // 35 N·m in case 6): member 4's I end (4 N·m in case 0) 8 mm with case 0 alone, 10 x 4 /
  // 35 mm with case 6 too.
  // Member k's first curve point in the moment diagram (the second diagram of a case).
  auto ordinate = [](const std::vector<std::string>& calls, int member) {
    const std::vector<sheet_block> b = sheet_blocks(calls);
    const sheet_block& m = b[static_cast<size_t>(5 + member - 1)];
    return m.lines.empty() ? -1.0 : std::hypot(m.lines[0][0].x - m.i.x, m.lines[0][0].y - m.i.y);
  };
  EXPECT_NEAR(ordinate(c, 4), 10.0 * 4 / 5, 0.01);
  options(OMO_557_CASES, {0, 6});
  c = calls(draw_truss_stress);
  EXPECT_EQ(count(c, "page end"), 4);
  EXPECT_NEAR(ordinate(c, 4), 10.0 * 4 / 35, 0.01);
  // A joint shared by members is labelled once a case: nodes 1 to 4 on each displacement
  // diagram.
  int joints = 0;
  for (const std::string& l : c) joints += starts(l, "fig fig_label 1 0") && quoted(l).find('[') == 0;
  EXPECT_EQ(joints, 8);
  // The case heading by the snow region: case 4 is the wind with 0.35 S in a multi-snow area,
  // the wind alone elsewhere (as case 6).
  for (const auto& [kind, head] : {std::pair<int16_t, const char*>{2, ": 固定＋積載＋風圧力＋0.35雪 :"},
                                   {1, ": 固定＋積載＋風圧力         :"}}) {
    snows_rec sn{};
    sn.kind = kind;
    put1(WF_SNOWS, sn);
    options(OMO_557_CASES, {3});
    bool found = false;
    for (const std::string& l : calls(draw_truss_stress)) found = found || l.find(head) != std::string::npos;
    EXPECT_TRUE(found) << kind;
  }
  // Shape 0 is passed over; a truss below and left of the origin is drawn below and left of
  // the diagram origin.
  t->shape = 0;
  put1(WF_KW_TRUSS, *t);
  EXPECT_TRUE(calls(draw_truss_stress).empty());
  t = king_truss();
  for (int k = 0; k < 5; ++k) t->member[0][k].y_i -= 0.5f, t->member[0][k].y_j -= 0.5f;
  put1(WF_KW_TRUSS, *t);
  options(OMO_557_CASES, {0});
  c = calls(draw_truss_stress);
  bool below = false;
  for (const std::string& l : c)
    if (starts(l, "prt lines 2"))
      for (const fig_point& p : points_of(l)) below = below || p.y < 100 - 1e-9;
  EXPECT_TRUE(below);
}

TEST_F(StressSheets, TrussRecordsRefused) {
  view().sel.options[OMO_557_STRESS] = 1;
  options(OMO_557_CASES, {0, 4});
  // Members past the table; cases the stage did not compute (three): case 4 left out.
  std::vector<kw_truss_rec> t(2);
  t[0] = *king_truss();
  t[0].members = 101;
  t[1] = *king_truss();
  t[1].cases = 3;
  put(WF_KW_TRUSS, t);
  const std::vector<std::string> c = calls(draw_truss_stress);
  EXPECT_EQ(count(c, "page end"), 2);
  EXPECT_NE(viewlog().find("KW_TRUSS record 0 has more members than the record holds"), std::string::npos);
  EXPECT_NE(viewlog().find("KW_TRUSS record 1 holds 3 load cases, case 5 is not drawn"), std::string::npos);
}

// ---- Overhangs -----------------------------------------------------------------------------

// An overhang of two members on a slope of 0.4: node 1 the free tip at (0, 0), node 2 the
// wall at (0.5, 0.2), node 3 the back support at (1.5, 0.6); the span end nodes 1, 2, 3.
std::unique_ptr<ohan_res_rec> overhang() {
  auto o = std::make_unique<ohan_res_rec>();
  name(o->name, "OH1");
  name(o->remark, "EAVES");
  o->nodes = 3;
  o->members = 2;
  o->combs = 7;
  o->list_no = 1;
  o->end_nodes = 3;
  o->end_node[0] = 1, o->end_node[1] = 2, o->end_node[2] = 3;
  o->theta = static_cast<float>(std::atan(0.4));
  const float xy[3][2] = {{0, 0}, {0.5f, 0.2f}, {1.5f, 0.6f}};
  std::memcpy(o->node, xy, sizeof xy);
  for (int c = 0; c < OHAN_COMBS; ++c) {
    ohan_member_rec* m = o->comb_m[c];
    m[0].ni = 1, m[0].nj = 2, m[1].ni = 2, m[1].nj = 3;
    m[0].m_i = 0, m[0].m_mid = -0.1f * (c + 1), m[0].m_j = -0.4f * (c + 1);
    m[1].m_i = -0.4f * (c + 1), m[1].m_mid = -0.2f * (c + 1), m[1].m_j = 0;
    m[0].q_i = 0, m[0].q_j = 1.0f * (c + 1), m[1].q_i = -0.8f * (c + 1), m[1].q_j = 0.2f;
    m[0].dy_i = -0.05f * (c + 1), m[1].dy_j = 0;
  }
  return o;
}

ohan_inp_rec designed(uint8_t flag) {
  ohan_inp_rec in{};
  name(in.name, "OH1");
  in.design = flag;
  return in;
}

TEST_F(StressSheets, OverhangCases) {
  auto o = overhang();
  put1(WF_OHAN_BSAN, *o);
  put1(WF_OHAN_INP, designed(1));
  options(OMO_558_CASES, {});
  EXPECT_TRUE(calls(draw_overhang_stress).empty());
  for (int c = 0; c < 7; ++c)
    EXPECT_NE(viewlog().find(s("オーバーハング応力図  LCASE[ ") + std::to_string(c) + " ] = 0"), std::string::npos);
  options(OMO_558_CASES, {0});
  std::vector<std::string> c = calls(draw_overhang_stress);
  matches(c, "sheet_overhang");
  EXPECT_EQ(count(c, "page end"), 1);
  // The support marks: node 1 (the free tip) gets none; a supported J end its triangle, a
  // supported I end its triangle with its base (the wall both), in each of the three diagrams.
  const std::vector<std::string> marks = texts(c, "fig fig_label ");
  EXPECT_EQ(std::count(marks.begin(), marks.end(), "△"), 9);
  EXPECT_EQ(std::count(marks.begin(), marks.end(), "￣"), 3);
  EXPECT_NE(viewlog().find("(I_FLG) INO=  1  BOX.INDX[  0]=  1"), std::string::npos);
  // The axial-force place (top left) stays empty: every line lies right of x = 140 or below
  // y = 100.
  for (const std::string& l : c) {
    if (!starts(l, "prt lines")) continue;
    for (const fig_point& p : points_of(l)) EXPECT_TRUE(p.x > 140 || p.y < 100) << l;
  }
  // The combinations as the stage forms them by the snow region: 2 the earthquake, 4 the
  // long-term snow, 5 the short-term snow, 6 the wind; a multi-snow area puts 0.35 of the
  // short-term snow with the earthquake and the wind, a general area takes no long-term snow,
  // a region without snow no snow.
  struct region {
    int16_t kind;
    const char* head[4];
  };
  for (const region& g :
       {region{2, {"ケース２：固定＋積載＋地震＋0.35短期雪 ]", "ケース４：固定＋積載＋長期雪 ]", "ケース５：固定＋積載＋短期雪 ]",
                   "ケース６：固定＋積載＋風圧＋0.35短期雪 ]"}},
        region{1, {"ケース２：固定＋積載＋地震 ]", "ケース４：固定＋積載 ]", "ケース５：固定＋積載＋短期雪 ]",
                   "ケース６：固定＋積載＋風圧 ]"}},
        region{0, {"ケース２：固定＋積載＋地震 ]", "ケース４：固定＋積載 ]", "ケース５：固定＋積載 ]",
                   "ケース６：固定＋積載＋風圧 ]"}}}) {
    SCOPED_TRACE(g.kind);
    snows_rec sn{};
    sn.kind = g.kind;
    put1(WF_SNOWS, sn);
    options(OMO_558_CASES, {1, 3, 4, 5});
    c = calls(draw_overhang_stress);
    const std::vector<std::string> heads = texts(c, "prt text (20.00,186.00)");
    ASSERT_EQ(heads.size(), 4u);
    for (int i = 0; i < 4; ++i) {
      const std::string h = heads[static_cast<size_t>(i)];
      EXPECT_NE(h.find(std::string("[ ") + g.head[i]), std::string::npos) << h;
    }
  }
  // Nodes left of the model origin are not moved into the box: the tip at x = -0.5 m lies
  // left of the shear diagram's origin (10, 30).
  o->node[0][0] = -0.5f;
  put1(WF_OHAN_BSAN, *o);
  options(OMO_558_CASES, {0});
  c = calls(draw_overhang_stress);
  bool left = false;
  for (const std::string& l : c)
    if (starts(l, "prt lines 2"))
      for (const fig_point& p : points_of(l)) left = left || p.x < 10 - 1e-9;
  EXPECT_TRUE(left);
  // Not designed: passed over, whatever the record holds.
  put1(WF_OHAN_INP, designed(0));
  EXPECT_TRUE(calls(draw_overhang_stress).empty());
}

TEST_F(StressSheets, OverhangRecordsRefused) {
  options(OMO_558_CASES, {0});
  put1(WF_OHAN_INP, designed(1));
  const struct {
    const char* what;
    void (*spoil)(ohan_res_rec&);
    const char* log;
  } cases[] = {
      {"members", [](ohan_res_rec& o) { o.members = 25; }, "has more members than the record holds"},
      {"supports", [](ohan_res_rec& o) { o.end_nodes = 5; }, "has more supported nodes than the record holds"},
      {"node", [](ohan_res_rec& o) { o.comb_m[3][1].nj = 4; }, "has a member end outside its node table"},
      {"entry", [](ohan_res_rec& o) { o.list_no = 2; }, "names OHAN_INP entry 2, which is not there"},
      {"combinations", [](ohan_res_rec& o) { o.combs = 0; }, "holds 0 combinations, case 1 is not drawn"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    comp_log(nullptr);
    auto o = overhang();
    k.spoil(*o);
    put1(WF_OHAN_BSAN, *o);
    EXPECT_EQ(count(calls(draw_overhang_stress), "page end"), 0);
    EXPECT_NE(viewlog().find(k.log), std::string::npos) << viewlog();
  }
}

// ---- Basement boxes --------------------------------------------------------------------------

// A box of one 4 m span, 3 m high: nodes 1 (0,0), 2 (4,0), 3 (4,3), 4 (0,3); the bottom slab
// 1-2, the right wall 2-3, the top slab 4-3, the left wall 1-4, each one member and one load
// member; the corners are the joints. Soil on both sides, no water.
std::unique_ptr<box_output_rec> box1() {
  auto o = std::make_unique<box_output_rec>();
  name(o->name, "B1");
  name(o->title, "BOX");
  o->nc = 4;
  o->mc = 4;
  o->lc = 7;
  o->spans = 1;
  o->list_no = 1;
  o->joints = 4;
  for (int k = 0; k < 4; ++k) o->joint[k] = static_cast<int16_t>(k + 1);
  const float xy[4][2] = {{0, 0}, {4, 0}, {4, 3}, {0, 3}};
  std::memcpy(o->node, xy, sizeof xy);
  const int16_t ends[4][3] = {{1, 2, 6}, {2, 3, 3}, {4, 3, 4}, {1, 4, 1}};
  auto fill = [&](box_member_rec* m, double f) {
    for (int k = 0; k < 4; ++k) {
      m[k].ni = ends[k][0], m[k].nj = ends[k][1], m[k].kind = ends[k][2];
      m[k].group = static_cast<int16_t>(k == 0 ? 1 : k + 1);
      m[k].m_i = static_cast<float>(f * 10), m[k].m_mid = static_cast<float>(-f * 5), m[k].m_j = static_cast<float>(f * 10);
      m[k].q_i = static_cast<float>(f * 20), m[k].q_j = static_cast<float>(-f * 20);
      m[k].n_max = static_cast<float>(f * 30);
      m[k].dx_i = static_cast<float>(f * 0.01), m[k].dy_j = static_cast<float>(-f * 0.02);
    }
  };
  for (int c = 0; c < BOX_CASES; ++c) fill(o->cases[c], 0.1 * (c + 1));
  fill(o->comb, 2);
  o->groups = 4;
  std::memcpy(o->group, o->comb, 4 * sizeof o->group[0]);
  o->w_top_d = 10, o->w_bottom_d = 20, o->sigma_avg = 30;
  o->envelope[0].max = 15, o->envelope[0].min = 5;   // left earth
  o->envelope[4].max = 15, o->envelope[4].min = 5;   // right earth
  o->envelope[2].max = 30;                           // a ground reaction is drawn
  return o;
}

box_inp_rec box_input() {
  box_inp_rec in{};
  name(in.name, "B1");
  in.pressure_side = 2;
  in.snow_on = 1;
  in.spans = 1;
  in.height = 3;
  in.hs_left = in.hs_right = 3;
  in.dead_top = 10000, in.dead_bottom = 20000;
  return in;
}

TEST_F(StressSheets, BasementCases) {
  auto o = box1();
  box_inp_rec in = box_input();
  put1(WF_BOX_OUTPUT, *o);
  put1(WF_BOX_INP, in);
  // The option off: nothing at all, not even the load sheet.
  auto& opt = view().sel.options;
  opt[OMO_559_STRESS] = 0;
  options(OMO_559_CASES, {0, 1, 2, 3, 4, 5, 6});
  EXPECT_TRUE(calls([] { return draw_basement_stress(4); }).empty());
  // On, no case ticked: the load sheet alone.
  opt[OMO_559_STRESS] = 1;
  options(OMO_559_CASES, {});
  std::vector<std::string> c = calls([] { return draw_basement_stress(4); });
  matches(c, "sheet_basement_load");
  EXPECT_EQ(texts(c, "page text 22"), std::vector<std::string>{"地下室の荷重図"});
  // Every case ticked: snow considered, soil, no water, no additional loads: cases 0, 1, 2, 5
  // and the combination, four diagrams a sheet for a stored 0.
  options(OMO_559_CASES, {0, 1, 2, 3, 4, 5, 6});
  opt[OMO_559_PER_SHEET] = 0;
  c = calls([] { return sheets_print(737); });
  std::vector<std::string> heads = texts(c, "prt text (20.00,188.00)");
  const std::vector<std::string> five = {"[固定＋積載＋自重] B1  BOX", "[  積 雪 荷 重   ] B1  BOX",
                                         "[  水 平 土 圧   ] B1  BOX", "[  地 盤 反 力   ] B1  BOX",
                                         "[ 組 み 合 わ せ ] B1  BOX"};
  EXPECT_EQ(heads, five);
  EXPECT_EQ(count(c, "page end"), 1 + 5);
  // Snow not considered: case 1 goes; water: cases 3 and 4 come.
  in.snow_on = 2;
  in.hw_right = 1;
  put1(WF_BOX_INP, in);
  c = calls([] { return sheets_print(737); });
  heads = texts(c, "prt text (20.00,188.00)");
  ASSERT_EQ(heads.size(), 6u);
  EXPECT_NE(heads[2].find("水 平 水 圧"), std::string::npos);
  EXPECT_NE(heads[3].find("浮 力"), std::string::npos);
  in = box_input();
  put1(WF_BOX_INP, in);
  // One and two diagrams a sheet: four and two sheets a case.
  options(OMO_559_CASES, {6});
  opt[OMO_559_PER_SHEET] = 1;
  EXPECT_EQ(count(calls([] { return sheets_print(737); }), "page end"), 1 + 4);
  opt[OMO_559_PER_SHEET] = 2;
  c = calls([] { return sheets_print(737); });
  EXPECT_EQ(count(c, "page end"), 1 + 2);
  // The combination's largest values are drawn 10 mm long in every case: its moment 20 kN·m,
  // shear 40 kN and displacement 0.04 cm; case 0 a tenth of the unit values, the snow (case
  // 1, ticked with case 0) two tenths.
  options(OMO_559_CASES, {0, 6});
  c = calls([] { return draw_basement_stress(4); });
  matches(c, "sheet_basement");
  EXPECT_EQ(first_ordinates(c), (std::vector<double>{0.5, 0.5, 0.25, 1, 1, 0.5, 10, 10, 5}));
  // A combination without moments: the moment scale is 1 mm a kN·m.
  for (box_member_rec& m : o->comb) m.m_i = m.m_mid = m.m_j = 0;
  put1(WF_BOX_OUTPUT, *o);
  options(OMO_559_CASES, {0});
  EXPECT_EQ(first_ordinates(calls([] { return draw_basement_stress(4); })), (std::vector<double>{1, 0.5, 0.25, 2, 1, 0.5}));
}

// The load sheet's shapes: its closed outlines ("prt lines 4") and its names.
struct load_sheet {
  std::vector<std::vector<fig_point>> outlines;
  std::vector<std::string> names;
};
load_sheet load_shapes(const std::vector<std::string>& c) {
  load_sheet out;
  for (const std::string& l : c) {
    if (starts(l, "prt lines 4")) out.outlines.push_back(points_of(l));
    if (starts(l, "prt text")) out.names.push_back(quoted(l));
  }
  return out;
}

// The outlines beside the outer walls (x 50 and 170 on the sheet): side -1 left, 1 right.
std::vector<std::vector<fig_point>> outside(const load_sheet& ls, int side) {
  std::vector<std::vector<fig_point>> out;
  for (const std::vector<fig_point>& b : ls.outlines) {
    bool all = true;
    for (const fig_point& p : b) all = all && (side < 0 ? p.x < 50 : p.x > 170);
    if (all) out.push_back(b);
  }
  return out;
}

TEST_F(StressSheets, BasementLoadSheet) {
  view().sel.options[OMO_559_STRESS] = 1;
  put1(WF_BOX_OUTPUT, *box1());
  auto sheet = [this](const box_inp_rec& in) {
    put1(WF_BOX_INP, in);
    return load_shapes(calls([] { return draw_basement_load(1); }));
  };
  // Soil on both sides, up to the top slab: an earth pressure on each outer wall, the dead and
  // live load on both slabs, the ground reaction; the frame 4 x 3 m fitted to 90 mm high from
  // (50, 50).
  box_inp_rec in = box_input();
  load_sheet ls = sheet(in);
  ASSERT_EQ(ls.outlines.size(), 5u);
  EXPECT_EQ(std::count(ls.names.begin(), ls.names.end(), "土圧"), 2);
  // A side without soil draws no pressure on its wall, whatever its heights.
  in.pressure_side = 0;
  ls = sheet(in);
  ASSERT_EQ(ls.outlines.size(), 4u);
  EXPECT_EQ(std::count(ls.names.begin(), ls.names.end(), "土圧"), 1);
  ASSERT_EQ(outside(ls, -1).size(), 1u);  // the left wall's
  EXPECT_TRUE(outside(ls, 1).empty());
  // Heights above the box's height are cut to it: the trapezoid ends at the top slab (y 140).
  in = box_input();
  in.hs_left = 5;
  ls = sheet(in);
  double top = 0;
  const std::vector<std::vector<fig_point>> earth = outside(ls, -1);
  ASSERT_EQ(earth.size(), 1u);
  for (const fig_point& p : earth[0]) top = std::max(top, p.y);
  EXPECT_NEAR(top, 140, 1e-9);
  // Water without soil: the water pressure alone, from the wall (2 mm off it).
  in = box_input();
  in.pressure_side = 0;
  in.hs_left = 0;
  in.hw_left = 2;
  ls = sheet(in);
  EXPECT_EQ(std::count(ls.names.begin(), ls.names.end(), "土圧"), 0);
  ASSERT_EQ(std::count(ls.names.begin(), ls.names.end(), "水圧"), 1);
  const std::vector<std::vector<fig_point>> water = outside(ls, -1);
  ASSERT_EQ(water.size(), 1u);
  EXPECT_NEAR(water[0][1].x, 48, 1e-9);
  // Everything 0, no ground reaction, no soil or water, no additional loads: the frame, the
  // title and the heading only.
  auto bare = box1();
  bare->w_top_d = bare->w_bottom_d = bare->sigma_avg = 0;
  for (box_envelope_row& e : bare->envelope) e = box_envelope_row{};
  put1(WF_BOX_OUTPUT, *bare);
  in = box_input();
  in.dead_top = in.dead_bottom = 0;
  in.hs_left = in.hs_right = 0;
  ls = sheet(in);
  EXPECT_TRUE(ls.outlines.empty());
  EXPECT_EQ(ls.names, std::vector<std::string>{"B1  BOX"});
}

TEST_F(StressSheets, BasementLoadSheetOfDividedMembers) {
  view().sel.options[OMO_559_STRESS] = 1;
  // The bottom slab in two load members (node 5 at its middle), the left wall in two (node 6
  // at mid-height); buoyancy; one vertical load on the top slab and one on a level that is no
  // slab.
  auto o = box1();
  o->nc = 6;
  o->node[4][0] = 2, o->node[4][1] = 0;
  o->node[5][0] = 0, o->node[5][1] = 1.5f;
  o->envelope[3].max = 10;
  o->groups = 6;
  box_member_rec g[6] = {o->comb[0], o->comb[0], o->comb[1], o->comb[2], o->comb[3], o->comb[3]};
  g[0].nj = 5, g[1].ni = 5, g[1].group = 2;
  g[4].nj = 6, g[5].ni = 6;
  std::memcpy(o->group, g, sizeof g);
  put1(WF_BOX_OUTPUT, *o);
  box_inp_rec in = box_input();
  in.points = 2;
  in.point[0].applied_v = 1, in.point[0].vertical = 5, in.point[0].x = 1;
  in.point[1].on_bottom = 2, in.point[1].applied_v = 1, in.point[1].vertical = 5;
  put1(WF_BOX_INP, in);
  const std::vector<std::string> c = calls([] { return draw_basement_load(1); });
  const load_sheet ls = load_shapes(c);
  // Buoyancy and ground reaction once, hanging from the first bottom-slab member across the
  // whole frame (50 to 50 + 4 m at 30 mm a metre).
  ASSERT_EQ(std::count(ls.names.begin(), ls.names.end(), " 浮  力 "), 1);
  ASSERT_EQ(std::count(ls.names.begin(), ls.names.end(), "地盤反力"), 1);
  for (const std::vector<fig_point>& b : ls.outlines) {
    if (b[0].y < 50) {
      EXPECT_NEAR(b[1].x - b[0].x, 120, 1e-9);
    }
  }
  // The additional load once per left-wall member; the one on level 2 is not drawn.
  EXPECT_EQ(std::count(ls.names.begin(), ls.names.end(), "P1"), 2);
  EXPECT_EQ(std::count(ls.names.begin(), ls.names.end(), "P2"), 0);
  EXPECT_NE(viewlog().find("BOX_INP entry 1: additional load 2 stands on level 2, not drawn"), std::string::npos);
}

TEST_F(StressSheets, BasementLabelsAndFrame) {
  view().sel.options[OMO_559_STRESS] = 1;
  options(OMO_559_CASES, {6});
  put1(WF_BOX_INP, box_input());
  // Only the bottom slab's ends are joints: the slab's J end is supported, the others not.
  auto o = box1();
  o->joints = 2;
  auto m_labels = [&]() {
    put1(WF_BOX_OUTPUT, *o);
    std::vector<size_t> n;
    const std::vector<sheet_block> b = sheet_blocks(calls([] { return draw_basement_stress(4); }));
    for (size_t k = 4; k < 8; ++k) n.push_back(b[k].labels.size());
    return std::make_pair(n, b);
  };
  // One span: every member its I label, a supported J end its J label too.
  auto [one, b1] = m_labels();
  EXPECT_EQ(one, (std::vector<size_t>{2, 1, 1, 1}));
  // The moment curve closed to the member line at its end, and to the supported ends.
  EXPECT_EQ(b1[4].lines.size(), 24u + 3);
  EXPECT_EQ(b1[6].lines.size(), 24u + 1);
  // Three spans: a supported J end its J label alone; the others an I label on even members.
  o->spans = 3;
  EXPECT_EQ(m_labels().first, (std::vector<size_t>{1, 0, 1, 0}));
  // Nodes left of the origin: the frame moves so that its corner sits on the diagram origin
  // (14, 105) of the N diagram.
  o = box1();
  o->node[0][0] = o->node[3][0] = -1;
  put1(WF_BOX_OUTPUT, *o);
  double left = 1e9, low = 1e9;
  const std::vector<sheet_block> moved = sheet_blocks(calls([] { return draw_basement_stress(4); }));
  for (size_t k = 0; k < 4; ++k)
    for (const fig_point& p : {moved[k].i, moved[k].j}) left = std::min(left, p.x), low = std::min(low, p.y);
  EXPECT_NEAR(left, 14, 1e-9);
  EXPECT_NEAR(low, 105, 1e-9);
}

TEST_F(StressSheets, BasementRecordsRefused) {
  view().sel.options[OMO_559_STRESS] = 1;
  options(OMO_559_CASES, {0, 6});
  put1(WF_BOX_INP, box_input());
  const struct {
    const char* what;
    void (*spoil)(box_output_rec&);
    const char* log;
  } cases[] = {
      {"nodes", [](box_output_rec& o) { o.nc = 102; }, "has more nodes than the record holds"},
      {"members", [](box_output_rec& o) { o.mc = 105; }, "has more members than the record holds"},
      {"joints", [](box_output_rec& o) { o.joints = 11; }, "has more joints than the record holds"},
      {"load members", [](box_output_rec& o) { o.groups = 14; }, "has more load members than the record holds"},
      {"node", [](box_output_rec& o) { o.cases[4][2].nj = 5; }, "has a member end outside its node table"},
      {"entry", [](box_output_rec& o) { o.list_no = 0; }, "names BOX_INP entry 0, which is not there"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    comp_log(nullptr);
    auto o = box1();
    k.spoil(*o);
    put1(WF_BOX_OUTPUT, *o);
    EXPECT_EQ(count(calls([] { return draw_basement_stress(4); }), "page end"), 0);
    EXPECT_NE(viewlog().find(k.log), std::string::npos) << viewlog();
  }
  // A record marked to be skipped is passed over without a word.
  comp_log(nullptr);
  auto skipped = box1();
  skipped->skip = 1;
  put1(WF_BOX_OUTPUT, *skipped);
  EXPECT_TRUE(calls([] { return draw_basement_stress(4); }).empty());
  EXPECT_EQ(viewlog().find("basement sheet"), std::string::npos);
  // Cases the stage did not compute: the load sheet and the combination only.
  auto o = box1();
  o->lc = 0;
  put1(WF_BOX_OUTPUT, *o);
  EXPECT_EQ(count(calls([] { return draw_basement_stress(4); }), "page end"), 2);
  EXPECT_NE(viewlog().find("BOX_OUTPUT record 0 holds 0 load cases, case 1 is not drawn"), std::string::npos);
}

// ---- The standard drawings ---------------------------------------------------------------

// A bitmap of w x h pixels, 24 bits, with a 40-byte header.
std::string bitmap(int w, int h) {
  auto u32 = [](std::string& s, uint32_t v) {
    for (int k = 0; k < 4; ++k) s += static_cast<char>(v >> (8 * k) & 255);
  };
  auto u16 = [](std::string& s, uint16_t v) { s += static_cast<char>(v & 255), s += static_cast<char>(v >> 8); };
  const uint32_t stride = (static_cast<uint32_t>(w) * 3 + 3) / 4 * 4;
  std::string b = "BM";
  u32(b, 54 + stride * static_cast<uint32_t>(h)), u32(b, 0), u32(b, 54), u32(b, 40);
  u32(b, static_cast<uint32_t>(w)), u32(b, static_cast<uint32_t>(h)), u16(b, 1), u16(b, 24);
  for (int k = 0; k < 6; ++k) u32(b, 0);
  b += std::string(stride * static_cast<uint32_t>(h), '\x40');
  return b;
}

TEST_F(StressSheets, StandardDrawingsFourteenPagesInOrder) {
  // Drawing 1 a bitmap; 2 cut short; 3 with a header of 20 bytes; 4 of 100000 x 100000
  // pixels; the others missing. Each page holds the heading and the caption; the bitmaps that
  // are not bitmaps are named in the run log.
  const std::string ok = bitmap(40, 26);
  put("C:\\KOBU\\scr\\hyou1.bmp", ok);
  put("C:\\KOBU\\scr\\hyou2.bmp", ok.substr(0, 100));
  std::string small = ok;
  small[14] = 20;
  put("C:\\KOBU\\scr\\hyou3.bmp", small);
  std::string huge = ok;
  for (int at : {18, 22}) huge[static_cast<size_t>(at)] = '\xA0', huge[static_cast<size_t>(at + 1)] = '\x86', huge[static_cast<size_t>(at + 2)] = 1;
  put("C:\\KOBU\\scr\\hyou4.bmp", huge);
  view().pages.assign(VIEW_ITEMS, item_page{});
  sheets_bind();
  ASSERT_EQ(prn_start_job("C:\\KOBU\\T.PDF", 1, 0, "", 9, "", 5), 0);
  page_title_set(s("＊＊＊    データリスト    ＊＊＊"));
  const std::vector<std::string> c = calls([] { return Call_calout(CALOUT_PRINT, 16); });
  EXPECT_EQ(prn().head_title, s("＊＊＊    データリスト    ＊＊＊"));
  ASSERT_EQ(prn_end_job(0), 0);
  std::vector<std::string> paths, captions;
  for (const std::string& l : c) {
    if (starts(l, "page bitmap ")) paths.push_back(l.substr(12));
    if (starts(l, "page text 1 ")) captions.push_back(l.substr(12));
  }
  ASSERT_EQ(paths.size(), 14u);
  for (int n = 1; n <= 14; ++n) {
    EXPECT_EQ(paths[static_cast<size_t>(n - 1)], "C:\\KOBU\\scr\\hyou" + std::to_string(n) + ".bmp");
    // Five margin rows: the caption on row 6.
    EXPECT_EQ(captions[static_cast<size_t>(n - 1)], "6 \"枠組壁工法標準仕様図\"");
  }
  EXPECT_EQ(count(c, "page end"), 14);
  const std::string pdf = root.host("C:\\KOBU\\T.PDF");
  ASSERT_EQ(pdf_check::pages(pdf), 14);
  for (int p = 1; p <= 14; ++p) {
    const std::string t = pdf_check::text(pdf, p);
    EXPECT_NE(t.find("枠組壁工法標準仕様図"), std::string::npos) << p;
    EXPECT_NE(t.find("標 準 図"), std::string::npos) << p;  // the page title
    EXPECT_NE(t.find("PAGE " + std::string(p < 10 ? "000" : "00") + std::to_string(p)), std::string::npos) << p;
  }
  // The one bitmap is on page 1 alone.
  std::string images;
  pdf_check::run({"pdfimages", "-list", pdf}, images);
  EXPECT_NE(images.find("\n   1     0 image"), std::string::npos) << images;
  EXPECT_EQ(images.find("\n   2 "), std::string::npos) << images;
  const std::string log = viewlog();
  EXPECT_NE(log.find("standard drawing 2: C:\\KOBU\\scr\\hyou2.bmp pixel rows beyond the file"), std::string::npos) << log;
  EXPECT_NE(log.find("standard drawing 3: C:\\KOBU\\scr\\hyou3.bmp neither a 40-byte nor a 12-byte header"), std::string::npos);
  EXPECT_NE(log.find("standard drawing 4: C:\\KOBU\\scr\\hyou4.bmp size out of range"), std::string::npos);
  EXPECT_NE(log.find("standard drawing 5: C:\\KOBU\\scr\\hyou5.bmp cannot be opened"), std::string::npos);
  // The contents page points at the first drawing.
  EXPECT_EQ(view().job.page_table[16], 1);
  // A submission print keeps the chapter's title over the drawings.
  prn_reset();
  view().sel.destination = SEL_SUBMISSION;
  ASSERT_EQ(prn_start_job("C:\\KOBU\\U.PDF", 1, 0, "", 9, "", 0), 0);
  page_title_set(s("《 11. 枠組壁工法標準仕様図      》"));
  EXPECT_EQ(Call_calout(CALOUT_PRINT, 16), 0);
  EXPECT_EQ(prn().head_title, s("《 11. 枠組壁工法標準仕様図      》"));
  ASSERT_EQ(prn_end_job(0), 0);
  EXPECT_NE(pdf_check::text(root.host("C:\\KOBU\\U.PDF"), 14).find("11. 枠組壁工法標準仕様図"), std::string::npos);
}

}  // namespace
