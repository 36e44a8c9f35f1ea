// The result lists of the vertical and lateral analysis of the shipped samples as the
// designer prints them: the suite installed into a fresh root, the main job calculating the
// sample, the installed viewer printing the lists to PDF. The printed numbers are checked
// against relations that hold whatever the engine computed: each storey's total is the sum
// of its walls and the axial force accumulates from the top; the floor area of the wall
// quantity from the spans; Qi = Ci x ΣWi with Ai from αi and T; the drift angle from h and δ
// and Rs from the mean; e, re and Re from the centres, ΣD and KR; ΣD is the storey
// stiffness of the drift list. The concrete sample lists only its concrete storeys and
// judges its concrete storey's drift at 1/2000, as the stiffness stage does. Every page matches
// its reference image.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <ostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/recfile/recfile.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/input.h"
#include "platform/plat_text.h"
#include "tests/support/temp_root.h"
#include "tests/viewer/lists/sample_print.h"
#include "tests/viewer/pdf_check.h"

namespace {

struct result_sample {
  int number;
  std::vector<int> items;   // the result items the sample offers
  double storey_area;       // floor area of a storey without cantilevers, m2 (0: not checked)
  bool concrete;            // its lowest storey is of wall-type concrete
};
const result_sample kResultSamples[] = {
    {3, {99, 101, 103, 104, 106, 115, 116, 124, 125}, 10.01 * 7.28, false},
    {4, {99, 101, 103, 104, 106, 109, 115, 116, 117, 119, 120, 122, 123, 124, 125}, 0, true},
};

void PrintTo(const result_sample& s, std::ostream* os) { *os << "sample " << s.number; }

class ResultSamples : public ::testing::TestWithParam<result_sample> {
 protected:
  std::string print_sample(const result_sample& s) {
    std::string items;
    for (int i : s.items) items += " " + std::to_string(i);
    return print_sample_items(root, s.number, items);
  }
  kobu_test::TempRoot root;
};

TEST_P(ResultSamples, PrintedResultsHoldTheirRelations) {
  const result_sample& s = GetParam();
  const std::string pdf = print_sample(s);
  int pages = 0;
  const std::string all = all_pages_text(pdf, pages);
  ASSERT_GT(pages, 0) << pdf;

  ASSERT_EQ(wfc_ini_read(), 0);
  ASSERT_EQ(wfc_project_set(1), 0);
  // The column storeys (柱階) of the storey table, top first (storeys nS down to 0, the
  // foundation row last), by which the sheets name walls, and the column storeys of the
  // concrete rows (the foundation row is none).
  std::vector<std::string> levels;
  std::set<std::string> concrete;
  const int32_t rows = wfc_rcnt(WF_WKAI);
  for (int32_t r = 0; r < rows; ++r) {
    wkai_rec a{};
    ASSERT_GE(wfc_read(WF_WKAI, r, 1, &a, sizeof a), 0);
    if (r > 0) levels.push_back(trimmed(a.storey, sizeof a.storey));
    if (r > 0 && r < rows - 1 && a.kind == 1) concrete.insert(trimmed(a.storey, sizeof a.storey));
  }
  ASSERT_GE(levels.size(), 2u);

  // Wall axial forces: a storey's total long-term load is the sum of its walls' (each
  // printed to 0.01); its axial force adds the storeys above; the lowest one is the sum the
  // heading states, split into X and Y.
  {
    const std::regex wall("^(.*?)\\s(\\d+)\\s+(\\S+)\\s+((?:-?\\d+\\.\\d\\d\\s+){10}-?\\d+\\.\\d\\d)\\s*$");
    const std::regex total("^(.*?)\\s(\\S+)\\s+((?:-?\\d+\\.\\d\\d\\s+){10}-?\\d+\\.\\d\\d)\\s*$");
    std::map<std::string, double> load;
    std::map<std::string, int> walls;
    std::vector<std::pair<std::string, std::vector<double>>> totals;
    std::string storey;
    bool in_totals = false;
    for (const std::string& l : lines_of(all, "＊ 壁 軸 力 表 ＊")) {
      std::smatch m;
      if (l.find("階合計") != std::string::npos) in_totals = true;
      if (!in_totals && std::regex_match(l, m, wall)) {
        std::istringstream prefix(m[1].str());
        for (std::string t; prefix >> t;)
          if (std::find(levels.begin(), levels.end(), t) != levels.end()) storey = t;
        ASSERT_FALSE(storey.empty()) << l;
        load[storey] += numbers(m[4].str())[9];
        ++walls[storey];
      } else if (in_totals && std::regex_match(l, m, total)) {
        totals.emplace_back(m[2].str(), numbers(m[3].str()));
      }
    }
    ASSERT_EQ(totals.size(), levels.size()) << "one total line per storey";
    double above = 0;
    for (size_t i = 0; i < totals.size(); ++i) {
      const auto& [name, v] = totals[i];
      EXPECT_EQ(name, levels[i]) << "totals from the top";
      EXPECT_NEAR(v[9], load[name], 0.005 * (walls[name] + 1)) << name;
      EXPECT_NEAR(v[10], above + v[9], 0.011) << name;
      above = v[10];
    }
    const double lowest = heading_value(all, "最下層軸力合計");
    EXPECT_NEAR(lowest, totals.back().second[10], 0.006);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(all, m, std::regex("\\( X :\\s*(-?\\d+\\.\\d+)\\s+Y :\\s*(-?\\d+\\.\\d+)")));
    EXPECT_NEAR(std::stod(m[1]) + std::stod(m[2]), lowest, 0.011);
  }

