// Projects, master sets and backup: folder-level operations over the catalogue.
#include <strings.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/recfile/claims.h"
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

// Copy file src into the stage as leaf through the copy hook, unless the folder already holds
// its bytes (with the plain copy, or no copy bound): an unchanged file is not written again.
// 0 when the stage's file is now a copy of src, the hook's failure otherwise.
int stage_copy(const std::string& src, const std::string& stage, const std::string& leaf, bool plain = false) {
  if (plain || hook_copy_plain()) {
    // A file that is there and cannot be read stops the copy (a missing source is left to
    // the copy, as ever).
    std::string a, b;
    if (!plat_file_read_all(src, a)) {
      if (errno != ENOENT) {
        comp_logf("%s: cannot be read (%s)\n", src.c_str(), plat_error_text(errno).c_str());
        return -1;
      }
    } else if (wfc_stage_read(stage, leaf, b)) {
      if (a == b) return 0;
    } else if (errno != ENOENT) {
      return -1;
    }
  }
  stage_copy_forget(stage, leaf);
  // The plain copy goes to the stage's name as spelled (no listing of the growing stage).
  if (plain || hook_copy_plain_bound()) return plat_file_copy_host(src, wfc_stage_path(stage, leaf)) == 0 ? 0 : -1;
  const std::string dst = stage + "\\" + leaf;
  return hook_lz_file_copy(src.c_str(), dst.c_str());
}

// The same for a copy into a project folder, which a new folder claims instead of syncing it:
// the copy can be made again from src.
int stage_copy_claimed(const std::string& src, const std::string& stage, const std::string& leaf) {
  const int r = stage_copy(src, stage, leaf);
  return r == 0 && !wfc_stage_copied(stage, leaf, src) ? -1 : r;
}

// Copy the catalogued files from folder src to the stage dst through the copy hook. 0 when
// every copy succeeded; -1 at the first failure (the stage is then dropped whole, so the
// later copies would be lost work).
int copy_catalogued(const std::string& src, const std::string& dst) {
  for (int i = 0; i < WFC_SLOTS; ++i) wfc_setfile(i);
  for (int i = 0; i < WFC_SLOTS; ++i) {
    if (!wfc_cat_find(i)) continue;
    const std::string leaf = cat_name(i) + ".DAT";
    if (stage_copy_claimed(src + "\\" + leaf, dst, leaf) != 0) {
      fault_log(src + "\\" + leaf + ": copy failed");
      return -1;
    }
  }
  return 0;
}

}  // namespace

