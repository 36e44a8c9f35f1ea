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
#include "common/recfile/records/wallframe.h"
#include "tests/viewer/lists/lists_test.h"
#include "viewer/core/items.h"
#include "viewer/lists/dispatch.h"
#include "viewer/lists/member_list.h"

namespace {

// Items of the lintel and beam lists (their output codes in the comments).
enum : int16_t { kAll = 134 /* 184 */, kFailing = 135 /* 196 */, kMarked = 136 /* 188 */ };

template <size_t N>
void name(char (&dst)[N], const char* s) {
  std::memcpy(dst, s, std::min(std::strlen(s), N));
}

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
}

TEST_F(MemberLists, CoverageAndOtherCodes) {
  view().pages.assign(VIEW_ITEMS, item_page{});
  member_lists_bind();
  for (int16_t code : {184, 185, 186, 187, 188, 196, 742, 743, 750, 751, 752}) EXPECT_EQ(list_missing(code), "") << code;
  EXPECT_EQ(list_missing(189), "out_member_list");
}

}  // namespace