  // Floor areas: area + half the cantilevers, each to whole thousandths first, a row per floor
  // named by the storey standing on it (the name of the storey the level above tops); a storey
  // without cantilevers of the plain sample has the area of its spans. The top level (the
  // roof's) is no storey's floor and gives no area.
  {
    const std::regex area("^\\s*(\\S+)\\s+(-?\\d+\\.\\d\\d)\\s+(-?\\d+\\.\\d\\d)\\s+(-?\\d+\\.\\d{3})\\s*$");
    std::map<std::string, std::string> printed;
    for (const std::string& l : lines_of(all, "＊ 壁 量 算 定 用 床 面 積 ＊")) {
      std::smatch m;
      if (std::regex_match(l, m, area)) printed[m[1].str()] = m[4].str();
    }
    const int32_t n = wfc_rcnt(WF_KW_STOR);
    ASSERT_GT(n, 0);
    for (int32_t r = 0; r + 1 < n; ++r) {
      kw_stor_rec st{}, above{};
      ASSERT_GE(wfc_read(WF_KW_STOR, r, 1, &st, sizeof st), 0);
      ASSERT_GE(wfc_read(WF_KW_STOR, r + 1, 1, &above, sizeof above), 0);
      const std::string name = trimmed(above.name2, sizeof above.name2);
      ASSERT_EQ(printed.count(name), 1u) << name;
      char want[32];
      const long a = static_cast<long>(std::trunc(st.si * 1000.0f)), b = static_cast<long>(std::trunc(st.csi * 1000.0f));
      std::snprintf(want, sizeof want, "%.3f", static_cast<double>(a + b / 2) / 1000);
      EXPECT_EQ(printed[name], want) << name;
      if (s.storey_area > 0 && st.csi == 0) {
        std::snprintf(want, sizeof want, "%.3f", std::trunc(s.storey_area * 1000 + 1e-6) / 1000);
        EXPECT_EQ(printed[name], want) << name << " from the spans";
      }
    }
    EXPECT_EQ(printed.size(), static_cast<size_t>(n - 1));
  }

