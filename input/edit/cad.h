// The CAD import into the building model: DXF drawings (grid marks and wall lines of chosen
// layers, one file per storey) and ftd/fx house-plan files (storeys, grid lines, walls,
// openings, beams, floors, roof slabs and balconies).
//
// An import rebuilds the whole grid: the new model and its tables are built in memory as a
// grid edit and committed all at once (edit.h), so a refused or failed import leaves the
// project as it was. Every step and refusal is a line of the import dialog's log list.
#pragma once
#include <cstdint>

#include "common/model/model.h"
#include "common/recfile/records/import.h"
#include "input/import/dxf_read.h"
#include "input/import/ftd_tree.h"
#include "input/import/import_log.h"

// The hook of dialog 134: reads the chosen storeys' files and converts them, logging into
// the dialog's list. 0, or -1 when nothing was imported: a file that cannot be opened or is
// refused (its line and why logged, then "ＤＸＦデータを取り込みませんでした").
int dxf_import(dxf_import_set* set);
// The same with the log lines handed to log.
int dxf_import_run(dxf_import_set& set, const import_log_fn& log);

// The conversion of the lines read into grid lines (kind 0) and walls (kinds 1 and 2) of the
// current project, logging through log. 0 when done (also when no grid could be read or the
// grid was refused), -1 when the project could not be written or memory was short.
int dxf_convert(std::vector<dxf_line_rec>& lines, const dxf_import_set& set,
                const import_log_fn& log);

// The hook of dialog 135: parses the file and converts it; the closing box, "データ取込み終了"
// or "データを取り込みませんでした" when nothing was imported, lists what the import logged (the
// dialog has no log list; the run log has the lines too). 0 imported, -1 nothing imported.
int ftd_import(const char* path, const ftd_import_set* copy);
// The same with the log lines handed to log: a file that cannot be read, or that the reader
// refused whole (its line and why logged), is not converted. 0 imported, -1 not.
int ftd_import_run(const char* path, const ftd_import_set& p, const import_log_fn& log);
// The conversion of a parse tree into the current project: the storey heights, the project
// name and the grid from the grid lines, committed at once, then the walls and openings. The
// file's storey counts (above ground at most 5, penthouse and basement at most 1) must be the
// project's. 0 done, 1 refused (logged; the project as it was), -1 failure.
int ftd_convert(const ftd_tree& tree, const ftd_import_set& p, const import_log_fn& log);

// The grid node of storey floor (0-4 the first to fifth, 5 the first basement) nearest to a
// plan point (mm from the grid origin): a node within 130 mm, else the end of an edge the
// point lies on within 130 mm (the lower end, or the upper one when dir is 1). 1 with the node
// numbers (from 1) in node, 0 when none (node 0, 0).
int grid_snap(const model_state& m, int floor, double x, double y, int dir, int16_t node[2]);

// Segments a and b (x1, y1, x2, y2): 0 when both ends of the shorter lie within tol of the
// longer; 1 when either is shorter than 0.0001; else 2 or 3 (the first or second end of b too
// far from a, a the longer) or 4 or 5 (the ends of a too far from b).
int dxf_line_pair(const double a[4], const double b[4], double tol);

// The lattice level on which the grid nodes of storey floor lie (its walls stand on the next
// level): the storey index plus the basements, 0 for the first basement.
int cad_base_level(const model_state& m, int floor);
