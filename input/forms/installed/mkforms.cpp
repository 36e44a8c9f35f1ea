// Builds the installed form data of the input program from its source folder:
//   wsr/*.ws, wvr/*.wv  UTF-8 text in the repository, written as CP932 with CR LF line ends;
//   scr/*.pic           line drawings, rendered as uncompressed 24-bit BMP files.
// Usage: mkforms <source folder> <output folder>; the output gets wsr/, wvr/ and scr/.
//
// A drawing (.pic) is text: ":" starts a comment line; "size W H" comes first; then
//   line x1 y1 x2 y2 ...   a polyline (pixels, top-left origin)
//   box x y w h            an outlined rectangle
//   fill x y w h           a filled rectangle
//   tri x1 y1 x2 y2 x3 y3  a filled triangle
//   ink R G B              colour of what follows (black at the start)
//   pen W                  line width in pixels of what follows (1 at the start)
//   dash x1 y1 x2 y2 ...   a dashed polyline
//   arrow x1 y1 x2 y2      a line with its head at the second point
//   circle x y r           an outlined circle; disc x y r a filled one
//   hatch x y w h          a rectangle hatched by 45-degree lines 12 pixels apart
//   text x y h words...    text in the Gothic face, h pixels high, top-left corner at (x, y)
//   bits 1                 the file is written with one bit a pixel (black and white)
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "common/recfile/records/limits.h"
#include "platform/plat_file.h"
#include "platform/plat_text.h"
#include "toolkit/raster.h"

namespace {

struct canvas {
  int w = 0, h = 0;
  std::vector<uint32_t> px;
  uint32_t ink = 0;
  int pen = 1;
  int bits = 24;
  void dot(int x, int y) {
    if (x >= 0 && y >= 0 && x < w && y < h) px[static_cast<size_t>(y) * w + x] = ink;
  }
  void set(int x, int y) {
    const int a = -(pen - 1) / 2;
    for (int j = a; j < a + pen; ++j)
      for (int i = a; i < a + pen; ++i) dot(x + i, y + j);
  }
  // A dashed line: dashes of 14 pixels with gaps of 8.
  void dash(int x0, int y0, int x1, int y1) {
    const double len = std::hypot(x1 - x0, y1 - y0);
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
      const double b = a + KOBU_PI + s * 0.4;
      line(x1, y1, static_cast<int>(x1 + 18 * std::cos(b)), static_cast<int>(y1 + 18 * std::sin(b)));
    }
  }
  void circle(int cx, int cy, int r, bool filled) {
    for (int y = -r; y <= r; ++y)
      for (int x = -r; x <= r; ++x) {
        const int d = x * x + y * y;
        if (filled ? d <= r * r : (d <= r * r && d > (r - pen) * (r - pen))) dot(cx + x, cy + y);
      }
  }
  void hatch(int x, int y, int fw, int fh) {
    const int keep = pen;
    pen = 1;
    for (int k = -fh; k < fw; k += 12) {
      // The part of the line x - x0 = (y - y0) - k that lies in the rectangle.
      const int a0 = std::max(0, -k), a1 = std::min(fh, fw - k);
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
    s.resize(tw, th, 0xFFFFFF);
    dc.surf = &s;
    ras_text(dc, 0, 0, cp932);
    for (int j = 0; j < th; ++j)
      for (int i = 0; i < tw; ++i)
        if (s.row(j)[i] != 0xFFFFFF && x + i >= 0 && y + j >= 0 && x + i < w && y + j < h)
          px[static_cast<size_t>(y + j) * w + x + i] = s.row(j)[i];
  }
  void line(int x0, int y0, int x1, int y1) {
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
      set(x0, y0);
      if (x0 == x1 && y0 == y1) break;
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
        if ((a >= 0 && b >= 0 && c >= 0) || (a <= 0 && b <= 0 && c <= 0)) dot(x, y);
      }
  }
};

void put16(std::string& s, uint32_t v) { s += static_cast<char>(v & 255); s += static_cast<char>(v >> 8 & 255); }
void put32(std::string& s, uint32_t v) { put16(s, v & 0xFFFF); put16(s, v >> 16); }

// Bottom-up BMP with a 40-byte header: 24 bits a pixel, or (c.bits 1) one bit a pixel with
// the two-colour table black, white, a pixel white when its brightness is above the middle.
std::string bmp_bytes(const canvas& c) {
  const bool mono = c.bits == 1;
  const uint32_t stride = mono ? (static_cast<uint32_t>(c.w) + 31) / 32 * 4 : (static_cast<uint32_t>(c.w) * 3 + 3) / 4 * 4;
  const uint32_t bits = stride * static_cast<uint32_t>(c.h), head = mono ? 62 : 54;
  std::string s = "BM";
  put32(s, head + bits);
  put32(s, 0);
  put32(s, head);
  put32(s, 40);
  put32(s, static_cast<uint32_t>(c.w));
  put32(s, static_cast<uint32_t>(c.h));
  put16(s, 1);
  put16(s, mono ? 1 : 24);
  for (int i = 0; i < 6; ++i) put32(s, 0);
  if (mono) {
    put32(s, 0);
    put32(s, 0xFFFFFF);
  }
  for (int y = c.h - 1; y >= 0; --y) {
    std::string row(mono ? stride : 0, '\0');
    for (int x = 0; x < c.w; ++x) {
      const uint32_t p = c.px[static_cast<size_t>(y) * c.w + x];
      if (mono) {
        const int lum = static_cast<int>((p >> 16 & 255) + (p >> 8 & 255) + (p & 255));
        if (lum > 3 * 127) row[static_cast<size_t>(x / 8)] = static_cast<char>(row[static_cast<size_t>(x / 8)] | (0x80 >> (x % 8)));
        continue;
      }
      row += static_cast<char>(p & 255);
      row += static_cast<char>(p >> 8 & 255);
      row += static_cast<char>(p >> 16 & 255);
    }
    row.resize(stride, '\0');
    s += row;
  }
  return s;
}

