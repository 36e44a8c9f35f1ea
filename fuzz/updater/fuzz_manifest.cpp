// Fuzzes the installer's manifest of file versions (kobupatch.VER, lines
// "folder\name<TAB>version"): the version of a key as the release's and the installation's
// copies give it, for the keys of the text's own lines and for keys that are none, and the
// comparison of the versions found. The first line of a key gives its version; the comparison
// is a total order.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "platform/plat_file.h"
#include "platform/plat_path.h"
#include "tests/support/scratch_project.h"
#include "updater/verinst.h"

namespace {

const std::string& scratch() {
  static const kobu_test::ScratchRoot root;  // removed at the end of the run
  static const bool set = [] {
    if (root.dir().empty()) return false;
    plat_set_root(root.dir());
    return plat_mkdir("C:\\") && plat_mkdir("C:\\KOBU");
  }();
  if (!set) std::abort();
  return root.dir();
}

int sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& dir = scratch();
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (!plat_file_replace_host(ver_join_host(dir, kVerManifest), text)) std::abort();
  if (!plat_file_replace(ver_join("C:\\KOBU", kVerManifest), text)) std::abort();
  // The keys of the lines (read as a stream of lines), each with the version its first line
  // gives, and one more that no line names (unless the input has a line of it, too).
  std::vector<std::pair<std::string, std::string>> keys;
  std::istringstream lines(text);
  for (std::string line; keys.size() < 64 && std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto tab = std::find(line.begin(), line.end(), '\t');
    if (tab == line.end()) continue;
    const std::string key(line.begin(), tab);
    if (std::none_of(keys.begin(), keys.end(), [&](const auto& k) { return k.first == key; }))
      keys.emplace_back(key, std::string(tab + 1, line.end()));
  }
  if (std::none_of(keys.begin(), keys.end(), [](const auto& k) { return k.first == "no such key"; }))
    keys.emplace_back("no such key", "");
  std::vector<std::string> found;
  for (const auto& [key, want] : keys) {
    const std::string release = ver_release_version(dir, key), installed = ver_installed_version("C:\\KOBU", key);
    if (release != want || installed != want) std::abort();
    found.push_back(release);
  }
  for (const std::string& a : found)
    for (const std::string& b : found)
      if (sign(ver_compare(a, b)) != -sign(ver_compare(b, a)) || (a == b && ver_compare(a, b) != 0)) std::abort();
  return 0;
}
