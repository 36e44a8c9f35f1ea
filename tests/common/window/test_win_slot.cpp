// Window slots and events on the headless backend.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "common/window/win_proc.h"
#include "common/window/win_slot.h"
#include "common/window/win_surface.h"
#include "platform/plat_clip.h"
#include "platform/plat_text.h"
#include "tests/common/recfile/fixture.h"

namespace {

// Holds copies of the events, since the callback only gets a pointer to a record that the caller
// reuses for its next event.
std::vector<win_event_rec> g_seen;
void record_event(win_event_rec* ev) { g_seen.push_back(*ev); }
int g_destroyed = 0;
void count_destroy() { ++g_destroyed; }

// Slots, the event list and the destroy counter outlive a test object, so they are reset before
// each test. The slots are reset again afterwards, before the base class takes the installation
// down.
class Slots : public Install {
 protected:
  void SetUp() override {
    Install::SetUp();
    win_reset();
    g_seen.clear();
    g_destroyed = 0;
  }
  void TearDown() override {
    win_reset();
    Install::TearDown();
  }
  // A failed ASSERT leaves only this helper: the calling test is marked failed but runs on.
  void script(const std::string& text) { ASSERT_TRUE(plat_script_load_text(text)); }
  std::string clipboard() {
    char buf[32] = {};
    clip_text(0, 31, buf);
    return buf;
  }
  // (code, key) of every non-zero result until the script runs out.
  std::vector<std::pair<int, int>> events() {
    std::vector<std::pair<int, int>> out;
    win_event_rec ev{};
    plat_msg m;
    // One script line can give several messages, so the queue is drained after the script has run
    // out. The peek leaves its message queued for win_get_event. Asking for an event with both
    // empty would end in the script failure that AnExhaustedScriptStopsTheWaitingRoutine expects.
    while (plat_script_peek() || plat_peek_message(m, false)) {
      intptr_t r = win_get_event(&ev);
      if (r) out.emplace_back(static_cast<int>(r), ev.key);
    }
    return out;
  }
};

struct Rect {
  int x, y, w, h;
};
Rect rect_of(int slot) {
  Rect r{};
  plat_window_rect(win_slots[slot].window, &r.x, &r.y, &r.w, &r.h);
  return r;
}

}  // namespace

TEST_F(Slots, OpenPlacesWindowsByTheRulesOfTheScreen) {
  // On the 1024 x 768 screen a centred window starts at 512 - w/2 and 384 - h/2. A width of 401
  // gives 512 - 200 = 312, where halving the free space would give 311. The caption adds 24 to the
  // outer height (301 becomes 325) but does not enter the centring. The shift back is 1024 - 200 =
  // 824 and 768 - 100 = 668.
  struct Case {
    int slot, x, y, w, h, kind;
    Rect want;
  } cases[] = {
      {5, -1, -1, 400, 300, 5, {296, 214, 400, 324}},   // slot 5 centres on (496, 364)
      {2, -1, -1, 400, 300, 0, {312, 234, 400, 300}},   // others on the screen, no caption
      {2, -1, -1, 401, 301, 1, {312, 234, 401, 325}},   // halves truncate
      {3, 900, 700, 200, 100, 0, {824, 668, 200, 100}}, // shifted back onto the screen
      {3, 100, 10, 1100, 100, 0, {100, 10, 1100, 100}}, // wider than the screen: not shifted
      {3, -50, -7, 10, 10, 0, {0, 0, 10, 10}},          // negative becomes 0
  };
  for (const Case& c : cases) {
    win_open(c.slot, c.x, c.y, c.w, c.h, c.kind, "w");
    Rect r = rect_of(c.slot);
    EXPECT_EQ(r.x, c.want.x) << c.slot << " " << c.x;
    EXPECT_EQ(r.y, c.want.y) << c.slot << " " << c.x;
    EXPECT_EQ(r.w, c.want.w);
    EXPECT_EQ(r.h, c.want.h);
    EXPECT_EQ(win_slots[c.slot].width, c.w);
    EXPECT_EQ(win_slots[c.slot].height, c.h);
    ASSERT_NE(win_slot_surface(c.slot), nullptr);
    // The surface covers the drawing area alone, so its height is the requested one even where the
    // window rectangle is 24 higher for a caption.
    EXPECT_EQ(win_slot_surface(c.slot)->height, c.h);
  }
}

