// The parameter form window (slot 4, "Set Parameter"): number fields, text and picture
// choices and list picks whose values the active command's placement reads.
#include <cstring>
#include <memory>

#include "common/recfile/recfile.h"
#include "common/window/bmp.h"
#include "common/window/draw.h"
#include "input/app/app.h"
#include "input/forms/forms.h"
#include "input/forms/text_lines.h"
#include "input/shell/shell.h"
#include "platform/plat_text.h"

namespace {

// The parameter form on show.
std::unique_ptr<wv_form_rec>& wv_st() {
  static std::unique_ptr<wv_form_rec> s;
  return s;
}
constexpr int kMaxCapacity = 10000;

int label_len(const wv_item& it) { return static_cast<int>(std::strlen(it.label)); }
int list_rows(const wv_item& it) {
  const int r = wv_st()->height / 16 - it.y - 1;
  return r > 0 ? r : 0;
}

void draw_number(const wv_item& it) {
  gr_color(21);
  gr_bkcolor(4);
  cell_text_bk(it.x + label_len(it), it.y, wv_value_text(it).c_str());
}

void draw_option(const wv_item& it, size_t k) {
  const wv_option& o = it.options[k];
  const bool on = static_cast<int>(k) == it.chosen;
  gr_color(on ? 19 : 1);
  gr_bkcolor(on ? 15 : 38);
  cell_text_bk(o.x, o.y, o.text);
}

void draw_picture(wv_item& it, size_t k) {
  wv_option& o = it.options[k];
  gr_color(static_cast<int>(k) == it.chosen ? 10 : 0);
  bmp_draw_cell(o.x, o.y, form_path("scr", o.text).c_str(), &o.w, &o.h, 1);
}

void draw_list(const wv_item& it) {
  const wv_fbuf& fb = wv_st()->fbufs[static_cast<size_t>(it.fbuf)];
  const int r = list_rows(it);
  for (int i = 0; i < r; ++i) {
    const int e = it.first + i;
    char buf[64];
    if (e < fb.count && e < fb.capacity) {
      char name[9] = {};
      std::memcpy(name, &fb.names[static_cast<size_t>(e) * 9], 8);
      plat_snprintf(buf, sizeof buf, "|%3d|%*s|", e + 1, 9, name);
    } else {
      plat_snprintf(buf, sizeof buf, "|%3d|         |", e + 1);
    }
    const bool on = e == it.value;
    gr_color(on ? 19 : 1);
    gr_bkcolor(on ? 15 : 38);
    cell_text_bk(it.x + 2, it.y + i + 1, buf);
  }
  for (int i = 0; i < r; ++i) {
    const char* a = i < 2 ? sj("↑") : i >= r - 2 ? sj("↓") : "  ";
    cell_text_bk(it.x, it.y + i + 1, a);
  }
}

void draw_item(wv_item& it) {
  gr_color(4);
  gr_bkcolor(21);
  cell_text_bk(it.x, it.y, it.label);
  switch (it.type) {
    case 1: draw_number(it); break;
    case 2:
      for (size_t k = 0; k < it.options.size(); ++k)
        if (it.options[k].value == it.value) it.chosen = static_cast<int16_t>(k);
      for (size_t k = 0; k < it.options.size(); ++k) draw_option(it, k);
      break;
    case 3:
      for (size_t k = 0; k < it.options.size(); ++k)
        if (it.options[k].value == it.value) it.chosen = static_cast<int16_t>(k);
      for (size_t k = 0; k < it.options.size(); ++k) draw_picture(it, k);
      break;
    case 4: draw_list(it); break;
  }
}

// Option or picture k becomes the chosen one; the old and the new are drawn again.
void choose(wv_item& it, size_t k) {
  const size_t old = static_cast<size_t>(it.chosen);
  it.chosen = static_cast<int16_t>(k);
  it.value = it.options[k].value;
  for (size_t i : {old, k}) {
    if (it.type == 2) draw_option(it, i);
    else draw_picture(it, i);
  }
}

// Opens the record form of entry e of a list pick (double click); the list buffer follows.
void open_entry(wv_item& it, int e) {
  wv_fbuf& fb = wv_st()->fbufs[static_cast<size_t>(it.fbuf)];
  int16_t size = 0;
  const char* form = wv_record_form(fb.file, &size);
  if (!*form || size <= 0 || wfc_recsize(fb.file) != size) return;
  std::vector<uint8_t> rec(static_cast<size_t>(size), 0);
  const int32_t count = wfc_rcnt(fb.file);
  const bool has_name = e < count && fb.names[static_cast<size_t>(e) * 9] != 0;
  if (has_name) {
    if (wfc_get_raw(fb.file, e, rec.data(), rec.size()) != WFC_GET_OK) return;
    list_unit_scale(fb.file, rec.data(), 0);
    const int r = sheet_form(1, form, rec.data(), size);
    list_unit_scale(fb.file, rec.data(), 1);
    if (r != 0) return;
    wfc_writ(fb.file, e, 1, rec.data());
  } else {
    if (sheet_form(0, form, rec.data(), size) != 0) return;
    list_unit_scale(fb.file, rec.data(), 1);
    if (e > count) {
      // The missing records as zeros, then the new one.
      std::vector<uint8_t> block(static_cast<size_t>(e - count + 1) * static_cast<size_t>(size), 0);
      std::memcpy(block.data() + static_cast<size_t>(e - count) * static_cast<size_t>(size),
                  rec.data(), rec.size());
      wfc_writ(fb.file, count, e - count + 1, block.data());
    } else {
      wfc_writ(fb.file, e, 1, rec.data());
    }
  }
  fb.count = static_cast<int16_t>(wfc_rcnt(fb.file));
  std::memcpy(&fb.names[static_cast<size_t>(e) * 9], rec.data(), 9);
}

}  // namespace

