// Grid structure editing: the lattice re-laying, the four edits built on a copy of the model,
// and the after-change pass.
#include <algorithm>
#include <cstring>

#include "common/recfile/catalogue.h"
#include "common/recfile/recfile.h"
#include "common/memload/yaned.h"
#include "input/edit/edit.h"
#include "platform/plat_file.h"
#include "platform/plat_path.h"
#include "platform/plat_text.h"

namespace {

// Reads a whole work file into out. A missing or empty table gives 0 with out empty, so callers
// must check for rows they depend on; -1 means a failed read or a record size that differs from T,
// which would misalign the records after the first.
template <class T>
int table_read(int n, std::vector<T>& out) {
  out.clear();
  const int32_t count = wfc_rcnt(n);
  if (count <= 0) return 0;
  if (wfc_recsize(n) != static_cast<int32_t>(sizeof(T))) {
    comp_logf("work file %d: record size %d, not %zu\n", n, wfc_recsize(n), sizeof(T));
    return -1;
  }
  out.resize(static_cast<size_t>(count));
  return wfc_read(n, 0, count, out.data(), out.size() * sizeof(T)) < 0 ? -1 : 0;
}

// Whether the project holds work file n (opening a missing one would create it).
bool work_file_exists(int n) {
  // A number without a catalogue entry, or a project whose directory cannot be formed, counts as
  // not held.
  char dir[128];
  const wfc_cat_entry* c = wfc_cat_find(n);
  return c && wfc_project_dir(wfc_env.project, dir, sizeof dir) &&
         plat_exists(std::string(dir) + "\\" + c->name + ".DAT");
}

// T must be a plain record, since the bytes are copied as they stand. A null array or a count of 0
// or less copies nothing.
template <class T>
T* copy_array(T* dst, const T* src, int32_t n) {
  if (dst && src && n > 0) std::memcpy(static_cast<void*>(dst), src, sizeof(T) * static_cast<size_t>(n));
  return dst;
}

// The field is zeroed first and the name cut to size - 1 bytes, so the field stays terminated and
// keeps no tail of a longer old name.
void set_name(char* field, size_t size, const char* name) {
  std::memset(field, 0, size);
  std::memcpy(field, name, std::min(size - 1, std::strlen(name)));
}

// The new model's arrays sized by its RCNT, the old records copied in (the new ones zero).
// The IDSEG array is left for the caller to fill.
int alloc_like(grid_edit& e, const model_state& o) {
  // e.m.rcnt must hold its final counts before this call, because the allocation is sized from it.
  // Growing edits raise the counts first; the old records then keep their indices and the added
  // ones form the tail that idseg_grow numbers.
  if (model_alloc(e.m)) return -1;
  const int32_t p = std::min(o.rcnt.pseg_count, e.m.rcnt.pseg_count);
  const int32_t w = std::min(o.rcnt.wseg_count, e.m.rcnt.wseg_count);
  const int32_t s = std::min(o.rcnt.sseg_count, e.m.rcnt.sseg_count);
  const int32_t a = std::min(o.rcnt.aseg_count, e.m.rcnt.aseg_count);
  copy_array(e.m.pseg, o.pseg, p);
  copy_array(e.m.wseg, o.wseg, w);
  copy_array(e.m.wseg2, o.wseg2, w);
  copy_array(e.m.sseg, o.sseg, s);
  copy_array(e.m.aseg, o.aseg, a);
  e.m.ccpm = o.ccpm;
  return 0;
}

// The span counts are stored in two tables; call this after changing them in kibo so that both
// agree.
void spans_to_base(grid_tables& t) {
  t.base2.head.xspans = t.kibo.xspans;
  t.base2.head.yspans = t.kibo.yspans;
}
// The storey counts live in the model's RCNT and in two project tables. Setting the three together
// keeps the lattice and the files in step.
void storeys_to_all(grid_edit& e, int a, int b, int p) {
  e.m.rcnt.above = static_cast<int16_t>(a);
  e.m.rcnt.basement = static_cast<int16_t>(b);
  e.m.rcnt.penthouse = static_cast<int16_t>(p);
  e.t.kibo.storeys = e.t.base2.head.storeys = static_cast<int16_t>(a);
  e.t.kibo.basements = e.t.base2.head.basements = static_cast<int16_t>(b);
  e.t.kibo.penthouses = e.t.base2.head.penthouses = static_cast<int16_t>(p);
}

// The ten roof images of the project when it has a roof data set (else none): 0, -1 when
// they cannot be held, 1 (why set) when the set fails the file check: a change of the
// storeys would write it back with only what could be read.
int roof_load(grid_edit& e, const char** why) {
  // The check runs before the row count is looked at, so a damaged set is refused rather than
  // taken for an absent one.
  if (yaned_check() != 0) {
    if (why) *why = sj("屋根データ YANED.DAT が壊れているため、階の追加・削除はできません");
    return 1;
  }
  if (wfc_rcnt(WF_YANED) < 1) return 0;
  try {
    // Running out of memory here is turned into -1, so the edit ends as a failure and no exception
    // reaches its caller.
    e.roof = yane_images(YANE_FLOORS);
  } catch (...) {
    e.roof.clear();
    return -1;
  }
  yaned_unpack_held(e.roof.data());
  return 0;
}

// Node elevations and level entries from the storey table (every node on its level's
// elevation), the total height.
void levels_from_table(model_state& m, const std::vector<wkai_rec>& kai) {
  // Needs at least g.nz + 1 storey rows. Unlike grid_coord_rebuild, which shifts existing nodes
  // and so keeps their offset from the level, this puts the level's nodes exactly on its
  // elevation.
  const grid_lattice g = m.grid();
  const int32_t c = static_cast<int32_t>(kai.size());
  int32_t e = 0;
  for (int32_t z = 0; z < g.nz; ++z) {
    // The table runs from the top down and its last row belongs to no level. With 3 levels and c =
    // 4, level 0 reads row 2, level 1 row 1 and level 2 row 0.
    const wkai_rec& row = kai[static_cast<size_t>(c - 2 - z)];
    const int32_t ai = m.idseg[g.cell(0, 0, z)].index;
    if (ai >= 0 && ai < m.rcnt.aseg_count) {
      std::memset(m.aseg[ai].name, 0, sizeof m.aseg[ai].name);
      std::memcpy(m.aseg[ai].name, row.beam_level, 5);
      m.aseg[ai].name_end = 0;
      m.aseg[ai].pos = e;
    }
    // Nodes sit at odd x and y; the first and last column and row are margins. With 3 X lines nx2
    // is 7, so nodes are at 1, 3 and 5, edges between them at 2 and 4, and margins at 0 and 6.
    for (int32_t y = 1; y < g.ny2 - 1; y += 2)
      for (int32_t x = 1; x < g.nx2 - 1; x += 2) {
        const int32_t i = m.idseg[g.cell(x, y, z)].index;
        if (i >= 0 && i < m.rcnt.pseg_count) m.pseg[i].z = e;
      }
    // A row's height is the rise from its level to the next, so it is added after the level has
    // been placed.
    e += row.height;
  }
  m.rcnt.height = e;
}

const char* refused() { return sj("処理出来ません"); }

}  // namespace

