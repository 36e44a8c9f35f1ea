// Any bytes as a work file: opening, counting, reading and rewriting it must stay within the
// file and the caller's buffer.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/recfile/recfile.h"
#include "platform/plat_path.h"
#include "tests/support/scratch_project.h"

namespace {
void setup() { kobu_test::scratch_project(); }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  setup();
  // The first byte picks the file; the rest is its content.
  static const int kFiles[] = {6, 50, 91, 158, 254, 49, 0};
  int n = size ? kFiles[data[0] % 7] : 6;
  const wfc_cat_entry* e = wfc_cat_find(n);
  std::string path = std::string("C:\\D\\zd001\\") + e->name + ".DAT";
  if (FILE* f = plat_fopen(path, "wb")) {
    if (size > 1) std::fwrite(data + 1, 1, size - 1, f);
    std::fclose(f);
  }
  wfc_project_set(1);
  int32_t count = wfc_rcnt(n);
  std::vector<char> buf(static_cast<size_t>(e->recsize) * 4);
  for (int32_t r = 0; r < 4 && r <= count; ++r) wfc_read(n, r, 1, buf.data());
  wfc_read(n, 0, 4, buf.data(), buf.size());
  char names[4][9];
  wfc_namelist(n, names, 4);
  wfc_writ(n, count > 0 ? count - 1 : 0, 1, buf.data());
  wfc_closeall();
  return 0;
}
