// Loads of the seven cases of a basement box: point loads (nodal where they meet a node,
// otherwise on the slab member under them), slab loads, snow, earth and water pressure on the
// outer walls, buoyancy and the ground reaction under the bottom slab.
#include <cmath>

#include "common/numerics/frame/frame_common.h"
#include "engine/special/box.h"

namespace {

constexpr double kNodeReach = 0.5;   // m: a horizontal load goes to the nearest node within this
constexpr double kAtNode = 0.1;      // m: a vertical load this close to a node acts at the node

frame_li_row& li_row() {
  frame_header& h = *frame_head();
  return frame_rows<frame_li_row>(FT_LI)[++h.ln];
}

void pl_row(int lcase, int node, double px, double py) {
  frame_header& h = *frame_head();
  frame_pl_row& r = frame_rows<frame_pl_row>(FT_PL)[++h.llp];
  r.lcase = lcase;
  r.node = node;
  r.px = px;
  r.py = py;
}

void member_row(int m, int lcase, int kind, double wv, double ly) {
  const frame_mi_row& mr = frame_rows<frame_mi_row>(FT_MI)[m];
  frame_li_row& r = li_row();
  r.i = mr.i;
  r.j = mr.j;
  r.lcase = lcase;
  r.kind = kind;
  r.way = 1;
  r.member = m;
  r.v[0] = wv;
  r.v[1] = ly;
}

void linear_row(int m, int lcase, double wv, double p1, double b, double p2) {
  member_row(m, lcase, 10, wv, 0.0);
  frame_li_row& r = frame_rows<frame_li_row>(FT_LI)[frame_head()->ln];
  r.v[2] = p1;
  r.v[3] = b;
  r.v[4] = p2;
}

// Envelope row update: the largest when it is not 0 and not below the row's; the smallest when
// it is not above the row's or the row's is still 0.
void envelope(box_envelope_row& r, double big, double small, double at_big, double at_small) {
  if (big != 0 && big >= r.max) {
    r.max = static_cast<float>(big);
    r.at_max = static_cast<float>(at_big);
  }
  if (small <= r.min || r.min == 0) {
    r.min = static_cast<float>(small);
    r.at_min = static_cast<float>(at_small);
  }
}

// Earth (unit = K0 γs) or water (unit = γw) pressure of height hp on a wall member.
void pressure(int m, int lcase, double yi, double yj, double hp, double unit, double sign,
              box_envelope_row& env) {
  if (!(yi <= hp || yj <= hp)) return;
  const double di = yi < hp ? hp - yi : 0.0, dj = yj < hp ? hp - yj : 0.0;
  const double pi = unit * di, pj = unit * dj;
  envelope(env, std::fmax(pi, pj), std::fmin(pi, pj), yi, yj);
  linear_row(m, lcase, sign, pi, di - dj, pj);
}

}  // namespace

