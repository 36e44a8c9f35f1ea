/*
 * Reads legend texts into blocks of columns and lays a block out as positioned cells. legend_parse
 * runs the line parser, which looks up each key among the blocks read so far with legend_find, the
 * same search callers use. legend_cells turns a chosen block into rows and columns, and the two
 * extent functions measure that layout, so they agree with what it places. Nothing is kept between
 * calls: the legend_set passed in holds the result.
 */
#include "viewer/core/legend.h"

#include <algorithm>
#include <string>

#include "platform/plat_text.h"

namespace {

// Six digits at most keep v within int (999999). An empty word fails, which is how a missing
// number is noticed; v may hold a partial value after a failure.
bool number(std::string_view s, int& v) {
  if (s.empty() || s.size() > 6) return false;
  v = 0;
  for (const char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  return true;
}

// The next blank-separated word of s from at; at moves past it.
std::string_view word(std::string_view s, size_t& at) {
  while (at < s.size() && s[at] == ' ') ++at;
  const size_t b = at;
  while (at < s.size() && s[at] != ' ') ++at;
  return s.substr(b, at - b);
}

// The line of the file at fault and what is wrong with it.
struct parse_fault {
  int line = 0;
  std::string what;
};

bool fail(parse_fault& f, int line, const std::string& what) {
  f.line = line;
  f.what = what;
  return false;
}

bool parse(std::string_view text, legend_set& out, parse_fault& why) {
  out.blocks.clear();
  if (text.size() > LEGEND_MAX_BYTES)
    return fail(why, 0, "the file holds " + std::to_string(text.size()) + " bytes, more than legend texts take");
  int bad_line = 0;
  if (std::string bad; plat_cp932_fault(text, bad_line, bad)) return fail(why, bad_line, bad);
  legend_block* b = nullptr;
  legend_column* c = nullptr;
  int no = 0;
  // A place on the page: a column or a row within the page's reach.
  auto place = [&](int v, int most, const char* what) {
    return v <= most || fail(why, no, std::string(what) + " " + std::to_string(v) + " lies beyond " + std::to_string(most));
  };
  // An open block without columns is reported at its own header line, not at the line being read;
  // the check runs at the next header and at the end of the text.
  auto block_done = [&] { return !(b && b->columns.empty()) || fail(why, b->file_line, "the block has no column"); };
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view l = text.substr(at, end - at);
    at = end + 1;
    ++no;
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    // Blank lines are skipped even inside a column, so an empty row is written as "~".
    if (l.empty() || l[0] == '#') continue;
    if (l[0] == '[') {
      if (!block_done()) return false;
      if (l.back() != ']') return fail(why, no, "a block line ends with ']'");
      const std::string_view in = l.substr(1, l.size() - 2);
      size_t p = 0;
      legend_block nb;
      nb.kind = std::string(word(in, p));
      if (nb.kind != "check" && nb.kind != "found" && nb.kind != "member" && nb.kind != "figure")
        return fail(why, no, "kind " + nb.kind + " is none of check, found, member, figure");
      for (std::string_view k = word(in, p); !k.empty(); k = word(in, p)) {
        int v = 0;
        if (!number(k, v) || v > 32767) return fail(why, no, "key " + std::string(k) + " is no number");
        if (legend_find(out, nb.kind, v)) return fail(why, no, "key " + std::string(k) + " has a block already");
        nb.keys.push_back(static_cast<int16_t>(v));
      }
      if (nb.keys.empty()) return fail(why, no, "the block names no key");
      nb.file_line = no;
      out.blocks.push_back(std::move(nb));
      // The push may move the blocks, so b is taken anew and c, which pointed into the previous
      // block, is dropped.
      b = &out.blocks.back();
      c = nullptr;
      continue;
    }
    if (!b) return fail(why, no, "a line before the first block");
    size_t p = 0;
    // Once a column is open, head stays empty and lines starting with title or body are ordinary
    // column text.
    const std::string_view head = c ? std::string_view{} : word(l, p);
    if (!c && head == "title") {
      if (!number(word(l, p), b->title_col)) return fail(why, no, "the title's column is no number");
      if (!place(b->title_col, LEGEND_MAX_COLUMN, "the title's column")) return false;
      // One blank after the number is dropped and further ones belong to the title; min covers a
      // line that ends at the number: "title 5" has p = 7 = size, giving an empty title.
      b->title = std::string(l.substr(std::min(p + 1, l.size())));
      continue;
    }
    if (!c && head == "body") {
      if (!number(word(l, p), b->body)) return fail(why, no, "the body's row is no number");
      if (!place(b->body, LEGEND_MAX_ROWS, "the body's row")) return false;
      continue;
    }
    if (l.rfind("col ", 0) == 0) {
      p = 0;
      word(l, p);
      legend_column nc;
      if (!number(word(l, p), nc.text_col) || !number(word(l, p), nc.unit_col))
        return fail(why, no, "a column line gives its text and unit columns");
      const std::string_view from = word(l, p);
      if (!from.empty() && (from[0] != '+' || !number(from.substr(1), nc.from)))
        return fail(why, no, "a column's first row is +<rows>");
      if (!place(nc.text_col, LEGEND_MAX_COLUMN, "the text column") ||
          !place(nc.unit_col, LEGEND_MAX_COLUMN, "the unit column") || !place(nc.from, LEGEND_MAX_ROWS, "the first row"))
        return false;
      b->columns.push_back(std::move(nc));
      c = &b->columns.back();
      continue;
    }
    if (!c) return fail(why, no, "a text line before the block's first column");
    // Lines of both bond variants count here, although legend_cells shows one variant at a time,
    // so the limit is reached no later than on the page.
    if (c->from + static_cast<int>(c->lines.size()) >= LEGEND_MAX_ROWS)
      return fail(why, no, "the column goes on beyond " + std::to_string(LEGEND_MAX_ROWS) + " rows");
    legend_line ln;
    if (l.size() >= 3 && l[0] == '?' && (l[1] == '0' || l[1] == '1') && l[2] == ' ') {
      ln.bond = static_cast<int8_t>(l[1] - '0');
      l.remove_prefix(3);
    }
    const size_t tab = l.find('\t');
    ln.text = std::string(l.substr(0, tab));
    if (tab != std::string_view::npos) ln.unit = std::string(l.substr(tab + 1));
    if (ln.text == "~") ln.text.clear();
    if (!ln.unit.empty() && c->unit_col == 0) return fail(why, no, "a unit in a column without a unit column");
    c->lines.push_back(std::move(ln));
  }
  return block_done();
}

}  // namespace

