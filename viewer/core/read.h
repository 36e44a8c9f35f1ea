// Reading work-file records for the viewer, and the viewer's memory.
//
// view_read: record r of work file n into a record of layout T. The file's records must have
// T's size and the file must hold record r; otherwise, or when the read fails, the record is
// zero, the first failure of that file is written to the run log, and the result is -1.
// view_read_shared also leaves the record in the file's shared buffer, which other lists
// read with view_buf (a list that reads a record replaces what an earlier one left there).
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "viewer/core/ctx.h"

// 0, or -1 (buf zeroed) as described above. size is the record size the caller expects.
int view_read_bytes(int n, int32_t r, void* buf, size_t size);
template <class T>
int view_read(int n, int32_t r, T& out) {
  return view_read_bytes(n, r, &out, sizeof out);
}
template <class T>
int view_read_shared(int n, int32_t r, T& out) {
  const int rc = view_read(n, r, out);
  if (n >= 0 && n < WFC_SLOTS) {
    auto& b = view().shared.rec_buf[static_cast<size_t>(n)];
    b.assign(reinterpret_cast<const unsigned char*>(&out),
             reinterpret_cast<const unsigned char*>(&out) + sizeof out);
  }
  return rc;
}
// The record that the last view_read_shared of file n left; zero when none of T's size was.
template <class T>
T view_buf(int n) {
  T out;
  std::memset(&out, 0, sizeof out);
  if (n >= 0 && n < WFC_SLOTS) {
    const auto& b = view().shared.rec_buf[static_cast<size_t>(n)];
    if (b.size() == sizeof out) std::memcpy(&out, b.data(), sizeof out);
  }
  return out;
}

// n bytes of zero-filled memory from the allocation seam (seam_alloc), freed with mem_free;
// nullptr when it cannot be had (also for n = 0). Every allocation of the viewer goes through
// it, and the model's arrays through the same seam.
void* view_mem_alloc(size_t n);
// Whether n bytes can be had now (taken through view_mem_alloc and given back): the seam for
// memory the viewer holds in its own containers.
bool view_alloc_probe(size_t n);
// Tests: the n-th allocation of the seam from now (0 the next one) fails, once; -1 none fails
// (it binds the seam's allocator, so every module's arrays count).
void view_alloc_fail_at(int n);
