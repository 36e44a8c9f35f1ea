/*
 * Turns a floor panel into a closed ring of sides in one shared work record, splits that ring
 * along the panel's beam lines into smaller floors, and answers geometry questions about the
 * pieces. region_outline must run first: it walks the panel edges, and side_members gives each
 * side one piece per member. floor_divide then finds the members that carry each beam line's ends,
 * lays a virtual side along the line and copies the stretch of outline between the ends. Sides and
 * pieces refer to points by index into a shared node pool that only grows until it is reset. In
 * the building steps -2 stands for a full array in most places and -1 for input that cannot be
 * used, while floor_divide and its helpers use -1 for a full array too.
 */
#include "common/memload/outline.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/model/model.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/elm.h"
#include "common/recfile/records/model.h"
#include "common/memload/chkrsl.h"
#include "common/memload/kj.h"
#include "common/memload/loadfiles.h"

namespace {

// Holds one panel at a time. Pieces, sides and rs entries refer to each other by index, so
// everything in it belongs together and goes stale once load_area_reset has run.
load_area_rec g_la;

int32_t rnd(double v) { return round_int(v); }

// Grid node position (P_SEG) of node cell (x, y, z); false when it cannot be read.
bool node_pos(int x, int y, int z, int32_t out[3]) {
  // A node that cannot be read gives (0, 0, 0), so the caller has defined coordinates even when it
  // does not look at the result.
  const pseg_rec* p = model_node(g_model, x, y, z);
  if (!p) {
    out[0] = out[1] = out[2] = 0;
    return false;
  }
  out[0] = p->x;
  out[1] = p->y;
  out[2] = p->z;
  return true;
}

// The two end nodes of edge (x, y, z): lower-left a and the other b.
void edge_node_pos(int x, int y, int z, int32_t a[3], int32_t b[3]) {
  lattice_xy s, e;
  edge_nodes(x, y, s, e);
  node_pos(s.x, s.y, z, a);
  node_pos(e.x, e.y, z, b);
}

// Returns the index of the new node, or -1 when the pool is full. Equal points are not merged: one
// corner can have several indices, which is why later steps compare positions with near3 instead
// of indices.
int add_node(const int32_t p[3]) {
  if (g_la.zp_n >= LA_NODES) return -1;
  std::memcpy(g_la.zp[g_la.zp_n], p, sizeof g_la.zp[0]);
  return g_la.zp_n++;
}

}  // namespace

load_area_rec& load_area() { return g_la; }

// Resets only the counters. Old sides and pieces stay in memory, so code that reuses a slot has to
// clear or overwrite it.
void load_area_reset() {
  g_la.zp_n = 0;
  g_la.region_n = 0;
  g_la.rs_cnt = 0;
}

void load_area_clear() { std::memset(static_cast<void*>(&g_la), 0, sizeof g_la); }

void vec3_round(double v[3]) {
  for (int i = 0; i < 3; ++i) v[i] = add_half(v[i]);
}

// Fills one side of the region being built, region[region_n], with the members f to l of an edge.
// With r set the edge is walked from its b node to its a node, so f must then be at or above l.
// Only the joints between members are added as nodes: the caller supplies the side's start node
// beforehand and its end node afterwards. Returns 0, -1 for an unusable edge or member range, -2
// when a limit is exceeded.
int side_members(int16_t r, int16_t side, int16_t f, int16_t l, int x, int y, int z) {
  if (g_la.region_n < 0 || g_la.region_n >= LA_REGIONS || side < 0 || side >= LA_SIDES) return -2;
  elsm& sd = g_la.region[g_la.region_n].side[side];
  elm_rec* e = ml_elms(x, y, z);
  if (!e) return -1;
  int32_t a[3], b[3];
  edge_node_pos(x, y, z, a, b);
  const int32_t* p0 = r ? b : a;
  const int32_t* p1 = r ? a : b;
  const double dx = p1[0] - p0[0], dy = p1[1] - p0[1], dz = p1[2] - p0[2];
  if (dx == 0 && dy == 0) {
    err_regist(3002, -1, -1, -1);
    return -1;
  }
  const double ang = std::atan2(dy, dx), len = std::hypot(dx, dy);
  // Slope data: s is the rise per unit of plan length, cv and sv are the cosine and sine of the
  // incline. Level edges and those under 3 long in plan keep s = 0 and cv = 1.
  double s = 0, cv = 1, sv = 0;
  if (dz != 0 && len >= 3) {
    s = dz / len;
    const double v = std::atan2(dz, len);
    cv = std::cos(v);
    sv = std::sin(v);
  }
  const int n = std::min<int>(e->N, ELM_MEMBERS);
  if (f < 0 || f >= n || l < 0 || l >= n) return -1;
  const int step = r ? -1 : 1;
  const int count = (l - f) * step + 1;
  if (count < 1) return -1;
  if (count > LA_PIECES) return -2;
  // Plan length of a member. Beams are measured along the incline and so are multiplied by cv; a
  // wall column's size already counts as plan length.
  auto mlen = [&](const elm_atm& m) {
    return (m.P & ATM_WALL_COLUMN) ? static_cast<double>(m.OT[0])
                                   : static_cast<double>(static_cast<float>(m.OT[0] * cv));
  };
  // Distance from the walk's start to the near end of the first member. MP counts from node a, so
  // a reversed walk mirrors it: on a level edge of 6000, a member at MP 4000 with length 1500
  // starts 500 from node b.
  double pos;
  if (!r)
    pos = e->atm[f].MP;
  else
    pos = rnd(len - e->atm[f].MP - mlen(e->atm[f]));
  // Taken before any joint is added, because the piece indices below are worked out from it. With
  // n0 = 5 and three members the pieces get nodes (4,5), (5,6) and (6,7): 4 is the start node
  // already in the pool, 5 and 6 are added at the end of this function, and 7 is the node the
  // caller adds next.
  const int16_t n0 = g_la.zp_n;
  const double u[3] = {std::cos(ang) * cv, std::sin(ang) * cv, sv};
  double ends[LA_PIECES][2];
  for (int k = 0; k < count; ++k) {
    const int mi = f + k * step;
    const elm_atm& m = e->atm[mi];
    const uint32_t kind = m.P & ATM_KIND_MASK;
    if (kind == ATM_WALL_COLUMN)
      pos += static_cast<int32_t>(m.OT[0]);
    else if (kind == ATM_WALL_BEAM || kind == ATM_GIRDER || kind == ATM_SMALL_BEAM)
      pos += rnd(m.OT[0] * cv);
    else
      return -1;
    ends[k][0] = pos;
    ends[k][1] = rnd(pos * s);
    el_a& pc = sd.piece[k];
    pc = {};
    pc.flags = kind;
    pc.elp[0] = static_cast<int16_t>(x);
    pc.elp[1] = static_cast<int16_t>(y);
    pc.elp[2] = static_cast<int16_t>(z);
    pc.elp[3] = static_cast<int16_t>(mi);
    pc.lp[0] = static_cast<int16_t>(n0 - 1 + k);
    pc.lp[1] = static_cast<int16_t>(n0 + k);
    // The end offsets change places when the walk is reversed, so ls belongs to the end met first.
    // Values below 4 count as zero. A beam's offsets point away from the member and lengthen it, a
    // wall column's point inward and shorten it: a beam along +x with ls = 200 gets (-200, 0, 0)
    // at its start.
    const int16_t ls = m.MD_L[r ? 1 : 0], le = m.MD_L[r ? 0 : 1];
    const bool beam = kind != ATM_WALL_COLUMN;
    for (int i = 0; i < 3; ++i) {
      pc.md_l[0][i] = ls < 4 ? 0 : ls * u[i] * (beam ? -1 : 1);
      pc.md_l[1][i] = le < 4 ? 0 : le * u[i] * (beam ? 1 : -1);
    }
  }
  sd.el_an = static_cast<int16_t>(count);
  // Stops one short of count: the far end of the last member is the side's end node, which is not
  // added here.
  for (int k = 0; k + 1 < count; ++k) {
    const int32_t q[3] = {rnd(p0[0] + ends[k][0] * std::cos(ang)),
                          rnd(p0[1] + ends[k][0] * std::sin(ang)), rnd(p0[2] + ends[k][1])};
    if (add_node(q) < 0) return -2;
  }
  return 0;
}

