#include "pilemaster/master/pm_sheet.h"

#include <cstdint>
#include <cstring>

#include "pilemaster/master/pm_menu.h"
#include "pilemaster/screen/tw_widgets.h"
#include "pilemaster/screen/xw_screen.h"
#include "pilemaster/shell/pm_shell.h"
#include "platform/plat_text.h"

namespace {

struct sf_state {
  const sf_sheet* sheet = nullptr;
  pmas_item* item = nullptr;
};
sf_state g_sf;

int sf_callback(int index, tbl_field* f) {
  if (!g_sf.sheet || !g_sf.item || !f) return 0;
  return sf_store_field(*g_sf.sheet, *g_sf.item, index, *f);
}

int8_t& code_at(pmas_item& item, int at) { return *reinterpret_cast<int8_t*>(reinterpret_cast<char*>(&item) + at); }
const int8_t& code_at(const pmas_item& item, int at) {
  return *reinterpret_cast<const int8_t*>(reinterpret_cast<const char*>(&item) + at);
}

}  // namespace

void sf_reset() { g_sf = sf_state{}; }

const char* sf_caption(int kind) {
  static const char* const kCaptions[9] = {
      "", "杭種   : ＰＨＣ（打込み）杭", "杭種   : ＰＨＣ（埋込み）杭", "杭種   : Ｓ杭", "杭種   : ＳＣ杭",
      "杭種   : 場所打ち杭", "杭種   : ＴＢ", "杭種   : ＰＲＣ杭", "杭種   : ＨＣ－ＴＯＰ杭"};
  return kind >= 1 && kind <= 8 ? sj(kCaptions[kind]) : "";
}

std::vector<tbl_field> sf_fields(const sf_sheet& s, const pmas_item& item, int set, int si) {
  const int m = si ? 1 : 0, up = set == 1 ? s.rows_up : 0;
  const int n = static_cast<int>(s.fields.size());
  std::vector<tbl_field> out(s.fields.size());
  for (int i = 0; i < n; ++i) {
    const sf_field& d = s.fields[static_cast<size_t>(i)];
    tbl_field& f = out[static_cast<size_t>(i)];
    f.prev = f.next = i;
    f.col = d.col[m];
    f.row = d.row - up;
    f.width = d.width[m];
    plat_snprintf(f.fmt, sizeof f.fmt, "%s", d.fmt[m]);
    const char* label = d.label[m] ? d.label[m] : d.label[0];
    if (label) plat_snprintf(f.label, sizeof f.label, "%s", sj(label));
    f.label_col = d.label_col;
    f.label_row = d.label_row - up;
    switch (d.store) {
      case sf_store::text: {
        const char* p = reinterpret_cast<const char*>(&item) + d.at;
        const size_t len = strnlen(p, static_cast<size_t>(d.bytes));
        std::memcpy(f.text, p, len);
        f.text[len] = 0;
        break;
      }
      case sf_store::code: tbl_show_int(f.text, sizeof f.text, f.fmt, code_at(item, d.at)); break;
      case sf_store::num:
        tbl_show_number(f.text, sizeof f.text, f.fmt, pm_shown(item.f[d.at], d.unit, si));
        break;
    }
  }
  // Enter and Down follow the order; Up walks it back.
  const size_t k = s.order.size();
  for (size_t j = 0; j < k; ++j) {
    const int a = s.order[j], b = s.order[(j + 1) % k];
    if (a < 0 || a >= n || b < 0 || b >= n) continue;
    out[static_cast<size_t>(a)].next = b;
    out[static_cast<size_t>(b)].prev = a;
  }
  return out;
}

int sf_store_field(const sf_sheet& s, pmas_item& item, int index, tbl_field& f) {
  if (index < 0 || index >= static_cast<int>(s.fields.size())) return 0;
  const sf_field& d = s.fields[static_cast<size_t>(index)];
  switch (d.store) {
    case sf_store::text:
      return tbl_store_text(f.text, reinterpret_cast<char*>(&item) + d.at, static_cast<size_t>(d.bytes));
    case sf_store::code:
      return tbl_store_code(f.text, sizeof f.text, f.fmt, code_at(item, d.at), static_cast<int>(d.limit));
    case sf_store::num: return tbl_store_float(f, item.f[d.at], d.limit, d.unit);
  }
  return 0;
}

