// The data check driver, its findings in CHKRSL, the warnings of KW_WARN and the report
// CHECK.TXT.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "common/recfile/check_texts.h"
#include "common/recfile/memtrace.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/memload.h"
#include "common/recfile/records/project.h"
#include "input/app/app.h"
#include "input/check/check_internal.h"
#include "input/menu/menu.h"
#include "platform/plat_file.h"
#include "platform/plat_text.h"

using namespace check_detail;

namespace {

// State of the running check.
struct check_state {
  // Set by category_set before a step runs; record_write copies it into the findings of that step.
  char category[64] = {};
  int32_t next = 0;      // index of the next record of CHKRSL
  int32_t written = 0;   // records written in this check
  // Working copy of the KW_WARN record: data_check loads it, check_warn_set changes it in memory,
  // and data_check writes it back after the last step.
  kw_warn_rec warn{};
  // Allocated at the first polygon_buffer call, reused for the following floor regions, and freed
  // by data_check or check_reset.
  double* polygon = nullptr;
  list_table lists[L_COUNT];
  check_clock_fn clock = nullptr;  // the report's clock (tests); nullptr the input program's
};
check_state& check_st() {
  static check_state s;
  return s;
}

// Indexed by the L_ constants of check_internal.h, so the order here must stay the same as in that
// enum.
const int kListFiles[L_COUNT] = {WF_WLIST, WF_GLIST, WF_SLIST, WF_KLIST2X4,
                                 WF_TLIST, WF_CTLST, WF_SLKL, WF_MCONC};
constexpr int kListCap = 10000;  // records read of one list at most
// Limit on the old findings carried across the clearing of CHKRSL.
constexpr int kKeepMax = 64;

// The buffer is cleared first and at most 63 bytes are copied, so the text stays terminated and
// nothing of a longer earlier name remains.
void category_set(const char* text) {
  std::memset(check_st().category, 0, sizeof check_st().category);
  std::strncpy(check_st().category, text, sizeof check_st().category - 1);
}

// The first n bytes of an A_SEG name without trailing blanks.
std::string axis_name(int32_t x, int32_t y, int32_t z) {
  // A cell's A_SEG name is reached through its index. A missing cell or an index outside the A_SEG
  // records gives an empty name, and the finding's text is then built without it.
  const idseg_rec* s = cell_at(x, y, z);
  if (!s || !g_model.aseg || s->index < 0 || s->index >= g_model.rcnt.aseg_count) return "";
  const aseg_rec& a = g_model.aseg[s->index];
  // strnlen, because a name may fill its array without a closing 0.
  std::string n(a.name, strnlen(a.name, sizeof a.name));
  while (!n.empty() && n.back() == ' ') n.pop_back();
  return n;
}

// Whole records of CHKRSL; false when the file is not of the layout (or cannot be read).
bool chkrsl_read(std::vector<chkrsl_rec>& out) {
  out.clear();
  const int32_t n = wfc_rcnt(WF_CHKRSL);
  // No records is a valid result, so the caller can tell an empty file from an unreadable one.
  if (n <= 0) return true;
  if (wfc_recsize(WF_CHKRSL) != static_cast<int32_t>(sizeof(chkrsl_rec))) return false;
  out.resize(static_cast<size_t>(n));
  if (wfc_read(WF_CHKRSL, 0, n, out.data(), out.size() * sizeof(chkrsl_rec)) < 0) {
    // The resized records are zero-filled, and code 0 is the no-findings record; leaving them here
    // would make a failed read look like a check without findings.
    out.clear();
    return false;
  }
  return true;
}

// A file without records passes whatever its record size. One with records must have the layout's
// size, because data_check reads and rewrites the whole record.
bool warn_usable() {
  return wfc_rcnt(WF_KW_WARN) == 0 ||
         wfc_recsize(WF_KW_WARN) == static_cast<int32_t>(sizeof(kw_warn_rec));
}

void lists_free() {
  for (list_table& t : check_st().lists) {
    check_free(t.rec);
    // Resetting the entry also clears its loaded mark, so the next list_of reads the file again.
    t = list_table{};
  }
}

void local_now(std::tm* out) {
  const std::time_t now = app_clock();
  localtime_r(&now, out);
}

// Text of n bytes at least: s followed by blanks.
std::string padded(const char* s, size_t n) {
  // Counts bytes and never cuts: a 12-byte text in a 10-byte column stays 12 bytes long and pushes
  // the rest of its line to the right.
  std::string t(s);
  if (t.size() < n) t.append(n - t.size(), ' ');
  return t;
}

}  // namespace

