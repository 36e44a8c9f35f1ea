// Special loads: shapes and the cut to a member against hand geometry, the member routines of
// both builds against the textbook formulas of a strip, a point and a cantilever.
#include <cmath>
#include <cstring>
#include <vector>

#include "common/recfile/records/engine.h"
#include "common/recfile/records/memload.h"
#include "common/recfile/records/project.h"
#include "common/memload/special.h"
#include "tests/common/memload/ml_fixture.h"

namespace {

tlist_load_rec tl(int shape, int groups, float q1, float q2, int w0 = 0, int d0 = 0) {
  tlist_load_rec t{};
  t.shape = static_cast<uint8_t>(shape);
  t.groups = static_cast<uint8_t>(groups);
  t.value1 = q1;
  t.value2 = q2;
  t.widths[0] = w0;
  t.lengths[0] = d0;
  return t;
}

std::vector<pt2d> outline(tlist_load_rec t, double Ls, shape_loads& loads) {
  pt2d o[kOutlineCap];
  const pt2d line[2] = {{0, 0}, {Ls, 0}};
  const int n = tlist_shape(t, line, o, loads);
  return {o, o + n};
}

std::vector<pt2d> clip(std::vector<pt2d> p, double sx, double ex) {
  pt2d o[kOutlineCap + 2];
  std::copy(p.begin(), p.end(), o);
  const pt2d span[2] = {{sx, 0}, {ex, 0}};
  const int n = span_clip(span, o, static_cast<int>(p.size()));
  return {o, o + n};
}

void expect_pts(const std::vector<pt2d>& got, const std::vector<pt2d>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, 1e-12) << i;
    EXPECT_NEAR(got[i].y, want[i].y, 1e-12) << i;
  }
}

TEST(SpecialShape, CrossBeamPentagonOfShape4) {
  shape_loads l{};
  const auto o = outline(tl(4, 0, 2, 3, 1000), 6, l);
  expect_pts(o, {{0, 0}, {6, 0}, {5, 1}, {4, 1}, {3, 0}, {2, 1}, {1, 1}});
  ASSERT_EQ(l.count, 1);
  EXPECT_DOUBLE_EQ(l.pos[0], 3);
  EXPECT_DOUBLE_EQ(l.value1[0], 2);  // pentagon of 1 m2 times q1
  EXPECT_DOUBLE_EQ(l.value2[0], 3);
}

TEST(SpecialShape, EquivalentShapes) {
  shape_loads a{}, b{};
  // A trapezoid wider than half the line is the triangle of shape 2.
  expect_pts(outline(tl(3, 0, 1, 0, 4000), 6, a), outline(tl(2, 0, 1, 0), 6, b));
  // A line load is a strip of 1 m.
  expect_pts(outline(tl(14, 0, 1, 0), 6, a), outline(tl(1, 0, 1, 0, 1000), 6, b));
  // Shapes 7-9 never carry cross-beam loads; shape 13 with d0 = 0 falls over the whole line.
  EXPECT_EQ(outline(tl(9, 0, 1, 1), 8, a).size(), 9u);  // four triangles touching the line
  EXPECT_EQ(a.count, 0);
  expect_pts(outline(tl(13, 0, 1, 0, 500), 6, a), {{0, 0}, {6, 0}, {0, 0.5}});
  // Point shapes have no outline; unknown shapes nothing at all.
  EXPECT_TRUE(outline(tl(17, 0, 1, 0), 8, a).empty());
  EXPECT_EQ(a.count, 3);
  EXPECT_DOUBLE_EQ(a.pos[2], 6);
  EXPECT_TRUE(outline(tl(30, 0, 1, 0), 8, a).empty());
  EXPECT_EQ(a.count, 0);
}

TEST(SpecialShape, SpanClipExamples) {
  expect_pts(clip({{0, 0}, {6, 0}, {6, 1}, {0, 1}}, 1, 4), {{1, 0}, {4, 0}, {4, 1}, {1, 1}});
  expect_pts(clip({{0, 0}, {6, 0}, {5, 1}, {4, 1}, {3, 0}, {2, 1}, {1, 1}}, 3, 6),
             {{3, 0}, {6, 0}, {5, 1}, {4, 1}});
}

class Special : public MemLoad {
 protected:
  void load_lists(const std::vector<tlist_load_rec>& t, const std::vector<ctlst_load_rec>& c) {
    std::vector<tlist_rec> tr(t.size());
    if (!t.empty()) std::memcpy(tr.data(), t.data(), sizeof(tlist_rec) * t.size());
    std::vector<ctlst_rec> cr(c.size());
    if (!c.empty()) std::memcpy(cr.data(), c.data(), sizeof(ctlst_rec) * c.size());
    if (!tr.empty()) put_records(WF_TLIST, tr);
    if (!cr.empty()) put_records(WF_CTLST, cr);
    ASSERT_EQ(CALINIT(ML_MODULE_A), 0);
  }
  static member_load_req span_req(void* target, int entry, double Ls, double sx, double ex) {
    member_load_req q{};
    q.line_end[0] = Ls;
    q.member_start[0] = sx;
    q.member_end[0] = ex;
    q.target = target;
    q.entry = static_cast<int16_t>(entry);
    return q;
  }
};

