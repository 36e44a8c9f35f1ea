// The baseline of the main job's benchmark (scripts/bench_job.sh): a plain write and read once
// of the work files a job leaves in a project folder. The files are read into memory first
// (outside the timing); then each is written once to a new folder beside them, the folder's
// file system is synced once, and each is read back once. Prints "files N bytes B seconds S";
// exit code 2 when the folder holds no files or a write or read fails.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool read_file(const fs::path& p, std::string& out) {
  std::error_code ec;
  const auto size = fs::file_size(p, ec);
  if (ec) return false;
  FILE* f = std::fopen(p.c_str(), "rb");
  if (!f) return false;
  out.resize(static_cast<size_t>(size));
  const bool ok = std::fread(out.data(), 1, out.size(), f) == out.size();
  std::fclose(f);
  return ok;
}

int fail(const std::string& why) {
  std::fprintf(stderr, "bench_job_io: %s\n", why.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return fail("usage: bench_job_io <project folder>");
  const fs::path dir = argv[1];
  std::vector<std::pair<std::string, std::string>> files;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) {
    if (!e.is_regular_file()) continue;
    std::string bytes;
    if (!read_file(e.path(), bytes)) return fail("cannot read " + e.path().string());
    files.emplace_back(e.path().filename().string(), std::move(bytes));
  }
  if (ec || files.empty()) return fail("no work files in " + dir.string());
  const fs::path out = dir.parent_path() / (dir.filename().string() + ".plain");
  fs::remove_all(out, ec);
  if (!fs::create_directory(out, ec)) return fail("cannot make " + out.string());
  long long total = 0;
  const auto t0 = std::chrono::steady_clock::now();
  for (const auto& [name, bytes] : files) {
    FILE* f = std::fopen((out / name).c_str(), "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0)
      return fail("cannot write " + name);
    total += static_cast<long long>(bytes.size());
  }
  const int fd = ::open(out.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0 || ::syncfs(fd) != 0) return fail("cannot sync " + out.string());
  ::close(fd);
  std::string back;
  for (const auto& [name, bytes] : files)
    if (!read_file(out / name, back) || back.size() != bytes.size()) return fail("cannot read " + name);
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  fs::remove_all(out, ec);
  std::printf("files %zu bytes %lld seconds %.4f\n", files.size(), total, s);
  return 0;
}
