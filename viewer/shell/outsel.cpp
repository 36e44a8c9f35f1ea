// The output selection dialog, its pages, its figure option dialogs and the frame-line and
// storey choices.
#include "viewer/shell/outsel.h"

#include <cstdlib>
#include <cstring>

#include "common/recfile/recfile.h"
#include "toolkit/dialog.h"
#include "toolkit/plat_msgbox.h"
#include "platform/plat_path.h"
#include "platform/plat_script.h"
#include "platform/plat_text.h"
#include "viewer/lists/dispatch.h"
#include "viewer/lists/listdata.h"
#include "viewer/shell/frame.h"
#include "viewer/shell/printrun.h"
#include "viewer/shell/select.h"
#include "viewer/shell/startup.h"

namespace {

enum : int {
  ID_TAB = 1436, ID_DISPLAY = 1005, ID_PRINTER = 1006, ID_DATE = 1405, ID_START_LABEL = 1428,
  ID_START = 1429, ID_ALL = 1011, ID_NONE = 1012, ID_GROUP = 1411, ID_OK = 1013, ID_CANCEL = 1007,
  ID_SUBMIT = 1403, ID_PRESELECT = 1412, ID_PAPER_LABEL = 1416, ID_PAPER = 1415, ID_SET1 = 1417,
  ID_SET3 = 1418, ID_STRESS_FRAMES = 1419, ID_FRAME_LINES = 1370, ID_STOREYS = 1420,
  ID_SAVE = 1421, ID_MARGIN = 1374,
  // Choice dialogs.
  ID_CHOSEN = 2018, ID_OFFERED = 2020, ID_ADD = 2006, ID_REMOVE = 2007, ID_CLEAR = 2008,
  ID_RESET = 2002,
};

constexpr const char* kPages[VIEW_TABS] = {"MAS", "DAT1", "DAT2", "CAL1", "CAL2",
                                            "CAL3", "CAL4", "KISO", "KISO2"};

// The small "・" buttons beside an item that open its option dialog.
struct option_button {
  int item, id, dialog;
};
constexpr option_button kOptionButtons[] = {
    {102, 5000, 552}, {174, 1369, 557}, {175, 1371, 558}, {176, 1375, 559}, {259, 1377, 560}, {169, 1376, 561},
};

bool print_only(int i) { return i == 16 || i == 90 || i == 91 || i == 241 || i == 247; }

dlg_control_tpl ctl(dlg_class cls, int id, const char* utf8, int x, int y, int w, int h, unsigned style = 0) {
  dlg_control_tpl c;
  c.cls = cls;
  c.id = id;
  c.text = sj(utf8);
  c.x = x, c.y = y, c.w = w, c.h = h;
  c.style = style;
  return c;
}

dlg_template base(const char* name, const char* caption, int w, int h, bool child = false) {
  dlg_template t;
  t.name = name;
  t.caption = sj(caption);
  t.font = sj("ＭＳ Ｐゴシック");
  t.points = 9;
  t.x = child ? 0 : -1;
  t.y = child ? 0 : -1;
  t.w = w;
  t.h = h;
  t.child = child;
  return t;
}

// Page t: a check box 1020 + i for every item i of the page that has one, in three columns
// of ten; the "・" buttons and the page's own option boxes beside their items.
dlg_template page_template(int t) {
  dlg_template p = base(kPages[t], "", 390, 180, true);
  for (int k = 0; k < VIEW_TAB_ITEMS; ++k) {
    const int i = t * VIEW_TAB_ITEMS + k;
    if (i >= 25 && i <= 29) continue;  // no check box
    const int x = 4 + (k / 10) * 128, y = 4 + (k % 10) * 17;
    dlg_control_tpl c = ctl(DLG_CHECK, VIEW_CTRL_BASE + i, "", x, y, 112, 11);
    c.text = outlst(i).name;
    if (c.text.empty() || i == 24 || i == 156) c.style |= DLG_S_HIDDEN;
    p.controls.push_back(c);
    for (const option_button& b : kOptionButtons)
      if (b.item == i) p.controls.push_back(ctl(DLG_BUTTON, b.id, "・", x + 113, y - 1, 10, 12));
    if (i == 63) p.controls.push_back(ctl(DLG_CHECK, 1364, "", x + 113, y, 10, 11));
    if (i == 65) p.controls.push_back(ctl(DLG_CHECK, 1422, "", x + 113, y, 10, 11));
    if (i == 128) p.controls.push_back(ctl(DLG_CHECK, 1360, "", x + 113, y, 10, 11, DLG_S_HIDDEN | DLG_S_DISABLED));
    if (i == 129) p.controls.push_back(ctl(DLG_CHECK, 1363, "", x + 113, y, 10, 11, DLG_S_HIDDEN | DLG_S_DISABLED));
  }
  return p;
}

dlg_template main_template() {
  // The printer of every run is the PDF document the run writes.
  dlg_template d = base("OUTDLG", "出力選択    PDF", 400, 292);
  auto& c = d.controls;
  c.push_back(ctl(DLG_TAB, ID_TAB, "", 5, 5, 390, 205));
  c.push_back(ctl(DLG_GROUP, -1, "出力先", 5, 212, 110, 28));
  c.push_back(ctl(DLG_RADIO, ID_DISPLAY, "ディスプレイ", 11, 224, 52, 10, DLG_S_GROUP));
  c.push_back(ctl(DLG_RADIO, ID_PRINTER, "プリンタ", 66, 224, 45, 10));
  c.push_back(ctl(DLG_CHECK, ID_DATE, "日付の表示", 122, 214, 62, 10, DLG_S_AUTO));
  c.push_back(ctl(DLG_STATIC, ID_START_LABEL, "開始ページ", 122, 229, 40, 10));
  c.push_back(ctl(DLG_EDIT, ID_START, "1", 164, 227, 28, 12, 0));
  c.push_back(ctl(DLG_STATIC, ID_PAPER_LABEL, "用紙選択", 200, 214, 38, 10));
  c.push_back(ctl(DLG_DROPLIST, ID_PAPER, "", 240, 212, 72, 12));
  c.push_back(ctl(DLG_STATIC, -1, "余白(0-5)", 200, 229, 38, 10));
  c.push_back(ctl(DLG_EDIT, ID_MARGIN, "0", 240, 227, 24, 12));
  c.push_back(ctl(DLG_CHECK, ID_SAVE, "設定を保存", 322, 214, 66, 10, DLG_S_AUTO));
  c.push_back(ctl(DLG_CHECK, ID_GROUP, "グループ別", 322, 229, 66, 10, DLG_S_AUTO));
  c.push_back(ctl(DLG_BUTTON, ID_ALL, "全選択", 5, 248, 50, 15));
  c.push_back(ctl(DLG_BUTTON, ID_NONE, "選択解除", 60, 248, 50, 15));
  c.push_back(ctl(DLG_BUTTON, ID_PRESELECT, "提出用出力選択", 115, 248, 70, 15));
  c.push_back(ctl(DLG_RADIO, ID_SET1, "その１", 192, 250, 36, 10, DLG_S_GROUP));
  c.push_back(ctl(DLG_RADIO, ID_SET3, "その３", 230, 250, 36, 10));
  c.push_back(ctl(DLG_BUTTON, ID_STRESS_FRAMES, "印刷用応力ﾌﾚｰﾑ", 5, 270, 76, 15));
  c.push_back(ctl(DLG_BUTTON, ID_FRAME_LINES, "印刷用架構ﾌﾚｰﾑ", 85, 270, 76, 15));
  c.push_back(ctl(DLG_BUTTON, ID_STOREYS, "印刷用代表階指定", 165, 270, 80, 15));
  c.push_back(ctl(DLG_BUTTON, ID_OK, "ＯＫ", 250, 270, 44, 15, DLG_S_DEFAULT));
  c.push_back(ctl(DLG_BUTTON, ID_SUBMIT, "提出用出力", 298, 270, 52, 15));
  c.push_back(ctl(DLG_BUTTON, ID_CANCEL, "ｷｬﾝｾﾙ", 354, 270, 41, 15));
  return d;
}

// ---- Option dialogs ------------------------------------------------------------------------
struct option_box {
  int id;
  const char* label;
  int option;  // index into view().sel.options
};
struct option_dialog {
  int name;
  const char* caption;
  std::vector<option_box> boxes;
  const char* note;
};
const std::vector<option_dialog>& option_dialogs() {
  static const std::vector<option_dialog> d = {
      {552, "壁軸力伏図", {{1422, "軸力を表示", OMO_552_AXIAL}, {1360, "地震用軸力表示", OMO_552_SEISMIC}}, ""},
      {557, "トラス応力指定",
       {{1422, "応力図出力", OMO_557_STRESS}, {1360, "固定＋積載", OMO_557_CASES}, {1363, "固定+積+風", OMO_557_CASES + 1},
        {1364, "固定+積+長期雪", OMO_557_CASES + 2}, {1365, "固定+積+長期雪+風", OMO_557_CASES + 3},
        {1366, "固定+積+短期雪", OMO_557_CASES + 4}, {1367, "固定+積+短期雪+風", OMO_557_CASES + 5},
        {1368, "固定+クリープ", OMO_557_CASES + 6}},
       "※図はプリンター出力のみ"},
      {558, "オーバーハング応力指定",
       {{1422, "応力図出力", OMO_558_STRESS}, {1360, "固定＋積載", OMO_558_CASES}, {1363, "固定+積+地震", OMO_558_CASES + 1},
        {1364, "固定+積+風", OMO_558_CASES + 2}, {1365, "固定+積+長期組合せ雪", OMO_558_CASES + 3},
        {1366, "固定+積+短期組合せ雪+地震", OMO_558_CASES + 4}, {1367, "固定+積+長期組合せ雪+風", OMO_558_CASES + 5},
        {1368, "固定+クリープ", OMO_558_CASES + 6}},
       "※図はプリンター出力のみ"},
      {559, "地下室の設計応力指定",
       {{1422, "応力図出力", OMO_559_STRESS}, {1360, "長期、積雪", OMO_559_CASES}, {1363, "水平土圧", OMO_559_CASES + 1},
        {1364, "水平水圧", OMO_559_CASES + 2}, {1365, "浮力", OMO_559_CASES + 3}, {1366, "地盤反力", OMO_559_CASES + 4},
        {1367, "追加荷重", OMO_559_CASES + 5}, {1368, "組み合わせ", OMO_559_CASES + 6}},
       "※図はプリンター出力のみ"},
      {560, "べた基礎反力", {{1422, "負担重量を表示", OMO_560_WEIGHT}, {1360, "接地圧を表示", OMO_560_GROUND}}, ""},
      {561, "金物伏図", {{1422, "金物マスタリスト番号で表示", OMO_561_MASTER_NO}}, "（金物記号は表示されません）"},
  };
  return d;
}
constexpr int kPerSheetList = 1376;  // dialog 559: figures per sheet "1", "2", "4"
int per_sheet_pos(int v) { return v == 1 ? 0 : v == 2 ? 1 : 2; }
int per_sheet_value(int pos) { return pos == 0 ? 1 : pos == 1 ? 2 : 0; }

void run_option_dialog(int name) {
  const option_dialog* od = nullptr;
  for (const option_dialog& d : option_dialogs())
    if (d.name == name) od = &d;
  if (!od) return;
  const std::string id = std::to_string(name);
  const int rows = static_cast<int>(od->boxes.size());
  dlg_template t = base(id.c_str(), od->caption, 150, 40 + rows * 14 + (name == 559 ? 18 : 0));
  for (int k = 0; k < rows; ++k)
    t.controls.push_back(ctl(DLG_CHECK, od->boxes[static_cast<size_t>(k)].id, od->boxes[static_cast<size_t>(k)].label,
                             8, 6 + k * 14, 136, 10, DLG_S_AUTO));
  int y = 6 + rows * 14;
  if (name == 559) {
    t.controls.push_back(ctl(DLG_STATIC, -1, "１枚に入る図の数", 8, y + 2, 64, 10));
    t.controls.push_back(ctl(DLG_DROPLIST, kPerSheetList, "", 76, y, 30, 12));
    y += 18;
  }
  if (*od->note) t.controls.push_back(ctl(DLG_STATIC, -1, od->note, 8, y, 136, 10));
  t.controls.push_back(ctl(DLG_BUTTON, DLG_IDOK, "OK", 30, t.h - 18, 40, 14, DLG_S_DEFAULT));
  t.controls.push_back(ctl(DLG_BUTTON, DLG_IDCANCEL, "ｷｬﾝｾﾙ", 80, t.h - 18, 40, 14));
  dlg_register_template(t);
  view_select& s = view().sel;
  dlg_modal(id, [&](dlg_box& b, dlg_msg m, int cid, int) {
    if (m == DLG_INIT) {
      for (const option_box& o : od->boxes) b.set_check(o.id, s.options[static_cast<size_t>(o.option)] ? 1 : 0);
      if (name == 559) {
        for (const char* v : {"1", "2", "4"}) b.add_item(kPerSheetList, v);
        b.set_sel(kPerSheetList, per_sheet_pos(s.options[OMO_559_PER_SHEET]));
      }
      return true;
    }
    if (m != DLG_COMMAND) return false;
    if (cid == kPerSheetList && name == 559) {
      // The figures per sheet follow the drop-down at once.
      s.options[OMO_559_PER_SHEET] = static_cast<uint8_t>(per_sheet_value(b.sel(kPerSheetList)));
    } else if (cid == DLG_IDOK) {
      for (const option_box& o : od->boxes) s.options[static_cast<size_t>(o.option)] = b.check(o.id) ? 1 : 0;
      b.end(1);
    } else if (cid == DLG_IDCANCEL) {
      b.end(0);
    }
    return true;
  });
}

// ---- Frame-line and storey choices ---------------------------------------------------------
template <class Row>
choice_rows rows_of(const std::vector<Row>& rows) {
  choice_rows c;
  for (const Row& r : rows) {
    c.names.emplace_back(r.name, strnlen(r.name, sizeof r.name));
    c.flags.push_back(r.flag ? 1 : 0);
  }
  return c;
}

template <class Row>
void run_choice_dialog(const char* name, std::vector<Row>& rows, bool storeys) {
  dlg_template t = base(name, storeys ? "代表階指定" : "フレーム指定", 220, 170);
  t.controls.push_back(ctl(DLG_STATIC, -1, storeys ? "出力する階" : "出力する架構", 5, 4, 80, 10));
  t.controls.push_back(ctl(DLG_STATIC, -1, storeys ? "選択可能な階" : "選択可能な架構", 135, 4, 80, 10));
  t.controls.push_back(ctl(DLG_LIST, ID_CHOSEN, "", 5, 16, 80, 110));
  t.controls.push_back(ctl(DLG_LIST, ID_OFFERED, "", 135, 16, 80, 110));
  t.controls.push_back(ctl(DLG_BUTTON, ID_ADD, "<- 追加", 90, 24, 40, 14));
  t.controls.push_back(ctl(DLG_BUTTON, ID_REMOVE, "削除 ->", 90, 44, 40, 14));
  t.controls.push_back(ctl(DLG_BUTTON, ID_CLEAR, "すべてｸﾘｱ", 90, 64, 40, 14));
  t.controls.push_back(ctl(DLG_BUTTON, ID_RESET, "ﾘｾｯﾄ", 90, 84, 40, 14));
  const char* note = std::strcmp(name, "SELRMN") == 0    ? "この設定は、ﾌﾟﾘﾝﾄｱｳﾄ時の各軸図のみ有効です"
                     : std::strcmp(name, "SELRMN1") == 0 ? "この設定は、ﾌﾟﾘﾝﾄｱｳﾄ時の架構軸図のみ有効です"
                                                         : "この設定は、ﾌﾟﾘﾝﾄｱｳﾄ時の各伏図のみ有効です";
  t.controls.push_back(ctl(DLG_STATIC, -1, note, 5, 130, 210, 10));
  t.controls.push_back(ctl(DLG_BUTTON, DLG_IDOK, "OK", 60, 148, 44, 15, DLG_S_DEFAULT));
  t.controls.push_back(ctl(DLG_BUTTON, DLG_IDCANCEL, "ｷｬﾝｾﾙ", 116, 148, 44, 15));
  dlg_register_template(t);
  const choice_rows stored = rows_of(rows);
  choice_rows work = stored;
  auto refill = [&work](dlg_box& b) {
    for (int id : {ID_CHOSEN, ID_OFFERED}) {
      b.clear_items(id);
      for (const std::string& n : choice_list(work, id == ID_CHOSEN ? 1 : 0)) b.add_item(id, n);
    }
  };
  auto entry = [](dlg_box& b, int id) {
    const dlg_control* c = b.item(id);
    return c && c->sel >= 0 && c->sel < static_cast<int>(c->items.size()) ? c->items[static_cast<size_t>(c->sel)]
                                                                           : std::string();
  };
  dlg_modal(name, [&](dlg_box& b, dlg_msg m, int id, int) {
    if (m == DLG_INIT) {
      refill(b);
      return true;
    }
    if (m != DLG_COMMAND) return false;
    switch (id) {
      case ID_ADD:
        if (choice_add(work, entry(b, ID_OFFERED))) refill(b);
        break;
      case ID_REMOVE:
        if (choice_remove(work, entry(b, ID_CHOSEN))) refill(b);
        break;
      case ID_CLEAR:
        if (!choice_list(work, 1).empty()) {
          for (int& f : work.flags) f = 0;
          refill(b);
        }
        break;
      case ID_RESET:
        work = stored;
        refill(b);
        break;
      case DLG_IDOK:
        if (choice_list(work, 1).empty()) {
          plat_message_box(sj(storeys ? "出力する階が選択されていません" : "出力する架構が選択されていません"),
                           "ERROR", PLAT_MB_OK | PLAT_MB_ICONEXCLAMATION);
          break;
        }
        for (size_t k = 0; k < rows.size() && k < work.flags.size(); ++k)
          rows[k].flag = static_cast<int16_t>(work.flags[k]);
        b.end(1);
        break;
      case DLG_IDCANCEL: b.end(0); break;
      default: break;
    }
    return true;
  });
}

// ---- The dialog ----------------------------------------------------------------------------
struct outsel_state {
  dlg_box* page[VIEW_TABS] = {};
  int current = 0;
  int count = 0;
  std::vector<int> to_open;
};

dlg_control* box_of(outsel_state& st, int i) {
  if (i < 0 || i >= SEL_ITEMS) return nullptr;
  dlg_box* p = st.page[i / VIEW_TAB_ITEMS];
  dlg_control* c = p ? p->item(VIEW_CTRL_BASE + i) : nullptr;
  return c && c->cls == DLG_CHECK ? c : nullptr;
}

bool any_checked(outsel_state& st) {
  for (int i = 0; i < SEL_ITEMS; ++i)
    if (const dlg_control* c = box_of(st, i); c && c->enabled && c->check) return true;
  return false;
}

// OK, and 提出用出力 for the printer, follow whether any enabled box is checked.
void print_buttons(dlg_box& b, outsel_state& st) {
  const bool on = any_checked(st);
  b.enable(ID_OK, on);
  b.enable(ID_SUBMIT, on && view().sel.destination == SEL_PRINTER);
}

void show_page(outsel_state& st, int n) {
  if (n < 0 || n >= VIEW_TABS) n = 0;
  st.current = n;
  for (int p = 0; p < VIEW_TABS; ++p)
    if (st.page[p]) st.page[p]->show_box(p == n);
}

// The torsion correction (item 118) is offered only with the torsion check of OUR_K.
void torsion_rule(outsel_state& st) {
  if (template_options_read().torsion != 0) return;
  if (dlg_control* c = box_of(st, 118)) {
    c->check = 0;
    c->enabled = false;
  }
  view().items[118].enabled = 0;
}

void rebuild_truss_stress() {
  view_select& s = view().sel;
  if (s.printer_chosen != 1) return;
  s.printer_chosen = 0;
  out_list_dispatch(732, 174);
}

void destination(dlg_box& b, outsel_state& st, int d) {
  view_ctx& v = view();
  v.sel.destination = d;
  b.set_check(ID_DISPLAY, d == SEL_DISPLAY);
  b.set_check(ID_PRINTER, d == SEL_PRINTER);
  const bool printer = d == SEL_PRINTER;
  for (int i = 0; i < SEL_ITEMS; ++i) {
    dlg_control* c = box_of(st, i);
    if (!c) continue;
    const bool offered = v.items[static_cast<size_t>(i)].enabled != 0;
    c->enabled = printer ? offered : offered && frame_entry_of(i) < 0 && !print_only(i);
  }
  if (printer) {
    v.sel.printer_chosen = 1;
  } else {
    rebuild_truss_stress();
  }
  torsion_rule(st);
  for (int id : {ID_ALL, ID_NONE, ID_PRESELECT, ID_DATE, ID_START_LABEL, ID_START, ID_PAPER_LABEL, ID_PAPER,
                 ID_GROUP, ID_SET1, ID_SET3, ID_MARGIN})
    b.enable(id, printer);
  b.set_check(ID_DATE, printer ? 1 : 0);
  print_buttons(b, st);
}

int number_or(const std::string& t, int fallback) {
  char* end = nullptr;
  const long n = std::strtol(t.c_str(), &end, 10);
  return !t.empty() && end && *end == '\0' ? static_cast<int>(n) : fallback;
}

// The print options from the controls, and `selected` of the items from their boxes (a box
// disabled for this destination takes no part).
void take_print_choice(dlg_box& b, outsel_state& st) {
  view_ctx& v = view();
  const int start = number_or(b.text(ID_START), 1);
  v.sel.start_page = start < 1 ? 1 : start;
  const int margin = number_or(b.text(ID_MARGIN), 0);
  v.sel.margin = margin < 0 ? 0 : margin > 5 ? 5 : margin;
  v.sel.paper_pos = b.sel(ID_PAPER) < 0 ? 0 : b.sel(ID_PAPER);
  for (int i = 0; i < VIEW_ITEMS; ++i) {
    const dlg_control* c = box_of(st, i);
    const int on = c && c->check && c->enabled ? 1 : 0;
    v.items[static_cast<size_t>(i)].selected = on;
    st.count += on;
  }
}

void save_choice(dlg_box& b, outsel_state& st) {
  view_select& s = view().sel;
  for (int i = 0; i < SEL_ITEMS; ++i) {
    const dlg_control* c = box_of(st, i);
    s.checked[static_cast<size_t>(i)] = c && c->check ? 1 : 0;
  }
  s.date_shown = b.check(ID_DATE);
  s.save_setting = b.check(ID_SAVE);
  s.options_in_force = 1;
  out_memo_save();
}

void mark(outsel_state& st, int state) {
  const view_ctx& v = view();
  const bool group = v.sel.group_wise != 0;
  for (int i = 0; i < SEL_ITEMS; ++i) {
    if (group && i / VIEW_TAB_ITEMS != st.current) continue;
    dlg_control* c = box_of(st, i);
    if (!c) continue;
    if (state == 0) {
      c->check = 0;
    } else if (v.items[static_cast<size_t>(i)].enabled == 1) {
      c->check = 1;
    }
  }
}

void init(dlg_box& b, outsel_state& st) {
  view_ctx& v = view();
  view_select& s = v.sel;
  for (const char* t : {"ﾏｽﾀｰﾘｽﾄ", "ﾃﾞｰﾀﾘｽﾄ-1", "ﾃﾞｰﾀﾘｽﾄ-2", "計算結果-1", "計算結果-2", "計算結果-3", "計算結果-4",
                        "基礎-1", "基礎-2"})
    b.add_item(ID_TAB, sj(t));
  b.set_sel(ID_TAB, 0);
  const dlg_control* tab = b.item(ID_TAB);
  const int x = (tab->x + 4) * b.base_x() / 4, y = (tab->y + 14) * b.base_y() / 8;
  for (int p = 0; p < VIEW_TABS; ++p) {
    st.page[p] = dlg_modeless(kPages[p], [&st, &b](dlg_box& pb, dlg_msg m, int id, int) {
      if (m != DLG_COMMAND) return m == DLG_INIT;
      view_select& sel = view().sel;
      if (id >= VIEW_CTRL_BASE && id < VIEW_CTRL_BASE + SEL_ITEMS) {
        pb.set_check(id, pb.check(id) ? 0 : 1);
        print_buttons(b, st);
      } else if (id == 1360 || id == 1363 || id == 1364 || id == 1422) {
        pb.set_check(id, pb.check(id) ? 0 : 1);
        const int opt = id == 1360 ? OMO_CAL2_1360 : id == 1363 ? OMO_CAL2_1363 : id == 1364 ? OMO_DAT2_WALL : OMO_DAT2_BEAM;
        sel.options[static_cast<size_t>(opt)] = static_cast<uint8_t>(pb.check(id));
      } else {
        for (const option_button& o : kOptionButtons)
          if (o.id == id) run_option_dialog(o.dialog);
      }
      return true;
    }, &b);
    if (!st.page[p]) return;
    st.page[p]->place(x, y);
  }
  show_page(st, 0);
  // Each opening starts from the defaults, then from the saved selection.
  // The hardware plan's option is kept from its last use.
  view_select fresh;
  fresh.options[OMO_552_AXIAL] = fresh.options[OMO_552_SEISMIC] = 1;
  fresh.options[OMO_561_MASTER_NO] = s.options[OMO_561_MASTER_NO];
  fresh.printer_chosen = s.printer_chosen;
  fresh.last_pdf = s.last_pdf;
  s = fresh;
  for (view_item& it : v.items) it.selected = 0;
  const std::vector<paper_entry> papers = view_papers();
  for (size_t k = 0; k < papers.size(); ++k) {
    b.add_item(ID_PAPER, papers[k].name);
    if (papers[k].id == 9) s.paper_pos = static_cast<int>(k);
  }
  if (wfc_rcnt(WF_OUT_MEMO) > 0) out_memo_restore();
  wfc_closeall();
  for (int i = 0; i < SEL_ITEMS; ++i)
    if (dlg_control* c = box_of(st, i)) c->check = s.checked[static_cast<size_t>(i)];
  st.page[4]->set_check(1360, s.options[OMO_CAL2_1360]);
  st.page[4]->set_check(1363, s.options[OMO_CAL2_1363]);
  st.page[2]->set_check(1364, s.options[OMO_DAT2_WALL]);
  st.page[2]->set_check(1422, s.options[OMO_DAT2_BEAM]);
  b.set_check(s.set == 3 ? ID_SET3 : ID_SET1, 1);
  b.set_check(ID_SAVE, s.save_setting);
  b.set_check(ID_GROUP, s.group_wise);
  b.set_sel(ID_PAPER, s.paper_pos < static_cast<int>(papers.size()) ? s.paper_pos : 0);
  b.set_text(ID_START, std::to_string(s.start_page));
  b.set_text(ID_MARGIN, std::to_string(s.margin));
  const int d = s.destination;
  destination(b, st, d == SEL_PRINTER ? SEL_PRINTER : SEL_DISPLAY);
  if (d == SEL_PRINTER) b.set_check(ID_DATE, s.date_shown);
  b.set_focus(ID_TAB);
}

bool command(dlg_box& b, outsel_state& st, int id, int code) {
  view_ctx& v = view();
  view_select& s = v.sel;
  switch (id) {
    case ID_TAB:
      if (code == DLG_TAB_SELCHANGE) show_page(st, b.sel(ID_TAB));
      break;
    case ID_DISPLAY:
    case ID_PRINTER: destination(b, st, id == ID_DISPLAY ? SEL_DISPLAY : SEL_PRINTER); break;
    case ID_GROUP: s.group_wise = b.check(ID_GROUP); break;
    case ID_ALL:
    case ID_NONE:
      mark(st, id == ID_ALL ? 1 : 0);
      print_buttons(b, st);
      break;
    case ID_PRESELECT:
      for (int i = 0; i < SEL_ITEMS; ++i)
        if (const dlg_control* c = box_of(st, i)) s.checked[static_cast<size_t>(i)] = c->check ? 1 : 0;
      subm_preselect();
      for (int i = 0; i < SEL_ITEMS; ++i)
        if (dlg_control* c = box_of(st, i)) c->check = s.checked[static_cast<size_t>(i)];
      print_buttons(b, st);
      break;
    case ID_SET1:
    case ID_SET3:
      b.set_check(ID_SET1, id == ID_SET1);
      b.set_check(ID_SET3, id == ID_SET3);
      s.set = id == ID_SET1 ? 1 : 3;
      break;
    case ID_STRESS_FRAMES: run_choice_dialog("SELRMN", v.job.stress_lines, false); break;
    case ID_FRAME_LINES: run_choice_dialog("SELRMN1", v.job.frame_lines, false); break;
    case ID_STOREYS: run_choice_dialog("SELDKI", v.job.storey_table, true); break;
    case ID_OK:
      if (s.destination == SEL_DISPLAY) {
        for (int i = 0; i < SEL_ITEMS; ++i)
          if (const dlg_control* c = box_of(st, i); c && c->enabled && c->check) st.to_open.push_back(i);
      } else {
        take_print_choice(b, st);
      }
      save_choice(b, st);
      b.end(1);
      break;
    case ID_SUBMIT:
      if (plat_message_box(sj("提出用の順序でプリントアウトします"), "attention",
                           PLAT_MB_OKCANCEL | PLAT_MB_ICONEXCLAMATION) != PLAT_IDOK)
        break;
      s.destination = SEL_SUBMISSION;
      st.count = 1;
      take_print_choice(b, st);
      save_choice(b, st);
      b.end(1);
      break;
    case ID_CANCEL:
    case DLG_IDCANCEL: b.end(0); break;
    default: return false;
  }
  return true;
}

}  // namespace

