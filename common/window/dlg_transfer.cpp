#include "common/window/dlg_transfer.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

#include "common/recfile/recfile.h"
#include "common/recfile/records/masters.h"
#include "common/window/dlg_util.h"
#include "common/window/win_dialogs.h"
#include "common/window/win_slot.h"
#include "toolkit/dialog.h"
#include "platform/plat_path.h"
#include "platform/plat_text.h"

namespace {

constexpr int kFirstBox = 1016;
enum { ID_SOURCE = 1096, ID_ALL = 1099, ID_NONE = 1100, ID_MASTER_ALL = 1123,
       ID_MASTER_NONE = 1124, ID_SET_LIST = 1128 };

// Dialog 124: files of the entries (box id - 1016); entries 14 to 17 are hidden boxes.
constexpr int kListEntries = 33;
constexpr int kListLast = 13, kMasterFirst = 18;
constexpr int kPileEntry = 24;
const char* const kListFiles[kListEntries] = {
    "WLIST",    "KLIST2X4", "GLIST",     "SLIST",     "TLIST",     "SLKL",      "ALOD",
    "CTLST",    "WKLIST",   "WK_DODAI",  "WK_2JIZAI", "WK_TRUSS",  "OHAN_INP",  "BOX_INP",
    nullptr,    nullptr,    nullptr,     nullptr,     "MCONC",     "MTETSU",    "MLOAD",
    "MLWLL",    "MLGIR",    "MHIWLL",    "FTPMAS",    "MSLBDL",    "WK_KYODO",  "WK_KDKEI",
    "WK_KGTAI", "WK_MENSEN", "WK_SUNPO", "WK_SEINO",  "WK_KANA"};

// Dialog 125: entry 6 (SISIN_MAST) has a hidden box and is never transferred.
constexpr int kMasterEntries = 17;
constexpr int kNeverEntry = 6;
const char* const kMasterFiles[kMasterEntries] = {
    "MCONC",    "MTETSU",   "MLOAD",     "MLWLL",    "MLGIR",    "MHIWLL",
    "SISIN_MAST", "MSLBDL", "WK_KYODO",  "WK_KDKEI", "WK_KGTAI", "WK_MENSEN",
    "WK_SUNPO", "WK_SEINO", "WK_KANA",   "WLIST",    "SLIST"};

// Ticks live for the process; each opening clears them.
std::array<uint8_t, kListEntries> g_list_ticks;
std::array<uint8_t, kMasterEntries> g_master_ticks;
std::vector<int> g_list_projects;  // list position -> project number

std::string project_folder(int n) {
  char buf[160];
  return wfc_project_dir(n, buf, sizeof buf) ? std::string(buf) : std::string();
}

std::string master_set_folder(int m) {
  char inst[160];
  wfc_install_dir(inst, sizeof inst);
  return std::string(inst) + "\\zmast\\m" + std::to_string(m);
}

// One file copy through the hook; a failure is reported with the entry's file name.
bool copy_file(const std::string& from_dir, const std::string& to_dir, const char* file,
               const char* reported) {
  std::string leaf = std::string("\\") + file + ".DAT";
  if (hook_lz_file_copy((from_dir + leaf).c_str(), (to_dir + leaf).c_str()) == 0) return true;
  char msg[64];
  plat_snprintf(msg, sizeof msg, sj("転送失敗[%s.dat]\n"), reported);
  mbox_warn(msg);
  return false;
}

// The five lines of the master-set lists: "%2d | %s" with the set's name, or the default
// text when the set has no readable name.
void fill_master_sets(dlg_box& b, int id) {
  for (int m = 1; m <= MASTER_SET_COUNT; ++m) {
    std::string name;
    bool readable = false;
    char line[PROJECT_NAME_SLOT + 16];
    if (wkibo_name_read(master_set_folder(m) + "\\WKIBO.DAT", name, &readable) && readable)
      plat_snprintf(line, sizeof line, "%2d | %s", m, name.c_str());
    else
      plat_snprintf(line, sizeof line, sj("標準マスター[%d]"), m);
    b.add_item(id, line);
  }
  b.set_sel(id, 0);
}

void set_range(dlg_box& b, uint8_t* ticks, int first, int last, int on) {
  for (int e = first; e <= last; ++e) {
    ticks[e] = static_cast<uint8_t>(on);
    b.set_check(kFirstBox + e, on);
  }
}

void list_transfer(int source) {
  if (source == wfc_env.project) {
    mbox_warn(sj("同じ物件です"));
    return;
  }
  std::string from = project_folder(source), to = project_folder(wfc_env.project);
  if (from.empty() || to.empty()) return;
  // Streams still open on the current project would write their old headers over the copies.
  wfc_closeall();
  for (int e = 0; e < kListEntries; ++e) {
    if (!g_list_ticks[e] || !kListFiles[e]) continue;
    if (!copy_file(from, to, kListFiles[e], kListFiles[e])) return;
    if (e == kPileEntry && !copy_file(from, to, "FTPMAS2", kListFiles[e])) return;
  }
}

void master_transfer(int m) {
  if (!mbox_yesno(sj("この物件のマスターを標準マスターにしていいですか？"))) return;
  std::string from = project_folder(wfc_env.project);
  if (from.empty() || m < 1 || m > MASTER_SET_COUNT) return;
  // Header counts still held by open streams reach the files first.
  wfc_closeall();
  std::string to = master_set_folder(m);
  for (int e = 0; e < kMasterEntries; ++e) {
    if (e == kNeverEntry || !g_master_ticks[e]) continue;
    if (!copy_file(from, to, kMasterFiles[e], kMasterFiles[e])) return;
  }
}

// Runs dialog 124 or 125: init fills it, other takes the clicks on its boxes and selection
// buttons, ok carries out the transfer; OK and Cancel close it and the focus goes back to the
// window of slot 0. Returns 0.
int transfer_modal(const char* name, void (*init)(dlg_box&), void (*other)(dlg_box&, int),
                   void (*ok)(dlg_box&)) {
  win_dialogs_load();
  dlg_modal(name, [&](dlg_box& b, dlg_msg m, int id, int) {
    if (m == DLG_INIT) {
      init(b);
      return true;
    }
    if (m != DLG_COMMAND) return false;
    if (id == DLG_IDOK) {
      ok(b);
      b.end(1);
    } else if (id == DLG_IDCANCEL) {
      b.end(0);
    } else {
      other(b, id);
    }
    return true;
  });
  dlg_focus_back(0);
  return 0;
}

}  // namespace

