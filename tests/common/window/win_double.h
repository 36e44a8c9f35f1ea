// Test stand-in for the window slots: surfaces by slot, a current slot, closed slots.
#pragma once
#include <vector>

#include "platform/plat_surface.h"

namespace win_double {
// Give slot n a client area of w x h (white); h <= 0 empties the slot.
plat_surface& open(int slot, int w, int h);
void select(int slot);
void reset();
// Slots closed through win_close, in order.
const std::vector<int>& closed();
}  // namespace win_double
