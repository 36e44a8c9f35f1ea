// The modal boxes the form host makes itself (the text input box, the print dialog) and the
// printing of a rich text into a PDF document.
#include <algorithm>
#include <cstdio>
#include <memory>

#include "toolkit/forms/form_internal.h"
#include "platform/plat_path.h"
#include "platform/plat_pdf.h"
#include "platform/plat_text.h"

namespace fh {

namespace {

// A modal box with a prompt, an edit "Value" holding value and the buttons OK and Cancel.
std::unique_ptr<form> edit_box(const std::string& name, std::string_view caption, std::string_view prompt,
                               std::string_view value) {
  // The component names given here are looked up again: edit_text and the run script's input and
  // printdlg acts find the edit as "Value", and the script presses the buttons by "OK" and
  // "Cancel".
  auto f = std::make_unique<form>(nullptr, name);
  f->set_caption(caption);
  f->set_border_style(border_style::dialog);
  f->set_client_size(360, 104);
  // The box is centred; the floor of 0 keeps its top-left corner on screen when the screen is
  // smaller than the box.
  int sw = 0, sh = 0;
  plat_screen_size(&sw, &sh);
  f->set_left(std::max(0, (sw - f->width()) / 2));
  f->set_top(std::max(0, (sh - f->height()) / 2));
  auto* l = new label(f.get(), "Prompt");
  l->set_parent(f.get());
  l->set_bounds(12, 12, 336, 16);
  l->set_caption(prompt);
  auto* e = new edit(f.get(), "Value");
  e->set_parent(f.get());
  e->set_bounds(12, 32, 336, 22);
  e->set_text(value);
  auto* ok = new button(f.get(), "OK");
  ok->set_parent(f.get());
  ok->set_bounds(192, 68, 75, 25);
  ok->set_caption("OK");
  ok->modal_result = mr_ok;
  ok->is_default = true;
  auto* cancel = new button(f.get(), "Cancel");
  cancel->set_parent(f.get());
  cancel->set_bounds(273, 68, 75, 25);
  cancel->set_caption(sj("キャンセル"));
  cancel->modal_result = mr_cancel;
  cancel->cancel = true;
  f->set_active_control(e);
  return f;
}

// The result may refer into the form's edit, so callers take their copy while the form still
// lives. A form without an edit "Value" gives the static empty string.
const std::string& edit_text(form& f) {
  static const std::string none;
  auto* e = dynamic_cast<edit*>(f.find_component("Value"));
  return e ? e->text() : none;
}

}  // namespace

// value is both the text offered and the result; it is written only after OK, so a cancelled box
// leaves it as it was.
bool input_query(std::string_view caption, std::string_view prompt, std::string& value) {
  std::unique_ptr<form> f = edit_box("InputQueryForm", caption, prompt, value);
  if (f->show_modal() != mr_ok) return false;
  value = edit_text(*f);
  return true;
}

// The name is only looked up, not reserved: two calls with no file made between them give the same
// one. With 001 to 999 all present the result is PRINT999.PDF, a file that exists.
std::string host::next_print_path() {
  char name[16];
  for (int n = 1; n < 1000; ++n) {
    std::snprintf(name, sizeof name, "PRINT%03d.PDF", n);
    if (!plat_exists(name)) return name;
  }
  return "PRINT999.PDF";
}

print_dialog::print_dialog(component* owner, std::string name) : component(owner, std::move(name)) {}

bool print_dialog::execute() {
  std::unique_ptr<form> f = edit_box("PrintDialogForm", sj("印刷"), sj("出力先のファイル (PDF):"), host::next_print_path());
  if (f->show_modal() != mr_ok) return false;
  const std::string path = plat_trim(edit_text(*f));
  // The choice stays in the host state, so each later rich_edit::print uses it until another
  // dialog ends with OK. A blank entry falls back to a free name.
  host::st().print_to = path.empty() ? host::next_print_path() : path;
  return true;
}

namespace {

// A printed line broken into the rows that fit the width, at a blank where there is one.
std::vector<std::string> wrap(std::string_view line, double width, const std::function<double(std::string_view)>& measure) {
  // A tab adds at least one blank: after 3 bytes it adds 5, after 8 it adds 8. Columns are counted
  // in bytes, so a double-byte character takes two.
  std::string text;  // tabs to the next multiple of eight columns
  for (char c : line) {
    if (c == '\t')
      do text += ' '; while (text.size() % 8);
    else
      text += c;
  }
  std::vector<std::string> rows;
  std::string_view rest = text;
  while (measure(rest) > width) {
    // fit is the number of bytes that fit the width, blank the position just after the last blank
    // among them. With room for five columns "aaa bbb" gives fit 5 and blank 4, so the rows are
    // "aaa " and "bbb".
    size_t fit = 0, blank = 0;
    for (size_t i = 0; i < rest.size();) {
      const size_t n = plat_is_lead_byte(static_cast<unsigned char>(rest[i])) && i + 1 < rest.size() ? 2 : 1;
      if (measure(rest.substr(0, i + n)) > width) break;
      i += n;
      fit = i;
      if (rest[i - 1] == ' ') blank = i;
    }
    // When not even one character fits, one is taken anyway; without that the cut would be 0 and
    // the outer loop would never end.
    if (fit == 0) fit = plat_is_lead_byte(static_cast<unsigned char>(rest[0])) && rest.size() > 1 ? 2 : 1;
    const size_t cut = blank > 0 && blank < fit ? blank : fit;
    rows.emplace_back(rest.substr(0, cut));
    rest.remove_prefix(cut);
  }
  // An empty line still gives one empty row, which keeps its height on the page.
  rows.emplace_back(rest);
  return rows;
}

}  // namespace

int rich_edit::print(std::string_view title) {
  host_state& s = host::st();
  const std::string path = s.print_to.empty() ? host::next_print_path() : s.print_to;
  plat_pdf_geometry g;
  g.dpi = 300;
  g.page_w = 210.0 / 25.4 * g.dpi;
  g.page_h = 297.0 / 25.4 * g.dpi;
  g.margin = 15.0 / 25.4 * g.dpi;
  const std::string record_head = plat_cp932_to_utf8(title) + " | " + plat_cp932_to_utf8(path) + " | ";
  plat_pdf* d = plat_pdf_open(path, g);
  if (!d) {
    plat_record("print", record_head + "failed");
    return 0;
  }
  // The screen's pixels are 96 to the inch.
  const ras_font rf = font().raster();
  plat_pdf_font pf;
  pf.face = rf.face;
  // Scales screen pixels to the page: a font 16 pixels high becomes 16 * 300 / 96 = 50 units.
  pf.em = std::max(1, font().height) * static_cast<double>(g.dpi) / 96.0;
  const bool fixed = rf.face == RAS_GOTHIC || rf.face == RAS_MINCHO;
  const int em_px = std::max(1, static_cast<int>(pf.em + 0.5));
  // Other faces are measured at a whole pixel size and the width scaled back: an em of 46.875 is
  // measured at 47.
  const ras_font measure_font{rf.face, std::max(1, em_px / 2), em_px};
  auto measure = [&](std::string_view t) -> double {
    if (!fixed) return ras_text_width(measure_font, t) * pf.em / em_px;
    size_t cols = 0;
    for (size_t i = 0; i < t.size(); ++i, ++cols)
      if (plat_is_lead_byte(static_cast<unsigned char>(t[i])) && i + 1 < t.size()) ++i, ++cols;
    return static_cast<double>(cols) * pf.em / 2;
  };
  const double width = g.page_w - 2 * g.margin, height = g.page_h - 2 * g.margin;
  const double line_h = pf.em * 1.2;
  // With an em of 50 a row takes 60 units; the 3153 between the margins hold 52 rows.
  const int per_page = std::max(1, static_cast<int>(height / line_h));
  int pages = 1, row = 0;
  for (const std::string& line : lines_.all())
    for (const std::string& r : wrap(line, width, measure)) {
      // A page ends only when a further row needs room, so 52 rows on such a page make one page
      // and 53 make two, with no blank page at the end.
      if (row == per_page) {
        plat_pdf_page_end(d);
        ++pages;
        row = 0;
      }
      if (!r.empty()) plat_pdf_text(d, 0, row * line_h, plat_cp932_to_utf8(r), pf);
      ++row;
    }
  if (!plat_pdf_close(d)) {
    plat_record("print", record_head + "failed");
    return 0;
  }
  plat_record("print", record_head + std::to_string(pages) + (pages == 1 ? " page" : " pages"));
  return pages;
}

}  // namespace fh
