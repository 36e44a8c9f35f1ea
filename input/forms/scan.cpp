// The text scanners of the form files and the line reader built on them.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "common/recfile/recfile.h"
#include "input/forms/forms.h"
#include "input/shell/shell.h"
#include "platform/plat_path.h"
#include "input/forms/text_lines.h"

namespace {

// Finds form files under the install folder and reads their text line by line and token by token.
// form_load resolves the path and reads the text, and warns the user when either step fails.
// form_lines then hands out one line at a time, and the form_tokens methods walk along a line with
// pos_, the number and letter ones built on the wv_ scanners. Token failures go through
// form_lines::fail, which keeps the first error with its line number; after that next_raw gives no
// more lines.
bool number_char(char c) { return (c >= '0' && c <= '9') || c == '.' || c == '-'; }
bool separator(char c) { return c == ',' || c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

// Returns the full length of the text plus one, which leaves 0 to mean that no closed pair of
// quotes was found in the first 256 characters. Only the copy is cut to out_size: for "abcde" with
// out_size 4 it stores abc and returns 6.
int wv_quoted(const char* line, char* out, size_t out_size) {
  if (out_size) out[0] = '\0';
  int open = -1;
  for (int i = 0; i < 256 && line[i]; ++i) {
    if (line[i] != '"') continue;
    if (open < 0) {
      open = i;
      continue;
    }
    const size_t len = static_cast<size_t>(i - open - 1);
    if (out_size) {
      const size_t keep = len < out_size - 1 ? len : out_size - 1;
      std::memcpy(out, line + open + 1, keep);
      out[keep] = '\0';
    }
    return static_cast<int>(len) + 1;
  }
  return 0;
}

// out must hold 64 bytes, 63 characters and the NUL. Anything before the number is skipped, and
// once it has begun only a separator ends it: a12x3,4 gives 123 and returns 5, the index of the
// comma.
int wv_number(const char* text, char* out) {
  int i = 0, n = 0;
  bool started = false;
  for (; text[i]; ++i) {
    const char c = text[i];
    if (number_char(c)) {
      started = true;
      if (n < 63) out[n++] = c;
    } else if (started && separator(c)) {
      break;
    }
  }
  out[n] = '\0';
  return i;
}

// A result of 0 can mean the first character or nothing found; the caller tells them apart by *out
// being NUL.
int wv_letter(const char* text, char* out) {
  for (int i = 0; text[i]; ++i) {
    if (text[i] == ' ' || text[i] == '\t' || text[i] == ',') continue;
    *out = text[i];
    return i;
  }
  *out = '\0';
  return 0;
}

// ---- Lines -----------------------------------------------------------------------------------
bool form_lines::next_raw(std::string& line, bool& had_break) {
  if (failed()) return false;
  while (pos_ < text_.size()) {
    size_t end = text_.find('\n', pos_);
    had_break = end != std::string_view::npos;
    if (!had_break) end = text_.size();
    std::string_view l = text_.substr(pos_, end - pos_);
    pos_ = had_break ? end + 1 : end;
    ++line_no_;
    // The carriage return goes before the length test, so both kinds of line end get the same
    // limit.
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    if (l.size() > max_) return fail("line longer than " + std::to_string(max_) + " characters");
    if (l.find('\0') != std::string_view::npos) return fail("NUL byte in the line");
    // Skipped lines have already been counted, so the line numbers in errors match the file.
    if (!l.empty() && l[0] == ':') continue;
    line.assign(l);
    return true;
  }
  return false;
}

bool form_lines::next(std::string& line) {
  bool brk;
  return next_raw(line, brk);
}

// The result is false in every case, so a reader can end with "return fail(...)".
bool form_lines::fail(const std::string& what) {
  if (error_.empty()) error_ = name_ + " line " + std::to_string(line_no_) + ": " + what;
  return false;
}

bool form_lines::missing(const char* what) {
  if (failed()) return false;
  // The error names the line after the last one read, where the missing text was expected.
  ++line_no_;
  fail(std::string(what) + " missing (end of file)");
  return false;
}

// ---- Tokens ----------------------------------------------------------------------------------
bool form_tokens::number(double& out, const char* what, double lo, double hi) {
  // A number never reaches into a quoted text after it.
  char buf[64];
  const size_t quote = line_.find('"', pos_);
  const std::string rest = line_.substr(pos_, quote == std::string::npos ? quote : quote - pos_);
  const int used = wv_number(rest.c_str(), buf);
  // A lone "-" or "." gets through wv_number, so at least one digit is required before the
  // conversion.
  bool digit = false;
  for (const char* p = buf; *p; ++p) digit |= (*p >= '0' && *p <= '9');
  if (!digit) return lines_.fail(std::string(what) + " missing");
  pos_ += static_cast<size_t>(used);
  const double v = std::strtod(buf, nullptr);
  if (!std::isfinite(v) || v < lo || v > hi)
    return lines_.fail(std::string(what) + " out of range (" + buf + ")");
  out = v;
  return true;
}

bool form_tokens::integer(int32_t& out, const char* what, int32_t lo, int32_t hi) {
  double v;
  // The range is tested before the cut: with hi 10, a 10.5 is refused although it would be cut to
  // 10. A value that passes fits the integer type.
  if (!number(v, what, lo, hi)) return false;
  out = static_cast<int32_t>(v);  // cut toward zero, as the integer conversion reads it
  return true;
}

bool form_tokens::int16(int16_t& out, const char* what, int16_t lo, int16_t hi) {
  int32_t v;
  if (!integer(v, what, lo, hi)) return false;
  out = static_cast<int16_t>(v);
  return true;
}

bool form_tokens::quoted(std::string& out, const char* what, size_t max) {
  const size_t open = line_.find('"', pos_);
  const size_t close = open == std::string::npos ? open : line_.find('"', open + 1);
  if (close == std::string::npos) return lines_.fail(std::string(what) + " missing (quoted text)");
  out = line_.substr(open + 1, close - open - 1);
  // The position moves past the closing quote even when the text then proves too long.
  pos_ = close + 1;
  if (out.size() > max)
    return lines_.fail(std::string(what) + " longer than " + std::to_string(max) + " bytes");
  return true;
}

bool form_tokens::file_name(std::string& out, const char* what, size_t max) {
  if (!quoted(out, what, max)) return false;
  if (!form_plain_name(out)) return lines_.fail(std::string(what) + " is not a plain file name");
  return true;
}

bool form_tokens::letter(char& out, const char* what) {
  const char* rest = line_.c_str() + pos_;
  const int at = wv_letter(rest, &out);
  if (!out) return lines_.fail(std::string(what) + " missing");
  pos_ += static_cast<size_t>(at) + 1;
  return true;
}

// Separators and colons are refused, so a name cannot lead into another folder or drive.
bool form_plain_name(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F || c == '\\' || c == '/' || c == ':') return false;
  return true;
}

// ---- Installed files -------------------------------------------------------------------------
std::string form_path(const char* folder, const std::string& leaf) {
  if (!form_plain_name(leaf)) return "";
  std::string path;
  if (std::strcmp(folder, "wsr") == 0) {
    // wsr_path is given the name without its ending, so the ending is checked and taken off here.
    if (leaf.size() < 3 || leaf.compare(leaf.size() - 3, 3, ".ws") != 0) return "";
    path = wsr_path(leaf.substr(0, leaf.size() - 3).c_str());
  } else if (std::strcmp(folder, "wvr") == 0) {
    path = wvr_path(leaf.c_str());
  } else {
    path = scr_path(leaf.c_str());
  }
  if (path.empty()) return "";
  char dir[300];
  wfc_install_dir(dir, sizeof dir);
  const std::string want = std::string(dir) + "\\" + folder;
  // The resolved path is compared with the wanted folder and leaf, so a path that came out
  // anywhere else gives an empty result.
  if (plat_path_leaf(path) != leaf || plat_path_parent(path) != want) return "";
  return path;
}

bool form_file_read(const std::string& path, std::string& out, std::string& why) {
  constexpr int64_t kMaxForm = 1 << 20;
  // A form is read once in a run and kept (it is loaded at every sheet and list that shows
  // it); read again when the file changed.
  bool opened = false;
  if (!path.empty() && plat_file_read_kept(path, out, &opened, static_cast<size_t>(kMaxForm))) return true;
  // opened tells a file that exists but is over the limit from one that could not be opened.
  why = opened && plat_file_size(path) > kMaxForm ? path + ": larger than 1 MB" : path + " error";
  return false;
}

bool form_load(const char* folder, const std::string& leaf, const char* prefix,
               std::string& path, std::string& text) {
  path = form_path(folder, leaf);
  std::string why;
  if (path.empty()) why = leaf + ": not a plain file name";
  else if (form_file_read(path, text, why)) return true;
  mbox_warn((prefix + why).c_str());
  return false;
}
