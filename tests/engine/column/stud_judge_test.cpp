// The judgements of the stud check at their limits: a wall pier or a column made by hand (one
// stud of 38 x 89 mm, 33.82 cm², two end studs, side groups of two at full plate strength so
// that an end group's allowable is the single stud's), each NG test with its value set to
// 0.999 and 1.001 of its limit, the NG bytes expected only above it; the wall-end hardware
// codes likewise.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "common/recfile/records/stud.h"
#include "common/recfile/records/wallframe.h"
#include "engine/column/stud_work.h"

namespace {

constexpr double kA1 = 3.8 * 8.9;  // cm² of one stud

struct StudJudge : ::testing::Test {
  wt_elm_rec elm{};
  void SetUp() override { stud_reset(); }
  void TearDown() override { stud_reset(); }
  // A pier of 10 studs with two at each end; allowables in N/mm² (x 100 x cm² gives N).
  stud_work pier() {
    stud_work w;
    w.e = &elm;
    w.ne = 2, w.ns = 10;
    w.side[0] = w.side[1] = 2;
    w.sec.A = 2 * kA1;
    w.na[0] = 40000, w.nb[0] = 80000;  // N
    w.n_stud = 5;                       // kN per stud, long-term
    for (int i = 0; i < 4; ++i) w.al.sht[i] = 10, w.al.lng[i] = 5;
    w.al.fv[0] = w.al.fv[1] = 30;
    for (auto& d : w.al.med)
      for (double& v : d) v = 30;
    return w;
  }
  kw_cd2x4_rec judged(stud_work& w) {
    kw_cd2x4_rec r{};
    tatewaku_judge(w, r);
    return r;
  }
  static uint8_t code(const stud_work& w, int k, int off) {
    return reinterpret_cast<const uint8_t*>(&w.mow)[160 * k + off];
  }
};

// Snow on the pier: short-term (kind 1, the short-term factor 0.5) or heavy (kind 2, the
// long-term factor 1.0 governing); the end studs' share m; the medium allowable `which`
// (0 compression, 4 bearing) of the case at 10 N/mm², and the snow load that makes
// (s n_snow) / studs / A = 100 x 10 x f / share N/cm².
void snow_load(stud_work& w, snows_rec& s, int kind, int which, double m, double share, double f) {
  const double factor = kind == 1 ? 0.5 : 1.0;
  s.kind = static_cast<int16_t>(kind);
  s.f_short = kind == 1 ? 0.5f : 0.1f;
  s.f_long = kind == 2 ? 1.0f : 0.0f;
  w.m[0] = w.m[1] = m;
  w.al.med[kind - 1][which] = 10;
  w.n_snow = 100 * 10 * f * 10 * (2 * kA1) / share / 1000 / factor;
}

// Bits of r.ng as a mask, compression (bit 0) to out-of-plane combined (bit 5).
int ng_mask(const kw_cd2x4_rec& r) {
  int m = 0;
  for (int i = 0; i < 6; ++i) m |= r.ng[i] ? 1 << i : 0;
  return m;
}

// The force table takes the Order's combinations. A pier whose long-term axial force holds
// the long-term snow of a multi-snow area (stage 0 adds 0.7 S): G + P = 37.54 kN, S = 36.2 kN,
// so the record's long-term part is 37.54 + 0.7 x 36.2 = 62.88 kN; moments and shears hold no
// snow. By hand: long-term N = G + P = 37.54 (the judgement adds the snow cases: G + P + S =
// 73.74 against 1.6, G + P + 0.7 S = 62.88 against 1.43); the snow column G + P + S = 73.74;
// seismic and wind G + P + 0.35 S = 50.21 (the seismic moments -(1.0 + 2.0 + 0.35 x 0.4) =
// -3.14 at the top); in a general area (kind 1, nothing held) 37.54, 73.74, 37.54, 37.54.
TEST_F(StudJudge, TheForceTableTakesTheOrdersCombinations) {
  for (const int16_t kind : {int16_t{2}, int16_t{1}}) {
    SCOPED_TRACE(kind);
    snows_rec s{};
    s.kind = kind;
    s.f_long = 0.7f, s.f_short = 1.0f, s.f_seismic_beam = 0.35f, s.f_seismic = 0.35f, s.f_wind = 0.35f;
    stud_st().snows = s;
    stud_work w = pier();
    const double gp = 37.54, S = 36.2, held = kind == 2 ? 0.7 : 0.0;
    w.fow.N[0] = static_cast<float>(gp + held * S);
    w.fow.N[1] = static_cast<float>(S);
    w.fow.M_top[0] = 1.0f, w.fow.M_top[1] = 0.4f, w.fow.M_top[2] = 2.0f;
    w.wfow = w.fow;
    ASSERT_EQ(tatewaku_force(w, 0, 1, &elm), 0);
    const double e = 2e-5;  // the records' single precision and the 1e-9 of every part
    EXPECT_NEAR(w.ft[0][SF_LONG], gp, e);
    EXPECT_NEAR(w.ft[0][SF_SNOW], gp + S, e);
    const double lateral = kind == 2 ? gp + 0.35 * S : gp;
    for (int c : {SF_SEIS_P, SF_SEIS_N, SF_WIND_P, SF_WIND_N}) EXPECT_NEAR(w.ft[0][c], lateral, e) << c;
    EXPECT_NEAR(w.n_stud, gp / 10, e);
    EXPECT_NEAR(w.ft[1][SF_LONG], -(1.0 + held * 0.4), e);
    EXPECT_NEAR(w.ft[1][SF_SNOW], -(1.0 + 0.4), e);
    EXPECT_NEAR(w.ft[1][SF_SEIS_P], -(1.0 + 2.0 + (kind == 2 ? 0.35 : 0.0) * 0.4), e);
    // The judgement's snow cases from the long-term axial force: G + P + S per stud, and in a
    // multi-snow area G + P + 0.7 S.
    kw_cd2x4_rec r{};
    tatewaku_judge(w, r);
    EXPECT_NEAR(r.snow_stud[0], (gp + S) / 10 * 1000, 0.05);
    if (kind == 2) {
      EXPECT_NEAR(r.snow_stud[1], (gp + 0.7 * S) / 10 * 1000, 0.05);
    }
  }
}

TEST_F(StudJudge, EveryWallJudgementAtItsLimit) {
  struct row {
    const char* name;
    int mask;  // NG bytes above the limit
    void (*set)(stud_work& w, snows_rec& s, double f);
  };
  static const row rows[] = {
      // Long-term: the stud force Ns = 5000 N against the group's allowables.
      // (m = 0.5 keeps the end stud at a quarter of Ns.)
      {"compression", 1,
       [](stud_work& w, snows_rec&, double f) {
         w.m[0] = w.m[1] = 0.5;
         w.na[0] = 5000 / f;
       }},
      {"bearing", 4,
       [](stud_work& w, snows_rec&, double f) {
         w.m[0] = w.m[1] = 0.5;
         w.nb[0] = 5000 / f;
       }},
      // End stud: F = Ns m / 2 against na / 2 (one stud of the group of two) and nb / 2.
      {"end compression", 2, [](stud_work& w, snows_rec&, double f) { w.m[0] = 2 * 20000 * f / 5000; }},
      {"end bearing", 8,
       [](stud_work& w, snows_rec&, double f) {
         w.na[0] = 1e6;
         w.m[0] = 2 * 40000 * f / 5000;
       }},
      // Short-term: the end compression of case 2 (3) per stud against 100 fc (100 fv) x A1.
      {"seismic end compression", 2,
       [](stud_work& w, snows_rec&, double f) { w.nc[2][0] = 100 * 10 * kA1 * 2 * f; }},
      {"wind end compression", 2,
       [](stud_work& w, snows_rec&, double f) { w.nc[3][1] = 100 * 10 * kA1 * 2 * f; }},
      {"seismic end bearing", 8,
       [](stud_work& w, snows_rec&, double f) {
         w.al.sht[0] = 100;
         w.nc[2][1] = 100 * 30 * kA1 * 2 * f;
       }},
      // Capacity case: the short-term allowables times 1.5.
      {"capacity end compression", 2,
       [](stud_work& w, snows_rec&, double f) { w.nc[4][0] = 1.5 * 100 * 10 * kA1 * 2 * f; }},
      {"capacity end bearing", 8,
       [](stud_work& w, snows_rec&, double f) {
         w.al.sht[0] = 100;
         w.nc[4][0] = 1.5 * 100 * 30 * kA1 * 2 * f;
       }},
      // Snow: (N + s n_snow) / studs / A against 100 x the medium allowables; the end stud
      // takes m / w of it, here m = 0.5 so that the end checks stay at half.
      {"short-term snow compression", 1,
       [](stud_work& w, snows_rec& s, double f) { snow_load(w, s, 1, 0, 0.5, 1, f); }},
      {"short-term snow bearing", 4, [](stud_work& w, snows_rec& s, double f) { snow_load(w, s, 1, 4, 0.5, 1, f); }},
      // The end stud: m / 2 x Np / studs / A1 = 4 x Np / studs / A with m = 4.
      {"short-term snow end compression", 2,
       [](stud_work& w, snows_rec& s, double f) { snow_load(w, s, 1, 0, 4, 4, f); }},
      {"heavy snow compression", 1, [](stud_work& w, snows_rec& s, double f) { snow_load(w, s, 2, 0, 0.5, 1, f); }},
      // Out-of-plane wind on an exterior wall, the studs at spacing (the two end studs'
      // width): τ = 1.5 Q / (A1 x 2) against 100 fs, and N / 2 / A1 + (fc / fb) M x 100 /
      // (Z1 x 2) against 100 fc, Z1 = 3.8 x 8.9² / 6 cm³, N = 5000 N.
      {"out-of-plane shear", 16,
       [](stud_work& w, snows_rec&, double f) {
         w.exterior = true;
         w.sec.Z[0] = 2 * 3.8 * 8.9 * 8.9 / 6;
         w.oop_w[0] = 1;
         w.oop_Q[0] = 100 * 10 * f * 2 * kA1 / 1.5;
       }},
      {"out-of-plane compression and bending", 32,
       [](stud_work& w, snows_rec&, double f) {
         w.exterior = true;
         const double z1 = 3.8 * 8.9 * 8.9 / 6;
         w.sec.Z[0] = 2 * z1;
         w.oop_w[0] = 1;
         w.oop_M[0] = (100 * 10 * f - 5000 / 2 / kA1) * z1 * 2 / 100;
       }},
  };
  for (const row& r : rows)
    for (const double f : {0.999, 1.001}) {
      stud_reset();
      stud_work w = pier();
      snows_rec s{};
      r.set(w, s, f);
      stud_st().snows = s;
      const kw_cd2x4_rec rec = judged(w);
      EXPECT_EQ(ng_mask(rec), f > 1 ? r.mask : 0) << r.name << " " << f;
    }
}

TEST_F(StudJudge, ColumnCompressionAndSnowAtTheirLimits) {
  for (const double f : {0.999, 1.001}) {
    // Long-term: Ns / na from 1.0 on.
    stud_work w = pier();
    w.column = true;
    w.ft[0][SF_LONG] = 5 * f;  // kN
    w.na[0] = 5000;
    EXPECT_EQ(judged(w).judge[0], f > 1 ? 2 : 1) << f;
    // Short-term snow: (N + s n_snow) / (100 fc A) above 1.0.
    snows_rec s{};
    s.kind = 1, s.f_short = 0.5f;
    stud_st().snows = s;
    stud_work c = pier();
    c.column = true;
    c.na[0] = 1e9;
    c.al.med[0][0] = 10;
    c.n_snow = 100 * 10 * (2 * kA1) * f / 1000 / 0.5;
    const kw_cd2x4_rec r = judged(c);
    EXPECT_EQ(r.ng[0], f > 1 ? 1 : 0) << f;
    EXPECT_NEAR(r.ratio_snow[0], f, 1e-6);
    stud_reset();
  }
}

// A CLT pier of 91 cm (panel 500 cm²) with end columns of 10.5 x 10.5 cm at both ends, no
// adjoining beams: the panel's axial force against its allowable, an end column's share
// b N / (b + b + L) against its own, the short-term and capacity end compression per column
// against 100 fc (x 1.5), the panel's snow ratio L (N + s n_snow) / (b + b + L) / A against
// 100 x its medium allowable, and the end-column hardware like a hold-down.
TEST_F(StudJudge, CltJudgementsAtTheirLimits) {
  struct row {
    const char* name;
    int mask;
    void (*set)(stud_work& w, snows_rec& s, double f);
  };
  static const row rows[] = {
      {"panel compression", 1,
       [](stud_work& w, snows_rec&, double f) {
         w.ft[0][SF_LONG] = 10;
         w.na[0] = 10000 / f;
       }},
      {"end column compression", 2,
       [](stud_work& w, snows_rec&, double f) {
         w.ft[0][SF_LONG] = 10;
         for (auto& c : w.col) c.na_long = 10.5 * 10000 / 112 / f;
       }},
      {"seismic end column compression", 2,
       [](stud_work& w, snows_rec&, double f) { w.nc[2][0] = 100 * 10 * 110.25 * f; }},
      {"capacity end column compression", 2,
       [](stud_work& w, snows_rec&, double f) { w.nc[4][1] = 1.5 * 100 * 10 * 110.25 * f; }},
      {"panel snow compression", 1,
       [](stud_work& w, snows_rec& s, double f) {
         s.kind = 1, s.f_short = 0.5f;
         w.al.med[0][0] = 10;
         w.n_snow = 100 * 10 * 500 * f * 112 / 91 / 1000 / 0.5;
       }},
  };
  for (const row& r : rows)
    for (const double f : {0.999, 1.001}) {
      stud_reset();
      stud_work w = pier();
      w.clt = true;
      w.L = 91;
      w.sec.A = 500;
      w.na[0] = 1e9;
      for (auto& c : w.col) {
        c.on = true;
        c.b = c.d = 10.5;
        c.sec.A = 110.25;
        c.na_long = 1e9;
        c.fc_short = 10;
        c.med_fc[0] = c.med_fc[1] = 1e3;
      }
      snows_rec s{};
      r.set(w, s, f);
      stud_st().snows = s;
      EXPECT_EQ(ng_mask(judged(w)), f > 1 ? r.mask : 0) << r.name << " " << f;
    }
  // The end-column hardware: 20 kN, times its factor 1.5 at capacity.
  for (const double f : {0.999, 1.001}) {
    stud_work w = pier();
    w.clt = true;
    w.L = 91;
    w.sec.A = 500;
    w.clt_cap[0] = 20000;
    w.nt[0][0] = -20000 * f;
    w.nt[4][0] = -30000 * f;
    judged(w);
    EXPECT_EQ(code(w, 0, MOW_B_CLT_HOLD), f > 1 ? 2 : 1) << f;
    EXPECT_EQ(code(w, 4, MOW_B_CLT_HOLD), f > 1 ? 2 : 1) << f;
  }
}

// Anchor bolts and hold-downs: NG from the demand equal to the capacity on (the anchor bolts'
// capacity times 1.1 and the hold-down's times its capacity factor in the capacity cases).
TEST_F(StudJudge, HardwareCodesAtTheirCapacities) {
  for (const double f : {0.999, 1.001}) {
    const uint8_t want = f > 1 ? 2 : 1;
    stud_work w = pier();
    w.anchors[0] = 2, w.pt[0] = 10000;  // 20 kN
    w.nt[0][0] = -20000 * f;
    w.nt[4][0] = -22000 * f;
    w.hold[1] = 1, w.hd_cap[1] = 15000, w.hd_factor[1] = 1.2;
    w.nt[1][1] = -15000 * f;
    w.nt[4][1] = -18000 * f;
    judged(w);
    EXPECT_EQ(code(w, 0, MOW_B_TIE), want) << f;
    EXPECT_EQ(code(w, 4, MOW_B_TIE), want) << f;
    EXPECT_EQ(code(w, 1, MOW_B_HOLD + 1), want) << f;
    EXPECT_EQ(code(w, 4, MOW_B_HOLD + 1), want) << f;
  }
}

}  // namespace
