// The grid geometry that follows the storey and span tables: the shifts after an edit with
// the change mark, and the small-beam layouts that depend on the node positions.
#include "common/model/model.h"
#include "input/shell/shell.h"
#include "input/tables/tables.h"

int kai_elev_shift(const wkai_rec* table, int32_t n) {
  if (kai_elev_shift(g_model, table, n) != 0) return -1;
  kind_mark(g_tables_kind);
  return 0;
}

int span_coord_shift(const wspn_rec* tx, const wspn_rec* ty) {
  if (span_coord_shift(g_model, tx, ty) != 0) return -1;
  regions_relayout();
  kind_mark(g_tables_kind);
  return 0;
}

int regions_relayout() {
  if (!g_model.idseg || !g_model.sseg || !g_tables_hooks.yuka_place) return 0;
  const grid_lattice g = g_model.grid();
  for (int32_t z = 0; z < g.nz; ++z)
    for (int32_t y = 2; y <= g.ny2 - 3; y += 2)
      for (int32_t x = 2; x <= g.nx2 - 3; x += 2) {
        const idseg_rec* c = model_cell(g_model, x, y, z);
        const sseg_rec* s = model_panel(g_model, x, y, z);
        if (!c || !s || !(c->flags & PANEL_SMALL_BEAMS)) continue;
        g_tables_hooks.yuka_place(x, y, z, s->far_x, s->far_y);
      }
  return 0;
}
