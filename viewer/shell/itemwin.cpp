// Scroll geometry of the item windows and the figure view choice.
#include "viewer/shell/itemwin.h"

#include <algorithm>

#include "platform/plat_text.h"

namespace {

// Scroll arithmetic for item windows and the list choice behind figure views, all worked on
// records the caller passes in. text_extent must size a text window first, since text_ranges
// derives the scroll limits from its totals, step and band; figure_ranges sets the limits of a
// drawing from page_w and page_h. The scroll and wheel functions then turn a request into a signed
// amount, which vmove or hmove clamps and applies. figure_choice builds a list,
// figure_choice_direction swaps it for the other direction, and figure_choice_ok writes the pick
// back.
int clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }
int round_up(int v, int step) { return step > 1 ? (v + step - 1) / step * step : v; }
int round_down(int v, int step) { return step > 1 ? v / step * step : v; }
int sign(int v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

// Moves the vertical position by amount steps, kept in 0..vmax.
int vmove(item_window& w, int amount) {
  const int to = clamp(w.vpos + amount * w.step, 0, w.vmax);
  const int d = to - w.vpos;
  w.vpos = to;
  return d;
}
// Unlike vmove, amount is in characters and not in steps, so callers multiply by the band width
// themselves. The result is the distance really moved after clamping.
int hmove(item_window& w, int amount) {
  const int to = clamp(w.hpos + amount, 0, w.hmax);
  const int d = to - w.hpos;
  w.hpos = to;
  return d;
}
bool bands(const item_window& w) { return !w.figure && w.kind == LAYOUT_BANDS; }

// Returns a reference, so the out-of-range case needs a static empty string that outlives the
// call.
const std::string& name_at(const std::vector<std::string>& v, int i) {
  static const std::string none;
  return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<size_t>(i)] : none;
}

// Rows without a name still get an empty entry, so list positions stay in step with row numbers.
void fill(fig_choice& c, const std::vector<std::string>& names, int first, int last) {
  c.names.clear();
  for (int r = first; r <= last; ++r) c.names.push_back(name_at(names, r));
}

}  // namespace

// The sign is dropped and the width is half the height rounded up: -13 gives 7 by 13, -16 gives 8
// by 16. The minimum of 1 keeps both usable as divisors.
text_metrics gothic_metrics(int font_height) {
  const int h = std::max(1, font_height < 0 ? -font_height : font_height);
  return {(h + 1) / 2, h};
}

void text_extent(item_window& w, const item_page& p, const text_metrics& m, bool keep_band) {
  w.kind = p.ddef_kind == DDEF_LIVE_ROWS ? LAYOUT_ROWS : p.ddef_kind == DDEF_LIVE_COLS ? LAYOUT_BANDS
                                                                                        : LAYOUT_PAGE;
  w.page_w = std::max(p.width, p.text_width);
  w.page_h = std::max(0, p.height);
  w.header = p.last_line + 2;  // the data rows start below the page lines
  w.per_record = std::max<int>(1, p.rec_lines);
  w.fixed = std::max(0, p.hdr_bar_x);
  w.step = 1;
  switch (w.kind) {
    case LAYOUT_ROWS:
      // With 10 records of 3 lines and a header of 6 this gives 30 + 6 + 4 = 40 lines.
      w.total_lines = std::max(0, static_cast<int>(p.dnt)) * w.per_record + w.header + 4;
      w.total_width = w.page_w * m.cw;
      // Vertical scrolling goes by whole records.
      w.step = w.per_record;
      break;
    case LAYOUT_BANDS:
      if (!keep_band) w.band = std::max(1, p.rule_x1 - p.rule_x0);
      w.total_lines = w.page_h;
      w.total_width = w.band * std::max(0, static_cast<int>(p.dnt)) * m.cw;
      break;
    default:
      w.total_lines = w.page_h;
      w.total_width = w.page_w * m.cw;
      break;
  }
}

void text_ranges(item_window& w, int client_w, int client_h, const text_metrics& m) {
  const int cw = std::max(1, m.cw), lh = std::max(1, m.lh);
  // Rounded up so the limit is a multiple of the step and the last lines stay reachable: 100
  // lines, 30 visible and step 3 give 70, then 72.
  w.vmax = round_up(std::max(0, w.total_lines - client_h / lh), w.step);
  w.vpos = std::min(round_down(std::max(0, w.vpos), w.step), w.vmax);
  if (bands(w)) {
    const int b = std::max(1, w.band);
    // Only whole bands right of the fixed columns count as visible. With 200 characters in bands
    // of 10, 80 visible and 9 fixed, 7 bands fit and the limit is 130.
    w.hmax = w.total_width / cw - ((client_w / cw - w.fixed - 1) / b) * b;
  } else {
    // Truncated toward zero, as the floating-point sum is.
    w.hmax = static_cast<int>(static_cast<double>(w.total_width - client_w) / cw + 2.999);
  }
  w.hmax = std::max(0, w.hmax);
  w.hpos = clamp(w.hpos, 0, w.hmax);
}

void figure_ranges(item_window& w, int client_w, int client_h, const text_metrics& m,
                   int heading_h) {
  const int cw = std::max(1, m.cw), lh = std::max(1, m.lh);
  w.step = 1;
  w.vmax = std::max(0, (w.page_h - client_h) / lh + 1);
  // Every call puts the view back at the bottom left; clip_bottom below depends on this new vpos.
  w.vpos = w.vmax;
  w.hmax = std::max(0, (w.page_w - client_w) / cw + 2);
  w.hpos = 0;
  w.clip_bottom = 5 - w.vpos * lh + w.page_h - heading_h;
}

