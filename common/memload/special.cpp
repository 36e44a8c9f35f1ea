/*
 * Turns an entry of the special-load lists into member forces and adds them to the member's load
 * record. A span load is copied by special_of, laid out by tlist_shape, cut to the member by
 * span_clip and integrated for a unit load in span_results, which scales the result by the entry's
 * two values. The entry's groups bits then choose which fields change. Cantilever entries of ctkj
 * take no outline but a formula for one of three load kinds. The lists are read from ml_state, so
 * they must be filled first. Results accumulate, so a repeated call adds the load again.
 */
#include "common/memload/special.h"

#include <cmath>
#include <cstring>

#include "common/numerics/beamform.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/engine.h"
#include "common/memload/kj.h"

namespace {

// Stays null until memload_set_warn binds a function; until then warn writes only the warning
// number to the log and the value is lost.
int (*g_warn)(int16_t, double) = nullptr;

void warn(int16_t n, double v) {
  if (g_warn)
    g_warn(n, v);
  else
    comp_logf("member loads: warning %d\n", n);
}

// Largest outline the band cut takes (roof pieces hold up to 129 vertices).
constexpr int kClipMax = 160;

// Exact comparison, without a tolerance: it finds points that were computed from the same numbers,
// not points that are merely close.
bool same(const pt2d& a, const pt2d& b) { return a.x == b.x && a.y == b.y; }

// Drops trailing points equal to the first, then every run equal to the point before it.
int drop_repeats(pt2d* p, int n) {
  while (n > 1 && same(p[n - 1], p[0])) --n;
  // k is the number of points kept, so p[k - 1] is the last one kept. It starts at 0 for an empty
  // outline, which then returns 0 without p being read.
  int k = n > 0 ? 1 : 0;
  for (int i = 1; i < n; ++i)
    if (!same(p[i], p[k - 1])) p[k++] = p[i];
  return k;
}

// The 13-point chain of four 45-degree trapezoids from o with segment lengths l[4], height
// cap H; hts receives the four trapezoid heights and xs the five boundaries.
int chain(double o, const double l[4], double H, pt2d* p, double hts[4], double xs[5]) {
  xs[0] = o;
  for (int i = 0; i < 4; ++i) {
    xs[i + 1] = xs[i] + l[i];
    // The 45-degree sides meet at half the segment length, so the height can't pass l / 2. With H
    // = 1.5 a segment of 4 gives a trapezoid of height 1.5, and a segment of 2 gives a triangle of
    // height 1. A segment of length 0 gives height 0 and its points coincide.
    hts[i] = H < l[i] / 2 ? H : l[i] / 2;
  }
  const double* x = xs;
  const double* h = hts;
  // The outline runs along the load line first and then comes back over the trapezoids from the
  // last to the first. This puts edge 0 on the line, which the start cut in band_clip relies on.
  const pt2d q[13] = {{x[0], 0},        {x[4], 0},        {x[4] - h[3], h[3]}, {x[3] + h[3], h[3]},
                      {x[3], 0},        {x[3] - h[2], h[2]}, {x[2] + h[2], h[2]}, {x[2], 0},
                      {x[2] - h[1], h[1]}, {x[1] + h[1], h[1]}, {x[1], 0},  {x[1] - h[0], h[0]},
                      {x[0] + h[0], h[0]}};
  std::memcpy(p, q, sizeof q);
  return 13;
}

// Counted crossings of the closed outline with the vertical line at x (at most two).
int crossings(const pt2d* p, int n, double x, double h, int e[2], pt2d X[2]) {
  // The cut line is a segment, so a part of the outline further than h from the axis is not found.
  const pt2d line[2] = {{x, -h}, {x, h}};
  int c = 0;
  for (int i = 0; i < n && c < 2; ++i) {
    // The modulo closes the outline: the last edge runs from point n - 1 back to point 0.
    const pt2d edge[2] = {p[i], p[(i + 1) % n]};
    pt2d at{};
    if (line_seg_cross(edge, line, at) != 1) continue;
    // A crossing on a corner of the outline is not counted, because both edges meeting there could
    // report it. The cut then sees one or no crossing, and band_clip moves the points that remain
    // outside.
    bool vertex = false;
    for (const pt2d& v : edge)
      if (std::fabs(at.x - v.x) < 0.0001 && std::fabs(at.y - v.y) < 0.0001) vertex = true;
    if (vertex) continue;
    e[c] = i;
    X[c++] = at;
  }
  return c;
}

// Returns the new point count, at most n + 1, so the array needs room for one more point per cut.
// Without a counted crossing the outline stays as it is.
int cut(pt2d* p, int n, double x, double h, bool first_edge_rule) {
  int e[2];
  pt2d X[2];
  const int c = crossings(p, n, x, h, e, X);
  if (c == 1) {
    // The points after the crossed edge move up from the back, so none is overwritten before it is
    // copied. Nothing is removed here; the crossing only becomes a new corner.
    for (int i = n; i > e[0] + 1; --i) p[i] = p[i - 1];
    p[e[0] + 1] = X[0];
    return n + 1;
  }
  if (c != 2) return n;
  // Keeps the part to the right of the cut when the first crossing is on edge 0. For (0,0), (6,0),
  // (6,2), (0,2) cut at x = 2 the crossings lie on edges 0 and 2, and the result is (2,0), (6,0),
  // (6,2), (2,2).
  if (first_edge_rule && e[0] == 0) {
    // X0, point 1 .. point e1, X1
    pt2d tmp[kClipMax + 2];
    int k = 0;
    tmp[k++] = X[0];
    for (int i = 1; i <= e[1]; ++i) tmp[k++] = p[i];
    tmp[k++] = X[1];
    std::memcpy(p, tmp, sizeof(pt2d) * k);
    return k;
  }
  // points e0 + 1 .. e1 replaced by X0, X1
  pt2d tmp[kClipMax + 2];
  // Keeps the start of the outline and drops the points between the crossings. The outline (2,0),
  // (6,0), (6,2), (2,2) cut at x = 5 loses points 1 and 2 and becomes (2,0), (5,0), (5,2), (2,2).
  int k = 0;
  for (int i = 0; i <= e[0]; ++i) tmp[k++] = p[i];
  tmp[k++] = X[0];
  tmp[k++] = X[1];
  for (int i = e[1] + 1; i < n; ++i) tmp[k++] = p[i];
  std::memcpy(p, tmp, sizeof(pt2d) * k);
  return k;
}

// off is a byte offset and must be a multiple of 4, since the record is treated as an array of
// floats. A null record is skipped, so callers need no test of their own.
void add(void* rec, int off, double v) {
  if (rec) reinterpret_cast<float*>(rec)[off / 4] += static_cast<float>(v);
}

// Superposes one load case: p holds the terms of a unit load and f is the actual load value.
void add_to(beam_end_rec& r, const beam_end_rec& p, double f) {
  r.m_far += p.m_far * f;
  r.m_start += p.m_start * f;
  r.v_far += p.v_far * f;
  r.v_start += p.v_start * f;
  r.m_mid += p.m_mid * f;
  r.defl_num += p.defl_num * f;
}

// The special load of a span request: mode 0 tkj[entry - 1], else *rec. false when absent.
bool special_of(const member_load_req& req, int mode, const tlist_load_rec* rec,
                tlist_load_rec& out) {
  if (mode != 0) {
    if (!rec) return false;
    // The caller gets a copy because tlist_shape rewrites shape 14 in the entry it is given; the
    // list or the caller's record must not change.
    out = *rec;
    return true;
  }
  const kj_rec& kj = ml_state().kj;
  if (req.entry < 1 || !kj.tkj || req.entry > kj.tkj_n) {
    comp_logf("member loads: special load %d is not in the list\n", req.entry);
    return false;
  }
  std::memcpy(&out, &kj.tkj[req.entry - 1], sizeof out);
  return true;
}

struct span_geom {
  double Ls, sx, ex, L;
};
span_geom geom_of(const member_load_req& q) {
  const double o = q.line_start[0];
  // Everything is measured from the start of the load line. A line from 1 to 9 and a member from 3
  // to 6 give Ls = 8, sx = 2, ex = 5 and L = 3.
  span_geom g{q.line_end[0] - o, q.member_start[0] - o, q.member_end[0] - o, 0};
  g.L = g.ex - g.sx;
  return g;
}

// Outline and point loads of the entry cut to the member: n profile points in p.
int member_profile(tlist_load_rec& e, const span_geom& g, profile_point* p, shape_loads& loads) {
  pt2d o[kOutlineCap + 2];
  const pt2d line[2] = {{0, 0}, {g.Ls, 0}};
  // The shape is laid along the whole load line before the cut, so each member gets its own
  // stretch of it and not a full shape scaled to its length.
  int n = tlist_shape(e, line, o, loads);
  const pt2d span[2] = {{g.sx, 0}, {g.ex, 0}};
  if (n > 0) n = span_clip(span, o, n);
  // Only the outline is shifted to the member start. The positions in loads still count from the
  // line start, so span_results subtracts sx itself.
  for (int i = 0; i < n; ++i) p[i] = {o[i].x - g.sx, o[i].y, 0};
  return n;
}

// R1, R2 of a span member: the outline's unit terms times each load value, plus the point
// loads in [sx, ex); every field, the deflection term included, scaled by its value.
void span_results(ml_mode mode, tlist_load_rec& e, const span_geom& g, beam_end_rec& R1,
                  beam_end_rec& R2) {
  // Both results are cleared before the length test, so a member of zero or negative length gives
  // zero terms and not leftover values.
  R1 = {};
  R2 = {};
  profile_point p[kOutlineCap + 3];
  shape_loads loads{};
  const int n = member_profile(e, g, p, loads);
  if (g.L <= 0) return;
  // Fewer than three points enclose no area; this is also how an outline lying wholly outside the
  // member is dropped.
  if (n > 2) {
    const member_span m{0, 0, 0, g.L, 0, 0};
    beam_end_rec u{};
    // The outline is integrated once for a unit load and the result is used for both load values.
    // If the routine fails, only the outline's share is left out and the point loads below still
    // count.
    if (cmq_profile(mode, n, 1, m, p, kOutlineCap + 3, u) == 0) {
      add_to(R1, u, e.value1);
      add_to(R2, u, e.value2);
    }
  }
  for (int i = 0; i < loads.count && i < 4; ++i) {
    const double at = loads.pos[i];
    // The interval is open at its end, so a load on the joint of two members is counted once: at 4
    // it belongs to the member from 4 to 8 and not to the one from 0 to 4.
    if (at < g.sx || at >= g.ex) continue;
    beam_case_rec c{};
    c.load_p = 1;
    c.span_len = g.L;
    c.load_start = at - g.sx;
    beam_end_rec u{};
    beam_point_load(c, u);
    add_to(R1, u, loads.value1[i]);
    add_to(R2, u, loads.value2[i]);
  }
}

// Girder record terms (offsets of the 248-byte member-load record).
void girder_react(void* t, const beam_end_rec& R1, const beam_end_rec& R2) {
  // The start shear is added with its sign reversed and the far shear as it is, in line with
  // column_load, where v_far - v_start is the total. Values of -3 and 5 are stored as 3 and 5.
  add(t, 72, -R1.v_start);
  add(t, 76, R1.v_far);
  add(t, 80, -R2.v_start);
  add(t, 84, R2.v_far);
}
void girder_fixed(void* t, const beam_end_rec& R, int row) {
  // Row 4 takes the first load value and row 5 the second. Row 4 means offsets 120 and 124 for the
  // moments, 168 and 172 for the shears, 200 for mid-span and 224 for the deflection term. Shears
  // keep their sign here, unlike in girder_react.
  add(t, 88 + 8 * row, R.m_start);
  add(t, 92 + 8 * row, R.m_far);
  add(t, 136 + 8 * row, R.v_start);
  add(t, 140 + 8 * row, R.v_far);
  add(t, 184 + 4 * row, R.m_mid);
  add(t, 208 + 4 * row, R.defl_num);
}

// Fixed-end terms into a load-file girder record: shear and moment pairs at q and c, the
// mid-span moment at m (none when negative) and the deflection term at d.
void file_fixed(void* f, const beam_end_rec& R, int q, int c, int m, int d) {
  add(f, q, R.v_start);
  add(f, q + 4, R.v_far);
  add(f, c, R.m_start);
  add(f, c + 4, R.m_far);
  if (m >= 0) add(f, m, R.m_mid);
  add(f, d, R.defl_num);
}

int girder_file(int set) {
  switch (set) {
    case 1: return WF_KW_KJG2;
    case 2: return WF_KW_KJGB;
    case 3: return WF_KW_KJGJ;
    default: return WF_KW_KJG;
  }
}
int column_file(int set) {
  switch (set) {
    case 1: return WF_KW_KJC2;
    case 2: return WF_KW_KJCB;
    case 3: return WF_KW_KJCJ;
    default: return WF_KW_KJC;
  }
}

// Read, add, write back one load-file record; a failed read adds nothing.
template <class Rec, class Fn>
void file_add(int file, int32_t recno, Fn fn) {
  Rec r{};
  // The size must match exactly because the whole record is written back from r; with another
  // layout the write would damage fields that were not meant to change.
  if (wfc_recsize(file) != static_cast<int32_t>(sizeof r) || recno < 0 ||
      recno >= wfc_rcnt(file) || wfc_read(file, recno, 1, &r, sizeof r) < 0) {
    comp_logf("member loads: load file %d record %d not readable\n", file, recno);
    return;
  }
  fn(&r);
  if (wfc_writ(file, recno, 1, &r) < 0)
    comp_logf("member loads: load file %d record %d write error\n", file, recno);
}

// Cantilever root values of a CTLST entry for each load value: 0, -1 unknown kind.
int cant_values(const ctlst_load_rec& c, double L, double M[2], double V[2], double q[2]) {
  // Each kind is solved for a load of 1 and scaled afterwards. q also goes back to the caller,
  // which tests it for negative loads. With an unknown kind none of the outputs are set.
  beam_case_rec in{};
  cant_end_rec out{};
  in.cant_len = L;
  switch (c.kind) {
    case 1:
      in.cant_p = 1;
      // The list holds the distance in millimetres, while L and the formula work in metres.
      in.cant_dist = c.distance * 0.001;
      cant_point_load(in, out);
      q[0] = c.point1;
      q[1] = c.point2;
      break;
    case 2:
      in.load_q = 1;
      cant_udl(in, out);
      q[0] = c.value1;
      q[1] = c.value2;
      break;
    case 3:
      in.load_p = 1;
      cant_tri_load(in, out);
      q[0] = c.value1;
      q[1] = c.value2;
      break;
    default: return -1;
  }
  for (int k = 0; k < 2; ++k) {
    M[k] = out.m_root * q[k];
    V[k] = out.v_root * q[k];
  }
  return 0;
}

// r is 0 for a root at the member start and 1 for one at its end, and it moves each shear to the
// neighbouring float. The root moments at 200 and 204 share the fields that girder_fixed uses for
// the mid-span moments of rows 4 and 5, whichever end is the root.
void cant_add(void* t, int groups, int r, const double M[2], const double V[2]) {
  if (groups & 1) {
    add(t, 72 + 4 * r, V[0]);
    add(t, 80 + 4 * r, V[1]);
  }
  if (groups & 2) {
    add(t, 168 + 4 * r, V[0]);
    add(t, 200, M[0]);
    add(t, 176 + 4 * r, V[1]);
    add(t, 204, M[1]);
  }
}

int cant_special(const member_load_req& req, bool warnings) {
  const int r = req.cant_root - 1, e = req.entry - 1;
  const double L = req.member_end[0] - req.member_start[0];
  const kj_rec& kj = ml_state().kj;
  // A span request (cant_root 0) gives r = -1 and is refused here. Writing the length test as !(L
  // > 0) also refuses a length that is not a number.
  if (r < 0 || r > 1 || e < 0 || !(L > 0)) return -2;
  if (!kj.ctkj || e >= kj.ctkj_n) {
    comp_logf("member loads: cantilever special load %d is not in the list\n", req.entry);
    return -2;
  }
  ctlst_load_rec c;
  std::memcpy(&c, &kj.ctkj[e], sizeof c);
  double M[2], V[2], q[2];
  // An unknown kind leaves before the warnings and before the addition, so the record stays
  // unchanged.
  if (cant_values(c, L, M, V, q) != 0) return -1;
  if (warnings) {
    warn(18, 0);
    // The small tolerance lets rounding noise around zero pass; otherwise the lower of the two
    // values is reported.
    if (q[0] < -0.00001 || q[1] < -0.00001) warn(19, q[0] < q[1] ? q[0] : q[1]);
  }
  cant_add(req.target, c.groups, r, M, V);
  return 0;
}

int beam_load(ml_mode mode, const member_load_req& req, int fmode,
              const tlist_load_rec* entry_rec, int32_t recno, int file_set) {
  tlist_load_rec e;
  if (!special_of(req, fmode, entry_rec, e)) return 0;
  const span_geom g = geom_of(req);
  beam_end_rec R1, R2;
  span_results(mode, e, g, R1, R2);
  void* t = req.target;
  const int file = girder_file(file_set);
  // Bit 1 of groups selects the reactions and bit 2 the fixed-end terms; both can be set. With
  // both set and a file in use, the file record is read and rewritten three times, each pass
  // building on the one before.
  if (e.groups & 1) {
    girder_react(t, R1, R2);
    if (fmode != 0)
      file_add<kw_kjg_rec>(file, recno, [&](void* f) {
        // The file record holds the same pair of reactions in three places for the first value and
        // in two for the second; all of them must receive the load to stay equal.
        for (int off : {72, 88, 96}) {
          add(f, off, -R1.v_start);
          add(f, off + 4, R1.v_far);
        }
        for (int off : {104, 112}) {
          add(f, off, -R2.v_start);
          add(f, off + 4, R2.v_far);
        }
      });
  }
  if (e.groups & 2) {
    girder_fixed(t, R1, 4);
    if (fmode != 0)
      file_add<kw_kjg_rec>(file, recno, [&](void* f) {
        file_fixed(f, R1, 264, 256, 244, 396);
        // The first value's terms go into a second block as well, which has no mid-span field,
        // hence the -1.
        file_fixed(f, R1, 208, 160, -1, 384);
      });
    girder_fixed(t, R2, 5);
    if (fmode != 0)
      file_add<kw_kjg_rec>(file, recno, [&](void* f) {
        file_fixed(f, R2, 304, 296, 312, 404);
      });
  }
  return 0;
}

int column_load(ml_mode mode, const member_load_req& req, int fmode,
                const tlist_load_rec* entry_rec, int32_t recno, int file_set) {
  tlist_load_rec e;
  if (!special_of(req, fmode, entry_rec, e)) return 0;
  beam_end_rec R1, R2;
  span_results(mode, e, geom_of(req), R1, R2);
  // A column takes only the vertical load, so an entry without bit 1 changes nothing, whatever its
  // other bits.
  if (!(e.groups & 1)) return 0;
  // The two end shears have opposite signs, so their difference is the whole load: -3 and 5 give
  // 8.
  const double W1 = R1.v_far - R1.v_start, W2 = R2.v_far - R2.v_start;
  add(req.target, 36, W1);
  add(req.target, 40, W2);
  if (fmode != 0)
    file_add<kw_kjc_rec>(column_file(file_set), recno, [&](void* f) {
      for (int off : {48, 60, 64}) add(f, off, W1);
      for (int off : {68, 72}) add(f, off, W2);
    });
  return 0;
}

}  // namespace

