#include "engine/design/combos.h"

#include <cmath>

namespace {

// A factor of the record that is no number counts as none.
double factor(float f) { return std::isfinite(f) ? static_cast<double>(f) : 0.0; }

}  // namespace

load_combos load_combos_of(const snows_rec& s) {
  load_combos c;
  c.kind = s.kind == 0 ? 0 : s.kind == 2 ? 2 : 1;
  c.has[CB_LONG] = c.has[CB_SEISMIC] = c.has[CB_WIND] = true;
  if (c.kind == 0) return c;
  c.has[CB_SNOW] = true;
  c.snow[CB_SNOW] = factor(s.f_short);
  if (c.kind != 2) return c;
  c.has[CB_LONG_SNOW] = c.has[CB_WIND_SNOW] = true;
  c.snow[CB_LONG_SNOW] = factor(s.f_long);
  c.snow[CB_SEISMIC] = factor(s.f_seismic_beam);
  c.snow[CB_WIND_SNOW] = factor(s.f_wind);
  c.held = c.snow[CB_LONG_SNOW];
  return c;
}
