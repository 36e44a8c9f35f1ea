// The submission document of sample 3 printed by the installed viewer (kobuview) on the
// project the installed main job of this build calculated: the viewer's CPU (user and system,
// its threads included) of the fastest and the median of five runs, against the target of
// 0.3 s and against the same viewer started on the same project and closed at once (its
// start-up: the program, its libraries, the project's files and the items it prepares), with
// the pages and bytes of the document. Then printing a long list into a PDF in this process:
// pages per second and bytes per page of a 200-page document (a heading, bars, rules and 62
// records of six fields a page), against a 20-page one of the same list measured in the same
// run. Exit code 2 when the suite cannot be installed, the job fails or the viewer prints no
// document.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "bench/ratio_reporter.h"
#include "bench/setup_check.h"
#include "platform/plat_path.h"
#include "platform/plat_text.h"
#include "tests/support/job_spawn.h"
#include "tests/support/temp_root.h"
#include "viewer/print/prnjob.h"

namespace {

constexpr double kTargetCpu = 0.3;  // seconds of the viewer's CPU for sample 3's document

std::string file_text(const std::string& host) {
  std::ifstream in(host, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Seconds of CPU (user and system) of one run of the installed viewer on project 1 with the
// run script at script; -1 when it did not end with exit code 0.
double viewer_cpu(const std::string& inst, const std::string& root, const std::string& script,
                  const std::string& out) {
  const pid_t pid = kobu_test::start_job({inst + "/kobuview", "1"}, {"KOBU_ROOT=" + root, "KOBU_SCRIPT=" + script}, out);
  if (pid < 0) return -1;
  int status = 0;
  rusage ru{};
  if (wait4(pid, &status, 0, &ru) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
         static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) * 1e-6;
}

// The PDF documents in a folder.
std::vector<std::filesystem::path> documents(const std::string& dir) {
  std::vector<std::filesystem::path> v;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec))
    if (e.path().extension() == ".PDF") v.push_back(e.path());
  return v;
}

void sample3_viewer(const std::string& root) {
  const std::string inst = root + "/c/KOBU";
  bench_require(kobu_test::spawn_job({KOBU_CMAKE, "--install", KOBU_BUILD_DIR, "--prefix", inst}, {},
                                     root + "/install.txt") == 0,
                "the suite cannot be installed");
  const int job = kobu_test::spawn_job({inst + "/kobujob", inst + "/samples/sample3.txt"},
                                       {"KOBU_ROOT=" + root, "KOBU_DEADLINE=300"}, root + "/job.txt");
  bench_require(job == 0, "the main job failed on sample 3");
  // The viewer's run script as the job wrote it, and the project folder its summary names.
  const std::string script = inst + "/KOBUJOB_KOBUVIEW.TXT";
  bench_require(std::filesystem::exists(script), "the job wrote no run script of the viewer");
  const std::string summary = file_text(root + "/job.txt");
  const size_t at = summary.find("  project folder     ");
  bench_require(at != std::string::npos, "the job's summary names no project folder");
  const std::string project = summary.substr(at + 21, summary.find('\n', at) - at - 21);
  const std::string closed = root + "/close.txt";
  std::ofstream(closed) << "close 0\r\n";
  // The viewer starts in the installation folder, as the job starts it.
  bench_require(chdir(inst.c_str()) == 0, "the installation folder cannot be entered");
  constexpr int kRuns = 5;
  std::vector<double> print, start;
  size_t bytes = 0;
  for (int i = 0; i < kRuns; ++i) {
    for (const auto& f : documents(project)) std::filesystem::remove(f);
    const double t = viewer_cpu(inst, root, script, root + "/view.txt");
    const std::vector<std::filesystem::path> docs = documents(project);
    bench_require(t >= 0 && docs.size() == 1, "the viewer printed no document (see " + root + "/view.txt)");
    bytes = std::filesystem::file_size(docs[0]);
    print.push_back(t);
    const double s = viewer_cpu(inst, root, closed, root + "/start.txt");
    bench_require(s >= 0, "the viewer does not start and close on the project");
    start.push_back(s);
  }
  std::sort(print.begin(), print.end());
  std::sort(start.begin(), start.end());
  const double fastest = print.front(), median = print[kRuns / 2];
  std::printf("sample 3's document through the installed viewer (%d runs, %zu bytes)\n", kRuns, bytes);
  std::printf("  viewer CPU: fastest %.3f s, median %.3f s; target %.3f s: fastest / target = %.2f\n", fastest, median,
              kTargetCpu, fastest / kTargetCpu);
  std::printf("  the viewer started and closed on the project (baseline): fastest %.3f s; print / start-up = %.2f\n",
              start.front(), start.front() > 0 ? fastest / start.front() : 0.0);
  std::printf("  the document alone (print less start-up): %.3f s\n\n", fastest - start.front());
  std::fflush(stdout);
}

bool g_failed = false;
int64_t g_bytes[2] = {0, 0};

int print_list(int pages) {
  const std::string pdf = "C:\\BENCH\\PRINT.PDF";
  page_project_set(sj("ベンチマーク"));
  if (prn_start_job(pdf, 1, 1, "3.10", 9, "08/03/15 10:20", 1) != 0) return -1;
  page_title_set(sj("＊＊＊    データリスト    ＊＊＊"));
  static const int bars[] = {0, 12, 22, 34, 46, 58, 70};
  char cell[32];
  for (int pg = 0; pg < pages; ++pg) {
    page_heading();
    page_hrule(0, 3, 70);
    for (int r = 0; r < 62; ++r) {
      const int row = 4 + r;
      for (int b : bars) page_vrule(b, row, 1);
      std::snprintf(cell, sizeof cell, "W%05d", pg * 62 + r);
      page_text(2, row, cell);
      page_text(14, row, sj("壁"));
      for (int f = 0; f < 4; ++f) {
        std::snprintf(cell, sizeof cell, "%9.2f", (pg * 62 + r) * 0.37 + f);
        page_text(24 + 12 * f, row, cell);
      }
    }
    page_hrule(0, 66, 70);
    page_end();
  }
  if (prn_end_job(0) != 0 || prn().pages != pages) return -1;
  return static_cast<int>(plat_file_size(pdf));
}

void BM_Pdf(benchmark::State& st) {
  const int pages = static_cast<int>(st.range(0));
  int64_t bytes = 0;
  for (auto _ : st) {
    bytes = print_list(pages);
    if (bytes <= 0) {
      g_failed = true;
      st.SkipWithError("the PDF could not be written");
      return;
    }
  }
  g_bytes[pages == 200 ? 1 : 0] = bytes;
  st.counters["pages_per_s"] = benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kIsIterationInvariantRate);
  st.counters["bytes_per_page"] = static_cast<double>(bytes) / pages;
}
BENCHMARK(BM_Pdf)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  kobu_test::TempRoot root;
  const std::filesystem::path here = std::filesystem::current_path();
  sample3_viewer(root.host());
  std::filesystem::current_path(here);
  std::error_code ec;
  std::filesystem::create_directories(root.host("C:\\BENCH"), ec);
  if (!plat_is_dir("C:\\BENCH")) {
    std::fprintf(stderr, "bench_pdf: no scratch folder\n");
    return 2;
  }
  benchmark::Initialize(&argc, argv);
  RatioReporter rep;
  benchmark::RunSpecifiedBenchmarks(&rep);
  print_growth(rep, "BM_Pdf/20", "BM_Pdf/200", 20, 200, "page");
  if (g_bytes[1] > 0)
    std::printf("200 pages: %lld bytes, %.0f bytes a page\n", static_cast<long long>(g_bytes[1]),
                static_cast<double>(g_bytes[1]) / 200);
  benchmark::Shutdown();
  if (g_failed) std::fprintf(stderr, "bench_pdf: the PDF could not be written\n");
  return g_failed ? 2 : 0;
}
