// Fixture of the result lists' tests: the list builders bound over a small building of two
// storeys above ground (levels RFL, 2FL, 1FL over the foundation row FL), grid lines X1-X3
// and Y1-Y2, with the helpers that lay an item out as text and keep it.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/model/model.h"
#include "common/recfile/records/elm.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/lateral.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/memload.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/seismic.h"
#include "common/recfile/records/siyo.h"
#include "common/recfile/records/stiffness.h"
#include "common/recfile/records/walldiv.h"
#include "common/recfile/records/wallforce.h"
#include "common/recfile/records/wallframe.h"
#include "tests/support/snapshot.h"
#include "tests/viewer/lists/lists_test.h"
#include "viewer/lists/dispatch.h"
#include "viewer/lists/listdata.h"
#include "viewer/lists/result_list.h"

template <class T>
void set_float(T& rec, size_t off, float v) {
  static_assert(std::is_trivially_copyable_v<T>);
  ASSERT_LE(off + sizeof v, sizeof rec);
  std::memcpy(reinterpret_cast<char*>(&rec) + off, &v, sizeof v);
}

template <size_t N>
void name(char (&dst)[N], const char* s) {
  std::memcpy(dst, s, std::min(std::strlen(s), N));
}

class ResultLists : public InputLists {
 protected:
  void SetUp() override {
    InputLists::SetUp();
    // Storey table: the roof row, 2F, 1F and the foundation row; the lowest storey is of
    // kind `lowest_kind` (set before bind() by the tests of the concrete lists).
    two_storey_grid();
    kinds({0, 0, 0, 0});
    put1(WF_WKHAN2, wkhan2_rec{});
  }
  // WKAI rows RFL, 2FL/2F, 1FL/1F, FL/F of these structure kinds.
  void kinds(const std::vector<uint8_t>& kind) {
    const char* beam[4] = {"RFL", "2FL", "1FL", "FL"};
    const char* column[4] = {"", "2F", "1F", "F"};
    std::vector<wkai_rec> kai(4);
    for (size_t i = 0; i < kai.size(); ++i) {
      name(kai[i].beam_level, beam[i]);
      name(kai[i].storey, column[i]);
      kai[i].kind = kind[i];
    }
    put(WF_WKAI, kai);
  }
  void bind() {
    InputLists::bind();
    result_lists_bind();
  }
  int lines(int16_t item) { return page(item).dnt; }
  float fval(int16_t item, int k, int L) { return page(item).fld[static_cast<size_t>(k)].fval[static_cast<size_t>(L)]; }
  int32_t ival(int16_t item, int k, int L) { return page(item).fld[static_cast<size_t>(k)].lval[static_cast<size_t>(L)]; }
  int16_t sval(int16_t item, int k, int L) { return page(item).fld[static_cast<size_t>(k)].sval[static_cast<size_t>(L)]; }
  // Text field k of line L in UTF-8.
  std::string utf(int16_t item, int k, int L) { return plat_cp932_to_utf8(text(item, k, L)); }
  size_t log_count(const std::string& what) {
    const std::string log = viewlog();
    size_t n = 0;
    for (size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) ++n;
    return n;
  }

  // The item laid out on the screen as text rows (UTF-8): rules as '-' and '|', the texts
  // over them at their cells.
  std::string laid_out(int16_t item) {
    item_picture pic;
    Call_calout(CALOUT_LAYOUT, item, &pic);
    std::map<int32_t, std::string> rows;
    auto put_at = [&](int32_t row, int32_t col, const std::string& s) {
      std::string& r = rows[row];
      if (r.size() < static_cast<size_t>(col) + s.size()) r.resize(static_cast<size_t>(col) + s.size(), ' ');
      r.replace(static_cast<size_t>(col), s.size(), s);
    };
    for (const pic_op& o : pic.ops) {
      if (o.kind == pic_op::HRULE) put_at(o.row, o.col, std::string(static_cast<size_t>(o.n), '-'));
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
};
