#include "engine/foundation/bind.h"

#include "engine/control/driver.h"
#include "engine/foundation/found.h"
#include "engine/foundation/hari_dan_kiso.h"
#include "engine/foundation/pile_horiz.h"
#include "engine/foundation/pile_sect.h"
#include "engine/foundation/pile_vert.h"
#include "engine/foundation/zcmft.h"
#include "common/memload/chkrsl.h"

namespace {

int kisomain_entry(const calc_run&, const calc_args&) { return kisomain(); }
int pile_vertical_entry() { return pile_vertical_capacity(0); }
int beta_slab_entry() { return beta_slab_calc(0); }
int pile_horizontal_entry() { return pile_horizontal_calc(1); }
int pile_section_entry() { return pile_section_design(1); }

}  // namespace

void foundation_bind() {
  calc_routine_bind(CR_CHKRSL_PURGE, [](const calc_run&, const calc_args&) { return chkrsl_purge(); });
  calc_routine_bind(CR_BETA_KISO_CALC, [](const calc_run&, const calc_args&) { return beta_kiso_calc(); });
  calc_routine_bind(CR_NUNO_KISO_CALC, [](const calc_run&, const calc_args&) { return nuno_kiso_calc(); });
  calc_routine_bind(CR_KISOMAIN, kisomain_entry);
  found_step_bind(FS_PILE_VERTICAL, pile_vertical_entry);
  found_step_bind(FS_PILE_HORIZONTAL, pile_horizontal_entry);
  found_step_bind(FS_PILE_SECTION, pile_section_entry);
  found_step_bind(FS_DKISO, dkiso_calc);
  found_step_bind(FS_BETA_SLAB, beta_slab_entry);
  kiso_beam_bind();
}
