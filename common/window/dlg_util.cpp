#include "common/window/dlg_util.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "common/window/win_slot.h"
#include "platform/plat_number.h"
#include "platform/plat_text.h"

int32_t dlg_read_int(std::string_view t) {
  int32_t v = 0;
  plat_read_int32(t, v);
  return v;
}

bool dlg_read_real(std::string_view t, float& out) {
  double d = 0.0;
  if (plat_read_real(t, d) == PLAT_NUM_RANGE || std::fabs(d) > std::numeric_limits<float>::max())
    return false;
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
