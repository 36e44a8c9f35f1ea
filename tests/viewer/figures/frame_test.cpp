// The figure frame on buildings made with the test builder: the measure's scale and the check,
// the rulers at hand-computed places, the grid by figure class, the wall plan's calls (walls
// along X before walls along Y, labels, the second labels of the option), the helpers that read
// the project (edge offsets, wall specification texts, roof images) and the print driver (page
// geometry, slot titles, the order of the frame directions, page titles).
#include <algorithm>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "common/model/model.h"
#include "common/recfile/records/elm.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/memload.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/viewer.h"
#include "common/recfile/records/yaned.h"
#include "platform/plat_path.h"
#include "tests/viewer/pdf_check.h"
#include "tests/viewer/figures/figure_fixture.h"
#include "viewer/core/items.h"
#include "viewer/figures/fig_ctx.h"
#include "viewer/figures/fig_device.h"
#include "viewer/figures/fig_front.h"
#include "viewer/figures/fig_geom.h"
#include "viewer/figures/fig_print.h"
#include "viewer/figures/fig_render.h"
#include "viewer/figures/fig_screen.h"
#include "viewer/figures/figures.h"
#include "viewer/print/prnjob.h"

namespace {

using kobu_test::building;
using kobu_test::x_edge;
using kobu_test::y_edge;

constexpr int kWallPlan = 63;

// A plan of one span each way, walls on two sides of the first floor.
building plan(std::vector<int32_t> xs, std::vector<int32_t> ys) {
  building b;
  b.xspans = std::move(xs);
  b.yspans = std::move(ys);
  b.wall(x_edge(0, 0, 1), 1).wall(y_edge(0, 0, 1), 1);
  b.list(WF_WLIST, named<wlist_rec>("W1"));
  return b;
}

// ---- Measure and check ------------------------------------------------------------------------

TEST_F(Frame, MeasureScaleFromTheShortestSpans) {
  // Y spans against 60 device units of a 21-unit line at 5000 (shorter than 14286 mm), then
  // X spans against 80 units of two 10-unit characters at the scale reached (5000: 20000 mm,
  // 318: 1272 mm).
  const struct {
    int32_t x, y, base;
  } cases[] = {{20000, 14286, 5000}, {20000, 14285, 318}, {19999, 14286, 227},
               {3640, 3640, 318},    {1272, 3640, 318},   {1271, 3640, 227}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + " x " + std::to_string(c.y));
    open(plan({c.x}, {c.y}));
    fig(kWallPlan).storey = 1;
    EXPECT_EQ(figure_view(FIG_MEASURE, nullptr, kWallPlan, 0, 0), 1);
    EXPECT_EQ(fig(kWallPlan).base_scale, c.base);
    EXPECT_EQ(fig(kWallPlan).scale, c.base);
  }
}

TEST_F(Frame, ZoomStepsAroundTheBaseScale) {
  open(plan({3640}, {3640}));
  const struct {
    int zoom, scale;
  } cases[] = {{0, 318 + 10 * 63}, {5, 318 + 5 * 63}, {10, 318}, {11, 318 - 21}, {20, 318 - 10 * 21}};
  for (const auto& c : cases) {
    fig(kWallPlan).zoom = static_cast<int16_t>(c.zoom);
    figure_view(FIG_MEASURE, nullptr, kWallPlan, 0, 0);
    EXPECT_EQ(fig(kWallPlan).scale, c.scale) << "zoom " << c.zoom;
    EXPECT_EQ(fig(kWallPlan).base_scale, 318);
  }
  EXPECT_EQ(318 + 10 * 63, 948);
  EXPECT_EQ(318 - 10 * 21, 108);
}

