// Node editing on a model: moving a node, merging a node into its neighbour on one grid line
// and undoing it, and putting a grid line back on the regular grid.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "input/edit/edit.h"

namespace {


// Cells on the outer ring (0 and nx2 - 1, or ny2 - 1) are refused even when their kind is a node,
// so the cells one step away from an accepted node still lie inside the lattice.
bool is_node(const grid_lattice& g, int32_t x, int32_t y) {
  return grid_lattice::kind_at(x, y) == CELL_NODE && x >= 1 && y >= 1 && x <= g.nx2 - 2 &&
         y <= g.ny2 - 2;
}

// The flag word of the edge (x, y, z) when it lies in the lattice, else nullptr.
uint32_t* edge_flags(model_state& m, int32_t x, int32_t y, int32_t z) {
  const grid_lattice g = m.grid();
  // z is not tested here, so the caller must pass a level that exists; node_merge_blocked passes
  // 0.
  if (x < 0 || y < 0 || x >= g.nx2 || y >= g.ny2 || grid_lattice::kind_at(x, y) != CELL_EDGE)
    return nullptr;
  return &m.idseg[g.cell(x, y, z)].flags;
}

}  // namespace

// Level 0 stands for the whole height, because node_merge_apply and node_restore set and clear the
// merge flags on each level alike. The target of a merge carries no NODE_MERGED bit itself, so the
// edges around both nodes are looked at too: after (1, 1) was merged into (3, 1), the hidden edge
// (2, 1) blocks a merge of (3, 1) into (5, 1).
int node_merge_blocked(model_state& m, int32_t ax, int32_t ay, int32_t bx, int32_t by) {
  for (const auto& [x, y] : {std::pair{ax, ay}, std::pair{bx, by}}) {
    if (m.at(x, y, 0).flags & NODE_MERGED) return 1;
    for (const auto& [dx, dy] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}}) {
      const uint32_t* f = edge_flags(m, x + dx, y + dy, 0);
      if (f && (*f & CELL_HIDDEN)) return 1;
    }
  }
  return 0;
}

// Makes node a use the node record of b on each level and hides the edge between them. The checks
// are finished before the first write, so a refusal changes nothing. A null idseg or a cell that
// is no inner node returns 0 without setting *why, so callers start with a null pointer there.
int node_merge_apply(model_state& m, int32_t ax, int32_t ay, int32_t bx, int32_t by,
                     const char** why) {
  const grid_lattice g = m.grid();
  if (!m.idseg || !is_node(g, ax, ay) || !is_node(g, bx, by)) return 0;
  if (ax == bx && ay == by) {
    if (why) *why = "同じポイントです";
    return 0;
  }
  if (ax != bx && ay != by) {
    if (why) *why = "同じ通りではありません";
    return 0;
  }
  if (node_merge_blocked(m, ax, ay, bx, by)) {
    if (why) *why = "すでに同一節点されてます";
    return 0;
  }
  // Neighbouring nodes lie two cells apart with their edge between them: 3 to 5 passes, 3 to 7
  // would jump the line at 5.
  if (std::abs(ax - bx) > 2 || std::abs(ay - by) > 2) {
    if (why) *why = "通りを飛び越えて設定出来ません";
    return 0;
  }
  uint32_t dir;
  int32_t sx = 0, sy = 0;
  int32_t side[2][2];
  uint32_t side_bits;
  int sides = 0;
  if (ax == bx) {
    dir = ay < by ? NODE_MERGED_YP : NODE_MERGED_YM;
    sy = ay < by ? 1 : -1;
    side_bits = NODE_MERGED_YM | NODE_MERGED_YP;
    // When the node beside a is merged along the same axis, the edge joining the two is collected.
    // For ax = 3 the nodes looked at are 1 and 5 and the edges 2 and 4. The bounds keep both on
    // inner nodes; on the outermost lines no side edge is collected.
    if (1 < ax && ax < g.nx2 - 2) {
      if (m.at(ax - 2, ay, 0).flags & side_bits) side[sides][0] = ax - 1, side[sides++][1] = ay;
      if (m.at(ax + 2, ay, 0).flags & side_bits) side[sides][0] = ax + 1, side[sides++][1] = ay;
    }
  } else {
    dir = ax < bx ? NODE_MERGED_XP : NODE_MERGED_XM;
    sx = ax < bx ? 1 : -1;
    side_bits = NODE_MERGED_XM | NODE_MERGED_XP;
    if (1 < ay && ay < g.ny2 - 2) {
      if (m.at(ax, ay - 2, 0).flags & side_bits) side[sides][0] = ax, side[sides++][1] = ay - 1;
      if (m.at(ax, ay + 2, 0).flags & side_bits) side[sides][0] = ax, side[sides++][1] = ay + 1;
    }
  }
  for (int32_t z = 0; z < g.nz; ++z) {
    // The side edges lose all their flags here, and node_restore does not write these back.
    for (int i = 0; i < sides; ++i) m.at(side[i][0], side[i][1], z).flags = 0;
    idseg_rec& a = m.at(ax, ay, z);
    // The node's own record number has to be saved before the next line overwrites it, since
    // node_restore takes it from merged.
    a.merged = a.index;
    a.index = m.at(bx, by, z).index;
    a.flags |= dir;
    m.at(ax + sx, ay + sy, z).flags |= CELL_HIDDEN;
  }
  return 1;
}

