// Time of the wall section check per concrete pier, on a frame line of 1000 and of 10000
// wall piers of a wall-type concrete storey (one pier repeated along the line, each with its
// own wall-force records, lateral moments that make every tenth pier fail). The baseline,
// measured in the same run, reads every pier's element, joints, column-load and two force
// records and writes its element and a result record once; the ratio says how many such
// passes the check costs. The growth from 1000 to 10000 piers shows the time per pier stays
// flat. Exits with 2 when the frame cannot be set up or the check fails.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/memload.h"
#include "common/recfile/records/rcwall.h"
#include "common/recfile/records/seismic.h"
#include "common/recfile/records/storey.h"
#include "common/recfile/records/wallforce.h"
#include "common/recfile/records/wallframe.h"
#include "engine/column/wcd.h"
#include "engine/control/calc_io.h"
#include "engine/control/calc_start.h"
#include "engine/control/elms.h"
#include "engine/control/tables.h"
#include "tests/support/building.h"
#include "tests/support/scratch_project.h"

namespace {

bool g_failed = false;
int g_piers = 0;

// Piers of 2000 x 180 mm, 2700 mm high with a clear height of 2000 mm, on the X edge (2, 1)
// of level 1 (one wall column member): Fc21, SD295, end bars 2-D13, wall bars D10@200 double.
void write_frame(int piers) {
  Building b;
  b.sx = b.sy = 1;
  b.nz = 2;
  b.lay();
  b.cell(2, 1, 1).flags |= EDGE_WALL;
  elm_rec& e = b.element(2, 1, 1);
  e.P = 1;
  e.N = 1;
  e.atm[0].P = ATM_WALL_COLUMN | ATM_STRESS_WALL;
  e.atm[0].FRD = 0;
  e.atm[0].ov_f82 = 1;
  e.atm[0].ov_f84 = 1;
  for (const idseg_rec& c : b.idseg) b.rcnt.aseg_count = std::max(b.rcnt.aseg_count, c.index + 1);
  b.save();
  std::vector<wkai_rec> kai(4);
  kai[1].kind = 1;
  Building::put(WF_WKAI, kai);
  ki_wl_rec kw{};
  kw.wall_conc = 1;
  Building::put(WF_KI_WL, std::vector<ki_wl_rec>(3, kw));
  mconc_rec c{};
  std::memcpy(c.name, "FC21", 4);
  c.fc = 2100, c.fc_long = 700, c.fc_short = 1400, c.fs_long = 70, c.fs_short = 105;
  c.fa_long_top = 140, c.fa_long_other = 210, c.fa_short_top = 210, c.fa_short_other = 315;
  Building::put1(WF_MCONC, c);
  mtetsu_rec t{};
  t.ft_long = 19500, t.ft_short = 29500, t.wft_long = 19500, t.wft_short = 29500;
  Building::put1(WF_MTETSU, t);
  mhiwll_rec h{};
  h.size[0] = 13, h.count[0] = 2, h.grade[0] = 1;
  Building::put1(106, h);
  mlwll_rec m{};
  m.layout = 2, m.v_size[0] = m.h_size[0] = 10, m.v_pitch = m.h_pitch = 200, m.grade = 1;
  Building::put1(WF_MLWLL, m);
  cdk_rec k{};
  k.cover = 40, k.pitch_factor = 0.5f, k.dc[0] = 5, k.dc[1] = 10;
  Building::put1(WF_CDK, k);
  cski_rec s{};
  s.shear_kind[0] = s.shear_kind[1] = 2;
  s.factor[0] = s.factor[1] = 2.0f;
  Building::put1(WF_CSKI, s);
  Building::put1(WF_SNOWS, snows_rec{});
  Building::put1(WF_GHAN, ghan_rec{});
  kw_kjc_rec kj{};
  std::memcpy(kj.head.label, "W1", 2);
  Building::put1(WF_KW_KJC, kj);
  wt_ctl_rec ctl{};
  ctl.piers = static_cast<int16_t>(piers);
  Building::put1(WF_WT_CTL, ctl);
  wt_elm_rec w{};
  w.kind = WT_PIER;
  w.level = 1;
  w.thick = 180;
  w.length = 2000;
  w.h_left = w.h_right = 2700;
  w.opening_h = 2000;
  w.joints = 1;
  std::vector<wt_elm_rec> elems(static_cast<size_t>(piers), w);
  std::vector<kw_fow_rec> fow(static_cast<size_t>(piers));
  for (int i = 0; i < piers; ++i) {
    elems[static_cast<size_t>(i)].force_rec = i;
    elems[static_cast<size_t>(i)].member = static_cast<uint8_t>(i % 250);
    kw_fow_rec& f = fow[static_cast<size_t>(i)];
    f.N[0] = 60;
    const float m_lat = i % 10 == 9 ? 400.0f : 20.0f + 10.0f * static_cast<float>(i % 10);
    f.M_top[2] = -m_lat / 2, f.M_mid[2] = 0, f.M_btm[2] = -m_lat / 2;
    f.Q_top[2] = f.Q_btm[2] = m_lat / 2.7f;
    f.pier_above = 1.0f;
  }
  Building::put(WF_WT_ELM, elems);
  wtjt_rec jt{};
  jt.x = 2, jt.y = 1, jt.level = 1;
  Building::put1(WF_WTJT, jt);
  Building::put(WF_KW_FOW, fow);
  Building::put(WF_KW_WFOW, std::vector<kw_fow_rec>(static_cast<size_t>(piers)));
  wfc_closeall();
}

bool setup(int piers) {
  if (g_piers == piers) return true;
  kobu_test::scratch_project();
  wcd_reset();
  calc_start_reset();
  elms_free();
  write_frame(piers);
  const bool ok = calc_model_load() == 0 && stor_load(8) == 0 && elms_load() == 0;
  if (!ok) {
    std::fprintf(stderr, "set-up of the frame of %d piers failed\n", piers);
    g_failed = true;
  }
  g_piers = ok ? piers : 0;
  return ok;
}

void BM_OnePass(benchmark::State& st) {
  const int n = static_cast<int>(st.range(0));
  if (!setup(n)) return st.SkipWithError("set-up failed");
  for (auto _ : st) {
    wfc_clear(WF_KW_CDAW);
    for (int i = 0; i < n; ++i) {
      wt_elm_rec e{};
      wtjt_rec jt{};
      kw_kjc_rec k{};
      kw_fow_rec f{}, w{};
      calc_read(WF_WT_ELM, i, 1, &e);
      calc_read(WF_WTJT, e.joint_first, 1, &jt);
      calc_read(WF_KW_KJC, 0, 1, &k);
      calc_read(WF_KW_FOW, e.force_rec, 1, &f);
      calc_read(WF_KW_WFOW, e.force_rec, 1, &w);
      kw_cdaw_rec r{};
      r.n_long = f.N[0] + w.N[0] + k.N_T;
      calc_write(WF_KW_CDAW, i, 1, &r);
      calc_write(WF_WT_ELM, i, 1, &e);
      benchmark::DoNotOptimize(r);
    }
  }
  st.counters["piers"] = n;
}

void BM_Check(benchmark::State& st) {
  const int n = static_cast<int>(st.range(0));
  if (!setup(n)) return st.SkipWithError("set-up failed");
  for (auto _ : st) {
    if (WCD_CALL() != 0 || wfc_rcnt(WF_KW_CDAW) != n) {
      st.SkipWithError("check failed");
      g_failed = true;
      return;
    }
  }
  st.counters["piers"] = n;
  st.counters["ng"] = static_cast<double>(wfc_rcnt(WF_KW_CDAWN));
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
  print_growth(rep, "BM_Check/1000", "BM_Check/10000", 1000, 10000, "pier");
  benchmark::Shutdown();
  wcd_reset();
  calc_start_reset();
  elms_free();
  return g_failed ? 2 : 0;
}