void memload_set_warn(int (*fn)(int16_t, double)) { g_warn = fn; }

int tlist_shape(tlist_load_rec& en, const pt2d line[2], pt2d* out, shape_loads& loads) {
  // Set before anything else, so every early return leaves a valid count.
  loads.count = 0;
  // This must come before the conversion to metres below. The width of 1000 mm becomes a height of
  // 1.0, so the outline's area equals the length of the line and the load value acts per metre.
  if (en.shape == 14) {
    en.shape = 1;
    en.widths[0] = 1000;
  }
  const double Ls = line[1].x - line[0].x;
  double d[5], w[3], P[4];
  for (int i = 0; i < 5; ++i) d[i] = en.lengths[i] * 0.001;
  for (int i = 0; i < 3; ++i) w[i] = en.widths[i] * 0.001;
  for (int i = 0; i < 4; ++i) P[i] = en.point1[i];
  const double Q = en.point2, q1 = en.value1, q2 = en.value2;
  for (int i = 0; i < 4; ++i) {
    loads.value1[i] = 0;
    loads.value2[i] = i == 0 ? Q : 0;
  }
  // The base is the whole line and only the top edge runs from o to o + l1. Shape 24 with Ls = 6,
  // distances 1 and 4 and widths 2 and 1 gives (0,0), (6,0), (5,1), (1,2).
  auto four = [&](double o, double l1, double H, double H2) {
    const pt2d q[4] = {{0, 0}, {Ls, 0}, {o + l1, H2}, {o, H}};
    std::memcpy(out, q, sizeof q);
    return 4;
  };
  // The base covers only the loaded stretch, with a height at its start, middle and end. With l2 =
  // 0 and H3 = 0 the third point falls on the second and is dropped at the end, which leaves a
  // trapezoid or triangle.
  auto five = [&](double o, double l1, double l2, double H, double H2, double H3) {
    const pt2d q[5] = {{o, 0}, {o + l1 + l2, 0}, {o + l1 + l2, H3}, {o + l1, H2}, {o, H}};
    std::memcpy(out, q, sizeof q);
    return 5;
  };
  double hts[4], xs[5];
  int beams = 0;
  // cross is the number of inner segment boundaries that later get a point load; with 0 the
  // trapezoids alone make up the load. Heights and boundaries are kept in hts and xs for that
  // step.
  auto ch = [&](double o, double a, double b, double c, double e, double H, int cross) {
    const double l[4] = {a, b, c, e};
    beams = cross;
    return chain(o, l, H, out, hts, xs);
  };
  // Returns 0 as the outline count, so these shapes act through their point loads alone.
  auto points = [&](int c, const double* pos, const double* v1, bool all_q) {
    for (int i = 0; i < c; ++i) {
      loads.pos[i] = pos[i];
      loads.value1[i] = v1[i];
      loads.value2[i] = all_q ? Q : loads.value2[i];
    }
    loads.count = c;
    return 0;
  };
  int n = 0;
  switch (en.shape) {
    case 1: n = four(0, Ls, w[0], w[0]); break;
    // A cap of 4 * Ls is never reached, as the height stops at half the segment. With Ls = 6 the
    // 13 points reduce to the triangle (0,0), (6,0), (3,3), because the three empty segments
    // collapse.
    case 2: n = ch(0, Ls, 0, 0, 0, 4 * Ls, 0); break;
    case 3: n = ch(0, Ls, 0, 0, 0, w[0], 0); break;
    case 4: n = ch(0, Ls / 2, Ls / 2, 0, 0, w[0], 1); break;
    case 5: n = ch(0, Ls / 3, Ls / 3, Ls / 3, 0, w[0], 2); break;
    case 6: n = ch(0, Ls / 4, Ls / 4, Ls / 4, Ls / 4, w[0], 3); break;
    case 7: n = ch(0, Ls / 2, Ls / 2, 0, 0, 4 * Ls, 0); break;
    case 8: n = ch(0, Ls / 3, Ls / 3, Ls / 3, 0, 4 * Ls, 0); break;
    case 9: n = ch(0, Ls / 4, Ls / 4, Ls / 4, Ls / 4, 4 * Ls, 0); break;
    case 10: n = five(d[0], d[1], 0, w[0], w[0], 0); break;
    case 11: n = ch(d[0], d[1], 0, 0, 0, d[1], 0); break;
    // A zero height folds the corner onto the base. With Ls = 6, a distance of 2 and a width of 1
    // this rises from (2,0) to (6,1), while shape 13 falls from (0,1) to (4,0).
    case 12: n = five(d[0], Ls - d[0], 0, 0, w[0], 0); break;
    case 13: n = five(0, Ls - d[0], 0, w[0], 0, 0); break;
    case 15: {
      const double pos[1] = {Ls / 2};
      return points(1, pos, P, true);
    }
    case 16: {
      const double pos[2] = {Ls / 3, 2 * Ls / 3}, v[2] = {P[0], P[0]};
      return points(2, pos, v, true);
    }
    case 17: {
      const double pos[3] = {Ls / 4, Ls / 2, 3 * Ls / 4}, v[3] = {P[0], P[0], P[0]};
      return points(3, pos, v, true);
    }
    case 18: {
      const double pos[1] = {d[0]};
      return points(1, pos, P, true);
    }
    case 19: n = five(d[0], d[1] / 2, d[1] / 2, 0, w[0], 0); break;
    case 20: n = five(d[0], d[1], 0, 0, w[0], 0); break;
    case 21: n = five(d[0], d[1], 0, w[0], 0, 0); break;
    case 22: n = five(d[0], d[1], 0, w[0], w[1], 0); break;
    case 23: n = five(d[0], d[1], d[2], w[0], w[1], w[2]); break;
    case 24: n = four(d[0], d[1], w[0], w[1]); break;
    case 25: n = ch(0, d[0], Ls - d[0], 0, 0, w[0], 1); break;
    case 26: {
      const double r = d[0] + d[1] > Ls ? Ls : Ls - (d[0] + d[1]);
      n = ch(0, d[0], d[1], r, 0, w[0], 2);
      break;
    }
    case 27: {
      const double s = d[0] + d[1] + d[2];
      n = ch(0, d[0], d[1], d[2], s > Ls ? Ls : Ls - s, w[0], 3);
      break;
    }
    case 28: n = ch(d[0], d[1], d[2], d[3], d[4], w[0], 3); break;
    case 29:
      // Four loads at the cumulated distances are prepared but, as in every caller's data,
      // take no effect (count 0).
      for (int i = 0; i < 4; ++i) {
        loads.pos[i] = (i ? loads.pos[i - 1] : 0) + d[i];
        loads.value1[i] = P[i];
      }
      return 0;
    default: return 0;
  }
  if (beams > 0) {
    const double H = w[0];
    for (int k = 1; k <= beams; ++k) {
      const double xk = xs[k], hl = hts[k - 1], hr = hts[k];
      // The pentagon is the part of the strip of height H that lies between two neighbouring
      // trapezoids; its load arrives as a point load at their boundary. For shape 4 with Ls = 6
      // and w0 = 2 both heights are 1.5, the area around x = 3 is 1.5 + 2.25 = 3.75, and a load
      // value of 2 gives 7.5.
      const pt2d pent[5] = {{xk + hr, hr}, {xk + hr, H}, {xk - hl, H}, {xk - hl, hl}, {xk, 0}};
      const double a = poly_area(5, pent);
      loads.value1[k - 1] = a * q1;
      loads.value2[k - 1] = a * q2;
      loads.pos[k - 1] = xk;
    }
    loads.count = beams;
  }
  return drop_repeats(out, n);
}

