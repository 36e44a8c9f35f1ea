// The result lists of the calculation document (the "C-" page templates): out_result_list,
// one builder with a case per output code. The cases of one item group live in a unit of
// their own (result_loads.cpp, result_stiffness.cpp ...) and are bound with result_case_bind;
// this header is the frame they share:
//   the set-up (the job options of WKHAN2, the line capacity, the print order idx);
//   typed writes of the current line L (field index, kind and line capacity checked; a
//     refused write is logged once per build);
//   the direction texts, grid-line and storey names of a record's keys, bounded to the
//     building before any table is read;
//   the ordered selection by direction, grid line and storey;
//   the storey totals (ten storeys by twelve values);
//   the heading patches into the stored template lines;
//   the formatting of reals into text fields ("%6.2f", "%e" ...), where a value that is no
//     number prints nothing.
// A case returns 0, or -1 when a read that its list tests fails (the frame then leaves the
// line count as it was). A record it cannot use (a failed read, keys outside the building)
// gives no line and a run-log line (skip).
#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "common/recfile/recfile.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/wallframe.h"
#include "viewer/core/ctx.h"
#include "viewer/core/page.h"
#include "viewer/core/read.h"

constexpr int RESULT_TOTAL_STOREYS = 10;  // storey totals: storeys 0-9
constexpr int RESULT_TOTAL_VALUES = 12;   // values summed per storey

// Keys of a record in the ordered selection: direction (0 X, 1 Y), grid line, storey.
struct result_key {
  int32_t dir = 0, line = 0, storey = 0;
};
// What the ordered selection orders by: direction and grid line; direction, grid line and
// storey (from the top storey down); storey alone (from the top down).
enum result_order : int { ORDER_LINE, ORDER_LINE_STOREY, ORDER_STOREY };

struct result_list {
  int16_t code = 0;
  int16_t item = 0;
  item_page* page = nullptr;
  wkhan2_rec options{};    // record 0 of WKHAN2
  int32_t rows = 0;        // line capacity of the item (dnt_max)
  int32_t lines = 0;       // lines the value buffers hold (twice rows for some codes)
  int32_t storeys = 0;     // nS: the top storey index (storeys 0 to nS)
  std::vector<int32_t> idx;  // record numbers in print order (the ordered selection)
  int32_t L = 0;           // data lines written so far; the writes go to line L
  std::array<std::array<float, RESULT_TOTAL_VALUES>, RESULT_TOTAL_STOREYS> totals{};
  int32_t skipped = 0;     // records given no line (logged up to a bound)
  int32_t bad_refs = 0;    // master numbers past their master (logged up to a bound)
  bool refused_logged = false;
  bool full_logged = false;

  // True while line L is inside the buffers; the first time it is not, the run log says that
  // the list is cut at the item's line capacity.
  bool room();
  // Ends line L: the next writes go to line L + 1.
  void next() { ++L; }

  // Typed writes into field k of line L. A write the field cannot take (another kind, no
  // such field, L outside the buffers) stores nothing and is logged once per build.
  void text(int k, const char* fmt, ...) __attribute__((format(printf, 3, 4)));
  void real(int k, double v);
  void int32(int k, int32_t v);
  void int16(int k, int32_t v);
  // A real formatted into text field k with a printf format of one double ("%6.2f"); a value
  // that is no number writes nothing.
  void fixed(int k, const char* fmt, double v);

  // A record that gives no line: counted, and logged up to a bound per build.
  void skip(int file, int32_t r, const char* why);
};

using result_case_fn = int (*)(result_list& rl);

// The builder of the result lists (the dispatcher's LIST_RESULT family): runs the case of
// the code into the item's page record and sets its data line count. 0; -1 when its case
// fails. A code without a case writes no line.
int out_result_list(int16_t code, int16_t item);
// The frame of one build shared with the calculation chapters: sets up the list of item
// `item` (job options, line capacity, storeys), runs fn (null writes no line) and sets the
// data line count. 0; -1 when fn fails (the line count is then left as it was).
int result_list_run(int16_t code, int16_t item, result_case_fn fn);
// Binds the case of a code (null unbinds); out_result_list has the lists whose case is bound.
void result_case_bind(int16_t code, result_case_fn fn);
bool result_case_has(int16_t code);
// Binds out_result_list into the dispatcher with every case of the item groups built.
void result_lists_bind();

