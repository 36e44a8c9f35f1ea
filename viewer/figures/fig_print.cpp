#include "viewer/figures/fig_print.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "common/model/model.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/viewer.h"
#include "platform/plat_text.h"
#include "viewer/core/ctx.h"
#include "viewer/core/items.h"
#include "viewer/figures/fig_device.h"
#include "viewer/figures/fig_geom.h"
#include "viewer/figures/fig_model.h"
#include "viewer/figures/fig_paper.h"
#include "viewer/figures/fig_plan.h"
#include "viewer/figures/fig_render.h"
#include "viewer/figures/fig_screen.h"
#include "viewer/print/prnjob.h"

namespace {

int16_t item_code(int item) { return outlst(item).code; }
bool frames_of(int item) { return fig_frame_class(fig_code_class(item_code(item))); }

// Figure position of a ruler entry (model mm) and its name.
struct mark {
  int64_t mm;
  std::string name;
};

// Horizontal ruler positions as the screen takes them, for the print driver's direction.
std::vector<mark> horizontal_marks() {
  const model_state& m = view().job.model;
  const grid_lattice g = model_grid(m);
  const origin_row sh = fig_shift();
  const bool frames = frames_of(figs().item);
  const bool along_y = frames && figs().page.dir == 1;
  std::vector<mark> out;
  for (int32_t i = 1; i < (along_y ? g.ny2 : g.nx2) - 1; i += 2) {
    const aseg_rec* a = along_y ? model_axis(m, 0, i, 0) : model_axis(m, i, 0, 0);
    if (frames) {
      if (a) out.push_back({static_cast<int64_t>(a->pos) - (along_y ? sh.y : sh.x), fig_field(a->name, sizeof a->name)});
    } else if (const pseg_rec* p = model_node(m, i, 1, 0)) {
      out.push_back({p->x, a ? fig_field(a->name, sizeof a->name) : std::string()});
    }
  }
  return out;
}

std::vector<mark> vertical_marks() {
  const model_state& m = view().job.model;
  const grid_lattice g = model_grid(m);
  const origin_row sh = fig_shift();
  std::vector<mark> out;
  if (frames_of(figs().item)) {
    for (int32_t z = 0; z < g.nz; ++z)
      if (const aseg_rec* a = model_axis(m, 0, 0, z))
        out.push_back({static_cast<int64_t>(a->pos) - sh.z, fig_field(a->name, sizeof a->name)});
    return out;
  }
  for (int32_t y = 1; y < g.ny2 - 1; y += 2) {
    const aseg_rec* a = model_axis(m, 0, y, 0);
    if (const pseg_rec* p = model_node(m, 1, y, 0)) out.push_back({p->y, a ? fig_field(a->name, sizeof a->name) : std::string()});
  }
  return out;
}

// The pile elevation and the pile moment figures.
bool pile_code(int16_t code) { return code == -351 || code == -452 || code == -453; }
constexpr int64_t kPileDrawn = 3700;  // mm of the model the longest pile takes on paper
constexpr int64_t kPileLabel = 600;   // mm of the model below its toe for its length

int32_t clamp32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, -(1LL << 30), 1LL << 30)); }

int text_at(int col, int row, const std::string& cp932) { return page_text(col, row, cp932); }

int T() { return prn().heading_row; }

// The storey rows of WKAI that are selected for print (rows 0 .. nz - 1).
bool storey_selected(int32_t row) {
  const std::vector<storey_row>& t = view().job.storey_table;
  return row >= 0 && row < static_cast<int32_t>(t.size()) && t[static_cast<size_t>(row)].flag != 0;
}

// The frame-line selection an item prints by: its own for item 71, the shared one else.
bool frame_selected(int item, int dir, int32_t index) {
  const view_job& j = view().job;
  const std::vector<frame_line_row>& t = item == 71 ? j.frame_lines : j.stress_lines;
  for (const frame_line_row& r : t)
    if (r.dir == dir && r.index == index) return r.flag != 0;
  return false;
}

bool two_by_four_level(int32_t nz, int32_t z) {
  wkai_rec k{};
  const int32_t row = nz - z;
  if (row < 0 || row >= wfc_rcnt(WF_WKAI) || fig_read(WF_WKAI, row, k, "storey table") != 0) return false;
  return k.kind == 0;
}

bool level_has_roof(int32_t z) { return fig_roof_image(z) != nullptr; }

