/*
 * Checks two popups that are drawn over a window: one lists 9-byte names from a table, the other
 * lists records of a project file. The text of a line and the place of the list popup are tested
 * first through plain functions. The popups themselves then run on a 640 by 400 test window, fed
 * by scripted keys and clicks. After a run the tests look at the code that tells which event
 * closed it, the selected entry, and whether the window has its old pixels back. Selections count
 * from 1, with 0 for nothing selected.
 */
#include "common/window/dlg_popup.h"

#include <cstring>
#include <string>
#include <vector>

#include "common/recfile/records/masters.h"
#include "common/window/win_slot.h"
#include "platform/plat_text.h"
#include "toolkit/raster.h"
#include "tests/common/recfile/fixture.h"
#include "tests/common/window/win_double.h"
#include "tests/support/snapshot.h"

namespace {

// Pixels of this colour count as untouched, so the popup's edges must be drawn in another one for
// its bounds to be found.
constexpr uint32_t kBack = 0x336699;
constexpr int kSlot = 1, kWidth = 640, kHeight = 400;

// Takes the length explicitly, because a record holds zero bytes that a C string would end at.
std::string bytes(const void* p, size_t n) { return std::string(static_cast<const char*>(p), n); }

// The lengths are limited to the fields, so a text that fills its field is stored without a
// terminator. The text is measured after conversion, where a full-width character takes two bytes.
mslbdl_rec dead_load(const char* name, const char* text_utf8, int16_t per_area, int32_t value) {
  mslbdl_rec r;
  std::memset(&r, 0, sizeof r);
  std::memcpy(r.name, name, strnlen(name, sizeof r.name));
  const char* text = sj(text_utf8);
  std::memcpy(r.text, text, strnlen(text, sizeof r.text));
  r.per_area = per_area;
  r.value = value;
  return r;
}

class Popup : public Install {
 protected:
  // The window is filled with the background colour before a popup opens, so whatever differs
  // later was drawn by the popup.
  void SetUp() override {
    Install::SetUp();
    win_double::reset();
    surface_ = &win_double::open(kSlot, kWidth, kHeight);
    surface_->resize(kWidth, kHeight, kBack);
    plat_script_reset();
  }
  void TearDown() override {
    win_double::reset();
    Install::TearDown();
  }
  void script(const std::string& s) { ASSERT_TRUE(plat_script_load_text(s)); }
  std::string png(const char* name) { return root.host() + "/" + name + ".png"; }
  std::string snap(const char* name) { return std::string("snapshot slot 1 ") + png(name) + "\n"; }
  // Uses EXPECT because ASSERT cannot be used in a function that returns a value; after a failed
  // load the caller goes on with whatever the image holds.
  plat_surface load(const char* name) {
    plat_surface img;
    EXPECT_TRUE(ras_load_png(png(name), img));
    return img;
  }
  // The picture taken by the script: the popup covers exactly (x, y, w, h) of the window;
  // it is kept as <name>_popup.png.
  void check_picture(const char* name, int x, int y, int w, int h) {
    // Reads the file that a snapshot verb wrote, so a script with that verb must have run before.
    plat_surface img = load(name);
    ras_rect r = drawn(img);
    EXPECT_EQ(r.left, x);
    EXPECT_EQ(r.top, y);
    EXPECT_EQ(r.right, x + w);
    EXPECT_EQ(r.bottom, y + h);
    EXPECT_TRUE(kobu_test::snapshot_check(
        img, std::string("tests/common/window/snapshots/") + name + "_popup.png"));
  }
  // Smallest rectangle holding every pixel that differs from the background.
  static ras_rect drawn(const plat_surface& img) {
    // Starts inverted, so the first differing pixel sets all four sides. Right and bottom lie one
    // past the last pixel: a lone pixel at (80, 76) gives 80, 76, 81, 77. An untouched image keeps
    // left and top at its width and height and the other two at 0.
    ras_rect r{img.width, img.height, 0, 0};
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x)
        if ((img.px[static_cast<size_t>(y) * img.width + x] & 0xFFFFFF) != kBack) {
          r.left = std::min(r.left, x), r.top = std::min(r.top, y);
          r.right = std::max(r.right, x + 1), r.bottom = std::max(r.bottom, y + 1);
        }
    return r;
  }
  plat_surface* surface_ = nullptr;
};

