#include "common/numerics/frame/frame_state.h"

namespace {
frame_solver_state g_frame;
}  // namespace

frame_solver_state& frame_solver() { return g_frame; }
frame_common_block& frame_tables() { return g_frame.tables; }

void frame_solver_reset() {
  for (int32_t t = 0; t < FRAME_TYPES; ++t)
    if (g_frame.tables.table[t]) Q7_COMSET(0, 0, 0, t, 0);
  const progress_line_fn bound = g_frame.progress;
  g_frame = frame_solver_state{};
  g_frame.progress = bound;
}