namespace check_detail {

void* check_alloc(size_t size) { return seam_alloc(size); }
void check_free(void* p) { mem_free(p); }

// Room for 128 points of two doubles, 2048 bytes, which must match kPolyMax of the floor step.
// After a failed allocation the pointer stays null, so the next call tries again.
double* polygon_buffer() {
  if (!check_st().polygon)
    check_st().polygon = static_cast<double*>(check_alloc(128 * 2 * sizeof(double)));
  return check_st().polygon;
}

const list_table* list_of(int k) {
  if (k < 0 || k >= L_COUNT) return nullptr;
  list_table& t = check_st().lists[k];
  if (!t.loaded) {
    // Marked before the attempt, so a list that failed to load is not tried again until lists_free
    // resets it.
    t.loaded = true;
    t.file = kListFiles[k];
    const wfc_cat_entry* e = wfc_cat_find(t.file);
    t.size = e ? e->recsize : 0;
    int32_t n = wfc_rcnt(t.file);
    if (n > kListCap) n = kListCap;
    // A file of another record size than its layout holds no entries that can be trusted.
    if (n > 0 && wfc_recsize(t.file) != t.size) n = 0;
    if (n > 0) {
      t.rec = static_cast<unsigned char*>(check_alloc(static_cast<size_t>(n) * t.size));
      if (!t.rec) {
        // Lack of memory is kept apart from an empty list. It makes this and later calls return
        // nullptr, which the steps count as a heavy finding, while a read error or a wrong record
        // size gives a list where no entry exists.
        t.failed = true;
      } else if (wfc_read(t.file, 0, n, t.rec, static_cast<size_t>(n) * t.size) < 0) {
        n = 0;
      }
    }
    // The count is nonzero only with a buffer behind it, so exists() does not index a null rec.
    t.count = t.rec ? n : 0;
  }
  return t.failed ? nullptr : &t;
}

}  // namespace check_detail

void check_clock_set(check_clock_fn fn) { check_st().clock = fn; }

// Changes the copy in memory only. data_check clears warnings 0-7 at its start, so a value set
// before the check is lost; a second call for the same n replaces the value.
void check_warn_set(int n, double value) {
  if (n < 0 || n > 7) return;
  check_st().warn.flag[n] = 1;
  check_st().warn.value[n] = static_cast<float>(value);
}

namespace {

// Writes the finding at the next index of CHKRSL; 1 when it is heavy.
int record_write(chkrsl_rec& r, int code, int severity, int entry, double value, int number_kind) {
  r.code = static_cast<int16_t>(code);
  r.severity = static_cast<uint8_t>(severity);
  r.flag = static_cast<uint8_t>(number_kind);
  // Callers that hold a 1-based list number pass it less one and it is restored here: entry 7 is
  // passed as 6 and stored as 7.
  r.count = static_cast<int16_t>(entry + 1);
  r.value = static_cast<float>(value);
  // One byte less than the field is copied into a record that the callers have zeroed, so the text
  // keeps its closing 0.
  std::memcpy(r.category, check_st().category, sizeof r.category - 1);
  if (code == 0) check_st().next = 0;
  // The index moves on only after a successful write, so a failed one leaves no gap. The return
  // value does not depend on the write: a heavy finding that could not be stored still counts.
  if (wfc_writ(WF_CHKRSL, check_st().next, 1, &r) >= 0) {
    ++check_st().next;
    ++check_st().written;
  }
  return severity == CHECK_HEAVY ? 1 : 0;
}

}  // namespace

