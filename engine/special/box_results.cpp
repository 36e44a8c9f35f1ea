// Results of a solved box frame: counts, node table, member records of every case and of the
// combination, the group records (end values at the joint nodes, extremes, centre values of the
// two middle members) and the support reactions.
#include <algorithm>
#include <cmath>

#include "common/numerics/frame/frame_common.h"
#include "engine/special/box.h"

namespace {

// Kinds 1 to 3 are walls; fold uses this to choose which displacement component counts.
bool is_wall(int kind) { return kind >= 1 && kind <= 3; }

// Folds the values of member record r into the extremes of t (t may be r itself).
void fold(box_member_rec& t, const box_member_rec& r) {
  box_extreme(t.n_max, r.n_i);
  box_extreme(t.n_max, r.n_j);
  box_extreme(t.m_max, r.m_i);
  box_extreme(t.m_max, r.m_j);
  box_extreme(t.m_max, r.m_mid);
  box_extreme(t.q_max, r.q_i);
  box_extreme(t.q_max, r.q_j);
  // Walls enter d_max with their x displacement and other kinds with their y displacement, so the
  // kind must be set before folding.
  box_extreme(t.d_max, is_wall(r.kind) ? r.dx_i : r.dy_i);
  box_extreme(t.d_max, is_wall(r.kind) ? r.dx_j : r.dy_j);
}

// Zeroing first drops extremes left from an earlier run. Folding r into itself works because fold
// reads only end and mid values and writes only the maxima.
void extremes(box_member_rec& r) {
  r.n_max = r.m_max = r.q_max = r.d_max = 0;
  fold(r, r);
}

// Values of one member in one case, moments in kN·cm.
struct values {
  double ni, nj, qi, qj, mi, mm, mj, dxi, dyi, dxj, dyj;
};

values case_values(int c, int m) {
  // Force rows are found by case, then member; displacements by case, then the node numbers at the
  // member's ends.
  const fq7_force_rec& f = frame_cases<fq7_force_rec>(FT_RES_N)[c][m];
  const fq7_disp_rec* d = frame_cases<fq7_disp_rec>(FT_RES_M)[c];
  return {f.ni, f.nj, f.qi, f.qj, f.mi, f.mmid, f.mj,
          d[f.i].dx, d[f.i].dy, d[f.j].dx, d[f.j].dy};
}

void store(box_member_rec& r, int lcase, int m, int ni, int nj, const box_work& w,
           const values& v) {
  r.lcase = static_cast<int16_t>(lcase);
  r.member = static_cast<int16_t>(m);
  r.ni = static_cast<int16_t>(ni);
  r.nj = static_cast<int16_t>(nj);
  r.kind = w.kind[m];
  r.group = w.group[m];
  r.n_i = static_cast<float>(v.ni);
  r.n_j = static_cast<float>(v.nj);
  r.q_i = static_cast<float>(v.qi);
  r.q_j = static_cast<float>(v.qj);
  // Moments go from kN·cm to kN·m, so 250 is stored as 2.5; forces and displacements are stored as
  // solved.
  r.m_i = static_cast<float>(v.mi / 100);
  r.m_mid = static_cast<float>(v.mm / 100);
  r.m_j = static_cast<float>(v.mj / 100);
  r.dx_i = static_cast<float>(v.dxi);
  r.dy_i = static_cast<float>(v.dyi);
  r.dx_j = static_cast<float>(v.dxj);
  r.dy_j = static_cast<float>(v.dyj);
  // Has to come last, as it reads the values and the kind stored above.
  extremes(r);
}

}  // namespace

