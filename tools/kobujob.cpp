// Main job of a headless installation: the road of one calculation on a sample building.
//
//   kobujob [--trace] [SAMPLE]
//                        SAMPLE: host path of a run script of the input program that enters a
//                        building into an empty project (default: samples/sample3.txt of the
//                        installation); --trace (or KOBU_JOB_TRACE=1 in the environment) shows
//                        every line the programs write to their run logs while they run
//
// It lays out the settings chain under the root folder, takes the first empty project slot as
// the current project, and runs the input program three times: the sample's script enters the
// building, has its model generated (the engine that command 53 then starts is closed unrun,
// so that the engine runs once per job), lays out its roof with the roof program and edits its
// pile items with the pile master program (the lines of the sample marked "#@yane " and
// "#@kobufound ", which the input program skips as comments, are their run scripts) and saves
// it, the data check (command 52) writes
// CHECK.TXT, the calculation
// (command 53) starts the model generation program and the engine with every stage of the
// Computation dialog ticked. When the capacity stage stops (or the route asks for none), the
// engine runs again on the foundation stage alone. While the programs run, each engine stage
// is shown as it ends (its name, done or stopped, its time, from the engine's record of the
// run), and each step at its end; with --trace (or KOBU_JOB_TRACE=1) the new lines of the
// programs' run logs are shown too, as they come. Then the viewer starts on the project
// headless, prints the whole submission document (submission set 3 with the checks it leaves
// out where the answers of the specification rules do not require them: every chapter the
// stages that ran allow) to a PDF in the project folder and writes its job dump (VIEWJOB.TXT).
// At the end it prints a summary read from the project's work files: the check findings, how
// far generation and each engine stage got and why a stage stopped, the storey table, the
// axial forces at the lowest level against the loads entered and the weight the sample's
// comment expects, the roof's true area and weight against the comment's, the results a designer looks at first (road_results.h), the document's
// path and page count with every offered item it leaves out and why, the output items the
// viewer offers, and where the reports and the
// project folder are. Exit code 0 when every engine stage the route needs ran to its end and
// the document was printed; 1 when a program failed, the data check found errors, a stage
// the route needs stopped (a routine not part of the build, a failure, a foundation stage
// that found no foundation entry) or no document was printed. The last line says how the
// road ended and, when it failed, the first cause.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/memload/kj.h"
#include "common/memload/roofgeom.h"
#include "common/memload/yaned.h"
#include "common/model/model.h"
#include "common/recfile/check_texts.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/axial.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/limits.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/memload.h"
#include "common/recfile/records/model.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/yaned.h"
#include "platform/plat_env.h"
#include "platform/plat_file.h"
#include "platform/plat_path.h"
#include "platform/plat_process.h"
#include "platform/plat_text.h"
#include "tools/road_results.h"
#include "tools/settings_layout.h"
#include "viewer/core/items.h"

namespace {

using clock_type = std::chrono::steady_clock;

// The programs' run logs are shown line by line as they come (--trace, KOBU_JOB_TRACE=1).
bool g_trace = false;

// The road's own steps, each a run of the input program on the current project.
constexpr const char* kCheckScript =
    "# The data check: the title, the project, command 52, then saved and ended.\n"
    "key Enter\nkey Enter\nmenu 6 0\nkey Esc\nanswer yes\n";
constexpr const char* kCalcScript =
    "# The calculation: command 53 starts the model generation program and the engine.\n"
    "key Enter\nkey Enter\nmenu 6 1\nkey Esc\nanswer yes\n";
// The engine's Computation dialog: every stage ticked (the capacity and foundation stages
// start unticked), then run. The answer is for the message of a route that asks for no
// capacity check.
constexpr const char* kEngineScript =
    "dlg_tick COMPUTATION 1001 on\ndlg_tick COMPUTATION 1002 on\ndlg_tick COMPUTATION 1003 on\n"
    "dlg_tick COMPUTATION 1004 on\ndlg_tick COMPUTATION 1005 on\ndlg_tick COMPUTATION 1006 on\n"
    "dlg_tick COMPUTATION 1007 on\ndlg_tick COMPUTATION 1008 on\ndlg_tick COMPUTATION 1009 on\n"
    "dlg_tick COMPUTATION 1010 on\ndlg_tick COMPUTATION 1011 on\ndlg_press COMPUTATION 1\nanswer ok\n";
// The engine as the sample's own step starts it (the sample generates the model to enter
// members on its elements): its Computation dialog is closed unrun, so that the engine runs
// once per job, in the calculation step.
constexpr const char* kEngineCloseScript = "dlg_press COMPUTATION 2\n";
// The foundation stage on its own, as a designer runs it when the capacity stage stops
// before it: stages 0-9 unticked, the foundation ticked.
constexpr const char* kFoundationScript =
    "dlg_tick COMPUTATION 1001 off\ndlg_tick COMPUTATION 1002 off\ndlg_tick COMPUTATION 1003 off\n"
    "dlg_tick COMPUTATION 1004 off\ndlg_tick COMPUTATION 1005 off\ndlg_tick COMPUTATION 1006 off\n"
    "dlg_tick COMPUTATION 1007 off\ndlg_tick COMPUTATION 1008 off\ndlg_tick COMPUTATION 1009 off\n"
    "dlg_tick COMPUTATION 1010 off\ndlg_tick COMPUTATION 1011 on\ndlg_press COMPUTATION 1\n";

// A run log whose new lines are shown while a program runs.
struct log_tail {
  std::string win, tag;
  size_t seen = 0;
  std::vector<std::string> lines;  // every line shown (UTF-8)
  std::string last;                // the log as last read
  int64_t written = -1;            // its last-write time then
  bool read(std::string& text, int64_t& when) const {
    plat_file* f = plat_file_open(win, PLAT_READ);
    when = f ? plat_file_mtime(f) : -1;
    if (f) plat_file_close(f);
    return plat_file_read_all(win, text);
  }
  void mark() {
    std::string text;
    seen = read(text, written) ? text.size() : 0;
    last = std::move(text);
  }
  void show() {
    std::string text;
    int64_t when = -1;
    if (!read(text, when)) return;
    // A log only grows while its program writes it. One that is shorter, starts otherwise or
    // was written again without growing was started afresh by the next program (which may
    // have written as much as the one before, the same lines, between two looks).
    if (text.size() < seen || text.compare(0, seen, last, 0, seen) != 0 ||
        (when != written && text.size() == last.size()))
      seen = 0;
    last = text;
    written = when;
    size_t end = text.rfind('\n');
    if (end == std::string::npos || end + 1 <= seen) return;
    std::string fresh = text.substr(seen, end + 1 - seen);
    seen = end + 1;
    size_t p = 0;
    while (p < fresh.size()) {
      size_t q = fresh.find('\n', p);
      std::string line = fresh.substr(p, q - p);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty()) {
        lines.push_back(plat_cp932_to_utf8(line));
        if (g_trace) std::printf("    %s | %s\n", tag.c_str(), lines.back().c_str());
      }
      p = q + 1;
    }
    std::fflush(stdout);
  }
};

