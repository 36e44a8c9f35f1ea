// Any bytes as a DXF file: the reader must stay within its tables, give only finite lines
// on layers 0-20, and never leave a file behind; a file it refuses gives no line and says why.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "input/import/dxf_read.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  size_t logged = 0;
  dxf_reader rd([&logged](const std::string&) { ++logged; });
  const int rc = rd.read_bytes(in, 3);
  if (rc != 0 && (rc != 2 || rd.refusal().empty() || !rd.lines().empty())) std::abort();
  if (rd.lines().size() > static_cast<size_t>(DXF_LINES)) std::abort();
  if (rd.layers().size() > static_cast<size_t>(DXF_LAYERS)) std::abort();
  for (const dxf_line_rec& l : rd.lines()) {
    if (l.floor != 3 || l.layer < 0 || l.layer > 20) std::abort();
    if (!std::isfinite(l.x1) || !std::isfinite(l.y1) || !std::isfinite(l.x2) ||
        !std::isfinite(l.y2))
      std::abort();
  }
  if (logged == 0) std::abort();
  return 0;
}
