// The input lists built through the page engine with the installed templates: the grid line
// halves, the storey rows, beam kinds, the wall list's placed entries only, the floor list's
// two lines at least, and a building of the test builder printed to PDF, read back with
// pdftotext against what was entered.
#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/recfile/records/engine.h"
#include "common/model/model.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/project.h"
#include "platform/plat_path.h"
#include "tests/support/building.h"
#include "tests/support/temp_root.h"
#include "tests/viewer/pdf_check.h"
#include "tests/viewer/lists/lists_test.h"
#include "viewer/lists/input_lists.h"
#include "viewer/page/calout.h"
#include "viewer/print/prnjob.h"
#include "viewer/shell/startup.h"

namespace {

using kobu_test::building;
using kobu_test::named_record;

enum : int16_t { kWallBars = 13, kConcrete = 5, kWallShear = 11, kSpecial = 38, kSections = 75, kBars = 6, kCantBeams = 60, kCantFloors = 61, kSnow = 47, kOverview = 158, kSize = 30, kGrid = 31, kStoreys = 32, kWalls = 33, kFloors = 34, kBeams = 35, kOpenings = 36 };

wspn_rec line(const char* name, int32_t span) {
  wspn_rec s = named_record<wspn_rec>(name);
  s.span = span;
  return s;
}

TEST_F(InputLists, GridLinesOfThreeXAndFiveYLines) {
  view().job.kibo.xspans = 2;
  view().job.kibo.yspans = 4;
  view().job.model.rcnt.nz = 2;
  put(WF_WKAI, std::vector<wkai_rec>(2));
  put(WF_WSPX, std::vector<wspn_rec>{line("X1", 0), line("X2", 910), line("X3", 1820)});
  put(WF_WSPY, std::vector<wspn_rec>{line("Y1", 0), line("Y2", 455), line("Y3", 910), line("Y4", 1365),
                                     line("Y5", 2730)});
  bind();
  ASSERT_EQ(build(kGrid), 0) << viewlog();
  ASSERT_EQ(page(kGrid).dnt, 5);
  EXPECT_EQ(text(kGrid, 0, 0), "X1");
  EXPECT_EQ(text(kGrid, 1, 0), "");  // the first line has no span
  EXPECT_EQ(text(kGrid, 1, 2), " 1820");
  for (int L = 3; L < 5; ++L) {
    EXPECT_EQ(text(kGrid, 0, L), "") << L;
    EXPECT_EQ(text(kGrid, 1, L), "") << L;
  }
  EXPECT_EQ(text(kGrid, 2, 3), "Y4");
  EXPECT_EQ(text(kGrid, 3, 4), " 2730");
}

TEST_F(InputLists, StoreyRowsAndBeamKinds) {
  // Roof, two storeys and the foundation row; a row without a beam-level name gives no line.
  std::vector<wkai_rec> kai(5);
  const char* names[5] = {"RFL", "2FL", "", "1FL", "FL"};
  for (int r = 0; r < 5; ++r) {
    std::strncpy(kai[static_cast<size_t>(r)].beam_level, names[r], 7);
    kai[static_cast<size_t>(r)].height = 2700 + 100 * r;
    kai[static_cast<size_t>(r)].kind = r == 3 ? 1 : 0;
  }
  put(WF_WKAI, kai);
  view().job.model.rcnt.nz = 4;
  view().job.storeys = 3;
  std::vector<glist_rec> beams;
  for (int16_t kind : {1, 6, 0, 4}) {
    glist_rec g = named_record<glist_rec>("G");
    g.kind = kind;
    g.width = 105;
    g.plies = 3;
    g.unit_load = 1500;
    beams.push_back(g);
  }
  beams.insert(beams.begin() + 1, glist_rec{});  // a free record
  put(WF_GLIST, beams);
  bind();
  ASSERT_EQ(build(kStoreys), 0) << viewlog();
  ASSERT_EQ(page(kStoreys).dnt, 4);
  EXPECT_EQ(text(kStoreys, 0, 0), "RFL");
  EXPECT_EQ(text(kStoreys, 2, 0), "");      // the roof row shows names only
  EXPECT_EQ(text(kStoreys, 2, 1), " 2800");
  EXPECT_EQ(text(kStoreys, 4, 1), "  2x4");
  EXPECT_EQ(text(kStoreys, 0, 2), "1FL");   // row 2 left out, row 3 next
  EXPECT_EQ(text(kStoreys, 4, 2), "  WRC");
  EXPECT_EQ(text(kStoreys, 3, 3), "");      // the foundation row: names only

  ASSERT_EQ(build(kBeams), 0) << viewlog();
  ASSERT_EQ(page(kBeams).dnt, 4);
  EXPECT_EQ(text(kBeams, 1, 0), s("  一般梁"));
  EXPECT_EQ(text(kBeams, 1, 1), s("ｽﾗﾌﾞ上土台"));
  EXPECT_EQ(text(kBeams, 1, 2), s("ｽﾗﾌﾞ上土台"));
  EXPECT_EQ(text(kBeams, 7, 1), "");        // plies only for two-by-four beams
  // A two-by-four beam without a member size still lists its plies and unit load.
  EXPECT_EQ(text(kBeams, 1, 3), s(" ２Ｘ４梁"));
  EXPECT_EQ(text(kBeams, 7, 3), "   3");
  EXPECT_EQ(text(kBeams, 8, 3), "");
  EXPECT_EQ(text(kBeams, 11, 3), "1500");
}

// The overview sheet: floor areas summed over the storey records from the top down but the
// last, a stored area when its byte is set, -1 when no storey record bears a storey number
// of the building; the snow condition leaves its kind for the later lists.
TEST_F(InputLists, OverviewSheetAndSnowCondition) {
  view().job.storeys = 2;
  view().job.model.rcnt.nz = 3;
  std::vector<wkai_rec> kai(4);
  std::strcpy(kai[1].beam_level, "2FL");
  kai[1].height = 2650;
  put(WF_WKAI, kai);
  put1(WF_WEBASE, webase_rec{});
  webase2_rec b{};
  std::strcpy(b.head.name, "OVERVIEW");
  put1(WF_WEBASE2, b);
  jis_k_rec j{};
  j.height = 7350;
  put1(WF_JIS_K, j);
  snows_rec sn{};
  sn.kind = 2;
  sn.depth = 30;
  put1(WF_SNOWS, sn);
  put1(WF_WKHAN, wkhan_rec{});
  // Storey numbers 2, 1 and 0 (the foundation) in mixed order: areas 40 + 60 over the top two.
  std::vector<kw_stor_rec> st(3);
  const int16_t number[3] = {1, 0, 2};
  const float area[3] = {60.0f, 99.0f, 40.0f};
  for (int i = 0; i < 3; ++i) {
    std::memcpy(reinterpret_cast<char*>(&st[static_cast<size_t>(i)]) + 28, &number[i], 2);
    st[static_cast<size_t>(i)].si = area[i];
  }
  put(WF_KW_STOR, st);
  bind();
  ASSERT_EQ(build(kSnow), 0) << viewlog();
  EXPECT_EQ(view().shared.snow_kind, 2);
  EXPECT_EQ(text(kSnow, 2, 0), s("短期・長期で考慮"));
  ASSERT_EQ(build(kOverview), 0) << viewlog();
  EXPECT_EQ(text(kOverview, 0, 0), "OVERVIEW");
  EXPECT_EQ(text(kOverview, 6, 0), "   60.00");  // the largest of 40 and 60
  EXPECT_EQ(text(kOverview, 8, 0), "  100.00");  // the foundation record is the last: left out
  EXPECT_EQ(text(kOverview, 9, 0), "  7.350");
  EXPECT_EQ(text(kOverview, 23, 0), "2FL");
  EXPECT_EQ(text(kOverview, 41, 0), "   2650");
  EXPECT_EQ(text(kOverview, 67, 0), s("短期・長期で考慮"));
  // A stored largest area wins over the storey records.
  b.head.res_330[0] = 1;
  const float stored = 75.5f;
  std::memcpy(&b.head.res_330[2], &stored, 4);
  put1(WF_WEBASE2, b);
  ASSERT_EQ(build(kOverview), 0) << viewlog();
  EXPECT_EQ(text(kOverview, 6, 0), "   75.50");
  // No storey record of a storey number 0 to 2: the sheet fails.
  for (kw_stor_rec& k : st) std::memset(reinterpret_cast<char*>(&k) + 28, 7, 2);
  put(WF_KW_STOR, st);
  EXPECT_EQ(build(kOverview), -7);
}

// An opening entry shows the openings it holds; the places of the others stay empty, also
// when the record keeps values there from an earlier entry.
TEST_F(InputLists, AnOpeningEntryShowsOnlyItsOpenings) {
  view().job.model.rcnt.nz = 2;
  put(WF_WKAI, std::vector<wkai_rec>(2));
  klist2x4_rec k = named_record<klist2x4_rec>("W780");
  k.count = 1;
  k.opening[0].width = 780;
  k.opening[1].width = 999;
  put(WF_KLIST2X4, std::vector<klist2x4_rec>{k});
  bind();
  ASSERT_EQ(build(kOpenings), 0) << viewlog();
  ASSERT_EQ(page(kOpenings).dnt, 1);
  EXPECT_EQ(text(kOpenings, 4, 0), " 1");
  EXPECT_NE(text(kOpenings, 7, 0).find("780"), std::string::npos);
  for (int f = 15 + 4; f <= 5 * 15 + 3; ++f) EXPECT_EQ(text(kOpenings, f, 0), "") << "field " << f;
}

// The overview's foundation kind is the one entered on the foundation screens: piles when a
// named foundation entry is a pile foundation, strips when one is a direct foundation on a
// footing or the two-by-four conditions give the strips a width; else the output-scale one.
// The strips' width is the conditions' or else the narrowest strip footing's.
TEST_F(InputLists, TheOverviewsFoundationKindIsTheEnteredOne) {
  view().job.storeys = 1;
  view().job.model.rcnt.nz = 2;
  put(WF_WKAI, std::vector<wkai_rec>(3));
  put1(WF_WEBASE, webase_rec{});
  put1(WF_JIS_K, jis_k_rec{});
  put1(WF_SNOWS, snows_rec{});
  // Footings 1 and 2: strips 450 and 600 mm wide under walls of 1.82 m along X and along Y.
  std::vector<ftftin_rec> footings(2);
  footings[0].size_x = 1.82f, footings[0].size_y = 0.45f;
  footings[1].size_x = 0.6f, footings[1].size_y = 1.82f;
  put(WF_FTFTIN, footings);
  auto entry = [](const char* name, uint8_t kind, int16_t footing) {
    kslist_rec k = named_record<kslist_rec>(name);
    k.found_kind = kind, k.ftftin = footing;
    return k;
  };
  const struct {
    std::vector<kslist_rec> entries;
    float strip_width;
    uint8_t stored;
    const char *want, *width;
  } cases[] = {
      {{}, 0.0f, 1, "  べた基礎", "     0"},
      {{}, 0.0f, 2, "  杭基礎", "     0"},
      {{entry("K1", 1, 2), entry("K2", 1, 1)}, 0.0f, 1, "  布基礎", "   450"},  // the narrower
      {{entry("K1", 1, 0)}, 0.0f, 1, "  べた基礎", "     0"},  // a direct entry without a footing
      {{entry("K1", 1, 0)}, 0.45f, 1, "  布基礎", "   450"},
      {{entry("K1", 1, 2)}, 0.5f, 1, "  布基礎", "   500"},  // the conditions' width first
      {{entry("K1", 1, 1), entry("P1", 0, 0)}, 0.0f, 0, "  杭基礎", "   450"},
      {{entry("", 0, 0)}, 0.0f, 1, "  べた基礎", "     0"},  // a free entry is none
  };
  for (const auto& c : cases) {
    webase2_rec b{};
    b.head.found_kind = c.stored;
    put1(WF_WEBASE2, b);
    wkhan_rec h{};
    h.strip_width = c.strip_width;
    put1(WF_WKHAN, h);
    put(WF_KSLIST, c.entries);
    bind();
    ASSERT_EQ(build(kOverview), 0) << viewlog();
    EXPECT_EQ(text(kOverview, 18, 0), s(c.want)) << c.entries.size() << " " << c.strip_width;
    EXPECT_EQ(text(kOverview, 21, 0), c.width) << c.entries.size() << " " << c.strip_width;
    // No value any form enters stands unlabelled beside the kind.
    EXPECT_EQ(text(kOverview, 19, 0), " ");
  }
}

// Bar stresses are stored in hundredths and shown whole, truncated toward zero; a free record
// gives no line.
TEST_F(InputLists, BarStressesInWholeUnits) {
  view().job.model.rcnt.nz = 2;
  put(WF_WKAI, std::vector<wkai_rec>(2));
  mtetsu_rec t = named_record<mtetsu_rec>("SD295");
  t.f = 29500;
  t.ft_long = 23550;
  t.wft_long = -150;
  put(WF_MTETSU, std::vector<mtetsu_rec>{mtetsu_rec{}, t});
  bind();
  ASSERT_EQ(build(kBars), 0) << viewlog();
  ASSERT_EQ(page(kBars).dnt, 1);
  EXPECT_EQ(page(kBars).fld[0].sval[0], 2);
  EXPECT_EQ(page(kBars).fld[2].lval[0], 295);
  EXPECT_EQ(page(kBars).fld[3].lval[0], 235);
  EXPECT_EQ(page(kBars).fld[4].lval[0], -1);

  // Concrete strengths in hundredths, the unit weight as stored; a wall shear bar set whose
  // bar master has an empty name gives no line although its read succeeds.
  mconc_rec c = named_record<mconc_rec>("FC21");
  c.kind = 1;
  c.fc = 2100.0f;
  c.gamma = 23.0f;
  put(WF_MCONC, std::vector<mconc_rec>{c});
  mlwll_rec w1 = named_record<mlwll_rec>("W1"), w2 = named_record<mlwll_rec>("W2");
  w1.grade = 2;
  w1.v_size[0] = 10;
  w1.v_pitch = 200;
  w2.grade = 1;
  put(104, std::vector<mlwll_rec>{w1, w2});
  bind();
  ASSERT_EQ(build(kConcrete), 0) << viewlog();
  EXPECT_EQ(text(kConcrete, 2, 0), s("普通コン"));
  EXPECT_FLOAT_EQ(page(kConcrete).fld[3].fval[0], 21.0f);
  EXPECT_FLOAT_EQ(page(kConcrete).fld[4].fval[0], 23.0f);
  ASSERT_EQ(build(kWallShear), 0) << viewlog();
  ASSERT_EQ(page(kWallShear).dnt, 1);
  EXPECT_EQ(text(kWallShear, 2, 0), "D10-D 0-@200");
  EXPECT_EQ(text(kWallShear, 4, 0), "SD295");
  // A wall bar set with one row: the second row names no bar and the set is listed.
  mhiwll_rec h = named_record<mhiwll_rec>("H1");
  h.grade[0] = 2;
  put(106, std::vector<mhiwll_rec>{h});
  bind();
  ASSERT_EQ(build(kWallBars), 0) << viewlog();
  ASSERT_EQ(page(kWallBars).dnt, 1);
  EXPECT_EQ(text(kWallBars, 4, 0), "SD295");
  EXPECT_EQ(text(kWallBars, 7, 0), "");
}

// Special loads by type: type 1 its load, short-term load and length; type 14 the second
// load column; types 0 and 29 only number, name, type and use. A free beam-section record
// gives no line, and the next record's number takes its place.
TEST_F(InputLists, SpecialLoadTypesAndBeamSections) {
  view().job.model.rcnt.nz = 2;
  std::vector<wkai_rec> kai(2);
  std::strcpy(kai[1].beam_level, "2FL");
  put(WF_WKAI, kai);
  std::vector<tlist_rec> loads;
  for (uint8_t type : {1, 14, 0, 29}) {
    tlist_rec t = named_record<tlist_rec>("T");
    char* b = reinterpret_cast<char*>(&t);
    b[10] = static_cast<char>(type);
    b[11] = 2;
    const float load = 1.2345f, short_term = -2.0006f;
    const int32_t length = 910;
    std::memcpy(b + 12, &load, 4);
    std::memcpy(b + 64, &short_term, 4);
    std::memcpy(b + 52, &length, 4);
    loads.push_back(t);
  }
  put(WF_TLIST, loads);
  glist_rec g = named_record<glist_rec>("G1");
  put(WF_GLIST, std::vector<glist_rec>{g});
  put(WF_MLGIR, std::vector<std::array<char, 72>>{{'B', '1'}});
  std::array<char, 52> sec{'S', '1'};
  const int16_t refs[3] = {1, 1, 1};
  std::memcpy(sec.data() + 12, refs, 6);
  put(WF_GDLIST, std::vector<std::array<char, 52>>{std::array<char, 52>{}, sec});
  bind();
  ASSERT_EQ(build(kSpecial), 0) << viewlog();
  ASSERT_EQ(page(kSpecial).dnt, 4);
  EXPECT_EQ(text(kSpecial, 3, 0), "  1.235");
  EXPECT_EQ(text(kSpecial, 14, 0), " -2.001");
  EXPECT_EQ(text(kSpecial, 11, 0), "910");
  EXPECT_EQ(text(kSpecial, 3, 1), "");
  EXPECT_EQ(text(kSpecial, 4, 1), "  1.235");
  EXPECT_EQ(text(kSpecial, 15, 1), " -2.001");
  for (int L = 2; L < 4; ++L) {
    for (int k = 3; k < 17; ++k) EXPECT_EQ(text(kSpecial, k, L), "") << L << " " << k;
    EXPECT_EQ(text(kSpecial, 17, L), s("ＣＭＱに考慮"));
  }
  ASSERT_EQ(build(kSections), 0) << viewlog();
  ASSERT_EQ(page(kSections).dnt, 1);
  EXPECT_EQ(page(kSections).fld[0].lval[0], 2);
  EXPECT_EQ(text(kSections, 2, 0), "2FL");
  EXPECT_EQ(text(kSections, 3, 0), "  1" + s("：") + "G1");
  EXPECT_EQ(text(kSections, 4, 0), "  1" + s("：") + "B1");
}

// Cantilevers on the lattice: floors on both sides of an X edge (one with a side value that
// has no name), and a beam on a node whose angle value 125 shows as 1.25.
TEST_F(InputLists, CantileverPlacements) {
  model_state& m = view().job.model;
  m.rcnt.nx2 = m.rcnt.ny2 = 5;
  m.rcnt.nz = 2;
  m.rcnt.idseg_count = 5 * 5 * 2;
  m.rcnt.wseg_count = m.rcnt.pseg_count = 1;
  model_alloc(m);
  ASSERT_TRUE(m.idseg && m.wseg && m.pseg);
  for (int32_t i = 0; i < m.rcnt.idseg_count; ++i) m.idseg[i].index = -1;  // only the two below
  view().job.storeys = 1;
  std::vector<wkai_rec> kai(3);
  std::strcpy(kai[0].beam_level, "RFL");
  std::strcpy(kai[1].beam_level, "1FL");
  put(WF_WKAI, kai);
  put(WF_WSPX, std::vector<wspn_rec>{line("X1", 0), line("X2", 910)});
  put(WF_WSPY, std::vector<wspn_rec>{line("Y1", 0), line("Y2", 910)});
  put(WF_SLIST, std::vector<slist_rec>{named_record<slist_rec>("BALC")});
  put(WF_GLIST, std::vector<glist_rec>{named_record<glist_rec>("CG1")});
  m.at(2, 1, 1).kind = CELL_EDGE;
  m.at(2, 1, 1).index = 0;
  m.wseg[0].cant[0].slist = 1;
  m.wseg[0].cant[0].length = 1820;
  m.wseg[0].cant[1].slist = 1;
  m.wseg[0].cant[1].side = 2;
  m.at(1, 3, 1).kind = CELL_NODE;
  m.at(1, 3, 1).index = 0;
  m.pseg[0].cant[1].glist = 1;
  m.pseg[0].cant[1].angle = 125;
  m.pseg[0].cant[1].dir = 3;
  bind();
  ASSERT_EQ(build(kCantFloors), 0) << viewlog();
  ASSERT_EQ(page(kCantFloors).dnt, 2);
  EXPECT_EQ(text(kCantFloors, 0, 0), "RFL");  // level 1 of a one-storey building: WKAI row 0
  EXPECT_EQ(text(kCantFloors, 1, 0), "Y1-  1");
  EXPECT_EQ(page(kCantFloors).fld[2].sval[1], 2);
  EXPECT_EQ(text(kCantFloors, 3, 0), s("上"));
  EXPECT_EQ(text(kCantFloors, 3, 1), "");
  EXPECT_EQ(text(kCantFloors, 4, 1), "BALC");
  EXPECT_EQ(page(kCantFloors).fld[6].sval[0], 1820);
  ASSERT_EQ(build(kCantBeams), 0) << viewlog();
  ASSERT_EQ(page(kCantBeams).dnt, 1);
  EXPECT_EQ(text(kCantBeams, 1, 0), "X1-Y2");
  EXPECT_EQ(page(kCantBeams).fld[2].sval[0], 2);
  EXPECT_EQ(text(kCantBeams, 3, 0), s("下"));
  EXPECT_EQ(text(kCantBeams, 4, 0), "CG1");
  EXPECT_EQ(text(kCantBeams, 5, 0), "   1.25");
}

// The building of the print test: two storeys on 3 x 2 spans; wall entry 1 placed on both
// storeys, entry 2 defined but placed nowhere, entry 3 a CLT panel wall; two floors.
building sample() {
  building b;
  b.name = "SAMPLE HOUSE";
  b.above = 2;
  b.xspans = {910, 1820, 910};
  b.yspans = {1820, 2730};
  b.heights = {2850, 2650};
  b.list(109, named_record<mslbdl_rec>("PB12"));  // the dead-load item of both lists
  for (int z = 1; z <= 2; ++z)
    b.wall(kobu_test::x_edge(0, 0, z), 1).wall(kobu_test::x_edge(1, 0, z), 1).wall(kobu_test::y_edge(3, 1, z), 3);
  b.floor(kobu_test::panel(0, 0, 2), kobu_test::panel(2, 1, 2), 1);
  wlist_rec w1 = named_record<wlist_rec>("W-OUT");
  w1.kind = 1;
  w1.layers = 2;
  w1.finish_count = 2;
  w1.finish[0] = 1;
  w1.finish_qty[0] = 12;
  w1.multiplier = 3.0f;
  wlist_rec w2 = named_record<wlist_rec>("W-UNUSED");
  w2.kind = 3;
  wlist_rec w3 = named_record<wlist_rec>("W-CLT");
  w3.kind = 1;
  w3.clt = 1;
  b.list(WF_WLIST, w1).list(WF_WLIST, w2).list(WF_WLIST, w3);
  slist_rec f1 = named_record<slist_rec>("F-2F");
  f1.finish_weight = 600;
  f1.item_count = 1;
  f1.items[0] = 1;
  f1.item_qty[0] = 15;
  f1.slope = 3.5f;
  std::memcpy(f1.load_name, "HOUSE", 5);
  f1.loads[1] = 1800;
  b.list(WF_SLIST, f1);
  return b;
}

TEST_F(InputLists, ABuildingAsEnteredInThePrint) {
  ASSERT_EQ(kobu_test::make_project(sample(), 1), "");
  ASSERT_EQ(wfc_project_set(1), 0);
  view_reset();
  view().job.project = 1;
  ASSERT_EQ(M_INIT(), 0) << viewlog();
  ASSERT_EQ(job_records_load(), 0) << viewlog();
  bind();
  for (int16_t item : {kSize, kGrid, kStoreys, kWalls, kFloors})
    ASSERT_EQ(build(item), 0) << item << ": " << viewlog();
  // Wall entry 1 with its two item lines; the unplaced and the CLT entries are left out.
  ASSERT_EQ(page(kWalls).dnt, 2);
  EXPECT_EQ(text(kWalls, 0, 0), "W-OUT");
  EXPECT_EQ(text(kWalls, 3, 0), s("両面"));
  EXPECT_EQ(text(kWalls, 7, 0), " 1.");
  EXPECT_EQ(text(kWalls, 8, 0), "PB12");
  EXPECT_EQ(text(kWalls, 9, 0), "  12");
  EXPECT_EQ(text(kWalls, 0, 1), "");
  EXPECT_TRUE(line_joined(page(kWalls), 1));  // the item lines print on the entry's page
  // An entry without finish layers shows none, also when it keeps one from before.
  wlist_rec w{};
  ASSERT_GE(wfc_read(WF_WLIST, 0, 1, &w, sizeof w), 0);
  w.finish_count = 0;
  ASSERT_GE(wfc_writ(WF_WLIST, 0, 1, &w), 0);
  ASSERT_EQ(build(kWalls), 0) << viewlog();
  ASSERT_EQ(page(kWalls).dnt, 1);
  EXPECT_EQ(text(kWalls, 0, 0), "W-OUT");
  EXPECT_EQ(text(kWalls, 7, 0), "");
  EXPECT_EQ(text(kWalls, 8, 0), "");
  // A floor with one item line takes two lines; the second holds the slope.
  ASSERT_EQ(page(kFloors).dnt, 2);
  EXPECT_EQ(text(kFloors, 12, 1), " 3.5/10");

  const std::string pdf = "C:\\DATA\\zd001\\PRINT001.PDF";
  ASSERT_EQ(prn_start_job(pdf, 1, 0, "3.10", 9, "", 1), 0);
  for (int16_t item : {kSize, kGrid, kStoreys, kWalls, kFloors}) Call_calout(CALOUT_PRINT, item);
  ASSERT_EQ(prn_end_job(0), 0);
  std::string all;
  for (int p = 1; p <= pdf_check::pages(plat_host_path(pdf)); ++p) all += pdf_check::text(plat_host_path(pdf), p);
  for (const char* want : {"SAMPLE HOUSE", "建 物 規 模", "通 り 芯", "階 高", "壁 リ ス ト", "床 リ ス ト",
                           " 1820", " 2730", " 2850", " 2650", "W-OUT", "耐 力 壁", "F-2F", "HOUSE", "1800"})
    EXPECT_NE(all.find(want), std::string::npos) << want << "\n" << all;
  EXPECT_EQ(all.find("W-UNUSED"), std::string::npos);
  EXPECT_EQ(all.find("W-CLT"), std::string::npos);
}

}  // namespace
