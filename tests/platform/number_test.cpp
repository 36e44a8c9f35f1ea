// Numbers read from text: decimal only, the same in every locale, clamped integers.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

#include "platform/plat_number.h"

namespace {

TEST(PlatNumber, RealsAsTheDecimalFormReadsThem) {
  struct c {
    const char* text;
    plat_num_status status;
    double value;
    size_t used;
  } cases[] = {
      {"12", PLAT_NUM_OK, 12, 2},
      {"  -3.5e2x", PLAT_NUM_OK, -350, 8},
      {"\t+.5", PLAT_NUM_OK, 0.5, 4},
      {"1.", PLAT_NUM_OK, 1, 2},
      {"1e", PLAT_NUM_OK, 1, 1},       // an exponent needs digits
      {"1e+", PLAT_NUM_OK, 1, 1},
      {"2E-3", PLAT_NUM_OK, 0.002, 4},
      {"0x10", PLAT_NUM_OK, 0, 1},     // no hexadecimal: the 0, then the x ends it
      {"1910.0005", PLAT_NUM_OK, 1910.0005, 9},
      {"123456789012345678901234567890", PLAT_NUM_OK, 1.2345678901234568e29, 30},
      {"1e-400", PLAT_NUM_OK, 0, 6},   // too small to hold: 0
      {"0e999999999999", PLAT_NUM_OK, 0, 14},
      {"0.0001e-320", PLAT_NUM_OK, 0, 11},
      {"1e400", PLAT_NUM_RANGE, 0, 5},
      {"-1e400", PLAT_NUM_RANGE, 0, 6},
      {"0.01e311", PLAT_NUM_RANGE, 0, 8},
      {"", PLAT_NUM_NONE, 0, 0},
      {".", PLAT_NUM_NONE, 0, 0},
      {"-", PLAT_NUM_NONE, 0, 0},
      {"e5", PLAT_NUM_NONE, 0, 0},
      {"inf", PLAT_NUM_NONE, 0, 0},
      {"-infinity", PLAT_NUM_NONE, 0, 0},
      {"nan", PLAT_NUM_NONE, 0, 0},
      {",", PLAT_NUM_NONE, 0, 0},
  };
  for (const c& k : cases) {
    double v = -1;
    size_t used = 99;
    EXPECT_EQ(plat_read_real(k.text, v, &used), k.status) << k.text;
    EXPECT_EQ(v, k.value) << k.text;
    EXPECT_EQ(used, k.used) << k.text;
  }
  double v;
  EXPECT_EQ(plat_read_real("1e308", v), PLAT_NUM_OK);
  EXPECT_EQ(v, 1e308);
  EXPECT_EQ(plat_read_real("1.8e308", v), PLAT_NUM_RANGE);
}

TEST(PlatNumber, ThePointIsAPointInEveryLocale) {
  const char* set = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  if (!set) set = std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
  double v = 0;
  EXPECT_EQ(plat_read_real("2.5", v), PLAT_NUM_OK);
  EXPECT_EQ(v, 2.5);
  size_t used = 0;
  plat_read_real("2,5", v, &used);
  EXPECT_EQ(v, 2);
  EXPECT_EQ(used, 1u);
  std::setlocale(LC_NUMERIC, "C");
  if (!set) GTEST_SKIP() << "no locale with a decimal comma is installed";
}

TEST(PlatNumber, IntegersClampToTheirType) {
  struct c {
    const char* text;
    plat_num_status status;
    int64_t i32;
    plat_num_status ustatus;
    int64_t u32;
  } cases[] = {
      {"  +7x", PLAT_NUM_OK, 7, PLAT_NUM_OK, 7},
      {"2147483647", PLAT_NUM_OK, 2147483647, PLAT_NUM_OK, 2147483647},
      {"2147483648", PLAT_NUM_RANGE, 2147483647, PLAT_NUM_OK, 2147483648},
      {"-2147483648", PLAT_NUM_OK, -2147483648LL, PLAT_NUM_RANGE, 0},
      {"-2147483649", PLAT_NUM_RANGE, -2147483648LL, PLAT_NUM_RANGE, 0},
      {"4294967295", PLAT_NUM_RANGE, 2147483647, PLAT_NUM_OK, 4294967295LL},
      {"4294967296", PLAT_NUM_RANGE, 2147483647, PLAT_NUM_RANGE, 4294967295LL},
      {"999999999999999999999999", PLAT_NUM_RANGE, 2147483647, PLAT_NUM_RANGE, 4294967295LL},
      {"-5", PLAT_NUM_OK, -5, PLAT_NUM_RANGE, 0},
      {"-0", PLAT_NUM_OK, 0, PLAT_NUM_OK, 0},
      {"12.9", PLAT_NUM_OK, 12, PLAT_NUM_OK, 12},
      {"x1", PLAT_NUM_NONE, 0, PLAT_NUM_NONE, 0},
      {"", PLAT_NUM_NONE, 0, PLAT_NUM_NONE, 0},
  };
  for (const c& k : cases) {
    int32_t i = -1;
    uint32_t u = 1;
    EXPECT_EQ(plat_read_int32(k.text, i), k.status) << k.text;
    EXPECT_EQ(i, k.i32) << k.text;
    EXPECT_EQ(plat_read_uint32(k.text, u), k.ustatus) << k.text;
    EXPECT_EQ(u, k.u32) << k.text;
  }
}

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
