// The data sets of the calculation arrays: the ZCM2 set (152 members), the OP1 set (10) and
// the CMT set (35), each member an in-memory array backed by one af file of the current folder
// (common/afile), kept in the set's pointer table as the foundation sets are (cmftdset.h). No
// path of the program sets them up; they are part of its data-set layer.
//
// CM2DSET, OP1DSET, CMTDSET (nx, ny, nst, MNO, mode) act on the member MNO: mode 0 releases
// it, 1 loads it from its file (a member already there is kept, whatever the counts), 2 sets it
// up empty (zeroed). nx and ny are the spans of the building grid, nst the storeys (and the
// record count of a flat member in mode 2). Result 0 when done or when there was nothing to do;
// -1 when memory ran out (the member stays absent); -2 when the file's header claims more
// records than the file holds (nothing is read from a damaged file). Messages are trace lines.
//
// Shapes: a flat member is one block of records (mode 1: the file's records; mode 2: nst); a
// grid member is a two- or three-level grid of ds_read.h, larger than its file fills (the
// margins stay zero).
#pragma once
#include <cstdint>
#include <vector>

#include "pilemaster/dataset/kdset.h"

enum class cs_shape : uint8_t { flat, grid2, grid3 };

// What mode 2 does for a member: nothing listed (the parameter message), allocate, allocate
// and say when nst is below 1 (A!), or as A! but silent on a member already there (CMT 248-257).
enum class cs_m2 : uint8_t { none, alloc, alloc_nf, alloc_b };

// A dimension a x nx + b x ny + c x nst + d.
struct cs_dim {
  int8_t nx, ny, nst;
  int16_t add;
  int of(int x, int y, int s) const { return nx * x + ny * y + nst * s + add; }
};

struct cs_member {
  int16_t mno;
  int16_t file;       // af file number
  const char* name;   // the member's name (the dumps' and the allocation messages')
  const char* fname;  // the af file's name, as the catalogue has it
  int32_t size;       // element size in bytes
  cs_shape shape;
  cs_dim alloc[3];    // grid dimensions: outer, middle, inner (grid2: rows, records a row)
  cs_dim read[3];     // read extents, in the same order
  const char* tag;    // of the allocation message
  cs_m2 m2;
  const char* tag2;   // of the mode 2 allocation message (null: tag)
};

enum class cs_set { zcm2, op1, cmt };

// The member table of a set, and the entry of MNO (null when the set has none).
const std::vector<cs_member>& cs_table(cs_set set);
const cs_member* cs_find(cs_set set, int mno);

int CM2DSET(int nx, int ny, int nst, int mno, int mode);
int OP1DSET(int nx, int ny, int nst, int mno, int mode);
int CMTDSET(int nx, int ny, int nst, int mno, int mode);

// The array of a member (flat: the first record; grids: the grid), null while absent; the
// records a flat member holds.
void* cs_data(cs_set set, int mno);
int32_t cs_count(cs_set set, int mno);

// The member pointers of a set made null without freeing (a member there stays allocated).
int cm2_clear();
int cmt_clear();
int op1_clear();
// Frees every member of the three sets (tests, and the end of a run).
void cs_reset();

// The CMF and CM0 sets, which the dumps show, are those of the data-set managers (kdset.h).
