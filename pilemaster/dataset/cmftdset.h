// The foundation data sets: one in-memory array per data set number MNO, backed by one af
// file of the current folder (common/afile). Record sets are contiguous arrays of records,
// grid sets two- or three-level grids (ds_read.h). The pile master images are record sets 296
// (FTPMAS.DAT) and 390 (FTPMAS2.DAT, af file 532).
//
// CMFTDSET (nx, ny, nst, MNO, mode): mode 0 frees the set, 1 sets it up from its file, 2 sets
// it up empty. nx and ny size the grids; nst is the least record count of a record set and the
// level count of a three-level grid. Result 0; -1 when memory runs out; -2 when the file's
// header claims more records than the file holds (the set stays not set up: nothing is read
// from a damaged file). A number outside the table or an unknown mode gives its message and 0.
// Messages are trace lines (pm_trace.h).
#pragma once
#include <cstddef>
#include <cstdint>

inline constexpr int CMFT_SETS = 102;

enum class cmft_shape { records, grid2, grid3 };

// A dimension of a grid as a x nx + b x ny + c x nst + d.
struct cmft_dim {
  int8_t nx, ny, nst, add;
  int of(int x, int y, int s) const { return nx * x + ny * y + nst * s + add; }
};

struct cmft_set {
  int16_t mno;      // data set number
  int16_t file;     // af file number
  int32_t recsize;  // record size in bytes (the af table's, see pm_af_init)
  cmft_shape shape;
  cmft_dim alloc[3];  // grid dimensions (grid2: rows, columns)
  cmft_dim read[3];   // counts handed to the reader (grid2: rows, records a row)
  const char* label;  // of the allocation message; null: "mno=[%d]"
};

// The table of the 102 data sets, in data set order.
const cmft_set* cmft_table();
// The entry of MNO, or null when there is no such set.
const cmft_set* cmft_find(int mno);

int CMFTDSET(int nx, int ny, int nst, int mno, int mode);
// The array of a set (record sets: the first record; grids: the grid), null while not set up.
void* cmft_data(int mno);
// Records a record set holds (0 while not set up).
int32_t cmft_count(int mno);
// Zeroed bytes, or null when they cannot be had.
void* zalloc(size_t bytes);
// Forgets every set without freeing (the sets start so).
int cmft_clear();
// Frees every set that is set up (tests, and the end of a run).
void cmft_reset();
