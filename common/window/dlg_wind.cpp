#include "common/window/dlg_wind.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#include "common/recfile/records/masters.h"
#include "common/recfile/records/model.h"
#include "common/recfile/records/project.h"
#include "common/window/dlg_util.h"
#include "common/window/win_dialogs.h"
#include "toolkit/dialog.h"
#include "platform/plat_text.h"

namespace {

// ---- Dialog 129 -----------------------------------------------------------------------
enum {
  ID_XDIR = 1129, ID_YDIR = 1130, ID_LINES = 1131, ID_STOREYS = 1096, ID_ON = 1132,
  ID_OFF = 1133, ID_KIND0 = 1134, KINDS = 3, ID_VALUE = 1000, VALUE_BYTES = 11,
};
// Grid lines each way: one more than the spans, which are 1 to 100.
constexpr int LINES_MAX = 101;

const char* kind_text(int kind) {
  static const char* const texts[KINDS] = {"水平力　", "支配面積", "支配長さ"};
  return kind >= 0 && kind < KINDS ? sj(texts[kind]) : "        ";
}

std::vector<std::string> line_names(int file, int count) {
  std::vector<std::string> names(static_cast<size_t>(count));
  const auto rows = dlg_read_records<wspn_rec>(file, count);
  for (size_t i = 0; i < rows.size(); ++i) names[i] = dlg_field_text(rows[i].name, sizeof rows[i].name);
  return names;
}

// Storeys above ground and penthouse storeys of the project header; a header that is
// missing or holds counts out of range counts one storey.
int storey_count() {
  const auto head = dlg_read_records<wkibo_rec>(WF_WKIBO, 1);
  int above = 1, pent = 0;
  if (!head.empty()) {
    if (head[0].storeys >= 1 && head[0].storeys <= 7) above = head[0].storeys;
    if (head[0].penthouses >= 0 && head[0].penthouses <= 1) pent = head[0].penthouses;
  }
  const int n = above + pent;
  return n < WINDADD_STOREYS ? n : WINDADD_STOREYS;
}

struct wind_state {
  std::vector<wind_add_rec> work;
  std::vector<std::string> y_names, x_names, storey_names;
  int ny = 0, storeys = 1;
  bool y_dir = false;  // Ｙ方向: the list shows the X grid lines
  int rec = 0, storey = 0;

  bool valid() const { return rec >= 0 && rec < static_cast<int>(work.size()); }

  void refresh(dlg_box& b) const {
    b.clear_items(ID_STOREYS);
    if (!valid()) return;
    const wind_add_rec& r = work[static_cast<size_t>(rec)];
    const int s = storey;
    b.set_check(ID_ON, r.on[s] == 1);
    b.set_check(ID_OFF, r.on[s] != 1);
    for (int k = 0; k < KINDS; ++k) b.set_check(ID_KIND0 + k, r.kind[s] == k);
    char v[64];
    std::snprintf(v, sizeof v, "%7.2f", static_cast<double>(r.value[s]));
    b.set_text(ID_VALUE, v);
    for (int i = 0; i < storeys; ++i) b.add_item(ID_STOREYS, wind_add_line(storey_names[static_cast<size_t>(i)], r, i));
    b.set_sel(ID_STOREYS, s);
  }

