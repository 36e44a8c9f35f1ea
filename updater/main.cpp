// Entry of the version-up installer.
#include "common/window/win_slot.h"

int patch_main(const char* cmd_line);

int main(int argc, char** argv) { return win_run(argc, argv, patch_main); }
