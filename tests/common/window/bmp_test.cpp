#include "common/window/bmp.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/window/draw.h"
#include "platform/plat_file.h"
#include "common/window/win_surface.h"
#include "tests/common/window/win_double.h"
#include "tests/support/temp_root.h"

namespace {

void put32(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (8 * i));
}

// A BMP file written byte by byte: file header, bitmap header, colour table, bits.
struct bmp_spec {
  uint32_t header = 40;
  int32_t width = 3, height = 2;
  uint16_t bpp = 24;
  uint32_t compression = 0;
  uint32_t count = 0;              // colour count field (info headers of 36 bytes or more)
  std::string table;               // colour table bytes
  std::string bits;                // pixel bits, bottom line first, lines padded to 4
  int64_t size_field = -1;         // -1: the real size
};

std::string make(const bmp_spec& b) {
  std::string h(b.header, '\0');
  put32(h, 0, b.header);
  if (b.header == 12) {
    h[4] = static_cast<char>(b.width);
    h[5] = static_cast<char>(b.width >> 8);
    h[6] = static_cast<char>(b.height);
    h[7] = static_cast<char>(b.height >> 8);
    h[8] = 1;
    h[10] = static_cast<char>(b.bpp);
  } else {
    put32(h, 4, static_cast<uint32_t>(b.width));
    put32(h, 8, static_cast<uint32_t>(b.height));
    h[12] = 1;
    h[14] = static_cast<char>(b.bpp);
    if (b.header >= 20) put32(h, 16, b.compression);
    if (b.header >= 36) put32(h, 32, b.count);
  }
  std::string body = h + b.table + b.bits;
  std::string f = "BM" + std::string(12, '\0') + body;
  put32(f, 2, b.size_field < 0 ? static_cast<uint32_t>(f.size()) : static_cast<uint32_t>(b.size_field));
  put32(f, 10, static_cast<uint32_t>(14 + b.header + b.table.size()));
  return f;
}

// 3 x 2, 24 bits: bottom line red, green, blue; top line white, black, grey. Lines of 9
// bytes padded to 12.
bmp_spec rgb24() {
  bmp_spec b;
  b.bits = std::string("\x00\x00\xff\x00\xff\x00\xff\x00\x00", 9) + std::string(3, '\0') +
           std::string("\xff\xff\xff\x00\x00\x00\x80\x80\x80", 9) + std::string(3, '\0');
  return b;
}

class Bmp : public ::testing::Test {
 protected:
  void SetUp() override {
    win_double::reset();
    gr_init();
    gr_xor(0);
    gr_clip(0, 0, 0, 0, 0);
  }
  void TearDown() override {
    for (int i = 0; i < GR_SAVE_SLOTS; ++i) gr_save_free(i);
  }
  std::string file(const std::string& bytes, const char* name = "a.bmp") {
    std::string win = std::string("C:\\pic\\") + name;
    std::filesystem::create_directories(root_.host() + "/c/pic");
    kobu_test::TempRoot::write_file(root_.host() + "/c/pic/" + name, bytes);
    return win;
  }
  kobu_test::TempRoot root_;
};

TEST_F(Bmp, InfoHeaderOf40BytesLoadsWithBottomUpLinesAndPadding) {
  auto b = dib_load(file(make(rgb24())).c_str());
  ASSERT_TRUE(b);
  EXPECT_EQ(b->header_size, 40u);
  EXPECT_EQ(b->width, 3);
  EXPECT_EQ(b->height, 2);
  plat_surface s = b->to_surface();
  std::vector<uint32_t> want = {0xFFFFFF, 0x000000, 0x808080, 0xFF0000, 0x00FF00, 0x0000FF};
  EXPECT_EQ(s.px, want);
}

