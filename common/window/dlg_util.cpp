#include "common/window/dlg_util.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "common/window/win_slot.h"
#include "platform/plat_number.h"
#include "platform/plat_text.h"

namespace {

bool digit(char c) { return c >= '0' && c <= '9'; }

size_t skip_blanks(std::string_view t) {
  size_t i = 0;
  while (i < t.size() && (t[i] == ' ' || t[i] == '\t' || t[i] == '\r' || t[i] == '\n' ||
                          t[i] == '\v' || t[i] == '\f'))
    ++i;
  return i;
}

}  // namespace

int32_t dlg_read_int(std::string_view t) {
  size_t i = skip_blanks(t);
  bool neg = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) neg = t[i++] == '-';
  int64_t v = 0;
  const int64_t cap = static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1;
  for (; i < t.size() && digit(t[i]); ++i) {
    v = v * 10 + (t[i] - '0');
    if (v > cap) v = cap;
  }
  if (neg) v = -v;
  if (v > std::numeric_limits<int32_t>::max()) v = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(v);
}

bool dlg_read_real(std::string_view t, float& out) {
  // The suite's one decimal reader: no "inf", "nan" or hexadecimal forms, whatever the locale.
  double d = 0;
  const int r = plat_decimal_scan(t.substr(skip_blanks(t)), d);
  if (r == 0) {
    out = 0.0f;
    return true;
  }
  if (r < 0 || std::fabs(d) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(d);
  return true;
}

std::string dlg_field_text(const char* field, size_t width) {
  const size_t len = strnlen(field, width);
  return std::string(field, plat_cp932_cut(field, len, len));
}

void dlg_focus_back(int slot) {
  if (slot >= 0 && slot < WIN_SLOTS && win_slots[slot].state != 0)
    plat_set_focus(win_slots[slot].window);
}
