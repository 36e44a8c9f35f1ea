/*
 * Picks one of four faces from a font name and gives the width in whole pixels of a single
 * character in the two proportional ones, taken straight from the TrueType tables of an installed
 * font file. A width request decodes the character, has the face's tables loaded the first time
 * and kept for the life of the process, then goes from character to glyph to advance and scales
 * that to the wanted size. A width of -1 covers a face that is not proportional, malformed text,
 * an unusable font and an unmapped character alike.
 */
#include "platform/plat_font.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/plat_text.h"

// The name comes in code page 932 and is searched as UTF-8, case-sensitively. A name without a
// Mincho mark, even an empty one, falls to the Gothic pair: "MS PGothic" matches "MS P" and gives
// RAS_PGOTHIC.
ras_face ras_face_for(std::string_view name) {
  std::string u = plat_cp932_to_utf8(name);
  auto has = [&](const char* part) { return u.find(part) != std::string::npos; };
  bool mincho = has("明朝") || has("Mincho");
  bool prop = has("Ｐ") || has("MS P") || has("IPAP") || has("PGothic") || has("PMincho");
  if (mincho) return prop ? RAS_PMINCHO : RAS_MINCHO;
  return prop ? RAS_PGOTHIC : RAS_GOTHIC;
}

bool ras_face_proportional(ras_face f) { return f == RAS_PGOTHIC || f == RAS_PMINCHO; }

namespace {

// What a proportional face's file says of its characters' advances: its em in font units, the
// glyph of each character (sorted by character) and the advance of each glyph.
struct face_metrics {
  // Must be checked first: while it is false, the other fields may hold leftovers of a file that
  // was turned down.
  bool read = false;
  unsigned em = 0;
  std::vector<std::pair<char32_t, uint16_t>> glyph_of;
  std::vector<uint16_t> advance;  // the last one also serves every glyph past the list
};

// TrueType numbers are big-endian and may lie unaligned, so they are put together byte by byte.
// Callers check the bounds.
unsigned be16(const unsigned char* p) { return static_cast<unsigned>(p[0] << 8 | p[1]); }
uint32_t be32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
         static_cast<uint32_t>(p[2]) << 8 | p[3];
}

// One table of an open TrueType file, whole; empty when the file has none or it cannot be read.
std::vector<unsigned char> font_table(int fd, const char* tag) {
  unsigned char head[12];
  if (pread(fd, head, sizeof head, 0) != static_cast<ssize_t>(sizeof head)) return {};
  const unsigned n = be16(head + 4);
  // The directory follows the 12-byte header, 16 bytes per table: tag, checksum, offset, length.
  std::vector<unsigned char> dir(static_cast<size_t>(n) * 16);
  if (pread(fd, dir.data(), dir.size(), 12) != static_cast<ssize_t>(dir.size())) return {};
  for (unsigned i = 0; i < n; ++i) {
    const unsigned char* r = dir.data() + static_cast<size_t>(i) * 16;
    if (!std::equal(r, r + 4, tag)) continue;
    const uint32_t off = be32(r + 8), len = be32(r + 12);
    // Caps a table at 64 MiB, so that a damaged length cannot ask for gigabytes of memory.
    if (len > (64u << 20)) return {};
    std::vector<unsigned char> t(len);
    if (pread(fd, t.data(), len, off) != static_cast<ssize_t>(len)) return {};
    return t;
  }
  return {};
}

// Whether the naming table calls the face family (its family name, or its typographic one).
bool names_family(const std::vector<unsigned char>& name, std::string_view family) {
  if (name.size() < 6) return false;
  const unsigned count = be16(name.data() + 2), strings = be16(name.data() + 4);
  for (unsigned i = 0; i < count && 6 + (i + 1) * 12 <= name.size(); ++i) {
    const unsigned char* r = name.data() + 6 + i * 12;
    const unsigned platform = be16(r), id = be16(r + 6), len = be16(r + 8), off = be16(r + 10);
    if ((id != 1 && id != 16) || strings + off + len > name.size()) continue;
    const unsigned char* s = name.data() + strings + off;
    std::string text;
    // These platforms store big-endian UTF-16. A unit outside ASCII becomes '?', which neither
    // expected family name contains, so such a name cannot match.
    if (platform == 3 || platform == 0) {
      for (unsigned k = 0; k + 1 < len; k += 2)
        text += be16(s + k) < 0x80 ? static_cast<char>(be16(s + k)) : '?';
    } else if (platform == 1) {
      text.assign(reinterpret_cast<const char*>(s), len);
    }
    if (text == family) return true;
  }
  return false;
}

