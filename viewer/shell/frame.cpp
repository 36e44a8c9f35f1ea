// The frame window: menus, the item windows inside its client area, the status bar, and the
// commands of the menus and accelerators.
#include "viewer/shell/frame.h"

#include <algorithm>
#include <cstring>

#include "common/recfile/recfile.h"
#include "common/window/win_launch.h"
#include "common/recfile/records/input.h"
#include "toolkit/dialog.h"
#include "platform/plat_file.h"
#include "toolkit/plat_msgbox.h"
#include "platform/plat_path.h"
#include "platform/plat_text.h"
#include "toolkit/raster.h"
#include "viewer/core/read.h"
#include "viewer/shell/splash.h"
#include "viewer/shell/startup.h"

namespace {

constexpr ras_font kMenuFont{RAS_GOTHIC, 6, 12};
constexpr uint32_t kWorkspace = 0xABABAB;
constexpr int kEntryH = 18, kSeparatorH = 8;

// Print-only items: never shown in a window.
bool print_only(int item) {
  return item == 16 || item == 90 || item == 91 || item == 241 || item == 247;
}

int clampi(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

plat_surface* frame_surface() {
  return win_slots[0].state ? plat_window_surface(win_slots[0].window) : nullptr;
}

int mdi_h() { return std::max(0, frame().client_h - FRAME_MENU_H - FRAME_STATUS_H); }

// Menu text without the '&' that marks the access key.
std::string shown(const std::string& t) {
  std::string o;
  for (size_t i = 0; i < t.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(t[i]);
    if (plat_is_lead_byte(c) && i + 1 < t.size()) {
      o += t.substr(i++, 2);
    } else if (c != '&') {
      o += t[i];
    }
  }
  return o;
}

text_metrics window_metrics(const open_wnd& o) {
  return gothic_metrics(o.win.figure ? FIG_FONT_HEIGHT : frame().font_height);
}

void set_ranges(open_wnd& o) {
  int cw = 0, ch = 0;
  frame_child_client(o, &cw, &ch);
  if (o.win.figure) {
    const view_ctx& v = view();
    const item_page& p = v.pages[static_cast<size_t>(o.win.item)];
    o.win.page_w = p.width;
    o.win.page_h = p.height;
    figure_ranges(o.win, cw, ch, window_metrics(o), v.fig_heading_h);
  } else {
    text_ranges(o.win, cw, ch, window_metrics(o));
  }
}

void activate(int entry) {
  view_frame& f = frame();
  auto it = std::find(f.z.begin(), f.z.end(), entry);
  if (it == f.z.end()) return;
  f.z.erase(it);
  f.z.push_back(entry);
}

void destroy(int entry) {
  view_frame& f = frame();
  open_wnd& o = f.table[static_cast<size_t>(entry)];
  if (!o.used) return;
  if (o.win.figure) {
    // A figure opens again with its default view.
    page_figure& fig = view().pages[static_cast<size_t>(o.win.item)].fig;
    fig = page_figure{};
    if (fig_class(outlst(o.win.item).code) == 1) fig.storey = 1;
  }
  o = open_wnd{};
  std::erase(f.z, entry);
  if (f.drag.entry == entry) f.drag = frame_drag{};
}

// Default place of a new window: cascaded from the top-left corner by the caption height.
void default_place(open_wnd& o) {
  const view_frame& f = frame();
  const int n = static_cast<int>(f.z.size());
  const int w = std::max(200, f.client_w * 3 / 4), h = std::max(100, mdi_h() * 3 / 4);
  const int k = n % 8;
  o.x = k * CHILD_CAPTION_H;
  o.y = k * CHILD_CAPTION_H;
  o.w = w;
  o.h = h;
}

void arrange(int how) {
  view_frame& f = frame();
  const int n = static_cast<int>(f.z.size());
  if (n == 0) return;
  for (int k = 0; k < n; ++k) {
    open_wnd& o = f.table[static_cast<size_t>(f.z[static_cast<size_t>(k)])];
    if (how == CMD_CASCADE) {
      o.x = o.y = k * CHILD_CAPTION_H;
      o.w = std::max(200, f.client_w - (n - 1) * CHILD_CAPTION_H);
      o.h = std::max(150, mdi_h() - (n - 1) * CHILD_CAPTION_H);
    } else if (how == CMD_TILE_ROWS) {
      o.x = 0;
      o.w = f.client_w;
      o.y = mdi_h() * k / n;
      o.h = mdi_h() * (k + 1) / n - o.y;
    } else {
      o.y = 0;
      o.h = mdi_h();
      o.x = f.client_w * k / n;
      o.w = f.client_w * (k + 1) / n - o.x;
    }
    set_ranges(o);
  }
}

void show_text_file(const std::string& path) {
  exec_prog(("Notepad.exe " + path).c_str());
}

// ---- Drawing -------------------------------------------------------------------------------
void text_at(const ras_dc& dc, int x, int y, const std::string& t, uint32_t colour) {
  ras_dc d = dc;
  d.font = kMenuFont;
  d.opaque = false;
  d.text = colour;
  ras_text(d, x, y, t);
}

int title_x(int p) {
  int x = 4;
  const std::vector<std::string> t = frame_menu_titles();
  for (int i = 0; i < p && i < static_cast<int>(t.size()); ++i)
    x += ras_text_width(kMenuFont, shown(t[static_cast<size_t>(i)])) + 12;
  return x;
}

ras_rect popup_rect(int p) {
  const std::vector<menu_entry> es = frame_menu_popup(p);
  int w = 60, h = 4;
  for (const menu_entry& e : es) {
    w = std::max(w, ras_text_width(kMenuFont, shown(e.text)) + 32);
    h += e.id == 0 ? kSeparatorH : kEntryH;
  }
  const int x = title_x(p);
  return {x, FRAME_MENU_H, x + w, FRAME_MENU_H + h};
}

void arrow(const ras_dc& dc, const ras_rect& b, int dir) {
  ras_dc d = dc;
  d.brush = d.pen = ras_look::kDark;
  const int cx = (b.left + b.right) / 2, cy = (b.top + b.bottom) / 2;
  ras_point t[3];
  switch (dir) {
    case 0: t[0] = {cx, cy - 3}, t[1] = {cx - 4, cy + 2}, t[2] = {cx + 4, cy + 2}; break;
    case 1: t[0] = {cx, cy + 3}, t[1] = {cx - 4, cy - 2}, t[2] = {cx + 4, cy - 2}; break;
    case 2: t[0] = {cx - 3, cy}, t[1] = {cx + 2, cy - 4}, t[2] = {cx + 2, cy + 4}; break;
    default: t[0] = {cx + 3, cy}, t[1] = {cx - 2, cy - 4}, t[2] = {cx - 2, cy + 4}; break;
  }
  ras_polygon(d, t, 3);
}

void button_box(const ras_dc& dc, const ras_rect& b) {
  ras_fill(dc, b, ras_look::kFace);
  ras_frame3d(dc, b, ras_look::kWhite, ras_look::kShadow);
}

// Scroll bar geometry of an entry (frame client pixels): the bar, its track and its thumb.
struct bar_geom {
  ras_rect bar, thumb;
  int track0 = 0, track_len = 0, thumb_len = 0;
};
bar_geom vbar(const open_wnd& o) {
  const int ox = o.x + CHILD_BORDER, oy = FRAME_MENU_H + o.y + CHILD_BORDER + CHILD_CAPTION_H;
  int cw = 0, ch = 0;
  frame_child_client(o, &cw, &ch);
  bar_geom g;
  g.bar = {ox + cw, oy, ox + cw + CHILD_SCROLL, oy + ch};
  g.track0 = oy + CHILD_SCROLL;
  g.track_len = std::max(0, ch - 2 * CHILD_SCROLL);
  const int page = std::max(1, ch / std::max(1, window_metrics(o).lh));
  g.thumb_len = std::max(8, std::min(g.track_len, g.track_len * page / (o.win.vmax + page)));
  const int t = o.win.vmax > 0 ? (g.track_len - g.thumb_len) * o.win.vpos / o.win.vmax : 0;
  g.thumb = {g.bar.left, g.track0 + t, g.bar.right, g.track0 + t + g.thumb_len};
  return g;
}
bar_geom hbar(const open_wnd& o) {
  const int ox = o.x + CHILD_BORDER, oy = FRAME_MENU_H + o.y + CHILD_BORDER + CHILD_CAPTION_H;
  int cw = 0, ch = 0;
  frame_child_client(o, &cw, &ch);
  bar_geom g;
  g.bar = {ox, oy + ch, ox + cw, oy + ch + CHILD_SCROLL};
  g.track0 = ox + CHILD_SCROLL;
  g.track_len = std::max(0, cw - 2 * CHILD_SCROLL);
  const int page = std::max(1, cw / std::max(1, window_metrics(o).cw));
  g.thumb_len = std::max(8, std::min(g.track_len, g.track_len * page / (o.win.hmax + page)));
  const int t = o.win.hmax > 0 ? (g.track_len - g.thumb_len) * o.win.hpos / o.win.hmax : 0;
  g.thumb = {g.track0 + t, g.bar.top, g.track0 + t + g.thumb_len, g.bar.bottom};
  return g;
}

void draw_bars(const ras_dc& dc, const open_wnd& o) {
  const bar_geom v = vbar(o), h = hbar(o);
  ras_fill(dc, v.bar, 0xE0E0E0);
  ras_fill(dc, h.bar, 0xE0E0E0);
  const ras_rect up{v.bar.left, v.bar.top, v.bar.right, v.bar.top + CHILD_SCROLL};
  const ras_rect down{v.bar.left, v.bar.bottom - CHILD_SCROLL, v.bar.right, v.bar.bottom};
  const ras_rect left{h.bar.left, h.bar.top, h.bar.left + CHILD_SCROLL, h.bar.bottom};
  const ras_rect right{h.bar.right - CHILD_SCROLL, h.bar.top, h.bar.right, h.bar.bottom};
  for (const ras_rect& b : {up, down, left, right}) button_box(dc, b);
  arrow(dc, up, 0);
  arrow(dc, down, 1);
  arrow(dc, left, 2);
  arrow(dc, right, 3);
  if (o.win.vmax > 0) button_box(dc, v.thumb);
  if (o.win.hmax > 0) button_box(dc, h.thumb);
  // The corner between the bars.
  ras_fill(dc, {v.bar.left, h.bar.top, v.bar.right, h.bar.bottom}, ras_look::kFace);
}

ras_rect close_box(const open_wnd& o) {
  const int r = o.x + o.w - CHILD_BORDER - 2, t = FRAME_MENU_H + o.y + CHILD_BORDER + 2;
  return {r - 14, t, r, t + 14};
}

void draw_child(const ras_dc& dc, const open_wnd& o, bool active) {
  const view_ctx& v = view();
  const int top = FRAME_MENU_H + o.y;
  const ras_rect outer{o.x, top, o.x + o.w, top + o.h};
  ras_fill(dc, outer, ras_look::kFace);
  ras_frame3d(dc, outer, ras_look::kWhite, ras_look::kDark);
  const ras_rect cap{o.x + CHILD_BORDER, top + CHILD_BORDER, o.x + o.w - CHILD_BORDER,
                     top + CHILD_BORDER + CHILD_CAPTION_H};
  ras_fill(dc, cap, active ? ras_look::kSelect : ras_look::kShadow);
  text_at(dc, cap.left + 4, cap.top + 3, o.title, ras_look::kWhite);
  const ras_rect x = close_box(o);
  button_box(dc, x);
  ras_dc pen = dc;
  pen.pen = ras_look::kText;
  ras_line(pen, x.left + 4, x.top + 4, x.right - 4, x.bottom - 4);
  ras_line(pen, x.right - 5, x.top + 4, x.left + 3, x.bottom - 4);
  // The client area, drawn on a surface of its own and copied in.
  int cw = 0, ch = 0;
  frame_child_client(o, &cw, &ch);
  if (cw > 0 && ch > 0) {
    plat_surface cs;
    cs.resize(cw, ch, ras_look::kWhite);
    ras_dc d;
    d.surf = &cs;
    const text_metrics m = window_metrics(o);
    d.font = {RAS_GOTHIC, m.cw, m.lh};
    if (o.win.graph) {
      if (v.hooks.graph_draw) v.hooks.graph_draw(static_cast<int16_t>(o.win.item), CALOUT_PAINT, &d);
    } else if (o.win.figure) {
      if (v.hooks.figure_view) v.hooks.figure_view(static_cast<int16_t>(o.win.item), 2, &d, o.win.vpos, o.win.hpos);
    } else if (o.win.kind == LAYOUT_PAGE) {
      picture_play(o.win.pic, d, o.win.vpos, o.win.hpos);
    } else {
      item_paint(static_cast<int16_t>(o.win.item), d, cw, ch, o.win.vpos, o.win.hpos);
    }
    ras_blit(dc, o.x + CHILD_BORDER, top + CHILD_BORDER + CHILD_CAPTION_H, cs, 0, 0, cw, ch);
  }
  draw_bars(dc, o);
}

// ---- Hit tests -----------------------------------------------------------------------------
bool inside(const ras_rect& r, int x, int y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

int child_at(int x, int y) {
  const view_frame& f = frame();
  for (auto it = f.z.rbegin(); it != f.z.rend(); ++it) {
    const open_wnd& o = f.table[static_cast<size_t>(*it)];
    if (inside({o.x, FRAME_MENU_H + o.y, o.x + o.w, FRAME_MENU_H + o.y + o.h}, x, y)) return *it;
  }
  return -1;
}

int popup_entry_at(int p, int x, int y) {
  const ras_rect r = popup_rect(p);
  if (!inside(r, x, y)) return -1;
  int t = r.top + 2;
  const std::vector<menu_entry> es = frame_menu_popup(p);
  for (size_t i = 0; i < es.size(); ++i) {
    const int h = es[i].id == 0 ? kSeparatorH : kEntryH;
    if (y >= t && y < t + h) return static_cast<int>(i);
    t += h;
  }
  return -1;
}

int title_at(int x) {
  const std::vector<std::string> t = frame_menu_titles();
  for (int p = 0; p < static_cast<int>(t.size()); ++p) {
    const int x0 = title_x(p), w = ras_text_width(kMenuFont, shown(t[static_cast<size_t>(p)]));
    if (x >= x0 - 4 && x < x0 + w + 8) return p;
  }
  return -1;
}

void menu_click(int x, int y) {
  view_frame& f = frame();
  const int p = f.dropped;
  f.dropped = -1;
  const int e = popup_entry_at(p, x, y);
  if (e >= 0) {
    const menu_entry me = frame_menu_popup(p)[static_cast<size_t>(e)];
    if (me.id > 0 && !me.greyed) frame_command(me.id);
    return;
  }
  // Another title drops its popup; anywhere else closes the menu.
  if (y < FRAME_MENU_H) {
    const int q = title_at(x);
    if (q >= 0 && q != p && !frame_menu_popup(q).empty()) f.dropped = q;
  }
}

void press(int x, int y) {
  view_frame& f = frame();
  if (f.dropped >= 0) return menu_click(x, y);
  if (y < FRAME_MENU_H) {
    const int p = title_at(x);
    if (p >= 0 && !frame_menu_popup(p).empty()) f.dropped = p;
    return;
  }
  const int e = child_at(x, y);
  if (e < 0) return;
  activate(e);
  open_wnd& o = f.table[static_cast<size_t>(e)];
  int cw = 0, ch = 0;
  frame_child_client(o, &cw, &ch);
  const text_metrics m = window_metrics(o);
  if (inside(close_box(o), x, y)) {
    destroy(e);
    return;
  }
  if (y < FRAME_MENU_H + o.y + CHILD_BORDER + CHILD_CAPTION_H) {
    f.drag = {frame_drag::MOVE, e, x, y, 0};
    return;
  }
  const bar_geom v = vbar(o), h = hbar(o);
  if (inside(v.bar, x, y)) {
    if (y < v.track0) {
      window_vscroll(o.win, SCROLL_LINE_UP, 0, ch, m);
    } else if (y >= v.track0 + v.track_len) {
      window_vscroll(o.win, SCROLL_LINE_DOWN, 0, ch, m);
    } else if (y < v.thumb.top) {
      window_vscroll(o.win, SCROLL_PAGE_UP, 0, ch, m);
    } else if (y >= v.thumb.bottom) {
      window_vscroll(o.win, SCROLL_PAGE_DOWN, 0, ch, m);
    } else {
      f.drag = {frame_drag::VTHUMB, e, x, y, o.win.vpos};
    }
  } else if (inside(h.bar, x, y)) {
    if (x < h.track0) {
      window_hscroll(o.win, SCROLL_LINE_UP, 0);
    } else if (x >= h.track0 + h.track_len) {
      window_hscroll(o.win, SCROLL_LINE_DOWN, 0);
    } else if (x < h.thumb.left) {
      window_hscroll(o.win, SCROLL_PAGE_UP, 0);
    } else if (x >= h.thumb.right) {
      window_hscroll(o.win, SCROLL_PAGE_DOWN, 0);
    } else {
      f.drag = {frame_drag::HTHUMB, e, x, y, o.win.hpos};
    }
  }
}

void drag_to(int x, int y, bool done) {
  view_frame& f = frame();
  frame_drag& d = f.drag;
  if (d.kind == frame_drag::NONE || d.entry < 0) return;
  open_wnd& o = f.table[static_cast<size_t>(d.entry)];
  int cw = 0, ch = 0;
  frame_child_client(o, &cw, &ch);
  if (d.kind == frame_drag::MOVE) {
    if (done) {
      // The caption stays reachable inside the client area.
      o.x = clampi(o.x + x - d.x0, 40 - o.w, std::max(0, f.client_w - 40));
      o.y = clampi(o.y + y - d.y0, 0, std::max(0, mdi_h() - CHILD_CAPTION_H));
    }
  } else if (d.kind == frame_drag::VTHUMB) {
    const bar_geom g = vbar(o);
    const int room = std::max(1, g.track_len - g.thumb_len);
    window_vscroll(o.win, SCROLL_THUMB, clampi(d.pos0 + (y - d.y0) * o.win.vmax / room, 0, o.win.vmax),
                   ch, window_metrics(o));
  } else {
    const bar_geom g = hbar(o);
    const int room = std::max(1, g.track_len - g.thumb_len);
    window_hscroll(o.win, SCROLL_THUMB, clampi(d.pos0 + (x - d.x0) * o.win.hmax / room, 0, o.win.hmax));
  }
  if (done) d = frame_drag{};
}

// Names the figure choice lists draw from: WKAI rows 0 to nS + 1, the frame lines.
fig_names figure_names() {
  const view_job& j = view().job;
  fig_names n;
  n.storeys = j.storeys;
  for (int r = 0; r <= j.storeys + 1; ++r) {
    wkai_rec k{};
    view_read(WF_WKAI, r, k);
    n.beam_level.emplace_back(k.beam_level, strnlen(k.beam_level, sizeof k.beam_level));
    n.col_storey.emplace_back(k.storey, strnlen(k.storey, sizeof k.storey));
  }
  for (const frame_line_row& l : j.frame_lines)
    (l.dir == 0 ? n.y_lines : n.x_lines).emplace_back(l.name, strnlen(l.name, sizeof l.name));
  return n;
}

enum : int { ID_FIG_LIST = 1424, ID_FIG_X = 1425, ID_FIG_Y = 1426, ID_FIG_SIZE = 1400 };

// The figure view choice "JFSELECT2" of a figure window: 1 when the view changed.
int figure_dialog(open_wnd& o) {
  const int item = o.win.item;
  page_figure& f = view().pages[static_cast<size_t>(item)].fig;
  const int cls = fig_class(outlst(item).code);
  const fig_names n = figure_names();
  fig_choice c = figure_choice(cls, f, n);
  const int old_dir = f.frame_dir;
  dlg_template t;
  t.name = "JFSELECT2";
  t.caption = std::string(outlst(item).name) + c.title_suffix;
  t.font = sj("ＭＳ Ｐゴシック");
  t.w = 150;
  t.h = 150;
  auto add = [&t](dlg_class cls_, int id, const char* text, int x, int y, int w, int h, unsigned style) {
    dlg_control_tpl k;
    k.cls = cls_, k.id = id, k.text = sj(text), k.x = x, k.y = y, k.w = w, k.h = h, k.style = style;
    t.controls.push_back(k);
  };
  add(DLG_LIST, ID_FIG_LIST, "", 6, 6, 80, 100, DLG_S_NOTIFY);
  add(DLG_RADIO, ID_FIG_X, "Ｘ方向", 94, 8, 50, 10, DLG_S_GROUP);
  add(DLG_RADIO, ID_FIG_Y, "Ｙ方向", 94, 22, 50, 10, 0);
  // The display size 0-20 (a slider on the original screen) is a list of the sizes here.
  add(DLG_STATIC, -1, "表示サイズ", 94, 44, 50, 10, 0);
  add(DLG_DROPLIST, ID_FIG_SIZE, "", 94, 56, 40, 12, 0);
  add(DLG_BUTTON, DLG_IDOK, "OK", 20, 128, 48, 15, DLG_S_DEFAULT);
  add(DLG_BUTTON, DLG_IDCANCEL, "ｷｬﾝｾﾙ", 80, 128, 48, 15, 0);
  dlg_register_template(t);
  bool changed = false;
  std::string where;
  auto fill = [&c](dlg_box& b) {
    b.clear_items(ID_FIG_LIST);
    for (const std::string& s : c.names) b.add_item(ID_FIG_LIST, s);
    b.set_sel(ID_FIG_LIST, c.sel);
  };
  dlg_modal("JFSELECT2", [&](dlg_box& b, dlg_msg m, int id, int) {
    if (m == DLG_INIT) {
      fill(b);
      b.enable(ID_FIG_X, c.directions);
      b.enable(ID_FIG_Y, c.directions);
      if (c.directions) b.set_check(f.frame_dir == 0 ? ID_FIG_X : ID_FIG_Y, 1);
      for (int k = 0; k <= 20; ++k) b.add_item(ID_FIG_SIZE, std::to_string(k));
      b.set_sel(ID_FIG_SIZE, clampi(f.zoom, 0, 20));
      return true;
    }
    if (m != DLG_COMMAND) return false;
    if (id == ID_FIG_X || id == ID_FIG_Y) {
      const int dir = id == ID_FIG_X ? 0 : 1;
      if (c.directions && f.frame_dir != dir) {
        figure_choice_direction(c, f, dir, n);
        fill(b);
      }
      b.set_check(ID_FIG_X, f.frame_dir == 0);
      b.set_check(ID_FIG_Y, f.frame_dir == 1);
    } else if (id == DLG_IDOK) {
      const int sel = b.sel(ID_FIG_LIST);
      if (sel < 0) return true;  // nothing chosen: the dialog stays
      changed = figure_choice_ok(cls, sel, b.sel(ID_FIG_SIZE), old_dir, f, n, &where);
      b.end(changed ? 1 : 0);
    } else if (id == DLG_IDCANCEL) {
      b.end(0);
    }
    return true;
  });
  if (!where.empty()) o.title = std::string(outlst(item).name) + " ----- [" + where + "]";
  return changed ? 1 : 0;
}

}  // namespace

view_frame& frame() {
  static view_frame f;
  return f;
}

void frame_reset() { frame() = view_frame{}; }

int frame_active() {
  const view_frame& f = frame();
  return f.z.empty() ? -1 : f.z.back();
}

int frame_entry_of(int item) {
  const view_frame& f = frame();
  for (size_t e = 0; e < f.table.size(); ++e)
    if (f.table[e].used && f.table[e].win.item == item) return static_cast<int>(e);
  return -1;
}

int frame_list_position(int entry) {
  const view_frame& f = frame();
  int k = 0;
  for (int e = 0; e < entry && e < VIEW_ITEMS; ++e) k += f.table[static_cast<size_t>(e)].used ? 1 : 0;
  return k;
}

void frame_child_client(const open_wnd& o, int* w, int* h) {
  *w = std::max(0, o.w - 2 * CHILD_BORDER - CHILD_SCROLL);
  *h = std::max(0, o.h - 2 * CHILD_BORDER - CHILD_CAPTION_H - CHILD_SCROLL);
}

void frame_relayout(int entry) {
  view_frame& f = frame();
  if (entry < 0 || entry >= VIEW_ITEMS || !f.table[static_cast<size_t>(entry)].used) return;
  open_wnd& o = f.table[static_cast<size_t>(entry)];
  view_ctx& v = view();
  const int16_t item = static_cast<int16_t>(o.win.item);
  if (o.win.figure) {
    if (v.hooks.figure_view) v.hooks.figure_view(item, 1, nullptr, 0, 0);
  } else {
    const text_metrics m = window_metrics(o);
    Call_calout(CALOUT_LAYOUT, item, &o.win.pic);
    text_extent(o.win, v.pages[static_cast<size_t>(item)], m, o.win.kind == LAYOUT_BANDS);
  }
  set_ranges(o);
}

int frame_open_item(int16_t item) {
  view_frame& f = frame();
  f.to_open = item;
  return frame_command(CMD_OPEN_ITEM) ? (frame_entry_of(item) >= 0 ? 0 : -1) : -1;
}

void frame_close_all() {
  view_frame& f = frame();
  while (!f.z.empty()) destroy(f.z.back());
  f.dropped = -1;
}

int frame_scroll(bool vertical, scroll_code c, int thumb) {
  const int e = frame_active();
  if (e < 0) return 0;
  open_wnd& o = frame().table[static_cast<size_t>(e)];
  int cw = 0, ch = 0;
  frame_child_client(o, &cw, &ch);
  if (vertical)
    window_vscroll(o.win, c, thumb, ch, window_metrics(o));
  else
    window_hscroll(o.win, c, thumb);
  frame_paint();
  return 1;
}

std::vector<std::string> frame_menu_titles() {
  return {sj("ﾌｧｲﾙ(&F)"), sj("表示(&V)"), sj("設定"), sj("ｳｨﾝﾄﾞｳ(&W)"), sj("ﾍﾙﾌﾟ(&H)")};
}

std::vector<menu_entry> frame_menu_popup(int p) {
  const view_frame& f = frame();
  const bool child = frame_active() >= 0;
  std::vector<menu_entry> es;
  auto window_list = [&]() {
    int k = 0;
    for (size_t e = 0; e < f.table.size(); ++e) {
      if (!f.table[e].used) continue;
      if (k == 0) es.push_back({"", 0});
      char n[8];
      plat_snprintf(n, sizeof n, "&%d ", k + 1);
      es.push_back({n + f.table[e].title, CMD_WINDOW_LIST + k, static_cast<int>(e) == frame_active()});
      ++k;
    }
  };
  switch (p) {
    case 0: {
      es.push_back({sj("出力選択(&B) ..."), CMD_SELECTION});
      es.push_back({sj("ﾌｫﾝﾄｻｲｽﾞ(&S)"), -1, false, true});
      static const char* const kSizes[5] = {"   8 P", "  10 P", "  12 P", "  14 P", "  18 P"};
      for (int k = 0; k < 5; ++k)
        es.push_back({kSizes[k], CMD_FONT_8 + k, f.font_height == kFontHeights[static_cast<size_t>(k)]});
      if (child) es.push_back({sj("閉じる(&C)"), CMD_CLOSE});
      es.push_back({"", 0});
      es.push_back({sj("終了(&X)"), CMD_EXIT});
      if (!child) window_list();
      break;
    }
    case 1:
      es.push_back({sj("ｴﾗｰ(&E)"), CMD_ERRORS});
      es.push_back({sj("自動計算(&A)"), CMD_LOG_MODEL});
      es.push_back({sj("一貫計算(&B)"), CMD_LOG_ENGINE});
      if (child) window_list();
      break;
    case 2: es.push_back({sj("応力図直交部材描画"), CMD_ORTHO, f.ortho != 0}); break;
    case 3:
      if (child) {
        es.push_back({sj("重ねて表示(&C)  F3"), CMD_CASCADE});
        es.push_back({sj("上下に並べて表示(&J)  F4"), CMD_TILE_ROWS});
        es.push_back({sj("左右に並べて表示(&S)  F5"), CMD_TILE_COLUMNS});
        es.push_back({sj("ｱｲｺﾝの整列(&A)"), CMD_ARRANGE});
        es.push_back({sj("全てのｳｨﾝﾄﾞｳを閉じる(&Z)  Ctrl+Z"), CMD_CLOSE_ALL});
      }
      break;
    case 4: es.push_back({sj("ﾊﾞｰｼﾞｮﾝ情報(&A) ..."), CMD_ABOUT}); break;
    default: break;
  }
  return es;
}

int frame_command(int id) {
  view_frame& f = frame();
  view_ctx& v = view();
  int handled = 1;
  if (id >= CMD_FONT_8 && id <= CMD_FONT_18) {
    f.font_height = kFontHeights[static_cast<size_t>(id - CMD_FONT_8)];
    v.out0.font_height = static_cast<int16_t>(f.font_height);
    // Only text windows follow the font; figure windows keep their own.
    for (int e : f.z) {
      const open_wnd& o = f.table[static_cast<size_t>(e)];
      if (!o.win.figure && v.pages[static_cast<size_t>(o.win.item)].nfld > 0) frame_relayout(e);
    }
  } else if (id >= CMD_WINDOW_LIST && id < CMD_WINDOW_LIST + VIEW_ITEMS) {
    int k = CMD_WINDOW_LIST;
    for (size_t e = 0; e < f.table.size(); ++e)
      if (f.table[e].used && k++ == id) activate(static_cast<int>(e));
  } else {
    switch (id) {
      case CMD_EXIT: plat_post_message(win_slots[0].window, PLAT_WM_CLOSE, 0, 0); break;
      case CMD_CASCADE:
      case CMD_TILE_ROWS:
      case CMD_TILE_COLUMNS: arrange(id); break;
      case CMD_ARRANGE: break;  // no window is ever minimised inside the frame
      case CMD_CLOSE_ALL: frame_close_all(); break;
      case CMD_CLOSE:
        if (frame_active() >= 0) destroy(frame_active());
        break;
      case CMD_OPEN_ITEM: {
        const int item = f.to_open;
        size_t e = 0;
        while (e < f.table.size() && f.table[e].used) ++e;
        if (!view_item_valid(item) || print_only(item) || e == f.table.size() ||
            v.items[static_cast<size_t>(item)].enabled <= 0) {
          plat_message_box("Failed in Creating Child Window", "Error", PLAT_MB_OK);
          break;
        }
        open_wnd& o = f.table[e];
        // The status bar says so while the window's pages are laid out.
        f.loading = true;
        frame_paint();
        o.used = true;
        o.win = item_window{};
        o.win.item = item;
        const out_kind k = item_kind(item);
        o.win.figure = k == OUT_FIGURE || k == OUT_PILE_NM;
        o.win.graph = k == OUT_CAP_GRAPH || k == OUT_SHEAR_GRAPH;
        o.title = outlst(item).name;
        default_place(o);
        f.z.push_back(static_cast<int>(e));
        frame_relayout(static_cast<int>(e));
        if (o.win.figure) {
          // The bracket text names the storey or frame line shown at first.
          const int cls = fig_class(outlst(item).code);
          const fig_names n = figure_names();
          const auto at = [](const std::vector<std::string>& names, size_t k) {
            return k < names.size() ? names[k] : std::string();
          };
          const size_t top = static_cast<size_t>(std::max<int>(0, n.storeys));
          std::string where;
          if (cls == 1 || cls == 5) where = at(n.col_storey, top);
          if (cls == 2) where = at(n.beam_level, top);
          if (cls == 3 || cls == 4)
            where = at(v.pages[static_cast<size_t>(item)].fig.frame_dir == 0 ? n.y_lines : n.x_lines, 0);
          if (cls >= 1 && cls <= 5) o.title += " ----- [" + where + "]";
        }
        f.loading = false;
        break;
      }
      case CMD_ABOUT:
        about_dialog();
        break;
      case CMD_SELECTION:
        if (v.hooks.selection_dialog) {
          v.hooks.selection_dialog();
        } else {
          comp_logf("the output selection dialog is not part of this build\n");
        }
        break;
      case CMD_LOG_MODEL:
      case CMD_LOG_ENGINE: {
        char dir[160];
        wfc_install_dir(dir, sizeof dir);
        show_text_file(std::string(dir) + (id == CMD_LOG_MODEL ? "\\Wjido.log" : "\\Wcomp.log"));
        break;
      }
      case CMD_ERRORS: {
        char dir[160];
        if (wfc_project_dir(v.job.project, dir, sizeof dir)) show_text_file(std::string(dir) + "\\Error.dat");
        break;
      }
      case CMD_HELP: {
        // The help document is installed beside the programs; without it the user is told.
        const std::string help = frame_help_path();
        if (plat_host_exists(plat_host_path(help))) {
          show_text_file(help);
        } else {
          comp_logf("help: %s is not installed\n", help.c_str());
          plat_message_box((std::string(sj("ヘルプファイルがインストールされていません: ")) + help).c_str(), "Message", PLAT_MB_OK);
        }
        break;
      }
      case CMD_ORTHO:
        f.ortho = f.ortho ? 0 : 1;
        v.out0.ortho = static_cast<int16_t>(f.ortho);
        break;
      default:
        // Other commands go to the active item window (relayout).
        if (id == CMD_RELAYOUT && frame_active() >= 0) {
          frame_relayout(frame_active());
        } else {
          handled = 0;
        }
        break;
    }
  }
  frame_paint();
  return handled;
}

void frame_event(const win_event_rec& ev, const plat_msg& m) {
  (void)ev;
  view_frame& f = frame();
  const int x = plat_lo_word(m.lparam), y = static_cast<int16_t>(plat_hi_word(m.lparam));
  switch (m.message) {
    case PLAT_WM_SIZE:
      f.client_w = plat_lo_word(m.lparam);
      f.client_h = plat_hi_word(m.lparam);
      for (int e : f.z) set_ranges(f.table[static_cast<size_t>(e)]);
      break;
    case PLAT_WM_PAINT:
    case PLAT_WM_NCPAINT: break;
    case PLAT_WM_LBUTTONDOWN: press(x, y); break;
    case PLAT_WM_MOUSEMOVE:
      if (f.drag.kind == frame_drag::VTHUMB || f.drag.kind == frame_drag::HTHUMB) drag_to(x, y, false);
      break;
    case PLAT_WM_LBUTTONUP: drag_to(x, y, true); break;
    case PLAT_WM_RBUTTONDOWN: {
      const int e = child_at(x, y);
      if (e < 0) break;
      activate(e);
      // A figure window offers its storey or frame line and its display size.
      open_wnd& o = f.table[static_cast<size_t>(e)];
      if (o.win.figure && figure_dialog(o) == 1) frame_relayout(e);
      break;
    }
    case PLAT_WM_MBUTTONDOWN: f.wheel_mode = f.wheel_mode ? 0 : 1; return;  // the wheel's direction
    case PLAT_WM_MOUSEWHEEL: {
      const int e = frame_active();
      if (e < 0) return;
      open_wnd& o = f.table[static_cast<size_t>(e)];
      int cw = 0, ch = 0;
      frame_child_client(o, &cw, &ch);
      window_wheel(o.win, static_cast<int16_t>(plat_hi_word(static_cast<intptr_t>(m.wparam))),
                   f.wheel_mode, ch, window_metrics(o));
      break;
    }
    case PLAT_WM_KEYDOWN:
      switch (m.wparam) {
        case PLAT_VK_CONTROL: f.ctrl = true; return;
        case PLAT_VK_F1 + 2: frame_command(CMD_CASCADE); return;
        case PLAT_VK_F1 + 3: frame_command(CMD_TILE_ROWS); return;
        case PLAT_VK_F1 + 4: frame_command(CMD_TILE_COLUMNS); return;
        case 'Z':
          if (f.ctrl) frame_command(CMD_CLOSE_ALL);
          return;
        case PLAT_VK_ESCAPE: f.dropped = -1; break;
        default: return;
      }
      break;
    case PLAT_WM_KEYUP:
      if (m.wparam == PLAT_VK_CONTROL) f.ctrl = false;
      return;
    default: return;
  }
  frame_paint();
}

std::string frame_status_text(int part) {
  const view_ctx& v = view();
  if (part == 2) return frame().note;
  if (part != 0) return v.job.project_text;
  return frame().loading || v.job.job_text.empty() ? "Now Loding..." : v.job.job_text;
}

std::string frame_help_path() {
  char dir[160];
  wfc_install_dir(dir, sizeof dir);
  return std::string(dir) + "\\respane.txt";
}

std::string frame_help_section(const std::string& document, int context) {
  const std::string head = "[" + std::to_string(context) + "]";
  std::string out;
  bool in = false;
  size_t at = 0;
  while (at < document.size()) {
    size_t end = document.find('\n', at);
    if (end == std::string::npos) end = document.size();
    std::string line = document.substr(at, end - at);
    at = end + 1;
    while (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line.front() == '[') {
      if (in) break;
      in = line == head;
      continue;
    }
    if (in) out += (out.empty() ? "" : "\n") + line;
  }
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

void frame_help_popup(int context) {
  const std::string path = frame_help_path();
  std::string doc;
  if (!plat_file_read_all(path, doc)) {
    comp_logf("help: %s is not installed\n", path.c_str());
    plat_message_box((std::string(sj("ヘルプファイルがインストールされていません: ")) + path).c_str(), "Message", PLAT_MB_OK);
    return;
  }
  const std::string text = frame_help_section(doc, context);
  plat_message_box(text.empty() ? sj("この項目のヘルプはありません") : text.c_str(), sj("ヘルプ"), PLAT_MB_OK);
}

void frame_paint() {
  plat_surface* s = frame_surface();
  if (!s || s->width <= 0 || s->height <= 0) return;
  view_frame& f = frame();
  f.client_w = s->width;
  f.client_h = s->height;
  ras_dc dc;
  dc.surf = s;
  // Menu bar.
  ras_fill(dc, {0, 0, s->width, FRAME_MENU_H}, ras_look::kFace);
  const std::vector<std::string> titles = frame_menu_titles();
  const bool child = frame_active() >= 0;
  for (int p = 0; p < static_cast<int>(titles.size()); ++p) {
    const int x = title_x(p);
    const std::string t = shown(titles[static_cast<size_t>(p)]);
    if (p == f.dropped)
      ras_fill(dc, {x - 4, 1, x + ras_text_width(kMenuFont, t) + 4, FRAME_MENU_H - 1}, ras_look::kSelect);
    const bool grey = p == 3 && !child;
    text_at(dc, x, 4, t, p == f.dropped ? ras_look::kWhite : grey ? ras_look::kShadow : ras_look::kText);
  }
  // The client area with the item windows, the active one on top.
  ras_dc mdi = dc;
  mdi.clip_on = true;
  mdi.clip = {0, FRAME_MENU_H, s->width, FRAME_MENU_H + mdi_h()};
  ras_fill(mdi, mdi.clip, kWorkspace);
  for (size_t k = 0; k < f.z.size(); ++k)
    draw_child(mdi, f.table[static_cast<size_t>(f.z[k])], k + 1 == f.z.size());
  // Status bar: the job number and the project name.
  const int sy = s->height - FRAME_STATUS_H;
  ras_fill(dc, {0, sy, s->width, s->height}, ras_look::kFace);
  const int parts[3][2] = {{0, 95}, {95, 350}, {350, s->width}};
  const std::string texts[3] = {frame_status_text(0), frame_status_text(1), frame_status_text(2)};
  for (int k = 0; k < 3; ++k) {
    if (parts[k][0] + 8 >= s->width) break;
    const ras_rect r{parts[k][0] + 2, sy + 2, std::min(s->width, parts[k][1]) - 2, s->height - 2};
    ras_frame3d(dc, r, ras_look::kShadow, ras_look::kWhite);
    ras_dc c = dc;
    c.clip_on = true;
    c.clip = r;
    text_at(c, r.left + 3, r.top + 3, texts[k], ras_look::kText);
  }
  // The dropped popup.
  if (f.dropped >= 0) {
    const ras_rect r = popup_rect(f.dropped);
    ras_fill(dc, r, ras_look::kWhite);
    ras_frame3d(dc, r, ras_look::kShadow, ras_look::kDark);
    int t = r.top + 2;
    for (const menu_entry& e : frame_menu_popup(f.dropped)) {
      if (e.id == 0) {
        ras_fill(dc, {r.left + 4, t + kSeparatorH / 2, r.right - 4, t + kSeparatorH / 2 + 1}, ras_look::kShadow);
        t += kSeparatorH;
        continue;
      }
      if (e.checked) text_at(dc, r.left + 6, t + 3, sj("√"), ras_look::kText);
      text_at(dc, r.left + 20, t + 3, shown(e.text), e.greyed && e.id < 0 ? ras_look::kDark : ras_look::kText);
      t += kEntryH;
    }
  }
}

void frame_bind() { view().hooks.item_open = frame_open_item; }
