// The readers of the CAD import on files written for the benchmark: a DXF file of 10,000
// lines, one of 65,536 lines made by 4,096 inserts of one 16-line block, and a typical
// two-storey ftd/fx file, each read from disk by its reader and by a plain line-by-line read
// of the same file in the same run. Prints reader / plain for each file, and the memory the
// reader holds after the read beside the process's peak.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <string>

#include "bench/ratio_reporter.h"
#include "bench/setup_check.h"
#include "input/import/dxf_read.h"
#include "input/import/ftd_tree.h"
#include "platform/plat_file.h"
#include "platform/plat_path.h"
#include "platform/plat_text.h"
#include "tests/support/temp_root.h"

namespace {

// Writes one DXF group: the code right-aligned in three columns on its own line, then the value on
// the next. The order of the calls is therefore the order of the groups in the file.
void pair(std::string& s, int code, const std::string& value) {
  char head[16];
  std::snprintf(head, sizeof head, "%3d\n", code);
  s += head;
  s += value;
  s += '\n';
}

// Fixed at four decimals, which keeps every coordinate used here exact: the finest step, 56.875,
// needs three.
std::string num(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.4f", v);
  return b;
}

// The start goes into groups 10, 20 and 30 and the end into 11, 21 and 31, with both heights zero.
void line(std::string& s, const char* layer, double x1, double y1, double x2, double y2) {
  pair(s, 0, "LINE");
  pair(s, 8, layer);
  pair(s, 10, num(x1));
  pair(s, 20, num(y1));
  pair(s, 30, "0.0");
  pair(s, 11, num(x2));
  pair(s, 21, num(y2));
  pair(s, 31, "0.0");
}

// Leaves both of its sections closed, so a caller appends whole sections of its own and must write
// the EOF group itself.
std::string dxf_head() {
  std::string s;
  pair(s, 0, "SECTION");
  pair(s, 2, "HEADER");
  pair(s, 9, "$ACADVER");
  pair(s, 1, "AC1009");
  pair(s, 0, "ENDSEC");
  pair(s, 0, "SECTION");
  pair(s, 2, "TABLES");
  pair(s, 0, "TABLE");
  pair(s, 2, "LAYER");
  // The table's announced entry count, to be kept equal to the number of layer names in the loop
  // below.
  pair(s, 70, "2");
  for (const char* n : {"GRID", "WALL"}) {
    pair(s, 0, "LAYER");
    pair(s, 2, n);
    pair(s, 70, "0");
    pair(s, 62, "7");
    pair(s, 6, "CONTINUOUS");
  }
  pair(s, 0, "ENDTAB");
  pair(s, 0, "ENDSEC");
  return s;
}

// 10,000 wall and grid lines of a 100 x 50 grid of 910 mm.
std::string dxf_lines() {
  std::string s = dxf_head();
  pair(s, 0, "SECTION");
  pair(s, 2, "ENTITIES");
  for (int i = 0; i < 10000; ++i) {
    // Column i % 100 and row i / 100: i = 101 starts at (910, 910) and, being odd, is a wall to
    // (1820, 910). As a row holds an even number of lines, walls fall in the odd columns and grid
    // lines in the even ones.
    const double a = (i % 100) * 910.0, b = (i / 100) * 910.0;
    if (i % 2)
      line(s, "WALL", a, b, a + 910, b);
    else
      line(s, "GRID", a, b, a, b + 910);
  }
  pair(s, 0, "ENDSEC");
  pair(s, 0, "EOF");
  return s;
}

// A 16-line block inserted 4,096 times, turned and scaled.
std::string dxf_inserts() {
  std::string s = dxf_head();
  pair(s, 0, "SECTION");
  pair(s, 2, "BLOCKS");
  pair(s, 0, "BLOCK");
  pair(s, 8, "0");
  pair(s, 2, "UNIT");
  pair(s, 70, "0");
  pair(s, 10, "0");
  pair(s, 20, "0");
  pair(s, 30, "0");
  // The step is 910 / 16 = 56.875, so the last line lies at 853.125. On layer 0, DXF lets a
  // block's entities take the layer of their insert, here WALL.
  for (int i = 0; i < 16; ++i) line(s, "0", 0, i * 56.875, 910, i * 56.875);
  pair(s, 0, "ENDBLK");
  pair(s, 8, "0");
  pair(s, 0, "ENDSEC");
  pair(s, 0, "SECTION");
  pair(s, 2, "ENTITIES");
  for (int i = 0; i < 4096; ++i) {
    pair(s, 0, "INSERT");
    pair(s, 8, "WALL");
    pair(s, 2, "UNIT");
    // Inserts stand on a 64 x 64 raster: i = 65 goes to (910, 910) and, being odd, is turned by 90
    // degrees. Both scale factors (groups 41 and 42) are 1.
    pair(s, 10, num((i % 64) * 910.0));
    pair(s, 20, num((i / 64) * 910.0));
    pair(s, 30, "0");
    pair(s, 41, "1");
    pair(s, 42, "1");
    pair(s, 50, i % 2 ? "90" : "0");
  }
  pair(s, 0, "ENDSEC");
  pair(s, 0, "EOF");
  return s;
}

// Writes one numbered item and closes it with ENDSEC; the keys come out in the order given, each
// name and each value on its own line.
void ftd_item(std::string& s, const char* tag, int n,
              std::initializer_list<std::pair<const char*, std::string>> keys) {
  s += std::string(tag) + "\n" + std::to_string(n) + "\n";
  for (const auto& [k, v] : keys) s += std::string(k) + "\n" + v + "\n";
  s += "ENDSEC\n";
}

// A two-storey house of 10 x 8 spans: its storey table, grid lines, walls, fittings, rooms,
// a balcony, framing units and a foundation plan.
std::string ftd_house() {
  std::string s =
      "FXINFO\n/JOHO\n//JOHO_NAME\nBENCH HOUSE\nENDSEC\n/INIT\n//INIT_FL\n2\n//INIT_PH\n0\n"
      "//INIT_BS\n0\nENDSEC\n";
  for (int k = 1; k <= 2; ++k)
    s += "/KAIJOHO\n" + std::to_string(k) + "\n//INIT_KAI\n" + std::to_string(k) +
         "F\n//INIT_HGTKAI\n2900\nENDSEC\n";
  // The numbers announce how many items of each tag follow and must change with the loops below:
  // 38 is 2 storeys of 11 X lines and 8 Y lines.
  s += "FXINFOEND\nHEIMENZU\n/TORISIN\n38\n/KABE\n120\n/TATEGU\n40\n/HEYA\n16\n/BRIXO\n2\n"
       "/BLCNY\n1\nFXDTDTL\n";
  // Runs on through both storeys, so the grid line items are numbered 1 to 38 without a restart.
  int n = 0;
  for (int f = 1; f <= 2; ++f) {
    for (int x = 0; x <= 10; ++x)
      ftd_item(s, "/TORISIN", ++n,
               {{"//KAI", std::to_string(f) + "F"},
                {"//POSX", num(x * 910.0)},
                {"//DIMY", "7280"},
                {"//TORISIN_FUGO", "X" + std::to_string(x)}});
    for (int y = 0; y <= 7; ++y)
      ftd_item(s, "/TORISIN", ++n,
               {{"//KAI", std::to_string(f) + "F"},
                {"//POSY", num(y * 910.0)},
                {"//DIMX", "9100"},
                {"//TORISIN_FUGO", "Y" + std::to_string(y)}});
  }
  // Positions repeat every 40 walls (i = 1 and i = 41 both give 910, 910), but number and DATAID
  // stay distinct. Walls 1 to 60 are on 1F, the rest on 2F.
  for (int i = 1; i <= 120; ++i)
    ftd_item(s, "/KABE", i,
             {{"//KAI", i <= 60 ? "1F" : "2F"},
              {"//KIND", "1"},
              {"//POSX", num((i % 10) * 910.0)},
              {"//POSY", num((i % 8) * 910.0)},
              {"//DIMX", "910"},
              {"//WDT", "140"},
              {"//DATAID", std::to_string(i)}});
  for (int i = 1; i <= 40; ++i)
    ftd_item(s, "/TATEGU", i,
             {{"//KAI", i <= 20 ? "1F" : "2F"},
              {"//kind", "2"},
              {"//POSX", num((i % 10) * 910.0)},
              {"//DIMX", "1820"},
              {"//KIJUNH_MADO", "1400"},
              {"//HGT", "1100"},
              {"//TATEGU_NAME", "W-" + std::to_string(i)}});
  for (int i = 1; i <= 16; ++i)
    ftd_item(s, "/HEYA", i,
             {{"//KAI", i <= 8 ? "1F" : "2F"},
              {"//NAME", "ROOM"},
              {"//PNUM", "4"},
              {"//X2", "1820"},
              {"//X3", "1820"},
              {"//Y3", "2730"},
              {"//Y4", "2730"},
              {"//HEYA_OP", "32"},
              {"//HEYA_NEDA_PITCH", "455"}});
  for (int i = 1; i <= 2; ++i)
    ftd_item(s, "/BRIXO", i,
             {{"//KAI", std::to_string(i) + "F"},
              {"//PNUM", "4"},
              {"//X2", "9100"},
              {"//X3", "9100"},
              {"//Y3", "7280"},
              {"//Y4", "7280"}});
  ftd_item(s, "/BLCNY", 1,
           {{"//KAI", "2F"},
            {"//PNUM", "4"},
            {"//X2", "3640"},
            {"//X3", "3640"},
            {"//Y3", "-910"},
            {"//Y4", "-910"}});
  s += "HEIMENZUEND\nTFTTWKFS\n/TFMGS\n24\n/TFTTW\n60\nFXDTDTL\n";
  // Built by hand because each item holds eight numbered sub-entries before its single ENDSEC, 192
  // in all, which the fixed key lists of ftd_item do not suit.
  for (int i = 1; i <= 24; ++i) {
    s += "/TFMGS\n" + std::to_string(i) + "\n//KAI\n1F\n";
    for (int m = 1; m <= 8; ++m)
      s += "//TFMGS_MGS\n" + std::to_string(m) + "\n//POSX\n" + num(m * 455.0) +
           "\n//STUD_HGT\n2400\n//JUSHU\nSPF\n//TOKYU\nNo.2\n";
    s += "ENDSEC\n";
  }
  for (int i = 1; i <= 60; ++i)
    ftd_item(s, "/TFTTW", i, {{"//KAI", "1F"}, {"//STUD_NUM", "3"}, {"//JUSHU", "SPF"}});
  s += "TFTTWKFSEND\nKISOFUSE\n/NUNO\n40\nFXDTDTL\n";
  for (int i = 1; i <= 40; ++i)
    ftd_item(s, "/NUNO", i, {{"//POSX", num(i * 910.0)}, {"//WDT", "150"}, {"//HGT", "400"}});
  s += "KISOFUSEEND\n";
  return s;
}

// Writes the three inputs and reads each back, so that a generator and a reader that disagree stop
// the set-up instead of giving meaningless times. root is declared first: it exists before the
// constructor body writes and goes last.
struct bench_files {
  kobu_test::TempRoot root;
  const char* dxf10k = "C:\\BENCH\\lines.dxf";
  const char* dxf64k = "C:\\BENCH\\inserts.dxf";
  const char* ftd = "C:\\BENCH\\house.ftd";
  bench_files() {
    plat_mkdir("C:\\");
    plat_mkdir("C:\\BENCH");
    for (const auto& [path, text] : {std::pair{dxf10k, dxf_lines()},
                                     std::pair{dxf64k, dxf_inserts()}, std::pair{ftd, ftd_house()}})
      bench_require(plat_file_replace(path, text), std::string("cannot write ") + path);
    dxf_reader rd;
    rd.read(dxf10k, 0);
    bench_require(rd.lines().size() == 10000,
                  "the 10,000-line file gives " + std::to_string(rd.lines().size()) + " lines");
    // Emptied first, so that the next count can hold only the insert file's lines: 4,096 x 16 =
    // 65,536.
    rd.clear_lines();
    rd.read(dxf64k, 0);
    bench_require(rd.lines().size() == 65536,
                  "the insert file gives " + std::to_string(rd.lines().size()) + " lines");
    ftd_tree t;
    bench_require(ftd_parse(ftd, t) == 0 && t.plan[ftd_plan::kabe].count == 120 && t.notes.empty(),
                  "the ftd file does not read as written");
  }
};

// Built on the first call and kept until the process ends, so the files outlive every benchmark
// that reads them.
bench_files& files() {
  static bench_files f;
  return f;
}

const char* path_of(int which) {
  bench_files& f = files();
  return which == 0 ? f.dxf10k : which == 1 ? f.dxf64k : f.ftd;
}

// On Linux ru_maxrss is in kilobytes, hence the division. It is the high-water mark of the whole
// process and never falls, so it includes the set-up and the benchmarks run earlier.
double peak_rss_mb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

// Opening and closing are timed too, since the readers also start from a path. The line count is
// kept only to give the loop a result that cannot be optimised away.
void BM_Plain(benchmark::State& s) {
  const char* path = path_of(static_cast<int>(s.range(0)));
  char buf[1024];
  for (auto _ : s) {
    FILE* f = plat_fopen(path, "rb");
    if (!f) return s.SkipWithError("cannot open");
    int64_t n = 0;
    while (plat_text_gets(buf, sizeof buf, f)) ++n;
    std::fclose(f);
    benchmark::DoNotOptimize(n);
  }
}

void BM_Dxf(benchmark::State& s) {
  const char* path = path_of(static_cast<int>(s.range(0)));
  dxf_reader rd;
  for (auto _ : s) {
    // Cleared at the start of an iteration, not at its end, so the last read's lines are still
    // there for the counters after the loop.
    rd.clear_lines();
    if (rd.read(path, 0) != 0) return s.SkipWithError("cannot read");
    benchmark::DoNotOptimize(rd.lines().data());
  }
  s.counters["lines"] = static_cast<double>(rd.lines().size());
  // Takes the capacity, not the size, so the spare room of the grown array counts as held memory.
  s.counters["held_MB"] =
      static_cast<double>(rd.lines().capacity() * sizeof(dxf_line_rec)) / (1024.0 * 1024.0);
  s.counters["peak_rss_MB"] = peak_rss_mb();
}

void BM_Ftd(benchmark::State& s) {
  const char* path = path_of(2);
  ftd_tree t;
  for (auto _ : s) {
    if (ftd_parse(path, t) != 0) return s.SkipWithError("cannot read");
    benchmark::DoNotOptimize(t.bytes);
  }
  // Adds the tree object itself to the bytes it reports for its contents.
  s.counters["held_MB"] = static_cast<double>(t.bytes + sizeof t) / (1024.0 * 1024.0);
  s.counters["peak_rss_MB"] = peak_rss_mb();
}

// The arguments are the file numbers of path_of. They also become the name suffixes, such as
// BM_Plain/2, by which main finds the times; BM_Ftd has no argument and so no suffix.
BENCHMARK(BM_Plain)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dxf)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ftd)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Makes and checks the files before any benchmark starts; otherwise the first one to ask for a
  // path would do it.
  files();
  RatioReporter rep;
  benchmark::RunSpecifiedBenchmarks(&rep);
  print_ratio(rep, "BM_Dxf/0", "BM_Plain/0", "DXF 10,000 lines / plain read");
  print_ratio(rep, "BM_Dxf/1", "BM_Plain/1", "DXF 65,536 lines by inserts / plain read");
  print_ratio(rep, "BM_Ftd", "BM_Plain/2", "ftd two storeys / plain read");
  return 0;
}
