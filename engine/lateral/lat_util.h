// Helpers shared by the seismic stages: the clean stop of a stage, finiteness checks and the
// walk over the wall edges of a floor level.
#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "common/recfile/memtrace.h"
#include "common/recfile/records/elm.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/model.h"
#include "engine/control/calc_start.h"
#include "engine/control/elms.h"

// Error code of a stage stopped by its input: 7030 + stage.
constexpr int16_t LATERAL_BAD_INPUT = 7030;
// Stops stage `stage`: the reason (ASCII, a line) on the progress area and in the run log,
// the stage's code in the error register. Returns -1.
int lateral_fail(int stage, const char* reason);

// A zero-filled array of trivially copyable records from mem_alloc, freed with its owner.
template <class T>
class mem_array {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  mem_array() = default;
  mem_array(const mem_array&) = delete;
  mem_array& operator=(const mem_array&) = delete;
  ~mem_array() { mem_free(p_); }
  // n zeroed records; false when the memory cannot be had (the array is then empty).
  bool alloc(size_t n) {
    mem_free(p_);
    p_ = n ? static_cast<T*>(mem_alloc(n * sizeof(T))) : nullptr;
    n_ = p_ ? n : 0;
    return p_ != nullptr || n == 0;
  }
  T& operator[](size_t i) { return p_[i]; }
  const T& operator[](size_t i) const { return p_[i]; }
  T* data() { return p_; }
  const T* data() const { return p_; }
  size_t size() const { return n_; }
  bool empty() const { return n_ == 0; }
  T* begin() { return p_; }
  T* end() { return p_ + n_; }
  const T* begin() const { return p_; }
  const T* end() const { return p_ + n_; }

 private:
  T* p_ = nullptr;
  size_t n_ = 0;
};

// Error code of an array of a stage that cannot be had.
constexpr int16_t LATERAL_NOMEM = 7000;
// An array of a stage that cannot be had: the text on the progress area and error 7000 in the
// error register. Returns -1.
int lateral_nomem(const char* text);
// Shows text (a line) on the progress area.
void lateral_shown(const char* text);
// A table of zeroed records from the engine's allocation seam (calc_alloc), freed with its
// owner.
template <class T>
class seam_table {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  // n records (room for one at least); false when they cannot be had: error `code`
  // registered, text (a line) in the run log and on the progress area, and the table empty.
  bool take(size_t n, const char* text, int code = LATERAL_NOMEM) {
    n_ = b_.take(n ? n : 1, code, text) ? n : 0;
    if (!b_.p) lateral_shown(text);
    return b_.p != nullptr;
  }
  T& operator[](size_t i) { return b_.p[i]; }
  const T& operator[](size_t i) const { return b_.p[i]; }
  T* data() { return b_.p; }
  size_t size() const { return n_; }
  int32_t count() const { return static_cast<int32_t>(n_); }
  T* begin() { return b_.p; }
  T* end() { return b_.p + n_; }
  const T* begin() const { return b_.p; }
  const T* end() const { return b_.p + n_; }

 private:
  calc_block<T> b_;
  size_t n_ = 0;
};

inline bool finite_all(const float* v, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (!std::isfinite(v[i])) return false;
  return true;
}
// Every float field of a record whose bytes from `from` on are floats up to `to`.
template <class T>
bool floats_finite(const T& rec, size_t from, size_t to) {
  const auto* b = reinterpret_cast<const unsigned char*>(&rec);
  for (size_t o = from; o + 4 <= to; o += 4) {
    float f;
    std::memcpy(&f, b + o, 4);
    if (!std::isfinite(f)) return false;
  }
  return true;
}

// WKHAN2 record 0 as the lateral stages use it: the project's record, or the defaults of its
// form when the project has none (the stage driver says so once in the run log). Without
// them the two-by-four piers would get no shear multiplier and no drift denominator.
inline wkhan2_rec lateral_wkhan2() {
  wkhan2_rec r = wkhan2_form_defaults();
  if (wfc_rcnt(WF_WKHAN2) > 0) calc_read(WF_WKHAN2, 0, 1, &r);
  return r;
}

// Lines of the lattice: dir 0 the lines along X (odd y), 1 along Y (odd x).
struct wall_edge {
  int x, y, z;
  int dir;                 // 0 the edge runs along X, 1 along Y
  const idseg_rec* cell;
  elm_rec* elm;
};
// The wall-edge cells of the lattice, lines along X first (odd y from 1 to ny2 - 2, even x
// from 2 to nx2 - 3), then along Y (odd x, even y from 2 to ny2 - 3): f(x, y, d) with d 0
// for an edge along X, 1 along Y.
template <class F>
void wall_edge_cells(F&& f) {
  const int nx2 = model_grid(g_model).nx2, ny2 = model_grid(g_model).ny2;
  for (int d = 0; d < 2; ++d) {
    const int lines = d == 0 ? ny2 : nx2, along = d == 0 ? nx2 : ny2;
    for (int l = 1; l <= lines - 2; l += 2)
      for (int u = 2; u <= along - 3; u += 2) f(d == 0 ? u : l, d == 0 ? l : u, d);
  }
}
// The wall edges of level z that are not hidden, in the order of wall_edge_cells; f gets each
// with its element (nullptr when the cell has none).
template <class F>
void wall_edges_of_level(int z, F&& f) {
  wall_edge_cells([&](int x, int y, int d) {
    const idseg_rec* c = model_cell(g_model, x, y, z);
    if (!c || c->kind != CELL_EDGE || (c->flags & CELL_HIDDEN)) return;
    f(wall_edge{x, y, z, d, c, ELMS(x, y, z)});
  });
}