// The first legend line of the wall axial-force plans.
const char* axial_legend(bool shown) {
  if (!shown) return sj("壁NO");
  if (view().shared.snow_kind != SNOW_NONE)
    return sj("壁NO　 上段：長期軸力  中段：地震荷重軸力 下段：積雪軸力100%（KN)");
  return sj("壁NO　 上段：長期軸力  下段：地震荷重軸力（KN)");
}

// Legend lines of items 165-169 and 214, on the page of their figure in every layout.
void every_layout_legends(int item) {
  const int t = T();
  if (item >= 165 && item <= 168) {
    text_at(30, t + 3, sj("上段 (L):左端部   下段 (R):右端部"));
    text_at(30, t + 4, sj("単位 kN"));
  } else if (item == 169) {
    wkhan2_rec k{};
    fig_read(WF_WKHAN2, 0, k, "hardware plan");
    text_at(30, t + 3, k.head.method == 0 ? sj("壁倍率　 Ｌ：左端金物  Ｒ：右端金物)   ＮＧマーク（＊：許容　＃：保有）")
                                          : sj("壁仕様　 Ｌ：左端金物  Ｒ：右端金物)   ＮＧマーク（＊：許容　＃：保有）"));
  } else if (item == 214) {
    text_at(30, t + 3, sj("[*]：地中梁データNo."));
  }
}

// Legend lines and storey totals of layout 0.
void layout0_legends(int item, int32_t z) {
  const int t = T();
  const view_select& s = view().sel;
  const fig_ctx& f = figs();
  const int zi = z >= 0 && z < FIG_TOTAL_LEVELS ? z : -1;
  char b[160];
  if (item == 102) {
    text_at(30, t + 3, axial_legend(s.options[OMO_552_AXIAL] != 0));
    const double x = zi >= 0 ? f.axial_totals[0][zi] : 0, y = zi >= 0 ? f.axial_totals[1][zi] : 0;
    plat_snprintf(b, sizeof b, sj("地震用荷重TOTAL　%.2f(kN) x,y=%.2f,%.2f"), x + y, x, y);
    text_at(30, t + 4, b);
  } else if (item == 62) {
    text_at(30, t + 3, sj("○ : 束    白抜き線：屋根支持線"));
  } else if (item == 197) {
    text_at(30, t + 3, axial_legend(true));
    text_at(30, t + 5, sj("○ : 束    [ ] : 束にかかる軸力(KN)"));
  } else if (item == 150) {
    if (zi >= 0 && f.wall_totals[0][zi] > 0) {
      plat_snprintf(b, sizeof b, sj("壁長×[壁倍率]　TOTAL　X方向=%.2f Y方向=%.2f"), f.wall_totals[0][zi], f.wall_totals[1][zi]);
      text_at(30, t + 3, b);
    }
  } else if (item == 259) {
    text_at(30, t + 3, sj("部材位置   上段：部材番号  下段：重量(kN)"));
    const bool w = s.options[OMO_560_WEIGHT] != 0, g = s.options[OMO_560_GROUND] != 0;
    if (w && g)
      text_at(30, t + 4, sj("床(ﾌｰﾁﾝｸﾞ) 上段： 床(ﾌｰﾁﾝｸﾞ)番号  中段：負担重量(kN)  下段()：接地圧(kN/m2)"));
    else if (w)
      text_at(30, t + 4, sj("床(ﾌｰﾁﾝｸﾞ) 上段： 床(ﾌｰﾁﾝｸﾞ)番号  下段：負担重量(kN)"));
    else if (g)
      text_at(30, t + 4, sj("床(ﾌｰﾁﾝｸﾞ) 上段： 床(ﾌｰﾁﾝｸﾞ)番号  下段()：接地圧(kN/m2)"));
  }
}

// The title of a figure at its slot's place (layouts 1-4) or at (20, T + 3) (layout 0).
void slot_title(int layout, int slot, const std::string& title) {
  const int t = T();
  if (layout == 0) {
    text_at(20, t + 3, title);
    return;
  }
  int col = 14, row = t + 2;
  if (layout == 4) {
    col = 14, row = t + 2;
  } else if (slot == 1) {
    if (layout == 2)
      col = 14, row = t + 32;
    else
      col = 103, row = t + 2;
  } else if (slot == 2) {
    col = 14, row = t + 32;
  } else if (slot == 3) {
    col = 103, row = t + 32;
  }
  text_at(col, row, title);
}

