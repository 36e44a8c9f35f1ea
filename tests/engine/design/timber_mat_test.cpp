// Lumber masters and allowable stresses: a three-piece group of 38 x 235 mm against the
// rectangle formulas and F·k/3 by hand, the glulam size factor, the size-factor record's
// strength order, and master numbers that name no record.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/design/timber_mat.h"
#include "engine/control/calc_io.h"
#include "tests/engine/control/engine_test.h"

namespace {

using TimberMat = EngineTest;

TEST_F(TimberMat, GroupOfThreeMatchesTheRectangleFormulasAndDurations) {
  const double b = 3.8, d = 23.5;
  // Dimensions are in cm. The three pieces stand side by side and each bends about its own axis,
  // so every property is three times that of one piece: ix is 3 * 3.8 * 23.5³ / 12 = 12328.98, and
  // iy grows with the count, not with its cube.
  const timber_section s = timber_section_of(b, d, 3);
  EXPECT_NEAR(s.zx, 3 * b * d * d / 6, 1e-9);
  EXPECT_NEAR(s.zx, 1049.275, 1e-3);
  EXPECT_NEAR(s.ix, 12328.98, 1e-2);
  EXPECT_NEAR(s.a, 267.9, 1e-9);
  EXPECT_NEAR(s.iy, 3 * d * b * b * b / 12, 1e-9);
  EXPECT_NEAR(s.zy, 3 * d * b * b / 6, 1e-9);

  // Only fb is set; the other strengths stay 0, which is why the compression value checked last
  // must be exactly 0.
  timber_grade g;
  g.fb = 21.6;
  const double c = timber_count_factor(3);
  EXPECT_EQ(c, 1.15);
  EXPECT_EQ(timber_count_factor(2), 1.0);
  // Default size factors and the final 1.0 leave the strength unscaled, so only the count factor
  // and the load duration act: 21.6 * 1.15 / 3 = 8.28, times 1.1 for long, 2 for short and 1.6 for
  // medium short.
  const timber_allowables a = timber_allowables_of(g, timber_size_factors{}, c, 1.0);
  EXPECT_NEAR(a.f[TS_FB][TD_LONG], 21.6 * 1.1 / 3 * 1.15, 1e-12);
  EXPECT_NEAR(a.f[TS_FB][TD_LONG], 9.108, 1e-9);
  EXPECT_NEAR(a.f[TS_FB][TD_SHORT], 16.56, 1e-9);
  EXPECT_NEAR(a.f[TS_FB][TD_MEDIUM_SHORT], 13.248, 1e-9);
  EXPECT_NEAR(a.f[TS_FB][TD_MEDIUM_LONG], 11.840, 1e-3);
  EXPECT_EQ(a.f[TS_FC][TD_LONG], 0.0);
}

TEST_F(TimberMat, GlulamFactorAppliesOnlyToDeepGlulam) {
  EXPECT_NEAR(glulam_size_factor(true, 36.0), std::pow(30.0 / 36.0, 1.0 / 9.0), 1e-15);
  EXPECT_NEAR(glulam_size_factor(true, 36.0), 0.97995, 1e-5);
  // A depth of exactly 30 cm is not yet reduced.
  EXPECT_EQ(glulam_size_factor(true, 30.0), 1.0);
  EXPECT_EQ(glulam_size_factor(false, 36.0), 1.0);
}

TEST_F(TimberMat, MastersReadThroughTheCheckedReaders) {
  // Master numbers count from 1, so number 2 reads k[1]; k[0] stays blank.
  wk_kyodo_rec k[2]{};
  std::strcpy(k[1].name, "SPF2");
  k[1].makeup = 1;
  k[1].fc = 20.4f, k[1].ft = 14.4f, k[1].fb = 21.6f, k[1].fs = 1.8f, k[1].e = 9.6f;
  ASSERT_EQ(calc_write(WF_WK_KYODO, 0, 2, k), 0);
  wk_sunpo_rec z{};
  std::strcpy(z.name, "210");
  z.b = 38, z.d = 235, z.kdkei = 1;
  ASSERT_EQ(calc_write(WF_WK_SUNPO, 0, 1, &z), 0);
  wk_kdkei_rec f{};
  // Four different values reveal which field feeds which factor: the one stored in fb comes back
  // as ft, and the reverse.
  f.fc = 0.9f, f.fb = 0.8f, f.ft = 0.7f, f.fs = 0.6f;  // bytes 12, 16, 20, 24
  ASSERT_EQ(calc_write(WF_WK_KDKEI, 0, 1, &f), 0);

  timber_grade g;
  ASSERT_TRUE(timber_grade_read(2, g));
  EXPECT_STREQ(g.name, "SPF2");
  EXPECT_TRUE(g.glulam);
  // The record's 9.6 is scaled by 1000 on reading, and the sizes below go from mm to cm.
  EXPECT_FLOAT_EQ(static_cast<float>(g.e), 9600.0f);
  EXPECT_FLOAT_EQ(static_cast<float>(g.fb), 21.6f);
  timber_size s;
  ASSERT_TRUE(timber_size_read(1, s));
  EXPECT_DOUBLE_EQ(s.b, 3.8);
  EXPECT_DOUBLE_EQ(s.d, 23.5);
  EXPECT_EQ(s.kdkei, 1);
  timber_size_factors sf;
  ASSERT_TRUE(timber_size_factors_read(s.kdkei, sf));
  // Bytes 16 and 20 are the factors of Ft and Fb.
  EXPECT_FLOAT_EQ(static_cast<float>(sf.fc), 0.9f);
  EXPECT_FLOAT_EQ(static_cast<float>(sf.ft), 0.8f);
  EXPECT_FLOAT_EQ(static_cast<float>(sf.fb), 0.7f);
  EXPECT_FLOAT_EQ(static_cast<float>(sf.fs), 0.6f);

  // A refused read must leave the caller's fb as it was; with two records, 3 is the first number
  // past the end.
  timber_grade keep;
  keep.fb = 1.0;
  for (int16_t n : {0, -1, 3}) EXPECT_FALSE(timber_grade_read(n, keep)) << n;
  EXPECT_EQ(keep.fb, 1.0);
  EXPECT_FALSE(timber_size_read(2, s));
  EXPECT_DOUBLE_EQ(s.d, 23.5);
  EXPECT_FALSE(timber_size_factors_read(0, sf));
}

}  // namespace
