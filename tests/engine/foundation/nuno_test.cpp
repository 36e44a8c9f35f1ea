// Strip foundation contact pressure over a small building: the load points, the two footings
// and the level's linear pressure against σ = ΣW/ΣA ± M·x/I worked by hand from the
// footings' rectangles; levels without footings get no record.
#include <array>
#include <cmath>

#include "common/recfile/records/sqar.h"
#include "engine/control/axial.h"
#include "tests/engine/control/axial_building.h"
#include "tests/engine/foundation/found_test.h"

namespace {

class Strip : public FoundTest {
 protected:
  Building b;
  std::vector<sqar_rec> sq;
  std::vector<kw_kjc_rec> kjc;
  std::vector<kslist_rec> ks;
  void SetUp() override {
    FoundTest::SetUp();
    b.sx = 2, b.sy = 1, b.nz = 3;
    b.lay();
    sq.assign(b.elm.size(), sqar_rec{});
  }
  // Foundation column k of edge (x, y, z): from MP, length L, its column-load record and
  // foundation-list entry; WL_SQAR end points B (start) and A (end) of the member.
  void column(int x, int y, int z, int k, int MP, float L, int32_t frd, int16_t ksl,
              std::array<int32_t, 2> B, std::array<int32_t, 2> A) {
    elm_rec& e = b.element(x, y, z);
    e.N = static_cast<uint8_t>(std::max<int>(e.N, k + 1));
    e.atm[k].P = ATM_FOUNDATION | ATM_WALL_COLUMN;
    e.atm[k].MP = MP;
    e.atm[k].OT[0] = L;
    e.atm[k].FRD = frd;
    e.atm[k].ov_f78 = ksl;
    sqar_item& it = sq[static_cast<size_t>(b.cell(x, y, z).element)].item[k];
    it.p[3][0] = B[0], it.p[3][1] = B[1];
    it.p[2][0] = A[0], it.p[2][1] = A[1];
  }
  static kslist_rec direct(int16_t ftftin, int32_t pos, std::vector<std::pair<int16_t, float>> refs) {
    kslist_rec k{};
    k.found_kind = 1;
    k.ftftin = ftftin;
    k.pile_pos = pos;
    k.count = static_cast<int16_t>(refs.size());
    for (size_t i = 0; i < refs.size(); ++i) k.column[i] = refs[i].first, k.percent[i] = refs[i].second;
    return k;
  }
  void run() {
    put(WF_KW_KJC, kjc);
    put(WF_KSLIST, ks);
    ftftin_rec f1{}, f2{};
    f1.size_x = 1.2f, f1.size_y = 0.8f, f1.df = 1.0f, f1.gamma = 20.0f;
    f2.size_x = 2.0f, f2.size_y = 1.0f, f2.df = 0.5f, f2.gamma = 20.0f;
    put(WF_FTFTIN, std::vector<ftftin_rec>{f1, f2});
    load(b);
    put(WF_WL_SQAR, sq);
    ASSERT_EQ(stor_load(0), 0);
    ASSERT_EQ(elms_load(), 0);
    ASSERT_EQ(nuno_kiso_calc(), 0) << runlog();
  }
};

kw_kjc_rec axial(float N) {
  kw_kjc_rec c{};
  c.N_T = N;
  return c;
}

TEST_F(Strip, TwoFootingsThreeColumnsByHand) {
  // Level 0 and level 2 alike, level 1 bare. X edge (2, 1) from (0, 0) to (3000, 0) carries
  // columns at X = 500 and 2500; the Y edge (5, 2) from (6000, 0) to (6000, 3000) one at
  // Y = 1500. Footing 1 (1.2 x 0.8 m) 500 mm from B on the X edge, footing 2 (list sizes 2.0
  // and 1.0 m) at the middle of the Y edge.
  for (int z : {0, 2}) {
    const int32_t r = z == 0 ? 0 : 3;
    const int16_t l = z == 0 ? 1 : 3;
    column(2, 1, z, 0, 0, 1000.0f, r + 0, l, {0, 0}, {1000, 0});
    column(2, 1, z, 1, 2000, 1000.0f, r + 1, 0, {2000, 0}, {3000, 0});
    column(5, 2, z, 0, 0, 3000.0f, r + 2, static_cast<int16_t>(l + 1), {6000, 0}, {6000, 3000});
    kjc.push_back(axial(100)), kjc.push_back(axial(200)), kjc.push_back(axial(300));
    ks.push_back(direct(1, 500, {{int16_t(r + 1), 100.0f}, {int16_t(r + 2), 50.0f}}));
    ks.push_back(direct(2, KSLIST_MIDDLE, {{int16_t(r + 2), 50.0f}, {int16_t(r + 3), 100.0f}, {0, 100.0f}}));
  }
  run();
  const auto lv = get<kw_betan_rec>(WF_KW_BETAN);
  const auto pts = get<kw_btb_rec>(WF_KW_BTBN);
  const auto ft = get<kw_btsn_rec>(WF_KW_BTSN);
  ASSERT_EQ(lv.size(), 2u);  // levels 0 and 2, numbered without a gap
  EXPECT_EQ(lv[0].level, 0);
  EXPECT_EQ(lv[1].level, 2);
  ASSERT_EQ(pts.size(), 6u);
  ASSERT_EQ(ft.size(), 4u);
  EXPECT_EQ(lv[1].nfoot, 2);
  EXPECT_EQ(lv[1].foot[0], 2);
  EXPECT_EQ(lv[1].foot[1], 3);

  // Load points at the members' middles.
  EXPECT_EQ(pts[0].X, 500);
  EXPECT_EQ(pts[1].X, 2500);
  EXPECT_EQ(pts[2].X, 6000);
  EXPECT_EQ(pts[2].Y, 1500);
  EXPECT_EQ(pts[2].load_rec, 2);
  // Footings: the X edge takes the sizes as listed, the Y edge the second one as X size.
  EXPECT_EQ(ft[0].a, 1200);
  EXPECT_EQ(ft[0].b, 800);
  EXPECT_EQ(ft[1].a, 1000);
  EXPECT_EQ(ft[1].b, 2000);
  EXPECT_EQ(ft[0].Xc, 500);
  EXPECT_EQ(ft[0].Yc, 0);
  EXPECT_EQ(ft[1].Xc, 6000);
  EXPECT_EQ(ft[1].Yc, 1500);
  EXPECT_EQ(ft[0].w, 20000);
  EXPECT_NEAR(ft[0].Wf, 19.2, 1e-4);
  EXPECT_NEAR(ft[1].Wf, 20.0, 1e-4);
  EXPECT_EQ(ft[1].kind, 2);
  EXPECT_EQ(ft[1].ksl, 2);
  EXPECT_NEAR(ft[0].Nf, 100 + 200 * 0.5 + 19.2, 1e-3);
  EXPECT_NEAR(ft[1].Nf, 200 * 0.5 + 300 + 20.0, 1e-3);  // the reference 0 adds nothing

  // By hand: loads N at (x, y) and footings (A, Wf, centre, sizes) in m.
  const double N[3][3] = {{100, 0.5, 0}, {200, 2.5, 0}, {300, 6.0, 1.5}};
  const double F[2][6] = {{0.96, 19.2, 0.5, 0.0, 1.2, 0.8}, {2.0, 20.0, 6.0, 1.5, 1.0, 2.0}};
  double W = 0, WX = 0, WY = 0, A = 0, AX = 0, AY = 0;
  for (const auto& n : N) W += n[0], WX += n[0] * n[1], WY += n[0] * n[2];
  for (const auto& f : F) W += f[1], WX += f[1] * f[2], WY += f[1] * f[3], A += f[0], AX += f[0] * f[2], AY += f[0] * f[3];
  const double xA = AX / A, yA = AY / A, ex = WX / W - xA, ey = WY / W - yA;
  double Ix = 0, Iy = 0;
  for (const auto& f : F) {
    const double bx = f[4], by = f[5];
    Ix += bx * by * by * by / 12 + bx * by * (f[3] - yA) * (f[3] - yA);
    Iy += by * bx * bx * bx / 12 + bx * by * (f[2] - xA) * (f[2] - xA);
  }
  for (const kw_betan_rec& l : lv) {
    EXPECT_NEAR(l.W, W, 1e-3);
    EXPECT_NEAR(l.A, A, 1e-5);
    EXPECT_NEAR(l.sigma0, W / A, 1e-3);
    EXPECT_NEAR(l.xA, xA, 1e-5);
    EXPECT_NEAR(l.yA, yA, 1e-5);
    EXPECT_NEAR(l.ex, ex, 1e-5);
    EXPECT_NEAR(l.ey, ey, 1e-5);
    EXPECT_NEAR(l.Ix, Ix, 1e-4);
    EXPECT_NEAR(l.Iy, Iy, 1e-4);
    EXPECT_NEAR(l.Mx, W * ex, 1e-2);
  }
  double s[3];
  for (int i = 0; i < 3; ++i) {
    s[i] = W / A + W * ex / Iy * (N[i][1] - xA) + W * ey / Ix * (N[i][2] - yA);
    EXPECT_NEAR(pts[i].pressure, s[i], 1e-3 * std::fabs(s[i]) + 1e-3) << i;
    EXPECT_NEAR(pts[i + 3].pressure, s[i], 1e-3 * std::fabs(s[i]) + 1e-3) << i;
  }
  EXPECT_NEAR(ft[0].pressure, (s[0] + s[1]) / 2, 1e-3 * std::fabs(s[0]) + 1e-3);
  EXPECT_NEAR(ft[1].pressure, (s[1] + s[2]) / 2, 1e-3 * std::fabs(s[2]) + 1e-3);
  // σ·A over the footings balances ΣW for a linear pressure over their own areas.
  double sA = 0;
  for (const auto& f : F) sA += f[0] * (W / A + W * ex / Iy * (f[2] - xA) + W * ey / Ix * (f[3] - yA));
  EXPECT_NEAR(sA, W, 1e-6 * W);
}

TEST_F(Strip, PileEntriesAndZeroSizesMakeNoFooting) {
  column(2, 1, 0, 0, 0, 1000.0f, 0, 1, {0, 0}, {1000, 0});
  column(2, 1, 0, 1, 2000, 1000.0f, 1, 2, {2000, 0}, {3000, 0});
  kjc = {axial(50), axial(70)};
  kslist_rec pile = direct(1, 500, {{1, 100.0f}});
  pile.found_kind = 0;
  ks = {pile, direct(3, 500, {{2, 100.0f}})};  // footing list 3 has no record
  run();
  EXPECT_EQ(get<kw_betan_rec>(WF_KW_BETAN).size(), 0u);
  EXPECT_EQ(get<kw_btsn_rec>(WF_KW_BTSN).size(), 0u);
  const auto pts = get<kw_btb_rec>(WF_KW_BTBN);
  ASSERT_EQ(pts.size(), 2u);  // the loads still count as load points
  EXPECT_FLOAT_EQ(pts[1].N, 70.0f);
}

TEST_F(Strip, AllocationFailureWritesNothing) {
  column(2, 1, 0, 0, 0, 1000.0f, 0, 1, {0, 0}, {1000, 0});
  kjc = {axial(50)};
  ks = {direct(1, 500, {{1, 100.0f}})};
  put(WF_KW_BTBN, std::vector<kw_btb_rec>(3));
  put(WF_KW_KJC, kjc);
  put(WF_KSLIST, ks);
  load(b);
  ASSERT_EQ(stor_load(0), 0);
  ASSERT_EQ(elms_load(), 0);
  seam_alloc_bind(failing_alloc);
  g_fail_at = 1;
  EXPECT_EQ(nuno_kiso_calc(), -1);
  seam_alloc_bind(nullptr);
  EXPECT_EQ(g_fail_at, -1);
  EXPECT_NE(runlog().find("seta malloc error"), std::string::npos);
  EXPECT_EQ(wfc_rcnt(WF_KW_BTBN), 0);
}

}  // namespace

