/*
 * Spreads roof loads onto the member-load records of columns and girders, one level at a time.
 * yane_load_pass wraps the building model in a lattice of callbacks, and roof_load_run reads the
 * record sets, hangs them into the shared ml_state() and calls yane_storey_load for the levels
 * with roof items. That routine gives support-line polygons to the members along the line, then
 * strut loads and roof-beam end reactions as point loads to the members below. Area loads go
 * through wj_poly_beam, point loads through elm_load_item. The sets are written back after the
 * last level.
 */
#include "common/memload/roofload.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "common/model/model.h"
#include "common/numerics/beamform.h"
#include "common/numerics/poly.h"
#include "common/numerics/segrel.h"
#include "common/recfile/memtrace.h"
#include "common/recfile/recfile.h"
#include "common/memload/kj.h"
#include "common/memload/loadfiles.h"
#include "common/memload/polyload.h"
#include "common/memload/roofgeom.h"
#include "common/memload/solver.h"
#include "common/memload/yaned.h"

namespace {

// Roof-beam loads by level and beam index. wj_yanehari refills a level's row and kjgw_value reads
// it, so the values are those of the last run for that level.
kjgw_rec g_beam_loads[YANE_FLOORS][YANE_MAX_BEAMS];

// Degrees; a smaller angle is not worth a turn. The tests against it have no fabs, so angles must
// come in as 0 to 360.
constexpr double kTurnTol = 0.0001;

// The working frame of a member, line or beam: origin at o, turned so that the direction
// angle theta (degrees) lies along +x.
struct frame {
  double ox = 0, oy = 0, oz = 0, theta = 0;
  // The shift has to come first, because the turn is about the origin. A member heading 90 degrees
  // is turned by 270. Heights are only shifted, so a sloping member keeps its slope here.
  void into(pt3d* p, int n) const {
    for (int i = 0; i < n; ++i) {
      p[i].x -= ox;
      p[i].y -= oy;
      p[i].z -= oz;
    }
    if (theta > kTurnTol) pts_rotate(n, p, 360 - theta, 3);
  }
};
frame frame_of(const double a[3], const double b[3]) {
  frame f{a[0], a[1], a[2], vec_angle(a[0], a[1], b[0], b[1])};
  if (f.theta < 0) f.theta = 0;
  return f;
}
pt3d p3(const double a[3]) { return {a[0], a[1], a[2]}; }

// Plan copy of a 3-D polygon.
void plan_of(const pt3d* v, int n, pt2d* out) {
  for (int i = 0; i < n; ++i) out[i] = {v[i].x, v[i].y};
}

// The vertices of polygon p (1-based) of y in frame f, 3-D and plan; the count, 0 when the
// number names no polygon in use (free_only: a slot marked free is passed over).
int poly_in_frame(const yane_image& y, int p, const frame& f, bool free_only, pt3d* v3, pt2d* v2) {
  if (p < 1 || p > YANE_MAX_POLYS || p > y.poly_count) return 0;
  const yane_poly& q = y.polys[p - 1];
  // With free_only a nonzero mark drops the polygon, without it only mark 1 does. A polygon marked
  // 2 therefore loads roof beams but not support lines.
  if (free_only ? q.free_mark != 0 : q.free_mark == 1) return 0;
  // The limit is one below kRoofPolyCap, which keeps the count within what poly_cut_line accepts.
  const int n = std::min<int>(q.n, YANE_POLY_VERTICES);
  if (n <= 0) return 0;
  for (int i = 0; i < n; ++i) v3[i] = p3(q.v[i]);
  f.into(v3, n);
  plan_of(v3, n, v2);
  return n;
}

// Whether the vertices of load polygon p (1-based) of level s span a plane; a polygon that
// does not is logged and carries no load.
bool spans_plane(int s, int p, const pt3d* v, int n) {
  pt3d nrm;
  if (poly_plane_normal(v, n, nrm) == 0) return true;
  comp_logf("level %d: load polygon %d has no plane (its vertices lie in a line); it carries no "
            "load\n", s + 1, p);
  return false;
}

// Heights of a plan piece on the plane of the 3-D polygon poly (n3 vertices).
void lift(const pt2d* piece, int n, const pt3d* poly, int n3, pt3d* out) {
  for (int i = 0; i < n; ++i) {
    pt3d hit{};
    // The probe is a vertical line from 1000 m below to 1000 m above. Where it finds no height on
    // the plane, the point is put at 0.
    const pt3d a{piece[i].x, piece[i].y, -1000000.0}, b{piece[i].x, piece[i].y, 1000000.0};
    const int r = line_hits_poly3d(poly, a, b, n3, hit);
    out[i] = {piece[i].x, piece[i].y, r == -10 ? 0.0 : hit.z};
  }
}

double plan_dist(double ax, double ay, double bx, double by) { return std::hypot(ax - bx, ay - by); }

// Whole millimetres of a length, 0.01 mm added away from zero and truncated, kept in 16 bits.
int16_t whole_mm(double v) {
  // Example: 2999.995 becomes 3000.005 and gives 3000, while 2999.98 gives 2999. A length of 40000
  // is held at 32767.
  const double t = std::trunc(v + (v < 0 ? -0.01 : 0.01));
  return static_cast<int16_t>(std::clamp(t, -32767.0, 32767.0));
}

// Angle (degrees, 0-360) of the point (a, b) in its plane.
double angle_of(double a, double b) {
  // A vector without length has no direction; 0 makes the callers skip the turn.
  if (std::fabs(a) < 1e-12 && std::fabs(b) < 1e-12) return 0;
  double d = std::atan2(b, a) * kRadToDeg;
  if (d < 0) d += 360;
  return d;
}

}  // namespace

void yane_beam_loads_clear() { std::memset(g_beam_loads, 0, sizeof g_beam_loads); }

kjgw_rec* yane_beam_loads(int s) {
  return s >= 0 && s < YANE_FLOORS ? g_beam_loads[s] : nullptr;
}

// Indexes out of range read as 0, which carried() takes as no load. The order of k matches the
// load kinds used in roofgeom.cpp.
float kjgw_value(int s, int b, int e, int k) {
  if (s < 0 || s >= YANE_FLOORS || b < 0 || b >= YANE_MAX_BEAMS || e < 0 || e > 1) return 0;
  const kjgw_rec& r = g_beam_loads[s][b];
  switch (k) {
    case 0: return r.YS_K[e];
    case 1: return r.YS_J[e];
    case 2: return r.S_S[e];
    default: return 0;
  }
}

