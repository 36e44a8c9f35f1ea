#include "pilemaster/shell/pm_shell.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/afile/afile.h"
#include "pilemaster/dataset/cmftdset.h"
#include "pilemaster/dataset/pm_image.h"
#include "pilemaster/dataset/pm_trace.h"
#include "pilemaster/screen/pm_form.h"
#include "pilemaster/screen/tw_widgets.h"
#include "pilemaster/screen/xw_screen.h"
#include "pilemaster/shell/pm_files.h"
#include "platform/plat_file.h"
#include "platform/plat_path.h"
#include "platform/plat_text.h"

namespace {

pm_shell_state g_shell;

// Brick courses: a mortar line on rows 0 and 16, joints at x 0 on the upper course and x 32 on
// the lower one.
const uint8_t* tile_bits() {
  static uint8_t bits[PM_TILE_W / 8 * PM_TILE_H];
  static const bool made = [] {
    for (int y = 0; y < PM_TILE_H; ++y)
      for (int x = 0; x < PM_TILE_W; ++x) {
        const bool mortar = y == 0 || y == 16 || (y < 16 ? x == 0 : x == 32);
        if (mortar) bits[y * (PM_TILE_W / 8) + x / 8] |= static_cast<uint8_t>(1u << (x % 8));
      }
    return true;
  }();
  (void)made;
  return bits;
}

constexpr const char* kTabLabels[PM_TABS] = {"f1: 転    送", "f2: マスター", "f3: 柱 状 図", "f4: 計    算",
                                             "f5: 画面出力", "f6: 出    力", "f10: 終   了"};
constexpr int kTabX[PM_TABS] = {24, 160, 296, 432, 568, 704, 872};

void draw_line(int colour, const int* xs, const int* ys, int n) {
  tw_set_fg(colour);
  xw_lines(0, n, xs, ys);
}

bool write_master(int set) {
  pmas_rec* image = pmas_image(set);
  return image && pm_master_write(pmas_file(set), g_shell.folder, image);
}

// The path of the last open as the user reads it (backslashes); the file's name without one.
std::string last_path(int file) {
  std::string p = pm::wks_last().path;
  if (p.empty()) return af_name(file);
  std::replace(p.begin(), p.end(), '/', '\\');
  return p;
}

// A master file that is there and cannot be opened or read (no access, a link, a folder, a
// file shorter than its header) or cannot be made: the box names it and the cause, the run
// fails and writes no master (no empty default masters in its place).
void master_refused(int file, int err) {
  char text[512];
  plat_snprintf(text, sizeof text, sj("杭マスター %s を開けません（%s）。\n杭マスターを書き込まずに終了します。"),
                last_path(file).c_str(), err ? plat_error_text(err).c_str() : sj("ヘッダーが読めません"));
  g_shell.refused = true;
  pm_fail(text);
  mbox_confirm(text);
}

// Loads or creates one master: 0; -1 when its image cannot be had or its file is damaged or
// cannot be opened.
int load_master(int set) {
  const int file = pmas_file(set), ds = pmas_dataset(set);
  errno = 0;
  const int opened = af_is_open(file, af_bget()) ? 0 : pm::Wks_OPEN(file, af_bget(), 0, nullptr);
  if (opened == 1 || opened == 2) {
    master_refused(file, opened == 1 ? errno : 0);
    return -1;
  }
  // Without the settings file (its box shown) nothing is open: the image starts empty.
  const int32_t n = opened == 0 ? pm::Wks_rcnt(file) : 0;
  if (n > 0) {
    const int r = CMFTDSET(0, 0, PMAS_RECORDS, ds, 1);
    if (r == -2) {
      char text[256];
      plat_snprintf(text, sizeof text,
                    sj("%s のレコード数 %d がファイルの大きさを超えています。\n杭マスターを書き込まずに終了します。"),
                    af_name(file), n);
      g_shell.refused = true;
      pm_fail(text);
      mbox_confirm(text);
    }
    return r == 0 ? 0 : -1;
  }
  if (set == 1) pm_trace("ININ_term    WWWWWWWWWWWWWWWWWW2001\n");
  if (CMFTDSET(0, 0, PMAS_RECORDS, ds, 2) != 0 || !pmas_image(set)) return -1;
  void* load = zalloc(PMAS_IMAGE_BYTES);
  if (!load) {
    pm_trace(set == 0 ? "malloc error(pmas)\n" : "malloc error(pmas2)\n");
    pmas_defaults(pmas_image(1));
  }
  write_master(set);
  std::free(load);
  return 0;
}

}  // namespace