// The edit owns the arrays of its model copy, so dropping an edit that was not taken over frees
// them.
grid_edit::~grid_edit() { model_release(m); }

// Only the WKIBO row is required; a missing WEBASE2 row becomes a zero record. The storey and span
// tables may come back empty with a result of 0, so the edits compare their sizes with the lattice
// before indexing them.
int grid_tables_read(grid_tables& t) {
  std::vector<wkibo_rec> kibo;
  std::vector<webase2_rec> base2;
  if (table_read(WF_WKIBO, kibo) != 0 || kibo.empty()) return -1;
  if (table_read(WF_WEBASE2, base2) != 0) return -1;
  if (table_read(WF_WKAI, t.kai) != 0 || table_read(WF_WSPX, t.spx) != 0 ||
      table_read(WF_WSPY, t.spy) != 0)
    return -1;
  t.kibo = kibo[0];
  t.base2 = base2.empty() ? webase2_rec{} : base2[0];
  return 0;
}

// Returns null on success, else the allocator's message. dst is released first, so it must not be
// src, and its former contents are lost even when the allocation fails. The counts are set before
// model_alloc because they size the arrays.
const char* model_clone(const model_state& src, model_state& dst) {
  model_release(dst);
  dst.rcnt = src.rcnt;
  dst.ccpm = src.ccpm;
  if (const char* bad = model_alloc(dst)) return bad;
  const rcnt_rec& r = src.rcnt;
  copy_array(dst.idseg, src.idseg, r.idseg_count);
  copy_array(dst.pseg, src.pseg, r.pseg_count);
  copy_array(dst.wseg, src.wseg, r.wseg_count);
  copy_array(dst.wseg2, src.wseg2, r.wseg_count);
  copy_array(dst.sseg, src.sseg, r.sseg_count);
  copy_array(dst.aseg, src.aseg, r.aseg_count);
  return nullptr;
}

// ---- Lattice re-laying ------------------------------------------------------------------

