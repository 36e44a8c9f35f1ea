// The print job: page geometry and heading, the grid rules, the figure primitives (a sample
// sheet compared with its reference rendering), the natural spline against hand values, and
// bitmap pages.
#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <regex>
#include <sstream>

#include "toolkit/plat_drawing.h"
#include "platform/plat_file.h"
#include "platform/plat_path.h"
#include "platform/plat_text.h"
#include "tests/viewer/pdf_check.h"
#include "tests/viewer/viewer_test.h"
#include "viewer/print/bitmap.h"
#include "viewer/print/figure.h"
#include "viewer/print/prnjob.h"

namespace {

class Print : public ViewerTest {
 protected:
  void SetUp() override {
    ViewerTest::SetUp();
    prn_reset();
  }
  void TearDown() override {
    prn_reset();
    ViewerTest::TearDown();
  }
  const std::string pdf = "C:\\DATA\\zd001\\PRINT001.PDF";
  std::string host() { return plat_host_path(pdf); }
};

TEST_F(Print, PageGeometryOfA4Landscape) {
  ASSERT_EQ(prn_start_job(pdf, 1, 1, "3.10 beta", 9, "", 1), 0);
  ASSERT_EQ(page_begin(), 1);
  EXPECT_EQ(page_cols(), 198);
  EXPECT_EQ(page_rows(), 69);
  EXPECT_EQ(prn().horz_mm, 288);
  EXPECT_EQ(prn().vert_mm, 201);
  // Cell centres and corners from the grid origin 30 units inside the printable area.
  EXPECT_EQ(page_cell_centre(0, 0).x, 30 + 8);
  EXPECT_EQ(page_cell_centre(2, 3).y, 30 + 3 * 34 + 17);
  EXPECT_EQ(page_cell_corner(168, 1).x, 30 + 168 * 17);
  // A bar of one row and a rule of the same row starting in its column meet at the cell
  // centre: the bar runs from the centre above to the centre below.
  EXPECT_EQ(page_cell_centre(5, 9).y, (page_cell_centre(5, 8).y + page_cell_centre(5, 10).y) / 2);
  EXPECT_EQ(prn_end_job(0), 0);
  EXPECT_EQ(prn_paper_of(8).width, 2970);
  EXPECT_STREQ(prn_paper_of(4711).name, "A4");
}

TEST_F(Print, HeadingLineAndPageNumbers) {
  page_project_set(sj("試験物件"));
  ASSERT_EQ(prn_start_job(pdf, 7, 1, "3.10 beta", 9, "08/03/15 10:20", 1), 0);
  page_title_set(sj("＊＊＊    データリスト    ＊＊＊"));
  page_heading();
  EXPECT_EQ(page_last_row(), 1);
  // A heading-only page at top margin 1 is not ended by a break; a second heading on a page
  // keeps its number.
  page_break();
  page_start();
  page_text(0, 10, "x");
  page_heading();
  EXPECT_EQ(page_number(), 7);
  page_break();  // page 8
  EXPECT_EQ(page_number(), 8);
  EXPECT_EQ(prn_end_job(0), 0);
  ASSERT_EQ(pdf_check::pages(host()), 2);
  const auto w = pdf_check::words(host(), 1);
  EXPECT_EQ(pdf_check::cell_of(w, "＊＊＊"), std::make_pair(2, 1));
  EXPECT_EQ(pdf_check::cell_of(w, "【"), std::make_pair(37, 1));
  EXPECT_EQ(pdf_check::cell_of(w, "08/03/15"), std::make_pair(151, 1));
  EXPECT_EQ(pdf_check::cell_of(w, "PAGE"), std::make_pair(168, 1));
  EXPECT_EQ(pdf_check::cell_of(w, "0007"), std::make_pair(173, 1));
  EXPECT_EQ(pdf_check::cell_of(w, "0008").first, -1);
  const std::string t = pdf_check::text(host(), 1);
  EXPECT_NE(t.find("【 Lumira3 Ver3.10 】 物件 [ 試験物件"), std::string::npos) << t;
  EXPECT_EQ(t.find("beta"), std::string::npos);
  EXPECT_NE(pdf_check::text(host(), 2).find("PAGE 0008"), std::string::npos);
  // Without the note switch no date.
  prn_reset();
  ASSERT_EQ(prn_start_job(pdf, 1, 0, "3.10", 9, "08/03/15 10:20", 0), 0);
  page_heading();
  EXPECT_EQ(page_last_row(), 0);
  ASSERT_EQ(prn_end_job(0), 0);
  EXPECT_EQ(pdf_check::text(host(), 1).find("08/03/15"), std::string::npos);
}

TEST_F(Print, NoJobNoDrawingAndAbortLeavesNoFile) {
  EXPECT_EQ(page_text(0, 0, "x"), -1);
  EXPECT_EQ(fig_lines(0, nullptr), -1);
  EXPECT_EQ(prn_end_job(0), -1);
  EXPECT_EQ(prn_start_job("C:\\NOWHERE\\X.PDF", 1, 0, "3.10", 9, "", 0), -1);
  ASSERT_EQ(prn_start_job(pdf, 1, 0, "3.10", 9, "", 0), 0);
  page_text(0, 0, "x");
  EXPECT_EQ(prn_end_job(1), 0);
  EXPECT_FALSE(plat_exists(pdf));
  EXPECT_FALSE(plat_exists(pdf + ".tmp"));
  // A run never replaces an earlier document.
  put(pdf, "earlier");
  EXPECT_EQ(prn_next_path("C:\\DATA\\zd001"), "C:\\DATA\\zd001\\PRINT002.PDF");
}

// The document's output is written in large pieces: a write that fails, whether in a piece
// written while the pages are drawn or in the last one at the end, fails the job and leaves
// no document (an earlier one by that name keeps its bytes).
TEST_F(Print, AFailedWriteOfTheDocumentFailsTheJob) {
  // Pages of varied text, more output than two pieces of 256 KiB.
  auto job = [&]() {
    for (int p = 0; p < 600; ++p) {
      for (int r = 0; r < 60; ++r) page_text(r % 7, r + 1, std::to_string(p * 104729 + r * 7919) + " x " + std::to_string(r * p));
      if (p + 1 < 600) page_break();
    }
    return prn_end_job(0);
  };
  ASSERT_EQ(prn_start_job(pdf, 1, 0, "3.10", 9, "", 0), 0);
  ASSERT_EQ(job(), 0);
  std::string whole;
  ASSERT_TRUE(plat_file_read_all(pdf, whole));
  ASSERT_GT(whole.size(), size_t{2} << 18);
  EXPECT_EQ(pdf_check::pages(host()), 600);
  for (const int64_t at : {int64_t{100}, static_cast<int64_t>(whole.size()) - 100}) {
    SCOPED_TRACE(at);
    put(pdf, "earlier");
    prn_reset();
    ASSERT_EQ(prn_start_job(pdf, 1, 0, "3.10", 9, "", 0), 0);
    plat_fault f;
    f.kind = PLAT_FAULT_NOSPACE;
    f.at = at;
    plat_fault_set(f);
    EXPECT_EQ(job(), -1);
    const bool fired = plat_fault_counters().fired;
    plat_fault_clear();
    EXPECT_TRUE(fired);
    std::string bytes;
    ASSERT_TRUE(plat_file_read_all(pdf, bytes));
    EXPECT_EQ(bytes, "earlier");
  }
}

TEST(Spline, NaturalSplineAgainstHandValues) {
  // Through (0, 0), (1, 1), (2, 0): M1 = 6 (d1 - d0) / (2 (h0 + h1)) = -3, so z1 = -0.5, and
  // S(0.5) = x + (M1 / 6)(x^3 - x) = 0.6875.
  const double x[] = {0, 1, 2}, y[] = {0, 1, 0};
  double z[3];
  ASSERT_EQ(spline_coef(x, y, z, 3), 0);
  EXPECT_DOUBLE_EQ(z[0], 0);
  EXPECT_DOUBLE_EQ(z[1], -0.5);
  EXPECT_DOUBLE_EQ(z[2], 0);
  EXPECT_DOUBLE_EQ(spline_value(0.5, x, y, z, 3), 0.6875);
  EXPECT_DOUBLE_EQ(spline_value(1.5, x, y, z, 3), 0.6875);
  EXPECT_DOUBLE_EQ(spline_value(1.0, x, y, z, 3), 1.0);
  // Unequal spacing, five points of a straight line: the spline is that line.
  const double lx[] = {0, 0.5, 2, 3, 7}, ly[] = {1, 2, 5, 7, 15};
  double lz[5];
  ASSERT_EQ(spline_coef(lx, ly, lz, 5), 0);
  for (double v : lz) EXPECT_NEAR(v, 0, 1e-12);
  for (double t = 0; t <= 7; t += 0.25) EXPECT_NEAR(spline_value(t, lx, ly, lz, 5), 1 + 2 * t, 1e-12);
  // (0, 0), (1, 1), (2, 1), (3, 0): the system 4 z1 + z2 = -1, z1 + 4 z2 = -1 by hand.
  const double cx[] = {0, 1, 2, 3}, cy[] = {0, 1, 1, 0};
  double cz[4];
  ASSERT_EQ(spline_coef(cx, cy, cz, 4), 0);
  EXPECT_NEAR(cz[1], -0.2, 1e-12);
  EXPECT_NEAR(cz[2], -0.2, 1e-12);
  // x not increasing.
  const double bx[] = {0, 1, 1};
  EXPECT_EQ(spline_coef(bx, y, z, 3), -1);
}

TEST(FigureFont, HeightOfAPointSize) {
  EXPECT_EQ(fig_font_height(10, 300), -42);
  EXPECT_EQ(fig_font_height(10, 600), -41);
  EXPECT_EQ(fig_font_height(0, 300), 0);
}

// A bitmap file of w x h pixels at bpp bits (24: colour), pixel (x, y) from f.
std::string bmp(int w, int h, int bpp, uint32_t (*f)(int, int), bool core = false, int used = 0) {
  const int colours = bpp == 24 ? 0 : (used ? used : 1 << bpp);
  const int stride = ((w * bpp + 31) / 32) * 4;
  std::string hdr;
  auto u32 = [](std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  auto u16 = [](std::string& s, uint32_t v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>((v >> 8) & 0xFF));
  };
  if (core) {
    u32(hdr, 12);
    u16(hdr, static_cast<uint32_t>(w));
    u16(hdr, static_cast<uint32_t>(h));
    u16(hdr, 1);
    u16(hdr, static_cast<uint32_t>(bpp));
  } else {
    u32(hdr, 40);
    u32(hdr, static_cast<uint32_t>(w));
    u32(hdr, static_cast<uint32_t>(h));
    u16(hdr, 1);
    u16(hdr, static_cast<uint32_t>(bpp));
    for (int i = 0; i < 4; ++i) u32(hdr, 0);
    u32(hdr, static_cast<uint32_t>(used));
    u32(hdr, 0);
  }
  // Palette: grey levels.
  for (int i = 0; i < colours; ++i) {
    const int g = colours > 1 ? i * 255 / (colours - 1) : 0;
    hdr.push_back(static_cast<char>(g));
    hdr.push_back(static_cast<char>(g));
    hdr.push_back(static_cast<char>(g));
    if (!core) hdr.push_back(0);
  }
  std::string px(static_cast<size_t>(stride) * h, '\0');
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t v = f(x, y);
      unsigned char* row = reinterpret_cast<unsigned char*>(&px[static_cast<size_t>(h - 1 - y) * stride]);
      if (bpp == 24) {
        row[x * 3] = v & 0xFF;
        row[x * 3 + 1] = (v >> 8) & 0xFF;
        row[x * 3 + 2] = (v >> 16) & 0xFF;
      } else {
        const int bit = x * bpp;
        row[bit / 8] = static_cast<unsigned char>(row[bit / 8] | (v << (8 - bpp - bit % 8)));
      }
    }
  std::string file = "BM";
  u32(file, static_cast<uint32_t>(14 + hdr.size() + px.size()));
  u32(file, 0);
  u32(file, static_cast<uint32_t>(14 + hdr.size()));
  return file + hdr + px;
}