// Loads one polygon piece on one member: both are moved to the member's start and turned three
// times until the member lies along +x and the piece lies flat, then the column or girder routine
// takes over. Kind 0 means a girder record, other kinds a column record, and record must point to
// the matching type. Returns -1 with nothing loaded for fewer than three vertices, a null record,
// or a member end with no height on the piece's plane.
int wj_poly_beam(int kind, const pt3d seg[2], const pt3d* piece, int n, int entry, int s,
                 void* record) {
  if (n < 3 || !record) return -1;
  // Vertices beyond the capacity of the load routine's point list are cut off.
  n = std::min(n, static_cast<int>(MP_MAX_POINTS_B));
  pt3d ends[2];
  for (int e = 0; e < 2; ++e) {
    // The member's own heights are not used: its ends are set onto the plane of the piece, so that
    // both share one slope.
    const pt3d a{seg[e].x, seg[e].y, -1000000.0}, b{seg[e].x, seg[e].y, 1000000.0};
    if (line_hits_poly3d(piece, a, b, n, ends[e]) == -10) return -1;
  }
  pt3d v[MP_MAX_POINTS_B + 2];
  // Everything is measured from the first end, since the turns below are about the origin.
  for (int i = 0; i < n; ++i) v[i] = {piece[i].x - ends[0].x, piece[i].y - ends[0].y, piece[i].z - ends[0].z};
  pt3d m[2] = {{0, 0, 0}, {ends[1].x - ends[0].x, ends[1].y - ends[0].y, ends[1].z - ends[0].z}};
  const double theta = angle_of(m[1].x, m[1].y);
  if (theta > kTurnTol) {
    pts_rotate(n, v, 360 - theta, 3);
    pts_rotate(2, m, 360 - theta, 3);
  }
  const double rise = angle_of(m[1].x, m[1].z);
  // About this axis a positive turn lowers +x towards the plan, so the angle goes in as it is,
  // where the other two turns need 360 minus it. Without the heading turn before, x would not hold
  // the member's plan length.
  if (rise > kTurnTol) {
    pts_rotate(n, v, rise, 2);
    pts_rotate(2, m, rise, 2);
  }
  // The vertex farthest from the member's axis gives the steadiest roll angle, as a small height
  // error there turns the plane least.
  int far = n > 2 ? 2 : 1;
  for (int i = 3; i < n; ++i)
    if (std::fabs(v[i].y) > std::fabs(v[far].y)) far = i;
  // A flat vertex at y = -500 has the angle 180 and is turned to y = +500. Pieces from either side
  // of the member thus end up on the +y side.
  const double roll = angle_of(v[far].y, v[far].z);
  if (roll > kTurnTol) pts_rotate(n, v, 360 - roll, 1);

  // This mode record is shared state and keeps these values after the call.
  kj_mode_rec& mode = ml_state().build[ML_MODULE_B].mode;
  mode.load_set = 1;
  mode.tip_load = mode.tip_edge = mode.cant_side = 0;
  member_poly mp{};
  mp.count = static_cast<int16_t>(n);
  mp.slist = static_cast<int16_t>(entry);
  mp.storey = static_cast<int16_t>(s);
  mp.load_set = 1;
  mp.true_area = true;  // the piece turned into its plane above
  tip_line tl{};
  if (kind == 0) {
    for (int i = 0; i < n; ++i) mp.pts[i] = {v[i].x, v[i].y};
    mp.length = whole_mm(m[1].x);
    mp.offset = 0;
    mp.girder = static_cast<kjgw_rec*>(record);
    girder_poly_load(ML_MODULE_B, mp, tl, nullptr);
  } else {
    // Columns take the points relative to the first vertex and its distance from the member's
    // start apart from them: with x0 = 1200 the first point is at 0 and the offset is 1200.
    const double x0 = v[0].x;
    for (int i = 0; i < n; ++i) mp.pts[i] = {v[i].x - x0, v[i].y};
    mp.offset = whole_mm(x0);
    mp.length = whole_mm(m[1].x);
    mp.column = static_cast<kjcw_rec*>(record);
    column_poly_load(ML_MODULE_B, mp, tl, nullptr);
  }
  return 0;
}

// Loads the level's roof beams with their polygons and then runs the sweeps between the beams.
// Returns the number of beams whose load rests on nothing, or 0 for a level out of range.
int wj_yanehari(int s, const yane_image& y) {
  kjgw_rec* loads = yane_beam_loads(s);
  if (!loads) return 0;
  const int nb = std::clamp<int>(y.beam_count, 0, YANE_MAX_BEAMS);
  // The load routines add to the records, so a second run on a level would double its loads
  // without this. The whole row is cleared, including beams the model no longer has.
  std::memset(loads, 0, sizeof(kjgw_rec) * YANE_MAX_BEAMS);
  for (int b = 0; b < nb; ++b) {
    const yane_beam& beam = y.beams[b];
    const frame f = frame_of(beam.p1, beam.p2);
    pt3d seg3[2] = {p3(beam.p1), p3(beam.p2)};
    f.into(seg3, 2);
    const pt2d seg[2] = {{seg3[0].x, seg3[0].y}, {seg3[1].x, seg3[1].y}};
    // Allocation slots are used from 1 on, and a slot holding 0 names no polygon.
    for (int a = 1; a < YANE_ALLOC; ++a) {
      pt3d v3[kRoofPolyCap];
      pt2d v2[kRoofPolyCap];
      const int n = poly_in_frame(y, beam.alloc[a], f, false, v3, v2);
      if (n == 0 || !spans_plane(s, beam.alloc[a], v3, n)) continue;
      // The two halves are loaded separately because wj_poly_beam turns a piece about the beam by
      // a single roll angle. A polygon the line does not cross twice comes whole with j = 0 and
      // empty with j = 1.
      for (int j = 0; j < 2; ++j) {
        pt2d cut[kRoofPolyCap + 2];
        std::copy(v2, v2 + n, cut);
        int c = poly_cut_line(seg, cut, n, j);
        // Flags 3 leave both ends open, so load lying beyond the beam's ends stays with the beam.
        c = poly_cut_vert(seg, cut, c, 3);
        if (c < 3) continue;
        pt3d piece[kRoofPolyCap + 2];
        // The cutting was done in plan; the slope has to be put back before the piece is turned
        // into its plane.
        lift(cut, c, v3, n, piece);
        wj_poly_beam(0, seg3, piece, c, y.polys[beam.alloc[a] - 1].slist, s, &loads[b]);
      }
    }
  }
  return roof_beam_sweeps(y, loads);
}