int idseg_shrink(const rcnt_rec& old, const idseg_rec* src, idseg_rec* out, int axis,
                 int32_t x, int32_t y, int32_t z, int side) {
  // Copies the cells in storage order (x fastest, then y, then level) and leaves out a pair of
  // columns, a pair of rows or one level. Indices are carried over unchanged, so the element
  // records need no renumbering.
  const int32_t nx2 = old.nx2, ny2 = old.ny2, nz = old.nz2;
  // A line goes together with one neighbouring edge column, which keeps the odd and even columns
  // alternating. For the line at x = 3, side 0 drops columns 3 and 4, side 1 drops 2 and 3. At an
  // outer line the caller must choose the side facing inwards, or a margin column would go.
  const int32_t c0 = side == 0 ? x : x - 1, r0 = side == 0 ? y : y - 1;
  int64_t n = 0;
  for (int32_t k = 0; k < nz; ++k) {
    // Levels are not doubled as lines are, so a single layer is the whole level.
    if (axis == 2 && k == z) continue;
    for (int32_t j = 0; j < ny2; ++j) {
      if (axis == GRID_Y && (j == r0 || j == r0 + 1)) continue;
      for (int32_t i = 0; i < nx2; ++i) {
        if (axis == GRID_X && (i == c0 || i == c0 + 1)) continue;
        out[n++] = src[static_cast<int64_t>(nx2) * (j + static_cast<int64_t>(ny2) * k) + i];
      }
    }
  }
  // The count proves that the full pair or level was found inside the old lattice; a position
  // partly outside it would leave too many cells.
  const int64_t want = static_cast<int64_t>(nx2 - (axis == GRID_X ? 2 : 0)) *
                       (ny2 - (axis == GRID_Y ? 2 : 0)) * (nz - (axis == 2 ? 1 : 0));
  return n == want ? 0 : -1;
}

int idseg_grow(const rcnt_rec& old, const idseg_rec* src, idseg_rec* out, int axis, int32_t x,
               int32_t y, int32_t z, int side) {
  // Copies the old cells in storage order and adds the new ones right behind the column, row or
  // level they follow. out must already be sized for the grown lattice.
  const int32_t nx2 = old.nx2, ny2 = old.ny2, nz = old.nz2;
  // Fresh indices start at the old counts, so new cells point at the zeroed records that
  // alloc_like leaves at the end of the arrays. The caller must have raised the counts by exactly
  // the number handed out here.
  int32_t next_node = old.pseg_count, next_edge = old.wseg_count, next_panel = old.sseg_count;
  int64_t n = 0;
  // A new cell of the given kind (0 empty) with a fresh index of that kind.
  auto put = [&](uint8_t kind) {
    idseg_rec c{};
    if (kind) {
      // The real kind merely selects the counter. The cell itself is marked as inserted so that
      // grid_coord_rebuild can tell new nodes from old ones; grid_after_change later restores the
      // kind from the position.
      c.kind = CELL_INSERTED;
      c.index = kind == CELL_NODE ? next_node++ : kind == CELL_EDGE ? next_edge++ : next_panel++;
    }
    out[n++] = c;
  };
  auto put_marked = [&]() {  // inserted, no record (margin rows of a new level)
    idseg_rec c{};
    c.kind = CELL_INSERTED;
    out[n++] = c;
  };
  const int32_t new_nx2 = nx2 + (axis == GRID_X ? 2 : 0);
  // The new pair goes behind the line's node column on side 0 and before it on side 1. For x = 3,
  // side 0 gives new columns 4 (even) and 5 (odd), and old column 4 becomes 6; side 1 gives new
  // columns 3 and 4, and the old node column becomes 5.
  const int32_t cstar = side == 0 ? x : x - 1, rstar = side == 0 ? y : y - 1;
  for (int32_t k = 0; k < nz; ++k) {
    for (int32_t j = 0; j < ny2; ++j) {
      for (int32_t i = 0; i < nx2; ++i) {
        out[n++] = src[static_cast<int64_t>(nx2) * (j + static_cast<int64_t>(ny2) * k) + i];
        if (axis == GRID_X && i == cstar) {
          const bool filled = cstar != 0 && j != 0 && j < ny2 - 1 && cstar < new_nx2 - 1;
          if (!filled) {
            put(0);
            put(0);
          } else {
            // The two new cells take the kinds of an even and an odd column, in side order.
            put(grid_lattice::kind_at(side == 0 ? 0 : 1, j));
            put(grid_lattice::kind_at(side == 0 ? 1 : 0, j));
          }
        }
      }
      // The pair is written once row rstar is complete, since the output is filled strictly in
      // storage order.
      if (axis == GRID_Y && j == rstar)
        for (int row = 0; row < 2; ++row)
          for (int32_t i = 0; i < nx2; ++i) {
            if (i == 0 || i == nx2 - 1) {
              put(0);
              continue;
            }
            // The two new rows take the kinds of an even and an odd row, in side order.
            const bool even_row = (row == 0) == (side == 0);
            put(grid_lattice::kind_at(i, even_row ? 0 : 1));
          }
    }
    // The new layer follows layer z, so it becomes level z + 1 and the layers above move up by
    // one.
    if (axis == 2 && k == z)
      for (int32_t j = 0; j < ny2; ++j)
        for (int32_t i = 0; i < nx2; ++i) {
          if (i == 0 || i == nx2 - 1) {
            put(0);
          } else if (j == 0 || j == ny2 - 1) {
            put_marked();
          } else {
            put(grid_lattice::kind_at(i, j));
          }
        }
  }
  // Confirms that the insertion position was met once for each level, or once for a new level; a
  // position outside the lattice leaves the count short.
  const int64_t want = static_cast<int64_t>(new_nx2) * (ny2 + (axis == GRID_Y ? 2 : 0)) *
                       (nz + (axis == 2 ? 1 : 0));
  return n == want ? 0 : -1;
}

