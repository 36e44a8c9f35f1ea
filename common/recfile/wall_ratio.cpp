#include "common/recfile/wall_ratio.h"

#include <algorithm>
#include <cmath>

#include "common/recfile/records/engine.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/model.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/seismic.h"
#include "common/recfile/records/siyo.h"
#include "common/recfile/records/storey.h"
#include "common/recfile/records/wallframe.h"

namespace {

constexpr float kUnitShear = 1.96f;   // kN/m of wall ratio 1
constexpr float kWindCoef = 0.5f;     // m of wall per m2 of wind area
constexpr float kDivisorMin = 0.00001f;
constexpr uint8_t kAreaRuleItem = 17; // SIYO: the ratios take the area rules alone
constexpr int16_t kHeavySnow = 2;     // SNOWS kind of a heavy-snow region
constexpr int32_t kMostStoreys = 3;   // storeys above ground the method covers

// Coefficients in cm per m2 by storeys n and position k (1 the lowest): light roof, heavy
// roof, snow depth 1 m, snow depth 2 m.
struct coef_row {
  int n, k;
  float light, heavy, snow1, snow2;
};
constexpr coef_row kCoef[] = {
    {1, 1, 11, 15, 25, 39}, {2, 1, 29, 33, 43, 57}, {2, 2, 15, 21, 33, 51},
    {3, 1, 46, 50, 60, 74}, {3, 2, 34, 39, 51, 68}, {3, 3, 18, 24, 35, 55},
};

template <class T>
int get(const wall_qty_files& f, int n, int32_t r, T& out) {
  return f.read(n, r, &out, sizeof out);
}

float ratio(float need, float have, float keep) { return have > kDivisorMin ? need / have : keep; }

// v x 1000 truncated to whole thousandths (0 for a value that is no number, bounded).
int32_t thousandths(float v) {
  const double t = std::trunc(static_cast<double>(v) * 1000.0);
  return std::isfinite(t) ? static_cast<int32_t>(std::clamp(t, -2.0e9, 2.0e9)) : 0;
}

// The storey skip rule: a concrete wall storey, or one of 500 mm or less.
bool skipped(const wkai_rec& a) { return a.kind == 1 || a.height <= 500; }

}  // namespace

int wall_qty_coef(int n, int k, int heavy, const snows_rec& snow, float& out) {
  if (k == 0) return 0;
  float v = 0.0f;
  for (const coef_row& c : kCoef) {
    if (c.n != n || c.k != k) continue;
    if (snow.kind == kHeavySnow) {
      const int h = snow.depth;
      v = h <= 100 ? c.snow1 : h >= 200 ? c.snow2 : c.snow1 + static_cast<float>(h - 100) / 100.0f * (c.snow2 - c.snow1);
    } else {
      v = heavy ? c.heavy : c.light;
    }
  }
  out = v / 100.0f;
  return 0;
}

