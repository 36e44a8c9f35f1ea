// Vertical bearing capacity of the pile footings: the design search against capacities worked
// by hand from the long-term formula, the footing plan sizes, the records of a design, a
// master that gives no capacity, several specifications, skipped footings and the allocation
// failures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/foundation/pile_allow.h"
#include "engine/foundation/pile_vert.h"
#include "engine/foundation/si_conv.h"
#include "tests/engine/foundation/found_test.h"

namespace {

constexpr double kPi = 3.14159265358979;

// Long-term capacity of one pile (t) by Ra = [c1 c2 N Ap + (c3 Ns Ls / c4 + c5 qu Lc / c6) phi] / 3
// with c = (300, 1, 10, 5, 1, 2), N 40, Ns 15, Ls 10 m, qu 100 kN/m2, Lc 5 m.
double hand_ra(double D) {
  const double kn = (300.0 * 40.0 * kPi * D * D / 4.0 + (10.0 * 15.0 * 10.0 / 5.0 + 100.0 * 5.0 / 2.0) * kPi * D) / 3.0;
  return kn / 9.80665;
}

template <class T>
bool all_finite(const T& rec) {
  const auto* p = reinterpret_cast<const unsigned char*>(&rec);
  for (size_t off = 0; off + 4 <= sizeof rec; off += 4) {
    float v;
    std::memcpy(&v, p + off, 4);
    if (!std::isfinite(v)) return false;
  }
  return true;
}

struct footing_in {
  float NL = 40, f40 = 0, f44 = 0, f356 = 0, f360 = 0;
  int16_t s_ahon = 0;   // FTPIND entry: 1 holds 99, 2 holds the count 2
  int16_t ftftin = 1;   // FTFTIN entry of its KSLIST entry (the file holds one)
  int16_t grp = 1;      // pile list
};

class PileVert : public FoundTest {
 protected:
  // The files the step reads, then the work record in gravitational units: pile list 1 with
  // PHC piles (master record 1, group 1, item 1) of ten sizes D = 0.3 ... 1.2 m, L 10 m.
  void setup(const std::vector<footing_in>& fs, float size_x = 0, float size_y = 0) {
    found_reset();
    std::vector<kslist_rec> ks(fs.size());
    for (size_t j = 0; j < fs.size(); ++j) ks[j].ftftin = fs[j].ftftin;
    put(WF_KSLIST, ks);
    ftftin_rec ft{};
    ft.size_x = size_x, ft.size_y = size_y;
    put(WF_FTFTIN, std::vector<ftftin_rec>{ft});
    std::vector<ftpind_rec> pind(2);
    pind[0].total = FTPIND_DESIGNED;
    pind[1].total = 2;
    put(WF_FTPIND, pind);
    put(WF_FTPIL, std::vector<ftpil_rec>(1));
    zcmft_rec& z = zcmft();
    z.outp_cnt = static_cast<int32_t>(fs.size());
    ASSERT_EQ(zcmft_alloc(1), 0);
    z.pind.data[0] = pind[0], z.pind.data[1] = pind[1];
    pmas_rec& m = z.pmas2.data[0];
    m.gl_no = 1;
    group(0, 1);
    ftpil_rec& pl = z.plst.data[0];
    pl.master = 1, pl.group[0] = 1, pl.entry[0] = 1;
    pl.spacing = 2.5f, pl.edge = 1.0f, pl.length = 10.0f;
    pl.tip_n = 40, pl.ns = 15, pl.ls = 10, pl.lc = 5;
    pl.qu = static_cast<float>(grav_force(100.0));
    sizes(0, 0, 10, 300.0f);
    for (size_t j = 0; j < fs.size(); ++j) {
      ftoutp_rec& o = z.outp.data[j];
      std::snprintf(o.name, sizeof o.name, "F%d", static_cast<int>(j % 99) + 1);
      o.lflg = 1, o.grp = fs[j].grp, o.ksl = static_cast<int16_t>(j + 1);
      o.s_ahon = fs[j].s_ahon;
      o.NL = fs[j].NL, o.f40 = fs[j].f40, o.f44 = fs[j].f44;
      o.f356 = fs[j].f356, o.f360 = fs[j].f360;
    }
  }
  // Group t of master record 1 with pile kind `kind`; item 1 with the coefficients above.
  pmas_item& group(int t, int kind) {
    pmas_kind& g = zcmft().pmas2.data[0].groups[t];
    g.kind_no = static_cast<int8_t>(kind);
    pmas_item& it = g.items[0];
    const float c[6] = {300, 1, 10, 5, 1, 2};
    for (int j = 0; j < 6; ++j) it.f[PMAS_COEF + j] = c[j];
    it.f[PMAS_CONC_FC] = 800.0f;
    return it;
  }
  // Size entries [from, to) of specification p: diameters first + 100 k (mm).
  void sizes(int p, int from, int to, float first) {
    ftpil_rec& pl = zcmft().plst.data[0];
    for (int k = 0; k < FTPIL_SIZES; ++k)
      pl.size[p][k].dia = k >= from && k < to ? first + 100.0f * static_cast<float>(k) : 0.0f;
  }
  s_kihon_rec sk(int i) { return zcmft().skihon.data[i]; }
};

TEST(FootingPlanSize, EveryPileCountByHand) {
  // b = 2.5 x 0.4 = 1.0 m, d = 1.0 x 0.4 = 0.4 m, e = 0: 2d + e = 0.8 m.
  struct row { int n; double len, wid; } rows[] = {
      {1, 0.8, 0.8}, {2, 1.8, 0.8}, {3, 2.8, 0.8}, {4, 1.8, 1.8},
      {5, 0.8 + std::sqrt(2.0), 0.8 + std::sqrt(2.0)}, {6, 2.8, 1.8},
      {7, 0.8 + std::sqrt(8.0), 0.8 + std::sqrt(2.0)}, {8, 0.8 + std::sqrt(8.0), 0.8 + std::sqrt(2.0)},
      {9, 2.8, 2.8}, {10, 0, 0}, {0, 0, 0}};
  for (const row& w : rows) {
    pile_rdat r;
    r.n = w.n, r.D = 0.4, r.spacing = 2.5, r.edge = 1.0;
    r.w = 1.0, r.Df = 1.5, r.ganma = 2.0;
    footing_plan_size(r);
    EXPECT_NEAR(r.length, w.len, 1e-9) << w.n;
    EXPECT_NEAR(r.width, w.wid, 1e-9) << w.n;
    EXPECT_NEAR(r.Wf, w.len * w.wid * (2.0 * 1.5 + 1.0), 1e-9) << w.n;
  }
  pile_rdat five;
  five.n = 5, five.D = 0.4, five.spacing = 2.5, five.edge = 1.0;
  footing_plan_size(five);
  EXPECT_NEAR(five.length, 2.2142, 5e-5);
  // Negative factors are distances (m); a negative edge distance adds one diameter.
  pile_rdat neg;
  neg.n = 2, neg.D = 0.4, neg.spacing = -1.2, neg.edge = -0.5;
  footing_plan_size(neg);
  EXPECT_NEAR(neg.length, 2 * 0.5 + 0.4 + 1.2, 1e-9);
  EXPECT_NEAR(neg.width, 2 * 0.5 + 0.4, 1e-9);
  // Once sized, the footing keeps its size.
  neg.n = 9;
  footing_plan_size(neg);
  EXPECT_NEAR(neg.length, 2.6, 1e-9);
}

TEST_F(PileVert, SearchOutcomes) {
  struct row {
    const char* what;
    footing_in f;
    uint8_t fixed_dia;
    int from, to;  // size entries present
    int n, dia;
  } rows[] = {
      {"free/free, the first pair", {40}, 0, 0, 10, 1, 1},
      {"free/free, the second size", {60}, 0, 0, 10, 1, 2},
      {"free/free, two piles of the seventh size", {600}, 0, 0, 10, 2, 7},
      {"free/free, nothing passes: 9 piles of the tenth size", {100000}, 0, 0, 10, 9, 10},
      {"free/free, nothing passes with four sizes: no pile", {100000}, 0, 0, 4, 0, 0},
      {"free/free, the first size entry empty: no pile", {40}, 0, 1, 10, 0, 0},
      {"count 99 is free", {40, 0, 0, 0, 0, 1}, 0, 0, 10, 1, 1},
      {"an entry above the count is free", {40, 0, 0, 0, 0, 3}, 0, 0, 10, 1, 1},
      {"fixed diameter: the counts", {200}, 2, 0, 10, 3, 2},
      {"fixed diameter, nothing passes: 9 piles of it", {100000}, 2, 0, 10, 9, 2},
      {"fixed diameter without its size entry: no pile", {40}, 5, 0, 4, 0, 0},
      {"fixed count: the sizes", {200, 0, 0, 0, 0, 2}, 0, 0, 10, 2, 3},
      {"fixed count, nothing passes: the tenth size", {100000, 0, 0, 0, 0, 2}, 0, 0, 10, 2, 10},
      {"fixed count, nothing passes: the last size present", {100000, 0, 0, 0, 0, 2}, 0, 0, 4, 2, 4},
      {"fixed count and diameter", {100000, 0, 0, 0, 0, 2}, 1, 0, 10, 2, 1},
      {"fixed count, the first size entry empty: no size", {40, 0, 0, 0, 0, 2}, 0, 1, 10, 2, 0},
      {"case 1 (short term) governs", {40, 60}, 0, 0, 10, 1, 2},
      {"case 6 takes the negative-loading force", {40, 0, 10, 0, 60}, 0, 0, 10, 1, 2},
      {"a negative-loading force of 0.00005 is ignored", {40, 0, 10, 0, 0.00005f}, 0, 0, 10, 1, 1},
  };
  for (const row& w : rows) {
    setup({w.f});
    zcmft().plst.data[0].fixed_size[0] = w.fixed_dia;
    sizes(0, w.from, w.to, 300.0f);
    ASSERT_EQ(pile_vertical_capacity(0), 0) << w.what;
    const s_kihon_rec s = sk(0);
    EXPECT_EQ(s.n[0], w.n) << w.what;
    EXPECT_EQ(s.dia_no[0], w.dia) << w.what;
    EXPECT_EQ(zcmft().dan.data[0].b[1], w.dia) << w.what;
    EXPECT_TRUE(all_finite(s)) << w.what;
    if (w.dia > 0) {
      const double D = (300.0 + 100.0 * (w.dia - 1)) / 1000.0;
      EXPECT_FLOAT_EQ(s.D[0], static_cast<float>(D * 1000.0)) << w.what;
      EXPECT_NEAR(s.design[0][0], w.n * hand_ra(D), 1e-3 * w.n * hand_ra(D)) << w.what;
      EXPECT_NEAR(s.design[0][1], 2 * w.n * hand_ra(D), 2e-3 * w.n * hand_ra(D)) << w.what;
      const bool passes = w.f.NL <= w.n * hand_ra(D);
      EXPECT_EQ(s.ratio[0][0] <= 1.0f, passes) << w.what;
      EXPECT_NEAR(s.ratio[0][0], w.f.NL / (w.n * hand_ra(D)), 1e-3 * s.ratio[0][0]) << w.what;
    }
  }
}

// A size passes while the long-term load is within its capacity: at 0.999 of one pile of the
// first size it is taken, at 1.001 the search goes on to the second.
TEST_F(PileVert, AtItsCapacityTheFirstSizePassesAndJustAboveTheNextIsTaken) {
  for (const double f : {0.999, 1.001}) {
    footing_in in;
    in.NL = static_cast<float>(f * hand_ra(0.3));
    setup({in});
    ASSERT_EQ(pile_vertical_capacity(0), 0) << f;
    const s_kihon_rec s = sk(0);
    EXPECT_EQ(s.n[0], 1) << f;
    EXPECT_EQ(s.dia_no[0], f < 1 ? 1 : 2) << f;
  }
}

TEST_F(PileVert, RecordsOfOneDesign) {
  footing_in f;
  f.NL = 60, f.f40 = 5, f.f356 = -7, f.f44 = 3;
  setup({f});
  zcmft().outp.data[0].Df = 1.5f;
  ASSERT_EQ(pile_vertical_capacity(0), 0);
  EXPECT_TRUE(logged("af_writ( F_S_KIHON,   0,   1, zcmft.skihon )"));
  EXPECT_TRUE(logged("af_writ( F_FTVERP,    0,   1, zcmft.verp )"));
  // S_KIHON in t: one pile of 0.4 m; no footing weight (no load per area, no unit weight).
  const auto s = get<s_kihon_rec>(WF_S_KIHON);
  ASSERT_EQ(s.size(), 1u);
  EXPECT_FLOAT_EQ(s[0].NL, 60.0f);
  EXPECT_FLOAT_EQ(s[0].inc[0], 5.0f);
  EXPECT_FLOAT_EQ(s[0].inc[1], -7.0f);
  EXPECT_FLOAT_EQ(s[0].inc[2], 3.0f);
  EXPECT_FLOAT_EQ(s[0].inc[3], -3.0f);
  EXPECT_FLOAT_EQ(s[0].short_load[0][0], 65.0f);
  EXPECT_FLOAT_EQ(s[0].short_load[0][1], 53.0f);
  EXPECT_NEAR(s[0].design[0][0], 74.749, 1e-3);
  EXPECT_EQ(s[0].pile_list, 1);
  EXPECT_EQ(s[0].n[0], 1);
  EXPECT_EQ(s[0].dia_no[0], 2);
  EXPECT_EQ(s[0].kind[0], 1);
  EXPECT_EQ(s[0].f2001, 1);
  EXPECT_EQ(s[0].n[1], 0);
  EXPECT_EQ(s[0].design[1][0], 0.0f);
  EXPECT_NEAR(s[0].ratio[0][1], 65.0 / (2 * 74.749), 1e-4);
  // FTVERP in SI units: 733.04 kN per pile.
  const auto v = get<ftverp_rec>(WF_FTVERP);
  ASSERT_EQ(v.size(), 1u);
  EXPECT_NEAR(v[0].Ra[0], 733.04, 0.01);
  EXPECT_NEAR(v[0].Ra[1], 1466.08, 0.02);
  EXPECT_NEAR(v[0].design[0], 733.04, 0.01);
  EXPECT_EQ(v[0].kind, 1);
  EXPECT_EQ(v[0].route, 1);
  EXPECT_EQ(v[0].specs, 1);
  EXPECT_EQ(v[0].n, 1);
  EXPECT_EQ(v[0].dia_no, 2);
  EXPECT_EQ(v[0].tip_depth, 1150);
  EXPECT_FLOAT_EQ(v[0].D, 400.0f);
  EXPECT_NEAR(v[0].Ap, kPi * 0.04, 1e-6);
  EXPECT_NEAR(v[0].phi, kPi * 0.4, 1e-6);
  EXPECT_FLOAT_EQ(v[0].N, 40.0f);
  EXPECT_FLOAT_EQ(v[0].Ns[0], 15.0f);
  EXPECT_FLOAT_EQ(v[0].Ls[0], 10.0f);
  EXPECT_NEAR(v[0].qu[0], 100.0f, 1e-3);
  EXPECT_FLOAT_EQ(v[0].Lc[0], 5.0f);
  EXPECT_EQ(v[0].Nh[0], 0.0f);  // node piles only
  EXPECT_FLOAT_EQ(v[0].c[0], 300.0f);
  EXPECT_FLOAT_EQ(v[0].c[5], 2.0f);
  EXPECT_NEAR(v[0].Fc, 800 * 0.0980665, 1e-4);
  EXPECT_NEAR(v[0].fc_long, 200 * 0.0980665, 1e-4);  // PHC: Fc / 4
  EXPECT_EQ(zcmft().outp.data[0].shon, 1);
}

// The rows in the Order's combinations by snow region. NL = 60 t holds the long-term snow of
// a multi-snow area, 0.7 S of the footing's S = 20 t (G + P = 46): the long-term row G + P +
// 0.7 S = 60; the seismic rows G + P + 0.35 S + K, their increments over NL 5 - 7 = -2, -7 - 7
// = -14, 3 - 7 = -4 and -3 - 7 = -10 (they took the long-term snow), so that the short-term
// loads are 58 and 46. A general area and no snow: 5, -7, 3, -3, and 65 and 53.
TEST_F(PileVert, TheRowsTakeTheOrdersCombinations) {
  for (const int16_t kind : {int16_t{2}, int16_t{1}, int16_t{0}}) {
    SCOPED_TRACE(kind);
    footing_in f;
    f.NL = 60, f.f40 = 5, f.f356 = -7, f.f44 = 3;
    setup({f});
    zcmft().outp.data[0].NS = 20;
    snow_region(kind);
    ASSERT_EQ(pile_vertical_capacity(0), 0);
    const s_kihon_rec s = get<s_kihon_rec>(WF_S_KIHON).at(0);
    const double shift = kind == 2 ? -7.0 : 0.0;
    EXPECT_FLOAT_EQ(s.NL, 60.0f);
    EXPECT_NEAR(s.long_load[0], 60.0, 1e-4);
    const double inc[4] = {5, -7, 3, -3};
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(s.inc[j], inc[j] + shift, 1e-5) << j;
    EXPECT_NEAR(s.short_load[0][0], 65.0 + shift, 1e-4);
    EXPECT_NEAR(s.short_load[0][1], 53.0 + shift, 1e-4);
  }
}

TEST_F(PileVert, FootingWeightFromTheFirstArrangementOrTheFootingList) {
  // Five piles fixed, sizes from 0.4 m: the first tried (0.4 m) fails and sizes the footing
  // (2.2142 m square), the 0.5 m piles carry it with that weight.
  footing_in f;
  f.NL = 400, f.s_ahon = 2;
  setup({f});
  zcmft().pind.data[1].total = 5;
  sizes(0, 0, 10, 400.0f);
  ftoutp_rec& o = zcmft().outp.data[0];
  o.w = 1.0f, o.Df = 1.0f, o.ganma = 2.0f;
  ASSERT_EQ(pile_vertical_capacity(0), 0);
  const double side = 0.8 + 1.414213562373;
  EXPECT_EQ(sk(0).n[0], 5);
  EXPECT_EQ(sk(0).dia_no[0], 2);
  EXPECT_NEAR(sk(0).Wf[0], side * side * 3.0, 1e-4);
  EXPECT_NEAR(sk(0).long_load[0], 400 + side * side * 3.0, 1e-3);
  // A footing list size is kept whatever the count: 3 x 2 m.
  setup({f}, 3.0f, 2.0f);
  zcmft().outp.data[0].w = 1.0f, zcmft().outp.data[0].Df = 1.0f, zcmft().outp.data[0].ganma = 2.0f;
  ASSERT_EQ(pile_vertical_capacity(0), 0);
  EXPECT_NEAR(sk(0).Wf[0], 6.0 + 6.0 * 2.0, 1e-5);
}

// A master entry whose method gives no capacity: the search finds no pile, says so in the
// record (count 0, diameter number 0, capacities 0) and the run log, and writes no inf or NaN.
TEST_F(PileVert, NoCapacityFindsNoPile) {
  struct row { const char* what; int guideline, kind; } rows[] = {
      {"cast-in-place route A without a ground capacity", 1, PK_CAST},
      {"certified method without coefficients", 5, PK_PHC_DRIVEN},
  };
  for (const row& w : rows) {
    setup({footing_in{}});
    zcmft_rec& z = zcmft();
    z.pmas2.data[0].gl_no = static_cast<int8_t>(w.guideline);
    group(0, w.kind).f[PMAS_COEF] = 0.0f;
    if (w.kind == PK_CAST)
      for (int k = 0; k < FTPIL_SIZES; ++k) z.plst.data[0].size[0][k].dia = 1.0f + 0.1f * k;
    const std::string before = runlog();
    ASSERT_EQ(pile_vertical_capacity(0), 0) << w.what;
    const s_kihon_rec s = sk(0);
    EXPECT_EQ(s.n[0], 0) << w.what;
    EXPECT_EQ(s.dia_no[0], 0) << w.what;
    EXPECT_EQ(s.design[0][0], 0.0f) << w.what;
    EXPECT_EQ(s.ratio[0][0], 0.0f) << w.what;
    EXPECT_EQ(s.kind[0], w.kind) << w.what;
    const auto v = get<ftverp_rec>(WF_FTVERP);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].n, 0) << w.what;
    EXPECT_EQ(v[0].design[0], 0.0f) << w.what;
    EXPECT_TRUE(all_finite(s) && all_finite(v[0])) << w.what;
    EXPECT_NE(runlog().find("design capacity 0", before.size()), std::string::npos) << w.what;
  }
}