// The drawing's BMP, or "" with the reason in err.
std::string render(const std::string& text, std::string& err) {
  canvas c;
  std::istringstream in(text);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == ':') continue;
    std::istringstream l(line);
    std::string op;
    l >> op;
    std::vector<int> v;
    const int want = op == "text" ? 3 : 1 << 20;
    for (int x; static_cast<int>(v.size()) < want && l >> x;) v.push_back(x);
    const bool sized = c.w > 0;
    if (op == "text" && sized && v.size() == 3 && v[2] > 0) {
      // The words start after one blank; further blanks are part of the text.
      std::string words;
      l.get();
      std::getline(l, words);
      c.text(v[0], v[1], v[2], words);
      continue;
    }
    if (op == "size" && v.size() == 2 && !sized && v[0] > 0 && v[1] > 0 && v[0] <= 4096 && v[1] <= 4096) {
      c.w = v[0];
      c.h = v[1];
      c.px.assign(static_cast<size_t>(c.w) * c.h, 0xFFFFFF);
    } else if (op == "line" && sized && v.size() >= 4 && v.size() % 2 == 0) {
      for (size_t i = 2; i + 1 < v.size(); i += 2) c.line(v[i - 2], v[i - 1], v[i], v[i + 1]);
    } else if (op == "box" && sized && v.size() == 4) {
      const int x = v[0], y = v[1], r = v[0] + v[2] - 1, b = v[1] + v[3] - 1;
      c.line(x, y, r, y); c.line(r, y, r, b); c.line(r, b, x, b); c.line(x, b, x, y);
    } else if (op == "fill" && sized && v.size() == 4) {
      c.fill(v[0], v[1], v[2], v[3]);
    } else if (op == "tri" && sized && v.size() == 6) {
      c.tri(v[0], v[1], v[2], v[3], v[4], v[5]);
    } else if (op == "pen" && v.size() == 1 && v[0] >= 1 && v[0] <= 32) {
      c.pen = v[0];
    } else if (op == "dash" && sized && v.size() >= 4 && v.size() % 2 == 0) {
      for (size_t i = 2; i + 1 < v.size(); i += 2) c.dash(v[i - 2], v[i - 1], v[i], v[i + 1]);
    } else if (op == "arrow" && sized && v.size() == 4) {
      c.arrow(v[0], v[1], v[2], v[3]);
    } else if ((op == "circle" || op == "disc") && sized && v.size() == 3 && v[2] > 0) {
      c.circle(v[0], v[1], v[2], op == "disc");
    } else if (op == "hatch" && sized && v.size() == 4) {
      c.hatch(v[0], v[1], v[2], v[3]);
    } else if (op == "bits" && v.size() == 1 && (v[0] == 1 || v[0] == 24)) {
      c.bits = v[0];
    } else if (op == "ink" && v.size() == 3) {
      c.ink = static_cast<uint32_t>((v[0] & 255) << 16 | (v[1] & 255) << 8 | (v[2] & 255));
    } else {
      err = "line " + std::to_string(n) + ": " + line;
      return "";
    }
  }
  if (c.w == 0) { err = "no size"; return ""; }
  return bmp_bytes(c);
}

bool ends_with(const std::string& s, const char* tail) {
  const std::string t = tail;
  return s.size() > t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: mkforms <source folder> <output folder>\n");
    return 2;
  }
  const std::string src = argv[1], out = argv[2];
  int bad = 0;
  for (const char* dir : {"wsr", "wvr", "scr"}) {
    const std::string from = src + "/" + dir, to = out + "/" + dir;
    if (!plat_host_mkdirs(to)) {
      std::fprintf(stderr, "mkforms: %s cannot be made\n", to.c_str());
      return 1;
    }
    for (const std::string& name : plat_host_list(from)) {
      std::string text;
      if (!plat_file_read_all_host(from + "/" + name, text)) {
        std::fprintf(stderr, "mkforms: %s/%s cannot be read\n", from.c_str(), name.c_str());
        ++bad;
        continue;
      }
      std::string bytes, target;
      if (ends_with(name, ".pic")) {
        std::string err;
        bytes = render(text, err);
        if (bytes.empty()) {
          std::fprintf(stderr, "mkforms: %s/%s: %s\n", from.c_str(), name.c_str(), err.c_str());
          ++bad;
          continue;
        }
        target = name.substr(0, name.size() - 4) + ".bmp";
      } else if (ends_with(name, ".ws") || ends_with(name, ".wv")) {
        // CR LF line ends; the reader takes both, the installation has always had CR LF.
        std::string crlf;
        for (char ch : text) {
          if (ch == '\r') continue;
          if (ch == '\n') crlf += '\r';
          crlf += ch;
        }
        bytes = plat_utf8_to_cp932(crlf);
        target = name;
      } else {
        continue;
      }
      if (!plat_file_replace_host(to + "/" + target, bytes)) {
        std::fprintf(stderr, "mkforms: %s/%s cannot be written\n", to.c_str(), target.c_str());
        ++bad;
      }
    }
  }
  return bad ? 1 : 0;
}
