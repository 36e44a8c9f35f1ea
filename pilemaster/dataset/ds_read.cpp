#include "pilemaster/dataset/ds_read.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "common/afile/afile.h"
#include "pilemaster/dataset/pm_trace.h"

namespace {

// The dimensions a grid was made with, kept in front of its top pointer array.
struct grid_dims {
  int64_t n, a, b;  // ds_alloc2: n rows of a x b bytes; ds_alloc3: a, b blocks of b bytes
};

constexpr int64_t kGridBytesMax = int64_t{1} << 34;  // 16 GiB: more is a damaged count

grid_dims* dims_of(void* top) { return static_cast<grid_dims*>(top) - 1; }

// A zeroed array of n pointers with the dimensions in front; null when it cannot be had.
void** pointer_array(int64_t n, const grid_dims& d) {
  void* raw = std::calloc(1, sizeof(grid_dims) + static_cast<size_t>(n) * sizeof(void*));
  if (!raw) return nullptr;
  auto* g = static_cast<grid_dims*>(raw);
  *g = d;
  return reinterpret_cast<void**>(g + 1);
}

void pointer_array_free(void* top) {
  if (top) std::free(dims_of(top));
}

// The records of the file from first on, as many as need; false (with the buffer empty) when
// memory runs out.
bool read_records(int file, int32_t first, int64_t need, int32_t size, std::vector<unsigned char>& buf) {
  try {
    buf.assign(static_cast<size_t>(need) * static_cast<size_t>(size), 0);
  } catch (const std::bad_alloc&) {
    buf.clear();
    return false;
  }
  if (need > 0) af_readn(file, first, buf.data(), static_cast<int32_t>(need));
  return true;
}

int read_grid2(int rows, int columns, ds_grid2 p, int file, int first, const char* name) {
  const int32_t size = af_recsize(file);
  const int64_t count = af_rcnt(file);
  const int64_t need = static_cast<int64_t>(rows) * columns;
  if (rows < 0 || columns < 0 || first < 0 || count < first + need) {
    pm_trace("=== DATA ERROR in %s(fno[%d]) CNT[%lld] XYZ[%lld]\n", name, file,
             static_cast<long long>(count), static_cast<long long>(first + need));
    return -2;
  }
  if (!p || need == 0) return 0;
  const grid_dims& d = *dims_of(p);
  if (rows > d.n || static_cast<int64_t>(columns) * size > d.a * d.b) {
    pm_trace("=== DATA ERROR in %s(fno[%d]) the grid holds fewer than %lld records\n", name, file,
             static_cast<long long>(need));
    return -2;
  }
  std::vector<unsigned char> buf;
  if (!read_records(file, first, need, size, buf)) {
    pm_trace("Malloc Error in %s(fno[%d])\n", name, file);
    return -1;
  }
  for (int i = 0; i < rows; ++i)
    std::memcpy(p[i], buf.data() + static_cast<size_t>(i) * columns * size,
                static_cast<size_t>(columns) * size);
  return 0;
}

}  // namespace

int ds_kind_size(int kind, int size) {
  switch (kind) {
    case 1: return 140;
    case 2: return 80;
    case 3: return 56;
    case 4: return 40;
    case 5: return 120;
    case 10: return size > 0 ? size : 0;
    default: return 0;
  }
}

ds_grid3 ds_alloc3(int a, int b, int c, int kind, int size) {
  const int rs = ds_kind_size(kind, size);
  if (a <= 0 || b <= 0 || c <= 0 || rs <= 0) return nullptr;
  // Each factor is below 2^31, so the products are checked one at a time against the bound.
  const int64_t block = static_cast<int64_t>(c) * rs;
  if (block > kGridBytesMax || static_cast<int64_t>(a) * b > kGridBytesMax / block) return nullptr;
  auto** top = reinterpret_cast<unsigned char***>(pointer_array(a, {a, b, block}));
  if (!top) return nullptr;
  for (int i = 0; i < a; ++i) {
    top[i] = reinterpret_cast<unsigned char**>(pointer_array(b, {b, block, 1}));
    bool ok = top[i] != nullptr;
    for (int j = 0; ok && j < b; ++j) ok = (top[i][j] = static_cast<unsigned char*>(std::calloc(1, block))) != nullptr;
    if (!ok) {
      ds_free3(a, b, 0, 0, top);
      return nullptr;
    }
  }
  return top;
}

