// The figure frame without a building: the catalogue of figure items and the kinds' drawings,
// the two option remaps, the screen mapping and primitives (through the recorder), the paper
// labels and marks, and the plane geometry helpers.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "common/recfile/records/engine.h"
#include "common/recfile/records/masters.h"
#include "tests/viewer/viewer_test.h"
#include "viewer/core/items.h"
#include "viewer/figures/fig_ctx.h"
#include "viewer/figures/fig_device.h"
#include "viewer/figures/fig_geom.h"
#include "viewer/figures/fig_paper.h"
#include "viewer/figures/fig_render.h"
#include "viewer/figures/fig_screen.h"

namespace {

class Figures : public ViewerTest {
 protected:
  void SetUp() override {
    ViewerTest::SetUp();
    figs_reset();
    fig_record(&rec);
  }
  void TearDown() override {
    figs_reset();
    ViewerTest::TearDown();
  }
  // The recorded lines that start with the prefix.
  std::vector<std::string> lines(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& l : rec.lines)
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
  }
  // A screen view that maps model x to device x and model y to 100 - y.
  static void unit_view() {
    fig_screen_view& v = figs().scr;
    v = fig_screen_view{};
    v.cw = 1, v.ch = 2, v.s = 2;
    v.ox = -25, v.oy = 0, v.ymax = 100;
  }
  fig_recorder rec;
};

// ---- Catalogue and kinds ------------------------------------------------------------------

struct item_case {
  int item;
  int16_t code;
  int cls, kind;
  const char* name;
};
// The figure items of the output table by index, as the output table lists them.
const item_case kItems[] = {
    {62, -229, 2, 29, "屋根伏図"}, {63, -100, 1, 0, "壁略伏図"}, {64, -201, 2, 1, "床略伏図"},
    {65, -202, 2, 2, "梁略伏図"}, {66, -205, 2, 5, "片持梁・片持床伏図"}, {67, -217, 2, 17, "スラブ筋伏図"},
    {68, -214, 2, 14, "特殊荷重伏図"}, {69, -215, 2, 15, "片持特殊伏図"}, {70, -216, 2, 16, "節点状態伏図"},
    {71, -306, 3, 6, "壁･梁･開口 軸組図"}, {72, -319, 3, 19, "部材別反曲点軸図"}, {74, -120, 1, 20, "壁柱設定伏図"},
    {76, -221, 2, 21, "梁断面リスト伏図"}, {102, -503, 5, 3, "壁軸力伏図"}, {126, -409, 4, 9, "モーメント図 (長期)"},
    {127, -409, 4, 9, "モーメント図 (積雪)"}, {128, -409, 4, 9, "モーメント図 (地震)"},
    {129, -457, 4, 57, "モーメント図 (風)"}, {150, -104, 1, 4, "壁長伏図"}, {152, -307, 3, 7, "荷重壁･壁梁 軸組図"},
    {153, -318, 3, 18, "梁配筋個別配置 軸組図"}, {154, -408, 4, 8, "応力壁･ﾌﾚｰﾑ 軸組図"},
    {165, -123, 1, 23, "引抜伏せ図（地震）"}, {166, -124, 1, 24, "引抜伏せ図（風）"},
    {167, -125, 1, 25, "引抜伏せ図（雪＋地震）"}, {168, -126, 1, 26, "引抜伏せ図（雪＋風）"},
    {169, -122, 1, 22, "金物伏図"}, {182, -410, 4, 10, "節点ﾓｰﾒﾝﾄ図 左加力"}, {183, -411, 4, 11, "節点ﾓｰﾒﾝﾄ図 右加力"},
    {186, -412, 4, 12, "保有時応力図"}, {192, -127, 1, 27, "引抜伏せ図（保有）"}, {193, -128, 1, 28, "引抜伏せ図（雪＋保有）"},
    {194, -460, 4, 60, "断面検定比図(長期)"}, {195, -461, 4, 61, "断面検定比図(短期)"}, {196, -462, 4, 62, "梁のＣ,Ｍｏ,Ｑ図"},
    {197, -535, 5, 35, "壁軸力伏図（屋根）"}, {200, -136, 1, 36, "たて枠伏図"}, {203, -463, 4, 63, "崩壊ﾓｰﾒﾝﾄ図 左加力"},
    {204, -464, 4, 64, "崩壊ﾓｰﾒﾝﾄ図 右加力"}, {214, -232, 2, 32, "基礎荷重集中配置"}, {217, -231, 2, 31, "フーチング伏図"},
    {221, -233, 2, 33, "床（下）配置"}, {222, -234, 2, 34, "片持床（下）配置"}, {224, -351, 3, 51, "杭軸組図"},
    {245, -452, 4, 52, "杭モーメント図(Ｘ)"}, {246, -453, 4, 53, "杭モーメント図(Ｙ)"}, {259, -230, 2, 30, "基礎反力図(長期)"},
    {260, -454, 4, 54, "地中梁ﾓｰﾒﾝﾄ図(長期)"}, {261, -455, 4, 55, "地中梁ﾓｰﾒﾝﾄ図(積雪)"},
    {262, -456, 4, 56, "地中梁ﾓｰﾒﾝﾄ図(地震)"}, {263, -458, 4, 58, "地中梁ﾓｰﾒﾝﾄ図(風圧)"},
};