int band_clip(double sx, double ex, double h, int flags, pt2d* p, int n) {
  if (n <= 0) return 0;
  // A longer outline is returned uncut: each of the two cuts can add a point, and the work buffers
  // in cut are of fixed size.
  if (n > kClipMax - 2) return n;
  // The start is cut first, while edge 0 still lies on the load line; the end cut then works on
  // the shortened outline.
  if (!(flags & 1)) n = cut(p, n, sx, h, true);
  if (!(flags & 2)) n = cut(p, n, ex, h, false);
  for (int i = 0; i < n; ++i) {
    const bool lo = !(flags & 1) && p[i].x < sx - 0.0001, hi = !(flags & 2) && p[i].x > ex + 0.0001;
    if (!lo && !hi) continue;
    // Moves points that the cuts left outside onto the boundary, at the height of the point before
    // them. An outline from 0 to 2 with a member from 3 to 6 ends up entirely at (3,0), shrinks to
    // one point and is ignored by the callers.
    p[i].x = lo ? sx : ex;
    p[i].y = i > 0 ? p[i - 1].y : (n > 1 ? p[1].y : p[i].y);
  }
  n = drop_repeats(p, n);
  while (n > 1 && same(p[n - 1], p[0])) --n;
  return n;
}

// A reach of 100 m to either side finds the crossings of outlines up to that height.
int span_clip(const pt2d span[2], pt2d* p, int n) { return band_clip(span[0].x, span[1].x, 100, 0, p, n); }

