// The section check of one wall pier once its design forces are set: the end-zone bars,
// bending with axial force and the required end bars, the average shear stress, the design
// and allowable shears, the shear judgement and required wall-bar spacing, the bond checks
// and the result record.
#include <algorithm>
#include <cmath>

#include "engine/column/wcd.h"
#include "engine/design/rc_bars.h"

namespace {

// Carries the forces of one pier through its checks, for three values of p and four load
// combinations c. All stages share one wcd_work. Its blk[p][c] entry collects steel area, design
// shear, allowable shear and bond demand, and rec collects the output. Bending runs first because
// shear and bond need the lever arm it leaves in w.j, and the ultimate moments need its end forces
// w.F. Design shears come before allowable shears, and the judgement, bond checks and result
// record read what both left behind. Combination c = 0 takes long-term steel stresses and the
// other three take short-term ones.
bool near_zero(double x) { return !(std::fabs(x) > 0.00001); }

// Whole part of v + add for a count or a length field: 0 for a value that is not a number,
// bounded to the int16 range.
int16_t whole(double v, int add = 0) {
  if (!std::isfinite(v)) return 0;
  return static_cast<int16_t>(std::clamp(std::trunc(v) + add, -32768.0, 32767.0));
}
// The cap is applied while the value is still a double, so a huge quotient from a tiny pitch never
// reaches the cast to int, which would be undefined. Negative and non-finite values count as no
// bars.
int whole_count(double v) {
  if (!std::isfinite(v) || v < 0) return 0;
  return static_cast<int>(std::min(std::trunc(v), 30000.0));
}

double area_n(int count, int size) {
  return bar_area_n(static_cast<int16_t>(count), static_cast<int16_t>(size));
}
int perim_n(int count, int size) {
  return bar_perim_n(static_cast<int16_t>(count), static_cast<int16_t>(size));
}

// The floor means that no demand and a value that is not a number both come out as 0.002, so a
// result is never zero. The ceiling of 0.012 means that a larger demand can no longer be read from
// the ratio itself.
double clamp_ratio(double v) { return std::clamp(std::isfinite(v) ? v : 0.0, 0.002, 0.012); }

bool end_zone(const wcd_inputs& in) { return in.cdk.end_zone != 0; }

// Row-3 bars of an end with two sizes: the smaller code takes `more` bars.
struct split_bars {
  int n[2];       // bars of size[0], size[1]
  int16_t size[2];
};
// With k = 5 the shares are 2 and 3, and a true flag gives the 3 to the smaller size code. When
// both codes are equal, the first size counts as the smaller one. A single size keeps all k bars
// in n[0].
split_bars row3_split(const wcd_end& e, bool smaller_takes_more) {
  const int k = e.count[2];
  split_bars s{{k, 0}, {e.size[2], e.size2}};
  if (e.size2 == 0) return s;
  const int k1 = k / 2, k2 = k - k1;
  const bool second_smaller = e.size2 < e.size[2];
  const int to_smaller = smaller_takes_more ? k2 : k1, to_other = k - to_smaller;
  s.n[0] = second_smaller ? to_other : to_smaller;
  s.n[1] = second_smaller ? to_smaller : to_other;
  return s;
}

double steel_ft(const wcd_inputs& in, int grade, int c) { return wcd_ft(in, grade, c == 0); }

// Tension end of the shear and bond checks (1 or 2).
int tension_end(const wcd_work& w, int p, int c) {
  // Where the design shear came from the end moments (code[1] == 2), the tension side follows the
  // sign of those moments, with their mean at p = 1. Otherwise the sign of the design moment
  // decides. design_shear must therefore have set the code first. The result is 1 or 2, and
  // callers subtract 1 to index w.end.
  if ((c == 1 || c == 2) && w.blk[p][c].code[1] == 2) {
    const double a = w.rec.mu[c - 1][0], b = w.rec.mu[c - 1][1];
    const double v = p == 0 ? a : p == 1 ? (a + b) / 2 : b;
    return v < 0 ? 1 : 2;
  }
  return w.M[p][c] >= 0 ? 2 : 1;
}

}  // namespace

// Grades count from 1, so grade 0 or one past the table gives stress 0 and the bars add no force.
double wcd_ft(const wcd_inputs& in, int g, bool long_term) {
  if (g < 1 || g > in.nsteel || !in.steel) return 0;
  const mtetsu_rec& s = in.steel[g - 1];
  return long_term ? s.ft_long : s.ft_short;
}

// The concrete index counts from 0, unlike the steel grades, and an index outside the table gives
// an empty record.
mconc_rec wcd_concrete(const wcd_inputs& in, const wcd_work& w) {
  if (w.conc < 0 || w.conc >= in.nconc || !in.conc) return mconc_rec{};
  return in.conc[w.conc];
}