ds_grid2 ds_alloc2(int n, int a, int b) {
  if (n <= 0 || a <= 0 || b <= 0) return nullptr;
  const int64_t row = static_cast<int64_t>(a) * b;
  if (row > kGridBytesMax || n > kGridBytesMax / row) return nullptr;
  auto** top = reinterpret_cast<unsigned char**>(pointer_array(n, {n, a, b}));
  if (!top) return nullptr;
  for (int i = 0; i < n; ++i)
    if (!(top[i] = static_cast<unsigned char*>(std::calloc(1, row)))) {
      ds_free2(n, 0, top);
      return nullptr;
    }
  return top;
}

int ds_free3(int, int, int, int, ds_grid3 p) {
  if (!p) return 0;
  const int64_t a = dims_of(p)->n;
  for (int64_t i = 0; i < a; ++i) {
    if (!p[i]) continue;
    const int64_t b = dims_of(p[i])->n;
    for (int64_t j = 0; j < b; ++j) std::free(p[i][j]);
    pointer_array_free(p[i]);
  }
  pointer_array_free(p);
  return 1;
}

int ds_free2(int, int, ds_grid2 p) {
  if (!p) return 0;
  const int64_t n = dims_of(p)->n;
  for (int64_t i = 0; i < n; ++i) std::free(p[i]);
  pointer_array_free(p);
  return 1;
}

namespace {

// Fills P[i][j] + size x k (level i < nst, row j < ny, column k < nx) from record 0, what
// naming the reader in its DATA ERROR line and the Malloc message its own.
int read_grid3(int nx, int ny, int nst, ds_grid3 p, int file, const char* what, const char* no_memory) {
  const int32_t size = af_recsize(file);
  const int64_t count = af_rcnt(file);
  const int64_t need = static_cast<int64_t>(nx) * ny * nst;
  if (nx < 0 || ny < 0 || nst < 0 || count < need) {
    pm_trace("=== DATA ERROR in %s CNT[%lld] XYZ[%lld]\n", what, static_cast<long long>(count),
             static_cast<long long>(need));
    return -2;
  }
  if (!p || need == 0) return 0;
  const grid_dims& d = *dims_of(p);
  if (nst > d.n || ny > d.a || static_cast<int64_t>(nx) * size > dims_of(p[0])->a) {
    pm_trace("=== DATA ERROR in %s the grid holds fewer than %lld records\n", what, static_cast<long long>(need));
    return -2;
  }
  std::vector<unsigned char> buf;
  if (!read_records(file, 0, need, size, buf)) {
    pm_trace("%s", no_memory);
    return -1;
  }
  const unsigned char* src = buf.data();
  const size_t row = static_cast<size_t>(nx) * size;
  for (int i = 0; i < nst; ++i)
    for (int j = 0; j < ny; ++j, src += row) std::memcpy(p[i][j], src, row);
  return 0;
}

// The frame result files of the fixed readers.
constexpr int kFrm4 = 107, kFrm6 = 109;  // Q5FRM4.DAT, Q5FRM6.DAT

}  // namespace

int af_frmread(int nx, int ny, int nst, ds_grid3 p, int file) {
  char what[40], no_memory[48];
  std::snprintf(what, sizeof what, "af_frmread(fno[%d])", file);
  std::snprintf(no_memory, sizeof no_memory, "Malloc Error in af_frmread(fno[%d])\n", file);
  return read_grid3(nx, ny, nst, p, file, what, no_memory);
}

int af_f4read(int nx, int ny, int nst, ds_grid3 p) {
  return read_grid3(nx + 1, ny + 1, nst + 2, p, kFrm4, "af_f4read()", "Malloc Error in af_f4read(1)\n");
}

int af_f6read(int nx, int ny, int nst, ds_grid3 p) {
  return read_grid3(nx + 1, ny + 1, nst + 2, p, kFrm6, "af_f6read()", "Malloc Error in af_f6read(1)\n");
}

unsigned char* ds_at3(ds_grid3 p, int64_t i, int64_t j, int64_t offset, int64_t len) {
  if (!p || i < 0 || j < 0 || offset < 0 || len < 0) return nullptr;
  const grid_dims& d = *dims_of(p);
  if (i >= d.n || j >= d.a || !p[i] || offset + len > d.b) return nullptr;
  return p[i][j] ? p[i][j] + offset : nullptr;
}

int frmread2(int rows, int columns, ds_grid2 p, int file) {
  return read_grid2(rows, columns, p, file, 0, "frmread2");
}

int frmread2_at(int rows, int columns, ds_grid2 p, int file, int first) {
  return read_grid2(rows, columns, p, file, first, "frmread2");
}
