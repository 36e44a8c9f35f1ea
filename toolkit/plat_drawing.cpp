/*
 * Reads drawings kept as text and plays them either into a pixel surface or onto a PDF page.
 * Parsing checks how many numbers an operation has and stores the current ink and pen with it, so
 * rendering and printing index v without further checks and carry no state from one operation to
 * the next. Both take the operations in order, later ones covering earlier ones. Printing repeats
 * the geometry of canvas through page_map, so a changed shape has to change on both sides to keep
 * bitmap and page alike.
 */
#include "toolkit/plat_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <sstream>

#include "platform/plat_file.h"
#include "platform/plat_text.h"
#include "toolkit/raster.h"

namespace {

constexpr double kPi = std::numbers::pi;

// The pixels of a drawing, each operation as the bitmap has always been drawn.
struct canvas {
  int w = 0, h = 0;
  std::vector<uint32_t>* px = nullptr;
  uint32_t ink = 0;
  int pen = 1;
  void dot(int x, int y) {
    if (x >= 0 && y >= 0 && x < w && y < h) (*px)[static_cast<size_t>(y) * w + x] = ink;
  }
  void set(int x, int y) {
    // Division truncates toward zero, so an odd pen is centred and an even one reaches one pixel
    // further right and down: pen 3 covers -1 to 1, pen 4 covers -1 to 2.
    const int a = -(pen - 1) / 2;
    for (int j = a; j < a + pen; ++j)
      for (int i = a; i < a + pen; ++i) dot(x + i, y + j);
  }
  // A dashed line: dashes of 14 pixels with gaps of 8.
  void dash(int x0, int y0, int x1, int y1) {
    const double len = std::hypot(x1 - x0, y1 - y0);
    // A length of 30 gives dashes 0 to 14 and 22 to 30, the last cut at the end. With equal end
    // points the loop never runs, so t / len cannot divide by zero.
    for (double t = 0; t < len; t += 22) {
      const double e = std::min(t + 14, len);
      line(static_cast<int>(x0 + (x1 - x0) * t / len), static_cast<int>(y0 + (y1 - y0) * t / len),
           static_cast<int>(x0 + (x1 - x0) * e / len), static_cast<int>(y0 + (y1 - y0) * e / len));
    }
  }
  void arrow(int x0, int y0, int x1, int y1) {
    line(x0, y0, x1, y1);
    const double a = std::atan2(y1 - y0, x1 - x0);
    for (double s : {-1.0, 1.0}) {
      // Each barb runs 18 pixels from the tip, 0.4 radians off the way back: a tip at (100, 50)
      // reached from the left gets barbs ending at (83, 57) and (83, 42).
      const double b = a + kPi + s * 0.4;
      line(x1, y1, static_cast<int>(x1 + 18 * std::cos(b)), static_cast<int>(y1 + 18 * std::sin(b)));
    }
  }
  void circle(int cx, int cy, int r, bool filled) {
    for (int y = -r; y <= r; ++y)
      for (int x = -r; x <= r; ++x) {
        const int d = x * x + y * y;
        // The outline grows inward from r: radius 10 with pen 2 keeps squared distances 65 to 100.
        if (filled ? d <= r * r : (d <= r * r && d > (r - pen) * (r - pen))) dot(cx + x, cy + y);
      }
  }
  void hatch(int x, int y, int fw, int fh) {
    const int keep = pen;
    pen = 1;
    for (int k = -fh; k < fw; k += 12) {
      // The part of the line x - x0 = (y - y0) - k that lies in the rectangle.
      const int a0 = std::max(0, -k), a1 = std::min(fh, fw - k);
      // In a 30 by 20 rectangle k = -8 gives a0 = 8 and a1 = 20, a stroke from (x, y + 8) to (x +
      // 11, y + 19), with the -1 because line includes its last point. k = -20 gives an empty
      // range.
      if (a0 < a1) line(x + k + a0, y + a0, x + k + a1 - 1, y + a1 - 1);
    }
    pen = keep;
  }
  // The text is drawn on a surface of its own size and its ink copied over.
  void text(int x, int y, int hgt, const std::string& utf8) {
    const std::string cp932 = plat_utf8_to_cp932(utf8);
    ras_dc dc;
    dc.opaque = false;
    dc.text = ink;
    dc.font = {RAS_GOTHIC, hgt / 2, hgt};
    plat_surface s;
    const int tw = ras_text_width(dc.font, cp932) + 2, th = hgt + 2;
    // White stands for untouched in the copy below, so the ground of the text does not cover what
    // was drawn before it.
    s.resize(tw, th, 0xFFFFFF);
    dc.surf = &s;
    ras_text(dc, 0, 0, cp932);
    for (int j = 0; j < th; ++j)
      for (int i = 0; i < tw; ++i)
        if (s.row(j)[i] != 0xFFFFFF && x + i >= 0 && y + j >= 0 && x + i < w && y + j < h)
          (*px)[static_cast<size_t>(y + j) * w + x + i] = s.row(j)[i];
  }
  void line(int x0, int y0, int x1, int y1) {
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    // Bresenham's algorithm with dy kept negative; both end points are stamped. From (0, 0) to (3,
    // 1) it visits (0, 0), (1, 0), (2, 1), (3, 1).
    int err = dx + dy;
    for (;;) {
      set(x0, y0);
      if (x0 == x1 && y0 == y1) break;
      // Taken before either step, so both tests see the same error and may both pass, a diagonal
      // step.
      const int e2 = 2 * err;
      if (e2 >= dy) { err += dy; x0 += sx; }
      if (e2 <= dx) { err += dx; y0 += sy; }
    }
  }
  void fill(int x, int y, int fw, int fh) {
    for (int j = y; j < y + fh; ++j)
      for (int i = x; i < x + fw; ++i) dot(i, j);
  }
  void tri(int x1, int y1, int x2, int y2, int x3, int y3) {
    const int lo = std::min({y1, y2, y3}), hi = std::max({y1, y2, y3});
    const int l = std::min({x1, x2, x3}), r = std::max({x1, x2, x3});
    auto side = [](int ax, int ay, int bx, int by, int px, int py) {
      return static_cast<long>(bx - ax) * (py - ay) - static_cast<long>(by - ay) * (px - ax);
    };
    for (int y = lo; y <= hi; ++y)
      for (int x = l; x <= r; ++x) {
        const long a = side(x1, y1, x2, y2, x, y), b = side(x2, y2, x3, y3, x, y),
                   c = side(x3, y3, x1, y1, x, y);
        // Accepts either sign throughout, so the corners may run in either direction, and the
        // edges count as inside. For (0, 0), (4, 0), (0, 4) the pixel (1, 1) gives 4, 8 and 4.
        if ((a >= 0 && b >= 0 && c >= 0) || (a <= 0 && b <= 0 && c <= 0)) dot(x, y);
      }
  }
};

struct op_name {
  const char* name;
  plat_drawing_op::kind_t kind;
};
constexpr op_name kOps[] = {
    {"line", plat_drawing_op::LINE},     {"box", plat_drawing_op::BOX},     {"fill", plat_drawing_op::FILL},
    {"tri", plat_drawing_op::TRI},       {"dash", plat_drawing_op::DASH},   {"arrow", plat_drawing_op::ARROW},
    {"circle", plat_drawing_op::CIRCLE}, {"disc", plat_drawing_op::DISC},   {"hatch", plat_drawing_op::HATCH},
    {"text", plat_drawing_op::TEXT},
};

// Whether the numbers fit the operation.
bool shape_ok(plat_drawing_op::kind_t k, const std::vector<int>& v) {
  switch (k) {
    case plat_drawing_op::LINE:
    case plat_drawing_op::DASH: return v.size() >= 4 && v.size() % 2 == 0;
    case plat_drawing_op::BOX:
    case plat_drawing_op::FILL:
    case plat_drawing_op::HATCH:
    case plat_drawing_op::ARROW: return v.size() == 4;
    case plat_drawing_op::TRI: return v.size() == 6;
    case plat_drawing_op::CIRCLE:
    case plat_drawing_op::DISC: return v.size() == 3 && v[2] > 0;
    case plat_drawing_op::TEXT: return v.size() == 3 && v[2] > 0;
  }
  return false;
}

}  // namespace