// Both ends get the same third row, overwriting what was there. Lengths are in cm while cover and
// pitch are in mm, hence the divisions by 10. With D = 400, t = 20, cover 40, pitch 200 and factor
// 0.5, the zone is 40 and L is 40 - 4 - 10 = 26, which gives 26 / 20 cut to 1, plus 1, so 2 bars,
// or 4 in layout 2.
void wcd_end_zone_bars(const wcd_inputs& in, wcd_work& w) {
  if (!end_zone(in)) return;
  const double D = w.Dp[2], t = w.tp[2];
  const double z = std::max(0.1 * D, t);
  double pitch = w.v_pitch;
  if (w.layout == 3) pitch /= 2;
  const double L = z - in.cdk.cover / 10.0 - in.cdk.pitch_factor * pitch / 10.0;
  int n = 0;
  if (L <= 0) n = 0;
  else if (pitch <= 0) n = 1;
  else n = whole_count(L / (pitch / 10.0)) + 1;
  int first = n, second = 0;
  if (w.v_size[1] != 0) {
    second = n / 2;
    first = n - second;
  }
  if (w.layout == 2) first *= 2, second *= 2;
  for (wcd_end& e : w.end) {
    // The limit of 255 keeps the count within the uint8_t field of the record that receives it
    // below.
    e.count[2] = static_cast<int16_t>(std::min(first + second, 255));
    e.size[2] = w.v_size[0];
    e.size2 = w.v_size[1];
    e.grade[2] = w.wall_grade;
  }
  for (int e = 0; e < 2; ++e) {
    w.rec.bar_count[e][2] = static_cast<uint8_t>(w.end[e].count[2]);
    w.rec.bar_size[e][2] = static_cast<uint8_t>(w.end[e].size[2]);
    w.rec.size2[e] = static_cast<uint8_t>(w.end[e].size2);
  }
}

namespace {

// A distance set in w overrides the settings for both ends. A value between 0 and 1 is a fraction
// of the depth, so 0.1 with D = 400 becomes 40. The larger of the two ends goes to w.dc[2], which
// bending and the lever arm use.
void bar_cover(const wcd_inputs& in, wcd_work& w) {
  for (int e = 0; e < 2; ++e) {
    const wcd_end& b = w.end[e];
    double dc = in.cdk.dc[0];  // an end without bars keeps the one-row distance
    if (b.count[1] != 0) dc = in.cdk.dc[1];
    else if (b.count[0] != 0) dc = in.cdk.dc[0];
    if (w.cover_set) dc = w.cover_dc;
    if (dc > 0 && dc < 1.0) dc *= w.D;
    w.dc[e] = dc;
  }
  w.dc[2] = std::max(w.dc[0], w.dc[1]);
  w.rec.dc = static_cast<float>(w.dc[2]);
}

// The end with the smaller allowable tensile force governs bending, and a tie goes to end 1. Its
// stress is the area-weighted mean, so equal areas at 2000 and 3000 give 2500. w.F is overwritten
// by each call, so after wcd_bending it holds the short-term forces of the last combination, and
// ultimate_moment depends on that.
void end_bars(const wcd_inputs& in, wcd_work& w, int p, int c) {
  double A[2] = {}, F[2] = {};
  for (int e = 0; e < 2; ++e) {
    const wcd_end& b = w.end[e];
    for (int r = 0; r < 2; ++r) {
      if (b.count[r] == 0) continue;
      const double a = area_n(b.count[r], b.size[r]);
      A[e] += a;
      F[e] += a * steel_ft(in, b.grade[r], c);
    }
    if (end_zone(in) && b.count[2] != 0) {
      const split_bars s = row3_split(b, true);
      const double a = area_n(s.n[0], s.size[0]) + (s.n[1] ? area_n(s.n[1], s.size[1]) : 0.0);
      A[e] += a;
      F[e] += a * steel_ft(in, w.rec.row3_grade, c);
    }
  }
  const int e = F[1] <= F[0] ? 1 : 0;
  wcd_combo& k = w.blk[p][c];
  k.bend_end = static_cast<uint8_t>(e);
  k.at = A[e];
  k.ft = A[e] > 0 ? F[e] / A[e] : 0;
  k.size1 = w.end[e].size[0];
  w.F[0] = F[0];
  w.F[1] = F[1];
}

double col_fc(const mconc_rec& m, int c) { return c == 0 ? m.fc_long : m.fc_short; }

void bending_check(const wcd_inputs& in, wcd_work& w, int p, int c) {
  const mconc_rec m = wcd_concrete(in, w);
  wcd_combo& k = w.blk[p][c];
  const double fc = col_fc(m, c), t = w.tp[p], D = w.Dp[p], N = w.N[c] * 1000.0;
  const double dc1 = D > 0 ? w.dc[2] / D : 0;
  const double pt = t * D > 0 ? k.at / (t * D) : 0;
  // rc_ma_coef returns a moment per t·D², so the product restores the moment. It returns 0 where
  // the section cannot work, and that 0 then fails against any real moment below.
  double ma = t * D * D * rc_ma_coef(fc, k.ft, t, D, N, dc1, pt);
  // The optional closed formulas replace that moment for c = 1 and 2 only. The lower of the
  // concrete and steel limits governs. The guards keep ac and as from being zero divisors.
  if (in.cdk.short_formula != 0 && (c == 1 || c == 2) && t * D > 0 && fc != 0 && k.ft != 0) {
    const double ac = t * D * fc, as = t * D * k.ft;
    const double cc = ((1 + 1.2 * N / ac) / 15 + (1 - 1.2 * N / ac) * 13.333333333333334 * pt) * fc;
    const double cs = (0.37 * N / as + 0.8 * pt) * k.ft;
    ma = std::min(cc, cs) * t * D * D;
  }
  if (!std::isfinite(ma)) ma = 0;
  k.ma = ma;
  const double md = std::fabs(w.M[p][c]) * 100000.0;
  k.bend_ng = !near_zero(md) && md > std::fabs(ma) ? 1 : 0;
  // Required end bars.
  k.pt_req = rc_pt_req(fc, k.ft, t, D, md, N, dc1);
  // These are cleared first because they are only filled when steel is required and the bar area
  // is known.
  k.at_req = k.at_bars = 0;
  k.n_bars = 0;
  if (k.pt_req > 0) {
    k.at_req = k.pt_req * t * D;
    const double a1 = area_n(1, k.size1);
    if (!near_zero(a1)) {
      // Cutting the quotient and adding one rounds up: 3.2 gives 4 bars, and an exact 3.0 also
      // gives 4. at_bars is then the area of the whole bars, not of the bare requirement.
      k.n_bars = whole(k.at_req / a1, 1);
      k.at_bars = area_n(k.n_bars, k.size1);
    }
  }
}

}  // namespace