TEST_F(Frame, CheckFindsTheFirstWallOfAnyLevel) {
  building none = plan({910}, {910});
  none.members.clear();
  open(none);
  EXPECT_EQ(figure_view(FIG_CHECK, nullptr, kWallPlan, -1, -1), -1);
  // A level without walls: -1 in every pass, and the paint draws only the grid.
  fig(kWallPlan).storey = 1;
  paint(kWallPlan);
  EXPECT_TRUE(lines("fig scr_line_label").empty());
  EXPECT_FALSE(lines("fig scr_line ").empty());
  EXPECT_EQ(draw_result_figure(FIG_SCREEN, FIG_MEASURE, nullptr, kWallPlan, 1), -1);

  building top = plan({910, 910}, {910});
  top.above = 2;
  top.members.clear();
  top.wall(y_edge(2, 0, 2), 1);  // the last Y line of the top floor only
  open(top);
  rec.lines.clear();
  fig_record(&rec);
  EXPECT_EQ(figure_view(FIG_CHECK, nullptr, kWallPlan, -1, -1), 1);
  fig_record(nullptr);
  // The check draws nothing and stops at the level it found.
  EXPECT_TRUE(lines("scr ").empty());
  EXPECT_TRUE(lines("fig scr_line").empty());
  EXPECT_EQ(lines("fig draw_result_figure").back(), "fig draw_result_figure 0 0 item 63 level 2 kind 0");
}

// ---- Rulers ---------------------------------------------------------------------------------

// Spans 910 + 1820 by 1820: the measure gives 318 from the Y span, then 227 from the 910 mm X
// span. Painted with a 10 x 20 font: ox = 80, oy = 60; device x = 105 + 20 x / 227 and
// y = 60 + 20 (1820 - y) / 227.
TEST_F(Frame, RulersAtTheGridLines) {
  building b = plan({910, 1820}, {1820});
  open(b);
  fig(kWallPlan).storey = 1;
  paint(kWallPlan);
  ASSERT_EQ(fig(kWallPlan).scale, 227);
  const int R = figs().scr.ruler_y;
  EXPECT_EQ(R, fig(kWallPlan).ext_h - 3 * 20 + 5);
  const int xs[3] = {105, 105 + 80, 105 + 240};  // 18200 / 227 = 80.2, 54600 / 227 = 240.5
  for (int x : xs)
    EXPECT_NE(std::find(rec.lines.begin(), rec.lines.end(),
                        "scr line 0 1 000000 (" + std::to_string(x) + "," + std::to_string(R + 20) + ")-(" +
                            std::to_string(x) + "," + std::to_string(R + 40) + ")"),
              rec.lines.end())
        << "tick at " << x;
  // Span texts centred between the ticks, 4 above the dimension line; height 12 (6 wide).
  const int dim = R + 20 + 10;
  auto has_text = [&](int x, int y, const std::string& t) {
    const std::string want = "scr text 12 0 0 (" + std::to_string(x) + "," + std::to_string(y) + ") \"" + t + "\"";
    return std::find(rec.lines.begin(), rec.lines.end(), want) != rec.lines.end();
  };
  EXPECT_TRUE(has_text((105 + 185) / 2 - 9, dim - 4, "910"));
  EXPECT_TRUE(has_text((185 + 345) / 2 - 12, dim - 4, "1820"));
  // The left ruler: ticks from 40 to 60 at y 60 + 160 (level 0) and 60 (the last Y line), the
  // length left-aligned at x 20, 6 above the middle.
  for (int y : {220, 60})
    EXPECT_NE(std::find(rec.lines.begin(), rec.lines.end(),
                        "scr line 0 1 000000 (40," + std::to_string(y) + ")-(60," + std::to_string(y) + ")"),
              rec.lines.end())
        << "tick at " << y;
  EXPECT_TRUE(has_text(20, (220 + 60) / 2 - 6, "1820"));
  // Nothing of the figure is drawn into the rulers' strips: the figure's clip ends at ruler_y.
  EXPECT_EQ(figs().scr.dc.clip.bottom, std::min(surf.height, R));
  EXPECT_EQ(figs().scr.dc.clip.left, 80);
}

// ---- Grid -----------------------------------------------------------------------------------

