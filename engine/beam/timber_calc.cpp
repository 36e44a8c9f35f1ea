#include "engine/beam/timber_calc.h"

#include "engine/design/combos.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

namespace {

constexpr double kTiny = 0.00001;  // a moment of exactly 0 is shown as this (kN·m)
// Record column of each work-table case.
constexpr int kColumn[TC_COUNT] = {GDC_LONG,     GDC_SEIS_POS, GDC_SEIS_NEG, GDC_SNOW,
                                   GDC_WIND_POS, GDC_WIND_NEG, GDC_OOP};
constexpr int kLeft = 0, kCentre = 1, kRight = 2;

// Deflection in cm of numerator num (kN·m³) with E (N/mm²) and I (cm⁴); 0 without stiffness.
double deflection(double num, double e, double i) {
  return e > 0 && i > 0 ? 1.0e7 * num / (e * i) : 0.0;
}

// The end of larger long-term shear magnitude; the right end on a tie.
template <class T>
int long_end(const T& q_left, const T& q_right) {
  return std::fabs(q_left) > std::fabs(q_right) ? kLeft : kRight;
}

// Exceeds limit l'/div or the absolute limit a (each only when given).
bool over_limit(double defl, double span, double div, double a) {
  return (div > 0 && defl > span / div) || (a > 0 && defl > a);
}

// The vertical forces of a combination with the snow share a: the long-term column holds the
// share `held` of the snow column already (the long-term snow of a multi-snow area). Its left
// and centre moments are the frame's negated, the snow column's are not.
double vertical_m(const timber_member& m, int i, double a, double held) {
  return m.M[i][TC_LONG] + (i == kRight ? 1.0 : -1.0) * (a - held) * m.M[i][TC_SNOW];
}
double vertical_q(const timber_member& m, int i, double a, double held) {
  return m.Q[i][TC_LONG] + (a - held) * m.Q[i][TC_SNOW];
}
// Their largest bending stress over the three positions and their shear stress at end e.
double vertical_sigma(const timber_member& m, double a, double held) {
  double s = 0;
  for (int i = 0; i < 3; ++i)
    s = std::fmax(s, m.sec.zx > 0 ? 1000.0 * std::fabs(vertical_m(m, i, a, held)) / m.sec.zx : 0.0);
  return s;
}
double vertical_tau(const timber_member& m, int e, double a, double held) {
  return m.sec.a > 0 ? 15.0 * std::fabs(vertical_q(m, e, a, held)) / m.sec.a : 0.0;
}

}  // namespace

void timber_loads::add(double at, double value) {
  if (n >= TIMBER_POINT_LOADS) return;
  a[n] = at;
  p[n] = value;
  ++n;
}

void beam_point_simple(double span, double a, double p, double r[6]) {
  const double b = span - a;
  r[0] = r[1] = 0.0;
  r[2] = p * a / span;
  r[3] = -p * b / span;
  r[4] = p * a * b / span;
  const double c = a < span / 2 ? a : b;
  r[5] = p * c * (3 * span * span - 4 * c * c) / 48.0;
}

void beam_points_simple(const timber_loads& l, double r[6]) {
  for (int i = 0; i < 6; ++i) r[i] = 0.0;
  if (l.span <= 0 || l.n <= 0) return;
  double mp[TIMBER_POINT_LOADS];
  for (int i = 0; i < l.n; ++i) {
    double one[6];
    beam_point_simple(l.span, l.a[i], l.p[i], one);
    r[2] += one[2];
    r[3] += one[3];
    r[5] += one[5];
    mp[i] = one[4];
  }
  // The moment line at every load point and at mid-span.
  auto moment_at = [&](double x) {
    double m = 0;
    for (int i = 0; i < l.n; ++i) {
      const double a = l.a[i];
      if (x <= a) {
        if (a > 0) m += mp[i] * x / a;
      } else if (l.span - a > 0) {
        m += mp[i] * (l.span - x) / (l.span - a);
      }
    }
    return m;
  };
  double kept = 0;
  auto take = [&](double v) {
    if (std::fabs(v) > std::fabs(kept) || (std::fabs(v) == std::fabs(kept) && v > 0)) kept = v;
  };
  for (int i = 0; i < l.n; ++i) take(moment_at(l.a[i]));
  take(moment_at(l.span / 2));
  r[4] = kept;
}

