/*
 * Turns a number into fixed-width text and trims or cuts zero-terminated lines in place. A
 * descriptor is parsed completely before anything is written, then the value is printed with six
 * decimals, shortened to the wanted ones, and copied over exactly its own places.
 */
#include "viewer/lists/edit_desc.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/plat_text.h"

namespace {

constexpr int kPlacesMax = 511;    // the places of the work area
constexpr int kDecimalsMax = 6;    // the decimals the value's text carries
constexpr char kOverflow = static_cast<char>(0xA5);

struct descriptor {
  char letter = 0;
  bool commas = false;
  int w = 0, d = 0;
};

// The digit loops stop once a number passes its limit, so a long run of digits cannot overflow;
// the digits left over then fail the end test. "I5.2" fails there too, since only F reads a point.
bool parse(const char* s, descriptor& out) {
  if (!s || (s[0] != 'F' && s[0] != 'I')) return false;
  out.letter = s[0];
  const char* p = s + 1;
  if (*p == 'k') {
    out.commas = true;
    ++p;
  }
  if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
  while (std::isdigit(static_cast<unsigned char>(*p)) && out.w <= kPlacesMax) out.w = out.w * 10 + (*p++ - '0');
  if (out.letter == 'F' && *p == '.') {
    ++p;
    while (std::isdigit(static_cast<unsigned char>(*p)) && out.d <= kDecimalsMax) out.d = out.d * 10 + (*p++ - '0');
  }
  // The separators' "k" may also end the descriptor ("F12.2k").
  if (*p == 'k') {
    out.commas = true;
    ++p;
  }
  if (*p != 0 || out.w < 1 || out.w > kPlacesMax || out.d > kDecimalsMax) return false;
  // F3.2 is refused because the point and two decimals leave no place for a digit; F4.2 passes.
  return out.letter == 'I' || out.w > out.d + 1;
}

}  // namespace

int edit_desc_format(const char* desc, double value, char* dest) {
  descriptor f;
  if (!dest || !parse(desc, f)) return -1;
  const bool negative = value < 0;
  double v = std::fabs(value) + std::pow(10.0, -(f.d + 2));
  // Larger magnitudes, infinity included, become 0, which keeps the printed text well inside buf.
  // NaN passes this test and ends as overflow marks.
  if (v > 1e20) v = 0;
  std::string text(static_cast<size_t>(f.w), kOverflow);
  if (std::isfinite(v)) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6f", v);
    const char* point = std::strchr(buf, '.');
    std::string whole(buf, point ? static_cast<size_t>(point - buf) : std::strlen(buf));
    const std::string frac = point ? std::string(point + 1, static_cast<size_t>(f.d)) : std::string(f.d, '0');
    // Inserting from the right keeps the positions still to come valid: 1234567 becomes 1234,567
    // and then 1,234,567.
    if (f.commas)
      for (int i = static_cast<int>(whole.size()) - 3; i > 0; i -= 3) whole.insert(static_cast<size_t>(i), ",");
    // The sign goes in after the commas; counted as a digit it would turn -123456 into -,123,456.
    if (negative) whole.insert(0, "-");
    const int room = f.d > 0 ? f.w - f.d - 1 : f.w;
    if (static_cast<int>(whole.size()) <= room) {
      std::string shown = std::string(static_cast<size_t>(room) - whole.size(), ' ') + whole;
      if (f.d > 0) shown += "." + frac;
      text = shown;
    }
  }
  std::memcpy(dest, text.data(), static_cast<size_t>(f.w));
  return 1;
}

int text_trim_left(char* text) {
  if (!text) return 0;
  size_t lead = 0;
  while (text[lead] == ' ') ++lead;
  // The count includes the terminator, and the ranges may overlap, hence memmove.
  if (lead) std::memmove(text, text + lead, std::strlen(text + lead) + 1);
  return 0;
}

int text_cut_mark(char* text, int place) {
  if (!text || place < 0) return 0;
  const size_t len = std::strlen(text);
  if (static_cast<size_t>(place) >= len) return 0;
  if (place == 0) {
    text[0] = 0;
    return 0;
  }
  // One byte is held back for the mark, so mark and terminator stay within the old text.
  const size_t keep = plat_cp932_cut(text, len, static_cast<size_t>(place) - 1);
  text[keep] = '!';
  text[keep + 1] = 0;
  return 0;
}
