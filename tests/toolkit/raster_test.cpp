#include "toolkit/raster.h"
#include "platform/plat_png.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>

#include "toolkit/plat_drawing.h"
#include "platform/plat_text.h"
#include "toolkit/plat_window.h"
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

// Without ink no routine touches a surface, and text keeps the widths it has with ink.
TEST(Raster, WithoutInkNothingIsDrawnAndTextKeepsItsWidths) {
  const plat_surface start = noise(40, 30, 7);
  plat_surface s = start;
  ras_dc dc;
  dc.surf = &s;
  const ras_font prop{RAS_PGOTHIC, 8, 16};
  const std::string text = sj("漢Aj");
  dc.font = prop;
  const int prop_inked = ras_text(dc, 0, 0, text);
  ASSERT_GT(prop_inked, 0);
  s = start;
  const ras_point tri[3] = {{1, 1}, {30, 4}, {8, 25}};
  const auto draw_all = [&] {
    ras_pixel(dc, 3, 3, 0x123456);
    ras_span(dc, 0, 40, 5, 0x123456);
    ras_line(dc, 0, 0, 39, 29);
    ras_polyline(dc, tri, 3, true);
    ras_polygon(dc, tri, 3);
    ras_rectangle(dc, {2, 2, 20, 12});
    ras_ellipse(dc, {5, 5, 35, 25}, true);
    ras_fill(dc, {0, 0, 40, 30}, 0x654321);
    ras_frame3d(dc, {1, 1, 30, 20}, 0x111111, 0x222222);
    ras_blit(dc, 0, 0, noise(10, 10, 9), 0, 0, 10, 10);
    ras_stretch(dc, {0, 0, 20, 20}, noise(4, 4, 11));
    dc.font = {RAS_GOTHIC, 8, 16};
    EXPECT_EQ(ras_text(dc, 0, 0, text), 4 * 8);  // four bytes, one 8-pixel cell each
    dc.font = prop;
    EXPECT_EQ(ras_text(dc, 0, 0, text), prop_inked);
  };
  ras_set_ink(false);
  draw_all();
  EXPECT_EQ(s.px, start.px);
  EXPECT_EQ(ras_text_width(prop, text), prop_inked);
  ras_reset();
  EXPECT_TRUE(ras_ink());
  draw_all();
  EXPECT_NE(s.px, start.px);
}

// The characters (CP932) of every quoted text of the dialog templates and the installed forms'
// layouts in the source tree.
std::set<std::string> texts_characters() {
  namespace fs = std::filesystem;
  std::set<std::string> chars;
  const std::string src = kobu_test::source_dir();
  for (const char* top : {"common", "input", "viewer", "roof", "pilemaster", "updater", "engine", "modelgen"}) {
    for (const auto& e : fs::recursive_directory_iterator(src + "/" + top)) {
      const std::string p = e.path().string();
      const bool form = p.find("/forms/installed/") != std::string::npos && e.path().extension() != ".cpp" &&
                        e.path().extension() != ".h" && e.path().filename() != "CMakeLists.txt";
      if (!e.is_regular_file() || (e.path().extension() != ".dlg" && !form)) continue;
      const std::string body = kobu_test::TempRoot::read_file(p);
      for (size_t q = body.find('"'); q != std::string::npos; q = body.find('"', q + 1)) {
        const size_t end = body.find('"', q + 1);
        if (end == std::string::npos) break;
        const std::string t = plat_utf8_to_cp932(body.substr(q + 1, end - q - 1));
        for (size_t i = 0; i < t.size();) {
          const size_t n = plat_is_lead_byte(static_cast<unsigned char>(t[i])) && i + 1 < t.size() ? 2 : 1;
          chars.insert(t.substr(i, n));
          i += n;
        }
        q = end;
      }
    }
  }
  return chars;
}

// Text only measured (a run without ink) takes the proportional faces' widths from their files;
// every character of the dialogs' and forms' texts has the width pango lays it out and draws
// it with, in both faces, at the dialogs' sizes (9, 10 and 11 points), the forms' common ones
// and two where some advances lie just below a half pixel (which the layout rounds up).
TEST(Raster, MeasuredProportionalWidthsAreThoseTheTextIsDrawnWith) {
  for (ras_face f : {RAS_PGOTHIC, RAS_PMINCHO})
    ASSERT_TRUE(plat_face_advance(f, "A", 16) > 0 && plat_face_advance(f, "漢", 16) > 0)
        << "the proportional face " << f << " is not installed where its file is read";
  const std::set<std::string> chars = texts_characters();
  ASSERT_GT(chars.size(), 500u);
  plat_surface s;
  s.resize(64, 64);
  ras_dc dc;
  dc.surf = &s;
  for (ras_face f : {RAS_PGOTHIC, RAS_PMINCHO}) {
    for (int h : {12, 13, 15, 16, 20, 21, 25}) {
      ras_reset();
      dc.font = {f, h / 2, h};
      std::vector<int> measured;
      for (const std::string& c : chars) measured.push_back(ras_text_width(dc.font, c));
      size_t i = 0;
      for (const std::string& c : chars)
        EXPECT_EQ(ras_text(dc, 0, 0, c), measured[i++]) << plat_cp932_to_utf8(c) << " face " << f << " em " << h;
    }
  }
  ras_reset();
}