// Builds the panel's ring in region 0 and leaves region_n at 1. The walk takes the y0 - 1 row and
// the x1 + 1 column forwards, then the y1 + 1 row and the x0 - 1 column backwards. For a one-cell
// panel at (1, 1) the edges are (1,0), (2,1), (1,2), (0,1), and the walk ends at node (0,0) where
// it began.
int region_outline(int x0, int y0, int z) {
  // Has to stay 0 during the walk, because side_members writes into region[region_n].
  g_la.region_n = 0;
  skn& rg = g_la.region[0];
  rg.mpn = 0;
  const sseg_rec* sp = model_panel(g_model, x0, y0, z);
  const sseg_rec ss = sp ? *sp : sseg_rec{};
  // A merged panel reaches to its far cell; a far cell below the start means a single cell in that
  // direction.
  const int x1 = ss.far_x >= x0 ? ss.far_x : x0, y1 = ss.far_y >= y0 ? ss.far_y : y0;
  int32_t n[3];
  node_pos(x0 - 1, y0 - 1, z, n);
  // Must be the newest node when the first side is built, since side_members takes the node before
  // its own as the start.
  int start = add_node(n);
  if (start < 0) return -2;
  rg.side[0].lp[0] = static_cast<int16_t>(start);
  int a = 0;
  struct step {
    int ex, ey, nx, ny, rev;
  };
  auto edge = [&](const step& s) -> int {
    idseg_rec c;
    if (!ml_cell_read(s.ex, s.ey, z, c)) return -1;
    // A hidden edge adds neither a side nor a node, so the next visible side starts from the last
    // node added.
    if (c.flags & CELL_HIDDEN) return 0;
    elm_rec* e = ml_elms(s.ex, s.ey, z);
    if (!e || e->N < 1) return -1;
    if (a >= LA_MAX_SIDES) return -2;
    elsm& sd = rg.side[a];
    const int cnt = std::min<int>(e->N, ELM_MEMBERS);
    const int res = s.rev ? side_members(1, a, cnt - 1, 0, s.ex, s.ey, z)
                          : side_members(0, a, 0, cnt - 1, s.ex, s.ey, z);
    if (res < 0) return res;
    int32_t q[3];
    node_pos(s.nx, s.ny, z, q);
    // Must follow side_members directly: the last piece already refers to the index this node is
    // about to get.
    const int en = add_node(q);
    if (en < 0) return -2;
    sd.p = static_cast<int16_t>(s.rev);
    sd.elp[0] = static_cast<int16_t>(s.ex);
    sd.elp[1] = static_cast<int16_t>(s.ey);
    sd.elp[2] = static_cast<int16_t>(z);
    sd.lp[1] = static_cast<int16_t>(en);
    sd.wn[1] = static_cast<int16_t>(a + 1);
    sd.strip_width = 0;
    const wseg_rec* w = (c.flags & EDGE_WALL_OFFSET) ? model_edge(g_model, s.ex, s.ey, z) : nullptr;
    if (w) sd.strip_width = static_cast<int16_t>(w->slot[WS_WALL_OFFSET]);
    // Gives the next side its start node and back link in advance. After the last side this slot
    // is left over, as mpn stops before it.
    elsm& nx = rg.side[a + 1];
    nx.lp[0] = static_cast<int16_t>(en);
    nx.wn[0] = static_cast<int16_t>(a);
    ++a;
    if (g_la.zp_n > LA_NODES || a > LA_MAX_SIDES) return -2;
    return 0;
  };
  int res = 0;
  for (int x = x0; x <= x1 && res == 0; x += 2) res = edge({x, y0 - 1, x + 1, y0 - 1, 0});
  for (int y = y0; y <= y1 && res == 0; y += 2) res = edge({x1 + 1, y, x1 + 1, y + 1, 0});
  for (int x = x1; x >= x0 && res == 0; x -= 2) res = edge({x, y1 + 1, x - 1, y1 + 1, 1});
  for (int y = y1; y >= y0 && res == 0; y -= 2) res = edge({x0 - 1, y, x0 - 1, y - 1, 1});
  if (res < 0) return res;
  if (a == 0) return -1;
  rg.mpn = static_cast<int16_t>(a);
  // Closes the ring. The walk added the starting corner a second time as its last node; the last
  // side and its last piece are pointed back to the first index, so that the ring meets in a
  // single node.
  rg.side[0].wn[0] = static_cast<int16_t>(a - 1);
  rg.side[a - 1].wn[1] = 0;
  rg.side[a - 1].lp[1] = rg.side[0].lp[0];
  el_a& last = rg.side[a - 1].piece[rg.side[a - 1].el_an - 1];
  last.lp[1] = rg.side[0].lp[0];
  g_la.region_n = 1;
  return 0;
}

