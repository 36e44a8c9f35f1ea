// Node direction marks (which plan direction carries the main beam through a node) and the
// continuous beam runs: consecutive beam members of a grid line joined across elements, each
// run numbered with its beam-element record (GL_ELM), its members marked with the run, their
// position in it, their end role and the run's governing depth.
#include <cmath>
#include <vector>

#include "common/recfile/recfile.h"
#include "modelgen/gen3.h"
#include "modelgen/modelgen.h"
#include "modelgen/wd_cells.h"
#include "modelgen/wd_geom.h"

namespace {

// Node mark when the four framing members are all present, by (t0, t1) row and (t2, t3)
// column, each pair in the order 1,1 1,2 1,4 2,1 2,2 2,4 4,1 4,2 4,4.
constexpr uint8_t kNodeMark[9][9] = {
    {0, 1, 2, 1, 1, 2, 2, 2, 2}, {2, 0, 2, 0, 1, 2, 2, 2, 2}, {1, 1, 0, 1, 1, 1, 0, 1, 2},
    {2, 0, 2, 0, 1, 2, 2, 2, 2}, {2, 1, 2, 2, 0, 2, 2, 2, 2}, {1, 1, 2, 1, 1, 0, 2, 0, 2},
    {1, 1, 0, 1, 1, 1, 0, 1, 2}, {1, 1, 2, 1, 1, 0, 1, 0, 2}, {1, 1, 1, 1, 1, 1, 1, 1, 0}};

int kind_index(int t) { return t == 1 ? 0 : t == 2 ? 1 : 2; }

// The member of the element linked at `bit` that meets the joint: its last member when the
// joint-side mask has the bit, else its first; nullptr when the slot is empty.
const elm_atm* framing(const elm_rec& e, uint16_t bit, int pair, int z, const elm_rec** le) {
  if (!(e.link_mask & bit)) return nullptr;
  const elm_rec* l = gen3::linked(e, pair, z);
  if (le) *le = l;
  if (!l || wd_members(*l) == 0) return nullptr;
  return (e.joint_mask & bit) ? &l->atm[wd_members(*l) - 1] : &l->atm[0];
}

int node_mark(int x, int y, int z) {
  const uint32_t f = wd_flags(x, y, z);
  if (f & NODE_X_ONLY) return 1;
  if (f & NODE_Y_ONLY) return 2;
  int t[4] = {0, 0, 0, 0}, found = 0;
  const int cell[2][2] = {{x - 1, y}, {x, y - 1}};
  for (int k = 0; k < 2; ++k) {
    const elm_rec* e = gen3::any_edge(cell[k][0], cell[k][1], z);
    if (!e) continue;
    if (e->support_mask & 0xF030) return 0;
    const uint16_t bits[2] = {0x10, 0x20};
    const int pairs[2] = {9, 8};
    for (int l = 0; l < 2; ++l) {
      const elm_atm* m = framing(*e, bits[l], pairs[l], z, nullptr);
      if (!m) continue;
      t[2 * k + l] = (m->P & ATM_SMALL_BEAM) ? 4 : (m->P & ATM_OPENING) ? 2 : 1;
      ++found;
    }
  }
  if (found <= 2) return 0;
  if (found == 4)
    return kNodeMark[3 * kind_index(t[0]) + kind_index(t[1])][3 * kind_index(t[2]) + kind_index(t[3])];
  if (t[3] == 0) return (t[0] == 4 && t[1] == 4 && t[2] != 4) ? 1 : 2;
  if (t[2] == 0) return (t[0] == 4 && t[1] == 4 && t[3] != 4) ? 1 : 2;
  if (t[0] == 0) return (t[2] == 4 && t[3] == 4 && t[1] != 4) ? 2 : 1;
  return (t[2] == 4 && t[3] == 4 && t[0] != 4) ? 2 : 1;
}


double top_angle(const elm_rec& e) {
  return line_angle(e.PT[3].u, e.PT[3].v, e.PT[2].u, e.PT[2].v);
}

struct run_member {
  int x, y, i;
};

struct run_state {
  int z, dir;
  int n = 0;
  uint16_t len = 0;
  int32_t d = 0;
  int16_t stlst = 0;
  int32_t width = 0;
  int kind = 1;
  uint32_t cant = 0;
  int32_t w = 32000;
  double angle = 0;
  std::vector<run_member> members;