TEST_F(Slots, KindsSetStateCaptionFocusAndOwner) {
  struct Case {
    int kind;
    int16_t state;
    bool focus;
  } cases[] = {{0, 1, true},  {1, 6, true},  {2, 5, true}, {3, 5, true},
               {4, 1, false}, {5, 5, false}, {6, 5, true}};
  win_open(0, 0, 0, 10, 10, 0, "main");
  for (const Case& c : cases) {
    // The focus is cleared before each opening, so that finding it on slot 1 afterwards can only
    // come from win_open. Kinds 4 and 5 must leave it alone.
    plat_set_focus(0);
    win_open(1, 0, 0, 10, 10, c.kind, "k");
    EXPECT_EQ(win_slots[1].state, c.state) << c.kind;
    EXPECT_EQ(plat_get_focus() == win_slots[1].window, c.focus) << c.kind;
    EXPECT_EQ(plat_window_owner(win_slots[1].window), win_slots[0].window);
  }
  EXPECT_EQ(plat_window_owner(win_slots[0].window), 0);
}

TEST_F(Slots, ClosingSignalsTheFinishOnlyForAnOpenSlot) {
  char other[] = "other";
  // A neutral text is put on the clipboard so that both a finish signal and its absence can be
  // seen.
  clip_text(1, 5, other);
  EXPECT_EQ(win_close(3), 0);  // free: nothing happens
  EXPECT_EQ(clipboard(), "other");
  win_open(3, 0, 0, 10, 10, 0, "a");
  EXPECT_EQ(clipboard(), "other");
  win_open(3, 0, 0, 10, 10, 0, "b");  // re-opening closes first
  EXPECT_EQ(clipboard(), "ENDSIM");
  EXPECT_EQ(plat_clip_text_owner(), static_cast<long>(getpid()));
  clip_text(1, 5, other);
  win_close(3);
  EXPECT_EQ(clipboard(), "ENDSIM");
  EXPECT_EQ(win_slots[3].state, 0);
  EXPECT_EQ(win_slot_surface(3), nullptr);
}

// The title given to win_open also names the window class. The class keeps the procedure and icon
// of its first registration, so a later slot using the same title inherits them, whatever it would
// have chosen itself.
TEST_F(Slots, ClassesAreKeptFromTheirFirstRegistration) {
  win_set_destroy_cb(count_destroy);
  win_open(2, 0, 0, 10, 10, 0, "same");  // first procedure, icon 102
  win_close(2);
  EXPECT_EQ(g_destroyed, 1);
  // The destroy count rising to 2 shows that slot 6 runs on the first procedure, the one that
  // calls the callback.
  win_open(6, 0, 0, 10, 10, 0, "same");  // slot 6 would take the second procedure
  win_close(6);
  EXPECT_EQ(g_destroyed, 2);
  // Starts at -1 so that an icon of 0 reported below is known to have been written.
  int icon = -1;
  ASSERT_TRUE(plat_class_info("same", &icon, nullptr));
  EXPECT_EQ(icon, 102);
  for (int slot : {10, 11}) {
    std::string t = "icon" + std::to_string(slot);
    win_open(slot, 0, 0, 10, 10, 0, t.c_str());
    ASSERT_TRUE(plat_class_info(t, &icon, nullptr));
    EXPECT_EQ(icon, 0) << slot;
  }
  // A title not used before registers a new class, this time with the second procedure.
  win_open(7, 0, 0, 10, 10, 0, "seven");
  win_close(7);
  EXPECT_EQ(g_destroyed, 2);  // the second procedure does not call it
}

