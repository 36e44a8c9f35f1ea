#include "modelgen/roofload.h"

#include <cmath>

#include "common/model/model.h"
#include "common/memload/chkrsl.h"
#include "common/memload/kj.h"
#include "common/memload/roofload.h"
#include "modelgen/floordiv.h"
#include "modelgen/modelgen.h"

namespace {

const idseg_rec* cell_at(int x, int y, int z) { return model_cell(g_model, x, y, z); }

bool node_at(int x, int y, int z, double out[3]) {
  const pseg_rec* node = model_node(g_model, x, y, z);
  if (!node) return false;
  const pseg_rec& p = *node;
  out[0] = p.x;
  out[1] = p.y;
  out[2] = p.z;
  return true;
}

// Plan coordinate truncated to 16 bits (a value outside int32 reads as 0).
int16_t to16(double v) {
  if (!(v > -2147483648.0 && v < 2147483648.0)) return 0;
  return static_cast<int16_t>(static_cast<int32_t>(v));
}

// A roof load that reaches no member, or a polygon of a support line not wholly handed to its
// members: check result 57 at the load's plan point, or under the polygon's number.
void lost(roof_lost_kind kind, int s, int number, const double p[3]) {
  const int16_t cell[3] = {kind == ROOF_LOST_AREA ? int16_t(-1) : to16(p[0]),
                           kind == ROOF_LOST_AREA ? static_cast<int16_t>(number) : to16(p[1]),
                           static_cast<int16_t>(s)};
  chkrsl_put(CHK_PLACE_LOAD, cell, 1, 0, 0, 0);
}

roof_lattice plan_lattice() {
  roof_lattice lat;
  lat.nx2 = plan_nx2();
  lat.ny2 = plan_ny2();
  lat.levels = plan_levels();
  lat.cell = cell_at;
  lat.elm = ELMI;
  lat.node = node_at;
  lat.beam_len = gl_elm_length;
  return lat;
}

roof_rules plan_rules() {
  roof_rules r;
  r.plan = true;
  r.lost = lost;
  return r;
}

int floor_load_pass_entry() { return floor_load_pass(plan().floor_pass); }

}  // namespace

int floor_load_pass(int pass) {
  const floordiv_files f = floordiv_pass_files(pass);
  if (f.column == 0) return 0;
  plan().floor_pass = static_cast<int16_t>(pass);
  roof_load_run(plan_lattice(), plan_rules(), f.column, f.girder, pass == 0,
                static_cast<int16_t>(pass));
  return 0;
}

void roofload_bind() {
  plan_pass_bind(PASS_FLOOR_LOAD_PASS, floor_load_pass_entry);
}
