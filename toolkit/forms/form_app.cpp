// The application, forms as windows of the window layer, the message loop with its timers
// and modal forms, the routing of mouse and keys to controls, popup menus and dropped lists.
#include <poll.h>

#include <algorithm>
#include <cstdlib>
#include <map>

#include "toolkit/forms/form_internal.h"
#include "toolkit/plat_msgbox.h"
#include "platform/plat_script.h"
#include "platform/plat_text.h"

namespace fh {

namespace {

constexpr const char* kFormClass = "KOBU_FORM";
// Compared with idle_polls in process_messages, so that a headless program that spins without
// input ends with an error instead of hanging.
constexpr long kIdlePollsMax = 1000000;  // polls in a row with nothing to do and no script left

// Maps each live window handle to its form for wndproc. The pointers do not own: make_window adds
// an entry, and it is erased before the form destroys its window.
std::map<plat_hwnd, form*>& windows() {
  static std::map<plat_hwnd, form*> m;
  return m;
}

// Without a display backend the clock is virtual and input comes from the run script.
bool headless() { return plat_display_backend() == nullptr; }

// Reads the modifier state that host::key tracks from key messages; the platform is not asked.
shift_state held_keys() {
  const host_state& s = host::st();
  return (s.shift ? ss_shift : 0) | (s.ctrl ? ss_ctrl : 0) | (s.alt ? ss_alt : 0);
}

// A modifier counts when either the tracked keys or the message's own flags hold it, so
// PLAT_MK_SHIFT with PLAT_MK_LBUTTON gives ss_shift and ss_left even if no Shift key message was
// seen.
shift_state mouse_shift(uintptr_t wp) {
  shift_state s = held_keys();
  if (wp & PLAT_MK_SHIFT) s |= ss_shift;
  if (wp & PLAT_MK_CONTROL) s |= ss_ctrl;
  if (wp & PLAT_MK_ALT) s |= ss_alt;
  if (wp & PLAT_MK_LBUTTON) s |= ss_left;
  if (wp & PLAT_MK_RBUTTON) s |= ss_right;
  if (wp & PLAT_MK_MBUTTON) s |= ss_middle;
  return s;
}

}  // namespace

host_state& host::st() {
  static host_state s;
  return s;
}

app& host::the_app() { return application(); }

app& application() {
  static app a;
  return a;
}

void fail(const std::string& utf8, int code) { plat_fail_code(utf8, code); }

// ---- handlers and their exceptions -----------------------------------------------------------

void host::guard_end() {
  // Handlers nest, so released objects are deleted only when the outermost guard ends: a depth of
  // 2 drops to 1 and returns, and the next call reaches 0 and empties the graveyard. The loop pops
  // nothing itself; it relies on each delete taking its entry off the list.
  host_state& s = st();
  if (--s.depth > 0) return;
  while (!s.graveyard.empty()) delete s.graveyard.back();
}

// Runs program code under the guard. A std::exception is shown in a message box and goes no
// further, so the caller carries on as if the handler had returned.
void host::run_handler(const std::function<void()>& fn) {
  guard_begin();
  try {
    fn();
  } catch (const std::exception& e) {
    application().show_exception(e);
  }
  guard_end();
}

// An empty event is skipped, so callers need not test it first.
void host::call(const notify_event& e, component* sender) {
  if (e) run_handler([&] { e(sender); });
}

void app::show_exception(const std::exception& e) {
  std::string msg = e.what();
  // The period follows unless the message ends in one (or in a character below it).
  size_t last = 0;
  // Steps by whole characters, two bytes after a lead byte, so that last is the start of the final
  // character. "Done" gains a period, while "Done." and "Done!" stay as they are, since '!' sorts
  // below '.'. The unsigned cast keeps lead bytes above '.' where char is signed.
  for (size_t i = 0; i < msg.size(); i += plat_is_lead_byte(static_cast<unsigned char>(msg[i])) ? 2 : 1)
    last = i;
  if (!msg.empty() && static_cast<unsigned char>(msg[last]) > '.') msg += '.';
  message_box(msg, title_, PLAT_MB_OK | PLAT_MB_ICONERROR);
}

// ---- components that are not controls --------------------------------------------------------

timer::timer(component* owner, std::string name) : component(owner, std::move(name)) {
  // The list holds plain pointers, so the destructor has to take the timer out again.
  host::st().timers.push_back(this);
  host::timer_reset(*this);
}

timer::~timer() { std::erase(host::st().timers, this); }

// A negative interval becomes 0, which next_due and fire_due_timer treat as switched off. Any
// change starts a full new period.
void timer::set_interval(int ms) {
  interval_ = std::max(0, ms);
  host::timer_reset(*this);
}

// Switching on a timer that is already on also restarts its period.
void timer::set_enabled(bool on) {
  enabled_ = on;
  host::timer_reset(*this);
}

void host::timer_reset(timer& t) { t.due_ = now() + t.interval_; }

menu_item::menu_item(component* owner, std::string name) : component(owner, std::move(name)) {}

popup_menu::popup_menu(component* owner, std::string name) : component(owner, std::move(name)) {}

// The menu becomes the item's owner, and items keeps the order of adding, which is the order of
// display and of the shortcut search.
menu_item* popup_menu::add(std::string name, std::string_view caption_cp932, std::string shortcut) {
  auto* m = new menu_item(this, std::move(name));
  m->caption = caption_cp932;
  m->shortcut = std::move(shortcut);
  items.push_back(m);
  return m;
}

void popup_menu::popup(form* f, int x, int y) {
  if (f) host::open_menu(*this, *f, {x, y});
}

// ---- the clock and the timers ----------------------------------------------------------------

int64_t host::now() {
  // Virtual time stands still until something moves it on, such as advance_clock, so headless runs
  // do not depend on the speed of the machine.
  if (headless()) return st().virtual_ms;
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - st().start)
      .count();
}

int64_t app::clock_ms() const { return host::now(); }

