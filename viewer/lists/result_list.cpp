/*
 * Builds the result lists of the viewer from case functions kept in a table indexed by list code.
 * result_lists_bind fills that table and must run before a list is built, since a code with no
 * case gives an empty list and not an error. out_result_list looks the case up, and
 * result_list_run hands it a fresh result_list tied to the page. The case asks room(), writes the
 * fields of line L and moves on; the final L becomes the page's record count. The rest are helpers
 * the cases share for naming storeys and grid lines, ranking records, patching headings and
 * turning numbers into text.
 */
#include "viewer/lists/result_list.h"

#include <cmath>
#include <cstdarg>
#include <cstring>
#include <limits>

#include "common/recfile/recfile.h"
#include "common/recfile/records/input.h"
#include "platform/plat_text.h"
#include "viewer/lists/dispatch.h"

namespace {

constexpr int32_t kSkipLogged = 10;  // skipped records named in the run log per build

const char* kind_name(int16_t kind) {
  switch (kind) {
    case FIELD_TEXT: return "text";
    case FIELD_INT32: return "int32";
    case FIELD_FLOAT: return "real";
    case FIELD_INT16: return "int16";
    default: return "?";
  }
}

// Logs a refused write of field k once per build.
void refused(result_list& rl, int k, int16_t kind) {
  if (rl.refused_logged) return;
  rl.refused_logged = true;
  const item_page& p = *rl.page;
  const bool exists = k >= 0 && static_cast<size_t>(k) < p.fld.size();
  comp_logf("list of code %d: field %d of line %d is not a %s field of the template (%s)\n", rl.code, k,
            rl.L, kind_name(kind), exists ? kind_name(p.fld[static_cast<size_t>(k)].kind) : "no such field");
}

}  // namespace

// To be asked before a line's first field is written. A case that gets false returns 0, so the
// lines already written are kept and the list still counts as built.
bool result_list::room() {
  if (L < lines) return true;
  if (!full_logged) {
    full_logged = true;
    comp_logf("list of code %d: its %d lines are full, the rest is left out\n", code, lines);
  }
  return false;
}

void result_list::text(int k, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  const bool ok = field_vprintf(*page, k, L, fmt, ap);
  va_end(ap);
  if (!ok) refused(*this, k, FIELD_TEXT);
}

void result_list::real(int k, double v) {
  if (!field_put_float(*page, k, L, static_cast<float>(v))) refused(*this, k, FIELD_FLOAT);
}

void result_list::int32(int k, int32_t v) {
  if (!field_put_int32(*page, k, L, v)) refused(*this, k, FIELD_INT32);
}

// Clamps before narrowing, so 40000 is stored as 32767 and does not wrap to a negative number.
void result_list::int16(int k, int32_t v) {
  const int16_t s = static_cast<int16_t>(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX));
  if (!field_put_int16(*page, k, L, s)) refused(*this, k, FIELD_INT16);
}

// k must be a text field, although the value is a number. NaN or infinity is written as empty
// text.
void result_list::fixed(int k, const char* fmt, double v) { text(k, "%s", result_real_text(fmt, v).c_str()); }

void result_list::skip(int file, int32_t r, const char* why) {
  // Counts past the logging limit too, because result_list_run reports the remainder: with 13
  // skips, ten are named and the closing message says 3 more.
  if (++skipped <= kSkipLogged)
    comp_logf("list of code %d: record %d of %s given no line: %s\n", code, r, result_file_name(file), why);
}

// ---- The builder -----------------------------------------------------------------------

int result_list_run(int16_t code, int16_t item, result_case_fn fn) {
  view_ctx& v = view();
  item_page* p = view_page(item);
  if (!p) return -1;
  result_list rl;
  rl.code = code;
  rl.item = item;
  rl.page = p;
  view_read(WF_WKHAN2, 0, rl.options);
  rl.rows = p->dnt_max > 0 ? p->dnt_max : 0;
  // A template without fields is limited by its record count. Otherwise the longest field of the
  // four known kinds sets the limit, so a shorter field can run out of lines before room() says
  // so.
  rl.lines = p->fld.empty() ? rl.rows : 0;
  for (const page_field& f : p->fld)
    if (f.kind >= FIELD_TEXT && f.kind <= FIELD_INT16) rl.lines = std::max(rl.lines, field_lines(f));
  rl.storeys = v.job.storeys;
  // Asked before reserve, which reports a shortage by throwing; here it becomes a logged -1. The
  // added byte keeps the request above zero when the page has no rows.
  if (!view_alloc_probe(static_cast<size_t>(rl.rows) * sizeof(int32_t) + 1)) {
    comp_logf("list of code %d: no memory for its %d records\n", code, rl.rows);
    return -1;
  }
  rl.idx.reserve(static_cast<size_t>(rl.rows));
  if (fn && fn(rl) < 0) return -1;
  if (rl.skipped > kSkipLogged)
    comp_logf("list of code %d: %d more records given no line\n", code, rl.skipped - kSkipLogged);
  // dnt is 16 bits wide, so a longer list is counted as 32767 lines.
  p->dnt = static_cast<int16_t>(std::clamp<int32_t>(rl.L, 0, INT16_MAX));
  return 0;
}

