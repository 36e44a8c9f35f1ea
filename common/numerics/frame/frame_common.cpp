/*
 * Allocates, releases and empties the tables through which a plane frame and its results are
 * handed over. All of it works on the one block from frame_tables(), and shape_of decides whether
 * a type is a flat array or an array of row pointers. The group functions go through Q7_COMSET,
 * translating their mode 1 into its mode 2. The header must be allocated and its counts filled in
 * before the work and result tables are allocated, because those counts give the sizes.
 */
#include "common/numerics/frame/frame_common.h"

#include <cstdio>

#include "common/recfile/memtrace.h"

namespace {

enum Shape { NOT_ACCEPTED, ONE, TWO };

// The range test comes first because the other functions index the block's arrays by type on the
// strength of this answer. Types 34 to 40 are the per-case results FT_RES_I to FT_RES_O, and 52 to
// 54 the per-case loads and displacements.
Shape shape_of(int type) {
  if (type < 0 || type >= FRAME_TYPES) return NOT_ACCEPTED;
  switch (type) {
    case 17: case 18: case 20: case 22: case 23:
    case 41: case 42: case 43: case 44: case 45:
      return NOT_ACCEPTED;
    case 9: case 10: case 12: case 13: case 14: case 15: case 16:
      return TWO;
    default:
      return (type >= 34 && type <= 40) || (type >= 52 && type <= 54) ? TWO : ONE;
  }
}

// Does not check type itself; Q7_COMSET does so before calling. An empty slot is left alone, so a
// second release does nothing.
void release(int type) {
  frame_common_block& b = frame_tables();
  void* p = b.table[type];
  if (!p) return;
  if (shape_of(type) == TWO) {
    // The rows go before the array that holds their pointers, and their number is the one recorded
    // at allocation.
    void** rows = static_cast<void**>(p);
    for (int32_t r = 0; r < b.rows[type]; ++r) mem_free(rows[r]);
  }
  mem_free(p);
  b.table[type] = nullptr;
  b.rows[type] = 0;
  b.width[type] = 0;
}

// A result of 0 does not promise a table of the requested size: a type not accepted, type 12 and a
// slot already filled all return 0 unchanged. To resize a table, release it first.
int allocate(int type, int32_t rows, int32_t count) {
  frame_common_block& b = frame_tables();
  Shape s = shape_of(type);
  if (s == NOT_ACCEPTED || type == 12 || b.table[type]) return 0;
  size_t size = frame_row_size(type);
  if (s == ONE) {
    // The slot stays null here, so frame_rows gives nullptr although the result is 0.
    if (count < 1) return 0;
    void* p = mem_alloc(size * static_cast<size_t>(count));
    if (!p) return -1;
    b.table[type] = p;
    b.rows[type] = count;
    b.width[type] = 0;
    return 0;
  }
  // Per-case table: rows + 2 row pointers of count + 2 entries each.
  if (rows < -1 || count < -1) return -1;
  // The spares come on top of the 1 callers add for row 0: with 2 load cases the caller passes
  // rows 3 and gets 5 pointers, indices 0 to 4.
  int32_t nrows = rows + 2, nent = count + 2;
  void** p = static_cast<void**>(mem_alloc(sizeof(void*) * static_cast<size_t>(nrows)));
  if (!p) return -1;
  for (int32_t r = 0; r < nrows; ++r) {
    p[r] = mem_alloc(size * static_cast<size_t>(nent));
    if (!p[r]) {
      // Undoes the rows obtained so far. The slot is written only after the last row succeeds, so
      // a failure leaves it empty.
      for (int32_t q = 0; q < r; ++q) mem_free(p[q]);
      mem_free(p);
      return -1;
    }
  }
  b.table[type] = p;
  b.rows[type] = nrows;
  b.width[type] = nent;
  return 0;
}

}  // namespace

bool frame_type_2d(int type) { return shape_of(type) == TWO; }

