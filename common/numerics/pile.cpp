#include "common/numerics/pile.h"

#include "common/recfile/records/limits.h"

namespace {
// The steel pipe's section values are defined with this value.
constexpr double kPi = KOBU_PI_9;
constexpr double kKgfCmPerTm = 100000;  // kgf.cm in one t.m
double sq(double v) { return v * v; }
double pow4(double v) { return sq(v) * sq(v); }
}  // namespace

int phc_pile_moment(double D, double fc, double ft, double A, double I, double se,
                    double& moment) {
  const double r = D / 10 / 2;
  double mb, nb;
  const int st = phc_balance_point(r, ft, fc, A, I, se, mb, nb);
  moment = mb / kKgfCmPerTm;
  return st;
}

int phc_balance_point(double r, double ft, double fc, double A, double I, double se,
                      double& moment, double& axial) {
  axial = A / 2 * (fc - ft - 2 * se);
  if (r == 0) {
    moment = 0;
    return -1;
  }
  moment = (fc + ft) * I / (2 * r);
  return 0;
}

int phc_axial_limits(double r, double ft, double fc, double A, double I, double se, double M,
                     double limits[2]) {
  if (I == 0) {
    limits[0] = limits[1] = 0;
    return 0;
  }
  const double bend = M * r / I;
  limits[0] = A * (bend - se - ft);
  limits[1] = A * (fc - se - bend);
  return 0;
}

int pipe_section_props(double D, double t, const double c[2], double& area, double& area_c,
                       double& inertia, double& inertia_c) {
  const double bore = D - 2 * t;
  const double outer_c = D - 2 * c[0], bore_c = D - 2 * t + 2 * c[1];
  area = kPi / 4 * (sq(D) - sq(bore));
  area_c = kPi / 4 * (sq(outer_c) - sq(bore_c));
  inertia = kPi / 64 * (pow4(D) - pow4(bore));
  inertia_c = kPi / 64 * (pow4(outer_c) - pow4(bore_c));
  return 0;
}

int pipe_capacity2(double s1, double s2, double area, double inertia, double y, double& moment,
                   double axial[2]) {
  moment = y == 0 ? 0 : s2 * inertia / y;
  const bool none = inertia == 0 || s2 == 0;
  axial[0] = none ? 0 : s1 * area;
  axial[1] = none ? 0 : -s2 * area;
  return 0;
}

int pipe_capacity1(double s, double area, double inertia, double y, double& moment,
                   double axial[2]) {
  moment = y == 0 ? 0 : s * inertia / y;
  axial[0] = (inertia == 0 || s == 0) ? 0 : -s * area;
  axial[1] = inertia == 0 ? 0 : s * area;
  return 0;
}

int pipe_pile_moment(double D, double t, const double c[2], double s1, double s2, double s3,
                     double& cap1, double& cap2) {
  const double dc = D / 10, tc = t / 10;
  const double cc[2] = {c[0] / 10, c[1] / 10};
  const double y = dc / 2 - cc[0];
  double area, area_c, inertia, inertia_c, m, axial[2];
  pipe_section_props(dc, tc, cc, area, area_c, inertia, inertia_c);
  pipe_capacity2(s1, s2, area_c, inertia_c, y, m, axial);
  cap1 = m / kKgfCmPerTm;
  pipe_capacity1(s3, area_c, inertia_c, y, m, axial);
  cap2 = m / kKgfCmPerTm;
  return 0;
}
