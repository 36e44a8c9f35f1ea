// The foundation chapter of the shipped samples as the designer prints it: the strip footings
// of sample 2 and the mat of sample 5, calculated by the installed main job and printed by
// the installed viewer. The printed pressures are checked by hand: the pressure of a load
// point is σ = ΣN/A + N·ex·x/Iy + N·ey·y/Ix from the level's totals, centroids and moments of
// area that the lists print, and the pressures of the stored footings and zones balance the
// loads of their level; the loads of the strip footings are the lowest storey's axial sum.
// Every page matches its reference image.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "common/recfile/recfile.h"
#include "common/recfile/records/found.h"
#include "common/recfile/records/memload.h"
#include "tests/support/temp_root.h"
#include "tests/viewer/lists/sample_print.h"

namespace {

// The numbers of the printed lines of a list that begin with `lead` (after the storey name).
std::vector<std::vector<double>> rows_of(const std::vector<std::string>& lines, const std::regex& lead) {
  std::vector<std::vector<double>> out;
  for (const std::string& l : lines) {
    std::smatch m;
    if (std::regex_search(l, m, lead)) out.push_back(numbers(m.suffix().str()));
  }
  return out;
}

// The level's pressure at (x, y): σ0 + W ex (x - xA) / Iy + W ey (y - yA) / Ix.
struct level_values {
  double W = 0, A = 0, xA = 0, yA = 0, ex = 0, ey = 0, Ix = 0, Iy = 0;
  double sigma(double x, double y) const { return W / A + W * ex / Iy * (x - xA) + W * ey / Ix * (y - yA); }
};

// The centroid and eccentricity line of the third pressure list: "<storey> Ｘ xA g ex Ｙ yA g ey".
void eccentricity(const std::string& all, const char* heading, level_values& v) {
  const auto e = rows_of(lines_of(all, heading), std::regex("Ｘ"));
  ASSERT_EQ(e.size(), 1u) << heading;
  ASSERT_EQ(e[0].size(), 6u);
  v.xA = e[0][0], v.ex = e[0][2], v.yA = e[0][3], v.ey = e[0][5];
}

class FoundSamples : public ::testing::TestWithParam<int> {
 protected:
  kobu_test::TempRoot root;
};

// The strip footings of sample 2 (sample 4 stands on piles).
TEST_P(FoundSamples, StripFootings) {
  const int sample = GetParam();
  // 68 representative data, 63 foundation list, 69 footings, 175 direct footings, the strip
  // pressures 178, 605, 177 and the wall axial forces.
  const std::string pdf = print_sample_items(root, sample, " 212 215 220 255 256 257 258 101");
  int pages = 0;
  const std::string all = all_pages_text(pdf, pages);
  ASSERT_GT(pages, 0) << pdf;
  level_values v;
  eccentricity(all, "＊ 布基礎の接地圧３ ＊", v);
  // 178: the totals A, A·X, A·Y, Ix, Iy.
  const auto t1 = rows_of(lines_of(all, "＊ 布基礎の接地圧１ ＊"), std::regex("合 計"));
  ASSERT_EQ(t1.size(), 1u);
  ASSERT_EQ(t1[0].size(), 5u);
  v.A = t1[0][0], v.Ix = t1[0][3], v.Iy = t1[0][4];
  EXPECT_NEAR(t1[0][1] / v.A, v.xA, 0.0006);  // the centroid from the area moments
  EXPECT_NEAR(t1[0][2] / v.A, v.yA, 0.0006);
  // 605: the footings, the load points (N, X, Y, N·X, N·Y, σ) and the total W, W·X, W·Y.
  const std::vector<std::string> two = lines_of(all, "＊ 布基礎の接地圧２ ＊");
  const auto total = rows_of(two, std::regex("合 計"));
  ASSERT_EQ(total.size(), 1u);
  v.W = total[0][0];
  EXPECT_NEAR(total[0][1] / v.W - v.xA, v.ex, 0.0006);  // xA printed to 0.001
  const auto points = rows_of(two, std::regex("^\\s*1F\\s+(?=\\d+\\s+-?\\d+\\.\\d\\d\\s+-?\\d+\\.\\d{3}\\s)"));
  ASSERT_GE(points.size(), 10u);
  double N = 0;
  for (const auto& p : points) {
    ASSERT_EQ(p.size(), 6u);  // N, X, Y, N·X, N·Y, σ
    N += p[0];
    // The point's printed pressure by hand from the level's printed values.
    EXPECT_NEAR(p[5], v.sigma(p[1], p[2]), 0.003) << p[0];
  }
  // The load points carry the lowest storey's axial forces.
  EXPECT_NEAR(N, heading_value(all, "最下層軸力合計"), 0.06);

  // Equilibrium from the stored records: Σσ·A of the footings is the level's load W.
  ASSERT_EQ(wfc_ini_read(), 0);
  ASSERT_EQ(wfc_project_set(1), 0);
  kw_betan_rec lv{};
  ASSERT_GE(wfc_read(WF_KW_BETAN, 0, 1, &lv, sizeof lv), 0);
  double sa = 0, sn = 0;
  for (int32_t i = 0; i < lv.nfoot; ++i) {
    kw_btsn_rec f{};
    ASSERT_GE(wfc_read(WF_KW_BTSN, lv.foot[i], 1, &f, sizeof f), 0);
    sa += static_cast<double>(f.pressure) * f.A;
  }
  for (int32_t i = 0; i < wfc_rcnt(WF_KW_BTBN); ++i) {
    kw_btb_rec b{};
    ASSERT_GE(wfc_read(WF_KW_BTBN, i, 1, &b, sizeof b), 0);
    sn += b.N;
  }
  EXPECT_NEAR(sa / lv.W, 1.0, 1e-4);
  EXPECT_NEAR(sn / heading_value(all, "最下層軸力合計"), 1.0, 1e-4);
  pages_match_references(pdf, pages, "found" + std::to_string(sample) + "-");
}

INSTANTIATE_TEST_SUITE_P(Samples, FoundSamples, ::testing::Values(2));

class FoundMat : public ::testing::Test {
 protected:
  kobu_test::TempRoot root;
};

TEST_F(FoundMat, MatOfSampleFive) {
  // 68 representative data, the mat pressures 173, 174, 172 and the mat slabs 604.
  const std::string pdf = print_sample_items(root, 5, " 212 251 252 253 254");
  int pages = 0;
  const std::string all = all_pages_text(pdf, pages);
  ASSERT_GT(pages, 0) << pdf;
  level_values v;
  eccentricity(all, "＊ ベタ基礎の接地圧３ ＊", v);
  // 173: the zones (a, b, A, X, Y, A·X, A·Y, Ix, Iy) and their total.
  const std::vector<std::string> one = lines_of(all, "＊ ベタ基礎の接地圧１ ＊");
  const auto zones = rows_of(one, std::regex("床\\d+"));
  const auto t1 = rows_of(one, std::regex("合 計"));
  ASSERT_GE(zones.size(), 1u);
  ASSERT_EQ(t1.size(), 1u);
  v.A = t1[0][0], v.Ix = t1[0][3], v.Iy = t1[0][4];
  // 174: the zones' and columns' loads with the total W.
  const std::vector<std::string> two = lines_of(all, "＊ ベタ基礎の接地圧２ ＊");
  const auto total = rows_of(two, std::regex("合 計"));
  ASSERT_EQ(total.size(), 1u);
  v.W = total[0][0];
  const auto columns = rows_of(two, std::regex("^\\s*1F\\s+(?=\\d+\\s+-?\\d+\\.\\d\\d\\s+-?\\d+\\.\\d{3}\\s)"));
  ASSERT_GE(columns.size(), 4u);
  double N = 0;
  for (const auto& c : columns) {
    ASSERT_EQ(c.size(), 6u);  // N, X, Y, N·X, N·Y, σ
    N += c[0];
    EXPECT_NEAR(c[5], v.sigma(c[1], c[2]), 0.003) << c[0];
  }
  double zone_w = 0;  // A, w, W, X, Y, W·X, W·Y, σ of each zone
  for (const auto& z : rows_of(two, std::regex("床\\d+"))) zone_w += z[2];
  EXPECT_NEAR((N + zone_w) / v.W, 1.0, 1e-4);
  // The pressure of the linear distribution at each zone's centroid balances the load.
  double sa = 0;
  for (const auto& z : zones) {
    ASSERT_EQ(z.size(), 9u);
    sa += v.sigma(z[3], z[4]) * z[2];
  }
  EXPECT_NEAR(sa / v.W, 1.0, 1e-4);
  pages_match_references(pdf, pages, "found5-");
}

}  // namespace
