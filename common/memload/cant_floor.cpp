/*
 * Spreads the load of a cantilever floor beside an edge onto the girders, wall columns and
 * cantilever beams that carry it. An entry call reads the floor block and the beams at the edge's
 * two ends, builds the four-corner outline, lists the members along the edge and cuts the outline
 * into one polygon per member, which the area solver adds to that member's load record. The floor
 * in hand sits in the file-wide g_cy and the member run in region 0 of load_area(), so one floor
 * must be finished before the next is started. The helpers that take heights, tip edges or beam
 * records rely on g_cy being filled first.
 */
#include "common/memload/cant_floor.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "common/model/model.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/elm.h"
#include "common/recfile/records/masters.h"
#include "common/memload/chkrsl.h"
#include "common/memload/floorload.h"
#include "common/memload/kj.h"
#include "common/memload/loadfiles.h"
#include "common/memload/partition.h"
#include "common/memload/profile.h"
#include "common/memload/solver.h"
#include "common/memload/special.h"
#include "common/memload/special_dist.h"
#include "platform/plat_text.h"

namespace {

// Largest corner count run_poly_split accepts; its point array has one more slot for the repeated
// first corner.
enum { CY_MAX_POLY = 258 };

// The floor being distributed.
struct cy_state {
  int end_node[2][3];   // end node cells after the merge step
  // Filled only when tip_marker is not 0; tip_edge_find is called under the same condition.
  int32_t tip[2][3];    // tip line: the outline's outer corners
  int16_t tip_marker;
  int16_t lower_value;  // KW_BTS number of a lower floor
  pt3d outline[5];      // corners, the first repeated
  slist_rec list;
  int16_t lst;
  int16_t z;            // the edge's level
};
// State of the current floor. setup clears it and fills the end nodes, marker and level;
// lower_cant_setup adds the outline, tip line and slab record.
cy_state g_cy;
cant_floor_hooks g_hooks;

void note(const char* line) {
  if (g_hooks.log) g_hooks.log(line);
}

void notef(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void notef(const char* fmt, ...) {
  if (!g_hooks.log) return;
  char line[160];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(line, sizeof line, fmt, ap);
  va_end(ap);
  g_hooks.log(line);
}

// Reports node (x, y, z) as a floor whose split failed or did not add up. An installed check hook
// replaces the entry in the check results, so only one of the two happens.
void check53(int x, int y, int z) {
  if (g_hooks.check) {
    g_hooks.check(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z));
    return;
  }
  const ml_cell cell{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z)};
  chkrsl_add(CHK_FLOOR_SPLIT, &cell, 2, 0, 0, 0);
}

// The loaded model's record of node (x, y, z) into p; false (p zero) when there is none.
bool read_pseg(int x, int y, int z, pseg_rec& p) {
  const pseg_rec* r = model_node(g_model, x, y, z);
  p = r ? *r : pseg_rec{};
  return r != nullptr;
}

// Height of a plan point on the floor's outline. Valid only after lower_cant_setup has filled
// g_cy.outline.
double corner_z(double x, double y) { return outline_z(x, y, 4, g_cy.outline); }

// Load record frd of the girder table, or null when the table is not loaded or the number is out
// of range. sat is reset first, so it stays null in those cases and when the companion table is
// absent.
kjgw_rec* girder_of(int32_t frd, kjgw_sat_rec*& sat) {
  memload_state& s = ml_state();
  sat = nullptr;
  if (!s.kjgw || frd < 0 || frd >= s.kjgw_n) return nullptr;
  if (s.kjgw_sat) sat = &s.kjgw_sat[frd];
  return &s.kjgw[frd];
}

// Reads the edge's attribute and end nodes; returns the end flags.
int setup(int x, int y, int z, int c, int source, cant_floor_blk& a, cant_beam_blk beams[2]) {
  // The reset also gives lower_value its 0 for an ordinary cantilever floor, since only the
  // lower-floor branch sets it.
  g_cy = {};
  g_cy.z = static_cast<int16_t>(z);
  if (source == 0) {
    const wseg_rec* w = model_edge(g_model, x, y, z);
    a = w ? w->cant[c] : cant_floor_blk{};
  } else {
    const wseg2_rec* w = model_edge2(g_model, x, y, z);
    a = w ? w->lower[c] : cant_floor_blk{};
    g_cy.lower_value = w ? w->lower_bts[c] : 0;
  }
  // Only the low 16 bits are kept: a value of 0x10005 gives marker 5, and 0x10000 gives 0, which
  // means no tip load.
  g_cy.tip_marker = static_cast<int16_t>(a.value & 0xFFFF);
  lattice_xy s, e;
  edge_nodes(x, y, s, e);
  const int ends[2][2] = {{s.x, s.y}, {e.x, e.y}};
  int flags = 0;
  for (int e = 0; e < 2; ++e) {
    // The beam is looked up at the node left after merging, and ircg_find later compares against
    // that same node. Bit 0 of the flags stands for a beam at the edge's start, bit 1 for one at
    // its end, so 3 means both.
    merge_next(ends[e][0], ends[e][1], z, g_cy.end_node[e]);
    pseg_rec p;
    beams[e] = {};
    if (read_pseg(g_cy.end_node[e][0], g_cy.end_node[e][1], z, p) && p.cant[c].glist != 0) {
      flags |= 1 << e;
      beams[e] = p.cant[c];
    }
  }
  return flags;
}

