// The baseline of the main job's benchmark (scripts/bench_job.sh), the job's physical limit:
// the work files a job leaves in a project folder written once into a new folder, one sync,
// each read back once, and as many program starts as the job makes.
//
//   bench_job_io PROJECT OUT [STARTS]
//
// The files are taken by name and size from PROJECT (a listing, no read of their bytes) and
// written into OUT, which must not exist; OUT is left for the caller to remove, outside the
// timing, as the job's own root is laid out and removed outside it. STARTS times this program
// is then started and waited for, each start ending at once (the least a program start costs).
// Prints "files N bytes B starts S seconds T" (T: from the first write to the last start's
// end); exit code 2 when the folder holds no files or a write, read or start fails.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

int fail(const std::string& why) {
  std::fprintf(stderr, "bench_job_io: %s\n", why.c_str());
  return 2;
}

bool read_back(const fs::path& p, std::string& buf, size_t size) {
  FILE* f = std::fopen(p.c_str(), "rb");
  if (!f) return false;
  buf.resize(size + 1);
  const bool ok = std::fread(buf.data(), 1, buf.size(), f) == size;
  std::fclose(f);
  return ok;
}

// This program started once more with --start (which ends at once), and waited for.
bool start_once(const char* self) {
  char arg0[] = "bench_job_io", arg1[] = "--start";
  char* argv[] = {arg0, arg1, nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, self, nullptr, nullptr, argv, environ) != 0) return false;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--start") == 0) return 0;
  if (argc != 3 && argc != 4) return fail("usage: bench_job_io <project folder> <new folder> [starts]");
  const fs::path dir = argv[1], out = argv[2];
  const long starts = argc == 4 ? std::strtol(argv[3], nullptr, 10) : 0;
  if (starts < 0) return fail("the starts must be a count");
  std::vector<std::pair<std::string, size_t>> files;
  std::error_code ec;
  size_t largest = 0;
  for (const auto& e : fs::directory_iterator(dir, ec)) {
    if (!e.is_regular_file()) continue;
    const auto size = e.file_size(ec);
    if (ec) return fail("cannot stat " + e.path().string());
    files.emplace_back(e.path().filename().string(), static_cast<size_t>(size));
    largest = std::max(largest, static_cast<size_t>(size));
  }
  if (ec || files.empty()) return fail("no work files in " + dir.string());
  if (fs::exists(out, ec) || !fs::create_directory(out, ec)) return fail("cannot make the new folder " + out.string());
  // One buffer of the largest file's size, its pages touched before the timing.
  const std::string bytes(largest, '\x5a');
  std::string back;
  back.reserve(largest + 1);
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return fail("cannot name this program");
  self[n] = 0;
  long long total = 0;
  const auto t0 = std::chrono::steady_clock::now();
  for (const auto& [name, size] : files) {
    FILE* f = std::fopen((out / name).c_str(), "wb");
    const bool written = f && std::fwrite(bytes.data(), 1, size, f) == size;
    if (!f || std::fclose(f) != 0 || !written) return fail("cannot write " + name);
    total += static_cast<long long>(size);
  }
  const int fd = ::open(out.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0 || ::syncfs(fd) != 0) return fail("cannot sync " + out.string());
  ::close(fd);
  for (const auto& [name, size] : files)
    if (!read_back(out / name, back, size)) return fail("cannot read " + name + " back");
  for (long i = 0; i < starts; ++i)
    if (!start_once(self)) return fail("cannot start " + std::string(self));
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::printf("files %zu bytes %lld starts %ld seconds %.4f\n", files.size(), total, starts, s);
  return 0;
}
