// A throw-away root with project 1 current, for benchmarks and fuzz targets (which do not
// link the test library): drive C:, installation C:\K, data root C:\D\.
#pragma once
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/recfile/recfile.h"
#include "platform/plat_path.h"

namespace kobu_test {

// Makes the root once per process and returns its host folder.
inline const std::string& scratch_project() {
  static const std::string dir = [] {
    char tmpl[] = "/tmp/kobu-scratch-XXXXXX";
    const char* made = mkdtemp(tmpl);
    std::string d = made ? made : "/tmp";
    plat_set_root(d);
    plat_mkdir("C:\\");
    plat_mkdir("C:\\K");
    plat_mkdir("C:\\D");
    plat_mkdir("C:\\D\\zd001");
    std::strcpy(wfc_env.drive, "C:");
    std::strcpy(wfc_env.folder, "K");
    std::strcpy(wfc_env.dataroot, "C:\\D\\");
    wfc_project_set(1);
    return d;
  }();
  return dir;
}

}  // namespace kobu_test
