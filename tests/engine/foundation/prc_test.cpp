// PRC section tables by diameter, class and selector, and the significant-digit rounding.
#include <gtest/gtest.h>

#include "engine/foundation/prc.h"
#include "platform/plat_text.h"

namespace {

TEST(Prc, TableRowsAndRadii) {
  prc_row r;
  ASSERT_TRUE(prc_row_find(1, 30, 6, 0, r));
  EXPECT_DOUBLE_EQ(r.rp, 12.0);
  EXPECT_NEAR(r.rs, 11.8, 1e-12);
  EXPECT_DOUBLE_EQ(r.Ap, 3.84);
  EXPECT_DOUBLE_EQ(r.As, 7.6);
  ASSERT_TRUE(prc_row_find(0, 30, 6, 0, r));  // selector 0 reads table 1
  EXPECT_DOUBLE_EQ(r.As, 7.6);
  // A class the diameter lacks: found, all zeros.
  ASSERT_TRUE(prc_row_find(1, 45, 8, 5, r));
  EXPECT_EQ(r.Ap, 0.0);
  EXPECT_EQ(r.As, 0.0);
  EXPECT_EQ(r.rp, 0.0);
  EXPECT_EQ(r.rs, 0.0);
  // 70 cm is in table 2 only; another selector finds nothing.
  EXPECT_FALSE(prc_row_find(1, 70, 10, 0, r));
  ASSERT_TRUE(prc_row_find(2, 70, 10, 5, r));
  EXPECT_DOUBLE_EQ(r.As, 70.66);
  EXPECT_DOUBLE_EQ(r.Ap, 13.75);
  EXPECT_NEAR(r.rs, 30 - (2.9 - 1.26) / 2, 1e-12);
  EXPECT_FALSE(prc_row_find(3, 30, 6, 0, r));
  EXPECT_FALSE(prc_row_find(2, 65, 10, 0, r));
  EXPECT_EQ(prc_size_error(0, 1, 7, 0, 70, 10),
            std::string(sj("ＰＲＣ杭サイズエラー　！　")) +
                "HOU[0] HON[1] KSYU[7] KSYU2[0] D[70.00cm] T[10.00cm]\n");
}

TEST(Prc, SignificantDigits) {
  EXPECT_NEAR(to_sig_digits(7, 12345.678), 12345.68, 1e-9);
  EXPECT_NEAR(to_sig_digits(7, 0.000123456789), 0.0001234568, 1e-16);
  EXPECT_DOUBLE_EQ(to_sig_digits(7, -2.5), -2.5);
  EXPECT_EQ(to_sig_digits(7, 0.0), 0.0);
  EXPECT_NEAR(to_sig_digits(3, 98765.0), 98800.0, 1e-6);
  EXPECT_EQ(sig_digits_format(7), "%0.7lf");
}

}  // namespace
