// Load paths and horizontal member forces of hand-built frame lines: a portal (two piers and a
// beam), a two-bay line whose middle joint shares its moment between the beams by stiffness
// with a narrow pier at the far end, piers without a way down, and the force files written at
// the elements' force-record numbers with a write failure naming the file written.
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <vector>

#include "common/recfile/records/memload.h"
#include "engine/lateral/lateral.h"
#include "engine/lateral/wallframe.h"
#include "tests/engine/control/engine_test.h"

namespace {

class WallForces : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    lateral_module_reset();
    wf().levels = 2;
    wf().kind = 1;
    kw_kjg_rec zero{};
    ASSERT_EQ(calc_write(WF_KW_KJG, 0, 1, &zero), 0);
  }
  void TearDown() override {
    lateral_module_reset();
    EngineTest::TearDown();
  }
  // n zeroed atoms on level z, from the allocation seam as the builder takes them.
  wf_atom* level(int z, int n) {
    wf_level& l = wf().fl[z];
    l.atoms = new (mem_alloc(n * sizeof(wf_atom))) wf_atom[static_cast<size_t>(n)];
    l.count = static_cast<int16_t>(n);
    return l.atoms;
  }
  static void corners(wf_atom& a, int x0, int x1, int y0, int y1) {
    const int32_t w[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    std::memcpy(a.e.wza, w, sizeof w);
    a.e.length = x1 - x0;
    a.e.h_left = a.e.h_right = static_cast<int16_t>(y1 - y0);
  }
  static void pier(wf_atom& a, int x0, int x1, float S, float y, int rec, bool narrow = false) {
    a.flags = ATM_WALL_COLUMN;
    corners(a, x0, x1, 0, 2400);
    a.e.section = S;
    a.e.han = y;
    a.e.force_rec = rec;
    a.e.kind = narrow ? WT_NARROW_PIER : WT_PIER;
    a.narrow = narrow ? 1 : 0;
    a.sp = 1;
  }
  static void beam(wf_atom& a, int x0, int x1, int rec) {
    a.flags = ATM_WALL_BEAM;
    corners(a, x0, x1, 2100, 2400);
    a.e.force_rec = rec;
    a.e.kind = WT_BEAM;
  }
  // Links, neighbours and end distances as the element table takes them.
  void link() {
    load_paths_link(0, 0);
    for (int z = 0; z < wf().levels; ++z)
      for (int k = 0; k < wf().fl[z].count; ++k) wf_link_fields(z, wf().fl[z].atoms[k]);
  }
};