// Ink and pen are running values copied into each operation, so a change of either touches only
// what follows. d is cleared first and on failure keeps what was read before the wrong line.
bool plat_drawing_parse(std::string_view text, plat_drawing& d, std::string& err) {
  d = plat_drawing{};
  std::istringstream in{std::string(text)};
  std::string line;
  uint32_t ink = 0;
  int pen = 1, n = 0;
  while (std::getline(in, line)) {
    ++n;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == ':') continue;
    std::istringstream l(line);
    std::string name;
    l >> name;
    if (name == "bitmap") {
      l >> d.bitmap;
      continue;
    }
    std::vector<int> v;
    // A text line stops after three numbers so that words beginning with digits stay words: in
    // "text 10 20 16 3 rooms" the 3 belongs to the text.
    const int want = name == "text" ? 3 : 1 << 20;
    for (int x; static_cast<int>(v.size()) < want && l >> x;) v.push_back(x);
    // Does two jobs: operations are refused before the size line, and a second size line is
    // refused after it.
    const bool sized = d.w > 0;
    const auto op = std::find_if(std::begin(kOps), std::end(kOps), [&](const op_name& o) { return name == o.name; });
    // An operation that comes too early or has the wrong numbers matches no later branch either
    // and ends in the error.
    if (op != std::end(kOps) && sized && shape_ok(op->kind, v)) {
      plat_drawing_op o;
      o.kind = op->kind;
      o.v = v;
      o.ink = ink;
      o.pen = pen;
      if (o.kind == plat_drawing_op::TEXT) {
        // The words start after one blank; further blanks are part of the text.
        l.get();
        std::getline(l, o.text);
      }
      d.ops.push_back(std::move(o));
    } else if (name == "size" && v.size() == 2 && !sized && v[0] > 0 && v[1] > 0 && v[0] <= 4096 && v[1] <= 4096) {
      d.w = v[0];
      d.h = v[1];
    } else if (name == "pen" && v.size() == 1 && v[0] >= 1 && v[0] <= 32) {
      pen = v[0];
    } else if (name == "bits" && v.size() == 1 && (v[0] == 1 || v[0] == 24)) {
      d.bits = v[0];
    } else if (name == "ink" && v.size() == 3) {
      // Only the low eight bits of each number count: 255 128 0 becomes 0xFF8000.
      ink = static_cast<uint32_t>((v[0] & 255) << 16 | (v[1] & 255) << 8 | (v[2] & 255));
    } else {
      err = "line " + std::to_string(n) + ": " + line;
      return false;
    }
  }
  if (d.w == 0) {
    err = "no size";
    return false;
  }
  return true;
}

