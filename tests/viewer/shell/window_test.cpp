// Item windows: scroll ranges and amounts by layout kind (hand-computed from the page record
// and the cell), figure windows opening at the bottom of the drawing, the figure view choice,
// and the frame's commands on its window table and settings.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/plat_file.h"
#include "platform/plat_path.h"
#include "platform/plat_text.h"
#include "platform/plat_script.h"
#include "tests/viewer/shell/shell_test.h"
#include "viewer/shell/frame.h"
#include "viewer/shell/itemwin.h"
#include "viewer/shell/outsel.h"
#include "viewer/shell/view_main.h"

namespace {

const text_metrics k12{8, 16};  // 12 P

item_page rows_page() {
  item_page p;
  p.ddef_kind = DDEF_LIVE_ROWS;
  p.dnt = 10;
  p.rec_lines = 3;
  p.last_line = 3;  // 4 page lines: the records start 5 rows down
  p.width = 60;
  return p;
}

TEST(ItemWindow, RecordListsScrollByWholeRecords) {
  item_window w;
  text_extent(w, rows_page(), k12, false);
  // 10 records of 3 lines, 5 header rows and 4 more: 39 lines, one step a record.
  EXPECT_EQ(w.total_lines, 39);
  EXPECT_EQ(w.step, 3);
  text_ranges(w, 400, 160, k12);
  EXPECT_EQ(w.vmax, 30);  // 39 - 160 / 16 = 29, up to a record boundary
  // A thumb dropped inside a record goes on to the next boundary.
  EXPECT_EQ(window_vscroll(w, SCROLL_THUMB, 4, 160, k12), 6);
  EXPECT_EQ(w.vpos, 6);
  window_vscroll(w, SCROLL_THUMB, 7, 160, k12);
  EXPECT_EQ(w.vpos, 9);
  window_vscroll(w, SCROLL_THUMB, 29, 160, k12);
  EXPECT_EQ(w.vpos, 30);
  EXPECT_EQ(window_vscroll(w, SCROLL_LINE_UP, 0, 160, k12), -3);
  EXPECT_EQ(window_vscroll(w, SCROLL_PAGE_DOWN, 0, 160, k12), 3);  // clamped at the maximum
  EXPECT_EQ(window_vscroll(w, SCROLL_LINE_DOWN, 0, 160, k12), 0);
  EXPECT_EQ(window_wheel(w, 120, 0, 160, k12), -3);  // away from the user: up one record
  // A taller client: the position is clamped to the smaller maximum; a position between two
  // boundaries is rounded down to one.
  text_ranges(w, 400, 400, k12);
  EXPECT_EQ(w.vmax, 15);
  EXPECT_EQ(w.vpos, 15);
  w.vpos = 7;
  text_ranges(w, 400, 160, k12);
  EXPECT_EQ(w.vpos, 6);
  window_vscroll(w, SCROLL_TOP, 0, 160, k12);
  EXPECT_EQ(w.vpos, 0);
  window_vscroll(w, SCROLL_BOTTOM, 0, 160, k12);
  EXPECT_EQ(w.vpos, 30);
}

TEST(ItemWindow, HorizontalRangeOfAPage) {
  item_page p;
  p.width = 100;  // characters
  p.height = 50;
  const struct {
    int client_w, hmax;
  } cases[] = {
      {400, 52},  // (800 - 400) / 8 + 2.999 = 52.999
      {808, 1},   // -1 + 2.999: a window just wider than the page still scrolls one column
      {900, 0},   // -12.5 + 2.999, truncated toward zero and kept at 0
      {1600, 0},
  };
  for (const auto& c : cases) {
    item_window w;
    text_extent(w, p, k12, false);
    w.hpos = 40;
    text_ranges(w, c.client_w, 160, k12);
    EXPECT_EQ(w.hmax, c.hmax) << c.client_w;
    EXPECT_EQ(w.hpos, std::min(40, c.hmax)) << c.client_w;
  }
  // An item without lines: empty ranges, never negative.
  item_window e;
  text_extent(e, item_page{}, k12, false);
  text_ranges(e, 400, 160, k12);
  EXPECT_EQ(e.vmax, 0);
  EXPECT_EQ(e.hmax, 0);
  EXPECT_EQ(window_vscroll(e, SCROLL_PAGE_DOWN, 0, 160, k12), 0);
}

TEST(ItemWindow, BandsScrollByWholeRecordsAndKeepTheirBand) {
  item_page p;
  p.ddef_kind = DDEF_LIVE_COLS;
  p.dnt = 20;
  p.rule_x0 = 10;
  p.rule_x1 = 22;  // 12 characters a record
  p.hdr_bar_x = 9;
  p.height = 30;
  item_window w;
  text_extent(w, p, k12, false);
  EXPECT_EQ(w.band, 12);
  EXPECT_EQ(w.total_width, 12 * 20 * 8);
  text_ranges(w, 400, 160, k12);
  // 240 columns less the whole bands that fit beside the 9 fixed ones: (50 - 9 - 1) / 12 = 3.
  EXPECT_EQ(w.hmax, 240 - 36);
  EXPECT_EQ(window_hscroll(w, SCROLL_LINE_DOWN, 0), 12);
  window_hscroll(w, SCROLL_THUMB, 30);  // (30 - 12) / 12 = 1 band
  EXPECT_EQ(w.hpos, 24);
  window_hscroll(w, SCROLL_PAGE_DOWN, 0);
  EXPECT_EQ(w.hpos, 24 + 96);
  EXPECT_EQ(window_wheel(w, -120, 1, 160, k12), 12);  // wheel mode 1: one band right
  // A relayout keeps the band even when the record's rules changed.
  p.rule_x1 = 30;
  text_extent(w, p, gothic_metrics(-24), true);
  EXPECT_EQ(w.band, 12);
  EXPECT_EQ(w.total_width, 12 * 20 * 12);
}

TEST(ItemWindow, TheTextCellOfEachFontSize) {
  const struct {
    int height, cw, lh;
  } cases[] = {{-11, 6, 11}, {-13, 7, 13}, {-16, 8, 16}, {-19, 10, 19}, {-24, 12, 24}, {-20, 10, 20}};
  for (const auto& c : cases) {
    const text_metrics m = gothic_metrics(c.height);
    EXPECT_EQ(m.cw, c.cw) << c.height;
    EXPECT_EQ(m.lh, c.lh) << c.height;
  }
}

TEST(ItemWindow, AFigureWindowOpensAtTheBottomOfItsDrawing) {
  item_window w;
  w.figure = true;
  w.page_w = 1000;
  w.page_h = 800;
  const text_metrics m = gothic_metrics(FIG_FONT_HEIGHT);
  figure_ranges(w, 400, 300, m, 30);
  EXPECT_EQ(w.vmax, 26);  // (800 - 300) / 20 + 1
  EXPECT_EQ(w.vpos, 26);
  EXPECT_EQ(w.hmax, 62);  // (1000 - 400) / 10 + 2
  EXPECT_EQ(w.clip_bottom, 5 - 26 * 20 + 800 - 30);
  EXPECT_EQ(window_vscroll(w, SCROLL_THUMB, 3, 300, m), -23);  // thumb - position, step 1
}

fig_names names() {
  fig_names n;
  n.storeys = 2;
  n.col_storey = {"", "1F", "2F", "RF"};
  n.beam_level = {"FS", "2F", "RF"};
  n.y_lines = {"Y0", "Y1", "Y2"};
  n.x_lines = {"X0", "X1"};
  return n;
}

TEST(FigureChoice, StoreysCountFromTheTopOfTheList) {
  const fig_names n = names();
  page_figure f;
  f.storey = 1;  // the default of class 1
  fig_choice c = figure_choice(1, f, n);
  EXPECT_EQ(c.names, (std::vector<std::string>{"1F", "2F"}));
  EXPECT_EQ(c.sel, 1);
  EXPECT_FALSE(c.directions);
  std::string title;
  EXPECT_FALSE(figure_choice_ok(1, 1, 10, 0, f, n, &title));  // the same storey and size
  EXPECT_TRUE(figure_choice_ok(1, 0, 10, 0, f, n, &title));
  EXPECT_EQ(f.storey, 2);
  EXPECT_EQ(title, "1F");
  // Beam levels list rows 0 to nS; a new display size alone is a change.
  c = figure_choice(2, f, n);
  EXPECT_EQ(c.names, (std::vector<std::string>{"FS", "2F", "RF"}));
  EXPECT_EQ(c.sel, 0);
  EXPECT_TRUE(figure_choice_ok(2, 0, 14, 0, f, n, &title));
  EXPECT_EQ(f.zoom, 14);
  EXPECT_EQ(title, "FS");
  // Nothing selected leaves everything as it was.
  const page_figure before = f;
  EXPECT_FALSE(figure_choice_ok(2, -1, 3, 0, f, n, &title));
  EXPECT_EQ(f.zoom, before.zoom);
  EXPECT_EQ(f.storey, before.storey);
}

TEST(FigureChoice, FrameLinesOfEitherDirection) {
  const fig_names n = names();
  page_figure f;
  f.line[0] = 3;  // Y1
  fig_choice c = figure_choice(3, f, n);
  EXPECT_TRUE(c.directions);
  EXPECT_EQ(c.names, (std::vector<std::string>{"Y0", "Y1", "Y2"}));
  EXPECT_EQ(c.sel, 1);
  // Ｙ方向 switches the list and the item's direction at once: a cancel keeps it.
  figure_choice_direction(c, f, 1, n);
  EXPECT_EQ(c.names, (std::vector<std::string>{"X0", "X1"}));
  EXPECT_EQ(c.sel, 0);
  EXPECT_EQ(f.frame_dir, 1);
  // OK on the entry shown: the direction changed, so the view did.
  std::string title;
  EXPECT_TRUE(figure_choice_ok(3, 0, 10, 0, f, n, &title));
  EXPECT_EQ(f.line[1], 1);
  EXPECT_EQ(title, "X0");
  EXPECT_FALSE(figure_choice_ok(3, 0, 10, 1, f, n, &title));
  EXPECT_TRUE(figure_choice_ok(4, 1, 10, 1, f, n, &title));
  EXPECT_EQ(f.line[1], 3);
  EXPECT_EQ(title, "X1");
}

class Frame : public ViewerTest {
 protected:
  void SetUp() override {
    ViewerTest::SetUp();
    viewer_reset();
  }
  void TearDown() override {
    viewer_reset();
    ViewerTest::TearDown();
  }
  // Item i offered with a live record list.
  static void offer(int i) {
    view().items[static_cast<size_t>(i)].enabled = 1;
    view().pages[static_cast<size_t>(i)] = rows_page();
    view().pages[static_cast<size_t>(i)].nfld = 1;
  }
  static bool checked(int popup, int id) {
    for (const menu_entry& e : frame_menu_popup(popup))
      if (e.id == id) return e.checked;
    return false;
  }
};

TEST_F(Frame, FontAndOrthogonalCommandsWithoutWindows) {
  view_frame& f = frame();
  EXPECT_TRUE(checked(0, CMD_FONT_8 + 2));  // 12 P by default
  ASSERT_EQ(frame_command(CMD_FONT_18), 1);
  EXPECT_EQ(f.font_height, -24);
  EXPECT_EQ(view().out0.font_height, -24);  // what is saved at exit
  EXPECT_TRUE(checked(0, CMD_FONT_18));
  EXPECT_FALSE(checked(0, CMD_FONT_8 + 2));
  // 応力図直交部材描画 toggles its mark and the flag on every use.
  for (int want : {1, 0, 1}) {
    frame_command(CMD_ORTHO);
    EXPECT_EQ(f.ortho, want);
    EXPECT_EQ(view().out0.ortho, want);
    EXPECT_EQ(checked(2, CMD_ORTHO), want == 1);
  }
  // Without an item window the window popup has no entries (its title is greyed).
  EXPECT_TRUE(frame_menu_popup(3).empty());
}

TEST_F(Frame, ItemWindowsOpenTileAndClose) {
  view_frame& f = frame();
  f.client_w = 400;
  f.client_h = 260;  // 220 pixels between the menu and status bars
  offer(32);
  offer(33);
  ASSERT_EQ(frame_open_item(32), 0);
  ASSERT_EQ(frame_open_item(33), 0);
  EXPECT_EQ(frame_active(), frame_entry_of(33));
  // The child menu: 閉じる in ﾌｧｲﾙ, the window list in 表示, the window commands.
  EXPECT_EQ(frame_menu_popup(3).size(), 5u);
  const std::vector<menu_entry> view_popup = frame_menu_popup(1);
  ASSERT_EQ(view_popup.size(), 6u);
  EXPECT_EQ(view_popup[4].id, CMD_WINDOW_LIST);
  EXPECT_EQ(view_popup[4].text, "&1 " + std::string(outlst(32).name));
  frame_command(CMD_WINDOW_LIST);  // the first window becomes the active one
  EXPECT_EQ(frame_active(), frame_entry_of(32));
  // The wheel scrolls the active window down by a record; after the middle button, across.
  plat_msg m;
  m.message = PLAT_WM_MOUSEWHEEL;
  m.wparam = static_cast<uintptr_t>(static_cast<uint32_t>(-120) << 16);
  frame_event(win_event_rec{}, m);
  const item_window& w32 = f.table[static_cast<size_t>(frame_entry_of(32))].win;
  EXPECT_EQ(w32.vpos, 3);
  plat_msg middle;
  middle.message = PLAT_WM_MBUTTONDOWN;
  frame_event(win_event_rec{}, middle);
  frame_event(win_event_rec{}, m);
  EXPECT_EQ(w32.vpos, 3);
  EXPECT_EQ(w32.hpos, 1);
  frame_event(win_event_rec{}, middle);
  EXPECT_EQ(f.wheel_mode, 0);
  frame_command(CMD_TILE_ROWS);
  const open_wnd& a = f.table[static_cast<size_t>(frame_entry_of(33))];
  const open_wnd& b = f.table[static_cast<size_t>(frame_entry_of(32))];
  EXPECT_EQ(a.y, 0);
  EXPECT_EQ(a.h, 110);
  EXPECT_EQ(b.y, 110);
  EXPECT_EQ(b.w, 400);
  frame_command(CMD_TILE_COLUMNS);
  EXPECT_EQ(b.x, 200);
  EXPECT_EQ(b.h, 220);
  // 閉じる closes the active window; its entry is free again and the other one is active.
  frame_command(CMD_CLOSE);
  EXPECT_EQ(frame_entry_of(32), -1);
  EXPECT_EQ(frame_active(), frame_entry_of(33));
  frame_command(CMD_CLOSE_ALL);
  EXPECT_EQ(frame_active(), -1);
  EXPECT_EQ(frame_entry_of(33), -1);
  EXPECT_TRUE(frame_menu_popup(3).empty());  // the frame menu again
}

// A figure measured as 1200 x 900 pixels under a 40-pixel heading.
int fake_view(int16_t item, int mode, const ras_dc*, int, int) {
  if (mode == 1) {
    view().pages[static_cast<size_t>(item)].width = 1200;
    view().pages[static_cast<size_t>(item)].height = 900;
    view().fig_heading_h = 40;
  }
  return 0;
}

// The status bar's first part while the figure's window is laid out.
std::string& status_seen() {
  static std::string s;
  return s;
}
int status_view(int16_t item, int mode, const ras_dc* dc, int x, int y) {
  if (mode == 1) status_seen() = frame_status_text(0);
  return fake_view(item, mode, dc, x, y);
}

TEST_F(Frame, StatusSaysLoadingBeforeTheJobAndWhileAWindowIsMade) {
  view_ctx& v = view();
  EXPECT_EQ(frame_status_text(0), "Now Loding...");  // the job is not loaded yet
  v.job.job_text = "JOB : 00012";
  v.job.project_text = "P";
  EXPECT_EQ(frame_status_text(0), "JOB : 00012");
  EXPECT_EQ(frame_status_text(1), "P");
  status_seen().clear();
  v.hooks.figure_view = status_view;
  v.items[150].enabled = 1;
  ASSERT_EQ(frame_open_item(150), 0);
  EXPECT_EQ(status_seen(), "Now Loding...");
  EXPECT_EQ(frame_status_text(0), "JOB : 00012");
}

// A print run that writes the document it is told to, or fails.
std::string& fake_pdf() {
  static std::string s;
  return s;
}
int fake_print(int) {
  view().sel.last_pdf = fake_pdf();
  return fake_pdf() == "fail" ? -1 : 1;
}

TEST_F(Frame, APrintSaysWhereItsDocumentWent) {
  view().hooks.print_run = fake_print;
  fake_pdf() = "C:\\DATA\\zd001\\PRINT003.PDF";
  ASSERT_TRUE(plat_script_load_text("answer ok\n"));
  outsel_print(SEL_SUBMISSION);
  EXPECT_FALSE(plat_script_peek());
  EXPECT_EQ(frame_status_text(2), sj("PRINT003.PDF に出力しました"));
  const std::string box = plat_cp932_to_utf8(sj("mbox Lumira3 OUTPUT | 計算書をＰＤＦファイルに出力しました。\n\n")) +
                          "C:\\DATA\\zd001\\PRINT003.PDF\n" + plat_host_path(fake_pdf());
  EXPECT_NE(std::find(plat_recorded().begin(), plat_recorded().end(), box), plat_recorded().end());
  // Cancelled: no document, no box; a failed run is said in a box too.
  fake_pdf().clear();
  outsel_print(SEL_SUBMISSION);
  EXPECT_EQ(frame_status_text(2), sj("印刷を中止しました"));
  fake_pdf() = "fail";
  ASSERT_TRUE(plat_script_load_text("answer ok\n"));
  outsel_print(SEL_SUBMISSION);
  EXPECT_FALSE(plat_script_peek());
  EXPECT_EQ(frame_status_text(2), sj("印刷できませんでした"));
  plat_script_reset();
}

TEST_F(Frame, HelpShowsTheInstalledDocumentOrSaysItIsMissing) {
  const std::string help = frame_help_path();
  // Not installed: a box says so (and the run log), nothing is started.
  ASSERT_TRUE(plat_script_load_text("answer ok\n"));
  frame_command(CMD_HELP);
  EXPECT_FALSE(plat_script_peek());
  ASSERT_EQ(plat_recorded().size(), 1u);
  EXPECT_NE(plat_recorded()[0].find(plat_cp932_to_utf8(sj("ヘルプファイルがインストールされていません"))), std::string::npos)
      << plat_recorded()[0];
  EXPECT_NE(viewlog().find("is not installed"), std::string::npos);
  // Installed: shown in the text viewer.
  ASSERT_TRUE(plat_file_replace_text(help, "help\r\n"));
  frame_command(CMD_HELP);
  ASSERT_EQ(plat_recorded().size(), 2u);
  EXPECT_EQ(plat_recorded()[1], "viewer " + plat_cp932_to_utf8(help));
  plat_script_reset();
}

// A graph's window is neither a figure nor a page: it paints the graph anew each time.
TEST_F(Frame, GraphWindowsAreMarkedAsGraphs) {
  for (int item : {155, 189}) {
    view().items[static_cast<size_t>(item)].enabled = 1;
    ASSERT_EQ(frame_open_item(static_cast<int16_t>(item)), 0);
    const open_wnd& o = frame().table[static_cast<size_t>(frame_entry_of(item))];
    EXPECT_TRUE(o.win.graph) << item;
    EXPECT_FALSE(o.win.figure) << item;
  }
}

class FigureWindow : public Shell {};

TEST_F(FigureWindow, OpensAtTheBottomAndTakesItsStoreyFromTheChoice) {
  kobu_test::building b;
  b.above = 2;
  make(b);
  load();
  ASSERT_EQ(job_records_load(), 0);
  ASSERT_EQ(frame_line_tables_init(), 0);
  view_ctx& v = view();
  v.hooks.figure_view = fake_view;
  v.items[150].enabled = 1;  // 壁長伏図, a storey plan (class 1)
  v.pages[150].fig.storey = 1;
  view_frame& f = frame();
  f.client_w = 600;
  f.client_h = 460;
  ASSERT_EQ(frame_open_item(150), 0);
  const int e = frame_entry_of(150);
  ASSERT_GE(e, 0);
  const open_wnd& o = f.table[static_cast<size_t>(e)];
  // WKAI lists the levels from the roof down: row nS holds the first storey.
  EXPECT_EQ(o.title, std::string(outlst(150).name) + " ----- [1F]");
  // Client 450 - 20 x 330 - 40: (900 - 270) / 20 + 1 = 32 line heights, shown from the bottom.
  EXPECT_EQ(o.win.vmax, 32);
  EXPECT_EQ(o.win.vpos, 32);
  EXPECT_EQ(o.win.hmax, (1200 - 430) / 10 + 2);
  // A right click in the window: the list's first entry, the storey of row 1 (2F), is chosen.
  ASSERT_TRUE(plat_script_load_text("dlg_choose JFSELECT2 1424 0\ndlg_press JFSELECT2 1\n"));
  plat_msg m;
  m.message = PLAT_WM_RBUTTONDOWN;
  m.lparam = plat_make_lparam(50, 80);
  frame_event(win_event_rec{}, m);
  EXPECT_FALSE(plat_script_peek());
  EXPECT_EQ(v.pages[150].fig.storey, 2);
  EXPECT_EQ(o.title, std::string(outlst(150).name) + " ----- [2F]");
  // Closed, the figure opens again with its default view.
  frame_command(CMD_CLOSE);
  EXPECT_EQ(v.pages[150].fig.storey, 1);
  EXPECT_EQ(v.pages[150].fig.zoom, 10);
}

}  // namespace