// Gives the earliest due time among timers that are enabled, have a positive interval and have a
// handler, or -1 when there is none. The time may already be past.
int64_t host::next_due() {
  int64_t best = -1;
  for (timer* t : st().timers)
    if (t->enabled_ && t->interval_ > 0 && t->on_timer && (best < 0 || t->due_ < best)) best = t->due_;
  return best;
}

// Fires at most one timer, the one longest overdue; on a tie the one earlier in the list wins. The
// conditions must match those of next_due, or advance_clock would step to a time at which nothing
// fires.
bool host::fire_due_timer() {
  const int64_t t_now = now();
  timer* due = nullptr;
  for (timer* t : st().timers)
    if (t->enabled_ && t->interval_ > 0 && t->on_timer && t->due_ <= t_now && (!due || t->due_ < due->due_)) due = t;
  if (!due) return false;
  // A handler that pumps messages can come back here before it has returned; that is reported as
  // an error rather than run recursively.
  if (due->running_)
    fail("timer " + due->name() + " fired again while its handler runs (the handler waits for "
         "messages while the timer is on)");
  // Counts from the due time to keep the rhythm: due at 100 with interval 50, firing at 120 gives
  // 150. When far behind, missed ticks fold into one: firing at 400 gives 401. The extra 1 also
  // stops a timer from firing again within the same millisecond while the virtual clock stands
  // still.
  due->due_ = std::max(due->due_ + due->interval_, t_now + 1);
  due->running_ = true;
  // The handler may delete its own timer, so running_ is touched afterwards only if the timer
  // still lives.
  std::weak_ptr<int> alive = due->life();
  call(due->on_timer, due);
  if (!alive.expired()) due->running_ = false;
  return true;
}

// Moves virtual time from one due time to the next, so handlers see the moment they were due.
// Advancing by 100 from 0 with a 30 ms timer fires at 30, 60 and 90, then sets the clock to 100.
// Messages are handled after each step.
void host::advance_clock(int64_t ms) {
  const int64_t target = st().virtual_ms + std::max<int64_t>(0, ms);
  for (;;) {
    const int64_t d = next_due();
    if (d < 0 || d > target) break;
    // An overdue timer must not turn the clock back.
    st().virtual_ms = std::max(st().virtual_ms, d);
    fire_due_timer();
    application().process_messages();
  }
  st().virtual_ms = target;
}

// ---- the message loop ------------------------------------------------------------------------

std::string host::waiting_for() {
  // Describes the wait for error texts and for the script. The innermost modal form is named
  // first, as it is the one that takes input.
  const host_state& s = st();
  if (!s.modal.empty()) {
    const form& m = *s.modal.back();
    return "the modal form \"" + plat_cp932_to_utf8(m.caption()) + "\" (" + m.name() + ") is open";
  }
  const form* m = application().main_form();
  return "the program waits for input" +
         (m ? " (main form \"" + plat_cp932_to_utf8(m->caption()) + "\")" : std::string());
}

// Only waits for or produces input; handling it is left to the next handle_one.
void host::wait_input() {
  if (const plat_display* d = plat_display_backend()) {
    // Until the display has input or the next timer is due.
    if (d->service) d->service();
    // The message is left in the queue (false), so that handle_one can take it.
    plat_msg m;
    if (plat_peek_message(m, false)) return;
    const int64_t due = next_due();
    int timeout = 250;
    // A timer due in 40 ms gives 40, an overdue one 0, and one due in a second is cut to 250, so
    // the loop wakes at least four times a second.
    if (due >= 0) timeout = static_cast<int>(std::clamp<int64_t>(due - now(), 0, 250));
    const int fd = d->fd ? d->fd() : -1;
    if (fd >= 0) {
      struct pollfd p {
        fd, POLLIN, 0
      };
      ::poll(&p, 1, timeout);
      // Lets the backend take in what woke the poll, so the next peek can see it.
      if (d->service) d->service();
    } else if (d->wait) {
      d->wait(waiting_for().c_str());
    }
    return;
  }
  // Headless there is nobody to wait for: with the script used up the wait would never end, so the
  // run fails and says what it was waiting for.
  if (!plat_script_peek()) fail("the run script has no action left while " + waiting_for(), 4);
  // Kept in a variable so that the c_str() passed below stays valid, and built before the action
  // changes what is open.
  const std::string what = waiting_for();
  plat_action a = plat_script_take(what.c_str(), script_verbs());
  perform(a);
}

// One due timer or one queued message handled: 0 when there was neither, 2 for the quit
// message.
int host::handle_one() {
  // Timers go before messages. A fired timer returns at once, so each call handles one thing.
  if (fire_due_timer()) return 1;
  plat_msg m;
  if (!plat_peek_message(m, true)) return 0;
  st().idle_polls = 0;
  if (m.message == PLAT_WM_QUIT) {
    // Both app::run and the loop in show_modal watch this flag, so one quit message unwinds nested
    // modal forms too.
    application().terminated_ = true;
    return 2;
  }
  plat_translate_message(m);
  // Holds back deletions until the dispatch is done, so a control released by its own handler
  // still exists while wndproc and its callers return.
  guard_begin();
  plat_dispatch_message(m);
  guard_end();
  return 1;
}

// Handles one timer or message, or waits when there is none. After a wait it returns without
// handling, so callers can check their own end conditions each time.
void app::handle_message() {
  if (!host::handle_one()) host::wait_input();
}

// Empties the queue without waiting, for program code that runs long or polls. It stops at the
// quit message and leaves the rest.
void app::process_messages() {
  host_state& s = host::st();
  bool any = false;
  for (int r; (r = host::handle_one()) != 0;) {
    any = true;
    if (r == 2) break;
  }
  // A program that polls for input the run script will never give would spin for ever.
  if (any || !headless() || plat_script_peek()) {
    s.idle_polls = 0;
  } else if (++s.idle_polls > kIdlePollsMax) {
    fail("the program keeps polling for input while the run script has no action left (" +
             host::waiting_for() + ")",
         4);
  }
}

// With no main form the loop still runs until something terminates the application.
void app::run() {
  if (main_) main_->show();  // minimised when its window state says so
  while (!terminated_) handle_message();
}

