/*
 * Turns template text into an item_page in one forward pass. template_load reads the file and
 * hands its text to template_parse; template_parse_counted clears the record, checks the encoding
 * and runs a reader over it. The reader's steps share one line_reader position and one running
 * count of X runs, so they must go in the order counts, fields, page lines, data part. The fields
 * come first because each later run looks up its field by ordinal. Sizing the value buffers is a
 * separate step once the fields are known, and the row functions use what the parse left.
 */
#include "viewer/core/template.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/plat_file.h"
#include "platform/plat_path.h"
#include "platform/plat_text.h"
#include "viewer/core/read.h"

namespace {

// One byte less than the stored line, so a line copied into a zeroed page_line entry keeps a
// closing NUL.
constexpr size_t kReadBytes = PAGE_LINE_CHARS - 1;  // bytes one read of a line takes at most
// Nine digits stay below 2147483647, so strtol cannot overflow even where long has 32 bits.
constexpr size_t kNumberMax = 9;                    // characters of one definition number

// The file in reads of at most 239 bytes, as a line reader with a 240-byte buffer takes it:
// a read ends after its line end, or when the buffer is full. Line ends are dropped; CR LF
// counts as one line end.
class line_reader {
 public:
  explicit line_reader(std::string_view t) : t_(t) {}
  // The limit is tested before the line end is seen: a line of exactly 239 bytes leaves its line
  // end for the next call, which then returns an empty line. A CR without LF stays in the text.
  // line_ counts calls that returned something, so a 300-byte line advances it by two.
  bool next(std::string& out) {
    if (pos_ >= t_.size()) return false;
    out.clear();
    ++line_;
    while (pos_ < t_.size() && out.size() < kReadBytes) {
      const char c = t_[pos_++];
      if (c == '\n') return true;
      if (c == '\r' && pos_ < t_.size() && t_[pos_] == '\n') {
        ++pos_;
        return true;
      }
      out.push_back(c);
    }
    return true;
  }
  int line() const { return line_; }

 private:
  std::string_view t_;
  size_t pos_ = 0;
  int line_ = 0;
};

bool starts(const std::string& s, const char* w) { return s.compare(0, std::strlen(w), w) == 0; }
bool comment(const std::string& s) { return !s.empty() && s[0] == ':'; }

// Hands the code back so that a caller can report and return in one statement; err may be null.
int fail(tpl_error* err, int code, int line, const std::string& why) {
  if (err) *err = tpl_error{code, line, why};
  return code;
}

struct reader {
  item_page& p;
  line_reader in;
  tpl_counts& counts;
  tpl_error* err;
  // Not reset between page lines and data part: with 3 runs in the page lines, the first data run
  // is number 4 and belongs to the field with xord 4.
  int runs = 0;  // X runs so far, page lines first

  // Places run number `runs` (already counted) at (col, line) with its width and decimals on
  // the first field that carries the ordinal.
  void place(int32_t col, int32_t line, int width, int decimals) {
    // Hidden fields have xord 0 and never match, because runs is at least 1 here. If two fields
    // carry the same ordinal the first takes the run; if none does, the run stays counted but
    // places nothing.
    for (page_field& f : p.fld) {
      if (f.xord != runs || f.kind < FIELD_TEXT || f.kind > FIELD_INT16) continue;
      f.col = col;
      f.line = line;
      f.width = static_cast<int16_t>(width);
      f.decimals = static_cast<int16_t>(decimals);
      return;
    }
  }
  // The run from s[i] on: every following 'X' or '.'; returns its length.
  static size_t run_at(const std::string& s, size_t i, int& decimals) {
    // For "XXXX.XX" at i = 0, j ends at 7 and the point is at 4, so the length is 7 and decimals
    // is 7 - 4 - 1 = 2. Without a point find gives npos, which is not below j, and decimals is 0.
    size_t j = i + 1;
    while (j < s.size() && (s[j] == 'X' || s[j] == '.')) ++j;
    const size_t dot = s.find('.', i);
    decimals = dot < j ? static_cast<int>(j - dot - 1) : 0;
    return j - i;
  }

