// Vertical loads of the first stage: own weights, the beam-list finish weights, the wall
// weight hand-over and the stage-0 preparation, each against a hand calculation.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>

#include "common/recfile/memtrace.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/storey.h"
#include "engine/control/stage0prep.h"
#include "engine/control/vload.h"
#include "common/memload/kj.h"
#include "masters/table.h"
#include "tests/support/temp_root.h"
#include "tests/engine/control/engine_test.h"

namespace {


mconc_rec conc(float gamma) {
  mconc_rec c{};
  c.name[0] = 'C';
  c.gamma = gamma;
  c.e = 2100;
  c.g = 900;
  return c;
}

// A model under construction: the engine's building plus its edge records and lists.
struct Model {
  Building b;
  std::vector<wseg_rec> wseg;
  std::vector<wlist_rec> wlist;
  std::vector<glist_rec> glist;
  std::vector<mslbdl_rec> mslbdl;
  std::vector<mconc_rec> mconc{conc(24.0f), conc(23.0f), conc(24.0f)};
  std::vector<ki_wl_rec> kiwl;
  std::vector<so_gs_rec> sogs;
  std::vector<klist2x4_rec> klist;
  std::vector<sseg_rec> sseg;

  explicit Model(int sx = 1, int nz = 2, int span = 3000) {
    b.sx = sx;
    b.nz = nz;
    b.span = span;
    b.lay();
    wseg.assign(static_cast<size_t>(b.rcnt.wseg_count), wseg_rec{});
    // Walls of every storey in MCONC 1, beams in 2, slabs in 3 (rows from the top down).
    for (int r = 0; r <= nz; ++r) {
      ki_wl_rec k{};
      k.wall_conc = 1;
      kiwl.push_back(k);
      so_gs_rec s{};
      s.beam_conc = 2;
      s.slab_conc = 3;
      sogs.push_back(s);
    }
  }
  wseg_rec& edge(int x, int y, int z) { return wseg[static_cast<size_t>(b.cell(x, y, z).index)]; }
  // A wall of wall-list entry e (from 1) on the X edge (x, 1) of levels z0 to z1.
  void walls(int x, int e, int z0, int z1) {
    for (int z = z0; z <= z1; ++z) {
      b.cell(x, 1, z).flags |= EDGE_WALL;
      edge(x, 1, z).slot[WS_WALL] = e;
    }
  }
  elm_rec& elem(int x, int y, int z) {
    elm_rec& e = b.element(x, y, z);
    e.P = 1;
    return e;
  }
  void save() {
    engine_save(b);
    Building::put(WF_WSEG, wseg);
    Building::put(WF_WLIST, wlist);
    Building::put(WF_GLIST, glist);
    Building::put(WF_MSLBDL, mslbdl);
    Building::put(WF_MCONC, mconc);
    Building::put(WF_KI_WL, kiwl);
    Building::put(WF_SO_GS, sogs);
    Building::put(WF_KLIST2X4, klist);
    if (!sseg.empty()) Building::put(WF_SSEG, sseg);
    wfc_closeall();
  }
};

class VLoad : public EngineTest {
 protected:
  void TearDown() override {
    vload_reset();
    memload_reset();
    EngineTest::TearDown();
  }
  // Loads the model and initialises the member-load files as stage 0 does.
  void start(Model& m) {
    // A case of a table starts from nothing held.
    vload_reset();
    elms_free();
    calc_start_reset();
    m.save();
    ASSERT_EQ(calc_model_load(), 0) << runlog();
    ASSERT_EQ(stor_load(0), 0) << runlog();
    ASSERT_EQ(elms_load(), 0) << runlog();
    ASSERT_EQ(kj_files_init(), 0) << runlog();
    warn_stage_clear(2);
  }
  template <class T>
  T rec(int file, int r) {
    T t{};
    EXPECT_EQ(calc_read(file, r, 1, &t), 1);
    return t;
  }
};

// One wall column of length 2 m, height 2.7 m and thickness 120 mm on edge (2, 1, 1), its
// wall list entry with two layers of 0.3 kN/m2 and a dead-load item of 0.4 kN/m2.
Model wall_column() {
  Model m;
  m.b.kicnt.count[KICNT_COLUMNS] = 1;
  m.b.cell(2, 1, 1).flags |= EDGE_WALL;
  m.edge(2, 1, 1).slot[WS_WALL] = 1;
  elm_rec& e = m.elem(2, 1, 1);
  e.N = 1;
  e.atm[0].P = ATM_WALL_COLUMN;
  e.atm[0].OT[0] = 2000, e.atm[0].OT[1] = 2700, e.atm[0].OT[2] = 120;
  e.atm[0].EP = 2000;
  wlist_rec w{};
  w.name[0] = 'W';
  w.layers = 2;
  w.layer_weight = 300;
  w.finish_count = 1;
  w.finish[0] = 1;
  m.wlist.push_back(w);
  mslbdl_rec d{};
  d.per_area = 1;
  d.value = 400;
  m.mslbdl.push_back(d);
  glist_rec g{};
  g.depth = 300;
  g.finish_shape = 3;
  g.finish_load = 500;
  m.glist.push_back(g);
  return m;
}

TEST_F(VLoad, WallColumnOwnWeightIsConcreteAndFinishesOverItsHeight) {
  struct Case {
    bool beam_on_column, lumber;
    double expected;
  };
  // (H - d) L t gamma + (H - hb - d) L w (+ (e gamma_beam + wb) a b for a beam on the column):
  // 2.7 x 2 x 0.12 x 24 + 2.7 x 2 x 1.0 = 20.952; with the beam (a 2 m, b 0.3 m, e 0.03 m,
  // hb 0.3 m, wb 0.5): 15.552 + 2.4 x 2 x 1.0 + (0.03 x 23 + 0.5) x 2 x 0.3 = 21.066. A lumber
  // girder over the column (three 38 x 286 pieces, no finish) weighs as its lumber, 3 x 0.038 x
  // 0.286 x 5 kN/m3 over a = 2 m, whatever its width beyond the wall: 15.552 + 2.414 x 2 x 1.0 +
  // 0.32604 = 20.70604 (as the beam concrete it would add nothing, its 114 mm inside the wall).
  for (const Case c : {Case{false, false, 20.952}, Case{true, false, 21.066}, Case{true, true, 20.70604}}) {
    Model m = wall_column();
    if (c.beam_on_column) {
      elm_atm& a = m.b.element(2, 1, 1).atm[0];
      a.P |= ATM_BEAM_ON_COLUMN;
      a.ST[0] = 2000, a.ST[1] = 300, a.ST[2] = 150;
      a.STLST = 1;
    }
    if (c.lumber) {
      elm_atm& a = m.b.element(2, 1, 1).atm[0];
      a.ST[1] = 286, a.ST[2] = 114;
      glist_rec& g = m.glist[0];
      g.kind = 4, g.depth = 286, g.width = 114, g.finish_load = 0, g.sunpo = 1, g.plies = 3;
    }
    start(m);
    if (c.lumber) {
      wk_sunpo_rec su{};
      su.b = 38, su.d = 286;
      Building::put1(WF_WK_SUNPO, su);
    }
    ASSERT_EQ(kj_calc(0), 0) << runlog();
    const kw_kjc_rec r = rec<kw_kjc_rec>(WF_KW_KJC, 0);
    EXPECT_NEAR(r.own_weight, c.expected, 1e-4) << c.beam_on_column;
    for (float v : {r.N_K, r.N_T, r.N_JK, r.N_JT}) EXPECT_FLOAT_EQ(v, r.own_weight);
    EXPECT_FLOAT_EQ(r.L, 2.0f);
    EXPECT_FLOAT_EQ(r.H, 2.7f);
    EXPECT_FLOAT_EQ(r.f112, 0.12f);
    EXPECT_FLOAT_EQ(r.gamma_wall, 24.0f);
    EXPECT_FLOAT_EQ(r.gamma_beam, 23.0f);
    EXPECT_EQ(r.B & KJ_OWN_DONE, KJ_OWN_DONE);
    EXPECT_EQ(r.head.level, calc_tables().stor[1].group);
    vload_reset();
    memload_reset();
  }
}

TEST_F(VLoad, ALoadThatIsNoNumberIsNeverWritten) {
  Model m = wall_column();
  m.b.element(2, 1, 1).atm[0].OT[1] = std::nanf("");
  start(m);
  ASSERT_EQ(kj_calc(0), 0);
  const kw_kjc_rec r = rec<kw_kjc_rec>(WF_KW_KJC, 0);
  EXPECT_EQ(r.own_weight, 0.0f);
  EXPECT_EQ(r.B, 0);
  EXPECT_NE(runlog().find("a load is not a number, record not written"), std::string::npos);
}

// A girder of 4 m, 300 x 120 mm on edge (2, 1, 1), beam list entry without finishes.
Model girder() {
  Model m;
  m.b.kicnt.count[KICNT_GIRDERS] = 1;
  m.b.cell(2, 1, 1).flags |= EDGE_BEAM;
  m.edge(2, 1, 1).slot[WS_BEAM] = 1;
  elm_rec& e = m.elem(2, 1, 1);
  e.N = 1;
  e.atm[0].P = ATM_GIRDER;
  e.atm[0].GL_REC = 0;
  e.atm[0].EP = 4000;
  m.b.gl.push_back(gl_elm_rec{{4000, 300, 120}, 0, {0, 0}, {}});
  glist_rec g{};
  g.name[0] = 'G';
  g.kind = 1;
  m.glist.push_back(g);
  return m;
}

TEST_F(VLoad, GirderOwnWeightGivesFixedEndMomentsAndHalfTheLoadAtEachEnd) {
  Model m = girder();
  start(m);
  ASSERT_EQ(kj_calc(0), 0) << runlog();
  const double q = 23.0 * 0.12 * 0.3, L = 4.0;
  const kw_kjg_rec r = rec<kw_kjg_rec>(WF_KW_KJG, 0);
  EXPECT_NEAR(r.C[0][0], -q * L * L / 12, 1e-5);
  EXPECT_NEAR(r.C[0][1], q * L * L / 12, 1e-5);
  EXPECT_NEAR(r.Q[0][0], -q * L / 2, 1e-5);
  EXPECT_NEAR(r.Q[0][1], q * L / 2, 1e-5);
  EXPECT_NEAR(r.M[0], q * L * L / 8, 1e-5);
  for (const float* p : {r.own, r.N_T, r.N_K, r.N_JT, r.N_JK}) {
    EXPECT_NEAR(p[0], q * L / 2, 1e-5);
    EXPECT_NEAR(p[1], q * L / 2, 1e-5);
  }
  // The long-term and seismic totals hold the same block.
  EXPECT_FLOAT_EQ(r.item[0].C[1], r.C[0][1]);
  EXPECT_FLOAT_EQ(r.item[2].Q[0], r.Q[0][0]);
  EXPECT_FLOAT_EQ(r.span, 4.0f);
  EXPECT_EQ(r.end_moment, 1);
}

// A dimension-lumber girder of a two-by-four storey (three 38 x 286 pieces, 4 m) is weighed by
// its lumber, never by the storey's concrete: q = 3 x 0.038 x 0.286 m2 x 5 kN/m3, the cited
// unit weight of sawn lumber and glulam, when its beam-list entry gives none (the sheet has no
// field for it), else x the entry's own unit weight.
TEST_F(VLoad, ALumberGirderIsWeighedByItsLumber) {
  for (const int32_t own : {0, 4200}) {
    SCOPED_TRACE(own);
    Model m = girder();
    m.b.element(2, 1, 1).atm[0].P = ATM_GIRDER | ATM_TWO_BY_FOUR;
    m.b.gl[0] = gl_elm_rec{{4000, 286, 114}, 0, {0, 0}, {}};
    glist_rec& g = m.glist[0];
    g.kind = 4;
    g.width = 114, g.depth = 286;
    g.sunpo = 1, g.plies = 3;
    g.unit_load = own;
    wk_sunpo_rec su{};
    su.b = 38, su.d = 286;
    start(m);
    Building::put1(WF_WK_SUNPO, su);
    ASSERT_EQ(kj_calc(0), 0) << runlog();
    const double gamma = own ? 4.2 : 5.0, q = 3 * 0.038 * 0.286 * gamma, L = 4.0;
    const kw_kjg_rec r = rec<kw_kjg_rec>(WF_KW_KJG, 0);
    EXPECT_NEAR(r.own[0], q * L / 2, 1e-5);
    EXPECT_NEAR(r.own[1], q * L / 2, 1e-5);
    EXPECT_NEAR(r.M[0], q * L * L / 8, 1e-5);
    EXPECT_GT(std::fabs(r.own[0] - 23.0 * 0.114 * 0.286 * L / 2), 1.0) << "not the concrete's weight";
  }
}

// A cantilever beam of 1.5 m rooted at either end carries its own weight to the root: shear
// q L at the root end, root moment q L^2 / 2, nothing at the tip and no fixed-end moments.
TEST_F(VLoad, CantileverBeamOwnWeightGoesToItsRoot) {
  for (const uint32_t root : {ATM_CANT_START, ATM_CANT_END}) {
    Model m = girder();
    elm_atm& a = m.b.element(2, 1, 1).atm[0];
    a.P |= root;
    a.LST = 1;  // beam list entry of the cantilever
    m.b.gl[0].L[0] = 1500;
    start(m);
    ASSERT_EQ(kj_calc(0), 0) << runlog();
    const double q = 23.0 * 0.12 * 0.3, L = 1.5;
    const int e = root == ATM_CANT_START ? 0 : 1;
    const kw_kjg_rec r = rec<kw_kjg_rec>(WF_KW_KJG, 0);
    EXPECT_NEAR(r.own[e], q * L, 1e-5) << e;
    EXPECT_NEAR(r.Q[0][e], q * L, 1e-5) << e;
    EXPECT_EQ(r.own[1 - e], 0.0f) << e;
    EXPECT_NEAR(std::fabs(r.M[0]), q * L * L / 2, 1e-5) << e;
    EXPECT_EQ(r.C[0][0], 0.0f) << e;
    EXPECT_EQ(r.C[0][1], 0.0f) << e;
    EXPECT_FLOAT_EQ(r.item[0].M, r.M[0]) << e;
    vload_reset();
    memload_reset();
  }
}

TEST_F(VLoad, TheSecondSetIsRebuiltUnlabelledByItsOwnCalculation) {
  Model m = girder();
  start(m);
  kw_kjg_rec stale{};
  stale.head = {{'x'}, 1, 1, 1};
  stale.own[0] = stale.own[1] = 1;
  Building::put(WF_KW_KJG2, std::vector<kw_kjg_rec>(3, stale));
  ASSERT_EQ(kj_calc(1), 0) << runlog();
  ASSERT_EQ(wfc_rcnt(WF_KW_KJG2), 1);
  const kw_kjg_rec two = rec<kw_kjg_rec>(WF_KW_KJG2, 0);
  const kw_kjg_rec plain = rec<kw_kjg_rec>(WF_KW_KJG, 0);
  EXPECT_EQ(two.head.label[0], 0);
  EXPECT_EQ(two.head.on_x_line, 0);
  EXPECT_NE(plain.head.label[0], 0);
  // The own weight of the girder (23 x 0.12 x 0.3 x 4 / 2 at each end), in the 2 set only.
  EXPECT_NEAR(two.own[0], 23.0 * 0.12 * 0.3 * 2, 1e-5);
  EXPECT_EQ(plain.own[0], 0.0f);
}

TEST_F(VLoad, ASecondCalculationLeavesOwnWeightsAsTheyWere) {
  Model m = wall_column();
  m.b.kicnt.count[KICNT_GIRDERS] = 2;
  elm_rec& e = m.b.element(2, 1, 1);
  e.N = 2;
  e.atm[1].P = ATM_GIRDER;
  e.atm[1].GL_REC = 0;
  e.atm[1].cga_count = 1;
  e.atm[1].CGA[0] = elm_cga{{1000, 200, 100}, 1, 0, 1, 0, 0, {}, 0, 1, 0, {}};
  m.b.gl.push_back(gl_elm_rec{{3000, 240, 105}, 0, {0, 0}, {}});
  m.edge(2, 1, 1).slot[WS_BEAM] = 1;
  start(m);
  ASSERT_EQ(kj_calc(0), 0) << runlog();
  const std::string g = records("KW_KJG"), c = records("KW_KJC");
  // The attached cantilever: (0.1 x 23 + 0.5) x 0.2 = 0.56 kN/m over 1 m from its root.
  const kw_kjg_rec item = rec<kw_kjg_rec>(WF_KW_KJG, 1);
  EXPECT_NEAR(item.own[0], 0.56, 1e-6);
  EXPECT_NEAR(item.M[0], 0.28, 1e-6);
  EXPECT_NEAR(item.N_T[0], 0.56, 1e-6);
  ASSERT_EQ(kj_calc(0), 0);
  EXPECT_EQ(records("KW_KJG"), g);
  EXPECT_EQ(records("KW_KJC"), c);
}

TEST_F(VLoad, BeamListFinishWeightFollowsTheSectionOfEachCall) {
  Model m;
  glist_rec g{};
  g.finish_shape = 1;
  g.finish_load = 1000;
  g.slab_thick = 100;
  m.glist.push_back(g);
  g.finish_shape = 7;
  m.glist.push_back(g);
  start(m);
  int16_t slab = 0;
  // wf (2f + B) / f with f = D - 0.1: 0.52 / 0.2 and 1.0 / 0.4.
  EXPECT_NEAR(glist_finish_weight(0, 3.0, 0.3, 0.12, &slab), 2.6, 1e-6);
  EXPECT_EQ(slab, 100);
  EXPECT_NEAR(glist_finish_weight(0, 1.0, 0.5, 0.2, nullptr), 2.5, 1e-6);
  EXPECT_NEAR(glist_finish_weight(0, 9.0, 0.3, 0.12, nullptr), 2.6, 1e-6);
  EXPECT_EQ(glist_finish_weight(1, 3.0, 0.3, 0.12, nullptr), 0.0f);
  // Too shallow below the slab, and a negative entry (error 8007).
  EXPECT_EQ(glist_finish_weight(0, 3.0, 0.10005, 0.12, nullptr), 0.0f);
  EXPECT_EQ(glist_finish_weight(-1, 3.0, 0.3, 0.12, nullptr), 0.0f);
  EXPECT_NE(runlog().find("GLIST rec(-1) error"), std::string::npos);
}

// A waist wall part on a wall beam of edge (2, 1, 1) (2 m, wall weight 2 kN/m2) over the
// members of the element below. Unit coefficients: the upper portion 0.3 + 0.3, the lower
// portion 0.7 + 0.7.
Model handover(int mode, int lower_column_len, bool lower_girder) {
  Model m;
  m.b.kicnt.count[KICNT_GIRDERS] = lower_girder ? 2 : 1;
  m.b.kicnt.count[KICNT_COLUMNS] = 1;
  m.b.cell(2, 1, 1).flags |= EDGE_WALL;
  m.edge(2, 1, 1).slot[WS_WALL] = 1;
  wlist_rec w{};
  w.layers = 1;
  w.layer_weight = 2000;
  w.position = static_cast<int16_t>(mode);
  m.wlist.push_back(w);
  m.b.gl.push_back(gl_elm_rec{{2000, 300, 120}, 0, {0, 0}, {}});
  m.b.gl.push_back(gl_elm_rec{{1000, 300, 120}, 1, {0, 0}, {}});
  elm_rec& e = m.elem(2, 1, 1);
  e.N = 1;
  elm_atm& a = e.atm[0];
  a.P = ATM_WALL_BEAM | ATM_WAIST_WALL;
  a.EP = 2000;
  a.OT[0] = 2000;
  a.UP_Q[0] = -0.3f, a.UP_Q[1] = 0.3f, a.DN_Q[0] = -0.7f, a.DN_Q[1] = 0.7f;
  a.UP_M[0] = -0.1f, a.UP_M[1] = 0.1f, a.UP_M0 = 0.15f, a.UP_DEF = 0.2f;
  a.DN_M[0] = -0.2f, a.DN_M[1] = 0.2f, a.DN_M0 = 0.3f, a.DN_DEF = 0.4f;
  elm_rec& l = m.elem(2, 1, 0);
  l.N = lower_girder ? 2 : 1;
  l.atm[0].P = ATM_WALL_COLUMN;
  l.atm[0].OT[0] = static_cast<float>(lower_column_len);
  l.atm[0].EP = lower_column_len;
  if (lower_girder) {
    elm_atm& g = l.atm[1];
    g.P = ATM_GIRDER;
    g.MP = 1000, g.EP = 2000;
    g.OT[0] = 1000;
    g.FRD = 1;
    g.GL_REC = 1;
  }
  return m;
}

TEST_F(VLoad, WallWeightHandOverModes) {
  struct Case {
    int mode;
    float column;           // weight handed down onto the column below
    float wall[2], hand[2]; // the wall beam's own record
    float C[2], M, d;
  };
  // Mode 1: the lower portion 1.4 x 2 down, the upper one with bending; 2: everything at the ends
  // without bending; 3: everything down; 4: everything with bending.
  const Case cases[] = {
      {1, 2.8f, {0.6f, 0.6f}, {0, 0}, {-0.2f, 0.2f}, 0.3f, 0.4f},
      {2, 0.0f, {0, 0}, {2.0f, 2.0f}, {0, 0}, 0, 0},
      {3, 4.0f, {0, 0}, {0, 0}, {0, 0}, 0, 0},
      {4, 0.0f, {2.0f, 2.0f}, {0, 0}, {-0.6f, 0.6f}, 0.9f, 1.2f},
  };
  for (const Case& c : cases) {
    Model m = handover(c.mode, 2000, false);
    start(m);
    ASSERT_EQ(kj_calc(0), 0) << runlog();
    const kw_kjc_rec col = rec<kw_kjc_rec>(WF_KW_KJC, 0);
    const kw_kjg_rec g = rec<kw_kjg_rec>(WF_KW_KJG, 0);
    SCOPED_TRACE(c.mode);
    EXPECT_NEAR(col.wall_down, c.column, 1e-5);
    EXPECT_NEAR(col.N_T, c.column, 1e-5);
    for (int k = 0; k < 2; ++k) {
      EXPECT_NEAR(g.wall[k], c.wall[k], 1e-5);
      EXPECT_NEAR(g.hand[k], c.hand[k], 1e-5);
      EXPECT_NEAR(g.C[4][k], c.C[k], 1e-5);
    }
    EXPECT_NEAR(g.M[4], c.M, 1e-5);
    EXPECT_NEAR(g.DFL[3], c.d, 1e-5);
    vload_reset();
    memload_reset();
  }
}

TEST_F(VLoad, WithoutABeamEveryModeSendsTheWallDownAndAnUnknownModeIsAnError) {
  for (const int mode : {1, 2, 4}) {
    Model m = handover(mode, 2000, false);
    m.b.element(2, 1, 1).atm[0].P = ATM_WAIST_WALL;
    start(m);
    ASSERT_EQ(kj_calc(0), 0) << runlog();
    EXPECT_NEAR(rec<kw_kjc_rec>(WF_KW_KJC, 0).wall_down, 4.0, 1e-5) << mode;
    EXPECT_TRUE(logged("上側に梁が無いので下に伝達した"));
    vload_reset();
    memload_reset();
  }
  Model m = handover(5, 2000, false);
  start(m);
  ASSERT_EQ(kj_calc(0), 0);
  EXPECT_EQ(rec<kw_kjc_rec>(WF_KW_KJC, 0).wall_down, 0.0f);
  EXPECT_NE(cerr().find("8003 "), std::string::npos) << cerr();
}

TEST_F(VLoad, AnOpeningAcrossHalfTheWallHeightSplitsIntoUpperAndLowerParts) {
  // Wall 2.7 m high on a 2 m span; opening 0.5-1.5 m along, 0.9-2.0 m up, 0.3 kN/m2:
  // 0.65 m above half the height, 0.45 m below, each over the middle metre of the span.
  Model m = handover(1, 2000, false);
  elm_rec& e = m.b.element(2, 1, 1);
  e.PT[3].v = 2700;
  e.FLG = 1;
  e.opn[0].ep[0] = {500, 900};
  e.opn[0].ep[1] = {1500, 900};
  e.opn[0].ep[3] = {500, 2000};
  e.opn[0].weight = 300;
  start(m);
  float a[12], wo = 0;
  ASSERT_EQ(opening_part_coef(2, 1, 1, 0, a, &wo), 0);
  EXPECT_NEAR(a[0], -0.325, 1e-6);
  EXPECT_NEAR(a[1], 0.325, 1e-6);
  EXPECT_NEAR(a[2], -0.225, 1e-6);
  EXPECT_NEAR(a[3], 0.225, 1e-6);
  // Mid-span moment of 0.65 kN/m over the middle metre of 2 m: 0.325 x 1 - 0.65 x 0.5^2 / 2.
  EXPECT_NEAR(a[8], 0.325 - 0.65 * 0.125, 1e-6);
  EXPECT_FLOAT_EQ(wo, 0.3f);
}

TEST_F(VLoad, PartlyCoveredWallWeightLeavesTheRestHalfAndHalfOnTheSender) {
  // Mode 3 sends 1.2 and 2.8; the column below covers half of the part.
  Model m = handover(3, 1000, false);
  start(m);
  ASSERT_EQ(kj_calc(0), 0) << runlog();
  EXPECT_NEAR(rec<kw_kjc_rec>(WF_KW_KJC, 0).wall_down, 2.0, 1e-5);
  const kw_kjg_rec g = rec<kw_kjg_rec>(WF_KW_KJG, 0);
  EXPECT_NEAR(g.hand[0], 1.0, 1e-5);
  EXPECT_NEAR(g.hand[1], 1.0, 1e-5);
  std::string first = records("KW_KJG");
  // A girder below the other half takes it as a uniform load over its whole span.
  vload_reset();
  Model n = handover(3, 1000, true);
  start(n);
  ASSERT_EQ(kj_calc(0), 0) << runlog();
  const kw_kjg_rec s = rec<kw_kjg_rec>(WF_KW_KJG, 0);
  EXPECT_EQ(s.hand[0], 0.0f);
  const kw_kjg_rec b = rec<kw_kjg_rec>(WF_KW_KJG, 1);
  EXPECT_NEAR(b.wall[0], 1.0, 1e-5);
  EXPECT_NEAR(b.wall[1], 1.0, 1e-5);
  EXPECT_NEAR(b.C[4][1], 2.0 * 1.0 / 12, 1e-5);  // q L^2 / 12 with q = 2 kN/m, L = 1 m
}

TEST_F(VLoad, WallWeightOfTheLowestLevelOrWithoutLengthGoesNowhere) {
  Model m = handover(3, 2000, false);
  start(m);
  EXPECT_EQ(wall_weight_down(1.0, 2, 1, 0, 0, 2.0), 0);
  EXPECT_NE(cerr().find("8005"), std::string::npos);
  calc_tables().elm[m.b.cell(2, 1, 1).element].atm[0].EP = 0;
  EXPECT_EQ(wall_weight_down(1.0, 2, 1, 1, 0, 2.0), 0);
  const kw_kjc_rec col = rec<kw_kjc_rec>(WF_KW_KJC, 0);
  EXPECT_EQ(col.wall_down, 0.0f);
  EXPECT_TRUE(std::isfinite(rec<kw_kjg_rec>(WF_KW_KJG, 0).hand[0]));
}

// Bearing walls at both ends of a row of X edges on level 1; the two elements between them
// are 6000 mm and `second` mm long.
Model spacing(int second) {
  Model m(3);
  wlist_rec w{};
  w.kind = 1;
  m.wlist.push_back(w);
  for (const auto& c : {std::array<int, 2>{1, 2}, std::array<int, 2>{5, 2}}) {
    m.b.cell(c[0], c[1], 1).flags |= EDGE_WALL;
    m.edge(c[0], c[1], 1).slot[WS_WALL] = 1;
  }
  elm_rec& a = m.elem(2, 1, 1);
  a.PT[1].u = 6000;
  a.link[1] = {1, 2};
  elm_rec& b = m.elem(4, 1, 1);
  b.PT[1].u = second;
  b.link[8] = {5, 2};
  return m;
}

TEST_F(VLoad, BearingWallLinesFartherThanTwelveMetresApartAreWarned) {
  for (const int second : {6000, 6001}) {
    Model m = spacing(second);
    start(m);
    wall_spacing_check();
    SCOPED_TRACE(second);
    EXPECT_EQ(warn_record().rec.flag[68], second == 6001 ? 1 : 0);
    if (second == 6001) {
      EXPECT_NEAR(warn_get(68), 12.001, 1e-5);
    }
    EXPECT_EQ(warn_record().rec.flag[69], 0);
    warn_reset();
  }
  // Without a wall at the end the run gives nothing.
  Model m = spacing(9000);
  m.b.element(4, 1, 1).link[8] = {0, 0};
  start(m);
  wall_spacing_check();
  EXPECT_EQ(warn_record().rec.flag[68], 0);
}

TEST_F(VLoad, TotalFloorAreaWarnings) {
  struct Case {
    int w, h;  // plan of the floor of level 1, mm
    int16_t warning;
  };
  for (const Case c : {Case{10000, 30050, 65}, Case{1000, 4900, 9}, Case{10000, 10000, 0}}) {
    Model m;
    for (int z = 0; z < 2; ++z) {
      m.b.cell(2, 2, z).flags |= PANEL_FLOOR;
      for (int x : {1, 3})
        for (int y : {1, 3}) {
          pseg_rec& p = m.b.pseg[static_cast<size_t>(m.b.cell(x, y, z).index)];
          p.x = x == 3 ? c.w : 0;
          p.y = y == 3 ? c.h : 0;
        }
    }
    // Level 0 holds a large floor too, which never counts.
    m.b.pseg[static_cast<size_t>(m.b.cell(3, 3, 0).index)].x = 90000;
    m.sseg.assign(static_cast<size_t>(m.b.rcnt.sseg_count), sseg_rec{});
    for (int z = 0; z < 2; ++z) {
      sseg_rec& r = m.sseg[static_cast<size_t>(m.b.cell(2, 2, z).index)];
      r.far_x = 2, r.far_y = 2;
    }
    start(m);
    for (int z = 0; z < 2; ++z) calc_tables().stor[z].sif = 1;
    warn_reset();
    warn_stage_clear(2);
    ASSERT_EQ(storey_area_calc(), 0);
    SCOPED_TRACE(c.warning);
    const double area = c.w / 1000.0 * (c.h / 1000.0);
    EXPECT_NEAR(calc_tables().stor[1].si, area, 1e-4);
    EXPECT_EQ(warn_record().rec.flag[65], c.warning == 65 ? 1 : 0);
    EXPECT_EQ(warn_record().rec.flag[9], c.warning == 9 ? 1 : 0);
    if (c.warning) {
      EXPECT_NEAR(warn_get(c.warning), area, 1e-4);
    }
    warn_reset();
  }
}

TEST_F(VLoad, ASmallBeamDividesTheFloorAreaIntoItsParts) {
  // A 3 m square region with a small beam at x = 1 m from edge to edge: parts of 3 and 6 m2.
  struct Case {
    int16_t part0, part1;
    double area;
  };
  for (const Case c : {Case{1, 0, 3e6}, Case{0, 1, 6e6}, Case{1, 1, 9e6}}) {
    Model m;
    m.b.cell(2, 2, 1).flags |= PANEL_SMALL_BEAMS;
    m.sseg.assign(static_cast<size_t>(m.b.rcnt.sseg_count), sseg_rec{});
    sseg_rec& s = m.sseg[static_cast<size_t>(m.b.cell(2, 2, 1).index)];
    s.far_x = 2, s.far_y = 2;
    s.beams = 1;
    s.slist[0] = c.part0, s.slist[1] = c.part1;
    s.ref_x = 500, s.ref_y = -20;
    s.bay[1] = bay_line{500, 20, 0, 500, 3020, 0};
    start(m);
    EXPECT_NEAR(floor_region_area(2, 2, 1), c.area, 1e-6) << c.part0 << c.part1;
    vload_reset();
  }
}

TEST_F(VLoad, CantileverFloorAreaIsItsDepthTimesItsLength) {
  Model m;
  m.b.cell(2, 1, 1).flags |= EDGE_CANT_FLOOR;
  cant_floor_blk& f = m.edge(2, 1, 1).cant[0];
  f.slist = 1;
  f.start = 500;
  f.length = 2000;
  f.depth = 910;
  start(m);
  EXPECT_NEAR(cant_floor_area(2, 1, 1), 2000.0 * 910.0, 1e-6);
  // A cantilever beam at the start node whose tip the floor reaches: the floor runs from the
  // node to the tip and on over the floor's length.
  vload_reset();
  Model n;
  n.b.cell(2, 1, 1).flags |= EDGE_CANT_FLOOR;
  cant_floor_blk& g = n.edge(2, 1, 1).cant[0];
  g.slist = 1;
  g.length = 3000;
  g.depth = 910;
  cant_beam_blk& c = n.b.pseg[static_cast<size_t>(n.b.cell(1, 1, 1).index)].cant[0];
  c.glist = 1;
  c.dir = 1;
  c.tip_dy = 910;
  start(n);
  EXPECT_NEAR(cant_floor_area(2, 1, 1), 3000.0 * 910.0, 1e-6);
}

TEST_F(VLoad, ListCodesAndWideOpenings) {
  Model m(1, 4);
  // The wall entry is used on levels 1-3, whose wall concretes are codes 1, 3 (same unit
  // weight as 1) and 2.
  m.kiwl[m.kiwl.size() - 2].wall_conc = 1;
  m.kiwl[m.kiwl.size() - 3].wall_conc = 3;
  m.kiwl[m.kiwl.size() - 4].wall_conc = 2;
  wlist_rec w{};
  w.name[0] = 'W';
  w.conc[5] = 9;
  m.wlist.push_back(w);
  m.walls(2, 1, 1, 3);
  // An opening of two rows, 4000 and 4001 mm wide, on an X edge of level 1.
  klist2x4_rec k{};
  k.count = 2;
  k.opening[0].width = 4000;
  k.opening[1].width = 4001;
  m.klist.push_back(k);
  m.b.cell(2, 1, 1).flags |= EDGE_OPENING;
  m.edge(2, 1, 1).slot[WS_OPENING] = 1;
  start(m);
  ASSERT_EQ(list_storey_codes(), 0) << runlog();
  const wlist_rec r = rec<wlist_rec>(WF_WLIST, 0);
  const uint8_t want[10] = {1, 2, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(std::memcmp(r.conc, want, sizeof want), 0);
  EXPECT_EQ(warn_record().rec.flag[70], 1);
  EXPECT_FLOAT_EQ(warn_get(70), 1.0f);
  // Too few storey rows stop the step with its message.
  Building::put(WF_SO_GS, std::vector<so_gs_rec>(1));
  EXPECT_EQ(list_storey_codes(), -1);
  EXPECT_TRUE(logged("SO_GS 無し"));
}

TEST_F(VLoad, AConcreteWallEnteredInAnotherConcreteIsNamedInTheRunLog) {
  Model m(2, 3);
  m.mconc[0].name[1] = '1';
  m.mconc[1].name[1] = '2';
  // A concrete wall entry entered in concrete 2, used on levels 1 and 2 whose storey rows give
  // concretes 1 and 2: level 1 is computed in concrete 1, level 2 as entered.
  m.kiwl[m.kiwl.size() - 2].wall_conc = 1;
  m.kiwl[m.kiwl.size() - 3].wall_conc = 2;
  wlist_rec w{};
  std::memcpy(w.name, "WRC180", 6);
  w.conc_thick = 180.0f;
  w.conc[0] = 2;
  m.wlist.push_back(w);
  // A timber entry with a stray code is no concrete wall.
  wlist_rec t{};
  t.name[0] = 'T';
  t.conc[0] = 2;
  m.wlist.push_back(t);
  m.walls(2, 1, 1, 2);
  m.walls(4, 2, 1, 2);
  start(m);
  ASSERT_EQ(list_storey_codes(), 0) << runlog();
  EXPECT_TRUE(logged("壁リスト 1 番 WRC180 の 1 階: 入力のコンクリート 2 番 C2 ではなく階別耐力壁の 1 番 C1 で計算します"))
      << runlog();
  EXPECT_FALSE(logged("の 2 階: 入力のコンクリート")) << runlog();
  EXPECT_FALSE(logged("壁リスト 2 番")) << runlog();
  const uint8_t want[10] = {1, 2, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(std::memcmp(rec<wlist_rec>(WF_WLIST, 0).conc, want, sizeof want), 0);
}

// The beam list and the floor list the same way: a foundation beam and a slab of level 0
// entered in concrete 1 are computed in the storey table's beam and slab concretes of their
// level (SO_GS: 2 and 3), each named in the run log; a lumber beam carries no concrete.
TEST_F(VLoad, ABeamAndASlabEnteredInAnotherConcreteAreNamedInTheRunLog) {
  Model m(2, 3);
  for (int i = 0; i < 3; ++i) m.mconc[static_cast<size_t>(i)].name[1] = static_cast<char>('1' + i);
  glist_rec fb{};
  std::memcpy(fb.name, "FB", 2);
  fb.kind = 2;
  fb.conc[0] = 1;
  glist_rec lumber{};
  std::memcpy(lumber.name, "G1", 2);
  lumber.kind = 4;
  lumber.conc[0] = 1;
  m.glist = {fb, lumber};
  for (const auto& [x, e] : {std::pair{2, 1}, {4, 2}}) {
    m.b.cell(x, 1, 0).flags |= EDGE_BEAM;
    m.edge(x, 1, 0).slot[WS_BEAM] = e;
  }
  m.b.cell(2, 2, 0).flags |= PANEL_FLOOR;
  m.sseg.assign(static_cast<size_t>(m.b.rcnt.sseg_count), sseg_rec{});
  m.sseg[static_cast<size_t>(m.b.cell(2, 2, 0).index)].slist[0] = 1;
  start(m);
  slist_rec slab{};
  std::memcpy(slab.name, "S150", 4);
  slab.thick = 150;
  slab.conc[0] = 1;
  Building::put1(WF_SLIST, slab);
  ASSERT_EQ(list_storey_codes(), 0) << runlog();
  EXPECT_TRUE(logged("梁リスト 1 番 FB の 0 階: 入力のコンクリート 1 番 C1 ではなく階別梁床の 2 番 C2 で計算します"))
      << runlog();
  EXPECT_TRUE(logged("床リスト 1 番 S150 の 0 階: 入力のコンクリート 1 番 C1 ではなく階別梁床の 3 番 C3 で計算します"))
      << runlog();
  EXPECT_FALSE(logged("梁リスト 2 番")) << runlog();
  EXPECT_EQ(rec<glist_rec>(WF_GLIST, 0).conc[0], 2);
  EXPECT_EQ(rec<slist_rec>(WF_SLIST, 0).conc[0], 3);
}

}  // namespace

namespace {

// Record r (1-based) of master set m1's MCONC as the installation holds it.
mconc_rec m1_concrete(int r) {
  mconc_rec c{};
  const master_def* def = master_def_find("MCONC");
  parsed_table t;
  master_diag d;
  if (!def || !load_table(*def, kobu_test::source_dir() + "/masters/m1", t, d) ||
      static_cast<int>(t.records.size()) < r || t.records[r - 1].size() != sizeof c) {
    ADD_FAILURE() << "MCONC record " << r << " of m1 not read";
    return c;
  }
  std::memcpy(&c, t.records[r - 1].data(), sizeof c);
  return c;
}

}  // namespace

// CONS hands the wall concrete's E and G (kN/cm2, the frame solver's units) to the member's
// load record unchanged: Fc21 of master set m1 arrives as 2168 and 903.
TEST_F(VLoad, ConsHandsTheMasterModuliOfTheWallConcreteToTheStiffnessInputsAsStored) {
  Model m = wall_column();
  m.mconc[0] = m1_concrete(2);
  ASSERT_STREQ(m.mconc[0].name, "Fc21");
  start(m);
  ASSERT_EQ(kj_calc(0), 0) << runlog();
  const kw_kjc_rec r = rec<kw_kjc_rec>(WF_KW_KJC, 0);
  EXPECT_FLOAT_EQ(r.mat[0], 2168.0f);
  EXPECT_FLOAT_EQ(r.mat[1], 903.0f);
  EXPECT_FLOAT_EQ(r.gamma_wall, 24.0f);
}

// Each table CONS reads into memory: without the memory, error 8000, its run-log line and -1.
TEST_F(VLoad, ConsWithoutMemoryForATableStopsWith8000AndItsLine) {
  const char* const lines[] = {"con iimalloc error", "kwl iimalloc error", "kgs iimalloc error",
                               "kwl iimalloc error"};
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    Model m = wall_column();
    start(m);
    cerr_clear();
    comp_log(nullptr);
    seam_alloc_bind(failing_alloc);
    g_fail_at = k;
    const int r = vload_cons();
    seam_alloc_bind(nullptr);
    EXPECT_EQ(g_fail_at, -1);
    EXPECT_EQ(r, -1);
    EXPECT_NE(("\n" + cerr()).find("\n8000 "), std::string::npos) << cerr();
    EXPECT_NE(runlog().find(std::string(lines[k]) + "\r\n"), std::string::npos) << runlog();
    vload_reset();
    memload_reset();
  }
}