bool choice_add(choice_rows& c, const std::string& entry) {
  if (entry.empty()) return false;
  for (size_t k = 0; k < c.names.size(); ++k)
    if (c.flags[k] == 0 && std::strncmp(c.names[k].c_str(), entry.c_str(), 5) == 0) {
      c.flags[k] = 1;
      return true;
    }
  return false;
}

bool choice_remove(choice_rows& c, const std::string& entry) {
  if (entry.empty()) return false;
  for (size_t k = 0; k < c.names.size(); ++k)
    if (c.flags[k] != 0 && std::strncmp(c.names[k].c_str(), entry.c_str(), 5) == 0) {
      c.flags[k] = 0;
      return true;
    }
  return false;
}

std::vector<std::string> choice_list(const choice_rows& c, int chosen) {
  std::vector<std::string> out;
  for (size_t k = 0; k < c.names.size() && k < c.flags.size(); ++k)
    if ((c.flags[k] != 0) == (chosen != 0)) out.push_back(c.names[k]);
  return out;
}

int outsel_dialog(int* count) {
  for (int t = 0; t < VIEW_TABS; ++t) dlg_register_template(page_template(t));
  dlg_register_template(main_template());
  outsel_state st;
  const int r = dlg_modal("OUTDLG", [&st](dlg_box& b, dlg_msg m, int id, int code) {
    if (m == DLG_INIT) {
      init(b, st);
      return true;
    }
    if (m == DLG_HELP) {
      frame_help_popup(outsel_help_context(id));
      return true;
    }
    return m == DLG_COMMAND && command(b, st, id, code);
  });
  for (dlg_box*& p : st.page) {
    dlg_destroy(p);
    p = nullptr;
  }
  if (count) *count = r == 1 && view().sel.destination != SEL_DISPLAY ? st.count : 0;
  if (r == 1 && view().sel.destination == SEL_DISPLAY)
    for (int i : st.to_open) frame_open_item(static_cast<int16_t>(i));
  return r == 1 ? 1 : 0;
}