// Every specification with a master entry is designed in its own column, from the pile list's
// soil values: a node pile lowers N to 30 for itself only.
TEST_F(PileVert, SpecificationsWithAMasterEntry) {
  setup({footing_in{}});
  zcmft_rec& z = zcmft();
  pmas_item& node = group(1, PK_NODE);
  node.f[PMAS_COEF] = 100.0f;
  ftpil_rec& pl = z.plst.data[0];
  pl.group[0] = 2, pl.entry[0] = 1;  // node piles
  pl.group[2] = 1, pl.entry[2] = 1;  // PHC, after an empty specification
  for (int k = 0; k < FTPIL_SIZES; ++k) {
    pl.size[0][k].dia = 400.0f, pl.size[0][k].dia2 = 500.0f;
    pl.size[2][k].dia = 300.0f + 100.0f * k;
  }
  ASSERT_EQ(pile_vertical_capacity(0), 0);
  const s_kihon_rec s = sk(0);
  EXPECT_EQ(s.kind[0], PK_NODE);
  EXPECT_EQ(s.n[0], 1);
  EXPECT_EQ(s.n[1], 0);
  EXPECT_EQ(s.D[1], 0.0f);
  EXPECT_EQ(s.kind[2], PK_PHC_DRIVEN);
  EXPECT_EQ(s.dia_no[2], 1);
  EXPECT_NEAR(s.design[2][0], hand_ra(0.3), 1e-3 * hand_ra(0.3));
  const ftverp_rec& v = z.verp.data[0];
  EXPECT_EQ(v.specs, 2);
  EXPECT_EQ(v.kind, PK_PHC_DRIVEN);
  EXPECT_FLOAT_EQ(v.N, 40.0f);
  EXPECT_EQ(v.D2, 0.0f);  // the node diameter belongs to the node piles
  EXPECT_EQ(z.dan.data[0].b[1], 1);
  EXPECT_EQ(z.dan.data[0].b[2], 0);
  EXPECT_EQ(z.dan.data[0].b[3], 1);
}

