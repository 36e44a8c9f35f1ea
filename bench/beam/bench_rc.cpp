// Time of the concrete beam check per beam element, on a frame of 1000 and of 10000 beam
// elements (the girder of the test frame repeated along one frame line, each element with
// its own force records, seismic moments that make every tenth beam fail). The baseline,
// measured in the same run, reads every beam's element, joint, girder-load and force records
// and writes its element and a result record once; the ratio says how many such passes the
// check costs. The growth from 1000 to 10000 beams shows the time per beam stays flat.
// Exits with 2 when the frame cannot be set up or the check fails.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/beam_rc.h"
#include "engine/beam/rc_beam.h"
#include "engine/control/calc_io.h"
#include "engine/control/calc_start.h"
#include "engine/control/elms.h"
#include "engine/control/tables.h"
#include "tests/engine/beam/rc_frame.h"
#include "tests/support/scratch_project.h"

namespace {

bool g_failed = false;
int g_beams = 0;

bool setup(int beams) {
  if (g_beams == beams) return true;
  kobu_test::scratch_project();
  rc_reset();
  calc_start_reset();
  elms_free();
  rc_frame f;
  f.beams = beams;
  f.seismic.ML[0] = -60;
  f.seismic.MC[0] = 40;
  f.seismic.MR[0] = 60;
  f.seismic.QL[0] = -30;
  f.seismic.QR[0] = 30;
  f.wind = f.seismic;
  f.write();
  // Force records of their own: lateral end moments from 10 to 190 kN·m.
  std::vector<kw_fog_rec> fog(static_cast<size_t>(beams), f.seismic);
  std::vector<wt_elm_rec> elm(static_cast<size_t>(beams));
  calc_read(WF_WT_ELM, 0, beams, elm.data());
  for (int i = 0; i < beams; ++i) {
    fog[static_cast<size_t>(i)].ML[2] = fog[static_cast<size_t>(i)].MR[2] = 10.0f + 20.0f * static_cast<float>(i % 10);
    fog[static_cast<size_t>(i)].QL[2] = fog[static_cast<size_t>(i)].QR[2] = fog[static_cast<size_t>(i)].ML[2] * 0.4f;
    elm[static_cast<size_t>(i)].force_rec = i;
  }
  Building::put(WF_KW_FOG, fog);
  Building::put(WF_WT_ELM, elm);
  wfc_closeall();
  const bool ok = calc_model_load() == 0 && stor_load(7) == 0 && elms_load() == 0;
  if (!ok) {
    std::fprintf(stderr, "set-up of the frame of %d beams failed\n", beams);
    g_failed = true;
  }
  g_beams = ok ? beams : 0;
  return ok;
}

void BM_OnePass(benchmark::State& st) {
  const int n = static_cast<int>(st.range(0));
  if (!setup(n)) return st.SkipWithError("set-up failed");
  for (auto _ : st) {
    wfc_clear(WF_KW_GDAW);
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
      kw_gdaw_rec r{};
      r.m[1][0] = f.MC[0] + w.MC[0] + k.depth;
      calc_write(WF_KW_GDAW, i, 1, &r);
      calc_write(WF_WT_ELM, i, 1, &e);
      benchmark::DoNotOptimize(r);
    }
  }
  st.counters["beams"] = n;
}

void BM_Check(benchmark::State& st) {
  const int n = static_cast<int>(st.range(0));
  if (!setup(n)) return st.SkipWithError("set-up failed");
  for (auto _ : st) {
    if (hari_dan_rc() != 0 || wfc_rcnt(WF_KW_GDAW) != n) {
      st.SkipWithError("check failed");
      g_failed = true;
      return;
    }
  }
  st.counters["beams"] = n;
  st.counters["ng"] = static_cast<double>(wfc_rcnt(WF_KW_GDAWN));
}

BENCHMARK(BM_OnePass)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Check)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter rep;
  benchmark::RunSpecifiedBenchmarks(&rep);
  for (const char* n : {"/1000", "/10000"})
    print_ratio(rep, std::string("BM_Check") + n, std::string("BM_OnePass") + n, "check / one record pass");
  print_growth(rep, "BM_Check/1000", "BM_Check/10000", 1000, 10000, "beam");
  benchmark::Shutdown();
  rc_reset();
  calc_start_reset();
  elms_free();
  return g_failed ? 2 : 0;
}