// The cases of the item groups, each bound by its unit.
void result_loads_bind();      // 122 wall-beam C, Mo, Qo; 123 wall axial forces
void result_stiffness_bind();  // 124 floor areas; 125, 126 wall and wall-beam stiffness
void result_wrc_bind();        // 131, 135, 141, 142 wall-type concrete walls
void result_seismic_bind();    // 127 seismic loads by line; 128 storey shears
void result_drift_bind();      // 134 drift and stiffness ratio; 133 eccentricity
void result_forces_bind();     // 136, 137 member force tables
void result_beam_sheets_bind();  // 150, 156, 160, 269 concrete beam check sheets
void result_wall_sheets_bind();  // 151, 157, 161 concrete wall check sheets
void result_ultimate_bind();     // 152, 153, 306, 317 members at the capacity
void result_capacity_bind();     // 154, 155 horizontal capacity tables
void result_wrc_checks_bind();   // 305, 309, 311, 312, 313 checks of concrete storeys
void result_materials_bind();    // 164, 234, 300, 301, 308 materials, cantilevers, wind, ground
void result_messages_bind();     // 158, 159, 214 warnings, summary, specification rules

// ---- Building blocks -------------------------------------------------------------------
// The catalogue name of work file n ("?" for a number it does not hold).
const char* result_file_name(int n);
// "X" for direction 0, "Y" for any other; the full-width pair when wide.
const char* result_dir_text(int32_t dir, bool wide = false);
// A fixed-size text of a record up to its first NUL.
template <size_t N>
std::string result_name(const char (&s)[N]) {
  return std::string(s, strnlen(s, N));
}
// Fields 0 to 2 of a line: the direction text, the direction, a name.
void result_lead(result_list& rl, int32_t dir, const std::string& name);
// The last grid line of a direction: the Y spans for direction 0, the X spans otherwise.
int32_t result_last_line(int32_t dir);
// Whether keys lie in the building: direction 0 or 1, line 0 to its direction's last line,
// storey 0 to nS.
bool result_line_in(int32_t dir, int32_t line);
bool result_storey_in(int32_t storey);
// The grid-line name of a member of direction dir on line `line` (WSPY for direction 0, WSPX
// otherwise); empty for a line outside the building.
std::string result_line_name(int32_t dir, int32_t line);
// Storey names of storey s (0 the lowest): the beam-storey name 梁階 of WKAI row nS - s, the
// column-storey name 柱階 of row nS - s + 1; empty for a row the table does not hold.
std::string result_beam_storey(int32_t s);
std::string result_column_storey(int32_t s);
// Text at byte 0 of WKAI row `row` (beam) or byte 8 (column); empty outside the table.
std::string result_wkai_name(int32_t row, bool column);
// Structure kind of WKAI row `row`; -1 for a row the table does not hold.
int result_wkai_kind(int32_t row);

// The ordered selection: records 0 to rows - 1 of `file` read as T, put into rl.idx in the
// order of direction 0 then 1, grid line 0 to the direction's last line, storey nS down to 0
// (ORDER_LINE leaves out the storey, ORDER_STOREY the direction and line); records keep file
// order within one key combination; a record whose keys match no combination is left out
// (and logged). One read of each record gives the same order as a scan of the file per key
// combination. 0, or -1 when a read fails.
template <class T, class Keys>
int result_select(result_list& rl, int file, result_order order, Keys keys_of);

// Storey totals: values added into row s (0-9; other storeys add nothing).
void result_total_add(result_list& rl, int32_t s, int col, double v);
// The text of the grid-line field of storey total lines: "階合計" on the first, blanks on the
// others.
const char* result_total_label(bool first);

// Copies text (without its NUL) into stored template line `line` of the page from column
// col; what passes the line's end is left out.
void result_patch(item_page& p, int line, int col, const std::string& text);

// The wall-frame model walked in its order: every WT_CTL group in file order, and each of
// its elements, given to fn(element, its WT_ELM record), which says how the walk goes on. A
// group or an element that cannot be read is passed over with a run-log line; an element a
// group names beyond WT_ELM ends the walk with a run-log line.
enum walk_step : int { WALK_ON, WALK_NEXT_GROUP, WALK_END };
template <class Fn>
void result_frame_walk(result_list& rl, Fn fn);

