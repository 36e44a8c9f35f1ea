// Ground reaction and end moments of the foundation beams: for every beam of the wall frame
// that sits on the foundation, the ground pressure under its joints, the pile forces of its end
// footings and its member loads give one KW_FOGKM record of end moments, centre moment and
// shears per load case.
#include <algorithm>
#include <cmath>
#include <vector>

#include "common/numerics/frame/frame_work.h"
#include "common/recfile/memtrace.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/elm.h"
#include "common/recfile/records/lateral.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/memload.h"
#include "engine/control/calc_start.h"
#include "engine/control/elms.h"
#include "engine/control/tables.h"
#include "engine/foundation/found.h"
#include "engine/foundation/zcmft.h"
#include "common/memload/chkrsl.h"

namespace {

constexpr double kMinSpan = 0.000001;   // m
constexpr float kNoPressure = 0.00001f;  // kN/m2
constexpr float kFactorSet = 0.001f;     // a moment factor above this is given
constexpr double kMm = 1000.0;
constexpr uint8_t kFoundNumberKind = 13;  // number kind of the code-76 result: KMM entry

float f32(double v) { return std::isfinite(v) ? static_cast<float>(v) : 0.0f; }

}  // namespace

beam_ends fbeam_point_load(double L, double P, double a) {
  beam_ends r;
  if (!(L >= kMinSpan)) return r;
  const double b = L - a;
  r.MI = -P * a * b * b / (L * L);
  r.MJ = P * a * a * b / (L * L);
  r.RI = -P * b / L;
  r.RJ = P * a / L;
  r.M0 = P * a * b / L;  // the simple-beam moment under the load
  const double c = a < L / 2.0 ? a : b;
  r.defl = (3.0 * L * L - 4.0 * c * c) * c * P / 48.0;
  return r;
}

beam_ends beam_uniform_load(double L, double w) {
  beam_ends r;
  const double W = w * L;
  r.MI = -W * L / 12.0;
  r.MJ = W * L / 12.0;
  r.RI = -W / 2.0;
  r.RJ = W / 2.0;
  r.M0 = W * L / 8.0;
  r.defl = 5.0 * W * L * L * L / 384.0;
  return r;
}

double simple_moment(double L, double P, double a, double x) {
  if (!(L >= kMinSpan)) return 0.0;
  return P * std::min(x, a) * (L - std::max(x, a)) / L;
}

beam_ends beam_points_sum(double L, double P, int n) {
  beam_ends r;
  if (n < 2 || !(L >= kMinSpan)) return r;
  for (int i = 1; i < n; ++i) {
    const beam_ends p = fbeam_point_load(L, P, L * i / n);
    r.MI += p.MI;
    r.MJ += p.MJ;
    r.RI += p.RI;
    r.RJ += p.RJ;
    r.defl += p.defl;
  }
  // The largest moment among the inner points and the centre.
  auto at = [&](double x) {
    double m = 0.0;
    for (int i = 1; i < n; ++i) m += simple_moment(L, P, L * i / n, x);
    return m;
  };
  r.M0 = at(L / 2.0);
  for (int k = 1; k < n; ++k) {
    const double m = at(L * k / n);
    if (std::fabs(m) > std::fabs(r.M0)) r.M0 = m;
  }
  return r;
}

namespace {

// Moments of one load set from fixed-end values: end factors fI, fJ on the end moments.
void long_case(const beam_ends& e, const kmm_rec& k, float& endI, float& centre, float& endJ,
               float& q1, float& q2) {
  endI = f32(k.m_long[0] * e.MI);
  centre = f32(k.m_long[2] * e.MI + e.M0);
  endJ = f32(k.m_long[1] * e.MJ);
  q1 = f32(e.RI);
  q2 = f32(e.RJ);
}

void seismic_case(const beam_ends& e, const kmm_rec& k, double kI, double kJ, double sI, double sJ,
                  fog_case& c) {
  c.endI = f32(kI * e.MI * sI);
  c.centre = f32(k.m_long[2] * e.MI + e.M0);
  c.endJ = f32(kJ * e.MJ * sJ);
  c.q1 = f32(e.RI);
  c.q2 = f32(e.RJ);
}

// The member loads of one set added to a case (end values times the long-term end factors).
void add_loads(fog_case& c, const kmm_rec& k, float cI, float cJ, float m, float qI, float qJ) {
  c.endI = f32(c.endI + k.m_long[0] * cI);
  c.centre = f32(c.centre + k.m_long[2] * cI + m);
  c.endJ = f32(c.endJ + k.m_long[1] * cJ);
  c.q1 = f32(c.q1 + qI);
  c.q2 = f32(c.q2 + qJ);
}

fog_case column(const kw_fogkm_rec& f, int c) {
  return {f.endI[c], f.centre[c], f.endJ[c], f.q1[c], f.q2[c]};
}

void set_column(kw_fogkm_rec& f, int c, const fog_case& v) {
  f.endI[c] = v.endI;
  f.centre[c] = v.centre;
  f.endJ[c] = v.endJ;
  f.q1[c] = v.q1;
  f.q2[c] = v.q2;
}

}  // namespace