// Relative difference of the axial forces at the lowest level from the loads entered up to
// which equilibrium holds.
constexpr double kEquilibriumTolerance = 1e-4;
// The data check's code of a storey above ground with every wind-receiving area 0 while the
// design wind speed is set.
constexpr int16_t kNoWindArea = 58;

struct step_result {
  // "" for a normal end, else the wait status or why it did not start, and the first reason a
  // program of the step gave for not doing its job
  std::string status;
  double seconds = 0;
  // The engine's stages that stopped ("kobuwork: project N: stage S <label> stopped: <why>"):
  // the road goes on past them as a designer does; each stage is judged at its end by its
  // completion bit, with the engine's reason.
  std::vector<std::string> stops;
};

// The stage an engine's stop names, or -1 when the reason is not a stopped stage.
int stopped_stage(const std::string& failure) {
  if (failure.rfind("kobuwork: ", 0) != 0 || failure.find(" stopped: ") == std::string::npos) return -1;
  const size_t at = failure.find(": stage ");
  if (at == std::string::npos) return -1;
  const char* p = failure.c_str() + at + 8;
  char* end = nullptr;
  const long st = std::strtol(p, &end, 10);
  return end != p && *end == ' ' && st >= 0 && st <= 10 ? static_cast<int>(st) : -1;
}

// The reasons the programs gave for not doing their jobs ("failed <program>: <why>" lines
// of the record), from byte `from` of the record on.
std::vector<std::string> recorded_failures(const std::string& record_host, size_t from) {
  std::vector<std::string> out;
  std::string text;
  if (!plat_file_read_all_host(record_host, text) || from > text.size()) return out;
  for (size_t p = from; p < text.size();) {
    size_t q = text.find('\n', p);
    if (q == std::string::npos) q = text.size();
    const std::string line = text.substr(p, q - p);
    p = q + 1;
    if (line.rfind("failed ", 0) == 0) out.push_back(line.substr(7));
  }
  return out;
}

// Bytes the record holds now.
size_t record_size(const std::string& record_host) {
  std::string text;
  return plat_file_read_all_host(record_host, text) ? text.size() : 0;
}

// The engine's stage lines of the record ("stage S done|stopped MS ms CPU cpu LABEL"), shown as
// progress lines as they come, from byte `seen` on.
struct stage_tail {
  std::string host;
  size_t seen = 0;
  void show() {
    std::string text;
    if (!plat_file_read_all_host(host, text) || text.size() <= seen) return;
    const size_t end = text.rfind('\n');
    if (end == std::string::npos || end < seen) return;
    for (size_t p = seen; p <= end;) {
      const size_t q = text.find('\n', p);
      const std::string line = text.substr(p, q - p);
      p = q + 1;
      int stage = -1, at = 0;
      char outcome[8] = "";
      double ms = 0, cpu = 0;
      if (line.rfind("stage ", 0) != 0 ||
          std::sscanf(line.c_str(), "stage %d %7s %lf ms %lf cpu %n", &stage, outcome, &ms, &cpu, &at) != 4 ||
          at == 0)
        continue;
      std::printf("      stage %-2d %s: %s, %.1f ms (CPU %.1f ms)\n", stage, line.c_str() + at, outcome, ms, cpu);
    }
    seen = end + 1;
    std::fflush(stdout);
  }
};

// Run a program of the installation (its command line) with its run script (a host file,
// taken from env_name), showing the engine's stages as they end (and the logs' new lines
// under --trace) while it runs. A program that ends
// non-zero, or one it started that says it did not do its job, fails the step with the
// first reason recorded.
step_result run_program(const std::string& inst, const std::string& cmd, const char* env_name,
                        const std::string& script_host, std::vector<log_tail>& logs) {
  step_result r;
  const auto t0 = clock_type::now();
  plat_env_set(env_name, script_host.c_str());
  for (auto& l : logs) l.mark();
  const std::string record = plat_host_path(inst + "\\KOBUJOB.REC");
  const size_t record_from = record_size(record);
  long pid = 0;
  if (plat_exec(cmd, inst, &pid) < 32 || pid == 0) {
    r.status = "the program cannot be started: " + cmd;
    return r;
  }
  int status = 0;
  stage_tail stages{record, record_from};
  for (;;) {
    const plat_wake w = plat_child_wait(pid, 250, &status);
    for (auto& l : logs) l.show();
    stages.show();
    if (w == plat_wake::exited) break;
  }
  r.seconds = std::chrono::duration<double>(clock_type::now() - t0).count();
  std::vector<std::string> failures;
  for (std::string& f : recorded_failures(record, record_from))
    (stopped_stage(f) >= 0 ? r.stops : failures).push_back(std::move(f));
  // The engine's exit code after a stopped stage is the stop, not a failure of the step.
  if (!plat_status_ok(status) && (r.stops.empty() || !failures.empty())) r.status = plat_status_text(status);
  if (!failures.empty()) r.status += (r.status.empty() ? "" : ": ") + failures.front();
  return r;
}

// The road's steps, and the progress line of one at its end: its name, what it does, done or
// stopped, its time.
constexpr int kSteps = 5;
void step_line(int n, const char* name, const char* what, int project, const step_result& r) {
  std::printf("[%d/%d] %s: %s (project %d): %s, %.2f s\n", n, kSteps, name, what, project,
              r.status.empty() ? "done" : "stopped", r.seconds);
  std::fflush(stdout);
}

step_result run_input(const std::string& inst, const std::string& script_host, std::vector<log_tail>& logs) {
  return run_program(inst, inst + "\\KOBU", "KOBU_SCRIPT_KOBU", script_host, logs);
}

// A script of the road written into the installation; its host path ("" when it cannot be
// written). It is remade by every job, so it is written in place without a sync, and not at
// all when it holds the text already.
std::string road_script(const std::string& inst, const char* name, const char* text) {
  const std::string win = inst + "\\KOBUJOB_" + name + ".TXT";
  std::string bytes;
  for (const char* c = text; *c; ++c) {
    if (*c == '\n') bytes += '\r';
    bytes += *c;
  }
  return plat_file_mirror_bytes(win, bytes) == 0 ? plat_host_path(win) : "";
}

// The lines of a text, without their line ends.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  for (size_t p = 0; p < text.size();) {
    size_t q = text.find('\n', p);
    if (q == std::string::npos) q = text.size();
    out.push_back(text.substr(p, q - p));
    p = q + 1;
    if (!out.back().empty() && out.back().back() == '\r') out.back().pop_back();
  }
  return out;
}

std::string text_of(const char* p, size_t n) {
  return plat_trim(plat_cp932_to_utf8(std::string(p, strnlen(p, n))));
}

// Lines of a run log holding one of the marks (UTF-8).
std::vector<std::string> log_lines_with(const std::string& win, std::initializer_list<const char*> marks) {
  std::vector<std::string> out;
  std::string text;
  if (!plat_file_read_all(win, text)) return out;
  for (const std::string& line : lines_of(text))
    for (const char* m : marks)
      if (line.find(m) != std::string::npos) {
        out.push_back(plat_cp932_to_utf8(line));
        break;
      }
  return out;
}

