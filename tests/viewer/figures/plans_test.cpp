// The plans of a floor level on small buildings made with the test builder: a two-storey
// house with openings, a girder, divided floors, cantilever floors and beams, special loads
// and slab bars; a concrete lower storey; a skewed grid line; one roof overhanging left of the
// first grid line.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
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
#include "tests/support/temp_root.h"
#include "tests/viewer/figures/figure_fixture.h"
#include "viewer/figures/fig_render.h"
#include "viewer/figures/fig_screen.h"

namespace {

using kobu_test::building;
using kobu_test::panel;
using kobu_test::x_edge;
using kobu_test::y_edge;

// The items of the plans.
enum {
  kRoofPlan = 62, kFloorPlan = 64, kBeamPlan = 65, kCantilever = 66, kSlabBars = 67, kSpecialLoads = 68,
  kCantSpecial = 69, kNodeStates = 70, kWallColumns = 74, kBeamSections = 76, kAxialPlan = 102,
  kRoofAxial = 197, kLowerFloor = 221, kLowerCantilever = 222
};

slist_rec floor_entry(const char* name, int16_t division, const char* second = "") {
  slist_rec s = named<slist_rec>(name);
  s.span_dir = division;
  std::memcpy(s.load_name, second, std::min(std::strlen(second), sizeof s.load_name));
  return s;
}

glist_rec beam_entry(const char* name, int16_t kind, int16_t sunpo = 0, int16_t plies = 0, int16_t kyodo = 0) {
  glist_rec g = named<glist_rec>(name);
  g.kind = kind;
  g.sunpo = sunpo;
  g.plies = plies;
  std::memcpy(g.res_42, &kyodo, sizeof kyodo);
  return g;
}

// Two storeys of 3640 + 2730 by 3640 mm. Level 1: walls round the plan and on the inner Y
// line's lower half, a window in the first X wall, a girder on the inner Y line, a floor of
// one panel (FL1) and one of the second panel (FL2). Level 2: walls round the plan, one floor
// over both panels.
building plan_house() {
  building b;
  b.above = 2;
  b.xspans = {3640, 2730};
  b.yspans = {3640};
  for (int z = 1; z <= 2; ++z)
    b.wall(x_edge(0, 0, z)).wall(x_edge(1, 0, z)).wall(x_edge(0, 1, z)).wall(x_edge(1, 1, z))
        .wall(y_edge(0, 0, z)).wall(y_edge(2, 0, z));
  b.opening(x_edge(0, 0, 1), 1).beam(y_edge(1, 0, 1), 1);
  b.floor(panel(0, 0, 1), 1).floor(panel(1, 0, 1), 2).floor(panel(0, 0, 2), panel(1, 0, 2), 1);
  b.list(WF_WLIST, named<wlist_rec>("W1"));
  b.list(WF_SLIST, floor_entry("FL1", 0, "LIVE1800"))
      .list(WF_SLIST, floor_entry("FL2", 1, "LIVE1300"))
      .list(WF_SLIST, floor_entry("FL3 EAST", 2))
      .list(WF_SLIST, floor_entry("BAD", 7));
  b.list(WF_GLIST, beam_entry("G1", 4, 1, 2, 1)).list(WF_GLIST, beam_entry("B2", 3));
  klist2x4_rec k = named<klist2x4_rec>("K1");
  k.count = 2;
  k.opening[0].x = 455, k.opening[0].width = 910, k.opening[0].lintels = 2;
  k.opening[0].lintel_size = 1, k.opening[0].lintel_grade = 1;
  k.opening[1].x = 1820, k.opening[1].width = 910, k.opening[1].lintels = 3;
  k.opening[1].lintel_size = 2, k.opening[1].lintel_grade = 0;  // no wood kind: not drawn
  b.list(WF_KLIST2X4, k);
  b.list(WF_WK_SUNPO, named<wk_sunpo_rec>("204")).list(WF_WK_SUNPO, named<wk_sunpo_rec>("206"));
  b.list(WF_WK_KYODO, named<wk_kyodo_rec>("SPF2"));
  return b;
}

class Plans : public Frame {
 protected:
  model_state& m() { return view().job.model; }
  idseg_rec& cell(kobu_test::cell c) { return *model_cell(m(), c.x, c.y, c.z); }
  sseg_rec& panel_rec(kobu_test::cell c) { return *model_panel(m(), c.x, c.y, c.z); }
  wseg_rec& edge(kobu_test::cell c) { return *model_edge(m(), c.x, c.y, c.z); }
  pseg_rec& node(int i, int j, int z) { return *model_node(m(), 2 * i + 1, 2 * j + 1, z); }
  // Screen paint of item at level.
  void show(int item, int level) {
    fig(item).storey = static_cast<int16_t>(level);
    paint(item);
  }
  // The screen check pass of item at level.
  int check(int item, int level) { return draw_result_figure(FIG_SCREEN, FIG_CHECK, nullptr, item, level); }
  std::vector<std::string> labels() const { return lines("fig fig_label"); }
};

// A member of an element record: flags, start and end along the edge, load record.
elm_rec element(std::initializer_list<elm_atm> members) {
  elm_rec e{};
  for (const elm_atm& a : members) e.atm[e.N++] = a;
  return e;
}
elm_atm member(uint32_t flags, int32_t start, int32_t end, int32_t load) {
  elm_atm a{};
  a.P = flags, a.MP = start, a.EP = end, a.FRD = load;
  return a;
}

// ---- Floor plan and lower floor placement plan ------------------------------------------------

TEST_F(Plans, FloorPlanNamesEveryRegionAtItsDiagonalAndEverySubArea) {
  open(plan_house());
  // Level 2's region of both panels divided along Y at 2000 and 4000 mm: the first dividing
  // beam with beam list entry 2, the second with none; sub-area 1 takes the region's entry,
  // sub-area 2 none, sub-area 3 "FL3 EAST".
  cell(panel(0, 0, 2)).flags |= PANEL_SMALL_BEAMS;
  sseg_rec& s = panel_rec(panel(0, 0, 2));
  s.beams = 2;
  s.beam_glist[0] = 2, s.beam_glist[1] = 0;
  s.slist[1] = 0, s.slist[2] = 3;
  s.ref_x = 0, s.ref_y = 0;
  const int16_t at[4] = {0, 2000, 4000, 6370};
  for (int k = 0; k < 4; ++k) s.bay[k] = {at[k], 0, 0, at[k], 3640, 0};

  // At 1:50 from the margin: page = 20 + mm / 50; the name 1.0 mm above the middle of the
  // diagonal, the second text 1.5 mm below it.
  ASSERT_EQ(paper(kFloorPlan, 1), 1);
  EXPECT_EQ(labels(), (std::vector<std::string>{
                          "fig fig_label 1 0 (56.40,57.40) \"◇ FL1\"",       // (0,0)-(3640,3640)
                          "fig fig_label 1 0 (56.40,54.90) \"LIVE1800\"",
                          "fig fig_label 1 0 (120.10,57.40) \"→ FL2\"",      // (3640,0)-(6370,3640)
                          "fig fig_label 1 0 (120.10,54.90) \"LIVE1300\"",
                      }));
  // Walls along X, along Y, then the girder; all thick.
  const std::vector<std::string> l1 = lines("fig prt_line");
  ASSERT_EQ(l1.size(), 7u);
  EXPECT_EQ(l1[0], "fig prt_line 3 (0,0)-(3640,0)");
  EXPECT_EQ(l1[4], "fig prt_line 3 (0,0)-(0,3640)");
  EXPECT_EQ(l1[6], "fig prt_line 3 (3640,0)-(3640,3640)");

  ASSERT_EQ(paper(kFloorPlan, 2), 1);
  EXPECT_EQ(labels(), (std::vector<std::string>{
                          "fig fig_label 1 0 (83.70,57.40) \"◇ FL1\"",     // (0,0)-(6370,3640)
                          "fig fig_label 1 0 (83.70,54.90) \"LIVE1800\"",
                          "fig fig_label 1 0 (40.00,57.40) \"FL1\"",       // (0,0)-(2000,3640)
                          "fig fig_label 1 0 (123.70,57.40) \"FL3 EAST\"", // (4000,0)-(6370,3640)
                      }));
  // The dividing beam with an entry is drawn, the one without is not.
  const std::vector<std::string> l2 = lines("fig prt_line");
  EXPECT_NE(std::find(l2.begin(), l2.end(), "fig prt_line 3 (2000,0)-(2000,3640)"), l2.end());
  EXPECT_EQ(std::find(l2.begin(), l2.end(), "fig prt_line 3 (4000,0)-(4000,3640)"), l2.end());

  // On the screen: the grid first, then the lines, then the names 6 pixels above the middle.
  show(kFloorPlan, 1);
  std::vector<std::string> texts;
  for (const std::string& l : lines("scr text"))
    if (l.find("FL") != std::string::npos || l.find("LIVE") != std::string::npos) texts.push_back(l);
  ASSERT_EQ(texts.size(), 4u);
  const ras_point mid = scr_point({1820, 1820, 1});
  EXPECT_NE(texts[0].find("," + std::to_string(mid.y - 6) + ") \"◇ FL1\""), std::string::npos) << texts[0];
  EXPECT_NE(texts[1].find("," + std::to_string(mid.y + 6) + ") \"LIVE1800\""), std::string::npos) << texts[1];
  // The measure pass draws no text and the check pass finds the level.
  rec.lines.clear();
  fig_record(&rec);
  draw_result_figure(FIG_SCREEN, FIG_MEASURE, nullptr, kFloorPlan, 1);
  fig_record(nullptr);
  EXPECT_TRUE(lines("scr text").empty());
  EXPECT_TRUE(lines("fig scr_line").empty());
  EXPECT_EQ(check(kFloorPlan, 1), 1);
}

TEST_F(Plans, FloorPlanLeavesOutWhatPointsOutsideItsRecords) {
  open(plan_house());
  panel_rec(panel(1, 0, 1)).slist[0] = 4;  // "BAD": load division 7
  panel_rec(panel(0, 0, 2)).far_x = 99;    // no such panel
  ASSERT_EQ(paper(kFloorPlan, 1), 1);
  EXPECT_EQ(labels()[2], "fig fig_label 1 0 (120.10,57.40) \" BAD\"");  // no mark
  EXPECT_EQ(paper(kFloorPlan, 2), -1);
  EXPECT_TRUE(labels().empty());
  EXPECT_EQ(lines("fig prt_line").size(), 6u);  // the walls still drawn
  const std::string log = viewlog();
  EXPECT_NE(log.find("figure floor plan: load division 7 of floor list entry BAD has no mark, none drawn"),
            std::string::npos) << log;
  EXPECT_NE(log.find("figure floor plan: the floor region of panel (2, 2) on level 2 names far panel (99, 2)"),
            std::string::npos) << log;
  // A floor list entry beyond the list: the region is left out, the read named once.
  panel_rec(panel(0, 0, 1)).slist[0] = 9;
  paper(kFloorPlan, 1);
  paper(kFloorPlan, 1);
  EXPECT_EQ(labels().size(), 1u);
  const std::string log2 = viewlog();
  const std::string failed = "figure floor plan: SLIST record 8 cannot be read";
  ASSERT_NE(log2.find(failed), std::string::npos) << log2;
  EXPECT_EQ(log2.find(failed, log2.find(failed) + 1), std::string::npos) << log2;
}

TEST_F(Plans, LowerFloorPlanNamesTheLowerEntries) {
  open(plan_house());
  // The lower floor placements: level 1's first panel a region with entry 3, divided once
  // at 2000 mm: sub-area 1 the region's entry, sub-area 2 entry 2.
  cell(panel(0, 0, 1)).flags |= PANEL_LOWER_FLOOR | PANEL_SMALL_BEAMS;
  sseg_rec& s = panel_rec(panel(0, 0, 1));
  s.lower_slist[0] = 3, s.lower_slist[1] = 2;
  s.beams = 1, s.beam_glist[0] = 2;
  s.ref_x = 0, s.ref_y = 0;
  s.bay[0] = {0, 0, 0, 0, 3640, 0};
  s.bay[1] = {2000, 0, 0, 2000, 3640, 0};
  s.bay[2] = {3640, 0, 0, 3640, 3640, 0};
  // The ordinary sub-areas are not this plan's: clear them.
  s.slist[1] = 0;
  ASSERT_EQ(paper(kLowerFloor, 1), 1);
  EXPECT_EQ(labels(), (std::vector<std::string>{
                          "fig fig_label 1 0 (56.40,57.40) \"FL3 EAST\"",  // the region, 1 mm above
                          "fig fig_label 1 0 (40.00,57.40) \"FL3 EAST\"",  // sub-area 1
                          "fig fig_label 1 0 (76.40,57.40) \"FL2\"",       // sub-area 2
                      }));
  EXPECT_EQ(check(kLowerFloor, 1), 1);
  // A level without lower placements: lines only, nothing offered.
  EXPECT_EQ(paper(kLowerFloor, 2), -1);
  EXPECT_TRUE(labels().empty());
  EXPECT_EQ(lines("fig prt_line").size(), 6u);
  EXPECT_EQ(check(kLowerFloor, 2), -1);
}

// ---- Beam plan ------------------------------------------------------------------------------

TEST_F(Plans, BeamPlanLabelsLintelsByTheStoreysStructure) {
  open(plan_house());
  // The opening edge's first member: a two-by-four storey's, or a wall beam with its girder
  // load record 0 (0.15 x 0.6 m) or 1 (beyond the file), or neither.
  kw_kjg_rec beam{};
  beam.width = 0.15f, beam.depth = 0.6f;
  put(WF_KW_KJG, std::vector<kw_kjg_rec>{beam});
  const struct {
    uint32_t flags;
    int32_t load;
    const char* label;
  } cases[] = {
      {ATM_TWO_BY_FOUR, 0, "2-204"},
      {ATM_TWO_BY_FOUR | ATM_WALL_BEAM, 0, "2-204"},
      {ATM_WALL_BEAM, 0, "B 15xD 60"},
      {ATM_WALL_BEAM, 1, "B  0xD  0"},
      {0, 0, "B  0xD  0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    elements({{x_edge(0, 0, 1), element({member(c.flags, 0, 3640, c.load)})}});
    ASSERT_EQ(paper(kBeamPlan, 1), 1);
    // The first opening over its width (455 + 910 mm), the second (no wood kind) not drawn;
    // the girder after it.
    const std::vector<std::string> want = {"fig fig_label 1 0 (38.20,21.00) \"" + std::string(c.label) + "\"",
                                           "fig fig_label 1 0 (92.80,57.40) \"2-204\""};
    EXPECT_EQ(labels(), want);
    EXPECT_EQ(lines("fig prt_line"), (std::vector<std::string>{"fig prt_line 3 (455,0)-(1365,0)",
                                                               "fig prt_line 3 (3640,0)-(3640,3640)"}));
  }
}

TEST_F(Plans, BeamPlanLumberGirdersAndSecondLabels) {
  open(plan_house());
  elements({{x_edge(0, 0, 1), element({member(ATM_TWO_BY_FOUR, 0, 3640, 0)})}});
  // The girder's entry G1 is a dimension-lumber beam of two 204 pieces of SPF2; the option
  // off, no wood kinds below.
  ASSERT_EQ(paper(kBeamPlan, 1), 1);
  EXPECT_EQ(labels().size(), 2u);
  view().sel.options[OMO_DAT2_BEAM] = 1;
  ASSERT_EQ(paper(kBeamPlan, 1), 1);
  EXPECT_EQ(labels(), (std::vector<std::string>{
                          "fig fig_label 1 0 (38.20,21.00) \"2-204\"", "fig fig_label 1 0 (38.20,18.50) \"SPF2\"",
                          "fig fig_label 1 0 (92.80,57.40) \"2-204\"", "fig fig_label 1 0 (92.80,54.90) \"SPF2\""}));
  // On the screen the second labels lie 120 mm (lintels) and 100 mm (girders) below.
  show(kBeamPlan, 1);
  EXPECT_EQ(lines("fig scr_mid_label"),
            (std::vector<std::string>{"fig scr_mid_label (455,0)-(1365,0) \"2-204\"",
                                      "fig scr_mid_label (455,-120)-(1365,-120) \"SPF2\"",
                                      "fig scr_mid_label (3640,0)-(3640,3640) \"2-204\"",
                                      "fig scr_mid_label (3640,-100)-(3640,3540) \"SPF2\""}));
  // A wood kind that cannot be read: the beam list name alone, even with its size found.
  glist_rec g = beam_entry("G1", 4, 1, 2, 5);
  put(WF_GLIST, std::vector<glist_rec>{g, beam_entry("B2", 3)});
  ASSERT_EQ(paper(kBeamPlan, 1), 1);
  EXPECT_EQ(labels()[2], "fig fig_label 1 0 (92.80,57.40) \"G1\"");
  EXPECT_EQ(labels().size(), 3u);
  // A lumber size of none: the first label is the name, the pair still made by the kind.
  put(WF_GLIST, std::vector<glist_rec>{beam_entry("G1", 4, 0, 2, 1), beam_entry("B2", 3)});
  ASSERT_EQ(paper(kBeamPlan, 1), 1);
  EXPECT_EQ(labels()[2], "fig fig_label 1 0 (92.80,57.40) \"G1\"");
  EXPECT_EQ(labels()[3], "fig fig_label 1 0 (92.80,54.90) \"SPF2\"");
}

TEST_F(Plans, BeamPlanDividingBeamsAndTheEmptyLevel) {
  open(plan_house());
  elements({});
  cell(panel(0, 0, 2)).flags |= PANEL_SMALL_BEAMS;
  sseg_rec& s = panel_rec(panel(0, 0, 2));
  s.beams = 2;
  s.beam_glist[0] = 2, s.beam_glist[1] = 0;
  s.ref_x = 100, s.ref_y = 0;
  s.bay[1] = {1900, 0, 0, 1900, 3640, 0};
  ASSERT_EQ(paper(kBeamPlan, 2), 1);
  EXPECT_EQ(lines("fig prt_line"), std::vector<std::string>{"fig prt_line 1 (2000,0)-(2000,3640)"});
  EXPECT_EQ(labels(), std::vector<std::string>{"fig fig_label 1 0 (60.00,57.40) \"B2\""});
  EXPECT_EQ(check(kBeamPlan, 2), 1);
  s.beam_glist[0] = 0;
  EXPECT_EQ(check(kBeamPlan, 2), -1);
  EXPECT_EQ(paper(kBeamPlan, 2), -1);
}

// ---- Wall axial-force plans ------------------------------------------------------------------

class AxialPlans : public Plans {
 protected:
  // Level 1's wall columns: on the first X edge 0-910 (load record 0), a member that is no
  // wall column (record 1) and 2730-3640 without a load record; on the first Y edge 0-1820
  // (record 1).
  void columns() {
    elements({{x_edge(0, 0, 1), element({member(ATM_WALL_COLUMN, 0, 910, 0), member(0, 910, 2730, 1),
                                         member(ATM_WALL_COLUMN, 2730, 3640, -1)})},
              {y_edge(0, 0, 1), element({member(ATM_WALL_COLUMN, 0, 1820, 1)})}});
    std::vector<kw_kjc_rec> k(2);
    k[0].N_T = 10.5f, k[0].N_JT = 3.25f, k[0].N_S = 1.0f;
    k[1].N_T = 20.0f, k[1].N_JT = 4.5f, k[1].N_S = 2.0f;
    put(WF_KW_KJC, k);
  }
  void clear_totals() {
    for (auto& row : figs().axial_totals) std::fill(std::begin(row), std::end(row), 0.0);
  }
};

TEST_F(AxialPlans, ForcesByTheOptionsAndTheStoreyTotals) {
  open(plan_house());
  columns();
  // Paper: the X column's middle (455, 0) at (29.10, 20.00), the Y column's (0, 910) at
  // (20.00, 38.20); the column without a load record at (83.70, 20.00).
  const struct {
    int axial, seismic, snow;
    std::vector<std::string> want;
  } cases[] = {
      {1, 1, 1, {"(29.10,21.00) \"1\"", "(29.10,19.00) \"10.50\"", "(29.10,17.00) \"3.25\"", "(29.10,15.00) \"1.00\"",
                 "(83.70,21.00) \"\"", "(20.00,40.20) \"2\"", "(20.00,38.20) \"20.00\"", "(20.00,36.20) \"4.50\"",
                 "(20.00,34.20) \"2.00\""}},
      {1, 1, 0, {"(29.10,21.00) \"1\"", "(29.10,19.00) \"10.50\"", "(29.10,17.00) \"3.25\"", "(83.70,21.00) \"\"",
                 "(20.00,40.20) \"2\"", "(20.00,38.20) \"20.00\"", "(20.00,36.20) \"4.50\""}},
      {1, 0, 1, {"(29.10,21.00) \"1\"", "(29.10,19.00) \"10.50\"", "(83.70,21.00) \"\"", "(20.00,39.20) \"2\"",
                 "(20.00,37.20) \"20.00\""}},
      {0, 1, 1, {"(29.10,21.00) \"1\"", "(83.70,21.00) \"\"", "(20.00,40.20) \"2\""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.axial) + std::to_string(c.seismic) + std::to_string(c.snow));
    view().sel.options[OMO_552_AXIAL] = static_cast<int16_t>(c.axial);
    view().sel.options[OMO_552_SEISMIC] = static_cast<int16_t>(c.seismic);
    view().shared.snow_kind = c.snow;
    clear_totals();
    ASSERT_EQ(paper(kAxialPlan, 1), 1);
    std::vector<std::string> want;
    for (const std::string& w : c.want) want.push_back("fig fig_label 1 0 " + w);
    EXPECT_EQ(labels(), want);
    EXPECT_EQ(lines("fig prt_line"), (std::vector<std::string>{"fig prt_line 2 (0,0)-(910,0)",
                                                               "fig prt_line 2 (2730,0)-(3640,0)",
                                                               "fig prt_line 2 (0,0)-(0,1820)"}));
    // The seismic forces of the wall columns whose record was read, whatever is shown.
    EXPECT_DOUBLE_EQ(figs().axial_totals[0][1], 3.25);
    EXPECT_DOUBLE_EQ(figs().axial_totals[1][1], 4.5);
  }
  EXPECT_NE(viewlog().find("figure wall axial-force plan: KW_KJC record -1 cannot be read"), std::string::npos);
  // On the screen the forces stand 4, 14 and 24 pixels below the middle.
  view().sel.options[OMO_552_AXIAL] = 1, view().sel.options[OMO_552_SEISMIC] = 1;
  show(kAxialPlan, 1);
  const ras_point m = scr_point({455, 0, 1});
  int found = 0;
  for (const std::string& l : lines("scr text")) {
    found += l.find("," + std::to_string(m.y + 4) + ") \"10.50\"") != std::string::npos;
    found += l.find("," + std::to_string(m.y + 14) + ") \"3.25\"") != std::string::npos;
    found += l.find("," + std::to_string(m.y + 24) + ") \"1.00\"") != std::string::npos;
  }
  EXPECT_EQ(found, 3);
  EXPECT_EQ(check(kAxialPlan, 1), 1);
  EXPECT_EQ(check(kAxialPlan, 2), -1);  // no wall column on level 2
}

// The roof of level 2: one plane over the plan and one strut in the middle of the first span.
std::vector<yaned_rec> roof_data(int32_t floor_plus_one, std::vector<std::vector<std::array<double, 3>>> planes,
                                 std::vector<yane_strut> struts = {}, std::vector<yane_beam> beams = {},
                                 std::vector<yane_line> supports = {}) {
  std::vector<yaned_rec> r(1);
  yaned_rec0 h{};
  yaned_floor_hdr& f = h.floor[floor_plus_one - 1];
  f.planes = static_cast<int32_t>(planes.size()), f.struts = static_cast<int32_t>(struts.size());
  f.beams = static_cast<int32_t>(beams.size()), f.lines = static_cast<int32_t>(supports.size());
  std::memcpy(&r[0], &h, sizeof h);
  auto item = [&](int kind, const void* p, size_t n) {
    yaned_rec x{};
    x.head = {floor_plus_one, kind};
    std::memcpy(x.payload, p, n);
    r.push_back(x);
  };
  for (const auto& vs : planes) {
    yane_plane p{};
    p.n = static_cast<int32_t>(vs.size());
    for (size_t i = 0; i < vs.size(); ++i)
      for (int k = 0; k < 3; ++k) p.v[i][k] = vs[i][static_cast<size_t>(k)];
    p.slist = 3;
    item(YK_PLANE, &p, sizeof p);
  }
  for (const yane_beam& b : beams) item(YK_BEAM, &b, sizeof b);
  for (const yane_strut& s : struts) item(YK_STRUT, &s, sizeof s);
  for (const yane_line& l : supports) item(YK_LINE, &l, sizeof l);
  return r;
}

yane_strut strut(double x, double y, float long_term, float seismic, float snow) {
  yane_strut s{};
  s.pos[0] = x, s.pos[1] = y, s.pos[2] = 5400;
  s.total[0] = long_term, s.total[1] = seismic, s.total[2] = snow;
  return s;
}

const std::vector<std::array<double, 3>> kOverPlan = {{0, 0, 5400}, {6370, 0, 5400}, {6370, 3640, 5400},
                                                      {0, 3640, 5400}};

TEST_F(AxialPlans, WithTheRoofTheForcesTheRoofPutsOnColumnsAndStruts) {
  open(plan_house());
  elements({{x_edge(0, 0, 2), element({member(ATM_WALL_COLUMN, 0, 3640, 0)})}});
  kw_kjc_rec k{};
  k.YS_K = 10, k.S_S = 2, k.YS_J = 3;
  put(WF_KW_KJC, std::vector<kw_kjc_rec>{k});
  put(WF_YANED, roof_data(3, {kOverPlan}, {strut(3640, 1820, 5, 1.5f, 1)}));
  // The long-term line adds the long-term share of the snow where snow counts in the long
  // term (mode 2, factor 0.7): 10 + 0.7 x 2 = 11.40, the strut's 5 + 0.7 x 1 = 5.70.
  const struct {
    int16_t mode;
    int snow;
    const char *column, *strut;
  } cases[] = {{2, 2, "11.40", "[5.70]"}, {1, 1, "10.00", "[5.00]"}, {0, 0, "10.00", "[5.00]"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    snows_rec sn{};
    sn.kind = c.mode, sn.f_long = 0.7f;
    put1(WF_SNOWS, sn);
    view().shared.snow_kind = c.snow;
    ASSERT_EQ(paper(kRoofAxial, 2), 1);
    // The column's middle (1820, 0) at (56.40, 20.00); the strut at (92.80, 56.40), its
    // texts 6 mm right of it.
    std::vector<std::string> want = {"(56.40,21.20) \"1\"", "(56.40,19.00) \"" + std::string(c.column) + "\"",
                                     "(56.40,16.80) \"3.00\""};
    if (c.snow) want.push_back("(56.40,14.60) \"2.00\"");
    want.insert(want.end(), {"(98.80,59.60) \"" + std::string(c.strut) + "\"", "(98.80,57.40) \"[1.50]\""});
    if (c.snow) want.push_back("(98.80,55.20) \"[1.00]\"");
    for (std::string& w : want) w = "fig fig_label 1 0 " + w;
    EXPECT_EQ(labels(), want);
    EXPECT_EQ(lines("prt circle"), std::vector<std::string>{"prt circle (92.80,56.40) 2.00"});
    EXPECT_EQ(lines("fig prt_line 1").size(), 4u);  // the plane's outline
  }
  // A level with a strut but no roof plane draws nothing at all.
  put(WF_YANED, roof_data(2, {}, {strut(1000, 1000, 1, 1, 1)}));
  EXPECT_EQ(paper(kRoofAxial, 1), -1);
  EXPECT_EQ(rec.lines.size(), 1u) << fig_rec_joined(rec);  // the renderer's own line alone
  EXPECT_EQ(check(kRoofAxial, 1), -1);
  EXPECT_EQ(check(kRoofAxial, 2), -1);
}

// ---- Roof plan ------------------------------------------------------------------------------

yane_beam roof_beam(double x1, double y1, double x2, double y2, int16_t glist) {
  yane_beam b{};
  b.p1[0] = x1, b.p1[1] = y1, b.p2[0] = x2, b.p2[1] = y2;
  b.glist = glist;
  return b;
}
yane_line support(double x1, double y1, double x2, double y2) {
  yane_line l{};
  l.p1[0] = x1, l.p1[1] = y1, l.p2[0] = x2, l.p2[1] = y2;
  return l;
}

// The house with its roof on level 2: the eaves 910 mm over the first Y line (a plane of
// their own), the plane over the plan, a plane of two vertices, a strut, a roof beam and a
// support line. The start-up makes room for the eaves left of x = 0.
building roofed_house() {
  building b = plan_house();
  for (const yaned_rec& r :
       roof_data(3, {{{-910, 0, 5400}, {0, 0, 5400}, {0, 3640, 5400}, {-910, 3640, 5400}}, kOverPlan,
                     {{0, 0, 5400}, {3640, 3640, 5400}}},
                 {strut(3640, 1820, 1, 1, 1)}, {roof_beam(0, 1820, 6370, 1820, 2)}, {support(3640, 0, 3640, 3640)}))
    b.list(WF_YANED, r);
  return b;
}

TEST_F(Plans, RoofPlanOnTheGridNodesTheRoofDataNames) {
  open(roofed_house());
  const origin_row shift = view().job.origin.front();
  ASSERT_EQ(shift.x, -910);  // the nodes moved 910 mm right
  ASSERT_EQ(node(0, 0, 2).x, 910);
  ASSERT_EQ(paper(kRoofPlan, 2), -1);  // drawn, and reports nothing found as the print expects
  const std::vector<std::string> l = lines("fig prt_line 1 ");
  // The eaves plane from x = 0 of the plan; the plane over the plan on the nodes.
  ASSERT_GE(l.size(), 8u);
  EXPECT_EQ(l[0], "fig prt_line 1 (0,0)-(910,0)");
  auto at = [&](int i, int j) {
    const pseg_rec& n = node(i, j, 2);
    return "(" + std::to_string(n.x) + "," + std::to_string(n.y) + ")";
  };
  EXPECT_EQ(l[4], "fig prt_line 1 " + at(0, 0) + "-" + at(2, 0));
  EXPECT_EQ(l[5], "fig prt_line 1 " + at(2, 0) + "-" + at(2, 1));
  EXPECT_EQ(l[6], "fig prt_line 1 " + at(2, 1) + "-" + at(0, 1));
  EXPECT_EQ(l[7], "fig prt_line 1 " + at(0, 1) + "-" + at(0, 0));
  // The two-vertex plane: its edge there and back, no label.
  EXPECT_EQ(l[8], "fig prt_line 1 (910,0)-(4550,3640)");
  EXPECT_EQ(l[9], "fig prt_line 1 (4550,3640)-(910,0)");
  // Labels "[mark name]" cut at the name's first blank, at the vertex mean (+1 mm); then the
  // roof beam's name.
  EXPECT_EQ(labels(), (std::vector<std::string>{"fig fig_label 1 0 (29.10,57.40) \"[↑ FL3]\"",   // (455, 1820)
                                                "fig fig_label 1 0 (101.90,57.40) \"[↑ FL3]\"",  // (4095, 1820)
                                                "fig fig_label 1 0 (101.90,57.40) \"B2\""}));    // (4095, 1820)
  EXPECT_EQ(lines("prt circle"), std::vector<std::string>{"prt circle (111.00,56.40) 2.00"});
  EXPECT_EQ(lines("fig prt_line 3"), std::vector<std::string>{"fig prt_line 3 (910,1820)-(7280,1820)"});
  // The support line's band 100 mm either side.
  const std::vector<std::string> band(l.end() - 4, l.end());
  EXPECT_EQ(band, (std::vector<std::string>{"fig prt_line 1 (4450,0)-(4450,3640)", "fig prt_line 1 (4450,3640)-(4650,3640)",
                                            "fig prt_line 1 (4650,3640)-(4650,0)", "fig prt_line 1 (4650,0)-(4450,0)"}));
  EXPECT_EQ(check(kRoofPlan, 2), 1);
  EXPECT_EQ(check(kRoofPlan, 1), -1);
}

TEST_F(Plans, RoofDataBeyondWhatItsFileHolds) {
  open(plan_house());
  // The header names five planes, the file holds one; a second plane names 70 vertices.
  std::vector<yaned_rec> r = roof_data(3, {kOverPlan, kOverPlan});
  yaned_rec0 h{};
  std::memcpy(&h, &r[0], sizeof h);
  h.floor[2].planes = 5;
  std::memcpy(&r[0], &h, sizeof h);
  yane_plane p{};
  std::memcpy(&p, r[2].payload, sizeof p);
  p.n = 70;
  std::memcpy(r[2].payload, &p, sizeof p);
  put(WF_YANED, r);
  paper(kRoofPlan, 2);
  // Plane 1 four edges; plane 2 its 64 vertices at most (the four given and sixty at 0).
  EXPECT_EQ(lines("fig prt_line 1").size(), 4u + 64u);
  const std::string log = viewlog();
  EXPECT_NE(log.find("figure roof data: level 2 names 5 roof planes, the file holds 2; drawn as held"),
            std::string::npos) << log;
  EXPECT_NE(log.find("figure roof data: a roof plane of 70 vertices; drawn with 64"), std::string::npos) << log;
}

// ---- Cantilever plans -----------------------------------------------------------------------

// The page points of the polygons drawn ("prt polygon 4 (x,y) ..."), as model mm at 1:50.
std::vector<std::array<double, 8>> polygons(const std::vector<std::string>& lines) {
  std::vector<std::array<double, 8>> out;
  for (const std::string& l : lines) {
    std::array<double, 8> p{};
    if (std::sscanf(l.c_str(), "prt polygon 4 (%lf,%lf) (%lf,%lf) (%lf,%lf) (%lf,%lf)", &p[0], &p[1], &p[2], &p[3],
                    &p[4], &p[5], &p[6], &p[7]) != 8)
      continue;
    for (double& v : p) v = (v - 20) * 50;
    out.push_back(p);
  }
  return out;
}

void expect_near(const std::array<double, 8>& got, const std::array<double, 8>& want) {
  for (size_t i = 0; i < 8; ++i) EXPECT_NEAR(got[i], want[i], 1.0) << "coordinate " << i;
}

TEST_F(Plans, CantileverFloorsBesideTheirEdges) {
  open(plan_house());
  // On the first X edge, left of it (+y): 1820 long from 455, 910 deep. On the first Y edge,
  // left of it (-x): the whole edge, 600 deep.
  edge(x_edge(0, 0, 1)).cant[0] = {0, 1, 455, 1820, 910, {}, 0, {}};
  edge(y_edge(0, 0, 1)).cant[1] = {0, 2, 0, 3640, 600, {}, 0, {}};
  // A cantilever beam at the last node of the first X line: 900 mm along +x.
  node(2, 0, 1).cant[1].glist = 1;
  node(2, 0, 1).cant[1].tip_dx = 900;
  ASSERT_EQ(paper(kCantilever, 1), 1);
  const auto p = polygons(lines("prt polygon"));
  ASSERT_EQ(p.size(), 2u);
  expect_near(p[0], {455, 0, 455, 910, 2275, 910, 2275, 0});
  expect_near(p[1], {0, 0, -600, 0, -600, 3640, 0, 3640});
  EXPECT_EQ(lines("prt fill 2"), (std::vector<std::string>{"prt fill 2 1", "prt fill 2 1"}));
  // Labels 1.3 mm above the middle of corners 0 and 2.
  EXPECT_EQ(labels(), (std::vector<std::string>{"fig fig_label 1 0 (47.30,30.40) \"◇ FL1\"",
                                                "fig fig_label 1 0 (14.00,57.70) \"→ FL2\""}));
  // The beam, then the walls over everything.
  const std::vector<std::string> l = lines("fig prt_line");
  ASSERT_EQ(l.size(), 7u);
  EXPECT_EQ(l[0], "fig prt_line 2 (6370,0)-(7270,0)");
  for (size_t i = 1; i < l.size(); ++i) EXPECT_EQ(l[i].rfind("fig prt_line 1 ", 0), 0u) << l[i];
  const auto last_polygon = std::find_if(rec.lines.rbegin(), rec.lines.rend(), [](const std::string& s) {
    return s.rfind("prt polygon", 0) == 0;
  });
  const auto first_wall = std::find(rec.lines.begin(), rec.lines.end(), l[1]);
  EXPECT_GT(first_wall - rec.lines.begin(), rec.lines.rend() - last_polygon - 1);
  EXPECT_EQ(check(kCantilever, 1), 1);
  EXPECT_EQ(check(kCantilever, 2), -1);  // walls only
}

TEST_F(Plans, CantileverFloorsOnASkewedEdge) {
  open(plan_house());
  // The second X edge of the upper line at 45 degrees: its far node moved up 2730 mm.
  node(2, 1, 1).y = 3640 + 2730;
  cant_floor_blk f{0, 1, 0, 1000, 500, {}, 0, {}};
  edge(x_edge(1, 1, 1)).cant[0] = f;
  // Both ends simple: the rectangle (0,0)-(1000,500) from the first node turned by 45 degrees.
  const double r = std::sqrt(0.5);
  ASSERT_EQ(paper(kCantilever, 1), 1);
  auto p = polygons(lines("prt polygon"));
  ASSERT_EQ(p.size(), 1u);
  expect_near(p[0], {3640, 3640, 3640 - 500 * r, 3640 + 500 * r, 3640 + 500 * r, 3640 + 1500 * r, 3640 + 1000 * r,
                     3640 + 1000 * r});
  // A cantilever beam at its first node: that end from the beam, nothing turned.
  node(1, 1, 1).cant[0].glist = 1;
  node(1, 1, 1).cant[0].tip_dy = 700;
  ASSERT_EQ(paper(kCantilever, 1), 1);
  p = polygons(lines("prt polygon"));
  ASSERT_EQ(p.size(), 1u);
  expect_near(p[0], {3640, 3640, 3640, 4340, 4640, 4140, 4640, 3640});
  // The same in the lower cantilever floor placement, of the second edge records.
  edge(x_edge(1, 1, 1)).cant[0] = {};
  model_edge2(m(), 4, 3, 1)->lower[1] = f;
  node(1, 1, 1).cant[1] = {};
  ASSERT_EQ(paper(kLowerCantilever, 1), 1);
  p = polygons(lines("prt polygon"));
  ASSERT_EQ(p.size(), 1u);
  expect_near(p[0], {3640, 3640, 3640 - 500 * r, 3640 + 500 * r, 3640 + 500 * r, 3640 + 1500 * r, 3640 + 1000 * r,
                     3640 + 1000 * r});
  EXPECT_EQ(labels().back().substr(labels().back().find('"')), "\"FL1\"");  // the name alone
  EXPECT_EQ(check(kLowerCantilever, 2), -1);
}

// ---- Input plans of the grid: special loads, cantilever specials, node states, slab bars ----

TEST_F(Plans, SpecialLoadsRunToTheLineWhereTheyEnd) {
  building b = plan_house();
  b.xspans = {910, 910, 910};
  open(b);
  std::vector<wspn_rec> names(4);
  for (int i = 0; i < 4; ++i) std::memcpy(names[static_cast<size_t>(i)].name, ("X" + std::to_string(i + 1) + "   ").c_str(), 5);
  put(WF_WSPX, names);
  // The first X edge: load 0 entry 3 over 2 further spans, load 1 entry 7 over none.
  cell(x_edge(0, 0, 1)).flags |= EDGE_LOAD0 | EDGE_LOAD1;
  edge(x_edge(0, 0, 1)).slot[WS_LOAD0] = 3 | (2 << 16);
  edge(x_edge(0, 0, 1)).slot[WS_LOAD0 + 1] = 7;
  // The last X edge of the upper line: load 2 entry 4 over 5 further spans, beyond the line.
  cell(x_edge(2, 1, 1)).flags |= EDGE_LOAD2;
  edge(x_edge(2, 1, 1)).slot[WS_LOAD0 + 2] = 4 | (5 << 16);
  ASSERT_EQ(paper(kSpecialLoads, 1), 1);
  EXPECT_EQ(lines("fig prt_line"),
            (std::vector<std::string>{"fig prt_line 1 (0,0)-(910,0)", "fig prt_line 1 (910,0)-(1820,0)",
                                      "fig prt_line 1 (1820,0)-(2730,0)", "fig prt_line 1 (1820,3640)-(2730,3640)"}));
  // The text starts at the first node: centred half its 15 characters right of it.
  EXPECT_EQ(labels(), (std::vector<std::string>{"fig fig_label 1 0 (27.50,19.00) \"3[～X4]/7[～X4]\"",
                                                "fig fig_label 1 0 (56.90,91.80) \"4\""}));
  EXPECT_NE(viewlog().find("figure special load plan: special load 2 of the edge from node (5, 3) runs over 5 further "
                           "spans, beyond the last grid line; drawn to it"),
            std::string::npos) << viewlog();
  // On the screen: the text with the first segment only.
  show(kSpecialLoads, 1);
  const std::vector<std::string> l = lines("fig scr_line_label");
  ASSERT_EQ(l.size(), 4u);
  EXPECT_EQ(l[0], "fig scr_line_label 2 (0,0)-(910,0) \"3[～X4]/7[～X4]\" 0 1");
  EXPECT_EQ(l[1], "fig scr_line_label 2 (910,0)-(1820,0) \"\" 0 1");
  EXPECT_EQ(check(kSpecialLoads, 1), 1);
  EXPECT_EQ(check(kSpecialLoads, 2), -1);
}

TEST_F(Plans, NodeTextsAndSlabBars) {
  open(plan_house());
  cell(kobu_test::node(0, 0, 1)).flags |= NODE_X_ONLY | NODE_Y_ONLY;
  cell(kobu_test::node(1, 0, 1)).flags |= NODE_Y_ONLY;
  node(0, 1, 1).cant_load[0] = 0, node(0, 1, 1).cant_load[1] = 5;
  edge(x_edge(1, 0, 1)).slot[WS_SLKL] = 4;
  const struct {
    int item;
    std::vector<std::string> labels;
    size_t lines;
  } cases[] = {
      {kNodeStates, {"fig fig_label 0 0 (20.00,20.00) \"Ｘ\"", "fig fig_label 0 0 (92.80,20.00) \"Ｙ\""}, 0},
      {kCantSpecial, {"fig fig_label 0 1 (20.00,92.80) \"0/5\""}, 0},
      {kSlabBars, {"fig fig_label 1 0 (120.10,21.00) \"4\""}, 0},  // no edge line on paper
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    ASSERT_EQ(paper(c.item, 1), 1);
    EXPECT_EQ(labels(), c.labels);
    EXPECT_EQ(lines("fig prt_line").size(), c.lines);
    EXPECT_EQ(check(c.item, 1), 1);
    EXPECT_EQ(check(c.item, 2), -1);
  }
  show(kSlabBars, 1);
  EXPECT_EQ(lines("fig scr_line_label"), std::vector<std::string>{"fig scr_line_label 2 (3640,0)-(6370,0) \"4\" 0 1"});
}

// ---- Wall end-column settings and beam section lists ----------------------------------------

TEST_F(Plans, WallColumnSettingsOfEveryWall) {
  open(plan_house());
  const struct {
    kobu_test::cell at;
    int32_t setting;
    const char* label;
  } cases[] = {{x_edge(0, 0, 1), 0, "X<->X"}, {x_edge(1, 0, 1), 1, "0<->X"}, {x_edge(0, 1, 1), 2, "X<->0"},
               {x_edge(1, 1, 1), 3, "0<->0"}, {y_edge(0, 0, 1), 4, "X<->X"}, {y_edge(2, 0, 1), -1, "X<->X"}};
  for (const auto& c : cases) edge(c.at).slot[WS_END_COLUMNS] = c.setting;
  edge(y_edge(1, 0, 1)).slot[WS_END_COLUMNS] = 3;  // the girder: no wall, no label
  show(kWallColumns, 1);
  const std::vector<std::string> l = lines("fig scr_line_label");
  ASSERT_EQ(l.size(), std::size(cases));
  for (size_t i = 0; i < l.size(); ++i) {
    EXPECT_NE(l[i].find(std::string(" \"") + cases[i].label + "\" 0 2"), std::string::npos) << l[i];
  }
  EXPECT_EQ(l[4], "fig scr_line_label 2 (0,0)-(0,3640) \"X<->X\" 0 2");
  const std::string log = viewlog();
  EXPECT_NE(log.find("figure wall column setting plan: the wall from node (1, 1) on level 1 has end-column setting 4, "
                     "shown as 0"),
            std::string::npos) << log;
  EXPECT_NE(log.find("end-column setting -1, shown as 0"), std::string::npos) << log;
  ASSERT_EQ(paper(kWallColumns, 1), 1);
  EXPECT_EQ(labels()[1], "fig fig_label 1 0 (120.10,21.00) \"0<->X\"");
  EXPECT_EQ(lines("fig prt_line 2").size(), 6u);
  EXPECT_EQ(paper(kWallColumns, 0), -1);  // no walls on the foundation level
  EXPECT_EQ(check(kWallColumns, 0), -1);
}

TEST_F(Plans, BeamSectionNumbersOverTheWallColumns) {
  open(plan_house());
  auto numbered = [](elm_atm a, int16_t n) {
    a.ov_f76 = n;
    return a;
  };
  elements({{x_edge(0, 0, 1), element({member(ATM_WALL_COLUMN, 0, 910, 0), numbered(member(0, 910, 3640, 0), 3)})},
            {y_edge(0, 0, 1), element({numbered(member(ATM_WALL_COLUMN, 0, 1820, 0), 2)})}});
  ASSERT_EQ(paper(kBeamSections, 1), 1);
  EXPECT_EQ(lines("fig prt_line"),
            (std::vector<std::string>{"fig prt_line 2 (0,0)-(910,0)", "fig prt_line 2 (0,0)-(0,1820)"}));
  EXPECT_EQ(labels(), (std::vector<std::string>{"fig fig_label 1 0 (65.50,21.00) \"3\"",
                                                "fig fig_label 1 0 (20.00,39.20) \"2\""}));
  // Every number after every line.
  const auto last_line = std::find(rec.lines.begin(), rec.lines.end(), "fig prt_line 2 (0,0)-(0,1820)");
  const auto first_label = std::find(rec.lines.begin(), rec.lines.end(), labels()[0]);
  EXPECT_LT(last_line, first_label);
  EXPECT_EQ(check(kBeamSections, 1), 1);
  // Wall columns without numbers: drawn, but the level is not offered.
  elements({{x_edge(0, 0, 1), element({member(ATM_WALL_COLUMN, 0, 910, 0)})}});
  EXPECT_EQ(paper(kBeamSections, 1), 1);
  EXPECT_EQ(check(kBeamSections, 1), -1);
}

TEST_F(AxialPlans, MembersOfASkewedLineLieAlongIt) {
  open(plan_house());
  columns();
  // The first X edge at 45 degrees: its far node moved to (3640, 3640).
  node(1, 0, 1).y = 3640;
  ASSERT_EQ(paper(kAxialPlan, 1), 1);
  // 910 mm along the edge: 910 cos 45 = 643.5, cut toward zero; 2730 and 3640: 1930.4, 2573.8.
  const std::vector<std::string> l = lines("fig prt_line");
  ASSERT_GE(l.size(), 2u);
  EXPECT_EQ(l[0], "fig prt_line 2 (0,0)-(643,643)");
  EXPECT_EQ(l[1], "fig prt_line 2 (1930,1930)-(2573,2573)");
  // The beam plan's opening over its width along the same edge, rounded: 455 and 1365 mm.
  elements({{x_edge(0, 0, 1), element({member(ATM_TWO_BY_FOUR, 0, 3640, 0)})}});
  ASSERT_EQ(paper(kBeamPlan, 1), 1);
  EXPECT_EQ(lines("fig prt_line")[0], "fig prt_line 3 (322,322)-(965,965)");
}

// ---- Recorded calls --------------------------------------------------------------------------

// The house dressed with what every plan shows: a divided floor on level 2, lower floor
// placements, cantilever floors and a cantilever beam, special loads, node states,
// cantilever specials, slab bars, end-column settings, wall columns with their load records
// and beam section numbers, and the roof of level 2.
class PlanCalls : public AxialPlans {
 protected:
  void dress() {
    cell(panel(0, 0, 2)).flags |= PANEL_SMALL_BEAMS;
    sseg_rec& s = panel_rec(panel(0, 0, 2));
    s.beams = 1, s.beam_glist[0] = 2, s.slist[1] = 3;
    s.ref_x = 0, s.ref_y = 0;
    s.bay[0] = {0, 0, 0, 0, 3640, 0};
    s.bay[1] = {3000, 0, 0, 3000, 3640, 0};
    s.bay[2] = {6370, 0, 0, 6370, 3640, 0};
    cell(panel(1, 0, 1)).flags |= PANEL_LOWER_FLOOR;
    panel_rec(panel(1, 0, 1)).lower_slist[0] = 1;
    edge(x_edge(0, 0, 1)).cant[0] = {1, 1, 455, 1820, 910, {}, 0, {}};
    model_edge2(m(), 1, 2, 1)->lower[0] = {0, 2, 0, 3640, 600, {}, 0, {}};
    node(2, 1, 1).cant[0].glist = 1, node(2, 1, 1).cant[0].tip_dx = 900;
    cell(x_edge(1, 1, 1)).flags |= EDGE_LOAD0;
    edge(x_edge(1, 1, 1)).slot[WS_LOAD0] = 2;
    cell(kobu_test::node(1, 1, 1)).flags |= NODE_X_ONLY;
    node(2, 0, 1).cant_load[0] = 3;
    edge(y_edge(2, 0, 1)).slot[WS_SLKL] = 1;
    edge(y_edge(2, 0, 1)).slot[WS_END_COLUMNS] = 2;
    columns();
    put(WF_YANED, roof_data(3, {kOverPlan}, {strut(3640, 1820, 5, 1.5f, 1)}, {roof_beam(0, 1820, 6370, 1820, 2)},
                            {support(3640, 0, 3640, 3640)}));
    view().sel.options[OMO_552_AXIAL] = 1, view().sel.options[OMO_552_SEISMIC] = 1;
    view().sel.options[OMO_DAT2_BEAM] = 1;
    view().shared.snow_kind = 1;
  }
};

TEST_F(PlanCalls, EveryPlanOnTheScreenAndOnPaper) {
  open(plan_house());
  dress();
  const struct {
    int item, level;
    const char* name;
  } plans[] = {{kFloorPlan, 2, "floor_plan"},      {kBeamPlan, 1, "beam_plan"},
               {kAxialPlan, 1, "axial_plan"},      {kRoofAxial, 2, "roof_axial_plan"},
               {kCantilever, 1, "cantilever_plan"}, {kLowerCantilever, 1, "lower_cantilever_plan"},
               {kSpecialLoads, 1, "special_load_plan"}, {kCantSpecial, 1, "cantilever_special_plan"},
               {kNodeStates, 1, "node_state_plan"}, {kSlabBars, 1, "slab_bar_plan"},
               {kRoofPlan, 2, "roof_plan"},        {kWallColumns, 1, "wall_column_plan"},
               {kBeamSections, 1, "beam_section_plan"}, {kLowerFloor, 1, "lower_floor_plan"}};
  for (const auto& p : plans) {
    SCOPED_TRACE(p.name);
    show(p.item, p.level);
    std::string calls = "screen\n" + fig_rec_joined(rec);
    paper(p.item, p.level);
    calls += "paper\n" + fig_rec_joined(rec);
    const std::string ref = kobu_test::source_dir() + "/tests/viewer/figures/ref/" + p.name + ".txt";
    if (const char* u = std::getenv("KOBU_UPDATE_REFERENCES"); u && std::string(u) == "1")
      kobu_test::TempRoot::write_file(ref, calls);
    EXPECT_EQ(calls, kobu_test::TempRoot::read_file(ref));
  }
}

}  // namespace