// Steps 1 to 6 of the distribution: orientation, corners, members and the run. 0, -1, -2.
int lower_cant_setup(int flags, int x, int y, int z, const cant_floor_blk& a, const cant_beam_blk beams[2],
               const int32_t p[4][3], int& o, int32_t cc[4][3]) {
  o = strip_orient(flags, x, y, z, a, beams);
  if (o == -1) {
    note("MS...NOOOOO\n");
    err_regist(3101, static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z));
    return -1;
  }
  // From here o is strictly 0 or 1, because it indexes the corner order and the end arrays.
  o = o ? 1 : 0;
  load_area_rec& la = load_area();
  la.region_n = 0;
  la.region[0].mpn = 0;
  la.region[0].c[0] = static_cast<int16_t>(x);
  la.region[0].c[1] = static_cast<int16_t>(y);
  la.region[0].c[2] = static_cast<int16_t>(z);
  la.region[0].lst = a.slist;
  g_cy.lst = a.slist;
  // Slab numbers in the floor block count from 1 and file records from 0, so slab 1 is record 0.
  ml_read(WF_SLIST, a.slist - 1, g_cy.list, true);
  // With o = 1 the corners become 1, 0, 3, 2: the winding is reversed, yet C0-C1 still lies along
  // the edge and C2-C3 along the tip. The later steps depend on that arrangement.
  const int order[2][4] = {{0, 1, 2, 3}, {1, 0, 3, 2}};
  for (int i = 0; i < 4; ++i) std::memcpy(cc[i], p[order[o][i]], 12);
  member_ref ref[2];
  pt2d pt[2];
  // The edge's start is corner C0 when o is 0 and C1 when o is 1. Storing by k0 and k1 therefore
  // makes ref[0] the member under C0 whichever way the floor runs.
  const int k0 = o, k1 = 1 - o;
  auto plan = [&](int i) { return pt2d{static_cast<double>(cc[i][0]), static_cast<double>(cc[i][1])}; };
  if (end_member_find(0, x, y, z, plan(k0), ref[k0], pt[k0]) != 1) {
    note("11111nono\n");
    err_regist(3102, static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z));
    return -1;
  }
  if (end_member_find(1, x, y, z, plan(k1), ref[k1], pt[k1]) != 1) {
    note("22222nono\n");
    err_regist(3103, static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z));
    return -1;
  }
  // Must precede area_member_run, which takes the height of its starting point from this outline
  // through corner_z.
  for (int i = 0; i < 5; ++i)
    g_cy.outline[i] = {static_cast<double>(cc[i % 4][0]), static_cast<double>(cc[i % 4][1]),
                       static_cast<double>(cc[i % 4][2])};
  if (g_cy.tip_marker) {
    std::memcpy(g_cy.tip[0], cc[2], 12);
    std::memcpy(g_cy.tip[1], cc[3], 12);
  }
  notef("[0](%d,%d___%d)---[1](%d,%d___%d)\n", ref[0].x, ref[0].y, ref[0].m, ref[1].x, ref[1].y,
        ref[1].m);
  return area_member_run(o, ref, pt[0]);
}

// Distributes the prepared outline. Without end beams all of it goes to the edge's members;
// otherwise it is first partitioned between the edge (E0) and the beams at C0 (E3) and C1 (E1).
// The tip E2 carries nothing. Returns 0, or the negative code of the step that failed.
int cant_floor_dist(int flags, int x, int y, int z, const cant_floor_blk& a,
                   const cant_beam_blk beams[2], const int32_t p[4][3], int c, int source) {
  static const char* const kEnds[3] = {"CJ 床のみ\n", "CJ Left\n", "CJ Right\n"};
  if (flags < 3) note(sj(kEnds[flags]));
  int o;
  int32_t cc[4][3];
  const int r = lower_cant_setup(flags, x, y, z, a, beams, p, o, cc);
  if (r < 0) return r;
  if (flags == 0) return run_poly_split(4, cc, source);
  // An entry of 0 marks an outline edge that takes load. Only E0 does at first; E1 and E3 are
  // switched on below once their beam record is found.
  uint8_t ef[4] = {0, 1, 1, 1};
  member_ref bref[2] = {};
  int rr[2] = {0, 0};
  // E3 rests on the beam at C0, E1 on the one at C1, when the beam has its IRCG record.
  const bool at_c0 = (o == 0 && (flags & 1)) || (o == 1 && (flags & 2));
  // With o = 1 the corners are swapped, so C1 lies at the edge's start and bit 0 decides; with o =
  // 0 it lies at the end and bit 1 decides.
  const bool at_c1 = (o == 0 && (flags & 2)) || (o == 1 && (flags & 1));
  if (at_c0) {
    rr[0] = ircg_find(o, c, bref[0]);
    // Without a record the beam's edge keeps its 1 and is skipped in the loop below, so the floor
    // is carried by the remaining edges. The 0 put back in rr is never used to load a beam, since
    // that edge is not visited.
    if (rr[0] == -1) {
      note("Left DAME\n");
      flags &= ~(o == 0 ? 1 : 2);
      rr[0] = 0;
    } else {
      ef[3] = 0;
    }
  }
  if (at_c1) {
    rr[1] = ircg_find(1 - o, c, bref[1]);
    if (rr[1] == -1) {
      note("Right DAME\n");
      flags &= ~(o == 0 ? 2 : 1);
      rr[1] = 0;
    } else {
      ef[1] = 0;
    }
  }
  pt2d plan[4];
  for (int i = 0; i < 4; ++i) plan[i] = {static_cast<double>(cc[i][0]), static_cast<double>(cc[i][1])};
  const double area = poly_area(4, plan);
  double sum = 0;
  area_partition(plan, ef, 4, g_cy.list);
  int result = 0;
  for (int i = 0; i < 4 && result == 0; ++i) {
    if (ef[i]) continue;
    const pt2d edge[2] = {plan[i], plan[(i + 1) % 4]};
    pt2d poly[ALR_MAX_POINTS];
    const int m = edge_area_poly(edge, poly, ALR_MAX_POINTS, g_cy.list);
    notef("ggsln(%d)\n", m);
    // Fewer than three points enclose no area. The edge is skipped without an error, and a share
    // lost this way can only show up in the area comparison at the end.
    if (m <= 2) {
      notef("CCCGGG(%d) EROROR\n", m);
      continue;
    }
    sum += poly_area(m, poly);
    // E0 may span several members and is split further, with heights taken from the sloping
    // outline. A beam edge is one member, so its polygon goes over whole at the level of the
    // beam's root corner.
    if (i == 0) {
      int32_t q[ALR_MAX_POINTS][3];
      for (int k = 0; k < m; ++k) {
        q[k][0] = round_int(poly[k].x);
        q[k][1] = round_int(poly[k].y);
        q[k][2] = static_cast<int32_t>(corner_z(q[k][0], q[k][1]));
      }
      result = run_poly_split(m, q, source);
    } else {
      notef("CGGGGNNNNNN(%d,%d)\n", rr[0], rr[1]);
      cant_beam_piece(o, x, y, z, i == 1 ? cc[1][2] : cc[0][2], i, bref, rr, m, poly, source);
    }
  }
  if (result < 0) return result;
  // A mismatch is reported but is not a failure: the pieces have already been added to the load
  // records, and the result stays 0.
  if (!cant_area_matches(area, sum)) check53(x, y, z);
  return 0;
}

}  // namespace

