// Check results of the member-load stage: the engine adds numbered check results with their
// place texts to CHKRSL (which the input program lists beside its own data check), the
// foundation stage clears its own earlier results before it runs, and the IRCG table of the
// cantilever floors is loaded on first use.
#pragma once
#include <cstdint>

// Check codes raised by the member-load distribution and the foundation stage.
enum {
  CHK_FLOOR_SPLIT = 53,    // the floor could not be divided well
  CHK_PLACE_LOAD = 57,     // place text of a special load (no engine code raises it)
  CHK_FLOOR_OPEN = 61,     // the floor outline is not a closed region
  CHK_FOUND_OLD = 75, CHK_FOUND = 76
};

// A lattice cell (x, y, level); x = -1 with code 57 means "load number y".
struct ml_cell {
  int16_t x, y, z;
};

// Adds one check result unless one with the same code and place exists. cell nullptr: no
// place. Returns 1 when severity is 2, else 0; -1 (run-log line, nothing written) when the
// cell is neither a node, an edge nor a panel.
// The record chkrsl_add would write, with its place text: 0, or -1 (run-log line) when the
// cell is neither a node, an edge nor a panel.
struct chkrsl_rec;
int chkrsl_make(int16_t code, const ml_cell* cell, uint8_t severity, int16_t count, double value,
                uint8_t flag, chkrsl_rec& r);
int chkrsl_add(int16_t code, const ml_cell* cell, uint8_t severity, int16_t count, double value,
               uint8_t flag);
// Removes the records with codes 75 and 76 and keeps every other record in order. 0.
int chkrsl_purge();

// Loads the IRCG table into the state owner: 0 loaded (or already), -1 when the file is
// empty or the memory cannot be had (error 3000). ircg_free releases it.
int ircg_load();
int ircg_free();

// The IDSEG record of lattice cell (x, y, z) of the loaded model (model_cell); false (out
// zeroed) outside the lattice or with no model loaded.
struct idseg_rec;
bool ml_cell_read(int x, int y, int z, idseg_rec& out);
