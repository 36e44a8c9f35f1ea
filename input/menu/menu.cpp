// The drawn command menu of window slot 3: 16 group buttons, 16 item rows, the master-set
// filter, and the hit test of a press.
#include <cstring>

#include "common/recfile/recfile.h"
#include "common/window/draw.h"
#include "input/app/app.h"
#include "input/menu/menu.h"
#include "input/shell/shell.h"
#include "platform/plat_text.h"
#include "common/recfile/records/limits.h"

menu_module& menu_st() {
  static menu_module s;
  return s;
}

namespace {

// Item tables by group index: label, cmd_code, usable in a master set, highlight.
// Group index 0.
// Group index 1.
const menu_item_rec kItems1[] = {
    {" 建物規模   ", 1, 1, 1},  // project header dialog
    {" 階  高     ", 2, 0, 1},  // storey height table
    {" スパン長   ", 3, 0, 1},  // span length table
    {" 地震係数   ", 4, 1, 1},  // record form JIS_K
    {" 積雪考慮   ", 5, 1, 1},  // record form SNOWS
    {" 剛性係数   ", 6, 1, 0},  // record form SL_GO
    {" 枠 判定    ", 80, 1, 1},  // record form WKHAN2
    {" 応力解析   ", 8, 1, 1},  // record form OUR_K
    {" 階別耐力壁 ", 9, 0, 1},  // floor selection KI_WL
    {" 階別梁床   ", 10, 0, 1},  // floor selection SO_GS
    {" 応力割増   ", 11, 0, 0},  // floor selection O_WARI
    {" 床面積入力 ", 12, 0, 0},  // floor selection S_S
    {" さがり距離 ", 13, 0, 0},  // drop distance table
    {" 反曲点比   ", 14, 0, 1},  // inflection-point ratio table
    {"  風荷重    ", 15, 0, 1},  // floor selection WIND
    {" 仕様規定   ", 16, 0, 1},  // specification rule dialog
};
// Group index 2.
const menu_item_rec kItems2[] = {
    {"  壁        ", 21, 1, 1},  // wall placement
    {"  開 口     ", 22, 1, 1},  // opening placement
    {"  梁        ", 24, 0, 1},  // beam placement
    {"  小 梁     ", 26, 0, 0},  // small beam placement
    {"  床        ", 23, 1, 1},  // floor placement
    {"  節点状態  ", 28, 0, 0},  // node state placement
    {"  特 殊0    ", 31, 0, 0},  // special load 0 placement
    {"  特 殊1    ", 32, 0, 0},  // special load 1 placement
    {"  特 殊2    ", 33, 0, 0},  // special load 2 placement
    {"  特 殊3    ", 34, 0, 0},  // special load 3 placement
    {" 床強制配置 ", 35, 0, 0},  // forced floor placement
    {"  スラブ筋  ", 37, 0, 0},  // slab bar placement
    {"  壁柱設定  ", 38, 0, 0},  // wall end setting
    {" 任意点荷重 ", 39, 0, 0},  // list ALOD
    {"  頭つなぎ  ", 82, 0, 1},  // top plate regions
    {"  床下張り  ", 83, 0, 1},  // floor sheathing regions
};
// Group index 3.
const menu_item_rec kItems3[] = {
    {" 片持 梁    ", 27, 0, 0},  // cantilever beam placement
    {" 片持 床    ", 25, 0, 0},  // cantilever floor placement
    {"片持特殊 属1", 29, 0, 0},  // cantilever special load 1
    {"片持特殊 属2", 30, 0, 0},  // cantilever special load 2
    {" 柱(CLT壁端)", 88, 0, 0},  // list CLIST
    {" 壁端部金物 ", 40, 0, 1},  // per-element: list WKLIST
    {"  外壁設定  ", 41, 0, 1},  // outer wall setting
    {"  土 台     ", 42, 0, 1},  // list WK_DODAI
    {" ニ次部材   ", 43, 0, 1},  // list WK_2JIZAI
    {" 隅部タイプ ", 44, 0, 0},  // corner type placement
    {"  屋 根     ", 45, 0, 0},  // roof program (wait)
    {"            ", 0, 0, 0},  // nothing (empty row)
    {" トラス     ", 47, 0, 0},  // list WK_TRUSS
    {" ｵｰﾊﾞｰﾊﾝｸﾞ  ", 48, 0, 0},  // list OHAN_INP
    {"地下室の設計", 49, 0, 0},  // list BOX_INP
    {"            ", 0, 0, 0},  // nothing (empty row)
};
// Group index 4.
const menu_item_rec kItems4[] = {
    {" 梁 判定    ", 71, 1, 0},  // record form GHAN
    {" 梁 共通    ", 72, 1, 0},  // record form GDXY
    {" 梁 階別    ", 73, 0, 0},  // floor selection SO_GP
    {" 柱 共通    ", 74, 1, 0},  // record form CDK
    {" 柱 式選    ", 75, 1, 0},  // record form CSKI
    {"柱配筋ﾏｽﾀｾｯﾄ", 76, 0, 0},  // floor selection KI_MC
    {"梁配筋ﾏｽﾀｾｯﾄ", 77, 0, 0},  // floor selection KI_MG
    {" 梁断面     ", 78, 0, 0},  // per-element: list GDLIST
    {"腰壁考慮個別", 79, 0, 0},  // per-element
    {" Ｄｔ個別   ", 85, 0, 0},  // per-element: dt.wv
    {" たわみ個別 ", 86, 0, 0},  // per-element: tawa.wv
    {" ＮＧ表示   ", 84, 0, 0},  // per-element
    {" 耐力壁長   ", 89, 0, 0},  // per-element: wlen.wv
};
// Group index 5.
const menu_item_rec kItems5[] = {
    {"  係 数     ", 303, 1, 1},  // record form HOKE
    {"  保有階別  ", 304, 0, 0},  // floor selection KI_HY
};
// Group index 6.
const menu_item_rec kItems6[] = {
    {" ﾃﾞｰﾀﾁｪｯｸ   ", 52, 0, 1},  // data check and report
    {" 一貫計算   ", 53, 0, 1},  // full calculation
    {" 提出用計算 ", 55, 0, 1},  // submission calculation
    {" 床分割表示 ", 62, 0, 0},  // floor division display
    {"            ", 0, 0, 0},  // nothing (empty row)
    {"            ", 60, 0, 0},  // element dump 1
    {"            ", 61, 0, 0},  // element dump 2
    {"            ", 63, 0, 0},  // element dump 3
    {"部材別反曲点", 65, 0, 1},  // per-element: han.wv
    {"断個出力設定", 67, 0, 1},  // per-element
    {" 梁配筋個別 ", 68, 0, 0},  // per-element: list MLGIR
    {"壁せん断個別", 54, 0, 0},  // per-element: list MLWLL
    {"地震力直入力", 66, 0, 1},  // floor selection KI_QI
    {"剛性偏心入力", 56, 0, 1},  // floor selection KI_GH
    {" 応力伝達梁 ", 69, 0, 0},  // per-element
    {" 剛性低下率 ", 70, 0, 1},  // per-element: gotei.wv
};
// Group index 7.
const menu_item_rec kItems7[] = {
    {" 出力用規模 ", 90, 0, 0},  // record form WEBASE2
    {"            ", 0, 0, 0},  // nothing (empty row)
    {"  出   力   ", 92, 0, 0},  // viewer (no wait)
    {"            ", 95, 0, 0},  // check report in Notepad
    {"            ", 93, 0, 0},  // nothing
    {"使用機種変更", 94, 0, 0},  // machine text dialog
    {" 構造概要書 ", 98, 0, 0},  // overview program (no wait)
    {"            ", 0, 0, 0},  // nothing (empty row)
    {"            ", 0, 0, 0},  // nothing (empty row)
    {"            ", 0, 0, 0},  // nothing (empty row)
    {"            ", 0, 0, 0},  // nothing (empty row)
    {"            ", 0, 0, 0},  // nothing (empty row)
    {"            ", 0, 0, 0},  // nothing (empty row)
    {" CAD  金 物 ", 97, 0, 0},  // node hardware placement
    {" CAD根太金物", 96, 0, 0},  // joist hardware placement
};
// Group index 8.
const menu_item_rec kItems8[] = {
    {" ｺﾝｸﾘｰﾄ材料 ", 221, 1, 0},  // list MCONC
    {" 鉄筋許容   ", 222, 1, 0},  // list MTETSU
    {"  荷 重     ", 223, 1, 0},  // list MLOAD
    {"壁せん断配筋", 224, 1, 0},  // wall shear bar placement
    {" 梁配筋     ", 225, 1, 0},  // beam bar placement
    {" 壁配筋     ", 226, 1, 0},  // per-element: list MHIWLL
    {" 杭支持力   ", 227, 0, 0},  // pile master program
    {" 固定荷重   ", 228, 1, 1},  // list MSLBDL
    {" 枠組材強度 ", 229, 1, 1},  // list WK_KYODO
    {"寸法調整係数", 230, 1, 1},  // list WK_KDKEI
    {"釘せん断耐力", 231, 1, 1},  // list WK_KGTAI
    {"面せん断強度", 232, 1, 1},  // list WK_MENSEN
    {" 材寸法     ", 233, 1, 1},  // list WK_SUNPO
    {" 壁片面性能 ", 234, 1, 1},  // list WK_SEINO
    {"  金 物     ", 235, 1, 1},  // list WK_KANA
};
// Group index 9.
const menu_item_rec kItems9[] = {
    {" ラミナ強度 ", 236, 1, 0},  // list LAMINA
    {"ＣＬＴパネル", 237, 1, 0},  // list CLT
};
// Group index 10.
const menu_item_rec kItems10[] = {
    {" FILE SAVER ", 501, 0, 0},  // autosave interval
    {"データ最適化", 504, 0, 0},  // data optimisation
    {"座標リセット", 505, 0, 0},  // coordinate reset
    {" 床位置ﾘｾｯﾄ ", 506, 0, 0},  // floor position reset
    {"標準マスター", 507, 0, 0},  // standard master dialog
    {"部材描画設定", 508, 0, 0},  // drawing settings dialog
    {" 部材描画色 ", 509, 0, 0},  // drawing colour dialog
    {" 保 存      ", 502, 0, 0},  // save (new fall-back state)
    {" リスト転送 ", 503, 0, 0},  // list transfer dialog
    {"画面位置ﾘｾｯﾄ", 510, 0, 0},  // window position reset
    {"            ", 552, 0, 0},  // nothing
    {"            ", 0, 0, 0},  // nothing (empty row)
    {" DXF 取込み ", 554, 0, 0},  // DXF import
    {" ftd 取込み ", 555, 0, 0},  // ftd import
};
// Group index 11.
const menu_item_rec kItems11[] = {
    {" 節点移動   ", 1001, 0, 0},  // node move
    {" 同一節点   ", 1002, 0, 0},  // node merge
    {" 同一復旧   ", 1003, 0, 0},  // node merge restore
    {" 階通り復旧 ", 1004, 0, 0},  // storey/grid-line node restore
    {" 座標直線化 ", 1006, 0, 0},  // straightening
    {" 通角度補正 ", 1007, 0, 0},  // grid-line angle correction
    {" 壁面合わせ ", 1008, 0, 0},  // wall face alignment
    {" 梁面合わせ ", 1009, 0, 0},  // beam face alignment
    {" 距離計測   ", 1010, 0, 0},  // distance measuring
    {" 座標表示   ", 1014, 0, 0},  // coordinate display
    {"            ", 0, 0, 0},  // nothing (empty row)
};
// Group index 12.
const menu_item_rec kItems12[] = {
    {"階通追加削除", 901, 0, 0},  // add/delete storey or grid line
    {" 階 複 写   ", 902, 0, 0},  // floor copy
    {" スパン分割 ", 903, 0, 0},  // span division
};
// Group index 13.
const menu_item_rec kItems13[] = {
    {" 距離計測   ", 1010, 0, 0},  // distance measuring
    {" 面積計測   ", 1012, 0, 0},  // area measuring
    {" 座標表示   ", 1014, 0, 0},  // coordinate display
};
// Group index 14.
const menu_item_rec kItems14[] = {
    {" 代表データ ", 401, 1, 0},  // record form FTKYOPI
    {"  杭        ", 402, 0, 0},  // pile placement
    {" 杭本数     ", 403, 0, 0},  // pile count placement
    {"基礎荷重集中", 404, 0, 0},  // per-element: list KSLIST
    {" 杭水平抵抗 ", 405, 0, 0},  // record form KST
    {" フーチング ", 406, 0, 0},  // footing placement
    {"  床   (下) ", 407, 0, 0},  // lower floor placement
    {" 片持床(下) ", 408, 0, 0},  // lower cantilever floor placement
    {"地中梁データ", 409, 0, 0},  // per-element: list KMM
    {"下床分割表示", 410, 0, 0},  // lower floor division display
    {" 人通口     ", 87, 0, 0},  // access opening placement
    {"            ", 412, 0, 0},  // nothing
    {"            ", 413, 0, 0},  // nothing
    {"            ", 414, 0, 0},  // nothing
    {"杭データ転送", 415, 0, 0},  // pile data transfer
};
// Group index 15.
const menu_group_rec kGroups[MENU_GROUPS] = {
    {"  物  件   ", 0, 0, 0, 1},
    {" 一般入力  ", 0, 0, 1, 1},
    {"  部  材   ", 0, 0, 2, 1},
    {"  部材２   ", 0, 0, 3, 0},
    {" 断面検定  ", 0, 0, 5, 1},
    {" 保有水平  ", 0, 0, 12, 1},
    {" 計算処理  ", 0, 0, 4, 0},
    {"  出 力    ", 0, 0, 6, 0},
    {" マスター  ", 0, 0, 7, 1},
    {" マスター２", 0, 0, 15, 0},
    {" ファイル  ", 0, 0, 8, 0},
    {" 座標操作  ", 0, 0, 9, 0},
    {" 規模変更  ", 0, 0, 10, 0},
    {"  ツール   ", 0, 0, 11, 0},
    {"  基 礎    ", 0, 0, 13, 1},
    {" Ｑｕｉｔ  ", 0, 0, 14, 1},
};

struct group_items {
  const menu_item_rec* items;
  int count;
};
template <size_t N>
constexpr group_items items_of(const menu_item_rec (&a)[N]) {
  return {a, static_cast<int>(N)};
}
const group_items kGroupItems[MENU_GROUPS] = {
    {nullptr, 0},       items_of(kItems1),  items_of(kItems2),  items_of(kItems3),
    items_of(kItems4),  items_of(kItems5),  items_of(kItems6),  items_of(kItems7),
    items_of(kItems8),  items_of(kItems9),  items_of(kItems10), items_of(kItems11),
    items_of(kItems12), items_of(kItems13), items_of(kItems14), {nullptr, 0}};

constexpr int kFaceNormal = 39, kFaceHighlight = 52;

const char* blank_group() { return "           "; }
const char* blank_row() { return "            "; }

// Group button i, pressed or raised; in master mode a group not offered shows blank.
void group_draw(int i, int pressed) {
  const menu_group_rec& g = kGroups[i];
  const bool shown = !menu_master_mode() || g.in_master == 1;
  button_draw(MENU_GROUP_X, menu_y(i), shown ? sj(g.label) : blank_group(), pressed, kFaceNormal);
}

void row_draw(int i) {
  const menu_row_rec& r = menu_st().menu.rows[i];
  const int pressed = menu_st().menu.row == i ? 1 : 0;
  if (!r.active)
    button_draw(MENU_ROW_X, menu_y(i), blank_row(), pressed, kFaceNormal);
  else if (r.highlight)
    button_draw_hl(pressed, MENU_ROW_X, menu_y(i), r.label);
  else
    button_draw(MENU_ROW_X, menu_y(i), r.label, pressed, kFaceNormal);
}

// Draw in slot 3 and come back to the window that was selected.
template <class F>
void in_menu(F f) {
  if (!win_slots[3].state) return;
  const int16_t saved = win_current();
  win_select(3);
  f();
  win_select(saved);
}

// The pick state a new group or row starts from; the list and floor windows close.
void pick_clear() {
  g_app.entry = 0;
  menu_st().pick.attr_kind = 0;
  menu_st().pick.pick_fn = nullptr;
  menu_st().pick.click_fn = nullptr;
  if (menu_st().routines.list_close) menu_st().routines.list_close();
  if (menu_st().routines.floor_select_close) menu_st().routines.floor_select_close();
}

void group_click(int i) {
  pick_clear();
  in_menu([&] {
    if (menu_st().menu.group >= 0) group_draw(menu_st().menu.group, 0);
    group_draw(i, 1);
  });
  menu_labels(kGroups[i].code);
  menu_st().menu.group = static_cast<int16_t>(i);
}

void row_click(int i) {
  if (!menu_st().menu.rows[i].active) return;
  pick_clear();
  const int16_t before = menu_st().menu.row;
  menu_st().menu.row = static_cast<int16_t>(i);
  in_menu([&] {
    if (before >= 0 && before != i) row_draw(before);
    row_draw(i);
  });
  command_exec(menu_st().menu.rows[i].cmd_code);
}

}  // namespace

