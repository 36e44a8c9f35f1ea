// Seam between the window slots and the drawing layer: the surface that drawing calls paint,
// i.e. the client area of the window slot made current by win_select.
#pragma once
#include "platform/plat_surface.h"

// nullptr when no window is current.
plat_surface* win_current_surface();
// Surface of slot n's window, nullptr when the slot is empty.
plat_surface* win_slot_surface(int slot);
// Ask the backend to show a changed surface (no-op headless).
void win_surface_changed(int slot);
