// The result lists of the vertical and lateral analysis, built through the page engine with
// the installed templates from engine records of a small building: two storeys above ground
// (levels RFL, 2FL, 1FL over the foundation row FL), grid lines X1-X3 and Y1-Y2. Each list's
// values against what its records say (hand-computed where the list computes), the order
// of its lines, the records it passes over, and the page records and laid-out page of
// several items against kept files.
#include <cmath>

#include "platform/plat_text.h"
#include "tests/viewer/lists/result_lists_test.h"
#include "viewer/lists/found_list.h"

namespace {

// Items of the result lists (their output codes in the comments).
enum : int16_t {
  kBeamLoads = 99,      // 122
  kWallAxial = 101,     // 123
  kSeismicLoads = 103,  // 127
  kShears = 104,        // 128
  kAreas = 106,         // 124
  kWallQuantity = 109,  // 131
  kDrift = 115,         // 134
  kEccentricity = 116,  // 133
  kMeanShear = 117,     // 135
  kHorizontal = 119,    // 141
  kVertical = 120,      // 142
  kBeamStiffness = 122, // 126
  kWallStiffness = 123, // 125
  kBeamForces = 124,    // 136
  kWallForces = 125     // 137
};

// ---- Frame -------------------------------------------------------------------------------

TEST_F(ResultLists, FormattingOfRealsAndWholeNumbers) {
  const double nan = std::nan("");
  EXPECT_EQ(result_exp_text(1.5e-3, 6, 3), "1.500e-03");
  EXPECT_EQ(result_exp_text(12345.678, 0, 6), "1.234568e+04");
  EXPECT_EQ(result_exp_text(-2.0, 12, 3), "  -2.000e+00");
  EXPECT_EQ(result_exp_text(nan, 6, 3), "");
  EXPECT_EQ(result_real_text("%6.2f", INFINITY), "");
  EXPECT_EQ(result_real_text("%6.2f", 2.345), "  2.35");
  EXPECT_EQ(result_trunc(-2.7), -2);
  EXPECT_EQ(result_trunc(1e12), INT32_MAX);
  EXPECT_EQ(result_trunc(-1e12), INT32_MIN);
  EXPECT_EQ(result_trunc(nan), 0);
  // A pitch no bar reaches (the 999 bound of a suggestion, a required spacing of metres).
  const std::string dash = sj("－");
  EXPECT_EQ(result_pitch(200, 3), "200");
  EXPECT_EQ(result_pitch(75, 3, true), "75 ");
  EXPECT_EQ(result_pitch(998.4, 3), "998");
  EXPECT_EQ(result_pitch(998.5, 3), " " + dash);
  EXPECT_EQ(result_pitch(999, 3, true), dash + " ");
  EXPECT_EQ(result_pitch(2407, 3), " " + dash);
  EXPECT_EQ(result_pitch(nan, 3), " " + dash);
  // A capacity not given prints "－" in the places of its format.
  EXPECT_EQ(found_given("%9.1f", 230.4), "    230.4");
  EXPECT_EQ(found_given("%9.1f", 0.0), "       " + dash);
  EXPECT_EQ(found_given("%9.1f", 0.00001), "       " + dash);
  EXPECT_EQ(found_given("%10.1f", 0.00002), "       0.0");
  EXPECT_EQ(found_given("%9.1f", nan), "       " + dash);
}

// The dispatcher names the result builder only for codes without a case; a case bound
// later is found at once.
TEST_F(ResultLists, CoverageFollowsTheBoundCases) {
  bind();
  // Every code of the family and of its concrete-only part has its case.
  for (int16_t code : {122, 123, 124, 125, 126, 127, 128, 131, 133, 134, 135, 136, 137, 141, 142, 150, 151,
                       152, 153, 154, 155, 156, 157, 158, 159, 160, 161, 164, 214, 234, 269, 300, 301, 305,
                       306, 308, 309, 311, 312, 313, 317})
    EXPECT_EQ(list_missing(code), "") << code;
  result_case_bind(150, nullptr);
  EXPECT_EQ(list_missing(150), "out_result_list");
  result_case_bind(150, [](result_list&) { return 0; });
  EXPECT_EQ(list_missing(150), "");
}

// A template whose field does not take the value the list writes: nothing is stored there,
// the other fields are, and the run log says it once for the whole build.
TEST_F(ResultLists, RefusedWriteIsLoggedOncePerBuild) {
  std::ifstream f(kobu_test::source_dir() + "/viewer/templates/C-10.WS", std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  std::string t = ss.str();
  // Field 1 (the floor area) made a whole-number field.
  const size_t def = t.find("\n3.", t.find("\n1.") + 1);
  ASSERT_NE(def, std::string::npos);
  t[def + 1] = '4';
  put("C:\\KOBU\\wsdir\\C-10.WS", plat_utf8_to_cp932(t));
  std::vector<kw_stor_rec> st(2);
  for (int16_t s = 0; s < 2; ++s) {
    st[static_cast<size_t>(s)].group = s;
    st[static_cast<size_t>(s)].si = 10.0f + s;
    st[static_cast<size_t>(s)].csi = 2.0f;
  }
  put(WF_KW_STOR, st);
  bind();
  ASSERT_EQ(build(kAreas), 0) << viewlog();
  ASSERT_EQ(lines(kAreas), 2);
  EXPECT_EQ(sval(kAreas, 1, 0), 0);
  EXPECT_EQ(sval(kAreas, 1, 1), 0);
  EXPECT_FLOAT_EQ(fval(kAreas, 2, 1), 2.0f);
  EXPECT_EQ(log_count("field 1 of line 0 is not a real field of the template (int16)"), 1u) << viewlog();
  EXPECT_EQ(log_count("is not a"), 1u) << viewlog();
}

// ---- 122, 123: vertical loads ---------------------------------------------------------

// Direction first (members on Y lines, then on X lines), grid line, storey from the top;
// an unnamed record takes no line and no running number; a record off the grid is left out.
TEST_F(ResultLists, BeamLoadTermsInLineOrderWithRowSums) {
  auto beam = [](const char* label, int16_t on_x, int16_t line, int16_t level) {
    kw_kjg_rec g{};
    name(g.head.label, label);
    g.head.on_x_line = on_x;
    g.head.line = line;
    g.head.level = level;
    return g;
  };
  std::vector<kw_kjg_rec> g = {beam("G1", 1, 0, 1), beam("", 0, 0, 2), beam("G2", 0, 1, 0), beam("G3", 0, 0, 2),
                               beam("G4", 0, 5, 0)};
  kw_kjg_rec& g3 = g[3];
  // Start moment: floor 1.5, special 0.25 + 0.5 + 1, girder 2, small beam 4; the deflection
  // term: floor 1, special 3 (its one term), girder 0.5, small beam 0.25; snow 7.
  set_float(g3, 152, 1.5f), set_float(g3, 160, 0.25f), set_float(g3, 168, 0.5f), set_float(g3, 176, 1.0f);
  set_float(g3, 136, 2.0f), set_float(g3, 144, 4.0f);
  set_float(g3, 380, 1.0f), set_float(g3, 384, 3.0f), set_float(g3, 372, 0.5f), set_float(g3, 376, 0.25f);
  set_float(g3, 276, 7.0f);
  put(WF_KW_KJG, g);
  bind();
  ASSERT_EQ(build(kBeamLoads), 0) << viewlog();
  ASSERT_EQ(lines(kBeamLoads), 3);
  const struct {
    const char* dir;
    const char* line;
    const char* storey;
    const char* label;
  } want[] = {{"X", "Y1", "RFL", "G3"}, {"X", "Y2", "1FL", "G2"}, {"Y", "X1", "2FL", "G1"}};
  for (int L = 0; L < 3; ++L) {
    EXPECT_EQ(text(kBeamLoads, 0, L), want[L].dir);
    EXPECT_EQ(text(kBeamLoads, 2, L), want[L].line);
    EXPECT_EQ(text(kBeamLoads, 4, L), want[L].storey);
    EXPECT_EQ(text(kBeamLoads, 6, L), want[L].label);
    EXPECT_EQ(sval(kBeamLoads, 7, L), L);
  }
  EXPECT_FLOAT_EQ(fval(kBeamLoads, 9, 0), 1.5f);
  EXPECT_FLOAT_EQ(fval(kBeamLoads, 16, 0), 1.75f);
  EXPECT_FLOAT_EQ(fval(kBeamLoads, 30, 0), 9.25f);    // 1.5 + 1.75 + 2 + 4
  EXPECT_FLOAT_EQ(fval(kBeamLoads, 21, 0), 3.0f);
  EXPECT_FLOAT_EQ(fval(kBeamLoads, 35, 0), 4.75f);    // 1 + 3 + 0.5 + 0.25
  EXPECT_FLOAT_EQ(fval(kBeamLoads, 44, 0), 7.0f);     // snow, outside the sum
  EXPECT_EQ(text(kBeamLoads, 29, 0), s(" 合  計 "));
  EXPECT_NE(viewlog().find("1 records of KW_KJG lie outside the building"), std::string::npos) << viewlog();
  golden(kBeamLoads, "beam-loads");
}

// Wall lines number their file positions; one total line per storey from the top, a
// storey without walls too, where the weights of walls standing on floors come off only
// the special-load and storey-load columns.
TEST_F(ResultLists, WallAxialForcesWithStoreyTotals) {
  auto wall = [](const char* label, int16_t on_x, int16_t line, int16_t level, float special, float load, float axial) {
    kw_kjc_rec c{};
    name(c.head.label, label);
    c.head.on_x_line = on_x;
    c.head.line = line;
    c.head.level = level;
    set_float(c, 48, special);
    set_float(c, 60, load);
    set_float(c, 64, axial);
    set_float(c, 16, 1.25f);  // own weight
    return c;
  };
  // The lowest level first, as the engine writes them.
  put(WF_KW_KJC, std::vector<kw_kjc_rec>{wall("W4", 0, 0, 0, 2, 3, 4), wall("W1", 1, 2, 2, 10, 20, 100.5f),
                                         wall("", 0, 0, 2, 1, 1, 1), wall("W2", 0, 1, 2, 5, 8, 12),
                                         wall("W3", 0, 0, 7, 1, 1, 1)});
  std::vector<kw_sjw_rec> sjw(2);
  sjw[0].zu = 3;  // carried by the roof level (storey 2)
  sjw[0].case_load[0][0] = 4;
  sjw[1].zu = 9;  // no storey of the building
  sjw[1].case_load[0][0] = 50;
  put(WF_KW_SJW, sjw);
  bind();
  ASSERT_EQ(build(kWallAxial), 0) << viewlog();
  ASSERT_EQ(lines(kWallAxial), 3 + 3);
  EXPECT_EQ(utf(kWallAxial, 0, 0), "Ｘ");
  EXPECT_EQ(utf(kWallAxial, 0, 1), "Ｙ");
  EXPECT_EQ(text(kWallAxial, 2, 1), "X3");
  EXPECT_EQ(text(kWallAxial, 4, 1), "2F");  // a wall by its storey (柱階), as the other sheets
  EXPECT_EQ(text(kWallAxial, 6, 0), "   1");
  EXPECT_EQ(text(kWallAxial, 6, 1), "   2");
  EXPECT_EQ(text(kWallAxial, 6, 2), "   4");
  EXPECT_EQ(text(kWallAxial, 12, 1), "  1.25");
  EXPECT_EQ(text(kWallAxial, 18, 1), "  100.50");
  // Totals: 2F (the storey below RFL) 10 + 5 - 4 and 20 + 8 - 4, the axial forces and own
  // weights untouched; 1F none; F the one wall.
  const struct {
    const char* label;
    const char* storey;
    int16_t from_top;
    const char *special, *load, *axial, *own;
  } want[] = {{"階合計", "2F", 0, " 11.00", " 24.00", "  112.50", "  2.50"},
              {"      ", "1F", 1, "  0.00", "  0.00", "    0.00", "  0.00"},
              {"      ", "F", 2, "  2.00", "  3.00", "    4.00", "  1.25"}};
  for (int i = 0; i < 3; ++i) {
    const int L = 3 + i;
    EXPECT_EQ(utf(kWallAxial, 2, L), want[i].label);
    EXPECT_EQ(text(kWallAxial, 4, L), want[i].storey);
    EXPECT_EQ(sval(kWallAxial, 5, L), want[i].from_top);
    EXPECT_EQ(text(kWallAxial, 11, L), want[i].special) << L;
    EXPECT_EQ(text(kWallAxial, 17, L), want[i].load) << L;
    EXPECT_EQ(text(kWallAxial, 18, L), want[i].axial) << L;
    EXPECT_EQ(text(kWallAxial, 12, L), want[i].own) << L;
  }
  EXPECT_NE(viewlog().find("record 4 of KW_KJC given no line"), std::string::npos) << viewlog();
  golden(kWallAxial, "wall-axial");
}

// ---- 124, 125, 126: floor areas and stiffness ------------------------------------------

// Each level's row is named by the storey whose own floor it is, the storey the level above
// tops; the top level (the roof's) is no storey's floor and gives no wall-quantity area.
TEST_F(ResultLists, FloorAreasTopFirstWithHalfTheCantilevers) {
  const char* names[3] = {"1FL", "2FL", "RFL"};
  const char* storeys[3] = {"F", "1F", "2F"};  // the storey each level tops
  std::vector<kw_stor_rec> st(3);
  for (size_t i = 0; i < st.size(); ++i) {
    name(st[i].name, names[i]);
    name(st[i].name2, storeys[i]);
    st[i].group = static_cast<int16_t>(i);
    st[i].si = 10;
  }
  st[0].si = 3.4567f;  // 3456 + 1234 / 2 thousandths
  st[0].csi = 1.2345f;
  st[2].csi = 0.0015f;  // 1 thousandth halved is none
  put(WF_KW_STOR, st);
  bind();
  ASSERT_EQ(build(kAreas), 0) << viewlog();
  ASSERT_EQ(lines(kAreas), 3);
  EXPECT_EQ(text(kAreas, 0, 0), "RFL");
  EXPECT_EQ(text(kAreas, 0, 1), "2F");
  EXPECT_EQ(text(kAreas, 0, 2), "1F");
  EXPECT_EQ(text(kAreas, 3, 2), "       4.073");
  EXPECT_EQ(text(kAreas, 3, 1), "      10.000");
  EXPECT_EQ(text(kAreas, 3, 0), "");
  EXPECT_FLOAT_EQ(fval(kAreas, 1, 2), 3.4567f);
  golden(kAreas, "floor-areas");
}

// One section record as a wall and as a wall beam: the wall takes the column storey of the
// row below, the beam the beam storey; 0.0015 m2 is 15 cm2; I in cm4 as "%6.3e".
TEST_F(ResultLists, WallAndBeamStiffnessNameTheirStoreysApart) {
  kw_gost_rec g{};
  name(g.label, "W1");
  g.span = 1;
  g.dir_flag = 0;
  g.value18 = 1;
  g.b = 150;
  g.d = 910;
  g.a = g.a2 = 0.0015f;
  g.i = 1.5e-3f;
  g.i0 = 1e-3f;
  g.ratio = 1.5f;
  kw_gost_rec off = g;  // a line the building does not have
  off.span = 4;
  put(WF_KW_GOSTC, std::vector<kw_gost_rec>{g, off});
  put(WF_KW_GOSTG, std::vector<kw_gost_rec>{g});
  kinds({0, 0, 1, 0});
  bind();
  for (int16_t item : {kWallStiffness, kBeamStiffness}) {
    ASSERT_EQ(build(item), 0) << viewlog();
    ASSERT_EQ(lines(item), 1) << item;
    EXPECT_EQ(text(item, 2, 0), "Y2");
    EXPECT_EQ(text(item, 4, 0), item == kWallStiffness ? "1F" : "2FL");
    EXPECT_FLOAT_EQ(fval(item, 6, 0), 15.0f);
    EXPECT_FLOAT_EQ(fval(item, 7, 0), 91.0f);
    EXPECT_EQ(ival(item, 8, 0), 15);
    EXPECT_EQ(ival(item, 9, 0), 15);
    EXPECT_EQ(text(item, 10, 0), "1.500e+05");
    EXPECT_EQ(text(item, 11, 0), "1.000e+05");
  }
  golden(kWallStiffness, "wall-stiffness");
}

// ---- 131, 135, 141, 142: wall-type concrete --------------------------------------------

// Only the concrete storeys; a whole wall length rounds at 0.05; the marks take characters
// 6 to 9 of the quantity text, also over a value of 1000 or more; an area below 0.01 m2
// gives no ratio.
TEST_F(ResultLists, WallQuantityOfTheConcreteStoreys) {
  kinds({0, 0, 1, 0});
  auto storey = [](const char* label, int16_t s, float area) {
    kw_2iaw_rec q{};
    name(q.label, label);
    q.storey = s;
    q.floor_area = area;
    q.wall_total[0] = 123.96f;
    q.wall_total[1] = 123.94f;
    q.marked[0] = 12345.6f;
    q.marked[1] = 12.5f;
    q.mark[0] = 0x0F;
    q.mark[1] = 0x01;
    q.judgement = IAW_LX_OK;
    q.required[3] = 30;
    return q;
  };
  put(WF_KW_2IAW, std::vector<kw_2iaw_rec>{storey("1F", 1, 0.01f), storey("2F", 2, 5), storey("9F", 9, 5),
                                           storey("1Fb", 1, 0.0099f)});
  bind();
  ASSERT_EQ(build(kWallQuantity), 0) << viewlog();
  ASSERT_EQ(lines(kWallQuantity), 2);
  EXPECT_EQ(text(kWallQuantity, 0, 0), "1F");
  EXPECT_EQ(text(kWallQuantity, 0, 1), "1Fb");
  EXPECT_EQ(ival(kWallQuantity, 2, 0), 124);
  EXPECT_EQ(ival(kWallQuantity, 5, 0), 123);
  EXPECT_NEAR(fval(kWallQuantity, 4, 0), 12396.0f, 0.5f);  // 123.96 / 0.01
  EXPECT_FLOAT_EQ(fval(kWallQuantity, 4, 1), 0.0f);
  EXPECT_FLOAT_EQ(fval(kWallQuantity, 10, 1), 0.0f);
  EXPECT_FLOAT_EQ(fval(kWallQuantity, 3, 0), 30.0f);
  EXPECT_EQ(text(kWallQuantity, 9, 0), std::string("12345.") + "\xB2\xDB\xCA*");
  EXPECT_EQ(text(kWallQuantity, 13, 0), std::string(" 12.5 ") + "\xB2  ");
  EXPECT_EQ(utf(kWallQuantity, 11, 0), "ＯＫ");
  EXPECT_EQ(utf(kWallQuantity, 15, 0), "ＮＧ");
  EXPECT_NE(viewlog().find("record 2 of KW_2IAW given no line"), std::string::npos) << viewlog();
  golden(kWallQuantity, "wall-quantity");
  // Without a concrete lowest storey the concrete lists are empty.
  kinds({0, 0, 0, 0});
  ASSERT_EQ(build(kWallQuantity), 0) << viewlog();
  EXPECT_EQ(lines(kWallQuantity), 0);
}

TEST_F(ResultLists, MeanShearOfTheConcreteFloorLevels) {
  kinds({0, 0, 1, 0});
  std::vector<kw_nezi_rec> n(2);
  name(n[0].level, "1FL");
  name(n[0].line_name, "X1");
  n[0].share = 12.5f;
  n[0].area = 300;
  n[0].tau = 0.0417f;
  n[1] = n[0];
  n[1].floor_level = 1;  // the 2FL row, of two-by-four
  put(WF_KW_NEZI, n);
  bind();
  ASSERT_EQ(build(kMeanShear), 0) << viewlog();
  ASSERT_EQ(lines(kMeanShear), 1);
  EXPECT_EQ(text(kMeanShear, 0, 0), "  1FL");
  EXPECT_EQ(text(kMeanShear, 1, 0), "   X1");
  EXPECT_FLOAT_EQ(fval(kMeanShear, 2, 0), 12.5f);
  EXPECT_FLOAT_EQ(fval(kMeanShear, 3, 0), 300.0f);
  EXPECT_FLOAT_EQ(fval(kMeanShear, 4, 0), 0.0417f);
}

// The X lines of every record before the Y lines; a direction without kinds gives no line;
// the bar text with its layer mark (none keeps the blank); the bar ratio by hand:
// D13 in one layer, 1.27 cm2 at 200 mm in 15 cm, 1.27 / 200 / 15 x 1000 = 0.423 %.
TEST_F(ResultLists, HorizontalBarsPerWallKind) {
  kinds({0, 0, 1, 0});
  auto kind = [](kw_yoko_rec& y, int d, int i, int16_t type, int16_t d1, int16_t d2, int16_t pitch, float t) {
    const size_t k = static_cast<size_t>(d + 2 * i);
    y.type[k] = type, y.kei1[k] = d1, y.kei2[k] = d2, y.pich[k] = pitch, y.t[k] = t;
    y.ps[k] = 0.3f;
  };
  std::vector<kw_yoko_rec> y(3);
  name(y[0].name, "1F");
  y[0].kinds[0] = 1;
  kind(y[0], 0, 0, 1, 13, 0, 200, 15);
  y[0].raised[0] = 1;
  y[0].han[0] = 1;
  y[0].lwo[0] = 25;
  name(y[1].name, "2F");
  y[1].kinds[0] = 1;
  y[1].kinds[1] = 2;
  kind(y[1], 0, 0, 0, 10, 0, 150, 12);
  kind(y[1], 1, 0, 2, 10, 13, 0, 12);
  kind(y[1], 1, 1, 3, 16, 0, 100, 20);
  name(y[2].name, "3F");
  y[2].kinds[0] = 11;  // more than the record holds
  for (int i = 0; i < YOKO_KINDS; ++i) kind(y[2], 0, i, 1, 10, 0, 200, 15);
  put(WF_KW_YOKO, y);
  bind();
  ASSERT_EQ(build(kHorizontal), 0) << viewlog();
  ASSERT_EQ(lines(kHorizontal), 1 + 1 + 10 + 2);
  EXPECT_EQ(text(kHorizontal, 2, 0), "1F");
  EXPECT_EQ(text(kHorizontal, 2, 1), "2F");
  for (int L = 2; L < 12; ++L) EXPECT_EQ(text(kHorizontal, 2, L), "3F") << L;
  for (int L = 12; L < 14; ++L) {
    EXPECT_EQ(text(kHorizontal, 0, L), "Y");
    EXPECT_EQ(text(kHorizontal, 2, L), "2F");
  }
  EXPECT_EQ(ival(kHorizontal, 3, 0), 25);
  EXPECT_EQ(text(kHorizontal, 6, 0), "*  0.300");
  EXPECT_EQ(text(kHorizontal, 6, 1), "   0.300");
  EXPECT_EQ(text(kHorizontal, 9, 0), "D13-@200 S");
  EXPECT_EQ(text(kHorizontal, 10, 0), "[0.423]");
  EXPECT_EQ(utf(kHorizontal, 11, 0), "ＯＫ");
  EXPECT_EQ(text(kHorizontal, 9, 1), "D10-@150  ");
  EXPECT_EQ(text(kHorizontal, 10, 1), "[0.000]");  // no layers
  EXPECT_EQ(utf(kHorizontal, 11, 1), "ＮＧ");
  EXPECT_EQ(text(kHorizontal, 9, 12), "D10,D13-@  0 W");
  EXPECT_EQ(text(kHorizontal, 10, 12), "");  // no pitch
  EXPECT_EQ(text(kHorizontal, 9, 13), "D16-@100 T");
  EXPECT_EQ(text(kHorizontal, 10, 13), "[1.990]");  // 2 x 1.99 / 100 / 20 x 1000
  EXPECT_NE(viewlog().find("more wall kinds than the record holds"), std::string::npos) << viewlog();
  EXPECT_NE(viewlog().find("without bar pitch or thickness"), std::string::npos) << viewlog();
  golden(kHorizontal, "horizontal-bars");
}

TEST_F(ResultLists, VerticalBarsWithOneOrTwoSizes) {
  kinds({0, 0, 1, 0});
  std::vector<kw_tate_rec> t(2);
  for (auto& r : t) {
    name(r.line, "X1");
    name(r.storey, "1F");
    r.number = 1;
    r.bars = 4;
    r.d[0] = 13;
  }
  t[1].dir = 1;
  t[1].d[0] = 10;
  t[1].d[1] = 13;
  put(WF_KW_TATE, t);
  bind();
  ASSERT_EQ(build(kVertical), 0) << viewlog();
  ASSERT_EQ(lines(kVertical), 2);
  EXPECT_EQ(text(kVertical, 8, 0), "  4-D13");
  EXPECT_EQ(text(kVertical, 8, 1), "  4-D10,D13");
  EXPECT_EQ(text(kVertical, 0, 1), "Y");
  EXPECT_EQ(text(kVertical, 2, 0), "   X1");
}

// ---- 127, 128: seismic ---------------------------------------------------------------

class ResultSeismic : public ResultLists {
 protected:
  // A lattice of the building's lines whose one wall edge, on line Y1 at level 0, carries a
  // wall column with 2 kN of snow: sui holds 2 for record 0 and nothing else.
  void SetUp() override {
    ResultLists::SetUp();
    model_state& m = view().job.model;
    m.rcnt.nx2 = 7;
    m.rcnt.ny2 = 5;
    m.rcnt.idseg_count = 7 * 5 * 3;
    ASSERT_EQ(model_alloc(m), nullptr);
    for (int32_t z = 0; z < 3; ++z)
      for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 7; ++x) m.at(x, y, z).element = 2;
    m.at(2, 1, 0).element = 1;
    std::vector<elm_rec> elm(3);
    elm[1].N = 1;
    elm[1].atm[0].P = ATM_WALL_COLUMN;
    elm[1].atm[0].FRD = 0;
    put(WF_WL_ELM, elm);
    std::vector<kw_kjc_rec> kjc(1);
    kjc[0].S_S = 2.0f;
    put(WF_KW_KJC, kjc);
    // Line Y1 at levels 0 and 1 (records 0 and 1 of the index); level 2 has none.
    std::vector<kw_sui_rec> sui(2);
    for (int16_t r = 0; r < 2; ++r) {
      kw_sui_rec& s = sui[static_cast<size_t>(r)];
      s.kn = r;
      s.s = 10, s.g = 1, s.t = 2, s.w = 3, s.tl = 16, s.ntl = 32.0f - 16 * r;
    }
    put(WF_KW_SUI, sui);
    view().shared.snows_loaded = true;
    view().shared.snows.f_seismic_beam = 0.35f;
  }
};

// Snow condition 1 leaves the weight; 2 takes 0.35 x 2 kN off it and off its storey's
// total, the snow column still showing the 2 kN; every storey has its total line.
TEST_F(ResultSeismic, SnowComesOffTheWeightOnlyWhereItLiesLong) {
  bind();
  for (int16_t kind : {1, 2}) {
    view().shared.snows.kind = kind;
    ASSERT_EQ(build(kSeismicLoads), 0) << viewlog();
    ASSERT_EQ(lines(kSeismicLoads), 2 + 3) << kind;
    const char* weight = kind == 2 ? "  9.30" : " 10.00";
    EXPECT_EQ(text(kSeismicLoads, 5, 0), weight) << kind;
    EXPECT_EQ(text(kSeismicLoads, 9, 0), "  2.00");
    EXPECT_EQ(text(kSeismicLoads, 5, 1), " 10.00");
    EXPECT_EQ(text(kSeismicLoads, 9, 1), "  0.00");
    EXPECT_EQ(text(kSeismicLoads, 2, 0), "Y1");
    EXPECT_EQ(text(kSeismicLoads, 4, 0), "1FL");
    // Totals RFL (no records), 2FL, 1FL: weight, .., snow, total, accumulated.
    EXPECT_EQ(utf(kSeismicLoads, 2, 2), "階合計");
    EXPECT_EQ(text(kSeismicLoads, 5, 2), "  0.00");
    EXPECT_EQ(text(kSeismicLoads, 4, 3), "2FL");
    EXPECT_EQ(text(kSeismicLoads, 5, 3), " 10.00");
    EXPECT_EQ(text(kSeismicLoads, 11, 3), " 16.00");
    EXPECT_EQ(text(kSeismicLoads, 5, 4), weight);
    EXPECT_EQ(text(kSeismicLoads, 9, 4), "  2.00");
    EXPECT_EQ(text(kSeismicLoads, 10, 4), " 16.00");
    EXPECT_EQ(text(kSeismicLoads, 11, 4), " 32.00");
  }
}

// Without the column sums the list is not built, and nothing is read from an array it does
// not have.
TEST_F(ResultSeismic, FailsWithoutTheColumnSums) {
  bind();
  bool failed = false;
  for (int n = 0; n < 30 && !failed; ++n) {
    const size_t before = log_count("sui malloc error");
    view_alloc_fail_at(n);
    const int rc = build(kSeismicLoads);
    if (log_count("sui malloc error") > before) {
      EXPECT_EQ(rc, -7) << viewlog();
      failed = true;
    }
  }
  view_alloc_fail_at(-1);
  EXPECT_TRUE(failed);
  EXPECT_EQ(view().shared.sui, nullptr);
}

// The odd records are the Y rows; X rows first, top storey first; dashes for the values
// below ground unless the building has a basement, and then only on its rows at or below
// ground.
TEST_F(ResultLists, StoreyShearsXFirstWithDashesAboveGround) {
  std::vector<kw_jis_rec> j(6);
  for (size_t r = 0; r < j.size(); ++r) {
    name(j[r].name, ("R" + std::to_string(r)).c_str());
    j[r].kind = r < 2 ? 0 : 1;
    j[r].win = 12.5f;
    j[r].twin = 25;
    j[r].kw = 0.1f;
    j[r].pi = 3.25f;
    j[r].qi = static_cast<float>(r);
  }
  put(WF_KW_JIS, j);
  bind();
  for (int16_t basements : {0, 1}) {
    view().job.kibo.basements = basements;
    ASSERT_EQ(build(kShears), 0) << viewlog();
    ASSERT_EQ(lines(kShears), 6);
    const char* order[6] = {"R4", "R2", "R0", "R5", "R3", "R1"};
    for (int L = 0; L < 6; ++L) {
      EXPECT_EQ(text(kShears, 2, L), order[L]);
      EXPECT_EQ(text(kShears, 0, L), L < 3 ? "X" : "Y");
      EXPECT_EQ(sval(kShears, 1, L), L < 3 ? 0 : 1);
      const bool ground = basements == 1 && (L == 2 || L == 5);
      EXPECT_EQ(text(kShears, 4, L), ground ? "   12.50" : "    --   ") << basements << " " << L;
      EXPECT_EQ(text(kShears, 7, L), ground ? "   25.00" : "    --   ");
      EXPECT_EQ(text(kShears, 11, L), ground ? "0.100" : " --  ");
      EXPECT_EQ(text(kShears, 12, L), ground ? "   3.250" : "   --   ");
    }
    EXPECT_FLOAT_EQ(fval(kShears, 13, 2), 0.0f);
  }
  golden(kShears, "storey-shears");
}

// ---- 134, 133: drift, stiffness and eccentricity ---------------------------------------

class ResultDrift : public ResultLists {
 protected:
  void SetUp() override {
    ResultLists::SetUp();
    results(true);
    checklist(true);
  }
  // Every checklist item met (no check is required by the rules), the stiffness ratio
  // checked; the eccentricity limit 0.3 when `loose`, else 0.15.
  void checklist(bool loose) {
    siyo_rec s{};
    for (int k = 30; k < SIYO_ITEMS; ++k) s.answer[k] = 1;
    s.answer[10] = 1;
    s.answer[14] = loose ? 1 : 0;
    put1(WF_SIYO, s);
  }
  void results(bool on) {
    kw_edms_rec e{};
    e.stage[5] = on ? 1 : 0;
    put1(WF_KW_EDMS, e);
  }
  void limit(int16_t n) {
    wkhan2_rec h{};
    h.drift_limit = n;
    put1(WF_WKHAN2, h);
  }
  // Storeys 0 to 2 stored bottom first, drift 1/n of both directions.
  static std::vector<kw_gou_rec> storeys(int32_t n) {
    std::vector<kw_gou_rec> g(3);
    for (size_t r = 0; r < g.size(); ++r) {
      name(g[r].label, ("S" + std::to_string(r)).c_str());
      g[r].storey = static_cast<int16_t>(r);
      g[r].height[0] = g[r].height[1] = 2.7f;
      g[r].r[0] = g[r].r[1] = n;
      g[r].rs[0] = g[r].rs[1] = 1.0f;
      g[r].r_mean[0] = g[r].r_mean[1] = 321.9f;
    }
    return g;
  }
};

// The limit 1/150 when the options give none (or a negative one, logged), else theirs;
// exactly at it meets it.
TEST_F(ResultDrift, DriftLimitMetAtTheLimit) {
  bind();
  const struct {
    int16_t option;
    int32_t n;
    const char *limit, *judgement;
  } cases[] = {{0, 150, " 1/150", "ＯＫ"}, {0, 149, " 1/150", "ＮＧ"}, {200, 200, " 1/200", "ＯＫ"},
               {200, 199, " 1/200", "ＮＧ"}, {-5, 150, " 1/150", "ＯＫ"}};
  for (const auto& c : cases) {
    limit(c.option);
    put(WF_KW_GOU, storeys(c.n));
    ASSERT_EQ(build(kDrift), 0) << viewlog();
    ASSERT_EQ(lines(kDrift), 6);
    EXPECT_EQ(text(kDrift, 6, 0), "1/" + std::to_string(c.n));
    EXPECT_EQ(text(kDrift, 7, 0), c.limit) << c.option;
    EXPECT_EQ(utf(kDrift, 8, 0), c.judgement) << c.option << " " << c.n;
  }
  EXPECT_NE(viewlog().find("drift limit 1/-5 of the job options taken as 1/150"), std::string::npos) << viewlog();
}

// Top storey first; a storey 0.5 m high is not listed, one of 0.51 is; Rs stored as 0.6
// passes; the mean ratio on the line the first record names.
TEST_F(ResultDrift, ListedStoreysAndStiffnessRatio) {
  std::vector<kw_gou_rec> g = storeys(300);
  g[1].height[0] = 0.5f;
  g[1].height[1] = 0.51f;
  g[2].rs[0] = 0.6f;
  g[2].rs[1] = 0.5999f;
  g[2].print_pos = 2;
  put(WF_KW_GOU, g);
  bind();
  ASSERT_EQ(build(kDrift), 0) << viewlog();
  ASSERT_EQ(lines(kDrift), 2 + 3);
  const char* want[5] = {"S2", "S0", "S2", "S1", "S0"};
  for (int L = 0; L < 5; ++L) {
    EXPECT_EQ(text(kDrift, 1, L), want[L]) << L;
    EXPECT_EQ(text(kDrift, 0, L), L < 2 ? "X" : "Y");
  }
  EXPECT_EQ(text(kDrift, 10, 0), "0.600 ");
  EXPECT_EQ(utf(kDrift, 12, 0), "ＯＫ");
  EXPECT_EQ(text(kDrift, 10, 2), "0.600 ");  // 0.5999 printed to three decimals
  EXPECT_EQ(utf(kDrift, 12, 2), "ＮＧ");
  // The mean ratio goes to the line of the second selected record (the first record's
  // print position 2): S1, which X does not list.
  for (int L = 0; L < 5; ++L)
    EXPECT_EQ(text(kDrift, 9, L).find("321") != std::string::npos, L == 3) << L << " " << text(kDrift, 9, L);
  EXPECT_FLOAT_EQ(fval(kDrift, 4, 0), 270.0f);
  golden(kDrift, "drift");
  // Without the stage's results nothing is listed.
  results(false);
  ASSERT_EQ(build(kDrift), 0) << viewlog();
  EXPECT_EQ(lines(kDrift), 0);
}

// A wall-type concrete storey (the storey row of KW_GOU record q, row q + 1 below the roof
// row, of structure kind 1): its line takes the 1/2000 the stiffness stage judges it by (met at
// 2000, failed at 1999) and shows no stiffness ratio; the two-by-four storeys keep the job's.
TEST_F(ResultDrift, ConcreteStoreyTakesTheLimitOfItsCheck) {
  kinds({0, 0, 0, 1});  // record 2, listed first (S2)
  limit(250);
  bind();
  for (const auto& [n, judged] : {std::pair{2000, "ＯＫ"}, {1999, "ＮＧ"}}) {
    put(WF_KW_GOU, storeys(n));
    ASSERT_EQ(build(kDrift), 0) << viewlog();
    ASSERT_EQ(lines(kDrift), 6);
    EXPECT_EQ(text(kDrift, 1, 0), "S2");
    EXPECT_EQ(text(kDrift, 7, 0), " 1/2000");
    EXPECT_EQ(utf(kDrift, 8, 0), judged) << n;
    EXPECT_EQ(text(kDrift, 10, 0), "");
    EXPECT_EQ(text(kDrift, 12, 0), "");
    EXPECT_EQ(text(kDrift, 7, 1), " 1/250");
    EXPECT_EQ(utf(kDrift, 8, 1), "ＯＫ");
    EXPECT_EQ(text(kDrift, 10, 1), "1.000 ");
  }
}

// The basement storey is not listed; under the 0.3 limit the ratio itself decides, 0.3
// failing; under 0.15 the engine's judgement; the heading shows the limit.
TEST_F(ResultDrift, EccentricityRatioAgainstItsLimit) {
  view().job.kibo.basements = 1;
  auto storey = [](const char* label, int16_t s, float rx, float ry) {
    kw_hen_rec h{};
    name(h.label, label);
    h.storey = s;
    h.re[0] = rx;
    h.re[1] = ry;
    h.ng[1] = 1;
    h.kr[0] = 1234.5f;
    return h;
  };
  put(WF_KW_HEN, std::vector<kw_hen_rec>{storey("1F", 1, 0.3f, 0.29f), storey("2F", 2, 0.1f, 0.1f),
                                         storey("B1", 0, 0.1f, 0.1f)});
  std::vector<kw_gou_rec> g = storeys(300);
  g[2].height[1] = 0.5f;  // the drift record of HEN record 0 (the 2 + 1 - 1st)
  put(WF_KW_GOU, g);
  bind();
  ASSERT_EQ(build(kEccentricity), 0) << viewlog();
  ASSERT_EQ(lines(kEccentricity), 3);
  EXPECT_EQ(std::string(page(kEccentricity).page_line[4].data() + 113, 6), "< 0.3 ");
  const struct {
    const char *dir, *storey, *re, *judgement;
  } want[] = {{"X", "2F", "0.100 ", "ＯＫ"}, {"X", "1F", "0.300 ", "ＮＧ"}, {"Y", "2F", "0.100 ", "ＯＫ"}};
  for (int L = 0; L < 3; ++L) {
    EXPECT_EQ(text(kEccentricity, 0, L), want[L].dir);
    EXPECT_EQ(text(kEccentricity, 2, L), want[L].storey);
    EXPECT_EQ(text(kEccentricity, 9, L), want[L].re);
    EXPECT_EQ(utf(kEccentricity, 10, L), want[L].judgement) << L;
  }
  EXPECT_EQ(text(kEccentricity, 7, 1), "1.234500e+03");
  // 0.29 in Y passes: give its storey back its height.
  g[2].height[1] = 2.7f;
  put(WF_KW_GOU, g);
  ASSERT_EQ(build(kEccentricity), 0) << viewlog();
  ASSERT_EQ(lines(kEccentricity), 4);
  EXPECT_EQ(utf(kEccentricity, 10, 3), "ＯＫ");
  golden(kEccentricity, "eccentricity");
  // Checked against 0.15: the engine's marks decide (Y failing at 0.1).
  checklist(false);
  ASSERT_EQ(build(kEccentricity), 0) << viewlog();
  EXPECT_EQ(std::string(page(kEccentricity).page_line[4].data() + 113, 6), "< 0.15");
  EXPECT_EQ(utf(kEccentricity, 10, 1), "ＯＫ");
  EXPECT_EQ(utf(kEccentricity, 10, 2), "ＮＧ");
}

// ---- 136, 137: member forces ---------------------------------------------------------

class ResultForces : public ResultLists {
 protected:
  void SetUp() override {
    ResultLists::SetUp();
    // Group 0 empty; group 1: a beam, a pier, a beam whose forces are missing, a beam;
    // group 2 one beam; group 3 names an element WT_ELM does not hold.
    std::vector<wt_ctl_rec> ctl(4);
    ctl[1].first = 0, ctl[1].piers = 1, ctl[1].others = 3;
    ctl[2].first = 4, ctl[2].others = 1;
    ctl[3].first = 5, ctl[3].others = 1;
    put(WF_WT_CTL, ctl);
    auto elm = [](uint8_t kind, int32_t force, uint8_t member) {
      wt_elm_rec e{};
      e.kind = kind;
      e.line = 1;
      e.level = 1;
      e.member = member;
      e.force_rec = force;
      e.joint_first = 0;
      e.joints = 2;
      return e;
    };
    put(WF_WT_ELM, std::vector<wt_elm_rec>{elm(WT_BEAM, 0, 1), elm(WT_PIER, 0, 2), elm(WT_BEAM, 9, 3),
                                           elm(WT_BEAM, 1, 4), elm(WT_BEAM, 1, 5)});
    std::vector<wtjt_rec> jt(2);
    jt[0].x = 2;
    jt[1].x = 4;
    put(WF_WTJT, jt);
    std::vector<kw_fog_rec> fog(2), wfog(2);
    for (int c = 0; c < 4; ++c) {
      fog[0].ML[c] = static_cast<float>(c + 1);
      fog[1].ML[c] = static_cast<float>(10 + c);
      wfog[0].ML[c] = wfog[1].ML[c] = static_cast<float>(20 + c);
    }
    put(WF_KW_FOG, fog);
    put(WF_KW_WFOG, wfog);
    std::vector<kw_fow_rec> fow(1);
    fow[0].M_top[0] = 5;
    put(WF_KW_FOW, fow);
    put(WF_KW_WFOW, fow);
  }
};

// Long-term, snow where snow is considered, seismic, then wind; the heading says which.
TEST_F(ResultForces, BeamLinesPerLoadCase) {
  bind();
  const struct {
    int snow;
    int per_member;
    const char* heading;
  } cases[] = {{0, 3, "[長期・地震・風の順]"}, {1, 4, "[長期・積雪・地震・風の順]"}, {2, 4, "[長期・積雪・地震・風の順]"}};
  for (const auto& c : cases) {
    view().shared.snow_kind = c.snow;
    ASSERT_EQ(build(kBeamForces), 0) << viewlog();
    // The beams of element 0 and of element 4; element 3 follows the missing forces.
    ASSERT_EQ(lines(kBeamForces), 2 * c.per_member) << c.snow;
    const std::string head(page(kBeamForces).page_line[1].data() + 60, std::strlen(s(c.heading).c_str()));
    EXPECT_EQ(plat_cp932_to_utf8(head), c.heading);
    EXPECT_EQ(text(kBeamForces, 0, 0), "X");
    EXPECT_EQ(text(kBeamForces, 2, 0), "Y2");
    EXPECT_EQ(text(kBeamForces, 4, 0), "2FL");
    EXPECT_EQ(text(kBeamForces, 6, 0), "X1 - X3");
    EXPECT_EQ(text(kBeamForces, 0, 1), "");
    const int n = c.per_member;
    for (int L = 0; L < 2 * n; ++L) EXPECT_EQ(sval(kBeamForces, 7, L), L < n ? 1 : 5) << L;
    EXPECT_EQ(text(kBeamForces, 8, 0), "   1.000");
    if (n == 4) {
      EXPECT_EQ(text(kBeamForces, 8, 1), "   2.000");
    }
    EXPECT_EQ(text(kBeamForces, 8, n - 2), "   3.000");
    EXPECT_EQ(text(kBeamForces, 8, n - 1), "  22.000");  // wind from its own file
    EXPECT_EQ(text(kBeamForces, 8, n), "  10.000");
  }
  EXPECT_NE(viewlog().find("record 2 of WT_ELM given no line: its force records cannot be read"), std::string::npos)
      << viewlog();
  EXPECT_NE(viewlog().find("wall group 3 names element 5, WT_ELM holds 5: the list ends here"), std::string::npos)
      << viewlog();
  golden(kBeamForces, "beam-forces");
}

TEST_F(ResultForces, WallLinesOnlyOfThePiers) {
  bind();
  ASSERT_EQ(build(kWallForces), 0) << viewlog();
  ASSERT_EQ(lines(kWallForces), 3);
  EXPECT_EQ(sval(kWallForces, 7, 0), 2);
  EXPECT_EQ(text(kWallForces, 4, 0), "1F");
  EXPECT_EQ(text(kWallForces, 8, 0), "   5.000");
}

}  // namespace
