/*
 * Describes the edit sheets of the pile kinds as static tables of fields, labels and fixed texts,
 * and runs them through one common engine. A table is built on first use; sf_open draws its texts,
 * has sf_fields turn the item's bytes and floats into table fields for the given set and unit
 * mode, and hands them to tbl_run. While that runs, sf_callback passes a field to sf_store_field,
 * which writes the item in place or puts the old value back. The callback finds its sheet and item
 * in g_sf, so one sheet can be open at a time. pm_sheets_bind ties the sheets to the menu's
 * selectors.
 */
#include "pilemaster/master/pm_sheet.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "pilemaster/dataset/pm_trace.h"
#include "pilemaster/master/pm_menu.h"
#include "pilemaster/screen/tw_widgets.h"
#include "pilemaster/screen/xw_screen.h"
#include "pilemaster/shell/pm_shell.h"
#include "platform/plat_text.h"

namespace {

// What sf_callback needs beyond the index and field it is given. It is filled just before tbl_run
// and emptied right after, so the borrowed item pointer does not outlive the sheet's run.
struct sf_state {
  const sf_sheet* sheet = nullptr;
  pmas_item* item = nullptr;
  int set = 0;
};
sf_state g_sf;

// Text rows the tables' rows move by in a master set.
int row_shift(const sf_sheet& s, int set) {
  // The table's rows are written for the set rows_of, so that set needs no shift. For the other
  // set the whole sheet moves by rows_up: with rows_up 3, row 5 of a table written for the 2001
  // set lands on row 8 in the 1991 set.
  if (set == s.rows_of) return 0;
  return set == 1 ? -s.rows_up : s.rows_up;
}

// The copies of field index, in the label colours, from the field's text.
void draw_copies(const sf_sheet& s, int set, int index, const char* text) {
  // Copies are given in the table's own rows, like the fields, so they take the same shift or they
  // would part from the formula lines they belong to.
  const int dy = row_shift(s, set);
  for (const sf_copy& c : s.copies) {
    if (c.index != index) continue;
    tw_set_fg(156);
    tw_set_bg(40);
    tw_text(0, 8 * c.col, 16 * (c.row + dy), text);
  }
}

int sf_callback(int index, tbl_field* f) {
  // With no sheet open the callback reports 0 and touches nothing.
  if (!g_sf.sheet || !g_sf.item || !f) return 0;
  const int r = sf_store_field(*g_sf.sheet, *g_sf.item, index, *f);
  // Drawn after the store, because sf_store_field may have rewritten the field's text: a refused
  // entry shows the old value again, and the copies must show that one too.
  draw_copies(*g_sf.sheet, g_sf.set, index, f->text);
  return r;
}

// The value a hundreds field shows for its stored float: the hundreds of it.
double hundreds_shown(float stored) { return static_cast<double>(static_cast<long double>(stored) * 0.01L); }

// The offset counts bytes from the start of the item and is not checked, so a table must give one
// that lies inside pmas_item. The code is read as a signed byte.
int8_t& code_at(pmas_item& item, int at) { return *reinterpret_cast<int8_t*>(reinterpret_cast<char*>(&item) + at); }
const int8_t& code_at(const pmas_item& item, int at) {
  return *reinterpret_cast<const int8_t*>(reinterpret_cast<const char*>(&item) + at);
}

}  // namespace

// Empties the state, after which sf_callback returns without storing until sf_open fills it again.
void sf_reset() { g_sf = sf_state{}; }

const char* sf_caption(int kind) {
  static const char* const kCaptions[9] = {
      "", "杭種   : ＰＨＣ（打込み）杭", "杭種   : ＰＨＣ（埋込み）杭", "杭種   : Ｓ杭", "杭種   : ＳＣ杭",
      "杭種   : 場所打ち杭", "杭種   : ＴＢ", "杭種   : ＰＲＣ杭", "杭種   : ＨＣ－ＴＯＰ杭"};
  // Kind 0 and kinds outside 1 to 8 give an empty text, which sf_open takes as no caption to draw.
  return kind >= 1 && kind <= 8 ? sj(kCaptions[kind]) : "";
}

// Builds the run-time fields in the order of s.fields, so an index means the same field in both
// lists; sf_callback and sf_open rely on that. Position, width, format and label come from the
// table for the unit mode, are then overridden by matching variants, and last the stored value is
// formatted as text.
std::vector<tbl_field> sf_fields(const sf_sheet& s, const pmas_item& item, int set, int si) {
  const int m = si ? 1 : 0, shift = row_shift(s, set);
  const int n = static_cast<int>(s.fields.size());
  std::vector<tbl_field> out(s.fields.size());
  for (int i = 0; i < n; ++i) {
    const sf_field& d = s.fields[static_cast<size_t>(i)];
    tbl_field& f = out[static_cast<size_t>(i)];
    // A field that appears in no order keeps pointing at itself, so Enter and Up stay on it
    // instead of jumping to field 0.
    f.prev = f.next = i;
    f.col = d.col[m];
    f.row = d.row + shift;
    f.width = d.width[m];
    const char* fmt = d.fmt[m];
    // A missing SI label falls back to the gravitational one, which is why labels without a unit
    // are given once. When both are null, as in the size columns after the first of a block, no
    // label is written.
    const char* label = d.label[m] ? d.label[m] : d.label[0];
    f.label_col = d.label_col;
    f.label_row = d.label_row + shift;
    for (const sf_variant& v : s.variants) {
      // A variant applies when field, set and unit mode all match. Zero or null members leave the
      // table's value, and with several matches the later one wins.
      if (v.index != i || v.set != set || v.si != m) continue;
      if (v.col) f.col = v.col;
      if (v.width) f.width = v.width;
      if (v.fmt) fmt = v.fmt;
      if (v.label) label = v.label;
      // The column switches both label members, so a variant cannot move a label's row alone. The
      // row is taken as it stands, without the set's shift.
      if (v.label_col) {
        f.label_col = v.label_col;
        f.label_row = v.label_row;
      }
    }
    plat_snprintf(f.fmt, sizeof f.fmt, "%s", fmt);
    if (label) plat_snprintf(f.label, sizeof f.label, "%s", sj(label));
    // The meaning of d.at depends on the store: a byte offset into the item for text and code, an
    // index into the float array item.f for num and hundreds. Mixing them up reads another member
    // without any error.
    switch (d.store) {
      case sf_store::text: {
        const char* p = reinterpret_cast<const char*>(&item) + d.at;
        // A stored text may fill all its bytes without an end mark, so the length is bounded by
        // d.bytes and the zero is added here. The field's text buffer must therefore hold d.bytes
        // + 1 characters, 49 for the name.
        const size_t len = strnlen(p, static_cast<size_t>(d.bytes));
        std::memcpy(f.text, p, len);
        f.text[len] = 0;
        break;
      }
      case sf_store::code: tbl_show_int(f.text, sizeof f.text, f.fmt, code_at(item, d.at)); break;
      case sf_store::num:
        // The item keeps one unit whatever is displayed; pm_shown gives the value for the unit
        // mode passed in, and the item is not changed by showing it.
        tbl_show_number(f.text, sizeof f.text, f.fmt, pm_shown(item.f[d.at], d.unit, si));
        break;
      case sf_store::hundreds: tbl_show_number(f.text, sizeof f.text, f.fmt, hundreds_shown(item.f[d.at])); break;
    }
  }
  // Enter and Down follow the order; Up walks it back. In SI mode Enter may follow an order
  // of its own, which leaves fields out: a field left out goes on as in the order.
  auto chain = [&](const std::vector<int>& order, bool prev) {
    const size_t k = order.size();
    for (size_t j = 0; j < k; ++j) {
      const int a = order[j], b = order[(j + 1) % k];
      // Indices outside the field list are skipped, so a wrong order entry breaks the chain at
      // that point instead of writing outside the vector.
      if (a < 0 || a >= n || b < 0 || b >= n) continue;
      // The modulo in b closes the ring: Enter on the last field of the order goes to the first,
      // and Up on the first goes to the last.
      out[static_cast<size_t>(a)].next = b;
      if (prev) out[static_cast<size_t>(b)].prev = a;
    }
  };
  // This must run before the SI order, which overwrites some of the next links and leaves all prev
  // links as set here.
  chain(s.order, true);
  // On the approved-method sheet the SI order skips field 142: next of 54 becomes 64, while prev
  // of 64 remains 142. Up can thus still enter 142, and Enter from there goes on to 64 by the link
  // of the first order.
  if (si && !s.order_si.empty()) chain(s.order_si, false);
  return out;
}

// Takes the largest row used by the caption, fields, labels, fixed texts, copies and variants,
// then shifts it for the set. sf_open uses it to find how far below the sheet area it has to
// clear.
int sf_last_row(const sf_sheet& s, int set) {
  int last = s.caption ? (s.caption_row ? s.caption_row : (s.rows_of == 1 ? 4 : 7)) : 0;
  for (const sf_field& f : s.fields) last = std::max({last, f.row, f.label_row});
  // Fixed texts are placed in pixels, unlike the other parts, so their y is brought back to text
  // rows of 16: 688 is row 43.
  for (const sf_text& t : s.texts) last = std::max(last, t.y / 16);
  for (const sf_copy& c : s.copies) last = std::max(last, c.row);
  for (const sf_variant& v : s.variants) last = std::max(last, v.label_row);
  return last + row_shift(s, set);
}

