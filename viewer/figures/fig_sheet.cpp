// What the stress sheets share: the curve sampler, the projection onto a member line, the
// value scales, the members' local frames, and the sheets' pages; and their binding.
#include <algorithm>
#include <array>
#include <cmath>

#include "common/recfile/recfile.h"
#include "platform/plat_text.h"
#include "viewer/core/ctx.h"
#include "viewer/figures/fig_device.h"
#include "viewer/figures/fig_paper.h"
#include "viewer/figures/fig_sheets.h"
#include "viewer/print/prnjob.h"

namespace {

constexpr int kTitleCol = 22;
// Radians in one degree; sheet_member keeps its angle in degrees, while cos and sin take radians.
constexpr double kDegree = 0.017453292519943295;

// These two give the view hooks the signatures they need; sheets_bind stores them.
int stress_hook(int16_t code) { return sheets_print(code); }
int drawings_hook(int16_t item) { return print_standard_figures(item); }

}  // namespace

// Writes 8n + 1 samples and returns the number of segments, 8n, so the caller's array needs 25
// places for three points. For n outside 1 to 8, the size of the work arrays, it returns 0 and
// leaves samples untouched.
int stress_curve_points(int n, const fig_point* pts, fig_point* samples) {
  if (n < 1 || n > 8) return 0;
  const int segs = 8 * n;
  // The spline wants x increasing: points that descend are taken in reverse and the samples
  // turned back, so that the first sample stays on the first point.
  std::array<double, 8> x{}, y{}, z{};
  const bool down = pts[n - 1].x < pts[0].x;
  for (int k = 0; k < n; ++k) {
    const fig_point& p = pts[down ? n - 1 - k : k];
    x[static_cast<size_t>(k)] = p.x;
    y[static_cast<size_t>(k)] = p.y;
  }
  const double lo = x[0], hi = x[static_cast<size_t>(n - 1)];
  // Fewer than three points, or points the spline refuses, fall through to straight pieces.
  const bool smooth = n >= 3 && spline_coef(x.data(), y.data(), z.data(), n) == 0;
  for (int k = 0; k <= segs; ++k) {
    fig_point& s = samples[k];
    const double t = static_cast<double>(k) / segs;
    if (smooth) {
      s.x = lo + (hi - lo) * t;
      s.y = spline_value(s.x, x.data(), y.data(), z.data(), n);
    } else {
      // Straight through the points, taken at equal shares of the sequence.
      const double at = t * (n - 1);
      // At the last sample, at equals n - 1, so b is held there too and nothing past the points is
      // read. For n = 3, sample 6 of 24 has at = 0.5, halfway between the first two points.
      const int a = std::min(static_cast<int>(at), n - 1), b = std::min(a + 1, n - 1);
      const double f = at - a;
      s.x = x[static_cast<size_t>(a)] + (x[static_cast<size_t>(b)] - x[static_cast<size_t>(a)]) * f;
      s.y = y[static_cast<size_t>(a)] + (y[static_cast<size_t>(b)] - y[static_cast<size_t>(a)]) * f;
    }
  }
  // Sets both ends to the given points, removing rounding; this must come before the reversal,
  // since x and y are in ascending order.
  samples[0] = {x[0], y[0]};
  samples[segs] = {x[static_cast<size_t>(n - 1)], y[static_cast<size_t>(n - 1)]};
  if (down) std::reverse(samples, samples + segs + 1);
  return segs;
}

// Projects p on the endless line through a and b, so the foot may lie beyond either end. For a =
// (0,0), b = (10,0), p = (3,4), c is 30 / 10 = 3 and the foot (3,0). Points that coincide give a
// as the foot and return 1.
int pt_foot_on_line(fig_point a, fig_point b, fig_point p, fig_point& foot) {
  const double dx = b.x - a.x, dy = b.y - a.y, L = std::hypot(dx, dy);
  if (L < 1e-13) {
    foot = a;
    return 1;
  }
  const double c = (dx * (p.x - a.x) + dy * (p.y - a.y)) / L;
  foot = {a.x + dx * c / L, a.y + dy * c / L};
  return 0;
}

// A largest value of 50 gives 0.2, so it is drawn 10 long. Zero or a non-finite value gives 1,
// which keeps the division out.
double sheet_value_scale(double largest) {
  return largest != 0 && std::isfinite(largest) ? 10 / std::fabs(largest) : 1;
}

