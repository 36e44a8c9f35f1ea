// The table-entry engine of the pile master's sheets: a sheet is a fixed layout of labelled text
// fields in one window, edited field by field with the field editors (pm_fields.h) and written
// back into the master image by the screen's callback after each field.
//
// A field at text column c and row r is drawn at x = 8c with its baseline at y = 16r. A value
// sheet (tbl_run) is single fields joined by next and previous links; a list sheet
// (tbl_list_run) is columns times lines. The fmt "%s" marks a text field (edited with
// fld_input_kanji), any other fmt is the printf format of the field's number (fld_input).
//
// The contract of a screen: it draws its fixed texts, fills every field text from the data it
// edits (texts cut to the field width; numbers printed with fmt, in SI mode after conversion),
// registers its callback, runs the sheet, registers null and clears the sheet area. The callback
// reads the text as a number, refuses one below 0 or above the field's limit (leaving the data
// unchanged), stores it (in SI mode converted to the stored unit) and rewrites the text from the
// stored value, so that a refused entry shows the stored value again (tbl_store_float and the
// other helpers below do these steps).
#pragma once
#include <cstddef>
#include <cstdint>

inline constexpr int TBL_LINES_MAX = 128;  // lines a list column holds

struct tbl_sheet {
  int window;  // widget entry the sheet is drawn and edited in
  int count;   // value sheet: fields; list sheet: columns
  int rows;    // list sheet: lines visible at once
  int lines;   // list sheet: lines that exist
  int label_fg, label_bg;
  int value_fg, value_bg;
};

struct tbl_field {
  int prev;   // the field Up moves to
  int next;   // the field Enter and Down move to
  int col;    // text cell of the field text
  int row;
  int width;  // bytes, at most 99
  char fmt[32];
  int label_col, label_row;
  char label[128];
  char text[128];  // as shown: the drawer fills it, the editor changes it, the callback rewrites it
};

struct tbl_column {
  int prev, next;  // not used
  int col;
  int row;  // text row of the first line
  int width;
  char fmt[32];
  int label_col, label_row;
  char label[128];
  char cells[TBL_LINES_MAX][64];
};

using tbl_field_cb = int (*)(int index, tbl_field* field);
using tbl_list_cb = int (*)(int column, int line, tbl_column* col);
using tbl_enter_cb = int (*)(int index, tbl_field* field);
using tbl_click_cb = int (*)(int* x, int* first_line);

// The callback slots, global and kept until set again (null clears them).
int tbl_set_field_cb(tbl_field_cb cb);
int tbl_set_field_cb(tbl_list_cb cb);
int tbl_set_field_cb(std::nullptr_t);
int tbl_set_enter_cb(tbl_enter_cb cb);
int tbl_set_click_cb(tbl_click_cb cb);
// The slots cleared and no list sheet running.
void tbl_reset();

// Runs a value sheet until it ends: the window of the last event (the sheet's own when a key or
// the right button ended it).
int tbl_run(const tbl_sheet& sheet, tbl_field* fields);
// Runs a list sheet; 0 at once for a sheet without lines.
int tbl_list_run(const tbl_sheet& sheet, tbl_column* columns);
// Draws the page of the running list sheet from first_line. 0.
int tbl_list_page(int first_line);
// The bevelled button text: 40 on 156 (pressed, sunk) or on 149 (raised). 0.
int btn_draw(int pressed, int x, int y, const char* text);

// ---- the unit modes of the pile-kind sheets ---------------------------------------------------

// 0 gravitational, 1 SI (the shell sets 1 at start).
extern int ks_in_si;

enum class pm_unit {
  none,    // lengths, areas, second moments, ratios, per cents, coefficients, codes
  stress,  // kgf/cm2 stored, N/mm2 shown
  force,   // t stored, kN shown
  young,   // t/cm2 stored, N/mm2 shown
};
// The factor a stored value is shown with in SI mode, and the one a typed SI value is stored
// with (its reciprocal).
double pm_unit_show(pm_unit u);
double pm_unit_store(pm_unit u);
// The value shown for a stored one, and the float stored for a typed one: the typed number
// rounded to float first, then multiplied in extended precision and rounded to float. In
// gravitational mode (si 0) both are the value itself.
double pm_shown(float stored, pm_unit u, int si);
float pm_stored(double typed, pm_unit u, int si);

// The steps of a field callback. The text as a number (a text that is not one reads as 0).
int tbl_text_int(const char* text);
double tbl_text_double(const char* text);
// Rewrites the field's text from a value with its fmt (bounded by the text's room); a fmt
// that is not one of a number of that type gives "?".
void tbl_show_number(char* text, size_t room, const char* fmt, double value);
void tbl_show_float(char* text, size_t room, const char* fmt, float stored, pm_unit u);
void tbl_show_int(char* text, size_t room, const char* fmt, int value);
// A number field of a float: refused (1) below 0 or above limit (as typed), else stored (0); the
// text rewritten from the stored value either way.
int tbl_store_float(tbl_field& f, float& stored, double limit, pm_unit u);
// A number field of a signed byte code: the integer 0 .. limit, the same way.
int tbl_store_code(char* text, size_t room, const char* fmt, int8_t& stored, int limit);
// A text field: at most width bytes of text into the record field (NUL padded; no NUL when it
// fills the width); the text is not rewritten.
int tbl_store_text(const char* text, char* field, size_t width);