// Takes the typed text of field index into the item. The refusals decided here return 1, leave the
// item as it was and rewrite f.text from the stored value, so screen and item agree; the remaining
// results come from the tbl_store functions.
int sf_store_field(const sf_sheet& s, pmas_item& item, int index, tbl_field& f) {
  if (index < 0 || index >= static_cast<int>(s.fields.size())) return 0;
  const sf_field& d = s.fields[static_cast<size_t>(index)];
  // The limit follows the global unit mode, whereas sf_fields is told its mode. sf_open passes it
  // the same ks_in_si, so the mode must not change while a sheet is open, or formats and limits
  // would belong to different modes.
  const double limit = d.limit[ks_in_si ? 1 : 0];
  switch (d.store) {
    case sf_store::text:
      return tbl_store_text(f.text, reinterpret_cast<char*>(&item) + d.at, static_cast<size_t>(d.bytes));
    case sf_store::code: {
      // The lower bound is tested here because tbl_store_code is handed an upper one alone. On the
      // PRC sheet code_min is 1, so typing 0 for the maker brings the stored code back.
      if (tbl_text_int(f.text) < d.code_min) {
        tbl_show_int(f.text, sizeof f.text, f.fmt, code_at(item, d.at));
        return 1;
      }
      // A limit marked below is itself refused, so the highest code is one less. The code fields
      // built by same() are not marked: a limit of 6 lets 6 through.
      const int top = static_cast<int>(limit) - (d.below ? 1 : 0);
      return tbl_store_code(f.text, sizeof f.text, f.fmt, code_at(item, d.at), top);
    }
    case sf_store::num:
      // The typed number is compared as typed, so the limit is in the displayed unit. For the
      // cast-in-place modulus in gravitational mode 90000 is refused here, while 89999.9 goes on
      // to tbl_store_float.
      if (d.below && tbl_text_double(f.text) >= limit) {
        tbl_show_float(f.text, sizeof f.text, f.fmt, item.f[d.at], d.unit);
        return 1;
      }
      return tbl_store_float(f, item.f[d.at], limit, d.unit);
    case sf_store::hundreds: {
      // The typed number counts hundreds: its hundredfold is stored.
      const double v = tbl_text_double(f.text);
      // Both ends are allowed. The test is written so that a value which is not a number fails it
      // and is refused.
      const bool ok = v >= 0.0 && v <= limit;
      // Typing 1234 stores 123400. A float cannot hold each large value exactly: 9999999 becomes
      // 999999872 instead of 999999900, whose hundredth 9999998.72 rounds back to 9999999 in a
      // format without decimals.
      if (ok) item.f[d.at] = static_cast<float>(v * 100.0);
      // Shown from the item in both cases: after a store this is the value really kept, after a
      // refusal the earlier one.
      tbl_show_number(f.text, sizeof f.text, f.fmt, hundreds_shown(item.f[d.at]));
      return ok ? 0 : 1;
    }
  }
  return 0;
}

// Draws the sheet on the root window, runs its fields and clears the area again, returning what
// tbl_run returned. A null item opens nothing and gives 0. Edits go straight into the item while
// the table runs; there is no copy to fall back on.
int sf_open(const sf_sheet& s, pmas_item* item, int set) {
  if (!item) return 0;
  // Must come before sf_fields reads the item, so that a default filled in by the hook is already
  // what the fields show.
  if (s.on_open) s.on_open(*item);
  const int root = pm_shell().win.root, dy = 16 * row_shift(s, set);
  tw_select(root);
  tw_set_fg(156);
  tw_set_bg(40);
  for (const sf_text& t : s.texts) {
    // The second text is chosen by the master set, not by the unit mode: a formula title in kN
    // appears for the 2001 set even in gravitational mode.
    const char* text = set == 1 && t.text[1] ? t.text[1] : t.text[0];
    tw_text(0, t.x, t.y + dy, sj(text));
  }
  const char* caption = s.caption ? sf_caption(item->kind) : "";
  // A caption row given by the table is shifted like its other rows. The defaults 4 and 7 are
  // already rows of the set being drawn and take no shift.
  const int caption_row = s.caption_row ? s.caption_row + row_shift(s, set) : (set == 1 ? 4 : 7);
  if (*caption) tw_text(0, 8 * s.caption_col, 16 * caption_row, caption);
  std::vector<tbl_field> fields = sf_fields(s, *item, set, ks_in_si);
  // A hundreds field shows its two zeros after the value; the copies show their fields.
  for (size_t i = 0; i < fields.size(); ++i) {
    const tbl_field& f = fields[i];
    // The zeros stand right after the value's cell. On the TB sheet the first Ie value covers
    // columns 66 to 72, so they fall on 73 and 74 and end in the same column as the diameter
    // above, which starts at 69 and is 6 wide.
    if (s.fields[i].store == sf_store::hundreds) tw_text(0, 8 * (f.col + f.width), 16 * f.row, "00");
    draw_copies(s, set, static_cast<int>(i), f.text);
  }
  // Set before the callback is registered and the table runs, since sf_callback ignores fields
  // while the state is empty.
  g_sf = sf_state{&s, item, set};
  const tbl_sheet sheet{root, static_cast<int>(fields.size()), 0, 0, 156, 40, 0, 40};
  tbl_set_field_cb(sf_callback);
  const int win = tbl_run(sheet, fields.data());
  // The callback is taken away before the state is reset, so that a table run later by other code
  // does not end in this sheet's storing.
  tbl_set_field_cb(nullptr);
  sf_reset();
  mas_sheet_clear();
  // A sheet reaching below the sheet area (the 1991 set's lower rows) is cleared whole.
  const int bottom = 16 * sf_last_row(s, set) + 6, area_bottom = 2 + 685;
  // mas_sheet_clear stops at pixel 687. The 1991 TB sheet has its last text on row 44, so bottom
  // is 16 * 44 + 6 = 710 and the 23 pixels below the area are filled here; sheets that end higher
  // skip this.
  if (bottom > area_bottom) {
    tw_select(root);
    tw_set_fg(40);
    xw_fill_rect(0, 310, area_bottom, 691, bottom - area_bottom);
    xw_flush();
  }
  return win;
}

// ---- the tables ----------------------------------------------------------------------------