// Renumbers the axis entries and places lines and levels from the tables. Inserted nodes get the
// table position; old nodes beyond them move by dx, dy or dz, or stay put when keep is set. Must
// run after idseg_grow and before grid_after_change, which wipes the inserted marks it relies on.
int grid_coord_rebuild(model_state& m, const grid_tables& t, int32_t dx, int32_t dy, int32_t dz,
                       int keep) {
  const grid_lattice g = m.grid();
  // The storey table needs one row more than there are levels, because the topmost level reads row
  // c - 2 - (nz - 1), which must not fall below 0.
  if (static_cast<int32_t>(t.kai.size()) < g.nz + 1 || static_cast<int32_t>(t.spx.size()) < g.nx ||
      static_cast<int32_t>(t.spy.size()) < g.ny)
    return -1;
  // 1. Axis indices of the margin cells: X lines, Y lines, levels.
  int32_t a = 0;
  // The entries are numbered afresh because an inserted line falls in the middle of the sequence.
  // With 3 X lines, 2 Y lines and 2 levels, X takes 0 to 2, Y 3 to 4 and the levels 5 to 6.
  for (int32_t x = 1; x < g.nx2; x += 2) m.idseg[g.cell(x, 0, 0)].index = a++;
  for (int32_t y = 1; y < g.ny2; y += 2) m.idseg[g.cell(0, y, 0)].index = a++;
  for (int32_t z = 0; z < g.nz; ++z) m.idseg[g.cell(0, 0, z)].index = a++;
  // Checked before the first axis entry is written, so the numbering cannot run past the array.
  if (a > m.rcnt.aseg_count) return -1;
  auto axis_entry = [&](int32_t ai, const char* name, int32_t pos) {
    aseg_rec& r = m.aseg[ai];
    std::memset(r.name, 0, sizeof r.name);
    std::memcpy(r.name, name, 5);
    r.name_end = 0;
    r.pos = pos;
  };
  // Gives null for a cell whose index lies outside the node records; the passes below skip such
  // cells.
  auto node = [&](int32_t x, int32_t y, int32_t z) -> pseg_rec* {
    const idseg_rec& c = m.idseg[g.cell(x, y, z)];
    return c.index >= 0 && c.index < m.rcnt.pseg_count ? &m.pseg[c.index] : nullptr;
  };
  // 2. Levels.
  const int32_t c = static_cast<int32_t>(t.kai.size());
  int32_t e = 0;
  // Turns true at the first inserted node. As levels are visited upwards, nodes below the new
  // level stay and those above it are raised by dz, keeping their own deviation from the level.
  bool met = false;
  for (int32_t z = 0; z < g.nz; ++z) {
    const wkai_rec& row = t.kai[static_cast<size_t>(c - 2 - z)];
    axis_entry(m.idseg[g.cell(0, 0, z)].index, row.beam_level, e);
    for (int32_t y = 1; y < g.ny2 - 1; y += 2)
      for (int32_t x = 1; x < g.nx2 - 1; x += 2) {
        pseg_rec* p = node(x, y, z);
        if (!p) continue;
        if (m.idseg[g.cell(x, y, z)].kind == CELL_INSERTED) {
          p->z = e;
          met = true;
        } else if (met && !keep) {
          p->z += dz;
        }
      }
    e += row.height;
  }
  m.rcnt.height = e;
  // 3, 4. X lines, then Y lines.
  for (int dir = 0; dir < 2; ++dir) {
    const std::vector<wspn_rec>& tab = dir == 0 ? t.spx : t.spy;
    const int32_t lines = dir == 0 ? g.nx : g.ny;
    const int32_t d = dir == 0 ? dx : dy;
    e = 0;
    // Reset for each direction; a mark left from the levels or the X pass would shift nodes lying
    // before the new line.
    met = false;
    for (int32_t i = 0; i < lines; ++i) {
      const int32_t l = 2 * i + 1;
      axis_entry(m.idseg[dir == 0 ? g.cell(l, 0, 0) : g.cell(0, l, 0)].index, tab[i].name, e);
      for (int32_t z = 0; z < g.nz; ++z)
        for (int32_t k = 1; k < (dir == 0 ? g.ny2 : g.nx2) - 1; k += 2) {
          const int32_t x = dir == 0 ? l : k, y = dir == 0 ? k : l;
          pseg_rec* p = node(x, y, z);
          if (!p) continue;
          int32_t& v = dir == 0 ? p->x : p->y;
          if (m.idseg[g.cell(x, y, z)].kind == CELL_INSERTED) {
            v = e;
            met = true;
          } else if (met && !keep) {
            v += d;
          }
        }
      // Entry i + 1 holds the distance from line i, and the span of entry 0 is not used here.
      // Spans of 6000 and 5000 in entries 1 and 2 put the lines at 0, 6000 and 11000, the last
      // being the total length.
      if (i + 1 < lines) e += tab[i + 1].span;
    }
    (dir == 0 ? m.rcnt.len_x : m.rcnt.len_y) = e;
  }
  return 0;
}