// Shares the polygons of support line d (1-based) among the members along it. The members are
// sorted along the line, each polygon is cut to a member's strip and side, and the piece is loaded
// on that member. area and true_area, where given, have YANE_ALLOC entries indexed by allocation
// slot: the area placed and the area there was.
int yane_line_load(int s, const yane_image& y, int d, const yane_line_member* list, int count,
                   double* area, double* true_area) {
  // Cleared before the early return, so the caller can compare them even when nothing was done.
  if (area) std::fill(area, area + YANE_ALLOC, 0.0);
  if (true_area) std::fill(true_area, true_area + YANE_ALLOC, 0.0);
  if (d < 1 || d > y.line_count || d > YANE_MAX_LINES || !list || count <= 0) return 0;
  count = std::min<int>(count, YANE_LINE_MEMBERS);
  const yane_line& line = y.lines[d - 1];
  frame f = frame_of(line.p1, line.p2);
  pt3d first[2] = {p3(list[0].p1), p3(list[0].p2)};
  f.into(first, 2);
  // The first list member sets the direction: if it runs against the line, the frame is taken from
  // the other end. Its start then has the smaller x.
  if (first[1].x < first[0].x) f = frame_of(line.p2, line.p1);

  struct poly {
    pt3d v3[kRoofPolyCap];
    pt2d v2[kRoofPolyCap];
    int n, entry, slot;
  };
  // These static buffers are shared between calls, so the routine must not run twice at once.
  static poly polys[YANE_ALLOC];
  int np = 0;
  for (int a = 1; a < YANE_ALLOC; ++a) {
    // np moves on only for an accepted polygon, so a rejected one is overwritten by the next. The
    // slot is stored because np and the allocation index drift apart.
    poly& q = polys[np];
    q.n = poly_in_frame(y, line.alloc[a], f, true, q.v3, q.v2);
    if (q.n == 0 || !spans_plane(s, line.alloc[a], q.v3, q.n)) continue;
    q.entry = y.polys[line.alloc[a] - 1].slist;
    q.slot = a;
    if (true_area) {
      double plan = 0;
      poly3_areas(q.n, q.v3, true_area[a], plan);
    }
    ++np;
  }

  static pt3d seg[YANE_LINE_MEMBERS][2];
  static pt2d starts[YANE_LINE_MEMBERS], ends[YANE_LINE_MEMBERS];
  static int order[YANE_LINE_MEMBERS];
  for (int i = 0; i < count; ++i) {
    seg[i][0] = p3(list[i].p1);
    seg[i][1] = p3(list[i].p2);
    f.into(seg[i], 2);
    order[i] = i;
  }
  // Selection by start x: the first smallest remaining start, so equal starts keep list order.
  for (int i = 0; i < count; ++i) {
    int best = i;
    for (int j = i + 1; j < count; ++j)
      if (seg[order[j]][0].x < seg[order[best]][0].x) best = j;
    // Rotating keeps the rest in list order: with the smallest at position 2, {0, 1, 2} becomes
    // {2, 0, 1}, where a swap would give {2, 1, 0}.
    std::rotate(order + i, order + best, order + best + 1);
  }
  for (int i = 0; i < count; ++i) {
    const pt3d* m = seg[order[i]];
    // Members running against the frame are turned round here, as the strips need starts not
    // greater than ends. seg keeps the true direction for loading.
    starts[i] = {std::min(m[0].x, m[1].x), 0};
    ends[i] = {std::max(m[0].x, m[1].x), 0};
  }

  memload_state& st = ml_state();
  for (int i = 0; i < count; ++i) {
    const yane_line_member& mem = list[order[i]];
    void* rec = nullptr;
    // List record numbers are 1-based. A number of 0 or one past the loaded set leaves rec null;
    // the member still takes its strip, and its share then shows as missing in area.
    const int32_t r = mem.recno - 1;
    if (r >= 0) {
      if (mem.kind == 1 && st.kjcw && r < st.kjcw_n) rec = &st.kjcw[r];
      if (mem.kind != 1 && st.kjgw && r < st.kjgw_n) rec = &st.kjgw[r];
    }
    pt2d strip[2];
    member_strip(starts, ends, count, i, strip);
    for (int k = 0; k < np; ++k) {
      const poly& q = polys[k];
      // Both negative answers mean no load for this member. Otherwise the result goes straight to
      // poly_cut_vert, so the outermost members also take what reaches past their strips.
      const int res = poly_cut_strip(starts, ends, count, i, q.n, q.v2);
      if (res < 0) continue;
      for (int j = 0; j < 2; ++j) {
        pt2d cut[kRoofPolyCap + 4];
        std::copy(q.v2, q.v2 + q.n, cut);
        int c = poly_cut_line(strip, cut, q.n, j);
        c = poly_cut_vert(strip, cut, c, res);
        if (c < 3 || !rec) continue;
        pt3d piece[kRoofPolyCap + 4];
        lift(cut, c, q.v3, q.n, piece);
        // The growth of st.roof_area over the call is the area just placed.
        const double before = st.roof_area;
        // The strip may reach into a gap beside the member, but the load is put on the member's
        // own ends.
        wj_poly_beam(mem.kind == 1 ? 1 : 0, seg[order[i]], piece, c, q.entry, s, rec);
        if (area) area[q.slot] += st.roof_area - before;
      }
    }
  }
  return 0;
}

// Packs a load of three kinds pos millimetres from node 1. The places are the ones elm_load_item
// reads back: kind 0 in point1[0], kind 1 in point2, kind 2 in point1[3]. Groups 3 sets both bits,
// for the end reactions and for the inner force terms.
tlist_load_rec roof_point_load(const float kinds[3], int32_t pos) {
  tlist_load_rec t{};
  t.shape = 18;
  t.groups = 3;
  t.point1[0] = kinds[0];
  t.point1[3] = kinds[2];
  t.point2 = kinds[1];
  t.lengths[0] = pos;
  return t;
}

