// Handlers of the dialogs, one-record forms and file commands of the menu.
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "common/recfile/recfile.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/model.h"
#include "common/recfile/records/project.h"
#include "common/window/dlg_draw.h"
#include "common/window/dlg_import.h"
#include "common/window/dlg_project.h"
#include "common/window/dlg_siyo.h"
#include "common/window/dlg_transfer.h"
#include "common/window/dlg_util.h"
#include "input/app/app.h"
#include "input/menu/menu.h"
#include "input/menu/menu_internal.h"
#include "input/shell/shell.h"
#include "platform/plat_ini.h"
#include "platform/plat_text.h"

namespace {

std::string settings_path() {
  char windir[50];
  wfc_windir(windir);
  return std::string(windir) + "\\KOBU_3.ini";
}

}  // namespace

void save_and_close() {
  ccpm_refresh();
  model_save();
  wfc_closeall();
}

namespace {

// The output scale's texts (cover, overview, page headings) after its form. An edit of them
// makes every result of the calculation stale, and the next print then lacks the cover, the
// overview and the results: after a calculation the designer is asked first, and No keeps the
// texts as they were. A form left with nothing changed makes nothing stale.
void output_scale_kept(const std::vector<uint8_t>& before, std::vector<uint8_t>& rec) {
  constexpr int kEditKind = 52;
  if (rec == before) {
    kind_unmark(kEditKind);
    return;
  }
  if (g_model.ccpm.done == 0) return;
  if (mbox_yesno(sj("出力用規模を変更すると、一貫計算の結果は無効になります。\n"
                    "次の出力には表紙・概要と計算結果のページが含まれなくなり、再計算が必要です。\n"
                    "変更しますか？")) == 1)
    return;
  rec = before;
  kind_unmark(kEditKind);
}

}  // namespace

// One-record form: record 0 (or defaults), the form, and the record written back.
int cmd_sheet(int code) {
  int16_t file = 0;
  const char* form = command_sheet(code, &file);
  const wfc_cat_entry* cat = wfc_cat_find(file);
  if (!form || !cat || !menu_st().routines.sheet_form) return CMD_GO;
  const int32_t size = cat->recsize;
  if (wfc_recsize(file) != size) {
    // A file of another record size is not this form's record: leave it as it is.
    comp_logf("%s: record size %d, the form needs %d\n", cat->name,
              static_cast<int>(wfc_recsize(file)), static_cast<int>(size));
    mbox_warn((std::string(cat->name) + sj(" のレコード長が違います")).c_str());
    return CMD_GO;
  }
  std::vector<uint8_t> rec(static_cast<size_t>(size), 0);
  const bool exists = wfc_get_raw(file, 0, rec.data(), rec.size()) == WFC_GET_OK;
  if (exists && file == WF_GHAN) {
    ghan_rec g;
    std::memcpy(&g, rec.data(), sizeof g);
    // A moment-return factor that is practically zero was never set: 0.9.
    if (g.return_factor > -0.1f && g.return_factor < 0.1f) g.return_factor = 0.9f;
    std::memcpy(rec.data(), &g, sizeof g);
  }
  const std::vector<uint8_t> before = rec;
  menu_st().routines.sheet_form(exists ? 1 : 0, form, rec.data(), size);
  if (file == WF_WEBASE2) output_scale_kept(before, rec);
  wfc_writ(file, 0, 1, rec.data());
  if (file == WF_WKHAN2 && size >= static_cast<int32_t>(sizeof(wkhan_rec)) &&
      wfc_recsize(WF_WKHAN) == static_cast<int32_t>(sizeof(wkhan_rec)))
    wfc_writ(WF_WKHAN, 0, 1, rec.data());
  if (file == WF_WEBASE2 && size >= static_cast<int32_t>(sizeof(webase_rec)) &&
      wfc_recsize(WF_WEBASE) == static_cast<int32_t>(sizeof(webase_rec)))
    wfc_writ(WF_WEBASE, 0, 1, rec.data());
  return CMD_GO;
}

int cmd_wall_end_warning(int) {
  mbox_warn(sj("この機能は開口包括によって削除出来ない部分の壁柱を半強制的に削除するもので、\n"
               "それ以外の場合は必ず\"有効\"と設定して下さい。トラブルの原因になります"));
  return CMD_GO;
}

