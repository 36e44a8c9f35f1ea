#include "platform/plat_bmp.h"

#include <cstdlib>

#include "platform/plat_file.h"
#include "platform/plat_path.h"

namespace {

constexpr int64_t kFileMax = 256LL << 20;  // no picture of the suite comes near it

// Little-endian fields of the file, each read only after the length was checked.
struct reader {
  std::string_view b;
  uint32_t u32(size_t at) const {
    uint32_t v = 0;
    for (size_t i = 4; i-- > 0;) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
  }
  uint16_t u16(size_t at) const {
    return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) |
                                 static_cast<unsigned char>(b[at + 1]) << 8);
  }
};

void put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void put16(std::string& s, uint16_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>(v >> 8);
}

bool refuse(std::string* why, const std::string& what) {
  if (why) *why = what;
  return false;
}

int distance(uint32_t a, uint32_t b) {
  int d = 0;
  for (int k = 0; k < 24; k += 8)
    d += std::abs(static_cast<int>((a >> k) & 0xFF) - static_cast<int>((b >> k) & 0xFF));
  return d;
}

}  // namespace

bool plat_bmp_decode(std::string_view bytes, plat_bmp& out, std::string* why) {
  const reader r{bytes};
  if (bytes.size() < 14 + 40) return refuse(why, "shorter than the two bitmap headers");
  if (bytes[0] != 'B' || bytes[1] != 'M') return refuse(why, "no \"BM\" at its start");
  const uint32_t info = r.u32(14);
  if (info < 40 || info > bytes.size() - 14) return refuse(why, "an information header of " +
                                                                 std::to_string(info) + " bytes");
  const int64_t w = static_cast<int32_t>(r.u32(18));
  const int64_t h_signed = static_cast<int32_t>(r.u32(22));
  const int64_t h = h_signed < 0 ? -h_signed : h_signed;
  const int planes = r.u16(26), bits = r.u16(28);
  const uint32_t compression = r.u32(30), used = r.u32(46);
  if (w <= 0 || h <= 0 || w > PLAT_SURFACE_MAX || h > PLAT_SURFACE_MAX)
    return refuse(why, "a size of " + std::to_string(w) + " x " + std::to_string(h_signed));
  if (planes != 1) return refuse(why, std::to_string(planes) + " planes");
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24)
    return refuse(why, std::to_string(bits) + " bits a pixel");
  if (compression != 0) return refuse(why, "compressed pixels");
  const uint32_t full = bits == 24 ? 0 : 1u << bits;
  const uint32_t colours = bits == 24 ? 0 : used != 0 ? used : full;
  if (colours > full) return refuse(why, "a palette of " + std::to_string(colours) + " colours");
  const uint64_t table = 14ull + info;
  const uint64_t stride = (static_cast<uint64_t>(w) * static_cast<uint64_t>(bits) + 31) / 32 * 4;
  const uint64_t offset = r.u32(10);
  if (table + 4ull * colours > bytes.size()) return refuse(why, "shorter than its palette");
  if (offset < table + 4ull * colours || offset + stride * static_cast<uint64_t>(h) > bytes.size())
    return refuse(why, "shorter than its " + std::to_string(h) + " rows");
  auto colour = [&](uint32_t i) -> uint32_t {
    if (i >= colours) return 0;
    const size_t at = static_cast<size_t>(table) + 4u * i;  // blue, green, red, 0
    return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
           static_cast<unsigned char>(bytes[at]);
  };
  plat_bmp b;
  b.bits = bits == 1 ? 1 : 24;
  if (bits == 1) {
    b.palette[0] = colour(0);
    b.palette[1] = colour(1);
  }
  b.px.resize(static_cast<int>(w), static_cast<int>(h), 0);
  for (int64_t line = 0; line < h; ++line) {
    const auto* src = reinterpret_cast<const unsigned char*>(bytes.data()) + offset +
                      static_cast<uint64_t>(line) * stride;
    // Rows come bottom first unless the height is negative.
    uint32_t* dst = b.px.row(static_cast<int>(h_signed < 0 ? line : h - 1 - line));
    for (int64_t x = 0; x < w; ++x) {
      switch (bits) {
        case 1: dst[x] = colour(src[x >> 3] >> (7 - (x & 7)) & 1); break;
        case 4: dst[x] = colour(x & 1 ? src[x >> 1] & 15 : src[x >> 1] >> 4); break;
        case 8: dst[x] = colour(src[x]); break;
        default:
          dst[x] = static_cast<uint32_t>(src[3 * x + 2]) << 16 |
                   static_cast<uint32_t>(src[3 * x + 1]) << 8 | src[3 * x];
      }
    }
  }
  out = std::move(b);
  return true;
}

std::string plat_bmp_encode(const plat_bmp& b) {
  const int w = b.px.width, h = b.px.height;
  if (w <= 0 || h <= 0 || b.px.px.size() != static_cast<size_t>(w) * static_cast<size_t>(h))
    return {};
  const bool mono = b.bits == 1;
  const uint32_t stride = (static_cast<uint32_t>(w) * (mono ? 1 : 24) + 31) / 32 * 4;
  const uint32_t palette = mono ? 8 : 0, image = stride * static_cast<uint32_t>(h);
  std::string s = "BM";
  put32(s, 14 + 40 + palette + image);
  put32(s, 0);
  put32(s, 14 + 40 + palette);
  put32(s, 40);
  put32(s, static_cast<uint32_t>(w));
  put32(s, static_cast<uint32_t>(h));
  put16(s, 1);
  put16(s, mono ? 1 : 24);
  put32(s, 0);
  put32(s, image);
  for (int i = 0; i < 4; ++i) put32(s, 0);
  for (int i = 0; mono && i < 2; ++i) {
    s += static_cast<char>(b.palette[i] & 0xFF);
    s += static_cast<char>((b.palette[i] >> 8) & 0xFF);
    s += static_cast<char>((b.palette[i] >> 16) & 0xFF);
    s += '\0';
  }
  std::string row(stride, '\0');
  for (int y = h - 1; y >= 0; --y) {
    row.assign(stride, '\0');
    const uint32_t* src = b.px.px.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
    for (int x = 0; x < w; ++x) {
      const uint32_t c = src[x] & 0xFFFFFF;
      if (mono) {
        if (distance(c, b.palette[1]) < distance(c, b.palette[0]))
          row[static_cast<size_t>(x >> 3)] =
              static_cast<char>(row[static_cast<size_t>(x >> 3)] | (0x80 >> (x & 7)));
      } else {
        row[3 * static_cast<size_t>(x)] = static_cast<char>(c & 0xFF);
        row[3 * static_cast<size_t>(x) + 1] = static_cast<char>((c >> 8) & 0xFF);
        row[3 * static_cast<size_t>(x) + 2] = static_cast<char>(c >> 16);
      }
    }
    s += row;
  }
  return s;
}

bool plat_bmp_load(std::string_view win_path, plat_bmp& out, std::string* why) {
  const int64_t size = plat_file_size(win_path);
  if (size < 0) return refuse(why, "no such file");
  if (size > kFileMax) return refuse(why, "a file of " + std::to_string(size) + " bytes");
  std::string bytes;
  if (!plat_file_read_all(win_path, bytes)) return refuse(why, "it cannot be read");
  return plat_bmp_decode(bytes, out, why);
}

bool plat_bmp_save(std::string_view win_path, const plat_bmp& b) {
  const std::string bytes = plat_bmp_encode(b);
  return !bytes.empty() && plat_file_replace(win_path, bytes);
}