// The index counts from 0 and is printed one higher, and the name is set to the right in nine
// places. Five two-byte characters take ten bytes, so the ninth is half a character: it is
// dropped, and a blank fills the place in front of the remaining eight.
TEST_F(Popup, NameTableLinesAreBoundedToNineBytes) {
  struct {
    int i;
    std::string name;  // bytes of the table from the entry on
    std::string want;
  } cases[] = {
      {0, std::string("ABC\0\0\0\0\0\0", 9), "  1|      ABC"},
      {11, "ABCDEFGHIJ", " 12|ABCDEFGHI"},  // no terminator inside the 9 bytes
      {0, std::string(sj("ああああ")) + "\x82\xA0", std::string("  1| ") + sj("ああああ")},
      {998, std::string(9, '\0'), "999|         "},
  };
  for (const auto& c : cases) EXPECT_EQ(combo_popup_line(c.i, c.name.data()), c.want) << c.want;
}

TEST_F(Popup, RecordLinesOfTheDeadLoadMasterAndOfOtherFiles) {
  auto per_area = dead_load("ALC100", "ＡＬＣ板", 1, 650);
  auto weight = dead_load("CONC", "コンクリート", 0, 23000);
  auto long_text = dead_load("T", "", 1, -5);
  std::memset(long_text.text, 'T', sizeof long_text.text);  // no terminator
  auto split = dead_load("S", "", 1, 0);
  std::memset(split.text, 'U', 22);
  std::memcpy(split.text + 22, sj("い"), 2);  // bytes 22, 23: the 23 bytes shown would split it
  mslbdl_rec none;
  std::memset(&none, 0, sizeof none);
  // Without a name and a text the record counts as empty, so this value must not appear in its
  // line.
  none.value = 99;
  // The text column is 26 wide although at most 23 bytes of the text are shown. "ＡＬＣ板" takes 8
  // bytes and is followed by 18 blanks.
  const std::string p26 = "|                          |";
  struct {
    int file;
    std::string rec;
    std::string want;
  } cases[] = {
      {109, bytes(&per_area, sizeof per_area),
       std::string("  1|ALC100    |") + sj("ＡＬＣ板") + std::string(18, ' ') + "|" +
           sj("単位荷重") + "|   650 "},
      {109, bytes(&weight, sizeof weight),
       std::string("  1|CONC      |") + sj("コンクリート") + std::string(14, ' ') + "|" +
           sj("比重    ") + "| 23000 "},
      {109, bytes(&long_text, sizeof long_text),
       "  1|T         |" + std::string(23, 'T') + "   |" + sj("単位荷重") + "|    -5 "},
      {109, bytes(&split, sizeof split),
       "  1|S         |" + std::string(22, 'U') + std::string(4, ' ') + "|" +
           sj("単位荷重") + "|     0 "},
      {109, bytes(&none, sizeof none), "  1|          " + p26 + "        |       "},
      {109, std::string(10, 'x'), "  1|          " + p26 + "        |       "},  // short record
      {50, std::string("5.0-204 \0\0\x01\0", 12), "  1|5.0-204    "},
      {50, std::string("ABCDEFGHIJ\x01\0", 12), "  1|ABCDEFGHIJ "},  // field full
      {50, std::string(12, '\0'), "  1|          "},
      {102, std::string("SD295A-D1234\0\0", 14), "  1|SD295A-D1234 "},
  };
  for (const auto& c : cases)
    EXPECT_EQ(list_popup_line(c.file, 0, reinterpret_cast<const uint8_t*>(c.rec.data()),
                              c.rec.size()),
              c.want)
        << plat_cp932_to_utf8(c.want);
  // Two bytes are enough for a line of file 50, whereas the ten-byte record of file 109 above
  // comes out blank.
  EXPECT_EQ(list_popup_line(50, 122, reinterpret_cast<const uint8_t*>("A\0"), 2), "123|A          ");
}