snows_rec timber_snow_of(const snows_rec& s) {
  snows_rec c = s;
  if (c.kind != 2) c.f_long = c.f_seismic_beam = 0.0f;
  return c;
}

void timber_member_section(timber_member& m) {
  if (m.n <= 0) m.n = 1;
  m.count_factor = timber_count_factor(m.n);
  if (m.grade.glulam) m.size_factors = timber_size_factors{};
  m.allow = timber_allowables_of(m.grade, m.size_factors, m.count_factor, m.glulam);
  m.sec = timber_section_of(m.b, m.d, m.n);
}

void timber_upper_column(timber_member& m, int column, const timber_loads& l) {
  if (l.n <= 0) return;
  double r[6];
  beam_points_simple(l, r);
  m.U[TU_M_LEFT][column] = m.U[TU_M_RIGHT][column] = 0.0;
  m.U[TU_M_CENTRE][column] = -r[4];
  m.U[TU_Q_LEFT][column] = r[3];
  m.U[TU_Q_RIGHT][column] = r[2];
  m.U[TU_Q_CENTRE][column] = (r[3] + r[2]) / 2;
  m.U[TU_DEFL][column] = r[5];
}

double timber_lateral_moment(const kw_fog_rec& g, const timber_piers& p, int sense, double t, double x,
                             int side) {
  double v = (static_cast<double>(g.ML[2]) + g.MR[2]) * x / t - g.ML[2];
  for (int i = 0; i < p.n; ++i) {
    const double j = p.jump[sense][i];
    v += x < p.at[i] || (x == p.at[i] && side < 0) ? -j * x / t : j * (t - x) / t;
  }
  return v;
}

double timber_lateral_shear(const kw_fog_rec& g, const timber_piers& p, int sense, double t) {
  double v = static_cast<double>(g.ML[2]) + g.MR[2];
  for (int i = 0; i < p.n; ++i) v -= p.jump[sense][i];
  return v / (t / 100.0);
}

