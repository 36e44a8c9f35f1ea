// Plane-frame solution on trusses of 50 to 250 nodes (a truss of 250 nodes already has the
// 497 members that the member table's 499 rows allow), numbered well (bottom and top chord
// nodes alternating along the span) and badly (the whole bottom chord, then the top chord):
// factorisation and per-case solution of colsol beside LAPACK's banded Cholesky on the same
// matrix (the ratios are counters of each run), and the whole analysis with its result files
// against the same analysis without them (printed at the end, with what the files are and
// what as many plain files of as many bytes cost on this file system).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "bench/setup_check.h"
#include "common/numerics/frame/frame_common.h"
#include "common/numerics/frame/frame_load.h"
#include "common/numerics/frame/frame_solve.h"
#include "common/numerics/frame/frame_work.h"
#include "common/recfile/recfile.h"
#include "platform/plat_file.h"
#include "platform/plat_path.h"
#include "tests/support/scratch_project.h"

extern "C" {
void dpbtrf_(const char* uplo, const int* n, const int* kd, double* ab, const int* ldab, int* info);
void dpbtrs_(const char* uplo, const int* n, const int* kd, const int* nrhs, const double* ab,
             const int* ldab, double* b, const int* ldb, int* info);
}

namespace {

int quiet(const char*) { return 0; }

void setup() {
  bench_require(!kobu_test::scratch_project().empty(), "no scratch project");
  progress_line_bind(quiet);
}

// A Pratt truss of `nodes` nodes (rounded down to even) with pinned web members, on a pin and
// a roller, loaded at the top chord; lc load cases.
void build_truss(int nodes, bool bad, int lc) {
  frame_result_alloc(0);
  frame_work_alloc(0);
  frame_model_alloc(0);
  frame_com_clear();
  frame_model_alloc(1);
  int p = nodes / 2;  // nodes per chord
  frame_header& h = *frame_head();
  auto bottom = [&](int k) { return bad ? k + 1 : 2 * k + 1; };
  auto top = [&](int k) { return bad ? p + k + 1 : 2 * k + 2; };
  frame_ci_row* ci = frame_rows<frame_ci_row>(FT_CI);
  for (int k = 0; k < p; ++k) {
    ci[bottom(k)].x = 2.0 * k;
    ci[top(k)].x = 2.0 * k;
    ci[top(k)].y = 1.5;
  }
  h.nc = 2 * p;
  frame_si_row* si = frame_rows<frame_si_row>(FT_SI);
  si[1] = {};
  si[1].node = bottom(0);
  si[1].ix = si[1].iy = 1.0;
  si[2].node = bottom(p - 1);
  si[2].iy = 1.0;
  h.ns = 2;
  frame_mt_row* mt = frame_rows<frame_mt_row>(FT_MT);
  mt[1].e = 100;
  mt[1].a = 50;
  mt[1].i = 400;
  h.ms = 1;
  frame_mi_row* mi = frame_rows<frame_mi_row>(FT_MI);
  int m = 0;
  auto add = [&](int i, int j, int code) {
    if (m >= FRAME_MODEL_ROWS - 1) return;
    ++m;
    mi[m].i = i;
    mi[m].j = j;
    mi[m].code = code;
    mi[m].material = 1;
    mi[m].member = m;
  };
  for (int k = 0; k < p; ++k) {
    if (k + 1 < p) add(bottom(k), bottom(k + 1), 0);
    if (k + 1 < p) add(top(k), top(k + 1), 0);
    add(bottom(k), top(k), 11);
    if (k + 1 < p) add(k < p / 2 ? top(k) : bottom(k), k < p / 2 ? bottom(k + 1) : top(k + 1), 11);
  }
  h.mc = m;
  h.lc = lc;
  frame_pl_row* pl = frame_rows<frame_pl_row>(FT_PL);
  int r = 0;
  for (int c = 1; c <= lc; ++c)
    for (int k = c % 3; k < p && r < FRAME_MODEL_ROWS - 1; k += 3) {
      ++r;
      pl[r].lcase = c;
      pl[r].node = top(k);
      pl[r].py = 1.0 + 0.1 * c;
    }
  h.llp = r;
}

double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Skyline to LAPACK upper band storage (kd = largest column height).
std::vector<double> to_band(const frame_skyline& s, int kd) {
  int ld = kd + 1, n = s.neq;
  std::vector<double> ab(static_cast<size_t>(ld) * n, 0.0);
  for (int j = 1; j <= n; ++j) {
    int d = static_cast<int>(s.diag[j]), h = static_cast<int>(s.diag[j + 1]) - d;
    for (int t = 0; t < h; ++t) {  // row j - t
      int i = j - t;
      ab[static_cast<size_t>(kd + i - j) + static_cast<size_t>(j - 1) * ld] = s.sss[d + t];
    }
  }
  return ab;
}

// args: nodes, bad numbering, load cases.
void BM_Colsol_vs_LAPACK(benchmark::State& st) {
  setup();
  int nodes = static_cast<int>(st.range(0)), lc = static_cast<int>(st.range(2));
  build_truss(nodes, st.range(1) != 0, lc);
  if (q7load() != 0) {
    st.SkipWithError("the profile exceeds the solver's work array");
    return;
  }
  frame_skyline sky;
  frame_assemble(sky);
  int n = sky.neq, kd = 0;
  for (int j = 1; j <= n; ++j)
    kd = std::max(kd, static_cast<int>(sky.diag[j + 1] - sky.diag[j]) - 1);
  int ld = kd + 1;
  std::vector<double> band0 = to_band(sky, kd);
  std::vector<double> rhs0(static_cast<size_t>(n) * lc);
  for (size_t i = 0; i < rhs0.size(); ++i) rhs0[i] = 1.0 + static_cast<double>(i % 7);
  double t_cf = 0, t_cs = 0, t_lf = 0, t_ls = 0;
  for (auto _ : st) {
    std::vector<double> a = sky.sss, band = band0, rhs = rhs0, v(n + 1);
    auto t0 = std::chrono::steady_clock::now();
    colsol(a.data(), v.data(), sky.diag.data(), n, 1);
    t_cf += seconds_since(t0);
    t0 = std::chrono::steady_clock::now();
    for (int c = 0; c < lc; ++c) {
      std::memcpy(v.data() + 1, rhs.data() + static_cast<size_t>(c) * n, sizeof(double) * n);
      colsol(a.data(), v.data(), sky.diag.data(), n, 2);
      benchmark::DoNotOptimize(v.data());
    }
    t_cs += seconds_since(t0);
    int info = 0, one = 1;
    t0 = std::chrono::steady_clock::now();
    dpbtrf_("U", &n, &kd, band.data(), &ld, &info);
    t_lf += seconds_since(t0);
    t0 = std::chrono::steady_clock::now();
    for (int c = 0; c < lc; ++c)
      dpbtrs_("U", &n, &kd, &one, band.data(), &ld, rhs.data() + static_cast<size_t>(c) * n, &n,
              &info);
    t_ls += seconds_since(t0);
    benchmark::DoNotOptimize(rhs.data());
  }
  double it = static_cast<double>(st.iterations());
  st.counters["neq"] = n;
  st.counters["profile"] = sky.nterm;
  st.counters["max_height"] = kd + 1;
  st.counters["colsol_factor_us"] = 1e6 * t_cf / it;
  st.counters["lapack_factor_us"] = 1e6 * t_lf / it;
  st.counters["factor_ratio"] = t_cf / t_lf;
  st.counters["colsol_case_us"] = 1e6 * t_cs / it / lc;
  st.counters["lapack_case_us"] = 1e6 * t_ls / it / lc;
  st.counters["case_ratio"] = t_cs / t_ls;
}

// What one solve with its result files did to the file system, by run name.
struct file_work {
  int64_t files = 0, bytes = 0, opens = 0, renames = 0, syncs = 0, removals = 0;
};
std::map<std::string, file_work> g_file_work;

// args: nodes, load cases, result files on.
void BM_q7load(benchmark::State& st) {
  setup();
  build_truss(static_cast<int>(st.range(0)), false, static_cast<int>(st.range(1)));
  frame_result_files(st.range(2) != 0);
  plat_fault_counts before{}, after{};
  for (auto _ : st) {
    frame_result_alloc(0);
    frame_work_alloc(0);
    before = plat_fault_counters();
    bench_require(q7load() == 0, "q7load failed on a truss of " + std::to_string(st.range(0)) +
                                     " nodes");
    wfc_closeall();
    after = plat_fault_counters();
  }
  frame_result_files(true);
  file_work& w = g_file_work["BM_q7load/" + std::to_string(st.range(0)) + "/" + std::to_string(st.range(1)) +
                             "/" + std::to_string(st.range(2))];
  w.files = after.files_written - before.files_written;
  w.bytes = after.bytes_written - before.bytes_written;
  w.opens = after.opens - before.opens;
  w.renames = after.calls[PLAT_CALL_RENAME] - before.calls[PLAT_CALL_RENAME];
  w.syncs = after.calls[PLAT_CALL_SYNC] - before.calls[PLAT_CALL_SYNC];
  w.removals = after.calls[PLAT_CALL_UNLINK] - before.calls[PLAT_CALL_UNLINK];
}

void colsol_args(benchmark::internal::Benchmark* b) {
  for (int nodes : {50, 100, 180, 250})
    for (int bad : {0, 1})
      for (int lc : {1, 10}) b->Args({nodes, bad, lc});
}

void q7load_args(benchmark::internal::Benchmark* b) {
  for (int nodes : {50, 250})
    for (int lc : {1, 10})
      for (int files : {1, 0}) b->Args({nodes, lc, files});
}

}  // namespace