int sf_open(const sf_sheet& s, pmas_item* item, int set) {
  if (!item) return 0;
  const int root = pm_shell().win.root, dy = set == 1 ? 16 * s.rows_up : 0;
  tw_select(root);
  tw_set_fg(156);
  tw_set_bg(40);
  for (const sf_text& t : s.texts) {
    const char* text = set == 1 && t.text[1] ? t.text[1] : t.text[0];
    tw_text(0, t.x, t.y - dy, sj(text));
  }
  const char* caption = sf_caption(item->kind);
  if (*caption) tw_text(0, 320, 112 - dy, caption);
  std::vector<tbl_field> fields = sf_fields(s, *item, set, ks_in_si);
  g_sf = sf_state{&s, item};
  const tbl_sheet sheet{root, static_cast<int>(fields.size()), 0, 0, 156, 40, 0, 40};
  tbl_set_field_cb(sf_callback);
  const int win = tbl_run(sheet, fields.data());
  tbl_set_field_cb(nullptr);
  sf_reset();
  mas_sheet_clear();
  return win;
}

// ---- PHC piles -----------------------------------------------------------------------------

const sf_sheet& sheet_phc_table() {
  static const sf_sheet s = [] {
    sf_sheet t;
    auto& F = t.fields;
    const auto same = [](sf_store st, int at, int bytes, double limit, pm_unit u, int row, int col, int width,
                         const char* fmt, const char* label, int lc, int lr) {
      return sf_field{st, at, bytes, limit, u, row, {col, col}, {width, width}, {fmt, fmt}, {label, nullptr}, lc, lr};
    };
    F.resize(85);
    F[0] = same(sf_store::text, 0, 48, 0, pm_unit::none, 5, 50, 48, "%s", "名  称 :", 40, 5);
    F[1] = same(sf_store::text, 48, 24, 0, pm_unit::none, 6, 50, 24, "%s", "略名称 :", 40, 6);
    F[2] = same(sf_store::code, 126, 0, 6, pm_unit::none, 8, 50, 1, "%d", "杭種２ :", 40, 8);
    F[84] = {sf_store::num, PMAS_E_CONC, 0, 999999.9, pm_unit::young, 8, {111, 110}, {6, 7}, {"%6.1f", "%7.1f"},
             {"ヤング係数(Ｃ)  9999.9 t/cm2", "ヤング係数(Ｃ)  9999.9 N/mm2"}, 95, 8};
    F[3] = {sf_store::num, PMAS_CONC_FC, 0, 9999.9, pm_unit::stress, 10, {78, 77}, {6, 7}, {"%6.1f", "%7.1f"},
            {"コンクリート強度  9999.9  kg/mm2 ", "コンクリート強度 99999.9  N/mm2 "}, 60, 10};
    F[4] = {sf_store::num, PMAS_PRESTRESS, 0, 999.99, pm_unit::stress, 11, {79, 78}, {6, 7}, {"%6.2f", "%7.2f"},
            {"プレストレス量     999.99 kg/mm2 ", "プレストレス量    9999.99 N/mm2 "}, 60, 11};
    F[5] = same(sf_store::num, PMAS_LD_REDUCE, 0, 999, pm_unit::none, 10, 114, 3, "%3.0f", "長さ径比低減率     999 ", 95, 10);
    F[6] = same(sf_store::num, PMAS_LD_LIMIT, 0, 999.9, pm_unit::none, 11, 114, 5, "%5.1f", "長さ径比限界       999.9", 95, 11);
    F[7] = same(sf_store::num, PMAS_JOINT_REDUCE, 0, 99, pm_unit::none, 12, 115, 2, "%2.0f", "継手低減            99 %", 95, 12);
    // The size columns: seven rows of ten, the upper block columns 1-5, the lower 6-10.
    const struct {
      int first, j, row;
      double limit;
      pm_unit unit;
      int col[2], width[2];
      const char* fmt[2];
      const char* label[2];
    } kRows[7] = {
        {8, PMAS_DIA, 15, 9999.9, pm_unit::none, {68, 68}, {6, 6}, {"%6.1f", "%6.1f"}, {"杭径(mm)", nullptr}},
        {18, PMAS_THICK, 16, 9999.9, pm_unit::none, {68, 68}, {6, 6}, {"%6.1f", "%6.1f"}, {"杭厚(mm)", nullptr}},
        {28, PMAS_AE, 17, 9999.9, pm_unit::none, {68, 68}, {6, 6}, {"%6.1f", "%6.1f"}, {"杭有効断面積(cm2)    Ae", nullptr}},
        {38, PMAS_IE, 18, 99999999.9, pm_unit::none, {64, 64}, {10, 10}, {"%10.1f", "%10.1f"},
         {"杭２次モーメント(cm4)Ie", nullptr}},
        {48, PMAS_RA_LONG, 19, 9999.9, pm_unit::force, {69, 68}, {5, 6}, {"%5.1f", "%6.1f"},
         {"許容支持力(t)　    長期", "許容支持力(kN)     長期"}},
        {58, PMAS_RA_SHORT, 20, 9999.9, pm_unit::force, {69, 68}, {5, 6}, {"%5.1f", "%6.1f"},
         {"                   短期", nullptr}},
        {68, PMAS_RA_GROUND, 21, 9999.9, pm_unit::force, {69, 68}, {5, 6}, {"%5.1f", "%6.1f"},
         {"地盤許容支持力(t)  長期", "地盤許容支持力(kN) 長期"}},
    };
    for (const auto& r : kRows)
      for (int u = 0; u < PMAS_SIZE_COLUMNS; ++u) {
        const int row = r.row + (u < 5 ? 0 : 10), dx = 12 * (u % 5);
        const bool first = u % 5 == 0;
        F[static_cast<size_t>(r.first + u)] =
            sf_field{sf_store::num, PMAS_SIZE_FIRST + PMAS_SIZE_FLOATS * u + r.j, 0, r.limit, r.unit, row,
                     {r.col[0] + dx, r.col[1] + dx}, {r.width[0], r.width[1]}, {r.fmt[0], r.fmt[1]},
                     {first ? r.label[0] : nullptr, first ? r.label[1] : nullptr}, 40, row};
      }
    // The six coefficients over the formula's "xx.x".
    const int kCoefCol[2][6] = {{58, 65, 78, 91, 98, 111}, {57, 64, 77, 90, 97, 110}};
    for (int k = 0; k < 6; ++k)
      F[static_cast<size_t>(78 + k)] = sf_field{sf_store::num, PMAS_COEF + k, 0, 999.9, pm_unit::none, 34,
                                                {kCoefCol[0][k], kCoefCol[1][k]}, {4, 5}, {"%4.1f", "%5.1f"},
                                                {nullptr, nullptr}, 0, 0};
    t.order = {0, 1, 2, 84, 3, 4, 5, 6, 7};
    for (int u = 0; u < PMAS_SIZE_COLUMNS; ++u)
      for (int first : {8, 18, 28, 38, 48, 58, 68}) t.order.push_back(first + u);
    for (int k = 78; k <= 83; ++k) t.order.push_back(k);
    t.texts = {
        {544, 224, {"[ 1 ]       [ 2 ]       [ 3 ]       [ 4 ]       [ 5 ]", nullptr}},
        {544, 384, {"[ 6 ]       [ 7 ]       [ 8 ]       [ 9 ]       [ 10 ]", nullptr}},
        {416, 128, {"[ 1:A種 2:B種 3:C種 4:D種 5:E種 6:F種 ]", nullptr}},
        {328, 528,
         {"長期許容支持力算定式（ｔ）    _            _                   _                ",
          "長期許容支持力算定式（kN）    _            _                   _                "}},
        {328, 544, {"  Ra = 1.0/3.0･{ xx.x ･ xx.x ･N･Ap+( xx.x ･Ns･Ls/ xx.x + xx.x ･qu･Lc/ xx.x )･φ}", nullptr}},
        {328, 576, {"_                                       _", nullptr}},
        {328, 592, {"N:先端抵抗Ｎ値                          qu:粘性土部分の１軸圧縮強度の平均値", nullptr}},
        {328, 608, {"Ap:杭先端の全断面積(m2)                 Lc:粘性土部分にある杭長(m)", nullptr}},
        {328, 624, {"_", nullptr}},
        {328, 640, {"Ns:砂質土部分の実測Ｎ値の平均値         φ:杭の周長(m)", nullptr}},
        {328, 656, {"Ls:砂質土部分にある杭長(m)", nullptr}},
        {328, 688, {"※長さ径比低減率は、Ｌ／ｄ－ａのａの値を入力します。", nullptr}},
    };
    return t;
  }();
  return s;
}

int sheet_phc(pmas_item* item, int set) { return sf_open(sheet_phc_table(), item, set); }

void pm_sheets_bind() {
  mas_sheet_bind(1, sheet_phc);
  mas_sheet_bind(2, sheet_phc);
}