void timber_forces(timber_member& m, const kw_fog_rec& f, const kw_fog_rec& w,
                   const timber_settings& st, const timber_piers& piers) {
  const double s = st.snow.f_long, k = st.k_long;
  double(&M)[3][TC_COUNT] = m.M;
  double(&Q)[3][TC_COUNT] = m.Q;
  M[kLeft][TC_LONG] = -(k * f.ML[0] + s * f.ML[1]);
  M[kCentre][TC_LONG] = -(f.MC[0] + (f.MR[0] - f.ML[0]) / 2 + s * f.MC[1]);
  M[kRight][TC_LONG] = k * f.MR[0] + s * f.MR[1];
  Q[kLeft][TC_LONG] = f.QL[0] + s * f.QL[1];
  Q[kRight][TC_LONG] = f.QR[0] + s * f.QR[1];
  Q[kCentre][TC_LONG] = (Q[kLeft][TC_LONG] + Q[kRight][TC_LONG]) / 2;
  if (st.snow.kind != SNOW_NONE) {
    M[kLeft][TC_SNOW] = f.ML[1];
    M[kCentre][TC_SNOW] = f.MC[1];
    M[kRight][TC_SNOW] = f.MR[1];
    Q[kLeft][TC_SNOW] = f.QL[1];
    Q[kRight][TC_SNOW] = f.QR[1];
    Q[kCentre][TC_SNOW] = (f.QL[1] + f.QR[1]) / 2;
  }
  // Lateral report fields: the lateral end moments read at the faces of the supports.
  const double a = m.half_left, l = m.clear_span, t = m.half_left + l + m.half_right;
  auto report = [&](const kw_fog_rec& g, float out[4]) {
    const double sum = static_cast<double>(g.ML[2]) + g.MR[2];
    const double left = t > 0 ? sum * a / t - g.ML[2] : 0.0;
    const double right = t > 0 ? sum * (a + l) / t - g.ML[2] : 0.0;
    out[0] = static_cast<float>(left);
    out[2] = static_cast<float>(right);
    out[1] = static_cast<float>((left + right) / 2);
    out[3] = static_cast<float>(std::fmax(std::fabs(g.QL[2]), std::fabs(g.QR[2])));
  };
  report(f, m.head.fog);
  report(w, m.head.wfog);
  for (int c : {TC_SEIS_POS, TC_SEIS_NEG, TC_WIND_POS, TC_WIND_NEG}) {
    M[kLeft][c] = M[kRight][c] = 0.0;
    M[kCentre][c] = m.U[TU_M_CENTRE][c];
    Q[kLeft][c] = m.U[TU_Q_LEFT][c];
    Q[kCentre][c] = m.U[TU_Q_CENTRE][c];
    Q[kRight][c] = m.U[TU_Q_RIGHT][c];
  }
  if (piers.n <= 0 || !(t > 0)) return;
  const kw_fog_rec* frame[2] = {&f, &w};
  float* shown[2] = {m.head.fog, m.head.wfog};
  const int cases[2][2] = {{TC_SEIS_POS, TC_SEIS_NEG}, {TC_WIND_POS, TC_WIND_NEG}};
  auto larger = [](double kept, double v) { return std::fabs(v) > std::fabs(kept) ? v : kept; };
  for (int k = 0; k < 2; ++k) {
    const kw_fog_rec& g = *frame[k];
    const double left = timber_lateral_moment(g, piers, k, t, a, 1);
    const double right = timber_lateral_moment(g, piers, k, t, a + l, -1);
    double centre = (left + right) / 2;
    bool inside = false;
    for (int i = 0; i < piers.n; ++i) {
      if (piers.at[i] < a || piers.at[i] > a + l) continue;
      for (int side : {-1, 1}) {
        const double v = timber_lateral_moment(g, piers, k, t, piers.at[i], side);
        centre = inside ? larger(centre, v) : v;
        inside = true;
      }
    }
    const double shear = timber_lateral_shear(g, piers, k, t);
    shown[k][0] = static_cast<float>(left);
    shown[k][1] = static_cast<float>(centre);
    shown[k][2] = static_cast<float>(right);
    shown[k][3] = static_cast<float>(std::fabs(shear));
    for (int sense = 0; sense < 2; ++sense) {
      const int c = cases[k][sense];
      const double sg = sense == 0 ? 1.0 : -1.0;
      M[kLeft][c] = larger(M[kLeft][c], sg * left);
      M[kCentre][c] = larger(M[kCentre][c], sg * centre);
      M[kRight][c] = larger(M[kRight][c], sg * right);
      for (int i = 0; i < 3; ++i) Q[i][c] = larger(Q[i][c], sg * shear);
    }
  }
}

double timber_oop_line_load(double kz, double q, double h) { return (0.8 * kz + 0.2) * q * h / 2; }

void timber_oop(timber_member& m, double h, double q, double kz) {
  const double w = timber_oop_line_load(kz, q, h);
  const double span = m.clear_span / 100.0;
  const double total = w * span;
  m.M[kLeft][TC_OOP] = m.M[kRight][TC_OOP] = 0.0;
  m.M[kCentre][TC_OOP] = total * span / 8;
  m.Q[kLeft][TC_OOP] = m.Q[kCentre][TC_OOP] = m.Q[kRight][TC_OOP] = total / 2;
  m.num_oop = 5 * total * span * span * span / 384;
  m.head.H = h;
  m.head.q = q;
  m.head.cf = 0.8;
  m.head.kz = kz;
}

void timber_stress(timber_member& m) {
  for (int c = 0; c < TC_COUNT; ++c) {
    const double z = c == TC_OOP ? m.sec.zy : m.sec.zx;
    m.sigma_max[c] = m.tau_max[c] = 0.0;
    for (int i = 0; i < 3; ++i) {
      if (m.M[i][c] == 0.0) m.M[i][c] = kTiny;
      m.sigma[i][c] = z > 0 ? 1000.0 * std::fabs(m.M[i][c]) / z : 0.0;
      m.tau[i][c] = m.sec.a > 0 ? 15.0 * std::fabs(m.Q[i][c]) / m.sec.a : 0.0;
      if (m.sigma[i][c] >= m.sigma_max[c]) m.sigma_max[c] = m.sigma[i][c];
      if (m.tau[i][c] >= m.tau_max[c]) m.tau_max[c] = m.tau[i][c];
    }
  }
}