// allocate multiplies by this size, so a new row type needs its own case here; otherwise its rows
// get the 64 bytes of a reserved type.
size_t frame_row_size(int type) {
  switch (type) {
    case FT_HEADER: return sizeof(frame_header);
    case FT_CI: return sizeof(frame_ci_row);
    case FT_SI: return sizeof(frame_si_row);
    case FT_MT: return sizeof(frame_mt_row);
    case FT_ML: return sizeof(frame_ml_row);
    case FT_MI: return sizeof(frame_mi_row);
    case FT_LI: return sizeof(frame_li_row);
    case FT_T7: return sizeof(frame_t7_row);
    case FT_PL: return sizeof(frame_pl_row);
    case FT_PD: return sizeof(frame_pd_row);
    case FT_T25: return sizeof(frame_t25_row);
    case FT_RES_A: return sizeof(fq7_counts_rec);
    case FT_RES_B: return sizeof(fq7_node_rec);
    case FT_RES_C: return sizeof(fq7_eq_rec);
    case FT_RES_D: return sizeof(fq7_mat_rec);
    case FT_RES_E: return sizeof(fq7_mem_rec);
    case FT_RES_F: return sizeof(fq7_sup_rec);
    case FT_RES_G: return sizeof(fq7_profile_rec);
    case FT_RES_H: return sizeof(fq7_case_rec);
    case FT_RES_I: return sizeof(fq7_nload_rec);
    case FT_RES_J: return sizeof(fq7_mload_rec);
    case FT_RES_K: return sizeof(fq7_pdisp_rec);
    case FT_RES_L: return sizeof(fq7_total_rec);
    case FT_RES_M: return sizeof(fq7_disp_rec);
    case FT_RES_N: return sizeof(fq7_force_rec);
    case FT_RES_O: return sizeof(fq7_react_rec);
    case FT_CTL: return sizeof(frame_ctl_row);
    case FT_NODE: return sizeof(frame_node_row);
    case FT_MAT: return sizeof(frame_mat_row);
    case FT_MEM: return sizeof(frame_mem_row);
    case FT_SUP: return sizeof(frame_sup_row);
    case FT_CASE: return sizeof(frame_case_row);
    case FT_NLOAD: return sizeof(frame_nload_row);
    case FT_MLOAD: return sizeof(frame_mload_row);
    case FT_PDISP: return sizeof(frame_pdisp_row);
    default:
      return shape_of(type) == NOT_ACCEPTED ? 0 : 64;  // reserved types: layout is the caller's
  }
}

// The first argument is ignored, and modes other than 0 and 2 do nothing and return 0. The type
// test in mode 0 protects release, which indexes by type unchecked.
int32_t Q7_COMSET(int32_t, int32_t rows, int32_t count, int32_t type, int32_t mode) {
  if (mode == 0) {
    if (shape_of(type) == NOT_ACCEPTED) {
      char buf[80];
      std::snprintf(buf, sizeof buf, "===<<<<(1) PARA ERROR in Q7_COMSET[%d]\n", type);
      trace_msg(buf);
      return 0;
    }
    release(type);
    return 0;
  }
  if (mode == 2) return allocate(type, rows, count);
  return 0;
}

// Afterwards the block no longer knows the old memory, and a release finds nothing to free; tables
// it still owns must be released beforehand. Type 19 keeps its slot.
int32_t frame_com_clear() {
  frame_common_block& b = frame_tables();
  for (int t = 0; t < FRAME_TYPES; ++t) {
    if (t == 19 || shape_of(t) == NOT_ACCEPTED) continue;
    b.table[t] = nullptr;
    b.rows[t] = 0;
    b.width[t] = 0;
  }
  return 0;
}


// In mode 1 a failure does not stop the remaining requests, and tables already obtained stay
// allocated after -1; mode 0 releases them.
int32_t frame_model_alloc(int32_t mode) {
  static const int types[] = {FT_CI, FT_SI, FT_MT, FT_MI, FT_PL, FT_LI, FT_PD, FT_T7, FT_ML};
  if (mode == 1) {
    int rc = Q7_COMSET(0, 0, 1, FT_HEADER, 2);
    for (int t : types) rc |= Q7_COMSET(0, 0, FRAME_MODEL_ROWS, t, 2);
    rc |= Q7_COMSET(0, 0, FRAME_NAME_ROWS, FT_T25, 2);
    return rc ? -1 : 0;
  }
  if (mode == 0) {
    Q7_COMSET(0, 0, 0, FT_HEADER, 0);
    for (int t : types) Q7_COMSET(0, 0, 0, t, 0);
    Q7_COMSET(0, 0, 0, FT_T25, 0);
  }
  return 0;
}

