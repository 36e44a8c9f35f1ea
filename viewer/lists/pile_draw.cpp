/*
 * Passes each drawing call on to the page or figure primitive of the print job, after writing it
 * as one line to the recorder. The line comes first, so the recorder holds the calls in drawing
 * order. Without a recorder the drawing is the same and nothing is kept.
 */
#include "viewer/lists/pile_draw.h"

#include <cstdarg>
#include <cstdio>

#include "platform/plat_text.h"
#include "viewer/figures/fig_ctx.h"
#include "viewer/print/prnjob.h"

namespace {

// The attribute lets the compiler check the arguments against the format.
void rec(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void rec(const char* fmt, ...) {
  fig_recorder* r = figs().rec;
  if (!r) return;
  // A recorded line is cut at 511 characters; the drawing itself is not affected.
  char buf[512];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  r->lines.emplace_back(buf);
}

void rec_points(const char* what, int n, const fig_point* pts) {
  // Returns early so that the points are not formatted for nobody.
  if (!figs().rec) return;
  std::string s = what;
  char buf[48];
  for (int i = 0; i < n; ++i) {
    std::snprintf(buf, sizeof buf, " %.2f,%.2f", pts[i].x, pts[i].y);
    s += buf;
  }
  // The text goes through %s because rec takes its first argument as a format.
  rec("%s", s.c_str());
}

}  // namespace

void pd_text(int col, int row, const std::string& cp932) {
  rec("text %d %d %s", col, row, plat_cp932_to_utf8(cp932).c_str());
  page_text(col, row, cp932);
}
void pd_say(int col, int row, const char* utf8) { pd_text(col, row, sj(utf8)); }
void pd_vrule(int col, int row, int n) {
  rec("vrule %d %d %d", col, row, n);
  page_vrule(col, row, n);
}
void pd_hrule(int col, int row, int n) {
  rec("hrule %d %d %d", col, row, n);
  page_hrule(col, row, n);
}
void pd_break() {
  rec("break");
  page_break();
}
void pd_heading() {
  rec("heading");
  page_heading();
}
void pd_font(int points) {
  rec("font %d", points);
  fig_font(0, 0, points);
}
void pd_fig_text(fig_point p, const std::string& cp932) {
  rec("figtext %.2f,%.2f %s", p.x, p.y, plat_cp932_to_utf8(cp932).c_str());
  fig_text(p, cp932);
}
void pd_style(int n) {
  rec("style %d", n);
  fig_line_style(n);
}
void pd_lines(int n, const fig_point* pts) {
  rec_points("lines", n, pts);
  fig_lines(n, pts);
}
void pd_fill(int pattern, int style) {
  rec("fill %d %d", pattern, style);
  fig_fill(pattern, style);
}
void pd_polygon(int n, const fig_point* pts) {
  rec_points("polygon", n, pts);
  fig_polygon(n, pts);
}