void fbeam_moments(int d, double L, const kmm_rec& kmm, const k_psan_rec& pI,
                   const k_psan_rec& pJ, int16_t fixI, int16_t fixJ, float B,
                   const kw_kjg_sat_rec* sat, bool snow, kw_fogkm_rec& fog) {
  const int dd = d == 1 ? 1 : 0;
  const double sI = kmm.m_seismic[0] >= 0.0f && fixI != 0 ? 0.5 : 1.0;
  const double sJ = kmm.m_seismic[1] >= 0.0f && fixJ != 0 ? 0.5 : 1.0;
  const double kI = std::fabs(static_cast<double>(kmm.m_seismic[0]));
  const double kJ = std::fabs(static_cast<double>(kmm.m_seismic[1]));
  const double e = kmm.arm;
  // Pile-head moment and shear per pile for the two loading directions, piles resisting.
  auto M = [dd](const k_psan_rec& p, int o) { return static_cast<double>(p.head_m[dd][3 * o]); };
  auto Q = [dd](const k_psan_rec& p, int o) { return static_cast<double>(p.head_q[dd][3 * o]); };
  auto np = [dd](const k_psan_rec& p) { return static_cast<double>(p.np[3 * dd]); };
  const int n = kmm.spans;
  if (n == 1) {
    for (int o = 0; o < 2; ++o) {
      const double mI = -(M(pI, o) * np(pI) - Q(pI, o) * np(pI) * e);
      const double mJ = -(M(pJ, o) * np(pJ) - Q(pJ, o) * np(pJ) * e);
      fog_case& c = o == 0 ? fog.head1 : fog.head2;
      c.endI = f32(mI * kI * sI);
      c.endJ = f32(mJ * kJ * sJ);
      c.centre = f32((static_cast<double>(c.endJ) - c.endI) / 2.0);
      c.q1 = c.q2 = f32(L >= kMinSpan ? (static_cast<double>(c.endI) + c.endJ) / L : 0.0);
    }
  } else if (n > 1) {
    fog_case c;
    long_case(beam_points_sum(L, -pI.NL[0] - pI.wf[0], n), kmm, c.endI, c.centre, c.endJ, c.q1, c.q2);
    set_column(fog, 0, c);
    if (snow) {
      long_case(beam_points_sum(L, fog.pile_snow, n), kmm, c.endI, c.centre, c.endJ, c.q1, c.q2);
      set_column(fog, 1, c);
    }
    seismic_case(beam_points_sum(L, -pI.Nk[dd][0], n), kmm, kI, kJ, sI, sJ, c);
    set_column(fog, 2, c);
    seismic_case(beam_points_sum(L, -pI.Nk[dd][3], n), kmm, kI, kJ, sI, sJ, fog.seismic2);
    for (int o = 0; o < 2; ++o) {
      const double f = -(M(pI, o) - Q(pI, o) * e);
      fog_case& h = o == 0 ? fog.head1 : fog.head2;
      h.endI = f32(kI * f * sI);
      h.centre = f32(f / 2.0);
      h.endJ = f32(kJ * f * sJ);
      h.q1 = h.q2 = f32(L >= kMinSpan ? 2.0 * f / L : 0.0);
    }
  }
  // Ground reaction under the beam.
  if (fog.Sig[0] != 0.0f) {
    const beam_ends u = beam_uniform_load(L, -static_cast<double>(fog.Sig[0]) * B);
    fog_case c = column(fog, 0);
    c.endI = f32(c.endI + kmm.m_long[0] * u.MI);
    c.centre = f32(c.centre + kmm.m_long[2] * u.MI + u.M0);
    c.endJ = f32(c.endJ + kmm.m_long[1] * u.MJ);
    c.q1 = f32(c.q1 + u.RI);
    c.q2 = f32(c.q2 + u.RJ);
    set_column(fog, 0, c);
  }
  // Member loads of the foundation beam.
  if (sat && sat->flag != 0) {
    fog_case c = column(fog, 0);
    add_loads(c, kmm, sat->C[0], sat->C[1], sat->M, sat->Q[0], sat->Q[1]);
    set_column(fog, 0, c);
    c = column(fog, 2);
    add_loads(c, kmm, sat->C_more[0][0], sat->C_more[0][1], sat->M_more[0], sat->Q_more[0][0],
              sat->Q_more[0][1]);
    set_column(fog, 2, c);
    add_loads(fog.head1, kmm, sat->C_more[0][0], sat->C_more[0][1], sat->M_more[0],
              sat->Q_more[0][0], sat->Q_more[0][1]);
    add_loads(fog.seismic2, kmm, sat->C_more[1][0], sat->C_more[1][1], sat->M_more[1],
              sat->Q_more[1][0], sat->Q_more[1][1]);
    add_loads(fog.head2, kmm, sat->C_more[1][0], sat->C_more[1][1], sat->M_more[1],
              sat->Q_more[1][0], sat->Q_more[1][1]);
  }
  beam_ends u1;
  if (fog.Sig[1] != 0.0f) {
    u1 = beam_uniform_load(L, -static_cast<double>(fog.Sig[1]) * B);
    fog_case c;
    long_case(u1, kmm, c.endI, c.centre, c.endJ, c.q1, c.q2);
    set_column(fog, 2, c);
  }
  if (fog.Sig[2] != 0.0f) {
    const beam_ends u2 = beam_uniform_load(L, -static_cast<double>(fog.Sig[2]) * B);
    seismic_case(u2, kmm, kI, kJ, 1.0, 1.0, fog.seismic2);
    progress_linef("MR = %f * %f = %f\n", u1.MJ, static_cast<double>(kmm.m_long[1]),
                   u1.MJ * kmm.m_long[1]);
  }
}