TEST_F(Figures, CatalogueListsTheFiftyOneFigureItemsByIndex) {
  const std::vector<fig_item_row>& cat = fig_catalogue();
  ASSERT_EQ(cat.size(), std::size(kItems));
  for (size_t i = 0; i < cat.size(); ++i) {
    const item_case& want = kItems[i];
    SCOPED_TRACE(want.item);
    EXPECT_EQ(cat[i].item, want.item);
    EXPECT_EQ(cat[i].code, want.code);
    EXPECT_EQ(cat[i].cls, want.cls);
    EXPECT_EQ(cat[i].kind, want.kind);
    EXPECT_EQ(outlst(want.item).code, want.code);
    EXPECT_EQ(std::string(outlst(want.item).name), s(want.name));
    EXPECT_EQ(fig_catalogue_row(want.item), &cat[i]);
  }
  // Neighbours of figure rows and the foundation figures below -899 are not in it.
  for (int item : {61, 73, 75, 0, 280}) EXPECT_EQ(fig_catalogue_row(item), nullptr) << item;
}

TEST_F(Figures, ClassAndKindTruncateTowardZero) {
  const struct {
    int16_t code;
    int cls, kind;
  } cases[] = {{-100, 1, 0}, {-229, 2, 29}, {-409, 4, 9}, {-503, 5, 3}, {-199, 1, 99}, {-899, 8, 99}};
  for (const auto& c : cases) {
    EXPECT_EQ(fig_code_class(c.code), c.cls) << c.code;
    EXPECT_EQ(fig_code_kind(c.code), c.kind) << c.code;
  }
}

TEST_F(Figures, EveryKindGoesToItsDrawingAndTheRestToNone) {
  const struct {
    int from, to;
    fig_drawing d;
  } groups[] = {
      {0, 0, FD_WALL_PLAN},         {1, 1, FD_FLOOR_PLAN},      {2, 2, FD_BEAM_PLAN},
      {3, 3, FD_AXIAL_PLAN},        {4, 4, FD_WALL_LENGTH},     {5, 5, FD_CANTILEVER},
      {6, 6, FD_ELEVATION},         {7, 7, FD_LOAD_WALL},       {51, 51, FD_LOAD_WALL},
      {8, 8, FD_STRESS_FRAME},      {9, 9, FD_MOMENT},          {52, 58, FD_MOMENT},
      {62, 62, FD_MOMENT},          {90, 90, FD_MOMENT},        {10, 11, FD_NODE_MOMENT},
      {12, 13, FD_CAPACITY_STRESS}, {14, 17, FD_SPECIAL_PLANS}, {18, 18, FD_BEAM_BARS},
      {19, 19, FD_INFLECTION},      {20, 20, FD_WALL_COLUMNS},  {21, 21, FD_BEAM_SECTIONS},
      {22, 28, FD_HARDWARE},        {29, 29, FD_ROOF},          {30, 30, FD_REACTION},
      {31, 31, FD_FOOTING},         {32, 32, FD_LOAD_CONC},     {33, 34, FD_LOWER_FLOOR},
      {35, 35, FD_ROOF_AXIAL},      {36, 36, FD_STUDS},         {60, 61, FD_CHECK_RATIO},
      {63, 64, FD_COLLAPSE},        {37, 50, FD_NONE},          {59, 59, FD_NONE},
      {65, 89, FD_NONE},            {-5, -1, FD_NONE},          {91, 99, FD_NONE},
  };
  int seen = 0;
  for (const auto& g : groups)
    for (int k = g.from; k <= g.to; ++k, ++seen) EXPECT_EQ(fig_kind_drawing(k), g.d) << "kind " << k;
  EXPECT_EQ(seen, 91 + 5 + 9);  // every kind 0-90 once, and the outside ones
}