  void write_gl() const {
    gl_elm_rec g{};
    g.L[0] = len;
    g.L[1] = static_cast<uint16_t>(d);
    g.L[2] = static_cast<uint16_t>(width);
    if (wfc_writ(WF_GL_ELM, plan().gl_elm_next, 1, &g) < 0) comp_logf("GL_ELM write error %d\n", plan().gl_elm_next);
  }

  void start(const elm_rec& e, int x, int y, int i) {
    const elm_atm& a = e.atm[i];
    len = static_cast<uint16_t>(int32_t(a.OT[0]));
    d = int32_t(a.OT[1]);
    stlst = a.STLST;
    width = int32_t(a.OT[2]);
    kind = (a.P & ATM_SMALL_BEAM) ? 3 : 1;
    cant = a.P & (ATM_CANT_START | ATM_CANT_END);
    w = (a.split_beam == 0 && a.ZA[0][1] != 0 && a.ZA[0][1] < 32000) ? a.ZA[0][1] : 32000;
    angle = top_angle(e);
    n = 1;
    members.assign(1, {x, y, i});
    if (e.CGB != 0) {
      write_gl();
      ELMI(x, y, z)->atm[0].GL_REC = plan().gl_elm_next;
      ++plan().gl_elm_next;
      n = 0;
      members.clear();
    }
  }

  void join(const elm_atm& a, int x, int y, int i) {
    len = static_cast<uint16_t>(int32_t(len + a.OT[0]));
    if (a.OT[1] < d) {
      d = int32_t(a.OT[1]);
      stlst = a.STLST;
    }
    cant |= a.P & (ATM_CANT_START | ATM_CANT_END);
    if (a.split_beam == 0 && a.ZA[0][1] != 0 && a.ZA[0][1] < w) w = a.ZA[0][1];
    ++n;
    members.push_back({x, y, i});
  }

  void close(bool by_member) {
    write_gl();
    uint16_t p = len;
    const int cnt = static_cast<int>(members.size());
    for (int k = cnt - 1; k >= 0; --k) {
      const run_member& rm = members[k];
      elm_rec* e = ELMI(rm.x, rm.y, z);
      if (!e) continue;
      elm_atm& a = e->atm[rm.i];
      a.GL_REC = plan().gl_elm_next;
      a.STLST = stlst;
      if (!(a.P & (ATM_GIRDER | ATM_SMALL_BEAM)) && d < a.OT[1]) {
        a.P |= ATM_HANGING_WALL;
        if (!(e->KJ & 3)) {
          a.ZA[1][0] = static_cast<int16_t>(int32_t(a.OT[0]));
          a.ZA[1][1] = static_cast<int16_t>(int32_t(a.OT[1] - d));
          a.ZA[1][2] = static_cast<int16_t>(int32_t(a.OT[2]));
        }
      }
      if (by_member && a.split_beam == 1) {
        const int s = a.ZA[1][1] + a.ZA[0][1];
        const int lower = w == 32000 ? s / 2 : w;
        a.ZA[0][1] = static_cast<int16_t>(lower);
        a.ZA[1][1] = static_cast<int16_t>(s - lower);
      }
      a.OT[1] = static_cast<float>(d);
      if (cnt == 1) a.P |= ATM_BEAM_FIRST | ATM_BEAM_LAST;
      else if (k == cnt - 1) a.P |= ATM_BEAM_LAST;
      else if (k == 0) a.P |= ATM_BEAM_FIRST;
      else a.P |= ATM_BEAM_MIDDLE;
      p = static_cast<uint16_t>(int32_t(p - a.OT[0]));
      a.GL_MP = p;
      a.P |= cant;
    }
    ++plan().gl_elm_next;
    n = 0;
    members.clear();
  }