int wall_qty_table(const wall_qty_files& f, int32_t storeys, std::vector<wall_qty_row>& t) {
  const int32_t N = std::max<int32_t>(storeys, 0);
  t.assign(static_cast<size_t>(N) + 1, wall_qty_row{});
  auto row = [&](int32_t s) -> wall_qty_row* { return s >= 0 && s <= N ? &t[static_cast<size_t>(s)] : nullptr; };
  jis_k_rec jk{};
  if (get(f, WF_JIS_K, 0, jk) < 0) return -1;
  const int heavy = jk.light_roof == 0 ? 1 : 0;
  wkhan2_rec o{};
  get(f, WF_WKHAN2, 0, o);
  snows_rec snow{};
  get(f, WF_SNOWS, 0, snow);
  wkibo_rec kibo{};
  get(f, WF_WKIBO, 0, kibo);
  const bool area_only = wall_qty_area_rule(f);
  const float factor = std::isfinite(o.wall_qty_factor) ? o.wall_qty_factor : 0.0f;

  // The existing quantity: wall ratio x length of the piers of each storey kept.
  const int32_t groups = f.count(WF_WT_CTL), elements = f.count(WF_WT_ELM);
  for (int32_t s = N; s >= 1; --s) {
    wkai_rec a{};
    if (get(f, WF_WKAI, N - s + 1, a) < 0) return -1;
    if (skipped(a)) continue;
    wall_qty_row& r = t[static_cast<size_t>(s)];
    for (int32_t g = 0; g < groups; ++g) {
      wt_ctl_rec c{};
      if (get(f, WF_WT_CTL, g, c) < 0) continue;
      const int32_t count = int32_t{c.piers} + c.others;
      for (int32_t i = 0; i < count; ++i) {
        const int64_t at = static_cast<int64_t>(c.first) + i;
        wt_elm_rec e{};
        if (at < 0 || at >= elements || get(f, WF_WT_ELM, static_cast<int32_t>(at), e) < 0) continue;
        // The piers of storey s (counted from the lowest) are those of frame level s.
        if (e.kind != WT_PIER || e.level != s) continue;
        const float len = static_cast<float>(e.length) / 1000.0f;
        if (std::isfinite(e.rating)) r[WQ_EXISTING + (e.dir == 0 ? 0 : 1)] += e.rating * len;
      }
    }
  }

  // The seismic storey shears (records X, Y of storey q).
  for (int32_t q = 0; q < f.count(WF_KW_JIS) / 2; ++q) {
    kw_jis_rec x{}, y{};
    if (get(f, WF_KW_JIS, 2 * q, x) < 0 || get(f, WF_KW_JIS, 2 * q + 1, y) < 0) return -1;
    wall_qty_row* r = row(q);
    if (!r) continue;
    (*r)[WQ_QI] = x.qi;
    (*r)[WQ_QI + 1] = y.qi;
    for (int d = 0; d < 2; ++d) {
      (*r)[WQ_BY_QI + d] = (*r)[WQ_QI + d] / kUnitShear;
      (*r)[WQ_SEISMIC + d] = ratio((*r)[WQ_BY_QI + d], (*r)[WQ_EXISTING + d], (*r)[WQ_SEISMIC + d]);
    }
  }

  // The wind storey shears, from the top storey down.
  int32_t p = N;
  for (int32_t q = 0; q < f.count(WF_KW_WIND) && p >= 0; ++q, --p) {
    kw_wind2_rec w{};
    get(f, WF_KW_WIND2, q, w);
    wall_qty_row& r = t[static_cast<size_t>(p)];
    for (int d = 0; d < 2; ++d) {
      r[WQ_QW + d] = w.shear[d];
      r[WQ_BY_QW + d] = r[WQ_QW + d] / kUnitShear;
      r[WQ_WIND + d] = ratio(r[WQ_BY_QW + d], r[WQ_EXISTING + d], r[WQ_WIND + d]);
    }
  }

  // The storeys of the coefficient table: the above-ground rows higher than 500 mm.
  int n = 0;
  for (int32_t i = 1; i <= kibo.storeys; ++i) {
    wkai_rec a{};
    if (get(f, WF_WKAI, i, a) < 0) return -1;
    if (a.height > 500) ++n;
  }

  // The floor-area rule, from the lowest storey up: storey q + 1 takes its own floor, the
  // level at its base (q), with that floor's cantilever floors (balconies), not the level at
  // its top.
  int e = 1;
  for (int32_t q = 0; q < f.count(WF_KW_STOR) - 1 && q <= N; ++q) {
    kw_stor_rec st{};
    if (get(f, WF_KW_STOR, q, st) < 0) return -1;
    wkai_rec a{};
    if (N - q != 0 && get(f, WF_WKAI, N - q, a) < 0) return -1;
    if (!(a.height > 500 || N - q == 0)) continue;
    wall_qty_row* r = row(e);
    if (!r) break;
    const float area = static_cast<float>(int64_t{thousandths(st.si)} + thousandths(st.csi) / 2) / 1000.0f;
    float c = 0.0f;
    wall_qty_coef(n, e, heavy, snow, c);
    for (int d = 0; d < 2; ++d) {
      (*r)[WQ_BY_AREA + d] = area * c * factor;
      (*r)[WQ_AREA + d] = area;
      if ((*r)[WQ_BY_QI + d] < (*r)[WQ_BY_AREA + d] || area_only)
        (*r)[WQ_SEISMIC + d] = ratio((*r)[WQ_BY_AREA + d], (*r)[WQ_EXISTING + d], (*r)[WQ_SEISMIC + d]);
    }
    (*r)[WQ_COEF] = c;
    ++e;
  }

  // The wind-area rule: the storey's row takes the wind areas of its storey and of every
  // storey above.
  const int32_t winds = f.count(WF_WIND);
  std::vector<std::array<float, 2>> W(static_cast<size_t>(N) + 2, std::array<float, 2>{});
  for (int32_t q = 0; q < winds; ++q) {
    wind_rec w{};
    if (get(f, WF_WIND, q, w) < 0) return -1;
    const int32_t s = N - q;
    if (s < 1 || s > N) continue;
    for (int d = 0; d < 2; ++d) W[static_cast<size_t>(s)][static_cast<size_t>(d)] = w.area_lower[d] + w.area_upper[d];
  }
  for (int32_t r = 1; r <= winds && r <= N; ++r) {
    wall_qty_row& w = t[static_cast<size_t>(r)];
    for (int32_t i = r; i <= N + 1; ++i) {
      for (int d = 0; d < 2; ++d) {
        const float a = W[static_cast<size_t>(i)][static_cast<size_t>(d)];
        w[WQ_WIND_AREA + d] += a;
        w[WQ_BY_WIND + d] += kWindCoef * a;
      }
      w[WQ_WIND_COEF] = kWindCoef;
      for (int d = 0; d < 2; ++d)
        if (w[WQ_BY_QW + d] < w[WQ_BY_WIND + d] || area_only)
          w[WQ_WIND + d] = ratio(w[WQ_BY_WIND + d], w[WQ_EXISTING + d], w[WQ_WIND + d]);
    }
  }
  return 0;
}