const menu_group_rec* menu_groups() { return kGroups; }

const menu_item_rec* menu_items(int g, int* n) {
  if (g < 0 || g >= MENU_GROUPS) {
    if (n) *n = 0;
    return nullptr;
  }
  if (n) *n = kGroupItems[g].count;
  return kGroupItems[g].items;
}

void cmd_code_set(int16_t code) {
  menu_st().cmd_code = code;
  if (menu_st().routines.command_changed) menu_st().routines.command_changed(code);
}

bool menu_master_mode() { return wfc_env.project > PROJECT_LAST; }

int menu_hit(int x, int y, bool* group) {
  if (group) *group = x < MENU_ROW_X;
  for (int i = 0; i < MENU_ROWS; ++i)
    if (menu_y(i) <= y) return i;
  return -1;
}

int button_draw_hl(int pressed, int x, int y, const char* label) {
  return button_draw(x, y, label, pressed, kFaceHighlight);
}

int menu_rows_draw() {
  in_menu([] {
    for (int i = 0; i < MENU_ROWS; ++i) row_draw(i);
  });
  return 0;
}

int menu_labels(int group_code) {
  for (menu_row_rec& r : menu_st().menu.rows) {
    r.active = 0;
    r.label = blank_row();
    r.cmd_code = 0;
    r.highlight = 0;
  }
  menu_st().menu.row = -1;
  overlay_fn_set(nullptr);
  menu_st().edit_kind = 0;
  if (menu_st().routines.wl_sqar_close) menu_st().routines.wl_sqar_close(group_code);
  cmd_code_set(static_cast<int16_t>(group_code));
  if (group_code == 0) {
    menu_rows_draw();
    g_shell.edit_state = 2;  // back to the project list
    g_app.view.kind = 255;
  } else if (group_code == 14) {
    menu_rows_draw();
    g_shell.edit_state = 0;  // end of the editing run
  } else {
    const bool master = menu_master_mode();
    for (int g = 0; g < MENU_GROUPS; ++g) {
      if (kGroups[g].code != group_code) continue;
      for (int i = 0; i < kGroupItems[g].count && i < MENU_ROWS; ++i) {
        const menu_item_rec& it = kGroupItems[g].items[i];
        if (master && it.in_master != 1) continue;
        menu_row_rec& r = menu_st().menu.rows[i];
        r.label = sj(it.label);
        r.cmd_code = it.cmd_code;
        r.highlight = it.highlight;
        r.active = 1;
      }
    }
    menu_rows_draw();
  }
  ccpm_refresh();
  return 0;
}

int menu_paint() {
  in_menu([] {
    gr_color(kFaceNormal);
    gr_fill_rect(0, 0, win_slots[3].width, win_slots[3].height);
    for (int i = 0; i < MENU_GROUPS; ++i) group_draw(i, menu_st().menu.group == i ? 1 : 0);
  });
  menu_rows_draw();
  return 0;
}

int menu_event(win_event_rec* ev) {
  if (!ev || ev->code != WIN_EV_LDOWN) return 0;
  bool group = false;
  const int i = menu_hit(ev->x, ev->y, &group);
  if (i < 0) return 0;
  if (group) group_click(i);
  else row_click(i);
  return 0;
}

int menu_reset() {
  menu_st().menu.group = -1;
  menu_st().menu.row = -1;
  return 0;
}

int menu_group_release() {
  if (menu_st().menu.group >= 0) in_menu([] { group_draw(menu_st().menu.group, 0); });
  return 0;
}

void menu_list_closed() {
  pick_clear();
  menu_group_release();
}