int wfc_project_make(int16_t n, int16_t m) {
  std::string dir = project_dir(n);
  if (dir.empty() || !master_set_valid(m)) {
    errno = 0;
    fault_log("project " + std::to_string(n) + " / master set " + std::to_string(m) + " cannot be made");
    return -1;
  }
  wfc_closeall();
  const std::string set = zmast() + "\\m" + std::to_string(m);
  wfc_folder_settle(set);
  int result = wfc_folder_staged(dir, [&](const std::string& stage) {
    // The pile masters: a missing one is left to the programs that read it, one that is
    // there and does not copy is a failure.
    for (const char* pile : {"FTPMAS.DAT", "FTPMAS2.DAT"}) {
      if (stage_copy_claimed(zmast() + "\\" + pile, stage, pile) != 0 && plat_exists(zmast() + "\\" + pile)) {
        fault_log("Copy Error: " + zmast() + "\\" + pile + " cannot be copied into the project");
        return -1;
      }
    }
    // A master the catalogue lists is named as the catalogue spells it (as the file the
    // programs make of it would be), whatever the master set's spelling.
    std::map<std::string, std::string> spelled;
    for (int i = 0; i < WFC_SLOTS; ++i) {
      if (!wfc_cat_find(i) || wfc_cat_in_use(i) != i) continue;
      std::string key = cat_name(i);
      std::transform(key.begin(), key.end(), key.begin(), ascii_upper);
      spelled.emplace(key, cat_name(i));
    }
    for (const char* name : kMasters) {
      std::string key = name;
      std::transform(key.begin(), key.end(), key.begin(), ascii_upper);
      const auto cat = spelled.find(key);
      const std::string leaf = (cat != spelled.end() ? cat->second : std::string(name)) + ".DAT";
      if (stage_copy_claimed(set + "\\" + name + ".DAT", stage, leaf) != 0) {
        // Named with the file and why: a master the set lacks, or one that does not copy.
        const std::string src = set + "\\" + name + ".DAT";
        const bool there = plat_exists(src);
        const std::string what = "Copy Error: " + src + (there ? " cannot be copied into the project" : " is missing");
        if (!there) errno = 0;
        fault_log(what);
        return -1;
      }
    }
    // Every other catalogued file that does not exist gets an empty file with its header (the
    // masters are copied first, so that none is written twice). A name the catalogue lists
    // twice is made through the number its programs use. The names are listed once; a
    // missing one is then made as spelled.
    std::vector<std::string> held = wfc_stage_names(stage);
    for (std::string& h : held) std::transform(h.begin(), h.end(), h.begin(), ascii_upper);
    std::sort(held.begin(), held.end());
    for (int i = 0; i < WFC_SLOTS; ++i) {
      if (!wfc_cat_find(i) || wfc_cat_in_use(i) != i) continue;
      const std::string leaf = cat_name(i) + ".DAT";
      std::string key = leaf;
      std::transform(key.begin(), key.end(), key.begin(), ascii_upper);
      if (std::binary_search(held.begin(), held.end(), key)) continue;
      // Missing from the listing: made new, with no look for a file it would replace.
      const std::string host = plat_host_path_as(stage, leaf), bytes = empty_header(i);
      if (!plat_file_write_new_host(host, bytes) && (errno != EEXIST || !plat_file_replace_host(host, bytes))) {
        fault_log(cat_name(i) + " File Open Error");
        return -1;
      }
      wfc_stage_header_only(stage, leaf);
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
  const std::string gone = wfc_stage_of(dir);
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
  for (const char* known : {"CHECK.TXT", kClaimName, kCopiesName}) drop(gone + "\\" + known);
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
  const std::string leaf = std::string(e->name) + ".DAT";
  // A file that already holds these bytes is not staged: it stays as it is.
  if (std::string now; wfc_stage_read(folder, leaf, now)) {
    if (now == bytes) return 0;
  } else if (errno != ENOENT) {
    return -1;
  }
  stage_copy_forget(folder, leaf);
  if (!plat_file_replace_host(wfc_stage_path(folder, leaf), bytes)) {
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
      const std::string leaf = cat_name(i) + ".DAT";
      const std::string a = src + "\\" + leaf;
      const bool ok = plat_exists(a) ? stage_copy_claimed(a, stage, leaf) == 0 : wfc_stage_remove(stage, leaf);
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
  if (direction == 0 && wfc_folder_settle(set) < 0) return -1;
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
  // A set (or project) whose own staged operation a killed run left is whole first.
  wfc_folder_settle(from);
  return wfc_folder_staged(to, [&](const std::string& stage) {
    for (int i = 0; i < WFC_SLOTS; ++i) {
      if (!(catalogue[i].flags & WFC_CATALOGUED)) continue;
      const std::string leaf = std::string(catalogue[i].name, strnlen(catalogue[i].name, 16)) + ".DAT";
      if (plat_exists(from + "\\" + leaf) && stage_copy(from + "\\" + leaf, stage, leaf, true) != 0) {
        comp_logf("%s\\%s: copy failed\n", from.c_str(), leaf.c_str());
        return -1;
      }
    }
    // A backup set is marked by its KOBU.WBD, naming the folder it was taken from.
    std::string wbd;
    if (mode == 1 && !(wfc_stage_read(stage, "KOBU.WBD", wbd) && wbd == from + "\r\n") &&
        !plat_file_replace(stage + "\\KOBU.WBD", from + "\r\n")) {
      comp_logf("%s\\KOBU.WBD: cannot be written\n", to.c_str());
      return -1;
    }
    return 0;
  });
}
