// Projects, master sets and backup: folder-level operations over the catalogue.
#include <strings.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "common/recfile/recfile.h"
#include "platform/plat_file.h"
#include "platform/plat_path.h"
#include "platform/plat_script.h"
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

char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

constexpr int kMasterSets = 5;  // master sets m1 to m5

bool master_set_valid(int m) { return m >= 1 && m <= kMasterSets; }

// The folder beside dir where a folder operation is staged.
std::string stage_of(const std::string& dir) {
  return plat_path_parent(dir) + "\\." + plat_path_leaf(dir) + ".kobustage";
}

// A folder operation's failure into the run log with the cause the system gave, which also
// becomes the run's cause (what a program that stops on it names).
void fault_log(const std::string& what) {
  const std::string line = errno ? what + " (" + plat_error_text(errno) + ")" : what;
  comp_logf("%s\n", line.c_str());
  plat_cause_note(line);
}

// The header of an empty work file of catalogue number n, as closing it writes it.
std::string empty_header(int n) {
  const wfc_cat_entry* e = wfc_cat_find(n);
  wfc_slot_rec h{};
  std::memcpy(h.name, e->name, std::min(sizeof h.name, std::strlen(e->name)));
  h.recsize = e->recsize;
  h.offset = WFC_HEADER;
  h.capacity = e->capacity;
  h.flags = WFC_CATALOGUED | WFC_OPEN;
  return std::string(reinterpret_cast<const char*>(&h), sizeof h);
}

// Copy the catalogued files from folder src to the stage dst through the copy hook. 0 when
// every copy succeeded; -1 at the first failure (the stage is then dropped whole, so the
// later copies would be lost work).
int copy_catalogued(const std::string& src, const std::string& dst) {
  for (int i = 0; i < WFC_SLOTS; ++i) wfc_setfile(i);
  for (int i = 0; i < WFC_SLOTS; ++i) {
    if (!wfc_cat_find(i)) continue;
    std::string f = "\\" + cat_name(i) + ".DAT";
    if (hook_lz_file_copy((src + f).c_str(), (dst + f).c_str()) != 0) {
      fault_log(src + f + ": copy failed");
      return -1;
    }
  }
  return 0;
}

}  // namespace

// A folder operation done on a stage beside dir: the stage starts as second names (links) of
// dir's files, so that dir stays untouched and unchanged files cost nothing; fill changes the
// stage (each file replaced whole); when fill returns 0 the stage takes dir's place in one
// step, otherwise it is dropped. 0 when dir is now the filled stage, -1 (dir as before).
int wfc_folder_staged(const std::string& dir,
                      const std::function<int(const std::string& stage)>& fill) {
  const std::string stage = stage_of(dir);
  plat_remove_tree(stage);  // left by a process that was ended part-way
  if (!plat_mkdir(stage)) {
    fault_log(dir + ": the folder cannot be staged");
    return -1;
  }
  int result = 0;
  if (plat_is_dir(dir)) {
    for (const std::string& name : plat_list_dir(dir)) {
      const std::string from = dir + "\\" + name;
      if (plat_file_is_temp(name)) continue;
      // The stage is new and empty: each listed name is linked as spelled.
      if (!plat_is_regular(from) ||
          !plat_link_host(plat_host_path_as(dir, name), plat_host_path_as(stage, name))) {
        fault_log(from + ": cannot be staged");
        result = -1;
      }
    }
  }
  if (result == 0) {
    plat_sync_defer(true);
    result = fill(stage);
    plat_sync_defer(false);
  }
  if (result == 0 && !plat_dir_swap_in(stage, dir)) {
    fault_log(dir + ": the new folder cannot take its place");
    result = -1;
  }
  plat_remove_tree(stage);  // the old folder after a swap, or the dropped stage
  return result;
}