// Whether the page is full after the slot advanced.
bool page_full(int layout, int slot) {
  if (layout == 1 || layout == 2) return slot >= 2;
  if (layout == 3) return slot >= 4;
  return true;
}

void blank_last_rows() { text_at(0, page_rows() - 2, " "); }

// The last row below the heading row that a slot's title and the item's legend lines take:
// the title on T + 3 in layout 0 and T + 2 in the others, the legends from T + 3 on.
int text_rows(int item, int layout) {
  int rows = layout == 0 ? 3 : 2;
  if (item == 197) rows = std::max(rows, 5);
  if ((item >= 165 && item <= 168) || item == 102 || item == 259) rows = std::max(rows, 4);
  if (item == 169 || item == 214 || item == 71 || item == 62 || item == 150) rows = std::max(rows, 3);
  return rows;
}

// The part of the page (mm from the printable area's bottom-left corner, y up) a figure in
// slot `slot` of `layout` may take: below the title and legend rows (a lower slot below its
// own title row), above the lower slots' title row, the half of the width of a slot beside
// another, inside the grid's margin of the printable area.
fig_paper_box slot_area(int item, int layout, int slot) {
  const prn_state& s = prn();
  const double mm = 25.4 / PRN_DPI;
  const double W = s.horz_res * mm, H = s.vert_res * mm, edge = PRN_ORIGIN * mm;
  auto row_top = [&](int r) { return H - (PRN_ORIGIN + static_cast<double>(r) * s.line_h) * mm; };
  const int T = s.heading_row;
  fig_paper_box a{true, edge, edge, W - edge, row_top(T + text_rows(item, layout) + 1)};
  const bool beside = layout == 1 || layout == 3, stacked = layout == 2 || layout == 3;
  if (beside) (slot % 2 == 0 ? a.x1 : a.x0) = W / 2;
  if (stacked) {
    if (slot < (layout == 2 ? 1 : 2))
      a.y0 = row_top(T + 32);
    else
      a.y1 = row_top(T + 33);
  }
  return a;
}

// The drawing of a slot, its rulers and grid with its figure: the labels of all of them keep
// clear of each other.
template <class Draw>
int draw_held(Draw draw) {
  fig_ctx& f = figs();
  f.labels.clear();
  f.labels_held = true;
  const int r = draw();
  f.labels_held = false;
  return r;
}

// What draw() would put on paper; the totals the drawing adds stay as they were.
template <class Draw>
fig_paper_box measured(Draw draw) {
  fig_ctx& f = figs();
  double axial[2][FIG_TOTAL_LEVELS], walls[2][FIG_TOTAL_LEVELS];
  std::memcpy(axial, f.axial_totals, sizeof axial);
  std::memcpy(walls, f.wall_totals, sizeof walls);
  const fig_measure m = prt_measure_begin();
  draw();
  const fig_paper_box box = prt_measure_end(m);
  std::memcpy(f.axial_totals, axial, sizeof axial);
  std::memcpy(f.wall_totals, walls, sizeof walls);
  return box;
}

// A slot's figure (figure(), its grid with it) and its rulers (rulers()), measured before they
// are drawn: the rulers move below and left of whatever the figure draws beyond its grid; a
// figure larger than its slot's area makes the item's scale smaller (the slots laid out
// again); then the slot's origin moves so that figure and rulers lie in the area.
template <class Figure, class Rulers>
void fit_slot(int item, int layout, Figure figure, Rulers rulers) {
  fig_page_view& p = figs().page;
  const int slot = layout == 4 ? 0 : std::clamp(p.slot, 0, 3);
  p.ruler_drop = {};
  const fig_paper_box area = slot_area(item, layout, slot);
  const double aw = area.x1 - area.x0, ah = area.y1 - area.y0;
  if (!(aw > 0 && ah > 0)) return;
  fig_paper_box box;
  for (int round = 0; round < 4; ++round) {
    // The rulers' ticks begin 7 mm from the grid's first lines: they go as far out as the
    // figure reaches past those lines, with 1 mm between.
    p.ruler_drop = {};
    const fig_paper_box fb = measured(figure);
    const fig_point corner = prt_point({0, clamp32(-static_cast<int64_t>(p.room)), 0});
    if (fb.any) p.ruler_drop = {std::max(0.0, corner.x - (fb.x0 + 6)), std::max(0.0, corner.y - (fb.y0 + 6))};
    box = measured([&] {
      figure();
      rulers();
    });
    if (!box.any) return;
    const double k = std::max((box.x1 - box.x0) / aw, (box.y1 - box.y0) / ah);
    if (k <= 1.0) break;
    // The model's part shrinks with the scale, the labels keep their size: a little more.
    p.scale *= k * 1.05;
    fig_page_slots();
  }
  fig_point& o = p.origin[static_cast<size_t>(slot)];
  if (box.x0 < area.x0 || box.x1 - box.x0 > aw)
    o.x += area.x0 - box.x0;
  else if (box.x1 > area.x1)
    o.x += area.x1 - box.x1;
  if (box.y1 > area.y1 || box.y1 - box.y0 > ah)
    o.y += area.y1 - box.y1;
  else if (box.y0 < area.y0)
    o.y += area.y0 - box.y0;
}

