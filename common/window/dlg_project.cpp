#include "common/window/dlg_project.h"

#include <cstring>
#include <string>

#include "common/window/dlg_util.h"
#include "common/window/win_dialogs.h"
#include "toolkit/dialog.h"
#include "toolkit/plat_msgbox.h"
#include "platform/plat_text.h"

namespace {

constexpr int kEdit[INIT_DATA_FIELDS] = {1000, 1086, 1087, 1088, 1089, 1090};
enum { ID_CANCEL_120 = 1094, ID_TEXT_121 = 1000, KISHU_BYTES = 32 };

void store(char* buf, const std::string& text, size_t max) {
  const size_t n = text.size() < max ? text.size() : max;
  std::memcpy(buf, text.data(), n);
  buf[n] = '\0';
}

// The first count that is out of range, as the message that names it; nullptr when all fit.
// The counts checked are those of the buffers, which the caller reads; a count whose edit
// text reads as another number than its buffer (cut to the buffer's bytes: "1000" kept as
// 100, "0050" as 5) counts as out of range, so no count is cut into range.
const char* bad_count(const int32_t v[INIT_DATA_FIELDS]) {
  if (v[1] < 1 || v[1] > 7) return "地上階数不正";
  if (v[2] < 0 || v[2] > 1) return "地下階数不正";
  if (v[3] < 0 || v[3] > 1) return "ペント階数不正";
  if (v[4] < 1 || v[4] > 100 || v[5] < 1 || v[5] > 100) return "スパン数不正";
  return nullptr;
}

}  // namespace

int init_data_dlg(int slot, char* const buffers[INIT_DATA_FIELDS]) {
  win_dialogs_load();
  if (!buffers) return 0;
  for (int i = 0; i < INIT_DATA_FIELDS; ++i)
    if (!buffers[i]) return 0;
  dlg_modal("120", [&](dlg_box& b, dlg_msg m, int id, int) {
    switch (m) {
      case DLG_INIT:
        for (int i = 0; i < INIT_DATA_FIELDS; ++i) {
          const size_t size = static_cast<size_t>(init_data_size[i]);
          b.set_text(kEdit[i], dlg_field_text(buffers[i], size - 1));
        }
        b.set_focus(kEdit[0]);
        return true;
      case DLG_COMMAND:
        if (id == DLG_IDOK) {
          int32_t v[INIT_DATA_FIELDS] = {};
          for (int i = 0; i < INIT_DATA_FIELDS; ++i) {
            const size_t max = static_cast<size_t>(init_data_size[i] - 1);
            store(buffers[i], b.text(kEdit[i], max), max);
            if (i == 0) continue;
            v[i] = static_cast<int16_t>(dlg_read_int(buffers[i]));
            if (dlg_read_int(b.text(kEdit[i])) != v[i]) v[i] = -1;  // out of every range
          }
          if (const char* msg = bad_count(v)) {
            plat_message_box(sj(msg), sj("！！！"),
                             PLAT_MB_TASKMODAL | PLAT_MB_ICONEXCLAMATION | PLAT_MB_OK);
            return true;
          }
          b.end(1);
        } else if (id == ID_CANCEL_120 || id == DLG_IDCANCEL) {
          // Esc (and the close box below) leave as キャンセル does.
          buffers[0][0] = '\0';
          b.end(0);
        }
        return true;
      case DLG_CLOSE:
        buffers[0][0] = '\0';
        b.end(0);
        return true;
      default:
        return false;
    }
  });
  dlg_focus_back(slot);
  return 0;
}

int kishu_dlg(int slot, char* text) {
  win_dialogs_load();
  if (!text) return 0;
  dlg_modal("121", [&](dlg_box& b, dlg_msg m, int id, int) {
    switch (m) {
      case DLG_INIT:
        b.set_text(ID_TEXT_121, dlg_field_text(text, KISHU_BYTES));
        b.set_focus(ID_TEXT_121);
        return true;
      case DLG_COMMAND:
        if (id == DLG_IDOK) {
          store(text, b.text(ID_TEXT_121, KISHU_BYTES), KISHU_BYTES);
          b.end(1);
        } else if (id == DLG_IDCANCEL) {
          text[0] = '\0';
          b.end(0);
        }
        return true;
      default:
        return false;  // the close box gives Cancel
    }
  });
  dlg_focus_back(slot);
  return 0;
}
