// The edit-descriptor formatter: its case table, the places it writes and what it refuses;
// the two text routines beside it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "viewer/lists/edit_desc.h"

namespace {

// The w characters written into a line of '#', or "-1" when refused.
std::string shown(const char* desc, double v) {
  std::string line(20, '#');
  if (edit_desc_format(desc, v, line.data()) != 1) return "-1";
  return line.substr(0, line.find('#'));
}

std::string fill(int n) { return std::string(static_cast<size_t>(n), static_cast<char>(0xA5)); }

TEST(EditDesc, CaseTable) {
  struct row {
    const char* desc;
    double v;
    std::string want;
  };
  const row rows[] = {
      {"F6.2", 12.345, " 12.34"},    {"F6.2", -12.345, "-12.34"},   {"F6.2", 123.4, "123.40"},
      {"F6.2", 1234.5, fill(6)},     {"I3", 7.0, "  7"},            {"I3", 999.999, fill(3)},
      {"I3", -99, "-99"},            {"I3", -100, fill(3)},         {"F3.1", 9.9, "9.9"},
      {"F3.1", 0.0, "0.0"},          {"F5.1", 1.25, "  1.2"},       {"F5.1", 1.29, "  1.2"},
      {"F5.1", 1.299, "  1.3"},      {"I3", 2.5, "  2"},            {"I3", 2.995, "  3"},
      {"F4.1", 0.5, " 0.5"},         {"F5.1", -0.04, " -0.0"},      {"F5.0", 42.0, "   42"},
      {"F12.2k", 1234567.891, "1,234,567.89"}, {"F13.2k", 1234567.891, " 1,234,567.89"},
      {"Ik7", 1234567, fill(7)},     {"Ik9", 1234567, "1,234,567"}, {"F6.2", 1e21, "  0.00"},
      {"F6.2", -1e21, " -0.00"},     {"F2.1", 1.0, "-1"},           {"X5", 1.0, "-1"},
      {"F5.7", 1.0, "-1"},           {"F", 1.0, "-1"},
  };
  for (const row& r : rows) EXPECT_EQ(shown(r.desc, r.v), r.want) << r.desc << " " << r.v;
}

TEST(EditDesc, WritesItsPlacesOnly) {
  std::string line(12, 'x');
  ASSERT_EQ(edit_desc_format("F5.2", 3.14159, line.data() + 3), 1);
  EXPECT_EQ(line, "xxx 3.14xxxx");
  EXPECT_EQ(edit_desc_format("Q5", 1.0, line.data()), -1);
  EXPECT_EQ(line, "xxx 3.14xxxx");
}

// Leading blanks go, the rest moves left with its terminator; a cut text ends at its place
// with the mark as its last character, and a double-byte character under the mark goes whole.
TEST(EditDesc, TextTrimAndCutMark) {
  struct trim_row {
    const char* in;
    const char* want;
  };
  for (const trim_row& r : {trim_row{"   12.5 ", "12.5 "}, {"abc", "abc"}, {"    ", ""}, {"", ""}}) {
    char t[16];
    std::snprintf(t, sizeof t, "%s", r.in);
    EXPECT_EQ(text_trim_left(t), 0);
    EXPECT_STREQ(t, r.want) << '"' << r.in << '"';
  }
  const std::string kana = "AB\x82\xa0" "CD";  // "AB" + one double-byte character + "CD"
  struct cut_row {
    std::string in;
    int place;
    std::string want;
  };
  for (const cut_row& r : {cut_row{"ABCDEFG", 4, "ABC!"}, {"ABCD", 4, "ABCD"}, {"ABCD", 9, "ABCD"},
                           {"ABCD", 0, ""}, {"ABCD", -1, "ABCD"}, {kana, 4, "AB!"}, {kana, 5, "AB\x82\xa0" "!"},
                           {kana, 3, "AB!"}}) {
    char t[16];
    std::snprintf(t, sizeof t, "%s", r.in.c_str());
    EXPECT_EQ(text_cut_mark(t, r.place), 0);
    EXPECT_EQ(std::string(t), r.want) << r.in << " at " << r.place;
  }
}

}  // namespace
