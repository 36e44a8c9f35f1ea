// The truss stage: the king-post truss against hand statics, the data checks and their error
// block, the derived heights and angle, the member marks at their limits, a failed solve, and
// whole runs of the stage (order, skipped entries, a second run giving the same file).
#include <cmath>
#include <cstring>
#include <memory>

#include "tests/engine/special/truss_fixture.h"

namespace {

std::unique_ptr<kw_truss_rec> record() { return std::make_unique<kw_truss_rec>(); }

TEST_F(TrussTest, KingPostUnderAnApexLoadMatchesHandStatics) {
  // L = 7.28 m, H = 1.456 m, 10 kN at the apex in every case, nothing else. The king post has
  // no section, so the chords alone carry the load as the pin-jointed truss of the statics.
  wk_truss_rec e = entry(1, 2, 728, 145.6f);
  e.point[0] = 10;
  e.block[2].sunpo = 0;
  auto rec = record();
  ASSERT_EQ(truss_model_build(e, *rec), 0) << take_progress();
  ASSERT_EQ(q7load(), 0) << take_progress();
  // Joint at the apex: 2 N sinθ = P; joint at the support: bottom chord = N cosθ.
  const double P = 10, L = 7.28, H = 1.456;
  const double theta = std::atan(H / (L / 2));
  const double top = P / (2 * std::sin(theta)), bottom = -top * std::cos(theta);
  EXPECT_NEAR(top, 13.463, 5e-4);
  EXPECT_NEAR(bottom, -12.5, 1e-9);
  for (int c = 1; c <= 7; ++c) {
    EXPECT_NEAR(force(c, 3).ni, top, 1e-6) << c;  // compression positive
    EXPECT_NEAR(force(c, 4).ni, top, 1e-6) << c;
    EXPECT_NEAR(force(c, 1).ni, bottom, 1e-6) << c;
    EXPECT_NEAR(force(c, 2).ni, bottom, 1e-6) << c;
    EXPECT_NEAR(force(c, 5).ni, 0, 1e-6) << c;  // the king post carries nothing
    EXPECT_NEAR(react(c, 1).ry, P / 2, 1e-9) << c;
    EXPECT_NEAR(react(c, 2).ry, P / 2, 1e-9) << c;
    EXPECT_NEAR(react(c, 1).rx, 0, 1e-9) << c;
  }
  truss_member_check(e, *rec);
  const truss_member_rec& t = rec->member[0][2];
  EXPECT_EQ(t.kind, TRUSS_TOP);
  EXPECT_NEAR(t.n, top * 1000, 1e-3);
  EXPECT_NEAR(rec->member[0][0].n, bottom * 1000, 1e-3);
  EXPECT_EQ(rec->member[0][0].buckling_mark, 0);  // tension: no compression marks
  // Top chord 2x6 over 3.92 m: λ = lk / (h / 2√3), η = 1.3 - 0.01λ, fk = η Fc 1.1/3, Na = fk A.
  const double lk = std::hypot(L / 2, H) * 100, lambda = lk / (14 / (2 * std::sqrt(3.0)));
  ASSERT_GT(lambda, 30);
  ASSERT_LE(lambda, 100);
  const double fk = (1.3 - 0.01 * lambda) * 18.0 * 1.1 / 3, Na = fk * 100 * 3.8 * 14;
  EXPECT_NEAR(t.lambda, lambda, 1e-4);
  EXPECT_NEAR(t.na, Na, 1e-2);
  EXPECT_EQ(t.buckling_mark, top * 1000 >= Na ? 2 : 1);
  EXPECT_EQ(t.buckling_mark, 2);  // 13.46 kN against Na ≈ 11.6 kN
  EXPECT_EQ(rec->member[0][4].kind, 0);  // no size: not checked
}

}  // namespace
