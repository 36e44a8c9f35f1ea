// Beam-only junction networks, cantilever tips resting on girders, and the support solver
// (axial.h). A network is solved per transfer component as bars of stiffness 1/L between its
// nodes, the supported nodes held by springs of 1000; the reactions become the girders' end
// values. Network buffers are bounded (63 nodes and spans): a larger network stops with
// error 9103. Every buffer comes from the engine's allocation seam (seam_alloc); a block that
// cannot be had registers error 9000 and ends the step with -1.
#include <cmath>
#include <cstring>
#include <vector>

#include "common/recfile/recfile.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/model.h"
#include "engine/control/axial.h"
#include "engine/control/calc_start.h"
#include "engine/control/tables.h"

namespace {

// Casts away the const of model_cell, so that the passes below can keep their junction numbers in
// the model's own cells.
idseg_rec* node_cell(int x, int y, int z) { return const_cast<idseg_rec*>(model_cell(g_model, x, y, z)); }

// A node cell's element field holds its junction number, counted from 1, so record number - 1 of
// WF_KW_MTD belongs to it. 0 means no junction, and a cell that is missing or not a node also
// answers 0.
int32_t junction_of(int x, int y, int z) {
  const idseg_rec* c = model_cell(g_model, x, y, z);
  return c && c->kind == CELL_NODE ? c->element : 0;
}

void junction_put(int x, int y, int z, int32_t n) {
  idseg_rec* c = node_cell(x, y, z);
  if (c && c->kind == CELL_NODE) c->element = n;
}

// Member of the element at (x, y, z) that touches the node: member 0 for end 0, else the last.
const elm_atm* node_member(int x, int y, int z, int end, const elm_rec** out = nullptr) {
  const elm_rec* e = axial_elm(x, y, z);
  if (!e || elm_members(*e) == 0) return nullptr;
  if (out) *out = e;
  return &e->atm[end == 0 ? 0 : elm_members(*e) - 1];
}

// The record is cleared before the range test, so a refused number leaves a blank node and not the
// values of an earlier one. Each accepted read is counted in the shared axial state.
int mtd_read(int32_t rec, kw_mtd_rec& out) {
  std::memset(&out, 0, sizeof out);
  if (rec < 0 || rec >= wfc_rcnt(WF_KW_MTD)) {
    comp_logf("KW_MTD record %d out of range\n", rec);
    return -1;
  }
  ++axial().reads;
  return calc_read(WF_KW_MTD, rec, 1, &out) == 1 ? 0 : -1;
}

int mtd_write(int32_t rec, const kw_mtd_rec& in) {
  if (rec < 0) return -1;
  ++axial().writes;
  return calc_write(WF_KW_MTD, rec, 1, &in);
}

// A member without a valid row in the beam table gets length 0, which junction_solve turns into a
// bar without stiffness.
int32_t beam_length(const elm_atm& a) {
  const calc_tables_state& t = calc_tables();
  return a.GL_REC >= 0 && a.GL_REC < t.beams ? t.gl[a.GL_REC].L[0] : 0;
}

// The girder record comes from the beam table where the member has a row there, otherwise from the
// member itself.
int32_t beam_record(const elm_atm& a) {
  const calc_tables_state& t = calc_tables();
  return a.GL_REC >= 0 && a.GL_REC < t.beams ? t.gl[a.GL_REC].FRD : a.FRD;
}

// Moves a merged node to its master.
void merged_node_master(int& x, int& y, int z) {
  // The top four flag bits name the direction of the master, two cells away because an edge cell
  // lies between neighbouring nodes. A value with none or several of the bits set leaves the
  // position as it is.
  const idseg_rec* c = model_cell(g_model, x, y, z);
  if (!c) return;
  switch (c->flags >> 28) {
    case 0x8: y += 2; break;
    case 0x4: y -= 2; break;
    case 0x1: x -= 2; break;
    case 0x2: x += 2; break;
    default: break;
  }
}

// A junction still to be expanded: its node cell, and in slot its index in the network's node
// buffer.
struct visit {
  int16_t x, y, slot;
};

// The network being built: its node and span buffers, of MTD_NODES and ZBS_SPANS entries.
struct network {
  // The pointers are borrowed from a network_buffers object, which must outlive the network; n and
  // m count the entries in use.
  kw_mtd_rec* node = nullptr;
  zbs_span* span = nullptr;
  int n = 0, m = 0;
  int z = 0;
};

// The buffers of a network of `nodes` nodes and `spans` spans; ok() is false (error 9000
// registered and logged) when either cannot be had.
struct network_buffers {
  calc_block<kw_mtd_rec> nodes;
  calc_block<zbs_span> spans;
  network_buffers(size_t n, size_t m) {
    // The spans are asked for only once the nodes are there, so one shortage registers one error.
    if (nodes.take(n, 9000, "mtd iimalloc error\n")) spans.take(m, 9000, "zbs iimalloc error\n");
  }
  bool ok() const { return nodes.p && spans.p; }
  void give(network& net) const {
    net.node = nodes.p;
    net.span = spans.p;
  }
};

// Follows the grid line from node (nx, ny) through the edge cell in entry until it meets a
// numbered junction, and then replaces entry's position with that node. From node x = 5 and edge x
// = 6 the step is 2 and the nodes tried are 7, 9, 11 and so on. A merged node is looked up at its
// master. When the line runs out, or the junction lies on the grid's rim, it returns -1 and entry
// still holds the edge.
int junction_walk(const network& net, int nx, int ny, visit& entry) {
  const int nx2 = model_grid(g_model).nx2, ny2 = model_grid(g_model).ny2;
  const bool xe = edge_along_x(entry.x, entry.y);
  int x = entry.x, y = entry.y;
  const int step = xe ? (nx < entry.x ? 2 : -2) : (ny < entry.y ? 2 : -2);
  if (xe)
    x += step / 2;
  else
    y += step / 2;
  while (xe ? (x > 0 && x < nx2 - 1) : (y > 0 && y < ny2 - 1)) {
    int mx = x, my = y;
    merged_node_master(mx, my, net.z);
    if (junction_of(mx, my, net.z) != 0) {
      if (mx > 0 && mx < nx2 - 1 && my > 0 && my < ny2 - 1) {
        entry.x = static_cast<int16_t>(mx);
        entry.y = static_cast<int16_t>(my);
        return 0;
      }
      break;
    }
    if (xe)
      x += step;
    else
      y += step;
  }
  return -1;
}

int span_add(network& net, int a, int b, int32_t len, int32_t rec) {
  // A pair of nodes is joined once, whichever way round it comes; a repeat is accepted without
  // adding anything.
  for (int i = 0; i < net.m; ++i)
    if ((net.span[i].from == a && net.span[i].to == b) || (net.span[i].from == b && net.span[i].to == a))
      return 0;
  net.span[net.m++] = {static_cast<int16_t>(a), static_cast<int16_t>(b), len, rec};
  // Testing after the write keeps m below ZBS_SPANS on every successful return, so the next call
  // has a free slot.
  if (net.m >= ZBS_SPANS) {
    err_regist(9103, -1, -1, -1);
    return -1;
  }
  return 0;
}

// Takes the junction at (x, y), slot s of the network, and joins it by a span to the far end of
// each girder that meets it. A far end that is itself a junction is put in found for the caller to
// expand; one without a junction number becomes a new end node. Returns the number found, or -1
// when a buffer limit is reached.
int junction_node_expand(network& net, int s, int x, int y, std::vector<visit>& found) {
  const int z = net.z;
  found.clear();
  if (junction_of(x, y, z) == 0) return 0;
  int16_t table[6][3];
  const int entries = node_edges(x, y, z, table);
  const pseg_rec* p = model_node(g_model, x, y, z);
  const int mark = p ? p->dir_mark : 0;
  axial_state& st = axial();
  for (int i = 0; i < entries; ++i) {
    const int ex = x + table[i][0], ey = y + table[i][1], D = table[i][2];
    const elm_atm* a = node_member(ex, ey, z, D);
    if (!a) continue;
    const bool runs_x = edge_along_x(ex, ey);
    // A node marked 2 leaves out its edges along x, and one marked 1 its edges along y.
    if ((mark == 2 && runs_x) || (mark == 1 && !runs_x)) continue;
    if (!is_girder(a->P)) continue;
    const int32_t rec = beam_record(*a);
    kw_kjg_rec& G = st.g;
    kjg_read(rec, G);
    // The girder was already walked from its other end, so its span is in a network; taking it
    // again would send the walk back the way it came.
    if (kjg_state(G) & (D == 0 ? KJG_WALKED1 : KJG_WALKED0)) continue;
    const int16_t far = kjg_junction(G, 1 - D);
    int other = -1;
    bool fresh = false;
    if (far != 0) {
      // Nodes already in the network are recognised by number and not by walking the grid, since
      // the cell of an expanded junction no longer carries its number.
      for (int k = 0; k < net.n; ++k)
        if (net.node[k].number == far) other = k;
      if (other >= 0) {
        found.push_back({net.node[other].x, net.node[other].y, static_cast<int16_t>(other)});
      } else {
        other = net.n;
        fresh = true;
        mtd_read(far - 1, net.node[other]);
        visit v{static_cast<int16_t>(ex), static_cast<int16_t>(ey), static_cast<int16_t>(other)};
        if (junction_walk(net, x, y, v) == 0) found.push_back(v);
      }
      kjg_state_or(G, D == 0 ? KJG_WALKED0 : KJG_WALKED1);
    } else {
      other = net.n;
      fresh = true;
      kw_mtd_rec& nd = net.node[other];
      // The slot may hold a node of an earlier network, and the transfer below adds to the values,
      // so it has to start from zero.
      nd = kw_mtd_rec{};
      mtd_girder_xfer(0, 1 - D, nd, G);
      // The far end acts as a support unless the member is flagged as a cantilever at this end.
      nd.supported = (a->P & (D == 0 ? ATM_CANT_START : ATM_CANT_END)) ? 0 : 1;
      nd.number = static_cast<int16_t>(st.junctions + 1);
      nd.end = static_cast<uint8_t>(D);
      nd.x = static_cast<int16_t>(ex);
      nd.y = static_cast<int16_t>(ey);
    }
    // G is the buffer shared through axial(), so its marks must be written back before the next
    // kjg_read overwrites them.
    kjg_write(rec, G);
    if (fresh) {
      ++net.n;
      ++st.junctions;
      if (net.n >= MTD_NODES) {
        err_regist(9103, -1, -1, -1);
        return -1;
      }
    }
    if (span_add(net, s, other, beam_length(*a), rec) != 0) return -1;
  }
  // Clearing the number marks the junction as done: a later visit returns at once, and
  // junction_pass does not solve the same network again.
  junction_put(x, y, z, 0);
  return static_cast<int>(found.size());
}

// Inserts the found nodes not yet visited right after position p; returns their number.
int visit_list_merge(size_t p, std::vector<visit>& list, const std::vector<visit>& found) {
  std::vector<visit> add;
  for (const visit& f : found) {
    bool seen = false;
    for (const visit& v : list) seen = seen || (v.x == f.x && v.y == f.y);
    for (const visit& v : add) seen = seen || (v.x == f.x && v.y == f.y);
    if (!seen) add.push_back(f);
  }
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(p + 1), add.begin(), add.end());
  return static_cast<int>(add.size());
}

}  // namespace

