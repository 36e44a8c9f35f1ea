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
// Then the same road through the installed programs, each run as its own process, on sample 3
// and on the 3-storey building of 10 x 10 and 20 x 20 spans (four times the cells): this build
// is installed into a fresh root, each building is made there with the test builder through
// the real saves, and KOBU (load, data check, save), kobuplan, kobuwork (each stage alone,
// then all eleven in one run) and kobuview (the submission document) run on it, five times on
// a project made afresh each time. For each it prints the median wall and CPU time and peak
// memory of the process, the road's time against a plain write, sync and read of the files the
// road leaves, and the growth exponent of each program and stage in the elements between the
// two buildings, from the medians.
// Exit code 2 when a road cannot be set up or does not end as it must.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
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
#include "platform/plat_path.h"
#include "platform/plat_text.h"
#include "tests/support/building.h"
#include "tests/support/scratch_project.h"
#include "bench/road/road_steps.h"
#include "bench/setup_check.h"

extern char** environ;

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

// ---- The road through the installed programs ----------------------------------------------

// One program run as a process: wall and CPU seconds, peak memory, exit code (128 + signal
// when a signal ended it, -1 when it could not be started).
struct child_run {
  double wall = 0, cpu = 0;
  double peak_mb = 0;
  int code = -1;
};

// Runs args[0] with the caller's environment but its KOBU_* and DISPLAY variables, plus env;
// its output into the host file out.
child_run run_child(const std::vector<std::string>& args, const std::vector<std::string>& env,
                    const std::string& out) {
  std::vector<std::string> all = env;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "KOBU_", 5) != 0 && std::strncmp(*e, "DISPLAY=", 8) != 0) all.push_back(*e);
  std::vector<char*> envp, argv;
  for (std::string& e : all) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> a = args;
  for (std::string& x : a) argv.push_back(x.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&fa, 1, 2);
  child_run r;
  pid_t pid = 0;
  const auto t0 = clock_type::now();
  const int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) return r;
  int status = 0;
  rusage ru{};
  while (wait4(pid, &status, 0, &ru) < 0 && errno == EINTR) {
  }
  r.wall = std::chrono::duration<double>(clock_type::now() - t0).count();
  r.cpu = static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
          static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) * 1e-6;
  r.peak_mb = static_cast<double>(ru.ru_maxrss) / 1024.0;
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return r;
}

// The installed suite of this build in a root of its own (host folder), its settings chain
// the test builder's (installation C:\KOBU, data root C:\DATA).
struct installation {
  std::string root, inst, out;
};

installation install_suite(const std::string& scratch) {
  installation in;
  in.root = scratch + "/installed";
  in.inst = in.root + "/c/KOBU";
  in.out = scratch + "/child.txt";
  std::filesystem::create_directories(in.root);
  const child_run r = run_child({KOBU_CMAKE, "--install", KOBU_BUILD_DIR, "--prefix", in.inst}, {}, in.out);
  if (r.code != 0) {
    std::ifstream f(in.out);
    std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    bench_setup_failed("this build cannot be installed into " + in.inst + ": " + text);
  }
  plat_set_root(in.root);
  if (std::string e = install_layout(); !e.empty()) bench_setup_failed("installed settings: " + e);
  return in;
}

