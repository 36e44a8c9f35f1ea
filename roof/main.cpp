// Entry of the roof program: no arguments; the project is the current one of the settings
// chain. Started by the input program, which waits for it to end.
#include "platform/plat_script.h"
#include "roof/forms/roof_forms.h"

// A run that did not do its job (roof data it could not read) ends with 1 and says why.
int main(int, char** argv) {
  plat_run_name(argv[0]);
  return plat_run_end(roof_program());
}
