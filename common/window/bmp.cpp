#include "common/window/bmp.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "common/window/draw.h"
#include "common/window/win_slot.h"
#include "common/window/win_surface.h"
#include "platform/plat_file.h"
#include "platform/plat_path.h"
#include "toolkit/raster.h"


namespace {

uint32_t le32(const uint8_t* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

constexpr int64_t kMaxFile = 256LL << 20;  // larger files are not bitmaps this suite draws

// Check the header against the block; fills the fields of b. false when inconsistent.
bool parse(dib_block& b) {
  const size_t n = b.bytes.size();
  const uint8_t* p = b.bytes.data();
  if (n < 4) return false;
  b.header_size = le32(p);
  if (b.header_size != 12 && b.header_size < 16) return false;
  if (b.header_size > n) return false;
  uint32_t entry = 4;
  if (b.header_size == 12) {
    b.width = static_cast<int16_t>(le16(p + 4));
    b.height = static_cast<int16_t>(le16(p + 6));
    b.bpp = le16(p + 10);
    entry = 3;
  } else {
    int32_t w = static_cast<int32_t>(le32(p + 4));
    int32_t h = static_cast<int32_t>(le32(p + 8));
    // Only sizes whose low 16 bits are the size itself; top-down bitmaps are refused.
    if (w <= 0 || h <= 0 || w > INT16_MAX || h > INT16_MAX) return false;
    b.width = w;
    b.height = h;
    b.bpp = le16(p + 14);
    if (b.header_size >= 20 && le32(p + 16) != 0) return false;  // compressed
  }
  if (b.width <= 0 || b.height <= 0) return false;
  if (b.bpp != 1 && b.bpp != 4 && b.bpp != 8 && b.bpp != 24) return false;
  uint32_t full = b.bpp == 24 ? 0 : 1u << b.bpp;
  b.colors = full;
  if (b.header_size >= 36 && le32(p + 32) != 0) {
    b.colors = le32(p + 32);
    if (b.colors > (b.bpp == 24 ? 256u : full)) return false;
  }
  uint64_t table = static_cast<uint64_t>(b.colors) * entry;
  uint64_t stride = (static_cast<uint64_t>(b.width) * b.bpp + 31) / 32 * 4;
  uint64_t need = b.header_size + table + stride * static_cast<uint64_t>(b.height);
  if (need > n) return false;
  b.bits_offset = b.header_size + static_cast<size_t>(table);
  return true;
}

// The block of a file's whole bytes; nullptr when they are no bitmap this suite draws (the
// declared size must lie within them, the rest is not used).
std::unique_ptr<dib_block> from_file(const std::string& all) {
  if (all.size() < 14) return nullptr;
  const uint8_t* head = reinterpret_cast<const uint8_t*>(all.data());
  if (head[0] != 'B' || head[1] != 'M') return nullptr;
  const uint32_t size = le32(head + 2);
  if (size <= 14 || size > all.size()) return nullptr;
  auto b = std::make_unique<dib_block>();
  b->bytes.assign(all.begin() + 14, all.begin() + size);
  if (!parse(*b)) b.reset();
  return b;
}

// The whole file, read once in a run and kept (read again when the file changed).
std::shared_ptr<const std::string> read_file(const char* path) {
  return plat_file_read_kept_shared(path, nullptr, static_cast<size_t>(kMaxFile));
}

// A picture as drawn: the file's bytes it was made from, its size and its pixels. The same
// pictures are drawn at every redraw, so each is decoded once per content of its file.
struct picture {
  std::shared_ptr<const std::string> file;
  int width = 0, height = 0;
  plat_surface pixels;
};
constexpr size_t kPicturesMax = size_t{32} << 20;  // bytes of pixels kept at most

struct picture_store {
  std::map<std::string, picture> by_path;
  size_t bytes = 0;
};
picture_store& pictures() {
  static picture_store s;
  return s;
}

// The picture of the file at path; nullptr when it does not load. Valid until the next load.
const picture* load(const char* path) {
  if (!path) return nullptr;
  picture_store& ps = pictures();
  std::shared_ptr<const std::string> all = read_file(path);
  auto it = ps.by_path.find(path);
  // The same kept bytes, or bytes read again that are the same.
  if (all && it != ps.by_path.end() && (it->second.file == all || *it->second.file == *all)) {
    it->second.file = std::move(all);
    return &it->second;
  }
  if (it != ps.by_path.end()) {
    ps.bytes -= it->second.pixels.px.size() * sizeof(uint32_t);
    ps.by_path.erase(it);
  }
  std::unique_ptr<dib_block> b = all ? from_file(*all) : nullptr;
  if (!b) return nullptr;
  picture p{std::move(all), b->width, b->height, b->to_surface()};
  const size_t size = p.pixels.px.size() * sizeof(uint32_t);
  if (ps.bytes + size > kPicturesMax) {
    ps.by_path.clear();
    ps.bytes = 0;
  }
  ps.bytes += size;
  return &(ps.by_path[path] = std::move(p));
}

// Draws a picture with its lower-left corner at drawing point x, y.
void draw(int x, int y, const picture& p) {
  ras_dc dc;
  if (!gr_prepare(dc)) return;
  ras_blit(dc, x, dc.surf->height - y - 1 - p.height, p.pixels, 0, 0, p.width, p.height);
}

}  // namespace

plat_surface dib_block::to_surface() const {
  // Every pixel is written, top row first: the pixels are appended, never cleared first.
  plat_surface s;
  s.width = width > 0 ? width : 0;
  s.height = height > 0 ? height : 0;
  s.px.reserve(static_cast<size_t>(s.width) * static_cast<size_t>(s.height));
  const uint8_t* table = bytes.data() + header_size;
  const uint32_t entry = header_size == 12 ? 3 : 4;
  const size_t stride = (static_cast<size_t>(width) * bpp + 31) / 32 * 4;
  auto color = [&](uint32_t i) -> uint32_t {
    if (i >= colors) return 0;
    const uint8_t* c = table + static_cast<size_t>(i) * entry;  // blue, green, red
    return static_cast<uint32_t>(c[2]) << 16 | static_cast<uint32_t>(c[1]) << 8 | c[0];
  };
  for (int line = s.height - 1; line >= 0; --line) {  // scan line 0 is the bottom row
    const uint8_t* src = bytes.data() + bits_offset + static_cast<size_t>(line) * stride;
    for (int x = 0; x < s.width; ++x) {
      switch (bpp) {
        case 1: s.px.push_back(color(src[x >> 3] >> (7 - (x & 7)) & 1)); break;
        case 4: s.px.push_back(color(x & 1 ? src[x >> 1] & 15 : src[x >> 1] >> 4)); break;
        case 8: s.px.push_back(color(src[x])); break;
        default: {
          const uint8_t* q = src + static_cast<size_t>(x) * 3;
          s.px.push_back(static_cast<uint32_t>(q[2]) << 16 | static_cast<uint32_t>(q[1]) << 8 | q[0]);
        }
      }
    }
  }
  return s;
}

std::unique_ptr<dib_block> dib_load(const char* path) {
  const auto all = path ? read_file(path) : nullptr;
  return all ? from_file(*all) : nullptr;
}

int bmp_draw(int x, int y, const char* path) {
  const picture* p = load(path);
  if (!p) return -1;
  draw(x, y, *p);
  return 0;
}

int bmp_draw_stretch(int x, int y, int width, int height, const char* path) {
  const picture* p = load(path);
  if (!p) return -1;
  ras_dc dc;
  if (!gr_prepare(dc)) return 0;
  dc.rop = RAS_COPY;
  int top = dc.surf->height - y - 1 - height;
  ras_stretch(dc, {x, top, x + width, top + height}, p->pixels);
  return 0;
}

int bmp_draw_save(int x, int y, const char* path) {
  const picture* p = load(path);
  if (!p) return -1;
  int slot = gr_save(x, y, p->width, p->height);
  draw(x, y, *p);
  return slot;
}

int bmp_draw_cell(int column, int row, const char* path, int16_t* width, int16_t* height,
                  int frame) {
  gr_pt pos;
  cell_to_pos(win_current(), gr_pt{static_cast<int16_t>(column), static_cast<int16_t>(row - 1)},
              &pos);
  const picture* p = load(path);
  if (!p) return -1;
  int w = p->width, h = p->height;
  if (width) *width = static_cast<int16_t>(w);
  if (height) *height = static_cast<int16_t>(h);
  int x = pos.x, y = pos.y - h;
  draw(x, y - 1, *p);
  if (frame) {
    gr_rect(x, y, w - 1, h - 1);
    gr_rect(x + 1, y + 1, w - 3, h - 3);
  }
  return 0;
}

int bmp_window(int x, int y, const char* path) {
  const picture* p = load(path);
  if (!p) return -1;
  const int w = p->width, h = p->height;
  // The window's painting may draw other pictures: the picture is looked up again after it.
  win_open(10, static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(w),
           static_cast<int16_t>(h), 4, path);
  win_select(10);
  // Lower-left corner at drawing y -1, i.e. device top 0: the bitmap fills its window.
  bmp_draw(0, -1, path);
  return 10;
}
