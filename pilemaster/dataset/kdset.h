// The two data-set managers of the frame model over the af files of the current folder:
// kdset, the element sections and element data (COM0, FCSE ... FBSL), and frmdset, the frame
// result sets (FRM0 ... FRM18, FWAL, FSLBB). One pointer per data set, null while the set is
// not loaded; a loaded set is kept until it is freed, so a second load does nothing. No path
// of the program loads them; they belong to its data-set layer.
//
// A record set holds all records of its file (none: it stays unloaded, result 0); a header
// that claims more records than the file holds loads nothing (a trace line, result -2). The
// three-level sets are grids of ds_read.h. When memory runs out the set's Malloc line is
// traced and the result is negative (the set stays unloaded).
#pragma once
#include <cstdint>

// kdset (nx, ny, nst, set, load): load 1 loads, 0 frees; other set numbers do nothing.
//   0 COM0: record 0 of Q5COM0.DAT (504 bytes).
//   10 FCSE: grid (nx + 2, ny + 2, nst + 2) of 140-byte columns, af_gxread_cse_p.
//   20 FGSEX and FGSEY: two grids of 80-byte girders, af_gxread_gse_p.
//   30 FWSEX and WSEY: two grids of 40-byte walls, af_gxread_wse_p.
//   40 FSSE: grid of 56-byte slabs, af_gxread_sse_p.
//   11 FCDT, 12 FCLL, 13 FCSTL, 21 FGDT, 22 FGRL, 23 FGSTL, 41 FSDT0, 42 FSDT1, 50 FCGD,
//   51 FCGL, 52 FBSL: the records of Q5CDT, Q5CLL, Q5CSTL, Q5GDT, Q5GRL, Q5GSTL, Q5SDT,
//   Q5SDT1, Q5CGD, Q5CGL and Q5BSL.DAT.
// 0; -1 when memory runs out.
int kdset(int nx, int ny, int nst, int set, int load);
// The pointers of every kdset set but COM0 and FBSL made null without freeing the storage
// (the storage then stays until kdset_reset). 0.
int kdset_clear();
// A set's storage (which 1: the second grid of sets 20 and 30), null while it is not loaded;
// the records a record set holds.
void* kdset_data(int set, int which = 0);
int32_t kdset_count(int set);
// Frees every kdset set and whatever kdset_clear let go (tests, the end of a run).
void kdset_reset();

// frmdset (nx, ny, nst, set, mode): mode 1 loads, 2 allocates FSLBB empty (set 148 only: nst
// zeroed records; none when nst is 0 or less, with its File not find line), any other frees.
//   0-3 FRM0-FRM3: record 0 of Q5FRM0-Q5FRM3.DAT.
//   4-17 FRM4-FRM17: grids (nst + 2, ny + 2, nx + 2) (sets 8, 11 and 16 along Y: (nst + 2,
//   nx + 2, ny + 2)) filled by af_frmread of Q5FRM4-Q5FRM17.DAT.
//   20 FWAL, 142 FRM18, 148 FSLBB: the records of Q5WAL, Q5FRM18 and Q5SLBB.DAT.
// 0; when memory runs out -1 (FRM2 -2, FRM3 -3).
int frmdset(int nx, int ny, int nst, int set, int mode);
void* frmdset_data(int set);
int32_t frmdset_count(int set);
void frmdset_reset();

// The CMF set (WAL, FRM0 .. FRM18) and the CM0 set (COM0 ... RAIN): their member pointers, by
// name, which the dumps show. frmdset's sets of those names are the CMF members, and kdset's
// COM0, FCSTL, FCLL, FGSTL, FGRL, FCDT and FGDT the CM0 members COM0, CSTL, CLL, GSTL, GRL, CDT
// and GDT; the others nothing loads.
inline constexpr int CMF_MEMBERS = 20;
inline constexpr int CM0_MEMBERS = 17;
struct cs_named {
  const char* name;
  void* data;
};
cs_named* cmf_set();
cs_named* cm0_set();
// The CMF members made null without freeing (the storage stays until frmdset_reset). 0.
int cmf_clear();
