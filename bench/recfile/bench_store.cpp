// Work-file store against plain stdio on the same bytes: a 15 MB file of 36-byte records
// (IDSEG) read and written whole, and 10,000 single-record writes. The plain side does what
// the store does: a whole write goes to a file beside the old one, is synced and renamed
// over it; single records are written into the existing file, which is synced at the end.
// The writing passes alternate between two sets of bytes that differ in every record, so
// that each pass writes what the file does not hold (the store leaves unchanged bytes as
// they are, which would time nothing).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/setup_check.h"
#include "bench/ratio_reporter.h"
#include "common/recfile/recfile.h"
#include "platform/plat_path.h"
#include "tests/support/scratch_project.h"

namespace {

constexpr int kRecords = 15 * 1024 * 1024 / 36;
std::string g_dir;

void setup() {
  if (g_dir.empty()) g_dir = kobu_test::scratch_project();
  bench_require(!g_dir.empty(), "no scratch project");
}

// The bytes of pass `pass`: every record of one pass differs from those of the pass before.
// Each benchmark counts its passes across its runs, so that no pass repeats the last one's.
std::vector<char>& data(int64_t pass = 0) {
  static std::vector<char> d[2] = {std::vector<char>(static_cast<size_t>(kRecords) * 36, 'x'),
                                   std::vector<char>(static_cast<size_t>(kRecords) * 36, 'y')};
  return d[pass & 1];
}

void BM_WholeWrite_store(benchmark::State& s) {
  setup();
  static int64_t pass = 0;
  for (auto _ : s) {
    wfc_writ(1, 0, kRecords, data(++pass).data());
    wfc_closeall();
  }
  s.SetBytesProcessed(s.iterations() * static_cast<int64_t>(data().size()));
}
void BM_WholeWrite_plain(benchmark::State& s) {
  setup();
  std::string p = g_dir + "/plain.dat", tmp = g_dir + "/plain.tmp";
  static int64_t pass = 0;
  for (auto _ : s) {
    FILE* f = std::fopen(tmp.c_str(), "wb");
    std::fwrite(data(++pass).data(), 1, data().size(), f);
    std::fflush(f);
    fsync(fileno(f));
    std::fclose(f);
    std::rename(tmp.c_str(), p.c_str());
  }
  s.SetBytesProcessed(s.iterations() * static_cast<int64_t>(data().size()));
}
void BM_WholeRead_store(benchmark::State& s) {
  setup();
  wfc_writ(1, 0, kRecords, data().data());
  wfc_closeall();
  std::vector<char> buf(data().size());
  for (auto _ : s) {
    wfc_read(1, 0, kRecords, buf.data(), buf.size());
    wfc_closeall();
  }
  s.SetBytesProcessed(s.iterations() * static_cast<int64_t>(data().size()));
}
void BM_WholeRead_plain(benchmark::State& s) {
  setup();
  std::string p = g_dir + "/plain.dat";
  FILE* w = std::fopen(p.c_str(), "wb");
  std::fwrite(data().data(), 1, data().size(), w);
  std::fclose(w);
  std::vector<char> buf(data().size());
  for (auto _ : s) {
    FILE* f = std::fopen(p.c_str(), "rb");
    benchmark::DoNotOptimize(std::fread(buf.data(), 1, buf.size(), f));
    std::fclose(f);
  }
  s.SetBytesProcessed(s.iterations() * static_cast<int64_t>(data().size()));
}
void BM_SingleWrites_store(benchmark::State& s) {
  setup();
  for (int i = 0; i < 10000; ++i) wfc_writ(1, i, 1, data().data() + 36 * i);
  wfc_closeall();
  static int64_t pass = 0;
  for (auto _ : s) {
    const char* bytes = data(++pass).data();
    for (int i = 0; i < 10000; ++i) wfc_writ(1, i, 1, bytes + 36 * i);
    wfc_closeall();
  }
}
void BM_SingleWrites_plain(benchmark::State& s) {
  setup();
  std::string p = g_dir + "/single.dat";
  {
    FILE* f = std::fopen(p.c_str(), "wb");  // made once: the passes write into it
    std::fwrite(data().data(), 1, 40 + 36 * 10000, f);
    std::fclose(f);
  }
  static int64_t pass = 0;
  for (auto _ : s) {
    const char* bytes = data(++pass).data();
    FILE* f = std::fopen(p.c_str(), "r+b");
    for (int i = 0; i < 10000; ++i) {
      std::fseek(f, 40 + 36L * i, SEEK_SET);
      std::fwrite(bytes + 36 * i, 1, 36, f);
      std::fflush(f);
    }
    fsync(fileno(f));
    std::fclose(f);
  }
}

BENCHMARK(BM_WholeWrite_store)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeWrite_plain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeRead_store)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeRead_plain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SingleWrites_store)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SingleWrites_plain)->Unit(benchmark::kMillisecond);


}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter rep;
  benchmark::RunSpecifiedBenchmarks(&rep);
  for (const char* k : {"BM_WholeWrite", "BM_WholeRead", "BM_SingleWrites"}) {
    std::string a = std::string(k) + "_store", b = std::string(k) + "_plain";
    if (rep.times.count(a) && rep.times.count(b) && rep.times[b] > 0)
      std::printf("%-16s store/plain = %.2f\n", k, rep.times[a] / rep.times[b]);
  }
  std::filesystem::remove_all(g_dir);
  return 0;
}
