// Page templates of the text items and their reader.
//
// A template is CP932 text read in lines of at most 239 bytes (a longer line goes on as the
// next one); a line that begins with ':' is a comment anywhere. In order it holds:
//   the field count nfld, then the records per printed row (1 or 2);
//   nfld field definitions, numbers each ended by '.': 1.aux.xord.left. (text),
//     2.xord. (int32), 3.xord.round. (float), 4.xord.key. (int16); xord n shows the field
//     in the n-th X run of the file, 0 hides it;
//   "DDEF" (laid out into a picture) or "DDEFX" (painted live);
//   at most 128 page lines, where a run of 'X' and '.' after an ASCII character marks where
//     a field goes (XXXX.XX: width 7, 2 decimals) and is blanked in the stored line;
//   "END", "HEND" (a list), "TEND" (records across) or "YEND" (the page lines per record);
//   after HEND and TEND the data part, the lines of one record up to a line "END": bars '|'
//     (at most 50 a line), X runs (every 'X' starts one) and rules "--" (at most 30 lines).
// The reader refuses what does not fit the page record, and a file that is not a whole
// template (no count lines, no DDEF, no end line, a data part without END, a NUL byte): it
// never cuts a template nor takes a part of one.
#pragma once
#include <string>
#include <string_view>

#include "viewer/core/page.h"

// Results of the reading steps, as the page engine reports them.
enum : int {
  TPL_OK = 0,
  TPL_NOT_FOUND = -2,   // the file cannot be opened
  TPL_NO_FIELDS = -3,   // the field table cannot be had (count out of range, no memory)
  TPL_BAD_FIELDS = -4,  // the definitions do not match the count, or a number is too long
  TPL_BAD_LINES = -5,   // more X runs than fields, or a limit of the page record passed
  TPL_NO_BUFFERS = -6,  // a value buffer cannot be had
};

// Why a template was refused: the result, the line of the file (1-based, 0 none) and a short
// English reason.
struct tpl_error {
  int code = TPL_OK;
  int line = 0;
  std::string why;
};

// Reads template text into the page record: counts, fields, page lines, end marker, data
// part. Everything earlier in p is replaced; the value buffers are left empty. TPL_OK, or
// TPL_NO_FIELDS / TPL_BAD_FIELDS / TPL_BAD_LINES with err filled.
int template_parse(item_page& p, std::string_view text, tpl_error* err = nullptr);
// The template file (Windows path) read and parsed; TPL_NOT_FOUND when it cannot be read.
int template_load(item_page& p, const std::string& path, tpl_error* err = nullptr);

// The Windows path of the installed file `name` (a page template or the legend texts) in
// the template folder `dir`. The files are found without regard to case (".WS" and ".ws"
// both occur); a name that is not one plain file name (empty, with a separator, a drive
// colon or a control byte, or "." / "..") gives an empty path, which names no file.
std::string template_file_path(const std::string& dir, std::string_view name);

// The value buffers of every field sized for `lines` lines (dnt_max, or twice it for the
// codes with doubled buffers), zero-filled; TPL_NO_BUFFERS when the memory cannot be had.
int item_buffers_alloc(item_page& p, int32_t lines);
// The print begins an item's page lines three rows below the heading line on row `top`: the
// last row they take with, for a list, its first record; and the last row of a page of
// `rows` rows they may take (a list keeps its last two rows free for its closing rule).
int page_lines_last_row(const item_page& p, int top);
int page_lines_row_limit(const item_page& p, int rows);

// Output codes whose value buffers hold twice their line capacity.
bool doubled_buffers(int16_t code);

// Counts of X runs that the reader saw (for the template lint).
struct tpl_counts {
  int page_runs = 0;   // X runs in the page lines
  int data_runs = 0;   // X runs in the data part
  int data_lines = 0;  // data-part lines read
};
// As template_parse, also giving the run counts.
int template_parse_counted(item_page& p, std::string_view text, tpl_counts& c,
                           tpl_error* err = nullptr);
