/*
 * Turns load polygons into terms of girder and column records. For girders and small beams, the
 * points become a profile in metres, solved once at unit intensity; the resulting reactions,
 * moments and shears are then multiplied by the long-term, seismic, snow and ground intensities.
 * Columns taking a polygon directly need just its area. The support routines first find a small
 * beam's end reaction, then place it as a point load within the supporting girder or straight into
 * an end image or column record. Terms are added to what the records already hold, so callers must
 * initialise them. Slab concrete and snow come from the shared module state, which also
 * accumulates module B's roof area.
 */
#include "common/memload/polyload.h"

#include <cmath>

#include "common/numerics/beamform.h"

namespace {

// Area intensities of the polygon's slab-list entry (all 0 below entry 1).
slab_load area_loads(ml_mode mode, const member_poly& mp, double slab_weight_b,
                     const slab_region* region) {
  // The zeroed result matters: with no slab entry the callers still run through their
  // multiplications and add zeros. Caller intensities are tested after the entry, so they too need
  // slist of at least 1.
  slab_load s{};
  const int slist = mp.slist, storey = mp.storey;
  if (slist < 1) return s;
  if (mp.unit) return *mp.unit;
  const memload_state& st = ml_state();
  // Module A weighs the slab with its storey's slab concrete (none without SO_GS).
  double w = mode == ML_MODULE_A ? 0 : slab_weight_b;
  // A missing table or a storey outside it leaves the weight at 0 rather than reading past the
  // rows.
  if (mode == ML_MODULE_A && st.kj.kgs && storey >= 0 && storey < st.kj.kgs_n)
    w = kj_con_gamma(st.kj.kgs[storey].slab_conc);
  // List entries count from 1 and the lookup from 0, hence slist - 1. The region is passed on in
  // module A alone.
  slab_load_get(mode, slist - 1, w, st.kj.snow, s, mode == ML_MODULE_A ? region : nullptr, mp.true_area);
  return s;
}

// Module B's own loads are roof loads; caller intensities are floor loads in either build.
bool roof_fields(ml_mode mode, const member_poly& mp) { return mode == ML_MODULE_B && !mp.unit; }

// Slab weight of the support routines in module B: the slab concrete of the storey row.
double storey_slab_weight(int storey) {
  const memload_state& st = ml_state();
  if (st.kj.kgs && storey >= 0 && storey < st.kj.kgs_n)
    return kj_con_gamma(st.kj.kgs[storey].slab_conc);
  return 0;
}

// The offset is in bytes, as in the record layout, and a null record is skipped, so callers may
// pass an absent record without testing it. The value is narrowed to float before it is added.
void add(kjgw_rec* r, int off, double v) {
  if (r) kj_at(*r, off) += static_cast<float>(v);
}
void add(kjcw_rec* r, int off, double v) {
  if (r) kj_at(*r, off) += static_cast<float>(v);
}
void add(kjgw_sat_rec* r, int off, double v) {
  if (r) kj_at(*r, off) += static_cast<float>(v);
}
void add(kjcw_sat_rec* r, int off, double v) {
  if (r) kj_at(*r, off) += static_cast<float>(v);
}

// The span terms of the girder record for result r under the intensities s.
void span_terms(bool roof, kjgw_rec* g, int set, const beam_end_rec& r, const slab_load& s) {
  // The solver gives the start shear with the opposite sign to the reaction, so the start reaction
  // is -v_start while the far one is v_far. The shear terms keep the solver's signs: v_start = -3
  // and v_far = 3 give reactions 3 and 3, shears -3 and 3.
  const double react[2] = {-r.v_start, r.v_far}, fem[2] = {r.m_start, r.m_far},
               shear[2] = {r.v_start, r.v_far};
  // e is 0 for the start and 1 for the far end, whose float lies 4 bytes further on: the floor
  // long-term reaction of the first set goes to offset 8 or 12.
  for (int e = 0; e < 2; ++e) {
    if (set & 1) {
      if (!roof) {
        add(g, 8 + 4 * e, react[e] * s.long_term);
        add(g, 16 + 4 * e, react[e] * s.seismic);
      } else {
        add(g, 32 + 4 * e, react[e] * s.long_term);
        add(g, 40 + 4 * e, react[e] * s.seismic);
      }
      add(g, 24 + 4 * e, react[e] * s.snow);
      add(g, 96 + 4 * e, fem[e] * s.long_term);
      add(g, 144 + 4 * e, shear[e] * s.long_term);
    }
    if (set & 2) {
      add(g, 48 + 4 * e, react[e] * s.long_term);
      add(g, 56 + 4 * e, react[e] * s.seismic);
      add(g, 64 + 4 * e, react[e] * s.snow);
      add(g, 104 + 4 * e, fem[e] * s.long_term);
      add(g, 152 + 4 * e, shear[e] * s.long_term);
    }
    // Snow moments and shears have one slot per end, shared by both load sets. They stay outside
    // the set tests so that load_set 3 adds them once, whereas the snow reactions above are stored
    // per set.
    add(g, 112 + 4 * e, fem[e] * s.snow);
    add(g, 160 + 4 * e, shear[e] * s.snow);
  }
  if (set & 1) {
    add(g, 188, r.m_mid * s.long_term);
    add(g, 212, r.defl_num * s.long_term);
  }
  if (set & 2) {
    add(g, 192, r.m_mid * s.long_term);
    add(g, 216, r.defl_num * s.long_term);
  }
  add(g, 196, r.m_mid * s.snow);
  add(g, 220, r.defl_num * s.snow);
}

// Ground-value terms of a span result (factor gr) into a girder sums record.
void span_sums(kjgw_sat_rec* sat, const beam_end_rec& r, double gr) {
  // Same sign rule as in span_terms: offsets 0 and 4 take reactions, 56 and 60 the shears as
  // solved.
  add(sat, 0, -r.v_start * gr);
  add(sat, 4, r.v_far * gr);
  add(sat, 8, r.m_start * gr);
  add(sat, 12, r.m_far * gr);
  add(sat, 56, r.v_start * gr);
  add(sat, 60, r.v_far * gr);
  add(sat, 104, r.m_mid * gr);
  add(sat, 144, r.defl_num * gr);
}

// Length and plan length of the tip line (m), after turning it into m.
void tip_to_m(tip_line& tl, double& dx, double& d) {
  // The line is scaled in place, so a second call on the same tip_line would shrink it by another
  // factor of 1000. dx keeps its sign; callers take its absolute value where they need a length.
  tl.x0 *= 0.001;
  tl.y0 *= 0.001;
  tl.x1 *= 0.001;
  tl.y1 *= 0.001;
  dx = tl.x0 - tl.x1;
  const double dy = tl.y0 - tl.y1;
  d = std::sqrt(dx * dx + dy * dy);
}

// The count is clamped to 0..cap so that the caller's array cannot overrun. x0 is in millimetres
// and is added before scaling: x0 = 1000 with a point at 500 gives x = 1.5 m.
int profile_of(const member_poly& mp, int cap, profile_point* p, double x0) {
  const int n = mp.count < 0 ? 0 : (mp.count > cap ? cap : mp.count);
  for (int i = 0; i < n; ++i) p[i] = {(x0 + mp.pts[i].x) * 0.001, mp.pts[i].y * 0.001, 0};
  return n;
}

// Reaction per unit intensity of the small beam at the side resting on this support.
double small_beam_react(ml_mode mode, const member_poly& mp) {
  // One element more than the point limit, because module B's cmq_profile may insert a point after
  // P0.
  profile_point p[MP_MAX_POINTS_B + 1];
  const int n = profile_of(mp, MP_MAX_POINTS_B, p, 0);
  // The span is the small beam's own, read from its end point; mp.length and mp.offset describe
  // the supporting member here. With fewer than two points the span is 0, cmq_profile zeroes r and
  // the reaction is 0.
  const double len = n > 1 ? mp.pts[1].x * 0.001 : 0;
  const member_span span{0, 0, 0, len, 0, 0};
  beam_end_rec r{};
  cmq_profile(mode, n, 1.0, span, p, MP_MAX_POINTS_B + 1, r);
  return mp.flag1 == 0 ? -r.v_start : r.v_far;
}

double small_beam_weight(ml_mode mode, const member_poly& mp) {
  double ps = 0;
  const double len = mp.count > 1 ? mp.pts[1].x * 0.001 : 0;
  beam_end_react(mode, len, mp.storey, mp.glist - 1, ps);
  return ps;
}

}  // namespace

