// The capacity comparison graph (500) and the storey-shear graph (501): their values from the
// work files, and one drawing of both in device units on the screen or on the printed page.
#include "viewer/figures/fig_graphs.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "common/recfile/recfile.h"
#include "common/recfile/records/capacity.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/model.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/seismic.h"
#include "platform/plat_text.h"
#include "viewer/core/ctx.h"
#include "viewer/core/items.h"
#include "viewer/figures/fig_ctx.h"
#include "viewer/figures/fig_device.h"
#include "viewer/figures/fig_screen.h"
#include "viewer/print/figure.h"
#include "viewer/print/prnjob.h"

namespace {

constexpr int32_t kLowStorey = 500;     // mm: a lower storey has no capacity judged
constexpr double kLargest = 1e8;        // kN: beyond any storey force, keeps the axis an int
constexpr fig_colorref kRed = 0x0000FF, kBlue = 0xFF0000, kMagenta = 0xFF00FF, kBlack = 0x000000;
constexpr fig_colorref kGrid = 0xC0C0C0;
constexpr int kScreenFont = 13;         // the graph font's height on the screen, pixels
constexpr int kPaperFont = 7;           // points: the height of the page's text font

const char* const kWhat[2] = {"capacity graph", "storey shear graph"};

// Two values equal to one decimal.
bool same(double a, double b) { return std::trunc(10 * a) == std::trunc(10 * b); }

// A value for the graph: a number that is not finite is left out (0) and said once.
double value(double v, const char* what, int file, int32_t record) {
  // The limit holds for both signs, and graph_axis_top relies on it to keep its sums within
  // int32_t.
  if (std::isfinite(v) && std::fabs(v) <= kLargest) return v;
  fig_note("%s: a value of record %d of file %d is not a number the graph can draw", what,
           static_cast<int>(record), file);
  return 0;
}

// Rows are to be used only when ok is true: a failed read leaves the remaining rows empty.
struct storeys {
  int32_t n = 0, B = 0, P = 0;
  std::vector<wkai_rec> rows;  // WKAI, top storey first
  bool ok = false;
};

storeys storeys_read(const char* what) {
  storeys s;
  wkibo_rec k{};
  if (fig_read(WF_WKIBO, 0, k, what) != 0) return s;
  // Negative counts become 0, otherwise the resize below could ask for a huge size. Rows run from
  // the top, so storey i from below lies in row n + P + 1 - i: with n = 3 and P = 1 there are 5
  // rows, storey 1 is row 4 and storey 4 is row 1.
  s.n = std::max<int16_t>(0, k.storeys);
  s.B = std::max<int16_t>(0, k.basements);
  s.P = std::max<int16_t>(0, k.penthouses);
  const int32_t count = s.n + s.P + 1;
  s.rows.resize(static_cast<size_t>(count));
  for (int32_t r = 0; r < count; ++r)
    if (fig_read(WF_WKAI, r, s.rows[static_cast<size_t>(r)], what) != 0) return s;
  s.ok = true;
  return s;
}

// The storey name of WKAI row r.
std::string name_of(const storeys& s, int32_t r) {
  // A row outside the table gives an empty name instead of an access past the end.
  return r >= 0 && r < static_cast<int32_t>(s.rows.size()) ? fig_field(s.rows[static_cast<size_t>(r)].storey, 8)
                                                          : std::string();
}

// Raises g.largest to the highest of the four values; graph_axis_top later turns it into the axis
// end.
void take(graph_values& g, const std::array<double, 4>& row) {
  for (double v : row) g.largest = std::max(g.largest, v);
}

// ---- The device -------------------------------------------------------------------------
// Lines, circles and texts in device units (y downward from the top of the client area or
// of the printable area), on the window's dc or on the page in millimetres.
enum pen_kind { PEN_SOLID, PEN_DOTTED, PEN_AXIS };

// Keeps the drawing code free of the target: callers work in device units, and each method picks
// the window call for mode 0 or the page call otherwise.
struct graph_device {
  int mode = 0;
  const ras_dc* dc = nullptr;
  int W = 0, H = 0, cw = 1, lh = 1;

