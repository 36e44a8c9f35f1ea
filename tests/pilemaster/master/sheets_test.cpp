// The field editors and the two sheet engines of the pile master program, run on the main form's
// event slot: what typing, the cursor keys and the full-width box leave in a field, which events
// end an editor, and how a value sheet and a list sheet move from field to field.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "pilemaster/master/pm_fields.h"
#include "pilemaster/master/pm_table.h"
#include "pilemaster/screen/pm_form.h"
#include "pilemaster/screen/tw_widgets.h"
#include "tests/pilemaster/pm_harness.h"

namespace {

using pm_test::Program;

// A screen window for the editors; the pointer is moved onto it first, since key events carry
// the window of the last pointer event.
int editor_window() {
  tw_table_init();
  const int e = tw_create(0, 0, 400, 300, 40);
  tw_select(e);
  return e;
}
constexpr const char* kPointer = "move Form1.wi00 200 150\n";

class Editors : public Program {};

TEST_F(Editors, WhatTheOneByteEditorLeavesInItsField) {
  const struct {
    const char* before;
    int width;
    const char* keys;
    const char* after;
    int code;
  } cases[] = {
      {" 12.50", 6, "key 3\nkey Enter\n", "3 2.50", KEY_ENTER},          // reads back as 3
      {"22.50", 6, "key 3\nkey Left\nkey Enter\n", "32.50", KEY_ENTER},  // only the first byte
      {"abc", 3, "key w\nkey x\nkey y\nkey z\nkey Enter\n", "wxz", KEY_ENTER},  // the cursor stops at the end
      {"12", 6, "key Enter\n", "12", KEY_ENTER},                           // nothing typed: unchanged
      {"12", 6, "key 7\nkey Escape\n", "7 ", KEY_ESC},  // the typed line up to the cursor
      {"12", 6, "key 7\nkey F9\n", "7 ", KEY_F9},
      {"12", 6, "key 7\nkey Down\n", "7 ", KEY_DOWN},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before + std::string(" / ") + c.keys);
    std::string text;
    int code = 0;
    EXPECT_EQ(inside(std::string(kPointer) + c.keys, [&] {
                editor_window();
                char buf[128] = {};
                std::strcpy(buf, c.before);
                code = fld_input(0, 16, c.width, 40, 149, nullptr, nullptr, nullptr, buf, sizeof buf);
                text = buf;
              }),
              "");
    EXPECT_EQ(text, c.after);
    EXPECT_EQ(code, c.code);
    TearDown();
    SetUp();
  }
}