int node_restore(model_state& m, int32_t ax, int32_t ay) {
  const grid_lattice g = m.grid();
  if (!m.idseg || !is_node(g, ax, ay)) return 0;
  int32_t sx = 0, sy = 0;
  // Exactly one direction bit is expected. With none or several set the value matches no case and
  // nothing is changed.
  switch (m.at(ax, ay, 0).flags & NODE_MERGED) {
    case NODE_MERGED_XM: sx = -1; break;
    case NODE_MERGED_XP: sx = 1; break;
    case NODE_MERGED_YM: sy = -1; break;
    case NODE_MERGED_YP: sy = 1; break;
    default: return 0;
  }
  for (int32_t z = 0; z < g.nz; ++z) {
    idseg_rec& a = m.at(ax, ay, z);
    // A saved number outside the record table is not taken over; the node then keeps the index it
    // has, although its flag is cleared.
    if (a.merged >= 0 && a.merged < m.rcnt.pseg_count) a.index = a.merged;
    a.flags &= ~NODE_MERGED;
    m.at(ax + sx, ay + sy, z).flags &= ~CELL_HIDDEN;
  }
  return 1;
}

// The picked cell gives two coordinates and each entry of rows the third: a level in view 0, a Y
// line in view 1, an X line in view 2. d1 and d2 go to the two axes the view shows. Rows that hit
// no valid node are skipped; the result is 1 when at least one node moved.
int node_move(model_state& m, int view, int32_t x, int32_t y, int32_t z,
              const std::vector<int32_t>& rows, int32_t d1, int32_t d2) {
  const grid_lattice g = m.grid();
  if (!m.idseg) return 0;
  int moved = 0;
  for (int32_t r : rows) {
    int32_t nx = x, ny = y, nz = z;
    // Line r lies at lattice row 2 * r + 1, so row 2 in view 1 turns the cell into (x, 5, z).
    if (view == 0) nz = r;
    else if (view == 1) ny = 2 * r + 1;
    else nx = 2 * r + 1;
    if (!is_node(g, nx, ny) || nz < 0 || nz >= g.nz) continue;
    const int32_t i = m.at(nx, ny, nz).index;
    if (i < 0 || i >= m.rcnt.pseg_count) continue;
    pseg_rec& p = m.pseg[i];
    if (view == 0) p.x += d1, p.y += d2;
    else if (view == 1) p.x += d1, p.z += d2;
    else p.y += d1, p.z += d2;
    ++moved;
  }
  return moved > 0;
}

namespace {

// A cell of a restored line: a node back on its axis positions, an edge without offsets.
void cell_restore(model_state& m, int32_t x, int32_t y, int32_t z) {
  const grid_lattice g = m.grid();
  // The regular positions hang on the border cells (x, 0, 0), (0, y, 0) and (0, 0, z), whose index
  // points into m.aseg. An index out of range yields 0.
  auto axis_pos = [&](int32_t c) {
    const int32_t i = m.idseg[c].index;
    return i >= 0 && i < m.rcnt.aseg_count ? m.aseg[i].pos : 0;
  };
  idseg_rec& c = m.at(x, y, z);
  const uint8_t kind = grid_lattice::kind_at(x, y);
  if (kind == CELL_NODE && c.index >= 0 && c.index < m.rcnt.pseg_count) {
    pseg_rec& p = m.pseg[c.index];
    p.x = axis_pos(g.cell(x, 0, 0));
    p.y = axis_pos(g.cell(0, y, 0));
    p.z = axis_pos(g.cell(0, 0, z));
  } else if (kind == CELL_EDGE) {
    // The flags are cleared even when the edge has no valid wseg record; the offsets can be zeroed
    // only when it has one.
    c.flags &= ~(EDGE_START_SHIFT | EDGE_END_SHIFT);
    if (c.index >= 0 && c.index < m.rcnt.wseg_count)
      std::memset(m.wseg[c.index].shift, 0, sizeof m.wseg[c.index].shift);
  }
}

}  // namespace

