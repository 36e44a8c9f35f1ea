// Secondary members of stage 8 (rafters, beams, joists, built-up studs, wind beams listed in
// WK_2JIZAI) into KW_2JIZAI, and the velocity pressure of the project's wind conditions that
// these checks, the trusses and the overhangs share.
#pragma once
#include <cstring>

#include "common/recfile/records/nijizai.h"
#include "common/recfile/records/project.h"
#include "engine/control/calc_io.h"

// Velocity pressure q (N/m2) at wind height h (m) from JIS_K and WKHAN: the gust factor at the
// building's mean height H; Er at Zb for h up to Zb, else at H (not below Zb). false, with a
// line on the progress area, when the roughness category is not 1-4 (q is then 0).
bool wind_e_factor(double h, double* q);

// The stage step: empties KW_2JIZAI and writes one record per member with a size and a grade.
// 0; -1 when the wind conditions are refused (the file stays empty).
int nijizai_check();
// Fills out (zeroed by the caller) from one input record. A size with a negative width or
// depth leaves out zero (two lines on the progress area).
void nijizai_member_check(const wk_2jizai_rec& in, kw_2jizai_rec& out);

void nijizai_bind();

// ---- Shared by the secondary members, trusses and overhangs ---------------------------------
// Record `number` (from 1) of master file wf into buf; a number the file does not hold leaves
// buf zero (the member is then worked out with zero dimensions or strengths).
template <class T>
void lumber_record(int wf, int number, T& buf) {
  std::memset(&buf, 0, sizeof buf);
  if (number >= 1) calc_read(wf, number - 1, 1, &buf);
}
// Buckling factor of slenderness lambda: 1 up to 30, 1.3 - 0.01 lambda up to 100, then
// 3000 / lambda².
double buckling_eta(double lambda);
