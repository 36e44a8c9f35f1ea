// The 16-colour table of the roof program's pictures (the plan and the monitor), 0x00RRGGBB
// by index: black, white, red, blue, green, yellow, grey, silver, lime, teal, maroon, cyan,
// magenta, purple, olive, navy. An index outside the table gives white.
#pragma once
#include <cstdint>

inline uint32_t roof_colour(int index) {
  constexpr uint32_t kColours[16] = {0x000000, 0xFFFFFF, 0xFF0000, 0x0000FF, 0x008000, 0xFFFF00,
                                     0x808080, 0xC0C0C0, 0x00FF00, 0x008080, 0x800000, 0x00FFFF,
                                     0xFF00FF, 0x800080, 0x808000, 0x000080};
  return index >= 0 && index < 16 ? kColours[index] : kColours[1];
}
