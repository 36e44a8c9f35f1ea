// The viewer's one state owner: the job data that start-up loads, the state of every output
// item, the values that list builders leave for the ones built after them, the record
// buffers they share, and the routines of the later parts of the viewer bound at start.
// Build order is behaviour here (the snow condition, the shared buffers), so everything one
// list leaves for another lives in view_shared, and view_reset() starts a run afresh.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/model/model.h"
#include "common/recfile/catalogue.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/siyo.h"
#include "common/recfile/records/viewer.h"
#include "toolkit/raster.h"
#include "viewer/core/items.h"
#include "viewer/core/legend.h"
#include "viewer/core/page.h"

// First page numbers kept for the contents page, one for each slot of its page table MOKUP.
constexpr int VIEW_PAGE_TABLE = static_cast<int>(sizeof(mokup_rec::first_page) / sizeof(int32_t));
constexpr int32_t VIEW_NO_HEIGHT = 9999999;  // no storey height above 1000 mm

// ---- Job data (start-up) -----------------------------------------------------------------
struct origin_row {
  int32_t x = 0, y = 0, z = 0;  // shift applied to the model coordinates, mm
};
// A frame line of the stress-frame or frame-elevation figures.
struct frame_line_row {
  int16_t dir = 0;      // 0 the lines across Y (named from WSPY), 1 across X (WSPX)
  int16_t index = 0;    // line index within its direction
  char name[8] = {};    // at most 7 characters
  int16_t flag = 0;     // 1 printed
};
struct storey_row {
  int16_t index = 0;
  char name[8] = {};    // beam-level name of the WKAI row
  int16_t flag = 0;     // 1 printed
};

struct view_job {
  int16_t project = 0;
  std::string wsdir;              // template folder, "<installation>\wsdir"
  model_state model;              // the building model, from the start-up to view_model_free
  wkibo_rec kibo{};
  int16_t above = 0, basement = 0, penthouse = 0, xspans = 0, yspans = 0;
  int16_t storeys = 0;            // nS: above + basement + penthouse
  webase_rec webase{};
  ccpm_rec ccpm{};
  int32_t stage_word = 0;         // CCPM word 0
  int32_t run_number = 0;         // CCPM word 1
  int16_t last_item = 0;          // L: the last item of the completed stages
  std::string date_time;          // "yy/mm/dd hh:mm" of the last generation, or empty
  std::string init_cause;         // why M_INIT failed: the file and the cause ("" when it did not)
  int16_t warning_total = 1;
  wkhan2_rec wkhan2{};
  int si_flag = 0;                // WKHAN2 byte 12: the 222-row submission order
  int fig_variant = 0;            // WKHAN2 byte 46
  siyo_rec siyo{};
  int lowest_kind = 0;            // structure kind of the lowest storey row of WKAI
  uint8_t calc_state = 0;         // bits of calc_state_flags
  std::string project_text;       // "物件名 : %s"
  std::string job_text;           // "JOB : %05ld"
  std::vector<origin_row> origin; // one row per lattice position, all equal
  int32_t min_storey_height = VIEW_NO_HEIGHT;
  std::vector<frame_line_row> stress_lines, frame_lines;
  std::vector<storey_row> storey_table;
  std::array<int32_t, VIEW_PAGE_TABLE> page_table{};
};

// ---- Items -------------------------------------------------------------------------------
// Why an item is not offered (ITEM_OFFERED when it is).
enum item_reason : int16_t {
  ITEM_OFFERED = 0,
  ITEM_SPARE,          // a spare row of the table
  ITEM_STAGE,          // the stage that writes its results has not completed
  ITEM_OPTION,         // the job's options leave it out
  ITEM_SNOW,           // the job's snow condition leaves it out
  ITEM_NO_DATA,        // nothing to list (no capacity, or built with no line), or the figure
                       // has nothing to draw
  ITEM_BUILD_FAILED,   // the build gave an error (build_result)
  ITEM_NOT_BUILT,      // a routine it needs is not part of this build (detail names it)
  ITEM_DAMAGED,        // a file it reads fails the file check (detail names file and record)
  ITEM_NO_LIST,        // no list is given for its code: never offered
  ITEM_REASONS
};
// Short English text of a reason ("stage not completed" ...).
const char* item_reason_text(int16_t reason);

// Negative results of a text item's build (the page engine's mode 3): BUILD_NOTHING, the item
// has no line to list (no capacity), is no failure; -2 ... -6 are its page template's faults
// (TPL_NOT_FOUND ... TPL_NO_BUFFERS) and BUILD_LIST_FAILED a failure of its list builder.
enum : int { BUILD_NOTHING = -1, BUILD_LIST_FAILED = -7 };
// Short English text of a failed build's result ("no page template" ...), "?" for another.
const char* build_result_text(int rc);

struct view_item {
  int32_t enabled = 0;     // 1 offered
  int32_t selected = 0;    // chosen for display or print
  int16_t reason = ITEM_SPARE;
  int16_t build_result = 0;
  std::string detail;      // what is missing, or the build failure (ASCII / CP932)
};