  // Converts dots to millimetres and turns y over, since the page counts upward: y = 0 lands at
  // the full printable height and y = vert_res at 0.
  fig_point mm(int x, int y) const {
    return {x * 25.4 / PRN_DPI, (prn().vert_res - y) * 25.4 / PRN_DPI};
  }
  void line(pen_kind k, fig_colorref colour, int x0, int y0, int x1, int y1) const {
    if (mode == 0) {
      scr_dev_line(dc, k == PEN_DOTTED ? 2 : 0, k == PEN_AXIS ? 2 : 1, colour, x0, y0, x1, y1);
      return;
    }
    // The style is set before each line, so no line depends on what was drawn earlier. Colour has
    // no effect on paper.
    prt_dev_style(k == PEN_DOTTED ? 4 : k == PEN_AXIS ? 2 : 1);
    const fig_point p[2] = {mm(x0, y0), mm(x1, y1)};
    prt_dev_lines(2, p);
  }
  // Screen: pen and fill colours; paper: a black pen and the page fill pattern.
  void circle(int x, int y, int r, fig_colorref colour, int pattern) const {
    // The window tells circles apart by colour and ignores the pattern; the page does the reverse.
    if (mode == 0) {
      scr_circle(dc, x, y, r, colour, colour);
      return;
    }
    prt_dev_fill(pattern, 1);
    prt_dev_circle(mm(x, y), r * 25.4 / PRN_DPI);
  }
  void text(int x, int y, std::string_view cp932, int height = kScreenFont) const {
    if (mode == 0) {
      scr_dev_text(dc, x, y, cp932, height, 0, 0, figs().fg, figs().bg, true);
      return;
    }
    // The height is ignored here: page text uses the font that device() has set.
    prt_dev_text(mm(x, y), cp932);
  }
};

// ---- The layout ---------------------------------------------------------------------------
struct graph_layout {
  std::vector<int> y;  // levels: y[0] the axis, y[k] storey row k - 1, then the top
  int x[20] = {};
  int y_top = 0;
  double q = 0;        // device units a kN
  int radius = 0;
  // Columns 0 to 9 belong to the first panel and 10 to 19 to the second, with zero force at
  // columns 1 and 11. For columns 30 units apart and T = 120, q is 2, so 75 kN lies 150 units
  // right of x[1], on x[6].
  int at(double v, int panel) const { return static_cast<int>(std::trunc(v * q)) + x[panel == 0 ? 1 : 11]; }
};

// drawn is the number of storeys shown, spaced the number that sets the row height on paper. The
// window fits its rows to drawn alone, while the page keeps the step of the full building and ends
// lower when storeys are skipped.
graph_layout layout(const graph_device& d, int32_t drawn, int32_t spaced, int32_t T, bool capacity) {
  graph_layout L;
  if (d.mode == 1) {
    const int step = std::max(10, (d.H - 15 * d.lh) / (spaced + 1));
    L.y.resize(static_cast<size_t>(spaced + 2));
    for (int32_t u = 0; u <= spaced + 1; ++u) L.y[static_cast<size_t>(u)] = d.H - 7 * d.lh - step * u;
    const int cs = std::max(10, (d.W - 20 * d.cw) / 19);
    for (int b = 0; b < 20; ++b) L.x[b] = 13 * d.cw + cs * b;
    L.radius = capacity ? 6 : 10;
  } else {
    // With H = 400, lh = 13 and 4 storeys the step is 296 / 5 = 59, which puts the axis at 360 and
    // the top at 65.
    const int step = std::max(10, (d.H - 8 * d.lh) / (drawn + 1));
    L.y.resize(static_cast<size_t>(std::max(drawn, spaced) + 2));
    for (int32_t k = 0; k <= drawn + 1; ++k) L.y[static_cast<size_t>(k)] = 5 * d.lh + step * (drawn + 1 - k);
    const int cs = (d.W - 9 * d.cw) / 19;
    for (int b = 0; b < 20; ++b) L.x[b] = 7 * d.cw + cs * b;
    L.radius = capacity ? 2 : 3;
  }
  L.y_top = L.y[static_cast<size_t>(drawn + 1)];
  // Eight column steps span the axis range. T must be at least 1, which graph_axis_top ensures.
  L.q = static_cast<double>(L.x[9] - L.x[1]) / T;
  return L;
}

// names must hold the shown storeys from the lowest up, because name k - 1 is written beside level
// k. The count of names also sets how many level lines are drawn.
void grid(const graph_device& d, const graph_layout& L, const std::vector<std::string>& names, int32_t T) {
  const int32_t drawn = static_cast<int32_t>(names.size());
  for (int32_t k = 1; k <= drawn; ++k)
    d.text(L.x[0] - 6 * d.cw, L.y[static_cast<size_t>(k)] - d.lh / 2, names[static_cast<size_t>(k - 1)]);
  for (int32_t k = 1; k <= drawn + 1; ++k) {
    const int y = L.y[static_cast<size_t>(k)];
    d.line(PEN_DOTTED, kGrid, L.x[0], y, L.x[9], y);
    d.line(PEN_DOTTED, kGrid, L.x[10], y, L.x[19], y);
  }
  for (int j = 1; j <= 19; ++j) {
    int label = -1;
    if (j == 1 || j == 11) label = 0;
    if (j == 5 || j == 15) label = T / 2;
    if (j == 9 || j == 19) label = T;
    if (label >= 0) {
      const std::string t = std::to_string(label);
      // Moved left by half the width of the number, so that it is centred under its grid line.
      d.text(L.x[j] - static_cast<int>(t.size()) * d.cw / 2, L.y[0] + d.lh, t);
    }
    // Column 10 is left out because it carries the second panel's upright axis, drawn below.
    if (j != 10) d.line(PEN_DOTTED, kGrid, L.x[j], L.y[0], L.x[j], L.y_top);
  }
  // The axes come after the grid so that they lie over the dotted lines.
  d.line(PEN_AXIS, kBlack, L.x[0], L.y[0], L.x[9], L.y[0]);
  d.line(PEN_AXIS, kBlack, L.x[10], L.y[0], L.x[19], L.y[0]);
  d.line(PEN_AXIS, kBlack, L.x[0], L.y[0], L.x[0], L.y_top);
  d.line(PEN_AXIS, kBlack, L.x[10], L.y[0], L.x[10], L.y_top);
  d.text(L.x[1], L.y_top + d.lh, sj("Ｘ方向"));
  d.text(L.x[11], L.y_top + d.lh, sj("Ｙ方向"));
}

// The device's metrics and, on paper, the page: its heading when the page is fresh, a new
// page when the one begun holds more than its heading, the item's page number kept.
graph_device device(int16_t item, int mode, const ras_dc* dc) {
  graph_device d;
  d.mode = mode;
  d.dc = dc;
  if (mode == 0) {
    // The character width is taken as half the font height, 6 pixels for 13.
    d.cw = kScreenFont / 2;
    d.lh = kScreenFont;
    // Without a surface the size is 0, and the layout falls back to its smallest row step.
    d.W = dc && dc->surf ? dc->surf->width : 0;
    d.H = dc && dc->surf ? dc->surf->height : 0;
    return d;
  }
  const prn_state& s = prn();
  // The heading comes first, so a fresh page passes the next test and is not broken again. The
  // page number is stored after both steps, when the page that takes the graph is settled.
  if (page_last_row() < 1) page_heading();
  if (page_last_row() > s.heading_row + 1) page_break();
  if (item >= 0 && item < VIEW_PAGE_TABLE) view().job.page_table[static_cast<size_t>(item)] = page_number();
  prt_dev_font(0, kPaperFont);
  d.cw = s.char_w;
  d.lh = s.line_h;
  d.W = s.horz_res;
  d.H = s.vert_res;
  return d;
}

// Both drawing functions call this on their normal and their failed path, so a new early return
// needs it too.
void finish(const graph_device& d) {
  if (d.mode == 1) page_text(0, page_rows() - 2, " ");
}

// The legend's left edge on the screen.
int legend_x(const graph_device& d) { return std::max(d.W - 20 * d.cw, 8 * d.cw); }

}  // namespace

