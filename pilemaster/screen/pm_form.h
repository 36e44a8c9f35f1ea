// The main form of the pile master program and its event slot, the message boxes and the
// full-width input box (the form host, toolkit/forms/form.h).
//
// The program's application code is written against numbered windows, X colour numbers, X
// font names and polled input events (xw_screen.h). The main form hosts them: its screen panel
// carries the numbered windows, its key and mouse handlers fill one event slot, and ev_wait and
// ev_poll hand that slot to the application code. A one-shot timer starts the application code
// once; when it returns the form closes and the program ends.
//
// The slot is not a queue: a key, a press, a release or a double click overwrites what is
// pending; motion fills only an empty slot. Handlers run only while the application code lets
// messages be processed (ev_wait, ev_poll, the boxes), so events that arrive together are
// coalesced into the last one. Key events carry the window of the last pointer event.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/forms/form.h"

inline constexpr int XW_WINDOWS = 256;

// Result codes of ev_wait and ev_poll.
enum xw_event_code : int {
  XW_NONE = 0,        // nothing pending (ev_poll only)
  XW_KEY = 1,         // a key; ev_poll reports it again as -1 on its next call
  XW_MOTION = 2,      // pointer motion
  XW_LEFT = 3,        // left press (-3 release)
  XW_MIDDLE = 4,      // middle button, double click, chord or Alt with a button (-4 release)
  XW_RIGHT = 5,       // right press (-5 release)
};

// One-byte key codes of the application code (tw_key_code).
enum : uint8_t {
  KEY_BACKSPACE = 8, KEY_ENTER = 13, KEY_ESC = 27, KEY_DELETE = 25, KEY_F1 = 224, KEY_F2 = 225,
  KEY_F3 = 226, KEY_F4 = 227, KEY_F5 = 228, KEY_F8 = 231, KEY_F9 = 144, KEY_F10 = 145, KEY_LEFT = 240,
  KEY_RIGHT = 241, KEY_UP = 242, KEY_DOWN = 243,
};

class pm_main_form;

// The state of the screen emulation and the event slot, one owner for the run.
struct xw_form_state {
  int run_mode = 0;    // debug run mode: 0 waiting at a step point, 1 next, 2 skip, 3 free
  int first_wait = 1;  // the first wait or poll restores the minimised form
  fh::panel* win_panel[XW_WINDOWS] = {};
  fh::image* win_image[XW_WINDOWS] = {};
  // Pending event: 0 none, 1 left, 2 right, 3 middle (double click, chord, Alt), 4 key, 5 motion.
  int ev_kind = 0;
  int ev_released = 0;
  int ev_left_held = 0;
  int ev_x = 0, ev_y = 0;  // in the pixels of the window's image
  uint16_t ev_key = 0;     // key symbol code of the last key event
  int cur_win = 0, alt_win = 0;
  int ev_win = 0;  // window of the last pointer event
  int font_index = 0, draw_fg = 0, draw_bg = 0, text_fg = 0, text_bg = 0, line_style = 0,
      line_width = 1, xor_mode = 0;
  int alt_down = 0;
  // What the last ev_wait or ev_poll returned.
  uint16_t last_key = 0;
  int last_x = 0, last_y = 0, last_win = 0, last_code = 0;
  // ev_poll owes the release of the key it reported, with the window saved then.
  bool key_owed = false;
  int key_owed_win = 0;
  const uint32_t* colors = nullptr;  // the active colour table (738 entries)
  pm_main_form* form = nullptr;
  // The screen's own draw log (xw_screen.h), kept while on.
  bool log_on = false;
  std::vector<std::string> log;
};
xw_form_state& xw();
// The whole state afresh (tests; the windows are left to the form that owns them).
void xw_state_reset();

// The application code's main routine: started once from the form's timer.
using pm_main_fn = int (*)(int argc, char** argv);

class pm_main_form : public fh::form {
 public:
  pm_main_form(fh::component* owner, pm_main_fn main_routine, int argc, char** argv);
  ~pm_main_form() override;

  fh::panel* Panel1;  // the screen panel: every window is a child of it
  fh::panel* Panel2;  // the debug bar, never shown
  fh::label* Label[7];
  fh::button *Button1, *Button2, *Button3, *Button4, *Button5, *Button6;
  fh::image* Image1;  // the loader of bitmaps
  fh::image* Image2;  // the scratch canvas of exclusive-or text
  fh::timer* Timer1;

  // Sends a control's pointer events to the handlers of the event slot.
  void hook_pointer(fh::control* c);
  // True while the application code runs (the close box is refused meanwhile).
  bool running() const { return running_; }

 private:
  void FormCreate();
  void Timer1Timer();
  void FormKeyDown(unsigned& key);
  void FormKeyPress(char& key);
  void FormKeyUp(unsigned& key);
  void Panel2MouseDown(fh::component* sender, fh::mouse_button b, int x, int y);
  void Panel2MouseUp(fh::component* sender, fh::mouse_button b, int x, int y);
  void Panel2MouseMove(fh::component* sender, int x, int y);
  void Panel2DblClick(fh::component* sender);
  pm_main_fn main_routine_;
  int argc_;
  char** argv_;
  bool running_ = false;
};

// The full-width input box "全角入力": an edit and the button "入力".
class pm_kanji_form : public fh::form {
 public:
  explicit pm_kanji_form(fh::component* owner);
  fh::panel* Panel1;
  fh::edit* Edit1;
  fh::button* Button1;
};

// The forms of the program on the application (title "Lumira", the main form first).
void pm_make_forms(fh::app& a, pm_main_fn main_routine, int argc, char** argv);
// The program's entry: the forms, then the message loop; 0 (the standard exception box shows
// an exception that reaches it).
int pm_run(int argc, char** argv, pm_main_fn main_routine);

// The window number of a sender: the decimal number after the first two characters of its
// name ("wi07" gives 7, "Panel1" gives 0).
int xw_window_of(const std::string& name);

// Waits for an event; the code (never 0), the key byte for a key, x and y (-1 for a key).
int ev_wait(uint8_t* key, int* x, int* y);
// The pending event without waiting for one to be typed (0 when none came), its window too.
int ev_poll(uint8_t* key, int* x, int* y, int* win);
// The one-byte code of a key symbol code. Returns 0.
int tw_key_code(unsigned code, uint8_t* key);
uint8_t tw_key_byte(unsigned code);

// "確認" with OK: 1 when OK was pressed. "選択" with Yes and No: 1 for Yes.
int mbox_confirm(const char* text);
int mbox_select(const char* text);
// Processes the pending messages once; shows (0) or hides the main form.
int xw_sync();
int xw_show(int flag);
// The input box on text (at least 256 bytes): its text comes back, at most 255 bytes and a NUL,
// however the box was closed.
int xw_kanji_box(fh::component* owner, char* text);
// The box on buf + position, then the whole text redrawn at cell (column, row) of the current
// window.
int xw_kanji_cell(int column, int row, char* buf, int unused, int position);
// The box on a field of length bytes that need not be NUL-terminated (length at most 511,
// position at most 256): the text typed there from position on, cut at the field's end.
int xw_kanji_fixed(int unused1, int unused2, char* field, int length, int position);
// Debug step points: nothing while the run mode is 3 (as the start path sets it).
int xw_step_text(const char* text);
int xw_step_wait();