// std::exit does not unwind the stack, so local objects of the callers are not destroyed.
void app::halt(int code) {
  std::fflush(stdout);
  std::exit(code);
}

// The first form adopted becomes the main form. It is listed before on_create runs, so the handler
// can already find it.
void app::adopt(form* f) {
  forms_.push_back(f);
  if (!main_) main_ = f;
  host::call(f->on_create, f);
}

form* app::find_form(std::string_view name) const {
  // The size is compared first because std::equal reads as many characters from name as the form's
  // name has. Case is ignored.
  for (form* f : forms_)
    if (f->name().size() == name.size() && std::equal(f->name().begin(), f->name().end(), name.begin(),
                                                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b)); }))
      return f;
  return nullptr;
}

void app_reset() {
  app& a = application();
  host_state& s = host::st();
  s.modal.clear();
  // Closing the overlay invalidates the form that shows it, so this has to come before the forms
  // are deleted.
  host::close_overlay();
  // The form's destructor takes it out of forms_, which is what ends this loop. The last form goes
  // first.
  while (!a.forms_.empty()) {
    form* f = a.forms_.back();
    delete f;
  }
  a = app();
  s.graveyard.clear();
  s.timers.clear();
  // Takes the present moment, so the clock of the next run starts from zero.
  const auto keep_start = std::chrono::steady_clock::now();
  s = host_state{};
  s.start = keep_start;
  windows().clear();
  draw_log_reset();
}

int run_program(const std::function<void(app&)>& make_forms) {
  plat_run_begin();
  app& a = application();
  // Catches what is thrown outside run_handler, above all while the forms are being made. The
  // exception is shown, and the return value is 0 all the same.
  try {
    make_forms(a);
    a.run();
  } catch (const std::exception& e) {
    a.show_exception(e);
  }
  // The program is over: its forms go with it, so that nothing it made outlives the run.
  app_reset();
  return 0;
}

// ---- forms -----------------------------------------------------------------------------------

form::form(component* owner, std::string name) : control(owner, std::move(name)) {
  // Calls the base directly, so the form starts hidden without the overlay check and on_hide of
  // form::set_visible.
  control::set_visible(false);
  set_bounds(0, 0, 320, 240);
}

form::~form() {
  host_state& s = host::st();
  std::erase(s.modal, this);
  if (s.ov.f == this) host::close_overlay();
  std::erase(application().forms_, this);
  if (application().main_ == this) application().main_ = nullptr;
  // The handler runs with the window still there, but the form is already out of the application's
  // list, the modal stack and the overlay.
  fire(on_destroy);
  if (hwnd_) {
    // The entry goes first, so that a PLAT_WM_DESTROY sent during the destruction finds no form
    // and falls to the default procedure.
    windows().erase(hwnd_);
    const plat_hwnd h = hwnd_;
    hwnd_ = 0;
    plat_destroy_window(h);
  }
}

uint32_t form::default_color() const { return look::kFace; }

// The form's height includes the caption bar, except without a border, while control coordinates
// start below it. A form lower than its caption gets height 0, not a negative one.
rect form::client_rect() const {
  const int cap = border_ == border_style::none ? 0 : PLAT_CAPTION_HEIGHT;
  return {0, 0, width(), std::max(0, height() - cap)};
}

void form::set_client_size(int w, int h) {
  const int cap = border_ == border_style::none ? 0 : PLAT_CAPTION_HEIGHT;
  set_bounds(left(), top(), w, h + cap);
}

// Ordinary and extended style bits share one word, as plat_create_window is given a single style
// value. Topmost is added last because it goes with any border.
unsigned form::style_bits() const {
  unsigned s = 0;
  switch (border_) {
    case border_style::none: s = PLAT_WS_POPUP; break;
    case border_style::single: s = PLAT_WS_CAPTION | PLAT_WS_SYSMENU | PLAT_WS_MINIMIZEBOX; break;
    case border_style::dialog: s = PLAT_WS_CAPTION | PLAT_WS_SYSMENU | PLAT_WS_EX_DLGMODALFRAME; break;
    case border_style::tool_window: s = PLAT_WS_CAPTION | PLAT_WS_SYSMENU | PLAT_WS_EX_TOOLWINDOW; break;
    case border_style::size_tool_window:
      s = PLAT_WS_CAPTION | PLAT_WS_SYSMENU | PLAT_WS_SIZEFRAME | PLAT_WS_EX_TOOLWINDOW;
      break;
    default: s = PLAT_WS_OVERLAPPEDWINDOW; break;
  }
  if (style_ == form_style::stay_on_top) s |= PLAT_WS_EX_TOPMOST;
  return s;
}

// Windows are made on first need, so calling this again does nothing. Until the entry is put in
// windows(), messages sent during creation go to the default procedure.
void form::make_window() {
  if (hwnd_) return;
  plat_register_class(kFormClass, 0, host::wndproc);
  // Tool windows and the other forms belong to the main form on the screen.
  form* main = application().main_form();
  // The main form's own window may not exist yet; this window then has no owner.
  const plat_hwnd owner = main && main != this && main->hwnd_ ? main->hwnd_ : 0;
  // While moving_ is set, wndproc ignores PLAT_WM_SIZE, so the form's own changes are not taken
  // for a resize by the user.
  moving_ = true;
  hwnd_ = plat_create_window(kFormClass, caption(), style_bits(), left(), top(), width(), height(), owner);
  moving_ = false;
  windows()[hwnd_] = this;
  dirty_ = true;
}

// Makes the window if need be, even for a hidden form. The handle changes when the border or form
// style does, so callers should not keep it.
plat_hwnd form::handle() {
  make_window();
  return hwnd_;
}

void form::sync_window() {
  if (!hwnd_) return;
  moving_ = true;
  plat_move_window(hwnd_, left(), top(), width(), height(), true);
  moving_ = false;
}

void form::set_caption(std::string_view t) {
  control::set_caption(t);
  if (hwnd_) plat_set_window_text(hwnd_, caption());
}

