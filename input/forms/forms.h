// The input program's file-driven screens: the named-list screen (slot 4, "List Select") with
// its picture chooser (slot 7), the parameter forms read from ".wv" files (slot 4, "Set
// Parameter"), the record sheet forms read from ".ws" files (slot 5, "Input Window") with the
// values they derive, and the section properties of CLT panels. The installed form files are
// described in docs/forms.md.
//
// Every form file is read whole and checked before anything is shown: a malformed file
// (missing lines or numbers, counts over their limits, unknown letters, over-long names or
// lines, names that are not plain file names, fields outside the record) is refused with a
// message naming the file and line, and the form does not open.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/window/win_slot.h"

// ---- Context set by the command that opens a screen ------------------------------------------
struct forms_context {
  int16_t cmd = 0;        // command code that opened the list (rule of list_in_use)
  int16_t edit_kind = 0;  // data kind whose change flag an edit sets (0: none)
  // Run after an entry of a list was edited (the plan's size caches are emptied).
  int (*list_edited)() = nullptr;
  // Run by list_close (the command's drawing callback and attribute kind are cleared).
  int (*list_closed)() = nullptr;
};
// The command code and edit kind of the command that opens a list or form.
void forms_command_set(int16_t cmd, int16_t edit_kind);
// Everything as at program start (tests).
void forms_reset();
// Registers what the input program has hooks for: list_close before the model is freed.
void kobu_input_forms_bind();

// ---- Text scanners of the form files ---------------------------------------------------------
// Text between the first two double quotes of the line (searched within 256 characters) into
// out (at most out_size - 1 bytes kept); returns the text's length plus 1, 0 when the line
// holds no quoted text.
int wv_quoted(const char* line, char* out, size_t out_size);
// Collects the characters 0-9, '.' and '-' from the start, skipping others until the first of
// them; after it, a comma, blank, tab, line end or the end of the text ends the number.
// Returns the position where it stopped; out gets the collected text (at most 63 bytes).
int wv_number(const char* text, char* out);
// The first character that is not a blank, tab or comma, and its position (0 at the end).
int wv_letter(const char* text, char* out);

// ---- Parameter forms (.wv) ---------------------------------------------------------------------
enum { WV_MAX_ITEMS = 100, WV_MAX_OPTIONS = 40, WV_MAX_FBUF = 12, WV_MAX_BITMAPS = 5,
       WV_LABEL = 25, WV_OPTION_TEXT = 11, WV_BITMAP_NAME = 9, WV_LINE = 255 };

struct wv_option {
  char text[12] = {};  // option text or bitmap file name
  int16_t x = 0, y = 0;
  int16_t w = 0, h = 0;  // pixel size of a drawn picture
  int16_t value = 0;
};
struct wv_fbuf {
  int16_t file = -1;
  int16_t capacity = 0, count = 0, recsize = 0;
  char form[14] = {};            // record form of the file's entries ("" none)
  std::vector<char> names;       // capacity x 9 bytes
};
struct wv_item {
  char label[26] = {};
  int16_t x = 0, y = 0, type = 0;  // type 1 number, 2 text choice, 3 picture choice, 4 list pick
  int32_t value = 0;               // the value the placement reads (form field k)
  // Number field.
  char kind = 0;                   // 'f', 'l', 's'
  double largest = 0, smallest = 0, def = 0;
  int16_t width = 0, decimals = 0;
  // Choices.
  std::vector<wv_option> options;
  int16_t chosen = 0;
  // List pick.
  int16_t file = -1, first = 0;
  int16_t fbuf = -1;               // index of the shared list buffer
};
struct wv_bitmap {
  int16_t x = 0, y = 0;
  char name[10] = {};
};
struct wv_form_rec {
  std::string path;
  int16_t width = 784, height = 176;
  std::vector<wv_item> items;
  std::vector<wv_bitmap> bitmaps;
  std::vector<wv_fbuf> fbufs;      // filled when the form opens
};

