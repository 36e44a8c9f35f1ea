#include "common/window/win_dialogs.h"

#include <cstring>

#include "common/window/win_slot.h"
#include "toolkit/dialog.h"
#include "toolkit/plat_msgbox.h"
#include "platform/plat_path.h"
#include "platform/plat_script.h"
#include "platform/plat_text.h"

// Texts of the templates in common/window/dialogs (generated at configure time).
const std::vector<const char*>& win_dialog_texts();

namespace {

constexpr size_t kPathMax = 259;  // longest path the open-file dialog takes

enum { ID_FOLDER = 1088, ID_FILES = 1120, ID_DIRS = 1121, ID_NAME = 1152, ID_TYPE = 1136 };

std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Wildcard match without regard to ASCII case: '*' any run, '?' one byte.
bool wild(const char* p, const char* s) {
  if (!*p) return !*s;
  if (*p == '*') return wild(p + 1, s) || (*s && wild(p, s + 1));
  if (!*s) return false;
  if (*p != '?' && *p != *s) return false;
  return wild(p + 1, s + 1);
}

bool matches(const std::string& patterns, const std::string& name) {
  if (patterns.empty()) return true;
  std::string n = lower(name);
  size_t start = 0;
  while (start <= patterns.size()) {
    size_t semi = patterns.find(';', start);
    if (semi == std::string::npos) semi = patterns.size();
    std::string p = lower(patterns.substr(start, semi - start));
    if (p == "*.*" || wild(p.c_str(), n.c_str())) return true;
    start = semi + 1;
  }
  return false;
}

bool is_sep(char c) { return c == '\\' || c == '/'; }

bool has_drive(const std::string& p) {
  return p.size() >= 2 && p[1] == ':' &&
         ((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z'));
}

// A folder path in the form the dialog shows: "X:\" for a drive's top, "X:\a\b" below it,
// back slashes only, "." and ".." resolved (never above the drive). A path without a drive
// is taken on the current drive, from its top.
std::string folder_form(const std::string& path) {
  std::string drive = has_drive(path) ? path.substr(0, 2) : std::string(1, plat_current_drive()) + ":";
  if (drive[0] >= 'a' && drive[0] <= 'z') drive[0] = static_cast<char>(drive[0] - 'a' + 'A');
  std::string rest = has_drive(path) ? path.substr(2) : path;
  std::vector<std::string> parts;
  size_t i = 0;
  while (i < rest.size()) {
    // Split at separators; the trail byte of a double-byte character is no separator.
    std::string part;
    while (i < rest.size() && !is_sep(rest[i])) {
      if (plat_is_lead_byte(static_cast<unsigned char>(rest[i])) && i + 1 < rest.size()) part += rest[i++];
      part += rest[i++];
    }
    ++i;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  std::string out = drive + "\\";
  for (size_t k = 0; k < parts.size(); ++k) out += (k ? "\\" : "") + parts[k];
  return out;
}

bool at_drive_top(const std::string& folder) { return folder.size() == 3; }

std::string join(const std::string& folder, const std::string& leaf) {
  return at_drive_top(folder) ? folder + leaf : folder + "\\" + leaf;
}

// What a typed name names: a path with a drive or from the top as it stands, anything else
// within the shown folder.
std::string typed_path(const std::string& folder, const std::string& name) {
  if (has_drive(name)) return name;
  if (!name.empty() && is_sep(name[0])) return folder.substr(0, 2) + name;
  return join(folder, name);
}

// The folder the dialog opens in: the one handed in, or the nearest existing one above it;
// the current drive's top when none is given.
std::string start_folder(const std::string& given) {
  std::string f = folder_form(given);
  while (!at_drive_top(f) && !plat_is_dir(f)) f = folder_form(f + "\\..");
  return f;
}

struct open_state {
  std::string folder;  // always in folder_form
  std::vector<std::pair<std::string, std::string>> filters;
  std::string pattern;  // a typed wildcard pattern in place of the type's, until the type changes
  std::string chosen;
};

void refill(dlg_box& b, open_state& st) {
  b.set_text(ID_FOLDER, st.folder);
  b.clear_items(ID_DIRS);
  b.clear_items(ID_FILES);
  if (!at_drive_top(st.folder)) b.add_item(ID_DIRS, "..");
  int t = b.sel(ID_TYPE);
  std::string pattern = !st.pattern.empty() ? st.pattern
                        : t >= 0 && t < static_cast<int>(st.filters.size()) ? st.filters[t].second
                                                                            : "";
  for (const auto& name : plat_list_dir(st.folder)) {
    if (plat_is_dir(join(st.folder, name)))
      b.add_item(ID_DIRS, name);
    else if (matches(pattern, name))
      b.add_item(ID_FILES, name);
  }
}

}  // namespace

void win_dialogs_load() {
  static bool done = false;
  if (done) return;
  done = true;
  for (const char* text : win_dialog_texts()) {
    std::string err;
    if (!dlg_register_template_text(text, &err)) plat_fail(err);
  }
}

std::vector<std::pair<std::string, std::string>> file_filter_split(const char* filter) {
  std::vector<std::pair<std::string, std::string>> out;
  if (!filter || !*filter) return out;
  size_t len = std::strlen(filter);
  char sep = filter[len - 1];
  // The separator ends each string; the second byte of a double-byte character is no
  // separator. An empty string ends the list.
  std::vector<std::string> parts;
  std::string cur;
  for (size_t i = 0; i < len; ++i) {
    unsigned char c = static_cast<unsigned char>(filter[i]);
    if (plat_is_lead_byte(c) && i + 1 < len) {
      cur += filter[i];
      cur += filter[++i];
      continue;
    }
    if (filter[i] == sep) {
      if (cur.empty()) break;
      parts.push_back(cur);
      cur.clear();
    } else {
      cur += filter[i];
    }
  }
  for (size_t i = 0; i + 1 < parts.size(); i += 2) out.emplace_back(parts[i], parts[i + 1]);
  return out;
}

int file_open_dlg(int slot, const char* filter, char* folder, const char* name,
                  size_t folder_size) {
  (void)slot;
  win_dialogs_load();
  if (!folder || folder_size == 0) return 0;
  open_state st;
  st.folder = start_folder(std::string(folder, strnlen(folder, 255)));
  st.filters = file_filter_split(filter);
  // A filter text without a pattern offers no type: the list shows all files then.
  if (st.filters.empty()) st.filters.emplace_back(sj("すべてのファイル (*.*)"), "*.*");
  std::string initial = name ? std::string(name, strnlen(name, kPathMax)) : std::string();
  auto proc = [&](dlg_box& b, dlg_msg m, int id, int code) {
    if (m == DLG_INIT) {
      for (const auto& f : st.filters) b.add_item(ID_TYPE, f.first);
      b.set_sel(ID_TYPE, 0);  // filter index 1
      b.set_text(ID_NAME, initial);
      refill(b, st);
      b.set_focus(ID_NAME);
      return true;
    }
    if (m != DLG_COMMAND) return false;
    if (id == ID_TYPE && code == DLG_SELCHANGE) {
      st.pattern.clear();
      refill(b, st);
    } else if (id == ID_FILES && code == DLG_SELCHANGE && b.sel(ID_FILES) >= 0) {
      b.set_text(ID_NAME, b.item(ID_FILES)->items[b.sel(ID_FILES)]);
    } else if (id == ID_DIRS && code == DLG_SELCHANGE && b.sel(ID_DIRS) >= 0) {
      std::string d = b.item(ID_DIRS)->items[b.sel(ID_DIRS)];
      st.folder = folder_form(d == ".." ? st.folder + "\\.." : join(st.folder, d));
      refill(b, st);
    } else if (id == DLG_IDOK) {
      std::string n = b.text(ID_NAME, kPathMax);
      if (n.empty()) return true;
      if (n.find_first_of("*?") != std::string::npos) {
        // A pattern typed: the files shown follow it.
        st.pattern = n;
        refill(b, st);
        return true;
      }
      std::string path = typed_path(st.folder, n);
      if (plat_is_dir(path)) {
        // A folder typed: the dialog opens it.
        st.folder = folder_form(path);
        b.set_text(ID_NAME, "");
        refill(b, st);
      } else if (plat_is_regular(path)) {
        st.chosen = path;
        b.end(1);
      } else {
        std::string text = path + sj("\nファイルが見つかりません。\nファイル名を確認してください。");
        plat_message_box(text.c_str(), sj("ファイルを開く"), PLAT_MB_OK | PLAT_MB_ICONEXCLAMATION);
      }
    } else if (id == DLG_IDCANCEL) {
      b.end(0);
    }
    return true;
  };
  // Headless runs: "file <path>" chooses that path, "file cancel" cancels.
  int result = dlg_modal("FILEOPEN", [&](dlg_box& b, dlg_msg m, int id, int code) {
    if (m == DLG_INIT) {
      b.extra_verbs = {"file"};
      b.on_script = [&](dlg_box& box, const plat_action& a) {
        if (a.args.size() != 1)
          plat_fail("run script line " + std::to_string(a.line) +
                    ": \"file\" takes one path or cancel");
        if (a.args[0] == "cancel") {
          box.end(0);
        } else {
          st.chosen = plat_utf8_to_cp932(a.args[0]);
          box.end(1);
        }
      };
    }
    return proc(b, m, id, code);
  });
  if (result != 1) return 0;
  if (st.chosen.size() + 1 > folder_size || st.chosen.size() > kPathMax) return 0;
  std::memcpy(folder, st.chosen.c_str(), st.chosen.size() + 1);
  return 1;
}

int kanji_input(int slot, int n, char* buffer) {
  (void)slot;
  win_dialogs_load();
  if (!buffer) return 0;
  std::string dialog_buf(buffer, strnlen(buffer, 255));
  const int result = dlg_modal("101", [&](dlg_box& b, dlg_msg m, int id, int) {
    switch (m) {
      case DLG_INIT:
        b.set_text(1000, dialog_buf);
        b.set_focus(1000);
        dialog_buf.clear();
        return true;
      case DLG_COMMAND:
        if (id == DLG_IDOK) {
          dialog_buf = b.text(1000, 255);
          b.end(1);
        } else if (id == DLG_IDCANCEL) {
          // Esc leaves without reading, as the close box does: a form of text fields alone
          // could not be left otherwise.
          b.end(0);
        }
        return true;  // every other command is ignored
      case DLG_CLOSE:
      case DLG_RBUTTON:
        b.end(0);
        return true;
      default:
        return false;
    }
  });
  // OK takes what the edit holds, an emptied edit too (empty means empty).
  if (result == 1 && n >= 0) {
    // The first n bytes, cut before a double-byte character that would be split.
    size_t keep = plat_cp932_cut(dialog_buf.data(), dialog_buf.size(), static_cast<size_t>(n));
    std::memcpy(buffer, dialog_buf.data(), keep);
    buffer[keep] = '\0';
  }
  return result == 1 ? 0 : 1;
}
