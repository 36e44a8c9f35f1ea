#include "common/window/dlg_import.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "common/recfile/recfile.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/model.h"
#include "common/window/dlg_util.h"
#include "common/window/win_dialogs.h"
#include "common/window/win_slot.h"
#include "toolkit/dialog.h"
#include "platform/plat_path.h"
#include "platform/plat_text.h"

namespace {

constexpr const char* kAsk =
    "取り込みによりデータが変更されます！バックアップ等を残し実行してください。実行しますか？";

// A number too large for its record field: says so, naming the field (UTF-8 label). True when
// it fits.
bool fits(long long v, long long lo, long long hi, const std::string& label) {
  if (v >= lo && v <= hi) return true;
  char msg[200];
  plat_snprintf(msg, sizeof msg, sj("%s：%lld～%lldの範囲で入力してください"),
                plat_utf8_to_cp932(label).c_str(), lo, hi);
  mbox_warn(msg);
  return false;
}

// A path that is to be imported must name an existing regular file; the message says what is
// wrong (with the row for a DXF storey). True when the file can be read.
bool path_ok(const std::string& path, const char* row) {
  const char* what = nullptr;
  if (path.empty())
    what = "ファイルが指定されていません";
  else if (!plat_exists(path))
    what = "ファイルがありません";
  else if (!plat_is_regular(path))
    what = "ファイルではありません";
  if (!what) return true;
  std::string msg = row ? std::string(sj(row)) + sj("：") : std::string();
  msg += sj(what);
  if (!path.empty()) msg += "\n" + path;
  mbox_warn(msg.c_str());
  return false;
}

// Record 0 of WKIBO, or zeros when the file lacks it or holds records of another size.
wkibo_rec project_header() {
  const auto head = dlg_read_records<wkibo_rec>(WF_WKIBO, 1);
  return head.empty() ? wkibo_rec{} : head[0];
}

// "[%3d]  name" for every record of a master whose records have the expected size.
template <class Rec>
void list_master(dlg_box& b, int file, std::initializer_list<int> ids) {
  const auto recs = dlg_read_records<Rec>(file, INT32_MAX);
  for (size_t r = 0; r < recs.size(); ++r) {
    char line[48];
    plat_snprintf(line, sizeof line, "[%3d]  %s", static_cast<int>(r + 1),
                  dlg_field_text(recs[r].name, sizeof recs[r].name).c_str());
    for (int id : ids) b.add_item(id, line);
  }
}

// ---- Dialog 134 --------------------------------------------------------------------------

struct dxf_row {
  const char* label;
  int check, button, edit;
};
constexpr dxf_row kDxfRows[6] = {
    {"１階", 1016, 1099, 1000}, {"２階", 1017, 1100, 1086}, {"３階", 1018, 1123, 1087},
    {"４階", 1019, 1124, 1088}, {"５階", 1020, 1101, 1089}, {"地下１階", 1021, 1102, 1090},
};
enum { ID_GRID_LAYER = 1014, ID_WALL_LAYER = 1015, ID_WALLS = 1022, ID_LOG = 1096 };

// The layers the combos offer: those of the first storey's file the dialog names (the file's
// layer table, numbered as the import numbers it), by name.
struct dxf_layer_list {
  std::string path;
  std::vector<std::string> names;
  std::vector<int32_t> numbers;
};
dxf_layer_list& dxf_layers() {
  static dxf_layer_list l;
  return l;
}

// The combos refilled from the file of the first row whose path names a file, when that is
// another file than the one read last; a name chosen before stays chosen.
void dxf_layers_refresh(dlg_box& b) {
  dxf_layer_list& l = dxf_layers();
  std::string path;
  for (const dxf_row& row : kDxfRows) {
    const dlg_control* c = b.item(row.edit);
    if (!c || !c->enabled) continue;
    const std::string p = b.text(row.edit, sizeof dxf_import_set{}.path[0] - 1);
    if (!p.empty() && plat_is_regular(p)) {
      path = p;
      break;
    }
  }
  if (path == l.path) return;
  constexpr int kMax = 64;
  char names[kMax][24] = {};
  int32_t numbers[kMax] = {};
  const int n = path.empty() ? 0 : hook_dxf_layers(path.c_str(), names, numbers, kMax);
  const std::string chosen[2] = {b.text(ID_GRID_LAYER, 32), b.text(ID_WALL_LAYER, 32)};
  l = dxf_layer_list{path, {}, {}};
  for (int i = 0; i < n; ++i) {
    l.names.emplace_back(names[i], strnlen(names[i], sizeof names[i]));
    l.numbers.push_back(numbers[i]);
  }
  const int ids[2] = {ID_GRID_LAYER, ID_WALL_LAYER};
  for (int k = 0; k < 2; ++k) {
    b.clear_items(ids[k]);
    for (const std::string& name : l.names) b.add_item(ids[k], name);
    const auto at = std::find(l.names.begin(), l.names.end(), chosen[k]);
    if (!l.names.empty()) b.set_sel(ids[k], at != l.names.end() ? static_cast<int>(at - l.names.begin()) : 0);
  }
}

void dxf_init(dlg_box& b) {
  wkibo_rec h = project_header();
  for (int i = 1; i < 6; ++i) {
    bool on = i < 5 ? h.storeys > i : h.basements > 0;
    for (int id : {kDxfRows[i].check, kDxfRows[i].button, kDxfRows[i].edit}) b.enable(id, on);
  }
  dxf_layers() = dxf_layer_list{};
}

// Fills the settings from the controls; false (after a message) when a chosen storey's file
// cannot be read.
bool dxf_fill(dlg_box& b, dxf_import_set& set) {
  std::memset(&set, 0, sizeof set);
  for (int i = 0; i < 6; ++i) {
    const dxf_row& row = kDxfRows[i];
    const dlg_control* c = b.item(row.check);
    set.storey[i] = c && c->enabled && c->check ? 1 : 0;
    std::string path = b.text(row.edit, sizeof set.path[i] - 1);
    if (set.storey[i] && !path_ok(path, row.label)) return false;
    std::memcpy(set.path[i], path.data(), path.size());
  }
  set.kind[0] = 1;
  set.kind[1] = b.check(ID_WALLS) ? 1 : 0;
  // A layer by its name; a typed row number of the file's layer table (from 0) as it stands
  // (saturated to the field).
  const dxf_layer_list& l = dxf_layers();
  for (int k = 0; k < 2; ++k) {
    const std::string text = b.text(k == 0 ? ID_GRID_LAYER : ID_WALL_LAYER, 32);
    const auto at = std::find(l.names.begin(), l.names.end(), text);
    if (at != l.names.end() && !text.empty()) {
      set.layer[k] = l.numbers[static_cast<size_t>(at - l.names.begin())];
      continue;
    }
    long long v = static_cast<long long>(dlg_read_int(text)) + 1;
    set.layer[k] = static_cast<int32_t>(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v);
  }
  return true;
}

// ---- Dialog 135 --------------------------------------------------------------------------

enum {
  ID_FTD_PATH = 1000, ID_FTD_CHOOSE = 1099, ID_OPENING_TOP = 1095, ID_WALL_FACTOR = 1092,
  ID_SNOW = 1093, ID_DEAD = 1094, ID_BESIDE = 1091,
};
struct ftd_group {
  const char* label;
  int grade, size, count, pitch;  // pitch 0: the group has none
};
constexpr ftd_group kGroups[3] = {
    {"たて枠", 1014, 1015, 1086, 1087}, {"根太", 1016, 1017, 1088, 1089}, {"まぐさ", 1018, 1019, 1090, 0}};

void ftd_init(dlg_box& b) {
  list_master<wk_kyodo_rec>(b, WF_WK_KYODO, {kGroups[0].grade, kGroups[1].grade, kGroups[2].grade});
  list_master<wk_sunpo_rec>(b, WF_WK_SUNPO, {kGroups[0].size, kGroups[1].size, kGroups[2].size});
  for (const ftd_group& g : kGroups) {
    b.set_sel(g.grade, 0);
    b.set_sel(g.size, 3);
    b.set_text(g.count, "1");
    if (g.pitch) b.set_text(g.pitch, "455");
  }
  b.set_text(ID_BESIDE, "2");
  b.set_text(ID_WALL_FACTOR, "5.0");
  b.set_text(ID_SNOW, "0");
  b.set_text(ID_DEAD, "0");
  b.set_text(ID_OPENING_TOP, "300");
}

// Fills the settings from the controls; false (after a message) for a number that its field
// cannot hold.
bool ftd_fill(dlg_box& b, ftd_import_set& set) {
  std::memset(&set, 0, sizeof set);
  for (int g = 0; g < 3; ++g) {
    set.grade[g] = static_cast<int16_t>(b.sel(kGroups[g].grade) + 1);
    set.size[g] = static_cast<int16_t>(b.sel(kGroups[g].size) + 1);
  }
  auto short_of = [&](int id, size_t max, const std::string& what, int16_t& out) {
    long long v = dlg_read_int(b.text(id, max));
    if (!fits(v, INT16_MIN, INT16_MAX, what)) return false;
    out = static_cast<int16_t>(v);
    return true;
  };
  for (int g = 0; g < 3; ++g) {
    std::string name = kGroups[g].label;
    if (!short_of(kGroups[g].count, 3, name + " 本数", set.count[g])) return false;
    if (kGroups[g].pitch && !short_of(kGroups[g].pitch, 7, name + " ピッチ", set.pitch[g]))
      return false;
  }
  if (!short_of(ID_BESIDE, 3, "開口脇本数", set.count[FTD_BESIDE_OPENING])) return false;
  if (!short_of(ID_OPENING_TOP, 9, "階高線から開口上端までの距離", set.opening_top)) return false;
  float f = 0;
  if (!dlg_read_real(b.text(ID_WALL_FACTOR, 7), f)) {
    mbox_warn(sj("壁倍率：数値を入力してください"));
    return false;
  }
  set.wall_factor = f;
  long long snow = dlg_read_int(b.text(ID_SNOW, 9)), dead = dlg_read_int(b.text(ID_DEAD, 9));
  if (!fits(snow, INT32_MIN, INT32_MAX, "積雪荷重") || !fits(dead, INT32_MIN, INT32_MAX, "固定荷重"))
    return false;
  set.roof_snow = static_cast<int32_t>(snow);
  set.roof_dead = static_cast<int32_t>(dead);
  return true;
}

// ---- Frame of both import dialogs -------------------------------------------------------

// Runs an import dialog: init fills its controls, choose handles its file buttons (true when
// it took the command), prepare reads the controls on "取込み実行" and gives the hook call, or
// nothing (after its message) to stay open without asking. "終了" closes; so does No.
void import_modal(const char* name, void (*init)(dlg_box&), bool (*choose)(dlg_box&, int, int),
                  std::function<void()> (*prepare)(dlg_box&)) {
  win_dialogs_load();
  dlg_modal(name, [&](dlg_box& b, dlg_msg m, int id, int code) {
    if (m == DLG_INIT) {
      init(b);
      return true;
    }
    if (m != DLG_COMMAND) return false;
    if (choose(b, id, code)) return true;
    if (id == DLG_IDOK) {
      std::function<void()> run = prepare(b);
      if (!run) return true;
      if (mbox_yesno(sj(kAsk)) == 1)
        run();
      else
        b.end(0);
    } else if (id == DLG_IDCANCEL) {
      b.end(0);
    }
    return true;
  });
  dlg_focus_back(0);
}

}  // namespace

