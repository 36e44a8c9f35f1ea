// The road of one calculation, timed by program and pass, on sample 3 (the family house of
// samples/sample3.txt, made here with the test builder: the same spans, walls, openings,
// beams and floors) and on a 20 x 20-span 3-storey building with walls on every 5th grid line:
// the input program's load, its data check, the model generation's passes and the engine's
// eleven stages, each on its own. For each it prints the wall time, the bytes of work files
// written, the share of the time a plain write and read of those bytes takes (the baseline,
// measured in the same run), the ratio of the road's time to that baseline, the time per
// element and the process's peak memory. A third building, 20 x 20
// spans with a wall on every edge, has more wall columns than the member-load files hold: its
// floor division must stop with the count message and leave the floors incomplete.
// Exit code 2 when a road cannot be set up or does not end as it must.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/model/model.h"
#include "common/recfile/recfile.h"
#include "engine/control/calc_main.h"
#include "engine/control/calc_start.h"
#include "engine/control/driver.h"
#include "input/check/check.h"
#include "input/shell/shell.h"
#include "input/tables/tables.h"
#include "modelgen/modelgen.h"
#include "platform/plat_file.h"
#include "tests/support/building.h"
#include "tests/support/scratch_project.h"
#include "bench/setup_check.h"

void plan_bind_all();