  // Storey shears: Qi = Ci ΣWi, Ci = Z Rt Ai Co, Ai = 1 + (1/√α - α) 2T / (1 + 3T), α the
  // ratio of ΣWi to that of the lowest storey above ground, Pi the increase of Qi.
  {
    const double Z = heading_value(all, "Z"), T = heading_value(all, "固有周期 T \\(X\\)"),
                 Rt = heading_value(all, "振動特性係数 Rt \\(X\\)"), Co = heading_value(all, "標準せん断力係数 Co \\(X\\)");
    ASSERT_FALSE(std::isnan(Z + T + Rt + Co)) << all;
    const std::string v = "(-?\\d+\\.\\d+)", d = "(--|-?\\d+\\.\\d+)";
    const std::regex row("^\\s*([XY])?\\s+(\\S+)\\s+" + v + "\\s+" + d + "\\s+" + v + "\\s+" + v + "\\s+" + d + "\\s+" + v +
                         "\\s+" + v + "\\s+" + v + "\\s+" + d + "\\s+" + d + "\\s+" + v + "\\s+" + v + "\\s*$");
    struct shear {
      std::string dir, storey;
      double sum, alpha, ai, ci, qi, pi;
    };
    std::vector<shear> got;
    std::string dir;
    for (const std::string& l : lines_of(all, "＊ 地 震 層 せ ん 断 力 ＊")) {
      std::smatch m;
      if (!std::regex_match(l, m, row)) continue;
      if (m[1].matched) dir = m[1].str();
      got.push_back({dir, m[2].str(), std::stod(m[6]), std::stod(m[8]), std::stod(m[9]), std::stod(m[10]),
                     std::stod(m[13]), std::stod(m[14])});
    }
    ASSERT_EQ(got.size() % 2, 0u);
    ASSERT_GE(got.size(), 4u);
    const size_t half = got.size() / 2;
    EXPECT_EQ(got.front().dir, "X");
    EXPECT_EQ(got[half].dir, "Y");
    for (size_t h = 0; h < 2; ++h) {
      double lowest = 0;
      for (size_t i = h * half; i < (h + 1) * half; ++i)
        if (got[i].alpha > 0.9995) lowest = got[i].sum;
      ASSERT_GT(lowest, 0);
      double q_above = 0;
      for (size_t i = h * half; i < (h + 1) * half; ++i) {
        const shear& g = got[i];
        if (g.alpha == 0) continue;  // the row below ground level carries no shear here
        EXPECT_NEAR(g.qi, g.ci * g.sum, 0.0005 * g.sum + 0.01) << g.dir << g.storey;
        EXPECT_NEAR(g.alpha, g.sum / lowest, 0.0006) << g.storey;
        const double ai = 1 + (1 / std::sqrt(g.alpha) - g.alpha) * 2 * T / (1 + 3 * T);
        EXPECT_NEAR(g.ai, ai, 0.004) << g.storey;
        EXPECT_NEAR(g.ci, Z * Rt * g.ai * Co, 0.0011) << g.storey;
        EXPECT_NEAR(g.pi, g.qi - q_above, 0.011) << g.storey;
        q_above = g.qi;
      }
    }
  }

  // Drift: 1/n with n = h / δ (δ printed to 0.001 cm); Rs = n over the mean of n; both
  // judged against their limits; the concrete storey takes the stiffness stage's 1/2000 and
  // shows no Rs.
  std::map<std::string, double> stiffness;  // "X2F" -> K
  {
    const std::string v = "(-?\\d+\\.\\d+)";
    const std::regex row("^\\s*([XY])\\s+(\\S+)\\s+" + v + "\\s+" + v + "\\s+" + v + "\\s+" + v +
                         "\\s+1/(\\d+)\\s+1/(\\d+)\\s+(ＯＫ|ＮＧ)(.*)$");
    const std::regex rs("^(?:\\s+(\\d+))?\\s+(\\d\\.\\d{3})\\*?\\s+0\\.6\\s+(ＯＫ|ＮＧ)\\s+(\\d+\\.\\d\\d)\\s*$");
    std::map<std::string, double> mean;
    struct drift {
      std::string dir, storey;
      long n, limit;
      double rs;  // -1 none
    };
    std::vector<drift> got;
    for (const std::string& l : lines_of(all, "＊ 層 間 変 形 角 お よ び 剛 性 率 の 算 定 ＊")) {
      std::smatch m;
      if (!std::regex_match(l, m, row)) continue;
      const double h = std::stod(m[5]), delta = std::stod(m[6]);
      const long n = std::stol(m[7]), limit = std::stol(m[8]);
      stiffness[m[1].str() + m[2].str()] = std::stod(m[4]);
      // δ printed to 0.001 cm lies within half of that of the one n was computed from.
      EXPECT_GE(static_cast<double>(n), h / (delta + 0.0005) - 1) << l;
      if (delta > 0.0005) {
        EXPECT_LE(static_cast<double>(n), h / (delta - 0.0005) + 1) << l;
      }
      EXPECT_EQ(m[9].str(), n >= limit ? "ＯＫ" : "ＮＧ") << l;
      const std::string rest = m[10].str();
      std::smatch r;
      double ratio = -1;
      if (std::regex_match(rest, r, rs)) {
        ratio = std::stod(r[2]);
        if (r[1].matched) mean[m[1].str()] = std::stod(r[1]);
        EXPECT_EQ(r[3].str(), ratio > 0.6 ? "ＯＫ" : "ＮＧ") << l;
      }
      got.push_back({m[1].str(), m[2].str(), n, limit, ratio});
    }
    ASSERT_GE(got.size(), 2u);
    for (const drift& g : got) {
      const bool lowest = &g == &got.back() || (&g + 1)->dir != g.dir;
      if (s.concrete && lowest) {
        EXPECT_EQ(g.limit, 2000) << g.dir << g.storey;
        EXPECT_LT(g.rs, 0) << g.dir << g.storey;
        continue;
      }
      EXPECT_EQ(g.limit, 150) << g.dir << g.storey;
      ASSERT_EQ(mean.count(g.dir), 1u) << g.dir;
      EXPECT_NEAR(g.rs, static_cast<double>(g.n) / mean[g.dir], 0.004) << g.dir << g.storey;
    }
  }

