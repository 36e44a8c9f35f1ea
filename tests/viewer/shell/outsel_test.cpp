// The output selection dialog driven by its run script: the submission pre-selection of
// either set, the display's windows and its print-only items, the print options read from
// the edits, the saved selection restored, グループ別, the option dialogs and the storey choice.
#include <gtest/gtest.h>

#include "toolkit/dialog.h"
#include "platform/plat_file.h"
#include "platform/plat_script.h"
#include "platform/plat_text.h"
#include "tests/viewer/shell/shell_test.h"
#include "viewer/shell/frame.h"
#include "viewer/shell/outsel.h"
#include "viewer/shell/select.h"

namespace {

class OutSel : public Shell {
 protected:
  void SetUp() override {
    Shell::SetUp();
    kobu_test::building b;
    b.above = 2;
    make(b);
    load();
    ASSERT_EQ(storey_table_init(), 0);
    for (int i : {32, 33, 70, 71, 90, 152, 163}) view().items[static_cast<size_t>(i)].enabled = 1;
  }
  // Runs the dialog on the script: its result; *count the selected-item count.
  int run(const std::string& script, int* count = nullptr) {
    EXPECT_TRUE(plat_script_load_text(script));
    int n = 0;
    const int r = outsel_dialog(&n);
    EXPECT_FALSE(plat_script_peek()) << script;
    if (count) *count = n;
    return r;
  }
  static std::vector<int> selected() {
    std::vector<int> out;
    for (int i = 0; i < VIEW_ITEMS; ++i)
      if (view().items[static_cast<size_t>(i)].selected) out.push_back(i);
    return out;
  }
  static out_memo_rec memo() {
    out_memo_rec r{};
    EXPECT_GT(wfc_read(WF_OUT_MEMO, 0, 1, &r, sizeof r), 0);
    wfc_closeall();
    return r;
  }
};

TEST_F(OutSel, SubmissionPreselectionTicksTheClassesOfItsSet) {
  // 32, 33, 71 and 90 are of class 1, 70 of class 3, 152 of class 0; 163 is of class 1 but
  // the 210-row order (no SI flag) lacks it.
  const struct {
    const char* set;
    std::vector<int> want;
  } cases[] = {{"1418", {32, 33, 70, 71, 90}}, {"1417", {32, 33, 71, 90}}};
  for (const auto& c : cases) {
    int n = 0;
    ASSERT_EQ(run(std::string("dlg_tick OUTDLG 1006\ndlg_tick OUTDLG ") + c.set +
                      "\ndlg_press OUTDLG 1412\ndlg_press OUTDLG 1013\n", &n), 1);
    EXPECT_EQ(selected(), c.want) << c.set;
    EXPECT_EQ(n, static_cast<int>(c.want.size()));
    EXPECT_EQ(view().sel.destination, SEL_PRINTER);
    EXPECT_EQ(memo().set3, c.set[3] == '8' ? 1 : 0);
  }
}

TEST_F(OutSel, TheDisplayOpensTheTickedItemsAndOffersNoPrintOnlyItem) {
  // The cover page ticked for the printer, then the display chosen again: its box is
  // disabled and it does not open.
  ASSERT_EQ(run("dlg_tick DAT1 1052\ndlg_tick OUTDLG 1006\ndlg_tick CAL1 1110\ndlg_tick OUTDLG 1005\n"
                "dlg_press OUTDLG 1013\n"), 1);
  EXPECT_GE(frame_entry_of(32), 0);
  EXPECT_EQ(frame_entry_of(90), -1);
  EXPECT_EQ(memo().checked[32], 1);
  EXPECT_EQ(memo().not_display, 0);
  EXPECT_TRUE(selected().empty());  // a display selects nothing for a print
  // Opened again while 32 is open: its box is disabled for the display, 33 opens.
  ASSERT_EQ(run("dlg_tick DAT1 1053\ndlg_press OUTDLG 1013\n"), 1);
  EXPECT_GE(frame_entry_of(33), 0);
  EXPECT_GE(frame_entry_of(32), 0);
}

TEST_F(OutSel, PrintOptionsFromTheEditsAndTheSubmissionButton) {
  const struct {
    const char *start, *margin;
    int want_start, want_margin;
  } cases[] = {{"abc", "9", 1, 5}, {"0", "-3", 1, 0}, {"12", "3", 12, 3}};
  for (const auto& c : cases) {
    ASSERT_EQ(run(std::string("dlg_tick OUTDLG 1006\ndlg_tick DAT1 1052\ndlg_type OUTDLG 1429 \"") + c.start +
                      "\"\ndlg_type OUTDLG 1374 \"" + c.margin + "\"\ndlg_press OUTDLG 1013\n"), 1);
    EXPECT_EQ(view().sel.start_page, c.want_start) << c.start;
    EXPECT_EQ(view().sel.margin, c.want_margin) << c.margin;
  }
  // 提出用出力 asks first; Cancel changes nothing, OK counts one more than the ticks.
  int n = 0;
  ASSERT_EQ(run("dlg_tick OUTDLG 1006\ndlg_tick DAT1 1052\ndlg_press OUTDLG 1403\nanswer cancel\n"
                "dlg_press OUTDLG 1403\nanswer ok\n", &n), 1);
  EXPECT_EQ(view().sel.destination, SEL_SUBMISSION);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(selected(), (std::vector<int>{32}));
  // Cancel: nothing chosen, nothing to print.
  ASSERT_EQ(run("dlg_press OUTDLG 1007\n", &n), 0);
  EXPECT_EQ(n, 0);
}

TEST_F(OutSel, TheSavedSelectionComesBackOnlyWithItsSetting) {
  ASSERT_EQ(run("dlg_tick OUTDLG 1006\ndlg_tick DAT1 1052\ndlg_tick OUTDLG 1405 off\ndlg_tick OUTDLG 1421\n"
                "dlg_press OUTDLG 1013\n"), 1);
  EXPECT_EQ(memo().date_shown, 0);
  // OK at once prints the restored choice: printer, item 32, no date.
  int n = 0;
  ASSERT_EQ(run("dlg_press OUTDLG 1013\n", &n), 1);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(selected(), (std::vector<int>{32}));
  EXPECT_EQ(view().sel.date_shown, 0);
  // Saved without 設定を保存: the next opening starts empty (OK stays disabled: Cancel).
  ASSERT_EQ(run("dlg_tick OUTDLG 1421 off\ndlg_press OUTDLG 1013\n"), 1);
  ASSERT_EQ(run("dlg_press OUTDLG 1007\n"), 0);
  EXPECT_EQ(view().sel.checked[32], 0);
}

TEST_F(OutSel, GroupWiseUntickingKeepsOkWhileAnotherPageHasATick) {
  // 32 on page DAT1, 71 on DAT2; with グループ別 選択解除 on DAT2 leaves 32 and OK.
  int n = 0;
  ASSERT_EQ(run("dlg_tick OUTDLG 1006\ndlg_tick OUTDLG 1411\ndlg_tick DAT1 1052\ndlg_tick DAT2 1091\n"
                "dlg_choose OUTDLG 1436 2\ndlg_press OUTDLG 1012\ndlg_press OUTDLG 1013\n", &n), 1);
  EXPECT_EQ(selected(), (std::vector<int>{32}));
  // Without it 選択解除 clears every page.
  ASSERT_EQ(run("dlg_tick OUTDLG 1006\ndlg_tick DAT1 1052\ndlg_tick DAT2 1091\ndlg_press OUTDLG 1012\n"
                "dlg_tick DAT1 1053\ndlg_press OUTDLG 1013\n", &n), 1);
  EXPECT_EQ(selected(), (std::vector<int>{33}));
}

TEST_F(OutSel, OptionDialogsAndTheStoreyChoice) {
  view().items[174].enabled = 1;
  ASSERT_EQ(run("dlg_tick OUTDLG 1006\ndlg_press CAL3 1369\ndlg_tick 557 1422\ndlg_tick 557 1366\n"
                "dlg_press 557 1\ndlg_press CAL3 1375\ndlg_choose 559 1376 1\ndlg_press 559 2\n"
                "dlg_tick DAT2 1422\ndlg_tick DAT1 1052\ndlg_press OUTDLG 1013\n"), 1);
  const out_memo_rec r = memo();
  EXPECT_EQ(r.options[OMO_557_STRESS], 1);
  EXPECT_EQ(r.options[OMO_557_CASES + 4], 1);
  EXPECT_EQ(r.options[OMO_559_PER_SHEET], 2);  // the drop-down acts at once, even on Cancel
  EXPECT_EQ(r.options[OMO_552_AXIAL], 1);      // the defaults of an opening
  EXPECT_EQ(r.options[OMO_DAT2_BEAM], 1);
  // The storey choice refuses an empty choice and keeps the stored flags on Cancel.
  std::vector<int16_t> before;
  for (const storey_row& s : view().job.storey_table) before.push_back(s.flag);
  ASSERT_FALSE(before.empty());
  ASSERT_EQ(run("dlg_press OUTDLG 1420\ndlg_press SELDKI 2008\ndlg_press SELDKI 1\nanswer ok\n"
                "dlg_press SELDKI 2\ndlg_press OUTDLG 1007\n"), 0);
  for (size_t k = 0; k < before.size(); ++k) EXPECT_EQ(view().job.storey_table[k].flag, before[k]);
}

TEST(ChoiceRows, NamesEqualInTheirFirstFiveCharactersMoveTheFirst) {
  choice_rows c;
  c.names = {"X1", "ABCDE1", "ABCDE2", "Y3"};
  c.flags = {1, 0, 0, 0};
  EXPECT_TRUE(choice_add(c, "ABCDE2"));
  EXPECT_EQ(c.flags, (std::vector<int>{1, 1, 0, 0}));
  EXPECT_EQ(choice_list(c, 1), (std::vector<std::string>{"X1", "ABCDE1"}));
  EXPECT_EQ(choice_list(c, 0), (std::vector<std::string>{"ABCDE2", "Y3"}));
  EXPECT_TRUE(choice_remove(c, "X1"));
  EXPECT_FALSE(choice_remove(c, "Z"));
  EXPECT_FALSE(choice_add(c, ""));
}

}  // namespace

