// The file-driven screens of the input program: the form readers on good and malformed files,
// the parameter form's values, the sheet form's defaults and list box, the named-list screen's
// entries, edits and refusals, and the derived values of CLT panels and wall faces.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/model/model.h"
#include "common/recfile/records/masters.h"
#include "common/window/draw.h"
#include "common/window/win_slot.h"
#include "input/app/app.h"
#include "input/forms/forms.h"
#include "platform/plat_text.h"
#include "tests/common/window/win_double.h"
#include "tests/input/shell/shell_fixture.h"
#include "tests/support/building.h"

namespace {

namespace fs = std::filesystem;
using namespace kobu_test;

class Forms : public Shell {
 protected:
  void SetUp() override {
    Shell::SetUp();
    gr_init();
    // The test forms, as CP932 files of the installation.
    for (const char* dir : {"wsr", "wvr"}) {
      plat_mkdir(std::string("C:\\KOBU\\") + dir);
      for (const auto& e : fs::directory_iterator(fs::path(KOBU_FORMS_DATA) / dir)) {
        std::ifstream in(e.path(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        put(std::string("C:\\KOBU\\") + dir + "\\" + e.path().filename().string(),
            plat_utf8_to_cp932(s.str()));
      }
    }
  }
  // A project with `records` beam-list entries named B1, B2 ... and the model loaded.
  void project(int records, building b = building{}) {
    for (int i = 0; i < records; ++i) {
      glist_rec g{};
      plat_snprintf(g.name, sizeof g.name, "B%d", i + 1);
      b.list(WF_GLIST, g);
    }
    ASSERT_EQ(make_project(b, 1), "");
    ASSERT_EQ(project_load(), LOAD_OK);
  }
  static std::string wv_error(const std::string& text) {
    wv_form_rec f;
    return wv_parse(text, "t.wv", f);
  }
  static std::string ws_error(const std::string& text, int32_t recsize = 64) {
    ws_form_rec f;
    return ws_parse(text, "t", recsize, f);
  }
  std::string rec(int file, int i) {
    const int32_t size = wfc_recsize(file);
    std::string r(static_cast<size_t>(size), '\0');
    EXPECT_GE(wfc_read(file, i, 1, r.data(), r.size()), 0);
    return r;
  }
};

// ---- Parameter forms ---------------------------------------------------------------------------
TEST_F(Forms, ParameterFormOfSizeZeroOpensAt784By176WithItsRealField) {
  ASSERT_EQ(wv_form("factor.wv"), 0);
  EXPECT_EQ(win_slots[4].width, 784);
  EXPECT_EQ(win_slots[4].height, 176);
  wv_item it = wv_active()->items[0];
  EXPECT_EQ(wv_value(0), 1200);
  EXPECT_EQ(wv_value_text(it), " 1.20");
  EXPECT_FALSE(wv_value_store(it, "12"));  // above the largest value: refused
  EXPECT_EQ(it.value, 1200);
  EXPECT_EQ(wv_value_text(it), " 1.20");
  EXPECT_TRUE(wv_value_store(it, "0.5"));
  EXPECT_EQ(it.value, 500);
  EXPECT_FALSE(wv_value_store(it, "0.4"));
  EXPECT_FALSE(wv_value_store(it, "x"));
  EXPECT_EQ(it.value, 500);
}

TEST_F(Forms, TypingIntoTheNumberFieldThroughItsEvents) {
  ASSERT_EQ(wv_form("factor.wv"), 0);
  g_app.entry = 1;
  // The field is at text row 1 after the 4-byte label: column 5 and on.
  script("focus 4\ntype 2.5\nkey Enter\n");
  win_event_rec ev{};
  ev.code = WIN_EV_LDOWN;
  ev.slot = 4;
  ev.x = 6 * 8 + 2;
  ev.y = 176 - 16 - 8;
  EXPECT_EQ(wv_form_event(&ev), 1);
  EXPECT_EQ(wv_value(0), 2500);
}

TEST_F(Forms, ListPicksShareTheirNamesPageAndCreateEntries) {
  project(3);
  ASSERT_EQ(wv_form("pick.wv"), 0);
  const wv_form_rec* f = wv_active();
  ASSERT_EQ(f->fbufs.size(), 1u);  // both picks of GLIST share one buffer
  EXPECT_EQ(f->items[0].fbuf, f->items[1].fbuf);
  EXPECT_EQ(f->fbufs[0].capacity, 400);
  EXPECT_EQ(f->items[2].value, 1);  // the first option's value
  ASSERT_EQ(f->bitmaps.size(), 1u);
  // Arrow column, lower half: rows shown 1-5 become 6-10.
  win_event_rec ev{};
  ev.code = WIN_EV_LDOWN;
  ev.slot = 4;
  ev.x = 1 * 8 + 2;
  ev.y = 176 - 10 * 16 + 4;  // text row 9: the fourth of rows 6-10
  EXPECT_EQ(wv_form_event(&ev), 0);
  EXPECT_EQ(f->items[0].first, 5);
  ev.y = 176 - 7 * 16 + 4;  // text row 6, upper half: back to the start
  wv_form_event(&ev);
  EXPECT_EQ(f->items[0].first, 0);
  // Double click on the entry of index 6 (row 7 of the first page after paging once down).
  ev.y = 176 - 10 * 16 + 4;
  wv_form_event(&ev);
  script("focus 5\ntype N7\nkey Esc\n");
  ev.code = WIN_EV_DBLCLK;
  ev.x = 5 * 8;
  ev.y = 176 - 7 * 16 - 8;  // text row 7, the second shown row: index 5 + 1
  wv_form_event(&ev);
  EXPECT_EQ(wv_value(0), 6);
  EXPECT_EQ(wfc_rcnt(WF_GLIST), 7);
  for (int i = 3; i < 6; ++i) EXPECT_EQ(rec(WF_GLIST, i), std::string(60, '\0')) << i;
  EXPECT_EQ(rec(WF_GLIST, 6).substr(0, 9), "N7       ");
  // The other pick shows the new name from the shared buffer.
  EXPECT_EQ(std::string(&f->fbufs[0].names[6 * 9], 9), "N7       ");
  // A click on the second option of the text choice.
  ev.code = WIN_EV_LDOWN;
  ev.x = 67 * 8;
  ev.y = 176 - 2 * 16 - 8;
  wv_form_event(&ev);
  EXPECT_EQ(wv_value(2), 2);
}

TEST_F(Forms, MalformedParameterFormsAreRefusedWithFileAndLine) {
  const std::string big(300, 'x');
  struct {
    std::string text, want;
  } cases[] = {
      {"", "t.wv line 1: item count missing"},
      {"1\n", "line 2: window size line missing"},
      {"1\n0,0\n", "line 3: item line missing"},
      {"1\n0,0\n\"a\", 1, 1, 7\n", "line 3: invld no error"},
      {"1\n0,0\n\"a\", 1, 1, 1\nq, 1, 0, 0, 3\n", "line 4: unknown kind letter 'q'"},
      {"1\n0,0\n\"a\", 1, 1, 1\nf, 1, 0, 0\n", "line 4: width missing"},
      {"1\n0,0\n\"a\", 1, 1, 1\n", "line 4: number field line missing"},
      {"1\n0,0\n\"a\", 1, 1, 2\n41\n", "line 4: option count 41 outside 1-40"},
      {"1\n0,0\n\"a\", 1, 1, 2\n2\n\"x\", 1, 1, 1\n", "line 6: option line missing"},
      {"1\n0,0\n\"a\", 1, 1, 3\n1\n\"..\", 1, 1, 1\n", "line 5: bitmap name is not a plain file name"},
      {"1\n0,0\n\"a\", 1, 1, 3\n1\n\"sub\\x.bmp\", 1, 1, 1\n", "not a plain file name"},
      {"1\n0,0\n\"a\", 1, 1, 4\n\"NOFILE\"\n", "line 4: work file \"NOFILE\" is not catalogued"},
      {"1\n0,0\n\"aaaaaaaaaaaaaaaaaaaaaaaaaa\", 1, 1, 1\n", "line 3: label longer than 25 bytes"},
      {"1\n0,0\n" + big + "\n", "line 3: line longer than 255 characters"},
      {"101\n", "line 1: item count 101 over 100"},
      {"1\n0,0\na, 1, 1, 1\n", "line 3: item line does not begin with its quoted label"},
      {"1\n0,0\n!1,1,\"a.bmp\"\n!1,1,\"a.bmp\"\n!1,1,\"a.bmp\"\n!1,1,\"a.bmp\"\n!1,1,\"a.bmp\"\n"
       "!1,1,\"a.bmp\"\n", "line 8: more than 5 bitmaps"},
      {"1\n0,0\n!1,1,\"abcdefghij\"\n", "line 3: bitmap name longer than 9 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string e = wv_error(c.text);
    EXPECT_NE(e.find(c.want), std::string::npos) << e;
  }
  // Thirteen list files are one too many.
  std::string many = "13\n0,0\n";
  const char* files[] = {"WLIST", "SLIST", "GLIST", "TLIST", "CTLST", "ALOD", "KSLIST",
                         "FTPIND", "WKLIST", "MCONC", "MTETSU", "MLOAD", "MSLBDL"};
  for (const char* f : files) many += "\"a\", 1, 1, 4\n\"" + std::string(f) + "\"\n";
  EXPECT_NE(wv_error(many).find("more than 12 list files"), std::string::npos);
  // The file on disk: the message names it; nothing opens.
  put("C:\\KOBU\\wvr\\bad.wv", "1\n0,0\n\"a\", 1, 1, 9\n");
  script("answer ok\n");
  EXPECT_EQ(wv_form("bad.wv"), -1);
  EXPECT_EQ(wv_active(), nullptr);
  ASSERT_FALSE(boxes().empty());
  EXPECT_NE(boxes().back().find("bad.wv line 3"), std::string::npos) << boxes().back();
  script("answer ok\nanswer ok\n");
  EXPECT_EQ(wv_form("..\\wsr\\snows.ws"), -1);
  EXPECT_EQ(wv_form("missing.wv"), -1);
  EXPECT_NE(boxes().back().find("wv_file Open Error"), std::string::npos);
}

// ---- Record sheet forms --------------------------------------------------------------------------
TEST_F(Forms, NewSnowRecordTakesTheDefaultsOfItsForm) {
  script("focus 5\nkey Esc\n");
  uint8_t r[56];
  std::memset(r, 0x55, sizeof r);
  ASSERT_EQ(sheet_form(0, "snows", r, 56), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(r), 5), "UN   ");
  int16_t depth;
  float unit;
  std::memcpy(&depth, r + 6, 2);
  std::memcpy(&unit, r + 8, 4);
  EXPECT_EQ(depth, 30);
  EXPECT_FLOAT_EQ(unit, 20.5f);
  EXPECT_EQ(r[12], 1);
  EXPECT_EQ(r[5], 0x55);  // bytes the form does not name are left
  EXPECT_EQ(win_slots[5].state, 0);  // the window closed
}

TEST_F(Forms, SheetValueFormatsAndRefusesOutOfRange) {
  ws_form_rec f;
  ASSERT_EQ(ws_parse(file("C:\\KOBU\\wsr\\range.ws"), "range", 4, f), "");
  uint8_t r[4] = {};
  sheet_defaults(f, r);
  char text[256];
  ASSERT_EQ(sheet_value_of(f, r, 0, 0, text), 0);
  EXPECT_STREQ(text, "   5");
  std::strcpy(text, "12");
  EXPECT_EQ(sheet_value_of(f, r, 1, 0, text), -1);  // above the maximum 10
  std::strcpy(text, "abc");                        // reads as 0, which is in range
  EXPECT_EQ(sheet_value_of(f, r, 1, 0, text), 0);
  EXPECT_EQ(r[0], 0);
  std::strcpy(text, "7");
  EXPECT_EQ(sheet_value_of(f, r, 1, 0, text), 0);
  EXPECT_EQ(r[0], 7);
  EXPECT_EQ(sheet_value_of(f, r, 0, 1, text), -1);  // no such item
}

TEST_F(Forms, KeysMoveBetweenItemsAndOptions) {
  // Down on the last item goes to item 0; the right arrow of an option without a right
  // neighbour does nothing; Left from 多雪 goes to 一般.
  script("focus 5\nkey Enter\nkey Up\nkey Up\nkey Enter\nkey Enter\nkey Enter\nkey Right\nkey Left\n"
         "key Enter\nkey Enter\nkey Enter\nkey Enter\nkey Right\nkey Right\nkey Esc\n");
  uint8_t r[56] = {};
  ASSERT_EQ(sheet_form(0, "snows", r, 56), 0);
  // Right from 一般 (value 1) goes to 多雪 (2); Left back to 1; after the wrap Right again: 2,
  // and once more Right from 多雪, which has no right neighbour: still 2.
  EXPECT_EQ(r[12], 2);
}

TEST_F(Forms, FullWidthTextIsTypedInItsDialogKeptWhenUnchangedAndEmptiedWhenEmptied) {
  put("C:\\KOBU\\wsr\\kanji.ws", plat_utf8_to_cp932(
      "2\n40,4\n\"名称\", 1, 1, c, 0, 0, 0\n20, 0, 0, 0\n\"値\", 1, 2, s, 0, 20, 1\n4, 0, 0, 99\n"));
  uint8_t r[24] = {'O', 'L', 'D'};
  script("dlg_key 101 enter\nfocus 5\nkey Esc\n");
  ASSERT_EQ(sheet_form(1, "kanji", r, 24), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(r), 4), std::string("OLD\0", 4));  // not padded
  script("dlg_type 101 1000 \"新しい名前\"\ndlg_key 101 enter\nfocus 5\nkey Esc\n");
  ASSERT_EQ(sheet_form(1, "kanji", r, 24), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(r), 20),
            std::string(sj("新しい名前")) + std::string(10, ' '));
  // An emptied text leaves its field empty.
  script("dlg_type 101 1000 \"\"\ndlg_key 101 enter\nfocus 5\nkey Esc\n");
  ASSERT_EQ(sheet_form(1, "kanji", r, 24), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(r), 20), std::string(20, '\0'));
}

