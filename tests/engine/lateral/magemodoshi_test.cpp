// The bending return on a hand-written frame line: a pier between two concrete beams, one
// failing in bending under the seismic column only, and a pier above. The new ratio is
// −(S/shear)/h with S the pier's moments, the returned beam moments and the foot moment of the
// pier above; beams that pass, or fail already under the long-term loads, give no ratio, and
// two qualifying ends take the smaller return ratio.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/recfile/records/beam_rc.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/wallforce.h"
#include "common/recfile/records/wallframe.h"
#include "engine/control/calc_io.h"
#include "engine/lateral/magemodoshi.h"
#include "tests/engine/control/engine_test.h"

namespace {

class BendingReturn : public EngineTest {
 protected:
  // Beam 0 ends at 3000 (extension 100), pier 1 at 3100 of height 2400 and 2600, beam 2
  // starts at 3100 + 150 (its start extension 150); pier 3 above, ending at 3300.
  std::vector<wt_elm_rec> line() {
    std::vector<wt_elm_rec> e(4);
    e[0].kind = WT_BEAM, e[0].level = 1, e[0].index = 0, e[0].cl_end[0] = 3000;
    e[0].end_right = 100, e[0].force_rec = 0, e[0].check_rec = 0;
    e[1].kind = WT_PIER, e[1].level = 1, e[1].index = 1, e[1].cl_start[0] = 3100;
    e[1].h_left = 2400, e[1].h_right = 2600, e[1].force_rec = 0;
    e[2].kind = WT_BEAM, e[2].level = 1, e[2].index = 2, e[2].cl_start[0] = 3250;
    e[2].end_left = 150, e[2].force_rec = 1, e[2].check_rec = 1;
    e[3].kind = WT_PIER, e[3].level = 2, e[3].index = 0, e[3].cl_end[0] = 3300, e[3].force_rec = 1;
    return e;
  }
  void write(const kw_gdaw_rec& start, const kw_gdaw_rec& end) {
    const kw_gdaw_rec g[2] = {start, end};
    ASSERT_EQ(calc_write(WF_KW_GDAW, 0, 2, g), 0);
    kw_fog_rec f[2]{};
    f[0].MR[FC_HORIZONTAL] = -40;  // start-side beam, end at the pier
    f[1].ML[FC_HORIZONTAL] = 30;   // end-side beam, start at the pier
    ASSERT_EQ(calc_write(WF_KW_FOG, 0, 2, f), 0);
    kw_fow_rec w[2]{};
    w[0].M_top[FC_HORIZONTAL] = -20, w[0].M_btm[FC_HORIZONTAL] = -50, w[0].Q_top[FC_HORIZONTAL] = 25;
    w[1].M_btm[FC_HORIZONTAL] = -15;
    ASSERT_EQ(calc_write(WF_KW_FOW, 0, 2, w), 0);
    ghan_rec gh{};
    gh.return_factor = 0.9f;
    ASSERT_EQ(calc_write(WF_GHAN, 0, 1, &gh), 0);
  }
  // A beam end at pos failing in bending in seismic column col (bottom bars when bottom), with
  // MAS-U 60, MAS-D 45, ML ml and MK mk there.
  static kw_gdaw_rec failing(int pos, int col, bool bottom, float ml, float mk) {
    kw_gdaw_rec g{};
    g.bend_ng_col[col] = gdaw_bend_bit(pos, bottom ? 1 : 0);
    g.ma[pos][2] = 60, g.ma[pos][3] = 45;
    g.m_group[pos][0] = ml, g.m_group[pos][1] = mk;
    return g;
  }
};

TEST_F(BendingReturn, RatioFromTheReturnedBeamMomentsAndThePierAbove) {
  const std::vector<wt_elm_rec> e = line();
  const double h = (2.4 + 2.6) / 2;
  // Start side fails with its top bars: v = |MAS-U| − |ML| = 60 − 10; ratio v/|MK|·0.9.
  write(failing(2, 1, false, -10, 80), kw_gdaw_rec{});
  double got = 0;
  ASSERT_EQ(han_from_beams(e.data(), 4, 1, &got), 0);
  double r = (60.0 - 10.0) / 80.0 * 0.9;
  double s = -50 - 20 + r * 40 + r * 30 - 15;
  EXPECT_NEAR(got, -(s / 25) / h, 1e-6);
  // Bottom bars alone: v = |MAS-D| + |ML|; both ends qualify: the smaller ratio.
  write(failing(2, 2, true, -10, 80), failing(0, 1, false, 5, 50));
  ASSERT_EQ(han_from_beams(e.data(), 4, 1, &got), 0);
  const double rs = (45.0 + 10.0) / 80.0 * 0.9, re = (60.0 - 5.0) / 50.0 * 0.9;
  r = std::fmin(rs, re);
  s = -50 - 20 + r * 40 + r * 30 - 15;
  EXPECT_NEAR(got, -(s / 25) / h, 1e-6);
}

TEST_F(BendingReturn, PassingOrLongTermFailingBeamsGiveNoRatio) {
  const std::vector<wt_elm_rec> e = line();
  double got = 7;
  write(kw_gdaw_rec{}, kw_gdaw_rec{});
  EXPECT_EQ(han_from_beams(e.data(), 4, 1, &got), -1);
  kw_gdaw_rec lt = failing(2, 1, false, -10, 80);
  lt.bend_ng_col[0] = gdaw_bend_bit(2, 1);  // fails under the long-term loads too
  write(lt, kw_gdaw_rec{});
  EXPECT_EQ(han_from_beams(e.data(), 4, 1, &got), -1);
  EXPECT_EQ(got, 7);
  // No side beam at all.
  std::vector<wt_elm_rec> alone = {e[1]};
  EXPECT_EQ(han_from_beams(alone.data(), 1, 0, &got), -1);
}

}  // namespace
