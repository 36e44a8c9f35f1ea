// Values derived from list records: CLT panel section values and allowable stresses, the
// one-face wall performance, and the unit scaling of the concrete and steel lists.
#include <cmath>
#include <cstring>

#include "common/recfile/recfile.h"
#include "common/recfile/records/masters.h"
#include "common/window/draw.h"
#include "input/forms/forms.h"
#include "platform/plat_text.h"

namespace {

// The bytes go through memcpy because a record is a plain byte block: an offset need not be
// aligned for T, and a cast pointer would break the aliasing rules. The caller must keep at +
// sizeof(T) inside the record.
template <class T>
T field(const uint8_t* r, size_t at) {
  T v;
  std::memcpy(&v, r + at, sizeof v);
  return v;
}
template <class T>
void put(uint8_t* r, size_t at, T v) {
  std::memcpy(r + at, &v, sizeof v);
}

// Zeroes derived values and leaves inputs such as the plies, layers, n and s alone. A new derived
// field belongs here too, or a record that fails the checks in clt_calc would keep its old value.
void clt_clear(clt_rec& c) {
  std::memset(c.eff_area, 0, sizeof c.eff_area);
  c.area = 0;
  std::memset(c.eff_i, 0, sizeof c.eff_i);
  c.gross_i = 0;
  std::memset(c.fc, 0, sizeof c.fc);
  std::memset(c.ft, 0, sizeof c.ft);
  std::memset(c.fb_in, 0, sizeof c.fb_in);
  std::memset(c.fb_out, 0, sizeof c.fb_out);
  c.fs_in = c.fs_out = 0;
  std::memset(c.beta, 0, sizeof c.beta);
  std::memset(c.e_in, 0, sizeof c.e_in);
  std::memset(c.e_out, 0, sizeof c.e_out);
  std::memset(c.g, 0, sizeof c.g);
}

}  // namespace

// The floor is taken of x x 10^n plus a millionth of the last place, so that a value whose
// binary form lies just below a decimal (24 x 0.6 x 0.6 = 8.6399999...) keeps that decimal.
float round_down(double x, int n) {
  const double p = std::pow(10.0, n);
  return static_cast<float>(std::floor(x * p + 1e-6) / p);
}