void plat_drawing_render(const plat_drawing& d, plat_surface& out) {
  out.resize(d.w, d.h, 0xFFFFFF);
  canvas c;
  c.w = d.w;
  c.h = d.h;
  c.px = &out.px;
  for (const plat_drawing_op& o : d.ops) {
    c.ink = o.ink;
    c.pen = o.pen;
    const std::vector<int>& v = o.v;
    switch (o.kind) {
      case plat_drawing_op::LINE:
        for (size_t i = 2; i + 1 < v.size(); i += 2) c.line(v[i - 2], v[i - 1], v[i], v[i + 1]);
        break;
      case plat_drawing_op::BOX: {
        const int x = v[0], y = v[1], r = v[0] + v[2] - 1, b = v[1] + v[3] - 1;
        c.line(x, y, r, y);
        c.line(r, y, r, b);
        c.line(r, b, x, b);
        c.line(x, b, x, y);
        break;
      }
      case plat_drawing_op::FILL: c.fill(v[0], v[1], v[2], v[3]); break;
      case plat_drawing_op::TRI: c.tri(v[0], v[1], v[2], v[3], v[4], v[5]); break;
      case plat_drawing_op::DASH:
        for (size_t i = 2; i + 1 < v.size(); i += 2) c.dash(v[i - 2], v[i - 1], v[i], v[i + 1]);
        break;
      case plat_drawing_op::ARROW: c.arrow(v[0], v[1], v[2], v[3]); break;
      case plat_drawing_op::CIRCLE:
      case plat_drawing_op::DISC: c.circle(v[0], v[1], v[2], o.kind == plat_drawing_op::DISC); break;
      case plat_drawing_op::HATCH: c.hatch(v[0], v[1], v[2], v[3]); break;
      case plat_drawing_op::TEXT: c.text(v[0], v[1], v[2], o.text); break;
    }
  }
}