uint32_t checker(int x, int y) { return ((x / 4 + y / 4) % 2) ? 1 : 0; }
uint32_t colour(int x, int y) { return static_cast<uint32_t>((x * 40) << 16 | (y * 40) << 8 | 0x80); }
uint32_t index8(int x, int y) { return static_cast<uint32_t>((x + y) % 3); }

TEST(Bitmap, FormsItReadsAndRefuses) {
  plat_surface s;
  std::string why;
  ASSERT_TRUE(bmp_decode(bmp(6, 3, 24, colour), s, &why)) << why;
  EXPECT_EQ(s.width, 6);
  EXPECT_EQ(s.height, 3);
  EXPECT_EQ(s.px[static_cast<size_t>(2 * 6 + 5)], colour(5, 2));  // rows stored bottom up
  ASSERT_TRUE(bmp_decode(bmp(9, 5, 1, checker), s, &why)) << why;
  EXPECT_EQ(s.px[4], 0xFFFFFFu);
  EXPECT_EQ(s.px[0], 0u);
  // An 8-bit bitmap with three colours of its own; the older core header.
  ASSERT_TRUE(bmp_decode(bmp(5, 2, 8, index8, false, 3), s, &why)) << why;
  EXPECT_EQ(s.px[1], 0x7F7F7Fu);
  ASSERT_TRUE(bmp_decode(bmp(5, 2, 4, index8, true), s, &why)) << why;
  EXPECT_EQ(s.px[2], 0x222222u);
  // Without its file header the information header is read from the start.
  ASSERT_TRUE(bmp_decode(bmp(6, 3, 24, colour).substr(14), s, &why)) << why;

  std::string compressed = bmp(4, 4, 8, index8);
  compressed[14 + 16] = 1;
  std::string bits16 = bmp(4, 4, 24, colour);
  bits16[14 + 14] = 16;
  std::string v5 = bmp(4, 4, 24, colour);
  v5[14] = 124;
  std::string colours = bmp(4, 4, 1, checker, false, 2);
  colours[14 + 32] = 3;
  std::string huge = bmp(4, 4, 24, colour);
  huge[14 + 7] = 0x7F;
  const std::string bad[] = {"", "BM", compressed, bits16, v5, colours, huge,
                             bmp(4, 4, 24, colour).substr(0, 60)};
  for (const std::string& b : bad) EXPECT_FALSE(bmp_decode(b, s, &why)) << b.size();
}

