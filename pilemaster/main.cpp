// Entry of the pile master program.
#include "common/window/win_slot.h"

int found_main(const char* cmd_line);

int main(int argc, char** argv) { return win_run(argc, argv, found_main); }