// ---- Values lists leave for each other ---------------------------------------------------
struct view_shared {
  // Recomputed by the list dispatcher on every call from WKAI.
  int wrc_present = 0;         // the lowest storey row is wall-type concrete
  int wrc_lowest_storey = 0;   // first position from the bottom that is concrete, 0 none
  int tall_storey_count = 0;   // rows 1 to nz - 1 higher than 500 mm
  // Set by the snow condition list (code 27), read by later lists, capacities and the
  // start-up's snow rules.
  int snow_kind = 0;
  snows_rec snows{};
  bool snows_loaded = false;
  // The calculation summary as the viewer holds it (all zero until loaded).
  kw_edms_rec edms{};
  // The representative foundation data (FTKYOPI record 0) of the foundation lists, loaded on
  // its first use (all zero when it cannot be read).
  ftkyopi_rec ftkyopi{};
  bool ftkyopi_loaded = false;
  // What template_options_read took from the work files, the model and edms, kept until
  // one of them changes (the store's change count, the model's counts, edms).
  template_options template_opts{};
  uint32_t template_opts_changes = 0;
  rcnt_rec template_opts_rcnt{};
  kw_edms_rec template_opts_edms{};
  std::string template_opts_damage;  // the file check's fault met reading them, if any
  bool template_opts_loaded = false;
  int16_t item_code = 0;       // output code of the item being built
  float* sui = nullptr;        // column values per grid line and level (sui_alloc)
  int32_t sui_count = 0;
  // The last record read into each work file's shared buffer (empty until one is read).
  std::array<std::vector<unsigned char>, WFC_SLOTS> rec_buf;
  std::array<bool, WFC_SLOTS> read_logged{};  // a failed read of the file was logged
  std::array<bool, WFC_SLOTS> refused{};      // the store refused the file's header
  // The first file that failed the file check since the item being prepared began (its
  // fault's text), empty when none did.
  std::string damaged;
};

// ---- The output selection and the viewer's settings ---------------------------------------
enum : int { SEL_DISPLAY = 1005, SEL_PRINTER = 1006, SEL_SUBMISSION = 1403 };
constexpr int SEL_ITEMS = 270;  // check states kept: items 0-269 (the nine tab pages)
// What the output selection chose (its controls' states while it is open); outlives it for
// the print run and OUT_MEMO.
struct view_select {
  std::array<uint8_t, SEL_ITEMS> checked{};
  int destination = SEL_DISPLAY;
  int date_shown = 1;          // 日付の表示
  int save_setting = 0;        // 設定を保存
  int group_wise = 0;          // グループ別
  int set = 1;                 // submission set 1 or 3
  int start_page = 1;
  int paper_pos = 0;           // position in the paper drop-down
  int margin = 0;              // 0-5
  int printer_chosen = 0;
  std::array<uint8_t, OMO_COUNT> options{};
  // The per-item options of the selection are in force (set by the selection dialog and by a
  // restored saved selection): the truss force list then lists only the chosen load cases.
  int options_in_force = 0;
  std::string last_pdf;        // the document of the last print run (Windows path)
};

// ---- Routines of later parts, bound at start (null: not part of this build) ---------------
struct view_hooks {
  // Build a text item or graph from its page template (mode 3 of the page engine); the
  // engine's result (1, 0, BUILD_NOTHING, or a failure -2 ... BUILD_LIST_FAILED).
  int (*item_build)(int16_t item) = nullptr;
  // Figure check (1 something to draw, -1 nothing), pile N-M check and pile bearing check
  // (0, or -1 without data).
  int (*figure_check)(int16_t item) = nullptr;
  // What a figure item lacks to be drawn (the drawing of its kind); empty when it can be.
  std::string (*figure_missing)(int16_t item) = nullptr;
  int (*pile_nm_check)(int16_t item) = nullptr;
  int (*pile_bearing_check)() = nullptr;
  // The drawing of the graphs (500, 501: mode 0 on dc, the item window's client area; mode 1
  // on the current print page, dc not used), the pages of the standard drawings (502, printed
  // only) and the cover page: bound when their drawing routines are part of the build.
  int (*graph_draw)(int16_t item, int mode, const ras_dc* dc) = nullptr;
  int (*drawings_print)(int16_t item) = nullptr;
  int (*cover_page)() = nullptr;
  // Item window (display) and print run; 0, -1 on failure.
  int (*item_open)(int16_t item) = nullptr;
  int (*print_run)(int destination) = nullptr;
  // The output selection dialog (the frame's menu entry).
  void (*selection_dialog)() = nullptr;
  // Figure front end of the item windows: mode 1 measures the drawing into the item's page
  // record (width and height in pixels, the heading's height in view().fig_heading_h), mode 2
  // paints it on dc scrolled by vpos lines and hpos characters of the figure font. 0.
  int (*figure_view)(int16_t item, int mode, const ras_dc* dc, int vpos, int hpos) = nullptr;
  // Printing of the figures and the pile diagrams on the current print job: figure classes
  // (item, printed-anything flag), pile N-M diagram (item, flag), pile bearing table. 0, -1 when
  // the item could not be printed.
  int (*figure_print)(int16_t item, int printed) = nullptr;
  // The sketch legend a printed figure item begins with (items 194 and 196), bound by the
  // list builders; 0.
  int (*figure_legend)(int16_t item) = nullptr;
  // What a printed member list with data lines begins with (the shape sketches before the
  // truss and basement lists, then the legend block), bound by the list builders; 0, -1 when
  // its records cannot be read.
  int (*member_legend)(int16_t code, int16_t item) = nullptr;
  // The legend blocks printed before the beam, wall and lintel checks (every printed code is
  // passed) and before the pile, pile footing and grade beam lists; 0.
  int (*check_legend)(int16_t code) = nullptr;
  int (*found_legend)(int16_t code, int16_t item) = nullptr;
  int (*pile_nm_print)(int16_t item, int printed) = nullptr;
  int (*pile_bearing_print)() = nullptr;
  // Stress diagrams of trusses, overhangs and basements printed before their lists in a print
  // by tab (codes 732, 733, 737) when their option asks for them.
  int (*stress_print)(int16_t code) = nullptr;
  // Progress of the item preparation, beside the splash's (tests): the items done so far.
  void (*prepare_step)(int done) = nullptr;
};