TEST_F(Slots, KeysGiveTheEventsOfTheKeyTable) {
  win_open(0, 0, 0, 100, 100, 0, "main");
  // Each pair is the result and the key. 1 stands for a press or a character and -1 for a release,
  // so Esc gives 27 twice before its release: once for the key and once for its character. A and
  // Backspace give only their characters. A double-byte character arrives as two events, one for
  // each CP932 byte.
  struct Case {
    const char* script;
    std::vector<std::pair<int, int>> want;
  } cases[] = {
      {"key Esc\n", {{1, 27}, {1, 27}, {-1, 27}}},
      {"key Enter\n", {{1, 13}, {-1, 13}}},  // its character is suppressed
      {"key Left\nkey Down\nkey Delete\n", {{1, 240}, {-1, 240}, {1, 243}, {-1, 243}, {1, 25}, {-1, 25}}},
      {"key F5\nkey Home\n", {}},  // keys outside the table give nothing
      {"key A\nkey Backspace\nkey Tab\n", {{1, 'a'}, {1, 8}, {1, 9}}},
      {"type \"漢x\"\n", {{1, 0x8A}, {1, 0xBF}, {1, 'x'}}},
  };
  for (const Case& c : cases) {
    script(c.script);
    EXPECT_EQ(events(), c.want) << c.script;
  }
}

TEST_F(Slots, MouseEventsCarryDrawingCoordinatesAndSwitchNoSlot) {
  win_open(0, 0, 0, 100, 100, 0, "main");
  win_open(2, 200, 200, 50, 300, 0, "two");
  win_select(0);
  win_set_event_cb(record_event);
  script("click left 2 10 0\ndblclick right 2 3 299\nwheel forward 2 1 1\nwheel backward 2 1 1\n");
  auto got = events();
  std::vector<int> codes;
  for (auto& [code, key] : got) codes.push_back(code);
  // The left click gives 3, -3. The right double click gives press and release 5, -5, then 4 for
  // the second press and -5 again. Both wheel directions give 30 and differ only in the key: 0
  // forward, 1 backward.
  EXPECT_EQ(codes, (std::vector<int>{3, -3, 5, -5, 4, -5, 30, 30}));
  EXPECT_EQ(got[6].second, 0);
  EXPECT_EQ(got[7].second, 1);
  ASSERT_EQ(g_seen.size(), 8u);
  EXPECT_EQ(g_seen[0].slot, 2);
  EXPECT_EQ(g_seen[0].x, 10);
  EXPECT_EQ(g_seen[0].y, 0);
  EXPECT_EQ(g_seen[2].y, 299);
  // The events name slot 2 in their record, yet the slot selected for drawing is still 0.
  EXPECT_EQ(win_current(), 0);
}

TEST_F(Slots, CommandsSlotElevenAndResizes) {
  win_open(0, 0, 0, 100, 100, 1, "main");
  win_open(11, 0, 0, 10, 10, 0, "eleven");
  win_set_event_cb(record_event);
  // Slot 11's window gives 0 without the callback; a command ends the wait with its wParam.
  script("click left 11 1 1\ncommand 0 1000 3\n");
  win_event_rec ev{};
  // The wParam holds the notification code in its high word and the control id in its low word: 3
  // * 65536 + 1000 = 197608. The click on slot 11 comes first, but its result of 0 does not end
  // the wait.
  EXPECT_EQ(win_wait_event(&ev), (3 << 16) | 1000);
  ASSERT_EQ(g_seen.size(), 1u);
  EXPECT_EQ(g_seen[0].code, 0);
  // The user resizing gives 20 and the new size; a press on the frame takes the rectangle.
  script("resize 0 300 200\n");
  EXPECT_EQ(win_wait_event(&ev), 20);
  EXPECT_EQ(win_slots[0].width, 300);
  EXPECT_EQ(win_slots[0].height, 200);
  EXPECT_EQ(win_wait_event(&ev), 10);  // and the repaint
  // The outer height is 224 + 10 = 234. Less the caption of 24 this leaves the 210 expected once
  // the frame press has made the slot take over the rectangle.
  plat_move_window(win_slots[0].window, 0, 0, 320, 224 + 10, false);
  script("ncclick 0\n");
  EXPECT_EQ(win_wait_event(&ev), 10);
  EXPECT_EQ(win_slots[0].height, 210);
  EXPECT_EQ(win_slots[0].width, 320);
}

