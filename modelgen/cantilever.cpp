// Cantilever beams of the grid nodes: a cantilever along a grid direction becomes the single
// member of the empty edge element next to the node, one leaving the side of a wall an
// attached-beam item of the wall member at that point; each is recorded in IRCG.
#include <cstring>

#include "common/recfile/recfile.h"
#include "common/recfile/records/project.h"
#include "modelgen/gen3.h"
#include "modelgen/modelgen.h"
#include "modelgen/wd_cells.h"

namespace {

// Link-mask bit a new cantilever element sets in the element linked at slot j, by direction d;
// [0] when the linked cell's x is even, [1] when it is odd.
constexpr uint16_t kLinkBit[7][4][2] = {
    {{0x8, 0x8}, {0x8, 0x8}, {0x4, 0x4}, {0x4, 0x4}},
    {{0x1, 0x1}, {0x20, 0x20}, {0x2, 0x2}, {0x10, 0x10}},
    {{0x10, 0x10}, {0x2, 0x2}, {0x20, 0x20}, {0x1, 0x1}},
    {{0x2000, 0x1}, {0x20, 0x2000}, {0x200, 0x2}, {0x10, 0x200}},
    {{0x1000, 0x10}, {0x2, 0x1000}, {0x100, 0x20}, {0x1, 0x100}},
    {{0x800, 0x1}, {0x20, 0x800}, {0x8000, 0x2}, {0x10, 0x8000}},
    {{0x400, 0x10}, {0x2, 0x400}, {0x4000, 0x20}, {0x1, 0x4000}}};

bool merged(int x, int y, int z, uint32_t bit) { return (wd_flags(x, y, z) & bit) != 0; }

int16_t ircg_write(int x, int y, int z, int b, int tx, int ty, int en, int ecn, int f) {
  ircg_rec r{};
  r.P[0] = static_cast<int16_t>(x);
  r.P[1] = static_cast<int16_t>(y);
  r.P[2] = static_cast<int16_t>(z);
  r.N = static_cast<int16_t>(b);
  r.EP[0] = static_cast<int16_t>(tx);
  r.EP[1] = static_cast<int16_t>(ty);
  r.EP[2] = static_cast<int16_t>(z);
  r.EN = static_cast<int16_t>(en);
  r.ECN = static_cast<int16_t>(ecn);
  r.F = static_cast<int16_t>(f);
  if (wfc_writ(WF_IRCG, plan().ircg_next, 1, &r) < 0) comp_logf("IRCG write error %d\n", plan().ircg_next);
  return static_cast<int16_t>(plan().ircg_next++);
}

void cant_block(int x, int y, int z, int b, const cant_beam_blk& k) {
  const int d = k.dir;
  if (d < 0 || d > 3) return;
  int32_t s = (d == 1 || d == 3) ? k.root_x : k.root_y;
  const int nx2 = plan_nx2(), ny2 = plan_ny2();
  int dx = 0, dy = 0;
  if (s == 0) {
    switch (d) {
      case 0: dx = (x != nx2 - 2 && merged(x + 2, y, z, NODE_MERGED_XM)) ? 3 : 1; break;
      case 1: dy = (y != ny2 - 2 && merged(x, y + 2, z, NODE_MERGED_YM)) ? 3 : 1; break;
      case 2: dx = (x != 1 && merged(x - 2, y, z, NODE_MERGED_XP)) ? -3 : -1; break;
      default: dy = (y != 1 && merged(x, y - 2, z, NODE_MERGED_YP)) ? -3 : -1; break;
    }
  } else if (d == 0 || d == 2) {
    dy = s > 0 ? 1 : -1;
  } else {
    dx = s > 0 ? 1 : -1;
  }
  const int tx = x + dx, ty = y + dy;
  elm_rec* t = gen3::any_edge(tx, ty, z);
  glist_rec g{};
  if (!t || wfc_get_entry(WF_GLIST, k.glist, g) != WFC_GET_OK) {
    comp_logf("cantilever beam of node (%d,%d,%d) block %d: no element or beam list entry\n",
              x, y, z, b);
    return;
  }
  const int32_t Lt = t->PT[1].u;
  const int n = wd_members(*t);
  if (s == 0) {
    if (n > 0) return;
    t->N = 1;
    elm_atm& a = t->atm[0];
    a.OT[0] = k.length;
    a.OT[1] = g.depth;
    a.OT[2] = g.width;
    a.LST = k.glist;
    t->R = d * 9000 + k.angle;
    a.P |= g.kind == 2 ? ATM_FOUNDATION : ATM_GIRDER;
    if (g.kind > 3) a.P |= ATM_TWO_BY_FOUR;
    const bool fwd = d == 0 || d == 1;
    a.P |= fwd ? ATM_CANT_START : ATM_CANT_END;
    t->CGB = fwd ? 1 : 2;
    if (fwd) {
      a.MP = 0;
      a.EP = k.length;
    } else if ((d == 2 && x == 1) || (d == 3 && y == 1)) {
      a.MP = -k.length;
      a.EP = 0;
    } else {
      a.MP = Lt - k.length;
      a.EP = Lt;
    }
    const int end = fwd ? 0 : 1;
    for (int j = 0; j < 7; ++j) {
      const elm_cell& c = t->link[7 * end + j];
      if (c.x == 0 && c.y == 0) continue;
      elm_rec* l = gen3::any_edge(c.x, c.y, z);
      if (l) l->link_mask |= kLinkBit[j][d][edge_along_x(c.x, c.y) ? 0 : 1];
    }
    a.IREC = ircg_write(x, y, z, b, tx, ty, 0, 0, 0);
    return;
  }
  const bool from_end = s < 0;
  if (from_end) s += Lt;
  int i = 0;
  while (i < n && t->atm[i].MP <= s &&
         !(t->atm[i].MP == s && i > 0 && (t->atm[i - 1].P & ATM_WALL_COLUMN)))
    ++i;
  const int j = i - 1;
  if (j < 0) {
    comp_logf("cantilever beam of node (%d,%d,%d) block %d: no member at %d\n", x, y, z, b, s);
    return;
  }
  elm_atm& m = t->atm[j];
  const int q = m.cga_count;
  if (q < 0 || q >= ATM_CGA_ITEMS) {
    comp_logf("cantilever beam of node (%d,%d,%d) block %d: member %d has no room\n", x, y, z,
              b, j);
    return;
  }
  elm_cga& c = m.CGA[q];
  c = elm_cga{};
  c.OT[0] = k.length;
  c.OT[1] = g.depth;
  c.OT[2] = g.width;
  c.LST = k.glist;
  c.OFF = static_cast<int16_t>(s - m.MP);
  c.NS = static_cast<int16_t>(d);
  c.attach = static_cast<uint8_t>((from_end ? 0x2 : 0) | b);
  c.R = k.angle;
  m.cga_count = static_cast<int16_t>(q + 1);
  c.IREC = ircg_write(x, y, z, b, tx, ty, j, q, 1);
}

}  // namespace

int cant_beam_set(int x, int y, int z) {
  // The walk starts at the first node of level 0: the records are numbered afresh and the
  // file of an earlier run is emptied so that no stale record stays behind the new ones.
  if (x == 1 && y == 1 && z == 0) {
    plan().ircg_next = 0;
    wfc_clear(WF_IRCG);
  }
  if (!(wd_flags(x, y, z) & NODE_CANT_BEAM)) return 0;
  const pseg_rec* p = wd_node(x, y, z);
  if (!p) return 0;
  const pseg_rec node = *p;
  for (int b = 0; b < 2; ++b)
    if (node.cant[b].glist != 0) cant_block(x, y, z, b, node.cant[b]);
  return 0;
}