TEST(Bitmap, PlacedAtTheFullWidthBelowTheHeading) {
  // Twice as wide as high, top margin 0, a page 6000 units wide, rows of 70 units.
  const bitmap_box b = bitmap_place(0, 70, 6000, 400, 200);
  EXPECT_EQ(b.top, 70);
  EXPECT_EQ(b.width, 6000);
  EXPECT_EQ(b.height, 2930);
  EXPECT_EQ(bitmap_place(2, 34, 3407, 100, 50).top, 102);
}

uint32_t drawing(int x, int y) {
  const bool frame = x < 3 || y < 3 || x > 196 || y > 96;
  const bool cross = std::abs(x - 2 * y) < 2 || std::abs(x - (200 - 2 * y)) < 2;
  return frame || cross ? 0x000000 : (x < 100 ? 0xFFFFFF : 0xC0E0FF);
}

// The figure sample sheet: the eight line styles, the eleven fills, circles, a spline, rotated
// text; then a bitmap page. Compared with their reference renderings.
TEST_F(Print, FigureSampleSheetAndABitmapPage) {
  ASSERT_EQ(prn_start_job(pdf, 1, 0, "3.10", 9, "", 1), 0);
  page_title_set(sj("図形見本"));
  page_heading();
  fig_font(0, 0, 10);
  for (int s = 0; s < 8; ++s) {
    const double y = 180 - 10 * s;
    char label[16];
    std::snprintf(label, sizeof label, "style %d", s);
    fig_line_style(1);
    fig_text({10, y + 2}, label);
    fig_line_style(s);
    const fig_point line[2] = {{40, y}, {140, y}};
    fig_lines(2, line);
  }
  fig_line_style(9);  // not a style: style 7 stays
  EXPECT_EQ(prn().line_style[1], 7);
  for (int f = 0; f < 12; ++f) {
    fig_fill(f, 1);
    const double x = 160 + (f % 4) * 30, y = 170 - (f / 4) * 30;
    const fig_point box[4] = {{x, y}, {x + 24, y}, {x + 24, y + 20}, {x, y + 20}};
    EXPECT_EQ(fig_polygon(4, box), 0);
    fig_line_style(1);
    char label[8];
    std::snprintf(label, sizeof label, "%d", f);
    fig_text({x, y - 1}, label);
  }
  fig_fill(6, 2);
  EXPECT_EQ(fig_circle({60, 40}, 15), 0);
  fig_fill(3, 0);
  EXPECT_EQ(fig_circle({100, 40}, 10), 0);
  // A spline through a bump, and one through collinear points, which is the straight line.
  fig_line_style(2);
  const fig_point bump[5] = {{130, 20}, {150, 50}, {170, 30}, {190, 60}, {210, 25}};
  fig_spline(5, bump);
  fig_line_style(1);
  const fig_point straight[3] = {{220, 20}, {240, 40}, {270, 70}};
  fig_spline(3, straight);
  const fig_point tri[3] = {{20, 60}, {35, 85}, {5, 80}};
  fig_lines(3, tri);
  fig_font(30, 0, 12);
  fig_text({230, 90}, sj("回転 30°"));
  page_end();
  // The bitmap page.
  page_heading();
  put("C:\\KOBU\\hyou1.bmp", bmp(200, 100, 24, drawing));
  EXPECT_EQ(page_bitmap("C:\\KOBU\\hyou1.bmp"), 0);
  EXPECT_EQ(page_bitmap("C:\\KOBU\\missing.bmp"), 0);
  page_end();
  ASSERT_EQ(prn_end_job(0), 0);
  ASSERT_EQ(pdf_check::pages(host()), 2);
  pdf_check::matches_reference(pdf_check::render(host(), 1, 50, "figures"), "print", "figures");
  pdf_check::matches_reference(pdf_check::render(host(), 2, 50, "bitmap"), "print", "bitmap");
  EXPECT_NE(pdf_check::text(host(), 1).find("style 7"), std::string::npos);
}

}  // namespace

