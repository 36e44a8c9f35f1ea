/*
 * Turns wall-edge members into load points: the cell lookup yields the element, and each member's
 * column force is joined with its plan position, taken from the edge's nodes, to give the force
 * and its moments about the origin.
 */
#include "engine/foundation/found_walk.h"

#include <cmath>

#include "common/model/model.h"
#include "common/recfile/records/memload.h"
#include "common/recfile/records/model.h"
#include "engine/control/calc_io.h"
#include "engine/control/elms.h"
#include "engine/control/tables.h"

elm_rec* found_edge_element(int x, int y, int z) {
  const idseg_rec* c = model_cell(g_model, x, y, z);
  if (!c || c->kind != CELL_EDGE || c->element < 0 || c->element >= calc_tables().elements)
    return nullptr;
  return ELMS(x, y, z);
}

kw_btb_rec found_load_point(int x, int y, int z, int k, const elm_atm& m, int kjc_file) {
  kw_btb_rec b{};
  b.x = static_cast<int16_t>(x), b.y = static_cast<int16_t>(y), b.z = static_cast<int16_t>(z);
  b.member = static_cast<int16_t>(k);
  kw_kjc_rec c{};
  // A missing or unreadable force record leaves N at zero; the point is still returned as active.
  if (m.FRD < 0 || calc_read(kjc_file, m.FRD, 1, &c) != 1) c = kw_kjc_rec{};
  b.N = c.N_T;
  const edge_node_recs e = model_edge_nodes(g_model, x, y, z);
  if (e.start && e.end) {
    const float sx = static_cast<float>(e.start->x), sy = static_cast<float>(e.start->y);
    const double t = std::atan2(static_cast<double>(e.end->y) - e.start->y,
                                static_cast<double>(e.end->x) - e.start->x);
    // Distance from the start node to the member's middle: MP 1000 and OT[0] 400 give 1200, laid
    // off along the edge's direction t.
    const double d = m.MP + static_cast<double>(m.OT[0]) / 2.0;
    b.X = static_cast<int32_t>(std::trunc(sx + d * std::cos(t)));
    b.Y = static_cast<int32_t>(std::trunc(sy + d * std::sin(t)));
  }
  b.NX = static_cast<float>(b.N * static_cast<float>(b.X) / 1000.0);
  b.NY = static_cast<float>(b.N * static_cast<float>(b.Y) / 1000.0);
  b.active = 1;
  b.load_rec = m.FRD;
  return b;
}