// A two-storey wall building on strip footings under its foundation walls: stage 0's axial
// transfer carries every load to the lowest level, every footing gets its pressure, and the
// linear pressure over the footings' areas holds the level's load (the foundation's
// equilibrium): Σσ·A = ΣN of stage 0 + ΣWf.
class StripBuilding : public FoundTest {
 protected:
  void SetUp() override {
    FoundTest::SetUp();
    axial_reset();
    axial_set_files(0);
  }
  void TearDown() override {
    axial_reset();
    FoundTest::TearDown();
  }
  AxialBuilding a;
};

TEST_F(StripBuilding, FootingPressuresHoldTheLowestLevelAxialSum) {
  a.b.sx = 3, a.b.sy = 2, a.b.nz = 2;
  a.walls();
  std::vector<kslist_rec> ks;
  std::vector<sqar_rec> sq(a.b.elm.size(), sqar_rec{});
  int edges = 0;
  for (int y = 0; y < a.b.ny2(); ++y)
    for (int x = 0; x < a.b.nx2(); ++x) {
      const idseg_rec& c = a.b.cell(x, y, 0);
      if (c.element < 0 || static_cast<size_t>(c.element) >= a.b.elm.size()) continue;
      elm_rec& e = a.b.elm[static_cast<size_t>(c.element)];
      if (e.N == 0) continue;
      const bool along_x = (y & 1) != 0;
      const int32_t u = along_x ? (x - 2) / 2 * a.b.span : (x - 1) / 2 * a.b.span;
      const int32_t v = along_x ? (y - 1) / 2 * a.b.span : (y - 2) / 2 * a.b.span;
      kslist_rec k{};
      k.found_kind = 1, k.ftftin = 1, k.pile_pos = KSLIST_MIDDLE;
      for (int m = 0; m < e.N; ++m) {
        elm_atm& at = e.atm[m];
        const int32_t s = at.MP, t = at.MP + static_cast<int32_t>(at.OT[0]);
        sqar_item& it = sq[static_cast<size_t>(c.element)].item[m];
        it.p[3][0] = along_x ? u + s : u, it.p[3][1] = along_x ? v : v + s;
        it.p[2][0] = along_x ? u + t : u, it.p[2][1] = along_x ? v : v + t;
        if (!(at.P & ATM_WALL_COLUMN)) continue;
        at.P |= ATM_FOUNDATION;
        k.column[k.count] = static_cast<int16_t>(at.FRD + 1), k.percent[k.count] = 100.0f;
        ++k.count;
      }
      // One footing on the edge, under its first column, centred on the span.
      ks.push_back(k);
      e.atm[0].ov_f78 = static_cast<int16_t>(ks.size());
      ++edges;
    }
  ASSERT_GT(edges, 0);
  a.save();
  put(WF_KSLIST, ks);
  ftftin_rec f{};
  f.size_x = 0.6f, f.size_y = 0.45f, f.df = 0.8f, f.gamma = 20.0f;
  put(WF_FTFTIN, std::vector<ftftin_rec>{f});
  load(a.b);
  put(WF_WL_SQAR, sq);
  ASSERT_EQ(stor_load(0), 0) << runlog();
  ASSERT_EQ(elms_load(), 0) << runlog();
  ASSERT_EQ(axial_transfer(0), 0) << runlog();
  // Stage 0's axial sum over the lowest level's columns.
  const auto kjc = get<kw_kjc_rec>(WF_KW_KJC);
  double sumN = 0;
  for (int y = 0; y < a.b.ny2(); ++y)
    for (int x = 0; x < a.b.nx2(); ++x) {
      const idseg_rec& c = a.b.cell(x, y, 0);
      if (c.element < 0 || static_cast<size_t>(c.element) >= a.b.elm.size()) continue;
      const elm_rec& e = a.b.elm[static_cast<size_t>(c.element)];
      for (int m = 0; m < e.N; ++m)
        if (e.atm[m].P & ATM_WALL_COLUMN) sumN += kjc[static_cast<size_t>(e.atm[m].FRD)].N_T;
    }
  ASSERT_GT(a.put_in, 0.0);
  EXPECT_NEAR(sumN, a.put_in, 2e-6 * a.put_in);
  ASSERT_EQ(nuno_kiso_calc(), 0) << runlog();
  const auto lv = get<kw_betan_rec>(WF_KW_BETAN);
  const auto ft = get<kw_btsn_rec>(WF_KW_BTSN);
  ASSERT_EQ(lv.size(), 1u);
  ASSERT_EQ(lv[0].level, 0);
  ASSERT_EQ(lv[0].nfoot, edges);
  ASSERT_EQ(ft.size(), static_cast<size_t>(edges));
  double Wf = 0, sA = 0;
  for (const kw_btsn_rec& b : ft) {
    EXPECT_GT(b.pressure, 0.0f);
    Wf += b.Wf;
    const double s = lv[0].sigma0 + lv[0].Mx / lv[0].Iy * (b.Xc / 1000.0 - lv[0].xA) +
                     lv[0].My / lv[0].Ix * (b.Yc / 1000.0 - lv[0].yA);
    sA += s * b.A;
  }
  EXPECT_NEAR(Wf, edges * 0.6 * 0.45 * 16.0, 1e-3);
  EXPECT_NEAR(lv[0].W, sumN + Wf, 1e-5 * lv[0].W);
  EXPECT_NEAR(sA, sumN + Wf, 1e-4 * lv[0].W);
}
