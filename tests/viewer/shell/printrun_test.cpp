// Print runs in submission order and by tab: chapter titles in the headings, page ends of the
// new-page rows, the contents page with the first pages of the chapters, and the items ticked
// by hand that the submission order lacks.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <set>

#include "common/recfile/records/input.h"
#include "toolkit/dialog.h"
#include "platform/plat_file.h"
#include "platform/plat_path.h"
#include "platform/plat_script.h"
#include "tests/viewer/pdf_check.h"
#include "tests/viewer/viewer_test.h"
#include "viewer/lists/dispatch.h"
#include "viewer/page/calout.h"
#include "viewer/print/prnjob.h"
#include "viewer/shell/contents.h"
#include "viewer/shell/printrun.h"

namespace {

// Every line of an item: "I<item>L<line>".
int fill(int16_t, int16_t item) {
  item_page& p = *view_page(item);
  for (int L = 0; L < p.dnt_max; ++L) field_printf(p, 0, L, "I%dL%d", item, L);
  p.dnt = p.dnt_max;
  return 0;
}

class PrintRun : public ViewerTest {
 protected:
  void SetUp() override {
    ViewerTest::SetUp();
    prn_reset();
    view_ctx& v = view();
    v.job.wsdir = "C:\\KOBU\\wsdir";
    v.pages.assign(VIEW_ITEMS, item_page{});
    list_family_bind(LIST_CALC, fill);
    list_family_bind(LIST_INPUT, fill);
    contents_bind();
    v.job.model.rcnt.nz = 2;
    v.job.storeys = 1;
    put(WF_WKAI, std::vector<wkai_rec>(2));
    put(190, std::vector<std::array<char, 600>>(2));  // two records for item 170
    put(WF_WK_2JIZAI, std::vector<std::array<char, 200>>(2));  // and for item 80
    put(WF_WLIST, std::vector<std::array<char, 188>>(1));  // one for item 114
    // The contents page as the installation holds it.
    std::string contents;
    ASSERT_TRUE(plat_file_read_all_host(std::string(KOBU_TEST_WSDIR) + "/CONT21.WS", contents));
    put(item_template_path(CONTENTS_ITEM), contents);
  }
  void TearDown() override {
    prn_reset();
    ViewerTest::TearDown();
  }
  // Builds and selects the items (a one-field list template each).
  void choose(std::initializer_list<int> items) {
    view_ctx& v = view();
    for (int i : items) {
      if (i != CONTENTS_ITEM)
        put(item_template_path(static_cast<int16_t>(i)),
            "1\n1\n1.0.1.\nDDEF\n LIST HEAD\nHEND\n XXXXXXXXXX\nEND\n");
      ASSERT_EQ(Call_calout(CALOUT_BUILD, static_cast<int16_t>(i)), 0) << i << "\n" << viewlog();
      v.items[static_cast<size_t>(i)].enabled = 1;
      v.items[static_cast<size_t>(i)].selected = 1;
    }
  }
  std::string host() { return plat_host_path(view().sel.last_pdf); }
};

TEST_F(PrintRun, SubmissionOrderWithChaptersContentsAndHandTickedItems) {
  view().job.si_flag = 1;  // the 222-row order, with item 163
  // 80 is not in the submission order; 163 and 162 end their pages; 151 and 108 share one;
  // 170, a secondary member list, prints in the last chapter before the contents page.
  choose({80, 170, 108, 151, 114, 163, 162, CONTENTS_ITEM});
  EXPECT_EQ(subm_print_items(), (std::vector<int>{163, 162, 114, 151, 108, 170, CONTENTS_ITEM, 80}));
  ASSERT_EQ(print_selected(SEL_SUBMISSION), 1) << viewlog();
  EXPECT_EQ(view().sel.last_pdf, "C:\\DATA\\zd001\\PRINT001.PDF");
  const std::string f = host();
  ASSERT_EQ(pdf_check::pages(f), 6);
  const struct {
    int page;
    const char* words[2];
    const char* title;
  } want[] = {
      {1, {"I163L0", "I163L1"}, "1. 建築物の構造設計概要"},
      {2, {"I162L0", nullptr}, "1. 建築物の構造設計概要"},
      {3, {"I114L0", "I108L0"}, "3. 必要壁量の検討"},
      {4, {"I170L1", nullptr}, "12. 二次部材・特殊部材・杭"},
      {5, {"必要壁量の検討", "二次部材・特殊部材・杭"}, nullptr},
      {6, {"I80L1", nullptr}, "データリスト"},
  };
  for (const auto& w : want) {
    const std::string text = pdf_check::text(f, w.page);
    for (const char* word : w.words) {
      if (!word) continue;
      EXPECT_NE(text.find(word), std::string::npos) << w.page << " " << word << "\n" << text;
    }
    if (w.title) {
      EXPECT_NE(text.find(w.title), std::string::npos) << w.page << "\n" << text;
    }
  }
  EXPECT_EQ(pdf_check::text(f, 5).find("》"), std::string::npos);  // the contents: no chapter title
  // The contents page: 162 began on page 2 (設計方針); rows q0 + 43 to q0 + 46 (151, 106,
  // 107, 108) on page 3 (必要壁量の検討), and row q0 + 42 (item 114, row 43 of the 222-row
  // order: q0 is 1) on page 3 too (耐力壁の評価); 158 was not printed.
  const auto w5 = pdf_check::words(f, 5);
  // A label's row (the chapter of the wall quantities bears the name of its last line too).
  const auto row_of = [&w5](const char* label, int nth = 0) { return pdf_check::cell_of(w5, label, nth).second; };
  ASSERT_NE(row_of("設計方針"), -1) << pdf_check::text(f, 5);
  EXPECT_EQ(pdf_check::cell_of(w5, "P.2").second, row_of("設計方針"));
  const std::set<int> p3 = {pdf_check::cell_of(w5, "P.3").second, pdf_check::cell_of(w5, "P.3", 1).second};
  EXPECT_EQ(p3, (std::set<int>{row_of("耐力壁の評価"), row_of("必要壁量の検討", 1)}));
  EXPECT_EQ(pdf_check::cell_of(w5, "P.3", 2).first, -1);
  for (const char* absent : {"P.1", "P.5", "P.6"}) EXPECT_EQ(pdf_check::cell_of(w5, absent).first, -1) << absent;
  // The chapter of the secondary and special members began on page 4.
  EXPECT_EQ(pdf_check::cell_of(w5, "P.4").second, row_of("二次部材・特殊部材・杭"));
  // The storey range of the wall quantities: the building's one storey.
  EXPECT_NE(pdf_check::text(f, 5).find("( 1 階 ～ 0 階 )"), std::string::npos) << pdf_check::text(f, 5);
  // The page table went into MOKUP.
  mokup_rec m{};
  ASSERT_EQ(view_read(WF_MOKUP, 0, m), 0);
  EXPECT_EQ(m.first_page[162], 2);
  EXPECT_EQ(m.first_page[151], 3);
}

TEST_F(PrintRun, ANewPageRowFollowedOnlyByUnselectedRowsEndsNoPage) {
  // 162 ends its page only when a later row prints.
  choose({162});
  ASSERT_EQ(print_selected(SEL_SUBMISSION), 1);
  EXPECT_EQ(pdf_check::pages(host()), 1);
  choose({151});
  ASSERT_EQ(print_selected(SEL_SUBMISSION), 1);
  EXPECT_EQ(view().sel.last_pdf, "C:\\DATA\\zd001\\PRINT002.PDF");
  EXPECT_EQ(pdf_check::pages(host()), 2);
  // Without the SI flag item 163 never prints, ticked or not.
  view().job.si_flag = 0;
  choose({163});
  EXPECT_EQ(subm_print_items(), (std::vector<int>{162, 151}));
}

TEST_F(PrintRun, ANewChapterStartsItsOwnPageUnderItsTitle) {
  // 82 (the last row of the data echo) ends no page of its own; the end message (160) after
  // it belongs to the next chapter and begins a page under that chapter's title.
  list_family_bind(LIST_INPUT, fill);
  list_family_bind(LIST_RESULT, fill);
  put(46, std::vector<std::array<char, 256>>(1));   // a record for item 82 (KI_HY)
  put(159, std::vector<std::array<char, 176>>(1));  // and for item 160 (KW_EDMS)
  choose({82, 160});
  ASSERT_EQ(print_selected(SEL_SUBMISSION), 1) << viewlog();
  const std::string f = host();
  ASSERT_EQ(pdf_check::pages(f), 2);
  const std::string p1 = pdf_check::text(f, 1), p2 = pdf_check::text(f, 2);
  EXPECT_NE(p1.find("I82L0"), std::string::npos) << p1;
  EXPECT_NE(p1.find("6. データエコー"), std::string::npos) << p1;
  EXPECT_NE(p2.find("I160L0"), std::string::npos) << p2;
  EXPECT_NE(p2.find("7. 終了メッセージ"), std::string::npos) << p2;
  EXPECT_EQ(p2.find("データエコー"), std::string::npos) << p2;
}

TEST_F(PrintRun, TheHeadingNamesTheSideTextOrElseTheProject) {
  choose({151});
  webase_rec& w = view().job.webase;
  std::memcpy(w.name, "HOUSE-A", 7);
  std::memset(w.side_text, ' ', sizeof w.side_text);  // blank, as the form leaves it
  ASSERT_EQ(print_selected(SEL_SUBMISSION), 1);
  EXPECT_NE(pdf_check::text(host(), 1).find("物件 [ HOUSE-A"), std::string::npos) << pdf_check::text(host(), 1);
  std::memcpy(w.side_text, "LOT-7", 5);
  ASSERT_EQ(print_selected(SEL_SUBMISSION), 1);
  const std::string t = pdf_check::text(host(), 1);
  EXPECT_NE(t.find("物件 [ LOT-7"), std::string::npos) << t;
  EXPECT_EQ(t.find("HOUSE-A"), std::string::npos) << t;
}

TEST_F(PrintRun, ByTabUnderTheTabTitles) {
  // Tab 5 (151, 162, 163, 170) on one page: 151 and 170 share their tab's title; a tab ends
  // no page of its own.
  choose({151, 170, 108});
  ASSERT_EQ(print_selected(SEL_PRINTER), 1);
  const std::string f = host();
  ASSERT_EQ(pdf_check::pages(f), 1);
  const std::string text = pdf_check::text(f, 1);
  for (const char* w : {"I108L0", "I151L0", "I170L0", "計算結果出力"})
    EXPECT_NE(text.find(w), std::string::npos) << w << "\n" << text;
  EXPECT_LT(text.find("I108L0"), text.find("I151L0"));
  EXPECT_LT(text.find("I151L0"), text.find("I170L0"));
  // 日付の表示 is honoured: the job's date in the heading only when it is ticked.
  view().job.date_time = "08/03/15 10:20";
  for (int date : {1, 0}) {
    view().sel.date_shown = date;
    ASSERT_EQ(print_selected(SEL_PRINTER), 1);
    EXPECT_EQ(pdf_check::text(host(), 1).find("08/03/15 10:20") != std::string::npos, date == 1);
  }
}

// After a calculation whose results are gone (the items that need them are off for their
// stage, the run number cleared or the cover among them), the print begins with a page that
// says so, with their count and the cover and the overview named; without a calculation, or
// with every result there, it has no such page.
TEST_F(PrintRun, APrintWithoutTheCalculationsResultsSaysSoOnItsFirstPage) {
  choose({108});
  view_ctx& v = view();
  v.job.date_time = "08/03/15 10:20";
  for (int i : {90, 91, 130}) v.items[static_cast<size_t>(i)].reason = ITEM_STAGE;
  ASSERT_EQ(print_selected(SEL_PRINTER), 1);
  ASSERT_EQ(pdf_check::pages(host()), 2);
  const std::string first = pdf_check::text(host(), 1);
  EXPECT_NE(first.find("この出力には計算結果が含まれていません"), std::string::npos) << first;
  EXPECT_NE(first.find("計算結果を要する 3 項目（表紙、概要・設計者記入欄を含む）は出力していません"), std::string::npos) << first;
  EXPECT_NE(pdf_check::text(host(), 2).find("I108L0"), std::string::npos);
  v.job.date_time.clear();
  ASSERT_EQ(print_selected(SEL_PRINTER), 1);
  EXPECT_EQ(pdf_check::pages(host()), 1) << "nothing calculated: no such page";
  v.job.date_time = "08/03/15 10:20";
  for (int i : {90, 91, 130}) v.items[static_cast<size_t>(i)].reason = ITEM_OFFERED;
  ASSERT_EQ(print_selected(SEL_PRINTER), 1);
  EXPECT_EQ(pdf_check::pages(host()), 1) << "every result there: no such page";
  // A whole calculation (its run number) whose route leaves items out: no such page either;
  // the same with the run number cleared by an edit: the page.
  v.items[130].reason = ITEM_STAGE;
  v.job.run_number = 7;
  ASSERT_EQ(print_selected(SEL_PRINTER), 1);
  EXPECT_EQ(pdf_check::pages(host()), 1);
  v.job.run_number = 0;
  ASSERT_EQ(print_selected(SEL_PRINTER), 1);
  EXPECT_EQ(pdf_check::pages(host()), 2);
  EXPECT_NE(pdf_check::text(host(), 1).find("計算結果を要する 1 項目は出力していません"), std::string::npos);
}

// What the figure printers were handed, in order: "F<item>:<printed-anything flag>".
std::vector<std::string>& printed_figures() {
  static std::vector<std::string> v;
  return v;
}
int fake_figure(int16_t item, int printed) {
  printed_figures().push_back("F" + std::to_string(item) + ":" + std::to_string(printed));
  // A figure sets a title of its own on the page it prints.
  page_title_set("FIGTITLE");
  page_text(2, 2, "FIG" + std::to_string(item));
  return 0;
}
// The stress diagrams, with whether the heading title is the tab's again.
int fake_stress(int16_t code) {
  printed_figures().push_back("S" + std::to_string(code) +
                              (prn().head_title == tab_print_title(5) ? " tab title" : " other title"));
  return 0;
}

TEST_F(PrintRun, FiguresPrintThroughTheirPrinterAndGiveBackTheTabTitle) {
  printed_figures().clear();
  view_ctx& v = view();
  v.hooks.figure_print = fake_figure;
  v.hooks.stress_print = fake_stress;
  // 150 (a plan figure) before 151 on tab 5, and the truss stress list 174 with its option.
  choose({151});
  for (int i : {150, 174}) v.items[static_cast<size_t>(i)].enabled = v.items[static_cast<size_t>(i)].selected = 1;
  v.sel.options[OMO_557_STRESS] = 1;
  ASSERT_EQ(print_selected(SEL_PRINTER), 1) << viewlog();
  // The figure came first, with nothing printed before it; the stress diagrams before 174.
  EXPECT_EQ(printed_figures(), (std::vector<std::string>{"F150:0", "S732 tab title"}));
  const std::string text = pdf_check::text(host(), 1);
  EXPECT_LT(text.find("FIG150"), text.find("I151L0")) << text;
  // In submission order the stress diagrams are never printed; a figure after a list knows
  // that a page is under way.
  printed_figures().clear();
  v.items[150].selected = 0;
  v.items[154].enabled = v.items[154].selected = 1;  // 応力壁･ﾌﾚｰﾑ 軸組図, chapter 4 after 151
  ASSERT_EQ(print_selected(SEL_SUBMISSION), 1) << viewlog();
  EXPECT_EQ(printed_figures(), (std::vector<std::string>{"F154:1"}));
  // Without its printer a figure is left out and named in the run log; the run goes on.
  v.hooks.figure_print = nullptr;
  ASSERT_EQ(print_selected(SEL_PRINTER), 1);
  EXPECT_NE(viewlog().find("print: item 154 (code -408) left out, its figure printer is not part of this build"),
            std::string::npos) << viewlog();
  EXPECT_NE(pdf_check::text(host(), 1).find("I151L0"), std::string::npos);
}

// A figure printer that starts its page and records it as the item's first, as the real one
// does.
int paged_figure(int16_t item, int continued) {
  if (continued > 0)
    page_break();
  else
    page_heading();
  view().job.page_table[static_cast<size_t>(item)] = page_number();
  page_text(2, 2, "FIG" + std::to_string(item));
  return 0;
}

// The lower floor placement plan is a row of the foundation chapter, which follows the end
// messages: the contents page gives that chapter a line with its first page.
TEST_F(PrintRun, TheFoundationChapterHasItsLineOnTheContentsPage) {
  view_ctx& v = view();
  v.hooks.figure_print = paged_figure;
  choose({162, CONTENTS_ITEM});
  v.items[221].enabled = v.items[221].selected = 1;
  EXPECT_EQ(subm_print_items(), (std::vector<int>{162, 221, CONTENTS_ITEM}));
  ASSERT_EQ(print_selected(SEL_SUBMISSION), 1) << viewlog();
  const std::string f = host();
  ASSERT_EQ(pdf_check::pages(f), 3);
  EXPECT_NE(pdf_check::text(f, 2).find("FIG221"), std::string::npos);
  const auto w = pdf_check::words(f, 3);
  const int foundation = pdf_check::cell_of(w, "基礎・地盤・スラブ・小梁").second;
  ASSERT_NE(foundation, -1) << pdf_check::text(f, 3);
  ASSERT_NE(pdf_check::cell_of(w, "枠組壁工法標準仕様図").second, -1) << pdf_check::text(f, 3);
  EXPECT_EQ(pdf_check::cell_of(w, "P.2").second, foundation);
  EXPECT_EQ(pdf_check::cell_of(w, "P.1").second, pdf_check::cell_of(w, "設計方針").second);
  EXPECT_EQ(pdf_check::cell_of(w, "P.3").first, -1);  // nothing of the standard drawings
}

}  // namespace