// The value of type T at byte `off` of a record, for bytes its layout leaves unnamed; zero
// when it lies past the record.
template <class T, class R>
T result_at(const R& rec, size_t off) {
  T v{};
  if (off + sizeof v <= sizeof rec) std::memcpy(&v, reinterpret_cast<const char*>(&rec) + off, sizeof v);
  return v;
}

// The denominator n of the two-by-four storeys' drift limit 1/n: the job options' own, 150 when
// they give none (a negative one is logged and taken as none).
int32_t result_drift_limit(const result_list& rl);
// The denominator of the drift limit of KW_GOU storey q (0 the top storey above ground) as the
// stiffness stage judged it: 2000 for a wall-type concrete storey (its storey row of structure
// kind 1), else `timber`, the two-by-four storeys' limit.
int32_t result_storey_drift_limit(int32_t q, int32_t timber);

// ---- Formatting ------------------------------------------------------------------------
// A real by a printf format of one double; "" for a value that is no number.
std::string result_real_text(const char* fmt, double v);
// A real by a printf format of one double inside a text of several values: a value that is
// no number gives blanks of the width the format prints, so that the columns stay.
std::string result_num(const char* fmt, double v);
// An integer by a printf format of one int.
std::string result_int(const char* fmt, int v);
// A bar pitch (mm) in `width` places, right-aligned (left-aligned when `left`): a pitch of
// 999 mm or more is no spacing (the bound of a suggested pitch, a required spacing that no
// bar arrangement reaches) and prints "－".
std::string result_pitch(double mm, int width, bool left = false);
// v in exponent notation with `decimals` decimals, right-aligned in `width` characters:
// (0, 6) is "%e", (6, 3) "%6.3e". The exponent has at least two digits and a sign
// (1.5e-3 with (6, 3) is "1.500e-03"); "" for a value that is no number.
std::string result_exp_text(double v, int width, int decimals);
// v truncated toward zero to an int32, bounded to its range; 0 for a value that is no number.
int32_t result_trunc(double v);
// Judgement texts "ＯＫ" / "ＮＧ" (CP932).
const char* result_ok(bool ok);

// ---- Template implementation ------------------------------------------------------------
#include <algorithm>
#include <utility>

namespace result_detail {
// Rank of keys in the print order; -1 for keys outside every combination.
int64_t rank(const result_key& k, result_order order, int32_t storeys);
void left_out(result_list& rl, int file, int32_t count);
// An element of a group that lies outside WT_ELM ends the walk (logged).
bool frame_element_in(result_list& rl, int32_t g, int64_t n, int32_t elements);
}  // namespace result_detail

template <class Fn>
void result_frame_walk(result_list& rl, Fn fn) {
  const int32_t groups = wfc_rcnt(WF_WT_CTL), elements = wfc_rcnt(WF_WT_ELM);
  for (int32_t g = 0; g < groups; ++g) {
    wt_ctl_rec c{};
    if (view_read(WF_WT_CTL, g, c) < 0) {
      rl.skip(WF_WT_CTL, g, "cannot be read");
      continue;
    }
    const int32_t count = int32_t{c.piers} + c.others;
    if (count <= 0) continue;
    for (int32_t j = 0; j < count; ++j) {
      const int64_t at = static_cast<int64_t>(c.first) + j;
      if (!result_detail::frame_element_in(rl, g, at, elements)) return;
      const int32_t n = static_cast<int32_t>(at);
      wt_elm_rec e{};
      if (view_read(WF_WT_ELM, n, e) < 0) {
        rl.skip(WF_WT_ELM, n, "cannot be read");
        continue;
      }
      const walk_step step = fn(e, n);
      if (step == WALK_END) return;
      if (step == WALK_NEXT_GROUP) break;
    }
  }
}

template <class T, class Keys>
int result_select(result_list& rl, int file, result_order order, Keys keys_of) {
  rl.idx.clear();
  std::vector<std::pair<int64_t, int32_t>> ranked;
  ranked.reserve(static_cast<size_t>(rl.rows > 0 ? rl.rows : 0));
  int32_t outside = 0;
  for (int32_t r = 0; r < rl.rows; ++r) {
    T rec{};
    if (view_read(file, r, rec) < 0) return -1;
    const int64_t k = result_detail::rank(keys_of(rec), order, rl.storeys);
    if (k < 0)
      ++outside;
    else
      ranked.emplace_back(k, r);
  }
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& e : ranked) rl.idx.push_back(e.second);
  if (outside > 0) result_detail::left_out(rl, file, outside);
  return 0;
}
