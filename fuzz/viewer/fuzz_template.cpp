// Any text as a page template, and any bytes as a bitmap file: the template reader either
// refuses the text with a code or gives a page record whose fields, bars and rules lie inside
// it, and every field's text of every line is formatted within its line; the bitmap reader
// either refuses the bytes or gives pixels of the sizes it read.
#include <cstdint>
#include <string>
#include <string_view>

#include "viewer/core/lint.h"
#include "viewer/core/template.h"
#include "viewer/print/bitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  item_page p;
  const int rc = template_parse(p, text);
  if (rc == TPL_OK) {
    if (p.fld.size() != static_cast<size_t>(p.nfld) || p.last_line >= PAGE_LINES || p.nrule > PAGE_RULES)
      __builtin_trap();
    if (item_buffers_alloc(p, 3) == TPL_OK) {
      for (int L = 0; L < 3; ++L)
        for (int k = 0; k < p.nfld; ++k) {
          field_put_float(p, k, L, 1.0e30f * static_cast<float>(L - 1));
          field_put_int32(p, k, L, INT32_MIN);
          if (field_text(p, k, L).size() > 4 * FIELD_TEXT_BYTES) __builtin_trap();
        }
    }
  } else if (rc != TPL_NO_FIELDS && rc != TPL_BAD_FIELDS && rc != TPL_BAD_LINES) {
    __builtin_trap();
  }
  (void)template_lint(123, text, nullptr);
  plat_surface s;
  if (bmp_decode(std::string(text), s) &&
      (s.width <= 0 || s.height <= 0 || s.px.size() != static_cast<size_t>(s.width) * s.height))
    __builtin_trap();
  return 0;
}
