// Console reporter of the benchmarks that keeps each run's time, so that a benchmark can print
// its ratios against the baseline measured in the same run at the end.
#pragma once
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& r : runs) times[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

// Prints "label = time(a) / time(b)" when both ran.
inline void print_ratio(RatioReporter& rep, const std::string& a, const std::string& b,
                        const char* label) {
  if (rep.times.count(a) && rep.times.count(b) && rep.times[b] > 0)
    std::printf("%-20s %s = %.2f\n", a.c_str(), label, rep.times[a] / rep.times[b]);
}
// Growth from a small run to a large one of n_small and n_large items: the items, the time
// and the time per item, each as large over small, and the growth exponent (the log of the
// time ratio over the log of the item ratio: 1 for a time linear in the items, 2 quadratic).
inline double growth_exponent(double t_small, double t_large, double n_small, double n_large) {
  return t_small > 0 && t_large > 0 && n_large > n_small && n_small > 0
             ? std::log(t_large / t_small) / std::log(n_large / n_small)
             : 0.0;
}
inline void print_growth(RatioReporter& rep, const std::string& small, const std::string& large,
                         double n_small, double n_large, const char* what) {
  if (!rep.times.count(small) || !rep.times.count(large) || n_small <= 0 || n_large <= 0) return;
  const double ts = rep.times[small], tl = rep.times[large];
  std::printf("%s %s x%.2f, time x%.2f, time per %s x%.2f, growth exponent %.2f\n", small.c_str(), what,
              n_large / n_small, tl / ts, what, (tl / n_large) / (ts / n_small),
              growth_exponent(ts, tl, n_small, n_large));
}
