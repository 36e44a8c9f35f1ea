// The input program's shell services: project opening (load or creation of the building
// model, migration of older projects), saving and freeing the model, the stale-result marks
// of the progress record and the calculation summary, and the small services every screen
// uses (the fatal-error prompt, the one-line prompt, the paths of the installed data).
#pragma once
#include <cstdint>

#include "common/model/model.h"
#include "common/recfile/records/project.h"

// ---- Program state of the editing run ---------------------------------------------------
struct shell_state {
  int16_t edit_state = 1;  // 1 editing, 2 back to the project list, 0 end the program
  // Run for a new model after its lattice is numbered: the storey table, the span table and
  // the per-storey record reset of the table screens (none bound: nothing runs).
  int (*new_model_tables)() = nullptr;
  // Run at the end of a successful project_load: the view state (plan of the top level,
  // the first X and Y lines) of the views.
  int (*model_loaded)() = nullptr;
  // Run by model_free before the arrays go: the list screen and the floor selection end,
  // the rows of the level list are freed.
  int (*model_freeing)() = nullptr;
};
extern shell_state g_shell;
void shell_reset();  // state as at program start (tests)

// ---- Services --------------------------------------------------------------------------
// The fatal box with the text: OK ends the program (exit code 1); Cancel sets edit_state 0
// so that the editing run ends through the save question. Returns 0.
int error_abort(const char* text);
// One line of text at the text cell under the drawing point (16, 32) of window slot 0,
// colour 0 on background 1. Returns 0.
int view_prompt(const char* text);
// "%s\%s\scr\%s", "%s\%s\wsr\%s.ws", "%s\%s\wvr\%s" of the install drive and folder. Each
// returns a buffer of its own that its next call overwrites; "" for a name that is not a
// plain file name (a separator, a drive or "..") or does not fit.
const char* scr_path(const char* name);
const char* wsr_path(const char* sheet);
const char* wvr_path(const char* form);
// Title of window slot 0: "Lumira３v<version>物件<slot>: <name>". Returns 0.
int input_title_set(const char* name);
// The same title with a note after the name (null: none), e.g. when the project was saved.
int input_title_note(const char* cp932_note);

// ---- Project opening, saving, freeing -----------------------------------------------------
enum { LOAD_OK = 0, LOAD_NO_MEMORY = -1, LOAD_CANCELLED = -2, LOAD_REFUSED = -3 };
// Load the model of the current work slot, or create it from dialog 120 when the project
// has no header. A header whose lattice files (RCNT, IDSEG, P_SEG, W_SEG, W_SEG2, S_SEG,
// A_SEG) are all absent or empty gets a new model of its counts (dialog 120, the header's
// name proposed, when its counts name no building); lattice files only partly there are
// loaded and checked as any model. LOAD_REFUSED: the model files are damaged or disagree (the reason shown
// and logged); nothing was written and no array is held.
int16_t project_load();
// Create the model of a new project from the counts of dialog 120 (1-7 storeys above
// ground, 0-1 basement, 0-1 penthouse, 1-100 spans each way): writes WKIBO, WEBASE and
// WEBASE2, lays the lattice, numbers it, sets the edge defaults and runs the migration
// from version 0. The model is in g_model afterwards, not yet saved (model_save).
int16_t project_create(const char* name, int above, int basement, int penthouse, int xspans,
                       int yspans);
// Write the model files, then the work slot number into WBUK.DAT. 0, -1 on a write failure.
int model_save();
// Free the model arrays. Returns 0.
int model_free();

// ---- Migration of older projects -------------------------------------------------------
// KLIST records into an empty KLIST2X4. 1 when KLIST2X4 already had records, else 0.
int klist_migrate();
// A KW_WARN.DAT of exactly one 336-byte record into the 660-byte form; other lengths and a
// missing file are left as they are. 0, or -1 when the old file could not be closed.
int kw_warn_migrate(int16_t slot);
// The version steps for a project stored by version `stored`. Returns 0.
int data_migrate(double stored);

// ---- Stale-result marks and the calculation summary --------------------------------------
// Set the change flag of an edit kind (0-99); clear it (an edit that changed nothing).
void kind_mark(int kind);
void kind_unmark(int kind);
// Clear the completion bits of every changed edit kind 1-99 and the run number.
int ccpm_refresh();
// Clear the completion bits that depend on data of edit kind `kind` and its change flag.
int ccpm_invalidate(int16_t kind);
// Rebuild KW_EDMS from KW_WARN, the completion bits and the error registers.
int calc_summary();
// Add the counts of the error lines of JERR.DAT and CERR.DAT to the record.
int error_count(kw_edms_rec& rec);
