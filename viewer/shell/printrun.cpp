// Print runs by tab and in submission order.
#include "viewer/shell/printrun.h"

#include <cstring>

#include "common/recfile/recfile.h"
#include "common/recfile/records/viewer.h"
#include "toolkit/dialog.h"
#include "platform/plat_script.h"
#include "platform/plat_text.h"
#include "toolkit/plat_window.h"
#include "viewer/core/read.h"
#include "viewer/page/calout.h"
#include "viewer/print/prnjob.h"
#include "viewer/shell/contents.h"

namespace {

constexpr int kSiItem = 163;  // 性能評価等級: only in the 222-row submission order
constexpr int kCoverItem = 90, kOverviewItem = 91;  // 表紙, 概要・設計者記入欄

bool selected(int item) {
  return view_item_valid(item) && view().items[static_cast<size_t>(item)].selected == 1;
}

// The printing dialog: shown while a run goes; its Cancel ends the run after the current item.
constexpr const char* kPmes = "PMES";
constexpr int ID_PMES_COUNT = 1401;     // number of the item or row being printed
constexpr int ID_PMES_DEVICE = 1409;    // the document being written
constexpr int ID_PMES_PROGRESS = 1434;  // done / total

// One print run: whether it has printed anything yet (the figure and pile printers start a
// page of their own only when one is under way), the abort flag and the printing dialog.
struct run_state {
  int printed = 0;
  bool abort = false;
  dlg_box* pmes = nullptr;
  int total = 0;
};

void pmes_template() {
  struct row {
    dlg_class cls;
    int id;
    const char* text;
    int x, y, w, h;
    unsigned style;
  };
  static const row rows[] = {
      {DLG_STATIC, -1, "印刷中...", 8, 6, 60, 10, 0},
      {DLG_STATIC, ID_PMES_COUNT, "", 72, 6, 40, 10, 0},
      {DLG_STATIC, ID_PMES_DEVICE, "", 8, 20, 144, 10, 0},
      {DLG_STATIC, ID_PMES_PROGRESS, "", 8, 34, 144, 10, 0},
      {DLG_BUTTON, DLG_IDCANCEL, "ｷｬﾝｾﾙ", 56, 54, 48, 14, DLG_S_DEFAULT},
  };
  dlg_template t;
  t.name = kPmes;
  t.caption = sj("印刷");
  t.font = sj("ＭＳ Ｐゴシック");
  t.points = 9;
  t.x = t.y = -1;
  t.w = 160;
  t.h = 76;
  for (const row& r : rows) {
    dlg_control_tpl& k = t.controls.emplace_back();
    k.cls = r.cls, k.id = r.id, k.text = sj(r.text), k.style = r.style;
    k.x = r.x, k.y = r.y, k.w = r.w, k.h = r.h;
  }
  dlg_register_template(t);
}

// Opens the printing dialog over the frame: the document's name shown; any command (its
// Cancel button) sets the abort flag and closes it.
void pmes_open(run_state& rs, const std::string& path) {
  pmes_template();
  rs.pmes = dlg_modeless(kPmes, [&rs, path](dlg_box& b, dlg_msg m, int, int) {
    if (m == DLG_INIT) {
      b.set_text(ID_PMES_DEVICE, path);
      return true;
    }
    if (m != DLG_COMMAND) return false;
    rs.abort = true;
    return true;
  });
}

void pmes_close(run_state& rs) {
  if (rs.pmes) dlg_destroy(rs.pmes);
  rs.pmes = nullptr;
}

void pmes_count(run_state& rs, int n, int done) {
  if (!rs.pmes) return;
  rs.pmes->set_text(ID_PMES_COUNT, std::to_string(n));
  rs.pmes->set_text(ID_PMES_PROGRESS, std::to_string(done) + " / " + std::to_string(rs.total));
}

// The abort procedure, called after every item: what the user did meanwhile reaches the
// printing dialog. On a display the waiting messages are handled; headless, the script's
// next actions are taken while they are acts on the printing dialog (any other action waits
// for the viewer after the run). true while the run goes on.
bool print_abort_proc(run_state& rs) {
  if (const plat_display* d = plat_display_backend()) {
    if (d->poll) d->poll();
    plat_msg m{};
    while (!rs.abort && plat_peek_message(m, true)) {
      plat_translate_message(m);
      plat_dispatch_message(m);
    }
    return !rs.abort;
  }
  while (!rs.abort) {
    const plat_action* a = plat_script_peek();
    if (!a || a->verb.rfind("dlg_", 0) != 0 || a->args.empty() || a->args[0] != kPmes) break;
    dlg_script_dispatch(plat_script_take("the printing dialog", dlg_script_verbs()));
  }
  return !rs.abort;
}

void missing(int item, int16_t code, const char* what) {
  comp_logf("print: item %d (code %d) left out, %s is not part of this build\n", item, code, what);
}

// The stress diagrams that a print by tab puts before the truss, overhang and basement lists
// when their option 応力図出力 is set.
void stress_before(int16_t code) {
  const view_ctx& v = view();
  int opt = -1;
  if (code == 732) opt = OMO_557_STRESS;
  if (code == 733) opt = OMO_558_STRESS;
  if (code == 737) opt = OMO_559_STRESS;
  if (opt < 0 || v.sel.options[static_cast<size_t>(opt)] != 1) return;
  if (v.hooks.stress_print) {
    v.hooks.stress_print(code);
  } else {
    comp_logf("print: the stress diagrams of code %d are not part of this build\n", code);
  }
}

// One item on the job: text items through the page engine, the figures and the pile
// diagrams through their printers. true when it printed (a failed item is logged and the run
// goes on).
bool print_one(int item, bool by_tab, run_state& rs) {
  view_ctx& v = view();
  const int16_t code = outlst(item).code;
  v.shared.item_code = code;
  if (by_tab) stress_before(code);
  int rc = 0;
  if (code == -901) {
    if (!v.hooks.pile_nm_print) return missing(item, code, "the pile N-M diagram"), false;
    rc = v.hooks.pile_nm_print(static_cast<int16_t>(item), rs.printed);
  } else if (code == -911) {
    if (!v.hooks.pile_bearing_print) return missing(item, code, "the pile bearing table"), false;
    rc = v.hooks.pile_bearing_print();
  } else if (code < -99) {
    if (!v.hooks.figure_print) return missing(item, code, "its figure printer"), false;
    rc = v.hooks.figure_print(static_cast<int16_t>(item), rs.printed);
  } else {
    rc = Call_calout(CALOUT_PRINT, static_cast<int16_t>(item));
  }
  if (rc < 0) {
    comp_logf("print: item %d (code %d) could not be printed (%d)\n", item, code, rc);
    return false;
  }
  rs.printed = 1;
  return true;
}

void by_tab(run_state& rs) {
  rs.total = VIEW_TABS * VIEW_TAB_ITEMS;
  for (int t = 0; t < VIEW_TABS; ++t) {
    page_title_set(tab_print_title(t));
    bool printed = false;
    for (int i = t * VIEW_TAB_ITEMS; i < (t + 1) * VIEW_TAB_ITEMS; ++i) {
      if (!selected(i)) continue;
      pmes_count(rs, i + 1, i);
      printed = print_one(i, true, rs) || printed;
      // A figure and the standard drawings set titles of their own: the tab's comes back
      // after them.
      if ((t > 0 && outlst(i).code < -99) || outlst(i).code == 502) page_title_set(tab_print_title(t));
      if (!print_abort_proc(rs)) return;
    }
    // The master lists and the data lists end their page when a later tab follows.
    if ((t == 0 || t == 2) && printed) {
      bool later = false;
      for (int i = (t + 1) * VIEW_TAB_ITEMS; i < VIEW_TABS * VIEW_TAB_ITEMS && !later; ++i)
        later = selected(i);
      if (later) page_end();
    }
  }
}

// The submission row of an item, null when the order lacks it.
const subm_row* row_of(const std::vector<subm_row>& rows, int item) {
  for (const subm_row& r : rows)
    if (r.item == item) return &r;
  return nullptr;
}

void by_submission(run_state& rs) {
  const std::vector<subm_row>& rows = subm_order(view().job.si_flag != 0);
  const std::vector<int> items = subm_print_items();
  // The rows printed, then the extra items, each with the next one printed after it.
  rs.total = static_cast<int>(items.size());
  for (size_t n = 0; n < items.size(); ++n) {
    const int item = items[n];
    pmes_count(rs, static_cast<int>(n) + 1, static_cast<int>(n));
    const subm_row* row = row_of(rows, item);
    page_title_set(row ? chapter_title(row->chapter) : tab_print_title(item / VIEW_TAB_ITEMS));
    print_one(item, false, rs);
    if (!print_abort_proc(rs)) return;
    if (n + 1 >= items.size()) break;
    // A row that ends its page ends it only when a later printed row follows; the first item
    // the order lacks starts a page of its own, and so does a new chapter, so that every
    // page's heading names the chapter of what stands on it.
    const bool next_extra = !subm_prints(items[n + 1]);
    const subm_row* next = row_of(rows, items[n + 1]);
    const bool next_chapter = row && next && next->chapter != row->chapter;
    if (row && (row->new_page || next_extra || next_chapter)) page_end();
  }
}

// After a calculation whose results are no longer there, the items that need them are not
// offered: an input edit made them stale (the run number is then 0), or the calculation did
// not get as far as the cover. The print says so on a page of its own before the rest, with
// their count, so that such a document is never taken for a whole one. No page when nothing
// was calculated or nothing is missing, nor for the items a whole calculation's route leaves
// out (the capacity of route 2).
void results_missing_page() {
  const view_ctx& v = view();
  if (v.job.date_time.empty()) return;
  int missing = 0;
  bool cover = false;
  for (int i = 0; i < VIEW_ITEMS; ++i) {
    const view_item& it = v.items[static_cast<size_t>(i)];
    if (it.reason != ITEM_STAGE) continue;
    ++missing;
    cover |= i == kCoverItem || i == kOverviewItem;
  }
  if (missing == 0 || (v.job.run_number != 0 && !cover)) return;
  comp_logf("print: %d items need results that the project does not hold (the calculation of %s is not whole): "
            "a page says so first\n", missing, v.job.date_time.c_str());
  char line[200];
  page_begin();
  page_text(4, 4, sj("※ この出力には計算結果が含まれていません。"));
  plat_snprintf(line, sizeof line, sj("   計算結果を要する %d 項目%sは出力していません。"), missing,
                cover ? sj("（表紙、概要・設計者記入欄を含む）") : "");
  page_text(4, 6, line);
  page_text(4, 8, sj("   計算の後に入力データが変更されたか、計算が最後の段階まで終わっていません。"));
  page_text(4, 9, sj("   一貫計算を実行してから出力してください。"));
  page_end();
}

}  // namespace