// Reads a form from its text; "" or the reason ("<name> line N: ..."). List picks get their
// work file numbers; their buffers are made when the form opens. Initial values are set.
std::string wv_parse(std::string_view text, const char* name, wv_form_rec& out);
// The record form name and record size of a list pick's file ("" and 0 for other files).
const char* wv_record_form(int file, int16_t* recsize);

// Reads the form file "%s\%s\wvr\%s" and opens it in slot 4 as the active form; 0, or -1
// (message shown, no form open).
int wv_form(const char* name);
int wv_form_draw();
// 1 when a number field was edited, else 0.
int wv_form_event(win_event_rec* ev);
// The list buffer of a list pick's file, shared with earlier picks of the same file; 0, -1.
int wv_fbuf_add(wv_form_rec& form, wv_item& item);
// Frees the open form (list_close does it).
void wv_form_free();
// The open form (nullptr when none); value of field k (0 outside the items).
const wv_form_rec* wv_active();
int32_t wv_value(int k);
// Sets field k (member transfer); 0, -1 outside the items.
int wv_value_set(int k, int32_t value);
// Value text of a number field as the form shows it.
std::string wv_value_text(const wv_item& item);
// Stores a typed number when it is valid and in range; true when stored.
bool wv_value_store(wv_item& item, const char* text);

// ---- Record sheet forms (.ws) ------------------------------------------------------------------
enum { WS_MAX_ITEMS = 256, WS_MAX_TP1 = 256, WS_MAX_TP2 = 24, WS_MAX_TP3 = 6, WS_MAX_TP4 = 24,
       WS_MAX_TEXT_OPTIONS = 12, WS_MAX_PICTURES = 32, WS_MAX_PICS = 3, WS_MAX_TEXTS = 16,
       WS_LABEL = 48, WS_PICTURE_NAME = 18, WS_LINE = 255 };

struct ws_option {
  std::string label;            // text or picture file name
  int16_t x = 0, y = 0;
  int16_t value = 0;
  int16_t up = -1, down = -1, left = -1, right = -1;
  int16_t w = 0, h = 0;         // pixel size of a drawn picture
};
struct ws_item {
  std::string label;
  int16_t x = 0, y = 0;
  char type = 0;                // 'b', 's', 'l', 'f', 'd', 'c'
  double def = 0;
  int32_t offset = 0;           // byte offset of the field in the record
  int16_t kind = 0;             // entry kind 0-6
  // Kinds 0/1.
  int16_t width = 0, decimals = 0;
  double minimum = 0, maximum = 0;
  // Kinds 2/3.
  std::vector<ws_option> options;
  // Kinds 4-6.
  int16_t file = -1;            // work-file number, -1 not catalogued (empty list)
  int16_t lx = 0, ly = 0, rows = 1;
  int16_t list = -1;            // index of the name list (shared by items of one file)
};
struct ws_fixed {
  int16_t x = 0, y = 0;
  std::string text;             // fixed text or picture file name
};
struct ws_form_rec {
  std::string name, path;
  int16_t width = 0, height = 0;  // text columns and rows
  std::vector<ws_item> items;
  std::vector<ws_fixed> pictures, texts;
};
// Size in bytes of a field of the type letter (width for 'c'), 0 for an unknown letter.
int ws_field_size(char type, int width);
// Reads a sheet form for a record of recsize bytes; "" or the reason ("<name> line N: ...").
std::string ws_parse(std::string_view text, const char* name, int32_t recsize, ws_form_rec& out);