TEST_F(Frame, GridDottedForPlansAndFramesOnly) {
  building b = plan({910, 1820}, {1820});
  open(b);
  const grid_lattice g = model_grid(view().job.model);
  // 2 x 1 spans: 2 X edges on each of 2 rows, 1 Y edge on each of 3 columns.
  const size_t plan_lines = 2 * 2 + 3 * 1;
  // A frame along X: 2 X edges on every level, 3 nodes joined between levels.
  const size_t frame_lines = static_cast<size_t>(2 * g.nz + 3 * (g.nz - 1));
  const struct {
    int cls;
    size_t n;
  } cases[] = {{1, plan_lines}, {2, plan_lines}, {3, frame_lines}, {4, 0}, {5, 0}, {0, 0}};
  for (const auto& c : cases) {
    rec.lines.clear();
    fig_record(&rec);
    fig_grid_draw(FIG_SCREEN, nullptr, c.cls, c.cls == 3 ? 1 : 1);
    fig_record(nullptr);
    const std::vector<std::string> l = lines("fig scr_line ");
    EXPECT_EQ(l.size(), c.n) << "class " << c.cls;
    for (const std::string& s : l) EXPECT_TRUE(s.ends_with(" 2 1 000000")) << s;  // dotted, 1 pixel
  }
  // On paper the same segments in the dotted line style.
  rec.lines.clear();
  fig_record(&rec);
  figs().page.scale = 50;
  fig_grid_draw(FIG_PAPER, nullptr, 1, 1);
  fig_record(nullptr);
  EXPECT_EQ(lines("fig prt_line 4 ").size(), plan_lines);
}

// ---- Wall plan ------------------------------------------------------------------------------

// Walls placed so that a walk of the whole lattice row by row would meet the Y wall of the
// first column before the X wall of the top row.
building wall_sample() {
  building b;
  b.xspans = {910, 1820, 910};
  b.yspans = {1820, 2730};
  b.wall(x_edge(0, 0, 1), 1).wall(x_edge(1, 0, 1), 2).wall(x_edge(2, 2, 1), 1);
  b.wall(y_edge(0, 0, 1), 2).wall(y_edge(3, 1, 1), 1);
  b.list(WF_WLIST, named<wlist_rec>("W-OUT")).list(WF_WLIST, named<wlist_rec>("W-IN"));
  return b;
}