// Adds one point load to a member's record. Node 1 and the member's ends are turned into the
// member's axes to find the stretch it covers, and a load outside that stretch adds nothing.
// Returns 1 for a foundation member and 0 otherwise, so 0 does not tell whether something was
// added.
int elm_load_item(const roof_member_setup& setup, uint32_t flags, kjgw_rec* g, kjcw_rec* c,
                  const tlist_load_rec& load) {
  if (flags & ATM_FOUNDATION) return 1;
  if (load.shape != 18) {
    comp_logf("roof load: load shape %d is no point load\n", load.shape);
    return 0;
  }
  // node 1, node 2, member start, member end in the member's axes.
  pt3d p[4];
  for (int k = 0; k < 2; ++k) {
    p[k] = {double(setup.node[k][0]), double(setup.node[k][1]), double(setup.node[k][2])};
    p[2 + k] = {double(setup.seg[k][0]), double(setup.seg[k][1]), double(setup.seg[k][2])};
  }
  // A copy, because the loop below changes p[2] itself.
  const pt3d o = p[2];
  for (pt3d& q : p) q = {q.x - o.x, q.y - o.y, q.z - o.z};
  const double theta = angle_of(p[3].x, p[3].y);
  if (theta > kTurnTol) pts_rotate(4, p, 360 - theta, 3);
  const double rise = angle_of(p[3].x, p[3].z);
  if (rise > kTurnTol) pts_rotate(4, p, rise, 2);
  // Metres from node 1: a member starting 200 mm from the node has xs = 0.2.
  const double xs = (p[2].x - p[0].x) * 0.001, xe = (p[3].x - p[0].x) * 0.001;
  const double x = load.lengths[0] * 0.001;
  // The start belongs to the member and the end does not: on a member from 0 to 6 m, 5.999 is
  // taken and 6.000 is not.
  if (!(xs <= x && x < xe)) return 0;
  beam_case_rec in{};
  // A unit load is solved once and its results are scaled for the three kinds.
  in.load_p = 1;
  in.span_len = xe - xs;
  in.load_start = x - xs;
  beam_end_rec r{};
  beam_point_load(in, r);
  const double kinds[3] = {load.point1[0], load.point2, load.point1[3]};
  if (flags & ATM_WALL_COLUMN) {
    if (!c || !(load.groups & 1)) return 0;
    // A column has no two ends to share between, so it takes both end reactions added up.
    c->YS_K += static_cast<float>((r.v_far - r.v_start) * kinds[0]);
    c->YS_J += static_cast<float>((r.v_far - r.v_start) * kinds[1]);
    c->S_S += static_cast<float>((r.v_far - r.v_start) * kinds[2]);
    return 0;
  }
  if (!g) return 0;
  if (load.groups & 1) {
    float* react[3] = {g->YS_K, g->YS_J, g->S_S};
    for (int k = 0; k < 3; ++k) {
      // v_start counts against the reaction at the start, hence the minus sign here. The Q terms
      // below keep it as it comes.
      react[k][0] += static_cast<float>(-r.v_start * kinds[k]);
      react[k][1] += static_cast<float>(r.v_far * kinds[k]);
    }
  }
  if (load.groups & 2) {
    // Rows of the terms: kind 0 row 2, kind 1 row 5, kind 2 row 3.
    const int row[3] = {2, 5, 3};
    for (int k = 0; k < 3; ++k) {
      const int j = row[k];
      g->Q[j][0] += static_cast<float>(r.v_start * kinds[k]);
      g->Q[j][1] += static_cast<float>(r.v_far * kinds[k]);
      g->C[j][0] += static_cast<float>(r.m_start * kinds[k]);
      g->C[j][1] += static_cast<float>(r.m_far * kinds[k]);
      g->M[j] += static_cast<float>(r.m_mid * kinds[k]);
      g->DFL[j] += static_cast<float>(r.defl_num * kinds[k]);
    }
  }
  return 0;
}

