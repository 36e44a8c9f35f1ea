/*
 * Turns one load polygon beside a member into contributions to the girder and column load records
 * held in the member-load state. The polygon is first brought into the member's own frame, with
 * the axis along x. It then goes either to the polygon routines of the member itself or, for a
 * small beam, into scratch reactions that are weighted and added to the members under the beam's
 * two ends. Settings for tip load, tip edge and cantilever side do not travel in the request but
 * in a shared mode record, so the cantilever entry point fills that record before the solve and
 * resets it afterwards.
 */
#include "common/memload/solver.h"

#include <cmath>
#include <cstring>

#include "common/model/model.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/elm.h"
#include "common/recfile/records/model.h"
#include "common/memload/kj.h"
#include "common/memload/loadfiles.h"
#include "common/memload/outline.h"
#include "common/memload/polyload.h"
#include "platform/plat_text.h"

namespace {

// The product is formed in double and rounded to float once, just before it is added.
void addf(float* t, const float* s, int count, double f) {
  for (int i = 0; i < count; ++i) t[i] += static_cast<float>(f * s[i]);
}

float* fl(kjgw_rec& r, int off) { return &kj_at(r, off); }
const float* fl(const kjgw_rec& r, int off) { return &kj_at(const_cast<kjgw_rec&>(r), off); }

// Offsets are in bytes and each addresses a pair of floats, so 0 covers bytes 0-7. Bytes 32-47 are
// in no pair and stay untouched. The satellite part is skipped unless both target and image have
// one.
void add_reactions(kjgw_rec& r, const kjgw_rec& img, double f, kjgw_sat_rec* sat,
                   const kjgw_sat_rec* isat) {
  for (int off : {0, 8, 16, 24, 48, 56, 64, 72, 80}) addf(fl(r, off), fl(img, off), 2, f);
  if (sat && isat) addf(sat->v, isat->v, 2, f);
}

int storey_levels() {
  return model_grid(g_model).nz;
}

// Null for a record number outside 0 to kjgw_n - 1 or when the array is not allocated. sat is
// cleared first, so it stays null on failure and also when only the satellite array is absent; the
// add functions accept that null.
kjgw_rec* girder_rec(int32_t frd, kjgw_sat_rec** sat) {
  memload_state& s = ml_state();
  *sat = nullptr;
  if (!s.kjgw || frd < 0 || frd >= s.kjgw_n) return nullptr;
  if (s.kjgw_sat) *sat = &s.kjgw_sat[frd];
  return &s.kjgw[frd];
}
kjcw_rec* column_rec(int32_t frd, kjcw_sat_rec** sat) {
  memload_state& s = ml_state();
  *sat = nullptr;
  if (!s.kjcw || frd < 0 || frd >= s.kjcw_n) return nullptr;
  if (s.kjcw_sat) *sat = &s.kjcw_sat[frd];
  return &s.kjcw[frd];
}

double dist3(const int32_t a[3], const int32_t b[3]) {
  const double dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

// Positive angles turn y toward z on axis 1, z toward x on axis 2 and x toward y on axis 3. Any
// other axis leaves the points as they are.
void pts_rotate(int n, pt3d* p, double deg, int axis) {
  const double t = deg * kDegToRad, c = std::cos(t), s = std::sin(t);
  for (int i = 0; i < n; ++i) {
    // Both new coordinates need the old pair, so the point is copied before the first one is
    // overwritten.
    const pt3d q = p[i];
    switch (axis) {
      case 1: p[i].y = q.y * c - q.z * s; p[i].z = q.y * s + q.z * c; break;
      case 2: p[i].x = q.x * c + q.z * s; p[i].z = q.z * c - q.x * s; break;
      case 3: p[i].x = q.x * c - q.y * s; p[i].y = q.x * s + q.y * c; break;
      default: return;
    }
  }
}

// Compares the summed squared distances of both ends of b to each end of a. With a from x = 0 to
// 6000 and b from 5500 to 7500, the sum to the end is 2,500,000 and the sum to the start is far
// larger, giving 1. A tie gives 0.
int seg_nearer_end(const pt3d a[2], const pt3d b[2]) {
  auto d2 = [](const pt3d& p, const pt3d& q) {
    return (p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y) + (p.z - q.z) * (p.z - q.z);
  };
  const double to_end = d2(b[0], a[1]) + d2(b[1], a[1]);
  const double to_start = d2(b[0], a[0]) + d2(b[1], a[0]);
  return to_end < to_start ? 1 : 0;
}

// Adds the reactions and then the groups from byte 88 on, which follow each other without a gap:
// 88 + 12 x 4 = 136, 136 + 48 = 184, 184 + 6 x 4 = 208. In the satellite record, v[32] to v[35]
// are passed over.
void kjgw_add_all(kjgw_rec& r, const kjgw_rec& img, double f, kjgw_sat_rec* sat,
                  const kjgw_sat_rec* isat) {
  add_reactions(r, img, f, sat, isat);
  addf(fl(r, 88), fl(img, 88), 12, f);
  addf(fl(r, 136), fl(img, 136), 12, f);
  addf(fl(r, 184), fl(img, 184), 6, f);
  addf(fl(r, 208), fl(img, 208), 6, f);
  if (sat && isat) {
    addf(&sat->v[2], &isat->v[2], 12, f);
    addf(&sat->v[14], &isat->v[14], 12, f);
    addf(&sat->v[26], &isat->v[26], 6, f);
    addf(&sat->v[36], &isat->v[36], 6, f);
  }
}

// For a load that lands on the end of a girder: only the end reactions are added, and the groups
// from byte 88 on are left alone.
void kjgw_add_react(kjgw_rec& r, const kjgw_rec& img, double f, kjgw_sat_rec* sat,
                    const kjgw_sat_rec* isat) {
  add_reactions(r, img, f, sat, isat);
}

void kjcw_add(kjcw_rec& r, const kjcw_rec& img, double f, kjcw_sat_rec* sat,
              const kjcw_sat_rec* isat) {
  for (int off : {0, 4, 8, 12, 24, 28, 32, 36, 40})
    kj_at(r, off) += static_cast<float>(f * kj_at(const_cast<kjcw_rec&>(img), off));
  if (sat && isat) sat->v[0] += static_cast<float>(f * isat->v[0]);
}

// Returns 1 when the piece was a small beam, even if its index is out of range and nothing was
// added, and 0 in all other cases, including rejected requests.
int area_load_solve(const area_load_req& req, const ml_member_recs& recs, int32_t bts,
                    int16_t foundation) {
  memload_state& st = ml_state();
  kj_mode_rec& md = st.build[req.mode == ML_MODULE_B ? 1 : 0].mode;
  load_area_rec& la = load_area();
  // A nonzero cantilever side changes the meaning of the request: slot is then the floor level and
  // piece 0 means reversed, so neither may be used as an index into the load area. That is why the
  // range check applies only to the other case.
  const bool cant = md.cant_side != 0;
  if (!cant && (req.slot < 0 || req.slot >= LA_REGIONS || req.side < 0 || req.side >= LA_SIDES ||
                req.piece < 0 || req.piece >= LA_PIECES))
    return 0;
  // The count is clamped because the local point arrays hold ALR_MAX_POINTS entries, p with two
  // more for the member's ends.
  const int n = req.n < 0 ? 0 : (req.n > ALR_MAX_POINTS ? static_cast<int>(ALR_MAX_POINTS) : req.n);
  // 1. Kind, storey row and reverse flag.
  const el_a* pc = cant ? nullptr : &la.region[req.slot].side[req.side].piece[req.piece];
  const bool small = pc && (pc->flags & LA_VIRTUAL);
  const bool column = pc && !small && (pc->flags & ATM_WALL_COLUMN);
  if (req.slist < 1 && !small) return 0;
  const int level = cant ? req.slot : la.region[req.slot].c[2];
  // Storey rows count down from the top: with 5 levels, level 0 gives row 4 and level 4 gives row
  // 0.
  const int storey = storey_levels() - level - 1;
  const int rev = cant ? (req.piece == 0 ? 1 : 0) : la.region[req.slot].side[req.side].p;
  if (!req.unit) md.slab_thick = 0;  // caller intensities: the caller read the entry
  // 2. Member axes.
  pt3d p[ALR_MAX_POINTS + 2];
  // The start of the member becomes the origin. Its ends and the polygon share one array, so each
  // rotation moves them together.
  p[0] = {0, 0, 0};
  p[1] = {static_cast<double>(req.j[0] - req.i[0]), static_cast<double>(req.j[1] - req.i[1]),
          static_cast<double>(req.j[2] - req.i[2])};
  pt3d* q = p + 2;
  for (int k = 0; k < n; ++k)
    q[k] = {static_cast<double>(req.pts[k][0] - req.i[0]),
            static_cast<double>(req.pts[k][1] - req.i[1]),
            static_cast<double>(req.pts[k][2] - req.i[2])};
  // Turns the axis into the plane y = 0. A member toward (0, 1000, 0) has angle 90, and turning by
  // 270 puts its end at (1000, 0, 0).
  const double a = vec_angle(0, 0, p[1].x, p[1].y);
  if (a > 0.0001) pts_rotate(n + 2, p, 360 - a, 3);
  // Removes the slope of the axis. Axis 2 turns z toward x, so the angle itself is used here,
  // where the other two rotations need 360 minus the angle.
  const double b = vec_angle(0, 0, p[1].x, p[1].z);
  if (b > 0.0001) pts_rotate(n + 2, p, b, 2);
  // The far point: the largest distance from the axis among points 2 .. n-1 (first on ties).
  int far = n < 3 ? 1 : 2;
  for (int k = 3; k < n; ++k)
    if (std::fabs(q[k].y) > std::fabs(q[far].y)) far = k;
  // Rolls the polygon about the axis until its far point lies at z = 0 on the positive y side;
  // after that z can be dropped. This must come last, since it relies on the axis already lying
  // along x.
  if (n > far) {
    const double c = vec_angle(0, 0, q[far].y, q[far].z);
    if (c > 0.0001) pts_rotate(n + 2, p, 360 - c, 1);
  }
  // 3. Tip line.
  tip_line tl{0, 0, 1, 0};
  if (md.tip_edge > 0 && n > 0) {
    // tip_edge counts edges from 1, and the modulo closes the ring: with 4 points, edge 4 runs
    // from q[3] back to q[0].
    const int i0 = (md.tip_edge - 1) % n, i1 = md.tip_edge % n;
    tl = {q[i0].x, q[i0].y, q[i1].x, q[i1].y};
  }
  // 4. Reverse.
  pt3d e0 = p[0], e1 = p[1];
  pt2d xy[ALR_MAX_POINTS];
  for (int k = 0; k < n; ++k) xy[k] = {q[k].x, q[k].y};
  // Mirrors everything about the middle of the member, x to l - x, so that loads are measured from
  // its other end. The swap afterwards keeps e0 at x = 0 and e1 at x = l.
  if (rev) {
    const double l = e1.x;
    for (int k = 0; k < n; ++k) xy[k].x = l - xy[k].x;
    e0.x = l - e0.x;
    e1.x = l - e1.x;
    std::swap(e0.x, e1.x);
    std::swap(e0.y, e1.y);
    tl.x0 = l - tl.x0;
    tl.x1 = l - tl.x1;
    if (md.tip_edge != 0) {
      std::swap(tl.x0, tl.x1);
      std::swap(tl.y0, tl.y1);
    }
    // Mirroring reverses the winding and the direction of the first edge; reordering restores
    // both. For 4 points the order becomes 1, 0, 3, 2, so a rectangle starting (0,0), (6000,0)
    // starts that way again.
    if (n >= 2) {
      pt2d o[ALR_MAX_POINTS];
      o[0] = xy[1];
      o[1] = xy[0];
      for (int k = 2; k < n; ++k) o[k] = xy[n + 1 - k];
      std::memcpy(xy, o, sizeof(pt2d) * n);
    }
  }
  const slab_region region{bts, la.region[cant ? 0 : req.slot].c[0],
                           la.region[cant ? 0 : req.slot].c[1],
                           la.region[cant ? 0 : req.slot].c[2], foundation};
  // 5. Own member.
  if (!small) {
    if (n < 1) return 0;
    member_poly mp;
    // The points are stored relative to the first one, and its distance along the member goes into
    // offset.
    const double x0 = xy[0].x;
    for (int k = 0; k < n; ++k) mp.pts[k] = {xy[k].x - x0, xy[k].y};
    mp.count = static_cast<int16_t>(n);
    // The casts truncate, so 0.01 is added to absorb rotation error: 5999.995 becomes 6000 instead
    // of 5999. For a negative offset it is subtracted, because truncation goes toward zero.
    mp.length = static_cast<int16_t>(e1.x + 0.01);
    mp.offset = static_cast<int16_t>(x0 < 0 ? x0 - 0.01 : x0 + 0.01);
    mp.slist = req.slist;
    mp.tip_load = md.tip_load;
    mp.storey = static_cast<int16_t>(storey);
    mp.load_set = static_cast<uint8_t>(md.load_set);
    mp.girder = recs.girder;
    mp.girder_sat = recs.girder_sat;
    mp.column = recs.column;
    mp.column_sat = recs.column_sat;
    mp.unit = req.unit;
    if (column) {
      mp.flag1 = static_cast<uint8_t>(md.tip_edge);
      mp.flag2 = 0;
    } else {
      mp.flag1 = static_cast<uint8_t>(md.cant_side);
      mp.flag2 = static_cast<uint8_t>(md.tip_edge);
    }
    tip_line t1 = tl;
    if (column)
      column_poly_load(req.mode, mp, t1, &region);
    else
      girder_poly_load(req.mode, mp, t1, &region);
    // A strip along the loaded edge on the opposite side of the axis is loaded as a second
    // polygon: width 500 under an edge from 0 to 6000 gives a rectangle down to y = -500. Its tip
    // load is zeroed so that the tip load is not applied twice.
    if (req.strip_width != 0 && n >= 2) {
      member_poly sp = mp;
      sp.pts[0] = mp.pts[0];
      sp.pts[1] = mp.pts[1];
      sp.pts[2] = {mp.pts[1].x, -static_cast<double>(req.strip_width)};
      sp.pts[3] = {mp.pts[0].x, -static_cast<double>(req.strip_width)};
      sp.count = 4;
      sp.tip_load = 0;
      tip_line t2 = tl;
      if (column) {
        sp.flag1 = 0;
        sp.flag2 = req.strip_width > 0 ? 1 : 0;
        column_poly_load(req.mode, sp, t2, &region);
      } else {
        sp.flag2 = 0;
        girder_poly_load(req.mode, sp, t2, &region);
      }
    }
    // The slab thickness is kept per walking direction, slot 1 for reversed. Cantilevers have no
    // piece to find the member by.
    if (!cant && pc) {
      if (elm_atm* m = ml_member(pc->elp[0], pc->elp[1], pc->elp[2], pc->elp[3]))
        m->SLB_REC[rev ? 1 : 0] = md.slab_thick;
    }
    return 0;
  }
  // 6. Small beam: its reactions onto the members at its two ends.
  const int ri = pc->elp[0];
  if (ri < 0 || ri >= LA_RESID || ri >= la.rs_cnt) return 1;
  const resid_rec& rs = la.rs[ri];
  const pt3d sb[2] = {{static_cast<double>(req.i[0]), static_cast<double>(req.i[1]),
                       static_cast<double>(req.i[2])},
                      {static_cast<double>(req.j[0]), static_cast<double>(req.j[1]),
                       static_cast<double>(req.j[2])}};
  for (int e = 0; e < 2; ++e) {
    // At most two supports per end are used, matching the two-entry scratch arrays below.
    int k = rs.n[e] > 2 ? 2 : rs.n[e];
    int32_t g_frd[2] = {-1, -1}, c_frd[2] = {-1, -1};
    kjgw_rec gimg[2];
    kjgw_sat_rec gsat[2];
    kjcw_rec cimg[2];
    kjcw_sat_rec csat[2];
    struct sup {
      const el_a* piece;
      const elm_atm* m;
      int p;
      bool column;
    } su[2] = {};
    for (int s = 0; s < k; ++s) {
      const int16_t* ref = rs.ps[e][s];
      if (ref[0] < 0 || ref[0] >= LA_REGIONS || ref[1] < 0 || ref[1] >= LA_SIDES || ref[2] < 0 ||
          ref[2] >= LA_PIECES)
        continue;
      const elsm& sd = la.region[ref[0]].side[ref[1]];
      const el_a& sp = sd.piece[ref[2]];
      const elm_atm* m = ml_member(sp.elp[0], sp.elp[1], sp.elp[2], sp.elp[3]);
      su[s] = {&sp, m, sd.p, (sp.flags & ATM_WALL_COLUMN) != 0};
    }
    // Two girder pieces with the same load record are one member, so the beam end is treated as
    // landing within it and its full load is added once instead of as two halves.
    if (k >= 2 && su[0].m && su[1].m && !su[0].column && !su[1].column &&
        su[0].m->FRD == su[1].m->FRD)
      k = 1;
    for (int s = 0; s < k; ++s) {
      if (!su[s].m) continue;
      const int16_t* ref = rs.ps[e][s];
      member_poly mp;
      for (int t = 0; t < n; ++t) mp.pts[t] = xy[t];
      mp.count = static_cast<int16_t>(n);
      mp.slist = req.slist;
      mp.glist = pc->elp[3];
      mp.storey = static_cast<int16_t>(storey);
      mp.load_set = static_cast<uint8_t>(md.load_set);
      mp.flag2 = static_cast<uint8_t>(md.cant_side);
      mp.unit = req.unit;
      mp.point_formula = req.point_formula;
      const int32_t frd = su[s].m->FRD;
      if (su[s].column) {
        // A column gets a nominal length of 1000: a single support is loaded at its middle, 500,
        // and one of two supports at its start.
        mp.offset = k >= 2 ? 0 : 500;
        mp.length = 1000;
        // The polygon was mirrored when rev is set, so the end number must be flipped to match it.
        mp.flag1 = static_cast<uint8_t>(rev == 0 ? e : 1 - e);
        mp.column = column_rec(frd, &mp.column_sat);
        cimg[s] = {};
        csat[s] = {};
        if (column_support_react(req.mode, mp, cimg[s], &csat[s], &region) == 1) c_frd[s] = frd;
        continue;
      }
      int32_t line[6] = {};
      const el_a& sp = *su[s].piece;
      int r = girder_line(ref[0], ref[1], ref[2], sp.elp[0], sp.elp[1], sp.elp[2], sp.elp[3], line);
      if (r < 0 || r == 2) continue;
      if (r == 0 && member_ends_ext(ref[0], ref[1], ref[2], line) == 0)
        // Nothing to lengthen: the member's own ends carry the small beam.
        member_ends(static_cast<int16_t>(su[s].p), sp.elp[0], sp.elp[1], sp.elp[2], sp.elp[3], line);
      // Half a millimetre is added before the cast to round to the nearest: 5999.6 becomes 6000.
      const double len = std::hypot(line[3] - line[0], line[4] - line[1]) + 0.5;
      mp.length = static_cast<int16_t>(len);
      const pt3d sg[2] = {{static_cast<double>(line[0]), static_cast<double>(line[1]),
                           static_cast<double>(line[2])},
                          {static_cast<double>(line[3]), static_cast<double>(line[4]),
                           static_cast<double>(line[5])}};
      const int near = seg_nearer_end(sb, sg);
      mp.flag1 = static_cast<uint8_t>(rev == 0 ? near : 1 - near);
      const int32_t* ne = near ? req.j : req.i;
      // Landing position from the support's own start (S0 walked forward, S1 reversed).
      const double d = dist3(ne, su[s].p ? line + 3 : line);
      if (k < 2)
        mp.offset = static_cast<int16_t>(d + 0.5);
      else  // on one of the support's ends: the one the small beam's end is nearer to
        mp.offset = d <= mp.length / 2.0 ? 0 : mp.length;
      mp.girder = girder_rec(frd, &mp.girder_sat);
      gimg[s] = {};
      gsat[s] = {};
      if (girder_support_react(req.mode, mp, gimg[s], &gsat[s], &region) == 1) g_frd[s] = frd;
    }
    kjgw_sat_rec* gs;
    kjcw_sat_rec* cs;
    // The scratch images are added only now because the weight depends on which supports gave a
    // result. One support takes everything, two of the same kind take half each, and with a girder
    // and a column the column takes the whole load.
    if (k == 1) {
      if (g_frd[0] >= 0) {
        if (kjgw_rec* g = girder_rec(g_frd[0], &gs)) kjgw_add_all(*g, gimg[0], 1.0, gs, &gsat[0]);
      } else if (c_frd[0] >= 0) {
        if (kjcw_rec* c = column_rec(c_frd[0], &cs)) kjcw_add(*c, cimg[0], 1.0, cs, &csat[0]);
      }
    } else if (k == 2) {
      if (g_frd[0] >= 0 && g_frd[1] >= 0) {
        for (int s = 0; s < 2; ++s)
          if (kjgw_rec* g = girder_rec(g_frd[s], &gs)) kjgw_add_react(*g, gimg[s], 0.5, gs, &gsat[s]);
      } else if (c_frd[0] >= 0 && c_frd[1] >= 0) {
        for (int s = 0; s < 2; ++s)
          if (kjcw_rec* c = column_rec(c_frd[s], &cs)) kjcw_add(*c, cimg[s], 0.5, cs, &csat[s]);
      } else if (g_frd[0] >= 0 && c_frd[1] >= 0) {
        if (kjcw_rec* c = column_rec(c_frd[1], &cs)) kjcw_add(*c, cimg[1], 1.0, cs, &csat[1]);
      } else if (c_frd[0] >= 0 && g_frd[1] >= 0) {
        if (kjcw_rec* c = column_rec(c_frd[0], &cs)) kjcw_add(*c, cimg[0], 1.0, cs, &csat[0]);
      }
    }
  }
  return 1;
}

// Module B adds no loads here and only logs a nonzero tip load. Otherwise req.mode must select the
// same mode record as mode, because area_load_solve reads its settings through req.mode.
int wj_area_solve(ml_mode mode, const area_load_req& req, const ml_member_recs& recs,
                  int16_t tip_edge, int16_t tip_load, int16_t cant_side, int16_t foundation,
                  int32_t bts) {
  kj_mode_rec& md = ml_state().build[mode == ML_MODULE_B ? 1 : 0].mode;
  if (mode == ML_MODULE_B) {
    if (tip_load != 0) comp_log(sj("片持床に先端荷重がある\n"));
    return 0;
  }
  md.load_set = 2;
  md.tip_load = tip_load;
  // The edge number moves up by one, so the caller's 1 becomes 2, the edge from q[1] to q[2]; 0
  // still means no tip edge.
  md.tip_edge = static_cast<int16_t>(tip_edge != 0 ? tip_edge + 1 : 0);
  md.cant_side = cant_side;
  const int r = area_load_solve(req, recs, bts, foundation);
  // These values persist in the shared record, so they are reset whatever the solve returned. A
  // cant_side left set would make the next ordinary request read its slot as a floor level.
  md.cant_side = 0;
  md.load_set = 1;
  md.tip_load = 0;
  md.tip_edge = 0;
  return r;
}