// Works on a local copy that is written back on both exits, so the caller sees either the full set
// of results or the cleared one, not a half-computed record.
int clt_calc(void* record) {
  clt_rec c;
  std::memcpy(&c, record, sizeof c);
  clt_clear(c);
  c.width = c.width2 = 1000;
  const int L = c.plies, t = c.ply_thick;
  // The limit of 15 plies also bounds lam, thick and eg below, which are indexed by ply or group
  // without further checks.
  const bool shaped = L >= 1 && L <= 15 && t > 0;
  c.thick = shaped ? static_cast<int16_t>(t * L) : 0;
  for (clt_ply& p : c.ply) {
    std::memset(p.ea, 0, sizeof p.ea);
    std::memset(p.eaz2, 0, sizeof p.eaz2);
    std::memset(p.ei, 0, sizeof p.ei);
  }
  // Lamina grade of every ply; a ply count, thickness or grade that is not valid gives no values.
  lamina_rec lam[15];
  bool valid = shaped;
  for (int j = 0; valid && j < L; ++j) valid = wfc_get_entry(WF_LAMINA, c.ply[j].lamina, lam[j]) == WFC_GET_OK;
  if (!valid) {
    std::memcpy(record, &c, sizeof c);
    return -1;
  }
  const double b = 1000.0, T = static_cast<double>(t) * L;
  double sum_ea[2] = {}, sum_eaz2[2] = {}, sum_ei[2] = {};
  int first[2] = {-1, -1};
  for (int j = 0; j < L; ++j) {
    clt_ply& p = c.ply[j];
    // Index 0 is the strong axis and 1 the weak axis, as the headings in clt_table show.
    const int d = p.direction ? 1 : 0;
    const double i_own = b * t * t * t / 12.0;
    // Distance from the panel's mid-depth to the centre of ply j. With five plies of 30, ply 0
    // gives |75 - 15| = 60, ply 2 gives 0 and ply 4 gives 60 again.
    const double z = std::fabs(t * L / 2.0 - (t / 2.0 + static_cast<double>(t) * j));
    const double e = lam[j].e;
    // eaz2 and ei both end up divided by 1e6 in total, which is what allows them to be added
    // below; ea is divided by 1000 only.
    const double ea = e * b * t / 1000.0, eaz2 = ea * z * z / 1000.0, ei = e * i_own / 1e6;
    p.i_own = static_cast<float>(i_own);
    p.z = static_cast<float>(z);
    p.ea[d] = static_cast<float>(ea);
    p.eaz2[d] = static_cast<float>(eaz2);
    p.ei[d] = static_cast<float>(ei);
    sum_ea[d] += ea;
    sum_eaz2[d] += eaz2;
    sum_ei[d] += ei;
    // The first ply of a direction supplies the reference modulus and the strengths for that whole
    // direction, even when later plies have another grade.
    if (first[d] < 0) first[d] = j;
  }
  const double A = b * T, I = b * T * T * T / 12.0 / 1e6;
  c.area = static_cast<float>(A);
  c.gross_i = static_cast<float>(I);
  double e_out[2] = {};
  for (int k = 0; k < 2; ++k) {
    if (first[k] < 0) continue;  // no ply of this direction: its values stay 0
    const lamina_rec& g = lam[first[k]];
    const double ek = g.e;
    if (ek != 0) {
      // Dividing the stiffness by the reference modulus gives a transformed section. ak undoes the
      // 1000 taken out of ea, while ik ends up 100 times smaller in scale than I, hence the x 100
      // in fb_out.
      const double ak = sum_ea[k] / ek * 1000.0, ik = (sum_ei[k] + sum_eaz2[k]) / ek / 100.0;
      c.eff_area[k] = static_cast<float>(ak);
      c.eff_i[k] = static_cast<float>(ik);
      c.fc[k] = round_down(g.fc * ak / A * 0.75, 2);
      c.ft[k] = round_down(g.ft * ak / A * 0.75, 2);
      c.fb_in[k] = round_down(g.fb * ak / A * 0.6, 2);
      c.fb_out[k] = round_down(g.fb * ik / I * 0.4875 * 100.0, 2);
    }
    e_out[k] = (sum_ei[k] + sum_eaz2[k]) / I * 1000.0;
    c.e_out[k] = static_cast<float>(e_out[k]);
    c.e_in[k] = static_cast<float>(sum_ea[k] * 1e6 / A);
  }
  const int m = c.layers;
  if (c.n != 0) {
    const double n = c.n;
    // For n = 1 both terms vanish and fs_in stays 0. For n = 4 the bracket is 0.1875 x 16 / 3 +
    // 0.9375 = 1.9375, which is then multiplied by T.
    const double den = ((1.0 / n - 1.0 / (n * n)) * 16.0 / 3.0 + (1.0 - 1.0 / (n * n))) * T;
    if (den != 0) {
      const float fs = round_down(c.s * 1.5 * (m - 1) / den, 2);
      c.fs_in = fs >= 2.7f ? 2.7f : fs;
    }
  }
  c.fs_out = 0.9f;
  c.g[0] = c.g[1] = 500.0f;
  // Shear factor: the plies in runs of one direction, at most m groups.
  if (m > 0 && m <= L) {
    double thick[15] = {}, eg[15][2] = {};
    int groups = 0;
    for (int j = 0; j < L; ++j) {
      const int d = c.ply[j].direction ? 1 : 0;
      if (j == 0 || d != (c.ply[j - 1].direction ? 1 : 0)) {
        // Stops before a group beyond m is opened; plies from there on do not enter the shear
        // factor. With fewer runs than m, the remaining groups keep thickness 0.
        if (groups == m) break;
        // The group's modulus is entered under its own direction only, so in the sum for the other
        // direction the group counts as 0.
        eg[groups][d] = lam[j].e;
        ++groups;
      }
      thick[groups - 1] += t;
    }
    const bool odd = m % 2 == 1;
    // The middle group for odd m (2 for m = 5), or the last group of the first half for even m (1
    // for m = 4). Only groups from 0 to mid enter the sums.
    const int mid = odd ? m / 2 : m / 2 - 1;
    for (int k = 0; k < 2; ++k) {
      double S = 0, h = 0;
      for (int i = mid; i >= 1; --i) {
        // h is the distance from the centre to the inner face of group i - 1. With five groups of
        // 30 it is 15, then 45, so the squared differences are 45^2 - 15^2 = 1800 and 75^2 - 45^2
        // = 3600.
        h = (i == mid && odd) ? thick[mid] / 2.0 : h + thick[i];
        S += ((thick[i - 1] + h) * (thick[i - 1] + h) - h * h) * eg[i - 1][k];
      }
      const double q = odd ? (thick[mid] / 2.0) * (thick[mid] / 2.0) : thick[mid] * thick[mid];
      const double den = 2.0 * e_out[k] * I;
      // The final 1000 cancels the scales of e_out and I. A panel with one grade, one direction
      // and m = 1 gives 1.5, the known factor of a solid rectangle. A direction without plies has
      // den = 0 and keeps 0.
      if (den != 0) c.beta[k] = static_cast<float>((q * eg[mid][k] + S) * A / den / 1000.0);
    }
  }
  std::memcpy(record, &c, sizeof c);
  return 0;
}

