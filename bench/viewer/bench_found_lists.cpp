// Building the foundation lists in this process: on sample 4 (strip footings under a concrete
// storey), calculated by the installed main job of this build in a scratch root, and on a
// fixture of 200 pile footings written with the foundation stage's record layouts into the
// same project (pile lists, pile counts, head moments, section checks, footing torsion, the
// sharing of the horizontal forces). For each it prints the records of the files the lists
// read, the time of one build of every item, the time of one plain read of all those files
// through the record store (the baseline, measured in the same run) and their ratio, and
// each item's time: a ratio that grows with the piles would say that a list reads its files
// over and over. Exit code 2 when the suite cannot be installed, the job fails or the viewer
// cannot start.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/setup_check.h"
#include "bench/viewer/bench_time.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/found.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/memload.h"
#include "common/recfile/records/pile.h"
#include "common/recfile/records/project.h"
#include "tests/support/job_spawn.h"
#include "tests/support/temp_root.h"
#include "viewer/core/ctx.h"
#include "viewer/lists/pile_nm.h"
#include "viewer/page/calout.h"
#include "viewer/print/prnjob.h"
#include "viewer/shell/startup.h"
#include "viewer/shell/view_main.h"

namespace {

// The items of a run and the files they read.
struct item_set {
  const char* title;
  std::vector<int16_t> items;
  std::vector<int> files;
};

void measure(const item_set& s) {
  viewer_reset();
  view_bind();
  bench_require(view_startup("1") == 0, std::string(s.title) + ": the viewer does not start");
  int32_t records = 0, lines = 0, built = 0;
  size_t bytes = 0;
  for (int f : s.files) {
    records += std::max(0, wfc_rcnt(f));
    bytes += static_cast<size_t>(std::max(0, wfc_rcnt(f))) * static_cast<size_t>(std::max(0, wfc_recsize(f)));
  }
  for (int16_t item : s.items)
    if (Call_calout(CALOUT_BUILD, item) == 0) {
      ++built;
      lines += view_page(item)->dnt;
    }
  bench_require(built > 0, std::string(s.title) + ": no item was built");
  constexpr int kReps = 5;
  const double build = fastest(kReps, [&] {
    for (int16_t item : s.items) Call_calout(CALOUT_BUILD, item);
  });
  std::vector<char> buf(bytes + 1);
  const double read = fastest(kReps, [&] {
    wfc_closeall();
    for (int f : s.files) {
      const int32_t n = wfc_rcnt(f);
      if (n > 0) wfc_read(f, 0, n, buf.data(), buf.size());
    }
  });
  std::printf("\n%s\n", s.title);
  std::printf("  %zu items, %d built, %d lines; %d records (%zu bytes) in their %zu files\n", s.items.size(), built,
              lines, records, bytes, s.files.size());
  std::printf("  build of every item %.2f ms; one plain read of the files (baseline) %.2f ms; "
              "build / baseline = %.1f\n",
              build * 1e3, read * 1e3, read > 0 ? build / read : 0.0);
  for (int16_t item : s.items) {
    const double t = fastest(kReps, [&] { Call_calout(CALOUT_BUILD, item); });
    std::printf("    item %3d: %5d lines %8.3f ms\n", item, view_page(item)->dnt, t * 1e3);
  }
  view_model_free();
  viewer_reset();
  wfc_closeall();
}

template <class T>
void write_all(int file, const std::vector<T>& recs) {
  wfc_clear(file);
  bench_require(wfc_writ(file, 0, static_cast<int32_t>(recs.size()), recs.data()) >= 0,
                "the fixture cannot be written");
}

// 200 pile footings: 10 pile lists, 200 foundation entries on them, their pile counts, head
// moments, section checks and footing checks, in 20 horizontal resistance groups.
void pile_fixture() {
  constexpr int kPiles = 200;
  std::vector<ftpil_rec> lists(10);
  for (size_t i = 0; i < lists.size(); ++i) {
    std::snprintf(lists[i].name, sizeof lists[i].name, "P%zu", i + 1);
    lists[i].group[0] = 1;
    for (int j = 0; j < FTPIL_SIZES; ++j) lists[i].size[0][j].dia = 300.0f + 50.0f * j;
  }
  write_all(WF_FTPIL, lists);
  std::vector<ftpind_rec> counts(10);
  for (ftpind_rec& c : counts) c.total = 4;
  write_all(WF_FTPIND, counts);
  std::vector<kslist_rec> ks(kPiles);
  std::vector<s_kihon_rec> sk(kPiles);
  std::vector<fts_sui_rec> sui(kPiles);
  std::vector<k_psan_rec> ps(kPiles);
  std::vector<ftoutp_rec> out(kPiles);
  for (int i = 0; i < kPiles; ++i) {
    const size_t k = static_cast<size_t>(i);
    std::snprintf(ks[k].name, sizeof ks[k].name, "K%d", i + 1);
    ks[k].grp = static_cast<int16_t>(i % 10 + 1);
    ks[k].s_ahon = ks[k].grp;
    ks[k].column[0] = static_cast<int16_t>(i + 1);
    ks[k].percent[0] = 100;
    std::memcpy(sk[k].name, ks[k].name, 8);
    sk[k].ksl = static_cast<int16_t>(i + 1);
    std::memcpy(sui[k].name, ks[k].name, 8);
    sui[k].sui_no = static_cast<int16_t>(i % 20 + 1);
    sui[k].lst_no = ks[k].grp;
    sui[k].resisting[0][0] = sui[k].resisting[1][0] = 4;
    sui[k].L = 12.0f + static_cast<float>(i % 3);
    sui[k].all_shear[0][0] = sui[k].all_shear[1][0] = 5.0f;
    std::memcpy(ps[k].name, ks[k].name, 8);
    ps[k].kind[0] = static_cast<uint8_t>(i % 4 == 0 ? 5 : 1);
    std::memcpy(out[k].name, ks[k].name, 8);
  }
  write_all(WF_KSLIST, ks);
  write_all(WF_S_KIHON, sk);
  write_all(WF_FTS_SUI, sui);
  write_all(WF_K_PSAN, ps);
  write_all(WF_FTOUTP, out);
  wfc_closeall();
}

// The N-M diagram of 200 piles with three sections each, in X and Y: the whole drawing onto a
// print job against the capacity curves alone (the section routine calls behind them).
void pile_nm_bench() {
  constexpr int kPiles = 200, kCases = 3;
  std::vector<k_psan_rec> ps;
  const int kinds[4] = {1, 3, 4, 5};
  for (int i = 0; i < kPiles * kCases; ++i) {
    k_psan_rec p{};
    p.kind[0] = static_cast<uint8_t>(kinds[i % 4]);
    p.D[0] = 300.0f + 10.0f * static_cast<float>(i / 4);  // a condition of its own
    p.t[0] = p.kind[0] == 1 ? 60.0f : 9.0f;
    p.ts[0] = 9.0f;
    const auto put = [&p](size_t off, float v) { std::memcpy(reinterpret_cast<char*>(&p) + off, &v, sizeof v); };
    put(148, 5), put(160, 30), put(72, 4), put(100, 1000), put(124, 120000);  // PHC
    put(208, 140), put(220, 235), put(64, 30000), put(68, 205000);            // pipes, SC
    put(1080, 60), put(1040, 8), put(1056, 195);                              // cast in place
    p.dt = 15;
    put(508, 500), put(616, 60);
    ps.push_back(p);
  }
  write_all(WF_K_PSAN, ps);
  wfc_closeall();
  viewer_reset();
  view_bind();
  bench_require(view_startup("1") == 0, "N-M diagram: the viewer does not start");
  const std::string pdf = "C:\\KOBU\\BENCHNM.PDF";
  const double draw = fastest(1, [&] {
    bench_require(prn_start_job(pdf, 1, 0, "3.10", 9, "", 0) == 0, "N-M diagram: no print job");
    bench_require(draw_pile_nm(true, 247, 0) == 0, "N-M diagram: the drawing failed");
    prn_end_job(0);
  });
  size_t points = 0;
  const double curves = fastest(1, [&] {
    for (int d = 0; d < 2; ++d)
      for (const pile_nm_cond& c : pile_nm_conditions(ps, d)) points += pile_nm_curve_of(ps[static_cast<size_t>(c.first)]).pts.size();
  });
  std::printf("\nN-M diagram of %d piles x %d sections x 2 directions (%zu curve points)\n", kPiles, kCases, points);
  std::printf("  drawing onto a print job %.1f ms; the capacity curves alone %.1f ms; drawing / curves = %.1f\n",
              draw * 1e3, curves * 1e3, curves > 0 ? draw / curves : 0.0);
  viewer_reset();
}

}  // namespace

