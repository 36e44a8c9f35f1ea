#include "tests/support/suite_install.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "tests/support/job_spawn.h"

namespace fs = std::filesystem;

namespace kobu_test {
namespace {

// Appends a line to the log file.
void say(const std::string& log, const std::string& line) {
  std::ofstream(log, std::ios::app) << line << '\n';
}

// The lock of the build's image, held while it lives.
struct image_lock {
  int fd;
  explicit image_lock(const std::string& path) : fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
    if (fd >= 0 && ::flock(fd, LOCK_EX) != 0) {
      ::close(fd);
      fd = -1;
    }
  }
  ~image_lock() {
    if (fd >= 0) ::close(fd);  // closing releases the lock
  }
};

// The files the last install wrote (its manifest), as absolute paths.
std::vector<std::string> manifest(const std::string& build) {
  std::vector<std::string> files;
  std::ifstream in(build + "/install_manifest.txt");
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) files.push_back(line);
  return files;
}

}  // namespace

int install_suite_into(const std::string& cmake, const std::string& build, const std::string& prefix,
                       const std::string& log) {
  const std::string image = build + "/test-suite";
  image_lock lock(build + "/test-suite.lock");
  if (lock.fd < 0) {
    say(log, "cannot lock " + build + "/test-suite.lock");
    return 1;
  }
  // Up to date after the first test: cmake only compares the files.
  if (spawn_job({cmake, "--install", build, "--prefix", image}, {}, log) != 0) return 1;
  const std::vector<std::string> files = manifest(build);
  if (files.empty()) {
    say(log, "the install wrote no manifest in " + build);
    return 1;
  }
  const fs::path base = fs::weakly_canonical(image);
  for (const std::string& file : files) {
    const fs::path from = fs::weakly_canonical(file);
    const fs::path rel = from.lexically_relative(base);
    if (rel.empty() || *rel.begin() == "..") {
      say(log, "installed file outside the image: " + file);
      return 1;
    }
    const fs::path to = fs::path(prefix) / rel;
    std::error_code ec;
    fs::create_directories(to.parent_path(), ec);
    fs::remove(to, ec);
    struct stat st {};
    const bool program = ::stat(from.c_str(), &st) == 0 && (st.st_mode & S_IXUSR);
    if (program && ::link(from.c_str(), to.c_str()) == 0) continue;
    ec.clear();
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (ec) {
      say(log, "cannot copy " + from.string() + " to " + to.string() + ": " + ec.message());
      return 1;
    }
  }
  return 0;
}

bool own_files(const std::string& dir) {
  std::error_code ec;
  std::vector<fs::path> linked;
  for (const auto& e : fs::recursive_directory_iterator(dir, ec)) {
    struct stat st {};
    if (::lstat(e.path().c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink > 1) linked.push_back(e.path());
  }
  if (ec) return false;
  for (const fs::path& path : linked) {
    const fs::path copy = path.string() + ".own";
    if (!fs::copy_file(path, copy, fs::copy_options::overwrite_existing, ec)) return false;
    fs::rename(copy, path, ec);
    if (ec) return false;
  }
  return true;
}

}  // namespace kobu_test