// Writes the start and end points of one member, exchanged when r is set. The return value is 0 in
// every case and out stays untouched if the member is absent or the edge has no plan length, so
// callers fill out beforehand.
int member_ends(int16_t r, int x, int y, int z, int mi, int32_t out[6]) {
  const elm_atm* m = ml_member(x, y, z, mi);
  if (!m) return 0;
  int32_t a[3], b[3];
  edge_node_pos(x, y, z, a, b);
  const double dx = b[0] - a[0], dy = b[1] - a[1], dz = b[2] - a[2];
  if (std::fabs(dx) <= 0.1 && std::fabs(dy) <= 0.1) return 0;
  const double ang = std::atan2(dy, dx), l = std::hypot(dx, dy);
  double s = 0, cv = 1;
  if (std::fabs(dz) > 1) {
    s = dz / l;
    cv = static_cast<float>(std::cos(std::atan2(dz, l)));
  }
  // u is a unit vector in plan with the rise per plan length as its third part, so it is
  // multiplied by plan distances. With a rise of 300 over 400, s is 0.75 and cv 0.8: a member of
  // 100 covers 80 in plan and rises 60.
  const double u[3] = {std::cos(ang), std::sin(ang), s};
  const double d0 = m->MP, d1 = m->MP + m->OT[0] * cv;
  int32_t st[3], en[3];
  for (int i = 0; i < 3; ++i) {
    st[i] = rnd(a[i] + d0 * u[i]);
    en[i] = rnd(a[i] + d1 * u[i]);
  }
  std::memcpy(out, r ? en : st, 12);
  std::memcpy(out + 3, r ? st : en, 12);
  return 0;
}

namespace {
// Checks the indices against the array sizes, not against mpn or el_an, so a piece that is not in
// use can be returned as well.
const el_a* piece_at(int region, int side, int piece) {
  if (region < 0 || region >= LA_REGIONS || side < 0 || side >= LA_SIDES || piece < 0 ||
      piece >= LA_PIECES)
    return nullptr;
  return &g_la.region[region].side[side].piece[piece];
}
bool node_ok(int i) { return i >= 0 && i < LA_NODES; }
}  // namespace

// Plan end points of a piece with its end offsets applied. Returns 1, or 0 with out untouched when
// the piece or a node is missing or when no more than 3 of length remains after the offsets.
int area_edge_dpts(int region, int side, int piece, double out[4]) {
  const el_a* p = piece_at(region, side, piece);
  if (!p || !node_ok(p->lp[0]) || !node_ok(p->lp[1])) return 0;
  const int32_t* a = g_la.zp[p->lp[0]];
  const int32_t* b = g_la.zp[p->lp[1]];
  const double s[2] = {a[0] + p->md_l[0][0], a[1] + p->md_l[0][1]};
  const double e[2] = {b[0] + p->md_l[1][0], b[1] + p->md_l[1][1]};
  if (std::hypot(e[0] - s[0], e[1] - s[1]) <= 3) return 0;
  out[0] = s[0];
  out[1] = s[1];
  out[2] = e[0];
  out[3] = e[1];
  return 1;
}

// Whole-number end points with offsets in all three axes. The offset is rounded by itself and then
// added to the integer node. The result is 0 in either case, and out is not written for a bad
// piece or node.
int area_edge_ipts(int region, int side, int piece, int32_t out[6]) {
  const el_a* p = piece_at(region, side, piece);
  if (!p || !node_ok(p->lp[0]) || !node_ok(p->lp[1])) return 0;
  for (int e = 0; e < 2; ++e) {
    double v[3] = {p->md_l[e][0], p->md_l[e][1], p->md_l[e][2]};
    vec3_round(v);
    for (int i = 0; i < 3; ++i)
      out[3 * e + i] = g_la.zp[p->lp[e]][i] + static_cast<int32_t>(v[i]);
  }
  return 0;
}

int seg_cross_pt(const pt2d& a1, const pt2d& a2, const pt2d& b1, const pt2d& b2, pt2d& out) {
  return line_cross(a1, a2, b1, b2, out);
}

