// The capacity comparison graph and the storey-shear graph: their axis tops, the storeys they
// draw and leave out, their colours and fills for equal values, a record that cannot be read,
// and their calls on the screen and on paper, printed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "common/recfile/records/capacity.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/seismic.h"
#include "platform/plat_png.h"
#include "platform/plat_text.h"
#include "tests/viewer/figures/figure_fixture.h"
#include "tests/viewer/pdf_check.h"
#include "viewer/figures/fig_graphs.h"
#include "viewer/page/calout.h"

namespace {

constexpr int16_t kCapacityItem = 189, kShearItem = 155;

TEST(GraphAxis, TopsOfTheLargestValue) {
  const struct {
    double largest;
    int32_t top;
  } cases[] = {{7.2, 8},     {47.5, 50},   {95.3, 100}, {123.4, 200}, {123.0, 123}, {250.0, 250},
               {250.1, 300}, {9.5, 10},    {10.0, 10},  {99.01, 100}, {0.4, 1},
               // Every value 0 (or none): drawn as 1.
               {0.0, 1},     {-3.0, 1}};
  for (const auto& c : cases) EXPECT_EQ(graph_axis_top(c.largest), c.top) << c.largest;
}

class Graphs : public Frame {
 protected:
  // Storeys from the lowest: names 1F, 2F, ... in the WKAI rows (top storey first, row 0 the
  // roof), heights as given.
  void storeys(int above, int basement, int penthouse, std::vector<int32_t> heights) {
    kobu_test::building b;
    b.above = above;
    b.basement = basement;
    b.penthouse = penthouse;
    b.xspans = {3640};
    b.yspans = {3640};
    open(b);
    std::vector<wkai_rec> kai(static_cast<size_t>(above + penthouse + 1));
    ASSERT_GE(wfc_read(WF_WKAI, 0, static_cast<int32_t>(kai.size()), kai.data()), 0);
    const int n = above + penthouse;
    for (int i = 1; i <= n; ++i) {
      wkai_rec& r = kai[static_cast<size_t>(n + 1 - i)];
      const std::string name = std::to_string(i) + "F";
      std::memset(r.storey, 0, sizeof r.storey);
      std::memcpy(r.storey, name.c_str(), name.size());
      r.height = heights[static_cast<size_t>(i - 1)];
    }
    put(WF_WKAI, kai);
  }
  static ckw_kai_rec capacity(double xr, double xl, double yr, double yl, double need) {
    ckw_kai_rec r{};
    r.Qu[0][0] = xr, r.Qu[0][1] = xl, r.Qu[1][0] = yr, r.Qu[1][1] = yl;
    r.Qun[0][0] = r.Qun[0][1] = r.Qun[1][0] = r.Qun[1][1] = need;
    return r;
  }
  // Storey shears of every KW_JIS pair from the lowest (X, Y), the wind accumulations of the
  // storeys from the top.
  void shears(const std::vector<std::pair<float, float>>& pairs, const std::vector<std::pair<float, float>>& wind) {
    std::vector<kw_jis_rec> j;
    for (const auto& [x, y] : pairs) {
      kw_jis_rec a{};
      a.qi = x;
      j.push_back(a);
      a.qi = y;
      j.push_back(a);
    }
    put(WF_KW_JIS, j);
    std::vector<kw_wind_rec> w(wind.size());
    std::vector<kw_wind2_rec> w2;
    for (const auto& [x, y] : wind) {
      kw_wind2_rec r{};
      r.shear[0] = x, r.shear[1] = y;
      w2.push_back(r);
    }
    put(WF_KW_WIND, w);
    put(WF_KW_WIND2, w2);
  }
  // The graph of item painted on a 700 x 500 window, its calls recorded.
  void show(int16_t item) {
    surf.resize(700, 500, 0xFFFFFF);
    dc = ras_dc{};
    dc.surf = &surf;
    rec.lines.clear();
    fig_record(&rec);
    ASSERT_NE(view().hooks.graph_draw, nullptr);
    EXPECT_EQ(view().hooks.graph_draw(item, CALOUT_PAINT, &dc), 1);
    fig_record(nullptr);
  }
  // The graph printed on a page of its own in a job at path, its calls recorded.
  void print(int16_t item, const std::string& path) {
    ASSERT_EQ(prn_start_job(path, 1, 0, "1.0", 9, "", 0), 0);
    page_title_set(sj("＊＊＊    データリスト    ＊＊＊"));
    rec.lines.clear();
    fig_record(&rec);
    EXPECT_EQ(Call_calout(CALOUT_PRINT, item), 0);
    fig_record(nullptr);
    ASSERT_EQ(prn_end_job(0), 0);
  }
  // The x of the circles drawn at level y (screen ellipses, by their centres).
  std::vector<int> circles_at(int y) const {
    std::vector<int> xs;
    const std::regex re(R"(scr ellipse ([0-9A-F]{6}) [0-9A-F]{6} \((-?\d+),(-?\d+)\)-\((-?\d+),(-?\d+)\))");
    for (const std::string& l : rec.lines) {
      std::smatch m;
      if (std::regex_match(l, m, re) && (std::stoi(m[3]) + std::stoi(m[5])) / 2 == y)
        xs.push_back((std::stoi(m[2]) + std::stoi(m[4])) / 2);
    }
    std::sort(xs.begin(), xs.end());
    return xs;
  }
  std::vector<std::string> colours_of(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& l : lines(prefix)) out.push_back(l.substr(prefix.size(), 6));
    return out;
  }
  std::string log() { return plat_cp932_to_utf8(viewlog()); }
  void golden(const char* name, int16_t item) {
    show(item);
    std::string calls = "screen\n" + fig_rec_joined(rec);
    print(item, "C:\\KOBU\\G.PDF");
    calls += "paper\n" + fig_rec_joined(rec);
    const std::string ref = kobu_test::source_dir() + "/tests/viewer/figures/ref/" + name + ".txt";
    if (const char* u = std::getenv("KOBU_UPDATE_REFERENCES"); u && std::string(u) == "1")
      kobu_test::TempRoot::write_file(ref, calls);
    EXPECT_EQ(calls, kobu_test::TempRoot::read_file(ref)) << name;
  }
};

