#include "engine/control/wind.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "common/numerics/frame/frame_work.h"
#include "common/numerics/geom.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/storey.h"
#include "common/recfile/records/masters.h"
#include "engine/control/calc_start.h"
#include "platform/plat_text.h"

namespace {

constexpr double kGiven = 0.0001;     // a given value above this replaces the computed one
constexpr double kFlatPitch = 0.00001;
constexpr int32_t kLowStorey = 500;   // mm: storeys up to this height take no wind of their own

// Values of one level (0 the top) and direction.
struct level_wind {
  float q = 0, cf = 0, lower = 0, upper = 0, kz = 0;
};

}  // namespace

bool wind_terrain_of(int category, double h, wind_terrain* out) {
  if (!out) return false;
  switch (category) {
    case 1:
      *out = {5, 250, 0.10, h <= 10 ? 2.0 : h >= 40 ? 1.8 : (310 - h) / 150};
      return true;
    case 2:
      *out = {5, 350, 0.15, h <= 10 ? 2.2 : h >= 40 ? 2.0 : (340 - h) / 150};
      return true;
    case 3:
      *out = {5, 450, 0.20, h <= 10 ? 2.5 : h >= 40 ? 2.1 : (395 - 2 * h) / 150};
      return true;
    case 4:
      *out = {10, 550, 0.27, h <= 10 ? 3.1 : h >= 40 ? 2.3 : (505 - 4 * h) / 150};
      return true;
    default:
      return false;
  }
}

int wind_roof_cf(double angle, double* result) {
  // Windward roof of the standard's table (positive branch); a boundary within 0.01 degree
  // belongs to the lower interval.
  double w;
  if (angle <= 10.01)
    w = 0;
  else if (angle <= 30.01)
    w = 0.2 * (angle - 10) / 20;
  else if (angle <= 45.01)
    w = 0.2 + 0.2 * (angle - 30) / 15;
  else
    w = 0.4 + 0.4 * (angle - 45) / 45;
  if (result) *result = w + 0.5;  // plus the leeward roof's 0.5
  return 0;
}