  int counts_read() {
    std::string s;
    int16_t* slot[2] = {&p.nfld, &p.per_row};
    long value[2] = {0, 1};
    int got = 0;
    while (got < 2 && in.next(s)) {
      if (comment(s)) continue;
      // A count is a number: a line of anything else is no template (junk, NUL bytes).
      char* end = nullptr;
      // Only the start of the line must be a number: text after the digits is ignored, while an
      // empty line is refused.
      value[got] = std::strtol(s.c_str(), &end, 10);
      if (end == s.c_str() || s.find('\0') != std::string::npos)
        return fail(err, TPL_NO_FIELDS, in.line(), got == 0 ? "the field count is not a number"
                                                            : "the records per row are not a number");
      ++got;
    }
    // A line that is missing is named by the line where it should stand.
    if (got < 2)
      return fail(err, TPL_NO_FIELDS, in.line() + 1, got == 0 ? "no field count: the file is empty"
                                                          : "the file ends after the field count");
    // Checked before the cast to int16_t, which would turn 65537 into a valid-looking 1. A count
    // of 0 is accepted and gives an empty table.
    if (value[0] < 0 || value[0] > PAGE_FIELDS_MAX)
      return fail(err, TPL_NO_FIELDS, in.line(), "field count out of range");
    *slot[0] = static_cast<int16_t>(value[0]);
    *slot[1] = static_cast<int16_t>(value[1] == 2 ? 2 : 1);
    if (got == 2 && value[1] != 1 && value[1] != 2)
      return fail(err, TPL_BAD_FIELDS, in.line(), "records per row is neither 1 nor 2");
    // The vector cannot report a failed allocation by a result, so the memory is tried first. A
    // count of 0 skips the probe, since a request for 0 bytes counts as failed.
    if (p.nfld > 0 && !view_alloc_probe(sizeof(page_field) * static_cast<size_t>(p.nfld)))
      return fail(err, TPL_NO_FIELDS, 0, "no memory for the field table");
    p.fld.assign(static_cast<size_t>(p.nfld), page_field{});
    return TPL_OK;
  }

