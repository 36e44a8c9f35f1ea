// The log lines of the CAD import dialog: four texts (CP932) joined by single blanks, so a
// line of two texts and two empty ones ends in two blanks.
#pragma once
#include <functional>
#include <string>

// Receives each log line; the import driver hands it to the dialog's log list.
using import_log_fn = std::function<void(const std::string& line)>;

inline std::string import_log_line(const char* a, const char* b, const char* c = "",
                                   const char* d = "") {
  return std::string(a) + ' ' + b + ' ' + c + ' ' + d;
}
