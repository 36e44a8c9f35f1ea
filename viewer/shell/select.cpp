// The output selection's logic, OUT_MEMO and OUT0_MEMO.
#include "viewer/shell/select.h"

#include <algorithm>
#include <cstring>

#include "common/recfile/recfile.h"
#include "platform/plat_script.h"
#include "platform/plat_text.h"

namespace {

// Table flags into bytes (at most n rows) and back.
template <class Row>
void flags_out(const std::vector<Row>& rows, uint8_t* out, size_t n) {
  // Rows are matched by position, so a table longer than the record's n bytes loses its tail, and
  // a shorter one leaves the remaining bytes as the caller set them.
  for (size_t k = 0; k < rows.size() && k < n; ++k) out[k] = rows[k].flag ? 1 : 0;
}
template <class Row>
void flags_in(std::vector<Row>& rows, const uint8_t* in, size_t n) {
  for (size_t k = 0; k < rows.size() && k < n; ++k) rows[k].flag = in[k];
}

}  // namespace

int out_memo_save() {
  view_ctx& v = view();
  const view_select& s = v.sel;
  wfc_clear(WF_OUT_MEMO);
  out_memo_rec r{};
  for (int i = 0; i < SEL_ITEMS; ++i) {
    const uint8_t c = s.checked[static_cast<size_t>(i)] ? 1 : 0;
    if (i < 200)
      r.checked[i] = c;
    else
      v.out0.checked[i - 200] = c;
  }
  // Printer and submission both collapse to 1 here, so a restore can only bring back SEL_PRINTER.
  r.not_display = s.destination != SEL_DISPLAY ? 1 : 0;
  r.date_shown = s.date_shown ? 1 : 0;
  r.save_setting = s.save_setting ? 1 : 0;
  r.start_page = s.start_page < 1 ? 1 : s.start_page;
  r.set3 = s.set != 1 ? 1 : 0;
  r.paper_pos = s.paper_pos;
  flags_out(v.job.stress_lines, r.stress_flags, sizeof r.stress_flags);
  flags_out(v.job.storey_table, r.storey_flags, sizeof r.storey_flags);
  flags_out(v.job.frame_lines, r.frame_flags, sizeof r.frame_flags);
  std::memcpy(r.options, s.options.data(), sizeof r.options);
  // Clamped before narrowing to a byte: a margin of -1 would otherwise be stored as 255 and come
  // back as 5.
  r.margin = static_cast<uint8_t>(std::clamp(s.margin, 0, 5));
  const int32_t w = wfc_writ(WF_OUT_MEMO, 0, 1, &r);
  wfc_closeall();
  return w < 0 ? -1 : 0;
}

int out_memo_restore() {
  view_ctx& v = view();
  view_select& s = v.sel;
  out_memo_rec r{};
  // Count and size are tested before the read, and nothing in the selection is touched until all
  // three succeed.
  if (wfc_rcnt(WF_OUT_MEMO) < 1 || wfc_recsize(WF_OUT_MEMO) != static_cast<int32_t>(sizeof r) ||
      wfc_read(WF_OUT_MEMO, 0, 1, &r, sizeof r) < 0)
    return -1;
  // Items 182 and 183 belong to wall-type concrete storeys.
  if (v.shared.wrc_present == 0) r.checked[182] = r.checked[183] = 0;
  std::memcpy(s.options.data(), r.options, sizeof r.options);
  if (r.save_setting == 0) return 0;
  s.save_setting = 1;
  s.options_in_force = 1;
  // Items from 200 up come from view().out0, so out0_memo_load must have run before this.
  for (int i = 0; i < SEL_ITEMS; ++i)
    s.checked[static_cast<size_t>(i)] = i < 200 ? (r.checked[i] ? 1 : 0)
                                                : (v.out0.checked[i - 200] ? 1 : 0);
  if (r.not_display) {
    s.destination = SEL_PRINTER;
    s.printer_chosen = 1;
  }
  s.date_shown = r.date_shown ? 1 : 0;
  if (r.start_page >= 1) s.start_page = r.start_page;
  s.paper_pos = r.paper_pos;
  s.group_wise = 1;
  // A zero set3 leaves the current set as it is.
  if (r.set3) s.set = 3;
  // Flags return by row position, not by name, so the job's tables must already be built, with
  // their rows in the order they had at the save.
  flags_in(v.job.stress_lines, r.stress_flags, sizeof r.stress_flags);
  flags_in(v.job.storey_table, r.storey_flags, sizeof r.storey_flags);
  flags_in(v.job.frame_lines, r.frame_flags, sizeof r.frame_flags);
  s.margin = std::min<int>(r.margin, 5);
  return 0;
}