namespace {

// Geometry of edge (x, y, z): its two nodes, direction, plan length and slope cosine.
struct edge_geo {
  double n1[3], n2[3], c, s, len, slope;
};
// An edge lies between two nodes one step away on either side: X edge (2, 1) joins nodes (1, 1)
// and (3, 1), Y edge (1, 2) joins (1, 1) and (1, 3). False when a node is missing or the nodes
// coincide in plan, which also guards the later divisions by len.
bool edge_of(const roof_lattice& lat, int x, int y, int z, edge_geo& g) {
  const bool along_x = edge_along_x(x, y);
  const int ax = along_x ? x - 1 : x, ay = along_x ? y : y - 1;
  const int bx = along_x ? x + 1 : x, by = along_x ? y : y + 1;
  if (!lat.node || !lat.node(ax, ay, z, g.n1) || !lat.node(bx, by, z, g.n2)) return false;
  const double dx = g.n2[0] - g.n1[0], dy = g.n2[1] - g.n1[1];
  g.len = std::hypot(dx, dy);
  if (g.len <= 0) return false;
  const double th = std::atan2(dy, dx);
  g.c = std::cos(th);
  g.s = std::sin(th);
  const double dz = g.n2[2] - g.n1[2];
  // A height difference of up to 30 mm counts as level. A rise of 3000 over 4000 in plan gives
  // 0.8.
  g.slope = std::fabs(dz) <= 30 ? 1.0 : std::cos(std::atan2(dz, g.len));
  return true;
}

// The element of a visible edge with members; nullptr otherwise.
elm_rec* edge_elm(const roof_lattice& lat, int x, int y, int z) {
  const idseg_rec* c = lat.cell ? lat.cell(x, y, z) : nullptr;
  if (!c || (c->flags & CELL_HIDDEN) || !lat.elm) return nullptr;
  elm_rec* e = lat.elm(x, y, z);
  return e && e->N > 0 ? e : nullptr;
}

// Point at distance u along the edge from node 1, height interpolated between the nodes.
void along(const edge_geo& g, double u, double out[3]) {
  out[0] = g.n1[0] + g.c * u;
  out[1] = g.n1[1] + g.s * u;
  out[2] = g.n1[2] + (g.n2[2] - g.n1[2]) * (g.len > 0 ? u / g.len : 0);
}

// Whether a member of a wall standing on a floor is passed over (model generation).
bool skipped(const roof_rules& rules, uint32_t flags) {
  return rules.plan && !(flags & (ATM_WALL_BEAM | ATM_GIRDER)) && (flags & ATM_WALL_ON_FLOOR);
}

seg3d_rec plan_seg(const double a[3], const double b[3]) { return {a[0], a[1], 0, b[0], b[1], 0}; }
// Compared in plan, with heights set to 0. A member that overlaps the line only in part, with
// neither inside the other, is not on it.
bool on_line(const yane_line& l, const double a[3], const double b[3]) {
  const int r = seg2d_relation(plan_seg(l.p1, l.p2), plan_seg(a, b));
  return r == kSegRelBInA || r == kSegRelAInB || r == kSegRelCoincident;
}

// Walks the edges of level z in the order of the pass: X edges row by row, then Y edges
// column by column.
template <class F>
void scan_edges(const roof_lattice& lat, int z, F&& fn) {
  // The order matters to the callers: yane_storey_load joins parts of a beam that come one after
  // the other, and members_under drops the latest finds when its list is full.
  for (int y = 1; y < lat.ny2 - 1; y += 2)
    for (int x = 2; x < lat.nx2 - 2; x += 2) fn(x, y, z);
  for (int x = 1; x < lat.nx2 - 1; x += 2)
    for (int y = 2; y < lat.ny2 - 2; y += 2) fn(x, y, z);
}

void report(const roof_rules& rules, roof_lost_kind kind, int s, int number, const double p[3]) {
  // A callback takes the place of the log line. The number passed is 1-based, the level 0-based.
  if (rules.lost) {
    rules.lost(kind, s, number, p);
    return;
  }
  static const char* const what[] = {"roof strut %d", "roof beam %d end", "load polygon %d"};
  char name[48];
  std::snprintf(name, sizeof name, what[kind], number);
  if (kind == ROOF_LOST_AREA)
    comp_logf("level %d: %s is not wholly distributed onto the support line's members\n", s + 1,
              name);
  else
    comp_logf("level %d: %s at (%.0f, %.0f) stands on no member; its load is not carried\n",
              s + 1, name, p[0], p[1]);
}

// Whole millimetres within int32 (a value beyond it, or not a number, is held at the bound
// or 0), so that damaged coordinates cannot overflow a conversion.
int32_t to_i32(double v) {
  // Only a value that is not a number differs from itself.
  if (!(v == v)) return 0;
  return static_cast<int32_t>(std::clamp(v, -2147483647.0, 2147483647.0));
}
int32_t round_half_up(double v) { return to_i32(std::floor(v + 0.5)); }

// Point loads of three load kinds shared by the n members found, into their records.
void share_out(const roof_support* sup, int n, const float kinds[3], const double p[3],
               yane_image& y) {
  memload_state& st = ml_state();
  for (int i = 0; i < n; ++i) {
    const roof_support& m = sup[i];
    const double d = plan_dist(m.setup.node[0][0], m.setup.node[0][1], p[0], p[1]);
    int32_t pos = round_half_up(d);
    // One millimetre is taken off so that a load exactly at a member's far end stays inside the
    // half-open range of elm_load_item: 6000 becomes 5999.
    if (pos > 0) --pos;
    const float share[3] = {kinds[0] / n, kinds[1] / n, kinds[2] / n};
    const tlist_load_rec load = roof_point_load(share, pos);
    const bool column = (m.flags & ATM_WALL_COLUMN) != 0;
    kjgw_rec* g = !column && st.kjgw && m.recno >= 0 && m.recno < st.kjgw_n ? &st.kjgw[m.recno] : nullptr;
    kjcw_rec* c = column && st.kjcw && m.recno >= 0 && m.recno < st.kjcw_n ? &st.kjcw[m.recno] : nullptr;
    if (m.recno >= 0) elm_load_item(m.setup, m.flags, g, c, load);
    // The strut collects the shares of its members, which add up to the whole load. This happens
    // even for a member without a record.
    if (m.strut >= 0 && m.strut < YANE_MAX_STRUTS)
      for (int k = 0; k < 3; ++k) y.struts[m.strut].total[k] += share[k];
  }
}

// Whether a load of these three kinds is to be carried: some kind at least 0.0001. Values
// that are not finite (a damaged roof data set) are logged and carried nowhere.
bool carried(const float kinds[3], int s, const char* what, int index) {
  if (!std::isfinite(kinds[0]) || !std::isfinite(kinds[1]) || !std::isfinite(kinds[2])) {
    comp_logf("level %d: %s %d has a load that is not a number; it is left out\n", s + 1, what,
              index + 1);
    return false;
  }
  // There is no fabs here: a load whose kinds are all zero or negative is not carried, but a
  // negative kind goes along with another that reaches the limit.
  return kinds[0] >= 0.0001f || kinds[1] >= 0.0001f || kinds[2] >= 0.0001f;
}

// All members of level z under p, in the scan order (at most YANE_POINT_MEMBERS).
int members_under(const roof_lattice& lat, const roof_rules& rules, const yane_image& y, int z,
                  const double p[3], bool ends, roof_support* out) {
  int n = 0;
  scan_edges(lat, z, [&](int x, int yy, int zz) {
    roof_point_members(lat, rules, y, x, yy, zz, p, ends, out, n);
  });
  return n;
}

}  // namespace

