// Secondary member checks: section, allowable stresses with the load-duration and snow
// factors, design loads of dead, live, snow and wind, moments, shears, stresses, deflections
// and their judgements, one KW_2JIZAI record per listed member.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/numerics/frame/frame_work.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/masters.h"
#include "engine/design/combos.h"
#include "engine/design/timber_mat.h"
#include "engine/column/nijizai.h"
#include "engine/design/velocity.h"
#include "engine/control/calc_io.h"
#include "engine/control/driver.h"
#include "platform/plat_text.h"

namespace {

constexpr double kSnowGiven = 0.0001;  // a snow load above this counts

float f32(double x) { return static_cast<float>(x); }

}  // namespace

void nijizai_member_check(const wk_2jizai_rec& in, kw_2jizai_rec& out) {
  const int kind = in.kind;
  wk_sunpo_rec size{};
  lumber_record(WF_WK_SUNPO, in.sunpo, size);
  double B = size.b / 10.0, D = size.d / 10.0;
  if ((kind == NK_STUD && in.swap6 == 1) || (kind != NK_STUD && in.swap == 1)) std::swap(B, D);
  if (B < 0 || D < 0) {
    progress_linef(sj("寸法エラー：材幅   = %8.3f (cm)\n"), B);
    progress_linef(sj("寸法エラー：材せい = %8.3f (cm)\n"), D);
    return;
  }

  // Strengths and allowable stresses (N/mm2).
  wk_kyodo_rec grade{};
  lumber_record(WF_WK_KYODO, in.kyodo, grade);
  const timber_grade g = timber_grade_of(grade);
  const double E = g.e;
  double kl = timber_duration_factor(TD_LONG), ks = timber_duration_factor(TD_SHORT);
  const double phi = glulam_size_factor(g.glulam, D);
  if (phi != 1.0)
    progress_linef(sj("集成材  B[%5.1f]cm D[%5.1f]cm 集成材調整係数=%.3f\n"), B, D, phi);
  const double Fc = g.fc * phi, Ft = g.ft * phi, Fb = g.fb * phi, Fs = g.fs * phi;
  const double shape_f = in.shear_form == 0.0f ? 1.0 : in.shear_form;
  const double creep_f = in.creep == 0.0f ? 1.0 : in.creep;
  const double bend_f = in.bending < 1.0f ? 1.0 : in.bending;
  double jc = 1, jb = 1, jt = 1, js = 1;
  const int kd = grade.grading == 2 ? size.kdkei_stud : size.kdkei;
  if (kd > 0) {
    wk_kdkei_rec adj{};
    lumber_record(WF_WK_KDKEI, kd, adj);
    if (!g.glulam) {
      jc = adj.fc;
      jb = adj.fb;
      jt = adj.ft;
      js = adj.fs;
    }
  }
  double fb_l = timber_allowable(Fb, TD_LONG, jb * bend_f), fb_s = timber_allowable(Fb, TD_SHORT, jb * bend_f);
  double fs_l = timber_allowable(Fs, TD_LONG, js), fs_s = timber_allowable(Fs, TD_SHORT, js);
  const double fc_l = timber_allowable(Fc, TD_LONG, jc), fc_s = timber_allowable(Fc, TD_SHORT, jc);
  const double ft_l = timber_allowable(Ft, TD_LONG, jt), ft_s = timber_allowable(Ft, TD_SHORT, jt);

  std::memcpy(out.name, in.name, sizeof out.name);
  std::memcpy(out.size_name, size.name, sizeof out.size_name);
  std::memcpy(out.grade_name, grade.name, sizeof out.grade_name);
  std::memcpy(out.remark, in.remark, sizeof out.remark);
  out.input_40 = in.defl_div;
  out.kind = static_cast<uint8_t>(kind);
  out.fc_base = f32(Fc);
  out.ft_base = f32(Ft);
  out.fb_base = f32(Fb);
  out.fs_base = f32(Fs);
  out.jc = f32(jc);
  out.jb = f32(jb);
  out.jt = f32(jt);
  out.js = f32(js);
  out.bending_factor = f32(bend_f);
  out.fc_l = f32(fc_l);
  out.fc_s = f32(fc_s);
  out.ft_l = f32(ft_l);
  out.ft_s = f32(ft_s);
  out.e = f32(E);
  out.size_factor = f32(phi);
  out.shape_factor = f32(shape_f);
  out.creep_factor = f32(creep_f);

  // Span, loads and the snow duration factors.
  const double L = (kind == NK_EAVES_RAFTER || kind == NK_CANTILEVER) ? in.cantilever : in.span;
  const double w = in.width, p = in.pitch;
  const bool no_floor_loads = kind == NK_STUD || kind == NK_WIND_BEAM;
  const bool no_snow = kind == NK_JOIST || kind == NK_STUD || kind == NK_WIND_BEAM;
  const double Wg = no_floor_loads ? 0 : in.dead, Wl = no_floor_loads ? 0 : in.live;
  const double Wld = no_floor_loads ? 0 : in.live_defl;
  // The snow loads as entered, as far as the Order's combinations of the snow region take them:
  // the long-term snow in a multi-snow area, the short-term snow where snow is considered.
  snows_rec snows{};
  if (calc_read(WF_SNOWS, 0, 1, &snows) != 1) snows = snows_rec{};
  const load_combos lc = load_combos_of(snows);
  const double Sl = no_snow || !lc.has[CB_LONG_SNOW] ? 0 : in.snow;
  const double Ss = no_snow || !lc.has[CB_SNOW] ? 0 : in.snow_short;
  out.b = f32(B);
  out.d = f32(D);
  out.span = f32(L);
  out.width = in.width;
  out.dead = f32(Wg);
  out.live = f32(Wl);
  out.live_defl = f32(Wld);
  out.snow_l = f32(Sl);
  out.snow_s = f32(Ss);
  out.e_percent = in.e_percent;
  out.pitch = in.pitch;
  out.wind_height = in.wind_height;
  out.wind_c = in.wind_c;
  // Section of the pieces together; strengths from here in N/cm2.
  const int n = in.pieces < 1 ? 1 : in.pieces;
  const timber_section sec = timber_section_of(B, D, n);  // a wind beam bends about its width
  const double A = sec.a, Z = kind == NK_WIND_BEAM ? sec.zy : sec.zx, I = kind == NK_WIND_BEAM ? sec.iy : sec.ix;
  out.a = f32(A);
  out.z = f32(Z);
  out.i = f32(I);
  out.pieces = static_cast<int16_t>(n);
  const double Ec = E * 100;
  const double aE = (in.e_percent == 0.0f ? 100.0 : in.e_percent) / 100 * Ec;
  out.alpha_e = f32(aE / 100);

  // Slope, line loads and wind.
  const double s = (p != 0 && (kind == NK_RAFTER || kind == NK_EAVES_RAFTER)) ? std::sqrt(p * p + 100) / 10 : 1.0;
  out.slope = f32(s);
  const double Lp = L * s;
  const double wL = (Wg + Wl) * w / 100 / s, wD = (Wg + Wld) * w / 100 / s;
  double q = 0;
  wind_e_factor(in.wind_height, &q);
  const double C = in.wind_c;
  const double wW = C * q * w / 100;
  out.q = f32(q);
  out.q_width = f32(q * w / 100);
  out.wind_c2 = in.wind_c;
  out.w_long = f32(wL);
  out.w_defl = f32(wD);
  out.w_wind = f32(wW);

  // Built-up stud: axial force with buckling.
  double eta = 1, Nmax = 0;
  if (kind == NK_STUD) {
    const double a = in.axial[0], b = in.axial[1], c = in.axial[2], d = in.axial[3];
    const double Nl = (a + c) * 1000, Ns = (a + b + d) * 1000;
    Nmax = Nl > Ns ? Nl : Ns;
    const double gyr = D / (2 * std::sqrt(3.0)), lambda = L / gyr;
    eta = buckling_eta(lambda);
    const double fk_l = eta * fc_l * 100, fk_s = eta * fc_s * 100;
    const double na_l = fk_l * A, na_s = fk_s * A;
    out.axial_case = Nl >= Ns ? 1 : 2;
    out.axial_mark = (Nl >= Ns ? Nl < na_l : Ns < na_s) ? 1 : 2;
    out.stud_shear = f32(std::fabs(wW) * L / 2 / 100);
    for (int k = 0; k < 4; ++k) out.axial[k] = in.axial[k];
    out.n_long = f32(Nl);
    out.n_short = f32(Ns);
    out.n_max = f32(Nmax);
    out.gyration = f32(gyr);
    out.eta = f32(eta);
    out.lambda = f32(lambda);
    out.fk_l = f32(fk_l / 100);
    out.fk_s = f32(fk_s / 100);
    out.na_l = f32(na_l);
    out.na_s = f32(na_s);
  }

  // Design loads.
  const double wSl = (kind <= NK_SNOW_BEAM && Sl != 0) ? Sl * w / 100 * s : 0;
  const double wSs = (kind <= NK_SNOW_BEAM && Ss != 0) ? Ss * w / 100 * s : 0;
  out.w_snow_l = f32(wSl);
  out.w_snow_s = f32(wSs);
  // The combinations of the Order's table, each term taking the one of the largest load over
  // its duration: long-term G + P (1.1) and, with a long-term snow, G + P + SL (1.43, factor
  // 1.3 on the long-term strengths); short-term G + P + SS (1.6, factor 0.8 on the short-term
  // strengths), G + P + W and, in a multi-snow area, G + P + 0.35 SS + W (2.0). Kind 4 takes
  // no wind, kinds 5-7 no snow. (The snow's factors held the wind too, and a long-term snow
  // left G + P unchecked.)
  double om_l = wL, lf = 1;
  if (kind <= NK_SNOW_BEAM && Sl > kSnowGiven && std::fabs(wL + wSl) / 1.3 > std::fabs(wL)) om_l = wL + wSl, lf = 1.3;
  const double om_d = kind == NK_JOIST ? wD : wD + wSl;
  double om_s = 0, sf = 1;
  if (kind == NK_STUD) {
    om_s = wW;
  } else if (kind == NK_WIND_BEAM) {
    om_s = q * C * w / 100;
  } else if (kind <= NK_SNOW_BEAM) {
    om_s = kind == NK_SNOW_BEAM ? wL : wL + wW;
    if (kind <= NK_CANTILEVER && lc.has[CB_WIND_SNOW] && Ss > kSnowGiven) {
      const double with_snow = wL + lc.snow[CB_WIND_SNOW] * wSs + wW;
      if (std::fabs(with_snow) > std::fabs(om_s)) om_s = with_snow;
    }
    if (Ss > kSnowGiven && (kind == NK_SNOW_BEAM || std::fabs(wL + wSs) / 0.8 > std::fabs(om_s)))
      om_s = wL + wSs, sf = 0.8;
  }
  fb_l *= lf;
  fs_l *= lf;
  kl *= lf;
  fb_s *= sf;
  fs_s *= sf;
  ks *= sf;
  out.fb_l = f32(fb_l);
  out.fb_s = f32(fb_s);
  out.fs_l = f32(fs_l);
  out.fs_s = f32(fs_s);
  out.k_long = f32(kl);
  out.k_short = f32(ks);
  out.omega_l = f32(om_l);
  out.omega_d = f32(om_d);
  out.omega_s = f32(om_s);
  const double rb = fb_l != 0 ? fb_s / fb_l : 1, rs = fs_l != 0 ? fs_s / fs_l : 1;

  // Moments (N·m) and shears (N); lengths in m.
  const double al = std::fabs(om_l), as = std::fabs(om_s);
  const double lm = L / 100, lpm = Lp / 100;
  const bool short_b = al * rb <= as, short_s = al * rs <= as;
  double Ml = 0, Ms = 0, Ql = 0, Qs = 0;
  if (kind == NK_EAVES_RAFTER || kind == NK_CANTILEVER) {
    Ml = lpm * lpm * al / 2;
    Ms = short_b ? lpm * lpm * as / 2 : Ml;
    Ql = lpm * al;
    Qs = short_s ? lpm * as : Ql;
  } else if (kind == NK_SNOW_BEAM && om_s == 0) {
    Ms = Ml = lpm * lpm * al / 8;
    Qs = Ql = lm * al / 2;
  } else if (kind == NK_SNOW_BEAM && om_l == 0) {
    Ms = lm * lm * as / 8;
    Qs = lm * as / 2;
  } else if (kind == NK_JOIST) {
    Ms = Ml = lpm * lpm * al / 8;
    Ql = lm * al / 2;
  } else if (kind == NK_WIND_BEAM) {
    Ms = lm * lm * as / 8;
    Qs = lm * as / 2;
  } else {  // kinds 0, 2, 6, and 4 with both loads (no slope factor: L' = L)
    Ml = lpm * lpm * al / 8;
    Ms = short_b ? lpm * lpm * as / 8 : Ml;
    Ql = lpm * al / 2;
    Qs = short_s ? lpm * as / 2 : Ql;
  }
  const double M = Ms * 100, Q = kind == NK_JOIST ? Ql : Qs;  // N·cm, N
  out.m_short = f32(M);
  out.m_long = f32(Ml * 100);
  out.moment = f32(M);
  out.q_short = f32(Qs);
  out.q_long = f32(Ql);

  // Stresses (N/mm2).
  double sigma = M / Z / 100;
  const double tau = Q * shape_f / A / 100;
  if (kind == NK_STUD) sigma = (Nmax / A + (fb_s > 0 ? eta * fc_s / fb_s : 1.0) * M / Z) / 100;
  out.sigma = f32(sigma);
  out.tau = f32(tau);

  // Deflections (cm): loads in N/cm, lengths in cm, moduli in N/cm2.
  out.defl_case = 1;
  const double L4 = L * L * L * L, Lp4 = Lp * Lp * Lp * Lp;
  double delta = 0, dc = 0;
  if (kind == NK_STUD) {
    delta = std::fabs(wW) / 100 * Lp4 / (8 * Ec * I);
    out.defl_alpha = f32(delta);
  } else if (kind == NK_JOIST) {
    delta = 5 * std::fabs(wL) / 100 * L4 / (384 * aE * I);
    dc = 5 * std::fabs(wD) / 100 * L4 / (384 * aE * I) * creep_f;
    out.defl_creep = f32(dc);
  } else {
    double ds, dl;
    if (kind == NK_EAVES_RAFTER || kind == NK_CANTILEVER) {
      ds = as / 100 * Lp4 / (8 * Ec * I);
      dl = al / 100 * Lp4 / (8 * aE * I);
      dc = std::fabs(om_d) / 100 * Lp4 / (8 * Ec * I) * creep_f;
      // The sheet judges a cantilevered rafter's deflections as a simple one's: with αE, with
      // the long-term and with the short-term design load (unwritten, they read 0 and pass).
      out.defl_alpha = f32(std::fabs(wL) / 100 * Lp4 / (8 * aE * I));
      out.defl_long = f32(dl);
      out.defl_short = f32(ds);
    } else {
      ds = 5 * as / 100 * Lp4 / (384 * Ec * I);
      dl = 5 * al / 100 * Lp4 / (384 * Ec * I);
      out.defl_short = f32(ds);
      out.defl_long = f32(dl);
      out.defl_alpha = f32(5 * std::fabs(wL) / 100 * Lp4 / (384 * aE * I));
      dc = 5 * std::fabs(wD) / 100 * Lp4 / (384 * Ec * I) * creep_f;
    }
    out.defl_creep = f32(dc);
    if (ds <= dl) {
      delta = dl;
    } else {
      delta = ds;
      out.defl_case = 2;
    }
    if (delta < dc) {
      delta = dc;
      out.defl_case = 3;
    }
  }
  out.delta = f32(delta);

  // Judgements.
  if (kind == NK_JOIST) {
    out.bending_mark = sigma > fb_l ? 2 : 1;
    out.bending_case = 1;
    out.shear_mark = tau > fs_l ? 2 : 1;
    out.shear_case = 1;
  } else if (kind == NK_STUD) {
    out.bending_mark = sigma > eta * fc_s ? 2 : 1;
    out.bending_case = 2;
    out.shear_mark = tau >= fs_s ? 2 : 1;
    out.shear_case = 2;
  } else {
    out.bending_mark = sigma > (short_b ? fb_s : fb_l) ? 2 : 1;
    out.bending_case = short_b ? 2 : 1;
    out.shear_mark = tau > (short_s ? fs_s : fs_l) ? 2 : 1;
    out.shear_case = short_s ? 2 : 1;
  }
}

int nijizai_check() {
  wfc_clear(WF_KW_2JIZAI);
  double q = 0;
  if (!wind_e_factor(0, &q)) {
    progress_line(sj("二次部材：風圧力が求められないため検定しません\n"));
    return -1;
  }
  int32_t k = 0;
  for (int32_t i = 0; i < wfc_rcnt(WF_WK_2JIZAI); ++i) {
    wk_2jizai_rec in{};
    kw_2jizai_rec out{};
    if (calc_read(WF_WK_2JIZAI, i, 1, &in) != 1) continue;
    if (in.sunpo == 0 || in.kyodo == 0) continue;
    nijizai_member_check(in, out);
    calc_write(WF_KW_2JIZAI, k++, 1, &out);
  }
  return 0;
}

void nijizai_bind() {
  calc_routine_bind(CR_NIJIZAI_CHECK, [](const calc_run&, const calc_args&) { return nijizai_check(); });
}