void form::set_border_style(fh::border_style b) {
  if (b == border_) return;
  // Must be taken before border_ changes, as client_rect depends on it. A 300 by 200 client area
  // stays that size; only the caption height is added or dropped.
  const rect before = client_rect();
  border_ = b;
  // The window takes the new frame: it is made again around the same client area.
  set_bounds(left(), top(), before.width(), before.height() + (b == border_style::none ? 0 : PLAT_CAPTION_HEIGHT));
  if (hwnd_) {
    const bool shown = visible();
    windows().erase(hwnd_);
    const plat_hwnd old = hwnd_;
    hwnd_ = 0;
    plat_destroy_window(old);
    make_window();
    // Shows the new window directly: visible() is still true, so set_visible would return early,
    // and on_show must not fire a second time.
    if (shown) plat_show_window(hwnd_, state_ == window_state::minimized ? PLAT_SW_MINIMIZE : PLAT_SW_SHOWNORMAL);
  }
}

void form::set_form_style(fh::form_style s) {
  if (s == style_) return;
  style_ = s;
  // The style bits are given at creation, so the window is made again. Its entry and hwnd_ are
  // cleared before the old one is destroyed, so that PLAT_WM_DESTROY does not reach the form.
  if (hwnd_) {
    const bool shown = visible();
    windows().erase(hwnd_);
    const plat_hwnd old = hwnd_;
    hwnd_ = 0;
    plat_destroy_window(old);
    make_window();
    if (shown) plat_show_window(hwnd_, state_ == window_state::minimized ? PLAT_SW_MINIMIZE : PLAT_SW_SHOWNORMAL);
  }
}

fh::window_state form::window_state() const {
  // While shown, the window itself is asked, as its state can change without set_window_state. A
  // hidden form reports the state it will be shown in.
  if (hwnd_ && visible()) return plat_is_iconic(hwnd_) ? window_state::minimized : window_state::normal;
  return state_;
}

void form::set_window_state(fh::window_state s) {
  // Remembered even while hidden; set_visible applies it at the next show.
  state_ = s;
  if (hwnd_ && visible()) plat_show_window(hwnd_, s == window_state::minimized ? PLAT_SW_MINIMIZE : PLAT_SW_SHOWNORMAL);
}

void form::set_visible(bool v) {
  if (v == visible()) return;
  control::set_visible(v);
  if (v) {
    make_window();
    // A window made earlier may still have old bounds, so they are passed on before it is shown.
    sync_window();
    plat_show_window(hwnd_, state_ == window_state::minimized ? PLAT_SW_MINIMIZE : PLAT_SW_SHOWNORMAL);
    if (state_ != window_state::minimized) plat_set_focus(hwnd_);
    // The first focusable control gets the focus, but a control that already holds it keeps it
    // across hide and show.
    if (!active_) host::tab_focus(*this, false);
    fire(on_show);
  } else {
    if (host::st().ov.f == this) host::close_overlay();
    if (hwnd_) plat_show_window(hwnd_, PLAT_SW_HIDE);
    fire(on_hide);
  }
}

void form::bring_to_front() {
  if (hwnd_) {
    plat_bring_to_top(hwnd_);
    if (visible()) plat_set_focus(hwnd_);
  }
}

void form::set_active_control(control* c) {
  // Controls of other forms are refused; null is allowed and clears the focus.
  if (c && c->parent_form() != this) return;
  host::move_focus(*this, c);
}

void form::paint(painter& p) { p.fill(client_rect(), color()); }

// Paints at once, even when the form is hidden. The surface is looked up by window handle, so
// fetch it again after a style change has replaced the window.
const plat_surface& form::snapshot() {
  make_window();
  host::paint_form(*this);
  return *plat_window_surface(hwnd_);
}

void form::close() {
  // Only sets the result: the loop in show_modal then asks on_close_query and on_close, so they
  // are not run twice.
  if (modal_) {
    modal_result = mr_cancel;
    return;
  }
  bool can = true;
  if (on_close_query) host::run_handler([&] { on_close_query(this, can); });
  if (!can) return;
  close_action a = close_action::hide;
  if (on_close) host::run_handler([&] { on_close(this, a); });
  app& ap = application();
  // Worked out before the action, which may hide or release the form. Closing the main form ends
  // the program unless the action is none.
  const bool main = ap.main_form() == this;
  switch (a) {
    case close_action::none: return;
    case close_action::minimize: set_window_state(window_state::minimized); break;
    case close_action::free: release(); break;
    default: hide(); break;
  }
  if (main) ap.terminate();
}

int form::show_modal() {
  if (visible() || modal_) throw exception(sj("表示中のウィンドウはモーダルにできません"));
  host_state& s = host::st();
  host::close_overlay();
  // The form that has the focus now gets it back at the end.
  form* before = nullptr;
  for (form* f : application().forms())
    if (f->hwnd_ && f->hwnd_ == plat_get_focus()) before = f;
  // Set before show(), so that a close() called from on_show already sets the result instead of
  // hiding the form.
  modal_ = true;
  modal_result = mr_none;
  s.modal.push_back(this);
  plat_record("modal", plat_cp932_to_utf8(caption()));
  show();
  bring_to_front();
  // Handlers run by the loop may delete this form. After that no member may be touched, so the
  // loop returns mr_cancel at once.
  std::weak_ptr<int> alive = life();
  app& a = application();
  for (;;) {
    a.handle_message();
    if (alive.expired()) return mr_cancel;
    if (a.terminated()) {
      if (modal_result == mr_none) modal_result = mr_cancel;
      break;
    }
    // A handler that hides the form without setting a result counts as cancelling.
    if (!visible() && modal_result == mr_none) modal_result = mr_cancel;
    if (modal_result == mr_none) continue;
    // The form may refuse to close: its result is then taken back.
    bool can = true;
    if (on_close_query) host::run_handler([&] { on_close_query(this, can); });
    close_action act = close_action::hide;
    if (can && on_close) host::run_handler([&] { on_close(this, act); });
    if (alive.expired()) return mr_cancel;
    if (!can || act == close_action::none) {
      modal_result = mr_none;
      continue;
    }
    if (act == close_action::free) release();
    break;
  }
  std::erase(s.modal, this);
  modal_ = false;
  // Copied before hide(), because on_hide runs program code that could change it.
  const int result = modal_result;
  hide();
  if (before && before != this && before->visible()) before->bring_to_front();
  return result;
}