void box_loads() {
  box_state& st = box();
  box_inp_rec& in = st.inp;
  box_work& w = st.w;
  box_output_rec& o = st.out;
  frame_header& h = *frame_head();
  const frame_ci_row* ci = frame_rows<frame_ci_row>(FT_CI);
  const frame_mi_row* mi = frame_rows<frame_mi_row>(FT_MI);
  h.ln = 0;
  const int nc = h.nc, mc = h.mc, n = w.n;
  auto held = [&](int node) { return ci[node].code[0] < 0; };

  // Horizontal point loads at the nearest node.
  for (int i = 0; i < in.points; ++i) {
    box_point_rec& p = in.point[i];
    if (std::fabs(p.horizontal) < 0.001) continue;
    const double py = p.on_bottom == 1 ? 0.0 : w.h;
    int best = 0;
    double dist = 0;
    for (int k = 1; k <= nc; ++k) {
      if (held(k)) continue;
      const double d = std::hypot(ci[k].x - p.x, ci[k].y - py);
      if (best == 0 || d < dist) {
        best = k;
        dist = d;
      }
    }
    if (best != 0 && dist < kNodeReach) {
      pl_row(7, best, p.horizontal, 0);
      p.applied_h = 1;
    }
  }
  // Vertical point loads that meet a node (once each).
  for (int k = 1; k <= nc; ++k) {
    if (held(k)) continue;
    for (int i = 0; i < in.points; ++i) {
      box_point_rec& p = in.point[i];
      if (p.vertical == 0 || p.applied_v != 0) continue;
      const double py = p.on_bottom == 1 ? 0.0 : w.h;
      if (std::hypot(ci[k].x - p.x, ci[k].y - py) < kAtNode) {
        pl_row(7, k, 0, p.vertical);
        p.applied_v = 1;
      }
    }
  }

  const double k0s = in.k0 * in.gamma_s;
  const double slope = (w.smax - w.smin) / w.L;
  for (int c = 1; c <= BOX_CASES; ++c) {
    if (c == 5 && in.buoyancy == 2) continue;
    for (int m = 1; m <= mc; ++m) {
      const int kind = w.kind[m];
      const double xi = ci[mi[m].i].x, yi = ci[mi[m].i].y;
      const double xj = ci[mi[m].j].x, yj = ci[mi[m].j].y;
      const bool top = kind == 4, bottom = kind == 6;
      switch (c) {
        case 7:
          if (!top && !bottom) break;
          for (int i = 0; i < in.points; ++i) {
            box_point_rec& p = in.point[i];
            if ((p.on_bottom == 1) != bottom || p.vertical == 0 || p.applied_v != 0) continue;
            const double x = p.x;
            if (std::fabs(x - xi) >= kAtNode && std::fabs(x - xj) >= kAtNode && x > xi && x < xj) {
              member_row(m, 7, 2, p.vertical, x - xi);
              p.applied_v = 1;
            }
          }
          break;
        case 1:
          if (top) member_row(m, 1, 5, w.wtd, 1.0);
          if (bottom) member_row(m, 1, 5, w.wbd, 1.0);
          break;
        case 2:
          if (top) member_row(m, 2, 5, w.s, 1.0);
          if (bottom && ((in.first_open && m <= 8) || (in.last_open && m > 8 * n - 8)))
            member_row(m, 2, 5, w.s, 1.0);
          break;
        case 3:
          if (kind == 1 && in.pressure_side != 1)
            pressure(m, 3, yi, yj, in.hs_left, k0s, 1.0, o.envelope[0]);
          if (kind == 3 && in.pressure_side != 0)
            pressure(m, 3, yi, yj, in.hs_right, k0s, -1.0, o.envelope[4]);
          break;
        case 4:
          if (kind == 1 && in.pressure_side != 1 && in.hw_left != 0)
            pressure(m, 4, yi, yj, in.hw_left, in.gamma_w, 1.0, o.envelope[1]);
          if (kind == 3 && in.pressure_side != 0 && in.hw_right != 0)
            pressure(m, 4, yi, yj, in.hw_right, in.gamma_w, -1.0, o.envelope[5]);
          break;
        case 5:
          if (bottom && w.hw != 0 && (yi < w.hw || yj < w.hw)) {
            const double di = yi < w.hw ? w.hw - yi : 0.0, dj = yj < w.hw ? w.hw - yj : 0.0;
            if (di != 0 || dj != 0) {
              const double q = in.gamma_w * (di != 0 ? di : dj) * w.B / w.L;
              envelope(o.envelope[3], q, q, 0.0, xj);
              member_row(m, 5, 5, -q, 1.0);
            }
          }
          break;
        case 6:
          if (bottom) {
            double qi = w.savg, qj = w.savg, at_big = 0.0, at_small = xj;
            if (w.e > 0) {
              qi = w.smin + slope * xi;
              qj = w.smin + slope * xj;
              at_big = xj;
              at_small = 0.0;
            } else if (w.e < 0) {
              qi = w.smax - slope * xi;
              qj = w.smax - slope * xj;
            }
            envelope(o.envelope[2], std::fmax(std::fabs(qi), std::fabs(qj)),
                     std::fmin(std::fabs(qi), std::fabs(qj)), at_big, at_small);
            linear_row(m, 6, -1.0, qi, xj - xi, qj);
          }
          break;
        default:
          break;
      }
    }
  }
  // Horizontal totals per m of box depth.
  if (in.pressure_side != 1) {
    o.wl1 = static_cast<float>((o.envelope[0].max + o.envelope[0].min) *
                               std::fmin(w.h, in.hs_left) / 2);
    o.wl2 = static_cast<float>((o.envelope[1].max + o.envelope[1].min) *
                               std::fmin(w.h, in.hw_left) / 2);
  }
  if (in.pressure_side != 0) {
    o.wr1 = static_cast<float>((o.envelope[4].max + o.envelope[4].min) *
                               std::fmin(w.h, in.hs_right) / 2);
    o.wr2 = static_cast<float>((o.envelope[5].max + o.envelope[5].min) *
                               std::fmin(w.h, in.hw_right) / 2);
  }
}