int32_t graph_axis_top(double largest) {
  // Written as a negated test so that NaN, like zero and negative values, gives an axis of 1.
  if (!(largest > 0)) return 1;
  const double g = std::trunc(std::min(largest, kLargest));
  int32_t T = static_cast<int32_t>(g);
  // A whole number is kept as it is, so 345 stays 345. With a fraction the end goes up to the next
  // integer, then to a full ten or hundred: 7.2 gives 8, 12.3 gives 20, 345.6 gives 400 and 99.5
  // gives 100.
  if (largest != g) {
    T += 1;
    if (T >= 10 && T < 100 && T % 10 != 0) T = (T / 10 + 1) * 10;
    if (T >= 100 && T % 100 != 0) T = (T / 100 + 1) * 100;
  }
  return std::max(1, T);
}

graph_values capacity_graph_values(int16_t item) {
  const char* what = kWhat[0];
  graph_values g;
  const storeys s = storeys_read(what);
  if (!s.ok) {
    g.ok = false;
    return g;
  }
  g.levels = s.n;
  std::vector<bool> skip(static_cast<size_t>(s.n), false);
  for (int32_t i = 1; i <= s.n; ++i) {
    const int32_t row = s.n + s.P + 1 - i;
    // Marked before the values are read, so that skipped counts every low storey even if the value
    // file has fewer records.
    skip[static_cast<size_t>(i - 1)] = s.rows[static_cast<size_t>(row)].height < kLowStorey;
    g.skipped += skip[static_cast<size_t>(i - 1)] ? 1 : 0;
  }
  const item_page* p = view_page(item);
  // The item's own line count wins when it is above 0; otherwise the record count of the file is
  // used. The loop also stops at the storey count, which keeps j within skip.
  const int32_t lines = p && p->dnt > 0 ? p->dnt : wfc_rcnt(WF_CKW_KAI);
  for (int32_t j = 0; j < lines && j < s.n; ++j) {
    if (skip[static_cast<size_t>(j)]) continue;
    ckw_kai_rec r{};
    if (fig_read(WF_CKW_KAI, j, r, what) != 0) {
      g.ok = false;
      break;
    }
    // Column order is direction first, then loading: 0 and 1 for the first direction, 2 and 3 for
    // the second. draw_capacity_graph picks its columns by the same rule.
    std::array<double, 4> qu{}, qun{};
    for (size_t d = 0; d < 2; ++d)
      for (size_t l = 0; l < 2; ++l) {
        qu[2 * d + l] = value(r.Qu[d][l], what, WF_CKW_KAI, j);
        qun[2 * d + l] = value(r.Qun[d][l], what, WF_CKW_KAI, j);
      }
    take(g, qu);
    take(g, qun);
    // The two value rows and the name are added together, so one index means the same storey in
    // all three, with skipped storeys closed up.
    g.a.push_back(qu);
    g.b.push_back(qun);
    g.names.push_back(name_of(s, s.n + s.P + 1 - (j + 1)));
  }
  return g;
}

