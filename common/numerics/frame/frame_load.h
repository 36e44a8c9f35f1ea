// Entry of the plane-frame analysis: takes the caller's model tables of the common block,
// converts them into the analysis tables in solver units (loads case by case), and solves.
#pragma once
#include <cstdint>

// 0 on success; -1 for a zero or out-of-range model count, or when the solver fails.
int32_t q7load();
// Reports the current frame data error code (0, 300 to 305) to the trace sink.
int32_t frame_data_error();
int32_t frame_data_error_code();
// The loader's working arrays: emptied, released, closing step.
int32_t frame_load_reset();
int32_t frame_load_free();
int32_t frame_load_end();
