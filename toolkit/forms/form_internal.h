// Inside the form host (form_*.cpp): the painter controls draw with, the host's run state and
// the routines that reach the private parts of forms and controls.
#pragma once
#include <chrono>
#include <string>
#include <vector>

#include "toolkit/forms/form.h"
#include "platform/plat_script.h"

namespace fh {

// Control colours and sizes.
namespace look {
constexpr uint32_t kFace = ras_look::kFace, kShadow = ras_look::kShadow, kDark = ras_look::kDark,
                   kWhite = ras_look::kWhite, kText = ras_look::kText, kSelect = ras_look::kSelect,
                   kGrey = 0x808080, kTrack = 0xE8E8E8;
constexpr int kBar = 16;      // scroll bars and drop buttons
constexpr int kTabH = 20;     // the row of tabs
constexpr int kBox = 13;      // check box and radio circle
}  // namespace look

// Draws one control: its (0, 0) lies at origin of the form's surface, and nothing reaches
// outside clip (form pixels).
struct painter {
  plat_surface& s;
  point origin;
  ras_rect clip;

  ras_dc dc() const;
  ras_dc dc_clipped(const rect& local) const;  // also within a part of the control
  void fill(const rect& r, uint32_t c) const;
  void frame(const rect& r, uint32_t top_left, uint32_t bottom_right) const;
  void sunken(const rect& r) const;  // the two-pixel sunken frame of edits and lists
  void raised(const rect& r) const;  // the two-pixel raised frame of buttons
  void line(int x0, int y0, int x1, int y1, uint32_t c) const;
  // Text with its top-left at (x, y), transparent; clipped to within (own pixels) when given.
  int text(int x, int y, std::string_view cp932, const font& f, uint32_t c,
           const rect* within = nullptr) const;
  void arrow(const rect& r, int dir, uint32_t c) const;  // 0 down, 1 up, 2 left, 3 right
  // A scroll bar in r showing [pos, pos + page) of [0, total).
  void scroll_bar(const rect& r, bool across, int pos, int page, int total) const;
  void dotted(const rect& r) const;
};

// A scroll bar's parts, as drawn and as hit: arrows, the track and the thumb.
struct bar_parts {
  rect less, more, track, thumb;
};
bar_parts bar_layout(const rect& r, bool across, int pos, int page, int total);

// What lies open above a form's controls: a combo box's dropped list or a popup menu.
struct overlay {
  form* f = nullptr;
  combo_box* combo = nullptr;
  popup_menu* menu = nullptr;
  rect area;  // form pixels
  int hot = -1, top = 0;
  std::vector<menu_item*> shown;  // the visible items of the menu
};

struct host_state {
  int64_t virtual_ms = 0;
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  std::vector<timer*> timers;
  std::vector<form*> modal;            // open modal forms, innermost last
  std::vector<component*> graveyard;   // released, freed when the handling ends
  int depth = 0;                       // messages being handled
  overlay ov;
  std::string print_to;                // the printer choice: a PDF file (Windows path)
  bool shift = false, ctrl = false, alt = false;
  long idle_polls = 0;                 // polls in a row that found nothing, headless
  std::vector<plat_action> scripts;    // the run script's acts that wait for a posted message
};

struct host {
  static host_state& st();
  static app& the_app();
  // Painting and geometry.
  static void paint_form(form& f);
  static void paint_dirty();  // the forms shown that wait for a paint
  static void paint_tree(control& c, plat_surface& s, point origin, ras_rect clip);
  static control* control_at(form& f, point p);  // the deepest showing control there
  static ras_rect visible_rect(const control& c);  // form pixels
  static bool hit_free(const control& c, point form_pt);  // c itself is what lies there
  static void realign(control& c) { c.realign(); }
  // Input of a form's window.
  static intptr_t wndproc(plat_hwnd w, unsigned msg, uintptr_t wp, intptr_t lp);
  static form* form_of(plat_hwnd w);
  static void mouse(form& f, unsigned msg, uintptr_t wp, point p);
  static void key(form& f, unsigned msg, unsigned code);
  static void move_focus(form& f, control* to);
  static void tab_focus(form& f, bool back);
  static bool blocked(const form& f);  // a modal form above it takes the input
  // The overlay.
  static void open_combo(combo_box& c);
  static void open_menu(popup_menu& m, form& f, point at);
  static void close_overlay();
  static void paint_overlay(form& f);
  static bool overlay_mouse(form& f, unsigned msg, point p);
  static bool overlay_key(unsigned key);
  static void choose_overlay(int i);
  // Dispatch helpers.
  static void guard_begin() { ++st().depth; }
  static void guard_end();
  static void call(const notify_event& e, component* sender);  // an exception shows its box
  static void run_handler(const std::function<void()>& fn);
  static bool shortcut(form& f, unsigned key, shift_state s);
  static void fire_click(control& c) { c.click(); }
  static void send_mouse_down(control& c, mouse_button b, shift_state s, int x, int y) { c.mouse_down(b, s, x, y); }
  static void send_mouse_up(control& c, mouse_button b, shift_state s, int x, int y) { c.mouse_up(b, s, x, y); }
  static void send_mouse_move(control& c, shift_state s, int x, int y) { c.mouse_move(s, x, y); }
  static void send_dbl(control& c) { c.dbl_click(); }
  static void send_wheel(control& c, int d) { c.wheel(d); }
  static bool is_container(const control& c) { return c.container(); }
  static point origin_of(const control& c) { return c.child_origin(); }
  static rect clip_of(const control& c) { return c.child_clip(); }
  static bool& pressed(control& c) { return c.pressed_; }
  static bool& dbl_pending(control& c) { return c.dbl_pending_; }
  static control*& captured(form& f) { return f.captured_; }
  static void detach_child(control& parent, control* c);
  // Timers and the clock.
  static int64_t now();
  static bool fire_due_timer();  // one due timer fired
  static int64_t next_due();     // -1 when no timer runs
  static void advance_clock(int64_t ms);  // headless: the script moves the clock
  static void timer_reset(timer& t);
  // Waiting for input: the display, or the run script's next action.
  static int handle_one();
  static void wait_input();
  static std::string waiting_for();
  static const std::vector<std::string>& script_verbs();
  static void perform(const plat_action& a);  // form_script.cpp
  static void script_message(form& f, uintptr_t id);
  // Printing (form_print.cpp).
  static std::string next_print_path();  // the first free PRINTnnn.PDF of the current folder
};

// Ends the run with a message naming what failed (exit code 3, or 4 for a wait for input the
// run script has no action left for).
[[noreturn]] void fail(const std::string& utf8, int code = 3);

// The run script's composite acts: a message the form host posts to itself, carried out when
// it is handled (after the messages queued before it).
constexpr unsigned kScriptMessage = 0x8001;

}  // namespace fh
