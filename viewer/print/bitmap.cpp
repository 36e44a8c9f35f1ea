#include "viewer/print/bitmap.h"

#include <strings.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "toolkit/plat_drawing.h"
#include "platform/plat_file.h"
#include "viewer/print/prnjob.h"

namespace {

constexpr int64_t kPixelsMax = 64LL * 1024 * 1024;  // a standard drawing is far smaller

uint32_t u32(const std::string& b, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
  return v;
}
uint16_t u16(const std::string& b, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) |
                               (static_cast<unsigned char>(b[at + 1]) << 8));
}

bool no(std::string* why, const char* w) {
  if (why) *why = w;
  return false;
}

}  // namespace

namespace {

// What the headers say of the pixels: size, bits a pixel, the colour table and where the rows
// start (bottom row first), every size checked against the file.
struct bmp_layout {
  int w = 0, h = 0, bpp = 0;
  std::vector<uint32_t> pal;
  size_t rows = 0, stride = 0;
};

bool bmp_parse(const std::string& b, bmp_layout& l, std::string* why) {
  // Without the letters B and M the file is read again from its start, header first.
  size_t at = b.size() >= 14 && b[0] == 'B' && b[1] == 'M' ? 14 : 0;
  if (b.size() < at + 12) return no(why, "too short for a bitmap header");
  const uint32_t hsize = u32(b, at);
  int64_t w = 0, h = 0;
  int bpp = 0, entry = 4;
  uint32_t used = 0;
  if (hsize == 40) {
    if (b.size() < at + 40) return no(why, "too short for its header");
    w = static_cast<int32_t>(u32(b, at + 4));
    h = static_cast<int32_t>(u32(b, at + 8));
    if (u16(b, at + 12) != 1) return no(why, "not one plane");
    bpp = u16(b, at + 14);
    if (u32(b, at + 16) != 0) return no(why, "compressed");
    used = u32(b, at + 32);
  } else if (hsize == 12) {
    w = u16(b, at + 4);
    h = u16(b, at + 6);
    if (u16(b, at + 8) != 1) return no(why, "not one plane");
    bpp = u16(b, at + 10);
    entry = 3;
  } else {
    return no(why, "neither a 40-byte nor a 12-byte header");
  }
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24) return no(why, "unsupported bits per pixel");
  if (w <= 0 || h <= 0 || w > PLAT_SURFACE_MAX || h > PLAT_SURFACE_MAX || w * h > kPixelsMax)
    return no(why, "size out of range");
  const uint32_t full = bpp == 24 ? 0 : (1u << bpp);
  const uint32_t colours = bpp == 24 ? 0 : (used != 0 ? used : full);
  if (colours > full) return no(why, "more colours than the pixels can index");
  at += hsize;
  const size_t table = static_cast<size_t>(colours) * static_cast<size_t>(entry);
  if (b.size() < at + table) return no(why, "colour table beyond the file");
  l.pal.resize(colours);
  for (uint32_t i = 0; i < colours; ++i) {
    const size_t e = at + i * static_cast<size_t>(entry);
    l.pal[i] = static_cast<uint32_t>(static_cast<unsigned char>(b[e])) |
               static_cast<uint32_t>(static_cast<unsigned char>(b[e + 1])) << 8 |
               static_cast<uint32_t>(static_cast<unsigned char>(b[e + 2])) << 16;
  }
  at += table;
  const size_t stride = static_cast<size_t>(((w * bpp + 31) / 32) * 4);
  if (b.size() - at < stride * static_cast<size_t>(h)) return no(why, "pixel rows beyond the file");
  l.w = static_cast<int>(w);
  l.h = static_cast<int>(h);
  l.bpp = bpp;
  l.rows = at;
  l.stride = stride;
  return true;
}