graph_values shear_graph_values() {
  const char* what = kWhat[1];
  graph_values g;
  const storeys s = storeys_read(what);
  if (!s.ok) {
    g.ok = false;
    return g;
  }
  const int32_t N = s.n + s.P;
  g.levels = N;
  g.a.assign(static_cast<size_t>(N), {});
  // Names run from the lowest storey up, matching the rows of g.a.
  for (int32_t k = 1; k <= N; ++k) g.names.push_back(name_of(s, N + 1 - k));
  for (int32_t rec = wfc_rcnt(WF_KW_JIS) - 1; rec >= 0; --rec) {
    kw_jis_rec r{};
    if (fig_read(WF_KW_JIS, rec, r, what) != 0) {
      g.ok = false;
      return g;
    }
    const double qi = value(r.qi, what, WF_KW_JIS, rec);
    // Taken before the row test, so values of levels outside the graph also widen the axis.
    g.largest = std::max(g.largest, qi);
    // Each level has two records, one per direction, and the first B + 1 levels lie below the
    // graph. With B = 1, records 4 and 5 fall in row 0, and record 7 in row 1, column 1.
    const int32_t row = rec / 2 - s.B - 1;
    if (row >= 0 && row < N) g.a[static_cast<size_t>(row)][static_cast<size_t>(rec % 2)] = qi;
  }
  for (int32_t r = 0; r < N; ++r) {
    kw_wind_rec w{};
    kw_wind2_rec w2{};
    if (fig_read(WF_KW_WIND, r, w, what) != 0 || fig_read(WF_KW_WIND2, r, w2, what) != 0) {
      g.ok = false;
      return g;
    }
    // These records run from the top down and the rows from the bottom up: with N = 4, record 0
    // goes to row 3.
    std::array<double, 4>& row = g.a[static_cast<size_t>(N - 1 - r)];
    // Columns 2 and 3 hold the wind shear of the two directions. Here the kind comes first and the
    // direction second, unlike in the capacity graph.
    row[2] = value(w2.shear[0], what, WF_KW_WIND2, r);
    row[3] = value(w2.shear[1], what, WF_KW_WIND2, r);
    g.largest = std::max({g.largest, row[2], row[3]});
  }
  return g;
}

