// Migration of older projects: the opening list, the warnings record and the version steps.
#include <cstring>
#include <string>
#include <vector>

#include "common/recfile/recfile.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/siyo.h"
#include "input/shell/shell.h"
#include "platform/plat_path.h"

namespace {

// Change every record of a file and write them back (nothing when they cannot be read).
template <class T, class F>
void each_record(int file, F change) {
  std::vector<T> rows = wfc_read_all<T>(file);
  if (rows.empty()) return;
  for (T& r : rows) change(r);
  wfc_writ(file, 0, static_cast<int32_t>(rows.size()), rows.data());
}

template <class T, class F>
void single_record(int file, F change) {
  T r;
  if (wfc_get(file, 0, r) != WFC_GET_OK) return;
  change(r);
  wfc_writ(file, 0, 1, &r);
}

std::string work_path(int file) {
  char dir[160];
  const wfc_cat_entry* e = wfc_cat_find(file);
  if (!e || !wfc_project_dir(wfc_env.project, dir, sizeof dir)) return "";
  return std::string(dir) + "\\" + e->name + ".DAT";
}

std::string whole_file(const std::string& win) {
  std::string bytes;
  if (FILE* f = plat_fopen(win, "rb")) {
    char buf[8192];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
    std::fclose(f);
  }
  return bytes;
}

void put_file(const std::string& win, const std::string& bytes) {
  if (FILE* f = plat_fopen(win, "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
}

// Replace the file behind `old_no` by records of the layout of `new_no` (the same file
// name). The old bytes are put back when the new records cannot be written.
template <class T>
int replace_file(int old_no, int new_no, const std::vector<T>& rows) {
  wfc_closeall();
  const std::string path = work_path(new_no);
  const std::string keep = whole_file(path);
  plat_remove(path);
  wfc_setfile(old_no);
  wfc_setfile(new_no);
  if (!rows.empty() && wfc_writ(new_no, 0, static_cast<int32_t>(rows.size()), rows.data()) < 0) {
    wfc_closeall();
    put_file(path, keep);
    wfc_setfile(new_no);
    comp_logf("%s: the converted records could not be written; the old file is kept\n",
              path.c_str());
    return -1;
  }
  wfc_closeall();
  return 0;
}

}  // namespace

int klist_migrate() {
  if (wfc_rcnt(WF_KLIST2X4) > 0) return 1;
  const std::vector<klist_old_rec> old = wfc_read_all<klist_old_rec>(WF_KLIST);
  for (size_t i = 0; i < old.size(); ++i) {
    klist2x4_rec r{};
    std::memcpy(r.name, old[i].name, sizeof r.name);
    r.count = old[i].count;
    r.weight = old[i].value_12;
    for (int j = 0; j < 5; ++j) {
      const int16_t* v = old[i].opening[j].value;
      klist_opening& o = r.opening[j];
      o.x = v[0];
      o.sill = v[1];
      o.width = v[2];
      o.height = v[3];
      o.group = v[4];
    }
    wfc_writ(WF_KLIST2X4, static_cast<int32_t>(i), 1, &r);
  }
  return 0;
}

int kw_warn_migrate(int16_t slot) {
  char dir[160];
  if (!wfc_project_dir(slot, dir, sizeof dir)) return 0;
  const std::string path = std::string(dir) + "\\KW_WARN.DAT";
  // Only the header and one record of the old form; a missing file is not created.
  if (plat_file_size(path) != WFC_HEADER + static_cast<int64_t>(sizeof(kw_warn336_rec))) return 0;
  wfc_closeall();
  wfc_setfile(WF_KW_WARN336);
  kw_warn336_rec old;
  if (wfc_rcnt(WF_KW_WARN336) != 1 || wfc_get(WF_KW_WARN336, 0, old) != WFC_GET_OK) {
    wfc_setfile(WF_KW_WARN336);
    return 0;
  }
  if (wfc_fclose(WF_KW_WARN336) != 0) return -1;
  kw_warn_rec w{};
  for (int j = 0; j < KW_WARNINGS_OLD; ++j) {
    w.flag[j] = old.flag[j];
    w.value[j] = old.value[j];
  }
  std::memcpy(reinterpret_cast<uint8_t*>(&w) + 644, old.tail, sizeof old.tail);
  replace_file(WF_KW_WARN336, WF_KW_WARN, std::vector<kw_warn_rec>{w});
  return 0;
}

int data_migrate(double v) {
  auto before = [v](double threshold) { return v < threshold + 0.001; };
  if (before(1.01)) {
    const std::vector<ki_gh_rec> zero(static_cast<size_t>(g_model.rcnt.nz > 1 ? g_model.rcnt.nz - 1 : 0));
    if (!zero.empty()) wfc_writ(WF_KI_GH, 0, static_cast<int32_t>(zero.size()), zero.data());
  }
  if (before(1.09)) {
    single_record<cdk_rec>(WF_CDK, [](cdk_rec& r) { r.short_formula = 0; });
    // The first-row bar counts move from the older fields. A record already in the current
    // form (a new project's masters) has nothing there and keeps its counts.
    each_record<mlgir_rec>(WF_MLGIR, [](mlgir_rec& r) {
      bool old_form = false;
      for (int16_t c : r.old_counts) old_form = old_form || c != 0;
      if (!old_form) return;
      for (int i = 0; i < 6; ++i) r.counts[2 * i] = r.old_counts[i];
    });
    single_record<ghan_rec>(WF_GHAN, [](ghan_rec& r) { r.bond_check = r.crack_test = 0; });
  }
  if (before(1.10))
    each_record<wklist_rec>(WF_WKLIST, [](wklist_rec& r) { r.factor[0] = r.factor[1] = 1.0f; });
  // The wall list in its 120-byte form, whatever the version. Only a file that exists is
  // looked at: opening the older form of a missing file would create it with that form's
  // header (120-byte records, capacity 1), which the wall list would then take over.
  char dir[128];
  const bool wall_file = wfc_project_dir(wfc_env.project, dir, sizeof dir) &&
                         plat_exists(std::string(dir) + "\\WLIST.DAT");
  if (wall_file && wfc_recsize(WF_WLIST120) == static_cast<int32_t>(sizeof(wlist120_rec))) {
    const std::vector<wlist120_rec> old = wfc_read_all<wlist120_rec>(WF_WLIST120);
    if (!old.empty()) {
      std::vector<wlist_rec> rows(old.size());
      for (size_t i = 0; i < old.size(); ++i) {
        std::memset(&rows[i], 0, sizeof rows[i]);
        std::memcpy(&rows[i], &old[i], sizeof old[i]);
        rows[i].copy_size = old[i].stud_size;
        rows[i].copy_grade = old[i].stud_grade;
      }
      replace_file(WF_WLIST120, WF_WLIST, rows);
    }
  }
  if (before(1.22)) {
    single_record<siyo_rec>(WF_SIYO, [](siyo_rec& r) { r.answer[16] = 0; });
    wkhan2_rec han;
    wfc_get(WF_WKHAN2, 0, han);  // zero when it cannot be read
    ftkyopi_rec kyo;
    wfc_get(WF_FTKYOPI, 0, kyo);
    single_record<webase2_rec>(WF_WEBASE2, [&](webase2_rec& r) {
      r.head.found_kind = han.head.strip_width > 0.0001f ? 0 : 1;
      const double mm = static_cast<double>(kyo.depth) * 1000 + 0.5;
      r.head.ftkyopi_mm = mm > -2e9 && mm < 2e9 ? static_cast<int32_t>(mm) : 0;
    });
    each_record<wlist_rec>(WF_WLIST, [](wlist_rec& r) { r.copy_plate = r.stud_grade; });
  }
  if (before(1.28)) {
    each_record<wlist_rec>(WF_WLIST, [](wlist_rec& r) {
      r.end_columns = 0;
      r.end_column = 1;
    });
    each_record<klist2x4_rec>(WF_KLIST2X4, [](klist2x4_rec& r) {
      for (klist_opening& o : r.opening) {
        o.not_in_wall = 0;
        o.clt_column = 1;
      }
    });
    clist_rec c{};
    std::memcpy(c.name, "C90     ", 8);
    c.kind = 1;
    c.b = 90;
    c.d = 90;
    c.value_24 = 1;
    c.value_26 = 1;
    wfc_writ(WF_CLIST, 0, 1, &c);
  }
  if (before(1.34)) single_record<wkhan2_rec>(WF_WKHAN2, [](wkhan2_rec& r) { r.drift_limit = 150; });
  if (before(1.35)) each_record<wlist_rec>(WF_WLIST, [](wlist_rec& r) { r.kind2_thick = 0; });
  return 0;
}