// Height at (x, y) on a surface spanned as a fan from v[0]. A line from v[0] through the point is
// cut with the sides that do not touch v[0]; the height is interpolated along the side that is
// hit, then back along the line. If the hit lies 6000 from v[0] and 300 above it, a point 2000
// away is 100 above v[0]. One or two points give v[0].z, none gives 0.
double outline_z(double x, double y, int16_t n, const pt3d* v) {
  if (n < 1) return 0;
  double z = v[0].z;
  if (n >= 3) {
    const double phi = std::atan2(y - v[0].y, x - v[0].x);
    const double c = std::cos(phi), s = std::sin(phi);
    const pt2d r0{v[0].x - 100000 * c, v[0].y - 100000 * s}, r1{x + 100000 * c, y + 100000 * s};
    bool done = false;
    // The first pass accepts only crossings with code 0; codes 1 to 3 count in the second pass,
    // when no side gave a 0. Without any hit the height of v[0] stands.
    for (int pass = 0; pass < 2 && !done; ++pass)
      for (int j = 1; j + 1 < n && !done; ++j) {
        pt2d h;
        const int code = seg_cross_pt(r0, r1, {v[j].x, v[j].y}, {v[j + 1].x, v[j + 1].y}, h);
        if (!(code == 0 || (pass == 1 && code >= 1 && code <= 3))) continue;
        done = true;
        const double lj = std::hypot(v[j + 1].x - v[j].x, v[j + 1].y - v[j].y);
        if (lj <= 3) return v[0].z;
        const double zh = v[j].z + std::hypot(h.x - v[j].x, h.y - v[j].y) * (v[j + 1].z - v[j].z) / lj;
        // Distances of 3 or less return the corner's own height, which also keeps the divisions by
        // lj and d0 away from zero.
        const double d0 = std::hypot(h.x - v[0].x, h.y - v[0].y);
        if (d0 <= 3) return v[0].z;
        const double d = std::hypot(x - v[0].x, y - v[0].y);
        if (d <= 3) return v[0].z;
        z = v[0].z + d * (zh - v[0].z) / d0;
      }
  }
  // Whole millimetres, so that the callers' truncation and rounding both keep the value.
  return static_cast<double>(round_int(z));
}

// Derives the line of a whole girder, offsets included, from one of its members; the piece
// supplies the direction. Returns 1 with out filled, 2 for a virtual piece, 0 when the member is
// the entire girder and -1 on failure. out is written only for 1.
int girder_line(int region, int side, int piece, int ex, int ey, int ez, int mi, int32_t out[6]) {
  const el_a* p = piece_at(region, side, piece);
  if (!p) return -1;
  if (p->flags & LA_VIRTUAL) return 2;
  const elm_atm* m = ml_member(ex, ey, ez, mi);
  if (!m) return -1;
  gl_elm_rec gl;
  ml_read(WF_GL_ELM, m->GL_REC, gl, true);
  const double lg = gl.L[0];
  if (!node_ok(p->lp[0]) || !node_ok(p->lp[1])) return -1;
  const int32_t* n0 = g_la.zp[p->lp[0]];
  const int32_t* n1 = g_la.zp[p->lp[1]];
  const double dx = n1[0] - n0[0], dy = n1[1] - n0[1];
  if (dx == 0 && dy == 0) {
    err_regist(3002, -1, -1, -1);
    return -1;
  }
  const double ang = std::atan2(dy, dx), l = std::hypot(dx, dy);
  if (l <= 1) return -1;
  const double s = (n1[2] - n0[2]) / l;
  const double u[3] = {std::cos(ang), std::sin(ang), s};
  const int16_t pp = g_la.region[region].side[side].p;
  // Zeroed first because member_ends may leave it untouched.
  int32_t e[6];
  std::memset(e, 0, sizeof e);
  member_ends(pp, ex, ey, ez, mi, e);
  if ((m->P & ATM_BEAM_FIRST) && (m->P & ATM_BEAM_LAST)) return 0;
  const double own = std::hypot(e[3] - e[0], e[4] - e[1]);
  // Distance from the girder's start back to the member's start, both seen in walking direction.
  // Reversed, it is measured from the girder's other end: with a girder of 9000 and a middle
  // member of 3000 at GL_MP 2000, the member covers 2000 to 5000, and the shift is 9000 - 3000 -
  // 2000 = 4000.
  double shift;
  if (pp == 0) {
    if (m->P & ATM_BEAM_FIRST)
      shift = 0;
    else if (m->P & (ATM_BEAM_LAST | ATM_BEAM_MIDDLE))
      shift = m->GL_MP;
    else
      shift = NAN;
  } else {
    if (m->P & ATM_BEAM_FIRST)
      shift = lg - own;
    else if (m->P & ATM_BEAM_LAST)
      shift = 0;
    else if (m->P & ATM_BEAM_MIDDLE)
      shift = lg - own - m->GL_MP;
    else
      shift = NAN;
  }
  // A member without a first, middle or last mark has no known place in its girder and is reported
  // as error 3004.
  if (std::isnan(shift)) {
    err_regist(3004, static_cast<int16_t>(ex), static_cast<int16_t>(ey), static_cast<int16_t>(ez));
    return -1;
  }
  double g[3];
  for (int i = 0; i < 3; ++i) g[i] = e[i] - rnd(shift * u[i]);
  const double back = pp ? gl.MD_L[1] : gl.MD_L[0], fwd = pp ? gl.MD_L[0] : gl.MD_L[1];
  for (int i = 0; i < 3; ++i) {
    out[i] = rnd(g[i] - back * u[i]);
    out[3 + i] = rnd(g[i] + (lg + fwd) * u[i]);
  }
  return 1;
}