namespace {

// An irregular black and white pattern (no period of 8 or 32 pixels, not mirror-symmetric), so
// that a bit order, a row order or the two colours swapped show on the page.
uint32_t pattern(int x, int y) { return x < 200 && ((x * 7 + y * 3) % 11 < 4 || (x < 20 && y > 70)) ? 0 : 1; }
uint32_t pattern_rgb(int x, int y) {
  if (x == 150 && y == 10) return 0x808080;  // one grey pixel: three colours
  return pattern(x, y) ? 0xFFFFFF : 0x000000;
}

}  // namespace

// A one-bit drawing (the standard drawings are) goes to the page as its bits, a drawing of more
// bits a pixel as a colour image: rendered, each shows every pixel of the drawing in its colour
// at the pixel's centre. 203 pixels across: the last byte of a one-bit row holds 3.
TEST_F(Print, BitmapPagesShowEveryPixelInItsColour) {
  constexpr int kW = 203;
  ASSERT_EQ(prn_start_job(pdf, 1, 0, "3.10", 9, "", 1), 0);
  // The one-bit drawing in red on blue: its colour table (blue, green, red, 0 an entry) follows
  // the 14-byte file header and the 40-byte information header.
  std::string two = bmp(kW, 100, 1, pattern);
  two.replace(54, 8, std::string("\x00\x00\xFF\x00\xFF\x00\x00\x00", 8));
  put("C:\\KOBU\\two.bmp", two);
  put("C:\\KOBU\\three.bmp", bmp(kW, 100, 24, pattern_rgb));
  for (const char* f : {"C:\\KOBU\\two.bmp", "C:\\KOBU\\three.bmp"}) {
    page_heading();
    std::string why;
    EXPECT_EQ(page_bitmap(f, &why), 0);
    EXPECT_EQ(why, "");
    page_end();
  }
  const prn_state& s = prn();
  // The drawing keeps the grid origin's margin on both sides of the printable area.
  const bitmap_box box = bitmap_place(s.heading_row, s.line_h, s.horz_res - 2 * PRN_ORIGIN, kW, 100);
  EXPECT_EQ(PRN_ORIGIN + box.x + box.width, s.horz_res - PRN_ORIGIN);
  ASSERT_EQ(prn_end_job(0), 0);
  ASSERT_EQ(pdf_check::pages(host()), 2);
  constexpr int kDpi = 100;  // a pixel of the drawing is about six of the rendering
  for (int page : {1, 2}) {
    plat_surface r;
    ASSERT_TRUE(ras_load_png(pdf_check::render(host(), page, kDpi, "page"), r));
    int wrong = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < kW; ++x) {
        if (page == 2 && x == 150 && y == 10) continue;
        const double dx = box.x + (x + 0.5) * box.width / kW, dy = box.top + (y + 0.5) * box.height / 100.0;
        const int px = static_cast<int>((dx + PRN_ORIGIN + PRN_MARGIN) * kDpi / PRN_DPI);
        const int py = static_cast<int>((dy + PRN_ORIGIN + PRN_MARGIN) * kDpi / PRN_DPI);
        ASSERT_TRUE(r.inside(px, py)) << px << " " << py;
        // Page 1 red ink on blue, page 2 black on white.
        const uint32_t want = pattern(x, y) == 0 ? (page == 1 ? 0xFF0000 : 0x000000) : (page == 1 ? 0x0000FF : 0xFFFFFF);
        const uint32_t got = r.row(py)[px];
        bool same = true;
        for (int sh : {0, 8, 16}) same = same && std::abs(static_cast<int>((got >> sh) & 0xFF) - static_cast<int>((want >> sh) & 0xFF)) < 100;
        if (!same && ++wrong <= 5) ADD_FAILURE() << "page " << page << " pixel " << x << " " << y << std::hex << " " << got;
      }
    EXPECT_EQ(wrong, 0) << "page " << page;
  }
}

