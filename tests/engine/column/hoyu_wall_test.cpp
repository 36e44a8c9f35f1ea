// The capacity blocks of the wall-end force record by hand: the moment from the capacity
// shear over the pier's height, the couple over its length, the four end values of each end,
// the heavy-snow rule of the second block and the two-by-four record in place of the frame
// forces; and the routine on written frame lines.
#include <gtest/gtest.h>

#include <vector>

#include "common/recfile/records/capacity.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/wallforce.h"
#include "common/recfile/records/wallframe.h"
#include "engine/column/hoyu_wall.h"
#include "tests/engine/control/engine_test.h"

namespace {

struct fixture {
  wt_elm_rec e{};
  kw_fow_rec f{};
  kw_hstw_rec hs{};
  hoke_rec hoke{};
  snows_rec snow{};
  kw_mow_rec m{};
  fixture() {
    e.length = 2000;
    e.h_left = e.h_right = 2400;
    e.drop_top = 100;
    e.drop_bottom = 50;
    e.han = 0.5f;
    f.M_btm[FC_HORIZONTAL] = -10;  // kN·m
    f.Q_btm[FC_HORIZONTAL] = 5;    // kN
    f.N[FC_HORIZONTAL] = 3;        // capacity axial force, kN
    f.N[FC_LONG] = 20;             // first end
    f.N[FC_SNOW] = 4;
    f.n_seismic = 18;              // second end
    hoke.capacity_forces = 1;
    for (int b = 0; b < MOW_SLOTS; ++b)
      for (int w = 0; w < MOW_FLOATS; ++w) m.slot[b].v[w] = 99;  // the other words stay
  }
  // The end values of end i (J, N and the couple w1, w2) as the block must hold them.
  static void ends(const float* w, int i, double j, double n, double w1, double w2) {
    EXPECT_NEAR(w[3 + 4 * i], (j + n) / 2 - w1, 1e-3) << i;
    EXPECT_NEAR(w[4 + 4 * i], (j + n) / 2 + w1, 1e-3) << i;
    EXPECT_NEAR(w[5 + 4 * i], (j - n) / 2 - w2, 1e-3) << i;
    EXPECT_NEAR(w[6 + 4 * i], (j - n) / 2 + w2, 1e-3) << i;
  }
};

TEST(HoyuWallForce, FrameForcesWithHeavySnow) {
  fixture x;
  x.snow.kind = 2;
  x.snow.f_long = 0.7f;
  x.snow.f_seismic_beam = 0.35f;
  mow_capacity_blocks(x.m, x.f, x.e, x.hs, x.hoke, x.snow);
  // M = Q (mean height + drops) x ratio = 5 x (2400 + 100 - 50) x 0.5 = 6125 N·m; per metre of
  // the 2 m length 3062.5 N at each end.
  const double w1 = 6125.0 / 2.0, n = 3000;
  for (int b = 4; b <= 5; ++b) {
    const float* w = x.m.slot[b].v;
    EXPECT_NEAR(w[0], 6125.0, 1e-3);
    EXPECT_NEAR(w[1], w1, 1e-3);
    EXPECT_NEAR(w[2], w1, 1e-3);
    // The first end without the long-term share of snow; block 5 adds the seismic
    // combination's share of it, G + P + 0.35 S + K, to both ends.
    const double add = b == 5 ? 0.35 * 4000.0 : 0.0;
    fixture::ends(w, 0, 20000 - 4000 * 0.7 + add, n, w1, w1);
    fixture::ends(w, 1, 18000 + add, n, w1, w1);
    EXPECT_FLOAT_EQ(w[24], 3.0f);
    EXPECT_FLOAT_EQ(w[25], 3.0f);
    EXPECT_FLOAT_EQ(w[11], 99.0f);
    EXPECT_FLOAT_EQ(w[23], 99.0f);
  }
  EXPECT_FLOAT_EQ(x.m.slot[3].v[0], 99.0f);  // the other blocks stay
  EXPECT_FLOAT_EQ(x.f.N[FC_HORIZONTAL], 3.0f);
}

TEST(HoyuWallForce, WithoutHeavySnowTheBlocksAreEqualAndThePostMarkTakesTheFootMoment) {
  fixture x;
  x.e.post_mark = 1;
  x.snow.kind = 1;
  x.snow.f_long = 0.7f;
  mow_capacity_blocks(x.m, x.f, x.e, x.hs, x.hoke, x.snow);
  // |M| x 1000 less Q x the bottom drop: 10000 - 5 x 50.
  EXPECT_NEAR(x.m.slot[4].v[0], 9750.0, 1e-3);
  for (int w = 0; w < MOW_FLOATS; ++w) EXPECT_EQ(x.m.slot[4].v[w], x.m.slot[5].v[w]) << w;
  fixture::ends(x.m.slot[4].v, 0, 20000, 3000, 4875, 4875);
}

TEST(HoyuWallForce, TwoByFourRecordWhenTheCapacityFramesAreNotAskedFor) {
  fixture x;
  x.hoke.capacity_forces = 0;
  x.hs.M = 12.5f;
  x.hs.NL = -6000;
  x.hs.NR = 6000;
  mow_capacity_blocks(x.m, x.f, x.e, x.hs, x.hoke, x.snow);
  for (int b = 4; b <= 5; ++b) {
    const float* w = x.m.slot[b].v;
    EXPECT_FLOAT_EQ(w[0], 12500.0f);
    EXPECT_FLOAT_EQ(w[1], 6000.0f);
    EXPECT_FLOAT_EQ(w[2], 6000.0f);
    fixture::ends(w, 0, 20000, 0, 6000, 6000);  // N = 0
    fixture::ends(w, 1, 18000, 0, 6000, 6000);
    EXPECT_EQ(w[24], 0.0f);
  }
  EXPECT_EQ(x.f.N[FC_HORIZONTAL], 0.0f);  // cleared for the record written back
  // A pier without a capacity record: a zero record, so no couple.
  fixture y;
  y.hoke.capacity_forces = 0;
  mow_capacity_blocks(y.m, y.f, y.e, y.hs, y.hoke, y.snow);
  EXPECT_EQ(y.m.slot[4].v[0], 0.0f);
  fixture::ends(y.m.slot[4].v, 1, 18000, 0, 0, 0);
}

}  // namespace

