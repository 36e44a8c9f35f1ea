// Seconds per call of a function, timed in blocks of calls: the mean over one block of at
// least `min_seconds` (and 3 calls), or the median of several such blocks, which a loaded
// machine sways less.
#pragma once
#include <algorithm>
#include <chrono>
#include <vector>

template <class F>
double mean_seconds(F&& fn, double min_seconds) {
  int n = 0;
  const auto t0 = std::chrono::steady_clock::now();
  double s = 0;
  do {
    fn();
    ++n;
    s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  } while (s < min_seconds || n < 3);
  return s / n;
}

template <class F>
double median_seconds(F&& fn, int blocks, double min_seconds) {
  std::vector<double> t;
  for (int b = 0; b < blocks; ++b) t.push_back(mean_seconds(fn, min_seconds));
  std::sort(t.begin(), t.end());
  return t[t.size() / 2];
}
