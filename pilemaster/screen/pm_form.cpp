/*
 * Lets application code that asks for input by polling run on a form that is driven by events.
 * FormCreate arms a timer whose single tick runs the whole main routine inside Timer1Timer, so the
 * handlers that fire after that run nested in the message calls the routine makes. Both sides meet
 * in g_xw: a handler writes kind, key, position and window, and ev_wait or ev_poll empties the
 * kind, pumps messages and turns what came into a result code. The boxes and the step points pump
 * messages too, so input can reach the slot from there as well.
 */
#include "pilemaster/screen/pm_form.h"

#include <cstdlib>
#include <cstring>

#include "common/afile/afile.h"
#include "pilemaster/screen/xw_screen.h"
#include "toolkit/plat_msgbox.h"
#include "platform/plat_text.h"

namespace {

using namespace fh;

xw_form_state g_xw;

// The form is restored the first time the application code waits for or polls an event.
void first_restore() {
  xw_form_state& s = g_xw;
  if (!s.first_wait || !s.form) return;
  // first_wait stays set when the form is not minimised, so a later wait or poll looks again.
  if (s.form->window_state() != window_state::minimized) return;
  s.first_wait = 0;
  s.form->set_window_state(window_state::normal);
  s.form->bring_to_front();
}

// Drops whatever the handlers left since the last call, so a wait reports only input processed
// after it began. ev_x, ev_y, ev_win, ev_released and the held flags stay, because later events
// build on them: a key, for example, is reported with the old ev_win.
void clear_for_wait(uint8_t* key, int* x, int* y) {
  xw_form_state& s = g_xw;
  if (key) *key = 0;
  if (x) *x = -1;
  if (y) *y = -1;
  s.last_key = 0;
  s.last_x = s.last_y = s.last_win = s.last_code = 0;
  s.ev_kind = 0;
  s.ev_key = 0;
}

// Called after the outputs are set; the window recorded is that of the last pointer event, for a
// key too.
void finish(int code, int x, int y) {
  xw_form_state& s = g_xw;
  s.last_x = x;
  s.last_y = y;
  s.last_win = s.ev_win;
  s.last_code = code;
}

// Slot kinds are not result codes: the right button is kind 2 here but comes out of ev_wait as 5,
// and kind 3 comes out as 4.
int button_kind(mouse_button b) {
  return b == mouse_button::left ? 1 : b == mouse_button::right ? 2 : 3;
}

int window_of(component* sender) { return sender ? xw_window_of(sender->name()) : 0; }

// Processes what is pending; when nothing filled the slot, waits for one message (headless: the
// run script's next action) and processes what it brought.
void pump(bool wait) {
  app& a = application();
  a.process_messages();
  if (g_xw.ev_kind || !wait || a.terminated()) return;
  a.handle_message();
  a.process_messages();
}

}  // namespace

xw_form_state& xw() { return g_xw; }

// The form pointer becomes null as well, so first_restore and xw_show do nothing until a new main
// form registers itself.
void xw_state_reset() { g_xw = xw_form_state{}; }

// The length test keeps the offset of 2 inside short names. A name without digits at that place
// also gives 0, so 0 does not prove that a window of that number sent the event.
int xw_window_of(const std::string& name) {
  return name.size() > 2 ? std::atoi(name.c_str() + 2) : 0;
}

// ---- the main form ---------------------------------------------------------------------------

