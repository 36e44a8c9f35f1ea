/*
 * Draws the fixed parts of the main screen (title bar, guide window, buttons) and keeps the view
 * state that maps model coordinates to the zoomed drawing area. Drawing goes to the window chosen
 * last with tw_select, so the functions select their window first and flush at the end. The view
 * works in steps: pm_view_area sets the area from the zoom, pm_view_fit derives scale and offsets
 * from it, and pm_view_redraw copies the visible part of the pixmap to the work window. The
 * configuration sheet edits that same state through fe_edit_num. The rest serves the data sets:
 * sheet name tables, backup copies, default loading, a level range and the control file.
 */
#include "pilemaster/periphery/pm_screens.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/afile/afile.h"
#include "pilemaster/dataset/cmftdset.h"
#include "pilemaster/dataset/pm_trace.h"
#include "pilemaster/periphery/fe_edit.h"
#include "pilemaster/periphery/mat_write.h"
#include "pilemaster/screen/pm_form.h"
#include "pilemaster/screen/tw_widgets.h"
#include "pilemaster/screen/xw_screen.h"
#include "pilemaster/shell/pm_files.h"
#include "pilemaster/shell/pm_shell.h"
#include "platform/plat_file.h"
#include "platform/plat_text.h"

namespace {

// ---- Pictures ----------------------------------------------------------------------------------

// The title picture: a frame round a band of slanting strokes, 130 x 28.
constexpr int kLogoW = 130, kLogoH = 28;
// One bit per pixel, the lowest bit of a byte leftmost, each row padded to whole bytes: 130 pixels
// take 17 bytes. The static initialiser fills the array on the first call and later calls return
// it as it is.
const uint8_t* logo_bits() {
  static uint8_t bits[(kLogoW + 7) / 8 * kLogoH];
  static const bool made = [] {
    for (int y = 0; y < kLogoH; ++y)
      for (int x = 0; x < kLogoW; ++x) {
        const bool frame = x == 0 || y == 0 || x == kLogoW - 1 || y == kLogoH - 1;
        // Strokes are 3 pixels wide and repeat every 9; as x + y is constant along a stroke, it
        // moves one pixel left per row down. They fill rows 4 to 23, clear of the frame.
        const bool stroke = y > 3 && y < kLogoH - 4 && (x + y) % 9 < 3;
        if (frame || stroke) bits[y * ((kLogoW + 7) / 8) + x / 8] |= static_cast<uint8_t>(1u << (x % 8));
      }
    return true;
  }();
  (void)made;
  return bits;
}

// The project line's tile: a checker of 8-pixel squares, 32 x 32.
const uint8_t* line_tile_bits() {
  static uint8_t bits[4 * 32];
  static const bool made = [] {
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x)
        if (((x / 8) + (y / 8)) % 2 == 0) bits[y * 4 + x / 8] |= static_cast<uint8_t>(1u << (x % 8));
    return true;
  }();
  (void)made;
  return bits;
}

// The title bar's texts, read on its first call.
struct title_state {
  bool read = false;
  std::string word, version, project;
};
title_state& title() {
  static title_state t;
  return t;
}

// Text with a shadow: colour 40 two pixels down and right, then colour 193.
void shadowed(int x, int y, const std::string& text) {
  // The shadow goes first so that the text proper covers it where they overlap.
  xw_set_text_fg(40);
  xw_text(0, x + 2, y + 2, text);
  xw_set_text_fg(193);
  xw_text(0, x, y, text);
}

// A pressed or raised relief round x, y, w x h of the current window.
void relief(int x, int y, int w, int h, bool pressed) {
  // The first line runs from the lower left corner up and along the top, the second along the
  // bottom and up the right side. Swapping colours 0 and 40 between them turns raised into
  // pressed.
  const int ax[3] = {x, x, x + w}, ay[3] = {y + h, y, y};
  const int bx[3] = {x, x + w, x + w}, by[3] = {y + h, y + h, y};
  tw_set_fg(pressed ? 0 : 40);
  xw_lines(0, 3, ax, ay);
  tw_set_fg(pressed ? 40 : 0);
  xw_lines(0, 3, bx, by);
}

