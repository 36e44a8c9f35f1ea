// The set-up the viewer's list benchmarks share: the page templates (and the legend texts)
// of the source tree installed, each building calculated here by the model generation and
// the engine, and the run over sample 3 and the 20 x 20-span building.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "bench/road/road_steps.h"
#include "bench/setup_check.h"
#include "engine/control/calc_main.h"
#include "engine/control/driver.h"
#include "platform/plat_file.h"
#include "platform/plat_text.h"
#include "tests/support/scratch_project.h"
#include "viewer/core/legend.h"

void plan_bind_all();

namespace bench_buildings {

// The page templates of the source tree in the installation's template folder (CP932), with
// the legend texts when `legends`.
inline void install_templates(bool legends) {
  const std::filesystem::path dir = std::filesystem::path(KOBU_SOURCE) / "viewer/templates";
  plat_mkdir("C:\\KOBU\\wsdir");
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    const std::string n = e.path().filename().string();
    const bool ws = n.size() > 3 && (n.substr(n.size() - 3) == ".WS" || n.substr(n.size() - 3) == ".ws");
    if (!ws && !(legends && n == LEGEND_FILE)) continue;
    std::ifstream f(e.path(), std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    bench_require(plat_file_replace("C:\\KOBU\\wsdir\\" + n, plat_utf8_to_cp932(ss.str())),
                  "the file " + n + " cannot be installed");
  }
}

// The building generated and calculated through every stage in project `slot`, with the
// calculation summary the input program writes after the engine; the engine's files closed.
inline road_steps::generated_model calculated(const char* title, const kobu_test::building& b, int16_t slot) {
  const road_steps::generated_model g = road_steps::generate(b, slot, [](const char*, const char*, auto&& f) { f(); });
  bench_require(g.error.empty(), std::string(title) + ": " + g.error);
  bench_require(g.generated, std::string(title) + ": the model generation did not complete");
  wfc_project_set(slot);
  bench_require(calc_model_load() == 0, std::string(title) + ": the engine cannot load the model");
  int16_t ticks[CALC_STAGES];
  for (int16_t& t : ticks) t = 1;
  calc_stage_run(0, 10, ticks);
  model_release(g_model);
  bench_require(calc_summary() == 0, std::string(title) + ": the calculation summary cannot be written");
  return g;
}

// A scratch installation, then run(title, building, slot) on sample 3 and on the 20 x 20-span
// 3-storey building. Exit code 2 when the set-up fails.
template <class F>
int on_both(bool legends, F&& run) {
  setenv("KOBU_SOURCE_DIR", KOBU_SOURCE, 0);  // master set m1 is built from the source tables
  const std::string dir = kobu_test::scratch_project();
  bench_require(!dir.empty(), "no scratch project");
  if (std::string e = kobu_test::install_layout(); !e.empty()) bench_setup_failed("installation layout: " + e);
  install_templates(legends);
  plan_bind_all();
  calc_entries_bind();
  run("sample 3: 2 storeys, 6 x 4 spans", road_steps::sample3(), 2);
  run("20 x 20 spans, 3 storeys, walls on every 5th line", road_steps::big(5), 3);
  return 0;
}

}  // namespace bench_buildings
