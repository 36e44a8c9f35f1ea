// Drawing layer against cairo drawing the same figures straight, on a 1024 x 768 surface:
// plan boxes as line and polygon batches, filled text cells, XOR rubber-band redraws.
// Prints calls per second of each and the ratio of the drawing layer to cairo.
#include <benchmark/benchmark.h>
#include <pango/pangocairo.h>
#include <stdlib.h>

#include <cstdio>
#include <map>
#include <string>

#include "bench/setup_check.h"
#include "common/window/draw.h"
#include "common/window/win_slot.h"
#include "common/window/win_surface.h"
#include "platform/plat_path.h"
#include "platform/plat_text.h"
#include "tests/support/scratch_project.h"

namespace {

// Each figure has a benchmark for the layer and one for cairo, both looping over the same count
// and the same coordinates so that their item rates compare directly. The layer benchmarks share
// one window and its drawing state, so each sets the modes and colours it relies on, while every
// cairo benchmark builds its own target outside the timed loop. The reporter collects the rates by
// benchmark name, and main pairs them into ratios after all the runs.
constexpr int W = 1024, H = 768, kBoxes = 5000, kCells = 2000, kBands = 1000;

// The window is opened on the first call only and then reused. The root is static because the
// directory must outlive this call.
plat_surface& layer_surface() {
  static bool open = false;
  if (!open) {
    static const kobu_test::ScratchRoot root;  // removed at the end of the run
    bench_require(!root.dir().empty(), "no scratch root");
    plat_set_root(root.dir());
    win_open(0, 0, 0, W, H, 0, "bench");
    win_select(0);
    gr_init();
    open = true;
  }
  return *win_current_surface();
}

// The member order matters: cr is created from s, so s must be declared first. The struct owns
// both handles and must not be copied, or they would be released twice.
struct cairo_target {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, W, H);
  cairo_t* cr = cairo_create(s);
  cairo_target() {
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(cr, 1.0);
  }
  ~cairo_target() {
    cairo_destroy(cr);
    cairo_surface_destroy(s);
  }
};

// Spreads the boxes over the surface while keeping a 30 x 20 box inside it: x stays below 984 and
// y below 738. For i = 27, x = 999 % 984 = 15 and y = 1431 % 738 = 693.
void box(int i, int& x, int& y) {
  x = (i * 37) % (W - 40);
  y = (i * 53) % (H - 30);
}

void BM_PlanBoxes_Layer(benchmark::State& st) {
  layer_surface();
  gr_xor(0);
  for (auto _ : st) {
    for (int i = 0; i < kBoxes; ++i) {
      int x, y;
      box(i, x, y);
      auto X = static_cast<int16_t>(x), Y = static_cast<int16_t>(y);
      gr_pt fill[4] = {{X, Y}, {int16_t(X + 30), Y}, {int16_t(X + 30), int16_t(Y + 20)}, {X, int16_t(Y + 20)}};
      // Four separate segments given as point pairs, so each corner appears twice.
      gr_pt edges[8] = {fill[0], fill[1], fill[1], fill[2], fill[2], fill[3], fill[3], fill[0]};
      gr_color(13);
      gr_polygon(4, fill);
      gr_color(10);
      gr_lines(4, edges);
    }
  }
  // Each box counts as two items, its fill and its outline.
  st.SetItemsProcessed(st.iterations() * kBoxes * 2);
}

void BM_PlanBoxes_Cairo(benchmark::State& st) {
  cairo_target t;
  for (auto _ : st) {
    for (int i = 0; i < kBoxes; ++i) {
      int x, y;
      box(i, x, y);
      // Cairo's y grows downwards, so the box is flipped: for y = 0 the top is 747, and the
      // outline's 21 rows end on the last row, 767.
      double top = H - y - 21;
      cairo_set_source_rgb(t.cr, 192 / 255.0, 220 / 255.0, 192 / 255.0);
      cairo_rectangle(t.cr, x, top, 30, 20);
      cairo_fill(t.cr);
      cairo_set_source_rgb(t.cr, 1, 0, 0);
      // The half-pixel offset centres the one-pixel line on a pixel row or column instead of on
      // the border between two.
      cairo_rectangle(t.cr, x + 0.5, top + 0.5, 30, 20);
      cairo_stroke(t.cr);
    }
  }
  st.SetItemsProcessed(st.iterations() * kBoxes * 2);
}