int special_beam_load(const member_load_req& req, int mode, const tlist_load_rec* entry_rec,
                   int32_t recno, int file_set) {
  return beam_load(ML_MODULE_A, req, mode, entry_rec, recno, file_set);
}

int special_column_load(const member_load_req& req, int mode, const tlist_load_rec* entry_rec,
                     int32_t recno, int file_set) {
  return column_load(ML_MODULE_A, req, mode, entry_rec, recno, file_set);
}

int special_cant_beam_load(const member_load_req& req) { return cant_special(req, false); }

int kj_neg_warn(const tlist_load_rec& e) {
  warn(16, 0);
  // Point-load shapes carry their values in the point fields, the others in the two values.
  const bool points = e.shape >= 15 && e.shape <= 18;
  const float pv[5] = {e.point2, e.point1[0], e.point1[1], e.point1[2], e.point1[3]};
  const float av[2] = {e.value1, e.value2};
  const float* v = points ? pv : av;
  const int n = points ? 5 : 2;
  // low starts at 0 and stays there when no value is below the tolerance, so warning 17 is
  // skipped. Of -2 and -5 it reports -5.
  double low = 0;
  for (int i = 0; i < n; ++i)
    if (v[i] < -0.00001f && v[i] < low) low = v[i];
  if (low < 0) warn(17, low);
  return 0;
}

