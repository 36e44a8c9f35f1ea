// The calculation chapters of the two-by-four walls and storeys of the shipped two-by-four
// samples as the designer prints them (the suite installed into a fresh root, the main job
// calculating the sample, the installed viewer printing to PDF):
//   sample 3 by hand: the wall quantities the floor-area rule requires (each storey its own
//     floor: the ground storey the plan's area, the upper storey the plan's and half its
//     balcony's, 29 and 15 cm/m2 of a light roof on two storeys) and the wind-area
//     rule (0.5 m/m2 of the faces above each storey's mid-height, from the plan and the
//     heights of the storeys, the eaves and the ridge), the existing quantity of the upper
//     storey from its walls' lengths and multipliers; every storey's existing quantity the
//     sum of the wall multipliers times the lengths the required-wall-quantity chapter lists
//     and its capacity 1.96 kN/m of it; the wall-end force of a wall on a symmetric line as
//     Q H / L with Q its share of the storey shear by its wall quantity; the capacity by wall
//     line of its first line (Y1 of the upper storey, 10.01 m of 9 mm plywood outside and
//     12.5 mm gypsum board inside) from the masters' faces and nails;
//   samples 1 to 3: every page of these chapters against its reference image.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "common/model/model.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/model.h"
#include "common/recfile/records/project.h"
#include "tests/support/temp_root.h"
#include "tests/viewer/lists/sample_print.h"
#include "tests/viewer/pdf_check.h"

