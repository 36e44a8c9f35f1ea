// What the DXF and ftd/fx conversions share: their log lines, the commit of the new grid and
// the placing of members along a run of edges.
#pragma once
#include <cstdint>
#include <string>

#include "input/edit/edit.h"
#include "input/import/import_log.h"

// A log line of a UTF-8 printf format (converted to CP932) and its arguments.
std::string cad_fmt(const char* utf8, ...) __attribute__((format(printf, 1, 2)));
// Hands one text to the log as a line of four texts (the last three empty).
void cad_say(const import_log_fn& log, const std::string& text);

// The project's tables into e.t; 0, or -1 (logged) when they cannot be read.
int cad_tables_read(grid_edit& e, const import_log_fn& log);
// The new grid of the span tables e.t.spx and e.t.spy (one row per line) on the project's
// storeys: the lattice laid anew, every node placed by the tables, the edges' default
// settings, committed with the tables all at once. 0 committed, 1 refused (logged: more than
// 100 spans a way, or a storey table shorter than the levels), -1 failure (logged).
int cad_grid_commit(grid_edit& e, const import_log_fn& log);

// The pick set-up of a member command for the placing of an import, the active command's
// put back when it ends.
class cad_placing {
 public:
  cad_placing(int edit_kind, int attr_kind, int cursor_kind, uint32_t flags, int slot);
  ~cad_placing();
  void entry(int n);  // the list entry placed

 private:
  pick_setup_rec pick_;
  int16_t kind_, entry_;
};
// cell_attr_set on every edge between two nodes (numbers from 1) of one grid line, on
// `level`. 0 placed, 1 the same node, 2 not on one grid line.
int cad_run_place(int level, const int16_t a[2], const int16_t b[2]);
