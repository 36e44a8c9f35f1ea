// Line drawings of the installation: the screen pictures and the standard drawings, kept as
// text (".pic") and rendered into the bitmaps the programs read. The same drawing goes onto a
// PDF page as lines and text, sharper in print than its bitmap and its text searchable.
//
// A drawing is text, one operation a line: ":" starts a comment line; "size W H" comes first;
// then (pixels, top-left origin)
//   line x1 y1 x2 y2 ...   a polyline
//   box x y w h            an outlined rectangle
//   fill x y w h           a filled rectangle
//   tri x1 y1 x2 y2 x3 y3  a filled triangle
//   ink R G B              colour of what follows (black at the start)
//   pen W                  line width in pixels of what follows (1 at the start)
//   dash x1 y1 x2 y2 ...   a dashed polyline (dashes of 14 pixels, gaps of 8)
//   arrow x1 y1 x2 y2      a line with its head at the second point
//   circle x y r           an outlined circle; disc x y r a filled one
//   hatch x y w h          a rectangle hatched by 45-degree lines 12 pixels apart
//   text x y h words...    text in the Gothic face, h pixels high, top-left corner at (x, y)
//   bits 1                 the bitmap has one bit a pixel (black and white)
//   bitmap DIGEST          the digest (plat_drawing_digest) of the bitmap rendered from it
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/plat_pdf.h"
#include "platform/plat_surface.h"

struct plat_drawing_op {
  enum kind_t { LINE, BOX, FILL, TRI, DASH, ARROW, CIRCLE, DISC, HATCH, TEXT } kind = LINE;
  std::vector<int> v;  // the numbers after the operation's name
  std::string text;    // TEXT: the words, UTF-8
  uint32_t ink = 0;    // 0x00RRGGBB
  int pen = 1;
};

struct plat_drawing {
  int w = 0, h = 0;
  int bits = 24;
  std::string bitmap;  // the "bitmap" line's digest, empty without one
  std::vector<plat_drawing_op> ops;
};

// Parses a drawing; false with the line that is wrong ("line 12: ...") or "no size" in err.
bool plat_drawing_parse(std::string_view text, plat_drawing& out, std::string& err);
// The drawing's pixels on a white ground (of one bit a pixel too: the bitmap's writer sets a
// pixel white when its brightness is above the middle).
void plat_drawing_render(const plat_drawing& d, plat_surface& out);
// The drawing on the current page of doc, stretched into the box (x, y, w, h) as its bitmap
// would be. false, drawing nothing, when it holds a line or text in a colour other than
// black (after the threshold of a drawing of one bit a pixel), which a page of black pens
// cannot draw.
bool plat_drawing_print(const plat_drawing& d, plat_pdf* doc, double x, double y, double w, double h);
// A digest of a file's bytes (FNV-1a over 64-bit words, 16 hexadecimal digits).
std::string plat_drawing_digest(std::string_view bytes);
