// The engine's checked record read and write, its allocation of work blocks through the
// engine's allocation seam, and the WKHAN2 read with the defaults of its form. Every part of
// the engine reads and writes its work files through these.
#pragma once
#include <cstddef>
#include <cstdint>

#include "common/recfile/records/engine.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/model.h"

// Reads count records of work file n into buf (count x recsize bytes) when the file's records
// have exactly that size. Records the file does not hold, and the whole buffer when the file
// has another record size or cannot be read, are zero; each shortfall is logged. Returns the
// records read, -1 when nothing could be read from an existing file of the wrong size.
int32_t calc_read(int n, int32_t first, int32_t count, void* buf, size_t recsize);
template <class T>
int32_t calc_read(int n, int32_t first, int32_t count, T* buf) {
  return calc_read(n, first, count, buf, sizeof(T));
}
// A zeroed block of `bytes` from the allocation seam (seam_alloc: mem_alloc unless a test
// injects failures); free it with mem_free. nullptr when the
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
