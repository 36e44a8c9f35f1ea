/*
 * Finds the extent of a number by hand, then has from_chars convert exactly that stretch.
 * plat_decimal_scan does this work; plat_decimal folds its two failures into false, and
 * plat_decimal_whole and plat_box_real build on that. plat_box_int has its own integer loop, so it
 * reads "12.7" as 12 and "1e3" as 1.
 */
#include "platform/plat_number.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

bool blank(char c) { return c == ' ' || c == '\t'; }
bool digit(char c) { return c >= '0' && c <= '9'; }

size_t skip_blanks(std::string_view t) {
  size_t i = 0;
  while (i < t.size() && blank(t[i])) ++i;
  return i;
}

}  // namespace

bool plat_decimal(std::string_view t, double& value, size_t* used) {
  return plat_decimal_scan(t, value, used) == 1;
}

int plat_decimal_scan(std::string_view t, double& value, size_t* used) {
  size_t i = skip_blanks(t);
  const size_t start = i;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  // Counted on both sides of the point, so "5." and ".5" pass while "." and "-" return 0.
  size_t digits = 0;
  while (i < t.size() && digit(t[i])) ++i, ++digits;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && digit(t[i])) ++i, ++digits;
  }
  if (digits == 0) return 0;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    // j looks ahead and i moves only once an exponent digit is found: "5em" reads as 5 with *used
    // 1.
    size_t j = i + 1;
    if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
    if (j < t.size() && digit(t[j])) {
      while (j < t.size() && digit(t[j])) ++j;
      i = j;
    }
  }
  // from_chars takes no leading '+' and never reads the locale.
  std::string_view num = t.substr(start, i - start);
  const bool plus = !num.empty() && num[0] == '+';
  if (plus) num.remove_prefix(1);
  double v = 0;
  const auto r = std::from_chars(num.data(), num.data() + num.size(), v, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) {
    // Underflow gives 0; overflow is no finite number.
    bool nonzero = false;
    size_t k = 0;
    for (; k < num.size() && num[k] != 'e' && num[k] != 'E'; ++k)
      if (digit(num[k]) && num[k] != '0') nonzero = true;
    // k stopped at the exponent letter or the end, so k + 1 is where a minus would stand: "1e-999"
    // becomes 0, "1e999" returns -1.
    const bool negative_exp = k + 1 < num.size() && num[k + 1] == '-';
    if (nonzero && !negative_exp) return -1;
    v = 0;
  } else if (r.ec != std::errc() || r.ptr != num.data() + num.size()) {
    return 0;
  }
  if (!std::isfinite(v)) return -1;
  value = v;
  if (used) *used = i;
  return 1;
}

bool plat_decimal_whole(std::string_view t, double& value) {
  size_t used = 0;
  double v = 0;
  if (!plat_decimal(t, v, &used)) return false;
  while (used < t.size() && blank(t[used])) ++used;
  if (used != t.size()) return false;
  value = v;
  return true;
}

double plat_box_real(std::string_view t) {
  double v = 0;
  return plat_decimal(t, v) ? v : 0.0;
}

int32_t plat_box_int(std::string_view t) {
  size_t i = skip_blanks(t);
  bool neg = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) neg = t[i++] == '-';
  // Capped at 2^32 after each digit, so the next step stays below 4.3e10 and a long run of digits
  // cannot overflow.
  int64_t v = 0;
  while (i < t.size() && digit(t[i])) {
    v = v * 10 + (t[i++] - '0');
    if (v > int64_t{1} << 32) v = int64_t{1} << 32;  // beyond every int32 either way
  }
  if (neg) v = -v;
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}
