// Throughput of the routines the load distribution calls most: 10^6 calls each.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "common/numerics/beamform.h"
#include "common/numerics/poly.h"
#include "common/numerics/segrel.h"

namespace {

constexpr int64_t kCalls = 1000000;

void BM_Seg3dRelation(benchmark::State& state) {
  const seg3d_rec a{0, 0, 0, 1000, 0, 0};
  const seg3d_rec bs[4] = {
      {200, 1, 0, 500, 1, 0}, {1000, 0, 0, 0, 0, 0}, {0, 0, 0, 1000, 80, 0}, {500, 0, 0, 1500, 0, 0}};
  int i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(seg3d_relation(a, bs[i++ & 3]));
}
BENCHMARK(BM_Seg3dRelation)->Iterations(kCalls);

void BM_PtInPoly20(benchmark::State& state) {
  std::vector<pt2d> v;
  for (int i = 0; i < 20; ++i) {
    const double r = i % 2 ? 1000 : 600, a = i * M_PI / 10;
    v.push_back({r * std::cos(a), r * std::sin(a)});
  }
  const pt2d qs[4] = {{100, 50}, {900, 900}, {-300, 200}, {0, 700}};
  int i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(pt_in_poly(20, v.data(), qs[i++ & 3]));
}
BENCHMARK(BM_PtInPoly20)->Iterations(kCalls);

void BM_SpanFormulas(benchmark::State& state) {
  beam_case_rec in{};
  in.load_q = 1.5;
  in.load_p = 10;
  in.span_len = 6;
  in.load_start = 1.2;
  in.load_len = 3.1;
  in.width1 = 0.9;
  in.width2 = 2.1;
  beam_end_rec r;
  int i = 0;
  for (auto _ : state) {
    switch (i++ % 5) {
      case 0: beam_point_load(in, r); break;
      case 1: beam_part_udl(in, r); break;
      case 2: beam_tri_load(in, r); break;
      case 3: beam_tri_load_rev(in, r); break;
      default: beam_trap_load(in, r); break;
    }
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_SpanFormulas)->Iterations(kCalls);

}  // namespace
