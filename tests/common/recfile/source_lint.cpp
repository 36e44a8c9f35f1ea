#include "tests/common/recfile/source_lint.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "common/recfile/catalogue.h"

namespace source_lint {
namespace {

bool ident_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Lower-case letters and digits of a name only: kSisinMast and SISIN_MAST read alike.
std::string folded(std::string_view s) {
  std::string out;
  for (char c : s)
    if (std::isalnum(static_cast<unsigned char>(c))) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool starts(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }
bool ends(std::string_view s, std::string_view p) { return s.size() >= p.size() && s.substr(s.size() - p.size()) == p; }

// The name a constant gives its file, without the prefixes that say "constant" or "file".
std::string file_part(std::string_view name) {
  std::string n = folded(name);
  for (std::string_view p : {"kfile", "kwf", "file", "wf", "kf", "sf", "fn", "f", "k"})
    if (starts(n, p) && n.size() > p.size() + 2) return n.substr(p.size());
  return n;
}

// True when a constant's name names the catalogued file (its family prefix WK_, KW_ ... may
// be left off).
bool names_file(std::string_view name, std::string_view file) {
  const std::string n = folded(name), part = file_part(name), f = folded(file);
  std::string bare = f;
  for (std::string_view p : {"wk", "kw", "ki", "km", "ck"})
    if (starts(f, p) && f.size() > p.size() + 2) bare = f.substr(p.size());
  return n == f || part == f || part == bare || (f.size() >= 4 && ends(n, f));
}

const wfc_cat_entry* catalogued(long v) {
  return v >= 0 && v < WFC_SLOTS ? wfc_cat_find(static_cast<int>(v)) : nullptr;
}

struct constant {
  std::string name;
  long value;
  size_t at;
};

std::string trimmed(std::string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return std::string(s.substr(a, b - a));
}

// "NAME = 123" (an optional integer suffix) as a constant; false for anything else.
bool declarator(std::string_view item, size_t at, constant& c) {
  const size_t eq = item.find('=');
  if (eq == std::string_view::npos) return false;
  const std::string name = trimmed(item.substr(0, eq)), value = trimmed(item.substr(eq + 1));
  if (name.empty() || !std::all_of(name.begin(), name.end(), ident_char) || std::isdigit(static_cast<unsigned char>(name[0])))
    return false;
  size_t k = 0;
  while (k < value.size() && std::isdigit(static_cast<unsigned char>(value[k]))) ++k;
  if (k == 0 || (value.size() > 1 && value[0] == '0')) return false;
  for (size_t j = k; j < value.size(); ++j)
    if (!std::strchr("uUlL", value[j])) return false;
  c = {name, std::stol(value.substr(0, k)), at};
  return true;
}

bool word_at(const std::string& code, size_t i, std::string_view w) {
  return code.compare(i, w.size(), w) == 0 && (i == 0 || !ident_char(code[i - 1])) &&
         (i + w.size() >= code.size() || !ident_char(code[i + w.size()]));
}

// Items of body split at its top-level commas, each with its offset in code.
void split_items(const std::string& code, size_t from, size_t to, std::vector<std::pair<std::string_view, size_t>>& out) {
  int depth = 0;
  size_t start = from;
  for (size_t i = from; i <= to; ++i) {
    const char c = i < to ? code[i] : ',';
    if (c == '(' || c == '[' || c == '{') ++depth;
    if (c == ')' || c == ']' || c == '}') --depth;
    if (c == ',' && depth <= 0) {
      out.emplace_back(std::string_view(code).substr(start, i - start), start);
      start = i + 1;
    }
  }
}

// The integer constants defined in code: enumerators, and constexpr or const integers.
std::vector<constant> constants(const std::string& code) {
  std::vector<constant> out;
  std::vector<std::pair<std::string_view, size_t>> items;
  for (size_t i = 0; i < code.size(); ++i) {
    if (!ident_char(code[i]) || (i > 0 && ident_char(code[i - 1]))) continue;
    items.clear();
    if (word_at(code, i, "enum")) {
      const size_t open = code.find_first_of("{;", i);
      if (open == std::string::npos || code[open] != '{') continue;
      const size_t close = code.find('}', open);
      if (close == std::string::npos) continue;
      split_items(code, open + 1, close, items);
    } else if (word_at(code, i, "constexpr") || word_at(code, i, "const")) {
      size_t j = code.find_first_not_of(" \t\n", i + (code[i + 5] == 'e' ? 9 : 5));
      if (j == std::string::npos) continue;
      bool integer = false;
      for (std::string_view t : {"int", "int16_t", "int32_t", "int64_t", "uint16_t", "uint32_t", "short", "long",
                                 "unsigned", "size_t"})
        if (word_at(code, j, t)) integer = true, j += t.size();
      const size_t end = code.find_first_of(";{(", j);
      if (!integer || end == std::string::npos || code[end] != ';') continue;
      split_items(code, j, end, items);
    } else {
      continue;
    }
    for (const auto& [item, at] : items) {
      constant c;
      if (declarator(item, at, c)) out.push_back(c);
    }
  }
  return out;
}

// True when name is passed in code as the file of a work-file call.
bool used_as_file(const std::string& code, const std::string& name) {
  for (size_t at = code.find(name); at != std::string::npos; at = code.find(name, at + 1)) {
    if (!word_at(code, at, name)) continue;
    size_t after = code.find_first_not_of(" \t\n", at + name.size());
    if (after == std::string::npos || (code[after] != ',' && code[after] != ')')) continue;
    size_t b = at;
    while (b > 0 && std::isspace(static_cast<unsigned char>(code[b - 1]))) --b;
    if (b == 0 || code[b - 1] != '(') continue;
    --b;
    while (b > 0 && std::isspace(static_cast<unsigned char>(code[b - 1]))) --b;
    if (b > 0 && code[b - 1] == '>') {  // template arguments
      int depth = 0;
      while (b > 0) {
        const char c = code[--b];
        if (c == '>') ++depth;
        if (c == '<' && --depth == 0) break;
      }
    }
    size_t e = b;
    while (b > 0 && ident_char(code[b - 1])) --b;
    const std::string_view callee = std::string_view(code).substr(b, e - b);
    if (starts(callee, "wfc_") || callee == "view_read" || callee == "input_read" || callee == "input_each" ||
        callee == "dlg_read_records")
      return true;
  }
  return false;
}

}  // namespace

std::string code_only(const std::string& text) {
  std::string s = text;
  const size_t n = s.size();
  auto blank = [&](size_t a, size_t b) {
    for (size_t k = a; k < b && k < n; ++k)
      if (s[k] != '\n') s[k] = ' ';
  };
  for (size_t i = 0; i < n; ++i) {
    if (s[i] == '/' && i + 1 < n && s[i + 1] == '/') {
      const size_t e = s.find('\n', i);
      blank(i, e == std::string::npos ? n : e);
      i = e == std::string::npos ? n : e;
    } else if (s[i] == '/' && i + 1 < n && s[i + 1] == '*') {
      const size_t e = s.find("*/", i + 2);
      blank(i, e == std::string::npos ? n : e + 2);
      i = e == std::string::npos ? n : e + 1;
    } else if (s[i] == 'R' && i + 1 < n && s[i + 1] == '"' && (i == 0 || !ident_char(s[i - 1]))) {
      const size_t open = s.find('(', i);
      if (open == std::string::npos) break;
      const std::string close = ")" + s.substr(i + 2, open - i - 2) + "\"";
      const size_t e = s.find(close, open);
      blank(open + 1, e == std::string::npos ? n : e);
      i = e == std::string::npos ? n : e + close.size() - 1;
    } else if (s[i] == '"' || (s[i] == '\'' && (i == 0 || !std::isxdigit(static_cast<unsigned char>(s[i - 1]))))) {
      const char q = s[i];
      size_t e = i + 1;
      while (e < n && s[e] != q && s[e] != '\n') e += s[e] == '\\' ? 2 : 1;
      blank(i + 1, e);
      i = e;
    }
  }
  return s;
}

int line_of(const std::string& text, size_t at) {
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(std::min(at, text.size())), '\n'));
}

