// Wall-end forces of the stress stage on hand-written element tables and wall-force files:
// the case table's sources and factors, the foot moment from the shear and the inflection
// point or from the wall frame's moment, the couple forces and end axial forces, the
// heavy-snow slots, the levels and kinds that get no record, the deep-beam choice end by end,
// the pier numbers within a level, and a table that cannot be held leaving the old files.
#include <gtest/gtest.h>

#include <vector>

#include "common/recfile/records/input.h"
#include "common/recfile/records/masters.h"
#include "engine/lateral/lateral.h"
#include "engine/lateral/wallframe.h"
#include "engine/lateral/wf_stress.h"
#include "tests/engine/control/engine_test.h"

namespace {

class WallEnds : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    lateral_module_reset();
  }
  void TearDown() override {
    lateral_module_reset();
    EngineTest::TearDown();
  }
  static wt_elm_rec pier(int storey, int index, int rec, uint8_t kind = WT_PIER) {
    wt_elm_rec e{};
    e.level = static_cast<uint8_t>(storey);
    e.index = static_cast<uint8_t>(index);
    e.kind = kind;
    e.length = 2000;
    e.h_left = e.h_right = 2400;
    e.han = 0.5f;
    e.force_rec = rec;
    return e;
  }
  void tables(const std::vector<wt_elm_rec>& e) {
    wt_ctl_rec c{};
    c.levels = 3;
    for (const wt_elm_rec& x : e) (x.kind == WT_BEAM ? c.others : c.piers)++;
    ASSERT_EQ(calc_write(WF_WT_CTL, 0, 1, &c), 0);
    ASSERT_EQ(calc_write(WF_WT_ELM, 0, static_cast<int32_t>(e.size()), e.data()), 0);
  }
  // A wall-force record: shear q, foot moment -y q h, axial forces.
  static kw_fow_rec force(float q, float n_long, float n_snow, float n_seis, float n_frame) {
    kw_fow_rec f{};
    f.Q_top[2] = f.Q_btm[2] = q;
    f.M_btm[2] = -0.5f * q * 2.4f;
    f.N[0] = n_long, f.N[1] = n_snow, f.N[2] = n_frame;
    f.n_seismic = n_seis;
    return f;
  }
  void forces(int file, const std::vector<kw_fow_rec>& f) {
    ASSERT_EQ(calc_write(file, 0, static_cast<int32_t>(f.size()), f.data()), 0);
  }
};

TEST_F(WallEnds, FootMomentCouplesAndEndForcesFollowTheCaseFactor) {
  std::vector<wt_elm_rec> e = {pier(1, 0, 0), pier(1, 1, 1, WT_NARROW_PIER), pier(1, 2, 2)};
  e[2].drop_top = 100;
  e[2].drop_bottom = 300;
  e[2].post_mark = 1;
  tables(e);
  forces(WF_KW_FOW, {force(10, 20, 2, 15, 4), force(1, 1, 0, 1, 0), force(10, 20, 2, 15, 4)});
  forces(WF_KW_WFOW, {force(6, 20, 2, 15, 2), force(1, 1, 0, 1, 0), force(6, 20, 2, 15, 2)});
  for (int c : {0, 2, 3, 6, 7}) {
    SCOPED_TRACE(c);
    ASSERT_EQ(mow_make(c), 0);
    const mow_case mc = mow_case_of(c);
    const double f = mc.factor;
    const auto m = read<kw_mow_rec>(c == 0 ? "KW_MOW" : c == 2 ? "KW_MOW00" : c == 3 ? "KW_MOW01" : c == 6 ? "KW_MOW20" : "KW_MOW21");
    ASSERT_EQ(m.size(), 3u);  // the narrow pier has one too
    // Seismic slot: M = Q f h y (kN x mm = N·m), T = M / L, NH = N[2] f 1000.
    const double M = 10 * f * 2400 * 0.5, T = M / 2.0, NH = 4 * f * 1000, NN = 20000;
    const float* s = m[0].slot[0].v;
    EXPECT_NEAR(s[MOW_M_BASE], M, 1e-3 * M);
    EXPECT_NEAR(s[MOW_T_POS], T, 1e-3 * T);
    EXPECT_NEAR(s[MOW_T_NEG], T, 1e-3 * T);
    EXPECT_NEAR(s[3], (NN + NH) / 2 - T, 0.5);
    EXPECT_NEAR(s[4], (NN + NH) / 2 + T, 0.5);
    EXPECT_NEAR(s[5], (NN - NH) / 2 - T, 0.5);
    EXPECT_NEAR(s[6], (NN - NH) / 2 + T, 0.5);
    EXPECT_NEAR(s[7], (15000 + NH) / 2 - T, 0.5);  // the seismic-weight set
    EXPECT_NEAR(s[MOW_N_FRAME], 4 * f, 1e-5);
    // Wind slot from the wind file; no heavy snow: slots 2 and 3 repeat 0 and 1.
    EXPECT_NEAR(m[0].slot[1].v[MOW_M_BASE], 6 * f * 2400 * 0.5, 1e-3 * M);
    for (int k = 0; k < MOW_FLOATS; ++k) {
      EXPECT_EQ(m[0].slot[2].v[k], m[0].slot[0].v[k]);
      EXPECT_EQ(m[0].slot[3].v[k], m[0].slot[1].v[k]);
    }
    // A pier whose foot the post step fixed: the wall frame's moment less Q f x the drop.
    EXPECT_NEAR(m[2].slot[0].v[MOW_M_BASE], (12 * 1000 - 10 * 300) * f, 1e-3 * M);
    EXPECT_FLOAT_EQ(m[0].n_copy[0], 20.0f);
    EXPECT_FLOAT_EQ(m[0].n_copy[2], 15.0f);
  }
  // Cases 6 and 7 use the same sources and factor 1.4: equal files.
  EXPECT_EQ(records("KW_MOW20"), records("KW_MOW21"));
  EXPECT_EQ(records("KW_MOWA"), records("KW_MOW"));
}