TEST_F(WallForces, PortalPierShearsAreTenTauSAndTheBeamTakesTheJointMoments) {
  wf().fl[1].tau = 2.0f;
  wf_atom* a = level(1, 3);
  pier(a[0], 0, 900, 0.5f, 0.5f, 0);
  beam(a[1], 900, 2700, 0);
  pier(a[2], 2700, 3600, 0.25f, 0.4f, 1);
  link();
  // Links: the beam sits on the right corner of pier 1 and the left corner of pier 3.
  EXPECT_EQ(a[0].link[LK_TOP_RIGHT], 2);
  EXPECT_EQ(a[1].link[LK_LEFT_DOWN], 1);
  EXPECT_EQ(a[1].link[LK_BTM_DOWN], 3);
  EXPECT_EQ(a[2].link[LK_TOP_LEFT], 2);
  EXPECT_EQ(a[1].e.nb_left, 1);
  EXPECT_EQ(a[1].e.nb_right, 3);
  EXPECT_EQ(a[1].e.end_left, 450);
  EXPECT_EQ(a[1].e.end_right, 450);
  ASSERT_EQ(member_forces_write(0), 0);
  const auto fow = read<kw_fow_rec>("KW_FOW");
  const auto fog = read<kw_fog_rec>("KW_FOG");
  ASSERT_EQ(fow.size(), 2u);
  ASSERT_EQ(fog.size(), 1u);
  // Q = 10 TAU S; M_top = -(1 - y) Q h, M_btm = -y Q h, h = 2.4 m.
  EXPECT_FLOAT_EQ(fow[0].Q_top[2], 10.0f);
  EXPECT_FLOAT_EQ(fow[0].M_top[2], -12.0f);
  EXPECT_FLOAT_EQ(fow[0].M_btm[2], -12.0f);
  EXPECT_FLOAT_EQ(fow[1].Q_btm[2], 5.0f);
  EXPECT_FLOAT_EQ(fow[1].M_top[2], -7.2f);
  EXPECT_FLOAT_EQ(fow[1].M_btm[2], -4.8f);
  EXPECT_NEAR(fow[1].M_mid[2], 1.2f, 1e-6);
  EXPECT_FLOAT_EQ(fow[0].pier_above, 1.0f);
  // ML = -S_L, MR = -S_R; QL = QR = (ML + MR) / Lc, Lc = span + end distances.
  EXPECT_FLOAT_EQ(fog[0].ML[2], 12.0f);
  EXPECT_FLOAT_EQ(fog[0].MR[2], 7.2f);
  EXPECT_NEAR(fog[0].QL[2], 19.2 / 2.7, 1e-5);
  EXPECT_FLOAT_EQ(fog[0].QL[2], fog[0].QR[2]);
  EXPECT_NEAR(fog[0].MC[2], -2.4, 1e-6);
  // Section records in load case 0, one per pier and beam.
  EXPECT_EQ(records("KW_GOSTC").size(), 2 * sizeof(kw_gost_rec));
  EXPECT_EQ(records("KW_GOSTG").size(), sizeof(kw_gost_rec));
}

TEST_F(WallForces, AMiddleJointIsSharedByStiffnessAndANarrowPierCarriesNothing) {
  wf().fl[1].tau = 2.0f;
  wf_atom* a = level(1, 5);
  pier(a[0], 0, 900, 0.5f, 0.5f, 0);
  beam(a[1], 900, 2700, 0);
  pier(a[2], 2700, 3600, 0.5f, 0.5f, 1);
  beam(a[3], 3600, 5400, 1);
  pier(a[4], 5400, 5700, 0.2f, 0.5f, 2, true);
  link();
  // The two beams continue across the middle pier's head.
  EXPECT_EQ(a[1].link[LK_BTM_RIGHT], 4);
  EXPECT_EQ(a[3].link[LK_TOP_LEFT], 2);
  ASSERT_EQ(member_forces_write(0), 0);
  const auto fow = read<kw_fow_rec>("KW_FOW");
  const auto fog = read<kw_fog_rec>("KW_FOG");
  ASSERT_EQ(fow.size(), 3u);
  ASSERT_EQ(fog.size(), 2u);
  for (float v : {fow[2].Q_top[2], fow[2].Q_btm[2], fow[2].M_top[2], fow[2].M_btm[2], fow[2].M_mid[2]})
    EXPECT_EQ(v, 0.0f);
  // k = 1 / L' (L' = span + end distances), x 0.75 where the far end is a narrow pier.
  const double k1 = 1 / 2.7, k2 = 0.75 / 2.4, s = -fow[1].M_top[2];
  EXPECT_NEAR(fog[0].MR[2], k1 / (k1 + k2) * s, 1e-5);
  EXPECT_NEAR(fog[1].ML[2], k2 / (k1 + k2) * s, 1e-5);
  EXPECT_NEAR(fog[0].MR[2] + fog[1].ML[2], s, 1e-5);  // the joint is in equilibrium
  EXPECT_EQ(fog[1].MR[2], 0.0f);                       // the narrow pier brings no moment
  EXPECT_FLOAT_EQ(fog[0].ML[2], 12.0f);
}