// Returns the hooks that were in force, so a caller can put them back when it is done.
cant_floor_hooks cant_floor_set_hooks(const cant_floor_hooks& hooks) {
  const cant_floor_hooks old = g_hooks;
  g_hooks = hooks;
  return old;
}

// Accepts a sum within 0.5 percent of the area either way: for an area of 1000, about 995 to 1005.
// An area of 0 matches only a sum of 0.
bool cant_area_matches(double area, double sum) {
  return !(sum < area - 0.005 * area || sum > area + 0.005 * area);
}

// Follows one merge step from a node. The top four bits of the cell's flags name the direction,
// and nodes lie two cells apart, so 0x4 at (10, 6) gives (10, 4). Returns 1 after a move; an
// unreadable cell, no bit or several bits leave the node unchanged and return 0. A chain of merges
// is not followed further.
int merge_next(int x, int y, int z, int out[3]) {
  out[0] = x;
  out[1] = y;
  out[2] = z;
  idseg_rec c;
  if (!ml_cell_read(x, y, z, c)) return 0;
  switch (c.flags >> 28) {
    case 0x1: out[0] -= 2; return 1;
    case 0x2: out[0] += 2; return 1;
    case 0x4: out[1] -= 2; return 1;
    case 0x8: out[1] += 2; return 1;
    default: return 0;
  }
}

// Point at distance |dx| or |dy| from a node towards its neighbour on that side, keeping the
// node's height. With the node at (0, 0), the neighbour at (3000, 4000) and dx = 500, the unit
// vector is (0.6, 0.8) and the result (300, 400). dx wins when both are set; with no neighbour, or
// one at the same place, the plain axis direction is used.
int grid_offset_point(int x, int y, int z, int16_t dx, int16_t dy, int32_t out[3]) {
  int32_t n[3] = {0, 0, 0};
  pseg_rec p;
  if (read_pseg(x, y, z, p)) {
    n[0] = p.x;
    n[1] = p.y;
    n[2] = p.z;
  }
  std::memcpy(out, n, 12);
  const int d = dx != 0 ? dx : dy;
  if (d == 0) return 0;
  pseg_rec q;
  const int nx = dx != 0 ? x + (d > 0 ? 2 : -2) : x, ny = dx != 0 ? y : y + (d > 0 ? 2 : -2);
  double ux = dx != 0 ? (d > 0 ? 1 : -1) : 0, uy = dx != 0 ? 0 : (d > 0 ? 1 : -1);
  if (read_pseg(nx, ny, z, q)) {
    const double l = std::hypot(q.x - n[0], q.y - n[1]);
    if (l > 0) {
      ux = (q.x - n[0]) / l;
      uy = (q.y - n[1]) / l;
    }
  }
  // The sign of d has already been spent on choosing the neighbour, so only its size counts here.
  const double s = std::abs(d);
  out[0] = round_int(n[0] + s * ux);
  out[1] = round_int(n[1] + s * uy);
  return 0;
}