namespace {
// Module B applies only the model generation's special loads: each entry it is handed is
// checked for the warnings of special loads.
void special_checked(const member_load_req& req) {
  const kj_rec& kj = ml_state().kj;
  // Returns without a message, since special_of makes the same test right afterwards and logs the
  // missing entry.
  if (req.entry < 1 || !kj.tkj || req.entry > kj.tkj_n) return;
  tlist_load_rec e;
  std::memcpy(&e, &kj.tkj[req.entry - 1], sizeof e);
  kj_neg_warn(e);
}
}  // namespace

int WHT_TKG(const member_load_req& req) {
  // Runs before the branch so that span and cantilever members both get the warnings.
  special_checked(req);
  if (req.cant_root == 0) return beam_load(ML_MODULE_B, req, 0, nullptr, 0, 0);
  tlist_load_rec e;
  if (!special_of(req, 0, nullptr, e)) return 0;
  const int r = req.cant_root - 1;
  if (r > 1) return 0;
  const span_geom g = geom_of(req);
  profile_point p[kOutlineCap + 3];
  shape_loads loads{};
  const int n = member_profile(e, g, p, loads);
  double M[2] = {0, 0}, V[2] = {0, 0};
  if (n > 2 && g.L > 0) {
    const member_span m{0, 0, 0, g.L, 0, 0};
    root_load u{};
    if (react_profile(n, 1, m, p, u) == 0) {
      M[0] = u.moment * e.value1;
      V[0] = u.total * e.value1;
      M[1] = u.moment * e.value2;
      V[1] = u.total * e.value2;
    }
  }
  for (int i = 0; i < loads.count && i < 4; ++i) {
    const double at = loads.pos[i];
    if (at < 0 || at >= g.L) continue;
    beam_case_rec c{};
    c.cant_p = 1;
    // The formula wants the distance from the root. With a length of 3 and a load at 1 this is 1
    // for a root at the start and 2 for a root at the end.
    c.cant_dist = r == 0 ? at : g.L - at;
    cant_end_rec u{};
    cant_point_load(c, u);
    M[0] += u.m_root * loads.value1[i];
    V[0] += u.v_root * loads.value1[i];
    M[1] += u.m_root * loads.value2[i];
    V[1] += u.v_root * loads.value2[i];
  }
  cant_add(req.target, e.groups, r, M, V);
  return 0;
}

