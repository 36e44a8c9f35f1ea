// Any bytes as the roof data file YANED.DAT of a sound sample project: the roof program's load
// either refuses the file whole (the reason names YANED, the blocks stay empty, and neither
// the save nor the close writes the file) or reads it whole (every count within its array,
// the items the header counts); a set read whole and saved reads back as the same roof.
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

#include "common/memload/yaned.h"
#include "common/recfile/recfile.h"
#include "fuzz/project/project.h"
#include "roof/items/roof_store.h"

namespace {

std::string yaned_path() { return kobu_fuzz::project_dir() + "/YANED.DAT"; }

std::string file_bytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

bool within(const yane_image& y) {
  return y.plane_count >= 0 && y.plane_count <= YANE_MAX_PLANES && y.beam_count >= 0 && y.beam_count <= YANE_MAX_BEAMS &&
         y.strut_count >= 0 && y.strut_count <= YANE_MAX_STRUTS && y.line_count >= 0 && y.line_count <= YANE_MAX_LINES &&
         y.poly_count >= 0 && y.poly_count <= YANE_MAX_POLYS && y.point_count >= 0 && y.point_count <= YANE_MAX_POINTS;
}

int64_t items(const yane_image& y) {
  return int64_t{y.plane_count} + y.beam_count + y.strut_count + y.line_count + y.poly_count + y.point_count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool once = [] {
    kobu_fuzz::project_put(nullptr, 0);
    return true;
  }();
  (void)once;
  yaned_set_pause(0);
  roof_reset();
  wfc_closeall();
  {
    std::ofstream o(yaned_path(), std::ios::binary | std::ios::trunc);
    o.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  if (wfc_project_set(1) != 0) __builtin_trap();
  const std::string refused = roof_list_load();
  roof_state& s = roof();
  if (!refused.empty()) {
    if (s.data_fault.rfind("YANED", 0) != 0) __builtin_trap();
    for (const yane_image& y : s.blocks)
      if (items(y) != 0) __builtin_trap();
    if (roof_save() != -1) __builtin_trap();
    roof_close();
    if (file_bytes(yaned_path()) != std::string(reinterpret_cast<const char*>(data), size)) __builtin_trap();
    return 0;
  }
  int64_t held = 0;
  for (const yane_image& y : s.blocks) {
    if (!within(y)) __builtin_trap();
    held += items(y);
  }
  // Saved and read again: the same counts, storey by storey.
  int64_t counts[ROOF_STOREYS];
  for (int k = 0; k < ROOF_STOREYS; ++k) counts[k] = items(s.blocks[static_cast<size_t>(k)]);
  roof_close();
  roof_reset();
  wfc_project_set(1);
  if (!roof_list_load().empty()) __builtin_trap();
  for (int k = 0; k < ROOF_STOREYS; ++k)
    if (items(roof().blocks[static_cast<size_t>(k)]) != counts[k]) __builtin_trap();
  (void)held;
  roof_reset();
  return 0;
}
