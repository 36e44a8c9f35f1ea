// The matrix writers, which store a record grid of the data sets back into an af file of the
// current folder with one write, and the trace dumps of the data sets' member pointers. No path
// of the program calls them.
#pragma once
#include "pilemaster/dataset/ds_read.h"

// A grid of rows x per_row records of the file's record size (grid[i] the row i) written from
// record start on; delete_first: the file deleted first, so that from record 0 it then holds
// exactly the grid. 0, or 1 when no packing buffer could be had (the file untouched).
int af_matwrit2(int file, int rows, int per_row, int start, int delete_first, const unsigned char* const* grid);
// The same for d1 x d2 rows (grid[i][j]), in the order i, then j.
int af_matwrit3(int file, int d1, int d2, int per_row, int start, int delete_first,
                const unsigned char* const* const* grid);

// One line per member with its pointer in lowercase hexadecimal (0 for none), between an
// opening and a closing line. 0.
int cmf_dump();
int cm2_dump();
int cm0_dump();