// A span member (flag1 0) gets terms at both ends from cmq_profile; a cantilever gets them at its
// root end from react_profile. Slab intensities scale the polygon terms, while the tip line
// carries its own load and is added independently of them.
int girder_poly_load(ml_mode mode, member_poly& mp, tip_line& tl, const slab_region* region) {
  const int cap = mode == ML_MODULE_A ? MP_MAX_POINTS_A : MP_MAX_POINTS_B;
  profile_point p[MP_MAX_POINTS_B + 1];
  const int n = profile_of(mp, cap, p, mp.offset);
  const member_span span{0, 0, 0, mp.length * 0.001, 0, 0};
  const slab_load s = area_loads(mode, mp, 1.0, region);
  const int set = mp.load_set;
  const int cant = mp.flag1, tip_edge = mp.flag2;
  double dx, d;
  // Runs before the branches, so the caller's tip line comes back in metres even when no tip load
  // applies.
  tip_to_m(tl, dx, d);
  const bool tip = tip_edge > 0 && mp.tip_load > 0;
  const double tipq = 0.001 * mp.tip_load;
  kjgw_sat_rec* sat = mode == ML_MODULE_A ? mp.girder_sat : nullptr;
  if (cant == 0) {
    beam_end_rec r{};
    cmq_profile(mode, n, 1.0, span, p, MP_MAX_POINTS_B + 1, r);
    span_terms(roof_fields(mode, mp), mp.girder, set, r, s);
    // At unit intensity the total reaction equals the loaded area in square metres: v_start = -3
    // and v_far = 3 make 6 m2, stored as 6e6 mm2. The test on the first set keeps a polygon that
    // is in the second set alone out of the sum.
    if (roof_fields(mode, mp) && (set & 1)) ml_state().roof_area += (r.v_far - r.v_start) * 1e6;
    if (tip && n > 3 && span.x2 > 0) {
      beam_case_rec in{};
      beam_end_rec t{};
      in.span_len = span.x2;
      // A projection of practically zero length would divide by zero below, so such an edge is
      // treated as a point load.
      if (std::fabs(dx) > 1e-9) {
        // The edge's whole load spread uniformly over its projection on the axis.
        in.load_q = d / std::fabs(dx) * tipq;
        in.load_start = std::fmin(tl.x0, tl.x1);
        in.load_len = std::fabs(dx);
        in.width1 = 1;
        beam_part_udl(in, t);
      } else {
        // An edge across the member: its projection is a point.
        in.load_p = d * tipq;
        in.load_start = tl.x1;
        beam_point_load(in, t);
      }
      for (int e = 0; e < 2; ++e) {
        const double react = e ? t.v_far : -t.v_start, fem = e ? t.m_far : t.m_start,
                     shear = e ? t.v_far : t.v_start;
        // Tip terms enter the slots of both load sets whatever load_set says: the reactions go to
        // 72 and 76 for c = 0, then 80 and 84 for c = 1.
        for (int c = 0; c < 2; ++c) {
          add(mp.girder, 72 + 8 * c + 4 * e, react);
          add(mp.girder, 120 + 8 * c + 4 * e, fem);
          add(mp.girder, 168 + 8 * c + 4 * e, shear);
        }
      }
      add(mp.girder, 200, t.m_mid);
      add(mp.girder, 204, t.m_mid);
      add(mp.girder, 224, t.defl_num);
      add(mp.girder, 228, t.defl_num);
    }
    span_sums(sat, r, s.ground);
    return 0;
  }
  root_load rl{};
  react_profile(n, 1.0, span, p, rl);
  // Picks the end slots of the root: flag1 = 2 selects the far end, other non-zero values the
  // start.
  const int e = cant == 2 ? 1 : 0;
  const double v = rl.total, m = rl.moment;
  if (set & 1) {
    add(mp.girder, 8 + 4 * e, v * s.long_term);
    add(mp.girder, 16 + 4 * e, v * s.seismic);
    add(mp.girder, 24 + 4 * e, v * s.snow);
    add(mp.girder, 144 + 4 * e, v * s.long_term);
    add(mp.girder, 188, m * s.long_term);
  }
  if (set & 2) {
    add(mp.girder, 48 + 4 * e, v * s.long_term);
    add(mp.girder, 56 + 4 * e, v * s.seismic);
    add(mp.girder, 64 + 4 * e, v * s.snow);
    add(mp.girder, 152 + 4 * e, v * s.long_term);
    add(mp.girder, 192, m * s.long_term);
  }
  add(mp.girder, 160 + 4 * e, v * s.snow);
  add(mp.girder, 196, m * s.snow);
  if (tip && n > 2) {
    beam_case_rec in{};
    in.cant_p = d * tipq;
    // react_profile does not change the profile, so p[1] is still the member's end point and its
    // x, with the offset included, is the tip load's distance.
    in.cant_dist = n > 1 ? p[1].x : 0;
    cant_end_rec c{};
    cant_point_load(in, c);
    for (int k = 0; k < 2; ++k) {
      add(mp.girder, 72 + 8 * k + 4 * e, c.v_root);
      add(mp.girder, 168 + 8 * k + 4 * e, c.v_root);
    }
    add(mp.girder, 200, c.m_root);
    add(mp.girder, 204, c.m_root);
  }
  // Ground sums from the polygon's own root values.
  add(sat, 0 + 4 * e, v * s.ground);
  add(sat, 56 + 4 * e, v * s.ground);
  add(sat, 104, m * s.ground);
  return 0;
}