// Brings a re-laid model back to its normal form: cell kinds from their positions, load extents
// cut to the lattice, and defaults in the new edge records. The inserted marks are lost, so
// coordinates must be rebuilt beforehand.
int grid_after_change(model_state& m) {
  const grid_lattice g = m.grid();
  for (int32_t z = 0; z < g.nz; ++z)
    for (int32_t y = 0; y < g.ny2; ++y)
      for (int32_t x = 0; x < g.nx2; ++x) m.idseg[g.cell(x, y, z)].kind = grid_lattice::kind_at(x, y);
  for (int32_t z = 0; z < g.nz; ++z)
    for (int32_t y = 1; y < g.ny2 - 1; ++y)
      for (int32_t x = 1; x < g.nx2 - 1; ++x) {
        if (grid_lattice::kind_at(x, y) != CELL_EDGE) continue;
        const idseg_rec& c = m.idseg[g.cell(x, y, z)];
        if (c.index < 0 || c.index >= m.rcnt.wseg_count) continue;
        wseg_rec& w = m.wseg[c.index];
        for (int l = 0; l < 4; ++l) {
          if (!(c.flags & (EDGE_LOAD0 << l))) continue;
          int32_t& slot = w.slot[WS_LOAD0 + l];
          // The upper 16 bits of a load slot count the further edges the load reaches over, the
          // lower 16 bits are kept as they are. The unsigned shift keeps a set top bit from giving
          // a negative extent.
          const int32_t ext = static_cast<int32_t>(static_cast<uint32_t>(slot) >> 16);
          if (ext == 0) continue;
          int32_t cut = ext;
          // The last edge column is nx2 - 3. With nx2 = 7 an edge at x = 2 may reach one edge
          // further, to 4; an extent of 2 would end at 6, in the margin, and is cut to (7 - 3 - 2)
          // / 2 = 1. Edges along y follow the same rule with ny2.
          if (!edge_along_x(x, y)) {
            if (y + 2 * ext >= g.ny2 - 2) cut = (g.ny2 - 3 - y) / 2;
          } else if (x + 2 * ext >= g.nx2 - 2) {
            cut = (g.nx2 - 3 - x) / 2;
          }
          if (cut < 0) cut = 0;
          slot = static_cast<int32_t>((static_cast<uint32_t>(cut) << 16) |
                                      (static_cast<uint32_t>(slot) & 0xffffu));
        }
        // Edge records added by an insertion are zero, so they receive the value 1 here; slots
        // already filled are left alone.
        for (int s : {WS_MLWLL, WS_MLGIR, WS_SLOT13})
          if (w.slot[s] == 0) w.slot[s] = 1;
      }
  return 0;
}

// ---- The edits ------------------------------------------------------------------------------

