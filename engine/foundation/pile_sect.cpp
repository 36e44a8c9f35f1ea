// Pile section design: the pile-head forces of the horizontal step (FTS_SUI) checked against
// the sections of every pile specification of every pile footing in both directions, one
// K_PSAN record per footing: prestressed concrete piles by their edge stresses and the
// diagonal-tension shear, steel pipes by their steel stresses, PRC piles by their allowable
// moment, cast-in-place piles by the main bars they need. Gravitational units (t, t m,
// kgf/cm2, cm).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "common/numerics/frame/frame_work.h"
#include "common/numerics/pile_circ.h"
#include "common/numerics/pile_hollow.h"
#include "common/numerics/pile_ring.h"
#include "common/numerics/rebar.h"
#include "common/recfile/memtrace.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/limits.h"
#include "common/recfile/records/masters.h"
#include "engine/control/calc_io.h"
#include "engine/control/calc_start.h"
#include "engine/foundation/found.h"
#include "engine/foundation/pile_allow.h"
#include "engine/foundation/pile_sect.h"
#include "engine/foundation/prc.h"
#include "engine/foundation/si_conv.h"
#include "engine/foundation/zcmft.h"
#include "platform/plat_text.h"

namespace {

// The NG code into the list (once per footing) with its message; the verdict -1.
void ng_note(int code, psan_work& w) {
  // The verdict is set before the duplicate test, so a repeated code still leaves the footing NG.
  // The list ends at its first 0; with all eight places taken a new code is reported but not
  // stored.
  k_psan_rec& p = w.psan;
  p.verdict = -1;
  int s = 0;
  while (s < 8 && p.ng[s] != 0) ++s;
  for (int i = 0; i < s; ++i)
    if (p.ng[i] == code) return;
  progress_linef(sj(code == 11 ? "Y[%3d] X[%3d] 算定 ( NG ) 曲げ  耐力不足\n"
                               : "Y[%3d] X[%3d] 算定 ( NG ) せん断耐力不足\n"),
                 static_cast<int>(w.sui.y), static_cast<int>(w.sui.x));
  if (s < 8) p.ng[s] = static_cast<uint8_t>(code);
}

// The value of larger magnitude with its sign kept, a on a tie: -50 and 40 give -50.
double edge_pick(double a, double b) { return std::fabs(b) > std::fabs(a) ? b : a; }


// Main bars of a cast-in-place pile from specification 0 of the image: 0, or -1 when the
// shear check fails or there is no diameter.
int cast_bar_design(int plist, k_psan_rec& p) {
  // The inputs are read back from the record, so pile_seg_check must have stored the diameter,
  // axial forces, moments, QD and sfs before the call. Lengths go from mm to cm.
  if (p.D[0] < 0.0001f) return -1;
  const zcmft_rec& z = zcmft();
  const ftpil_rec* pl = z.plst.at(plist - 1);
  if (!pl) return -1;
  const double dt = pl->cover / 10.0;
  const double D = p.D[0] / 10.0, area = KOBU_PI * (D / 2) * (D / 2);
  const int s = p.dia_no[0] - 1;
  int32_t count[2][2] = {};
  bool shear_ok = true;
  for (int k = 0; k < 2; ++k) {
    // Three axial forces per pile in kgf: long-term, then long-term plus the increment of each
    // sense of the earthquake (index 0 and its opposite at 3).
    const double N0 = (p.NL[0] + p.wf[0]) * 1000.0;
    const double N1 = (p.NL[0] + p.Nk[k][0] + p.wf[0]) * 1000.0;
    const double N2 = (p.NL[0] + p.Nk[k][3] + p.wf[0]) * 1000.0;
    const double Mpos[2] = {std::fabs(p.head_m[k][0]) * 100000.0, std::fabs(p.lm_m[k][0]) * 100000.0};
    // Pass 0 designs the head with bar_head and the head moment, pass 1 the middle with bar_mid
    // and the largest moment along the pile. An invalid diameter number skips both and leaves the
    // counts at 0.
    for (int i = 0; i < 2 && s >= 0 && s < FTPIL_SIZES; ++i) {
      pile_allow_rec a{};
      a.v[PA_FC] = p.Fc[0];
      pile_allow_set(PK_CAST, plist, a);
      const ftpil_size_rec& e = pl->size[0][s];
      const int32_t size = i == 0 ? e.bar_head : e.bar_mid;
      const double pg_min = pl->bar_ratio_min / 100.0;
      mtetsu_rec mt{};
      // Without a readable bar steel there are no allowable stresses, so this position keeps a
      // count of 0.
      if (pl->bar_steel < 1 || calc_read(WF_MTETSU, pl->bar_steel - 1, 1, &mt) != 1) continue;
      const double ftL = grav_stress(mt.ft_long / 100.0), ftS = grav_stress(mt.ft_short / 100.0);
      ring_design r[3];
      ring_pg_design(D, dt, 15, a.v[PA_CONC_FC_L], ftL, N0, 0, 1, size, pg_min, r[0]);
      ring_pg_design(D, dt, 15, a.v[PA_CONC_FC_S], ftS, N1, Mpos[i], 1, size, pg_min, r[1]);
      ring_pg_design(D, dt, 15, a.v[PA_CONC_FC_S], ftS, N2, Mpos[i], 1, size, pg_min, r[2]);
      // The bars must serve all three load cases, so the largest count governs; the long-term case
      // carries no moment.
      count[k][i] = std::max({r[0].count, r[1].count, r[2].count});
      const double ag = rebar_area(count[k][i], size);
      p.ftL[i] = static_cast<float>(ftL), p.ftS[i] = static_cast<float>(ftS);
      p.pg[k][i] = static_cast<float>(D < 0.0001 ? 0.0 : ag / area * 100.0);
      p.ag[k][i] = static_cast<float>(ag);
      p.bar_size[i] = static_cast<uint8_t>(size);
    }
    // The peak shear stress of a solid circle is 4/3 of its average: 30 t on a 100 cm pile gives
    // 4/3 · 30000 / 7854 = 5.1 kgf/cm2.
    const double tau = area < 0.0001 ? 0.0 : std::fabs(4.0 / 3.0 * p.QD[k][0] * 1000.0 / area);
    p.tmax[k][0] = static_cast<float>(tau);
    if (tau > p.sfs) shear_ok = false;
  }
  for (int i = 0; i < 2; ++i) {
    // One cage serves both directions, so the larger count is kept.
    const int32_t c = std::max(count[0][i], count[1][i]);
    // The field is one byte wide; a count of 256 or more is stored as 0 instead of wrapping to a
    // small number.
    p.bar_count[i] = static_cast<uint8_t>(c >= 256 ? 0 : c);
    p.spacing[i] = static_cast<float>((D - 2 * dt) * KOBU_PI / (c + 1) * 10.0);
  }
  p.dt = static_cast<float>(dt);
  return shear_ok ? 0 : -1;
}

}  // namespace

