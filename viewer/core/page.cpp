/*
 * Holds the line buffers of a page's fields and turns them into the text that is printed.
 * page_buffers_size must run first: it gives each field one buffer for its kind, and until then
 * the writers find no lines and refuse. Writers store by field and line index, and field_text
 * later formats the stored value with the field's width and decimals. A blank mark kept beside the
 * values overrides them at that point.
 */
#include "viewer/core/page.h"

#include <cmath>
#include <cstdarg>
#include <cstring>
#include <string>

#include "platform/plat_text.h"

// The count comes from the buffer of the field's own kind, so an unknown kind has 0 lines and
// every range check against it fails.
int32_t field_lines(const page_field& f) {
  switch (f.kind) {
    case FIELD_TEXT: return static_cast<int32_t>(f.text.size() / FIELD_TEXT_BYTES);
    case FIELD_INT32: return static_cast<int32_t>(f.lval.size());
    case FIELD_FLOAT: return static_cast<int32_t>(f.fval.size());
    case FIELD_INT16: return static_cast<int32_t>(f.sval.size());
    default: return 0;
  }
}

// Clears all four buffers before filling one, so nothing stays behind when a field's kind has
// changed. A negative count is taken as 0. Pointers from field_text_line do not outlive this call.
void page_buffers_size(item_page& p, int32_t lines) {
  const size_t n = lines > 0 ? static_cast<size_t>(lines) : 0;
  p.joined.assign(n, 0);
  for (page_field& f : p.fld) {
    f.text.clear();
    f.lval.clear();
    f.fval.clear();
    f.sval.clear();
    f.blank.assign(n, 0);
    switch (f.kind) {
      case FIELD_TEXT: f.text.assign(n * FIELD_TEXT_BYTES, '\0'); break;
      case FIELD_INT32: f.lval.assign(n, 0); break;
      case FIELD_FLOAT: f.fval.assign(n, 0.0f); break;
      case FIELD_INT16: f.sval.assign(n, 0); break;
      default: break;
    }
  }
}

namespace {

// The one gate for typed writes: a wrong kind gives nullptr just as a bad index does, so a value
// never lands in a buffer of another type.
page_field* field_of(item_page& p, int k, int16_t kind, int32_t L) {
  if (k < 0 || static_cast<size_t>(k) >= p.fld.size()) return nullptr;
  page_field& f = p.fld[static_cast<size_t>(k)];
  if (f.kind != kind || L < 0 || L >= field_lines(f)) return nullptr;
  return &f;
}

}  // namespace

char* field_text_line(item_page& p, int k, int32_t L) {
  page_field* f = field_of(p, k, FIELD_TEXT, L);
  return f ? f->text.data() + static_cast<size_t>(L) * FIELD_TEXT_BYTES : nullptr;
}

bool field_put_int32(item_page& p, int k, int32_t L, int32_t v) {
  page_field* f = field_of(p, k, FIELD_INT32, L);
  if (f) f->lval[static_cast<size_t>(L)] = v;
  return f != nullptr;
}

bool field_put_float(item_page& p, int k, int32_t L, float v) {
  page_field* f = field_of(p, k, FIELD_FLOAT, L);
  if (f) f->fval[static_cast<size_t>(L)] = v;
  return f != nullptr;
}

bool field_put_int16(item_page& p, int k, int32_t L, int16_t v) {
  page_field* f = field_of(p, k, FIELD_INT16, L);
  if (f) f->sval[static_cast<size_t>(L)] = v;
  return f != nullptr;
}

// The stored value stays; only the mark is set. A later field_put does not lift it, only
// page_buffers_size does.
bool field_blank(item_page& p, int k, int32_t L) {
  if (k < 0 || static_cast<size_t>(k) >= p.fld.size()) return false;
  page_field& f = p.fld[static_cast<size_t>(k)];
  if (L < 0 || L >= field_lines(f) || static_cast<size_t>(L) >= f.blank.size()) return false;
  f.blank[static_cast<size_t>(L)] = 1;
  return true;
}

void line_join(item_page& p, int32_t L) {
  if (L > 0 && static_cast<size_t>(L) < p.joined.size()) p.joined[static_cast<size_t>(L)] = 1;
}

bool line_joined(const item_page& p, int32_t L) {
  return L > 0 && static_cast<size_t>(L) < p.joined.size() && p.joined[static_cast<size_t>(L)] != 0;
}

bool field_printf(item_page& p, int k, int32_t L, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  const bool ok = field_vprintf(p, k, L, fmt, ap);
  va_end(ap);
  return ok;
}

