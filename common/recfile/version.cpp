// The installed version store: VERSION.DAT in the installation folder.
#include "common/recfile/version.h"

#include <cstdlib>

#include "common/recfile/recfile.h"
#include "platform/plat_file.h"

namespace {

std::string store_path() {
  char inst[128];
  wfc_install_dir(inst, sizeof inst);
  return std::string(inst) + "\\" + KOBU_VERSION_FILE;
}

}  // namespace

bool version_text_valid(std::string_view t) {
  if (t.empty() || t.size() > KOBU_VERSION_MAX) return false;
  bool point = false;
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] >= '0' && t[i] <= '9') continue;
    if (t[i] != '.' || point || i == 0 || i + 1 == t.size()) return false;
    point = true;
  }
  return true;
}

std::string installed_version_text() {
  std::string bytes;
  if (!plat_file_read_all(store_path(), bytes)) return KOBU_VERSION_TEXT;
  const size_t end = bytes.find_first_of("\r\n");
  const std::string line = bytes.substr(0, end);
  // Never below the programs' own version: the migration of older projects runs for projects
  // stamped below it, so a stale store would have it run again at every load.
  if (!version_text_valid(line) ||
      std::strtod(line.c_str(), nullptr) < std::strtod(KOBU_VERSION_TEXT, nullptr))
    return KOBU_VERSION_TEXT;
  return line;
}

double installed_version() { return std::strtod(installed_version_text().c_str(), nullptr); }

int version_store(std::string_view text) {
  if (!version_text_valid(text)) return 0;
  return plat_file_replace_text(store_path(), std::string(text) + "\n") ? 1 : 0;
}