// The sheet form `name` over the caller's record of recsize bytes: mode 0 fills the defaults
// of a new record, 1 edits an existing one. 0, or -1 when the form file is missing or
// malformed (message shown; the record is unchanged).
int sheet_form(int mode, const char* name, void* record, int32_t recsize);
// Mode 0: the field of item i as text into text (at least 256 bytes); mode 1: the text into
// the field when within [minimum, maximum] ('c': its first width bytes). Works on the open
// form; 0, -1 outside its items or when the value was refused.
int sheet_value(int mode, int item, char* text);
// For tests and the derived displays: the form being edited (nullptr when none).
const ws_form_rec* sheet_active();
// The event that ended the last sheet form (a press in another window sets the replay flag).
const win_event_rec& sheet_last_event();
// Fills the defaults of a new record for a parsed form.
void sheet_defaults(const ws_form_rec& form, uint8_t* record);
// sheet_value over a given form and record.
int sheet_value_of(const ws_form_rec& form, uint8_t* record, int mode, int item, char* text);
// The derived values of a WK_SEINO record (nail counts per direction), written into it.
void seino_groups(uint8_t* record);

// ---- Picture selection (.ws of the chooser lists) ------------------------------------------------
enum { PIC_MAX = 30, PIC_NAME = 11, PIC_LINE = 127 };
struct pic_entry {
  char bitmap[12] = {};
  int16_t x = 0, y = 0, value = 0;
  char form[12] = {};
  int16_t w = 0, h = 0;
};
struct pic_file_rec {
  int16_t width = 0, height = 0;  // text columns and rows
  int32_t type_offset = 0;
  int16_t type_default = 0;
  std::vector<pic_entry> pictures;
};
std::string pic_parse(std::string_view text, const char* name, int32_t recsize, pic_file_rec& out);
// The picture chooser (slot 7) over a record of recsize bytes: mode 0 new, 1 existing.
// 0, -1 when the file is missing or malformed.
int pic_select(int mode, const char* name, void* record, int32_t recsize);

// ---- Named-list screen ---------------------------------------------------------------------------
enum { LIST_PAGE = 48, LIST_STEP = 16 };
struct list_screen {
  int16_t file = -1;
  char name[10] = {};
  int32_t count = 0, capacity = 0, recsize = 0;
  int32_t selected = 0, page = 0;
  int16_t chooser = 0;
  std::vector<char> names;       // capacity rows of 9 bytes
  std::vector<uint8_t> record;   // one record
  bool open = false;
};

// The run state of the file-driven screens shared by their files, one per program
// (forms_reset): the opening command's context and the list screen.
struct forms_module {
  forms_context ctx;
  list_screen list;
};
forms_module& forms_st();
int list_select(int file, const char* name, int chooser);
int list_paint();
int list_click(win_event_rec* ev);
int list_close();
int list_button_draw(int button, int pressed);
// 1 when the model uses entry index i under the rule of the opening command (the message
// "現在使用されているリストです" shown), else 0.
int list_in_use(int index);
// The edit, delete and copy of the selected entry (buttons 1-3).
int list_enter();
int list_delete();
int list_copy();
// The entry number shown in grid cell (x, y) of the list window, -1 outside the grid.
int list_hit(int x, int y);
// Cell text of the entry at index i as the page shows it.
std::string list_cell_text(int index);
// MCONC and MTETSU values / 100 (direction 0) and x 100 (1).
int list_unit_scale(int file, void* record, int direction);
// The derived values of a WK_SEINO record.
int seino_calc(void* record);

// ---- CLT panel properties ------------------------------------------------------------------------
float round_down(double x, int n);
// Recomputes the derived values of a CLT record (2772 bytes) from its plies and the lamina
// grades of LAMINA; results that would divide by zero are left 0. 0, or -1 when the ply
// count or a lamina grade is not valid (the derived values are cleared).
int clt_calc(void* record);
// clt_calc and the three tables on the open sheet form window.
int clt_props(void* record);
// The rows (text row, text from column kCltTableColumn) of the three tables; values without
// a result (invalid record, a direction without plies, n = 0) are blanks.
std::vector<std::pair<int, std::string>> clt_table(const void* record, bool valid);
// The column of the CLT sheet where those rows start (under the ply items, inside the frame).
constexpr int kCltTableColumn = 1;
