// The project list: the 300 project slots of the data folder, 30 to a page, with single-key
// open, copy, delete, backup, restore and renumbering, and new projects from a master set.
#include <strings.h>

#include <cstring>
#include <new>
#include <set>
#include <string>

#include "common/model/model.h"
#include "common/recfile/recfile.h"
#include "common/window/bmp.h"
#include "common/window/dlg_transfer.h"
#include "common/window/draw.h"
#include "input/app/app.h"
#include "input/shell/shell.h"
#include "platform/plat_path.h"
#include "platform/plat_script.h"
#include "platform/plat_text.h"
#include "common/recfile/records/limits.h"

namespace {

constexpr int kSlots = PROJECT_LAST, kPage = 30, kRowBytes = 69, kUsed = 68;

struct list_state {
  char (*rows)[kRowBytes] = nullptr;
  int selected = 1;
  int target = 1;
  int page = 0;      // page start, a multiple of 30
  int mode = 0;      // 0 normal, 1 choosing a copy target
  int last_key = -1; // key of the last key press (Return and Esc act on its release)
};
list_state& list_st() {
  static list_state s;
  return s;
}

// The entries of the data folder, without regard to case: the list of all slots looks only
// into the project folders there are.
struct ci_less {
  bool operator()(const std::string& a, const std::string& b) const { return strcasecmp(a.c_str(), b.c_str()) < 0; }
};
std::set<std::string, ci_less> data_folder_entries() {
  const std::vector<std::string> names = plat_list_dir(wfc_dataroot());
  return std::set<std::string, ci_less>(names.begin(), names.end());
}

// Row of slot n; with present (the data folder's entries), a slot whose folder is not there
// is empty without a look for its files.
void row_fill(int n, const std::set<std::string, ci_less>* present = nullptr) {
  char* row = list_st().rows[n - 1];
  std::memset(row, 0, kRowBytes);
  char dir[160];
  char leaf[8];
  plat_snprintf(leaf, sizeof leaf, "zd%03d", n);
  std::string name;
  const bool used = (!present || present->count(leaf)) && wfc_project_dir(n, dir, sizeof dir) &&
                    wkibo_name_read(std::string(dir) + "\\WKIBO.DAT", name);
  if (!used) name = sj(" << 空 き >>");
  name.resize(plat_cp932_cut(name.data(), name.size(), 60));
  name.resize(60, ' ');
  plat_snprintf(row, 66, "|%3d|%s", n, name.c_str());
  row[kUsed] = used ? 1 : 0;
}

bool used(int n) { return list_st().rows[n - 1][kUsed] != 0; }
// Row on the page (1-30) of slot n, 0 when it is on another page.
int page_row(int n) { return n > list_st().page && n <= list_st().page + kPage ? n - list_st().page : 0; }
int page_of(int n) { return ((n - 1) / kPage) * kPage; }

void marker(int n, int column) {
  const int r = page_row(n);
  if (r == 0) return;
  win_select(0);
  gr_xor(1);
  gr_color(12);
  gr_fill_box(8 * column - 16, 16 * r + 24, 11, 11);
  gr_xor(0);
}

int proj_marker_show() {
  if (list_st().mode == 1) {
    marker(list_st().selected, 5);
    marker(list_st().target, 9);
  } else {
    marker(list_st().selected, 5);
  }
  return 0;
}

void row_draw(int n, int fg = 1) {
  const int r = page_row(n);
  if (r == 0) return;
  win_select(0);
  gr_color(fg);
  gr_bkcolor(22);
  cell_text_bk(5, r + 1, list_st().rows[n - 1]);
}

void picture(int x, int y, const char* name) {
  const char* p = scr_path(name);
  if (bmp_draw(x, y, p) < 0) comp_logf("picture %s cannot be shown\n", p);
}

int proj_list_draw() {
  win_select(0);
  const int h = win_slots[0].height;
  gr_color(39);
  gr_fill_rect(0, 0, win_slots[0].width, h);
  int16_t fw, fh;
  gr_font_size_get(&fw, &fh);
  gr_font_size(8, 16);
  gr_color(0);
  gr_text(30, 500, sj("（決定:RET 複写:'C' 保存:'H' 復元:'F' 削除:DEL 終了:ESC）"));
  gr_font_size(fw, fh);
  for (int r = 1; r <= kPage; ++r) {
    // Raised 14 x 14 box in front of the row, where the marker shows.
    const int x = 17, bottom = h - (16 * r + 24) - 7;
    gr_color(46);
    gr_fill_rect(x, bottom, 14, 14);
    gr_color(1);
    gr_line(x, bottom + 13, x + 13, bottom + 13);
    gr_line(x, bottom, x, bottom + 13);
    gr_color(0);
    gr_line(x, bottom, x + 13, bottom);
    gr_line(x + 13, bottom, x + 13, bottom + 13);
    row_draw(list_st().page + r);
  }
  gr_color(0);
  gr_rect(39, h - 16 * 32 - 1, 522, 482);
  picture(565, 464, "uparr2.bmp");
  picture(565, 15, "dwarr2.bmp");
  return 0;
}

void redraw() {
  proj_list_draw();
  proj_marker_show();
}

// Move the active cursor to slot n (1-300), turning the page when needed.
void cursor_to(int n) {
  if (n < 1 || n > kSlots) return;
  int& c = list_st().mode == 1 ? list_st().target : list_st().selected;
  if (page_of(n) != list_st().page) {
    c = n;
    list_st().page = page_of(n);
    redraw();
    return;
  }
  proj_marker_show();
  c = n;
  proj_marker_show();
}

void copy_mode_leave() {
  proj_marker_show();
  list_st().mode = 0;
  proj_marker_show();
}

void copy_to_target() {
  const int from = list_st().selected, to = list_st().target;
  if (to != from) {
    if (page_row(to)) {
      win_select(0);
      gr_color(19);
      gr_bkcolor(22);
      cell_text_bk(5, page_row(to) + 1, sj(" コピー中・・・   "));
    }
    wfc_closeall();
    if (wfc_project_copy(static_cast<int16_t>(from), static_cast<int16_t>(to)) != 0)
      comp_logf("project %d could not be copied to %d in full\n", from, to);
    // The row text from the bar before the name on.
    std::memcpy(list_st().rows[to - 1] + 4, list_st().rows[from - 1] + 4, 61);
    list_st().rows[to - 1][kUsed] = 1;
  }
  copy_mode_leave();
  row_draw(to);
}

void delete_slot() {
  const int n = list_st().mode == 1 ? list_st().target : list_st().selected;
  if (!used(n)) return;
  if (page_of(n) != list_st().page) {
    list_st().page = page_of(n);
    redraw();
  }
  if (!mbox_yesno(sj("削除しますか"))) return;
  wfc_closeall();
  wfc_project_del(static_cast<int16_t>(n));
  row_fill(n);
  row_draw(n);
}

// The ',' key: number the lattice of the selected project canonically and write it back.
int renumber() {
  const int16_t n = static_cast<int16_t>(list_st().selected);
  wfc_closeall();
  if (wfc_project_set(n) != 0 || wfc_rcnt(WF_RCNT) <= 0) return 0;
  wkibo_rec kibo{};
  const char* no_memory = nullptr;
  const std::string fault = model_load(g_model, kibo, &no_memory);
  if (no_memory) {
    error_abort("idseg malloc error");
    return -1;
  }
  if (!fault.empty()) {
    mbox_warn(fault.c_str());
  } else {
    idseg_renumber(g_model);
    model_write(g_model);
  }
  model_release(g_model);
  wfc_closeall();
  return 0;
}

int click_row(const win_event_rec& ev) {
  gr_pt cell{};
  cell_from_pos(0, gr_pt{ev.x, ev.y}, &cell);
  return cell.y >= 2 && cell.y <= 31 && cell.x <= 69 ? list_st().page + cell.y - 1 : 0;
}

// 0 chosen, 1 ended, -1 allocation failure.
int proj_list_cmd() {
  win_event_rec ev{};
  for (;;) {
    const int code = static_cast<int>(win_wait_event(&ev));
    if (ev.slot != 0) continue;
    const bool copying = list_st().mode == 1;
    switch (code) {
      case WIN_EV_PAINT: redraw(); break;
      case WIN_EV_DBLCLK:
        if (ev.x < 565) {
          if (!copying) return 0;
          copy_to_target();
          break;
        }
        [[fallthrough]];
      case WIN_EV_LDOWN:
        if (ev.x >= 565 && ev.x <= 597 && ev.y >= 464 && ev.y <= 496) {
          if (list_st().page > 0) {
            list_st().page -= kPage;
            redraw();
          }
        } else if (ev.x >= 565 && ev.x <= 597 && ev.y >= 15 && ev.y <= 47) {
          if (list_st().page < kSlots - kPage) {
            list_st().page += kPage;
            redraw();
          }
        } else if (const int n = click_row(ev)) {
          cursor_to(n);
        }
        break;
      case WIN_EV_RUP:
        if (!copying) return 0;
        copy_mode_leave();
        break;
      case WIN_EV_KEYUP:
        if (ev.key == list_st().last_key && ev.key == 13) {
          list_st().last_key = -1;
          if (!copying) return 0;
          copy_to_target();
        } else if (ev.key == list_st().last_key && ev.key == 27) {
          list_st().last_key = -1;
          if (!copying) return 1;
          copy_mode_leave();
        }
        break;
      case WIN_EV_KEY: {
        const int key = ev.key;
        list_st().last_key = key;
        const int c = copying ? list_st().target : list_st().selected;
        if (key == 242) cursor_to(c - 1);
        else if (key == 243) cursor_to(c + 1);
        else if (key == 25) delete_slot();
        else if ((key == 'C' || key == 'c') && !copying && used(list_st().selected)) {
          int t = 1;
          for (int n = 1; n <= kSlots; ++n)
            if (!used(n)) {
              t = n;
              break;
            }
          proj_marker_show();
          list_st().mode = 1;
          list_st().target = t;
          if (page_of(t) != list_st().page) {
            list_st().page = page_of(t);
            redraw();
          } else {
            proj_marker_show();
          }
        } else if ((key == 'H' || key == 'h') && !copying) {
          wfc_backup(0, static_cast<int16_t>(list_st().selected));
        } else if ((key == 'F' || key == 'f') && !copying) {
          if (wfc_backup(1, static_cast<int16_t>(list_st().selected)) != -1) {
            row_fill(list_st().selected);
            list_st().rows[list_st().selected - 1][kUsed] = 1;
            redraw();
          }
        } else if (key == ',') {
          if (renumber() < 0) return -1;
        }
        break;
      }
      default: break;
    }
  }
}

}  // namespace