// ---- The sheet menus ----------------------------------------------------------------------------

struct sheet_row {
  int group;
  const char* name;
};
constexpr sheet_row kPileSheets[] = {
    {1, "杭基礎代表データ"}, {1, "杭基礎代表データ２"}, {2, "杭リスト"}, {2, "TB杭主筋重心位置リスト"},
    {2, "TB杭･ﾌｰﾁﾝｸﾞ接合部リスト (OP)"}, {3, "載荷荷重リスト(杭・直接)"}, {3, "追加軸力(杭・直接)"},
    {3, "軸力直接リスト"}, {3, "杭支持条件リスト"}, {4, "杭柱状図グループ"}, {4, "杭リストグループ"},
    {4, "水平抵抗グループ"}, {4, "杭断面リスト"}, {4, "杭長変更"}, {4, "杭本数個別指定"},
    {4, "隣地低減箇所の指定"}, {5, "杭基礎架構外データ１"}, {6, "出力指定"}, {6, "出力指定(杭モーメント図)"}};
constexpr sheet_row kDirectSheets[] = {
    {1, "応力・断面算定判定データ"}, {1, "直接基礎代表データ"}, {2, "地中梁リスト"}, {2, "スラブ筋リスト"},
    {2, "地中梁断面リスト"}, {2, "フーチング形状"}, {2, "フーチング偏心距離"}, {2, "フーチングの指定"},
    {2, "杭自重リスト            (OP)"}, {2, "布基礎                  (OP)"}, {3, "モーメント伝達"},
    {3, "地中梁特殊荷重"}, {3, "地中梁部材係数リスト"}, {3, "支点拘束データの変更"}, {3, "柱荷重応力"},
    {3, "柱追加荷重応力リスト"}, {3, "断面算定用直接応力入力"}, {4, "フーチング算定用個別"},
    {4, "フーチング検定用個別"}, {4, "地中梁断面算定検定個別"}, {5, "直接基礎架構外データ"},
    {5, "杭基礎架構外データ２"}, {6, "フーチング基礎断面計算指定"}, {6, "地中梁断面計算指定"},
    {7, "フーチング計算結果出力指定"}, {7, "地中梁計算結果出力指定"}, {7, "モーメント図画面出力指定"}};

// Menu 1 is the second list; any other number gives the first. Both are empty until
// pm_sheet_table_init has run.
std::vector<pm_sheet_entry>& sheets(int menu) {
  static std::vector<pm_sheet_entry> s[2];
  return s[menu == 1 ? 1 : 0];
}

// ---- The configuration sheet ---------------------------------------------------------------------

struct config_line {
  const char* label;
  bool integer;
};
constexpr config_line kConfig[5] = {
    {"ズームエリア左下原点Ｘ（ﾄﾞｯﾄ座標） →", true},
    {"ズームエリア左下原点Ｙ（ﾄﾞｯﾄ座標） →", true},
    {"ズームエリア最描画ｻｲｽﾞＸ方向       →            m", false},
    {"ズームエリア最描画ｻｲｽﾞＹ方向       →            m", false},
    {"ズームエリア最描画ｻｲｽﾞＺ方向       →            m", false},
};
constexpr int kConfigColumn = 2, kConfigFirstRow = 5, kConfigRowStep = 2;

// The field of line i: its cell column and width after the label's arrow.
int config_field_column(int i) {
  // Positions are counted in Shift_JIS bytes, one byte to a text cell, so a full-width character
  // takes two. In all five labels the arrow starts at byte 35, which gives column 2 + 37 + 1 = 40;
  // the ten cells of a metre field then end at 49, before the label's "m" at 51.
  const std::string label = sj(kConfig[i].label);
  const size_t arrow = label.find(sj("→"));
  return kConfigColumn + static_cast<int>(arrow == std::string::npos ? label.size() : arrow + 2) + 1;
}
// The widths must agree with the print formats in config_text and with the formats "I3" and
// "F10.3" given to the editor.
int config_width(int i) { return kConfig[i].integer ? 3 : 10; }