int main() {
  kobu_test::TempRoot root;
  const std::string inst = root.host() + "/c/KOBU";
  bench_require(kobu_test::spawn_job({KOBU_CMAKE, "--install", KOBU_BUILD_DIR, "--prefix", inst}, {},
                                     root.host() + "/install.txt") == 0,
                "the suite cannot be installed");
  const int job = kobu_test::spawn_job({inst + "/kobujob", inst + "/samples/sample4.txt"},
                                       {"KOBU_ROOT=" + root.host(), "KOBU_DEADLINE=300"}, root.host() + "/job.txt");
  bench_require(job == 0, "the main job failed on sample 4");
  bench_require(wfc_ini_read() == 0 && wfc_project_set(1) == 0, "the project of sample 4 cannot be opened");
  measure({"sample 4: strip footings under a concrete storey",
           {212, 215, 220, 255, 256, 257, 258},
           {WF_FTKYOPI, WF_KSLIST, WF_FTPIL, WF_FTPIND, WF_FTFTIN, WF_MCONC, WF_MTETSU, WF_WKAI, WF_T_DKISO,
            WF_KW_BETAN, WF_KW_BTSN, WF_KW_BTBN}});
  bench_require(wfc_project_set(1) == 0, "the project cannot be opened again");
  pile_fixture();
  measure({"200 pile footings (fixture)",
           {211, 213, 215, 240, 242, 243, 244, 248, 249, 250},
           {WF_FTPIL, WF_FTPIND, WF_KSLIST, WF_FTFTIN, WF_SISIN_MAST, WF_S_KIHON, WF_FTS_SUI, WF_K_PSAN,
            WF_FTOUTP}});
  pile_nm_bench();
  return 0;
}