TEST_F(Slots, MoveAddsTheCaptionAndLeavesAFreeSlotAlone) {
  win_open(1, 0, 0, 100, 100, 2, "main");
  win_move(1, 5, 6, 70, 80);
  Rect r = rect_of(1);
  EXPECT_EQ(r.x, 5);
  // win_move takes the size of the drawing area. The window rectangle grows by the caption, while
  // win_size_get gives back the 80 passed in.
  EXPECT_EQ(r.h, 80 + 24);
  int16_t w = 0, h = 0;
  win_size_get(1, &w, &h);
  EXPECT_EQ(w, 70);
  EXPECT_EQ(h, 80);
  EXPECT_EQ(win_move(4, 1, 1, 1, 1), 0);
  EXPECT_EQ(win_slots[4].state, 0);
  win_title(1, "renamed");
  EXPECT_EQ(plat_window_text(win_slots[1].window), "renamed");
  // Renaming changes the title only: the class keeps the name from the opening.
  EXPECT_EQ(plat_window_class(win_slots[1].window), "main");
}

TEST_F(Slots, AnExhaustedScriptStopsTheWaitingRoutine) {
  win_open(0, 0, 0, 10, 10, 0, "main");
  // With no script line and no queued message the wait could never end. The failure is raised from
  // win_get_event, which win_wait_event runs on, hence the name looked for in the text.
  script("");
  win_event_rec ev{};
  try {
    win_wait_event(&ev);
    FAIL() << "returned";
  } catch (const ScriptFailure& e) {
    EXPECT_NE(std::string(e.what()).find("win_get_event"), std::string::npos);
  }
}

TEST_F(Slots, ClosingTheListSlotCallsItsHook) {
  // Static, so the lambda can count without a capture. It is set to 0 separately because the
  // initialiser runs only once per process.
  static int saved = 0;
  saved = 0;
  wfc_hooks h{};
  h.list_win_save = [] { return ++saved; };
  wfc_set_hooks(h);
  win_open(4, 0, 0, 10, 10, 0, "list");
  win_close(4);
  win_open(3, 0, 0, 10, 10, 0, "other");
  win_close(3);
  EXPECT_EQ(saved, 1);
}

namespace {
int g_main_calls = 0;
// Stands in for a program's main routine. "seven" returns 7 whatever the event was; otherwise 0
// confirms that the command's 55 came through the wait, and 1 means something else ended it.
int main_routine(const char* cmd) {
  ++g_main_calls;
  win_open(0, 0, 0, 10, 10, 0, "main");
  win_event_rec ev{};
  int r = static_cast<int>(win_wait_event(&ev));  // a command with wParam 55
  win_close(0);
  return std::string(cmd) == "seven" ? 7 : r == 55 ? 0 : 1;
}
}  // namespace

TEST_F(Slots, WinMainReturnsTheMainRoutinesResult) {
  script("command 0 55\n");
  EXPECT_EQ(WinMain(nullptr, nullptr, "x", 1, main_routine), 0);
  script("command 0 55\n");
  EXPECT_EQ(WinMain(nullptr, nullptr, "seven", 1, main_routine), 7);
  EXPECT_EQ(g_main_calls, 2);
  // The quit message is still queued after WinMain has returned, so it has to be taken from the
  // queue here.
  plat_msg m;
  ASSERT_TRUE(plat_peek_message(m, true));
  EXPECT_EQ(m.message, PLAT_WM_QUIT);
  EXPECT_EQ(m.wparam, 0u);
}

