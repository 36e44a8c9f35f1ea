// The figures of a frame line and the plans of the wall-frame model on small buildings made
// with the test builder: a two-storey house of 3640 + 2730 by 3640 mm whose first X line
// carries walls on both storeys, a window pair in its first lower wall and a beam; its
// analysis-model elements and wall-frame model written straight into the files the stages
// write; a concrete ground storey for the node moments.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/model/model.h"
#include "common/recfile/records/beam_2x4.h"
#include "common/recfile/records/beam_rc.h"
#include "common/recfile/records/capacity.h"
#include "common/recfile/records/rcwall.h"
#include "common/recfile/records/elm.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/found.h"
#include "common/recfile/records/found_beam.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/memload.h"
#include "common/recfile/records/model.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/stud.h"
#include "common/recfile/records/viewer.h"
#include "common/recfile/records/wallforce.h"
#include "common/recfile/records/wallframe.h"
#include "tests/support/temp_root.h"
#include "tests/viewer/figures/figure_fixture.h"
#include "viewer/figures/fig_kinds.h"
#include "viewer/figures/fig_render.h"
#include "viewer/figures/fig_screen.h"

namespace {

using kobu_test::building;
using kobu_test::x_edge;
using kobu_test::y_edge;

// The items of the frame figures and of the plans of the wall-frame model.
enum {
  kElevation = 71, kInflection = 72, kWallLength = 150, kLoadWall = 152, kBeamBars = 153, kStressFrame = 154,
  kPullSeismic = 165, kPullWind = 166, kPullSnowSeismic = 167, kHardware = 169, kNodeLeft = 182, kNodeRight = 183,
  kCapacity = 186, kPullCapacity = 192, kStuds = 200, kPiles = 224
};

klist_opening window(int16_t x, int16_t sill, int16_t width, int16_t height, int16_t group = 0) {
  klist_opening o{};
  o.x = x, o.sill = sill, o.width = width, o.height = height, o.group = group;
  return o;
}

// Two storeys of 3640 + 2730 by 3640 mm, walls round both; on level 1 the first X wall has
// opening list entry 1 (a window 910 wide at 455 with a sill of 900, a door 910 wide at 1820),
// the second X wall of level 2 a beam of depth 300.
building house(std::vector<uint8_t> kinds = {}) {
  building b;
  b.above = 2;
  b.xspans = {3640, 2730};
  b.yspans = {3640};
  b.kinds = std::move(kinds);
  for (int z = 1; z <= 2; ++z)
    b.wall(x_edge(0, 0, z)).wall(x_edge(1, 0, z)).wall(x_edge(0, 1, z)).wall(x_edge(1, 1, z))
        .wall(y_edge(0, 0, z)).wall(y_edge(2, 0, z));
  b.opening(x_edge(0, 0, 1), 1).beam(x_edge(1, 0, 2), 1);
  wlist_rec w = named<wlist_rec>("W1");
  w.multiplier = 2.5f;
  b.list(WF_WLIST, w);
  glist_rec g = named<glist_rec>("G1");
  g.depth = 300;
  b.list(WF_GLIST, g);
  klist2x4_rec k = named<klist2x4_rec>("K1");
  k.count = 2;
  k.opening[0] = window(455, 900, 910, 1200);
  k.opening[1] = window(1820, 0, 910, 2000);
  b.list(WF_KLIST2X4, k);
  return b;
}

elm_atm member(uint32_t flags, int32_t start, int32_t end, float length, float depth) {
  elm_atm a{};
  a.P = flags, a.MP = start, a.EP = end, a.OT[0] = length, a.OT[1] = depth;
  return a;
}
// An element record of an edge `len` long from `h0` (the origin along the line) and `v0` (the
// height of its lower side), `h` high (its top rising by `rise` toward its end).
elm_rec element(int32_t h0, int32_t v0, int32_t len, int32_t h, std::initializer_list<elm_atm> members,
                int32_t rise = 0) {
  elm_rec e{};
  e.PT[0] = {0, 0}, e.PT[1] = {len, 0}, e.PT[2] = {len, h + rise}, e.PT[3] = {0, h};
  e.PT[4] = {v0, h0};
  e.KJ = rise > 0 ? 1 : 0;
  for (const elm_atm& a : members) e.atm[e.N++] = a;
  return e;
}

// A wall-frame element: corners LD, RD, RU, LU and the axis ends.
wt_elm_rec frame_element(uint8_t kind, uint8_t storey, std::array<int32_t, 8> c, std::array<int32_t, 4> axis) {
  wt_elm_rec e{};
  e.kind = kind, e.level = storey;
  for (int i = 0; i < 4; ++i) e.wza[i][0] = c[2 * i], e.wza[i][1] = c[2 * i + 1];
  e.cl_start[0] = axis[0], e.cl_start[1] = axis[1], e.cl_end[0] = axis[2], e.cl_end[1] = axis[3];
  e.cd2x4_rec = -1;
  return e;
}
wtjt_rec joint(kobu_test::cell c, int16_t sub) {
  wtjt_rec j{};
  j.x = static_cast<int16_t>(c.x), j.y = static_cast<int16_t>(c.y), j.level = static_cast<int16_t>(c.z), j.sub = sub;
  return j;
}

class Frames : public Frame {
 public:
  model_state& m() { return view().job.model; }
  idseg_rec& cell(kobu_test::cell c) { return *model_cell(m(), c.x, c.y, c.z); }
  wseg_rec& edge(kobu_test::cell c) { return *model_edge(m(), c.x, c.y, c.z); }