// ---- List dispatcher tables --------------------------------------------------------------
// One line of the common record loop of the dispatcher: the item's page record and the line
// the next record goes to.
struct list_line {
  int16_t code = 0;
  int16_t item = 0;
  item_page* page = nullptr;
  int32_t line = 0;
};
using list_builder_fn = int (*)(int16_t code, int16_t item);
// Formats record r into ln.line: 1 to advance the line counter, 0 to stay, -1 to fail.
using list_case_fn = int (*)(list_line& ln, int32_t r);
// A case of the result-list builder (viewer/lists/result_list.h).
struct result_list;
using result_case_fn = int (*)(result_list& rl);

// Builders that own a range of codes.
enum list_family : int16_t {
  LIST_OWN = 0,      // built by the dispatcher itself
  LIST_RESULT,       // out_result_list
  LIST_RESULT_WRC,   // out_result_list, only for a building on wall-type concrete
  LIST_FOUND,        // out_found_list
  LIST_MEMBER,       // out_member_list
  LIST_CALC,         // out_calc_list
  LIST_INPUT,        // out_input_list
  LIST_CLT,          // out_clt_list
  LIST_FAMILIES
};

struct view_lists {
  std::array<list_builder_fn, LIST_FAMILIES> family{};
  // Whether a family's builder has the list of a code (null: every code of its family).
  std::array<bool (*)(int16_t code), LIST_FAMILIES> covers{};
  std::array<list_case_fn, OUT_TEXT_CODES> record_case{};  // the common record loop
  std::array<list_builder_fn, OUT_TEXT_CODES> own_loop{};   // lists with loops of their own
  std::array<result_case_fn, OUT_TEXT_CODES> result_case{}; // cases of the result lists
  std::array<result_case_fn, OUT_TEXT_CODES> calc_case{};   // items of the calculation chapters
  std::array<result_case_fn, OUT_TEXT_CODES> input_case{};  // cases of the input listings
  std::array<result_case_fn, OUT_TEXT_CODES> found_case{};  // cases of the foundation lists
};

// What the run could not read, so that something is missing from the document: a page
// template or the legend texts that failed to load (the file's name, the line of the file,
// 1-based, 0 when it could not be read at all), or a work file that failed the file check
// (its name, line 0); why is the reader's reason (for a work file the check's fault, naming
// the record and byte).
enum output_fault_kind : uint8_t { OF_TEMPLATE, OF_LEGEND, OF_WORK_FILE };
struct output_fault {
  output_fault_kind kind = OF_TEMPLATE;
  std::string file;
  int line = 0;
  std::string why;
};

struct view_ctx {
  view_job job;
  std::vector<output_fault> faults;  // of this run, in the order met
  size_t faults_reported = 0;        // of them in the error report written at the start
  legend_set legends;                // the legend texts, read at their first use
  int8_t legends_read = 0;           // 0 not yet, 1 read, -1 refused (a fault of the run)
  std::array<view_item, VIEW_ITEMS> items;
  std::vector<item_page> pages = std::vector<item_page>(VIEW_ITEMS);
  view_shared shared;
  view_hooks hooks;
  view_lists lists;
  view_select sel;
  out0_memo_rec out0{};      // image of OUT0_MEMO, from start-up to exit
  int fig_heading_h = 0;     // heading height of the figure last measured (pixels)
  int alloc_fail_at = -1;    // test seam: the allocation that fails (view_alloc_fail_at)
};

// The process's viewer state.
view_ctx& view();
// Forget everything: the model freed, the work files closed, items, buffers, bindings.
void view_reset();
// Adds a fault of the run; one of the same kind, file and line is kept once.
void view_fault_add(const output_fault& f);

// The page record of item i, nullptr outside 0-280.
item_page* view_page(int item);