  int fields_read() {
    std::string s;
    int n = 0;
    bool ddef = false;
    while (in.next(s)) {
      // Must be tested before "DDEF", which is also a prefix of this line.
      if (starts(s, "DDEFX")) {
        p.ddef_kind = DDEF_LIVE_ROWS;
        ddef = true;
        break;
      }
      if (starts(s, "DDEF")) {
        p.ddef_kind = DDEF_PICTURE;
        ddef = true;
        break;
      }
      if (comment(s)) continue;
      if (s.find('\0') != std::string::npos)
        return fail(err, TPL_BAD_FIELDS, in.line(), "a NUL byte in a field definition");
      // Keeps the index into fld below its size, which counts_read fixed.
      if (n >= p.nfld) return fail(err, TPL_BAD_FIELDS, in.line(), "more definitions than the count");
      long num[4] = {0, 0, 0, 0};
      size_t k = 0, from = 0;
      // A number counts only once its '.' is reached: "1.0.3.1." gives kind 1, aux 0, xord 3, left
      // 1, and anything after the last point is ignored. Numbers past the fourth are checked for
      // length and then dropped.
      for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '.') continue;
        if (i - from > kNumberMax)
          return fail(err, TPL_BAD_FIELDS, in.line(), "a number of 10 or more characters");
        const long v = std::strtol(s.substr(from, i - from).c_str(), nullptr, 10);
        if (k < 4) num[k] = v;
        ++k;
        from = i + 1;
      }
      page_field& f = p.fld[static_cast<size_t>(n++)];
      // The range test comes before the int16_t casts below, which would otherwise wrap silently;
      // aux has to pass it too.
      const auto small = [](long v) { return v >= -32768 && v <= 32767; };
      if (!small(num[0]) || !small(num[1]) || !small(num[2]) || !small(num[3]))
        return fail(err, TPL_BAD_FIELDS, in.line(), "a number beyond the field's range");
      f.kind = static_cast<int16_t>(num[0]);
      switch (f.kind) {
        case FIELD_TEXT:
          f.aux = static_cast<int32_t>(num[1]);
          f.xord = static_cast<int16_t>(num[2]);
          f.left = static_cast<int16_t>(num[3]);
          break;
        case FIELD_INT32: f.xord = static_cast<int16_t>(num[1]); break;
        case FIELD_FLOAT:
        case FIELD_INT16:
          f.xord = static_cast<int16_t>(num[1]);
          f.opt = static_cast<int16_t>(num[2]);
          break;
        // An unknown kind still uses up one definition but keeps xord 0, so it is never placed.
        default: break;
      }
      if (f.xord > 0) ++p.nfld_placed;
    }
    if (n != p.nfld) return fail(err, TPL_BAD_FIELDS, in.line(), "fewer definitions than the count");
    if (!ddef) return fail(err, TPL_BAD_FIELDS, in.line() + 1, "the file ends before its DDEF line");
    return TPL_OK;
  }

  int page_lines_read() {
    // The record starts with zeros here, and 0 is a valid column; the unused entries need the -1
    // that ends the list.
    p.bar_x.fill(-1);
    std::string s;
    while (in.next(s)) {
      if (comment(s)) continue;
      if (starts(s, "END") || starts(s, "HEND") || starts(s, "YEND") || starts(s, "TEND")) {
        p.end_kind = s[0] == 'E' ? END_SINGLE
                     : s[0] == 'H' ? END_LIST
                     : s[0] == 'Y' ? END_REPEAT
                                   : END_ACROSS;
        // Only TEND on a live item changes the kind, so DDEF_LIVE_COLS can be known no earlier
        // than this line.
        if (p.end_kind == END_ACROSS && p.ddef_kind == DDEF_LIVE_ROWS) p.ddef_kind = DDEF_LIVE_COLS;
        return TPL_OK;
      }
      const int32_t line = p.last_line + 1;
      if (line >= PAGE_LINES) return fail(err, TPL_BAD_LINES, in.line(), "more than 128 page lines");
      if (s.find('\0') != std::string::npos) return fail(err, TPL_BAD_LINES, in.line(), "a NUL byte in a page line");
      bool after_double = false;  // the character before was a double-byte one
      for (size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // A CP932 trail byte can have the value of 'X' or '|', so both bytes are stepped over
        // together.
        if (plat_is_lead_byte(c) && i + 1 < s.size()) {
          ++i;  // a double-byte character is text, whatever its second byte
          after_double = true;
          continue;
        }
        const bool text_before = after_double;
        after_double = false;
        // Each bar overwrites the one before, which leaves the last bar of all page lines.
        if (c == '|' && p.ddef_kind != DDEF_PICTURE) p.hdr_bar_x = static_cast<int32_t>(i);
        // A run begins at an 'X' after an ASCII character, followed by 'X' or '.'.
        if (c != 'X' || i == 0 || text_before || i + 1 >= s.size() ||
            (s[i + 1] != 'X' && s[i + 1] != '.'))
          continue;
        // Bytes above 127 that are no lead bytes, such as half-width katakana, count as text, so
        // an 'X' right after one begins no run.
        const unsigned char before = static_cast<unsigned char>(s[i - 1]);
        if (before < 1 || before > 127) continue;
        int dec = 0;
        const size_t len = run_at(s, i, dec);
        ++runs;
        ++counts.page_runs;
        place(static_cast<int32_t>(i), line, static_cast<int>(len), dec);
        // Blanked only after run_at has measured it; the stored line then has spaces where the
        // value goes and keeps its columns.
        std::memset(&s[i], ' ', len);
        i += len - 1;
      }
      std::array<char, PAGE_LINE_CHARS> stored{};
      std::memcpy(stored.data(), s.data(), s.size());
      p.page_line.push_back(stored);
      p.last_line = line;
      // Counted in bytes, so a double-byte character takes two columns, the same measure as the
      // field columns.
      if (static_cast<int32_t>(s.size()) > p.text_width) p.text_width = static_cast<int32_t>(s.size());
      p.width = p.text_width;
    }
    return fail(err, TPL_BAD_LINES, in.line() + 1, "the file ends before its END, HEND, TEND or YEND line");
  }

  int data_part_read() {
    std::string s;
    int32_t line = 0;
    bool ended = false;
    while (in.next(s)) {
      if (comment(s)) continue;
      if (starts(s, "END")) {
        ended = true;
        break;
      }
      if (s.find('\0') != std::string::npos) return fail(err, TPL_BAD_LINES, in.line(), "a NUL byte in the data part");
      // Starts again on each line, so bar_x is shared: a later data line overwrites the entries
      // from the first one on.
      int bars = 0;
      for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '|') {
          if (bars >= PAGE_BARS)
            return fail(err, TPL_BAD_LINES, in.line(), "more than 50 bars in a data line");
          p.bar_x[static_cast<size_t>(bars++)] = static_cast<int32_t>(i);
        } else if (c == 'X') {
          // Unlike in the page lines, a single 'X' is a run here, also in column 0 or after any
          // character. Nothing is blanked, since data lines are not stored.
          int dec = 0;
          const size_t len = run_at(s, i, dec);
          ++runs;
          ++counts.data_runs;
          place(static_cast<int32_t>(i), line, static_cast<int>(len), dec);
          i += len - 1;
        } else if (c == '-' && i + 1 < s.size() && s[i + 1] == '-' && i < PAGE_LINE_CHARS - 1) {
          size_t j = i;
          while (j < s.size() && s[j] == '-') ++j;
          if (p.nrule >= PAGE_RULES)
            return fail(err, TPL_BAD_LINES, in.line(), "more than 30 rules in the data part");
          // For "|----|" the rule gives x0 = 1 and x1 = 5. The columns are kept once for the whole
          // data part, so the last rule sets them, while each rule adds its own rule_row entry.
          p.rule_x0 = static_cast<int32_t>(i);
          p.rule_x1 = static_cast<int32_t>(j);
          p.rule_row[static_cast<size_t>(p.nrule++)] = line;
          i = j - 1;
        }
      }
      // A row ends after the field of the last run of this line while fields are left.
      if (runs != p.nfld_placed)
        for (page_field& f : p.fld)
          if (f.xord == runs) {
            // With three placed fields, all in the data part, and lines "XX|XX" and "XX", runs is
            // 2 after the first line and the field with xord 2 gets the break. After the second,
            // runs equals nfld_placed and no break is set.
            f.brk = 1;
            break;
          }
      ++line;
    }
    if (!ended) return fail(err, TPL_BAD_LINES, in.line() + 1, "the data part ends without its END line");
    counts.data_lines = line;
    // Three data lines give 2; an empty data part gives -1.
    p.rec_lines = static_cast<int16_t>(line - 1);
    return TPL_OK;
  }

  int read() {
    int rc = counts_read();
    if (rc == TPL_OK) rc = fields_read();
    if (rc == TPL_OK) rc = page_lines_read();
    if (rc != TPL_OK) return rc;
    // For a list or records across, this test has to wait until the data part has added its runs.
    // It compares with all definitions, hidden ones included.
    if (p.end_kind == END_SINGLE && runs > p.nfld)
      return fail(err, TPL_BAD_LINES, in.line(), "more X runs than fields");
    if (p.end_kind == END_LIST || p.end_kind == END_ACROSS) {
      rc = data_part_read();
      if (rc != TPL_OK) return rc;
      if (runs > p.nfld) return fail(err, TPL_BAD_LINES, in.line(), "more X runs than fields");
    }
    return TPL_OK;
  }
};

}  // namespace

