// The command dispatcher: one table row per command code with its data kind, its pick
// set-up, the screen it opens and its handler; command_exec runs a row, command_event routes
// the view's presses and releases to the active command.
#include <cstring>
#include <string>
#include <type_traits>

#include "common/recfile/recfile.h"
#include "input/app/app.h"
#include "input/menu/menu.h"
#include "input/menu/menu_internal.h"
#include "input/shell/shell.h"
#include "platform/plat_text.h"

namespace {

using R = command_routines;

// open_screen turns these into a call of list_select, floor_select or wv_form. OPEN_NONE opens
// nothing, yet such an opener can still carry a file and a form name, as the rows built by F do.
enum : uint8_t { OPEN_NONE, OPEN_LIST, OPEN_FLOORS, OPEN_FORM };
struct opener {
  uint8_t kind = OPEN_NONE;
  int16_t file = 0;
  const char* name = nullptr;
  int16_t flag = 0;
};
// The casts here and in FLOORS are needed because braces do not accept the narrowing of an int
// parameter to int16_t.
constexpr opener LIST(int file, const char* name, int flag) {
  return {OPEN_LIST, static_cast<int16_t>(file), name, static_cast<int16_t>(flag)};
}
constexpr opener FLOORS(int file, const char* name, int mode) {
  return {OPEN_FLOORS, static_cast<int16_t>(file), name, static_cast<int16_t>(mode)};
}
constexpr opener FORM(const char* name) { return {OPEN_FORM, 0, name, 0}; }

// The values are single bits that a row combines with |, so a new flag takes the next free power
// of two; uint16_t has room up to 32768.
enum : uint16_t {
  F_FINISH = 1,        // releases its row at once
  F_ENTRY1 = 2,        // entry 1
  F_REDRAW = 4,        // the view is redrawn first
  F_PLAN_ONLY = 8,
  F_AXIS_ONLY = 16,
  F_FNS = 32,          // sets cell_fn and after_fn (none for the default placer / no painter)
  F_OVERLAY_NOW = 64,  // the overlay is drawn at once too
  F_SUBKIND = 128,     // subkind_set with arg first
  F_PER_ELEMENT = 256, // loads the per-element records first
  F_EMPTY_GOES_ON = 512,  // per-element: without records the row is released, set-up goes on
  F_SHEATH = 1024,     // sheath_relay after the floor selection
  F_BOUND = 2048,      // the action is a routine bound with command_handler_set
};

// One row of the table. The routines are named by pointers to members of command_routines, not by
// function addresses, so a row can be built at compile time while run_row looks up what is bound
// when the command runs. mask tells which pick fields the row writes; a field outside it is left
// as run_row finds it.
struct cmd_def {
  int16_t code;
  // With -1 run_row leaves the 0 that command_exec stored beforehand. A kind of 0 makes
  // mark_change mark nothing after a pick.
  int16_t edit_kind;  // -1 not set
  uint8_t mask;       // PICK_* fields set
  int16_t attr, cursor;
  int32_t set, need;
  int16_t slot;
  uint16_t flags;
  opener open;
  cell_fn_t R::*cell;
  after_fn_t R::*after;
  overlay_fn_t R::*overlay;
  click_fn_t R::*click;
  pick_fn_t R::*pick;
  // Passed to subkind_set when F_SUBKIND is set, as with 3 to 6 for codes 31 to 34.
  int16_t arg;
  command_fn handler;
  // Names separated by blanks, read by command_missing for its report; run_row does not test them
  // before it calls the handler.
  const char* needs;  // routines the handler calls
};

// The blank row the other builders start from: its mask is 0, so it writes no pick field. The
// values follow the order of cmd_def's fields, so a field added or moved there has to be added or
// moved here too.
constexpr cmd_def base(int code, int kind, uint16_t flags) {
  return {static_cast<int16_t>(code), static_cast<int16_t>(kind), 0, 0, 0, 0, 0, 0, flags, {},
          nullptr, nullptr, nullptr, nullptr, nullptr, -1, nullptr, ""};
}

// Member placement: redraw, entry 1, the pick fields (need or slot -1: not set), stays.
constexpr cmd_def P(int code, int kind, int attr, int cursor, int32_t set, int32_t need, int slot,
                    cell_fn_t R::*cell, after_fn_t R::*after, opener open, uint16_t extra = 0,
                    overlay_fn_t R::*overlay = nullptr, click_fn_t R::*click = nullptr,
                    int arg = -1, command_fn handler = nullptr, const char* needs = "") {
  cmd_def d = base(code, kind, static_cast<uint16_t>(F_REDRAW | F_ENTRY1 | F_FNS | extra));
  // -1 means "do not write", which differs from 0. Code 21 has need 0 and clears need_flags, while
  // code 23 has need -1, so PICK_NEED stays out of its mask and need_flags is left alone. The 0
  // stored in d.need for such a row is not used by run_row.
  d.mask = PICK_ATTR | PICK_CURSOR | PICK_SET | (need >= 0 ? PICK_NEED : 0) |
           (slot >= 0 ? PICK_SLOT : 0);
  d.attr = static_cast<int16_t>(attr);
  d.cursor = static_cast<int16_t>(cursor);
  d.set = set;
  d.need = need >= 0 ? need : 0;
  d.slot = static_cast<int16_t>(slot >= 0 ? slot : 0);
  d.open = open;
  d.cell = cell;
  d.after = after;
  d.overlay = overlay;
  d.click = click;
  d.arg = static_cast<int16_t>(arg);
  d.handler = handler;
  d.needs = needs;
  return d;
}

// Per-element setting: the WL_SQAR records, the fixed set-up, stays.
constexpr cmd_def E(int code, opener open, uint16_t extra = 0) {
  // F_FNS with no cell or after routine in the row makes run_row set cell_fn and after_fn to null,
  // so a per-element command does not work with the routines of a placement. set and slot are in
  // the mask with the value 0, so they are cleared too.
  cmd_def d = base(code, 0, static_cast<uint16_t>(F_PER_ELEMENT | F_ENTRY1 | F_FNS | extra));
  d.mask = PICK_ATTR | PICK_CURSOR | PICK_SET | PICK_NEED | PICK_SLOT;
  d.attr = 2;
  d.cursor = 2;
  d.need = 0x5;
  d.open = open;
  d.overlay = &R::wl_sqar_overlay;
  d.click = &R::wl_sqar_pick;
  return d;
}

// Geometry or view tool: attr_kind (-1 none) with a release or press handler.
constexpr cmd_def T(int code, int kind, int attr, uint16_t flags, pick_fn_t R::*pick,
                    click_fn_t R::*click = nullptr, overlay_fn_t R::*overlay = nullptr,
                    int arg = -1) {
  cmd_def d = base(code, kind, flags);
  // A negative attr leaves both attr_kind and the entry untouched. cursor, set, need and slot are
  // outside the mask in either case.
  if (attr >= 0) {
    d.mask = PICK_ATTR;
    d.attr = static_cast<int16_t>(attr);
    d.flags |= F_ENTRY1;
  }
  d.pick = pick;
  d.click = click;
  d.overlay = overlay;
  d.arg = static_cast<int16_t>(arg);
  return d;
}

// List or floor selection without picking: entry 1, attr_kind 0 unless not set, stays.
constexpr cmd_def S(int code, int kind, opener open, bool attr = true) {
  cmd_def d = base(code, kind, F_ENTRY1);
  // An attr_kind of 0 switches picking off, since apply and command_overlay_draw return at once on
  // it. With attr false, as for codes 43 and 47 to 49, attr_kind is left as it stands.
  d.mask = attr ? PICK_ATTR : 0;
  d.open = open;
  return d;
}

// A command whose action is its handler.
constexpr cmd_def H(int code, int kind, uint16_t flags, command_fn handler,
                    const char* needs = "") {
  // The opener stays OPEN_NONE, so run_row opens no screen after the handler. The handler's result
  // can override F_FINISH in either direction: CMD_END releases the row, CMD_KEEP holds it.
  cmd_def d = base(code, kind, flags);
  d.handler = handler;
  d.needs = needs;
  return d;
}

// A command whose action is a routine of another screen, bound with command_handler_set.
constexpr cmd_def B(int code, int kind, uint16_t flags) {
  // The handler is null until command_handler_set fills it. Until then run_row skips the call but
  // still honours F_FINISH, so the menu row is released as usual, and command_missing reports
  // "handler".
  return base(code, kind, static_cast<uint16_t>(flags | F_BOUND));
}

// One-record form on work file `file` with form `form`.
constexpr cmd_def F(int code, int kind, int file, const char* form) {
  cmd_def d = base(code, kind, F_FINISH);
  // The kind is OPEN_NONE so that open_screen does not open the form a second way; file and form
  // name are kept here for command_sheet to hand out.
  d.open = {OPEN_NONE, static_cast<int16_t>(file), form, 0};
  d.handler = cmd_sheet;
  d.needs = "sheet_form";
  return d;
}

constexpr uint16_t FIN = F_FINISH;

// clang-format off
cmd_def g_table[] = {
    // ---- member placement
    P(21, 20, 2, 4, 0x1, 0, 0, nullptr, &R::wall_draw, LIST(50, "wlist", 0)),
    P(22, 21, 2, 4, 0x2, 0x1, 1, nullptr, &R::opening_draw, LIST(192, "klist", 0)),
    P(23, 22, 4, 8, 0x1, -1, 0, &R::yuka_set, &R::floor_label_draw, LIST(51, "slist", 0)),
    P(24, 23, 2, 2, 0x4, 0, 2, nullptr, &R::beam_draw, LIST(53, "glist", 0)),
    P(25, 33, 2, 2, 0x8, 0x5, 0, &R::cant_floor_cell, &R::cant_floor_draw, FORM("cs.wv"), 0,
      &R::cant_floor_overlay),
    P(26, 25, 4, 8, 0x2, -1, 0, &R::small_beam_set, &R::small_beam_draw, FORM("bml.wv")),
    P(27, 32, 1, 1, 0x1, 0, 0, &R::cant_beam_cell, &R::cant_beam_draw, FORM("cg.wv"), 0,
      &R::cant_beam_overlay),
    P(28, 31, 1, 1, 0, 0, 0, &R::node_state_cell, nullptr, FORM("xy.wv"), F_OVERLAY_NOW,
      &R::node_state_draw),
    P(29, 35, 1, 1, 0x10, 0x1, 0, nullptr, nullptr, LIST(55, "ctlst", 1)),
    P(30, 35, 1, 1, 0x20, 0x1, 1, nullptr, nullptr, LIST(55, "ctlst", 1)),
    P(31, 26, 2, 2, 0x10, 0, 3, nullptr, nullptr, LIST(54, "tlist", 1), F_SUBKIND, nullptr,
      &R::special_load_press, 3, nullptr, "subkind_set"),
    P(32, 26, 2, 2, 0x20, 0, 4, nullptr, nullptr, LIST(54, "tlist", 1), F_SUBKIND, nullptr,
      &R::special_load_press, 4, nullptr, "subkind_set"),
    P(33, 26, 2, 2, 0x40, 0, 5, nullptr, nullptr, LIST(54, "tlist", 1), F_SUBKIND, nullptr,
      &R::special_load_press, 5, nullptr, "subkind_set"),
    P(34, 26, 2, 2, 0x80, 0, 6, nullptr, nullptr, LIST(54, "tlist", 1), F_SUBKIND, nullptr,
      &R::special_load_press, 6, nullptr, "subkind_set"),
    P(35, 22, 4, 8, 0x1, -1, 0, &R::floor_force_set, &R::floor_label_draw, FORM("slist.wv")),
    P(37, 30, 2, 2, 0, 0, 12, nullptr, &R::wall_flash, LIST(56, "slkl", 0)),
    P(38, 33, 2, 4, 0, 0x1, 14, &R::wall_end_set, &R::wall_flash, FORM("wcset.wv"),
      F_OVERLAY_NOW, &R::wall_end_draw, nullptr, -1, cmd_wall_end_warning),
    P(41, 41, 2, 4, 0, 0x1, -1, &R::outer_wall_set, &R::wall_flash, FORM("outw.wv"),
      F_OVERLAY_NOW, &R::outer_wall_draw),
    P(44, 35, 1, 1, 0x2, 0, 2, nullptr, nullptr, LIST(48, "dmsumipt", 1)),
    P(82, 24, 4, 8, 0x40, -1, 0, nullptr, &R::plate_range_draw, FORM("atm.wv"), F_PLAN_ONLY,
      nullptr, &R::plate_range_pick),
    P(83, 27, 4, 8, 0x80, -1, 0, nullptr, &R::plate_range_draw, FLOORS(32, "so_gs", 1),
      F_PLAN_ONLY | F_SHEATH, nullptr, &R::plate_range_pick, -1, nullptr, "sheath_relay"),
    P(87, 87, 2, 2, 0x800, 0, 15, nullptr, &R::access_opening_draw, LIST(216, "jintsu", 0)),
    P(96, 33, 2, 4, 0, 0x1, -1, &R::joist_hw_set, &R::hardware_mark_draw, FORM("ntkana.wv"), 0,
      &R::joist_hw_draw),
    P(97, 33, 1, 1, 0, 0, -1, &R::node_hw_set, &R::hardware_mark_draw, FORM("cadkana.wv"), 0,
      &R::node_hw_draw),
    P(224, 58, 2, 2, 0, 0x5, 10, nullptr, &R::wall_flash, LIST(104, "mlwll", 0)),
    P(225, 60, 2, 2, 0, 0x5, 11, nullptr, &R::wall_flash, LIST(105, "mlgir", 0)),
    P(402, 0, 2, 4, 0x1, 0, 0, nullptr, &R::wall_draw, LIST(64, "ftpil", 0)),
    P(403, 0, 2, 4, 0x1, 0, 0, nullptr, &R::wall_draw, LIST(65, "ftpind", 0)),
    P(406, 0, 2, 4, 0x1, 0, 0, nullptr, &R::wall_draw, LIST(69, "ftftin", 0)),
    P(407, 90, 4, 8, 0x10, -1, 0, &R::lower_floor_set, &R::lower_floor_label_draw,
      LIST(51, "slist", 0)),
    P(408, 91, 2, 2, 0x400, 0x5, 0, &R::cant_floor_low_cell, &R::cant_floor_low_draw,
      FORM("cs.wv"), 0, &R::cant_floor_overlay),

    // ---- per-element settings
    E(40, LIST(72, "wklist", 0), F_EMPTY_GOES_ON),
    E(54, LIST(104, "mlwll", 0)),
    E(65, FORM("han.wv")),
    E(67, {}),
    E(68, LIST(105, "mlgir", 0)),
    E(69, {}),
    E(70, FORM("gotei.wv")),
    E(78, LIST(62, "gdlist", 0)),
    E(79, {}),
    E(84, {}),
    E(85, FORM("dt.wv")),
    E(86, FORM("tawa.wv")),
    E(89, FORM("wlen.wv")),
    E(226, LIST(106, "mhiwll", 0), F_EMPTY_GOES_ON),
    E(404, LIST(63, "kslist", 0)),
    E(409, LIST(77, "kmm", 0)),

    // ---- geometry and view tools
    T(901, 77, 2, 0, &R::grid_edit_click),
    T(902, 78, 2, F_AXIS_ONLY, nullptr, &R::storey_copy),
    T(903, 77, 2, F_PLAN_ONLY, &R::span_divide),
    T(1001, 65, 1, F_OVERLAY_NOW, &R::node_move_click, nullptr, &R::node_offset_show),
    B(1002, 67, FIN),
    B(1003, 68, FIN),
    T(1004, 70, 2, 0, &R::line_restore_click),
    T(1006, 72, 1, 0, nullptr, &R::straighten_press),
    T(1007, 73, 1, F_PLAN_ONLY, nullptr, &R::rotate_press),
    T(1008, 75, 2, F_PLAN_ONLY | F_SUBKIND, nullptr, &R::face_align_press,
      &R::face_align_overlay, 0),
    T(1009, 76, 2, F_PLAN_ONLY | F_SUBKIND, nullptr, &R::face_align_press,
      &R::face_align_overlay, 1),
    T(1010, -1, 1, 0, nullptr, &R::distance_measure),
    B(1012, -1, FIN),
    B(1014, -1, FIN),
    T(60, -1, 2, F_BOUND, &R::dump_pick),
    T(61, -1, 2, F_BOUND, &R::dump_pick),
    T(63, -1, 2, F_BOUND, &R::dump_pick),
    B(62, -1, FIN),
    B(410, -1, FIN),

    // ---- table and list screens without picking
    B(2, 2, FIN),
    B(3, 3, FIN),
    S(9, 11, FLOORS(31, "ki_wl", 0)),
    S(10, 12, FLOORS(32, "so_gs", 1)),
    S(11, 15, FLOORS(35, "o_wari", 1)),
    S(12, 16, FLOORS(34, "s_s", 1)),
    B(13, 17, FIN),
    B(14, 18, FIN),
    S(15, 15, FLOORS(42, "wind", 0)),
    S(39, 55, LIST(61, "alod", 0)),
    S(42, 42, LIST(73, "wk_dodai", 0)),
    S(43, 43, LIST(191, "wk_2jizai", 1), false),
    S(47, 47, LIST(47, "wk_truss", 1), false),
    S(48, 48, LIST(239, "wk_ohang", 0), false),
    S(49, 49, LIST(237, "box_inp", 0), false),
    S(56, 80, FLOORS(215, "ki_gh", 0)),
    S(66, 80, FLOORS(33, "ki_qi", 1)),
    S(73, 38, FLOORS(38, "so_gp", 1)),
    S(76, 38, FLOORS(57, "ki_mc", 0)),
    S(77, 38, FLOORS(60, "ki_mg", 1)),
    S(88, 88, LIST(219, "clist", 0)),
    S(221, 55, LIST(101, "mconc", 0)),
    S(222, 56, LIST(102, "mtetsu", 0)),
    S(223, 57, LIST(103, "mload", 0)),
    S(228, 1, LIST(109, "mslbdl", 0)),
    S(229, 6, LIST(110, "wk_kyodo", 0)),
    S(230, 6, LIST(113, "wk_kdkei", 0)),
    S(231, 6, LIST(111, "wk_kgtai", 0)),
    S(232, 6, LIST(112, "wk_mensen", 0)),
    S(233, 6, LIST(114, "wk_sunpo", 0)),
    S(234, 6, LIST(115, "wk_seino", 0)),
    S(235, 6, LIST(116, "wk_kana", 0)),
    S(236, 6, LIST(217, "lamina", 0)),
    S(237, 6, LIST(218, "clt", 0)),
    S(304, 85, FLOORS(46, "ki_hy", 0)),

    // ---- one-record forms
    F(4, 5, 25, "jis_k"),
    F(5, 6, 27, "snows"),
    F(6, 7, 28, "sl_go"),
    F(8, 10, 29, "our_k"),
    F(71, 36, 37, "ghan"),
    F(72, 37, 39, "gdxy"),
    F(74, 50, 40, "cdk"),
    F(75, 51, 41, "cski"),
    F(80, 83, 84, "wkhan2"),
    F(90, 52, 96, "webase2"),
    F(303, 84, 44, "hoke"),
    F(401, 0, 68, "ftkyopi"),
    F(405, 0, 66, "kst"),

    // ---- dialogs and file commands
    H(1, 1, FIN, cmd_header),
    H(16, -1, FIN, cmd_spec_rules),
    H(94, -1, 0, cmd_machine_text),
    H(415, -1, FIN, cmd_pile_transfer, "pile_master_pull pile_transfer_said pile_list_merge"),
    H(501, -1, FIN, cmd_file_saver),
    H(502, -1, FIN, cmd_save),
    H(503, -1, FIN, cmd_list_transfer),
    B(504, -1, FIN),
    H(505, -1, FIN, cmd_coord_reset, "kai_elev_set span_coord_set"),
    H(506, 63, FIN, cmd_floor_reset, "yuka_layout_all"),
    H(507, -1, FIN, cmd_master_transfer),
    B(508, -1, FIN),
    H(509, -1, FIN, cmd_colours, "draw_colors_ptr"),
    H(510, -1, FIN, cmd_layout_reset),
    H(554, -1, FIN, cmd_dxf_import),
    H(555, -1, FIN, cmd_ftd_import),

    // ---- launches
    H(45, -1, FIN, cmd_roof),
    H(52, -1, FIN, cmd_check, "haikin_assign data_check check_txt_write"),
    H(53, -1, FIN, cmd_calc, "haikin_assign data_check check_txt_write"),
    H(55, -1, FIN, cmd_calc, "haikin_assign data_check check_txt_write"),
    H(92, -1, 0, cmd_viewer),
    H(95, -1, FIN, cmd_check_report),
    H(98, -1, 0, cmd_overview),
    H(227, 37, FIN, cmd_pile_master, "pile_master_pull"),

    // ---- codes without effect: blank rows that finish, and rows that stay pressed
    base(93, -1, FIN),
    base(552, -1, FIN),
    base(412, -1, 0),
    base(413, -1, 0),
    base(414, -1, 0),
    base(0, -1, 0),
};
// clang-format on
constexpr int kCount = static_cast<int>(sizeof g_table / sizeof g_table[0]);

// A view press being made: the button and the points of the drag.
struct press_state {
  // A press that went to click_fn also leaves 0 here, so the release that follows it does nothing.
  int button = 0;  // 1 left, 2 right, 0 none remembered
  pick_points pts{};
};

// The dispatcher's own state: the handlers as the program starts (command_handler_set changes
// them) and the view press (command_table_reset).
struct dispatch_state {
  // Entry i belongs to g_table[i], so the rows must keep their places while the program runs.
  command_fn start_handler[kCount] = {};
  bool start_taken = false;
  press_state press;
};
dispatch_state& dispatch() {
  // Built at the first call, so it is ready for a caller that runs before main as well.
  static dispatch_state s;
  return s;
}

// Copies the table's handlers once. It has to run before the first change of a handler, which is
// why command_handler_set, command_exec and command_table_reset begin with it; a second copy would
// take replaced handlers for the starting ones.
void take_start_handlers() {
  if (dispatch().start_taken) return;
  for (int i = 0; i < kCount; ++i) dispatch().start_handler[i] = g_table[i].handler;
  dispatch().start_taken = true;
}

// Returns a row that can be written, as command_handler_set needs it. The first match wins, so a
// second row with the same code would not be found. nullptr for an unknown code.
cmd_def* find(int code) {
  for (cmd_def& d : g_table)
    if (d.code == code) return &d;
  return nullptr;
}

// ---- Routine slots by name ---------------------------------------------------------------------
struct routine_name {
  const char* name;
  // A function rather than a stored flag, so the slot is read at the time of the question and a
  // routine bound later is seen.
  bool (*bound)();
};
const routine_name kRoutineNames[] = {
#define KOBU_CMD_NAME(n, result, params) {#n, [] { return menu_st().routines.n != nullptr; }},
    KOBU_CMD_ROUTINES(KOBU_CMD_NAME)
#undef KOBU_CMD_NAME
};

// Name of a member slot: found by comparing it with every slot of the routines record.
template <class T>
const char* member_name(T R::*m) {
  if (!m) return nullptr;
  const char* found = nullptr;
  auto check = [&](const char* name, auto R::*slot) {
    // Pointers to members of different types cannot be compared, so slots of another type than m's
    // are dropped at compile time.
    if constexpr (std::is_same_v<decltype(slot), T R::*>)
      if (slot == m) found = name;
  };
#define KOBU_CMD_CHECK(n, result, params) check(#n, &R::n);
  KOBU_CMD_ROUTINES(KOBU_CMD_CHECK)
#undef KOBU_CMD_CHECK
  return found;
}

template <class T>
void add_missing(std::string& out, T R::*m) {
  // A null m means the row names no routine here, which is not a gap. A gap is a slot that the row
  // names and nobody has filled. Names are joined by single blanks, with "?" for a slot that
  // member_name does not find.
  if (m && !(menu_st().routines.*m)) {
    const char* n = member_name(m);
    out += out.empty() ? "" : " ";
    out += n ? n : "?";
  }
}

void add_missing_name(std::string& out, const std::string& name) {
  if (command_routine_bound(name.c_str())) return;
  // The blanks around both texts make whole words match: "pile_transfer" is not taken as present
  // because "pile_transfer_said" is. A name unknown to kRoutineNames counts as not bound and is
  // listed.
  if ((" " + out + " ").find(" " + name + " ") != std::string::npos) return;
  out += out.empty() ? "" : " ";
  out += name;
}

// A routine that is not bound is passed over without a message, so the command goes on without its
// screen; command_missing is the way to find such a gap.
void open_screen(const opener& o) {
  const command_routines& r = menu_st().routines;
  switch (o.kind) {
    case OPEN_LIST:
      if (r.list_select) r.list_select(o.file, o.name, o.flag);
      break;
    case OPEN_FLOORS:
      if (r.floor_select) r.floor_select(o.file, o.name, o.flag);
      break;
    case OPEN_FORM:
      if (r.wv_form) r.wv_form(o.name);
      break;
    default: break;
  }
}

// The row's action; true when the command finished.
bool run_row(const cmd_def& d) {
  const command_routines& r = menu_st().routines;
  bool finish = (d.flags & F_FINISH) != 0;
  // View kind 0 is the plan. Both view tests come before any set-up is written, but they end
  // differently: a plan-only command in another view leaves its row pressed, while an axis-only
  // command in the plan releases it.
  if ((d.flags & F_PLAN_ONLY) && g_app.view.kind != 0) {
    view_prompt(sj("伏せ図のみです"));
    return false;
  }
  if ((d.flags & F_AXIS_ONLY) && g_app.view.kind == 0) {
    mbox_warn(sj("軸図のみです"));
    return true;
  }
  if (d.flags & F_PER_ELEMENT) {
    // The result counts as the number of records, and an unbound wl_sqar_open counts as none. With
    // none, most per-element commands end here; codes 40 and 226 carry F_EMPTY_GOES_ON and go on
    // through the set-up to their list, but their row is released afterwards.
    const int n = r.wl_sqar_open ? r.wl_sqar_open(d.code) : 0;
    if (n == 0) {
      if (!(d.flags & F_EMPTY_GOES_ON)) return true;
      finish = true;
    }
  }
  // The redraw comes ahead of the set-up, so an overlay drawn at the end by F_OVERLAY_NOW lands on
  // the fresh view and is not wiped by it.
  if ((d.flags & F_REDRAW) && g_app.hooks.view_redraw) g_app.hooks.view_redraw();
  if (d.edit_kind >= 0) menu_st().edit_kind = d.edit_kind;
  if (d.mask & PICK_ATTR) menu_st().pick.attr_kind = d.attr;
  if (d.mask & PICK_CURSOR) menu_st().pick.cursor_kind = d.cursor;
  if (d.mask & PICK_SET) menu_st().pick.set_flags = d.set;
  if (d.mask & PICK_NEED) menu_st().pick.need_flags = d.need;
  if (d.mask & PICK_SLOT) menu_st().pick.slot = d.slot;
  if (d.flags & F_FNS) {
    // The slot is looked up now and the function itself is stored, so a routine bound afterwards
    // takes effect when the command is run again. An unbound slot gives null, the same as a row
    // that names none.
    menu_st().pick.cell_fn = d.cell ? r.*(d.cell) : nullptr;
    menu_st().pick.after_fn = d.after ? r.*(d.after) : nullptr;
  }
  if (d.pick) menu_st().pick.pick_fn = r.*(d.pick);
  if (d.click) menu_st().pick.click_fn = r.*(d.click);
  // A row without an overlay leaves the null that command_exec stored, and command_overlay_draw
  // then falls back to attr_overlay_draw.
  if (d.overlay) overlay_fn_set(r.*(d.overlay));
  if (d.flags & F_ENTRY1) g_app.entry = 1;
  if ((d.flags & F_SUBKIND) && r.subkind_set) r.subkind_set(d.arg);
  // The handler runs after the pick set-up and may therefore change it. CMD_END ends the command
  // before its screen opens; CMD_KEEP still opens the screen but holds the row, even with
  // F_FINISH; after another result the value of finish stands.
  if (d.handler) {
    const int h = d.handler(d.code);
    if (h == CMD_END) return true;
    if (h == CMD_KEEP) finish = false;
  }
  open_screen(d.open);
  // Cursor kind and slot are read back from the pick record, not from the row, so a change by the
  // handler counts. Code 38 gives wall_end_draw the values 4 and 14 unless its handler alters
  // them.
  if ((d.flags & F_OVERLAY_NOW) && menu_st().pick.overlay) menu_st().pick.overlay(menu_st().pick.cursor_kind, menu_st().pick.slot);
  // This must follow open_screen, where floor_select is called; code 83 is the row that uses it.
  if ((d.flags & F_SHEATH) && r.sheath_relay) r.sheath_relay();
  return finish;
}

// ---- View presses and releases -------------------------------------------------------------------

void mark_change() {
  if (menu_st().edit_kind != 0) kind_mark(menu_st().edit_kind);
}

// mode is 1 for a left release and 0 for a right one. A pick_fn of the command takes the place of
// the general elem_pick_apply. No result is looked at, so the data kind is marked as changed
// whether or not the pick hit an element.
void apply(int mode) {
  const command_routines& r = menu_st().routines;
  if (menu_st().pick.attr_kind == 0) return;
  if (menu_st().pick.pick_fn) menu_st().pick.pick_fn(mode, &dispatch().press.pts);
  else if (r.elem_pick_apply) r.elem_pick_apply(mode, &dispatch().press.pts);
  mark_change();
}

}  // namespace

