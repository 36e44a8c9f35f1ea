// Starting the suite's programs, and waiting for them.
//
// A command line ("C:\KOBU\kobuplan.EXE 1") is split into a program and arguments (blanks
// separate them, double quotes group them). Only the suite's own programs are started, and
// only from the installation folder: the program's name is matched there without regard to
// case and without its ".EXE" ending, and it is started directly with posix_spawn (never
// through a shell). The text viewer that stands in for Notepad is the program named by the
// environment variable KOBU_TEXT_VIEWER; in a headless run its request is recorded
// ("viewer <arguments>") and nothing is started.
//
// A started program's run script is the file named by KOBU_SCRIPT_<NAME> (NAME in capitals,
// e.g. KOBU_SCRIPT_KOBUWORK) of the starter's environment; without one it runs without a
// script. Its host arguments are UTF-8.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Results follow the original platform's program start: 32 or more on success;
// 2 file not found, 3 folder not found, 5 refused (no program of the suite), 0 no resources.
enum { PLAT_EXEC_OK = 33, PLAT_EXEC_NOT_FOUND = 2, PLAT_EXEC_NO_PATH = 3,
       PLAT_EXEC_REFUSED = 5, PLAT_EXEC_NO_RESOURCES = 0 };

// Split a CP932 command line into words (double quotes group, the quotes are dropped).
std::vector<std::string> plat_split_command(const std::string& cmdline);

// Start a command line (CP932) whose program must lie in install_dir (Windows-style).
// pid receives the started process's id (0 when nothing was started, e.g. a recorded viewer
// request).
int plat_exec(const std::string& cmdline, const std::string& install_dir, long* pid);

// Wait until the child exits, the clipboard's change counter differs from clip_seq, or
// timeout_ms passes (-1: no limit). Blocks without polling. Returns what happened; for an
// exit, status receives the wait status and the child is reaped.
enum class plat_wake { exited, clipboard, timeout };
plat_wake plat_child_wait(long pid, uint64_t clip_seq, int timeout_ms, int* status);
// The same wait for the child's end or the timeout only: a waiter that reads no clipboard
// signal neither looks at the clipboard nor wakes for its changes.
plat_wake plat_child_wait(long pid, int timeout_ms, int* status);
// What such a wait also watches on a display, so that the waiting program's windows keep
// being repainted: a descriptor that becomes readable when the display has something (-1:
// none) and the routine that takes it without waiting. The window layer binds the source of
// its current display (toolkit/plat_window.h); unbound, or with no display, a wait watches
// the child and the clipboard only.
struct plat_wait_display {
  int (*fd)() = nullptr;
  void (*service)() = nullptr;
};
void plat_bind_wait_display(plat_wait_display (*current)());
// Reap the child when it has exited (non-blocking); true with its status then.
bool plat_child_poll(long pid, int* status);
// True when the status is a normal exit with code 0.
bool plat_status_ok(int status);
// The exit code of a normal exit; -1 for an end by a signal.
int plat_status_exit_code(int status);
// "exit code 3", "signal 6 (Aborted)".
std::string plat_status_text(int status);
// Reap every child started by plat_exec that has ended meanwhile; their statuses are kept
// for a later plat_child_poll / plat_child_wait of the same child.
void plat_reap_children();
// Whether the installation folder holds the suite's program of that name (matched as a start
// matches it: without regard to case and ".exe").
bool plat_program_installed(const std::string& install_dir, const std::string& name);
// Waits until every program started by plat_exec has ended: the name of each one's file and its
// wait status, those that ended before the call included (once each).
std::vector<std::pair<std::string, int>> plat_wait_started();
// plat_reap_children when a child has ended since the last call (the end is signalled, so an
// idle wait for input wakes for it).
void plat_reap_signalled();
// Calls flush at the program's normal exit and when a signal that ends it arrives (terminate,
// interrupt, hang-up and the faults), then ends it as the signal would have; a signal already
// handled by someone else (a sanitizer, a test) is left to that handler. The first call only.
void plat_on_end(void (*flush)());
// In a program started by plat_exec: end (SIGTERM) when the program that started it ends,
// also when that happened before this call. Called at every program's start.
void plat_parent_watch();

// Host folder of the running program's file (its last slash and the name cut), "" when it
// cannot be found.
std::string plat_program_dir();