  void fill_lines(dlg_box& b) const {
    b.clear_items(ID_LINES);
    for (const auto& n : y_dir ? x_names : y_names) b.add_item(ID_LINES, n);
    b.set_sel(ID_LINES, 0);
  }
};

// ---- Dialog 130 -----------------------------------------------------------------------
enum {
  ID_NAME = 1000, ID_COUNT = 1014, ID_WEIGHT = 1086, ID_X = 1088, ID_Y = 1093, ID_W = 1098,
  ID_H = 1103, ID_SUMN = 1108, ID_GROUP = 1113, ID_LINTELS = 1118, ID_SIZE = 1015,
  ID_GRADE = 1020, ID_NOTWALL = 1025, ID_HEADS = 1200, OPENINGS = 5, NUMBER_BYTES = 7,
};
constexpr const char* kHeads =
    "----基準----  幅   高さ  材端たて枠  -------------- まぐさ --------------  包括    壁に\n"
    " X(mm) Y(mm) (mm)  (mm)   本数Σｎ   本数   材寸法ﾏｽﾀｰ    枠部材強度ﾏｽﾀｰ   番号  含まない";
enum { MASTER_MAX = 400 };

void opening_defaults(klist2x4_rec& e) {
  std::memcpy(e.name, "UN      ", 8);
  e.name[8] = '\0';
  e.count = 1;
  e.weight = 0;
  for (auto& o : e.opening) {
    o.x = o.sill = o.width = o.height = o.group = 0;
    o.lintels = 2;
    o.lintel_size = 5;
    o.lintel_grade = 3;
    o.not_in_wall = 0;
    o.sum_n = 2.0f;
  }
}

std::string int_text(int v) { return std::to_string(v); }

// The integer of an edit stored into a 16-bit field when it fits; else the field keeps its
// value.
void store_int16(const dlg_box& b, int id, int16_t& field, size_t bytes = NUMBER_BYTES) {
  const int32_t v = dlg_read_int(b.text(id, bytes));
  if (v >= std::numeric_limits<int16_t>::min() && v <= std::numeric_limits<int16_t>::max())
    field = static_cast<int16_t>(v);
}

// A master number from the first 3 characters of a combo box: kept when it names a record.
void store_master(const dlg_box& b, int id, int16_t& field, size_t records) {
  const int32_t v = dlg_read_int(b.text(id, 3));
  if (v >= 1 && static_cast<size_t>(v) <= records) field = static_cast<int16_t>(v);
}

template <class T>
std::vector<std::string> master_lines(int file) {
  std::vector<std::string> out;
  const auto recs = dlg_read_records<T>(file, MASTER_MAX);
  for (size_t i = 0; i < recs.size(); ++i) {
    char line[64];
    plat_snprintf(line, sizeof line, "%3d|%s", static_cast<int>(i + 1),
                  dlg_field_text(recs[i].name, sizeof recs[i].name).c_str());
    out.push_back(line);
  }
  return out;
}

void opening_store(const dlg_box& b, klist2x4_rec& e, size_t sizes, size_t grades) {
  std::string name = b.text(ID_NAME, 8);
  name.resize(8, ' ');
  std::memcpy(e.name, name.data(), 8);
  e.name[8] = '\0';
  const int32_t count = dlg_read_int(b.text(ID_COUNT, 1));
  if (count >= 1 && count <= OPENINGS) e.count = static_cast<int16_t>(count);
  store_int16(b, ID_WEIGHT, e.weight);
  for (int i = 0; i < OPENINGS; ++i) {
    klist_opening& o = e.opening[i];
    store_int16(b, ID_X + i, o.x);
    store_int16(b, ID_Y + i, o.sill);
    store_int16(b, ID_W + i, o.width);
    store_int16(b, ID_H + i, o.height);
    store_int16(b, ID_LINTELS + i, o.lintels);
    store_int16(b, ID_GROUP + i, o.group);
    dlg_read_real(b.text(ID_SUMN + i), o.sum_n);
    store_master(b, ID_SIZE + i, o.lintel_size, sizes);
    store_master(b, ID_GRADE + i, o.lintel_grade, grades);
    o.not_in_wall = b.check(ID_NOTWALL + i) ? 1 : 0;
  }
}

}  // namespace

std::string wind_add_line(const std::string& storey_name, const wind_add_rec& r, int storey) {
  if (storey < 0 || storey >= WINDADD_STOREYS) return std::string();
  char line[128];
  plat_snprintf(line, sizeof line, "%-5s| %s | %s |%8.2f", storey_name.c_str(),
                r.on[storey] == 1 ? sj("有効") : sj("無効"), kind_text(r.kind[storey]),
                static_cast<double>(r.value[storey]));
  return line;
}

