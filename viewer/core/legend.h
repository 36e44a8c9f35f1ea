// The legend blocks of the printed lists and figures: installed text data (HANREI.TXT in the
// template folder, CP932), read and laid out here; viewer/lists prints them.
//
// The file holds blocks; lines beginning with '#' are comments and empty lines are passed by.
//   [<kind> <key> <key> ...]   a block for these keys; kind "check", "found" or "member"
//                               (keys are output codes) or "figure" (keys are item numbers)
//   title <column> <text>      the title, on row T + 3 (T the heading row); none for a figure
//   body <rows>                the first body line's row below the heading row (T + rows)
//   col <text column> <unit column> [+<rows>]
//                               a column of lines from the body's first row (or that many
//                               rows below it); unit column 0 when the column has no units
// and in a column, one line a row: the text, then a TAB and its unit when it has one; "~" is
// a row left empty. A line beginning "?0 " stands only when the bond check is by the required
// perimeter (GHAN byte 30 is 0), "?1 " only when it is by the bond stress; the rows below it
// move by the difference.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr const char* LEGEND_FILE = "HANREI.TXT";
// The reach of the legend texts: the bytes of the file, the columns of a page line and the
// rows of a block's column (a block longer than a page goes on after a page break).
constexpr size_t LEGEND_MAX_BYTES = 1 << 20;
constexpr int LEGEND_MAX_COLUMN = 250;
constexpr int LEGEND_MAX_ROWS = 200;

struct legend_line {
  std::string text, unit;  // CP932
  int8_t bond = -1;        // -1 always, 0 or 1 with that bond check only
};
struct legend_column {
  int text_col = 0, unit_col = 0;
  int from = 0;  // rows below the body's first row
  std::vector<legend_line> lines;
};
struct legend_block {
  std::string kind;
  std::vector<int16_t> keys;
  int title_col = 0;
  std::string title;
  int body = 5;
  std::vector<legend_column> columns;
  int file_line = 0;  // of its "[" line
};
struct legend_set {
  std::vector<legend_block> blocks;
};

// Reads the legend texts; false with why naming the file line at fault (a file beyond the
// reach of legend texts, a byte that is not CP932, a block without columns, a number that
// does not parse or a place beyond the reach of a page, a line outside a column, a column
// beyond its rows, a key given twice).
// The set is empty after a failure; *line gets the line (1-based, 0 the file as a whole).
bool legend_parse(std::string_view text, legend_set& out, std::string* why = nullptr, int* line = nullptr);
// The block of kind and key, nullptr when there is none.
const legend_block* legend_find(const legend_set& s, std::string_view kind, int key);

// One text of a laid-out block: its cell, the row counted from the body's first row.
struct legend_cell {
  int row = 0, col = 0;
  std::string text;
};
// The cells of a block with the bond check `bond` (0 or not), in row order then column.
std::vector<legend_cell> legend_cells(const legend_block& b, int bond);
// The last row of a block below a heading on row `top`: its title's, or its body's last.
int legend_last_row(const legend_block& b, int bond, int top);
// The rightmost column a cell of the block (or its title) takes, CP932 bytes a cell.
int legend_last_col(const legend_block& b, int bond);
