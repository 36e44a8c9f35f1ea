// The frame-line step of the capacity stage: per frame line the capacity records of its wall
// piers, their ultimate strengths, two collapse mechanisms from the overturning balance of the
// first-storey piers (mechanism 1 with their ultimate base moments, mechanism 2 with their
// base moments after the base joints are distributed), the node moments of the pier stacks,
// the pier shear at the mechanism and the line's capacity per storey.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "common/progress/progress.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/beam_rc.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/rcwall.h"
#include "common/model/model.h"
#include "common/numerics/frame/frame_work.h"
#include "platform/plat_text.h"
#include "engine/design/rc_bars.h"
#include "engine/column/hoyu.h"
#include "engine/column/stud.h"
#include "engine/control/calc_io.h"
#include "engine/wallframe/frame_lines.h"

// Storey lever arms and overturning sums per direction. The two sets differ only in the first
// storey, where hB adds the base drop: H 3.0 with drops of 200 at the base and 100 above gives hA
// 2.9 and hB 3.1. Since Q is a storey shear, Q times height summed over the storeys is the moment
// at the base.
hcap_heights hcap_storey_heights(const std::vector<hcap_storey>& kid,
                                 const std::vector<hcap_drop>& ksn) {
  hcap_heights h;
  const size_t n = kid.size();
  const auto drop = [&ksn](size_t i, int d) {
    return i < ksn.size() ? ksn[i].d[d] / 1000.0 : 0.0;
  };
  for (int d = 0; d < 2; ++d) {
    h.hA[d].assign(n, 0.0);
    h.hB[d].assign(n, 0.0);
    for (size_t s = 0; s < n; ++s) {
      const double rest = kid[s].H - drop(s + 1, d);
      h.hB[d][s] = drop(s, d) + rest;
      h.hA[d][s] = s == 0 ? rest : h.hB[d][s];
      h.SA[d] += kid[s].Q[d] * h.hA[d][s];
      h.SB[d] += kid[s].Q[d] * h.hB[d][s];
    }
  }
  return h;
}

// Decides which side of a base joint hinges and balances the moments: the weaker side keeps its
// own moment and the other takes what equilibrium leaves it.
void base_joint(joint_member& w, joint_member& left, joint_member& right) {
  const double mw = w.mu;
  if (left.present && right.present) {
    // With a pier of 100 and beams of 40 and 50 the beams hinge and the pier carries 90. Equal
    // strengths go to the pier. A pier moment near zero counts as no pier hinge, so the beams' sum
    // passes to the pier.
    if (std::fabs(mw) < 0.1 || left.mu + right.mu < mw) {  // the beams hinge
      left.mcs = left.mu;
      left.meka = 1;
      right.mcs = right.mu;
      right.meka = 1;
      w.mcs = left.mu + right.mu;
      w.meka = 0;
    } else {  // the pier hinges; the beams share its moment by stiffness
      w.mcs = mw;
      w.meka = 1;
      const double k = left.k + right.k;
      // A pier moment of 100 with stiffnesses 3 and 1 gives the beams 75 and 25; with no stiffness
      // at all both shares are zero.
      left.mcs = k != 0 ? left.k / k * mw : 0.0;
      right.mcs = k != 0 ? right.k / k * mw : 0.0;
      left.meka = right.meka = 0;
    }
    return;
  }
  joint_member* b = left.present ? &left : right.present ? &right : nullptr;
  // Without a beam nothing can limit the pier, so it hinges at its own moment.
  if (!b) {
    w.mcs = mw;
    w.meka = 1;
    return;
  }
  if (std::fabs(mw) < 0.1 || b->mu < mw) {
    w.mcs = b->mu;
    w.meka = 0;
    b->mcs = b->mu;
    b->meka = 1;
  } else {
    w.mcs = mw;
    w.meka = 1;
    b->mcs = mw;
    b->meka = 0;
  }
}

// The same balance at the head of a pier, where an upper pier may join in. Piers are compared with
// beams as sums, and stiffness only divides a sum between members on the same side.
void top_joint(joint_member& w, joint_member& u, joint_member& b1, joint_member& b2) {
  const double sw = w.mu + (u.present ? u.mu : 0.0);
  const double sb = (b1.present ? b1.mu : 0.0) + (b2.present ? b2.mu : 0.0);
  const auto pier_hinge = [&] {
    w.mcs = w.mu;
    w.meka = 1;
    if (u.present) {
      u.mcs = u.mu;
      u.meka = 1;
    }
  };
  // This must come before the comparison: with no beams sb is 0, and the branch for weaker beams
  // would give the piers no moment.
  if (!b1.present && !b2.present) {
    pier_hinge();
    return;
  }
  // Piers of 60 and 50 against beams of 80 in total make the beams hinge, and equally stiff piers
  // get 40 each. On a tie the piers hinge.
  if (sw > sb) {  // the beams are weaker
    for (joint_member* b : {&b1, &b2})
      if (b->present) {
        b->mcs = b->mu;
        b->meka = 1;
      }
    if (u.present) {
      const double k = u.k + w.k;
      u.mcs = k != 0 ? u.k / k * sb : 0.0;
      w.mcs = k != 0 ? w.k / k * sb : 0.0;
      u.meka = 0;
    } else {
      w.mcs = sb;
    }
    w.meka = 0;
    return;
  }
  pier_hinge();  // the piers are weaker; the beams share their moment
  if (b1.present && b2.present) {
    const double k = b1.k + b2.k;
    b1.mcs = k != 0 ? b1.k / k * sw : 0.0;
    b2.mcs = k != 0 ? b2.k / k * sw : 0.0;
  } else {
    (b1.present ? b1 : b2).mcs = sw;
  }
  b1.meka = b2.meka = 0;
}