bool legend_parse(std::string_view text, legend_set& out, std::string* why, int* line) {
  parse_fault f;
  if (parse(text, out, f)) return true;
  // A failed parse leaves no half-read blocks behind.
  out.blocks.clear();
  if (why) *why = "line " + std::to_string(f.line) + ": " + f.what;
  if (line) *line = f.line;
  return false;
}

const legend_block* legend_find(const legend_set& s, std::string_view kind, int key) {
  for (const legend_block& b : s.blocks)
    if (b.kind == kind && std::find(b.keys.begin(), b.keys.end(), key) != b.keys.end()) return &b;
  return nullptr;
}

std::vector<legend_cell> legend_cells(const legend_block& b, int bond) {
  const int8_t v = bond != 0 ? 1 : 0;
  std::vector<legend_cell> out;
  for (const legend_column& c : b.columns) {
    // Skipped lines take no row, so variants share one: from 2 with A, ?0 B, ?1 C, D and bond 1
    // gives A 2, C 3, D 4.
    int row = c.from;
    for (const legend_line& l : c.lines) {
      if (l.bond >= 0 && l.bond != v) continue;
      if (!l.text.empty()) out.push_back({row, c.text_col, l.text});
      if (!l.unit.empty()) out.push_back({row, c.unit_col, l.unit});
      ++row;
    }
  }
  std::stable_sort(out.begin(), out.end(), [](const legend_cell& a, const legend_cell& z) {
    return a.row != z.row ? a.row < z.row : a.col < z.col;
  });
  return out;
}

// The title counts as row top + 3, and -1 means nothing is placed. Cells come sorted by row, so
// the last one is lowest: top 10, body 5, cell row 4 gives 19.
int legend_last_row(const legend_block& b, int bond, int top) {
  const std::vector<legend_cell> cells = legend_cells(b, bond);
  const int title = b.title.empty() ? -1 : top + 3;
  return cells.empty() ? title : std::max(title, top + b.body + cells.back().row);
}

// Widths are byte counts: a title of 6 bytes at column 4 ends at 9.
int legend_last_col(const legend_block& b, int bond) {
  int last = b.title.empty() ? -1 : b.title_col + static_cast<int>(b.title.size()) - 1;
  for (const legend_cell& c : legend_cells(b, bond)) last = std::max(last, c.col + static_cast<int>(c.text.size()) - 1);
  return last;
}
