// The member check lists of the two-by-four members, built through the page engine with the
// installed templates from check records of one wall group: which members are listed and in
// which order, the governing entries and snow combinations of the force rows, the marks of
// the stress and deflection rows just at and above their limits, and the subset lists.
#include <cmath>
#include <string>
#include <vector>

#include "common/recfile/records/anchor.h"
#include "common/recfile/records/beam_2x4.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/stud.h"
#include "common/recfile/records/wallforce.h"
#include "common/recfile/records/wallframe.h"
#include "tests/viewer/lists/lists_test.h"
#include "viewer/core/items.h"
#include "viewer/lists/dispatch.h"
#include "viewer/lists/input_list.h"
#include "viewer/lists/member_list.h"

namespace {

// Items of the lintel and beam lists (their output codes in the comments).
enum : int16_t { kAll = 134 /* 184 */, kFailing = 135 /* 196 */, kMarked = 136 /* 188 */ };

// A check record that passes every check: span 300 cm, allowables 10 (long) and 20 (short).
kw_gd2x4_rec member(const char* n, bool lintel, int16_t position = 1) {
  kw_gd2x4_rec r{};
  name(r.name, n);
  r.storey = 1;
  r.line = 0;
  r.position = position;
  r.lintel = lintel ? 1 : 0;
  r.span = 320;
  r.clear_span = 300;
  r.b[1] = 3.8f;
  r.d[1] = 23.5f;
  r.n = 2;
  name(r.size_name, "210");
  name(r.grade_name, "SPF1");
  for (double* f : {&r.f_long[2], &r.f_long[3]}) *f = 10;
  for (double* f : {&r.f_short[2], &r.f_short[3]}) *f = 20;
  for (float* f : {&r.fb_medium[0], &r.fb_medium[1], &r.fs_medium[0], &r.fs_medium[1]}) *f = 15;
  return r;
}

class MemberLists : public InputLists {
 protected:
  void SetUp() override {
    InputLists::SetUp();
    view().job.storeys = 2;
    view().job.kibo.storeys = 2;
    view().job.kibo.xspans = 2;
    view().job.kibo.yspans = 1;
    rcnt_rec& rc = view().job.model.rcnt;
    rc.nz = 3;
    rc.nx = 3;
    rc.ny = 2;
    std::vector<wkai_rec> kai(4);
    const char* beam[4] = {"RFL", "2FL", "1FL", "FL"};
    const char* column[4] = {"", "2F", "1F", "F"};
    for (size_t i = 0; i < kai.size(); ++i) {
      name(kai[i].beam_level, beam[i]);
      name(kai[i].storey, column[i]);
    }
    put(WF_WKAI, kai);
    std::vector<wspn_rec> x(3), y(2);
    for (size_t i = 0; i < x.size(); ++i) name(x[i].name, ("X" + std::to_string(i + 1)).c_str());
    for (size_t i = 0; i < y.size(); ++i) name(y[i].name, ("Y" + std::to_string(i + 1)).c_str());
    put(WF_WSPX, x);
    put(WF_WSPY, y);
    han.head.defl_div = 300;
    han.head.defl_mm = 20;
    put1(WF_WKHAN2, han);
    put1(WF_SNOWS, snows_rec{});
    // One wall group: a beam element, a pier, a second beam element; joints at x 2 and 4.
    wt_ctl_rec g{};
    g.others = 3;
    put1(WF_WT_CTL, g);
    std::vector<wtjt_rec> jt(2);
    jt[0].x = 2;
    jt[1].x = 4;
    put(WF_WTJT, jt);
    elements = std::vector<wt_elm_rec>(3);
    for (wt_elm_rec& e : elements) {
      e.kind = WT_BEAM;
      e.joint_first = 0;
      e.joints = 2;
    }
    elements[0].cd2x4_rec = 0;
    elements[1].kind = WT_PIER;
    elements[1].cd2x4_rec = 1;
    elements[2].cd2x4_rec = 1;
  }
  // Writes the records and builds item `item`; the data line count.
  int run(int16_t item, const std::vector<kw_gd2x4_rec>& recs, const std::vector<kw_gd2x4_rec>& subset = {}) {
    put(WF_WT_ELM, elements);
    put(WF_KW_GD2X4, recs);
    put(WF_KW_GD242, recs);
    put(WF_KW_GDHY, recs);
    put(WF_KW_GD2X4B, subset.empty() ? recs : subset);
    put(WF_KW_GD2X4N, subset.empty() ? recs : subset);
    view().job.wsdir = "C:\\KOBU\\wsdir";
    view().pages.assign(VIEW_ITEMS, item_page{});
    page_bind();
    member_lists_bind();
    EXPECT_EQ(build(item), 0) << viewlog();
    return page(item).dnt;
  }
  std::string utf(int16_t item, int k, int L) { return plat_cp932_to_utf8(text(item, k, L)); }
  float fval(int16_t item, int k, int L) { return page(item).fld[static_cast<size_t>(k)].fval[static_cast<size_t>(L)]; }
  wkhan2_rec han{};
  std::vector<wt_elm_rec> elements;
};

TEST_F(MemberLists, LintelsComeBeforeBeamsWithTheirBlock) {
  kw_gd2x4_rec beam = member("G1", false), lintel = member("L1", true);
  lintel.ng_shear = 2;  // third flag: NG in the title
  beam.res_14[0] = 3;   // fifth flag: a log line only
  beam.proposed_n = 0.9f;  // truncates to none: no re-sizing arrow
  lintel.proposed_n = 3;
  name(lintel.proposed_size, "212");
  ASSERT_EQ(run(kAll, {beam, lintel}), 2);
  // The lintel of element 2 first, then the beam of element 0; the pier is passed over.
  EXPECT_EQ(utf(kAll, 0, 0), "まぐさ  L1    NG  ");
  EXPECT_EQ(utf(kAll, 0, 1), "梁  G1      ");
  EXPECT_NE(viewlog().find("magusa.H[4]=3"), std::string::npos);
  // A lintel is named by the storey row below a beam of the same storey number; the
  // crossing lines are x/2 - 1 and x/2 of the first and last joint.
  EXPECT_EQ(utf(kAll, 1, 0), "     1FL     Y1通り       X1 -    X3");
  EXPECT_EQ(utf(kAll, 1, 1), "     2FL     Y1通り       X1 -    X3");
  EXPECT_EQ(utf(kAll, 2, 0), "      SPF1    2- 210→  3- 212");
  EXPECT_EQ(utf(kAll, 2, 1), "      SPF1    2- 210");
  EXPECT_EQ(utf(kAll, 3, 0), "      3.20        |       3.00");
  EXPECT_EQ(utf(kAll, 4, 0), "      3.80        |      23.50");
  EXPECT_EQ(utf(kAll, 9, 0), " 長  期 |  地  震 |   風    | 風 面 外 ");
  EXPECT_EQ(utf(kAll, 24, 0), std::string(32, ' '));
  golden(kAll, "member-lintels");
}

// The governing seismic entry is the one of the larger |M0 + M|; equal long-term shears take
// the second end; of equal seismic shear candidates the first stays.
TEST_F(MemberLists, GoverningEntriesOfTheForceRows) {
  kw_gd2x4_rec r = member("G1", false);
  r.M[1][GDC_LONG] = 1;
  r.M[1][GDC_SEIS_POS] = -3;
  r.M[1][GDC_SEIS_NEG] = 3;
  r.M[1][GDC_WIND_POS] = 2;
  r.M[1][GDC_WIND_NEG] = -0.5f;
  r.Q[0][GDC_LONG] = -1.5f;
  r.Q[2][GDC_LONG] = 1.5f;
  r.Q[0][GDC_SEIS_POS] = 3;  // |-1.5 + 3| = 1.5, as each other candidate: the first stays
  r.Q[2][GDC_WIND_NEG] = 1;  // |1.5 + 1| = 2.5, the largest
  ASSERT_EQ(run(kAll, {r}), 1);
  EXPECT_EQ(utf(kAll, 10, 0), "   1.00 |    3.00 |    2.00 |    0.00");
  EXPECT_EQ(utf(kAll, 11, 0), std::string("        |         |         |        "));
  // Snow kind 0 prints the long-term shear without its sign (end 2 of the equal pair).
  EXPECT_EQ(utf(kAll, 12, 0), "   1.50 |    3.00 |    1.00 |    0.00");
}

// A stress equal to its allowable is no exceedance (ratio 1.00); one above it is marked; an
// allowable stored as 0 divides by 0.0001. Binary-exact values decide the verdicts.
TEST_F(MemberLists, StressMarksAtAndAboveTheAllowable) {
  kw_gd2x4_rec r = member("G1", false);
  r.f_long[2] = 1.25;
  r.sigma[1][GDC_LONG] = 1.25f;
  // With M zero the governing entries are the second of each pair.
  r.sigma[1][GDC_SEIS_NEG] = 18.75f;  // 1.25 + 18.75 = 20: the short-term allowable
  r.sigma[1][GDC_WIND_NEG] = 19;      // 20.25 > 20
  r.f_long[3] = 0;
  r.tau[2][GDC_LONG] = 0.5f;
  ASSERT_EQ(run(kAll, {r}), 1);
  EXPECT_EQ(utf(kAll, 14, 0), "   1.25 |   20.00 |   20.25*|    0.00 ");
  EXPECT_EQ(utf(kAll, 16, 0), " ( 1.00)|  ( 1.00)|  ( 1.01)|  ( 0.00)");
  EXPECT_EQ(utf(kAll, 17, 0), "   0.50*|    0.50 |    0.50 |    0.00 ");
  EXPECT_EQ(utf(kAll, 19, 0), " (5000.00)|  ( 0.03)|  ( 0.03)|  ( 0.00)");
}

// Snow kind 2: the long-term value without its long-term snow share, the seismic and wind
// combinations, and a seismic value below eps leaving the bare values.
TEST_F(MemberLists, SnowCombinationsOfKindTwo) {
  snows_rec sn{};
  sn.kind = 2;
  sn.f_long = 0.5f;
  sn.f_seismic_beam = 0.25f;
  sn.f_seismic = 0.25f;
  sn.f_wind = 0.5f;
  put1(WF_SNOWS, sn);
  kw_gd2x4_rec r = member("G1", false), small = member("G2", false);
  r.M[1][GDC_LONG] = 4;
  r.M[1][GDC_SNOW] = 2;
  r.M[1][GDC_SEIS_POS] = 1;
  r.M[1][GDC_WIND_POS] = 1;
  small.M[1][GDC_LONG] = 4;
  small.M[1][GDC_SNOW] = 2;
  small.M[1][GDC_SEIS_NEG] = 0.000005f;
  small.M[1][GDC_WIND_POS] = 1;
  ASSERT_EQ(run(kAll, {r, small}), 2);
  // L0 = 4 - 0.5 * 2 = 3; X1 = (2 * 0.25 + 3) + 2 * 0.25 = 4; X2 = 2 * 0.5 + 3 = 4.
  EXPECT_EQ(utf(kAll, 10, 0), "   3.00 |    1.00 |    1.00 |    0.00");
  EXPECT_EQ(utf(kAll, 11, 0), "   4.00 |    5.00 |    5.00 |    0.00");
  EXPECT_EQ(utf(kAll, 11, 1), "   4.00 |    0.00 |    1.00 |    0.00");
  EXPECT_NE(utf(kAll, 0, 0).find("長期雪考慮"), std::string::npos);
}

// Deflection marks against l'/n (n the job's, or the member's own) and the absolute limit;
// a limit n of 0 judges no deflection against it and says so.
TEST_F(MemberLists, DeflectionLimits) {
  kw_gd2x4_rec at = member("G1", false), above = member("G2", false);
  at.defl_long = 1.0f;  // 300 / 300
  above.defl_long = 1.25f;
  above.defl_oop = 2.5f;
  ASSERT_EQ(run(kAll, {at, above}), 2);
  EXPECT_EQ(utf(kAll, 22, 0), "   1.00 |    2.00 | L/300=  1.00      ");
  EXPECT_EQ(utf(kAll, 22, 1), "   1.00 |    2.00 | L/300=  1.00 *   #");
  han.head.defl_div = 0;
  put1(WF_WKHAN2, han);
  ASSERT_EQ(run(kAll, {at, above}), 2);
  EXPECT_EQ(utf(kAll, 22, 1), "   1.00 |    2.00 |                  #");
  EXPECT_NE(viewlog().find("deflection limit 1/0, not judged"), std::string::npos);
}

// The wind rows: w is the out-of-plane line load of the member's factors, not the
// deflection increase factor the record keeps beside them; a member off the outer walls has
// none.
TEST_F(MemberLists, OutOfPlaneWindLoad) {
  kw_gd2x4_rec outer = member("G1", false), inner = member("G2", false);
  for (kw_gd2x4_rec* r : {&outer, &inner}) r->defl_factor = 2;
  outer.outer_wall = 1;
  outer.cf = 0.8;
  outer.kz = 1.0;
  outer.q = 0.6;
  outer.H = 2.5;  // (0.8 x 1.0 + 0.2) x 0.6 x 2.5 / 2 = 0.75
  ASSERT_EQ(run(kAll, {outer, inner}), 2);
  EXPECT_EQ(utf(kAll, 23, 0), "   0.75");
  EXPECT_EQ(utf(kAll, 24, 0), "(0.8*1.00+0.2)*0.60 * 2.50 / 2 = 0.750");
  EXPECT_EQ(utf(kAll, 23, 1), "   0.00");
}

// The failing-members list keeps only members with an exceedance; the marked-members list
// matches name and position.
TEST_F(MemberLists, SubsetLists) {
  kw_gd2x4_rec ok = member("G1", false), bad = member("G2", false);
  bad.defl_long = 1.25f;
  ASSERT_EQ(run(kFailing, {ok, bad}), 1);
  EXPECT_EQ(utf(kFailing, 0, 0).substr(0, 7), "梁  G2");
  kw_gd2x4_rec other = member("G2", false, 7);
  ASSERT_EQ(run(kMarked, {ok, bad}, {other, member("G1", false)}), 1);
  EXPECT_EQ(utf(kMarked, 0, 0).substr(0, 7), "梁  G1");
}

// The option of the second-pass rows moves the later fields by two.
TEST_F(MemberLists, SecondPassRowsMoveTheLaterFields) {
  han.route2 = 1;
  put1(WF_WKHAN2, han);
  kw_gd2x4_rec r = member("G1", false);
  r.M[1][GDC_SEIS_NEG] = 2;
  r.defl_long = 0.5f;
  ASSERT_EQ(run(kAll, {r}), 1);
  EXPECT_EQ(page(kAll).fld.size(), 27u);
  EXPECT_EQ(utf(kAll, 11, 0), "        |    2.00 |    0.00 |        ");
  EXPECT_EQ(utf(kAll, 22, 0).substr(0, 7), "   0.50");
  EXPECT_EQ(utf(kAll, 24, 0).substr(0, 25), "   1.00 |    2.00 | L/300");
}

// The stud summary: a ratio of exactly 1.0 fails; the end the record names is shown with
// its extra studs; a wall end with a second hardware set and an element the wall list leaves
// out are not listed.
TEST_F(MemberLists, StudSummaryJudgesAtOne) {
  const int16_t kStuds = 137;  // 185
  kw_cd2x4_rec s{};
  name(s.name, "W1");
  s.storey = 1;
  s.line = 0;
  name(s.size_name, "204 x");
  s.plies = 2;
  s.n_stud = 3000;
  s.na[0] = 3000;  // 3000 / 3000 = 1.0: NG
  s.nb[0] = 6000;  // 0.5: OK
  s.right_governs = 1;
  s.side_right = 3.5f;  // extra end studs 3.5 - 1 = 2.5, truncated to 2
  s.f_right = 1500;     // against 3000 / 2 = 1500: NG; against 6000 / 2: OK(0.50)
  s.side_left = 9;
  s.f_left = 9999;
  kw_cd2x4_rec hw = s, narrow = s;
  name(hw.name, "W2");
  hw.clt = 1;
  name(narrow.name, "W3");
  std::vector<wt_elm_rec> piers(3);
  for (int i = 0; i < 3; ++i) {
    piers[static_cast<size_t>(i)].kind = i == 2 ? WT_NARROW_PIER : WT_PIER;
    piers[static_cast<size_t>(i)].cd2x4_rec = i;
  }
  piers[2].narrow_clist = 1;
  elements = piers;
  put(WF_KW_CD2X4, std::vector<kw_cd2x4_rec>{s, hw, narrow});
  ASSERT_EQ(run(kStuds, {}), 1);
  EXPECT_EQ(utf(kStuds, 0, 0), "        W1");
  EXPECT_EQ(utf(kStuds, 1, 0), "   1F");
  EXPECT_EQ(utf(kStuds, 15, 0), " 2-204");
  EXPECT_EQ(utf(kStuds, 17, 0), "NG( 1.00)");
  EXPECT_EQ(utf(kStuds, 18, 0), "OK( 0.50)");
  EXPECT_EQ(utf(kStuds, 26, 0), " 右端 ");
  EXPECT_EQ(utf(kStuds, 27, 0), " 2-204");
  EXPECT_FLOAT_EQ(fval(kStuds, 28, 0), 1.5f);
  EXPECT_EQ(utf(kStuds, 29, 0), "NG( 1.00)");
  EXPECT_EQ(utf(kStuds, 30, 0), "OK( 0.50)");
  // Just below the allowable passes.
  s.n_stud = 2999;
  put(WF_KW_CD2X4, std::vector<kw_cd2x4_rec>{s});
  elements.resize(1);
  ASSERT_EQ(run(kStuds, {}), 1);
  EXPECT_EQ(utf(kStuds, 17, 0), "OK( 1.00)");
  golden(kStuds, "member-studs");
}

// Tie rods: an end force of exactly 0 is listed as OK, a compression is not; the second end
// of a wall carries no names; a demand equal to the studs' capacity fails; the capacity list
// takes the capacity-stage force and the hardware allowable times its factor; X and X / c are
// left 0 (and logged) where their divisors are 0.
TEST_F(MemberLists, TieRodsAtTheWallEnds) {
  const int16_t kTies = 205, kTiesCapacity = 206;  // 742, 743
  ASSERT_EQ(outlst(kTies).code, 742);
  ASSERT_EQ(outlst(kTiesCapacity).code, 743);
  kw_cd2x4_rec s{};
  name(s.name, "W1");
  s.storey = 1;
  name(s.size_name, "204");
  s.plies = 2;
  s.A = 10;                   // 10 cm2 for 2 studs: 1000 mm2 at the rod's 2 studs
  s.fa_short[0] = 12;         // P1 = 12 kN
  s.fv[1] = 24;               // P2 = 24 kN
  s.hold_down[0] = s.hold_down[1] = 1;
  s.hd_cap[0] = s.hd_cap[1] = 20000;
  s.nt[0][1] = -12000;        // the larger tension of the right end: 12 kN
  s.nt[1][1] = -5000;
  s.nt[4][0] = 3000;          // capacity stage: the left end in compression
  s.nt[4][1] = -10000;
  wk_kana_rec k{};
  name(k.name, "TR-M16LONG");
  k.tie_rod = 1;
  k.k = 1.5f;
  k.rod_studs = 2;
  k.value_86 = 7;
  put1(WF_WK_KANA, k);
  std::vector<wt_elm_rec> piers(1);
  piers[0].kind = WT_PIER;
  piers[0].cd2x4_rec = 0;
  elements = piers;
  put(WF_KW_CD2X4, std::vector<kw_cd2x4_rec>{s, s});
  ASSERT_EQ(run(kTies, {}), 2);
  EXPECT_EQ(utf(kTies, 0, 0), "        W1");
  EXPECT_FLOAT_EQ(fval(kTies, 4, 0), 0.0f);
  EXPECT_EQ(utf(kTies, 9, 0), "ＯＫ");
  EXPECT_EQ(utf(kTies, 13, 0), "ＯＫ");
  EXPECT_EQ(utf(kTies, 0, 1), "");
  EXPECT_EQ(utf(kTies, 5, 1), "右端");
  EXPECT_EQ(utf(kTies, 6, 1), "TR-M16LO");
  EXPECT_FLOAT_EQ(fval(kTies, 4, 1), 12.0f);
  EXPECT_FLOAT_EQ(fval(kTies, 8, 1), 20.0f);
  EXPECT_EQ(utf(kTies, 10, 1), "2-204");
  EXPECT_FLOAT_EQ(fval(kTies, 12, 1), 12.0f);
  EXPECT_EQ(utf(kTies, 13, 1), "ＮＧ");  // 12 / 12 = 1.0
  EXPECT_EQ(utf(kTies, 15, 1), "ＯＫ");
  EXPECT_NE(viewlog().find("has a divisor of 0"), std::string::npos);
  EXPECT_NE(viewlog().find("has a count c of 0"), std::string::npos);
  ASSERT_EQ(run(kTiesCapacity, {}), 1);
  EXPECT_EQ(utf(kTiesCapacity, 5, 0), "右端");
  EXPECT_FLOAT_EQ(fval(kTiesCapacity, 4, 0), 10.0f);
  EXPECT_FLOAT_EQ(fval(kTiesCapacity, 8, 0), 30.0f);
  EXPECT_FLOAT_EQ(fval(kTiesCapacity, 11, 0), 18.0f);
  // X and X / c with their divisors.
  s.Fcv = 2;
  s.d = 0.4f;  // c = 4
  put(WF_KW_CD2X4, std::vector<kw_cd2x4_rec>{s, s});
  ASSERT_EQ(run(kTies, {}), 2);
  EXPECT_EQ(page(kTies).fld[16].lval[1], 6000);
  EXPECT_EQ(page(kTies).fld[18].sval[1], 1500);
  golden(kTies, "member-tie-rods");
}

// Top plates: a capacity equal to the demand fails, a demand of 0 is not judged; a region
// without the length of one direction is not listed. Subfloor sheathing: the judgement byte
// (0, 1, anything else), the marked length and the reduction text.
TEST_F(MemberLists, TopPlatesAndSubfloorSheathing) {
  const int16_t kPlates = 140, kSheathing = 141;  // 186, 187
  kw_sd2x4_rec p{};
  name(p.storey, "2FL");
  p.dir = 1;
  p.len[0] = 4;
  p.len[1] = 2.5;
  p.chord_seismic[1] = 12.5;
  p.chord_wind[1] = 0;
  p.y_ta = 12.5f;
  kw_sd2x4_rec q = p, gone = p;
  q.dir = 0;
  q.chord_seismic[0] = 0;
  q.chord_wind[0] = 6;
  q.x_ta = 6.25;
  gone.len[0] = 0;
  put(WF_KW_SD2X4, std::vector<kw_sd2x4_rec>{p, gone, q});
  ASSERT_EQ(run(kPlates, {}), 2);
  EXPECT_EQ(utf(kPlates, 1, 0), "Ｙ");
  EXPECT_FLOAT_EQ(fval(kPlates, 6, 0), 2.5f);
  EXPECT_EQ(utf(kPlates, 19, 0), "E:NG W:― ");
  EXPECT_EQ(utf(kPlates, 19, 1), "E:― W:OK ");
  golden(kPlates, "member-top-plates");
  kw_spn2x4_rec s{};
  name(s.line, "X1");
  s.length = 3.5f;
  s.length_given = 1;
  s.seismic[3] = 800;
  s.ng_seismic = 1;
  s.wind[3] = 400;
  s.ng_wind = 2;  // neither OK nor NG
  s.reduction_given = 1;
  s.r = 0.75f;
  kw_spn2x4_rec none{};
  put(WF_KW_SPN2X4, std::vector<kw_spn2x4_rec>{s, none});
  ASSERT_EQ(run(kSheathing, {}), 2);
  EXPECT_EQ(utf(kSheathing, 2, 0), "  3.50*");
  EXPECT_EQ(utf(kSheathing, 10, 0), "ＮＧ");
  EXPECT_EQ(utf(kSheathing, 21, 0), "");
  EXPECT_EQ(utf(kSheathing, 11, 0), "Ｑの低減入力あり");
  EXPECT_EQ(utf(kSheathing, 22, 0), "    (75.0％)");
  EXPECT_EQ(utf(kSheathing, 2, 1), "  0.00 ");
  EXPECT_EQ(utf(kSheathing, 10, 1), " ― ");
  EXPECT_EQ(utf(kSheathing, 22, 1), "    ");
}

// Columns: only the narrow piers counted as piers of a wall group are searched; the long-term
// stress is judged NG at a ratio of exactly 1.0; the subset lists print the snow case with
// the stored ratio.
TEST_F(MemberLists, ColumnsAndTheirSnowCase) {
  const int16_t kColumns = 278, kFailingColumns = 279;  // 750, 751
  kw_cd2x4_rec c{};
  name(c.name, "C1");
  c.column = 1;
  c.b = 8.9f;
  c.d = 8.9f;
  c.I[0] = 600;
  c.I[1] = 500;
  c.A = 80;
  c.n_long = 40;              // 40 kN over 8000 mm2: 5 N/mm2
  c.fa_long[0] = 5;           // 5 / 5 = 1.0: NG
  c.n_snow = 10;
  c.snow_heavy = 1;
  c.med_fc[1] = 7;
  c.ratio_snow[0] = 0.5f;     // printed as stored
  kw_cd2x4_rec other = c;
  name(other.name, "C2");     // its element is counted as another kind of atom: not listed
  kw_cd2x4_rec stud = c;
  name(stud.name, "W1");
  stud.column = 0;
  wt_ctl_rec g{};
  g.piers = 1;
  g.others = 1;
  put1(WF_WT_CTL, g);
  std::vector<wt_elm_rec> el(2);
  el[0].kind = el[1].kind = WT_NARROW_PIER;
  el[0].cd2x4_rec = 0;
  el[1].cd2x4_rec = 1;
  elements = el;
  snows_rec sn{};
  sn.kind = 2;
  sn.f_long = 0.5f;
  put1(WF_SNOWS, sn);
  put(WF_KW_CD2X4, std::vector<kw_cd2x4_rec>{c, other, stud});
  put(WF_KW_CD2X4N, std::vector<kw_cd2x4_rec>{c});
  ASSERT_EQ(run(kColumns, {}), 1);
  EXPECT_EQ(utf(kColumns, 0, 0), "        C1");
  EXPECT_EQ(page(kColumns).fld[5].sval[0], 80);
  EXPECT_FLOAT_EQ(fval(kColumns, 8, 0), 500.0f);
  EXPECT_FLOAT_EQ(fval(kColumns, 13, 0), 5.0f);
  EXPECT_EQ(utf(kColumns, 15, 0), "NG( 1.00)");
  ASSERT_EQ(run(kFailingColumns, {}), 1);
  EXPECT_EQ(utf(kFailingColumns, 16, 0), "長期雪");
  EXPECT_FLOAT_EQ(fval(kFailingColumns, 17, 0), 45.0f);  // 10 x 0.5 + 40
  EXPECT_FLOAT_EQ(fval(kFailingColumns, 19, 0), 7.0f);
  EXPECT_EQ(utf(kFailingColumns, 20, 0), "OK( 0.50)");
  golden(kFailingColumns, "member-columns");
}

TEST_F(MemberLists, CoverageAndOtherCodes) {
  view().pages.assign(VIEW_ITEMS, item_page{});
  member_lists_bind();
  input_list_bind();
  for (int16_t code : {184, 185, 186, 187, 188, 189, 195, 196, 742, 743, 747, 748, 749, 750, 751, 752})
    EXPECT_EQ(list_missing(code), "") << code;
  result_case_bind(189, nullptr);
  EXPECT_EQ(list_missing(189), "out_member_list");
}

// ---- The detailed stud checks and the CLT wall panel design lists -----------------------

// Items of the detailed lists (their output codes in the comments).
enum : int16_t { kStudsFailing = 138 /* 195 */, kStudsChosen = 139 /* 189 */, kPanels = 275 /* 747 */,
                 kPanelsFailing = 276 /* 748 */, kPanelsChosen = 277 /* 749 */ };

// A stud check with values whose checks come out by hand: n = 2 studs a position, 4 positions,
// A = 20 cm2, one stud 10 cm2, W = 2 kN; the left end 3 studs at 250 N, the right end 4 at
// 312.5 N; k1 = 0.5.
kw_cd2x4_rec stud_check(const char* n) {
  kw_cd2x4_rec r{};
  name(r.name, n);
  r.storey = 1;
  name(r.size_name, "204,x");
  name(r.grade_name, "SPF2");
  r.spacing_mm = 455;
  r.plies = 2;
  r.studs = 4;
  r.A = 20;
  r.a1 = 10;
  r.n_long = 2;
  r.n_stud = 500;
  r.na[0] = 1000;  // 500 / 1000: OK( 0.50)
  r.nb[0] = 500;   // 500 / 500: NG( 1.00)
  r.side_left = 3;
  r.f_left = 250;
  r.side_right = 4;
  r.f_right = 312.5f;
  r.plate_ratio[0] = 0.5f;
  r.fa_short[0] = 10;  // fa
  r.fv[1] = 20;        // fb
  r.nc[2][1] = 3000;   // seismic end force of the left end
  r.nc[3][0] = 5000;   // wind end force of the right end
  r.side_set2 = 1;
  return r;
}

class DetailLists : public MemberLists {
 protected:
  // The stud records of the all-members file reached from one wall group of `n` piers, one
  // element each.
  void piers(const std::vector<kw_cd2x4_rec>& all) {
    wt_ctl_rec g{};
    g.piers = static_cast<int16_t>(all.size());
    put1(WF_WT_CTL, g);
    elements.assign(all.size(), wt_elm_rec{});
    for (size_t i = 0; i < all.size(); ++i) {
      elements[i].kind = WT_PIER;
      elements[i].cd2x4_rec = static_cast<int32_t>(i);
      elements[i].joint_first = 0;
      elements[i].joints = 2;
    }
    put(WF_KW_CD2X4, all);
  }
  // Job options: the snow kind, the capacity stage and WKHAN2 byte 66.
  void options(int16_t snow, bool capacity, uint8_t byte66, float f_long = 0.5f, float f_short = 1.0f) {
    snows_rec sn{};
    sn.kind = snow;
    sn.f_long = f_long;
    sn.f_short = f_short;
    put1(WF_SNOWS, sn);
    view().shared.snow_kind = snow;
    view().shared.edms.route = capacity ? 1 : 0;
    han.route2 = byte66;
    put1(WF_WKHAN2, han);
  }
  int detail(int16_t item, int file, const std::vector<kw_cd2x4_rec>& recs) {
    put(file, recs);
    input_list_bind();
    return run(item, {});
  }
};

// Which records are listed and how they are numbered; the long-term block by hand: the
// blended allowable of an end, blend(f, k, ne) = f (n/2) / ne + f k (ne - n/2) / ne, with its
// ratio of exactly 1.0 failing.
TEST_F(DetailLists, StudDetailsLongTermAndWhoIsListed) {
  kw_cd2x4_rec w1 = stud_check("W1"), w2 = stud_check("W2"), hw = stud_check("W3");
  hw.clt = 1;  // a wall end with a second hardware set
  piers({w1, w2, hw});
  options(0, false, 0);
  kw_cd2x4_rec stranger = stud_check("ZZ");  // no stud position has this label
  ASSERT_EQ(detail(kStudsChosen, WF_KW_CD2X4B, {stranger, w2, hw, w1}), 2);
  EXPECT_EQ(utf(kStudsChosen, 0, 0), "        W2");
  EXPECT_EQ(page(kStudsChosen).fld[1].sval[0], 0);
  EXPECT_EQ(utf(kStudsChosen, 0, 1), "        W1");
  EXPECT_EQ(page(kStudsChosen).fld[1].sval[1], 1);
  EXPECT_EQ(utf(kStudsChosen, 2, 0), "   1F");
  EXPECT_EQ(utf(kStudsChosen, 5, 0), "SPF2");
  EXPECT_EQ(utf(kStudsChosen, 6, 0), "   20.0");
  EXPECT_EQ(utf(kStudsChosen, 24, 0), "2-204@455");
  // The general part: W = 2000 N on 4 positions, N = 500 N against 1000 and 500.
  EXPECT_EQ(utf(kStudsChosen, 25, 0), "長期");
  EXPECT_EQ(utf(kStudsChosen, 27, 0), "   2000");
  EXPECT_EQ(utf(kStudsChosen, 28, 0), "   4.00");
  EXPECT_EQ(utf(kStudsChosen, 30, 0), "   25.0");
  EXPECT_EQ(utf(kStudsChosen, 31, 0), "OK( 0.50)");
  EXPECT_EQ(utf(kStudsChosen, 32, 0), "NG( 1.00)");
  // Left end: 3 studs, blend(500, 0.5, 3) = 500/3 + 250 x 2/3 = 333.3: 250 / 333.3 = 0.75.
  EXPECT_EQ(utf(kStudsChosen, 35, 0), "( 左端 )");
  EXPECT_EQ(utf(kStudsChosen, 36, 0), "    750");
  EXPECT_EQ(utf(kStudsChosen, 39, 0), "   25.0");
  EXPECT_EQ(utf(kStudsChosen, 40, 0), "OK( 0.75)");
  // Right end: 4 studs, blend(500, 0.5, 4) = 125 + 187.5 = 312.5, the force itself: NG.
  EXPECT_EQ(utf(kStudsChosen, 44, 0), "端部本数");
  EXPECT_EQ(utf(kStudsChosen, 45, 0), "( 右端 )");
  EXPECT_EQ(utf(kStudsChosen, 50, 0), "NG( 1.00)");
  EXPECT_EQ(utf(kStudsChosen, 51, 0), "NG( 1.25)");  // against Nb / n = 250
  EXPECT_EQ(utf(kStudsChosen, 54, 0), "2 <--> 3");
  // The failing-member list reads its own file the same way.
  ASSERT_EQ(detail(kStudsFailing, WF_KW_CD2X4N, {w1}), 1);
  EXPECT_EQ(utf(kStudsFailing, 0, 0), "        W1");
}

// Where each block starts for the six variants and the base template: the end force divided
// by 1.4 gives the seismic and wind blocks one more field each without the capacity stage
// only; options that name no variant (byte 66 = 2 alone) are listed in the base layout and
// logged.
TEST_F(DetailLists, StudDetailBlocksByVariant) {
  struct row {
    int16_t snow;
    bool capacity;
    uint8_t byte66;
    int fields, wind, snow_at, capacity_at, capacity_snow_at, oop;
  };
  const row rows[] = {
      {0, false, 0, 86, 65, -1, -1, -1, 75},    {0, false, 1, 88, 66, -1, -1, -1, 77},
      {1, false, 0, 105, 65, 75, -1, -1, 94},   {2, false, 1, 107, 66, 77, -1, -1, 96},
      {0, true, 1, 96, 65, -1, 75, -1, 85},     {1, true, 0, 115, 65, 75, 94, -1, 104},
      {2, true, 0, 125, 65, 75, 94, 104, 114},  {0, false, 2, 86, 65, -1, -1, -1, 75},
  };
  kw_cd2x4_rec w = stud_check("W1");
  w.snow_heavy = 1;
  w.n_snow = 1;
  piers({w});
  for (const row& c : rows) {
    SCOPED_TRACE(testing::Message() << "snow " << c.snow << " capacity " << c.capacity << " byte 66 " << int{c.byte66});
    options(c.snow, c.capacity, c.byte66);
    put(std::string("C:\\KOBU\\WOUT.LOG"), std::string());
    ASSERT_EQ(detail(kStudsChosen, WF_KW_CD2X4B, {w}), 1);
    EXPECT_EQ(page(kStudsChosen).nfld, c.fields);
    EXPECT_EQ(utf(kStudsChosen, 55, 0), "長期＋地震");
    EXPECT_EQ(utf(kStudsChosen, c.wind, 0), "長期＋風圧");
    if (c.snow_at >= 0) { EXPECT_EQ(utf(kStudsChosen, c.snow_at, 0), c.snow == 2 ? "長期雪" : "短期雪"); }
    if (c.capacity_at >= 0) { EXPECT_EQ(utf(kStudsChosen, c.capacity_at, 0), "保有耐力時"); }
    if (c.capacity_snow_at >= 0) { EXPECT_EQ(utf(kStudsChosen, c.capacity_snow_at, 0), "保有＋雪"); }
    EXPECT_EQ(utf(kStudsChosen, c.oop + 1, 0), " 面外風圧");
    EXPECT_EQ(viewlog().find("name no variant") != std::string::npos, c.byte66 == 2) << viewlog();
  }
}

// The seismic, wind and snow blocks by hand, the extra column, and the out-of-plane block
// with and without its check.
TEST_F(DetailLists, StudDetailCasesByHand) {
  kw_cd2x4_rec w = stud_check("W1");
  w.snow_heavy = 1;
  w.n_snow = 1;
  w.med_fc[1] = 2;       // fs1 = 200 N/cm2
  w.med_fv[1] = 1.25f;   // fs2 = 125
  w.m_left = 0.75f;      // share of the left end
  w.corner_connector = 1;
  w.oop_nails = 3;
  wk_kgtai_rec g{};
  name(g.name, "PW9");
  put1(WF_WK_KGTAI, g);
  piers({w});
  options(2, false, 1, 0.5f);
  ASSERT_EQ(detail(kStudsChosen, WF_KW_CD2X4B, {w}), 1);
  // Seismic on the left end: P = min(750 + 3000 - 1000, 3000) = 2750 on 3 studs;
  // sigma = 2750 / 3 / 10 = 91.7 against blend(10, 0.5, 3) x 100 = 666.7 and 20 x 100.
  EXPECT_EQ(utf(kStudsChosen, 56, 0), "( 左端 )");
  EXPECT_EQ(utf(kStudsChosen, 57, 0), "   2750");
  // The extra column: (3000 - 1000) / 1.4 = 1428.6, min(750 + 1428.6, 1428.6 + 1000).
  EXPECT_EQ(utf(kStudsChosen, 58, 0), "(   2179)");
  EXPECT_EQ(utf(kStudsChosen, 59, 0), "   3.00");
  EXPECT_EQ(utf(kStudsChosen, 60, 0), "    917");
  EXPECT_EQ(utf(kStudsChosen, 61, 0), "   91.7");
  EXPECT_EQ(utf(kStudsChosen, 62, 0), "OK( 0.14)");
  EXPECT_EQ(utf(kStudsChosen, 63, 0), "OK( 0.05)");
  EXPECT_EQ(utf(kStudsChosen, 64, 0), " 1000.0");  // fa x 100, not blended
  // Wind on the right end: min(1250 + 5000 - 1000, 5000) = 5000.
  EXPECT_EQ(utf(kStudsChosen, 67, 0), "( 右端 )");
  EXPECT_EQ(utf(kStudsChosen, 68, 0), "   5000");
  // Long-term snow: S = (1 x 0.5 + 2) x 1000 = 2500 on 4 positions, 625 N over 20 cm2 =
  // 31.25 against 200 and 125 (0.25 is exact: OK( 0.25)); the left end takes
  // 625 x 0.75 / 3 = 156.25 a stud, 15.625 N/cm2 against blend(200, 0.5, 3) = 133.3.
  EXPECT_EQ(utf(kStudsChosen, 77, 0), "長期雪");
  EXPECT_EQ(utf(kStudsChosen, 79, 0), "   2500");
  EXPECT_EQ(utf(kStudsChosen, 81, 0), "    625");
  EXPECT_EQ(utf(kStudsChosen, 83, 0), "OK( 0.16)");
  EXPECT_EQ(utf(kStudsChosen, 84, 0), "OK( 0.25)");
  EXPECT_EQ(utf(kStudsChosen, 87, 0), "( 左端 )");
  EXPECT_EQ(utf(kStudsChosen, 90, 0), "    156");
  EXPECT_EQ(utf(kStudsChosen, 92, 0), "OK( 0.12)");
  // Out of plane without its check: the name and nine dashes.
  EXPECT_EQ(utf(kStudsChosen, 96, 0), "     PW9- 3");
  for (int k = 98; k <= 106; ++k) EXPECT_EQ(utf(kStudsChosen, k, 0), "  －") << k;
  // With it: the governing width at the right end takes the blended allowables.
  w.exterior = 1;
  w.oop_width = 2;
  w.oop_gov[3] = 312.5f;      // against blend(10, 0.5, 4) x 100 = 625: 0.50
  w.oop_gov[2] = 100;
  w.fa_short[3] = 4;
  w.plate_ratio[3] = 0.5f;    // blend(4, 0.5, 4) x 100 = 250: 0.40
  piers({w});
  ASSERT_EQ(detail(kStudsChosen, WF_KW_CD2X4B, {w}), 1);
  EXPECT_EQ(utf(kStudsChosen, 105, 0), "OK( 0.50)");
  EXPECT_EQ(utf(kStudsChosen, 106, 0), "OK( 0.40)");
  golden(kStudsChosen, "member-stud-detail");
}

// A CLT panel check: A = 100 cm2, N = 4000 N of the long-term 4 kN against Na = 4000 (1.0:
// NG); end columns of 10.5 x 21 cm, 150 cm2, their long-term forces 3000 N (left) and
// 6000 N (right) with factors 1 and 2.
kw_cd2x4_rec panel_check(const char* n, int16_t left, int16_t right) {
  kw_cd2x4_rec r{};
  name(r.name, n);
  r.storey = 1;
  r.clt = 1;
  name(r.size_name, "S60 5-5");
  name(r.grade_name, "Mx60");
  r.clt_clist[0] = left;
  r.clt_clist[1] = right;
  r.plies = 2;
  r.A = 100;
  r.L = 200;
  r.n_long = 4;
  r.n_stud = 4000;
  r.na[0] = 4000;
  r.nb[0] = 16000;
  r.fa_long[0] = 3;
  r.fa_short[0] = 6;
  r.fv[1] = 8;
  r.side_left = 1;
  r.side_right = 2;
  r.f_left = 3000;
  r.f_right = 6000;
  for (int s = 0; s < 2; ++s) {
    r.clt_b[s] = 10.5f;
    r.clt_d[s] = 21;
    r.clt_area[s] = 150;
    r.clt_z[0][s] = 11;  // about the weak axis: the width is the smaller side
    r.clt_z[1][s] = 22;
    r.clt_na_long[s] = 6000;
    r.clt_fc_short[s] = 10;
    r.clt_fc_long[s] = 5;
  }
  r.clt_z[0][1] = 33;  // the right column's
  r.nc[2][1] = 20000;  // seismic end force of the left column
  r.force_rec = 0;
  return r;
}

class PanelLists : public DetailLists {
 protected:
  void SetUp() override {
    DetailLists::SetUp();
    std::vector<clist_rec> cl(2);
    cl[0].value_24 = 1;
    cl[1].value_24 = 2;
    put(WF_CLIST, cl);
    std::vector<wk_kyodo_rec> ky(2);
    name(ky[0].name, "E95-F270");
    name(ky[1].name, "E105-F300");
    put(WF_WK_KYODO, ky);
    kw_mow_rec m{};
    m.slot[0].v[MOW_N_FRAME] = -2.5f;  // the wall's seismic force, kN (taken as its size)
    m.slot[4].v[MOW_N_FRAME] = 1.2345f;
    put1(WF_KW_MOW, m);
  }
};

// 747: a line for the panel and one for the end column that governs (the record's right
// one), a ratio of exactly 1.0 failing; a panel without columns has its panel line only, a
// stud check (not a CLT panel) none.
TEST_F(PanelLists, AllPanelsWithTheirGoverningColumn) {
  kw_cd2x4_rec a = panel_check("P1", 1, 2), b = panel_check("P2", 0, 0), stud = stud_check("W1");
  a.right_governs = 1;
  piers({a, b, stud});
  options(0, false, 0);
  input_list_bind();
  ASSERT_EQ(run(kPanels, {}), 3);
  EXPECT_EQ(utf(kPanels, 0, 0), "        P1");
  EXPECT_EQ(utf(kPanels, 4, 0), "壁ﾊﾟﾈﾙ");
  EXPECT_EQ(utf(kPanels, 5, 0), "   4.000");
  EXPECT_EQ(utf(kPanels, 16, 0), "  4.00");
  EXPECT_EQ(utf(kPanels, 17, 0), "NG( 1.00)");
  EXPECT_EQ(utf(kPanels, 0, 1), "");
  EXPECT_EQ(utf(kPanels, 4, 1), " 右柱 ");
  EXPECT_EQ(utf(kPanels, 5, 1), "   6.000");
  EXPECT_EQ(utf(kPanels, 6, 1), " 105x210");
  EXPECT_EQ(utf(kPanels, 8, 1), "   33.00");  // the weak axis of the right column
  EXPECT_EQ(utf(kPanels, 17, 1), "NG( 1.00)");  // 6000 / 6000
  EXPECT_EQ(utf(kPanels, 0, 2), "        P2");
}

// 748 and 749: a panel without end columns lists its panel rows and no column; one with only
// a right column takes the right column's section; the optional column of byte 66 moves the
// later blocks by two fields; snow kind 0 puts the capacity block at 75 + x.
TEST_F(PanelLists, PanelDetailsByColumnsAndVariant) {
  kw_cd2x4_rec none = panel_check("P1", 0, 0), right = panel_check("P2", 0, 2), both = panel_check("P3", 1, 2);
  piers({none, right, both});
  options(0, false, 1);
  ASSERT_EQ(detail(kPanelsChosen, WF_KW_CD2X4B, {none, right, both}), 3) << viewlog();
  EXPECT_EQ(page(kPanelsChosen).nfld, 88);
  EXPECT_EQ(utf(kPanelsChosen, 5, 0), "壁パネル");
  EXPECT_EQ(utf(kPanelsChosen, 15, 0), "");
  EXPECT_EQ(utf(kPanelsChosen, 24, 0), "S60");
  EXPECT_EQ(utf(kPanelsChosen, 27, 0), "   4000");
  EXPECT_EQ(utf(kPanelsChosen, 31, 0), "NG( 1.00)");
  EXPECT_EQ(utf(kPanelsChosen, 35, 0), "");
  EXPECT_EQ(utf(kPanelsChosen, 54, 0), "左:無し");
  EXPECT_EQ(utf(kPanelsChosen, 76, 0), "右:無し");
  // Seismic on the panel: V = 2.5 kN x 1000 + 4000 = 6500 over 100 cm2 against 6 x 100; the
  // optional value 2500 / 1.4 + 4000 = 5786.
  EXPECT_EQ(utf(kPanelsChosen, 56, 0), "(壁ﾊﾟﾈﾙ)");
  EXPECT_EQ(utf(kPanelsChosen, 57, 0), "   6500");
  EXPECT_EQ(utf(kPanelsChosen, 58, 0), "(   5786)");
  EXPECT_EQ(utf(kPanelsChosen, 61, 0), "   65.0");
  EXPECT_EQ(utf(kPanelsChosen, 62, 0), "OK( 0.11)");
  EXPECT_EQ(utf(kPanelsChosen, 78, 0), " 面外風圧");
  // Only the right column: its section (fields 15-22), its name and size.
  EXPECT_EQ(utf(kPanelsChosen, 16, 1), "  33.00");
  EXPECT_EQ(utf(kPanelsChosen, 45, 1), "( 右柱 )");
  EXPECT_EQ(utf(kPanelsChosen, 76, 1), "右:E105-F300");
  // Both: the left column's section, the left column governs the seismic case:
  // V = min(3000 x 1 + 20000 - 2000, 20000) = 20000, sigma = 20000 / 150 = 133.3 against
  // 10 x 100 and 8 x 100.
  EXPECT_EQ(utf(kPanelsChosen, 16, 2), "  11.00");
  EXPECT_EQ(utf(kPanelsChosen, 54, 2), "左:E95-F270");
  EXPECT_EQ(utf(kPanelsChosen, 56, 2), "( 左柱 )");
  EXPECT_EQ(utf(kPanelsChosen, 57, 2), "  20000");
  EXPECT_EQ(utf(kPanelsChosen, 61, 2), "  133.3");
  EXPECT_EQ(utf(kPanelsChosen, 62, 2), "OK( 0.13)");
  EXPECT_EQ(utf(kPanelsChosen, 63, 2), "OK( 0.17)");
  EXPECT_EQ(utf(kPanelsChosen, 65, 2), "105x210");
  golden(kPanelsChosen, "member-clt-panels");
  // The capacity stage without snow: the capacity block at 75, the wall's force in whole
  // newtons (1234 + 4000) against 6 x 1.5 x 100.
  options(0, true, 1);
  ASSERT_EQ(detail(kPanelsFailing, WF_KW_CD2X4N, {none}), 1);
  EXPECT_EQ(page(kPanelsFailing).nfld, 96);
  EXPECT_EQ(utf(kPanelsFailing, 75, 0), "保有耐力時");
  EXPECT_EQ(utf(kPanelsFailing, 77, 0), "   5234");
  EXPECT_EQ(utf(kPanelsFailing, 83, 0), "  900.0");
  EXPECT_EQ(utf(kPanelsFailing, 86, 0), " 面外風圧");
  for (int k = 87; k <= 95; ++k) EXPECT_EQ(utf(kPanelsFailing, k, 0), "  －") << k;
}

}  // namespace
