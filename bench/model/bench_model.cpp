// Building model: creation, save and load of a 10 x 10-span 3-storey model and of the largest
// lattice (100 x 100 spans, 20 storeys = 21 levels), against a plain write and read of the
// same bytes in the same run. The save is timed with every model array changed before it,
// and again on a model that did not change (whose files stay as they are). Reports the
// model's bytes and the process's peak memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/setup_check.h"
#include "bench/ratio_reporter.h"
#include "common/recfile/recfile.h"
#include "input/shell/shell.h"
#include "tests/support/scratch_project.h"

namespace {

std::string g_dir;

void setup() {
  if (g_dir.empty()) g_dir = kobu_test::scratch_project();
  bench_require(!g_dir.empty(), "no scratch project");
}

// Storeys and spans of the two sizes.
void counts(int64_t arg, int& storeys, int& spans) {
  storeys = arg == 10 ? 3 : 20;
  spans = static_cast<int>(arg);
}

double peak_rss_mb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

// The model's arrays and records as plain byte blocks, in save order.
std::vector<std::pair<const void*, size_t>> blocks(const model_state& m) {
  const rcnt_rec& r = m.rcnt;
  return {{m.idseg, sizeof(idseg_rec) * static_cast<size_t>(r.idseg_count)},
          {m.pseg, sizeof(pseg_rec) * static_cast<size_t>(r.pseg_count)},
          {m.wseg, sizeof(wseg_rec) * static_cast<size_t>(r.wseg_count)},
          {m.wseg2, sizeof(wseg2_rec) * static_cast<size_t>(r.wseg_count)},
          {m.sseg, sizeof(sseg_rec) * static_cast<size_t>(r.sseg_count)},
          {m.aseg, sizeof(aseg_rec) * static_cast<size_t>(r.aseg_count)},
          {&m.rcnt, sizeof m.rcnt},
          {&m.ccpm, sizeof m.ccpm}};
}

size_t model_bytes() {
  size_t n = 0;
  for (const auto& b : blocks(g_model)) n += b.second;
  return n;
}

void make(int64_t arg) {
  int storeys, spans;
  counts(arg, storeys, spans);
  model_free();
  // The creation checks of a new project allow 7 storeys; the largest lattice (storey edits
  // reach 20) is laid out directly.
  if (storeys <= 7) {
    project_create("BENCH", storeys, 0, 0, spans, spans);
    return;
  }
  grid_lattice g;
  lattice_make(storeys, 0, 0, spans, spans, g);
  g_model.rcnt = rcnt_rec{};
  rcnt_layout(g_model.rcnt, g, storeys, 0, 0);
  model_alloc(g_model);
  idseg_renumber(g_model);
  wkibo_rec k{};
  k.storeys = static_cast<int16_t>(storeys);
  k.xspans = k.yspans = static_cast<int16_t>(spans);
  k.si_units = 1;
  wfc_writ(WF_WKIBO, 0, 1, &k);
}

void finish(benchmark::State& s) {
  s.counters["model_MB"] = static_cast<double>(model_bytes()) / (1024.0 * 1024.0);
  s.counters["peak_rss_MB"] = peak_rss_mb();
}

void BM_Create(benchmark::State& s) {
  setup();
  for (auto _ : s) make(s.range(0));
  finish(s);
  wfc_closeall();
}

// One byte of each of the six arrays changed, so that a save has every array to write.
void change_arrays() {
  const auto b = blocks(g_model);
  for (size_t i = 0; i < 6; ++i)
    if (b[i].second > 0) static_cast<unsigned char*>(const_cast<void*>(b[i].first))[b[i].second - 1] ^= 1;
}

void BM_Save(benchmark::State& s) {
  setup();
  make(s.range(0));
  for (auto _ : s) {
    change_arrays();
    bench_require(model_save() == 0, "the model cannot be saved");
    wfc_closeall();
  }
  finish(s);
  s.SetBytesProcessed(s.iterations() * static_cast<int64_t>(model_bytes()));
}

void BM_SaveUnchanged(benchmark::State& s) {
  setup();
  make(s.range(0));
  bench_require(model_save() == 0, "the model cannot be saved");
  wfc_closeall();
  for (auto _ : s) {
    bench_require(model_save() == 0, "the model cannot be saved");
    wfc_closeall();
  }
  finish(s);
  s.SetBytesProcessed(s.iterations() * static_cast<int64_t>(model_bytes()));
}

void BM_Load(benchmark::State& s) {
  setup();
  make(s.range(0));
  model_save();
  wfc_closeall();
  for (auto _ : s) {
    bench_require(project_load() == LOAD_OK, "the project does not load");
    wfc_closeall();
  }
  finish(s);
  s.SetBytesProcessed(s.iterations() * static_cast<int64_t>(model_bytes()));
}

std::string plain_path(size_t i) { return g_dir + "/plain" + std::to_string(i) + ".dat"; }

void BM_PlainWrite(benchmark::State& s) {
  setup();
  make(s.range(0));
  const auto b = blocks(g_model);
  for (auto _ : s) {
    for (size_t i = 0; i < b.size(); ++i) {
      FILE* f = std::fopen(plain_path(i).c_str(), "wb");
      std::fwrite(b[i].first, 1, b[i].second, f);
      std::fclose(f);
    }
  }
  finish(s);
  s.SetBytesProcessed(s.iterations() * static_cast<int64_t>(model_bytes()));
}

void BM_PlainRead(benchmark::State& s) {
  setup();
  make(s.range(0));
  const auto b = blocks(g_model);
  std::vector<std::vector<char>> bufs;
  for (size_t i = 0; i < b.size(); ++i) {
    FILE* f = std::fopen(plain_path(i).c_str(), "wb");
    std::fwrite(b[i].first, 1, b[i].second, f);
    std::fclose(f);
    bufs.emplace_back(b[i].second);
  }
  for (auto _ : s) {
    for (size_t i = 0; i < b.size(); ++i) {
      FILE* f = std::fopen(plain_path(i).c_str(), "rb");
      benchmark::DoNotOptimize(std::fread(bufs[i].data(), 1, bufs[i].size(), f));
      std::fclose(f);
    }
  }
  finish(s);
  s.SetBytesProcessed(s.iterations() * static_cast<int64_t>(model_bytes()));
}

#define SIZES ->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_Create) SIZES;
BENCHMARK(BM_Save) SIZES;
BENCHMARK(BM_SaveUnchanged) SIZES;
BENCHMARK(BM_PlainWrite) SIZES;
BENCHMARK(BM_Load) SIZES;
BENCHMARK(BM_PlainRead) SIZES;


}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter rep;
  benchmark::RunSpecifiedBenchmarks(&rep);
  for (const char* size : {"10", "100"}) {
    const struct {
      const char* ours;
      const char* plain;
    } pairs[] = {{"BM_Save/", "BM_PlainWrite/"},
                 {"BM_SaveUnchanged/", "BM_PlainWrite/"},
                 {"BM_Load/", "BM_PlainRead/"}};
    for (const auto& p : pairs) {
      const std::string a = std::string(p.ours) + size, b = std::string(p.plain) + size;
      if (rep.times.count(a) && rep.times.count(b) && rep.times[b] > 0)
        std::printf("%-12s model/plain = %.2f\n", a.c_str(), rep.times[a] / rep.times[b]);
    }
    print_ratio(rep, std::string("BM_SaveUnchanged/") + size, std::string("BM_Save/") + size,
                "unchanged / changed save");
  }
  model_free();
  std::filesystem::remove_all(g_dir);
  return 0;
}
