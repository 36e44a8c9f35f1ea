// The conversions of the CAD import on a loaded project, each against the reader's time for
// the same file in the same run: the DXF import of a 30 x 30-span grid with 5,000 and with
// 65,000 wall lines (the wall lines are clustered pairwise per storey and layer through a
// lattice of their mid-points; the growth exponent in the wall lines shows it linear), and the ftd/fx import of a 30 x 30-span grid with
// 200 walls and 20 bearing-wall outlines. A conversion rebuilds the grid and writes the
// project's tables each time, as the import does.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "bench/ratio_reporter.h"
#include "bench/setup_check.h"
#include "common/recfile/recfile.h"
#include "input/edit/cad.h"
#include "input/shell/shell.h"
#include "platform/plat_file.h"
#include "platform/plat_path.h"
#include "tests/support/building.h"
#include "tests/support/temp_root.h"

namespace {

constexpr int kSpans = 30;
constexpr double kSpan = 910.0;

std::string pair_text(int code, const std::string& v) {
  char head[16];
  std::snprintf(head, sizeof head, "%3d\n", code);
  return head + v + "\n";
}

std::string line_text(const char* layer, double x1, double y1, double x2, double y2) {
  char b[160];
  std::snprintf(b, sizeof b, "  0\nLINE\n  8\n%s\n 10\n%.3f\n 20\n%.3f\n 11\n%.3f\n 21\n%.3f\n",
                layer, x1, y1, x2, y2);
  return b;
}

// Grid marks of the 30 x 30 grid and `walls` wall lines, each one span long along a grid
// line, the edges taken in turn (so a large count lays several lines on each edge).
std::string dxf_plan(int walls) {
  std::string s = "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n 70\n2\n";
  for (const char* n : {"GRID", "WALL"}) s += pair_text(0, "LAYER") + pair_text(2, n);
  s += "  0\nENDTAB\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n";
  for (int i = 0; i <= kSpans; ++i) {
    s += line_text("GRID", i * kSpan, -800, i * kSpan, -500);
    s += line_text("GRID", -800, i * kSpan, -500, i * kSpan);
  }
  const int per_way = kSpans * (kSpans + 1);
  for (int n = 0; n < walls; ++n) {
    const int e = n % (2 * per_way);
    const double off = (n / (2 * per_way)) % 2 ? 60 : 0;  // the wall's other face
    if (e < per_way) {
      const double x = (e % kSpans) * kSpan, y = (e / kSpans) * kSpan + off;
      s += line_text("WALL", x, y, x + kSpan, y);
    } else {
      const int k = e - per_way;
      const double x = (k / kSpans) * kSpan + off, y = (k % kSpans) * kSpan;
      s += line_text("WALL", x, y, x, y + kSpan);
    }
  }
  return s + "  0\nENDSEC\n  0\nEOF\n";
}

void item(std::string& s, const char* tag, int n, const std::string& keys) {
  s += std::string(tag) + "\n" + std::to_string(n) + "\n" + keys + "ENDSEC\n";
}

// 31 x 31 grid lines, 20 outlines (rectangles of 6 x 6 spans), 200 walls of one to four spans.
std::string ftd_plan() {
  std::string s =
      "FXINFO\n/INIT\n//INIT_FL\n1\nENDSEC\n/KAIJOHO\n1\n//INIT_KAI\n1F\n"
      "//INIT_HGTKAI\n2800\nENDSEC\nFXINFOEND\nHEIMENZU\n/TORISIN\n62\n/BRIXO\n20\n"
      "/KABE\n200\nFXDTDTL\n";
  auto num = [](double v) { return std::to_string(static_cast<long long>(v)) + "\n"; };
  for (int i = 0; i <= kSpans; ++i) {
    item(s, "/TORISIN", i + 1, "//KAI\n1F\n//POSX\n" + num(i * kSpan) + "//DIMY\n27300\n");
    item(s, "/TORISIN", kSpans + 2 + i, "//KAI\n1F\n//POSY\n" + num(i * kSpan) + "//DIMX\n27300\n");
  }
  for (int o = 0; o < 20; ++o) {
    const double x = (o % 4) * 6 * kSpan, y = (o / 4) * 6 * kSpan, d = 6 * kSpan;
    item(s, "/BRIXO", o + 1,
         "//KAI\n1F\n//PNUM\n4\n//X1\n" + num(x) + "//Y1\n" + num(y) + "//X2\n" + num(x + d) +
             "//Y2\n" + num(y) + "//X3\n" + num(x + d) + "//Y3\n" + num(y + d) + "//X4\n" + num(x) +
             "//Y4\n" + num(y + d));
  }
  for (int w = 0; w < 200; ++w) {
    const double x = (w % 27) * kSpan, y = (w / 27) * 3 * kSpan, len = (1 + w % 4) * kSpan;
    item(s, "/KABE", w + 1,
         "//KAI\n1F\n//POSX\n" + num(x) + "//POSY\n" + num(y) +
             (w % 2 ? "//DIMY\n" + num(len) : "//DIMX\n" + num(len)));
  }
  return s + "HEIMENZUEND\n";
}

struct setup {
  kobu_test::TempRoot root;
  const char* dxf5k = "C:\\DATA\\walls5k.dxf";
  const char* dxf65k = "C:\\DATA\\walls65k.dxf";
  const char* ftd = "C:\\DATA\\plan.ftd";
  setup() {
    const std::string layout = kobu_test::install_layout();
    bench_require(layout.empty(), "installation layout: " + layout);
    kobu_test::building b;
    b.xspans.assign(kSpans, 910);
    b.yspans.assign(kSpans, 910);
    b.masters = true;
    const std::string made = kobu_test::make_project(b, 1);
    bench_require(made.empty(), "project: " + made);
    wfc_project_set(1);
    bench_require(project_load() == LOAD_OK, "the project does not load");
    bench_require(plat_file_replace(dxf5k, dxf_plan(5000)) &&
                      plat_file_replace(dxf65k, dxf_plan(65000)) &&
                      plat_file_replace(ftd, ftd_plan()),
                  "the files cannot be written");
  }
};

setup& files() {
  static setup s;
  return s;
}

const char* dxf_of(int64_t n) { return n == 5000 ? files().dxf5k : files().dxf65k; }

void BM_DxfRead(benchmark::State& s) {
  const char* path = dxf_of(s.range(0));
  for (auto _ : s) {
    dxf_reader rd;
    rd.read(path, 0);
    benchmark::DoNotOptimize(rd.lines().data());
  }
}

void BM_DxfConvert(benchmark::State& s) {
  const char* path = dxf_of(s.range(0));
  dxf_reader rd;
  rd.read(path, 0);
  dxf_import_set set{};
  set.kind[0] = set.kind[1] = 1;
  set.layer[0] = 1;
  set.layer[1] = 2;
  for (auto _ : s) {
    std::vector<dxf_line_rec> lines = rd.lines();
    if (dxf_convert(lines, set, {}) != 0) return s.SkipWithError("the conversion failed");
  }
}

void BM_FtdParse(benchmark::State& s) {
  for (auto _ : s) {
    ftd_tree t;
    ftd_parse(files().ftd, t);
    benchmark::DoNotOptimize(t.bytes);
  }
}

void BM_FtdConvert(benchmark::State& s) {
  ftd_tree t;
  bench_require(ftd_parse(files().ftd, t) == 0, "the ftd file does not read");
  ftd_import_set p{};
  p.size[FTD_STUD] = p.size[FTD_JOIST] = p.size[FTD_LINTEL] = 4;
  p.grade[FTD_STUD] = p.grade[FTD_JOIST] = p.grade[FTD_LINTEL] = 1;
  p.count[FTD_STUD] = p.count[FTD_JOIST] = p.count[FTD_LINTEL] = 1;
  p.pitch[FTD_STUD] = 455;
  p.wall_factor = 5.0f;
  for (auto _ : s)
    if (ftd_convert(t, p, {}) != 0) return s.SkipWithError("the conversion was refused");
}

BENCHMARK(BM_DxfRead)->Arg(5000)->Arg(65000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DxfConvert)->Arg(5000)->Arg(65000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FtdParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FtdConvert)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("KOBU_SOURCE_DIR", KOBU_SOURCE, 0);
  benchmark::Initialize(&argc, argv);
  files();
  RatioReporter rep;
  benchmark::RunSpecifiedBenchmarks(&rep);
  print_ratio(rep, "BM_DxfConvert/5000", "BM_DxfRead/5000", "convert / read");
  print_ratio(rep, "BM_DxfConvert/65000", "BM_DxfRead/65000", "convert / read");
  print_ratio(rep, "BM_FtdConvert", "BM_FtdParse", "convert / parse");
  print_growth(rep, "BM_DxfConvert/5000", "BM_DxfConvert/65000", 5000, 65000,
               "wall line");
  return 0;
}
