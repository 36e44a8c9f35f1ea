#include "modelgen/wd_cells.h"

#include <cmath>
#include <cstring>


bool wd_runs_x(int x, int y) {
  edge_naming n;
  return edge_name(x, y, n) && n.x_direction;
}

uint32_t wd_flags(int x, int y, int z) {
  const idseg_rec* c = plan_cell(x, y, z);
  return c ? c->flags : 0;
}

const pseg_rec* wd_node(int x, int y, int z) { return model_node(g_model, x, y, z); }
const wseg_rec* wd_wseg(int x, int y, int z) { return model_edge(g_model, x, y, z); }
const sseg_rec* wd_sseg(int x, int y, int z) { return model_panel(g_model, x, y, z); }

int32_t wd_slot(int x, int y, int z, int slot) {
  const wseg_rec* w = wd_wseg(x, y, z);
  return w && slot >= 0 && slot < 16 ? w->slot[slot] : 0;
}

float wd_mm(float v) {
  if (!std::isfinite(v)) return 0;
  return v < INT16_MIN ? float(INT16_MIN) : v > INT16_MAX ? float(INT16_MAX) : v;
}

int16_t wd_trunc16(float v) { return static_cast<int16_t>(std::trunc(wd_mm(v))); }

int wd_members(const elm_rec& e) { return e.N > ELM_MEMBERS ? int(ELM_MEMBERS) : int(e.N); }
int wd_openings(const elm_rec& e) { return e.FLG > ELM_OPENINGS ? int(ELM_OPENINGS) : int(e.FLG); }