std::string bracket(const std::string& name) { return "[" + name + "]"; }

// Whether the figure of item at a level (plans) or on a line of direction dir (frames) has
// anything to show: its check, as the output selection runs it for the item.
bool has_content(int item, int dir, int32_t level) {
  figs().item = item;
  page_figure& pf = fig_item_view();
  const int16_t keep = pf.frame_dir;
  pf.frame_dir = static_cast<int16_t>(dir);
  const int r = draw_result_figure(FIG_SCREEN, FIG_CHECK, nullptr, item, level);
  pf.frame_dir = keep;
  return r == 1;
}

// The note of the levels or lines selected that have nothing to show, on the row below the
// heading of the item's first page: "表示するもののない階 (通り) は省略 : RF Y3".
void omitted_note(bool lines, const std::vector<std::string>& names) {
  if (names.empty()) return;
  std::string t = sj(lines ? "表示するもののない通りは省略 :" : "表示するもののない階は省略 :");
  for (const std::string& n : names) t += " " + n;
  text_at(30, T() + 1, t);
}

// The frame lines of one direction selected for item (rows, dir 0, or columns, dir 1, of the
// lattice) with something to show; the names of the others into *omitted.
std::vector<int32_t> frames_shown(int item, int dir, std::vector<std::string>* omitted) {
  const grid_lattice g = model_grid(view().job.model);
  const int32_t n2 = dir == 0 ? g.ny2 : g.nx2;
  std::vector<int32_t> lines;
  for (int32_t i = 1; i < n2 - 1; i += 2) {
    if (!frame_selected(item, dir, i / 2)) continue;
    if (has_content(item, dir, i))
      lines.push_back(i);
    else if (omitted)
      omitted->push_back(fig_line_name(dir, i / 2));
  }
  return lines;
}

// The frames of one direction that have something to show. The last renderer result, or the
// one given when none was drawn.
int print_frames(int item, int dir, int result) {
  fig_page_view& p = figs().page;
  const int layout = dir == 0 ? p.layout_x : p.layout_y;
  const std::vector<int32_t> lines = frames_shown(item, dir, nullptr);
  const int t = T();
  for (size_t k = 0; k < lines.size(); ++k) {
    const int32_t line = lines[k];
    const bool remain = k + 1 < lines.size();
    const std::string title = bracket(fig_line_name(dir, line / 2));
    const auto figure = [&] { return draw_result_figure(FIG_PAPER, FIG_MEASURE, nullptr, item, line); };
    fit_slot(item, layout, figure, prt_axis_rulers);
    const int r = draw_held([&] {
      const int drawn = figure();
      prt_axis_rulers();
      return drawn;
    });
    if (r == 1 || result != 1) result = r;
    blank_last_rows();
    // The legend once a page, with its first figure.
    if (item == 71 && (layout == 0 || p.slot == 0)) text_at(30, t + 3, sj("開口リスト番号　／　開口リスト内の開口番号"));
    if (layout == 0) {
      slot_title(0, 0, title);
      if (remain) page_break();
    } else {
      slot_title(layout, p.slot, title);
      ++p.slot;
      if (page_full(layout, p.slot) && remain) {
        page_break();
        p.slot = 0;
      }
    }
  }
  return result;
}

}  // namespace

