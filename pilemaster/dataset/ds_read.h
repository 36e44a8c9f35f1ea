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
// The frame result grids Q5FRM4.DAT (64-byte records) and Q5FRM6.DAT (120): P[i][j] + size x
// k for level i < nst + 2, row j < ny + 1, column k < nx + 1; the results of af_frmread.
int af_f4read(int nx, int ny, int nst, ds_grid3 p);
int af_f6read(int nx, int ny, int nst, ds_grid3 p);

// Bytes offset .. offset + len of block (i, j) of a three-level grid; null outside the grid.
unsigned char* ds_at3(ds_grid3 p, int64_t i, int64_t j, int64_t offset, int64_t len);

// ---- The element files sorted by direction --------------------------------------------------
// Q5CSE.DAT (columns, 140-byte records): (nx + 1)(ny + 1) a level, row by row. Q5GSEX.DAT
// (girders, 80, nst + 1 levels) and Q5WSEX.DAT (walls, 40, nst levels): nx(ny + 1) + ny(nx + 1)
// a level; row i starts at (2nx + 1)i with its nx members along X, then (for i < ny) the nx + 1
// members along Y between rows i and i + 1. Q5SSE.DAT (slabs, 56): nx x ny a level, row by row.
// Levels follow each other from level 0. A file holding fewer records than the grid needs gives
// zeroed records for the rest (a header claiming more records than the file holds counts only
// those it holds).
//
// The flat readers keep their arrays (three-level grids, ds_alloc3) until the matching free,
// which a further read also does first; array level j holds file level nst - j (walls: nst - 1
// - j, array level nst zero):
//   gse, wse: X [ny + 1][nst + 1][nx] (row, level, member), Y [nx + 1][nst + 1][ny] (line,
//   level, member between rows k and k + 1); sse [nst + 1][ny][nx]; cse [nst + 1][ny + 1][nx + 1].
// Results: 0; -1 when the file's buffer cannot be had, -2 and -3 when the first and second
// array cannot (each with its Malloc Error line).
int af_gxread_gse(int nx, int ny, int nst);
int af_gxread_wse(int nx, int ny, int nst);
int af_gxread_sse(int nx, int ny, int nst);
int af_gxread_cse(int nx, int ny, int nst);
int af_gxfree_gse();
int af_gxfree_wse();
int af_gxfree_sse();
int af_gxfree_cse();
enum class gx_file { gse, wse, sse, cse };
// The arrays of the last flat read of a file (0 X or the only one, 1 Y); null when none.
ds_grid3 af_gx_array(gx_file f, int which);

// The pointer forms fill the caller's grids, file levels as stored: gse: x-member k of row i on
// level j to X[k][i] + 80 j, y-member on line i between rows k and k + 1 to Y[i][k] + 80 j,
// levels 0 .. nst; wse the same with 40-byte records, levels 0 .. nst - 1; sse: slab (level i,
// row j, column k) to P[k][j] + 56 i, levels 0 .. nst; cse: column (level i, row j, column k)
// to P[k][j] + 140 i, levels 0 .. nst. What falls outside a grid is not stored. 0; -1 no memory.
int af_gxread_gse_p(int nx, int ny, int nst, ds_grid3 x, ds_grid3 y);
int af_gxread_wse_p(int nx, int ny, int nst, ds_grid3 x, ds_grid3 y);
int af_gxread_sse_p(int nx, int ny, int nst, ds_grid3 p);
int af_gxread_cse_p(int nx, int ny, int nst, ds_grid3 p);
