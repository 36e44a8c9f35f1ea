/*
 * Lets the lateral stages share one static state and one way to fail. The accessors hand out
 * references into that state, and the resets put its parts back to their defaults. The failure
 * helpers show a text, register an error and return -1, so a caller can return their result
 * directly.
 */
#include <cstdio>

#include "common/progress/progress.h"
#include "common/recfile/memtrace.h"
#include "common/recfile/recfile.h"
#include "engine/lateral/lat_util.h"
#include "engine/lateral/lateral.h"
#include "engine/lateral/stiffness.h"
#include "engine/lateral/wallframe.h"

namespace {

// The one run state of this library: the seismic stages', the stiffness stage's and the
// wall-frame builder's.
struct lateral_module {
  lateral_state seismic;
  stiffness_state stiffness;
  wf_state wf;
};
lateral_module g_lat;

}  // namespace

lateral_state& lateral() { return g_lat.seismic; }
stiffness_state& stiffness() { return g_lat.stiffness; }
wf_state& wf() { return g_lat.wf; }

void lateral_reset() {
  mem_free(g_lat.seismic.sui);
  mem_free(g_lat.seismic.jis);
  mem_free(g_lat.seismic.kiqi);
  // The arrays are freed before this assignment because it nulls the pointers to them.
  g_lat.seismic = lateral_state{};
}

void stiffness_reset() { g_lat.stiffness = stiffness_state{}; }

void lateral_module_reset() {
  lateral_reset();
  stiffness_reset();
  wf_reset();
}

int lateral_fail(int stage, const char* reason) {
  char t[160];
  std::snprintf(t, sizeof t, "%s\n", reason);
  progress_msg(t);
  err_regist(static_cast<int16_t>(LATERAL_BAD_INPUT + stage), -1, -1, -1);
  return -1;
}

int lateral_nomem(const char* text) {
  progress_msg(text);
  err_regist(LATERAL_NOMEM, -1, -1, -1);
  return -1;
}

void lateral_shown(const char* text) { progress_msg(text); }
