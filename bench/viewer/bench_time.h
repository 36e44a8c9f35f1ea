// Timing of the viewer's benchmarks: the fastest of a few runs of a step.
#pragma once
#include <algorithm>
#include <chrono>

// Seconds of the fastest of `reps` runs of f.
template <class F>
double fastest(int reps, F&& f) {
  double best = 1e30;
  for (int i = 0; i < reps; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  return best;
}
