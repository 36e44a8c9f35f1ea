// The kinds of controls: their look and what the user's acts do to them.
#include <algorithm>

#include "toolkit/forms/form_internal.h"
#include "platform/plat_text.h"

namespace fh {

namespace {

using namespace look;

// Byte offsets of character boundaries of CP932 text around pos.
size_t prev_boundary(std::string_view s, size_t pos) {
  // Walks from the start of the text, because a trail byte of CP932 can have the value of a lead
  // byte or of an ASCII letter and so cannot be told by looking backwards. For "A" followed by a
  // two-byte character, position 3 gives 1. At position 0 the result is 0.
  size_t at = 0, last = 0;
  while (at < pos && at < s.size()) {
    last = at;
    // A lead byte at the very end, with no second byte, counts as one byte, so the offset does not
    // pass the size.
    at += plat_is_lead_byte(static_cast<unsigned char>(s[at])) && at + 1 < s.size() ? 2 : 1;
  }
  return last;
}
// pos must itself be a boundary; from the middle of a two-byte character the answer would be
// meaningless. At the end it stays at the size.
size_t next_boundary(std::string_view s, size_t pos) {
  if (pos >= s.size()) return s.size();
  return pos + (plat_is_lead_byte(static_cast<unsigned char>(s[pos])) && pos + 1 < s.size() ? 2 : 1);
}

int text_w(const font& f, std::string_view t) { return ras_text_width(f.raster(), t); }
int text_h(const font& f) { return f.raster().height; }

// Text too wide for r overhangs both sides alike and is cut by the clip: 60 pixels of text in a
// width of 40 start 10 pixels left of r.
void centred_text(painter& p, const rect& r, std::string_view t, const font& f, uint32_t c) {
  p.text(r.left + (r.width() - text_w(f, t)) / 2, r.top + (r.height() - text_h(f)) / 2, t, f, c, &r);
}

bool is_arrow(unsigned k) { return k == PLAT_VK_UP || k == PLAT_VK_DOWN; }

}  // namespace

// ---- panel -----------------------------------------------------------------------------------

panel::panel(component* owner, std::string name) : control(owner, std::move(name)) {}

// The bevels and the border decide client_rect(), so this setter and the three after it lay the
// children out again.
void panel::set_bevel_outer(fh::bevel b) {
  outer_ = b;
  realign();
  invalidate();
}
void panel::set_bevel_inner(fh::bevel b) {
  inner_ = b;
  realign();
  invalidate();
}
void panel::set_bevel_width(int w) {
  bevel_width_ = std::max(1, w);
  realign();
  invalidate();
}
void panel::set_border_width(int w) {
  border_width_ = std::max(0, w);
  realign();
  invalidate();
}

// The inset is the sum of the rings: a bevel width of 1 with both bevels on and a border of 2
// gives 1 + 2 + 1 = 4 on each side. On a panel too small for its rings the rectangle is empty, not
// inverted.
rect panel::client_rect() const {
  const int in = (outer_ != bevel::none ? bevel_width_ : 0) + border_width_ +
                 (inner_ != bevel::none ? bevel_width_ : 0);
  return {in, in, std::max(in, width() - in), std::max(in, height() - in)};
}

void panel::paint(painter& p) {
  rect r{0, 0, width(), height()};
  p.fill(r, color());
  // Each ring drawn shrinks r by a pixel and an absent bevel shrinks nothing, so r ends where the
  // inner area begins and the caption is centred there.
  auto bevel_at = [&](fh::bevel b) {
    for (int i = 0; i < bevel_width_ && b != bevel::none; ++i) {
      if (b == bevel::raised)
        p.frame(r, kWhite, kShadow);
      else
        p.frame(r, kShadow, kWhite);
      r = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    }
  };
  bevel_at(outer_);
  r = {r.left + border_width_, r.top + border_width_, r.right - border_width_, r.bottom - border_width_};
  bevel_at(inner_);
  if (!caption().empty()) centred_text(p, r, caption(), font(), enabled() ? font().color : kGrey);
}

// ---- label -----------------------------------------------------------------------------------

label::label(component* owner, std::string name) : control(owner, std::move(name)) {}

// Keeps the top-left corner and takes the size of the text in the current font. With auto_size_
// off the bounds stay as they were given.
void label::fit() {
  if (auto_size_) set_bounds(left(), top(), text_w(font(), caption()), text_h(font()));
}

void label::set_caption(std::string_view t) {
  control::set_caption(t);
  fit();
}

void label::set_auto_size(bool on) {
  auto_size_ = on;
  fit();
}

void label::paint(painter& p) {
  const rect r{0, 0, width(), height()};
  // Parents are painted before their children, so without the fill the parent's pixels stay
  // visible behind the text.
  if (!transparent) p.fill(r, color());
  const int w = text_w(font(), caption());
  const int x = alignment == text_align::right ? width() - w : alignment == text_align::center ? (width() - w) / 2 : 0;
  p.text(x, 0, caption(), font(), enabled() ? font().color : kGrey, &r);
}

// ---- button ----------------------------------------------------------------------------------

button::button(component* owner, std::string name) : control(owner, std::move(name)) {}

bool button::can_focus() const { return true; }

// Mouse clicks, Enter and Space all end here. The form's modal_result is set before on_click runs,
// so the handler sees it and can still change it. A button with mr_none leaves the form's value
// alone.
void button::press() {
  if (modal_result != mr_none)
    if (form* f = parent_form()) f->modal_result = modal_result;
  fire(on_click);
}

void button::click() { press(); }

void button::mouse_down(mouse_button b, shift_state s, int x, int y) {
  if (b == mouse_button::left) down_ = true;
  invalidate();
  // The base runs the program's handler, so it comes last and nothing of the button is touched
  // after it.
  control::mouse_down(b, s, x, y);
}

void button::mouse_up(mouse_button b, shift_state s, int x, int y) {
  // The base may run on_click and on_mouse_up, and either may destroy the button. The token tells
  // whether down_ may still be written.
  std::weak_ptr<int> alive = life();
  control::mouse_up(b, s, x, y);
  if (alive.expired()) return;
  if (b == mouse_button::left) down_ = false;
  invalidate();
}

// The base goes first, so a handler that sets the key to 0 keeps the button from being pressed.
// The key is cleared before press(), whose handler may destroy the button.
void button::key_down(unsigned& key, shift_state s) {
  control::key_down(key, s);
  if (key == PLAT_VK_RETURN || key == PLAT_VK_SPACE) {
    key = 0;
    press();
  }
}

void button::paint(painter& p) {
  rect r{0, 0, width(), height()};
  p.fill(r, kFace);
  // The default or focused button gives its outermost ring to a dark frame, and all that follows
  // is drawn one pixel further in.
  if (is_default || focused()) {
    p.frame(r, kText, kText);
    r = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  }
  if (down_)
    p.frame(r, kShadow, kShadow);
  else
    p.raised(r);
  rect in{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
  // The caption moves one pixel right and down with a held button.
  if (down_) in = {in.left + 1, in.top + 1, in.right + 1, in.bottom + 1};
  centred_text(p, in, caption(), font(), enabled() ? font().color : kGrey);
  if (focused()) p.dotted({r.left + 3, r.top + 3, r.right - 3, r.bottom - 3});
}

// ---- edit ------------------------------------------------------------------------------------

edit::edit(component* owner, std::string name) : control(owner, std::move(name)) {}

bool edit::can_focus() const { return true; }

void edit::select_all() {
  anchor_ = 0;
  caret_ = text().size();
  invalidate();
}

// Text set by the program fires on_change like typed text, but only if it differs. An on_change
// handler that sets the same text again therefore does not call itself without end. The caret is
// in place before the event.
void edit::set_caption(std::string_view t) {
  if (t == text()) return;
  control::set_caption(t);
  caret_ = anchor_ = text().size();
  fire(on_change);
}

// The common end of each edit by the user. It calls the base's set_caption, since
// edit::set_caption would put the caret at the end and fire on_change a second time. When the text
// is unchanged the caret still moves, but no event is fired.
void edit::user_text(std::string t, size_t caret) {
  const bool changed = t != text();
  if (changed) control::set_caption(t);
  caret_ = anchor_ = std::min(caret, text().size());
  invalidate();
  if (changed) fire(on_change);
}

void edit::focus_changed(bool on) {
  // Drops a first byte still waiting for its second, so that it cannot join with a byte typed
  // after the focus has come back.
  lead_ = 0;
  if (on) select_all();
  invalidate();
}

void edit::mouse_down(mouse_button b, shift_state s, int x, int y) {
  control::mouse_down(b, s, x, y);
  if (b != mouse_button::left) return;
  // The caret goes to the character boundary nearest the point.
  const std::string& t = text();
  size_t best = 0;
  int best_d = 1 << 30;
  // Measures the text up to each boundary, the end included; 3 is the left inset of paint_box().
  // The strict comparison keeps the left one of two equally near: with characters 6 wide and x =
  // 12, offsets 1 and 2 are both 3 pixels away and the caret goes to 1.
  for (size_t at = 0;; at = next_boundary(t, at)) {
    const int d = std::abs(3 + text_w(font(), std::string_view(t).substr(0, at)) - x);
    if (d < best_d) best_d = d, best = at;
    if (at >= t.size()) break;
  }
  caret_ = anchor_ = best;
  invalidate();
}

void edit::key_down(unsigned& key, shift_state s) {
  control::key_down(key, s);
  if (key == 0) return;
  const std::string& t = text();
  const bool extend = (s & ss_shift) != 0;
  // The selection lies between anchor_ and caret_. With Shift the anchor stays: from caret 2,
  // Shift+Right selects one character. Without Shift the anchor follows and the selection is gone.
  // Clearing the key marks it as used.
  auto go = [&](size_t to) {
    caret_ = to;
    if (!extend) anchor_ = to;
    invalidate();
    key = 0;
  };
  // Ctrl+A selects the whole text, so that what is typed next replaces it.
  if ((s & ss_ctrl) && (key == 'A' || key == 'a')) {
    select_all();
    key = 0;
    return;
  }
  switch (key) {
    case PLAT_VK_LEFT: go(prev_boundary(t, caret_)); break;
    case PLAT_VK_RIGHT: go(next_boundary(t, caret_)); break;
    case PLAT_VK_HOME: go(0); break;
    case PLAT_VK_END: go(t.size()); break;
    case PLAT_VK_DELETE:
      // A read-only edit leaves the key as it is, so it does not count as used here.
      if (read_only) break;
      key = 0;
      // The selection goes first if there is one; otherwise the whole character behind the caret
      // goes, both bytes of a two-byte one. At the end of the text nothing happens, though the key
      // is used up.
      if (sel_length() > 0)
        user_text(t.substr(0, sel_start()) + t.substr(sel_start() + sel_length()), sel_start());
      else if (caret_ < t.size())
        user_text(t.substr(0, caret_) + t.substr(next_boundary(t, caret_)), caret_);
      break;
    default: break;
  }
}

// Text arrives one byte at a time. A CP932 lead byte is kept in lead_ and shows nothing until the
// next byte completes the character, so that no half character gets into the text.
void edit::key_press(char& key) {
  control::key_press(key);
  if (key == 0 || read_only) return;
  const std::string& t = text();
  const unsigned char c = static_cast<unsigned char>(key);
  if (c == 8) {
    key = 0;
    // Backspace also gives up a lead byte that is still waiting.
    lead_ = 0;
    if (sel_length() > 0)
      user_text(t.substr(0, sel_start()) + t.substr(sel_start() + sel_length()), sel_start());
    else if (caret_ > 0)
      user_text(t.substr(0, prev_boundary(t, caret_)) + t.substr(caret_), prev_boundary(t, caret_));
    return;
  }
  if (c < 0x20) return;  // Enter, Esc, Tab and the like do not type
  key = 0;
  std::string ins;
  // The waiting byte is looked at first, because the second byte of a character may itself look
  // like a lead byte.
  if (lead_) {
    ins = {lead_, static_cast<char>(c)};
    lead_ = 0;
  } else if (plat_is_lead_byte(c)) {
    lead_ = static_cast<char>(c);
    return;
  } else {
    ins = std::string(1, static_cast<char>(c));
  }
  // The limit counts bytes, so a two-byte character needs room for two, and the selection is
  // counted as already gone. With max_length 10, a text of 10 bytes and 4 of them selected, 6 are
  // kept and a two-byte character fits. One that does not fit is dropped whole.
  const size_t keep = t.size() - sel_length();
  if (max_length > 0 && keep + ins.size() > static_cast<size_t>(max_length)) return;
  user_text(t.substr(0, sel_start()) + ins + t.substr(sel_start() + sel_length()), sel_start() + ins.size());
}

// right is where the text area ends, so that a combo box can keep its button free; edit_caret is
// false for a box that takes no typing.
void edit::paint_box(painter& p, int right, bool edit_caret) {
  const rect r{0, 0, width(), height()};
  p.fill(r, enabled() ? color() : kFace);
  p.sunken(r);
  const rect in{3, 2, right - 2, height() - 2};
  const fh::font& f = font();
  const std::string& t = text();
  const int ty = (height() - text_h(f)) / 2;
  const int caret_x = text_w(f, std::string_view(t).substr(0, std::min(caret_, t.size())));
  // Scrolls the text left just enough to keep the caret in view. With an inner width of 95 and the
  // caret at 120 the shift is 120 - 93 = 27; a caret within the first 93 pixels gives 0.
  const int shift = std::max(0, caret_x - (in.width() - 2));
  const int x0 = in.left - shift;
  const uint32_t ink = enabled() ? f.color : kGrey;
  if (focused() && sel_length() > 0) {
    const std::string_view v(t);
    // Both edges are measured from the start of the text, so the three pieces drawn below join
    // exactly where the selection begins and ends.
    const int a = text_w(f, v.substr(0, sel_start())), b = text_w(f, v.substr(0, sel_start() + sel_length()));
    p.text(x0, ty, v.substr(0, sel_start()), f, ink, &in);
    const rect sel{x0 + a, ty, x0 + b, ty + text_h(f)};
    // fill() knows nothing of the inner rectangle, so the band is cut here to keep it off the
    // border.
    const rect clip{std::max(in.left, sel.left), in.top, std::min(in.right, sel.right), in.bottom};
    p.fill(clip, kSelect);
    p.text(x0 + a, ty, v.substr(sel_start(), sel_length()), f, kWhite, &in);
    p.text(x0 + b, ty, v.substr(sel_start() + sel_length()), f, ink, &in);
  } else {
    p.text(x0, ty, t, f, ink, &in);
  }
  if (focused() && edit_caret && sel_length() == 0)
    p.line(x0 + caret_x, ty, x0 + caret_x, ty + text_h(f), kText);
}

void edit::paint(painter& p) { paint_box(p, width(), true); }

// ---- mask edit -------------------------------------------------------------------------------

mask_edit::mask_edit(component* owner, std::string name) : edit(owner, std::move(name)) {}

// Turns the mask into one slot for each character of the text. Input positions carry their kind
// and start blank; literals have kind 0. Since a slot is one byte of the text, caret_ serves both
// as slot index and as byte offset.
void mask_edit::set_edit_mask(std::string_view m) {
  mask_ = m;
  slots_.clear();
  leading_blanks_ = false;
  blank_ = '_';
  std::string_view body = m.substr(0, m.find(';'));
  const size_t last = m.rfind(';');
  // The blank character is taken from behind the last semicolon, and only if there are at least
  // two: "000;1;*" shows blanks as '*', while "000;1" keeps '_'.
  if (last != std::string_view::npos && last + 1 < m.size() && m.find(';') != last) blank_ = m[last + 1];
  for (size_t i = 0; i < body.size(); ++i) {
    const char c = body[i];
    // '!' only sets the side for the blanks, a backslash makes the next character a literal, and
    // '<' and '>' are dropped. None of these takes up a position.
    if (c == '!') {
      leading_blanks_ = true;
    } else if (c == '\\' && i + 1 < body.size()) {
      slots_.push_back({0, body[++i]});
    } else if (std::string_view("90#LlAaCc").find(c) != std::string_view::npos) {
      slots_.push_back({c, ' '});
    } else if (c != '>' && c != '<') {
      slots_.push_back({0, c});
    }
  }
  // Calls the base's set_caption, so that a new mask empties the text without firing on_change.
  control::set_caption(compose());
  caret_ = anchor_ = 0;
}

// Builds the text from the slots without changing them. Its length is that of slots_ in each case,
// which fill() relies on to know a complete text.
std::string mask_edit::compose() const {
  std::string t;
  for (const slot& s : slots_) t += s.value;
  // Blanks of a run of optional positions go in front ('!') or behind.
  for (size_t i = 0; i < slots_.size();) {
    if (!slots_[i].kind || std::string_view("9#lac").find(slots_[i].kind) == std::string_view::npos) {
      ++i;
      continue;
    }
    size_t j = i;
    while (j < slots_.size() && slots_[j].kind && std::string_view("9#lac").find(slots_[j].kind) != std::string_view::npos) ++j;
    // The filled characters of the run are moved together and the blanks go to one side: '1',
    // blank, '3' under the mask "999" gives "13 ", or " 13" with '!'. Required positions keep
    // their blanks where they are.
    std::string run = t.substr(i, j - i), chars;
    for (char c : run)
      if (c != ' ') chars += c;
    const std::string pad(run.size() - chars.size(), ' ');
    t.replace(i, j - i, leading_blanks_ ? pad + chars : chars + pad);
    i = j;
  }
  return t;
}

namespace {

// Upper and lower case kinds accept the same characters; they differ in compose(), which treats
// the lower case ones as optional. A blank is refused by the digit and letter kinds.
bool fits(char kind, char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  const bool digit = c >= '0' && c <= '9', letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  switch (kind) {
    case '9': case '0': return digit;
    case '#': return digit || c == '+' || c == '-';
    case 'L': case 'l': return letter;
    case 'A': case 'a': return letter || digit;
    default: return u >= 0x20;
  }
}

}  // namespace

// A text as long as the mask is taken position by position, and what does not fit leaves a blank.
// Any other length is poured into the input positions in order. Under "00/00" the text "12/3"
// fills the first two, the '/' fits no digit position and is dropped, and the 3 goes to the third,
// giving "12/3 ".
void mask_edit::fill(std::string_view t) {
  for (slot& s : slots_)
    if (s.kind) s.value = ' ';
  if (t.size() == slots_.size()) {
    for (size_t i = 0; i < t.size(); ++i)
      if (slots_[i].kind && fits(slots_[i].kind, t[i])) slots_[i].value = t[i];
    return;
  }
  size_t k = 0;
  for (char c : t) {
    if (c == ' ') continue;
    while (k < slots_.size() && !slots_[k].kind) ++k;
    if (k >= slots_.size()) break;
    // k moves on only when the character fits, so the next character is tried at the same
    // position.
    if (fits(slots_[k].kind, c)) slots_[k++].value = c;
  }
}

void mask_edit::set_caption(std::string_view t) {
  if (slots_.empty()) return edit::set_caption(t);
  fill(t);
  // The text is brought into the mask's form first, so on_change fires only if the composed text
  // really differs.
  edit::set_caption(compose());
}

void mask_edit::key_down(unsigned& key, shift_state s) {
  control::key_down(key, s);
  if (key == 0 || slots_.empty()) return;
  if (key == PLAT_VK_LEFT && caret_ > 0) --caret_;
  else if (key == PLAT_VK_RIGHT && caret_ < slots_.size()) ++caret_;
  else if (key == PLAT_VK_HOME) caret_ = 0;
  else if (key == PLAT_VK_END) caret_ = slots_.size();
  else if (key == PLAT_VK_DELETE && !read_only) {
    // Delete blanks the position at the caret in place; later positions are not pulled forward,
    // and a literal stays. The caret does not move.
    if (caret_ < slots_.size() && slots_[caret_].kind) slots_[caret_].value = ' ';
    user_text(compose(), caret_);
  } else
    return;
  anchor_ = caret_;
  key = 0;
  invalidate();
}

void mask_edit::key_press(char& key) {
  if (slots_.empty()) return edit::key_press(key);
  control::key_press(key);
  if (key == 0 || read_only) return;
  if (key == 8) {
    key = 0;
    // Backspace steps back over literals to the nearest input position and blanks it. Under
    // "00/00" with the caret at 3 it passes the '/' and blanks position 1, where the caret then
    // stands. With no input position before the caret nothing is blanked.
    size_t i = caret_;
    while (i > 0 && !slots_[i - 1].kind) --i;
    if (i > 0) slots_[--i].value = ' ';
    user_text(compose(), i);
    return;
  }
  if (static_cast<unsigned char>(key) < 0x20) return;
  const char c = key;
  key = 0;
  // Typing over a selection of the whole text starts again at the first position.
  const bool whole = sel_length() > 0 && sel_length() == text().size();
  // A partial selection only decides where the typing starts; the character still overwrites a
  // single position.
  size_t i = whole ? 0 : sel_length() > 0 ? sel_start() : caret_;
  while (i < slots_.size() && !slots_[i].kind) ++i;
  if (i >= slots_.size() || !fits(slots_[i].kind, c)) return;  // refused: all stays as it was
  // The old values are cleared only after the new character has been accepted, so a refused key
  // does not empty the field.
  if (whole)
    for (slot& s : slots_)
      if (s.kind) s.value = ' ';
  slots_[i].value = c;
  // Moves the caret past literals at once: under "00/00" the second digit leaves it at 3, ready
  // for the next one.
  ++i;
  while (i < slots_.size() && !slots_[i].kind) ++i;
  user_text(compose(), i);
}

void mask_edit::paint(painter& p) {
  if (slots_.empty()) return edit::paint(p);
  const rect r{0, 0, width(), height()};
  p.fill(r, enabled() ? color() : kFace);
  p.sunken(r);
  std::string shown;
  // The blank character is only shown: in text() such a position is a space. A space that is a
  // literal of the mask is drawn as a space.
  for (const slot& s : slots_) shown += s.kind && s.value == ' ' ? blank_ : s.value;
  const fh::font& f = font();
  const rect in{3, 2, width() - 2, height() - 2};
  const int ty = (height() - text_h(f)) / 2;
  p.text(in.left, ty, shown, f, enabled() ? f.color : kGrey, &in);
  if (focused()) {
    const int x = in.left + text_w(f, std::string_view(shown).substr(0, std::min(caret_, shown.size())));
    p.line(x, ty, x, ty + text_h(f), kText);
  }
}

// ---- combo box -------------------------------------------------------------------------------

combo_box::combo_box(component* owner, std::string name) : edit(owner, std::move(name)) {
  items_.changed = [this] { invalidate(); };
}

// The program's way to select: no event is fired, unlike in choose(). An index out of range clears
// both the selection and the text.
void combo_box::set_item_index(int i) {
  index_ = i >= 0 && i < static_cast<int>(items_.size()) ? i : -1;
  control::set_caption(index_ >= 0 ? items_[static_cast<size_t>(index_)] : std::string());
  caret_ = anchor_ = text().size();
}

// Any text is accepted, whether it is an item or not; the index is then that of the first equal
// item, or -1. No on_change is fired, unlike in a plain edit.
void combo_box::set_caption(std::string_view t) {
  control::set_caption(t);
  index_ = items_.index_of(t);
  caret_ = anchor_ = text().size();
}

bool combo_box::dropped() const { return host::st().ov.combo == this; }

// The user's way to select, with both events. The text and index are final before on_click runs,
// and the token guards the second event because the first handler may destroy the box.
void combo_box::choose(int i) {
  if (i < 0 || i >= static_cast<int>(items_.size())) return;
  index_ = i;
  control::set_caption(items_[static_cast<size_t>(i)]);
  caret_ = anchor_ = text().size();
  if (focused()) select_all();
  std::weak_ptr<int> alive = life();
  fire(on_click);
  if (!alive.expired()) fire(on_change);
}

void combo_box::user_text(std::string t, size_t caret) {
  // Typed text drops the selection, even if it happens to spell an item.
  index_ = -1;
  edit::user_text(std::move(t), caret);
}

void combo_box::mouse_down(mouse_button b, shift_state s, int x, int y) {
  // In a box that can be typed in, only the strip of the button opens the list; elsewhere the
  // press places the caret. In the list-only style a left press anywhere opens it, and a second
  // one closes it.
  if (style == combo_style::drop_down && x < width() - kBar) return edit::mouse_down(b, s, x, y);
  control::mouse_down(b, s, x, y);
  if (b != mouse_button::left) return;
  if (dropped())
    host::close_overlay();
  else
    host::open_combo(*this);
}

void combo_box::key_down(unsigned& key, shift_state s) {
  // Alt with an arrow opens the list and leaves the selection alone. The handler has had its turn
  // first and may have cleared the key.
  if (is_arrow(key) && (s & ss_alt)) {
    control::key_down(key, s);
    if (key) host::open_combo(*this);
    key = 0;
    return;
  }
  // PLAT_VK_F1 + 3 is F4, which opens the list as Alt with an arrow does. A plain arrow moves the
  // selection by one and stops at both ends of the list; from no selection, -1, both arrows lead
  // to item 0.
  if (is_arrow(key) || key == PLAT_VK_F1 + 3) {
    control::key_down(key, s);
    if (key == 0) return;
    if (key == PLAT_VK_F1 + 3)
      host::open_combo(*this);
    else
      choose(std::clamp(index_ + (key == PLAT_VK_DOWN ? 1 : -1), 0, static_cast<int>(items_.size()) - 1));
    key = 0;
    return;
  }
  // The list-only style passes by the edit's handling, so that keys cannot move its caret or
  // change its text.
  if (style == combo_style::drop_down_list) return control::key_down(key, s);
  edit::key_down(key, s);
}

void combo_box::key_press(char& key) {
  if (style == combo_style::drop_down_list) return control::key_press(key);
  edit::key_press(key);
}

void combo_box::paint(painter& p) {
  const bool list = style == combo_style::drop_down_list;
  paint_box(p, width() - kBar, !list);
  const rect b{width() - kBar - 2, 2, width() - 2, height() - 2};
  p.fill(b, kFace);
  p.raised(b);
  p.arrow(b, 0, enabled() ? kText : kGrey);
}

// ---- up-down ---------------------------------------------------------------------------------

up_down::up_down(component* owner, std::string name) : control(owner, std::move(name)) {}

void up_down::paint(painter& p) {
  const bool v = orientation == orientation::vertical;
  const rect a = v ? rect{0, 0, width(), height() / 2} : rect{0, 0, width() / 2, height()};
  const rect b = v ? rect{0, height() / 2, width(), height()} : rect{width() / 2, 0, width(), height()};
  // a is the up (vertical) or left (horizontal) arrow.
  for (const rect& r : {a, b}) {
    p.fill(r, kFace);
    const bool held = (&r == &a) ? held_ == (v ? 1 : -1) : held_ == (v ? -1 : 1);
    if (held)
      p.frame(r, kShadow, kShadow);
    else
      p.raised(r);
  }
  p.arrow(a, v ? 1 : 2, enabled() ? kText : kGrey);
  p.arrow(b, v ? 0 : 3, enabled() ? kText : kGrey);
}

void up_down::mouse_down(mouse_button b, shift_state s, int x, int y) {
  control::mouse_down(b, s, x, y);
  if (b != mouse_button::left) return;
  const bool v = orientation == orientation::vertical;
  // held_ is the direction of the step: 1 for the upper or the right half, -1 for the lower or the
  // left half.
  held_ = v ? (y < height() / 2 ? 1 : -1) : (x < width() / 2 ? -1 : 1);
  invalidate();
}

void up_down::mouse_up(mouse_button b, shift_state s, int x, int y) {
  // The direction is saved and cleared before the handlers run, so the arrow is released whatever
  // they do.
  const int h = held_;
  held_ = 0;
  invalidate();
  std::weak_ptr<int> alive = life();
  control::mouse_up(b, s, x, y);
  if (alive.expired() || b != mouse_button::left || h == 0) return;
  // A release outside the control cancels the step. Inside it the direction of the press counts,
  // even if the pointer has moved to the other half.
  if (x < 0 || y < 0 || x >= width() || y >= height()) return;
  // The clamp shortens the last step: with max 10 and increment 3, position 9 goes to 10 and not
  // to 12. The event is fired with the new position in place, also when the limit has kept it
  // unchanged.
  position = std::clamp(position + h * increment, min, max);
  if (on_click_button)
    host::run_handler([&] { on_click_button(this, h > 0 ? updown_button::next : updown_button::prev); });
}

// ---- check box and radio button --------------------------------------------------------------

namespace {

void box_caption(painter& p, const control& c, int x) {
  const rect r{x, 0, c.width(), c.height()};
  p.text(x, (c.height() - text_h(c.font())) / 2, c.caption(), c.font(), c.enabled() ? c.font().color : kGrey, &r);
  if (c.focused()) p.dotted({x - 1, 0, std::min(c.width(), x + text_w(c.font(), c.caption()) + 2), c.height()});
}

}  // namespace

check_box::check_box(component* owner, std::string name) : control(owner, std::move(name)) {}

bool check_box::can_focus() const { return true; }

// Fires on_click for changes made by the program too, but not when the state stays the same. The
// new state is in place before the handler runs.
void check_box::set_checked(bool on) {
  if (on == checked_) return;
  checked_ = on;
  invalidate();
  fire(on_click);
}

void check_box::click() { set_checked(!checked_); }

void check_box::key_press(char& key) {
  control::key_press(key);
  // A handler that has cleared the key prevents the toggle, because the key is looked at only
  // after the base call.
  if (key == ' ') {
    key = 0;
    click();
  }
}

void check_box::paint(painter& p) {
  p.fill({0, 0, width(), height()}, color());
  const int y = (height() - kBox) / 2;
  const rect b{0, y, kBox, y + kBox};
  p.fill(b, enabled() ? kWhite : kFace);
  p.sunken(b);
  if (checked_)
    for (int i = 0; i < 3; ++i) {
      // The tick is the same two strokes drawn three times, each a pixel lower, which makes it
      // three pixels thick.
      p.line(3, y + 5 + i, 5, y + 7 + i, kText);
      p.line(5, y + 7 + i, 10, y + 2 + i, kText);
    }
  box_caption(p, *this, kBox + 4);
}

radio_button::radio_button(component* owner, std::string name) : control(owner, std::move(name)) {}

bool radio_button::can_focus() const { return true; }

// The buttons on one parent form a group. Turning one on turns the others off by writing checked_
// directly, so they fire no events of their own, and on_click comes last, when the group is
// consistent again. Turning a button off by hand fires nothing and leaves the group without a
// choice.
void radio_button::set_checked(bool on) {
  if (on == checked_) return;
  checked_ = on;
  invalidate();
  if (!on) return;
  if (parent())
    for (control* c : parent()->controls())
      if (auto* r = dynamic_cast<radio_button*>(c); r && r != this && r->checked_) {
        r->checked_ = false;
        r->invalidate();
      }
  fire(on_click);
}

void radio_button::click() { set_checked(true); }

namespace {

void radio_mark(painter& p, int x, int y, bool on, bool enabled) {
  ras_dc d = p.dc();
  d.pen = kShadow;
  d.brush = enabled ? kWhite : kFace;
  ras_ellipse(d, {p.origin.x + x, p.origin.y + y, p.origin.x + x + kBox, p.origin.y + y + kBox}, true);
  if (!on) return;
  d.pen = kText;
  d.brush = kText;
  ras_ellipse(d, {p.origin.x + x + 4, p.origin.y + y + 4, p.origin.x + x + kBox - 4, p.origin.y + y + kBox - 4}, true);
}

}  // namespace

void radio_button::paint(painter& p) {
  p.fill({0, 0, width(), height()}, color());
  radio_mark(p, 0, (height() - kBox) / 2, checked_, enabled());
  box_caption(p, *this, kBox + 4);
}

// ---- group box and radio group ---------------------------------------------------------------

group_box::group_box(component* owner, std::string name) : control(owner, std::move(name)) {}

// The children start below the caption's line of text and its gap of 2 pixels. A box too small for
// that gets an empty area, not an inverted one.
rect group_box::client_rect() const {
  return {2, text_h(font()) + 2, std::max(2, width() - 2), std::max(text_h(font()) + 2, height() - 2)};
}

void group_box::paint(painter& p) {
  p.fill({0, 0, width(), height()}, color());
  // The upper edge of the frame runs through the middle of the caption's height, so the caption is
  // written over it.
  const int top = text_h(font()) / 2;
  const rect fr{0, top, width(), height()};
  p.frame(fr, kShadow, kWhite);
  p.frame({1, top + 1, width() - 1, height() - 1}, kWhite, kShadow);
  if (caption().empty()) return;
  const int w = text_w(font(), caption());
  // Clears a gap in the frame that reaches 2 pixels past the caption on either side; the text
  // itself starts at 8.
  p.fill({6, 0, 10 + w, text_h(font())}, color());
  p.text(8, 0, caption(), font(), enabled() ? font().color : kGrey);
}

radio_group::radio_group(component* owner, std::string name) : group_box(owner, std::move(name)) {
  items_.changed = [this] {
    // When the list has become too short for the selected index the choice is dropped, without an
    // event.
    if (index_ >= static_cast<int>(items_.size())) index_ = -1;
    invalidate();
  };
}

bool radio_group::can_focus() const { return true; }

// Items run down each column before the next one begins. Five items in 2 columns make (5 + 1) / 2
// = 3 rows, so item 3 stands at the top of the second column. Rows and columns are at least 1,
// which keeps the divisions valid for an empty list.
rect radio_group::item_rect(int i) const {
  const int n = static_cast<int>(items_.size());
  const int cols = std::max(1, columns);
  const int rows = std::max(1, (n + cols - 1) / cols);
  const rect c = client_rect();
  const int cw = c.width() / cols, rh = c.height() / rows;
  const int col = i / rows, row = i % rows;
  return {c.left + 6 + col * cw, c.top + row * rh, c.left + (col + 1) * cw, c.top + (row + 1) * rh};
}

// -1 means no choice, and any index out of range is treated as -1. Changes by the program fire
// on_click as well.
void radio_group::set_item_index(int i) {
  if (i < -1 || i >= static_cast<int>(items_.size())) i = -1;
  if (i == index_) return;
  index_ = i;
  invalidate();
  fire(on_click);
}

void radio_group::mouse_down(mouse_button b, shift_state s, int x, int y) {
  // Remembers the item under the press for click(), which the base calls on release and which is
  // given no position. The item pressed is therefore the one chosen, even if the pointer has moved
  // to another item of the group meanwhile. A press between the items leaves -1, and click() does
  // nothing.
  hit_ = -1;
  for (int i = 0; i < static_cast<int>(items_.size()); ++i)
    if (item_rect(i).contains(x, y)) hit_ = i;
  control::mouse_down(b, s, x, y);
}

void radio_group::click() {
  if (hit_ >= 0) set_item_index(hit_);
}

void radio_group::paint(painter& p) {
  group_box::paint(p);
  for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
    const rect r = item_rect(i);
    const int y = r.top + (r.height() - kBox) / 2;
    radio_mark(p, r.left, y, i == index_, enabled());
    p.text(r.left + kBox + 4, r.top + (r.height() - text_h(font())) / 2, items_[static_cast<size_t>(i)],
           font(), enabled() ? font().color : kGrey, &r);
    if (i == index_ && focused()) p.dotted({r.left + kBox + 2, r.top, r.right, r.bottom});
  }
}

// ---- list box --------------------------------------------------------------------------------

list_box::list_box(component* owner, std::string name) : control(owner, std::move(name)) {
  items_.changed = [this] {
    if (index_ >= static_cast<int>(items_.size())) index_ = -1;
    invalidate();
  };
}

bool list_box::can_focus() const { return true; }
int list_box::item_height() const { return text_h(font()) + 1; }

// Also scrolls the selected row into view: with 5 rows showing from row 0, index 7 sets top_index
// to 7 - 5 + 1 = 3. It fires no event; the mouse and key handling do so after it. An index out of
// range clears the selection without scrolling.
void list_box::set_item_index(int i) {
  index_ = i >= 0 && i < static_cast<int>(items_.size()) ? i : -1;
  // The 4 is the border, 2 pixels above and 2 below. At least one row is assumed, however low the
  // box is.
  const int rows = std::max(1, (height() - 4) / item_height());
  if (index_ >= 0 && index_ < top_index) top_index = index_;
  if (index_ >= top_index + rows) top_index = index_ - rows + 1;
  invalidate();
}

void list_box::mouse_down(mouse_button b, shift_state s, int x, int y) {
  control::mouse_down(b, s, x, y);
  const int rows = std::max(1, (height() - 4) / item_height());
  const int n = static_cast<int>(items_.size());
  if (n > rows && x >= width() - 2 - kBar) {
    // The same arguments as in paint(), so that the parts lie where they are drawn. A press beside
    // the thumb moves by a page, one on the thumb does nothing, and none of them changes the
    // selection.
    const bar_parts bp = bar_layout({width() - 2 - kBar, 2, width() - 2, height() - 2}, false, top_index, rows, n);
    if (bp.less.contains(x, y)) top_index = std::max(0, top_index - 1);
    else if (bp.more.contains(x, y)) top_index = std::min(n - rows, top_index + 1);
    else if (y < bp.thumb.top) top_index = std::max(0, top_index - rows);
    else if (y >= bp.thumb.bottom) top_index = std::min(n - rows, top_index + rows);
    invalidate();
    return;
  }
  if (b != mouse_button::left) return;
  const int i = top_index + (y - 2) / item_height();
  // The test of y is needed because the division rounds toward zero: a press on the upper border
  // would otherwise count as the first row. Presses below the last item and on the selected one
  // are ignored, so on_click tells of a change.
  if (y >= 2 && i < n && i != index_) {
    set_item_index(i);
    fire(on_click);
  }
}

void list_box::key_down(unsigned& key, shift_state s) {
  control::key_down(key, s);
  const int n = static_cast<int>(items_.size());
  int to = index_;
  if (key == PLAT_VK_UP) to = std::max(0, index_ - 1);
  else if (key == PLAT_VK_DOWN) to = std::min(n - 1, index_ + 1);
  else if (key == PLAT_VK_HOME) to = 0;
  else if (key == PLAT_VK_END) to = n - 1;
  else return;
  key = 0;
  // At the ends of the list the target is the current item, and no event is fired for it.
  if (to != index_ && to >= 0) {
    set_item_index(to);
    fire(on_click);
  }
}

void list_box::wheel(int delta) {
  const int rows = std::max(1, (height() - 4) / item_height());
  // A wheel notch of 120 moves 3 rows, and turning away from the user scrolls up. The selection
  // stays and may leave the view.
  top_index = std::clamp(top_index - delta / 40, 0, std::max(0, static_cast<int>(items_.size()) - rows));
  invalidate();
}

void list_box::paint(painter& p) {
  const rect r{0, 0, width(), height()};
  p.fill(r, color());
  p.sunken(r);
  const int ih = item_height(), n = static_cast<int>(items_.size());
  const int rows = std::max(1, (height() - 4) / ih);
  const bool bar = n > rows;
  const rect in{2, 2, width() - 2 - (bar ? kBar : 0), height() - 2};
  // The last row may show only in part; its rectangle is cut at the lower border, and the text is
  // clipped to it.
  for (int i = top_index, y = in.top; i < n && y < in.bottom; ++i, y += ih) {
    const rect row{in.left, y, in.right, std::min(in.bottom, y + ih)};
    if (i == index_) p.fill(row, kSelect);
    p.text(in.left + 2, y, items_[static_cast<size_t>(i)], font(), i == index_ ? kWhite : font().color, &row);
    if (i == index_ && focused()) p.dotted(row);
  }
  if (bar) p.scroll_bar({width() - 2 - kBar, 2, width() - 2, height() - 2}, false, top_index, rows, n);
}

// ---- page control and tab control ------------------------------------------------------------

namespace {

// Each tab is as wide as its caption plus 6 pixels on either side, and the tabs follow one another
// without gaps from x = 2. Painting and hit tests both use these rectangles.
std::vector<rect> tabs_row(const std::vector<std::string>& captions, const font& f) {
  std::vector<rect> out;
  int x = 2;
  for (const std::string& c : captions) {
    const int w = text_w(f, c) + 12;
    out.push_back({x, 0, x + w, kTabH});
    x += w;
  }
  return out;
}

void paint_tabs(painter& p, const std::vector<std::string>& captions, const std::vector<rect>& rs,
                int active, const font& f, bool frame_below, int w, int h) {
  if (frame_below) {
    // The body is drawn before the tabs and starts 2 pixels above their lower edge, so the tabs
    // overlap its border.
    const rect body{0, rs.empty() ? 0 : kTabH - 2, w, h};
    p.raised(body);
  }
  for (size_t i = 0; i < rs.size(); ++i) {
    rect t = rs[i];
    // The tabs in the background stand 2 pixels lower than the active one.
    if (static_cast<int>(i) != active) t.top += 2;
    p.fill(t, kFace);
    p.frame({t.left, t.top, t.right, t.bottom + 2}, kWhite, kShadow);
    // Paints over the body's upper border under the active tab, so that the tab opens into its
    // page.
    if (static_cast<int>(i) == active) p.fill({t.left + 1, t.bottom - 2, t.right - 1, t.bottom + 1}, kFace);
    centred_text(p, t, captions[i], f, f.color);
  }
}

}  // namespace

tab_sheet::tab_sheet(component* owner, std::string name) : control(owner, std::move(name)) {}

tab_sheet::~tab_sheet() {
  // Null for a sheet on no page control, and also for one whose page control is being destroyed
  // and has already let go of it.
  if (!pc_) return;
  // The sheet leaves the list before a new active page is picked, so the first page left cannot be
  // this one. Without any page left the active page is null.
  std::erase(pc_->pages_, this);
  if (pc_->active_ == this) pc_->active_ = pc_->pages_.empty() ? nullptr : pc_->pages_.front();
  pc_->place_pages();
}

// Leaves the old page control completely before joining the new one; null only leaves. The first
// page added becomes the active one, and place_pages() then sets the bounds and visibility of the
// pages.
void tab_sheet::set_page_control(page_control* pc) {
  if (pc_) {
    std::erase(pc_->pages_, this);
    if (pc_->active_ == this) pc_->active_ = pc_->pages_.empty() ? nullptr : pc_->pages_.front();
    pc_->place_pages();
  }
  pc_ = pc;
  set_parent(pc);
  if (!pc) return;
  pc->pages_.push_back(this);
  if (!pc->active_) pc->active_ = this;
  pc->place_pages();
}

// Hides the tab and not the page: an active page without a tab stays in view. The pages are placed
// again because the tab row goes away when no tab is left in it.
void tab_sheet::set_tab_visible(bool on) {
  tab_visible_ = on;
  if (pc_) pc_->place_pages();
}

int tab_sheet::page_index() const {
  if (!pc_) return -1;
  auto it = std::find(pc_->pages_.begin(), pc_->pages_.end(), this);
  return static_cast<int>(it - pc_->pages_.begin());
}

page_control::page_control(component* owner, std::string name) : control(owner, std::move(name)) {}

// The sheets are deleted later, by ~control. By then pages_ is gone, so the back pointers are
// cleared here and ~tab_sheet returns at once.
page_control::~page_control() {
  // The pages go with the control's children; they no longer look back at it.
  for (tab_sheet* t : pages_) t->pc_ = nullptr;
  pages_.clear();
  active_ = nullptr;
}

bool page_control::tabs_shown() const {
  return std::any_of(pages_.begin(), pages_.end(), [](tab_sheet* t) { return t->tab_visible(); });
}

// With no tab showing, the row above the pages shrinks to the 4 pixels of the other margins.
rect page_control::client_rect() const {
  const int top = tabs_shown() ? kTabH + 2 : 4;
  return {4, top, std::max(4, width() - 4), std::max(top, height() - 4)};
}

// Leaves out the pages whose tab is hidden, so an index here is not an index into pages_.
std::vector<rect> page_control::tab_rects() const {
  std::vector<std::string> caps;
  for (tab_sheet* t : pages_)
    if (t->tab_visible()) caps.push_back(t->caption());
  return tabs_row(caps, font());
}

// Gives all pages the same bounds and shows only the active one. set_visible() also takes the
// focus away from a page that goes out of view.
void page_control::place_pages() {
  const rect c = client_rect();
  for (tab_sheet* t : pages_) {
    t->set_bounds(c.left, c.top, c.width(), c.height());
    t->set_visible(t == active_);
  }
  invalidate();
}

// A sheet of another page control is ignored, and null hides all pages. No on_change is fired:
// that is left to the user's click in mouse_down().
void page_control::set_active_page(tab_sheet* p) {
  if (p && p->page_control_of() != this) return;
  active_ = p;
  place_pages();
}

int page_control::active_page_index() const { return active_ ? active_->page_index() : -1; }

void page_control::set_active_page_index(int i) {
  // An index out of range gives null, so -1 leaves no page showing.
  set_active_page(i >= 0 && i < static_cast<int>(pages_.size()) ? pages_[static_cast<size_t>(i)] : nullptr);
}

void page_control::mouse_down(mouse_button b, shift_state s, int x, int y) {
  control::mouse_down(b, s, x, y);
  if (b != mouse_button::left) return;
  const std::vector<rect> rs = tab_rects();
  // Filtered just as in tab_rects(), so that shown[i] is the page of rectangle i.
  std::vector<tab_sheet*> shown;
  for (tab_sheet* t : pages_)
    if (t->tab_visible()) shown.push_back(t);
  for (size_t i = 0; i < rs.size(); ++i)
    if (rs[i].contains(x, y) && shown[i] != active_) {
      set_active_page(shown[i]);
      fire(on_change);
      return;
    }
}

void page_control::paint(painter& p) {
  p.fill({0, 0, width(), height()}, color());
  std::vector<std::string> caps;
  // Counted among the visible tabs, as paint_tabs() expects. It stays -1 when the active page has
  // no tab, and then no tab is drawn raised.
  int active = -1;
  for (tab_sheet* t : pages_)
    if (t->tab_visible()) {
      if (t == active_) active = static_cast<int>(caps.size());
      caps.push_back(t->caption());
    }
  paint_tabs(p, caps, tab_rects(), active, font(), true, width(), height());
}

tab_control::tab_control(component* owner, std::string name) : control(owner, std::move(name)) {
  tabs_.changed = [this] {
    // Keeps the index within the list after a change: index 4 with three tabs left becomes 2, the
    // first tab added to an empty list is selected, and an empty list gives -1. No event is fired.
    if (index_ >= static_cast<int>(tabs_.size())) index_ = static_cast<int>(tabs_.size()) - 1;
    if (index_ < 0 && !tabs_.empty()) index_ = 0;
    invalidate();
  };
}

rect tab_control::client_rect() const {
  const int top = tabs_.empty() ? 4 : kTabH + 2;
  return {4, top, std::max(4, width() - 4), std::max(top, height() - 4)};
}

std::vector<rect> tab_control::tab_rects() const { return tabs_row(tabs_.all(), font()); }

void tab_control::set_tab_index(int i) {
  // An index out of range keeps the present tab, where the list controls fall back to no
  // selection. -1 is accepted.
  index_ = i >= -1 && i < static_cast<int>(tabs_.size()) ? i : index_;
  invalidate();
}

void tab_control::mouse_down(mouse_button b, shift_state s, int x, int y) {
  control::mouse_down(b, s, x, y);
  if (b != mouse_button::left) return;
  const std::vector<rect> rs = tab_rects();
  for (size_t i = 0; i < rs.size(); ++i)
    if (rs[i].contains(x, y) && static_cast<int>(i) != index_) {
      index_ = static_cast<int>(i);
      invalidate();
      fire(on_change);
      return;
    }
}

void tab_control::paint(painter& p) {
  p.fill({0, 0, width(), height()}, color());
  paint_tabs(p, tabs_.all(), tab_rects(), index_, font(), true, width(), height());
}

// ---- scroll box ------------------------------------------------------------------------------

scroll_box::scroll_box(component* owner, std::string name) : control(owner, std::move(name)) {}

// The extent of the content: the set range if there is one, otherwise the farthest right or lower
// edge of the visible children, by their bounds as stored. Without children it is 0, and no bar is
// needed.
int scroll_box::reach(bool across) const {
  const bar& b = across ? horz : vert;
  if (b.range > 0) return b.range;
  int r = 0;
  for (control* c : controls())
    if (c->visible()) r = std::max(r, across ? c->left() + c->width() : c->top() + c->height());
  return r;
}

bool scroll_box::bar_shown(bool across) const {
  const int rh = reach(true), rv = reach(false);
  // Each bar takes room from the other direction, so one may call for the other. In a box of 100
  // by 100 with content 95 wide and 120 high the vertical bar is needed, and once it takes more
  // than 5 pixels of the width the horizontal one is too. The second test of v covers the opposite
  // case.
  bool v = rv > height(), h = rh > width() - (v ? kBar : 0);
  v = rv > height() - (h ? kBar : 0);
  return across ? h : v;
}

rect scroll_box::client_rect() const {
  return {0, 0, std::max(0, width() - (bar_shown(false) ? kBar : 0)),
          std::max(0, height() - (bar_shown(true) ? kBar : 0))};
}

int scroll_box::horz_max() const { return std::max(0, reach(true) - client_rect().width()); }
int scroll_box::vert_max() const { return std::max(0, reach(false) - client_rect().height()); }

// The mouse and the wheel scroll through this clamp, so they may pass targets beyond either end.
// Content that fits gives a maximum of 0 and so goes back to the start.
void scroll_box::scroll_to(int h, int v) {
  horz.position = std::clamp(h, 0, horz_max());
  vert.position = std::clamp(v, 0, vert_max());
  invalidate();
}

void scroll_box::paint(painter& p) {
  p.fill({0, 0, width(), height()}, color());
  const rect c = client_rect();
  if (bar_shown(false))
    p.scroll_bar({c.right, 0, width(), c.bottom}, false, vert.position, c.height(), reach(false));
  if (bar_shown(true))
    p.scroll_bar({0, c.bottom, c.right, height()}, true, horz.position, c.width(), reach(true));
  // The corner where the two bars meet belongs to neither and is filled by itself.
  if (bar_shown(false) && bar_shown(true)) p.fill({c.right, c.bottom, width(), height()}, kFace);
}

void scroll_box::mouse_down(mouse_button b, shift_state s, int x, int y) {
  control::mouse_down(b, s, x, y);
  if (b != mouse_button::left) return;
  const rect c = client_rect();
  for (int across = 0; across < 2; ++across) {
    if (!bar_shown(across != 0)) continue;
    const rect r = across ? rect{0, c.bottom, c.right, height()} : rect{c.right, 0, width(), c.bottom};
    if (!r.contains(x, y)) continue;
    bar& br = across ? horz : vert;
    const int page = across ? c.width() : c.height();
    const bar_parts bp = bar_layout(r, across != 0, br.position, page, reach(across != 0));
    int to = br.position;
    const int at = across ? x : y;
    if (bp.less.contains(x, y)) to -= br.increment;
    else if (bp.more.contains(x, y)) to += br.increment;
    else if (bp.thumb.contains(x, y)) {
      // Starts a drag: 1 stands for the horizontal bar and 2 for the vertical one. The pointer and
      // the scroll position of this moment are kept, as mouse_move() counts from them.
      drag_ = across ? 1 : 2;
      drag_from_ = at;
      drag_pos_ = br.position;
      // The thumb leaves here without scrolling; the other parts go on to scroll_to() with their
      // target.
      return;
    } else if (at < (across ? bp.thumb.left : bp.thumb.top)) to -= page;
    else to += page;
    across ? scroll_to(to, vert.position) : scroll_to(horz.position, to);
    return;
  }
}

void scroll_box::mouse_move(shift_state s, int x, int y) {
  control::mouse_move(s, x, y);
  if (!drag_ || !tracking) return;
  const bool across = drag_ == 1;
  const rect c = client_rect();
  // The length of the track, which is the view without the two buttons at its ends; at least 1, as
  // it is divided by below.
  const int track = std::max(1, (across ? c.width() : c.height()) - 2 * kBar);
  const int total = reach(across), page = across ? c.width() : c.height();
  // The way of the pointer is scaled by content to track: with a track of 200 and content of 1000,
  // 10 pixels scroll by 50. It is measured from the start of the drag and not from the last event,
  // so rounding does not add up.
  const int moved = ((across ? x : y) - drag_from_) * std::max(1, total) / track;
  (void)page;
  across ? scroll_to(drag_pos_ + moved, vert.position) : scroll_to(horz.position, drag_pos_ + moved);
}

void scroll_box::mouse_up(mouse_button b, shift_state s, int x, int y) {
  // Ends the drag before the base runs the handlers.
  drag_ = 0;
  control::mouse_up(b, s, x, y);
}

// The division by 120 comes first, so a turn of less than a whole notch does nothing. Each notch
// scrolls three increments, and a positive delta goes up.
void scroll_box::wheel(int delta) { scroll_to(horz.position, vert.position - delta / 120 * 3 * vert.increment); }

// ---- image -----------------------------------------------------------------------------------

image::image(component* owner, std::string name) : control(owner, std::move(name)), pic_(this->name()) {
  // Drawing on the picture marks the form for painting without the program asking. The canvas lies
  // inside the image's own picture, so the captured pointer lives as long as the callback does.
  pic_.canvas().on_change = [this] { invalidate(); };
}

// A picture without a size takes that of the control the first time it is drawn on. A later change
// of the control's size does not touch a picture that already has one.
fh::canvas& image::canvas() {
  if (pic_.width() == 0 || pic_.height() == 0) pic_.set_size(width(), height());
  return pic_.canvas();
}

void image::paint(painter& p) {
  // Reading the pixels draws what is still queued on the canvas.
  const plat_surface& px = pic_.pixels();
  if (px.width <= 0 || px.height <= 0) return;
  // Only the part that shows is copied.
  const ras_rect& c = p.clip;
  // sx and sy are the first picture pixels inside the clip. With the origin at 50, a clip from 80
  // to 200, a picture 300 wide and a control 200 wide, sx is 30 and w is min(300, 200, 150) - 30 =
  // 120. The picture is neither scaled nor centred.
  const int sx = std::max(0, c.left - p.origin.x), sy = std::max(0, c.top - p.origin.y);
  const int w = std::min({px.width, width(), c.right - p.origin.x}) - sx;
  const int h = std::min({px.height, height(), c.bottom - p.origin.y}) - sy;
  if (w <= 0 || h <= 0) return;
  ras_blit(p.dc(), p.origin.x + sx, p.origin.y + sy, px, sx, sy, w, h);
}

// ---- rich edit -------------------------------------------------------------------------------

rich_edit::rich_edit(component* owner, std::string name) : control(owner, std::move(name)) {
  lines_.changed = [this] { invalidate(); };
}

bool rich_edit::can_focus() const { return true; }

// The whole lines that fit between the borders, at least one, so that paging moves even in a very
// low box.
int rich_edit::rows() const { return std::max(1, (height() - 4) / std::max(1, text_h(font()))); }

void rich_edit::wheel(int delta) {
  // Three lines for a notch of 120, stopping where the last line reaches the bottom of the view.
  top_line = std::clamp(top_line - delta / 40, 0, std::max(0, static_cast<int>(lines_.size()) - rows()));
  invalidate();
}

void rich_edit::key_down(unsigned& key, shift_state s) {
  control::key_down(key, s);
  const int n = static_cast<int>(lines_.size()), r = rows();
  // The keys move the view and not a caret: the arrows by a line, the page keys by the lines that
  // fit. The target may go past either end, since the clamp below brings it back.
  int to = top_line;
  if (key == PLAT_VK_UP) to -= 1;
  else if (key == PLAT_VK_DOWN) to += 1;
  else if (key == PLAT_VK_PRIOR) to -= r;
  else if (key == PLAT_VK_NEXT) to += r;
  else return;
  key = 0;
  top_line = std::clamp(to, 0, std::max(0, n - r));
  invalidate();
}

void rich_edit::paint(painter& p) {
  const rect r{0, 0, width(), height()};
  p.fill(r, color());
  p.sunken(r);
  const int lh = std::max(1, text_h(font())), n = static_cast<int>(lines_.size());
  const bool bar = n > rows();
  const rect in{2, 2, width() - 2 - (bar ? kBar : 0), height() - 2};
  for (int i = top_line, y = in.top; i < n && y < in.bottom; ++i, y += lh)
    p.text(in.left + 1, y, lines_[static_cast<size_t>(i)], font(), font().color, &in);
  if (bar) p.scroll_bar({width() - 2 - kBar, 2, width() - 2, height() - 2}, false, top_line, rows(), n);
}

}  // namespace fh