// The screen layout of a 700 x 500 client area, by hand: characters 6 x 13 pixels; columns
// 7 cw + ((700 - 9 cw) / 19) b = 42 + 34 b; the value 0 at x[1] = 76 (X) and x[11] = 416 (Y),
// the axis top at x[9] = 348 and x[19] = 688; levels 5 lh + ((500 - 8 lh) / (rows + 1)) (rows +
// 1 - k).
constexpr int kX0 = 76, kY0 = 416, kAcross = 272;

TEST_F(Graphs, CapacityLeavesOutALowStoreyAndMarksEqualLoadings) {
  // Three storeys, the second 499 mm high: its record (which would set the axis to 1000) is
  // not read, and the third storey takes the second row.
  storeys(3, 0, 0, {2800, 499, 2700});
  put(WF_CKW_KAI, std::vector<ckw_kai_rec>{capacity(39.95, 39.99, 30, 20, 10), capacity(1000, 1000, 1000, 1000, 1000),
                                           capacity(24.5, 24.51, 12, 8, 5)});
  const graph_values g = capacity_graph_values(kCapacityItem);
  ASSERT_EQ(g.a.size(), 2u);
  EXPECT_EQ(g.skipped, 1);
  EXPECT_EQ(g.names, (std::vector<std::string>{"1F", "3F"}));
  EXPECT_EQ(graph_axis_top(g.largest), 40);
  show(kCapacityItem);
  // Two rows drawn: levels 65 + 145 (3 - k), the lowest storey at 355, the next at 210.
  const int step = (500 - 8 * 13) / 3;
  EXPECT_EQ(step, 132);
  const int row0 = 65 + 2 * step, row1 = 65 + step;
  // Row 0: X right 39.95 and X left 39.99 (equal to a tenth) just inside the axis top 40; Y 30
  // and 20; Qun 10 for each. q = 272 / 40 = 6.8 pixels a kN, truncated.
  EXPECT_EQ(circles_at(row0), (std::vector<int>{kX0 + 68, kX0 + 68, kX0 + kAcross - 1, kX0 + kAcross - 1, kY0 + 68,
                                                kY0 + 68, kY0 + 136, kY0 + 204}));
  EXPECT_EQ(circles_at(row1), (std::vector<int>{kX0 + 34, kX0 + 34, kX0 + 166, kX0 + 166, kY0 + 34, kY0 + 34,
                                                kY0 + 54, kY0 + 81}));
  // The X capacities of both loadings agree to a tenth in both rows: one magenta segment each
  // (and magenta circles); the Y ones are red (right) and blue (left).
  const std::vector<std::string> solid = colours_of("scr line 0 1 ");
  EXPECT_EQ(std::count(solid.begin(), solid.end(), "FF00FF"), 2);  // X Qu, both loadings
  EXPECT_EQ(std::count(solid.begin(), solid.end(), "0000FF"), 1);      // Y right Qu
  EXPECT_EQ(std::count(solid.begin(), solid.end(), "FF0000"), 1);      // Y left Qu
  // The required capacities (dotted) are the same for both loadings in both panels.
  const std::vector<std::string> dotted = colours_of("scr line 2 1 ");
  EXPECT_EQ(std::count(dotted.begin(), dotted.end(), "FF00FF"), 4);
  // The axis labels: 0, 20, 40 under each panel.
  for (const char* t : {"\"0\"", "\"20\"", "\"40\""})
    EXPECT_EQ(std::count_if(rec.lines.begin(), rec.lines.end(), [&](const std::string& l) {
                return l.rfind("scr text 13", 0) == 0 && l.size() > strlen(t) && l.compare(l.size() - strlen(t), strlen(t), t) == 0;
              }),
              2)
        << t;
  // Paper: the equal loadings' circles are grey, the others white (right) and black (left).
  print(kCapacityItem, "C:\\KOBU\\C.PDF");
  const std::vector<std::string> fills = lines("prt fill ");
  EXPECT_EQ(std::count(fills.begin(), fills.end(), "prt fill 3 1"), 2 * (2 + 2 + 2));  // X Qu, X Qun, Y Qun
  EXPECT_EQ(std::count(fills.begin(), fills.end(), "prt fill 1 1"), 1 + 2);  // legend, Y left Qu
}