int grid_line_delete_build(grid_edit& e, int axis, int32_t line, int side, const char** why) {
  // Returns 1 with the edit built, 0 when there is nothing to do or it is refused, -1 on failure.
  // The work is done in e while g_model is just read, so e may be half changed unless the result
  // is 1 and must then be dropped.
  const model_state& o = g_model;
  if (!o.idseg) return -1;
  const grid_lattice g = o.grid();
  const int32_t lines = axis == GRID_X ? g.nx : g.ny;
  if (line < 0 || line >= lines || lines <= 2) return 0;  // one span only: nothing to do
  // An outer line has a span on one side, so the requested side is overridden; otherwise
  // idseg_shrink would take a margin column or row.
  if (line == 0) side = 0;
  if (line == lines - 1) side = 1;
  if (grid_tables_read(e.t) != 0) return -1;
  std::vector<wspn_rec>& tab = axis == GRID_X ? e.t.spx : e.t.spy;
  // Index of the table entry for the span that goes with the line: the one after it on side 0, the
  // one before it on side 1.
  const int32_t s = side == 0 ? line + 1 : line;
  if (s < 1 || s >= static_cast<int32_t>(tab.size()) ||
      static_cast<int32_t>(tab.size()) != lines) {
    if (why) *why = sj("だめです");
    return 0;
  }
  // The per-element overrides of the walls beyond follow them by one span (a file of another
  // record size is left alone).
  if (work_file_exists(WF_WL_SQAR) && table_read(WF_WL_SQAR, e.sqar) == 0 && !e.sqar.empty()) {
    sqar_line_shift(o, e.sqar, -1, axis, s);
    e.write_sqar = true;
  }
  e.m.rcnt = o.rcnt;
  rcnt_rec& r = e.m.rcnt;
  int32_t offset = 0;
  int32_t& extent = axis == GRID_X ? r.len_x : r.len_y;
  if (line == 0) {
    offset = -tab[0].span;
    extent += offset;
  } else if (line == lines - 1) {
    extent -= tab[static_cast<size_t>(line)].span;
  }
  const wspn_rec removed = tab[static_cast<size_t>(line)];
  tab.erase(tab.begin() + line);
  if (line < static_cast<int32_t>(tab.size())) tab[static_cast<size_t>(line)].span += removed.span;
  if (axis == GRID_X) {
    --r.nx;
    r.nx2 = 2 * r.nx + 1;
    --e.t.kibo.xspans;
  } else {
    --r.ny;
    r.ny2 = 2 * r.ny + 1;
    --e.t.kibo.yspans;
  }
  spans_to_base(e.t);
  e.write_webase = true;
  e.drop_stor = true;
  r.idseg_count = r.nx2 * r.ny2 * r.nz2;
  // The element counts stay as they were: records of the dropped cells remain in the arrays
  // without a cell, and the indices of the remaining cells stay valid.
  if (alloc_like(e, o) != 0) return -1;
  const int32_t px = axis == GRID_X ? 2 * line + 1 : 0, py = axis == GRID_Y ? 2 * line + 1 : 0;
  if (idseg_shrink(o.rcnt, o.idseg, e.m.idseg, axis, px, py, 0, side) != 0) return -1;
  if (offset != 0) {
    const grid_lattice ng = e.m.grid();
    for (int32_t z = 0; z < ng.nz; ++z)
      for (int32_t y = 1; y < ng.ny2 - 1; y += 2)
        for (int32_t x = 1; x < ng.nx2 - 1; x += 2) {
          if ((axis == GRID_X && x < px) || (axis == GRID_Y && y < py)) continue;
          const int32_t i = e.m.idseg[ng.cell(x, y, z)].index;
          if (i < 0 || i >= r.pseg_count) continue;
          (axis == GRID_X ? e.m.pseg[i].x : e.m.pseg[i].y) += offset;
        }
  }
  return 1;
}

namespace {

// A new grid line after line `line` of `axis`: a grid line added at distance d on `side`, or
// (divide) a division of the span after the line at d from it, which moves no existing node.
int line_insert_build(grid_edit& e, int axis, int32_t line, int side, int32_t d, bool divide,
                      const char** why) {
  // Shared by grid_line_add_build and span_insert_build, with the same results as
  // grid_line_delete_build. The order matters: tables, then counts, then allocation, then cells,
  // then coordinates, each step using the one before.
  const model_state& o = g_model;
  if (!o.idseg) return -1;
  const grid_lattice g = o.grid();
  const int32_t lines = axis == GRID_X ? g.nx : g.ny;
  if (line < 0 || line >= lines) return 0;
  if (grid_tables_read(e.t) != 0) return -1;
  std::vector<wspn_rec>& tab = axis == GRID_X ? e.t.spx : e.t.spy;
  const int32_t s = line + 1;
  // A distance of 0 or less would make coincident or reversed lines; more than the system's
  // span limit would overrun every table sized for it.
  if (d <= 0 || lines - 1 >= MAX_SPANS || s < 1 || s > static_cast<int32_t>(tab.size()) ||
      static_cast<int32_t>(tab.size()) != lines || (axis == GRID_X && side == 1 && line == 0) ||
      (divide && s >= lines)) {
    if (why) *why = refused();
    return 0;
  }
  // The remaining part must be longer than 0, so d has to be smaller than the span being divided.
  if (divide && d >= tab[static_cast<size_t>(s)].span) {
    if (why) *why = sj("スパン長を超えています");
    return 0;
  }
  e.m.rcnt = o.rcnt;
  rcnt_rec& r = e.m.rcnt;
  const int32_t nxl = o.rcnt.nx, nyl = o.rcnt.ny, nz = o.rcnt.nz;
  wspn_rec add{};
  // Beyond the last line the new entry inherits that line's other fields; elsewhere they start at
  // zero. Name and span are overwritten just below.
  if (!divide && side == 1 && line == lines - 1) add = tab[static_cast<size_t>(line)];
  set_name(add.name, sizeof add.name, "addit");
  add.span = d;
  if (side == 1) {
    std::memcpy(add.name, tab[static_cast<size_t>(line)].name, sizeof add.name);
    set_name(tab[static_cast<size_t>(line)].name, sizeof add.name, "addit");
  }
  // The two parts add up to the old span: 5000 divided at 2000 becomes 2000 and 3000, and the
  // lines beyond stay where they are.
  if (divide) tab[static_cast<size_t>(s)].span -= d;
  tab.insert(tab.begin() + s, add);
  e.write_webase = divide;
  // The lines across the new one: NYL for a new X line, NXL for a Y line.
  const int32_t across = axis == GRID_X ? nyl : nxl;
  ++(axis == GRID_X ? r.nx : r.ny);
  (axis == GRID_X ? r.nx2 : r.ny2) += 2;
  ++(axis == GRID_X ? e.t.kibo.xspans : e.t.kibo.yspans);
  // These must match the indices idseg_grow gives out. With 3 lines across and 2 levels the new
  // pair holds 6 nodes, 10 edges and 4 panels: per level 3 nodes and 2 edges on the line, 3 edges
  // and 2 panels beside it.
  r.pseg_count += across * nz;
  r.wseg_count += (2 * across - 1) * nz;
  r.sseg_count += (across - 1) * nz;
  r.aseg_count += 1;
  r.idseg_count = r.nx2 * r.ny2 * r.nz2;
  spans_to_base(e.t);
  if (alloc_like(e, o) != 0) return -1;
  const int32_t px = axis == GRID_X ? 2 * line + 1 : 0, py = axis == GRID_Y ? 2 * line + 1 : 0;
  if (idseg_grow(o.rcnt, o.idseg, e.m.idseg, axis, px, py, 0, side) != 0) return -1;
  if (grid_coord_rebuild(e.m, e.t, axis == GRID_X ? d : 0, axis == GRID_Y ? d : 0, 0,
                         divide ? 1 : 0) != 0)
    return -1;
  return 1;
}

}  // namespace