int overlay_fn_set(overlay_fn_t fn) {
  menu_st().pick.overlay = fn;
  return 1;
}
overlay_fn_t overlay_fn_get() { return menu_st().pick.overlay; }

bool command_routine_bound(const char* name) {
  if (!name) return false;
  for (const routine_name& n : kRoutineNames)
    if (std::strcmp(n.name, name) == 0) return n.bound();
  return false;
}

// Replaces the action of a row until command_table_reset brings back the starting one. A null fn
// leaves the row without a handler. Returns -1 for an unknown code, else 0.
int command_handler_set(int code, command_fn fn) {
  take_start_handlers();
  cmd_def* d = find(code);
  if (!d) return -1;
  d->handler = fn;
  return 0;
}

// Starts a command and thereby ends the one before: overlay and edit kind are cleared and
// wl_sqar_close is called with the new code before the row is run, since run_row sets these things
// up again. An unknown code does the clearing and the refresh too, but runs nothing. The result is
// 0 in either case.
int command_exec(int code) {
  take_start_handlers();
  overlay_fn_set(nullptr);
  menu_st().edit_kind = 0;
  if (menu_st().routines.wl_sqar_close) menu_st().routines.wl_sqar_close(code);
  cmd_code_set(static_cast<int16_t>(code));
  const cmd_def* d = find(code);
  if (d && run_row(*d)) {
    // The command has finished, so no menu row is pressed any more; without this the row would
    // stay shown as active.
    menu_st().menu.row = -1;
    menu_rows_draw();
  }
  ccpm_refresh();
  return 0;
}

