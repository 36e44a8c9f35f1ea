// A stand-in for a started program that ends without the finish signal: argv[1] says how
// ("closing": it gives the signal and ends 400 ms later, as a program closing its files;
// argv[2] "crash" or "fail" then ends it so, "fail" with exit code 1).
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/plat_clip.h"
#include "toolkit/plat_window.h"

int main(int argc, char** argv) {
  const char* how = argc > 1 ? argv[1] : "";
  if (std::strcmp(how, "crash") == 0) std::abort();
  if (std::strcmp(how, "fail") == 0) return 4;
  if (std::strcmp(how, "late") == 0) usleep(600 * 1000);
  if (std::strcmp(how, "closing") == 0 && plat_clip_open()) {
    plat_clip_empty();
    plat_clip_set_text("ENDSIM");
    plat_clip_close();
    usleep(400 * 1000);
    if (argc > 2 && std::strcmp(argv[2], "crash") == 0) std::abort();
    if (argc > 2 && std::strcmp(argv[2], "fail") == 0) return 1;
  }
  if (std::strcmp(how, "hang") == 0) {  // a headless run that never ends by itself
    plat_run_begin();
    for (;;) pause();
  }
  return 0;
}