// The shear stress at which the principal tension under the compression sg reaches its limit, with
// sd as half the added term: sg = 40 and sd = 9 give 0.5 · sqrt(58² - 40²) = 21. When the
// difference is negative the result is negative too, so the callers' test ta <= tmax turns NG for
// a shear of zero or more.
double phc_tau_a(double sg, double sd) {
  const double a = (sg + 2 * sd) * (sg + 2 * sd), b = sg * sg;
  const double t = 0.5 * std::sqrt(std::fabs(a - b));
  return a < b ? -t : t;
}

// Checks specification l in direction k and adds its results to the footing's record. The return
// is 0 for an NG as well: the outcome travels in verdict, ng and incomplete.
int pile_seg_check(int kind, int k, int l, psan_work& w) {
  const zcmft_rec& z = zcmft();
  const fts_sui_rec& s = w.sui;
  k_psan_rec& p = w.psan;
  const int n = s.hon[l];
  if (n == 0) return 0;
  // Numbers in the records count from 1, so a 0 becomes -1 here and is caught by the range test
  // below.
  const int si = s.kei_no[l] - 1;
  const int plist = w.pile_list;
  const ftpil_rec* pl = plist >= 1 ? z.plst.at(plist - 1) : nullptr;
  const int g = pl ? pl->master - 1 : -1, i = pl ? pl->entry[l] - 1 : -1, t = pl ? pl->group[l] - 1 : -1;
  const pmas_item* m = pile_master_item(g, t, i);
  // A specification that cannot be traced to its master item marks the footing incomplete and adds
  // no stresses.
  if (si < 0 || si >= FTPIL_SIZES || !pl || g < 0 || i < 0 || t < 0 || !m) {
    p.incomplete = 1;
    return 0;
  }
  const ftpil_size_rec& e = pl->size[l][si];
  pile_allow_rec a{};
  // pile_allow_set works from these inputs, so they have to be in place before the call; the
  // allowable stresses are read from the same array afterwards.
  a.v[PA_FC] = m->f[PMAS_CONC_FC], a.v[PA_F] = m->f[PMAS_STEEL_FY], a.v[PA_SIGMA_E] = m->f[PMAS_PRESTRESS];
  a.v[PA_T] = m->size(si, PMAS_THICK), a.v[PA_D] = e.dia;
  a.v[PA_CORR_OUT] = m->f[PMAS_CORR_OUT], a.v[PA_CORR_IN] = m->f[PMAS_CORR_IN];
  pile_allow_set(kind, plist, a);
  const double D = s.kei[l] / 10.0, r = D / 2;
  const double Ae = e.area, Ie = to_sig_digits(7, e.inertia), se = a.v[PA_SIGMA_E];
  // From t m to kgf cm: M1 is the head moment, M2 the largest along the pile.
  const double M1 = std::fabs(s.head_moment[k][l]) * 100000.0, M2 = std::fabs(s.mmax[k][l]) * 100000.0;
  const double th = a.v[PA_T] / 10.0, ts = m->size(si, 16) / 10.0;
  const double co = a.v[PA_CORR_OUT] / 10.0, ci = a.v[PA_CORR_IN] / 10.0;
  const s_kihon_rec* sk = w.shon > 0 ? z.skihon.at(w.shon - 1) : nullptr;
  const s_kihon_rec none{};
  // A footing without its load record is checked with zero axial loads.
  if (!sk) sk = &none;
  // The two increments of direction k sit at 2k and 2k + 1. With NL 300, Wf 20, increments of 80
  // and -80 and 4 piles, Nmax is 100000 kgf and Nmin 60000 kgf per pile.
  const double Na = sk->Wf[l] + sk->NL + sk->inc[2 * k], Nb = sk->Wf[l] + sk->NL + sk->inc[2 * k + 1];
  const double Nmax = std::max(Na, Nb) / n * 1000.0, Nmin = std::min(Na, Nb) / n * 1000.0;
  const ftkyopi_rec* ky = z.kyopi.at(0);
  // Steel pipes and SC piles take 2; the others take the factor of the ftkyopi record, or 1 when
  // it is absent or zero.
  const double alpha = kind == PK_STEEL_PIPE || kind == PK_SC ? 2.0 : ky && ky->pile_alpha != 0.0f ? ky->pile_alpha : 1.0;
  const double Q = s.shear[k][l], QD = Q * alpha;
  // First moment of half the hollow section about its centre line: r = 30 and th = 9 give 2/3 ·
  // (27000 - 9261) = 11826 cm3.
  const double So = 2.0 / 3.0 * (r * r * r - (r - th) * (r - th) * (r - th));
  // The smallest axial force is used because less compression leaves less resistance to diagonal
  // tension.
  const double sg = Nmin / Ae + se, sd = a.v[PA_CONC_DIAG_S];
  const double fc = a.v[PA_CONC_FC_S], fb = a.v[PA_CONC_FB_S];
  double st = 0, sc = 0, st2 = 0, sc2 = 0, ta = 0, tmax = 0, As = 0, Mamin = 0, Mamax = 0;
  double rt = p.r_t[k][l], rc = p.r_c[k][l], rs = 0;
  bool bend_ng = false, shear_ng = false;
  // The head moment M (t m) against the allowable moments at the largest and the smallest
  // axial force: NG from a ratio of 1 or where the section carries none.
  auto judge_moment = [&](double M) {
    if (Mamax == 0 || std::fabs(M / Mamax) >= 1) bend_ng = true;
    if (Mamin == 0 || std::fabs(M / Mamin) >= 1) bend_ng = true;
    // For the kinds judged by moment, st and sc carry allowable moments in t m, not edge stresses.
    st = Mamin, sc = Mamax;
    if (Mamin != 0) rt = std::fabs(M / Mamin);
    if (Mamax != 0) rc = std::fabs(M / Mamax);
  };
  switch (kind) {
    case PK_PHC_DRIVEN:
    case PK_PHC_BORED:
    case PK_NODE: {
      // Compression is positive and takes the largest axial force; the tension edge below takes
      // the smallest. The prestress counts in both.
      const double c1 = r * M1 / Ie + Nmax / Ae + se, c2 = r * M2 / Ie + Nmax / Ae + se;
      sc = edge_pick(c1, c2), sc2 = c2;
      if (std::fabs(sc / fc) >= 1) bend_ng = true;
      const double t1 = -r * M1 / Ie + Nmin / Ae + se, t2 = -r * M2 / Ie + Nmin / Ae + se;
      st2 = t2;
      // Tension is negative here, so a compressed edge gives a negative ratio and passes: -12
      // against fb = 20 gives 0.6, +20 gives -1.
      const double r1 = t1 / -fb, r2 = t2 / -fb;
      const bool n1 = r1 >= 1, n2 = r2 >= 1;
      // The depth value replaces the head value only if it alone fails, or if both fail and its
      // ratio is larger.
      st = (n2 && !n1) || (n1 && n2 && r2 > r1) ? t2 : t1;
      if (n1 || n2) bend_ng = true;
      ta = phc_tau_a(sg, sd);
      tmax = QD * 1000.0 * So / (2 * th * Ie);
      if (ta <= tmax) shear_ng = true;
      rt = st / -fb, rc = std::fabs(sc / fc), rs = tmax / ta;
      break;
    }
    case PK_STEEL_PIPE: {
      const double c1 = (r - co) * M1 / Ie + Nmax / Ae, c2 = (r - co) * M2 / Ie + Nmax / Ae;
      sc = edge_pick(c1, c2), sc2 = c2;
      if (std::fabs(sc / a.v[PA_STEEL_C_S]) >= 1) bend_ng = true;
      // The sign is turned against the PHC case: bending tension is positive and the axial force
      // reduces it.
      const double t1 = (r - co) * M1 / Ie - Nmin / Ae, t2 = (r - co) * M2 / Ie - Nmin / Ae;
      st = edge_pick(t1, t2), st2 = t2;
      if (std::fabs(st / a.v[PA_STEEL_B_S]) >= 1) bend_ng = true;
      As = KOBU_PI * (r - co) * (r - co) - KOBU_PI * (r - th - ci) * (r - th - ci);
      // The peak shear of a thin ring is twice its average. Q is used and not QD, which already
      // holds that factor of 2.
      tmax = 2 * Q * 1000.0 / As;
      ta = a.v[PA_STEEL_SHEAR_S];
      if (ta <= tmax) shear_ng = true;
      rt = std::fabs(st / a.v[PA_STEEL_B_S]), rc = std::fabs(sc / a.v[PA_STEEL_C_S]), rs = tmax / ta;
      break;
    }
    case PK_SC: {
      hollow_section h;
      h.D = D, h.ts = ts, h.tw = th, h.Ec = e.e_conc * 1000.0, h.Es = e.e_steel * 1000.0;
      h.fc = fc, h.fst = a.v[PA_STEEL_T_S], h.fsc = a.v[PA_STEEL_C_S], h.c_mm = co * 10;
      // Mamax and Mamin start at 0, and judge_moment takes a capacity still at 0 as NG.
      pile_hollow_mcap_tm(h, Nmax, Mamax);
      pile_hollow_mcap_tm(h, Nmin, Mamin);
      judge_moment(M1 / 100000.0);
      As = KOBU_PI * ((r - co) * (r - co) - (r - ts) * (r - ts));
      tmax = 2 * Q * 1000.0 / As;
      ta = a.v[PA_STEEL_SHEAR_S];
      if (ta <= tmax) shear_ng = true;
      rs = tmax / ta;
      break;
    }
    case PK_PRC: {
      pile_sec_rec sec{};
      sec[PS_D] = D, sec[PS_T] = th, sec[PS_AE] = Ae, sec[PS_I] = Ie;
      sec[PS_EC] = e.e_conc * 1000.0, sec[PS_EC_T] = m->f[PMAS_E_DEMOULD] * 1000.0;
      sec[PS_ES] = e.e_steel * 1000.0, sec[PS_FT] = fb, sec[PS_FC] = fc;
      sec[PS_EP] = m->f[PMAS_E_PC] * 1000.0, sec[PS_SPI] = m->size(si, PMAS_INIT_TENSION);
      // The class counts from 0 for the table search, and a kind2 of 0 also falls to class 0. If
      // no row matches, the message is written and the check goes on without the steel entries of
      // sec.
      const int cls = std::max(m->kind2 - 1, 0);
      prc_row row;
      if (prc_row_find(m->company, D, th, cls, row))
        sec[PS_AS] = row.As, sec[PS_RS] = row.rs, sec[PS_AP] = row.Ap, sec[PS_RP] = row.rp;
      else
        progress_line(prc_size_error(k, l, PK_PRC, cls, D, th).c_str());
      // One section is solved twice with only PS_N changed, so each PS_M has to be taken out
      // before the next call.
      sec[PS_N] = Nmax;
      pile_circ_mcap(sec);
      Mamax = sec[PS_M] / 100000.0;
      sec[PS_N] = Nmin;
      pile_circ_mcap(sec);
      Mamin = sec[PS_M] / 100000.0;
      judge_moment(M1 / 100000.0);
      ta = phc_tau_a(sg, sd);
      tmax = QD * 1000.0 * So / (2 * th * Ie);
      if (ta <= tmax) shear_ng = true;
      rs = tmax / ta;
      break;
    }
    default:
      break;
  }
  // Both flags are reported after the switch, so a pile can be noted for bending and for shear.
  if (bend_ng) ng_note(11, w);
  if (shear_ng) ng_note(12, w);

  // Into the record.
  auto f = [](double v) { return std::isfinite(v) ? static_cast<float>(v) : 0.0f; };
  // f turns an infinite or NaN value into 0, such as a ratio whose allowable stress is zero.
  p.kind[l] = static_cast<uint8_t>(kind);
  p.cls2[l] = static_cast<uint8_t>(m->kind2);
  p.try_ = s.y, p.ksl = s.x;
  p.L = s.L, p.D[l] = s.kei[l], p.t[l] = f(th * 10);
  p.sigma_e[l] = f(se), p.Fc[l] = f(a.v[PA_FC]), p.Ae[l] = f(Ae), p.As[l] = f(As), p.Ie[l] = f(Ie);
  p.So[l] = f(So);
  // These have one place per footing, not per specification, so the last specification checked
  // leaves its values.
  p.Ec = e.e_conc, p.Es = e.e_steel, p.F = f(a.v[PA_F]);
  p.fcL = f(a.v[PA_CONC_FC_L]), p.fcS = f(a.v[PA_CONC_FC_S]);
  if (kind == PK_SC) p.ts[l] = f(ts * 10);
  if (kind == PK_STEEL_PIPE || kind == PK_SC) p.corr[l][0] = f(co * 10);
  if (kind == PK_STEEL_PIPE) p.corr[l][1] = f(ci * 10);
  const bool phc = kind == PK_PHC_DRIVEN || kind == PK_PHC_BORED || kind == PK_NODE;
  if (phc) p.fb[l] = f(fb);
  if (phc || kind == PK_SC || kind == PK_PRC) p.fc[l] = f(fc);
  if (phc || kind == PK_PRC) p.sd[l] = f(sd);
  if (kind == PK_STEEL_PIPE || kind == PK_SC || kind == PK_PRC)
    p.fsc[l] = f(a.v[PA_STEEL_C_S]), p.ft[l] = f(a.v[PA_STEEL_T_S]), p.fs[l] = f(a.v[PA_STEEL_SHEAR_S]);
  if (kind != PK_CAST) p.ta[k][l] = f(ta);
  if (kind == PK_CAST) p.sfs = f(a.v[PA_CONC_SHEAR_S]);
  // The meaning depends on the kind: edge stresses for PHC and steel pipe, allowable moments for
  // SC and PRC, 0 for cast-in-place.
  p.st[k][l] = f(st), p.sc[k][l] = f(sc);
  if (kind != PK_SC) p.st2[k][l] = f(kind == PK_PRC || kind == PK_CAST ? 0 : st2);
  if (kind != PK_SC) p.sc2[k][l] = f(kind == PK_PRC || kind == PK_CAST ? 0 : sc2);
  p.sg[k][l] = f(sg);
  if (kind != PK_CAST) p.r_t[k][l] = f(rt), p.r_c[k][l] = f(rc), p.r_s[k][l] = f(rs);
  p.ng_depth[k][l] = s.ng_depth[k][l];
  p.Nkmin[k][l] = f(Nmin / 1000.0);
  p.NL[l] = f(sk->NL / n);
  p.wf[l] = f(sk->Wf[l] / n);
  if (s.linked == 1) {
    const ftoutp_rec* o = w.outp >= 0 ? z.outp.at(w.outp) : nullptr;
    if (o) {
      // Increments over NL per pile, as the pile count's rows take them: the seismic axial
      // force and the snow share of the earthquake's combination (pile_seismic_snow).
      const float nk1 = (k == 0 ? o->f40 : o->f44) / n;
      // The second sense of the earthquake has its own value; if it is practically zero, the first
      // is mirrored. With nk1 = 20 t, an empty value gives -20 plus snow, while -60 t on 4 piles
      // gives -15 plus snow.
      const float raw2 = k == 0 ? o->f356 : o->f360;
      const float snow = f(pile_seismic_snow(found_combos(), *o) / n);
      p.Nk[k][l] = nk1 + snow;
      p.Nk[k][3 + l] = (std::fabs(raw2) > 0.0001f ? raw2 / n : -nk1) + snow;
    }
  }
  // Places 3 to 5 hold the opposite sense of the earthquake, with the same size and reversed sign.
  p.head_m[k][l] = s.head_moment[k][l], p.head_m[k][3 + l] = -s.head_moment[k][l];
  p.lm_m[k][l] = s.mmax[k][l], p.lm_m[k][3 + l] = -s.mmax[k][l];
  p.head_q[k][l] = s.shear[k][l], p.head_q[k][3 + l] = -s.shear[k][l];
  p.QD[k][l] = f(QD);
  if (kind != PK_CAST) p.tmax[k][l] = f(tmax);
  p.sui_no = s.sui_no, p.list_no = s.lst_no;
  p.dia_no[l] = p.dia_no2[l] = s.kei_no[l];
  p.n[l] = static_cast<int16_t>(n);
  p.np[3 * k + l] = s.resisting[k][l];
  // No resisting pile in either direction leaves the footing incomplete, though its stresses are
  // stored.
  if (s.resisting[0][l] == 0 && s.resisting[1][l] == 0) p.incomplete = 1;
  // This has to follow the storing above, which it reads back. It designs both directions on each
  // call: during direction 0 the fields of direction 1 are still zero, and the call in direction 1
  // replaces that result.
  if (kind == PK_CAST && cast_bar_design(plist, p) == -1) ng_note(12, w);
  // Only an untouched verdict becomes 1, so an NG from an earlier specification or direction
  // stays.
  if (p.verdict == 0) p.verdict = 1;
  return 0;
}

