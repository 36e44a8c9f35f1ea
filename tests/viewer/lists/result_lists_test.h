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
};

