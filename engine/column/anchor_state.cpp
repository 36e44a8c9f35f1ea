/*
 * Keeps the one state object behind anchor_state_of, releases its tables on reset, and finds a
 * cell's element quietly.
 */
#include "engine/column/anchor_state.h"

#include "engine/control/calc_io.h"
#include "engine/column/anchor.h"
#include "engine/column/anchor_io.h"
#include "engine/control/elms.h"
#include "engine/control/tables.h"

namespace {
anchor_state g_anchor;
}  // namespace

anchor_state& anchor_state_of() { return g_anchor; }

void anchor_reset() {
  // Each level's lines are reached through yuka, so they must be freed before yuka itself.
  if (g_anchor.yuka)
    for (int i = 0; i < g_anchor.yuka_levels; ++i) calc_free(g_anchor.yuka[i].lines);
  calc_free(g_anchor.yuka);
  calc_free(g_anchor.level);
  calc_free(g_anchor.region);
  g_anchor = anchor_state{};
}

elm_rec* anchor_elm(int x, int y, int z) {
  const idseg_rec* c = model_cell(g_model, x, y, z);
  const calc_tables_state& t = calc_tables();
  // Element numbers are 0-based: with 5 elements, 4 passes and 5 gives nullptr.
  if (!c || c->kind != CELL_EDGE || (c->flags & CELL_HIDDEN) || c->element < 0 ||
      c->element >= t.elements)
    return nullptr;
  return ELMS(x, y, z);
}