pm_main_form::pm_main_form(component* owner, pm_main_fn main_routine, int argc, char** argv)
    : form(owner, "Form1"), main_routine_(main_routine), argc_(argc), argv_(argv) {
  set_caption(sj("Lumira杭マスター入力"));
  set_color(0x000000);
  set_border_style(border_style::single);
  key_preview = true;
  set_window_state(window_state::minimized);
  Panel1 = make<panel>(this, "Panel1", 0, 0, XW_SCREEN_W, XW_SCREEN_H);
  Panel1->set_color(0x000000);
  Panel1->set_bevel_outer(bevel::none);
  Panel1->hide();
  hook_pointer(Panel1);
  Panel2 = make<panel>(this, "Panel2", 0, 0, 640, 24);
  Panel2->hide();
  hook_pointer(Panel2);
  // Seven labels 60 apart: the last starts at 364 and ends at 420, just left of the first button
  // at 424.
  for (int i = 0; i < 7; ++i) {
    Label[i] = make<label>(Panel2, "Label" + std::to_string(i + 1), 4 + 60 * i, 4, 56, 16);
    Label[i]->set_caption("Label" + std::to_string(i + 1));
  }
  auto add = [&](const char* name, const char* caption, int x) {
    button* b = make<button>(Panel2, name, x, 0, 40, 22);
    b->set_caption(caption);
    return b;
  };
  Button1 = add("Button1", "go", 424);
  Button4 = add("Button4", "Next", 466);
  Button2 = add("Button2", "skip", 508);
  Button3 = add("Button3", "end", 550);
  Button5 = add("Button5", "dbug", 592);
  Button6 = add("Button6", "evt", 634);
  // Builds a click handler that stores a run mode; leaving mode 0 is what releases the loop in
  // xw_step_wait.
  auto debug = [this](int mode) {
    return [this, mode](component*) {
      Panel1->set_focus();
      xw().run_mode = mode;
    };
  };
  Button4->on_click = debug(1);
  Button2->on_click = debug(2);
  // Switches between free running and stepping: mode 3 becomes 1, which makes the next
  // xw_step_wait stop, and any other mode becomes 3.
  Button5->on_click = [this](component*) {
    Panel1->set_focus();
    xw().run_mode = xw().run_mode == 3 ? 1 : 3;
  };
  Button3->on_click = [this](component*) {
    Panel1->set_focus();
    af_close_every();  // the headers written back before the process ends
    application().halt(1);
  };
  Button6->on_click = [](component*) {
    uint8_t k;
    int x, y;
    for (int i = 0; i < 9; ++i) ev_wait(&k, &x, &y);
  };
  Image1 = make<image>(this, "Image1", 0, 0, 1, 1);
  Image1->hide();
  Image2 = make<image>(this, "Image2", 0, 0, 1, 1);
  Image2->hide();
  Timer1 = new timer(this, "Timer1");
  // Stays off until FormCreate, so the main routine cannot start while the form is still being
  // built.
  Timer1->set_enabled(false);
  Timer1->on_timer = [this](component*) { Timer1Timer(); };

  on_create = [this](component*) { FormCreate(); };
  on_key_down = [this](component*, unsigned& key, shift_state) { FormKeyDown(key); };
  on_key_press = [this](component*, char& key) { FormKeyPress(key); };
  on_key_up = [this](component*, unsigned& key, shift_state) { FormKeyUp(key); };
  // The application code owns the program until it returns: the close box waits for it.
  on_close_query = [this](component*, bool& can_close) { can_close = !running_; };
  xw().form = this;
}

pm_main_form::~pm_main_form() {
  // Another form may have registered since; its pointers must survive the end of this one.
  if (xw().form == this) {
    xw().form = nullptr;
    for (int n = 0; n < XW_WINDOWS; ++n) xw().win_panel[n] = nullptr, xw().win_image[n] = nullptr;
  }
}

// The handlers keep a pointer to this form, so a hooked control must not send events after the
// form is gone. The window number comes from the control's name, which therefore has to follow the
// pattern xw_window_of reads.
void pm_main_form::hook_pointer(control* c) {
  c->on_mouse_down = [this](component* s, mouse_button b, shift_state, int x, int y) { Panel2MouseDown(s, b, x, y); };
  c->on_mouse_up = [this](component* s, mouse_button b, shift_state, int x, int y) { Panel2MouseUp(s, b, x, y); };
  c->on_mouse_move = [this](component* s, shift_state, int x, int y) { Panel2MouseMove(s, x, y); };
  c->on_dbl_click = [this](component* s) { Panel2DblClick(s); };
}

void pm_main_form::FormCreate() {
  xw_colors_select();
  // The form has no size until Timer1Timer gives it its working bounds.
  set_bounds(left(), top(), 0, 0);
  xw().alt_down = 0;
  xw().first_wait = 1;
  Timer1->set_enabled(true);
}

void pm_main_form::Timer1Timer() {
  // Must come before the main routine, which pumps messages itself: a timer still running would
  // tick again and start the routine a second time inside the first.
  Timer1->set_enabled(false);
  xw().run_mode = 3;
  Panel1->set_align(align::client);
  Panel1->show();
  set_bounds(2, 2, 1024, 790);
  running_ = true;
  // The destructor runs on a normal return and when an exception unwinds the handler. running_ has
  // to drop before close(), since on_close_query refuses to close while it is set.
  struct done {
    pm_main_form* f;
    ~done() {
      f->running_ = false;
      f->close();
    }
  } closing{this};
  if (main_routine_) main_routine_(argc_, argv_);
}