TEST_F(WallEnds, HeavySnowSlotsConcreteLevelsAndBeams) {
  std::vector<wt_elm_rec> e = {pier(1, 0, 0), pier(2, 0, 1)};
  wt_elm_rec b = pier(1, 1, 0, WT_BEAM);
  e.insert(e.begin() + 1, b);
  tables(e);
  forces(WF_KW_FOW, {force(10, 20, 2, 15, 0), force(10, 20, 2, 15, 0)});
  forces(WF_KW_WFOW, {force(10, 20, 2, 15, 0), force(10, 20, 2, 15, 0)});
  snows_rec sn{};
  sn.kind = 2;
  sn.f_long = 0.7f;
  sn.f_seismic_beam = 0.35f;
  sn.f_wind = 0.35f;
  ASSERT_EQ(calc_write(WF_SNOWS, 0, 1, &sn), 0);
  // WKAI rows: level 2 (row 1) wall-type concrete, level 1 (row 2) two-by-four.
  std::vector<wkai_rec> wkai(4);
  wkai[1].kind = 1;
  ASSERT_EQ(calc_write(WF_WKAI, 0, 4, wkai.data()), 0);
  ASSERT_EQ(mow_make(0), 0);
  const auto m = read<kw_mow_rec>("KW_MOW");
  ASSERT_EQ(m.size(), 1u);  // nothing for the beam or the concrete level's pier
  // Long-term set: N[0] less the long-term snow share; slot 2 adds the seismic share.
  const double nn0 = 20000 - 2000 * 0.7;
  EXPECT_NEAR(m[0].slot[0].v[3] + m[0].slot[0].v[4], nn0, 0.5);
  EXPECT_NEAR(m[0].slot[2].v[3] + m[0].slot[2].v[4], nn0 + 2000 * 0.35, 0.5);
}

TEST_F(WallEnds, EachEndTakesTheCaseOfTheBeamAtThatEnd) {
  // A pier with a beam at its left (kind 1, not deep: no joints) and nothing at its right.
  std::vector<wt_elm_rec> e = {pier(1, 0, 0, WT_BEAM), pier(1, 1, 0)};
  e[1].nb_left = 1;
  tables(e);
  kw_mow_rec mow{}, deep{}, flat{};
  for (int s = 0; s < 4; ++s)
    for (int k = 0; k < MOW_FLOATS; ++k) {
      mow.slot[s].v[k] = 1;
      deep.slot[s].v[k] = 2;
      flat.slot[s].v[k] = 3;
    }
  ASSERT_EQ(calc_write(WF_KW_MOW, 0, 1, &mow), 0);
  ASSERT_EQ(calc_write(WF_KW_MOW20, 0, 1, &deep), 0);
  ASSERT_EQ(calc_write(WF_KW_MOW21, 0, 1, &flat), 0);
  ASSERT_EQ(mow_end_select(), 0);
  const kw_mow_rec r = read<kw_mow_rec>("KW_MOW")[0];
  for (int i : {int{MOW_T_NEG}, 3, 6, 7, 10, 24}) EXPECT_EQ(r.slot[1].v[i], 3.0f) << i;  // left: no deep beam
  for (int i : {int{MOW_T_POS}, 4, 5, 8, 9, 25}) EXPECT_EQ(r.slot[1].v[i], 3.0f) << i;  // right: none at all
  EXPECT_EQ(r.slot[0].v[MOW_M_BASE], 1.0f);  // the other values stay
  EXPECT_EQ(r.slot[4].v[3], 0.0f);
}

