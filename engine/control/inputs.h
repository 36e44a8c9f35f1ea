// The file check of the stages' inputs. While a run lasts every work file the engine reads is
// checked whole at its first read (the store's gate), and each stage checks the files it reads
// of earlier stages, the model generation and the input program before it starts, so that a
// damaged file stops the stage before it writes anything. A file that fails stops the stage:
// the error register's entry 7030 + stage names the file and record, the run log and the
// progress area say so, the stage's bit stays clear and the run ends; kobuwork then exits
// with 1.
#pragma once

// A run starts: the gate on, nothing checked yet, no stop. Files the engine writes from then
// on are its own.
void calc_inputs_start();
// Before stage s: its input files checked; false when one failed (the stage stopped).
bool calc_inputs_check(int stage);
// After a routine of stage s: false when a file read during it failed (the stage stopped).
bool calc_inputs_sound(int stage);
// The run met a damaged file (the program's exit code).
bool calc_inputs_damaged();
// Files stage s checks before it starts (work-file names), for tests; nullptr past the end.
const char* calc_input_name(int stage, int k);
// Tests whose routines are stubs that write nothing turn the check before each stage off
// (the stubs' outputs are missing); a reset turns it back on.
void calc_inputs_before_stages(bool on);
void calc_inputs_reset();