// Command 1: the project name through dialog 120. The counts are shown but not taken: new
// counts would need a new lattice, which only the grid edits build.
int cmd_header(int) {
  menu_st().edit_kind = 1;
  wkibo_rec kibo{};
  if (wfc_get(WF_WKIBO, 0, kibo) != WFC_GET_OK) {
    comp_log("WKIBO: the project header cannot be read\n");
    return CMD_GO;
  }
  char name[33] = {}, above[3], below[3], pent[3], xs[4], ys[4];
  const size_t len = plat_cp932_cut(kibo.name, strnlen(kibo.name, sizeof kibo.name), 30);
  std::memcpy(name, kibo.name, len);
  plat_snprintf(above, sizeof above, "%d", kibo.storeys);
  plat_snprintf(below, sizeof below, "%d", kibo.basements);
  plat_snprintf(pent, sizeof pent, "%d", kibo.penthouses);
  plat_snprintf(xs, sizeof xs, "%d", kibo.xspans);
  plat_snprintf(ys, sizeof ys, "%d", kibo.yspans);
  char* const bufs[INIT_DATA_FIELDS] = {name, above, below, pent, xs, ys};
  init_data_dlg(0, bufs);
  if (!name[0]) return CMD_GO;
  std::memset(kibo.name, 0, sizeof kibo.name);
  std::memcpy(kibo.name, name, plat_cp932_cut(name, strnlen(name, sizeof name), 30));
  kibo.name_end = 0;
  if (wfc_writ(WF_WKIBO, 0, 1, &kibo) < 0) return CMD_GO;
  input_title_set(std::string(kibo.name, strnlen(kibo.name, sizeof kibo.name)).c_str());
  return CMD_GO;
}

int cmd_spec_rules(int) {
  spec_check_dlg(0, nullptr);
  ccpm_invalidate(1);
  return CMD_GO;
}

// Command 94: the machine text printed by the output, kept in the installation's settings.
int cmd_machine_text(int) {
  std::string stored = plat_profile_get_string("OUTPUT", "kishu", "", settings_path());
  char text[80] = {};
  std::memcpy(text, stored.data(), plat_cp932_cut(stored.data(), stored.size(), 64));
  kishu_dlg(0, text);
  if (text[0]) plat_profile_write_string("OUTPUT", "kishu", text, settings_path());
  return CMD_GO;
}

int cmd_pile_transfer(int) {
  if (mbox_yesno(sj("転送しますか")) == 1) {
    const command_routines& r = menu_st().routines;
    const int pulled = r.pile_master_pull ? r.pile_master_pull() : 1;
    if (r.pile_transfer_said) r.pile_transfer_said(pulled);
    if (r.pile_list_merge) r.pile_list_merge(0);
  }
  return CMD_GO;
}

int cmd_file_saver(int) {
  file_saver_dlg();
  return CMD_GO;
}

// Command 502: the saved state becomes the one the end of the run falls back to. The title
// says when it was saved; a save that failed says so in a box.
int cmd_save(int) {
  ccpm_refresh();
  const int saved = model_save();
  wfc_closeall();
  const int taken = saved == 0 ? scratch_take() : -1;
  if (saved != 0) {
    mbox_warn(sj("物件のデータを書き込めないため、保存できませんでした。\nディスクの空きと書き込みの権限を確かめてください。"));
  } else if (taken != 0) {
    mbox_warn(sj("保存しましたが、終了時に戻す控えを作れませんでした。\n終了時に「いいえ」を選ぶと、この保存より前の状態には戻せません。"));
  } else {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    char note[64] = "";
    if (localtime_r(&now, &tm)) plat_snprintf(note, sizeof note, sj("（%02d:%02d に保存しました）"), tm.tm_hour, tm.tm_min);
    input_title_note(note);
    comp_log("the project was saved (command 502)\n");
  }
  return CMD_GO;
}

int cmd_list_transfer(int) {
  save_and_close();
  list_copy_dlg();
  return CMD_GO;
}

int cmd_coord_reset(int) {
  if (mbox_yesno(sj("節点移動した点を初期状態に戻します。よろしいですか？")) != 1) return CMD_KEEP;
  menu_st().edit_kind = 62;
  if (menu_st().routines.kai_elev_set) menu_st().routines.kai_elev_set();
  if (menu_st().routines.span_coord_set) menu_st().routines.span_coord_set();
  kind_mark(62);
  return CMD_GO;
}

int cmd_floor_reset(int) {
  if (menu_st().routines.yuka_layout_all) menu_st().routines.yuka_layout_all();
  kind_mark(63);
  return CMD_GO;
}

int cmd_master_transfer(int) {
  save_and_close();
  master_copy_dlg();
  return CMD_GO;
}

int cmd_colours(int) {
  int16_t* colors = menu_st().routines.draw_colors_ptr ? menu_st().routines.draw_colors_ptr() : nullptr;
  if (colors) color_select_dlg(colors);
  return CMD_GO;
}

int cmd_layout_reset(int) {
  window_layout_reset();
  return CMD_GO;
}

int cmd_dxf_import(int) {
  mbox_warn(sj("Jw_cad 以外のCAD等で作成したDXFファイルは\n"
               "一度 Jw_cad で取込み、DXF形式で書き込みしてから行ってください。"));
  if (wfc_rcnt(WF_WLIST) == 0) {
    // An empty list of the older record size is made anew: it holds nothing to lose.
    if (wfc_recsize(WF_WLIST) != static_cast<int32_t>(sizeof(wlist_rec))) wfc_clear(WF_WLIST);
    const wlist_rec w = wlist_default_wall();
    if (wfc_recsize(WF_WLIST) == static_cast<int32_t>(sizeof w)) wfc_writ(WF_WLIST, 0, 1, &w);
  }
  dxf_dlg();
  return CMD_GO;
}

int cmd_ftd_import(int) {
  ftd_dlg();
  return CMD_GO;
}
