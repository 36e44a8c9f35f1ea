// The legend blocks printed before the lists: their page, title and body rows for the heading
// rows of a print run, the bond-check variant, the long grade beam block going on after a
// page break, the member legends only for an item with data lines, the figure sketch, and a
// missing legend file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/recfile/records/masters.h"
#include "platform/plat_path.h"
#include "tests/viewer/pdf_check.h"
#include "tests/viewer/viewer_test.h"
#include "viewer/core/legend.h"
#include "viewer/lists/legends.h"
#include "viewer/page/calout.h"
#include "viewer/print/prnjob.h"

namespace {

class Legends : public ViewerTest {
 protected:
  void SetUp() override {
    ViewerTest::SetUp();
    prn_reset();
    plat_mkdir("C:\\KOBU\\wsdir");
    view().job.wsdir = "C:\\KOBU\\wsdir";
    std::ifstream f(std::filesystem::path(kobu_test::source_dir()) / "viewer/templates" / LEGEND_FILE,
                    std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    put(std::string("C:\\KOBU\\wsdir\\") + LEGEND_FILE, plat_utf8_to_cp932(ss.str()));
    bond(0);
  }
  void TearDown() override {
    prn_reset();
    ViewerTest::TearDown();
  }
  void bond(int b) {
    ghan_rec g{};
    g.bond_check = static_cast<uint8_t>(b);
    put1(WF_GHAN, g);
  }
  void start(int top) { ASSERT_EQ(prn_start_job(pdf, 1, 0, "1.0", 9, "", top), 0); }
  void end() { ASSERT_EQ(prn_end_job(0), 0); }
  std::string host() { return plat_host_path(pdf); }
  // The rows of the words that begin with `prefix` on a page.
  std::vector<int> rows_of(int page, const std::string& prefix) {
    std::vector<int> r;
    for (const pdf_check::word& w : pdf_check::words(host(), page))
      if (w.text.rfind(prefix, 0) == 0) r.push_back(w.row);
    return r;
  }
  int last_row(int page) {
    int r = -1;
    for (const pdf_check::word& w : pdf_check::words(host(), page)) r = std::max(r, w.row);
    return r;
  }
  const std::string pdf = "C:\\DATA\\zd001\\LEGEND.PDF";
};

// A page that holds list lines already: the block starts on the next page under a heading
// line. Heading rows 0 and 5 put the title on rows 3 and 8, the first body line two rows
// below it; the beam block ends on row T + 48.
TEST_F(Legends, ABlockStartsOnAPageOfItsOwnBelowTheHeading) {
  for (int top : {0, 5}) {
    start(top);
    page_heading();
    page_text(2, top + 10, "LISTLINE");
    EXPECT_EQ(print_check_legend(150), 0);
    end();
    ASSERT_EQ(pdf_check::pages(host()), 2) << top;
    const auto w = pdf_check::words(host(), 2);
    EXPECT_EQ(pdf_check::cell_of(w, "PAGE").second, top) << top;
    EXPECT_EQ(pdf_check::cell_of(w, "梁断面検定凡例"), std::make_pair(22, top + 3)) << top;
    EXPECT_EQ(rows_of(2, "位置").front(), top + 5) << top;
    EXPECT_EQ(last_row(2), top + 48) << top;
    EXPECT_TRUE(rows_of(2, "LISTLINE").empty());
    prn_reset();
  }
  // A page with only its heading line: the block goes there.
  start(1);
  page_heading();
  print_check_legend(151);
  end();
  EXPECT_EQ(pdf_check::pages(host()), 1);
  EXPECT_EQ(pdf_check::cell_of(pdf_check::words(host(), 1), "壁断面検定凡例"), std::make_pair(22, 4));
}

// The bond check by bond stress: the beam block's bond keys, 110 lines ending on row T + 49.
TEST_F(Legends, TheBondStressVariant) {
  for (int b : {0, 1}) {
    bond(b);
    start(2);
    print_check_legend(156);
    end();
    const std::string t = pdf_check::text(host(), 1);
    EXPECT_EQ(t.find("τa1L") != std::string::npos, b == 1) << b;
    EXPECT_EQ(t.find("ψn-D-U") != std::string::npos, b == 0) << b;
    EXPECT_NE(t.find(b ? "付着の検討が満足していない" : "ψnとldが出力されます"), std::string::npos) << b;
    EXPECT_EQ(last_row(1), 2 + (b ? 49 : 48)) << b;
    prn_reset();
  }
}

// The grade beam block with the bond variant below a heading on row 5 passes the page: it
// goes on on a second page at the body's first row, and the run log says so.
TEST_F(Legends, ALongBlockGoesOnAfterAPageBreak) {
  bond(1);
  start(5);
  print_found_legend(606, 230);
  end();
  ASSERT_EQ(pdf_check::pages(host()), 2);
  EXPECT_EQ(last_row(1), 68);
  const auto w2 = pdf_check::words(host(), 2);
  EXPECT_EQ(pdf_check::cell_of(w2, "PAGE").second, 5);
  // Rows T + 64 to T + 66 of the block (rows 69-71) are the new page's T + 5 to T + 7.
  EXPECT_EQ(last_row(2), 5 + 7);
  EXPECT_NE(viewlog().find("legend of found 606: longer than the page below a heading on row 5"), std::string::npos)
      << viewlog();
  // On row 2 it fits: one page, no log line.
  prn_reset();
  comp_log(nullptr);
  start(2);
  print_found_legend(606, 230);
  end();
  EXPECT_EQ(pdf_check::pages(host()), 1);
  EXPECT_EQ(viewlog().find("longer than the page"), std::string::npos);
}

// Codes without a block print nothing; the member blocks come through the page engine's hook
// only for an item with data lines; the pile footing block's body starts at T + 4.
TEST_F(Legends, WhichCodesPrintWhat) {
  start(0);
  EXPECT_EQ(print_check_legend(729), 0);
  EXPECT_EQ(print_found_legend(150, 144), 0);
  EXPECT_EQ(print_member_legend(150, 144), 0);
  EXPECT_EQ(print_figure_legend(195), 0);
  EXPECT_EQ(page_last_row(), 0);  // nothing written
  print_found_legend(67, 250);
  end();
  const auto w = pdf_check::words(host(), 1);
  EXPECT_EQ(pdf_check::cell_of(w, "杭フーチング（ねじりの検討）凡例").second, 3);
  EXPECT_EQ(pdf_check::cell_of(w, "荷重集中名称").second, 4);
}

// Through the print path of the page engine: a stud list (185) without data lines prints no
// legend, with data lines the block comes before its lines.
TEST_F(Legends, TheMemberBlockOnlyForAnItemWithDataLines) {
  page_bind();
  legends_bind();
  view().pages.assign(VIEW_ITEMS, item_page{});
  item_page& p = *view_page(137);  // たて枠断面検定, code 185
  p.code = 185;
  start(0);
  Call_calout(CALOUT_PRINT, 137);
  EXPECT_EQ(page_last_row(), 0);
  p.dnt = 1;
  Call_calout(CALOUT_PRINT, 137);
  end();
  const std::string t = pdf_check::text(host(), 1);
  EXPECT_NE(t.find("たて枠の設計"), std::string::npos) << t;
  EXPECT_NE(t.find("壁軸力："), std::string::npos) << t;
}

// The figure sketch stands on the current page from row T + 5, and the figure then starts a
// new page.
TEST_F(Legends, TheFigureSketchThenANewPage) {
  start(1);
  page_heading();
  EXPECT_EQ(print_figure_legend(194), 0);
  page_text(2, 10, "FIGURE");
  end();
  ASSERT_EQ(pdf_check::pages(host()), 2);
  EXPECT_EQ(rows_of(1, "通り名称").front(), 1 + 5);
  EXPECT_EQ(rows_of(2, "FIGURE").front(), 10);
}

// Without the legend file the list is printed without its legend, and the run log says why.
// Legend texts that cannot be had print the list without its legend: a fault of the run,
// with the file and line, said once however many legends the run prints.
TEST_F(Legends, LegendTextsThatCannotBeHadAreAFaultOfTheRun) {
  const std::string file = std::string("C:\\KOBU\\wsdir\\") + LEGEND_FILE;
  std::string many = "[check 150]\ncol 1 0\n";
  for (int i = 0; i < 200000; ++i) many += "x\n";
  const struct {
    const char* what;
    std::string text;  // empty: no file
    int line;
    const char* why;
  } cases[] = {
      {"no file", "", 0, "cannot be read"},
      {"a block without columns", "[check 150]\ntitle 22 x\n", 1, "the block has no column"},
      {"200,000 lines of a column", many, 203, "the column goes on beyond 200 rows"},
      {"a column beyond the page", "[check 150]\ncol 999 0\nx\n", 2, "the text column 999 lies beyond 250"},
      {"a character cut", "[check 150]\ncol 1 0\nab\x82\n", 3, "byte 0x82 at column 3 is no CP932 text"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    view().faults.clear();
    view().legends_read = 0;
    plat_remove(file);
    if (!c.text.empty()) put(file, c.text);
    comp_log(nullptr);
    prn_reset();
    start(0);
    page_heading();
    EXPECT_EQ(print_check_legend(150), 0);
    EXPECT_EQ(print_check_legend(151), 0);
    end();
    EXPECT_EQ(pdf_check::pages(host()), 1);
    EXPECT_NE(viewlog().find("check 150 printed without its legend"), std::string::npos) << viewlog();
    ASSERT_EQ(view().faults.size(), 1u);
    EXPECT_EQ(view().faults[0].kind, OF_LEGEND);
    EXPECT_EQ(view().faults[0].file, LEGEND_FILE);
    EXPECT_EQ(view().faults[0].line, c.line);
    EXPECT_EQ(view().faults[0].why, c.why);
  }
}

}  // namespace