// Returns 1 when a press went to the command's click_fn, else 0, also for a null event. A drag
// from (10, 20) to (60, 80) with the left button is remembered at the press and completed at the
// release, so apply(1) sees x1 10, y1 20, x2 60, y2 80.
int command_event(win_event_rec* ev) {
  if (!ev) return 0;
  const command_routines& r = menu_st().routines;
  const int x = ev->x, y = ev->y;
  switch (ev->code) {
    case WIN_EV_LDOWN:
    case WIN_EV_RDOWN: {
      const int left = ev->code == WIN_EV_LDOWN ? 1 : 0;
      dispatch().press.pts.x1 = dispatch().press.pts.x2 = static_cast<int16_t>(x);
      dispatch().press.pts.y1 = dispatch().press.pts.y2 = static_cast<int16_t>(y);
      // A command with a click_fn acts on the press itself. In zoom mode it is bypassed, so that
      // the button is remembered and the release can do the zooming or the pickup.
      if (!g_app.zoom_mode && menu_st().pick.click_fn) {
        dispatch().press.button = 0;
        menu_st().pick.click_fn(left, x, y);
        return 1;
      }
      dispatch().press.button = left ? 1 : 2;
      return 0;
    }
    case WIN_EV_LUP:
      if (dispatch().press.button == 1) {
        dispatch().press.pts.x2 = static_cast<int16_t>(x);
        dispatch().press.pts.y2 = static_cast<int16_t>(y);
        // Entry 0 means no command is taking picks, so a left drag zooms even outside zoom mode.
        // Rows with F_ENTRY1 set entry 1, and the drag then goes to apply.
        if (g_app.zoom_mode || g_app.entry == 0) {
          if (r.view_zoom_rect) r.view_zoom_rect(&dispatch().press.pts);
          if (g_app.hooks.view_redraw) g_app.hooks.view_redraw();
        } else {
          apply(1);
        }
      }
      dispatch().press.button = 0;
      return 0;
    case WIN_EV_RUP:
      if (dispatch().press.button == 2) {
        // In zoom mode the right button picks up parameters instead. The rectangle is shrunk to
        // the press point, so moving the mouse before the release has no effect, and param_pickup
        // is called when cell_pick returns other than 0.
        if (g_app.zoom_mode) {
          dispatch().press.pts.x2 = dispatch().press.pts.x1;
          dispatch().press.pts.y2 = dispatch().press.pts.y1;
          cell_range cells{};
          if (r.cell_pick && r.cell_pick(menu_st().pick.cursor_kind, &dispatch().press.pts, &cells) != 0 &&
              r.param_pickup)
            r.param_pickup(&cells);
        } else {
          dispatch().press.pts.x2 = static_cast<int16_t>(x);
          dispatch().press.pts.y2 = static_cast<int16_t>(y);
          apply(0);
        }
      }
      // Cleared on each right release, used or not, so a later release without its own press does
      // nothing.
      dispatch().press.button = 0;
      return 0;
    default: return 0;
  }
}