// Builds the floor's corners: out[0] and out[1] on the edge at its start and end, out[2] and
// out[3] at the tip opposite out[1] and out[0]. At an end with a beam the corners follow the
// beam's root and tip; at a free end they follow the block's start, length and depth.
int cant_floor_outline(int flags, int x, int y, int z, const cant_floor_blk& a,
                      const cant_beam_blk beams[2], int32_t out[4][3]) {
  lattice_xy sn, en;
  edge_nodes(x, y, sn, en);
  const int sc[2] = {sn.x, sn.y};
  const int ec[2] = {en.x, en.y};
  pseg_rec s{}, e{};
  read_pseg(sc[0], sc[1], z, s);
  read_pseg(ec[0], ec[1], z, e);
  const double dx = e.x - s.x, dy = e.y - s.y, dz = e.z - s.z;
  const double th = std::atan2(dy, dx), l = std::hypot(dx, dy);
  const double phi = (dz == 0 && l == 0) ? 1.0 : std::atan2(dz, l);
  // Side 0 turns the depth a quarter turn counter-clockwise from the edge. For an edge running
  // along +x, a depth of 1500 points to +y; any other side points it to -y.
  const double delta = a.side == 0 ? KOBU_PI / 2 : -KOBU_PI / 2;
  const double u[3] = {std::cos(th) * std::cos(phi), std::sin(th) * std::cos(phi), std::sin(phi)};
  double w[3] = {a.depth * std::cos(th + delta), a.depth * std::sin(th + delta), 0};
  vec3_round(w);
  const int32_t S[3] = {s.x, s.y, s.z};
  // Distances are measured along the edge's slope, not in plan. The vector is rounded before the
  // cast, which would otherwise cut 1499.9999 down to 1499.
  auto along = [&](double f, int32_t o[3]) {
    double v[3] = {f * u[0], f * u[1], f * u[2]};
    vec3_round(v);
    for (int i = 0; i < 3; ++i) o[i] = S[i] + static_cast<int32_t>(v[i]);
  };
  // Stays 0 when a beam holds the start, so the block's length then counts from the start node.
  // With a free start of 500 and a length of 3000 the far corner lies at 3500.
  double e0 = 0;
  if (flags & 1) {
    grid_offset_point(sc[0], sc[1], z, beams[0].root_x, beams[0].root_y, out[0]);
    out[3][0] = out[0][0] + beams[0].tip_dx;
    out[3][1] = out[0][1] + beams[0].tip_dy;
  } else {
    e0 = a.start;
    along(e0, out[0]);
    out[3][0] = out[0][0] + static_cast<int32_t>(w[0]);
    out[3][1] = out[0][1] + static_cast<int32_t>(w[1]);
  }
  // The tip takes the height of the root corner, so the floor is level across its depth even when
  // the edge slopes.
  out[3][2] = out[0][2];
  if (flags & 2) {
    grid_offset_point(ec[0], ec[1], z, beams[1].root_x, beams[1].root_y, out[1]);
    out[2][0] = out[1][0] + beams[1].tip_dx;
    out[2][1] = out[1][1] + beams[1].tip_dy;
  } else {
    along(e0 + a.length, out[1]);
    out[2][0] = out[1][0] + static_cast<int32_t>(w[0]);
    out[2][1] = out[1][1] + static_cast<int32_t>(w[1]);
  }
  out[2][2] = out[1][2];
  return 0;
}

// Chooses the running direction, 0 forwards or 1 backwards, from the end beams' direction codes.
// Along x, code 1 means 0 and code 3 means 1; along y, code 2 means 0 and code 0 means 1. Two
// beams with opposite codes, unrelated codes or no beam at all fall back to the block's side.
int strip_orient(int flags, int x, int y, int, const cant_floor_blk& a, const cant_beam_blk beams[2]) {
  const int def = a.side;
  const int along_y = edge_along_x(x, y) ? 0 : 1;
  if (flags == 1 || flags == 2) {
    const int d = beams[flags - 1].dir;
    if (d == along_y + 1) return 0;
    if (d == (along_y ? 0 : 3)) return 1;
    return def;
  }
  if (flags == 3) {
    const int b = beams[0].dir, q = beams[1].dir;
    if (along_y) {
      if ((b == 2 && q != 0) || (q == 2 && b != 0)) return 0;
      if ((b == 0 && q != 2) || (q == 0 && b != 2)) return 1;
    } else {
      if ((b == 1 && q != 3) || (q == 1 && b != 3)) return 0;
      if ((b == 3 && q != 1) || (q == 3 && b != 1)) return 1;
    }
  }
  return def;
}

// Finds the member behind the cantilever beam at an end of the current floor; g_cy.end_node must
// be set first. Returns 0 when the beam is the member itself, ECN + 1 when it is a cantilever item
// of that member (item 0 gives 1), and -1 when there is no record. The first match wins.
int ircg_find(int end, int attr, member_ref& out) {
  const memload_state& s = ml_state();
  if (end < 0 || end > 1) return -1;
  for (int32_t i = 0; i < s.ircg_n; ++i) {
    const ircg_rec& r = s.ircg[i];
    if (r.P[0] == g_cy.end_node[end][0] && r.P[1] == g_cy.end_node[end][1] &&
        r.P[2] == g_cy.end_node[end][2] && r.N == attr) {
      out = {r.EP[0], r.EP[1], r.EP[2], r.EN};
      return r.F ? r.ECN + 1 : 0;
    }
  }
  return -1;
}