int column_poly_load(ml_mode mode, member_poly& mp, tip_line& tl, const slab_region* region) {
  // Returns before the tip line is converted, so it stays in millimetres and its load is not added
  // either. Module A continues without a slab entry, with zero intensities, and can still add a
  // tip load.
  if (mode == ML_MODULE_B && mp.slist < 1) return 0;
  const int cap = mode == ML_MODULE_A ? MP_MAX_POINTS_A : MP_MAX_POINTS_B;
  const int n = mp.count < 0 ? 0 : (mp.count > cap ? cap : mp.count);
  pt2d q[MP_MAX_POINTS_B] = {};
  for (int i = 0; i < n; ++i) q[i] = {mp.pts[i].x * 0.001, mp.pts[i].y * 0.001};
  double a = poly_area(n, q);
  if (roof_fields(mode, mp)) ml_state().roof_area += a * 1e6;
  // poly_area is never negative, so the sign comes from flag2 alone: a flagged strip is deducted
  // from the column's terms. The roof area above was summed before this and keeps the positive
  // value.
  if (mp.flag2) a = -a;
  const slab_load s = area_loads(mode, mp, 1.0, region);
  const int set = mp.load_set;
  const int f = roof_fields(mode, mp) ? 16 : 4;
  if (set & 1) {
    add(mp.column, f, a * s.long_term);
    add(mp.column, f + 4, a * s.seismic);
    add(mp.column, 12, a * s.snow);
  }
  if (set & 2) {
    add(mp.column, 24, a * s.long_term);
    add(mp.column, 28, a * s.seismic);
    add(mp.column, 32, a * s.snow);
  }
  double dx, d;
  tip_to_m(tl, dx, d);
  if (n > 3 && mp.flag1 > 0 && mp.tip_load > 0) {
    const double w = d * 0.001 * mp.tip_load;
    // The tip load goes to both set slots and does not take the sign of the strip.
    add(mp.column, 36, w);
    add(mp.column, 40, w);
  }
  // Ground sums from the polygon's own area.
  if (mode == ML_MODULE_A) add(mp.column_sat, 0, a * s.ground);
  return 0;
}

