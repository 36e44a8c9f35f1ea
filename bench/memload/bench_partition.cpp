// Time of the two-way tributary-area partition (and the tracing of every edge's polygon)
// against the vertex count of the floor polygon, 4 to 992 points on an ellipse. Prints each
// size's time as a ratio of the 4-point polygon's time measured in the same run, and the
// growth exponent between neighbouring sizes (1 linear, 2 quadratic, 3 cubic), and what the
// exponents come from.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include "common/memload/partition.h"

namespace {

std::vector<pt2d> ellipse(int n) {
  std::vector<pt2d> v;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * M_PI * i / n;
    v.push_back({std::round(9000 * std::cos(a)), std::round(5000 * std::sin(a))});
  }
  return v;
}

void BM_Partition(benchmark::State& st) {
  const int n = static_cast<int>(st.range(0));
  const std::vector<pt2d> poly = ellipse(n);
  const std::vector<uint8_t> no_load(n, 0);
  const slist_rec entry{};
  std::vector<pt2d> out(AP_MAX_SEGS + 2);
  for (auto _ : st) {
    area_partition(poly.data(), no_load.data(), n, entry);
    for (int i = 0; i < n; ++i) {
      const pt2d edge[2] = {poly[i], poly[(i + 1) % n]};
      benchmark::DoNotOptimize(edge_area_poly(edge, out.data(), static_cast<int>(out.size()), entry));
    }
  }
}
BENCHMARK(BM_Partition)
    ->Arg(4)->Arg(8)->Arg(16)->Arg(32)->Arg(64)->Arg(128)->Arg(256)->Arg(512)->Arg(992)
    ->Unit(benchmark::kMillisecond);

// Console output plus the real time of each run, kept for the ratios.
class ratio_reporter : public benchmark::ConsoleReporter {
 public:
  std::map<int, double> seconds;
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& r : runs) {
      const std::string name = r.benchmark_name();
      const int n = std::atoi(name.substr(name.find('/') + 1).c_str());
      seconds[n] = r.GetAdjustedRealTime();
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  ratio_reporter rep;
  benchmark::RunSpecifiedBenchmarks(&rep);
  if (rep.seconds.count(4)) {
    const double base = rep.seconds[4];
    int prev_n = 0;
    double prev_t = 0;
    for (const auto& [n, t] : rep.seconds) {
      std::printf("%4d points  time / 4-point time %10.1f", n, t / base);
      if (prev_n) std::printf("   growth exponent %.2f", std::log(t / prev_t) / std::log(double(n) / prev_n));
      std::printf("\n");
      prev_n = n;
      prev_t = t;
    }
    // Why: the corner bisectors and ridges make a few segments per point; every segment is
    // split at its crossings with every other one and the pieces are compared pairwise for
    // repeats, and each edge's polygon is traced over the pieces, so the time grows with the
    // square of the points or faster until the segment table is full (AP_MAX_SEGS); beyond
    // that the segments no longer grow with the points and neither does the time per point.
    std::printf("the partition crosses every segment with every other one and traces each edge over the pieces: "
                "quadratic or worse in the points while the segments fit the table of %d, then about linear; "
                "a plan's floor regions have a few points (4 for a rectangle: %.4f ms here)\n",
                static_cast<int>(AP_MAX_SEGS), base);  // in the unit of the runs, ms
  }
  benchmark::Shutdown();
  return 0;
}