void pm_main_form::FormKeyDown(unsigned& key) {
  xw_form_state& s = xw();
  if (key == PLAT_VK_MENU) {
    s.alt_down = 1;
  } else if (key >= PLAT_VK_F1 && key <= PLAT_VK_F1 + 9) {
    // Shifts the function keys onto the X key symbols: F1, 0x70, gives 0xFFBE and F10, 0x79, gives
    // 0xFFC7.
    s.ev_key = static_cast<uint16_t>(key + 0xFF4E);
    s.ev_kind = 4;
  } else if (key == PLAT_VK_DELETE) {
    s.ev_key = 0xFFFF;
    s.ev_kind = 4;
  }
  key = 0;
}

void pm_main_form::FormKeyPress(char& key) {
  xw_form_state& s = xw();
  const auto c = static_cast<unsigned char>(key);
  // The high byte marks the class and the low byte keeps the character: 0xB1 becomes 0xFEB1 and
  // Enter, 13, becomes 0xFF0D. tw_key_byte gets both back by its low-byte default.
  if (c >= 0x80)
    s.ev_key = static_cast<uint16_t>(0xFE00 + c);
  else if (c < 28)
    s.ev_key = static_cast<uint16_t>(0xFF00 + c);
  else
    s.ev_key = c;
  s.ev_kind = 4;
  key = 0;
}

void pm_main_form::FormKeyUp(unsigned& key) {
  xw_form_state& s = xw();
  // Arrows are taken on release, so holding one down brings a single event. The offset turns Left,
  // 0x25, into 0xFF51 and Down, 0x28, into 0xFF54.
  if (key == PLAT_VK_MENU) {
    s.alt_down = 0;
  } else if (key >= PLAT_VK_LEFT && key <= PLAT_VK_DOWN) {
    s.ev_key = static_cast<uint16_t>(key + 0xFF2C);
    s.ev_kind = 4;
  }
  key = 0;
}

void pm_main_form::Panel2MouseDown(component* sender, mouse_button b, int x, int y) {
  xw_form_state& s = xw();
  s.ev_released = 0;
  s.ev_kind = button_kind(b);
  if (b == mouse_button::left) s.ev_left_held = 1;
  // The chord counts only when the left button went down first; Alt, tested next, turns a press of
  // any button into kind 3.
  if (b == mouse_button::right && s.ev_left_held == 1) s.ev_kind = 3;
  if (s.alt_down) s.ev_kind = 3;
  s.ev_x = x;
  s.ev_y = y;
  s.ev_win = window_of(sender);
}

// Either button's release ends the left-held state. The kind is the released button's own, so a
// chord pressed as 4 is released as -5 or -3.
void pm_main_form::Panel2MouseUp(component* sender, mouse_button b, int x, int y) {
  xw_form_state& s = xw();
  s.ev_left_held = 0;
  s.ev_released = 1;
  s.ev_kind = button_kind(b);
  s.ev_x = x;
  s.ev_y = y;
  s.ev_win = window_of(sender);
}

void pm_main_form::Panel2MouseMove(component* sender, int x, int y) {
  xw_form_state& s = xw();
  if (s.ev_kind != 0) return;
  s.ev_kind = 5;
  s.ev_x = x;
  s.ev_y = y;
  s.ev_win = window_of(sender);
}

// No position is passed in, so the one of the last pointer event stands. ev_released is cleared
// because the first click's release has set it.
void pm_main_form::Panel2DblClick(component* sender) {
  xw_form_state& s = xw();
  s.ev_released = 0;
  s.ev_kind = 3;
  s.ev_win = window_of(sender);
}

// ---- the full-width input box ----------------------------------------------------------------

