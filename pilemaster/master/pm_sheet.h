// The pile-kind sheets as data. A sheet is a table of fields (what each field stores, its
// limit, its unit class, and its cell, width and format in each unit mode), the order Enter
// walks them in, and the fixed texts; one drawer, one callback and one filler serve every
// sheet. Cells and text positions are those of the master set rows_of; the other set lies
// rows_up text rows (16 pixels each) lower (the 1991 set) or higher (the 2001 set). What else
// differs between the sets is a variant of a field.
#pragma once
#include <vector>

#include "common/afile/pmas.h"
#include "pilemaster/master/pm_table.h"

enum class sf_store {
  text,      // CP932 text of the item at byte offset at, width bytes
  code,      // signed byte at byte offset at, integer 0 .. limit
  num,       // float at index at of pmas_item::f, number 0 .. limit as typed, stored by its unit
  hundreds,  // float at index at, typed and shown in hundreds (the sheet draws "00" after it)
};

struct sf_field {
  sf_store store;
  int at;
  int bytes;  // text: the record field's bytes
  double limit[2];  // by unit mode, as typed
  bool below;       // the limit itself is refused
  pm_unit unit;
  int row;
  int col[2];  // [0] gravitational, [1] SI
  int width[2];
  const char* fmt[2];
  const char* label[2];  // UTF-8; null: no label (the SI one null: as gravitational)
  int label_col, label_row;
  int code_min = 0;  // code: the lowest accepted
};

struct sf_text {
  int x, y;
  const char* text[2];  // UTF-8 by master set (the 2001 one null: as 1991)
};

// What one field has otherwise in one master set and unit mode (0 / null: as the table).
struct sf_variant {
  int index, set, si;
  int col, width;
  const char* fmt;
  const char* label;
  int label_col, label_row;  // label_col 0: as the table
};

// A place where a field's text is shown once more (a formula placeholder it stands for).
struct sf_copy {
  int index;
  int col, row;
};

struct sf_sheet {
  std::vector<sf_field> fields;  // by field index
  std::vector<int> order;        // the fields in the order Enter walks them, back to the first
  // Enter's order in SI mode where it passes fields by (empty: as order); Up walks order back.
  std::vector<int> order_si;
  std::vector<sf_text> texts;
  std::vector<sf_variant> variants;
  std::vector<sf_copy> copies;   // drawn as the sheet opens and again after their field
  int rows_of = 0;               // the set whose rows the tables give
  int rows_up = 3;               // how much higher the 2001 set lies
  bool caption = true;           // the caption of the item's kind is drawn
  int caption_col = 40;          // its cell in the set of rows_of (0 the 1991 set's row 7, the
  int caption_row = 0;           // 2001 set's row 4)
  void (*on_open)(pmas_item& item) = nullptr;  // what the sheet sets in the item as it opens
};

// The field table of a sheet for a master set (0 1991, 1 2001) and unit mode (si 0 or 1), its
// texts filled from the item as the sheet opens.
std::vector<tbl_field> sf_fields(const sf_sheet& s, const pmas_item& item, int set, int si);
// The callback's work on field index: stores the typed text into the item as the field says
// (refused, 1, when out of its range: the item unchanged) and rewrites the text from the stored
// value (a text field keeps its text).
int sf_store_field(const sf_sheet& s, pmas_item& item, int index, tbl_field& f);
// Opens a sheet on an item: draws the fixed texts and the caption of the item's kind, runs the
// fields with the callback storing into the item, then clears the sheet area. The window of
// the event that ended it.
int sf_open(const sf_sheet& s, pmas_item* item, int set);
// The sheet being run (null between runs); reset with the program.
void sf_reset();

// The caption of a pile kind (1-8): "" for any other kind.
const char* sf_caption(int kind);

// The lowest text row the sheet uses in a set (fields, labels, texts, copies, caption).
int sf_last_row(const sf_sheet& s, int set);

// The sheets of the program, by the kinds they edit: PHC (1, 2), steel pipe (3), steel-encased
// concrete (4), cast-in-place (5), the steel pipe part of TB piles (6), prestressed reinforced
// concrete (7), nodular (8), and every item of the approved-method record (selector 9).
const sf_sheet& sheet_phc_table();
const sf_sheet& sheet_steel_table();
const sf_sheet& sheet_sc_table();
// The cast-in-place and TB sheets lay the 1991 set out otherwise than the 2001 set: a table
// for each set.
const sf_sheet& sheet_cast_table(int set = 1);
const sf_sheet& sheet_tb_table(int set = 1);
const sf_sheet& sheet_approved_table();
int sheet_phc(pmas_item* item, int set);
int sheet_steel(pmas_item* item, int set);
int sheet_sc(pmas_item* item, int set);
int sheet_cast(pmas_item* item, int set);
int sheet_tb(pmas_item* item, int set);
int sheet_approved(pmas_item* item, int set);
const sf_sheet& sheet_prc_table();
const sf_sheet& sheet_node_table();
int sheet_prc(pmas_item* item, int set);
int sheet_node(pmas_item* item, int set);
// Binds every sheet to its selectors.
void pm_sheets_bind();
