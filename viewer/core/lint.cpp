#include "viewer/core/lint.h"

#include <algorithm>
#include <iterator>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/plat_text.h"
#include "viewer/core/items.h"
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

// Texts the page engine appends to the end of a page line: the wall quantity factor of 729
// ("%.2f") on line 5, the remark of a design by route 2 on line 0 of the two-by-four member
// checks and the wall axial forces.
struct appended_text {
  int16_t codes[10];
  int line, len;
  const char* what;
};
const appended_text kAppended[] = {
    {{729}, 5, 12, "the wall quantity factor"},
    {{711, 712, 713, 714, 184, 196, 188, 185, 195, 189}, 0, 38, "the route 2 remark"},
};

// Fields that the page engine leaves out with their page lines (the calculation end message,
// code 159: the drift lines 13-14 with fields 14-17 and the stiffness lines 15-16 with
// fields 18-21, when the building does not require them); the fields after them move up.
struct dropped_fields {
  int16_t code;
  int first, last, line0, line1;
};
const dropped_fields kDropped[] = {{159, 14, 17, 13, 14}, {159, 18, 21, 15, 16}};

// Records across keep their rows on the page: the page lines below them that pass the page's
// last row go on on the next page, three rows below its heading line on row `top`. That holds
// when the records end above those lines, the lines are plain text (bars and rules are not
// carried) and they fit on the next page.
bool lines_carried(const item_page& p, int top) {
  if (p.end_kind != END_ACROSS) return false;
  const int first = PAGE_GRID_ROWS - (top + 3);  // the first page line past the page
  for (const page_field& f : p.fld)
    if (f.xord > 0 && f.line >= first) return false;
  for (int r = 0; r < p.nrule && r < PAGE_RULES; ++r)
    if (p.rule_row[static_cast<size_t>(r)] >= first) return false;
  for (int j = std::max(first, 0); j <= p.last_line; ++j) {
    const char* t = p.page_line[static_cast<size_t>(j)].data();
    const size_t n = strnlen(t, PAGE_LINE_CHARS);
    // A bar or a rule begins on a single-byte character (a trail byte may be '|').
    for (size_t i = 0; i < n; i += plat_is_lead_byte(static_cast<unsigned char>(t[i])) ? 2 : 1)
      if (t[i] == '|' || (t[i] == '-' && i + 1 < n && t[i + 1] == '-')) return false;
  }
  return top + 3 + (p.last_line - first) <= PAGE_GRID_ROWS - 1;
}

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
    out.push_back(str("line", e.line) + ": refused: " + e.why);
    return out;
  }
  const std::vector<text_line> lines = text_lines(text);
  // The file line of field definition k (after the two count lines) and of page line j
  // (after the definitions and DDEF).
  auto def_line = [&](size_t k) { return k + 2 < lines.size() ? lines[k + 2].no : 0; };
  auto page_line_no = [&](int j) {
    const size_t at = p.fld.size() + 3 + static_cast<size_t>(j < 0 ? 0 : j);
    return at < lines.size() ? lines[at].no : 0;
  };
  auto line_len = [&p](int j) { return strnlen(p.page_line[static_cast<size_t>(j)].data(), PAGE_LINE_CHARS); };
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
    const std::string at = str("line", page_line_no(c.line)) + ": ";
    if (c.line > p.last_line)
      out.push_back(at + str("patched line", c.line) + " is not among the page lines");
    else if (c.col + c.len > PAGE_LINE_CHARS || c.col + c.len > PAGE_GRID_COLUMNS)
      out.push_back(at + str("patched column", c.col) + " runs past the line");
    else if (c.reach && line_len(c.line) < static_cast<size_t>(c.col))
      out.push_back(at + str("patched line", c.line) + " ends before column " + std::to_string(c.col));
  }
  // Texts the page engine appends to a page line: they must stay on the page.
  for (const appended_text& a : kAppended) {
    // (the code lists end in zeros, and code 0 appends nothing)
    if (code == 0 || std::find(std::begin(a.codes), std::end(a.codes), code) == std::end(a.codes)) continue;
    const std::string at = str("line", page_line_no(a.line)) + ": ";
    if (a.line > p.last_line)
      out.push_back(at + str("page line", a.line) + ", which " + a.what + " follows, is missing");
    else if (line_len(a.line) + static_cast<size_t>(a.len) > static_cast<size_t>(PAGE_GRID_COLUMNS))
      out.push_back(at + str("page line", a.line) + " leaves no room for " + a.what);
  }
  // Fields the page engine leaves out with their lines: they must stand on those lines.
  for (const dropped_fields& d : kDropped) {
    if (d.code != code) continue;
    for (int k = d.first; k <= d.last && k < static_cast<int>(p.fld.size()); ++k) {
      const page_field& f = p.fld[static_cast<size_t>(k)];
      if (f.xord > 0 && (f.line < d.line0 || f.line > d.line1))
        out.push_back(str("line", def_line(static_cast<size_t>(k))) + ": " + str("field", k) + " stands on page line " +
                      std::to_string(f.line) + ", not on lines " + std::to_string(d.line0) + "-" +
                      std::to_string(d.line1) + ", which are left out with it");
    }
    for (size_t k = static_cast<size_t>(d.last) + 1; k < p.fld.size(); ++k) {
      const page_field& f = p.fld[k];
      if (f.xord > 0 && f.line <= d.line1)
        out.push_back(str("line", def_line(k)) + ": " + str("field", static_cast<int>(k)) +
                      " stands above the left-out lines " + std::to_string(d.line0) + "-" +
                      std::to_string(d.line1) + " and would move up with the fields below them");
    }
  }
  // A column heading names its quantity, never the byte of the record it comes from ("値 24",
  // "力 40, 44": a heading written before the field's meaning was known).
  for (int j = 0; j <= p.last_line; ++j) {
    const std::string_view t(p.page_line[static_cast<size_t>(j)].data(), line_len(j));
    for (const char* word : {"値 ", "力 "}) {
      const std::string w = sj(word);
      for (size_t at = t.find(w); at != std::string_view::npos; at = t.find(w, at + 1)) {
        const size_t d = at + w.size();
        const bool alone = at == 0 || t[at - 1] == ' ' || t[at - 1] == '|';  // not "Ｎ値 10"
        if (alone && d < t.size() && t[d] >= '0' && t[d] <= '9')
          out.push_back(str("line", page_line_no(j)) + ": a heading names a byte of the record, not its quantity");
      }
    }
  }
  if (p.per_row == 2) {
    if (p.rule_x1 > kSecondColumn) out.push_back(str("two records a row, but the data rule ends at", p.rule_x1));
    bool ruled = false;
    for (int j = 0; j <= p.last_line; ++j) {
      const size_t n = line_len(j);
      ruled = ruled || std::string_view(p.page_line[static_cast<size_t>(j)].data(), n).find("--") != std::string_view::npos;
      if (ruled && static_cast<int>(n) > kSecondColumn)
        out.push_back(str("line", page_line_no(j)) + ": " + str("two records a row, but page line", j) +
                      " is wider than 82");
    }
  }
  if (p.end_kind == END_SINGLE || p.end_kind == END_REPEAT)
    for (size_t k = 0; k < p.fld.size(); ++k) {
      const page_field& f = p.fld[k];
      if (f.xord == 0 && f.kind >= FIELD_INT32 && f.kind <= FIELD_INT16)
        out.push_back(str("line", def_line(k)) + ": " + str("hidden numeric field", static_cast<int>(k)) +
                      " in a single or repeated form");
    }
  // The heading line stands on one of the rows 0-5; the page lines (and a list's first
  // record) begin three rows below it and must fit on the page for each, unless the print
  // carries the lines that pass the page over to the next one.
  for (int T = 0; T < PAGE_HEADING_ROWS; ++T)
    if (page_lines_last_row(p, T) > page_lines_row_limit(p, PAGE_GRID_ROWS) && !lines_carried(p, T)) {
      out.push_back(str("line", page_line_no(p.last_line)) + ": " + str("with the heading on row", T) +
                    " the page lines" + (p.end_kind == END_LIST ? " and a record" : "") + " pass the " +
                    std::to_string(PAGE_GRID_ROWS) + "-row page");
      break;
    }
  return out;
}