bool wkibo_name_read(const std::string& path, std::string& name, bool* readable) {
  name.clear();
  if (readable) *readable = false;
  FILE* f = plat_fopen(path, "rb");
  if (!f) return false;
  wfc_slot_rec h;
  wkibo_rec r;
  bool ok = std::fread(&h, sizeof h, 1, f) == 1 && std::fread(&r, sizeof r, 1, f) == 1 &&
            h.recsize == static_cast<int32_t>(sizeof r) && h.offset == WFC_HEADER;
  std::fclose(f);
  if (!ok) return true;
  name = dlg_field_text(r.name, sizeof r.name);
  if (readable) *readable = true;
  return true;
}

int project_name_scan(uint8_t* flags, char (*names)[PROJECT_NAME_SLOT]) {
  wfc_ini_read();
  int found = 0;
  for (int n = PROJECT_FIRST; n <= PROJECT_LAST; ++n) {
    std::string dir = project_folder(n), name;
    bool opened = !dir.empty() && wkibo_name_read(dir + "\\WKIBO.DAT", name);
    flags[n - 1] = opened ? 1 : 0;
    if (!opened) continue;
    ++found;
    std::memcpy(names[n - 1], name.c_str(), name.size() + 1);
  }
  return found;
}

int list_copy_dlg() {
  return transfer_modal(
      "124",
      [](dlg_box& b) {
        static uint8_t flags[PROJECT_LAST];
        static char names[PROJECT_LAST][PROJECT_NAME_SLOT];
        g_list_projects.clear();
        if (project_name_scan(flags, names) > 0) {
          for (int n = PROJECT_FIRST; n <= PROJECT_LAST; ++n) {
            if (!flags[n - 1]) continue;
            char line[PROJECT_NAME_SLOT + 16];
            plat_snprintf(line, sizeof line, "[%3d]  %s", n, names[n - 1]);
            b.add_item(ID_SOURCE, line);
            g_list_projects.push_back(n);
          }
        }
        g_list_ticks.fill(0);
        b.set_sel(ID_SOURCE, 0);
      },
      [](dlg_box& b, int id) {
        if (id >= kFirstBox && id < kFirstBox + kListEntries) {
          int e = id - kFirstBox;
          if (kListFiles[e]) g_list_ticks[e] = static_cast<uint8_t>(!g_list_ticks[e]);
        } else if (id == ID_ALL || id == ID_NONE) {
          set_range(b, g_list_ticks.data(), 0, kListLast, id == ID_ALL);
        } else if (id == ID_MASTER_ALL || id == ID_MASTER_NONE) {
          set_range(b, g_list_ticks.data(), kMasterFirst, kListEntries - 1, id == ID_MASTER_ALL);
        }
      },
      [](dlg_box& b) {
        int at = b.sel(ID_SOURCE);
        if (at >= 0 && at < static_cast<int>(g_list_projects.size()))
          list_transfer(g_list_projects[at]);
      });
}

int master_copy_dlg() {
  return transfer_modal(
      "125",
      [](dlg_box& b) {
        g_master_ticks.fill(0);
        fill_master_sets(b, ID_SOURCE);
      },
      [](dlg_box& b, int id) {
        if (id >= kFirstBox && id < kFirstBox + kMasterEntries) {
          int e = id - kFirstBox;
          g_master_ticks[e] = static_cast<uint8_t>(!g_master_ticks[e]);
        } else if (id == ID_ALL || id == ID_NONE) {
          set_range(b, g_master_ticks.data(), 0, kMasterEntries - 1, id == ID_ALL);
        }
      },
      [](dlg_box& b) { master_transfer(b.sel(ID_SOURCE) + 1); });
}

int master_select_dlg() {
  win_dialogs_load();
  return dlg_modal("126", [](dlg_box& b, dlg_msg m, int id, int) {
    if (m == DLG_INIT) {
      fill_master_sets(b, ID_SET_LIST);
      return true;
    }
    if (m != DLG_COMMAND) return false;
    if (id == DLG_IDOK) {
      int at = b.sel(ID_SET_LIST);
      b.end(at >= 0 ? at + 1 : -1);
    } else if (id == DLG_IDCANCEL) {
      b.end(-1);
    }
    return true;
  });
}