// The pixels of a parsed bitmap.
void bmp_pixels(const std::string& b, const bmp_layout& l, plat_surface& out) {
  const auto colours = static_cast<uint32_t>(l.pal.size());
  out.resize(l.w, l.h);
  for (int r = 0; r < l.h; ++r) {
    // Rows are stored from the bottom up.
    const unsigned char* row =
        reinterpret_cast<const unsigned char*>(b.data()) + l.rows + static_cast<size_t>(l.h - 1 - r) * l.stride;
    uint32_t* px = out.row(r);
    for (int64_t x = 0; x < l.w; ++x) {
      if (l.bpp == 24) {
        const unsigned char* p = row + x * 3;
        px[x] = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                static_cast<uint32_t>(p[2]) << 16;
        continue;
      }
      const int64_t bit = x * l.bpp;
      const unsigned v = (row[bit / 8] >> (8 - l.bpp - bit % 8)) & ((1u << l.bpp) - 1);
      px[x] = v < colours ? l.pal[v] : 0;
    }
  }
}

}  // namespace

bool bmp_decode(const std::string& b, plat_surface& out, std::string* why) {
  bmp_layout l;
  if (!bmp_parse(b, l, why)) return false;
  bmp_pixels(b, l, out);
  return true;
}

bool bmp_read(const std::string& path, plat_surface& out, std::string* why) {
  std::string bytes;
  if (!plat_file_read_all(path, bytes)) return no(why, "cannot be opened");
  return bmp_decode(bytes, out, why);
}

bitmap_box bitmap_place(int margin_rows, int row_h, int page_w, int bmp_w, int bmp_h) {
  bitmap_box box;
  box.top = (margin_rows + 1) * row_h;
  box.width = page_w;
  if (bmp_w > 0)
    box.height = static_cast<int>(static_cast<int64_t>(page_w) * bmp_h / bmp_w) - box.top;
  return box;
}

namespace {

// A line drawing of the installation goes to the page as its lines and text (sharper in print
// than its pixels, and its text can be searched) when its source lies beside the bitmap
// ("hyou1.pic" beside "hyou1.bmp") and the bitmap is still the one rendered from it; any other
// bitmap, one put there in its place too, goes as its pixels. true when drawn.
bool drawing_printed(const std::string& path, const std::string& bytes, double x, double y, const bitmap_box& box) {
  if (path.size() < 4 || strcasecmp(path.c_str() + path.size() - 4, ".bmp") != 0) return false;
  std::string text, err;
  plat_drawing d;
  if (!plat_file_read_all(path.substr(0, path.size() - 4) + ".pic", text) || !plat_drawing_parse(text, d, err) ||
      d.bitmap != plat_drawing_digest(bytes))
    return false;
  return plat_drawing_print(d, prn().doc, x, y, box.width, box.height);
}

}  // namespace

int page_bitmap(const std::string& path, std::string* why) {
  if (page_prepare(PRN_OBJ_TEXT, false) < 0) return -1;
  std::string bytes;
  bmp_layout l;
  if (!plat_file_read_all(path, bytes)) {
    no(why, "cannot be opened");
    return 0;
  }
  if (!bmp_parse(bytes, l, why)) return 0;
  const prn_state& s = prn();
  // The full width from the grid origin would pass the printable area's right edge by the
  // origin's 30 units: the picture keeps that margin on both sides.
  const bitmap_box box = bitmap_place(s.heading_row, s.line_h, s.horz_res - 2 * PRN_ORIGIN, l.w, l.h);
  if (box.height <= 0) return 0;
  const double x = PRN_ORIGIN + box.x, y = PRN_ORIGIN + box.top;
  if (drawing_printed(path, bytes, x, y, box)) return 0;
  if (l.bpp == 1) {
    // A line drawing of one bit a pixel goes to the page as its bits (a pixel outside the
    // colour table is black, as when decoded).
    const uint32_t c1 = l.pal.size() > 1 ? l.pal[1] : 0;
    plat_pdf_bilevel(s.doc, x, y, box.width, box.height, l.w, l.h,
                     reinterpret_cast<const unsigned char*>(bytes.data()) + l.rows, l.stride,
                     l.pal.empty() ? 0 : l.pal[0], c1);
    prn_extent('i', x, y, x + box.width, y + box.height);
    return 0;
  }
  plat_surface img;
  bmp_pixels(bytes, l, img);
  plat_pdf_image(s.doc, x, y, box.width, box.height, img);
  prn_extent('i', x, y, x + box.width, y + box.height);
  return 0;
}
