// The data check on projects made with the test builder: the 2-storey 3 x 2-span building
// with walls on every outer edge, foundation beams under them and one floor per level, and
// readers of the findings and the report.
#pragma once
#include <algorithm>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "common/recfile/records/memload.h"
#include "common/recfile/records/storey.h"
#include "input/check/check.h"
#include "input/shell/shell.h"
#include "tests/input/menu/menu_fixture.h"

class Check : public Menu {
 protected:
  void SetUp() override {
    Menu::SetUp();
    check_bind();
    check_clock_set([](std::tm* t) {
      *t = std::tm{};
      t->tm_year = 126;
      t->tm_mon = 11;
      t->tm_mday = 17;
      t->tm_hour = 4;
      t->tm_min = 5;
      t->tm_sec = 6;
    });
  }
  static kobu_test::building two_storeys() {
    using namespace kobu_test;
    building b;
    b.above = 2;
    b.xspans = {910, 1820, 910};
    b.yspans = {1820, 1820};
    b.masters = true;
    // Foundation beams on level 0, walls on the two storeys above.
    auto member = [&b](int z, kobu_test::cell c) {
      if (z == 0)
        b.beam(c, 1);
      else
        b.wall(c, 1);
    };
    for (int z = 0; z <= 2; ++z) {
      for (int i = 0; i < 3; ++i) member(z, x_edge(i, 0, z)), member(z, x_edge(i, 2, z));
      for (int j = 0; j < 2; ++j) member(z, y_edge(0, j, z)), member(z, y_edge(3, j, z));
    }
    b.floor(kobu_test::panel(0, 0, 1), kobu_test::panel(2, 1, 1), 1);
    b.floor(kobu_test::panel(0, 0, 2), kobu_test::panel(2, 1, 2), 1);
    glist_rec g = kobu_test::named_record<glist_rec>("FG");
    g.kind = 2;
    b.list(WF_GLIST, g);
    return b;
  }
  // The project of b loaded; every storey has a wind-receiving area, as a designer enters it
  // (command 15), unless wind is false.
  void load(const kobu_test::building& b, bool wind = true) {
    ASSERT_EQ(kobu_test::make_project(b, 1), "");
    ASSERT_EQ(project_load(), LOAD_OK);
    if (!wind) return;
    std::vector<wind_rec> w(static_cast<size_t>(std::max(g_model.rcnt.nz - 1, 0)));
    for (wind_rec& r : w) r.area_lower[0] = r.area_lower[1] = 1;
    if (!w.empty()) {
      ASSERT_GE(wfc_writ(WF_WIND, 0, static_cast<int32_t>(w.size()), w.data()), 0);
    }
  }
  std::vector<chkrsl_rec> findings() {
    std::vector<chkrsl_rec> out;
    const int32_t n = wfc_rcnt(WF_CHKRSL);
    out.resize(static_cast<size_t>(n > 0 ? n : 0));
    if (n > 0) wfc_read(WF_CHKRSL, 0, n, out.data(), out.size() * sizeof(chkrsl_rec));
    return out;
  }
  std::vector<int> codes() {
    std::vector<int> out;
    for (const chkrsl_rec& r : findings()) out.push_back(r.code);
    return out;
  }
  std::string report() { return file("C:\\DATA\\zd001\\CHECK.TXT"); }
  kw_warn_rec warn() {
    kw_warn_rec w{};
    wfc_read(WF_KW_WARN, 0, 1, &w, sizeof w);
    return w;
  }
  idseg_rec& at(kobu_test::cell c) { return g_model.at(c.x, c.y, c.z); }
};