int line_restore_plan(model_state& m, int32_t ex, int32_t ey, const std::vector<int32_t>& levels) {
  const grid_lattice g = m.grid();
  if (!m.idseg || ex < 1 || ey < 1 || ex > g.nx2 - 2 || ey > g.ny2 - 2 ||
      grid_lattice::kind_at(ex, ey) != CELL_EDGE)
    return 0;
  const bool x_line = !edge_along_x(ex, ey);  // an edge along Y lies on the X line of its x
  for (int32_t z : levels) {
    if (z < 0 || z >= g.nz) continue;
    // The step is one cell, so nodes and the edges between them are handled in turn. For the edge
    // (3, 2) this is column 3 from y = 1 to ny2 - 2.
    for (int32_t k = 1; k <= (x_line ? g.ny2 : g.nx2) - 2; ++k)
      cell_restore(m, x_line ? ex : k, x_line ? k : ey, z);
  }
  return 1;
}

int line_restore_axis(model_state& m, int view, int32_t z, const std::vector<int32_t>& lines) {
  const grid_lattice g = m.grid();
  if (!m.idseg || (view != 1 && view != 2) || z < 0 || z >= g.nz) return 0;
  // Marking the lines first leaves duplicates and numbers out of range without effect. The larger
  // extent serves both views, since y / 2 and x / 2 stay below it.
  std::vector<char> on(static_cast<size_t>(std::max(g.nx2, g.ny2)), 0);
  for (int32_t i : lines)
    if (i >= 0 && i < static_cast<int32_t>(on.size())) on[static_cast<size_t>(i)] = 1;
  for (int32_t y = 1; y <= g.ny2 - 2; ++y)
    for (int32_t x = 1; x <= g.nx2 - 2; ++x) {
      // Row y (column x) follows line y / 2: a node row 2 i + 1 is line i, the edge row
      // above it already line i + 1.
      const int32_t line = view == 1 ? y / 2 : x / 2;
      if (on[static_cast<size_t>(line)]) cell_restore(m, x, y, z);
    }
  return 1;
}

// Takes the merges off in one call and puts them back in another. Phase 0 fills held and undoes
// the merges; any other phase merges the held pairs again and empties the list. The pairs are
// lattice coordinates used as they stand, so they must still fit the lattice at the second call.
// Returns the number of merges undone or redone.
int node_merge_hold(model_state& m, int phase, std::vector<merge_pair>& held) {
  const grid_lattice g = m.grid();
  if (!m.idseg) return 0;
  int n = 0;
  if (phase == 0) {
    held.clear();
    for (int32_t y = 1; y <= g.ny2 - 2; y += 2)
      for (int32_t x = 1; x <= g.nx2 - 2; x += 2) {
        // The target starts at the node itself and moves two cells in the flagged direction: (3,
        // 1) with NODE_MERGED_XP is held as a merge into (5, 1).
        merge_pair p{x, y, x, y};
        switch (m.at(x, y, 0).flags & NODE_MERGED) {
          case NODE_MERGED_XM: p.tx -= 2; break;
          case NODE_MERGED_XP: p.tx += 2; break;
          case NODE_MERGED_YM: p.ty -= 2; break;
          case NODE_MERGED_YP: p.ty += 2; break;
          default: continue;
        }
        held.push_back(p);
        n += node_restore(m, x, y);
      }
    return n;
  }
  for (const merge_pair& p : held) {
    const char* why = nullptr;
    // A pair that node_merge_apply refuses is dropped without a message, as why is not read; n
    // counts the merges that succeeded.
    if (is_node(g, p.x, p.y) && is_node(g, p.tx, p.ty)) n += node_merge_apply(m, p.x, p.y, p.tx, p.ty, &why);
  }
  held.clear();
  return n;
}

int sqar_line_shift(const model_state& m, std::vector<sqar_rec>& table, int delta, int axis,
                    int32_t b) {
  const grid_lattice g = m.grid();
  if (!m.idseg || b < 0) return 0;
  int n = 0;
  auto shift = [&](int32_t x, int32_t y, int32_t z) {
    const idseg_rec& c = m.idseg[g.cell(x, y, z)];
    const int32_t r = c.element;
    if (!(c.flags & EDGE_WALL) || r < 0 || r >= static_cast<int32_t>(table.size())) return;
    // The sum is narrowed to eight bits again, so the caller must keep it within -128 to 127. An
    // entry that two wall edges refer to is shifted twice.
    table[static_cast<size_t>(r)].shift = static_cast<int8_t>(table[static_cast<size_t>(r)].shift + delta);
    ++n;
  };
  // The wall edges inside span b and beyond: rows 2b, 2b + 2 ... for a Y line, columns for an
  // X line.
  for (int32_t z = 0; z < g.nz; ++z) {
    if (axis == GRID_Y) {
      for (int32_t y = 2 * b; y < g.ny2 - 2; y += 2)
        for (int32_t x = 1; x < g.nx2 - 1; x += 2) shift(x, y, z);
    } else {
      for (int32_t x = 2 * b; x < g.nx2 - 2; x += 2)
        for (int32_t y = 1; y < g.ny2 - 1; y += 2) shift(x, y, z);
    }
  }
  return n;
}
