#include "tests/support/temp_root.h"

#include <sys/stat.h>
#include <unistd.h>


#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/plat_path.h"
#include "platform/plat_script.h"

namespace kobu_test {

TempRoot::TempRoot() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "kobu-test-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  dir_ = tmpl;
  plat_set_root(dir_);
  plat_script_reset();
}

TempRoot::~TempRoot() {
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

std::string TempRoot::host(const std::string& win) const { return plat_host_path(win); }

void TempRoot::write_file(const std::string& host_path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(host_path).parent_path());
  // A file with other links (an installed program linked from the build's image) is replaced,
  // never written through.
  struct stat st {};
  if (::stat(host_path.c_str(), &st) == 0 && st.st_nlink > 1) ::unlink(host_path.c_str());
  std::ofstream f(host_path, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempRoot::read_file(const std::string& host_path) {
  std::ifstream f(host_path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

std::string source_dir() {
  // KOBU_SOURCE_DIR names another tree; by default the tree this was built from, so that a
  // program using it runs from any folder.
  const char* s = std::getenv("KOBU_SOURCE_DIR");
  return s && *s ? s : KOBU_BUILT_FROM;
}

}  // namespace kobu_test