// Appends the members of one edge that lie under p to out and raises n, which the caller sets to 0
// before the first edge. With ends set, p is a roof beam's end, and a member counts only if it
// lies along a support line or a strut stands at p. Returns the number added by this call.
int roof_point_members(const roof_lattice& lat, const roof_rules& rules, const yane_image& y,
                       int x, int y_, int z, const double p[3], bool ends, roof_support* out,
                       int& n) {
  elm_rec* e = edge_elm(lat, x, y_, z);
  edge_geo g;
  if (!e || !edge_of(lat, x, y_, z, g)) return 0;
  double q[2] = {p[0], p[1]};
  if (ends) {
    q[0] = std::floor(q[0] + 0.5);
    q[1] = std::floor(q[1] + 0.5);
  }
  int added = 0;
  const int nm = std::min<int>(e->N, ELM_MEMBERS);
  for (int k = 0; k < nm; ++k) {
    const elm_atm& a = e->atm[k];
    if (skipped(rules, a.P)) continue;
    double s0[3], s1[3];
    along(g, a.MP, s0);
    along(g, a.EP, s1);
    double d = 0;
    const int foot = pt_seg_dist({s0[0], s0[1]}, {s1[0], s1[1]}, {q[0], q[1]}, d);
    // Only a member the point's perpendicular foot lies on can carry it.
    if (!(d <= 30) || foot != 0) continue;
    int strut = -1;
    // On a support line strut stays -1. Otherwise the first strut less than 30 mm away in x and in
    // y is noted, so that share_out adds the load to its totals too.
    if (ends) {
      bool line = false;
      for (int i = 0; i < std::min<int>(y.line_count, YANE_MAX_LINES) && !line; ++i)
        line = on_line(y.lines[i], s0, s1);
      if (!line) {
        for (int i = 0; i < std::min<int>(y.strut_count, YANE_MAX_STRUTS); ++i)
          if (std::fabs(y.struts[i].pos[0] - q[0]) < 30 && std::fabs(y.struts[i].pos[1] - q[1]) < 30) {
            strut = i;
            break;
          }
        if (strut < 0) continue;
      }
    }
    // A full list does not end the search, so further members are logged one by one.
    if (n >= YANE_POINT_MEMBERS) {
      comp_logf("roof load at (%.0f, %.0f): more than %d members under it, (%d,%d,%d) member %d "
                "left out\n", p[0], p[1], YANE_POINT_MEMBERS, x, y_, z, k + 1);
      continue;
    }
    roof_support& r = out[n++];
    ++added;
    r.cell[0] = static_cast<int16_t>(x);
    r.cell[1] = static_cast<int16_t>(y_);
    r.cell[2] = static_cast<int16_t>(z);
    r.member = static_cast<int16_t>(k);
    // This number is 0-based as stored, unlike the 1-based recno of the support-line list.
    r.recno = a.FRD;
    r.strut = strut;
    r.flags = a.P;
    // A beam acts over its beam element's whole length.
    if (a.P & (ATM_WALL_BEAM | ATM_GIRDER)) {
      // The edge is measured in plan and the beam element along its slope, hence the factor: with
      // MP 1000, GL_MP 500 and slope 0.8 the element starts at 600, and a length of 5000 covers
      // 4000 in plan. If no length is found, the member's own ends are kept.
      double u0 = a.MP;
      if (a.GL_MP != 0) u0 -= a.GL_MP * g.slope;
      int32_t len = 0;
      if (lat.beam_len && lat.beam_len(a.GL_REC, len)) {
        for (int c = 0; c < 2; ++c) s0[c] = std::round(g.n1[c] + (c ? g.s : g.c) * u0);
        s0[2] = g.n1[2] + (g.n2[2] - g.n1[2]) * (u0 / g.len);
        for (int c = 0; c < 2; ++c) s1[c] = std::round(s0[c] + (c ? g.s : g.c) * len * g.slope);
        s1[2] = g.n1[2] + (g.n2[2] - g.n1[2]) * ((u0 + len * g.slope) / g.len);
      }
    }
    for (int c = 0; c < 3; ++c) {
      r.setup.node[0][c] = to_i32(g.n1[c]);
      r.setup.node[1][c] = to_i32(g.n2[c]);
      r.setup.seg[0][c] = to_i32(s0[c]);
      r.setup.seg[1][c] = to_i32(s1[c]);
    }
  }
  return added;
}

// Loads one level in three stages: support lines, struts, roof beams. The strut stage zeroes the
// strut totals that the beam stage adds to, so it has to come first. Results go into the record
// sets hung in ml_state(), the strut totals and the ATM_ROOF_LOAD marks. Returns 0 in every case.
int yane_storey_load(const roof_lattice& lat, const roof_rules& rules, int s, yane_image* model) {
  if (s < 0 || s >= YANE_FLOORS || !model) return 0;
  yane_image& y = model[s];
  memload_state& st = ml_state();

  // Support lines: the members along each line take its polygons.
  static yane_line_member list[YANE_LINE_MEMBERS];
  for (int d = 0; d < std::min<int>(y.line_count, YANE_MAX_LINES); ++d) {
    const yane_line& line = y.lines[d];
    int n = 0, last_gl = -1;
    bool last_beam = false, full = false;
    scan_edges(lat, s, [&](int x, int yy, int z) {
      elm_rec* e = edge_elm(lat, x, yy, z);
      edge_geo g;
      if (!e || !edge_of(lat, x, yy, z, g)) return;
      for (int k = 0; k < std::min<int>(e->N, ELM_MEMBERS); ++k) {
        elm_atm& a = e->atm[k];
        if (skipped(rules, a.P)) continue;
        double s0[3], s1[3];
        along(g, a.MP, s0);
        along(g, a.EP, s1);
        s0[2] = s1[2] = line.p1[2];
        if (!on_line(line, s0, s1)) continue;
        const bool column = (a.P & ATM_WALL_COLUMN) != 0;
        a.P |= ATM_ROOF_LOAD;
        // Consecutive parts of one beam element become one entry: parts 0-1000, 1000-2500 and
        // 2500-4000 give 0-4000 with the record of the last part. A column in between ends the
        // run.
        if (rules.plan && !column && last_beam && a.GL_REC == last_gl && n > 0) {
          std::copy(s1, s1 + 3, list[n - 1].p2);
          list[n - 1].recno = a.FRD + 1;
          continue;
        }
        last_beam = !column;
        last_gl = a.GL_REC;
        if (n >= YANE_LINE_MEMBERS) {
          full = true;
          continue;
        }
        yane_line_member& m = list[n++];
        std::copy(s0, s0 + 3, m.p1);
        std::copy(s1, s1 + 3, m.p2);
        m.kind = column ? 1 : 0;
        m.recno = a.FRD + 1;
      }
    });
    if (full)
      comp_logf("level %d support line %d: more than %d members, the rest take no load\n", s + 1,
                d + 1, YANE_LINE_MEMBERS);
    double area[YANE_ALLOC], true_area[YANE_ALLOC];
    // yane_line_load uses this running sum to measure its pieces; it is put back so that support
    // lines leave it as they found it.
    const double saved = st.roof_area;
    yane_line_load(s, y, d + 1, list, n, area, true_area);
    st.roof_area = saved;
    // Compares the sloped areas and allows 3000 mm2 of rounding. Load polygons that were skipped
    // have a true area of 0 and are not reported.
    if (rules.plan)
      for (int a = 1; a < YANE_ALLOC; ++a)
        if (true_area[a] > 0 && std::fabs(area[a] - true_area[a]) > 3000)
          report(rules, ROOF_LOST_AREA, s, line.alloc[a], line.p1);
  }

  // Struts: each allocation polygon's load shared by the members under the strut.
  static roof_support sup[YANE_POINT_MEMBERS];
  // A local copy keeps the lookups below from changing the shared snow settings.
  kj_snow_rec snow = st.kj.snow;
  for (int t = 0; t < std::min<int>(y.strut_count, YANE_MAX_STRUTS); ++t) {
    yane_strut& strut = y.struts[t];
    std::fill(strut.total, strut.total + 3, 0.0f);
    for (int a = 1; a < YANE_ALLOC; ++a) {
      const int p = strut.alloc[a];
      if (p < 1 || p > std::min<int>(y.poly_count, YANE_MAX_POLYS)) continue;
      const yane_poly& q = y.polys[p - 1];
      const int nv = std::clamp<int>(q.n, 0, YANE_POLY_VERTICES);
      pt3d v[YANE_POLY_VERTICES];
      for (int i = 0; i < nv; ++i) v[i] = p3(q.v[i]);
      if (nv == 0 || !spans_plane(s, p, v, nv)) continue;
      double A = 0, plan = 0;
      poly3_areas(nv, v, A, plan);
      slab_load sl{};
      slab_load_get(ML_MODULE_B, q.slist - 1, 1.0, snow, sl, nullptr, true);
      // The area is in mm2 and the load per m2: 12500000 mm2 at 2.0 gives 25. The true area is
      // used, not the plan area.
      const float kinds[3] = {static_cast<float>(sl.long_term * A / 1000000.0),
                              static_cast<float>(sl.seismic * A / 1000000.0),
                              static_cast<float>(sl.snow * A / 1000000.0)};
      if (!carried(kinds, s, "roof strut", t)) continue;
      const int n = members_under(lat, rules, y, s, strut.pos, false, sup);
      if (n == 0) {
        report(rules, ROOF_LOST_STRUT, s, t + 1, strut.pos);
        continue;
      }
      for (int i = 0; i < n; ++i) {
        // The search by strut position leaves strut at -1; share_out needs the index to fill the
        // totals.
        sup[i].strut = t;
        elm_rec* e = lat.elm(sup[i].cell[0], sup[i].cell[1], sup[i].cell[2]);
        if (e) e->atm[sup[i].member].P |= ATM_ROOF_LOAD;
      }
      share_out(sup, n, kinds, strut.pos, y);
    }
  }

  // Roof beams: end reactions onto the members under the beam ends.
  wj_yanehari(s, y);
  for (int b = 0; b < std::min<int>(y.beam_count, YANE_MAX_BEAMS); ++b)
    for (int j = 0; j < 2; ++j) {
      const float kinds[3] = {kjgw_value(s, b, j, 0), kjgw_value(s, b, j, 1), kjgw_value(s, b, j, 2)};
      if (!carried(kinds, s, "roof beam", b)) continue;
      const double* p = j == 0 ? y.beams[b].p1 : y.beams[b].p2;
      const int n = members_under(lat, rules, y, s, p, true, sup);
      if (n == 0) {
        report(rules, ROOF_LOST_BEAM_END, s, b + 1, p);
        continue;
      }
      for (int i = 0; i < n; ++i) {
        elm_rec* e = lat.elm(sup[i].cell[0], sup[i].cell[1], sup[i].cell[2]);
        if (e) e->atm[sup[i].member].P |= ATM_ROOF_LOAD;
      }
      share_out(sup, n, kinds, p, y);
    }
  return 0;
}

