// Projects, master sets and backup: folder-level operations over the catalogue.
#include <cstring>
#include <string>

#include "common/recfile/recfile.h"
#include "platform/plat_path.h"
#include "platform/plat_text.h"

namespace {

// The 31 master files of a new project, in copy order.
const char* const kMasters[] = {
    "Cdk",     "Cski",     "Ftkyopi",  "Gdxy",     "Ghan",     "Gr_prs",    "Hoke",     "Jis_k",
    "MCONC",   "MHIWLL",   "MLGIR",    "MLOAD",    "MLWLL",    "MSLBDL",    "MTETSU",   "Our_k",
    "Slist",   "Sl_go",    "Snows",    "WK_KANA",  "WK_KDKEI", "WK_KGTAI",  "WK_KYODO", "WK_MENSEN",
    "WK_SEINO", "WK_SUNPO", "Wkhan",   "Wlist",    "Klist2x4", "lamina",    "clt"};

const char* const kStandardExtra[] = {"SISIN_MAST", "WK_KYODO", "WK_KDKEI", "WK_KGTAI",
                                      "WK_MENSEN",  "WK_SUNPO", "WK_SEINO", "WKLIST"};

std::string project_dir(int n) {
  char buf[160];
  return wfc_project_dir(n, buf, sizeof buf) ? std::string(buf) : std::string();
}

std::string zmast() {
  char inst[128];
  wfc_install_dir(inst, sizeof inst);
  return std::string(inst) + "\\zmast";
}

std::string cat_name(int n) {
  const wfc_cat_entry* e = wfc_cat_find(n);
  return e ? e->name : "";
}

bool is_standard_master(const std::string& name) {
  if (!name.empty() && (name[0] == 'M' || name[0] == 'm')) return true;
  for (const char* s : kStandardExtra)
    if (name == s) return true;
  return false;
}

bool master_set_valid(int m) { return m >= 1 && m <= 5; }

}  // namespace

int wfc_project_make(int16_t n, int16_t m) {
  std::string dir = project_dir(n);
  if (dir.empty() || !master_set_valid(m)) {
    comp_logf("project %d / master set %d cannot be made\n", n, m);
    return -1;
  }
  plat_mkdir(dir);
  wfc_project_set(n);
  for (int i = 0; i < WFC_SLOTS; ++i) wfc_open(i);
  wfc_closeall();
  hook_lz_file_copy((zmast() + "\\FTPMAS.DAT").c_str(), (dir + "\\FTPMAS.DAT").c_str());
  hook_lz_file_copy((zmast() + "\\FTPMAS2.DAT").c_str(), (dir + "\\FTPMAS2.DAT").c_str());
  std::string set = zmast() + "\\m" + std::to_string(m);
  for (const char* name : kMasters) {
    if (hook_lz_file_copy((set + "\\" + name + ".DAT").c_str(), (dir + "\\" + name + ".DAT").c_str()) != 0) {
      comp_log("Copy Error\n");
      break;
    }
  }
  return 0;
}

int wfc_project_del(int16_t n) {
  std::string dir = project_dir(n);
  if (dir.empty()) return -1;
  for (int i = 0; i < WFC_SLOTS; ++i) {
    wfc_setfile(i);
    if (wfc_cat_find(i)) plat_remove(dir + "\\" + cat_name(i) + ".DAT");
  }
  for (const char* extra : {"Error", "JERR", "CERR", "FTPMAS", "FTPMAS2", "FTPLST"})
    plat_remove(dir + "\\" + extra + ".DAT");
  plat_remove(dir + "\\CHECK.TXT");
  plat_rmdir(dir);
  return 0;
}

int wfc_project_copy(int16_t a, int16_t b) {
  std::string src = project_dir(a), dst = project_dir(b);
  if (src.empty() || dst.empty()) return -1;
  plat_mkdir(dst);
  int result = 0;
  for (int i = 0; i < WFC_SLOTS; ++i) {
    wfc_setfile(i);
    if (!wfc_cat_find(i)) continue;
    std::string f = "\\" + cat_name(i) + ".DAT";
    if (hook_lz_file_copy((src + f).c_str(), (dst + f).c_str()) != 0) result = -1;
  }
  return result;
}

int wfc_master_copy(int16_t m, int16_t p, int16_t direction) {
  std::string proj = project_dir(p);
  if (proj.empty() || !master_set_valid(m)) return -1;
  plat_mkdir(proj);
  std::string set = zmast() + "\\m" + std::to_string(m);
  int result = 0;
  for (int i = 0; i < WFC_SLOTS; ++i) {
    wfc_setfile(i);
    if (!wfc_cat_find(i)) continue;
    std::string f = "\\" + cat_name(i) + ".DAT";
    int r = direction == 0 ? hook_lz_file_copy((set + f).c_str(), (proj + f).c_str())
                           : hook_lz_file_copy((proj + f).c_str(), (set + f).c_str());
    if (r != 0) result = -1;
  }
  return result;
}

int wfc_master_save() {
  if (!mbox_yesno(sj("この物件のマスターを標準マスターにしていいですか？"))) return 0;
  wfc_closeall();
  std::string proj = project_dir(wfc_env.project);
  if (proj.empty()) return -1;
  int result = 0;
  for (int i = 0; i < WFC_SLOTS; ++i) {
    wfc_setfile(i);
    if (!wfc_cat_find(i) || !is_standard_master(cat_name(i))) continue;
    std::string f = "\\" + cat_name(i) + ".DAT";
    if (hook_lz_file_copy((proj + f).c_str(), (zmast() + f).c_str()) != 0) {
      comp_log("Copy Error\n");
      result = -1;
    }
  }
  return result;
}

int wfc_backup(int16_t mode, int16_t d) {
  char chosen[512];
  if (mode == 0) {
    wfc_closeall();
    std::string src = project_dir(d);
    if (src.empty()) return -1;
    if (!mbox_yesno(sj("保存する場所を指定してください\nフロッピーの場合は１枚目を入れてください")))
      return -1;
    if (!wfc_file_dlg(sj("保存先データ(KOBU.WBD) "), "KOBU.WBD", chosen, sizeof chosen)) return -1;
    // The folder that holds the chosen file.
    std::string folder = plat_path_parent(chosen);
    char target[600];
    plat_snprintf(target, sizeof target, "%s\\zd%03d", folder.c_str(), d);
    wfc_slot_rec* cat = wfc_slot_table();
    hook_backup_restore(1, cat, src.c_str(), target);
    return 0;
  }
  if (mode == 1) {
    wfc_closeall();
    std::string dst = project_dir(d);
    if (dst.empty()) return -1;
    if (!wfc_file_dlg(sj("復元元データ(KOBU.WBD) "), "KOBU.WBD", chosen, sizeof chosen)) return -1;
    std::string path = chosen;
    size_t at = std::string::npos;
    for (size_t i = 0; i + 1 < path.size(); ++i) {
      if ((path[i] == 'Z' && path[i + 1] == 'D') || (path[i] == 'z' && path[i + 1] == 'd')) {
        at = i;
        break;
      }
    }
    if (at == std::string::npos) return -1;
    std::string src = path.substr(0, at + 5 < path.size() ? at + 5 : path.size());
    hook_backup_restore(0, wfc_slot_table(), src.c_str(), dst.c_str());
    return 0;
  }
  return 0;
}