// Text of the fixed faces is drawn as glyphs at the font's advances, styled text through the
// text layout: both advance a half-width character half an em and a full-width one an em,
// and put the text's top at the same place on the page.
TEST_F(Print, FixedFaceTextAdvancesAndSitsAsLaidOut) {
  ASSERT_EQ(prn_start_job(pdf, 1, 0, "3.10", 9, "", 1), 0);
  page_heading();
  plat_pdf_font plain;
  plain.face = RAS_MINCHO;
  plain.em = 40;
  plat_pdf_font bold = plain;
  bold.bold = true;
  const std::string text = "AB漢字";  // 2 half-width and 2 full-width: 3 em
  EXPECT_NEAR(plat_pdf_text(prn().doc, 300, 600, text, plain), 120.0, 1e-6);
  EXPECT_NEAR(plat_pdf_text(prn().doc, 300, 900, text, bold), 120.0, 0.05);
  plain.face = RAS_GOTHIC;
  EXPECT_NEAR(plat_pdf_text(prn().doc, 1500, 600, "12.50", plain), 100.0, 1e-6);
  // A character the fixed face lacks sends the whole text to the layout, which finds a face
  // for it: the text is drawn whole, nothing of it joined twice.
  EXPECT_GT(plat_pdf_text(prn().doc, 1500, 1200, "XY\U0001F600", plain), 80.0);
  page_end();
  ASSERT_EQ(prn_end_job(0), 0);
  std::string out;
  pdf_check::run({"pdftotext", "-bbox", host(), "-"}, out);
  // The words line by line: the plain text and the number on one line, the bold below.
  const std::regex re("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>");
  std::vector<std::pair<double, double>> at;
  for (std::sregex_iterator i(out.begin(), out.end(), re), e; i != e; ++i)
    if ((*i)[3] == text || (*i)[3] == "12.50") at.emplace_back(std::stod((*i)[1]), std::stod((*i)[2]));
  ASSERT_EQ(at.size(), 3u) << out;
  size_t joined = 0;
  for (size_t p = out.find(">XY"); p != std::string::npos; p = out.find(">XY", p + 1)) ++joined;
  EXPECT_EQ(joined, 1u) << out;
  std::sort(at.begin(), at.end(), [](const auto& a, const auto& b) {
    return std::lround(a.second) != std::lround(b.second) ? a.second < b.second : a.first < b.first;
  });
  // 300 device units are 72 points: the number 1200 units right of the plain text on its line,
  // the bold text 300 units below it at the same x.
  EXPECT_NEAR(at[1].first - at[0].first, 1200 * 72.0 / PRN_DPI, 0.05);
  EXPECT_NEAR(at[1].second, at[0].second, 0.05);
  EXPECT_NEAR(at[2].first, at[0].first, 0.05);
  // (The layout's synthetic bold reports its box 0.2 point higher; a baseline missed would
  // move the text by most of an em, 8 points.)
  EXPECT_NEAR(at[2].second - at[0].second, 72.0, 0.3);
}