int wind_load() {
  wfc_clear(WF_KW_WIND);
  wfc_clear(WF_KW_WIND2);

  wkibo_rec kibo{};
  jis_k_rec jis{};
  wkhan_rec han{};
  calc_read(WF_WKIBO, 0, 1, &kibo);
  calc_read(WF_JIS_K, 0, 1, &jis);
  calc_read(WF_WKHAN, 0, 1, &han);
  const int n = std::clamp<int>(kibo.storeys + kibo.penthouses, 0, MAX_STOREYS + 1);

  const double v0 = jis.v0;
  const bool raised = han.performance != 0 && han.grade[1] == 2;  // wind grade 2
  const double factor = raised ? 1.2 : 1.0;
  const double v = raised ? v0 * std::sqrt(1.2) : v0;

  // Level heights: storeys higher than 500 mm count, from the top down.
  std::vector<wkai_rec> kai(static_cast<size_t>(n) + 1);
  if (n > 0) calc_read(WF_WKAI, 0, n + 1, kai.data());
  std::vector<double> z(static_cast<size_t>(n) + 1, 0.0);
  std::vector<bool> computed(static_cast<size_t>(n) + 1, false);  // storey i (1-based)
  int skipped = 0;
  for (int i = 1; i <= n; ++i) {
    const int32_t h = kai[static_cast<size_t>(i)].height;
    if (h > kLowStorey) {
      for (int l = 0; l < i; ++l) z[static_cast<size_t>(l)] += h / 1000.0;
      computed[static_cast<size_t>(i)] = true;
    } else {
      ++skipped;
    }
  }
  for (double& zl : z) zl += jis.base_offset / 1000.0;
  const std::vector<double> level_z = z;
  for (int l = 1; l <= n; ++l)
    z[static_cast<size_t>(l)] = (level_z[static_cast<size_t>(l) - 1] + level_z[static_cast<size_t>(l)]) / 2;
  const double hmean = (jis.height + jis.eaves_height) / 2000.0;
  if (skipped <= n) z[static_cast<size_t>(skipped)] = hmean;

  wind_terrain t{};
  if (!wind_terrain_of(jis.roughness, hmean, &t)) {
    progress_linef(sj("風圧力：地表面粗度区分(%d)が１～４ではありません\n"), jis.roughness);
    return -1;
  }
  const double er = 1.7 * std::pow(std::max(hmean, t.zb) / t.zg, t.alpha);
  const double e = er * er * t.gf;

  // Level table: level L takes WIND record L - 1 (record 0 for level 0).
  std::vector<wind_rec> wind(static_cast<size_t>(std::max(n, 1)));
  calc_read(WF_WIND, 0, static_cast<int32_t>(wind.size()), wind.data());
  std::vector<level_wind> lv(static_cast<size_t>(2 * (n + 1)));
  auto at = [&](int l, int d) -> level_wind& { return lv[static_cast<size_t>(2 * l + d)]; };
  for (int l = 0; l <= n; ++l) {
    const bool below_counts = l < n && computed[static_cast<size_t>(l) + 1];
    if (l != 0 && l != n && !below_counts) continue;
    const wind_rec& w = wind[static_cast<size_t>(std::max(l - 1, 0))];
    for (int d = 0; d < 2; ++d) {
      level_wind& o = at(l, d);
      o.q = w.q[d] > kGiven ? w.q[d] : static_cast<float>(0.6 * e * v * v);
      o.lower = w.area_lower[d];
      o.upper = w.area_upper[d];
      double kz = 1;
      if (hmean > t.zb)
        kz = std::pow((z[static_cast<size_t>(l)] <= t.zb ? t.zb : z[static_cast<size_t>(l)]) / hmean,
                      2 * t.alpha);
      double cf = 0.8 * kz + 0.4;
      if (l == 0) {
        const double p = jis.roof_pitch[d];
        if (w.roof_cf[d] > kGiven) {
          cf = w.roof_cf[d];
        } else if (std::fabs(p) >= kFlatPitch) {
          wind_roof_cf(std::atan2(p, 10.0) * kRadToDeg, &cf);
          kz = 0;
        }
      } else if (w.cf[d] > kGiven) {
        cf = w.cf[d];
      }
      o.kz = static_cast<float>(kz);
      o.cf = static_cast<float>(cf);
    }
  }

  // Storey records: storey pos lies between level pos (up) and level pos + 1 (low).
  const bool top_skipped = n > 0 && !computed[1];
  float shear[2] = {0, 0};
  int rc = 0;
  for (int pos = 0; pos < n; ++pos) {
    const bool counts = computed[static_cast<size_t>(pos) + 1];
    kw_wind_rec r1{};
    kw_wind2_rec r2{};
    if (counts) {
      const char* name = kai[static_cast<size_t>(pos) + 1].storey;
      const size_t len = strnlen(name, sizeof kai[0].storey);
      std::memcpy(r1.name, name, std::min(len, sizeof r1.name));
      std::memcpy(r2.name, r1.name, sizeof r1.name);
    }
    r2.number = static_cast<uint8_t>(n - pos - skipped);
    r2.computed = counts ? 1 : 0;
    r2.roughness = jis.roughness;
    r2.top = pos == 0 ? 1 : 0;
    r2.z_low = static_cast<float>(z[static_cast<size_t>(pos) + 1]);
    r2.z_up = static_cast<float>(z[static_cast<size_t>(pos)]);
    r2.h = static_cast<float>(hmean);
    r2.zb = static_cast<float>(t.zb);
    r2.zg = static_cast<float>(t.zg);
    r2.alpha = static_cast<float>(t.alpha);
    r2.v0 = static_cast<float>(v0);
    r2.v0_factor = static_cast<float>(factor);
    r2.e = static_cast<float>(e);
    r2.er = static_cast<float>(er);
    const bool bottom = jis.wind_lower == 1 && n == pos + skipped + 1;
    for (int d = 0; d < 2; ++d) {
      const level_wind& low = at(pos + 1, d);
      level_wind up = at(pos, d);
      float lower_area = low.lower;
      if (top_skipped && pos == 1) {
        // The low top storey's wind goes to the storey below it.
        up = at(pos - 1, d);
        lower_area = low.lower + at(pos, d).lower - at(pos - 1, d).upper;
      }
      const float upper_area = top_skipped && pos == 1 ? up.upper : low.upper;
      r1.q[d] = low.q;
      r1.cf[d] = low.cf;
      r1.kz[d] = low.kz;
      r2.q_low[d] = low.q;
      r2.q_up[d] = up.q;
      r2.kz_low[d] = low.kz;
      r2.kz_up[d] = up.kz;
      r2.area_upper[d] = upper_area;
      r2.area_lower[d] = lower_area;
      r2.qcf_up[d] = up.q * up.cf;
      r2.qcf_low[d] = low.q * low.cf;
      r2.cf_up[d] = static_cast<float>(round_dec(up.cf, 3, 5));
      r2.cf_low[d] = static_cast<float>(round_dec(low.cf, 3, 5));
      r2.upper_force[d] = up.q * up.cf * upper_area / 1000;
      r2.lower_force[d] = low.q * low.cf * lower_area / 1000;
      r2.force[d] = r2.upper_force[d] + r2.lower_force[d];
      r1.force[d] = r2.force[d];
      if (counts) shear[d] += r2.force[d];
      if (bottom) {
        r1.force[d] += r2.lower_force[d];
        shear[d] += r2.lower_force[d];
        r2.force_added[d] = r2.force[d] + r2.lower_force[d];
      }
      r2.shear[d] = shear[d];
    }
    r2.bottom_added = bottom ? 1 : 0;
    // A storey that takes wind but has no wind-receiving area gets a wind force of 0.
    if (counts && v0 > 0 && r2.area_upper[0] == 0 && r2.area_upper[1] == 0 && r2.area_lower[0] == 0 &&
        r2.area_lower[1] == 0)
      comp_logf(sj("風圧力：%s階の受風面積がすべてゼロです（風荷重の入力がありません）\n"),
                plat_trim(std::string(r1.name, strnlen(r1.name, sizeof r1.name))).c_str());
    if (calc_write(WF_KW_WIND, pos, 1, &r1) != 0 || calc_write(WF_KW_WIND2, pos, 1, &r2) != 0)
      rc = -1;
  }
  return rc;
}

double grid_seg_angle(int16_t x, int16_t y, int16_t z) {
  const edge_node_recs ends = model_edge_nodes(g_model, x, y, z);
  const pseg_rec *a = ends.start, *b = ends.end;
  if (!a || !b) return 0;
  const double dx = static_cast<double>(b->x) - a->x, dy = static_cast<double>(b->y) - a->y;
  if (dx == 0 && dy == 0) return 0;
  return std::atan2(dy, dx) * kRadToDeg;
}