// What the project's files show after the road.
struct road_state {
  wkibo_rec kibo{};
  int32_t done = 0;
  int heavy = 0, light = 0;
  std::vector<std::string> findings;             // category, place and message of each finding
  std::string no_wind;                           // the finding of a storey the wind checks ran on with no wind area
  std::vector<wkai_rec> kai;                     // storey table, top row first
  std::vector<double> region_area;               // m2 per lattice level, from the floor regions
  std::vector<kw_stor_rec> stor;                 // the engine's storey table (stage 0)
  double axial_lowest = 0, loads_entered = 0;
  int lowest_level = -1, columns = 0;
  bool records_match = true;  // every load record has its floor-pass record
  bool equilibrium_broken = false;  // the axial forces at the lowest level miss the loads
  // The viewer's job dump: the items it offers, and for the others why not (reason, count).
  int items_offered = -1;
  std::vector<std::pair<std::string, int>> items_off;
  std::vector<std::pair<std::string, int>> not_built;  // what is missing, by the items lacking it
  std::vector<std::string> not_built_items;             // "item N name: what is missing" (UTF-8)
  road_stage stages[kRoadStages];  // how far each engine stage got
  bool foundation_done = false;    // the foundation stage ran to its end
  std::vector<std::string> results;
  double weight_expected = -1;     // kN, from the sample's comment
  // The roof laid out by the roof program: its planes' true area (m2), the long-term load of
  // its load areas without snow (kN, dead and live: true area times the unit load of each
  // area's floor list entry), their snow S (kN) and the snow's long-term share of a
  // multi-snow area (SNOWS f_long, 0 elsewhere), and what the sample's comment expects (-1
  // when it states none).
  int roof_planes = 0;
  double roof_area = 0, roof_weight = 0, roof_snow = 0, snow_long = 0;
  double roof_area_expected = -1, roof_weight_expected = -1;
  std::string pdf_host, pdf_why;   // the printed document, or why there is none
  int pdf_pages = -1;
  std::vector<std::string> not_printed;  // "item N name: why", the offered items it leaves out
};

// The engine's stages by number: stage 0 has two bits (loads, axial forces), stages 1-9 one
// each, the foundation stage none.
const char* const kStageNames[kRoadStages] = {"荷重軸力計算", "地震用荷重集計", "地震力計算", "壁量",
                                              "剛性率・偏心率", "Ｐｓ算定", "応力計算", "梁断面検定",
                                              "柱断面検定", "保有水平耐力", "基礎"};

// The weight on the ground that the sample's comment states ("weight an engineer expects:
// about N kN"), kN; -1 when it states none.
double expected_weight(const std::string& sample_host) {
  std::string text;
  if (!plat_file_read_all_host(sample_host, text)) return -1;
  const std::string mark = "weight an engineer expects:";
  const size_t at = text.find(mark);
  if (at == std::string::npos) return -1;
  size_t p = at + mark.size();
  while (p < text.size() && !(text[p] >= '0' && text[p] <= '9') && text[p] != '\n') ++p;
  return p < text.size() && text[p] != '\n' ? std::atof(text.c_str() + p) : -1;
}

// The roof's true area (m2) and weight (kN) that the sample's comment states ("roof an
// engineer expects: A m2 ... W kN", the first two numbers after the mark, each after a
// blank); -1 when it states none.
void expected_roof(const std::string& text, double& area, double& weight) {
  area = weight = -1;
  const std::string mark = "roof an engineer expects:";
  const size_t at = text.find(mark);
  if (at == std::string::npos) return;
  double found[2] = {-1, -1};
  size_t p = at + mark.size();
  for (double& v : found) {
    // A number starts after a blank (the 2 of "m2" is none).
    while (p < text.size() && !(text[p] >= '0' && text[p] <= '9' && text[p - 1] == ' ')) ++p;
    if (p >= text.size()) return;
    char* end = nullptr;
    v = std::strtod(text.c_str() + p, &end);
    p = static_cast<size_t>(end - text.c_str());
  }
  area = found[0];
  weight = found[1];
}

// The run script in a sample of a program the input program starts: its lines marked "#@yane "
// (the roof program) or "#@kobufound " (the pile master program), which the input program
// skips as comments, the marks taken off, in their order.
std::string child_script_of(const std::string& text, const std::string& mark) {
  std::string out;
  for (const std::string& line : lines_of(text))
    if (line.rfind(mark, 0) == 0) out += line.substr(mark.size()) + "\n";
  return out;
}

// The true area (mm2) of a roof item's polygon of n stored vertices (at most cap).
double true_area_of(const double (*pts)[3], int n, int cap) {
  n = std::clamp(n, 0, cap);
  if (n < 3) return 0;
  std::vector<pt3d> v(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k) v[static_cast<size_t>(k)] = {pts[k][0], pts[k][1], pts[k][2]};
  double area = 0, plan = 0;
  poly3_areas(n, v.data(), area, plan);
  return area;
}

// The roof of every floor level of the roof data: the planes' true area and the long-term
// load of the load areas, by the member-load code's unit loads of their floor list entries.
// Only the floor levels the set holds get an image (5 MB each); fresh zero pages, of which
// the reader touches only what the items fill.
void read_roof(road_state& s) {
  int floors = 0;
  if (yaned_floors(floors) <= 0 || floors <= 0) return;
  const std::unique_ptr<yane_image, void (*)(void*)> images(
      static_cast<yane_image*>(mem_alloc(sizeof(yane_image) * static_cast<size_t>(floors))), mem_free);
  if (!images || yaned_read_floors(floors, images.get()) <= 0) return;
  for (int f = 0; f < floors; ++f) {
    const yane_image& y = images.get()[f];
    for (int i = 0; i < std::min<int>(y.plane_count, YANE_MAX_PLANES); ++i) {
      s.roof_area += true_area_of(y.planes[i].v, y.planes[i].n, YANE_PLANE_VERTICES) / 1e6;
      ++s.roof_planes;
    }
    for (int i = 0; i < std::min<int>(y.poly_count, YANE_MAX_POLYS); ++i) {
      const yane_poly& q = y.polys[i];
      if (q.free_mark != 0 || q.n < 3) continue;
      slab_load unit{};
      slab_load_get(ML_MODULE_B, q.slist - 1, 1.0, kj_snow_rec{}, unit, nullptr, true);
      const double area = true_area_of(q.v, q.n, YANE_POLY_VERTICES) / 1e6;
      s.roof_weight += unit.long_term * area;
      s.roof_snow += unit.snow * area;
    }
  }
}