// Kind 0 adds the girder's end values to the node, kind 1 overwrites the girder's end with the
// node's values, and any other kind adds them to the girder. End 1 lies 4 above end 0: a component
// at offset 40 uses 40 and 44. With kind 0 the node must start from zero or from a sum meant to go
// on.
int mtd_girder_xfer(int kind, int end, kw_mtd_rec& node, kw_kjg_rec& g) {
  for (int i = 0; i < KJ_XFER_COMPONENTS; ++i) {
    const int off = KJ_XFER[i].girder + 4 * (end ? 1 : 0);
    if (kind == 0)
      node.v[i] += gf(g, off);
    else if (kind == 1)
      gset(g, off, node.v[i]);
    else
      gadd(g, off, node.v[i]);
  }
  return 0;
}

// Each row gives the offset from the node to an edge cell, then which end of the element there
// touches the node. When a neighbour is merged into this node, the edge between them gives way to
// the one beyond the neighbour, three cells off, and rows 4 and 5 take the neighbour's two side
// edges. Those rows are filled in that case alone, so callers must stop at the returned count.
int node_edges(int x, int y, int z, int16_t t[6][3]) {
  static const int16_t plain[4][3] = {{0, 1, 0}, {0, -1, 1}, {1, 0, 0}, {-1, 0, 1}};
  std::memcpy(t, plain, sizeof plain);
  const int nx2 = model_grid(g_model).nx2, ny2 = model_grid(g_model).ny2;
  auto flags = [&](int cx, int cy) {
    const idseg_rec* c = model_cell(g_model, cx, cy, z);
    return c ? c->flags : 0u;
  };
  auto set = [&](int i, int16_t a, int16_t b, int16_t c) { t[i][0] = a, t[i][1] = b, t[i][2] = c; };
  bool six = false;
  if (y + 2 < ny2 && (flags(x, y + 2) & NODE_MERGED_YM)) {
    set(0, 0, 3, 0), set(4, -1, 2, 1), set(5, 1, 2, 0), six = true;
  }
  // The top bit says that the node below has its master two cells up, which is this node.
  if (y > 1 && (flags(x, y - 2) & 0x80000000u)) {
    set(1, 0, -3, 1), set(4, -1, -2, 1), set(5, 1, -2, 0), six = true;
  }
  if (x + 2 < nx2 && (flags(x + 2, y) & NODE_MERGED_XM)) {
    set(2, 3, 0, 0), set(4, 2, 1, 0), set(5, 2, -1, 1), six = true;
  }
  if (x > 1 && (flags(x - 2, y) & NODE_MERGED_XP)) {
    set(3, -3, 0, 1), set(4, -2, 1, 0), set(5, -2, -1, 1), six = true;
  }
  return six ? 6 : 4;
}

