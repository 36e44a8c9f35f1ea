// The run state of the plane-frame solver, in one owner: the common block's tables, the
// loader's working arrays and current load row, the data error code, the result-file switch
// and the bound progress line.
#pragma once
#include <cstdint>

#include "common/numerics/frame/frame_common.h"
#include "common/numerics/frame/frame_load_state.h"
#include "common/numerics/frame/frame_work.h"

struct frame_solver_state {
  frame_common_block tables{};          // one slot per type
  frame_load_work_set load;             // the loader's working arrays
  frame_row_state row;                  // the load row being converted
  int32_t error = 0;                    // frame data error code: 0, or 300 to 305
  bool write_files = true;              // each solve writes its result files
  progress_line_fn progress = nullptr;  // bound progress line; nullptr for the stand-in
};

frame_solver_state& frame_solver();

// Releases every table of the common block and forgets the rest of the run state, as a new
// process would start; the progress-line binding stays.
void frame_solver_reset();
