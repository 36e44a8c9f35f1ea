// The chapters of the special members, built through the page engine with the installed
// templates from fixture records: the lumber the lists use, the secondary member and combined
// stud judgements at their limits, the floor loads of a sloped floor, the truss blocks, nails
// and forces, the overhang cases, the basement columns, slabs, supports and sliding, and the
// records whose counts pass their layouts.
#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "common/recfile/records/box.h"
#include "common/recfile/records/elm.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/memload.h"
#include "common/recfile/records/nijizai.h"
#include "common/recfile/records/overhang.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/storey.h"
#include "common/recfile/records/truss.h"
#include "common/recfile/records/viewer.h"
#include "platform/plat_text.h"
#include "tests/viewer/lists/lists_test.h"
#include "tests/viewer/lists/result_lists_test.h"
#include "tests/viewer/pdf_check.h"
#include "viewer/figures/fig_device.h"
#include "viewer/print/prnjob.h"
#include "viewer/lists/calc_list.h"
#include "viewer/lists/calc_special.h"
#include "viewer/lists/dispatch.h"

namespace {

// Items of the chapters (their output codes in the comments).
enum : int16_t {
  kLumber = 92,        // 719
  kSecondary = 170,    // 720
  kStuds = 171,        // 721
  kTruss = 172,        // 728
  kNails = 173,        // 731
  kForces = 174,       // 732
  kOverhang = 175,     // 733
  kBasement = 176,     // 737
  kSlabs = 177,        // 738
  kSupports = 178,     // 739
  kSliding = 179,      // 740
  kPartitions = 271,   // 242
};

class SpecialLists : public ResultLists {
 protected:
  void bind() {
    ResultLists::bind();
    calc_lists_bind();
  }
};

// ---- 719 ---------------------------------------------------------------------------------

wk_kyodo_rec lumber(const std::string& n, int16_t species, int16_t grading, int16_t grade, int16_t makeup) {
  wk_kyodo_rec k{};
  name(k.name, n);
  name(k.text, n + " text");
  k.species = species, k.grading = grading, k.grade = grade, k.makeup = makeup;
  k.fc = 17.4f, k.ft = 11.4f, k.fb = 21.6f, k.fs = 1.8f, k.e = 9.6f, k.fcv = 6.0f;
  return k;
}

TEST_F(SpecialLists, LumberListedWhenAListUsesIt) {
  std::vector<wk_kyodo_rec> k = {lumber("L1", 0, 1, 1, 0), lumber("L2", 9, 0, 2, 0), lumber("L3", 0, 0, 0, 2),
                                 lumber("L4", 5, 2, 3, 0), lumber("L5", 0, 0, 0, 1), lumber("L6", 0, 0, 0, 0)};
  k[4].symmetric = 1;
  put(WF_WK_KYODO, k);
  // Walls: a framed wall (no concrete thickness) uses L1; a CLT panel wall and a concrete
  // wall name L6 and are passed over; a number past the master is ignored.
  std::vector<wlist_rec> w(4);
  name(w[0].name, "W1"), w[0].stud_grade = 1, w[0].copy_grade = 99;
  name(w[1].name, "W2"), w[1].stud_grade = 6, w[1].clt = 1;
  name(w[2].name, "W3"), w[2].conc_thick = 150.0f, w[2].stud_grade = 6, w[2].copy_grade = 6;
  put(WF_WLIST, w);
  std::vector<slist_rec> s(2);
  name(s[0].name, "S1"), s[0].joist_grade = 2;                       // timber floor: L2
  name(s[1].name, "S2"), s[1].thick = 150, s[1].joist_grade = 6;     // a slab: not
  put(WF_SLIST, s);
  glist_rec g{};
  name(g.name, "G1");
  const int16_t l3 = 3;
  std::memcpy(reinterpret_cast<char*>(&g) + 42, &l3, sizeof l3);
  put1(WF_GLIST, g);
  klist2x4_rec o{};
  name(o.name, "K1");
  o.opening[4].lintel_grade = 4;
  put1(WF_KLIST2X4, o);
  wk_dodai_rec d{};
  name(d.name, "D1");
  d.kyodo = 5;
  put1(WF_WK_DODAI, d);
  bind();
  ASSERT_EQ(build(kLumber), 0) << viewlog();
  ASSERT_EQ(lines(kLumber), 5);
  const std::vector<std::vector<std::string>> want = {
      {"L1", "S-P-F", "甲種１級", " 単材", "非対称"}, {"L2", "SYP", "乙種ｺﾝｽﾄﾗｸｼｮﾝ", " 単材", "非対称"},
      {"L3", "", "特級", "ＬＶＬ", "非対称"},        {"L4", "その他", "たて枠用３級", " 単材", "非対称"},
      {"L5", "", "", "集成材", " 対称"}};
  for (int L = 0; L < 5; ++L) {
    EXPECT_EQ(sval(kLumber, 0, L), L + 1);
    EXPECT_EQ(utf(kLumber, 1, L), want[L][0]);
    EXPECT_EQ(utf(kLumber, 2, L), want[L][0] + " text");
    for (int f = 3; f <= 6; ++f) EXPECT_EQ(utf(kLumber, f, L), want[L][f - 2]) << L << " " << f;
  }
  EXPECT_FLOAT_EQ(fval(kLumber, 7, 0), 17.4f);
  EXPECT_FLOAT_EQ(fval(kLumber, 13, 0), 6.0f);
}

TEST_F(SpecialLists, LumberWithoutItsFlagTableFails) {
  put(WF_WK_KYODO, std::vector<wk_kyodo_rec>{lumber("L1", 0, 1, 1, 0)});
  bind();
  // The allocations of the build up to the item's own table go through; that one fails.
  bool failed = false;
  for (int n = 0; n < 40 && !failed; ++n) {
    view_alloc_fail_at(n);
    const int rc = build(kLumber);
    failed = viewlog().find("no memory for the used flags") != std::string::npos;
    if (failed) {
      EXPECT_LT(rc, 0);
    }
  }
  view_alloc_fail_at(-1);
  EXPECT_TRUE(failed);
  EXPECT_EQ(build(kLumber), 0);
  EXPECT_EQ(lines(kLumber), 0);  // no list uses it
}

// ---- 720, 721 ----------------------------------------------------------------------------

kw_2jizai_rec member(const std::string& n, uint8_t kind) {
  kw_2jizai_rec r{};
  name(r.name, n);
  name(r.size_name, "204");
  name(r.grade_name, "SPF2");
  r.kind = kind;
  r.pieces = 1;
  r.span = 300.0f;
  r.slope = 1.0f;
  r.bending_mark = r.shear_mark = 1;
  r.bending_case = r.shear_case = 1;
  r.fb_l = 10.0f, r.fb_s = 20.0f, r.fs_l = 1.0f, r.fs_s = 2.0f;
  r.sigma = 5.0f, r.tau = 0.5f;
  return r;
}

// Joists: t = 50.005 counts as small (l/300), 50.02 does not (l/600); a deflection equal to
// its limit is OK. A wind beam prints its short-term line in F31 and leaves F32-F34.
TEST_F(SpecialLists, SecondaryMemberDeflectionLimits) {
  std::vector<kw_2jizai_rec> r;
  r.push_back(member("J1", 5));
  r.back().e_percent = 50.005f, r.back().delta = 1.0f;  // 300 / 300
  r.push_back(member("J2", 5));
  r.back().e_percent = 50.02f, r.back().delta = 0.5f;   // 300 / 600
  r.push_back(member("J3", 5));
  r.back().e_percent = 50.02f, r.back().delta = 0.5625f;  // past 300 / 600
  r.push_back(member("S6", 6));                           // a combined stud: not here
  r.push_back(member("W7", 7));
  r.back().delta = 0.75f, r.back().input_40 = 400, r.back().live_defl = 1.0f;  // 300 / 400
  r.push_back(member("R0", 0));  // a rafter without live load: l/400 (t 60), l/200, l/150
  r.back().e_percent = 60.0f;
  r.back().defl_alpha = 0.75f, r.back().snow_l = 1.0f, r.back().defl_long = 1.5f, r.back().defl_short = 9.0f;
  r.back().bending_mark = 2, r.back().bending_case = 2, r.back().shear_mark = 0;
  put(WF_KW_2JIZAI, r);
  bind();
  ASSERT_EQ(build(kSecondary), 0) << viewlog();
  ASSERT_EQ(lines(kSecondary), 5);
  EXPECT_EQ(utf(kSecondary, 0, 0), "  J1   根太");
  EXPECT_EQ(utf(kSecondary, 31, 0), "   1.00 ≦  1.00(l/300) ＯＫ");
  EXPECT_EQ(utf(kSecondary, 31, 1), "   0.50 ≦  0.50(l/600) ＯＫ");
  EXPECT_EQ(utf(kSecondary, 31, 2), "   0.56 ＞  0.50(l/600) ＮＧ");
  for (int k : {32, 33}) EXPECT_EQ(utf(kSecondary, k, 0), std::string(28, ' '));
  EXPECT_EQ(utf(kSecondary, 34, 0), "");  // no live deflection load
  // The wind beam (the third line after the stud left out).
  EXPECT_EQ(utf(kSecondary, 0, 3), "  W7   耐風梁");
  EXPECT_EQ(utf(kSecondary, 31, 3), "短期  0.75≦ 0.75(l/400)ＯＫ");
  for (int k : {32, 33, 34}) EXPECT_EQ(utf(kSecondary, k, 3), "") << k;
  // The rafter: limits 200 and 150 behind the first, the short-term strengths when chosen.
  EXPECT_EQ(utf(kSecondary, 31, 4), "   0.75 ≦  0.75(l/400) ＯＫ");
  EXPECT_EQ(utf(kSecondary, 32, 4), "   1.50 ≦  1.50(l/200) ＯＫ");
  EXPECT_EQ(utf(kSecondary, 33, 4), std::string(28, ' '));  // no short-term snow
  EXPECT_EQ(utf(kSecondary, 29, 4), "   5.00 ＞ 20.00(fb)    ＮＧ");
  EXPECT_EQ(utf(kSecondary, 30, 4), "   0.50 ＞  1.00(fs)    ＮＧ");
  EXPECT_EQ(utf(kSecondary, 29, 0), "   5.00 ≦ 10.00(fb)    ＯＫ");
}

// A combined stud of slenderness 180 fails Na, Nas and fc·η with one ply (limit 150) and
// passes them with two (limit 200); 150 with one ply passes; a shear byte 0 is NG.
TEST_F(SpecialLists, CombinedStudSlenderness) {
  struct c {
    int16_t plies;
    float lambda;
    bool ok;
  };
  const c cases[] = {{1, 180.0f, false}, {2, 180.0f, true}, {1, 150.0f, true}};
  std::vector<kw_2jizai_rec> r;
  for (const c& x : cases) {
    kw_2jizai_rec s = member("T" + std::to_string(r.size()), 6);
    s.pieces = x.plies, s.lambda = x.lambda;
    s.n_long = 1000, s.na_l = 2000, s.n_short = 1500, s.na_s = 3000;
    s.sigma = 1.0f, s.eta = 0.5f, s.fc_s = 10.0f;
    r.push_back(s);
  }
  r.back().shear_mark = 0;
  r.push_back(member("J1", 5));
  put(WF_KW_2JIZAI, r);
  bind();
  ASSERT_EQ(build(kStuds), 0) << viewlog();
  ASSERT_EQ(lines(kStuds), 3);
  EXPECT_EQ(utf(kStuds, 0, 0), "  T0   合わせたて枠");
  for (int L = 0; L < 3; ++L) {
    const bool ok = cases[L].ok;
    EXPECT_EQ(utf(kStuds, 34, L), ok ? " 1000.00≦ 2000.00(Na)  ＯＫ" : " 1000.00＞ 2000.00(Na)  ＮＧ") << L;
    EXPECT_EQ(utf(kStuds, 35, L), ok ? " 1500.00≦ 3000.00(Nas) ＯＫ" : " 1500.00＞ 3000.00(Nas) ＮＧ") << L;
    EXPECT_EQ(utf(kStuds, 36, L), ok ? "   1.00 ≦  5.00(fc･η) ＯＫ" : "   1.00 ＞  5.00(fc･η) ＮＧ") << L;
  }
  EXPECT_EQ(utf(kStuds, 37, 0), "   0.50 ≦  1.00(fs)    ＯＫ");
  EXPECT_EQ(utf(kStuds, 37, 2), "   0.50 ＞  1.00(fs)    ＮＧ");
}

// ---- 242 ---------------------------------------------------------------------------------

class PartitionLoads : public SpecialLists {
 protected:
  void SetUp() override {
    SpecialLists::SetUp();
    wkibo_rec k{};
    k.storeys = 2;
    put1(WF_WKIBO, k);
    mconc_rec c{};
    name(c.name, "Fc21");
    c.gamma = 24.0f;
    put1(WF_MCONC, c);
    mslbdl_rec m{};
    name(m.text, plat_utf8_to_cp932("フローリング"));
    m.value = 20000;  // N/m3: 15 mm give 300
    put1(109, m);
  }
  // A floor entry with a slab, a finish, one material by thickness and the partition walls
  // on the slope.
  static slist_rec floor(float slope) {
    slist_rec s{};
    name(s.name, "F1");
    s.thick = 150;
    s.finish_weight = 600;
    s.loads[0] = 0;
    s.loads[1] = 1800, s.loads[2] = 1300, s.loads[3] = 1300, s.loads[4] = 600;
    s.item_count = 1;
    s.items[0] = 1;
    s.item_qty[0] = 15;
    s.slope_flag[0] = 1;
    s.slope_flag[1] = 1;
    s.slope = slope;
    return s;
  }
  static kw_mjs_rec region(int16_t z) {
    kw_mjs_rec r{};
    r.x = 4, r.y = 2, r.z = z, r.slist = 1;
    r.weight = 0.5f;  // 500 N/m2
    return r;
  }
};

// Slope 4/10: k = 1/cos(atan2(4, 10)) = 1.077. The slab storey of level 1 has its concrete in
// SO_GS (rows top first).
TEST_F(PartitionLoads, SlopedFloorWithItsFactor) {
  put1(WF_SLIST, floor(4.0f));
  put1(WF_KW_MJS, region(1));
  std::vector<so_gs_rec> g(4);
  g[2].slab_conc = 1;  // level 1
  put(WF_SO_GS, g);
  bind();
  ASSERT_EQ(build(kPartitions), 0) << viewlog();
  const double k = 1 / std::cos(std::atan2(4.0, 10.0));
  EXPECT_NEAR(k, std::sqrt(1.16), 1e-12);
  ASSERT_EQ(lines(kPartitions), 7);  // slab, finish, material, partitions, dead, live, total
  EXPECT_EQ(utf(kPartitions, 0, 0), "2FL");
  EXPECT_EQ(utf(kPartitions, 2, 0), "  2   1");
  EXPECT_EQ(utf(kPartitions, 5, 0), "床スラブ");
  EXPECT_EQ(utf(kPartitions, 7, 0), "   3600");
  EXPECT_EQ(utf(kPartitions, 8, 0), " 1.077");
  EXPECT_EQ(utf(kPartitions, 9, 0), "   " + std::to_string(static_cast<int>(150 * 24.0 * k)));
  EXPECT_EQ(utf(kPartitions, 10, 0), "24.00");
  EXPECT_EQ(utf(kPartitions, 4, 1), "");  // the name only on the block's first line
  EXPECT_EQ(utf(kPartitions, 7, 2), "    300");
  EXPECT_EQ(utf(kPartitions, 5, 3), "間仕切り壁");
  EXPECT_EQ(utf(kPartitions, 7, 3), "    500");
  const int64_t Dk = static_cast<int64_t>(150 * 24.0 * k) + static_cast<int64_t>(600 * k) +
                     static_cast<int64_t>(300 * k) + static_cast<int64_t>(500 * k);
  EXPECT_EQ(utf(kPartitions, 5, 4), "Dead Load");
  EXPECT_EQ(utf(kPartitions, 7, 4), "   5000");
  EXPECT_EQ(std::stol(utf(kPartitions, 9, 4)), Dk);
  EXPECT_EQ(std::stol(utf(kPartitions, 11, 5)), static_cast<int64_t>(1800 * k));
  EXPECT_EQ(std::stol(utf(kPartitions, 14, 6)), static_cast<int64_t>(600 * k + Dk));
  for (int L = 0; L < 7; ++L) EXPECT_EQ(sval(kPartitions, 1, L), 0);
  golden(kPartitions, "partition-loads");
}

// A flat floor shows no factor; a slab storey without its concrete gives γ 0, no slab weight
// and a run-log line; an entry whose load master has no name is left out.
TEST_F(PartitionLoads, FlatFloorAndMissingConcrete) {
  std::vector<slist_rec> s = {floor(0.0f), floor(0.0f)};
  s[1].from_mload = 1;
  s[1].mload = 1;
  put(WF_SLIST, s);
  put1(103, mload_rec{});
  std::vector<kw_mjs_rec> r = {region(1), region(1)};
  r[1].slist = 2;
  put(WF_KW_MJS, r);
  bind();
  ASSERT_EQ(build(kPartitions), 0) << viewlog();
  ASSERT_EQ(lines(kPartitions), 7);
  EXPECT_EQ(utf(kPartitions, 7, 0), "      0");
  EXPECT_EQ(utf(kPartitions, 10, 0), " 0.00");
  EXPECT_EQ(utf(kPartitions, 8, 0), "      ");
  EXPECT_EQ(utf(kPartitions, 8, 4), "");  // summary lines: empty, not blanks
  EXPECT_EQ(utf(kPartitions, 7, 4), "   1400");
  EXPECT_NE(viewlog().find("has no concrete, its weight is left out"), std::string::npos);
}

// A floor of partition walls alone: its partition line, the first, carries the entry's number
// and name, then the three summary lines.
TEST_F(PartitionLoads, BareFloorHasItsPartitionsAndSums) {
  slist_rec s = floor(0.0f);
  s.thick = 0, s.finish_weight = 0, s.item_count = 0;
  put1(WF_SLIST, s);
  put1(WF_KW_MJS, region(1));
  bind();
  ASSERT_EQ(build(kPartitions), 0) << viewlog();
  ASSERT_EQ(lines(kPartitions), 4);
  EXPECT_EQ(utf(kPartitions, 5, 0), "間仕切り壁");
  EXPECT_EQ(utf(kPartitions, 3, 0), " 1");
  EXPECT_EQ(utf(kPartitions, 4, 0), "      F1");
  EXPECT_EQ(utf(kPartitions, 4, 1), "");
  EXPECT_EQ(utf(kPartitions, 14, 3), "    1100");  // 600 + 500
}

// ---- Trusses -----------------------------------------------------------------------------

// A truss of `members` members, all of kind 1 unless set, governed by member 1 of every kind.
std::vector<kw_truss_rec> truss(int16_t members) {
  std::vector<kw_truss_rec> t(1);
  kw_truss_rec& r = t[0];
  name(r.name, "T1");
  name(r.title, "TRUSS");
  r.shape = 1;
  r.members = members;
  r.spacing = 0.5f;
  r.dead = 700;
  r.nail_p = 400;
  r.nail_faces = 2;
  for (int c = 0; c < TRUSS_CASES; ++c) {
    r.unit_left[c] = 1.0f;
    r.defl_mark_bottom[c] = c == 6 ? 2 : 1;
    r.defl_bottom[c] = 0.1f * static_cast<float>(c);
    for (int q = 1; q <= TRUSS_KINDS; ++q) r.governing[5 * c + q - 1] = 1;
    for (int m = 0; m < members; ++m) {
      truss_member_rec& x = r.member[c][m];
      x.kind = TRUSS_BOTTOM;
      x.member = static_cast<int16_t>(m + 1);
      x.node_i = static_cast<int16_t>(m + 1);
      x.node_j = static_cast<int16_t>(m + 2);
      x.length = 100.0f * static_cast<float>(m + 1);
      x.duration = 1.0f + 0.1f * static_cast<float>(c);
      x.n_i = x.n = 1000.0f * static_cast<float>(c + 1);
    }
  }
  for (int q = 0; q < TRUSS_KINDS; ++q) r.kind[q].sunpo = 1, r.kind[q].plies = 1;
  return t;
}

void set_kind(kw_truss_rec& t, int m, int8_t kind) {
  for (auto& block : t.member) block[m].kind = kind;
}

// Three kinds fill fields 0-47 of the first line and 0-23 of the second; a kind without a
// governing member in one case is left out; the next truss starts on a new line.
TEST_F(SpecialLists, TrussBlocksTwoALine) {
  std::vector<kw_truss_rec> t = truss(4);
  set_kind(t[0], 1, TRUSS_TOP);
  set_kind(t[0], 2, TRUSS_STRUT);
  t[0].governing[5 * 3 + TRUSS_DIAGONAL - 1] = 0;  // diagonal: case 3 ungoverned
  t[0].kind[TRUSS_PARALLEL - 1].sunpo = 0;          // parallel: no size
  t[0].governing[0] = 1, t[0].governing[1] = 2, t[0].governing[2] = 3;
  for (int c = 1; c < TRUSS_CASES; ++c) t[0].governing[5 * c + 1] = 2, t[0].governing[5 * c + 2] = 3;
  t.push_back(t[0]);
  t.back().shape = 7;
  t.back().unit_flat[0] = 2.0f;
  t.push_back(kw_truss_rec{});  // a free record
  put(WF_KW_TRUSS, t);
  snows_rec sn{};
  sn.kind = 2;  // a multi-snow area: the cases' headings name its snow
  put(WF_SNOWS, std::vector<snows_rec>{sn});
  bind();
  ASSERT_EQ(build(kTruss), 0) << viewlog();
  ASSERT_EQ(lines(kTruss), 4);
  EXPECT_EQ(utf(kTruss, 7, 0), "   G+P     G+P+W    G+P+SL  G+P+W+S'  G+P+S   G+P+W+S'  G+P+ｸ");
  EXPECT_EQ(utf(kTruss, 0, 0), "( キングトラス    ：下弦材 )  T1  TRUSS");
  EXPECT_EQ(utf(kTruss, 24, 0), "( キングトラス    ：上弦材 )  T1  TRUSS");
  EXPECT_EQ(utf(kTruss, 0, 1), "( キングトラス    ： 束材  )  T1  TRUSS");
  EXPECT_EQ(utf(kTruss, 24, 1), "");
  EXPECT_EQ(utf(kTruss, 0, 2), "( 台形トラス      ：下弦材 )  T1  TRUSS");
  EXPECT_EQ(utf(kTruss, 8, 0), "   1        1        1        1        1        1        1");
  EXPECT_EQ(utf(kTruss, 24 + 8, 0), "   2        2        2        2        2        2        2");
  // Dead load times the spacing; the third unit load row only for shape 7.
  EXPECT_EQ(utf(kTruss, 2, 0), "   350.0       0.0       0.0       0.0");
  EXPECT_EQ(utf(kTruss, 11, 0), "   ―       ―       ―       ―       ―       ―       ―   ");
  EXPECT_EQ(utf(kTruss, 11, 2).substr(0, 9), "   1.000 ");
  // Strength factors of the governing member per case; the bottom chord's deflections with
  // their marks, the other kinds dashed.
  EXPECT_EQ(utf(kTruss, 12, 0), "   1.000    1.100    1.200    1.300    1.400    1.500    1.600");
  EXPECT_EQ(utf(kTruss, 23, 0), "   0.000    0.100    0.200    0.300    0.400    0.500  * 0.600");
  EXPECT_EQ(utf(kTruss, 24 + 23, 0), utf(kTruss, 11, 0));
  EXPECT_EQ(utf(kTruss, 20, 0), "  1000.0   2000.0   3000.0   4000.0   5000.0   6000.0   7000.0");
  EXPECT_EQ(utf(kTruss, 6, 0).substr(50), "  4.000(m)");  // the longest bottom chord, 400 cm
  golden(kTruss, "truss");
}

// Joints: three diagonals at a joint give three lines, two bottom-chord members one; a truss
// whose splices need no nails has no splice line, one that needs them has it.
TEST_F(SpecialLists, TrussNailsByJoint) {
  std::vector<kw_truss_rec> t = truss(5);
  kw_truss_rec& r = t[0];
  // Members 0, 1: bottom chords 1-2, 2-3; members 2-4: diagonals from node 2.
  for (int m = 2; m < 5; ++m) {
    set_kind(r, m, TRUSS_DIAGONAL);
    for (auto& block : r.member) block[m].node_i = 2, block[m].node_j = static_cast<int16_t>(5 + m);
  }
  for (auto& block : r.member) block[1].node_i = 2, block[1].node_j = 3;
  r.member[3][2].joint_nails_i = 4;  // governs in case 3
  r.member[4][2].joint_nails_i = 4;  // a tie keeps the first
  t.push_back(t[0]);
  for (int m = 0; m < 2; ++m) t[1].member[2][m].end_code = 11;
  t[1].member[2][0].nails_i = 0;
  t[0].member[5][0].nails_i = 3;  // the splice of the first truss: case 5
  put(WF_KW_TRUSS, t);
  bind();
  ASSERT_EQ(build(kNails), 0) << viewlog();
  // Truss 1: bottom joints 1, 2, 3 (one line each), diagonal joints 2, 7, 8, 9 (three lines
  // at 2), and the splice.
  ASSERT_EQ(lines(kNails), 2 * 9 + 1);
  std::vector<std::string> joints;
  for (int L = 0; L < 10; ++L) joints.push_back(utf(kNails, 4, L) + utf(kNails, 5, L));
  EXPECT_EQ(joints, (std::vector<std::string>{"  1下弦材", "  2下弦材", "  3下弦材", "  2 斜材 ", "  2 斜材 ", "  2 斜材 ",
                                              "  7 斜材 ", "  8 斜材 ", "  9 斜材 ", " －下弦継用"}));
  EXPECT_EQ(utf(kNails, 3, 3), "固定＋積載＋長雪＋風圧");
  EXPECT_EQ(utf(kNails, 9, 3), "  4");
  EXPECT_EQ(utf(kNails, 8, 3), "   520");  // 400 N times the factor 1.3 of case 3
  EXPECT_EQ(utf(kNails, 7, 3), "二面せん断");
  EXPECT_EQ(utf(kNails, 3, 9), "固定＋積載＋短雪＋風圧");
  EXPECT_EQ(utf(kNails, 9, 9), "  3");
  EXPECT_EQ(sval(kNails, 2, 10), 1);  // the second truss
  EXPECT_NE(utf(kNails, 5, 18), "下弦継用");
}

// The case filter: with the options in force only the chosen cases; without, all seven.
TEST_F(SpecialLists, TrussForcesOfTheChosenCases) {
  std::vector<kw_truss_rec> t = truss(2);
  t[0].member[0][1].m_i = 12345.0f;  // N·cm
  put(WF_KW_TRUSS, t);
  out_memo_rec memo{};
  memo.options[OMO_557_CASES] = 1;
  put1(WF_OUT_MEMO, memo);
  bind();
  ASSERT_EQ(build(kForces), 0) << viewlog();
  EXPECT_EQ(lines(kForces), 14);
  EXPECT_EQ(utf(kForces, 11, 1), "  123.450");
  EXPECT_EQ(utf(kForces, 7, 1), "  2.000");
  view().sel.options_in_force = 1;
  ASSERT_EQ(build(kForces), 0);
  ASSERT_EQ(lines(kForces), 2);
  EXPECT_EQ(sval(kForces, 4, 1), 0);
  EXPECT_EQ(sval(kForces, 5, 1), 2);
  EXPECT_NE(viewlog().find(s("屋根トラス部材応力表  LCASE[ 0 ] = 1")), std::string::npos);
}

// Counts past the layout: the record gives no line and no sketch, the list goes on.
TEST_F(SpecialLists, TrussOfTooManyMembersIsLeftOut) {
  std::vector<kw_truss_rec> t = truss(2);
  t.push_back(t[0]);
  t[0].members = 101;
  put(WF_KW_TRUSS, t);
  bind();
  ASSERT_EQ(build(kForces), 0);
  EXPECT_EQ(lines(kForces), 14);
  EXPECT_EQ(sval(kForces, 2, 0), 1);
  EXPECT_NE(viewlog().find("KW_TRUSS record 0: 101 members"), std::string::npos);
}

// ---- 733 ---------------------------------------------------------------------------------

TEST_F(SpecialLists, OverhangCases) {
  std::vector<ohan_res_rec> o(2);
  name(o[0].name, "OH1");
  o[0].width = 50.0f;
  o[0].dead = 400.0f;
  o[0].creep_f = 2.0f;
  for (int c = 0; c < OHAN_COMBS; ++c) {
    o[0].check[c][0].dy_max = 0.5f;
    o[0].check[c][0].defl = c == 2 ? 2 : 1;
    o[0].support[c][1].vertical = 1.25f;
    o[0].support[c][1].uplift = c == 1 ? 2 : 0;
  }
  o[1] = o[0];
  o[1].creep = 100.0f;  // the seventh case printed
  put(WF_OHAN_BSAN, o);
  put(WF_OHAN_KSAN, o);
  bind();
  ASSERT_EQ(build(kOverhang), 0) << viewlog();
  ASSERT_EQ(lines(kOverhang), 2);
  EXPECT_EQ(utf(kOverhang, 3, 0), "         200.0      0.0      0.0      0.0      0.0");
  // The headings list seven cases in both forms; the values six without the creep load.
  EXPECT_EQ(utf(kOverhang, 10, 0), utf(kOverhang, 10, 1));
  EXPECT_EQ(utf(kOverhang, 23, 0), "   0.500    0.500    0.500*   0.500    0.500    0.500 ");
  EXPECT_EQ(utf(kOverhang, 23, 1), "   0.500    0.500    0.500*   0.500    0.500    0.500    1.000 ");
  EXPECT_EQ(utf(kOverhang, 27, 0), "   1.250    1.250*   1.250    1.250    1.250    1.250 ");
  EXPECT_EQ(utf(kOverhang, 19, 1).size() - utf(kOverhang, 19, 0).size(), 10u);  // a case and the tail
}

// ---- Basement boxes ------------------------------------------------------------------------

box_output_rec box(int16_t kind, int16_t supports) {
  box_output_rec o{};
  name(o.name, "B1");
  name(o.title, "BOX");
  o.spans = kind;
  o.ns = supports;
  o.list_no = 1;
  const int members[5] = {0, 4, 7, 10, 13};
  for (int k = 0; k < members[kind]; ++k) {
    o.design[k].group2 = static_cast<int16_t>(k + 1);
    o.design[k].kind = static_cast<int16_t>(k % 6 + 1);
    o.design[k].d1 = 1.3f;
    o.design[k].pitch_sug[0] = 200;
  }
  for (int s = 1; s <= supports; ++s) {
    box_reaction(o, s).support = s;
    box_reaction(o, s).vertical = 100.0f;
  }
  return o;
}

box_inp_rec box_input(int spans) {
  box_inp_rec b{};
  name(b.name, "B1");
  for (int k = 0; k < spans; ++k) b.span_len[k] = 2.0f * static_cast<float>(k + 1);
  b.bearing = 100.0f;
  b.friction = 0.5f;
  b.depth = 1.0f;
  return b;
}

// Kinds 1 and 2 fill the group-0 columns, 3 and 4 add group 1; an empty member slot prints
// blanks; no separator follows the last column; no entries print blank cells.
TEST_F(SpecialLists, BasementMemberColumns) {
  std::vector<box_output_rec> o = {box(1, 2), box(3, 4)};
  o[1].design[8].group2 = 0;  // an empty slot of group 1
  put(WF_BOX_OUTPUT, o);
  put1(WF_BOX_INP, box_input(3));
  bind();
  ASSERT_EQ(build(kBasement), 0) << viewlog();
  ASSERT_EQ(lines(kBasement), 2);
  EXPECT_EQ(utf(kBasement, 11, 0), "  1       2       3       4 ");
  EXPECT_EQ(utf(kBasement, 12, 0), "");
  EXPECT_EQ(utf(kBasement, 13, 0), " 左壁    中壁    右壁    頂版");
  EXPECT_EQ(utf(kBasement, 43, 0), "D13@200 D13@200 D13@200 D13@200");
  EXPECT_EQ(utf(kBasement, 12, 1), "  8" + std::string(15, ' ') + "10");
  EXPECT_EQ(utf(kBasement, 11, 1).size(), 7u * 8 - 4);
  EXPECT_EQ(utf(kBasement, 5, 0), " " + std::string(90, ' '));
  EXPECT_EQ(utf(kBasement, 6, 0), " " + std::string(90, ' '));
  EXPECT_EQ(utf(kBasement, 1, 0), "     BOX　［ 長 期 ］");
  golden(kBasement, "basement");
}

// Supports: the end supports take half their span, the inner ones half of both (a box of
// five supports); one support takes half of span 1; a support without length has no verdict;
// q equal to the allowable is OK.
TEST_F(SpecialLists, BasementSupportsOfFourSpans) {
  std::vector<box_output_rec> o = {box(4, 5), box(1, 1), box(1, 2)};
  o[0].list_no = 1, o[1].list_no = 2, o[2].list_no = 3;
  box_reaction(o[0], 1).vertical = 100.0f;   // A 1: q 100 = allowable
  box_reaction(o[0], 2).vertical = 300.01f;  // A 3: q past 100
  std::vector<box_inp_rec> in = {box_input(4), box_input(1), box_input(0)};
  put(WF_BOX_OUTPUT, o);
  put(WF_BOX_INP, in);
  bind();
  ASSERT_EQ(build(kSupports), 0) << viewlog();
  ASSERT_EQ(lines(kSupports), 8);
  const float want[8] = {1, 3, 5, 7, 4, 1, 0, 0};  // spans 2, 4, 6, 8 m
  for (int L = 0; L < 8; ++L) EXPECT_FLOAT_EQ(fval(kSupports, 4, L), want[L]) << L;
  EXPECT_EQ(utf(kSupports, 7, 0), "ＯＫ");
  EXPECT_EQ(utf(kSupports, 7, 1), "ＮＧ");
  EXPECT_EQ(sval(kSupports, 2, 4), 5);
  EXPECT_FLOAT_EQ(fval(kSupports, 3, 4), 100.0f);  // the fifth support's value
  EXPECT_EQ(utf(kSupports, 7, 6), "―");
  EXPECT_EQ(utf(kSupports, 7, 7), "―");
}

// Sliding: D = R is NG, just below it OK; slabs only for a box with depth, a slab of another
// kind without its title, and the bar texts.
TEST_F(SpecialLists, BasementSlidingAndSlabs) {
  std::vector<box_output_rec> o = {box(1, 2), box(1, 2)};
  for (box_output_rec& b : o) {
    b.wl1 = 30.0f, b.wr1 = 10.0f, b.wv = 40.0f;  // D = 20 + S, R = 40 x 0.5 = 20
    b.slabs = 2;
    b.slab[0].kind = 6, b.slab[0].group = 3, b.slab[0].d1 = 13, b.slab[0].pitch[1][0] = 150;
    b.slab[1].kind = 5, b.slab[1].d1 = 13, b.slab[1].d2 = 10, b.slab[1].pitch[0][0] = 200;
  }
  o[1].list_no = 2;
  std::vector<box_inp_rec> in = {box_input(1), box_input(1)};
  in[1].points = 1;
  in[1].point[0].horizontal = -0.01f;
  in[1].point[0].applied_h = 1;
  in[1].depth = 0.00005f;
  put(WF_BOX_OUTPUT, o);
  put(WF_BOX_INP, in);
  bind();
  ASSERT_EQ(build(kSliding), 0) << viewlog();
  ASSERT_EQ(lines(kSliding), 2);
  EXPECT_EQ(utf(kSliding, 12, 0), "              ＮＧ");
  EXPECT_EQ(utf(kSliding, 12, 1), "              ＯＫ");
  EXPECT_EQ(utf(kSliding, 9, 1), std::string(27, ' ') + "-0.01");
  ASSERT_EQ(build(kSlabs), 0) << viewlog();
  ASSERT_EQ(lines(kSlabs), 8);  // the second box has no depth
  EXPECT_EQ(utf(kSlabs, 2, 0), "  3  底版");
  EXPECT_EQ(utf(kSlabs, 4, 2), "長辺 端部");
  EXPECT_EQ(utf(kSlabs, 18, 2), " D13@150");
  EXPECT_EQ(utf(kSlabs, 2, 4), "");
  EXPECT_EQ(utf(kSlabs, 18, 4), "D13D10@200");
}

// A box of more supports or slab records than the record holds gives no line; one of eight
// slab records, as many as it holds, gives its 32 lines.
TEST_F(SpecialLists, BoxOfTooManySupportsIsLeftOut) {
  std::vector<box_output_rec> o = {box(1, 2), box(1, 2), box(1, 2)};
  o[0].ns = 6;
  o[1].slabs = 9;
  o[2].slabs = 8;
  put(WF_BOX_OUTPUT, o);
  put1(WF_BOX_INP, box_input(1));
  bind();
  ASSERT_EQ(build(kSupports), 0);
  EXPECT_EQ(lines(kSupports), 2);
  EXPECT_EQ(sval(kSupports, 1, 0), 2);
  EXPECT_NE(viewlog().find("BOX_OUTPUT record 0: more supports"), std::string::npos);
  EXPECT_NE(viewlog().find("BOX_OUTPUT record 1: more slab records"), std::string::npos);
  ASSERT_EQ(build(kSlabs), 0);
  EXPECT_EQ(lines(kSlabs), 32);
  EXPECT_EQ(sval(kSlabs, 1, 31), 2);
}

// An overhang whose counts pass its tables gives no line; the next one has its line.
TEST_F(SpecialLists, OverhangOfTooManySpansIsLeftOut) {
  std::vector<ohan_res_rec> o(2);
  name(o[0].name, "OH1");
  name(o[1].name, "OH2");
  o[0].spans = OHAN_SPANS + 1;
  put(WF_OHAN_BSAN, o);
  put(WF_OHAN_KSAN, o);
  bind();
  ASSERT_EQ(build(kOverhang), 0);
  ASSERT_EQ(lines(kOverhang), 1);
  EXPECT_EQ(utf(kOverhang, 0, 0), "     OH2");
  EXPECT_NE(viewlog().find("its counts pass the record's tables"), std::string::npos);
}


// ---- Sketches ------------------------------------------------------------------------------

// A king truss of span L and height H in its members' own coordinates (m), nodes 1-4.
kw_truss_rec king(float L, float H) {
  kw_truss_rec r = truss(5)[0];
  struct end {
    int16_t i, j;
    float xi, yi, xj, yj;
    int8_t kind;
  };
  const end e[5] = {{1, 2, 0, 0, L / 2, 0, TRUSS_BOTTOM}, {2, 4, L / 2, 0, L, 0, TRUSS_BOTTOM},
                    {1, 3, 0, 0, L / 2, H, TRUSS_TOP},    {3, 4, L / 2, H, L, 0, TRUSS_TOP},
                    {2, 3, L / 2, 0, L / 2, H, TRUSS_STRUT}};
  for (int m = 0; m < 5; ++m) {
    truss_member_rec& x = r.member[0][m];
    x.kind = e[m].kind, x.node_i = e[m].i, x.node_j = e[m].j;
    x.x_i = e[m].xi, x.y_i = e[m].yi, x.x_j = e[m].xj, x.y_j = e[m].yj;
  }
  return r;
}

class Sketches : public SpecialLists {
 protected:
  const std::string pdf = "C:\\DATA\\zd001\\SKETCH.PDF";
  // The calls of the sketch into the recorder and a PDF with the heading at row `margin`.
  std::string drawn(int (*sketch)(int), int mode, int margin = 0) {
    fig_recorder rec;
    EXPECT_EQ(prn_start_job(pdf, 1, 0, "1.0", 9, "", margin), 0);
    fig_record(&rec);
    EXPECT_EQ(sketch(mode), 0);
    fig_record(nullptr);
    EXPECT_EQ(prn_end_job(0), 0);
    return fig_rec_joined(rec) + "\n";
  }
  static size_t count(const std::string& s, const std::string& what) {
    size_t n = 0;
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
    return n;
  }
};

// Seven trusses give a page of six and one of one; a record of type 0 takes no slot; a node
// shared by several members is numbered once; a truss lying on y = 0 scales by its width.
TEST_F(Sketches, TrussesSixAPage) {
  std::vector<kw_truss_rec> t;
  for (int k = 0; k < 7; ++k) t.push_back(king(5.46f, 1.092f));
  t[3].shape = 0;
  t.insert(t.begin() + 5, king(4.0f, 1.0f));
  t.back() = king(6.5f, 0.0f);  // flat: all members at y = 0
  put(WF_KW_TRUSS, t);
  bind();
  const std::string calls = drawn(truss_shape_sketch, 1, 2);
  EXPECT_EQ(pdf_check::pages(plat_host_path(pdf)), 2);
  EXPECT_EQ(count(calls, "page end"), 2u);
  EXPECT_EQ(count(calls, "page heading"), 1u);  // the second page; the first has the check's
  // 7 sketches of 5 members, their captions and 4 node numbers each.
  EXPECT_EQ(count(calls, "prt lines 2"), 35u);
  EXPECT_EQ(count(calls, "fig fig_label 0 0"), 7u);
  EXPECT_EQ(count(calls, "fig fig_label 1 0"), 28u);
  // Title at row T + 3 and the caption slots: x 20, 90, 180 at y 176, then the lower row.
  EXPECT_NE(calls.find("page text 22 5 \"屋根トラス形状 ： 節点番号 \""), std::string::npos);
  EXPECT_NE(calls.find("fig fig_label 0 0 (90.00,176.00) \"キングトラス : T1  TRUSS\""), std::string::npos);
  EXPECT_NE(calls.find("fig fig_label 0 0 (180.00,90.00)"), std::string::npos);
  // The flat truss (the last, alone on the second page) is 260 / 3 mm wide.
  const size_t last = calls.rfind("page text");
  EXPECT_NE(calls.find("prt lines 2 (48.33,100.00) (91.67,100.00)", last), std::string::npos) << calls.substr(last);
  // Every point drawn lies on the page.
  const std::regex point("\\((-?\\d+\\.\\d+),(-?\\d+\\.\\d+)\\)");
  for (auto it = std::sregex_iterator(calls.begin(), calls.end(), point); it != std::sregex_iterator(); ++it) {
    EXPECT_GE(std::stod((*it)[1]), 0.0);
    EXPECT_LE(std::stod((*it)[1]), 275.0);  // mm across the printable A4 width of 293
    EXPECT_GE(std::stod((*it)[2]), 0.0);
    EXPECT_LE(std::stod((*it)[2]), 200.0);  // of its 206 mm height
  }
  kept(calls, "sketch-trusses.rec");
}

// Member numbers "[n]" at the mid-points (mode 2); shapes only (mode 0) draw no numbers.
TEST_F(Sketches, TrussMemberNumbers) {
  put1(WF_KW_TRUSS, king(5.46f, 1.092f));
  bind();
  const std::string numbered = drawn(truss_shape_sketch, 2);
  EXPECT_EQ(count(numbered, "fig fig_label 1 0"), 5u);
  EXPECT_NE(numbered.find("\"[ 5]\""), std::string::npos);
  EXPECT_EQ(count(drawn(truss_shape_sketch, 0), "fig fig_label 1 0"), 0u);
}

// Four boxes a page in two rows of two; the member numbers of the walls beside them, of the
// slabs above their middles.
TEST_F(Sketches, BoxesFourAPage) {
  std::vector<box_output_rec> o(5, box(1, 2));
  for (box_output_rec& b : o) {
    b.groups = 4;
    // Nodes 1-4 of a 4 m x 3 m box; members: bottom slab, left wall, right wall, top slab.
    const float n[4][2] = {{0, 0}, {4, 0}, {0, 3}, {4, 3}};
    for (int k = 0; k < 4; ++k) b.node[k][0] = n[k][0], b.node[k][1] = n[k][1];
    const int16_t ends[4][2] = {{1, 2}, {1, 3}, {2, 4}, {3, 4}};
    const int16_t kinds[4] = {6, 1, 3, 4};
    for (int k = 0; k < 4; ++k) {
      b.group[k].ni = ends[k][0], b.group[k].nj = ends[k][1];
      b.design[k].kind = kinds[k];
      b.design[k].group2 = static_cast<int16_t>(k + 1);
    }
  }
  put(WF_BOX_OUTPUT, o);
  bind();
  const std::string calls = drawn(basement_shape_sketch, 3);
  EXPECT_EQ(pdf_check::pages(plat_host_path(pdf)), 2);
  EXPECT_EQ(count(calls, "prt lines 2"), 20u);
  // The box fits 125 x 65 mm: scale 65 / 3 by its height. Slot 0 at (15, 100).
  EXPECT_NE(calls.find("prt lines 2 (15.00,100.00) (101.67,100.00)"), std::string::npos);
  // Wall 2 (left) x + 4, slab 1 (bottom) x + 2.
  EXPECT_NE(calls.find("fig fig_label 1 0 (19.00,131.50) \"2\""), std::string::npos);
  EXPECT_NE(calls.find("fig fig_label 1 0 (60.33,99.00) \"1\""), std::string::npos);
  EXPECT_NE(calls.find("fig fig_label 0 0 (140.00,90.00) \"B1 : BOX\""), std::string::npos);
  kept(calls, "sketch-boxes.rec");
}

}  // namespace
