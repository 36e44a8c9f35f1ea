#include "viewer/lists/legends.h"

#include <string>

#include "common/recfile/recfile.h"
#include "common/recfile/records/masters.h"
#include "platform/plat_file.h"
#include "viewer/core/ctx.h"
#include "viewer/core/legend.h"
#include "viewer/core/read.h"
#include "viewer/core/template.h"
#include "viewer/lists/calc_special.h"
#include "viewer/print/prnjob.h"

namespace {

// The legend texts of the installation, read and parsed at their first use in the run;
// nullptr (with a run-log line naming what is printed without its legend) when they cannot
// be had: a fault of the run, said once, in the error report and at the program's end.
const legend_set* load(const char* what, int key) {
  view_ctx& v = view();
  if (v.legends_read == 0) {
    const std::string path = template_file_path(v.job.wsdir, LEGEND_FILE);
    std::string text, why;
    int line = 0;
    if (!plat_file_read_all(path, text)) {
      why = "cannot be read";
    } else if (!legend_parse(text, v.legends, &why, &line)) {
      why = why.substr(why.find(": ") + 2);
    }
    v.legends_read = why.empty() ? 1 : -1;
    if (!why.empty()) {
      comp_logf("legend texts %s refused at line %d: %s\n", path.c_str(), line, why.c_str());
      view_fault_add({OF_LEGEND, LEGEND_FILE, line, why});
    }
  }
  if (v.legends_read > 0) return &v.legends;
  comp_logf("%s %d printed without its legend\n", what, key);
  return nullptr;
}

int bond_check() {
  ghan_rec g{};
  return view_read(WF_GHAN, 0, g) == 0 ? g.bond_check : 0;
}

// The cells of a block from row `base` on; past the page's last row they go on at the body's
// first row below a new heading line.
void print_block_cells(const legend_block& b, int key, int base) {
  page_cells_carried(legend_cells(b, bond_check()), base, b.body, "legend of " + b.kind + " " + std::to_string(key));
}

// A block of a list: a page of its own, the title, the body.
int block_print(const char* kind, int key) {
  const legend_set* s = load(kind, key);
  if (!s) return 0;
  const legend_block* b = legend_find(*s, kind, key);
  if (!b) return 0;
  const int top = prn().heading_row;
  legend_page_check(top);
  if (!b->title.empty()) page_text(b->title_col, top + 3, b->title);
  print_block_cells(*b, key, top + b->body);
  return 0;
}

bool one_of(int16_t code, std::initializer_list<int16_t> codes) {
  for (const int16_t c : codes)
    if (c == code) return true;
  return false;
}

}  // namespace

bool page_cells_carried(const std::vector<legend_cell>& cells, int base, int resume, const std::string& what) {
  const int top = prn().heading_row;
  bool carried = false;
  for (const legend_cell& c : cells) {
    int row = base + c.row;
    if (row > page_rows() - 1) {
      page_break();
      base = top + resume - c.row;
      row = top + resume;
      if (!carried)
        comp_logf("%s: longer than the page below a heading on row %d, it goes on on the next page\n", what.c_str(),
                  top);
      carried = true;
    }
    page_text(c.col, row, c.text);
  }
  return carried;
}

void legend_page_check(int top) {
  if (page_last_row() <= top) page_heading();
  if (page_last_row() > top) page_break();
}

int print_check_legend(int16_t code) {
  if (!one_of(code, {150, 151, 156, 157, 160, 161, 184, 188, 196, 269})) return 0;
  return block_print("check", code);
}

int print_found_legend(int16_t code, int16_t) {
  if (!one_of(code, {67, 169, 603, 606, 608})) return 0;
  return block_print("found", code);
}

int print_member_legend(int16_t code, int16_t item) {
  if (!one_of(code, {185, 189, 195, 720, 721, 728, 731, 732, 733, 737, 738, 739, 740})) return 0;
  // The truss and box sketches come first; 731 and 732 have nothing else.
  const int rc = calc_member_legend(code, item);
  if (code != 731 && code != 732) block_print("member", code);
  return rc;
}

int print_figure_legend(int16_t item) {
  if (item != 194 && item != 196) return 0;
  const legend_set* s = load("figure", item);
  if (!s) return 0;
  const legend_block* b = legend_find(*s, "figure", item);
  if (!b) return 0;
  print_block_cells(*b, item, prn().heading_row + b->body);
  page_break();
  return 0;
}

void legends_bind() {
  view_hooks& h = view().hooks;
  h.check_legend = print_check_legend;
  h.found_legend = print_found_legend;
  h.member_legend = print_member_legend;
  h.figure_legend = print_figure_legend;
}