// ---- the roof model of a pass ---------------------------------------------------------------

namespace {

// A stamp of YANED as it stands: its record count, record 0 (the floor headers with every
// item count) and its last record; false when the file cannot be read. The pass is the only
// writer of the set while it runs, so the stamp only has to notice a set replaced meanwhile;
// reading the whole set for the comparison would cost as much as parsing it.
bool yaned_stamp(std::string& out) {
  out.clear();
  // An empty set has an empty stamp and still counts as readable. With a single record, the first
  // and last parts of the stamp are the same record.
  const int32_t n = wfc_rcnt(WF_YANED);
  if (n <= 0) return true;
  if (wfc_recsize(WF_YANED) != YANED_RECSIZE) return false;
  out.resize(sizeof n + 2 * size_t(YANED_RECSIZE));
  std::memcpy(out.data(), &n, sizeof n);
  return wfc_read(WF_YANED, 0, 1, out.data() + sizeof n, YANED_RECSIZE) >= 0 &&
         wfc_read(WF_YANED, n - 1, 1, out.data() + sizeof n + YANED_RECSIZE, YANED_RECSIZE) >= 0;
}

}  // namespace

// Brings the cached roof images up to date and returns the record count, 0 for no roof or a
// negative value on failure. A count of -2 means nothing valid is held and forces a fresh read.
// floors is the number of images allocated, held the number in use.
int roof_model_load(roof_model_cache& cache) {
  std::string stamp;
  if (!yaned_stamp(stamp)) {
    cache.stamp.clear();
    return cache.count = -1;
  }
  if (cache.count != -2 && stamp == cache.stamp) return cache.count;
  // Dropped before parsing and set again only on success, so a failed read cannot pass for a
  // current one.
  cache.stamp.clear();
  cache.count = -2;
  int floors = 0;
  const int count = yaned_floors(floors);
  if (count <= 0) {
    // No roof (or a set that yaned_read refuses with its message): nothing to allocate.
    for (int k = 0; k < cache.held; ++k) yane_image_clear(cache.images[k]);
    cache.held = 0;
    cache.count = count == 0 ? 0 : yaned_read_floors(0, nullptr);
    if (cache.count == 0) cache.stamp = std::move(stamp);
    return cache.count;
  }
  if (floors > cache.floors) {
    // Fresh zero pages: only what the items touch costs anything.
    auto* grown = static_cast<yane_image*>(seam_alloc(sizeof(yane_image) * size_t(floors)));
    if (!grown) {
      comp_log("yane_image malloc error\n");
      return cache.count = -1;
    }
    // The old images are given up only once the new block is there; on failure the cache still
    // owns them.
    mem_free(cache.images);
    cache.images = grown;
    cache.floors = floors;
  } else {
    // Levels the set no longer has are emptied, because the block is kept and reused.
    for (int k = floors; k < cache.held; ++k) yane_image_clear(cache.images[k]);
  }
  cache.held = floors;
  cache.count = yaned_read_floors(floors, cache.images);
  if (cache.count > 0) cache.stamp = std::move(stamp);
  return cache.count;
}

// Writes the held images and takes a new stamp, so the next roof_model_load recognises this write
// and does not parse it again.
int roof_model_store(roof_model_cache& cache) {
  if (!cache.images && cache.held > 0) return -1;
  const int r = yaned_write(cache.images, cache.held);
  std::string stamp;
  if (r > 0 && yaned_stamp(stamp)) {
    cache.stamp = std::move(stamp);
    cache.count = r;
  } else {
    cache.count = -2;  // read again next time
  }
  return r;
}