TEST_F(Forms, ListBoxPagesAndPicks) {
  project(12);
  for (const auto& [start, x, y, want] : {std::tuple{7, 84, 120, 2}, std::tuple{7, 124, 88, 8},
                                         std::tuple{2, 84, 56, 7}}) {
    SCOPED_TRACE(want);
    uint8_t r[60] = {};
    const int16_t v = static_cast<int16_t>(start);
    std::memcpy(r + 20, &v, 2);
    script("press left 5 " + std::to_string(x) + " " + std::to_string(y) + "\nkey Esc\n");
    ASSERT_EQ(sheet_form(1, "lbox", r, 60), 0);
    int16_t got;
    std::memcpy(&got, r + 20, 2);
    EXPECT_EQ(got, want);
  }
}

// Esc in a drop-down closes its list, with the entry it opened with, and the form stays on the
// field; a second Esc leaves the form, Space opens the list again and Enter takes an entry; the
// close box leaves at once, and a press elsewhere leaves and is handed on.
TEST_F(Forms, EscInADropDownClosesTheListNotTheForm) {
  project(12);
  uint8_t r[60] = {};
  const int16_t v = 2;
  std::memcpy(r + 20, &v, 2);
  script("focus 5\nkey Down\nkey Esc\nkey Esc\n");
  ASSERT_EQ(sheet_form(1, "dropdown", r, 60), 0);
  EXPECT_FALSE(plat_script_peek()) << "the first Esc closed the list only";
  int16_t got = 0;
  std::memcpy(&got, r + 20, 2);
  EXPECT_EQ(got, 2);
  script("focus 5\nkey Esc\nkey Space\nkey Down\nkey Enter\ntype 7\nkey Enter\nkey Esc\nkey Esc\n");
  ASSERT_EQ(sheet_form(1, "dropdown", r, 60), 0);
  EXPECT_FALSE(plat_script_peek());
  std::memcpy(&got, r + 20, 2);
  EXPECT_EQ(got, 3) << "Space opened the list again, Down and Enter took the next entry";
  std::memcpy(&got, r + 22, 2);
  EXPECT_EQ(got, 7) << "Enter went on to the number field";
  // The close box leaves the form at once, the list open or not.
  script("focus 5\nclose 5\n");
  ASSERT_EQ(sheet_form(1, "dropdown", r, 60), 0);
  EXPECT_FALSE(plat_script_peek());
  // A press on another window after the list closed leaves the form and is handed on to the
  // editing loop as it was made (not the event that opened the form).
  win_open(4, 0, 0, 200, 100, 5, "list");
  g_app.replay = false;
  g_app.loop_event = win_event_rec{};
  script("focus 5\nkey Esc\npress left 4 30 20\n");
  ASSERT_EQ(sheet_form(1, "dropdown", r, 60), 0);
  EXPECT_TRUE(g_app.replay);
  EXPECT_EQ(g_app.loop_event.slot, 4);
  EXPECT_EQ(g_app.loop_event.code, WIN_EV_LDOWN);
  EXPECT_EQ(g_app.loop_event.x, 30);
  g_app.replay = false;
}

