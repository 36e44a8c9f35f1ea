// The warnings record KW_WARN held in memory for the whole run: loaded by the first
// warn_stage_clear of the process, which clears the warnings of the stage it is given and of
// every later stage, raised by number during the run and written back by the stage driver.
#pragma once
#include <cstdint>

#include "common/recfile/records/project.h"

// Code 99 loads without clearing any row; the always-cleared numbers go on every code.
int warn_stage_clear(int16_t code);
// Writes the record back as record 0 of KW_WARN, only once it has been loaded (a record that
// was never read would overwrite the stored warnings); -1 when the write fails.
int warn_save();
// Numbers 52 and 53 keep a count in their flag byte (value truncated) and leave the value.
int warn_set(int16_t n, double value);
int warn_set2(int16_t n, double value, double second, int16_t slot);
float warn_get(int16_t n);
int warn_max(int16_t n, double value);
int warn_add(int16_t n, int16_t count);
// Direction 0 stores the pair into second-value slot 8, direction 1 into slot 9.
int warn_pair_set(int16_t direction, const int16_t pair[2]);

struct warn_state {
  kw_warn_rec rec{};
  bool loaded = false;
};
warn_state& warn_record();
void warn_reset();