TEST_F(Bmp, PalettedAndCoreHeaderBitmaps) {
  // 12-byte core header, 1 bit, 3-byte colour table of 2: 10 x 1, bits 1010000011.
  bmp_spec core;
  core.header = 12;
  core.width = 10;
  core.height = 1;
  core.bpp = 1;
  core.table = std::string("\x00\x00\x00\xff\xff\xff", 6);
  core.bits = std::string("\xa0\xc0\x00\x00", 4);
  auto c = dib_load(file(make(core)).c_str());
  ASSERT_TRUE(c);
  plat_surface s = c->to_surface();
  const char* pattern = "1010000011";
  for (int x = 0; x < 10; ++x) EXPECT_EQ(s.px[x], pattern[x] == '1' ? 0xFFFFFFu : 0u) << x;
  // 8 bits with a colour count of 2 at offset 32: a table of 2 entries of 4 bytes.
  bmp_spec p8;
  p8.bpp = 8;
  p8.width = 2;
  p8.height = 1;
  p8.count = 2;
  p8.table = std::string("\x10\x20\x30\x00\x40\x50\x60\x00", 8);
  p8.bits = std::string("\x01\x00\x00\x00", 4);
  auto e = dib_load(file(make(p8)).c_str());
  ASSERT_TRUE(e);
  EXPECT_EQ(e->colors, 2u);
  EXPECT_EQ(e->to_surface().px, (std::vector<uint32_t>{0x605040, 0x302010}));
  // 4 bits, full table of 16.
  bmp_spec p4;
  p4.bpp = 4;
  p4.width = 2;
  p4.height = 1;
  p4.table = std::string(64, '\0');
  p4.table[4 * 15 + 2] = '\x7f';
  p4.bits = std::string("\x0f\x00\x00\x00", 4);
  auto g = dib_load(file(make(p4)).c_str());
  ASSERT_TRUE(g);
  EXPECT_EQ(g->to_surface().px, (std::vector<uint32_t>{0, 0x7F0000}));
}

TEST_F(Bmp, MalformedFilesAreRefused) {
  struct tc {
    const char* what;
    std::string bytes;
  };
  std::vector<tc> cases;
  auto with = [](auto change) {
    bmp_spec b = rgb24();
    change(b);
    return make(b);
  };
  cases.push_back({"14-byte header", with([](bmp_spec& b) { b.header = 14; })});
  cases.push_back({"13-byte header", with([](bmp_spec& b) { b.header = 13; })});
  cases.push_back({"RLE8", with([](bmp_spec& b) { b.bpp = 8; b.compression = 1; b.table = std::string(1024, '\0'); })});
  cases.push_back({"size beyond the file", with([](bmp_spec& b) { b.size_field = 4096; })});
  cases.push_back({"bits cut short", with([](bmp_spec& b) { b.bits.resize(20); })});
  cases.push_back({"16 bits", with([](bmp_spec& b) { b.bpp = 16; })});
  cases.push_back({"top-down", with([](bmp_spec& b) { b.height = -2; })});
  cases.push_back({"zero width", with([](bmp_spec& b) { b.width = 0; })});
  cases.push_back({"huge width", with([](bmp_spec& b) { b.width = 100000; })});
  cases.push_back({"too many colours", with([](bmp_spec& b) { b.bpp = 1; b.count = 3; b.table = std::string(12, '\0'); })});
  std::string notbm = make(rgb24());
  notbm[0] = 'X';
  cases.push_back({"no BM", notbm});
  cases.push_back({"file header only", make(rgb24()).substr(0, 14)});
  cases.push_back({"empty", ""});
  for (const auto& c : cases) EXPECT_FALSE(dib_load(file(c.bytes).c_str())) << c.what;
  EXPECT_FALSE(dib_load("C:\\pic\\missing.bmp"));
  // A file longer than its size field is read up to that size.
  std::string tail = make(rgb24()) + "trailing bytes";
  put32(tail, 2, static_cast<uint32_t>(tail.size() - 14));
  EXPECT_TRUE(dib_load(file(tail).c_str()));
}