// bar_cover has to run first, since bending_check reads w.dc[2]. The lever arm is either 0.8 of
// the depth or 0.875 of the effective depth: with D = 400 and a bar distance of 40 these are 320
// and 315.
void wcd_bending(const wcd_inputs& in, wcd_work& w) {
  bar_cover(in, w);
  for (int p = 0; p < 3; ++p)
    for (int c = 0; c < 4; ++c) {
      end_bars(in, w, p, c);
      bending_check(in, w, p, c);
    }
  w.j = in.cdk.lever_arm == 0 ? 0.8 * w.D : 0.875 * (w.D - w.dc[2]);
}

void wcd_shear_stress(const wcd_inputs& in, wcd_work& w) {
  const mconc_rec m = wcd_concrete(in, w);
  for (int p = 0; p < 3; ++p)
    for (int c = 0; c < 4; ++c) {
      const double td = w.tp[p] * w.Dp[p];
      // A section with no area gets stress 0 instead of a division by zero. As an example, Q = 60
      // with t = 20 and D = 400 gives 60000 / 8000 = 7.5.
      const double tau = near_zero(td) ? 0 : std::fabs(w.Q[p][c]) * 1000.0 / td;
      w.rec.tau[p][c] = static_cast<float>(tau);
      w.rec.tau_over[p][c] = tau > m.fs_short ? 1 : 0;
    }
}

// Raises the long-term concrete shear stress for squat proportions. Md / (Qs·D) = 1 gives 4 / 2 =
// 2, a ratio of 2 gives 1.33, and from 3 upward the factor stays at 1. Without shear or depth it
// is 1 as well.
double wcd_alpha(double Md, double Qs, double D) {
  double a = 1;
  if (!near_zero(Qs) && !near_zero(D)) a = 4 / (Md / (Qs * D) + 1);
  if (!std::isfinite(a)) a = 1;
  return std::clamp(a, 1.0, 2.0);
}

// Counts bars over 100 cm of wall, and the count may be fractional, hence bar_area_x. A pitch of
// 200 mm gives 100 / 20 = 5 bars, doubled in layout 2, while layout 3 halves the pitch. Two sizes
// share the count equally. An area of 7.5 with t = 15 gives 7.5 / 1500 = 0.005.
double wcd_shear_bar_ratio(int layout, int16_t size, int16_t size2, int16_t pitch_mm, double t) {
  double s = pitch_mm / 10.0;
  if (layout == 3) s /= 2;
  const double n = near_zero(s) ? 0 : 100 / s;
  const double m = layout == 2 ? 2 : 1;
  double area = size2 == 0 ? bar_area_x(m * n, size)
                           : bar_area_x(m * n / 2, size) + bar_area_x(m * n / 2, size2);
  const double den = 100 * t;
  return clamp_ratio(near_zero(den) ? 0 : area / den);
}