TEST_F(Figures, EveryDrawingIsBoundAndTheDefaultKindsDrawNothing) {
  // Every drawing of the table is part of this build, so every figure item can be drawn; the
  // kinds of the default group have none.
  for (int d = 0; d < FD_DRAWINGS; ++d) EXPECT_NE(fig_drawing_routine(static_cast<fig_drawing>(d)), nullptr) << d;
  for (const fig_item_row& r : fig_catalogue()) EXPECT_EQ(fig_item_missing(r.item), "") << r.item;
  EXPECT_EQ(fig_drawing_routine(fig_kind_drawing(40)), nullptr);
  EXPECT_EQ(fig_drawing_routine(fig_kind_drawing(95)), nullptr);
  // An item drawn records its call; a figure with nothing to draw returns -1.
  EXPECT_EQ(draw_result_figure(FIG_SCREEN, FIG_CHECK, nullptr, 259, 1), -1);
  EXPECT_EQ(figs().item, 259);
  ASSERT_EQ(lines("fig ").size(), 1u);
  EXPECT_EQ(lines("fig ")[0], "fig draw_result_figure 0 0 item 259 level 1 kind 30");
}

TEST_F(Figures, OptionRemapsOfTheKinds) {
  bool seismic = false, wind = false;
  // Without HOKE and with the calculation option off every item keeps its kind.
  EXPECT_EQ(fig_item_kind(186), 12);
  EXPECT_EQ(fig_item_kind(128, &seismic, &wind), 9);
  EXPECT_FALSE(seismic || wind);
  EXPECT_EQ(fig_item_kind(129), 57);
  hoke_rec h{};
  h.capacity_forces = 1;
  put1(WF_HOKE, h);
  EXPECT_EQ(fig_item_kind(186), 90);
  EXPECT_EQ(fig_item_kind(128), 9);  // 9 is not 12: the capacity option leaves it
  // The calculation option makes 128 and 129 kind 12 even with the capacity option set.
  view().job.fig_variant = 1;
  EXPECT_EQ(fig_item_kind(128, &seismic, &wind), 12);
  EXPECT_TRUE(seismic && !wind);
  seismic = wind = false;
  EXPECT_EQ(fig_item_kind(129, &seismic, &wind), 12);
  EXPECT_TRUE(wind && !seismic);
  EXPECT_EQ(fig_item_kind(127), 9);
  EXPECT_EQ(fig_item_kind(186), 90);
  h.capacity_forces = 0;
  put1(WF_HOKE, h);
  EXPECT_EQ(fig_item_kind(186), 12);
}

// ---- Screen mapping and primitives --------------------------------------------------------

TEST_F(Figures, ScreenMappingTruncatesTowardZero) {
  fig_screen_view& v = figs().scr;
  v.cw = 10, v.ch = 21, v.s = 318, v.ox = 80, v.oy = 63, v.ymax = 3640, v.y_extra = 0;
  const struct {
    fig_mpt m;
    int x, y;
  } cases[] = {
      {{0, 0, 0}, 105, 63 + 240},            // 3640 x 21 / 318 = 240.4
      {{910, 3640, 0}, 105 + 57, 63},        // 2 x 910 x 10 / 318 = 57.2
      {{-910, 3700, 0}, 105 - 57, 63 - 3},   // both quotients negative: -57.2 and -3.96
      {{3640, 1820, 7}, 105 + 228, 63 + 120},
  };
  for (const auto& c : cases) {
    const ras_point d = scr_point(c.m);
    EXPECT_EQ(d.x, c.x) << c.m.x;
    EXPECT_EQ(d.y, c.y) << c.m.y;
  }
  // Room below level 0 moves every point up by y_extra.
  v.y_extra = 318;
  EXPECT_EQ(scr_point({0, 0, 0}).y, 63 + 240 - 21);
  // A point beyond the 32-bit range is kept far away, not wrapped round.
  v.s = 1;
  EXPECT_GT(scr_point({2000000000, 0, 0}).x, 1 << 29);
  EXPECT_LT(scr_point({-2000000000, 0, 0}).x, -(1 << 29));
}