bool sheet_cases(int first, const char* title_utf8, bool (&ticked)[7]) {
  bool any = false;
  for (int c = 0; c < 7; ++c) {
    const int flag = view().sel.options[static_cast<size_t>(first + c)];
    comp_logf("%s[ %d ] = %d\n", sj(title_utf8), c, flag);
    // Only the value 1 counts as ticked; other nonzero values do not.
    ticked[c] = flag == 1;
    any = any || ticked[c];
  }
  return any;
}

double sheet_angle(double radians) {
  const double d = radians * 57.29577951308232;
  // One turn is added, which brings angles from -180 degrees up into 0 to 360: -90 becomes 270.
  return d < 0 ? d + 360 : d;
}

fig_point sheet_member::local(double u, double v) const {
  const double c = std::cos(angle * kDegree), s = std::sin(angle * kDegree);
  return {i.x + u * c - v * s, i.y + u * s + v * c};
}

fig_point sheet_member::span() const {
  const double c = std::cos(angle * kDegree), s = std::sin(angle * kDegree);
  const double dx = j.x - i.x, dy = j.y - i.y;
  return {dx * c + dy * s, -dx * s + dy * c};
}

// The three values are already scaled lengths, set off sideways from the member at I, middle and
// J. out, when given, must hold 25 points.
void sheet_moment_curve(const sheet_member& m, double mi, double mc, double mj, fig_point* out) {
  const fig_point L = m.span();
  const fig_point pts[3] = {{0, mi}, {L.x / 2, L.y / 2 + mc}, {L.x, L.y + mj}};
  fig_point s[25];
  const int segs = stress_curve_points(3, pts, s);
  for (int k = 0; k <= segs; ++k) s[k] = m.local(s[k].x, s[k].y);
  prt_dev_style(1);
  for (int k = 0; k < segs; ++k) prt_dev_lines(2, s + k);
  if (out) std::copy(s, s + segs + 1, out);
}

void sheet_moment_closed(const sheet_member& m, double mi, double mc, double mj, bool i_supported,
                         bool j_supported) {
  fig_point s[25];
  sheet_moment_curve(m, mi, mc, mj, s);
  fig_point foot;
  // For three points the curve ends at index 24, the J end. A line back to the member closes the
  // figure there; supported ends get a further line to their node.
  pt_foot_on_line(m.i, m.j, s[24], foot);
  sheet_line(s[24], foot);
  if (i_supported) sheet_line(s[0], m.i);
  if (j_supported) sheet_line(s[24], m.j);
}

void sheet_value(double angle, fig_point at, const char* fmt, double v) {
  char text[32];
  plat_snprintf(text, sizeof text, fmt, v);
  fig_label_rot(angle, 1, 0, at.x, at.y, text);
}

void sheet_line(fig_point a, fig_point b) {
  const fig_point p[2] = {a, b};
  // Set on each call, because the frame lines of the load sheet leave another style behind.
  prt_dev_style(1);
  prt_dev_lines(2, p);
}

void sheet_offset_line(const sheet_member& m, fig_point a, fig_point b) {
  sheet_line(a, b);
  sheet_line(a, m.i);
  sheet_line(b, m.j);
}

void sheet_page_start(const char* title) {
  // Read once before page_heading, so that both tests and the title row below use the same row.
  const int top = prn().heading_row;
  if (page_last_row() <= top) {
    fig_rec_call("page heading");
    page_heading();
  }
  // The last row is asked again, as the heading may have moved it. Rows already past the heading
  // mean the page is in use, and a new one is begun.
  if (page_last_row() > top) {
    fig_rec_call("page break");
    page_break();
  }
  fig_rec_call("page text %d %d %s", kTitleCol, top + 3, fig_rec_text(title).c_str());
  page_text(kTitleCol, top + 3, title);
}

void sheet_page_end() {
  fig_rec_call("page end");
  page_end();
}

int sheets_print(int16_t code) {
  const view_select& s = view().sel;
  switch (code) {
    case 732:
      return draw_truss_stress();
    case 733:
      return draw_overhang_stress();
    case 737: {
      const int stored = s.options[OMO_559_PER_SHEET];
      // A stored choice other than 1 or 2 falls back to four diagrams a sheet.
      return draw_basement_stress(stored == 1 || stored == 2 ? stored : 4);
    }
    default:
      return 0;
  }
}

// Must run before the stress or drawings printing is called through the view hooks.
void sheets_bind() {
  view_hooks& h = view().hooks;
  h.stress_print = stress_hook;
  h.drawings_print = drawings_hook;
}