namespace {

// 1.1 Σ(a·σy) of the wall vertical bars between the end zones; record field 160 = Σa.
double wall_bar_force(const wcd_inputs& in, wcd_work& w) {
  double c[2];
  for (int e = 0; e < 2; ++e)
    c[e] = w.end[e].count[1] == 0 ? in.cdk.cover / 10.0 : w.t - in.cdk.cover / 10.0;
  double s = w.v_pitch / 10.0;
  if (w.layout == 3) s /= 2;
  const double L = w.D - c[0] - c[1] - 2 * in.cdk.pitch_factor * s;
  // With D = 400, edge distances of 4, pitch 20 and factor 0.5, L is 400 - 8 - 20 = 372, and 372 /
  // 20 + 1 = 19.6 is cut to 19 bars. The lower limit of -1 makes a negative length end at 0 bars.
  const int n = near_zero(s) ? 0 : std::max(0, whole_count(std::max(L / s, -1.0) + 1));
  int cnt[2] = {n, 0};
  int16_t size[2] = {w.v_size[0], w.v_size[1]};
  if (w.v_size[1] != 0) {
    // The larger size code takes n - n/2 bars.
    const int big = w.v_size[0] >= w.v_size[1] ? 0 : 1;
    cnt[big] = n - n / 2;
    cnt[1 - big] = n / 2;
  }
  if (w.layout == 2) cnt[0] *= 2, cnt[1] *= 2;
  double A = 0;
  for (int g = 0; g < 2; ++g)
    if (cnt[g] > 0 && size[g] != 0) A += area_n(cnt[g], size[g]);
  w.rec.wall_bar_area = A;
  return 1.1 * A * wcd_ft(in, w.wall_grade, false);
}

// Fills the four end moments that mechanism_shear and tension_end read, and records the wall bar
// area through wall_bar_force. It reads w.F[0], so wcd_bending must have run.
void ultimate_moment(const wcd_inputs& in, wcd_work& w) {
  const double F = 1.1 * w.F[0];
  const double W = wall_bar_force(in, w);
  const double lw = in.cdk.orth_walls != 0 ? w.D - w.t : 0.9 * w.D;
  // The end bars act over the full arm lw, while the wall bars and the axial force act over half
  // of it. Mo is added unscaled, so it must already be in the unit of the other terms.
  auto U = [&](double N, double Mo) { return F * lw + 0.5 * W * lw + 0.5 * (N + w.No) * 1000.0 * lw + Mo; };
  // The second and third values both take the negative sense with the first moment term,
  // as the capacity stage reads them.
  w.rec.mu[0][0] = static_cast<float>(std::fabs(U(w.N[1], w.Mo[0])));
  w.rec.mu[0][1] = static_cast<float>(-std::fabs(U(w.N[2], w.Mo[0])));
  w.rec.mu[1][0] = static_cast<float>(-std::fabs(U(w.N[2], w.Mo[0])));
  w.rec.mu[1][1] = static_cast<float>(std::fabs(U(w.N[2], w.Mo[1])));
}

// The two moments of a pair have opposite signs, so the subtraction adds their sizes. With
// 6,000,000 and -4,000,000 over a clear height of 2500 mm, the result is 10,000,000 / 250 = 40000.
// The pair for c = 2 is negative first, which makes that shear negative.
double mechanism_shear(const wcd_work& w, int c) {
  const double h = w.hclear / 10.0;
  if (near_zero(h)) return 0;
  const double a = c == 1 ? w.rec.mu[0][0] - static_cast<double>(w.rec.mu[0][1])
                          : w.rec.mu[1][0] - static_cast<double>(w.rec.mu[1][1]);
  return a / h;
}

// The lateral part is added for c = 1 and subtracted otherwise. With a long-term shear of 10, n =
// 1.5 and a lateral shear of 40, the results are 70000 and -50000.
double amplified_shear(const wcd_work& w, int p, int c, double n) {
  const double q = std::fabs(w.rec.q_lateral) * 1000.0;
  return w.Q[p][0] * 1000.0 + n * (c == 1 ? q : -q);
}

// The codes record where the shear came from, and tension_end relies on 2 meaning the end moments.
// The default kind takes the smaller magnitude, so its result has no sign, and a tie counts as the
// amplified shear. Variant 0 stores shear and codes, and variant 1 stores only the bond shear.
void design_shear(const wcd_inputs& in, wcd_work& w, int p, int c, int variant) {
  wcd_combo& k = w.blk[p][c];
  double qd = 0;
  uint8_t code[2] = {0, 0};
  const int d = w.dir ? 1 : 0;
  if (c == 0 || c == 3) {
    qd = w.Q[p][c] * 1000.0;
    if (c == 3) code[0] = code[1] = 1;
  } else {
    const double n = in.cski.factor[d];
    switch (in.cski.shear_kind[d]) {
      case 1:
        qd = mechanism_shear(w, c);
        code[0] = code[1] = 2;
        break;
      case 2:
        qd = amplified_shear(w, p, c, n);
        code[0] = 1, code[1] = 3;
        break;
      default: {
        const double a = std::fabs(amplified_shear(w, p, c, n)), m = std::fabs(mechanism_shear(w, c));
        qd = std::min(a, m);
        if (a <= m) code[0] = 1, code[1] = 3;
        else code[0] = code[1] = 2;
      }
    }
  }
  w.rec.n_factor = in.cski.factor[d];
  if (variant == 0) {
    k.qd = qd;
    k.code[0] = code[0];
    k.code[1] = code[1];
  } else {
    k.qd_bond = qd;
  }
}

// Areas of the vertical and horizontal wall bars of the strength formula.
void shear_bar_area(const wcd_work& w, double area[2]) {
  for (int set = 0; set < 2; ++set) {
    const int16_t pitch = set == 0 ? w.v_pitch : w.h_pitch;
    const int16_t* size = set == 0 ? w.v_size : w.h_size;
    int s = pitch / 10;
    if (w.layout == 3) s /= 2;
    // Vertical bars are counted along the depth and horizontal bars along 1000 cm of height.
    // shear_strength divides by the same 1000, so the two must change together.
    const double L = set == 0 ? w.D : 1000.0;
    const int count = s == 0 ? 1 : whole_count(L / s) + 1;
    const int dbl = w.layout == 2 ? 2 : 1;
    double a = 0;
    if (size[1] == 0) {
      a = area_n(count * dbl, size[0]);
    } else {
      int n0 = count / 2, n1 = count - count / 2;  // even: halves
      if (count % 2 == 1) {
        // The smaller size code takes the extra bar.
        const int more = count / 2 + 1, less = count - more;
        const bool first_smaller = size[0] < size[1];
        n0 = first_smaller ? more : less;
        n1 = first_smaller ? less : more;
      }
      a = area_n(n0 * dbl, size[0]) + area_n(n1 * dbl, size[1]);
    }
    area[set] = a;
  }
}

// Needs w.j from wcd_bending and k.qd from design_shear. The lower ratio of the vertical and
// horizontal bars counts. That ratio is at least 0.002, so the steel term cannot reduce the
// concrete stress.
void shear_allowable(const wcd_inputs& in, wcd_work& w, int p, int c) {
  wcd_combo& k = w.blk[p][c];
  const mconc_rec m = wcd_concrete(in, w);
  const double t = w.tp[p];
  const double pw = std::min(wcd_shear_bar_ratio(w.layout, w.v_size[0], w.v_size[1], w.v_pitch, t),
                             wcd_shear_bar_ratio(w.layout, w.h_size[0], w.h_size[1], w.h_pitch, t));
  const double wft = w.wall_grade >= 1 && w.wall_grade <= in.nsteel ? in.steel[w.wall_grade - 1].wft_short : 0;
  const double fs = m.fs_short, rtj = k.r * t * w.j;
  k.pw = pw;
  k.qa = (fs + 0.5 * wft * (pw - 0.002)) * rtj;
  double req = 0;
  // This solves the formula for k.qa for the bar ratio. With fs = 10, wft = 2000 and a stress of
  // 12, it gives 2 × 2 / 2000 + 0.002 = 0.004, and putting that back yields 10 + 0.5 × 2000 ×
  // 0.002 = 12.
  if (!near_zero(rtj) && !near_zero(wft)) req = 2 * (std::fabs(k.qd) / rtj - fs) / wft + 0.002;
  k.pw_req = clamp_ratio(req);
}

void shear_strength(const wcd_inputs& in, wcd_work& w, int p, int c) {
  wcd_combo& k = w.blk[p][c];
  const mconc_rec m = wcd_concrete(in, w);
  const int e = tension_end(w, p, c) - 1;
  const wcd_end& b = w.end[e];
  double at = 0;
  for (int r = 0; r < 2; ++r)
    if (b.count[r] != 0) at += area_n(b.count[r], b.size[r]);
  if (end_zone(in) && b.count[2] != 0) {
    const int kk = b.count[2];
    if (b.size2 == 0) {
      at += area_n(kk, b.size[2]);
    } else if (kk % 2 == 0) {
      at += area_n(kk / 2, b.size[2]) + area_n(kk / 2, b.size2);
    } else {
      // The larger size code takes the smaller share k1.
      const int k1 = kk / 2, k2 = k1 + 1;
      const bool row_larger = b.size[2] >= b.size2;
      at += area_n(row_larger ? k1 : k2, b.size[2]) + area_n(row_larger ? k2 : k1, b.size2);
    }
  }
  const double t = w.tp[p], D = w.Dp[p];
  const double be = std::min(t, 1.5 * t);
  double area[2];
  shear_bar_area(w, area);
  double pw = 0;
  if (!near_zero(be * D) && !near_zero(t)) pw = std::min(area[0] / (be * D), area[1] / (t * 1000.0));
  if (!near_zero(be)) pw = std::min(pw, 0.012 * t / be);
  // This ratio is in percent, unlike pw, because the power term for qc takes it that way.
  const double pt = near_zero(be * D) ? 0 : at * 100 / (be * D);
  const double md = std::fabs(w.M[p][c]) * 100000.0, qs = std::fabs(w.Q[p][c]) * 1000.0;
  const double s0 = near_zero(t * D) ? 0 : w.N[c] * 1000.0 / (t * D);
  double mqd = near_zero(qs * D) ? 0 : md / (qs * D);
  // The shear span ratio is held between 1 and 3, and a combination without shear lands on 1.
  mqd = std::clamp(std::isfinite(mqd) ? mqd : 0.0, 1.0, 3.0);
  k.mqd = mqd;
  const double fc = m.fc_short, sy = wcd_ft(in, w.wall_grade, false);
  const double qc = 0.053 * std::pow(std::max(pt, 0.0), 0.23) * (fc + 1800) / (mqd + 0.12);
  const double qsb = pw * sy < 0 ? 0 : 8.5 * std::sqrt(pw * sy);
  const double den = k.r * 0.8 * be * D;
  k.qa = (0.1 * s0 + qc + qsb) * den;
  k.pw = pw;
  k.be = be;
  double req = 0;
  if (!near_zero(sy) && !near_zero(den)) {
    const double x = (k.qd / den - qc - 0.1 * s0) / 8.5;
    req = x * x / sy;
  }
  k.pw_req = clamp_ratio(req);
}

// Only c = 1 can use the strength formula, and only when it is selected for this direction. c = 3
// gets 0, which wcd_shear_judge treats as nothing to judge.
void allowable_shear(const wcd_inputs& in, wcd_work& w, int p, int c) {
  wcd_combo& k = w.blk[p][c];
  const int d = w.dir ? 1 : 0;
  if (c == 0) {
    const mconc_rec m = wcd_concrete(in, w);
    const double md = std::fabs(w.M[p][0]) * 100000.0, qs = std::fabs(w.Q[p][0]) * 1000.0;
    k.alpha = wcd_alpha(md, qs, w.Dp[p]);
    k.qa = k.alpha * m.fs_long * w.tp[p] * w.j;
  } else if (c == 1 && in.cski.strength[d] != 0) {
    shear_strength(in, w, p, c);
  } else if (c == 1 || c == 2) {
    shear_allowable(in, w, p, c);
  } else {
    k.qa = 0;
  }
  if (!std::isfinite(k.qa)) k.qa = 0;
}

}  // namespace