// The centred places follow (column + 6) * 8 - 244: column 30 gives 44, 25 gives 4 and 55 gives
// 244. Column 60 would give 284 and is moved to 96 instead. The heights fit row * 16 - 176, held
// at 0: row 20 gives 144, row 11 exactly 0.
TEST_F(Popup, ListPopupPlaceFollowsTheCellRules) {
  struct {
    int column, row, right, x, y;
  } cases[] = {
      {30, 20, 70, 44, 144},        // centred on column + 6, above the row
      {30, 5, 70, 44, 0},           // a row above row 11 opens at the top
      {10, 20, 70, 16, 144},        // would start left of the window
      {25, 20, 70, 4, 144},         // the first column that starts inside
      {60, 20, 75, 96, 144},        // would pass its own width: ends two columns left of right
      {55, 11, 75, 244, 0},         // the last that stays centred
  };
  for (const auto& c : cases) {
    // No case expects -1, so an output that was not written fails.
    int x = -1, y = -1;
    list_popup_origin(c.column, c.row, c.right, &x, &y);
    EXPECT_EQ(x, c.x) << c.column;
    EXPECT_EQ(y, c.y) << c.row;
  }
}

TEST_F(Popup, ComboPopupPicksWithKeysAndClicksAndGivesThePixelsBack) {
  std::string names;
  for (int i = 1; i <= 12; ++i) {
    char n[10] = {};
    std::snprintf(n, sizeof n, "204-%02d", i);
    // Nine bytes per entry with the zeros included, since the table has no separators and entries
    // are found by their distance.
    names.append(n, 9);
  }
  const plat_surface before = *surface_;
  // Mouse heights in the script count from the bottom of the window. The click inside the list is
  // meant for y 139 from the top, 5 pixels into the third line, and is written as 399 - 139 = 260;
  // it selects entry 3.
  struct {
    std::string script;
    int16_t start, want;
    int code;
  } cases[] = {
      {"key Down\nkey Down\n" + snap("combo") + "key Enter\n", 2, 4, WIN_EV_KEY},
      {"key Up\nkey Up\nkey Enter\n", 2, 1, WIN_EV_KEY},
      {"key Enter\n", 0, 0, WIN_EV_KEY},  // nothing selected stays so
      {"key Down\nclick right 1 600 10\n", 0, 1, WIN_EV_RUP},
      {"key Down\ncommand 1 99\n", 7, 8, 99},
      {"key Down\nkey Down\nkey Esc\n", 7, 7, POPUP_ESCAPED},  // leaves with the entry it opened with
      {"click left 1 600 10\n", 5, 5, WIN_EV_LDOWN},  // outside: confirms
      // Inside the list (x 80-212, lines from y 102 down): the line under the press, then Enter.
      {"click left 1 100 " + std::to_string(kHeight - 1 - (102 + 16 * 2 + 5)) + "\nkey Enter\n", 1,
       3, WIN_EV_KEY},
      {"key Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Enter\n", 12, 12,
       WIN_EV_KEY},
  };
  for (const auto& c : cases) {
    script(c.script);
    // Goes in as the entry to open with and comes out as the choice. Steps past either end stay
    // there: two Up from 2 end at 1, and Down at 12 stays at 12.
    int16_t sel = c.start;
    EXPECT_EQ(combo_popup(kSlot, 10, 5, names.data(), 12, &sel), c.code) << c.script;
    EXPECT_EQ(sel, c.want) << c.script;
    EXPECT_FALSE(plat_script_peek());
    // Compares the whole window, so the popup must have put back everything it covered, however it
    // was closed.
    EXPECT_TRUE(surface_->px == before.px) << c.script;
  }
  check_picture("combo", 80, 76, COMBO_POPUP_WIDTH, COMBO_POPUP_HEIGHT);
}

