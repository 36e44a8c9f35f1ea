// The element files of the frame model read whole and sorted by direction (ds_read.h).
#include <cstring>
#include <new>
#include <vector>

#include "common/afile/afile.h"
#include "pilemaster/dataset/ds_read.h"
#include "pilemaster/dataset/pm_trace.h"

namespace {

constexpr int kCse = 48, kGse = 56, kWse = 73, kSse = 75;  // Q5CSE, Q5GSEX, Q5WSEX, Q5SSE
constexpr int kCseSize = 140, kGseSize = 80, kWseSize = 40, kSseSize = 56;

// The records of a file in memory; a record past those the file holds is zeros.
class element_file {
 public:
  // false (with its Malloc line) when the buffer cannot be had.
  bool load(int file, int element) {
    element_ = element;
    size_ = af_recsize(file);
    int64_t count = af_rcnt(file);
    const int64_t bytes = af_size(file, af_bget());
    const int64_t held = size_ > 0 && bytes >= AF_HEADER_SIZE ? (bytes - AF_HEADER_SIZE) / size_ : 0;
    if (count > held) count = held;
    if (count < 0) count = 0;
    try {
      buf_.assign(static_cast<size_t>(count) * static_cast<size_t>(size_), 0);
    } catch (const std::bad_alloc&) {
      pm_trace("Malloc Error in af_gxread(1)\n");
      return false;
    }
    count_ = count;
    if (count > 0) af_readn(file, 0, buf_.data(), static_cast<int32_t>(count));
    return true;
  }
  // Record d into `element` bytes at to (a record shorter than that is zero-filled).
  void put(unsigned char* to, int64_t d) const {
    if (!to) return;
    std::memset(to, 0, static_cast<size_t>(element_));
    if (d >= 0 && d < count_)
      std::memcpy(to, buf_.data() + d * size_, static_cast<size_t>(size_ < element_ ? size_ : element_));
  }

 private:
  std::vector<unsigned char> buf_;
  int64_t count_ = 0;
  int32_t size_ = 0, element_ = 0;
};

// Positions in a level of the girder and wall files.
int64_t beams_a_level(int nx, int ny) { return static_cast<int64_t>(nx) * (ny + 1) + static_cast<int64_t>(ny) * (nx + 1); }
int64_t along_x(int nx, int row, int k) { return static_cast<int64_t>(2 * nx + 1) * row + k; }
int64_t along_y(int nx, int line, int row) { return nx + static_cast<int64_t>(2 * nx + 1) * row + line; }

// The arrays the flat readers keep, by file: X (or the only one) and Y.
struct gx_state {
  ds_grid3 a[4][2] = {};
};
gx_state& gx() {
  static gx_state s;
  return s;
}

int gx_free(gx_file f) {
  for (ds_grid3& g : gx().a[static_cast<int>(f)]) {
    ds_free3(0, 0, 0, 0, g);
    g = nullptr;
  }
  return 0;
}

// A flat reader's array; false (with its Malloc line n) when it cannot be had. A grid without
// records (a count of 0) has no array and is no failure.
bool flat_array(ds_grid3& out, int a, int b, int c, int size, int n) {
  out = nullptr;
  if (a <= 0 || b <= 0 || c <= 0) return true;
  out = ds_alloc3(a, b, c, 10, size);
  if (out) return true;
  pm_trace(n == 2 ? "Malloc Error in af_gxread(2)\n" : "Malloc Error in af_gxread(3)\n");
  return false;
}

// Girders or walls, flat: levels levels of the file; array level j holds file level
// top - j (top = levels - 1), those past the file's levels stay zero.
int beams_flat(gx_file f, int file, int size, int nx, int ny, int nst, int levels) {
  gx_free(f);
  element_file in;
  if (!in.load(file, size)) return -1;
  ds_grid3* a = gx().a[static_cast<int>(f)];
  if (!flat_array(a[0], ny + 1, nst + 1, nx, size, 2)) return -2;
  if (!flat_array(a[1], nx + 1, nst + 1, ny, size, 3)) return -3;
  const int64_t per = beams_a_level(nx, ny);
  for (int j = 0; j < levels && j <= nst; ++j) {
    const int64_t base = per * (levels - 1 - j);
    for (int i = 0; i <= ny; ++i)
      for (int k = 0; k < nx; ++k)
        in.put(ds_at3(a[0], i, j, static_cast<int64_t>(k) * size, size), base + along_x(nx, i, k));
    for (int i = 0; i <= nx; ++i)
      for (int k = 0; k < ny; ++k)
        in.put(ds_at3(a[1], i, j, static_cast<int64_t>(k) * size, size), base + along_y(nx, i, k));
  }
  return 0;
}

// Girders or walls into the caller's grids, levels 0 .. levels - 1 as stored.
int beams_into(int file, int size, int nx, int ny, int levels, ds_grid3 x, ds_grid3 y) {
  element_file in;
  if (!in.load(file, size)) return -1;
  const int64_t per = beams_a_level(nx, ny);
  for (int j = 0; j < levels; ++j) {
    const int64_t base = per * j, at = static_cast<int64_t>(j) * size;
    for (int i = 0; i <= ny; ++i)
      for (int k = 0; k < nx; ++k) in.put(ds_at3(x, k, i, at, size), base + along_x(nx, i, k));
    for (int i = 0; i <= nx; ++i)
      for (int k = 0; k < ny; ++k) in.put(ds_at3(y, i, k, at, size), base + along_y(nx, i, k));
  }
  return 0;
}

// Slabs (nx x ny a level) or columns ((nx + 1)(ny + 1)), flat: [nst + 1][rows][columns], array
// level j holding file level nst - j.
int cells_flat(gx_file f, int file, int size, int rows, int columns, int nst) {
  gx_free(f);
  element_file in;
  if (!in.load(file, size)) return -1;
  ds_grid3* a = gx().a[static_cast<int>(f)];
  if (!flat_array(a[0], nst + 1, rows, columns, size, 2)) return -2;
  const int64_t per = static_cast<int64_t>(rows) * columns;
  for (int j = 0; j <= nst; ++j)
    for (int r = 0; r < rows; ++r)
      for (int k = 0; k < columns; ++k)
        in.put(ds_at3(a[0], j, r, static_cast<int64_t>(k) * size, size),
               per * (nst - j) + static_cast<int64_t>(r) * columns + k);
  return 0;
}

// Slabs or columns into the caller's grid: (level i, row j, column k) to P[k][j] + size x i.
int cells_into(int file, int size, int rows, int columns, int nst, ds_grid3 p) {
  element_file in;
  if (!in.load(file, size)) return -1;
  const int64_t per = static_cast<int64_t>(rows) * columns;
  for (int i = 0; i <= nst; ++i)
    for (int j = 0; j < rows; ++j)
      for (int k = 0; k < columns; ++k)
        in.put(ds_at3(p, k, j, static_cast<int64_t>(i) * size, size), per * i + static_cast<int64_t>(j) * columns + k);
  return 0;
}

bool grid_ok(int nx, int ny, int nst) { return nx >= 0 && ny >= 0 && nst >= 0; }

}  // namespace