// Decides whether the node is a junction of girders without a column and, if so, writes its record
// with the sum of the girder ends meeting there. Returns 1 when it did. The caller must then raise
// st.junctions, because the number used here is the count plus one.
int junction_node_init(int x, int y, int z) {
  int16_t table[6][3];
  const int entries = node_edges(x, y, z, table);
  uint8_t beams = 0, same = 0;
  int32_t prev = -1;
  for (int i = 0; i < entries; ++i) {
    const elm_atm* a = node_member(x + table[i][0], y + table[i][1], z, table[i][2]);
    if (!a) continue;
    // A column at the node carries it, so there is nothing to share out and the pass over the
    // edges can stop.
    if (is_column(a->P)) {
      beams = 0;
      break;
    }
    if (is_girder(a->P) && !(a->P & (ATM_CANT_START | ATM_CANT_END))) {
      beams = static_cast<uint8_t>((beams << 1) | 1);
      same = static_cast<uint8_t>((same << 1) | (a->FRD == prev ? 1 : 0));
      prev = a->FRD;
    }
  }
  // Girders that merely run through need no junction. One girder met twice gives beams 11 and same
  // 01 in binary, and 3 * 1 = 3 matches; two crossing ones give 1111 and 0101, and 3 * 5 = 15
  // matches. If a third girder ends on a running one, the bits are 111 and 010, and 6 differs from
  // 7, so a junction is made.
  if (beams == 0 || beams == static_cast<uint8_t>(3 * same)) return 0;
  axial_state& st = axial();
  kw_mtd_rec r{};
  const int16_t number = static_cast<int16_t>(st.junctions + 1);
  for (int i = 0; i < entries; ++i) {
    const int D = table[i][2];
    const elm_atm* a = node_member(x + table[i][0], y + table[i][1], z, D);
    if (!a || !is_girder(a->P)) continue;
    kw_kjg_rec& G = st.g;
    kjg_read(a->FRD, G);
    // The sent mark keeps a girder end from being added to a junction twice.
    if (kjg_state(G) & (D == 0 ? KJG_SENT_BEAM0 : KJG_SENT_BEAM1)) continue;
    kjg_junction_set(G, D, number);
    mtd_girder_xfer(0, D, r, G);
    kjg_state_or(G, D == 0 ? KJG_SENT_BEAM0 : KJG_SENT_BEAM1);
    kjg_write(a->FRD, G);
  }
  r.number = number;
  r.supported = 0;
  r.x = static_cast<int16_t>(x);
  r.y = static_cast<int16_t>(y);
  mtd_write(st.junctions, r);
  return 1;
}