std::string fig_page_title(int item, int set, std::string_view heading) {
  const outlst_row& row = outlst(item);
  std::string chapter = row.templ ? row.templ : "";
  if (!chapter.empty() && chapter[0] == '8')
    chapter = set == 1 ? chapter.substr(0, 2) : set == 3 ? chapter.substr(2, 2) : std::string();
  if (chapter.find_first_not_of(' ') == std::string::npos) {
    // No chapter of its own: the number of the submission chapter the print run is in ("10."
    // of "《 10. 基礎・地盤・スラブ・小梁 》"); none by tab or after another figure's title.
    for (int c = 0; c < 10; ++c) {
      if (heading.empty() || heading != chapter_title(c)) continue;
      const size_t d = heading.find_first_of("0123456789");
      const size_t e = d == std::string_view::npos ? d : heading.find_first_not_of("0123456789", d);
      if (e != std::string_view::npos && heading[e] == '.') chapter = std::string(heading.substr(d, e - d + 1));
    }
  }
  char b[200];
  const char* name = row.name ? row.name : "";
  plat_snprintf(b, sizeof b, sj("《  %-7s %-19s  》"), chapter.c_str(), name);
  // The title ends before the project's text at column 37 of the heading line: a long name
  // takes the padding, then the blanks inside.
  constexpr size_t kRoom = 35;
  if (std::strlen(b) > kRoom) plat_snprintf(b, sizeof b, sj("《 %s %s 》"), chapter.c_str(), name);
  if (std::strlen(b) > kRoom) plat_snprintf(b, sizeof b, sj("《%s%s》"), chapter.c_str(), name);
  return b;
}

int fig_page_setup(int item) {
  const prn_state& s = prn();
  if (!s.doc) return -1;
  fig_page_view& p = figs().page;
  p = fig_page_view{};
  // The whole sheet in millimetres, used landscape.
  const double w = (s.horz_res + 2.0 * PRN_MARGIN) * 25.4 / PRN_DPI, h = (s.vert_res + 2.0 * PRN_MARGIN) * 25.4 / PRN_DPI;
  p.W = std::max(w, h) - 2;
  p.H = std::min(w, h) - 2;
  p.uw = p.W - 20 - 10;
  p.uh = p.H - 20 - 20;
  p.cx = p.uw / 2 + 20;
  p.cy = p.uh / 2 + 20;
  p.xl = (p.W / 2 - 20 - 10) / 2 + 20;
  p.xr = p.W / 2 + p.xl;
  p.yb = (p.H / 2 - 20 - 20) / 2 + 20;
  p.yt = p.H / 2 + p.yb;
  figs_totals_reset();
  page_title_set(fig_page_title(item, view().sel.set, s.head_title));
  return 0;
}