// Fills region 0 with one side per visible edge cell from ref[0] to ref[1]. Nodes are chained in
// zp: entry 0 is the starting point and each side adds its far node, which is also the next side's
// start. Returns 0, -1 when the run or a member is unusable, -2 when an array limit is reached.
int area_member_run(int backwards, const member_ref ref[2], const pt2d& start) {
  load_area_rec& la = load_area();
  const int l = backwards ? -1 : 1;
  la.zp_n = 0;
  la.region_n = 0;
  skn& rg = la.region[0];
  rg.mpn = 0;
  const int32_t s0[3] = {round_int(start.x), round_int(start.y), round_int(corner_z(start.x, start.y))};
  std::memcpy(la.zp[la.zp_n++], s0, 12);
  rg.side[0].lp[0] = 0;
  const int z = ref[0].z;
  // The cells from ref[0]'s to ref[1]'s: along x, then along y.
  int cells[LA_SIDES * 4][2];
  int nc = 0;
  int x = ref[0].x, y = ref[0].y;
  const int sx = ref[1].x > x ? 1 : (ref[1].x < x ? -1 : 0);
  const int sy = ref[1].y > y ? 1 : (ref[1].y < y ? -1 : 0);
  // The walk must go the way the floor runs: with backwards = 0, ref[1] may not lie at a smaller x
  // or y than ref[0].
  if ((sx && sx != l) || (sy && sy != l)) return -1;
  for (;;) {
    if (nc >= LA_SIDES * 4) return -2;
    cells[nc][0] = x;
    cells[nc][1] = y;
    ++nc;
    if (x != ref[1].x) x += sx;
    else if (y != ref[1].y) y += sy;
    else break;
  }
  int n = 0;
  // Counted ahead so the loop below can recognise the last edge, whose members end at ref[1].
  int edges = 0;
  for (int i = 0; i < nc; ++i) {
    idseg_rec c;
    if (ml_cell_read(cells[i][0], cells[i][1], z, c) && c.kind == CELL_EDGE && !(c.flags & CELL_HIDDEN))
      ++edges;
  }
  for (int i = 0; i < nc; ++i) {
    const int cx = cells[i][0], cy = cells[i][1];
    idseg_rec c;
    if (!ml_cell_read(cx, cy, z, c) || c.kind != CELL_EDGE || (c.flags & CELL_HIDDEN)) continue;
    elm_rec* e = ml_elms(cx, cy, z);
    if (!e || e->N < 1) return -1;
    const int cnt = std::min<int>(e->N, ELM_MEMBERS);
    const bool first = n == 0, last = n == edges - 1;
    // Inner edges use all their members in walking order, for instance 2 down to 0 for three
    // members backwards. The first edge begins at ref[0]'s member and the last stops at ref[1]'s;
    // a single edge gets both limits.
    int f = backwards ? cnt - 1 : 0, t = backwards ? 0 : cnt - 1;
    if (first) f = ref[0].m;
    if (last) t = ref[1].m;
    if (n >= LA_MAX_SIDES) return -2;
    if (side_members(static_cast<int16_t>(backwards), static_cast<int16_t>(n), static_cast<int16_t>(f),
                     static_cast<int16_t>(t), cx, cy, z) < 0)
      return -1;
    // The far node is one cell past the edge cell in the walking direction: from edge cell x = 5,
    // node 6 forwards or node 4 backwards.
    const int fx = edge_along_x(cx, cy) ? cx + l : cx, fy = edge_along_x(cx, cy) ? cy : cy + l;
    pseg_rec p;
    if (la.zp_n >= LA_NODES) return -2;
    int32_t q[3] = {0, 0, 0};
    if (read_pseg(fx, fy, z, p)) {
      q[0] = p.x;
      q[1] = p.y;
      q[2] = p.z;
    }
    std::memcpy(la.zp[la.zp_n], q, 12);
    elsm& sd = rg.side[n];
    sd.p = static_cast<int16_t>(backwards);
    sd.strip_width = 0;
    const wseg_rec* w = (c.flags & EDGE_WALL_OFFSET) ? model_edge(g_model, cx, cy, z) : nullptr;
    if (w) sd.strip_width = static_cast<int16_t>(w->slot[WS_WALL_OFFSET] & 0xFFFF);
    sd.elp[0] = static_cast<int16_t>(cx);
    sd.elp[1] = static_cast<int16_t>(cy);
    sd.elp[2] = static_cast<int16_t>(z);
    sd.lp[1] = la.zp_n;
    rg.side[n + 1].lp[0] = la.zp_n;
    ++la.zp_n;
    ++n;
  }
  rg.mpn = static_cast<int16_t>(n);
  return 0;
}

// Index of the first polygon edge whose two ends both lie on the tip line within the tolerance.
// pts must be closed, as point n is read. 0 is returned for no match as well as for edge 0.
int tip_edge_find(int n, const int32_t (*pts)[3]) {
  const seg_rec s{static_cast<double>(g_cy.tip[0][0]), static_cast<double>(g_cy.tip[0][1]),
                  static_cast<double>(g_cy.tip[1][0]), static_cast<double>(g_cy.tip[1][1])};
  const double tol = ml_state().tip_tol;
  for (int i = 0; i < n; ++i) {
    const pt2d a{static_cast<double>(pts[i][0]), static_cast<double>(pts[i][1])};
    const pt2d b{static_cast<double>(pts[i + 1][0]), static_cast<double>(pts[i + 1][1])};
    if (pt_on_seg(a, s, tol) && pt_on_seg(b, s, tol)) return i;
  }
  return 0;
}

namespace {

// The girder record after its strip piece: the tip load's second values at its two ends.
void gstan_note(const kjgw_rec& g) {
  notef("Gstan(%.3f)..(%f,%f)\n", static_cast<double>(g_cy.tip_marker), static_cast<double>(g.T_KE[0]),
        static_cast<double>(g.T_KE[1]));
}

}  // namespace