int grid_line_add_build(grid_edit& e, int axis, int32_t line, int side, int32_t d,
                        const char** why) {
  return line_insert_build(e, axis, line, side, d, false, why);
}

int span_insert_build(grid_edit& e, int32_t x, int32_t y, int dir, int32_t d, const char** why) {
  const grid_lattice g = g_model.grid();
  if (!g_model.idseg || x < 1 || y < 1 || x > g.nx2 - 2 || y > g.ny2 - 2 ||
      grid_lattice::kind_at(x, y) != CELL_NODE)
    return 0;
  const int axis = dir == 0 ? GRID_Y : GRID_X;
  const int r = line_insert_build(e, axis, axis == GRID_X ? (x - 1) / 2 : (y - 1) / 2, 0, d,
                                  true, why);
  if (r != 1) return r;
  // The coordinates are already set, so the inserted marks can give way to real kinds.
  grid_after_change(e.m);
  // Walls and beams across the divided span continue over both halves; an opening moves to
  // the half next to the reference line.
  model_state& m = e.m;
  const grid_lattice ng = m.grid();
  for (int32_t z = 0; z < ng.nz; ++z)
    for (int32_t k = 1; k < (dir == 0 ? ng.nx2 : ng.ny2) - 1; k += 2) {
      // The new edge and node rows lie at y + 1 and y + 2, which pushes the old edge row to y + 3.
      // For y = 3, the new half is at row 4 and the old one, with its data, at row 6.
      idseg_rec& src = dir == 0 ? m.at(k, y + 3, z) : m.at(x + 3, k, z);
      idseg_rec& dst = dir == 0 ? m.at(k, y + 1, z) : m.at(x + 1, k, z);
      if (src.index < 0 || src.index >= m.rcnt.wseg_count || dst.index < 0 ||
          dst.index >= m.rcnt.wseg_count)
        continue;
      wseg_rec& ws = m.wseg[src.index];
      wseg_rec& wd = m.wseg[dst.index];
      if (src.flags & EDGE_WALL) {
        dst.flags |= EDGE_WALL;
        wd.slot[WS_WALL] = ws.slot[WS_WALL];
      }
      if (src.flags & EDGE_BEAM) {
        dst.flags |= EDGE_BEAM;
        wd.slot[WS_BEAM] = ws.slot[WS_BEAM];
      }
      // An opening must exist once, so its flag and slot are cleared in the old half after being
      // handed over, whereas walls and beams stay in both.
      if (src.flags & EDGE_OPENING) {
        dst.flags |= EDGE_OPENING;
        wd.slot[WS_OPENING] = ws.slot[WS_OPENING];
        src.flags &= ~EDGE_OPENING;
        ws.slot[WS_OPENING] = 0;
      }
      wd.outer = ws.outer;
      wd.slot[WS_END_COLUMNS] = 3;
    }
  return 1;
}

