// Fixture of the list builders' tests: the viewer fixture with the page templates of the
// source tree installed as CP932, the page engine and the input lists bound, the helpers that
// lay an item out as text and keep its page records, and raw records of any layout for the
// work files whose fields the lists read at byte offsets.
#pragma once
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "common/recfile/records/input.h"
#include "common/recfile/records/project.h"
#include "tests/support/snapshot.h"
#include "tests/support/temp_root.h"
#include "tests/viewer/viewer_test.h"
#include "viewer/lists/input_lists.h"
#include "viewer/page/calout.h"
#include "viewer/print/prnjob.h"

// s into a record's name field of N characters, cut at its width (no terminator).
template <size_t N>
void name(char (&dst)[N], std::string_view s) {
  std::memcpy(dst, s.data(), std::min(s.size(), N));
}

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
  // The item laid out on the screen as text rows (UTF-8): rules as '-' and '|', the texts
  // over them at their cells (a rule of no length, as a data part without a rule line
  // gives, shows nothing).
  std::string laid_out(int16_t item) {
    item_picture pic;
    Call_calout(CALOUT_LAYOUT, item, &pic);
    std::map<int32_t, std::string> rows;
    auto put_at = [&](int32_t row, int32_t col, const std::string& s) {
      if (row < 0 || col < 0) return;
      std::string& r = rows[row];
      if (r.size() < static_cast<size_t>(col) + s.size()) r.resize(static_cast<size_t>(col) + s.size(), ' ');
      r.replace(static_cast<size_t>(col), s.size(), s);
    };
    for (const pic_op& o : pic.ops) {
      if (o.kind == pic_op::HRULE && o.n > 0) put_at(o.row, o.col, std::string(static_cast<size_t>(o.n), '-'));
      if (o.kind == pic_op::VRULE)
        for (int32_t i = 0; i < std::max<int32_t>(o.n, 1); ++i) put_at(o.row + i, o.col, "|");
    }
    for (const pic_op& o : pic.ops)
      if (o.kind == pic_op::TEXT) put_at(o.row, o.col, o.text);
    std::string out;
    const int32_t last = rows.empty() ? 0 : rows.rbegin()->first;
    for (int32_t r = 0; r <= last; ++r) {
      std::string line = rows.count(r) ? rows[r] : "";
      while (!line.empty() && line.back() == ' ') line.pop_back();
      out += plat_cp932_to_utf8(line) + "\n";
    }
    return out;
  }
  // The page records of the item's data lines, a line "L k kind value" per field of each:
  // texts as the page holds them (CP932), reals to nine significant digits.
  std::string records(int16_t item) {
    const item_page& p = page(item);
    std::string out;
    char buf[64];
    for (int L = 0; L < p.dnt; ++L)
      for (size_t k = 0; k < p.fld.size(); ++k) {
        const page_field& f = p.fld[k];
        const size_t l = static_cast<size_t>(L);
        std::string value;
        switch (f.kind) {
          case FIELD_TEXT: value = field_text(p, static_cast<int>(k), L); break;
          case FIELD_INT32: value = std::to_string(f.lval[l]); break;
          case FIELD_INT16: value = std::to_string(f.sval[l]); break;
          case FIELD_FLOAT: std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(f.fval[l])), value = buf; break;
          default: continue;
        }
        out += std::to_string(L) + " " + std::to_string(k) + " " + std::to_string(f.kind) + " " + value + "\n";
      }
    return out;
  }
  // The item's page records and its laid-out page against the kept files
  // tests/viewer/lists/golden/<name>.rec (byte for byte) and <name>.txt. A missing kept file
  // is written (not under continuous integration), as is every one with
  // KOBU_UPDATE_SNAPSHOTS=1.
  void golden(int16_t item, const std::string& name) {
    kept(records(item), name + ".rec");
    kept(laid_out(item), name + ".txt");
  }
  void kept(const std::string& got, const std::string& file) {
    const std::string rel = "tests/viewer/lists/golden/" + file;
    const std::string path = kobu_test::source_dir() + "/" + rel;
    const char* upd = std::getenv("KOBU_UPDATE_SNAPSHOTS");
    const bool missing = !std::filesystem::exists(path);
    if (!kobu_test::in_ci() && (missing || (upd && std::string(upd) == "1"))) {
      std::filesystem::create_directories(std::filesystem::path(path).parent_path());
      std::ofstream(path, std::ios::binary) << got;
      std::printf("[ GOLDEN ] %s written: check it and commit it\n", rel.c_str());
      return;
    }
    ASSERT_FALSE(missing) << rel << ": no kept file (CI writes none)";
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    EXPECT_EQ(got, ss.str()) << rel;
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
