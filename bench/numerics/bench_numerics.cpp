// Throughput of the routines the load distribution calls most: 10^6 calls each, each beside a
// textbook baseline measured in the same run on the same inputs: the segment relation beside
// two cross products and a projected overlap, the point-in-polygon test with its tolerances
// beside the plain crossing-number test, the span formulas beside the closed forms of a
// fixed-ended span under a full uniform load. Prints the ratio routine / baseline of each.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "bench/ratio_reporter.h"

#include "common/numerics/beamform.h"
#include "common/numerics/poly.h"
#include "common/numerics/segrel.h"

namespace {

constexpr int64_t kCalls = 1000000;

// A segment and four others: overlapping beside it, reversed over it, askew, half past it.
const seg3d_rec kSegA{0, 0, 0, 1000, 0, 0};
const seg3d_rec kSegB[4] = {
    {200, 1, 0, 500, 1, 0}, {1000, 0, 0, 0, 0, 0}, {0, 0, 0, 1000, 80, 0}, {500, 0, 0, 1500, 0, 0}};

// A star of 20 points (radii 600 and 1000) and four points inside, outside and near it.
std::vector<pt2d> star20() {
  std::vector<pt2d> v;
  for (int i = 0; i < 20; ++i) {
    const double r = i % 2 ? 1000 : 600, a = i * M_PI / 10;
    v.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return v;
}
const pt2d kQueries[4] = {{100, 50}, {900, 900}, {-300, 200}, {0, 700}};

void BM_Seg3dRelation(benchmark::State& state) {
  int i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(seg3d_relation(kSegA, kSegB[i++ & 3]));
}
BENCHMARK(BM_Seg3dRelation)->Iterations(kCalls);

// Collinear and overlapping: both ends of b on the line of a, and the projections overlap.
int collinear_overlap(const seg3d_rec& a, const seg3d_rec& b) {
  const double dx = a.x2 - a.x1, dy = a.y2 - a.y1, dz = a.z2 - a.z1;
  auto off_line = [&](double x, double y, double z) {
    const double px = x - a.x1, py = y - a.y1, pz = z - a.z1;
    const double cx = py * dz - pz * dy, cy = pz * dx - px * dz, cz = px * dy - py * dx;
    return cx * cx + cy * cy + cz * cz;
  };
  const double len2 = dx * dx + dy * dy + dz * dz;
  if (off_line(b.x1, b.y1, b.z1) > len2 || off_line(b.x2, b.y2, b.z2) > len2) return 0;
  const double t1 = ((b.x1 - a.x1) * dx + (b.y1 - a.y1) * dy + (b.z1 - a.z1) * dz) / len2;
  const double t2 = ((b.x2 - a.x1) * dx + (b.y2 - a.y1) * dy + (b.z2 - a.z1) * dz) / len2;
  return std::max(std::min(t1, t2), 0.0) < std::min(std::max(t1, t2), 1.0) ? 1 : 0;
}

void BM_Seg3dBaseline(benchmark::State& state) {
  int i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(collinear_overlap(kSegA, kSegB[i++ & 3]));
}
BENCHMARK(BM_Seg3dBaseline)->Iterations(kCalls);

void BM_PtInPoly20(benchmark::State& state) {
  const std::vector<pt2d> v = star20();
  int i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(pt_in_poly(20, v.data(), kQueries[i++ & 3]));
}
BENCHMARK(BM_PtInPoly20)->Iterations(kCalls);

// The crossing-number test: a ray to +x crosses the boundary an odd number of times inside.
int crossings(int n, const pt2d* v, const pt2d& q) {
  int in = 0;
  for (int i = 0, j = n - 1; i < n; j = i++)
    if ((v[i].y > q.y) != (v[j].y > q.y) &&
        q.x < (v[j].x - v[i].x) * (q.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
      in = !in;
  return in;
}

void BM_PtInPoly20Baseline(benchmark::State& state) {
  const std::vector<pt2d> v = star20();
  int i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(crossings(20, v.data(), kQueries[i++ & 3]));
}
BENCHMARK(BM_PtInPoly20Baseline)->Iterations(kCalls);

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

// Fixed-end moments, reactions, mid-span moment and deflection of a span under a full
// uniform load: qL^2/12, qL/2, qL^2/8 and 5qL^4/384 (times E I).
void BM_SpanBaseline(benchmark::State& state) {
  volatile double q = 1.5, len = 6;
  beam_end_rec r;
  int i = 0;
  for (auto _ : state) {
    const double l = len + 0.1 * (i++ % 5), w = q;
    r.m_far = w * l * l / 12;
    r.m_start = -r.m_far;
    r.v_far = w * l / 2;
    r.v_start = -r.v_far;
    r.m_mid = w * l * l / 8;
    r.defl_num = 5 * w * l * l * l * l / 384;
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_SpanBaseline)->Iterations(kCalls);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter rep;
  benchmark::RunSpecifiedBenchmarks(&rep);
  print_ratio(rep, "BM_Seg3dRelation/iterations:1000000", "BM_Seg3dBaseline/iterations:1000000",
              "relation / cross products and overlap");
  print_ratio(rep, "BM_PtInPoly20/iterations:1000000", "BM_PtInPoly20Baseline/iterations:1000000",
              "test / crossing number");
  print_ratio(rep, "BM_SpanFormulas/iterations:1000000", "BM_SpanBaseline/iterations:1000000",
              "formulas / full-load closed forms");
  benchmark::Shutdown();
  return 0;
}
