#include "common/numerics/rebar.h"

#include <cmath>

#include "common/numerics/geom.h"

namespace {

struct deformed_bar {
  int32_t size;
  double area, perim;
  int32_t down;
};
constexpr deformed_bar kDeformed[] = {
    {10, 0.71, 3, 13},  {13, 1.27, 4, 10},  {16, 1.99, 5, 13},  {19, 2.87, 6, 16},
    {22, 3.87, 7, 19},  {25, 5.07, 8, 22},  {29, 6.42, 9, 25},  {32, 7.94, 10, 29},
    {35, 9.57, 11, 32}, {38, 11.4, 12, 35}, {41, 13.4, 13, 38},
};

struct round_bar {
  int32_t dia;
  double area, perim;
};
constexpr round_bar kRound[] = {
    {6, 0.28, 0},     {7, 0.38, 0},     {8, 0.5, 0},      {9, 0.64, 2.83},
    {12, 1.13, 3.77}, {13, 1.33, 4.08}, {16, 2.01, 5.03}, {19, 2.84, 5.97},
    {22, 3.8, 6.91},  {25, 4.91, 7.85}, {28, 6.16, 8.8},  {32, 8.04, 10.05},
};

const deformed_bar* find_deformed(int32_t size) {
  for (const auto& b : kDeformed)
    if (b.size == size) return &b;
  return nullptr;
}

const round_bar* find_round(int32_t dia) {
  for (const auto& b : kRound)
    if (b.dia == dia) return &b;
  return nullptr;
}

// One bar more than the truncated quotient, never fewer than 2.
int32_t count_for(double area, double bar_area) {
  const double k = round_dec(area / bar_area, 0, 10);
  if (std::isnan(k)) return 0;
  // k is whole; out-of-range quotients are held within int32.
  const int32_t n = static_cast<int32_t>(std::fmax(-2e9, std::fmin(k, 2e9))) + 1;
  return n == 1 ? 2 : n;
}

// Perimeter of the bars that give the area; 0 without a bar area.
double perim_per_area(double area, double bar_area, double bar_perim) {
  return bar_area > 0 ? area / bar_area * bar_perim : 0;
}

}  // namespace

int32_t rebar_count(double area, int32_t size) {
  const deformed_bar* b = find_deformed(size);
  return count_for(area, b ? b->area : 1.27);
}

double rebar_perim(int32_t n, int32_t size) {
  const deformed_bar* b = find_deformed(size);
  return n * (b ? b->perim : 0);
}

double rebar_area(int32_t n, int32_t size) {
  const deformed_bar* b = find_deformed(size);
  return n * (b ? b->area : 0.71);
}

double rebar_perim_for_area(double area, int32_t size) {
  return perim_per_area(area, rebar_area(1, size), rebar_perim(1, size));
}

int32_t rebar_size_down(int32_t size) {
  const deformed_bar* b = find_deformed(size);
  return b ? b->down : 10;
}

int32_t round_bar_count(double area, int32_t dia) {
  const round_bar* b = find_round(dia);
  // 6, 7 and 8 mm carry no area for counting; a zero area gives no count at all.
  if (!b || b->dia < 9) return 0;
  return count_for(area, b->area);
}

double round_bar_perim(int32_t n, int32_t dia) {
  const round_bar* b = find_round(dia);
  return n * (b ? b->perim : 0);
}

double round_bar_area(int32_t n, int32_t dia) {
  const round_bar* b = find_round(dia);
  return n * (b ? b->area : 0);
}

double round_bar_perim_for_area(double area, int32_t dia) {
  return perim_per_area(area, round_bar_area(1, dia), round_bar_perim(1, dia));
}

int32_t round_bar_swap(int32_t dia) { return dia == 9 ? 13 : 9; }

double bar_area_b(int32_t n, int32_t dia) {
  double v = 0.64;
  if (dia == 6) v = 0.3;
  else if (dia == 7) v = 0.4;
  else if (dia == 10 || dia == 11) v = 0.9;
  else if (dia == 12 || dia == 13) v = 1.25;
  return n * v;
}

int32_t bar_size_up_b(int32_t dia) {
  if (dia == 6) return 7;
  if (dia == 7) return 9;
  if (dia == 10 || dia == 11) return 13;
  return 11;
}

double floor_to_2_5(double v) {
  // The tens are taken off exactly (as repeated subtraction of 10 would), without a loop.
  double tens = 0;
  if (v >= 10) {
    const double rest = std::fmod(v, 10);
    tens = v - rest;
    v = rest;
  }
  double step = 7.5;
  if (v >= 0 && v < 2.5) step = 0;
  else if (v >= 2.5 && v < 5) step = 2.5;
  else if (v >= 5 && v < 7.5) step = 5;
  return tens + step;
}

int matcode_index(int32_t code, int32_t& index) {
  struct group {
    int32_t id, limit, first;
  };
  static constexpr group kGroups[] = {
      {1, 40, 0},    {2, 40, 40},   {3, 40, 80},   {4, 100, 120},
      {5, 100, 220}, {6, 50, 320},  {7, 200, 370}, {11, 40, 570},
      {12, 40, 610}, {13, 40, 650}, {14, 100, 690}, {17, 200, 790},
  };
  const int32_t g = code / 1000, num = code % 1000;
  for (const auto& grp : kGroups) {
    if (grp.id == g && num >= 1 && num <= grp.limit) {
      index = grp.first + num - 1;
      return 0;
    }
  }
  index = 0;
  return -1;
}

int matcode_index5(int32_t code, int32_t& index) {
  const int32_t g = code / 1000, num = code % 1000;
  if (g >= 1 && g <= 5 && num >= 1 && num <= 100) {
    index = (g - 1) * 100 + num - 1;
    return 0;
  }
  index = 0;
  return -1;
}