void wcd_shear(const wcd_inputs& in, wcd_work& w) {
  w.rec.amplify = 0;
  for (int p = 0; p < 3; ++p)
    for (int c = 0; c < 4; ++c) {
      // The end moments are computed once, just before the first combination that may need them. c
      // = 0 never reads them.
      if (p == 0 && c == 1) ultimate_moment(in, w);
      design_shear(in, w, p, c, 0);
      design_shear(in, w, p, c, 1);
      allowable_shear(in, w, p, c);
    }
}

void wcd_shear_judge(const wcd_inputs&, wcd_work& w) {
  double run = 0;
  for (int p = 0; p < 3; ++p) {
    // The maximum carries over from one p to the next, so each recorded value covers all sections
    // so far and the last one sets the required spacing.
    for (int c = 1; c <= 3; ++c) run = std::max(run, w.blk[p][c].pw_req);
    w.rec.pw_running[p] = run;
  }
  for (int p = 0; p < 3; ++p)
    for (int c = 0; c < 4; ++c) {
      wcd_combo& k = w.blk[p][c];
      k.shear_ng = !near_zero(k.qa) && !near_zero(k.qd) && std::fabs(k.qd) > k.qa ? 1 : 0;
    }
  double A = w.v_size[1] == 0 ? area_n(2, w.v_size[0]) : area_n(1, w.v_size[0]) + area_n(1, w.v_size[1]);
  if (w.layout == 2) A *= 2;
  const double den = 2 * run * w.t;
  // Two bars cover two spacings, hence the factor 2 in the divisor. The result is cut down to 0.1
  // cm: A = 2.5, ratio 0.004 and t = 15 give 20.83, so 20.8, stored as 208 mm. In layout 3 the
  // spacing doubles, mirroring the halving used when bars are counted.
  double s = near_zero(den) ? 0 : std::trunc(std::min(10 * A / den, 1e6)) / 10;
  if (w.layout == 3) s *= 2;
  w.rec.v_pitch_req = w.rec.v_pitch_req2 = s * 10;
}

