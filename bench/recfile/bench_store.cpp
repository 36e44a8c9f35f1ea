// Work-file store against plain stdio on the same bytes: a 15 MB file of 36-byte records
// (IDSEG) read and written whole, and 10,000 single-record writes. The plain side does what
// the store does: a whole write goes to a file beside the old one, is synced and renamed
// over it; single records are written into the existing file, which is synced at the end.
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

std::vector<char>& data() {
  static std::vector<char> d(static_cast<size_t>(kRecords) * 36, 'x');
  return d;
}

void BM_WholeWrite_store(benchmark::State& s) {
  setup();
  for (auto _ : s) {
    wfc_writ(1, 0, kRecords, data().data());
    wfc_closeall();
  }
  s.SetBytesProcessed(s.iterations() * static_cast<int64_t>(data().size()));
}
void BM_WholeWrite_plain(benchmark::State& s) {
  setup();
  std::string p = g_dir + "/plain.dat", tmp = g_dir + "/plain.tmp";
  for (auto _ : s) {
    FILE* f = std::fopen(tmp.c_str(), "wb");
    std::fwrite(data().data(), 1, data().size(), f);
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
  for (auto _ : s) {
    for (int i = 0; i < 10000; ++i) wfc_writ(1, i, 1, data().data() + 36 * i);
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
  for (auto _ : s) {
    FILE* f = std::fopen(p.c_str(), "r+b");
    for (int i = 0; i < 10000; ++i) {
      std::fseek(f, 40 + 36L * i, SEEK_SET);
      std::fwrite(data().data() + 36 * i, 1, 36, f);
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