bool wall_qty_short(const wall_qty_row& r, int d, bool seismic, bool area_rule_only) {
  const int k = seismic ? WQ_SEISMIC : WQ_WIND;
  if (r[static_cast<size_t>(k + d)] >= 1.0f) return true;
  const float by_shear = r[static_cast<size_t>((seismic ? WQ_BY_QI : WQ_BY_QW) + d)];
  const float by_rule = r[static_cast<size_t>((seismic ? WQ_BY_AREA : WQ_BY_WIND) + d)];
  const float need = area_rule_only ? by_rule : std::max(by_shear, by_rule);
  return r[static_cast<size_t>(WQ_EXISTING + d)] <= kDivisorMin && need > kDivisorMin;
}

std::vector<int32_t> wall_qty_storeys(const wall_qty_files& f, int32_t storeys, const wkibo_rec& kibo) {
  std::vector<int32_t> out;
  int32_t dropped = 0;
  for (int32_t s = storeys; s >= 1; --s) {
    if (storeys - s < kibo.penthouses) continue;
    wkai_rec a{};
    if (get(f, WF_WKAI, storeys - s + 1, a) < 0 || skipped(a)) {
      ++dropped;
      continue;
    }
    out.push_back(s);
  }
  if (kibo.storeys - dropped > kMostStoreys) out.clear();
  return out;
}

bool wall_qty_area_rule(const wall_qty_files& f) {
  siyo_rec siyo{};
  get(f, WF_SIYO, 0, siyo);
  return siyo.answer[kAreaRuleItem] == 1;
}