int girder_support_react(ml_mode mode, const member_poly& mp, kjgw_rec& image,
                         kjgw_sat_rec* image_sat, const slab_region* region) {
  // 1 means landing on the support's start, 2 on its end, 0 in between. The start is tested first,
  // so a zero offset counts as the start even when the length is 0 too.
  const int k = mp.offset == 0 ? 1 : (mp.offset == mp.length ? 2 : 0);
  const bool area = mp.slist >= 1;
  // The module A value is a placeholder: area_loads replaces it with the storey's slab weight.
  const double w = mode == ML_MODULE_B ? storey_slab_weight(mp.storey) : 1.0;
  const slab_load s = area_loads(mode, mp, w, region);
  const double p = area ? small_beam_react(mode, mp) : 0;
  const double ps = small_beam_weight(mode, mp);
  kjgw_sat_rec* sat = mode == ML_MODULE_A ? mp.girder_sat : nullptr;
  if (mode == ML_MODULE_B) image_sat = nullptr;
  if (k == 0) {
    if (mp.length <= 0) return 0;
    beam_case_rec in{};
    in.span_len = mp.length * 0.001;
    in.load_start = mp.offset * 0.001;
    beam_end_rec r{};
    auto point = mp.point_formula ? mp.point_formula : beam_point_load;
    if (area) {
      // p is the reaction per unit intensity, so r scales linearly and span_terms can multiply it
      // by the actual intensities.
      in.load_p = p;
      point(in, r);
      span_terms(roof_fields(mode, mp), mp.girder, mp.load_set, r, s);
      span_sums(sat, r, s.ground);
    }
    // The small beam's own weight is solved separately because it is already a real load: it has
    // its own slots and depends on neither the intensities nor load_set.
    in.load_p = ps;
    point(in, r);
    add(mp.girder, 0, -r.v_start);
    add(mp.girder, 4, r.v_far);
    add(mp.girder, 88, r.m_start);
    add(mp.girder, 92, r.m_far);
    add(mp.girder, 136, r.v_start);
    add(mp.girder, 140, r.v_far);
    add(mp.girder, 184, r.m_mid);
    add(mp.girder, 208, r.defl_num);
    return 0;
  }
  const int e = k - 1;
  if (area) {
    if (mp.load_set & 1) {
      // On an end the reaction passes directly into that end's slot of the image, with no bending
      // or shear terms for the support.
      add(&image, (roof_fields(mode, mp) ? 32 : 8) + 4 * e, p * s.long_term);
      add(&image, (roof_fields(mode, mp) ? 40 : 16) + 4 * e, p * s.seismic);
      add(&image, 24 + 4 * e, p * s.snow);
    }
    if (mp.load_set & 2) {
      add(&image, 48 + 4 * e, p * s.long_term);
      add(&image, 56 + 4 * e, p * s.seismic);
      add(&image, 64 + 4 * e, p * s.snow);
    }
    add(image_sat, 4 * e, p * s.ground);
  }
  add(&image, 4 * e, ps);
  return 1;
}