int proj_select() {
  int sel = wfc_bukno(0);
  if (sel > kSlots || sel < 1) sel = 1;
  list_st() = list_state{};
  list_st().selected = list_st().target = sel;
  list_st().page = (sel / kPage) * kPage - (sel % kPage == 0 ? kPage : 0);
  win_open(0, -1, -1, 616, 528, 6, "Select Data");
  list_st().rows = new (std::nothrow) char[kSlots][kRowBytes];
  if (!list_st().rows) {
    error_abort("btbl malloc error");
    win_close(0);
    return -1;
  }
  const auto present = data_folder_entries();
  for (int n = 1; n <= kSlots; ++n) row_fill(n, &present);
  int result = 0;
  for (;;) {
    redraw();
    result = proj_list_cmd();
    if (result != 0) break;
    const int16_t n = static_cast<int16_t>(list_st().selected);
    if (used(n)) {
      wfc_project_set(n);
      break;
    }
    const int m = master_select_dlg();
    if (m < 1 || m > 5) continue;
    // The project is made before its scratch copy is taken, so that the copy holds it.
    wfc_closeall();
    plat_cause_note("");
    if (wfc_project_make(n, static_cast<int16_t>(m)) != 0) {
      // The box names the file and why the project could not be made (on its first line,
      // which a headless run's stop line shows).
      const std::string why = plat_cause().empty() ? "" : sj("（") + plat_cause() + sj("）");
      mbox_warn((sj("物件を作成できません") + why).c_str());
      continue;
    }
    wfc_project_set(n);
    break;
  }
  if (result == 0) scratch_take();
  delete[] list_st().rows;
  list_st().rows = nullptr;
  win_close(0);
  g_shell.edit_state = 1;
  return result;
}
