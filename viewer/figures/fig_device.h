// The devices the figure primitives draw on: the window's raster device context on the
// screen and the print job's current page on paper, with the recorder beside both.
//
// Screen calls take device pixels and colours 0x00BBGGRR; without a device context (the check
// and measure passes, or a recorder alone) they only record. Lines keep the device's pen
// styles (0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot; a pen wider than one pixel is
// solid) and leave out their end point; everything is clipped to the device context's clip
// rectangle and surface before a pixel is stepped, so points far outside cost nothing.
//
// Paper calls take page millimetres and go to the page layer of the print job
// (viewer/print/figure.h): line styles 0-7, fills 0-10, the figure font in points.
#pragma once
#include <array>
#include <string>
#include <string_view>

#include "viewer/figures/fig_ctx.h"
#include "viewer/print/prnjob.h"

// ---- Recorder -----------------------------------------------------------------------------
// Binds r (nullptr: none); what is drawn from now on is recorded into it.
void fig_record(fig_recorder* r);
// A line of the primitives ("fig ...") or of the devices ("scr ...", "prt ...") when the
// bound recorder takes that kind.
void fig_rec_call(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void fig_rec_dev(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
bool fig_recording_calls();
// CP932 text as the records show it: UTF-8 in double quotes.
std::string fig_rec_text(std::string_view cp932);
// Model points as the records show them: "(x,y)-(x,y)...".
std::string fig_rec_points(int n, const fig_mpt* p);
// The recorded lines joined with "\n".
std::string fig_rec_joined(const fig_recorder& r);

// ---- Screen ---------------------------------------------------------------------------------
// 0x00BBGGRR to the raster's 0x00RRGGBB.
uint32_t fig_rgb(fig_colorref c);
void scr_dev_line(const ras_dc* dc, int style, int width, fig_colorref colour, int x0, int y0,
                  int x1, int y1);
void scr_dev_polyline(const ras_dc* dc, int style, int width, fig_colorref colour,
                      const ras_point* p, int n);
// A filled polygon: interior in fill, outline with a solid one-pixel pen in pen.
void scr_dev_polygon(const ras_dc* dc, fig_colorref pen, fig_colorref fill, const ras_point* p, int n);
// A filled ellipse in the box.
void scr_dev_ellipse(const ras_dc* dc, fig_colorref pen, fig_colorref brush, const ras_rect& box);
// Text in the fixed Gothic face of `height` pixels (characters height / 2 wide) with its
// top-left corner at (x, y), turned counter-clockwise by angle degrees about that corner; on
// an opaque background when opaque. weight 0 normal, 400 and more bold.
void scr_dev_text(const ras_dc* dc, int x, int y, std::string_view cp932, int height, int angle,
                  int weight, fig_colorref text, fig_colorref bk, bool opaque);

// ---- Paper ----------------------------------------------------------------------------------
// A measure: from prt_measure_begin to prt_measure_end the paper calls draw nothing and record
// nothing; they take in the box of what they would draw (a text by its cells on its white
// ground, turned with the font), which prt_measure_end returns, leaving the page's pens and
// font as the measure found them.
struct fig_measure {
  prn_font font;
  int style[3] = {1, 1, 1};
  int fill = 1;
  int16_t obj = PRN_OBJ_UNKNOWN;
};
fig_measure prt_measure_begin();
fig_paper_box prt_measure_end(const fig_measure& m);
int prt_dev_style(int n);
int prt_dev_fill(int pattern, int style);
int prt_dev_font(double angle, int points);
int prt_dev_lines(int n, const fig_point* p);
int prt_dev_polygon(int n, const fig_point* p);
int prt_dev_circle(fig_point c, double r);
// Text with its top-left corner at p in the page's figure font, on an opaque white ground; a
// number that prints as zero without its sign (the screen's text too).
int prt_dev_text(fig_point p, std::string_view cp932);
// The corners of the cells of such a text (a half-width character half the font's height
// wide, the font's height high), turned with the font, and their box.
std::array<fig_point, 4> prt_text_cells(fig_point p, std::string_view cp932);
fig_paper_box prt_text_box(fig_point p, std::string_view cp932);
int prt_dev_spline(int n, const fig_point* p);