// A footing without its footing list entry gets no record and the next footing takes the
// record number; a footing without a pile list still gets an empty record.
TEST_F(PileVert, SkippedFootingsKeepTheOthersNumbers) {
  footing_in missing, no_list, last;
  missing.ftftin = 7;
  no_list.grp = 0;
  last.NL = 60;
  setup({footing_in{}, missing, no_list, last});
  ASSERT_EQ(pile_vertical_capacity(0), 0);
  const zcmft_rec& z = zcmft();
  EXPECT_EQ(z.outp.data[0].shon, 1);
  EXPECT_EQ(z.outp.data[1].shon, 0);
  EXPECT_EQ(z.outp.data[2].shon, 2);
  EXPECT_EQ(z.outp.data[3].shon, 3);
  const auto s = get<s_kihon_rec>(WF_S_KIHON);
  const auto v = get<ftverp_rec>(WF_FTVERP);
  ASSERT_EQ(s.size(), 3u);
  ASSERT_EQ(v.size(), 3u);
  EXPECT_FLOAT_EQ(s[0].NL, 40.0f);
  EXPECT_FLOAT_EQ(s[2].NL, 60.0f);
  const s_kihon_rec zero_s{};
  const ftverp_rec zero_v{};
  EXPECT_EQ(std::memcmp(&s[1], &zero_s, sizeof zero_s), 0);
  EXPECT_EQ(std::memcmp(&v[1], &zero_v, sizeof zero_v), 0);
  EXPECT_TRUE(logged("pile footing 2 (F2): KSLIST 2 or its footing list entry cannot be read"));
  // A footing with a load that is not a number is skipped the same way.
  setup({footing_in{}, last});
  zcmft().outp.data[0].NL = std::nanf("");
  ASSERT_EQ(pile_vertical_capacity(0), 0);
  EXPECT_EQ(zcmft().outp.data[0].shon, 0);
  EXPECT_EQ(zcmft().outp.data[1].shon, 1);
  ASSERT_EQ(wfc_rcnt(WF_S_KIHON), 1);
}

