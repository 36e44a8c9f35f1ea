// Main routine of the output viewer: the start-up, the frame window and its message loop,
// the run script's actions of a headless run, and the release at the end.
#include <string>

#include "common/recfile/recfile.h"
#include "common/window/win_slot.h"
#include "platform/plat_script.h"
#include "toolkit/plat_window.h"
#include "platform/plat_text.h"
#include "viewer/figures/fig_ctx.h"
#include "viewer/figures/figures.h"
#include "viewer/print/prnjob.h"
#include "viewer/shell/dump.h"
#include "viewer/shell/errreport.h"
#include "viewer/shell/frame.h"
#include "viewer/shell/printrun.h"
#include "viewer/shell/select.h"
#include "viewer/shell/startup.h"
#include "viewer/shell/view_main.h"

namespace {

[[noreturn]] void bad(const plat_action& a, const std::string& why) {
  plat_fail("script line " + std::to_string(a.line) + ": " + a.verb + " " + why);
}

int item_arg(const plat_action& a, size_t k) {
  if (k >= a.args.size()) bad(a, "takes an item number 0-280");
  char* end = nullptr;
  const long n = std::strtol(a.args[k].c_str(), &end, 10);
  if (!end || *end || n < 0 || n >= VIEW_ITEMS) bad(a, "takes an item number 0-280");
  return static_cast<int>(n);
}

// What an action could not do goes to the run log and the record ("kobuview TEXT").
void report(const std::string& cp932) {
  comp_logf("%s\n", cp932.c_str());
  plat_record("kobuview", plat_cp932_to_utf8(cp932));
}

// What the run was asked and did not do: reported, and the viewer ends non-zero with it.
void failed(const std::string& cp932) {
  report(cp932);
  plat_run_failed(cp932);
}

// What the run could not read leaves something out of the document: the run did not do all
// of its job. The error report is written again when faults came after the start.
void faults_failed() {
  view_ctx& v = view();
  view_faults_collect();
  const std::vector<output_fault>& f = v.faults;
  if (f.empty()) return;
  if (f.size() != v.faults_reported) error_report(v.job.project, f);
  std::string why;
  switch (f[0].kind) {
    case OF_TEMPLATE:
      why = "page template " + f[0].file + " refused at line " + std::to_string(f[0].line) + " (" + f[0].why +
            "): its item is missing from the document";
      break;
    case OF_LEGEND:
      why = "legend texts " + f[0].file + " refused at line " + std::to_string(f[0].line) + " (" + f[0].why +
            "): the lists are printed without their legends";
      break;
    case OF_WORK_FILE:
      why = "work file " + f[0].why + ": the items that read it are missing from the document";
      break;
  }
  if (f.size() > 1) why += ", and " + std::to_string(f.size() - 1) + " more (Error.dat)";
  plat_run_failed(why);
}

std::string not_offered(int item) {
  const view_item& it = view().items[static_cast<size_t>(item)];
  std::string t = "item " + std::to_string(item) + " not offered: " + item_reason_text(it.reason);
  if (!it.detail.empty()) t += " (" + it.detail + ")";
  return t;
}

int number_arg(const plat_action& a, size_t k, long lo, long hi) {
  char* end = nullptr;
  const long n = k < a.args.size() ? std::strtol(a.args[k].c_str(), &end, 10) : lo - 1;
  if (!end || *end || n < lo || n > hi)
    bad(a, "takes a number " + std::to_string(lo) + "-" + std::to_string(hi));
  return static_cast<int>(n);
}

// open ITEM: the item in its window (an item open already becomes the active window).
void open_item(const plat_action& a) {
  if (a.args.size() != 1) bad(a, "takes one item number");
  const int i = item_arg(a, 0);
  view_ctx& v = view();
  if (v.items[static_cast<size_t>(i)].enabled <= 0) return report(not_offered(i));
  if (i == 16 || i == 90 || i == 91 || i == 241 || i == 247)
    return report("item " + std::to_string(i) + " is printed only");
  if (frame_entry_of(i) >= 0) {
    frame_command(CMD_WINDOW_LIST + frame_list_position(frame_entry_of(i)));
    return;
  }
  if (!v.hooks.item_open) return report("item " + std::to_string(i) + ": item windows not built");
  if (v.hooks.item_open(static_cast<int16_t>(i)) != 0)
    report("item " + std::to_string(i) + ": the window could not be opened");
}

// scroll vertical|horizontal line-|line+|page-|page+|top|bottom|thumb N: a scroll bar act on
// the active item window.
void scroll(const plat_action& a) {
  if (a.args.size() < 2 || (a.args[0] != "vertical" && a.args[0] != "horizontal"))
    bad(a, "takes vertical or horizontal, then line-, line+, page-, page+, top, bottom or thumb N");
  static const char* const kCodes[] = {"line-", "line+", "page-", "page+", "thumb", "top", "bottom"};
  int c = -1;
  for (int k = 0; k < 7; ++k)
    if (a.args[1] == kCodes[k]) c = k;
  if (c < 0) bad(a, "takes line-, line+, page-, page+, top, bottom or thumb N");
  const int thumb = c == SCROLL_THUMB ? number_arg(a, 2, 0, 1000000) : 0;
  if (!frame_scroll(a.args[0] == "vertical", static_cast<scroll_code>(c), thumb))
    report("no item window to scroll");
}

// window: the active item window's state into the record ("kobuview window ITEM v POS/MAX
// h POS/MAX font H"), or "kobuview window none".
void window_state(const plat_action& a) {
  if (!a.args.empty()) bad(a, "takes no argument");
  const int e = frame_active();
  if (e < 0) return plat_record("kobuview", "window none");
  const item_window& w = frame().table[static_cast<size_t>(e)].win;
  plat_record("kobuview", "window " + std::to_string(w.item) + " v " + std::to_string(w.vpos) + "/" +
                              std::to_string(w.vmax) + " h " + std::to_string(w.hpos) + "/" +
                              std::to_string(w.hmax) + " font " + std::to_string(frame().font_height));
}


// Ticks item i in the output selection (an item without a check box or not offered is
// recorded and left).
void tick(int i) {
  view_ctx& v = view();
  if (i >= SEL_ITEMS) return report("item " + std::to_string(i) + " has no check box");
  if (v.items[static_cast<size_t>(i)].enabled <= 0) return report(not_offered(i));
  v.sel.checked[static_cast<size_t>(i)] = 1;
}

// select ITEM ... | none | submission 1|3 | restore | date on|off | save on|off | start N |
// margin N | paper N: what the output selection's controls do.
void select_items(const plat_action& a) {
  view_ctx& v = view();
  view_select& s = v.sel;
  if (a.args.empty()) bad(a, "takes item numbers or a setting");
  const std::string& w = a.args[0];
  auto on_off = [&a]() {
    if (a.args.size() != 2 || (a.args[1] != "on" && a.args[1] != "off")) bad(a, "takes on or off");
    return a.args[1] == "on" ? 1 : 0;
  };
  if (w == "none") {
    s.checked.fill(0);
  } else if (w == "submission") {
    s.set = number_arg(a, 1, 1, 3) == 1 ? 1 : 3;
    subm_preselect();
  } else if (w == "restore") {
    if (out_memo_restore() != 0) report("no output selection saved");
  } else if (w == "date") {
    s.date_shown = on_off();
  } else if (w == "save") {
    s.save_setting = on_off();
  } else if (w == "start") {
    s.start_page = number_arg(a, 1, 1, 99999);
  } else if (w == "margin") {
    s.margin = number_arg(a, 1, 0, 5);
  } else if (w == "paper") {
    s.paper_pos = number_arg(a, 1, 0, static_cast<long>(view_papers().size()) - 1);
  } else {
    for (size_t k = 0; k < a.args.size(); ++k) tick(item_arg(a, k));
  }
}

// The run-log lines of a stretch that starts no other program (the preparation, a print run),
// held and written in pieces (wfc_log_hold), and all of them when the stretch ends: far fewer
// writes, and a viewer ended by a signal still writes what it holds.
struct log_lines_held {
  log_lines_held() { wfc_log_hold(true); }
  ~log_lines_held() { wfc_log_hold(false); }
  log_lines_held(const log_lines_held&) = delete;
  log_lines_held& operator=(const log_lines_held&) = delete;
};

// print tab|submission [ITEM ...]: the ticked items (or exactly the items named) printed by
// tab or in submission order; the selection is saved as OUT_MEMO first.
void print_items(const plat_action& a) {
  if (a.args.empty() || (a.args[0] != "tab" && a.args[0] != "submission"))
    bad(a, "takes tab or submission, then item numbers");
  const log_lines_held held;
  view_ctx& v = view();
  if (a.args.size() > 1) {
    v.sel.checked.fill(0);
    for (size_t k = 1; k < a.args.size(); ++k) tick(item_arg(a, k));
  }
  v.sel.destination = a.args[0] == "tab" ? SEL_PRINTER : SEL_SUBMISSION;
  int count = 0;
  for (int i = 0; i < VIEW_ITEMS; ++i) {
    view_item& it = v.items[static_cast<size_t>(i)];
    it.selected = i < SEL_ITEMS && v.sel.checked[static_cast<size_t>(i)] && it.enabled > 0 ? 1 : 0;
    count += it.selected;
  }
  // The selection's print buttons stay disabled until an offered item is ticked.
  if (count == 0) return failed("nothing selected to print");
  out_memo_save();
  if (!v.hooks.print_run) return failed("print runs not built");
  if (v.hooks.print_run(v.sel.destination) < 0) return failed("print run failed");
  if (v.sel.last_pdf.empty()) return report("print cancelled, no document written");
  print_record();
}

// dump FILE: the job dump into a host file.
void dump(const plat_action& a) {
  if (a.args.size() != 1) bad(a, "takes one host file");
  if (view_dump(a.args[0]) != 0) failed("the job dump cannot be written: " + a.args[0]);
}

// extents FILE: the page extents of the print runs that follow appended to a host file (every
// page's drawings box by box, for a check of the layout).
void extents(const plat_action& a) {
  if (a.args.size() != 1) bad(a, "takes one host file");
  prn_extents_file(a.args[0]);
}

// gallery [FOLDER]: every offered figure item drawn for every floor level or frame line into
// PNG files and printed in the layouts 0-3, into FOLDER (a Windows path; the project folder's
// GALLERY when none is given).
void gallery(const plat_action& a) {
  if (a.args.size() > 1) bad(a, "takes at most one folder");
  std::string folder;
  if (a.args.empty()) {
    char dir[128];
    if (!wfc_project_dir(view().job.project, dir, sizeof dir)) return report("gallery: no project folder");
    folder = std::string(dir) + "\\GALLERY";
  } else {
    folder = plat_utf8_to_cp932(a.args[0]);
  }
  std::vector<std::string> files;
  const int rc = figure_gallery(folder, &files);
  int pictures = 0, documents = 0;
  for (const std::string& f : files) (f.ends_with(".PDF") ? documents : pictures) += 1;
  if (rc != 0) report("gallery: not every file could be written in " + folder);
  plat_record("kobuview", "gallery " + std::to_string(pictures) + " pictures, " + std::to_string(documents) +
                              " documents in " + plat_cp932_to_utf8(folder));
}

// The frame closes: its place is kept for the next start. The window layer opens a window by
// its outer position and its client size, so those are what is kept (the outer size would
// grow the window by its frame at every start).
void on_destroy() {
  frame().closed = true;
  frame_close_all();
  frame_rect f{};
  int16_t w = 0, h = 0;
  if (win_slots[0].state && plat_window_rect(win_slots[0].window, &f.x, &f.y, &f.w, &f.h) &&
      win_size_get(0, &w, &h) == 0) {
    f.w = w;
    f.h = h;
    view_frame_rect_save(f);
  }
}

}  // namespace