namespace {

// The items of the chapters: the required wall quantity and its sums (107, 108), the frame
// toughness (199), the wall axial forces (130-133, 190, 191), anchor bolts and overturning
// (142, 143), the capacity by wall line (185), the floor, beam and wall loads (96-98), the
// wall ratios (114), the wall-ratio method (151), the design policy (162), the performance
// grades (163), the capacity-stage shears (187) and the one-face chapters (111-113).
const char* const kChapters =
    " 96 97 98 107 108 111 112 113 114 130 131 132 133 142 143 151 162 163 185 187 190 191 199";

// A storey's line of the wall-ratio method: its direction (the first line of a direction
// names it), storey and the fourteen numbers.
struct ratio_line {
  std::string dir, storey;
  std::vector<double> v;  // Qi, Qi/1.96, Qw, Qw/1.96, existing, ratios, by area, by wind, (A c f), (W 0.5)
  std::string judged;
};
std::vector<ratio_line> ratio_lines(const std::string& all) {
  std::vector<ratio_line> out;
  std::string dir;
  static const std::regex head("^\\s*(Ｘ|Ｙ)?\\s*(\\d+F)\\s");
  for (const std::string& l : lines_of(all, "＊ 必 要 壁 量 ＊")) {
    std::smatch m;
    if (!std::regex_search(l, m, head)) continue;
    if (m[1].matched) dir = m[1];
    ratio_line r{dir, m[2], numbers(l), ""};
    for (const char* j : {"ＯＫ", "ＮＧ"})
      for (size_t at = l.find(j); at != std::string::npos; at = l.find(j, at + 1)) r.judged += j;
    if (r.v.size() == 14) out.push_back(r);
  }
  return out;
}

// The required-wall-quantity chapter: per storey and direction, the sum of multiplier x
// length (m) of its lines.
std::map<std::string, double> listed_quantities(const std::string& all) {
  std::map<std::string, double> out;
  std::string storey, dir;
  static const std::regex line("^\\s*(\\d+F)?\\s*(Ｘ|Ｙ)?\\s*([A-Z]\\w*)?\\s*壁倍率\\s+(\\d+\\.\\d)\\s+(.*)$");
  for (const std::string& l : lines_of(all, "＊ 必 要 壁 量 の 検 討 ＊")) {
    std::smatch m;
    if (!std::regex_search(l, m, line)) continue;
    if (m[1].matched) storey = m[1];
    if (m[2].matched) dir = m[2];
    const std::vector<double> v = numbers(m[5].str());
    if (v.size() < 5) continue;
    out[storey + dir] += std::stod(m[4]) * v[4];  // 壁長 (m) is the fifth value
  }
  return out;
}

// Sample 3 by hand: its plan is 10.01 x 7.28 m, its storeys 2.7 m high, the eaves at 5.85 m
// and the ridge at 7.55 m over the foundation with eaves of 0.6 m; the ridge runs along X.
TEST(CalcSamples, TwoByFourSampleWallQuantitiesByHand) {
  kobu_test::TempRoot root;
  const std::string pdf = print_sample_items(root, 3, " 107 108 130 151 185");
  int pages = 0;
  const std::string all = all_pages_text(pdf, pages);
  ASSERT_GT(pages, 0) << pdf;

  // The plan from the span tables, the balcony from its cantilever floors on level 1.
  ASSERT_EQ(wfc_ini_read(), 0);
  ASSERT_EQ(wfc_project_set(1), 0);
  double lx = 0, ly = 0;
  for (int f : {WF_WSPX, WF_WSPY})
    for (int32_t r = 1; r < wfc_rcnt(f); ++r) {
      wspn_rec s{};
      ASSERT_GE(wfc_read(f, r, 1, &s, sizeof s), 0);
      (f == WF_WSPX ? lx : ly) += s.span / 1000.0;
    }
  EXPECT_NEAR(lx, 10.01, 1e-9);
  EXPECT_NEAR(ly, 7.28, 1e-9);
  model_state m{};
  wkibo_rec kibo{};
  const char* no_memory = nullptr;
  ASSERT_EQ(model_load(m, kibo, &no_memory), "");
  double balcony = 0;
  for (int32_t y = 0; y < m.rcnt.ny2; ++y)
    for (int32_t x = 0; x < m.rcnt.nx2; ++x) {
      const idseg_rec* c = model_cell(m, x, y, 1);
      if (!c || c->kind != CELL_EDGE || !(c->flags & EDGE_CANT_FLOOR)) continue;
      for (const cant_floor_blk& b : m.wseg[c->index].cant)
        if (b.slist != 0) balcony += b.length / 1000.0 * b.depth / 1000.0;
    }
  model_release(m);
  EXPECT_GT(balcony, 1.0);
  // The multipliers of the upper storey's walls: round the plan 4.0, on X4 and on Y3 west of
  // X4 2.0 (the wall list entries "4.0-204" and "2.0-204").
  std::map<std::string, double> multiplier;
  for (int32_t e = 0; e < wfc_rcnt(WF_WLIST); ++e) {
    wlist_rec w{};
    ASSERT_GE(wfc_read(WF_WLIST, e, 1, &w, sizeof w), 0);
    multiplier[trimmed(w.name, sizeof w.name)] = w.multiplier;
  }
  wfc_closeall();
  ASSERT_EQ(multiplier["4.0-204"], 4.0);
  ASSERT_EQ(multiplier["2.0-204"], 2.0);

  const double area[3] = {0, lx * ly, lx * ly + balcony / 2};
  const double coef[3] = {0, 0.29, 0.15};  // light roof, two storeys
  // Faces above the mid-height of each storey: along X (the gables, 7.28 m wide) and along Y
  // (10.01 m): the roof part above the eaves, half a storey of wall per half storey.
  const double rise = 7.55 - 5.85, half = 2.7 / 2;
  const double roof[2] = {(ly + 2 * 0.6) * rise / 2, (lx + 2 * 0.6) * rise};
  const double wall[2] = {ly * half, lx * half};
  const double existing_2f[2] = {2 * 4.0 * lx + 2.0 * (1.82 + 1.82 + 1.365), 2 * 4.0 * ly + 2.0 * ly};

  const std::vector<ratio_line> rl = ratio_lines(all);
  ASSERT_EQ(rl.size(), 4u) << "two storeys in each direction";
  const std::map<std::string, double> listed = listed_quantities(all);
  const std::vector<std::string> sums = lines_of(all, "＊ 必 要 壁 量 の 検 討 (集 計) ＊");
  for (const ratio_line& r : rl) {
    const int s = r.storey == "1F" ? 1 : 2, d = r.dir == "Ｘ" ? 0 : 1;
    const std::string at = r.dir + " " + r.storey;
    EXPECT_NEAR(r.v[9], area[s], 0.006) << at;
    EXPECT_NEAR(r.v[10], coef[s], 1e-9) << at;
    EXPECT_NEAR(r.v[11], 1.0, 1e-9) << at;  // the job's factor
    EXPECT_NEAR(r.v[7], area[s] * coef[s], 0.002) << at;  // by the floor area
    const double faces = roof[d] + wall[d] * (s == 2 ? 1 : 3);
    EXPECT_NEAR(r.v[12], faces, 0.006) << at;
    EXPECT_NEAR(r.v[13], 0.5, 1e-9) << at;
    EXPECT_NEAR(r.v[8], 0.5 * faces, 0.01) << at;  // by the wind-exposed area
    // Both printed to three places: 0.0005 and 0.0005 / 1.96 of rounding.
    EXPECT_NEAR(r.v[1], r.v[0] / 1.96, 0.0008) << at;
    EXPECT_NEAR(r.v[3], r.v[2] / 1.96, 0.0008) << at;
    // The existing quantity: the upper storey's by hand, every storey's as the chapter of
    // the required wall quantity lists its walls.
    if (s == 2) {
      EXPECT_NEAR(r.v[4], existing_2f[d], 0.0006) << at;
    }
    ASSERT_EQ(listed.count(r.storey + r.dir), 1u) << at;
    EXPECT_NEAR(r.v[4], listed.at(r.storey + r.dir), 0.002) << at;
    const double seismic = std::max(r.v[1], r.v[7]) / r.v[4], wind = std::max(r.v[3], r.v[8]) / r.v[4];
    EXPECT_NEAR(r.v[5], seismic, 0.0006) << at;
    EXPECT_NEAR(r.v[6], wind, 0.0006) << at;
    EXPECT_EQ(r.judged, std::string(seismic < 1 ? "ＯＫ" : "ＮＧ") + (wind < 1 ? "ＯＫ" : "ＮＧ")) << at;
    // The sums: the capacity 1.96 kN/m of the existing quantity, the same storey shears.
    for (const std::string& l : sums) {
      if (!std::regex_search(l, std::regex("^\\s*" + r.storey + "\\s"))) continue;
      const std::vector<double> v = numbers(l);
      ASSERT_EQ(v.size(), 6u) << l;
      EXPECT_NEAR(v[3 * d], 1.96 * r.v[4], 0.02) << at;
      EXPECT_NEAR(v[3 * d + 1], r.v[0], 0.006) << at;
      EXPECT_NEAR(v[3 * d + 2], r.v[2], 0.006) << at;
    }
  }

  // The wall on Y1 of the upper storey (10.01 m, multiplier 4.0) takes its share of the
  // storey shear by wall quantity, Q = Qi x 4.0 x 10.01 / 90.09 (the plan is symmetric about
  // Y3 in X); its end forces are T = Q H / L, minus and plus at either end.
  double qi = 0;
  for (const ratio_line& r : rl)
    if (r.dir == "Ｘ" && r.storey == "2F") qi = r.v[0];
  ASSERT_GT(qi, 0);
  const double q = qi * 4.0 * lx / existing_2f[0], t = q * 2.7 / lx;
  bool found = false;
  const std::vector<std::string> axial = lines_of(all, "＊ 壁 軸 力 の 算 定 表 ＊");
  for (size_t i = 0; i + 1 < axial.size() && !found; ++i) {
    if (!std::regex_search(axial[i], std::regex("\\s2F\\s+Y1\\s"))) continue;
    const std::vector<double> v = numbers(axial[i + 1]);
    ASSERT_GE(v.size(), 4u) << axial[i + 1];
    EXPECT_NEAR(v[0], -t, 0.011) << axial[i + 1];
    EXPECT_NEAR(v[1], t, 0.011) << axial[i + 1];
    EXPECT_NEAR(v[2], t, 0.011) << axial[i + 1];
    EXPECT_NEAR(v[3], -t, 0.011) << axial[i + 1];
    found = true;
  }
  EXPECT_TRUE(found) << "the wall on Y1 of storey 2F in the seismic table";

  // The capacity by wall line, its first line: a face's allowable shear per 910 mm is that of
  // its nails, the smaller of the counts along the width (910 / 100 mm: 10 nails, 9 spaces)
  // and along the height scaled to the width (2440 / 100 mm: 25 nails, 24 spaces x 910 /
  // 2440 = 8.951), times the nail's shear: CN50 into S-P-F 590 N outside, GNF40 into gypsum
  // board 200 N inside (the boards' own shear, 1.6 x 9 x 910 and 0.3 x 12.5 x 910 N, is
  // larger); the yield shears over the wall's 10.01 m by the ultimate factors 1.5 and 1.0.
  const double spaces = std::min(9.0, 910.0 / 2440.0 * 24.0), qa1 = 590 * spaces, qa2 = 200 * spaces;
  const std::vector<std::string> lines = lines_of(all, "＊ 通 り 別 耐 力 集 計 表 ＊");
  bool first = false;
  for (const std::string& l : lines) {
    if (!std::regex_search(l, std::regex("^\\s*2F\\s+Ｘ\\s+Y1\\s"))) continue;
    const std::vector<double> v = numbers(l);
    ASSERT_GE(v.size(), 5u) << l;
    EXPECT_NEAR(v[0], 10.01, 5e-4) << l;
    EXPECT_NEAR(v[1], qa1, 0.006) << l;
    EXPECT_NEAR(v[2], qa2, 0.006) << l;
    EXPECT_NEAR(v[3], qa1 * 10.01 / 0.91 * 1.5, 0.006) << l;
    EXPECT_NEAR(v[4], qa2 * 10.01 / 0.91 * 1.0, 0.006) << l;
    first = true;
    break;
  }
  EXPECT_TRUE(first) << "the first line of the capacity by wall line";
}

// Every page of the chapters of samples 1 to 3 against its reference image.
class CalcChapters : public ::testing::TestWithParam<int> {};

TEST_P(CalcChapters, PagesMatchTheirReferences) {
  kobu_test::TempRoot root;
  const std::string pdf = print_sample_items(root, GetParam(), kChapters);
  int pages = 0;
  const std::string all = all_pages_text(pdf, pages);
  ASSERT_GT(pages, 0) << pdf;
  for (const char* heading : {"＊ 必 要 壁 量 ＊", "＊ 壁 軸 力 の 算 定 表 ＊", "＊ 床 荷 重 表 ＊", "＊ 壁 荷 重 表 ＊"})
    EXPECT_NE(all.find(heading), std::string::npos) << heading;
  pages_match_references(pdf, pages, "calc-sample" + std::to_string(GetParam()) + "-");
}

INSTANTIATE_TEST_SUITE_P(Shipped, CalcChapters, ::testing::Values(1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& i) { return "Sample" + std::to_string(i.param); });

}  // namespace
