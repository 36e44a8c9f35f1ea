// The wall-frame builder: the case files, the atoms of a frame line with their corners, the
// merging steps and narrow piers, the element tables written byte by byte, the searches, the
// section records and the two-by-four pier properties.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "common/recfile/records/axial.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/memload.h"
#include "engine/lateral/lateral.h"
#include "engine/lateral/wallframe.h"
#include "masters/build.h"
#include "tests/engine/control/axial_building.h"
#include "tests/engine/control/engine_test.h"
#include "tests/support/temp_root.h"

namespace {

template <class T>
std::vector<T> as_records(const std::string& bytes) {
  std::vector<T> v(bytes.size() / sizeof(T));
  if (!v.empty()) std::memcpy(v.data(), bytes.data(), v.size() * sizeof(T));
  return v;
}

// The record of table `name` of master set m1 (masters/m1), 0-based.
template <class T>
T m1_record(const char* name, size_t rec) {
  master_set set;
  master_diag diag;
  T out{};
  if (!load_master_set(kobu_test::source_dir() + "/masters/m1", set, diag)) return out;
  const parsed_table* t = set.find(name);
  if (t && rec < t->records.size() && t->records[rec].size() == sizeof(T))
    std::memcpy(&out, t->records[rec].data(), sizeof(T));
  return out;
}

}  // namespace

TEST(WallFrameCases, OutputAndLoadFilesAndClearedFilesFollowTheCaseTable) {
  struct row {
    int16_t lc, v;
    int wall, girder, load_g, load_c;
    std::vector<int> cleared;
  };
  const std::vector<int> first = {138, 139, 136, 137, 147, 148, 143, 244, 245, 246, 247,
                                  256, 257, 258, 259, 125, 126, 152, 153, 154, 155};
  // The eight calls of the stress stage, in their order.
  const row rows[] = {{0, 0, 137, 136, 122, 123, first}, {1, 0, 148, 147, 122, 123, {}},
                      {0, 1, 245, 244, 99, 100, {}},     {1, 1, 247, 246, 99, 100, {}},
                      {0, 2, 257, 256, 119, 120, {}},    {1, 2, 259, 258, 119, 120, {}},
                      {3, 0, 260, 261, 122, 123, {261, 260}}, {4, 0, 262, 263, 122, 123, {263, 262}}};
  wf_files prev{1, 2, 3, 4};
  for (const row& r : rows) {
    const wf_files f = wf_case_files(r.lc, r.v, 0, prev);
    EXPECT_EQ(f.wall, r.wall) << r.lc << "/" << r.v;
    EXPECT_EQ(f.girder, r.girder) << r.lc << "/" << r.v;
    EXPECT_EQ(f.load_g, r.load_g);
    EXPECT_EQ(f.load_c, r.load_c);
    EXPECT_EQ(wf_case_clears(r.lc, r.v, 0), r.cleared) << r.lc << "/" << r.v;
  }
  // Capacity: storey 0 clears its pair and the nine per-storey pairs; storey n writes its own.
  std::vector<int> cap = {248, 249};
  for (int n = 280; n <= 297; ++n) cap.push_back(n);
  EXPECT_EQ(wf_case_clears(2, 0, 0), cap);
  EXPECT_TRUE(wf_case_clears(2, 0, 3).empty());
  for (int16_t n = 1; n <= 9; ++n) {
    const wf_files f = wf_case_files(2, 0, n, prev);
    EXPECT_EQ(f.wall, 279 + 2 * n);
    EXPECT_EQ(f.girder, 278 + 2 * n);
  }
  EXPECT_EQ(wf_case_files(2, 0, 10, prev).wall, 249);
  // B and J variants of the capacity and second sets write to the capacity pair; a case
  // outside the table keeps the pair of the previous call.
  for (int16_t lc : {2, 3, 4}) EXPECT_EQ(wf_case_files(lc, 1, 0, prev).wall, 249);
  EXPECT_EQ(wf_case_files(3, 7, 0, prev).girder, 248);
  EXPECT_EQ(wf_case_files(9, 0, 0, prev).wall, 1);
}