// Collects the whole network that hangs together with the junction at (x, y), solves it, and
// stores the reactions as the end values of its girders. A cell without a junction number returns
// 0 with nothing done. Returns -1 when the network is too large or cannot be solved.
int junction_group_solve_at(network& net, int x, int y) {
  net.n = 0, net.m = 0;
  const int32_t number = junction_of(x, y, net.z);
  if (number <= 0) return 0;
  mtd_read(number - 1, net.node[0]);
  net.n = 1;
  std::vector<visit> list{{static_cast<int16_t>(x), static_cast<int16_t>(y), 0}}, found;
  // The list grows while it is walked, so it is read by index; an insertion may move its storage.
  for (size_t p = 0; p < list.size(); ++p) {
    if (junction_node_expand(net, list[p].slot, list[p].x, list[p].y, found) < 0) return -1;
    visit_list_merge(p, list, found);
  }
  // An unsolved network (no memory, a singular matrix: the error is registered) moves no
  // load: its junction values would otherwise land whole on every girder.
  if (junction_solve(net.node, net.span, net.n, net.m, KJ_XFER_COMPONENTS) != 0) return -1;
  for (int i = 0; i < net.m; ++i) {
    const zbs_span& s = net.span[i];
    kw_kjg_rec& G = axial().g;
    kjg_read(s.rec, G);
    // The span's from node is the junction it was expanded from, but that may sit at either end of
    // the girder. An end without a junction holds 0, which no node number equals, so the
    // comparison also settles girders that have one junction.
    if (net.node[s.from].number == kjg_junction(G, 0)) {
      mtd_girder_xfer(1, 0, net.node[s.from], G);
      mtd_girder_xfer(1, 1, net.node[s.to], G);
    } else {
      mtd_girder_xfer(1, 0, net.node[s.to], G);
      mtd_girder_xfer(1, 1, net.node[s.from], G);
    }
    kjg_write(s.rec, G);
  }
  for (int i = 0; i < net.n; ++i) mtd_write(net.node[i].number - 1, net.node[i]);
  return 0;
}