pm_kanji_form::pm_kanji_form(component* owner) : form(owner, "Form2") {
  set_caption(sj("全角入力"));
  set_border_style(border_style::tool_window);
  set_client_size(443, 38);
  set_font(fh::font{sj("ＭＳ Ｐゴシック"), 12, font_pitch::default_pitch, 0x000000});
  Panel1 = make<panel>(this, "Panel1", 0, 0, 0, 0);
  Panel1->set_align(align::client);
  Edit1 = make<edit>(Panel1, "Edit1", 8, 8, 377, 20);
  Button1 = make<button>(Panel1, "Button1", 392, 8, 43, 25);
  Button1->set_caption(sj("入力"));
  Button1->modal_result = mr_ok;
  Button1->on_click = [this](component*) { close(); };
}

// ---- the program ------------------------------------------------------------------------------

void pm_make_forms(app& a, pm_main_fn main_routine, int argc, char** argv) {
  a.set_title("Lumira");
  a.create_form<pm_main_form>(main_routine, argc, argv);
  a.create_form<pm_kanji_form>();
}

int pm_run(int argc, char** argv, pm_main_fn main_routine) {
  return run_program([&](app& a) { pm_make_forms(a, main_routine, argc, argv); });
}

// ---- events -------------------------------------------------------------------------------

uint8_t tw_key_byte(unsigned code) {
  switch (code & 0xFFFF) {
    case 0x04CD: return 31;
    case 0x04CE: return 30;
    case 0xFF1B: return 27;
    case 0xFF21: return 250;
    case 0xFF51: return 240;
    case 0xFF52: return 242;
    case 0xFF53: return 241;
    case 0xFF54: return 243;
    case 0xFF60: return 249;
    case 0xFFAB: return 43;
    case 0xFFAC: return 44;
    case 0xFFAD: return 45;
    case 0xFFAE: return 46;
    case 0xFFC6: return 144;
    case 0xFFC7: return 145;
    case 0xFFE1: case 0xFFE2: return 0;
    case 0xFFFF: return 25;
    default:
      if ((code & 0xFFFF) >= 0xFFBE && (code & 0xFFFF) <= 0xFFC5) return static_cast<uint8_t>(224 + (code & 0xFFFF) - 0xFFBE);
      return static_cast<uint8_t>(code & 0xFF);
  }
}

int tw_key_code(unsigned code, uint8_t* key) {
  if (key) *key = tw_key_byte(code);
  return 0;
}

int ev_wait(uint8_t* key, int* x, int* y) {
  xw_form_state& s = g_xw;
  first_restore();
  clear_for_wait(key, x, y);
  // One pump may bring only messages that fill no slot, such as a repaint, hence the loop.
  while (s.ev_kind == 0) {
    pump(true);
    if (application().terminated() && s.ev_kind == 0) {
      // The program is ending: an Escape lets the screens unwind.
      s.ev_key = 0xFF1B;
      // Later waits find the application still terminated and get an Escape too, so nested screens
      // can each leave in turn.
      s.ev_kind = 4;
    }
  }
  int code = 0, ox = -1, oy = -1;
  switch (s.ev_kind) {
    case 1: code = s.ev_released ? -3 : 3; break;
    case 2: code = s.ev_released ? -5 : 5; break;
    case 3: code = s.ev_released ? -4 : 4; break;
    case 4:
      code = 1;
      s.last_key = s.ev_key;
      if (key) *key = tw_key_byte(s.ev_key);
      break;
    default: code = 2; break;
  }
  if (s.ev_kind != 4) ox = s.ev_x, oy = s.ev_y;
  if (x) *x = ox;
  if (y) *y = oy;
  finish(code, ox, oy);
  return code;
}

int ev_poll(uint8_t* key, int* x, int* y, int* win) {
  xw_form_state& s = g_xw;
  // Answered before clear_for_wait, which would zero the ev_key that the repeated byte is made
  // from. No messages are pumped on this path, and the last_ fields keep the values of the press.
  if (s.key_owed) {
    if (key) *key = tw_key_byte(s.ev_key);
    s.key_owed = false;
    if (x) *x = -1;
    if (y) *y = -1;
    if (win) *win = s.key_owed_win;
    return -1;
  }
  first_restore();
  clear_for_wait(key, x, y);
  // Pumps once without a loop: a message that fills no slot ends the call with 0, where ev_wait
  // would go on waiting.
  pump(true);
  int code = 0, ox = -1, oy = -1;
  switch (s.ev_kind) {
    case 1: code = s.ev_released ? -3 : 3; s.ev_released = 0; break;
    case 2: code = s.ev_released ? -5 : 5; s.ev_released = 0; break;
    case 3: code = s.ev_released ? -4 : 4; break;
    case 4:
      code = 1;
      s.last_key = s.ev_key;
      if (key) *key = tw_key_byte(s.ev_key);
      s.key_owed_win = s.ev_win;
      s.key_owed = true;
      break;
    case 5: code = 2; break;
    default: code = 0; break;
  }
  if (code != 0 && code != 1) ox = s.ev_x, oy = s.ev_y;
  if (x) *x = ox;
  if (y) *y = oy;
  if (win) *win = s.ev_win;
  finish(code, ox, oy);
  return code;
}

