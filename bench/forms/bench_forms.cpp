// Canvases of the form host on a 2000 x 2000 picture: cleared, then 10,000 lines and 1,000
// texts in copy mode and in XOR mode, and a PNG snapshot of the picture, each printed against
// a plain memory fill of the same pixels in the same run.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "bench/setup_check.h"
#include "toolkit/forms/form_canvas.h"
#include "platform/plat_png.h"
#include "platform/plat_text.h"

namespace {

constexpr int kSide = 2000, kLines = 10000, kTexts = 1000;

// One bitmap serves every benchmark here and lives until the process ends. It is sized on the
// first call only, so what one run draws, and the pen, brush and font it sets, are still there
// when the next run starts.
fh::bitmap& picture() {
  static fh::bitmap b("Picture");
  if (b.width() != kSide) b.set_size(kSide, kSide);
  return b;
}

void draw(fh::canvas& c, fh::pen_mode mode) {
  // The brush must be set back to solid white before the fill, because an earlier pass leaves it
  // clear for the texts. The fill also gives the XOR lines the same white ground in each pass
  // instead of the previous pass's lines.
  c.brush.color = fh::rgb(255, 255, 255);
  c.brush.style = fh::brush_style::solid;
  c.fill_rect({0, 0, kSide, kSide});
  c.pen = fh::pen{fh::rgb(0, 128, 128), 1, fh::pen_style::solid, mode};
  for (int i = 0; i < kLines; ++i) {
    const int x = (i * 37) % kSide, y = (i * 53) % kSide;
    c.move_to(x, y);
    // End points wrap at the picture's edge, so a few lines run back across it. For i = 50 the
    // line starts at (1850, 650) and ends at (111, 857), because 1850 + 211 + 50 = 2111 wraps to
    // 111.
    c.line_to((x + 211 + i % 97) % kSide, (y + 157 + i % 89) % kSide);
  }
  c.font.name = sj("ＭＳ ゴシック");
  c.font.height = 16;
  c.font.color = fh::rgb(255, 215, 0);
  c.brush.style = fh::brush_style::clear;
  const std::string label = sj("杭種 P-");
  // The reduced ranges keep x at 1899 or less and y at 1979 or less, so a 16-pixel text ends above
  // the bottom edge.
  for (int i = 0; i < kTexts; ++i) c.text_out((i * 131) % (kSide - 100), (i * 71) % (kSide - 20), label + std::to_string(i));
}

void BM_MemoryFill(benchmark::State& st) {
  std::vector<uint32_t> px(static_cast<size_t>(kSide) * kSide);
  uint32_t v = 0;
  for (auto _ : st) {
    // The value changes with each pass, so no pass stores what the memory already holds.
    std::fill(px.begin(), px.end(), ++v);
    benchmark::DoNotOptimize(px.data());
  }
}
BENCHMARK(BM_MemoryFill)->Unit(benchmark::kMillisecond);

void BM_DrawCopy(benchmark::State& st) {
  fh::canvas& c = picture().canvas();
  for (auto _ : st) draw(c, fh::pen_mode::copy);
}
BENCHMARK(BM_DrawCopy)->Unit(benchmark::kMillisecond);

void BM_DrawXor(benchmark::State& st) {
  fh::canvas& c = picture().canvas();
  for (auto _ : st) draw(c, fh::pen_mode::xor_pen);
}
BENCHMARK(BM_DrawXor)->Unit(benchmark::kMillisecond);

void BM_SnapshotPng(benchmark::State& st) {
  // Drawn once before the loop, so the timing covers only the writing of the PNG.
  draw(picture().canvas(), fh::pen_mode::copy);
  std::string dir = (std::filesystem::temp_directory_path() / "kobu-bench-forms-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place, so dir holds the real folder name from here on.
  bench_require(mkdtemp(dir.data()) != nullptr, "no scratch folder");
  const std::string file = dir + "/picture.png";
  for (auto _ : st) bench_require(plat_save_png(picture().pixels(), file), "the PNG could not be written");
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SnapshotPng)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter rep;
  benchmark::RunSpecifiedBenchmarks(&rep);
  for (const char* b : {"BM_DrawCopy", "BM_DrawXor", "BM_SnapshotPng"})
    print_ratio(rep, b, "BM_MemoryFill", "/ memory fill");
  print_ratio(rep, "BM_DrawXor", "BM_DrawCopy", "/ copy mode");
  benchmark::Shutdown();
  return 0;
}
