// Special loads of the floor division: the placements of an edge's special-load slots and the
// special loads of a node's cantilever beams, through the member-load module's distributions
// with module B's member routines.
#include "common/recfile/recfile.h"
#include "common/memload/special_dist.h"
#include "modelgen/cantfloor.h"
#include "platform/plat_text.h"

int plan_special_load_dist(const int16_t cell[3], int slot) {
  comp_logf("TOKUSYU-----(%d,%d,%d___%d)\n", cell[0], cell[1], cell[2], slot);
  return special_load_dist(cell[0], cell[1], cell[2], slot, 0, nullptr, 0, 0, ML_MODULE_B);
}

int cant_special_load(const int16_t cell[3], int d) {
  return cant_beam_special_load(d, cell[0], cell[1], cell[2], ML_MODULE_B);
}