// Needs the solver's result tables still in place. The order matters: group records are built from
// o.comb, which is summed from the case results.
int box_results() {
  box_state& st = box();
  box_output_rec& o = st.out;
  const box_work& w = st.w;
  const frame_header& h = *frame_head();
  o.nc = static_cast<int16_t>(h.nc);
  o.ns = static_cast<int16_t>(h.ns);
  o.ms = static_cast<int16_t>(h.ms);
  o.mc = static_cast<int16_t>(h.mc);
  o.lc = static_cast<int16_t>(h.lc);
  o.ln = static_cast<int16_t>(h.ln);
  o.llp = static_cast<int16_t>(h.llp);
  o.ls = static_cast<int16_t>(h.ls);
  o.lm = static_cast<int16_t>(h.lm);
  o.joints = static_cast<int16_t>(w.joints);
  for (int k = 0; k < w.joints; ++k) o.joint[k] = static_cast<int16_t>(w.joint[k]);
  for (int k = 0; k < 6; ++k) o.thick[k] = st.inp.thick[k] / 100.0f;
  const fq7_node_rec* nodes = frame_rows<fq7_node_rec>(FT_RES_B);
  // Solver rows count from 1 and the output from 0; the second bound keeps the write inside
  // o.node.
  for (int k = 1; k <= h.nc && k <= BOX_NODES; ++k) {
    o.node[k - 1][0] = static_cast<float>(nodes[k].x / 100);
    o.node[k - 1][1] = static_cast<float>(nodes[k].y / 100);
  }
  const int mc = std::min<int>(h.mc, BOX_MEMBERS);
  int groups = 0;
  // The highest group number serves as the group count, so a gap in the numbering still counts as
  // a group.
  for (int m = 1; m <= mc; ++m) groups = w.group[m] > groups ? w.group[m] : groups;
  o.groups = static_cast<int16_t>(groups);

  // Case records and the combination (every case with factor 1.0).
  for (int m = 1; m <= mc; ++m) {
    // Summed in double and rounded to float only in store.
    values sum{};
    int ni = 0, nj = 0;
    for (int c = 1; c <= BOX_CASES; ++c) {
      const fq7_force_rec& f = frame_cases<fq7_force_rec>(FT_RES_N)[c][m];
      const values v = case_values(c, m);
      store(o.cases[c - 1][m - 1], c, m, f.i, f.j, w, v);
      sum.ni += v.ni;
      sum.nj += v.nj;
      sum.qi += v.qi;
      sum.qj += v.qj;
      sum.mi += v.mi;
      sum.mm += v.mm;
      sum.mj += v.mj;
      sum.dxi += v.dxi;
      sum.dyi += v.dyi;
      sum.dxj += v.dxj;
      sum.dyj += v.dyj;
      ni = f.i;
      nj = f.j;
    }
    // The extremes are worked out from the summed values, not from the extremes of the cases:
    // shears of 3 and -2 combine to 1.
    store(o.comb[m - 1], 1, m, ni, nj, w, sum);
  }

  // Group records of the combination.
  auto joint = [&](int node) {
    for (int k = 0; k < w.joints; ++k)
      if (w.joint[k] == node) return true;
    return false;
  };
  const int per = st.inp.slab_members > 0 ? st.inp.slab_members : BOX_PER_SPAN;
  for (int g = 1; g <= groups && g <= BOX_GROUPS; ++g) {
    // Nothing here zeroes gr, so fold extends whatever extremes st.out held on entry.
    box_member_rec& gr = o.group[g - 1];
    for (int m = 1; m <= mc; ++m) {
      if (w.group[m] != g) continue;
      const box_member_rec& r = o.comb[m - 1];
      gr.kind = r.kind;
      gr.group = static_cast<int16_t>(g);
      // Nodes inside a divided span are not joints, so the end values come from the outer members
      // only. The two ends are tested separately because they usually belong to different members.
      if (joint(r.ni)) {
        gr.ni = r.ni;
        gr.n_i = r.n_i;
        gr.q_i = r.q_i;
        gr.m_i = r.m_i;
        gr.dx_i = r.dx_i;
        gr.dy_i = r.dy_i;
      }
      if (joint(r.nj)) {
        gr.nj = r.nj;
        gr.n_j = r.n_j;
        gr.q_j = r.q_j;
        gr.m_j = r.m_j;
        gr.dx_j = r.dx_j;
        gr.dy_j = r.dy_j;
      }
      fold(gr, r);
      // Position within a run of per members, from 0: with per = 8, members 12 and 13 give 3 and
      // 4, the two in the middle.
      const int pos = (m - 1) % per;
      if (pos == 3 || pos == 4) {
        box_extreme(gr.m_mid, r.m_mid);
        // The i-end moment and shear enter with their sign turned, to be comparable with the mid
        // and j-end values.
        box_extreme(gr.m_mid, -r.m_i);
        box_extreme(gr.m_mid, r.m_j);
        box_extreme(gr.q_mid, -r.q_i);
        box_extreme(gr.q_mid, r.q_j);
      }
    }
  }

  // Reactions: the cases other than buoyancy and ground reaction.
  for (int s = 1; s <= h.ns && s <= BOX_SUPPORTS; ++s) {
    box_reaction_rec& r = box_reaction(o, s);
    double mo = 0, hx = 0, vy = 0;
    for (int c = 1; c <= BOX_CASES; ++c) {
      // o.comb does include these two cases, so its member forces and these reactions need not
      // balance.
      if (c == 5 || c == 6) continue;
      const fq7_react_rec& q = frame_cases<fq7_react_rec>(FT_RES_O)[c][s];
      mo += q.r3;
      hx += q.rx;
      vy += q.ry;
      r.support = q.support;
      r.node = q.node;
      r.angle = static_cast<float>(q.angle);
    }
    r.moment = static_cast<float>(mo / 100);
    r.horizontal = static_cast<float>(hx);
    r.vertical = static_cast<float>(vy);
  }
  return 0;
}
