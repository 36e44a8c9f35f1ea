#include "platform/plat_ini.h"

#include <strings.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/plat_file.h"
#include "platform/plat_path.h"
#include "platform/plat_text.h"

namespace {

// A profile file larger than this is refused whole (never read in part, never rewritten).
constexpr size_t kMaxFile = size_t{64} << 20;

enum class Read { ok, missing, refused };

// The lines of a profile file, without their line ends.
Read read_lines(std::string_view win_file, std::vector<std::string>& lines) {
  // Read once in a run and kept: a later read looks at the file and reads it again only
  // when another program changed it; this process's writes keep what they wrote.
  std::string all;
  bool opened = false;
  if (!plat_file_read_kept(win_file, all, &opened, kMaxFile)) return opened ? Read::refused : Read::missing;
  size_t start = 0;
  for (size_t i = 0; i <= all.size(); ++i) {
    if (i == all.size() || all[i] == '\n') {
      if (i == all.size() && start == i) break;
      std::string line = all.substr(start, i - start);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
      start = i + 1;
    }
  }
  return Read::ok;
}

// Section name of a "[name]" line, or false.
bool section_of(const std::string& line, std::string& name) {
  std::string t = plat_trim(line);
  if (t.size() < 2 || t.front() != '[') return false;
  size_t close = t.find(']');
  if (close == std::string::npos) return false;
  name = plat_trim(t.substr(1, close - 1));
  return true;
}

bool key_of(const std::string& line, std::string& key, std::string& value) {
  size_t eq = line.find('=');
  if (eq == std::string::npos) return false;
  key = plat_trim(line.substr(0, eq));
  value = plat_trim(line.substr(eq + 1));
  return !key.empty();
}

bool same(std::string_view a, const std::string& b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// A value without the quotes around it.
std::string unquoted(const std::string& v) {
  if (v.size() >= 2 && ((v.front() == '"' && v.back() == '"') || (v.front() == '\'' && v.back() == '\'')))
    return v.substr(1, v.size() - 2);
  return v;
}

}  // namespace

std::string plat_profile_get_string(std::string_view section, std::string_view key,
                                    std::string_view def, std::string_view win_file) {
  std::vector<std::string> lines;
  if (read_lines(win_file, lines) != Read::ok) return std::string(def);
  bool in = false;
  for (const auto& line : lines) {
    std::string sec, k, v;
    if (section_of(line, sec)) {
      in = same(section, sec);
      continue;
    }
    if (in && key_of(line, k, v) && same(key, k)) {
      return unquoted(v);
    }
  }
  return std::string(def);
}

int plat_profile_get_int(std::string_view section, std::string_view key, int def,
                         std::string_view win_file) {
  std::string v = plat_profile_get_string(section, key, "\x01", win_file);
  if (v == "\x01") return def;
  char* end = nullptr;
  long n = std::strtol(v.c_str(), &end, 10);
  if (end == v.c_str()) return 0;
  if (n > 2147483647L) n = 2147483647L;
  if (n < -2147483647L - 1) n = -2147483647L - 1;
  return static_cast<int>(n);
}

bool plat_profile_write_strings(std::string_view section, const std::vector<plat_profile_entry>& entries,
                                std::string_view win_file) {
  std::vector<std::string> lines;
  // A file that exists but cannot be read whole is left as it is.
  if (read_lines(win_file, lines) == Read::refused) return false;
  bool changed = false;
  for (const plat_profile_entry& e : entries) {
    std::string entry = e.key + "=" + e.value;
    bool in = false, done = false;
    int sec_end = -1;  // index after the last line of the wanted section
    for (size_t i = 0; i < lines.size() && !done; ++i) {
      std::string sec, k, v;
      if (section_of(lines[i], sec)) {
        in = same(section, sec);
        if (in) sec_end = static_cast<int>(i) + 1;
        continue;
      }
      if (in) {
        if (key_of(lines[i], k, v) && same(e.key, k)) {
          if (unquoted(v) != e.value) {
            lines[i] = entry;
            changed = true;
          }
          done = true;  // a value held already needs no write
        } else if (!plat_trim(lines[i]).empty()) {
          sec_end = static_cast<int>(i) + 1;
        }
      }
    }
    if (!done) {
      if (sec_end < 0) {
        std::string head = "[";
        head.append(section).append("]");
        lines.push_back(std::move(head));
        lines.push_back(entry);
      } else {
        lines.insert(lines.begin() + sec_end, entry);
      }
      changed = true;
    }
  }
  if (!changed) return true;  // every value held already: the file is not written again
  // One whole-file write for them all: a failure keeps the old file.
  std::string text;
  for (const auto& l : lines) text += l + "\n";
  return plat_file_replace_text(win_file, text);
}

bool plat_profile_write_string(std::string_view section, std::string_view key,
                               std::string_view value, std::string_view win_file) {
  return plat_profile_write_strings(section, {{std::string(key), std::string(value)}}, win_file);
}