TEST_F(WallEnds, PierNumbersRestartOnEveryLevel) {
  tables({pier(1, 0, 0), pier(1, 1, 0, WT_BEAM), pier(1, 2, 1, WT_NARROW_PIER), pier(2, 0, 2), pier(2, 1, 3)});
  ASSERT_EQ(wt_elm_number(), 0);
  const auto e = read<wt_elm_rec>("WT_ELM");
  ASSERT_EQ(e.size(), 5u);
  EXPECT_EQ(e[0].member, 0);
  EXPECT_EQ(e[1].member, 0);  // the other series
  EXPECT_EQ(e[2].member, 1);
  EXPECT_EQ(e[3].member, 0);
  EXPECT_EQ(e[4].member, 1);
}

// Every case leaves the wall-frame module on its own pair of wall-force files; the girder file
// of the last wall-frame build stays.
TEST_F(WallEnds, EachCaseLeavesTheModuleOnItsWallForcePair) {
  tables({pier(1, 0, 0)});
  struct row {
    int c, seismic, wind;
  };
  const row rows[] = {{0, 137, 148}, {1, 260, 262}, {2, 137, 148}, {3, 137, 148},
                      {4, 260, 262}, {5, 260, 262}, {6, 137, 148}, {7, 137, 148}};
  wf().out_g = 263;
  for (const row& r : rows) {
    ASSERT_EQ(mow_make(r.c), 0) << r.c;
    EXPECT_EQ(wf().fow_pair[0], r.seismic) << r.c;
    EXPECT_EQ(wf().fow_pair[1], r.wind) << r.c;
    EXPECT_EQ(wf().out_w, r.seismic) << r.c;
    EXPECT_EQ(wf().out_g, 263) << r.c;
  }
  // Also when the table cannot be held: the pair is set before the case gives up.
  seam_alloc_bind([](size_t) -> void* { return nullptr; });
  EXPECT_EQ(mow_make(4), -1);
  seam_alloc_bind(nullptr);
  EXPECT_EQ(wf().fow_pair[0], 260);
  EXPECT_EQ(wf().fow_pair[1], 262);
}

TEST_F(WallEnds, ATableThatCannotBeHeldKeepsTheFilesOfTheLastRun) {
  tables({pier(1, 0, 0)});
  forces(WF_KW_FOW, {force(10, 20, 2, 15, 0)});
  ASSERT_EQ(mow_make(0), 0);
  const std::string before = records("KW_MOW");
  ASSERT_EQ(before.size(), sizeof(kw_mow_rec));
  seam_alloc_bind([](size_t) -> void* { return nullptr; });
  EXPECT_EQ(mow_make(0), -1);
  EXPECT_EQ(mow_end_select(), -1);
  EXPECT_EQ(wt_elm_number(), -1);
  EXPECT_EQ(kabe_ng_check(), -1);
  EXPECT_EQ(wallframe_post(0, 0, 0), -1);
  seam_alloc_bind(nullptr);
  EXPECT_EQ(records("KW_MOW"), before);
  EXPECT_TRUE(logged("wct malloc error\n")) << runlog();
  EXPECT_TRUE(logged("WCT malloc error\n"));
  EXPECT_NE(cerr().find("24000"), std::string::npos);
  // The row's elements: the row is skipped with its message.
  static int calls;
  calls = 0;
  seam_alloc_bind([](size_t n) -> void* { return ++calls > 1 ? nullptr : mem_alloc(n); });
  EXPECT_EQ(kabe_ng_check(), 0);  // the wall check skips the row without a line
  EXPECT_EQ(runlog().find("wte malloc"), std::string::npos) << runlog();
  calls = 0;
  EXPECT_EQ(mow_make(0), 0);
  EXPECT_TRUE(logged("wte malloc error\n"));
  // The post step and the wall-end axial step name the row's element count.
  calls = 0;
  EXPECT_EQ(wallframe_post(0, 0, 0), 0);
  EXPECT_TRUE(logged("wte malloc error n(1)\n")) << runlog();
  calls = 0;
  EXPECT_EQ(kabe_tanbu_calc(), 0);
  seam_alloc_bind(nullptr);
  EXPECT_TRUE(logged("(2X4) wte malloc error n(1)\n")) << runlog();
}

}  // namespace