// The routine on written frame lines: the storey-by-storey capacity forces when HOKE asks for
// them (levels 1 to 9), the whole-building ones above level 9, every pier kind, no beam.
namespace {

class HoyuWallRun : public EngineTest {};

TEST_F(HoyuWallRun, StoreyFilesForLevelsOneToNineAndTheWholeFileAbove) {
  wt_ctl_rec ctl{};
  ctl.piers = 3;
  ctl.others = 1;
  Building::put1(WF_WT_CTL, ctl);
  std::vector<wt_elm_rec> el(4);
  const uint8_t level[4] = {1, 2, 10, 1};
  const uint8_t kind[4] = {WT_PIER, WT_NARROW_PIER, WT_PIER, WT_BEAM};
  for (int i = 0; i < 4; ++i) {
    el[static_cast<size_t>(i)].level = level[i];
    el[static_cast<size_t>(i)].kind = kind[i];
    el[static_cast<size_t>(i)].force_rec = i;
    el[static_cast<size_t>(i)].length = 1000;
  }
  Building::put(WF_WT_ELM, el);
  // Capacity axial force (float 8) 1 in the whole file, 10 + level in the storey files.
  std::vector<kw_fow_rec> all(4);
  for (kw_fow_rec& f : all) f.N[FC_HORIZONTAL] = 1;
  Building::put(WF_KW_HFOW, all);
  for (int lv = 1; lv <= 9; ++lv) {
    std::vector<kw_fow_rec> s(4);
    for (kw_fow_rec& f : s) f.N[FC_HORIZONTAL] = static_cast<float>(10 + lv);
    Building::put(kw_hfow_level_file(lv), s);
  }
  Building::put(WF_KW_MOW, std::vector<kw_mow_rec>(4));
  hoke_rec h{};
  h.level_factors = h.capacity_forces = 1;
  Building::put1(WF_HOKE, h);
  Building::put1(WF_SNOWS, snows_rec{});
  wfc_closeall();
  ASSERT_EQ(hoyu_wall_force(), 0) << runlog();
  const auto mow = read<kw_mow_rec>("KW_MOW");
  ASSERT_EQ(mow.size(), 4u);
  EXPECT_FLOAT_EQ(mow[0].slot[4].v[24], 11.0f);  // level 1
  EXPECT_FLOAT_EQ(mow[1].slot[5].v[25], 12.0f);  // level 2, a narrow pier
  EXPECT_FLOAT_EQ(mow[2].slot[4].v[24], 1.0f);   // level 10: the whole file
  EXPECT_FLOAT_EQ(mow[0].slot[4].v[3], 11000.0f / 2);  // (J + N) / 2 - w1 with J = 0, w1 = 0
  EXPECT_EQ(mow[3].slot[4].v[24], 0.0f);         // the beam is left alone
  // Without the storey-by-storey runs every level takes the whole file.
  h.level_factors = 0;
  Building::put1(WF_HOKE, h);
  wfc_closeall();
  ASSERT_EQ(hoyu_wall_force(), 0);
  EXPECT_FLOAT_EQ(read<kw_mow_rec>("KW_MOW")[0].slot[4].v[24], 1.0f);
}

}  // namespace