TEST_F(Editors, TheDoubleByteEditorKeepsWholeCharactersAndTheBoxFitsTheRoom) {
  const std::string a = sj("あ"), i = sj("い");
  const struct {
    std::string before;
    int width;
    std::string keys;
    std::string after;
  } cases[] = {
      // BackSpace after a double-byte character takes both bytes.
      {a + "b", 4, "key Right\nkey Backspace\nkey Enter\n", "b   "},
      // Right steps over both bytes; a byte typed there replaces the character after it.
      {a + i, 4, "key Right\nkey x\nkey Enter\n", a + "x "},
      // Right stops before the last character; Left from there never stops on a second byte.
      {a + i, 4, "key Right\nkey Right\nkey Left\nkey y\nkey Enter\n", "y " + i},
      // F5 with 4 bytes left after the cursor: at most 4 bytes of the box's text, even cutting a
      // character (the script is UTF-8; the box types CP932).
      {"ab", 6, "key Right\nkey Right\nkey F5\ntype Form2.Edit1 cあい\nmodal 全角入力 入力\nkey Enter\n",
       "ab" + std::string(sj("cあい")).substr(0, 4)},
      {"ab", 6, "key F5\ntype Form2.Edit1 XYZ\nmodal 全角入力 入力\nkey Enter\n", "XYZ   "},
      // Nothing changed: the text is left as it was (not padded).
      {"ab", 6, "key Right\nkey Enter\n", "ab"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(pm_test::u8(c.before) + " / " + c.keys);
    std::string text;
    EXPECT_EQ(inside(kPointer + c.keys, [&] {
                editor_window();
                char buf[128] = {};
                std::memcpy(buf, c.before.data(), c.before.size());
                EXPECT_EQ(fld_input_kanji(0, 16, c.width, 40, 149, nullptr, nullptr, nullptr, buf, sizeof buf),
                          KEY_ENTER);
                text = buf;
              }),
              "");
    EXPECT_EQ(pm_test::u8(text), pm_test::u8(c.after));
    TearDown();
    SetUp();
  }
}

// A right press ends both editors; the release that follows ends only the one-byte editor.
TEST_F(Editors, ARightReleaseEndsOnlyTheOneByteEditor) {
  EXPECT_EQ(inside(std::string(kPointer) +
                       "press Form1.wi00 30 40 right\nrelease Form1.wi00 30 40 right\n"
                       "press Form1.wi00 30 40 right\nrelease Form1.wi00 30 40 right\nkey Escape\n",
                   [] {
                     editor_window();
                     char buf[16] = "12";
                     int x = 0, y = 0, win = -1;
                     EXPECT_EQ(fld_input(0, 16, 4, 40, 149, &x, &y, &win, buf, sizeof buf), 5);
                     EXPECT_EQ(x, 30);
                     EXPECT_EQ(y, 40);
                     EXPECT_EQ(fld_input(0, 16, 4, 40, 149, nullptr, nullptr, nullptr, buf, sizeof buf), -5);
                     EXPECT_EQ(fld_input_kanji(0, 16, 4, 40, 149, nullptr, nullptr, nullptr, buf, sizeof buf), 5);
                     EXPECT_EQ(fld_input_kanji(0, 16, 4, 40, 149, nullptr, nullptr, nullptr, buf, sizeof buf),
                               KEY_ESC);
                   }),
            "");
}

// ---- the sheet engines ------------------------------------------------------------------------

std::vector<std::pair<int, int>>& visits() {
  static std::vector<std::pair<int, int>> v;
  return v;
}
int value_cb(int index, tbl_field*) {
  visits().push_back({index, 0});
  return 0;
}
int list_cb(int column, int line, tbl_column*) {
  visits().push_back({column, line});
  return 0;
}

class Sheets : public Program {
 protected:
  void TearDown() override {
    tbl_reset();
    visits().clear();
    Program::TearDown();
  }
};

// Three number fields on rows 2-4; field 2's next and field 0's prev point past the sheet.
TEST_F(Sheets, AValueSheetWrapsPastItsEndsAndAFunctionKeyKeepsTheField) {
  EXPECT_EQ(inside(std::string(kPointer) + "key Enter\nkey Enter\nkey Enter\nkey Up\nkey F1\nkey Up\nkey Escape\n",
                   [] {
                     const int e = editor_window();
                     tbl_field f[3] = {};
                     const int prev[3] = {7, 0, 1}, next[3] = {1, 2, 3};
                     for (int i = 0; i < 3; ++i) {
                       f[i].prev = prev[i];
                       f[i].next = next[i];
                       f[i].col = 10;
                       f[i].row = 2 + i;
                       f[i].width = 6;
                       std::strcpy(f[i].fmt, "%6.2f");
                       std::strcpy(f[i].text, "  1.00");
                     }
                     tbl_set_field_cb(value_cb);
                     EXPECT_EQ(tbl_run(tbl_sheet{e, 3, 0, 0, 156, 40, 40, 149}, f), e);
                   }),
            "");
  const std::vector<std::pair<int, int>> want = {{0, 0}, {1, 0}, {2, 0}, {0, 0}, {2, 0}, {2, 0}, {1, 0}};
  EXPECT_EQ(visits(), want);
}

// A list sheet of 6 lines, 6 shown, 2 columns: Down on the last line and Enter on the last
// column of the last line stay where they are.
TEST_F(Sheets, AListSheetStaysAtItsLastLine) {
  std::string keys = kPointer;
  for (int i = 0; i < 6; ++i) keys += "key Down\n";  // lines 0-5, then Down on 5 stays
  keys += "key Enter\nkey Enter\nkey Enter\nkey Escape\n";
  EXPECT_EQ(inside(keys,
                   [] {
                     const int e = editor_window();
                     static tbl_column cols[2];
                     for (int c = 0; c < 2; ++c) {
                       cols[c] = tbl_column{};
                       cols[c].col = 4 + 10 * c;
                       cols[c].row = 2;
                       cols[c].width = 4;
                       std::strcpy(cols[c].fmt, "%d");
                       for (int l = 0; l < 6; ++l) std::strcpy(cols[c].cells[l], "1");
                     }
                     tbl_set_field_cb(list_cb);
                     EXPECT_EQ(tbl_list_run(tbl_sheet{e, 2, 6, 6, 156, 40, 40, 149}, cols), e);
                   }),
            "");
  const std::vector<std::pair<int, int>> want = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5},
                                                 {0, 5}, {1, 5}, {1, 5}, {1, 5}};
  EXPECT_EQ(visits(), want);
}

}  // namespace
