// Start-up of the output viewer: the settings and template folder, the project, the model
// (M_INIT) and its shift to non-negative coordinates, the job records, the frame-line and
// storey tables, and the preparation of every output item with the rules that leave items
// out. Everything it loads lives in view() (viewer/core/ctx.h).
#pragma once
#include <cstdint>
#include <string>

#include "viewer/core/ctx.h"

// The frame window's title.
constexpr const char* VIEW_FRAME_TITLE = "Lumira3 OUTPUT";

// Template folder "<installation>\wsdir" from line 1 of KOBU_3.INI in the Windows folder.
// 1, or 0 when the file cannot be opened or its line 1 names no folder.
int wsdir_init();
// The project of the command line (its integer value), or the one of WBUK.DAT when the
// command line gives none of 1-300. 0 when neither names a project.
int16_t view_project_number(const char* cmd_line);

// The model of the current project into view().job.model. 0, or the code of the first
// failure (the run log gets its text):
//   -1 "規模データエラー" (WKIBO has no record, or WKIBO / RCNT / CCPM are not sound)
//   -2 .. -6, -44: an array not allocated (idseg, p_seg, w_seg, s_seg, a_seg; w_seg2 -44)
//   -7 .. -11, -99: IDSEG, P_SEG, W_SEG, S_SEG, A_SEG, W_SEG2 without records or damaged
int M_INIT();
// The text of an M_INIT code ("" for 0 and unknown codes).
const char* m_init_text(int code);

// Moves the model to non-negative coordinates in memory (the files are not changed), with
// room left of x = 0 for cantilevers on the first X line and roof planes; fills the origin
// table and the smallest storey height above 1000 mm. 0.
int model_origin_shift();
// The larger of the reaches of cantilevers on the first X grid line and of roof planes left
// of x = 0 (mm, at least 0).
int32_t left_overhang_margin();
// Frees the model, closes the work files and drops the item pages.
void view_model_free();

// The job records: WEBASE, WKIBO counts, CCPM, WKHAN2, the date-time text, the warning total,
// the calculation state, SIYO, the lowest storey kind and the status texts. 0.
int job_records_load();
// "yy/mm/dd hh:mm" from the CCPM date "mm/dd/yy" and time "hh:mm:ss" texts (field widths
// date_n and time_n); empty when the time text is empty.
std::string job_date_time(const char* date, size_t date_n, const char* time, size_t time_n);
// The warning total of the page headings (KW_WARN flags and KW_EDMS counts); also loads the
// viewer's copy of KW_EDMS.
int16_t warning_total();
// The last item index whose results exist for a stage word (70 when no stage has run).
int16_t stage_last_item(int32_t stage_word);

int frame_line_tables_init();
// 1 when grid line n of direction d (0 the lines across Y, 1 across X) carries walls.
int frame_line_has_walls(int d, int n);
int storey_table_init();

// The frame rectangle from [WINDOW] w_outp_* of KOBU_3.INI, clamped (x outside -5..800 and y
// outside -5..600 become 100; a width or height below 200 becomes the default size).
struct frame_rect {
  int x, y, w, h;
};
frame_rect view_frame_rect();
// Writes the frame's rectangle to [WINDOW] of KOBU_3.INI (at close). false when it cannot.
bool view_frame_rect_save(const frame_rect& f);

// What item `item` needs that is not part of this build ("" when nothing is missing): the
// page engine, its list builder, its template in the template folder, its drawing routine.
std::string item_missing(int item);
// Prepares every item in OUTLST order (builds the text items, checks the figures), leaves
// out what has no results or no data, then applies the snow rules.
void items_prepare();

// The job of the current project with the file check on: the model (M_INIT, whose code a
// failure returns), its shift, the job records, the frame-line and storey tables, and empty
// item pages. 0 on success.
int view_job_load();
// The work files that failed the file check so far, among the run's faults (view().faults).
void view_faults_collect();
// Start-up up to the prepared items, without windows: 0, or -1 when the viewer must end
// (a message box has said why where the viewer shows one).
int view_startup(const char* cmd_line);