int wht_tkg2(const member_load_req& req) {
  special_checked(req);
  return column_load(ML_MODULE_B, req, 0, nullptr, 0, 0);
}

int WJ_WHT_TKCG(const member_load_req& req) { return cant_special(req, true); }

namespace {
// The member start stays at 0 from the initialisation, so the end coordinate is the length in
// metres. Flag 0 becomes root 1 (start) and flag 1 becomes root 2 (end).
member_load_req cant_req(int root_flag, int16_t entry, int32_t length_mm, kjgw_rec* rec) {
  member_load_req q{};
  q.member_end[0] = length_mm * 0.001;
  q.target = rec;
  q.entry = entry;
  q.cant_root = static_cast<uint8_t>(root_flag + 1);
  return q;
}
}  // namespace

int TOKUTOKUCG(int root_flag, int16_t entry, int32_t length_mm, kjgw_rec* rec) {
  // The result is dropped: a refused entry or length adds nothing, and the caller still gets 0.
  WJ_WHT_TKCG(cant_req(root_flag, entry, length_mm, rec));
  return 0;
}

int special_cant_beam_entry(int root_flag, int16_t entry, int32_t length_mm, kjgw_rec* rec) {
  special_cant_beam_load(cant_req(root_flag, entry, length_mm, rec));
  return 0;
}
