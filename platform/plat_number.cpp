#include "platform/plat_number.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

bool blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
bool digit(char c) { return c >= '0' && c <= '9'; }

size_t skip_blanks(std::string_view t) {
  size_t i = 0;
  while (i < t.size() && blank(t[i])) ++i;
  return i;
}

// The digits of an integer after blanks and sign, clamped at cap (no overflow on any length).
plat_num_status scan_integer(std::string_view t, bool allow_neg, int64_t lo, int64_t hi,
                             int64_t& out, size_t* used) {
  size_t i = skip_blanks(t);
  bool neg = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) neg = t[i++] == '-';
  const size_t first = i;
  const int64_t cap = std::max(-lo, hi) + 1;
  int64_t v = 0;
  for (; i < t.size() && digit(t[i]); ++i) v = std::min(cap, v * 10 + (t[i] - '0'));
  if (i == first) {
    out = 0;
    if (used) *used = 0;
    return PLAT_NUM_NONE;
  }
  if (used) *used = i;
  if (neg) v = -v;
  if (neg && !allow_neg && v != 0) {
    out = 0;
    return PLAT_NUM_RANGE;
  }
  if (v < lo || v > hi) {
    out = v < lo ? lo : hi;
    return PLAT_NUM_RANGE;
  }
  out = v;
  return PLAT_NUM_OK;
}

}  // namespace

plat_num_status plat_read_real(std::string_view t, double& out, size_t* used) {
  out = 0.0;
  if (used) *used = 0;
  size_t i = skip_blanks(t);
  bool neg = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) neg = t[i++] == '-';
  const size_t mant = i;
  // mag: the decimal exponent of the first non-zero digit (10^mag), to tell an overflow from
  // an underflow when the value has no double.
  size_t digits = 0;
  bool nonzero = false;
  int64_t mag = 0;
  for (; i < t.size() && digit(t[i]); ++i, ++digits) {
    if (nonzero)
      ++mag;
    else if (t[i] != '0')
      nonzero = true;
  }
  if (i < t.size() && t[i] == '.') {
    int64_t pos = 0;
    for (++i; i < t.size() && digit(t[i]); ++i, ++digits) {
      --pos;
      if (!nonzero && t[i] != '0') nonzero = true, mag = pos;
    }
  }
  if (digits == 0) return PLAT_NUM_NONE;
  size_t end = i;
  int64_t exp = 0;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    size_t j = i + 1;
    bool eneg = false;
    if (j < t.size() && (t[j] == '+' || t[j] == '-')) eneg = t[j++] == '-';
    if (j < t.size() && digit(t[j])) {
      for (; j < t.size() && digit(t[j]); ++j)
        exp = std::min<int64_t>(exp * 10 + (t[j] - '0'), 1000000000);
      if (eneg) exp = -exp;
      end = j;
    }
  }
  if (used) *used = end;
  if (!nonzero) return PLAT_NUM_OK;  // zero, whatever its exponent
  double v = 0.0;
  const auto r = std::from_chars(t.data() + mant, t.data() + end, v, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range || (r.ec == std::errc() && !std::isfinite(v))) {
    if (mag + exp < 0) return PLAT_NUM_OK;  // too small to hold: 0
    return PLAT_NUM_RANGE;
  }
  if (r.ec != std::errc()) return PLAT_NUM_NONE;
  out = neg ? -v : v;
  return PLAT_NUM_OK;
}

plat_num_status plat_read_int32(std::string_view t, int32_t& out, size_t* used) {
  int64_t v = 0;
  const plat_num_status s = scan_integer(t, true, std::numeric_limits<int32_t>::min(),
                                         std::numeric_limits<int32_t>::max(), v, used);
  out = static_cast<int32_t>(v);
  return s;
}

plat_num_status plat_read_uint32(std::string_view t, uint32_t& out, size_t* used) {
  int64_t v = 0;
  const plat_num_status s =
      scan_integer(t, false, 0, std::numeric_limits<uint32_t>::max(), v, used);
  out = static_cast<uint32_t>(v);
  return s;
}

namespace {

// The spaces and tabs that lead a box's number; any other blank starts no number there.
size_t box_blanks(std::string_view t) {
  size_t i = 0;
  while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
  return i;
}

}  // namespace

int plat_decimal_scan(std::string_view t, double& value, size_t* used) {
  const size_t i = box_blanks(t);
  if (i < t.size() && blank(t[i])) return 0;
  double v = 0;
  size_t n = 0;
  const plat_num_status s = plat_read_real(t.substr(i), v, &n);
  if (s == PLAT_NUM_NONE) return 0;
  if (s == PLAT_NUM_RANGE) return -1;
  value = v;
  if (used) *used = i + n;
  return 1;
}

bool plat_decimal(std::string_view t, double& value, size_t* used) {
  return plat_decimal_scan(t, value, used) == 1;
}

bool plat_decimal_whole(std::string_view t, double& value) {
  size_t used = 0;
  double v = 0;
  if (!plat_decimal(t, v, &used)) return false;
  used += box_blanks(t.substr(used));
  if (used != t.size()) return false;
  value = v;
  return true;
}

double plat_box_real(std::string_view t) {
  double v = 0;
  return plat_decimal(t, v) ? v : 0.0;
}

int32_t plat_box_int(std::string_view t) {
  const size_t i = box_blanks(t);
  int32_t v = 0;
  if (i < t.size() && blank(t[i])) return 0;
  plat_read_int32(t.substr(i), v);
  return v;
}