// ---- input of the forms' windows -------------------------------------------------------------

form* host::form_of(plat_hwnd w) {
  auto it = windows().find(w);
  return it == windows().end() ? nullptr : it->second;
}

bool host::blocked(const form& f) {
  const host_state& s = st();
  // Only the innermost modal form takes input. If A opens B, the stack is A, B and A is blocked;
  // once B is erased, A is last and works again.
  return !s.modal.empty() && s.modal.back() != &f;
}

intptr_t host::wndproc(plat_hwnd w, unsigned msg, uintptr_t wp, intptr_t lp) {
  form* f = form_of(w);
  if (!f) return plat_def_window_proc(w, msg, wp, lp);
  // The halves are sign-extended, because a captured mouse can be left of or above the window:
  // 0xFFFB means -5.
  const point p{static_cast<int16_t>(plat_lo_word(lp)), static_cast<int16_t>(plat_hi_word(lp))};
  switch (msg) {
    case PLAT_WM_PAINT:
      paint_form(*f);
      return 0;
    case PLAT_WM_SIZE: {
      if (f->moving_) return 0;
      // The message carries the client size, so the caption height is added before it is compared
      // with or stored as the form's height.
      const int cap = f->border_ == border_style::none ? 0 : PLAT_CAPTION_HEIGHT;
      const int cw = plat_lo_word(lp), chh = plat_hi_word(lp);
      if (cw == f->width() && chh + cap == f->height()) return 0;
      f->moving_ = true;  // the window has that size already
      f->control::set_bounds(f->left(), f->top(), cw, chh + cap);
      f->moving_ = false;
      call(f->on_resize, f);
      return 0;
    }
    case PLAT_WM_CLOSE:
      if (blocked(*f)) return 0;
      run_handler([&] { f->close(); });
      return 0;
    // Reached when the window goes by another way than the form's own code. Clearing hwnd_ lets
    // make_window create a new one later.
    case PLAT_WM_DESTROY:
      windows().erase(w);
      f->hwnd_ = 0;
      return 0;
    case PLAT_WM_LBUTTONDOWN: case PLAT_WM_LBUTTONUP: case PLAT_WM_LBUTTONDBLCLK:
    case PLAT_WM_RBUTTONDOWN: case PLAT_WM_RBUTTONUP: case PLAT_WM_RBUTTONDBLCLK:
    case PLAT_WM_MBUTTONDOWN: case PLAT_WM_MBUTTONUP: case PLAT_WM_MOUSEMOVE: case PLAT_WM_MOUSEWHEEL:
      mouse(*f, msg, wp, p);
      return 0;
    case PLAT_WM_KEYDOWN: case PLAT_WM_KEYUP: case PLAT_WM_CHAR:
      key(*f, msg, static_cast<unsigned>(wp));
      return 0;
    case kScriptMessage:
      script_message(*f, wp);
      return 0;
    default:
      return plat_def_window_proc(w, msg, wp, lp);
  }
}

void host::mouse(form& f, unsigned msg, uintptr_t wp, point p) {
  // Presses, releases and the wheel beep on a form behind a modal one; moves are dropped silently.
  if (blocked(f)) {
    if (msg != PLAT_WM_MOUSEMOVE) plat_beep(0);
    return;
  }
  // An open list or menu sees the mouse first, and true means it used the message.
  if (st().ov.f && overlay_mouse(f, msg, p)) return;
  const shift_state s = mouse_shift(wp);
  auto target_at = [&]() -> control* {
    control* c = control_at(f, p);
    return c ? c : &f;
  };
  // A control counts as disabled when any of its parents is.
  auto usable = [](control* c) {
    for (control* q = c; q; q = q->parent())
      if (!q->enabled()) return false;
    return true;
  };
  const bool dbl = msg == PLAT_WM_LBUTTONDBLCLK || msg == PLAT_WM_RBUTTONDBLCLK;
  switch (msg) {
    case PLAT_WM_LBUTTONDOWN: case PLAT_WM_RBUTTONDOWN: case PLAT_WM_MBUTTONDOWN:
    case PLAT_WM_LBUTTONDBLCLK: case PLAT_WM_RBUTTONDBLCLK: {
      control* c = target_at();
      if (!usable(c)) return;
      const mouse_button b = msg == PLAT_WM_LBUTTONDOWN || msg == PLAT_WM_LBUTTONDBLCLK ? mouse_button::left
                             : msg == PLAT_WM_MBUTTONDOWN                               ? mouse_button::middle
                                                                                        : mouse_button::right;
      // From here on, moves and the release go to this control even when the mouse leaves it or
      // the window.
      f.captured_ = c;
      plat_set_capture(f.hwnd_);
      // Done before mouse_down, so the control losing the focus runs its on_exit before the press
      // takes effect.
      if (c->can_focus() && b == mouse_button::left) move_focus(f, c);
      const point q = c->from_form(p);
      if (dbl && c->takes_double()) {
        // The press of a double click is sent with ss_double, and dbl_click itself waits for the
        // left button's release. The handler may delete the control, hence the check.
        std::weak_ptr<int> alive = c->life();
        c->mouse_down(b, s | ss_double, q.x, q.y);
        if (!alive.expired()) {
          c->pressed_ = false;
          if (b == mouse_button::left) c->dbl_pending_ = true;
        }
      } else {
        c->mouse_down(b, s, q.x, q.y);
      }
      return;
    }
    case PLAT_WM_MOUSEMOVE: {
      control* c = f.captured_ ? f.captured_ : target_at();
      const point q = c->from_form(p);
      c->mouse_move(s, q.x, q.y);
      return;
    }
    case PLAT_WM_LBUTTONUP: case PLAT_WM_RBUTTONUP: case PLAT_WM_MBUTTONUP: {
      control* c = f.captured_ ? f.captured_ : target_at();
      // Cleared before mouse_up runs, so that messages handled inside the handler are not sent to
      // this control any more.
      f.captured_ = nullptr;
      plat_release_capture();
      if (!usable(c)) return;
      const mouse_button b = msg == PLAT_WM_LBUTTONUP ? mouse_button::left
                             : msg == PLAT_WM_MBUTTONUP ? mouse_button::middle
                                                        : mouse_button::right;
      const point q = c->from_form(p);
      std::weak_ptr<int> alive = c->life();
      c->mouse_up(b, s, q.x, q.y);
      if (alive.expired()) return;
      if (c->dbl_pending_ && b == mouse_button::left) {
        c->dbl_pending_ = false;
        c->dbl_click();
        if (alive.expired()) return;
      }
      // The menu opens on release, and the nearest one counts: the control's own, else that of its
      // parents up to the form.
      if (b == mouse_button::right)
        for (control* k = c; k; k = k->parent())
          if (k->popup_menu()) {
            open_menu(*k->popup_menu(), f, p);
            break;
          }
      return;
    }
    case PLAT_WM_MOUSEWHEEL: {
      control* c = target_at();
      // The high word is the signed wheel movement: 0xFF88 becomes -120.
      if (usable(c)) c->wheel(static_cast<int16_t>(wp >> 16));
      return;
    }
    default:
      return;
  }
}