class WallFrame : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    lateral_module_reset();
  }
  void TearDown() override {
    lateral_module_reset();
    EngineTest::TearDown();
  }
  AxialBuilding a;
  std::vector<wkai_rec> wkai;
  std::vector<han_i_rec> han;

  // sx x 1 spans, two lattice storeys of 3000 mm; one output level per storey unless shared.
  void lay(int sx, bool shared = false, double angle = 0) {
    a.b.sx = sx;
    a.b.sy = 1;
    a.b.nz = 2;
    a.b.angle_deg = angle;
    a.b.lay();
    for (int r = 0; r <= a.b.nz; ++r) {
      wekst_rec w{};
      std::memcpy(w.beam_level, "R", 2);
      w.height = 3000;
      w.kind = 1;
      // Row r holds lattice storey nz - 1 - r; the last row is the foundation.
      w.group_index = static_cast<int16_t>(shared ? 0 : a.b.nz - 1 - r);
      a.b.wekst.push_back(w);
    }
    a.b.drops.assign(a.b.wekst.size(), wkouzsn_rec{});
    han.assign(3, han_i_rec{});
    han[1].ratio[0] = 0.5f;  // slot 1 of the X direction
  }
  // The element of X edge (x, 1) on storey z with a top edge rising by rise over 3000 mm.
  elm_rec& wall(int x, int z, int rise = 0, int line = 1) {
    elm_rec& e = a.edge(x, line, z);
    e.KX = (x - 2) / 2 * a.b.span;
    e.PT[0] = {0, 0};
    e.PT[1] = {3000, 0};
    e.PT[2] = {3000, 2700 + rise};
    e.PT[3] = {0, 2700};
    e.PT[4].u = z * 3000;
    return e;
  }
  elm_atm& pier(elm_rec& e, int at, int len, float h = 2700, float t = 150) {
    a.column(e, at, static_cast<float>(len), 10.0f);
    elm_atm& m = e.atm[e.N - 1];
    m.OT[1] = h;
    m.OT[2] = t;
    return m;
  }
  elm_atm& girder(elm_rec& e, int at, int len, float d = 600) {
    a.girder(e, at, static_cast<float>(len), 1.0f, 1.0f, ATM_GIRDER);
    elm_atm& m = e.atm[e.N - 1];
    m.OT[1] = d;
    m.OT[2] = 300;
    return m;
  }
  void go(int16_t kind = 0) {
    a.save();
    Building::put(WF_HAN_I, han);
    if (!wkai.empty()) Building::put(WF_WKAI, wkai);
    wfc_closeall();
    load(a.b);
    ASSERT_EQ(stor_load(0), 0) << runlog();
    ASSERT_EQ(elms_load(), 0) << runlog();
    if (kind >= 0) {
      ASSERT_EQ(wall_frame_build(kind, 0, 0, 0), 0) << runlog();
    }
  }
  std::vector<wt_elm_rec> elms() { return as_records<wt_elm_rec>(records("WT_ELM")); }
  static void corners(const wt_elm_rec& e, std::vector<int32_t> want) {
    std::vector<int32_t> got;
    for (int c = 0; c < 4; ++c) got.insert(got.end(), {e.wza[c][0], e.wza[c][1]});
    EXPECT_EQ(got, want);
  }
};

TEST_F(WallFrame, CornersOfAPierAndAGirderUnderAFlatAndASlopedTopEdge) {
  lay(2);
  elm_rec& flat = wall(2, 1);
  pier(flat, 0, 1000);
  girder(flat, 1000, 1000);
  elm_rec& slope = wall(4, 1, 1500);  // tan A = 0.5
  pier(slope, 0, 1000);
  girder(slope, 1000, 1000);
  go();
  const std::vector<wt_elm_rec> e = elms();
  ASSERT_EQ(e.size(), 4u);
  // Flat: the pier stands on the element base for its height; the girder hangs its depth
  // below the storey's node level (3000).
  corners(e[0], {0, 3000, 1000, 3000, 1000, 5700, 0, 5700});
  corners(e[1], {1000, 2400, 2000, 2400, 2000, 3000, 1000, 3000});
  // Sloped: dM = 0.5 x 500 = 250 either side of the pier's top; the girder rises 0.5 x s
  // and hangs 600 / cos A = 671.
  corners(e[2], {3000, 3000, 4000, 3000, 4000, 5950, 3000, 5450});
  corners(e[3], {4000, 2829, 5000, 3329, 5000, 4000, 4000, 3500});
  EXPECT_EQ(e[0].kind, WT_PIER);
  EXPECT_EQ(e[1].kind, WT_BEAM);
  EXPECT_DOUBLE_EQ(e[0].lean_angle, 90.0);
}