void fig_page_layout() {
  fig_ctx& f = figs();
  fig_page_view& p = f.page;
  const model_state& m = view().job.model;
  const grid_lattice g = model_grid(m);
  const origin_row sh = fig_shift();
  const int item = f.item;
  const int16_t code = item_code(item);
  const bool frames = frames_of(item);
  p.room = frames ? fig_deepest_beam() : 0;
  // The pile figures draw the longest pile 3700 mm deep below its foundation member, with its
  // length under its toe: the frame's room below its lowest level takes them in, and the
  // ruler goes below them.
  if (pile_code(code)) p.room += kPileDrawn + kPileLabel;
  p.short_h = p.short_v = 9999;
  double width = 0, height = 0, width_x = 0, width_y = 0;
  const aseg_rec* last_x = model_axis(m, g.nx2 - 2, 0, 0);
  const aseg_rec* last_y = model_axis(m, 0, g.ny2 - 2, 0);
  const double ax = last_x ? static_cast<double>(last_x->pos) - sh.x : 0;
  const double ay = last_y ? static_cast<double>(last_y->pos) - sh.y : 0;
  auto span = [](double d, double& shortest) {
    if (d > 0) shortest = std::min(shortest, d);
  };
  if (!frames) {
    for (int32_t z = 0; z < g.nz; ++z) {
      fig_edge_spans(z, false, -1, [&](const pseg_rec& a, const pseg_rec& b) {
        span(static_cast<double>(b.y) - a.y, p.short_v);
        height = std::max({height, static_cast<double>(a.y), static_cast<double>(b.y)});
      });
      fig_edge_spans(z, true, -1, [&](const pseg_rec& a, const pseg_rec& b) {
        span(static_cast<double>(b.x) - a.x, p.short_h);
        width = std::max({width, static_cast<double>(a.x), static_cast<double>(b.x)});
      });
    }
    height += 2.0 * p.room;
    width = std::max(width, ax);
    height = std::max(height, ay);
    if (item == 62 || item == 197) width += 1000, height += 1000;
  } else {
    for (int32_t y = 1; y < g.ny2 - 1; y += 2)
      for (int32_t x = 1; x < g.nx2 - 1; x += 2)
        for (int32_t z = 0; z < g.nz; ++z) {
          const pseg_rec* a = model_node(m, x, y, z);
          if (!a) continue;
          height = std::max(height, static_cast<double>(a->z) + p.room);
          if (const pseg_rec* b = z + 1 < g.nz ? model_node(m, x, y, z + 1) : nullptr)
            span(static_cast<double>(b->z) - a->z, p.short_v);
        }
    for (int32_t z = 0; z < g.nz; ++z) {
      fig_edge_spans(z, true, -1, [&](const pseg_rec& a, const pseg_rec& b) {
        span(static_cast<double>(b.x) - a.x, p.short_h);
        width_x = std::max({width_x, static_cast<double>(a.x), static_cast<double>(b.x)});
      });
      fig_edge_spans(z, false, -1, [&](const pseg_rec& a, const pseg_rec& b) {
        span(static_cast<double>(b.y) - a.y, p.short_h);
        width_y = std::max({width_y, static_cast<double>(a.y), static_cast<double>(b.y)});
      });
    }
    width_x = std::max(width_x, ax);
    width_y = std::max(width_y, ay);
    width = std::max(width_x, width_y);
  }
  p.width = width;
  p.height = height;
  p.width_x = width_x;
  p.width_y = width_y;
  // The shorter span keeps a readable size; the largest figure fits the page.
  double scale = p.short_h > p.short_v ? p.short_v / (frames ? 10 : 15) : p.short_h / (frames ? 13.333333333333334 : 20);
  if (code <= -230 && code >= -234) scale /= 2;
  if (!(scale > 0)) scale = 1;
  if (width / scale > p.uw) scale = width / p.uw;
  if (height / scale > p.uh) scale = height / p.uh;
  const double half_h = (p.uh - 40) / 2, half_w = (p.uw - 30) / 2;
  if (!frames) {
    int l = 0;
    if (height / scale < half_h) l = 2;
    if (width / scale < half_w) l = l == 0 ? 1 : 3;
    if (code <= -231 && code >= -234) l = 4;
    p.layout = l;
  } else {
    const int base = height / scale < half_h ? 2 : 0;
    int lx = base, ly = base;
    if (width_x / scale < half_w) lx = lx == 0 ? 1 : 3;
    if (width_y / scale < half_w) ly = ly == 0 ? 1 : 3;
    if (lx != ly) {
      if (lx == 3 && view().job.yspans + 1 <= 2) lx = 1;
      if (ly == 3 && view().job.xspans + 1 <= 2) ly = 1;
    }
    if (item == 126 || item == 127 || item == 128 || item == 129 || item == 182 || item == 183 || item == 186) {
      // The moment and stress diagrams on frames as large as the page allows.
      if (lx == 3) lx = 1;
      if (ly == 3) ly = 1;
      const bool x_wider = width_x >= width_y;
      const int cd = x_wider ? lx : ly, co = x_wider ? ly : lx;
      const double wd = x_wider ? width_x : width_y, wo = x_wider ? width_y : width_x;
      auto fit = [&](int code_of, double w) {
        if (code_of == 1) return std::max(height / (p.uh - 40), w / half_w);
        if (code_of == 2) return std::max(height / half_h, w / p.uw);
        return std::max(height / (p.uh - 40), w / p.uw);
      };
      scale = fit(cd, wd);
      scale = std::max(scale, fit(co, wo));
    }
    p.layout_x = lx;
    p.layout_y = ly;
  }
  if (f.forced_layout >= 0 && f.forced_layout <= 3) {
    // A forced layout (the gallery): every figure made small enough for its slot.
    const int l = f.forced_layout;
    p.layout = p.layout_x = p.layout_y = l;
    if (l == 1 || l == 3) scale = std::max(scale, width / half_w);
    if (l == 2 || l == 3) scale = std::max(scale, height / half_h);
  }
  p.scale = scale;
}

