/*
 * Lists the installation folder to find a library whatever the case of its name, then loads it
 * with dlopen. The handle serves routine lookups until it is closed; routine pointers taken from
 * it must not be called after that.
 */
#include "platform/plat_dll.h"

#include <dirent.h>
#include <dlfcn.h>
#include <strings.h>
#include <sys/stat.h>

#include "platform/plat_path.h"
#include "platform/plat_text.h"

namespace {

bool has_ending(const std::string& s, const char* end) {
  size_t n = std::char_traits<char>::length(end);
  return s.size() > n && strcasecmp(s.c_str() + s.size() - n, end) == 0;
}

}  // namespace

void* plat_dll_open(const std::string& install_dir, const std::string& name) {
  if (name.empty() || name.find_first_of("/\\:") != std::string::npos || name == "." ||
      name == "..")
    return nullptr;
  std::string alt;
  // Tool.DLL also matches Tool.so; a name that is only .dll gets no alternative.
  if (has_ending(name, ".dll")) alt = name.substr(0, name.size() - 4) + ".so";
  std::string dir = plat_host_path(install_dir);
  DIR* d = opendir(dir.c_str());
  if (!d) return nullptr;
  std::string best;
  while (dirent* e = readdir(d)) {
    std::string n = plat_utf8_to_cp932(e->d_name);
    if (strcasecmp(n.c_str(), name.c_str()) != 0 && (alt.empty() || strcasecmp(n.c_str(), alt.c_str()) != 0))
      continue;
    std::string full = dir + "/" + e->d_name;
    struct stat st;
    if (stat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    // readdir gives no fixed order, so the smallest path in byte order wins: Tool.dll before
    // tool.dll, and tool.dll before tool.so.
    if (best.empty() || full < best) best = full;
  }
  closedir(d);
  if (best.empty()) return nullptr;
  return dlopen(best.c_str(), RTLD_NOW | RTLD_LOCAL);
}

plat_dll_routine plat_dll_routine_of(void* lib, const std::string& routine) {
  if (!lib || routine.empty()) return nullptr;
  return reinterpret_cast<plat_dll_routine>(dlsym(lib, routine.c_str()));
}

void plat_dll_close(void* lib) {
  if (lib) dlclose(lib);
}