int wfc_project_make(int16_t n, int16_t m) {
  std::string dir = project_dir(n);
  if (dir.empty() || !master_set_valid(m)) {
    comp_logf("project %d / master set %d cannot be made\n", n, m);
    return -1;
  }
  wfc_closeall();
  const std::string set = zmast() + "\\m" + std::to_string(m);
  int result = wfc_folder_staged(dir, [&](const std::string& stage) {
    // Every catalogued file that does not exist gets an empty file with its header. A name
    // the catalogue lists twice is made through the number its programs use. The stage's
    // names are listed once; a missing one is then made as spelled.
    std::vector<std::string> held = plat_list_dir(stage);
    for (std::string& h : held) std::transform(h.begin(), h.end(), h.begin(), ascii_upper);
    std::sort(held.begin(), held.end());
    for (int i = 0; i < WFC_SLOTS; ++i) {
      if (!wfc_cat_find(i) || wfc_cat_in_use(i) != i) continue;
      const std::string leaf = cat_name(i) + ".DAT";
      std::string key = leaf;
      std::transform(key.begin(), key.end(), key.begin(), ascii_upper);
      if (std::binary_search(held.begin(), held.end(), key)) continue;
      if (!plat_file_replace_host(plat_host_path_as(stage, leaf), empty_header(i))) {
        fault_log(cat_name(i) + " File Open Error");
        return -1;
      }
    }
    // The pile masters: a missing one is left to the programs that read it, one that is
    // there and does not copy is a failure.
    for (const char* pile : {"\\FTPMAS.DAT", "\\FTPMAS2.DAT"}) {
      if (hook_lz_file_copy((zmast() + pile).c_str(), (stage + pile).c_str()) != 0 &&
          plat_exists(zmast() + pile)) {
        comp_log("Copy Error\n");
        return -1;
      }
    }
    for (const char* name : kMasters) {
      if (hook_lz_file_copy((set + "\\" + name + ".DAT").c_str(),
                            (stage + "\\" + name + ".DAT").c_str()) != 0) {
        comp_log("Copy Error\n");
        return -1;
      }
    }
    return 0;
  });
  // The new project is current (the slots start from the catalogue), made or not.
  wfc_project_set(n);
  return result;
}

int wfc_project_del(int16_t n) {
  std::string dir = project_dir(n);
  if (dir.empty()) return -1;
  for (int i = 0; i < WFC_SLOTS; ++i) wfc_setfile(i);
  if (!plat_is_dir(dir)) return 0;
  // The folder leaves its place in one step; the known files go, and a folder that still
  // holds others (the user's own files) comes back with them.
  const std::string gone = stage_of(dir);
  plat_remove_tree(gone);
  if (!plat_rename(dir, gone)) {
    comp_logf("%s: the project cannot be deleted\n", dir.c_str());
    return -1;
  }
  // A known file that will not go keeps the folder out of its place: brought back, it would
  // be a project with files missing.
  bool removed = true;
  auto drop = [&](const std::string& f) {
    if (plat_exists(f) && !plat_remove(f)) removed = false;
  };
  for (int i = 0; i < WFC_SLOTS; ++i)
    if (wfc_cat_find(i)) drop(gone + "\\" + cat_name(i) + ".DAT");
  for (const char* extra : {"Error", "JERR", "CERR", "FTPMAS", "FTPMAS2", "FTPLST"})
    drop(gone + "\\" + extra + ".DAT");
  drop(gone + "\\CHECK.TXT");
  for (const std::string& name : plat_list_dir(gone))
    if (plat_file_is_temp(name)) drop(gone + "\\" + name);
  if (plat_rmdir(gone)) return removed ? 0 : -1;
  // Only the user's own files bring the folder back.
  if (!removed || plat_list_dir(gone).empty()) {
    comp_logf("%s: deleted, but files of it are left in %s\n", dir.c_str(), gone.c_str());
    return -1;
  }
  if (!plat_rename(gone, dir)) {
    comp_logf("%s: deleted; the other files in it are left in %s\n", dir.c_str(), gone.c_str());
    return -1;
  }
  return 0;
}

namespace {

// A temporary of a whole-file write whose writer has ended, or one of the "<name>.tmp" files
// that the print and the settings writes of earlier versions left ("PRINT001.PDF.tmp").
bool left_over(const std::string& name) {
  if (plat_file_temp_orphaned(name)) return true;
  if (name.size() < 9 || strcasecmp(name.c_str() + name.size() - 4, ".tmp") != 0) return false;
  const char* kind = name.c_str() + name.size() - 8;
  return strncasecmp(kind, ".PDF", 4) == 0 || strncasecmp(kind, ".INI", 4) == 0;
}

// Removes what ended runs left in folder dir; the count.
int sweep(const std::string& dir) {
  int removed = 0;
  for (const std::string& name : plat_list_dir(dir))
    if (left_over(name) && plat_remove(dir + "\\" + name)) ++removed;
  if (removed > 0) comp_logf("%s: %d temporary files of an ended run removed\n", dir.c_str(), removed);
  return removed;
}

}  // namespace

int wfc_project_sweep() {
  const std::string dir = project_dir(wfc_env.project);
  if (dir.empty()) return 0;
  // This process's own whole-file writes are put in place first: their temporaries are not
  // left over.
  wfc_closeall();
  return sweep(dir);
}

int wfc_install_sweep() {
  char windir[50];
  wfc_windir(windir);
  int removed = sweep(windir);
  // The installation folder once the settings chain has named it.
  if (wfc_env.folder[0] && wfc_env.drive[0]) {
    char inst[128];
    wfc_install_dir(inst, sizeof inst);
    removed += sweep(inst);
  }
  return removed;
}