int draw_capacity_graph(int16_t item, int mode, const ras_dc* dc) {
  const graph_values g = capacity_graph_values(item);
  // Has to come before any drawing: on paper it settles the page and font, and its metrics feed
  // the layout. It runs even after a failed read, so the frame and legend still appear.
  const graph_device d = device(item, mode, dc);
  const int32_t T = graph_axis_top(g.largest);
  const int32_t drawn = g.levels - g.skipped;
  const graph_layout L = layout(d, drawn, g.levels, T, true);
  if (mode == 1) d.text(18 * d.cw, 6 * d.lh, sj("● 5-(1)  保有水平耐力比較グラフ"));
  // The legend.
  if (mode == 1) {
    d.text(140 * d.cw, 3 * d.lh, sj("右加力"));
    d.text(140 * d.cw, 4 * d.lh, sj("左加力"));
    d.text(140 * d.cw, 5 * d.lh, sj("保有水平耐力"));
    d.text(140 * d.cw, 6 * d.lh, sj("必要保有水平耐力"));
    d.circle(135 * d.cw, 3 * d.lh + d.lh / 2, 6, kBlack, 0);
    d.circle(135 * d.cw, 4 * d.lh + d.lh / 2, 6, kBlack, 1);
    d.line(PEN_SOLID, kBlack, 133 * d.cw, 5 * d.lh + d.lh / 2, 137 * d.cw, 5 * d.lh + d.lh / 2);
    d.line(PEN_DOTTED, kBlack, 133 * d.cw, 6 * d.lh + d.lh / 2, 137 * d.cw, 6 * d.lh + d.lh / 2);
  } else {
    // The samples stand left of the text, from x0 - 5 cw to x0 - 2 cw, with the circles at their
    // middle. legend_x never goes below 8 cw, which keeps them inside the left edge.
    const int x0 = legend_x(d), h = d.lh / 2, cx = x0 + d.cw / 2 - 4 * d.cw;
    d.text(x0, h, sj("右加力"));
    d.text(x0, 3 * h, sj("左加力"));
    d.text(x0, 5 * h, sj("保有水平耐力"));
    d.text(x0, 7 * h, sj("必要保有水平耐力"));
    d.circle(cx, d.lh, 2, kRed, 0);
    d.circle(cx, 2 * d.lh, 2, kBlue, 0);
    d.line(PEN_SOLID, kBlack, x0 - 5 * d.cw, 3 * d.lh, x0 - 2 * d.cw, 3 * d.lh);
    d.line(PEN_DOTTED, kBlack, x0 - 5 * d.cw, 4 * d.lh, x0 - 2 * d.cw, 4 * d.lh);
  }
  grid(d, L, g.names, T);
  // An incomplete set of values draws no curve at all, yet the result is 1 as for a full graph.
  if (!g.ok) {
    comp_logf("capacity graph: drawn without its curves, a record could not be read\n");
    finish(d);
    return 1;
  }
  const int32_t R = static_cast<int32_t>(g.a.size());
  for (int panel = 0; panel < 2; ++panel)
    for (int l = 0; l < 2; ++l) {
      // c is the column being drawn and o the opposite loading in the same direction: panel 1 with
      // l = 0 gives c = 2 and o = 3.
      const size_t c = static_cast<size_t>(2 * panel + l), o = static_cast<size_t>(2 * panel + 1 - l);
      const fig_colorref own = l == 0 ? kRed : kBlue;
      for (int pass = 0; pass < 2; ++pass) {
        const std::vector<std::array<double, 4>>& v = pass == 0 ? g.a : g.b;
        for (int32_t r = 0; r + 1 < R; ++r) {
          const auto& lo = v[static_cast<size_t>(r)];
          const auto& hi = v[static_cast<size_t>(r + 1)];
          // A segment counts as shared only if both ends agree with the opposite loading to one
          // decimal: 12.34 and 12.38 agree, 12.38 and 12.41 do not.
          const bool equal = same(lo[c], lo[o]) && same(hi[c], hi[o]);
          d.line(pass == 0 ? PEN_SOLID : PEN_DOTTED, mode == 1 ? kBlack : equal ? kMagenta : own,
                 L.at(lo[c], panel), L.y[static_cast<size_t>(r + 1)], L.at(hi[c], panel), L.y[static_cast<size_t>(r + 2)]);
        }
      }
      // The circles follow both line passes so that they lie on top of this loading's lines. Here
      // each point is compared by itself, without its neighbour.
      for (int32_t r = 0; r < R; ++r)
        for (int pass = 0; pass < 2; ++pass) {
          const auto& row = (pass == 0 ? g.a : g.b)[static_cast<size_t>(r)];
          const bool equal = same(row[c], row[o]);
          d.circle(L.at(row[c], panel), L.y[static_cast<size_t>(r + 1)], L.radius, equal ? kMagenta : own,
                   equal ? 3 : l == 0 ? 0 : 1);
        }
    }
  finish(d);
  return 1;
}

