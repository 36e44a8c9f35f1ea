// The run script's form actions (docs/formhost.md): each becomes the window messages a user's
// act gives (posted to the form's window, handled in order by the message loop) or, for the
// acts that have no message of their own (the focus, a choice in a list, the clock), the
// host's own routine for it. A control is named by its path: "FORM.NAME" or just "NAME".
#include <algorithm>

#include "toolkit/forms/form_internal.h"
#include "platform/plat_file.h"
#include "platform/plat_png.h"
#include "platform/plat_text.h"

namespace fh {

namespace {

using args_t = std::vector<std::string>;

// Ends the run through fail with its default exit code 3. Since it never returns, the functions
// below can end in a call to it without a return value, and the lines after a check may rely on
// what it tested.
[[noreturn]] void bad(const plat_action& a, const std::string& why) {
  fail("run script line " + std::to_string(a.line) + ": \"" + a.verb + "\" " + why);
}

std::string u8(std::string_view cp) { return plat_cp932_to_utf8(cp); }

// Ignores case byte by byte. The sizes are compared first because std::equal reads as many
// characters of b as a has, and the casts keep bytes above 0x7F from reaching tolower as negative
// values.
bool same(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// A caption as the user reads it: without the '&' of its accelerator.
std::string shown_caption(std::string_view cp932) {
  // "&Open" becomes "Open" and "A && B" becomes "A & B", since the character after an '&' is
  // copied without being looked at; an '&' at the very end stays. Double-byte characters are
  // copied whole, and the conversion to UTF-8 comes last because the loop works on CP932 bytes.
  std::string out;
  for (size_t i = 0; i < cp932.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(cp932[i]);
    if (plat_is_lead_byte(c) && i + 1 < cp932.size()) {
      out += cp932.substr(i, 2);
      ++i;
    } else if (c == '&' && i + 1 < cp932.size()) {
      out += cp932[++i];
    } else {
      out += static_cast<char>(c);
    }
  }
  return u8(out);
}

// The name used in messages and state records: "FORM.NAME" for a control on a form, the bare name
// for a form itself or a control without one.
std::string what(const control& c) {
  const form* f = c.parent_form();
  return f && f != &c ? f->name() + "." + c.name() : c.name();
}

// Searches depth first: a child is compared before its own descendants, and those before its next
// sibling, so the first of several equal names in that order wins. c itself is not compared.
control* find_in(control& c, std::string_view name) {
  for (control* k : c.controls()) {
    if (same(k->name(), name)) return k;
    if (control* d = find_in(*k, name)) return d;
  }
  return nullptr;
}

// Null when nothing has the focus, when the focused window belongs to no form of the host, or when
// its form is hidden.
form* focused_form() {
  const plat_hwnd h = plat_get_focus();
  form* f = h ? host::form_of(h) : nullptr;
  return f && f->visible() ? f : nullptr;
}

// The form the keyboard's input goes to: the innermost modal form, the focused form, the main
// form.
form* input_form(const plat_action& a) {
  const host_state& s = host::st();
  if (!s.modal.empty()) return s.modal.back();
  if (form* f = focused_form()) return f;
  form* m = application().main_form();
  if (m && m->visible()) return m;
  bad(a, "finds no form shown to take the keys");
}

// The forms in the order a bare name is looked for in: the modal forms (innermost first), the
// focused form, the main form, then the others in their order of creation.
std::vector<form*> search_order() {
  // Each form is added once, at its earliest place, and a null focused or main form is skipped.
  // Hidden forms are in the list too, so a name can resolve to one; input_ready refuses it later.
  std::vector<form*> out;
  auto add = [&](form* f) {
    if (f && std::find(out.begin(), out.end(), f) == out.end()) out.push_back(f);
  };
  const host_state& s = host::st();
  for (auto it = s.modal.rbegin(); it != s.modal.rend(); ++it) add(*it);
  add(focused_form());
  add(application().main_form());
  for (form* f : application().forms()) add(f);
  return out;
}

control& resolve(const plat_action& a, const std::string& path) {
  // The path is split at its first dot. With a form name only the first form of that name is
  // searched; a bare name is tried on each form in turn, the form's own name before its controls,
  // so a control on the innermost modal form wins over one of the same name on the main form.
  const size_t dot = path.find('.');
  if (dot != std::string::npos) {
    const std::string fn = path.substr(0, dot), cn = path.substr(dot + 1);
    form* f = nullptr;
    // The first in the search order: a modal form before a hidden one of the same name.
    for (form* g : search_order())
      if (!f && same(g->name(), fn)) f = g;
    if (!f) bad(a, "names form " + fn + ", which does not exist");
    control* c = find_in(*f, cn);
    if (!c) bad(a, "names control " + cn + ", which form " + f->name() + " does not have");
    return *c;
  }
  for (form* f : search_order()) {
    if (same(f->name(), path)) return *f;
    if (control* c = find_in(*f, path)) return *c;
  }
  bad(a, "names control " + path + ", which no form has");
}

// A bare name can match a control before a form further down the search order, hence the check
// that the result really is a form.
form& form_arg(const plat_action& a, size_t i) {
  if (a.args.size() <= i) bad(a, "needs the name of a form");
  form* f = dynamic_cast<form*>(&resolve(a, a.args[i]));
  if (!f) bad(a, "needs a form; " + a.args[i] + " is a control");
  return *f;
}

// The form shown and taking input (no modal form above it).
form& input_ready(const plat_action& a, control& c) {
  // Every check comes before the act posts or changes anything, so a script cannot act on what a
  // user could not reach: the form must be shown and not minimized, no modal form may block it,
  // and the control must be showing and enabled.
  form* f = c.parent_form();
  if (!f) bad(a, "names " + c.name() + ", which lies on no form");
  if (!f->visible() || f->window_state() == window_state::minimized)
    bad(a, "names " + what(c) + " of form " + f->name() + ", which is not shown");
  if (host::blocked(*f)) {
    const form& m = *host::st().modal.back();
    bad(a, "names " + what(c) + ", whose form takes no input while the modal form \"" + u8(m.caption()) +
               "\" (" + m.name() + ") is open");
  }
  if (!c.showing()) bad(a, "names " + what(c) + ", which is hidden");
  // The walk starts at the control and goes up through its parents, so a disabled container
  // refuses all that lies in it. The message still names the control the script asked for.
  for (control* q = &c; q; q = q->parent())
    if (!q->enabled()) bad(a, "names " + what(c) + ", which is disabled");
  return *f;
}

int number(const plat_action& a, const std::string& s, const char* what_it_is) {
  try {
    // used must cover the whole word, so "12px" is refused although stoi reads 12 from it. Words
    // that are no number and values too large for int throw, and end in the same message.
    size_t used = 0;
    const int v = std::stoi(s, &used);
    if (used == s.size()) return v;
  } catch (const std::exception&) {
  }
  bad(a, std::string("takes a number for ") + what_it_is + ", not \"" + s + "\"");
}

// at counts only when at_given is set; otherwise aim takes the middle of the control.
struct mouse_args {
  bool at_given = false;
  point at;  // the control's pixels
  mouse_button button = mouse_button::left;
  uintptr_t keys = 0;  // PLAT_MK_ modifiers
};

// "[X Y] [left|right|middle] [shift] [ctrl] [alt]" from args[from].
mouse_args mouse_words(const plat_action& a, size_t from, bool buttons) {
  mouse_args m;
  size_t i = from;
  // A position needs two words, the first starting with a digit or '-'. A number standing alone is
  // not taken as one and is refused below as an unknown word.
  if (i + 1 < a.args.size() && !a.args[i].empty() &&
      (std::isdigit(static_cast<unsigned char>(a.args[i][0])) || a.args[i][0] == '-')) {
    m.at = {number(a, a.args[i], "x"), number(a, a.args[i + 1], "y")};
    m.at_given = true;
    i += 2;
  }
  for (; i < a.args.size(); ++i) {
    const std::string& w = a.args[i];
    // With buttons false, as for move and wheel, the three button names fall through to the
    // refusal at the end.
    if (buttons && w == "left") m.button = mouse_button::left;
    else if (buttons && w == "right") m.button = mouse_button::right;
    else if (buttons && w == "middle") m.button = mouse_button::middle;
    else if (w == "shift") m.keys |= PLAT_MK_SHIFT;
    else if (w == "ctrl") m.keys |= PLAT_MK_CONTROL;
    else if (w == "alt") m.keys |= PLAT_MK_ALT;
    else bad(a, "does not know \"" + w + "\"");
  }
  return m;
}

// The point in form pixels; checked to lie on the control itself unless loose.
point aim(const plat_action& a, control& c, const mouse_args& m, bool loose) {
  form& f = input_ready(a, c);
  const point local = m.at_given ? m.at : point{c.width() / 2, c.height() / 2};
  const point p = c.to_form(local);
  // Move and release stop here, so a drag can pass over other controls or end outside its own. The
  // checks of input_ready have been made for them as well.
  if (loose) return p;
  // A point under the open list or menu would reach the overlay and not the control. The combo box
  // that owns the open list is exempt.
  const overlay& ov = host::st().ov;
  if (ov.f == &f && ov.area.contains(p.x, p.y) && !(ov.combo == &c))
    bad(a, std::string("aims at ") + what(c) + ", which the open " + (ov.menu ? "popup menu" : "drop list") +
               " covers");
  // For the form itself only the client area's bounds are checked: a point where one of its
  // controls lies is accepted.
  if (&c == &f) {
    if (p.x < 0 || p.y < 0 || p.x >= f.client_width() || p.y >= f.client_height())
      bad(a, "aims outside the client area of form " + f.name());
    return p;
  }
  if (!host::hit_free(c, p)) {
    // control_at serves the message only, to name what lies there instead.
    control* top = host::control_at(f, p);
    bad(a, "aims at (" + std::to_string(local.x) + ", " + std::to_string(local.y) + ") of " + what(c) +
               (top ? ", where " + what(*top) + " lies" : ", outside its form"));
  }
  return p;
}

uintptr_t button_bit(mouse_button b) {
  return b == mouse_button::left ? PLAT_MK_LBUTTON : b == mouse_button::right ? PLAT_MK_RBUTTON : PLAT_MK_MBUTTON;
}

// Posting only queues the message: when an act returns, its clicks and keys have not been handled
// yet. The position is in form pixels for all mouse messages, the wheel included.
void post(form& f, unsigned msg, uintptr_t wp, point p) {
  plat_post_message(f.handle(), msg, wp, plat_make_lparam(p.x, p.y));
}

// The middle button has no double-click message here, so its second press goes out as a plain
// press. A press carries its own button's bit in the key state; post_up leaves it out, as the
// button is up by then.
void post_down(form& f, mouse_button b, uintptr_t keys, point p, bool dbl = false) {
  const unsigned msg = b == mouse_button::middle ? PLAT_WM_MBUTTONDOWN
                       : b == mouse_button::right ? (dbl ? PLAT_WM_RBUTTONDBLCLK : PLAT_WM_RBUTTONDOWN)
                                                  : (dbl ? PLAT_WM_LBUTTONDBLCLK : PLAT_WM_LBUTTONDOWN);
  post(f, msg, keys | button_bit(b), p);
}

void post_up(form& f, mouse_button b, uintptr_t keys, point p) {
  const unsigned msg = b == mouse_button::middle ? PLAT_WM_MBUTTONUP
                       : b == mouse_button::right ? PLAT_WM_RBUTTONUP
                                                  : PLAT_WM_LBUTTONUP;
  post(f, msg, keys, p);
}

void post_click(form& f, point p, mouse_button b = mouse_button::left, uintptr_t keys = 0) {
  post_down(f, b, keys, p);
  post_up(f, b, keys, p);
}

// Clicks a part of a control (its own pixels), checked like any aimed click.
void click_at(const plat_action& a, control& c, point local) {
  // Always a left click without modifiers. A position computed by an act goes through the strict
  // checks of aim, so an item that is covered or clipped away ends the run instead of clicking
  // something else.
  mouse_args m;
  m.at = local;
  m.at_given = true;
  const point p = aim(a, c, m, false);
  post_click(*c.parent_form(), p);
}

// ---- keys --------------------------------------------------------------------------------

// The character a key types (none for the keys that type none), as the window layer's
// translation gives it.
char key_char(unsigned vk) {
  // Digit and letter key codes equal the ASCII digits and capitals. Letters are given in lower
  // case, and post_stroke raises them when Shift is held; 0 stands for no character.
  switch (vk) {
    case PLAT_VK_RETURN: return '\r';
    case PLAT_VK_ESCAPE: return 0x1B;
    case PLAT_VK_TAB: return '\t';
    case PLAT_VK_BACK: return '\b';
    case PLAT_VK_SPACE: return ' ';
    default:
      if (vk >= '0' && vk <= '9') return static_cast<char>(vk);
      if (vk >= 'A' && vk <= 'Z') return static_cast<char>(vk - 'A' + 'a');
      return 0;
  }
}

// The 1 is the repeat count. No character is posted here; post_stroke adds it between the key's
// down and up.
void post_key(form& f, unsigned msg, unsigned vk) {
  plat_post_message(f.handle(), msg, vk, 1 | PLAT_KEY_CHARS_POSTED);
}

void post_chars(form& f, std::string_view cp932) {
  // One message goes out per byte, so a double-byte character arrives as two, lead byte first. The
  // cast keeps bytes above 0x7F from being sign-extended into the message parameter.
  for (char c : cp932) plat_post_message(f.handle(), PLAT_WM_CHAR, static_cast<unsigned char>(c), 1);
}

// A key with modifiers: the modifiers down, the key down, its character (none with Ctrl or
// Alt held), the key up, the modifiers up.
void post_stroke(form& f, unsigned vk, char ch, bool shift, bool ctrl, bool alt) {
  if (shift) post_key(f, PLAT_WM_KEYDOWN, PLAT_VK_SHIFT);
  if (ctrl) post_key(f, PLAT_WM_KEYDOWN, PLAT_VK_CONTROL);
  if (alt) post_key(f, PLAT_WM_KEYDOWN, PLAT_VK_MENU);
  post_key(f, PLAT_WM_KEYDOWN, vk);
  if (ch && !ctrl && !alt) {
    char c = ch;
    // Shift changes letters only: with 'a' it types 'A', with '1' it still types '1'.
    if (shift && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    post_chars(f, std::string_view(&c, 1));
  }
  post_key(f, PLAT_WM_KEYUP, vk);
  if (alt) post_key(f, PLAT_WM_KEYUP, PLAT_VK_MENU);
  if (ctrl) post_key(f, PLAT_WM_KEYUP, PLAT_VK_CONTROL);
  if (shift) post_key(f, PLAT_WM_KEYUP, PLAT_VK_SHIFT);
}

// Unlike a click or key, the focus moves at once and not by a message, so characters posted
// afterwards find it in place. When c is the form itself, the form is only brought to the front
// and its active control stays.
void give_focus(const plat_action& a, control& c) {
  form& f = input_ready(a, c);
  if (&c != &f && !c.can_focus()) bad(a, "names " + what(c) + ", which takes no keyboard focus");
  if (plat_get_focus() != f.handle()) f.bring_to_front();
  if (&c != &f) host::run_handler([&] { f.set_active_control(&c); });
}

// ---- the acts ----------------------------------------------------------------------------

const std::string& arg(const plat_action& a, size_t i, const char* what_it_is) {
  // The result refers into the action's own list, so it is valid only as long as the action is.
  if (a.args.size() <= i) bad(a, std::string("needs ") + what_it_is);
  return a.args[i];
}

// The index of an item named by its text (UTF-8) or by "index N".
int item_arg(const plat_action& a, size_t i, const std::vector<std::string>& items_cp932) {
  // "index N" counts from 0 and reaches items whose text is repeated, since a text picks the first
  // match. An item whose own text is "index" can be reached only by its number.
  const std::string& w = arg(a, i, "an item");
  if (w == "index") {
    const int n = number(a, arg(a, i + 1, "an item number"), "the item");
    if (n < 0 || n >= static_cast<int>(items_cp932.size()))
      bad(a, "names item " + std::to_string(n) + " of " + std::to_string(items_cp932.size()));
    return n;
  }
  for (size_t k = 0; k < items_cp932.size(); ++k)
    if (shown_caption(items_cp932[k]) == w) return static_cast<int>(k);
  std::string have;
  for (const std::string& s : items_cp932) have += (have.empty() ? "" : ", ") + u8(s);
  bad(a, "names item \"" + w + "\", which is not among " + (have.empty() ? "no items" : have));
}

void act_mouse(const plat_action& a) {
  control& c = resolve(a, arg(a, 0, "a control"));
  const bool is_move = a.verb == "move";
  const mouse_args m = mouse_words(a, 1, !is_move);
  // A press must hit the control itself, while a move or release may land anywhere once its form
  // takes input.
  const bool loose = is_move || a.verb == "release";
  const point p = aim(a, c, m, loose);
  form& f = *c.parent_form();
  if (a.verb == "click") {
    post_click(f, p, m.button, m.keys);
  } else if (a.verb == "dblclick") {
    // The second press goes out as the double-click message, so the control gets down, up,
    // double-click, up.
    post_down(f, m.button, m.keys, p);
    post_up(f, m.button, m.keys, p);
    post_down(f, m.button, m.keys, p, true);
    post_up(f, m.button, m.keys, p);
  } else if (a.verb == "press") {
    post_down(f, m.button, m.keys, p);
  } else if (a.verb == "release") {
    post_up(f, m.button, m.keys, p);
  } else {
    // While a control of this form holds the mouse, the move carries the left button's bit, so
    // that it reads as a drag. The capture is looked at now, when the move is posted, not when it
    // is handled.
    uintptr_t held = m.keys;
    if (plat_get_capture() == f.handle() && host::captured(f)) held |= PLAT_MK_LBUTTON;
    post(f, PLAT_WM_MOUSEMOVE, held, p);
  }
}

void act_wheel(const plat_action& a) {
  control& c = resolve(a, arg(a, 0, "a control"));
  const std::string& dir = arg(a, 1, "up or down");
  if (dir != "up" && dir != "down") bad(a, "takes up or down, not \"" + dir + "\"");
  const point p = aim(a, c, mouse_words(a, 2, false), false);
  const int delta = dir == "up" ? 120 : -120;
  // The turn goes into the high 16 bits, one notch being 120. The step through uint32_t keeps the
  // sign bits in place: -120 gives 0xFF880000.
  post(*c.parent_form(), PLAT_WM_MOUSEWHEEL, static_cast<uintptr_t>(static_cast<uint32_t>(delta) << 16), p);
}

void act_type(const plat_action& a) {
  control& c = resolve(a, arg(a, 0, "a control"));
  const std::string& text = arg(a, 1, "the text");
  // The focus is set before the first character is queued, as the characters are posted to the
  // form and not to the control. They go in at the caret; what the control holds is not selected
  // first.
  give_focus(a, c);
  post_chars(*c.parent_form(), plat_utf8_to_cp932(text));
}

void act_key(const plat_action& a) {
  const std::string& name = arg(a, 0, "a key name");
  const unsigned vk = plat_key_code(name);
  if (!vk) bad(a, "does not know the key \"" + name + "\"");
  const char ch = key_char(vk);
  bool shift = false, ctrl = false, alt = false;
  for (size_t i = 1; i < a.args.size(); ++i) {
    if (a.args[i] == "shift") shift = true;
    else if (a.args[i] == "ctrl") ctrl = true;
    else if (a.args[i] == "alt") alt = true;
    else bad(a, "does not know the modifier \"" + a.args[i] + "\"");
  }
  // The stroke goes to whichever form input_form finds, as the act names no control. All modifier
  // words are checked before this, so an unknown one leaves nothing half posted.
  post_stroke(*input_form(a), vk, ch, shift, ctrl, alt);
}

void act_leave(const plat_action& a) {
  control& c = resolve(a, arg(a, 0, "a control"));
  form& f = input_ready(a, c);
  if (f.active_control() != &c) bad(a, "names " + what(c) + ", which does not have the focus");
  host::run_handler([&] {
    host::tab_focus(f, false);
    // If moving on lands on the same control again, as when no other can take the focus, the focus
    // is cleared so that the control is left all the same.
    if (f.active_control() == &c) host::move_focus(f, nullptr);
  });
}

void act_check(const plat_action& a) {
  control& c = resolve(a, arg(a, 0, "a check box or radio button"));
  const std::string& v = arg(a, 1, "on or off");
  if (v != "on" && v != "off") bad(a, "takes on or off, not \"" + v + "\"");
  const bool want = v == "on";
  bool now = false;
  if (auto* b = dynamic_cast<check_box*>(&c)) now = b->checked();
  else if (auto* r = dynamic_cast<radio_button*>(&c)) {
    now = r->checked();
    // Clicking a checked radio button cannot clear it, so "off" is accepted only for one that is
    // already clear.
    if (now && !want) bad(a, "cannot clear radio button " + what(c) + ": another one of its group is checked instead");
  } else {
    bad(a, "names " + what(c) + ", which is no check box or radio button");
  }
  // Checked even when the state is already right, so a hidden or disabled control is refused
  // whatever its state.
  input_ready(a, c);
  // No click is made when the state already fits, so the act can be repeated without toggling. The
  // click falls on the box: 13 / 2 = 6 pixels from the left, or the last column of a narrower
  // control, at half height.
  if (now != want) click_at(a, c, {std::min(c.width() - 1, look::kBox / 2), c.height() / 2});
}

void act_choose(const plat_action& a) {
  control& c = resolve(a, arg(a, 0, "a control"));
  form& f = input_ready(a, c);
  if (auto* cb = dynamic_cast<combo_box*>(&c)) {
    const int i = item_arg(a, 1, cb->items().all());
    // The combo box is the one kind here that is not clicked: it takes the focus and the item
    // directly, and its list is not opened.
    host::run_handler([&] {
      f.set_active_control(cb);
      cb->choose(i);
    });
  } else if (auto* lb = dynamic_cast<list_box*>(&c)) {
    const int i = item_arg(a, 1, lb->items().all());
    // The 4 is the frame, two pixels above and two below. A list 100 high with items of 16 shows 6
    // rows; to reach item 18 of 20 the top becomes 14, the last full page, and the click falls at
    // 2 + 4 * 16 + 8 = 74.
    const int rows = std::max(1, (lb->height() - 4) / lb->item_height());
    if (i < lb->top_index || i >= lb->top_index + rows) {
      lb->top_index = std::clamp(i, 0, std::max(0, static_cast<int>(lb->items().size()) - rows));
      lb->invalidate();
    }
    click_at(a, c, {6, 2 + (i - lb->top_index) * lb->item_height() + lb->item_height() / 2});
  } else if (auto* rg = dynamic_cast<radio_group*>(&c)) {
    const int i = item_arg(a, 1, rg->items().all());
    const rect r = rg->item_rect(i);
    click_at(a, c, {r.left + look::kBox / 2, (r.top + r.bottom) / 2});
  } else if (auto* tc = dynamic_cast<tab_control*>(&c)) {
    const int i = item_arg(a, 1, tc->tabs().all());
    const rect r = tc->tab_rects()[static_cast<size_t>(i)];
    click_at(a, c, {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
  } else if (auto* pc = dynamic_cast<page_control*>(&c)) {
    // Only sheets with a visible tab are collected, and the number found indexes tab_rects
    // directly. "index N" therefore counts visible tabs, not pages, and the two lists must keep
    // the same order.
    std::vector<std::string> caps;
    for (tab_sheet* t : pc->pages())
      if (t->tab_visible()) caps.push_back(t->caption());
    const int i = item_arg(a, 1, caps);
    const rect r = pc->tab_rects()[static_cast<size_t>(i)];
    click_at(a, c, {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
  } else {
    bad(a, "names " + what(c) + ", which has no items to choose from");
  }
}

void act_updown(const plat_action& a) {
  auto* u = dynamic_cast<up_down*>(&resolve(a, arg(a, 0, "an up-down control")));
  if (!u) bad(a, "names " + a.args[0] + ", which is no up-down control");
  const std::string& d = arg(a, 1, "up or down");
  if (d != "up" && d != "down") bad(a, "takes up or down, not \"" + d + "\"");
  const bool next = d == "up";
  const bool v = u->orientation == orientation::vertical;
  // Aims at the middle of one half: "up" is the upper half of a vertical control and the right
  // half of a horizontal one.
  const point p = v ? point{u->width() / 2, next ? u->height() / 4 : u->height() * 3 / 4}
                    : point{next ? u->width() * 3 / 4 : u->width() / 4, u->height() / 2};
  click_at(a, *u, p);
}

void act_popup(const plat_action& a) {
  control& c = resolve(a, arg(a, 0, "a control"));
  // Only makes sure the item is given; script_message reads it later as args[1] without a check of
  // its own.
  arg(a, 1, "a menu item");
  bool has = false;
  // The menu may belong to the control or to any parent above it.
  for (control* k = &c; k; k = k->parent()) has = has || k->popup_menu();
  if (!has) bad(a, "names " + what(c) + ", which has no popup menu");
  const point p = aim(a, c, mouse_words(a, 2, false), false);
  form& f = *c.parent_form();
  post_click(f, p, mouse_button::right);
  // The item is chosen once the right click has opened the menu.
  host_state& s = host::st();
  // The action is stored before the message that carries its index is posted. As the message is
  // queued behind the right click's two, the menu is open by the time script_message looks for it.
  s.scripts.push_back(a);
  plat_post_message(f.handle(), kScriptMessage, s.scripts.size() - 1, 0);
}

void act_scroll(const plat_action& a) {
  control& c = resolve(a, arg(a, 0, "a control"));
  input_ready(a, c);
  // Both numbers are required, but only a scroll box uses the horizontal one. A rich text or list
  // takes the vertical one as the line or item to show first, held between 0 and the last; an
  // empty one gets 0. The position is set directly, without messages.
  const int h = number(a, arg(a, 1, "a horizontal position"), "the horizontal position");
  const int v = number(a, arg(a, 2, "a vertical position"), "the vertical position");
  if (auto* sb = dynamic_cast<scroll_box*>(&c)) {
    sb->scroll_to(h, v);
  } else if (auto* re = dynamic_cast<rich_edit*>(&c)) {
    re->top_line = std::clamp(v, 0, std::max(0, static_cast<int>(re->lines().size()) - 1));
    re->invalidate();
  } else if (auto* lb = dynamic_cast<list_box*>(&c)) {
    lb->top_index = std::clamp(v, 0, std::max(0, static_cast<int>(lb->items().size()) - 1));
    lb->invalidate();
  } else {
    bad(a, "names " + what(c) + ", which does not scroll");
  }
}

void act_close(const plat_action& a) {
  form& f = form_arg(a, 0);
  input_ready(a, f);
  // Posted like a click on the close box, so the form's own handling decides what closing does.
  plat_post_message(f.handle(), PLAT_WM_CLOSE, 0, 0);
}

void act_resize(const plat_action& a) {
  form& f = form_arg(a, 0);
  input_ready(a, f);
  const int w = number(a, arg(a, 1, "a width"), "the width");
  const int h = number(a, arg(a, 2, "a height"), "the height");
  if (w < 1 || h < 1 || w > 10000 || h > 10000) bad(a, "takes a client size of 1 to 10000 pixels");
  if (f.border_style() != border_style::sizeable && f.border_style() != border_style::size_tool_window)
    bad(a, "names form " + f.name() + ", which has no sizing frame");
  // The script gives the client size, while the window also holds the caption, so its height is
  // added for the move. The size message carries the client size again.
  const int cap = PLAT_CAPTION_HEIGHT;
  plat_move_window(f.handle(), f.left(), f.top(), w, h + cap, true);
  plat_post_message(f.handle(), PLAT_WM_SIZE, 0, plat_make_lparam(w, h));
}

void act_snapshot(const plat_action& a) {
  control& c = resolve(a, arg(a, 0, "a form or control"));
  const std::string& file = arg(a, 1, "a PNG file");
  bool ok = false;
  // An image gives its picture's own pixels, not what the form shows of it, so it can be saved
  // while hidden or covered. Anything else is cut from the form's snapshot.
  if (auto* im = dynamic_cast<image*>(&c)) {
    ok = plat_save_png(im->picture().pixels(), file);
  } else {
    form* f = c.parent_form();
    if (!f) bad(a, "names " + c.name() + ", which lies on no form");
    const plat_surface& s = f->snapshot();
    if (&c == f) {
      ok = plat_save_png(s, file);
    } else {
      const ras_rect r = host::visible_rect(c);
      // The visible part is held within the surface before the copy, so each row read lies inside
      // it. A control that is clipped away entirely has no pixels to save and ends the run.
      const int x0 = std::max(0, r.left), y0 = std::max(0, r.top);
      const int x1 = std::min(s.width, r.right), y1 = std::min(s.height, r.bottom);
      if (x1 <= x0 || y1 <= y0) bad(a, "names " + what(c) + ", of which nothing shows");
      plat_surface part;
      part.resize(x1 - x0, y1 - y0);
      for (int y = y0; y < y1; ++y)
        std::copy_n(s.px.data() + static_cast<size_t>(y) * static_cast<size_t>(s.width) + x0, x1 - x0, part.row(y - y0));
      ok = plat_save_png(part, file);
    }
  }
  if (!ok) bad(a, "cannot write " + file);
  plat_record("snapshot", file);
}

form& modal_named(const plat_action& a, const std::string& caption_utf8) {
  const host_state& s = host::st();
  if (s.modal.empty()) bad(a, "expects the modal form \"" + caption_utf8 + "\", but none is open");
  // Only the innermost modal form is compared, since the ones below it take no input. The caption
  // must match exactly, case and any '&' included.
  form& m = *s.modal.back();
  if (u8(m.caption()) != caption_utf8)
    bad(a, "expects the modal form \"" + caption_utf8 + "\", but \"" + u8(m.caption()) + "\" (" + m.name() +
               ") is open");
  return m;
}

void buttons_of(control& c, std::vector<button*>& out) {
  for (control* k : c.controls()) {
    // Hidden and disabled buttons are left out, so press_named reports them as ones the form does
    // not have. Each child is searched in turn, which finds buttons inside panels as well.
    if (auto* b = dynamic_cast<button*>(k); b && b->showing() && b->enabled()) out.push_back(b);
    buttons_of(*k, out);
  }
}

// Presses the modal form's button of that caption (or its close box for "close").
void press_named(const plat_action& a, form& m, const std::string& which) {
  // The word "close" is taken before any button is looked at. Otherwise a button matches by its
  // exact shown caption or, ignoring case, by its component name; the name lets "Cancel" press a
  // button whose caption is Japanese.
  if (which == "close") {
    plat_post_message(m.handle(), PLAT_WM_CLOSE, 0, 0);
    return;
  }
  std::vector<button*> all;
  buttons_of(m, all);
  std::string have;
  for (button* b : all) {
    if (shown_caption(b->caption()) == which || same(b->name(), which)) {
      click_at(a, *b, {b->width() / 2, b->height() / 2});
      return;
    }
    have += (have.empty() ? "" : ", ") + shown_caption(b->caption());
  }
  bad(a, "names button \"" + which + "\", which the modal form \"" + u8(m.caption()) + "\" does not have (" +
             (have.empty() ? "it has none" : "it has " + have) + ")");
}

void act_modal(const plat_action& a) {
  form& m = modal_named(a, arg(a, 0, "the modal form's caption"));
  press_named(a, m, arg(a, 1, "a button caption or close"));
}

// The input box and the print dialog: their edit takes the text (replacing what it holds;
// none: kept), then OK (or Cancel).
void answer_edit_form(const plat_action& a, form& m, const std::string* text, bool ok) {
  auto* e = dynamic_cast<edit*>(find_in(m, "Value"));
  if (!e) bad(a, "expects a form with a text to enter; \"" + u8(m.caption()) + "\" is none");
  if (ok && text) {
    give_focus(a, *e);
    // Selecting all makes the first character typed replace the old text. An empty text types
    // nothing, so the Delete key removes the selection instead. All of it is queued before the
    // click on the button, so the edit holds the new text when OK is handled.
    e->select_all();
    if (text->empty())
      post_stroke(m, PLAT_VK_DELETE, 0, false, false, false);
    else
      post_chars(m, plat_utf8_to_cp932(*text));
  }
  press_named(a, m, ok ? "OK" : "Cancel");
}

void act_input(const plat_action& a) {
  form& m = modal_named(a, arg(a, 0, "the input box's caption"));
  if (m.name() != "InputQueryForm") bad(a, "expects an input box; \"" + u8(m.caption()) + "\" is another form");
  const std::string& v = arg(a, 1, "the text or cancel");
  // "cancel" counts as the button only when it is the last word; with a further argument it is
  // typed as text.
  if (v == "cancel" && a.args.size() == 2) return answer_edit_form(a, m, nullptr, false);
  answer_edit_form(a, m, &v, true);
}

void act_printdlg(const plat_action& a) {
  // The dialog is known by its component name, so the act needs no caption.
  const host_state& s = host::st();
  if (s.modal.empty() || s.modal.back()->name() != "PrintDialogForm")
    bad(a, "expects the print dialog, but " +
               (s.modal.empty() ? std::string("no modal form is open")
                                : "\"" + u8(s.modal.back()->caption()) + "\" is open"));
  form& m = *s.modal.back();
  const std::string& v = arg(a, 0, "ok or cancel");
  if (v == "cancel") return answer_edit_form(a, m, nullptr, false);
  if (v != "ok") bad(a, "takes ok [PATH] or cancel, not \"" + v + "\"");
  // Without a path the edit keeps the file name the dialog offered.
  answer_edit_form(a, m, a.args.size() > 1 ? &a.args[1] : nullptr, true);
}

void act_drawlog(const plat_action& a) {
  const std::string& v = arg(a, 0, "on, off or a file");
  if (v == "on" || v == "off") {
    draw_log_enable(v == "on");
    return;
  }
  // Any word but on and off is a file name. The log is written one entry to a line and is not
  // cleared by it.
  std::string text;
  for (const std::string& l : draw_log()) text += l + "\n";
  if (!plat_file_replace_host(v, text)) bad(a, "cannot write " + v);
}

std::string state_of(control& c) {
  std::string s;
  auto num = [](int v) { return std::to_string(v); };
  auto quoted = [](std::string_view cp) { return "\"" + u8(cp) + "\""; };
  // The first cast that succeeds decides, so a type derived from another one in this chain has to
  // be tested before it. Controls of no listed type report their caption.
  if (auto* b = dynamic_cast<check_box*>(&c)) s = b->checked() ? "checked" : "unchecked";
  else if (auto* r = dynamic_cast<radio_button*>(&c)) s = r->checked() ? "checked" : "unchecked";
  else if (auto* cb = dynamic_cast<combo_box*>(&c)) s = "index " + num(cb->item_index()) + " text " + quoted(cb->text());
  else if (auto* e = dynamic_cast<edit*>(&c)) s = "text " + quoted(e->text());
  else if (auto* lb = dynamic_cast<list_box*>(&c)) s = "index " + num(lb->item_index());
  else if (auto* rg = dynamic_cast<radio_group*>(&c)) s = "index " + num(rg->item_index());
  else if (auto* tc = dynamic_cast<tab_control*>(&c)) s = "tab " + num(tc->tab_index());
  else if (auto* pc = dynamic_cast<page_control*>(&c)) s = "page " + num(pc->active_page_index());
  else if (auto* u = dynamic_cast<up_down*>(&c)) s = "position " + num(u->position);
  else if (auto* sb = dynamic_cast<scroll_box*>(&c)) s = "scroll " + num(sb->horz.position) + " " + num(sb->vert.position);
  else if (auto* re = dynamic_cast<rich_edit*>(&c)) s = "lines " + num(static_cast<int>(re->lines().size()));
  else if (auto* p = dynamic_cast<panel*>(&c))
    s = std::string("bevel ") + (p->bevel_outer() == bevel::raised ? "raised" : p->bevel_outer() == bevel::lowered ? "lowered" : "none");
  else if (auto* f = dynamic_cast<form*>(&c)) s = "caption " + quoted(f->caption()) + " client " + num(f->client_width()) + "x" + num(f->client_height());
  else s = "caption " + quoted(c.caption());
  if (!c.visible()) s += " hidden";
  if (!c.enabled()) s += " disabled";
  if (c.focused()) s += " focused";
  return s;
}

void act_state(const plat_action& a) {
  control& c = resolve(a, arg(a, 0, "a control"));
  plat_record("state", what(c) + " " + state_of(c));
}

void act_clock(const plat_action& a) {
  const int ms = number(a, arg(a, 0, "milliseconds"), "the milliseconds");
  if (ms < 0) bad(a, "cannot move the clock back");
  host::advance_clock(ms);
}

void act_focus(const plat_action& a) { give_focus(a, resolve(a, arg(a, 0, "a control"))); }

struct verb {
  const char* name;
  void (*fn)(const plat_action&);
};

// The one list of verbs: perform looks up the function here and script_verbs takes the names from
// it. act_mouse stands under five names and tells them apart by the action's verb.
constexpr verb kVerbs[] = {
    {"click", act_mouse},       {"dblclick", act_mouse},   {"press", act_mouse},   {"release", act_mouse},
    {"move", act_mouse},        {"wheel", act_wheel},      {"type", act_type},     {"key", act_key},
    {"focus", act_focus},       {"leave", act_leave},      {"check", act_check},   {"choose", act_choose},
    {"updown", act_updown},     {"popup", act_popup},      {"scroll", act_scroll}, {"close", act_close},
    {"resize", act_resize},     {"clock", act_clock},      {"snapshot", act_snapshot},
    {"modal", act_modal},       {"input", act_input},      {"printdlg", act_printdlg},
    {"drawlog", act_drawlog},   {"state", act_state},
};

}  // namespace

const std::vector<std::string>& host::script_verbs() {
  // Built on the first call and kept, so the reference stays valid for the rest of the run.
  static const std::vector<std::string> v = [] {
    std::vector<std::string> out;
    for (const verb& k : kVerbs) out.emplace_back(k.name);
    return out;
  }();
  return v;
}

void host::perform(const plat_action& a) {
  for (const verb& k : kVerbs)
    if (a.verb == k.name) return k.fn(a);
  bad(a, "is no form action");
}

void host::script_message(form& f, uintptr_t id) {
  host_state& s = st();
  // An id that names no stored action is ignored.
  if (id >= s.scripts.size()) return;
  // A copy, because the next line may clear the list it comes from. The list is emptied only when
  // its last entry is taken; until then used entries stay, as messages still queued hold indexes
  // into it.
  const plat_action a = s.scripts[id];
  if (id + 1 == s.scripts.size()) s.scripts.clear();
  // "popup PATH ITEM": the menu the right click opened.
  const overlay& ov = s.ov;
  // The right click has been handled by now, so a menu that is not open on this form means the
  // click opened none.
  if (!ov.menu || ov.f != &f) bad(a, "right-clicked " + a.args[0] + ", but no popup menu opened");
  const std::string& want = a.args[1];
  for (size_t i = 0; i < ov.shown.size(); ++i) {
    const menu_item& it = *ov.shown[i];
    // An item matches by its shown caption, exactly, or by its component name, ignoring case. The
    // first match decides, even when it is disabled and ends the run.
    if (shown_caption(it.caption) != want && !same(it.name(), want)) continue;
    if (!it.enabled) bad(a, "names menu item \"" + want + "\", which is disabled");
    // i counts the visible items only, the same list the overlay holds.
    run_handler([&] { choose_overlay(static_cast<int>(i)); });
    return;
  }
  std::string have;
  for (const menu_item* it : ov.shown) have += (have.empty() ? "" : ", ") + shown_caption(it->caption);
  bad(a, "names menu item \"" + want + "\", which the menu " + ov.menu->name() + " does not show (" + have + ")");
}

}  // namespace fh
