#include "common/numerics/frame/frame_work.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/numerics/frame/frame_state.h"
#include "common/recfile/memtrace.h"
#include "common/recfile/recfile.h"
#include "platform/plat_text.h"

void* KK_MALLOC1(int32_t count, int32_t size) {
  if (count < 1 || size < 1) {
    trace_msg("<<<<< KK_MALLOC1  ERROR  NO SIZE>>>>>\n");
    return nullptr;
  }
  void* p = mem_alloc(static_cast<size_t>(count) * static_cast<size_t>(size));
  if (!p) trace_msg("<<<<< KK_MALLOC1  ERROR >>>>>\n");
  return p;
}

void** KK_MALLOC2(int32_t rows, int32_t cols, int32_t size) {
  if (rows < 1 || cols < 1 || size < 1 || rows > KK_MAX_ROWS) {
    trace_msg("<<<<< KK_MALLOC2  ERROR  NO SIZE>>>>>\n");
    return nullptr;
  }
  void** p = static_cast<void**>(mem_alloc(sizeof(void*) * static_cast<size_t>(rows)));
  if (!p) {
    trace_msg("<<<<< KK_MALLOC2  ERROR >>>>>\n");
    return nullptr;
  }
  for (int32_t r = 0; r < rows; ++r) {
    p[r] = mem_alloc(static_cast<size_t>(cols) * static_cast<size_t>(size));
    if (!p[r]) {
      trace_msg("<<<<< KK_MALLOC2  ERROR >>>>>\n");
      for (int32_t q = 0; q < r; ++q) mem_free(p[q]);
      mem_free(p);
      return nullptr;
    }
  }
  return p;
}

int32_t KK_FREE1(void* p) {
  if (!p) return -1;
  mem_free(p);
  return 0;
}

int32_t KK_FREE2(int32_t rows, int32_t, void** p) {
  if (!p) return -1;
  for (int32_t r = 0; r < rows; ++r)
    if (p[r]) mem_free(p[r]);
  mem_free(p);
  return 0;
}

int32_t KK_ZERO2(int32_t rows, int32_t cols, int32_t size, void** p) {
  if (!p || cols < 1 || size < 1) return 0;
  for (int32_t r = 0; r < rows; ++r)
    if (p[r]) std::memset(p[r], 0, static_cast<size_t>(cols) * static_cast<size_t>(size));
  return 0;
}

int32_t mat_mul(double** a, double** b, double** r, int32_t m, int32_t k, int32_t n) {
  for (int32_t i = 1; i <= m; ++i) {
    for (int32_t j = 1; j <= n; ++j) r[i][j] = 0.0;
    for (int32_t l = 1; l <= k; ++l) {
      double f = a[i][l];
      if (f == 0.0) continue;
      for (int32_t j = 1; j <= n; ++j) r[i][j] += f * b[l][j];
    }
  }
  return 0;
}

int32_t mat_mul_stride(const double* a, const double* b, double* r, int16_t lda, int16_t ldb,
                       int16_t ldr, int16_t m, int16_t k, int16_t n) {
  if (m < 1 || k < 1 || n < 1) return 999;
  for (int i = 0; i < m; ++i)
    for (int j = 0; j < n; ++j) {
      double s = 0.0;
      for (int l = 0; l < k; ++l) s += a[i * lda + l] * b[l * ldb + j];
      r[i * ldr + j] = s;
    }
  return 0;
}

namespace {

int progress_to_log(const char* text) {
  std::string line = "(" + std::to_string(wfc_env.project) + ") " + (text ? text : "");
  comp_log(line.c_str());
  return 0;
}

}  // namespace

progress_line_fn progress_line_bind(progress_line_fn fn) {
  progress_line_fn& bound = frame_solver().progress;
  progress_line_fn old = bound ? bound : progress_to_log;
  bound = fn;
  return old;
}

int progress_line(const char* text) {
  progress_line_fn bound = frame_solver().progress;
  (bound ? bound : progress_to_log)(text);
  return 0;
}

int progress_linef(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  std::string s;
  plat_vformat(s, fmt, ap);
  va_end(ap);
  return progress_line(s.c_str());
}