void timber_result(timber_member& m, const timber_settings& st, kw_gd2x4_rec& r) {
  r = m.head;
  const double l = m.clear_span;
  r.span = static_cast<float>(m.half_left + l + m.half_right);
  r.clear_span = static_cast<float>(l);
  r.x_left = static_cast<float>(m.half_left);
  r.x_centre = static_cast<float>(m.half_left + l / 2);
  r.x_right = static_cast<float>(m.half_left + l);
  for (int i = 0; i < 3; ++i) {
    r.b[i] = static_cast<float>(m.b);
    r.d[i] = static_cast<float>(m.d);
    r.de[i] = static_cast<float>(m.de);
    r.j[i] = static_cast<float>(m.de * 7 / 8);
    for (int c = 0; c < TC_COUNT; ++c) {
      const int k = kColumn[c];
      r.M[i][k] = static_cast<float>(c == TC_SNOW ? -m.M[i][c] : m.M[i][c]);
      r.Q[i][k] = static_cast<float>(m.Q[i][c]);
      r.sigma[i][k] = static_cast<float>(m.sigma[i][c]);
      r.tau[i][k] = static_cast<float>(m.tau[i][c]);
    }
  }
  for (int c = 0; c < TC_COUNT; ++c) {
    r.sigma_max[c] = static_cast<float>(m.sigma_max[c]);
    r.tau_max[c] = static_cast<float>(m.tau_max[c]);
  }
  r.n = m.n;
  r.ix = m.sec.ix, r.iy = m.sec.iy, r.zx = m.sec.zx, r.zy = m.sec.zy, r.a = m.sec.a;
  r.e = m.e;
  r.F[0] = m.grade.fc, r.F[1] = m.grade.ft, r.F[2] = m.grade.fb, r.F[3] = m.grade.fs;
  r.count_factor = m.count_factor;
  const timber_size_factors& sf = m.size_factors;
  r.size_factor[0] = sf.fc, r.size_factor[1] = sf.fb, r.size_factor[2] = sf.ft;
  r.size_factor[3] = sf.fs;
  for (int s = 0; s < TS_COUNT; ++s) {
    r.f_long[s] = m.allow.f[s][TD_LONG];
    r.f_short[s] = m.allow.f[s][TD_SHORT];
  }
  float* medium[TS_COUNT] = {r.fc_medium, r.ft_medium, r.fb_medium, r.fs_medium};
  for (int s = 0; s < TS_COUNT; ++s) {
    medium[s][0] = static_cast<float>(m.allow.f[s][TD_MEDIUM_SHORT]);
    medium[s][1] = static_cast<float>(m.allow.f[s][TD_MEDIUM_LONG]);
  }
  r.glulam_factor = static_cast<float>(m.glulam);

  // Deflections.
  const snows_rec& sn = st.snow;
  double dl = deflection(m.num_long, m.e, m.sec.ix);
  double ds = deflection(m.num_snow, m.e, m.sec.ix) * (m.j_set ? sn.f_seismic : sn.f_long);
  const double dw = deflection(m.num_oop, m.e, m.sec.iy);
  r.defl_upper = static_cast<float>(deflection(m.U[TU_DEFL][TC_WIND_NEG], m.e, m.sec.ix));
  double factor = 1.0;
  if (!(st.defl_increase == 0 && st.defl_div >= 300)) factor = st.defl_factor;
  dl *= factor;
  ds *= factor;
  r.defl_long = static_cast<float>(dl);
  r.defl_snow = static_cast<float>(ds);
  r.defl_oop = static_cast<float>(dw);
  r.defl_factor = static_cast<float>(factor);
  const double div = m.own_div != 0 ? m.own_div : st.defl_div;
  const double a = st.defl_mm / 10.0;
  uint8_t defl = 0;
  if (over_limit(dl, l, div, a)) defl |= GD_DEFL_LONG;
  if (over_limit(sn.kind == SNOW_NONE ? dl : dl + ds, l, div, a)) defl |= GD_DEFL_SNOW;
  if (over_limit(dw, l, 150.0, 2.0)) defl |= GD_DEFL_OOP;
  r.ng_defl = defl;

  // Bending and shear in the Order's combinations of the snow region: G + P against the
  // long-term allowable stress, G + P + 0.7 S (multi-snow area) against the medium-long one,
  // G + P + S against the medium-short one, G + P (+ 0.35 S) + K and G + P + W (and G + P +
  // 0.35 S + W) against the short-term one, the lateral stresses added to the vertical ones.
  const load_combos lc = load_combos_of(sn);
  const double held = lc.snow[CB_LONG_SNOW];  // the long-term column's share of the snow
  const timber_allowables& al = m.allow;
  const double lfb = al.f[TS_FB][TD_LONG], sfb = al.f[TS_FB][TD_SHORT];
  const double* sg = m.sigma_max;
  const double seismic_v = vertical_sigma(m, lc.snow[CB_SEISMIC], held);
  const double wind_v =
      std::fmax(vertical_sigma(m, 0.0, held), lc.has[CB_WIND_SNOW] ? vertical_sigma(m, lc.snow[CB_WIND_SNOW], held) : 0.0);
  bool bend = vertical_sigma(m, 0.0, held) > lfb;
  if (lc.has[CB_LONG_SNOW]) bend = bend || vertical_sigma(m, lc.snow[CB_LONG_SNOW], held) > al.f[TS_FB][TD_MEDIUM_LONG];
  if (lc.has[CB_SNOW]) bend = bend || vertical_sigma(m, lc.snow[CB_SNOW], held) > al.f[TS_FB][TD_MEDIUM_SHORT];
  for (int c : {TC_SEIS_POS, TC_SEIS_NEG}) bend = bend || seismic_v + sg[c] > sfb;
  for (int c : {TC_WIND_POS, TC_WIND_NEG}) bend = bend || wind_v + sg[c] > sfb;
  bend = bend || sg[TC_OOP] > sfb;
  r.ng_bend = bend ? 1 : 0;

  // Shear.
  const double lfs = al.f[TS_FS][TD_LONG], sfs = al.f[TS_FS][TD_SHORT];
  const int e = long_end(m.Q[kLeft][TC_LONG], m.Q[kRight][TC_LONG]);
  auto governing = [&](int pos, int neg, int& end, int& cs) {
    double best = -1;
    for (int i : {kLeft, kRight})
      for (int c : {pos, neg}) {
        const double v = std::fabs(m.Q[i][TC_LONG] + m.Q[i][c]);
        if (v > best) best = v, end = i, cs = c;
      }
  };
  int se = kLeft, sc = TC_SEIS_POS, we = kLeft, wc = TC_WIND_POS;
  governing(TC_SEIS_POS, TC_SEIS_NEG, se, sc);
  governing(TC_WIND_POS, TC_WIND_NEG, we, wc);
  const double tl = vertical_tau(m, e, 0.0, held);
  bool shear = tl > lfs;
  if (lc.has[CB_LONG_SNOW]) shear = shear || vertical_tau(m, e, lc.snow[CB_LONG_SNOW], held) > al.f[TS_FS][TD_MEDIUM_LONG];
  if (lc.has[CB_SNOW]) shear = shear || vertical_tau(m, e, lc.snow[CB_SNOW], held) > al.f[TS_FS][TD_MEDIUM_SHORT];
  const double tw = std::fmax(tl, lc.has[CB_WIND_SNOW] ? vertical_tau(m, e, lc.snow[CB_WIND_SNOW], held) : 0.0);
  shear = shear || m.tau[se][sc] + vertical_tau(m, e, lc.snow[CB_SEISMIC], held) > sfs || m.tau[we][wc] + tw > sfs;
  shear = shear || m.tau[kCentre][TC_OOP] > sfs;
  r.ng_shear = shear ? 1 : 0;

  r.max_depth = static_cast<float>(m.max_depth);
  r.depth_error = m.max_depth > 0 && m.max_depth < m.d ? 1 : 0;
}

