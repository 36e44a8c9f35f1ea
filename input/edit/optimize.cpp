// Storey copy, data optimisation and the span division's node checks.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/recfile/recfile.h"
#include "input/edit/edit.h"
#include "input/place/place.h"
#include "input/shell/shell.h"
#include "input/tables/tables.h"
#include "toolkit/plat_msgbox.h"
#include "platform/plat_text.h"

namespace {

bool inside(const grid_lattice& g, int32_t x, int32_t y, int32_t z) {
  return x >= 1 && y >= 1 && z >= 0 && x <= g.nx2 - 2 && y <= g.ny2 - 2 && z < g.nz;
}

// Compact one record array: `used(i)` by the cells of `cells` (their index fields), holes
// filled from the first cell beyond the kept range in one forward pass. remap gets old ->
// new for the records moved. The number of records in use, -1 when it exceeds `limit`.
template <class Rec, class Extra>
int32_t compact(model_state& m, const std::vector<int32_t>& cells, Rec* rec, int32_t n,
                int32_t limit, std::vector<int32_t>& remap, Extra&& also_move, bool& changed) {
  // Example: with n = 6 and records 0, 2 and 5 in use, in_use is 3. Record 1 is the one hole below
  // 3, so record 5 moves there, remap[5] becomes 1, and records 0 and 2 stay. There are as many
  // holes below in_use as used records at or beyond it.
  std::vector<uint8_t> used(static_cast<size_t>(n), 0);
  for (int32_t c : cells) {
    const int32_t i = m.idseg[c].index;
    if (i >= 0 && i < n) used[static_cast<size_t>(i)] = 1;
  }
  int32_t in_use = 0;
  for (uint8_t u : used) in_use += u;
  // Nothing has been written yet at this point, so a refusal leaves records and cells as they
  // were.
  if (in_use > limit) return -1;
  remap.assign(static_cast<size_t>(n), -1);
  // Each record starts out mapped to itself. For an index at or beyond in_use, a remap value below
  // in_use therefore proves that the record was already moved, which the search below relies on.
  for (int32_t i = 0; i < n; ++i) remap[static_cast<size_t>(i)] = i;
  size_t cursor = 0;
  for (int32_t hole = 0; hole < in_use; ++hole) {
    if (used[static_cast<size_t>(hole)]) continue;
    // The next cell whose record lies beyond the kept range; cells sharing a record already
    // moved follow it.
    for (; cursor < cells.size(); ++cursor) {
      // The cursor can go forward without returning, because a cell it has passed either needed no
      // change or was already redirected.
      idseg_rec& c = m.idseg[cells[cursor]];
      if (c.index < in_use || c.index >= n) continue;
      if (remap[static_cast<size_t>(c.index)] < in_use) {
        c.index = remap[static_cast<size_t>(c.index)];
        continue;
      }
      break;
    }
    if (cursor == cells.size()) break;
    idseg_rec& c = m.idseg[cells[cursor]];
    // c.index is still the old number here. The copy, also_move and remap need it, so the cell is
    // redirected after them.
    rec[hole] = rec[c.index];
    also_move(hole, c.index);
    remap[static_cast<size_t>(c.index)] = hole;
    c.index = hole;
    used[static_cast<size_t>(hole)] = 1;
    changed = true;
  }
  for (; cursor < cells.size(); ++cursor) {  // the rest of the cells that share moved records
    idseg_rec& c = m.idseg[cells[cursor]];
    if (c.index >= in_use && c.index < n) c.index = remap[static_cast<size_t>(c.index)];
  }
  // The callers set the record count to limit afterwards, so a different n counts as a change even
  // when no record moved.
  if (n != limit) changed = true;
  return in_use;
}

}  // namespace

// Packs the node, edge and panel records in turn and sets their counts to those of the lattice.
// Returns 1 when something changed, 0 when not, and -1 when an array has more records in use than
// the lattice allows. A -1 may come after an earlier array was already packed, so the caller
// should pass a copy, as data_optimize does.
int data_optimize_model(model_state& m) {
  const grid_lattice g = m.grid();
  std::vector<int32_t> nodes, edges, panels;
  for (int32_t z = 0; z < g.nz; ++z)
    for (int32_t y = 0; y < g.ny2; ++y)
      for (int32_t x = 0; x < g.nx2; ++x) {
        const int32_t c = g.cell(x, y, z);
        const uint8_t k = grid_lattice::kind_at(x, y);
        if (k == CELL_NODE && m.idseg[c].kind == CELL_NODE) nodes.push_back(c);
        else if (k == CELL_EDGE && g.inner_edge(x, y)) edges.push_back(c);
        else if (k == CELL_PANEL && g.inner_panel(x, y)) panels.push_back(c);
      }
  bool changed = false;
  std::vector<int32_t> remap;
  const int32_t np = g.nodes(), nw = g.edges(), ns = g.panels();
  if (compact(m, nodes, m.pseg, m.rcnt.pseg_count, np, remap, [](int32_t, int32_t) {}, changed) < 0)
    return -1;
  // Merged-node references follow the records moved.
  for (int32_t c : nodes) {
    // This has to run before the next compact call, which overwrites remap with the edge numbers.
    int32_t& r = m.idseg[c].merged;
    if (r >= 0 && r < static_cast<int32_t>(remap.size())) r = remap[static_cast<size_t>(r)];
  }
  // wseg2 is indexed like wseg, so its entry moves along with each edge record.
  if (compact(m, edges, m.wseg, m.rcnt.wseg_count, nw, remap,
              [&](int32_t to, int32_t from) { m.wseg2[to] = m.wseg2[from]; }, changed) < 0 ||
      compact(m, panels, m.sseg, m.rcnt.sseg_count, ns, remap, [](int32_t, int32_t) {},
              changed) < 0)
    return -1;
  // The counts change after all three arrays have passed, as compact takes the old ones for its
  // bounds.
  m.rcnt.pseg_count = np;
  m.rcnt.wseg_count = nw;
  m.rcnt.sseg_count = ns;
  return changed ? 1 : 0;
}