// Works in passes: collect the usable FTS_SUI records, number them, check them, then write the
// footing records and the FTOUTP records that point to them.
int pile_section_design(int mode) {
  (void)mode;
  zcmft_rec& z = zcmft();
  // Cleared before the count is tested, so a run without data leaves no results of an earlier run.
  wfc_clear(WF_K_PSAN);
  const int32_t n = wfc_rcnt(WF_FTS_SUI);
  if (n <= 0) {
    trace_msg("!! --- No Data ---\n");
    return 0;
  }
  std::vector<psan_work> w;
  w.reserve(static_cast<size_t>(n));
  for (int32_t j = 0; j < n; ++j) {
    psan_work x{};
    if (calc_read(WF_FTS_SUI, j, 1, &x.sui) != 1) continue;
    if (x.sui.okf != 0) continue;
    x.outp = -1;
    if (x.sui.linked == 1) {
      const int f = x.sui.outp - 1;
      const ftoutp_rec* o = f >= 0 ? z.outp.at(f) : nullptr;
      // A linked record whose FTOUTP entry is not found is dropped; an unlinked one is kept but
      // gets no number below.
      if (!o) continue;
      x.outp = f;
      x.grp = o->grp;
      const cgrp_rec* g = z.cgrp.at(o->grp - 1);
      // Without a group the pile list is 0, and the checking loop then finds no specification for
      // the footing.
      x.pile_list = g ? static_cast<int8_t>(g->cg) : 0;
      x.shon = o->shon;
      const ftpil_rec* pl = x.pile_list > 0 ? z.plst.at(x.pile_list - 1) : nullptr;
      if (pl)
        for (int l = 0; l < 3; ++l)
          if (pl->entry[l] > 0) ++x.nseg;
    }
    w.push_back(x);
  }
  int32_t counter = 0;
  for (psan_work& x : w)
    if (x.sui.linked == 1 && x.outp >= 0) {
      // Numbers run from 1 without gaps over the linked records; 0 means no footing record. The
      // number is also put into the FTOUTP entry, which is written back at the end.
      x.psan_no = ++counter;
      z.outp.data[x.outp].psan = static_cast<int16_t>(counter);
    }
  int result = 0;
  for (psan_work& x : w) {
    if (x.psan_no == 0) continue;
    for (int k = 0; k < 2; ++k)
      // Every specification with a positive item number is checked.
      for (int l = 0; l < PILE_SPECS; ++l) {
        const ftpil_rec* pl = x.pile_list > 0 ? z.plst.at(x.pile_list - 1) : nullptr;
        if (!pl || pl->entry[l] <= 0) continue;
        const int kind = x.sui.kind[l];
        if (kind == PK_NONE) continue;
        // This kind is only reported in the progress output; no stresses are computed for it.
        if (kind == PK_TB) {
          progress_line("CCCC\n");
          continue;
        }
        if (pile_seg_check(kind, k, l, x) != 0) result = -1;
      }
  }
  wfc_clear(WF_K_PSAN);
  for (const psan_work& x : w)
    if (x.psan_no != 0) calc_write(WF_K_PSAN, x.psan_no - 1, 1, &x.psan);
  // The smaller count keeps the write inside both the file and the table in memory.
  const int32_t no = std::min(wfc_rcnt(WF_FTOUTP), z.outp.count);
  if (no > 0) calc_write(WF_FTOUTP, 0, no, z.outp.data);
  return result;
}
