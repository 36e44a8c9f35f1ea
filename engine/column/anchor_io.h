// Reads and small services shared by the connection and floor checks: master and list rows by
// their 1-based record number, storey rows of the top-first tables, the saturating integer
// conversion of the record fields and the run state of the module.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <limits>

#include "common/model/model.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/masters.h"
#include "engine/control/calc_io.h"

// Row n (1-based) of work file `file` into out; false (out zero) when n is not a record of
// the file or cannot be read.
template <class T>
bool anchor_row(int file, int32_t n, T& out) {
  out = T{};
  if (n < 1 || n > wfc_rcnt(file)) return false;
  return calc_read(file, n - 1, 1, &out) == 1;
}
// Record r (0-based) of a file, zero when it is missing.
template <class T>
bool anchor_rec(int file, int32_t r, T& out) {
  out = T{};
  if (r < 0 || r >= wfc_rcnt(file)) return false;
  return calc_read(file, r, 1, &out) == 1;
}

// Truncation toward zero into an int16 field: NaN gives 0, values beyond the field's range
// its bound.
inline int16_t anchor_i16(double v) {
  if (!std::isfinite(v)) return v > 0 ? std::numeric_limits<int16_t>::max()
                                       : (v < 0 ? std::numeric_limits<int16_t>::min() : 0);
  v = std::trunc(v);
  if (v > std::numeric_limits<int16_t>::max()) return std::numeric_limits<int16_t>::max();
  if (v < std::numeric_limits<int16_t>::min()) return std::numeric_limits<int16_t>::min();
  return static_cast<int16_t>(v);
}
// The first 5 characters of a name field of `size` bytes into an 8-byte record name.
inline void anchor_name5(char* to, const char* from, size_t size) {
  std::memset(to, 0, 8);
  std::memcpy(to, from, std::min<size_t>(5, strnlen(from, size)));
}
// A float field from a double: non-finite values are stored as 0.
inline float anchor_f(double v) { return std::isfinite(v) ? static_cast<float>(v) : 0.0f; }

// The element of edge cell (x, y, z) when the cell is a visible edge carrying one, else
// nullptr (without the accessor's error for cells that have no element).
struct elm_rec;
elm_rec* anchor_elm(int x, int y, int z);
