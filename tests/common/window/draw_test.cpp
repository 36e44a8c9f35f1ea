#include "common/window/draw.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/plat_clip.h"
#include "platform/plat_text.h"
#include "toolkit/raster.h"
#include "platform/plat_png.h"
#include "common/window/win_surface.h"
#include "tests/common/window/win_double.h"
#include "tests/support/temp_root.h"

namespace {

constexpr uint32_t kBlue7 = 0x0080FF;  // colour 7: 0, 128, 255

class Draw : public ::testing::Test {
 protected:
  void SetUp() override {
    win_double::reset();
    gr_term();
    gr_init();
    gr_color(7);
    gr_bkcolor(0);
    gr_xor(0);
    gr_clip(0, 0, 0, 0, 0);
    gr_font_size(8, 16);
  }
  void TearDown() override {
    for (int i = 0; i < GR_SAVE_SLOTS; ++i) gr_save_free(i);
  }
  // Slot 0 of w x h, filled with white, current.
  plat_surface& surface(int w, int h) {
    plat_surface& s = win_double::open(0, w, h);
    win_double::select(0);
    return s;
  }
  static int count(const plat_surface& s, uint32_t c) {
    int n = 0;
    for (auto p : s.px) n += p == c;
    return n;
  }
  kobu_test::TempRoot root_;
};

TEST_F(Draw, PaletteAndColourNumbers) {
  EXPECT_EQ(gr_pixel(7), kBlue7);
  EXPECT_EQ(gr_pixel(37), 0x406618u);  // 64, 102, 24
  EXPECT_EQ(gr_pixel(52), 0xF0F0AAu);
  struct { int in, out; } cases[] = {{60, 7}, {53, 0}, {105, 52}, {52, 52}, {-1, 52}, {-53, 0}};
  for (auto c : cases) {
    EXPECT_EQ(gr_color(c.in), c.out) << c.in;
    EXPECT_EQ(gr_color_get(), c.out);
    EXPECT_EQ(gr_bkcolor(c.in), c.out);
    EXPECT_EQ(gr_bkcolor_get(), c.out);
  }
}

TEST_F(Draw, PenAndBrushAreCreatedOnlyWhenTheColourChanges) {
  gr_handle p = gr_pen(3);
  EXPECT_EQ(gr_pen(3), p);
  gr_handle q = gr_pen(4);
  EXPECT_NE(q, p);
  plat_surface& s = surface(50, 50);
  gr_color(4);
  for (int i = 0; i < 10; ++i) gr_line(0, i, 40, i);
  EXPECT_EQ(gr_pen(4), q);
  gr_rect_black(1, 40, 5, 5);  // leaves the brush cache at colour 0
  gr_handle b = gr_brush(0);
  gr_fill_rect(10, 10, 5, 5);  // colour 4: a new brush
  EXPECT_NE(gr_brush(4), b);
  EXPECT_GT(count(s, gr_pixel(4)), 0);
}

TEST_F(Draw, LineAtDrawingRowZeroLandsOnTheLastDeviceRow) {
  plat_surface& s = surface(40, 300);
  gr_line(0, 0, 10, 0);
  for (int x = 0; x < 10; ++x) EXPECT_EQ(s.row(299)[x], kBlue7) << x;
  EXPECT_EQ(s.row(299)[10], 0xFFFFFFu);
  EXPECT_EQ(count(s, kBlue7), 10);
}

TEST_F(Draw, PolygonOf200PointsDrawsNothing) {
  plat_surface& s = surface(60, 60);
  std::vector<gr_pt> pts(200);
  for (int i = 0; i < 200; ++i) {
    // A square traced with many points along its edges.
    int k = i % 50, side = i / 50;
    int16_t a = static_cast<int16_t>(10 + k * 40 / 50), z = 10, f = 50;
    pts[i] = side == 0 ? gr_pt{a, z} : side == 1 ? gr_pt{f, a} : side == 2 ? gr_pt{int16_t(60 - a), f}
                                                                          : gr_pt{z, int16_t(60 - a)};
  }
  EXPECT_EQ(gr_polygon(200, pts.data()), 0);
  EXPECT_EQ(count(s, 0xFFFFFF), 3600);
  gr_polygon(199, pts.data());
  EXPECT_GT(count(s, kBlue7), 1000);
}

TEST_F(Draw, FillsHaveTheBlackDefaultOutline) {
  plat_surface& s = surface(50, 50);
  gr_fill_rect(10, 10, 20, 10);  // device box x 10..30, rows 39 down to 29
  EXPECT_EQ(s.row(39)[10], 0u);
  EXPECT_EQ(s.row(29)[30], 0u);
  EXPECT_EQ(s.row(35)[20], kBlue7);
  EXPECT_EQ(count(s, kBlue7), 19 * 9);
  // gr_fill_box: centred on device (25, 10), outline in the drawing colour.
  gr_color(10);
  gr_fill_box(25, 10, 10, 6);
  EXPECT_EQ(s.row(13)[20], gr_pixel(10));
  EXPECT_EQ(s.row(7)[30], gr_pixel(10));
}

TEST_F(Draw, XorRubberBandRestoresTheSurface) {
  plat_surface& s = surface(80, 60);
  gr_fill_rect(0, 0, 40, 30);
  gr_text_bk(2, 40, sj("計算 OK"));
  plat_surface before = s;
  gr_xor(1);
  EXPECT_EQ(gr_xor_get(), 1);
  for (int pass = 0; pass < 2; ++pass) {
    gr_rect(5, 5, 60, 40);
    gr_line(0, 0, 79, 59);
    gr_ellipse(40, 30, 30, 20);
    gr_fill_ellipse(20, 20, 9, 9);
  }
  EXPECT_EQ(s.px, before.px);
}

TEST_F(Draw, ClipFlagOneKeepsDrawingInsideAndOtherFlagsSwitchItOff) {
  plat_surface& s = surface(100, 100);
  gr_clip(1, 10, 10, 20, 20);  // device left 10, top 100 - 30 - 1 = 69, 20 x 20
  gr_fill_rect(0, 0, 100, 100);
  EXPECT_EQ(count(s, kBlue7) + count(s, 0), 400);
  EXPECT_EQ(s.row(69)[10] != 0xFFFFFF, true);
  EXPECT_EQ(s.row(68)[10], 0xFFFFFFu);
  EXPECT_EQ(s.row(88)[29] != 0xFFFFFF, true);
  EXPECT_EQ(s.row(89)[29], 0xFFFFFFu);  // the region's bottom edge is excluded
  gr_clip(2, 0, 0, 0, 0);
  gr_line(0, 50, 100, 50);
  EXPECT_EQ(s.row(49)[0], kBlue7);
}

TEST_F(Draw, TextCellGeometry) {
  win_double::open(3, 200, 100);
  gr_pt pos, cell;
  cell_to_pos(3, gr_pt{0, 0}, &pos);
  EXPECT_EQ(pos.x, 0);
  EXPECT_EQ(pos.y, 80);
  cell_from_pos(3, gr_pt{0, 80}, &cell);
  EXPECT_EQ(cell.x, 0);
  EXPECT_EQ(cell.y, 1);  // (100 - 80) / 16
  cell_from_pos(3, gr_pt{17, 99}, &cell);
  EXPECT_EQ(cell.x, 2);
  EXPECT_EQ(cell.y, 0);
  // Row 1 spans drawing y 84 down to 69; its upper part is y >= 100 - 16 - 8 = 76.
  EXPECT_EQ(cell_half_test(3, gr_pt{0, 76}), 1);
  EXPECT_EQ(cell_half_test(3, gr_pt{0, 75}), 0);
}

TEST_F(Draw, CellTextSitsInItsCellsWithColourAndBackground) {
  plat_surface& s = surface(80, 48);
  gr_color(1);
  gr_bkcolor(0);
  cell_text_bk(2, 1, sj("漢A"));
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 80; ++x) {
      bool in = x >= 16 && x < 40 && y >= 16 && y < 32;
      uint32_t p = s.row(y)[x];
      if (in) {
        EXPECT_TRUE(p == 0 || p == 0xFFFFFF);
      } else {
        EXPECT_EQ(p, 0xFFFFFFu);
      }
    }
  EXPECT_GT(count(s, 0), 200);  // mostly background
  // gr_text: the text box's lower edge lies just above drawing row y.
  plat_surface& t = surface(40, 60);
  gr_color(0);
  gr_text(0, 20, "II");
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 40; ++x)
      if (t.row(y)[x] == 0) {
        EXPECT_TRUE(y >= 60 - 20 - 1 - 16 && y < 60 - 20 - 1) << y;
      }
}