TEST_F(Graphs, ShearDrawsTheStoreysAboveGroundAndThePenthouse) {
  // One basement, two storeys and a penthouse: KW_JIS pairs of the basement, the ground-level
  // row, 1F, 2F and the penthouse. The basement's 123.4 kN is not drawn but sets the axis to 200.
  storeys(2, 1, 1, {2800, 2700, 2000});
  shears({{123.4f, 0}, {90, 90}, {50, 60}, {30, 40}, {10, 12}}, {{5, 5}, {25, 30}, {50, 61}});
  const graph_values g = shear_graph_values();
  ASSERT_TRUE(g.ok);
  ASSERT_EQ(g.a.size(), 3u);
  EXPECT_EQ(g.names, (std::vector<std::string>{"1F", "2F", "3F"}));
  EXPECT_EQ(graph_axis_top(g.largest), 200);
  show(kShearItem);
  const int step = (500 - 8 * 13) / 4, row0 = 65 + 3 * step;
  // q = 272 / 200 = 1.36: 1F X seismic 50 and wind 50 (equal, magenta), Y 60 and 61.
  EXPECT_EQ(circles_at(row0), (std::vector<int>{kX0 + 68, kX0 + 68, kY0 + 81, kY0 + 82}));
  const std::vector<std::string> segments = colours_of("scr line 0 1 ");
  EXPECT_EQ(segments.size(), 2u * 2u * 2u);
  // The penthouse row: seismic 10 and 12 against wind 5 and 5, no circle where the two agree.
  EXPECT_EQ(circles_at(65 + step), (std::vector<int>{kX0 + 6, kX0 + 13, kY0 + 6, kY0 + 16}));
  // The X panel's lowest segments are magenta only where both rows agree: 1F agrees, 2F (30
  // against 25) does not.
  EXPECT_EQ(std::count(segments.begin(), segments.end(), "FF00FF"), 0);
  // Basements are not storeys of the graph: a basement pair of 0 leaves the axis at the largest
  // drawn value.
  shears({{0, 0}, {90, 90}, {50, 60}, {30, 40}, {10, 12}}, {{5, 5}, {25, 30}, {50, 61}});
  EXPECT_EQ(graph_axis_top(shear_graph_values().largest), 90);  // the ground-level row's 90
}