// ---- One-face wall performance ---------------------------------------------------------------
int seino_calc(void* record) {
  auto* r = static_cast<uint8_t*>(record);
  for (size_t at = 40; at <= 72; at += 4) put<float>(r, at, 0.0f);
  // Starting value of a running minimum over the nail strengths of each face and the board
  // strength V. A nail or board that is not found counts as zero strength and pulls the minimum
  // down.
  float m = 1.0e7f;
  wk_kgtai_rec nail{};
  wk_mensen_rec board{};
  const bool have_nail = wfc_get_entry(WF_WK_KGTAI, field<int16_t>(r, 36), nail) == WFC_GET_OK;
  const bool have_board = wfc_get_entry(WF_WK_MENSEN, field<int16_t>(r, 38), board) == WFC_GET_OK;
  const float p = have_nail ? nail.shear : 0.0f, s = have_nail ? nail.slip : 0.0f;
  const float tt = have_board ? board.t : 0.0f, g = have_board ? board.g : 0.0f;
  const float F = field<float>(r, 12);
  const float W = field<int16_t>(r, 16);
  float K[2] = {};
  for (int q = 0; q < 2; ++q) {
    const float X = field<int16_t>(r, 20 + 2 * q);
    // An absent face is skipped before the comparisons, so its zeros do not become the minimum.
    if (X == 0) continue;
    const float Y = field<int16_t>(r, 28 + 2 * q), Z = field<int16_t>(r, 32 + 2 * q);
    float u = Y - 1;
    if (u < 0) u = 0;
    // Y and Z are the nail counts stored by seino_groups, which must have run for the current
    // sizes. With W = 910, X = 2730 and Z = 19, w is about 1/3 x 18 = 6.
    const float w = W / X * (Z - 1);
    const float r1 = p * (u < w ? u : w), r2 = p * w;
    put<float>(r, 40 + 8 * q, r1);
    put<float>(r, 44 + 8 * q, r2);
    if (r1 < m) m = r1;
    if (r2 < m) m = r2;
    // Stiffness of the face; no value when a divisor is zero.
    const float h = X / 10, L = s * 10, e = W / 10;
    const float d1 = h * u, d2 = e * e * (Z - 1), d3 = g * 100 * e * F / 10;
    if (L != 0 && d1 != 0 && d2 != 0 && d3 != 0) {
      // Adds the flexibility of the nails and that of the board in shear; the stiffness is the
      // reciprocal of the sum.
      const float den = (2 * h / L) * (1 / d1 + h / d2) + h / d3;
      if (den != 0 && std::isfinite(den)) K[q] = 1 / den;
    }
    put<float>(r, 64 + 4 * q, K[q]);
  }
  const float V = tt * 100 * F * W / 100;
  put<float>(r, 56, V);
  if (V < m) m = V;
  put<float>(r, 60, m);
  float k = K[0];
  // Two stiffnesses combine in series: 200 and 300 give 120. If K[1] is 0, K[0] is used alone.
  if (K[1] != 0) k = K[0] != 0 ? 1 / (1 / K[0] + 1 / K[1]) : 0.0f;
  put<float>(r, 72, k);
  // A nonzero byte 18 replaces the computed strength and stiffness with the values entered at 84
  // and 88; the other results stay as computed.
  if (r[18] != 0) {
    put<float>(r, 60, field<float>(r, 84) * 1000);
    put<float>(r, 72, field<float>(r, 88) * 10000);
  }
  return 0;
}

// A count is the length over the spacing, rounded half up to whole intervals, plus one for the end
// nail: 1000 / 300 gives 3 + 1 = 4, and 1050 / 300 gives 4 + 1 = 5. A zero length or spacing gives
// 0.
void seino_groups(uint8_t* r) {
  auto half_up = [](int a, int v) {
    return static_cast<int16_t>(std::floor(static_cast<double>(a) / v + 0.5) + 1);
  };
  for (int d = 0; d < 2; ++d) {
    const int v = field<int16_t>(r, 24 + 2 * d);
    const int w = field<int16_t>(r, 16), x = field<int16_t>(r, 20 + 2 * d);
    put<int16_t>(r, 28 + 2 * d, v != 0 && w != 0 ? half_up(w, v) : 0);
    put<int16_t>(r, 32 + 2 * d, v != 0 && x != 0 ? half_up(x, v) : 0);
  }
}