int32_t frame_model_free() {
  frame_model_alloc(0);
  return 0;
}

namespace {
struct model_counts {
  int32_t nc = 0, ns = 0, ms = 0, mc = 0, lc = 0, llh = 0;
};
// Without a header table the counts are all 0, so the flat tables sized from them get just row 0.
model_counts header_counts() {
  model_counts c;
  if (const frame_header* h = frame_head()) {
    c.nc = h->nc; c.ns = h->ns; c.ms = h->ms; c.mc = h->mc; c.lc = h->lc; c.llh = h->llh;
  }
  return c;
}
}  // namespace

int32_t frame_work_alloc(int32_t mode) {
  static const int types[] = {FT_PD, FT_CTL, FT_NODE, FT_MAT, FT_MEM,
                              FT_SUP, FT_CASE, FT_NLOAD, FT_MLOAD, FT_PDISP};
  if (mode == 1) {
    model_counts c = header_counts();
    int rc = 0;
    // If frame_model_alloc has already filled this slot, its table of FRAME_MODEL_ROWS rows stays
    // and llh has no effect.
    rc |= Q7_COMSET(0, 0, c.llh + 1, FT_PD, 2);
    rc |= Q7_COMSET(0, 0, 1, FT_CTL, 2);
    rc |= Q7_COMSET(0, 0, c.nc + 1, FT_NODE, 2);
    rc |= Q7_COMSET(0, 0, c.ms + 1, FT_MAT, 2);
    rc |= Q7_COMSET(0, 0, c.mc + 1, FT_MEM, 2);
    rc |= Q7_COMSET(0, 0, c.ns + 1, FT_SUP, 2);
    rc |= Q7_COMSET(0, 0, c.lc + 1, FT_CASE, 2);
    rc |= Q7_COMSET(0, c.lc + 1, c.nc + 1, FT_NLOAD, 2);
    rc |= Q7_COMSET(0, c.lc + 1, c.mc + 1, FT_MLOAD, 2);
    rc |= Q7_COMSET(0, c.lc + 1, c.nc + 1, FT_PDISP, 2);
    return rc ? -1 : 0;
  }
  // The list includes FT_PD, so this also releases a table that frame_model_alloc made.
  if (mode == 0)
    for (int t : types) Q7_COMSET(0, 0, 0, t, 0);
  return 0;
}

int32_t frame_result_alloc(int32_t mode) {
  if (mode == 1) {
    model_counts c = header_counts();
    int rc = 0;
    rc |= Q7_COMSET(0, 0, 1, FT_RES_A, 2);
    rc |= Q7_COMSET(0, 0, c.nc + 1, FT_RES_B, 2);
    rc |= Q7_COMSET(0, 0, c.nc + 1, FT_RES_C, 2);
    rc |= Q7_COMSET(0, 0, c.ms + 1, FT_RES_D, 2);
    rc |= Q7_COMSET(0, 0, c.mc + 1, FT_RES_E, 2);
    rc |= Q7_COMSET(0, 0, c.ns + 1, FT_RES_F, 2);
    rc |= Q7_COMSET(0, 0, 1, FT_RES_G, 2);
    rc |= Q7_COMSET(0, 0, c.lc + 1, FT_RES_H, 2);
    // Entries per case, in the order of the enum from FT_RES_I to FT_RES_O; the loop relies on
    // that order. FT_RES_N, for example, is index 5 and takes the member count.
    const int32_t per[] = {c.nc, c.mc, c.nc, c.nc, c.nc, c.mc, c.ns};
    for (int t = FT_RES_I; t <= FT_RES_O; ++t)
      rc |= Q7_COMSET(0, c.lc + 1, per[t - FT_RES_I] + 1, t, 2);
    return rc ? -1 : 0;
  }
  if (mode == 0)
    for (int t = FT_RES_A; t <= FT_RES_O; ++t) Q7_COMSET(0, 0, 0, t, 0);
  return 0;
}