  // Eccentricity: e = (g - rigid) x 100 cm, re = √(KR / ΣD), Re = |e of the other direction|
  // / re; ΣD is the drift list's stiffness K.
  {
    const std::string v = "(-?\\d+\\.\\d+)";
    const std::regex row("^\\s*([XY])?\\s+(\\S+)\\s+" + v + "\\s+" + v + "\\s+" + v + "\\s+" + v +
                         "\\s+(\\d\\.\\d+e[+-]\\d+)\\s+" + v + "\\s+(\\d\\.\\d{3})\\*?\\s+(ＯＫ|ＮＧ)\\s+" + v + "\\s*$");
    const double limit = std::regex_search(all, std::regex("制限値 Re\\s+<\\s*0\\.15")) ? 0.15 : 0.3;
    struct ecc {
      double e, re, ratio;
    };
    std::map<std::string, ecc> got;  // "X2F"
    std::string dir;
    for (const std::string& l : lines_of(all, "＊ 偏 心 率 ＊")) {
      std::smatch m;
      if (!std::regex_match(l, m, row)) continue;
      if (m[1].matched) dir = m[1].str();
      const double g = std::stod(m[3]), rigid = std::stod(m[4]), e = std::stod(m[5]), sum = std::stod(m[6]),
                   kr = std::stod(m[7]), re = std::stod(m[8]), ratio = std::stod(m[9]);
      EXPECT_NEAR(e, (g - rigid) * 100, 0.11) << l;
      EXPECT_NEAR(re, std::sqrt(kr / sum), 0.002 * re + 0.01) << l;
      EXPECT_EQ(m[10].str(), ratio < limit ? "ＯＫ" : "ＮＧ") << l;
      const std::string key = dir + m[2].str();
      ASSERT_EQ(stiffness.count(key), 1u) << key;
      EXPECT_NEAR(sum, stiffness[key], 0.0051) << key;
      got[key] = {e, re, ratio};
    }
    ASSERT_GE(got.size(), 2u);
    for (const auto& [key, x] : got) {
      const std::string other = (key[0] == 'X' ? "Y" : "X") + key.substr(1);
      ASSERT_EQ(got.count(other), 1u) << other;
      EXPECT_NEAR(x.ratio, std::fabs(got[other].e) / x.re, 0.0011) << key;
    }
  }

  // The concrete lists show only the concrete storeys.
  if (s.concrete) {
    ASSERT_FALSE(concrete.empty());
    std::set<std::string> listed;
    const std::regex row("^\\s*(\\S+)\\s+\\d+\\.\\d\\d\\s+\\d+\\s.*(ＯＫ|ＮＧ).*$");
    for (const std::string& l : lines_of(all, "＊ 壁 量 の 検 討 (1) ＊")) {
      std::smatch m;
      if (std::regex_match(l, m, row)) listed.insert(m[1].str());
    }
    EXPECT_EQ(listed, concrete);
  }
  wfc_closeall();

  pages_match_references(pdf, pages, "results-sample" + std::to_string(s.number) + "-");
}

INSTANTIATE_TEST_SUITE_P(Shipped, ResultSamples, ::testing::ValuesIn(kResultSamples),
                         [](const ::testing::TestParamInfo<result_sample>& i) { return "Sample" + std::to_string(i.param.number); });

}  // namespace