// A headless run draws only when its script can show pixels: a snapshot (of a window, a
// dialog or a message box), or a control key
// (a copy to the clipboard); a run without a script shows none, an unreadable one keeps ink.
TEST(Raster, HeadlessRunDrawsOnlyWhenItsScriptCanShowPixels) {
  kobu_test::TempRoot root;
  ::setenv("KOBU_DEADLINE", "0", 1);
  ::unsetenv("KOBU_DISPLAY");
  ::unsetenv("KOBU_PARENT");
  struct {
    const char* script;  // nullptr: no script named
    bool ink;
  } const cases[] = {
      {nullptr, false},
      {"click left 0 10 10\nkey enter\n# snapshot 0 a.png\ntype \"12\"\n", false},
      {"click left 0 10 10\nsnapshot 0 a.png\n", true},
      {"snapshot slot 2 \"b c.png\"\n", true},
      {"dlg_type 101 1000 x\ndlg_snapshot 101 d.png\n", true},
      {"mbox_snapshot m.png\nanswer ok\n", true},
      {"keydown Ctrl\nkey c\nkeyup ctrl\n", true},
      {"missing", true},
  };
  for (const auto& c : cases) {
    const std::string path = root.host() + "/run.txt";
    std::filesystem::remove(path);
    if (!c.script) {
      ::unsetenv("KOBU_SCRIPT");
    } else {
      if (std::string(c.script) != "missing") kobu_test::TempRoot::write_file(path, c.script);
      ::setenv("KOBU_SCRIPT", path.c_str(), 1);
    }
    ras_set_ink(!c.ink);
    plat_run_begin();
    EXPECT_EQ(ras_ink(), c.ink) << (c.script ? c.script : "(no script)");
  }
  ::unsetenv("KOBU_SCRIPT");
  ::unsetenv("KOBU_DEADLINE");
  plat_headless_reset();
  EXPECT_TRUE(ras_ink());
}

}  // namespace

// Line drawings: a drawing parses whole or names its first wrong line, and renders its
// operations into pixels (a box's outline, a disc, a pen's width).
TEST(LineDrawing, ParsesOrNamesTheWrongLineAndRendersItsOperations) {
  const struct {
    const char* text;
    const char* err;
  } bad[] = {
      {": only a comment\n", "no size"},
      {"line 0 0 5 5\nsize 10 10\n", "line 1: line 0 0 5 5"},
      {"size 10 10\nline 1 2 3\n", "line 2: line 1 2 3"},
      {"size 10 10\nsize 20 20\n", "line 2: size 20 20"},
      {"size 10 10\npen 33\n", "line 2: pen 33"},
      {"size 10 10\nsquare 1 1 2\n", "line 2: square 1 1 2"},
      {"size 10 10\ntext 1 1 0 words\n", "line 2: text 1 1 0 words"},
      {"size 5000 10\n", "line 1: size 5000 10"},
  };
  for (const auto& c : bad) {
    plat_drawing d;
    std::string err;
    EXPECT_FALSE(plat_drawing_parse(c.text, d, err)) << c.text;
    EXPECT_EQ(err, c.err) << c.text;
  }
  plat_drawing d;
  std::string err;
  ASSERT_TRUE(plat_drawing_parse("size 40 30\r\nbits 1\npen 3\nbox 2 2 20 10\npen 1\ndisc 30 20 3\nbitmap 00ff\n", d, err)) << err;
  EXPECT_EQ(d.bits, 1);
  EXPECT_EQ(d.bitmap, "00ff");
  ASSERT_EQ(d.ops.size(), 2u);
  plat_surface s;
  plat_drawing_render(d, s);
  ASSERT_EQ(s.width, 40);
  ASSERT_EQ(s.height, 30);
  // The box's outline three pixels wide round its edge (x 2..21, y 2..11), white inside.
  for (int x : {1, 2, 3, 21, 22}) EXPECT_EQ(s.row(6)[x], 0u) << x;
  EXPECT_EQ(s.row(6)[0], 0xFFFFFFu);
  EXPECT_EQ(s.row(6)[23], 0xFFFFFFu);
  EXPECT_EQ(s.row(6)[10], 0xFFFFFFu);
  // The disc of radius 3 round (30, 20).
  for (int x : {27, 30, 33}) EXPECT_EQ(s.row(20)[x], 0u) << x;
  EXPECT_EQ(s.row(20)[34], 0xFFFFFFu);
  EXPECT_EQ(s.row(16)[30], 0xFFFFFFu);
}

// The bitmap digest tells a bitmap from any other: a byte changed in a whole word or in the
// last short one, and zero bytes added at the end, each give another digest.
TEST(LineDrawing, TheBitmapDigestChangesWithEveryByteAndTheLength) {
  std::string bytes(21, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 37 + 1);
  const std::string d = plat_drawing_digest(bytes);
  EXPECT_EQ(d.size(), 16u);
  std::set<std::string> seen{d};
  for (size_t i : {size_t{0}, size_t{7}, size_t{8}, size_t{20}}) {
    std::string b = bytes;
    b[i] = static_cast<char>(b[i] ^ 0x80);
    EXPECT_TRUE(seen.insert(plat_drawing_digest(b)).second) << i;
  }
  EXPECT_TRUE(seen.insert(plat_drawing_digest(bytes + std::string(3, '\0'))).second);
  EXPECT_TRUE(seen.insert(plat_drawing_digest(bytes.substr(0, 16))).second);
  EXPECT_TRUE(seen.insert(plat_drawing_digest(bytes.substr(0, 16) + std::string(8, '\0'))).second);
  EXPECT_EQ(plat_drawing_digest(bytes), d);
}
