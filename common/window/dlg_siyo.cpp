#include "common/window/dlg_siyo.h"

#include <array>
#include <cstring>

#include "common/recfile/recfile.h"
#include "common/window/dlg_util.h"
#include "common/window/dlg_import.h"
#include "common/window/win_dialogs.h"
#include "toolkit/dialog.h"
#include "platform/plat_text.h"

namespace {

enum {
  ID_TAB = 1007, ID_ALL = 1011, ID_NONE = 1012, ID_OK = 1013, ID_CANCEL = 1014,
  ID_GROUP = 1411, ID_STOREYS = 1239,  // radio buttons 1239-1241: item 0 = 0, 1, 2
  ID_ITEM = 1020,                      // box of item j is ID_ITEM + j on page j / 30
  ITEMS_PER_PAGE = 30,
};

constexpr const char* kPages[SIYO_PAGES] = {"KIBO", "YUKA", "DODAI", "KABE", "KOYA", "BOUHU", "CAL"};
constexpr const char* kTabs[SIYO_PAGES - 1] = {"規模", "床", "土台", "壁", "小屋組", "防腐措置"};

struct checklist {
  std::array<int, SIYO_ITEMS> answer{};
  std::array<dlg_box*, SIYO_PAGES> page{};
  int current = 0;
  int group_mode = 0;
};

// The check box of item j on its page; nullptr for an item without one.
dlg_control* item_box(const checklist& st, int j) {
  dlg_box* p = st.page[j / ITEMS_PER_PAGE];
  dlg_control* c = p ? p->item(ID_ITEM + j) : nullptr;
  return c && c->cls == DLG_CHECK ? c : nullptr;
}

void siyo_page_show(checklist& st, int n) {
  st.current = n;
  for (int p = 0; p < SIYO_PAGES; ++p)
    if (st.page[p]) st.page[p]->show_box(p == n);
}

void storeys_show(dlg_box& kibo, int value) {
  int on = value == 0 ? 0 : value == 1 ? 1 : 2;
  for (int k = 0; k < 3; ++k) kibo.set_check(ID_STOREYS + k, k == on);
}

// Record 0 of SIYO into the answers and the boxes. A file that cannot be read, or whose
// records are not of the checklist's size, leaves every answer 0.
void siyo_load(checklist& st) {
  const auto recs = dlg_read_records<siyo_rec>(SIYO_FILE, 1);
  const siyo_rec rec = recs.empty() ? siyo_rec{} : recs[0];
  st.answer[0] = rec.answer[0];
  storeys_show(*st.page[0], rec.answer[0]);
  for (int j = 1; j < SIYO_ITEMS; ++j)
    if (dlg_control* c = item_box(st, j)) c->check = rec.answer[j] != 0;
}

// Replace the file by one record of the answers' low bytes and write its header to disk.
void siyo_save(const checklist& st) {
  siyo_rec rec{};
  for (int j = 0; j < SIYO_ITEMS; ++j) rec.answer[j] = static_cast<uint8_t>(st.answer[j]);
  wfc_clear(SIYO_FILE);
  wfc_writ(SIYO_FILE, 0, 1, &rec);
  wfc_closeall();
}

// Tick or untick the item boxes of every page (group mode off) or of the current page.
void mark_all(checklist& st, int state) {
  for (int j = 1; j < SIYO_ITEMS; ++j)
    if (st.group_mode == 0 || j / ITEMS_PER_PAGE == st.current)
      if (dlg_control* c = item_box(st, j)) c->check = state;
}

bool page_proc(checklist& st, dlg_box&, dlg_msg m, int id, int) {
  if (m == DLG_COMMAND && id >= ID_STOREYS && id < ID_STOREYS + 3) {
    st.answer[0] = id - ID_STOREYS;
    return true;
  }
  return m == DLG_INIT;
}

}  // namespace

siyo_rec siyo_default() {
  siyo_rec r{};
  for (int j = 0; j < SIYO_ITEMS; ++j) r.answer[j] = 1;
  for (int j = SIYO_ITEMS; j < 256; ++j) r.res_210[j - SIYO_ITEMS] = 1;
  for (int j : {1, 2, 3}) r.answer[j] = 0;
  for (int j = 10; j <= 17; ++j) r.answer[j] = 0;
  return r;
}

int spec_check_dlg(int16_t slot, void*) {
  win_dialogs_load();
  checklist st;
  auto close_pages = [&] {
    for (dlg_box*& p : st.page) {
      dlg_destroy(p);
      p = nullptr;
    }
  };
  int result = dlg_modal("OUTDLG", [&](dlg_box& b, dlg_msg m, int id, int code) {
    switch (m) {
      case DLG_INIT: {
        st.current = 0;
        st.group_mode = 0;
        b.set_check(ID_GROUP, 0);
        for (const char* t : kTabs) b.add_item(ID_TAB, sj(t));
        b.set_sel(ID_TAB, 0);
        // Pages sit on the tab control's area below its row of tabs.
        const dlg_control* tab = b.item(ID_TAB);
        int x = (tab->x + 4) * b.base_x() / 4, y = (tab->y + 14) * b.base_y() / 8;
        for (int p = 0; p < SIYO_PAGES; ++p) {
          st.page[p] = dlg_modeless(kPages[p], [&st](dlg_box& pb, dlg_msg pm, int pid, int pc) {
            return page_proc(st, pb, pm, pid, pc);
          }, &b);
          if (!st.page[p]) plat_fail(std::string("dialog template ") + kPages[p] + " is missing");
          st.page[p]->place(x, y);
        }
        siyo_page_show(st, 0);
        // A project's first checklist: the default record, with its header on disk at once so
        // that a Cancel (or an end of the program before the next close) keeps it.
        if (wfc_open(SIYO_FILE) == 0 && wfc_rcnt(SIYO_FILE) == 0) {
          siyo_rec def = siyo_default();
          if (wfc_writ(SIYO_FILE, 0, 1, &def) >= 0) wfc_closeall();
        }
        siyo_load(st);
        return true;
      }
      case DLG_COMMAND:
        if (id == ID_TAB && code == DLG_TAB_SELCHANGE) {
          if (b.sel(ID_TAB) >= 0) siyo_page_show(st, b.sel(ID_TAB));
        } else if (id == ID_GROUP) {
          st.group_mode = b.check(ID_GROUP);
        } else if (id == ID_ALL || id == ID_NONE) {
          mark_all(st, id == ID_ALL);
        } else if (id == ID_OK) {
          for (int j = 1; j < SIYO_ITEMS; ++j) {
            const dlg_control* c = item_box(st, j);
            st.answer[j] = c ? c->check : 0;
          }
          b.end(1);
        } else if (id == ID_CANCEL || id == DLG_IDCANCEL) {
          b.end(0);
        }
        return true;
      default:
        return false;
    }
  });
  close_pages();
  if (result == 1) siyo_save(st);
  dlg_focus_back(slot);
  return 0;
}