// Sends one polygon to the member behind piece e of side a. The solver adds to the member's own
// column or girder record, and the member is then marked as carrying a floor in the running
// direction. Returns -1 only when a piece that is neither virtual nor a wall column has no usable
// member line; indices out of range are ignored with 0.
int piece_to_member(int a, int e, int n, const pt3d* poly, int lower) {
  load_area_rec& la = load_area();
  if (a < 0 || a >= LA_SIDES || e < 0 || e >= LA_PIECES) return 0;
  const elsm& sd = la.region[0].side[a];
  const el_a& pc = sd.piece[e];
  area_load_req req;
  req.slist = g_cy.lst;
  req.strip_width = sd.strip_width;
  req.slot = 0;
  req.side = static_cast<int16_t>(a);
  req.piece = static_cast<int16_t>(e);
  // One slot is held back for the closing copy of the first point; points beyond that are dropped.
  const int cnt = std::min(n, ALR_MAX_POINTS - 1);
  req.n = static_cast<int16_t>(cnt);
  for (int k = 0; k < cnt; ++k) {
    double v[3] = {poly[k].x, poly[k].y, poly[k].z};
    vec3_round(v);
    for (int i = 0; i < 3; ++i) req.pts[k][i] = static_cast<int32_t>(v[i]);
  }
  std::memcpy(req.pts[cnt], req.pts[0], 12);
  if (lower && cnt < 32) slc2_append((pc.flags & ATM_WALL_COLUMN) ? 0 : 1, req.n, req.pts);
  const int16_t tip = g_cy.tip_marker ? static_cast<int16_t>(tip_edge_find(cnt, req.pts)) : 0;
  memload_state& st = ml_state();
  elm_atm* m = (pc.flags & LA_VIRTUAL) ? nullptr : ml_member(pc.elp[0], pc.elp[1], pc.elp[2], pc.elp[3]);
  if (g_hooks.piece)
    g_hooks.piece(req.n, req.pts, m, (pc.flags & ATM_WALL_COLUMN) != 0, sd.p, g_cy.lst);
  ml_member_recs recs;
  if (pc.flags & ATM_WALL_COLUMN) {
    if (!m) return 0;
    std::memcpy(req.i, la.zp[pc.lp[0]], 12);
    std::memcpy(req.j, la.zp[pc.lp[1]], 12);
    if (st.kjcw && m->FRD >= 0 && m->FRD < st.kjcw_n) {
      recs.column = &st.kjcw[m->FRD];
      if (st.kjcw_sat) recs.column_sat = &st.kjcw_sat[m->FRD];
      wj_area_solve(ML_MODULE_A, req, recs, tip, g_cy.tip_marker, 0, static_cast<int16_t>(lower),
                    g_cy.lower_value);
      notef("stan(%.3f)..(%f)\n", static_cast<double>(g_cy.tip_marker), static_cast<double>(recs.column->B_D));
    }
  } else {
    int32_t line[6];
    std::memcpy(line, la.zp[pc.lp[0]], 12);
    std::memcpy(line + 3, la.zp[pc.lp[1]], 12);
    // A virtual piece has no member by design and is given 2; a missing member on any other piece
    // is an error. Only a result of 0 has its line ends adjusted by member_ends_ext.
    const int r = m ? girder_line(0, a, e, pc.elp[0], pc.elp[1], pc.elp[2], pc.elp[3], line)
                    : ((pc.flags & LA_VIRTUAL) ? 2 : -1);
    if (r == -1) {
      err_regist(3104, pc.elp[0], pc.elp[1], pc.elp[2]);
      return -1;
    }
    if (r == 0) member_ends_ext(0, a, e, line);
    std::memcpy(req.i, line, 12);
    std::memcpy(req.j, line + 3, 12);
    // The load is still solved and traced, but into a scratch record that is thrown away, so no
    // member receives it and none is marked.
    if (r == 2) {
      kjgw_rec scratch{};
      kjgw_sat_rec scratch_sat{};
      recs.girder = &scratch;
      recs.girder_sat = &scratch_sat;
      wj_area_solve(ML_MODULE_A, req, recs, tip, g_cy.tip_marker, 0, static_cast<int16_t>(lower),
                    g_cy.lower_value);
      gstan_note(scratch);
      return 0;
    }
    // m cannot be null here: without a member r is either -1 or 2, and both have returned.
    recs.girder = girder_of(m->FRD, recs.girder_sat);
    if (recs.girder) {
      wj_area_solve(ML_MODULE_A, req, recs, tip, g_cy.tip_marker, 0, static_cast<int16_t>(lower),
                    g_cy.lower_value);
      gstan_note(*recs.girder);
    }
  }
  if (m) m->P |= sd.p ? ATM_FLOOR_REV : ATM_FLOOR_FWD;
  return 0;
}

