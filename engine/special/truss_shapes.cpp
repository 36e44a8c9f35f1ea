// The seven truss layouts: nodes, members, point loads and member loads in the frame model.
// Node and member numbers are fixed per shape: the checks, the result record and the viewer's
// drawings rely on them.
#include <cstring>
#include <vector>

#include "common/numerics/frame/frame_common.h"
#include "common/numerics/geom.h"
#include "engine/special/truss.h"

namespace {

struct member_def {
  int i, j, code, mat, kind;
};
// A loaded top-chord member and which unit load it takes.
enum unit_side { SIDE_LEFT, SIDE_RIGHT, SIDE_FLAT };
struct top_load {
  int member;
  unit_side side;
};
struct point_def {
  int node;
  bool set_a;
};

// Collects one shape before truss_shape_layout copies it to the frame tables. A member's number is
// its place in the order of the member() calls, from 1, and the lists bottom and top refer to
// these numbers, so moving a call renumbers the members.
struct layout {
  std::vector<pt2d> nodes;  // index 0 unused
  std::vector<member_def> members;
  std::vector<point_def> points;
  std::vector<int> bottom;  // members loaded with the live load
  std::vector<top_load> top;
  int ms = 0, right = 0;

  explicit layout(int nc) : nodes(static_cast<size_t>(nc) + 1, pt2d{0, 0}) {}
  void node(int k, double x, double y) { nodes[static_cast<size_t>(k)] = {x, y}; }
  void member(int i, int j, int code, int mat, int kind) { members.push_back({i, j, code, mat, kind}); }
  int count() const { return static_cast<int>(members.size()); }
};

void king(layout& t, const truss_values& v) {
  t.node(1, 0, 0);
  t.node(2, v.L / 2, 0);
  t.node(3, v.L / 2, v.H);
  t.node(4, v.L, 0);
  t.member(1, 2, 10, 1, 1);
  t.member(2, 4, 1, 1, 1);
  t.member(1, 3, 11, 2, 2);
  t.member(3, 4, 11, 2, 2);
  t.member(2, 3, 11, 3, 3);
  t.points = {{3, true}};
  t.bottom = {1, 2};
  t.top = {{3, SIDE_LEFT}, {4, SIDE_RIGHT}};
}

void queen(layout& t, const truss_values& v) {
  t.node(1, 0, 0);
  t.node(2, v.L / 4, v.H / 2);
  t.node(3, v.L / 2, 0);
  t.node(4, v.L / 2, v.H);
  t.node(5, 3 * v.L / 4, v.H / 2);
  t.node(6, v.L, 0);
  t.member(1, 3, 10, 1, 1);
  t.member(3, 6, 1, 1, 1);
  t.member(1, 2, 10, 2, 2);
  t.member(2, 4, 1, 2, 2);
  t.member(4, 5, 10, 2, 2);
  t.member(5, 6, 1, 2, 2);
  t.member(2, 3, 11, 4, 4);
  t.member(3, 4, 11, 3, 3);
  t.member(3, 5, 11, 4, 4);
  t.points = {{2, false}, {4, true}, {5, false}};
  t.bottom = {1, 2};
  t.top = {{3, SIDE_LEFT}, {4, SIDE_LEFT}, {5, SIDE_RIGHT}, {6, SIDE_RIGHT}};
}

// Needs an odd n of at least 3, checked by truss_model_build. Bottom nodes are odd and top nodes
// even: for n = 3 the bottom nodes 1, 3, 5, 7 lie at thirds of L, the top nodes 2, 4, 6 at
// quarters with heights H/2, H, H/2.
void fink(layout& t, const truss_values& v) {
  const int n = v.n, m = (n + 1) / 2;
  for (int i = 1; i <= n + 1; ++i) t.node(2 * i - 1, (i - 1) * v.L / n, 0);
  for (int i = 1; i <= n; ++i)
    t.node(2 * i, i * v.L / (n + 1), (i <= m ? i : n + 1 - i) * v.H / m);
  for (int i = 1; i <= n; ++i) t.member(2 * i - 1, 2 * i + 1, i == 1 ? 10 : i == n ? 1 : 0, 1, 1);
  t.member(1, 2, 10, 2, 2);
  for (int i = 2; i <= n + 1; ++i) {
    const int code = i == m ? 1 : i == m + 1 ? 10 : i == n + 1 ? 1 : 0;
    t.member(2 * i - 2, i == n + 1 ? 2 * n + 1 : 2 * i, code, 2, 2);
  }
  // Bottom and top numbers alternate, so joining each node to the next from 2 to 2n draws the
  // zigzag of webs.
  for (int j = 1; j <= 2 * n - 2; ++j) t.member(j + 1, j + 2, 11, 3, 4);
  for (int i = 1; i <= n; ++i) t.points.push_back({2 * i, i == m});
  for (int i = 1; i <= n; ++i) t.bottom.push_back(i);
  for (int i = 1; i <= n + 1; ++i) t.top.push_back({n + i, i <= m ? SIDE_LEFT : SIDE_RIGHT});
}

// Needs an even n of at least 4. Between the supports, nodes 1 and 2n, node 2i is on the bottom
// and 2i + 1 straight above it: for n = 4 the apex is node 5 above node 4.
void howe(layout& t, const truss_values& v) {
  const int n = v.n, m = n / 2;
  t.node(1, 0, 0);
  for (int i = 1; i <= n; ++i) t.node(2 * i, i * v.L / n, 0);
  for (int i = 1; i <= n - 1; ++i) t.node(2 * i + 1, i * v.L / n, (i <= m ? i : n - i) * v.H / m);
  t.member(1, 2, 10, 1, 1);
  for (int i = 2; i <= n; ++i) t.member(2 * i - 2, 2 * i, i == n ? 1 : 0, 1, 1);
  for (int i = 1; i <= n; ++i) {
    const int code = i == 1 ? 10 : i == m ? 1 : i == m + 1 ? 10 : i == n ? 1 : 0;
    t.member(2 * i - 1, i == n ? 2 * n : 2 * i + 1, code, 2, 2);
  }
  for (int i = 1; i <= n - 1; ++i) t.member(2 * i, 2 * i + 1, 11, 3, 3);
  for (int i = 1; i <= m - 1; ++i) t.member(2 * i + 1, 2 * i + 2, 11, 4, 4);
  // The right half mirrors the left, with the diagonal feet toward mid-span: n = 4 gives 3-4 on
  // the left and 4-7 on the right.
  for (int i = 1; i <= m - 1; ++i) t.member(n + 2 * i - 2, n + 2 * i + 1, 11, 4, 4);
  for (int i = 1; i <= n - 1; ++i) t.points.push_back({2 * i + 1, i == m});
  for (int i = 1; i <= n; ++i) t.bottom.push_back(i);
  for (int i = 1; i <= n; ++i) t.top.push_back({n + i, i <= m ? SIDE_LEFT : SIDE_RIGHT});
}

void attic(layout& t, const truss_values& v) {
  // The attic floor at H2 meets the two rafters at x1 and x2.
  const pt2d floor_l{0, v.H2}, floor_r{v.L, v.H2}, apex{v.L / 2, v.H};
  // H2 below H, checked beforehand, keeps the floor under the apex and the two crossings apart. L
  // = 8, H = 4, H2 = 2 gives crossings at x = 2 and 6, so d = 2, half the floor, and e = 1, half
  // the run from support to crossing.
  pt2d c1{0, 0}, c2{0, 0};
  line_cross({0, 0}, apex, floor_l, floor_r, c1);
  line_cross({v.L, 0}, apex, floor_l, floor_r, c2);
  const double d = (c2.x - c1.x) / 2, e = (v.L - 2 * d) / 4;
  const double h2 = v.H2;
  t.node(1, 0, 0);
  t.node(2, e, 0);
  t.node(3, e, h2 / 2);
  t.node(4, 2 * e, 0);
  t.node(5, 2 * e, h2);
  t.node(6, 2 * e + d, h2);
  t.node(7, 2 * e + d, v.H);
  t.node(8, 2 * e + 2 * d, 0);
  t.node(9, 2 * e + 2 * d, h2);
  t.node(10, 2 * d + 3 * e, 0);
  t.node(11, 2 * d + 3 * e, h2 / 2);
  t.node(12, 2 * d + 4 * e, 0);
  // Table order is the member number: 1-5 bottom chord, 6-11 rafters, 15 and 16 the attic floor,
  // the rest webs. The load lists below name members by it.
  const member_def ms[] = {{1, 2, 10, 1, 1},  {2, 4, 0, 1, 1},   {4, 8, 0, 1, 1},   {8, 10, 0, 1, 1},
                           {10, 12, 1, 1, 1}, {1, 3, 10, 2, 2},  {3, 5, 0, 2, 2},   {5, 7, 1, 2, 2},
                           {7, 9, 10, 2, 2},  {9, 11, 0, 2, 2},  {11, 12, 1, 2, 2}, {2, 3, 11, 3, 3},
                           {3, 4, 11, 4, 4},  {4, 5, 11, 3, 3},  {5, 6, 10, 5, 5},  {6, 9, 1, 5, 5},
                           {6, 7, 11, 3, 3},  {8, 9, 11, 3, 3},  {8, 11, 11, 4, 4}, {10, 11, 11, 3, 3}};
  t.members.assign(std::begin(ms), std::end(ms));
  t.points = {{3, false}, {5, false}, {7, true}, {9, false}, {11, false}};
  t.bottom = {1, 2, 3, 4, 5};
  t.top = {{6, SIDE_LEFT}, {7, SIDE_LEFT}, {8, SIDE_LEFT}, {9, SIDE_RIGHT}, {10, SIDE_RIGHT}, {11, SIDE_RIGHT}};
}

// Needs an even n of at least 4. Past mid-span the parity swaps: bottom nodes are odd up to n + 1
// and even after it, top nodes the reverse. For n = 4 the bottom runs 1, 3, 5, 8, 10 and the top
// 2, 4, 6, 7, 9.
void scissors(layout& t, const truss_values& v) {
  const int n = v.n, m = n / 2;
  for (int i = 1; i <= n + 1; ++i) {
    const double x = (i - 1) * v.L / n;
    if (i <= m + 1)
      t.node(2 * i - 1, x, (i - 1) * v.H2 / m);
    else
      t.node(2 * i, x, v.H2 - (i - m - 1) * v.H2 / m);
  }
  for (int i = 1; i <= n + 1; ++i) {
    const double x = i * v.L / (n + 2);
    if (i <= m + 1)
      t.node(2 * i, x, i * v.H / (m + 1));
    else
      t.node(2 * i - 1, x, v.H - (i - m - 1) * v.H / (m + 1));
  }
  for (int i = 1; i <= n; ++i) {
    if (i <= m)
      t.member(2 * i - 1, 2 * i + 1, i == 1 ? 10 : i == m ? 1 : 0, 1, 1);
    else if (i == m + 1)
      t.member(2 * i - 1, 2 * i + 2, 10, 1, 1);
    else
      t.member(2 * i, 2 * i + 2, i == n ? 1 : 0, 1, 1);
  }
  for (int i = 1; i <= n + 2; ++i) {
    if (i == 1)
      t.member(1, 2, 10, 2, 2);
    else if (i <= m + 1)
      t.member(2 * i - 2, 2 * i, i == m + 1 ? 1 : 0, 2, 2);
    else if (i == m + 2)
      t.member(n + 2, n + 3, 10, 2, 2);
    else if (i <= n + 1)
      t.member(2 * i - 3, 2 * i - 1, 0, 2, 2);
    else
      t.member(2 * n + 1, 2 * n + 2, 1, 2, 2);
  }
  // The parity swap breaks the plain zigzag at the middle: node n + 1 joins the apex n + 2 by the
  // strut and n + 3 by a diagonal, which is 5-6 and 5-7 for n = 4.
  for (int j = 1; j <= 2 * n - 1; ++j) {
    if (j == n)
      t.member(n + 1, n + 2, 11, 3, 3);
    else if (j == n + 1)
      t.member(n + 1, n + 3, 11, 4, 4);
    else
      t.member(j + 1, j + 2, 11, 4, 4);
  }
  for (int i = 1; i <= n + 1; ++i) t.points.push_back({i <= m + 1 ? 2 * i : 2 * i - 1, i == m + 1});
  for (int i = 1; i <= n; ++i) t.bottom.push_back(i);
  for (int i = 1; i <= n + 2; ++i) t.top.push_back({n + i, i <= m + 1 ? SIDE_LEFT : SIDE_RIGHT});
}

void trapezoid(layout& t, const truss_values& v) {
  const int n = v.n;
  double a = v.L / n, b = v.L / n;
  // a is the width of a sloped end bay and b of an inner bay, the slope being the rise per 10: L =
  // 8, n = 4, H = 1, slope 10 gives a = 1 and b = 3. If the end bays would meet, equal bays are
  // used.
  if (v.slope > 0) {
    a = 10 * v.H / v.slope;
    b = (v.L - 2 * a) / (n - 2);
    if (a >= v.L / 2 || b <= 0) a = b = v.L / n;
  }
  t.node(1, 0, 0);
  for (int i = 1; i <= n; ++i) t.node(2 * i, i == n ? 2 * a + (n - 2) * b : a + (i - 1) * b, 0);
  for (int i = 1; i <= n - 1; ++i) t.node(2 * i + 1, a + (i - 1) * b, v.H);
  t.member(1, 2, 10, 1, 1);
  for (int i = 1; i <= n - 1; ++i) t.member(2 * i, 2 * i + 2, i == n - 1 ? 1 : 0, 1, 1);
  for (int i = 1; i <= n; ++i) {
    const int jn = i == n ? 2 * n : 2 * i + 1;
    if (i == 1 || i == n)
      t.member(2 * i - 1, jn, 11, 2, 2);
    else
      t.member(2 * i - 1, jn, i == 2 ? 10 : i == n - 1 ? 1 : 0, 5, 5);
  }
  for (int i = 1; i <= n - 1; ++i) t.member(2 * i, 2 * i + 1, 11, 3, 3);
  // The diagonals alternate: odd i goes from a top node down to the next bottom node, even i from
  // a bottom node up to the next top node, 3-4 and 4-7 for n = 4.
  for (int i = 1; i <= n - 2; ++i) {
    if (i % 2 == 1)
      t.member(2 * i + 1, 2 * i + 2, 11, 4, 4);
    else
      t.member(2 * i, 2 * i + 3, 11, 4, 4);
  }
  for (int i = 1; i <= n - 1; ++i) t.points.push_back({2 * i + 1, i == 1 || i == n - 1});
  for (int i = 1; i <= n; ++i) t.bottom.push_back(i);
  for (int i = 1; i <= n; ++i)
    t.top.push_back({n + i, i == 1 ? SIDE_LEFT : i == n ? SIDE_RIGHT : SIDE_FLAT});
}

}  // namespace

