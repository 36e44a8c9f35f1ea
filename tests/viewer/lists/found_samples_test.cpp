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
#include "common/recfile/records/masters.h"
#include "common/recfile/records/memload.h"
#include "common/recfile/records/project.h"
#include "common/numerics/rebar.h"
#include "tests/support/temp_root.h"
#include "tests/viewer/lists/sample_print.h"
#include "common/recfile/records/found_beam.h"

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

// The strip footings of sample 2.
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
  // The footings take the concrete and the deformed bars the sheet proposes, those of the
  // common conditions (Fc24, SD345 for their D13 bars).
  const auto ky = wfc_read_all<ftkyopi_rec>(WF_FTKYOPI);
  ASSERT_EQ(ky.size(), 1u);
  const auto ft = wfc_read_all<ftftin_rec>(WF_FTFTIN);
  ASSERT_FALSE(ft.empty());
  for (size_t i = 0; i < ft.size(); ++i) {
    EXPECT_EQ(ft[i].conc, ky[0].conc) << i;
    EXPECT_EQ(ft[i].steel, ky[0].bar) << i;
  }
  EXPECT_EQ(all.find("SR235"), std::string::npos) << "round bars with deformed-bar sizes";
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

  // 604: the bars of each slab's short-side end by hand: at = M / (ft j), and the pitch of the
  // representative bar a · 100 · ft · j / M against the shear's p · 100 · fa · j / Q, cut to
  // whole cm, in mm, at most the limit (200 mm without one).
  ASSERT_EQ(wfc_ini_read(), 0);
  ASSERT_EQ(wfc_project_set(1), 0);
  kw_beta_rec lv{};
  ASSERT_GE(wfc_read(WF_KW_BETA, 0, 1, &lv, sizeof lv), 0);
  ftkyopi_rec rep{};
  ASSERT_GE(wfc_read(WF_FTKYOPI, 0, 1, &rep, sizeof rep), 0);
  const int bar = rep.slab_dia != 0 ? rep.slab_dia : 10;
  const double smax = rep.slab_pitch != 0 ? rep.slab_pitch * 10 : 200;
  const std::regex end_row("短辺端部");
  std::vector<std::vector<double>> ends;
  std::vector<std::string> bars;
  for (const std::string& l : lines_of(all, "＊ ベタ基礎スラブの算定 ＊")) {
    std::smatch m;
    if (!std::regex_search(l, m, end_row)) continue;
    ends.push_back(numbers(m.suffix().str()));
    std::smatch b;
    if (std::regex_search(l, b, std::regex("D(\\d+)@\\s*(\\d+)"))) bars.push_back(b[2].str());
  }
  ASSERT_GE(ends.size(), 1u);
  size_t slab = 0;
  for (int32_t i = 0; i < lv.npanels && slab < ends.size(); ++i) {
    kw_bts_rec z{};
    ASSERT_GE(wfc_read(WF_KW_BTS, lv.panel[i], 1, &z, sizeof z), 0);
    if (z.side_panel != 0) continue;
    const std::vector<double>& e = ends[slab];
    ASSERT_GE(e.size(), 9u);  // l, d, j, w, wx, M, Q, at, ψ
    const double j = z.j * 100, ft = z.ft / 10, fa = z.fa / 10, M = std::fabs(z.M[0][0]) * 100, Q = std::fabs(z.Q[0][0]);
    EXPECT_NEAR(e[7], M / (ft * j), 0.006 + 0.002 * e[7]) << "slab " << slab;
    const double sM = rebar_area(1, bar) * 100 * ft * j / M, sQ = rebar_perim(1, bar) * 100 * fa * j / Q;
    EXPECT_EQ(std::stod(bars.at(slab)), std::min(smax, std::trunc(std::min(sM, sQ)) * 10)) << "slab " << slab;
    ++slab;
  }
  EXPECT_EQ(slab, ends.size());
  pages_match_references(pdf, pages, "found5-");
}

// The piles of sample 4 under its concrete storey: the pile count of each footing is the
// smallest that carries its long-term and short-term loads with the design capacity of one
// pile the bearing table prints; a pile's head moment is Chang's ar Q / (2β) of a long pile;
// the bearing table's Ra follows the formula of the pile sheet with the soil and tip values
// it prints; a grade beam's allowable moment lies between at ft j and at ft d of its bars.
class FoundPiles : public ::testing::Test {
 protected:
  kobu_test::TempRoot root;
};

