// Entry of the version-up installer: the release is the folder the program lies in.
#include "common/window/win_slot.h"
#include "platform/plat_process.h"
#include "updater/patch.h"

namespace {

int patch_main(const char*) {
  patch_dialogs_load();
  return patch_start(plat_program_dir());
}

}  // namespace

int main(int argc, char** argv) { return win_run(argc, argv, patch_main); }
