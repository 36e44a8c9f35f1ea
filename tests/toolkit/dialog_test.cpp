#include "toolkit/dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "toolkit/plat_msgbox.h"
#include "platform/plat_png.h"
#include "platform/plat_script.h"
#include "platform/plat_text.h"
#include "tests/support/script_failure.h"
#include "tests/support/snapshot.h"
#include "tests/support/temp_root.h"

namespace {

const char* kSample = R"(
# a test dialog
dialog T1
caption "試験"
font "ＭＳ Ｐゴシック" 9
rect -1 -1 200 100
edit 1000 "" 5 5 100 12 limit=5
check 1016 "壁" 5 20 50 10 auto
radio 3000 "A" 5 35 30 10 auto group
radio 3001 "B" 40 35 30 10 auto
radio 3002 "C" 75 35 30 10 auto group
list 1096 "" 110 5 80 60 sort notify
button 1 "OK" 5 80 40 14 default
button 2 "ｷｬﾝｾﾙ" 50 80 40 14
button 1094 "ｷｬﾝｾﾙ" 95 80 40 14 disabled
)";

struct failed : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Dialog : public ::testing::Test {
 protected:
  void SetUp() override {
    plat_set_fail_handler([](const std::string& m) { throw failed(m); });
    std::string err;
    ASSERT_TRUE(dlg_register_template_text(kSample, &err)) << err;
  }
  void TearDown() override {
    dlg_reset();
    plat_set_fail_handler(nullptr);
  }
  void script(const std::string& s) { ASSERT_TRUE(plat_script_load_text(s)); }
  kobu_test::TempRoot root_;
};

TEST_F(Dialog, TemplatesWithUnknownClassesOrStylesFailAtLoad) {
  struct { const char* text; const char* says; } cases[] = {
      {"dialog X\nrect 0 0 10 10\nslider 5 \"\" 0 0 1 1\n", "unknown control class \"slider\""},
      {"dialog X\nrect 0 0 10 10\nedit 5 \"\" 0 0 1 1 wobbly\n", "unknown style \"wobbly\""},
      {"dialog X\nrect 0 0 10 10\nedit 5 \"abc 0 0 1 1\n", "unterminated quote"},
      {"dialog X\nedit 5 \"\" 0 0 1 1\n", "no rect line"},
      {"caption \"x\"\n", "first line"},
      {"dialog X\nrect 0 0 10 10\nedit five \"\" 0 0 1 1\n", "bad control id"},
  };
  for (const auto& c : cases) {
    std::string err;
    EXPECT_FALSE(dlg_register_template_text(c.text, &err));
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
  }
  std::string err;
  ASSERT_TRUE(dlg_register_template_text(
      "dialog N\nrect 0 0 10 10\nstatic 5 \"上\\n下\" 0 0 9 9\n", &err));
  EXPECT_EQ(dlg_find_template("N")->controls[0].text, sj("上\n下"));
  dlg_register_template_text(cases[0].text, &err);
  EXPECT_NE(err.find("template X line 3"), std::string::npos) << err;
}

TEST_F(Dialog, ScriptDrivesControlsAndTheProcedureSeesNotifications) {
  script(
      "dlg_type T1 1000 \"漢字かな\"\n"  // 8 bytes, limit 5: two characters
      "dlg_tick T1 1016\n"
      "dlg_tick T1 1016 on\n"             // already on: no click
      "dlg_press T1 3001\n"
      "dlg_press T1 3002\n"               // another group: 3001 stays
      "dlg_choose T1 1096 \"b\"\n"
      "dlg_key T1 enter\n");
  std::vector<std::string> seen;
  int result = dlg_modal("T1", [&](dlg_box& b, dlg_msg m, int id, int code) {
    if (m == DLG_INIT) {
      b.add_item(1096, "c");
      b.add_item(1096, "a");
      b.add_item(1096, "b");
      return true;
    }
    if (m == DLG_COMMAND) {
      seen.push_back(std::to_string(id) + "/" + std::to_string(code));
      if (id == 1) {
        EXPECT_EQ(b.text(1000), sj("漢字"));
        EXPECT_EQ(b.check(1016), 1);
        EXPECT_EQ(b.check(3000), 0);
        EXPECT_EQ(b.check(3001), 1);
        EXPECT_EQ(b.check(3002), 1);
        EXPECT_EQ(b.sel(1096), 1);  // sorted: a, b, c
        b.end(7);
      }
    }
    return m != DLG_KEY;  // keys take their default meaning
  });
  EXPECT_EQ(result, 7);
  EXPECT_EQ(seen, (std::vector<std::string>{"1000/768", "1016/0", "3001/0", "3002/0", "1096/1",
                                            "1/0"}));
}