TEST_F(Draw, SavedAreasRestoreExactlyAndTheSeventeenthFails) {
  plat_surface& s = surface(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) s.row(y)[x] = static_cast<uint32_t>(x * 256 + y);
  plat_surface orig = s;
  int first = gr_save(8, 8, 16, 12);  // device rows 64 - 8 - 1 - 12 = 43 to 54
  EXPECT_EQ(first, 0);
  gr_fill_rect(0, 0, 64, 64);
  gr_restore(8, 8, first);
  for (int y = 43; y < 55; ++y)
    for (int x = 8; x < 24; ++x) EXPECT_EQ(s.row(y)[x], orig.row(y)[x]);
  EXPECT_EQ(s.row(42)[8], kBlue7);
  for (int i = 1; i < GR_SAVE_SLOTS; ++i) EXPECT_EQ(gr_save(0, 0, 4, 4), i);
  EXPECT_EQ(gr_save(0, 0, 4, 4), -1);
  EXPECT_EQ(gr_save_free(5), 0);
  EXPECT_EQ(gr_save(0, 0, 4, 4), 5);
  EXPECT_EQ(gr_save_free(-1), -1);
  EXPECT_EQ(gr_restore(0, 0, -1), -1);
  EXPECT_EQ(gr_restore(0, 0, 99), -1);
  gr_save_free(6);
  EXPECT_EQ(gr_save(0, 0, 0, 4), -1);  // no bitmap of zero width
  EXPECT_EQ(gr_save(0, 0, 4, 4), 6);
}