int check_detail::add_storey(int code, int severity, int entry, const char* storey) {
  chkrsl_rec r;
  std::memset(&r, 0, sizeof r);
  char place[64] = {};
  plat_snprintf(place, sizeof place, sj("%s階"), storey);
  // The length comes from plat_cp932_cut rather than a plain minimum, because a CP932 character
  // can take two bytes.
  std::memcpy(r.place, place, plat_cp932_cut(place, std::strlen(place), sizeof r.place - 1));
  return record_write(r, code, severity, entry, 0, CHECK_NUM_NONE);
}

int check_record_add(int code, const check_cell* c, int severity, int entry, double value,
                     int number_kind) {
  chkrsl_rec r;
  std::memset(&r, 0, sizeof r);
  if (c) {
    const idseg_rec* s = cell_at(c->x, c->y, c->z);
    // A cell outside the lattice gets kind 0 and so ends in the rejecting branch below.
    const uint8_t kind = s ? s->kind : 0;
    const std::string level = axis_name(0, 0, c->z);
    char place[160] = {};
    if (kind == CELL_NODE || kind == CELL_PANEL) {
      // Nodes lie at odd lattice coordinates and panels at even ones. Node x = 5 becomes axis 3,
      // and panel x = 4 becomes bay 2.
      const int32_t x = kind == CELL_NODE ? (c->x + 1) / 2 : c->x / 2;
      const int32_t y = kind == CELL_NODE ? (c->y + 1) / 2 : c->y / 2;
      r.x = static_cast<int16_t>(x);
      r.y = static_cast<int16_t>(y);
      plat_snprintf(place, sizeof place, sj("%s階,X方向%d,Y方向%d"), level.c_str(), x, y);
    } else if (kind == CELL_EDGE) {
      const bool along_x = edge_along_x(c->x, c->y);
      std::string line = std::string(sj(along_x ? "X方向" : "Y方向")) +
                         (along_x ? axis_name(0, c->y, 0) : axis_name(c->x, 0, 0));
      line = line.substr(0, plat_cp932_cut(line.c_str(), line.size(), 10));
      while (!line.empty() && line.back() == ' ') line.pop_back();
      r.x = static_cast<int16_t>(along_x ? c->x / 2 : (c->x + 1) / 2);
      r.y = static_cast<int16_t>(along_x ? (c->y + 1) / 2 : c->y / 2);
      plat_snprintf(place, sizeof place, sj("%s階,%s通り,%d番目"), level.c_str(), line.c_str(),
                    along_x ? c->x / 2 : c->y / 2);
    } else {
      comp_log(sj("位置不正\n"));
      return -1;
    }
    r.storey = static_cast<int16_t>(c->z);
    std::memcpy(r.place, place, plat_cp932_cut(place, std::strlen(place), sizeof r.place - 1));
  }
  return record_write(r, code, severity, entry, value, number_kind);
}

