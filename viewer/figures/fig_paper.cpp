#include "viewer/figures/fig_paper.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "viewer/figures/fig_device.h"
#include "viewer/figures/fig_geom.h"
#include "viewer/figures/fig_screen.h"
#include "toolkit/raster.h"
#include "viewer/print/prnjob.h"

namespace {

// Two texts' boxes stand over each other by more than a quarter of the smaller font's height
// each way.
bool overlaps(const fig_paper_box& a, double em_a, const fig_paper_box& b, double em_b) {
  const double tol = 0.25 * std::min(em_a, em_b);
  return std::min(a.x1, b.x1) - std::max(a.x0, b.x0) > tol && std::min(a.y1, b.y1) - std::max(a.y0, b.y0) > tol;
}

// A label is not drawn over another of its figure on its page (lines set closer than their
// font height, by up to a quarter of it, are not over each other): one that would be moves a
// line at a time across its text (down for an upright one), up to three, then the other way as
// far, and stays where it was asked when neither frees it; every label's box is kept for the
// labels after it. A mark of one character does not move: a label over it does.
fig_point free_place(fig_point p, std::string_view text) {
  fig_ctx& f = figs();
  if (f.measuring || text.empty()) return p;
  if (f.labels_page != prn().pages) f.labels.clear(), f.labels_page = prn().pages;
  const prn_font& font = prn().fig_font;
  const double em = std::abs(font.height) / 10.0;
  const double a = -font.escapement / 10.0 * 0.017453292519943295;
  const fig_point down{-std::sin(a) * em, -std::cos(a) * em};
  auto free_at = [&](fig_point q) {
    const fig_paper_box b = prt_text_box(q, text);
    for (const fig_ctx::placed& o : f.labels)
      if (overlaps(b, em, o.box, o.em)) return false;
    return true;
  };
  // A mark of one character (a support, a node, an arrow) stays at what it marks.
  const bool mark = text.size() <= 2 && ras_text_cells(text) <= 2;
  fig_point at = p;
  if (!mark && !free_at(p)) {
    bool found = false;
    for (int sign : {1, -1})
      for (int k = 1; k <= 3 && !found; ++k) {
        const fig_point q{p.x + sign * k * down.x, p.y + sign * k * down.y};
        if (free_at(q)) at = q, found = true;
      }
  }
  f.labels.push_back({prt_text_box(at, text), em});
  return at;
}

void label(double angle, int align, int size, double x, double y, std::string_view text) {
  static const int kPoints[3] = {6, 4, 5};
  // The label angle is counter-clockwise as seen and never upside down; the page's figure font
  // turns clockwise.
  const double a = fig_label_angle_of(angle);
  if (size >= 0 && size <= 2) prt_dev_font(a == 0 ? 0.0 : -a, kPoints[size]);
  if (align == 0) {
    prt_dev_text(free_place({x, y}, text), text);
  } else if (align == 1 || align == 2) {
    const int n = text_trim_len(text);
    const double at = align == 1 ? x - n / 2.0 : x - 1.3 * n;
    const std::string_view t = text.substr(0, static_cast<size_t>(n));
    prt_dev_text(free_place({at, y}, t), t);
  }
}

}  // namespace

void prt_to_page(int n, const fig_mpt* model, fig_point* page) {
  const fig_page_view& v = figs().page;
  const fig_point& o = v.origin[static_cast<size_t>(v.slot >= 0 && v.slot < 4 ? v.slot : 0)];
  const double scale = v.scale != 0 ? v.scale : 1;
  for (int i = 0; i < n; ++i) {
    page[i].x = 20 + o.x + model[i].x / scale;
    page[i].y = 20 + o.y + (static_cast<double>(model[i].y) + v.room) / scale;
  }
}

fig_point prt_point(const fig_mpt& m) {
  fig_point p;
  prt_to_page(1, &m, &p);
  return p;
}

int32_t prt_clamp_len(double len) {
  const double scale = figs().page.scale != 0 ? figs().page.scale : 1;
  if (len / scale < 10) return 0;
  return static_cast<int32_t>(10 * scale);
}

void prt_line(int style, const fig_mpt* pts) {
  if (fig_recording_calls()) fig_rec_call("fig prt_line %d %s", style, fig_rec_points(2, pts).c_str());
  prt_dev_style(style);
  fig_point p[2];
  prt_to_page(2, pts, p);
  prt_dev_lines(2, p);
}

void prt_curve3(int style, const fig_mpt* pts) {
  if (fig_recording_calls()) fig_rec_call("fig prt_curve3 %d %s", style, fig_rec_points(3, pts).c_str());
  prt_dev_style(style);
  fig_point p[3];
  prt_to_page(3, pts, p);
  prt_dev_spline(3, p);
}

void prt_polygon(int pattern, int style, int n, const fig_point* page) {
  prt_dev_fill(pattern, style);
  prt_dev_polygon(n, page);
}

void fig_label(int align, int size, double x, double y, std::string_view text) {
  if (fig_recording_calls()) fig_rec_call("fig fig_label %d %d (%.2f,%.2f) %s", align, size, x, y, fig_rec_text(text).c_str());
  label(0, align, size, x, y, text);
}

void fig_label_rot(double angle, int align, int size, double x, double y, std::string_view text) {
  if (fig_recording_calls()) fig_rec_call("fig fig_label_rot %.1f %d %d (%.2f,%.2f) %s", angle, align, size, x, y, fig_rec_text(text).c_str());
  label(angle, align, size, x, y, text);
}
