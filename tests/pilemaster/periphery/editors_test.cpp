// The field line editors and the number formatter that no screen of the program calls: what
// typing leaves in a formatted field (the point aligned, typed by itself after the last integer
// digit), the exit codes, the formatter's edge list and the Shift_JIS byte classes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "pilemaster/periphery/fe_edit.h"
#include "pilemaster/screen/tw_widgets.h"
#include "pilemaster/screen/xw_screen.h"
#include "tests/pilemaster/pm_harness.h"

namespace {

using pm_test::Program;

constexpr const char* kPointer = "move Form1.wi00 200 150\n";

// The script typing a text (no blanks), one character an action: the form's event slot keeps
// only the last of the events that arrive together.
std::string keys(const std::string& typed) {
  std::string s;
  for (char c : typed) s += std::string("type Form1 ") + c + "\n";
  return s;
}

class Editors : public Program {
 protected:
  // The field's text after the editor ran on the script; the exit code in code.
  std::string edit(const std::string& before, int n, const char* format, const std::string& script, int& code,
                   bool text_only = false) {
    std::string text;
    EXPECT_EQ(inside(std::string(kPointer) + script,
                     [&] {
                       tw_table_init();
                       tw_select(tw_create(0, 0, 400, 300, 40));
                       char field[128] = {};
                       std::memset(field, ' ', static_cast<size_t>(n));
                       std::memcpy(field, before.data(), before.size());
                       code = text_only ? fe_edit_text(2, 3, n, field, 0, 40) : fe_edit_num(2, 3, n, field, 0, 40, format);
                       text.assign(field, static_cast<size_t>(n));
                     }),
              "");
    TearDown();
    SetUp();
    return text;
  }
};

TEST_F(Editors, FormattedFieldsAlignTheirPointAndEndByTheirKeys) {
  const struct {
    const char* before;
    int n;
    const char* format;
    std::string script;
    const char* after;
    int code;
  } cases[] = {
      // "12." aligns on the point, the decimals zero; the cursor on the first decimal: a 5 there.
      {"", 8, "F8.2", keys("12.") + "key Enter\n", "   12.00", FE_RETURN},
      {"", 8, "F8.2", keys("12.5") + "key Enter\n", "   12.50", FE_RETURN},
      // Five digits type the point by themselves; the sixth digit goes after it, not over it.
      {"", 8, "F8.2", keys("12345") + "key Enter\n", "12345.00", FE_RETURN},
      {"", 8, "F8.2", keys("123456") + "key Enter\n", "12345.60", FE_RETURN},
      // A second point next to the first is refused; letters are refused with a format.
      {"", 8, "F8.2", keys("3..7a") + "key Enter\n", "    3.70", FE_RETURN},
      // In an integer field a point is a space, which clears the rest.
      {"12345", 5, "I5", keys("7.") + "key Enter\n", "    7", FE_RETURN},
      {"12345", 5, "I5", "key Escape\n", "12345", FE_ESCAPE},  // nothing typed: reformatted as it was
      {"", 5, "I5", "key BackSpace\n", "    0", FE_HOME},      // BackSpace in the first cell
      {"9", 1, "I1", "key Right\n", "9", FE_RIGHT},            // Right in the last cell
      {"12", 3, "I3", "key Left\n", " 12", FE_LEFT},           // Left in the first cell
      {"12", 3, "I3", "key Down\n", " 12", FE_DOWN},
      {"12", 3, "I3", "key Up\n", " 12", FE_UP},
      // A right button press ends the edit unformatted.
      {"12", 8, "F8.2", "press Form1.wi00 20 20 right\n", "12      ", FE_BUTTON},
      // Free entry takes letters and keeps the text.
      {"", 4, "E4", keys("ab") + "key Enter\n", "ab  ", FE_RETURN},
      // Delete pulls the rest left; Return with nothing typed clears a changed field from the
      // first cell (nothing was typed past it), Escape keeps it.
      {"1234", 4, "I4", "key Right\nkey Delete\nkey Escape\n", " 134", FE_ESCAPE},
      {"1234", 4, "I4", "key Right\nkey Delete\nkey Enter\n", "   0", FE_RETURN},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.format) + " " + c.script);
    int code = -99;
    EXPECT_EQ(edit(c.before, c.n, c.format, c.script, code), c.after);
    EXPECT_EQ(code, c.code);
  }
}