// The value of line i as its field shows it.
void config_text(int i, char* out, size_t size) {
  const pm_view_state& v = pm_view();
  if (i == 0 || i == 1) std::snprintf(out, size, "%3d", i == 0 ? v.origin_x : v.origin_y);
  else std::snprintf(out, size, "%10.3f", v.extent[i - 2] / 1000.0);
}

// The field's number into line i when it lies in the line's range: true when it changed.
bool config_take(int i, const char* text) {
  // Text without a number leaves end at text and is refused. A refused value changes nothing, and
  // the caller's config_draw then puts the stored one back on the screen.
  char* end = nullptr;
  const double v = std::strtod(text, &end);
  if (end == text || !std::isfinite(v)) return false;
  pm_view_state& s = pm_view();
  if (kConfig[i].integer) {
    if (v < -99 || v > 624) return false;
    int& o = i == 0 ? s.origin_x : s.origin_y;
    const int n = static_cast<int>(std::lround(v));
    if (n == o) return false;
    o = n;
    return true;
  }
  if (!(v > 0) || v > 9999.999) return false;
  // Rounding to whole millimetres removes the binary error of the decimal input, so that an
  // unedited field compares equal to the stored extent and does not count as a change.
  const double mm = std::round(v * 1000.0);
  if (mm == s.extent[i - 2]) return false;
  s.extent[i - 2] = mm;
  return true;
}

void config_draw(int i) {
  tw_set_fg(39);
  tw_set_bg(40);
  const int row = kConfigFirstRow + kConfigRowStep * i;
  tw_text_cell(0, kConfigColumn, row, sj(kConfig[i].label));
  char text[16];
  config_text(i, text, sizeof text);
  tw_text_cell(0, config_field_column(i), row, text);
}

}  // namespace

// ---- The title bar and the guide ------------------------------------------------------------

int pm_title_screen() {
  tw_select(pm_shell().win.root);
  pm_tile(0, 0, XW_SCREEN_W, XW_SCREEN_H);
  return pm_title_draw();
}

int pm_title_draw() {
  title_state& t = title();
  const pm_shell_state& sh = pm_shell();
  tw_select(sh.win.root);
  pm_tile(0, 0, XW_SCREEN_W, 35);
  // The texts are made on the first call and kept; later redraws do not read file 20 again, so a
  // project name changed meanwhile does not show here.
  if (!t.read) {
    t.read = true;
    uint8_t com0[504] = {};
    if (af_rcnt(20) > 0) af_read(20, 0, com0);
    const char* raw = reinterpret_cast<const char*>(com0);
    // The length is bounded at 60 bytes because a name that fills its field need not have a
    // terminator.
    const std::string name(raw, plat_cp932_cut(raw, strnlen(raw, 60), 60));
    char line[160];
    plat_snprintf(line, sizeof line, sj("  物件 No.%3d Name:%-60s  "), af_bget(), name.c_str());
    t.project = line;
    t.version = std::string("v-") + kiso_version();
    t.word = sh.title_flag ? "Corvane" : "Vorel-Oru-";
  }
  const bool picture = sh.title_flag != 0;
  if (picture) {
    pm_title_logo();
  } else {
    xw_font_select("vri-30");
    shadowed(14, 26, t.word);
  }
  xw_font_select("8x16");
  shadowed(picture ? 160 : 152, 25, sj("杭基礎"));
  xw_font_select("serifi10");
  shadowed(216, 25, t.version);
  // The project line in its box of tiles, pressed.
  xw_font_select("8x16");
  // The box is 8 pixels per byte plus a margin of 4 on each side, and its right edge stays 96
  // pixels from the screen's. The name is padded to 60 bytes, so a project number of up to three
  // digits gives 81 bytes and a box 656 wide.
  const int w = 8 * static_cast<int>(t.project.size()) + 8, x = XW_SCREEN_W - w - 96;
  xw_tile_bitmap(x, 4, w, 26, 32, 32, line_tile_bits(), 160, 166);
  xw_set_text_fg(78);
  xw_text(0, x + 4, 23, t.project);
  relief(x, 4, w, 26, true);
  xw_font_select("6x9");
  xw_flush();
  return 0;
}