// The output code and line capacity are saved across the reset, as the text does not supply them.
// After a refusal p may hold the parts read so far, so it is usable only on TPL_OK.
int template_parse_counted(item_page& p, std::string_view text, tpl_counts& c, tpl_error* err) {
  const int16_t code = p.code;
  const int16_t dnt_max = p.dnt_max;
  p = item_page{};
  p.code = code;
  p.dnt_max = dnt_max;
  c = tpl_counts{};
  if (err) *err = tpl_error{};
  // A byte that is not CP932 would change the page's text where it stands: refused whole.
  int line = 0;
  if (std::string why; plat_cp932_fault(text, line, why)) return fail(err, TPL_BAD_LINES, line, why);
  reader r{p, line_reader(text), c, err};
  return r.read();
}

int template_parse(item_page& p, std::string_view text, tpl_error* err) {
  tpl_counts c;
  return template_parse_counted(p, text, c, err);
}

std::string template_file_path(const std::string& dir, std::string_view name) {
  if (name.empty() || name == "." || name == ".." || dir.empty()) return {};
  for (const char c : name) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '\\' || c == '/' || c == ':' || u < 0x20 || u == 0x7F) return {};
  }
  // A CP932 trail byte can be 0x5C: such a name is refused with the rest (no installed name
  // has one).
  return dir + "\\" + std::string(name);
}

// When the file cannot be read p stays untouched; the reset happens only in the parse.
int template_load(item_page& p, const std::string& path, tpl_error* err) {
  std::string text;
  if (!plat_file_read_all(path, text)) return fail(err, TPL_NOT_FOUND, 0, "cannot be opened");
  return template_parse(p, text, err);
}

// The page lines fill rows top + 3 to top + 3 + last_line. For top 2, six page lines (last_line 5)
// and a list with a two-line record (rec_lines 1) the result is 2 + 3 + 5 + 1 = 11. A list adds at
// least one row, even for a one-line record.
int page_lines_last_row(const item_page& p, int top) {
  return top + 3 + p.last_line + (p.end_kind == END_LIST ? std::max<int>(p.rec_lines, 1) : 0);
}
// Rows count from 0: of 69 rows a list may reach row 66, other items row 68.
int page_lines_row_limit(const item_page& p, int rows) { return p.end_kind == END_LIST ? rows - 3 : rows - 1; }

// Only answers the question: item_buffers_alloc takes its line count as given and does not double
// it.
bool doubled_buffers(int16_t code) {
  return code == 57 || code == 60 || code == 133 || code == 134 || code == 313;
}

// All fields are probed before any buffer is sized, so a refusal leaves the existing buffers as
// they were. A text field of 40 lines asks for 4000 bytes, an int16 field for 80. Zero or negative
// lines skip the probe and size the buffers for 0 lines.
int item_buffers_alloc(item_page& p, int32_t lines) {
  if (lines < 0) lines = 0;
  for (const page_field& f : p.fld) {
    const size_t each = f.kind == FIELD_TEXT ? FIELD_TEXT_BYTES
                        : f.kind == FIELD_INT16 ? 2
                        : (f.kind == FIELD_INT32 || f.kind == FIELD_FLOAT) ? 4
                                                                           : 0;
    if (each && lines > 0 && !view_alloc_probe(each * static_cast<size_t>(lines)))
      return TPL_NO_BUFFERS;
  }
  page_buffers_size(p, lines);
  return TPL_OK;
}
