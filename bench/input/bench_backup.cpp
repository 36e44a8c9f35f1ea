// Backup compression: the byte pair encoder and expander over every file of a 30 x 30-span,
// 3-storey project with master set m1, beside zlib at level 1 (what gzip -1 does) on the same
// files in the same run. Prints the throughput of each (MB/s of project bytes), the packed
// sizes and the time ratios byte pair / zlib.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/setup_check.h"
#include "input/backup/backup.h"
#include "platform/plat_file.h"
#include "platform/plat_path.h"
#include "tests/support/building.h"
#include "tests/support/temp_root.h"

namespace {

// The three vectors run in parallel: index i is the same file as read, packed by byte pair and
// packed by zlib. BM_Expand_zlib relies on this to find a file's original length. bytes is the
// total of the plain sizes only.
struct project_files {
  std::vector<std::string> plain, bpe, zlib;
  int64_t bytes = 0;
};

// The project is built, read and packed on the first call, and later calls return the same data.
// The benchmarks call this before their timed loops, so that work is not measured.
const project_files& files() {
  static const project_files f = [] {
    project_files out;
    kobu_test::TempRoot root;  // removed once the files are in memory
    const std::string layout = kobu_test::install_layout();
    bench_require(layout.empty(), "installation layout: " + layout);
    kobu_test::building b;
    b.above = 3;
    b.xspans.assign(30, 910);
    b.yspans.assign(30, 910);
    b.masters = true;
    for (int i = 0; i < 30; ++i) b.wall(kobu_test::x_edge(i, 0, 0), 1);
    const std::string made = kobu_test::make_project(b, 1);
    bench_require(made.empty(), "project: " + made);
    for (const std::string& leaf : plat_list_dir("C:\\DATA\\zd001")) {
      std::string bytes;
      // An entry that cannot be read is left out of all three vectors and of the total, which
      // keeps the indexes aligned.
      if (!plat_file_read_all("C:\\DATA\\zd001\\" + leaf, bytes)) continue;
      out.bytes += static_cast<int64_t>(bytes.size());
      std::string p;
      bpe_compress(bytes, p);
      // compressBound gives the worst-case packed size. compress2 then replaces n with the size
      // really used, and the string is cut to it, so the packed totals printed at the end are true
      // sizes.
      uLongf n = compressBound(bytes.size());
      std::string z(n, '\0');
      compress2(reinterpret_cast<Bytef*>(z.data()), &n,
                reinterpret_cast<const Bytef*>(bytes.data()), bytes.size(), 1);
      z.resize(n);
      // The moves come last because both compressors and the byte count read from bytes.
      out.plain.push_back(std::move(bytes));
      out.bpe.push_back(std::move(p));
      out.zlib.push_back(std::move(z));
    }
    bench_require(!out.plain.empty(), "the project folder holds no files");
    return out;
  }();
  return f;
}

void BM_Compress_bpe(benchmark::State& s) {
  const project_files& f = files();
  std::string out;  // kept between files, as the zlib side keeps its buffer
  for (auto _ : s) {
    for (const std::string& in : f.plain) {
      out.clear();
      bpe_compress(in, out);
      benchmark::DoNotOptimize(out.data());
    }
  }
  // The rate counts project bytes. The expanders count the same total, not their smaller packed
  // input, so the four rates can be compared.
  s.SetBytesProcessed(s.iterations() * f.bytes);
}

void BM_Compress_zlib(benchmark::State& s) {
  const project_files& f = files();
  std::string buf;
  for (auto _ : s) {
    for (const std::string& in : f.plain) {
      // n must be set again for each file, since compress2 overwrites it with the packed length.
      uLongf n = compressBound(in.size());
      buf.resize(n);
      compress2(reinterpret_cast<Bytef*>(buf.data()), &n,
                reinterpret_cast<const Bytef*>(in.data()), in.size(), 1);
      benchmark::DoNotOptimize(buf.data());
    }
  }
  s.SetBytesProcessed(s.iterations() * f.bytes);
}

void BM_Expand_bpe(benchmark::State& s) {
  const project_files& f = files();
  std::string out;
  for (auto _ : s) {
    for (const std::string& in : f.bpe) {
      out.clear();
      if (bpe_expand(in, out) != 0) s.SkipWithError("damaged");
      benchmark::DoNotOptimize(out.data());
    }
  }
  s.SetBytesProcessed(s.iterations() * f.bytes);
}

void BM_Expand_zlib(benchmark::State& s) {
  const project_files& f = files();
  std::string buf;
  for (auto _ : s) {
    for (size_t i = 0; i < f.zlib.size(); ++i) {
      // The zlib stream does not carry the original length, so it comes from the plain copy. The
      // spare byte keeps the buffer non-empty for an empty file, while n still limits the output
      // to the original size.
      uLongf n = f.plain[i].size();
      buf.resize(n + 1);
      uncompress(reinterpret_cast<Bytef*>(buf.data()), &n,
                 reinterpret_cast<const Bytef*>(f.zlib[i].data()), f.zlib[i].size());
      benchmark::DoNotOptimize(buf.data());
    }
  }
  s.SetBytesProcessed(s.iterations() * f.bytes);
}

BENCHMARK(BM_Compress_bpe)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Compress_zlib)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Expand_bpe)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Expand_zlib)->Unit(benchmark::kMillisecond);

// Remembers the time of every run for the ratios at the end.
class TimesReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // The adjusted time is in the unit of the benchmark, so dividing by 1e3 gives seconds only
    // while each one is registered in milliseconds: 250 becomes 0.25. A name reported twice keeps
    // its last time.
    for (const auto& r : runs) seconds[r.benchmark_name()] = r.GetAdjustedRealTime() / 1e3;
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> seconds;  // per iteration (the unit is milliseconds)
};

int64_t sum(const std::vector<std::string>& v) {
  int64_t n = 0;
  for (const std::string& s : v) n += static_cast<int64_t>(s.size());
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  // The final 0 leaves a value already set in the environment in place.
  setenv("KOBU_SOURCE_DIR", KOBU_SOURCE, 0);
  benchmark::Initialize(&argc, argv);
  TimesReporter rep;
  benchmark::RunSpecifiedBenchmarks(&rep);
  // If a filter kept every benchmark from running, the project is built here, so the size line
  // still prints.
  const project_files& f = files();
  std::printf("project: %zu files, %lld bytes; byte pair %lld bytes, zlib -1 %lld bytes\n",
              f.plain.size(), static_cast<long long>(f.bytes), static_cast<long long>(sum(f.bpe)),
              static_cast<long long>(sum(f.zlib)));
  const double mb = static_cast<double>(f.bytes) / 1e6;
  for (const char* k : {"BM_Compress", "BM_Expand"}) {
    const std::string a = std::string(k) + "_bpe", b = std::string(k) + "_zlib";
    // A pair is skipped when a filter left out either run, or when the zlib time would make the
    // ratio divide by zero.
    if (!rep.seconds.count(a) || !rep.seconds.count(b) || rep.seconds[b] <= 0) continue;
    // k + 3 drops the BM_ prefix. With 20 MB of project, 0.5 s for byte pair and 0.25 s for zlib
    // print 40.0 MB/s, 80.0 MB/s and a ratio of 2.00, so a ratio above 1 means byte pair is
    // slower.
    std::printf("%-12s byte pair %.1f MB/s, zlib -1 %.1f MB/s, time byte pair/zlib = %.2f\n",
                k + 3, mb / rep.seconds[a], mb / rep.seconds[b], rep.seconds[a] / rep.seconds[b]);
  }
  return 0;
}
