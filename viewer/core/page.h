// The page record of one output item: what its build leaves for the item windows and the
// print runs. A text item holds its template's fields with one value buffer per field and
// the stored page lines; a figure item holds its view state. One record per OUTLST row.
#pragma once
#include <array>
#include <cstdarg>
#include <cstdint>
#include <string>
#include <vector>

constexpr int PAGE_LINE_CHARS = 240;   // a stored template line
constexpr int PAGE_GRID_COLUMNS = 198; // columns of a printed page (A4 landscape)
constexpr int PAGE_GRID_ROWS = 69;     // rows of a printed page (A4 landscape), 0-68
constexpr int PAGE_HEADING_ROWS = 6;   // the heading line stands on one of rows 0-5
constexpr int PAGE_LINES = 128;        // stored template lines at most
constexpr int FIELD_TEXT_BYTES = 100;  // one text value of a field
constexpr int PAGE_BARS = 50;          // bars of one data-part line at most
constexpr int PAGE_RULES = 30;         // rule lines of a data part at most
constexpr int PAGE_FIELDS_MAX = 512;   // field definitions of a template at most

// End markers of a template's page lines.
enum : int16_t { END_NONE = 0, END_SINGLE = 1, END_LIST = 2, END_ACROSS = 3, END_REPEAT = 4 };
// How an item is shown on the screen: laid out once into a picture, or painted live.
enum : int16_t { DDEF_PICTURE = 0, DDEF_LIVE_ROWS = 1, DDEF_LIVE_COLS = 2 };

// Field kinds of a template.
enum : int16_t { FIELD_TEXT = 1, FIELD_INT32 = 2, FIELD_FLOAT = 3, FIELD_INT16 = 4 };

struct page_field {
  int16_t kind = 0;    // FIELD_*; other kinds hold no values
  int32_t aux = 0;     // first number of a text field's definition
  int16_t xord = 0;    // X ordinal, 0 = not shown
  int16_t left = 0;    // text fields: 1 = left-aligned
  int16_t opt = 0;     // float fields: rounded print; int16 fields: positive = group key
  int32_t col = 0;     // column of the field's X run
  int32_t line = 0;    // page line or data-part line of the run
  int16_t width = 0;   // characters of the run (7 for XXXX.XX)
  int16_t decimals = 0;  // characters after its first '.' (2 for XXXX.XX)
  int16_t brk = 0;     // 1 when a new row follows the field
  // Value buffers, one entry per line (only the one of the field's kind is sized).
  std::vector<char> text;       // FIELD_TEXT_BYTES a line
  std::vector<int32_t> lval;
  std::vector<float> fval;
  std::vector<int16_t> sval;
  std::vector<uint8_t> blank;   // 1: the line has no value of this field (printed empty)
};

// View state of a figure item (item windows and figure checks): the choice of the item
// window, and what the figure front end measures (scale divisors, the drawing's extent in
// pixels; 32 bits, so that a large grid zoomed in does not wrap).
struct page_figure {
  int16_t frame_dir = 0;     // frame direction of the frame figures (left where the check found)
  int16_t line[2] = {1, 1};  // Y line and X line cell index
  int16_t storey = 0;        // storey position: the floor level of a plan figure
  int16_t zoom = 10;         // display size 0-20
  int32_t scale = 0;         // scale divisor: one line height shows scale mm
  int32_t base_scale = 0;    // the scale divisor before the zoom
  int32_t ext_w = 0, ext_h = 0;  // extent of the drawing, pixels
};

// The text part holds what the template reader and the list builder leave; the figure part
// (fig) is the state of a figure item. An item uses one of the two.
struct item_page {
  int16_t code = 0;        // output code of the last build
  int16_t dnt_max = 0;     // line capacity of the value buffers
  int16_t dnt = 0;         // data lines filled by the list builder
  int16_t nfld = 0;        // field definitions of the template
  int16_t nfld_placed = 0; // fields with a positive X ordinal
  int16_t end_kind = END_NONE;
  int16_t per_row = 1;     // records side by side on a printed row (1 or 2)
  int16_t ddef_kind = DDEF_PICTURE;
  std::vector<page_field> fld;
  std::vector<std::array<char, PAGE_LINE_CHARS>> page_line;  // stored template lines
  int32_t last_line = -1;  // index of the last stored page line
  std::array<int32_t, PAGE_BARS> bar_x{};    // columns of the data part's bars, -1 ends
  std::array<int32_t, PAGE_RULES> rule_row{};  // data-part lines that hold a rule
  int16_t nrule = 0;
  int32_t rule_x0 = 0, rule_x1 = 0;  // first column and the column after the data rule
  int32_t hdr_bar_x = 0;   // column of the last '|' of the page lines (live items)
  int16_t rec_lines = 0;   // data-part lines minus one
  int32_t top_row = 0;     // row of the first page line in the last layout
  int32_t head_right = 0;  // last column the page lines reached in the last layout
  int32_t text_width = 0;  // longest page line, characters
  int32_t width = 0;       // laid-out page, characters
  int32_t height = 0;      // laid-out page, rows
  std::vector<uint8_t> joined;  // 1: data line L goes on the record of line L - 1 (one page)
  page_figure fig;
};

// Lines a field's value buffer holds (0 for a field without values).
int32_t field_lines(const page_field& f);
// Size the value buffer of every field for `lines` lines, zero-filled.
void page_buffers_size(item_page& p, int32_t lines);
// Line L of text field k: 100 bytes to format into; nullptr when k is not a text field of the
// page or L lies outside its buffer.
char* field_text_line(item_page& p, int k, int32_t L);
// Store a value in line L of field k; false (nothing stored) when the field has another kind
// or L lies outside its buffer.
bool field_put_int32(item_page& p, int k, int32_t L, int32_t v);
bool field_put_float(item_page& p, int k, int32_t L, float v);
bool field_put_int16(item_page& p, int k, int32_t L, int16_t v);
// Text of field k for data line L as the page shows it (field_text): a text field as
// written, an int32 or int16 right-aligned in the run's width, a float with the run's
// decimals (rounded half away from zero when its option asks for it). Empty for a field
// without values or a line outside its buffer. Widths are bounded to the 100-byte line. A
// number that prints as zero prints without its sign (text_signless_zero).
std::string field_text(const item_page& p, int k, int32_t L);
// The minus signs of the numbers in t that print as zero ("-0", "-0.0", "-0.00" ...: a sign
// not after a letter or digit, then zeros and at most one point) replaced by blanks, so that
// the number keeps its places.
void text_signless_zero(std::string& t);
// value printed in width characters with decimals (0-9) decimals, rounded half away from
// zero at the last decimal in single precision (real_field_text of 8.2: 2.346 -> "    2.35").
std::string real_field_text(int width, int decimals, double value);
// Line L of field k shows nothing (a value the record does not have); false when there is no
// such line.
bool field_blank(item_page& p, int k, int32_t L);
// Data line L continues the record begun on line L - 1: the print keeps the record's lines on
// one page when a page holds them.
void line_join(item_page& p, int32_t L);
bool line_joined(const item_page& p, int32_t L);
// Bounded printf into line L of text field k (truncated at 99 bytes); false when there is no
// such line.
bool field_printf(item_page& p, int k, int32_t L, const char* fmt, ...)
    __attribute__((format(printf, 4, 5)));
bool field_vprintf(item_page& p, int k, int32_t L, const char* fmt, va_list ap)
    __attribute__((format(printf, 4, 0)));