// Same flow as girder_support_react, but a column needs no span solution: the reaction itself is
// the load, added to the image on an end or to the column's own record otherwise.
int column_support_react(ml_mode mode, const member_poly& mp, kjcw_rec& image,
                         kjcw_sat_rec* image_sat, const slab_region* region) {
  const bool on_end = mp.offset == 0 || mp.offset == mp.length;
  const bool area = mp.slist >= 1;
  const double w = mode == ML_MODULE_B ? storey_slab_weight(mp.storey) : 1.0;
  const slab_load s = area_loads(mode, mp, w, region);
  const double p = area ? small_beam_react(mode, mp) : 0;
  const double ps = small_beam_weight(mode, mp);
  kjcw_rec* c = on_end ? &image : mp.column;
  kjcw_sat_rec* sat = mode == ML_MODULE_A ? (on_end ? image_sat : mp.column_sat) : nullptr;
  if (area) {
    const int f = roof_fields(mode, mp) ? 16 : 4;
    if (mp.load_set & 1) {
      add(c, f, p * s.long_term);
      add(c, f + 4, p * s.seismic);
      add(c, 12, p * s.snow);
    }
    if (mp.load_set & 2) {
      add(c, 24, p * s.long_term);
      add(c, 28, p * s.seismic);
      add(c, 32, p * s.snow);
    }
    add(sat, 0, p * s.ground);
  }
  // Between the ends the weights of several small beams add up at offset 0. On an end the image
  // takes the weight while B_D is still 0, and a value already there is kept.
  if (!on_end)
    add(c, 0, ps);
  else if (image.B_D == 0)
    image.B_D = static_cast<float>(ps);
  return on_end ? 1 : 0;
}