TEST_F(Popup, ComboPopupGivesTheEntryOfTheLineAlsoPastNineHundredNinetyNine) {
  // Sorted by text, "1000|" comes before "100|": the entry is taken from the line.
  std::string names(1001 * 9, 'N');
  struct {
    std::string script;
    int16_t start, want;
  } cases[] = {{"key Enter\n", 1000, 1000}, {"key Enter\n", 100, 100}, {"key Enter\n", 1001, 1001}};
  for (const auto& c : cases) {
    script(c.script);
    int16_t sel = c.start;
    combo_popup(kSlot, 0, 1, names.data(), 1001, &sel);
    EXPECT_EQ(sel, c.want);
  }
}

TEST_F(Popup, ListPopupOverTheDeadLoadMaster) {
  std::vector<mslbdl_rec> recs;
  const char* texts[] = {"石膏ボード", "合板", "", "断熱材", "床仕上げ", "屋根材", "外壁",
                         "天井", "", "設備", "ＡＬＣ板", "積雪"};
  for (int i = 0; i < 12; ++i) {
    char name[12];
    std::snprintf(name, sizeof name, "DL%02d", i + 1);
    // The third and ninth records get no name and no text, so the list has blank lines between
    // filled ones as well.
    recs.push_back(*texts[i] ? dead_load(name, texts[i], i % 2, 100 * (i + 1))
                             : dead_load("", "", 0, 0));
  }
  ASSERT_GE(wfc_writ(109, 0, 12, recs.data()), 0);
  const plat_surface before = *surface_;
  // 14 entries asked for, 12 records there: the last two lines are empty ones.
  struct {
    std::string script;
    int16_t start, want;
    int code;
  } cases[] = {
      {snap("list") + "key Up\nkey Enter\n", 12, 11, WIN_EV_KEY},
      {"key Down\nkey Down\nkey Down\nclick right 1 5 5\n", 12, 14, WIN_EV_RUP},
      {"key Enter\n", 0, 0, WIN_EV_KEY},
  };
  for (const auto& c : cases) {
    script(c.script);
    int16_t sel = c.start;
    EXPECT_EQ(list_popup(kSlot, 30, 20, nullptr, 14, &sel, 109, 70), c.code);
    EXPECT_EQ(sel, c.want) << c.script;
    EXPECT_TRUE(surface_->px == before.px);
  }
  check_picture("list", 44, 144, LIST_POPUP_WIDTH, LIST_POPUP_HEIGHT);
}

TEST_F(Popup, ListPopupOfAFileThatCannotBeReadShowsEmptyLines) {
  // A header of the wrong record size: the store refuses the file.
  put("C:\\DATA\\zd001\\MSLBDL.DAT", header("MSLBDL", 7, 3) + std::string(21, 'x'));
  script("key Down\nkey Enter\n");
  int16_t sel = 0;
  EXPECT_EQ(list_popup(kSlot, 30, 20, nullptr, 3, &sel, 109, 70), WIN_EV_KEY);
  EXPECT_EQ(sel, 1);
  script("key Enter\n");
  sel = 2;
  // File number 999 has the same effect as the refused file: the popup opens, and Enter keeps
  // entry 2.
  EXPECT_EQ(list_popup(kSlot, 30, 20, nullptr, 2, &sel, 999, 70), WIN_EV_KEY);
  EXPECT_EQ(sel, 2);
  // Nothing is open any more at this point, and closing reports 0.
  EXPECT_EQ(popup_close(), 0);
}

}  // namespace
