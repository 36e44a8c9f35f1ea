// Shared state of one data check and the checked access of its steps to the model and the
// lists: every cell, record index and list entry is looked up through these, so that a
// damaged model or list yields findings or nothing, never a read past an array.
#pragma once
#include <cstdint>
#include <cstring>

#include "common/model/model.h"
#include "input/check/check.h"

namespace check_detail {

// A list file read whole for the check: the records of its layout, or none.
struct list_table {
  int file = -1;
  int32_t size = 0;         // record bytes
  int32_t count = 0;        // records held
  unsigned char* rec = nullptr;
  bool loaded = false;      // tried in this check
  bool failed = false;      // memory could not be had
  // Entry e (1-based) exists: within the records and its name's first byte is not 0.
  bool exists(int32_t e) const { return e >= 1 && e <= count && rec[(e - 1) * size] != 0; }
  const unsigned char* at(int32_t e) const { return exists(e) ? rec + (e - 1) * size : nullptr; }
  int16_t i16(int32_t e, int at_byte) const {
    const unsigned char* r = at(e);
    int16_t v = 0;
    if (r && at_byte + 2 <= size) std::memcpy(&v, r + at_byte, 2);
    return v;
  }
};

// The lists the steps read.
enum { L_WLIST, L_GLIST, L_SLIST, L_KLIST, L_TLIST, L_CTLST, L_SLKL, L_MCONC, L_COUNT };

// The list of kind k, loaded at its first use in a check; nullptr when its memory could not
// be had. A file whose record size is not its layout's holds no entries.
const list_table* list_of(int k);

// Steps, each returning its heavy findings plus one when it could not obtain memory.
int step_members();
int step_transfer();
int step_floors();
int step_input();
int step_overlaps();
int step_special_loads();
int step_shape();

// Memory of the steps, from the allocation seam (seam_alloc: tests make it fail there).
void* check_alloc(size_t size);
void check_free(void* p);
// Polygon buffer of the floor-shape step (128 points), held until the check ends.
double* polygon_buffer();

// The heavy count of one check_record_add: 1 for a heavy finding, 0 otherwise.
inline int add(int code, const check_cell* c, int severity, int entry, double value, int kind) {
  return check_record_add(code, c, severity, entry, value, kind) == 1 ? 1 : 0;
}

// A finding of a storey as a whole: placed by the storey's name ("<name>階"), no cell.
int add_storey(int code, int severity, int entry, const char* storey);

// ---- Cells ------------------------------------------------------------------------------
inline idseg_rec* cell_at(int32_t x, int32_t y, int32_t z) { return model_cell(g_model, x, y, z); }
inline uint32_t flags_at(int32_t x, int32_t y, int32_t z) {
  const idseg_rec* s = cell_at(x, y, z);
  return s ? s->flags : 0;
}
inline bool hidden(const idseg_rec& s) { return (s.flags & CELL_HIDDEN) != 0; }
inline bool merged(const idseg_rec& s) { return (s.flags & NODE_MERGED) != 0; }

// The records of a node, an inner edge and an inner panel (common/model's checked accessors).
inline pseg_rec* node_at(int32_t x, int32_t y, int32_t z) { return model_node(g_model, x, y, z); }
inline wseg_rec* edge_at(int32_t x, int32_t y, int32_t z) { return model_edge(g_model, x, y, z); }
inline sseg_rec* panel_at(int32_t x, int32_t y, int32_t z) { return model_panel(g_model, x, y, z); }

// Visits the inner cells x = 1 .. nx2 - 2, y = 1 .. ny2 - 2 of levels z0 .. z1 (z-major,
// then y, then x) whose kind byte is in kinds.
template <class F>
void for_cells(int32_t z0, int32_t z1, uint8_t kinds, F fn) {
  const rcnt_rec& r = g_model.rcnt;
  if (!g_model.idseg) return;
  for (int32_t z = z0; z <= z1; ++z)
    for (int32_t y = 1; y <= r.ny2 - 2; ++y)
      for (int32_t x = 1; x <= r.nx2 - 2; ++x) {
        idseg_rec* s = cell_at(x, y, z);
        if (s && (s->kind & kinds) && (s->kind == CELL_NODE || s->kind == CELL_EDGE ||
                                       s->kind == CELL_PANEL))
          fn(*s, check_cell{x, y, z});
      }
}
inline int32_t levels() { return g_model.rcnt.nz; }

// Wall type of a WLIST entry, beam type of a GLIST entry (0 for a missing entry).
inline int16_t wall_type(int32_t e) {
  const list_table* t = list_of(L_WLIST);
  return t ? t->i16(e, 10) : 0;
}
inline int16_t beam_type(int32_t e) {
  const list_table* t = list_of(L_GLIST);
  return t ? t->i16(e, 10) : 0;
}
inline int32_t low16(int32_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v) & 0xffff); }
inline int32_t high16(int32_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v) >> 16); }

}  // namespace check_detail
