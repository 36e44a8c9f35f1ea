// The stiffness stage on generated buildings: the model generation program and the engine run
// stages 0 to 4 as programs on projects made by the test-support builder. The storey
// stiffness is the walls' rating-method stiffness summed by hand from the wall lengths, and
// the centre of rigidity, eccentricity ratio and torsion factors follow the textbook formulas
// as one inner wall line moves away from the middle.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "common/recfile/records/engine.h"
#include "common/recfile/records/stiffness.h"
#include "common/recfile/records/wallframe.h"
#include "tests/engine/control/generated_run.h"

namespace {

constexpr float kRating = 2.5f;
constexpr double kHeight = 2700.0;  // mm, the builder's storey height

// Lateral stiffness of a two-by-four wall of length l (mm) by the rating method with the
// WKHAN2 form defaults (1960 N/m per rating unit, drift 1/120 at the allowable shear), kN/cm:
// Q = rating x l / 1000 x 1960 N, delta = H / 120 mm, K = Q / delta / 100.
double wall_k(double l) { return kRating * l / 1000.0 * 1960.0 / (kHeight / 120.0) / 100.0; }

class StiffnessRun : public GeneratedRun {
 protected:
  // The project of b generated, its wall list entry rated kRating, the torsion factor unbounded
  // below (alpha_min 0) so that it can fall under 1, and stages 0 to 4 run.
  void run(const kobu_test::building& b) {
    generate(b);
    wlist_rec w{};
    ASSERT_GT(wfc_read(WF_WLIST, 0, 1, &w), 0);
    w.multiplier = kRating;
    ASSERT_GE(wfc_writ(WF_WLIST, 0, 1, &w), 0);
    our_k_rec k{};
    ASSERT_GE(wfc_read(WF_OUR_K, 0, 1, &k), 0);
    k.torsion = 1;
    k.alpha_min = 0.0f;
    ASSERT_GE(wfc_writ(WF_OUR_K, 0, 1, &k), 0);
    wfc_closeall();
    engine({1001, 1002, 1003, 1004, 1005});
    ccpm_rec cc{};
    ASSERT_GE(wfc_read(WF_CCPM, 0, 1, &cc), 0);
    ASSERT_TRUE(cc.done & (CCPM_STAGE1 << 3)) << runlog();
  }
  std::string bytes(const char* name) {
    wfc_closeall();
    return kobu_test::TempRoot::read_file(root.host(std::string("C:\\DATA\\zd001\\") + name + ".DAT"));
  }
};

// Walls all round on every storey, plus an inner wall line along Y at grid line `inner`.
kobu_test::building box(int above, const std::vector<int32_t>& xs, const std::vector<int32_t>& ys, int inner) {
  kobu_test::building b = walls_all_round(above, xs, ys);
  for (int z = 1; z <= above && inner > 0; ++z)
    for (int j = 0; j < static_cast<int>(ys.size()); ++j) b.wall(kobu_test::y_edge(inner, j, z));
  return b;
}

TEST_F(StiffnessRun, StoreyStiffnessIsTheSumOfTheWallsRatingStiffnessAndARerunIsByteIdentical) {
  const std::vector<int32_t> xs{1820, 1820, 910}, ys{1820, 1365};
  run(box(2, xs, ys, 0));
  const double lx = std::accumulate(xs.begin(), xs.end(), 0.0);
  const double ly = std::accumulate(ys.begin(), ys.end(), 0.0);
  // Two walls along each direction on each storey; X shear is carried by the walls along X.
  const double want[2] = {2 * wall_k(lx), 2 * wall_k(ly)};
  const auto gou = all<kw_gou_rec>(WF_KW_GOU);
  ASSERT_EQ(gou.size(), 2u);
  for (const kw_gou_rec& g : gou) {
    SCOPED_TRACE(g.storey);
    for (int d = 0; d < 2; ++d) {
      EXPECT_GT(g.k[d], 0.0f);
      EXPECT_NEAR(g.k[d], want[d], 1e-4 * want[d]);
      // Drift under the storey shear and its reciprocal angle 100 h / delta, truncated.
      EXPECT_NEAR(g.drift[d], g.qi[d] / want[d], 1e-4 * g.drift[d]);
      EXPECT_EQ(g.r[d], static_cast<int32_t>(100.0 * g.height[d] / g.drift[d])) << g.drift[d];
    }
  }
  // Every wall pier of the element table has the stiffness of its own length.
  int piers = 0;
  for (const wt_elm_rec& e : all<wt_elm_rec>(WF_WT_ELM)) {
    if (e.kind != WT_PIER) continue;
    ++piers;
    EXPECT_NEAR(e.stiffness / 100.0, wall_k(e.length), 1e-4 * wall_k(e.length)) << e.length;
  }
  EXPECT_EQ(piers, 8);
  const std::string g0 = bytes("KW_GOU"), h0 = bytes("KW_HEN"), n0 = bytes("KW_NEZI");
  engine({1005});
  EXPECT_EQ(bytes("KW_GOU"), g0);
  EXPECT_EQ(bytes("KW_HEN"), h0);
  EXPECT_EQ(bytes("KW_NEZI"), n0);
}

TEST_F(StiffnessRun, MovingAnInnerWallLineOffTheMiddleRaisesReAndSplitsAlphaAboutTheCentreOfRigidity) {
  const std::vector<int32_t> xs(8, 910), ys{1820, 1820};
  const int nxl = static_cast<int>(xs.size()) + 1, nyl = static_cast<int>(ys.size()) + 1;
  double gx_at[9] = {}, y_at[3] = {};
  for (int i = 1; i < nxl; ++i) gx_at[i] = gx_at[i - 1] + xs[static_cast<size_t>(i - 1)] / 1000.0;
  for (int j = 1; j < nyl; ++j) y_at[j] = y_at[j - 1] + ys[static_cast<size_t>(j - 1)] / 1000.0;
  const double ly = ys[0] + ys[1], lx = 7280.0;
  double last_re = -1.0;
  for (int inner = 4; inner <= 7; ++inner) {
    SCOPED_TRACE(inner);
    run(box(2, xs, ys, inner));
    const auto hen = all<kw_hen_rec>(WF_KW_HEN);
    const auto nezi = all<kw_nezi_rec>(WF_KW_NEZI);
    const int lines = nxl + nyl;
    ASSERT_EQ(hen.size(), 2u);
    ASSERT_EQ(nezi.size(), static_cast<size_t>(2 * lines));
    double re_lowest = 0.0;
    for (int k = 0; k < 2; ++k) {
      SCOPED_TRACE(k);
      const kw_hen_rec& h = hen[static_cast<size_t>(k)];
      const kw_nezi_rec* ln = &nezi[static_cast<size_t>(k * lines)];
      // The X grid lines (walls along Y) carry D of the wall length on the outer lines and
      // on the inner one, nothing elsewhere; the Y lines are the two outer ones.
      double sd[2] = {0, 0}, sdx = 0, sdy = 0;
      for (int i = 0; i < lines; ++i) {
        const kw_nezi_rec& r = ln[i];
        const bool xl = r.x_line != 0;
        const int g = xl ? i - nyl : i;
        const bool walled = xl ? (g == 0 || g == nxl - 1 || g == inner) : (g == 0 || g == nyl - 1);
        const double want = walled ? wall_k(xl ? ly : lx) : 0.0;
        EXPECT_NEAR(r.d, want, 1e-4 * want + 1e-9) << i;
        sd[xl ? 1 : 0] += r.d;
        if (xl) sdx += r.d * gx_at[g];
        else sdy += r.d * y_at[g];
      }
      // Centre of rigidity, torsional stiffness and elastic radii by the textbook formulas.
      const double x0 = sdx / sd[1], y0 = sdy / sd[0];
      double kr = 0.0;
      for (int i = 0; i < lines; ++i) {
        const kw_nezi_rec& r = ln[i];
        const double dist = r.x_line ? gx_at[i - nyl] - x0 : y_at[i] - y0;
        kr += r.d * dist * dist;
      }
      const double ex = h.g[0] - x0, ey = h.g[1] - y0;
      const double re_x = std::sqrt(kr / sd[0]), re_y = std::sqrt(kr / sd[1]);
      EXPECT_NEAR(h.rigid[0], x0, 1e-4);
      EXPECT_NEAR(h.rigid[1], y0, 1e-4);
      EXPECT_NEAR(h.kr[0] / 10000.0, kr, 1e-4 * kr);
      EXPECT_NEAR(h.re[0], std::fabs(ey) / re_x, 1e-4);
      EXPECT_NEAR(h.re[1], std::fabs(ex) / re_y, 1e-4);
      // The building is symmetric about its mid-length line along X: no eccentricity in Y.
      EXPECT_NEAR(h.re[0], 0.0, 1e-4);
      int above = 0, below = 0;
      for (int i = 0; i < lines; ++i) {
        const kw_nezi_rec& r = ln[i];
        // alpha = 1 + sum D of the direction x e x (distance from the centre of rigidity) / KR.
        const double a = r.x_line ? 1.0 + sd[1] * ex * (gx_at[i - nyl] - x0) / kr
                                  : 1.0 + sd[0] * ey * (y_at[i] - y0) / kr;
        EXPECT_NEAR(r.alpha, a, 1e-4) << i;
        if (inner == 4) {
          EXPECT_NEAR(r.alpha, 1.0, 1e-4) << i;
        } else if (r.x_line && r.d > 0) {
          const double side = (gx_at[i - nyl] - x0) * ex;
          if (side > 0) {
            EXPECT_GT(r.alpha, 1.0f) << i;
            ++above;
          } else if (side < 0) {
            EXPECT_LT(r.alpha, 1.0f) << i;
            ++below;
          }
        }
      }
      if (inner == 4) {
        EXPECT_NEAR(h.re[1], 0.0, 1e-4);
      } else {
        EXPECT_GT(above, 0);
        EXPECT_GT(below, 0);
      }
      if (k == 0) re_lowest = h.re[1];
    }
    EXPECT_GT(re_lowest, last_re);
    last_re = re_lowest;
    wfc_closeall();
    std::filesystem::remove_all(root.host("C:\\DATA\\zd001"));
  }
}

}  // namespace
