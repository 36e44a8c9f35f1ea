// Contributions of the walls that meet a wall line at right angles at its joints: a quarter of
// each such wall's axial force, its moment about the line's centre, and the vertical bars of
// a concrete orthogonal wall within its effective flange width.
#include <algorithm>
#include <cmath>

#include "common/model/model.h"
#include "common/numerics/geom.h"
#include "common/numerics/rebar.h"
#include "common/recfile/records/elm.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/seismic.h"
#include "common/recfile/records/memload.h"
#include "engine/column/stud_work.h"
#include "engine/control/calc_io.h"
#include "engine/control/elms.h"

namespace {

// Direction of an edge cell from its two grid nodes (one level down, as the nodes of a wall's
// storey are stored; the wall's own level on the lowest one).
bool edge_direction(int x, int y, int level, bool reverse, double* theta) {
  edge_node_recs n = model_edge_nodes(g_model, x, y, std::max(level - 1, 0));
  if (!n.start || !n.end) return false;
  if (reverse) std::swap(n.start, n.end);
  *theta = std::atan2(static_cast<double>(n.end->y) - n.start->y,
                      static_cast<double>(n.end->x) - n.start->x);
  return true;
}

// Vertical bar area of the orthogonal wall on cell (x, y, level) within its flange width.
void flange_bar_area(int x, int y, int level, const kw_kjc_rec& k, double* area) {
  const wseg_rec* ws = model_edge(g_model, x, y, level);
  if (!ws) return;
  mhiwll_rec mh{};
  if (!stud_list(WF_MHIWLL, ws->slot[13], mh)) return;
  const double be = std::min(6.0 * k.f112, k.L / 4.0) * 1000.0;
  cdk_rec cdk{};
  calc_read(WF_CDK, 0, 1, &cdk);
  const double d1 = cdk.dc[0], d2 = cdk.dc[1];
  if (d1 * 10.0 > be) return;
  double a = rebar_area(mh.count[0], mh.size[0]);
  if (d2 * 10.0 > be) {
    *area += a;
    return;
  }
  a += rebar_area(mh.count[1], mh.size[1]);
  mlwll_rec wl{};
  if (!stud_list(WF_MLWLL, ws->slot[10], wl)) {
    *area += a;
    return;
  }
  double s = wl.v_pitch;
  const double g = d2 * 10.0 + s / 2.0;
  if (g > be) {
    *area += a;
    return;
  }
  int layers = wl.layout == 1 || wl.layout == 2 ? wl.layout : 0;
  if (wl.layout == 3) {
    layers = 1;
    s /= 2.0;
  }
  const int m = std::fabs(s) <= 0.00001 ? 0 : static_cast<int>(std::floor((be - g) / s)) + 1;
  const int A = wl.v_size[0], B = wl.v_size[1];
  if (B <= 0) {
    a += rebar_area(m * layers, A);
  } else {
    // Alternating bars: the larger size (size B when equal) takes the smaller half.
    const int half = m / 2, rest = m - half;
    const int big = A > B ? A : B, other = A > B ? B : A;
    a += rebar_area(half * layers, big) + rebar_area(rest * layers, other);
  }
  *area += a;
}

}  // namespace

int32_t ortho_offset(int angle_class, double angle, double lw) {
  if (angle_class == 0) return 0;
  const int32_t d = round_int(std::sin(angle * 0.017453292519943295) * lw * 1000.0 / 2.0);
  return angle_class == 1 ? -d : d;
}

int ortho_wall_angle(int x, int y, int level, int ox, int oy, int reverse, double* angle) {
  double t1 = 0, t2 = 0;
  *angle = 0;
  if (!edge_direction(x, y, level, false, &t1) || !edge_direction(ox, oy, level, reverse != 0, &t2))
    return 0;
  return ortho_angle_class(t1, t2, angle);
}

int wcd_orth_walls(const wt_elm_rec& e, const wtjt_rec* joints, double* sum, double moments[2],
                   double areas[3]) {
  *sum = 0;
  moments[0] = moments[1] = 0;
  areas[0] = areas[1] = areas[2] = 0;
  const int32_t half = e.length / 2;
  int32_t pos = 0;
  const int n = std::clamp<int>(e.joints, 0, WT_JOINTS);
  auto contribution = [&](const wtjt_rec& j, const elm_rec& E, int side, uint16_t flag, int slot) {
    if (!(E.support_mask & flag)) return;
    const int ox = E.link[side].x, oy = E.link[side].y;
    const bool reverse = (E.joint_mask & flag) != 0;
    const elm_rec* O = ELMS(ox, oy, j.level);
    if (!O || O->N == 0) return;
    const int sub = reverse ? std::min<int>(O->N, ELM_MEMBERS) - 1 : 0;
    kw_kjc_rec k{};
    stud_list(WF_KW_KJC, O->atm[sub].FRD + 1, k);
    double angle = 0;
    const int c = ortho_wall_angle(j.x, j.y, j.level, ox, oy, reverse ? 1 : 0, &angle);
    const int32_t d = ortho_offset(c, angle, k.L);
    const double Q = k.N_T * 0.25;
    *sum += Q;
    const int32_t ecc = (half - (pos + d)) / 10;
    moments[0] += ecc * Q;
    moments[1] += -ecc * Q;
    flange_bar_area(ox, oy, j.level, k, &areas[slot]);
  };
  for (int i = 0; i < n; ++i) {
    const wtjt_rec& j = joints[i];
    const elm_rec* E = ELMS(j.x, j.y, j.level);
    if (!E || j.sub < 0 || j.sub >= ELM_MEMBERS) continue;
    const int last = std::min<int>(E->N, ELM_MEMBERS) - 1;
    if (j.sub == 0) {
      contribution(j, *E, 1, 0x2, i == 0 ? 0 : 1);
      contribution(j, *E, 2, 0x1, i == 0 ? 0 : 1);
    }
    const double len = E->atm[j.sub].OT[0];
    pos += std::isfinite(len) ? static_cast<int32_t>(len) : 0;
    if (j.sub == 0) pos += E->WSID[0];
    if (j.sub == last) pos += E->WSID[1];
    if (i == n - 1 && j.sub == last) {
      contribution(j, *E, 8, 0x20, 2);
      contribution(j, *E, 9, 0x10, 2);
    }
  }
  return 0;
}
