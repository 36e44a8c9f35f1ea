// Time of the pile horizontal step and the pile section design on a building with 200 pile
// footings of PHC piles (two pile lists, four load groups), per footing. The baseline, measured
// in the same run, reads and writes every footing's output record once through the store; the
// ratios say how many such record passes each step costs.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/ratio_reporter.h"
#include "bench/setup_check.h"
#include "common/recfile/recfile.h"
#include "engine/foundation/pile_allow.h"
#include "engine/foundation/pile_horiz.h"
#include "engine/foundation/pile_sect.h"
#include "engine/foundation/zcmft.h"
#include "tests/support/scratch_project.h"

namespace {

constexpr int kFootings = 200;

// Builds the whole input anew, on file and in memory. Each benchmark calls it ahead of its timed
// loop, and the library may enter a benchmark function several times while it settles the
// iteration count, so nothing may depend on what an earlier run left behind.
void setup() {
  bench_require(!kobu_test::scratch_project().empty(), "no scratch project");
  found_reset();
  std::vector<ftpil_rec> pl(2);
  for (int i = 0; i < 2; ++i) {
    pl[i].master = 1, pl[i].group[0] = 1, pl[i].entry[0] = 1, pl[i].kind_code[0] = PK_PHC_DRIVEN;
    // The two lists differ only in length (15 and 20) and, below, in inertia (106000 and 212000).
    pl[i].length = 15.0f + 5.0f * i, pl[i].head_fixity = 1.0f;
    ftpil_size_rec& k = pl[i].size[0][0];
    k.dia = 400, k.e_conc = 400, k.area = 879.6f, k.inertia = 106000.0f * (1 + i), k.kh = 3.0f;
  }
  std::vector<ftoutp_rec> out(kFootings);
  // The blank output records written here are the ones BM_FootingRecords reads, so the file must
  // hold kFootings of them.
  bench_require(wfc_clear(WF_FTPIL) == 0 && wfc_writ(WF_FTPIL, 0, 2, pl.data()) >= 0 &&
                    wfc_clear(WF_FTOUTP) == 0 && wfc_writ(WF_FTOUTP, 0, kFootings, out.data()) >= 0,
                "the pile lists and the footing records cannot be written");
  zcmft_rec& z = zcmft();
  z.outp_cnt = kFootings;
  bench_require(zcmft_alloc(1) == 0, "zcmft cannot be allocated");
  // Memory gets the same two lists as the file, so both sources agree. The tables can be filled
  // only after zcmft_alloc has succeeded.
  std::memcpy(z.plst.data, pl.data(), sizeof(ftpil_rec) * 2);
  for (int i = 0; i < 2; ++i) z.cgrp.data[i].cg = static_cast<uint8_t>(i + 1);
  // Inputs vary by footing in short cycles: f = 5 gets group 2, number 6, NL 65 and 3 piles. NL
  // runs from 60 to 66 and the pile count from 2 to 5.
  for (int f = 0; f < kFootings; ++f) {
    ftoutp_rec& o = z.outp.data[f];
    o.lflg = 1, o.grp = static_cast<int16_t>(1 + f % 2), o.shon = static_cast<int16_t>(f + 1);
    s_kihon_rec& s = z.skihon.data[f];
    s.NL = 60.0f + f % 7, s.inc[0] = 10.0f, s.inc[1] = -10.0f, s.Wf[0] = 4.0f;
    s.n[0] = static_cast<int16_t>(2 + f % 4), s.dia_no[0] = 1;
  }
  z.kyopi.data->pile_master = 1;
  // The numbers stored in the lists count from 1 and the tables from 0, so master 1, group 1,
  // entry 1 is the item at index 0 throughout.
  pmas_item& m = z.pmas2.data[0].groups[0].items[0];
  m.f[4] = 800.0f, m.f[0] = 40.0f, m.size(0, PMAS_THICK) = 65.0f;
  lbgrp_rec& g = z.lbgrp.data[0];
  g.gfig = 2, g.lg[0] = 1, g.lg[1] = 2, g.lbp[0] = 300.0f, g.lbp[1] = 250.0f;
}

void BM_PileHorizontal(benchmark::State& st) {
  setup();
  for (auto _ : st) pile_horizontal_calc(1);
  st.counters["footings"] = kFootings;
  // Counting footings as items makes the reported rate footings per second, whatever the number of
  // iterations.
  st.SetItemsProcessed(st.iterations() * kFootings);
}

void BM_PileSection(benchmark::State& st) {
  setup();
  // setup() has just reset the tables, so the horizontal step runs once, untimed, before the
  // design that follows it.
  pile_horizontal_calc(1);
  for (auto _ : st) pile_section_design(1);
  st.counters["footings"] = kFootings;
  st.SetItemsProcessed(st.iterations() * kFootings);
}

// The baseline: one iteration passes over all 200 records and writes each back as it was read, so
// the file's contents stay the same from pass to pass.
void BM_FootingRecords(benchmark::State& st) {
  setup();
  ftoutp_rec o{};
  for (auto _ : st)
    for (int32_t f = 0; f < kFootings; ++f)
      if (wfc_read(WF_FTOUTP, f, 1, &o, sizeof o) < 0 || wfc_writ(WF_FTOUTP, f, 1, &o) < 0)
        bench_setup_failed("a footing record cannot be read or written");
  st.SetItemsProcessed(st.iterations() * kFootings);
}

BENCHMARK(BM_FootingRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PileHorizontal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PileSection)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter rep;
  benchmark::RunSpecifiedBenchmarks(&rep);
  print_ratio(rep, "BM_PileHorizontal", "BM_FootingRecords", "step / one record pass");
  print_ratio(rep, "BM_PileSection", "BM_FootingRecords", "step / one record pass");
  benchmark::Shutdown();
  found_reset();
  return 0;
}
