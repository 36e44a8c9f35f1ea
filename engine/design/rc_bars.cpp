#include "engine/design/rc_bars.h"

namespace {

struct bar_row {
  int16_t code;
  double area;      // cm2
  int16_t perim;    // cm
  double outer;     // mm
};
constexpr bar_row kBars[] = {
    {10, 0.71, 3, 11}, {13, 1.27, 4, 14}, {16, 1.99, 5, 18}, {19, 2.87, 6, 21},
    {22, 3.87, 7, 25}, {25, 5.07, 8, 28}, {29, 6.42, 9, 33}, {32, 7.94, 10, 36},
    {35, 9.57, 11, 40}, {38, 11.4, 12, 43}, {41, 13.4, 13, 46}};
constexpr bar_row kOther = {0, 0.71, 0, 18};

const bar_row& bar(int16_t code) {
  for (const bar_row& r : kBars)
    if (r.code == code) return r;
  return kOther;
}

}  // namespace

int16_t bar_perim_n(int16_t count, int16_t code) {
  return static_cast<int16_t>(static_cast<double>(count) * bar(code).perim + 0.5);
}
double bar_area_n(int16_t count, int16_t code) { return count * bar(code).area; }
double bar_area_x(double x, int16_t code) { return x * bar(code).area; }
double bar_outer_dia(int16_t code) { return bar(code).outer; }
