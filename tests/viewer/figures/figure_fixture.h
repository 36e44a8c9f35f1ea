// Fixture of the figure tests: a building made with the test builder, loaded as the viewer's
// start-up loads it with the figures bound, painted into a surface of its measured size with
// the window's figure font while a recorder takes the calls.
#pragma once
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "common/model/model.h"
#include "common/recfile/records/elm.h"
#include "tests/viewer/shell/shell_test.h"
#include "viewer/figures/fig_ctx.h"
#include "viewer/figures/fig_device.h"
#include "viewer/figures/fig_front.h"
#include "viewer/figures/fig_render.h"
#include "viewer/figures/figures.h"
#include "viewer/print/prnjob.h"
#include "viewer/shell/startup.h"

template <class T>
T named(const char* name) {
  T r{};
  std::memcpy(r.name, name, std::min(std::strlen(name), sizeof r.name));
  return r;
}

class Frame : public Shell {
 protected:
  void SetUp() override {
    Shell::SetUp();
    figs_reset();
    prn_reset();
  }
  void TearDown() override {
    fig_record(nullptr);
    prn_reset();
    figs_reset();
    Shell::TearDown();
  }
  // The building loaded as the viewer's start-up loads it, the figures bound.
  void open(const kobu_test::building& b) {
    make(b);
    load();
    model_origin_shift();
    ASSERT_EQ(job_records_load(), 0) << viewlog();
    frame_line_tables_init();
    storey_table_init();
    view().pages.assign(VIEW_ITEMS, item_page{});
    figures_bind();
  }
  // The element records of the analysis model: every edge cell of every level names the empty
  // record 0, the cells given name the records that follow it in order.
  void elements(const std::vector<std::pair<kobu_test::cell, elm_rec>>& given) {
    model_state& m = view().job.model;
    const grid_lattice g = model_grid(m);
    for (int32_t z = 0; z < g.nz; ++z)
      for (int32_t y = 0; y < g.ny2; ++y)
        for (int32_t x = 0; x < g.nx2; ++x)
          if ((x + y) % 2 == 1)
            if (idseg_rec* c = model_cell(m, x, y, z)) c->element = 0;
    std::vector<elm_rec> e(1);
    for (const auto& [at, rec] : given) {
      model_cell(m, at.x, at.y, at.z)->element = static_cast<int32_t>(e.size());
      e.push_back(rec);
    }
    put(WF_WL_ELM, e);
  }
  page_figure& fig(int item) { return view().pages[static_cast<size_t>(item)].fig; }
  // Measure, then paint into a surface of the measured size with the window's figure font.
  void paint(int item) {
    ASSERT_EQ(figure_view(FIG_MEASURE, nullptr, item, 0, 0) != 0, true);
    surf.resize(std::max(1, fig(item).ext_w), std::max(1, fig(item).ext_h), 0xFFFFFF);
    dc = ras_dc{};
    dc.surf = &surf;
    dc.font = {RAS_GOTHIC, 10, 20};
    rec.lines.clear();
    fig_record(&rec);
    figure_view(FIG_PAINT, &dc, item, 0, 0);
    fig_record(nullptr);
  }
  // The figure of item at level drawn on paper at 1:scale from the page margin (slot origin
  // 0), its calls recorded; the renderer's result.
  int paper(int item, int level, double scale = 50) {
    figs().page = fig_page_view{};
    figs().page.scale = scale;
    rec.lines.clear();
    fig_record(&rec);
    const int r = draw_result_figure(FIG_PAPER, FIG_MEASURE, nullptr, item, level);
    fig_record(nullptr);
    return r;
  }
  std::vector<std::string> lines(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& l : rec.lines)
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
  }
  fig_recorder rec;
  plat_surface surf;
  ras_dc dc;
};
