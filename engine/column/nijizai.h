// Secondary members of stage 8 (rafters, beams, joists, built-up studs, wind beams listed in
// WK_2JIZAI) into KW_2JIZAI.
#pragma once
#include "common/recfile/records/nijizai.h"
#include "common/recfile/records/project.h"

// The stage step: empties KW_2JIZAI and writes one record per member with a size and a grade.
// 0; -1 when the wind conditions are refused (the file stays empty).
int nijizai_check();
// Fills out (zeroed by the caller) from one input record. A size with a negative width or
// depth leaves out zero (two lines on the progress area).
void nijizai_member_check(const wk_2jizai_rec& in, kw_2jizai_rec& out);

void nijizai_bind();