int out0_memo_load() {
  out0_memo_rec& m = view().out0;
  m = out0_memo_rec{};
  if (wfc_rcnt(WF_OUT0_MEMO) < 1 || wfc_recsize(WF_OUT0_MEMO) != static_cast<int32_t>(sizeof m) ||
      wfc_read(WF_OUT0_MEMO, 0, 1, &m, sizeof m) < 0) {
    // Cleared again so that nothing a failed read left in the image is stored as a default.
    m = out0_memo_rec{};
    m.font_height = FONT_HEIGHT_DEFAULT;
    out0_memo_store();
    return 1;
  }
  // Both limits are allowed: -24 and -11 stay, -25 and -10 become -16.
  if (m.font_height < FONT_HEIGHT_MIN || m.font_height > FONT_HEIGHT_MAX)
    m.font_height = FONT_HEIGHT_DEFAULT;
  return 0;
}

int out0_memo_store() {
  const int32_t w = wfc_writ(WF_OUT0_MEMO, 0, 1, &view().out0);
  wfc_closeall();
  return w < 0 ? -1 : 0;
}

bool subm_prints(int item) {
  for (const subm_row& r : subm_order(view().job.si_flag != 0))
    if (r.item == item) return true;
  return false;
}

namespace {

// Items the calculation state leaves out of the submission: the checks the building does not
// require.
bool not_required(uint8_t st, int i) {
  // A zero bit means no check governs the item, so it is never left out. With bit 4, a state of 3
  // leaves the item out and a state of 6 keeps it.
  const uint8_t bit = subm_required_bit(i);
  return bit != 0 && !(st & bit);
}

}  // namespace

// The tests run in order and the first that applies gives the reason.
const char* subm_unticked_why(int item) {
  const view_ctx& v = view();
  if (not_required(v.job.calc_state, item)) return "the calculation does not require its check";
  if (!subm_prints(item)) return "not in the submission order (printed when ticked by hand)";
  const int cls = outlst(item).flags & 0xFF;
  if (cls == 0) return "no submission set ticks it";
  if (cls != 1 && cls != v.sel.set) return "only submission set 3 ticks it";
  return nullptr;
}

void print_record() {
  const view_ctx& v = view();
  plat_record("kobuview", "printed " + plat_cp932_to_utf8(v.sel.last_pdf));
  for (int i = 0; i < SEL_ITEMS; ++i) {
    const view_item& it = v.items[static_cast<size_t>(i)];
    if (it.enabled <= 0 || it.selected) continue;
    // A null reason means the pre-selection would tick the item, so its absence is recorded as
    // plain "not ticked".
    const char* why = subm_unticked_why(i);
    plat_record("kobuview", "not printed item " + std::to_string(i) + " " + plat_cp932_to_utf8(outlst(i).name) + ": " +
                                (why ? why : "not ticked"));
  }
}

int subm_preselect() {
  view_ctx& v = view();
  const uint8_t st = v.job.calc_state;
  auto left_out = [st](int i) { return not_required(st, i); };
  // Returns 1 only when it changes a tick, so the sum in n counts new ticks and a second call with
  // the same state adds none.
  auto tick = [&v](int i) {
    if (!subm_prints(i)) return 0;
    uint8_t& c = v.sel.checked[static_cast<size_t>(i)];
    if (c) return 0;
    c = 1;
    return 1;
  };
  int n = 0;
  for (int i = 0; i < SEL_ITEMS; ++i) {
    if (left_out(i)) continue;
    const int cls = outlst(i).flags & 0xFF;
    if (v.items[static_cast<size_t>(i)].enabled == 1) {
      if (cls == 1 || cls == v.sel.set) n += tick(i);
    } else if ((i == 124 || i == 128) && v.items[static_cast<size_t>(i - 1)].enabled == 1) {
      // When 124 is not offered but 123 is, 123 is ticked here whatever its own class; tick still
      // applies the submission order and counts it once.
      n += tick(i - 1);
    }
  }
  return n;
}

int paper_list_filter(std::vector<paper_entry>& papers, int* default_pos) {
  std::vector<paper_entry> kept;
  int def = -1;
  // The cap counts entries examined, not entries kept.
  for (size_t k = 0; k < papers.size() && k < PAPER_LIST_MAX && papers[k].id != 0; ++k) {
    const paper_entry& p = papers[k];
    // A4 at 2100 x 2970 passes; A5 at 1480 x 2100 is dropped.
    if (p.width < 2000 || p.length < 2900) continue;
    // Taken before the push, the size is the position A4 is about to get. With A5 first and A4
    // second in the input, the default is 0, not 1.
    if (p.id == 9) def = static_cast<int>(kept.size());
    kept.push_back(p);
  }
  papers = std::move(kept);
  if (default_pos) *default_pos = def;
  return static_cast<int>(papers.size());
}