template_schema template_schema_parse(std::string_view text, std::vector<std::string>* problems) {
  return {field_schema_parse(text, problems), variant_schema_parse(text, problems)};
}

namespace {

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

std::vector<std::string> installed_template_lint(const std::string& name, std::string_view text,
                                                 const template_schema& schema) {
  std::vector<std::string> out;
  const std::string key = lower(name);
  std::vector<int16_t> codes;
  for (int i = 0; i < VIEW_ITEMS; ++i)
    for (const std::string& n : template_names(i)) {
      const int16_t code = outlst(i).code;
      if (lower(n) == key && std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
    }
  if (codes.empty()) out.push_back(name + ": no item of the table takes this template");
  for (const int16_t code : codes) {
    const auto v = schema.variants.find(key);
    const auto c = schema.codes.find(code);
    const std::vector<int16_t>* kinds =
        v != schema.variants.end() ? &v->second : c != schema.codes.end() ? &c->second : nullptr;
    if (!kinds) out.push_back(name + ": code " + std::to_string(code) + " has no line in the field schema");
    for (const std::string& f : template_lint(code, text, kinds)) {
      const std::string line = name + ": " + f;
      if (std::find(out.begin(), out.end(), line) == out.end()) out.push_back(line);
    }
  }
  return out;
}

std::vector<std::string> lint_unknown(const std::vector<std::string>& findings, std::string_view known) {
  std::vector<std::string> entries, out;
  std::istringstream in{std::string(known)};
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    if (!l.empty() && l[0] != '#') entries.push_back(l);
  }
  for (const std::string& f : findings)
    if (std::find(entries.begin(), entries.end(), f) == entries.end()) out.push_back(f);
  for (const std::string& e : entries)
    if (std::find(findings.begin(), findings.end(), e) == findings.end())
      out.push_back("lint-known.txt: a finding no longer found (take it off the list): " + e);
  return out;
}