TEST_F(Graphs, AnUnreadableRecordLeavesTheFrameWithoutCurves) {
  storeys(2, 0, 0, {2800, 2700});
  // Two storeys need two wind records; one is there.
  shears({{0, 0}, {20, 20}, {10, 10}}, {{5, 5}});
  show(kShearItem);
  EXPECT_EQ(lines("scr ellipse").size(), 2u);  // the legend's
  EXPECT_TRUE(colours_of("scr line 0 1 ").empty());
  EXPECT_EQ(lines("scr line 0 2 ").size(), 4u);  // the axes
  EXPECT_NE(log().find("storey shear graph: drawn without its curves"), std::string::npos) << log();
  // A capacity value that is not a number is drawn as 0 and said.
  put(WF_CKW_KAI, std::vector<ckw_kai_rec>{capacity(std::nan(""), 10, 10, 10, 5), capacity(8, 8, 8, 8, 4)});
  const graph_values c = capacity_graph_values(kCapacityItem);
  ASSERT_EQ(c.a.size(), 2u);
  EXPECT_EQ(c.a[0][0], 0);
  EXPECT_NE(log().find("is not a number the graph can draw"), std::string::npos) << log();
}

TEST_F(Graphs, CallsOnTheScreenAndOnPaperPrinted) {
  storeys(3, 0, 1, {2800, 499, 2700, 2000});
  put(WF_CKW_KAI, std::vector<ckw_kai_rec>{capacity(39.95, 39.99, 30, 20, 10), capacity(1, 1, 1, 1, 1),
                                           capacity(24.5, 24.51, 12, 8, 5)});
  shears({{0, 0}, {50, 60}, {30, 40}, {20, 22}, {10, 12}}, {{5, 5}, {25, 30}, {40, 45}, {50, 61}});
  golden("capacity_graph", kCapacityItem);
  golden("storey_shear_graph", kShearItem);
  // Both printed, each on a page of its own under the heading.
  ASSERT_EQ(prn_start_job("C:\\KOBU\\GRAPHS.PDF", 1, 0, "1.0", 9, "", 0), 0);
  page_title_set(sj("＊＊＊    データリスト    ＊＊＊"));
  EXPECT_EQ(Call_calout(CALOUT_PRINT, kCapacityItem), 0);
  EXPECT_EQ(Call_calout(CALOUT_PRINT, kShearItem), 0);
  ASSERT_EQ(prn_end_job(0), 0);
  const std::string pdf = root.host("C:\\KOBU\\GRAPHS.PDF");
  if (const char* keep = std::getenv("KOBU_KEEP_PDF")) std::filesystem::copy_file(pdf, keep, std::filesystem::copy_options::overwrite_existing);
  ASSERT_EQ(pdf_check::pages(pdf), 2);
  EXPECT_NE(pdf_check::text(pdf, 1).find("保有水平耐力比較グラフ"), std::string::npos);
  EXPECT_NE(pdf_check::text(pdf, 2).find("層せん断力グラフ"), std::string::npos);
  EXPECT_EQ(view().job.page_table[kCapacityItem], 1);
  EXPECT_EQ(view().job.page_table[kShearItem], 2);
  for (int p = 1; p <= 2; ++p) {
    const std::string name = p == 1 ? "capacity_graph" : "storey_shear_graph";
    pdf_check::matches_reference(pdf_check::render(pdf, p, 50, name), "figures", name);
  }
  // The window's pictures, kept beside the print when asked, to be looked at.
  if (const char* keep = std::getenv("KOBU_KEEP_PDF"))
    for (int16_t item : {kCapacityItem, kShearItem}) {
      show(item);
      ASSERT_TRUE(plat_save_png(surf, std::string(keep) + "-" + std::to_string(item) + ".png"));
    }
}

}  // namespace
