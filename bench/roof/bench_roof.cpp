// The roof program's hot paths: the full redraw of a storey, snapping at its widest settings,
// a history snapshot, and the data check, each for a realistic storey (about 20 roof planes,
// 50 members of each kind, 50 load polygons, 500 registered points) and a full one (every
// array at its capacity). Baselines of the same run: a plain clear of the 2000 x 2000 plan
// image for the drawing and snapping, a plain copy of a snapshot's bytes for the history and
// the check.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "bench/setup_check.h"
#include "common/memload/yaned.h"
#include "toolkit/forms/form_canvas.h"
#include "roof/check/roof_check.h"
#include "roof/loadarea/autoarea.h"
#include "roof/items/roof_hist.h"
#include "roof/items/roof_items.h"
#include "roof/view/plan_view.h"
#include "roof/view/snap.h"

namespace {

struct sizes {
  int planes, members, polys, points, vertices;
};
constexpr sizes kRealistic{20, 50, 50, 500, 6};
constexpr sizes kFull{YANE_MAX_PLANES, YANE_MAX_BEAMS, YANE_MAX_POLYS, YANE_MAX_POINTS, 4};

// A storey of the given sizes in block 1 of ten: planes and polygons on a grid of cells,
// members crossing them, points spread over the plan.
std::unique_ptr<yane_image[]> storey(const sizes& s) {
  auto b = std::make_unique<yane_image[]>(ROOF_STOREYS);
  yane_image& y = b[1];
  auto ring = [&](int i, int n, double size, auto push) {
    const double cx = (i % 20) * 1000.0 + 500, cy = (i / 20) * 1000.0 + 500;
    for (int k = 0; k < n; ++k) {
      const double a = 6.283185307179586 * k / n;
      push(pt3d{cx + size * std::cos(a), cy + size * std::sin(a), 3000 + 10.0 * k});
    }
  };
  for (int i = 0; i < s.planes; ++i) {
    yane_plane& p = y.planes[roof_add_plane(y)];
    ring(i, s.vertices, 480, [&](pt3d v) { roof_plane_push(p, v); });
  }
  for (int i = 0; i < s.polys; ++i) {
    const int k = roof_add_poly(y);
    ring(i, s.vertices, 450, [&](pt3d v) { roof_poly_push(y.polys[k], v); });
    load_ids(y.lines[0])[0] = 1;
  }
  for (int i = 0; i < s.members; ++i) {
    const double x = 37.0 * i, yy = 41.0 * i;
    yane_beam& m = y.beams[roof_add_beam(y)];
    set_pt(m.p1, {x, yy, 3000});
    set_pt(m.p2, {x + 3000, yy + 700, 3500});
    load_ids(m)[0] = static_cast<int16_t>(i % s.polys + 1);
    yane_line& l = y.lines[roof_add_line(y)];
    set_pt(l.p1, {x + 100, yy, 3000});
    set_pt(l.p2, {x + 100, yy + 4000, 3000});
    set_pt(y.struts[roof_add_strut(y)].pos, {x + 200, yy + 300, 3200});
  }
  for (int i = 0; i < s.points; ++i) set_pt(y.points[roof_add_point(y)].pos, {(i * 97) % 20000 + 0.5, (i * 89) % 15000 + 0.5, 0});
  return b;
}

fh::bitmap& picture() {
  static fh::bitmap b("Image1");
  if (b.width() != PLAN_SIZE) b.set_size(PLAN_SIZE, PLAN_SIZE);
  return b;
}

void BM_ClearImage(benchmark::State& st) {
  fh::canvas& c = picture().canvas();
  for (auto _ : st) {
    c.brush = {0, fh::brush_style::solid};
    c.fill_rect({0, 0, PLAN_SIZE, PLAN_SIZE});
    benchmark::DoNotOptimize(c.pixel(5, 5));
  }
}
BENCHMARK(BM_ClearImage)->Unit(benchmark::kMillisecond);

void redraw(benchmark::State& st, const sizes& s) {
  const auto b = storey(s);
  view_state v;
  v.toggle[T_LIST] = v.toggle[T_NUMBER] = true;
  plan_scene scene;
  scene.block = &b[1];
  scene.storey = 1;
  for (auto _ : st) plan_painter(picture().canvas(), v, scene).redraw();
}
void BM_Redraw_Realistic(benchmark::State& st) { redraw(st, kRealistic); }
void BM_Redraw_Full(benchmark::State& st) { redraw(st, kFull); }
BENCHMARK(BM_Redraw_Realistic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Redraw_Full)->Unit(benchmark::kMillisecond);

// All four snap options on, every item kind shown, 200 x 200 grid points.
void BM_Snap_Widest(benchmark::State& st) {
  const auto b = storey(kFull);
  view_state v;
  v.grid.plus = 100;
  v.grid.minus = 100;
  int px = 0;
  for (auto _ : st) {
    const snap_result r = snap_point(v, b[1], 1, 100 + (px++ % 700), 1500);
    benchmark::DoNotOptimize(r.p.x);
  }
}
BENCHMARK(BM_Snap_Widest)->Unit(benchmark::kMillisecond);

void copy_baseline(benchmark::State& st, const sizes& s) {
  const auto b = storey(s);
  std::string rec;
  bench_require(yaned_pack(b.get(), rec) > 0, "the storey does not pack");
  std::string copy(rec.size(), '\0');
  for (auto _ : st) {
    std::memcpy(copy.data(), rec.data(), rec.size());
    benchmark::DoNotOptimize(copy.data());
  }
  st.counters["bytes"] = static_cast<double>(rec.size());
}
void BM_Copy_Realistic(benchmark::State& st) { copy_baseline(st, kRealistic); }
void BM_Copy_Full(benchmark::State& st) { copy_baseline(st, kFull); }
BENCHMARK(BM_Copy_Realistic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Copy_Full)->Unit(benchmark::kMillisecond);

// A snapshot after an edit each time (a strut moves), the ring full; the bytes the ring holds.
void hist(benchmark::State& st, const sizes& s) {
  const auto b = storey(s);
  roof_history h;
  int k = 0;
  for (auto _ : st) {
    b[1].struts[0].pos[0] = ++k;
    h.record(b.get());
  }
  bench_require(h.count() > 0, "no snapshot recorded");
  st.counters["ring_bytes"] = static_cast<double>(h.bytes());
}
void BM_History_Realistic(benchmark::State& st) { hist(st, kRealistic); }
void BM_History_Full(benchmark::State& st) { hist(st, kFull); }
BENCHMARK(BM_History_Realistic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_History_Full)->Unit(benchmark::kMillisecond);

void check(benchmark::State& st, const sizes& s) {
  const auto b = storey(s);
  size_t lines = 0;
  for (auto _ : st) lines = roof_check(b.get(), 3, [](int) { return std::string("F"); }).lines.size();
  st.counters["lines"] = static_cast<double>(lines);
}
void BM_Check_Realistic(benchmark::State& st) { check(st, kRealistic); }
void BM_Check_Full(benchmark::State& st) { check(st, kFull); }
BENCHMARK(BM_Check_Realistic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Check_Full)->Unit(benchmark::kMillisecond)->Iterations(1);

// A hipped roof over 10 x 6 m with 6 roof beams, 4 support lines and 3 struts: the automatic
// load areas of its storey (the membership tests counted), beside one full redraw of it.
std::unique_ptr<yane_image[]> hipped_storey() {
  auto b = std::make_unique<yane_image[]>(ROOF_STOREYS);
  yane_image& y = b[1];
  const std::vector<std::vector<pt3d>> planes = {
      {{7000, 3000, 4300}, {3000, 3000, 4300}, {0, 0, 2800}, {10000, 0, 2800}},
      {{3000, 3000, 4300}, {7000, 3000, 4300}, {10000, 6000, 2800}, {0, 6000, 2800}},
      {{7000, 3000, 4300}, {10000, 0, 2800}, {10000, 6000, 2800}},
      {{3000, 3000, 4300}, {0, 6000, 2800}, {0, 0, 2800}}};
  for (const auto& p : planes) {
    yane_plane& r = y.planes[roof_add_plane(y)];
    for (const pt3d& v : p) roof_plane_push(r, v);
  }
  const double beams[6][6] = {{3000, 3000, 4300, 7000, 3000, 4300}, {0, 0, 2800, 3000, 3000, 4300},
                              {10000, 0, 2800, 7000, 3000, 4300}, {10000, 6000, 2800, 7000, 3000, 4300},
                              {0, 6000, 2800, 3000, 3000, 4300}, {5000, 0, 2800, 5000, 3000, 4300}};
  for (const auto& m : beams) {
    yane_beam& r = y.beams[roof_add_beam(y)];
    set_pt(r.p1, {m[0], m[1], m[2]});
    set_pt(r.p2, {m[3], m[4], m[5]});
  }
  const double lines[4][4] = {{0, 0, 10000, 0}, {10000, 0, 10000, 6000}, {10000, 6000, 0, 6000}, {0, 6000, 0, 0}};
  for (const auto& l : lines) {
    yane_line& r = y.lines[roof_add_line(y)];
    set_pt(r.p1, {l[0], l[1], 2800});
    set_pt(r.p2, {l[2], l[3], 2800});
  }
  for (double x : {3000.0, 5000.0, 7000.0}) set_pt(y.struts[roof_add_strut(y)].pos, {x, 3000, 4300});
  return b;
}

void BM_AutoAreas_Hipped(benchmark::State& st) {
  const auto base = hipped_storey();
  auto work = std::make_unique<yane_image[]>(ROOF_STOREYS);
  auto_report r;
  for (auto _ : st) {
    std::memcpy(static_cast<void*>(&work[1]), &base[1], sizeof(yane_image));
    auto_options o;
    o.all_storeys = false;
    r = auto_load_areas(work.get(), 3, 1, o, [](int) { return slist_info{}; });
  }
  bench_require(r.polygons > 0, "no load polygon was made");
  st.counters["polygons"] = r.polygons;
  st.counters["tests"] = static_cast<double>(r.tests);
}
BENCHMARK(BM_AutoAreas_Hipped)->Unit(benchmark::kMillisecond);

void BM_Redraw_Hipped(benchmark::State& st) {
  const auto b = hipped_storey();
  view_state v;
  plan_scene scene;
  scene.block = &b[1];
  scene.storey = 1;
  for (auto _ : st) plan_painter(picture().canvas(), v, scene).redraw();
}
BENCHMARK(BM_Redraw_Hipped)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter rep;
  benchmark::RunSpecifiedBenchmarks(&rep);
  for (const char* b : {"BM_Redraw_Realistic", "BM_Redraw_Full", "BM_Snap_Widest"})
    print_ratio(rep, b, "BM_ClearImage", "/ clear of the image");
  print_ratio(rep, "BM_History_Realistic", "BM_Copy_Realistic", "/ copy of its bytes");
  print_ratio(rep, "BM_History_Full", "BM_Copy_Full", "/ copy of its bytes");
  print_ratio(rep, "BM_Check_Realistic", "BM_Copy_Realistic", "/ copy of a snapshot");
  print_ratio(rep, "BM_Check_Full/iterations:1", "BM_Copy_Full", "/ copy of a snapshot");
  print_ratio(rep, "BM_AutoAreas_Hipped", "BM_Redraw_Hipped", "/ one redraw of the storey");
  benchmark::Shutdown();
  return 0;
}