// Draws the overlay of the active command, or the general one when it has none of its own. Nothing
// is drawn while attr_kind is 0.
int command_overlay_draw() {
  if (menu_st().pick.attr_kind == 0) return 0;
  if (menu_st().pick.overlay) menu_st().pick.overlay(menu_st().pick.cursor_kind, menu_st().pick.slot);
  else if (menu_st().routines.attr_overlay_draw)
    menu_st().routines.attr_overlay_draw(menu_st().pick.cursor_kind, menu_st().pick.slot);
  return 0;
}

int command_count() { return kCount; }

// i is the place in the table, not a command code; outside 0 to command_count() - 1 the result is
// an empty record.
command_info command_at(int i) {
  if (i < 0 || i >= kCount) return {};
  const cmd_def& d = g_table[i];
  return {d.code, d.edit_kind, d.mask, d.attr, d.cursor, d.set, d.need, d.slot,
          (d.flags & F_FINISH) != 0};
}

// out may be null when the caller asks just whether the code exists, and it is left unchanged when
// the code is not found.
bool command_find(int code, command_info* out) {
  for (int i = 0; i < kCount; ++i)
    if (g_table[i].code == code) {
      if (out) *out = command_at(i);
      return true;
    }
  return false;
}

const char* command_missing(int code) {
  // The text is kept in this static string, so the returned pointer holds until the next call,
  // which overwrites it. An empty text means nothing is missing, or that the code is unknown.
  static std::string out;
  out.clear();
  const cmd_def* d = find(code);
  if (!d) return "";
  if ((d->flags & F_BOUND) && !d->handler) out = "handler";
  add_missing(out, d->cell);
  add_missing(out, d->after);
  add_missing(out, d->overlay);
  add_missing(out, d->click);
  add_missing(out, d->pick);
  switch (d->open.kind) {
    case OPEN_LIST: add_missing_name(out, "list_select"); break;
    case OPEN_FLOORS: add_missing_name(out, "floor_select"); break;
    case OPEN_FORM: add_missing_name(out, "wv_form"); break;
    default: break;
  }
  if (d->flags & F_PER_ELEMENT) add_missing_name(out, "wl_sqar_open");
  if (d->flags & F_REDRAW && !g_app.hooks.view_redraw) add_missing_name(out, "view_redraw");
  std::string needs = d->needs ? d->needs : "";
  size_t p = 0;
  // Takes the needs apart at the blanks. For code 505 the words are "kai_elev_set" and
  // "span_coord_set"; the second ends at npos, which stops the loop. Doubled blanks give empty
  // words, which are skipped.
  while (p < needs.size()) {
    const size_t q = needs.find(' ', p);
    const std::string w = needs.substr(p, q == std::string::npos ? std::string::npos : q - p);
    if (!w.empty()) add_missing_name(out, w);
    if (q == std::string::npos) break;
    p = q + 1;
  }
  return out.c_str();
}

// Puts the dispatcher back to its start: handlers, pick set-up, edit kind and the remembered
// press. The routines record is emptied too, so routines have to be bound again before commands
// can use them.
void command_table_reset() {
  take_start_handlers();
  for (int i = 0; i < kCount; ++i) g_table[i].handler = dispatch().start_handler[i];
  menu_st().pick = pick_setup_rec{};
  menu_st().edit_kind = 0;
  dispatch().press = press_state{};
  menu_st().routines = command_routines{};
}

const char* command_sheet(int code, int16_t* file) {
  const cmd_def* d = find(code);
  // A form row is recognised by its handler, so a row whose handler has been replaced is no longer
  // reported. Code 4 gives file 25 and "jis_k"; for other rows file stays unchanged and the result
  // is nullptr.
  if (!d || d->handler != cmd_sheet) return nullptr;
  if (file) *file = d->open.file;
  return d->open.name;
}