namespace {

// Piers belong to the storey they stand in, so their levels start at nb + 1. Beams start at nb,
// which takes in the foundation beams under the first storey.
bool pier_of_stage(const wt_elm_rec& e, const hoyu_state& h) {
  return e.kind == WT_PIER && e.level > h.nb && e.level <= h.nb + h.nkai;
}
int storey_of(const wt_elm_rec& e, const hoyu_state& h) { return e.level - h.nb - 1; }
// Gives 0 outside the range, so callers may ask for the storey above the top one.
uint8_t storey_kind(const hoyu_state& h, int s) {
  return s >= 0 && s < h.nkai ? h.kid[static_cast<size_t>(s)].kind : 0;
}

kw_cdaw_rec section_of(const wt_elm_rec& e) {
  return hoyu_record<kw_cdaw_rec>(WF_KW_CDAW, e.check_rec);
}
// Capacity records live in the file, not in the element array. Each step reads a copy, changes it
// and must write it back before another step reads the same member.
ckw_pcw_rec pcw_read(const wt_elm_rec& e) {
  ckw_pcw_rec r{};
  calc_read(WF_CKW_PCW, e.capacity_rec, 1, &r);
  return r;
}
void pcw_write(const wt_elm_rec& e, const ckw_pcw_rec& r) {
  calc_write(WF_CKW_PCW, e.capacity_rec, 1, &r);
}
// The last test leaves out beams that pass 1 gave no record, so this holds only after
// hcap_line_calc has numbered the line's elements.
bool beam_of_stage(const wt_elm_rec& e, const hoyu_state& h) {
  return e.kind == WT_BEAM && e.level >= h.nb && e.level <= h.nb + h.nkai && e.capacity_rec >= 0;
}
ckw_pcg_rec pcg_read(const wt_elm_rec& e) {
  ckw_pcg_rec r{};
  calc_read(WF_CKW_PCG, e.capacity_rec, 1, &r);
  return r;
}
void pcg_write(const wt_elm_rec& e, const ckw_pcg_rec& r) {
  calc_write(WF_CKW_PCG, e.capacity_rec, 1, &r);
}
kw_gdaw_rec beam_section_of(const wt_elm_rec& e) {
  return hoyu_record<kw_gdaw_rec>(WF_KW_GDAW, e.check_rec);
}
// Stiffness of a beam for the joint shares: I over the span with its rigid zones.
double beam_k(const wt_elm_rec& b) {
  const kw_gost_rec g = hoyu_record<kw_gost_rec>(WF_KW_GOSTG, b.force_rec);
  const double l = g.span_m + (b.end_left + b.end_right) / 1000.0;
  return l != 0 ? g.i / l : 0.0;
}
// Only ever compared with another pier's value, never with beam_k, so the differing length terms
// of the two do not matter.
double pier_k(const wt_elm_rec& w) {
  const kw_gost_rec g = hoyu_record<kw_gost_rec>(WF_KW_GOSTC, w.force_rec);
  return w.length != 0 ? g.i / w.length : 0.0;
}
// Node moments of the beams framing into the pier and the piers stacked on it in
// wall-type concrete storeys.
void beam_moment_sum(const wt_line_index& line, const wt_elm_rec* a, int i, const hoyu_state& h,
                     ckw_pcw_rec& r) {
  r.mb[0] = r.mb[1] = 0;
  // Climbs from the given pier. A beam on the left meets the pier with its right end and so gives
  // mus[k][1]; one on the right gives mus[k][0]. The climb ends at the top storey, below a storey
  // of another kind or where no pier stands above.
  for (int cur = i;;) {
    int l = 0, rt = 0;
    const int found = line.side_beams(cur, &l, &rt);
    if ((found & WT_FOUND_LEFT) && beam_of_stage(a[l], h)) {
      const ckw_pcg_rec b = pcg_read(a[l]);
      for (int k = 0; k < 2; ++k) r.mb[k] += b.mus[k][1];
    }
    if ((found & WT_FOUND_RIGHT) && beam_of_stage(a[rt], h)) {
      const ckw_pcg_rec b = pcg_read(a[rt]);
      for (int k = 0; k < 2; ++k) r.mb[k] += b.mus[k][0];
    }
    if (a[cur].level >= h.nb + h.nkai || storey_kind(h, storey_of(a[cur], h) + 1) != 1) break;
    const int up = line.upper_pier(cur, 0, false);
    if (up <= 0) break;
    cur = up;
  }
}

// Ultimate moments of both sections of a pier under both loads; nlk and mek_l first.
void wall_mu(const wt_elm_rec* a, int n, int i, const hoyu_state& h, const cdk_rec& cdk) {
  const wt_elm_rec& w = a[i];
  ckw_pcw_rec r = pcw_read(w);
  double a1 = 0, a2 = 0;
  for (int j = 0; j < n; ++j) {
    const wt_elm_rec& u = a[j];
    if (pier_of_stage(u, h) && u.level == w.level + 1 && u.capacity_rec >= 0 &&
        std::abs(w.cl_start[0] - u.cl_end[0]) < 450) {
      // nlk[1] and nlk[2] already hold everything gathered higher up, so one storey is enough to
      // bring down the whole sum.
      const ckw_pcw_rec ur = pcw_read(u);
      a1 += ur.nlk[1];
      a2 += ur.nlk[2];
    }
  }
  // Beams framing in by position: their shears at flexural yielding add axial force.
  int dd = -1;
  for (int side = -1; side <= 1; side += 2)
    for (int j = 0; j < n; ++j) {
      const wt_elm_rec& b = a[j];
      if (!beam_of_stage(b, h) || b.level != w.level || b.index != w.index + side) continue;
      const ckw_pcg_rec br = pcg_read(b);
      // Beams on opposite sides push the pier opposite ways, and the signs swap with the loading.
      // With q[0] of 30 on the left and 20 on the right, a1 grows by 10.
      a1 += side < 0 ? br.q[0] : -br.q[0];
      a2 += side < 0 ? -br.q[1] : br.q[1];
      dd = std::max<int>(dd, br.dd[2]);
      break;
    }
  r.nlk[0] = w.n_long;
  r.nlk[1] = static_cast<float>(a1);
  r.nlk[2] = static_cast<float>(a2);
  if (dd < 0) {  // no beam framing in: no rigid zones
    r.mek_l[0] = r.mek_l[1] = 0;
  } else {
    // The top rigid zone is the depth of the deepest beam found less the pier's drop: 450 with a
    // drop of 100 leaves 350.
    r.mek_l[0] = static_cast<int16_t>(dd - static_cast<int16_t>(w.drop_top));
    r.mek_l[1] = static_cast<int16_t>(w.drop_bottom);
  }
  const kw_cdaw_rec s = section_of(w);
  // Walls meeting the pier at right angles add an axial force and a moment per loading.
  double p_orth = 0, m_orth[2] = {0, 0};
  if (cdk.orth_walls != 0 && w.joints > 0) {
    const int nj = std::min<int>(w.joints, WT_JOINTS);
    std::vector<wtjt_rec> jt(static_cast<size_t>(nj));
    calc_read(WF_WTJT, w.joint_first, nj, jt.data());
    double areas[3] = {0, 0, 0};
    wcd_orth_walls(w, jt.data(), &p_orth, m_orth, areas);
  }
  // The factor 10 turns N/cm2 into kN/m2, to go with areas in m2 and lengths in m.
  const double sig_e = hoyu_record<mtetsu_rec>(WF_MTETSU, s.end_grade0).ft_short * 10.0;
  const double sig_w = hoyu_record<mtetsu_rec>(WF_MTETSU, s.wall_grade0).wft_short * 10.0;
  const double l = s.d[1][0] / 100.0;
  const double sp = s.v_pitch / 1000.0;
  for (int e = 0; e < 2; ++e) {
    double at = 0;
    for (int row = 0; row < 3; ++row) at += bar_area_n(s.bar_count[e][row], s.bar_size[e][row]);
    at /= 10000.0;
    // The second row of end bars decides which of the two end distances applies before the web
    // bars are counted.
    const double c = (s.bar_count[e][1] == 0 ? cdk.dc[0] : cdk.dc[1]) / 100.0;
    const int bars = web_bar_count(l, sp, cdk.pitch_factor, c) * (s.layout == 1 ? 1 : 2);
    const double aw = bar_area_n(static_cast<int16_t>(bars), s.v_size[0]) / 10000.0;
    // The section is the same for both loadings; only the axial force and the moment from the
    // orthogonal walls change.
    for (int k = 0; k < 2; ++k)
      r.muf[k][e] = static_cast<float>(
          wall_mu_value(at, sig_e, aw, sig_w, r.nlk[0] + r.nlk[1 + k] + p_orth, l, m_orth[k]));
  }
  pcw_write(w, r);
}

// Ultimate shear strength of pier end e under loading k. wall_ultimate must have set the
// dimensions and qmu[k], and wall_mu the axial forces and muf.
double wall_qsu(int k, int e, const kw_cdaw_rec& s, const ckw_pcw_rec& r) {
  const double sig_wh = hoyu_record<mtetsu_rec>(WF_MTETSU, s.wall_grade0).wft_short;
  const double area = r.tw[e] * r.lw[e] / 100.0;
  if (area <= 0) return 0.0;
  const double den = r.tw[e] * r.hpitch / 100.0;
  const double pwh = den != 0 ? bar_area_n(r.layers[e], r.hsize) / den : 0.0;
  double pte = 0;
  for (int row = 0; row < 3; ++row) pte += bar_area_n(s.bar_count[e][row], s.bar_size[e][row]);
  pte = pte / area * 100.0;
  // The stress is passed on already multiplied by 0.1: 90 kN on 1500 cm2 is 60 N/cm2, and sig0
  // becomes 6.
  const double sig0 = (r.nlk[0] + r.nlk[1 + k]) * 1000.0 / area * 0.1;
  const double den_r = r.dw[e] * r.qmu[k] / 1000.0;
  const double ratio = den_r != 0 ? r.muf[k][e] / den_r : 3.0;
  return ultimate_shear(pte, r.fc, ratio, pwh, sig_wh, sig0, r.tw[e] / 10.0,
                        0.8 * r.lw[e] / 10.0);
}

// Completes a pier's record after wall_mu and mechanism 2. For first-storey piers it replaces the
// q and mus of mechanism 1, and here mus follows from the flexural shear qmu, not from q.
void wall_ultimate(ckw_pcw_rec& r, const kw_cdaw_rec& s, const wt_elm_rec& w,
                   const hoyu_state& h, const std::vector<double>& aawl) {
  r.fc = static_cast<int32_t>(hoyu_record<mconc_rec>(WF_MCONC, s.conc).fc);
  r.sy = hoyu_record<mtetsu_rec>(WF_MTETSU, s.end_grade0).ft_short;
  std::memcpy(r.name, s.label, sizeof r.name);
  r.kai = s.level;
  r.tri = w.line;
  r.iti = s.number;
  r.hoko = w.dir;
  r.lw[0] = static_cast<int16_t>(s.d[0][0] * 10);
  r.lw[1] = static_cast<int16_t>(s.d[2][0] * 10);
  r.tw[0] = static_cast<int16_t>(s.t[0][0] * 10);
  r.tw[1] = static_cast<int16_t>(s.t[2][0] * 10);
  for (int e = 0; e < 2; ++e) {
    for (int i = 0; i < 3; ++i) {
      r.esize[e][i] = s.bar_size[e][i];
      r.ecount[e][i] = s.bar_count[e][i];
    }
    r.layers[e] = s.layout == 1 ? 1 : 2;
    r.dw[e] = static_cast<int16_t>(r.lw[e] - static_cast<int>(s.dc * 10));
  }
  r.vsize = s.v_size[0];
  r.hsize = s.h_size[0];
  r.hpitch = s.h_pitch;
  // Clear height in metres between the rigid zones: side heights 2700 and 2500 with zones 350 and
  // 50 leave 2.2. Moments of 66 and 44 then give qmu 50 and a top node moment of 50 * 0.35 + 66 =
  // 83.5.
  const double span = (w.h_left + w.h_right) / 2.0 / 1000.0 - (r.mek_l[0] + r.mek_l[1]) / 1000.0;
  const int st = storey_of(w, h);
  const double aw = aawl[static_cast<size_t>(st)];
  for (int k = 0; k < 2; ++k) {
    r.qmu[k] = span != 0 ? static_cast<float>((r.muf[k][0] + r.muf[k][1]) / span) : 0.0f;
    for (int e = 0; e < 2; ++e) r.qsu[k][e] = static_cast<float>(wall_qsu(k, e, s, r));
    const double qs =
        std::fabs(aw) > 0.00001 ? h.ktd[static_cast<size_t>(st)].Pi2[k] / aw * w.section : 0.0;
    // The pier's share of the line shear goes by section area and cannot exceed the strength of
    // its top end.
    r.q[k] = static_cast<float>(qs < r.qsu[k][0] ? qs : r.qsu[k][0]);
    for (int e = 0; e < 2; ++e)
      r.mus[k][e] = static_cast<float>(r.qmu[k] * r.mek_l[e] / 1000.0 + r.muf[k][e]);
  }
}

void ckw_tr_store(int s, int L, const double alph1[2], const double alph2[2],
                  const double mw1[2], const double mw2[2], double dn1, double dn2) {
  const hoyu_state& h = hoyu_run();
  ckw_tr_rec t{};
  // The record is read first to keep the line, storey and direction keys that ckw_tr_init wrote.
  calc_read(WF_CKW_TR, ckw_tr_index(s, L), 1, &t);
  for (int k = 0; k < 2; ++k) {
    t.Qu[k] = h.ktd[static_cast<size_t>(s)].Pi2[k];
    t.Pi1[k] = h.ktd[static_cast<size_t>(s)].Pi1[k];
    t.Pi2[k] = h.ktd[static_cast<size_t>(s)].Pi2[k];
    t.MW1[k] = mw1[k];
    t.MW2[k] = mw2[k];
    t.alph1[k] = alph1[k];
    t.alph2[k] = alph2[k];
  }
  t.Qihi[0] = dn1;
  t.Qihi[1] = dn2;
  calc_write(WF_CKW_TR, ckw_tr_index(s, L), 1, &t);
}

// Node moments down a stack of piers without beams between them: the shear of the piers above
// accumulates into the moment at every joint of the stack.
void stack_moments(const wt_line_index& line, wt_elm_rec* a, int n, const hoyu_state& h) {
  // Marks piers already taken into a stack, so that a later start does not run through the upper
  // part of the same stack again.
  std::vector<uint8_t> done(static_cast<size_t>(n), 0);
  for (int i = 0; i < n; ++i) {
    if (!pier_of_stage(a[i], h) || done[static_cast<size_t>(i)]) continue;
    std::vector<int> stack = {i};
    done[static_cast<size_t>(i)] = 1;
    for (int cur = i;;) {
      int l = 0, r = 0;
      // Any beam beside the pier ends the stack, because there the moment is settled by the joint
      // and not by accumulation.
      if (line.side_beams(cur, &l, &r) != 0) break;
      const int up = line.upper_pier(cur, 0, false);
      if (up <= 0 || !pier_of_stage(a[up], h) || storey_kind(h, storey_of(a[up], h)) != 1) break;
      stack.push_back(up);
      done[static_cast<size_t>(up)] = 1;
      cur = up;
    }
    int l = 0, r = 0;
    const bool top_beams = line.side_beams(stack.back(), &l, &r) != 0;
    double acc[2] = {0, 0};
    // Runs from the top pier down. In a stack of three with heights of 2.5 m and shears 10 and 12
    // in the upper two, the top pier gets 25 at its base, the middle one -25 and 55, and the
    // lowest -55 at its head.
    for (size_t j = stack.size(); j-- > 0;) {
      const wt_elm_rec& w = a[stack[j]];
      ckw_pcw_rec pr = pcw_read(w);
      const double ht = (w.wza[WZ_RU][1] - w.wza[WZ_RD][1]) / 1000.0;
      for (int k = 0; k < 2; ++k) {
        if (j + 1 == stack.size()) {
          // Where beams do meet the top pier, the head moment found by top_joints is kept.
          if (!top_beams) pr.mcs[k][0] = 0;
        } else {
          pr.mcs[k][0] = static_cast<float>(-acc[k]);
        }
        // The lowest pier keeps the base moment it already has from the joint steps.
        if (j != 0) {
          acc[k] = pr.q[k] * ht + acc[k];
          pr.mcs[k][1] = static_cast<float>(acc[k]);
        }
      }
      pcw_write(w, pr);
    }
  }
}

// One member end at a joint: its node moment as the joint's input, its mechanism moment and
// hinge flag as the result.
template <class R>
joint_member end_of(const R& r, int k, int e, bool present, double stiffness) {
  joint_member m;
  m.present = present;
  m.mu = r.mus[k][e];
  m.k = stiffness;
  return m;
}
template <class R>
void end_put(R& r, int k, int e, const joint_member& m) {
  r.mcs[k][e] = static_cast<float>(m.mcs);
  r.meka[k][e] = m.meka;
}

// Base joints of the first-storey piers with the foundation beams whose nodes meet them.
void base_joints(wt_elm_rec* a, int n, const hoyu_state& h) {
  for (int i = 0; i < n; ++i) {
    if (!pier_of_stage(a[i], h) || a[i].level != h.nb + 1) continue;
    const wt_elm_rec& w = a[i];
    ckw_pcw_rec r = pcw_read(w);
    int bl = -1, br = -1;
    for (int j = 0; j < n && (bl < 0 || br < 0); ++j) {
      const wt_elm_rec& b = a[j];
      if (!beam_of_stage(b, h) || b.level != h.nb) continue;
      // The beam's rigid zone is added to its end to reach the node. A beam whose right node meets
      // the pier is the left one, so its end 1 joins here, and end 0 of the right one.
      if (bl < 0 && std::abs(w.cl_start[0] - (b.cl_end[0] + b.end_right)) <= 5) bl = j;
      else if (br < 0 && std::abs(w.cl_start[0] - (b.cl_start[0] - b.end_left)) <= 5) br = j;
    }
    ckw_pcg_rec lr{}, rr{};
    if (bl >= 0) lr = pcg_read(a[bl]);
    if (br >= 0) rr = pcg_read(a[br]);
    // With a single beam there is nothing to divide, so the stiffness is looked up only when both
    // are present.
    const bool both = bl >= 0 && br >= 0;
    for (int k = 0; k < 2; ++k) {
      joint_member wm = end_of(r, k, 1, true, 0.0);
      joint_member l = end_of(lr, k, 1, bl >= 0, both ? beam_k(a[bl]) : 0.0);
      joint_member rt = end_of(rr, k, 0, br >= 0, both ? beam_k(a[br]) : 0.0);
      base_joint(wm, l, rt);
      end_put(r, k, 1, wm);
      end_put(lr, k, 1, l);
      end_put(rr, k, 0, rt);
    }
    if (bl >= 0) pcg_write(a[bl], lr);
    if (br >= 0) pcg_write(a[br], rr);
    pcw_write(w, r);
  }
}

// Balances the joint at every pier head and writes to the pier, the pier above and the beams. Each
// joint sets the base end of the upper pier, which is why base_joints and stack_moments run
// afterwards.
void top_joints(wt_elm_rec* a, int n, const hoyu_state& h) {
  for (int i = 0; i < n; ++i) {
    if (!pier_of_stage(a[i], h)) continue;
    const wt_elm_rec& w = a[i];
    ckw_pcw_rec r = pcw_read(w);
    // For marked piers the base moment and hinge left by the joint below are dropped.
    if (w.path_mark != 0)
      for (int k = 0; k < 2; ++k) r.mcs[k][1] = 0, r.meka[k][1] = 0;
    int up = -1, b1 = -1, b2 = -1;
    for (int j = 0; j < n && (up < 0 || b1 < 0 || b2 < 0); ++j) {
      const wt_elm_rec& c = a[j];
      if (up < 0 && pier_of_stage(c, h) && c.level == w.level + 1 &&
          storey_kind(h, storey_of(c, h)) == 1 && std::abs(w.cl_end[0] - c.cl_start[0]) < 450)
        up = j;
      if (!beam_of_stage(c, h) || c.level != w.level) continue;
      // The cosine extends a beam outward whichever way it was drawn, as in beam_end_pin_check.
      const double th = std::atan2(c.cl_end[1] - c.cl_start[1], c.cl_end[0] - c.cl_start[0]);
      if (b1 < 0 && std::fabs(w.cl_end[0] - (c.cl_end[0] + std::cos(th) * c.end_right)) <= 5)
        b1 = j;
      else if (b2 < 0 &&
               std::fabs(w.cl_end[0] - (c.cl_start[0] - std::cos(th) * c.end_left)) <= 5)
        b2 = j;
    }
    ckw_pcw_rec ur{};
    ckw_pcg_rec g1{}, g2{};
    if (up >= 0) ur = pcw_read(a[up]);
    if (b1 >= 0) g1 = pcg_read(a[b1]);
    if (b2 >= 0) g2 = pcg_read(a[b2]);
    const bool both = b1 >= 0 && b2 >= 0;
    for (int k = 0; k < 2; ++k) {
      // Pier stiffness is needed only to divide the beams' moment between two piers.
      joint_member wm = end_of(r, k, 0, true, up >= 0 ? pier_k(w) : 0.0);
      joint_member u = end_of(ur, k, 1, up >= 0, up >= 0 ? pier_k(a[up]) : 0.0);
      joint_member m1 = end_of(g1, k, 1, b1 >= 0, both ? beam_k(a[b1]) : 0.0);
      joint_member m2 = end_of(g2, k, 0, b2 >= 0, both ? beam_k(a[b2]) : 0.0);
      top_joint(wm, u, m1, m2);
      end_put(r, k, 0, wm);
      // Results for a member that is not there go into the blank local copy and are never written.
      end_put(ur, k, 1, u);
      end_put(g1, k, 1, m1);
      end_put(g2, k, 0, m2);
    }
    if (b1 >= 0) pcg_write(a[b1], g1);
    if (b2 >= 0) pcg_write(a[b2], g2);
    if (up >= 0) pcw_write(a[up], ur);
    pcw_write(w, r);
  }
}

// A mechanism's load factor: the resisting moment of the piers' base moments and the beam
// node moments over the overturning moment of the design forces; the line's storey shears
// are the design forces times it, in the storeys where the line has walls.
void mechanism(hoyu_state& h, const std::vector<double>& aawl, int d, const double sw[2],
               const double sb[2], double dn, double alpha[2], double mw[2],
               double (hcap_line_storey::*pi)[2]) {
  for (int k = 0; k < 2; ++k) {
    // Resisting moments of 120 and 180 against an overturning moment of 600 give a factor of 0.5,
    // so a storey with Q 100 gets a line shear of 50. Without an overturning moment the factor is
    // 0.
    alpha[k] = dn != 0 ? (sw[k] + sb[k]) / dn : 0.0;
    mw[k] = sw[k] + sb[k];
  }
  for (int s = 0; s < h.nkai; ++s)
    for (int k = 0; k < 2; ++k)
      (h.ktd[static_cast<size_t>(s)].*pi)[k] =
          aawl[static_cast<size_t>(s)] != 0 ? h.kid[static_cast<size_t>(s)].Q[d] * alpha[k] : 0.0;
}

}  // namespace

