#include "common/window/dlg_draw.h"

#include <cstdio>
#include <cstdlib>

#include "common/recfile/recfile.h"
#include "common/recfile/records/input.h"
#include "common/window/draw.h"
#include "common/window/win_dialogs.h"
#include "toolkit/dialog.h"

const uint32_t color16_table[16] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

namespace {

enum { ID_FLAG0 = 1016, FLAG_BOXES = 9, ID_ROLE0 = 3000, ID_COLOR0 = 2000, ID_PICTURE = 115 };
constexpr int kSwatch = 30, kColumns = 8, kRows = 6;

int channel(uint32_t c, int shift) { return static_cast<int>(c >> shift & 0xFF); }

// 4 x 4 ordered-dither thresholds 0-15.
constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// The two table colours and the share k/16 of the second that come nearest to the target.
struct dither_mix {
  int a = 0, b = 0, k = 0;
};

dither_mix nearest_mix(uint32_t target) {
  dither_mix best;
  long best_err = -1;
  for (int a = 0; a < 16; ++a)
    for (int b = a; b < 16; ++b)
      for (int k = 0; k <= 16; ++k) {
        long err = 0;
        for (int shift : {16, 8, 0}) {
          long mixed = (channel(color16_table[a], shift) * (16 - k) +
                        channel(color16_table[b], shift) * k + 8) / 16;
          long d = mixed - channel(target, shift);
          err += d * d;
        }
        if (best_err < 0 || err < best_err) {
          best_err = err;
          best = {a, b, k};
        }
      }
  return best;
}

}  // namespace

plat_surface color_swatch_bitmap() {
  plat_surface s;
  s.resize(kSwatch * kColumns, kSwatch * kRows, 0);
  for (int row = 0; row < kRows; ++row)
    for (int col = 0; col < kColumns; ++col) {
      const dither_mix m = nearest_mix(gr_pixel(kColumns * row + col));
      for (int y = 0; y < kSwatch; ++y) {
        uint32_t* line = s.row(row * kSwatch + y);
        for (int x = 0; x < kSwatch; ++x)
          line[col * kSwatch + x] = color16_table[kBayer[y & 3][x & 3] < m.k ? m.b : m.a];
      }
    }
  return s;
}

int draw_setting_dlg(int32_t* flags) {
  win_dialogs_load();
  if (!flags) return 0;
  int bit[10];
  for (int i = 0; i < 10; ++i) bit[i] = (*flags >> i) & 1;
  dlg_modal("111", [&](dlg_box& b, dlg_msg m, int id, int) {
    switch (m) {
      case DLG_INIT:
        for (int i = 0; i < FLAG_BOXES; ++i) b.set_check(ID_FLAG0 + i, bit[i]);
        b.set_focus(DLG_IDOK);
        return true;
      case DLG_COMMAND:
        if (id >= ID_FLAG0 && id < ID_FLAG0 + FLAG_BOXES) {
          bit[id - ID_FLAG0] ^= 1;
        } else if (id == DLG_IDOK) {
          int32_t v = 0;
          for (int i = 0; i < 10; ++i) v |= static_cast<int32_t>(bit[i]) << i;
          *flags = v;
          b.end(1);
        } else if (id == DLG_IDCANCEL) {
          b.end(0);
        }
        return true;
      default:
        return false;
    }
  });
  hook_draw_rec_save(*flags);
  return 0;
}

int color_select_dlg(int16_t* colors) {
  win_dialogs_load();
  if (colors) {
    int16_t work[DRAW_COLOR_ROLES];
    for (int i = 0; i < DRAW_COLOR_ROLES; ++i) work[i] = colors[i];
    int role = 0, last_role = 0, last_color = work[0];
    // The palette button of the current role's colour is the checked one.
    auto show_color = [&](dlg_box& b) {
      const int c = work[role];
      b.set_check(ID_COLOR0 + c, 1);
      if (c != last_color) {
        b.set_check(ID_COLOR0 + last_color, 0);
        last_color = c;
      }
    };
    dlg_modal("112", [&](dlg_box& b, dlg_msg m, int id, int) {
      switch (m) {
        case DLG_INIT:
          b.set_picture(ID_PICTURE, color_swatch_bitmap());
          b.set_check(ID_ROLE0, 1);
          b.set_check(ID_COLOR0 + last_color, 1);
          return true;
        case DLG_COMMAND:
          if (id >= ID_ROLE0 && id < ID_ROLE0 + DRAW_COLOR_ROLES) {
            role = id - ID_ROLE0;
            b.set_check(id, 1);
            if (role != last_role) {
              b.set_check(ID_ROLE0 + last_role, 0);
              last_role = role;
            }
            char t[16];
            std::snprintf(t, sizeof t, "BN(%d)\n", role);
            trace_msg(t);
            show_color(b);
          } else if (id >= ID_COLOR0 && id < ID_COLOR0 + kColumns * kRows) {
            work[role] = static_cast<int16_t>(id - ID_COLOR0);
            show_color(b);
          } else if (id == DLG_IDOK) {
            for (int i = 0; i < DRAW_COLOR_ROLES; ++i) colors[i] = work[i];
            b.end(1);
          } else if (id == DLG_IDCANCEL) {
            b.end(0);
          }
          return true;
        default:
          return false;
      }
    });
  }
  hook_draw_rec_save(hook_draw_flags_get());
  return 0;
}