const wv_form_rec* wv_active() { return wv_st().get(); }

int32_t wv_value(int k) {
  if (!wv_st() || k < 0 || k >= static_cast<int>(wv_st()->items.size())) return 0;
  return wv_st()->items[static_cast<size_t>(k)].value;
}

int wv_value_set(int k, int32_t value) {
  if (!wv_st() || k < 0 || k >= static_cast<int>(wv_st()->items.size())) return -1;
  wv_st()->items[static_cast<size_t>(k)].value = value;
  return 0;
}

void wv_form_free() { wv_st().reset(); }

int wv_fbuf_add(wv_form_rec& form, wv_item& item) {
  if (item.fbuf < 0 || item.fbuf >= static_cast<int>(form.fbufs.size())) return -1;
  wv_fbuf& fb = form.fbufs[static_cast<size_t>(item.fbuf)];
  if (!fb.names.empty()) return 0;  // made for an earlier pick of the same file
  const int32_t count = wfc_rcnt(fb.file);
  const wfc_slot_rec* slot = wfc_slot(fb.file);
  const int32_t cap = slot ? slot->capacity : 0;
  fb.capacity = static_cast<int16_t>(cap < 1 ? 1 : cap > kMaxCapacity ? kMaxCapacity : cap);
  fb.count = static_cast<int16_t>(count < 0 ? 0 : count > kMaxCapacity ? kMaxCapacity : count);
  fb.recsize = static_cast<int16_t>(slot ? slot->recsize : 0);
  try {
    fb.names.assign(static_cast<size_t>(fb.capacity) * 9, 0);
  } catch (const std::bad_alloc&) {
    error_abort("v_fbuf malloc error");
    return -1;
  }
  if (count > 0) wfc_namelist(fb.file, reinterpret_cast<char(*)[9]>(fb.names.data()), fb.capacity);
  int16_t size;
  plat_snprintf(fb.form, sizeof fb.form, "%s", wv_record_form(fb.file, &size));
  return 0;
}