namespace {

// A drawing's pixel coordinates onto a PDF page: the pixel grid stretched into the box, a
// pixel's line through its middle.
struct page_map {
  double x, y, sx, sy;
  plat_pdf_point at(double px, double py) const { return {x + px * sx, y + py * sy}; }
  // The middle of the square a pen of width pen stamps at pixel (px, py).
  plat_pdf_point pen_at(double px, double py, int pen) const {
    // Follows canvas::set with the same integer division: 0.5 for pens 1 and 3, but 1 for pens 2
    // and 4, whose square lies off centre.
    const double c = -((pen - 1) / 2) + pen / 2.0;
    return at(px + c, py + c);
  }
  double width(int pen) const { return pen * (sx + sy) / 2; }
};

// Whether the colour a drawing of `bits` bits gives ink is black.
bool black(uint32_t ink, int bits) {
  if (bits != 1) return ink == 0;
  // Black up to a sum of 381: grey 127 counts as black, grey 128 as white.
  return static_cast<int>((ink >> 16 & 255) + (ink >> 8 & 255) + (ink & 255)) <= 3 * 127;
}

// A stamped line of the bitmap from a to b (pixels) as a stroke: the pen's square reaches half
// its width beyond both ends, so the stroke is lengthened by as much.
void stamped(plat_pdf* doc, const page_map& m, double ax, double ay, double bx, double by, int pen) {
  const double len = std::hypot(bx - ax, by - ay);
  // For pen 4 from x = 10 to 20 the ends move out by 2 and pen_at adds 1, giving 9 to 23, the
  // outer edges of the stamped pixels 9 to 22. A line of no length has no direction and is not
  // lengthened.
  const double ex = len > 0 ? (bx - ax) / len * pen / 2 : 0, ey = len > 0 ? (by - ay) / len * pen / 2 : 0;
  const plat_pdf_point p = m.pen_at(ax - ex, ay - ey, pen), q = m.pen_at(bx + ex, by + ey, pen);
  plat_pdf_pen pp;
  pp.width = m.width(pen);
  plat_pdf_line(doc, p.x, p.y, q.x, q.y, pp);
}

}  // namespace

