// A PDF document drawn through cairo: the stand-in for a printer job.
//
// A document has pages of one size; drawing is in device units (`dpi` units per inch) from
// the top-left corner of the page's printable area (the page less its margin), y downward.
// Text is CP932 at the caller; it is given here as UTF-8 and drawn with pango in the IPA
// faces, so it is real text of embedded fonts that a reader can select and search.
// The file is written under a temporary name and takes its own name only when the document
// is closed whole; an aborted or failed document leaves no file.
#pragma once
#include <cstdint>
#include <string>

#include "platform/plat_surface.h"
#include "platform/plat_font.h"

struct plat_pdf;

struct plat_pdf_geometry {
  double page_w = 0, page_h = 0;  // whole page, device units
  double margin = 0;              // unprintable border on every side, device units
  int dpi = 300;
};

// Pen line kinds.
enum plat_pdf_dash { PDF_SOLID, PDF_DOT, PDF_DASH, PDF_DASH_DOT, PDF_DASH_DOT_DOT };
struct plat_pdf_pen {
  bool on = true;  // false: nothing is stroked
  plat_pdf_dash dash = PDF_SOLID;
  double width = 1;  // device units
};
// Fills: a solid colour, or black hatch lines over a white ground.
enum plat_pdf_hatch {
  PDF_FILL_SOLID,
  PDF_HATCH_BDIAGONAL,  // rising from bottom-left
  PDF_HATCH_FDIAGONAL,  // falling from top-left
  PDF_HATCH_DIAGCROSS,
  PDF_HATCH_VERTICAL,
  PDF_HATCH_HORIZONTAL,
  PDF_HATCH_CROSS,
};
struct plat_pdf_fill {
  plat_pdf_hatch kind = PDF_FILL_SOLID;
  uint32_t rgb = 0xFFFFFF;  // solid colour 0x00RRGGBB
};
struct plat_pdf_point {
  double x = 0, y = 0;
};
struct plat_pdf_font {
  ras_face face = RAS_MINCHO;
  double em = 34;       // device units
  double angle = 0;     // degrees, clockwise on the page
  bool bold = false, italic = false;
};

// A new document at the Windows path; nullptr when the file cannot be made.
plat_pdf* plat_pdf_open(const std::string& win_path, const plat_pdf_geometry& g);
// Ends the last page and writes the file under its name; false (and no file) when writing
// failed. The document is freed either way.
bool plat_pdf_close(plat_pdf* d);
// Drops the document and its file.
void plat_pdf_abort(plat_pdf* d);
// Ends the current page (the next drawing goes on a new one). Pages without drawing are
// still pages.
void plat_pdf_page_end(plat_pdf* d);
// Pages ended so far.
int plat_pdf_pages(const plat_pdf* d);

void plat_pdf_line(plat_pdf* d, double x0, double y0, double x1, double y1, const plat_pdf_pen& pen);
// Connected lines through n points (closed: back to the first).
void plat_pdf_polyline(plat_pdf* d, const plat_pdf_point* p, int n, bool closed,
                       const plat_pdf_pen& pen);
// A filled polygon (winding rule) with its outline.
void plat_pdf_polygon(plat_pdf* d, const plat_pdf_point* p, int n, const plat_pdf_fill& fill,
                      const plat_pdf_pen& pen);
// A filled ellipse in the box with its outline.
void plat_pdf_ellipse(plat_pdf* d, double x0, double y0, double x1, double y1,
                      const plat_pdf_fill& fill, const plat_pdf_pen& pen);
// UTF-8 text with its top-left corner at (x, y); returns its advance in device units. The
// fixed faces give a half-width character half an em and a full-width one a whole em.
double plat_pdf_text(plat_pdf* d, double x, double y, const std::string& utf8,
                     const plat_pdf_font& f);
// The pixels of img stretched into the box (x, y, w, h).
void plat_pdf_image(plat_pdf* d, double x, double y, double w, double h, const plat_surface& img);
// A one-bit image of width x height pixels stretched into the box: its rows stored bottom row
// first, stride bytes apart, the first pixel in the highest bit of a byte, 0 in colour c0 and 1
// in c1 (0x00RRGGBB, as the pixels of a surface). The PDF keeps one bit a pixel (the box filled with c0, c1 painted
// through the bits as a mask).
void plat_pdf_bilevel(plat_pdf* d, double x, double y, double w, double h, int width, int height,
                      const unsigned char* rows, size_t stride, uint32_t c0, uint32_t c1);