void fig_page_slots() {
  fig_page_view& p = figs().page;
  const bool frames = frames_of(figs().item);
  const double w = frames ? (p.dir == 0 ? p.width_x : p.width_y) : p.width, h = p.height;
  const double scale = p.scale > 0 ? p.scale : 1;
  auto at = [&](double cx, double cy) { return fig_point{cx - (w / 2 / scale + 20), cy - (h / 2 / scale + 20)}; };
  const int layout = frames ? (p.dir == 0 ? p.layout_x : p.layout_y) : p.layout;
  p.origin = {};
  switch (layout) {
    case 1: p.origin[0] = at(p.xl, p.cy), p.origin[1] = at(p.xr, p.cy); break;
    case 2: p.origin[0] = at(p.cx, p.yt), p.origin[1] = at(p.cx, p.yb); break;
    case 3:
      p.origin[0] = at(p.xl, p.yt), p.origin[1] = at(p.xr, p.yt);
      p.origin[2] = at(p.xl, p.yb), p.origin[3] = at(p.xr, p.yb);
      break;
    default: p.origin[0] = at(p.cx, p.cy); break;
  }
}

void prt_axis_rulers() {
  const fig_page_view& p = figs().page;
  const int64_t e = p.room;
  // The horizontal ruler goes down, the vertical one left, by their drops.
  auto below = [&](const fig_mpt& m) {
    const fig_point q = prt_point(m);
    return fig_point{q.x, q.y - p.ruler_drop.y};
  };
  auto left = [&](const fig_mpt& m) {
    const fig_point q = prt_point(m);
    return fig_point{q.x - p.ruler_drop.x, q.y};
  };
  const std::vector<mark> h = horizontal_marks();
  for (size_t i = 0; i < h.size(); ++i) {
    const fig_point a = below({clamp32(h[i].mm), clamp32(-e), 0});
    prt_dev_style(1);
    const fig_point t[2] = {{a.x, a.y - 7}, {a.x, a.y - 11}};
    prt_dev_lines(2, t);
    fig_label(1, 0, a.x, a.y - 13, h[i].name);
    if (i + 1 == h.size()) continue;
    const fig_point b = below({clamp32(h[i + 1].mm), clamp32(-e), 0});
    prt_dev_style(1);
    const fig_point d[2] = {{a.x, a.y - 9}, {b.x, a.y - 9}};
    prt_dev_lines(2, d);
    fig_label(1, 0, (a.x + b.x) / 2, a.y - 10, std::to_string(h[i + 1].mm - h[i].mm));
  }
  const std::vector<mark> v = vertical_marks();
  for (size_t i = 0; i < v.size(); ++i) {
    const fig_point a = left({0, clamp32(v[i].mm), 0});
    prt_dev_style(1);
    const fig_point t[2] = {{a.x - 7, a.y}, {a.x - 11, a.y}};
    prt_dev_lines(2, t);
    fig_label(0, 0, a.x - 17, a.y + 1, v[i].name);
    if (i + 1 == v.size()) continue;
    const fig_point b = left({0, clamp32(v[i + 1].mm), 0});
    prt_dev_style(1);
    const fig_point d[2] = {{a.x - 9, a.y}, {a.x - 9, b.y}};
    prt_dev_lines(2, d);
    fig_label(0, 0, a.x - 17, (a.y + b.y) / 2 + 1, std::to_string(v[i + 1].mm - v[i].mm));
  }
}

int cantilever_storey_check(int item, int z) {
  (void)item;
  const model_state& m = view().job.model;
  const grid_lattice g = model_grid(m);
  for (int32_t y = 0; y < g.ny2; ++y)
    for (int32_t x = 0; x < g.nx2; ++x) {
      if (!x_edge_cell(x, y) && !y_edge_cell(x, y)) continue;
      const wseg_rec* w = model_edge(m, x, y, z);
      if (w && (w->cant[0].slist > 0 || w->cant[1].slist > 0)) return 0;
    }
  return -1;
}

