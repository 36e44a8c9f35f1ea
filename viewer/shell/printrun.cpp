// Print runs by tab and in submission order.
#include "viewer/shell/printrun.h"

#include <cstring>

#include "common/recfile/recfile.h"
#include "platform/plat_text.h"
#include "viewer/page/calout.h"
#include "viewer/print/prnjob.h"
#include "viewer/shell/contents.h"

namespace {

constexpr int kSiItem = 163;  // 性能評価等級: only in the 211-row submission order

bool selected(int item) {
  return view_item_valid(item) && view().items[static_cast<size_t>(item)].selected == 1;
}

// Whether the run has printed anything yet: the figure and pile printers start a page of
// their own only when one is under way.
struct run_state {
  int printed = 0;
};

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
  for (int t = 0; t < VIEW_TABS; ++t) {
    page_title_set(tab_print_title(t));
    bool printed = false;
    for (int i = t * VIEW_TAB_ITEMS; i < (t + 1) * VIEW_TAB_ITEMS; ++i) {
      if (!selected(i)) continue;
      printed = print_one(i, true, rs) || printed;
      // A figure sets titles of its own: the tab's comes back after it.
      if (t > 0 && outlst(i).code < -99) page_title_set(tab_print_title(t));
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

void by_submission(run_state& rs) {
  const std::vector<subm_row>& rows = subm_order(view().job.si_flag != 0);
  const std::vector<int> items = subm_print_items();
  // The rows printed, then the extra items, each with the next one printed after it.
  for (size_t n = 0; n < items.size(); ++n) {
    const int item = items[n];
    const subm_row* row = nullptr;
    for (const subm_row& r : rows)
      if (r.item == item) row = &r;
    page_title_set(row ? chapter_title(row->chapter) : tab_print_title(item / VIEW_TAB_ITEMS));
    print_one(item, false, rs);
    if (n + 1 >= items.size()) break;
    // A row that ends its page ends it only when a later printed row follows; the first item
    // the order lacks starts a page of its own.
    const bool next_extra = !subm_prints(items[n + 1]);
    if ((row && row->new_page) || (row && next_extra)) page_end();
  }
}

}  // namespace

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
  const webase_rec& w = v.job.webase;
  page_project_set(std::string(w.side_text, strnlen(w.side_text, sizeof w.side_text)));
  const std::string version(v.job.ccpm.version, strnlen(v.job.ccpm.version, sizeof v.job.ccpm.version));
  if (prn_start_job(path, v.sel.start_page < 1 ? 1 : v.sel.start_page, v.sel.date_shown ? 1 : 0,
                    version, view_paper_code(), v.job.date_time, v.sel.margin) != 0)
    return -1;
  // The contents page holds the page table as it stands when it is printed.
  run_state rs;
  if (destination == SEL_SUBMISSION) {
    by_submission(rs);
  } else {
    by_tab(rs);
  }
  if (prn_end_job(0) != 0) return -1;
  v.sel.last_pdf = path;
  return 1;
}

void print_bind() { view().hooks.print_run = print_selected; }
