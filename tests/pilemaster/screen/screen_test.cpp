// The pile master program's screen: the event slot of the main form and the key codes, the
// message boxes and the full-width input box, the numbered windows with their colours, text,
// fills and bitmaps, and the text-screen widgets over them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "pilemaster/screen/pm_form.h"
#include "pilemaster/screen/tw_widgets.h"
#include "pilemaster/screen/xw_screen.h"
#include "toolkit/plat_window.h"
#include "tests/pilemaster/pm_harness.h"

namespace {

using pm_test::Program;

// Drives the screen layer in process and checks what comes back as event codes, key bytes, pixels
// and file bytes. Tests that need a window or the event slot run their body through inside(),
// whose empty result means the run ended by itself and was not stopped; the others call plain
// functions without a form. Event tests either post messages to the main form or let the script
// act, then take the outcome with wait or poll. Drawing tests open a window, select it, draw and
// read single pixels back, relying on the X colour list being the selected one.
class Screen : public Program {
 public:
  // Posts a message to the main form as the window system would (positions in the form's
  // client pixels; the screen panel fills the client area).
  static void post(unsigned msg, uintptr_t wp, int x = 0, int y = 0) {
    // Posting only queues the message; it reaches the event slot when the body next waits or
    // polls. Several posts in a row therefore stand for input that arrived while the program was
    // busy.
    plat_post_message(xw().form->handle(), msg, wp, plat_make_lparam(x, y));
  }
  struct got {
    int code;
    int key, x, y, win;
  };
  static got wait() {
    uint8_t k = 0;
    int x = 0, y = 0;
    const int c = ev_wait(&k, &x, &y);
    // ev_wait has no window argument, so the window is read from the shared state, and only after
    // the call has updated it. poll gets it from ev_poll itself.
    return {c, k, x, y, xw().last_win};
  }
  static got poll() {
    uint8_t k = 0;
    int x = 0, y = 0, w = 0;
    const int c = ev_poll(&k, &x, &y, &w);
    return {c, k, x, y, w};
  }
};

// Leaves the window out, because wait and poll get it from different places; tests that care check
// win themselves. The trace names the step, since one body goes through many.
void expect(const char* what, const Screen::got& g, int code, int key, int x, int y) {
  SCOPED_TRACE(what);
  EXPECT_EQ(g.code, code);
  EXPECT_EQ(g.key, key);
  EXPECT_EQ(g.x, x);
  EXPECT_EQ(g.y, y);
}

// One slot, not a queue: what arrives while the program computes is coalesced.
TEST_F(Screen, TheSlotKeepsTheLastEventAndMotionFillsOnlyAnEmptySlot) {
  EXPECT_EQ(inside("", [] {
              // Window 0 is opened only so that the window under test gets number 1, which a
              // window field left at 0 cannot be mistaken for.
              xw_win_open(0, 0, 50, 50);
              ASSERT_EQ(xw_win_open(100, 100, 200, 100), 1);  // its image pixel (u, v) is (100 + u, 100 + v)
              post(PLAT_WM_CHAR, 'A');
              post(PLAT_WM_CHAR, 'B');
              got g = wait();
              expect("two keys typed while busy", g, 1, 'B', -1, -1);
              // A key carries no position, so both coordinates are -1. Code that looks at the last
              // position can tell a key from a click by that.
              EXPECT_EQ(xw().last_x, -1);
              EXPECT_EQ(xw().last_key, 'B');

              post(PLAT_WM_LBUTTONDOWN, PLAT_MK_LBUTTON, 110, 120);
              post(PLAT_WM_MOUSEMOVE, PLAT_MK_LBUTTON, 150, 150);
              // Both messages are handled before the wait returns. The motion finds the slot taken
              // and is dropped, so the position is that of the press: 110 - 100 = 10 and 120 - 100
              // = 20.
              g = wait();
              expect("a pending press is not replaced by motion", g, 3, 0, 10, 20);
              EXPECT_EQ(g.win, 1);

              // The button flags decide the code here: a right press with the left button held
              // gives 4, yet its release gives -5. A release code is thus not always the negated
              // press code.
              post(PLAT_WM_RBUTTONDOWN, PLAT_MK_LBUTTON | PLAT_MK_RBUTTON, 130, 140);
              expect("right press while the left is held", wait(), 4, 0, 30, 40);
              post(PLAT_WM_RBUTTONUP, PLAT_MK_LBUTTON, 131, 141);
              expect("right release", wait(), -5, 0, 31, 41);
              post(PLAT_WM_LBUTTONUP, 0, 132, 142);
              expect("left release", wait(), -3, 0, 32, 42);

              // Alt is remembered from its own key message, as the button message has no flag for
              // it. It turns the left press into code 4. It is let go before the button, so the
              // release is the ordinary -3.
              post(PLAT_WM_KEYDOWN, PLAT_VK_MENU);
              post(PLAT_WM_LBUTTONDOWN, PLAT_MK_LBUTTON, 105, 105);
              expect("left press with Alt down", wait(), 4, 0, 5, 5);
              post(PLAT_WM_KEYUP, PLAT_VK_MENU);
              post(PLAT_WM_LBUTTONUP, 0, 105, 105);
              expect("release after Alt", wait(), -3, 0, 5, 5);

              // The double click's handler runs last, after the second press's release.
              post(PLAT_WM_LBUTTONDBLCLK, PLAT_MK_LBUTTON, 160, 170);
              post(PLAT_WM_LBUTTONUP, 0, 161, 171);
              // The code is that of the double click, but the position is the release's: 161 - 100
              // = 61 and 171 - 100 = 71.
              expect("double click", wait(), 4, 0, 61, 71);

              post(PLAT_WM_MOUSEMOVE, 0, 101, 102);
              expect("motion alone", wait(), 2, 0, 1, 2);
            }),
            "");
}

TEST_F(Screen, KeysArriveAsTheirCodesArrowsOnlyWhenReleased) {
  // A poll with nothing pending waits for one message (the script's next action) and gives 0
  // when that brought no event.
  EXPECT_EQ(inside("clock 10\n", [] {
              // Each key has two forms: the 16-bit code kept in last_key and the byte handed to
              // the caller. F5, for example, is kept as 0xFFC2 and handed out as 228. A character
              // of 0x80 or more, such as 0x81, is kept with 0xFE in front, so that it stays apart
              // from the codes of the named keys.
              struct {
                unsigned msg, wp;
                uint16_t code;
                int key;
              } cases[] = {
                  {PLAT_WM_KEYDOWN, PLAT_VK_F1 + 4, 0xFFC2, 228},
                  {PLAT_WM_KEYDOWN, PLAT_VK_F1 + 9, 0xFFC7, 145},
                  {PLAT_WM_KEYDOWN, PLAT_VK_DELETE, 0xFFFF, 25},
                  {PLAT_WM_CHAR, 13, 0xFF0D, 13},
                  {PLAT_WM_CHAR, 27, 0xFF1B, 27},
                  {PLAT_WM_CHAR, 0x81, 0xFE81, 0x81},
                  {PLAT_WM_CHAR, 'z', 'z', 'z'},
                  {PLAT_WM_KEYUP, PLAT_VK_LEFT, 0xFF51, 240},
                  {PLAT_WM_KEYUP, PLAT_VK_DOWN, 0xFF54, 243},
              };
              for (const auto& c : cases) {
                post(c.msg, c.wp);
                // Waiting after each post keeps the cases apart; posted together, only the last
                // would be left in the slot.
                const got g = wait();
                SCOPED_TRACE(c.code);
                EXPECT_EQ(g.code, 1);
                EXPECT_EQ(xw().last_key, c.code);
                EXPECT_EQ(g.key, c.key);
              }
              // Pressed arrows and other keys give nothing.
              post(PLAT_WM_KEYDOWN, PLAT_VK_LEFT);
              post(PLAT_WM_KEYDOWN, PLAT_VK_SHIFT);
              EXPECT_EQ(poll().code, 0);
            }),
            "");
}

TEST_F(Screen, PollReportsAKeyAgainAsItsReleaseWithoutLookingAtMessages) {
  EXPECT_EQ(inside("move Form1.wi01 5 5\nkey F5\n", [] {
              xw_win_open(0, 0, 50, 50);
              // This is the window the script's pointer moves into, so the key that follows is
              // reported for window 1 although a key message names no window.
              xw_win_open(100, 100, 200, 100);
              got g = poll();
              while (g.code == 0 || g.code == 2) g = poll();  // the pointer's motion first
              EXPECT_EQ(g.code, 1);
              EXPECT_EQ(g.key, 228);
              EXPECT_EQ(g.win, 1) << "the window of the last pointer event";
              // Posted before the next poll on purpose: the owed release must come first and leave
              // this key waiting. If that poll took messages, the q would show up here.
              post(PLAT_WM_CHAR, 'q');
              const got again = poll();
              expect("the owed release", again, -1, 228, -1, -1);
              EXPECT_EQ(again.win, 1);
              const got next = poll();
              expect("then the next key", next, 1, 'q', -1, -1);
              // Takes the release owed for the q, so that none is left at the end.
              poll();
            }),
            "");
}

TEST(KeyCodes, TranslateToTheProgramsBytes) {
  const struct {
    unsigned code;
    // No single offset fits these. The arrows 0xFF51 to 0xFF54 give 240, 242, 241, 243, and the
    // function keys run from 224 at 0xFFBE to 231 at 0xFFC5, then jump to 144 at 0xFFC6. The shift
    // and control keys 0xFFE1 and 0xFFE2 give 0.
    int byte;
  } cases[] = {{0x04CD, 31}, {0x04CE, 30}, {0xFF1B, 27}, {0xFF21, 250}, {0xFF51, 240}, {0xFF52, 242},
               {0xFF53, 241}, {0xFF54, 243}, {0xFF60, 249}, {0xFFAB, 43}, {0xFFAE, 46}, {0xFFBE, 224},
               {0xFFC5, 231}, {0xFFC6, 144}, {0xFFC7, 145}, {0xFFE1, 0}, {0xFFE2, 0}, {0xFFFF, 25},
               {0x0041, 65}, {0xFF0D, 13}, {0xFF08, 8}, {0xFE81, 0x81}};
  for (const auto& c : cases) {
    // 99 is no expected byte, so a call that leaves the byte unwritten fails, also where 0 is
    // wanted.
    uint8_t k = 99;
    EXPECT_EQ(tw_key_code(c.code, &k), 0);
    EXPECT_EQ(k, c.byte) << std::hex << c.code;
  }
}

TEST_F(Screen, BoxesAndTheFullWidthInputBox) {
  // The answers are used up in the order of the boxes: no gives 0, yes gives 1, and ok gives 1.
  // Each typed text goes with the modal line after it, which closes that input box.
  EXPECT_EQ(inside("answer no\nanswer yes\nanswer ok\n"
                   "type Form2.Edit1 abc\nmodal 全角入力 入力\n"
                   "type Form2.Edit1 \"0123456789ABCDEF\"\nmodal 全角入力 close\n",
                   [] {
                     EXPECT_EQ(mbox_select(sj("消しますか")), 0);
                     EXPECT_EQ(mbox_select(sj("消しますか")), 1);
                     EXPECT_EQ(mbox_confirm(sj("終わりました")), 1);
                     // A 3-byte text over a 10-byte field: the 3 bytes, a NUL and the old tail.
                     char field[10];
                     std::memcpy(field, "KLMNOPQRST", 10);
                     xw_kanji_fixed(0, 0, field, 10, 0);
                     // The length is given because the text has a NUL inside. The field itself is
                     // a fixed 10 bytes with no terminator of its own: abc replaces KLM, the NUL
                     // replaces N, and OPQRST stays.
                     EXPECT_EQ(std::string(field, 10), std::string("abc\0OPQRST", 10));
                     // A longer one is cut at the field's end, however the box was closed.
                     char from3[10];
                     std::memcpy(from3, "KLMNOPQRST", 10);
                     // The last argument is where in the field the text starts. From 3 there is
                     // room for 10 - 3 = 7 bytes, so 0123456 goes in, no NUL follows, and KLM
                     // before it is untouched.
                     xw_kanji_fixed(0, 0, from3, 10, 3);
                     EXPECT_EQ(std::string(from3, 10), "KLM0123456");
                   }),
            "");
  EXPECT_EQ(recorded("mbox"), (std::vector<std::string>{"選択 | 消しますか", "選択 | 消しますか", "確認 | 終わりました"}));
}

// ---- windows --------------------------------------------------------------------------------

TEST_F(Screen, WindowsTakeTheLowestFreeSlotAndImagesLargerThanThemselves) {
  EXPECT_EQ(inside("", [] {
              // The image is not simply 100 larger each way. Widths 1024 and 800 gain 100, while
              // 624 and 336 get 1000; heights 764 and 480 gain 100, while 399 and 200 get 700. A
              // window 800 wide thus has a narrower image (900) than one 624 wide.
              const struct {
                int w, h, image_w, image_h;
              } sizes[] = {{1024, 764, 1124, 864}, {624, 480, 1000, 580}, {336, 200, 1000, 700}, {800, 399, 900, 700}};
              int slot = 0;
              for (const auto& s : sizes) {
                EXPECT_EQ(xw_win_create(10, 20, s.w, s.h), slot);
                int x, y, w, h, iw, ih;
                ASSERT_TRUE(xw_win_bounds(slot, &x, &y, &w, &h, &iw, &ih));
                EXPECT_EQ((std::vector<int>{x, y, w, h, iw, ih}), (std::vector<int>{10, 20, s.w, s.h, s.image_w, s.image_h}));
                ++slot;
              }
              xw_win_destroy(0);
              EXPECT_EQ(xw_win_create(0, 0, 8, 8), 0) << "slot 0 is used again";
              while (slot < XW_WINDOWS) ASSERT_EQ(xw_win_create(0, 0, 4, 4), slot++);
              // With the table full the call answers -1 and not a slot number, so a caller has to
              // check before using it.
              EXPECT_EQ(xw_win_create(0, 0, 4, 4), -1);
            }),
            "");
}

TEST(Colours, TheXListAndTheReducedTableBySetting) {
  // The reduced table maps many colours onto few: 146, 149 and 150 all become 0xC0C0C0. It does
  // not always pick a near one, as 275 goes from a grey to pure blue.
  const struct {
    int n;
    uint32_t x11, basic;
  } rows[] = {{0, 0xFFFAFA, 0xFFFFFF}, {39, 0xFFFFFF, 0xFFFFFF}, {40, 0x000000, 0x000000},
              {41, 0x2F4F4F, 0x808080}, {78, 0x0000CD, 0x000080}, {146, 0xBDB76B, 0xC0C0C0},
              {149, 0xEEE8AA, 0xC0C0C0}, {150, 0xEEE8AA, 0xC0C0C0}, {156, 0xFFD700, 0xFFFF00},
              {160, 0xB8860B, 0xFFFF00}, {166, 0x8B4513, 0x800000}, {193, 0xFF0000, 0xFF0000},
              {275, 0x838B8B, 0x0000FF}, {536, 0x000000, 0x808080}, {737, 0xFFFFFF, 0x808080}};
  for (const auto& r : rows) {
    EXPECT_EQ(xw_x11_colors()[r.n], r.x11) << r.n;
    EXPECT_EQ(xw_basic_colors()[r.n], r.basic) << r.n;
  }
  // Only the exact text 1 selects the reduced table; 11, a 1 after a blank, 0 and an unset
  // variable all leave the X list. The null pointer stands for unset.
  for (const char* v : std::vector<const char*>{"1", "11", " 1", "0", nullptr}) {
    if (v)
      setenv("VORCOL", v, 1);
    else
      unsetenv("VORCOL");
    // The variable is read here, not at each xw_rgb, so a change takes effect only after this
    // call.
    xw_colors_select();
    EXPECT_EQ(xw_rgb(146), std::strcmp(v ? v : "", "1") == 0 ? 0xC0C0C0u : 0xBDB76Bu) << (v ? v : "unset");
  }
  // The environment outlasts the test, so the X list is put back: the drawing tests expect its
  // values, such as 0x0000CD for colour 78, which the reduced table gives as 0x000080.
  unsetenv("VORCOL");
  xw_colors_select();
  // 737 is the last colour checked above; numbers outside the table give black instead of reading
  // beyond it.
  EXPECT_EQ(xw_rgb(738), 0u);
  EXPECT_EQ(xw_rgb(-1), 0u);
}

TEST(Fonts, NamesAndCellHeights) {
  EXPECT_STREQ(xw_font_name(0), "8x16");
  EXPECT_EQ(xw_font_height(0), 16);
  // Without this flag the test would pass when no font has the name, as the height check inside
  // the loop would never run.
  bool found = false;
  for (int i = 0; i < XW_FONTS; ++i)
    if (std::strcmp(xw_font_name(i), "8x13") == 0) {
      found = true;
      EXPECT_EQ(xw_font_height(i), 13);
    }
  EXPECT_TRUE(found);
}

TEST_F(Screen, TextFillsLinesAndXorOnTheCurrentWindow) {
  EXPECT_EQ(inside("", [] {
              const int w = xw_win_open(0, 0, 200, 100);
              xw_win_select(w);
              // Blackens the whole window first, so that a 0 read later means that nothing was
              // drawn there.
              xw_set_fg(40);
              xw_fill_rect(0, 0, 0, 200, 100);
              // A cell of text: the box from y 18 in the background, the glyphs above baseline 32.
              tw_set_fg(156);
              tw_set_bg(78);
              // Column 2 starts at x 2 * 8 = 16, and two characters of 8 pixels end at 31. Row 1
              // starts at y 16 + 2 = 18 and ends at 33. The pixels read next are corners of that
              // box and its neighbours just outside.
              tw_text_cell(0, 2, 1, "AB");
              EXPECT_EQ(xw_pixel(w, 16, 18), 0x0000CDu);
              EXPECT_EQ(xw_pixel(w, 31, 33), 0x0000CDu);
              EXPECT_EQ(xw_pixel(w, 15, 18), 0u);
              EXPECT_EQ(xw_pixel(w, 32, 20), 0u);
              EXPECT_EQ(xw_pixel(w, 16, 34), 0u);
              int gold = 0;
              for (int y = 18; y < 34; ++y)
                for (int x = 16; x < 32; ++x) gold += xw_pixel(w, x, y) == 0xFFD700u;
              EXPECT_GT(gold, 10) << "the glyphs are drawn in the foreground";

              // A dashed line leaves gaps; any style but 1 draws solid.
              for (int style : {1, 0, 777}) {
                xw_set_line(style, 0, nullptr, 1);
                xw_set_fg(39);
                xw_line(0, 0, 60, 199, 60);
                int lit = 0;
                // Counts x 0 to 198 and leaves out the end point 199, so a solid line gives
                // exactly 199 whether or not its last pixel is drawn.
                for (int x = 0; x < 199; ++x) lit += xw_pixel(w, x, 60) == 0xFFFFFFu;
                if (style == 1)
                  EXPECT_LT(lit, 190);
                else
                  EXPECT_EQ(lit, 199) << style;
                xw_set_fg(40);
                // Back to a solid style before drawing over the line in black; a dashed eraser
                // would leave white pixels that the next style would count.
                xw_set_line(0, 0, nullptr, 1);
                xw_line(0, 0, 60, 199, 60);
              }

              // In exclusive-or mode a fill draws only its outline from x + 1, and twice gives the
              // picture back.
              xw_set_fg(39);
              xw_set_xor(1);
              xw_fill_rect(0, 100, 70, 20, 10);
              EXPECT_EQ(xw_pixel(w, 101, 70), 0xFFFFFFu);
              EXPECT_EQ(xw_pixel(w, 110, 75), 0u) << "the inside is left";
              EXPECT_EQ(xw_pixel(w, 100, 75), 0u);
              xw_fill_rect(0, 100, 70, 20, 10);
              xw_set_xor(0);
              // The area reaches two pixels beyond the rectangle on the left and top, so an
              // outline that the second fill drew shifted would be found too.
              for (int y = 68; y < 82; ++y)
                for (int x = 98; x < 122; ++x) ASSERT_EQ(xw_pixel(w, x, y), 0u) << x << "," << y;
            }),
            "");
}

// ---- bitmaps -------------------------------------------------------------------------------

uint32_t le32(const std::string& b, size_t at) {
  uint32_t v = 0;
  // The lowest byte comes first in the file, so the loop goes from the highest down: 3E 00 00 00
  // gives 62. The cast keeps a byte of 0x80 or more from being sign-extended over the others.
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(b[at + i]);
  return v;
}

TEST(Bitmaps, PictureRowsArePaddedReversedAndBottomUp) {
  // Rows are padded to 4 bytes, and the header holds the padded width. For 130 pixels, 17 bytes
  // become 20, and 20 * 8 = 160 is stored; a single pixel takes 4 bytes and is stored as 32.
  const struct {
    int w, h, row, width;
  } sizes[] = {{130, 28, 20, 160}, {64, 32, 8, 64}, {1, 1, 4, 32}};
  const uint8_t pal[8] = {1, 2, 3, 0, 4, 5, 6, 0};
  for (const auto& s : sizes) {
    std::vector<uint8_t> bits(static_cast<size_t>((s.w + 7) / 8 * s.h), 0);
    bits[0] = 0x01;  // the top-left pixel in the foreground
    const std::string b = xw_bmp_bytes(s.w, s.h, bits.data(), pal);
    SCOPED_TRACE(s.w);
    // The pixels start at 62: a 14-byte file header, a 40-byte picture header and two colours of 4
    // bytes. The colours are therefore found at 54.
    ASSERT_EQ(b.size(), 62u + s.row * s.h);
    EXPECT_EQ(b.substr(0, 2), "BM");
    EXPECT_EQ(le32(b, 2), b.size());
    EXPECT_EQ(le32(b, 10), 62u);
    EXPECT_EQ(le32(b, 18), static_cast<uint32_t>(s.width));
    EXPECT_EQ(le32(b, 22), static_cast<uint32_t>(s.h));
    EXPECT_EQ(b[28], 1) << "one bit a pixel";
    EXPECT_EQ(b.substr(54, 8), std::string(reinterpret_cast<const char*>(pal), 8));
    // The top row is the last in the file; its first pixel is colour 0 (the foreground).
    const size_t top = 62 + static_cast<size_t>(s.row) * (s.h - 1);
    // The source keeps the leftmost pixel in the lowest bit, the file in the highest, and set bits
    // become colour 0: 0x01 reversed is 0x80, inverted 0x7F.
    EXPECT_EQ(static_cast<uint8_t>(b[top]), 0x7F);
    // With one row, offset 62 is the top row just checked; otherwise it is the bottom row, all
    // background and so all ones.
    if (s.h > 1) {
      EXPECT_EQ(static_cast<uint8_t>(b[62]), 0xFF);
    }
  }
  std::vector<uint8_t> big(200000, 0);
  EXPECT_TRUE(xw_bmp_bytes(8 * 4000, 400, big.data(), pal).empty()) << "past the writer's work rows";
  EXPECT_TRUE(xw_bmp_bytes(0, 5, big.data(), pal).empty());
}

TEST_F(Screen, BitmapsAndTilesAreDrawnInTheirTwoColours) {
  EXPECT_EQ(inside("", [] {
              const int w = xw_win_open(0, 0, 300, 100);
              xw_win_select(w);
              const uint8_t bits[2] = {0x05, 0x02};  // 3 x 2: X.X / .X.
              // Each row takes its own byte, lowest bit leftmost: 0x05 sets pixels 0 and 2, 0x02
              // sets pixel 1. Clear bits are painted in the second colour, not left as they were.
              xw_put_bitmap(10, 10, 3, 2, bits, 193, 78);
              EXPECT_EQ(xw_pixel(w, 10, 10), 0xFF0000u);
              EXPECT_EQ(xw_pixel(w, 11, 10), 0x0000CDu);
              EXPECT_EQ(xw_pixel(w, 12, 10), 0xFF0000u);
              EXPECT_EQ(xw_pixel(w, 11, 11), 0xFF0000u);
              EXPECT_EQ(xw_pixel(w, 13, 10), 0u) << "nothing past the bitmap";
              // A tile repeats from the area's corner.
              xw_tile_bitmap(100, 50, 7, 4, 3, 2, bits, 193, 78);
              // Positions wrap by the tile's 3 x 2 from the corner (100, 50): 103 is column 0
              // again, and (104, 52) is column 1 of row 0, a clear bit. Column 106 is the first of
              // a third tile, cut off by the width of 7.
              EXPECT_EQ(xw_pixel(w, 103, 50), 0xFF0000u);
              EXPECT_EQ(xw_pixel(w, 104, 52), 0x0000CDu);
              EXPECT_EQ(xw_pixel(w, 106, 52), 0xFF0000u);
              EXPECT_EQ(xw_pixel(w, 106, 53), 0x0000CDu);
              EXPECT_EQ(xw_pixel(w, 107, 50), 0u);
            }),
            "");
}

// ---- the widgets ------------------------------------------------------------------------------

TEST_F(Screen, TheWidgetTableHoldsFiftyEntriesAndReusesTheLowest) {
  EXPECT_EQ(inside("", [] {
              tw_table_init();
              for (int i = 0; i < TW_ENTRIES; ++i) ASSERT_EQ(tw_create(i, 0, 10, 10, 40), i);
              int x, y, w, h, iw, ih;
              // A full table has to refuse before it opens a window, since that window would
              // belong to no entry and nothing could destroy it by its number.
              EXPECT_EQ(tw_create(0, 0, 10, 10, 40), -1);
              EXPECT_FALSE(xw_win_bounds(TW_ENTRIES, &x, &y, &w, &h, &iw, &ih)) << "no window made";
              tw_destroy(3);
              tw_destroy(40);
              // Of the two freed entries the lowest is taken, not the one freed last.
              EXPECT_EQ(tw_create(0, 0, 10, 10, 40), 3);
              // A bottom-up fill at y 0 of height 10 covers rows 470-479 whatever the height.
              const int small = tw_create(0, 0, 50, 100, 40);
              tw_select(small);
              tw_set_fg(39);
              // Heights are counted up from row 480, so the fill starts at 480 - 10 = 470. That is
              // below this window's 100 visible rows, but its larger image still holds the pixels.
              tw_fill_up(0, 0, 0, 10, 10);
              // The entry's number is not used as a window number; the pixel reader needs the
              // window behind it.
              const int win = tw_window_id(small);
              EXPECT_EQ(xw_pixel(win, 5, 469), 0u);
              EXPECT_EQ(xw_pixel(win, 5, 470), 0xFFFFFFu);
              EXPECT_EQ(xw_pixel(win, 5, 479), 0xFFFFFFu);
              EXPECT_EQ(xw_pixel(win, 5, 480), 0u);
            }),
            "");
}

TEST_F(Screen, FunctionKeysOfTheLastEvent) {
  // The places fit ten keys 120 apart: 12 lies in the first, 132 in the second, 130 in the gap
  // between, 1204 in the tenth and 1205 past it. Row 604 counts and 603 does not, and code 5 is
  // ignored. From the keyboard, 0xFFC5 gives 8 but 0xFFC6 gives 0.
  const struct {
    int code, x, y;
    uint16_t key;
    int want;
  } cases[] = {{3, 130, 620, 0, 0},  {3, 132, 620, 0, 2},  {5, 132, 620, 0, 0},   {3, 12, 604, 0, 1},
               {3, 12, 603, 0, 0},   {3, 1204, 636, 0, 10}, {3, 1205, 636, 0, 0}, {1, -1, -1, 0xFFC5, 8},
               {1, -1, -1, 0xFFC6, 0}, {1, -1, -1, 0xFFBE, 1}};
  for (const auto& c : cases) {
    // The event is written straight into the shared state, so no form is needed; the reset keeps
    // one case from reaching the next.
    xw_state_reset();
    xw().last_code = c.code;
    xw().last_x = c.x;
    xw().last_y = c.y;
    xw().last_key = c.key;
    EXPECT_EQ(tw_fkey(), c.want) << c.code << " " << c.x << "," << c.y << " " << c.key;
  }
}

TEST(Widgets, Atan2KeepsItsLopsidedZeroBox) {
  // The first argument is y. Near the origin the result is 0 instead of an angle, which here would
  // be about 1.67. The box reaches almost 1e-10 upwards but only about 1e-11 to the negative side,
  // so x = -2e-11 already gives pi.
  EXPECT_EQ(tw_atan2(5e-11, -5e-12), 0.0);
  EXPECT_DOUBLE_EQ(tw_atan2(0, -2e-11), M_PI);
  EXPECT_EQ(tw_atan2(9.9e-11, -9.9e-12), 0.0);
  EXPECT_NE(tw_atan2(1e-10, 0), 0.0) << "the upper bound is not inside";
  EXPECT_DOUBLE_EQ(tw_atan2(1, 1), M_PI / 4);
}

}  // namespace
