// Roof trusses of each of the seven shapes, 100 at a time: the model set-up (entry to frame
// tables), the solve of the seven load cases and the member checks, each given per truss.
// The baseline is the plane-frame solve of the same trusses, timed within the same run: the
// ratio whole design / solve says what the truss's own set-up and checks add to it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>
#include <memory>

#include "bench/setup_check.h"
#include "common/numerics/frame/frame_common.h"
#include "common/numerics/frame/frame_load.h"
#include "common/numerics/frame/frame_work.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/masters.h"
#include "engine/special/truss.h"
#include "tests/support/scratch_project.h"

namespace {

// Drops the progress text and returns 0; setup() binds it so that the engine's progress lines stay
// out of the benchmark's output.
int quiet(const char*) { return 0; }

template <class T>
void put1(int file, const T& r) {
  // Clearing first leaves r as the file's sole record, at index 0, however often setup() runs.
  wfc_clear(file);
  wfc_writ(file, 0, 1, &r);
}

// Runs at the start of each BM_Truss call, before the timed loop, so writing the masters counts in
// none of the times.
void setup() {
  bench_require(!kobu_test::scratch_project().empty(), "no scratch project");
  progress_line_bind(quiet);
  wk_sunpo_rec size{};
  size.b = 38;
  size.d = 140;
  put1(WF_WK_SUNPO, size);
  wk_kyodo_rec grade{};
  grade.fc = 18, grade.ft = 12, grade.fb = 24, grade.fs = 1.8f, grade.e = 9.6f;
  put1(WF_WK_KYODO, grade);
  wk_kgtai_rec nail{};
  nail.shear = 500;
  put1(WF_WK_KGTAI, nail);
  snows_rec snow{};
  snow.f_long = 0.7f, snow.f_short = 1.0f, snow.f_wind = 0.35f;
  put1(WF_SNOWS, snow);
  jis_k_rec jis{};
  jis.height = jis.eaves_height = 8000;
  jis.roughness = 3;
  jis.v0 = 34;
  put1(WF_JIS_K, jis);
}

wk_truss_rec entry(int shape) {
  // Divisions by shape number: shapes run from 1 to 7 and entry 0 is only a filler, so shape 4
  // gets 6 divisions.
  static const int kN[8] = {0, 2, 2, 5, 6, 5, 6, 6};
  wk_truss_rec e{};
  e.shape = static_cast<int8_t>(shape);
  e.divisions = static_cast<int16_t>(kN[shape]);
  e.span = 910;
  e.height = 180;
  e.spacing = 91;
  e.slope = shape == 7 ? 4 : 0;
  e.dead = 600, e.live = 300, e.snow = 900, e.creep = 200;
  e.cp_left = 0.4f, e.cp_right = -0.5f, e.wind_height = 6;
  e.design = 1, e.kyodo = 1, e.kgtai = 1, e.nail_faces = 1, e.nails_min = 2;
  for (auto& b : e.block) b.plies = 1, b.sunpo = 1;
  return e;
}

void BM_Truss(benchmark::State& state) {
  setup();
  const int shape = static_cast<int>(state.range(0));
  constexpr int kTrusses = 100;
  auto rec = std::make_unique<kw_truss_rec>();
  using clock = std::chrono::steady_clock;
  // Seconds summed over all iterations and trusses; they become averages only after the loop.
  double build = 0, solve = 0, check = 0;
  for (auto _ : state) {
    for (int t = 0; t < kTrusses; ++t) {
      wk_truss_rec e = entry(shape);
      // The clock starts after entry() and before the tables are cleared and allocated, so the
      // set-up time includes that allocation.
      const auto t0 = clock::now();
      frame_com_clear();
      frame_model_alloc(1);
      // The order is fixed: the build fills the frame tables that q7load() solves, and the member
      // check follows the solve. A refusal ends the whole program with exit code 2.
      if (truss_model_build(e, *rec) != 0) bench_setup_failed("truss refused");
      const auto t1 = clock::now();
      if (q7load() != 0) bench_setup_failed("solve failed");
      const auto t2 = clock::now();
      truss_member_check(e, *rec);
      const auto t3 = clock::now();
      // These calls come after t3, so they count in the benchmark's own time but in none of the
      // three sums.
      frame_result_alloc(0);
      frame_work_alloc(0);
      frame_model_alloc(0);
      build += std::chrono::duration<double>(t1 - t0).count();
      solve += std::chrono::duration<double>(t2 - t1).count();
      check += std::chrono::duration<double>(t3 - t2).count();
    }
  }
  // With 3 iterations n is 300, so a build sum of 0.006 s gives 20 us a truss.
  const double n = static_cast<double>(state.iterations()) * kTrusses;
  state.counters["setup_us"] = build / n * 1e6;
  state.counters["solve_us"] = solve / n * 1e6;
  state.counters["check_us"] = check / n * 1e6;
  state.counters["solve_per_setup"] = build > 0 ? solve / build : 0;
}
// The time column is for 100 trusses; the counters are for one.
BENCHMARK(BM_Truss)->DenseRange(1, 7)->Unit(benchmark::kMillisecond);

// Console output plus each shape's times per truss, kept for the ratios.
class truss_reporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> whole, solve;
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& r : runs) {
      // A missing counter reads as 0, which leaves the solve time at 0 and makes main() skip that
      // run.
      auto part = [&](const char* k) {
        const auto it = r.counters.find(k);
        return it == r.counters.end() ? 0.0 : static_cast<double>(it->second);
      };
      whole[r.benchmark_name()] = part("setup_us") + part("solve_us") + part("check_us");
      solve[r.benchmark_name()] = part("solve_us");
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  truss_reporter rep;
  benchmark::RunSpecifiedBenchmarks(&rep);
  // Looking up rep.solve may add an entry there but never changes rep.whole, the map being walked.
  // A whole of 150 us over a solve of 100 us prints 1.50.
  for (const auto& [name, us] : rep.whole)
    if (rep.solve[name] > 0)
      std::printf("%-12s %8.1f us a truss, design / frame solve = %.2f\n", name.c_str(), us,
                  us / rep.solve[name]);
  benchmark::Shutdown();
  return 0;
}
