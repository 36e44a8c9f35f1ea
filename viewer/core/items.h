// The viewer's output items: the item table OUTLST (281 rows, the row index is the item
// number everywhere in the viewer), the kinds of output codes, the tab pages of the output
// selection, the submission print order with its chapter titles, and the page templates of
// the text items with their variants by job options.
//
// Names, templates and titles are CP932 (converted once from the UTF-8 literals here).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr int VIEW_ITEMS = 281;        // rows of OUTLST
constexpr int VIEW_TABS = 9;           // tab pages of the output selection
constexpr int VIEW_TAB_ITEMS = 30;     // items per tab page
constexpr int VIEW_OFFERED = 269;      // rows 0-268 have a check box (1020 + index)
constexpr int VIEW_CTRL_BASE = 1020;   // check box of item i: 1020 + i

struct outlst_row {
  int32_t ctrl_id;       // 1020 + index, -1 for the companion rows 269-280
  int16_t code;          // output code
  const char* name;      // title (CP932), empty for rows 161 and 177-179 and the spare rows
  const char* templ;     // page template of a text item, chapter text of a figure (CP932)
  int32_t enabled;       // 1 when the item can be produced, 0 in the spare rows
  int32_t flags;         // low byte: pre-selection class 1 (both sets), 3 (set 3), 0 never
};

inline bool view_item_valid(int item) { return item >= 0 && item < VIEW_ITEMS; }
// Row `item` of OUTLST; a spare row for an index outside 0-280.
const outlst_row& outlst(int item);

// What an output code produces.
enum out_kind : int16_t {
  OUT_SPARE,         // -1 in a spare row
  OUT_COVER,         // -1 in row 90: the cover page
  OUT_TEXT,          // 0-298, 300-313, 317, 400, 401, 557, 600-608, 701-752: a text list
  OUT_CAP_GRAPH,     // 500: horizontal load-carrying capacity graph
  OUT_SHEAR_GRAPH,   // 501: storey shear force graph
  OUT_DRAWINGS,      // 502: standard drawings
  OUT_FIGURE,        // -100 ... -999 except -901 and -911
  OUT_PILE_NM,       // -901: pile N-M interaction diagram
  OUT_PILE_BEARING,  // -911: pile vertical bearing capacity table
  OUT_UNKNOWN,       // any other code
};
out_kind item_kind(int item);
// Kind of a code as a text list, graph or figure (OUT_SPARE for -1, OUT_UNKNOWN for codes
// outside the table above).
out_kind out_code_kind(int16_t code);
// Figure class (1-9) and kind (last two digits) of a figure code -100 ... -999.
inline int fig_class(int16_t code) { return -code / 100; }
inline int fig_kind(int16_t code) { return -code % 100; }
// Dense index of the text list codes (0-776), -1 for any other code.
constexpr int OUT_TEXT_CODES = 777;
inline bool out_text_code(int16_t code) { return code >= 0 && code < OUT_TEXT_CODES; }

// Companion items (rows 269-280): printed after their lead item when they hold lines.
struct companion_row {
  int16_t lead;
  int16_t companion[2];  // -1 ends the list
};
const std::vector<companion_row>& companions();

// ---- Tab pages ---------------------------------------------------------------------------
// Tab t holds items 30 t to 30 t + 29. Tab text of the output selection, and the chapter
// title of a print by tab; "" outside 0-8.
const char* tab_text(int tab);
const char* tab_print_title(int tab);

// ---- Submission order --------------------------------------------------------------------
// Chapters 0-10 of the submission order (13 is the contents page).
constexpr int SUBM_CHAPTERS = 11;
struct subm_row {
  int16_t item;      // OUTLST index
  int16_t chapter;   // 0-10, 13 for the contents page
  uint8_t new_page;  // 1: the page ends after this item when a later row is printed
};
// The submission order: 222 rows with the SI flag of the job set, else the 221 rows without
// item 163. The last chapter before the contents page holds the secondary members, the
// special members and the pile sections.
const std::vector<subm_row>& subm_order(bool si);
// Chapter title of a submission chapter (CP932, 40 bytes at most); "" for 13 and others.
const char* chapter_title(int chapter);
// The required-calculation bit (of calc_state_flags) without which 提出用出力選択 leaves item
// i unticked: 0x02 stiffness ratio (115), 0x04 eccentricity (116), 0x10 wind drift (198),
// 0x20 capacity (180-193, 201-204), 0x40 frame toughness (199); 0 for every other item.
uint8_t subm_required_bit(int item);

// ---- Page templates ----------------------------------------------------------------------
// Job options that choose a template variant.
struct template_options {
  int snow_kind = 0;        // S: the job's snow condition 0, 1, 2
  int capacity_dirs = 0;    // H: KW_EDMS byte 136 (1 X, 2 Y calculated at capacity)
  int route2 = 0;           // R: WKHAN2 byte 66
  int mat_variant = 0;      // FTKYOPI byte 38
  int stiffness_flag = 0;   // calc_state_flags bit 0x02 (stiffness ratio required)
  int siyo_stiff_opt = 0;   // SIYO byte 10
  int torsion = 0;          // OUR_K int16 at 8
  int shear_set = 0;        // WKHAN2 byte 64
  int no_pile_found = 0;    // no named KSLIST entry is a pile foundation
  int bond_check = 0;       // GHAN byte 30
};
// Template file name of a text item with code `code` (CP932): the OUTLST template of the row,
// or its variant by the options.
std::string template_name(int item, const template_options& o);
// Every template name an item can take (the OUTLST one first, then its variants); none for
// an item that is not a text list.
std::vector<std::string> template_names(int item);
// Number of variant templates of the table (26).
int template_variant_count();
