// PRC pile sections: the prestressing steel and reinforcing bar quantities of the two
// built-in tables by outer diameter and rebar class, the ring radii, and the rounding of a
// value to a number of significant digits.
#pragma once
#include <string>

// x rounded to n significant digits (half up, through single precision as printed).
double to_sig_digits(int n, double x);
// The print format of n decimals ("%0.7lf" for n = 7), for n 1 to 9.
std::string sig_digits_format(int n);

// A table row: PC bar diameter, PC steel area, PC steel radius, rebar diameter, rebar area,
// rebar radius (cm, cm2).
struct prc_row {
  double pc_dia, Ap, rp, bar_dia, As, rs;
};
// The radii of a row for outer diameter D and wall T (cm): rp = (D - T)/2,
// rs = rp - (bar diameter - PC bar diameter)/2.
void prc_radii(double D, double T, prc_row& row);
// The row of table sel (0 and 1 table 1, 2 table 2) for outer diameter D (cm, exactly one of
// the table's) and rebar class index (0 A to 5 F), with its radii for wall T: true, or false
// when the selector or the diameter finds no row. A class the diameter lacks is a row of
// zeros.
bool prc_row_find(int sel, double D, double T, int cls, prc_row& out);
// The size-error line of a case that finds no row (CP932).
std::string prc_size_error(int dir, int cas, int kind, int cls, double D, double T);