std::string heading_project(const webase_rec& w) {
  const std::string side = plat_trim(std::string_view(w.side_text, strnlen(w.side_text, sizeof w.side_text)));
  if (!side.empty()) return side;
  return plat_trim(std::string_view(w.name, strnlen(w.name, sizeof w.name)));
}

std::vector<paper_entry> view_papers() {
  std::vector<paper_entry> p;
  for (int code : {9, 8, 12, 13, 1}) {
    const prn_paper& q = prn_paper_of(code);
    p.push_back({q.code, q.name, q.width, q.height});
  }
  paper_list_filter(p, nullptr);
  return p;
}

int view_paper_code() {
  const std::vector<paper_entry> p = view_papers();
  const int pos = view().sel.paper_pos;
  return pos >= 0 && pos < static_cast<int>(p.size()) ? p[static_cast<size_t>(pos)].id : 9;
}

std::vector<int> subm_print_items() {
  const bool si = view().job.si_flag != 0;
  std::vector<int> out;
  for (const subm_row& r : subm_order(si))
    if (selected(r.item)) out.push_back(r.item);
  for (int i = 0; i < SEL_ITEMS; ++i)
    if (selected(i) && !subm_prints(i) && (si || i != kSiItem)) out.push_back(i);
  return out;
}

int print_selected(int destination) {
  view_ctx& v = view();
  char dir[128];
  if (!wfc_project_dir(v.job.project, dir, sizeof dir)) return -1;
  const std::string path = prn_next_path(dir);
  if (path.empty()) return -1;
  page_project_set(heading_project(v.job.webase));
  const std::string version(v.job.ccpm.version, strnlen(v.job.ccpm.version, sizeof v.job.ccpm.version));
  if (prn_start_job(path, v.sel.start_page < 1 ? 1 : v.sel.start_page, v.sel.date_shown ? 1 : 0,
                    version, view_paper_code(), v.job.date_time, v.sel.margin) != 0)
    return -1;
  // The contents page holds the page table as it stands when it is printed. A cancelled run
  // writes no document, so the pages it numbered must not stay in the table or in MOKUP.
  const auto pages_before = v.job.page_table;
  mokup_rec mokup_before{};
  const bool had_mokup = view_read(WF_MOKUP, 0, mokup_before) == 0;
  run_state rs;
  v.sel.last_pdf.clear();
  pmes_open(rs, path);
  results_missing_page();
  if (destination == SEL_SUBMISSION) {
    by_submission(rs);
  } else {
    by_tab(rs);
  }
  pmes_close(rs);
  if (rs.abort) {
    // A cancelled run writes no document; the ones of earlier runs stay as they are.
    prn_end_job(1);
    v.job.page_table = pages_before;
    if (had_mokup) wfc_writ(WF_MOKUP, 0, 1, &mokup_before);
    comp_logf("print: cancelled, %s not written (earlier documents kept)\n", path.c_str());
    return 1;
  }
  if (prn_end_job(0) != 0) return -1;
  v.sel.last_pdf = path;
  return 1;
}

void print_bind() { view().hooks.print_run = print_selected; }