void wcd_bond(const wcd_inputs& in, wcd_work& w) {
  const mconc_rec m = wcd_concrete(in, w);
  for (int p = 0; p < 3; ++p)
    for (int c = 0; c < 4; ++c) {
      wcd_combo& k = w.blk[p][c];
      const double fa = c == 0 ? m.fa_long_other : m.fa_short_other;
      // qd_bond has the same sign as qd, so T is the magnitude of the shear and the required
      // perimeter is not negative for a positive fa·j.
      const double T = k.qd < 0 ? -k.qd_bond : k.qd_bond;
      k.psi_req = near_zero(fa * w.j) ? 0 : T / (fa * w.j);
      const int e = tension_end(w, p, c) - 1;
      k.tension_end = static_cast<uint8_t>(e);
      const wcd_end& b = w.end[e];
      double psi = 0, ft_sum = 0;
      for (int r = 0; r < 2; ++r) {
        if (b.count[r] == 0) continue;
        psi += perim_n(b.count[r], b.size[r]);
        ft_sum += area_n(b.count[r], b.size[r]) * steel_ft(in, b.grade[r], c);
      }
      if (end_zone(in) && b.count[2] > 0) {
        // The smaller size code takes k/2 + 1 bars (the second size when both are equal).
        int n[2] = {b.count[2], 0};
        if (b.size2 != 0) {
          const int more = std::min<int>(b.count[2] / 2 + 1, b.count[2]), less = b.count[2] - more;
          const bool second_smaller = b.size2 <= b.size[2];
          n[0] = second_smaller ? less : more;
          n[1] = second_smaller ? more : less;
        }
        const int16_t sz[2] = {b.size[2], b.size2};
        const double ft3 = steel_ft(in, w.rec.row3_grade, c);
        for (int g = 0; g < 2; ++g)
          if (n[g] > 0) psi += perim_n(n[g], sz[g]), ft_sum += area_n(n[g], sz[g]) * ft3;
      }
      k.bond_ng = psi < k.psi_req ? 1 : 0;
      if (k.bond_ng) {
        const double den = 0.8 * fa * k.psi_req;
        const double dd = w.j < 50 ? w.j : 50;
        // The length is the bar force over the bond capacity, plus the lever arm limited to 50,
        // rounded up by one. A force of 60000 with fa = 10 and a required perimeter of 100 gives
        // 60000 / 800 + 50 = 125, stored as 126.
        w.rec.anchor_req[p][c] = near_zero(den) ? 0 : whole(ft_sum / den + dd, 1);
        const int psi1 = perim_n(1, b.size[0]);
        w.rec.bars_req[p][c] = psi1 == 0 ? 1 : whole(k.psi_req / psi1, 1);
      } else {
        w.rec.anchor_req[p][c] = w.rec.bars_req[p][c] = 0;
      }
    }
  // The c = 0 entries become the maximum over all four combinations, so afterwards they are no
  // longer the long-term values. This must wait until every combination is judged. The failure
  // flags are not merged.
  for (int p = 0; p < 3; ++p)
    for (int c = 1; c < 4; ++c) {
      w.blk[p][0].psi_req = std::max(w.blk[p][0].psi_req, w.blk[p][c].psi_req);
      w.rec.anchor_req[p][0] = std::max(w.rec.anchor_req[p][0], w.rec.anchor_req[p][c]);
      w.rec.bars_req[p][0] = std::max(w.rec.bars_req[p][0], w.rec.bars_req[p][c]);
    }
}