int yane_dlg(char* texts[4]) {
  win_dialogs_load();
  static constexpr int kIds[4] = {1000, 1086, 1087, 1088};
  dlg_modal("133", [&](dlg_box& b, dlg_msg m, int id, int) {
    if (m == DLG_INIT) {
      for (int i = 0; i < 4; ++i)
        if (texts && texts[i]) b.set_text(kIds[i], std::string(texts[i], strnlen(texts[i], 7)));
      return true;
    }
    if (m != DLG_COMMAND) return false;
    if (id == DLG_IDOK) {
      for (int i = 0; i < 4; ++i) {
        if (!texts || !texts[i]) continue;
        std::string t = b.text(kIds[i], 7);
        std::memcpy(texts[i], t.c_str(), t.size() + 1);
      }
      b.end(1);
    } else if (id == DLG_IDCANCEL) {
      if (texts && texts[0]) std::memcpy(texts[0], "cancel", 7);
      b.end(0);
    }
    return true;
  });
  dlg_focus_back(0);
  return 0;
}

int dxf_dlg() {
  import_modal("134", dxf_init, [](dlg_box& b, int id, int code) {
    for (const dxf_row& row : kDxfRows) {
      if (id == row.edit && code == DLG_CHANGE) {
        dxf_layers_refresh(b);
        return true;
      }
      if (id != row.button) continue;
      char path[1024] = "";
      if (file_open_dlg(0, sj("DXFﾌｧｲﾙ(*.DXF) "), path, "*.dxf", sizeof path) == 1) {
        b.set_text(row.edit, path);
        dxf_layers_refresh(b);
      }
      return true;
    }
    return false;
  }, [](dlg_box& b) -> std::function<void()> {
    std::shared_ptr<dxf_import_set> set = std::make_shared<dxf_import_set>();
    if (!dxf_fill(b, *set)) return nullptr;
    return [set] { hook_dxf_import(set.get()); };
  });
  return 0;
}

int ftd_dlg() {
  import_modal("135", ftd_init, [](dlg_box& b, int id, int) {
    if (id != ID_FTD_CHOOSE) return false;
    char path[256] = "";
    if (file_open_dlg(0, "Ftd Files(*.ftd)|*.ftd|Fx Files(*.fx)|*.fx||", path, "*.ftd",
                      sizeof path) == 1)
      b.set_text(ID_FTD_PATH, path);
    return true;
  }, [](dlg_box& b) -> std::function<void()> {
    ftd_import_set set;
    if (!ftd_fill(b, set)) return nullptr;
    std::string path = b.text(ID_FTD_PATH, 255);
    if (!path_ok(path, nullptr)) return nullptr;
    return [set, path] {
      const ftd_import_set copy = set;
      hook_ftd_import(path.c_str(), &copy);
    };
  });
  return 0;
}

int import_log_add(const char* text) {
  dlg_box* b = dlg_find_open("134");
  if (!b || !text) return -1;
  return b->add_item(ID_LOG, text);
}

plat_hwnd win_handle(int n) {
  if (n < 0 || n > WIN_SLOTS) return 0;
  return n < WIN_SLOTS && win_slots[n].state == 0 ? 0 : win_slots[n].window;
}