pm_shell_state& pm_shell() { return g_shell; }

bool pm_master_write(int file, int folder, const pmas_rec* image) {
  // The open names the file (and says so when the settings are missing); its header is kept.
  // The current folder stays.
  const int current = af_bget();
  af_close(file, folder);
  const int opened = pm::Wks_OPEN(file, folder, 0, nullptr);
  af_bset(current);
  if (opened != 0) return false;
  const std::string path = pm::wks_last().path;
  af_header h{};
  const bool header = af_hedreadb(file, folder, &h) == 0;
  af_close(file, folder);
  if (!header) h = af_header{0, af_table[file].hedval, {}};
  h.count = PMAS_RECORDS;
  const size_t records = static_cast<size_t>(af_recsize(file)) * PMAS_RECORDS;
  std::string bytes(AF_HEADER_SIZE + records, '\0');
  std::memcpy(bytes.data(), &h, AF_HEADER_SIZE);
  af_conv(file, AF_HEADER_SIZE, 1, bytes.data());
  std::memcpy(bytes.data() + AF_HEADER_SIZE, image, records);
  af_conv(file, records, 0, bytes.data() + AF_HEADER_SIZE);
  return plat_file_replace(path, bytes);
}

void pm_shell_reset() {
  std::free(g_shell.work);
  g_shell = pm_shell_state{};
}

void pm_fail(const std::string& reason) {
  if (g_shell.result != 0) return;
  g_shell.result = 1;
  g_shell.reason = reason;
}

const uint8_t* pm_tile_bits() { return tile_bits(); }

void pm_tile(int x, int y, int w, int h) { xw_tile_bitmap(x, y, w, h, PM_TILE_W, PM_TILE_H, tile_bits(), 166, 160); }

int pm_arg_number(const char* arg) {
  long v = 0;
  for (const char* p = arg; p && *p >= '0' && *p <= '9'; ++p) {
    v = v * 10 + (*p - '0');
    if (v > 999999) return -1;
  }
  return static_cast<int>(v);
}

int pm_status_line(const char* text) {
  tw_select(g_shell.win.work);
  tw_set_fg(0);
  tw_set_bg(40);
  tw_text(0, 8, 475, std::string(70, ' '));
  xw_flush();
  if (text) {
    tw_text(0, 8, 475, text);
    xw_flush();
  }
  return 0;
}

int pm_tab_frame(const pm_tab& tab, int pressed) {
  tw_select(tab.entry);
  const int l = 8 * static_cast<int>(std::strlen(tab.label)) + 8, m = tab.height / 2;
  const int ax[3] = {l, 8, 8}, ay[3] = {m - 9, m - 9, m + 8};
  const int bx[3] = {8, l, l}, by[3] = {m + 8, m + 8, m - 9};
  draw_line(pressed ? 40 : 0, ax, ay, 3);
  draw_line(pressed ? 0 : 40, bx, by, 3);
  xw_flush();
  return 0;
}

void pm_tab_face(const pm_tab& t) {
  tw_set_fg(t.colour);
  xw_fill_rect(0, 0, 0, t.width, t.height);
  tw_set_fg(40);
  tw_set_bg(150);
  tw_text(0, 8, t.height / 2 + 6, t.label);
  pm_tab_frame(t, 0);
}

int pm_tabs_draw() {
  for (const pm_tab& t : g_shell.tabs) {
    tw_select(t.entry);
    tw_raise();
    pm_tab_face(t);
  }
  xw_flush();
  return 0;
}

int pm_fixed_windows(int mode) {
  const pm_screen_entries& w = g_shell.win;
  const int fixed[6] = {w.work, w.side1, w.side2, w.guide, w.low1, w.low2};
  auto place = [&](int entry) {
    tw_select(entry);
    const tw_entry e = tw_entry_at(entry);
    if (mode == 1)
      tw_move(0, 0, 1, 1);
    else
      tw_move(e.x, e.y, e.width, e.height);
  };
  for (int e : fixed) place(e);
  for (const pm_tab& t : g_shell.tabs) place(t.entry);
  if (mode == 1) {
    tw_select(w.root);
    tw_raise();
  }
  return 0;
}

