// The storey numberings of the seismic stages. Floor levels z count from the lowest (0);
// storey numbers s (the storey table's group) count from the lowest storey (0); the
// per-level input records (KI_QI, KI_WL) are stored top level first; the storey table of
// the input (WKAI) holds a head row, one row per storey from the top and a base row; the
// arbitrary point loads name their storey from the top (1 the top storey).
#pragma once
#include <cstdint>

// Record of floor level z in a per-level file stored top first over `levels` levels.
constexpr int32_t level_rec_top_first(int32_t levels, int32_t z) { return levels - 1 - z; }
// WKAI row of the non-penthouse storey row r (rows counted from the top, penthouses excluded).
constexpr int32_t wkai_row_of(int32_t penthouses, int32_t r) { return r + penthouses + 1; }
// WKAI row of the lowest storey: the row before the base row.
constexpr int32_t wkai_lowest_row(int32_t above, int32_t basements, int32_t penthouses) {
  return above + basements + penthouses;
}
// Storey number s of a point load on storey `from_top` (1 the top) of n storeys.
constexpr int32_t storey_from_top(int32_t n, int32_t from_top) { return n - from_top; }
// KW_JIS record of storey s in direction d.
constexpr int32_t jis_rec_of(int32_t s, int d) { return 2 * s + d; }
