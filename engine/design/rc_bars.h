// Deformed reinforcing bars by size code (the nominal diameter in mm, D10 = 10 ... D41 = 41):
// perimeter, area and outer diameter. A code outside the table counts with the area of D10,
// a perimeter of 0 and an outer diameter of 18 mm.
#pragma once
#include <cstdint>

// count x perimeter + 0.5, truncated (cm).
int16_t bar_perim_n(int16_t count, int16_t code);
// count x area (cm2).
double bar_area_n(int16_t count, int16_t code);
// x x area for a real number of bars x (cm2).
double bar_area_x(double x, int16_t code);
// Outer diameter (mm); D41 has its nominal 46 mm.
double bar_outer_dia(int16_t code);
