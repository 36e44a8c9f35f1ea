#include <cstdio>

#include "common/progress/progress.h"
#include "common/recfile/memtrace.h"
#include "common/recfile/recfile.h"
#include "engine/lateral/lat_util.h"
#include "engine/lateral/lateral.h"

namespace {
lateral_state g_lateral;
}  // namespace

lateral_state& lateral() { return g_lateral; }

void lateral_reset() {
  mem_free(g_lateral.sui);
  mem_free(g_lateral.jis);
  mem_free(g_lateral.kiqi);
  g_lateral = lateral_state{};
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