// How far each stage got, from the completion bits, the engine's not-built lines and the
// messages it showed (the record of the run).
void stage_states(road_state& s, const std::vector<log_tail>& logs, const std::string& record_host,
                  bool foundation_reached, const std::vector<std::string>& stops) {
  std::string record;
  plat_file_read_all_host(record_host, record);
  const bool route2 = record.find("ルート２です") != std::string::npos;
  std::string why[kRoadStages];
  for (const log_tail& l : logs) {
    if (l.tag != "kobuwork") continue;
    for (const std::string& line : l.lines) {
      const size_t at = line.find(": not built");
      if (at == std::string::npos) continue;
      // The routine's name is the word before the mark (a run number may precede it).
      const size_t from = line.rfind(' ', at);
      const std::string routine = line.substr(from == std::string::npos ? 0 : from + 1, at - (from == std::string::npos ? 0 : from + 1));
      const int st = road_routine_stage(routine, s.done);
      if (st >= 0 && why[st].empty())
        why[st] = (st == 10 ? "partly done: its step " : "stopped: its routine ") + routine + " is not part of this build";
    }
  }
  // The reason the engine gave for a stage that stopped.
  for (const std::string& stop : stops)
    if (const int st = stopped_stage(stop); st >= 0 && why[st].empty() && !(st == 9 && route2))
      why[st] = stop.substr(stop.find(" stopped: ") + 1);
  // The foundation stage that finds no foundation entry says so in the engine's run log.
  for (const log_tail& l : logs)
    if (l.tag == "kobuwork")
      for (const std::string& line : l.lines)
        if (line.find("基礎の入力がありません") != std::string::npos && why[10].empty())
          why[10] = "stopped: no foundation entry (no footing, pile or mat foundation on the model: the stage computed nothing)";
  int first_missing = -1;
  for (int st = 0; st < kRoadStages; ++st) {
    road_stage& r = s.stages[st];
    if (st <= 9) {
      const int32_t bit = st == 0 ? (CCPM_LOADS | CCPM_AXIAL) : (CCPM_STAGE1 << (st - 1));
      r.done = (s.done & bit) == bit;
    } else {
      r.done = foundation_reached && why[st].empty();
      s.foundation_done = foundation_reached;
    }
    r.needed = !(st == 9 && route2);
    if (r.done) continue;
    if (!why[st].empty())
      r.why = why[st];
    else if (st == 9 && route2)
      r.why = "not run: the calculation route asks for no horizontal capacity (ルート２です)";
    else if (st == 10 && !foundation_reached)
      r.why = "not run";
    else if (first_missing >= 0)
      r.why = "not run: stage " + std::to_string(first_missing) + " stopped before it";
    else
      r.why = "stopped (see the engine run log)";
    if (first_missing < 0 && st <= 9) first_missing = st;
  }
}

// Counts a text in a list of (text, count).
void tally(std::vector<std::pair<std::string, int>>& list, const std::string& text) {
  for (auto& [t, n] : list)
    if (t == text) {
      ++n;
      return;
    }
  list.emplace_back(text, 1);
}

// The offered items and the reasons of the others from the viewer's job dump (CP932 lines
// "item NNN code CCCC <reason>[: <detail>] | <name>").
void read_view_dump(const std::string& host, road_state& s) {
  std::string text;
  if (!plat_file_read_all_host(host, text)) return;
  for (const std::string& line : lines_of(text)) {
    if (line.rfind("items offered ", 0) == 0) s.items_offered = std::atoi(line.c_str() + 14);
    if (line.rfind("item ", 0) != 0 || line.size() < 19) continue;
    std::string why = line.substr(19);
    why = why.substr(0, why.find(" | "));
    if (why == "offered" || why == "spare row") continue;
    const size_t colon = why.find(": ");
    tally(s.items_off, why.substr(0, colon));
    if (why.rfind("not built: ", 0) != 0) continue;
    {
      const size_t bar = line.find(" | ");
      const std::string name = bar == std::string::npos ? "" : plat_trim(plat_cp932_to_utf8(line.substr(bar + 3)));
      s.not_built_items.push_back("item " + std::to_string(std::atoi(line.c_str() + 5)) + " " + name + ": " +
                                  plat_cp932_to_utf8(why.substr(11)));
    }
    // Each missing part once per item; templates counted together.
    std::string parts = why.substr(11) + ", ";
    for (size_t a = 0, b; (b = parts.find(", ", a)) != std::string::npos; a = b + 2) {
      const std::string part = parts.substr(a, b - a);
      if (part.rfind("template ", 0) == 0)
        tally(s.not_built, "its page template");
      else if (part.rfind("the list of code ", 0) == 0)
        tally(s.not_built, "a list of the dispatcher's own");
      else
        tally(s.not_built, part);
    }
  }
}

// Floor area of every level from the floor regions of the model (origin panel to far-corner
// panel, node coordinates of the region's corners), m2.
std::vector<double> region_areas(const model_state& m) {
  const grid_lattice g = lattice_of(m.rcnt);
  std::vector<double> area(static_cast<size_t>(g.nz), 0.0);
  for (int32_t z = 0; z < g.nz; ++z)
    for (int32_t y = 0; y < g.ny2; ++y)
      for (int32_t x = 0; x < g.nx2; ++x) {
        const idseg_rec* c = model_cell(m, x, y, z);
        if (!c || c->kind != CELL_PANEL || !(c->flags & PANEL_FLOOR)) continue;
        if (c->index < 0 || c->index >= m.rcnt.sseg_count) continue;
        const sseg_rec& s = m.sseg[c->index];
        const idseg_rec* lo = model_cell(m, x - 1, y - 1, z);
        const idseg_rec* hi = model_cell(m, s.far_x + 1, s.far_y + 1, z);
        if (!lo || !hi || lo->kind != CELL_NODE || hi->kind != CELL_NODE) continue;
        if (lo->index < 0 || hi->index < 0 || lo->index >= m.rcnt.pseg_count || hi->index >= m.rcnt.pseg_count)
          continue;
        const pseg_rec& a = m.pseg[lo->index];
        const pseg_rec& b = m.pseg[hi->index];
        area[static_cast<size_t>(z)] += (double(b.x) - a.x) * (double(b.y) - a.y) / 1e6;
      }
  return area;
}

// What the road decides its next step by: the completion bits and the data check's findings
// (the streams are left open for read_state).
bool read_progress(int16_t project, road_state& s) {
  if (wfc_project_set(project) != 0) return false;
  const auto kibo = wfc_read_all<wkibo_rec>(WF_WKIBO);
  if (!kibo.empty()) s.kibo = kibo[0];
  const auto ccpm = wfc_read_all<ccpm_rec>(WF_CCPM);
  if (!ccpm.empty()) s.done = ccpm[0].done;
  for (const chkrsl_rec& c : wfc_read_all<chkrsl_rec>(WF_CHKRSL)) {
    if (c.severity != 1 && c.severity != 2) continue;  // not applicable, or an empty record
    (c.severity == 2 ? s.heavy : s.light) += 1;
    const std::string message = plat_trim(plat_cp932_to_utf8(check_message(c.code)));
    s.findings.push_back(text_of(c.category, sizeof c.category) + " " + text_of(c.place, sizeof c.place) +
                         (message.empty() ? "" : ": " + message));
    if (c.code == kNoWindArea && s.no_wind.empty()) s.no_wind = s.findings.back();
  }
  return true;
}

// The road's progress between two steps, the project's streams closed for the next program.
road_state progress_of(int16_t project) {
  road_state s;
  read_progress(project, s);
  wfc_closeall();
  return s;
}