TEST_F(WallFrame, StackedPiersOfOneLevelMergeAndSideBySidePiersDoNot) {
  lay(2, true);
  pier(wall(2, 0), 0, 1000);
  pier(wall(2, 1), 200, 1000);
  // Two piers of one storey overlapping with equal bottoms stay two.
  elm_rec& e = wall(2, 0, 0, 3);
  pier(e, 0, 1000);
  pier(e, 500, 1000);
  go();
  const std::vector<wt_elm_rec> r = elms();
  ASSERT_EQ(r.size(), 3u);
  corners(r[0], {200, 0, 1000, 0, 1000, 5700, 200, 5700});
  EXPECT_EQ(r[0].joints, 2);
  const std::vector<wtjt_rec> jt = as_records<wtjt_rec>(records("WTJT"));
  ASSERT_GE(jt.size(), 2u);
  EXPECT_EQ(jt[0].level, 0);
  EXPECT_EQ(jt[1].level, 1);
  EXPECT_EQ(r[1].wza[WZ_LD][0], 0);
  EXPECT_EQ(r[2].wza[WZ_LD][0], 500);
}

class WallFrameJoin : public WallFrame, public ::testing::WithParamInterface<bool> {};

TEST_P(WallFrameJoin, AGirderContinuesAcrossANodeUnlessTheNodeIsFlagged0x200) {
  lay(2);
  elm_rec& e1 = wall(2, 1);
  girder(e1, 0, 3000);
  e1.link_mask = 0x10;  // slot 9: a beam joins at the end
  e1.link[9] = {3, 2};
  girder(a.edge(3, 2, 1), 0, 3000);
  girder(wall(4, 1), 0, 3000);
  if (GetParam()) a.b.cell(3, 1, 1).flags |= NODE_Y_ONLY;
  go();
  std::vector<wt_elm_rec> r = elms();
  const wt_ctl_rec ctl = as_records<wt_ctl_rec>(records("WT_CTL")).at(0);
  if (GetParam()) {
    EXPECT_EQ(ctl.others, 2);
  } else {
    EXPECT_EQ(ctl.others, 1);
    EXPECT_EQ(r.at(0).wza[WZ_RD][0], 6000);
    EXPECT_EQ(r.at(0).joints, 2);
  }
}
INSTANTIATE_TEST_SUITE_P(Node, WallFrameJoin, ::testing::Bool());

TEST_F(WallFrame, ANarrowPierBesideATallOpeningWarnsWithFourLinesAndTheCountAccumulates) {
  lay(2);
  auto with_opening = [](elm_rec& e, int16_t at) {
    e.FLG = 1;
    e.opn[0].ep[0] = {at, 800};
    e.opn[0].ep[1] = {static_cast<int16_t>(at + 900), 800};
    e.opn[0].ep[2] = {static_cast<int16_t>(at + 900), 2800};
    e.opn[0].ep[3] = {at, 2800};
  };
  elm_rec& e = wall(2, 1);
  pier(e, 0, 500);
  with_opening(e, 500);
  elm_rec& n400 = wall(4, 1);
  pier(n400, 0, 400);
  with_opening(n400, 400);
  elm_rec& other = wall(2, 1, 0, 3);
  pier(other, 0, 500);
  with_opening(other, 500);
  go();
  // Each run-log line carries the project number.
  const std::string want = s(
      "(1) HOSO <<<  W >= 450  &&  W <  h/3 >>>\n"
      "(1)         FL_ATM[ 1].WK_ATM[ 0]->KH=2000:LEN1= 500:LEN2= 500\n"
      "(1)         wza[L_D].x=    0:y= 3000: wza[R_D].x=  500:y= 3000\n"
      "(1)         wza[R_U].x=  500:y= 5700: wza[L_U].x=    0:y= 5700\n");
  const std::string log = runlog();
  const size_t at = log.find(want);
  ASSERT_NE(at, std::string::npos) << log;
  EXPECT_NE(log.find(want, at + 1), std::string::npos);  // the second line's pier
  EXPECT_FLOAT_EQ(warn_get(37), 2.0f);                    // counted over the build
  const std::vector<wt_elm_rec> r = elms();
  ASSERT_EQ(r.size(), 3u);
  for (const wt_elm_rec& x : r) EXPECT_EQ(x.kind, WT_NARROW_PIER);
  EXPECT_EQ(r[0].opening_h, 2000);
  EXPECT_EQ(r[0].sill_h, 800);
}