namespace {

TEST_F(PrintRun, CancelInThePrintingDialogWritesNoDocumentAndKeepsTheEarlierOne) {
  choose({108, 151, 170, CONTENTS_ITEM});
  ASSERT_EQ(print_selected(SEL_PRINTER), 1) << viewlog();
  const std::string first = host();
  const std::string before = pdf_check::text(first, 1);
  const auto pages = view().job.page_table;
  mokup_rec m0{};
  ASSERT_EQ(view_read(WF_MOKUP, 0, m0), 0);
  ASSERT_GT(m0.first_page[108], 0);
  // Cancel pressed while the first item (the contents, numbered from page 5) prints: the run
  // stops after it; the action after the press is not the printing dialog's and is left for
  // the viewer.
  for (int i : {108, 151}) view().items[static_cast<size_t>(i)].selected = 0;
  view().sel.start_page = 5;
  ASSERT_TRUE(plat_script_load_text("dlg_press PMES 2\nwindow\n"));
  ASSERT_EQ(print_selected(SEL_PRINTER), 1) << viewlog();
  view().sel.start_page = 1;
  for (int i : {108, 151}) view().items[static_cast<size_t>(i)].selected = 1;
  EXPECT_TRUE(view().sel.last_pdf.empty());
  EXPECT_FALSE(plat_host_exists(plat_host_path("C:\\DATA\\zd001\\PRINT002.PDF")));
  EXPECT_NE(viewlog().find("print: cancelled, C:\\DATA\\zd001\\PRINT002.PDF not written (earlier documents kept)"),
            std::string::npos) << viewlog();
  EXPECT_EQ(dlg_find_open("PMES"), nullptr);
  ASSERT_NE(plat_script_peek(), nullptr);
  EXPECT_EQ(plat_script_peek()->verb, "window");
  EXPECT_EQ(pdf_check::text(first, 1), before);
  // The pages of the unwritten document are in neither the page table nor MOKUP.
  EXPECT_TRUE(view().job.page_table == pages);
  mokup_rec m1{};
  ASSERT_EQ(view_read(WF_MOKUP, 0, m1), 0);
  EXPECT_EQ(std::memcmp(&m0, &m1, sizeof m0), 0);
  // A run whose dialog is left alone (an unattended print) writes its document.
  ASSERT_TRUE(plat_script_load_text(""));
  ASSERT_EQ(print_selected(SEL_PRINTER), 1) << viewlog();
  EXPECT_EQ(view().sel.last_pdf, "C:\\DATA\\zd001\\PRINT002.PDF");
  EXPECT_EQ(pdf_check::pages(host()), pdf_check::pages(first));
  plat_script_reset();
}

}  // namespace
