// Any bytes as the settings file and CRDIR.DAT: the settings chain and the profile reader
// must read them with bounds, and writing a key must keep the file readable.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/recfile/recfile.h"
#include "platform/plat_ini.h"
#include "toolkit/plat_msgbox.h"
#include "platform/plat_script.h"
#include "platform/plat_path.h"
#include "tests/support/scratch_project.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool init = false;
  if (!init) {
    init = true;
    static const kobu_test::ScratchRoot root;  // removed at the end of the run
    if (root.dir().empty()) std::abort();
    plat_set_root(root.dir());
    plat_mkdir("C:\\");
    plat_mkdir("C:\\WINDOWS");
    plat_mkdir("C:\\KOBU");
    // A garbled settings file shows its warning box: answer it.
    plat_set_msgbox_backend([](const char*, const char*, unsigned) { return int{PLAT_IDOK}; });
  }
  plat_script_reset();
  const std::string ini = "C:\\WINDOWS\\KOBU_3.INI";
  size_t half = size / 2;
  if (FILE* f = plat_fopen(ini, "wb")) {
    std::fwrite(data, 1, half, f);
    std::fclose(f);
  }
  if (FILE* f = plat_fopen("C:\\KOBU\\CRDIR.DAT", "wb")) {
    std::fwrite(data + half, 1, size - half, f);
    std::fclose(f);
  }
  wfc_ini_read();
  plat_profile_get_int("WINDOW", "w_zoom_x", 0, ini);
  plat_profile_get_string("WINDOW", "w_list_y", "", ini);
  plat_profile_write_string("WINDOW", "w_list_x", "12", ini);
  if (plat_profile_get_int("WINDOW", "w_list_x", 0, ini) != 12) std::abort();
  return 0;
}