TEST_F(FoundPiles, PilesOfSampleFour) {
  // 108 sheets, 64 pile list, 68, 63, 77, 66, 69, 606, 608, 165, -911, 601, 602, 168, -901,
  // 169, 67.
  const std::string pdf =
      print_sample_items(root, 4, " 210 211 212 215 216 218 220 230 231 240 241 242 243 244 247 248 250");
  int pages = 0;
  const std::string all = all_pages_text(pdf, pages);
  ASSERT_GT(pages, 0) << pdf;

  // The bearing table's row: Ra long-term, the design capacities of one pile.
  const std::vector<std::string> table = lines_of(all, "鉛直支持力表");
  std::vector<double> row, soil;
  for (const std::string& l : table) {
    if (std::regex_search(l, std::regex("^\\s*\\d+\\.\\d\\(")) || std::regex_search(l, std::regex("^\\s*\\d+\\.\\d\\s+\\d+\\s+\\d+\\.\\d\\d")))
      if (row.empty()) row = numbers(l);
  }
  for (size_t i = 0; i + 1 < table.size(); ++i)
    if (table[i].find("Ｌｓ(m)") != std::string::npos && soil.empty()) soil = numbers(table[i + 1]);
  ASSERT_GE(row.size(), 13u) << all;
  ASSERT_EQ(soil.size(), 4u);  // Ns, Ls, qu, Lc
  // diameter, tip diameter, N, Ap, φ, L/D, its reduction, Ra, by material, design, then the
  // short-term three: the master gives the ground no capacity, which prints "－".
  const double N = row[2], Ap = row[3], phi = row[4], ra = row[7], design_l = row[9], design_s = row.back();
  // The formula of the pile sheet: Ra = 1/3 {c1 c2 N Ap + (c3 Ns Ls / c4 + c5 qu Lc / c6) φ}.
  std::smatch f;
  ASSERT_TRUE(std::regex_search(all, f, std::regex("Ra = 1 / 3・\\{\\s*(\\d+\\.\\d+)・\\s*(\\d+\\.\\d+)・N・Ap \\+ \\(\\s*(\\d+\\.\\d+)・Ns・Ls /\\s*(\\d+\\.\\d+) \\+\\s*(\\d+\\.\\d+)・qu・Lc /\\s*(\\d+\\.\\d+)")));
  double c[6];
  for (int i = 0; i < 6; ++i) c[i] = std::stod(f[i + 1]);
  const double by_formula = (c[0] * c[1] * N * Ap + (c[2] * soil[0] * soil[1] / c[3] + c[4] * soil[2] * soil[3] / c[5]) * phi) / 3;
  EXPECT_NEAR(ra, by_formula, 0.3);

  // 165: the pile count of each footing.
  const std::regex count("K\\d+\\s+(?:-?\\d+\\.\\d\\s+){5}\\d+\\s+\\d+\\s+(\\d+)\\s+\\d+\\s+(.*)$");
  int footings = 0;
  for (const std::string& l : lines_of(all, "＊ 杭本数算定 ＊")) {
    std::smatch m;
    if (!std::regex_search(l, m, count)) continue;
    const std::vector<double> v = numbers(m[2].str());  // Wf, long N, short max and min, ...
    ASSERT_GE(v.size(), 3u) << l;
    const int n = std::stoi(m[1]);
    const int need = std::max({1, static_cast<int>(std::ceil(v[1] / design_l)), static_cast<int>(std::ceil(v[2] / design_s))});
    EXPECT_EQ(n, need) << l;
    ++footings;
  }
  EXPECT_GE(footings, 1);

  // Chang's head moment of a long pile: Mo = ar Q / (2β), β in 1/cm.
  std::smatch ch;
  ASSERT_TRUE(std::regex_search(all, ch, std::regex("(\\d\\.\\d\\d)\\s+(0\\.\\d{5})\\s+\\d+\\.\\d\\d\\s+長杭")));
  const double ar = std::stod(ch[1]), beta = std::stod(ch[2]);
  std::smatch head;
  std::string first;
  for (const std::string& l : lines_of(all, "＊ 杭頭モーメント ＊"))
    if (first.empty() && std::regex_search(l, std::regex("K\\d+"))) first = l;
  ASSERT_TRUE(std::regex_search(first, head, std::regex("\\d+-\\s*\\d+\\s+(-?\\d+\\.\\d\\d)\\s+(\\d+\\.\\d\\d)"))) << first;
  const double Mo = std::stod(head[1]), Q = std::stod(head[2]);
  EXPECT_NEAR(std::fabs(Mo), ar * Q / (2 * beta) / 100, 0.02 + 0.002 * std::fabs(Mo));

  // A grade beam's allowable moment from its bars: the left end's top bars in tension.
  ASSERT_EQ(wfc_ini_read(), 0);
  ASSERT_EQ(wfc_project_set(1), 0);
  km_gdaw_rec b{};
  ASSERT_GE(wfc_read(WF_KM_GDAW, 0, 1, &b, sizeof b), 0);
  mtetsu_rec m{};
  ASSERT_GE(wfc_read(WF_MTETSU, b.head.main_mat, 1, &m, sizeof m), 0);
  const double at = b.bars[0][0][0] * rebar_area(1, b.bars[0][0][1]) + b.bars[0][0][2] * rebar_area(1, b.bars[0][0][3]);
  const double ft = m.ft_long / 1000.0;  // kN/cm2
  std::smatch ma;
  ASSERT_TRUE(std::regex_search(all, ma, std::regex("長期 ＭAL 上\\s+下\\s+(-?\\d+\\.\\d\\d)"))) << all;
  const double mal = std::stod(ma[1]);
  EXPECT_GE(mal, at * ft * b.d[0] * 7 / 8 / 100 - 0.01);
  EXPECT_LE(mal, at * ft * b.d[0] / 100 + 0.01);
  pages_match_references(pdf, pages, "found4-");
}

}  // namespace