TEST_F(Dialog, EscSendsCancelAndTheCloseBoxFallsBackToCancel) {
  script("dlg_key T1 esc\ndlg_close T1\n");
  int cancels = 0;
  int r = dlg_modal("T1", [&](dlg_box& b, dlg_msg m, int id, int) {
    if (m == DLG_COMMAND && id == DLG_IDCANCEL && ++cancels == 2) b.end(2);
    return m == DLG_COMMAND;  // keys and the close box are left to the default
  });
  EXPECT_EQ(r, 2);
  EXPECT_EQ(cancels, 2);
}

TEST_F(Dialog, RunStopsClearlyOnWhatTheUserCouldNotDo) {
  struct { const char* script; const char* says; } cases[] = {
      {"", "dialog T1 \"試験\""},
      {"dlg_press T1 1094\n", "disabled"},
      {"dlg_press T1 4711\n", "lacks"},
      {"dlg_press Z9 1\n", "not open"},
      {"dlg_choose T1 1096 5\n", "no entry"},
      {"answer ok\n", "dialog T1"},
  };
  for (const auto& c : cases) {
    script(c.script);
    try {
      dlg_modal("T1", [](dlg_box&, dlg_msg, int, int) { return true; });
      ADD_FAILURE() << "no failure for " << c.script;
    } catch (const failed& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(dlg_modal("NOPE", nullptr), -1);
}

TEST_F(Dialog, ModelessPagesTakeActionsWhileTheModalDialogWaits) {
  ASSERT_TRUE(dlg_register_template_text(
      "dialog P1\nchild\nfont \"ＭＳ Ｐゴシック\" 9\nrect 0 0 80 40\ncheck 1021 \"x\" 2 2 40 10 auto\n",
      nullptr));
  script("dlg_tick P1 1021\ndlg_press T1 1\n");
  int page_clicks = 0;
  dlg_modal("T1", [&](dlg_box& b, dlg_msg m, int id, int) {
    if (m == DLG_INIT) {
      dlg_box* page = dlg_modeless("P1", [&](dlg_box&, dlg_msg pm, int, int) {
        page_clicks += pm == DLG_COMMAND;
        return true;
      }, &b);
      page->place(10, 10);
    } else if (m == DLG_COMMAND && id == 1) {
      dlg_box* page = dlg_find_open("P1");
      EXPECT_EQ(page->check(1021), 1);
      plat_surface img = b.render();  // the page is drawn on its parent
      EXPECT_EQ(img.width, 200 * 7 / 4 + 2);  // a proportional face 7 pixels wide on average
      dlg_destroy(page);
      b.end(1);
    }
    return true;
  });
  EXPECT_EQ(page_clicks, 1);
  EXPECT_FALSE(dlg_find_open("P1"));
}

// A reset closes what a run left open: the page and its box, the latest first, the display's
// hook told of the box (a page is drawn on its box, not shown alone). Templates and the hook
// stay; a modal box is never freed as a modeless one.
TEST_F(Dialog, AResetClosesTheModelessBoxesARunLeftOpen) {
  ASSERT_TRUE(dlg_register_template_text(
      "dialog P2\nchild\nfont \"System\" 10\nrect 0 0 80 40\n", nullptr));
  static std::vector<std::string> told;
  told.clear();
  dlg_set_modeless_hook([](dlg_box& b, bool open) { told.push_back((open ? "+" : "-") + b.name()); });
  dlg_box* box = dlg_modeless("T1", nullptr);
  ASSERT_TRUE(box);
  dlg_box* page = dlg_modeless("P2", nullptr, box);
  ASSERT_TRUE(page);
  EXPECT_EQ(dlg_children_of(box).size(), 1u);
  dlg_reset();
  EXPECT_FALSE(dlg_find_open("T1"));
  EXPECT_FALSE(dlg_find_open("P2"));
  EXPECT_EQ(told, (std::vector<std::string>{"+T1", "-T1"}));
  ASSERT_TRUE(dlg_find_template("P2"));
  script("dlg_press T1 1\n");
  EXPECT_EQ(dlg_modal("T1", [](dlg_box& b, dlg_msg m, int id, int) {
              if (m == DLG_INIT) dlg_destroy(&b);  // not a modeless box: left to its dlg_modal
              if (m == DLG_COMMAND && id == 1) b.end(1);
              return true;
            }),
            1);
  dlg_destroy(dlg_modeless("T1", nullptr));
  EXPECT_EQ(told, (std::vector<std::string>{"+T1", "-T1", "+T1", "-T1"}));  // still bound
  dlg_set_modeless_hook(nullptr);
}

// ---- Keys, caret, focus and drop lists (the acts both backends feed) ---------------------------

const char* kKeys = R"(
dialog K1
caption "鍵"
font "ＭＳ Ｐゴシック" 9
rect -1 -1 200 120
edit 1000 "" 5 5 100 12 limit=6
droplist 1014 "" 5 20 60 12 notify
list 1096 "" 110 5 80 40 notify
check 1016 "x" 5 50 40 10 auto
button 1 "OK" 5 100 40 14 default
button 2 "ｷｬﾝｾﾙ" 50 100 40 14
)";

class DialogKeys : public Dialog {
 protected:
  void SetUp() override {
    Dialog::SetUp();
    ASSERT_TRUE(dlg_register_template_text(kKeys, nullptr));
    box_ = std::make_unique<dlg_box>(*dlg_find_template("K1"), [this](dlg_box& b, dlg_msg m, int id, int code) {
      if (m == DLG_COMMAND) {
        heard_.push_back(std::to_string(id) + "/" + std::to_string(code));
        if (id == 1 || id == 2) b.end(id);
      }
      return m == DLG_COMMAND;
    }, nullptr);
    for (int i = 0; i < 20; ++i) box_->add_item(1014, "entry " + std::to_string(i));
    for (int i = 0; i < 10; ++i) box_->add_item(1096, "line " + std::to_string(i));
    box_->set_sel(1014, 0);
  }
  // Centre of a control on the client area.
  std::pair<int, int> at(int id) {
    ras_rect r = box_->control_rect(*box_->item(id), 0, 0);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  void click(int x, int y) {
    box_->mouse(DLG_M_DOWN, x, y);
    box_->mouse(DLG_M_UP, x, y);
  }
  std::unique_ptr<dlg_box> box_;
  std::vector<std::string> heard_;
};

TEST_F(DialogKeys, TheCaretEditsAtTheInsertionPointWithinTheLimit) {
  dlg_box& b = *box_;
  b.set_focus(1000);
  b.chars("abc");
  b.key(DLG_K_LEFT);
  b.chars("X");
  EXPECT_EQ(b.text(1000), "abXc");
  b.key(DLG_K_HOME);
  b.key(DLG_K_DELETE);
  b.key(DLG_K_END);
  b.key(DLG_K_BACK);
  EXPECT_EQ(b.text(1000), "bX");
  // Double-byte characters move and go whole; the limit keeps 6 bytes, never half of one.
  b.set_text(1000, sj("漢字"));
  b.key(DLG_K_LEFT);
  b.chars(sj("木造"));
  EXPECT_EQ(b.text(1000), sj("漢木字"));
  EXPECT_EQ(b.item(1000)->caret, 4u);
  b.key(DLG_K_BACK);
  EXPECT_EQ(b.text(1000), sj("漢字"));
  b.key(DLG_K_RIGHT);
  b.key(DLG_K_RIGHT);  // at the end already
  b.key(DLG_K_BACK);
  EXPECT_EQ(b.text(1000), sj("漢"));
  // A click in the edit puts the caret at the nearest character boundary.
  b.set_text(1000, "MMMM");
  ras_rect r = b.control_rect(*b.item(1000), 0, 0);
  int m_w = ras_text_width(b.font(), "M");
  click(r.left + 3 + m_w + m_w / 3, r.top + 4);
  EXPECT_EQ(b.item(1000)->caret, 1u);
  EXPECT_EQ(heard_.size(), 7u);  // one change notification per edit that changed the text
}

// Selection as in the original platform's edits: each case starts from the text with the
// caret at its end (no selection), takes the keys, then types "Z".
TEST_F(DialogKeys, EditsSelectWithTabShiftAndCtrlAAndTypingReplacesTheSelection) {
  struct Case {
    const char* text;
    std::vector<int> keys;
    const char* want;  // after typing "Z"
  } cases[] = {
      {"0", {DLG_K_TAB, DLG_K_BACKTAB}, "Z"},  // tabbed back into: all selected, replaced
      {"0", {}, "0Z"},                         // focus set by the program: nothing selected
      {"abcd", {DLG_K_SHIFT | DLG_K_LEFT, DLG_K_SHIFT | DLG_K_LEFT}, "abZ"},
      {"abcd", {DLG_K_HOME, DLG_K_SHIFT | DLG_K_RIGHT}, "Zbcd"},
      {"abcd", {DLG_K_SHIFT | DLG_K_HOME, DLG_K_RIGHT}, "abcdZ"},  // Right ends it at its right
      {"abcd", {DLG_K_SHIFT | DLG_K_HOME, DLG_K_LEFT}, "Zabcd"},   // Left at its left
      {"abcd", {DLG_K_SELECT_ALL}, "Z"},
      {"abcd", {DLG_K_HOME, DLG_K_SHIFT | DLG_K_END, DLG_K_DELETE}, "Z"},
      {"abcd", {DLG_K_SHIFT | DLG_K_LEFT, DLG_K_BACK}, "abcZ"},
      {"\x8a\xbf\x8e\x9a", {DLG_K_SHIFT | DLG_K_LEFT}, "\x8a\xbfZ"},  // a whole double-byte character
  };
  dlg_box& b = *box_;
  for (const Case& c : cases) {
    b.set_text(1000, c.text);
    b.set_focus(1000);
    for (int k : c.keys) b.key(k);
    b.chars("Z");
    EXPECT_EQ(b.text(1000), c.want) << c.text << " with " << c.keys.size() << " keys";
  }
  // The limit (6 bytes) counts the text without the selection it replaces.
  b.set_text(1000, "abcdef");
  b.set_focus(1000);
  b.key(DLG_K_SELECT_ALL);
  b.chars("123456789");
  EXPECT_EQ(b.text(1000), "123456");
  // A click ends the selection; the script names the new keys.
  b.key(DLG_K_SELECT_ALL);
  ras_rect r = b.control_rect(*b.item(1000), 0, 0);
  click(r.left + 3, r.top + 4);
  EXPECT_EQ(b.item(1000)->anchor, b.item(1000)->caret);
  EXPECT_EQ(dlg_key_code("shift+left"), DLG_K_SHIFT | DLG_K_LEFT);
  EXPECT_EQ(dlg_key_code("ctrl+a"), DLG_K_SELECT_ALL);
  // The selection is drawn on the selection colour.
  b.key(DLG_K_SELECT_ALL);
  plat_surface with = b.render();
  b.key(DLG_K_END);
  EXPECT_NE(with.px, b.render().px);
}

TEST_F(DialogKeys, EnterPressesTheFocusedButtonAndTabWalksTheFocus) {
  dlg_box& b = *box_;
  b.set_focus(1000);
  std::vector<int> seen;
  for (int i = 0; i < 6; ++i) {
    b.key(DLG_K_TAB);
    seen.push_back(b.focus());
  }
  EXPECT_EQ(seen, (std::vector<int>{1014, 1096, 1016, 1, 2, 1000}));
  b.key(DLG_K_BACKTAB);
  EXPECT_EQ(b.focus(), 2);
  EXPECT_EQ(b.enter_id(), 2);
  // The focused button wears the default frame: the pixel just outside ｷｬﾝｾﾙ is black, the
  // one outside OK is not.
  plat_surface img = b.render();
  ras_rect ok = b.control_rect(*b.item(1), 1, 24), cancel = b.control_rect(*b.item(2), 1, 24);
  EXPECT_EQ(img.row(cancel.top - 1)[cancel.left + 5] & 0xFFFFFF, 0u);
  EXPECT_NE(img.row(ok.top - 1)[ok.left + 5] & 0xFFFFFF, 0u);
  b.key(DLG_K_ENTER);
  EXPECT_TRUE(b.ended());
  EXPECT_EQ(b.result(), 2);
}

TEST_F(DialogKeys, EnterGivesTheDefaultWhenNoButtonHasTheFocus) {
  dlg_box& b = *box_;
  b.set_focus(1016);
  b.key(DLG_K_SPACE);
  EXPECT_EQ(b.check(1016), 1);
  b.key(DLG_K_ENTER);
  EXPECT_EQ(b.result(), 1);
  // A pressed button acts only when the button is released over it.
  DialogKeys::SetUp();
  auto [x, y] = at(2);
  box_->mouse(DLG_M_DOWN, x, y);
  EXPECT_EQ(box_->focus(), 2);
  box_->mouse(DLG_M_UP, x + 200, y);
  EXPECT_FALSE(box_->ended());
  click(x, y);
  EXPECT_EQ(box_->result(), 2);
}

TEST_F(DialogKeys, ADropListDropsScrollsAndTakesTheEntry) {
  dlg_box& b = *box_;
  auto [x, y] = at(1014);
  click(x, y);
  ASSERT_EQ(b.dropped(), 1014);
  ras_rect a = b.drop_rect(*b.item(1014), 0, 0);
  EXPECT_EQ(b.drop_rows(*b.item(1014)), kDlgDropRows);
  EXPECT_EQ(a.bottom - a.top, kDlgDropRows * b.base_y() + 4);
  // Keys move in the dropped list; Esc closes it and keeps the entry.
  b.key(DLG_K_DOWN);
  b.key(DLG_K_DOWN);
  b.key(DLG_K_ESC);
  EXPECT_EQ(b.dropped(), -1);
  EXPECT_EQ(b.sel(1014), 0);
  EXPECT_FALSE(b.ended());
  // F4 drops it again; End scrolls to the last entries, Enter takes the highlighted one.
  b.set_focus(1014);
  b.key(DLG_K_F4);
  b.key(DLG_K_END);
  EXPECT_EQ(b.item(1014)->top, 20 - kDlgDropRows);
  b.key(DLG_K_ENTER);
  EXPECT_EQ(b.sel(1014), 19);
  EXPECT_EQ(b.text(1014), "entry 19");
  // The mouse: the wheel scrolls the dropped list, a click on a row takes it.
  click(x, y);
  b.mouse(DLG_M_WHEEL_UP, a.left + 5, a.top + 5);
  int top = b.item(1014)->top;
  EXPECT_EQ(top, 20 - kDlgDropRows - 3);
  click(a.left + 5, a.top + 2 + 2 * b.base_y() + 3);
  EXPECT_EQ(b.sel(1014), top + 2);
  EXPECT_EQ(b.dropped(), -1);
  // A press outside only closes the list.
  click(x, y);
  click(1, 1);
  EXPECT_EQ(b.dropped(), -1);
  EXPECT_EQ(b.sel(1014), top + 2);
  EXPECT_EQ(std::count(heard_.begin(), heard_.end(), "1014/1"), 2);
  // While dropped, the list is drawn over the dialog: its rows show in the render.
  click(x, y);
  plat_surface img = b.render();
  int ink = 0;
  for (int yy = a.top + 24; yy < a.bottom + 24; ++yy)
    for (int xx = a.left + 1; xx < a.right + 1; ++xx) ink += (img.row(yy)[xx] & 0xFFFFFF) == 0;
  EXPECT_GT(ink, 200);
}

TEST_F(DialogKeys, ListsScrollToTheSelectionAndWithTheWheel) {
  dlg_box& b = *box_;
  b.set_sel(1096, 9);
  int rows = (b.control_rect(*b.item(1096), 0, 0).bottom - b.control_rect(*b.item(1096), 0, 0).top - 4) / b.base_y();
  ASSERT_LT(rows, 10);
  EXPECT_EQ(b.item(1096)->top, 10 - rows);
  auto [x, y] = at(1096);
  b.mouse(DLG_M_WHEEL_UP, x, y);
  EXPECT_EQ(b.item(1096)->top, std::max(0, 10 - rows - 3));
  b.set_focus(1096);
  b.key(DLG_K_HOME);
  EXPECT_EQ(b.sel(1096), 0);
  EXPECT_EQ(b.item(1096)->top, 0);
}

TEST_F(Dialog, ScriptKeysCharsAndClicksReachTheDialog) {
  ASSERT_TRUE(dlg_register_template_text(kKeys, nullptr));
  script("dlg_type K1 1000 \"ab\"\ndlg_key K1 left\ndlg_chars K1 \"漢\"\ndlg_key K1 tab\n"
         "dlg_key K1 f4\ndlg_key K1 down\ndlg_key K1 enter\ndlg_wheel K1 0 0 down\n"
         "dlg_click K1 100 160\n");
  int r = dlg_modal("K1", [](dlg_box& b, dlg_msg m, int id, int) {
    if (m == DLG_INIT) {
      b.add_item(1014, "a");
      b.add_item(1014, "b");
      b.set_focus(1000);
    }
    if (m == DLG_COMMAND && id == 2) {
      EXPECT_EQ(b.text(1000), sj("a漢b"));
      EXPECT_EQ(b.sel(1014), 0);
      b.end(5);
    }
    return m != DLG_KEY;  // keys take their default meaning
  });
  EXPECT_EQ(r, 5);  // the click at (100, 160) is on ｷｬﾝｾﾙ: 50..90 x 100..114 units is 87..157 x 150..171
}

// Headless message boxes are drawn like dialogs: the script can take their picture and work
// their keys; Tab moves the focus and Enter presses the focused button.
TEST_F(Dialog, MessageBoxesAreDrawnAndAnswerTheFocusedButton) {
  std::string png = root_.host() + "/mbox.png";
  script("mbox_snapshot \"" + png + "\"\nmbox_key tab\nmbox_key enter\n"
         "mbox_key esc\nmbox_key enter\n"  // Esc does nothing in a Yes/No box
         "mbox_key esc\n");
  EXPECT_EQ(plat_message_box(sj("上書きしますか？\n元のデータは失われます"), sj("確認"), PLAT_MB_YESNO),
            PLAT_IDNO);
  EXPECT_EQ(plat_message_box(sj("続けますか？"), sj("確認"), PLAT_MB_YESNO), PLAT_IDYES);
  EXPECT_EQ(plat_message_box(sj("中止しますか？"), sj("確認"), PLAT_MB_OKCANCEL), PLAT_IDCANCEL);
  EXPECT_FALSE(plat_script_peek());
  plat_surface img;
  ASSERT_TRUE(ras_load_png(png, img));
  // The system font: 16-pixel lines, two pixels a unit; the text is 22 cells wide.
  EXPECT_EQ(img.width, (22 * 4 + 24) * 2 + 2);
  EXPECT_EQ(img.height, (2 * 8 + 36) * 2 + 24 + 1);
  EXPECT_TRUE(kobu_test::snapshot_check(img, "tests/toolkit/snapshots/msgbox.png"));
  dlg_template t = dlg_msgbox_template("x", "c", PLAT_MB_YESNOCANCEL);
  ASSERT_EQ(t.controls.size(), 4u);
  EXPECT_EQ(t.controls[3].text, sj("キャンセル"));
}

}  // namespace

namespace {

// Every button label of every message box fits its button with room on either side: the
// system font's full-width character is 16 pixels, so キャンセル needs 80 of them.
TEST(MessageBoxLayout, EveryButtonLabelFitsItsButton) {
  for (unsigned type : {PLAT_MB_OK, PLAT_MB_OKCANCEL, PLAT_MB_YESNO, PLAT_MB_YESNOCANCEL}) {
    dlg_box b(dlg_msgbox_template("x", "c", type), [](dlg_box&, dlg_msg, int, int) { return true; },
              nullptr);
    int right = 0;
    for (const dlg_control_tpl& c : b.tpl().controls) {
      if (c.cls != DLG_BUTTON) continue;
      ras_rect r = b.control_rect(c, 0, 0);
      EXPECT_GE(r.right - r.left, ras_text_width(b.font(), c.text) + 8) << type << " " << c.id;
      EXPECT_GE(r.left, right) << "buttons overlap";
      right = r.right;
    }
    EXPECT_LE(right, b.client_width());
  }
  // The input program's save question, kept for looking at.
  dlg_template t = dlg_msgbox_template(sj("保存しますか？"), sj("！！！"), PLAT_MB_YESNOCANCEL);
  dlg_box b(t, [](dlg_box&, dlg_msg, int, int) { return true; }, nullptr);
  EXPECT_EQ(ras_text_width(b.font(), sj("キャンセル")), 80);
  EXPECT_TRUE(kobu_test::snapshot_check(b.render(), "tests/toolkit/snapshots/msgbox_save.png"));
}

}  // namespace

namespace {

// A dialog opens at its template's place on its owner, or centred on it; a place that would
// leave it beyond the owner's edges is moved back onto the owner, and it stays on the screen.
TEST(DialogPlace, OnItsOwnerAndOnTheScreen) {
  const ras_rect screen{0, 0, 1920, 1080};
  struct row {
    ras_rect owner;
    int w, h, tx, ty;
    ras_rect want;
    const char* why;
  };
  const row rows[] = {
      {{100, 100, 1100, 800}, 300, 200, 50, 40, {200, 180, 500, 380}, "its place: 50 x 8 / 4 across, 40 x 16 / 8 down"},
      {{100, 100, 1100, 800}, 300, 200, -1, -1, {450, 350, 750, 550}, "centred on the owner"},
      {{1500, 50, 1900, 450}, 300, 200, 300, 200, {1600, 250, 1900, 450}, "a far place moved back onto the owner"},
      {{1700, 900, 1900, 1000}, 400, 300, 10, 10, {1520, 780, 1920, 1080}, "larger than the owner: at its corner, on screen"},
      {{-500, -300, 100, 200}, 300, 200, 0, 0, {0, 0, 300, 200}, "an owner partly off the screen"},
      {{0, 0, 1920, 1080}, 2500, 1200, -1, -1, {0, 0, 2500, 1200}, "larger than the screen: its top-left corner on it"},
  };
  for (const row& r : rows) {
    const ras_rect got = dlg_place(r.owner, screen, r.w, r.h, r.tx, r.ty, 8, 16);
    EXPECT_EQ((std::vector<int>{got.left, got.top, got.right, got.bottom}),
              (std::vector<int>{r.want.left, r.want.top, r.want.right, r.want.bottom}))
        << r.why;
  }
}

}  // namespace

namespace {

// Message boxes take their answers from the run script in order; a wrong or missing answer
// stops the run.
TEST(Script, ActionsAreTakenInOrderAndMismatchesStopTheRun) {
  kobu_test::TempRoot root;
  kobu_test::throw_on_script_failure();
  ASSERT_TRUE(plat_script_load_text("# comment\n\nanswer yes\nfile \"C:\\a b\\KOBU.WBD\"\nanswer ok\n"));
  EXPECT_EQ(plat_message_box("q", "c", PLAT_MB_YESNO), PLAT_IDYES);
  plat_action a = plat_script_take("test", {"file"});
  EXPECT_EQ(a.line, 4);
  ASSERT_EQ(a.args.size(), 1u);
  EXPECT_EQ(a.args[0], "C:\\a b\\KOBU.WBD");
  EXPECT_THROW(plat_message_box("q", "c", PLAT_MB_YESNO), kobu_test::ScriptFailure);  // "ok" is no Yes/No
  EXPECT_THROW(plat_message_box("q", "c", PLAT_MB_OK), kobu_test::ScriptFailure);     // nothing left
  EXPECT_EQ(plat_recorded().front(), "mbox c | q");
  std::string err;
  EXPECT_FALSE(plat_script_load_text("answer \"open\n", &err));
  EXPECT_NE(err.find("line 1"), std::string::npos);
  plat_set_fail_handler(nullptr);
}

}  // namespace