int timber_ng_second(kw_gd2x4_rec& rec, const snows_rec& sn, int16_t defl_div, int16_t defl_mm) {
  kw_gd2x4_rec r = rec;
  // The Order's combinations of the snow region, from the stored centre stresses: the
  // long-term column holds c1 x the snow column's (the long-term snow of a multi-snow area),
  // so that G + P + a S is taken as σL + (a - c1) σS.
  const load_combos lc = load_combos_of(sn);
  const double c1 = lc.held;
  int count = 0;
  auto fail = [&](uint8_t& byte, bool test) {
    if (!test) return;
    byte = 1;
    ++count;
  };
  const double lfb = r.f_long[2], sfb = r.f_short[2], lfs = r.f_long[3], sfs = r.f_short[3];

  // Bending, on the centre row.
  const auto& sgc = r.sigma[kCentre];
  const auto& mc = r.M[kCentre];
  auto pick = [&](int pos, int neg) {
    return std::fabs(mc[GDC_LONG] + mc[pos]) > std::fabs(mc[GDC_LONG] + mc[neg]) ? pos : neg;
  };
  const double sl = sgc[GDC_LONG], ss = sgc[GDC_SNOW], soop = sgc[GDC_OOP];
  const double se = sgc[pick(GDC_SEIS_POS, GDC_SEIS_NEG)];
  const double sw = sgc[pick(GDC_WIND_POS, GDC_WIND_NEG)];
  // The tests of the combinations from the vertical stresses vl, vs (G + P + a S taken as
  // vl + (a - c1) vs) and the lateral ones le (seismic), lw (wind): a member whose seismic
  // stress is none (no wall on it) is held to its lateral stresses alone in the lateral cases.
  const auto combined = [&](double vl, double vs, double le, double lw, double lfa, double med_long,
                            double med_short, double sfa, double none, uint8_t& byte) {
    const auto v = [&](double a) { return vl + (a - c1) * vs; };
    fail(byte, v(0.0) > lfa);
    if (lc.has[CB_LONG_SNOW]) fail(byte, v(lc.snow[CB_LONG_SNOW]) > med_long);
    if (lc.has[CB_SNOW]) fail(byte, v(lc.snow[CB_SNOW]) > med_short);
    const bool walls = std::fabs(le) >= none;
    const double wind = lc.has[CB_WIND_SNOW] ? std::fmax(v(0.0), v(lc.snow[CB_WIND_SNOW])) : v(0.0);
    fail(byte, (walls ? v(lc.snow[CB_SEISMIC]) : 0.0) + le > sfa);
    fail(byte, (walls ? wind : 0.0) + lw > sfa);
  };
  combined(sl, ss, se, sw, lfb, r.fb_medium[1], r.fb_medium[0], sfb, 0.0001, r.ng_bend);
  fail(r.ng_bend, soop > sfb);

  // Shear: long-term and snow terms at the end of larger long-term shear, lateral terms at
  // the right end.
  const int e = long_end(r.Q[kLeft][GDC_LONG], r.Q[kRight][GDC_LONG]);
  auto lateral = [&](int pos, int neg) {
    const double right = std::fabs(r.Q[kRight][GDC_LONG] + r.Q[kRight][pos]);
    const double left = std::fmax(std::fabs(r.Q[kLeft][GDC_LONG] + r.Q[kLeft][pos]),
                                  std::fabs(r.Q[kLeft][GDC_LONG] + r.Q[kLeft][neg]));
    return r.tau[kRight][right > left ? pos : neg];
  };
  const double tl = r.tau[e][GDC_LONG], ts = r.tau[e][GDC_SNOW];
  const double te = lateral(GDC_SEIS_POS, GDC_SEIS_NEG), tw = lateral(GDC_WIND_POS, GDC_WIND_NEG);
  combined(tl, ts, te, tw, lfs, r.fs_medium[1], r.fs_medium[0], sfs, 0.00001, r.ng_shear);
  fail(r.ng_shear, r.tau[kCentre][GDC_OOP] > sfs);

  // Deflection against the general limits.
  fail(r.ng_defl, over_limit(r.defl_long, r.clear_span, defl_div, defl_mm / 10.0));
  rec = r;
  return count;
}