TEST_F(WallFrame, APortalIsWrittenByteExactlyWithUnsetBytesZero) {
  lay(1);
  elm_rec& e = wall(2, 1);
  pier(e, 0, 900);
  girder(e, 900, 1200);
  pier(e, 2100, 900);
  go();
  // Lines: X y = 1, 3; Y x = 1, 3.
  const std::vector<wt_ctl_rec> ctl = as_records<wt_ctl_rec>(records("WT_CTL"));
  ASSERT_EQ(ctl.size(), 4u);
  wt_ctl_rec c0{};
  c0.levels = 2;
  c0.piers = 2;
  c0.others = 1;
  EXPECT_EQ(std::memcmp(&ctl[0], &c0, sizeof c0), 0);
  wt_ctl_rec c3{};
  c3.dir = 1;
  c3.line = 1;
  c3.levels = 2;
  c3.first = 3;
  EXPECT_EQ(std::memcmp(&ctl[3], &c3, sizeof c3), 0);
  const std::vector<wtjt_rec> jt = as_records<wtjt_rec>(records("WTJT"));
  ASSERT_EQ(jt.size(), 3u);
  for (int16_t k = 0; k < 3; ++k) {
    wtjt_rec j{};
    j.x = 2;
    j.y = 1;
    j.level = 1;
    j.sub = k;
    EXPECT_EQ(std::memcmp(&jt[static_cast<size_t>(k)], &j, sizeof j), 0) << k;
  }
  const std::vector<wt_elm_rec> r = elms();
  ASSERT_EQ(r.size(), 3u);
  auto expect = [&](int k, int32_t x0, int32_t x1, bool is_pier) {
    wt_elm_rec w{};
    w.level = 1;
    w.index = static_cast<uint8_t>(k);
    const int32_t lo = is_pier ? 3000 : 2400, hi = is_pier ? 5700 : 3000;
    const int32_t c[4][2] = {{x0, lo}, {x1, lo}, {x1, hi}, {x0, hi}};
    std::memcpy(w.wza, c, sizeof c);
    const float t = is_pier ? 150.0f : 300.0f;
    w.section = static_cast<float>((x1 - x0) * static_cast<double>(t) / 1e6);
    if (is_pier) {
      w.n_long = 10.0f;
      w.n_seismic = 5.0f;
      w.cl_start[0] = (x0 + x1) / 2;
      w.cl_start[1] = lo;
      w.cl_end[0] = (x0 + x1) / 2;
      w.cl_end[1] = hi;
    } else {
      w.kind = WT_BEAM;
      w.cl_start[0] = x0;
      w.cl_start[1] = hi;
      w.cl_end[0] = x1;
      w.cl_end[1] = hi;
    }
    w.thick = t;
    w.length = x1 - x0;
    w.h_left = w.h_right = static_cast<int16_t>(hi - lo);
    w.lean_angle = 90;
    w.force_rec = k == 2 ? 1 : 0;
    w.joint_first = static_cast<int16_t>(k);
    w.joints = 1;
    w.han = 0.5f;
    // The piers stand on the girder's top, not on a foundation beam: no way down.
    w.path_mark = is_pier ? 1 : 0;
    EXPECT_EQ(std::memcmp(&r[static_cast<size_t>(k)], &w, sizeof w), 0) << k;
  };
  expect(0, 0, 900, true);
  expect(1, 900, 2100, false);
  expect(2, 2100, 3000, true);
  // The piers are stress walls in the model now.
  EXPECT_TRUE(calc_tables().elm[a.b.cell(2, 1, 1).element].atm[0].P & ATM_STRESS_WALL);
  EXPECT_FALSE(calc_tables().elm[a.b.cell(2, 1, 1).element].atm[1].P & ATM_STRESS_WALL);
}