void wcd_bond_split(const wcd_inputs& in, wcd_work& w) {
  const mconc_rec m = wcd_concrete(in, w);
  const double fa = m.fa_short_other;
  for (int p = 0; p < 3; ++p) {
    w.rec.half_d[p] = static_cast<float>(w.Dp[p] / 2);
    for (int s = 0; s < 2; ++s) {
      const wcd_end& b = w.end[s];
      const double T = std::max(w.blk[p][1].qd, w.blk[p][2].qd);
      double psi = 0;
      for (int r = 0; r < 2; ++r)
        if (b.count[r] != 0) psi += perim_n(b.count[r], b.size[r]);
      // An end without bars carries no bond: any demand fails.
      const double den1 = 10 * psi * 10 * w.j;
      const double tau1 = near_zero(den1) ? 0 : T / den1;
      const bool flag1 = near_zero(den1) ? !near_zero(T) : fa / 100 < tau1;
      const double sigma = wcd_ft(in, b.grade[0], false);
      const double den2 = 4 * 10 * w.Dp[p] / 2;
      const double tau2 = near_zero(den2) ? 0 : (sigma / 100) * b.size[0] / den2;
      const bool flag2 = 0.8 * fa / 100 < tau2;
      w.rec.split[p][1][s][0] = static_cast<float>(tau1);
      w.rec.split[p][1][s][1] = static_cast<float>(tau2);
      w.rec.fa_split[1][s] = static_cast<float>(fa / 100);
      w.rec.split_ng[p][1][s][0] = flag1 ? 1 : 0;
      w.rec.split_ng[p][1][s][1] = flag2 ? 1 : 0;
      // The note comes from these flags only when bond_check is set. Otherwise wcd_result_fill
      // sets it from the plain bond failures.
      if (in.ghan.bond_check != 0 && (flag1 || flag2)) w.rec.bond_note = 1;
    }
  }
}

