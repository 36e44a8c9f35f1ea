// Builds the installed form data of the input program from its source folder:
//   wsr/*.ws, wvr/*.wv  UTF-8 text in the repository, written as CP932 with CR LF line ends;
//   scr/*.pic           line drawings (toolkit/plat_drawing.h), rendered as uncompressed BMP
//                       files (24 bits a pixel, or one with "bits 1").
// Usage: mkforms [--sources] <source folder> <output folder>; the output gets wsr/, wvr/ and
// scr/. With --sources each drawing is also installed beside its bitmap, with the digest of
// that bitmap, so that a printer can draw its lines instead of its pixels.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "toolkit/plat_drawing.h"
#include "platform/plat_file.h"
#include "platform/plat_text.h"

namespace {

void put16(std::string& s, uint32_t v) { s += static_cast<char>(v & 255); s += static_cast<char>(v >> 8 & 255); }
void put32(std::string& s, uint32_t v) { put16(s, v & 0xFFFF); put16(s, v >> 16); }

// Bottom-up BMP with a 40-byte header: 24 bits a pixel, or (bits 1) one bit a pixel with the
// two-colour table black, white, a pixel white when its brightness is above the middle.
std::string bmp_bytes(const plat_surface& c, int bits_per_pixel) {
  const bool mono = bits_per_pixel == 1;
  const uint32_t stride = mono ? (static_cast<uint32_t>(c.width) + 31) / 32 * 4 : (static_cast<uint32_t>(c.width) * 3 + 3) / 4 * 4;
  const uint32_t bits = stride * static_cast<uint32_t>(c.height), head = mono ? 62 : 54;
  std::string s = "BM";
  put32(s, head + bits);
  put32(s, 0);
  put32(s, head);
  put32(s, 40);
  put32(s, static_cast<uint32_t>(c.width));
  put32(s, static_cast<uint32_t>(c.height));
  put16(s, 1);
  put16(s, mono ? 1 : 24);
  for (int i = 0; i < 6; ++i) put32(s, 0);
  if (mono) {
    put32(s, 0);
    put32(s, 0xFFFFFF);
  }
  for (int y = c.height - 1; y >= 0; --y) {
    std::string row(mono ? stride : 0, '\0');
    for (int x = 0; x < c.width; ++x) {
      const uint32_t p = c.px[static_cast<size_t>(y) * c.width + x];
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
std::string render(const plat_drawing& d) {
  plat_surface px;
  plat_drawing_render(d, px);
  return bmp_bytes(px, d.bits);
}

bool ends_with(const std::string& s, const char* tail) {
  const std::string t = tail;
  return s.size() > t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bool sources = argc == 4 && std::string(argv[1]) == "--sources";
  if (argc != 3 && !sources) {
    std::fprintf(stderr, "usage: mkforms [--sources] <source folder> <output folder>\n");
    return 2;
  }
  const std::string src = argv[argc - 2], out = argv[argc - 1];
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
        plat_drawing d;
        if (!plat_drawing_parse(text, d, err)) {
          std::fprintf(stderr, "mkforms: %s/%s: %s\n", from.c_str(), name.c_str(), err.c_str());
          ++bad;
          continue;
        }
        bytes = render(d);
        target = name.substr(0, name.size() - 4) + ".bmp";
        if (sources) {
          const std::string source = text + (text.empty() || text.back() == '\n' ? "" : "\n") + "bitmap " +
                                     plat_drawing_digest(bytes) + "\n";
          if (!plat_file_replace_host(to + "/" + name, source)) {
            std::fprintf(stderr, "mkforms: %s/%s cannot be written\n", to.c_str(), name.c_str());
            ++bad;
          }
        }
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
