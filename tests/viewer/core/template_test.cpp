// The template reader: field tables from sample templates, the data part, and every refusal
// of a malformed template.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/plat_file.h"
#include "platform/plat_path.h"
#include "platform/plat_text.h"
#include "tests/support/temp_root.h"
#include "viewer/core/read.h"
#include "viewer/core/template.h"

namespace {

std::string line_of(const item_page& p, int l) {
  const auto& a = p.page_line[static_cast<size_t>(l)];
  return std::string(a.data(), strnlen(a.data(), a.size()));
}

TEST(Template, FieldTableOfASingleForm) {
  const std::string t =
      ": a comment before the counts\n"
      "5\n1\n"
      "3.1.0.\n"
      "3.2.1.\n"
      ": a comment among the definitions\n"
      "1.7.3.1.  trailing words are ignored\n"
      "2.0.\n"
      "4.4.3.9.9.\n"
      "DDEF\n"
      "  VALUE XX.X.X  OTHER XXXX.XX\n"
      "X single at column 0, and X alone, then aXX\n"
      "  INT XXXX\n"
      "END\n";
  item_page p;
  tpl_error e;
  ASSERT_EQ(template_parse(p, t, &e), TPL_OK) << e.why;
  EXPECT_EQ(p.nfld, 5);
  EXPECT_EQ(p.nfld_placed, 4);
  EXPECT_EQ(p.per_row, 1);
  EXPECT_EQ(p.ddef_kind, DDEF_PICTURE);
  EXPECT_EQ(p.end_kind, END_SINGLE);
  EXPECT_EQ(p.last_line, 2);
  ASSERT_EQ(p.fld.size(), 5u);
  // XX.X.X: one field of width 6 with 3 decimals; XXXX.XX 7.2.
  EXPECT_EQ(p.fld[0].kind, FIELD_FLOAT);
  EXPECT_EQ(p.fld[0].col, 8);
  EXPECT_EQ(p.fld[0].line, 0);
  EXPECT_EQ(p.fld[0].width, 6);
  EXPECT_EQ(p.fld[0].decimals, 3);
  EXPECT_EQ(p.fld[0].opt, 0);
  EXPECT_EQ(p.fld[1].col, 22);
  EXPECT_EQ(p.fld[1].width, 7);
  EXPECT_EQ(p.fld[1].decimals, 2);
  EXPECT_EQ(p.fld[1].opt, 1);
  // The third run: "aXX" on line 1 (single X's are text there).
  EXPECT_EQ(p.fld[2].kind, FIELD_TEXT);
  EXPECT_EQ(p.fld[2].aux, 7);
  EXPECT_EQ(p.fld[2].left, 1);
  EXPECT_EQ(p.fld[2].line, 1);
  EXPECT_EQ(p.fld[2].col, 41);
  EXPECT_EQ(p.fld[2].width, 2);
  // A hidden field keeps column 0, line 0; numbers beyond those of the kind are ignored.
  EXPECT_EQ(p.fld[3].xord, 0);
  EXPECT_EQ(p.fld[3].col, 0);
  EXPECT_EQ(p.fld[4].xord, 4);
  EXPECT_EQ(p.fld[4].opt, 3);
  EXPECT_EQ(p.fld[4].col, 6);
  EXPECT_EQ(p.fld[4].width, 4);
  EXPECT_EQ(p.fld[4].decimals, 0);
  // The runs are blanked in the stored lines, the single X's stay.
  EXPECT_EQ(line_of(p, 0), "  VALUE         OTHER        ");
  EXPECT_EQ(line_of(p, 1), "X single at column 0, and X alone, then a  ");
  EXPECT_EQ(p.width, 43);
}

TEST(Template, ListWithItsDataPart) {
  const std::string t =
      "6\n2\n"
      "4.0.1.\n"   // a hidden group key
      "1.0.1.\n"
      "2.2.\n"
      "3.2.\n"     // the same ordinal as the field before: stays unplaced
      "3.3.\n"
      "1.0.4.\n"
      "DDEFX\n"
      "| NAME | N    | Q  |\n"
      "HEND\n"
      "|XXXXXX|XXXXX|XX.X|\n"
      ": a comment is not a data line\n"
      "|X     |     |    |\n"
      "---------------------\n"
      "END of the data part\n";
  item_page p;
  tpl_error e;
  ASSERT_EQ(template_parse(p, t, &e), TPL_OK) << e.why;
  EXPECT_EQ(p.per_row, 2);
  EXPECT_EQ(p.ddef_kind, DDEF_LIVE_ROWS);
  EXPECT_EQ(p.end_kind, END_LIST);
  EXPECT_EQ(p.hdr_bar_x, 19);
  EXPECT_EQ(p.rec_lines, 2);
  // Bars of the last line that has them, -1 after.
  EXPECT_EQ(p.bar_x[0], 0);
  EXPECT_EQ(p.bar_x[3], 18);
  EXPECT_EQ(p.bar_x[4], -1);
  EXPECT_EQ(p.nrule, 1);
  EXPECT_EQ(p.rule_row[0], 2);
  EXPECT_EQ(p.rule_x0, 0);
  EXPECT_EQ(p.rule_x1, 21);
  EXPECT_EQ(p.fld[1].col, 1);
  EXPECT_EQ(p.fld[1].line, 0);
  EXPECT_EQ(p.fld[2].col, 8);
  EXPECT_EQ(p.fld[3].col, 0);  // second definition of ordinal 2
  EXPECT_EQ(p.fld[4].width, 4);
  EXPECT_EQ(p.fld[4].decimals, 1);
  // A single X in the data part is a field of width 1 on data line 1; the row breaks after
  // the last field of line 0.
  EXPECT_EQ(p.fld[5].line, 1);
  EXPECT_EQ(p.fld[5].width, 1);
  EXPECT_EQ(p.fld[4].brk, 1);
  // The repeated ordinal counts as a shown field, so the runs never reach the count and the
  // last data lines end their rows too.
  EXPECT_EQ(p.fld[5].brk, 1);
}

TEST(Template, MarkersAndLongLines) {
  // "DDEFX" then "TEND": painted live across; a marker is matched on its first letters.
  item_page p;
  ASSERT_EQ(template_parse(p, "0\n1\nDDEFXYZ\nTENDED\n|--|\nEND\n"), TPL_OK);
  EXPECT_EQ(p.ddef_kind, DDEF_LIVE_COLS);
  EXPECT_EQ(p.end_kind, END_ACROSS);
  EXPECT_EQ(p.last_line, -1);
  EXPECT_EQ(p.rule_x0, 1);
  EXPECT_EQ(p.rule_x1, 3);
  // Nothing after the counts but DDEF and END: no page lines; without a rule 0 and 0.
  ASSERT_EQ(template_parse(p, "0\n1\nDDEF\nENDING\n"), TPL_OK);
  EXPECT_EQ(p.end_kind, END_SINGLE);
  EXPECT_TRUE(p.page_line.empty());
  EXPECT_EQ(p.rule_x1, 0);
  // A line of 300 characters is read as one of 239 and one of 61; CR LF ends a line.
  const std::string longl(300, 'a');
  ASSERT_EQ(template_parse(p, "0\r\n1\r\nDDEF\r\n" + longl + "\r\nshort\r\nYEND\r\n"), TPL_OK);
  EXPECT_EQ(p.end_kind, END_REPEAT);
  ASSERT_EQ(p.last_line, 2);
  EXPECT_EQ(line_of(p, 0).size(), 239u);
  EXPECT_EQ(line_of(p, 1).size(), 61u);
  EXPECT_EQ(line_of(p, 2), "short");
  // An X after a double-byte character is text, as is the 'X' trail byte of one.
  const std::string jp = sj("値Xx 欄XX") + std::string(" \x83X") + "X.";
  ASSERT_EQ(template_parse(p, "1\n1\n3.1.\nDDEF\n" + jp + "\nEND\n"), TPL_OK);
  EXPECT_EQ(p.fld[0].col, 0);
  EXPECT_EQ(p.fld[0].width, 0);
}

TEST(Template, MalformedTemplatesAreRefused) {
  const std::string bars51 = [] {
    std::string s;
    for (int i = 0; i < 51; ++i) s += "| ";
    return s;
  }();
  const std::string lines129 = [] {
    std::string s;
    for (int i = 0; i < 129; ++i) s += "line\n";
    return s;
  }();
  const std::string rules31 = [] {
    std::string s;
    for (int i = 0; i < 31; ++i) s += "----\n";
    return s;
  }();
  const struct {
    const char* what;
    std::string text;
    int code;
  } cases[] = {
      {"field count beyond the limit", "99999\n1\nDDEF\nEND\n", TPL_NO_FIELDS},
      {"negative field count", "-1\n1\nDDEF\nEND\n", TPL_NO_FIELDS},
      {"three records a row", "0\n3\nDDEF\nEND\n", TPL_BAD_FIELDS},
      {"more definitions", "1\n1\n2.1.\n2.2.\nDDEF\nEND\n", TPL_BAD_FIELDS},
      {"fewer definitions", "2\n1\n2.1.\nDDEF\nEND\n", TPL_BAD_FIELDS},
      {"no DDEF at all", "2\n1\n2.1.\n", TPL_BAD_FIELDS},
      {"a ten-character number", "1\n1\n2.1234567890.\nDDEF\nEND\n", TPL_BAD_FIELDS},
      {"an ordinal beyond int16", "1\n1\n2.99999.\nDDEF\nEND\n", TPL_BAD_FIELDS},
      {"more runs than fields (END)", "1\n1\n2.1.\nDDEF\n XX XX\nEND\n", TPL_BAD_LINES},
      {"more runs than fields (HEND)", "1\n1\n2.1.\nDDEF\n XX\nHEND\n|X|\nEND\n", TPL_BAD_LINES},
      {"129 page lines", "0\n1\nDDEF\n" + lines129 + "END\n", TPL_BAD_LINES},
      {"51 bars in a data line", "0\n1\nDDEF\nHEND\n" + bars51 + "\nEND\n", TPL_BAD_LINES},
      {"31 rules", "0\n1\nDDEF\nTEND\n" + rules31 + "END\n", TPL_BAD_LINES},
      // Files that are no whole template: never taken as an empty or partial page.
      {"an empty file", "", TPL_NO_FIELDS},
      {"comments only", ":a\n:b\n", TPL_NO_FIELDS},
      {"the counts only", "0\n1\n", TPL_BAD_FIELDS},
      {"one count", "0\n", TPL_NO_FIELDS},
      {"junk", "\x89PNG\r\n\x1a\n\x7f\xfe garbage\n", TPL_BAD_LINES},
      {"a count of letters", "ab\n1\nDDEF\nEND\n", TPL_NO_FIELDS},
      {"NUL bytes", std::string(200, '\0'), TPL_NO_FIELDS},
      {"NUL bytes in a page line", "0\n1\nDDEF\nab" + std::string(3, '\0') + "\nEND\n", TPL_BAD_LINES},
      {"no end line", "1\n1\n2.1.\nDDEF\n VALUE XXXX\n", TPL_BAD_LINES},
      {"a data part without END", "1\n1\n2.1.\nDDEF\n| N |\nHEND\n|XXX|\n", TPL_BAD_LINES},
  };
  for (const auto& c : cases) {
    item_page p;
    tpl_error e;
    EXPECT_EQ(template_parse(p, c.text, &e), c.code) << c.what;
    EXPECT_EQ(e.code, c.code) << c.what;
    EXPECT_FALSE(e.why.empty()) << c.what;
  }
  // A character cut in a page line: refused at its line, not printed as another text.
  {
    item_page p;
    tpl_error e;
    EXPECT_EQ(template_parse(p, "0\n1\nDDEF\n" + std::string(sj("壁")) + " \x82\nEND\n", &e), TPL_BAD_LINES);
    EXPECT_EQ(e.line, 4);
    EXPECT_EQ(e.why, "byte 0x82 at column 4 is no CP932 text");
  }
  // Limits themselves are accepted.
  item_page p;
  const std::string bars50 = bars51.substr(2);
  EXPECT_EQ(template_parse(p, "0\n1\nDDEF\nHEND\n" + bars50 + "\nEND\n"), TPL_OK);
  EXPECT_EQ(p.bar_x[49], 98);
  EXPECT_EQ(template_parse(p, "0\n1\nDDEF\n" + lines129.substr(5) + "END\n"), TPL_OK);
  EXPECT_EQ(p.last_line, 127);
  // A whole template cut anywhere before its last line is refused, with the line it ends at.
  const std::string whole = "2\n1\n2.1.\n3.2.1.\nDDEF\n| N | Q  |\nHEND\n|XXX|XX.X|\n-----\nEND\n";
  ASSERT_EQ(template_parse(p, whole), TPL_OK);
  for (size_t cut = 0; cut + 4 <= whole.size(); ++cut) {
    tpl_error e;
    EXPECT_NE(template_parse(p, whole.substr(0, cut), &e), TPL_OK) << "cut at " << cut;
    EXPECT_GT(e.line, 0) << "cut at " << cut;
  }
  // A missing file.
  tpl_error e;
  EXPECT_EQ(template_load(p, "C:\\KOBU\\wsdir\\NONE.WS", &e), TPL_NOT_FOUND);
}

// Installed files are named by one path helper: a plain file name in the template folder,
// found whatever the case of its name; anything else names no file.
TEST(Template, FilePathsInTheTemplateFolder) {
  kobu_test::TempRoot root;
  std::filesystem::create_directories(root.host() + "/c/KOBU/wsdir");
  ASSERT_TRUE(plat_file_replace("C:\\KOBU\\wsdir\\CLTKd.ws", "0\n1\nDDEF\nEND\n"));
  ASSERT_TRUE(plat_file_replace("C:\\KOBU\\secret.WS", "0\n1\nDDEF\nEND\n"));
  const std::string dir = "C:\\KOBU\\wsdir";
  item_page p;
  EXPECT_EQ(template_file_path(dir, "CLTKd.ws"), dir + "\\CLTKd.ws");
  EXPECT_EQ(template_load(p, template_file_path(dir, "CLTKD.WS")), TPL_OK);
  for (const char* bad : {"", ".", "..", "..\\secret.WS", "../secret.WS", "sub/x.WS", "C:x.WS", "a\tb.WS"}) {
    EXPECT_EQ(template_file_path(dir, bad), "") << bad;
    EXPECT_EQ(template_load(p, template_file_path(dir, bad)), TPL_NOT_FOUND) << bad;
  }
}

TEST(Template, BuffersByKindAndTheirMemory) {
  item_page p;
  ASSERT_EQ(template_parse(p, "5\n1\n1.0.0.\n2.0.\n3.0.\n4.0.\n9.0.\nDDEF\nEND\n"), TPL_OK);
  ASSERT_EQ(item_buffers_alloc(p, 3), TPL_OK);
  EXPECT_EQ(p.fld[0].text.size(), 300u);
  EXPECT_EQ(p.fld[1].lval.size(), 3u);
  EXPECT_EQ(p.fld[2].fval.size(), 3u);
  EXPECT_EQ(p.fld[3].sval.size(), 3u);
  EXPECT_EQ(field_lines(p.fld[4]), 0);
  // The second buffer cannot be had; the field table cannot be had.
  view_alloc_fail_at(1);
  EXPECT_EQ(item_buffers_alloc(p, 3), TPL_NO_BUFFERS);
  view_alloc_fail_at(0);
  EXPECT_EQ(template_parse(p, "1\n1\n2.0.\nDDEF\nEND\n"), TPL_NO_FIELDS);
  view_alloc_fail_at(-1);
  for (int16_t c : {57, 60, 133, 134, 313}) EXPECT_TRUE(doubled_buffers(c)) << c;
  EXPECT_FALSE(doubled_buffers(58));
}

TEST(FieldText, ByKindAndFormat) {
  item_page p;
  ASSERT_EQ(template_parse(p,
                           "5\n1\n1.0.1.\n2.2.\n3.3.\n3.4.1.\n4.5.\nDDEF\n"
                           "aXXXX XXXXX XXXX.XX XXXXX.XX XXX\nEND\n"),
            TPL_OK);
  ASSERT_EQ(item_buffers_alloc(p, 2), TPL_OK);
  field_printf(p, 0, 0, "%s", "abc");
  field_put_int32(p, 1, 0, -42);
  field_put_float(p, 2, 0, 2.346f);
  field_put_float(p, 3, 0, 2.346f);
  field_put_float(p, 3, 1, 1.005f);
  field_put_int16(p, 4, 0, 7);
  EXPECT_EQ(field_text(p, 0, 0), "abc");
  EXPECT_EQ(field_text(p, 1, 0), "  -42");
  EXPECT_EQ(field_text(p, 2, 0), "   2.35");
  EXPECT_EQ(field_text(p, 3, 0), "    2.35");
  EXPECT_EQ(field_text(p, 3, 1), "    1.00");  // 1.005 is held as 1.00499...
  EXPECT_EQ(field_text(p, 4, 0), "  7");
  EXPECT_EQ(field_text(p, 4, 2), "");  // beyond the buffer
  EXPECT_EQ(field_text(p, 9, 0), "");
  // A value that prints as zero prints without its sign, in its places, in every kind.
  field_put_float(p, 2, 1, -0.004f);
  field_put_float(p, 3, 1, -0.001f);
  field_printf(p, 0, 1, "%s", " -0.00 -0.01 X-0.0");
  EXPECT_EQ(field_text(p, 2, 1), "   0.00");
  EXPECT_EQ(field_text(p, 3, 1), "    0.00");
  EXPECT_EQ(field_text(p, 0, 1), "  0.00 -0.01 X-0.0");
}

TEST(FieldText, SignlessZero) {
  const struct {
    const char* in;
    const char* want;
  } cases[] = {
      {"-0", " 0"},           {"-0.0", " 0.0"},       {"  -0.000|", "   0.000|"}, {"(-0.00)", "( 0.00)"},
      {"-0.01", "-0.01"},     {"-10", "-10"},         {"-00.5", "-00.5"},       {"D13-0", "D13-0"},
      {"1.0-0.0", "1.0-0.0"}, {"-0.0.0", "-0.0.0"},   {"-.0", "-.0"},           {"- 0", "- 0"},
      {"-0e", " 0e"},         {"a -0 b -0", "a  0 b  0"},
  };
  for (const auto& c : cases) {
    std::string t = c.in;
    text_signless_zero(t);
    EXPECT_EQ(t, c.want) << c.in;
  }
}

TEST(FieldText, RealFieldTextRoundsHalfAwayFromZero) {
  const struct {
    int w, d;
    double v;
    const char* want;
  } cases[] = {
      {8, 2, 2.346, "    2.35"}, {8, 2, -2.346, "   -2.35"}, {6, 0, 2.5, "     3"},
      {6, 0, -2.5, "    -3"},     {5, 1, 0.04, "  0.0"},      {5, 1, 0.05, "  0.1"},
      {3, 0, 12345, "12345"},     {8, 2, 0, "    0.00"},
  };
  for (const auto& c : cases) EXPECT_EQ(real_field_text(c.w, c.d, c.v), c.want) << c.v;
  // Widths and decimals beyond a field line are bounded.
  EXPECT_EQ(real_field_text(500, 20, 1.0).size(), 99u);
}

}  // namespace
