// The road of one calculation, timed by program and pass, on sample 3 (the family house of
// samples/sample3.txt, made here with the test builder: the same spans, walls, openings,
// beams and floors) and on a 20 x 20-span 3-storey building with walls on every 5th grid line:
// the input program's load, its data check, the model generation's passes and the engine's
// eleven stages, each on its own, with the programs' sync rule (one sync before the completion
// bits). For each it prints the wall time, the bytes and files of work files written and the
// syncs; then the share of the time a plain write of as many bytes in as many files, one sync
// and a read of them back takes (the baseline, measured in the same run), the ratio of the
// road's time to that baseline, the time per element and the process's peak memory. A third building, 20 x 20
// spans with a wall on every edge, has more wall columns than the member-load files hold: its
// floor division must stop with the count message and leave the floors incomplete.
// Exit code 2 when a road cannot be set up or does not end as it must.
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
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
#include "bench/road/road_steps.h"
#include "bench/setup_check.h"

void plan_bind_all();

namespace {

using clock_type = std::chrono::steady_clock;
using namespace kobu_test;

struct phase {
  const char* program;
  const char* pass;
  double seconds = 0;
  int64_t bytes = 0;
  int64_t files = 0;  // files written
  int64_t syncs = 0;
};

template <class F>
phase timed(const char* program, const char* pass, F&& f) {
  phase p{program, pass};
  const plat_fault_counts c0 = plat_fault_counters();
  const auto t0 = clock_type::now();
  f();
  p.seconds = std::chrono::duration<double>(clock_type::now() - t0).count();
  const plat_fault_counts c1 = plat_fault_counters();
  p.bytes = c1.bytes_written - c0.bytes_written;
  p.files = c1.files_written - c0.files_written;
  p.syncs = c1.calls[PLAT_CALL_SYNC] - c0.calls[PLAT_CALL_SYNC];
  return p;
}

// Seconds of a plain write of n bytes into files new files, one sync of them all, and a read
// of each back (the baseline: what the road's file traffic costs at the least); the benchmark
// ends when the baseline cannot be measured.
double plain_io(const std::string& dir, int64_t n, int64_t files) {
  if (files < 1) files = 1;
  const size_t each = static_cast<size_t>(std::max<int64_t>(1, n / files));
  std::vector<char> buf(each, 1);
  const std::string base = dir + "/plain";
  const auto t0 = clock_type::now();
  for (int64_t i = 0; i < files; ++i) {
    const std::string path = base + std::to_string(i) + ".dat";
    FILE* f = std::fopen(path.c_str(), "wb");
    bench_require(f != nullptr, "the baseline file " + path + " cannot be made");
    const bool written = std::fwrite(buf.data(), 1, buf.size(), f) == buf.size();
    bench_require(std::fclose(f) == 0 && written, "the baseline file " + path + " cannot be written");
  }
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  bench_require(fd >= 0 && ::syncfs(fd) == 0, "the baseline files in " + dir + " cannot be synced");
  ::close(fd);
  for (int64_t i = 0; i < files; ++i) {
    const std::string path = base + std::to_string(i) + ".dat";
    FILE* f = std::fopen(path.c_str(), "rb");
    bench_require(f != nullptr && std::fread(buf.data(), 1, buf.size(), f) == buf.size(),
                  "the baseline file " + path + " cannot be read back");
    std::fclose(f);
  }
  const double s = std::chrono::duration<double>(clock_type::now() - t0).count();
  for (int64_t i = 0; i < files; ++i) std::filesystem::remove(base + std::to_string(i) + ".dat");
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
  const size_t log0 = run_log().size();
  std::vector<phase> ph;
  const road_steps::generated_model g = road_steps::generate(b, slot, [&](const char* program, const char* pass, auto&& f) {
    ph.push_back(timed(program, pass, f));
  });
  if (!g.error.empty()) bench_setup_failed(std::string(title) + ": " + g.error);
  const int found = g.found;
  const int32_t elements = g.elements;
  const bool generated = g.generated;
  const std::string runlog = run_log().substr(log0);
  wfc_project_set(slot);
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
  int64_t bytes = 0, files = 0, syncs = 0;
  std::printf("\n%s (%d findings of the check, %d elements)\n", title, found, elements);
  std::printf("  %-9s %-18s %10s %12s %6s %6s\n", "program", "pass", "ms", "bytes", "files", "syncs");
  for (const phase& x : ph) {
    std::printf("  %-9s %-18s %10.2f %12lld %6lld %6lld\n", x.program, x.pass, x.seconds * 1e3,
                static_cast<long long>(x.bytes), static_cast<long long>(x.files), static_cast<long long>(x.syncs));
    total += x.seconds;
    bytes += x.bytes;
    files += x.files;
    syncs += x.syncs;
  }
  if (stage0) std::printf("  %-9s %-18s %s\n", "kobuwork", "stage 0", stage0);
  const double io = plain_io(dir, bytes, files);
  std::printf("  road %.2f ms, %lld bytes in %lld files written with %lld syncs; a plain write of as many "
              "files, one sync and a read of them (baseline) %.2f ms: file I/O share %.1f %%, road / baseline = %.1f\n",
              total * 1e3, static_cast<long long>(bytes), static_cast<long long>(files),
              static_cast<long long>(syncs), io * 1e3, total > 0 ? 100.0 * io / total : 0.0,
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
  // The generation and the engine sync their work files once, before the completion bits.
  wfc_sync_at_bits(true);
  int rc = road("sample 3: 2 storeys, 6 x 4 spans", road_steps::sample3(), 2, dir);
  rc |= road("20 x 20 spans, 3 storeys, walls on every 5th line", road_steps::big(5), 3, dir);
  rc |= road("20 x 20 spans, 3 storeys, walls on every line (past the capacities)", road_steps::big(1), 4,
             dir, true);
  if (rc) std::fprintf(stderr, "benchmark failed: a road did not end as it must (see above)\n");
  return rc ? 2 : 0;
}