bool plat_drawing_print(const plat_drawing& d, plat_pdf* doc, double x, double y, double w, double h) {
  if (!doc || d.w <= 0 || d.h <= 0) return false;
  // Checks the colours of all strokes and texts before anything is drawn, so that a refusal leaves
  // the page untouched; filled shapes pass because they take a colour of their own.
  for (const plat_drawing_op& o : d.ops)
    if (o.kind != plat_drawing_op::FILL && o.kind != plat_drawing_op::TRI && o.kind != plat_drawing_op::DISC &&
        !black(o.ink, d.bits))
      return false;
  const page_map m{x, y, w / d.w, h / d.h};
  for (const plat_drawing_op& o : d.ops) {
    const std::vector<int>& v = o.v;
    plat_pdf_pen pen;
    pen.width = m.width(o.pen);
    plat_pdf_pen none;
    none.on = false;
    plat_pdf_fill colour;
    colour.rgb = d.bits == 1 ? (black(o.ink, 1) ? 0 : 0xFFFFFF) : o.ink;
    switch (o.kind) {
      case plat_drawing_op::LINE: {
        std::vector<plat_pdf_point> p;
        const size_t n = v.size() / 2;
        for (size_t i = 0; i < n; ++i) {
          double px = v[2 * i], py = v[2 * i + 1];
          // The ends reach half a pen beyond their points, as the stamped line does.
          if (n >= 2 && (i == 0 || i + 1 == n)) {
            // The neighbour of an end point; the end is lengthened in the direction away from it,
            // while inner points stay put.
            const size_t j = i == 0 ? 1 : n - 2;
            const double dx = px - v[2 * j], dy = py - v[2 * j + 1], len = std::hypot(dx, dy);
            if (len > 0) {
              px += dx / len * o.pen / 2;
              py += dy / len * o.pen / 2;
            }
          }
          p.push_back(m.pen_at(px, py, o.pen));
        }
        plat_pdf_polyline(doc, p.data(), static_cast<int>(p.size()), false, pen);
        break;
      }
      case plat_drawing_op::BOX: {
        const int r = v[0] + v[2] - 1, b = v[1] + v[3] - 1;
        const plat_pdf_point p[4] = {m.pen_at(v[0], v[1], o.pen), m.pen_at(r, v[1], o.pen), m.pen_at(r, b, o.pen),
                                     m.pen_at(v[0], b, o.pen)};
        plat_pdf_polyline(doc, p, 4, true, pen);
        break;
      }
      case plat_drawing_op::FILL: {
        // Uses pixel edges, not middles: x = 10 with a width of 5 fills 10 to 15, the full extent
        // of pixels 10 to 14.
        const plat_pdf_point p[4] = {m.at(v[0], v[1]), m.at(v[0] + v[2], v[1]), m.at(v[0] + v[2], v[1] + v[3]),
                                     m.at(v[0], v[1] + v[3])};
        plat_pdf_polygon(doc, p, 4, colour, none);
        break;
      }
      case plat_drawing_op::TRI: {
        // Corners sit in pixel middles because canvas::tri tests whole pixel positions against
        // them.
        const plat_pdf_point p[3] = {m.at(v[0] + 0.5, v[1] + 0.5), m.at(v[2] + 0.5, v[3] + 0.5),
                                     m.at(v[4] + 0.5, v[5] + 0.5)};
        plat_pdf_polygon(doc, p, 3, colour, none);
        break;
      }
      case plat_drawing_op::DASH:
        for (size_t i = 2; i + 1 < v.size(); i += 2) {
          const double x0 = v[i - 2], y0 = v[i - 1], x1 = v[i], y1 = v[i + 1], len = std::hypot(x1 - x0, y1 - y0);
          for (double t = 0; t < len; t += 22) {
            const double e = std::min(t + 14, len);
            stamped(doc, m, x0 + (x1 - x0) * t / len, y0 + (y1 - y0) * t / len, x0 + (x1 - x0) * e / len,
                    y0 + (y1 - y0) * e / len, o.pen);
          }
        }
        break;
      case plat_drawing_op::ARROW: {
        stamped(doc, m, v[0], v[1], v[2], v[3], o.pen);
        const double a = std::atan2(v[3] - v[1], v[2] - v[0]);
        for (double s : {-1.0, 1.0}) {
          // The 0.4 and the 18 must stay equal to those in canvas::arrow.
          const double b = a + kPi + s * 0.4;
          stamped(doc, m, v[2], v[3], v[2] + 18 * std::cos(b), v[3] + 18 * std::sin(b), o.pen);
        }
        break;
      }
      case plat_drawing_op::CIRCLE: {
        // The ring of pixels from r - pen to r out of the middle of pixel (x, y).
        constexpr int kSides = 72;
        // The middle of the ring's width: radius 10 with pen 2 gives 9.5, and the stroke covers
        // 8.5 to 10.5.
        const double r = v[2] - o.pen / 2.0 + 0.5;
        plat_pdf_point p[kSides];
        for (int k = 0; k < kSides; ++k)
          p[k] = m.at(v[0] + 0.5 + r * std::cos(2 * kPi * k / kSides), v[1] + 0.5 + r * std::sin(2 * kPi * k / kSides));
        plat_pdf_polyline(doc, p, kSides, true, pen);
        break;
      }
      case plat_drawing_op::DISC: {
        // The + 1 takes in the last pixel whole: a centre at 20 with radius 5 spans 15 to 26.
        const plat_pdf_point a = m.at(v[0] - v[2], v[1] - v[2]), b = m.at(v[0] + v[2] + 1, v[1] + v[2] + 1);
        plat_pdf_ellipse(doc, a.x, a.y, b.x, b.y, colour, none);
        break;
      }
      case plat_drawing_op::HATCH:
        for (int k = -v[3]; k < v[2]; k += 12) {
          const int a0 = std::max(0, -k), a1 = std::min(v[3], v[2] - k);
          if (a0 < a1) {
            // Ends at a1 without the -1 of canvas::hatch, as the stroke runs to the far corner of
            // the last pixel.
            const plat_pdf_point p = m.at(v[0] + k + a0, v[1] + a0), q = m.at(v[0] + k + a1, v[1] + a1);
            plat_pdf_pen thin;
            thin.width = m.width(1);
            plat_pdf_line(doc, p.x, p.y, q.x, q.y, thin);
          }
        }
        break;
      case plat_drawing_op::TEXT: {
        plat_pdf_font f;
        f.face = RAS_GOTHIC;
        f.em = v[2] * m.sy;
        const plat_pdf_point p = m.at(v[0], v[1]);
        plat_pdf_text(doc, p.x, p.y, o.text, f);
        break;
      }
    }
  }
  return true;
}

std::string plat_drawing_digest(std::string_view bytes) {
  // The bytes eight at a time (the last word padded with zeros), then their number: a bitmap
  // of several hundred kilobytes is digested on every print, with an eighth of the steps of
  // one byte at a time. Each step is a bijection of the running value, so a changed word
  // always changes the digest.
  constexpr uint64_t kPrime = 0x100000001b3ull;
  uint64_t h = 0xcbf29ce484222325ull;
  auto step = [&h](uint64_t w) {
    // The factor is odd and the shift leaves the upper half as it was, so both can be undone. The
    // shift also brings high bits down, since a product carries only upward.
    h = (h ^ w) * kPrime;
    h ^= h >> 32;
  };
  const size_t n = bytes.size();
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    std::memcpy(&w, bytes.data() + i, 8);
    step(w);
  }
  if (i < n) {
    uint64_t w = 0;
    std::memcpy(&w, bytes.data() + i, n - i);
    step(w);
  }
  // Separates inputs that differ only in trailing zeros, which the padding could make equal.
  // Twenty bytes take four steps: two full words, one padded word, then the 20.
  step(n);
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return buf;
}