int data_check(int keep_generated) {
  // 1. The findings of the other programs that stay valid.
  std::vector<chkrsl_rec> old, kept;
  // Has to come before CHKRSL is cleared. If the file cannot be read, old is empty and nothing is
  // carried over.
  chkrsl_read(old);
  // The limit of 64 is shared by both calls below, so the codes of the first call take the room
  // first.
  auto keep = [&](std::initializer_list<int> codes) {
    for (const chkrsl_rec& r : old) {
      if (kept.size() >= kKeepMax) return;
      for (int c : codes)
        if (r.code == c) kept.push_back(r);
    }
  };
  if (keep_generated == 1) keep({53, 57, 61, 64});
  keep({75, 76});
  // 2. CHKRSL emptied.
  wfc_clear(WF_CHKRSL);
  // Drops lists that are still cached, so the steps see the files as they are now.
  lists_free();
  std::memset(check_st().category, 0, sizeof check_st().category);
  check_st().next = 0;
  check_st().written = 0;
  // 3. The warnings of the check cleared.
  const bool warn_ok = warn_usable();
  check_st().warn = kw_warn_rec{};
  // Read before clearing so that whatever else the record holds is written back as it was; only
  // entries 0-7 are reset below.
  if (warn_ok) wfc_get(WF_KW_WARN, 0, check_st().warn);
  for (int n = 0; n < 8; ++n) {
    check_st().warn.flag[n] = 0;
    check_st().warn.value[n] = 0;
  }
  // 4. The steps.
  struct step {
    const char* name;
    int (*run)();
  };
  // The order of this table is the order of the new findings in CHKRSL and in the report.
  static const step kSteps[] = {
      {"部材リスト", step_members}, {"伝達部材", step_transfer},  {"床形状", step_floors},
      {"入力データ", step_input},   {"重なり", step_overlaps},     {"特殊荷重", step_special_loads},
      {"建物形状", step_shape},
  };
  int sum = 0;
  for (const step& s : kSteps) {
    category_set(sj(s.name));
    sum += s.run();
  }
  // 5. The kept findings after the new ones.
  for (size_t i = 0; i < kept.size(); ++i)
    if (wfc_writ(WF_CHKRSL, check_st().next, 1, &kept[i]) >= 0) {
      // Kept findings bypass record_write so that they keep their own category and number; sum
      // covers the seven steps of this run.
      ++check_st().next;
      ++check_st().written;
    }
  // 6. The single record of a check without findings.
  if (check_st().written == 0) {
    category_set("");
    check_record_add(0, nullptr, 0, 0, 0, 0);
  }
  // 7.
  check_free(check_st().polygon);
  // Must be null again, since polygon_buffer allocates only when it finds no pointer.
  check_st().polygon = nullptr;
  lists_free();
  if (warn_ok)
    wfc_writ(WF_KW_WARN, 0, 1, &check_st().warn);
  else
    comp_log("KW_WARN: the record size is not the layout's; the check's warnings are not stored\n");
  return sum;
}

int check_txt_write() {
  char dir[160];
  if (!wfc_project_dir(wfc_env.project, dir, sizeof dir)) return -1;
  std::tm t{};
  (check_st().clock ? check_st().clock : local_now)(&t);
  char date[32], time[32];
  // Month, day, year. The remainders hold each part to two digits: tm_year 125 prints as 25.
  plat_snprintf(date, sizeof date, "%02d/%02d/%02d", (t.tm_mon + 1) % 100, t.tm_mday % 100,
                t.tm_year % 100);
  plat_snprintf(time, sizeof time, "%02d:%02d:%02d", t.tm_hour % 100, t.tm_min % 100,
                t.tm_sec % 100);
  std::string text = std::string(sj("日付:")) + date + sj("\t時刻:") + time + "\n";
  std::vector<chkrsl_rec> recs;
  const bool readable = chkrsl_read(recs);
  if (readable && recs.empty()) text += sj("エラーはありません\n");
  for (const chkrsl_rec& r : recs) {
    // Code 0 is the record of a check without findings; it has no place or message of its own, so
    // its line ends the list.
    if (r.code == 0) {
      text += sj("エラーはありません\n");
      break;
    }
    const std::string category(r.category, strnlen(r.category, sizeof r.category));
    const std::string place(r.place, strnlen(r.place, sizeof r.place));
    // A severity that is neither heavy nor not applicable is shown as light.
    const char* level = r.severity == CHECK_HEAVY           ? sj("重")
                        : r.severity == CHECK_NOT_APPLICABLE ? sj("適用外")
                                                             : sj("軽");
    text += padded(category.c_str(), 10) + "|" + padded(check_message(r.code), 75) + "|" + level +
            "|" + place + "\n";
  }
  if (!plat_file_replace_text(std::string(dir) + "\\CHECK.TXT", text)) return -1;
  return readable ? 0 : -1;
}

void check_reset() {
  // The memory has to be released before the state is replaced below, because the fresh state no
  // longer holds the pointers.
  lists_free();
  check_free(check_st().polygon);
  check_st() = check_state{};
}

void check_bind() {
  menu_st().routines.data_check = data_check;
  menu_st().routines.check_txt_write = check_txt_write;
}
