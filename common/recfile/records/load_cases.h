// The load cases of the calculation, named once for every stage and the viewer: long-term,
// short-term snow, seismic and wind loading in both senses, wind out of a wall's plane, and
// the capacity stage's forces. A stored table keeps its own column order (the file layouts
// fix it), written as the list of its cases in that order; its column constants are the places
// of their cases in that list (load_case_column), so that every column is named by its case.
#pragma once
#include <cstddef>
#include <iterator>

enum load_case : int {
  LC_LONG,         // long-term: dead and live loads (with the long-term snow where heavy snow asks)
  LC_SNOW,         // short-term snow
  LC_SEISMIC_POS,  // seismic, positive (left-to-right) loading
  LC_SEISMIC_NEG,  // seismic, negative (right-to-left) loading
  LC_WIND_POS,     // wind, positive loading
  LC_WIND_NEG,     // wind, negative loading
  LC_WIND_OOP,     // wind on a wall's face, out of its plane
  LC_CAPACITY,     // the capacity stage's ultimate forces
  LC_COUNT
};

// The designer's name of each case (UTF-8; sj() gives the CP932 of the lists).
constexpr const char* kLoadCaseNames[LC_COUNT] = {"長期", "短期積雪", "地震時(正加力)", "地震時(負加力)",
                                                  "暴風時(正加力)", "暴風時(負加力)", "面外風", "保有耐力"};

// The column of case c in a table whose columns hold the cases of order; -1 when none does.
template <size_t N>
constexpr int load_case_column(const load_case (&order)[N], load_case c) {
  for (size_t i = 0; i < N; ++i)
    if (order[i] == c) return static_cast<int>(i);
  return -1;
}
