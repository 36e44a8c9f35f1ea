// The picture chooser of the lists whose entries come in types (slot 7, "選んで下さい"): the
// designer picks the entry's type by its picture, and the type's record form opens on it.
#include <cstring>

#include "common/recfile/recfile.h"
#include "common/window/bmp.h"
#include "common/window/draw.h"
#include "input/app/app.h"
#include "input/forms/forms.h"
#include "input/forms/text_lines.h"
#include "input/shell/shell.h"
#include "platform/plat_text.h"

namespace {

// The picture selection on show: its file and the record it edits.
struct pic_state {
  pic_file_rec* pic = nullptr;
  uint8_t* rec = nullptr;
};
pic_state& pic_st() {
  static pic_state s;
  return s;
}

int pic_paint() {
  if (!pic_st().pic) return 0;
  win_select(7);
  const int w = pic_st().pic->width * 8, h = pic_st().pic->height * 16;
  gr_color(46);
  gr_fill_rect(0, 0, w, h);
  gr_pt frame[5];
  rect_outline(4, 4, w - 8, h - 8, frame);
  gr_color(1);
  gr_polyline(5, frame);
  const uint8_t type = pic_st().rec[pic_st().pic->type_offset];
  for (pic_entry& p : pic_st().pic->pictures) {
    gr_color(p.value == type ? 10 : 0);
    bmp_draw_cell(p.x, p.y, form_path("scr", p.bitmap).c_str(), &p.w, &p.h, 1);
  }
  return 0;
}

// The picture under a press of slot 7: the hit square from its top-left corner.
const pic_entry* picture_at(int x, int y, int hit) {
  for (const pic_entry& p : pic_st().pic->pictures) {
    gr_pt top{};
    cell_to_pos(7, gr_pt{p.x, static_cast<int16_t>(p.y - 1)}, &top);
    if (x >= top.x && x < top.x + hit && y < top.y && y >= top.y - hit) return &p;
  }
  return nullptr;
}

}  // namespace

int pic_select(int mode, const char* name, void* record, int32_t recsize) {
  const std::string n = name ? name : "";
  const int hit = (n == "wk_2jizai" || n == "wk_truss") ? 162 : n == "dmsumipt" ? 80 : 48;
  std::string path, text;
  if (!form_load("wsr", n + ".ws", "", path, text)) return -1;
  pic_file_rec file;
  const std::string err = pic_parse(text, path.c_str(), recsize, file);
  if (!err.empty()) {
    mbox_warn(err.c_str());
    return -1;
  }
  auto* rec = static_cast<uint8_t*>(record);
  if (mode == 0) rec[file.type_offset] = static_cast<uint8_t>(file.type_default);
  pic_file_rec* outer = pic_st().pic;
  uint8_t* outer_rec = pic_st().rec;
  pic_st().pic = &file;
  pic_st().rec = rec;
  win_open(7, 32, 32, static_cast<int16_t>(file.width * 8), static_cast<int16_t>(file.height * 16),
           5, sj("選んで下さい"));
  slot_painter_set(7, pic_paint);
  pic_paint();
  // After a record form: a press that ended it is handled here when it was in the chooser
  // (the flag cleared), and ends the chooser for the editing loop when it was elsewhere.
  win_event_rec ev{};
  auto open_form = [&](const pic_entry& p) {
    sheet_form(mode, p.form, rec, recsize);
    win_repaint(7);
    if (!g_app.replay) return false;
    ev = sheet_last_event();
    if (ev.slot == 7) g_app.replay = false;
    return true;
  };
  bool first = true, done = false;
  while (!done) {
    win_wait_event(&ev);
    bool again = false;
    if (first) {
      first = false;
      for (const pic_entry& p : file.pictures)
        if (p.value == rec[file.type_offset]) {
          again = open_form(p);
          break;
        }
    }
    do {
      again = false;
      const int code = ev.code;
      if ((code == WIN_EV_KEY && ev.key == WIN_KEY_ESC) || code == WIN_EV_RDOWN) {
        if (code == WIN_EV_KEY) win_drop_escape_echo();
        done = true;
      } else if (code == WIN_EV_PAINT) {
        for (int s = 0; s <= 7; ++s) win_repaint(s);
      } else if (code == WIN_EV_LDOWN && ev.slot == 7) {
        if (const pic_entry* p = picture_at(ev.x, ev.y, hit)) {
          rec[file.type_offset] = static_cast<uint8_t>(p->value);
          if (forms_st().ctx.edit_kind != 0) kind_mark(forms_st().ctx.edit_kind);
          pic_paint();
          again = open_form(*p);
        }
      } else if (code == WIN_EV_LDOWN) {
        g_app.replay = true;
        done = true;
      }
    } while (again && !done);
  }
  slot_painter_set(7, nullptr);
  win_close(7);
  pic_st().pic = outer;
  pic_st().rec = outer_rec;
  return 0;
}
