// The judgements of a secondary member's record as its sheet makes them: each deflection just
// within and just past its limit l/n (a failure no mark of the record shows), the marks of
// bending and shear, and a built-up stud's axial forces with its slenderness.
#include <gtest/gtest.h>

#include <cstring>

#include "common/recfile/secondary_verdict.h"

namespace {

// A rafter of 364 cm on a 4/10 pitch (slope factor √116/10) with live load and both snows:
// its limits are l/300 (with αE), l/300 (long-term snow), l/225 (short-term snow) and the
// entered l/250 of the creep deflection; l = 364 × 1.0770.
kw_2jizai_rec rafter() {
  kw_2jizai_rec r{};
  std::memcpy(r.name, "R1", 2);
  r.kind = 0;
  r.span = 364;
  r.slope = 1.0770330f;
  r.e_percent = 0;  // small: l/300 with live load
  r.live = 600;
  r.live_defl = 600;
  r.snow_l = 900;
  r.snow_s = 1200;
  r.input_40 = 250;
  r.bending_mark = r.shear_mark = 1;
  r.bending_case = r.shear_case = 2;
  return r;
}

TEST(SecondaryVerdict, EachDeflectionJustWithinAndJustPastItsLimit) {
  const double l = 364 * static_cast<double>(1.0770330f);
  struct row {
    int check;
    float kw_2jizai_rec::*field;
    int32_t n;
  } rows[] = {{SC_DEFL, &kw_2jizai_rec::defl_alpha, 300},
              {SC_DEFL_LONG, &kw_2jizai_rec::defl_long, 300},
              {SC_DEFL_SHORT, &kw_2jizai_rec::defl_short, 225},
              {SC_DEFL_CREEP, &kw_2jizai_rec::defl_creep, 250}};
  for (const row& w : rows) {
    SCOPED_TRACE(secondary_check_name(w.check, 0));
    for (double f : {0.999, 1.001}) {
      kw_2jizai_rec r = rafter();
      r.*w.field = static_cast<float>(l / w.n * f);
      const secondary_verdict v = secondary_verdict_of(r);
      EXPECT_NEAR(v.check[w.check].limit, l / w.n, 1e-9);
      EXPECT_EQ(v.check[w.check].divisor, w.n);
      EXPECT_EQ(v.check[w.check].ok, f < 1);
      EXPECT_EQ(v.ok(), f < 1);  // the strength marks pass: the deflection alone decides
      for (const row& o : rows) EXPECT_TRUE(v.check[o.check].made);
    }
  }
}

TEST(SecondaryVerdict, LimitsByKindAndLoads) {
  struct row {
    uint8_t kind;
    float e_percent, live, snow_l, snow_s, live_defl;
    int32_t d1;
    bool snow_lines, creep;
  } rows[] = {
      {0, 0, 0, 0, 0, 0, 200, false, false},      // a rafter without live load or snow
      {2, 100, 0, 900, 0, 0, 400, true, false},   // a beam of full E: l/400, the long-term snow line only
      {2, 100, 600, 0, 0, 0, 600, false, false},  // with live load l/600
      {5, 50.005f, 0, 0, 0, 0, 300, false, false},  // a joist of E within 0.01 of 50 % counts as small
      {5, 50.02f, 0, 0, 0, 0.02f, 600, false, true},
      {3, 0, 0, 900, 1200, 0, 200, false, false},  // a cantilever: its governing deflection, l/200
  };
  for (const row& w : rows) {
    kw_2jizai_rec r{};
    r.kind = w.kind;
    r.span = 300;
    r.slope = 1;
    r.e_percent = w.e_percent, r.live = w.live, r.snow_l = w.snow_l, r.snow_s = w.snow_s, r.live_defl = w.live_defl;
    r.bending_mark = r.shear_mark = 1;
    const secondary_verdict v = secondary_verdict_of(r);
    EXPECT_EQ(v.check[SC_DEFL].divisor, w.d1) << int(w.kind);
    EXPECT_EQ(v.check[SC_DEFL_LONG].made, w.snow_lines && w.snow_l != 0) << int(w.kind);
    EXPECT_EQ(v.check[SC_DEFL_SHORT].made, w.snow_lines && w.snow_s != 0) << int(w.kind);
    EXPECT_EQ(v.check[SC_DEFL_CREEP].made, w.creep) << int(w.kind);
    EXPECT_FALSE(v.check[SC_AXIAL_LONG].made);
  }
  // A wind beam: its one deflection against the entered l/n (0 read as 1).
  kw_2jizai_rec r{};
  r.kind = 7;
  r.span = 300;
  r.slope = 1;
  r.delta = 1.5f;
  r.input_40 = 200;
  secondary_verdict v = secondary_verdict_of(r);
  EXPECT_DOUBLE_EQ(v.check[SC_DEFL].limit, 1.5);
  EXPECT_TRUE(v.check[SC_DEFL].ok);
  r.delta = 1.5001f;
  EXPECT_FALSE(secondary_verdict_of(r).check[SC_DEFL].ok);
  r.input_40 = 0;
  EXPECT_DOUBLE_EQ(secondary_verdict_of(r).check[SC_DEFL].limit, 300);
}

TEST(SecondaryVerdict, StrengthMarksAndAStudsAxialForcesAndSlenderness) {
  kw_2jizai_rec r = rafter();
  r.shear_mark = 2;
  secondary_verdict v = secondary_verdict_of(r);
  EXPECT_FALSE(v.check[SC_SHEAR].ok);
  EXPECT_TRUE(v.check[SC_BENDING].ok);
  EXPECT_FALSE(v.ok());

  kw_2jizai_rec s{};
  s.kind = 6;
  s.pieces = 1;
  s.lambda = 150;
  s.na_l = 10000, s.na_s = 18000;
  s.n_long = 10000, s.n_short = 18001;  // long-term at its Na, short-term just past Nas
  s.bending_mark = s.shear_mark = 1;
  v = secondary_verdict_of(s);
  EXPECT_TRUE(v.check[SC_AXIAL_LONG].ok);
  EXPECT_FALSE(v.check[SC_AXIAL_SHORT].ok);
  EXPECT_FALSE(v.check[SC_DEFL].made);
  EXPECT_STREQ(secondary_check_name(SC_BENDING, 6), "compression and bending");
  s.n_short = 18000;
  EXPECT_TRUE(secondary_verdict_of(s).ok());
  s.lambda = 150.01f;  // past 150 for one ply: every axial line fails
  v = secondary_verdict_of(s);
  EXPECT_TRUE(v.slender);
  EXPECT_FALSE(v.check[SC_AXIAL_LONG].ok || v.check[SC_AXIAL_SHORT].ok || v.check[SC_BENDING].ok);
  EXPECT_TRUE(v.check[SC_SHEAR].ok);
  s.pieces = 2;  // limit 200
  EXPECT_TRUE(secondary_verdict_of(s).ok());
}

}  // namespace
