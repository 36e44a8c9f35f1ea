// Small readers the list builders share: a work-file record as bytes, values at byte offsets
// of it, and the texts of fixed-width name fields.
#pragma once
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "common/recfile/recfile.h"
#include "viewer/core/page.h"
#include "viewer/core/read.h"

namespace list_rec {

// The bytes of a name field up to its NUL, at most its size.
inline std::string text_of(const char* s, size_t size) { return std::string(s, strnlen(s, size)); }

// Record r of file n as bytes (its record size, one NUL behind); false when it cannot be read
// (b then holds zeros).
inline bool read_raw(int n, int32_t r, std::vector<char>& b) {
  const int32_t size = wfc_recsize(n);
  b.assign(static_cast<size_t>(size > 0 ? size : 0) + 1, 0);
  return size > 0 && view_read_bytes(n, r, b.data(), static_cast<size_t>(size)) == 0;
}
// The value of type T at byte off of a record read by read_raw; zero past its end.
template <class T>
T raw_at(const std::vector<char>& b, size_t off) {
  T v{};
  if (off + sizeof v < b.size()) std::memcpy(&v, b.data() + off, sizeof v);
  return v;
}
// The text of n bytes at byte off (up to its NUL).
inline std::string raw_text(const std::vector<char>& b, size_t off, size_t n) {
  if (off >= b.size()) return "";
  return text_of(b.data() + off, std::min(n, b.size() - 1 - off));
}
// The name at the start of a record (32 bytes at most).
inline std::string raw_name(const std::vector<char>& b) { return raw_text(b, 0, 32); }

// Every value of line L emptied: a line filled half-way by a record that turns out to add no
// line, so that nothing of it stays behind under the next record's line.
inline void line_clear(item_page& p, int32_t L) {
  for (int k = 0; k < static_cast<int>(p.fld.size()); ++k) {
    if (char* t = field_text_line(p, k, L)) std::memset(t, 0, FIELD_TEXT_BYTES);
    field_put_int32(p, k, L, 0);
    field_put_float(p, k, L, 0.0f);
    field_put_int16(p, k, L, 0);
  }
}

// A real rounded half away from zero to 3 decimals in 7 characters.
inline void put_rounded(item_page& p, int k, int32_t L, float v) {
  field_printf(p, k, L, "%s", real_field_text(7, 3, v).c_str());
}

}  // namespace list_rec
