/*
 * Searches C++ source text for two habits: defining a constant that repeats a catalogued file
 * number, and reading a named record field by its numeric offset. Both checks first run the text
 * through code_only, which blanks comments and literals without moving anything, so that a match
 * position still gives the right line. The offset check also needs record layouts, which
 * parse_layouts must have built from the record headers beforehand. The matching is textual, with
 * no real C++ parser behind it, and a construct that fits no pattern is passed over without a
 * report.
 */
#include "tests/common/recfile/source_lint.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <regex>
#include <string_view>

#include "common/recfile/catalogue.h"

namespace source_lint {
namespace {

// The cast matters: isalnum on a negative char is undefined behaviour.
bool ident_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Lower-case letters and digits of a name only: kSisinMast and SISIN_MAST read alike.
std::string folded(std::string_view s) {
  std::string out;
  for (char c : s)
    if (std::isalnum(static_cast<unsigned char>(c))) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// substr stops at the end of s, so a shorter s simply compares unequal. The mirror function below
// has to test the length first, because its unsigned subtraction would wrap.
bool starts(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }
bool ends(std::string_view s, std::string_view p) { return s.size() >= p.size() && s.substr(s.size() - p.size()) == p; }

// The name a constant gives its file, without the prefixes that say "constant" or "file".
std::string file_part(std::string_view name) {
  std::string n = folded(name);
  // Longer prefixes come before the shorter ones they contain, and at least three characters must
  // remain. So kFileSisin gives sisin, while kFab is too short to lose kf and loses only k, giving
  // fab.
  for (std::string_view p : {"kfile", "kwf", "file", "wf", "kf", "sf", "fn", "f", "k"})
    if (starts(n, p) && n.size() > p.size() + 2) return n.substr(p.size());
  return n;
}

// True when a constant's name names the catalogued file (its family prefix WK_, KW_ ... may
// be left off).
bool names_file(std::string_view name, std::string_view file) {
  const std::string n = folded(name), part = file_part(name), f = folded(file);
  // With the family prefix removed, a file WK_SISIN is also matched by a constant kSisin, as both
  // reduce to sisin.
  std::string bare = f;
  for (std::string_view p : {"wk", "kw", "ki", "km", "ck"})
    if (starts(f, p) && f.size() > p.size() + 2) bare = f.substr(p.size());
  // The match on the tail of a name needs a file name of at least four characters, or short names
  // would match by accident.
  return n == f || part == f || part == bare || (f.size() >= 4 && ends(n, f));
}

const wfc_cat_entry* catalogued(long v) {
  // The range test comes first, so the narrowing to int cannot change the value. The result is
  // null for a number outside the slots.
  return v >= 0 && v < WFC_SLOTS ? wfc_cat_find(static_cast<int>(v)) : nullptr;
}

// A constant found in the blanked text. Its offset is that of the whole item, which starts right
// after the preceding brace, comma or type name.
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
  // The name must be one bare identifier, which rules out arrays and anything with a type still in
  // front.
  if (name.empty() || !std::all_of(name.begin(), name.end(), ident_char) || std::isdigit(static_cast<unsigned char>(name[0])))
    return false;
  size_t k = 0;
  while (k < value.size() && std::isdigit(static_cast<unsigned char>(value[k]))) ++k;
  // Only plain decimal numbers pass. A lone 0 is accepted, but a longer value starting with 0 is
  // refused, which drops octal and hexadecimal.
  if (k == 0 || (value.size() > 1 && value[0] == '0')) return false;
  // Whatever follows the digits must be suffix letters, so 40u passes and 40 + 1 does not.
  for (size_t j = k; j < value.size(); ++j)
    if (!std::strchr("uUlL", value[j])) return false;
  c = {name, std::stol(value.substr(0, k)), at};
  return true;
}

// Matches w only as a whole identifier, so that const is not found inside constexpr.
bool word_at(const std::string& code, size_t i, std::string_view w) {
  return code.compare(i, w.size(), w) == 0 && (i == 0 || !ident_char(code[i - 1])) &&
         (i + w.size() >= code.size() || !ident_char(code[i + w.size()]));
}

// Items of body split at its top-level commas, each with its offset in code.
void split_items(const std::string& code, size_t from, size_t to, std::vector<std::pair<std::string_view, size_t>>& out) {
  int depth = 0;
  size_t start = from;
  for (size_t i = from; i <= to; ++i) {
    // A comma is imagined at the end position, which closes the last item without extra code after
    // the loop. The items are views into code, so code must outlive them.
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
    // Keywords are tried only where an identifier begins.
    if (!ident_char(code[i]) || (i > 0 && ident_char(code[i - 1]))) continue;
    items.clear();
    if (word_at(code, i, "enum")) {
      // A semicolon before any brace means the enum is only declared and has no enumerators to
      // read.
      const size_t open = code.find_first_of("{;", i);
      if (open == std::string::npos || code[open] != '{') continue;
      const size_t close = code.find('}', open);
      if (close == std::string::npos) continue;
      // An enumerator without an explicit value has no equals sign, so declarator drops it later;
      // implied values are not worked out.
      split_items(code, open + 1, close, items);
    } else if (word_at(code, i, "constexpr") || word_at(code, i, "const")) {
      // The sixth character tells the two keywords apart: it is e in constexpr (9 letters) but not
      // after const (5 letters).
      size_t j = code.find_first_not_of(" \t\n", i + (code[i + 5] == 'e' ? 9 : 5));
      if (j == std::string::npos) continue;
      bool integer = false;
      for (std::string_view t : {"int", "int16_t", "int32_t", "int64_t", "uint16_t", "uint32_t", "short", "long",
                                 "unsigned", "size_t"})
        if (word_at(code, j, t)) integer = true, j += t.size();
      // Reaching a brace or parenthesis before the semicolon means a function or another form of
      // initialiser, and these are skipped.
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
    // The name has to be a whole argument and the first one: an opening parenthesis before it, a
    // comma or closing parenthesis after it.
    size_t after = code.find_first_not_of(" \t\n", at + name.size());
    if (after == std::string::npos || (code[after] != ',' && code[after] != ')')) continue;
    size_t b = at;
    while (b > 0 && std::isspace(static_cast<unsigned char>(code[b - 1]))) --b;
    if (b == 0 || code[b - 1] != '(') continue;
    --b;
    while (b > 0 && std::isspace(static_cast<unsigned char>(code[b - 1]))) --b;
    // Steps back over the template arguments, counting nested angle brackets, so that for
    // wfc_x<T>(name) the callee read below is wfc_x.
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

// Replaces comments and the contents of literals with spaces, keeping the length, the newlines and
// the quotes. Every offset in the result is therefore valid in the original text too.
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
      // Stops on the newline itself, and the loop's increment then steps past it.
      i = e == std::string::npos ? n : e;
    } else if (s[i] == '/' && i + 1 < n && s[i + 1] == '*') {
      const size_t e = s.find("*/", i + 2);
      blank(i, e == std::string::npos ? n : e + 2);
      i = e == std::string::npos ? n : e + 1;
    } else if (s[i] == 'R' && i + 1 < n && s[i + 1] == '"' && (i == 0 || !ident_char(s[i - 1]))) {
      const size_t open = s.find('(', i);
      if (open == std::string::npos) break;
      // A raw string ends only at its own delimiter: one opened with R"x( closes at )x". Quotes
      // and backslashes inside it have no meaning, so it is handled before ordinary literals.
      const std::string close = ")" + s.substr(i + 2, open - i - 2) + "\"";
      const size_t e = s.find(close, open);
      blank(open + 1, e == std::string::npos ? n : e);
      i = e == std::string::npos ? n : e + close.size() - 1;
    } else if (s[i] == '"' || (s[i] == '\'' && (i == 0 || !std::isxdigit(static_cast<unsigned char>(s[i - 1]))))) {
      // A single quote after a hexadecimal digit does not get here, since it is taken for a digit
      // separator as in 1'000. A backslash skips two characters, which keeps an escaped quote from
      // ending the literal, and an unclosed literal ends at its line.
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
  // Lines count from 1. The offset is clamped because an iterator past the end would be undefined.
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(std::min(at, text.size())), '\n'));
}

std::vector<std::string> tree_sources(const std::string& root) {
  namespace fs = std::filesystem;
  std::vector<std::string> out;
  for (const char* top : {"platform", "toolkit", "common", "input", "modelgen", "engine", "viewer", "roof", "pilemaster",
                          "updater", "masters", "tools", "tests", "bench", "fuzz"}) {
    const fs::path dir = fs::path(root) / top;
    // A top folder that does not exist is skipped, so a partial tree can be scanned as well.
    if (!fs::is_directory(dir)) continue;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
      const std::string ext = e.path().extension().string();
      if (e.is_regular_file() && (ext == ".h" || ext == ".cpp" || ext == ".inc"))
        out.push_back(fs::relative(e.path(), root).generic_string());
    }
  }
  // Directory iteration has no fixed order; sorting makes the reports repeatable.
  std::sort(out.begin(), out.end());
  return out;
}

// Reports constants whose value is a catalogued file number, but only if something else also
// points to a file: a WF_ prefix, a matching name, or use as the first argument of a work-file
// call. A row limit that merely happens to equal a file number is left alone.
std::vector<std::string> catalogue_redefinitions(const std::string& path, const std::string& text) {
  std::vector<std::string> out;
  // The record headers and the catalogue table are exempt. The paths must be relative with forward
  // slashes, as tree_sources returns them.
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

namespace {

// Returns 0 for a type that is not listed. Plain int and long are not listed, so a struct with
// such a field gets no layout.
size_t scalar_size(const std::string& t) {
  static const std::map<std::string, size_t> k = {{"float", 4},   {"double", 8},  {"char", 1},     {"bool", 1},
                                                  {"int8_t", 1},  {"uint8_t", 1}, {"int16_t", 2},  {"uint16_t", 2},
                                                  {"int32_t", 4}, {"uint32_t", 4}, {"int64_t", 8}, {"uint64_t", 8}};
  auto it = k.find(t);
  return it == k.end() ? 0 : it->second;
}

// The text without the bodies of the braces inside it (methods, default member initialisers).
std::string without_braces(const std::string& s) {
  // Each outermost brace pair becomes a semicolon, which turns a method body into the end of a
  // declaration. The leftover signature still has its parenthesis, and parse_struct skips it for
  // that.
  std::string out;
  int depth = 0;
  for (char c : s) {
    if (c == '{') ++depth;
    if (depth == 0) out += c;
    if (c == '}' && depth > 0 && --depth == 0) out += ';';
  }
  return out;
}

// The value of an array size: a number, a constant, or their product or sum.
bool dim_value(const std::string& d, const std::map<std::string, long>& consts, size_t& v) {
  static const std::regex term(R"(\s*(\w+)\s*([*+]?))");
  long total = 0, product = 1;
  char op = 0;
  for (std::sregex_iterator it(d.begin(), d.end(), term), end; it != end; ++it) {
    const std::string w = (*it)[1];
    long x = 0;
    if (std::isdigit(static_cast<unsigned char>(w[0])))
      x = std::stol(w);
    else if (auto c = consts.find(w); c != consts.end())
      x = c->second;
    else
      return false;
    // Products are collected first and added to the total when no * follows. For 2*3+4 the product
    // reaches 6 and is added, then 4 is added, giving 10.
    product *= x;
    op = (*it)[2].length() ? (*it)[2].str()[0] : 0;
    if (op != '*') total += product, product = 1;
  }
  v = static_cast<size_t>(total);
  // A zero size counts as a failure, which makes the caller give up the whole struct.
  return v > 0;
}

// Computes field offsets under natural alignment. It returns false at the first declaration it
// cannot read, because one unknown size would shift every later offset; out may then be partly
// filled and must be thrown away.
bool parse_struct(const std::string& body, const record_layouts& known, const std::map<std::string, long>& consts,
                  record_layout& out) {
  static const std::regex var(R"(^\s*(\w+)((?:\s*\[[^\]]+\])*)\s*$)");
  static const std::regex dim(R"(\[([^\]]+)\])");
  const std::string flat = without_braces(body);
  size_t off = 0, align = 1;
  size_t from = 0;
  while (from < flat.size()) {
    size_t semi = flat.find(';', from);
    if (semi == std::string::npos) semi = flat.size();
    std::string decl = trimmed(std::string_view(flat).substr(from, semi - from));
    from = semi + 1;
    if (decl.empty() || decl.find('(') != std::string::npos || starts(decl, "static ") || starts(decl, "using ") ||
        starts(decl, "friend ") || decl == "public:" || decl == "private:")
      continue;
    if (const size_t eq = decl.find('='); eq != std::string::npos) decl = trimmed(std::string_view(decl).substr(0, eq));
    const size_t sp = decl.find_first_of(" \t\n");
    if (sp == std::string::npos) return false;
    const std::string type = decl.substr(0, sp);
    // A scalar's alignment equals its size. A nested record brings its own size and alignment from
    // the layouts already known.
    size_t size = scalar_size(type), a = size;
    if (!size) {
      auto k = known.find(type);
      if (k == known.end()) return false;
      size = k->second.size, a = k->second.align;
    }
    std::string rest = decl.substr(sp);
    size_t vf = 0;
    while (vf <= rest.size()) {
      size_t comma = rest.find(',', vf);
      if (comma == std::string::npos) comma = rest.size();
      const std::string v = rest.substr(vf, comma - vf);
      vf = comma + 1;
      std::smatch m;
      // Pointers, references and bit fields do not fit the pattern, so a struct containing them is
      // refused.
      if (!std::regex_match(v, m, var)) return false;
      layout_field f;
      f.name = m[1], f.type = type, f.size = size;
      const std::string dims = m[2];
      for (std::sregex_iterator it(dims.begin(), dims.end(), dim), end; it != end; ++it) {
        size_t n = 0;
        if (!dim_value((*it)[1], consts, n)) return false;
        f.dims.push_back(n);
      }
      // Rounds up to the field's alignment: offset 5 with alignment 4 becomes (5 + 3) / 4 * 4 = 8.
      off = (off + a - 1) / a * a;
      f.off = off;
      size_t count = 1;
      for (size_t n : f.dims) count *= n;
      off += size * count;
      align = std::max(align, a);
      out.fields.push_back(f);
    }
  }
  // Tail padding brings the size to a multiple of the widest alignment, so array elements of this
  // record stay aligned. An int32_t followed by an int8_t takes 8 bytes, not 5.
  out.size = (off + align - 1) / align * align, out.align = align;
  return !out.fields.empty();
}

// Prefixes that mark filler fields. Reading these by offset is not reported, as there is no useful
// name to use instead.
bool unnamed(const std::string& name) {
  return starts(name, "res_") || starts(name, "reserved") || starts(name, "pad") || starts(name, "spare");
}

// The type r is declared with nearest before pos, as a record of the layouts: R r, const R& r,
// at_of<R> r, or a reader struct W r whose first member is const R&.
std::string declared_record(const std::string& code, const std::string& var, size_t pos, const record_layouts& l,
                            const std::map<std::string, std::string>& readers) {
  // Walks back through earlier occurrences of var until one has a known type in front of it.
  // Ordinary uses drop out by themselves: after return or an opening parenthesis there is no
  // record type to find. Scopes are not tracked; the nearest match in the text wins.
  size_t at = pos;
  while (at > 0) {
    at = code.rfind(var, at - 1);
    if (at == std::string::npos) break;
    const size_t after = at + var.size();
    if ((at > 0 && ident_char(code[at - 1])) || after >= code.size() || ident_char(code[after])) continue;
    size_t q = after;
    while (q < code.size() && std::isspace(static_cast<unsigned char>(code[q]))) ++q;
    if (q >= code.size() || !std::strchr("{;=,)[(", code[q])) continue;
    size_t b = at;
    while (b > 0 && (std::isspace(static_cast<unsigned char>(code[b - 1])) || code[b - 1] == '&' || code[b - 1] == '*')) --b;
    // Allows for const written after the type, as in R const& r.
    if (b >= 5 && code.compare(b - 5, 5, "const") == 0 && (b == 5 || !ident_char(code[b - 6]))) {
      b -= 5;
      while (b > 0 && std::isspace(static_cast<unsigned char>(code[b - 1]))) --b;
    }
    // In R a{1, 2}, b; the search for b begins at the comma before it. Counting brackets steps
    // over the initialiser of a, and the scan stops at the start of the statement, where R is
    // read.
    if (b > 0 && code[b - 1] == ',') {  // a later declarator: the type that begins the statement
      size_t t = b - 1;
      for (int depth = 0; t > 0; --t) {  // back over the earlier declarators' initialisers
        const char c = code[t - 1];
        if (c == '}' || c == ')') ++depth;
        else if ((c == '{' || c == '(') && depth > 0) --depth;
        else if (depth == 0 && (c == ';' || c == '{' || c == '}' || c == '(')) break;
      }
      while (t < b && std::isspace(static_cast<unsigned char>(code[t]))) ++t;
      if (code.compare(t, 6, "const ") == 0) t += 6;
      while (t < b && std::isspace(static_cast<unsigned char>(code[t]))) ++t;
      size_t te = t;
      while (te < b && ident_char(code[te])) ++te;
      b = te;
    }
    size_t e = b;
    if (e > 0 && code[e - 1] == '>') {
      const size_t lt = code.rfind('<', e - 1);
      if (lt == std::string::npos) continue;
      const std::string inner = trimmed(std::string_view(code).substr(lt + 1, e - 2 - lt));
      size_t w = lt;
      while (w > 0 && ident_char(code[w - 1])) --w;
      // Only at_of is taken as a wrapper of a record. With any other template the search goes on
      // to an earlier occurrence.
      if (code.compare(w, lt - w, "at_of") == 0 && l.count(inner)) return inner;
      continue;
    }
    while (b > 0 && ident_char(code[b - 1])) --b;
    const std::string type = code.substr(b, e - b);
    if (type.empty()) continue;
    if (l.count(type)) return type;
    // A variable of a reader struct stands for the record that the struct refers to.
    if (auto r = readers.find(type); r != readers.end() && l.count(r->second)) return r->second;
  }
  return "";
}

}  // namespace

record_layouts parse_layouts(const std::vector<std::string>& header_texts) {
  static const std::regex constant(R"(constexpr\s+(?:int|int32_t|int16_t|size_t|long)\s+([^;]*);)");
  static const std::regex item(R"((\w+)\s*=\s*(\d+))");
  // Matches only a struct that starts at the beginning of a line, with its closing brace also at
  // the start of a line, so indented nested structs are not collected on their own.
  static const std::regex head(R"(\nstruct (\w+) \{)");
  std::map<std::string, long> consts;
  std::vector<std::pair<std::string, std::string>> structs;
  // Constants and struct bodies are gathered from all headers before any struct is parsed, so the
  // order of the headers does not matter for array sizes.
  for (const std::string& t : header_texts) {
    const std::string code = code_only(t);
    for (std::sregex_iterator it(code.begin(), code.end(), constant), end; it != end; ++it) {
      const std::string items = (*it)[1];
      for (std::sregex_iterator j(items.begin(), items.end(), item); j != end; ++j) consts[(*j)[1]] = std::stol((*j)[2]);
    }
    for (std::sregex_iterator it(code.begin(), code.end(), head), end; it != end; ++it) {
      const size_t open = static_cast<size_t>(it->position(0) + it->length(0));
      const size_t close = code.find("\n};", open);
      if (close != std::string::npos) structs.emplace_back((*it)[1], code.substr(open, close - open));
    }
  }
  record_layouts out;
  // Repeats until a pass adds nothing, since a record may contain one defined later. Each further
  // pass needs at least one new layout, so the loop ends; structs with unknown types are left out.
  for (bool grew = true; grew;) {
    grew = false;
    for (const auto& [name, body] : structs) {
      record_layout r;
      if (!out.count(name) && parse_struct(body, out, consts, r)) out[name] = r, grew = true;
    }
  }
  return out;
}

// Turns a byte offset into a field path such as a[1].b. The result is empty for an unknown type,
// for padding and for filler fields.
std::string named_field_at(const record_layouts& l, const std::string& t, size_t off) {
  auto it = l.find(t);
  if (it == l.end()) return "";
  for (const layout_field& f : it->second.fields) {
    size_t count = 1;
    for (size_t n : f.dims) count *= n;
    if (off < f.off || off >= f.off + f.size * count) continue;
    if (unnamed(f.name)) return "";
    // With dimensions 2 and 3, element 4 is split from the last dimension: 4 % 3 gives [1], then 4
    // / 3 = 1 gives [1] in front, so the index is [1][1].
    size_t k = (off - f.off) / f.size;
    const size_t rem = (off - f.off) % f.size;
    std::string idx;
    for (size_t d = f.dims.size(); d-- > 0;) {
      idx = "[" + std::to_string(k % f.dims[d]) + "]" + idx;
      k /= f.dims[d];
    }
    if (l.count(f.type)) {
      // The remainder is the offset inside one element, which the nested record resolves in turn.
      const std::string inner = named_field_at(l, f.type, rem);
      return inner.empty() ? "" : f.name + idx + "." + inner;
    }
    return f.name + idx;
  }
  return "";
}

std::vector<std::string> named_offset_reads(const std::string& path, const std::string& text, const record_layouts& l) {
  std::vector<std::string> out;
  if (starts(path, "common/recfile/records/")) return out;
  const std::string code = code_only(text);
  // The reader structs of the file: struct W { const R& r; ... }.
  static const std::regex reader(R"(struct (\w+)\s*\{\s*const\s+(\w+)\s*&)");
  std::map<std::string, std::string> readers;
  for (std::sregex_iterator it(code.begin(), code.end(), reader), end; it != end; ++it) readers[(*it)[1]] = (*it)[2];
  // result_at<T>(r, N), at<T>(r, N), F(r, N) ... and r.F(N) ...
  const auto skip_space = [&](size_t k) {
    while (k < code.size() && std::isspace(static_cast<unsigned char>(code[k]))) ++k;
    return k;
  };
  const auto word_end = [&](size_t k) {
    while (k < code.size() && ident_char(code[k])) ++k;
    return k;
  };
  // Starts from each opening parenthesis and reads the callee backwards and the arguments
  // forwards. Nested calls are covered because the search resumes one character later.
  for (size_t open = code.find('('); open != std::string::npos; open = code.find('(', open + 1)) {
    size_t e = open, b = open;
    bool templ = false;
    if (b > 0 && code[b - 1] == '>') {
      const size_t lt = code.rfind('<', b - 1);
      if (lt == std::string::npos || lt + 1 >= b - 1) continue;
      templ = true, e = b = lt;
    }
    while (b > 0 && ident_char(code[b - 1])) --b;
    const std::string name = code.substr(b, e - b);
    // A single-letter name counts only without template arguments; the templated names must be
    // result_at or at.
    const bool letter = !templ && name.size() == 1 && std::strchr("FSBUI", name[0]);
    if (!(templ && (name == "result_at" || name == "at")) && !letter) continue;
    std::string var, num;
    size_t k = skip_space(open + 1);
    if (b > 0 && code[b - 1] == '.') {  // r.F(N)
      if (!letter) continue;
      size_t v = b - 1;
      while (v > 0 && ident_char(code[v - 1])) --v;
      // In the member form the record variable stands before the dot, so the only argument is the
      // offset.
      var = code.substr(v, b - 1 - v);
      const size_t ne = word_end(k);
      num = code.substr(k, ne - k), k = skip_space(ne);
    } else {  // read(r, N)
      const size_t ve = word_end(k);
      var = code.substr(k, ve - k);
      k = skip_space(ve);
      if (k >= code.size() || code[k] != ',') continue;
      k = skip_space(k + 1);
      const size_t ne = word_end(k);
      num = code.substr(k, ne - k), k = skip_space(ne);
    }
    if (var.empty() || num.empty() || !std::all_of(num.begin(), num.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }) ||
        k >= code.size() || code[k] != ')')
      continue;
    // The declaration is looked up from the call backwards, so a variable declared after the call
    // is not considered.
    const std::string type = declared_record(code, var, b, l, readers);
    if (type.empty()) continue;
    const std::string field = named_field_at(l, type, std::stoul(num));
    // No name at this offset means padding or filler, where a numeric read is acceptable.
    if (field.empty()) continue;
    const size_t from = b > 0 && code[b - 1] == '.' ? b - 1 - var.size() : b;
    std::string shown = code.substr(from, k + 1 - from);
    // A call may span several lines; removing the newlines keeps each report on one.
    shown.erase(std::remove(shown.begin(), shown.end(), '\n'), shown.end());
    out.push_back(path + ":" + std::to_string(line_of(code, from)) + ": " + shown + " reads " + type + "." + field +
                  " by offset");
  }
  return out;
}

}  // namespace source_lint
