#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "platform/plat_number.h"

namespace {

struct Case {
  const char* text;
  bool ok;
  double value;
  size_t used;
};

TEST(DecimalReader, AcceptsPlainDecimalsOnly) {
  const Case cases[] = {
      {"910", true, 910, 3},           {"  -12.5mm", true, -12.5, 7}, {"+.5", true, 0.5, 3},
      {"3.", true, 3, 2},              {"1e3", true, 1000, 3},        {"1e", true, 1, 1},
      {"2E-2x", true, 0.02, 4},        {"1e-400", true, 0, 6},        {"", false, 0, 0},
      {"abc", false, 0, 0},            {".", false, 0, 0},            {"-", false, 0, 0},
      {"inf", false, 0, 0},            {"nan", false, 0, 0},          {"0x10", true, 0, 1},
      {"1e400", false, 0, 0},          {"\t7", true, 7, 2},           {"1,5", true, 1, 1},
  };
  for (const Case& c : cases) {
    double v = -99;
    size_t used = 99;
    EXPECT_EQ(plat_decimal(c.text, v, &used), c.ok) << c.text;
    if (c.ok) {
      EXPECT_DOUBLE_EQ(v, c.value) << c.text;
      EXPECT_EQ(used, c.used) << c.text;
    } else {
      EXPECT_EQ(v, -99) << c.text;
      EXPECT_EQ(used, 99u) << c.text;
    }
  }
}

TEST(DecimalReader, IgnoresTheProcessLocale) {
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  const std::string keep = old ? old : "C";
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "no German locale";
  double v = 0;
  EXPECT_TRUE(plat_decimal("0.25", v));
  EXPECT_DOUBLE_EQ(v, 0.25);
  std::setlocale(LC_NUMERIC, keep.c_str());
}

TEST(DecimalReader, WholeTextAndBoxValues) {
  double v = 0;
  EXPECT_TRUE(plat_decimal_whole(" 5.5  ", v));
  EXPECT_FALSE(plat_decimal_whole("5.5x", v));
  EXPECT_EQ(plat_box_real("text"), 0.0);
  EXPECT_EQ(plat_box_real(" 0.05"), 0.05);
  EXPECT_EQ(plat_box_int(" 40"), 40);
  EXPECT_EQ(plat_box_int("-5x"), -5);
  EXPECT_EQ(plat_box_int("x"), 0);
  EXPECT_EQ(plat_box_int("99999999999"), 2147483647);
  EXPECT_EQ(plat_box_int("-99999999999"), -2147483647 - 1);
}

}  // namespace
