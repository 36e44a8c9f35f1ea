// The capacity wall-end forces of the wall piers (see hoyu_wall.h).
#include "engine/column/hoyu_wall.h"

#include <cmath>

#include "common/recfile/recfile.h"
#include "common/recfile/records/engine.h"
#include "engine/control/calc_io.h"
#include "engine/design/combos.h"
#include "engine/wallframe/frame_lines.h"

// Both blocks get the same moment and couple forces and differ only in the snow that block 5 adds
// to the axial forces; outside a multi-snow area they come out equal. Slots 11 to 23 are left as
// they were read.
void mow_capacity_blocks(kw_mow_rec& m, kw_fow_rec& f, const wt_elm_rec& e, const kw_hstw_rec& hs,
                         const hoke_rec& hoke, const snows_rec& snow) {
  // Block 4 without snow; block 5, in a multi-snow area, with the snow of the seismic
  // combination G + P + 0.35 S + K.
  const load_combos lc = load_combos_of(snow);
  const bool snow_long = lc.multi();
  for (int b = MOW_CAP_BLOCK; b <= MOW_CAP_BLOCK + 1; ++b) {
    float* w = m.slot[b].v;
    const double q = f.Q_btm[FC_HORIZONTAL];
    // Force in kN times a height in mm is already N·m, so only M_btm is scaled: 10 kN over 2700 mm
    // gives 27000.
    double w0 = std::fabs(static_cast<double>(f.M_btm[FC_HORIZONTAL])) * 1000.0;
    if (e.post_mark != 0)
      w0 -= q * e.drop_bottom;
    else
      w0 = q * ((e.h_left + e.h_right) / 2.0 + e.drop_top - e.drop_bottom) * e.han;
    const double len = e.length / 1000.0;
    double w1 = len > 0 ? w0 / len : 0.0, w2 = w1;
    double n = static_cast<double>(f.N[FC_HORIZONTAL]) * 1000.0;
    if (hoke.capacity_forces == 0) {
      w0 = static_cast<double>(hs.M) * 1000.0;
      w1 = hs.NR;
      w2 = -static_cast<double>(hs.NL);
      n = 0;
      // Clearing the record too makes slots 24 and 25 zero; the caller writes it back.
      f.N[FC_HORIZONTAL] = 0;
    }
    w[0] = wf_fin(w0);
    w[1] = wf_fin(w1);
    w[2] = wf_fin(w2);
    for (int i = 0; i < 2; ++i) {
      double j = i == 0 ? static_cast<double>(f.N[FC_LONG]) * 1000.0
                        : static_cast<double>(f.n_seismic) * 1000.0;
      if (i == 0 && snow_long) j -= static_cast<double>(f.N[FC_SNOW]) * 1000.0 * lc.held;
      if (b == MOW_CAP_BLOCK + 1 && snow_long) j += static_cast<double>(f.N[FC_SNOW]) * 1000.0 * lc.snow[CB_SEISMIC];
      // Each end takes half the axial force less or plus the couple: j 40000, n 0 and w1 30000
      // give -10000 and 50000. The second pair reverses n and uses w2.
      w[3 + 4 * i] = wf_fin((j + n) / 2 - w1);
      w[4 + 4 * i] = wf_fin((j + n) / 2 + w1);
      w[5 + 4 * i] = wf_fin((j - n) / 2 - w2);
      w[6 + 4 * i] = wf_fin((j - n) / 2 + w2);
    }
    w[24] = w[25] = f.N[FC_HORIZONTAL];
  }
}

// Each pier's KW_MOW record is read before its two blocks are replaced, so the other blocks
// survive the write. A frame line that fails to load is skipped and the result stays 0.
int hoyu_wall_force() {
  const wt_rows rows;
  if (!rows.ok) {
    comp_log("wct malloc error\n");
    return -1;
  }
  hoke_rec hoke{};
  calc_read(WF_HOKE, 0, 1, &hoke);
  snows_rec snow{};
  calc_read(WF_SNOWS, 0, 1, &snow);
  const bool per_storey = hoke.capacity_forces == 1 && hoke.level_factors == 1;
  for (int r = 0; r < rows.n; ++r) {
    const wt_row_elms el(rows.p[r], wte_log::plain);
    if (!el.ok) continue;
    for (int k = 0; k < el.n; ++k) {
      const wt_elm_rec& e = el.p[k];
      if (e.kind != WT_PIER && e.kind != WT_NARROW_PIER) continue;
      if (e.force_rec < 0) continue;
      kw_mow_rec m{};
      calc_read(WF_KW_MOW, e.force_rec, 1, &m);
      kw_hstw_rec hs{};
      // hstw_rec counts from 1; at 0 hs stays zero, and so do the forces taken from it.
      if (e.hstw_rec > 0) calc_read(WF_KW_HSTW, e.hstw_rec - 1, 1, &hs);
      const int file =
          per_storey && e.level >= 1 && e.level <= 9 ? kw_hfow_level_file(e.level) : WF_KW_HFOW;
      kw_fow_rec f{};
      calc_read(file, e.force_rec, 1, &f);
      mow_capacity_blocks(m, f, e, hs, hoke, snow);
      // The record changes only in this mode, where per_storey is false and file is WF_KW_HFOW.
      if (hoke.capacity_forces == 0) calc_write(file, e.force_rec, 1, &f);
      calc_write(WF_KW_MOW, e.force_rec, 1, &m);
    }
  }
  return 0;
}
