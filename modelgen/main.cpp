// Entry of the model generation program.
#include "common/window/win_slot.h"

int auto_main(const char* cmd_line);

int main(int argc, char** argv) { return win_run(argc, argv, auto_main); }
