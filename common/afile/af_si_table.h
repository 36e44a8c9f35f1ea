// The SI conversion rows in expanded form (one entry per converted field), for checks.
#pragma once
#include <cstdint>
#include <vector>

enum class si_cond : uint8_t {
  none,
  byte0_10_11,   // convert only when the signed byte at 0 is 10 or 11
  pairs_24,      // the h at 24 + 2i (1-20) governs the converted h at 36 + 2i
  byte786_is_2,  // the signed byte at 786 selects `when2` (2) or `other`
};

struct si_field {
  uint16_t off;  // byte offset in the record
  char type;     // 'f' float, 'd' double, 'h' int16, 'i' int32
  uint8_t rule;
};

struct si_row {
  std::vector<int> nos;  // file numbers sharing the row
  int32_t size;          // record size
  si_cond cond = si_cond::none;
  std::vector<si_field> fields, when2, other;
};

const std::vector<si_row>& af_si_table();
// False when a row of the table could not be expanded.
bool af_si_table_ok();