TEST_F(WallFrame, AnAllocationFailureStopsTheBuildWithError20000AndItsLine) {
  lay(1);
  pier(wall(2, 1), 0, 900);
  go(-1);
  seam_alloc_bind([](size_t) -> void* { return nullptr; });
  EXPECT_EQ(wall_frame_build(0, 0, 0, 0), -1);
  seam_alloc_bind(nullptr);
  EXPECT_TRUE(logged("kjcnt Malloc Error\n")) << runlog();
  EXPECT_NE(cerr().find("20000"), std::string::npos);
  // The atoms of a line: the pass stops and so does the build.
  static int calls;
  calls = 0;
  seam_alloc_bind([](size_t n) -> void* { return ++calls > 1 ? nullptr : mem_alloc(n); });
  EXPECT_EQ(wall_frame_build(0, 0, 0, 0), -1);
  seam_alloc_bind(nullptr);
  EXPECT_TRUE(logged("wk_atm Malloc Error\n")) << runlog();
}

TEST_F(WallFrame, SearchesNeverReportElementZeroAndMatchBeamsWithinFiveMillimetres) {
  lay(1);
  go(-1);
  // In file order: level 1 (beam, pier, beam), then a pier of level 2 above the pier.
  std::vector<wt_elm_rec> v(4);
  v[0].kind = v[2].kind = WT_BEAM;
  for (int k = 0; k < 3; ++k) {
    v[static_cast<size_t>(k)].level = 1;
    v[static_cast<size_t>(k)].index = static_cast<uint8_t>(k);
  }
  v[1].cl_start[0] = v[1].cl_end[0] = 1000;
  v[0].cl_end[0] = 495;
  v[2].cl_start[0] = 1500;
  v[2].end_left = 495;
  v[3].level = 2;
  v[3].cl_end[0] = 1000;
  EXPECT_EQ(wt_upper_pier_find(v.data(), 4, 1, 1), 3);
  int l = -1, r = -1;
  EXPECT_EQ(wt_side_beam_find(v.data(), 4, 1, &l, &r), 2);  // left 505 off, right 5 off
  EXPECT_EQ(r, 2);
  v[0].cl_end[0] = 995;                                      // left 5 off
  EXPECT_EQ(wt_side_beam_find(v.data(), 4, 1, &l, &r), 3);
  EXPECT_EQ(l, 0);  // found (bit 1) at element 0
  EXPECT_EQ(r, 2);
  v[2].end_left = 494;                                       // right 6 off
  EXPECT_EQ(wt_side_beam_find(v.data(), 4, 1, &l, &r), 1);
  EXPECT_EQ(r, 0);
  // The upper pier as element 0 is never found.
  std::swap(v[0], v[3]);
  EXPECT_EQ(wt_upper_pier_find(v.data(), 4, 1, 1), 0);
  // Pier 0 found below a pier of level 3 as element 1 is.
  std::vector<wt_elm_rec> w = {v[1], v[0]};
  w[1].level = 2;
  w[1].cl_start[0] = 1300;
  EXPECT_EQ(wt_lower_pier_find(w.data(), 2, 1), 0);
  std::swap(w[0], w[1]);
  EXPECT_EQ(wt_lower_pier_find(w.data(), 2, 0), 1);
}