namespace {

// F1 on a control: its section of the help document in a pop-up box (the tab control, then
// the radio buttons by Tab: 1005 has no section here); the item check boxes share one
// section; a control without a section and a missing document are said so.
TEST_F(OutSel, F1ShowsTheHelpSectionOfTheFocusedControl) {
  ASSERT_TRUE(plat_file_replace_text(frame_help_path(), "intro\n[1436]\ntabs\nline 2\n[1020]\nitem box\n"));
  const size_t n0 = plat_recorded().size();
  ASSERT_EQ(run("dlg_key OUTDLG f1\nanswer ok\ndlg_key OUTDLG tab\ndlg_key OUTDLG f1\nanswer ok\n"
                "dlg_key OUTDLG tab\ndlg_key OUTDLG f1\nanswer ok\ndlg_press OUTDLG 1007\n"), 0);
  const std::vector<std::string> rec(plat_recorded().begin() + static_cast<long>(n0), plat_recorded().end());
  ASSERT_EQ(rec.size(), 3u);
  EXPECT_NE(rec[0].find("tabs\nline 2"), std::string::npos) << rec[0];
  EXPECT_EQ(rec[0].find("intro"), std::string::npos) << rec[0];
  EXPECT_NE(rec[1].find(plat_cp932_to_utf8(sj("この項目のヘルプはありません"))), std::string::npos) << rec[1];
  EXPECT_NE(rec[2].find(plat_cp932_to_utf8(sj("この項目のヘルプはありません"))), std::string::npos) << rec[2];
  // Every item check box (1020 + item) takes the first one's section.
  for (int id : {VIEW_CTRL_BASE, VIEW_CTRL_BASE + 32, VIEW_CTRL_BASE + VIEW_ITEMS - 1})
    EXPECT_EQ(outsel_help_context(id), VIEW_CTRL_BASE) << id;
  EXPECT_EQ(outsel_help_context(VIEW_CTRL_BASE + VIEW_ITEMS), VIEW_CTRL_BASE + VIEW_ITEMS);
  EXPECT_EQ(outsel_help_context(1436), 1436);
  ASSERT_TRUE(plat_remove(frame_help_path()));
  const size_t n1 = plat_recorded().size();
  ASSERT_EQ(run("dlg_key OUTDLG f1\nanswer ok\ndlg_press OUTDLG 1007\n"), 0);
  ASSERT_EQ(plat_recorded().size(), n1 + 1);
  EXPECT_NE(plat_recorded().back().find(plat_cp932_to_utf8(sj("ヘルプファイルがインストールされていません"))), std::string::npos);
}

TEST(HelpDocument, SectionsEndAtTheNextHeadAndDropLineEnds) {
  const std::string doc = "top\r\n[5]\r\na\r\n\r\nb\r\n\r\n[50]\r\nc\n[7]\r\n[8]\r\nlast";
  EXPECT_EQ(frame_help_section(doc, 5), "a\n\nb");
  EXPECT_EQ(frame_help_section(doc, 50), "c");
  EXPECT_EQ(frame_help_section(doc, 7), "");
  EXPECT_EQ(frame_help_section(doc, 8), "last");
  EXPECT_EQ(frame_help_section(doc, 9), "");
  EXPECT_EQ(frame_help_section("", 5), "");
}

// The installed help document has a section for every control of the output selection that
// takes the focus (and the item check boxes' one).
TEST_F(OutSel, TheInstalledHelpCoversEveryControlOfTheDialog) {
  std::string doc;
  ASSERT_TRUE(plat_file_read_all_host(KOBU_TEST_HELP, doc)) << KOBU_TEST_HELP;
  ASSERT_EQ(run("dlg_press OUTDLG 1007\n"), 0);  // registers the templates
  std::vector<int> ids = {VIEW_CTRL_BASE, 5000, 1369, 1371, 1375, 1377, 1376};
  const dlg_template* t = dlg_find_template("OUTDLG");
  ASSERT_NE(t, nullptr);
  for (const dlg_control_tpl& c : t->controls)
    if (c.id > 0 && c.cls != DLG_STATIC && c.cls != DLG_GROUP) ids.push_back(c.id);
  EXPECT_GT(ids.size(), 20u);
  for (int id : ids) EXPECT_NE(frame_help_section(doc, id), "") << id;
}

}  // namespace