std::vector<std::string> tree_sources(const std::string& root) {
  namespace fs = std::filesystem;
  std::vector<std::string> out;
  for (const char* top : {"platform", "common", "input", "modelgen", "engine", "viewer", "roof", "pilemaster",
                          "updater", "masters", "tools", "tests", "bench", "fuzz"}) {
    const fs::path dir = fs::path(root) / top;
    if (!fs::is_directory(dir)) continue;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
      const std::string ext = e.path().extension().string();
      if (e.is_regular_file() && (ext == ".h" || ext == ".cpp" || ext == ".inc"))
        out.push_back(fs::relative(e.path(), root).generic_string());
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<std::string> catalogue_redefinitions(const std::string& path, const std::string& text) {
  std::vector<std::string> out;
  if (starts(path, "common/recfile/records/") || path == "common/recfile/catalogue_table.inc") return out;
  const std::string code = code_only(text);
  for (const constant& c : constants(code)) {
    const wfc_cat_entry* e = catalogued(c.value);
    if (!e) continue;
    if (starts(c.name, "WF_") || names_file(c.name, e->name) || used_as_file(code, c.name))
      out.push_back(path + ":" + std::to_string(line_of(code, c.at)) + ": " + c.name + " = " + std::to_string(c.value) +
                    " (" + e->name + ")");
  }
  return out;
}

}  // namespace source_lint