// Works through the frame lines one at a time and judges the storeys at the end. Within a line the
// order is binding: beam strengths, pier moments, mechanism 1, base joints, mechanism 2, pier
// strengths, joints, stacks, then the shear checks.
int hcap_line_calc() {
  hoyu_state& h = hoyu_run();
  const hcap_heights ht = hcap_storey_heights(h.kid, h.ksn);
  cdk_rec cdk{};
  calc_read(WF_CDK, 0, 1, &cdk);
  for (size_t row = 0; row < h.wct.size(); ++row) {
    const wt_ctl_rec& c = h.wct[row];
    const int L = static_cast<int>(row);
    if (c.dir == 0)
      progress_linef(sj("+++ 通り番号：Ｙ[%2d] +++\n"), L + 1);
    else
      progress_linef(sj("+++ 通り番号：Ｘ[%2d] +++\n"), L - h.ny + 1);
    const int n = c.piers + c.others;
    if (n <= 0) continue;
    const int d = c.dir != 0 ? 1 : 0;
    double sw1[2] = {0, 0}, sw2[2] = {0, 0}, sw3[2] = {0, 0}, alph1[2] = {0, 0},
           alph2[2] = {0, 0}, mw1[2] = {0, 0}, mw2[2] = {0, 0};
    // The storey shears are kept per line in one shared array, so those of the previous line must
    // go first.
    std::fill(h.ktd.begin(), h.ktd.end(), hcap_line_storey{});
    std::vector<double> aawl(static_cast<size_t>(h.nkai), 0.0);
    const int li = c.dir * h.ny + c.line;
    for (int s = 0; s < h.nkai; ++s) {
      const size_t at = static_cast<size_t>(s) * static_cast<size_t>(h.nlines) +
                        static_cast<size_t>(li);
      aawl[static_cast<size_t>(s)] = at < h.aaw.size() ? h.aaw[at] : 0.0;
    }
    char fail[48];
    std::snprintf(fail, sizeof fail, "wte malloc error n(%d)\n", n);
    calc_block<wt_elm_rec> blk(static_cast<size_t>(n), HOYU_ALLOC_ERROR, fail);
    if (!blk.p) continue;
    wt_elm_rec* a = blk.p;
    if (calc_read(WF_WT_ELM, c.first, n, a) != n) continue;
    const wt_line_index line(a, n);

    // Pass 1: capacity records of the piers.
    for (int i = 0; i < n; ++i) {
      // Clears any number stored earlier, since beam_of_stage takes a value of 0 or more as proof
      // of a record.
      a[i].capacity_rec = -1;
      if (pier_of_stage(a[i], h)) {
        a[i].capacity_rec = h.pcw_next++;
        const ckw_pcw_rec z{};
        pcw_write(a[i], z);
      } else if (a[i].kind == WT_BEAM && a[i].level >= h.nb && a[i].level <= h.nb + h.nkai &&
                 a[i].h_left >= 150) {
        a[i].capacity_rec = h.pcg_next++;
        ckw_pcg_rec g{};
        beam_ultimate_calc(g, beam_section_of(a[i]), a, i, n);
        pcg_write(a[i], g);
      }
    }
    // Goes backwards so that the piers above are done first; wall_mu takes their axial forces from
    // the records. This relies on the elements being stored from the lower levels up.
    for (int i = n - 1; i >= 0; --i)
      if (pier_of_stage(a[i], h)) wall_mu(a, n, i, h, cdk);
    // Mechanism 1: the ultimate base moments of the first-storey piers.
    for (int i = 0; i < n; ++i) {
      if (!pier_of_stage(a[i], h) || a[i].level != h.nb + 1) continue;
      ckw_pcw_rec r = pcw_read(a[i]);
      beam_moment_sum(line, a, i, h, r);
      for (int k = 0; k < 2; ++k) {
        // The resisting moment at the base of this pier's own stack; the line totals are kept
        // apart because sw2 serves both mechanisms.
        r.inmu[0][k] = r.muf[k][1] + r.mb[k];
        sw1[k] += r.muf[k][1];
        sw2[k] += r.mb[k];
      }
      pcw_write(a[i], r);
    }
    const double dn1 = ht.SA[d];
    mechanism(h, aawl, d, sw1, sw2, dn1, alph1, mw1, &hcap_line_storey::Pi1);
    // First-storey pier shears and node moments under mechanism 1.
    for (int i = 0; i < n; ++i) {
      if (!pier_of_stage(a[i], h) || a[i].level != h.nb + 1) continue;
      ckw_pcw_rec r = pcw_read(a[i]);
      for (int k = 0; k < 2; ++k) {
        // The first-storey shear of mechanism 1 is divided by section area. The node moments that
        // follow from it are the input of base_joints.
        r.q[k] = std::fabs(aawl[0]) > 0.00001
                     ? static_cast<float>(h.ktd[0].Pi1[k] / aawl[0] * a[i].section)
                     : 0.0f;
        for (int e = 0; e < 2; ++e)
          r.mus[k][e] = static_cast<float>(r.q[k] * r.mek_l[e] / 1000.0 + r.muf[k][e]);
      }
      pcw_write(a[i], r);
    }
    base_joints(a, n, h);
    for (int i = 0; i < n; ++i) {
      if (!pier_of_stage(a[i], h) || a[i].level != h.nb + 1) continue;
      ckw_pcw_rec r = pcw_read(a[i]);
      for (int k = 0; k < 2; ++k) {
        // Must be taken now: base_joints runs again further down and replaces mcs, while inmu[1]
        // keeps the values that belong to mechanism 2.
        r.inmu[1][k] = r.mcs[k][1] + r.mb[k];
        sw3[k] += r.mcs[k][1];
      }
      pcw_write(a[i], r);
    }
    // Mechanism 2: the base moments after the joints.
    const double dn2 = c.others != 0 ? ht.SB[d] : ht.SA[d];
    // The beam part sw2 is unchanged from mechanism 1. A line with elements other than piers uses
    // the heights that include the base drop, others those without.
    mechanism(h, aawl, d, sw3, sw2, dn2, alph2, mw2, &hcap_line_storey::Pi2);
    for (int i = 0; i < n; ++i) {
      if (!pier_of_stage(a[i], h)) continue;
      ckw_pcw_rec r = pcw_read(a[i]);
      wall_ultimate(r, section_of(a[i]), a[i], h, aawl);
      pcw_write(a[i], r);
    }
    // top_joints goes first because it clears the base ends of marked piers. The second
    // base_joints works with the node moments from wall_ultimate, and stack_moments then
    // overwrites the joints that have no beams.
    top_joints(a, n, h);
    base_joints(a, n, h);
    stack_moments(line, a, n, h);
    // Beam shear at the mechanism, amplified, against the ultimate shear strength; then the
    // pier shear at the mechanism against the ultimate shear strength.
    ghan_rec gh{};
    calc_read(WF_GHAN, 0, 1, &gh);
    for (int i = 0; i < n; ++i) {
      if (!beam_of_stage(a[i], h)) continue;
      ckw_pcg_rec g = pcg_read(a[i]);
      const kw_gdaw_rec gd = beam_section_of(a[i]);
      if (gh.bond_check != 0 && bond_check(g, gd, a[i])) ++h.bond_ng[g.hoko == 0 ? 0 : 1];
      bool failed = false;
      for (int k = 0; k < 2; ++k) {
        g.qm[k] = gd.span != 0 ? static_cast<float>((g.mcs[k][0] + g.mcs[k][1]) / (gd.span / 100.0))
                               : 0.0f;
        // Both ends hinged raises the factor from 1.1 to 1.2.
        g.alpha[k] = g.meka[k][0] && g.meka[k][1] ? 1.2f : 1.1f;
        for (int e = 0; e < 2; ++e) {
          // With alpha 1.1, q 50 and ql 10 the demand is 65, which fails against a qu of 60. The
          // test uses the flexural shear q; qm is only stored.
          g.han[k][e] = g.alpha[k] * g.q[k] + g.ql[e] > g.qu[k][e] ? 1 : 0;
          failed = failed || g.han[k][e] != 0;
        }
      }
      // Counted once per beam, however many ends or loadings fail.
      if (failed) ++h.beam_shear_ng[g.hoko == 0 ? 0 : 1];
      pcg_write(a[i], g);
    }
    for (int i = 0; i < n; ++i) {
      if (!pier_of_stage(a[i], h)) continue;
      ckw_pcw_rec r = pcw_read(a[i]);
      const int st = storey_of(a[i], h);
      const int e = a[i].dir != 0 ? 1 : 0;
      bool failed = false;
      for (int k = 0; k < 2; ++k) {
        // The pier's part of the line's load factor times the design shear: a moment of 200 over
        // 600 with Qud 300 gives 100.
        r.qw[k] = dn2 != 0 ? static_cast<float>(
                                 r.inmu[1][k] / dn2 *
                                 static_cast<float>(h.kid[static_cast<size_t>(st)].Qud[e]))
                           : 0.0f;
        if (r.qsu[k][0] < r.qw[k]) {
          comp_logf(sj("壁せん断破壊 階[%d]位置[%d]\n"), r.kai, r.iti + 1);
          // The log line appears for every shortfall, but the warning counter needs a storey of
          // kind 1 and a first storey higher than 0.5.
          if (storey_kind(h, st) == 1 && !h.kid.empty() && h.kid[0].H > 0.5) failed = true;
        }
      }
      pcw_write(a[i], r);
      wkai_rec wk{};
      // The same top-down position that hcap_load uses for the storey kind.
      calc_read(WF_WKAI, g_model.rcnt.nz - a[i].level, 1, &wk);
      h.kind_buffer = wk.kind;
      // Stored in the element and not in the capacity record, so it reaches the file with the
      // write at the end of the line.
      if (wk.kind == 1) a[i].q_ult = std::max(r.qw[0], r.qw[1]) * 1000.0f;
      if (failed) ++h.wall_shear_ng[r.hoko == 0 ? 0 : 1];
    }
    for (int s = 0; s < h.nkai; ++s)
      if (aawl[static_cast<size_t>(s)] != 0) ckw_tr_store(s, L, alph1, alph2, mw1, mw2, dn1, dn2);
    // Saves the record numbers and q_ult set in the local block; without this the capacity records
    // could not be found from the elements.
    calc_write(WF_WT_ELM, c.first, n, a);
  }
  storey_judgement();
  return 0;
}
