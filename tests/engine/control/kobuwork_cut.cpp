// The engine program as kobuwork is built, with the platform's process-end fault set before it
// starts: KOBU_CUT_AT=N ends the process at its Nth write, half of that write's bytes written
// (exit code 86). A run that ends of itself writes its count of writes to the host file
// KOBU_CUT_COUNT names, so that a test knows how many places a run can be cut at.
#include <cstdlib>
#include <fstream>

#include "common/window/win_slot.h"
#include "engine/control/calc_main.h"
#include "platform/plat_file.h"

namespace {

void write_count() {
  const char* p = std::getenv("KOBU_CUT_COUNT");
  if (p && *p) std::ofstream(p) << plat_fault_counters().writes << '\n';
}

}  // namespace

int main(int argc, char** argv) {
  plat_fault f;
  if (const char* at = std::getenv("KOBU_CUT_AT"); at && *at) {
    f.kind = PLAT_FAULT_EXIT;
    f.at = std::atoll(at);
  }
  plat_fault_set(f);
  // Syncs guard against a lost machine, not a killed process: off, to keep the runs short.
  plat_file_set_sync(false);
  std::atexit(write_count);
  calc_entries_bind();
  return win_run(argc, argv, calc_main);
}
