// The member checks every two-by-four calculation carries, on the printed document of each
// sample the main job calculates: the top plates (頭つなぎ), the subfloor sheathing (床下張), the
// anchor bolts through the sills (アンカーボルト・土台) and the secondary members (二次部材, and
// the built-up studs of 二次部材(たて枠)) print with a result on every region, line and member the
// sample enters, the summary counts the same and says of no check that it found nothing to
// check; the specification-rule sheet (仕様規定) prints its answers; sample 5's truss, overhang
// and basement design sheets print, and so do the stress tables and the stress-wall frame
// elevations. On sample 1 the allowables of each check are computed here by hand, on sample 7
// the rafters' stress and allowables under the snow of its multi-snow area; without its sill
// sample 1's summary says what the anchor and subfloor checks lacked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/sample_job.h"
#include "tests/support/temp_root.h"
#include "tests/viewer/pdf_check.h"

namespace {

// What a sample enters, counted from its script: top-plate regions (each marked rectangle,
// once per direction, on every two-by-four storey's top), lines the subfloor passes shear
// through (every bearing-wall line of a sheathed floor), lines with walls on a sill, and the
// secondary members by name (built-up studs apart).
struct member_sample {
  int number;
  int regions, subfloor_lines, anchor_lines;
  std::vector<std::string> members, studs;
};

const member_sample kMemberSamples[] = {
    // One region over the one bay; the ground floor's four lines; four walls on the sill.
    {1, 2, 4, 4, {"R1", "R2", "J1"}, {}},
    // One region under each of the two timber levels; two floors of four lines each.
    {2, 4, 8, 4, {"R1", "R2", "J1"}, {}},
    // Three regions (the inner walls on X4 and Y3 divide the plan) on two levels; the lines
    // Y1, Y3, Y5, X1, X4, X7 at both floors; the balcony joists, the ridge beam and the stud
    // under its middle strut.
    {3, 12, 12, 6, {"R1", "R2", "J1", "B1", "RB1"}, {"S1"}},
    // Two regions (X3) under each timber level; the third storey's floor of five lines; the
    // second storey's walls on the sill over the concrete storey, five lines.
    {4, 8, 5, 5, {"R1", "R2", "J1"}, {}},
    // Two regions under the roof; the ground floor's five lines; no rafters (the trusses).
    {5, 4, 5, 5, {"J1"}, {}},
    // As sample 2.
    {6, 4, 8, 4, {"R1", "R2", "J1"}, {}},
    // Sample 2's house in the multi-snow area: as sample 2.
    {7, 4, 8, 4, {"R1", "R2", "J1"}, {}},
};

void PrintTo(const member_sample& s, std::ostream* os) { *os << "sample " << s.number; }

// Pages whose text holds `heading`, joined.
std::string pages_with(const std::vector<std::string>& pages, const std::string& heading) {
  std::string out;
  for (const std::string& p : pages)
    if (p.find(heading) != std::string::npos) out += p;
  return out;
}

int count_matches(const std::string& text, const std::regex& re) {
  return static_cast<int>(std::distance(std::sregex_iterator(text.begin(), text.end(), re), std::sregex_iterator()));
}

// The checked and NG counts of a summary row "  <what>  checked  NG".
std::pair<int, int> summary_row(const std::string& job, const std::string& what) {
  std::smatch m;
  const std::regex re(std::regex_replace(what, std::regex(R"([()])"), R"(\$&)") + R"(\s+(\d+)\s+(\d+)\n)");
  if (!std::regex_search(job, m, re)) return {-1, -1};
  return {std::stoi(m[1]), std::stoi(m[2])};
}

std::string fixed(const char* fmt, double v) {
  char b[32];
  std::snprintf(b, sizeof b, fmt, v);
  return b;
}

class MemberSheets : public ::testing::TestWithParam<member_sample> {
 protected:
  // The main job on the sample; the pages of the document the summary names.
  void run() {
    const member_sample& s = GetParam();
    ASSERT_NO_FATAL_FAILURE(kobu_test::run_sample_job(root, s.number, &job));
    const size_t at = job.find("  document           ");
    ASSERT_NE(at, std::string::npos) << job;
    const std::string line = job.substr(at + 21, job.find('\n', at) - at - 21);
    pages = pdf_check::page_texts(line.substr(0, line.rfind(", ")));
    ASSERT_GT(pages.size(), 1u) << line;
  }
  kobu_test::TempRoot root;
  std::string job;
  std::vector<std::string> pages;
};

TEST_P(MemberSheets, PrintWithTheirResultsAndTheSummaryCountsThem) {
  ASSERT_NO_FATAL_FAILURE(run());
  const member_sample& s = GetParam();
  // The summary: each check with what it checked and no failure, none that found nothing.
  EXPECT_EQ(summary_row(job, "top plates (regions)"), std::make_pair(s.regions, 0)) << job;
  EXPECT_EQ(summary_row(job, "subfloor sheathing (lines)"), std::make_pair(s.subfloor_lines, 0)) << job;
  EXPECT_EQ(summary_row(job, "anchor bolts (lines on a sill)"), std::make_pair(s.anchor_lines, 0)) << job;
  EXPECT_EQ(summary_row(job, "secondary members"),
            std::make_pair(static_cast<int>(s.members.size() + s.studs.size()), 0)) << job;
  for (const char* none : {"top plates: ", "subfloor sheathing: ", "anchor bolts: ", "secondary members: "})
    EXPECT_EQ(job.find(std::string("                       ") + none), std::string::npos) << none << "\n" << job;
  // Top plates: a row per region and direction, judged in both cases.
  const std::string plates = pages_with(pages, "＊ 頭つなぎの検定 ＊");
  EXPECT_EQ(count_matches(plates, std::regex(R"([ＸＹ]\s+X\d+\s+Y\d+\s+X\d+\s+Y\d+\s+[0-9.]+\s.*E:OK W:OK)")),
            s.regions) << plates;
  // Subfloor: each line's seismic and wind transfer against the nailed boards' qa.
  const std::string subfloor = pages_with(pages, "＊ 床下張の検定 ＊");
  EXPECT_EQ(count_matches(subfloor, std::regex(R"(地震\s+[0-9.]+\s+[0-9.]+\s+[0-9.]+\s+[0-9.]+\s+ＯＫ)")), s.subfloor_lines)
      << subfloor;
  EXPECT_EQ(count_matches(subfloor, std::regex(R"(風圧\s+[0-9.]+\s+[0-9.]+\s+[0-9.]+\s+[0-9.]+\s+ＯＫ)")), s.subfloor_lines);
  // Anchor bolts: the sill DD1 (404 of D Fir-L 甲種２級, M12 of SS400, 59 mm in the sill) on
  // every line with walls, its bolt counts for both forces.
  const std::string anchors = pages_with(pages, "＊ ア ン カ ー ボ ル ト ・ 土 台 ＊");
  EXPECT_EQ(count_matches(anchors, std::regex(R"(59\.0\s+19\.20\s+12\.0\s+235\.0\s.*\s[1-9]\d*\s+[0-9.]+\s+[1-9]\d*\s*\n)")),
            s.anchor_lines) << anchors;
  // Secondary members: each on its sheet, bending and shear judged.
  const std::string secondary = pages_with(pages, "＊ 二 次 部 材 ＊");
  for (const std::string& m : s.members) {
    const std::regex head("部材 種別\\s+" + m + "\\s");
    std::smatch at;
    ASSERT_TRUE(std::regex_search(secondary, at, head)) << m << "\n" << secondary;
    const std::string block = at.suffix().str().substr(0, 1200);
    EXPECT_TRUE(std::regex_search(block, std::regex(R"(σ \(N/mm2\)\s+[0-9.]+ ≦\s+[0-9.]+\(fb\)\s+ＯＫ)"))) << m << block;
    EXPECT_TRUE(std::regex_search(block, std::regex(R"(τ \(N/mm2\)\s+[0-9.]+ ≦\s+[0-9.]+\(fs\)\s+ＯＫ)"))) << m << block;
  }
  // The deflections, which the sheet alone judges (the record holds no mark of them), and
  // every other judgement of the members: none fails.
  EXPECT_EQ(secondary.find("ＮＧ"), std::string::npos) << secondary;
  const std::string studs = pages_with(pages, "＊ 二 次 部 材 (た て 枠) ＊");
  EXPECT_EQ(studs.find("ＮＧ"), std::string::npos) << studs;
  EXPECT_EQ(studs.empty(), s.studs.empty());
  for (const std::string& m : s.studs) {
    EXPECT_TRUE(std::regex_search(studs, std::regex("部材\\s+" + m + "\\s+合わせたて枠"))) << studs;
    EXPECT_TRUE(std::regex_search(studs, std::regex(R"(たて枠 \(長期\)\s+[0-9.]+≦[0-9.]+\(Na\) ＯＫ)"))) << studs;
    EXPECT_TRUE(std::regex_search(studs, std::regex(R"(たて枠 \(短期\)\s+[0-9.]+≦[0-9.]+\(Nas\) ＯＫ)"))) << studs;
  }
  // The specification rules: answered, none left unentered.
  const std::string rules = pages_with(pages, "＊ 仕 様 規 定 ＊");
  EXPECT_NE(rules.find(s.number == 4 ? "階数＝3" : "階数≦2"), std::string::npos) << rules;
  EXPECT_NE(rules.find("仕様規定による"), std::string::npos) << rules;
  EXPECT_EQ(rules.find("未入力"), std::string::npos) << rules;
  // The whole submission: the stress tables and the stress-wall frame elevations.
  EXPECT_FALSE(pages_with(pages, "＊ 部 材 応 力 表       壁 応 力 ＊").empty());
  EXPECT_FALSE(pages_with(pages, "応力壁･ﾌﾚｰﾑ 軸組図").empty());
  if (s.number == 5) {
    for (const char* h : {"＊ 屋 根 ト ラ ス ＊", "＊ ト ラ ス 必 要 く ぎ 本 数 ＊", "＊ 屋 根 ト ラ ス 部 材 応 力 表 ＊",
                          "＊ オ ー バ ー ハ ン グ ＊", "＊ 地 下 室 の 設 計 ＊", "＊ 地 下 室 の 支 点 反 力 ＊"})
      EXPECT_FALSE(pages_with(pages, h).empty()) << h;
  }
  if (s.number == 3) {
    // The ridge beam on its three struts, two simple spans of 5.005 m: three 212 (114 x 286
    // mm) of D Fir-L 甲種特級 (Fb 36, size factor 0.63), the 3.64 m-wide strip at 700 N/m2:
    // its long-term line load and moment, Z = b d^2 / 6, and the allowable bending stress
    // long-term and short-term (the short-term with the snow, x 0.8).
    std::smatch at;
    ASSERT_TRUE(std::regex_search(secondary, at, std::regex("部材 種別\\s+RB1\\s")));
    const std::string rb = at.suffix().str().substr(0, 3000);
    const double w = 700 * 3.64;
    EXPECT_NE(rb.find(fixed("%.2f", 3 * 3.8 * 28.6 * 28.6 / 6)), std::string::npos) << rb;
    EXPECT_TRUE(std::regex_search(rb, std::regex(R"(ωl ωs \(N/m\)\s+)" + fixed("%.2f", w)))) << rb;
    EXPECT_TRUE(std::regex_search(rb, std::regex(R"(Ｍ \(N・m\)\s+)" + fixed("%.2f", 5.005 * 5.005 * w / 8)))) << rb;
    EXPECT_TRUE(std::regex_search(rb, std::regex(R"(ｆｂ \(N/mm2\)\s+)" + fixed("%.2f", 36 * 1.1 / 3 * 0.63) + R"(\s+)" +
                                                 fixed("%.2f", 36 * 2.0 / 3 * 0.63 * 0.8))))
        << rb;
  }
  if (s.number == 7) {
    // The rafters 210 of D Fir-L 甲種特級 (Fb 36, size factor 0.68) at 455 mm under the snow of
    // the multi-snow area, 2100 N/m2 long-term and 3000 short-term: judged against Fb x 1.43 /
    // 3 and 1.6 / 3 (the medium-long and medium-short durations); G + S on the 4/10 slope (s =
    // 1.077: the dead load 650 N/m2 over s, the snow times s) over L' = 318.5 s cm, on Z = b
    // d^2 / 6.
    std::smatch at;
    ASSERT_TRUE(std::regex_search(secondary, at, std::regex("部材 種別\\s+R1\\s")));
    const std::string r1 = at.suffix().str().substr(0, 1200);
    EXPECT_NE(r1.find(fixed("%.2f", 36 * 1.43 / 3 * 0.68)), std::string::npos) << r1;
    const double sl = std::sqrt(1.16), span = 3.185 * sl, w = 650 * 0.455 / sl + 3000 * 0.455 * sl;
    const double sigma = span * span * w / 8 * 1000 / (38 * 235.0 * 235 / 6);
    EXPECT_TRUE(std::regex_search(r1, std::regex(fixed("%.2f", sigma) + R"(\s*≦\s*)" + fixed("%.2f", 36 * 1.6 / 3 * 0.68) +
                                                 R"(\(fb\)\s+ＯＫ)")))
        << r1;
  }
  if (s.number != 1) return;
  // Sample 1 by hand. The top plate 204 (38 x 89 mm) of SPF 甲種２級 (Ft 11.4, size factor 1):
  // Ta = 2/3 x Ft x 100 x A / 1000 kN.
  EXPECT_NE(plates.find(fixed("%.2f", 2.0 / 3 * 11.4 * 100 * 3.8 * 8.9 / 1000)), std::string::npos) << plates;
  // The subfloor's CN50 into SPF (590 N a nail) at 150 mm on boards of 1820 (X lines) and 910
  // mm (Y lines): qa = ceil(B / s) / B x q1 x 1000 N/m.
  EXPECT_NE(subfloor.find(fixed("%.2f", 13.0 / 1820 * 590 * 1000)), std::string::npos) << subfloor;
  EXPECT_NE(subfloor.find(fixed("%.2f", 7.0 / 910 * 590 * 1000)), std::string::npos) << subfloor;
  // One bolt M12 (F 235) in the sill of Fe 19.2 over l = 89 - 30 mm: My = F d^3 / 6, the
  // yield factor the least of 1, sqrt(2 + 4 My / (Fe d l^2)) - 1 and d / l sqrt(4 My / (Fe
  // d^3)); Pa = 2/3 C Fe d l.
  const double d = 12, l = 59, fe = 19.2, my = 235 * d * d * d / 6;
  const double c = std::min({1.0, std::sqrt(2 + 4 * my / (fe * d * l * l)) - 1, d / l * std::sqrt(4 * my / (fe * d * d * d))});
  EXPECT_NE(anchors.find(fixed("%.1f", 2.0 / 3 * c * fe * d * l)), std::string::npos) << anchors;
  // The rafters 206 of SPF 甲種２級 under the short-term snow G + P + S, which governs them (the
  // wind's suction, though larger than the snow, lifts the roof's weight): fb = Fb 21.6 x 1.6 / 3
  // x the size factor 0.84.
  EXPECT_NE(secondary.find(fixed("%.2f(fb)", 21.6 * 1.6 / 3 * 0.84)), std::string::npos) << secondary;
}

// Sample 1 with its foundation beams' entry left without the sill: the anchor check and the
// ground floor's subfloor (whose lines count only over a sill) find nothing to check, and the
// summary says so under each, not a bare count of 0 under "no NG".
TEST(MemberSheetsWithoutSill, TheSummarySaysWhatTheChecksLacked) {
  kobu_test::TempRoot root;
  ASSERT_NO_FATAL_FAILURE(kobu_test::install_suite(root));
  std::string script = kobu_test::TempRoot::read_file(root.host() + "/c/KOBU/samples/sample1.txt");
  const std::string sill = "click left 5 348 72\nclick left 5 270 56\nkey Down\nkey Enter\n";
  const size_t at = script.find(sill);
  ASSERT_NE(at, std::string::npos);
  script.erase(at, sill.size());
  const std::string path = root.host() + "/nosill.txt";
  kobu_test::TempRoot::write_file(path, script);
  std::string job;
  ASSERT_NO_FATAL_FAILURE(kobu_test::run_script_job(root, path, &job));
  EXPECT_EQ(summary_row(job, "anchor bolts (lines on a sill)"), std::make_pair(0, 0)) << job;
  EXPECT_NE(job.find("                       anchor bolts: no sill entered"), std::string::npos) << job;
  EXPECT_EQ(summary_row(job, "subfloor sheathing (lines)"), std::make_pair(0, 0)) << job;
  EXPECT_NE(job.find("                       subfloor sheathing: no line of a sheathing region"), std::string::npos) << job;
  // The top plates do not stand on the sill.
  EXPECT_EQ(summary_row(job, "top plates (regions)"), std::make_pair(2, 0)) << job;
}

INSTANTIATE_TEST_SUITE_P(Samples, MemberSheets, ::testing::ValuesIn(kMemberSamples),
                         [](const ::testing::TestParamInfo<member_sample>& i) {
                           return "Sample" + std::to_string(i.param.number);
                         });

}  // namespace