// Has to agree with the layout functions, since truss_model_build tests table and record sizes on
// these counts and the layout then writes without a test. n is taken unchecked. Fink with n = 3
// gives 7 nodes, 11 members, 7 * 3 = 21 point loads and 7 * 7 = 49 member loads.
bool truss_counts_of(int shape, int n, truss_counts* out) {
  truss_counts c{};
  switch (shape) {
    case 1: c = {4, 5, 3, 4, 7, 28}; break;
    case 2: c = {6, 9, 4, 6, 21, 42}; break;
    case 3: c = {2 * n + 1, 4 * n - 1, 3, 2 * n + 1, 7 * n, 7 * (2 * n + 1)}; break;
    case 4: c = {2 * n, 4 * n - 3, 4, 2 * n, 7 * (n - 1), 14 * n}; break;
    case 5: c = {12, 20, 5, 12, 35, 77}; break;
    case 6: c = {2 * n + 2, 4 * n + 1, 4, 2 * n + 2, 7 * (n + 1), 7 * (2 * n + 2)}; break;
    case 7: c = {2 * n, 4 * n - 3, 5, 2 * n, 7 * (n - 1), 14 * n}; break;
    default: return false;
  }
  if (out) *out = c;
  return true;
}

int truss_shape_layout(const truss_values& v) {
  truss_counts c{};
  if (!truss_counts_of(v.shape, v.n, &c)) return -1;
  layout t(c.nc);
  switch (v.shape) {
    case 1: king(t, v); break;
    case 2: queen(t, v); break;
    case 3: fink(t, v); break;
    case 4: howe(t, v); break;
    case 5: attic(t, v); break;
    case 6: scissors(t, v); break;
    default: trapezoid(t, v); break;
  }

  frame_header& h = *frame_head();
  frame_ci_row* ci = frame_rows<frame_ci_row>(FT_CI);
  for (int k = 1; k <= c.nc; ++k) {
    ci[k].x = t.nodes[static_cast<size_t>(k)].x;
    ci[k].y = t.nodes[static_cast<size_t>(k)].y;
  }
  frame_mi_row* mi = frame_rows<frame_mi_row>(FT_MI);
  for (int m = 1; m <= t.count(); ++m) {
    const member_def& d = t.members[static_cast<size_t>(m) - 1];
    mi[m].i = d.i;
    mi[m].j = d.j;
    mi[m].code = d.code;
    mi[m].material = d.mat;
    mi[m].member = m;
    mi[m].syu = static_cast<uint8_t>(d.kind);
  }
  frame_pl_row* pl = frame_rows<frame_pl_row>(FT_PL);
  frame_li_row* li = frame_rows<frame_li_row>(FT_LI);
  int np = 0, nl = 0;
  for (int k = 1; k <= TRUSS_CASES; ++k) {
    for (const point_def& p : t.points) {
      frame_pl_row& r = pl[++np];
      r.lcase = k;
      r.node = p.node;
      r.py = p.set_a ? v.a[k] : v.b[k];
    }
    auto load = [&](int m, double w) {
      const member_def& d = t.members[static_cast<size_t>(m) - 1];
      frame_li_row& r = li[++nl];
      r.i = d.i;
      r.j = d.j;
      r.lcase = k;
      r.kind = 5;  // uniform over the member
      r.way = 1;   // perpendicular to the member
      r.member = m;
      r.v[0] = w;
      r.v[1] = v.s;
    };
    // The live load stands on the bottom chord with the same value in all seven cases, unlike the
    // top loads, which are read per case.
    for (int m : t.bottom) load(m, v.P);
    for (const top_load& tl : t.top)
      load(tl.member, tl.side == SIDE_LEFT ? v.ul[k] : tl.side == SIDE_RIGHT ? v.ur[k] : v.uc[k]);
  }
  frame_si_row* si = frame_rows<frame_si_row>(FT_SI);
  // Node 1 is held in x and y, the right support in y alone, so the truss can lengthen without a
  // horizontal thrust between the supports.
  si[1].node = 1;
  si[1].ix = 1.0;
  si[1].iy = 1.0;
  si[2].node = c.right;
  si[2].iy = 1.0;

  h.nc = c.nc;
  h.ns = 2;
  h.ms = c.ms;
  h.mc = t.count();
  h.lc = TRUSS_CASES;
  h.ln = nl;
  h.llp = np;
  return 0;
}