TEST_F(Figures, MarkLengthOfTwoLineHeights) {
  fig_screen_view& v = figs().scr;
  v.ch = 21, v.s = 318;
  // 636 mm is exactly two line heights: not longer, so no mark.
  EXPECT_EQ(scr_scale_len(636), 0);
  EXPECT_EQ(scr_scale_len(650), 0);      // 650 x 21 / 318 = 42.9, still 42
  EXPECT_NEAR(scr_scale_len(700), 636, 1);  // 46 > 42: two line heights, 2 s
  v.s = 20;
  EXPECT_NEAR(scr_scale_len(5000), 40, 1);
}

TEST_F(Figures, SegmentClipAgainstTheRectangle) {
  const double r[4] = {0, 0, 100, 50};
  const struct {
    pt2d p, q;
    int result;
    pt2d p2, q2;
  } cases[] = {
      {{10, 10}, {90, 40}, 0, {10, 10}, {90, 40}},     // inside: unchanged
      {{-50, 25}, {50, 25}, 0, {0, 25}, {50, 25}},     // enters through the left side
      {{-50, 25}, {150, 25}, 0, {0, 25}, {100, 25}},   // crosses both sides
      {{50, -10}, {50, 60}, 0, {50, 0}, {50, 50}},     // upper and lower sides
      {{-50, -50}, {-10, 200}, 1, {-50, -50}, {-10, 200}},  // beside it
      {{200, 0}, {300, 50}, 1, {200, 0}, {300, 50}},
  };
  for (const auto& c : cases) {
    pt2d p = c.p, q = c.q;
    EXPECT_EQ(seg_clip(r, p, q), c.result) << c.p.x << "," << c.p.y;
    EXPECT_DOUBLE_EQ(p.x, c.p2.x);
    EXPECT_DOUBLE_EQ(p.y, c.p2.y);
    EXPECT_DOUBLE_EQ(q.x, c.q2.x);
    EXPECT_DOUBLE_EQ(q.y, c.q2.y);
  }
}

TEST_F(Figures, TextsAreAlignedByTheirLengthWithoutTrailingBlanks) {
  EXPECT_EQ(text_trim_len("W1  "), 2);
  EXPECT_EQ(text_trim_len("   "), 0);
  EXPECT_EQ(text_trim_len(""), 0);
  EXPECT_EQ(text_trim_len("A B"), 3);
  scr_text(nullptr, 0, 100, 40, "AB  ", 10);
  scr_text(nullptr, 1, 100, 40, "AB  ", 10);  // 2 characters of 5 pixels: starts 5 left
  scr_text(nullptr, 2, 100, 40, "ABCD", 12);  // 4 of 6: ends at 100
  scr_text(nullptr, 3, 100, 40, "AB", 10);    // no such alignment: nothing
  const std::vector<std::string> want = {"scr text 10 0 0 (100,40) \"AB  \"", "scr text 10 0 0 (95,40) \"AB\"",
                                         "scr text 12 0 0 (76,40) \"ABCD\""};
  EXPECT_EQ(lines("scr "), want);
}

// The natural spline through (0, 0), (10, 10), (20, 0) is S(x) = 1.5 x - 0.005 x^3 on the
// first piece (S''(10) = -0.3 from 4h M1 = 6 (-1 - 1)), mirrored on the second.
TEST_F(Figures, ThreePointCurveInAnyOrderIsTheSameCurve) {
  unit_view();
  const fig_mpt orders[3][3] = {{{0, 0, 0}, {10, 10, 0}, {20, 0, 0}},
                                {{20, 0, 0}, {10, 10, 0}, {0, 0, 0}},
                                {{10, 10, 0}, {0, 0, 0}, {20, 0, 0}}};
  std::vector<std::string> curves;
  for (const auto& pts : orders) {
    rec.lines.clear();
    scr_spline(nullptr, pts, FIG_PAINT, 0, 1, 0);
    const std::vector<std::string> l = lines("scr polyline");
    ASSERT_EQ(l.size(), 1u);
    curves.push_back(l[0]);
  }
  EXPECT_EQ(curves[1], curves[0]);
  EXPECT_EQ(curves[2], curves[0]);
  const std::string& c = curves[0];
  // Sample 1 at x = 1/3: 100 - 0.4998, both truncated.
  EXPECT_EQ(c.rfind("scr polyline 0 1 000000 61 (0,100) (0,99) ", 0), 0u) << c;
  // x = 5 (sample 15): 100 - 6.875; x = 10 (sample 30): the middle point; the last pinned.
  EXPECT_NE(c.find(" (5,93) "), std::string::npos) << c;
  EXPECT_NE(c.find(" (10,90) "), std::string::npos) << c;
  EXPECT_EQ(c.substr(c.size() - 9), " (20,100)") << c;
  // The check and measure passes draw nothing but grow the extent.
  rec.lines.clear();
  scr_spline(nullptr, orders[0], FIG_MEASURE, 0, 1, 0);
  EXPECT_TRUE(lines("scr ").empty());
}

