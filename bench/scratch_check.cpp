// Linked into every benchmark: before anything else runs, the temporary folder where the
// benchmarks make their scratch roots must be there, or the benchmark ends with exit code 2
// and the reason (instead of an exception from deep inside a set-up).
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "bench/setup_check.h"

namespace {

struct scratch_check {
  scratch_check() {
    std::error_code ec;
    const std::filesystem::path dir = std::filesystem::temp_directory_path(ec);
    if (!ec && std::filesystem::is_directory(dir, ec)) return;
    const char* env = std::getenv("TMPDIR");
    bench_setup_failed("no temporary folder for the scratch roots (TMPDIR=" + std::string(env ? env : "") +
                       (ec ? "): " + ec.message() : "): not a folder"));
  }
};
const scratch_check g_check;

}  // namespace
