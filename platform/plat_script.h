// Headless run script and record.
//
// A headless run takes every user action from a script: a plain-text UTF-8 file named by the
// environment variable KOBU_SCRIPT (or given by a test through plat_script_load_text). Each
// line is one action, "verb arg ...", consumed in order by whatever routine waits for the
// user; blank lines and lines starting with '#' are skipped. Arguments are separated by
// blanks; an argument in double quotes may hold blanks (\" and \\ inside quotes).
// Verbs understood by the foundation: "answer ok|cancel|yes|no" (message boxes) and
// "file <path>" / "file cancel" (open-file choices). The window layer adds its own.
//
// What the run showed (message boxes and the like) is recorded: kept in memory for tests and
// appended as UTF-8 lines to the file named by KOBU_RECORD when that is set.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct plat_action {
  int line = 0;                   // line number in the script
  std::string verb;               // first word
  std::vector<std::string> args;  // UTF-8 as written
};

// Split a line into words: blanks separate, double quotes enclose a word that may hold blanks
// (\" and \\ inside quotes stand for " and \). false for an unterminated quote.
bool plat_split_words(std::string_view line, std::vector<std::string>& words);

// Replace the script (tests); false with a message naming the line when it cannot be parsed.
bool plat_script_load_text(const std::string& utf8_text, std::string* error = nullptr);
// The same from a host file; false also when the file cannot be read.
bool plat_script_load_file(const std::string& host_path, std::string* error = nullptr);
// Drop the script and the record (tests).
void plat_script_reset();
// Next action without taking it; nullptr when the script is exhausted.
const plat_action* plat_script_peek();
// Take the next action. The caller names what it waits for; when nothing is left or the next
// action is not one of the verbs it accepts, the run fails (plat_fail) with a message naming
// the waiting routine and the script line.
plat_action plat_script_take(const char* waiting_for, const std::vector<std::string>& verbs);

// Record one thing the run showed: kind ("mbox", "viewer" ...), then UTF-8 texts.
void plat_record(const std::string& kind, const std::string& utf8_text);
const std::vector<std::string>& plat_recorded();

// A headless run that cannot go on: prints the reason (with the cause noted last, below) and
// ends the process with exit code 3; the record gets "failed <program>: <reason>".
// Tests may install a handler (it must not return, e.g. throw).
[[noreturn]] void plat_fail(const std::string& utf8_message);
// The same with another exit code (the form host's 4: a wait for input the script has no
// action left for).
[[noreturn]] void plat_fail_code(const std::string& utf8_message, int exit_code);
void plat_set_fail_handler(std::function<void(const std::string&)> handler);

// ---- The run's outcome ----------------------------------------------------------------------
// A program that did not do its job says why on the last line of its standard error
// ("<program>: <why>") and in the record ("failed <program>: <why>"), and exits non-zero.
// plat_run_failed notes the reason (CP932; the first one noted is the one said, with the
// latest cause appended); plat_run_end(rc), at the end of the program's main, says it and
// gives the exit code: 1 after a failure, otherwise rc. plat_cause_note keeps the latest
// cause met below the program (a work file that cannot be written and why, a settings file
// refused and why), which a failure and a stopped run name. plat_script_reset forgets both.
void plat_run_name(const std::string& argv0);  // the program's name in those lines
void plat_run_failed(const std::string& cp932_why);
const std::string& plat_run_failure();  // CP932, "" while the run has not failed
int plat_run_end(int rc);
void plat_cause_note(const std::string& cp932);
const std::string& plat_cause();