void roof_model_free(roof_model_cache& cache) {
  mem_free(cache.images);
  cache = roof_model_cache{};
}

// ---- the pass over a member-load set ---------------------------------------------------------

namespace {

template <class T>
T* load_set(int file, int32_t n, const char* what) {
  // Gives the caller n records filled from the file as far as it reaches; the caller frees them.
  // Null means either that n is 0 or that the allocation failed, so n has to be looked at as well.
  if (n <= 0) return nullptr;
  T* recs = static_cast<T*>(seam_alloc(sizeof(T) * static_cast<size_t>(n)));
  if (!recs) {
    comp_logf("%s malloc error\n", what);
    return nullptr;
  }
  const int32_t have = wfc_rcnt(file);
  if (have > 0 && wfc_recsize(file) == static_cast<int32_t>(sizeof(T))) {
    const int32_t c = std::min(have, n);
    if (wfc_read(file, 0, c, recs, sizeof(T) * static_cast<size_t>(c)) < 0)
      comp_logf("member-load file %d: read error\n", file);
  } else if (have > 0) {
    comp_logf("member-load file %d: record size %d, not %d\n", file, wfc_recsize(file),
              static_cast<int>(sizeof(T)));
  }
  return recs;
}

void store_set(int file, const void* recs, int32_t n) {
  if (recs && n > 0 && wfc_writ(file, 0, n, recs) < 0)
    comp_logf("member-load file %d: write error\n", file);
}

}  // namespace

// Runs the pass over one pair of record files. The sets are read into memory, put into ml_state()
// for the level routines, written back if a level was handled, and freed. Returns 0 on failure
// too; problems are told in the log.
int roof_load_run(const roof_lattice& lat, const roof_rules& rules, int column_file,
                  int girder_file, bool write_back, int16_t roof_mode) {
  memload_state& st = ml_state();
  st.build[ML_MODULE_B].mode.roof_mode = roof_mode;
  CALINIT(ML_MODULE_B);
  int32_t nc = 0, ng = 0;
  if (ml_kicnt(nc, ng) != 0) {
    kj_free();
    return 0;
  }
  // A file of another record size cannot be trusted: the pass leaves it alone.
  for (const int f : {column_file, girder_file}) {
    const int32_t want = f == column_file ? int32_t(sizeof(kjcw_rec)) : int32_t(sizeof(kjgw_rec));
    if (wfc_rcnt(f) > 0 && wfc_recsize(f) != want) {
      comp_logf("member-load file %d: record size %d, not %d; no roof loads added\n", f,
                wfc_recsize(f), want);
      kj_free();
      return 0;
    }
  }
  kjcw_rec* c = load_set<kjcw_rec>(column_file, nc, "kjcw");
  // After a failed column set the girder set is not even tried, as the pass ends in the next test.
  kjgw_rec* g = (nc > 0 && !c) ? nullptr : load_set<kjgw_rec>(girder_file, ng, "kjgw");
  if ((nc > 0 && !c) || (ng > 0 && !g)) {
    mem_free(c);
    kj_free();
    return 0;
  }
  // The level routines find their records through these pointers. The previous ones are kept and
  // restored at the end, when the buffers set here have been freed.
  kjcw_rec* keep_c = st.kjcw;
  kjgw_rec* keep_g = st.kjgw;
  const int32_t keep_nc = st.kjcw_n, keep_ng = st.kjgw_n;
  st.kjcw = c;
  st.kjgw = g;
  st.kjcw_n = nc;
  st.kjgw_n = ng;

  // The model's images stay for the process; each run parses the set again.
  roof_model_cache& cache = st.roof;
  // Forces a parse on the first level; on the later ones an unchanged stamp makes roof_model_load
  // return at once.
  cache.count = -2;
  const int levels = std::min<int>(lat.levels, YANE_FLOORS);
  bool added = false;
  for (int s = 0; s < levels; ++s) {
    const int r = roof_model_load(cache);
    if (r < 0) {
      comp_log("roof data YANED cannot be used: no roof loads\n");
      break;
    }
    if (r == 0) break;  // a building without a roof: its files stay as they are
    if (s >= cache.held) break;  // no roof items on this level or above
    yane_storey_load(lat, rules, s, cache.images);
    added = true;
  }
  // The images now hold the strut totals of the pass, which is what this saves.
  if (added && write_back) roof_model_store(cache);
  kj_free();
  if (added) {
    store_set(column_file, c, nc);
    store_set(girder_file, g, ng);
  }
  mem_free(c);
  mem_free(g);
  st.kjcw = keep_c;
  st.kjgw = keep_g;
  st.kjcw_n = keep_nc;
  st.kjgw_n = keep_ng;
  return 0;
}

// ---- the engine's lattice --------------------------------------------------------------------

namespace {

const idseg_rec* grid_cell(int x, int y, int z) { return model_cell(g_model, x, y, z); }
bool grid_node(int x, int y, int z, double out[3]) {
  const pseg_rec* p = model_node(g_model, x, y, z);
  if (!p) return false;
  out[0] = p->x;
  out[1] = p->y;
  out[2] = p->z;
  return true;
}
}  // namespace

bool gl_elm_length(int32_t rec, int32_t& len) {
  // len is set only on success, so a caller's value survives a failed read.
  gl_elm_rec g;
  if (rec < 0 || !ml_read(WF_GL_ELM, rec, g, true)) return false;
  len = g.L[0];
  return true;
}

// Mode 0 works on the KJCW2 and KJGW2 files and also stores the roof model. Other modes work on
// the KJCWB and KJGWB files and leave the stored roof model as it is. Default rules apply, and an
// empty lattice ends the pass before a file is opened.
int yane_load_pass(int mode) {
  const grid_lattice g = ml_lattice();
  if (g.cells() == 0) return 0;
  roof_lattice lat;
  lat.nx2 = g.nx2;
  lat.ny2 = g.ny2;
  lat.levels = g.nz;
  lat.cell = grid_cell;
  lat.elm = ml_elms;
  lat.node = grid_node;
  lat.beam_len = gl_elm_length;
  const bool plain = mode == 0;
  roof_load_run(lat, roof_rules{}, plain ? WF_KW_KJCW2 : WF_KW_KJCWB,
                plain ? WF_KW_KJGW2 : WF_KW_KJGWB, plain, static_cast<int16_t>(mode));
  return 0;
}
