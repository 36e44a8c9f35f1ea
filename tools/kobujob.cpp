// Main job of a headless installation: lays out the settings chain under the root folder,
// makes project 1 from master set 1 and reports where everything is.
#include <cstdio>
#include <cstring>
#include <string>

#include "common/recfile/recfile.h"
#include "platform/plat_path.h"
#include "platform/plat_text.h"

namespace {

bool write_text(const std::string& win, const std::string& line) {
  FILE* f = plat_fopen(win, "wb");
  if (!f) return false;
  bool ok = plat_text_write(f, line);
  return std::fclose(f) == 0 && ok;
}

}  // namespace

int main() {
  const std::string inst = std::string(1, plat_current_drive()) + ":\\KOBU";
  const std::string data = std::string(1, plat_current_drive()) + ":\\KOBUDATA\\";
  plat_mkdir(std::string(1, plat_current_drive()) + ":\\");
  plat_mkdir(plat_windows_dir());
  plat_mkdir(inst);
  plat_mkdir(data);

  char windir[50];
  wfc_windir(windir);
  const std::string ini = std::string(windir) + "\\KOBU_3.INI";
  if (!plat_exists(ini) && wfc_ini_write(inst.c_str()) != 1) {
    std::fprintf(stderr, "kobujob: cannot write %s\n", plat_host_path(ini).c_str());
    return 1;
  }
  if (!plat_exists(inst + "\\CRDIR.DAT") && !write_text(inst + "\\CRDIR.DAT", data + "\n")) {
    std::fprintf(stderr, "kobujob: cannot write CRDIR.DAT\n");
    return 1;
  }
  int r = wfc_ini_read();
  if (r != 0) {
    std::fprintf(stderr, "kobujob: settings chain incomplete (%d)\n", r);
    return 1;
  }
  wfc_set_lognames("WCOMP.LOG", "CERR");
  wfc_hooks hooks{};
  hooks.lz_file_copy = wfc_plain_copy;
  wfc_set_hooks(hooks);

  const int16_t project = 1;
  wfc_bukno(project);
  if (wfc_project_make(project, 1) != 0) {
    std::fprintf(stderr, "kobujob: project %d could not be made\n", project);
    return 1;
  }
  comp_log(nullptr);
  int files = 0;
  for (int n = 0; n < WFC_SLOTS; ++n)
    if (wfc_cat_find(n) && wfc_rcnt(n) >= 0) ++files;
  wfc_closeall();

  char dir[160];
  wfc_project_dir(project, dir, sizeof dir);
  std::printf("root folder        %s\n", plat_root().c_str());
  std::printf("settings file      %s\n", plat_host_path(ini).c_str());
  std::printf("installation       %s\n", plat_host_path(inst).c_str());
  std::printf("data folder        %s\n", plat_host_path(wfc_dataroot()).c_str());
  std::printf("current project    %d (%s)\n", wfc_bukno(0), plat_host_path(dir).c_str());
  std::printf("work files         %d catalogued files\n", files);
  std::printf("run log            %s\n", plat_host_path(inst + "\\WCOMP.LOG").c_str());
  return 0;
}
