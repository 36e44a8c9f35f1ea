#include "engine/design/velocity.h"

#include <algorithm>
#include <cmath>

#include "common/numerics/frame/frame_work.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/masters.h"
#include "engine/control/calc_io.h"
#include "engine/control/wind.h"
#include "platform/plat_text.h"

bool wind_e_factor(double h, double* q) {
  jis_k_rec jis{};
  wkhan_rec han{};
  calc_read(WF_JIS_K, 0, 1, &jis);
  calc_read(WF_WKHAN, 0, 1, &han);
  const double H = (static_cast<double>(jis.height) + jis.eaves_height) / 2000;
  double v0 = jis.v0;
  if (han.performance != 0 && han.grade[1] == 2) v0 *= std::sqrt(1.2);  // wind grade 2
  wind_terrain t{};
  if (!wind_terrain_of(jis.roughness, H, &t)) {
    progress_linef(sj("風圧力：地表面粗度区分(%d)が１～４ではありません\n"), jis.roughness);
    if (q) *q = 0;
    return false;
  }
  // Up to Zb the pressure of Zb; above it the building's mean height, as the storey wind does.
  const double z = h <= t.zb ? t.zb : std::max(H, t.zb);
  const double er = 1.7 * std::pow(z / t.zg, t.alpha);
  if (q) *q = 0.6 * er * er * t.gf * v0 * v0;
  return true;
}