// Solves a single network with buffers of its own; junction_pass takes one pair for all its
// networks.
int junction_group_solve(int x, int y, int z) {
  const network_buffers buf(MTD_NODES, ZBS_SPANS);
  if (!buf.ok()) return -1;
  network net;
  buf.give(net);
  net.z = z;
  return junction_group_solve_at(net, x, y);
}

// Two sweeps over the inner nodes, which lie at odd x and y. All junctions must be numbered before
// the first network is solved, since the walk recognises the far junctions by the numbers in their
// cells.
int junction_pass(int z, int mode) {
  axial_set_files(mode);
  const int nx2 = model_grid(g_model).nx2, ny2 = model_grid(g_model).ny2;
  axial_state& st = axial();
  bool any = false;
  for (int y = 1; y < ny2 - 1; y += 2)
    for (int x = 1; x < nx2 - 1; x += 2) {
      const idseg_rec* c = model_cell(g_model, x, y, z);
      // A node merged into another is passed over; its master reaches the same edges through
      // node_edges.
      if (!c || c->kind != CELL_NODE || c->flags >= 0x10000000u) continue;
      if (junction_node_init(x, y, z) == 1) {
        ++st.junctions;
        junction_put(x, y, z, st.junctions);
        any = true;
      }
    }
  if (!any) return 0;
  const network_buffers buf(MTD_NODES, ZBS_SPANS);
  if (!buf.ok()) return -1;
  network net;
  buf.give(net);
  net.z = z;
  for (int y = 1; y < ny2 - 1; y += 2)
    for (int x = 1; x < nx2 - 1; x += 2)
      if (junction_of(x, y, z) != 0) junction_group_solve_at(net, x, y);
  return 0;
}

int cantilever_pass(int z, int mode) {
  axial_set_files(mode);
  const int nx2 = model_grid(g_model).nx2, ny2 = model_grid(g_model).ny2;
  for (int y = 0; y < ny2; ++y)
    for (int x = 0; x < nx2; ++x) {
      const elm_rec* e = axial_elm(x, y, z);
      if (!e) continue;
      for (int m = 0; m < elm_members(*e); ++m)
        if (e->atm[m].P & (ATM_CANT_START | ATM_CANT_END)) cantilever_tip_solve(x, y, z, m);
    }
  return 0;
}

