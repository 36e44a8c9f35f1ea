// Any text as the legend texts (HANREI.TXT): the parser either refuses it with the line at
// fault or gives blocks whose keys, columns and cells lie within the page's reach, and laying
// a block out never takes more rows or columns than the reach allows.
#include <cstdint>
#include <string>
#include <string_view>

#include "viewer/core/legend.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  legend_set s;
  std::string why;
  int line = -1;
  if (!legend_parse(text, s, &why, &line)) {
    if (!s.blocks.empty() || why.rfind("line ", 0) != 0 || line < 0) __builtin_trap();
    return 0;
  }
  for (const legend_block& b : s.blocks) {
    if (b.keys.empty() || b.columns.empty() || b.title_col > LEGEND_MAX_COLUMN || b.body > LEGEND_MAX_ROWS)
      __builtin_trap();
    if (legend_find(s, b.kind, b.keys.front()) != &b) __builtin_trap();
    for (int bond = 0; bond <= 1; ++bond) {
      for (const legend_cell& c : legend_cells(b, bond))
        if (c.row < 0 || c.row >= LEGEND_MAX_ROWS || c.col < 0 || c.col > LEGEND_MAX_COLUMN) __builtin_trap();
      if (legend_last_row(b, bond, 0) > 3 + 2 * LEGEND_MAX_ROWS) __builtin_trap();
    }
  }
  return 0;
}
