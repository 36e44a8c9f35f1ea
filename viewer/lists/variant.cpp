#include <cstring>

#include "common/recfile/recfile.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/project.h"
#include "viewer/core/items.h"
#include "viewer/core/read.h"
#include "viewer/lists/listdata.h"

// The records behind the options are the calculation's, which the viewer does not write:
// they are read again only when this process has changed a work file, the model or the
// calculation summary it holds (the options are asked for by each item, several times). The
// snow condition and the capacity directions come from the values lists leave, at each call.
template_options template_options_read() {
  view_ctx& v = view();
  view_shared& sh = v.shared;
  template_options& o = sh.template_opts;
  // The file check's fault met in these reads is met by every item that asks, as if it read
  // them again: it is kept apart from the item's own.
  std::string item_damage = std::move(sh.damaged);
  sh.damaged.clear();
  const rcnt_rec& rcnt = v.job.model.rcnt;
  if (!sh.template_opts_loaded || sh.template_opts_changes != wfc_changes() ||
      std::memcmp(&sh.template_opts_rcnt, &rcnt, sizeof rcnt) != 0 ||
      std::memcmp(&sh.template_opts_edms, &sh.edms, sizeof sh.edms) != 0) {
    o = template_options{};
    wkhan2_rec h{};
    view_read(WF_WKHAN2, 0, h);
    o.route2 = h.route2;
    o.shear_set = h.shear_set;
    ftkyopi_rec f{};
    view_read(WF_FTKYOPI, 0, f);
    o.mat_variant = f.mat_method;
    uint8_t flags = 0;
    calc_state_flags(&flags);
    o.stiffness_flag = (flags & CALC_STIFFNESS) ? 1 : 0;
    siyo_rec s{};
    view_read(WF_SIYO, 0, s);
    o.siyo_stiff_opt = s.answer[10];
    our_k_rec k{};
    view_read(WF_OUR_K, 0, k);
    o.torsion = k.torsion;
    ghan_rec g{};
    view_read(WF_GHAN, 0, g);
    o.bond_check = g.bond_check;
    // No named foundation-list entry is a pile foundation.
    o.no_pile_found = 1;
    const int32_t n = wfc_rcnt(WF_KSLIST);
    for (int32_t r = 0; r < n; ++r) {
      kslist_rec e{};
      if (view_read(WF_KSLIST, r, e) == 0 && e.name[0] != 0 && e.found_kind == 0) o.no_pile_found = 0;
    }
    sh.template_opts_loaded = true;
    sh.template_opts_changes = wfc_changes();
    sh.template_opts_rcnt = rcnt;
    sh.template_opts_edms = sh.edms;
    sh.template_opts_damage = sh.damaged;
  }
  sh.damaged = item_damage.empty() ? sh.template_opts_damage : std::move(item_damage);
  o.snow_kind = sh.snow_kind;
  o.capacity_dirs = sh.edms.route;
  return o;
}