TEST_F(WallFrame, ABeamIsDeepWhenItExceedsTheFloorDepthByMoreThan599) {
  lay(1);
  elm_rec& e = wall(2, 1);
  girder(e, 0, 3000).P = ATM_WALL_BEAM;
  // Storey rows from the top: row nz - 1 = 1 is storey 1; floor depth 3000 - 2400 = 600.
  wkai.assign(3, wkai_rec{});
  wkai[1].height = 3000;
  wkai[1].wall_height = 2400;
  wtjt_rec j{};
  j.x = 2;
  j.y = 1;
  j.level = 1;
  Building::put(WF_WTJT, std::vector<wtjt_rec>{j});
  go(-1);
  wt_elm_rec b{};
  b.kind = WT_BEAM;
  b.joints = 1;
  elm_atm& m = calc_tables().elm[a.b.cell(2, 1, 1).element].atm[0];
  m.OT[1] = 1199.9f;  // 1199 - 600 = 599
  EXPECT_EQ(wt_deep_beam_chk(b), 0);
  m.OT[1] = 1200.0f;
  EXPECT_EQ(wt_deep_beam_chk(b), 1);
  m.P = ATM_GIRDER;
  EXPECT_EQ(wt_deep_beam_chk(b), 0);
}

TEST_F(WallFrame, ABeamWithSlabOnBothSidesTakesTheTShapeFactor) {
  lay(1);
  elm_atm& m = girder(wall(2, 1), 0, 3000);
  m.P = ATM_GIRDER | ATM_FLOOR_FWD | ATM_FLOOR_REV;
  rec_f_set(&a.kjg.back(), sizeof(kw_kjg_rec), KJG_DEPTH, 0.6f);
  rec_f_set(&a.kjg.back(), sizeof(kw_kjg_rec), 344, 0.3f);
  go(-1);
  kw_gost_rec g{};
  ASSERT_EQ(gost_beam_section(2, 1, 1, 0, &g), 0) << runlog();
  EXPECT_NEAR(g.a, 0.18, 1e-7);
  EXPECT_NEAR(g.i0, 0.0054, 1e-8);
  EXPECT_NEAR(g.i, 0.00972, 1e-8);
  EXPECT_NEAR(g.ratio, 1.8, 1e-6);
  EXPECT_EQ(g.b, 300);
  EXPECT_EQ(g.d, 600);
  EXPECT_FLOAT_EQ(g.span_m, 3.0f);
  // One side only: the L-shape factor 1.5.
  calc_tables().elm[a.b.cell(2, 1, 1).element].atm[0].P = ATM_GIRDER | ATM_FLOOR_FWD;
  ASSERT_EQ(gost_beam_section(2, 1, 1, 0, &g), 0);
  EXPECT_NEAR(g.ratio, 1.5, 1e-6);
  // The factors are read once per process: a later SL_GO is not taken.
  sl_go_rec sl{};
  sl.t_shape = 2.0f;
  sl.l_shape = 1.2f;
  Building::put1(WF_SL_GO, sl);
  ASSERT_EQ(gost_beam_section(2, 1, 1, 0, &g), 0);
  EXPECT_NEAR(g.ratio, 1.5, 1e-6);
  wf_reset();
  ASSERT_EQ(gost_beam_section(2, 1, 1, 0, &g), 0);
  EXPECT_NEAR(g.ratio, 1.2, 1e-6);
  // A pier: A, I0 = I of the rectangle, ratio 1; a zero length is refused with its line.
  ASSERT_EQ(gost_wall_section("W", 1000, 150, &g), 0);
  EXPECT_NEAR(g.a, 0.15, 1e-8);
  EXPECT_NEAR(g.i, 0.15 / 12, 1e-8);
  EXPECT_EQ(g.ratio, 1.0f);
  EXPECT_EQ(gost_wall_section("W", 0, 150, &g), -1);
  EXPECT_TRUE(logged("C wA Zero b(0.150000)d(0.000000)\n")) << runlog();
  EXPECT_EQ(round5(0.123456), 0.12346);
}