// Texts are drawn in the order of the calls among the other objects: a box filled white over a
// text hides it, a text after the box shows on it.
TEST_F(Print, TextKeepsItsPlaceAmongTheOtherObjects) {
  ASSERT_EQ(prn_start_job(pdf, 1, 0, "3.10", 9, "", 1), 0);
  page_heading();
  plat_pdf_font f;
  f.face = RAS_GOTHIC;
  f.em = 60;
  plat_pdf_text(prn().doc, 600, 600, "HIDDEN", f);
  const plat_pdf_point box[4] = {{550, 550}, {1100, 550}, {1100, 700}, {550, 700}};
  plat_pdf_fill white;
  plat_pdf_pen none;
  none.on = false;
  plat_pdf_polygon(prn().doc, box, 4, white, none);
  plat_pdf_text(prn().doc, 600, 800, "SHOWN", f);
  page_end();
  ASSERT_EQ(prn_end_job(0), 0);
  plat_surface r;
  ASSERT_TRUE(ras_load_png(pdf_check::render(host(), 1, 100, "order"), r));
  // Dark pixels of the rendering in a band of device rows.
  auto dark_in = [&](double top, double bottom) {
    int n = 0;
    for (int y = static_cast<int>((top + PRN_MARGIN) / 3); y < static_cast<int>((bottom + PRN_MARGIN) / 3); ++y)
      for (int x = static_cast<int>((550 + PRN_MARGIN) / 3); x < static_cast<int>((1100 + PRN_MARGIN) / 3); ++x)
        if (r.inside(x, y) && (r.row(y)[x] & 0xFF) < 128) ++n;
    return n;
  };
  EXPECT_EQ(dark_in(560, 690), 0);
  EXPECT_GT(dark_in(800, 860), 20);
}

namespace {

// The content streams of a document's pages, inflated one after another (fonts and images
// left out): what the page output wrote as operators.
std::string page_contents(const std::string& pdf) {
  std::string bytes, out;
  if (!plat_file_read_all_host(pdf, bytes)) return out;
  for (size_t at = 0; (at = bytes.find("stream", at)) != std::string::npos; at += 6) {
    const size_t dict = bytes.rfind("<<", at);
    if (bytes.compare(at - 3, 3, "end") == 0 || dict == std::string::npos) continue;
    const std::string head = bytes.substr(dict, at - dict);
    if (head.find("FlateDecode") == std::string::npos || head.find("/Image") != std::string::npos ||
        head.find("/Length1") != std::string::npos)
      continue;
    size_t from = at + 6;
    if (bytes[from] == '\r') ++from;
    if (bytes[from] == '\n') ++from;
    const size_t end = bytes.find("endstream", from);
    if (end == std::string::npos) break;
    z_stream z{};
    if (inflateInit(&z) != Z_OK) break;
    z.next_in = reinterpret_cast<Bytef*>(&bytes[from]);
    z.avail_in = static_cast<uInt>(end - from);
    char buf[1 << 14];
    int rc;
    do {
      z.next_out = reinterpret_cast<Bytef*>(buf);
      z.avail_out = sizeof buf;
      rc = inflate(&z, Z_NO_FLUSH);
      out.append(buf, sizeof buf - z.avail_out);
    } while (rc == Z_OK);
    inflateEnd(&z);
    out += '\n';
  }
  return out;
}

// How often an operator stands in operator text (a word of its own).
int count_of(const std::string& ops, const std::string& op) {
  int n = 0;
  std::istringstream in(ops);
  for (std::string w; in >> w;) n += w == op;
  return n;
}

// The font, pens and fills the tests of waiting drawing draw with: a 30-unit Gothic, a pen 3
// units wide, no pen, white and a grey.
struct drawing_kit {
  plat_pdf_font f;
  plat_pdf_pen pen, none;
  plat_pdf_fill white, grey;
  drawing_kit() {
    f.face = RAS_GOTHIC;
    f.em = 30;
    pen.width = 3;
    none.on = false;
    grey.rgb = 0xC0C0C0;
  }
};

// Dark pixels (below 100) of a rendering at 100 dpi in the device box (x0, y0, x1, y1).
int dark_pixels(plat_surface& r, double x0, double y0, double x1, double y1) {
  int n = 0;
  for (int y = static_cast<int>((y0 + PRN_MARGIN) / 3); y < static_cast<int>((y1 + PRN_MARGIN) / 3); ++y)
    for (int x = static_cast<int>((x0 + PRN_MARGIN) / 3); x < static_cast<int>((x1 + PRN_MARGIN) / 3); ++x)
      if (r.inside(x, y) && (r.row(y)[x] & 0xFF) < 100) ++n;
  return n;
}

}  // namespace