// ---- Unit scaling ----------------------------------------------------------------------------
int list_unit_scale(int file, void* record, int direction) {
  auto* r = static_cast<uint8_t*>(record);
  if (file == WF_MCONC) {
    // Offset 16 is not in the list and keeps its value. The scaling is done in place, so each
    // direction must be applied once per conversion.
    for (size_t at : {12, 20, 24, 28, 32, 36, 40, 44, 48, 52, 56}) {
      const float v = field<float>(r, at);
      put<float>(r, at, direction == 0 ? v / 100 : v * 100);
    }
  } else if (file == WF_MTETSU) {
    for (size_t at = 12; at <= 28; at += 4) {
      // Widened to 64 bits so that the product fits before it is limited: 30,000,000 x 100 exceeds
      // int32. Division drops the last two digits, so 12345 becomes 123 and scales back to 12300.
      const int64_t v = field<int32_t>(r, at);
      int64_t x = direction == 0 ? v / 100 : v * 100;
      // x 100 is held at the ends of the int32 range instead of wrapping.
      if (x > INT32_MAX) x = INT32_MAX;
      if (x < INT32_MIN) x = INT32_MIN;
      put<int32_t>(r, at, static_cast<int32_t>(x));
    }
  }
  return 0;
}

// ---- CLT tables on the sheet form ------------------------------------------------------------
namespace {

// One value of a table: its format, or blanks of the same width when it has no value.
std::string cell(const char* fmt, double v, bool known, int width) {
  char buf[32];
  if (!known) return std::string(static_cast<size_t>(width), ' ');
  plat_snprintf(buf, sizeof buf, fmt, v);
  return buf;
}

}  // namespace

std::vector<std::pair<int, std::string>> clt_table(const void* record, bool valid) {
  clt_rec c;
  std::memcpy(&c, record, sizeof c);
  // A direction counts as present when at least one ply runs in it; an invalid record leaves both
  // false, which blanks their columns.
  bool dir[2] = {false, false};
  if (valid)
    for (int j = 0; j < c.plies && j < 15; ++j) dir[c.ply[j].direction ? 1 : 0] = true;
  auto f2 = [&](double v, bool k) { return cell("%5.2f", v, k, 5); };
  auto f3 = [&](double v, bool k) { return cell("%5.3f", v, k, 5); };
  auto d5 = [&](double v, bool k) {
    // The range check comes before the cast, since converting a double that int cannot hold is
    // undefined.
    if (!k || !std::isfinite(v) || std::fabs(v) > 1e9) return std::string(5, ' ');
    char b[32];
    plat_snprintf(b, sizeof b, "%5d", static_cast<int>(v));  // cut to a whole number
    return std::string(b);
  };
  const bool fs = valid && c.n != 0;
  std::vector<std::pair<int, std::string>> rows;
  rows.emplace_back(10, sj("面内方向    Fc          Ft          Fb       Fs"));
  rows.emplace_back(11, sj("        強軸  弱軸  強軸  弱軸  強軸  弱軸  "));
  // Each value takes five characters plus a blank to stand under the headings; changing a width
  // here means changing the heading rows as well.
  rows.emplace_back(12, "       " + f2(c.fc[0], dir[0]) + " " + f2(c.fc[1], dir[1]) + " " +
                            f2(c.ft[0], dir[0]) + " " + f2(c.ft[1], dir[1]) + " " +
                            f2(c.fb_in[0], dir[0]) + " " + f2(c.fb_in[1], dir[1]) + " " +
                            f2(c.fs_in, fs));
  rows.emplace_back(14, sj("面外方向                            Fb      Fs        β"));
  rows.emplace_back(15, sj("                                強軸  弱軸  共通  強軸  弱軸"));
  rows.emplace_back(16, "                               " + f2(c.fb_out[0], dir[0]) + " " +
                            f2(c.fb_out[1], dir[1]) + " " + f2(c.fs_out, valid) + " " +
                            f3(c.beta[0], valid) + " " + f3(c.beta[1], valid));
  rows.emplace_back(17, sj("面内方向    E        G     面外方向    E           G "));
  rows.emplace_back(18, sj("        強軸  弱軸  共通           強軸  弱軸  強軸  弱軸  "));
  rows.emplace_back(19, "       " + d5(c.e_in[0], dir[0]) + " " + d5(c.e_in[1], dir[1]) + " " +
                            d5(c.g[0], valid) + "          " + d5(c.e_out[0], dir[0]) + " " +
                            d5(c.e_out[1], dir[1]));
  return rows;
}

int clt_props(void* record) {
  // Must come before the copy below, which reads the thickness that clt_calc has just written. An
  // invalid record is still drawn, with blanks in place of the values.
  const bool valid = clt_calc(record) == 0;
  char t[16];
  clt_rec c;
  std::memcpy(&c, record, sizeof c);
  gr_color(0);
  gr_bkcolor(46);
  plat_snprintf(t, sizeof t, "%3d", c.thick);
  cell_text_bk(16, 9, t);
  for (const auto& [row, text] : clt_table(record, valid)) cell_text_bk(kCltTableColumn, row, text.c_str());
  return 0;
}
