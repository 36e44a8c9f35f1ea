// Reading the roof model once per level of a roof pass: the roof data set of a full building
// (ten levels, every item array filled) parsed afresh for each of the ten levels, against the
// pass's cache that parses it once and afterwards only compares the file's bytes. The time of
// the cached reading is printed as a ratio of the re-reading measured in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "bench/setup_check.h"
#include "bench/ratio_reporter.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/yaned.h"
#include "common/memload/roofload.h"
#include "common/memload/yaned.h"
#include "tests/support/scratch_project.h"

namespace {

void full_roof() {
  static bool made = false;
  if (made) return;
  made = true;
  bench_require(!kobu_test::scratch_project().empty(), "no scratch project");
  auto images = std::make_unique<yane_image[]>(YANE_FLOORS);
  for (int f = 0; f < YANE_FLOORS; ++f) {
    yane_image& y = images[f];
    y.plane_count = 100;
    y.beam_count = y.strut_count = y.line_count = y.poly_count = 200;
    y.point_count = 2048;
    for (int i = 0; i < y.poly_count; ++i) {
      y.polys[i].n = 4;
      y.polys[i].v[1][0] = y.polys[i].v[2][0] = 1000.0 * (i + 1);
      y.polys[i].v[2][1] = y.polys[i].v[3][1] = 500;
    }
  }
  yaned_set_pause(0);
  bench_require(yaned_write(images.get()) > 0, "the roof data set cannot be written");
}

void BM_ReadEveryLevel(benchmark::State& st) {
  full_roof();
  auto images = std::make_unique<yane_image[]>(YANE_FLOORS);
  for (auto _ : st)
    for (int s = 0; s < YANE_FLOORS; ++s) benchmark::DoNotOptimize(yaned_read(-1, images.get()));
}
BENCHMARK(BM_ReadEveryLevel)->Unit(benchmark::kMillisecond);

void BM_CachedPass(benchmark::State& st) {
  full_roof();
  for (auto _ : st) {
    roof_model_cache cache;
    for (int s = 0; s < YANE_FLOORS; ++s) benchmark::DoNotOptimize(roof_model_load(cache));
    roof_model_free(cache);
  }
}
BENCHMARK(BM_CachedPass)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter rep;
  benchmark::RunSpecifiedBenchmarks(&rep);
  const double base = rep.times["BM_ReadEveryLevel"], cached = rep.times["BM_CachedPass"];
  if (base > 0 && cached > 0)
    std::printf("roof model of ten levels: cached pass / re-read per level %8.3f\n", cached / base);
  wfc_closeall();
  benchmark::Shutdown();
  return 0;
}