// Lines and text are black and wait to go to the page together: a table of thirty cells, each
// a rule and a number, is one stroked path and one text object, however they alternate, and
// a fill that meets none of them does not split them. A fill over a rule drawn before it still
// hides it, and one under a number drawn after it does not.
TEST_F(Print, BlackDrawingGoesToThePageOnceForEachPenAndFont) {
  ASSERT_EQ(prn_start_job(pdf, 1, 0, "3.10", 9, "", 1), 0);
  plat_pdf* doc = prn().doc;
  const drawing_kit kit;
  const auto& [f, pen, none, white, grey] = kit;
  for (int k = 0; k < 30; ++k) {
    const double x = 300 + 80 * k;
    plat_pdf_line(doc, x, 600, x, 800, pen);
    plat_pdf_text(doc, x + 15, 650, std::to_string(k), f);
    if (k == 10) {
      const plat_pdf_point far[4] = {{300, 1200}, {2700, 1200}, {2700, 1300}, {300, 1300}};
      plat_pdf_polygon(doc, far, 4, grey, none);
    }
  }
  // Over rule 5 (x 700), drawn after it: it hides the rule.
  const plat_pdf_point over[4] = {{690, 590}, {710, 590}, {710, 810}, {690, 810}};
  plat_pdf_polygon(doc, over, 4, white, none);
  plat_pdf_text(doc, 300, 1220, "ON GREY", f);
  page_end();
  ASSERT_EQ(prn_end_job(0), 0);
  const std::string ops = page_contents(host());
  // The heading's own lines and text come with them.
  EXPECT_LE(count_of(ops, "BT"), 3) << ops.substr(0, 2000);
  EXPECT_LE(count_of(ops, "S"), 3) << ops.substr(0, 2000);
  plat_surface r;
  ASSERT_TRUE(ras_load_png(pdf_check::render(host(), 1, 100, "joined"), r));
  auto dark = [&](double x0, double y0, double x1, double y1) { return dark_pixels(r, x0, y0, x1, y1); };
  EXPECT_EQ(dark(692, 700, 708, 800), 0) << "rule 5 under the white box";
  EXPECT_GT(dark(772, 700, 788, 800), 20) << "rule 6";
  EXPECT_GT(dark(300, 1220, 500, 1260), 20) << "text on the grey box";
  const std::string text = pdf_check::text(host(), 1);
  for (const char* w : {"0", "29", "ON GREY"}) EXPECT_NE(text.find(w), std::string::npos) << w;
}

// A drawing's labels, each a white ground over a line with a number on it, do not end the text
// object at each label: the numbers go to the page as one text object above all the grounds,
// the grounds still hide the lines drawn before them, a line drawn after a ground shows over it,
// and a grey fill under a later white one stays under it.
TEST_F(Print, LabelsOnWhiteGroundsDoNotSplitTheText) {
  const drawing_kit kit;
  ASSERT_EQ(prn_start_job(pdf, 1, 0, "3.10", 9, "", 1), 0);
  plat_pdf* doc = prn().doc;
  const plat_pdf_pen& pen = kit.pen;
  const plat_pdf_fill &white = kit.white, &grey = kit.grey;
  // Label k: a line at x, its ground from x - 40 to x + 40 and its number from x - 30.
  auto label = [&](double x, int k) {
    plat_pdf_line(doc, x, 600, x, 900, pen);
    const plat_pdf_point ground[4] = {{x - 40, 700}, {x + 40, 700}, {x + 40, 760}, {x - 40, 760}};
    plat_pdf_polygon(doc, ground, 4, white, kit.none);
    plat_pdf_text(doc, x - 30, 710, std::to_string(10 + k), kit.f);
  };
  for (int k = 0; k < 20; ++k) label(300 + 120 * k, k);
  plat_pdf_line(doc, 300, 730, 2700, 730, pen);  // after the grounds: over them
  const plat_pdf_point under[4] = {{300, 1000}, {700, 1000}, {700, 1100}, {300, 1100}};
  const plat_pdf_point over[4] = {{400, 1020}, {600, 1020}, {600, 1080}, {400, 1080}};
  plat_pdf_polygon(doc, under, 4, grey, kit.none);
  plat_pdf_polygon(doc, over, 4, white, kit.none);
  page_end();
  ASSERT_EQ(prn_end_job(0), 0);
  const std::string ops = page_contents(host());
  EXPECT_LE(count_of(ops, "BT"), 2) << ops.substr(0, 3000);  // the heading's and the labels'
  plat_surface r;
  ASSERT_TRUE(ras_load_png(pdf_check::render(host(), 1, 100, "labels"), r));
  auto grey_level = [&](double x, double y) {
    const int px = static_cast<int>((x + PRN_MARGIN) / 3), py = static_cast<int>((y + PRN_MARGIN) / 3);
    return r.inside(px, py) ? static_cast<int>(r.row(py)[px] & 0xFF) : -1;
  };
  auto dark = [&](double x0, double y0, double x1, double y1) { return dark_pixels(r, x0, y0, x1, y1); };
  EXPECT_EQ(dark(299, 744, 302, 757), 0) << "line 0 under its ground, below its number";
  EXPECT_GT(dark(299, 620, 302, 680), 10) << "line 0 above its ground";
  EXPECT_GT(dark(1270, 727, 1295, 734), 3) << "the line drawn over a ground";
  EXPECT_GT(dark(270, 712, 340, 745), 20) << "the first number";
  EXPECT_GT(dark(2550, 712, 2620, 745), 20) << "the last number";
  EXPECT_EQ(grey_level(500, 1050), 255) << "the white fill over the grey one";
  EXPECT_LT(grey_level(350, 1050), 255) << "the grey fill around it";
  const std::string text = pdf_check::text(host(), 1);
  for (const char* w : {"10", "20", "29"}) EXPECT_NE(text.find(w), std::string::npos) << w;
}