namespace {

// A field alike in both unit modes.
sf_field same(sf_store st, int at, int bytes, double limit, int row, int col, int width, const char* fmt,
              const char* label, int lc, int lr) {
  // The SI label is left null and falls back to the one given. With no unit and equal limits, the
  // number typed is the number stored in either mode.
  return sf_field{st, at, bytes, {limit, limit}, false, pm_unit::none, row, {col, col}, {width, width}, {fmt, fmt},
                  {label, nullptr}, lc, lr};
}
// A number field converted in SI mode: gravitational and SI cell, width, format and label.
sf_field conv(int at, double limit, pm_unit u, int row, int col_g, int col_s, int w_g, int w_s, const char* fmt_g,
              const char* fmt_s, const char* label_g, const char* label_s, int lc, int lr) {
  // One limit serves both modes and is compared in the displayed unit. Where the modes need
  // different bounds, the caller has to overwrite the field's limits afterwards, as cast_build
  // does for its modulus.
  return sf_field{sf_store::num, at, 0, {limit, limit}, false, u, row, {col_g, col_s}, {w_g, w_s}, {fmt_g, fmt_s},
                  {label_g, label_s}, lc, lr};
}

// One row of the size table: the float j of each of the ten columns, the first of its fields,
// its rows in the upper and lower block, its value column and the columns' spacing.
struct size_row {
  // first is the field index of column [ 1 ]; the other columns take the indices that follow, so
  // each size row occupies ten indices in a row, which must not overlap those of another row.
  int first, j;
  double limit[2];  // by unit mode
  bool below;
  pm_unit unit;
  int col[2], width[2];
  const char* fmt[2];
  const char* label[2];
  // The gravitational entry decides for both modes: if it is null, an SI entry alone has no
  // effect.
  const char* lower_label[2];  // null: as the upper block
};

// Columns [ 1 ] .. [ per_block ] in the upper block from row upper, the rest in the lower
// block from row lower; block column j dx[j] text columns right of the first.
void add_size_rows(sf_sheet& t, const size_row* rows, int n, int upper, int lower, int per_block,
                   const std::vector<int>& dx_of) {
  // The place of a row in the array is its text row inside each block, independent of its field
  // indices. t.fields must have been resized before, because the fields are written by index.
  for (int r = 0; r < n; ++r) {
    const size_row& s = rows[r];
    for (int u = 0; u < PMAS_SIZE_COLUMNS; ++u) {
      const bool top = u < per_block;
      // j is the column's place within its block. With blocks of five, upper 15 and lower 25, the
      // thickness row of the PHC sheet (r 1, first 18) puts u 7 into field 25 on row 26 with j 2,
      // at column 68 + 24 = 92.
      const int row = (top ? upper : lower) + r, j = top ? u : u - per_block;
      const int dx = j < static_cast<int>(dx_of.size()) ? dx_of[static_cast<size_t>(j)] : 0;
      const char* const* label = !top && s.lower_label[0] ? s.lower_label : s.label;
      // The float index steps by PMAS_SIZE_FLOATS from one size column to the next, with s.j
      // choosing the value inside. The label goes to the first column of each block alone, at text
      // column 40.
      t.fields[static_cast<size_t>(s.first + u)] =
          sf_field{sf_store::num, PMAS_SIZE_FIRST + PMAS_SIZE_FLOATS * u + s.j, 0, {s.limit[0], s.limit[1]}, s.below, s.unit,
                   row, {s.col[0] + dx, s.col[1] + dx}, {s.width[0], s.width[1]}, {s.fmt[0], s.fmt[1]},
                   {j == 0 ? label[0] : nullptr, j == 0 ? label[1] : nullptr}, 40, row};
    }
  }
}

// The coefficients c1-c6 of the long-term formula on one row, over its six "xx.x".
void add_coefficients(sf_sheet& t, int first, int row) {
  // The gravitational cells start one column further right and are one narrower, so both modes end
  // in the same column: 58 + 4 and 57 + 5 are both 62. The columns follow the placeholders of
  // kFormula drawn from column 41, so text and table have to be changed together.
  const int kCol[2][6] = {{58, 65, 78, 91, 98, 111}, {57, 64, 77, 90, 97, 110}};
  for (int k = 0; k < 6; ++k)
    t.fields[static_cast<size_t>(first + k)] =
        sf_field{sf_store::num, PMAS_COEF + k, 0, {999.9, 999.9}, false, pm_unit::none, row,
                 {kCol[0][k], kCol[1][k]}, {4, 5}, {"%4.1f", "%5.1f"}, {nullptr, nullptr}, 0, 0};
}

// The walk of a sheet: the leading fields, then down each size column its rows, then the
// trailing fields.
std::vector<int> walk(std::vector<int> lead, const std::vector<int>& row_firsts, const std::vector<int>& trail) {
  // For row firsts 8, 18, 28 the walk goes 8, 18, 28, then 9, 19, 29, and so on through the ten
  // columns. The firsts should be listed in the order of the size rows on screen, or Enter would
  // jump up and down within a column.
  for (int u = 0; u < PMAS_SIZE_COLUMNS; ++u)
    for (int first : row_firsts) lead.push_back(first + u);
  lead.insert(lead.end(), trail.begin(), trail.end());
  return lead;
}

std::vector<int> range(int from, int to) {
  std::vector<int> v;
  for (int i = from; i <= to; ++i) v.push_back(i);
  return v;
}

// A fixed text at a text cell.
sf_text cell_text(int col, int row, const char* text, const char* text_2001 = nullptr) {
  // Without a second text the first one serves both sets, since sf_open falls back to it.
  return sf_text{8 * col, 16 * row, {text, text_2001}};
}

// The underscores are the bars over N, Ns and qu in the formula drawn one row below. The first is
// 30 columns into the title, as N is in kFormula, so the spacing of the title and of the formula
// must be kept in step; both titles have the same width for that reason.
constexpr const char* kFormulaTitleT = "長期許容支持力算定式（ｔ）    _            _                   _                ";
constexpr const char* kFormulaTitleKn = "長期許容支持力算定式（kN）    _            _                   _                ";
constexpr const char* kFormula =
    "  Ra = 1.0/3.0･{ xx.x ･ xx.x ･N･Ap+( xx.x ･Ns･Ls/ xx.x + xx.x ･qu･Lc/ xx.x )･φ}";

// The formula block and the block headers of the sheets with ten columns of five, at the rows
// of the 2001 set: the headers on rows 11 and 21, the formula title on title_row.
std::vector<sf_text> formula_texts(int title_row) {
  // The legend rows are fixed, while the formula sits on title_row + 1. That row must equal the
  // one given to add_coefficients: the steel sheet uses 30 here and 31 there, the SC and PRC
  // sheets 31 and 32. The headers on 11 and 21 likewise expect the size rows to start on 12 and
  // 22.
  return {
      cell_text(68, 11, "[ 1 ]       [ 2 ]       [ 3 ]       [ 4 ]       [ 5 ]"),
      cell_text(68, 21, "[ 6 ]       [ 7 ]       [ 8 ]       [ 9 ]       [ 10 ]"),
      cell_text(41, title_row, kFormulaTitleT, kFormulaTitleKn),
      cell_text(41, title_row + 1, kFormula),
      cell_text(41, 33, "_                                       _"),
      cell_text(41, 34, "N:先端抵抗Ｎ値                          qu:粘性土部分の１軸圧縮強度の平均値"),
      cell_text(41, 35, "Ap:杭先端の全断面積(m2)                 Lc:粘性土部分にある杭長(m)"),
      cell_text(41, 36, "_"),
      cell_text(41, 37, "Ns:砂質土部分の実測Ｎ値の平均値         φ:杭の周長(m)"),
      cell_text(41, 38, "Ls:砂質土部分にある杭長(m)"),
      cell_text(41, 40, "※長さ径比低減率は、Ｌ／ｄ－ａのａの値を入力します。"),
  };
}

constexpr const char* kRaLongT = "許容支持力(t)　    長期";
constexpr const char* kRaLongKn = "許容支持力(kN)     長期";
constexpr const char* kRaShort = "                   短期";
constexpr const char* kRaGroundT = "地盤許容支持力(t)  長期";
constexpr const char* kRaGroundKn = "地盤許容支持力(kN) 長期";
constexpr const char* kAe = "杭有効断面積(cm2)    Ae";
constexpr const char* kIe = "杭２次モーメント(cm4)Ie";

// The capacity rows shared by the sheets: long-term, short-term, ground long-term from field
// first on.
const std::vector<int> kStep12 = {0, 12, 24, 36, 48};

// A size row shown as stored in both modes.
size_row plain_row(int first, int j, double limit, int col, int width, const char* fmt, const char* label) {
  // The limit, column and format are repeated for both modes and no unit is set, so neither the
  // display nor the stored value depends on the unit mode.
  return size_row{first, j, {limit, limit}, false, pm_unit::none, {col, col}, {width, width}, {fmt, fmt},
                  {label, nullptr}, {nullptr, nullptr}};
}

// The name and short name, one row apart from row on, their labels at column 40.
void name_fields(sf_sheet& t, int row, int col, const char* name, const char* short_name) {
  // Takes fields 0 and 1 of each sheet. The name fills bytes 0 to 47 of the item and the short
  // name bytes 48 to 71; cell width and byte count are equal, as a full-width character takes two
  // of both.
  t.fields[0] = same(sf_store::text, 0, 48, 0, row, col, 48, "%s", name, 40, row);
  t.fields[1] = same(sf_store::text, 48, 24, 0, row + 1, col, 24, "%s", short_name, 40, row + 1);
}

// Appends three rows with 30 field indices from first on: 48 gives 48 to 57, 58 to 67 and 68 to
// 77. Being appended, they come below the rows already in the vector, so a sheet calls this after
// listing its own.
void capacity_rows(std::vector<size_row>& rows, int first) {
  rows.push_back({first, PMAS_RA_LONG, {9999.9, 9999.9}, false, pm_unit::force, {69, 68}, {5, 6}, {"%5.1f", "%6.1f"},
                  {kRaLongT, kRaLongKn}, {nullptr, nullptr}});
  // The short-term label names no unit, so its SI entry is null and the same text is used in both
  // modes.
  rows.push_back({first + 10, PMAS_RA_SHORT, {9999.9, 9999.9}, false, pm_unit::force, {69, 68}, {5, 6}, {"%5.1f", "%6.1f"},
                  {kRaShort, nullptr}, {nullptr, nullptr}});
  rows.push_back({first + 20, PMAS_RA_GROUND, {9999.9, 9999.9}, false, pm_unit::force, {69, 68}, {5, 6}, {"%5.1f", "%6.1f"},
                  {kRaGroundT, kRaGroundKn}, {nullptr, nullptr}});
}

}  // namespace

// ---- PHC piles -----------------------------------------------------------------------------

