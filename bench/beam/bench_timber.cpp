// Time of the timber lintel and beam check per beam element, on a frame line of 1000 and of
// 10000 timber beam elements (the girder of the concrete test frame made a timber beam of the
// beam list, each element with its own force record), once with a section that passes and
// once with one that fails, so that every beam runs the re-sizing search over the size
// master. The baseline, measured in the same run, reads every beam's element, joint,
// girder-load and force records and writes its element and a result record once; the ratios
// say how many such passes the check costs, the growth that the time per beam stays flat.
// Exits with 2 when the frame cannot be set up or the check fails.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/beam_2x4.h"
#include "engine/beam/timber.h"
#include "engine/control/calc_io.h"
#include "engine/control/calc_start.h"
#include "engine/control/elms.h"
#include "engine/control/tables.h"
#include "tests/engine/beam/rc_frame.h"
#include "tests/support/scratch_project.h"

namespace {

bool g_failed = false;
int g_beams = 0, g_size = 0;

// Sizes of 38 mm wide lumber 89 to 286 mm deep and 89 mm wide 89 to 286 mm deep.
std::vector<wk_sunpo_rec> sizes() {
  std::vector<wk_sunpo_rec> s;
  for (int b : {38, 89})
    for (int d : {89, 140, 184, 235, 286}) {
      wk_sunpo_rec r{};
      std::snprintf(r.name, sizeof r.name, "%dx%d", b, d);
      r.b = static_cast<int16_t>(b);
      r.d = static_cast<int16_t>(d);
      s.push_back(r);
    }
  return s;
}

bool setup(int beams, int size) {
  if (g_beams == beams && g_size == size) return true;
  kobu_test::scratch_project();
  timber_reset();
  calc_start_reset();
  elms_free();
  rc_frame f;
  f.beams = beams;
  f.storey_kind = 0;
  f.seismic.MC[0] = 6;  // kN·m at mid-span, 4 kN at the ends
  f.seismic.QL[0] = -4;
  f.seismic.QR[0] = 4;
  f.write();
  glist_rec g{};
  std::memcpy(g.name, "TG", 2);
  g.kind = 4;
  g.sunpo = static_cast<int16_t>(size);
  const int16_t grade = 1;
  std::memcpy(g.res_42, &grade, sizeof grade);
  g.plies = 1;
  Building::put1(WF_GLIST, g);
  Building::put(WF_WK_SUNPO, sizes());
  wk_kyodo_rec k{};
  std::memcpy(k.name, "SPF1", 4);
  k.fc = 20.4f, k.ft = 14.4f, k.fb = 21.6f, k.fs = 1.8f, k.e = 9.6f;
  Building::put1(WF_WK_KYODO, k);
  std::vector<wt_elm_rec> elm(static_cast<size_t>(beams));
  calc_read(WF_WT_ELM, 0, beams, elm.data());
  for (int i = 0; i < beams; ++i) elm[static_cast<size_t>(i)].force_rec = i;
  Building::put(WF_WT_ELM, elm);
  wfc_closeall();
  const bool ok = calc_model_load() == 0 && stor_load(7) == 0 && elms_load() == 0;
  if (!ok) {
    std::fprintf(stderr, "set-up of the frame of %d beams failed\n", beams);
    g_failed = true;
  }
  g_beams = ok ? beams : 0;
  g_size = size;
  return ok;
}

void BM_OnePass(benchmark::State& st) {
  const int n = static_cast<int>(st.range(0));
  if (!setup(n, 10)) return st.SkipWithError("set-up failed");
  for (auto _ : st) {
    wfc_clear(WF_KW_GD2X4);
    for (int i = 0; i < n; ++i) {
      wt_elm_rec e{};
      wtjt_rec jt{};
      kw_kjg_rec k{};
      kw_fog_rec f{}, w{};
      calc_read(WF_WT_ELM, i, 1, &e);
      calc_read(WF_WTJT, e.joint_first, 1, &jt);
      calc_read(WF_KW_KJG, 0, 1, &k);
      calc_read(WF_KW_FOG, e.force_rec, 1, &f);
      calc_read(WF_KW_WFOG, e.force_rec, 1, &w);
      kw_gd2x4_rec r{};
      r.M[1][0] = f.MC[0] + w.MC[0] + k.depth;
      calc_write(WF_KW_GD2X4, i, 1, &r);
      calc_write(WF_WT_ELM, i, 1, &e);
      benchmark::DoNotOptimize(r);
    }
  }
  st.counters["beams"] = n;
}

// range(1): the size of the beams, 10 (89 x 286, passes) or 1 (38 x 89, fails and is
// re-sized).
void BM_Check(benchmark::State& st) {
  const int n = static_cast<int>(st.range(0)), size = static_cast<int>(st.range(1));
  if (!setup(n, size)) return st.SkipWithError("set-up failed");
  for (auto _ : st) {
    if (hari_dan_2x4(0) != 0 || wfc_rcnt(WF_KW_GD2X4) != n) {
      st.SkipWithError("check failed");
      g_failed = true;
      return;
    }
  }
  const double ng = static_cast<double>(std::max(wfc_rcnt(WF_KW_GD2X4N), 0));
  if ((size == 1) != (ng == n)) {
    st.SkipWithError("the failing members are not the ones expected");
    g_failed = true;
  }
  st.counters["beams"] = n;
  st.counters["ng"] = ng;
}

BENCHMARK(BM_OnePass)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Check)->Args({1000, 10})->Args({10000, 10})->Args({1000, 1})->Args({10000, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter rep;
  benchmark::RunSpecifiedBenchmarks(&rep);
  for (const char* n : {"1000", "10000"}) {
    const std::string base = std::string("BM_OnePass/") + n;
    print_ratio(rep, std::string("BM_Check/") + n + "/10", base, "check / one record pass");
    print_ratio(rep, std::string("BM_Check/") + n + "/1", base, "check with re-sizing / one record pass");
  }
  print_growth(rep, "BM_Check/1000/10", "BM_Check/10000/10", 1000, 10000, "beam");
  print_growth(rep, "BM_Check/1000/1", "BM_Check/10000/1", 1000, 10000, "re-sized beam");
  benchmark::Shutdown();
  timber_reset();
  calc_start_reset();
  elms_free();
  return g_failed ? 2 : 0;
}