// Solid rules on one line that overlap or meet go to the page as one line, as a table's bars
// drawn a row at a time do; rules apart keep their gap, and dashed or slanting lines stay
// lines of their own (a dash pattern starts afresh at each).
TEST_F(Print, SolidRulesOnOneLineJoinWhereTheyMeet) {
  plat_pdf_geometry g;
  g.page_w = 3508;
  g.page_h = 2480;
  plat_pdf* doc = plat_pdf_open(pdf, g);
  ASSERT_NE(doc, nullptr);
  plat_pdf_pen pen, dashed;
  pen.width = 6;
  dashed.width = 6;
  dashed.dash = PDF_DASH;
  for (int k = 0; k < 20; ++k)
    for (double x : {400.0, 600.0}) plat_pdf_line(doc, x, 600 + 40 * k, x, 660 + 40 * k, pen);  // 600 to 1420
  plat_pdf_line(doc, 400, 1500, 800, 1500, pen);
  plat_pdf_line(doc, 1300, 1500, 900, 1500, pen);  // apart: the gap 800 to 900 stays
  plat_pdf_line(doc, 400, 1600, 800, 1600, pen);
  plat_pdf_line(doc, 800, 1600, 1300, 1600, pen);  // meets the one before
  plat_pdf_line(doc, 1500, 600, 1500, 900, dashed);
  plat_pdf_line(doc, 1500, 800, 1500, 1100, dashed);
  plat_pdf_line(doc, 1700, 600, 1900, 800, pen);
  plat_pdf_line(doc, 1800, 700, 2000, 900, pen);
  ASSERT_TRUE(plat_pdf_close(doc));
  const std::string ops = page_contents(host());
  // Two bars, two rules apart, one joined, two dashed and two slanting lines.
  EXPECT_EQ(count_of(ops, "m"), 9) << ops;
  plat_surface r;
  ASSERT_TRUE(ras_load_png(pdf_check::render(host(), 1, 100, "rules"), r));
  auto dark = [&](double x0, double y0, double x1, double y1) {
    int n = 0;
    for (int y = static_cast<int>(y0 / 3); y < static_cast<int>(y1 / 3); ++y)
      for (int x = static_cast<int>(x0 / 3); x < static_cast<int>(x1 / 3); ++x)
        if (r.inside(x, y) && (r.row(y)[x] & 0xFF) < 100) ++n;
    return n;
  };
  for (double x : {400.0, 600.0}) {
    EXPECT_GE(dark(x - 6, 600, x + 6, 1420), 270) << "the bar at " << x << " along its whole length";
    EXPECT_EQ(dark(x - 6, 1430, x + 6, 1490), 0) << "nothing past the bar's end at " << x;
  }
  EXPECT_EQ(dark(806, 1494, 894, 1506), 0) << "the gap between the rules apart";
  EXPECT_GE(dark(400, 1594, 1300, 1606), 290) << "the rules that meet";
}

// A standard drawing whose source lies beside its bitmap, the bitmap still the one drawn from
// it, goes to the page as lines and text (no image, its words searchable); a bitmap put in the
// place of the one drawn from it goes as its pixels.
TEST_F(Print, StandardDrawingsGoAsLinesWhileTheirBitmapIsTheOneDrawnFromThem) {
  const std::string source = "size 200 100\nbits 1\npen 3\nbox 10 10 180 80\ndisc 100 50 6\ntext 20 20 12 DRAWN WORDS\n";
  plat_drawing d;
  std::string err;
  ASSERT_TRUE(plat_drawing_parse(source, d, err)) << err;
  const std::string own = bmp(200, 100, 1, checker), other = bmp(200, 100, 1, index8);
  put("C:\\KOBU\\hyou1.bmp", own);
  put("C:\\KOBU\\hyou1.pic", source + "bitmap " + plat_drawing_digest(own) + "\n");
  put("C:\\KOBU\\hyou2.bmp", other);
  put("C:\\KOBU\\hyou2.pic", source + "bitmap " + plat_drawing_digest(own) + "\n");
  ASSERT_EQ(prn_start_job(pdf, 1, 0, "3.10", 9, "", 1), 0);
  for (const char* f : {"C:\\KOBU\\hyou1.bmp", "C:\\KOBU\\hyou2.bmp"}) {
    page_heading();
    EXPECT_EQ(page_bitmap(f), 0);
    page_end();
  }
  ASSERT_EQ(prn_end_job(0), 0);
  std::string images;
  pdf_check::run({"pdfimages", "-list", host()}, images);
  int on[3] = {};
  std::istringstream in(images);
  for (std::string line; std::getline(in, line);) {
    int page = 0;
    if (std::sscanf(line.c_str(), "%d", &page) == 1 && page >= 1 && page <= 2) ++on[page];
  }
  EXPECT_EQ(on[1], 0) << images;
  EXPECT_GT(on[2], 0) << images;
  EXPECT_NE(pdf_check::text(host(), 1).find("DRAWN WORDS"), std::string::npos);
  EXPECT_EQ(pdf_check::text(host(), 2).find("DRAWN WORDS"), std::string::npos);
}