class WallFrame2x4 : public WallFrame {
 protected:
  // A two-by-four storey 1 with one wall pier of length len on X edge (2, 1) and wall list 1.
  elm_atm& wall_pier(int len, double angle = 0, float rating = 3.0f) {
    lay(1, false, angle);
    elm_rec& e = wall(2, 1);
    elm_atm& m = pier(e, 0, len);
    a.b.cell(2, 1, 1).flags |= EDGE_WALL;
    wkai.assign(3, wkai_rec{});
    for (wkai_rec& w : wkai) w.height = 3000, w.wall_height = 2700;
    wlist_rec wl{};
    wl.multiplier = rating;
    Building::put(WF_WLIST, std::vector<wlist_rec>{wl});
    han2.head = m1_record<wkhan_rec>("WKHAN", 0);
    return m;
  }
  wkhan2_rec han2{};
  void run() {
    go(-1);
    g_model.wseg[model_cell(g_model, 2, 1, 1)->index].slot[WS_WALL] = 1;
    Building::put1(WF_WKHAN2, han2);
    ASSERT_EQ(wall_frame_build(0, 0, 0, 0), 0) << runlog();
  }
};

TEST_F(WallFrame2x4, MethodZeroGivesRatingTimesLengthTimesTheMasterMultiplier) {
  wall_pier(1820);
  // The faces' records are refreshed and the file replaced whole.
  wk_seino_rec pw9 = m1_record<wk_seino_rec>("WK_SEINO", 0);
  pw9.nails[0] = 10;
  pw9.nails[2] = 25;
  Building::put(WF_WK_SEINO, std::vector<wk_seino_rec>{pw9, pw9});
  Building::put(WF_WK_KGTAI, std::vector<wk_kgtai_rec>{m1_record<wk_kgtai_rec>("WK_KGTAI", 0)});
  Building::put(WF_WK_MENSEN, std::vector<wk_mensen_rec>{m1_record<wk_mensen_rec>("WK_MENSEN", 0)});
  run();
  const std::vector<wk_seino_rec> seino = as_records<wk_seino_rec>(records("WK_SEINO"));
  ASSERT_EQ(seino.size(), 2u);
  EXPECT_NEAR(seino[1].derived[5], 590.0 * (910.0 / 2440.0) * 24, 1e-2);
  ASSERT_EQ(han2.head.q_unit, 1960);  // m1: 1.96 kN/m per unit rating, in N/m
  const wt_elm_rec e = elms().at(0);
  EXPECT_NEAR(e.qa, 3.0 * 1.82 * 1960, 1e-2);
  EXPECT_FLOAT_EQ(e.dir_factor, 1.0f);
  EXPECT_NEAR(e.delta, 2700.0 / han2.head.drift_div, 1e-4);
  EXPECT_EQ(e.reduced, 0);
}

TEST_F(WallFrame2x4, APierAtThirtyDegreesTakesCosSquaredAndOneAtSixtyNothing) {
  wall_pier(1820, 30);
  run();
  // The nodes are whole millimetres: the angle is 30 degrees within 1e-3.
  EXPECT_NEAR(elms().at(0).dir_factor, 0.75, 2e-5);
  EXPECT_NEAR(elms().at(0).qa, 3.0 * 1.82 * 0.75 * 1960, 0.2);
}

TEST_F(WallFrame2x4, APierAtSixtyDegreesInTheXPassGetsNoValues) {
  wall_pier(1820, 60);
  run();
  EXPECT_EQ(elms().at(0).dir_factor, 0.0f);
  EXPECT_EQ(elms().at(0).qa, 0.0f);
  EXPECT_EQ(elms().at(0).section, 0.0f);
}

TEST_F(WallFrame2x4, AnOpeningOfAThirdOfThePierAndItsFullHeightReducesBy0_6703) {
  elm_atm& m = wall_pier(2730);
  m.P |= ATM_OPENING;
  elm_rec& e = a.b.element(2, 1, 1);
  e.FLG = 1;
  e.opn[0].ep[0] = {0, 0};
  e.opn[0].ep[1] = {900, 0};
  e.opn[0].klist = 1;
  e.opn[0].klist_item = 1;
  klist2x4_rec k{};
  k.count = 1;
  k.opening[0].height = 2700;
  Building::put(WF_KLIST2X4, std::vector<klist2x4_rec>{k});
  run();
  const wt_elm_rec r = elms().at(0);
  EXPECT_EQ(r.reduced, 1);
  EXPECT_NEAR(r.opening_reduction, 0.6703, 5e-5);
  EXPECT_NEAR(r.qa, 3.0 * 2.73 * 1960 * (1 - 900.0 / 2730), 1e-1);
}