// Gives the piece's own member, lengthened at both ends by the offsets of its girder record.
// Returns 1, or 0 with out unchanged.
int member_ends_ext(int region, int side, int piece, int32_t out[6]) {
  const el_a* p = piece_at(region, side, piece);
  if (!p || (p->flags & LA_VIRTUAL)) return 0;
  const elm_atm* m = ml_member(p->elp[0], p->elp[1], p->elp[2], p->elp[3]);
  if (!m) return 0;
  gl_elm_rec gl;
  ml_read(WF_GL_ELM, m->GL_REC, gl, true);
  const int16_t pp = g_la.region[region].side[side].p;
  const double es = pp ? gl.MD_L[1] : gl.MD_L[0], ee = pp ? gl.MD_L[0] : gl.MD_L[1];
  int32_t e[6];
  // out is also an input: its values are used if member_ends writes nothing, so the caller must
  // have set it.
  std::memcpy(e, out, sizeof e);
  member_ends(pp, p->elp[0], p->elp[1], p->elp[2], p->elp[3], e);
  const double dx = e[3] - e[0], dy = e[4] - e[1], dz = e[5] - e[2];
  if (std::fabs(dx) <= 0.1 && std::fabs(dy) <= 0.1) return 0;
  const double th = std::atan2(dy, dx), l = std::hypot(dx, dy);
  const double k = std::fabs(dz) > 1 ? dz / l : 0;
  const double u[3] = {std::cos(th), std::sin(th), k};
  for (int i = 0; i < 3; ++i) {
    out[i] = e[i] - rnd(es * u[i]);
    out[3 + i] = e[3 + i] + rnd(ee * u[i]);
  }
  return 1;
}

// Tells which end of segment a-b the point q belongs to: 0 for a, 1 for b, -1 for neither. Within
// 5 of an end on both axes that end is taken at once. Otherwise q must be no farther from a than b
// is and its direction within 2.2 degrees, and the nearer half decides: on a length of 1000, a
// point at 400 gives 0 and one at 500 gives 1.
int pt_seg_end(const pt2d& a, const pt2d& b, const pt2d& q) {
  if (std::fabs(q.x - a.x) < 5 && std::fabs(q.y - a.y) < 5) return 0;
  if (std::fabs(q.x - b.x) < 5 && std::fabs(q.y - b.y) < 5) return 1;
  const double dq = std::hypot(q.x - a.x, q.y - a.y), db = std::hypot(b.x - a.x, b.y - a.y);
  if (dq > db) return -1;
  const double aq = vec_angle(a.x, a.y, q.x, q.y), ab = vec_angle(a.x, a.y, b.x, b.y);
  double diff = std::fabs(aq - ab);
  // Angles wrap around, so 359 and 1 degrees differ by 2 and not by 358.
  if (diff > 180) diff = 360 - diff;
  if (aq >= 0 && ab >= 0 && diff < 2.2) return dq < db / 2 ? 0 : 1;
  return -1;
}

// Narrows the candidates by up to three tests, each applied to the survivors of the one before:
// same end, same grid line as the reference edge, wall column. It stops as soon as exactly one is
// left. A lone candidate is taken untested. On 0 out may hold a rejected candidate, so it counts
// only when 1 is returned.
int cand_pick(int end, int ex, int ey, int n, const member_cand* c, member_ref& out) {
  if (n <= 0) return 0;
  auto take = [&](const member_cand& k) { out = {k.x, k.y, out.z, k.m}; };
  if (n == 1) {
    take(c[0]);
    return 1;
  }
  bool keep[LA_CANDS];
  int kept = 0;
  for (int i = 0; i < n && i < LA_CANDS; ++i) {
    keep[i] = c[i].end == end;
    if (keep[i]) {
      take(c[i]);
      ++kept;
    }
  }
  if (kept == 1) return 1;
  kept = 0;
  for (int i = 0; i < n && i < LA_CANDS; ++i) {
    if (keep[i]) keep[i] = edge_along_x(ex, ey) ? c[i].y == ey : c[i].x == ex;
    if (keep[i]) {
      take(c[i]);
      ++kept;
    }
  }
  if (kept == 1) return 1;
  kept = 0;
  for (int i = 0; i < n && i < LA_CANDS; ++i) {
    if (keep[i]) keep[i] = c[i].wall_column != 0;
    if (keep[i]) {
      take(c[i]);
      ++kept;
    }
  }
  return kept == 1 ? 1 : 0;
}

// Searches the edges of level ez for a member with an end at q; ex, ey and end only help to choose
// between several finds. Returns 1 when the choice is unique. pt is q itself, unchanged.
int end_member_find(int end, int ex, int ey, int ez, const pt2d& q, member_ref& out, pt2d& pt) {
  pt = q;
  out.z = static_cast<int16_t>(ez);
  const grid_lattice lat = model_grid(g_model);
  if (lat.nx2 == 0) return 0;
  member_cand cands[LA_CANDS];
  int n = 0;
  for (int x = 1; x <= lat.nx2 - 2; ++x)
    for (int y = 1; y <= lat.ny2 - 2; ++y) {
      idseg_rec c;
      if (!ml_cell_read(x, y, ez, c) || c.kind != CELL_EDGE) continue;
      if (!(c.flags & (EDGE_WALL | EDGE_BEAM)) || (c.flags & CELL_HIDDEN)) continue;
      int32_t a[3], b[3];
      edge_node_pos(x, y, ez, a, b);
      const pt2d pa{static_cast<double>(a[0]), static_cast<double>(a[1])};
      const pt2d pb{static_cast<double>(b[0]), static_cast<double>(b[1])};
      double dist;
      if (pt_line_dist(pa, pb, q, dist) != 0 || dist > 1) continue;
      if (!(std::fabs(pb.x - pa.x) > 0.1 || std::fabs(pb.y - pa.y) > 0.1)) continue;
      const double th = std::atan2(pb.y - pa.y, pb.x - pa.x), l = std::hypot(pb.x - pa.x, pb.y - pa.y);
      const double pf = std::fabs(l) > 1 ? std::cos(std::atan2(b[2] - a[2], l)) : 1;
      elm_rec* e = ml_elms(x, y, ez);
      if (!e) continue;
      // Members are laid end to end from node a, using their lengths in element order and not
      // their MP.
      double s = 0;
      const int nm = std::min<int>(e->N, ELM_MEMBERS);
      for (int k = 0; k < nm; ++k) {
        const elm_atm& m = e->atm[k];
        const double len = (m.P & ATM_WALL_COLUMN) ? m.OT[0] : m.OT[0] * pf;
        const pt2d s0{pa.x + s * std::cos(th), pa.y + s * std::sin(th)};
        const pt2d s1{pa.x + (s + len) * std::cos(th), pa.y + (s + len) * std::sin(th)};
        // Advanced before the rejections below, so that a skipped member still moves the following
        // ones along.
        s += len;
        double d2;
        if (pt_line_dist(s0, s1, q, d2) != 0 || d2 > 2) continue;
        const int r = pt_seg_end(s0, s1, q);
        if (r == -1) continue;
        if (n < LA_CANDS)
          cands[n++] = {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(k),
                        static_cast<uint8_t>(r), static_cast<uint8_t>((m.P & ATM_WALL_COLUMN) ? 1 : 0), d2};
        else
          comp_log("end_member_find: more than 32 member candidates at one corner\n");
      }
    }
  return cand_pick(end, ex, ey, n, cands, out);
}

