// The tables every stage of a run uses: the element table (WL_ELM), the beam-element table
// (GL_ELM), the element counts KICNT and the storey table KW_STOR, loaded before the first
// stage and written back after the run; and the stage-0 initialisation of the member-load
// result files.
#pragma once
#include <cstdint>

#include "common/recfile/records/elm.h"
#include "common/recfile/records/engine.h"

struct calc_tables_state {
  kicnt_rec kicnt{};
  elm_rec* elm = nullptr;         // kicnt.count[KICNT_ELEMENTS] records
  gl_elm_rec* gl = nullptr;       // kicnt.count[KICNT_BEAMS] records, nullptr when none
  kw_stor_rec* stor = nullptr;    // one entry per lattice level
  int32_t elements = 0;           // records held in elm
  int32_t beams = 0;              // records held in gl
  int32_t storeys = 0;            // entries held in stor
};
calc_tables_state& calc_tables();

// Storey table of a run that starts at stage first, in place of any loaded before; 0 or -1
// (errors 7000, 7002).
int stor_load(int16_t first);
// Element and beam-element tables, in place of any loaded before; 0 or -1 (errors 7001, 7000).
int elms_load();
// Frees the three tables; returns 0.
int elms_free();
// Stage 0: recreates the member-load result files with one labelled zero record per load
// record number, and the grid-point load file. 0 or -1 (error 7000).
int kj_files_init();
// The member-load counts of KICNT fit the member-load files (their capacities: 3200 columns,
// 32000 girders); otherwise false with "KICNT Count Error(columns,girders)" logged and error
// 7001 registered: the stage stops there.
bool load_counts_fit(int32_t columns, int32_t girders);
// Before a run from stage 0: the wall columns of the two-by-four storeys get back the
// thickness the model generation gave them from the wall list, and lose the stress-wall mark,
// since the wall-quantity stage wrote its equivalent thickness and the mark into the table
// (for the stages after it and for later runs that start after it). Returns 0.
int elms_generated_restore();
// Writes back KICNT, WL_ELM, GL_ELM, KW_STOR and CCPM, in this order (only CCPM without
// tables: a run that changed nothing it may keep); returns 0, -1 when a write failed (each
// failure is logged).
int calc_state_save(bool tables = true);
