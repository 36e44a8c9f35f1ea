// The one-line field editors of the text screen and the number formatter they use: a
// formatted editor for numeric fields (fe_edit_num), a plain one (fe_edit_text), a reader of
// one digit or navigation key (fe_get_key), their drawing, the Shift_JIS byte classes and the
// number formatting (nf_field and the routines below it). No screen of the program opens them:
// the sheets edit through the table engine's field editors (master/pm_fields.h).
//
// A field is n bytes (1-99) shown at text cell (column, row), byte i in cell (column + i, row),
// drawn with its baseline at 16 row + 16. Events come from ev_wait (screen/pm_form.h); the key
// code is the form's key symbol code (0xFF0D Return ...).
//
// Formats: "F" ["k"] width ["." decimals] a fixed-point number ("k": a comma before every group
// of three integer digits), "I" ["k"] width an integer, "E..." free entry (letters taken, no
// reformatting), any other first letter as "E" but letters refused; "" no format.
#pragma once
#include <cstdint>

// Exit codes of the three readers.
enum fe_exit : int {
  FE_OTHER_KEY = -1,  // a keypad, function, select-block or PF key
  FE_HOME = 0,        // BackSpace in the first cell, Clear, Home
  FE_DIGIT = 1,       // fe_get_key: a digit
  FE_BUTTON = 2,      // a mouse button press
  FE_RETURN = 10,     // Return (fe_edit_text also when typing fills the last cell)
  FE_DOWN = 11,
  FE_UP = 12,
  FE_LEFT = 13,       // Left in the first cell
  FE_RIGHT = 14,      // Right in the last cell
  FE_ESCAPE = 15,
};

// Key symbol codes the editors act on.
enum : uint16_t {
  FE_K_BACKSPACE = 0xFF08, FE_K_CLEAR = 0xFF0B, FE_K_RETURN = 0xFF0D, FE_K_ESCAPE = 0xFF1B,
  FE_K_POINT = 0xFF2E,  // the keypad's decimal point, an ordinary typed character
  FE_K_HOME = 0xFF50, FE_K_LEFT = 0xFF51, FE_K_UP = 0xFF52, FE_K_RIGHT = 0xFF53, FE_K_DOWN = 0xFF54,
  FE_K_DELETE = 0xFFFF,
};

// What a key event is to the editors, after the keypad's conversions.
enum class fe_key_class { ignored, ends, typed };
// Converts the key code and byte of a key event as the editors take them (keypad digits,
// Enter, operators and point) and classes it: a modifier is ignored, a key of the -1 blocks
// ends the edit, anything else goes on (navigation keys by their code, typed bytes).
fe_key_class fe_key_prepare(uint16_t& code, uint8_t& byte);

// The formatted editor: the exit code; the field holds the edited and, with a format,
// reformatted text.
int fe_edit_num(int column, int row, int n, char* field, int fg, int bg, const char* format);
// The plain editor.
int fe_edit_text(int column, int row, int n, char* field, int fg, int bg);
// One digit (1, the digit in key) or a navigation key.
int fe_get_key(uint8_t* key);

// The cursor cell: the byte at position in exchanged colours (a 0 byte shown as a space);
// the text colours stay exchanged.
int fe_cursor(int column, int row, const char* field, int position, int fg, int bg);
// A 152-byte field record (cell column int at 0, row int at 4, character at 22) of an array,
// drawn; exchange 1: in exchanged colours.
int fe_mark(const unsigned char* records, int index, int exchange);
// The field drawn; with a format, first rewritten from its number (at most n bytes).
int fe_redraw(int column, int row, int has_format, char* field, int n, const char* format);
// The integer digit count and decimals of a format; sets the integer or fixed mode. 0, or -1
// for a format that is neither "F" nor "I".
int fe_parse_format(const char* format, int* int_digits, int* decimals);

// The number formatted into width bytes of out (no terminator): 1, or -1 when the format is
// neither "F" nor "I" or an "F" width is not greater than decimals + 1 (nothing written). A
// number that does not fit shows as width bytes 0xA5. Widths above 99 or decimals above 6 are
// refused as well (-1).
int nf_field(const char* format, double value, char* out);
// The digits of a value not negative into width bytes of out (terminated): cut, not rounded,
// after a nudge of 0.1^(decimals + 2). False when the integer digits do not fit.
bool nf_fixed(char* out, int width, int decimals, double value, bool grouping);
// The integer part and the first d decimals of a value, as doubles.
void nf_parts(double value, int width, int d, double* integer, double* fraction);
// The fraction of a value; the integer part in integer.
double nf_split(double value, double* integer);
// Leading blanks removed. 0.
int nf_ltrim(char* s);
// When n (at least 1) is less than the length: byte n := 0 and byte n - 1 := "!". 0.
int nf_cut(char* s, int n);

// Text drawn in runs, so that blanks leave the background untouched: the length of the last
// run drawn. fe_runs keeps a kanji_lead byte with the byte after it.
int fe_runs_x(int target, int x, int y, const char* s);
int fe_runs(int target, int x, int y, const char* s);
// The text's box filled, then its runs drawn. 0.
int fe_text_box_x(int target, int x, int y, const char* s);
int fe_text_box(int target, int x, int y, const char* s);

// Shift_JIS byte classes: lead 0x81-0x9F and 0xE0-0xFC; trail 0x40-0xFC but 0x7F; byte either;
// kanji_lead 0x81-0x98 only.
int sjis_lead(unsigned char c);
int sjis_trail(unsigned char c);
int sjis_byte(unsigned char c);
int kanji_lead(unsigned char c);

// The editors' state (cursor and mode flags) reset.
void fe_reset();