namespace {

// Same place means less than 3 apart on each compared axis.
bool near3(const int32_t* a, const int32_t* b, bool with_z) {
  return std::abs(a[0] - b[0]) < 3 && std::abs(a[1] - b[1]) < 3 && (!with_z || std::abs(a[2] - b[2]) < 3);
}

void set_ref(int16_t* ref, int side, int piece) {
  ref[0] = 0;
  ref[1] = static_cast<int16_t>(side);
  ref[2] = static_cast<int16_t>(piece);
}

}  // namespace

// Makes a virtual side from node a to node b, carried by a single piece. That piece's elp[0] is no
// grid position but the index of an rs entry, which records for each end the outline pieces it
// rests on: n is 1 for a point within a piece and 2 where two pieces meet.
int area_new(int16_t a, int16_t b, int side, int16_t dir, int16_t entry, const member_ref& ha,
             const member_ref& hb) {
  if (g_la.rs_cnt >= LA_RESID || side < 0 || side >= LA_SIDES || g_la.region_n >= LA_REGIONS)
    return -1;
  elsm& sd = g_la.region[g_la.region_n].side[side];
  sd = elsm{};
  sd.p = dir;
  sd.lp[0] = a;
  sd.lp[1] = b;
  sd.el_an = 1;
  el_a& pc = sd.piece[0];
  pc.flags = LA_VIRTUAL;
  pc.lp[0] = a;
  pc.lp[1] = b;
  pc.elp[0] = g_la.rs_cnt;
  pc.elp[3] = entry;
  resid_rec& rs = g_la.rs[g_la.rs_cnt];
  rs = {};
  const skn& r0 = g_la.region[0];
  for (int t = 0; t < 2; ++t) {
    const member_ref& h = t ? hb : ha;
    const int32_t* node = g_la.zp[t ? b : a];
    for (int j = 0; j < r0.mpn; ++j) {
      const elsm& s = r0.side[j];
      // A side matches by its edge cell or by its end node. The loop does not stop at a match, so
      // a later matching side replaces an earlier one.
      const bool match = (s.elp[0] == h.x && s.elp[1] == h.y) || near3(node, g_la.zp[s.lp[1]], true);
      if (!match || s.el_an < 1) continue;
      const int last = s.el_an - 1;
      // Keeps the member number within the side's pieces; a negative one becomes 0.
      const int m = h.m < 0 ? 0 : (h.m > last ? last : h.m);
      const elsm& prev = r0.side[s.wn[0]];
      const int prev_last = prev.el_an > 0 ? prev.el_an - 1 : 0;
      rs.n[t] = 1;
      if (s.p == 0) {
        set_ref(rs.ps[t][0], j, m);
        // A node on a joint rests on two pieces. At the end of a side the partner lies on the
        // neighbouring side of the ring.
        if (near3(node, g_la.zp[s.piece[m].lp[0]], false)) {
          if (m == 0) set_ref(rs.ps[t][1], s.wn[0], prev_last);
          else set_ref(rs.ps[t][1], j, m - 1);
          rs.n[t] = 2;
        } else if (near3(node, g_la.zp[s.piece[m].lp[1]], false)) {
          if (m == last) set_ref(rs.ps[t][1], s.wn[1], 0);
          else set_ref(rs.ps[t][1], j, m + 1);
          rs.n[t] = 2;
        }
      } else {
        // On a reversed side piece 0 is the last member, so numbers are mirrored: of three pieces,
        // member 0 is piece 2, and its far end leads to the next side.
        const int mr = last - m;
        set_ref(rs.ps[t][0], j, mr);
        if (near3(node, g_la.zp[s.piece[mr].lp[1]], false)) {
          if (m == 0) set_ref(rs.ps[t][1], s.wn[1], 0);
          else set_ref(rs.ps[t][1], j, mr + 1);
          rs.n[t] = 2;
        } else if (near3(node, g_la.zp[s.piece[mr].lp[0]], false)) {
          if (m == last) set_ref(rs.ps[t][1], s.wn[0], prev_last);
          else set_ref(rs.ps[t][1], j, mr - 1);
          rs.n[t] = 2;
        }
      }
    }
  }
  ++g_la.rs_cnt;
  return 0;
}