namespace {

using clock_type = std::chrono::steady_clock;
using namespace kobu_test;

building with_lists(building b) {
  b.masters = true;  // wall, floor and opening lists of master set m1
  glist_rec fb = named_record<glist_rec>("FB");
  fb.kind = 2, fb.width = 120, fb.depth = 450;
  glist_rec g1 = named_record<glist_rec>("G1");
  g1.kind = 1, g1.width = 120, g1.depth = 300;
  b.list(WF_GLIST, fb).list(WF_GLIST, g1);
  return b;
}

// Sample 3 as its run script enters it.
building sample3() {
  building b;
  b.name = "SAMPLE3";
  b.above = 2;
  b.xspans = {1820, 1820, 1365, 1820, 1820, 1365};
  b.yspans = {1820, 1820, 1820, 1820};
  b.heights = {2700, 2700};
  auto walls = [&](int z, bool beams) {
    auto put = [&](cell c) { beams ? b.beam(c, 1) : b.wall(c, 1); };
    for (int i = 0; i < 6; ++i) put(x_edge(i, 0, z)), put(x_edge(i, 4, z));
    for (int j = 0; j < 4; ++j) put(y_edge(0, j, z)), put(y_edge(6, j, z)), put(y_edge(3, j, z));
    for (int i = 0; i < 3; ++i) put(x_edge(i, 2, z));
  };
  walls(1, false);
  walls(2, false);
  walls(0, true);
  b.opening(x_edge(0, 0, 1), 2).opening(x_edge(4, 0, 1), 2).opening(x_edge(1, 4, 1), 2);
  b.opening(y_edge(6, 1, 1), 1).opening(y_edge(3, 0, 1), 4);
  b.beam(y_edge(3, 0, 1), 2);
  for (int z = 1; z <= 2; ++z)
    b.floor(panel(0, 0, z), panel(2, 1, z), 1).floor(panel(0, 2, z), panel(2, 3, z), 1)
        .floor(panel(3, 0, z), panel(5, 3, z), 1);
  return with_lists(b);
}

// 20 x 20 spans of 910, 3 storeys, walls on every edge of every `every`-th grid line and a
// floor on every walled bay of the upper levels, foundation beams under the ground storey.
building big(int every) {
  building b;
  b.name = every == 1 ? "FULL" : "BIG";
  b.above = 3;
  b.xspans.assign(20, 910);
  b.yspans.assign(20, 910);
  for (int z = 0; z <= 3; ++z)
    for (int j = 0; j <= 20; j += every)
      for (int i = 0; i < 20; ++i) {
        if (z == 0) b.beam(x_edge(i, j, z), 1).beam(y_edge(j, i, z), 1);
        else b.wall(x_edge(i, j, z), 1).wall(y_edge(j, i, z), 1);
      }
  for (int z = 1; z <= 3; ++z)
    for (int j = 0; j < 20; j += every)
      for (int i = 0; i < 20; i += every)
        b.floor(panel(i, j, z), panel(i + every - 1, j + every - 1, z), 1);
  return with_lists(b);
}

struct phase {
  const char* program;
  const char* pass;
  double seconds = 0;
  int64_t bytes = 0;
};

template <class F>
phase timed(const char* program, const char* pass, F&& f) {
  phase p{program, pass};
  const int64_t b0 = plat_fault_counters().bytes_written;
  const auto t0 = clock_type::now();
  f();
  p.seconds = std::chrono::duration<double>(clock_type::now() - t0).count();
  p.bytes = plat_fault_counters().bytes_written - b0;
  return p;
}

// Seconds of a plain write and read of n bytes (the baseline); the benchmark ends when the
// baseline cannot be measured.
double plain_io(const std::string& dir, int64_t n) {
  std::vector<char> buf(static_cast<size_t>(n > 0 ? n : 1), 1);
  const std::string path = dir + "/plain.dat";
  const auto t0 = clock_type::now();
  FILE* f = std::fopen(path.c_str(), "wb");
  bench_require(f != nullptr, "the baseline file " + path + " cannot be made");
  const bool written = std::fwrite(buf.data(), 1, buf.size(), f) == buf.size();
  bench_require(std::fclose(f) == 0 && written, "the baseline file " + path + " cannot be written");
  f = std::fopen(path.c_str(), "rb");
  bench_require(f != nullptr && std::fread(buf.data(), 1, buf.size(), f) == buf.size(),
                "the baseline file " + path + " cannot be read back");
  std::fclose(f);
  const double s = std::chrono::duration<double>(clock_type::now() - t0).count();
  std::filesystem::remove(path);
  return s;
}

// The run log of this process (the installation's WCOMP.LOG).
std::string run_log() {
  char inst[128];
  wfc_install_dir(inst, sizeof inst);
  std::string text;
  plat_file_read_all(std::string(inst) + "\\WCOMP.LOG", text);
  return text;
}

// The road of building b in project slot. past_capacity: the building's counts are beyond the
// member-load files, so that the floor division must stop. 0 when the road ended as it must.
int road(const char* title, const building& b, int16_t slot, const std::string& dir,
         bool past_capacity = false) {
  if (std::string e = make_project(b, slot); !e.empty()) bench_setup_failed(std::string(title) + ": " + e);
  const size_t log0 = run_log().size();
  wfc_project_set(slot);
  // The storey list and the per-storey records, as the input program makes them for a new
  // model (the engine's first stage reads them).
  bench_require(wekst_rebuild() == 0 && kai_names_sync() == 0 && kaibetsu_reset() == 0,
                std::string(title) + ": the storey records cannot be made");
  wfc_closeall();
  wfc_project_set(slot);
  plat_fault_clear();
  std::vector<phase> ph;
  int load = LOAD_OK, found = 0;
  ph.push_back(timed("KOBU", "input load", [&] { load = project_load(); }));
  bench_require(load == LOAD_OK, std::string(title) + ": the project does not load");
  ph.push_back(timed("KOBU", "data check", [&] { found = data_check(0); }));
  ph.push_back(timed("KOBU", "model save", [] { model_save(); }));
  model_free();
  wfc_closeall();
  plan_state* p = nullptr;
  ph.push_back(timed("kobuplan", "load", [&] { grid_load(); p = &plan(); }));
  ph.push_back(timed("kobuplan", "opening division", [] { plan_pass_run(PASS_WJ_KSET); grid_save(); }));
  // The completion bits as the generation driver sets them: walls after a whole wall
  // division, floors after whole floor passes on whole walls.
  ph.push_back(timed("kobuplan", "wall division", [&] {
    wall_split();
    plan_pass_run(PASS_KICNT_BUILD);
    if (!p->wall_incomplete) g_model.ccpm.done |= CCPM_WALLS;
    grid_save();
  }));
  ph.push_back(timed("kobuplan", "placement data", [] { plan_pass_run(PASS_PLACEMENT_DATA); }));
  ph.push_back(timed("kobuplan", "floor division x3", [&] {
    for (int16_t i = 0; i < 3; ++i) {
      p->floor_pass = i;
      wfc_env.err_suppress = i > 0 ? 1 : 0;
      plan_pass_run(PASS_WJ_MAIN);
      plan_pass_run(PASS_FLOOR_LOAD_PASS);
    }
    wfc_env.err_suppress = 0;
    if (!p->floor_incomplete && !p->wall_incomplete) g_model.ccpm.done |= CCPM_FLOORS;
    grid_save();
  }));
  const int32_t elements = wfc_rcnt(WF_WL_ELM);
  const std::string runlog = run_log().substr(log0);
  plan_reset();
  wfc_closeall();
  // The engine's first stage on a generated model, as its Computation dialog runs it.
  wfc_project_set(slot);
  const auto ccpm_before = wfc_read_all<ccpm_rec>(WF_CCPM);
  const bool generated = !ccpm_before.empty() && (ccpm_before[0].done & CCPM_FLOORS);
  wfc_closeall();
  // The engine's stages on the generated model, each on its own as the Computation dialog
  // runs them with every stage ticked. A stage whose completion bit stays clear is named.
  static const char* const kStage[CALC_STAGES] = {"stage 0",  "stage 1", "stage 2", "stage 3",
                                                  "stage 4",  "stage 5", "stage 6", "stage 7",
                                                  "stage 8",  "stage 9", "stage 10"};
  const char* stage0 = "not run: the model generation did not complete";
  std::vector<std::string> stopped;
  phase whole{"kobuwork", "stages 0-10"};
  if (generated) {
    stage0 = "not run: the model does not load";
    if (calc_model_load() == 0) {
      int16_t ticks[CALC_STAGES];
      for (int16_t& t : ticks) t = 1;
      for (int16_t s = 0; s < CALC_STAGES; ++s) {
        ph.push_back(timed("kobuwork", kStage[s], [&] { calc_stage_run(s, s, ticks); }));
        if (s == 10) break;  // the foundation stage has no completion bit
        const auto ccpm = wfc_read_all<ccpm_rec>(WF_CCPM);
        const int32_t bit = ccpm_stage_bits(s);
        if (ccpm.empty() || (ccpm[0].done & bit) != bit) {
          stopped.push_back(kStage[s]);
          break;  // the later stages need this one's results
        }
      }
      // Then all eleven again in one run, as the main job runs them (the bending return
      // repeats stages 6 and 7 only within such a run).
      if (stopped.empty()) whole = timed("kobuwork", "stages 0-10", [&] { calc_stage_run(0, 10, ticks); });
      model_release(g_model);
      stage0 = stopped.empty() || stopped[0] != "stage 0" ? nullptr : "not built (WCOMP.LOG)";
    }
    wfc_closeall();
  }

  double total = 0;
  int64_t bytes = 0;
  std::printf("\n%s (%d findings of the check, %d elements)\n", title, found, elements);
  std::printf("  %-9s %-18s %10s %12s\n", "program", "pass", "ms", "bytes");
  for (const phase& x : ph) {
    std::printf("  %-9s %-18s %10.2f %12lld\n", x.program, x.pass, x.seconds * 1e3,
                static_cast<long long>(x.bytes));
    total += x.seconds;
    bytes += x.bytes;
  }
  if (stage0) std::printf("  %-9s %-18s %s\n", "kobuwork", "stage 0", stage0);
  const double io = plain_io(dir, bytes);
  std::printf("  road %.2f ms, %lld bytes of work files written; a plain write and read of them "
              "(baseline) %.2f ms: file I/O share %.1f %%, road / baseline = %.1f\n",
              total * 1e3, static_cast<long long>(bytes), io * 1e3, total > 0 ? 100.0 * io / total : 0.0,
              io > 0 ? total / io : 0.0);
  if (whole.seconds > 0) {
    double alone = 0;
    for (const phase& x : ph)
      if (std::string(x.program) == "kobuwork") alone += x.seconds;
    std::printf("  the engine's eleven stages in one run as the main job runs them: %.2f ms, %lld bytes "
                "(each stage alone as above: %.2f ms)\n",
                whole.seconds * 1e3, static_cast<long long>(whole.bytes), alone * 1e3);
  }
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  std::printf("  %.3f ms per element; peak memory of the process so far %.1f MB\n",
              elements > 0 ? total * 1e3 / elements : 0.0, static_cast<double>(ru.ru_maxrss) / 1024.0);
  for (const std::string& st : stopped)
    std::printf("  the engine stopped at %s (its completion bit is clear; WCOMP.LOG says why)\n", st.c_str());
  if (past_capacity) {
    const size_t at = runlog.find("KICNT counts");
    if (generated || at == std::string::npos) {
      std::printf("  the counts beyond the member-load files did not stop the floor division\n");
      return 1;
    }
    std::printf("  stopped as it must: %s", runlog.substr(at, runlog.find('\n', at) + 1 - at).c_str());
  } else if (!generated || stage0) {
    std::printf("  the road did not complete\n");
    return 1;
  }
  return 0;
}

}  // namespace

int main() {
  setenv("KOBU_SOURCE_DIR", KOBU_SOURCE, 0);  // master set m1 is built from the source tables
  const std::string dir = scratch_project();
  bench_require(!dir.empty(), "no scratch project");
  // The builder's installation (C:\KOBU, data root C:\DATA) in the scratch root.
  if (std::string e = install_layout(); !e.empty()) bench_setup_failed("installation layout: " + e);
  plan_bind_all();
  calc_entries_bind();
  int rc = road("sample 3: 2 storeys, 6 x 4 spans", sample3(), 2, dir);
  rc |= road("20 x 20 spans, 3 storeys, walls on every 5th line", big(5), 3, dir);
  rc |= road("20 x 20 spans, 3 storeys, walls on every line (past the capacities)", big(1), 4,
             dir, true);
  if (rc) std::fprintf(stderr, "benchmark failed: a road did not end as it must (see above)\n");
  return rc ? 2 : 0;
}