int draw_shear_graph(int16_t item, int mode, const ras_dc* dc) {
  const graph_values g = shear_graph_values();
  const graph_device d = device(item, mode, dc);
  const int32_t T = graph_axis_top(g.largest);
  const int32_t N = g.levels;
  // No storey is skipped in this graph, so the shown and the spacing counts are the same.
  const graph_layout L = layout(d, N, N, T, false);
  if (mode == 1) d.text(18 * d.cw, 6 * d.lh, sj("● 2-(8)  層せん断力グラフ"));
  if (mode == 1) {
    d.text(140 * d.cw, 5 * d.lh, sj("地震力(Qi)"));
    d.text(140 * d.cw, 6 * d.lh, sj("風荷重累加"));
    d.circle(138 * d.cw, 5 * d.lh + d.lh / 2 - 12, 10, kBlack, 0);
    d.circle(138 * d.cw, 6 * d.lh + d.lh / 2 - 12, 10, kBlack, 1);
  } else {
    // The legend's own smaller font.
    const int x0 = legend_x(d), cx = x0 + d.cw / 2 - 4 * d.cw;
    d.text(x0, d.lh / 2, sj("地震力(Qi)"), 12);
    d.text(x0, 3 * (d.lh / 2), sj("風荷重累加"), 12);
    d.circle(cx, d.lh, 3, kRed, 0);
    d.circle(cx, 2 * d.lh, 3, kBlue, 0);
  }
  grid(d, L, g.names, T);
  if (!g.ok) {
    comp_logf("storey shear graph: drawn without its curves, a record could not be read\n");
    finish(d);
    return 1;
  }
  // Two spare zero rows above the last storey.
  std::vector<std::array<double, 4>> v = g.a;
  // equal() looks one row ahead, so the circle of the top storey needs a row beyond the data. The
  // line loop below stops at N and never draws these rows.
  v.resize(v.size() + 2, std::array<double, 4>{});
  for (int panel = 0; panel < 2; ++panel)
    for (int kind = 0; kind < 2; ++kind) {
      // o is the other kind of load in the same direction: kind 0 in panel 1 compares column 1
      // with column 3.
      const size_t c = static_cast<size_t>(2 * kind + panel), o = static_cast<size_t>(2 * (1 - kind) + panel);
      const fig_colorref own = kind == 0 ? kRed : kBlue;
      // Tests the segment from row r to the row above. The circles use it as well, so a point
      // takes the shared colour only when the next row also agrees; for the top storey that row is
      // the zero one.
      auto equal = [&](int32_t r) {
        const auto& lo = v[static_cast<size_t>(r)];
        const auto& hi = v[static_cast<size_t>(r + 1)];
        return same(lo[c], lo[o]) && same(hi[c], hi[o]);
      };
      for (int32_t r = 0; r + 1 < N; ++r)
        d.line(PEN_SOLID, mode == 1 ? kBlack : equal(r) ? kMagenta : own, L.at(v[static_cast<size_t>(r)][c], panel),
               L.y[static_cast<size_t>(r + 1)], L.at(v[static_cast<size_t>(r + 1)][c], panel),
               L.y[static_cast<size_t>(r + 2)]);
      for (int32_t r = 0; r < N; ++r)
        d.circle(L.at(v[static_cast<size_t>(r)][c], panel), L.y[static_cast<size_t>(r + 1)], L.radius,
                 equal(r) ? kMagenta : own, kind == 0 ? 0 : 1);
    }
  finish(d);
  return 1;
}

namespace {
// Returns 0 for an item that is neither graph, so the caller can tell that nothing was drawn.
int graph_hook(int16_t item, int mode, const ras_dc* dc) {
  const int16_t code = outlst(item).code;
  if (code == 500) return draw_capacity_graph(item, mode, dc);
  if (code == 501) return draw_shear_graph(item, mode, dc);
  return 0;
}
}  // namespace

// Must run before a graph is drawn through the hook; a repeated call only sets the same pointer
// again.
void graphs_bind() { view().hooks.graph_draw = graph_hook; }