int grid_storey_delete_build(grid_edit& e, int32_t z, const char** why) {
  (void)why;
  const model_state& o = g_model;
  if (!o.idseg) return -1;
  const int32_t nz = o.rcnt.nz;
  // Level 0 cannot be deleted, and at least two levels must remain.
  if (nz <= 2 || z <= 0 || z >= nz) return 0;
  if (grid_tables_read(e.t) != 0) return -1;
  const int32_t c = static_cast<int32_t>(e.t.kai.size());
  if (c != nz + 1) {
    if (why) *why = refused();
    return 0;
  }
  // Level z closes the storey below it, counted from the bottom: basements, storeys, penthouses.
  // With b = 1, a = 3 and p = 1, level 1 takes a basement, levels 2 to 4 a storey and level 5 the
  // penthouse.
  int a = e.t.kibo.storeys, b = e.t.kibo.basements, p = e.t.kibo.penthouses;
  if (z > a + b)
    --p;
  else if (b == 0 || z > b)
    --a;
  else
    --b;
  if (a < 1 || p < 0 || b < 0) {
    if (why) *why = refused();
    return 0;
  }
  e.m.rcnt = o.rcnt;
  rcnt_rec& r = e.m.rcnt;
  --r.nz;
  r.nz2 = r.nz;
  storeys_to_all(e, a, b, p);
  // Level z itself reads row c - 2 - z, so this is the row of level z - 1, whose height is the
  // rise up to z. The levels above therefore come down by that height.
  e.t.kai.erase(e.t.kai.begin() + (c - 1 - z));
  if (const int roof = roof_load(e, why); roof != 0) return roof > 0 ? 0 : -1;
  if (!e.roof.empty()) roof_images_shift(e.roof.data(), z, -1, r.nz);
  e.write_webase = true;
  e.drop_stor = true;
  e.storeys_changed = true;
  r.idseg_count = r.nx2 * r.ny2 * r.nz2;
  if (alloc_like(e, o) != 0) return -1;
  if (idseg_shrink(o.rcnt, o.idseg, e.m.idseg, 2, 0, 0, z, 0) != 0) return -1;
  // Runs on the shrunken cells and the shortened table, which again agree as one row more than
  // levels.
  levels_from_table(e.m, e.t.kai);
  return 1;
}

int grid_storey_add_build(grid_edit& e, int32_t z, int32_t d, int kind, const char** why) {
  const model_state& o = g_model;
  if (!o.idseg) return -1;
  const int32_t nz = o.rcnt.nz;
  if (grid_tables_read(e.t) != 0) return -1;
  int a = e.t.kibo.storeys, b = e.t.kibo.basements, p = e.t.kibo.penthouses;
  // Tested before the new storey is counted, so the total may reach MAX_STOREYS but not pass it.
  if (a + b + p > MAX_STOREYS - 1) {
    if (why) *why = sj("最大２０階までです");
    return 0;
  }
  if (z <= 0 || z >= nz) return 0;
  const int32_t c = static_cast<int32_t>(e.t.kai.size());
  if (c != nz + 1) {
    if (why) *why = refused();
    return 0;
  }
  wkai_rec row{};
  set_name(row.beam_level, sizeof row.beam_level, "addit");
  set_name(row.storey, sizeof row.storey, "addit");
  row.height = d;
  row.kind = 0;
  row.wall_height = d;
  (kind == 0 ? a : kind == 1 ? b : p) += 1;
  // The row lands directly below that of old level z in the top-down table. With nz = 3 and z = 1
  // it goes in at index 2 and is read for level 1; the old row then serves level 2, the new layer,
  // which lies d higher.
  e.t.kai.insert(e.t.kai.begin() + (nz - z), row);
  e.m.rcnt = o.rcnt;
  rcnt_rec& r = e.m.rcnt;
  const int32_t nxl = r.nx, nyl = r.ny;
  ++r.nz;
  r.nz2 = r.nz;
  // One full layer of records, matching what idseg_grow numbers. For 3 by 2 lines that is 6 nodes,
  // 4 + 3 = 7 edges and 2 panels.
  r.pseg_count += nxl * nyl;
  r.wseg_count += nyl * (nxl - 1) + nxl * (nyl - 1);
  r.sseg_count += (nxl - 1) * (nyl - 1);
  r.aseg_count += 1;
  r.idseg_count = r.nx2 * r.ny2 * r.nz2;
  storeys_to_all(e, a, b, p);
  if (const int roof = roof_load(e, why); roof != 0) return roof > 0 ? 0 : -1;
  if (!e.roof.empty()) roof_images_shift(e.roof.data(), z, -2, r.nz);
  e.storeys_changed = true;
  if (alloc_like(e, o) != 0) return -1;
  if (idseg_grow(o.rcnt, o.idseg, e.m.idseg, 2, 0, 0, z, 0) != 0) return -1;
  // Passing d as dz raises the old nodes above the new level by the height of the added storey.
  if (grid_coord_rebuild(e.m, e.t, 0, 0, d, 0) != 0) return -1;
  return 1;
}