// Shares the end values of a cantilever tip among the girders meeting it, through a small star
// network: node 0 is the tip, node 1 the cantilever's other end, and the rest are the far ends of
// the girders. A member that is not a free tip at the beam's first or last end returns 0
// untouched.
int cantilever_tip_solve(int x, int y, int z, int m) {
  const elm_rec* e = axial_elm(x, y, z);
  if (!e || m < 0 || m >= elm_members(*e)) return 0;
  const elm_atm& a = e->atm[m];
  const bool xe = edge_along_x(x, y);
  int side, tx, ty;
  if ((a.P & ATM_CANT_START) && m == 0 && !(e->support_mask & ELM_LINK_END0) && (a.P & ATM_BEAM_FIRST)) {
    side = 0, tx = xe ? x - 1 : x, ty = xe ? y : y - 1;
  } else if ((a.P & ATM_CANT_END) && m == elm_members(*e) - 1 && !(e->support_mask & ELM_LINK_END1) &&
             (a.P & ATM_BEAM_LAST)) {
    side = 1, tx = xe ? x + 1 : x, ty = xe ? y : y + 1;
  } else {
    return 0;
  }
  int16_t table[6][3];
  const int entries = node_edges(tx, ty, z, table);
  const network_buffers buf(TIP_NODES, TIP_NODES);
  if (!buf.ok()) return -1;
  kw_mtd_rec* const node = buf.nodes.p;
  zbs_span* const span = buf.spans.p;
  axial_state& st = axial();
  kw_kjg_rec& G = st.g;
  kjg_read(a.FRD, G);
  mtd_girder_xfer(0, side, node[0], G);
  node[0].number = static_cast<int16_t>(side);
  // Node 1 has neither a spring nor a second bar, so it only follows the tip and takes no load.
  node[1].number = static_cast<int16_t>(1 - side);
  span[0] = {0, 1, beam_length(a), a.FRD};
  int n = 2, count = 0, counted = 0;
  int32_t remembered = -1;
  for (int i = 0; i < entries && n < TIP_NODES; ++i) {
    const int D = table[i][2];
    const elm_atm* t = node_member(tx + table[i][0], ty + table[i][1], z, D);
    if (!t || (t->P & (ATM_CANT_START | ATM_CANT_END)) || !is_girder(t->P)) continue;
    ++counted;
    // Girders are compared in pairs, as opposite edges stand next to each other in the table.
    // Records 12 and 12 mean one girder running through the tip, and the network is dropped.
    if (counted % 2 == 1) {
      remembered = t->FRD;
    } else if (t->FRD == remembered) {
      count = 0;
      break;
    }
    kw_mtd_rec& nd = node[n];
    nd.supported = 1;
    // The node stands for the girder's far end, so a girder touching the tip with its end 0 is
    // supported at end 1.
    nd.number = static_cast<int16_t>(D == 0 ? 1 : 0);
    span[n - 1] = {static_cast<int16_t>(n), 0, beam_length(*t), t->FRD};
    ++n;
    ++count;
  }
  kjg_state_or(G, KJG_CANT_DONE);
  // The count is also 0 when no girder meets the tip; the end is passed on in the same way.
  if (count == 0) {
    // The tip rests on one girder running through it: its end goes to that girder. The
    // finished mark is kept so that the end is not sent again.
    kjg_write(a.FRD, G);
    beam_end_to_link(side, x, y, z, m);
    return 0;
  }
  kjg_write(a.FRD, G);
  if (junction_solve(node, span, n, n - 1, KJ_XFER_COMPONENTS) != 0) return -1;
  for (int i = 0; i < n - 1; ++i) {
    const zbs_span& s = span[i];
    // Leaves out the cantilever's own span, whose two nodes are both unsupported.
    if (!node[s.from].supported && !node[s.to].supported) continue;
    kw_kjg_rec R{};
    kjg_read(s.rec, R);
    // The share is added, because the girder already carries values of its own at that end.
    mtd_girder_xfer(2, node[s.from].number != 0 ? 1 : 0, node[s.from], R);
    kjg_write(s.rec, R);
  }
  return 0;
}

