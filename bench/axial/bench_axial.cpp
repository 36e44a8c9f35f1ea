// Time of the axial transfer (set 0) and its record reads and writes per member, for wall
// buildings of 10 x 10 and 30 x 30 spans on two levels (every edge a wall, every third edge
// of the lower level a girder between two short wall columns). The baseline, measured in the
// same run, reads and writes every member-load record once; the ratio says how many such
// passes the transfer costs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "bench/setup_check.h"
#include "bench/ratio_reporter.h"
#include "common/recfile/recfile.h"
#include "engine/control/axial.h"
#include "engine/control/calc_start.h"
#include "engine/control/tables.h"
#include "tests/engine/control/axial_building.h"
#include "tests/support/scratch_project.h"

namespace {

struct fixture {
  AxialBuilding a;
  int32_t members = 0;
};
std::map<int, fixture> g_fix;

// Builds the n x n building into the scratch project and loads the engine's tables.
fixture& setup(int n) {
  bench_require(!kobu_test::scratch_project().empty(), "no scratch project");
  fixture& f = g_fix[n];
  calc_start_reset();
  elms_free();
  axial_reset();
  f.a = AxialBuilding{};
  f.a.b.sx = f.a.b.sy = n;
  f.a.b.nz = 2;
  f.a.walls();
  f.a.save();
  bench_require(calc_model_load() == 0 && stor_load(0) == 0 && elms_load() == 0,
                std::to_string(n) + " x " + std::to_string(n) + " building: the engine cannot load it");
  f.members = static_cast<int32_t>(f.a.kjc.size() + f.a.kjg.size());
  return f;
}

void restore(const fixture& f) {
  Building::put(WF_KW_KJC, f.a.kjc);
  Building::put(WF_KW_KJG, f.a.kjg);
}

void BM_AxialTransfer(benchmark::State& st) {
  fixture& f = setup(static_cast<int>(st.range(0)));
  int64_t reads = 0, writes = 0;
  for (auto _ : st) {
    st.PauseTiming();
    restore(f);
    axial().reads = axial().writes = 0;
    st.ResumeTiming();
    axial_transfer(0);
    reads = axial().reads, writes = axial().writes;
  }
  st.counters["members"] = f.members;
  st.counters["reads_per_member"] = static_cast<double>(reads) / f.members;
  st.counters["writes_per_member"] = static_cast<double>(writes) / f.members;
}

void BM_OnePass(benchmark::State& st) {
  fixture& f = setup(static_cast<int>(st.range(0)));
  for (auto _ : st) {
    kw_kjc_rec c{};
    kw_kjg_rec g{};
    for (int32_t i = 0; i < static_cast<int32_t>(f.a.kjc.size()); ++i) kjc_read(i, c), kjc_write(i, c);
    for (int32_t i = 0; i < static_cast<int32_t>(f.a.kjg.size()); ++i) kjg_read(i, g), kjg_write(i, g);
  }
  st.counters["members"] = f.members;
}

BENCHMARK(BM_OnePass)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AxialTransfer)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter rep;
  benchmark::RunSpecifiedBenchmarks(&rep);
  for (int n : {10, 30}) {
    const std::string s = "/" + std::to_string(n);
    auto t = rep.times.find("BM_AxialTransfer" + s), b = rep.times.find("BM_OnePass" + s);
    if (t != rep.times.end() && b != rep.times.end() && b->second > 0)
      std::printf("%2d x %2d spans: transfer time / one read-write pass %8.2f\n", n, n, t->second / b->second);
  }
  benchmark::Shutdown();
  calc_start_reset();
  elms_free();
  return 0;
}
