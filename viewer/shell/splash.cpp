#include "viewer/shell/splash.h"

#include <algorithm>
#include <string>

#include "common/recfile/version.h"
#include "toolkit/dialog.h"
#include "platform/plat_surface.h"
#include "platform/plat_text.h"
#include "toolkit/plat_window.h"

namespace {

constexpr const char* kTitle = "TITLE";
constexpr const char* kAbout = "ABOUT";
// The bar's pixels: 100 x 7 dialog units of the System font (8 x 16 cells).
constexpr int kBarW = 200, kBarH = 14;

dlg_control_tpl ctl(dlg_class cls, int id, const char* utf8, int x, int y, int w, int h,
                    unsigned style = 0) {
  dlg_control_tpl k;
  k.cls = cls, k.id = id, k.text = sj(utf8), k.x = x, k.y = y, k.w = w, k.h = h, k.style = style;
  return k;
}

// The two dialogs share their look: the programs' name, what this one is, the version; the
// splash adds the item counter and the bar, the about box its OK button.
void templates_register() {
  for (const bool about : {false, true}) {
    dlg_template t;
    t.name = about ? kAbout : kTitle;
    t.caption = about ? sj("バージョン情報") : "";
    t.font = "System";
    t.points = 10;
    t.x = t.y = -1;
    t.w = 130;
    t.h = about ? 64 : 66;
    t.controls.push_back(ctl(DLG_STATIC, -1, "Lumira３", 15, 6, 100, 8));
    t.controls.push_back(ctl(DLG_STATIC, -1, "計算書の出力", 15, 16, 100, 8));
    t.controls.push_back(ctl(DLG_STATIC, SPLASH_ID_VERSION, "", 15, 26, 100, 8));
    if (about) {
      t.controls.push_back(ctl(DLG_BUTTON, DLG_IDOK, "OK", 45, 44, 40, 14, DLG_S_DEFAULT));
    } else {
      t.controls.push_back(ctl(DLG_STATIC, -1, "準備中", 15, 38, 40, 8));
      t.controls.push_back(ctl(DLG_STATIC, SPLASH_ID_COUNT, "", 60, 38, 40, 8));
      t.controls.push_back(ctl(DLG_BITMAP, SPLASH_ID_PROGRESS, "", 15, 50, 100, 7));
    }
    dlg_register_template(t);
  }
}

// The bar of done out of total steps: filled from the left, framed.
// The columns filled for done out of total steps.
int bar_fill(int done, int total) {
  return total > 0 ? (kBarW - 2) * std::min(std::max(done, 0), total) / total : 0;
}

plat_surface bar(int done, int total) {
  plat_surface s;
  s.resize(kBarW, kBarH);
  const int fill = bar_fill(done, total);
  // Row by row: the frame's top and bottom rows, else its two sides round the filled columns
  // (rows 2 to kBarH - 3) and white.
  for (int y = 0; y < kBarH; ++y) {
    uint32_t* row = s.px.data() + static_cast<size_t>(y) * kBarW;
    if (y == 0 || y == kBarH - 1) {
      std::fill(row, row + kBarW, 0x808080u);
      continue;
    }
    const int filled = y >= 2 && y <= kBarH - 3 ? fill : 0;
    row[0] = row[kBarW - 1] = 0x808080u;
    std::fill(row + 1, row + 1 + filled, 0x000080u);
    std::fill(row + 1 + filled, row + kBarW - 1, 0xFFFFFFu);
  }
  return s;
}

void version_set(dlg_box& b) {
  b.set_text(SPLASH_ID_VERSION, std::string("Version  ") + installed_version_text());
}

struct splash_state {
  dlg_box* box = nullptr;
  int total = 0;
  int done = 0;
};
splash_state g_splash;

// What was drawn reaches the display: the preparation takes no messages meanwhile.
void show_now() {
  if (const plat_display* d = plat_display_backend(); d && d->poll) d->poll();
}

}  // namespace

void splash_open(int total) {
  splash_close();
  templates_register();
  g_splash.total = total;
  g_splash.box = dlg_modeless(kTitle, [](dlg_box& b, dlg_msg m, int, int) {
    if (m != DLG_INIT) return false;
    version_set(b);
    b.set_picture(SPLASH_ID_PROGRESS, bar(0, g_splash.total));
    return true;
  });
  show_now();
}

void splash_count(int item) {
  if (!g_splash.box) return;
  g_splash.box->set_text(SPLASH_ID_COUNT, std::to_string(item));
  show_now();
}

void splash_step() {
  if (!g_splash.box) return;
  const int before = bar_fill(g_splash.done, g_splash.total);
  g_splash.done = std::min(g_splash.done + 1, g_splash.total);
  // A step that fills no further column leaves the bar as it is shown.
  if (bar_fill(g_splash.done, g_splash.total) != before)
    g_splash.box->set_picture(SPLASH_ID_PROGRESS, bar(g_splash.done, g_splash.total));
  show_now();
}

void splash_close() {
  if (g_splash.box) dlg_destroy(g_splash.box);
  g_splash = splash_state{};
}

const dlg_box* splash_box() { return g_splash.box; }

int about_dialog() {
  templates_register();
  return dlg_modal(kAbout, [](dlg_box& b, dlg_msg m, int id, int) {
    if (m == DLG_INIT) {
      version_set(b);
      return true;
    }
    if (m == DLG_COMMAND && (id == DLG_IDOK || id == DLG_IDCANCEL)) {
      b.end(id);
      return true;
    }
    return false;
  });
}