// Everything the summary shows: the progress, the storeys, the loads, the roof and the areas.
bool read_state(int16_t project, road_state& s) {
  if (!read_progress(project, s)) return false;
  s.kai = wfc_read_all<wkai_rec>(WF_WKAI);
  if (s.done & CCPM_LOADS) {
    s.stor = wfc_read_all<kw_stor_rec>(WF_KW_STOR);
    // The loads entered are read where the axial transfer does not add to them: the wall
    // columns' own weights, the floor passes' loads (KW_KJCW, KW_KJGW; the transfer adds what a
    // girder sends to a column into the column's B_D, S_K, YS_K and T_K) and the girders'
    // own-weight and wall-weight rows of end shears. These loads hang down, so neither end's
    // reaction is negative: the sum of the shears' sizes is the load (end 0 of a span holds
    // minus its reaction, the root of a cantilever on end 0 the reaction itself). The wall
    // weight handed straight down onto a wall column (a sill wall over a pier below) is the
    // column's wall_down less the girders' wall reactions that the transfer sent into it.
    const auto kjc = wfc_read_all<kw_kjc_rec>(WF_KW_KJC);
    const auto kjcw = wfc_read_all<kjcw_rec>(WF_KW_KJCW);
    // Where snow lies long, its long-term share is a long-term load.
    const auto snows = wfc_read_all<snows_rec>(WF_SNOWS);
    const double snow_long = !snows.empty() && snows[0].kind == SNOW_MULTI ? snows[0].f_long : 0.0;
    s.snow_long = snow_long;
    for (const kw_kjc_rec& c : kjc)
      if (s.lowest_level < 0 || c.head.level < s.lowest_level) s.lowest_level = c.head.level;
    for (size_t i = 0; i < kjc.size(); ++i) {
      const kw_kjc_rec& c = kjc[i];
      s.loads_entered += double(c.own_weight) + c.wall_down;
      if (i < kjcw.size()) {
        const kjcw_rec& w = kjcw[i];
        s.loads_entered += double(w.B_D) + w.S_K + w.CSK + w.YS_K + w.T_K + snow_long * (double(w.S_S) + w.CSS);
      }
      if (c.head.level == s.lowest_level) {
        s.axial_lowest += c.N_T;
        ++s.columns;
      }
    }
    const auto kjg = wfc_read_all<kw_kjg_rec>(WF_KW_KJG);
    const auto kjgw = wfc_read_all<kjgw_rec>(WF_KW_KJGW);
    for (size_t i = 0; i < kjg.size(); ++i) {
      const kw_kjg_rec& g = kjg[i];
      s.loads_entered += std::fabs(double(g.Q[0][0])) + std::fabs(g.Q[0][1]) + std::fabs(double(g.Q[4][0])) + std::fabs(g.Q[4][1]);
      for (int e = 0; e < 2; ++e)
        if (g.B & (e == 0 ? KJG_SENT_WALL0 : KJG_SENT_WALL1)) s.loads_entered -= g.wall[e];
      if (i < kjgw.size())
        for (int e = 0; e < 2; ++e) {
          const kjgw_rec& w = kjgw[i];
          s.loads_entered += double(w.B_D[e]) + w.S_K[e] + w.CSK[e] + w.YS_K[e] + w.T_K[e] + snow_long * (double(w.S_S[e]) + w.CSS[e]);
        }
    }
    // Load records without their floor-pass records cannot be checked.
    s.records_match = kjcw.size() == kjc.size() && kjgw.size() == kjg.size();
    const double rel = s.loads_entered != 0 ? std::fabs(s.axial_lowest - s.loads_entered) / std::fabs(s.loads_entered) : 0;
    s.equilibrium_broken = s.records_match && !(rel <= kEquilibriumTolerance);
  }
  read_roof(s);
  wfc_closeall();
  model_state m{};
  wkibo_rec k{};
  const char* no_memory = nullptr;
  if (model_load(m, k, &no_memory).empty()) s.region_area = region_areas(m);
  model_release(m);
  wfc_closeall();
  return true;
}