// Shares a polygon among the member pieces of region 0 by cutting it at each joint along the
// bisector of the joint's angle. Edge P0-P1 must be the loaded one. For corners (0,0), (6000,0),
// (6000,1500), (0,1500) and a joint at (2000,0), the cut meets edge 2 at (2000,1500): the first
// piece gets P0, joint, cut, P3 and the second gets joint, P1, P2, cut. The static buffers allow
// one call at a time.
int run_poly_split(int n, const int32_t (*pin)[3], int lower) {
  if (n > CY_MAX_POLY) {
    notef("sln(%d)>ZP_LIM(%d)\n", n, static_cast<int>(CY_MAX_POLY));
    err_regist(3006, -1, -1, -1);
    return -1;
  }
  if (n < 3) return 0;
  static pt3d P[CY_MAX_POLY + 1];
  for (int i = 0; i < n; ++i)
    P[i] = {static_cast<double>(pin[i][0]), static_cast<double>(pin[i][1]), static_cast<double>(pin[i][2])};
  P[n] = P[0];
  load_area_rec& la = load_area();
  skn& rg = la.region[0];
  struct pref {
    int side, piece;
  };
  static pt2d S[LA_SIDES * LA_PIECES + 1];
  static pref pr[LA_SIDES * LA_PIECES];
  int k = 0;
  for (int s = 0; s < rg.mpn; ++s)
    for (int p = 0; p < rg.side[s].el_an; ++p) {
      // S holds the start of every usable piece plus the end of the last, since each piece
      // overwrites the end written by the one before. Pieces without a line get slm -1 and take no
      // share.
      double d[4];
      if (area_edge_dpts(0, s, p, d)) {
        S[k] = {d[0], d[1]};
        S[k + 1] = {d[2], d[3]};
        rg.side[s].piece[p].slm = static_cast<int16_t>(k);
        pr[k++] = {s, p};
      } else {
        rg.side[s].piece[p].slm = -1;
      }
    }
  if (k == 0) return 0;
  static pt3d out[CY_MAX_POLY + 8];
  auto with_z = [](const pt2d& q) { return pt3d{q.x, q.y, corner_z(q.x, q.y)}; };
  auto push = [&](int& c, const pt3d& q) {
    // Drops a point that repeats the previous one within 0.01, as happens when a cut passes
    // through a corner.
    if (c > 0 && std::fabs(out[c - 1].x - q.x) <= 0.01 && std::fabs(out[c - 1].y - q.y) <= 0.01 &&
        std::fabs(out[c - 1].z - q.z) <= 0.01)
      return;
    if (c < CY_MAX_POLY + 8) out[c++] = q;
  };
  bool cut = false;
  int h_prev = 0;
  pt2d c_prev{}, j_prev{};
  for (int t = 0; t < k; ++t) {
    bool last = t == k - 1;
    pt2d c_pt{};
    int h = 0;
    if (!last) {
      const pt2d J = S[t + 1];
      const double alpha = vec_angle(S[t].x, S[t].y, J.x, J.y);
      const double beta = vertex_angle(S[t], J, S[t + 2]);
      // At a joint that folds back on itself there is no usable bisector, so the piece gets no
      // share and the next one carries on from the last cut made.
      if ((beta >= -0.2 && beta <= 0.2) || (beta >= 359.8 && beta <= 360.2)) continue;
      // For a straight joint in a run along +x, alpha is 0 and beta 180, so the cut points at 90
      // degrees, towards the floor. The far point only has to lie beyond the outline.
      const double g = (alpha + beta / 2) * kDegToRad;
      const pt2d far{J.x + 50000 * std::cos(g), J.y + 50000 * std::sin(g)};
      bool hit = false;
      // Starts at edge 1 because the joint itself lies on edge 0, which would be hit at once.
      for (h = 1; h <= n - 1; ++h)
        if (seg_cross_pt(J, far, {P[h].x, P[h].y}, {P[h + 1].x, P[h + 1].y}, c_pt) == 0) {
          hit = true;
          break;
        }
      // A cut that leaves the polygon nowhere ends the splitting: this piece takes everything that
      // remains.
      if (!hit) last = true;
    }
    int c = 0;
    if (last) {
      if (!cut) {
        for (int i = 0; i < n; ++i) push(c, with_z({P[i].x, P[i].y}));
      } else {
        // What is left after the previous cut runs from its joint over P1 to the corner before the
        // cut, then to the cut point.
        push(c, with_z(j_prev));
        for (int i = 1; i <= h_prev; ++i) push(c, with_z({P[i].x, P[i].y}));
        push(c, with_z(c_prev));
      }
      return piece_to_member(pr[t].side, pr[t].piece, c, out, lower) < 0 ? -1 : 0;
    }
    const pt2d J = S[t + 1];
    push(c, with_z(cut ? S[t] : pt2d{P[0].x, P[0].y}));
    push(c, with_z(J));
    push(c, with_z(c_pt));
    if (!cut) {
      for (int i = h + 1; i <= n - 1; ++i) push(c, with_z({P[i].x, P[i].y}));
    } else {
      // A middle piece is bounded by two cuts, so only the corners between this cut's edge and the
      // previous one belong to it.
      for (int i = h + 1; i <= h_prev; ++i) push(c, with_z({P[i].x, P[i].y}));
      push(c, with_z(c_prev));
    }
    if (piece_to_member(pr[t].side, pr[t].piece, c, out, lower) < 0) return -1;
    cut = true;
    h_prev = h;
    c_prev = c_pt;
    j_prev = J;
  }
  return 0;
}

