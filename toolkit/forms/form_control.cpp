// Components, the control base (bounds, alignment, visibility, colour, font, focus, the
// default handling of the user's acts), the painter and the painting of a form's controls.
#include <algorithm>
#include <cctype>

#include "toolkit/forms/form_internal.h"
#include "platform/plat_text.h"

namespace fh {

// ---- strings ---------------------------------------------------------------------------------

int strings::add(std::string_view s) {
  v_.emplace_back(s);
  touch();
  return static_cast<int>(v_.size()) - 1;
}
// An index past the end is clamped to the size, so insert(99, s) on a list of three lines appends,
// where erase() and set() ignore such an index.
void strings::insert(size_t i, std::string_view s) {
  v_.insert(v_.begin() + static_cast<std::ptrdiff_t>(std::min(i, v_.size())), std::string(s));
  touch();
}
void strings::erase(size_t i) {
  if (i >= v_.size()) return;
  v_.erase(v_.begin() + static_cast<std::ptrdiff_t>(i));
  touch();
}
void strings::set(size_t i, std::string_view s) {
  if (i >= v_.size()) return;
  v_[i] = s;
  touch();
}
void strings::clear() {
  v_.clear();
  touch();
}
void strings::assign(const std::vector<std::string>& v) {
  v_ = v;
  touch();
}
// Compares bytes exactly, case included, and gives the first of several equal lines, or -1.
// combo_box::set_caption takes this result as its item index.
int strings::index_of(std::string_view s) const {
  for (size_t i = 0; i < v_.size(); ++i)
    if (v_[i] == s) return static_cast<int>(i);
  return -1;
}

// ---- component -------------------------------------------------------------------------------

namespace {

// Ignores case byte by byte. The casts to unsigned char are needed because std::tolower is
// undefined for negative values, which bytes of 0x80 and above become where char is signed.
bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

// The duplicate check comes before the owner's list is touched, so a constructor that throws
// leaves no pointer to the dead object there. A component without a name or an owner is not
// checked.
component::component(component* owner, std::string name) : name_(std::move(name)), owner_(owner) {
  if (!name_.empty() && owner_ && owner_->find_component(name_))
    throw exception("a component named " + name_ + " already exists");
  if (owner_) owner_->owned_.push_back(this);
}

component::~component() {
  // Ends the token first, so that the weak pointers callers such as control::mouse_up hold across
  // a handler are expired from here on.
  life_.reset();
  // What it owns goes first, the latest made first.
  while (!owned_.empty()) delete owned_.back();
  // This erase also ends the loop above when the owner is the one being destroyed: each deleted
  // component takes itself out of owned_.
  if (owner_) std::erase(owner_->owned_, this);
  // A released component may still be destroyed earlier by its owner. Taking it out here keeps a
  // dangling pointer from staying in the graveyard.
  std::erase(host::st().graveyard, this);
}

// Looks only at what this component owns directly, not at what those own in turn, and ignores
// case.
component* component::find_component(std::string_view name) const {
  for (component* c : owned_)
    if (same_name(c->name_, name)) return c;
  return nullptr;
}

// With depth at 0 the object is deleted at once, so the caller must not touch it afterwards. At
// any other depth it is hidden and put in the graveyard, and it stays allocated for the code still
// running on it.
void component::release() {
  if (host::st().depth == 0) {
    delete this;
    return;
  }
  if (auto* c = dynamic_cast<control*>(this)) c->hide();
  auto& g = host::st().graveyard;
  // Releasing the same component twice lists it once, so it cannot come up for deletion twice.
  if (std::find(g.begin(), g.end(), this) == g.end()) g.push_back(this);
}

// ---- control ---------------------------------------------------------------------------------

control::control(component* owner, std::string name) : component(owner, std::move(name)) {}

control::~control() {
  // Its children go with it, the latest first, whoever owns them.
  while (!children_.empty()) delete children_.back();
  // Looked up while parent_ still links this control to its form. For a child deleted by a form's
  // own ~control the cast in parent_form() gives null, because the form part has already been
  // destroyed, and so no field of it is written.
  if (form* f = parent_form(); f && f != this) {
    if (f->active_ == this) f->active_ = nullptr;
    if (f->captured_ == this) f->captured_ = nullptr;
  }
  overlay& ov = host::st().ov;
  // An open list must not outlive its combo box, as the overlay keeps a pointer to it.
  if (ov.combo == this) host::close_overlay();
  if (parent_) {
    // Detached before the realign, so that the siblings are laid out without this control. The
    // detaching also ends the loop over children_ when the parent is the one being destroyed.
    host::detach_child(*parent_, this);
    parent_->realign();
    parent_->invalidate();
  }
}

void host::detach_child(control& parent, control* c) { std::erase(parent.children_, c); }

// Climbs to the topmost control and returns it if it is a form, which makes a form its own parent
// form. The result is null for a tree not yet placed on a form.
form* control::parent_form() const {
  const control* c = this;
  while (c->parent_) c = c->parent_;
  return const_cast<form*>(dynamic_cast<const form*>(c));
}

// Both refusals come before any change, so after an exception the control still lies where it was.
// The walk up from p keeps the tree free of cycles, on which loops such as the one in
// parent_form() would not end.
void control::set_parent(control* p) {
  if (p == parent_) return;
  if (p && !p->container()) throw exception("control " + p->name() + " cannot hold " + name());
  for (control* q = p; q; q = q->parent_)
    if (q == this) throw exception("control " + name() + " cannot lie on itself");
  if (parent_) {
    // The old form's focus is cleared while parent_ still leads to that form.
    form* f = parent_form();
    if (f && f->active_ == this) f->active_ = nullptr;
    host::detach_child(*parent_, this);
    parent_->realign();
    parent_->invalidate();
  }
  parent_ = p;
  if (p) {
    // Added at the end of children_, which is the top of the stack: paint_tree draws later
    // children over earlier ones and deepest_at asks them first.
    p->children_.push_back(this);
    p->realign();
  }
  invalidate();
}

// Negative sizes become 0 and unchanged bounds return early. For a docked control the parent's
// realign() then overrides part of the request: set_bounds(50, 50, 30, 20) on a visible
// top-aligned control, alone in a client area of 200 by 100 at (0, 0), ends as (0, 0, 200, 20),
// since only the height is its own.
void control::set_bounds(int l, int t, int w, int h) {
  w = std::max(0, w);
  h = std::max(0, h);
  if (l == left_ && t == top_ && w == width_ && h == height_) return;
  const bool resized = w != width_ || h != height_;
  invalidate();
  left_ = l;
  top_ = t;
  width_ = w;
  height_ = h;
  if (parent_ && align_ != align::none) parent_->realign();
  // A mere move leaves the children alone, because their positions are relative to this control.
  if (resized) realign();
  invalidate();
  // A form's window follows the form's bounds (the window layer's own moves come back here
  // with moving_ set).
  if (auto* f = dynamic_cast<form*>(this); f && !f->moving_) f->sync_window();
}

void control::set_align(fh::align a) {
  if (a == align_) return;
  align_ = a;
  if (parent_) parent_->realign();
  invalidate();
}

// Docks the visible children against what is left of the client area, in the fixed order top,
// bottom, left, right, client. In an area of 200 by 100 a top child 20 high and a left child 50
// wide leave the client child 150 by 80 at (50, 20). Children of one kind follow the order of
// children_, and several client children share the same rest. The bounds are written directly, as
// set_bounds() would call this method again for each docked child.
void control::realign() {
  rect r = client_rect();
  auto place = [&](fh::align which) {
    for (control* c : children_) {
      if (!c->visible_ || c->align_ != which) continue;
      switch (which) {
        case align::top:
          c->left_ = r.left, c->top_ = r.top, c->width_ = r.width();
          r.top += c->height_;
          break;
        case align::bottom:
          r.bottom -= c->height_;
          c->left_ = r.left, c->top_ = r.bottom, c->width_ = r.width();
          break;
        case align::left:
          c->left_ = r.left, c->top_ = r.top, c->height_ = r.height();
          r.left += c->width_;
          break;
        case align::right:
          r.right -= c->width_;
          c->left_ = r.right, c->top_ = r.top, c->height_ = r.height();
          break;
        default:
          c->left_ = r.left, c->top_ = r.top, c->width_ = std::max(0, r.width());
          c->height_ = std::max(0, r.height());
      }
      // When the docked children need more than there is, the rest goes negative. The sizes taken
      // from it stop at 0.
      c->width_ = std::max(0, c->width_);
      c->height_ = std::max(0, c->height_);
      // The size was changed without set_bounds(), so the child's own children have to be laid out
      // from here.
      c->realign();
    }
  };
  for (fh::align a : {align::top, align::bottom, align::left, align::right, align::client}) place(a);
}

void control::set_visible(bool v) {
  if (v == visible_) return;
  invalidate();
  visible_ = v;
  if (!v) {
    form* f = parent_form();
    // Hiding a control also hides what lies on it, so the focus is dropped if this control is the
    // active one or any ancestor of it.
    for (control* c = f ? f->active_ : nullptr; c; c = c->parent_)
      if (c == this) {
        host::move_focus(*f, nullptr);
        break;
      }
  }
  // realign() gives hidden children no room, so the siblings move up or back.
  if (parent_) parent_->realign();
  invalidate();
}

// True only if this control and all its ancestors are visible, where visible_ alone tells of this
// control's own flag.
bool control::showing() const {
  for (const control* c = this; c; c = c->parent_)
    if (!c->visible_) return false;
  return true;
}

void control::set_enabled(bool e) {
  if (e == enabled_) return;
  enabled_ = e;
  invalidate();
}

void control::set_caption(std::string_view t) {
  if (caption_ == t) return;
  caption_ = t;
  invalidate();
}

uint32_t control::default_color() const { return parent_ ? parent_->color() : look::kFace; }

// Without a colour of its own a control asks its parent at each call, so a new colour of a panel
// shows through on the children that have set none.
uint32_t control::color() const { return color_set_ ? own_color_ : default_color(); }

void control::set_color(uint32_t c) {
  own_color_ = c & 0xFFFFFF;
  color_set_ = true;
  invalidate();
}

// The reference may belong to an ancestor that has set a font, so it is not for keeping. The
// default is static because a reference to it is returned too.
const fh::font& control::font() const {
  static const fh::font kDefault{};
  if (font_set_) return font_;
  return parent_ ? parent_->font() : kDefault;
}

void control::set_font(const fh::font& f) {
  font_ = f;
  font_set_ = true;
  invalidate();
}

bool control::focused() const {
  form* f = parent_form();
  return f && f->active_ == this;
}

// Does nothing, without an error, for a control that is off a form, hidden itself or by an
// ancestor, disabled, or of a kind that takes no focus.
void control::set_focus() {
  form* f = parent_form();
  if (!f || !can_focus() || !showing() || !enabled_) return;
  host::move_focus(*f, this);
}

// The last entry of children_ is painted last and hit first, so moving to the end means lying on
// top; send_to_back() uses the other end.
void control::bring_to_front() {
  if (!parent_) return;
  auto& v = parent_->children_;
  std::erase(v, this);
  v.push_back(this);
  invalidate();
}

void control::send_to_back() {
  if (!parent_) return;
  auto& v = parent_->children_;
  std::erase(v, this);
  v.insert(v.begin(), this);
  invalidate();
}

// Marks the whole form, not a rectangle. The flag is set even before the form has a window, and
// paint_form() clears it.
void control::invalidate() {
  form* f = parent_form();
  if (!f) return;
  f->dirty_ = true;
  if (f->hwnd_) plat_invalidate(f->hwnd_);
}

// Adds up the positions and child origins on the way up and stops at the topmost control, whose
// own position is left out. With child origins of zero, (0, 0) of a button at (10, 5) on a panel
// at (20, 30) of the form becomes (30, 35).
point control::to_form(point p) const {
  for (const control* c = this; c->parent_; c = c->parent_) {
    const point o = c->parent_->child_origin();
    p.x += c->left_ + o.x;
    p.y += c->top_ + o.y;
  }
  return p;
}

point control::from_form(point p) const {
  const point o = to_form({0, 0});
  return {p.x - o.x, p.y - o.y};
}

void control::fire(const notify_event& e) { host::call(e, this); }

void control::paint(painter&) {}

void control::mouse_down(mouse_button b, shift_state s, int x, int y) {
  if (b == mouse_button::left) pressed_ = true;
  if (on_mouse_down) host::run_handler([&] { on_mouse_down(this, b, s, x, y); });
}

void control::mouse_move(shift_state s, int x, int y) {
  if (on_mouse_move) host::run_handler([&] { on_mouse_move(this, s, x, y); });
}

// A click needs a left press on this control and a release inside it; on a control 75 wide x = 75
// is already outside. The click comes before on_mouse_up and its handler may destroy the control,
// hence the token that is checked before the second handler.
void control::mouse_up(mouse_button b, shift_state s, int x, int y) {
  const bool clicked = b == mouse_button::left && pressed_ && x >= 0 && y >= 0 && x < width_ && y < height_;
  if (b == mouse_button::left) pressed_ = false;
  std::weak_ptr<int> alive = life();
  if (clicked) click();
  if (!alive.expired() && on_mouse_up) host::run_handler([&] { on_mouse_up(this, b, s, x, y); });
}

void control::dbl_click() { fire(on_dbl_click); }

// A kind that does not scroll passes the wheel on to its parent, and at the topmost control it is
// dropped.
void control::wheel(int delta) {
  if (parent_) parent_->wheel(delta);
}

// The key is passed by reference, so a handler can set it to 0 to swallow it. The derived kinds
// call this first and then look at what is left of the key.
void control::key_down(unsigned& key, shift_state s) {
  if (on_key_down) host::run_handler([&] { on_key_down(this, key, s); });
}

void control::key_press(char& key) {
  if (on_key_press) host::run_handler([&] { on_key_press(this, key); });
}

void control::key_up(unsigned& key, shift_state s) {
  if (on_key_up) host::run_handler([&] { on_key_up(this, key, s); });
}

void control::click() { fire(on_click); }

// ---- painter ---------------------------------------------------------------------------------

ras_dc painter::dc() const {
  ras_dc d;
  d.surf = &s;
  d.clip_on = true;
  d.clip = clip;
  // Text leaves the pixels between its strokes as they are, so a control fills its background
  // before it writes.
  d.opaque = false;
  return d;
}

// r is in the control's own pixels and the clip in the surface's, hence the origin. The result can
// only be narrower than the clip, and it may be empty.
ras_dc painter::dc_clipped(const rect& r) const {
  ras_dc d = dc();
  d.clip.left = std::max(d.clip.left, origin.x + r.left);
  d.clip.top = std::max(d.clip.top, origin.y + r.top);
  d.clip.right = std::min(d.clip.right, origin.x + r.right);
  d.clip.bottom = std::min(d.clip.bottom, origin.y + r.bottom);
  return d;
}

void painter::fill(const rect& r, uint32_t c) const {
  ras_fill(dc(), {origin.x + r.left, origin.y + r.top, origin.x + r.right, origin.y + r.bottom}, c);
}

void painter::frame(const rect& r, uint32_t tl, uint32_t br) const {
  ras_frame3d(dc(), {origin.x + r.left, origin.y + r.top, origin.x + r.right, origin.y + r.bottom}, tl, br);
}

void painter::sunken(const rect& r) const {
  frame(r, look::kShadow, look::kWhite);
  frame({r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, look::kDark, look::kFace);
}

void painter::raised(const rect& r) const {
  frame(r, look::kWhite, look::kDark);
  frame({r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, look::kFace, look::kShadow);
}

void painter::line(int x0, int y0, int x1, int y1, uint32_t c) const {
  ras_dc d = dc();
  d.pen = c;
  ras_line(d, origin.x + x0, origin.y + y0, origin.x + x1, origin.y + y1);
}

// within limits only what is drawn; the text still starts at (x, y) even when that lies outside
// it.
int painter::text(int x, int y, std::string_view t, const font& f, uint32_t c, const rect* within) const {
  ras_dc d = within ? dc_clipped(*within) : dc();
  d.font = f.raster();
  d.text = c;
  return ras_text(d, origin.x + x, origin.y + y, t);
}

// dir is 1 for up, 2 for left, 3 for right and anything else for down. The triangle lies around
// the middle of r, whatever the size of r.
void painter::arrow(const rect& r, int dir, uint32_t c) const {
  ras_dc d = dc();
  d.pen_on = false;
  d.brush = c;
  const int cx = origin.x + (r.left + r.right) / 2, cy = origin.y + (r.top + r.bottom) / 2;
  ras_point p[3];
  switch (dir) {
    case 1: p[0] = {cx - 4, cy + 2}, p[1] = {cx + 4, cy + 2}, p[2] = {cx, cy - 2}; break;
    case 2: p[0] = {cx + 2, cy - 4}, p[1] = {cx + 2, cy + 4}, p[2] = {cx - 2, cy}; break;
    case 3: p[0] = {cx - 2, cy - 4}, p[1] = {cx - 2, cy + 4}, p[2] = {cx + 2, cy}; break;
    default: p[0] = {cx - 4, cy - 2}, p[1] = {cx + 4, cy - 2}, p[2] = {cx, cy + 2}; break;
  }
  ras_polygon(d, p, 3);
}

// The painting and the mouse handling both take their rectangles from here, so a press meets the
// part that is drawn under it. The buttons take at most half the length each and so do not overlap
// on a short bar. The thumb stays as bar_parts starts it when everything fits or the track is 8
// pixels or less.
bar_parts bar_layout(const rect& r, bool across, int pos, int page, int total) {
  bar_parts b;
  const int len = across ? r.width() : r.height();
  const int a = std::min(look::kBar, len / 2);
  if (across) {
    b.less = {r.left, r.top, r.left + a, r.bottom};
    b.more = {r.right - a, r.top, r.right, r.bottom};
    b.track = {r.left + a, r.top, r.right - a, r.bottom};
  } else {
    b.less = {r.left, r.top, r.right, r.top + a};
    b.more = {r.left, r.bottom - a, r.right, r.bottom};
    b.track = {r.left, r.top + a, r.right, r.bottom - a};
  }
  const int tl = across ? b.track.width() : b.track.height();
  if (total <= 0 || page >= total || tl <= 8) return b;
  // The thumb is to the track as the page is to the total, but at least 8 pixels. A track of 100
  // with page 10 of total 50 gives a thumb of 20; position 20 of at most 40 then puts it at 80 *
  // 20 / 40 = 40. The products are made in 64 bits, as they could overflow an int.
  const int th = std::max(8, static_cast<int>(static_cast<int64_t>(tl) * page / total));
  const int t0 = static_cast<int>(static_cast<int64_t>(tl - th) * std::clamp(pos, 0, total - page) /
                                  std::max(1, total - page));
  b.thumb = across ? rect{b.track.left + t0, r.top, b.track.left + t0 + th, r.bottom}
                   : rect{r.left, b.track.top + t0, r.right, b.track.top + t0 + th};
  return b;
}

void painter::scroll_bar(const rect& r, bool across, int pos, int page, int total) const {
  const bar_parts b = bar_layout(r, across, pos, page, total);
  fill(r, look::kTrack);
  for (const rect& a : {b.less, b.more}) {
    fill(a, look::kFace);
    raised(a);
  }
  arrow(b.less, across ? 2 : 1, look::kText);
  arrow(b.more, across ? 3 : 0, look::kText);
  if (b.thumb.width() > 0) {
    fill(b.thumb, look::kFace);
    raised(b.thumb);
  }
}

void painter::dotted(const rect& r) const {
  ras_dc d = dc();
  for (int x = r.left; x < r.right; x += 2) {
    ras_pixel(d, origin.x + x, origin.y + r.top, look::kText);
    ras_pixel(d, origin.x + x, origin.y + r.bottom - 1, look::kText);
  }
  for (int y = r.top; y < r.bottom; y += 2) {
    ras_pixel(d, origin.x + r.left, origin.y + y, look::kText);
    ras_pixel(d, origin.x + r.right - 1, origin.y + y, look::kText);
  }
}

// ---- painting a form -------------------------------------------------------------------------

void host::paint_tree(control& c, plat_surface& s, point origin, ras_rect clip) {
  if (!c.visible_) return;
  ras_rect own{origin.x, origin.y, origin.x + c.width_, origin.y + c.height_};
  own.left = std::max(own.left, clip.left);
  own.top = std::max(own.top, clip.top);
  own.right = std::min(own.right, clip.right);
  own.bottom = std::min(own.bottom, clip.bottom);
  // Nothing of the control shows, so its children, which are clipped to it, are skipped as well.
  if (own.right <= own.left || own.bottom <= own.top) return;
  painter p{s, origin, own};
  c.paint(p);
  const rect cc = c.child_clip();
  // Children are held inside child_clip(), so they cannot draw over the parts their parent keeps
  // for itself.
  ras_rect inner{std::max(own.left, origin.x + cc.left), std::max(own.top, origin.y + cc.top),
                 std::min(own.right, origin.x + cc.right), std::min(own.bottom, origin.y + cc.bottom)};
  const point o = c.child_origin();
  // Drawn in the order of children_, so a later sibling covers an earlier one.
  for (control* k : c.children_)
    paint_tree(*k, s, {origin.x + o.x + k->left_, origin.y + o.y + k->top_}, inner);
}

void host::paint_form(form& f) {
  if (!f.hwnd_) return;
  // Cleared before the drawing, so that an invalidate() made during it marks the form again.
  f.dirty_ = false;
  // Without ink nothing reaches the pixels: the window's pixels are not even made for it.
  if (!ras_ink()) return;
  plat_surface* s = plat_window_surface(f.hwnd_);
  if (!s || s->width <= 0 || s->height <= 0) return;
  paint_tree(f, *s, {0, 0}, {0, 0, s->width, s->height});
  // Comes last, to lie over all the controls.
  paint_overlay(f);
}

// The control's rectangle in form pixels, cut by the child clip of each ancestor. For a control
// scrolled out of view the right edge may come out left of the left one, so callers have to expect
// an empty or inverted rectangle.
ras_rect host::visible_rect(const control& c) {
  const point o = c.to_form({0, 0});
  ras_rect r{o.x, o.y, o.x + c.width_, o.y + c.height_};
  for (const control* p = &c; p->parent_; p = p->parent_) {
    const control& q = *p->parent_;
    const point qo = q.to_form({0, 0});
    const rect cc = q.child_clip();
    r.left = std::max(r.left, qo.x + cc.left);
    r.top = std::max(r.top, qo.y + cc.top);
    r.right = std::min(r.right, qo.x + cc.right);
    r.bottom = std::min(r.bottom, qo.y + cc.bottom);
  }
  return r;
}

namespace {

control* deepest_at(control& c, point p) {
  // p in c's own pixels.
  const rect cc = host::clip_of(c);
  // A point outside the child clip, such as one on a border, belongs to c itself even if a child's
  // bounds reach there.
  if (cc.contains(p.x, p.y)) {
    const point o = host::origin_of(c);
    const auto& kids = c.controls();
    // Goes from the topmost child down, the reverse of the painting. The first visible child that
    // holds the point takes it, and the siblings under it are not asked.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
      control& k = **it;
      if (!k.visible()) continue;
      const point q{p.x - o.x - k.left(), p.y - o.y - k.top()};
      if (q.x >= 0 && q.y >= 0 && q.x < k.width() && q.y < k.height()) return deepest_at(k, q);
    }
  }
  return &c;
}

}  // namespace

control* host::control_at(form& f, point p) {
  if (p.x < 0 || p.y < 0 || p.x >= f.width_ || p.y >= f.client_height()) return nullptr;
  return deepest_at(f, p);
}

// True only when c itself is what the user would hit at p; a sibling over it or a child of its own
// at that point makes it false.
bool host::hit_free(const control& c, point p) {
  form* f = c.parent_form();
  return f && control_at(*f, p) == &c;
}

}  // namespace fh