TEST_F(Bmp, DrawPlacesTheLowerLeftCornerAndFailsWithoutDrawing) {
  plat_surface& s = win_double::open(0, 20, 10);
  std::string f = file(make(rgb24()));
  EXPECT_EQ(bmp_draw(4, 2, f.c_str()), 0);
  // Lower-left at drawing (4, 2): device rows 10 - 2 - 1 - 2 = 5 and 6.
  EXPECT_EQ(s.row(6)[4], 0xFF0000u);
  EXPECT_EQ(s.row(5)[6], 0x808080u);
  EXPECT_EQ(s.row(7)[4], 0xFFFFFFu);
  plat_surface before = s;
  EXPECT_EQ(bmp_draw(0, 0, "C:\\pic\\missing.bmp"), -1);
  EXPECT_EQ(bmp_draw_stretch(0, 0, 5, 5, "C:\\pic\\missing.bmp"), -1);
  EXPECT_EQ(bmp_draw_save(0, 0, "C:\\pic\\missing.bmp"), -1);
  EXPECT_EQ(bmp_draw_cell(0, 0, "C:\\pic\\missing.bmp", nullptr, nullptr, 1), -1);
  EXPECT_EQ(s.px, before.px);
}

TEST_F(Bmp, StretchSaveAndCell) {
  plat_surface& s = win_double::open(0, 40, 48);
  std::string f = file(make(rgb24()));
  EXPECT_EQ(bmp_draw_stretch(0, 0, 6, 4, f.c_str()), 0);  // device rows 43 to 46
  EXPECT_EQ(s.row(46)[0], 0xFF0000u);
  EXPECT_EQ(s.row(45)[1], 0xFF0000u);
  EXPECT_EQ(s.row(43)[5], 0x808080u);
  plat_surface before = s;
  int slot = bmp_draw_save(10, 10, f.c_str());
  EXPECT_EQ(slot, 0);
  EXPECT_NE(s.px, before.px);
  gr_restore_free(10, 10, slot);
  EXPECT_EQ(s.px, before.px);
  // Cell (1, 1): its top-left corner is device (8, 16); the bitmap's top row lands there.
  int16_t w = 0, h = 0;
  EXPECT_EQ(bmp_draw_cell(1, 1, f.c_str(), &w, &h, 0), 0);
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 2);
  EXPECT_EQ(s.row(16)[8], 0xFFFFFFu);
  EXPECT_EQ(s.row(17)[8], 0xFF0000u);
  EXPECT_EQ(s.row(16)[9], 0x000000u);
}

TEST_F(Bmp, OwnWindowTakesSlotTenSizedToTheBitmap) {
  std::string f = file(make(rgb24()));
  EXPECT_EQ(bmp_window(5, 5, f.c_str()), 10);
  plat_surface* s = win_slot_surface(10);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->width, 3);
  EXPECT_EQ(s->px[0], 0xFFFFFFu);
  EXPECT_EQ(s->px[3], 0xFF0000u);
}

}  // namespace

// A picture drawn at every redraw is read once in a run, and again once the file changed:
// drawn again, it shows the file's new pixels.
TEST_F(Bmp, APictureIsReadOnceAndAgainWhenItChanges) {
  plat_surface& s = win_double::open(0, 40, 48);
  const std::string win = file(make(rgb24()));
  const timespec old[2] = {{1'000'000'000, 0}, {1'000'000'000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, (root_.host() + "/c/pic/a.bmp").c_str(), old, 0), 0);
  ::usleep(60'000);
  plat_fault_clear();
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(dib_load(win.c_str()));
  for (int i = 0; i < 4; ++i) ASSERT_EQ(bmp_draw_cell(1, 1, win.c_str(), nullptr, nullptr, 0), 0);
  EXPECT_EQ(plat_fault_counters().opens, 1);
  EXPECT_EQ(s.row(17)[8], 0xFF0000u);  // cell (1, 1): top-left device (8, 16)
  bmp_spec wide = rgb24();
  wide.width = 2;
  wide.bits = std::string(8, '\x7f') + std::string(8, '\x7f');
  file(make(wide));
  auto b = dib_load(win.c_str());
  ASSERT_TRUE(b);
  EXPECT_EQ(b->width, 2);
  int16_t w = 0, h = 0;
  ASSERT_EQ(bmp_draw_cell(1, 1, win.c_str(), &w, &h, 0), 0);
  EXPECT_EQ(w, 2);
  EXPECT_EQ(s.row(17)[8], 0x7F7F7Fu);
  file("not a picture");
  EXPECT_EQ(bmp_draw_cell(1, 1, win.c_str(), nullptr, nullptr, 0), -1);
}