TEST_F(Figures, PointsOneAboveTheOtherAreJoinedStraight) {
  unit_view();
  const fig_mpt pts[3] = {{10, 0, 0}, {10, 20, 0}, {10, 40, 0}};
  scr_spline(nullptr, pts, FIG_PAINT, 0, 1, 0);
  EXPECT_EQ(lines("scr "), std::vector<std::string>{"scr polyline 0 1 000000 3 (10,100) (10,80) (10,60)"});
}

TEST_F(Figures, ClippedPolygons) {
  figs().item = 63;
  view().pages.assign(VIEW_ITEMS, item_page{});
  page_figure& pf = view().pages[63].fig;
  const int32_t rect[4] = {100, 100, 200, 200};
  auto poly = [&](std::vector<ras_point> p) {
    rec.lines.clear();
    pf.ext_w = pf.ext_h = 0;
    return scr_polygon(FIG_PAINT, nullptr, static_cast<int>(p.size()), p.data(), 0x00FF00, 1, rect);
  };
  // Wholly outside: left out and the extent stays.
  EXPECT_EQ(poly({{300, 300}, {400, 300}, {400, 400}}), -1);
  EXPECT_TRUE(lines("scr ").empty());
  EXPECT_EQ(pf.ext_w, 0);
  // One corner inside.
  EXPECT_EQ(poly({{150, 150}, {400, 300}, {400, 400}}), 0);
  EXPECT_EQ(lines("scr polygon").size(), 1u);
  // Around the whole rectangle with no edge inside it: it covers it, so it is drawn.
  EXPECT_EQ(poly({{0, 0}, {300, 0}, {300, 300}, {0, 300}}), 0);
  EXPECT_EQ(lines("scr polygon").size(), 1u);
  EXPECT_EQ(pf.ext_w, 300 + 3 * figs().scr.cw);
  // Clockwise round it as well.
  EXPECT_EQ(poly({{0, 0}, {0, 300}, {300, 300}, {300, 0}}), 0);
  // Without the clip flag everything is drawn.
  rec.lines.clear();
  const ras_point far[3] = {{300, 300}, {400, 300}, {400, 400}};
  EXPECT_EQ(scr_polygon(FIG_PAINT, nullptr, 3, far, 0, 0, rect), 0);
  EXPECT_EQ(lines("scr polygon").size(), 1u);
}

TEST_F(Figures, MeasurePassGrowsTheExtentLikeThePaintPass) {
  figs().item = 63;
  view().pages.assign(VIEW_ITEMS, item_page{});
  page_figure& pf = view().pages[63].fig;
  unit_view();
  const fig_mpt seg[2] = {{0, 0, 0}, {300, 20, 0}};
  scr_line(nullptr, seg, FIG_MEASURE, 0, 1, 0);
  const int32_t w = pf.ext_w, h = pf.ext_h;
  EXPECT_EQ(w, 300 + 3 * 1);
  EXPECT_EQ(h, 100 + 3 * 2 + 2 * 1);
  pf.ext_w = pf.ext_h = 0;
  scr_line(nullptr, seg, FIG_PAINT, 0, 1, 0);
  EXPECT_EQ(pf.ext_w, w);
  EXPECT_EQ(pf.ext_h, h);
  // Texts and circles do not grow it.
  scr_text(nullptr, 0, 5000, 5000, "X", 10);
  scr_circle(nullptr, 5000, 5000, 3, 0, 0);
  EXPECT_EQ(pf.ext_w, w);
  EXPECT_EQ(pf.ext_h, h);
}