int pm_title_logo() {
  xw_put_bitmap(24, 3, kLogoW, kLogoH, logo_bits(), 193, 40);
  return 0;
}

int pm_guide_label() {
  tw_select(pm_shell().win.root);
  tw_set_fg(40);
  tw_set_bg(156);
  tw_text(0, 960, 25, sj("ｶﾞｲﾄﾞ"));
  xw_flush();
  return 0;
}

const std::string& pm_title_word() { return title().word; }
const std::string& pm_title_project_line() { return title().project; }

// Clears by the kind of window: the root gets its tile pattern, the side and guide windows a fill
// with a border, the work and low windows a plain fill. Any other entry returns -1 with nothing
// drawn, but it has been selected by then.
int pm_window_clear(int entry) {
  const pm_screen_entries& w = pm_shell().win;
  int x = 0, y = 0, width = 0, height = 0;
  tw_geometry(entry, &x, &y, &width, &height);
  tw_select(entry);
  if (entry == w.root) {
    pm_tile(0, 0, width, height);
  } else if (entry == w.side1 || entry == w.side2 || entry == w.guide) {
    tw_set_fg(40);
    xw_fill_rect(0, 0, 0, width, height);
    tw_set_fg(156);
    xw_rect(0, 0, 0, width - 1, height - 1);
  } else if (entry == w.work || entry == w.low1 || entry == w.low2) {
    tw_set_fg(40);
    xw_fill_rect(0, 0, 0, width, height);
  } else {
    return -1;
  }
  xw_flush();
  return 0;
}

// Both sizes end at y = 720, so the window grows upward from y 520 to y 32. Shrinking uncovers 488
// rows of the root window, which are tiled again here.
int pm_guide_size(int enlarge) {
  const pm_screen_entries& w = pm_shell().win;
  tw_select(w.guide);
  if (enlarge) {
    tw_move(664, 32, 336, 688);
    tw_raise();
  } else {
    tw_move(664, 520, 336, 200);
    pm_window_clear(w.guide);
    tw_select(w.root);
    pm_tile(664, 32, 336, 488);
  }
  xw_flush();
  return 0;
}

// ---- The input sheet menus --------------------------------------------------------------------

int pm_sheet_table_init() {
  for (int menu = 0; menu < 2; ++menu) {
    std::vector<pm_sheet_entry>& out = sheets(menu);
    // Clearing first lets the function run again without doubling the entries.
    out.clear();
    const sheet_row* rows = menu == 0 ? kPileSheets : kDirectSheets;
    const size_t n = menu == 0 ? std::size(kPileSheets) : std::size(kDirectSheets);
    for (size_t i = 0; i < n; ++i) {
      pm_sheet_entry e{rows[i].group, {}};
      const std::string name = sj(rows[i].name);
      // The entry was zero-filled and at most size - 1 bytes are copied, so the name keeps its
      // terminator.
      std::memcpy(e.name, name.data(), plat_cp932_cut(name.data(), name.size(), sizeof e.name - 1));
      out.push_back(e);
    }
  }
  return 0;
}

const std::vector<pm_sheet_entry>& pm_sheet_table(int menu) { return sheets(menu); }

// ---- The backup of the shape-recognition data sets ------------------------------------------

int pm_backup_restore(int restore) {
  constexpr int kSets[3] = {300, 301, 302}, kBackups[3] = {331, 332, 333};
  if (restore) {
    // All three backups are checked before the first copy, so a missing one leaves every data set
    // as it was. That case traces a message and still returns 0.
    for (int b : kBackups)
      if (af_rcnt(b) <= 0) {
        pm_trace("%s", sj("形状認識データバックアップファイルがありません。\n"));
        return 0;
      }
  }
  for (int i = 0; i < 3; ++i) {
    const int from = restore ? kBackups[i] : kSets[i], to = restore ? kSets[i] : kBackups[i];
    // The whole file travels as one grid row of n records. An empty source passes 0 rows, and
    // af_matwrit2 then just deletes the target. The row is sized by the source's record but packed
    // by the target's, so the two files of a pair must have the same record size.
    const int32_t n = af_rcnt(from), size = af_recsize(from);
    std::vector<unsigned char> row(static_cast<size_t>(n > 0 ? n : 0) * static_cast<size_t>(size > 0 ? size : 0));
    if (n > 0) af_readn(from, 0, row.data(), n);
    const unsigned char* rows[1] = {row.data()};
    af_matwrit2(to, n > 0 ? 1 : 0, n, 0, 1, rows);
  }
  return 0;
}

