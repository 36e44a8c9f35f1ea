// Entry of the input program.
#include "common/window/win_slot.h"

int ws_main(const char* cmd_line);

int main(int argc, char** argv) { return win_run(argc, argv, ws_main); }