TEST_F(Forms, DeleteQuestionEmptiesTheEntryAndEndsTheForm) {
  project(2);
  uint8_t r[60] = {'B', '1'};
  const int16_t v = 1;
  std::memcpy(r + 20, &v, 2);
  script("focus 5\nkey Delete\nanswer yes\n");
  ASSERT_EQ(sheet_form(1, "lbox", r, 60), 0);
  EXPECT_EQ(r[0], 0);
}

TEST_F(Forms, MalformedSheetFormsAreRefused) {
  const std::string item = "\"a\", 1, 1, s, 0, 0, 1\n4, 0, 0, 9\n";
  std::string tp2 = "25\n10,10\n";
  for (int i = 0; i < 25; ++i) tp2 += "\"a\", 1, 1, b, 0, 0, 2\n1\n\"o\", 1, 1, 1, -1, -1, -1, -1\n";
  struct {
    std::string text;
    int32_t recsize;
    std::string want;
  } cases[] = {
      {"", 64, "t line 1: item count missing"},
      {"257\n10,10\n", 64, "line 1: IP MAX Over"},
      {"1\n", 64, "line 2: form size missing"},
      {"1\n10,10\n\"a\", 1, 1, q, 0, 0, 1\n4, 0, 0, 9\n", 64, "line 3: unknown type letter 'q'"},
      {"1\n10,10\n\"a\", 1, 1, s, 0, 0, 9\n", 64, "line 3: entry kind 9 outside 0-6"},
      {"1\n10,10\n\"a\", 1, 1, s, 0, 63, 1\n4, 0, 0, 9\n", 64, "lies outside the record of 64 bytes"},
      {"1\n10,10\n\"a\", 1, 1, c, 0, 60, 1\n5, 0, 0, 9\n", 64, "lies outside the record"},
      {"1\n10,10\n\"a\", 1, 1, s, 0, 0, 1\n", 64, "line 4: field line missing"},
      {"1\n10,10\n\"a\", 1, 1, s, 0, 0, 2\n13\n", 64, "line 4: option count 13 outside 1-12"},
      {"1\n10,10\n\"a\", 1, 1, s, 0, 0, 2\n1\n\"o\", 1, 1, 1, 5, -1, -1, -1\n", 64,
       "line 5: up out of range"},
      {"1\n10,10\n\"a\", 1, 1, f, 0, 0, 2\n1\n\"o\", 1, 1, 1, -1, -1, -1, -1\n", 64,
       "must be of type b or s"},
      {"1\n10,10\n\"a\", 1, 1, s, 0, 0, 3\n1\n\"../x.bmp\", 1, 1, 1, -1, -1, -1, -1\n", 64,
       "line 5: picture name is not a plain file name"},
      {tp2, 64, "TP2 MAX Over"},
      {"1\n10,10\n\"" + std::string(49, 'a') + "\", 1, 1, s, 0, 0, 1\n4, 0, 0, 9\n", 64,
       "line 3: label longer than 48 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 60));
    const std::string e = ws_error(c.text, c.recsize);
    EXPECT_NE(e.find(c.want), std::string::npos) << e;
  }
  // Fewer items than counted, or an END line, end the form; further pictures are ignored.
  EXPECT_EQ(ws_error("3\n10,10\n" + item), "");
  EXPECT_EQ(ws_error("3\n10,10\n" + item + "END\n" + "garbage\n"), "");
  ws_form_rec f;
  ASSERT_EQ(ws_parse("1\n10,10\n!1,1,\"a.bmp\"\n!1,1,\"b.bmp\"\n!1,1,\"c.bmp\"\n!1,1,\"d.bmp\"\n" + item,
                     "t", 64, f), "");
  EXPECT_EQ(f.pictures.size(), 3u);
  // On disk: a message, the record unchanged, no window.
  put("C:\\KOBU\\wsr\\bad.ws", "1\n10,10\n\"a\", 1, 1, l, 7, 62, 1\n4, 0, 0, 9\n");
  script("answer ok\nanswer ok\n");
  uint8_t r[64];
  std::memset(r, 9, sizeof r);
  EXPECT_EQ(sheet_form(0, "bad", r, 64), -1);
  EXPECT_NE(boxes().back().find("line 3"), std::string::npos) << boxes().back();
  EXPECT_EQ(r[62], 9);
  EXPECT_EQ(sheet_form(0, "missing", r, 64), -1);
  EXPECT_NE(boxes().back().find("missing.ws error"), std::string::npos);
}

TEST_F(Forms, PictureSelectionFilesAreChecked) {
  pic_file_rec p;
  const std::string good = "2\n20,10\n30, 1\n\"a.bmp\", 1, 1, 1, \"wk_a\"\n\"b.bmp\", 8, 1, 2, \"wk_b\"\n";
  ASSERT_EQ(pic_parse(good, "p.ws", 64, p), "");
  EXPECT_EQ(p.pictures.size(), 2u);
  EXPECT_STREQ(p.pictures[1].form, "wk_b");
  EXPECT_EQ(p.type_offset, 30);
  struct {
    std::string text, want;
  } cases[] = {
      {"31\n", "line 1: number of pictures 31 outside 1-30"},
      {"1\n20,10\n64, 1\n", "line 3: type byte offset out of range"},
      {"1\n20,10\n3, 1\n\"abcdefghijkl\", 1, 1, 1, \"f\"\n", "line 4: bitmap name longer than 11"},
      {"1\n20,10\n3, 1\n\"a.bmp\", 1, 1, \"f\"\n", "line 4: type value missing"},
      {"1\n20,10\n3, 1\n\"a.bmp\", 1, 1, 1, \"..\"\n", "record form name is not a plain file name"},
      {"1\n20,10\n3, 1\n", "line 4: picture line missing"},
      {"1\n20,10\n3, 1\n" + std::string(128, ' ') + "\n", "line 4: line longer than 127"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string e = pic_parse(c.text, "p.ws", 64, p);
    EXPECT_NE(e.find(c.want), std::string::npos) << e;
  }
}

// ---- Named-list screen ---------------------------------------------------------------------------
TEST_F(Forms, EmptyListShows400EntriesAndPagesTo384) {
  project(0);
  g_app.entry = 1;  // set by the command: the list screen routes slot 4 while it is not 0
  ASSERT_EQ(list_select(WF_WLIST, "wlist", 0), 0);
  EXPECT_EQ(g_app.entry, 1);
  EXPECT_EQ(forms_st().list.capacity, 400);
  EXPECT_EQ(list_cell_text(0), "|  1|          |");
  win_event_rec down{};
  down.code = WIN_EV_LDOWN;
  down.slot = 4;
  down.x = 650;
  down.y = 160;
  for (int i = 0; i < 30; ++i) main_event(&down);  // slot 4 reaches the list screen
  EXPECT_EQ(forms_st().list.page, 384);
  EXPECT_EQ(list_cell_text(399), "|400|          |");
  EXPECT_EQ(list_cell_text(400), "|401|----------|");
  EXPECT_EQ(list_cell_text(431), "|432|----------|");
  // Grid clicks: column 0 row 0 is the page start; beyond the capacity the selection stays.
  EXPECT_EQ(list_hit(20, 140), 384);
  win_event_rec at{};
  at.code = WIN_EV_LDOWN;
  at.slot = 4;
  at.x = 20;
  at.y = 140;
  list_click(&at);
  EXPECT_EQ(forms_st().list.selected, 384);
  EXPECT_EQ(g_app.entry, 385);
  at.x = 8 + 2 * 128 + 5;  // column 2: index 384 + 16 = 400
  list_click(&at);
  EXPECT_EQ(forms_st().list.selected, 384);
  win_event_rec up = down;
  up.x = 500;
  list_click(&up);
  EXPECT_EQ(forms_st().list.page, 368);
  list_close();
  EXPECT_EQ(g_app.entry, 0);
  EXPECT_EQ(win_slots[4].state, 0);
}

TEST_F(Forms, EnterBeyondTheEndWritesZeroRecordsUpToTheNewEntry) {
  project(3);
  forms_command_set(24, 7);
  ASSERT_EQ(list_select(WF_GLIST, "glist", 0), 0);
  forms_st().list.selected = 10;
  script("focus 5\ntype N11\nkey Esc\n");
  list_enter();
  EXPECT_EQ(wfc_rcnt(WF_GLIST), 11);
  for (int i = 3; i < 10; ++i) EXPECT_EQ(rec(WF_GLIST, i), std::string(60, '\0')) << i;
  EXPECT_EQ(rec(WF_GLIST, 10).substr(0, 9), "N11      ");
  EXPECT_EQ(list_cell_text(10), "| 11| N11       |");
  // A master entry's name ends with NUL: shown to the same width.
  std::memcpy(forms_st().list.names.data() + 9 * 9, "2x4\0\0\0\0\0\0", 9);
  EXPECT_EQ(list_cell_text(9), "| 10| 2x4       |");
  EXPECT_EQ(g_model.ccpm.kind_changed[7], 1);
  // Copy into the first free entry (index 3), which becomes the selection.
  list_copy();
  EXPECT_EQ(forms_st().list.selected, 3);
  EXPECT_EQ(rec(WF_GLIST, 3).substr(0, 3), "N11");
}

TEST_F(Forms, DeleteIsRefusedWhileTheModelUsesTheEntry) {
  building b;
  b.wall(x_edge(0, 0, 0), 1);
  b.list(WF_WLIST, wlist_default_wall());
  b.list(WF_WLIST, wlist_default_wall());
  project(0, b);
  forms_command_set(21, 1);
  ASSERT_EQ(list_select(WF_WLIST, "wlist", 0), 0);
  forms_st().list.selected = 0;
  script("answer ok\n");
  list_delete();
  EXPECT_NE(boxes().back().find("現在使用されているリストです"), std::string::npos);
  EXPECT_EQ(rec(WF_WLIST, 0).substr(0, 8), "5.0-204 ");
  // Entry 2 is not placed: deleted after the question, shown empty, the count kept.
  forms_st().list.selected = 1;
  script("answer yes\n");
  list_delete();
  EXPECT_EQ(rec(WF_WLIST, 1), std::string(188, '\0'));
  EXPECT_EQ(list_cell_text(1), "|  2|          |");
  EXPECT_EQ(wfc_rcnt(WF_WLIST), 2);
}

TEST_F(Forms, SpecialLoadEntriesAbove255CountAsUsed) {
  project(0);
  const idseg_rec& c = g_model.at(2, 1, 0);  // an X edge
  ASSERT_EQ(c.kind & CELL_EDGE, CELL_EDGE);
  g_model.at(2, 1, 0).flags |= EDGE_LOAD0;
  g_model.wseg[c.index].slot[WS_LOAD0] = 257 | (2 << 16);
  forms_command_set(31, 0);
  script("answer ok\n");
  EXPECT_EQ(list_in_use(256), 1);   // entry 257
  EXPECT_EQ(list_in_use(0), 0);     // entry 1: the low byte of 257 alone would match it
  forms_command_set(99, 0);         // a list without a rule
  EXPECT_EQ(list_in_use(256), 0);
}

TEST_F(Forms, ConcreteValuesAreShownAndStoredInTheirUnits) {
  mconc_rec m{};
  std::memcpy(m.name, "FC21", 4);
  m.fc = 2100;
  building b;
  b.list(101, m);
  project(0, b);
  ASSERT_EQ(list_select(101, "mconc", 0), 0);
  // The existing entry: the form shows 21.0; Esc leaves it as stored.
  script("focus 5\nkey Enter\nkey Esc\n");
  list_enter();
  float fc;
  std::memcpy(&fc, rec(101, 0).data() + 12, 4);
  EXPECT_FLOAT_EQ(fc, 2100);
  // A new entry beyond the end, typed as 24: stored as 2400.
  forms_st().list.selected = 3;
  script("focus 5\ntype C24\nkey Enter\ntype 24\nkey Esc\n");
  list_enter();
  ASSERT_EQ(wfc_rcnt(101), 4);
  std::memcpy(&fc, rec(101, 3).data() + 12, 4);
  EXPECT_FLOAT_EQ(fc, 2400);
  uint8_t r[92] = {};
  std::memcpy(r + 12, &fc, 4);
  list_unit_scale(101, r, 0);
  std::memcpy(&fc, r + 12, 4);
  EXPECT_FLOAT_EQ(fc, 24);
  // Bar strengths: integer hundredths, held at the int32 ends.
  mtetsu_rec t{};
  t.f = 29550;
  list_unit_scale(102, &t, 0);
  EXPECT_EQ(t.f, 295);
  list_unit_scale(102, &t, 1);
  EXPECT_EQ(t.f, 29500);
  t.ft_long = 30000000;
  list_unit_scale(102, &t, 1);
  EXPECT_EQ(t.ft_long, INT32_MAX);
}

TEST_F(Forms, PictureChooserSetsTheTypeAndOpensItsRecordForm) {
  project(0);
  forms_command_set(31, 9);
  ASSERT_EQ(list_select(WF_TLIST, "tlist", 1), 0);
  // The first event opens the form of the default type 1; a press on the second picture
  // (its 48-pixel square from the top-left corner of cell (8, 1)) sets type 2 and opens its
  // form afresh; a right press ends the chooser.
  script("paint 7\nfocus 5\ntype T1\nkey Esc\npress left 7 70 70\nfocus 5\nkey Esc\n"
         "press right 7 10 10\n");
  list_enter();
  EXPECT_EQ(win_slots[7].state, 0);
  const std::string r = rec(WF_TLIST, 0);
  EXPECT_EQ(r[12], 2);
  EXPECT_EQ(i16(r, 20), 77);
  EXPECT_EQ(r.substr(0, 9), "UN       ");
  EXPECT_EQ(g_model.ccpm.kind_changed[9], 1);
  // A chooser file that is missing: the message, nothing written.
  forms_st().list.selected = 5;
  std::strcpy(forms_st().list.name, "nolist");
  script("answer ok\n");
  list_enter();
  EXPECT_NE(boxes().back().find("nolist.ws error"), std::string::npos);
  EXPECT_EQ(wfc_rcnt(WF_TLIST), 1);
}

TEST_F(Forms, FoundationFormShowsItsItem14TenTimes) {
  // Fourteen byte fields, then item 14 of type b at byte 200 with its label at (1, 1).
  std::string f = "15\n40,18\n";
  for (int i = 0; i < 14; ++i)
    f += "\"f" + std::to_string(i) + "\", 1, " + std::to_string(i + 2) + ", b, 0, " +
         std::to_string(100 + i) + ", 1\n3, 0, 0, 255\n";
  f += "\"k\", 1, 1, b, 0, 200, 1\n3, 0, 0, 2550\n";
  put("C:\\KOBU\\wsr\\ftkyopi.ws", f);
  std::vector<uint8_t> r(384, 0);
  r[200] = 12;
  // Esc on item 14 leaves 12 (shown as 120); typing 250 stores 25.
  script("focus 5\npress left 5 12 264\nkey Esc\n");
  ASSERT_EQ(sheet_form(1, "ftkyopi", r.data(), 384), 0);
  EXPECT_EQ(r[200], 12);
  script("focus 5\npress left 5 12 264\ntype 250\nkey Esc\n");
  ASSERT_EQ(sheet_form(1, "ftkyopi", r.data(), 384), 0);
  EXPECT_EQ(r[200], 25);
}

// ---- Derived values ---------------------------------------------------------------------------------
TEST_F(Forms, WallFaceWithoutHeightsKeepsOnlyTheShearCapacity) {
  wk_mensen_rec board{};
  board.t = 2.0f;
  board.g = 400.0f;
  building b;
  b.list(112, board);
  project(0, b);
  wk_seino_rec s{};
  s.thick = 9.0f;
  s.width = 910;
  s.board = 1;
  s.nail = 5;  // no such nail entry: read as missing
  ASSERT_EQ(seino_calc(&s), 0);
  for (int k : {0, 1, 2, 3, 6, 7, 8}) EXPECT_EQ(s.derived[k], 0.0f) << k;
  const float V = 2.0f * 100 * 9.0f * 910 / 100;  // 16380
  EXPECT_FLOAT_EQ(s.derived[4], V);
  EXPECT_FLOAT_EQ(s.derived[5], V);  // min(1.0E7, V)
  s.direct = 1;
  s.p_direct = 3.5f;
  s.k_direct = 0.25f;
  seino_calc(&s);
  EXPECT_FLOAT_EQ(s.derived[5], 3500);
  EXPECT_FLOAT_EQ(s.derived[8], 2500);
  // Nail counts of the sheet form: width / pitch and height / pitch, half up, plus 1.
  s.pitch[0] = 100;
  s.height[0] = 2730;
  seino_groups(reinterpret_cast<uint8_t*>(&s));
  EXPECT_EQ(s.nails[0], 10);  // 910 / 100 = 9.1 -> 9, + 1
  EXPECT_EQ(s.nails[2], 28);  // 2730 / 100 = 27.3 -> 27, + 1
  EXPECT_EQ(s.nails[1], 0);   // no pitch in direction 1
}

class Clt : public Forms {
 protected:
  // Five plies of 30 mm, strong, weak, strong, weak, strong, all of one lamina grade.
  clt_rec panel() {
    clt_rec c{};
    c.plies = 5;
    c.ply_thick = 30;
    c.layers = 5;
    c.n = 2;
    c.s = 280;
    for (int j = 0; j < 5; ++j) {
      c.ply[j].direction = static_cast<uint8_t>(j % 2);
      c.ply[j].lamina = 1;
    }
    return c;
  }
  void SetUp() override {
    Forms::SetUp();
    lamina_rec l{};
    std::memcpy(l.name, "M60A", 4);
    l.fc = 20;
    l.ft = 16;
    l.fb = 24;
    l.e = 9.0f;
    building b;
    b.list(217, l);
    project(0, b);
  }
};

TEST_F(Clt, FivePliesOf30mmByTheTransformedSection) {
  clt_rec c = panel();
  ASSERT_EQ(clt_calc(&c), 0);
  EXPECT_EQ(c.thick, 150);
  EXPECT_EQ(c.width, 1000);
  EXPECT_FLOAT_EQ(c.area, 150000);
  EXPECT_FLOAT_EQ(c.gross_i, 281.25f);
  // Strong axis: three plies, two at 60 mm from the centre; weak: two at 30 mm.
  EXPECT_FLOAT_EQ(c.eff_area[0], 90000);
  EXPECT_FLOAT_EQ(c.eff_area[1], 60000);
  const double i0 = (2 * 1000.0 * 30 * 60 * 60 + 3 * 1000.0 * 27000 / 12) / 1e6;  // 222.75
  const double i1 = (2 * 1000.0 * 30 * 30 * 30 + 2 * 1000.0 * 27000 / 12) / 1e6;  // 58.5
  EXPECT_NEAR(c.eff_i[0], i0 / 100, 1e-6);
  EXPECT_NEAR(c.eff_i[1], i1 / 100, 1e-6);
  EXPECT_FLOAT_EQ(c.fc[0], 9.0f);                 // 20 x 0.6 x 0.75
  EXPECT_FLOAT_EQ(c.fc[1], 6.0f);                 // 20 x 0.4 x 0.75
  EXPECT_FLOAT_EQ(c.fb_in[0], 8.64f);             // 24 x 0.6 x 0.6, not 8.63 of its binary noise
  EXPECT_FLOAT_EQ(c.fb_out[0], round_down(24 * i0 / 281.25 * 0.4875, 2));
  EXPECT_FLOAT_EQ(c.e_in[0], 5400);               // 9 kN/mm2 x 3/5 in N/mm2
  EXPECT_FLOAT_EQ(c.e_in[1], 3600);
  EXPECT_NEAR(c.e_out[0], 9.0 * i0 / 281.25 * 1000, 0.01);  // 7128
  // In-plane shear: 280 x 1.5 x 4 / (((1/2 - 1/4) x 16/3 + 3/4) x 150) = 5.376 -> 2.7;
  // with m = 3 it is 2.688, cut to 2.68.
  EXPECT_FLOAT_EQ(c.fs_in, 2.7f);
  EXPECT_FLOAT_EQ(c.fs_out, 0.9f);
  EXPECT_FLOAT_EQ(c.g[0], 500);
  // Shear factor, strong axis: S = ((30 + 45)^2 - 45^2) x 9, q = 15^2.
  const double beta0 = (225 * 9.0 + 3600 * 9.0) * 150000 / (2 * c.e_out[0] * 281.25) / 1000;
  EXPECT_NEAR(c.beta[0], beta0, 1e-5);
  c.layers = 3;
  clt_calc(&c);
  EXPECT_FLOAT_EQ(c.fs_in, 2.68f);
  c.s = 323;  // 323 x 3 / 312.5 = 3.1008: 3.10, limited to 2.7
  clt_calc(&c);
  EXPECT_FLOAT_EQ(c.fs_in, 2.7f);
  c.s = 280;
  c.layers = 0;
  clt_calc(&c);
  EXPECT_EQ(c.beta[0], 0.0f);
  EXPECT_EQ(c.beta[1], 0.0f);
  EXPECT_FLOAT_EQ(round_down(2.695, 2), 2.69f);
  EXPECT_FLOAT_EQ(round_down(3.1, 2), 3.1f);
  EXPECT_FLOAT_EQ(round_down(2.688, 2), 2.68f);
}

TEST_F(Clt, FormsWithDerivedDisplaysWriteTheirValuesIntoTheRecord) {
  const std::string one = "1\n60,20\n\"n\", 1, 1, c, 0, 0, 1\n9, 0, 0, 0\n";
  for (const char* f : {"clt", "wk_seino"}) put(std::string("C:\\KOBU\\wsr\\") + f + ".ws", one);
  clt_rec c = panel();
  script("focus 5\nkey Esc\n");
  ASSERT_EQ(sheet_form(1, "clt", &c, sizeof c), 0);
  EXPECT_EQ(c.thick, 150);
  EXPECT_FLOAT_EQ(c.area, 150000);
  wk_seino_rec s{};
  s.width = 910;
  s.pitch[1] = 150;
  s.height[1] = 2400;
  script("focus 5\nkey Esc\n");
  ASSERT_EQ(sheet_form(1, "wk_seino", &s, sizeof s), 0);
  EXPECT_EQ(s.nails[1], 7);   // 910 / 150 = 6.07 -> 6, + 1
  EXPECT_EQ(s.nails[3], 17);  // 2400 / 150 = 16, + 1
  // The wall form's fixed-load box over entries that exist and one that does not.
  wlist_rec w = wlist_default_wall();
  w.finish_count = 3;
  w.finish[2] = 40;
  script("focus 5\nkey Esc\n");
  ASSERT_EQ(sheet_form(1, "wlist", &w, sizeof w), 0);
  EXPECT_EQ(std::string(w.name, 8), "5.0-204 ");
}

TEST_F(Clt, UnsettledPanelsGiveNoValuesInsteadOfInfinities) {
  clt_rec c = panel();
  for (int j = 0; j < 5; ++j) c.ply[j].direction = 0;  // no weak-axis ply
  c.n = 0;
  ASSERT_EQ(clt_calc(&c), 0);
  EXPECT_EQ(c.eff_area[1], 0.0f);
  EXPECT_EQ(c.fc[1], 0.0f);
  EXPECT_EQ(c.fs_in, 0.0f);
  for (float v : {c.beta[0], c.beta[1], c.e_out[1], c.fb_out[1]}) EXPECT_TRUE(std::isfinite(v));
  const auto rows = clt_table(&c, true);
  // Fc 20 x 0.75, Ft 16 x 0.75, Fb 24 x 0.6 for the strong axis; blanks for the weak one and Fs.
  EXPECT_EQ(rows[2].second.substr(7), "15.00       12.00       14.40            ");
  c.plies = 0;
  EXPECT_EQ(clt_calc(&c), -1);
  EXPECT_EQ(c.area, 0.0f);
  c = panel();
  c.ply[2].lamina = 2;  // no such grade
  EXPECT_EQ(clt_calc(&c), -1);
  EXPECT_EQ(c.fc[0], 0.0f);
}

}  // namespace