TEST_F(Slots, PumpTakesOneMessageWithoutWaiting) {
  win_open(0, 0, 0, 10, 10, 0, "main");
  script("click left 0 1 1\n");  // the pump never reads the script
  EXPECT_EQ(win_pump(), 0);
  plat_post_message(win_slots[0].window, PLAT_WM_MOUSEMOVE, 0, 0);
  plat_post_message(win_slots[0].window, PLAT_WM_LBUTTONDOWN, 0, 0);
  // The mouse move is taken but is no event, so the result is 0 just as for an empty queue. The
  // button press needs a second call.
  EXPECT_EQ(win_pump(), 0);
  EXPECT_EQ(win_pump(), 1);
  EXPECT_EQ(win_last_message().message, PLAT_WM_LBUTTONDOWN);
  EXPECT_EQ(win_pump(), 0);
}

TEST_F(Slots, CursorsAndTheEndOfRunSignal) {
  cursor_cross(1);
  cursor_wait(1);
  EXPECT_EQ(plat_cursor(), PLAT_CURSOR_WAIT);
  cursor_wait(0);
  EXPECT_EQ(plat_cursor(), PLAT_CURSOR_CROSS);
  cursor_wait(1);
  // Each cursor_wait(1) remembers the cursor showing at that moment and there is only one memory,
  // not a stack. The second call loses the cross, so cursor_wait(0) restores the hourglass.
  cursor_wait(1);  // replaces the remembered cursor with the hourglass itself
  cursor_wait(0);
  EXPECT_EQ(plat_cursor(), PLAT_CURSOR_WAIT);
  cursor_cross(0);
  EXPECT_EQ(plat_cursor(), PLAT_CURSOR_ARROW);
  int16_t pt[2] = {40, 50};
  cursor_pos(1, pt);
  int16_t back[2] = {};
  cursor_pos(0, back);
  EXPECT_EQ(back[0], 40);
  EXPECT_EQ(back[1], 50);
  win_open(0, 0, 0, 10, 10, 3, sj("計算"));
  win_flash_beep();
  auto& rec = plat_recorded();
  // Asserted, not merely expected, because size() - 2 would wrap round on a shorter list.
  ASSERT_GE(rec.size(), 2u);
  EXPECT_EQ(rec[rec.size() - 2], "flash 計算");
  EXPECT_EQ(rec.back(), "beep exclamation");
}

TEST_F(Slots, ActivateFindsOnlyATitlelessWindowOfTheClass) {
  const std::string cls = sj("Lumira３");
  EXPECT_EQ(win_activate(cls.c_str()), 0);
  // A top-level window of the class with a title is not a running copy: left as it is.
  ASSERT_TRUE(plat_register_class(cls, 0, nullptr));
  // Created through the platform directly, since win_open uses one text for both class and title
  // and could not give this window a title of its own.
  plat_hwnd titled = plat_create_window(cls, "TITLED", 0, 0, 0, 10, 10, 0);
  ASSERT_NE(titled, 0);
  // Minimised so that a restore would show: this window must stay iconic, while the untitled one
  // below must not.
  plat_show_window(titled, PLAT_SW_MINIMIZE);
  EXPECT_EQ(win_activate(cls.c_str()), 0);
  EXPECT_TRUE(plat_is_iconic(titled));
  // The empty text makes both the class name and the title empty, so this window meets both
  // conditions when "" is searched for.
  win_open(1, 0, 0, 10, 10, 0, "");
  plat_show_window(win_slots[1].window, PLAT_SW_MINIMIZE);
  EXPECT_EQ(win_activate(""), 1);  // without slot 0 it has no owner: a top-level window
  EXPECT_FALSE(plat_is_iconic(win_slots[1].window));
}
