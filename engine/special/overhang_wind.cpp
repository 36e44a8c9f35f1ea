/*
 * Computes the velocity pressure from the stored building heights, wind speed and terrain
 * roughness, not from the argument, and returns 0 when the roughness has no terrain values.
 */
#include "engine/special/overhang_wind.h"

#include <cmath>

#include "common/numerics/frame/frame_work.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/masters.h"
#include "engine/control/calc_io.h"
#include "engine/control/wind.h"
#include "platform/plat_text.h"

double overhang_wind_pressure(double) {
  jis_k_rec jis{};
  wkhan_rec han{};
  calc_read(WF_JIS_K, 0, 1, &jis);
  calc_read(WF_WKHAN, 0, 1, &han);
  // Mean of both heights, from mm to m: 8000 and 6000 give 7.0.
  const double hmean = (jis.height + jis.eaves_height) / 2000.0;
  double v0 = jis.v0;
  if (han.performance != 0 && han.grade[1] == 2) v0 *= std::sqrt(1.2);
  wind_terrain t{};
  if (!wind_terrain_of(jis.roughness, hmean, &t)) {
    progress_linef(sj("風圧力：地表面粗度区分(%d)が１～４ではありません\n"), jis.roughness);
    return 0;
  }
  const double z = hmean > t.zb ? hmean : t.zb;
  const double er = 1.7 * std::pow(z / t.zg, t.alpha);
  return 0.6 * er * er * t.gf * v0 * v0;
}
