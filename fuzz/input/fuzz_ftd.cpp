// Any bytes as an ftd/fx file: the parser must write only inside its tree (the sanitizers
// see every write), keep its counts within the arrays it holds, and free them all.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "input/import/ftd_tree.h"

namespace {

void check_block(const ftd_items* items, int n) {
  for (int i = 0; i < n; ++i) {
    const ftd_items& k = items[i];
    if (k.data && (k.room < 1 || k.size == 0)) std::abort();
    if (!k.data && k.room != 0) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  ftd_tree t;
  if (ftd_parse_bytes(in, t) != 0) std::abort();
  check_block(t.plan, ftd_plan::kinds);
  check_block(t.framing, ftd_frame::kinds);
  check_block(t.kisofuse, ftd_kiso::kinds);
  check_block(t.tfkisofs, ftd_kiso::kinds);
  if (t.bytes > FTD_TREE_BYTES || t.notes.size() > 201) std::abort();
  for (const ftd_tfmgs& m : ftd_records<ftd_tfmgs>(t.framing[ftd_frame::tfmgs]))
    for (int32_t c : m.counts)
      if (c < 0 || c > FTD_LIST_MEMBERS) std::abort();
  ftd_tree_dump(t);
  ftd_tree_free(t);
  return 0;
}