void BM_CellText_Layer(benchmark::State& st) {
  layer_surface();
  gr_xor(0);
  gr_color(1);
  gr_bkcolor(0);
  const char* text = sj("(12) 鉛直荷重 計算中 stage 3");
  for (auto _ : st)
    for (int i = 0; i < kCells; ++i) cell_text_bk(1, i % 48, text);
  st.SetItemsProcessed(st.iterations() * kCells);
}

void BM_CellText_Cairo(benchmark::State& st) {
  cairo_target t;
  PangoLayout* lay = pango_cairo_create_layout(t.cr);
  PangoFontDescription* d = pango_font_description_from_string("IPAGothic");
  pango_font_description_set_absolute_size(d, 16 * PANGO_SCALE);
  pango_layout_set_font_description(lay, d);
  std::string text = "(12) 鉛直荷重 計算中 stage 3";
  for (auto _ : st) {
    for (int i = 0; i < kCells; ++i) {
      int row = i % 48;
      // The background is painted first, as each row is reused every 48 cells; 48 rows of 16
      // pixels fill the height of 768.
      cairo_set_source_rgb(t.cr, 0, 0, 0);
      cairo_rectangle(t.cr, 8, row * 16, 8 * 29, 16);
      cairo_fill(t.cr);
      cairo_set_source_rgb(t.cr, 1, 1, 1);
      cairo_move_to(t.cr, 8, row * 16);
      pango_layout_set_text(lay, text.c_str(), -1);
      pango_cairo_show_layout(t.cr, lay);
    }
  }
  pango_font_description_free(d);
  g_object_unref(lay);
  st.SetItemsProcessed(st.iterations() * kCells);
}

void BM_RubberBand_Layer(benchmark::State& st) {
  layer_surface();
  gr_color(7);
  for (auto _ : st) {
    gr_xor(1);
    for (int i = 0; i < kBands; ++i) {
      int w = 100 + i % 400, h = 80 + i % 300;
      // Under XOR the second identical rectangle cancels the first, so each pass leaves the
      // picture as it found it.
      gr_rect(50, 50, w, h);  // draw
      gr_rect(50, 50, w, h);  // erase
    }
    // The mode outlives this benchmark in the shared window, so it is switched back here.
    gr_xor(0);
  }
  st.SetItemsProcessed(st.iterations() * kBands * 2);
}

void BM_RubberBand_Cairo(benchmark::State& st) {
  cairo_target t;
  // Stands in for XOR: on the black surface a 0.5 channel gives |0 - 0.5| = 0.5, and the second
  // stroke gives |0.5 - 0.5| = 0.
  cairo_set_operator(t.cr, CAIRO_OPERATOR_DIFFERENCE);
  cairo_set_source_rgb(t.cr, 0, 0.5, 1);
  for (auto _ : st) {
    for (int i = 0; i < kBands; ++i) {
      int w = 100 + i % 400, h = 80 + i % 300;
      for (int k = 0; k < 2; ++k) {
        cairo_rectangle(t.cr, 50.5, H - 51 - h + 0.5, w, h);
        cairo_stroke(t.cr);
      }
    }
  }
  st.SetItemsProcessed(st.iterations() * kBands * 2);
}

BENCHMARK(BM_PlanBoxes_Layer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlanBoxes_Cairo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CellText_Layer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CellText_Cairo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RubberBand_Layer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RubberBand_Cairo)->Unit(benchmark::kMillisecond);

// Console output plus the calls per second of each run, kept for the ratios.
class ratio_reporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> rate;
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& r : runs) {
      // This counter exists only for benchmarks that call SetItemsProcessed; others are left out
      // of the map.
      auto it = r.counters.find("items_per_second");
      if (it != r.counters.end()) rate[r.benchmark_name()] = it->second;
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  ratio_reporter rep;
  benchmark::RunSpecifiedBenchmarks(&rep);
  for (const char* fig : {"PlanBoxes", "CellText", "RubberBand"}) {
    std::string l = std::string("BM_") + fig + "_Layer", c = std::string("BM_") + fig + "_Cairo";
    // A benchmark filter may have left out either half of the pair, and then no ratio is printed.
    if (!rep.rate.count(l) || !rep.rate.count(c)) continue;
    // A ratio above 1 means that the layer made more calls per second than cairo.
    std::printf("%-10s layer %12.0f calls/s   cairo %12.0f calls/s   layer/cairo %.2f\n", fig,
                rep.rate[l], rep.rate[c], rep.rate[l] / rep.rate[c]);
  }
  benchmark::Shutdown();
  return 0;
}
