// Building the result lists of the vertical and lateral analysis (the items of the loads,
// floor areas, stiffness, concrete walls, seismic loads and shears, drift, eccentricity and
// member forces) in this process, on sample 3 (made with the test builder) and on a
// 20 x 20-span 3-storey building with walls on every 5th grid line, each calculated here by
// the model generation and the engine. For each building it prints the records of the
// files the lists read, the time of one build of every item and the time of one plain read
// of all those files through the record store (the baseline, measured in the same run), their
// ratio, the time of reading the records one at a time as the lists do, and each item's time:
// a ratio growing with the building would say that the lists read their files over and over.
// Exit code 2 when a building cannot be calculated or the viewer cannot start on it.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/viewer/bench_buildings.h"
#include "bench/viewer/bench_time.h"
#include "common/recfile/records/elm.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/lateral.h"
#include "common/recfile/records/memload.h"
#include "common/recfile/records/seismic.h"
#include "common/recfile/records/stiffness.h"
#include "common/recfile/records/walldiv.h"
#include "common/recfile/records/wallforce.h"
#include "common/recfile/records/wallframe.h"
#include "engine/control/calc_main.h"
#include "engine/control/driver.h"
#include "platform/plat_file.h"
#include "platform/plat_path.h"
#include "platform/plat_text.h"
#include "tests/support/scratch_project.h"
#include "viewer/core/ctx.h"
#include "viewer/page/calout.h"
#include "viewer/shell/startup.h"
#include "viewer/shell/view_main.h"

namespace {

// The items of the result lists and the files they read (the element table for the column
// sums of the seismic loads, the joints for the member positions of the force tables).
const int16_t kItems[] = {99, 101, 103, 104, 106, 109, 115, 116, 117, 119, 120, 122, 123, 124, 125};
const int kFiles[] = {WF_KW_KJG, WF_KW_KJC,  WF_KW_SJW,  WF_KW_STOR, WF_KW_GOSTC, WF_KW_GOSTG, WF_KW_SUI,
                      WF_KW_JIS, WF_KW_2IAW, WF_KW_HEN,  WF_KW_GOU,  WF_KW_NEZI,  WF_KW_YOKO,  WF_KW_TATE,
                      WF_WT_CTL, WF_WT_ELM,  WF_KW_FOG,  WF_KW_FOW,  WF_KW_WFOG,  WF_KW_WFOW,  WF_WSPX,
                      WF_WSPY,   WF_WKAI,    WF_WKHAN2,  WF_WL_ELM,  WF_WTJT};

void lists(const char* title, const kobu_test::building& b, int16_t slot) {
  // The calculation summary, as the input program writes it after the engine (the lists of
  // the stiffness stage look at its stage marks).
  const road_steps::generated_model g = bench_buildings::calculated(title, b, slot);
  const auto ccpm = wfc_read_all<ccpm_rec>(WF_CCPM);
  // The member force tables need the stress stage (6); the lists before it, stages 0 to 5.
  for (int s = 0; s <= 6; ++s)
    bench_require(!ccpm.empty() && (ccpm[0].done & ccpm_stage_bits(s)) == ccpm_stage_bits(s),
                  std::string(title) + ": the engine stopped at stage " + std::to_string(s));
  wfc_closeall();

  viewer_reset();
  view_bind();
  bench_require(view_startup(std::to_string(slot).c_str()) == 0, std::string(title) + ": the viewer does not start");
  int32_t records = 0, lines = 0, built = 0;
  size_t bytes = 0;
  for (int f : kFiles) {
    records += std::max(0, wfc_rcnt(f));
    bytes += static_cast<size_t>(std::max(0, wfc_rcnt(f))) * static_cast<size_t>(std::max(0, wfc_recsize(f)));
  }
  for (int16_t item : kItems)
    if (Call_calout(CALOUT_BUILD, item) == 0) {
      ++built;
      lines += view_page(item)->dnt;
    }
  constexpr int kReps = 5;

  const double build = fastest(kReps, [] {
    for (int16_t item : kItems) Call_calout(CALOUT_BUILD, item);
  });
  std::vector<char> buf(bytes + 1);
  const double read = fastest(kReps, [&] {
    wfc_closeall();
    for (int f : kFiles) {
      const int32_t n = wfc_rcnt(f);
      if (n > 0) wfc_read(f, 0, n, buf.data(), buf.size());
    }
  });
  // The same records read one at a time, as the lists read them.
  const double each = fastest(kReps, [&] {
    wfc_closeall();
    for (int f : kFiles)
      for (int32_t r = 0; r < wfc_rcnt(f); ++r) wfc_read(f, r, 1, buf.data(), buf.size());
  });
  std::printf("\n%s: %d elements\n", title, g.elements);
  std::printf("  %zu items, %d built, %d lines; %d records (%zu bytes) in their %zu files\n", std::size(kItems),
              built, lines, records, bytes, std::size(kFiles));
  std::printf("  build of every item %.2f ms; one plain read of the files (baseline) %.2f ms; "
              "build / baseline = %.1f\n",
              build * 1e3, read * 1e3, read > 0 ? build / read : 0.0);
  std::printf("  the records read one at a time %.2f ms (x%.1f of the baseline); per item:\n", each * 1e3,
              read > 0 ? each / read : 0.0);
  for (int16_t item : kItems) {
    const double t = fastest(kReps, [&] { Call_calout(CALOUT_BUILD, item); });
    std::printf("    item %3d: %5d lines %8.3f ms\n", item, view_page(item)->dnt, t * 1e3);
  }
  view_model_free();
  viewer_reset();
  wfc_closeall();
}

}  // namespace

int main() { return bench_buildings::on_both(false, lists); }
