// The data check of the input program: the seven check steps over the building model and its
// lists, the findings in work file CHKRSL, the data-check warnings 0-7 of KW_WARN, and the
// text report CHECK.TXT of the project folder.
//
// A heavy finding (severity 2) stops the calculation; so does a step that could not run (it
// counts as one heavy finding, never as a pass).
#pragma once
#include <cstdint>
#include <ctime>

#include "common/recfile/check_texts.h"  // check_message

// Severities of a finding.
enum { CHECK_LIGHT = 1, CHECK_HEAVY = 2, CHECK_NOT_APPLICABLE = 3 };

// Number kinds: the label of a finding's number field.
enum {
  CHECK_NUM_NONE = 0, CHECK_NUM_WLIST = 1, CHECK_NUM_KLIST = 2, CHECK_NUM_GLIST = 3,
  CHECK_NUM_SMALL_BEAM = 4, CHECK_NUM_SLIST = 5, CHECK_NUM_TLIST = 6, CHECK_NUM_SLKL = 7,
  CHECK_NUM_CANT_BEAM = 8, CHECK_NUM_CANT_FLOOR = 9, CHECK_NUM_CTLST = 10, CHECK_NUM_ANGLE = 11,
  CHECK_NUM_MCONC = 12, CHECK_NUM_GROUND_BEAM = 13
};

// A lattice cell (x, y, level) as the place of a finding.
struct check_cell {
  int32_t x = 0, y = 0, z = 0;
};

// Runs the check on the model in memory and the project's work files: CHKRSL rebuilt (the
// findings of the model generation program kept when keep_generated is 1, those of the engine
// always, at most 64), warnings 0-7 of KW_WARN set afresh. Returns the number of heavy
// findings, a step that could not obtain its memory counted as one.
int data_check(int keep_generated);
// One finding: builds and writes the record at the next index of CHKRSL. cell nullptr: no
// place. entry is 0-based (stored + 1). 1 when the severity is heavy, 0 otherwise, -1 when
// the cell is not a node, edge or panel of the lattice (logged, nothing written).
int check_record_add(int code, const check_cell* cell, int severity, int entry, double value,
                     int number_kind);
// Sets warning n (0-7) of the check's KW_WARN record to flag 1 and the value.
void check_warn_set(int n, double value);
// Writes CHECK.TXT of the current project from CHKRSL. 0, or -1 when the report cannot be
// written (or CHKRSL cannot be read: the report then holds no all-clear line).
int check_txt_write();

// The local time of the report's date and time lines; tests replace it (nullptr: the clock of
// the input program, which the run script's "clock" action shifts).
using check_clock_fn = void (*)(std::tm* out);
void check_clock_set(check_clock_fn fn);

// Binds data_check and check_txt_write into the command routines of the menu's launches
// (commands 52, 53, 55).
void check_bind();
// The check's state as at program start: its lists freed, no findings, the clock and the
// allocation seam back to the defaults.
void check_reset();