TEST_F(Draw, SaveClipHandsTheBitmapToTheClipboardAndFreesTheSlot) {
  plat_surface& s = surface(20, 20);
  s.row(10)[3] = 0x123456;
  int slot = gr_save(2, 5, 6, 6);  // device top 20 - 5 - 1 - 6 = 8
  ASSERT_GE(slot, 0);
  EXPECT_EQ(gr_save_clip(-1), 0);
  EXPECT_EQ(gr_save_clip(slot), 0);
  int w = 0, h = 0;
  std::string px;
  ASSERT_TRUE(plat_clip_get_bitmap(w, h, px));
  EXPECT_EQ(w, 6);
  EXPECT_EQ(h, 6);
  uint32_t p;
  memcpy(&p, px.data() + (2 * 6 + 1) * 4, 4);
  EXPECT_EQ(p, 0x123456u);
  EXPECT_EQ(gr_save_free(slot), -1);  // already free
}

TEST_F(Draw, ProgressAreaOf32LinesDrawsAndSavesAsPng) {
  plat_surface& s = surface(616, 528);
  gr_color(0);
  gr_fill_rect(0, 0, 616, 528);
  gr_color(1);
  gr_bkcolor(0);
  for (int row = 0; row < 32; ++row) {
    std::string line = "(" + std::to_string(row + 1) + ") 鉛直荷重計算 stage " + std::to_string(row);
    cell_text_bk(1, row, sj(line.c_str()));
  }
  // Text stays in rows 0 to 511 and columns from 8.
  for (int y = 512; y < 528; ++y)
    for (int x = 0; x < 616; ++x) ASSERT_EQ(s.row(y)[x], 0u);
  for (int y = 0; y < 512; ++y) ASSERT_EQ(s.row(y)[0], 0u);
  EXPECT_GT(count(s, 0xFFFFFF), 32 * 100);
  std::string png = root_.host() + "/progress.png";
  ASSERT_TRUE(plat_save_png(s, png));
  plat_surface back;
  ASSERT_TRUE(ras_load_png(png, back));
  EXPECT_EQ(back.px, s.px);
}

TEST_F(Draw, TermClosesOpenSlotsAndFreesSavedAreas) {
  surface(10, 10);
  win_double::open(4, 10, 10);
  ASSERT_GE(gr_save(0, 0, 2, 2), 0);
  gr_term();
  EXPECT_FALSE(win_slot_surface(0));
  EXPECT_FALSE(win_slot_surface(4));
  gr_init();
  EXPECT_EQ(gr_save_free(0), -1);
}

TEST_F(Draw, NoCurrentWindowDrawsNothingAndDoesNotFail) {
  win_double::select(7);
  EXPECT_EQ(gr_line(0, 0, 5, 5), 0);
  EXPECT_EQ(gr_text(0, 0, "A"), 0);
  EXPECT_EQ(gr_save(0, 0, 2, 2), -1);
}

}  // namespace
