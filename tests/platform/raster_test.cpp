#include "platform/raster.h"
#include "platform/plat_png.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "platform/plat_text.h"
#include "tests/support/temp_root.h"

namespace {

plat_surface noise(int w, int h, unsigned seed) {
  plat_surface s;
  s.resize(w, h);
  std::mt19937 r(seed);
  for (auto& p : s.px) p = r() & 0x00FFFFFFu;
  return s;
}

int count(const plat_surface& s, uint32_t c) {
  int n = 0;
  for (auto p : s.px) n += p == c;
  return n;
}

TEST(Raster, LineExcludesItsEndPointAndPolylineDrawsEachVertexOnce) {
  plat_surface s;
  s.resize(20, 20, 0);
  ras_dc dc;
  dc.surf = &s;
  dc.pen = 0xFF0000;
  ras_line(dc, 2, 3, 12, 3);
  EXPECT_EQ(count(s, 0xFF0000), 10);
  EXPECT_EQ(s.row(3)[2], 0xFF0000u);
  EXPECT_EQ(s.row(3)[12], 0u);
  // A closed square in XOR: corners are not hit twice, so every outline pixel is set.
  s.resize(20, 20, 0);
  dc.rop = RAS_XOR;
  ras_point sq[4] = {{1, 1}, {6, 1}, {6, 6}, {1, 6}};
  ras_polyline(dc, sq, 4, true);
  EXPECT_EQ(count(s, 0xFF0000), 20);
}

TEST(Raster, XorTwiceRestoresEveryFigure) {
  plat_surface s = noise(64, 48, 7), orig = s;
  ras_dc dc;
  dc.surf = &s;
  dc.rop = RAS_XOR;
  dc.pen = 0x123456;
  dc.brush = 0xABCDEF;
  dc.text = 0x00FF00;
  dc.bk = 0x0000FF;
  ras_point tri[3] = {{3, 40}, {60, 2}, {30, 45}};
  for (int pass = 0; pass < 2; ++pass) {
    ras_line(dc, -5, 50, 70, -3);
    ras_polygon(dc, tri, 3);
    ras_ellipse(dc, {5, 5, 40, 30}, true);
    ras_text(dc, 1, 20, sj("A漢ｶ"));
    if (pass == 0) {
      EXPECT_NE(s.px, orig.px);
    }
  }
  EXPECT_EQ(s.px, orig.px);
}

TEST(Raster, PolygonFillsPixelCentresWithTheWindingRule) {
  plat_surface s;
  s.resize(40, 40, 0);
  ras_dc dc;
  dc.surf = &s;
  dc.pen_on = false;
  dc.brush = 1;
  // A 10 x 6 rectangle covers exactly 60 pixel centres: right and bottom edges excluded.
  ras_point r[4] = {{2, 2}, {12, 2}, {12, 8}, {2, 8}};
  ras_polygon(dc, r, 4);
  EXPECT_EQ(count(s, 1), 60);
  EXPECT_EQ(s.row(2)[2], 1u);
  EXPECT_EQ(s.row(8)[2], 0u);
  EXPECT_EQ(s.row(2)[12], 0u);
  // Pentagram: the winding rule fills the inner pentagon too.
  s.resize(40, 40, 0);
  ras_point star[5] = {{20, 2}, {31, 36}, {2, 14}, {38, 14}, {9, 36}};
  ras_polygon(dc, star, 5);
  EXPECT_EQ(s.row(20)[20], 1u);
  // With the pen the outline adds the right and bottom edges: 11 x 7 pixels.
  s.resize(40, 40, 0);
  dc.pen_on = true;
  dc.pen = 1;
  ras_polygon(dc, r, 4);
  EXPECT_EQ(count(s, 1), 77);
}

TEST(Raster, ClipRegionKeepsEverythingInside) {
  plat_surface s;
  s.resize(30, 30, 0);
  ras_dc dc;
  dc.surf = &s;
  dc.clip_on = true;
  dc.clip = {10, 10, 20, 20};
  dc.pen = dc.brush = dc.text = dc.bk = 5;
  ras_fill(dc, {0, 0, 30, 30}, 5);
  ras_line(dc, 0, 0, 29, 29);
  ras_text(dc, 0, 8, "ABCD");
  EXPECT_EQ(count(s, 5), 100);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x)
      EXPECT_EQ(s.row(y)[x] == 5, x >= 10 && x < 20 && y >= 10 && y < 20) << x << "," << y;
}

TEST(Raster, EllipseStaysInItsBoxAndIsSymmetric) {
  plat_surface s;
  s.resize(40, 40, 0);
  ras_dc dc;
  dc.surf = &s;
  dc.pen = 1;
  ras_ellipse(dc, {5, 7, 26, 20}, false);
  int n = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x)
      if (s.row(y)[x]) {
        ++n;
        EXPECT_TRUE(x >= 5 && x < 26 && y >= 7 && y < 20);
        EXPECT_EQ(s.row(y)[5 + 25 - x], 1u);    // mirror left-right
        EXPECT_EQ(s.row(7 + 19 - y)[x], 1u);    // mirror top-bottom
      }
  EXPECT_GT(n, 40);
  EXPECT_EQ(s.row(7)[15], 1u);  // top point
  EXPECT_EQ(s.row(13)[5], 1u);  // left point
}

TEST(Raster, TextTakesOneCellPerByteAndFillsItsBackground) {
  plat_surface s;
  s.resize(64, 20, 0x777777);
  ras_dc dc;
  dc.surf = &s;
  dc.text = 0x000000;
  dc.bk = 0xFFFFFF;
  EXPECT_EQ(ras_text_cells(sj("漢A")), 3);
  EXPECT_EQ(ras_text(dc, 0, 2, sj("漢A")), 24);
  int ink = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 64; ++x) {
      uint32_t p = s.row(y)[x];
      bool in = x < 24 && y >= 2 && y < 18;
      if (!in) {
        EXPECT_EQ(p, 0x777777u) << x << "," << y;
      } else {
        EXPECT_TRUE(p == 0 || p == 0xFFFFFF);
      }
      ink += in && p == 0;
    }
  EXPECT_GT(ink, 30);
  // Transparent: only ink changes the surface.
  s.resize(64, 20, 0x777777);
  dc.opaque = false;
  ras_text(dc, 0, 2, sj("漢"));
  EXPECT_EQ(count(s, 0x777777) + count(s, 0), 64 * 20);
}

TEST(Raster, PngRoundTripKeepsPixels) {
  kobu_test::TempRoot root;
  plat_surface s = noise(17, 9, 3), back;
  std::string path = root.host() + "/x.png";
  ASSERT_TRUE(plat_save_png(s, path));
  ASSERT_TRUE(ras_load_png(path, back));
  EXPECT_EQ(back.width, 17);
  EXPECT_EQ(back.px, s.px);
  EXPECT_FALSE(plat_save_png(s, root.host() + "/missing/dir/x.png"));
}

}  // namespace
