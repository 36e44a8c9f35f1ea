// A benchmark whose set-up fails has nothing to measure: it says why and ends with exit code 2
// (never ratios of an empty run).
#pragma once
#include <cstdio>
#include <cstdlib>
#include <string>

[[noreturn]] inline void bench_setup_failed(const std::string& why) {
  std::fflush(stdout);
  std::fprintf(stderr, "benchmark set-up failed: %s\n", why.c_str());
  std::exit(2);
}

// Ends the benchmark as above unless ok.
inline void bench_require(bool ok, const std::string& why) {
  if (!ok) bench_setup_failed(why);
}
