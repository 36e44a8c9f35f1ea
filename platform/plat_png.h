// PNG files of pixel surfaces.
#pragma once
#include <string>

#include "platform/plat_surface.h"

// Write the surface as a 24-bit PNG file at a host path; false on failure (also for an empty
// surface).
bool plat_save_png(const plat_surface& s, const std::string& host_path);