// ---- The view ---------------------------------------------------------------------------------

pm_view_state& pm_view() {
  static pm_view_state v;
  return v;
}

void pm_view_reset() { pm_view() = pm_view_state{}; }

// The area is the 624 x 480 work view times the zoom, 1248 x 960 at zoom 2; a zoom outside 1 to 3
// counts as 1. Scale and offsets are left alone, so pm_view_fit has to follow for them to match.
int pm_view_area(int zoom) {
  pm_view_state& v = pm_view();
  v.zoom = zoom >= 1 && zoom <= 3 ? zoom : 1;
  v.area_w = v.zoom * 624;
  v.area_h = v.zoom * 480;
  return 0;
}

int pm_view_fit() {
  pm_view_state& v = pm_view();
  // Written as a negated comparison so that a NaN extent is refused too; the old scale and offsets
  // then stay.
  if (!(v.extent[0] > 0) || !(v.extent[1] > 0)) return -1;
  // The tighter axis decides, and the model fills 0.7 of it, centred. For 30000 x 20000 mm at zoom
  // 1 the ratios are 0.0208 and 0.024, so the scale is 0.01456 and the offsets are 93.6 and 94.4.
  v.scale = 0.7 * std::min(v.area_w / v.extent[0], v.area_h / v.extent[1]);
  v.off_x = (v.area_w - v.extent[0] * v.scale) / 2;
  v.off_y = (v.area_h - v.extent[1] * v.scale) / 2;
  return 0;
}

void pm_world_to_screen(double x, double y, int& sx, int& sy) {
  const pm_view_state& v = pm_view();
  sx = static_cast<int>(std::lround(v.off_x + x * v.scale));
  // Model y grows upward and screen y downward, hence the subtraction from the area height. With
  // the offsets 93.6 and 94.4 at zoom 1, the model's origin falls on (94, 386).
  sy = static_cast<int>(std::lround(v.area_h - (v.off_y + y * v.scale)));
}

// The inverse of pm_world_to_screen but for its rounding to whole pixels. Before a fit has set a
// scale the result is (0, 0) instead of a division by zero.
void pm_screen_to_world(int sx, int sy, double& x, double& y) {
  const pm_view_state& v = pm_view();
  x = v.scale > 0 ? (sx - v.off_x) / v.scale : 0;
  y = v.scale > 0 ? ((v.area_h - sy) - v.off_y) / v.scale : 0;
}

int pm_view_scroll(int steps_x, int steps_y) {
  pm_view_state& v = pm_view();
  // At zoom 1 the step is 0 and the limits are 0 to 0, since the area is no larger than the
  // window; a call then brings the origin back to 0. At zoom 2 the limits are 624 and 480.
  const int step = v.scroll_step * (v.zoom - 1);
  v.origin_x = std::clamp(v.origin_x + steps_x * step, 0, std::max(0, v.area_w - 624));
  v.origin_y = std::clamp(v.origin_y + steps_y * step, 0, std::max(0, v.area_h - 480));
  return 0;
}

const char* pm_font_by_zoom(int zoom) { return zoom == 2 ? "sub" : zoom == 3 ? "vgb-31" : "8x16"; }

int pm_band(int mode, int x, int y) {
  tw_select(pm_shell().win.work);
  return tw_rubber_band(mode, {x, y, 0});
}