const sf_sheet& sheet_phc_table() {
  // Built once, on the first call, and kept for the rest of the run, so references to the table
  // and pointers into it stay valid. The indices are 0 to 7 for the heading, 8 to 77 for the seven
  // size rows, 78 to 83 for the coefficients and 84 for the modulus.
  static const sf_sheet s = [] {
    sf_sheet t;
    auto& F = t.fields;
    F.resize(85);
    name_fields(t, 5, 50, "名  称 :", "略名称 :");
    F[2] = same(sf_store::code, 126, 0, 6, 8, 50, 1, "%d", "杭種２ :", 40, 8);
    // The modulus has the last index but stands among the heading fields on row 8. Index and place
    // on screen are independent; the order below is what makes Enter reach it after field 2.
    F[84] = conv(PMAS_E_CONC, 999999.9, pm_unit::young, 8, 111, 110, 6, 7, "%6.1f", "%7.1f",
                 "ヤング係数(Ｃ)  9999.9 t/cm2", "ヤング係数(Ｃ)  9999.9 N/mm2", 95, 8);
    F[3] = conv(PMAS_CONC_FC, 9999.9, pm_unit::stress, 10, 78, 77, 6, 7, "%6.1f", "%7.1f",
                "コンクリート強度  9999.9  kg/mm2 ", "コンクリート強度 99999.9  N/mm2 ", 60, 10);
    F[4] = conv(PMAS_PRESTRESS, 999.99, pm_unit::stress, 11, 79, 78, 6, 7, "%6.2f", "%7.2f",
                "プレストレス量     999.99 kg/mm2 ", "プレストレス量    9999.99 N/mm2 ", 60, 11);
    F[5] = same(sf_store::num, PMAS_LD_REDUCE, 0, 999, 10, 114, 3, "%3.0f", "長さ径比低減率     999 ", 95, 10);
    F[6] = same(sf_store::num, PMAS_LD_LIMIT, 0, 999.9, 11, 114, 5, "%5.1f", "長さ径比限界       999.9", 95, 11);
    F[7] = same(sf_store::num, PMAS_JOINT_REDUCE, 0, 99, 12, 115, 2, "%2.0f", "継手低減            99 %", 95, 12);
    std::vector<size_row> rows = {
        plain_row(8, PMAS_DIA, 9999.9, 68, 6, "%6.1f", "杭径(mm)"),
        plain_row(18, PMAS_THICK, 9999.9, 68, 6, "%6.1f", "杭厚(mm)"),
        plain_row(28, PMAS_AE, 9999.9, 68, 6, "%6.1f", kAe),
        plain_row(38, PMAS_IE, 99999999.9, 64, 10, "%10.1f", kIe),
    };
    capacity_rows(rows, 48);
    // Seven rows from 15 and from 25 lie directly under the block headers at y 224 and 384, which
    // are rows 14 and 24.
    add_size_rows(t, rows.data(), static_cast<int>(rows.size()), 15, 25, 5, kStep12);
    // Row 34 is the formula line at y 544, so the coefficient cells cover its placeholders.
    add_coefficients(t, 78, 34);
    t.order = walk({0, 1, 2, 84, 3, 4, 5, 6, 7}, {8, 18, 28, 38, 48, 58, 68}, range(78, 83));
    t.texts = {
        {544, 224, {"[ 1 ]       [ 2 ]       [ 3 ]       [ 4 ]       [ 5 ]", nullptr}},
        {544, 384, {"[ 6 ]       [ 7 ]       [ 8 ]       [ 9 ]       [ 10 ]", nullptr}},
        {416, 128, {"[ 1:A種 2:B種 3:C種 4:D種 5:E種 6:F種 ]", nullptr}},
        {328, 528, {kFormulaTitleT, kFormulaTitleKn}},
        {328, 544, {kFormula, nullptr}},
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

// ---- steel pipe piles (rows of the 2001 set) -------------------------------------------------

const sf_sheet& sheet_steel_table() {
  static const sf_sheet s = [] {
    sf_sheet t;
    t.rows_of = 1;
    auto& F = t.fields;
    F.resize(85);
    name_fields(t, 2, 50, "名  称 :", "略名称 :");
    // In each variation the number ends in the same column: 111 + 6 in gravitational mode, 109 + 8
    // in SI mode of the 2001 set, and 110 + 7 with the variant for the 1991 set, whose label
    // leaves less room for digits.
    F[84] = conv(PMAS_E_STEEL, 999999.9, pm_unit::young, 5, 111, 109, 6, 8, "%6.1f", "%8.1f",
                 "ヤング係数(Ｓ)  9999.9 t/cm2", "ヤング係数(Ｓ)999999.9 N/mm2", 95, 5);
    F[2] = conv(PMAS_STEEL_FY, 9999.9, pm_unit::stress, 7, 73, 72, 6, 7, "%6.1f", "%7.1f",
                "鋼材強度     9999.9  kg/cm2", "鋼材強度    99999.9  N/mm2", 60, 7);
    F[3] = same(sf_store::num, PMAS_CORR_OUT, 0, 999.99, 8, 74, 6, "%6.2f", "腐食しろ外    999.99 mm", 60, 8);
    F[4] = same(sf_store::num, PMAS_CORR_IN, 0, 999.99, 9, 74, 6, "%6.2f", "腐食しろ内    999.99 mm", 60, 9);
    F[5] = same(sf_store::num, PMAS_LD_REDUCE, 0, 999, 7, 112, 3, "%3.0f", "長さ径比低減率   999 ", 95, 7);
    F[6] = same(sf_store::num, PMAS_LD_LIMIT, 0, 999.9, 8, 112, 6, "%5.1f", "長さ径比限界     999.9", 95, 8);
    F[7] = same(sf_store::num, PMAS_JOINT_REDUCE, 0, 99, 9, 113, 2, "%2.0f", "継ぎ手低減        99 %", 95, 9);
    std::vector<size_row> rows = {
        plain_row(8, PMAS_DIA, 9999.9, 68, 6, "%6.1f", "杭径(mm)"),
        plain_row(18, PMAS_THICK, 999.9, 69, 5, "%5.1f", "杭厚(mm)"),
        plain_row(28, PMAS_AE, 9999.9, 68, 6, "%6.1f", kAe),
        plain_row(38, PMAS_IE, 99999999.9, 64, 10, "%10.1f", kIe),
    };
    capacity_rows(rows, 48);
    add_size_rows(t, rows.data(), static_cast<int>(rows.size()), 12, 22, 5, kStep12);
    add_coefficients(t, 78, 31);
    t.order = walk({0, 1, 84, 2, 3, 4, 5, 6, 7}, {8, 18, 28, 38, 48, 58, 68}, range(78, 83));
    // Applies to field 84 in the 1991 set and SI mode. The label position is given as 0, so the
    // label text changes and its place stays the shifted one of the table.
    t.variants = {{84, 0, 1, 110, 7, "%7.1f", "ヤング係数(Ｓ)  9999.9 N/mm2", 0, 0}};
    t.texts = formula_texts(30);
    return t;
  }();
  return s;
}

// ---- steel-encased concrete piles (rows of the 2001 set) -------------------------------------

const sf_sheet& sheet_sc_table() {
  // Ten heading fields, eight size rows in 10 to 89 and the coefficients in 90 to 95. The eight
  // rows fill 12 to 19 and 22 to 29, which is why the formula starts one row lower than on the
  // steel sheet.
  static const sf_sheet s = [] {
    sf_sheet t;
    t.rows_of = 1;
    auto& F = t.fields;
    F.resize(96);
    name_fields(t, 2, 50, "名  称 :", "略名称 :");
    F[2] = conv(PMAS_E_CONC, 999999.9, pm_unit::young, 4, 111, 110, 6, 7, "%6.1f", "%7.1f",
                "ヤング係数(Ｃ)  9999.9 t/cm2", "ヤング係数(Ｃ) 99999.9 N/mm2", 95, 4);
    F[3] = conv(PMAS_E_STEEL, 999999.9, pm_unit::young, 5, 111, 109, 6, 8, "%6.1f", "%8.1f",
                "          (Ｓ)  9999.9 t/cm2", "          (Ｓ)999999.9 N/mm2", 95, 5);
    F[4] = conv(PMAS_CONC_FC, 9999.9, pm_unit::stress, 7, 74, 73, 6, 7, "%6.1f", "%7.1f",
                "コンクリート強度   9999.9  kg/cm2", "コンクリート強度  99999.9  N/mm2", 55, 7);
    F[5] = conv(PMAS_STEEL_FY, 9999.9, pm_unit::stress, 8, 74, 73, 6, 7, "%6.1f", "%7.1f",
                "鋼材強度           9999.9  kg/cm2", "鋼材強度          99999.9  N/mm2", 55, 8);
    F[6] = same(sf_store::num, PMAS_CORR_OUT, 0, 999.99, 9, 75, 6, "%6.2f", "腐食しろ外          999.99 mm", 55, 9);
    F[7] = same(sf_store::num, PMAS_LD_REDUCE, 0, 999, 7, 112, 3, "%3.0f", "長さ径比低減率   999 ", 95, 7);
    F[8] = same(sf_store::num, PMAS_LD_LIMIT, 0, 999.9, 8, 112, 6, "%5.1f", "長さ径比限界     999.9", 95, 8);
    F[9] = same(sf_store::num, PMAS_JOINT_REDUCE, 0, 99, 9, 113, 2, "%2.0f", "継ぎ手低減        99 %", 95, 9);
    std::vector<size_row> rows = {
        plain_row(10, PMAS_DIA, 9999.9, 68, 6, "%6.1f", "杭径(mm)"),
        plain_row(20, PMAS_THICK, 999.9, 69, 5, "%5.1f", "厚さ(mm)"),
        plain_row(30, PMAS_PIPE_THICK, 99.9, 70, 4, "%4.1f", "鋼管厚(mm)"),
        plain_row(40, PMAS_AE, 9999.9, 68, 6, "%6.1f", kAe),
        plain_row(50, PMAS_IE, 99999999.9, 64, 10, "%10.1f", kIe),
    };
    capacity_rows(rows, 60);
    // Index 5 is the long-term capacity, because five rows were listed before capacity_rows added
    // its own; a row inserted above would move it. Both entries are set, as add_size_rows looks at
    // the first to decide whether the lower block has its own label.
    rows[5].lower_label[0] = kRaLongT;
    rows[5].lower_label[1] = "許容支持力(kN)　   長期";
    add_size_rows(t, rows.data(), static_cast<int>(rows.size()), 12, 22, 5, kStep12);
    add_coefficients(t, 90, 32);
    t.order = walk(range(0, 9), {10, 20, 30, 40, 50, 60, 70, 80}, range(90, 95));
    // The second variant gives field 60, the first column of the long-term row, the lower block's
    // SI wording in the 1991 set. Its column, width and format are zero or null and keep the
    // table's values.
    t.variants = {{3, 0, 1, 110, 7, "%7.1f", "          (Ｓ) 99999.9 N/mm2", 0, 0},
                  {60, 0, 1, 0, 0, nullptr, "許容支持力(kN)　   長期", 0, 0}};
    t.texts = formula_texts(31);
    return t;
  }();
  return s;
}

// ---- cast-in-place piles -----------------------------------------------------------------------

namespace {

// The 2001 set's sheet (85 fields, route B's coefficient in field 84) or the 1991 set's (84
// fields, one formula), each at its own rows.
sf_sheet cast_build(bool y2001) {
  // Field indices are the same for both sets, apart from field 84, while the rows differ too much
  // for a common shift. Since rows_of is the set the table is built for, row_shift gives 0 for it.
  sf_sheet t;
  t.rows_of = y2001 ? 1 : 0;
  t.caption = false;
  auto& F = t.fields;
  F.resize(y2001 ? 85 : 84);
  const int top = y2001 ? 2 : 5;  // the name's row
  name_fields(t, top, 52, "名    称 : ", "略 名 称 : ");
  F[2] = same(sf_store::code, 127, 0, 3, top + 2, 52, 1, "%d", "工    法 : ", 40, top + 2);
  F[3] = same(sf_store::code, 128, 0, 2, top + 3, 52, 1, "%d", "支持地盤 : ", 40, top + 3);
  if (y2001) {
    F[82] = conv(PMAS_E_CONC, 0, pm_unit::young, 6, 58, 57, 6, 7, "%6.1f", "%7.1f", "ヤング係数(Ｃ)  9999.9 t/cm2",
                 "ヤング係数(Ｃ)   99999.9  N/mm2", 40, 6);
    F[4] = conv(PMAS_CONC_FC, 9999.9, pm_unit::stress, 7, 58, 57, 6, 7, "%6.1f", "%7.1f",
                "コンクリート強度  9999.9 kg/cm2 ", "コンクリート強度 99999.9  N/mm2 ", 40, 7);
    F[83] = same(sf_store::num, PMAS_LD_REDUCE, 0, 999, 7, 92, 3, "%3.0f", "長さ径比低減率   999 ", 75, 7);
    F[5] = same(sf_store::num, PMAS_LD_LIMIT, 0, 999.9, 8, 92, 5, "%5.1f", "長さ径比限界     999.9", 75, 8);
  } else {
    F[82] = conv(PMAS_E_CONC, 0, pm_unit::young, 8, 111, 110, 6, 7, "%6.1f", "%7.1f", "ヤング係数(Ｃ)  9999.9 t/cm2",
                 "ヤング係数(Ｃ) 99999.9 N/mm2", 95, 8);
    F[4] = conv(PMAS_CONC_FC, 9999.9, pm_unit::stress, 10, 78, 77, 6, 7, "%6.1f", "%7.1f",
                "コンクリート強度  9999.9 kg/cm2 ", "コンクリート強度 99999.9 N/mm2 ", 60, 10);
    F[83] = same(sf_store::num, PMAS_LD_REDUCE, 0, 999, 10, 112, 3, "%3.0f", "長さ径比低減率   999 ", 95, 10);
    F[5] = same(sf_store::num, PMAS_LD_LIMIT, 0, 999.9, 11, 112, 5, "%5.1f", "長さ径比限界     999.9", 95, 11);
  }
  // Set after both branches, which pass 0 to conv as a stand-by limit that would let nothing
  // through. conv takes one limit for both modes, but here the SI bound is ten times the other,
  // and below makes the bound itself refused.
  F[82].limit[0] = 90000;
  F[82].limit[1] = 900000;
  F[82].below = true;
  // Six columns in the upper block, four in the lower; the L/d rows and the ground capacity
  // refuse their limits themselves, which are ten times higher in SI.
  std::vector<size_row> rows = {
      plain_row(6, PMAS_DIA, 99.9, 68, 4, "%4.1f", "杭径(m)"),
      {16, PMAS_LD_CAP, {1000, 10000}, true, pm_unit::force, {67, 66}, {5, 6}, {"%5.1f", "%6.1f"},
       {"杭長さ径比低減(t) L/d 9.0", "杭長さ径比低減(kN)L/d 9.0"}, {}},
  };
  const char* const kLd[4] = {"                      8.0", "                      7.0", "                      6.0",
                              "                      5.0"};
  // The row for L/d 9.0 stands above with fields 16 to 25; these four go on with 26, 36, 46 and 56
  // and the floats after PMAS_LD_CAP. The ground capacity then starts at 66 and ends at 75, just
  // before the coefficients.
  for (int r = 0; r < 4; ++r)
    rows.push_back({26 + 10 * r, PMAS_LD_CAP + 1 + r, {1000, 10000}, true, pm_unit::force, {67, 66}, {5, 6},
                    {"%5.1f", "%6.1f"}, {kLd[r], nullptr}, {}});
  rows.push_back({66, PMAS_RA_GROUND, {10000, 100000}, true, pm_unit::force, {66, 65}, {6, 7}, {"%6.1f", "%7.1f"},
                  {"地盤許容支持力(t) 長期", "地盤許容支持力(kN)長期"}, {}});
  const int upper = y2001 ? 11 : 14, lower = y2001 ? 20 : 24, coef_row = y2001 ? 31 : 34;
  // Six columns go to the upper block, so column [ 7 ] is the first of the lower one and carries
  // its labels. The first step is 8 text columns and the later ones 9, matching the spacing of the
  // header texts.
  add_size_rows(t, rows.data(), static_cast<int>(rows.size()), upper, lower, 6, {0, 8, 17, 26, 35, 44});
  // The first coefficient is kept apart from the loop below because it shows two decimals and has
  // a smaller limit. coef_row has to be the row on which kRouteA is drawn, 31 or 34.
  F[76] = sf_field{sf_store::num, PMAS_COEF, 0, {100, 1000}, true, pm_unit::none, coef_row, {56, 55}, {4, 5},
                   {"%4.2f", "%5.2f"}, {nullptr, nullptr}, 0, 0};
  const int kCol[5] = {62, 78, 91, 98, 111};
  for (int k = 0; k < 5; ++k)
    F[static_cast<size_t>(77 + k)] = sf_field{sf_store::num, PMAS_COEF + 1 + k, 0, {1000, 10000}, true,
                                              pm_unit::none, coef_row, {kCol[k] + 1, kCol[k]}, {4, 5},
                                              {"%4.1f", "%5.1f"}, {nullptr, nullptr}, 0, 0};
  // Starts with the order for both sets; the modulus 82 and field 83 are placed among the heading
  // fields they are shown with, not where their indices would put them.
  t.order = walk({0, 1, 2, 3, 82, 4, 83, 5}, {6, 16, 26, 36, 46, 56, 66}, range(76, 81));
  if (y2001) {
    F[84] = sf_field{sf_store::num, PMAS_COEF_B, 0, {1000, 1000}, true, pm_unit::none, 33, {55, 55}, {5, 5},
                     {"%5.1f", "%5.1f"}, {nullptr, nullptr}, 0, 0};
    // Added at the end of the order, so Enter goes from the last route A coefficient 81 to 84 and
    // from there back to the name.
    t.order.push_back(84);
  }
  constexpr const char* kRouteA =
      " Ra = 1.0/3.0･{ xx.x ･ xx.x ･β･N･Ap+( xx.x ･Ns･Ls/ xx.x + xx.x ･qu･Lc/ xx.x )･φ}-W";
  t.texts = {
      cell_text(54, top + 2, "[ 1:ｱｰｽ･ﾍﾞﾉﾄ･ﾘﾊﾞｰｽ  2:BH･ﾐﾆｱｰｽ  3:深礎 ]"),
      cell_text(54, top + 3, "[ 1:礫層 2:砂層 ]"),
      cell_text(68, upper - 1, "[ 1 ]   [ 2 ]    [ 3 ]    [ 4 ]    [ 5 ]    [ 6 ]"),
      cell_text(68, lower - 1, "[ 7 ]   [ 8 ]    [ 9 ]   [ 10 ]  "),
  };
  // The legend below the formulas, from its first row; the pile's own weight in the set's unit.
  auto legend = [&t](int row, const char* weight) {
    t.texts.push_back(cell_text(41, row, "_                                       _"));
    t.texts.push_back(cell_text(41, row + 1, "N :先端抵抗Ｎ値                         qu:粘性土部分の１軸圧縮強度の平均値"));
    t.texts.push_back(cell_text(41, row + 2, "Ap:杭先端の全断面積(m2)                 Lc:粘性土部分にある杭長(m)"));
    t.texts.push_back(cell_text(41, row + 3, "_"));
    t.texts.push_back(cell_text(41, row + 4, "Ns:砂質土部分の実測Ｎ値の平均値         φ:杭の周長(m)"));
    t.texts.push_back(cell_text(41, row + 5, weight));
  };
  if (y2001) {
    t.texts.push_back(cell_text(40, 29, "長期許容支持力算定式（kN）"));
    t.texts.push_back(cell_text(40, 30, " ルートＡ                       _            _                   _                "));
    t.texts.push_back(cell_text(40, 31, kRouteA));
    t.texts.push_back(cell_text(40, 32, " ルートＢ               _                           "));
    t.texts.push_back(cell_text(40, 33, " Ra = 1.0/3.0･{ xx.x･β･N･Ap+( τs･Ls + τc･Lc )･φ}-W"));
    legend(34, "Ls:砂質土部分にある杭長(m)              W :杭体の自重(kN)");
    t.texts.push_back(cell_text(40, 40, "τs:砂質中の極限摩擦度(kN/m2)           τc:粘性土中の極限摩擦度(kN/m2)"));
  } else {
    t.texts.push_back(
        cell_text(40, 33, "長期許容支持力算定式（ｔ）      _            _                   _                "));
    t.texts.push_back(cell_text(40, 34, kRouteA));
    legend(36, "Ls:砂質土部分にある杭長(m)              W :杭体の自重(t)");
  }
  return t;
}

}  // namespace

const sf_sheet& sheet_cast_table(int set) {
  // Both tables are built on the first call, whichever set is asked for, and then kept. Any set
  // other than 0 gets the 2001 table.
  static const sf_sheet y2001 = cast_build(true), y1991 = cast_build(false);
  return set == 0 ? y1991 : y2001;
}

// ---- TB piles, the steel pipe part -------------------------------------------------------------

namespace {

// The 2001 set's sheet (107 fields, routes A and B) or the 1991 set's (106 fields, one
// formula), each at its own rows; the 2001 set in gravitational mode takes the 1991 set's
// labels and formats at its own places.
sf_sheet tb_build(bool y2001) {
  sf_sheet t;
  t.rows_of = y2001 ? 1 : 0;
  if (y2001) {
    // The kind line beside the short name: row 4 holds the first modulus's label.
    t.caption_col = 75;
    t.caption_row = 3;
  }
  auto& F = t.fields;
  // The heading takes 0 to 9, the nine size rows 10 to 99 and the formula coefficients 100 to 105.
  // The 2001 set adds 106 for route B, so this index must not be used when building the 1991
  // sheet.
  F.resize(y2001 ? 107 : 106);
  const int top = y2001 ? 2 : 5;
  name_fields(t, top, 50, "名  称 :", "略名称 :");
  if (y2001) {
    F[2] = conv(PMAS_E_CONC, 999999.9, pm_unit::young, 4, 56, 58, 6, 7, "%6.1f", "%7.1f",
                "ヤング係数(Ｃ)  9999.9 t/cm2", "ヤング係数(Ｃ)    99999.9 N/mm2", 40, 4);
    F[3] = conv(PMAS_E_STEEL, 999999.9, pm_unit::young, 5, 56, 57, 6, 8, "%6.1f", "%8.1f",
                "          (Ｓ)  9999.9 t/cm2", "          (Ｓ)   999999.9 N/mm2", 40, 5);
    F[4] = conv(PMAS_CONC_FC, 9999.9, pm_unit::stress, 6, 59, 58, 6, 7, "%6.1f", "%7.1f",
                "コンクリート強度   9999.9  kg/cm2", "コンクリート強度  99999.9 N/mm2 ", 40, 6);
    F[5] = conv(PMAS_STEEL_FY, 9999.9, pm_unit::stress, 7, 59, 58, 6, 7, "%6.1f", "%7.1f",
                "鋼材強度           9999.9  kg/cm2", "鋼材強度          99999.9 N/mm2", 40, 7);
    F[6] = same(sf_store::num, PMAS_CORR_OUT, 0, 999.99, 4, 92, 6, "%6.2f", "腐食しろ外       999.99 mm", 75, 4);
    F[7] = same(sf_store::num, PMAS_LD_REDUCE, 0, 999, 5, 92, 3, "%3.0f", "長さ径比低減率   999 ", 75, 5);
    F[8] = same(sf_store::num, PMAS_LD_LIMIT, 0, 999.9, 6, 92, 6, "%5.1f", "長さ径比限界     999.9", 75, 6);
    F[9] = same(sf_store::num, PMAS_JOINT_REDUCE, 0, 99, 7, 93, 2, "%2.0f", "継ぎ手低減        99 %", 75, 7);
  } else {
    F[2] = conv(PMAS_E_CONC, 999999.9, pm_unit::young, 7, 111, 110, 6, 7, "%6.1f", "%7.1f",
                "ヤング係数(Ｃ)  9999.9 t/cm2", "ヤング係数(Ｃ) 99999.9 N/mm2", 95, 7);
    F[3] = conv(PMAS_E_STEEL, 999999.9, pm_unit::young, 8, 111, 110, 6, 7, "%6.1f", "%7.1f",
                "          (Ｓ)  9999.9 t/cm2", "          (Ｓ) 99999.9 N/mm2", 95, 8);
    F[4] = conv(PMAS_CONC_FC, 9999.9, pm_unit::stress, 10, 74, 73, 6, 7, "%6.1f", "%7.1f",
                "コンクリート強度   9999.9  kg/cm2", "コンクリート強度  99999.9  N/mm2", 55, 10);
    F[5] = conv(PMAS_STEEL_FY, 9999.9, pm_unit::stress, 11, 74, 73, 6, 7, "%6.1f", "%7.1f",
                "鋼材強度           9999.9  kg/cm2", "鋼材強度          99999.9  N/mm2", 55, 11);
    F[6] = same(sf_store::num, PMAS_CORR_OUT, 0, 999.99, 12, 75, 6, "%6.2f", "腐食しろ外          999.99 mm", 55, 12);
    F[7] = same(sf_store::num, PMAS_LD_REDUCE, 0, 999, 10, 112, 3, "%3.0f", "長さ径比低減率   999 ", 95, 10);
    F[8] = same(sf_store::num, PMAS_LD_LIMIT, 0, 999.9, 11, 112, 6, "%5.1f", "長さ径比限界     999.9", 95, 11);
    F[9] = same(sf_store::num, PMAS_JOINT_REDUCE, 0, 99, 12, 113, 2, "%2.0f", "継ぎ手低減        99 %", 95, 12);
  }
  std::vector<size_row> rows = {
      plain_row(10, PMAS_DIA, 9999.9, 69, 6, "%6.1f", "杭外径(mm)"),
      plain_row(20, PMAS_PIPE_THICK, 99.9, 71, 4, "%4.1f", "鋼管厚(mm)"),
      plain_row(30, PMAS_IE, 9999999, 66, 7, "%7.0f", "換算２次ﾓｰﾒﾝﾄ(cm4)   Ie"),
      {40, PMAS_LD_CAP, {9999.9, 9999.9}, false, pm_unit::force, {70, 70}, {5, 5}, {"%5.1f", "%5.1f"},
       {"杭長さ径比低減(t) L/d 9.0", "杭長さ径比低減(kN)L/d 9.0"}, {}},
  };
  const char* const kLd[4] = {"                      8.0", "                      7.0", "                      6.0",
                              "                      5.0"};
  for (int r = 0; r < 4; ++r)
    rows.push_back({50 + 10 * r, PMAS_LD_CAP + 1 + r, {9999.9, 9999.9}, false, pm_unit::force, {70, 70}, {5, 5},
                    {"%5.1f", "%5.1f"}, {kLd[r], nullptr}, {}});
  rows.push_back({90, PMAS_RA_GROUND, {9999.9, 9999.9}, false, pm_unit::force, {70, 69}, {5, 6}, {"%5.1f", "%6.1f"},
                  {"地盤許容支持力(t)  長期", "地盤許容支持力(kN) 長期"}, {}});
  // Nine rows fill 10 to 18 and 20 to 28, or 15 to 23 and 26 to 34 in the 1991 set, with the
  // headers on the row above each block. This call writes fields of the num kind, so Ie can be
  // switched to hundreds only after it.
  add_size_rows(t, rows.data(), static_cast<int>(rows.size()), y2001 ? 10 : 15, y2001 ? 20 : 26, 5, kStep12);
  // Ie is typed and shown in hundreds of cm4.
  for (int u = 0; u < PMAS_SIZE_COLUMNS; ++u) F[static_cast<size_t>(30 + u)].store = sf_store::hundreds;
  // Must match the row on which kRouteA is drawn below, as the coefficient cells lie over its
  // placeholders.
  const int coef_row = y2001 ? 32 : 37;
  F[100] = sf_field{sf_store::num, PMAS_COEF, 0, {9.99, 9.99}, false, pm_unit::none, coef_row, {56, 55}, {4, 5},
                    {"%4.2f", "%5.2f"}, {nullptr, nullptr}, 0, 0};
  const int kCol[5] = {62, 78, 91, 98, 111};
  for (int k = 0; k < 5; ++k)
    F[static_cast<size_t>(101 + k)] = sf_field{sf_store::num, PMAS_COEF + 1 + k, 0, {999.9, 999.9}, false,
                                               pm_unit::none, coef_row, {kCol[k] + 1, kCol[k]}, {4, 5},
                                               {"%4.1f", "%5.1f"}, {nullptr, nullptr}, 0, 0};
  t.order = walk(range(0, 9), {10, 20, 30, 40, 50, 60, 70, 80, 90}, range(100, 105));
  constexpr const char* kRouteA =
      "Ra = 1.0/3.0･{ xx.x ･ xx.x ･β･N･Ap+( xx.x ･Ns･Ls/ xx.x + xx.x ･qu･Lc/ xx.x )･φ}-W";
  auto legend = [&t](int row, const char* weight) {
    t.texts.push_back(cell_text(41, row, "_                                       _"));
    t.texts.push_back(cell_text(41, row + 1, "N:先端抵抗Ｎ値                          qu:粘性土部分の１軸圧縮強度の平均値"));
    t.texts.push_back(cell_text(41, row + 2, "Ap:杭先端の全断面積(m2)                 Lc:粘性土部分にある杭長(m)"));
    t.texts.push_back(cell_text(41, row + 3, "_"));
    t.texts.push_back(cell_text(41, row + 4, "Ns:砂質土部分の実測Ｎ値の平均値         φ:杭の周長(m)"));
    t.texts.push_back(cell_text(41, row + 5, weight));
    t.texts.push_back(cell_text(41, row + 6, "※長さ径比低減率は、Ｌ／ｄ－ａのａの値を入力します。"));
  };
  if (y2001) {
    F[106] = sf_field{sf_store::num, PMAS_COEF_B, 0, {999.9, 999.9}, false, pm_unit::none, 34, {55, 55}, {5, 5},
                      {"%5.1f", "%5.1f"}, {nullptr, nullptr}, 0, 0};
    // Route B's coefficient closes the walk: Enter on 105 reaches 106, then the name.
    t.order.push_back(106);
    t.texts = {
        cell_text(68, 9, "[ 1 ]       [ 2 ]       [ 3 ]       [ 4 ]       [ 5 ]"),
        cell_text(68, 19, "[ 6 ]       [ 7 ]       [ 8 ]       [ 9 ]       [ 10 ]"),
        cell_text(40, 30, "長期許容支持力算定式（kN）                     "),
        cell_text(41, 31, "ルートA                        _            _                   _                "),
        cell_text(41, 32, kRouteA),
        cell_text(41, 33, "ルートＢ               _                           "),
        cell_text(41, 34, "Ra = 1.0/3.0･{ xx.x･β･N･Ap+( τs･Ls + τc･Lc )･φ}-W"),
    };
    legend(35, "Ls:砂質土部分にある杭長(m)              W :杭体の自重(kN)");
  } else {
    t.texts = {
        cell_text(68, 14, "[ 1 ]       [ 2 ]       [ 3 ]       [ 4 ]       [ 5 ]"),
        cell_text(68, 25, "[ 6 ]       [ 7 ]       [ 8 ]       [ 9 ]       [ 10 ]"),
        cell_text(41, 36, "長期許容支持力算定式（ｔ）     _            _                   _                "),
        cell_text(41, 37, kRouteA),
    };
    // From row 38 the legend reaches row 44, the lowest text of this sheet and below what
    // mas_sheet_clear covers; sf_open clears the rest from the row found by sf_last_row.
    legend(38, "Ls:砂質土部分にある杭長(m)              W :杭体の自重(t)");
  }
  return t;
}

}  // namespace

const sf_sheet& sheet_tb_table(int set) {
  // Each table is already written in the rows of its set, so the choice here replaces the row
  // shift used by the sheets with a single table. Sets other than 0 get the 2001 table.
  static const sf_sheet y2001 = tb_build(true), y1991 = tb_build(false);
  return set == 0 ? y1991 : y2001;
}

// ---- approved-method piles (rows of the 2001 set) ----------------------------------------------

const sf_sheet& sheet_approved_table() {
  static const sf_sheet s = [] {
    sf_sheet t;
    t.rows_of = 1;
    auto& F = t.fields;
    // The indices do not follow the screen: 0 to 13 and 94, 110 and 111 are heading fields, 14 to
    // 93 eight size rows, 95 to 109 coefficients and 112 to 151 four further size rows. A new
    // field needs a free index, a larger size here and a place in both orders.
    F.resize(152);
    name_fields(t, 1, 51, "名  称   :", "略名称   :");
    F[2] = same(sf_store::text, 72, 28, 0, 3, 51, 28, "%s", "認定番号 :", 40, 3);
    F[3] = same(sf_store::text, 100, 24, 0, 3, 91, 24, "%s", "認定日 :", 81, 3);
    F[4] = same(sf_store::code, 126, 0, 6, 4, 91, 1, "%d", "杭種２ :    [ 1種～6種 ]", 81, 4);
    F[94] = same(sf_store::code, 124, 0, 1, 8, 112, 1, "%1d", "固定液の使用 9 [1:する]", 99, 8);
    // The SI value stands over its label's placeholder, as the gravitational one: one column
    // further left it would leave the placeholder's last 9 beside it.
    F[5] = conv(PMAS_E_CONC, 999999.9, pm_unit::young, 5, 54, 54, 6, 6, "%6.1f", "%6.1f",
                "ﾔﾝｸﾞ係数(Ｃ)  9999.9(t/cm2)", "ﾔﾝｸﾞ係数(Ｃ)  9999.9(N/mm2)", 40, 5);
    F[110] = conv(PMAS_E_DEMOULD, 999999.9, pm_unit::young, 6, 54, 53, 6, 7, "%6.1f", "%7.1f",
                  "  脱型時(Ｃ)  9999.9(t/cm2)", "  脱型時(Ｃ) 99999.9(N/mm2)", 40, 6);
    F[6] = conv(PMAS_E_STEEL, 999999.9, pm_unit::young, 7, 54, 54, 6, 6, "%6.1f", "%6.1f",
                "        (Ｓ)  9999.9(t/cm2)", "        (Ｓ)  9999.9(N/mm2)", 40, 7);
    F[111] = conv(PMAS_E_PC, 999999.9, pm_unit::young, 8, 54, 53, 6, 7, "%6.1f", "%7.1f",
                  "      (ＰＣ)  9999.9(t/cm2)", "      (ＰＣ) 99999.9(N/mm2)", 40, 8);
    F[7] = conv(PMAS_CONC_FC, 99999.9, pm_unit::stress, 5, 81, 80, 6, 7, "%6.1f", "%7.1f",
                "ｺﾝｸﾘｰﾄ強度  9999.9 (kg/cm2)", "ｺﾝｸﾘｰﾄ強度 99999.9 (N/mm2)", 69, 5);
    F[8] = conv(PMAS_PRESTRESS, 9999.99, pm_unit::stress, 6, 82, 81, 6, 7, "%6.2f", "%7.2f",
                "ﾌﾟﾚｽﾄﾚｽ量    999.99(kg/cm2)", "ﾌﾟﾚｽﾄﾚｽ量   9999.99(N/mm2)", 69, 6);
    F[9] = conv(PMAS_STEEL_FY, 9999.9, pm_unit::stress, 7, 81, 80, 6, 7, "%6.1f", "%7.1f",
                "鋼材強度    9999.9 (kg/cm2)", "鋼材強度   99999.9 (N/mm2)", 69, 7);
    // No unit is given, so the value is not converted; conv is used just to make the SI cell one
    // column wider to the left. The null SI label falls back to the first.
    F[10] = conv(PMAS_CORR_OUT, 999.99, pm_unit::none, 8, 82, 81, 6, 7, "%6.2f", "%7.2f",
                 "腐食しろ外   999.99(mm)", nullptr, 69, 8);
    F[11] = same(sf_store::num, PMAS_LD_REDUCE, 0, 999, 5, 115, 3, "%3.0f", "長さ径比低減率  999 ", 99, 5);
    F[12] = same(sf_store::num, PMAS_LD_LIMIT, 0, 999.9, 6, 115, 5, "%5.1f", "長さ径比限界    999.9", 99, 6);
    F[13] = same(sf_store::num, PMAS_JOINT_REDUCE, 0, 99, 7, 116, 2, "%2.0f", "継手低減         99 %", 99, 7);
    // The size rows, one text row each from row 10 (the upper block) and 23 (the lower). The
    // initial tension is kept in kgf/cm2 and shown in N/cm2 in SI mode, as on the PRC sheet.
    std::vector<size_row> rows = {
        plain_row(14, PMAS_DIA, 9999.9, 68, 6, "%6.1f", "杭径(mm)"),
        plain_row(112, PMAS_NODE_DIA, 9999.9, 68, 6, "%6.1f", "節部杭径(mm)"),
        plain_row(24, PMAS_THICK, 999.9, 69, 5, "%5.1f", "杭厚(mm)"),
        plain_row(34, PMAS_PIPE_THICK, 99.9, 70, 4, "%4.1f", "鋼管厚(mm)"),
        plain_row(122, PMAS_NODE_HEAD, 999.9, 69, 5, "%5.1f", "杭端から節部     （頭部）"),
        plain_row(132, PMAS_NODE_TIP, 999.9, 69, 5, "%5.1f", "までの寸法（mm） （先端部）"),
        plain_row(44, PMAS_AE, 9999.9, 68, 6, "%6.1f", kAe),
        plain_row(54, PMAS_IE, 99999999.9, 64, 10, "%10.1f", kIe),
        {142, PMAS_INIT_TENSION, {999999.9, 999999.9}, false, pm_unit::force, {64, 64}, {10, 10},
         {"%10.1f", "%10.1f"}, {"初期緊張応力度(kg/cm2)", "初期緊張応力度(N/cm2)"}, {nullptr, nullptr}},
    };
    capacity_rows(rows, 64);
    // Twelve rows fill 10 to 21 and 23 to 34, leaving row 22 for the lower header and row 35 for
    // the first formula title. One more size row would overwrite both.
    add_size_rows(t, rows.data(), static_cast<int>(rows.size()), 10, 23, 5, kStep12);
    // The coefficients of the two formulas over their placeholders: a) with the fixing liquid
    // (float 22 on), b) without (float 31, then 35 on). The gravitational mode shows them one
    // column to the right, a digit narrower; the upper bounds keep their place and width.
    const struct {
      int index, at, row, col;
    } kCoef[15] = {{95, 22, 36, 66},  {96, 23, 36, 79},  {97, 24, 36, 86},  {98, 25, 36, 99},
                   {99, 26, 37, 47},  {100, 27, 38, 54}, {101, 28, 38, 61}, {102, 29, 38, 73},
                   {103, 30, 38, 103}, {104, 31, 40, 65}, {105, 35, 41, 47}, {106, 36, 42, 54},
                   {107, 37, 42, 61}, {108, 38, 42, 73}, {109, 39, 42, 103}};
    for (const auto& c : kCoef) {
      // Fields 103 and 109 stand over the three-digit placeholders xxx.x, so they accept up to
      // 999.9 and keep five characters in both modes. The others stop at 99.9, which fits the four
      // characters of the gravitational cell.
      const bool bound = c.index == 103 || c.index == 109;
      const double limit = bound ? 999.9 : 99.9;
      F[static_cast<size_t>(c.index)] =
          sf_field{sf_store::num, c.at, 0, {limit, limit}, false, pm_unit::none, c.row,
                   {bound ? c.col : c.col + 1, c.col}, {bound ? 5 : 4, 5}, {bound ? "%5.1f" : "%4.1f", "%5.1f"},
                   {nullptr, nullptr}, 0, 0};
    }
    // Enter: the heading fields, then down each size column (the initial tension left out in SI
    // mode, where Up still passes it), the coefficients, back to the name.
    const std::vector<int> lead = {0, 1, 2, 3, 4, 5, 110, 6, 111, 7, 8, 9, 10, 11, 12, 13, 94};
    // The row firsts are in the order of the rows vector, so Enter moves straight down a size
    // column although the indices jump from 14 to 112 and back to 24.
    t.order = walk(lead, {14, 112, 24, 34, 122, 132, 44, 54, 142, 64, 74, 84}, range(95, 109));
    // Differs from the order above in leaving out 142, the initial tension, and has to follow
    // every other change made there.
    t.order_si = walk(lead, {14, 112, 24, 34, 122, 132, 44, 54, 64, 74, 84}, range(95, 109));
    // A value that occurs more than once in the formulas is typed in one place and repeated in the
    // others. Field 99 on row 37 is shown again at column 48 of row 38, and 102 appears on rows 37
    // and 38; 105 and 108 do the same for formula b). Copies cannot be entered, and sf_callback
    // redraws them after a store.
    t.copies = {{99, 48, 38}, {102, 95, 37}, {102, 88, 38}, {105, 48, 42}, {108, 95, 41}, {108, 88, 42}};
    t.texts = {
        cell_text(68, 9, "[ 1 ]       [ 2 ]       [ 3 ]       [ 4 ]       [ 5 ]"),
        cell_text(68, 22, "[ 6 ]       [ 7 ]       [ 8 ]       [ 9 ]       [ 10 ]"),
        cell_text(40, 35, "ａ)周辺固定液使用時 _"),
        cell_text(41, 36, "  Ra = 1.0/3.0･{α･N･Ap+( xx.x ･Ns･Ls/ xx.x + xx.x ･qu･Lc/ xx.x )･φ}"),
        cell_text(41, 37, "  α = xx.x                                  ( l/D ≦ xx.x )"),
        cell_text(41, 38, "  α = xx.x - xx.x / xx.x ･(l/D- xx.x )      ( xx.x ＜ l/D ≦ xxx.x )"),
        cell_text(40, 39, "ｂ)周辺固定液未使用 _"),
        cell_text(41, 40, "  Ra = 1.0/3.0･{α･N･Ap+ xx.x ･l･φ}                            "),
        cell_text(41, 41, "  α = xx.x                                  ( l/D ≦ xx.x ) "),
        cell_text(41, 42, "  α = xx.x - xx.x / xx.x ･(l/D- xx.x )      ( xx.x ＜ l/D ≦ xxx.x )"),
    };
    return t;
  }();
  return s;
}

// ---- prestressed reinforced concrete piles (rows of the 2001 set) ----------------------------

const sf_sheet& sheet_prc_table() {
  static const sf_sheet s = [] {
    sf_sheet t;
    t.rows_of = 1;
    t.caption = false;
    // An item without a maker is the first maker's.
    t.on_open = [](pmas_item& it) {
      // Opening the sheet is enough to change the item: the 1 is written into it even if nothing
      // is typed. This agrees with the maker field, which has code_min 1 and would refuse a 0.
      if (it.company == 0) it.company = 1;
    };
    auto& F = t.fields;
    F.resize(100);
    name_fields(t, 2, 50, "名  称 :", "略名称 :");
    F[99] = same(sf_store::code, 129, 0, 2, 4, 50, 1, "%d", "会社   :", 40, 4);
    F[99].code_min = 1;
    F[97] = same(sf_store::code, 126, 0, 6, 5, 50, 1, "%d", "杭種   :", 40, 5);
    // The list beside the field begins at 1, so 0 is refused. An item that already holds 0 is
    // still shown with it, as the bound is tested when the field is stored, not when it is
    // displayed.
    F[97].code_min = 1;
    F[2] = conv(PMAS_E_CONC, 999999.9, pm_unit::young, 6, 56, 55, 6, 7, "%6.1f", "%7.1f",
                "ヤング係数(Ｃ)  9999.9 t/cm2", "ヤング係数(Ｃ) 99999.9 N/mm2", 40, 6);
    F[96] = conv(PMAS_E_DEMOULD, 999999.9, pm_unit::young, 6, 82, 82, 6, 7, "%6.1f", "%7.1f",
                 "(Ｃ)脱型時  9999.9 t/cm2", "(Ｃ)脱型時  99999.9 N/mm2", 70, 6);
    F[3] = conv(PMAS_E_STEEL, 999999.9, pm_unit::young, 7, 56, 55, 6, 7, "%6.1f", "%7.1f",
                "          (Ｓ)  9999.9 t/cm2", "          (Ｓ) 99999.9 N/mm2", 40, 7);
    F[4] = conv(PMAS_E_PC, 999999.9, pm_unit::young, 7, 82, 82, 6, 7, "%6.1f", "%7.1f", "(ＰＣ)      9999.9 t/cm2",
                "(ＰＣ)      99999.9 N/mm2", 70, 7);
    F[5] = conv(PMAS_CONC_FC, 9999.9, pm_unit::stress, 8, 59, 59, 6, 7, "%6.1f", "%7.1f",
                "コンクリート強度   9999.9  kg/cm2", "コンクリート強度   99999.9  N/mm2", 40, 8);
    F[98] = conv(PMAS_PRESTRESS, 999.99, pm_unit::stress, 9, 60, 60, 6, 7, "%6.2f", "%7.2f",
                 "プレストレス量      999.99 kg/mm2 ", "プレストレス量      9999.99 N/mm2 ", 40, 9);
    F[6] = conv(PMAS_STEEL_FY, 9999.9, pm_unit::stress, 10, 59, 59, 6, 7, "%6.1f", "%7.1f",
                "鉄筋許容引張応力度 9999.9  kg/cm2", "鉄筋許容引張応力度 99999.9  N/mm2", 40, 10);
    F[7] = same(sf_store::num, PMAS_LD_REDUCE, 0, 999, 8, 97, 3, "%3.0f", "長さ径比低減率   999 ", 80, 8);
    F[8] = same(sf_store::num, PMAS_LD_LIMIT, 0, 999.9, 9, 97, 6, "%5.1f", "長さ径比限界     999.9", 80, 9);
    F[9] = same(sf_store::num, PMAS_JOINT_REDUCE, 0, 99, 10, 98, 2, "%2.0f", "継ぎ手低減        99 %", 80, 10);
    // The initial prestressing stress is stored in kgf/cm2 and shown in N/cm2: the factor of a
    // force.
    std::vector<size_row> rows = {
        plain_row(10, PMAS_DIA, 9999.9, 68, 6, "%6.1f", "杭径(mm)"),
        plain_row(20, PMAS_THICK, 999.9, 69, 5, "%5.1f", "厚さ(mm)"),
        plain_row(30, PMAS_AE, 9999.9, 68, 6, "%6.1f", kAe),
        plain_row(40, PMAS_IE, 99999999.9, 66, 8, "%8.1f", kIe),
        {50, PMAS_INIT_TENSION, {999999.9, 999999.9}, false, pm_unit::force, {67, 66}, {7, 8}, {"%7.1f", "%8.1f"},
         {"初期緊張応力度(kg/cm2)", "初期緊張応力度(N/cm2)"}, {nullptr, nullptr}},
    };
    capacity_rows(rows, 60);
    // Five rows were listed before the capacity rows, so index 5 is the long-term one. Its label
    // is changed before add_size_rows copies the pointers into the fields; later it would have no
    // effect.
    rows[5].label[1] = "許容支持力(kN)　   長期";
    add_size_rows(t, rows.data(), static_cast<int>(rows.size()), 12, 22, 5, kStep12);
    add_coefficients(t, 90, 32);
    // The late indices 96 to 99 belong to heading fields and are walked in screen order: maker and
    // kind on rows 4 and 5, the demoulding modulus beside 2, the prestress between 5 and 6.
    t.order = walk({0, 1, 99, 97, 2, 96, 3, 4, 5, 98, 6, 7, 8, 9}, {10, 20, 30, 40, 50, 60, 70, 80}, range(90, 95));
    t.texts = formula_texts(31);
    t.texts.push_back(cell_text(52, 4, "[ 1:ＭＺ 2:ＴＡＦＣＯ ]"));
    t.texts.push_back(cell_text(52, 5, "[ 1:Ⅰ種 2:Ⅱ種 3:Ⅲ種 4:Ⅳ種 5:Ⅴ種 6:Ⅵ種 ]"));
    return t;
  }();
  return s;
}

// ---- nodular piles (rows of the 2001 set) -----------------------------------------------------

const sf_sheet& sheet_node_table() {
  static const sf_sheet s = [] {
    sf_sheet t;
    t.rows_of = 1;
    auto& F = t.fields;
    // Indices 0 to 84 are divided as on the PHC sheet; the three size rows for the nodes were
    // given 85 to 114 after them, though they stand between the others on screen.
    F.resize(115);
    name_fields(t, 2, 50, "名  称 :", "略名称 :");
    F[2] = same(sf_store::code, 126, 0, 3, 5, 50, 1, "%d", "杭種２ :", 40, 5);
    F[84] = conv(PMAS_E_CONC, 999999.9, pm_unit::young, 6, 58, 57, 6, 7, "%6.1f", "%7.1f",
                 "ヤング係数(Ｃ)    9999.9   t/cm2", "ヤング係数(Ｃ)   99999.9  N/mm2", 40, 6);
    F[3] = conv(PMAS_CONC_FC, 9999.9, pm_unit::stress, 7, 58, 57, 6, 7, "%6.1f", "%7.1f",
                "コンクリート強度  9999.9  kg/mm2 ", "コンクリート強度 99999.9  N/mm2 ", 40, 7);
    F[4] = conv(PMAS_PRESTRESS, 999.99, pm_unit::stress, 8, 59, 58, 6, 7, "%6.2f", "%7.2f",
                "プレストレス量     999.99 kg/mm2 ", "プレストレス量    9999.99 N/mm2 ", 40, 8);
    F[5] = same(sf_store::num, PMAS_LD_REDUCE, 0, 999, 7, 92, 3, "%3.0f", "長さ径比低減率   999 ", 75, 7);
    F[6] = same(sf_store::num, PMAS_LD_LIMIT, 0, 999.9, 8, 92, 5, "%5.1f", "長さ径比限界     999.9", 75, 8);
    F[7] = same(sf_store::num, PMAS_JOINT_REDUCE, 0, 99, 8, 113, 2, "%2.0f", "継手低減     99 %", 100, 8);
    std::vector<size_row> rows = {
        plain_row(8, PMAS_DIA, 9999.9, 68, 6, "%6.1f", "軸部杭径(mm)"),
        plain_row(85, PMAS_NODE_DIA, 9999.9, 68, 6, "%6.1f", "節部杭径(mm)"),
        plain_row(18, PMAS_THICK, 9999.9, 68, 6, "%6.1f", "杭厚(mm)"),
        plain_row(95, PMAS_NODE_HEAD, 999.9, 69, 5, "%5.1f", "杭端から節部     （頭部）"),
        plain_row(105, PMAS_NODE_TIP, 999.9, 69, 5, "%5.1f", "までの寸法（mm） （先端部）"),
        plain_row(28, PMAS_AE, 9999.9, 68, 6, "%6.1f", kAe),
        plain_row(38, PMAS_IE, 99999999.9, 64, 10, "%10.1f", kIe),
    };
    capacity_rows(rows, 48);
    // Ten rows fill 10 to 19 and 21 to 30, so the lower header on row 20 and the formulas from row
    // 32 leave no room for an eleventh.
    add_size_rows(t, rows.data(), static_cast<int>(rows.size()), 10, 21, 5, kStep12);
    // The coefficients over the marks of the three formula lines, each of its own width.
    const struct {
      int row, col, width;
      const char* fmt;
      double limit;
    } kCoef[6] = {{33, 61, 5, "%5.1f", 999.9}, {34, 62, 4, "%4.1f", 99.9}, {34, 69, 3, "%3.1f", 99.9},
                  {34, 84, 4, "%4.1f", 99.9},  {34, 91, 3, "%3.1f", 99.9}, {34, 106, 3, "%3.1f", 99.9}};
    // These coefficients have one cell for both modes, built by same(), and not the shifted pairs
    // of add_coefficients, because the placeholders of this formula differ in width. Field 78 lies
    // over xxx.x at column 61 of row 33, the other five on row 34.
    for (int k = 0; k < 6; ++k)
      F[static_cast<size_t>(78 + k)] = same(sf_store::num, PMAS_COEF + k, 0, kCoef[k].limit, kCoef[k].row,
                                            kCoef[k].col, kCoef[k].width, kCoef[k].fmt, nullptr, 0, 0);
    t.order = walk({0, 1, 2, 84, 3, 4, 5, 6, 7}, {8, 85, 18, 95, 105, 28, 38, 48, 58, 68}, range(78, 83));
    t.texts = {
        cell_text(52, 5, "[ 1:A種 2:B種 3:C種]"),
        cell_text(68, 9, "[ 1 ]       [ 2 ]       [ 3 ]       [ 4 ]       [ 5 ]"),
        cell_text(68, 20, "[ 6 ]       [ 7 ]       [ 8 ]       [ 9 ]       [ 10 ]"),
        cell_text(40, 32, "長期許容支持力算定式(kN/本)_"),
        cell_text(40, 33, "杭先端支持力  : Rp = xxx.x･N･Ap  _                     _              _"),
        cell_text(40, 34, "杭周摩擦抵抗力: Rf = (xx.x + x.x･Ns)･Ls･φ+(xx.x + x.x･Nc)･Lc･φ+(x.x･Nh)･Lh･φ"),
        cell_text(40, 35, "長期許容支持力: Ra = 1.0/3.0･(Rp+Rf) "),
        cell_text(40, 36, "Ap:節部で囲まれた杭先端の閉塞断面積(m2) "),
        cell_text(40, 37, "φ:杭の周長(m)  _              _              _              _"),
        cell_text(40, 38, "平均Ｎ値        Ns:砂質土部分  Nc:粘性土部分  Nh:腐植土部分  N:先端部分"),
        cell_text(40, 39, "杭長(m)         Ls:砂質土部分  Lc:粘性土部分  Lh:腐植土部分"),
        cell_text(40, 40, "※長さ径比低減率は、Ｌ／ｄ－ａのａの値を入力します。"),
    };
    return t;
  }();
  return s;
}

// The functions of this group give each table the signature the menu's binding expects. Driven and
// bored PHC piles share this one; the caption, taken from the item's kind, tells them apart.
int sheet_phc(pmas_item* item, int set) { return sf_open(sheet_phc_table(), item, set); }
int sheet_steel(pmas_item* item, int set) { return sf_open(sheet_steel_table(), item, set); }
int sheet_sc(pmas_item* item, int set) { return sf_open(sheet_sc_table(), item, set); }
int sheet_prc(pmas_item* item, int set) { return sf_open(sheet_prc_table(), item, set); }
// The table is picked by set here, while the sheets with one table pass the set on and let
// row_shift move the rows.
int sheet_tb(pmas_item* item, int set) { return sf_open(sheet_tb_table(set), item, set); }
int sheet_approved(pmas_item* item, int set) { return sf_open(sheet_approved_table(), item, set); }
int sheet_node(pmas_item* item, int set) { return sf_open(sheet_node_table(), item, set); }
int sheet_cast(pmas_item* item, int set) {
  if (set == 1) pm_trace("AAAAAAAAAAA  Ks_in_si[%d]\n", ks_in_si);
  return sf_open(sheet_cast_table(set), item, set);
}

// Has to run before an item is opened from the menu, since a selector without a sheet opens
// nothing. Once is enough: mas_reset keeps the bindings.
void pm_sheets_bind() {
  mas_sheet_bind(PK_PHC_DRIVEN, sheet_phc);
  mas_sheet_bind(PK_PHC_BORED, sheet_phc);
  mas_sheet_bind(PK_STEEL_PIPE, sheet_steel);
  mas_sheet_bind(PK_SC, sheet_sc);
  mas_sheet_bind(PK_CAST, sheet_cast);
  mas_sheet_bind(PK_TB, sheet_tb);
  mas_sheet_bind(PK_PRC, sheet_prc);
  mas_sheet_bind(PK_NODE, sheet_node);
  // The number after the last pile kind is the selector mas_syu gives for records of guideline 5,
  // whatever the kind of their group. The two must stay equal, and the sheet still takes its
  // caption from the item's own kind.
  mas_sheet_bind(PILE_KINDS + 1, sheet_approved);  // the approved methods' sheet
}