int out_result_list(int16_t code, int16_t item) {
  // The code is checked before it is used as an index into the case table.
  const result_case_fn fn = out_text_code(code) ? view().lists.result_case[static_cast<size_t>(code)] : nullptr;
  return result_list_run(code, item, fn);
}

// A code outside the table is ignored without a message, and binding a code again replaces its
// earlier case.
void result_case_bind(int16_t code, result_case_fn fn) {
  if (out_text_code(code)) view().lists.result_case[static_cast<size_t>(code)] = fn;
}

bool result_case_has(int16_t code) {
  return out_text_code(code) && view().lists.result_case[static_cast<size_t>(code)] != nullptr;
}

void result_lists_bind() {
  list_family_bind(LIST_RESULT, out_result_list, result_case_has);
  list_family_bind(LIST_RESULT_WRC, out_result_list, result_case_has);
  result_loads_bind();
  result_stiffness_bind();
  result_wrc_bind();
  result_seismic_bind();
  result_drift_bind();
  result_forces_bind();
  result_beam_sheets_bind();
  result_wall_sheets_bind();
  result_ultimate_bind();
  result_capacity_bind();
  result_wrc_checks_bind();
  result_materials_bind();
  result_messages_bind();
}

// ---- Building blocks -------------------------------------------------------------------

const char* result_file_name(int n) {
  const wfc_cat_entry* e = wfc_cat_find(n);
  return e && e->name ? e->name : "?";
}

const char* result_dir_text(int32_t dir, bool wide) {
  if (wide) return dir == 0 ? sj("Ｘ") : sj("Ｙ");
  return dir == 0 ? "X" : "Y";
}

void result_lead(result_list& rl, int32_t dir, const std::string& name) {
  rl.text(0, "%s", result_dir_text(dir));
  rl.int16(1, dir);
  rl.text(2, "%s", name.c_str());
}

int32_t result_last_line(int32_t dir) {
  const wkibo_rec& k = view().job.kibo;
  return dir == 0 ? k.yspans : k.xspans;
}

bool result_line_in(int32_t dir, int32_t line) {
  return (dir == 0 || dir == 1) && line >= 0 && line <= result_last_line(dir);
}

// Both ends count: a building of 3 storeys has the levels 0 to 3.
bool result_storey_in(int32_t storey) { return storey >= 0 && storey <= view().job.storeys; }

std::string result_line_name(int32_t dir, int32_t line) {
  const int32_t last = result_last_line(dir == 0 ? 0 : 1);
  if (line < 0 || line > last) return "";
  wspn_rec s{};
  if (view_read(dir == 0 ? WF_WSPY : WF_WSPX, line, s) < 0) return "";
  // The length is bounded by the array, as a name that fills it has no terminator.
  return std::string(s.name, strnlen(s.name, sizeof s.name));
}

std::string result_wkai_name(int32_t row, bool column) {
  if (row < 0 || row >= wfc_rcnt(WF_WKAI)) return "";
  wkai_rec a{};
  if (view_read(WF_WKAI, row, a) < 0) return "";
  const char* t = column ? a.storey : a.beam_level;
  return std::string(t, strnlen(t, sizeof a.storey));
}

// Returns -1 for a row that is outside the table or cannot be read, which callers must tell apart
// from kind 0.
int result_wkai_kind(int32_t row) {
  if (row < 0 || row >= wfc_rcnt(WF_WKAI)) return -1;
  wkai_rec a{};
  if (view_read(WF_WKAI, row, a) < 0) return -1;
  return a.kind;
}

std::string result_beam_storey(int32_t s) { return result_wkai_name(view().job.storeys - s, false); }
// The table runs from the top down, and a column's row is one below the beam's at the same level.
// With 3 storeys, level 3 takes its beam name from row 0 and its column name from row 1.
std::string result_column_storey(int32_t s) { return result_wkai_name(view().job.storeys - s + 1, true); }

void result_total_add(result_list& rl, int32_t s, int col, double v) {
  if (s < 0 || s >= RESULT_TOTAL_STOREYS || col < 0 || col >= RESULT_TOTAL_VALUES) return;
  rl.totals[static_cast<size_t>(s)][static_cast<size_t>(col)] += static_cast<float>(v);
}

const char* result_total_label(bool first) { return first ? sj("階合計") : "      "; }

// Overwrites bytes in place without a terminator, so the heading beyond the patch stays. A
// six-byte text at column 113 replaces columns 113 to 118; text reaching past the line's end is
// cut.
void result_patch(item_page& p, int line, int col, const std::string& text) {
  if (line < 0 || static_cast<size_t>(line) >= p.page_line.size() || col < 0 || col >= PAGE_LINE_CHARS) return;
  char* l = p.page_line[static_cast<size_t>(line)].data();
  const size_t n = std::min(text.size(), static_cast<size_t>(PAGE_LINE_CHARS - col));
  std::memcpy(l + col, text.data(), n);
}

