// Time of the horizontal capacity stage on the frame lines of a building of n x n spans with
// one wall-type concrete storey (n = 10 and 30): every grid line carries n + 1 piers of 3.0 m
// coupled by n beams, the records a capacity run reads written directly (no model
// generation). The baseline, measured in the same run, reads every element of every line and
// writes one capacity record per element once; the ratio says how many such passes the stage
// costs, and the growth from 10 to 30 spans shows its cost per element. Exits with 2 when the
// stage fails.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "common/model/model.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/beam_rc.h"
#include "common/recfile/records/capacity.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/lateral.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/rcwall.h"
#include "common/recfile/records/seismic.h"
#include "common/recfile/records/wallframe.h"
#include "engine/column/hoyu.h"
#include "engine/control/calc_io.h"
#include "tests/support/scratch_project.h"

namespace {

bool g_failed = false;
int g_spans = 0;

template <class T>
void put(int f, const std::vector<T>& v) {
  wfc_clear(f);  // a building of other spans may have left more records
  calc_write(f, 0, static_cast<int32_t>(v.size()), v.data());
}

void write_building(int n) {
  const int lines = 2 * (n + 1);
  g_model.rcnt = rcnt_rec{};
  g_model.rcnt.above = 1;
  g_model.rcnt.nx = g_model.rcnt.ny = static_cast<int16_t>(n + 1);
  g_model.rcnt.nz = 2;
  std::vector<kw_jis_rec> jis(2);
  for (kw_jis_rec& j : jis) j.kind = 1, j.h = 3.0f, j.twi = 5000, j.ai = 1;
  put(WF_KW_JIS, jis);
  kw_jist_rec jt{};
  jt.value[JIST_Z] = jt.value[JIST_RT] = jt.value[JIST_RT + 1] = 1;
  put(WF_KW_JIST, std::vector<kw_jist_rec>{jt});
  std::vector<wkai_rec> wk(3);
  wk[1].kind = 1;
  put(WF_WKAI, wk);
  std::vector<kw_nezi_rec> nz(static_cast<size_t>(lines));
  for (kw_nezi_rec& r : nz) r.area = static_cast<float>(5400 * (n + 1));
  put(WF_KW_NEZI, nz);
  std::vector<mtetsu_rec> st(2);
  st[0].ft_short = 34500, st[1].wft_short = 29500;
  put(WF_MTETSU, st);
  std::vector<mconc_rec> co(1);
  co[0].fc = 2100;
  put(WF_MCONC, co);
  cdk_rec c{};
  c.dc[0] = 10, c.dc[1] = 15, c.pitch_factor = 0.5f;
  put(WF_CDK, std::vector<cdk_rec>{c});
  ghan_rec gh{};
  gh.bar_factor = 1.1f;
  put(WF_GHAN, std::vector<ghan_rec>{gh});
  kw_cdaw_rec s{};
  for (int p = 0; p < 3; ++p) s.t[p][0] = 18, s.d[p][0] = 300;
  s.dc = 10, s.v_pitch = s.h_pitch = 200, s.v_size[0] = s.h_size[0] = 10, s.layout = 2;
  s.wall_grade0 = 1;
  for (int e = 0; e < 2; ++e) s.bar_count[e][0] = 2, s.bar_size[e][0] = 19;
  put(WF_KW_CDAW, std::vector<kw_cdaw_rec>{s});
  kw_gdaw_rec g{};
  g.head.stirrup_mat = 1, g.span = 600;
  for (int p = 0; p < 3; ++p) {
    g.b[p] = 30, g.D[p] = 60, g.d[p] = 52, g.j[p] = 45.5f;
    for (int r = 0; r < 2; ++r) g.bars[p][r][0] = 2, g.bars[p][r][1] = 16;
    g.stirrups[p][0] = 2, g.stirrups[p][1] = 10, g.stirrups[p][2] = 200;
  }
  put(WF_KW_GDAW, std::vector<kw_gdaw_rec>{g});
  // Per line: pier, beam, pier, ... along a 6.0 m grid.
  std::vector<wt_elm_rec> el;
  std::vector<wt_ctl_rec> ctl(static_cast<size_t>(lines));
  for (int L = 0; L < lines; ++L) {
    wt_ctl_rec& ct = ctl[static_cast<size_t>(L)];
    ct.dir = L < n + 1 ? 0 : 1;
    ct.line = static_cast<uint8_t>(L < n + 1 ? L : L - n - 1);
    ct.piers = static_cast<int16_t>(n + 1);
    ct.others = static_cast<int16_t>(n);
    ct.first = static_cast<int32_t>(el.size());
    for (int i = 0; i <= 2 * n; ++i) {
      wt_elm_rec e{};
      e.dir = ct.dir, e.line = ct.line, e.level = 1, e.index = static_cast<uint8_t>(i);
      e.check_rec = 0;
      const int32_t x = 3000 * i;
      if (i % 2 == 0) {
        e.kind = WT_PIER, e.n_long = 150, e.section = 0.54f;
        e.h_left = e.h_right = 3000;
        e.cl_start[0] = e.cl_end[0] = x;
        e.cl_end[1] = 3000;
      } else {
        e.kind = WT_BEAM, e.h_left = e.h_right = 600, e.length = 3000;
        e.end_left = e.end_right = 1500;
        e.cl_start[0] = x - 1500, e.cl_end[0] = x + 1500;
      }
      el.push_back(e);
    }
  }
  put(WF_WT_ELM, el);
  put(WF_WT_CTL, ctl);
  wfc_closeall();
}

bool setup(int n) {
  if (g_spans == n) return true;
  kobu_test::scratch_project();
  hoyu_reset();
  write_building(n);
  g_spans = n;
  return true;
}

void BM_OnePass(benchmark::State& st) {
  const int n = static_cast<int>(st.range(0));
  if (!setup(n)) return st.SkipWithError("set-up failed");
  const int32_t total = wfc_rcnt(WF_WT_ELM);
  for (auto _ : st) {
    wfc_clear(WF_CKW_PCW);
    for (int32_t i = 0; i < total; ++i) {
      wt_elm_rec e{};
      calc_read(WF_WT_ELM, i, 1, &e);
      ckw_pcw_rec r{};
      r.nlk[0] = e.n_long;
      calc_write(WF_CKW_PCW, i, 1, &r);
      calc_write(WF_WT_ELM, i, 1, &e);
      benchmark::DoNotOptimize(r);
    }
  }
  st.counters["elements"] = total;
}

void BM_Stage(benchmark::State& st) {
  const int n = static_cast<int>(st.range(0));
  if (!setup(n)) return st.SkipWithError("set-up failed");
  for (auto _ : st) {
    const int rc = hoyu_calc();
    if (rc != 0 || wfc_rcnt(WF_CKW_PCW) != 2 * (n + 1) * (n + 1)) {
      std::fprintf(stderr, "capacity stage of %d spans: %d, %d pier records\n", n, rc,
                   wfc_rcnt(WF_CKW_PCW));
      st.SkipWithError("capacity stage failed");
      g_failed = true;
      return;
    }
  }
  st.counters["elements"] = wfc_rcnt(WF_WT_ELM);
}

BENCHMARK(BM_OnePass)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stage)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter rep;
  benchmark::RunSpecifiedBenchmarks(&rep);
  for (const char* n : {"/10", "/30"})
    print_ratio(rep, std::string("BM_Stage") + n, std::string("BM_OnePass") + n,
                "stage / one record pass");
  print_growth(rep, "BM_Stage/10", "BM_Stage/30", 21 * 22, 61 * 62, "element");
  benchmark::Shutdown();
  hoyu_reset();
  return g_failed ? 2 : 0;
}