TEST_F(Frame, WallPlanDrawsXWallsBeforeYWallsEachLabelled) {
  open(wall_sample());
  fig(kWallPlan).storey = 1;
  paint(kWallPlan);
  const std::vector<std::string> want = {
      "fig scr_line_label 2 (0,0)-(910,0) \"W-OUT\" 0 2",
      "fig scr_line_label 2 (910,0)-(2730,0) \"W-IN\" 0 2",
      "fig scr_line_label 2 (2730,4550)-(3640,4550) \"W-OUT\" 0 2",
      "fig scr_line_label 2 (0,0)-(0,1820) \"W-IN\" 0 2",
      "fig scr_line_label 2 (3640,1820)-(3640,4550) \"W-OUT\" 0 2",
  };
  EXPECT_EQ(lines("fig scr_line_label"), want);
  // Each wall: its line in the window-text colour, width 2, then its name centred above it.
  auto at = [&](const std::string& l) { return std::find(rec.lines.begin(), rec.lines.end(), l) - rec.lines.begin(); };
  const auto first = at(want[0]);
  ASSERT_LT(first + 3, static_cast<long>(rec.lines.size()));
  EXPECT_EQ(rec.lines[static_cast<size_t>(first + 1)].rfind("fig scr_line 2 (0,0)-(910,0) 0 2 000000", 0), 0u);
  EXPECT_EQ(rec.lines[static_cast<size_t>(first + 2)].rfind("scr line 0 2 000000 ", 0), 0u);
  EXPECT_EQ(rec.lines[static_cast<size_t>(first + 3)], "fig scr_mid_label (0,0)-(910,0) \"W-OUT\"");
  // The grid comes first.
  EXPECT_LT(at(lines("fig scr_line ")[0]), first);
  // Option off: nothing below the walls.
  for (const std::string& l : lines("fig scr_mid_label")) EXPECT_EQ(l.find("-120)"), std::string::npos) << l;
  // The wall pixels: the line's middle in black, a grid-free spot inside the plan white.
  const ras_point m = scr_point({100, 0, 0});  // clear of the label in the middle
  EXPECT_EQ(surf.row(m.y)[m.x] & 0xFFFFFF, 0x000000u);
  const ras_point in = scr_point({1500, 3000, 0});
  EXPECT_EQ(surf.row(in.y)[in.x] & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(Frame, WallPlanSecondLabelsFromTheWallColumns) {
  open(wall_sample());
  view().sel.options[OMO_DAT2_WALL] = 1;
  model_state& m = view().job.model;
  // The five walls' elements: 0 one wall column (C1); 1 two wall columns, the last one's
  // label stays (C1 after C2); 2 none (empty, not the previous wall's); 3 a member whose
  // load record is missing; 4 beyond the element file.
  const int32_t cells[5][2] = {{2, 1}, {4, 1}, {6, 5}, {1, 2}, {7, 4}};
  for (int i = 0; i < 5; ++i) model_cell(m, cells[i][0], cells[i][1], 1)->element = i;
  std::vector<elm_rec> e(4);
  e[0].N = 1, e[0].atm[0].P = ATM_WALL_COLUMN, e[0].atm[0].FRD = 0;
  e[1].N = 2, e[1].atm[0].P = ATM_WALL_COLUMN, e[1].atm[0].FRD = 1;
  e[1].atm[1].P = ATM_WALL_COLUMN, e[1].atm[1].FRD = 0;
  e[2].N = 1, e[2].atm[0].P = 0, e[2].atm[0].FRD = 1;
  e[3].N = 1, e[3].atm[0].P = ATM_WALL_COLUMN, e[3].atm[0].FRD = 7;
  put(WF_WL_ELM, e);
  std::vector<kw_kjc_rec> k(2);
  std::memcpy(k[0].head.label, "C1", 2);
  std::memcpy(k[1].head.label, "C2", 2);
  put(WF_KW_KJC, k);
  fig(kWallPlan).storey = 1;
  paint(kWallPlan);
  const std::vector<std::string> want = {
      "fig scr_mid_label (0,0)-(910,0) \"W-OUT\"",
      "fig scr_mid_label (0,-120)-(910,-120) \"C1\"",
      "fig scr_mid_label (910,0)-(2730,0) \"W-IN\"",
      "fig scr_mid_label (910,-120)-(2730,-120) \"C1\"",
      "fig scr_mid_label (2730,4550)-(3640,4550) \"W-OUT\"",
      "fig scr_mid_label (0,0)-(0,1820) \"W-IN\"",
      "fig scr_mid_label (3640,1820)-(3640,4550) \"W-OUT\"",
  };
  EXPECT_EQ(lines("fig scr_mid_label"), want);
  // The two failed reads are named in the run log once each, and the walls still drawn.
  const std::string log = viewlog();
  EXPECT_NE(log.find("figure wall plan: KW_KJC record 7 cannot be read"), std::string::npos) << log;
  EXPECT_NE(log.find("figure wall plan: WL_ELM record 4 cannot be read"), std::string::npos) << log;
  EXPECT_EQ(lines("fig scr_line_label").size(), 5u);

  // On paper: the name 1.0 mm above the middle, the column label 1.5 mm below it.
  rec.lines.clear();
  fig_record(&rec);
  fig_page_view& p = figs().page;
  p = fig_page_view{};
  p.scale = 50;
  draw_result_figure(FIG_PAPER, FIG_MEASURE, nullptr, kWallPlan, 1);
  fig_record(nullptr);
  EXPECT_EQ(lines("fig prt_line").size(), 5u);
  EXPECT_EQ(lines("fig prt_line")[0], "fig prt_line 2 (0,0)-(910,0)");
  // With the option each wall has its two labels, the second one empty when there is none.
  const std::vector<std::string> labels = lines("fig fig_label");
  ASSERT_EQ(labels.size(), 10u);
  EXPECT_EQ(labels[5], "fig fig_label 1 0 (83.70,109.50) \"\"");  // (2730..3640, 4550): no wall column
  EXPECT_EQ(labels[0], "fig fig_label 1 0 (29.10,21.00) \"W-OUT\"");  // 20 + 455 / 50, 20 + 1
  EXPECT_EQ(labels[1], "fig fig_label 1 0 (29.10,18.50) \"C1\"");
  // Option off: one label a wall.
  view().sel.options[OMO_DAT2_WALL] = 0;
  rec.lines.clear();
  fig_record(&rec);
  draw_result_figure(FIG_PAPER, FIG_MEASURE, nullptr, kWallPlan, 1);
  fig_record(nullptr);
  EXPECT_EQ(lines("fig fig_label").size(), 5u);
}

// ---- Helpers that read the project ----------------------------------------------------------

TEST_F(Frame, EdgeOffsetsFollowSkewedEdges) {
  open(plan({1000, 1000}, {1000}));
  model_state& m = view().job.model;
  // Node (3, 1) moved to (1000, 1000): the first X edge at 45 degrees; node (5, 1) to
  // (2733, 2000): the second one at 30 degrees.
  model_node(m, 3, 1, 1)->x = 1000, model_node(m, 3, 1, 1)->y = 1000;
  model_node(m, 5, 1, 1)->x = 2733, model_node(m, 5, 1, 1)->y = 2000;
  const struct {
    int16_t x, dx, dy, want_x, want_y;
  } cases[] = {
      {1, 300, 0, 212, 212},  // 300 cos 45 = 212.1
      {3, 300, 0, 259, 149},  // atan2(1000, 1733) = 29.99 degrees
      {3, -300, 0, -212, -212},
      {5, 300, 0, 300, 0},    // no neighbour on that side
      {1, 0, 300, 0, 300},    // the Y edge is along the axis
      {1, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    int16_t dx = c.dx, dy = c.dy;
    fig_edge_offset(c.x, 1, 1, dx, dy);
    EXPECT_EQ(dx, c.want_x) << c.x << " " << c.dx << " " << c.dy;
    EXPECT_EQ(dy, c.want_y) << c.x << " " << c.dx << " " << c.dy;
  }
}

TEST_F(Frame, WallSpecificationTexts) {
  wkhan2_rec k{};
  k.head.method = 1;
  put1(WF_WKHAN2, k);
  std::vector<wk_seino_rec> sp = {named<wk_seino_rec>("PLY9 OUT"), named<wk_seino_rec>("GB12.5"),
                                  named<wk_seino_rec>("LONGNAME10")};
  put(WF_WK_SEINO, sp);
  std::vector<wlist_rec> w(5);
  w[0].face[0] = 1, w[0].face[1] = 2;  // both faces
  w[1].face[1] = 2;                    // the second only
  w[2].face[0] = 3, w[2].face[1] = 3;  // "LONGNAME10+" leaves room for one character
  w[3].face[0] = 1, w[3].face[1] = 2, w[3].face_unused[0] = 1;  // face A not used
  w[4].face[0] = 9;                    // no such specification
  put(WF_WLIST, w);
  const struct {
    int entry, rc;
    const char* text;
  } cases[] = {{0, 0, "PLY9+GB12.5"}, {1, 0, "+GB12.5"}, {2, 0, "LONGNAME10+L"}, {3, 0, "+GB12.5"}, {4, 0, ""},
               {5, -1, ""}};
  for (const auto& c : cases) {
    std::string t = "old";
    EXPECT_EQ(wall_name_text(c.entry, t), c.rc) << c.entry;
    EXPECT_EQ(t, c.text) << c.entry;
  }
  // Walls entered by wall multiplier show no specification texts.
  k.head.method = 0;
  put1(WF_WKHAN2, k);
  std::string t;
  EXPECT_EQ(wall_name_text(0, t), -1);
  EXPECT_EQ(t, "");
}

TEST_F(Frame, RoofImagesKeepThreeHundredPlanes) {
  std::vector<yaned_rec> r(1 + 301 + 2);
  yaned_rec0 h{};
  h.floor[0].planes = 301;
  h.floor[1].planes = 1;
  std::memcpy(&r[0], &h, sizeof h);
  for (int i = 1; i <= 301; ++i) r[static_cast<size_t>(i)].head = {1, YK_PLANE};
  r[302].head = {2, YK_PLANE};
  r[303].head = {2, YK_BEAM};
  put(WF_YANED, r);
  std::vector<yane_image> im(YANE_FLOORS);
  EXPECT_EQ(yaned_load(0, im.data()), 304);
  EXPECT_EQ(im[0].plane_count, 300);
  EXPECT_EQ(yaned_load(-1, im.data()), 304);
  EXPECT_EQ(im[0].plane_count, 300);
  EXPECT_EQ(im[1].plane_count, 1);
  // A set of its header alone with no roof in it.
  put(WF_YANED, std::vector<yaned_rec>(1));
  EXPECT_EQ(yaned_load(0, im.data()), 0);
  EXPECT_EQ(im[0].plane_count, 0);
}

// ---- Print driver ---------------------------------------------------------------------------

class FramePrint : public Frame {
 protected:
  // A figure's title "[name]" (the heading's project name is bracketed by separate words).
  static bool title(const std::string& w) { return w.size() > 2 && w.front() == '[' && w.back() == ']'; }
  const std::string pdf = "C:\\DATA\\zd001\\FIG.PDF";
  std::string host() { return plat_host_path(pdf); }
  // Prints the items in a job with the top margin; 0 or what failed.
  void print(const std::vector<int>& items, int margin) {
    ASSERT_EQ(prn_start_job(pdf, 1, 0, "1.0", 9, "", margin), 0);
    int printed = 0;
    for (int item : items)
      if (figure_print(item, printed) >= 0) printed = 1;
    ASSERT_EQ(prn_end_job(0), 0);
  }
};

TEST_F(FramePrint, PageGeometryOfA4) {
  open(plan({910}, {910}));
  EXPECT_EQ(fig_page_setup(kWallPlan), -1);  // no job
  ASSERT_EQ(prn_start_job(pdf, 1, 0, "1.0", 9, "", 0), 0);
  figs().axial_totals[0][3] = 5;
  figs().wall_totals[1][2] = 7;
  ASSERT_EQ(fig_page_setup(kWallPlan), 0);
  const fig_page_view& p = figs().page;
  // The A4 sheet as the device gives it: 3507 x 2480 dots of 300 per inch, less 2 mm each.
  const double W = 3507 * 25.4 / 300 - 2, H = 2480 * 25.4 / 300 - 2;
  EXPECT_DOUBLE_EQ(p.W, W);
  EXPECT_DOUBLE_EQ(p.H, H);
  EXPECT_DOUBLE_EQ(p.uw, W - 30);
  EXPECT_DOUBLE_EQ(p.uh, H - 40);
  EXPECT_DOUBLE_EQ(p.cx, (W - 30) / 2 + 20);
  EXPECT_DOUBLE_EQ(p.cy, (H - 40) / 2 + 20);
  EXPECT_DOUBLE_EQ(p.xl, (W / 2 - 30) / 2 + 20);
  EXPECT_DOUBLE_EQ(p.xr, W / 2 + p.xl);
  EXPECT_DOUBLE_EQ(p.yb, (H / 2 - 40) / 2 + 20);
  EXPECT_DOUBLE_EQ(p.yt, H / 2 + p.yb);
  EXPECT_NEAR(p.W, 295, 0.1);
  EXPECT_NEAR(p.H, 208, 0.1);
  EXPECT_EQ(figs().axial_totals[0][3], 0.0);
  EXPECT_EQ(figs().wall_totals[1][2], -2.0);
  prn_end_job(1);
}

TEST_F(FramePrint, PageTitlesWithTheChapter) {
  // The wall plan's chapter and name, padded to 7 and 19 bytes.
  EXPECT_EQ(fig_page_title(kWallPlan, 1), s("《  ") + "1-(4)  " + " " + s("壁略伏図") + std::string(11, ' ') + s("  》"));
  // A chapter "8.9.": its first two characters in set 1, the next two in set 3, else none;
  // a name longer than 19 bytes is not cut: it takes the padding, so that the title ends
  // before the project's text at column 37 (35 bytes from column 2).
  const std::string name = s("梁配筋個別配置 軸組図");
  EXPECT_EQ(fig_page_title(153, 1), s("《 ") + "8. " + name + s(" 》"));
  EXPECT_EQ(fig_page_title(153, 3), s("《 ") + "9. " + name + s(" 》"));
  EXPECT_EQ(fig_page_title(153, 0), s("《  ") + name + s(" 》"));
  EXPECT_EQ(fig_page_title(167, 1), s("《 ") + "4-(6) " + s("引抜伏せ図（雪＋地震）") + s(" 》"));
  EXPECT_LE(fig_page_title(167, 1).size(), 35u);
  // An item without a chapter of its own (the lower floor placement plan) takes the number
  // of the submission chapter it prints in; by tab, after another figure's title, or for an
  // item with a chapter of its own, nothing changes.
  const std::string lower = s("床（下）配置") + std::string(7, ' ');
  EXPECT_EQ(fig_page_title(221, 1, chapter_title(8)), s("《  ") + "10.    " + " " + lower + s("  》"));
  EXPECT_EQ(fig_page_title(221, 1, tab_print_title(7)), s("《  ") + "       " + " " + lower + s("  》"));
  EXPECT_EQ(fig_page_title(221, 1, fig_page_title(72, 1)), s("《  ") + "       " + " " + lower + s("  》"));
  EXPECT_EQ(fig_page_title(kWallPlan, 1, chapter_title(8)), fig_page_title(kWallPlan, 1));
}

// Four storeys of a small plan: four to a page, titled at the four slot places.
TEST_F(FramePrint, FourStoreysToAPageTitledAtTheSlots) {
  building b = plan({910}, {910});
  b.above = 4;
  b.members.clear();
  for (int z = 1; z <= 4; ++z) b.wall(x_edge(0, 0, z), 1);
  open(b);
  prn_start_job(pdf, 1, 0, "1.0", 9, "", 1);
  figs().item = kWallPlan;
  figs().cls = 1;
  fig_page_setup(kWallPlan);
  fig_page_layout();
  EXPECT_EQ(figs().page.layout, 3);
  prn_end_job(1);
  print({kWallPlan}, 1);
  ASSERT_EQ(pdf_check::pages(host()), 1);
  const std::vector<pdf_check::word> w = pdf_check::words(host(), 1);
  std::vector<std::pair<int, int>> titles;
  for (const pdf_check::word& x : w)
    if (title(x.text)) titles.push_back({x.col, x.row});
  const std::vector<std::pair<int, int>> want = {{14, 3}, {103, 3}, {14, 33}, {103, 33}};
  EXPECT_EQ(titles, want);
  EXPECT_NE(pdf_check::text(host(), 1).find("壁略伏図"), std::string::npos);
}

// A plan too wide for two a page: one a page, titled at (20, T + 3).
TEST_F(FramePrint, OneStoreyAPageInLayoutZero) {
  building b = plan({7280, 7280, 7280}, {910, 7280});
  b.above = 2;
  b.members.clear();
  b.wall(x_edge(0, 0, 1), 1).wall(x_edge(0, 0, 2), 1);
  open(b);
  print({kWallPlan}, 0);
  ASSERT_EQ(pdf_check::pages(host()), 2);
  for (int page : {1, 2}) {
    const std::vector<pdf_check::word> w = pdf_check::words(host(), page);
    int found = 0;
    for (const pdf_check::word& x : w)
      if (title(x.text)) {
        ++found;
        EXPECT_EQ(std::make_pair(x.col, x.row), std::make_pair(20, 3));
      }
    EXPECT_EQ(found, 1) << "page " << page;
  }
}

// Frames along X come first; with layout codes that differ, the frames along Y begin a page.
// A frame line with nothing to show is left out, and the first page names it.
TEST_F(FramePrint, FramesAlongXBeforeFramesAlongY) {
  building b = plan({3640, 3640}, {16000, 16000});
  b.above = 2;
  // Walls on every line but X3 (the elevation of walls, beams and openings shows them).
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 2; ++i) b.wall(x_edge(i, j, 1), 1);
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) b.wall(y_edge(i, j, 1), 1);
  open(b);
  for (frame_line_row& r : view().job.frame_lines) r.flag = 1;
  const int item = 71;  // a frame figure
  prn_start_job(pdf, 1, 0, "1.0", 9, "", 0);
  figs().item = item;
  figs().cls = fig_code_class(outlst(item).code);
  fig_page_setup(item);
  fig_page_layout();
  const int lx = figs().page.layout_x, ly = figs().page.layout_y;
  prn_end_job(1);
  ASSERT_NE(lx, ly);
  print({item}, 0);
  const int pages = pdf_check::pages(host());
  ASSERT_GE(pages, 2);
  // The titles page by page: the Y lines (frames along X) first, then the X lines.
  int last_x_page = 0, first_y_page = 1000;
  std::string order;
  for (int page = 1; page <= pages; ++page)
    for (const pdf_check::word& x : pdf_check::words(host(), page)) {
      if (!title(x.text)) continue;
      order += x.text;
      if (x.text.starts_with("[Y")) last_x_page = std::max(last_x_page, page);
      if (x.text.starts_with("[X")) first_y_page = std::min(first_y_page, page);
    }
  EXPECT_EQ(order, "[Y1][Y2][Y3][X1][X2]");
  EXPECT_LT(last_x_page, first_y_page);
  EXPECT_NE(pdf_check::text(host(), 1).find("表示するもののない通りは省略 : X3"), std::string::npos) << pdf_check::text(host(), 1);
}

}  // namespace