namespace {

struct joint_ctx {
  const wt_elm_rec* e;
  const wtjt_rec* j;
  const kw_kjg_sat_rec* sat;
};

bool edge_along_y(int x, int y) { return y_edge_cell(x, y); }

elm_atm* joint_member(const wtjt_rec& j) {
  const idseg_rec* c = model_cell(g_model, j.x, j.y, j.level);
  if (!c || c->kind != CELL_EDGE || c->element < 0 || c->element >= calc_tables().elements)
    return nullptr;
  elm_rec* el = ELMS(j.x, j.y, j.level);
  if (!el || j.sub < 0 || j.sub >= std::min<int>(el->N, ELM_MEMBERS)) return nullptr;
  return &el->atm[j.sub];
}

// The entry's footing, its FTS_SUI and K_PSAN records; false when one cannot be read.
bool end_load(int16_t ksl, kslist_rec& k, ftftin_rec& ft, ftoutp_rec& o, k_psan_rec& ps) {
  fts_sui_rec s{};
  return ksl > 0 && calc_read(WF_KSLIST, ksl - 1, 1, &k) == 1 && k.ftftin > 0 &&
         calc_read(WF_FTFTIN, k.ftftin - 1, 1, &ft) == 1 && k.footing > 0 &&
         calc_read(WF_FTOUTP, k.footing - 1, 1, &o) == 1 && o.ssui > 0 &&
         calc_read(WF_FTS_SUI, o.ssui - 1, 1, &s) == 1 && o.psan > 0 &&
         calc_read(WF_K_PSAN, o.psan - 1, 1, &ps) == 1;
}

// Average ground pressure of the column records at the joint's cell, else at the neighbouring
// grid nodes along the frame; 0 when there are none.
float joint_pressure(const wtjt_rec& j, int dir) {
  const int32_t n = wfc_rcnt(WF_KW_BTBN);
  auto scan = [&](bool neighbours, int& hits) {
    double sum = 0.0;
    hits = 0;
    for (int32_t t = 0; t < n; ++t) {
      kw_btb_rec r{};
      if (calc_read(WF_KW_BTBN, t, 1, &r) != 1) break;
      if (std::fabs(r.pressure) < kNoPressure && calc_read(WF_KW_BTB, t, 1, &r) != 1) break;
      bool hit;
      if (!neighbours)
        hit = r.x == j.x && r.y == j.y && r.z == j.level;
      else if (dir == 0)
        hit = r.y == j.y && r.z == j.level && (r.x == j.x - 2 || r.x == j.x + 2);
      else
        hit = r.x == j.x && r.z == j.level && (r.y == j.y - 2 || r.y == j.y + 2);
      if (!hit) continue;
      sum += r.pressure;
      ++hits;
    }
    return hits ? static_cast<float>(sum / hits) : 0.0f;
  };
  int hits = 0;
  const float here = scan(false, hits);
  return hits ? here : scan(true, hits);
}

int fog_member_set(const joint_ctx& ctx, kw_fogkm_rec& fog) {
  elm_atm* m = joint_member(*ctx.j);
  const int16_t kmm_no = m ? m->ov_f86 : 0;  // the member's KMM entry
  if (!m || !(m->P & ATM_GIRDER) || kmm_no <= 0) return -1;
  const int d = edge_along_y(ctx.j->x, ctx.j->y) ? 1 : 0;
  snows_rec snows{};
  kmm_rec kmm{};
  kslist_rec k{};
  ftftin_rec ftI{}, ftJ{};
  ftoutp_rec oI{}, oJ{};
  k_psan_rec pI{};
  if (calc_read(WF_SNOWS, 0, 1, &snows) != 1 || calc_read(WF_KMM, kmm_no - 1, 1, &kmm) != 1 ||
      !end_load(kmm.kslist[0], k, ftI, oI, pI))
    return -1;
  k_psan_rec pJ = pI;
  fog.head1.endI = fog.head2.endI = -pI.head_m[d][0];
  fog.head1.centre = fog.head2.centre = -pI.head_m[d][3];
  if (kmm.spans == 1 && kmm.kslist[1] > 0) {
    if (!end_load(kmm.kslist[1], k, ftJ, oJ, pJ)) return -1;
    fog.head2.endI = -pJ.head_m[d][0];
    fog.head2.centre = -pJ.head_m[d][3];
  }
  // The pile forces of the Order's combinations: NL per pile is the long-term one (with the
  // long-term snow of a multi-snow area), the seismic ones are increments over it with their
  // snow share (K_PSAN), and the snow column's is NL with the rest of the short-term snow:
  // (1.0 - 0.7) S per pile in a multi-snow area, S in a general area.
  const load_combos lc = load_combos_of(snows);
  fog.pile_long = -pI.NL[0];
  fog.pile_snow = 0.0f;
  const bool snow = lc.has[CB_SNOW];
  if (snow && pI.n[0] > 0)
    fog.pile_snow = f32(-lc.on_total(CB_SNOW) * static_cast<double>(oI.NS) / pI.n[0]);
  const double L = fog.L;
  const float B = d == 0 ? ftI.size_y : ftI.size_x;
  fbeam_moments(d, L, kmm, pI, pJ, ctx.e->beam_left, ctx.e->beam_right, B, ctx.sat, snow, fog);
  int32_t& counter = found().fog_counter;
  if (m->fogkm == 0) m->fogkm = static_cast<int16_t>(counter);
  fog.kmm = kmm_no;
  fog.spans = kmm.spans;
  if (calc_write(WF_KW_FOGKM, counter - 1, 1, &fog) != 0) return -1;
  ++counter;
  return 0;
}

// One beam of the wall frame; -1 when a KMM or KSLIST record cannot be read.
int beam_reactions(int32_t er, wt_elm_rec& e, int& last) {
  const int joints = std::clamp<int>(e.joints, 0, WT_JOINTS);
  std::vector<wtjt_rec> jt(static_cast<size_t>(joints));
  if (joints > 0 && calc_read(WF_WTJT, e.joint_first, joints, jt.data()) < 0) return 0;
  kw_fogkm_rec fog{};
  fog.L = f32(std::fabs(static_cast<double>(e.cl_end[0]) - e.cl_start[0]) / kMm);
  const int dir = e.dir == 0 ? 0 : 1;
  for (const wtjt_rec& j : jt) {
    fog.Sig[0] = joint_pressure(j, dir);
    elm_atm* m = joint_member(j);
    const int16_t kmm_no = m ? m->ov_f86 : 0;
    kmm_rec kmm{};
    if (kmm_no > 0) {
      if (calc_read(WF_KMM, kmm_no - 1, 1, &kmm) != 1) return -1;
      if ((e.nb_left == 0 && std::fabs(kmm.m_long[0]) > kFactorSet) ||
          (e.nb_right == 0 && std::fabs(kmm.m_long[1]) > kFactorSet)) {
        const ml_cell cell{j.x, j.y, j.level};
        // The result names the KMM entry (chkrsl_add takes the 0-based index).
        chkrsl_add(CHK_FOUND, &cell, 1, static_cast<int16_t>(kmm_no - 1), 0.0, kFoundNumberKind);
      }
      if (kmm.kslist[0] > 0) {
        kslist_rec k{};
        if (calc_read(WF_KSLIST, kmm.kslist[0] - 1, 1, &k) != 1) return -1;
        if (k.found_kind == 1 && k.dkiso > 0) {
          trace_msgf("BEFORE fog.Sig= %8.3f %8.3f %8.3f\n", static_cast<double>(fog.Sig[0]),
                     static_cast<double>(fog.Sig[1]), static_cast<double>(fog.Sig[2]));
          t_dkiso_rec t{};
          if (calc_read(WF_T_DKISO, k.dkiso - 1, 1, &t) == 1 && t.Bx > 0.0f && t.By > 0.0f) {
            fog.Sig[0] = t.sig.long_term(0);
            fog.Sig[1] = t.sig.seismic(0, 0);
            fog.Sig[2] = t.sig.seismic(0, 1);
            trace_msgf("SET    fog.Sig= %8.3f %8.3f %8.3f\n", static_cast<double>(fog.Sig[0]),
                     static_cast<double>(fog.Sig[1]), static_cast<double>(fog.Sig[2]));
            fog.Sig[1] -= fog.Sig[0];
            fog.Sig[2] -= fog.Sig[0];
            trace_msgf("AFTER  fog.Sig= %8.3f %8.3f %8.3f\n", static_cast<double>(fog.Sig[0]),
                     static_cast<double>(fog.Sig[1]), static_cast<double>(fog.Sig[2]));
          }
        }
      }
    }
    kw_kjg_sat_rec sat{};
    if (m && calc_read(WF_KW_KJG_SAT, m->FRD, 1, &sat) != 1) sat = kw_kjg_sat_rec{};
    last = fog_member_set({&e, &j, &sat}, fog);
    if (last != 0) continue;
    wt_elm_rec again{};
    if (calc_read(WF_WT_ELM, er, 1, &again) != 1) continue;
    again.fogkm = m->fogkm;
    if (calc_write(WF_WT_ELM, er, 1, &again) == 0) break;
  }
  return 0;
}

}  // namespace

