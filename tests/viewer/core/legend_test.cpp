// The legend texts: their reader, and the fit check of every installed block on the page for
// each heading row 0-5 and both bond checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/plat_text.h"
#include "tests/support/temp_root.h"
#include "viewer/core/legend.h"
#include "viewer/core/page.h"

namespace {

TEST(Legend, BlocksColumnsAndTheBondVariant) {
  const std::string text =
      "# comment\n"
      "[check 150 156]\n"
      "title 22 T \n"
      "body 5\n"
      "col 20 72\n"
      "a\tm\n"
      "~\n"
      "?0 p\tcm\n"
      "?1 q\tcm\n"
      "?1 r\n"
      "b\n"
      "col 95 0 +1\n"
      "c\n"
      "[figure 194]\n"
      "col 20 0\n"
      "f\n";
  legend_set s;
  std::string why;
  ASSERT_TRUE(legend_parse(text, s, &why)) << why;
  ASSERT_EQ(s.blocks.size(), 2u);
  const legend_block* b = legend_find(s, "check", 156);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->title, "T ");
  EXPECT_EQ(b->title_col, 22);
  EXPECT_EQ(legend_find(s, "check", 194), nullptr);
  EXPECT_NE(legend_find(s, "figure", 194), nullptr);
  // Bond 0: a, p (with units), b below them; the right column from row 1.
  const auto c0 = legend_cells(*b, 0);
  ASSERT_EQ(c0.size(), 6u);
  EXPECT_EQ(c0[0].text, "a");
  EXPECT_EQ(c0[1].col, 72);
  EXPECT_EQ(c0[2].row, 1);  // c
  EXPECT_EQ(c0[2].col, 95);
  EXPECT_EQ(c0[3].text, "p");
  EXPECT_EQ(c0[3].row, 2);
  EXPECT_EQ(c0[5].text, "b");
  EXPECT_EQ(c0[5].row, 3);
  EXPECT_EQ(legend_last_row(*b, 0, 2), 2 + 5 + 3);
  // Bond 1: two lines in place of one move b down by one.
  const auto c1 = legend_cells(*b, 1);
  EXPECT_EQ(c1.size(), 7u);
  EXPECT_EQ(c1.back().text, "b");
  EXPECT_EQ(c1.back().row, 4);
  EXPECT_EQ(legend_last_col(*b, 1), 95);  // "c" at 95
}

TEST(Legend, MalformedTextsNameTheirLine) {
  struct bad {
    std::string text;
    const char* why;
  };
  const bad cases[] = {
      {"x\n", "line 1: a line before the first block"},
      {"[check]\n", "line 1: the block names no key"},
      {"[list 5]\n", "line 1: kind list"},
      {"[check 5 x]\n", "line 1: key x is no number"},
      {"[check 5]\ncol 20 0\na\n[check 5]\n", "line 4: key 5 has a block already"},
      {"[check 5]\ntitle 22 T\n[found 6]\ncol 1 0\na\n", "line 1: the block has no column"},
      {"[check 5]\na\n", "line 2: a text line before the block's first column"},
      {"[check 5]\ncol 20\n", "line 2: a column line gives"},
      {"[check 5]\ncol 20 0 9\n", "line 2: a column's first row"},
      {"[check 5]\ncol 20 0\na\tm\n", "line 3: a unit in a column without a unit column"},
      {"[check 5]\ntitle x T\n", "line 2: the title's column"},
      {"[check 5\n", "line 1: a block line ends"},
  };
  for (const bad& c : cases) {
    legend_set s;
    std::string why;
    EXPECT_FALSE(legend_parse(c.text, s, &why)) << c.text;
    EXPECT_NE(why.find(c.why), std::string::npos) << c.text << " -> " << why;
  }
}

legend_set installed() {
  std::ifstream f(std::filesystem::path(kobu_test::source_dir()) / "viewer/templates" / LEGEND_FILE, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  legend_set s;
  std::string why;
  EXPECT_TRUE(legend_parse(plat_utf8_to_cp932(ss.str()), s, &why)) << why;
  return s;
}

// Every block the print path asks for is installed, with the bond variant of the beam block
// as the lists need it (110 lines ending on row T + 49).
TEST(Legend, EveryBlockIsInstalled) {
  const legend_set s = installed();
  for (int code : {150, 151, 156, 157, 160, 161, 184, 188, 196, 269}) EXPECT_NE(legend_find(s, "check", code), nullptr) << code;
  for (int code : {67, 169, 603, 606, 608}) EXPECT_NE(legend_find(s, "found", code), nullptr) << code;
  for (int code : {185, 189, 195, 720, 721, 728, 733, 737, 738, 739, 740})
    EXPECT_NE(legend_find(s, "member", code), nullptr) << code;
  for (int item : {194, 196}) EXPECT_NE(legend_find(s, "figure", item), nullptr) << item;
  const legend_block& beam = *legend_find(s, "check", 150);
  EXPECT_EQ(legend_cells(beam, 0).size(), 106u);
  EXPECT_EQ(legend_last_row(beam, 0, 0), 48);
  EXPECT_EQ(legend_cells(beam, 1).size(), 110u);
  EXPECT_EQ(legend_last_row(beam, 1, 0), 49);
  EXPECT_EQ(beam.title_col, 22);
  EXPECT_EQ(legend_find(s, "found", 67)->body, 4);
}

// The fit check: every block within the 198 columns, and within the 69 rows for each heading
// row 0-5, except exactly the long grade beam blocks, which go on on the next page.
TEST(Legend, EveryBlockFitsThePageButTheLongGradeBeamBlocks) {
  const legend_set s = installed();
  std::set<std::string> passing;
  for (const legend_block& b : s.blocks)
    for (int bond = 0; bond <= 1; ++bond) {
      EXPECT_LT(legend_last_col(b, bond), PAGE_GRID_COLUMNS) << b.kind << " " << b.keys.front();
      for (int T = 0; T < PAGE_HEADING_ROWS; ++T)
        if (legend_last_row(b, bond, T) > PAGE_GRID_ROWS - 1)
          passing.insert(b.kind + " " + std::to_string(b.keys.front()) + " bond " + std::to_string(bond) +
                         " T " + std::to_string(T));
    }
  const std::set<std::string> want = {"found 606 bond 0 T 4", "found 606 bond 0 T 5", "found 606 bond 1 T 3",
                                      "found 606 bond 1 T 4", "found 606 bond 1 T 5", "found 608 bond 0 T 5",
                                      "found 608 bond 1 T 4", "found 608 bond 1 T 5"};
  EXPECT_EQ(passing, want);
}

// No text of a block over another: on every row each cell ends before the next one begins
// (a line's text before its unit, a column's lines before the next column's).
TEST(Legend, NoTextOfABlockOverAnother) {
  const legend_set s = installed();
  for (const legend_block& b : s.blocks)
    for (int bond = 0; bond <= 1; ++bond) {
      std::vector<legend_cell> cells = legend_cells(b, bond);
      std::stable_sort(cells.begin(), cells.end(),
                       [](const legend_cell& x, const legend_cell& y) { return x.row != y.row ? x.row < y.row : x.col < y.col; });
      for (size_t i = 0; i + 1 < cells.size(); ++i) {
        const legend_cell &a = cells[i], &c = cells[i + 1];
        if (a.row != c.row) continue;
        EXPECT_LE(a.col + static_cast<int>(a.text.size()), c.col)
            << b.kind << " " << b.keys.front() << " row " << a.row << ": " << plat_cp932_to_utf8(a.text) << " / "
            << plat_cp932_to_utf8(c.text);
      }
    }
}

}  // namespace