int pm_text_button(int column, int row, const char* label, int pressed) {
  tw_set_fg(pressed ? 39 : 0);
  tw_set_bg(pressed ? 0 : 39);
  tw_text_cell(0, column, row, label);
  // The relief is one cell wider than the label and starts half a cell to its left, leaving 4
  // pixels on both sides.
  const int w = 8 * (static_cast<int>(std::strlen(label)) + 1);
  relief(8 * column - 4, 16 * row, w, 18, pressed != 0);
  xw_flush();
  return 0;
}

// Copies what the view pixmap already holds; whatever should appear must have been drawn there
// before.
int pm_view_redraw() {
  const pm_view_state& v = pm_view();
  const pm_screen_entries& w = pm_shell().win;
  // The origin is the shown part's lower left; the pixmap counts y downward.
  const int sx = std::clamp(v.origin_x, 0, std::max(0, v.area_w - 624));
  // At zoom 2 the area is 960 high, so origin_y 0 copies from pixmap row 480 and origin_y 480 from
  // row 0. The clamps are needed because the configuration sheet takes origins from -99 to 624 at
  // any zoom; the stored origin is not altered.
  const int sy = std::clamp(v.area_h - 480 - v.origin_y, 0, std::max(0, v.area_h - 480));
  xw_copy(tw_window_id(w.pix_view), tw_window_id(w.work), sx, sy, 624, 480, 0, 0);
  xw_flush();
  return 0;
}

int pm_config_screen() {
  const pm_screen_entries& w = pm_shell().win;
  pm_window_clear(w.work);
  tw_set_fg(39);
  tw_set_bg(40);
  tw_text_cell(0, kConfigColumn, 2, sj("                  コ  ン  フ  ィ  グ "));
  for (int i = 0; i < 5; ++i) config_draw(i);
  xw_flush();
  bool changed = false;
  // Each turn loads one line from the view state, edits it, stores what is acceptable and redraws
  // it before looking at the exit code. Escape therefore ends the sheet without undoing anything.
  // Exit codes not handled below edit the same line again.
  for (int line = 0;;) {
    char field[16];
    config_text(line, field, sizeof field);
    const int n = config_width(line), row = kConfigFirstRow + kConfigRowStep * line;
    tw_select(w.work);
    const int r = fe_edit_num(config_field_column(line), row, n, field, 39, 40, kConfig[line].integer ? "I3" : "F10.3");
    changed |= config_take(line, field);
    config_draw(line);
    if (r == FE_RETURN || r == FE_DOWN) {
      line = (line + 1) % 5;
    } else if (r == FE_UP) {
      // Adding 4 modulo 5 steps back one line and wraps from the first to the last without going
      // negative.
      line = (line + 4) % 5;
    } else if (r == FE_BUTTON && xw().last_code == XW_LEFT) {
      // The line under the pointer, by its text row.
      const int picked = (xw().last_y / 16 - kConfigFirstRow + 1) / kConfigRowStep;
      if (xw().last_y >= 16 * kConfigFirstRow - 14 && picked >= 0 && picked < 5) line = picked;
    } else if (r == FE_ESCAPE || r == FE_BUTTON || (r == FE_OTHER_KEY && tw_fkey() == 10)) {
      break;
    }
  }
  if (changed) {
    pm_view_fit();
    pm_view_redraw();
  }
  return 0;
}

int pm_level_range(int nx, int ny, int field, int* lowest, int* spread) {
  constexpr int kSet = 304, kSize = 48;
  // field is a byte offset into the 48-byte record, and the two bytes of the value must lie inside
  // it.
  if (field < 0 || field + 2 > kSize) return -1;
  CMFTDSET(nx, ny, 0, kSet, 1);
  const auto g = static_cast<ds_grid2>(cmft_data(kSet));
  if (!g) return -1;
  int lo = 0, hi = 0;
  bool any = false;
  for (int i = 0; i < ny + 2; ++i)
    for (int j = 0; j < nx + 2; ++j) {
      const unsigned char* rec = g[i] + static_cast<size_t>(j) * kSize;
      if (std::all_of(rec, rec + kSize, [](unsigned char b) { return b == 0; })) continue;
      int16_t v = 0;
      // Copied out by memcpy because the offset need not be aligned for a 16-bit read.
      std::memcpy(&v, rec + field, sizeof v);
      // A value of 0 counts as not set and stays out of the range: -1500, 0 and -2200 give lowest
      // -2200 and spread 700. When no value is left the result is -1 and the outputs are
      // untouched.
      if (v == 0) continue;
      lo = any ? std::min<int>(lo, v) : v;
      hi = any ? std::max<int>(hi, v) : v;
      any = true;
    }
  if (!any) return -1;
  if (lowest) *lowest = lo;
  if (spread) *spread = hi - lo;
  return 0;
}

