// The engine's program body and the binding of the stage entries of this build.
#pragma once

// Runs the engine once on the current project; returns 0.
int calc_main(const char* cmd_line);
// Computation dialog, then the progress window closed; returns 0.
int calc_dialog();
// Binds the stage routines that the program contains (calc_routine_bind,
// engine/program/entries.cpp): each library that builds routines adds its binding there.
void calc_entries_bind();