TEST_F(WallFrame, SeinoDeriveGivesNailShearTimesNailCountAndNeverANumberlessP) {
  lay(1);
  go(-1);
  Building::put(WF_WK_KGTAI, std::vector<wk_kgtai_rec>{m1_record<wk_kgtai_rec>("WK_KGTAI", 0)});
  Building::put(WF_WK_MENSEN, std::vector<wk_mensen_rec>{m1_record<wk_mensen_rec>("WK_MENSEN", 0)});
  wk_seino_rec s = m1_record<wk_seino_rec>("WK_SEINO", 0);
  ASSERT_EQ(std::string(s.name, 7), "PW9CN50");
  // The counts the input form gives at a pitch of 100: 910 / 100 + 1 and 2440 / 100 + 1.
  s.nails[0] = 10;
  s.nails[2] = 25;
  wkhan2_rec h2{};
  h2.ductility = 1.0f;
  hoke_rec hoke{};
  hoke.h_board = 1.0f;
  seino_derive(s, h2, hoke);
  // c = min(10 - 1, 910 / 2440 x (25 - 1)) = 8.9508; P = 590 N x c.
  EXPECT_NEAR(s.derived[5], 590.0 * (910.0 / 2440.0) * 24, 1e-2);
  EXPECT_NEAR(s.derived[0], s.derived[5], 1e-2);
  EXPECT_GT(s.derived[8], 0.0f);
  // A 50 mm pitch with a ductility factor that makes 2 gamma - 1 negative: a number.
  s.pitch[0] = 50;
  s.nails[0] = 19;
  s.nails[2] = 50;
  h2.ductility = 0.1f;
  seino_derive(s, h2, hoke);
  EXPECT_TRUE(std::isfinite(s.derived[5]));
  EXPECT_GE(s.derived[5], 0.0f);
}

TEST_F(WallFrame, AMemberRatioReplacesTheStoreyRatioWithWarning32) {
  lay(1);
  elm_rec& e = wall(2, 1);
  pier(e, 0, 900);
  pier(e, 2100, 900).ov_f68 = 0.7f;
  go();
  const std::vector<wt_elm_rec> r = elms();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_FLOAT_EQ(r[0].han, 0.5f);
  EXPECT_FLOAT_EQ(r[1].han, 0.7f);
  EXPECT_FLOAT_EQ(warn_get(32), 1.0f);
  EXPECT_TRUE(logged("Warning ：Floor[  1] Pos[  1] 部材別反曲点[0.700000]\n")) << runlog();
}

TEST_F(WallFrame, AStressRunTakesTheLineTorsionAndLaterCasesReadTheTablesBack) {
  lay(1);
  pier(wall(2, 1), 0, 900);
  a.b.kibo.xspans = 1;
  a.b.kibo.yspans = 1;
  // One block of X + Y + 2 records for level 1; record 0 is the first X line.
  std::vector<kw_nezi_rec> nezi(4);
  nezi[0].tau = 0.3f;
  nezi[0].w_tau = 0.4f;
  go(-1);
  Building::put(WF_KW_NEZI, nezi);
  static std::vector<int> posts;
  posts.clear();
  wf_post_bind([](int16_t c, int16_t v, int16_t s) { return posts.push_back(c * 100 + v * 10 + s), 0; });
  ASSERT_EQ(wall_frame_build(1, 0, 0, 0), 0) << runlog();
  EXPECT_FLOAT_EQ(elms().at(0).tau, 0.3f);
  ASSERT_EQ(wall_frame_build(1, 1, 0, 0), 0) << runlog();
  EXPECT_FLOAT_EQ(elms().at(0).tau, 0.3f);  // the record of the first call stays
  EXPECT_EQ(wf().out_w, 148);
  EXPECT_EQ(posts, (std::vector<int>{0, 100}));
  // A missing block stops the build before the passes.
  wfc_clear(WF_KW_NEZI);
  EXPECT_EQ(wall_frame_build(1, 0, 0, 0), -1);
  EXPECT_TRUE(logged("<<< Error >>> WFC_READ( F_KW_NEZI, REC[  0] )\n")) << runlog();
}