void host::move_focus(form& f, control* to) {
  control* old = f.active_;
  if (old == to) return;
  // Set before the handlers, so that they see the new active control and a repeated call for the
  // same target returns early.
  f.active_ = to;
  std::weak_ptr<int> old_alive = old ? old->life() : std::weak_ptr<int>();
  if (old && !old_alive.expired()) {
    old->focus_changed(false);
    old->invalidate();
    old->fire(old->on_exit);
  }
  // on_exit may have moved the focus elsewhere; this control is then not entered.
  if (to && f.active_ == to) {
    to->focus_changed(true);
    to->invalidate();
    to->fire(to->on_enter);
  }
}

namespace {

// Lists controls depth first, parents before children, which makes the tab order. A hidden or
// disabled parent drops everything inside it.
void focusable(control& c, std::vector<control*>& out) {
  for (control* k : c.controls()) {
    if (!k->visible() || !k->enabled()) continue;
    if (k->can_focus()) out.push_back(k);
    focusable(*k, out);
  }
}

}  // namespace

void host::tab_focus(form& f, bool back) {
  std::vector<control*> all;
  focusable(f, all);
  if (all.empty()) return;
  auto it = std::find(all.begin(), all.end(), f.active_);
  size_t i = 0;
  if (it != all.end()) {
    const size_t at = static_cast<size_t>(it - all.begin());
    // Wraps at both ends. With three controls, back from 0 gives (0 + 3 - 1) % 3 = 2; adding the
    // size keeps the unsigned value from going below zero. If the active control is not listed,
    // the walk starts at the first, or backwards at the last.
    i = back ? (at + all.size() - 1) % all.size() : (at + 1) % all.size();
  } else if (back) {
    i = all.size() - 1;
  }
  move_focus(f, all[i]);
}

namespace {

// The shortcut text of a key with the modifiers held: "Ctrl+A", "Shift+F5" ...
bool shortcut_is(const std::string& sc, unsigned key, shift_state s) {
  // The modifiers are put in one fixed order, so a stored text must use it as well: "Ctrl+Shift+A"
  // matches, "Shift+Ctrl+A" does not. Case does not matter, but the held modifiers must be exactly
  // those named.
  std::string want;
  if (s & ss_ctrl) want += "ctrl+";
  if (s & ss_shift) want += "shift+";
  if (s & ss_alt) want += "alt+";
  if (key >= PLAT_VK_F1 && key < PLAT_VK_F1 + 12)
    want += "f" + std::to_string(key - PLAT_VK_F1 + 1);
  else if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
    want += static_cast<char>(std::tolower(static_cast<int>(key)));
  else
    return false;
  std::string have;
  for (char c : sc) have += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return !have.empty() && have == want;
}

}  // namespace

bool host::shortcut(form& f, unsigned key, shift_state s) {
  // Searches the menus from the active control up to the form and runs the first match. Hidden and
  // disabled items do not count, and the menu need not be open.
  for (control* c = f.active_ ? f.active_ : &f; c; c = c->parent()) {
    fh::popup_menu* m = c->popup_menu();
    if (!m) continue;
    for (menu_item* it : m->items)
      if (it->visible && it->enabled && shortcut_is(it->shortcut, key, s)) {
        call(it->on_click, it);
        return true;
      }
  }
  return false;
}