int window_vscroll(item_window& w, scroll_code c, int thumb, int client_h, const text_metrics& m) {
  const int page = std::max(1, client_h / std::max(1, m.lh));
  const int step = std::max(1, w.step);
  int a = 0;
  switch (c) {
    case SCROLL_LINE_UP: a = -1; break;
    case SCROLL_LINE_DOWN: a = 1; break;
    case SCROLL_PAGE_UP: a = -page; break;
    case SCROLL_PAGE_DOWN: a = page; break;
    case SCROLL_THUMB: a = (round_up(thumb, step) - w.vpos) / step; break;
    // Top and bottom pass a line distance that vmove multiplies by step again; the overshoot is
    // harmless because the clamp stops at 0 or vmax.
    case SCROLL_TOP: a = -w.vpos; break;
    case SCROLL_BOTTOM: a = w.vmax - w.vpos; break;
    default: break;
  }
  return a ? vmove(w, a) : 0;
}

int window_hscroll(item_window& w, scroll_code c, int thumb) {
  // The unit of movement is one band or one character, so a page is 8 bands in a band layout.
  const int b = bands(w) ? std::max(1, w.band) : 1;
  int a = 0;
  switch (c) {
    case SCROLL_LINE_UP: a = -1; break;
    case SCROLL_LINE_DOWN: a = 1; break;
    case SCROLL_PAGE_UP: a = -8; break;
    case SCROLL_PAGE_DOWN: a = 8; break;
    // The division drops a partial band: thumb 47 from hpos 20 with bands of 10 moves 2 bands, to
    // 40.
    case SCROLL_THUMB: a = (thumb - w.hpos) / b; break;
    default: break;
  }
  return a ? hmove(w, a * b) : 0;
}

int window_wheel(item_window& w, int delta, int wheel_mode, int client_h, const text_metrics& m) {
  (void)client_h;
  (void)m;
  // Only the sign of delta counts, so a larger delta still moves one unit.
  const int a = -sign(delta);
  if (a == 0) return 0;
  if (wheel_mode == 0) return vmove(w, a);
  return hmove(w, bands(w) ? a * std::max(1, w.band) : a);
}

fig_choice figure_choice(int cls, const page_figure& f, const fig_names& n) {
  fig_choice c;
  const int nS = n.storeys;
  switch (cls) {
    case 1:
    case 5:
      c.title_suffix = sj("   階選択");
      fill(c, n.col_storey, 1, cls == 1 ? nS : nS + 1);
      c.count = nS;
      // Storeys count opposite to the list: with 5 storeys, storey 2 is entry 3, which is column
      // row 4 because that list starts at row 1. In class 5 the extra last entry is storey 0.
      c.sel = nS - f.storey;
      break;
    case 2:
      c.title_suffix = sj("   階選択");
      fill(c, n.beam_level, 0, nS);
      c.count = nS;
      c.sel = nS - f.storey;
      break;
    case 3:
    case 4: {
      c.title_suffix = sj("   通り選択");
      c.directions = true;
      const bool x = f.frame_dir == 0;
      fill(c, x ? n.y_lines : n.x_lines, 0, static_cast<int>((x ? n.y_lines : n.x_lines).size()) - 1);
      // Line positions are stored doubled, so 7 selects entry 3. Element 0 of line belongs to
      // y_lines, element 1 to x_lines.
      c.sel = f.line[x ? 0 : 1] / 2;
      break;
    }
    default: break;
  }
  // A stored position past the end of the list shows no selection.
  if (c.sel >= static_cast<int>(c.names.size())) c.sel = -1;
  return c;
}

void figure_choice_direction(fig_choice& c, page_figure& f, int dir, const fig_names& n) {
  if (!c.directions || (dir != 0 && dir != 1)) return;
  const std::vector<std::string>& names = dir == 0 ? n.y_lines : n.x_lines;
  fill(c, names, 0, static_cast<int>(names.size()) - 1);
  f.frame_dir = static_cast<int16_t>(dir);
  c.sel = f.line[dir == 0 ? 0 : 1] / 2;
  if (c.sel >= static_cast<int>(c.names.size())) c.sel = -1;
}

bool figure_choice_ok(int cls, int sel, int zoom, int old_dir, page_figure& f,
                      const fig_names& n, std::string* title) {
  if (sel < 0) return false;
  bool changed = false;
  if (zoom != f.zoom) {
    changed = true;
    f.zoom = static_cast<int16_t>(clamp(zoom, 0, 20));
  }
  std::string t;
  switch (cls) {
    case 1:
    case 2:
    case 5: {
      // Inverse of the mapping in figure_choice; both must change together.
      const int pos = n.storeys - sel;
      if (f.storey != pos) changed = true;
      f.storey = static_cast<int16_t>(pos);
      t = cls == 2 ? name_at(n.beam_level, sel) : name_at(n.col_storey, sel + 1);
      break;
    }
    case 3:
    case 4: {
      const int d = f.frame_dir == 1 ? 1 : 0;
      // figure_choice_direction has already overwritten frame_dir, so a switch of direction shows
      // only against the caller's old_dir.
      if (f.line[d] / 2 != sel || old_dir != d) changed = true;
      // The odd value halves back to the same entry: entry 3 is stored as 7.
      f.line[d] = static_cast<int16_t>(2 * sel + 1);
      t = name_at(d == 0 ? n.y_lines : n.x_lines, sel);
      break;
    }
    default: break;
  }
  // An empty name leaves the caller's title untouched.
  if (title && !t.empty()) *title = t;
  return changed;
}