// Appends to the region being built the stretch of region 0's ring that runs from node a to node b
// in ring order. h0 and h1 name the members where a and b lie, so that the first and last side can
// be cut there. count moves on with each side kept. Returns -1 when the sides run out; if a is not
// found on the ring, it returns 0 with nothing copied.
int outline_copy(int& count, const member_ref& h0, const member_ref& h1, int16_t a, int16_t b) {
  const skn& r0 = g_la.region[0];
  skn& rg = g_la.region[g_la.region_n];
  const int mpn = r0.mpn;
  if (mpn <= 0) return 0;
  int j0 = -1;
  bool inside = false;
  for (int j = 0; j < mpn && j0 < 0; ++j) {
    const elsm& s = r0.side[j];
    // Corners are tried before the edge cell, so a node on a corner takes whole sides instead of
    // cutting one. A match at the end of the last side gives j0 = mpn, which the modulo below
    // turns back into side 0.
    if (j > 0 && near3(g_la.zp[a], g_la.zp[s.lp[0]], true)) {
      j0 = j;
    } else if (near3(g_la.zp[a], g_la.zp[s.lp[1]], true)) {
      j0 = j + 1;
    } else if (s.elp[0] == h0.x && s.elp[1] == h0.y) {
      j0 = j;
      inside = true;
    }
  }
  if (j0 < 0) return 0;
  bool end_at_node = false;
  int first_member = 0;
  for (int i = j0; i < j0 + mpn; ++i) {
    if (count >= LA_MAX_SIDES) return -1;
    const elsm& s = r0.side[i % mpn];
    if (near3(g_la.zp[b], g_la.zp[s.lp[0]], true)) break;
    const bool first = i == j0;
    elsm& c = rg.side[count];
    c = s;
    elm_rec* e = ml_elms(s.elp[0], s.elp[1], s.elp[2]);
    const int nm = e ? (std::min<int>(e->N, ELM_MEMBERS)) : 0;
    if (first && inside && nm > 0) {
      first_member = h0.m;
      // Rebuilds the side from the member at a onwards. Here the node before the new joints is not
      // the side's start, so the outer indices set by side_members are replaced afterwards.
      side_members(s.p, static_cast<int16_t>(count), h0.m, s.p ? 0 : nm - 1, s.elp[0], s.elp[1], s.elp[2]);
      c.lp[0] = a;
      c.piece[0].lp[0] = a;
      if (c.el_an > 0) c.piece[c.el_an - 1].lp[1] = c.lp[1];
    }
    if (c.el_an > 0) ++count;
    // When b is this side's end, the side is kept whole and the next round stops at its start
    // node.
    if (near3(g_la.zp[b], g_la.zp[s.lp[1]], true)) end_at_node = true;
    if (s.elp[0] == h1.x && s.elp[1] == h1.y && !end_at_node) {
      // Takes the side just counted back, so that it is rebuilt in the same slot, now ending at
      // h1's member.
      if (c.el_an > 0) --count;
      elsm& l = rg.side[count];
      const int from = first && inside ? first_member : (s.p ? nm - 1 : 0);
      if (nm > 0)
        side_members(s.p, static_cast<int16_t>(count), from, h1.m, s.elp[0], s.elp[1], s.elp[2]);
      if (first) {
        l.lp[0] = a;
        l.piece[0].lp[0] = a;
      }
      l.lp[1] = b;
      if (l.el_an > 0) {
        l.piece[l.el_an - 1].lp[1] = b;
        l.piece[0].lp[0] = l.lp[0];
        ++count;
      }
      break;
    }
  }
  return 0;
}

// Clears the end offsets around each virtual side: both ends of the piece on either side of it,
// and the facing end of the piece beyond, which may lie on another side. Needs mpn set and
// region_n still at this region.
int area_offset_reset() {
  skn& rg = g_la.region[g_la.region_n];
  const int n = rg.mpn;
  // Wraps in both directions: with four sides, -1 becomes 3 and -2 becomes 2.
  auto side = [&](int i) -> elsm& { return rg.side[((i % n) + n) % n]; };
  for (int i = 0; i < n; ++i) {
    elsm& s = rg.side[i];
    if (s.el_an != 1 || !(s.piece[0].flags & LA_VIRTUAL)) continue;
    elsm& pv = side(i - 1);
    if (pv.el_an > 0) {
      el_a& lp = pv.piece[pv.el_an - 1];
      std::memset(lp.md_l, 0, sizeof lp.md_l);
      if (pv.el_an > 1) {
        std::memset(pv.piece[pv.el_an - 2].md_l[1], 0, sizeof(double) * 3);
      } else {
        elsm& pp = side(i - 2);
        if (pp.el_an > 0) std::memset(pp.piece[pp.el_an - 1].md_l[1], 0, sizeof(double) * 3);
      }
    }
    elsm& nx = side(i + 1);
    if (nx.el_an > 0) {
      std::memset(nx.piece[0].md_l, 0, sizeof nx.piece[0].md_l);
      if (nx.el_an > 1) {
        std::memset(nx.piece[1].md_l[0], 0, sizeof(double) * 3);
      } else {
        elsm& nn = side(i + 2);
        if (nn.el_an > 0) std::memset(nn.piece[0].md_l[0], 0, sizeof(double) * 3);
      }
    }
  }
  return 0;
}