  // The run breaks at member i of e (cell x, y).
  bool breaks(const elm_rec& e, int x, int y, int i) {
    const elm_rec* prev = gen3::linked(e, 0, z);
    if ((prev && (prev->CGB & 1)) || (e.CGB & 2)) return true;
    if (i != 0) return false;
    if (e.CGB != 0 || (e.support_mask & 0xF03)) return true;
    const double a = top_angle(e);
    const bool turned = std::fabs(a - angle) > 1.0;
    angle = a;
    if (turned) return true;
    const uint16_t bits[6] = {0x1, 0x2, 0x100, 0x200, 0x400, 0x800};
    const int slots[6] = {2, 1, 3, 4, 5, 6};
    for (int b = 0; b < 6; ++b) {
      const elm_rec* le = nullptr;
      const elm_atm* m = framing(e, bits[b], slots[b], z, &le);
      if (!m || !le || le->CGB != 0) continue;
      if (m->P & (ATM_GIRDER | ATM_WALL_BEAM)) return true;
      if (kind == 3 && (m->P & ATM_SMALL_BEAM)) {
        int nx = dir == 0 ? x - 1 : x, ny = dir == 0 ? y : y - 1, off[2];
        node_merge_offset(nx, ny, z, off);
        const uint32_t f = wd_flags(nx + off[0], ny + off[1], z);
        if (f == 0 || (f & (dir == 0 ? NODE_Y_ONLY : NODE_X_ONLY))) return true;
      }
    }
    return false;
  }
};

}  // namespace

int node_merge_offset(int x, int y, int z, int out[2]) {
  const uint32_t f = wd_flags(x, y, z) & NODE_MERGED;
  out[0] = out[1] = 0;
  if (f == NODE_MERGED_XM) out[0] = -2;
  else if (f == NODE_MERGED_XP) out[0] = 2;
  else if (f == NODE_MERGED_YM) out[1] = -2;
  else if (f == NODE_MERGED_YP) out[1] = 2;
  return 0;
}

int node_dir_mark() {
  for (int z = 0; z < plan_levels(); ++z)
    for (int y = 1; y <= plan_ny2() - 2; y += 2)
      for (int x = 1; x <= plan_nx2() - 2; x += 2) {
        pseg_rec* p = const_cast<pseg_rec*>(wd_node(x, y, z));
        if (p) p->dir_mark = static_cast<uint8_t>(node_mark(x, y, z));
      }
  return 0;
}

int beam_run_line(int x, int y, int z, int dir) {
  run_state r;
  r.z = z;
  r.dir = dir;
  const int K = gen3::line_last(dir);
  for (int h = 0; h <= K; ++h) {
    int cx, cy;
    gen3::line_cell(dir, x, y, h, cx, cy);
    elm_rec* e = gen3::edge(cx, cy, z);
    if (!e) continue;
    const int n = wd_members(*e);
    for (int i = 0; i < n; ++i) {
      const elm_atm& a = e->atm[i];
      if (r.n > 0) {
        if (gen3::is_beam(a.P) && !r.breaks(*e, cx, cy, i)) {
          r.join(a, cx, cy, i);
          continue;
        }
        r.close(true);
      }
      if (gen3::is_beam(a.P)) r.start(*e, cx, cy, i);
    }
    if (r.n > 0 && (n == 0 || h == K)) r.close(false);
  }
  return 0;
}

int beam_run_pass() {
  plan().gl_elm_next = 0;
  wfc_clear(WF_GL_ELM);
  const int nz = plan_levels();
  for (int y = 1; y <= plan_ny2() - 2; y += 2)
    for (int z = 0; z < nz; ++z) beam_run_line(0, y, z, 0);
  for (int x = 1; x <= plan_nx2() - 2; x += 2)
    for (int z = 0; z < nz; ++z) beam_run_line(x, 0, z, 1);
  return 0;
}