BENCHMARK(BM_Colsol_vs_LAPACK)->Apply(colsol_args)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_q7load)->Apply(q7load_args)->Unit(benchmark::kMillisecond);

namespace {

// Seconds of a plain write of `bytes` bytes in `files` files, each written to a new file
// beside the old one and renamed over it, as a whole-file save does without its sync: the
// median of 21 passes.
double plain_files(int64_t files, int64_t bytes) {
  const std::string dir = kobu_test::scratch_project();
  const std::vector<char> buf(static_cast<size_t>(std::max<int64_t>(1, bytes / std::max<int64_t>(1, files))), 'r');
  std::vector<double> t;
  for (int pass = 0; pass < 21; ++pass) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int64_t f = 0; f < files; ++f) {
      const std::string path = dir + "/plain" + std::to_string(f), tmp = path + ".new";
      FILE* out = std::fopen(tmp.c_str(), "wb");
      const bool written = out && std::fwrite(buf.data(), 1, buf.size(), out) == buf.size();
      bench_require(out && std::fclose(out) == 0 && written && std::rename(tmp.c_str(), path.c_str()) == 0,
                    "the plain result file " + path + " cannot be written");
    }
    t.push_back(seconds_since(t0));
  }
  for (int64_t f = 0; f < files; ++f) std::remove((dir + "/plain" + std::to_string(f)).c_str());
  std::nth_element(t.begin(), t.begin() + 10, t.end());
  return t[10];
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter rep;
  benchmark::RunSpecifiedBenchmarks(&rep);
  for (const char* run : {"50/1", "50/10", "250/1", "250/10"}) {
    const std::string with = std::string("BM_q7load/") + run + "/1", without = std::string("BM_q7load/") + run + "/0";
    print_ratio(rep, with, without, "with / without result files");
    if (!g_file_work.count(with) || !rep.times.count(with) || !rep.times.count(without)) continue;
    // What the result files are, and what as many plain files cost here.
    const file_work& w = g_file_work[with];
    const double plain = plain_files(w.renames, w.bytes) * 1e3, files = rep.times[with] - rep.times[without];
    std::printf("    per solve %lld result files (one per result table, each rewritten whole through a new file "
                "renamed over the old one) of %lld bytes in all: %lld files written, %lld opens, %lld renames, "
                "%lld removals, %lld syncs. They take %.2f ms (%.2f ms a file) beside the solve's %.2f ms; a plain "
                "write of as many files of as many bytes, each to a new file renamed over the old, takes %.2f ms "
                "here: the cost is the file system's making and renaming of the files, not their bytes\n",
                static_cast<long long>(w.renames), static_cast<long long>(w.bytes), static_cast<long long>(w.files),
                static_cast<long long>(w.opens), static_cast<long long>(w.renames),
                static_cast<long long>(w.removals), static_cast<long long>(w.syncs), files,
                w.renames > 0 ? files / static_cast<double>(w.renames) : 0.0, rep.times[without], plain);
  }
  benchmark::Shutdown();
  return 0;
}
