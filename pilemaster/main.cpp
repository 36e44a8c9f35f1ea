// Entry of the pile master program: its pile-kind sheets bound, then the run.
#include "pilemaster/master/pm_sheet.h"
#include "pilemaster/master/pm_start.h"

int main(int argc, char** argv) {
  pm_sheets_bind();
  return pm_program(argc, argv);
}
