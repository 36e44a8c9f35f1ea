/*
 * Wraps the window slot calls for tests, taking plain ints and handing back the opened slot's
 * surface.
 */
#include "tests/common/window/win_double.h"

#include <string>

#include "common/window/win_slot.h"
#include "common/window/win_surface.h"

namespace win_double {
plat_surface& open(int slot, int w, int h) {
  std::string title = "test slot " + std::to_string(slot);
  // Slot, w and h must not exceed 32767, or the narrowing to int16_t changes them.
  win_open(static_cast<int16_t>(slot), 0, 0, static_cast<int16_t>(w), static_cast<int16_t>(h), 0,
           title.c_str());
  plat_surface* s = win_slot_surface(slot);
  s->resize(w, h);
  return *s;
}
void select(int slot) { win_select(static_cast<int16_t>(slot)); }
void reset() { win_reset(); }
}  // namespace win_double
