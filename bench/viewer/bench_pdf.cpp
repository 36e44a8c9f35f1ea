// Printing a long list into a PDF: pages per second and bytes per page of a 200-page document
// (a heading, bars, rules and 62 records of six fields a page), against a 20-page one of the
// same list measured in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "bench/ratio_reporter.h"
#include "platform/plat_path.h"
#include "platform/plat_text.h"
#include "tests/support/temp_root.h"
#include "viewer/print/prnjob.h"

namespace {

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