int pm_setting_edit(int kind, pm_setting_field& f) {
  if (kind < 0 || kind > 12) return -1;
  pm_view_state& v = pm_view();
  char* end = nullptr;
  const long n = std::strtol(f.text, &end, 10);
  // Whole numbers from 20 to 99 are taken. Anything else is dropped, and the text is rewritten
  // from the stored setting below, so typing 150 brings the old number back, with 0 returned all
  // the same.
  if (end != f.text && n >= 20 && n <= 99) {
    v.settings[kind] = static_cast<int16_t>(n);
    // Setting 0 is also held in the first two bytes of each loaded row, which must follow it.
    if (kind == 0)
      for (std::vector<uint8_t>& row : v.rows)
        if (row.size() >= 2) std::memcpy(row.data(), &v.settings[0], sizeof v.settings[0]);
  }
  std::snprintf(f.text, sizeof f.text, f.format ? f.format : "%d", v.settings[kind]);
  return 0;
}

int pm_list_defaults(int nx, int ny, int nst) {
  static constexpr int kSets[] = {293, 294, 291, 292, 287, 288, 285, 282, 283, 277,
                                  278, 279, 335, 269, 336, 340, 334, 284, 272, 273};
  int first = 0;
  for (int mno : kSets) {
    const cmft_set* s = cmft_find(mno);
    if (!s) continue;
    // A set whose file has records is requested with mode 1, an empty one with mode 2 and a count
    // nst of at least 1. A failure does not stop the loop; the first nonzero result is kept for
    // the return.
    const int r = af_rcnt(s->file) > 0 ? CMFTDSET(nx, ny, nst, mno, 1) : CMFTDSET(nx, ny, nst > 0 ? nst : 1, mno, 2);
    if (r != 0 && first == 0) first = r;
  }
  return first;
}

int pm_rows_free() {
  pm_view().rows.clear();
  // clear alone would keep the vector's capacity; this asks for the memory back.
  pm_view().rows.shrink_to_fit();
  return 0;
}

int pm_tab_relief(int tab, int pressed) {
  if (tab < 0 || tab >= PM_TABS) return -1;
  return pm_tab_frame(pm_shell().tabs[tab], pressed);
}

int pm_work_alloc() {
  pm_shell_state& s = pm_shell();
  // A block already held is kept with its contents, so repeated calls are harmless.
  if (s.work) return 0;
  s.work = zalloc(65000);
  if (s.work) return 0;
  mbox_confirm(sj("作業用メモリが確保できません"));
  return -1;
}

int ksctl_read(uint8_t block[1024]) {
  // Zeroed before the file is opened, so the caller gets a defined block even when -1 is returned.
  std::memset(block, 0, 1024);
  const pm::wks_settings& s = pm::wks_last();
  char path[560];
  plat_snprintf(path, sizeof path, "%s\\%s\\ad%03d\\KSCTL.DAT", s.drive.c_str(), s.folder.c_str(), af_bget());
  FILE* f = plat_fopen(path, "rb");
  if (!f) {
    pm_trace("(%s) fopen error...(rb)\n", path);
    return -1;
  }
  const size_t got = std::fread(block, 1, 1024, f);
  std::fclose(f);
  // A file shorter than 1024 bytes is accepted, with zeros after its data: 1000 bytes read leave
  // the last 24 zero.
  if (got < 1024) std::memset(block + got, 0, 1024 - got);
  return 0;
}