void host::key(form& f, unsigned msg, unsigned code) {
  host_state& s = st();
  // Tracked before the blocked check, so that a modifier released while a modal form is open does
  // not stay held.
  if (code == PLAT_VK_SHIFT) s.shift = msg == PLAT_WM_KEYDOWN;
  if (code == PLAT_VK_CONTROL) s.ctrl = msg == PLAT_WM_KEYDOWN;
  if (code == PLAT_VK_MENU && msg != PLAT_WM_CHAR) s.alt = msg == PLAT_WM_KEYDOWN;
  if (blocked(f)) return;
  if (s.ov.f && msg == PLAT_WM_KEYDOWN && overlay_key(code)) return;
  // While an overlay is open, characters are swallowed so that they do not reach the control
  // behind it.
  if (s.ov.f && msg == PLAT_WM_CHAR) return;
  const shift_state sh = held_keys();
  control* c = f.active_ ? f.active_ : &f;
  // A preview handler may delete the control, so this is tested before the control gets the key.
  std::weak_ptr<int> alive = c->life();
  if (msg == PLAT_WM_CHAR) {
    char k = static_cast<char>(code & 0xFF);
    // The form sees the key first and can set k to 0 to swallow it. The form is skipped when it is
    // itself the target, or it would get the key twice.
    if (f.key_preview && c != &f && f.on_key_press) run_handler([&] { f.on_key_press(&f, k); });
    if (k == 0 || alive.expired()) return;
    c->key_press(k);
    return;
  }
  unsigned k = code;
  if (msg == PLAT_WM_KEYUP) {
    if (f.key_preview && c != &f && f.on_key_up) run_handler([&] { f.on_key_up(&f, k, sh); });
    if (k != 0 && !alive.expired()) c->key_up(k, sh);
    return;
  }
  if (f.key_preview && c != &f && f.on_key_down) run_handler([&] { f.on_key_down(&f, k, sh); });
  if (k == 0 || alive.expired()) return;
  // Shortcuts are tried before the control, and only with Ctrl or Alt held.
  if ((sh & (ss_ctrl | ss_alt)) && shortcut(f, k, sh)) return;
  // The control sets k to 0 when it has used the key, which keeps the form's own keys from acting
  // too.
  c->key_down(k, sh);
  if (k == 0) return;
  // What no control took: the form's own keys.
  if (k == PLAT_VK_TAB) {
    tab_focus(f, (sh & ss_shift) != 0);
  } else if (k == PLAT_VK_RETURN || k == PLAT_VK_ESCAPE) {
    // The controls are collected first, because pressing a button may change the tree being
    // walked. The first matching button in tree order is pressed: the default one for Return, the
    // cancel one for Escape.
    std::vector<control*> all;
    std::function<void(control&)> walk = [&](control& p) {
      for (control* q : p.controls()) {
        if (q->showing() && q->enabled()) all.push_back(q);
        walk(*q);
      }
    };
    walk(f);
    for (control* q : all)
      if (auto* b = dynamic_cast<button*>(q); b && (k == PLAT_VK_RETURN ? b->is_default : b->cancel)) {
        b->press();
        break;
      }
  }
}

// ---- the overlay: a dropped list, a popup menu -----------------------------------------------

void host::close_overlay() {
  overlay& ov = st().ov;
  // Kept before the reset wipes it. With no overlay open this does nothing, so it can be called at
  // any time.
  form* f = ov.f;
  ov = overlay{};
  if (f) f->invalidate();
}

void host::open_combo(combo_box& c) {
  form* f = c.parent_form();
  if (!f || c.items().empty()) return;
  close_overlay();
  overlay& ov = st().ov;
  // A count of 8 with 3 items gives 3 rows; a count of 0 still gives one.
  const int rows = std::min(std::max(1, c.drop_down_count), static_cast<int>(c.items().size()));
  // The same row height is worked out in paint_overlay, overlay_row, overlay_mouse and
  // overlay_key; change them together, or clicks land on the wrong row.
  const int ih = c.font().raster().height + 2;
  const point o = c.to_form({0, c.height()});
  int top = o.y;
  const int h = rows * ih + 2;
  // Opens upwards only if the list does not fit below and does fit above. With the combo's bottom
  // at 200, its height 20, a list of 62 and a client height of 240, 262 is too low, so top becomes
  // 118.
  if (top + h > f->client_height() && o.y - c.height() - h >= 0) top = o.y - c.height() - h;
  ov.f = f;
  ov.combo = &c;
  ov.area = {o.x, top, o.x + c.width(), top + h};
  ov.hot = c.item_index();
  // Scrolls so that the chosen item shows without blank rows at the end: 20 items, 8 rows and
  // index 18 give 12; no choice (-1) gives 0.
  ov.top = std::clamp(c.item_index(), 0, std::max(0, static_cast<int>(c.items().size()) - rows));
  f->invalidate();
}

void host::open_menu(popup_menu& m, form& f, point at) {
  close_overlay();
  overlay& ov = st().ov;
  for (menu_item* it : m.items)
    if (it->visible) ov.shown.push_back(it);
  if (ov.shown.empty()) return;
  call(m.on_popup, &m);
  const ras_font rf = fh::font{}.raster();
  int w = 60;
  // The 40 leaves room for the margins and a gap between caption and shortcut: widths of 80 and 30
  // give 150.
  for (menu_item* it : ov.shown) w = std::max(w, ras_text_width(rf, it->caption) + ras_text_width(rf, it->shortcut) + 40);
  const int h = static_cast<int>(ov.shown.size()) * (rf.height + 6) + 4;
  // Shifts the menu left or up to stay inside the form: at 300 in a form 320 wide, a menu 100 wide
  // starts at 220. One larger than the form starts at 0.
  int x = std::min(at.x, std::max(0, f.width() - w)), y = std::min(at.y, std::max(0, f.client_height() - h));
  // The overlay counts as open once f is set, as input and painting test it.
  ov.f = &f;
  ov.menu = &m;
  ov.area = {x, y, x + w, y + h};
  plat_record("popup", m.name());
  f.invalidate();
}

void host::paint_overlay(form& f) {
  overlay& ov = st().ov;
  if (ov.f != &f) return;
  plat_surface* s = plat_window_surface(f.hwnd_);
  if (!s) return;
  painter p{*s, {0, 0}, {0, 0, s->width, s->height}};
  p.fill(ov.area, look::kWhite);
  p.frame(ov.area, look::kDark, look::kDark);
  if (ov.combo) {
    const fh::font& fo = ov.combo->font();
    const int ih = fo.raster().height + 2;
    const int n = static_cast<int>(ov.combo->items().size());
    // Stops at the first row that would not fit whole. The extra pixel is the frame line, which
    // overlay_row also subtracts.
    for (int i = ov.top, y = ov.area.top + 1; i < n && y + ih <= ov.area.bottom; ++i, y += ih) {
      const rect row{ov.area.left + 1, y, ov.area.right - 1, y + ih};
      if (i == ov.hot) p.fill(row, look::kSelect);
      p.text(row.left + 2, y + 1, ov.combo->items()[static_cast<size_t>(i)], fo, i == ov.hot ? look::kWhite : fo.color, &row);
    }
  } else if (ov.menu) {
    const fh::font fo{};
    const int ih = fo.raster().height + 6;
    for (size_t i = 0; i < ov.shown.size(); ++i) {
      const int y = ov.area.top + 2 + static_cast<int>(i) * ih;
      const rect row{ov.area.left + 2, y, ov.area.right - 2, y + ih};
      const bool hot = static_cast<int>(i) == ov.hot;
      if (hot) p.fill(row, look::kSelect);
      // A disabled item stays grey even under the highlight.
      const uint32_t ink = !ov.shown[i]->enabled ? look::kGrey : hot ? look::kWhite : look::kText;
      p.text(row.left + 16, y + 3, ov.shown[i]->caption, fo, ink, &row);
      p.text(row.right - 8 - ras_text_width(fo.raster(), ov.shown[i]->shortcut), y + 3, ov.shown[i]->shortcut, fo, ink, &row);
    }
  }
}