// ---- Paper ----------------------------------------------------------------------------------

TEST_F(Figures, PaperLabelsAndMarks) {
  fig_page_view& p = figs().page;
  p.scale = 50;
  p.origin[0] = {10, 5};
  p.origin[1] = {100, 5};
  const fig_point a = prt_point({1000, 500, 0});
  EXPECT_DOUBLE_EQ(a.x, 20 + 10 + 20.0);
  EXPECT_DOUBLE_EQ(a.y, 20 + 5 + 10.0);
  p.room = 250;
  p.slot = 1;
  const fig_point b = prt_point({1000, 500, 0});  // another slot, the room below level 0
  EXPECT_DOUBLE_EQ(b.x, 20 + 100 + 20.0);
  EXPECT_DOUBLE_EQ(b.y, 20 + 5 + 15.0);
  EXPECT_EQ(prt_clamp_len(500), 500);  // exactly 10 mm
  EXPECT_EQ(prt_clamp_len(499.9), 0);
  fig_label(1, 0, 50, 30, "ABCDEFGHIJ");
  fig_label(2, 1, 50, 50, "ABCDEFGHIJ   ");
  fig_label(0, 2, 50, 70, "AB ");
  fig_label(1, 7, 50, 90, "AB");  // another size keeps the font
  const std::vector<std::string> want = {
      "prt font 0.0 6", "prt text (45.00,30.00) \"ABCDEFGHIJ\"", "prt font 0.0 4",
      "prt text (37.00,50.00) \"ABCDEFGHIJ\"", "prt font 0.0 5", "prt text (50.00,70.00) \"AB \"",
      "prt text (49.00,90.00) \"AB\""};
  EXPECT_EQ(lines("prt "), want);
}

// A label never stands over another of its figure: it moves down a line of its font
// (upright), up when three lines down are taken, across when turned; lines set closer than
// their height by a quarter of it stay.
TEST_F(Figures, PaperLabelsKeepClearOfEachOther) {
  figs().page.scale = 1;
  const double em = fig_font_height(6, PRN_DPI) / -10.0;  // 6 points: the line a label moves by
  auto at = [&](const char* t) {
    const std::vector<std::string> l = lines("prt text");
    for (auto i = l.rbegin(); i != l.rend(); ++i)
      if (i->find(std::string("\"") + t + "\"") != std::string::npos) return *i;
    return std::string();
  };
  auto y_of = [](const std::string& l) { return std::stod(l.substr(l.find(',') + 1)); };
  fig_label(0, 0, 50, 100, "AAAA");
  fig_label(0, 0, 51, 100, "BBBB");  // over AAAA: one line down
  EXPECT_NEAR(y_of(at("BBBB")), 100 - em, 1e-9);
  fig_label(0, 0, 50, 100 - 2 * em, "CCCC");
  fig_label(0, 0, 50, 100 - 3 * em, "DDDD");
  fig_label(0, 0, 52, 100, "EEEE");  // three lines down taken: one up
  EXPECT_NEAR(y_of(at("EEEE")), 100 + em, 1e-9);
  fig_label(0, 0, 50, 100 - 3.8 * em, "FFFF");  // 0.2 of a line into DDDD: where asked
  EXPECT_NEAR(y_of(at("FFFF")), 100 - 3.8 * em, 1e-9);
  fig_label(0, 0, 120, 100, "GGGG");  // beside them all
  EXPECT_NEAR(y_of(at("GGGG")), 100, 1e-9);
  // A turned label over another moves across its text.
  fig_label_rot(90, 0, 0, 200, 100, "HHHH");
  fig_label_rot(90, 0, 0, 200, 100, "IIII");
  const std::string h = at("HHHH"), i = at("IIII");
  EXPECT_NEAR(y_of(i), y_of(h), 1e-9);
  EXPECT_NEAR(std::fabs(std::stod(i.substr(i.find('(') + 1)) - std::stod(h.substr(h.find('(') + 1))), em, 1e-9);
}

// ---- Geometry -------------------------------------------------------------------------------

