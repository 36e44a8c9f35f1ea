// The load combinations of the Enforcement Order's Art. 82, which every check of the beam,
// column, capacity and foundation stages takes its cases from, by the snow region of SNOWS:
//   no snow (kind 0):      G+P (long-term), G+P+K, G+P+W;
//   general area (kind 1): the same and G+P+S (short-term snow);
//   multi-snow area (kind 2): G+P and G+P+0.7S (long-term), G+P+S (short-term snow),
//     G+P+0.35S+K, G+P+W and G+P+0.35S+W (the wind without snow governs uplift).
// The snow factors are those of the SNOWS record (installed 0.7, 1.0 and 0.35): f_long for the
// long-term snow, f_short for the short-term snow, f_seismic_beam with the earthquake and
// f_wind with the wind. The other factor of the record, f_seismic, is the snow's share of the
// seismic weight, no combination's.
//
// A value that already holds a share of the snow (the long-term axial forces and reactions of
// a multi-snow area hold f_long x S, which stage 0 adds) takes only the rest of its case's
// share: `added(c, held)`.
#pragma once
#include "common/recfile/records/masters.h"

enum load_combo : int {
  CB_LONG,       // G+P
  CB_LONG_SNOW,  // G+P+0.7S, multi-snow area only
  CB_SNOW,       // G+P+S, where snow is considered
  CB_SEISMIC,    // G+P+K, in a multi-snow area G+P+0.35S+K
  CB_WIND,       // G+P+W
  CB_WIND_SNOW,  // G+P+0.35S+W, multi-snow area only
  CB_COUNT
};

struct load_combos {
  int16_t kind = 0;             // SNOWS kind: 0 no snow, 1 general area, 2 multi-snow area
  bool has[CB_COUNT] = {};      // the region takes the case
  double snow[CB_COUNT] = {};   // the case's factor on the snow load S (0 where it takes none)
  double held = 0;              // the share of S the long-term totals hold (f_long, kind 2)

  bool multi() const { return kind == SNOW_MULTI; }
  // The factor on S to add to a value of G+P that holds `held` x S for case c.
  double added(load_combo c, double held_share) const { return snow[c] - held_share; }
  // The same for a long-term total as stage 0 leaves it (holding `held` x S).
  double on_total(load_combo c) const { return snow[c] - held; }
};

// The table of the region of s; a kind outside 0-2 is taken as the general area's.
load_combos load_combos_of(const snows_rec& s);