namespace {

// Gives the item index, not the row on the screen, or -1 when no item is there. For a list at 100
// with row height 14 scrolled to 3, y = 130 gives 3 + 29 / 14 = 5.
int overlay_row(const overlay& ov, point p) {
  if (!ov.area.contains(p.x, p.y)) return -1;
  if (ov.combo) {
    const int ih = ov.combo->font().raster().height + 2;
    const int i = ov.top + (p.y - ov.area.top - 1) / ih;
    return i < static_cast<int>(ov.combo->items().size()) ? i : -1;
  }
  const int ih = fh::font{}.raster().height + 6;
  const int i = (p.y - ov.area.top - 2) / ih;
  return i >= 0 && i < static_cast<int>(ov.shown.size()) ? i : -1;
}

}  // namespace

void host::choose_overlay(int i) {
  // Works on a copy, because the overlay is closed before the handler runs; the handler may then
  // open another one. An index of -1 or a disabled menu item just closes it.
  overlay ov = st().ov;
  close_overlay();
  if (ov.combo && i >= 0) {
    ov.combo->set_focus();
    ov.combo->choose(i);
  } else if (ov.menu && i >= 0 && i < static_cast<int>(ov.shown.size()) && ov.shown[static_cast<size_t>(i)]->enabled) {
    call(ov.shown[static_cast<size_t>(i)]->on_click, ov.shown[static_cast<size_t>(i)]);
  }
}

bool host::overlay_mouse(form& f, unsigned msg, point p) {
  overlay& ov = st().ov;
  if (ov.f != &f) {
    // A press in another form closes the overlay but still goes on to that form's control.
    if (msg != PLAT_WM_MOUSEMOVE) close_overlay();
    return false;
  }
  const int row = overlay_row(ov, p);
  switch (msg) {
    case PLAT_WM_MOUSEMOVE:
      if (row >= 0 && row != ov.hot) {
        ov.hot = row;
        f.invalidate();
      }
      // Outside the rows, moves go on to a control only while it holds the capture.
      return row >= 0 || f.captured_ == nullptr;
    case PLAT_WM_MOUSEWHEEL:
      if (ov.combo) {
        const int n = static_cast<int>(ov.combo->items().size());
        const int rows = std::max(1, (ov.area.height() - 2) / (ov.combo->font().raster().height + 2));
        ov.top = std::clamp(ov.top - (p.y >= 0 ? 1 : 1), 0, std::max(0, n - rows));
        f.invalidate();
      }
      return true;
    case PLAT_WM_LBUTTONUP: case PLAT_WM_RBUTTONUP:
      // Items are chosen on release, so one can press, drag to a row and let go. The capture is
      // dropped first, since this release will not reach the control that took it.
      if (row >= 0) {
        f.captured_ = nullptr;
        plat_release_capture();
        choose_overlay(row);
        return true;
      }
      // The release that ends the press which opened the list must still reach the captured
      // control.
      return f.captured_ == nullptr;
    default:
      if (row >= 0) return true;
      // A press outside closes it; a press on the combo itself is the combo's.
      if (ov.combo && control_at(f, p) == ov.combo) return false;
      close_overlay();
      return false;
  }
}

bool host::overlay_key(unsigned key) {
  overlay& ov = st().ov;
  const int n = ov.combo ? static_cast<int>(ov.combo->items().size()) : static_cast<int>(ov.shown.size());
  switch (key) {
    case PLAT_VK_ESCAPE: close_overlay(); return true;
    case PLAT_VK_RETURN: choose_overlay(ov.hot); return true;
    case PLAT_VK_UP: case PLAT_VK_DOWN:
      // With nothing highlighted (-1), either arrow goes to item 0. The ends do not wrap.
      ov.hot = std::clamp(ov.hot + (key == PLAT_VK_DOWN ? 1 : -1), 0, std::max(0, n - 1));
      if (ov.combo) {
        const int rows = std::max(1, (ov.area.height() - 2) / (ov.combo->font().raster().height + 2));
        if (ov.hot < ov.top) ov.top = ov.hot;
        // Scrolls just far enough: with 8 rows from 0, moving to item 8 sets top to 1.
        if (ov.hot >= ov.top + rows) ov.top = ov.hot - rows + 1;
      }
      if (ov.f) ov.f->invalidate();
      return true;
    // An open menu swallows all other keys, while a dropped list lets them through to the control.
    default: return ov.menu != nullptr;
  }
}

// ---- message boxes ---------------------------------------------------------------------------

void host::paint_dirty() {
  for (form* f : application().forms())
    if (f->dirty_ && f->visible()) paint_form(*f);
}

int message_box(std::string_view text, std::string_view caption, unsigned type) {
  // Brings the visible forms up to date first, so that the box does not stand over an old picture.
  host::paint_dirty();
  if (headless() && !plat_script_peek()) {
    // The text is recorded before failing, so the record shows which box nobody answered.
    plat_record("mbox", plat_cp932_to_utf8(caption) + " | " + plat_cp932_to_utf8(text));
    fail("the run script has no action left for the message box \"" + plat_cp932_to_utf8(caption) +
             "\": " + plat_cp932_to_utf8(text),
         4);
  }
  // A string_view need not end in a null character, so copies are made for the C strings below.
  const std::string t(text), c(caption);
  return plat_message_box(t.c_str(), c.c_str(), type);
}

}  // namespace fh
