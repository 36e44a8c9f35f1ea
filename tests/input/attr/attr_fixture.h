// A loaded two-storey building of 2 x 1 spans of 1000 mm for the attribute commands, shown in
// a plain plan (drawing point = 20 + model mm / 10), with the texts of the overlays captured.
#pragma once
#include <cstring>
#include <string>
#include <vector>

#include "common/model/model.h"
#include "common/numerics/projection.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/project.h"
#include "common/window/draw.h"
#include "common/window/win_slot.h"
#include "input/app/app.h"
#include "input/attr/attr.h"
#include "input/menu/menu.h"
#include "input/place/place.h"
#include "input/views/views.h"
#include "platform/plat_text.h"
#include "toolkit/plat_window.h"
#include "tests/input/shell/shell_fixture.h"
#include "tests/support/building.h"

struct drawn_text {
  int x, y;
  std::string text;
};
inline std::vector<drawn_text>& drawn() {
  static std::vector<drawn_text> d;
  return d;
}

class Attr : public Shell {
 protected:
  void SetUp() override {
    Shell::SetUp();
    gr_init();
    views_bind();
    place_bind();
    attr_bind();
    drawn().clear();
    attr_text_sink_set([](int x, int y, const char* t) { drawn().push_back({x, y, t}); });
  }
  static wlist_rec wall_of(const char* name, float thick) {
    wlist_rec w = kobu_test::named_record<wlist_rec>(name);
    w.kind = 1;
    w.conc_thick = thick;
    return w;
  }
  static glist_rec beam_of(const char* name, int16_t width) {
    glist_rec g = kobu_test::named_record<glist_rec>(name);
    g.kind = 1;
    g.width = width;
    g.depth = 240;
    return g;
  }
  // Walls of entry 1 (90 mm) round both storeys, a girder of entry 1 (120 mm) under the
  // first bottom wall of level 1.
  static kobu_test::building frame() {
    kobu_test::building b;
    b.above = 2;
    b.xspans = {1000, 1000};
    b.yspans = {1000};
    b.heights = {2700, 2700};
    for (int z = 1; z <= 2; ++z) {
      for (int i = 0; i < 2; ++i) b.wall(kobu_test::x_edge(i, 0, z)).wall(kobu_test::x_edge(i, 1, z));
      b.wall(kobu_test::y_edge(0, 0, z)).wall(kobu_test::y_edge(2, 0, z));
    }
    b.beam(kobu_test::x_edge(0, 0, 1));
    b.list(WF_WLIST, wall_of("W90", 90.0f)).list(WF_GLIST, beam_of("G120", 120));
    return b;
  }
  void load(const kobu_test::building& b) {
    ASSERT_EQ(kobu_test::make_project(b, 1), "");
    app_bind_hooks();
    ASSERT_EQ(project_load(), LOAD_OK);
    view_project_loaded();
    window_layout_open();
    view_fit();
    level_list_build();
    plain();
  }
  void plain(uint8_t kind = 0) {
    prj_set3d(0);
    prj_view.kind = kind;
    g_app.view.kind = kind;
    prj_view.scale = 0.1;
    prj_view.off_x = 20;
    prj_view.off_y = 20;
    win_select(0);
  }
  idseg_rec& id(kobu_test::cell c) { return g_model.at(c.x, c.y, c.z); }
  wseg_rec& ws(kobu_test::cell c) { return g_model.wseg[id(c).index]; }
  sseg_rec& ss(kobu_test::cell c) { return g_model.sseg[id(c).index]; }
  pseg_rec& ps(kobu_test::cell c) { return g_model.pseg[id(c).index]; }
  static const int16_t* v3(const kobu_test::cell& c) {
    static int16_t v[3];
    v[0] = static_cast<int16_t>(c.x), v[1] = static_cast<int16_t>(c.y), v[2] = static_cast<int16_t>(c.z);
    return v;
  }
  plat_surface& surface(int slot = 0) { return *plat_window_surface(win_slots[slot].window); }
  uint32_t px(int x, int y) {
    const plat_surface& s = surface();
    return s.px[static_cast<size_t>(s.height - 1 - y) * s.width + x] & 0xFFFFFF;
  }
  // The RGB of a palette colour as the surface holds it.
  uint32_t colour(int c) {
    win_select(0);
    gr_color(c);
    gr_fill_rect(0, 0, 4, 4);
    return px(1, 1);
  }
  std::vector<std::string> texts() {
    std::vector<std::string> out;
    for (const drawn_text& d : drawn()) out.push_back(d.text);
    return out;
  }
};