TEST_F(Editors, ThePlainEditorEndsWhenTypingFillsTheLastCell) {
  int code = -99;
  EXPECT_EQ(edit("", 3, "", keys("a.b"), code, true), "a.b");
  EXPECT_EQ(code, FE_RETURN);
  EXPECT_EQ(edit("xy", 3, "", "key Escape\n", code, true), "xy ");
  EXPECT_EQ(code, FE_ESCAPE);
}

TEST_F(Editors, TheKeyReaderTakesDigitsAndNavigation) {
  const struct {
    std::string script;
    int code;
    uint8_t key;
  } cases[] = {{keys("x5"), FE_DIGIT, '5'}, {"key Enter\n", FE_RETURN, 0}, {"key BackSpace\nkey Up\n", FE_UP, 0},
               {"key Escape\n", FE_ESCAPE, 0}, {"key F2\n", FE_OTHER_KEY, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    int code = -99;
    uint8_t key = 0;
    EXPECT_EQ(inside(std::string(kPointer) + c.script,
                     [&] {
                       tw_table_init();
                       tw_select(tw_create(0, 0, 400, 300, 40));
                       code = fe_get_key(&key);
                     }),
              "");
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(key, c.key);
    TearDown();
    SetUp();
  }
}

TEST(KeyPrepare, KeypadKeysBecomeWhatTheyType) {
  const struct {
    uint16_t code;
    uint8_t byte;
    fe_key_class cls;
    uint16_t code_after;
    uint8_t byte_after;
  } cases[] = {
      {0xFFB5, 0, fe_key_class::typed, '5', '5'},         {0xFF8D, 0, fe_key_class::typed, FE_K_RETURN, 13},
      {0xFFAE, 0, fe_key_class::typed, FE_K_POINT, '.'},  {0xFFAD, 0, fe_key_class::typed, '-', '-'},
      {0xFFAA, 0, fe_key_class::typed, '*', '*'},         {0xFFE1, 0, fe_key_class::ignored, 0xFFE1, 0},
      {0xFFEE, 0, fe_key_class::ignored, 0xFFEE, 0},      {0xFFBE, 0, fe_key_class::ends, 0xFFBE, 0},
      {0xFFE0, 0, fe_key_class::ends, 0xFFE0, 0},         {0xFF63, 0, fe_key_class::ends, 0xFF63, 0},
      {0xFF91, 0, fe_key_class::ends, 0xFF91, 0},         {0xFF7F, 0, fe_key_class::ends, 0xFF7F, 0},
      {0xFF5F, 0, fe_key_class::typed, 0xFF5F, 0},        {'a', 'a', fe_key_class::typed, 'a', 'a'},
  };
  for (const auto& c : cases) {
    uint16_t code = c.code;
    uint8_t byte = c.byte;
    EXPECT_EQ(fe_key_prepare(code, byte), c.cls) << std::hex << c.code;
    EXPECT_EQ(code, c.code_after) << std::hex << c.code;
    EXPECT_EQ(byte, c.byte_after) << std::hex << c.code;
  }
}

TEST(Formatter, TheEdgeList) {
  const std::string dots7(7, '\xA5'), dots8(8, '\xA5');
  const struct {
    const char* format;
    double value;
    int result;
    std::string out;
  } cases[] = {
      {"I5", 2.99, 1, "    3"},          // nudged by 0.01, then cut
      {"I5", 2.98, 1, "    2"},
      {"F8.2", 1234.5, 1, " 1234.50"},   {"F8.2", -1234.5, 1, "-1234.50"},
      {"Fk8.2", 1234.5, 1, "1,234.50"},  {"Fk8.2", -1234.5, 1, dots8},  // no room for the sign
      {"Ik7", 1234567, 1, dots7},        {"Ik9", 1234567, 1, "1,234,567"},
      {"F3.2", 1.0, -1, ""},             {"F4.2", 1.5, 1, "1.50"},
      {"I3", 0.0, 1, "  0"},             {"F6.1", 0.04, 1, "   0.0"},  // cut, not rounded
      {"E5", 1.0, -1, ""},               {"F8.7", 1.0, -1, ""},         // six decimals at most
      {"I5", 1e21, 1, "    0"},          // beyond 1e20: 0
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.format) + " " + std::to_string(c.value));
    char out[64];
    std::memset(out, 'z', sizeof out);
    EXPECT_EQ(nf_field(c.format, c.value, out), c.result);
    if (c.result == 1) {
      EXPECT_EQ(std::string(out, c.out.size()), c.out);
      EXPECT_EQ(out[c.out.size()], 'z');  // no terminator written
    } else {
      EXPECT_EQ(out[0], 'z');  // nothing written
    }
  }
  char s[16] = "ABCDEF";
  nf_cut(s, 4);
  EXPECT_STREQ(s, "ABC!");
  char t[16] = "AB";
  nf_cut(t, 2);
  EXPECT_STREQ(t, "AB");  // not shorter than n: unchanged
  char u[16] = "   x y";
  nf_ltrim(u);
  EXPECT_STREQ(u, "x y");
  double ip = 0;
  EXPECT_NEAR(nf_split(2.75, &ip), 0.75 - 1e-6, 1e-12);
  EXPECT_NEAR(ip, 2.0 + 1e-6, 1e-12);
  EXPECT_NEAR(nf_split(-3e9, &ip), 0.0, 1e-12);
  EXPECT_EQ(ip, -3e9);
  double fr = 0;
  nf_parts(12.3456, 0, 2, &ip, &fr);
  EXPECT_EQ(ip, 12.0);
  EXPECT_NEAR(fr, 0.34, 1e-12);
  int idig = 0, dec = 0;
  EXPECT_EQ(fe_parse_format("F8.2", &idig, &dec), 0);
  EXPECT_EQ(idig, 5);
  EXPECT_EQ(dec, 2);
  EXPECT_EQ(fe_parse_format("F2.2", &idig, &dec), 0);  // decimals + 1 not below the width
  EXPECT_EQ(idig, 2);
  EXPECT_EQ(fe_parse_format("X3", &idig, &dec), -1);
}

