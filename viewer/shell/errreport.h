// The error report "Error.dat" of the project folder: the error registers of the model
// generation (JERR.DAT) and of the engine (CERR.DAT) merged, each under its header, with a
// section title wherever the codes move to another processing step. Written anew at every
// start of the viewer as a Windows text file (CP932, CR LF).
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "viewer/core/ctx.h"

// Merges the registers of project n: 0 both merged, 10 without JERR.DAT, 1 without CERR.DAT,
// 11 without either, -1 when Error.dat cannot be created. What the run could not read (page
// templates, the legend texts, work files that failed the file check) follows under a header
// of its own, one line each naming the file and the line or record; "no errors" is written
// only when there is nothing at all to report.
int error_report(int project, const std::vector<output_fault>& faults = {});
// The section title of a code's processing step ("" for the steps without one).
const char* error_group_title(int group);
// Appends one register line to out: the section title when the code's group (code / 1000)
// differs from *group, then the line; *group becomes the code's group.
void error_line_write(std::string& out, int code, const std::string& line, int* group);