// Puts a whole polygon on the cantilever beam at C0 (edge 3) or C1 (edge 1). The polygon's first
// edge is taken as the beam's line, and every point gets the one level zh. r[j] selects the
// record: 0 for the member's own, n for its cantilever item n - 1. A missing member or record
// leaves the load unplaced and still returns 0.
int cant_beam_piece(int o, int, int, int z, int zh, int edge, const member_ref bref[2],
                    const int r[2], int m, const pt2d* poly, int lower) {
  const int j = edge == 3 ? 0 : 1;
  area_load_req req;
  const int cnt = std::min(m, ALR_MAX_POINTS - 1);
  req.n = static_cast<int16_t>(cnt);
  for (int k = 0; k < cnt; ++k) {
    req.pts[k][0] = round_int(poly[k].x);
    req.pts[k][1] = round_int(poly[k].y);
    req.pts[k][2] = zh;
  }
  std::memcpy(req.pts[cnt], req.pts[0], 12);
  std::memcpy(req.i, req.pts[0], 12);
  // The modulo keeps the index at 0 for a single point and avoids dividing by zero for an empty
  // polygon.
  std::memcpy(req.j, req.pts[1 % (cnt > 0 ? cnt : 1)], 12);
  if (lower && cnt < 32) slc2_append(1, req.n, req.pts);
  elm_atm* bm = ml_member(bref[j].x, bref[j].y, bref[j].z, bref[j].m);
  if (g_hooks.piece) g_hooks.piece(req.n, req.pts, r[j] == 0 ? bm : nullptr, false, 2, g_cy.lst);
  if (!bm) return 0;
  elm_atm& mm = *bm;
  int32_t frd;
  int16_t mode;
  if (r[j] != 0) {
    const int item = r[j] - 1;
    if (item < 0 || item >= ATM_CGA_ITEMS) return 0;
    elm_cga& it = mm.CGA[item];
    frd = it.FRD;
    it.P = 1;
    mode = (it.NS == 2 || it.NS == 3) ? 2 : 1;
  } else {
    frd = mm.FRD;
    mm.P |= ATM_FLOOR_FWD | ATM_FLOOR_REV;
    mode = (mm.P & ATM_CANT_START) ? 1 : 2;
  }
  // E1 runs from C1 out to C2, so the tip follows as polygon edge 1. E3 runs from C3 back to C0,
  // so the tip comes just before it, as the last edge, m - 1.
  const int16_t tip = g_cy.tip_marker ? static_cast<int16_t>(j == 0 ? m - 1 : 1) : 0;
  req.slist = g_cy.lst;
  req.strip_width = 0;
  req.slot = static_cast<int16_t>(z);
  req.side = static_cast<int16_t>(o);
  req.piece = static_cast<int16_t>(j);
  ml_member_recs recs;
  recs.girder = girder_of(frd, recs.girder_sat);
  if (recs.girder)
    wj_area_solve(ML_MODULE_A, req, recs, tip, g_cy.tip_marker, mode, static_cast<int16_t>(lower),
                  g_cy.lower_value);
  return 0;
}

// Entry for one floor: side c (0 or 1) of the edge at (x, y, z), from the edge's cantilever floor
// when source is 0 and its lower floor otherwise. The beam records are loaded on first use. Each
// failure is also reported as a split check, and both failure codes come back as -1.
int cant_floor_load(int x, int y, int z, int c, int source) {
  if (ml_state().ircg_n == 0) ircg_load();
  if (c < 0 || c > 1) return -1;
  cant_floor_blk a;
  cant_beam_blk beams[2];
  const int flags = setup(x, y, z, c, source, a, beams);
  int32_t p[4][3];
  cant_floor_outline(flags, x, y, z, a, beams, p);
  const int r = cant_floor_dist(flags, x, y, z, a, beams, p, c, source);
  if (r < 0) {
    // The node-limit message only for the node limit.
    if (r == -2) err_regist(3006, static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z));
    check53(x, y, z);
    return -1;
  }
  return 0;
}

// Runs only the preparation for the edge's lower floor and hands out its corners and member run;
// no load is placed. The region is copied because the next floor prepared overwrites the shared
// one. A c other than 0 or 1 returns 0 with the outputs untouched.
int wall_side_areas(int x, int y, int z, int c, int32_t outline[4][3], skn* region) {
  if (c < 0 || c > 1) return 0;
  cant_floor_blk a;
  cant_beam_blk beams[2];
  const int flags = setup(x, y, z, c, 1, a, beams);
  cant_floor_outline(flags, x, y, z, a, beams, outline);
  int o;
  int32_t cc[4][3];
  lower_cant_setup(flags, x, y, z, a, beams, outline, o, cc);
  if (region) std::memcpy(region, &load_area().region[0], sizeof(skn));
  return 0;
}

int cant_beam_special_load(int attr, int x, int y, int z, ml_mode module) {
  memload_state& st = ml_state();
  if (attr < 0 || attr > 1) return -1;
  if (st.ircg_n == 0) ircg_load();
  pseg_rec p;
  if (!read_pseg(x, y, z, p)) return -1;
  const int root = p.cant[attr].dir == 2 || p.cant[attr].dir == 3 ? 1 : 0;
  // ircg_find compares against g_cy, which setup has not filled on this path, so the node is
  // entered here as end 0.
  g_cy.end_node[0][0] = x;
  g_cy.end_node[0][1] = y;
  g_cy.end_node[0][2] = z;
  member_ref ref{};
  const int r = ircg_find(0, attr, ref);
  if (r < 0) {
    if (module == ML_MODULE_B)
      comp_log(sj("梁が無い\n"));
    else
      comp_logf("member loads: cantilever beam %d at (%d, %d, %d) has no IRCG record\n", attr + 1,
                x, y, z);
    return -1;
  }
  elm_atm* m = ml_member(ref.x, ref.y, ref.z, ref.m);
  if (!m) return -1;
  int32_t rec = m->FRD;
  // As in cant_beam_piece, a positive result is a cantilever item counted from 1, with its own
  // record and mark; otherwise the member's own record is used.
  if (r > 0 && r <= ATM_CGA_ITEMS) {
    rec = m->CGA[r - 1].FRD;
    m->CGA[r - 1].P |= 1;
  } else {
    m->P |= ATM_SPECIAL_LOAD;
  }
  // Unlike a missing beam or member, a record number out of range is only logged: the result is 0
  // and the mark set above remains.
  if (!st.kjgw || rec < 0 || rec >= st.kjgw_n) {
    comp_logf("member loads: cantilever beam load record %d out of range\n", rec);
    return 0;
  }
  if (module == ML_MODULE_B)
    TOKUTOKUCG(p.cant[attr].dir > 1 ? 1 : 0, p.cant_load[attr], p.cant[attr].length, &st.kjgw[rec]);
  else
    special_cant_beam_entry(root, p.cant_load[attr], p.cant[attr].length, &st.kjgw[rec]);
  return 0;
}