// ---- boxes ----------------------------------------------------------------------------------

int mbox_confirm(const char* text) {
  const int r = message_box(text ? text : "", sj("確認"), PLAT_MB_OK);
  app& a = application();
  // Input processed here lands in the slot, but the next clear_for_wait discards it, so a stray
  // click does not reach the screen behind the box.
  a.process_messages();
  if (r != PLAT_IDOK) return 0;
  a.process_messages();
  return 1;
}

int mbox_select(const char* text) {
  const int r = message_box(text ? text : "", sj("選択"), PLAT_MB_YESNO);
  application().process_messages();
  return r == PLAT_IDYES ? 1 : 0;
}

int xw_sync() {
  application().process_messages();
  return 0;
}

int xw_show(int flag) {
  if (g_xw.form) g_xw.form->set_visible(flag == 0);
  return 0;
}

int xw_kanji_box(component* owner, char* text) {
  if (!text) return 0;
  auto* box = new pm_kanji_form(owner);
  box->Edit1->set_text(std::string_view(text, strnlen(text, 255)));
  box->show_modal();
  const std::string& typed = box->Edit1->text();
  // The limit is in bytes and leaves the 256th for the NUL. typed refers to the edit's own text,
  // so the copy has to be finished before the box is deleted.
  const size_t n = typed.size() < 255 ? typed.size() : 255;
  std::memcpy(text, typed.data(), n);
  text[n] = '\0';
  delete box;
  return 0;
}

// The box may write 256 bytes from buf + position, so buf needs position + 256 bytes.
int xw_kanji_cell(int column, int row, char* buf, int, int position) {
  if (!buf || position < 0 || position > 255) return 0;
  xw_kanji_box(g_xw.form, buf + position);
  xw_form_state& s = g_xw;
  // Makes the fill erase in the background colour; draw_fg keeps that value after the return.
  s.draw_fg = s.draw_bg;
  const int len = static_cast<int>(strnlen(buf, 511));
  // With column 4, position 2, row 3 and 10 bytes in buf, the area erased is 80 x 16 at 48, 50 and
  // the text from buf + 2 is drawn at 48, 64.
  xw_fill_rect(0, (position + column) * 8, row * 16 + 2, 8 * len, 16);
  xw_text(0, (position + column) * 8, row * 16 + 16, buf + position);
  return 0;
}

int xw_kanji_fixed(int, int, char* field, int length, int position) {
  // These limits fit the work buffer: 511 bytes leave room for the NUL, and from position 256 the
  // box still has the 256 bytes it may write.
  if (!field || length < 0 || length > 511 || position < 0 || position > 256) return 0;
  char work[512] = {};
  std::memcpy(work, field, static_cast<size_t>(length));
  work[length] = '\0';
  xw_kanji_box(g_xw.form, work + position);
  // Exactly length bytes go back. When the new text is shorter, the field takes over its NUL and
  // the old bytes behind it: "xy" typed at position 2 of a 10-byte field puts a NUL at index 4 and
  // leaves 5 to 9 as they were.
  std::memcpy(field, work, static_cast<size_t>(length));
  return 0;
}

int xw_step_text(const char* text) {
  if (g_xw.run_mode == 3) return 0;
  if (g_xw.form) g_xw.form->Label[1]->set_caption(text ? text : "");
  return xw_step_wait();
}

int xw_step_wait() {
  xw_form_state& s = g_xw;
  // Mode 1 is used up by one stop: it becomes 0 here and the loop holds until a button sets
  // another mode or the application ends. Modes 2 and 3 pass after one round of messages.
  if (s.run_mode == 1) s.run_mode = 0;
  do {
    application().process_messages();
    if (s.run_mode == 0) application().handle_message();
  } while (s.run_mode == 0 && !application().terminated());
  return 0;
}