// Splits the outline by its n beam lines into n + 1 floors, stored behind region 0. Returns how
// many floors were skipped because an end member was not found, or -1 when an array is full.
// Without beams the outline stays the only region.
int floor_divide(int x, int y, int z, int pass) {
  const sseg_rec* sp = model_panel(g_model, x, y, z);
  const sseg_rec ss = sp ? *sp : sseg_rec{};
  const int n = ss.beams < 0 ? 0 : (ss.beams > SSEG_MAX_BEAMS ? SSEG_MAX_BEAMS : ss.beams);
  skn& r0 = g_la.region[0];
  if (n == 0 || r0.mpn == 0) return 0;
  // 1. Reference edges: one per boundary line of the rectangle.
  member_ref refs[4];
  int nref = 0;
  refs[nref++] = {r0.side[0].elp[0], r0.side[0].elp[1], r0.side[0].elp[2], 0};
  // The ring starts along x, so the next boundary line begins where y changes, the one after where
  // x changes, and so on by turns. Further edges of a merged panel on the same line are passed
  // over.
  int want = 1;  // 1 y differs, 0 x differs
  for (int j = 1; j < r0.mpn && nref < 4; ++j) {
    const elsm& s = r0.side[j], &pv = r0.side[j - 1];
    const bool differs = want ? s.elp[1] != pv.elp[1] : s.elp[0] != pv.elp[0];
    if (differs) {
      refs[nref++] = {s.elp[0], s.elp[1], s.elp[2], 0};
      want = 1 - want;
    }
  }
  // 2. Line end nodes.
  int16_t sn[SSEG_MAX_BEAMS + 1], en[SSEG_MAX_BEAMS + 1];
  for (int j = 1; j <= n; ++j) {
    const bay_line& bl = ss.bay[j];
    const int32_t s[3] = {ss.ref_x + bl.x1, ss.ref_y + bl.y1, ss.ref_z + bl.z1};
    const int32_t e[3] = {ss.ref_x + bl.x2, ss.ref_y + bl.y2, ss.ref_z + bl.z2};
    const int a = add_node(s), b = add_node(e);
    if (a < 0 || b < 0) return -1;
    sn[j] = static_cast<int16_t>(a);
    en[j] = static_cast<int16_t>(b);
  }
  // 3. Orientation.
  const int d = (ss.layout & 1) ? 0 : 1;
  const double phi = std::atan2(g_la.zp[en[1]][1] - g_la.zp[sn[1]][1],
                                g_la.zp[en[1]][0] - g_la.zp[sn[1]][0]) * kRadToDeg;
  // The first line's angle decides for all lines, which are turned together so that their starts
  // and ends stay on matching sides.
  if ((d == 0 && phi >= 45 && phi <= 90) || (d == 1 && phi >= -180 && phi < -135))
    for (int j = 1; j <= n; ++j) std::swap(sn[j], en[j]);
  // 4. The floors.
  auto find = [&](int16_t node, member_ref& hit) {
    // Tries each boundary line with both end keys and stops at the first unique member.
    const pt2d q{static_cast<double>(g_la.zp[node][0]), static_cast<double>(g_la.zp[node][1])};
    for (int r = 0; r < nref; ++r)
      for (int key = 0; key < 2; ++key) {
        pt2d pt;
        if (end_member_find(key, refs[r].x, refs[r].y, z, q, hit, pt) == 1) return true;
      }
    return false;
  };
  int skipped = 0;
  for (int k = 0; k <= n; ++k) {
    if (g_la.region_n >= LA_REGIONS) return -1;
    skn& rg = g_la.region[g_la.region_n];
    std::memset(&rg, 0, sizeof rg);
    rg.c[0] = static_cast<int16_t>(x);
    rg.c[1] = static_cast<int16_t>(y);
    rg.c[2] = static_cast<int16_t>(z);
    rg.lst = pass == 1 ? ss.lower_slist[k] : ss.slist[k];
    // Side 0 is kept for the beam line, so the copied outline starts at side 1.
    int count = 1;
    member_ref h[4];
    bool ok;
    if (k == 0) {
      ok = find(sn[1], h[0]) && find(en[1], h[1]);
      if (ok && (area_new(sn[1], en[1], 0, static_cast<int16_t>(1 - d), ss.beam_glist[0], h[0], h[1]) < 0 ||
                 outline_copy(count, h[1], h[0], en[1], sn[1]) < 0))
        return -1;
    } else if (k == n) {
      ok = find(en[n], h[0]) && find(sn[n], h[1]);
      if (ok && (area_new(en[n], sn[n], 0, static_cast<int16_t>(d), ss.beam_glist[n - 1], h[0], h[1]) < 0 ||
                 outline_copy(count, h[1], h[0], sn[n], en[n]) < 0))
        return -1;
    } else {
      // h: E(k+1), E(k), S(k), S(k+1).
      ok = find(en[k + 1], h[0]) && find(en[k], h[1]) && find(sn[k], h[2]) && find(sn[k + 1], h[3]);
      // A middle floor lies between two lines: along line k + 1, over the outline, back along line
      // k, and over the outline again. With two beams, floor 1 uses beam_glist entries 1 and 0.
      if (ok) {
        if (area_new(sn[k + 1], en[k + 1], 0, static_cast<int16_t>(1 - d), ss.beam_glist[k], h[3], h[0]) < 0 ||
            outline_copy(count, h[0], h[1], en[k + 1], en[k]) < 0)
          return -1;
        if (count >= LA_MAX_SIDES) return -1;
        if (area_new(en[k], sn[k], count++, static_cast<int16_t>(d), ss.beam_glist[k - 1], h[1], h[2]) < 0 ||
            outline_copy(count, h[2], h[3], sn[k], sn[k + 1]) < 0)
          return -1;
      }
    }
    // region_n is not advanced for a skipped floor, so the next one clears and reuses the slot.
    if (!ok) {
      ++skipped;
      continue;
    }
    rg.mpn = static_cast<int16_t>(count);
    for (int i = 0; i < count; ++i) {
      rg.side[i].wn[0] = static_cast<int16_t>(i == 0 ? count - 1 : i - 1);
      rg.side[i].wn[1] = static_cast<int16_t>(i == count - 1 ? 0 : i + 1);
    }
    area_offset_reset();
    ++g_la.region_n;
  }
  // Takes the undivided outline out of use once the floors replace it. Its sides and pieces stay
  // in memory, because the rs entries still refer to them.
  r0.mpn = 0;
  return skipped;
}
