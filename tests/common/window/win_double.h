// Test helpers over the window slots: open a slot at a given client size, filled white.
#pragma once
#include "platform/plat_surface.h"

namespace win_double {
// Open slot n as a frameless window of w x h, filled white, and return its surface.
plat_surface& open(int slot, int w, int h);
void select(int slot);
// Forget every slot and window.
void reset();
}  // namespace win_double
