// Fixture of the list builders' tests: the viewer fixture with the page templates of the
// source tree installed as CP932, the page engine and the input lists bound, and raw
// records of any layout for the work files whose fields the lists read at byte offsets.
#pragma once
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/recfile/records/input.h"
#include "common/recfile/records/project.h"
#include "tests/support/temp_root.h"
#include "tests/viewer/viewer_test.h"
#include "viewer/lists/input_lists.h"
#include "viewer/page/calout.h"
#include "viewer/print/prnjob.h"

class InputLists : public ViewerTest {
 protected:
  void SetUp() override {
    ViewerTest::SetUp();
    prn_reset();
    plat_mkdir("C:\\KOBU\\wsdir");
    install_templates();
  }
  void TearDown() override {
    prn_reset();
    ViewerTest::TearDown();
  }
  // Every template of the source tree as the installation holds it (CP932).
  void install_templates() {
    const std::filesystem::path dir = std::filesystem::path(kobu_test::source_dir()) / "viewer/templates";
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
      const std::string n = e.path().filename().string();
      if (n.size() < 3 || (n.substr(n.size() - 3) != ".WS" && n.substr(n.size() - 3) != ".ws")) continue;
      std::ifstream f(e.path(), std::ios::binary);
      ASSERT_TRUE(f) << n;
      std::stringstream ss;
      ss << f.rdbuf();
      put(std::string("C:\\KOBU\\wsdir\\") + n, plat_utf8_to_cp932(ss.str()));
    }
  }
  void bind() {
    view().job.wsdir = "C:\\KOBU\\wsdir";
    view().pages.assign(VIEW_ITEMS, item_page{});
    page_bind();
    input_lists_bind();
  }
  int build(int16_t item) { return Call_calout(CALOUT_BUILD, item); }
  // The job of a building of two storeys above ground (WKAI rows RFL, 2FL, 1FL and the
  // foundation row FL) on grid lines X1-X3 and Y1-Y2, their names in WSPX and WSPY.
  void two_storey_grid() {
    wkibo_rec& k = view().job.kibo;
    k.storeys = 2;
    k.xspans = 2;
    k.yspans = 1;
    rcnt_rec& r = view().job.model.rcnt;
    r.nz = 3;
    r.nx = 3;
    r.ny = 2;
    r.above = 2;
    view().job.storeys = 2;
    std::vector<wspn_rec> x(3), y(2);
    const char* const xn[] = {"X1", "X2", "X3"};
    const char* const yn[] = {"Y1", "Y2"};
    for (size_t i = 0; i < x.size(); ++i) std::memcpy(x[i].name, xn[i], std::strlen(xn[i]) + 1);
    for (size_t i = 0; i < y.size(); ++i) std::memcpy(y[i].name, yn[i], std::strlen(yn[i]) + 1);
    put(WF_WSPX, x);
    put(WF_WSPY, y);
  }
  item_page& page(int16_t item) { return *view_page(item); }
  std::string text(int16_t item, int k, int L) { return field_text(page(item), k, L); }
};

// A record of N bytes filled at byte offsets, for files whose lists read offsets.
template <size_t N>
struct raw_rec {
  std::array<unsigned char, N> b{};
  template <class T>
  raw_rec& at(size_t off, T v) {
    std::memcpy(b.data() + off, &v, sizeof v);
    return *this;
  }
  raw_rec& text(size_t off, const char* s) {
    std::memcpy(b.data() + off, s, std::strlen(s));
    return *this;
  }
};