bool field_vprintf(item_page& p, int k, int32_t L, const char* fmt, va_list ap) {
  char* line = field_text_line(p, k, L);
  if (!line) return false;
  std::string s;
  plat_vformat(s, fmt, ap);
  // A cut never splits a double-byte character.
  const size_t n = plat_cp932_cut(s.data(), s.size(), FIELD_TEXT_BYTES - 1);
  // Bytes behind the terminator keep their former content, so readers must stop at the first zero.
  std::memcpy(line, s.data(), n);
  line[n] = '\0';
  return true;
}

namespace {

constexpr int kWidthMax = FIELD_TEXT_BYTES - 1;  // a field's text fits one 100-byte line

int bounded_width(int w) { return w < 0 ? 0 : (w > kWidthMax ? kWidthMax : w); }
int bounded_decimals(int d) { return d < 0 ? 0 : (d > 9 ? 9 : d); }

std::string printed(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string printed(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  std::string s;
  plat_vformat(s, fmt, ap);
  va_end(ap);
  return s;
}

}  // namespace

// Rounds half away from zero by adding and truncating. With 2 decimals p is 100 and half 0.005:
// 1.239 becomes 1.244, scaled 124.4, cut to 124, printed 1.24.
std::string real_field_text(int width, int decimals, double value) {
  const int w = bounded_width(width);
  const int d = bounded_decimals(decimals);
  // With at most 9 decimals, 10 * p reaches 10^10, the largest power of ten a float holds exactly.
  float p = 1.0f;
  for (int i = 0; i < d; ++i) p *= 10.0f;
  // Half a unit of the last decimal, as a single-precision constant added to the value as the
  // page stores it (a float): 1.005 held as 1.00499... rounds down.
  const double half = static_cast<double>(5.0f / (10.0f * p));
  const double v = static_cast<double>(static_cast<float>(value));
  if (!std::isfinite(v)) return printed("%*s", w, "");
  const double scaled = (v >= 0 ? v + half : v - half) * static_cast<double>(p);
  const double whole = std::trunc(scaled);
  const float m = static_cast<float>(whole / static_cast<double>(p));
  return printed("%*.*f", w, d, static_cast<double>(m));
}

// Puts a space for the minus so the width stays: "-0.00" becomes " 0.00". "-0.05" keeps its sign,
// as a digit follows the zeros.
void text_signless_zero(std::string& t) {
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  const auto word = [&](char c) { return digit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '.'; };
  for (size_t i = 0; i < t.size(); ++i) {
    // A minus behind a letter, digit or point joins two parts, as in "A-0", and is left alone.
    if (t[i] != '-' || (i > 0 && word(t[i - 1]))) continue;
    size_t j = i + 1, zeros = 0, points = 0;
    for (; j < t.size() && (t[j] == '0' || t[j] == '.'); ++j) (t[j] == '0' ? zeros : points) += 1;
    if (zeros > 0 && points <= 1 && (j == t.size() || !digit(t[j])) && t[i + 1] != '.') t[i] = ' ';
  }
}

namespace {

std::string field_text_signed(const item_page& p, int k, int32_t L) {
  if (k < 0 || static_cast<size_t>(k) >= p.fld.size()) return {};
  const page_field& f = p.fld[static_cast<size_t>(k)];
  if (L < 0 || L >= field_lines(f)) return {};
  const size_t l = static_cast<size_t>(L);
  // A blanked line gives an empty string, not a run of spaces as wide as the field.
  if (l < f.blank.size() && f.blank[l]) return {};
  const int w = bounded_width(f.width);
  switch (f.kind) {
    case FIELD_TEXT: {
      const char* t = f.text.data() + l * FIELD_TEXT_BYTES;
      // The bound stops the read at the line's end if a caller filled all its bytes without a
      // terminator.
      return std::string(t, strnlen(t, FIELD_TEXT_BYTES));
    }
    case FIELD_INT32: return printed("%*ld", w, static_cast<long>(f.lval[l]));
    case FIELD_FLOAT:
      if (f.opt != 0) return real_field_text(f.width, f.decimals, f.fval[l]);
      // printf would write "nan" or "inf" here; spaces keep the column's width.
      if (!std::isfinite(f.fval[l])) return printed("%*s", w, "");
      return printed("%*.*f", w, bounded_decimals(f.decimals), static_cast<double>(f.fval[l]));
    case FIELD_INT16: return printed("%*d", w, f.sval[l]);
    default: return {};
  }
}

}  // namespace

std::string field_text(const item_page& p, int k, int32_t L) {
  std::string t = field_text_signed(p, k, L);
  text_signless_zero(t);
  return t;
}