TEST(ByteClasses, LeadTrailAndKanjiLeadDiffer) {
  const struct {
    unsigned char c;
    int lead, trail, kanji;
  } cases[] = {{0x3F, 0, 0, 0}, {0x40, 0, 1, 0}, {0x7E, 0, 1, 0}, {0x7F, 0, 0, 0}, {0x80, 0, 1, 0},
               {0x81, 1, 1, 1}, {0x98, 1, 1, 1}, {0x99, 1, 1, 0}, {0x9F, 1, 1, 0}, {0xA0, 0, 1, 0},
               {0xDF, 0, 1, 0}, {0xE0, 1, 1, 0}, {0xFC, 1, 1, 0}, {0xFD, 0, 0, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(sjis_lead(c.c), c.lead) << std::hex << int{c.c};
    EXPECT_EQ(sjis_trail(c.c), c.trail) << std::hex << int{c.c};
    EXPECT_EQ(sjis_byte(c.c), c.lead || c.trail ? 1 : 0) << std::hex << int{c.c};
    EXPECT_EQ(kanji_lead(c.c), c.kanji) << std::hex << int{c.c};
  }
}

// Runs skip the blanks: each drawn where it stands; fe_runs keeps a kanji pair together.
TEST_F(Editors, RunsLeaveTheBlanksUntouched) {
  std::vector<std::string> log;
  EXPECT_EQ(inside("", [&] {
              tw_table_init();
              tw_select(tw_create(0, 0, 400, 300, 40));
              xw_log_enable(true);
              EXPECT_EQ(fe_runs_x(0, 16, 32, "ab  cd e"), 1);
              EXPECT_EQ(fe_runs(0, 16, 48, "\x88\x20 x"), 1);  // 0x88 0x20 kept as a pair, then "x"
              log = xw_log();
              xw_log_enable(false);
            }),
            "");
  std::string texts;
  for (const std::string& l : log)
    if (l.rfind("text", 0) == 0) texts += l + "|";
  for (const char* at : {"text_font 0 16 32 ", "text_font 0 48 32 ", "text_font 0 72 32 ", "text 0 16 48 ", "text 0 40 48 "})
    EXPECT_NE(texts.find(at), std::string::npos) << at << "\n" << texts;
  EXPECT_EQ(texts.find("text_font 0 32 32"), std::string::npos) << texts;  // nothing over the blanks
}

}  // namespace