void wcd_result_fill(const wcd_inputs& in, wcd_work& w) {
  kw_cdaw_rec& r = w.rec;
  const int d = w.dir ? 1 : 0;
  // Values that are not finite are written as 0, so they do not reach the fields filled through f.
  auto f = [](double v) { return std::isfinite(v) ? static_cast<float>(v) : 0.0f; };
  r.dir = w.dir;
  r.shear_kind = in.cski.shear_kind[d];
  r.strength = in.cski.strength[d];
  r.conc = static_cast<int16_t>(w.conc);
  // The record counts grades from 0, so an unset grade 0 is stored as -1.
  r.end_grade0 = static_cast<int16_t>(w.end[0].grade[0] - 1);
  r.wall_grade0 = static_cast<int16_t>(w.wall_grade - 1);
  r.pw_req_top = f(w.blk[0][1].pw_req * 100);
  r.reduction_top = f(w.blk[0][0].r);
  r.n_long = f(w.force[0][WG_N][0]);
  // The record orders the allowable moments as c = 0, 3, 1, 2, so readers must not index r.ma by
  // c.
  static const int kMa[4] = {0, 3, 1, 2};
  for (int p = 0; p < 3; ++p) {
    r.t[p][0] = f(w.tp[p]);
    r.t[p][1] = 0;
    r.d[p][0] = f(w.Dp[p]);
    r.d[p][1] = 0;
    r.pw_req[p] = f(w.blk[p][1].pw_req * 100);
    double at = 0;
    for (int c = 0; c < 4; ++c) at = std::max(at, w.blk[p][c].at_req);
    r.at_req[p] = f(at);
    r.qd12[p][0] = f(w.blk[p][1].qd);
    r.qd12[p][1] = f(w.blk[p][2].qd);
    r.m_col[p][0] = f(w.M[p][0]);
    r.m_col[p][1] = f(w.M[p][1]);
    r.m_col[p][2] = f(w.M[p][3]);
    r.m_col[p][3] = f(std::fabs(w.M[p][0]) + std::fabs(w.M[p][1]));
    for (int i = 0; i < 4; ++i) r.ma[p][i] = f(w.blk[p][kMa[i]].ma / 100000.0);
    for (int c = 0; c < 4; ++c) {
      r.m_design[p][c] = f(w.M[p][c]);
      r.q_design[p][c] = f(w.Q[p][c]);
    }
  }
  int bend = 0, shear = 0, bond = 0;
  for (int p = 0; p < 3; ++p)
    for (int c = 0; c < 4; ++c) {
      const wcd_combo& k = w.blk[p][c];
      // Bit p marks a failing section, so failures at p = 0 and 2 give 5. Bits are only added
      // here, so the masks must be zero on entry.
      if (k.bend_ng) r.bend_ng[c] |= static_cast<uint8_t>(1u << p), ++bend;
      if (k.shear_ng) r.shear_ng[c] |= static_cast<uint8_t>(1u << p), ++shear;
      bond += k.bond_ng;
      r.psi_req[p][c] = f(k.psi_req);
      r.qa[p][c] = f(k.qa / 1000.0);
      r.bond_ng[p][c] = k.bond_ng;
    }
  r.ng_count = static_cast<uint8_t>(std::min(bend + shear + bond, 255));
  for (int p = 0; p < 3; ++p) {
    const double q1 = std::fabs(w.Q[p][1]) * 1000.0;
    r.qd[p][0] = f(w.blk[p][0].qd);
    r.qd[p][1] = f(q1);
    r.qd[p][2] = f(w.blk[p][3].qd);
    r.qd[p][3] = f(w.blk[p][0].qd + q1);
    for (int s = 0; s < 2; ++s) {
      r.m_set[p][s] = f(w.force[s][WG_MTOP + p][1]);
      r.q_set[p][s] = f(std::fabs(w.force[s][WG_QTOP + p][1]) * 1000.0);
    }
  }
  // Bond failures enter ng_count but do not set ng, which reflects bending and shear alone.
  if (bend + shear > 0) r.ng = 1;
  if (in.ghan.bond_check == 0 && bond > 0) r.bond_note = 1;
}

// The order is fixed: the third-row bars feed the bending steel, bending supplies w.j and w.F, and
// the shear stages supply the forces that both bond checks read.
void wcd_section_checks(const wcd_inputs& in, wcd_work& w) {
  wcd_end_zone_bars(in, w);
  wcd_bending(in, w);
  wcd_shear_stress(in, w);
  wcd_shear(in, w);
  wcd_shear_judge(in, w);
  wcd_bond(in, w);
  wcd_bond_split(in, w);
  wcd_result_fill(in, w);
}