int figure_print(int item, int continued) {
  fig_ctx& f = figs();
  if (!prn().doc) return -1;
  f.item = item;
  const int16_t code = item_code(item);
  const int cls = fig_code_class(code);
  f.cls = cls;
  const int kind = fig_item_kind(item);
  const grid_lattice g = model_grid(view().job.model);
  const int32_t nz = g.nz;
  // Storeys selected, rows 0 .. nz - 1 of the storey table (class 1 has no figure at row 0).
  int n = 0;
  bool every = true;
  for (int32_t r = 0; r < nz; ++r) {
    const bool s = storey_selected(r);
    every = every && s;
    if (s && !(cls == 1 && r == 0)) ++n;
  }
  const bool lowest_only = kind >= 30 && kind <= 34 && every;
  if (lowest_only) n = 1;
  if ((cls == 1 || cls == 5) && n <= 0) return 0;
  if (item == 62 || item == 197) {
    n = 0;
    for (int32_t z = 0; z < nz; ++z) n += level_has_roof(z) ? 1 : 0;
  }
  const bool two_by_four_only = item == 200 || (item >= 165 && item <= 169) || item == 192 || item == 193;
  if (two_by_four_only) {
    n = 0;
    for (int32_t z = 1; z < nz; ++z) n += two_by_four_level(nz, z) ? 1 : 0;
  }
  if (fig_page_setup(item) < 0) return -1;
  if (continued > 0)
    page_break();
  else
    page_heading();
  if (item >= 0 && item < VIEW_PAGE_TABLE) view().job.page_table[static_cast<size_t>(item)] = page_number();
  fig_page_layout();
  fig_page_view& p = f.page;
  p.slot = 0;
  if ((item == 194 || item == 196) && view().hooks.figure_legend) view().hooks.figure_legend(static_cast<int16_t>(item));
  int result = 0;
  if (!fig_frame_class(cls)) {
    fig_page_slots();
    // The levels printed: selected, of the item's kind, and with something to show.
    std::vector<int32_t> levels;
    std::vector<std::string> omitted;
    for (int32_t z = cls == 1 ? 1 : 0; z < nz; ++z) {
      if ((item == 62 || item == 197) && !level_has_roof(z)) continue;
      if (two_by_four_only && !two_by_four_level(nz, z)) continue;
      if (lowest_only && z > (cls == 1 ? 1 : 0)) break;
      const int32_t row = cls == 1 ? nz - z : nz - 1 - z;
      if (!lowest_only && !storey_selected(row)) continue;
      if (item == 66 && cantilever_storey_check(item, z) == -1) continue;
      const std::string name = cls == 2 ? fig_beam_level_name(nz - 1 - z) : fig_storey_name(nz - z);
      if (has_content(item, 0, z))
        levels.push_back(z);
      else
        omitted.push_back(name);
    }
    omitted_note(false, omitted);
    n = static_cast<int>(levels.size());
    int printed = 0;
    for (const int32_t z : levels) {
      const std::string title = bracket(cls == 2 ? fig_beam_level_name(nz - 1 - z) : fig_storey_name(nz - z));
      const bool grid = item != 62 && item != 68 && item != 197;
      const auto figure = [&] {
        if (grid) fig_grid_draw(FIG_PAPER, nullptr, cls, z);
        return draw_result_figure(FIG_PAPER, FIG_MEASURE, nullptr, item, z);
      };
      const int layout = p.layout;
      fit_slot(item, layout, figure, prt_axis_rulers);
      const int r = draw_held([&] {
        if (grid) fig_grid_draw(FIG_PAPER, nullptr, cls, z);
        prt_axis_rulers();
        return draw_result_figure(FIG_PAPER, FIG_MEASURE, nullptr, item, z);
      });
      if (r == 1) result = 1;
      ++printed;
      // The legend once a page, with its first figure.
      if (layout == 0 || p.slot == 0) every_layout_legends(item);
      if (layout == 0) {
        slot_title(0, 0, title);
        layout0_legends(item, z);
        if (printed < n) page_break();
      } else {
        slot_title(layout, p.slot, title);
        if (layout != 4) ++p.slot;
        if ((layout == 4 || page_full(layout, p.slot)) && printed < n) {
          page_break();
          p.slot = 0;
        }
      }
      blank_last_rows();
    }
    return result;
  }
  // Frames along X, then frames along Y.
  std::vector<std::string> omitted;
  frames_shown(item, 0, &omitted);
  frames_shown(item, 1, &omitted);
  omitted_note(true, omitted);
  p.dir = 0;
  fig_page_slots();
  result = print_frames(item, 0, 0) == 1 ? 1 : 0;
  const bool full = p.layout_x == 0 || page_full(p.layout_x, p.slot);
  if (p.layout_x != p.layout_y || full) {
    // A page nothing has been written on gets its heading; one holding more than its heading
    // ends.
    if (!prn().page_open)
      page_heading();
    else if (page_last_row() > T())
      page_break();
    p.slot = 0;
  }
  p.dir = 1;
  fig_page_slots();
  if (print_frames(item, 1, 0) == 1) result = 1;
  return result;
}
