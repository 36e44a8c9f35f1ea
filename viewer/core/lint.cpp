#include "viewer/core/lint.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "viewer/core/template.h"

namespace {

constexpr int kSecondColumn = 82;

// Cells the patches of a code write into: line, first column and characters; `reach` when
// the page line's own text must reach the column (a patch behind the line's end would not
// show: only code 128 turns the ends of its patched lines into blanks).
struct patch_cell {
  int16_t code;
  int line, col, len;
  bool reach = false;
};
const patch_cell kPatches[] = {
    {123, 4, 94, 60, true}, {128, 8, 30, 10}, {128, 9, 32, 5},  {128, 8, 68, 6},
    {128, 11, 107, 5}, {128, 11, 118, 46}, {83, 0, 9, 4}, {158, 0, 9, 4}, {159, 0, 9, 4},
    {133, 4, 113, 6, true}, {136, 1, 60, 28, true}, {137, 1, 60, 28, true},
    {727, 5, 130, 4, true}, {727, 6, 42, 14, true}, {727, 8, 130, 4, true}, {727, 11, 130, 4, true},
    {727, 12, 42, 64, true}, {727, 14, 42, 78, true}, {727, 15, 42, 62, true}, {727, 23, 51, 14, true},
    {156, 0, 27, 13, true}, {160, 0, 27, 11, true}, {157, 0, 27, 13, true}, {161, 0, 27, 11, true},
    {234, 1, 120, 10, true}, {234, 1, 152, 3, true}, {234, 2, 119, 11, true}, {234, 2, 152, 4, true},
    {711, 1, 0, 56}, {712, 1, 0, 56}, {713, 1, 0, 56}, {714, 1, 0, 56}, {715, 1, 0, 56}, {716, 1, 0, 56},
};

std::string str(const char* what, int v) { return std::string(what) + " " + std::to_string(v); }

// File line numbers (from 1) of the lines that are not comments, and each one's columns on
// the page (CP932: a byte a cell).
struct text_line {
  int no;
  size_t cols;
};
std::vector<text_line> text_lines(std::string_view text) {
  std::vector<text_line> out;
  int no = 0;
  for (size_t at = 0; at <= text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view l = text.substr(at, end - at);
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    ++no;
    if (!(at == text.size() && l.empty()) && (l.empty() || l[0] != ':')) out.push_back({no, l.size()});
    at = end + 1;
  }
  return out;
}

}  // namespace

std::map<int16_t, std::vector<int16_t>> field_schema_parse(std::string_view text,
                                                           std::vector<std::string>* problems) {
  std::map<int16_t, std::vector<int16_t>> out;
  std::istringstream in{std::string(text)};
  std::string line;
  int no = 0;
  while (std::getline(in, line)) {
    ++no;
    if (line.empty() || line[0] == '#' || line[0] == '@') continue;
    std::istringstream f(line);
    long code = -1;
    std::vector<int16_t> kinds;
    bool ok = static_cast<bool>(f >> code) && code >= 0 && code < 32768;
    long k;
    while (ok && f >> k) {
      ok = k >= 1 && k <= 4;
      kinds.push_back(static_cast<int16_t>(k));
    }
    if (ok && !f.eof()) ok = false;
    if (!ok || out.count(static_cast<int16_t>(code))) {
      if (problems) problems->push_back(str("schema line", no) + " does not parse or repeats its code");
      continue;
    }
    out[static_cast<int16_t>(code)] = kinds;
  }
  return out;
}

std::map<std::string, std::vector<int16_t>> variant_schema_parse(std::string_view text,
                                                                 std::vector<std::string>* problems) {
  std::map<std::string, std::vector<int16_t>> out;
  std::istringstream in{std::string(text)};
  std::string line;
  int no = 0;
  while (std::getline(in, line)) {
    ++no;
    if (line.empty() || line[0] != '@') continue;
    std::istringstream f(line.substr(1));
    std::string name;
    std::vector<int16_t> kinds;
    bool ok = static_cast<bool>(f >> name);
    long k;
    while (ok && f >> k) {
      ok = k >= 1 && k <= 4;
      kinds.push_back(static_cast<int16_t>(k));
    }
    if (ok && !f.eof()) ok = false;
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!ok || kinds.empty() || out.count(name)) {
      if (problems) problems->push_back(str("schema line", no) + " does not parse or repeats its template");
      continue;
    }
    out[name] = kinds;
  }
  return out;
}

std::vector<std::string> template_lint(int16_t code, std::string_view text,
                                       const std::vector<int16_t>* schema) {
  std::vector<std::string> out;
  item_page p;
  tpl_error e;
  if (template_parse(p, text, &e) != TPL_OK) {
    out.push_back(str("refused at line", e.line) + ": " + e.why);
    return out;
  }
  const std::vector<text_line> lines = text_lines(text);
  // The file line of field definition k (after the two count lines).
  auto def_line = [&](size_t k) { return k + 2 < lines.size() ? lines[k + 2].no : 0; };
  if (schema) {
    if (schema->size() != p.fld.size())
      out.push_back(str("line", def_line(std::min(schema->size(), p.fld.size()))) + ": " +
                    str("fields", p.nfld) + ", the list builder writes " + std::to_string(schema->size()));
    for (size_t k = 0; k < schema->size() && k < p.fld.size(); ++k)
      if ((*schema)[k] != p.fld[k].kind)
        out.push_back(str("line", def_line(k)) + ": " + str("field", static_cast<int>(k)) + " is of kind " +
                      std::to_string(p.fld[k].kind) + ", the list builder writes kind " +
                      std::to_string((*schema)[k]));
  }
  for (const text_line& l : lines)
    if (l.cols > static_cast<size_t>(PAGE_GRID_COLUMNS))
      out.push_back(str("line", l.no) + " is " + std::to_string(l.cols) + " columns wide, past the " +
                    std::to_string(PAGE_GRID_COLUMNS) + "-column page");
  for (const patch_cell& c : kPatches) {
    if (c.code != code) continue;
    if (c.line > p.last_line)
      out.push_back(str("patched line", c.line) + " is not among the page lines");
    else if (c.col + c.len > PAGE_LINE_CHARS)
      out.push_back(str("patched column", c.col) + " runs past the line");
    else if (c.reach && strnlen(p.page_line[static_cast<size_t>(c.line)].data(), PAGE_LINE_CHARS) <
                            static_cast<size_t>(c.col))
      out.push_back(str("patched line", c.line) + " ends before column " + std::to_string(c.col));
  }
  if (p.per_row == 2) {
    if (p.rule_x1 > kSecondColumn) out.push_back(str("two records a row, but the data rule ends at", p.rule_x1));
    bool ruled = false;
    for (int j = 0; j <= p.last_line; ++j) {
      const auto& l = p.page_line[static_cast<size_t>(j)];
      const size_t n = strnlen(l.data(), l.size());
      ruled = ruled || std::string_view(l.data(), n).find("--") != std::string_view::npos;
      if (ruled && static_cast<int>(n) > kSecondColumn)
        out.push_back(str("two records a row, but page line", j) + " is wider than 82");
    }
  }
  if (p.end_kind == END_SINGLE || p.end_kind == END_REPEAT)
    for (size_t k = 0; k < p.fld.size(); ++k) {
      const page_field& f = p.fld[k];
      if (f.xord == 0 && f.kind >= FIELD_INT32 && f.kind <= FIELD_INT16)
        out.push_back(str("hidden numeric field", static_cast<int>(k)) + " in a single or repeated form");
    }
  return out;
}