TEST_F(PileVert, NoFootingAndAllocationFailures) {
  setup({footing_in{}});
  zcmft().outp.data[0].lflg = 0;
  put(WF_S_KIHON, std::vector<s_kihon_rec>(2));
  EXPECT_EQ(pile_vertical_capacity(0), -1);
  EXPECT_EQ(wfc_rcnt(WF_S_KIHON), 0);  // cleared and left empty
  EXPECT_EQ(wfc_rcnt(WF_FTVERP), 0);
  EXPECT_EQ(pile_vertical_capacity(1), -1);

  const char* lines[] = {"!! Malloc Error : rdat\n", "!! Malloc Error : rkaj\n"};
  for (int k = 0; k < 2; ++k) {
    setup({footing_in{}});
    put(WF_S_KIHON, std::vector<s_kihon_rec>(2));
    seam_alloc_bind(failing_alloc);
    g_fail_at = k;
    EXPECT_EQ(pile_vertical_capacity(0), -1);
    seam_alloc_bind(nullptr);
    EXPECT_EQ(g_fail_at, -1);
    EXPECT_TRUE(logged(lines[k]));
    EXPECT_EQ(wfc_rcnt(WF_S_KIHON), 2);  // nothing written
    EXPECT_EQ(zcmft().outp.data[0].shon, 0);
  }
}

}  // namespace
