// Starting another program of the suite, and the clipboard handshake with it.
//
// The launcher puts "START" on the clipboard, starts the program and keeps taking its own
// messages until the started program puts "ENDSIM" there (every program of the window layer
// does when it closes a slot window) or ends.
#pragma once
#include <string>

// Start and wait. After the started program's finish signal the wait goes on until the
// program has ended (at most a minute; it is then left to go on by itself, and counts as
// ended normally). 0 after a normal end; -1 when it could not be started (a box says so) or
// when it ended in failure, with or without the signal (its exit status goes to the run log).
int exec_wait(const char* cmd_line);
// Start without waiting; a missing program is reported as the missing conversion program.
// 0 when started, -1 on failure (a box says so).
int exec_conv(const char* cmd_line);
// Start without waiting. 0 when started, -1 on failure (a box says so).
int exec_prog(const char* cmd_line);
// Start and wait until the started program's process has ended (its finish signal does not
// end the wait). 0 after a normal end; -1 when it could not be started (a box says so) or
// when it ended in failure (its exit status goes to the run log).
int exec_wait_exit(const char* cmd_line);
// Why the program that the last exec_wait or exec_wait_exit started did not end normally:
// its wait status ("exit code 3", "signal 9 (Killed)") or "Exec Error(n)"; "" after a normal
// end. The caller names the program and this cause to the user.
const std::string& exec_failure();
// True when that program ended with exit code 1 after its finish signal: through its own
// end, which told the user and its run log why it did not do its job.
bool exec_failure_own_end();