// A strip q1 = 2, q2 = 3 kN/m2 of width 0.5 m over a 4 m span: w = q b, the textbook terms.
TEST_F(Special, StripOnGirderBothBuilds) {
  load_lists({tl(1, 3, 2, 3, 500)}, {});
  for (int b = 0; b < 2; ++b) {
    kjgw_rec g{};
    const member_load_req q = span_req(&g, 1, 4, 0, 4);
    b == 0 ? special_beam_load(q, 0, nullptr, 0, 0) : WHT_TKG(q);
    const double L = 4;
    for (int row = 4; row <= 5; ++row) {
      const double w = (row == 4 ? 2 : 3) * 0.5;
      const float* tk = row == 4 ? g.T_K : g.T_KE;
      EXPECT_NEAR(tk[0], w * L / 2, 1e-5) << b;
      EXPECT_NEAR(tk[1], w * L / 2, 1e-5) << b;
      EXPECT_NEAR(g.C[row][0], -w * L * L / 12, 1e-5) << b;
      EXPECT_NEAR(g.C[row][1], w * L * L / 12, 1e-5) << b;
      EXPECT_NEAR(g.M[row], w * L * L / 8, 1e-5) << b;
      // The deflection term is scaled by its load value like the others.
      EXPECT_NEAR(g.DFL[row], 5 * w * L * L * L * L / 384, 1e-4) << b;
    }
  }
}

TEST_F(Special, GroupsSelectTheTerms) {
  load_lists({tl(1, 0, 2, 3, 500), tl(1, 1, 2, 3, 500), tl(1, 2, 2, 3, 500)}, {});
  kjgw_rec none{}, react{}, fixed{}, zero{};
  special_beam_load(span_req(&none, 1, 4, 0, 4), 0, nullptr, 0, 0);
  special_beam_load(span_req(&react, 2, 4, 0, 4), 0, nullptr, 0, 0);
  special_beam_load(span_req(&fixed, 3, 4, 0, 4), 0, nullptr, 0, 0);
  EXPECT_EQ(std::memcmp(&none, &zero, sizeof zero), 0);
  EXPECT_NE(react.T_K[0], 0);
  EXPECT_EQ(react.M[4], 0);
  EXPECT_EQ(fixed.T_K[0], 0);
  EXPECT_NE(fixed.M[4], 0);
  // An entry outside the list adds nothing.
  kjgw_rec out{};
  special_beam_load(span_req(&out, 9, 4, 0, 4), 0, nullptr, 0, 0);
  EXPECT_EQ(std::memcmp(&out, &zero, sizeof zero), 0);
}

// Shape 18: P0 = 10 at d0. At the member start it is a reaction of the start support; at the
// member end it is not applied (the next member takes it).
TEST_F(Special, PointAtMemberEndsBothBuilds) {
  tlist_load_rec at_start = tl(18, 1, 0, 0, 0, 2000), at_end = tl(18, 1, 0, 0, 0, 5000);
  at_start.point1[0] = at_end.point1[0] = 10;
  at_start.point2 = at_end.point2 = 4;
  load_lists({at_start, at_end}, {});
  for (int b = 0; b < 2; ++b) {
    kjgw_rec g1{}, g2{};
    const member_load_req q1 = span_req(&g1, 1, 6, 2, 5), q2 = span_req(&g2, 2, 6, 2, 5);
    if (b == 0) {
      special_beam_load(q1, 0, nullptr, 0, 0);
      special_beam_load(q2, 0, nullptr, 0, 0);
    } else {
      WHT_TKG(q1);
      WHT_TKG(q2);
    }
    EXPECT_NEAR(g1.T_K[0], 10, 1e-6) << b;
    EXPECT_NEAR(g1.T_K[1], 0, 1e-6) << b;
    EXPECT_NEAR(g1.T_KE[0], 4, 1e-6) << b;
    EXPECT_EQ(g2.T_K[0] + g2.T_K[1] + g2.T_KE[0] + g2.T_KE[1], 0) << b;
  }
}