// The Unicode character map of the face (format 12, or format 4 of the basic plane), as
// character and glyph pairs sorted by character; empty when the face has neither.
std::vector<std::pair<char32_t, uint16_t>> read_cmap(const std::vector<unsigned char>& cmap) {
  std::vector<std::pair<char32_t, uint16_t>> out;
  if (cmap.size() < 4) return out;
  const size_t n = be16(cmap.data() + 2);
  size_t best = 0;
  int best_rank = 0;
  for (size_t i = 0; i < n && 4 + (i + 1) * 8 <= cmap.size(); ++i) {
    const unsigned char* r = cmap.data() + 4 + i * 8;
    const unsigned platform = be16(r), encoding = be16(r + 2);
    const size_t off = be32(r + 4);
    if (off + 2 > cmap.size()) continue;
    const unsigned format = be16(cmap.data() + off);
    const bool unicode = platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));
    // Format 12 outranks format 4 because it also reaches characters above 0xFFFF. Among equals
    // the first record stays, as only a higher rank replaces it.
    const int rank = !unicode ? 0 : format == 12 ? 2 : format == 4 ? 1 : 0;
    if (rank > best_rank) best = off, best_rank = rank;
  }
  if (best_rank == 2 && best + 16 <= cmap.size()) {
    const size_t groups = be32(cmap.data() + best + 12);
    for (size_t g = 0; g < groups && best + 16 + (g + 1) * 12 <= cmap.size(); ++g) {
      const unsigned char* r = cmap.data() + best + 16 + g * 12;
      // A group maps a run of characters to a run of glyphs: first 0x41, last 0x43, glyph 10 gives
      // glyphs 10, 11 and 12.
      const uint32_t first = be32(r), last = be32(r + 4), glyph = be32(r + 8);
      if (last < first || last - first > 0x10FFFF) continue;
      for (uint32_t c = first; c <= last; ++c)
        if (glyph + (c - first) <= 0xFFFF) out.emplace_back(c, static_cast<uint16_t>(glyph + (c - first)));
    }
  } else if (best_rank == 1 && best + 14 <= cmap.size()) {
    const unsigned char* t = cmap.data() + best;
    const size_t len = std::min<size_t>(be16(t + 2), cmap.size() - best);
    const size_t segs = be16(t + 6) / 2;
    // 14 bytes of header, 2 of padding and four 2-byte arrays: 3 segments need 40 bytes. Past this
    // check the arrays can be read without further tests.
    if (16 + segs * 8 > len) return out;
    const unsigned char *ends = t + 14, *starts = ends + segs * 2 + 2, *deltas = starts + segs * 2,
                        *ranges = deltas + segs * 2;
    for (size_t s = 0; s < segs; ++s) {
      const unsigned first = be16(starts + s * 2), last = be16(ends + s * 2);
      const unsigned delta = be16(deltas + s * 2), range = be16(ranges + s * 2);
      // 0xFFFF only closes the segment list and is no character.
      for (unsigned c = first; c <= last && c != 0xFFFF; ++c) {
        unsigned glyph = 0;
        if (range == 0) {
          // The delta works modulo 65536, which lets it act as a negative number: 0x41 + 0xFFE3 =
          // 0x10024, kept as glyph 0x24.
          glyph = (c + delta) & 0xFFFF;
        } else {
          // The range offset counts from its own slot in the ranges array, hence the s * 2, and
          // leads into the glyph list behind the arrays.
          const size_t at = static_cast<size_t>(ranges - t) + s * 2 + range + (c - first) * 2;
          if (at + 2 > len) continue;
          glyph = be16(t + at);
          if (glyph != 0) glyph = (glyph + delta) & 0xFFFF;
        }
        // Glyph 0 stands for a missing character. Leaving it out makes the lookup fail instead of
        // giving the width of the placeholder box.
        if (glyph != 0) out.emplace_back(c, static_cast<uint16_t>(glyph));
      }
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

// The installed files of the proportional faces (the IPA font packages' places).
struct face_file {
  const char* family;
  std::array<const char*, 2> paths;
};
// Any face other than RAS_PMINCHO gets the Gothic files, so callers must rule out the fixed-pitch
// faces beforehand.
face_file file_of(ras_face f) {
  if (f == RAS_PMINCHO)
    return {"IPAPMincho",
            {"/usr/share/fonts/opentype/ipafont-mincho/ipamp.ttf",
             "/usr/share/fonts/truetype/ipafont-mincho/ipamp.ttf"}};
  return {"IPAPGothic",
          {"/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf",
           "/usr/share/fonts/truetype/ipafont-gothic/ipagp.ttf"}};
}

// The paths are tried in order, and the first file with the expected family name, usable metrics
// and a non-empty character map wins.
face_metrics read_face(ras_face f) {
  face_metrics m;
  const face_file ff = file_of(f);
  for (const char* path : ff.paths) {
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    const auto head = font_table(fd, "head"), hhea = font_table(fd, "hhea"),
               hmtx = font_table(fd, "hmtx"), cmap = font_table(fd, "cmap"),
               name = font_table(fd, "name");
    close(fd);
    if (head.size() < 54 || hhea.size() < 36 || !names_family(name, ff.family)) continue;
    m.em = be16(head.data() + 18);
    // Each entry is 4 bytes, the advance first. The count is cut to what the table really holds: 3
    // claimed in 10 bytes leaves 2.
    const size_t metrics = std::min<size_t>(be16(hhea.data() + 34), hmtx.size() / 4);
    if (m.em == 0 || metrics == 0) continue;
    m.advance.resize(metrics);
    for (size_t g = 0; g < metrics; ++g) m.advance[g] = static_cast<uint16_t>(be16(hmtx.data() + g * 4));
    m.glyph_of = read_cmap(cmap);
    m.read = !m.glyph_of.empty();
    if (m.read) break;
  }
  return m;
}

// Each face is read once, with concurrent callers waiting for it. A failed read is kept too, so a
// font installed later is not noticed by a running process.
const face_metrics& metrics_of(ras_face f) {
  static std::once_flag once[2];
  static face_metrics m[2];
  const int i = f == RAS_PMINCHO ? 1 : 0;
  std::call_once(once[i], [&] { m[i] = read_face(f); });
  return m[i];
}

// The one character of UTF-8 text; -1 when the text is not one well-formed character.
long one_char(std::string_view u) {
  if (u.empty()) return -1;
  const unsigned char c0 = static_cast<unsigned char>(u[0]);
  const size_t n = c0 < 0x80                ? 1
                   : c0 >= 0xC2 && c0 < 0xE0 ? 2
                   : c0 >= 0xE0 && c0 < 0xF0 ? 3
                   : c0 >= 0xF0 && c0 < 0xF5 ? 4
                                             : 0;
  if (n == 0 || u.size() != n) return -1;
  // The mask strips the length bits of the lead byte. E3 81 82 starts as 3, becomes 0xC1 and ends
  // as 0x3042.
  long c = n == 1 ? c0 : c0 & (0x7F >> n);
  for (size_t i = 1; i < n; ++i) {
    const unsigned char b = static_cast<unsigned char>(u[i]);
    if ((b & 0xC0) != 0x80) return -1;
    c = c << 6 | (b & 0x3F);
  }
  static constexpr long kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  // Refuses overlong forms and surrogates: E0 80 80 decodes to 0, below the 0x800 that three bytes
  // must reach.
  if (c < kLeast[n] || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) return -1;
  return c;
}

}  // namespace

int plat_face_advance(ras_face f, std::string_view utf8_char, int em_px) {
  const long c = one_char(utf8_char);
  if (!ras_face_proportional(f) || em_px <= 0 || c < 0) return -1;
  const face_metrics& m = metrics_of(f);
  if (!m.read) return -1;
  // With glyph 0 the key sorts before or level with every entry of its character, so the search
  // lands on the first of them.
  const std::pair<char32_t, uint16_t> key(static_cast<char32_t>(c), 0);
  const auto it = std::lower_bound(m.glyph_of.begin(), m.glyph_of.end(), key);
  if (it == m.glyph_of.end() || it->first != c) return -1;
  const unsigned adv = m.advance[std::min<size_t>(it->second, m.advance.size() - 1)];
  // As the layout scales it: to 1/1024 pixel with the shaper's rounding (its 16.16 scale per
  // font unit), then to the nearest whole pixel. Rounding the exact value once differs where
  // it lies just below a half pixel.
  const int64_t mult = (static_cast<int64_t>(em_px) * 1024 << 16) / m.em;
  // In 1/1024 pixel: advance 1229 with em 2048 at 16 pixels gives 9832, which the next step rounds
  // to 10.
  const int64_t units = (static_cast<int64_t>(adv) * mult + 32768) >> 16;
  return static_cast<int>((units + 512) >> 10);
}