// A run script written as a host file of the installation; its host path.
std::string script_file(const installation& in, const std::string& name, const std::string& text) {
  const std::string path = in.inst + "/BENCH_" + name + ".TXT";
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// One timed step of a road through the programs.
struct process_step {
  std::string program, step;
  child_run run;
};

// The pages of a PDF: the largest /Count of its page tree's nodes; -1 when it is none.
int pdf_pages(const std::string& host) {
  std::ifstream f(host, std::ios::binary);
  const std::string pdf((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  if (pdf.rfind("%PDF", 0) != 0) return -1;
  int pages = -1;
  for (size_t p = pdf.find("/Type /Pages"); p != std::string::npos; p = pdf.find("/Type /Pages", p + 1)) {
    const size_t end = pdf.find(">>", p), c = pdf.find("/Count ", p);
    if (c != std::string::npos && (end == std::string::npos || c < end)) pages = std::max(pages, std::atoi(pdf.c_str() + c + 7));
  }
  return pages;
}

// What a road through the programs measured.
struct process_road {
  int32_t elements = 0;
  std::vector<process_step> steps;
  double road_wall = 0;  // KOBU, kobuplan, kobuwork with all stages in one run, kobuview
  int64_t bytes = 0, files = 0;  // what the road leaves in the project folder
  // Each stage's own wall and processor time in the run of all eleven, as the engine records
  // it (seconds; a stage repeated after the bending return counts both times).
  double stage[CALC_STAGES] = {}, stage_cpu[CALC_STAGES] = {};
};

// The stage times the engine recorded ("stage S done MS ms CPU cpu LABEL") in the record from
// byte `from` on, added into t and cpu (seconds).
void recorded_stages(const std::string& record, size_t from, double (&t)[CALC_STAGES], double (&cpu)[CALC_STAGES]) {
  std::ifstream f(record, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  for (size_t p = from; p < text.size();) {
    size_t q = text.find('\n', p);
    if (q == std::string::npos) q = text.size();
    int stage = -1;
    double ms = 0, c = 0;
    char outcome[8];
    if (std::sscanf(text.substr(p, q - p).c_str(), "stage %d %7s %lf ms %lf cpu", &stage, outcome, &ms, &c) == 4 &&
        stage >= 0 && stage < CALC_STAGES) {
      t[stage] += ms / 1e3;
      cpu[stage] += c / 1e3;
    }
    p = q + 1;
  }
}

// The road of building b in project slot through the installed programs, on a project made
// afresh. The failures end the benchmark (exit code 2) with the step and its output.
process_road road_processes(const installation& in, const char* title, const building& b, int16_t slot) {
  process_road pr;
  char dir[160];
  wfc_project_dir(slot, dir, sizeof dir);
  plat_host_remove_tree(plat_host_path(dir));
  if (std::string e = road_steps::make_building(b, slot); !e.empty()) bench_setup_failed(std::string(title) + ": " + e);
  wfc_bukno(slot);  // the current project of every program
  const std::string record = in.root + "/record.txt";
  std::filesystem::remove(record);
  auto run = [&](const char* program, const std::string& step, std::vector<std::string> args,
                 const std::string& script) {
    std::vector<std::string> env = {"KOBU_ROOT=" + in.root, "KOBU_RECORD=" + record};
    if (!script.empty()) env.push_back("KOBU_SCRIPT=" + script);
    args.insert(args.begin(), in.inst + "/" + program);
    const child_run r = run_child(args, env, in.out);
    if (r.code != 0) {
      std::ifstream f(in.out);
      std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
      if (text.size() > 2000) text = text.substr(text.size() - 2000);
      bench_setup_failed(std::string(title) + ": " + program + " (" + step + ") ended with " +
                         std::to_string(r.code) + ":\n" + text);
    }
    pr.steps.push_back({program, step, r});
    return r;
  };
  auto bits = [&] {
    wfc_project_set(slot);
    const auto ccpm = wfc_read_all<ccpm_rec>(WF_CCPM);
    wfc_closeall();
    return ccpm.empty() ? 0 : ccpm[0].done;
  };
  // The input program on the project: title, project list, command 52, end, save.
  pr.road_wall += run("KOBU", "load, check, save", {},
                      script_file(in, "CHECK", "key Enter\nkey Enter\nmenu 6 0\nkey Esc\nanswer yes\n")).wall;
  pr.road_wall += run("kobuplan", "model generation", {"1"}, "").wall;
  if (!(bits() & CCPM_FLOORS)) bench_setup_failed(std::string(title) + ": the model generation did not complete");
  wfc_project_set(slot);
  pr.elements = wfc_rcnt(WF_WL_ELM);
  wfc_closeall();
  // Each stage alone, as the Computation dialog runs a single ticked stage; then all eleven.
  auto ticks = [](int only) {
    std::string t;
    for (int s = 0; s < CALC_STAGES; ++s)
      t += "dlg_tick COMPUTATION " + std::to_string(1001 + s) + (only < 0 || only == s ? " on\n" : " off\n");
    return t + "dlg_press COMPUTATION 1\nanswer ok\n";
  };
  for (int s = 0; s < CALC_STAGES; ++s) {
    run("kobuwork", "stage " + std::to_string(s) + " alone", {"1"}, script_file(in, "STAGE", ticks(s)));
    const int32_t bit = ccpm_stage_bits(s);
    if (s < 10 && (bits() & bit) != bit)
      bench_setup_failed(std::string(title) + ": engine stage " + std::to_string(s) + " stopped (WCOMP.LOG says why)");
  }
  const size_t before_all = std::filesystem::exists(record) ? std::filesystem::file_size(record) : 0;
  pr.road_wall += run("kobuwork", "stages 0-10 in one run", {"1"}, script_file(in, "ALL", ticks(-1))).wall;
  recorded_stages(record, before_all, pr.stage, pr.stage_cpu);
  const std::string dump = std::string(plat_host_path(dir)) + "/VIEWJOB.TXT";
  pr.road_wall += run("kobuview", "submission document", {std::to_string(slot)},
                      script_file(in, "VIEW", "select submission 1\nprint submission\ndump \"" + dump +
                                                  "\"\nclose 0\n")).wall;
  // The document the viewer printed, named in the record.
  std::ifstream rec(record);
  std::string line, pdf;
  while (std::getline(rec, line))
    if (line.rfind("kobuview printed ", 0) == 0) pdf = plat_host_path(plat_utf8_to_cp932(line.substr(17)));
  const int pages = pdf.empty() ? -1 : pdf_pages(pdf);
  if (pages < 1) bench_setup_failed(std::string(title) + ": the viewer printed no document");
  pr.steps.back().step += " (" + std::to_string(pages) + " pages)";
  // What the road leaves in the project folder, for the baseline.
  for (const auto& e : std::filesystem::directory_iterator(plat_host_path(dir)))
    if (e.is_regular_file()) pr.bytes += static_cast<int64_t>(e.file_size()), ++pr.files;
  return pr;
}

double median_of(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The road of building b run `runs` times through the installed programs, each on a project
// made afresh; printed and returned as the median of each step's wall and CPU time, peak
// memory and the road's time (a single run's times swing with the machine's load).
process_road median_road(const installation& in, const char* title, const building& b, int16_t slot, int runs) {
  std::vector<process_road> all;
  for (int r = 0; r < runs; ++r) all.push_back(road_processes(in, title, b, slot));
  process_road m = all.front();
  for (size_t i = 0; i < m.steps.size(); ++i) {
    std::vector<double> wall, cpu, peak;
    for (const process_road& p : all) {
      wall.push_back(p.steps[i].run.wall);
      cpu.push_back(p.steps[i].run.cpu);
      peak.push_back(p.steps[i].run.peak_mb);
    }
    m.steps[i].run.wall = median_of(wall);
    m.steps[i].run.cpu = median_of(cpu);
    m.steps[i].run.peak_mb = median_of(peak);
  }
  std::vector<double> road;
  for (const process_road& p : all) road.push_back(p.road_wall);
  m.road_wall = median_of(road);
  for (int st = 0; st < CALC_STAGES; ++st) {
    std::vector<double> t, c;
    for (const process_road& p : all) t.push_back(p.stage[st]), c.push_back(p.stage_cpu[st]);
    m.stage[st] = median_of(t);
    m.stage_cpu[st] = median_of(c);
  }
  std::printf("\n%s through the installed programs (%d elements), each program a process; the median of %d "
              "runs, each on a project made afresh\n", title, m.elements, runs);
  std::printf("  %-9s %-36s %10s %10s %8s\n", "program", "step", "wall ms", "cpu ms", "peak MB");
  for (const process_step& x : m.steps)
    std::printf("  %-9s %-36s %10.1f %10.1f %8.1f\n", x.program.c_str(), x.step.c_str(), x.run.wall * 1e3,
                x.run.cpu * 1e3, x.run.peak_mb);
  std::printf("  each stage's own time in the run of all eleven, as the engine records it (wall / CPU ms):");
  for (int st = 0; st < CALC_STAGES; ++st) std::printf(" %d: %.1f / %.1f", st, m.stage[st] * 1e3, m.stage_cpu[st] * 1e3);
  std::printf("\n");
  const double io = plain_io(scratch_project(), m.bytes, m.files);
  std::printf("  road (KOBU, kobuplan, kobuwork with all stages in one run, kobuview) %.1f ms (runs:", m.road_wall * 1e3);
  for (double t : road) std::printf(" %.0f", t * 1e3);
  std::printf("); a plain write of the %lld files of %lld bytes it leaves, one sync and a read of them "
              "(baseline) %.1f ms: road / baseline = %.1f\n",
              static_cast<long long>(m.files), static_cast<long long>(m.bytes), io * 1e3,
              io > 0 ? m.road_wall / io : 0.0);
  return m;
}

// The growth exponent of every step between the two roads (log of the time ratio over log of
// the element ratio): 1 for time linear in the elements.
void growth(const process_road& a, const process_road& b) {
  std::printf("\ngrowth exponent in the elements from %d to %d elements (x%.2f; the medians' wall and CPU time; "
              "1 is linear, target at most 1.15):\n",
              a.elements, b.elements, static_cast<double>(b.elements) / std::max(1, a.elements));
  const double le = std::log(static_cast<double>(b.elements) / std::max(1, a.elements));
  auto ex = [&](double x, double y) { return x > 0 && y > 0 && le > 0 ? std::log(y / x) / le : 0.0; };
  for (size_t i = 0; i < a.steps.size() && i < b.steps.size(); ++i)
    std::printf("  %-9s %-36s %6.2f %6.2f\n", b.steps[i].program.c_str(), b.steps[i].step.c_str(),
                ex(a.steps[i].run.wall, b.steps[i].run.wall), ex(a.steps[i].run.cpu, b.steps[i].run.cpu));
  std::printf("  %-9s %-36s %6.2f\n", "road", "", ex(a.road_wall, b.road_wall));
  std::printf("  each stage's own time in the run of all eleven, as the engine records it (without the "
              "program's start and its load of the model):\n");
  for (int st = 0; st < CALC_STAGES; ++st)
    std::printf("  %-9s %-36s %6.2f %6.2f\n", "kobuwork", ("stage " + std::to_string(st)).c_str(),
                ex(a.stage[st], b.stage[st]), ex(a.stage_cpu[st], b.stage_cpu[st]));
}

// The roads in this process: exit code 0 when they ended as they must, 2 otherwise.
int roads_in_process() {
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

}  // namespace

// Runs of each road through the programs, of which the medians are taken.
constexpr int kRuns = 5;

int main() {
  setenv("KOBU_SOURCE_DIR", KOBU_SOURCE, 0);  // master set m1 is built from the source tables
  // The roads in one process run in a child of their own, so that the programs started
  // afterwards do not inherit its memory (a started program's peak counts its parent's).
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid < 0) bench_setup_failed("no process for the roads in one process");
  if (pid == 0) {
    const int rc = roads_in_process();
    std::fflush(stdout);
    std::exit(rc);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return 2;
  // The same roads through the installed programs, each program a process.
  const std::string dir = scratch_project();
  bench_require(!dir.empty(), "no scratch project");
  const installation in = install_suite(dir);
  rusage self{};
  getrusage(RUSAGE_SELF, &self);
  std::printf("\nthe roads through the installed programs (a process's peak memory is at least the %.1f MB "
              "of this benchmark, which it inherits)\n", static_cast<double>(self.ru_maxrss) / 1024.0);
  median_road(in, "sample 3: 2 storeys, 6 x 4 spans", road_steps::sample3(), 1, kRuns);
  const process_road r10 =
      median_road(in, "10 x 10 spans, 3 storeys, walls on every 5th line", road_steps::big(5, 10), 2, kRuns);
  const process_road r20 =
      median_road(in, "20 x 20 spans, 3 storeys, walls on every 5th line", road_steps::big(5, 20), 3, kRuns);
  growth(r10, r20);
  return 0;
}