int wv_form(const char* name) {
  wv_form_free();
  std::string path, text;
  if (!form_load("wvr", name ? name : "", "wv_file Open Error: ", path, text)) return -1;
  auto form = std::make_unique<wv_form_rec>();
  const std::string err = wv_parse(text, path.c_str(), *form);
  if (!err.empty()) {
    mbox_warn(err.c_str());
    return -1;
  }
  form->path = path;
  for (wv_item& it : form->items)
    if (it.type == 4 && wv_fbuf_add(*form, it) != 0) return -1;
  wv_st() = std::move(form);
  win_open(4, g_layout.list_x, g_layout.list_y, wv_st()->width, wv_st()->height, 5, "Set Parameter");
  slot_painter_set(4, wv_form_draw);
  slot_event_set(4, wv_form_event);
  wv_form_draw();
  return 0;
}

int wv_form_draw() {
  if (!wv_st()) return 0;
  win_select(4);
  gr_color(46);
  gr_fill_rect(0, 0, wv_st()->width, wv_st()->height);
  for (const wv_bitmap& b : wv_st()->bitmaps) bmp_draw(b.x, b.y, form_path("scr", b.name).c_str());
  for (wv_item& it : wv_st()->items) draw_item(it);
  return 0;
}

int wv_form_event(win_event_rec* ev) {
  if (!wv_st() || (ev->code != WIN_EV_LDOWN && ev->code != WIN_EV_DBLCLK)) return 0;
  const bool dbl = ev->code == WIN_EV_DBLCLK;
  gr_pt cell{};
  cell_from_pos(4, gr_pt{ev->x, ev->y}, &cell);
  const int cx = cell.x, cy = cell.y;
  win_select(4);
  for (wv_item& it : wv_st()->items) {
    switch (it.type) {
      case 1: {
        const int len = label_len(it);
        if (cy != it.y || cx < it.x || cx > it.x + len + it.width) break;
        char text[64];
        const std::string shown = wv_value_text(it);
        plat_snprintf(text, sizeof text, "%s", shown.c_str());
        const int r = field_input(it.x + len, it.y, text, it.width, 1, 0, ev, it.kind);
        if (r == WIN_EV_LDOWN || r == WIN_EV_RDOWN) g_app.replay = true;
        // Only a changed text is stored: the shown decimals would otherwise round the value.
        if (shown != text) wv_value_store(it, text);
        win_select(4);
        draw_number(it);
        return 1;
      }
      case 2:
        for (size_t k = 0; k < it.options.size(); ++k) {
          const wv_option& o = it.options[k];
          const int n = static_cast<int>(std::strlen(o.text));
          if (cy != o.y || cx < o.x || cx >= o.x + n) continue;
          choose(it, k);
          return 0;
        }
        break;
      case 3:
        for (size_t k = 0; k < it.options.size(); ++k) {
          const wv_option& o = it.options[k];
          gr_pt top{};
          cell_to_pos(4, gr_pt{o.x, static_cast<int16_t>(o.y - 1)}, &top);
          if (ev->x < top.x || ev->x >= top.x + o.w || ev->y < top.y - o.h || ev->y >= top.y)
            continue;
          choose(it, k);
          return 0;
        }
        break;
      case 4: {
        const int r = list_rows(it);
        if (cx < it.x || cx > it.x + 16 || cy < it.y + 1 || cy > it.y + r) break;
        const wv_fbuf& fb = wv_st()->fbufs[static_cast<size_t>(it.fbuf)];
        if (cx <= it.x + 1) {
          int first = it.first;
          if (cy > it.y + r / 2) {
            first += r;
            if (first > fb.capacity - r - 1) first = fb.capacity - r - 1;
          } else {
            first -= r;
          }
          if (first < 0) first = 0;
          it.first = static_cast<int16_t>(first);
          draw_list(it);
          return 0;
        }
        const int e = it.first + (cy - it.y - 1);
        if (e < 0 || e >= fb.capacity) return 0;
        it.value = e;
        draw_list(it);
        if (dbl) {
          open_entry(it, e);
          wv_form_draw();
        }
        return 0;
      }
    }
  }
  return 0;
}