int wind_add_dlg(wind_add_rec* records, int ny, int nx) {
  win_dialogs_load();
  if (!records || ny < 0 || nx < 0 || ny > LINES_MAX || nx > LINES_MAX) return 0;
  wind_state st;
  st.work.assign(records, records + ny + nx);
  st.ny = ny;
  st.y_names = line_names(WF_WSPY, ny);
  st.x_names = line_names(WF_WSPX, nx);
  st.storeys = storey_count();
  // The column-storey name of storey s is that of WKAI row s + 1.
  const auto kai = dlg_read_records<wkai_rec>(WF_WKAI, WINDADD_STOREYS + 1);
  st.storey_names.assign(static_cast<size_t>(st.storeys), std::string());
  for (int s = 0; s < st.storeys; ++s)
    if (static_cast<size_t>(s + 1) < kai.size())
      st.storey_names[static_cast<size_t>(s)] =
          dlg_field_text(kai[static_cast<size_t>(s + 1)].storey, sizeof kai[0].storey);
  const int result = dlg_modal("129", [&](dlg_box& b, dlg_msg m, int id, int code) {
    if (m == DLG_INIT) {
      st.fill_lines(b);
      b.set_check(ID_XDIR, 1);
      st.refresh(b);
      return true;
    }
    if (m != DLG_COMMAND) return false;
    wind_add_rec* r = st.valid() ? &st.work[static_cast<size_t>(st.rec)] : nullptr;
    switch (id) {
      case ID_XDIR:
      case ID_YDIR:
        st.y_dir = id == ID_YDIR;
        st.fill_lines(b);
        st.rec = st.y_dir ? st.ny : 0;
        st.refresh(b);
        break;
      case ID_LINES:
        if (code == DLG_SELCHANGE && b.sel(ID_LINES) >= 0) {
          st.rec = b.sel(ID_LINES) + (st.y_dir ? st.ny : 0);
          st.refresh(b);
        }
        break;
      case ID_STOREYS:
        if (code == DLG_SELCHANGE && b.sel(ID_STOREYS) >= 0) {
          st.storey = b.sel(ID_STOREYS);
          st.refresh(b);
        }
        break;
      case ID_ON:
      case ID_OFF:
        if (r) r->on[st.storey] = id == ID_ON ? 1 : 0;
        break;
      case ID_KIND0:
      case ID_KIND0 + 1:
      case ID_KIND0 + 2:
        if (r) r->kind[st.storey] = static_cast<uint8_t>(id - ID_KIND0);
        break;
      case ID_VALUE:
        if (r && code == DLG_CHANGE) dlg_read_real(b.text(ID_VALUE, VALUE_BYTES), r->value[st.storey]);
        break;
      case DLG_IDOK:
        b.end(1);
        break;
      case DLG_IDCANCEL:
        b.end(0);
        break;
      default:
        break;
    }
    return true;
  });
  if (result == 1) std::copy(st.work.begin(), st.work.end(), records);
  dlg_focus_back(0);
  return 0;
}

int opening_list_dlg(int flag, klist2x4_rec* entry) {
  win_dialogs_load();
  if (!entry) return 0;
  if (flag == 0) opening_defaults(*entry);
  const std::vector<std::string> sizes = master_lines<wk_sunpo_rec>(WF_WK_SUNPO);
  const std::vector<std::string> grades = master_lines<wk_kyodo_rec>(WF_WK_KYODO);
  klist2x4_rec& e = *entry;
  auto finish = [&](dlg_box& b) {
    opening_store(b, e, sizes.size(), grades.size());
    b.end(1);
    return true;
  };
  dlg_modal("130", [&](dlg_box& b, dlg_msg m, int id, int) {
    switch (m) {
      case DLG_INIT: {
        b.set_text(ID_HEADS, sj(kHeads));
        b.set_text(ID_NAME, dlg_field_text(e.name, 8));
        for (int k = 1; k <= OPENINGS; ++k) b.add_item(ID_COUNT, int_text(k));
        b.set_sel(ID_COUNT, e.count - 1);
        b.set_text(ID_WEIGHT, int_text(e.weight));
        for (int i = 0; i < OPENINGS; ++i) {
          const klist_opening& o = e.opening[i];
          b.set_text(ID_X + i, int_text(o.x));
          b.set_text(ID_Y + i, int_text(o.sill));
          b.set_text(ID_W + i, int_text(o.width));
          b.set_text(ID_H + i, int_text(o.height));
          char v[64];
          plat_snprintf(v, sizeof v, "%.2f", static_cast<double>(o.sum_n));
          b.set_text(ID_SUMN + i, v);
          b.set_text(ID_LINTELS + i, int_text(o.lintels));
          b.set_text(ID_GROUP + i, int_text(o.group));
          for (const auto& s : sizes) b.add_item(ID_SIZE + i, s);
          for (const auto& g : grades) b.add_item(ID_GRADE + i, g);
          b.set_sel(ID_SIZE + i, o.lintel_size - 1);
          b.set_sel(ID_GRADE + i, o.lintel_grade - 1);
          b.set_check(ID_NOTWALL + i, o.not_in_wall ? 1 : 0);
        }
        b.set_focus(ID_NAME);
        return true;
      }
      case DLG_KEY:
        if (id == 13) {  // Enter moves on as Tab does
          b.key(9);
          return true;
        }
        if (id == 27) return finish(b);
        return false;
      case DLG_RBUTTON:
      case DLG_CLOSE:
        return finish(b);
      case DLG_COMMAND:
        if (id == DLG_IDOK || id == DLG_IDCANCEL) return finish(b);
        return true;
      default:
        return false;
    }
  });
  dlg_focus_back(0);
  return 0;
}