int ground_reaction_calc() {
  found().fog_counter = 1;
  calc_tables_state& t = calc_tables();
  for (int32_t i = 0; t.elm && i < t.elements; ++i)
    for (elm_atm& a : t.elm[i].atm) a.fogkm = 0;
  wfc_clear(WF_KW_FOGKM);
  const int32_t nctl = wfc_rcnt(WF_WT_CTL);
  std::vector<wt_ctl_rec> ctl;
  try {
    ctl.resize(static_cast<size_t>(std::max(nctl, 0)));
  } catch (const std::bad_alloc&) {
    comp_log("Malloc Error : WT_CTL\n");
    return -1;
  }
  if (nctl > 0) calc_read(WF_WT_CTL, 0, nctl, ctl.data());
  int last = 0;
  for (const wt_ctl_rec& c : ctl) {
    const int32_t n = std::max(0, c.piers + c.others);
    for (int32_t i = 0; i < n; ++i) {
      const int32_t er = c.first + i;
      wt_elm_rec e{};
      if (calc_read(WF_WT_ELM, er, 1, &e) != 1) continue;
      e.fogkm = 0;
      calc_write(WF_WT_ELM, er, 1, &e);
      if (e.kind == 0 || e.joints <= 0) continue;
      if (beam_reactions(er, e, last) != 0) return -1;
    }
  }
  return last;
}