int af_gxread_gse(int nx, int ny, int nst) {
  return grid_ok(nx, ny, nst) ? beams_flat(gx_file::gse, kGse, kGseSize, nx, ny, nst, nst + 1) : 0;
}

int af_gxread_wse(int nx, int ny, int nst) {
  return grid_ok(nx, ny, nst) ? beams_flat(gx_file::wse, kWse, kWseSize, nx, ny, nst, nst) : 0;
}

int af_gxread_sse(int nx, int ny, int nst) {
  return grid_ok(nx, ny, nst) ? cells_flat(gx_file::sse, kSse, kSseSize, ny, nx, nst) : 0;
}

int af_gxread_cse(int nx, int ny, int nst) {
  return grid_ok(nx, ny, nst) ? cells_flat(gx_file::cse, kCse, kCseSize, ny + 1, nx + 1, nst) : 0;
}

int af_gxfree_gse() { return gx_free(gx_file::gse); }
int af_gxfree_wse() { return gx_free(gx_file::wse); }
int af_gxfree_sse() { return gx_free(gx_file::sse); }
int af_gxfree_cse() { return gx_free(gx_file::cse); }

ds_grid3 af_gx_array(gx_file f, int which) {
  return which == 0 || which == 1 ? gx().a[static_cast<int>(f)][which] : nullptr;
}

int af_gxread_gse_p(int nx, int ny, int nst, ds_grid3 x, ds_grid3 y) {
  return grid_ok(nx, ny, nst) ? beams_into(kGse, kGseSize, nx, ny, nst + 1, x, y) : 0;
}

int af_gxread_wse_p(int nx, int ny, int nst, ds_grid3 x, ds_grid3 y) {
  return grid_ok(nx, ny, nst) ? beams_into(kWse, kWseSize, nx, ny, nst, x, y) : 0;
}

int af_gxread_sse_p(int nx, int ny, int nst, ds_grid3 p) {
  return grid_ok(nx, ny, nst) ? cells_into(kSse, kSseSize, ny, nx, nst, p) : 0;
}

int af_gxread_cse_p(int nx, int ny, int nst, ds_grid3 p) {
  return grid_ok(nx, ny, nst) ? cells_into(kCse, kCseSize, ny + 1, nx + 1, nst, p) : 0;
}