// Works on a clone, so a refusal by data_optimize_model leaves g_model untouched; grid_commit is
// called just when something changed. The regions are pruned in either case, but with no change
// the result is 0 without a save or a message.
int data_optimize() {
  if (!g_model.idseg) return -1;
  grid_edit e;
  if (model_clone(g_model, e.m)) return -1;
  const int r = data_optimize_model(e.m);
  if (r < 0) return r;
  // The arrays shrink to the lattice counts: the records beyond are gone.
  if (r > 0 && (grid_tables_read(e.t) != 0 || grid_commit(e) != 0)) return -1;
  // Top-plate and sheathing regions whose corner left the lattice are dropped.
  region_prune();
  if (r == 0) return 0;
  model_save();
  plat_message_box(sj("最適化終了しました。"), "", PLAT_MB_OK | PLAT_MB_ICONEXCLAMATION);
  return 1;
}

int cell_attr_copy(int32_t sx, int32_t sy, int32_t sz, int32_t tx, int32_t ty, int32_t tz) {
  model_state& m = g_model;
  const grid_lattice g = m.grid();
  if (!m.idseg || !inside(g, sx, sy, sz) || !inside(g, tx, ty, tz)) return -1;
  const idseg_rec& s = m.at(sx, sy, sz);
  idseg_rec& t = m.at(tx, ty, tz);
  t.flags = s.flags;
  const uint8_t kind = grid_lattice::kind_at(sx, sy);
  if (kind != grid_lattice::kind_at(tx, ty)) return -1;
  auto ok = [](int32_t i, int32_t n) { return i >= 0 && i < n; };
  if (kind == CELL_NODE && ok(s.index, m.rcnt.pseg_count) && ok(t.index, m.rcnt.pseg_count)) {
    // Bytes 0 to 3 and 16 to 79 are copied, while 4 to 15 of the target keep their values. The
    // offsets are written out as numbers, so a change to the layout of pseg_rec must be followed
    // here.
    auto* a = reinterpret_cast<uint8_t*>(&m.pseg[t.index]);
    const auto* b = reinterpret_cast<const uint8_t*>(&m.pseg[s.index]);
    std::memcpy(a, b, 4);
    std::memcpy(a + 16, b + 16, 64);
  } else if (kind == CELL_EDGE && ok(s.index, m.rcnt.wseg_count) && ok(t.index, m.rcnt.wseg_count)) {
    // The content is copied and not the index, so the target cell keeps its own record.
    std::memcpy(&m.wseg[t.index], &m.wseg[s.index], 120);
  } else if (kind == CELL_PANEL && ok(s.index, m.rcnt.sseg_count) && ok(t.index, m.rcnt.sseg_count)) {
    std::memcpy(&m.sseg[t.index], &m.sseg[s.index], 216);
    // The hook runs after the copy because the flag and the far_x and far_y it is given come from
    // the copied data.
    if ((t.flags & PANEL_SMALL_BEAMS) && g_tables_hooks.yuka_place)
      g_tables_hooks.yuka_place(tx, ty, tz, m.sseg[t.index].far_x, m.sseg[t.index].far_y);
  }
  return 0;
}

// Level 0 is refused both as source and as target. Source and target cells share x and y, so their
// kinds agree, and a cell without a valid record just takes over the flags. The layout hook and
// the save wait until the last cell is copied.
int storey_copy(int32_t z, int32_t to) {
  const grid_lattice g = g_model.grid();
  if (!g_model.idseg || z <= 0 || to <= 0 || z >= g.nz || to >= g.nz || z == to) return 0;
  g_model.ccpm.kind_changed[78] = 1;
  for (int32_t y = 1; y < g.ny2 - 1; ++y)
    for (int32_t x = 1; x < g.nx2 - 1; ++x) cell_attr_copy(x, y, z, x, y, to);
  if (g_tables_hooks.yuka_layout_all) g_tables_hooks.yuka_layout_all();
  model_save();
  return 1;
}

// Accepts two neighbouring nodes on one line and returns the lower one with the direction: (3, 3)
// and (3, 1) give x = 3, y = 1 and dir 0, while (1, 3) and (3, 3) give dir 1. *x, *y and *dir are
// written on success, *why on refusal, and none of these pointers may be null.
int span_node_check(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t* x, int32_t* y,
                    int* dir, const char** why) {
  if (x1 == x2 && y1 == y2) {
    *why = sj("同じ節点です");
    return -1;
  }
  // Nodes are two cells apart, so a difference of 4 already spans a line in between.
  if ((x1 == x2 && std::abs(y1 - y2) > 2) || (y1 == y2 && std::abs(x1 - x2) > 2)) {
    *why = sj("スパンを超えています");
    return -1;
  }
  if (x1 != x2 && y1 != y2) {
    *why = sj("分割できません");
    return -1;
  }
  *dir = x1 == x2 ? 0 : 1;
  *x = std::min(x1, x2);
  *y = std::min(y1, y2);
  return 0;
}
