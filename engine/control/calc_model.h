// The engine's building grid model, loaded once at start-up and held for the whole process:
// RCNT, CCPM, the lattice cells IDSEG and the node, edge, panel and axis records; the stage
// ticks taken from CCPM; the current project number. Also the checked record read that every
// part of the engine uses.
#pragma once
#include <cstddef>
#include <cstdint>

#include "common/recfile/records/engine.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/model.h"

constexpr int CALC_STAGES = 11;  // calc_stage 0-10

struct calc_model_state {
  rcnt_rec rcnt{};
  ccpm_rec ccpm{};
  idseg_rec* idseg = nullptr;
  pseg_rec* pseg = nullptr;
  wseg_rec* wseg = nullptr;
  wseg2_rec* wseg2 = nullptr;
  sseg_rec* sseg = nullptr;
  aseg_rec* aseg = nullptr;
  int16_t stage_ticks[CALC_STAGES] = {};
  int16_t project = 0;
};
calc_model_state& calc_model();
// Frees the arrays and forgets the records (tests; grid_free frees only the arrays).
void calc_model_reset();

// The engine's model load; 0, or -1 with its reason on the progress area and in the run log.
int calc_seg_load();
// Frees the six arrays of calc_seg_load; returns 0.
int grid_free();
// Title of the progress window: "Lumira3物件%3d: name".
int title_set(const char* name);

// Lattice size (nx2, ny2, levels) and the cell of (x, y, z); nullptr outside the lattice or
// before the model is loaded.
int32_t calc_nx2();
int32_t calc_ny2();
int32_t calc_levels();
const idseg_rec* calc_cell(int x, int y, int z);
// P_SEG record of node cell (x, y, z) through its IDSEG index; nullptr when there is none.
const pseg_rec* calc_node(int x, int y, int z);

// Reads count records of work file n into buf (count x recsize bytes) when the file's records
// have exactly that size. Records the file does not hold, and the whole buffer when the file
// has another record size or cannot be read, are zero; each shortfall is logged. Returns the
// records read, -1 when nothing could be read from an existing file of the wrong size.
int32_t calc_read(int n, int32_t first, int32_t count, void* buf, size_t recsize);
template <class T>
int32_t calc_read(int n, int32_t first, int32_t count, T* buf) {
  return calc_read(n, first, count, buf, sizeof(T));
}
// A zeroed block of `bytes` from the engine's allocation seam (ml_alloc of the member-load
// module: mem_alloc unless a test injects failures); free it with mem_free. nullptr when the
// memory cannot be had: error `code` is registered (place -1, -1, -1) and `fail` goes to the
// run log.
void* calc_alloc(size_t bytes, int code, const char* fail);
// n elements of T from calc_alloc, freed with their owner; take() asks for them later.
template <class T>
struct calc_block {
  T* p = nullptr;
  calc_block() = default;
  calc_block(size_t n, int code, const char* fail) { take(n, code, fail); }
  T* take(size_t n, int code, const char* fail) {
    return p = static_cast<T*>(calc_alloc(n * sizeof(T), code, fail));
  }
  ~calc_block();
  calc_block(const calc_block&) = delete;
  calc_block& operator=(const calc_block&) = delete;
};
void calc_free(void* p);
template <class T>
calc_block<T>::~calc_block() {
  calc_free(p);
}

// WKHAN2 record 0 as the stages read it: a project without the record takes the defaults of
// its installed form (wkhan2_form_defaults) and the run log says so.
void calc_wkhan2_read(wkhan2_rec& out);
// Writes count records of recsize bytes from record first on, only into a file whose records
// have that size (a file of another size keeps its data); 0, or -1 with a run-log line.
int calc_write(int n, int32_t first, int32_t count, const void* buf, size_t recsize);
template <class T>
int calc_write(int n, int32_t first, int32_t count, const T* buf) {
  return calc_write(n, first, count, buf, sizeof(T));
}
