// Deformed-bar values the wall section check uses, by size code (the nominal diameter in mm):
// total area (cm2) and perimeter (cm) of a number of bars. A code outside D10-D41 has the D10
// area and no perimeter.
#pragma once
#include <cstdint>

namespace wcd_bars {

struct bar_row {
  int16_t code;
  double area;
  int16_t perim;
};
inline constexpr bar_row kBars[] = {{10, 0.71, 3}, {13, 1.27, 4}, {16, 1.99, 5}, {19, 2.87, 6},
                                    {22, 3.87, 7}, {25, 5.07, 8}, {29, 6.42, 9}, {32, 7.94, 10},
                                    {35, 9.57, 11}, {38, 11.4, 12}, {41, 13.4, 13}};

inline const bar_row* find(int16_t code) {
  for (const bar_row& b : kBars)
    if (b.code == code) return &b;
  return nullptr;
}
inline double area_x(double x, int16_t code) {
  const bar_row* b = find(code);
  return x * (b ? b->area : 0.71);
}
inline double area_n(int16_t count, int16_t code) { return area_x(count, code); }
inline int16_t perim_n(int16_t count, int16_t code) {
  const bar_row* b = find(code);
  return b ? static_cast<int16_t>(count * b->perim + 0.5) : 0;
}

}  // namespace wcd_bars