TEST_F(WallForces, PiersWithoutAWayDownAreMarkedAndLogged) {
  // A foundation beam of level 0 between the first two piers; the third stands on nothing.
  wf_atom* f = level(0, 1);
  f[0].flags = ATM_GIRDER | ATM_FOUNDATION;
  corners(f[0], 900, 2700, -300, 0);
  wf_atom* a = level(1, 3);
  pier(a[0], 0, 900, 0.5f, 0.5f, 0);
  pier(a[1], 2700, 3600, 0.5f, 0.5f, 1);
  pier(a[2], 4500, 5400, 0.5f, 0.5f, 2);
  for (int k = 0; k < 3; ++k) a[k].sp = 0;
  link();
  EXPECT_EQ(a[0].link[LK_BTM_RIGHT], 1);
  EXPECT_EQ(a[1].link[LK_BTM_LEFT], 1);
  EXPECT_EQ(f[0].link[LK_TOP_UP], 1);
  EXPECT_EQ(f[0].link[LK_RIGHT_UP], 2);
  // A foundation beam's neighbours are the piers standing on it, on the level above.
  EXPECT_EQ(f[0].e.nb_left, -1);
  EXPECT_EQ(f[0].e.nb_right, -2);
  EXPECT_EQ(f[0].e.end_left, 450);
  EXPECT_EQ(a[0].e.path_mark, 0);
  EXPECT_EQ(a[1].e.path_mark, 0);
  EXPECT_EQ(a[2].e.path_mark, 1);
  EXPECT_TRUE(logged("壁の応力が伝達できない： 階[1] 位置[2]\n")) << runlog();
  EXPECT_FALSE(logged("壁の応力が伝達できない： 階[1] 位置[1]\n"));
  // The support mark lets a pier stand on nothing.
  a[2].sp = 1;
  link();
  EXPECT_EQ(a[2].e.path_mark, 0);
}

TEST_F(WallForces, LinksNeedPierGapsBelow450AndCornersBelow50) {
  // Piers of two levels whose middles lie 449 and 450 mm apart.
  for (const auto& [dx, linked] : {std::pair{449, true}, std::pair{450, false}}) {
    wf_reset();
    wf().levels = 3;
    wf_atom* lo = level(1, 1);
    wf_atom* hi = level(2, 1);
    pier(lo[0], 0, 900, 0.5f, 0.5f, 0);
    pier(hi[0], dx, 900 + dx, 0.5f, 0.5f, 1);
    corners(hi[0], dx, 900 + dx, 2400, 4800);
    link();
    EXPECT_EQ(lo[0].link[LK_TOP_UP], linked ? 1 : 0) << dx;
    EXPECT_EQ(hi[0].link[LK_BTM_DOWN], linked ? 1 : 0) << dx;
  }
  for (const auto& [gap, linked] : {std::pair{49, true}, std::pair{50, false}}) {
    wf_reset();
    wf().levels = 2;
    wf_atom* a = level(1, 2);
    pier(a[0], 0, 900, 0.5f, 0.5f, 0);
    beam(a[1], 900 + gap, 2700, 0);
    link();
    EXPECT_EQ(a[0].link[LK_TOP_RIGHT], linked ? 2 : 0) << gap;
  }
}

TEST_F(WallForces, AFailedWriteStopsTheLineAndNamesTheFileWritten) {
  wf().fl[1].tau = 1.0f;
  wf_atom* a = level(1, 1);
  pier(a[0], 0, 900, 0.5f, 0.5f, 0);
  wf().out_w = WF_KW_WFOW;
  // A wind-force file of another record size refuses the record.
  wfc_closeall();
  put("C:\\DATA\\zd001\\KW_WFOW.DAT", header("KW_WFOW", 10, 0));
  link();
  EXPECT_EQ(member_forces_write(0), -1);
  EXPECT_TRUE(logged("Error wfc_writ( F_KW_WFOW, REC[  0], 1, &fl_atm[ 1].wk_atm[ 0].kw_fow )")) << runlog();
  EXPECT_NE(cerr().find("20002"), std::string::npos);
}

}  // namespace
