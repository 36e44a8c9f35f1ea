// Set-up of an installation for the desktop: the settings chain of the installation C:\KOBU
// of the root folder (drive C: is $KOBU_ROOT/c) laid out where it is missing, with its data
// folder, and the installation checked for what the input program needs (the master sets, the
// page templates, the samples). Exit code 0 when the installation is ready to start the input
// program, 1 with the reason as the last line.
#include <cstdio>
#include <string>

#include "platform/plat_path.h"
#include "tools/settings_layout.h"

int main() {
  const std::string drive(1, plat_current_drive());
  const std::string inst = drive + ":\\KOBU", data = drive + ":\\KOBUDATA\\";
  plat_mkdir(drive + ":\\");
  plat_mkdir(plat_windows_dir());
  // What cmake --install puts into the installation and no program makes.
  for (const char* part : {"KOBU", "zmast\\m1", "zmast\\FTPMAS2.DAT", "wsdir", "samples\\sample1.txt"})
    if (!plat_exists(inst + "\\" + part)) {
      std::fprintf(stderr, "kobusetup: the installation %s lacks %s (install the suite there first)\n",
                   plat_host_path(inst).c_str(), part);
      return 1;
    }
  if (const std::string why = settings_lay_out(inst, data); !why.empty()) {
    std::fprintf(stderr, "kobusetup: %s\n", why.c_str());
    return 1;
  }
  std::printf("kobusetup: %s is ready: settings %s, data folder %s\n", plat_host_path(inst).c_str(),
              plat_host_path(plat_windows_dir() + "\\KOBU_3.INI").c_str(), plat_host_path(data).c_str());
  return 0;
}
