// Record grids of the foundation data sets and the readers that fill them from an af file of
// the current folder (common/afile).
//
// A two-level grid (ds_alloc2) is n rows, each a zeroed block of a x b bytes: row i holds the
// records P[i] + size x j. A three-level grid (ds_alloc3) is a x b zeroed blocks of c records:
// record k of block (i, j) is P[i][j] + size x k. Every grid knows its own dimensions, so the
// readers never write past it and the frees release exactly what the allocation made.
#pragma once
#include <cstddef>
#include <cstdint>

using ds_grid2 = unsigned char**;
using ds_grid3 = unsigned char***;

// Record size of an element kind of ds_alloc3: 1: 140, 2: 80, 3: 56, 4: 40, 5: 120 bytes,
// 10: the size argument; 0 for any other kind.
int ds_kind_size(int kind, int size);
// The grid, or null when a x b x c is not positive, the kind is unknown, the sizes overflow or
// an allocation fails (nothing is kept of a grid that fails part way).
ds_grid3 ds_alloc3(int a, int b, int c, int kind, int size);
// n rows of a x b zeroed bytes, or null when n x a x b is not positive or memory runs out.
ds_grid2 ds_alloc2(int n, int a, int b);
// Frees a grid (its own dimensions; the counts of the call are the callers' habit). 1, or 0
// for a null grid.
int ds_free3(int a, int b, int unused1, int unused2, ds_grid3 p);
int ds_free2(int n, int unused, ds_grid2 p);

// Fills P[i][j] + size x k (level i < nst, row j < ny, column k < nx, k fastest) with the
// records of the file from record 0. 0; -2 when the file holds fewer than nx x ny x nst records
// (DATA ERROR line, the grid untouched) or the grid is smaller than the counts; -1 no memory.
int af_frmread(int nx, int ny, int nst, ds_grid3 p, int file);
// Fills P[i] + size x j (i < rows, j < columns) from record 0; the same results.
int frmread2(int rows, int columns, ds_grid2 p, int file);
// The same from record first on; the file must hold first + rows x columns records.
int frmread2_at(int rows, int columns, ds_grid2 p, int file, int first);