void view_script_verbs() {
  win_script_verb("open", open_item);
  win_script_verb("scroll", scroll);
  win_script_verb("window", window_state);
  win_script_verb("select", select_items);
  win_script_verb("print", print_items);
  win_script_verb("dump", dump);
  win_script_verb("extents", extents);
  win_script_verb("gallery", gallery);
}

void viewer_reset() {
  view_reset();
  prn_reset();
  frame_reset();
  figs_reset();
}

int view_main(const char* cmd_line) {
  viewer_reset();
  view_bind();
  int started = 0;
  {
    const log_lines_held held;
    started = view_startup(cmd_line);
  }
  if (started != 0) {
    view_model_free();
    return 0;  // the start-up noted why
  }
  const frame_rect f = view_frame_rect();
  win_set_destroy_cb(on_destroy);
  view_script_verbs();
  win_open(0, static_cast<int16_t>(f.x), static_cast<int16_t>(f.y), static_cast<int16_t>(f.w),
           static_cast<int16_t>(f.h), 1, VIEW_FRAME_TITLE);
  view_frame& fr = frame();
  fr.font_height = view().out0.font_height;
  fr.ortho = view().out0.ortho ? 1 : 0;
  frame_paint();
  // On a display the output selection opens at once; a headless script opens it with the
  // menu command when it wants it.
  if (plat_display_backend()) frame_command(CMD_SELECTION);
  win_event_rec ev{};
  while (!fr.closed) {
    const intptr_t r = win_get_event(&ev);
    const plat_msg& m = win_last_message();
    if (fr.closed || !win_slots[0].state || m.hwnd != win_slots[0].window) continue;
    if (m.message == PLAT_WM_COMMAND) {
      frame_command(static_cast<int>(r & 0xFFFF));
    } else {
      frame_event(ev, m);
    }
  }
  // The frame is gone; its slot still gives the finish signal to a launcher that waits.
  win_set_destroy_cb(nullptr);
  win_close(0);
  out0_memo_store();
  faults_failed();
  view_model_free();
  return 0;
}