// Shape 4 on a 6 m line, member over [3, 6]: the cross beam at 3 m sits on the member start.
// Both values' terms are in the ratio q2 / q1, the deflection term included.
TEST_F(Special, DeflectionSplitWithPointLoad) {
  load_lists({tl(4, 3, 2, 3, 1000)}, {});
  kjgw_rec g{};
  WHT_TKG(span_req(&g, 1, 6, 3, 6));
  EXPECT_GT(g.DFL[4], 0);
  EXPECT_NEAR(g.DFL[5] / g.DFL[4], 1.5, 1e-6);
  // Outline area 2 m2 over the member plus the 1 m2 pentagon: total 3 m2 times q1.
  EXPECT_NEAR(g.T_K[0] + g.T_K[1], 3 * 2, 1e-5);
  EXPECT_NEAR(g.T_KE[0] + g.T_KE[1], 3 * 3, 1e-5);
}

TEST_F(Special, ColumnStripTotal) {
  load_lists({tl(1, 3, 2, 3, 500)}, {});
  for (int b = 0; b < 2; ++b) {
    kjcw_rec c{};
    const member_load_req q = span_req(&c, 1, 3, 0, 3);
    b == 0 ? special_column_load(q, 0, nullptr, 0, 0) : wht_tkg2(q);
    EXPECT_NEAR(c.T_K, 2 * 0.5 * 3, 1e-5) << b;
    EXPECT_NEAR(c.T_KE, 3 * 0.5 * 3, 1e-5) << b;
  }
}

// Mode 1: the passed record is used and the load-file record of the set is added to as well.
TEST_F(Special, LoadFileRecordOfTheSet) {
  load_lists({tl(1, 0, 0, 0)}, {});
  put_records(WF_KW_KJG2, std::vector<kw_kjg_rec>(2));
  const tlist_load_rec t = tl(1, 3, 2, 3, 500);
  kjgw_rec g{};
  special_beam_load(span_req(&g, 1, 4, 0, 4), 1, &t, 1, 1);
  special_beam_load(span_req(&g, 1, 4, 0, 4), 1, &t, 1, 1);
  const kw_kjg_rec f = get_record<kw_kjg_rec>(WF_KW_KJG2, 1);
  const double w1 = 1, w2 = 1.5, L = 4;
  for (int e = 0; e < 2; ++e) {
    EXPECT_NEAR(f.T_K[e], 2 * w1 * L / 2, 1e-5);
    EXPECT_NEAR(f.N_T[e], 2 * w1 * L / 2, 1e-5);
    EXPECT_NEAR(f.N_K[e], 2 * w1 * L / 2, 1e-5);
    EXPECT_NEAR(f.N_JT[e], 2 * w2 * L / 2, 1e-5);
    EXPECT_NEAR(f.N_JK[e], 2 * w2 * L / 2, 1e-5);
  }
  EXPECT_NEAR(f.M[3], 2 * w1 * L * L / 8, 1e-5);
  EXPECT_NEAR(f.item[0].Q[1], 2 * w1 * L / 2, 1e-5);
  EXPECT_NEAR(f.item[0].C[1], 2 * w1 * L * L / 12, 1e-5);
  EXPECT_NEAR(f.C[3][0], -2 * w1 * L * L / 12, 1e-5);
  EXPECT_NEAR(f.item[2].M, 2 * w2 * L * L / 8, 1e-5);
  EXPECT_NEAR(f.DFL[2], 2 * 5 * w1 * L * L * L * L / 384, 1e-4);
  EXPECT_NEAR(f.DFL[5], 2 * 5 * w1 * L * L * L * L / 384, 1e-4);
  EXPECT_NEAR(f.DFL[7], 2 * 5 * w2 * L * L * L * L / 384, 1e-4);
  EXPECT_NEAR(g.T_K[0], 2 * w1 * L / 2, 1e-5);
  const kw_kjg_rec other = get_record<kw_kjg_rec>(WF_KW_KJG2, 0);
  EXPECT_EQ(other.T_K[0], 0);
}

ctlst_load_rec ct(int kind, int groups, float v1, float v2) {
  ctlst_load_rec c{};
  c.kind = static_cast<uint8_t>(kind);
  c.groups = static_cast<uint8_t>(groups);
  c.value1 = v1;
  c.value2 = v2;
  return c;
}

std::vector<int> g_warns;
int record_warn(int16_t n, double) {
  g_warns.push_back(n);
  return 0;
}

