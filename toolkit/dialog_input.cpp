// What the user's keys and mouse do to a dialog: focus, the caret of edits, lists that drop,
// buttons pressed and released. The headless run script and the X11 display feed the same
// acts, so both behave alike.
#include <algorithm>

#include "toolkit/dialog.h"
#include "platform/plat_text.h"

namespace {

// The right and bottom edges are outside, so neighbouring rectangles such as two tabs sharing an
// edge never both claim a point, and a rectangle of no width contains none.
bool inside(const ras_rect& r, int x, int y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

bool takes_focus(const dlg_control& c) {
  return c.visible && c.enabled && c.cls != DLG_STATIC && c.cls != DLG_GROUP &&
         c.cls != DLG_BITMAP;
}

// A static text counts only with DLG_S_NOTIFY. Since takes_focus refuses every static, pressing
// such a text leaves the focus where it was.
bool takes_clicks(const dlg_control& c) {
  if (!c.visible || !c.enabled) return false;
  if (c.cls == DLG_GROUP || c.cls == DLG_BITMAP) return false;
  return c.cls != DLG_STATIC || (c.style & DLG_S_NOTIFY);
}

// These three accept null, so callers can pass the result of held() unchecked. A combo is both an
// edit and a control that drops.
bool is_edit(const dlg_control* c) { return c && (c->cls == DLG_EDIT || c->cls == DLG_COMBO); }
bool drops(const dlg_control* c) { return c && (c->cls == DLG_DROPLIST || c->cls == DLG_COMBO); }
bool has_list(const dlg_control* c) { return c && (c->cls == DLG_LIST || drops(c)); }

// A lead byte that ends the string counts as one byte, so stepping by this length never passes the
// end of the text.
size_t char_len(const std::string& s, size_t i) {
  return plat_is_lead_byte(static_cast<unsigned char>(s[i])) && i + 1 < s.size() ? 2 : 1;
}

// Start of the character before byte offset at (0 at the start).
size_t prev_char(const std::string& s, size_t at) {
  // The scan has to start at the beginning: in CP932 the second byte of a character can have the
  // value of a lead byte, so looking backwards from at can't find the boundary. With a one-byte
  // and then a two-byte character, at = 3 visits 0 and 1 and gives 1.
  size_t i = 0, last = 0;
  while (i < at && i < s.size()) {
    last = i;
    i += char_len(s, i);
  }
  return last;
}

// Byte offset at must be a character boundary; inside a double-byte character the length would be
// read from its second byte.
size_t next_char(const std::string& s, size_t at) {
  return at >= s.size() ? s.size() : at + char_len(s, at);
}

struct hit {
  dlg_box* box = nullptr;
  dlg_control* c = nullptr;
  ras_rect r{};
};

// The control under a client point: shown pages first (drawn last), later controls first.
hit hit_test(dlg_box& b, int x, int y, int ox = 0, int oy = 0) {
  // Each level of recursion adds the page's place to ox and oy, so the rectangle returned is in
  // the client pixels of the box the search began with, while hit.box is the page that owns the
  // control.
  std::vector<const dlg_box*> pages = dlg_children_of(&b);
  for (auto it = pages.rbegin(); it != pages.rend(); ++it) {
    if (!(*it)->shown()) continue;
    // Pages are open boxes of their own; the list hands them out read-only.
    hit h = hit_test(const_cast<dlg_box&>(**it), x, y, ox + (*it)->place_x(),
                     oy + (*it)->place_y());
    if (h.c) return h;
  }
  const auto& tpls = b.tpl().controls;
  for (auto it = tpls.rbegin(); it != tpls.rend(); ++it) {
    // Controls with id -1 can't be told apart by item(), so a static text needs an id of its own
    // to be clicked.
    if (it->id == -1) continue;
    dlg_control* c = b.item(it->id);
    if (!c || !takes_clicks(*c)) continue;
    ras_rect r = b.control_rect(*c, ox, oy);
    if (inside(r, x, y)) return hit{&b, c, r};
  }
  return {};
}

// The box itself and its shown pages.
std::vector<dlg_box*> family(dlg_box& b) {
  std::vector<dlg_box*> out{&b};
  for (const dlg_box* p : dlg_children_of(&b))
    if (p->shown()) out.push_back(const_cast<dlg_box*>(p));
  return out;
}

// Offset of a box's client area on its dialog's client area (pages are placed on it).
void origin(const dlg_box& b, int& x, int& y) {
  x = y = 0;
  // The climb ends at the same box as root(), whose own place is not added. drop_rect relies on
  // the two agreeing.
  for (const dlg_box* p = &b; p && p->tpl().child && p->parent(); p = p->parent()) {
    x += p->place_x();
    y += p->place_y();
  }
}

int list_rows(const dlg_box& b, const dlg_control& c) {
  ras_rect r = b.control_rect(c, 0, 0);
  // The 4 is a border of 2 pixels above and below the rows: a list 52 high with a base height of
  // 12 shows (52 - 4) / 12 = 4 rows. A list too low for one row still counts one, so scrolling and
  // paging go on moving.
  return std::max(1, (r.bottom - r.top - 4) / b.base_y());
}

int dropped_rows(const dlg_box& b, const dlg_control& c) {
  int ox, oy;
  origin(b, ox, oy);
  // The count comes from the rectangle itself, which may have been cut to fit the dialog, so keys
  // and scrolling agree with the rows that are open.
  ras_rect a = b.drop_rect(c, ox, oy);
  return std::max(1, (a.bottom - a.top - 4) / b.base_y());
}

// First row shown so that row stays in view.
void keep_in_view(dlg_control& c, int row, int rows) {
  // A negative row asks only for the final clamp. With 20 items and 8 rows, row 9 moves top from 0
  // to 2, and top can't exceed 12, so no blank rows follow the last item. A list shorter than its
  // view gets top 0.
  int n = static_cast<int>(c.items.size());
  if (row >= 0) {
    if (row < c.top) c.top = row;
    if (row >= c.top + rows) c.top = row - rows + 1;
  }
  c.top = std::clamp(c.top, 0, std::max(0, n - rows));
}

void scroll(dlg_control& c, int by, int rows) {
  c.top += by;
  // Passing -1 instead of the selection lets the user scroll the selected row out of view.
  keep_in_view(c, -1, rows);
}

// The row a key moves a selection to.
int stepped(int from, int k, int n, int rows) {
  // An empty list gives -1, which callers must not choose. Otherwise the result is a valid row:
  // from 3 in 5 items with 4 rows, page down aims at 3 + 3 = 6 and gets 4. A page step is one row
  // less than the view, so one row stays visible as a reference.
  if (n <= 0) return -1;
  int to = from;
  switch (k) {
    case DLG_K_UP: to = from < 0 ? 0 : from - 1; break;
    case DLG_K_DOWN: to = from < 0 ? 0 : from + 1; break;
    case DLG_K_PRIOR: to = from - std::max(1, rows - 1); break;
    case DLG_K_NEXT: to = from + std::max(1, rows - 1); break;
    case DLG_K_HOME: to = 0; break;
    case DLG_K_END: to = n - 1; break;
    default: break;
  }
  return std::clamp(to, 0, n - 1);
}

// The selected text of an edit goes; the caret stays where it began.
void erase_selection(dlg_control& c) {
  // Callers first limit caret and anchor to the text's size; std::string::erase throws when its
  // start lies past the end.
  const size_t from = std::min(c.caret, c.anchor), to = std::max(c.caret, c.anchor);
  if (from == to) return;
  c.text.erase(from, to - from);
  c.caret = c.anchor = from;
}

}  // namespace

// The control of a focus or drop id: -1, the id of static texts, names none.
dlg_control* dlg_box::held(int id) { return id == -1 ? nullptr : item(id); }
const dlg_control* dlg_box::held(int id) const { return id == -1 ? nullptr : item(id); }

// ---- Geometry shared by drawing and the mouse ------------------------------------------------

ras_font dlg_box::font() const { return {ras_face_for(tpl_.font), base_x_, base_y_}; }

// Tabs lie side by side, each as wide as its text plus 12, so the place of tab i depends on the
// widths of those before it. An index past the last gives an empty rectangle at the end of the
// row.
ras_rect dlg_box::tab_rect(const dlg_control& c, size_t i, int ox, int oy) const {
  ras_rect r = control_rect(c, ox, oy);
  int x = r.left, th = base_y_ + 6;
  ras_font f = font();
  for (size_t k = 0; k < c.items.size(); ++k) {
    int w = ras_text_width(f, c.items[k]) + 12;
    if (k == i) return {x, r.top, x + w, r.top + th};
    x += w;
  }
  return {x, r.top, x, r.top};
}

ras_rect dlg_box::drop_rect(const dlg_control& c, int ox, int oy) const {
  ras_rect r = control_rect(c, ox, oy);
  const dlg_box* top = root();
  int bx, by;
  origin(*this, bx, by);
  // ox and oy are the offset of this box in the caller's pixels. Taking away the box's offset on
  // its dialog leaves the dialog's own edges in those pixels, so a list dropped from a page may
  // reach beyond the page.
  const int root_top = oy - by, root_bottom = root_top + top->client_height();
  const int root_left = ox - bx, root_right = root_left + top->client_width();
  // An empty list still opens one row high.
  const int fh = base_y_, n = std::max(1, static_cast<int>(c.items.size()));
  int rows = std::min(n, kDlgDropRows);
  int below = root_bottom - r.bottom, above = r.top - root_top;
  // Down is preferred when everything fits there or when there is at least as much room as above.
  // For 8 rows of 12 pixels (100 with the border), 60 below and 150 above opens upwards with all
  // 8; 60 below and 40 above opens downwards, cut to (60 - 4) / 12 = 4 rows.
  bool down = below >= rows * fh + 4 || below >= above;
  int room = down ? below : above;
  rows = std::clamp((room - 4) / fh, 1, rows);
  // As wide as the control, or as its widest entry when that is wider.
  ras_font f = font();
  int w = r.right - r.left;
  // This must follow the cut of rows, because room for the scroll bar is added only when the items
  // outnumber the rows that remain.
  for (const auto& s : c.items)
    w = std::max(w, ras_text_width(f, s) + 8 + (static_cast<int>(c.items.size()) > rows ? kDlgScrollBar : 0));
  w = std::min(w, root_right - root_left);
  // A list that would pass the right edge slides left: at 200, 150 wide, in a dialog ending at
  // 300, it starts at 150.
  int left = std::max(root_left, std::min(r.left, root_right - w));
  int h = rows * fh + 4;
  return down ? ras_rect{left, r.bottom, left + w, r.bottom + h}
              : ras_rect{left, r.top - h, left + w, r.top};
}

int dlg_box::drop_rows(const dlg_control& c) const { return dropped_rows(*this, c); }

const dlg_box* dlg_box::root() const {
  const dlg_box* b = this;
  while (b->tpl_.child && b->parent_) b = b->parent_;
  return b;
}

// ---- Focus -----------------------------------------------------------------------------------

void dlg_box::set_focus(int id) {
  // Only this box's focus_ changes; pages and parent keep theirs. An edit gets its caret at the
  // end with nothing selected, so move_focus has to select the text after this call.
  focus_ = id;
  if (dlg_control* c = held(id); is_edit(c)) c->caret = c->anchor = c->text.size();
}

dlg_box* dlg_box::focus_box() {
  // The box's own focus wins over that of its pages. Without any focused control the box itself is
  // returned, so the result is never null but held(focus_) on it may be.
  if (held(focus_)) return this;
  for (dlg_box* p : family(*this))
    if (p != this && p->held(p->focus_)) return p;
  return this;
}

int dlg_box::enter_id() const {
  const dlg_box* fb = focus_box();
  const dlg_control* c = fb->held(fb->focus_);
  // A focused button takes Enter in place of the default one, but only while it is visible and
  // enabled.
  if (c && c->cls == DLG_BUTTON && c->visible && c->enabled) return c->id;
  return default_id();
}

void dlg_box::move_focus(bool back) {
  size_t n = controls_.size();
  if (n == 0) return;
  size_t at = n - 1;  // before the first control when nothing has the focus
  bool found = false;
  for (size_t i = 0; i < n; ++i)
    if (controls_[i].id == focus_) at = i, found = true;
  // If no control's id matches focus_, going back starts from 0: with 4 controls the first one
  // tried is (0 + 4 - 1) % 4 = 3, the last, while going forward from 3 first tries 0.
  if (!found && back) at = 0;
  // Counting k up to n ends on the starting control, so a lone focusable control is focused again.
  // If none can take the focus, nothing changes.
  for (size_t k = 1; k <= n; ++k) {
    size_t i = back ? (at + n - k) % n : (at + k) % n;
    if (takes_focus(controls_[i])) {
      set_focus(controls_[i].id);
      // Tabbed into, an edit has its whole text selected: typing replaces it.
      if (is_edit(&controls_[i])) controls_[i].anchor = 0;
      return;
    }
  }
}

void dlg_box::drop(int id, bool on) {
  dlg_control* c = held(id);
  if (!on) {
    // Closing by id affects only the list that is open; a request for another control leaves it
    // alone.
    if (dropped_ == id) dropped_ = -1;
    return;
  }
  if (!drops(c) || !c->visible || !c->enabled) return;
  dropped_ = id;
  // The highlight starts on the selection and then moves by itself; sel stays as it is until an
  // item is chosen.
  c->hot = c->sel;
  // Starting from the top makes the view independent of earlier scrolling: with 8 rows, selection
  // 10 opens at top 3, and no selection opens at 0.
  c->top = 0;
  keep_in_view(*c, c->hot, dropped_rows(*this, *c));
}

// ---- Keys ------------------------------------------------------------------------------------

void dlg_box::edit_key(dlg_control& c, int k) {
  std::string before = c.text;
  // The text may have become shorter since caret and anchor were set, and the erase calls below
  // need offsets within it.
  c.caret = std::min(c.caret, c.text.size());
  c.anchor = std::min(c.anchor, c.text.size());
  const bool extend = (k & DLG_K_SHIFT) != 0;
  // The shift flag has to come off before the switch, or no case would match an extended movement.
  k &= ~DLG_K_SHIFT;
  const size_t from = std::min(c.caret, c.anchor), to = std::max(c.caret, c.anchor);
  switch (k) {
    case DLG_K_BACK:
    case DLG_K_DELETE:
      if (from != to) {  // the selected text goes
        erase_selection(c);
      } else if (k == DLG_K_BACK && c.caret > 0) {
        size_t p = prev_char(c.text, c.caret);
        c.text.erase(p, c.caret - p);
        c.caret = p;
      } else if (k == DLG_K_DELETE && c.caret < c.text.size()) {
        c.text.erase(c.caret, next_char(c.text, c.caret) - c.caret);
      }
      c.anchor = c.caret;
      break;
    case DLG_K_SELECT_ALL:
      c.anchor = 0;
      c.caret = c.text.size();
      break;
    case DLG_K_LEFT:
    case DLG_K_RIGHT:
    case DLG_K_HOME:
    case DLG_K_END: {
      size_t at = c.caret;
      // With the caret at 5 and the anchor at 2, Left goes to 2 and Right to 5, rather than one
      // character on from the caret.
      if (!extend && from != to && (k == DLG_K_LEFT || k == DLG_K_RIGHT))
        at = k == DLG_K_LEFT ? from : to;  // an arrow ends the selection at its side
      else if (k == DLG_K_LEFT)
        at = prev_char(c.text, c.caret);
      else if (k == DLG_K_RIGHT)
        at = next_char(c.text, c.caret);
      else
        at = k == DLG_K_HOME ? 0 : c.text.size();
      c.caret = at;
      if (!extend) c.anchor = at;
      break;
    }
    default: break;
  }
  // The text is compared, not the key, so Backspace at the start or Delete at the end sends no
  // notice. It is sent last, when text, caret and anchor agree again.
  if (c.text != before) send(DLG_COMMAND, c.id, c.cls == DLG_COMBO ? DLG_EDITCHANGE : DLG_CHANGE);
}

// The result tells key() whether the key is used up; false lets it go on to the procedure and the
// focus handling.
bool dlg_box::dropped_key(dlg_control& c, int k) {
  int n = static_cast<int>(c.items.size());
  int rows = dropped_rows(*this, c);
  switch (k) {
    case DLG_K_UP:
    case DLG_K_DOWN:
    case DLG_K_PRIOR:
    case DLG_K_NEXT:
    case DLG_K_HOME:
    case DLG_K_END:
      c.hot = stepped(c.hot, k, n, rows);
      keep_in_view(c, c.hot, rows);
      return true;
    case DLG_K_ENTER:
    case DLG_K_F4:
    case DLG_K_TAB:
    case DLG_K_BACKTAB: {
      // The list is closed before choose(), so whatever the choice sets off finds it closed
      // already. A highlight still on the selection chooses nothing.
      dropped_ = -1;
      if (c.hot >= 0 && c.hot != c.sel) choose(c.id, c.hot);
      return k == DLG_K_ENTER || k == DLG_K_F4;  // Tab goes on to move the focus
    }
    case DLG_K_ESC:
      dropped_ = -1;
      return true;
    // Other keys are swallowed too, so nothing can be typed into a combo while its list is open.
    default:
      return true;
  }
}

void dlg_box::key(int k) {
  // A dropped list holds the keyboard: the procedure sees no key while it is open.
  for (dlg_box* b : family(*this))
    if (dlg_control* d = b->held(b->dropped_))
      if (b->dropped_key(*d, k)) return;
  // A nonzero answer from the procedure means it has dealt with the key, and the default handling
  // is skipped.
  if (send(DLG_KEY, k, 0)) return;
  dlg_box& fb = *focus_box();
  dlg_control* fc = fb.held(fb.focus_);
  // A hidden or disabled control gets no key, but Tab still counts from its position, because
  // move_focus looks at focus_ itself.
  if (fc && (!fc->visible || !fc->enabled)) fc = nullptr;
  switch (k) {
    case DLG_K_ENTER: {
      if (fc && fc->cls == DLG_BUTTON) {
        fb.click(fc->id);
        return;
      }
      int id = default_id();
      const dlg_control* c = item(id);
      // A default id without a control still sends the command; only an existing, disabled control
      // blocks it.
      if (!c || c->enabled) send(DLG_COMMAND, id, DLG_CLICKED);
      return;
    }
    case DLG_K_ESC:
      send(DLG_COMMAND, DLG_IDCANCEL, DLG_CLICKED);
      return;
    case DLG_K_TAB:
    case DLG_K_BACKTAB:
      fb.move_focus(k == DLG_K_BACKTAB);
      return;
    case DLG_K_SPACE:
      if (fc && (fc->cls == DLG_BUTTON || fc->cls == DLG_CHECK || fc->cls == DLG_RADIO))
        fb.click(fc->id);
      else if (is_edit(fc))
        chars(" ");
      return;
    case DLG_K_F4:
      if (drops(fc)) fb.drop(fc->id, true);
      return;
    case DLG_K_F1:
      send(DLG_HELP, fc ? fc->id : 0, 0);
      return;
    default:
      break;
  }
  if (!fc) return;
  // Home and End move the caret in a combo but the selection in the other lists. The up, down and
  // page keys move the selection in a combo as well.
  bool list_key = k == DLG_K_UP || k == DLG_K_DOWN || k == DLG_K_PRIOR || k == DLG_K_NEXT ||
                  ((k == DLG_K_HOME || k == DLG_K_END) && !is_edit(fc));
  if (list_key && has_list(fc)) {
    // A closed list counts as one row, so the page keys step it by a single item; a list box
    // showing 4 rows steps by 3.
    int rows = fc->cls == DLG_LIST ? list_rows(fb, *fc) : 1;
    int to = stepped(fc->sel, k, static_cast<int>(fc->items.size()), rows);
    if (to >= 0 && to != fc->sel) fb.choose(fc->id, to);
    if (fc->cls == DLG_LIST) keep_in_view(*fc, fc->sel, rows);
    return;
  }
  if (is_edit(fc)) fb.edit_key(*fc, k);
}

void dlg_box::chars(std::string_view s) {
  dlg_box& fb = *focus_box();
  dlg_control* c = fb.held(fb.focus_);
  if (!is_edit(c) || !c->visible || !c->enabled) return;
  std::string ins;
  // Unsigned bytes keep CP932 characters from comparing as negative. The bytes dropped are control
  // characters, which never occur as the second byte of a double-byte character, so none is split.
  for (unsigned char ch : s)
    if (ch >= 0x20 && ch != 0x7F) ins += static_cast<char>(ch);
  if (ins.empty()) return;
  c->caret = std::min(c->caret, c->text.size());
  c->anchor = std::min(c->anchor, c->text.size());
  const std::string before = c->text;
  erase_selection(*c);  // typing replaces the selected text
  // The limit counts bytes and is applied after the selection has gone: a full edit with limit 10
  // and 3 bytes selected has room for 3 new ones.
  if (c->limit > 0) {
    size_t room = c->text.size() >= static_cast<size_t>(c->limit)
                      ? 0
                      : static_cast<size_t>(c->limit) - c->text.size();
    ins.resize(plat_cp932_cut(ins.data(), ins.size(), room));
  }
  c->text.insert(c->caret, ins);
  c->caret += ins.size();
  c->anchor = c->caret;
  // Typing the same text over a selection, or typing into a full edit, changes nothing and sends
  // no notice.
  if (c->text != before)
    fb.send(DLG_COMMAND, c->id, c->cls == DLG_COMBO ? DLG_EDITCHANGE : DLG_CHANGE);
}

// ---- Mouse -----------------------------------------------------------------------------------

void dlg_box::mouse(dlg_mouse m, int x, int y) {
  const int fh = base_y_;
  // A dropped list takes the mouse first; a press elsewhere only closes it.
  for (dlg_box* b : family(*this)) {
    dlg_control* d = b->held(b->dropped_);
    if (!d) continue;
    int ox, oy;
    origin(*b, ox, oy);
    ras_rect a = b->drop_rect(*d, ox, oy);
    int rows = (a.bottom - a.top - 4) / fh;
    int n = static_cast<int>(d->items.size());
    if (m == DLG_M_WHEEL_UP || m == DLG_M_WHEEL_DOWN) {
      scroll(*d, m == DLG_M_WHEEL_UP ? -3 : 3, rows);
      return;
    }
    // The press that opened the list is followed by its release, which must not close the list
    // again.
    if (m == DLG_M_UP) return;
    if (m == DLG_M_DOWN && inside(a, x, y)) {
      // The scroll bar lies inside the 2-pixel border and exists only when items are hidden. A
      // press in its upper half pages up, in its lower half down.
      if (n > rows && x >= a.right - 2 - kDlgScrollBar) {
        scroll(*d, y < (a.top + a.bottom) / 2 ? -rows : rows, rows);
        return;
      }
      // With the list at 100, rows of 12 and top 5, a press at y = 127 gives 5 + (127 - 100 - 2) /
      // 12 = 7.
      int row = d->top + (y - a.top - 2) / fh;
      b->dropped_ = -1;
      if (row >= 0 && row < n && row != d->sel) b->choose(d->id, row);
      return;
    }
    b->dropped_ = -1;
    return;
  }
  if (m == DLG_M_RIGHT) {
    send(DLG_RBUTTON);
    return;
  }
  hit h = hit_test(*this, x, y);
  if (m == DLG_M_UP) {
    int id = pressed_;
    dlg_box* pb = pressed_box_;
    pressed_ = -10000;
    pressed_box_ = nullptr;
    // Both id and box must match, since pages have controls of their own. Releasing elsewhere
    // gives up the press.
    if (h.c && h.c->id == id && h.box == pb) h.box->click(id);
    return;
  }
  if (!h.c) return;
  dlg_control& c = *h.c;
  dlg_box& hb = *h.box;
  if (m == DLG_M_WHEEL_UP || m == DLG_M_WHEEL_DOWN) {
    if (c.cls == DLG_LIST) {
      scroll(c, m == DLG_M_WHEEL_UP ? -3 : 3, list_rows(hb, c));
    } else if (drops(&c) && !c.items.empty()) {
      // The wheel moves a closed list one item at a time; without a selection either direction
      // picks the first item.
      int to = stepped(c.sel, m == DLG_M_WHEEL_UP ? DLG_K_UP : DLG_K_DOWN,
                       static_cast<int>(c.items.size()), 1);
      if (to != c.sel) hb.choose(c.id, to);
    }
    return;
  }
  // A press: the control under it takes the focus (other boxes of the dialog give it up).
  if (takes_focus(c))
    for (dlg_box* b : family(*this)) b->focus_ = b == &hb ? c.id : -1;
  // The focus was set without set_focus(), so the caret has not moved; the edit case places it
  // from the click.
  switch (c.cls) {
    case DLG_EDIT:
    case DLG_COMBO: {
      // The arrow is one base height wide inside the border, the same strip that edit_area leaves
      // out of the text.
      if (c.cls == DLG_COMBO && x >= h.r.right - 2 - fh) {
        hb.drop(c.id, true);
        break;
      }
      // The caret goes to the character boundary nearest the click.
      ras_rect in = hb.edit_area(c, h.r.left, h.r.top);
      // This turns the click into a distance from the start of the text, undoing the 1-pixel
      // indent and the sideways shift: x = 113 with in.left = 102 and a shift of 30 gives 40.
      int at = x - (in.left + 1 - hb.edit_shift(c, in.right - in.left));
      ras_font f = font();
      size_t i = 0, best = 0;
      int px = 0, best_d = std::abs(at);
      // With characters 10 wide, a click at 14 is 14, 4 and 6 away from the first three
      // boundaries, so the caret goes after the first character. A tie keeps the earlier boundary.
      while (i < c.text.size()) {
        size_t len = char_len(c.text, i);
        px += ras_text_width(f, std::string_view(c.text).substr(i, len));
        i += len;
        if (std::abs(at - px) < best_d) best_d = std::abs(at - px), best = i;
      }
      c.caret = c.anchor = best;
      break;
    }
    case DLG_DROPLIST:
      hb.drop(c.id, true);
      break;
    case DLG_LIST: {
      int rows = list_rows(hb, c);
      if (static_cast<int>(c.items.size()) > rows && x >= h.r.right - 2 - kDlgScrollBar) {
        scroll(c, y < (h.r.top + h.r.bottom) / 2 ? -rows : rows, rows);
        break;
      }
      int row = c.top + (y - (h.r.top + 2)) / fh;
      // A press below the last item does nothing. Unlike in a dropped list, pressing the selected
      // row calls choose() again.
      if (row >= 0 && row < static_cast<int>(c.items.size())) hb.choose(c.id, row);
      break;
    }
    case DLG_TAB:
      // The difference between the hit rectangle and the control's own place recovers the page
      // offset that hit_test added, which tab_rect needs.
      for (size_t i = 0; i < c.items.size(); ++i)
        if (inside(hb.tab_rect(c, i, h.r.left - hb.control_rect(c, 0, 0).left,
                               h.r.top - hb.control_rect(c, 0, 0).top),
                   x, y)) {
          if (static_cast<int>(i) != c.sel) hb.choose(c.id, static_cast<int>(i));
          break;
        }
      break;
    default:
      pressed_ = c.id;  // buttons act when released over them
      pressed_box_ = &hb;
      break;
  }
}

// ---- Edits -----------------------------------------------------------------------------------

ras_rect dlg_box::edit_area(const dlg_control& c, int left, int top) const {
  // Only the size is taken from here; the position is the caller's, so the same area serves
  // wherever the control's box lies.
  ras_rect r = control_rect(c, 0, 0);
  r = {left, top, left + (r.right - r.left), top + (r.bottom - r.top)};
  ras_rect in{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
  // The minimum keeps a very narrow control from getting a negative text width.
  if (c.cls != DLG_EDIT) in.right -= std::min(base_y_, in.right - in.left);
  return in;
}

int dlg_box::edit_shift(const dlg_control& c, int inner_w) const {
  int caret_x = ras_text_width(font(), std::string_view(c.text).substr(0, std::min(c.caret, c.text.size())));
  // Text stays unshifted until the caret would pass the right end. With 100 pixels inside, a caret
  // at 130 shifts the text by 130 - 97 = 33, and one at 80 by 0.
  return std::max(0, caret_x - (inner_w - 3));
}