// Inverts a in place by Gauss-Jordan elimination with row exchanges. Returns 0 on success, 1 when
// the size is not within 2 to 63, and -1 when memory is short or no usable pivot is left; after a
// failed pivot the matrix is partly overwritten.
int nk_inv(double* a, int n, int m) {
  if (n < 2 || n > 63 || m != n) {
    err_regist(9103, -1, -1, -1);
    comp_log("ZBS OVER\n");
    return 1;
  }
  const calc_block<int> swaps(static_cast<size_t>(n), 9000, "a malloc reoror\n");
  if (!swaps.p) return -1;
  int* const swap_row = swaps.p;
  auto at = [&](int r, int c) -> double& { return a[static_cast<size_t>(r) * n + c]; };
  for (int r = 0; r < n; ++r) {
    int p = -1;
    double best = 1e-20;
    for (int i = r; i < n; ++i)
      if (std::fabs(at(i, r)) > best) best = std::fabs(at(i, r)), p = i;
    if (p < 0) {
      comp_log("GOSA erororo\n");
      return -1;
    }
    swap_row[r] = p;
    if (p != r)
      for (int c = 0; c < n; ++c) std::swap(at(p, c), at(r, c));
    const double piv = at(r, r);
    for (int c = 0; c < n; ++c) at(r, c) /= piv;
    // The pivot's column is no longer needed as input, so its place takes the matching column of
    // the inverse.
    at(r, r) = 1.0 / piv;
    for (int s = 0; s < n; ++s) {
      if (s == r) continue;
      const double f = at(s, r);
      for (int c = 0; c < n; ++c)
        if (c != r) at(s, c) -= f * at(r, c);
      at(s, r) = -f / piv;
    }
  }
  // Exchanged rows of the input mean exchanged columns of the inverse, undone last to first. For
  // rows (0, 1) and (2, 0) the elimination leaves (0.5, 0) and (0, 1), and swapping the columns
  // gives the inverse (0, 0.5) and (1, 0).
  for (int r = n - 1; r >= 0; --r) {
    const int p = swap_row[r];
    if (p != r)
      for (int i = 0; i < n; ++i) std::swap(at(i, p), at(i, r));
  }
  return 0;
}

// The out array must not be v itself, since each row reads the whole of v.
int nk_mul(const double* a, const double* v, double* out, int n) {
  if (n <= 0) return -1;
  for (int r = 0; r < n; ++r) {
    double s = 0;
    for (int c = 0; c < n; ++c) s += a[static_cast<size_t>(r) * n + c] * v[c];
    out[r] = s;
  }
  return 0;
}

// Replaces the loads in nodes[].v by the support reactions, with unsupported nodes left at 0. With
// a load of 10 on a node tied by one bar to one support, the support moves 10 / 1000 = 0.01 and
// gets 1000 * 0.01 = 10 back. The matrix depends on the spans and supports alone, so one inverse
// serves all components. On a nonzero return the callers must not use the values as reactions.
int junction_solve(kw_mtd_rec* nodes, const zbs_span* spans, int n, int m, int components) {
  comp_logf("bc{%d]\n", m);
  if (n <= 0) return 1;
  const size_t nn = static_cast<size_t>(n);
  const calc_block<double> kb(nn * nn, 9000, "ff malloc rorore\n");
  if (!kb.p) return -1;
  const calc_block<double> fb(nn, 9000, "fa malloc eroror\n");
  if (!fb.p) return -1;
  const calc_block<double> xb(nn, 9000, "fb malloc roror\n");
  if (!xb.p) return -1;
  double *const K = kb.p, *const F = fb.p, *const X = xb.p;
  auto k_at = [&](int r, int c) -> double& { return K[static_cast<size_t>(r) * n + c]; };
  for (int i = 0; i < m; ++i) {
    const int a = spans[i].from, b = spans[i].to;
    if (a < 0 || a >= n || b < 0 || b >= n) continue;
    // A length of 4000 gives 1 / 4 = 0.25; a length of 0 or less gives no stiffness and avoids the
    // division.
    const double k = spans[i].length > 0 ? 1.0 / (spans[i].length / 1000.0) : 0.0;
    k_at(a, a) += k, k_at(b, b) += k, k_at(a, b) -= k, k_at(b, a) -= k;
  }
  for (int i = 0; i < n; ++i) {
    if (nodes[i].supported) k_at(i, i) += 1000.0;
    // A node with no bar and no spring would make the matrix singular; a 1 on its diagonal leaves
    // it on its own.
    if (k_at(i, i) == 0.0) k_at(i, i) = 1.0;
  }
  if (nk_inv(K, n, n) != 0) {
    err_regist(9101, -1, -1, -1);
    comp_log("nk_inv error\n");
    return 1;
  }
  for (int c = 0; c < components && c < KJ_XFER_COMPONENTS; ++c) {
    for (int i = 0; i < n; ++i) F[i] = nodes[i].v[c];
    if (nk_mul(K, F, X, n) != 0) {
      err_regist(9102, -1, -1, -1);
      comp_log("nk_mul error\n");
      return 1;
    }
    for (int i = 0; i < n; ++i)
      nodes[i].v[c] = nodes[i].supported ? static_cast<float>(1000.0 * X[i]) : 0.0f;
  }
  return 0;
}