int pm_mas_load() {
  pm_status_line(sj("ファイル展開中・・・・・"));
  for (int set = 0; set < 2; ++set) {
    if (load_master(set) != 0 && !g_shell.refused) pm_fail(sj("杭マスターの領域を確保できません"));
    if (g_shell.refused) break;
  }
  return 0;
}

int ksctl_write() {
  const pm::wks_settings& s = pm::wks_last();
  // The numbered folder of the installation is made when missing: nothing else makes it, and
  // the control file is written at the end of every run.
  char folder[512], path[560];
  plat_snprintf(folder, sizeof folder, "%s\\%s\\ad%03d", s.drive.c_str(), s.folder.c_str(), af_bget());
  plat_snprintf(path, sizeof path, "%s\\KSCTL.DAT", folder);
  static const char kBlock[1024] = {};
  FILE* f = plat_mkdir(folder) ? plat_fopen(path, "wb") : nullptr;
  if (!f) {
    pm_trace("(%s) fopen error...(wb)\n", path);
    return -1;
  }
  const size_t put = std::fwrite(kBlock, 1, sizeof kBlock, f);
  const bool ok = std::fclose(f) == 0 && put == sizeof kBlock;
  return ok ? 0 : -1;
}

int pm_mas_write() {
  pm_status_line(sj("ファイル書き込み中・・・・・"));
  if (g_shell.refused) {
    pm_status_line(nullptr);
    return 0;
  }
  ksctl_write();
  pm_trace("WW_term bno[%d]\n", af_bget());
  for (int set = 0; set < 2; ++set)
    if (!write_master(set)) {
      const int err = errno;
      char text[512];
      plat_snprintf(text, sizeof text, sj("杭マスター %s を書き込めません（%s）"), last_path(pmas_file(set)).c_str(),
                    plat_error_text(err).c_str());
      pm_fail(text);
    }
  pm_status_line(nullptr);
  return 0;
}

int pm_screen_open() {
  pm_screen_entries& w = g_shell.win;
  tw_table_init();
  w.root = tw_create(0, 0, XW_SCREEN_W, XW_SCREEN_H, 40);
  tw_root_set(w.root);
  tw_select(w.root);
  pm_tile(0, 0, XW_SCREEN_W, XW_SCREEN_H);
  w.work = tw_create(24, 32, 624, 480, 40);
  w.side1 = tw_create(664, 32, 336, 240, 40);
  w.side2 = tw_create(664, 280, 336, 232, 40);
  w.guide = tw_create(664, 520, 336, 200, 40);
  w.low1 = tw_create(24, 520, 120, 200, 40);
  w.low2 = tw_create(152, 520, 496, 200, 40);
  w.dot = tw_create(0, 0, 1, 1, 40);
  pm_mas_load();
  for (int i = 0; i < PM_TABS; ++i) {
    pm_tab& t = g_shell.tabs[i];
    t = {sj(kTabLabels[i]), 0, kTabX[i], 727, 128, 32, 146, kTabX[i], 727, 128, 32, 146, -1};
    t.entry = tw_create(t.x, t.y, t.width, t.height, 40);
    g_shell.tabs_beam[i] = t;
    if (i == 1 || i == 2) g_shell.tabs_beam[i].label = "";
  }
  pm_tabs_draw();
  w.pix_work = tw_pixmap_create(624, 480, 40, 0);
  w.pix_view = tw_pixmap_create(1872, 1440, 40, 0);
  tw_pixmap_select(w.pix_view);
  tw_set_fg(40);
  xw_fill_rect(1, 0, 0, 1872, 1440);
  xw_font_select("8x16");
  xw_flush();
  return 0;
}

int pm_screen_close() {
  pm_screen_entries& w = g_shell.win;
  std::free(g_shell.work);
  g_shell.work = nullptr;
  tw_pixmap_destroy(w.pix_work);
  tw_pixmap_destroy(w.pix_view);
  pm_mas_write();
  for (const pm_tab& t : g_shell.tabs) tw_destroy(t.entry);
  for (int e : {w.dot, w.side2, w.guide, w.work, w.side1, w.low1, w.low2, w.root}) tw_destroy(e);
  // Nothing the run opened stays open: every header is written back.
  af_close_every();
  return 0;
}