void print_summary(const std::string& inst, int16_t project, const road_state& s,
                   const std::vector<std::pair<std::string, step_result>>& steps) {
  char dir[160] = "";
  wfc_project_dir(project, dir, sizeof dir);
  const std::string plan_log = inst + "\\WJIDO.LOG", work_log = inst + "\\WCOMP.LOG";
  std::printf("\nsummary of project %d \"%s\": %d storeys, %d x %d spans\n", project,
              text_of(s.kibo.name, sizeof s.kibo.name).c_str(), s.kibo.storeys, s.kibo.xspans, s.kibo.yspans);
  // What the calculation found comes first: the verdict with every failure it names, then
  // how the road went and the results it rests on (the verdict is repeated below them).
  const auto verdict = std::find_if(s.results.begin(), s.results.end(),
                                    [](const std::string& l) { return l.rfind("  verdict ", 0) == 0; });
  for (auto it = verdict; it != s.results.end(); ++it) std::printf("%s\n", it->c_str());
  if (verdict != s.results.end()) std::printf("\n");
  for (const auto& [name, r] : steps)
    std::printf("  %-18s %s (%.2f s)\n", name.c_str(), r.status.empty() ? "ended normally" : r.status.c_str(),
                r.seconds);
  if (s.heavy == 0 && s.light == 0)
    std::printf("  data check         clean\n");
  else
    std::printf("  data check         %d errors, %d warnings\n", s.heavy, s.light);
  for (const std::string& f : s.findings) std::printf("      %s\n", f.c_str());
  std::printf("  model generation   walls %s, floors %s\n", (s.done & CCPM_WALLS) ? "done" : "not done",
              (s.done & CCPM_FLOORS) ? "done" : "not done");
  for (const std::string& l : log_lines_with(plan_log, {"not built"})) std::printf("      %s\n", l.c_str());
  for (int st = 0; st < kRoadStages; ++st)
    std::printf("  engine stage %-5d %s (%s)\n", st, s.stages[st].done ? "done" : s.stages[st].why.c_str(),
                kStageNames[st]);
  for (const std::string& l : log_lines_with(work_log, {sj("自動処理を実行してません")}))
    std::printf("      %s\n", l.c_str());
  std::printf("\n  level  beam level  storey  height mm   floor area m2 (regions)%s\n",
              s.stor.empty() ? "" : "   floor area m2 (stage 0)");
  // Lattice level z is row levels - 1 - z of the storey table (WKAI, top row first), the
  // storey below it the next row.
  const int levels = static_cast<int>(s.region_area.size());
  const int rows = static_cast<int>(s.kai.size());
  double total = 0;
  for (int z = levels - 1; z >= 0; --z) {
    const int r = levels - 1 - z;
    const double area = s.region_area[static_cast<size_t>(z)];
    total += area;
    const bool below = r + 1 < rows && z > 0;
    std::printf("  %5d  %-10s  %-6s  %9d   %14.3f", z, r < rows ? text_of(s.kai[r].beam_level, 8).c_str() : "",
                below ? text_of(s.kai[r + 1].storey, 8).c_str() : "", below ? s.kai[r + 1].height : 0, area);
    if (z < static_cast<int>(s.stor.size())) std::printf("   %14.3f", s.stor[static_cast<size_t>(z)].si);
    std::printf("\n");
  }
  std::printf("  %-35s   %14.3f\n", "total", total);

  std::printf("\n  equilibrium        ");
  if (!(s.done & CCPM_LOADS)) {
    std::printf("not computed: the engine's first stage (荷重軸力計算) did not run\n");
  } else if (!s.records_match) {
    std::printf("not checked: the floor passes' load records (KW_KJCW, KW_KJGW) do not match the member-load records\n");
  } else {
    const double diff = s.axial_lowest - s.loads_entered;
    const double rel = s.loads_entered != 0 ? std::fabs(diff) / std::fabs(s.loads_entered) : 0;
    std::printf("sum of loads entered %.3f, sum of axial forces at level %d (%d columns) %.3f, "
                "difference %.3g (%.2g of the loads): %s\n",
                s.loads_entered, s.lowest_level, s.columns, s.axial_lowest, diff, rel,
                rel <= kEquilibriumTolerance ? "holds" : "DOES NOT HOLD");
  }
  std::printf("  weight on ground   ");
  if (!(s.done & CCPM_LOADS))
    std::printf("not computed\n");
  else if (s.weight_expected > 0)
    std::printf("%.1f kN by the engine (axial forces at level %d), about %.0f kN by an engineer's estimate "
                "(the sample's comment): %.2f of it\n",
                s.axial_lowest, s.lowest_level, s.weight_expected, s.axial_lowest / s.weight_expected);
  else
    std::printf("%.1f kN by the engine (axial forces at level %d); the sample states no estimate\n", s.axial_lowest,
                s.lowest_level);
  std::printf("  roof               ");
  // What the loads hold: dead and live without snow, the snow S apart (and the share of it the
  // long-term loads of a multi-snow area carry).
  char snow[160];
  if (s.snow_long > 0)
    std::snprintf(snow, sizeof snow, "; snow S %.2f kN, of which %.2f S = %.2f kN is long-term (multi-snow area)",
                  s.roof_snow, s.snow_long, s.snow_long * s.roof_snow);
  else
    std::snprintf(snow, sizeof snow, "; snow S %.2f kN", s.roof_snow);
  if (s.roof_planes == 0)
    std::printf("none laid out by the roof program\n");
  else if (s.roof_weight_expected > 0)
    std::printf("%.2f m2 of true area on %d planes, %.2f kN long-term without snow (dead and live) on its load areas%s; "
                "about %.1f m2 and %.1f kN by an engineer's estimate (the sample's comment): %.3f and %.3f of it\n",
                s.roof_area, s.roof_planes, s.roof_weight, snow, s.roof_area_expected, s.roof_weight_expected,
                s.roof_area / s.roof_area_expected, s.roof_weight / s.roof_weight_expected);
  else
    std::printf("%.2f m2 of true area on %d planes, %.2f kN long-term without snow (dead and live) on its load areas%s; "
                "the sample states no estimate\n", s.roof_area, s.roof_planes, s.roof_weight, snow);
  std::printf("\n  results\n");
  for (const std::string& l : s.results) std::printf("%s\n", l.c_str());
  std::printf("\n  document           ");
  if (s.pdf_host.empty())
    std::printf("not printed: %s\n", s.pdf_why.c_str());
  else
    std::printf("%s, %d pages\n", s.pdf_host.c_str(), s.pdf_pages);
  if (!s.pdf_host.empty()) {
    std::printf("      every offered item printed%s\n", s.not_printed.empty() ? "" : " except:");
    for (const std::string& l : s.not_printed) std::printf("        %s\n", l.c_str());
  }
  std::printf("\n  viewer             ");
  if (s.items_offered < 0) {
    std::printf("no job dump\n");
  } else {
    std::printf("%d of 281 output items offered\n", s.items_offered);
    for (const auto& [why, n] : s.items_off) std::printf("      %3d %s\n", n, why.c_str());
    if (!s.not_built.empty()) std::printf("      missing from the build, by the items that need it:\n");
    for (const auto& [what, n] : s.not_built) std::printf("        %3d %s\n", n, what.c_str());
    std::printf("      not built:%s\n", s.not_built_items.empty() ? " none" : "");
    for (const std::string& i : s.not_built_items) std::printf("        %s\n", i.c_str());
  }
  std::printf("  viewer job dump    %s\n", plat_host_path(std::string(dir) + "\\VIEWJOB.TXT").c_str());
  std::printf("\n  check report       %s\n", plat_host_path(std::string(dir) + "\\CHECK.TXT").c_str());
  std::printf("  engine run log     %s\n", plat_host_path(work_log).c_str());
  std::printf("  generation log     %s\n", plat_host_path(plan_log).c_str());
  std::printf("  the job's logs     %s (every run log line of the job; shown as they come with --trace or "
              "KOBU_JOB_TRACE=1), %s (what the programs showed)\n",
              plat_host_path(inst + "\\KOBUJOB.LOG").c_str(), plat_host_path(inst + "\\KOBUJOB.REC").c_str());
  std::printf("  project folder     %s\n", plat_host_path(dir).c_str());
  std::printf("  root folder        %s\n", plat_root().c_str());
}

// Every line the programs wrote to their run logs during the job, from the copy that they
// keep for it (KOBU_LOG_COPY): a later program starts a log afresh, possibly before the job
// has read the earlier lines. Tagged as the logs are shown; the logs as shown when the copy
// cannot be read.
std::vector<log_tail> copied_logs(const std::string& copy_host, const std::vector<log_tail>& shown) {
  std::string text;
  if (!plat_file_read_all_host(copy_host, text)) return shown;
  std::vector<log_tail> out = {{"WJIDO.LOG", "kobuplan", 0, {}, {}, -1}, {"WCOMP.LOG", "kobuwork", 0, {}, {}, -1}};
  for (const std::string& line : lines_of(text)) {
    const size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    for (log_tail& l : out)
      if (line.compare(0, tab, l.win) == 0) l.lines.push_back(plat_cp932_to_utf8(line.substr(tab + 1)));
  }
  return out;
}

// A launcher's run-log line "[<command line>] Exit Error(<status>)" as the failure of the
// program it names, whichever program's log holds it: "the roof program yane.EXE ended with
// signal 9 (Killed)".
std::string launched_failure(const std::string& line) {
  const size_t open = line.find('['), close = line.find("] Exit Error(");
  if (open == std::string::npos || close == std::string::npos || close < open) return line;
  // The program is the command line's first word (quoted when its folder holds blanks).
  std::string cmd = line.substr(open + 1, close - open - 1);
  cmd = !cmd.empty() && cmd[0] == '"' ? cmd.substr(1, cmd.find('"', 1) - 1) : cmd.substr(0, cmd.find(' '));
  const std::string program = cmd.substr(cmd.find_last_of("\\/") + 1);
  std::string key = program.substr(0, program.find('.'));
  std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  static constexpr std::pair<const char*, const char*> kRoles[] = {
      {"yane", "the roof program"},      {"kobuplan", "the model generation"}, {"kobuwork", "the engine"},
      {"kobuview", "the viewer"},        {"kobufound", "the pile master program"}};
  std::string role = "the program";
  for (const auto& [name, what] : kRoles)
    if (key == name) role = what;
  std::string status = line.substr(close + 13);
  if (!status.empty() && status.back() == ')') status.pop_back();
  return role + " " + program + " ended with " + status;
}

