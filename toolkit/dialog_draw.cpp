// Drawing of dialogs through the raster: a caption bar, then every visible control in the
// look of the platform's standard controls, then the shown pages.
#include <algorithm>

#include "toolkit/dialog.h"
#include "platform/plat_text.h"
#include "toolkit/raster.h"

namespace {

using namespace ras_look;
constexpr uint32_t kGrey = 0x808080, kCaption = 0x1F3F7F;
constexpr int kCaptionHeight = 24;

// Pairs a target surface with a font for the drawing helpers below. The surface is held by
// reference, so a painter must not outlive it. Making one is cheap, and the code makes temporary
// ones wherever the same surface needs another font.
struct painter {
  plat_surface& s;
  ras_font font;

  // Builds a fresh context on each call, so a pen, brush or clip set by one helper never leaks
  // into the next. Without a clip the drawing is bounded by nothing here, and callers of fill()
  // and frame() must cut their rectangles themselves.
  ras_dc dc(const ras_rect* clip = nullptr) const {
    ras_dc d;
    d.surf = &s;
    d.font = font;
    d.opaque = false;
    if (clip) {
      d.clip_on = true;
      d.clip = *clip;
    }
    return d;
  }
  void fill(const ras_rect& r, uint32_t c) const { ras_fill(dc(), r, c); }
  void frame(const ras_rect& r, uint32_t tl, uint32_t br) const { ras_frame3d(dc(), r, tl, br); }
  // Text lines ('\n' breaks) from (x, y), clipped to the box.
  void text(int x, int y, std::string_view t, uint32_t color, const ras_rect& clip) const {
    ras_dc d = dc(&clip);
    d.text = color;
    size_t start = 0;
    // With <= an empty text, or the end after a final line break, still makes one pass with an
    // empty piece. For "a\nb" the pieces start at 0 and 2, then start becomes 4, past the size of
    // 3, and the loop ends.
    while (start <= t.size()) {
      size_t nl = t.find('\n', start);
      if (nl == std::string_view::npos) nl = t.size();
      ras_text(d, x, y, t.substr(start, nl - start));
      y += font.height;
      start = nl + 1;
    }
  }
  int text_width(std::string_view t) const { return ras_text_width(font, t); }
  void centred(const ras_rect& r, std::string_view t, uint32_t color) const {
    // A text wider than the box gets a negative offset and loses both ends alike: 60 pixels in a
    // box of 40 start 10 left of it, and the clip cuts them.
    int x = r.left + (r.right - r.left - text_width(t)) / 2;
    int y = r.top + (r.bottom - r.top - font.height) / 2;
    text(x, y, t, color, r);
  }
  // The focus mark: a dotted rectangle, every other pixel.
  void dotted(const ras_rect& r) const {
    ras_dc d = dc();
    // Right and bottom are exclusive, hence the - 1 on the far sides. The parity counts from the
    // rectangle's own corner, so the pattern does not change with its position.
    for (int x = r.left; x < r.right; ++x)
      if (((x - r.left) & 1) == 0) {
        ras_pixel(d, x, r.top, kText);
        ras_pixel(d, x, r.bottom - 1, kText);
      }
    for (int y = r.top; y < r.bottom; ++y)
      if (((y - r.top) & 1) == 0) {
        ras_pixel(d, r.left, y, kText);
        ras_pixel(d, r.right - 1, y, kText);
      }
  }
  void arrow(const ras_rect& btn, uint32_t ink, bool up = false) const {
    ras_dc d = dc();
    // Only the brush paints the triangle. For a 12 x 12 button at 0, 0 the centre is 6, 6 and the
    // downward one has its corners at (2, 4), (10, 4) and (6, 8).
    d.pen_on = false;
    d.brush = ink;
    int cx = (btn.left + btn.right) / 2, cy = (btn.top + btn.bottom) / 2;
    ras_point down_tri[3] = {{cx - 4, cy - 2}, {cx + 4, cy - 2}, {cx, cy + 2}};
    ras_point up_tri[3] = {{cx - 4, cy + 2}, {cx + 4, cy + 2}, {cx, cy - 2}};
    ras_polygon(d, up ? up_tri : down_tri, 3);
  }
  // A vertical scroll bar in the box for rows [top, top + shown) of n.
  void scroll_bar(const ras_rect& b, int top, int shown, int n) const {
    fill(b, 0xE8E8E8);
    int aw = b.right - b.left;
    // The arrow buttons are squares as wide as the bar; the track is what remains between them.
    ras_rect up{b.left, b.top, b.right, b.top + aw}, dn{b.left, b.bottom - aw, b.right, b.bottom};
    for (const ras_rect& a : {up, dn}) {
      fill(a, kFace);
      frame(a, kWhite, kDark);
    }
    arrow(up, kText, true);
    arrow(dn, kText);
    int track = b.bottom - b.top - 2 * aw;
    // Guards the division by n below, and leaves out the thumb when the arrows take nearly all the
    // height.
    if (n <= 0 || track <= 4) return;
    // The thumb's share of the track is the share of rows shown, but at least 6 pixels. With a
    // track of 76 and 5 of 20 rows shown it is 19 high; at the last top, 15, it is moved by 57 and
    // ends exactly at the lower arrow.
    int th = std::max(6, track * shown / n);
    int ty = b.top + aw + (track - th) * top / std::max(1, n - shown);
    ras_rect t{b.left, ty, b.right, ty + th};
    fill(t, kFace);
    frame(t, kWhite, kDark);
  }
  // Rows [top, ...) of a list in the box; sel highlighted, the focus mark on focus_row.
  // A row's text after its first tab starts tab_px from the row's text (a blank without a
  // tab stop).
  void rows(const ras_rect& in, const std::vector<std::string>& items, int top, int sel,
            int focus_row, uint32_t ink, int tab_px = 0) const {
    int fh = font.height;
    int y = in.top;
    // A negative top counts as row 0. The loop goes on while a row starts inside the box, so the
    // last one may be cut off at the bottom.
    for (int i = std::max(0, top); i < static_cast<int>(items.size()) && y < in.bottom; ++i, y += fh) {
      // The row is cut at the box's bottom because the highlight fill, unlike the text, has no
      // clip.
      ras_rect row{in.left, y, in.right, std::min(in.bottom, y + fh)};
      if (i == sel) fill(row, kSelect);
      const std::string& item = items[static_cast<size_t>(i)];
      const uint32_t colour = i == sel ? kWhite : ink;
      const size_t tab = item.find('\t');
      if (tab == std::string::npos) {
        text(in.left + 2, y, item, colour, in);
      } else if (tab_px > 0) {
        text(in.left + 2, y, item.substr(0, tab), colour, in);
        text(in.left + 2 + tab_px, y, item.substr(tab + 1), colour, in);
      } else {
        text(in.left + 2, y, item.substr(0, tab) + " " + item.substr(tab + 1), colour, in);
      }
      if (i == focus_row) dotted(row);
    }
  }
};

// Text set in columns by blanks (style fixed): the fixed face of the dialog's family, one cell
// of four dialog units per half-width character.
ras_font fixed_font(const ras_font& f, const dlg_box& box) {
  // A column set in this face lines up with dialog units: with a base of 6 x 12, ten half-width
  // characters take 60 pixels, as do 40 units in control_rect().
  return {f.face == RAS_PMINCHO || f.face == RAS_MINCHO ? RAS_MINCHO : RAS_GOTHIC, box.base_x(),
          box.base_y()};
}

// Draws one control with its client area's origin at (ox, oy). Visibility is not tested here, and
// the caller works out focused and enter, since both depend on the whole dialog and not on this
// control alone.
void draw_control(const painter& p, const dlg_box& box, const dlg_control& c, int ox, int oy,
                  bool focused, bool enter) {
  ras_rect r = box.control_rect(c, ox, oy);
  uint32_t ink = c.enabled ? kText : kGrey;
  int fh = p.font.height;
  switch (c.cls) {
    case DLG_STATIC:
      if (c.style & DLG_S_FIXED) {
        painter{p.s, fixed_font(p.font, box)}.text(r.left, r.top, c.text, ink, r);
        break;
      }
      p.text(r.left, r.top, c.text, ink, r);
      break;
    case DLG_GROUP: {
      // The frame starts half a text line down so that the caption sits on its top edge. The
      // second frame, one pixel in with the colours swapped, turns the line into a groove.
      ras_rect f{r.left, r.top + fh / 2, r.right, r.bottom};
      p.frame(f, kShadow, kWhite);
      p.frame({f.left + 1, f.top + 1, f.right - 1, f.bottom - 1}, kWhite, kShadow);
      int w = p.text_width(c.text);
      // The fill breaks the groove behind the caption, two pixels wider than the text on each
      // side. An empty caption must leave the line whole.
      if (w > 0) {
        p.fill({r.left + 6, r.top, r.left + 10 + w, r.top + fh}, kFace);
        p.text(r.left + 8, r.top, c.text, ink, r);
      }
      break;
    }
    case DLG_BITMAP:
      // The picture at its own size from the control's corner, as a picture control shows it.
      if (c.picture.width > 0) {
        ras_dc d = p.dc(&r);
        ras_blit(d, r.left, r.top, c.picture, 0, 0, c.picture.width, c.picture.height);
      }
      break;
    case DLG_EDIT:
    case DLG_COMBO:
    case DLG_DROPLIST: {
      p.fill(r, c.enabled ? kWhite : kFace);
      p.frame(r, kShadow, kWhite);
      p.frame({r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, kDark, kFace);
      // The inner area comes from the box, and for a combo or drop list the arrow button fills the
      // strip from its right edge to the border.
      ras_rect in = box.edit_area(c, r.left, r.top);
      if (c.cls != DLG_EDIT) {
        ras_rect btn{in.right, in.top, r.right - 2, in.bottom};
        p.fill(btn, kFace);
        p.frame(btn, kWhite, kDark);
        p.arrow(btn, ink);
      }
      int ty = in.top + (in.bottom - in.top - fh) / 2;
      // A drop list's text is not edited in place: focus highlights the whole value, and the
      // shift, selection and caret below are skipped.
      if (c.cls == DLG_DROPLIST) {
        if (focused) p.fill(in, kSelect);
        p.text(in.left + 1, ty, c.text, focused ? kWhite : ink, in);
        if (focused) p.dotted(in);
        break;
      }
      // Only the focused field is shifted to keep its caret in view; the others show their text
      // from the start.
      int shift = focused ? box.edit_shift(c, in.right - in.left) : 0;
      p.text(in.left + 1 - shift, ty, c.text, ink, in);
      // The caret may lie on either side of the anchor, and both are held to the text's length.
      // Caret 2 and anchor 5 in a text of 4 bytes select bytes 2 to 4; equal ends mean no
      // selection.
      const size_t s0 = std::min({c.caret, c.anchor, c.text.size()});
      const size_t s1 = std::min(std::max(c.caret, c.anchor), c.text.size());
      if (focused && s0 < s1) {
        // The selected text: white on the selection colour.
        const std::string_view t(c.text);
        int x0 = in.left + 1 - shift + p.text_width(t.substr(0, s0));
        int x1 = in.left + 1 - shift + p.text_width(t.substr(0, s1));
        // Cut to the inner area, since a long selection in a shifted text can reach past both
        // sides and the fill has no clip.
        ras_rect band{std::max(x0, in.left), std::max(ty, in.top), std::min(x1, in.right),
                      std::min(ty + fh, in.bottom)};
        if (band.left < band.right && band.top < band.bottom) {
          p.fill(band, kSelect);
          // The whole text is drawn again from the same origin and clipped to the band, so the
          // white characters fall exactly on the ones already drawn.
          p.text(in.left + 1 - shift, ty, c.text, kWhite, band);
        }
      }
      if (focused) {
        // The caret: a line at the insertion point.
        int cx = in.left + 1 - shift +
                 p.text_width(std::string_view(c.text).substr(0, std::min(c.caret, c.text.size())));
        ras_dc d = p.dc(&in);
        d.pen = kText;
        ras_line(d, cx, ty, cx, ty + fh);
      }
      break;
    }
    case DLG_BUTTON:
    case DLG_CHECK:
    case DLG_RADIO: {
      // Check and radio controls with the pushlike style take the button's look and leave before
      // the box-and-label drawing.
      bool push = c.cls == DLG_BUTTON || (c.style & DLG_S_PUSHLIKE);
      if (push) {
        // Neither face nor text is drawn, so whatever lies under the control stays visible; only
        // the choice rings and the focus mark are added.
        if (c.style & DLG_S_TRANSPARENT) {
          // Black, white and black rings: the choice shows on any colour under it.
          if (c.check) {
            p.frame(r, kText, kText);
            p.frame({r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, kWhite, kWhite);
            p.frame({r.left + 2, r.top + 2, r.right - 2, r.bottom - 2}, kText, kText);
          }
          if (focused) p.dotted({r.left + 3, r.top + 3, r.right - 3, r.bottom - 3});
          break;
        }
        bool down = c.cls != DLG_BUTTON && c.check;
        p.fill(r, down ? 0xD8D8D8 : kFace);
        if (down) {
          p.frame(r, kDark, kWhite);
        } else {
          p.frame(r, kWhite, kDark);
          p.frame({r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, kFace, kShadow);
        }
        // This ring lies one pixel outside the control's rectangle, so it touches the pixels
        // around the button.
        if (enter) p.frame({r.left - 1, r.top - 1, r.right + 1, r.bottom + 1}, kText, kText);
        p.centred(r, c.text, ink);
        if (focused) p.dotted({r.left + 3, r.top + 3, r.right - 3, r.bottom - 3});
        break;
      }
      // The mark is a square of at most 13 pixels, smaller in a low control, centred in height. In
      // a control 20 high it runs from 3 to 16. Its bottom is set afterwards because it depends on
      // the top.
      int bs = std::min(13, r.bottom - r.top);
      ras_rect b{r.left, r.top + (r.bottom - r.top - bs) / 2, r.left + bs, 0};
      b.bottom = b.top + bs;
      ras_dc d = p.dc();
      if (c.cls == DLG_CHECK) {
        p.fill(b, kWhite);
        p.frame(b, kDark, kShadow);
        if (c.check) {
          d.pen = ink;
          // The tick is drawn twice, the second time one pixel lower, to make it thicker.
          for (int k = 0; k < 2; ++k) {
            ras_line(d, b.left + 3, b.top + 6 + k, b.left + 5, b.top + 8 + k);
            ras_line(d, b.left + 5, b.top + 8 + k, b.left + 10, b.top + 3 + k);
          }
        }
      } else {
        d.pen = kDark;
        d.brush = kWhite;
        ras_ellipse(d, b, true);
        if (c.check) {
          d.pen = d.brush = ink;
          ras_ellipse(d, {b.left + 4, b.top + 4, b.right - 4, b.bottom - 4}, true);
        }
      }
      int ty = r.top + (r.bottom - r.top - fh) / 2;
      p.text(b.right + 4, ty, c.text, ink, r);
      if (focused) {
        // The focus mark surrounds the label, not the whole control; the width is limited to the
        // room right of the box, so a long label cannot stretch it far past the control.
        int tw = std::min(p.text_width(c.text), r.right - b.right - 4);
        p.dotted({b.right + 2, std::max(r.top, ty - 1), b.right + 6 + tw,
                  std::min(r.bottom, ty + fh + 1)});
      }
      break;
    }
    // When nothing is selected, a focused list shows the focus mark on row 0, so that the focus
    // can still be seen.
    case DLG_LIST: {
      p.fill(r, kWhite);
      p.frame(r, kShadow, kWhite);
      p.frame({r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, kDark, kFace);
      ras_rect in{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
      // Counts whole rows, at least one even in a very low list. An inner height of 50 with
      // 12-pixel rows gives 4; rows() still draws the cut fifth one.
      int shown = std::max(1, (in.bottom - in.top) / fh);
      int n = static_cast<int>(c.items.size());
      if (n > shown) {
        // The bar takes its strip from the right edge, so it is placed before the row area is
        // narrowed.
        p.scroll_bar({in.right - kDlgScrollBar, in.top, in.right, in.bottom}, c.top, shown, n);
        in.right -= kDlgScrollBar;
      }
      (c.style & DLG_S_FIXED ? painter{p.s, fixed_font(p.font, box)} : p)
          .rows(in, c.items, c.top, c.sel, focused ? std::max(0, c.sel) : -1, ink, c.tab_stop * box.base_x() / 4);
      break;
    }
    case DLG_TAB: {
      int th = fh + 6;
      p.frame({r.left, r.top + th, r.right, r.bottom}, kWhite, kDark);
      for (size_t i = 0; i < c.items.size(); ++i) {
        ras_rect h = box.tab_rect(c, i, ox, oy);
        bool sel = static_cast<int>(i) == c.sel;
        // The selected tab stands two pixels higher than the others and reaches one pixel into the
        // page's frame. tab_rect() supplies only the left and right edges here.
        ras_rect t{h.left, r.top + (sel ? 0 : 2), h.right, r.top + th + (sel ? 1 : 0)};
        p.fill(t, kFace);
        p.frame({t.left, t.top, t.right, t.bottom + 2}, kWhite, kDark);
        // Paints over the page frame's top line between the tab's sides, so that the selected tab
        // joins its page.
        if (sel) p.fill({t.left + 1, t.bottom - 1, t.right - 1, t.bottom + 1}, kFace);
        p.centred(t, c.items[i], ink);
        if (sel && focused) p.dotted({t.left + 3, t.top + 3, t.right - 3, t.bottom - 2});
      }
      break;
    }
  }
}

// A dropped list over everything else of the dialog.
void draw_dropped(const painter& p, const dlg_box& box, const dlg_control& c, int ox, int oy) {
  ras_rect a = box.drop_rect(c, ox, oy);
  p.fill(a, kWhite);
  p.frame(a, kText, kText);
  ras_rect in{a.left + 1, a.top + 2, a.right - 1, a.bottom - 2};
  // The 4 is a pixel of frame and a pixel of gap at top and bottom: a list 100 high with 12-pixel
  // rows shows 8.
  int shown = (a.bottom - a.top - 4) / p.font.height;
  int n = static_cast<int>(c.items.size());
  if (n > shown) {
    p.scroll_bar({in.right - kDlgScrollBar, a.top + 1, in.right, a.bottom - 1}, c.top, shown, n);
    in.right -= kDlgScrollBar;
  }
  // The highlight here is the hot row, not the control's selection, and no focus mark is drawn.
  p.rows(in, c.items, c.top, c.hot, -1, kText);
}

}  // namespace

// Paints this box's background and controls, then calls itself for each shown page at its offset.
// Controls are drawn in their stored order, so a later one covers an earlier one where they
// overlap.
void dlg_box::render_client(plat_surface& s, int ox, int oy) const {
  painter p{s, font()};
  int w = client_width(), h = client_height();
  p.fill({ox, oy, ox + w, oy + h}, kFace);
  // Focus and the Enter button are asked of the root, so a page drawn by the recursion agrees with
  // its parent on which box holds the focus.
  const dlg_box* top = root();
  const dlg_box* holder = top->focus_box();
  const int enter = top->enter_id();
  for (const auto& c : controls_)
    if (c.visible)
      draw_control(p, *this, c, ox, oy, holder == this && c.id == focus_ && focus_ != -1,
                   c.cls == DLG_BUTTON && c.id == enter && (this == top || holder == this));
  for (const dlg_box* child : dlg_children_of(this))
    if (child->shown()) child->render_client(s, ox + child->x_px_, oy + child->y_px_);
  // A page stops here and leaves dropped lists to the root; drawn during the recursion, a list
  // could be painted over by a page that comes after it.
  if (top != this) return;
  // Dropped lists last, over the pages too.
  std::vector<std::pair<const dlg_box*, std::pair<int, int>>> boxes{{this, {ox, oy}}};
  for (const dlg_box* child : dlg_children_of(this))
    if (child->shown()) boxes.push_back({child, {ox + child->x_px_, oy + child->y_px_}});
  // Each list is drawn with its own box's font and origin, which may differ between the dialog and
  // its pages.
  for (const auto& [b, at] : boxes)
    if (const dlg_control* d = b->held(b->dropped_); d && d->visible)
      draw_dropped(painter{s, b->font()}, *b, *d, at.first, at.second);
}

plat_surface dlg_box::render() const {
  int w = client_width(), h = client_height();
  int top = tpl_.child ? 0 : kCaptionHeight;
  plat_surface s;
  // A dialog gets a one-pixel border at left, right and bottom, with the caption bar on top: a
  // client area of 300 x 200 gives an image of 302 x 225. A page is exactly its client area.
  s.resize(w + (tpl_.child ? 0 : 2), h + top + (tpl_.child ? 0 : 1), kFace);
  if (!tpl_.child) {
    // The caption has a fixed 8 x 16 font, independent of the dialog's own, and its clip ends 24
    // pixels before the right edge to keep clear of the close box.
    painter p{s, {RAS_GOTHIC, 8, 16}};
    p.fill({0, 0, s.width, top}, kCaption);
    p.text(6, (top - 16) / 2, tpl_.caption, kWhite, {0, 0, s.width - 24, top});
    // Close box.
    ras_rect x{s.width - 22, 3, s.width - 4, top - 3};
    ras_dc d = p.dc();
    d.pen = kWhite;
    ras_line(d, x.left + 4, x.top + 4, x.right - 4, x.bottom - 4);
    ras_line(d, x.right - 5, x.top + 4, x.left + 3, x.bottom - 4);
    p.frame({0, 0, s.width, s.height}, kShadow, kDark);
  }
  // The client area starts inside the border and below the caption, so its background fill leaves
  // both untouched.
  render_client(s, tpl_.child ? 0 : 1, top);
  return s;
}