namespace result_detail {

// Gives a sort key, smaller first, or -1 for a record outside the building. ORDER_LINE does not
// check the storey, and ORDER_STOREY does not check the grid line.
int64_t rank(const result_key& k, result_order order, int32_t storeys) {
  const int64_t levels = static_cast<int64_t>(storeys) + 1;
  if (order != ORDER_LINE && (k.storey < 0 || k.storey > storeys)) return -1;
  const int64_t from_top = storeys - k.storey;
  if (order == ORDER_STOREY) return from_top;
  if (!result_line_in(k.dir, k.line)) return -1;
  // Direction 0 takes the lines 0 to its last one, then direction 1 its own.
  const int64_t line = k.dir == 0 ? k.line : static_cast<int64_t>(result_last_line(0)) + 1 + k.line;
  return order == ORDER_LINE ? line : line * levels + from_top;
}

bool frame_element_in(result_list& rl, int32_t g, int64_t n, int32_t elements) {
  if (n >= 0 && n < elements) return true;
  comp_logf("list of code %d: wall group %d names element %lld, WT_ELM holds %d: the list ends here\n", rl.code, g,
            static_cast<long long>(n), elements);
  return false;
}

void left_out(result_list& rl, int file, int32_t count) {
  comp_logf("list of code %d: %d records of %s lie outside the building's lines and storeys and are not listed\n",
            rl.code, count, result_file_name(file));
}

}  // namespace result_detail

// ---- Formatting ------------------------------------------------------------------------

int32_t result_drift_limit(const result_list& rl) {
  const int32_t limit = wkhan2_drift_limit(rl.options);
  if (rl.options.drift_limit < 0)
    comp_logf("list of code %d: drift limit 1/%d of the job options taken as 1/%d\n", rl.code, rl.options.drift_limit,
              limit);
  return limit;
}

int32_t result_storey_drift_limit(int32_t q, int32_t timber) {
  // The stiffness stage's storey q uses the storey row below the roof row and the penthouses.
  wkai_rec a{};
  // With one penthouse, q = 0 reads row 2. A row that is missing or unreadable falls back to the
  // timber limit.
  const int32_t row = view().job.kibo.penthouses + q + 1;
  if (row >= 1 && row < wfc_rcnt(WF_WKAI) && view_read(WF_WKAI, row, a) == 0 && a.kind == 1) return kConcreteDriftLimit;
  return timber;
}

std::string result_real_text(const char* fmt, double v) {
  if (!std::isfinite(v)) return "";
  char buf[128];
  plat_snprintf(buf, sizeof buf, fmt, v);
  return buf;
}

std::string result_num(const char* fmt, double v) {
  char buf[128];
  if (std::isfinite(v)) {
    plat_snprintf(buf, sizeof buf, fmt, v);
    return buf;
  }
  // Formats a zero just to learn the width, then returns that many blanks so that the columns
  // after it stay aligned: "%8.3f" gives eight.
  plat_snprintf(buf, sizeof buf, fmt, 0.0);
  return std::string(std::strlen(buf), ' ');
}

std::string result_int(const char* fmt, int v) {
  char buf[128];
  plat_snprintf(buf, sizeof buf, fmt, v);
  return buf;
}

std::string result_pitch(double mm, int width, bool left) {
  constexpr double kNoSpacing = 998.5;
  // Values above 998.5 would round to 999 or more, and they print as a dash instead, as do NaN and
  // infinity. The dash counts as two columns, so width 5 adds three blanks.
  if (!std::isfinite(mm) || mm >= kNoSpacing) {
    const std::string dash = sj("－");
    const size_t pad = width > 2 ? static_cast<size_t>(width) - 2 : 0;
    return left ? dash + std::string(pad, ' ') : std::string(pad, ' ') + dash;
  }
  char buf[32];
  plat_snprintf(buf, sizeof buf, left ? "%-*.0f" : "%*.0f", width, mm);
  return buf;
}

std::string result_exp_text(double v, int width, int decimals) {
  if (!std::isfinite(v)) return "";
  const int w = std::clamp(width, 0, FIELD_TEXT_BYTES - 1);
  const int d = std::clamp(decimals, 0, 9);
  char buf[128];
  plat_snprintf(buf, sizeof buf, "%*.*e", w, d, v);
  return buf;
}

// Rounds toward zero, so -2.7 gives -2. Converting a double outside the int32 range is undefined
// in C++, so NaN and infinity become 0 and large values stop at the nearest limit before the cast.
int32_t result_trunc(double v) {
  if (!std::isfinite(v)) return 0;
  const double t = std::trunc(v);
  if (t >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  if (t <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(t);
}

const char* result_ok(bool ok) { return ok ? sj("ＯＫ") : sj("ＮＧ"); }
