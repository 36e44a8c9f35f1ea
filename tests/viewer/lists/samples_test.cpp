// The input lists of the shipped sample buildings as the designer prints them: the suite is
// installed into a fresh root folder, the main job enters and calculates the sample, and the
// installed viewer prints the input lists in the submission order to PDF. The text of the
// PDF shows the building as the sample enters it and as the work files hold it (spans,
// storey heights, every placed wall's list entry, the floors' entries and the total floor
// area computed by hand), and every page matches its reference image.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "common/model/model.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/model.h"
#include "common/recfile/records/project.h"
#include "platform/plat_text.h"
#include "tests/support/temp_root.h"
#include "tests/viewer/lists/sample_print.h"
#include "tests/viewer/pdf_check.h"

namespace {

// What a sample enters (from its own text).
struct sample {
  int number;
  const char* name;                 // the project name it types
  std::vector<int> xspans, yspans;  // mm
  int storeys;                      // above ground, each 2700 mm high as proposed
  double floor_area;                // all its floors, m2, by hand from the spans
};
const sample kSamples[] = {
    {1, "サンプル1 平屋", {3640}, {2730}, 1, 3.64 * 2.73},
    {2, "サンプル2 二階建", {2730, 1820, 2730}, {3640, 2730}, 2, 2 * 7.28 * 6.37},
    {3, "サンプル3 家族の家", {1820, 1820, 1365, 1820, 1820, 1365}, {1820, 1820, 1820, 1820}, 2, 2 * 10.01 * 7.28},
    {7, "サンプル7 多雪区域", {2730, 1820, 2730}, {3640, 2730}, 2, 2 * 7.28 * 6.37},
};

void PrintTo(const sample& s, std::ostream* os) { *os << "sample " << s.number; }

// The items of the input lists (the masters, the building data, the conditions, the data
// check, the outline and the overview sheets, the cantilever lists).
std::string input_list_items() {
  std::string s;
  for (int i : {5, 6, 10, 11, 12, 13}) s += " " + std::to_string(i);
  for (int i = 30; i <= 61; ++i) s += " " + std::to_string(i);
  for (int i : {73, 75, 89, 91, 158, 223}) s += " " + std::to_string(i);
  return s;
}

std::string name_of(const char* p, size_t n) {
  std::string s = plat_cp932_to_utf8(std::string(p, strnlen(p, n)));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The part of the text from the heading `from` to the next heading "＊ " (or the end).
// From the title on to the next list's title: the title repeated on a following page is
// still the same list.
std::string section(const std::string& all, const std::string& from) {
  const size_t a = all.find(from);
  if (a == std::string::npos) return "";
  size_t b = all.find("\n＊ ", a + from.size());
  while (b != std::string::npos && all.compare(b + 1, from.size(), from) == 0)
    b = all.find("\n＊ ", b + 1 + from.size());
  return all.substr(a, b == std::string::npos ? std::string::npos : b - a);
}

bool has_line(const std::string& text, const std::string& re) {
  return std::regex_search(text, std::regex(re, std::regex::multiline));
}

class Samples : public ::testing::TestWithParam<sample> {
 protected:
  // The host path of the PDF of the input lists printed for the sample.
  std::string print_sample(const sample& s) { return print_sample_items(root, s.number, input_list_items()); }

  kobu_test::TempRoot root;
};

TEST_P(Samples, InputListsShowTheBuildingAsEntered) {
  const sample& s = GetParam();
  const std::string pdf = print_sample(s);
  int pages = 0;
  const std::string all = all_pages_text(pdf, pages);
  ASSERT_GT(pages, 0) << pdf;
  EXPECT_NE(all.find(s.name), std::string::npos) << all;
  // The data check carries the number of its chapter, which the print writes into its title
  // (the characters around it kept); the overview sheet of chapter 1 carries none.
  EXPECT_NE(all.find("7. デ ー タ チ ェ ッ ク"), std::string::npos);
  EXPECT_NE(all.find("＊＊＊ 構 造 設 計 概 要 書 ＊＊＊"), std::string::npos);
  // The samples pass the data check: its list holds the all-clear line.
  EXPECT_TRUE(has_line(section(all, "7. デ ー タ チ ェ ッ ク"), "^000\\s+エラーはありません")) << all;

  ASSERT_EQ(wfc_ini_read(), 0);
  ASSERT_EQ(wfc_project_set(1), 0);
  // Spans: the sample's, as the span tables hold them, on the lines of the grid list (the
  // first line of each direction has no span).
  const std::string grid = section(all, "＊ 通 り 芯 ＊");
  for (int dir = 0; dir < 2; ++dir) {
    const std::vector<int>& want = dir == 0 ? s.xspans : s.yspans;
    const int file = dir == 0 ? WF_WSPX : WF_WSPY;
    ASSERT_EQ(wfc_rcnt(file), static_cast<int32_t>(want.size() + 1));
    for (size_t r = 1; r <= want.size(); ++r) {
      wspn_rec w{};
      ASSERT_GE(wfc_read(file, static_cast<int32_t>(r), 1, &w, sizeof w), 0);
      EXPECT_EQ(w.span, want[r - 1]) << "direction " << dir << " line " << r;
      EXPECT_TRUE(has_line(grid, name_of(w.name, sizeof w.name) + "\\s+" + std::to_string(want[r - 1]) + "\\b"))
          << name_of(w.name, sizeof w.name) << " " << want[r - 1] << "\n" << grid;
    }
  }
  // Storey heights: 2700 mm for every storey of the storey table, on its line of the list.
  const std::string heights = section(all, "＊ 階 高 ＊");
  ASSERT_EQ(wfc_rcnt(WF_WKAI), s.storeys + 2);
  for (int r = 1; r <= s.storeys; ++r) {
    wkai_rec a{};
    ASSERT_GE(wfc_read(WF_WKAI, r, 1, &a, sizeof a), 0);
    EXPECT_EQ(a.height, 2700) << "row " << r;
    EXPECT_TRUE(has_line(heights, name_of(a.storey, sizeof a.storey) + "\\s+2700\\s+" + std::to_string(a.wall_height)))
        << heights;
  }
  // Every placed wall's list entry is listed, and only those; every floor's entry too.
  model_state m{};
  wkibo_rec kibo{};
  const char* no_memory = nullptr;
  ASSERT_EQ(model_load(m, kibo, &no_memory), "");
  std::set<int32_t> walls, floors;
  for (int32_t z = 0; z < m.rcnt.nz; ++z)
    for (int32_t y = 0; y < m.rcnt.ny2; ++y)
      for (int32_t x = 0; x < m.rcnt.nx2; ++x) {
        const idseg_rec* c = model_cell(m, x, y, z);
        if (c && c->kind == CELL_EDGE && (c->flags & EDGE_WALL)) walls.insert(m.wseg[c->index].slot[WS_WALL]);
        if (c && c->kind == CELL_PANEL && (c->flags & PANEL_FLOOR)) floors.insert(m.sseg[c->index].slist[0]);
      }
  model_release(m);
  ASSERT_FALSE(walls.empty());
  ASSERT_FALSE(floors.empty());
  const std::string wall_list = section(all, "＊ 壁 リ ス ト ＊");
  for (int32_t e = 1; e <= wfc_rcnt(WF_WLIST); ++e) {
    wlist_rec w{};
    ASSERT_GE(wfc_read(WF_WLIST, e - 1, 1, &w, sizeof w), 0);
    if (w.name[0] == 0) continue;
    const bool listed = has_line(wall_list, "^\\s*" + std::regex_replace(name_of(w.name, sizeof w.name), std::regex("[.+*?()\\[\\]]"), "\\$&") + "\\s");
    EXPECT_EQ(listed, walls.count(e) == 1) << "wall list entry " << e << "\n" << wall_list;
  }
  const std::string floor_list = section(all, "＊ 床 リ ス ト ＊");
  for (int32_t e : floors) {
    slist_rec f{};
    ASSERT_GE(wfc_read(WF_SLIST, e - 1, 1, &f, sizeof f), 0);
    EXPECT_NE(floor_list.find(name_of(f.name, sizeof f.name)), std::string::npos) << "floor list entry " << e;
  }
  // The total floor area of the overview sheet against the spans.
  char area[32];
  std::snprintf(area, sizeof area, "%.2f m2", s.floor_area);
  EXPECT_TRUE(has_line(all, std::string("延べ床面積\\s*:\\s*") + area)) << area << "\n" << section(all, "構 造 設 計 概 要 書");
  wfc_closeall();

  pages_match_references(pdf, pages, "sample" + std::to_string(s.number) + "-");
}

INSTANTIATE_TEST_SUITE_P(Shipped, Samples, ::testing::ValuesIn(kSamples),
                         [](const ::testing::TestParamInfo<sample>& i) { return "Sample" + std::to_string(i.param.number); });

}  // namespace