int wfc_stage_write(const std::string& folder, int n, const void* records, int32_t count) {
  const wfc_cat_entry* e = wfc_cat_find(n);
  if (!e || count < 0 || (count > 0 && !records)) return -1;
  wfc_slot_rec h{};
  std::memcpy(h.name, e->name, std::min(sizeof h.name, std::strlen(e->name)));
  h.recsize = e->recsize;
  h.count = static_cast<uint32_t>(count);
  h.offset = WFC_HEADER;
  h.capacity = e->capacity;
  h.flags = WFC_CATALOGUED | WFC_OPEN;
  std::string bytes(reinterpret_cast<const char*>(&h), sizeof h);
  if (count > 0)
    bytes.append(static_cast<const char*>(records), static_cast<size_t>(count) * static_cast<size_t>(e->recsize));
  const std::string path = folder + "\\" + e->name + ".DAT";
  // A stage's file that already holds these bytes (the link to the folder's own file) stays:
  // the stage is synced whole before it takes the folder's place, links included.
  if (std::string now; plat_file_size(path) == static_cast<int64_t>(bytes.size()) &&
                       plat_file_read_all(path, now) && now == bytes)
    return 0;
  if (!plat_file_replace(path, bytes)) {
    comp_logf("%s write error (%s)\n", e->name, plat_error_text(errno).c_str());
    return -1;
  }
  return 0;
}

int wfc_project_restore(int16_t from, int16_t to) {
  const std::string src = project_dir(from), dst = project_dir(to);
  if (src.empty() || dst.empty()) return -1;
  wfc_closeall();
  const int r = wfc_folder_staged(dst, [&](const std::string& stage) {
    for (int i = 0; i < WFC_SLOTS; ++i) {
      if (!wfc_cat_find(i)) continue;
      const std::string leaf = "\\" + cat_name(i) + ".DAT";
      const std::string a = src + leaf, b = stage + leaf;
      const bool ok = plat_exists(a) ? hook_lz_file_copy(a.c_str(), b.c_str()) == 0 : !plat_exists(b) || plat_remove(b);
      if (!ok) {
        comp_logf("%s cannot be brought to %s\n", a.c_str(), dst.c_str());
        return -1;
      }
    }
    return 0;
  });
  for (int i = 0; i < WFC_SLOTS; ++i) wfc_setfile(i);
  return r;
}

int wfc_project_copy(int16_t a, int16_t b) {
  std::string src = project_dir(a), dst = project_dir(b);
  if (src.empty() || dst.empty()) return -1;
  return wfc_folder_staged(dst,
                           [&](const std::string& stage) { return copy_catalogued(src, stage); });
}

int wfc_master_copy(int16_t m, int16_t p, int16_t direction) {
  std::string proj = project_dir(p);
  if (proj.empty() || !master_set_valid(m)) return -1;
  std::string set = zmast() + "\\m" + std::to_string(m);
  if (direction == 0)
    return wfc_folder_staged(
        proj, [&](const std::string& stage) { return copy_catalogued(set, stage); });
  plat_mkdir(proj);
  if (!plat_is_dir(set)) {  // the master-set folder is not created
    comp_logf("%s: no master set\n", set.c_str());
    return -1;
  }
  return wfc_folder_staged(set,
                           [&](const std::string& stage) { return copy_catalogued(proj, stage); });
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
    // The hook's own failure is passed on (the input program's reports it itself and gives 0).
    return hook_backup_restore(1, cat, src.c_str(), target) == 0 ? 0 : -1;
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
    return hook_backup_restore(0, wfc_slot_table(), src.c_str(), dst.c_str()) == 0 ? 0 : -1;
  }
  return 0;
}

int wfc_plain_backup_restore(int mode, const wfc_slot_rec* catalogue, const char* src,
                             const char* dst) {
  const std::string from = src, to = dst;
  return wfc_folder_staged(to, [&](const std::string& stage) {
    for (int i = 0; i < WFC_SLOTS; ++i) {
      if (!(catalogue[i].flags & WFC_CATALOGUED)) continue;
      const std::string f = "\\" + std::string(catalogue[i].name, strnlen(catalogue[i].name, 16)) + ".DAT";
      if (plat_exists(from + f) && plat_file_copy(from + f, stage + f) != 0) {
        comp_logf("%s%s: copy failed\n", from.c_str(), f.c_str());
        return -1;
      }
    }
    // A backup set is marked by its KOBU.WBD, naming the folder it was taken from.
    if (mode == 1 && !plat_file_replace(stage + "\\KOBU.WBD", from + "\r\n")) {
      comp_logf("%s\\KOBU.WBD: cannot be written\n", to.c_str());
      return -1;
    }
    return 0;
  });
}