TEST_F(Figures, LineAngles) {
  const struct {
    fig_line l;
    double a;
  } cases[] = {
      {{0, 0, 10, 10}, 45},  {{0, 0, 10, -10}, 315}, {{0, 0, -10, 10}, 135}, {{0, 0, -10, -10}, 225},
      {{5, 5, 5, 5}, -1},    {{0, 0, 10, 0}, 0},     {{0, 0, 0, 10}, 90},     {{0, 0, -10, 0}, 180},
      {{0, 0, 0, -10}, 270}, {{0, 0, 1733, 1000}, std::atan2(1000.0, 1733.0) * 180 / M_PI},
      {{0, 0, 1, -2}, 360 + std::atan2(-2.0, 1.0) * 180 / M_PI},
  };
  for (const auto& c : cases) EXPECT_NEAR(fig_line_angle(c.l), c.a, 1e-9) << c.l.x2 << "," << c.l.y2;
  // The axis and diagonal directions are exact.
  EXPECT_EQ(fig_line_angle({0, 0, 7, 7}), 45.0);
  EXPECT_EQ(fig_line_angle({3, 3, 3, -1}), 270.0);
}


// A label along a member reads left to right and never upside down: its angle, counter-
// clockwise as seen, lies in (-90, 90]. A y-down caller (window pixels) gives the same member
// with dy turned round.
TEST_F(Figures, LabelAnglesAlongMembers) {
  const struct {
    double member;  // direction, degrees counter-clockwise as seen
    double dx, dy;  // y up
    double label;
  } cases[] = {
      {0, 10, 0, 0},     {45, 10, 10, 45},     {90, 0, 10, 90},   {135, -10, 10, -45}, {180, -10, 0, 0},
      {-45, 10, -10, -45}, {270, 0, -10, 90}, {225, -10, -10, 45}, {-90, 0, -10, 90}, {405, 10, 10, 45},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(fig_label_angle(c.dx, c.dy, true), c.label, 1e-9) << "y up " << c.member;
    EXPECT_NEAR(fig_label_angle(c.dx, -c.dy, false), c.label, 1e-9) << "y down " << c.member;
    EXPECT_NEAR(fig_label_angle_of(c.member), c.label, 1e-9) << c.member;
  }
  EXPECT_EQ(fig_label_angle(0, 0, true), 0);
  EXPECT_EQ(fig_label_angle_of(std::nan("")), 0);
  // Paper: the page's figure font turns clockwise, so a label at 45 degrees takes -45 and one
  // at 135 degrees (a member drawn right to left) the same font as -45; a vertical one -90.
  // The screen's escapement is counter-clockwise as seen.
  fig_label_rot(45, 0, 0, 10, 10, "A");
  fig_label_rot(135, 0, 0, 10, 10, "A");
  fig_label_rot(90, 0, 0, 10, 10, "A");
  fig_label_rot(180, 0, 0, 10, 10, "A");
  scr_text_rot(nullptr, 0, 5, 5, "A", 10, 135, 4);
  scr_text_rot(nullptr, 0, 5, 5, "A", 10, 270, 4);
  EXPECT_EQ(lines("prt font"), (std::vector<std::string>{"prt font -45.0 6", "prt font 45.0 6", "prt font -90.0 6", "prt font 0.0 6"}));
  EXPECT_EQ(lines("scr text"), (std::vector<std::string>{"scr text 10 -45 400 (5,5) \"A\"", "scr text 10 90 400 (5,5) \"A\""}));
}
TEST_F(Figures, PointRotationAndLineCrossing) {
  int32_t x = 1000, y = 0;
  EXPECT_EQ(pt_rotate(x, y, 90), 1000);
  EXPECT_EQ(x, 0);  // cos 90 x 1000 is 6e-14, truncated
  x = 1000, y = 0;
  pt_rotate(x, y, 30);
  EXPECT_EQ(x, 866);
  EXPECT_EQ(y, 499);  // 500 less a rounding error, truncated
  x = -1000, y = 0;
  pt_rotate(x, y, 45);
  EXPECT_EQ(x, -707);
  EXPECT_EQ(y, -707);
  fig_point p{-1, -1};
  EXPECT_EQ(fig_line_cross({0, 0, 10, 10}, {10, 0, 10, 5}, p), 0);
  EXPECT_NEAR(p.x, 10, 1e-9);
  EXPECT_NEAR(p.y, 10, 1e-9);
  p = {-1, -1};
  EXPECT_EQ(fig_line_cross({0, 0, 10, 0}, {0, 5, -20, 5}, p), -1);
  EXPECT_EQ(p.x, -1);
}

}  // namespace