void outsel_run() {
  int count = 0;
  if (outsel_dialog(&count) != 1 || count <= 0) return;
  outsel_print(view().sel.destination);
}

void outsel_print(int destination) {
  view_ctx& v = view();
  view_frame& f = frame();
  if (!v.hooks.print_run || v.hooks.print_run(destination) < 0) {
    plat_record("kobuview", "print run failed");
    f.note = sj("印刷できませんでした");
    frame_paint();
    plat_message_box(sj("ＰＤＦファイルを書き出せませんでした。\n実行ログ WOUT.LOG に理由があります。"),
                     VIEW_FRAME_TITLE, PLAT_MB_OK | PLAT_MB_ICONEXCLAMATION);
    return;
  }
  if (v.sel.last_pdf.empty()) {
    f.note = sj("印刷を中止しました");
    frame_paint();
    return;
  }
  print_record();
  // The document is named as the programs name it and where it lies on this computer.
  const std::string path = v.sel.last_pdf;
  const size_t slash = path.find_last_of('\\');
  f.note = (slash == std::string::npos ? path : path.substr(slash + 1)) + sj(" に出力しました");
  frame_paint();
  const std::string text = std::string(sj("計算書をＰＤＦファイルに出力しました。\n\n")) + path + "\n" +
                           plat_utf8_to_cp932(plat_host_path(path));
  plat_message_box(text.c_str(), VIEW_FRAME_TITLE, PLAT_MB_OK);
}

int outsel_help_context(int id) {
  // The item check boxes share one help context, the first box's id.
  return id >= VIEW_CTRL_BASE && id < VIEW_CTRL_BASE + VIEW_ITEMS ? VIEW_CTRL_BASE : id;
}

void outsel_bind() { view().hooks.selection_dialog = outsel_run; }
