/*
 * Looks up the steel of PRC piles by table, outer diameter and bar class, and rounds numbers to
 * significant digits. The lookup copies a table row into the caller's record and then derives the
 * radii of the two steel rings from it. The rounding goes through printed text, with the format
 * string built here as well. Nothing is kept between calls; a failed lookup shows only in the
 * return value, and the error text is built separately.
 */
#include "engine/foundation/prc.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/numerics/geom.h"
#include "platform/plat_text.h"

namespace {

constexpr int kClasses = 6;
// Per outer diameter: PC bar diameter, PC steel area, then bar diameter and area per class.
struct prc_size {
  double D, pc_dia, Ap;
  double bar[kClasses][2];
};
constexpr prc_size kTable1[] = {
    {30, 0.9, 3.84, {{1.3, 7.6}, {1.6, 11.9}, {1.9, 17.2}, {2.2, 23.2}, {0, 0}, {0, 0}}},
    {35, 0.9, 4.48, {{1.3, 8.9}, {1.6, 13.9}, {1.9, 20.1}, {2.2, 27.1}, {0, 0}, {0, 0}}},
    {40, 0.9, 6.4, {{1.3, 12.7}, {1.6, 19.9}, {1.9, 28.7}, {2.2, 38.7}, {0, 0}, {0, 0}}},
    {45, 1, 5.5, {{1.3, 8.9}, {1.6, 13.9}, {1.9, 20.1}, {2.2, 27.1}, {2.5, 35.5}, {0, 0}}},
    {50, 1, 7.07, {{1.3, 11.4}, {1.6, 17.9}, {1.9, 25.8}, {2.2, 34.8}, {2.5, 45.6}, {2.9, 57.8}}},
    {60, 1, 9.42, {{1.3, 15.2}, {1.6, 23.8}, {1.9, 34.4}, {2.2, 46.5}, {2.5, 60.8}, {2.9, 77.1}}},
};
// A class is a position in the row, not a bar size: at D 45, class 0 is the 1.3 bar in kTable1 but
// the 1.6 bar here.
constexpr prc_size kTable2[] = {
    {30, 0.9, 3.84, {{1.3, 7.6}, {1.6, 11.92}, {1.9, 17.19}, {2.2, 23.23}, {0, 0}, {0, 0}}},
    {35, 0.9, 4.48, {{1.3, 8.87}, {1.6, 13.9}, {1.9, 20.06}, {2.2, 27.1}, {0, 0}, {0, 0}}},
    {40, 0.9, 5.12, {{1.3, 10.14}, {1.6, 15.89}, {1.9, 22.92}, {2.2, 30.97}, {0, 0}, {0, 0}}},
    {45, 1.07, 6.3, {{1.6, 13.9}, {1.9, 20.06}, {2.2, 27.1}, {2.5, 35.47}, {0, 0}, {0, 0}}},
    {50, 1.07, 8.1, {{1.6, 17.87}, {1.9, 25.79}, {2.2, 34.84}, {2.5, 45.6}, {0, 0}, {0, 0}}},
    {60, 1.07, 10.8, {{1.6, 23.83}, {1.9, 34.38}, {2.2, 46.45}, {2.5, 60.8}, {0, 0}, {0, 0}}},
    {70, 1.26, 13.75, {{1.3, 13.94}, {1.6, 21.85}, {1.9, 31.52}, {2.2, 42.58}, {2.5, 55.74}, {2.9, 70.66}}},
    {80, 1.26, 17.5, {{1.3, 17.74}, {1.6, 27.8}, {1.9, 40.11}, {2.2, 54.19}, {2.5, 70.94}, {2.9, 89.94}}},
    {90, 1.26, 21.25, {{1.3, 21.54}, {1.6, 33.76}, {1.9, 48.71}, {2.2, 65.81}, {2.5, 86.14}, {2.9, 109.21}}},
    {100, 1.26, 25, {{1.3, 25.34}, {1.6, 39.72}, {1.9, 57.3}, {2.2, 77.42}, {2.5, 101.34}, {2.9, 128.48}}},
};

// The cast to float limits the result to about seven significant digits, whatever decimals asks
// for.
double printed(double r, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, sig_digits_format(decimals).c_str(),
                static_cast<double>(static_cast<float>(r)));
  return std::strtod(text, nullptr);
}

}  // namespace

// Takes n from 0 to 9: n / 10.0 prints as 0.n, so 3 gives %0.3lf.
std::string sig_digits_format(int n) {
  char f[16];
  std::snprintf(f, sizeof f, "%s%0.1f%s", "%", n / 10.0, "lf");
  return f;
}

double to_sig_digits(int n, double x) {
  // Zero and infinity would never leave the scaling loops below.
  if (x == 0.0 || !std::isfinite(x)) return std::isfinite(x) ? 0.0 : x;
  double p = std::fabs(x), v;
  int q = 0;
  // Scales into 0.1 to 1, so n decimals are n digits: 123.4 with n = 3 becomes 0.1234, then 0.123,
  // then 123.
  if (p >= 1.0) {
    do p /= 10.0, ++q;
    while (p >= 1.0);
    v = printed(round_dec(p, n, 5), n);
    for (int i = 0; i < q; ++i) v *= 10.0;
  } else {
    // Here one digit stands before the point, hence n - 1 decimals: 0.01234 with n = 3 becomes
    // 1.234, 1.23, then 0.0123.
    do p *= 10.0, ++q;
    while (p <= 1.0);
    v = printed(round_dec(p, n - 1, 5), n - 1);
    for (int i = 0; i < q; ++i) v /= 10.0;
  }
  return x < 0 ? -v : v;
}

// Needs both bar diameters in row already. D 60, T 9, bars 1.3 and 1.0 give rp 25.5 and rs 25.35.
void prc_radii(double D, double T, prc_row& row) {
  row.rp = (D - T) / 2;
  row.rs = (D - T) / 2 - (row.bar_dia - row.pc_dia) / 2;
}

bool prc_row_find(int sel, double D, double T, int cls, prc_row& out) {
  out = prc_row{};
  if (sel == 0) sel = 1;
  if ((sel != 1 && sel != 2) || cls < 0 || cls >= kClasses) return false;
  const prc_size* t = sel == 1 ? kTable1 : kTable2;
  const int n = sel == 1 ? static_cast<int>(std::size(kTable1)) : static_cast<int>(std::size(kTable2));
  for (int i = 0; i < n; ++i) {
    // Exact comparison: D must equal a tabulated whole number, with no nearest-size match.
    if (t[i].D != D) continue;
    const double* b = t[i].bar[cls];
    if (b[1] == 0.0) return true;  // a class the diameter does not have: zeros
    out = {t[i].pc_dia, t[i].Ap, 0, b[0], b[1], 0};
    prc_radii(D, T, out);
    return true;
  }
  // An unlisted diameter leaves out cleared, like the true return for an absent class, so callers
  // must check the result too.
  return false;
}

std::string prc_size_error(int dir, int cas, int kind, int cls, double D, double T) {
  char line[160];
  std::snprintf(line, sizeof line,
                "%sHOU[%d] HON[%d] KSYU[%d] KSYU2[%d] D[%.2fcm] T[%.2fcm]\n",
                sj("ＰＲＣ杭サイズエラー　！　"), dir, cas, kind, cls, D, T);
  return line;
}