TEST_F(Special, CantileverUniformLoadRootedAtEnd) {
  load_lists({}, {ct(2, 3, 2, 3), ct(4, 3, 2, 3)});
  for (int b = 0; b < 2; ++b) {
    kjgw_rec g{};
    b == 0 ? special_cant_beam_entry(1, 1, 1500, &g) : TOKUTOKUCG(1, 1, 1500, &g);
    EXPECT_NEAR(g.T_K[1], 1.5 * 2, 1e-6);
    EXPECT_NEAR(g.T_KE[1], 1.5 * 3, 1e-6);
    EXPECT_EQ(g.T_K[0], 0);
    EXPECT_NEAR(g.M[4], 1.125 * 2, 1e-6);
    EXPECT_NEAR(g.M[5], 1.125 * 3, 1e-6);
    EXPECT_NEAR(g.Q[4][1], 1.5 * 2, 1e-6);
    EXPECT_NEAR(g.Q[5][1], 1.5 * 3, 1e-6);
  }
  member_load_req q{};
  kjgw_rec g{}, zero{};
  q.target = &g;
  q.member_end[0] = 1.5;
  q.entry = 2;
  q.cant_root = 1;
  EXPECT_EQ(special_cant_beam_load(q), -1);  // unknown kind
  q.entry = 1;
  q.cant_root = 0;
  EXPECT_EQ(special_cant_beam_load(q), -2);
  q.cant_root = 1;
  q.member_end[0] = 0;
  EXPECT_EQ(special_cant_beam_load(q), -2);
  q.member_end[0] = 1.5;
  q.entry = 7;
  EXPECT_EQ(special_cant_beam_load(q), -2);  // beyond the list
  EXPECT_EQ(std::memcmp(&g, &zero, sizeof g), 0);
}

TEST_F(Special, ModuleBCantileverWarnings) {
  load_lists({}, {ct(2, 1, 2, -0.5f), ct(2, 1, 2, 1), ct(5, 1, -1, -1)});
  memload_set_warn(record_warn);
  struct Case {
    int entry;
    std::vector<int> warns;
  } cases[] = {{1, {18, 19}}, {2, {18}}, {3, {}}};
  for (const Case& c : cases) {
    g_warns.clear();
    kjgw_rec g{};
    TOKUTOKUCG(0, static_cast<int16_t>(c.entry), 2000, &g);
    EXPECT_EQ(g_warns, c.warns) << c.entry;
  }
  // Module A's routine raises none.
  g_warns.clear();
  kjgw_rec g{};
  special_cant_beam_entry(0, 1, 2000, &g);
  EXPECT_TRUE(g_warns.empty());
  EXPECT_NEAR(g.T_K[0], 4, 1e-6);
  memload_set_warn(nullptr);
}

// Module B's girder and column routines raise warning 16 for every special load they put on
// a member, and 17 when one of its load values is negative (the point values for the point
// shapes 15-18, the two load values for the others); module A's raise neither.
TEST_F(Special, ModuleBSpecialLoadWarnings) {
  tlist_load_rec neg_strip = tl(1, 3, -2, 3, 500), neg_second = tl(1, 3, 2, -0.5f, 500);
  tlist_load_rec neg_point = tl(15, 3, 2, 3), pos_point = tl(15, 3, -2, -3);
  neg_point.point1[2] = -1;
  pos_point.point1[0] = 1, pos_point.point2 = 2;  // the two load values do not count
  tlist_load_rec tiny = tl(1, 3, -0.000001f, 1, 500);
  load_lists({tl(1, 3, 2, 3, 500), neg_strip, neg_second, neg_point, pos_point, tiny}, {});
  memload_set_warn(record_warn);
  struct Case {
    int entry;
    std::vector<int> warns;
  } cases[] = {{1, {16}}, {2, {16, 17}}, {3, {16, 17}}, {4, {16, 17}}, {5, {16}}, {6, {16}}};
  for (const Case& c : cases) {
    for (int column = 0; column < 2; ++column) {
      g_warns.clear();
      kjgw_rec g{};
      kjcw_rec k{};
      const member_load_req q = span_req(column ? static_cast<void*>(&k) : &g, c.entry, 4, 0, 4);
      column ? wht_tkg2(q) : WHT_TKG(q);
      EXPECT_EQ(g_warns, c.warns) << c.entry << (column ? " column" : " girder");
    }
  }
  g_warns.clear();
  kjgw_rec g{};
  special_beam_load(span_req(&g, 2, 4, 0, 4), 0, nullptr, 0, 0);
  EXPECT_TRUE(g_warns.empty());
  memload_set_warn(nullptr);
}

// Module B's cantilever case of a TLIST load: a strip over the whole cantilever, rooted at
// the start: V = q b L, M = q b L^2 / 2.
TEST_F(Special, ModuleBStripOnCantilever) {
  load_lists({tl(1, 3, 2, 3, 500)}, {});
  kjgw_rec g{};
  member_load_req q = span_req(&g, 1, 2, 0, 2);
  q.cant_root = 1;
  WHT_TKG(q);
  EXPECT_NEAR(g.T_K[0], 2 * 0.5 * 2, 1e-5);
  EXPECT_NEAR(g.T_KE[0], 3 * 0.5 * 2, 1e-5);
  EXPECT_NEAR(g.M[4], 2 * 0.5 * 4 / 2, 1e-5);
  EXPECT_NEAR(g.M[5], 3 * 0.5 * 4 / 2, 1e-5);
}

}  // namespace
