// Entry of the roof program: no arguments; the project is the current one of the settings
// chain. Started by the input program, which waits for it to end. A run that did not do its
// job (its roof data not read whole, or not written) ends non-zero with the reason as its
// last line.
#include "platform/plat_script.h"
#include "roof/forms/roof_forms.h"

int main(int, char** argv) {
  plat_run_name(argv[0]);
  return plat_run_end(roof_program());
}