// Why the road failed, first cause first; empty when every stage the route needs ran to its
// end. A program the input program started ends without a word to the job: its end shows in
// the run logs (the launcher's "Exit Error", a program's "write error") and in the
// completion bits, which a killed program leaves clear.
std::vector<std::string> road_failures(const road_state& s,
                                       const std::vector<std::pair<std::string, step_result>>& steps,
                                       const std::vector<log_tail>& logs, bool ran) {
  std::vector<std::string> out;
  for (const log_tail& l : logs)
    for (const std::string& line : l.lines)
      if (line.find("] Exit Error(") != std::string::npos)
        out.push_back(launched_failure(line));
      else if (line.find("write error:") != std::string::npos)
        out.push_back(l.tag + ": " + line);
  // What the programs' logs say comes first: it is the cause of what follows.
  for (const auto& [name, r] : steps)
    if (!r.status.empty()) out.push_back(name + ": " + r.status);
  if (!ran) return out;
  if (!(s.done & CCPM_WALLS) || !(s.done & CCPM_FLOORS))
    out.push_back("the model generation did not complete (walls or floors not done in CCPM)");
  // Every stage the route needs: the first that stopped (the later ones not run because of
  // it follow from it) and the foundation stage when it stopped on its own.
  bool stopped = false;
  for (int st = 0; st < kRoadStages; ++st) {
    const road_stage& r = s.stages[st];
    if (r.done || !r.needed || (stopped && st < 10)) continue;
    if (stopped && r.why.rfind("not run", 0) == 0) continue;
    out.push_back("engine stage " + std::to_string(st) + " (" + kStageNames[st] + ") " + r.why);
    stopped = true;
  }
  if (s.equilibrium_broken) out.push_back("equilibrium DOES NOT HOLD at the lowest level");
  // A storey above ground without wind-receiving areas while the design wind speed is set:
  // its wind force, wind drift and wall quantity against the wind were computed on nothing.
  if (!s.no_wind.empty() && (s.done & ccpm_stage_bits(2)))
    out.push_back("the wind checks ran on no wind area (" + s.no_wind + "): enter the storey's wind-receiving areas");
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string drive(1, plat_current_drive());
  const std::string inst = drive + ":\\KOBU";
  const std::string data = drive + ":\\KOBUDATA\\";
  plat_mkdir(drive + ":\\");
  plat_mkdir(plat_windows_dir());
  plat_mkdir(inst);
  plat_mkdir(data);
  int arg = 1;
  if (arg < argc && std::strcmp(argv[arg], "--trace") == 0) g_trace = true, ++arg;
  if (const char* t = plat_env("KOBU_JOB_TRACE"); t && *t && std::strcmp(t, "0") != 0) g_trace = true;
  const std::string sample = arg < argc ? argv[arg] : plat_host_path(inst + "\\samples\\sample3.txt");
  if (!plat_host_exists(sample)) {
    std::fprintf(stderr, "kobujob: no sample script %s\n", sample.c_str());
    return 1;
  }
  if (!plat_exists(inst + "\\KOBU")) {
    std::fprintf(stderr, "kobujob: the input program is not installed in %s\n", plat_host_path(inst).c_str());
    return 1;
  }

  // Settings that are there but cannot be used are the designer's: refused with the reason.
  if (const std::string why = settings_lay_out(inst, data); !why.empty()) {
    std::fprintf(stderr, "kobujob: %s\n", why.c_str());
    return 1;
  }
  wfc_install_sweep();

  // The first project slot that holds no project becomes the current one, so that a run
  // never overwrites a project made before.
  int16_t project = 0;
  for (int16_t n = PROJECT_FIRST; n <= PROJECT_LAST && project == 0; ++n) {
    char dir[160];
    if (wfc_project_dir(n, dir, sizeof dir) && !plat_exists(dir)) project = n;
  }
  if (project == 0) {
    std::fprintf(stderr, "kobujob: every project slot of %s is taken\n", plat_host_path(data).c_str());
    return 1;
  }
  wfc_bukno(project);

  const std::string check = road_script(inst, "CHECK", kCheckScript);
  const std::string calc = road_script(inst, "CALC", kCalcScript);
  const std::string engine = road_script(inst, "KOBUWORK", kEngineScript);
  const std::string engine_closed = road_script(inst, "KOBUWORK0", kEngineCloseScript);
  if (check.empty() || calc.empty() || engine.empty() || engine_closed.empty()) {
    std::fprintf(stderr, "kobujob: the road's run scripts cannot be written in %s\n", plat_host_path(inst).c_str());
    return 1;
  }
  // The run scripts of the roof program and of the pile master program, when the sample lays
  // out a roof or edits a pile item (the input program passes them on to the programs it
  // starts).
  {
    std::string text;
    plat_file_read_all_host(sample, text);
    struct child {
      const char* mark;
      const char* name;  // of the script file and of its variable
    };
    for (const child c : {child{"#@yane ", "YANE"}, child{"#@kobufound ", "KOBUFOUND"}}) {
      const std::string script = child_script_of(text, c.mark);
      if (script.empty()) continue;
      const std::string host = road_script(inst, c.name, script.c_str());
      if (host.empty()) {
        std::fprintf(stderr, "kobujob: the run script of %s cannot be written in %s\n", c.name,
                     plat_host_path(inst).c_str());
        return 1;
      }
      plat_env_set((std::string("KOBU_SCRIPT_") + c.name).c_str(), host.c_str());
    }
  }
  // The record of what the programs showed, afresh for this job.
  plat_remove(inst + "\\KOBUJOB.REC");
  plat_env_set("KOBU_RECORD", plat_host_path(inst + "\\KOBUJOB.REC").c_str());
  const std::string log_copy = plat_host_path(inst + "\\KOBUJOB.LOG");
  plat_remove(inst + "\\KOBUJOB.LOG");
  plat_env_set("KOBU_LOG_COPY", log_copy.c_str());

  std::vector<log_tail> logs = {{inst + "\\WJIDO.LOG", "kobuplan", 0, {}, {}, -1}, {inst + "\\WCOMP.LOG", "kobuwork", 0, {}, {}, -1}};
  std::vector<std::pair<std::string, step_result>> steps;
  struct road_step {
    const char* name;
    const char* what;
    std::string script;
  };
  const road_step road[] = {
      {"input program", "enters the sample building", sample},
      {"data check", "command 52 checks it and writes CHECK.TXT", check},
      {"calculation", "command 53 runs the model generation and the engine, every stage ticked", calc},
  };
  int n = 0;
  bool ran = true;
  for (const road_step& st : road) {
    plat_env_set("KOBU_SCRIPT_KOBUWORK", ++n == 1 ? engine_closed.c_str() : engine.c_str());
    const step_result r = run_input(inst, st.script, logs);
    step_line(n, st.name, st.what, project, r);
    steps.emplace_back(st.name, r);
    if (!r.status.empty()) {
      std::fprintf(stderr, "kobujob: the input program ended with %s in step \"%s\" (what it showed: %s)\n",
                   r.status.c_str(), st.name, plat_host_path(inst + "\\KOBUJOB.REC").c_str());
      ran = false;
      break;
    }
    // The whole state is read only for a summary; between the steps the progress is enough.
    if (n == 2 && progress_of(project).heavy > 0) {
      road_state s;
      read_state(project, s);
      print_summary(inst, project, s, steps);
      std::fprintf(stderr, "kobujob: the data check found %d errors; the calculation was not started\n", s.heavy);
      return 1;
    }
  }
  // A stage that stops ends the run there; the foundation stage needs only the first stage's
  // axial forces, so it runs on its own after a capacity stage that stopped or was not asked.
  bool foundation_reached = false;
  if (ran) {
    const road_state s = progress_of(project);
    foundation_reached = (s.done & CCPM_STAGE9) != 0;
    // The step's line stands either way, so that the console counts every step.
    if (foundation_reached)
      std::printf("[4/%d] foundation: run within the calculation, after its capacity stage (project %d)\n",
                  kSteps, project);
    if (!foundation_reached && (s.done & CCPM_AXIAL)) {
      const std::string script = road_script(inst, "KOBUWORK10", kFoundationScript);
      const size_t seen = logs[1].lines.size();
      step_result r = script.empty() ? step_result{"its run script cannot be written", 0, {}}
                                     : run_program(inst, inst + "\\kobuwork", "KOBU_SCRIPT_KOBUWORK", script, logs);
      plat_env_set("KOBU_SCRIPT_KOBUWORK", engine.c_str());
      // The stage has no completion bit: it reached its end when its last step said so, or
      // stopped at a routine this build lacks (which the summary shows); else it stopped.
      bool ended = false;
      for (size_t k = seen; k < logs[1].lines.size(); ++k)
        ended = ended || logs[1].lines[k].find("KISO_MAIN: --<< 計算終了 >>--") != std::string::npos ||
                logs[1].lines[k].find(": not built") != std::string::npos;
      if (r.status.empty() && !ended) r.status = "kobuwork ended before the foundation stage's end (see WCOMP.LOG)";
      step_line(4, "foundation", "kobuwork runs the foundation stage on its own", project, r);
      steps.emplace_back("foundation", r);
      foundation_reached = r.status.empty();
    }
  }
  // The viewer on the calculated project: it prepares its output items, prints the
  // submission document as PDF into the project folder and writes the job dump that the
  // summary reads.
  char dir[160] = "";
  wfc_project_dir(project, dir, sizeof dir);
  const std::string dump = plat_host_path(std::string(dir) + "\\VIEWJOB.TXT");
  const std::string record = plat_host_path(inst + "\\KOBUJOB.REC");
  std::string pdf_why = "the viewer did not run";
  std::string pdf_win;
  std::vector<std::string> not_printed;
  if (ran) {
    std::string before;
    plat_file_read_all_host(record, before);
    // Submission set 3, and the checks that set leaves out where the specification-rule
    // answers do not require them (the stiffness and eccentricity ratios, the drift under
    // wind, the capacity, the toughness): they print where their stage ran (the viewer offers
    // them), so that the document holds every chapter the calculation made.
    std::string required = "select";
    for (int i = 0; i < VIEW_ITEMS; ++i)
      if (subm_required_bit(i) != 0) required += " " + std::to_string(i);
    const std::string text = "# The viewer prints the submission document, writes its job dump and ends.\n"
                             "select submission 3\n" + required + "\nprint submission\ndump \"" + dump + "\"\nclose 0\n";
    const std::string script = road_script(inst, "KOBUVIEW", text.c_str());
    // Its run log holds a trace line per item; the summary says what they come to.
    std::vector<log_tail> view_log;
    const step_result r = script.empty() ? step_result{"its run script cannot be written", 0, {}}
                                         : run_program(inst, inst + "\\kobuview " + std::to_string(project),
                                                       "KOBU_SCRIPT_KOBUVIEW", script, view_log);
    step_line(5, "viewer", "kobuview prints the submission document", project, r);
    steps.emplace_back("viewer", r);
    // What the viewer recorded of its print: the document, or why there is none.
    std::string after;
    plat_file_read_all_host(record, after);
    pdf_why = r.status.empty() ? "the viewer recorded no print" : "the viewer ended with " + r.status;
    for (size_t p = after.size() >= before.size() ? before.size() : 0; p < after.size();) {
      size_t q = after.find('\n', p);
      if (q == std::string::npos) q = after.size();
      const std::string line = after.substr(p, q - p);
      p = q + 1;
      if (line.rfind("kobuview printed ", 0) == 0)
        pdf_win = plat_utf8_to_cp932(line.substr(17));
      else if (line.rfind("kobuview not printed ", 0) == 0)
        not_printed.push_back(line.substr(21));
      else if (line.rfind("kobuview ", 0) == 0 && line.find("print") != std::string::npos)
        pdf_why = line.substr(9);
    }
  }
  road_state s;
  if (!read_state(project, s)) {
    std::fprintf(stderr, "kobujob: project %d cannot be read\n", project);
    return 1;
  }
  const std::vector<log_tail> all_logs = copied_logs(log_copy, logs);
  std::vector<std::string> stops;
  for (const auto& st : steps) stops.insert(stops.end(), st.second.stops.begin(), st.second.stops.end());
  stage_states(s, all_logs, record, foundation_reached, stops);
  std::string sample_text;
  plat_file_read_all_host(sample, sample_text);
  if (wfc_project_set(project) == 0)
    s.results = road_results(project, s.done, s.foundation_done, road_wind_expected(sample_text));
  wfc_closeall();
  s.weight_expected = expected_weight(sample);
  expected_roof(sample_text, s.roof_area_expected, s.roof_weight_expected);
  if (!pdf_win.empty()) {
    s.pdf_host = plat_host_path(pdf_win);
    s.pdf_pages = road_pdf_pages(s.pdf_host);
    if (s.pdf_pages < 1) s.pdf_why = "the document " + s.pdf_host + " holds no page";
    s.not_printed = not_printed;
  } else {
    s.pdf_why = pdf_why;
  }
  read_view_dump(dump, s);
  print_summary(inst, project, s, steps);
  std::vector<std::string> failures = road_failures(s, steps, all_logs, ran);
  if (ran && s.pdf_pages < 1) failures.push_back("the document was not printed: " + s.pdf_why);
  for (const std::string& f : failures) std::printf("  failure            %s\n", f.c_str());
  // The last line says how the road ended and, when it failed, why.
  if (failures.empty()) {
    std::printf("kobujob: the road ended normally\n");
    return 0;
  }
  std::printf("kobujob: the road failed: %s\n", failures.front().c_str());
  return 1;
}