 protected:
  // The wall-frame model: the line records (lines along X, then along Y), each naming its
  // elements in order, and the joints.
  void wall_frame(const std::vector<std::vector<wt_elm_rec>>& lines, const std::vector<wtjt_rec>& joints) {
    std::vector<wt_ctl_rec> ctl;
    std::vector<wt_elm_rec> elm;
    const size_t x_lines = static_cast<size_t>((model_grid(m()).ny2 - 1) / 2);
    for (size_t l = 0; l < lines.size(); ++l) {
      wt_ctl_rec c{};
      c.dir = l < x_lines ? 0 : 1;
      c.first = static_cast<int32_t>(elm.size());
      for (const wt_elm_rec& e : lines[l]) (e.kind == WT_BEAM ? c.others : c.piers)++;
      elm.insert(elm.end(), lines[l].begin(), lines[l].end());
      ctl.push_back(c);
    }
    put(WF_WT_CTL, ctl);
    put(WF_WT_ELM, elm);
    put(WF_WTJT, joints);
  }
  int check(int item, int line, int dir = 0) {
    fig(item).frame_dir = static_cast<int16_t>(dir);
    return draw_result_figure(FIG_SCREEN, FIG_CHECK, nullptr, item, line);
  }
  // Paper at 1:50 from the margin, the frame direction dir; the renderer's result.
  int frame_paper(int item, int line, int dir = 0) {
    figs().page = fig_page_view{};
    figs().page.scale = 50;
    figs().page.dir = dir;
    rec.lines.clear();
    fig_record(&rec);
    const int r = draw_result_figure(FIG_PAPER, FIG_MEASURE, nullptr, item, line);
    fig_record(nullptr);
    return r;
  }
  // Screen paint of a frame line or a level.
  void show(int item, int level, int dir = 0) {
    page_figure& f = fig(item);
    f.frame_dir = static_cast<int16_t>(dir);
    f.line[dir] = level;
    f.storey = static_cast<int16_t>(level);
    paint(item);
  }
  std::vector<std::string> quads() const { return lines("fig quad"); }
  // The calls of item on the screen and on paper against the reference ref/<name>.txt
  // (KOBU_UPDATE_REFERENCES=1 writes it).
  void golden(const char* name, int item, int level, int dir = 0) {
    show(item, level, dir);
    std::string calls = "screen\n" + fig_rec_joined(rec);
    frame_paper(item, level, dir);
    calls += "paper\n" + fig_rec_joined(rec);
    const std::string ref = kobu_test::source_dir() + "/tests/viewer/figures/ref/" + name + ".txt";
    if (const char* u = std::getenv("KOBU_UPDATE_REFERENCES"); u && std::string(u) == "1")
      kobu_test::TempRoot::write_file(ref, calls);
    EXPECT_EQ(calls, kobu_test::TempRoot::read_file(ref)) << name;
  }
  std::vector<std::string> labels() const { return lines("fig fig_label "); }
  std::string log() { return plat_cp932_to_utf8(viewlog()); }
};

bool has(const std::vector<std::string>& v, const std::string& s) { return std::find(v.begin(), v.end(), s) != v.end(); }

// ---- Wall, beam and opening elevation ------------------------------------------------------

TEST_F(Frames, ElevationDrawsWallsBeamsAndOpeningsByTheirBits) {
  // Each case: what the fixture changes, then the quadrilaterals of the first X line on paper.
  const struct {
    const char* name;
    void (*change)(Frames&);
    std::vector<std::string> want;
  } cases[] = {
      {"walls, the beam and the openings",
       [](Frames&) {},
       {"fig quad 1 AAC280 2 (3640,0)-(3640,2700)-(6370,2700)-(6370,0)",
        "fig quad 1 AAC280 2 (0,0)-(0,2700)-(3640,2700)-(3640,0)",
        "fig quad 1 AAC280 2 (3640,2700)-(3640,5400)-(6370,5400)-(6370,2700)",
        "fig quad 1 800080 3 (3640,5400)-(6370,5400)-(6370,5100)-(3640,5100)",
        "fig quad 1 AAC280 2 (0,2700)-(0,5400)-(3640,5400)-(3640,2700)",
        // Square to the axes: the openings as the list gives them.
        "fig quad 1 FFFFC1 0 (455,900)-(455,2100)-(1365,2100)-(1365,900)",
        "fig quad 1 FFFFC1 0 (1820,0)-(1820,2000)-(2730,2000)-(2730,0)"}},
      {"an opening bit without the wall bit",
       [](Frames& t) { t.cell(x_edge(0, 0, 1)).flags &= ~EDGE_WALL; },
       {"fig quad 1 AAC280 2 (3640,0)-(3640,2700)-(6370,2700)-(6370,0)",
        "fig quad 1 AAC280 2 (3640,2700)-(3640,5400)-(6370,5400)-(6370,2700)",
        "fig quad 1 800080 3 (3640,5400)-(6370,5400)-(6370,5100)-(3640,5100)",
        "fig quad 1 AAC280 2 (0,2700)-(0,5400)-(3640,5400)-(3640,2700)"}},
      {"hidden cells",
       [](Frames& t) {
         t.cell(x_edge(0, 0, 1)).flags |= CELL_HIDDEN;
         t.cell(x_edge(1, 0, 2)).flags |= CELL_HIDDEN;
       },
       {"fig quad 1 AAC280 2 (3640,0)-(3640,2700)-(6370,2700)-(6370,0)",
        "fig quad 1 AAC280 2 (0,2700)-(0,5400)-(3640,5400)-(3640,2700)"}},
      {"a beam naming no beam list entry",
       [](Frames& t) { t.edge(x_edge(1, 0, 2)).slot[WS_BEAM] = 7; },
       {"fig quad 1 AAC280 2 (3640,0)-(3640,2700)-(6370,2700)-(6370,0)",
        "fig quad 1 AAC280 2 (0,0)-(0,2700)-(3640,2700)-(3640,0)",
        "fig quad 1 AAC280 2 (3640,2700)-(3640,5400)-(6370,5400)-(6370,2700)",
        "fig quad 1 AAC280 2 (0,2700)-(0,5400)-(3640,5400)-(3640,2700)",
        "fig quad 1 FFFFC1 0 (455,900)-(455,2100)-(1365,2100)-(1365,900)",
        "fig quad 1 FFFFC1 0 (1820,0)-(1820,2000)-(2730,2000)-(2730,0)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    open(house());
    c.change(*this);
    EXPECT_EQ(frame_paper(kElevation, 1), 1);
    EXPECT_EQ(quads(), c.want);
  }
  // The labels read list entry / opening number, 1 mm above the middle of each opening.
  open(house());
  ASSERT_EQ(frame_paper(kElevation, 1), 1);
  EXPECT_EQ(labels(), (std::vector<std::string>{"fig fig_label 1 0 (38.20,51.00) \"1/1\"",
                                                "fig fig_label 1 0 (65.50,41.00) \"1/2\""}));
  EXPECT_NE(log().find("beam list entry"), std::string::npos) << "logged before";
  golden("elevation", kElevation, 1);
  // The check pass finds the line at its first wall without drawing; a Y line of the house
  // holding nothing of its own in the middle is not offered.
  rec.lines.clear();
  fig_record(&rec);
  EXPECT_EQ(check(kElevation, 1), 1);
  fig_record(nullptr);
  EXPECT_EQ(rec.lines.size(), 1u);
  EXPECT_EQ(check(kElevation, 3, 1), -1);
  EXPECT_EQ(frame_paper(kElevation, 3, 1), -1);
  // The screen: the window 6 pixels above its middle, its polygon in its colour.
  show(kElevation, 1);
  const ras_point a = scr_point({455, 900, 0}), b = scr_point({1365, 2100, 0});
  char want[64];
  std::snprintf(want, sizeof want, "scr text 10 0 0 (%d,%d) \"1/1\"", (a.x + b.x) / 2 - 7, (a.y + b.y) / 2 - 6);
  EXPECT_TRUE(has(rec.lines, want)) << want;
}

TEST_F(Frames, ElevationProjectsOpeningsOfASkewedEdge) {
  open(house());
  // The first X line's middle node moved 1000 mm off the line on both levels: the edge from
  // (0, 0) to (3640, 1000) runs at 15.36 degrees, cos 0.96428.
  for (int z = 0; z < 3; ++z) model_node(m(), 3, 1, z)->y = 1000;
  ASSERT_EQ(frame_paper(kElevation, 1), 1);
  const std::vector<std::string> q = quads();
  // 455 x 0.96428 = 438.7, 910 x 0.96428 = 877.5: cut toward zero.
  EXPECT_TRUE(has(q, "fig quad 1 FFFFC1 0 (438,900)-(438,2100)-(1315,2100)-(1315,900)")) << ::testing::PrintToString(q);
}

// ---- Load wall and pile elevation ---------------------------------------------------------

class LoadWalls : public Frames {
 protected:
  // Level 0 of the first X edge: a foundation beam with a wall column of 400 over the whole
  // edge (foundation list entry 1); level 1: a wall column, the lintel over the openings, a
  // wall column.
  void dress() {
    elements({{x_edge(0, 0, 0), element(0, 0, 3640, 0, {member(ATM_WALL_COLUMN | ATM_FOUNDATION, 0, 3640, 3640, 400)})},
              {x_edge(0, 0, 1), element(0, 0, 3640, 2700,
                                        {member(ATM_WALL_COLUMN, 0, 455, 455, 2700), member(ATM_WALL_BEAM, 455, 1365, 910, 300),
                                         member(ATM_WALL_COLUMN, 1365, 3640, 2275, 2700)})}});
    bare();
  }
  // Only the first lower wall of the first X line keeps its wall mark (the others would show
  // the outline of the empty element record).
  void bare() {
    cell(x_edge(1, 0, 1)).flags &= ~EDGE_WALL;
    cell(x_edge(0, 0, 2)).flags &= ~EDGE_WALL;
    cell(x_edge(1, 0, 2)).flags &= ~EDGE_WALL;
  }
  // The pile data: foundation list entry 1 with its pile 1820 mm along its member, its
  // footing record naming pile record 1 (10 m, 300 mm, PHC); a second pile record of 20 m.
  void piles(int32_t pos = 1820, float length = 10.0f) {
    elm_rec f = element(0, 0, 3640, 0, {member(ATM_WALL_COLUMN | ATM_FOUNDATION, 0, 3640, 3640, 400)});
    f.atm[0].ov_f78 = 1;
    elements({{x_edge(0, 0, 0), f}});
    bare();
    cell(x_edge(0, 0, 1)).flags &= ~EDGE_WALL;
    kslist_rec k = named<kslist_rec>("F1");
    k.pile_pos = pos;
    k.footing = 1;
    put1(WF_KSLIST, k);
    ftoutp_rec o{};
    o.ssui = 1;
    put1(WF_FTOUTP, o);
    fts_sui_rec s1{}, s2{};
    s1.L = length, s1.kei[0] = 300, s1.kind[0] = 1;
    s2.L = 37.0f, s2.kei[0] = 400, s2.kind[0] = 3;
    put(WF_FTS_SUI, std::vector<fts_sui_rec>{s1, s2});
  }
};

TEST_F(LoadWalls, MembersFollowTheElementsAndOpeningGroupsShareAnExtent) {
  open(house());
  dress();
  // The openings of entry 1 in one group: one white extent from the leftmost side to the
  // rightmost and from the lowest sill to the highest head, then each opening crossed.
  klist2x4_rec k = named<klist2x4_rec>("K1");
  k.count = 2;
  k.opening[0] = window(455, 900, 910, 1200, 1);
  k.opening[1] = window(1820, 0, 910, 2000, 1);
  put1(WF_KLIST2X4, k);
  EXPECT_EQ(frame_paper(kLoadWall, 1), -1);  // only the check pass tells
  EXPECT_EQ(quads(), (std::vector<std::string>{
                         // Level 0: the wall column of a foundation beam hangs 400 below the top.
                         "fig quad 1 AAC280 2 (0,-400)-(3640,-400)-(3640,0)-(0,0)",
                         // Level 1: the element, its columns between its edges, the lintel 300
                         // below its top.
                         "fig quad 1 84C1C1 10 (0,0)-(3640,0)-(3640,2700)-(0,2700)",
                         "fig quad 1 AAC280 2 (0,0)-(0,2700)-(455,2700)-(455,0)",
                         "fig quad 1 800080 3 (455,2400)-(455,2700)-(1365,2700)-(1365,2400)",
                         "fig quad 1 AAC280 2 (1365,0)-(1365,2700)-(3640,2700)-(3640,0)",
                         "fig quad 1 FFFFFF 0 (455,0)-(455,2100)-(2730,2100)-(2730,0)",
                         "fig quad 1 FFFFFF 0 (455,900)-(455,2100)-(1365,2100)-(1365,900)",
                         "fig quad 1 FFFFFF 0 (1820,0)-(1820,2000)-(2730,2000)-(2730,0)"}));
  EXPECT_TRUE(has(rec.lines, "fig prt_line 1 (455,900)-(1365,2100)"));
  EXPECT_TRUE(has(rec.lines, "fig prt_line 1 (455,2100)-(1365,900)"));
  EXPECT_EQ(check(kLoadWall, 1), 1);
  golden("load_wall_elevation", kLoadWall, 1);

  // Without the wall bit the members still show, the element does not.
  cell(x_edge(0, 0, 1)).flags &= ~EDGE_WALL;
  frame_paper(kLoadWall, 1);
  EXPECT_FALSE(has(quads(), "fig quad 1 84C1C1 10 (0,0)-(3640,0)-(3640,2700)-(0,2700)"));
  EXPECT_TRUE(has(quads(), "fig quad 1 800080 3 (455,2400)-(455,2700)-(1365,2700)-(1365,2400)"));

  // A sloped top: the element rising 364 over its 3640 mm (5.71 degrees), slope kind 1; the
  // lintel's top on the edge, its depth 300 / sin(84.29) = 301.5.
  elements({{x_edge(0, 0, 1), element(0, 0, 3640, 2700, {member(ATM_WALL_BEAM, 455, 1365, 910, 300)}, 364)}});
  frame_paper(kLoadWall, 1);
  EXPECT_TRUE(has(quads(), "fig quad 1 800080 3 (455,2443)-(455,2745)-(1365,2836)-(1365,2534)")) << ::testing::PrintToString(quads());
}

TEST_F(LoadWalls, PilesScaledToTheLongestAndLabelledWithKindAndLength) {
  open(house());
  // Without pile results the pile elevation has nothing.
  EXPECT_EQ(check(kPiles, 1), -1);
  piles();
  EXPECT_EQ(check(kPiles, 1), 1);
  frame_paper(kPiles, 1);
  // The longest pile (37 m) would be 3700 mm on paper: this one of 10 m is 1000, from the
  // foundation beam's bottom at -400; 300 mm wide about 1820 mm along the member.
  EXPECT_TRUE(has(quads(), "fig quad 1 AAC280 2 (1670,-1400)-(1970,-1400)-(1970,-400)-(1670,-400)"))
      << ::testing::PrintToString(quads());
  // Kind and length 5 and 8 mm below the member's lower start (page (20, 12)).
  EXPECT_EQ(labels(), (std::vector<std::string>{"fig fig_label 1 0 (20.00,7.00) \"ＰＨＣ\"",
                                                "fig fig_label 1 0 (20.00,4.00) \"10000\""}));
  EXPECT_NE(log().find("DMAX=37.000000(m) BAIY=0.10"), std::string::npos) << log();
  // On the screen 5000 mm for the longest: 1351 for this one.
  show(kPiles, 1);
  EXPECT_TRUE(has(quads(), "fig quad 0 AAC280 2 (1670,-1751)-(1970,-1751)-(1970,-400)-(1670,-400)"));
  golden("pile_elevation", kPiles, 1);

  // A pile at the mark of the middle of its member stands there (the member 3640 long).
  open(house());
  piles(KSLIST_MIDDLE);
  frame_paper(kPiles, 1);
  EXPECT_TRUE(has(quads(), "fig quad 1 AAC280 2 (1670,-1400)-(1970,-1400)-(1970,-400)-(1670,-400)"))
      << ::testing::PrintToString(quads());
  // What the pile figure leaves out, each logged: a pile of no length, no pile with a length
  // at all.
  const struct {
    int32_t pos;
    float length;
    bool all_zero;
    const char* logged;
  } bad[] = {{1820, 0, false, "has the length 0 m; not drawn"}, {1820, 0, true, "no pile drawn"}};
  for (const auto& b : bad) {
    SCOPED_TRACE(b.logged);
    open(house());
    piles(b.pos, b.length);
    if (b.all_zero) put(WF_FTS_SUI, std::vector<fts_sui_rec>(2));
    frame_paper(kPiles, 1);
    EXPECT_EQ(quads().size(), 1u);  // the foundation beam's column alone
    EXPECT_NE(log().find(b.logged), std::string::npos) << log();
  }
  // A foundation list entry without its footing record.
  open(house());
  piles();
  put(WF_FTOUTP, std::vector<ftoutp_rec>{});
  frame_paper(kPiles, 1);
  EXPECT_EQ(quads().size(), 1u);
  EXPECT_NE(log().find("RESPANE32: F_FTOUTP Read Error Rec[  0]"), std::string::npos) << log();
}

// ---- The wall-frame model of a line --------------------------------------------------------

class WallFrames : public Frames {
 protected:
  // The first X line: a pier over the first 1820 mm of level 1, the lintel beam over the
  // openings, and a pier whose pieces' tops differ in slope, its region from the wall columns
  // its joints name. Lines 1-4 empty.
  void dress() {
    elements({{x_edge(0, 0, 1), element(0, 0, 3640, 2700,
                                        {member(ATM_WALL_COLUMN, 0, 455, 455, 2700), member(ATM_WALL_BEAM, 455, 1365, 910, 300),
                                         member(ATM_WALL_COLUMN, 1365, 3640, 2275, 2700)})},
              {x_edge(1, 0, 1), element(3640, 0, 2730, 2700, {member(ATM_WALL_COLUMN, 0, 2730, 2730, 2700)}, 273)}});
    wt_elm_rec pier = frame_element(WT_PIER, 1, {0, 0, 455, 0, 455, 2700, 0, 2700}, {227, 0, 227, 2700});
    pier.joint_first = 0, pier.joints = 1, pier.length = 455;
    wt_elm_rec lintel = frame_element(WT_BEAM, 1, {455, 2400, 1365, 2400, 1365, 2700, 455, 2700}, {455, 2700, 1365, 2700});
    lintel.joint_first = 1, lintel.joints = 1, lintel.length = 910;
    wt_elm_rec sloped = frame_element(WT_PIER, 1, {1365, 0, 6370, 0, 6370, 2973, 1365, 2700}, {3867, 0, 3867, 2836});
    sloped.slope_change = 1, sloped.joint_first = 2, sloped.joints = 2, sloped.length = 5005;
    sloped.drop_top = 10, sloped.drop_bottom = 20;
    wall_frame({{pier, lintel, sloped}, {}, {}, {}, {}},
               {joint(x_edge(0, 0, 1), 0), joint(x_edge(0, 0, 1), 1), joint(x_edge(0, 0, 1), 2), joint(x_edge(1, 0, 1), 0)});
  }
};

TEST_F(WallFrames, StressFrameRegionsAxesAndRigidZones) {
  open(house());
  dress();
  EXPECT_EQ(check(kStressFrame, 1), 1);
  EXPECT_EQ(check(kStressFrame, 3), -1);  // a line whose record counts no elements
  ASSERT_EQ(frame_paper(kStressFrame, 1), 1);
  EXPECT_EQ(quads(), (std::vector<std::string>{
                         "fig quad 1 84C1C1 10 (0,0)-(0,2700)-(455,2700)-(455,0)",
                         "fig quad 1 84C1C1 10 (455,2400)-(455,2700)-(1365,2700)-(1365,2400)",
                         // From the joints: the wall column of the first edge, then that of the
                         // second under its rising top (2700 + 273 x 2730 / 2730).
                         "fig quad 1 84C1C1 10 (1365,0)-(1365,2700)-(3640,2700)-(3640,0)",
                         "fig quad 1 84C1C1 10 (3640,0)-(3640,2700)-(6370,2973)-(6370,0)"}));
  EXPECT_EQ(lines("fig prt_line"), (std::vector<std::string>{
                                       "fig prt_line 3 (227,0)-(227,2700)",  // the pier's axis
                                       "fig prt_line 3 (227,0)-(455,0)",     // A-c1, B-c2, A-c0, B-c3
                                       "fig prt_line 3 (227,2700)-(455,2700)",
                                       "fig prt_line 3 (227,0)-(0,0)",
                                       "fig prt_line 3 (227,2700)-(0,2700)",
                                       "fig prt_line 3 (455,2700)-(1365,2700)",  // the beam: its axis alone
                                       "fig prt_line 3 (3867,0)-(3867,2836)",
                                       "fig prt_line 3 (3867,0)-(6370,0)",
                                       "fig prt_line 3 (3867,2836)-(6370,2973)",
                                       "fig prt_line 3 (3867,0)-(1365,0)",
                                       "fig prt_line 3 (3867,2836)-(1365,2700)"}));
  golden("stress_frame_elevation", kStressFrame, 1);
  // With its own corners the sloped pier's region takes the end adjustments.
  std::vector<wt_elm_rec> e(3);
  ASSERT_GE(wfc_read(WF_WT_ELM, 0, 3, e.data(), sizeof(wt_elm_rec) * 3), 0);
  e[2].slope_change = 0;
  put(WF_WT_ELM, e);
  frame_paper(kStressFrame, 1);
  EXPECT_EQ(quads().back(), "fig quad 1 84C1C1 10 (1365,20)-(1365,2710)-(6370,2983)-(6370,20)");

  // In the measure pass the regions do not widen the figure; the axes do.
  fig(kStressFrame).frame_dir = 0;
  rec.lines.clear();
  fig_record(&rec);
  draw_result_figure(FIG_SCREEN, FIG_MEASURE, nullptr, kStressFrame, 1);
  fig_record(nullptr);
  EXPECT_TRUE(quads().empty());
  EXPECT_EQ(lines("fig scr_line").size(), 11u);
}

TEST_F(WallFrames, StressFrameOfAYLineSkipsTheXLines) {
  building b = house();
  b.yspans = {910, 910, 910};
  open(b);
  // Three Y spans: four X lines (records 0-3), the first Y line is record 4.
  wt_elm_rec pier = frame_element(WT_PIER, 1, {0, 0, 910, 0, 910, 2700, 0, 2700}, {455, 0, 455, 2700});
  std::vector<std::vector<wt_elm_rec>> ls(7);
  ls[4] = {pier};
  wall_frame(ls, {});
  EXPECT_EQ(check(kStressFrame, 1, 1), 1);
  EXPECT_EQ(check(kStressFrame, 1, 0), -1);
  ASSERT_EQ(frame_paper(kStressFrame, 1, 1), 1);
  EXPECT_EQ(lines("fig prt_line").front(), "fig prt_line 3 (455,0)-(455,2700)");
}

TEST_F(WallFrames, UnreadableModelsAreNotDrawn) {
  open(house());
  dress();
  // The line record names elements beyond the element file: nothing, logged.
  std::vector<wt_ctl_rec> ctl(5);
  ASSERT_GE(wfc_read(WF_WT_CTL, 0, 5, ctl.data(), sizeof(wt_ctl_rec) * 5), 0);
  ctl[0].first = 2;
  put(WF_WT_CTL, ctl);
  EXPECT_EQ(check(kStressFrame, 1), -1);
  EXPECT_EQ(frame_paper(kStressFrame, 1), -1);
  EXPECT_TRUE(rec.lines.size() == 1u);
  EXPECT_NE(log().find("WT_CTL record 0 names elements 2 to 4, beyond what WT_ELM holds"), std::string::npos) << log();
  // A line record the file does not hold.
  put(WF_WT_CTL, std::vector<wt_ctl_rec>{});
  EXPECT_EQ(frame_paper(kStressFrame, 1), -1);
  EXPECT_NE(log().find("names WT_CTL record 0, which the file does not hold"), std::string::npos) << log();
  // A joint outside the lattice gives no region; the rest is drawn.
  dress();
  put(WF_WTJT, std::vector<wtjt_rec>{joint(x_edge(0, 0, 1), 0), joint(x_edge(0, 0, 1), 1), joint({40, 1, 1}, 2),
                                     joint(x_edge(1, 0, 1), 0)});
  ASSERT_EQ(frame_paper(kStressFrame, 1), 1);
  EXPECT_EQ(quads().size(), 3u);
  EXPECT_NE(log().find("WTJT record 2 names cell (40, 1, 1) outside the lattice"), std::string::npos) << log();
}

// ---- Node moments ----------------------------------------------------------------------------

class NodeMoments : public Frames {
 protected:
  // A concrete ground storey: on the first X line two piers and the beam between them, with
  // their capacity results; the beam's left end joined to the first pier's top.
  void dress() {
    wt_elm_rec p1 = frame_element(WT_PIER, 1, {0, 0, 1000, 0, 1000, 2700, 0, 2700}, {500, 0, 500, 2700});
    p1.capacity_rec = 0, p1.index = 0;
    wt_elm_rec p2 = frame_element(WT_PIER, 1, {5370, 0, 6370, 0, 6370, 2700, 5370, 2700}, {5870, 0, 5870, 2700});
    p2.capacity_rec = 1, p2.index = 1;
    wt_elm_rec b = frame_element(WT_BEAM, 1, {1000, 2200, 5370, 2200, 5370, 2700, 1000, 2700}, {1000, 2700, 5370, 2700});
    b.capacity_rec = 0, b.index = 2, b.nb_left = 1, b.nb_right = 0;
    wall_frame({{p1, p2, b}, {}, {}, {}, {}}, {});
    ckw_pcw_rec w1{}, w2{};
    w1.meka[0][0] = 1, w1.meka[1][1] = 1;
    w1.mek_l[0] = 300, w1.mek_l[1] = 200;
    w1.mus[0][0] = 12.34f, w1.mus[0][1] = -5.0f, w1.mus[1][0] = -12.34f, w1.mus[1][1] = 5.0f;
    w1.nlk[0] = 100, w1.nlk[1] = 10, w1.nlk[2] = -10;
    put(WF_CKW_PCW, std::vector<ckw_pcw_rec>{w1, w2});
    ckw_pcg_rec g{};
    g.meka[0][1] = 1;
    g.mek_l[0] = 0, g.span = 3870;
    g.mus[0][0] = 30, g.mus[0][1] = -31, g.mus[1][0] = -32, g.mus[1][1] = 33;
    g.q[0] = 15.5f, g.q[1] = -16.5f;
    put1(WF_CKW_PCG, g);
  }
};

TEST_F(NodeMoments, TheTwoLoadingsShowTheSameGeometryWithTheirOwnValues) {
  open(house({1, 0}));
  dress();
  ASSERT_EQ(frame_paper(kNodeLeft, 1), 1);
  const std::vector<std::string> left_lines = lines("fig prt_line"), left = labels();
  EXPECT_EQ(left, (std::vector<std::string>{
                      "fig fig_label 0 1 (24.00,73.00) \"12.3\"",   // B (500, 2700) - (6, 1)
                      "fig fig_label 0 1 (24.00,47.00) \"110.0\"",  // 100 + 10 at the middle
                      "fig fig_label 0 1 (31.00,23.00) \"-5.0\"",   // A + (1, 3)
                      "fig fig_label 0 1 (131.40,73.00) \"0.0\"", "fig fig_label 0 1 (131.40,47.00) \"0.0\"",
                      "fig fig_label 0 1 (138.40,23.00) \"0.0\"",
                      // The beam from the first pier's top to its own end: left moment, shear at
                      // the middle, right moment.
                      "fig fig_label 0 1 (31.00,73.00) \"30.0\"", "fig fig_label 0 1 (76.70,73.00) \"15.5\"",
                      "fig fig_label 0 1 (121.40,77.00) \"-31.0\""}));
  // Hinges under loading from the left: the first pier's upper section 300 below its top, the
  // beam's right section at the span from its left node (with mek_l 0 the left one would sit
  // on the node).
  EXPECT_EQ(lines("prt circle"), (std::vector<std::string>{"prt circle (30.00,68.00) 0.50", "prt circle (107.40,74.00) 0.50"}));
  ASSERT_EQ(frame_paper(kNodeRight, 1), 1);
  EXPECT_EQ(lines("fig prt_line"), left_lines);
  EXPECT_EQ(lines("prt circle"), (std::vector<std::string>{"prt circle (30.00,24.00) 0.50"}));
  EXPECT_TRUE(has(labels(), "fig fig_label 0 1 (24.00,47.00) \"90.0\""));
  EXPECT_TRUE(has(labels(), "fig fig_label 0 1 (76.70,73.00) \"-16.5\""));
  golden("node_moment_figure", kNodeRight, 1);
  // A result record that cannot be read: the axis alone.
  put(WF_CKW_PCG, std::vector<ckw_pcg_rec>{});
  frame_paper(kNodeLeft, 1);
  EXPECT_EQ(lines("fig prt_line"), left_lines);
  EXPECT_EQ(labels().size(), 6u);
}

TEST_F(NodeMoments, TwoByFourStoreysShowTheirRegionsOnly) {
  open(house());
  dress();
  EXPECT_EQ(check(kNodeLeft, 1), 1);
  EXPECT_EQ(frame_paper(kNodeLeft, 1), -1);
  EXPECT_EQ(quads().size(), 2u);
  EXPECT_TRUE(lines("fig prt_line").empty());
}

// ---- Wall stresses at the horizontal capacity -------------------------------------------------

class CapacityStress : public Frames {
 protected:
  // Two piers of 2000 mm on level 1 of the first X line, the first with wall-end force
  // record 1 (Q 10 kN, h 2.7 m, M 27, ends -10000 and 10000 N), the second with record 2 (M
  // -80, the largest) only when `second`, and the beam between them.
  void dress(float han = 0.5f, bool second = false) {
    wt_elm_rec p1 = frame_element(WT_PIER, 1, {0, 0, 2000, 0, 2000, 2700, 0, 2700}, {1000, 0, 1000, 2700});
    p1.hstw_rec = 1, p1.length = 2000, p1.han = han;
    wt_elm_rec p2 = frame_element(WT_PIER, 1, {4370, 0, 6370, 0, 6370, 2700, 4370, 2700}, {5370, 0, 5370, 2700});
    p2.length = 2000, p2.hstw_rec = second ? 2 : 0;
    wt_elm_rec b = frame_element(WT_BEAM, 1, {2000, 2400, 4370, 2400, 4370, 2700, 2000, 2700}, {2000, 2700, 4370, 2700});
    wall_frame({{p1, p2, b}, {}, {}, {}, {}}, {});
    kw_hstw_rec h{}, big{};
    h.Qu = 10, h.h = 2.7f, h.M = 27, h.NL = -10000, h.NR = 10000;
    big.M = -80;
    put(WF_KW_HSTW, std::vector<kw_hstw_rec>{h, big});
  }
  void at_scale(double scale) {
    figs().page = fig_page_view{};
    figs().page.scale = scale;
    rec.lines.clear();
    fig_record(&rec);
    draw_result_figure(FIG_PAPER, FIG_MEASURE, nullptr, kCapacity, 1);
    fig_record(nullptr);
  }
};

TEST_F(CapacityStress, TheLargestFootMomentSpansPointFourOfTheSmallestStorey) {
  open(house());
  dress();
  // Smallest storey 2700: L0 = 1080 mm; at 1:50 the page's 10 mm mark is 500 mm (shorter than
  // L0), so the largest moment (0.080) is drawn 500 long: K = 6250. The pier's foot bar is
  // 27 / 1000 x K = 168.75 toward smaller positions, its head bar empty (r = 1).
  ASSERT_EQ(frame_paper(kCapacity, 1), 1);
  const std::vector<std::string> l = lines("fig prt_line");
  EXPECT_TRUE(has(l, "fig prt_line 1 (1000,0)-(832,0)")) << ::testing::PrintToString(l);
  EXPECT_TRUE(has(l, "fig prt_line 1 (1000,2700)-(1000,2700)"));
  EXPECT_TRUE(has(l, "fig prt_line 1 (832,0)-(1000,2700)"));
  EXPECT_EQ(labels(), (std::vector<std::string>{"fig fig_label 0 1 (41.00,23.00) \"-27.00\"",
                                                "fig fig_label 0 1 (41.00,48.00) \"10.00\""}));
  // The end forces along the wall's edges at mid-height, the left end's at the left edge.
  EXPECT_EQ(lines("fig fig_label_rot"), (std::vector<std::string>{"fig fig_label_rot 90.0 0 1 (20.00,46.00) \"-10.00\"",
                                                                  "fig fig_label_rot 90.0 0 1 (60.00,46.00) \"10.00\""}));
  // The second pier has no force record: its axis only (5 lines a pier, 1 the beam, 3 bars).
  EXPECT_EQ(l.size(), 5u + 5u + 1u + 3u);
  golden("capacity_stress_figure", kCapacity, 1);
  // At 1:500 the mark (5000 mm) would be longer than L0: none, K = L0 / 0.080.
  at_scale(500);
  EXPECT_TRUE(has(lines("fig prt_line"), "fig prt_line 1 (1000,0)-(636,0)"));
  // The largest moment in a storey of 3000 mm without a mark: 1200 mm.
  EXPECT_EQ(view().job.min_storey_height, 2700);
  view().job.min_storey_height = 3000;
  dress(0.5f, true);
  at_scale(500);
  EXPECT_TRUE(has(lines("fig prt_line"), "fig prt_line 1 (5370,0)-(6570,0)")) << ::testing::PrintToString(lines("fig prt_line"));
}

TEST_F(CapacityStress, EachWallsOwnRatioGivesTheHeadBarItsShare) {
  open(house());
  dress(0.5f);
  hoke_rec h{};
  h.capacity_forces = 1;
  put1(WF_HOKE, h);
  // Kind 13, the capacity body with the settings asking for each wall's own ratio: the head
  // bar is -(Q h (1 - r) / 1000 K) x -1 = 10 x 2.7 x 0.5 / 1000 x 6250 = 84.4 mm.
  fig_call c;
  c.target = FIG_PAPER, c.pass = FIG_MEASURE, c.item = kCapacity, c.level = 1, c.cls = 4, c.kind = 13;
  figs().page = fig_page_view{};
  figs().page.scale = 50;
  figs().item = kCapacity;
  rec.lines.clear();
  fig_record(&rec);
  ASSERT_EQ(capacity_stress_draw(c), 1);
  fig_record(nullptr);
  EXPECT_TRUE(has(lines("fig prt_line"), "fig prt_line 1 (1000,2700)-(1084,2700)")) << ::testing::PrintToString(lines("fig prt_line"));
  // A concrete storey's piers: axes only, and nothing counted.
  put1(WF_HOKE, hoke_rec{});
  open(house({1, 0}));
  dress();
  EXPECT_EQ(check(kCapacity, 1), 1);
  frame_paper(kCapacity, 1);
  EXPECT_TRUE(labels().empty());
}

// ---- Plans of the wall-frame model's piers -------------------------------------------------

class PierPlans : public Frames {
 protected:
  // Piers of level 1 as the wall-frame model gives them: along X over both edges of the first
  // X line from 455 mm to 2000 mm into the second edge, along Y over the first Y line's edge;
  // a beam element and a pier of level 2, which the plans of level 1 leave out.
  void dress() {
    elements({{x_edge(0, 0, 1), element(0, 0, 3640, 2700, {member(ATM_WALL_COLUMN, 455, 3640, 3185, 2700)})},
              {x_edge(1, 0, 1), element(3640, 0, 2730, 2700, {member(ATM_WALL_COLUMN, 0, 2000, 2000, 2700)})},
              {y_edge(0, 0, 1), element(0, 0, 3640, 2700, {member(ATM_WALL_COLUMN, 0, 3640, 3640, 2700)})}});
    wt_elm_rec a = frame_element(WT_PIER, 1, {}, {}), b = a, beam = frame_element(WT_BEAM, 1, {}, {}), up = a;
    a.length = 5185, a.rating = 2.5f, a.joint_first = 0, a.joints = 2;
    b.dir = 1, b.length = 3640, b.rating = 2.0f, b.joint_first = 2, b.joints = 1;
    beam.joint_first = 0, beam.joints = 1;
    up.level = 2, up.length = 3640, up.rating = 4, up.joint_first = 3, up.joints = 1;
    wall_frame({{a, beam, up}, {}, {b}, {}, {}},
               {joint(x_edge(0, 0, 1), 0), joint(x_edge(1, 0, 1), 0), joint(y_edge(0, 0, 1), 0), joint(x_edge(0, 0, 2), 0)});
    put1(WF_WKHAN2, wkhan2_rec{});
  }
  void totals_reset() { figs_totals_reset(); }
};

TEST_F(PierPlans, WallLengthsAndTheSumsOfLengthTimesMultiplier) {
  // The sums of length x multiplier are kept for walls entered by multiplier on two-by-four
  // storeys higher than 500 mm; otherwise the lengths alone, the sums left at -2.
  const struct {
    const char* name;
    std::vector<uint8_t> kinds;
    std::vector<int32_t> heights;
    int16_t method;
    bool summed;
  } cases[] = {{"by multiplier", {}, {}, 0, true},
               {"wall-type concrete", {1, 0}, {}, 0, false},
               {"a storey of 500 mm", {}, {500, 2700}, 0, false},
               {"by member selection", {}, {}, 1, false}};
  for (const auto& t : cases) {
    SCOPED_TRACE(t.name);
    building b = house(t.kinds);
    b.heights = t.heights;
    open(b);
    dress();
    wkhan2_rec h{};
    h.head.method = t.method;
    put1(WF_WKHAN2, h);
    totals_reset();
    ASSERT_EQ(frame_paper(kWallLength, 1), 1);
    EXPECT_EQ(lines("fig prt_line"), (std::vector<std::string>{"fig prt_line 2 (455,0)-(5640,0)", "fig prt_line 2 (0,0)-(0,3640)"}));
    std::vector<std::string> want = {"fig fig_label 1 0 (33.10,19.50) \"5185\"", "fig fig_label_rot 90.0 0 0 (20.50,20.50) \"3640\""};
    if (t.summed) want = {"fig fig_label 1 0 (33.10,19.50) \"5185\"", "fig fig_label 1 0 (33.10,17.00) \"[2.5]\"",
                          "fig fig_label_rot 90.0 0 0 (20.50,20.50) \"3640\"", "fig fig_label_rot 90.0 0 0 (23.00,20.50) \"[2.0]\""};
    EXPECT_EQ(lines("fig fig_label"), want);
    EXPECT_DOUBLE_EQ(figs().wall_totals[0][1], t.summed ? static_cast<double>(static_cast<float>(5.185 * 2.5)) : -2.0);
    EXPECT_DOUBLE_EQ(figs().wall_totals[1][1], t.summed ? static_cast<double>(static_cast<float>(3.640 * 2.0)) : -2.0);
    EXPECT_DOUBLE_EQ(figs().wall_totals[0][2], -2.0);
  }
  // Level 2 has its own pier; a level without piers is not offered.
  EXPECT_EQ(check(kWallLength, 2), 1);
  EXPECT_EQ(check(kWallLength, 0), -1);
  // Without the options record or its storey row the plan draws nothing.
  put(WF_WKHAN2, std::vector<wkhan2_rec>{});
  EXPECT_EQ(frame_paper(kWallLength, 1), -1);
  open(house());
  dress();
  golden("wall_length_plan", kWallLength, 1);
}

class StudPlans : public PierPlans {
 protected:
  // Wall list entries: 1 studs by size (3 of "204" at 455, 2 end studs), 2 studs by columns
  // with an end column "C90", 3 by columns without one. The first X edge has entry 1 with a
  // lintel over its opening (2 of "206", 3.7 studs beside it), the second entry 2, the first Y
  // edge entry 3.
  void dress() {
    wlist_rec w1 = named<wlist_rec>("W1"), w2 = named<wlist_rec>("W2"), w3 = named<wlist_rec>("W3");
    w1.studs = 3, w1.stud_size = 1, w1.stud_pitch = 455, w1.end_studs = 2;
    w2.clt = 1, w2.end_columns = 1, w2.end_column = 1;
    w3.clt = 1;
    put(WF_WLIST, std::vector<wlist_rec>{w1, w2, w3});
    put(WF_WK_SUNPO, std::vector<wk_sunpo_rec>{named<wk_sunpo_rec>("204 SPF"), named<wk_sunpo_rec>("206,SPF")});
    put1(WF_CLIST, named<clist_rec>("C90 X"));
    klist2x4_rec k = named<klist2x4_rec>("K1");
    k.count = 1;
    k.opening[0] = window(455, 900, 910, 1200);
    k.opening[0].lintels = 2, k.opening[0].lintel_size = 2, k.opening[0].sum_n = 3.7f;
    put1(WF_KLIST2X4, k);
    edge(x_edge(1, 0, 1)).slot[WS_WALL] = 2;
    edge(y_edge(0, 0, 1)).slot[WS_WALL] = 3;
    elm_rec e = element(0, 0, 3640, 2700, {member(ATM_WALL_COLUMN, 0, 455, 455, 2700), member(ATM_OPENING, 455, 1365, 910, 300),
                                           member(ATM_WALL_COLUMN, 1365, 3640, 2275, 2700)});
    e.FLG = 1, e.opn[0].ep[0].u = 455, e.opn[0].klist = 1, e.opn[0].klist_item = 1;
    elements({{x_edge(0, 0, 1), e},
              {x_edge(1, 0, 1), element(3640, 0, 2730, 2700, {member(ATM_WALL_COLUMN, 0, 2730, 2730, 2700)})},
              {y_edge(0, 0, 1), element(0, 0, 3640, 2700, {member(ATM_WALL_COLUMN, 0, 3640, 3640, 2700)})}});
    wt_elm_rec p1 = frame_element(WT_PIER, 1, {}, {}), lintel = frame_element(WT_BEAM, 1, {}, {}), p2 = p1, p3 = p1, bare = lintel,
               narrow = frame_element(WT_NARROW_PIER, 1, {}, {});
    p1.joint_first = 0, p1.joints = 1;
    lintel.joint_first = 1, lintel.joints = 1;
    bare.joint_first = 0, bare.joints = 1;  // its member is no lintel: not drawn
    p2.joint_first = 2, p2.joints = 1;
    p3.dir = 1, p3.joint_first = 3, p3.joints = 1;
    narrow.joint_first = 2, narrow.joints = 1;
    wall_frame({{p1, lintel, bare, p2, narrow}, {}, {p3}, {}, {}},
               {joint(x_edge(0, 0, 1), 0), joint(x_edge(0, 0, 1), 1), joint(x_edge(1, 0, 1), 0), joint(y_edge(0, 0, 1), 0)});
    put1(WF_WKHAN2, wkhan2_rec{});
  }
};

TEST_F(StudPlans, EveryElementShowsTheTextsOfItsOwnList) {
  open(house());
  dress();
  ASSERT_EQ(frame_paper(kStuds, 1), 1);
  // Piers along X: texts 5 mm right of their start; the lintel over the opening its lintels
  // and studs beside the opening (3.7 cut to 3), without a line; the column pier its column
  // alone; the pier along Y whose list gives no column shows no texts (not those of the pier
  // before it).
  EXPECT_EQ(lines("fig fig_label"), (std::vector<std::string>{
                                        "fig fig_label 1 1 (25.00,19.50) \"3-204@455\"",
                                        "fig fig_label 1 1 (25.00,17.00) \"端部本数2\"",
                                        "fig fig_label 1 1 (34.10,19.50) \"まぐさ2-206\"",
                                        "fig fig_label 1 1 (34.10,17.00) \"開口脇本数3\"",
                                        "fig fig_label 1 1 (97.80,19.50) \"端部柱-C90\""}));
  EXPECT_EQ(lines("fig prt_line"), (std::vector<std::string>{"fig prt_line 2 (0,0)-(455,0)", "fig prt_line 2 (3640,0)-(6370,0)",
                                                             "fig prt_line 2 (0,0)-(0,3640)"}));
  EXPECT_EQ(check(kStuds, 1), 1);
  golden("stud_plan", kStuds, 1);
  // Numbers no int holds (the gate off, as a reader without it sees them): cut to the figure's
  // bounds, never converted past an int.
  klist2x4_rec k{};
  ASSERT_EQ(wfc_get(WF_KLIST2X4, 0, k), WFC_GET_OK);
  k.opening[0].sum_n = 3e9f;
  put1(WF_KLIST2X4, k);
  ASSERT_EQ(frame_paper(kStuds, 1), 1);
  EXPECT_NE(lines("fig fig_label")[3].find("開口脇本数1073741824"), std::string::npos) << lines("fig fig_label")[3];
  // Concrete storeys and storeys of 500 mm or less have no stud plan.
  for (const building& b : {house({1, 0}), [] {
         building h = house();
         h.heights = {500, 2700};
         return h;
       }()}) {
    open(b);
    dress();
    EXPECT_EQ(check(kStuds, 1), -1);
    EXPECT_EQ(frame_paper(kStuds, 1), -1);
  }
}

class HardwarePlans : public PierPlans {
 protected:
  // The first pier of level 1 with its stud check record 0: tie-down "N50" (WK_KGTAI 1),
  // hold-down "HD-B20" (WK_KANA 1) at its left end, none at its right; its wall-end forces
  // marked at the left end for the seismic case and for the capacity case, left number 2.
  // End forces: seismic left -12345 N and right 500 N; snow and seismic right -100 N.
  void dress() {
    PierPlans::dress();
    std::vector<wt_elm_rec> e(4);
    ASSERT_GE(wfc_read(WF_WT_ELM, 0, 4, e.data(), sizeof(wt_elm_rec) * 4), 0);
    e[0].cd2x4_rec = 0;
    put(WF_WT_ELM, e);
    kw_cd2x4_rec k{};
    k.connector = 1, k.hold_down[0] = 1, k.hold_down[1] = 0, k.force_rec = 0;
    k.nt[0][0] = -12345, k.nt[0][1] = 500, k.nt[2][1] = -100;
    put1(WF_KW_CD24K, k);
    std::vector<unsigned char> mow(sizeof(kw_mow_rec));
    mow[44] = 2, mow[44 + 160 * 4] = 2;
    const int16_t n = 2;
    std::memcpy(&mow[MOW_T_FACTOR], &n, sizeof n);
    wfc_clear(WF_KW_MOW2);
    ASSERT_GE(wfc_writ(WF_KW_MOW2, 0, 1, mow.data()), 0);
    wfc_closeall();
    put1(WF_WK_KGTAI, named<wk_kgtai_rec>("N50"));
    put1(WF_WK_KANA, named<wk_kana_rec>("HD-B20"));
    snows_rec s{};
    s.kind = 1;
    put1(WF_SNOWS, s);
  }
  std::vector<std::string> texts(int item) {
    frame_paper(item, 1);
    return lines("fig fig_label");
  }
};

TEST_F(HardwarePlans, HardwareTextsAndPullOutForces) {
  open(house());
  dress();
  const std::string blank = "\"          \"";
  // The pull-out plans: a negative end force in kN with two decimals, ten blanks otherwise;
  // 5 mm right of the pier's start (455, 0), size 2.
  EXPECT_EQ(texts(kPullSeismic), (std::vector<std::string>{"fig fig_label 1 2 (34.10,19.50) \"-12.35(L)\"",
                                                           "fig fig_label 1 2 (34.10,17.00) " + blank,
                                                           "fig fig_label_rot 90.0 0 2 (20.50,20.50) " + blank,
                                                           "fig fig_label_rot 90.0 0 2 (23.00,20.50) " + blank}));
  EXPECT_EQ(texts(kPullSnowSeismic)[1], "fig fig_label 1 2 (34.10,17.00) \"-0.10(R)\"");
  EXPECT_EQ(texts(kPullWind)[0], "fig fig_label 1 2 (34.10,19.50) " + blank);
  EXPECT_TRUE(has(rec.lines, "fig prt_line 2 (455,0)-(5640,0)"));
  // The hardware plan: the marks of the seismic and the capacity case, the number and the
  // hardware at the left end; the right end's tie-down only counts the snow cases' tension
  // under a snow setting of 2.
  EXPECT_EQ(texts(kHardware)[0], "fig fig_label 1 2 (34.10,19.50) \"L:＊＃2-HD-B20\"");
  EXPECT_EQ(texts(kHardware)[1], "fig fig_label 1 2 (34.10,17.00) " + blank);
  snows_rec s{};
  s.kind = 2;
  put1(WF_SNOWS, s);
  EXPECT_EQ(texts(kHardware)[1], "fig fig_label 1 2 (34.10,17.00) \"R:N50\"");
  view().sel.options[OMO_561_MASTER_NO] = 1;
  EXPECT_EQ(texts(kHardware)[0], "fig fig_label 1 2 (34.10,19.50) \"L:＊＃2-1\"");
  golden("hardware_plan", kHardware, 1);
  view().sel.options[OMO_561_MASTER_NO] = 0;
  golden("pull_out_plan", kPullSeismic, 1);
  // A concrete storey: nothing.
  open(house({1, 0}));
  dress();
  EXPECT_EQ(frame_paper(kHardware, 1), -1);
  EXPECT_TRUE(lines("fig prt_line").empty());
}

// ---- Member setting elevations ---------------------------------------------------------------

class MemberSettings : public Frames {
 protected:
  // Level 0 of the first X edge: a wall column 200 deep; level 1: a wall column whose own
  // inflection-point ratio is 0, a wall beam with individual reinforcement 3, a small beam, a
  // girder without a reinforcement number.
  void dress(uint8_t slope = 0, int32_t origin = 0) {
    elm_rec e = element(origin, 0, 3640, 2700,
                        {member(ATM_WALL_COLUMN, 0, 455, 455, 2700), member(ATM_WALL_BEAM, 455, 1365, 910, 300),
                         member(ATM_SMALL_BEAM, 1365, 2000, 635, 200), member(ATM_GIRDER, 2000, 3640, 1640, 250)});
    e.atm[0].ov_f68 = 0, e.atm[1].ov_f66 = 3;
    e.KJ = slope;
    elements({{x_edge(0, 0, 0), element(origin, 0, 3640, 0, {member(ATM_WALL_COLUMN, 0, 3640, 3640, 200)})},
              {x_edge(0, 0, 1), e}});
  }
};

TEST_F(MemberSettings, ReinforcementAndInflectionElevations) {
  open(house());
  dress();
  ASSERT_EQ(frame_paper(kBeamBars, 1), -1);  // only the check pass tells
  EXPECT_EQ(quads(), (std::vector<std::string>{
                         "fig quad 1 C0C0C0 2 (0,-200)-(3640,-200)-(3640,0)-(0,0)",  // hanging on level 0
                         "fig quad 1 C0C0C0 2 (0,0)-(0,2700)-(455,2700)-(455,0)",
                         "fig quad 1 80FFFF 4 (455,2400)-(455,2700)-(1365,2700)-(1365,2400)",  // numbered
                         "fig quad 1 C0C0C0 2 (2000,2450)-(2000,2700)-(3640,2700)-(3640,2450)"}));
  EXPECT_EQ(labels(), (std::vector<std::string>{"fig fig_label 1 0 (38.20,72.00) \"3\""}));
  ASSERT_EQ(frame_paper(kInflection, 1), -1);
  EXPECT_EQ(quads(), (std::vector<std::string>{
                         "fig quad 1 AAC280 2 (0,-200)-(3640,-200)-(3640,0)-(0,0)",
                         "fig quad 1 AAC280 2 (0,0)-(0,2700)-(455,2700)-(455,0)",
                         "fig quad 1 800080 3 (455,2400)-(455,2700)-(1365,2700)-(1365,2400)",
                         "fig quad 1 800080 3 (1365,2500)-(1365,2700)-(2000,2700)-(2000,2500)",  // small beams too
                         "fig quad 1 800080 3 (2000,2450)-(2000,2700)-(3640,2700)-(3640,2450)"}));
  // Every wall column's own ratio, 0 included.
  EXPECT_EQ(labels(), (std::vector<std::string>{"fig fig_label 1 0 (56.40,19.00) \"0.00\"", "fig fig_label 1 0 (24.55,48.00) \"0.00\""}));
  EXPECT_EQ(check(kBeamBars, 1), 1);
  EXPECT_EQ(check(kBeamBars, 3, 1), -1);
  golden("member_setting_elevation", kInflection, 1);
  // A slope kind without a depth of its own: drawn flat, logged.
  dress(5);
  frame_paper(kInflection, 1);
  EXPECT_TRUE(has(quads(), "fig quad 1 800080 3 (455,2400)-(455,2700)-(1365,2700)-(1365,2400)"));
  EXPECT_NE(log().find("an element of slope kind 5 has no beam depth of its own; drawn flat"), std::string::npos) << log();
  // A shift of the model beyond 32,767 mm: the elements stay on their grid.
  dress(0, 40000);
  for (origin_row& o : view().job.origin) o.x = 40000;
  frame_paper(kInflection, 1);
  EXPECT_TRUE(has(quads(), "fig quad 1 AAC280 2 (0,0)-(0,2700)-(455,2700)-(455,0)")) << ::testing::PrintToString(quads());
}

// ---- Moment figures ------------------------------------------------------------------------

class Moments : public Frames {
 protected:
  // On the second X line (y = 3640, so its origin's x is 0 and its y would be 3640): a pier
  // from 0 to 1000 on level 1 with an overhang at its top, the lintel beam from 1000 to 2000
  // under a uniform load, fixed at both ends (w 3 kN/m over 4 m: end moments -/+ wL2/12 = 4,
  // the values the frame solver gives the same beam in its test BeamsUnderUniformLoad; centre
  // M0 - (MR - ML) / 2 = wL2/24 = 2), and a beam of level 2 split into two pieces over
  // its two loaded spans.
  void dress() {
    wt_elm_rec p = frame_element(WT_PIER, 1, {0, 0, 1000, 0, 1000, 2700, 0, 2700}, {500, 0, 500, 2700});
    p.force_rec = 0, p.path_mark = 1, p.ovh_first = 1;
    wt_elm_rec b = frame_element(WT_BEAM, 1, {1000, 2400, 2000, 2400, 2000, 2700, 1000, 2700}, {1000, 2700, 2000, 2700});
    b.force_rec = 0, b.index = 1;
    wt_elm_rec top = frame_element(WT_BEAM, 2, {0, 5100, 6370, 5100, 6370, 5400, 0, 5400}, {0, 5400, 6370, 5400});
    top.force_rec = 1, top.split_chain = 1, top.joint_first = 0, top.joints = 2;
    wall_frame({{}, {p, b, top}, {}, {}, {}}, {joint(x_edge(0, 1, 2), 0), joint(x_edge(1, 1, 2), 0)});
    kw_fow_rec f{};
    f.M_top[2] = 3, f.M_btm[2] = -6, f.Q_top[2] = 2.5f, f.N[2] = -12;
    put1(WF_KW_FOW, f);
    kw_fog_rec g{}, first{}, last{};
    g.ML[0] = -4, g.MC[0] = 2, g.MR[0] = 4;
    g.ML[2] = 1.5f, g.MR[2] = -1.5f, g.QL[2] = 0.75f;
    first.ML[2] = 1, first.MR[2] = -1, first.QL[2] = 0.5f;
    last.ML[2] = 2, last.MR[2] = -2, last.QL[2] = 1.25f;
    put(WF_KW_FOG, std::vector<kw_fog_rec>{g, kw_fog_rec{}, first, last});
    kw_gsepa_rec sp{};
    sp.a = 3.64f, sp.before = 3, sp.after = 4, sp.followed = 0;
    put1(WF_KW_GSEPA, sp);
    kw_ovh_rec o{};
    o.e = 0.5f, o.block[0][0] = 1, o.block[0][2] = 2, o.m1_e[0] = 1.5f;  // block 0: the seismic case
    put1(WF_KW_OVH, o);
    // The loads of the top beam's two spans, for the C, Mo, Q figure.
    elements({{x_edge(0, 1, 2), element(0, 2700, 3640, 2700, {member(ATM_WALL_BEAM, 0, 3640, 3640, 300)})},
              {x_edge(1, 1, 2), element(3640, 2700, 2730, 2700, {member(ATM_WALL_BEAM, 0, 2730, 2730, 300)})}});
    std::vector<elm_rec> e(3);
    ASSERT_GE(wfc_read(WF_WL_ELM, 0, 3, e.data(), sizeof(elm_rec) * 3), 0);
    e[1].atm[0].FRD = 0, e[2].atm[0].FRD = 1;
    put(WF_WL_ELM, e);
    kw_kjg_rec k0{}, k1{};
    k0.C[1][0] = -4, k0.C[1][1] = 4, k0.Q[1][0] = -6, k0.Q[1][1] = 6, k0.M[1] = 6;
    k0.C[0][0] = -0.5f, k0.M[0] = 0.25f;
    k1.C[1][0] = -2, k1.C[1][1] = 2, k1.Q[1][0] = -3, k1.Q[1][1] = 3, k1.M[1] = 3;
    put(WF_KW_KJG, std::vector<kw_kjg_rec>{k0, k1});
  }
  std::vector<std::string> of(const std::string& prefix) const { return lines(prefix); }
};

TEST_F(Moments, TheLongTermCurveOfAUniformlyLoadedBeam) {
  open(house());
  dress();
  // The largest long-term moment is 4 (kNm), drawn as the page's 10 mm mark (500 mm at 1:50):
  // s = 125 mm per kNm. The curve runs through the ends moved by -/+ the end moments and the
  // middle moved down by the centre moment: 4 x 125 = 500 above both ends, 2 x 125 = 250
  // below the middle.
  ASSERT_EQ(frame_paper(126, 3), 1);
  const double w = 3, L = 4, M0 = w * L * L / 8, ML = -w * L * L / 12, MR = w * L * L / 12;
  const double s = 500 / MR, mid = M0 - (MR - ML) / 2;
  char want[96];
  std::snprintf(want, sizeof want, "fig prt_curve3 1 (1000,%d)-(1500,%d)-(2000,%d)", 2700 + static_cast<int>(-ML * s),
                2700 - static_cast<int>(mid * s), 2700 + static_cast<int>(MR * s));
  EXPECT_EQ(of("fig prt_curve3").front(), want);
  // Against the rulers: the beam's ends are 1000 and 2000 mm from the first grid line, the
  // line's origin being its first node (x 0), not its y (3640).
  EXPECT_TRUE(has(of("fig prt_line"), "fig prt_line 2 (1000,2700)-(2000,2700)"));
  // Each end value 2 mm above its tick's end, the centre value 1 mm below the curve's middle.
  const std::vector<std::string> t = of("fig fig_label");
  ASSERT_GE(t.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(t.begin(), t.begin() + 3),
            (std::vector<std::string>{"fig fig_label 1 1 (40.00,86.00) \"-4.00\"", "fig fig_label 1 1 (60.00,86.00) \"4.00\"",
                                      "fig fig_label 1 1 (50.00,68.00) \"2.00\""}));
  // The vertical cases draw no pier diagrams; the split beam draws its first piece's record,
  // empty under the long term: a flat curve on its axis.
  EXPECT_EQ(of("fig prt_curve3").back(), "fig prt_curve3 1 (0,5400)-(3185,5400)-(6370,5400)");
  EXPECT_EQ(of("fig prt_curve3").size(), 2u);
  golden("moment_figure_long_term", 126, 3);
}

TEST_F(Moments, TheSeismicCaseOfPiersOverhangsAndSplitBeams) {
  open(house());
  dress();
  // Largest seismic moment 6 (the pier's foot): s = 500 / 6.
  ASSERT_EQ(frame_paper(128, 3), 1);
  const std::vector<std::string> l = of("fig prt_line"), t = of("fig fig_label");
  // The pier: head tick from B by -3 s, foot tick from A by -6 s (towards smaller positions:
  // M x s), the line between their ends.
  EXPECT_TRUE(has(l, "fig prt_line 1 (500,2700)-(250,2700)")) << ::testing::PrintToString(l);
  EXPECT_TRUE(has(l, "fig prt_line 1 (500,0)-(0,0)"));
  EXPECT_TRUE(has(l, "fig prt_line 1 (0,0)-(250,2700)"));
  EXPECT_TRUE(has(t, "fig fig_label 2 1 (30.00,73.00) \"3.00\""));
  EXPECT_TRUE(has(t, "fig fig_label 0 1 (31.00,23.00) \"-6.00#\""));  // the lower-end mark
  EXPECT_TRUE(has(t, "fig fig_label 0 1 (31.00,48.00) \"2.50\""));
  // The axial force 12 compressing: "→" beside its value.
  const std::vector<std::string> r = of("fig fig_label_rot");
  EXPECT_TRUE(has(r, "fig fig_label_rot 90.0 0 1 (26.20,45.30) \"12.00\"")) << ::testing::PrintToString(r);
  EXPECT_TRUE(has(r, "fig fig_label_rot 90.0 0 1 (28.00,46.50) \"→\""));
  // The overhang 500 mm beyond the head: its tip tick down by 1 s, its root tick up by 2 s.
  EXPECT_TRUE(has(l, "fig prt_line 1 (1000,2700)-(1000,2617)"));
  EXPECT_TRUE(has(l, "fig prt_line 1 (500,2700)-(500,2866)"));
  // The lintel: its i tick up by Mi, its j tick down by Mj (here both 125 up).
  EXPECT_TRUE(has(l, "fig prt_line 1 (1000,2700)-(1000,2575)"));
  EXPECT_TRUE(has(l, "fig prt_line 1 (2000,2700)-(2000,2575)"));
  // The split beam: the first piece 3640 long from its start, then the last piece to its end
  // (offsets cut toward zero: 83.3 and 166.7 mm).
  EXPECT_TRUE(has(l, "fig prt_line 1 (3640,5400)-(3640,5317)"));  // first piece's j tick (-1)
  EXPECT_TRUE(has(l, "fig prt_line 1 (3640,5400)-(3640,5234)"));  // last piece's i tick (2)
  EXPECT_TRUE(has(l, "fig prt_line 1 (6370,5400)-(6370,5234)"));  // last piece's j tick (-2)
  EXPECT_TRUE(has(l, "fig prt_line 1 (0,5317)-(3640,5317)"));
  EXPECT_TRUE(has(r, "fig fig_label_rot 90.0 1 1 (121.10,131.50) \"1.25\"")) << ::testing::PrintToString(r);
  // The pier's end edges after its diagram.
  const auto edge = std::find(l.begin(), l.end(), "fig prt_line 2 (500,2700)-(0,2700)");
  ASSERT_NE(edge, l.end());
  EXPECT_GT(edge - l.begin(), std::find(l.begin(), l.end(), "fig prt_line 1 (0,0)-(250,2700)") - l.begin());
  golden("moment_figure_seismic", 128, 3);
  // With the capacity settings asking for it, the capacity stress item draws this figure from
  // the capacity stage's forces (here the pier's head moment 8 of the largest 8).
  hoke_rec hk{};
  hk.capacity_forces = 1;
  put1(WF_HOKE, hk);
  kw_fow_rec hf{};
  hf.M_top[2] = 8;
  put1(WF_KW_HFOW, hf);
  put(WF_KW_HFOG, std::vector<kw_fog_rec>(4));
  ASSERT_EQ(frame_paper(kCapacity, 3), 1);
  EXPECT_TRUE(has(lines("fig prt_line"), "fig prt_line 1 (500,2700)-(0,2700)")) << ::testing::PrintToString(lines("fig prt_line"));
  EXPECT_EQ(lines("fig draw_result_figure").front(), "fig draw_result_figure 1 1 item 186 level 3 kind 90");
  put1(WF_HOKE, hoke_rec{});
  // A pier whose force record cannot be read ends the members.
  put(WF_KW_FOW, std::vector<kw_fow_rec>{});
  ASSERT_EQ(frame_paper(128, 3), -1);
  EXPECT_EQ(of("fig prt_line"), std::vector<std::string>{"fig prt_line 2 (500,0)-(500,2700)"});
}

TEST_F(Moments, TheLoadedSpansOfABeamWithTheirEndAndMiddleValues) {
  open(house());
  dress();
  std::vector<wt_elm_rec> e(3);
  ASSERT_GE(wfc_read(WF_WT_ELM, 0, 3, e.data(), sizeof(wt_elm_rec) * 3), 0);
  e[2].split_chain = 0;
  put(WF_WT_ELM, e);
  ASSERT_EQ(frame_paper(196, 3), 1);
  // Two load records on the top beam: the first span ends 400 mm before their boundary (3640),
  // the second begins 400 mm after it; the sums over the load rows.
  EXPECT_EQ(of("fig prt_curve3"), (std::vector<std::string>{"fig prt_curve3 1 (0,5400)-(1620,5400)-(3240,5400)",
                                                            "fig prt_curve3 1 (4040,5400)-(5205,5400)-(6370,5400)"}));
  const std::vector<std::string> t = of("fig fig_label");
  EXPECT_TRUE(has(t, "fig fig_label 1 1 (20.00,132.00) \"-4.50\"")) << ::testing::PrintToString(t);
  EXPECT_TRUE(has(t, "fig fig_label 1 1 (20.00,130.00) \"(-6.00)\""));
  EXPECT_TRUE(has(t, "fig fig_label 1 1 (52.40,127.00) \"6.25\""));
  EXPECT_TRUE(has(t, "fig fig_label 1 1 (100.80,132.00) \"-2.00\""));
  // Nothing off the axes: no ticks, no pier diagrams.
  const std::vector<std::string> l = of("fig prt_line");
  EXPECT_TRUE(std::none_of(l.begin(), l.end(), [](const std::string& x) { return x.rfind("fig prt_line 1 (500", 0) == 0; }));
  golden("beam_load_figure", 196, 3);
  // A joint member without a load record is left out; a beam without any shows its axis.
  std::vector<elm_rec> el(3);
  ASSERT_GE(wfc_read(WF_WL_ELM, 0, 3, el.data(), sizeof(elm_rec) * 3), 0);
  el[1].atm[0].FRD = -1, el[2].atm[0].FRD = -1;
  put(WF_WL_ELM, el);
  frame_paper(196, 3);
  EXPECT_TRUE(of("fig prt_curve3").empty());
  // The same record on both joints: one span from end to end.
  el[1].atm[0].FRD = 1, el[2].atm[0].FRD = 1;
  put(WF_WL_ELM, el);
  frame_paper(196, 3);
  EXPECT_EQ(of("fig prt_curve3"), std::vector<std::string>{"fig prt_curve3 1 (0,5400)-(3185,5400)-(6370,5400)"});
}

// ---- Section check ratios and collapse moments -----------------------------------------------

// A record of `size` bytes with floats (or doubles, bytes) at the given offsets.
std::vector<unsigned char> raw(size_t size, std::initializer_list<std::pair<size_t, float>> floats,
                               std::initializer_list<std::pair<size_t, double>> doubles = {},
                               std::initializer_list<size_t> flags = {}) {
  std::vector<unsigned char> r(size);
  for (const auto& [at, v] : floats) std::memcpy(r.data() + at, &v, sizeof v);
  for (const auto& [at, v] : doubles) std::memcpy(r.data() + at, &v, sizeof v);
  for (size_t at : flags) r[at] = 1;
  return r;
}
void put_raw(int file, const std::vector<unsigned char>& r) {
  wfc_clear(file);
  ASSERT_GE(wfc_writ(file, 0, 1, r.data()), 0);
  wfc_closeall();
}

class CheckRatios : public Frames {
 protected:
  // On the first X line of a house whose ground storey is of wall-type concrete: a concrete
  // wall and a concrete beam on level 1, a two-by-four wall and a two-by-four beam on level 2.
  void dress() {
    wt_elm_rec wall = frame_element(WT_PIER, 1, {0, 0, 1000, 0, 1000, 2700, 0, 2700}, {500, 0, 500, 2700});
    wall.check_rec = 0, wall.index = 0;
    wt_elm_rec rc = frame_element(WT_BEAM, 1, {1000, 2200, 5370, 2200, 5370, 2700, 1000, 2700}, {1000, 2700, 5370, 2700});
    rc.check_rec = 0, rc.index = 1;
    wt_elm_rec stud = frame_element(WT_PIER, 2, {0, 2700, 1000, 2700, 1000, 5400, 0, 5400}, {500, 2700, 500, 5400});
    stud.cd2x4_rec = 0, stud.index = 0;
    wt_elm_rec lumber = frame_element(WT_BEAM, 2, {1000, 5100, 5370, 5100, 5370, 5400, 1000, 5400}, {1000, 5400, 5370, 5400});
    lumber.cd2x4_rec = 0, lumber.index = 1;
    wall_frame({{wall, rc, stud, lumber}, {}, {}, {}, {}}, {});
    // The concrete wall: end B bending 50 of 100, shear 30000 N of 60 kN; end A 120 of 100.
    put_raw(WF_KW_CDAW, raw(sizeof(kw_cdaw_rec), {{792, 50}, {348, 100}, {544, 30000}, {604, 60}, {824, 120}, {380, 100},
                                                   {560, 0}, {636, 0}}));
    // The concrete beam, long term: i-end 0.80 judged with 4/3, centre 0.80 without, j-end a
    // negative moment against the negative allowable (-0.5 of 0.5: 1.00 unmarked); short term
    // 1.001 at the i-end.
    put_raw(WF_KW_GDAW, raw(sizeof(kw_gdaw_rec),
                            {{348, 0.8f}, {468, 1}, {364, 0.8f}, {484, 1}, {380, -0.5f}, {500, 9}, {504, 0.5f},
                             {840, 1.001f}, {476, 1}, {856, 0.5f}, {492, 1}, {872, 0.5f}, {508, 1},
                             {396, 20}, {516, 40}, {412, 30}, {520, 40}},
                            {}, {804}));
    kw_cd2x4_rec k{};
    k.ratio_long[0] = 0.5f, k.ratio_long[1] = 0.6f, k.ratio_long[2] = 0.7f, k.ratio_long[3] = 1.0f;
    k.ratio_short1[0] = 0.8f, k.ratio_short2[0] = 0.9f, k.ratio_short1[2] = 1.001f, k.ratio_short2[2] = 0.3f;
    put1(WF_KW_CD2X4, k);
    // The two-by-four beam: long-term bending 2 of an allowable of 4, shear 1 of 4; short-term
    // cases 1 and 2 adding to them, against 8.
    put_raw(WF_KW_GD2X4, raw(sizeof(kw_gd2x4_rec), {{192, 1}, {192 + 8, 1}, {192 + 12, 0}, {248, 1}, {248 + 8, 1}, {304, 0.5f},
                                                    {620, 2}, {620 + 8, 4}, {620 + 12, 1}, {620 + 16, 2}, {676, 1}, {676 + 8, 3},
                                                    {620 + 4, 1}, {676 + 4, 0.5f}},
                                   {{536, 4}, {544, 4}, {568, 8}, {576, 8}}));
  }
};

TEST_F(CheckRatios, RatiosOfTheFourFamiliesWithTheirMarks) {
  open(house({1, 0}));
  dress();
  ASSERT_EQ(frame_paper(194, 1), 1);
  EXPECT_EQ(labels(), (std::vector<std::string>{
                          // The concrete wall shows nothing in the long term; the concrete beam at
                          // its i-end, centre and j-end (its own ends: it has no links).
                          "fig fig_label 0 1 (41.00,73.00) \"0.80*\"", "fig fig_label 0 1 (41.00,71.00) \"(0.50)\"",
                          "fig fig_label 0 1 (81.70,73.00) \"0.80\"", "fig fig_label 0 1 (81.70,71.00) \"(0.00)\"",
                          "fig fig_label 0 1 (121.40,78.00) \"1.00\"", "fig fig_label 0 1 (121.40,76.00) \"(0.00)\"",
                          // The two-by-four wall's stored ratios; 1.0 unmarked.
                          "fig fig_label 0 1 (24.00,127.00) \"0.50\"", "fig fig_label 0 1 (24.00,125.00) \"(0.60)\"",
                          "fig fig_label 0 1 (31.00,78.00) \"0.70\"", "fig fig_label 0 1 (31.00,76.00) \"(1.00)\"",
                          // The two-by-four beam: 2 / 4 and 1 / 4 at its centre.
                          "fig fig_label 0 1 (81.70,127.00) \"0.50\"", "fig fig_label 0 1 (81.70,125.00) \"(0.25)\""}));
  ASSERT_EQ(frame_paper(195, 1), 1);
  const std::vector<std::string> t = labels();
  // The concrete wall: 50 / 100, 30000 / 1000 / 60, 120 / 100 (marked), a capacity of 0 gives 0.
  EXPECT_TRUE(has(t, "fig fig_label 0 1 (24.00,73.00) \"0.50\"")) << ::testing::PrintToString(t);
  EXPECT_TRUE(has(t, "fig fig_label 0 1 (24.00,71.00) \"(0.50)\""));
  EXPECT_TRUE(has(t, "fig fig_label 0 1 (31.00,24.00) \"1.20*\""));
  EXPECT_TRUE(has(t, "fig fig_label 0 1 (31.00,22.00) \"(0.00)\""));
  // The concrete beam: 1.001 is 1.00 and marked.
  EXPECT_TRUE(has(t, "fig fig_label 0 1 (41.00,73.00) \"1.00*\""));
  // The two-by-four wall shows its parenthesised labels alone: the larger of each pair.
  EXPECT_TRUE(has(t, "fig fig_label 0 1 (24.00,125.00) \"(0.90)\""));
  EXPECT_TRUE(has(t, "fig fig_label 0 1 (31.00,76.00) \"(1.00*)\"") || has(t, "fig fig_label 0 1 (31.00,76.00) \"(1.00)*\""))
      << ::testing::PrintToString(t);
  EXPECT_FALSE(has(t, "fig fig_label 0 1 (24.00,127.00) \"0.50\""));
  // The two-by-four beam in the short term: the larger of (2 + 4) / 8 and (2 + 1) / 8.
  EXPECT_TRUE(has(t, "fig fig_label 0 1 (81.70,127.00) \"0.75\""));
  EXPECT_EQ(check(194, 1), 1);
  golden("check_ratio_figure", 195, 1);
  // A snow setting of 1 changes nothing of the two-by-four beam; of 2 takes the snow part off.
  snows_rec sn{};
  sn.kind = 1, sn.f_short = 0.5f, sn.f_long = 0.5f;
  put1(WF_SNOWS, sn);
  frame_paper(194, 1);
  EXPECT_TRUE(has(labels(), "fig fig_label 0 1 (81.70,127.00) \"0.50\""));
  sn.kind = 2;
  put1(WF_SNOWS, sn);
  frame_paper(194, 1);
  EXPECT_TRUE(has(labels(), "fig fig_label 0 1 (81.70,127.00) \"0.38\"")) << ::testing::PrintToString(labels());
}

class Collapse : public NodeMoments {
 protected:
  // The node-moment frame with its collapse moments, the same under both loadings: the first
  // pier 10 at its top and -20 at its bottom with a hinge 300 below its top; the beam 5 and -5 with a hinge at its right end
  // (3870 along it) and a flag of 2 at its left end, which draws none.
  void collapse() {
    std::vector<ckw_pcw_rec> w(2);
    ASSERT_GE(wfc_read(WF_CKW_PCW, 0, 2, w.data(), sizeof(ckw_pcw_rec) * 2), 0);
    w[0].mcs[0][0] = 10, w[0].mcs[0][1] = -20, w[0].mcs[1][0] = 10, w[0].mcs[1][1] = -20;
    put(WF_CKW_PCW, w);
    ckw_pcg_rec g{};
    g.meka[0][0] = 2, g.meka[0][1] = 1, g.mek_l[0] = 0, g.span = 3870;
    g.mcs[0][0] = 5, g.mcs[0][1] = -5, g.mcs[1][0] = 5, g.mcs[1][1] = -5, g.qm[0] = 3.3f;
    put1(WF_CKW_PCG, g);
  }
};

TEST_F(Collapse, TheTwoLoadingsOnOppositeSidesWithTheirHinges) {
  open(house({1, 0}));
  dress();
  collapse();
  // Largest moment 20: drawn as the page's 10 mm mark, 500 mm; 25 mm a unit.
  ASSERT_EQ(frame_paper(203, 1), 1);
  const std::vector<std::string> left = lines("fig prt_line");
  EXPECT_TRUE(has(left, "fig prt_line 1 (500,2700)-(750,2700)")) << ::testing::PrintToString(left);
  EXPECT_TRUE(has(left, "fig prt_line 1 (500,0)-(1000,0)"));
  EXPECT_TRUE(has(left, "fig prt_line 1 (1000,0)-(750,2700)"));
  EXPECT_TRUE(has(left, "fig prt_line 1 (500,2575)-(5370,2575)"));  // the beam, both ends 125 up
  EXPECT_EQ(lines("prt circle"), (std::vector<std::string>{"prt circle (30.00,68.00) 0.50", "prt circle (107.40,74.00) 0.50"}));
  EXPECT_TRUE(has(labels(), "fig fig_label 0 1 (24.00,73.00) \"10.0\""));
  EXPECT_TRUE(has(labels(), "fig fig_label 0 1 (76.70,73.00) \"3.3\""));
  golden("collapse_moment_figure", 203, 1);
  ASSERT_EQ(frame_paper(204, 1), 1);
  const std::vector<std::string> right = lines("fig prt_line");
  EXPECT_TRUE(has(right, "fig prt_line 1 (500,2700)-(250,2700)")) << ::testing::PrintToString(right);
  EXPECT_TRUE(has(right, "fig prt_line 1 (500,0)-(0,0)"));
  EXPECT_TRUE(has(right, "fig prt_line 1 (500,2825)-(5370,2825)"));
  // In a house without concrete storeys: outlines and axes only.
  open(house());
  dress();
  collapse();
  ASSERT_EQ(frame_paper(203, 1), 1);
  EXPECT_TRUE(lines("prt circle").empty());
  EXPECT_TRUE(labels().empty());
  EXPECT_EQ(lines("fig prt_line").size(), 5u + 5u + 1u);
}

// ---- Grade-beam and pile moments -------------------------------------------------------------

class GradeBeams : public LoadWalls {
 protected:
  // A foundation beam on level 1 of the first X line (its joint on the first X edge, whose
  // member names beam record 1, itself naming foundation list entry 1), with its frame forces,
  // its forces over the ground reactions and its section design.
  void dress(uint8_t found_kind = 0, int16_t fogkm = 1) {
    wt_elm_rec b = frame_element(WT_BEAM, 1, {0, 2400, 3640, 2400, 3640, 2700, 0, 2700}, {0, 2700, 3640, 2700});
    b.force_rec = 0, b.fogkm = fogkm, b.found_rec = 0, b.joint_first = 0, b.joints = 1;
    wall_frame({{b}, {}, {}, {}, {}}, {joint(x_edge(0, 0, 1), 0)});
    elm_rec e = element(0, 0, 3640, 2700, {member(ATM_FOUNDATION, 0, 3640, 3640, 300)});
    e.atm[0].ov_f86 = 1;
    elements({{x_edge(0, 0, 1), e}});
    kmm_rec k{};
    k.kslist[0] = 1;
    put1(WF_KMM, k);
    kslist_rec ks = named<kslist_rec>("F1");
    ks.found_kind = found_kind;
    put1(WF_KSLIST, ks);
    kw_fog_rec g{};
    g.ML[2] = 1, g.MC[2] = 2, g.MR[2] = 3;
    put1(WF_KW_FOG, g);
    put1(WF_KW_WFOG, g);
    kw_fogkm_rec f{};
    for (int i = 0; i < 4; ++i) f.endI[i] = 10.0f + i, f.centre[i] = 20.0f + i, f.endJ[i] = 30.0f + i;
    f.head1.endI = 0.5f, f.head1.centre = 0.25f, f.head1.endJ = 0.75f;
    f.spans = 1;
    put1(WF_KW_FOGKM, f);
    put_raw(WF_KM_GDAW, raw(sizeof(km_gdaw_rec), {{228, 40}, {252, 50}, {276, -60}, {168, 7}, {184, 8}, {200, 9}}));
  }
};

TEST_F(GradeBeams, FoundationBeamsOnPilesTakeTheirSectionDesignsLongTermMoments) {
  open(house());
  dress();
  // The largest design moment 60 drawn 500 mm long at 1:50. On piles the long-term moments are
  // the section design's, the end I and centre ones negated: -7, -8, 9.
  ASSERT_EQ(frame_paper(260, 1), 1);
  EXPECT_EQ(lines("fig prt_curve3"), std::vector<std::string>{"fig prt_curve3 1 (0,2758)-(1820,2766)-(3640,2775)"});
  EXPECT_EQ(labels(), (std::vector<std::string>{"fig fig_label 1 1 (20.00,77.16) \"-7.00\"", "fig fig_label 1 1 (92.80,77.50) \"9.00\"",
                                                "fig fig_label 1 1 (56.40,74.32) \"-8.00\""}));
  golden("grade_beam_moment_figure", 260, 1);
  // Not on piles: the forces over the ground reactions, 10, 20, 30.
  open(house());
  dress(1);
  frame_paper(260, 1);
  EXPECT_EQ(labels()[0], "fig fig_label 1 1 (20.00,74.34) \"10.00\"");
  // The seismic case: the frame's own value with the pile-head addition (1 + 0.5 at end I),
  // the centre moment at the middle.
  frame_paper(262, 1);
  const std::vector<std::string> r = lines("fig fig_label_rot");
  EXPECT_TRUE(has(r, "fig fig_label_rot 90.0 0 1 (21.00,66.76) \"1.50\"")) << ::testing::PrintToString(r);
  EXPECT_TRUE(has(r, "fig fig_label_rot 90.0 1 1 (57.40,77.50) \"2.25\""));
  // Without forces over the ground reactions the line has no grade beam: nothing to show
  // under any case, not even its frame (a foundation figure shows foundation forces only).
  open(house());
  dress(0, 0);
  for (int item : {260, 263}) {
    EXPECT_EQ(frame_paper(item, 1), -1) << item;
    EXPECT_TRUE(lines("fig prt_").empty()) << item;
  }
}

TEST_F(LoadWalls, PileMomentsOverTheDepthBelowTheFrame) {
  open(house());
  // Without pile results nothing, not even in the check pass.
  EXPECT_EQ(check(245, 1), -1);
  piles();
  std::vector<fts_sui_rec> sui(2);
  ASSERT_GE(wfc_read(WF_FTS_SUI, 0, 2, sui.data(), sizeof(fts_sui_rec) * 2), 0);
  sui[0].head_moment[0][0] = 20, sui[0].head_moment[1][0] = -40, sui[0].sigl[0][0] = 1, sui[0].sigl[1][0] = 0;
  put(WF_FTS_SUI, sui);
  ftsig_rec sg{};
  sg.n = 3;
  sg.node[0].depth = 0, sg.node[0].M = 20;
  sg.node[1].depth = 5, sg.node[1].M = -10;
  sg.node[2].depth = 10, sg.node[2].M = 0;
  put1(WF_FTSIGX, sg);
  // A frame for the line.
  wall_frame({{frame_element(WT_BEAM, 0, {0, -400, 3640, -400, 3640, 0, 0, 0}, {0, 0, 3640, 0})}, {}, {}, {}, {}}, {});
  EXPECT_EQ(check(245, 1), 1);
  ASSERT_EQ(frame_paper(245, 1), 1);
  // The longest pile (37 m) 3700 mm on paper: this one 1000 mm from the beam's bottom; the
  // moments on one scale over both directions (the largest head moment 40, 500 mm).
  EXPECT_TRUE(has(quads(), "fig quad 1 84C1C1 10 (1670,-1400)-(1970,-1400)-(1970,-400)-(1670,-400)"))
      << ::testing::PrintToString(quads());
  const std::vector<std::string> l = lines("fig prt_line");
  EXPECT_TRUE(has(l, "fig prt_line 1 (1820,-1400)-(1820,-400)"));
  EXPECT_TRUE(has(l, "fig prt_line 1 (1570,-400)-(1945,-900)"));
  EXPECT_TRUE(has(l, "fig prt_line 1 (1945,-900)-(1820,-1400)"));
  EXPECT_EQ(labels(), (std::vector<std::string>{"fig fig_label 0 1 (21.00,13.00) \"20.00\"", "fig fig_label 1 0 (56.40,-9.00) \"10000\""}));
  golden("pile_moment_figure", 245, 1);
  // The Y figure: the pile group has no moments along Y; logged, no pile.
  frame_paper(246, 1);
  EXPECT_TRUE(quads().empty() || !has(quads(), "fig quad 1 84C1C1 10 (1670,-1400)-(1970,-1400)-(1970,-400)-(1670,-400)"));
  EXPECT_NE(log().find("CONTINUE : fts_sui.sigl[1][0] = 0"), std::string::npos) << log();
}

// ---- Foundation plans --------------------------------------------------------------------------

class FoundationPlans : public Frames {
 protected:
  // Level 0 of the house: the first X edge with a wall column (load record 0) from 0 to 1000
  // and a foundation member from 1000 to 3000 with foundation list entry 1 (at the middle mark,
  // footing 1 of 1.25 x 0.5 m, footing record 1 with NL 55.5) and ground-beam data 2; the first
  // Y edge with a member 0..3640 on entry 2 (at 1000 mm, footing 1); a mat region of both
  // panels and the cantilever slab below the first X edge; the strip footing of entry 1.
  void dress() {
    elm_rec x = element(0, 0, 3640, 0, {member(ATM_WALL_COLUMN, 0, 1000, 1000, 200), member(ATM_FOUNDATION, 1000, 3000, 2000, 400)});
    x.atm[0].FRD = 0, x.atm[1].FRD = 5, x.atm[1].ov_f78 = 1, x.atm[1].ov_f86 = 2;
    elm_rec y = element(0, 0, 3640, 0, {member(ATM_FOUNDATION, 0, 3640, 3640, 400)});
    y.atm[0].ov_f78 = 2;
    elements({{x_edge(0, 0, 0), x}, {y_edge(0, 0, 0), y}});
    kslist_rec k1 = named<kslist_rec>("F1"), k2 = named<kslist_rec>("F2");
    k1.pile_pos = KSLIST_MIDDLE, k1.ftftin = 1, k1.footing = 1;
    k2.pile_pos = 1000, k2.ftftin = 1;
    put(WF_KSLIST, std::vector<kslist_rec>{k1, k2});
    ftftin_rec f = named<ftftin_rec>("FT1");
    f.size_x = 1.25f, f.size_y = 0.5f;
    put1(WF_FTFTIN, f);
    ftoutp_rec o{};
    o.NL = 55.5f;
    put1(WF_FTOUTP, o);
    kw_btb_rec b{};
    b.x = 2, b.y = 1, b.z = 0, b.member = 0, b.N = 12.5f, b.load_rec = 6;
    put1(WF_KW_BTB, b);
    kw_bts_rec region{}, cant{};
    region.x0 = 2, region.y0 = 2, region.level = 0, region.x1 = 4, region.y1 = 2;
    region.ground = 20.5f, region.total_load = 300;
    cant.x0 = 2, cant.y0 = 1, cant.level = 0, cant.side_panel = 1, cant.ground = 10, cant.total_load = 40;
    put(WF_KW_BTS, std::vector<kw_bts_rec>{region, cant});
    model_edge2(m(), 2, 1, 0)->lower[0] = {1, 1, 455, 1820, 900, {}, 0, {}};
    kw_btsn_rec n{};
    n.x = 2, n.y = 1, n.z = 0, n.member = 1, n.A = 0.72f, n.Nf = 36;
    kw_btsn_rec zero = n;
    zero.A = 0;
    put(WF_KW_BTSN, std::vector<kw_btsn_rec>{n, zero});
  }
};

TEST_F(FoundationPlans, GroundReactionsOfTheMatAndTheStripFootings) {
  open(house());
  dress();
  // With both options off the regions and footings show their numbers only.
  ASSERT_EQ(frame_paper(259, 0), 1);
  const std::vector<std::string> l = lines("fig prt_line");
  // The region of 2 x 1 panels: its six perimeter nodes, joined round.
  EXPECT_TRUE(has(l, "fig prt_line 1 (0,0)-(0,3640)")) << ::testing::PrintToString(l);
  EXPECT_TRUE(has(l, "fig prt_line 1 (0,3640)-(3640,3640)"));
  EXPECT_TRUE(has(l, "fig prt_line 1 (3640,3640)-(6370,3640)"));
  EXPECT_TRUE(has(l, "fig prt_line 1 (6370,3640)-(6370,0)"));
  EXPECT_TRUE(has(l, "fig prt_line 1 (6370,0)-(3640,0)"));
  EXPECT_TRUE(has(l, "fig prt_line 1 (3640,0)-(0,0)"));
  // The member with its weight record; the cantilever slab below the edge (its side 1, 900
  // deep) open on the edge; the footing at the middle of its member (2000 mm), 1250 x 500.
  EXPECT_TRUE(has(l, "fig prt_line 2 (0,0)-(1000,0)"));
  EXPECT_TRUE(has(l, "fig prt_line 1 (455,0)-(455,-900)"));
  EXPECT_TRUE(has(l, "fig prt_line 1 (455,-900)-(2275,-900)"));
  EXPECT_TRUE(has(l, "fig prt_line 1 (2625,250)-(1375,250)"));  // its top side first
  EXPECT_EQ(labels(), (std::vector<std::string>{
                          "fig fig_label 1 0 (30.00,21.00) \"7\"", "fig fig_label 1 0 (30.00,18.60) \"12.50\"",
                          "fig fig_label 1 0 (83.70,59.80) \"床1\"",         // the middle of its diagonal
                          "fig fig_label 1 0 (47.30,14.40) \"片2\"",         // the middle of P0 and P2
                          "fig fig_label 1 0 (60.00,28.40) \"ﾌｰﾁﾝｸﾞ1\"",     // the middle of its top side
                          "fig fig_label 1 0 (60.00,28.40) \"ﾌｰﾁﾝｸﾞ2\""}));
  // Both options on: weight and pressure below each number; a footing of no area shows 0.00.
  view().sel.options[OMO_560_WEIGHT] = view().sel.options[OMO_560_GROUND] = 1;
  frame_paper(259, 0);
  const std::vector<std::string> t = labels();
  EXPECT_TRUE(has(t, "fig fig_label 1 0 (83.70,57.40) \"300.00\"")) << ::testing::PrintToString(t);
  EXPECT_TRUE(has(t, "fig fig_label 1 0 (83.70,55.00) \"(20.50)\""));
  EXPECT_TRUE(has(t, "fig fig_label 1 0 (60.00,23.60) \"(50.00)\""));  // 36 / 0.72
  EXPECT_TRUE(has(t, "fig fig_label 1 0 (60.00,23.60) \"0.00\""));
  golden("ground_reaction_figure", 259, 0);
  // Regions on another level: the check still finds the level, the drawing has none.
  EXPECT_EQ(check(259, 1), 1);
  EXPECT_EQ(frame_paper(259, 1), -1);
}

TEST_F(FoundationPlans, FootingsAndLoadConcentrations) {
  open(house());
  dress();
  ASSERT_EQ(frame_paper(217, 0), 1);
  // The wall column numbered by its load record + 1; the footing on the Y edge at 1000 mm of
  // its member, its X size along X.
  EXPECT_TRUE(has(labels(), "fig fig_label 1 0 (30.00,21.00) \"1\""));
  const std::vector<std::string> l = lines("fig prt_line");
  EXPECT_TRUE(has(l, "fig prt_line 1 (625,1250)-(-625,1250)")) << ::testing::PrintToString(l);
  EXPECT_TRUE(has(l, "fig prt_line 1 (-625,1250)-(-625,750)"));
  golden("footing_plan", 217, 0);
  // A level with wall columns and no footings is not offered.
  EXPECT_EQ(check(217, 1), -1);
  // The load concentrations: the ground-beam data number 3 mm above the beam on an X edge (no
  // line), each entry's number and its footing record's axial load.
  ASSERT_EQ(frame_paper(214, 0), 1);
  const std::vector<std::string> t = labels();
  EXPECT_TRUE(has(t, "fig fig_label 1 0 (60.00,23.00) \"[2]\"")) << ::testing::PrintToString(t);
  EXPECT_TRUE(has(t, "fig fig_label 1 0 (59.00,21.00) \"1\""));
  EXPECT_TRUE(has(t, "fig fig_label 1 0 (59.00,17.00) \"55.50\""));
  EXPECT_TRUE(has(t, "fig fig_label 1 0 (19.00,41.00) \"2\""));  // no footing record: no load
  EXPECT_FALSE(has(lines("fig prt_line"), "fig prt_line 1 (1000,0)-(3000,0)"));
  golden("load_concentration_figure", 214, 0);
}

}  // namespace
