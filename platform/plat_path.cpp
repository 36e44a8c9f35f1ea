#include "platform/plat_path.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <unordered_set>

#include "platform/plat_env.h"
#include "platform/plat_file.h"
#include "platform/plat_text.h"

namespace {

std::string default_root() {
  if (const char* r = plat_env("KOBU_ROOT"); r && *r) return r;
  if (const char* x = plat_env("XDG_DATA_HOME"); x && *x) return std::string(x) + "/kobu";
  if (const char* h = plat_env("HOME"); h && *h) return std::string(h) + "/.local/share/kobu";
  return "/tmp/kobu";
}

bool is_sep(char c) { return c == '\\' || c == '/'; }

// Index of the first separator of p at or after i (p.size() when none). The trail byte of a
// CP932 double-byte character may be 0x5C ("ソ", "表"): it is part of the name, not a separator.
size_t next_sep(std::string_view p, size_t i) {
  while (i < p.size() && !is_sep(p[i]))
    i += (plat_is_lead_byte(static_cast<unsigned char>(p[i])) && i + 1 < p.size()) ? 2 : 1;
  return i < p.size() ? i : p.size();
}

// Index of the last separator of p, or npos.
size_t last_sep(std::string_view p) {
  size_t last = std::string_view::npos;
  for (size_t i = next_sep(p, 0); i < p.size(); i = next_sep(p, i + 1)) last = i;
  return last;
}

// Listings of folders whose entries were matched without regard to case, kept while the
// folder is unchanged (same inode, same modification time). A listing is kept only when the
// folder's modification time lies before the clock tick in which it was read: a change
// after the read then always gives the folder a later time, so a kept listing is never stale.
struct dir_listing {
  std::string dir;
  dev_t dev = 0;
  ino_t ino = 0;
  timespec mtime{};
  std::vector<std::string> names;
};
struct listing_cache {
  static constexpr size_t kKept = 8;
  std::vector<dir_listing> kept;
  size_t next = 0;  // the entry replaced next once kKept are held
  dir_listing fresh;  // a listing that may not be kept
};

// Folders below the root found to be folders all the way from their drive's folder (host
// paths), and the links refused: a path through a sound folder is checked without a system
// call.
struct folder_checks {
  static constexpr size_t kKept = 512;  // sound folders remembered at most (then afresh)
  std::unordered_set<std::string> sound;
  std::unordered_set<std::string> said;  // links already said on the standard error
  std::string refused;                   // Windows-style name of the last link refused
};

// The module's state: the root folder, the current drive, the folder listings and checks.
struct path_state {
  std::string root;
  char drive = 0;
  listing_cache listings;
  folder_checks checks;
};
path_state g_path;

void init() {
  if (g_path.root.empty()) g_path.root = default_root();
  if (!g_path.drive) {
    const char* d = plat_env("KOBU_DRIVE");
    g_path.drive = (d && std::isalpha(static_cast<unsigned char>(d[0])))
                       ? static_cast<char>(std::toupper(static_cast<unsigned char>(d[0])))
                       : 'C';
  }
}

bool same_time(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }
bool before(const timespec& a, const timespec& b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// The entries of folder dir, nullptr when it cannot be read.
const std::vector<std::string>* listing(const std::string& dir) {
  const std::string d = dir.empty() ? "." : dir;
  struct stat st;
  if (stat(d.c_str(), &st) != 0) return nullptr;
  for (const dir_listing& l : g_path.listings.kept)
    if (l.dir == d && l.dev == st.st_dev && l.ino == st.st_ino && same_time(l.mtime, st.st_mtim))
      return &l.names;
  timespec now{};
  clock_gettime(CLOCK_REALTIME_COARSE, &now);
  DIR* h = opendir(d.c_str());
  if (!h) return nullptr;
  dir_listing l{d, st.st_dev, st.st_ino, st.st_mtim, {}};
  while (dirent* e = readdir(h)) l.names.emplace_back(e->d_name);
  closedir(h);
  if (!before(st.st_mtim, now)) {
    g_path.listings.fresh = std::move(l);
    return &g_path.listings.fresh.names;
  }
  for (dir_listing& k : g_path.listings.kept)
    if (k.dir == d) {
      k = std::move(l);
      return &k.names;
    }
  if (g_path.listings.kept.size() < listing_cache::kKept) {
    g_path.listings.kept.push_back(std::move(l));
    return &g_path.listings.kept.back().names;
  }
  dir_listing& slot = g_path.listings.kept[g_path.listings.next];
  g_path.listings.next = (g_path.listings.next + 1) % listing_cache::kKept;
  slot = std::move(l);
  return &slot.names;
}

// Find an entry of dir equal to name without regard to ASCII case; exact spelling first
// (unless known to be missing). *missing is set when dir has no such entry.
std::string match_entry(const std::string& dir, const std::string& name, bool exact_missing, bool* missing) {
  struct stat st;
  const std::string exact = dir.empty() ? name : dir + "/" + name;
  if (!exact_missing && lstat(exact.c_str(), &st) == 0) return name;
  *missing = true;
  const std::vector<std::string>* names = listing(dir);
  if (!names) return name;
  const std::string* best = nullptr;
  for (const std::string& n : *names) {
    // Several spellings: take the smallest, so that the choice is stable.
    if (strcasecmp(n.c_str(), name.c_str()) == 0 && (!best || n < *best)) best = &n;
  }
  if (!best) return name;
  *missing = false;
  return *best;
}

// The path of base and comps[0, n) as spelled.
std::string joined(const std::string& base, const std::vector<std::string>& comps, size_t n) {
  std::string out = base;
  for (size_t k = 0; k < n; ++k) out = out.empty() ? comps[k] : out + "/" + comps[k];
  return out;
}

// Host path of base and comps, each existing component found without regard to case. Most
// paths exist as spelled: the longest prefix that does is found with one lstat each from the
// end (one in all for an existing path), and only the components after it are matched
// against their folder's entries. Once a component has no entry, those below it are kept as
// spelled (nothing exists there to match).
std::string resolve(const std::string& base, const std::vector<std::string>& comps, size_t kept_up) {
  struct stat st;
  size_t exact = comps.size();
  bool looked = false;  // the prefix of exact + 1 components was looked up
  while (exact > kept_up) {
    const std::string p = joined(base, comps, exact);
    if (!p.empty() && lstat(p.c_str(), &st) == 0) break;
    looked = true;
    --exact;
  }
  std::string out = joined(base, comps, exact);
  bool missing = false;
  for (size_t k = exact; k < comps.size(); ++k) {
    std::string comp = comps[k];
    if (!missing) {
      // The loop above found comps[exact] missing as spelled (when it looked).
      comp = match_entry(out, comps[k], k == exact && exact < comps.size() && looked, &missing);
    }
    out = out.empty() ? comp : out + "/" + comp;
  }
  if (out.empty()) out = base.empty() ? "." : base;
  return out;
}

// Windows-style name (CP932) of host path h below the root's drive folder base.
std::string windows_name(const std::string& base, const std::string& h) {
  std::string rest = h.substr(base.size());
  std::replace(rest.begin(), rest.end(), '/', '\\');
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(base.back())));
  return std::string(1, letter) + ":" + (rest.empty() ? "\\" : plat_utf8_to_cp932(rest));
}

// Refuses the link at host path h: remembered, said once, errno ELOOP.
void refuse(const std::string& base, const std::string& h) {
  folder_checks& c = g_path.checks;
  c.refused = windows_name(base, h);
  if (c.said.insert(h).second) {
    char target[4096];
    const ssize_t n = readlink(h.c_str(), target, sizeof target - 1);
    std::fprintf(stderr, "kobu: %s is a symbolic link%s%s%s: refused, the files stay inside the root folder %s\n",
                 plat_cp932_to_utf8(c.refused).c_str(), n > 0 ? " (to " : "",
                 n > 0 ? std::string(target, static_cast<size_t>(n)).c_str() : "", n > 0 ? ")" : "",
                 g_path.root.c_str());
  }
  errno = ELOOP;
}

// True when every folder of host path h from the drive's folder base down to h's parent
// (to h itself with whole) is a folder and no link. The deepest folder known sound ends the
// walk up; the ones below it are looked at once each. A folder that does not exist (or is
// no folder) ends the check: nothing below it can be reached.
bool folders_sound(const std::string& base, const std::string& h, bool whole) {
  folder_checks& c = g_path.checks;
  std::vector<size_t> ends;  // ends of the folder prefixes of h, deepest first
  if (whole) ends.push_back(h.size());
  for (size_t k = h.size(); k > base.size();) {
    k = h.rfind('/', k - 1);
    if (k == std::string::npos || k < base.size()) break;
    ends.push_back(k);
  }
  if (ends.empty() || ends.back() != base.size()) ends.push_back(base.size());
  size_t known = ends.size();  // index of the deepest sound folder (ends.size(): none)
  for (size_t i = 0; i < ends.size(); ++i)
    if (c.sound.count(h.substr(0, ends[i]))) {
      known = i;
      break;
    }
  if (c.sound.size() >= folder_checks::kKept) c.sound.clear();
  for (size_t i = known; i-- > 0;) {
    const std::string d = h.substr(0, ends[i]);
    struct stat st;
    if (lstat(d.c_str(), &st) != 0) return true;
    if (S_ISLNK(st.st_mode)) {
      refuse(base, d);
      return false;
    }
    if (!S_ISDIR(st.st_mode)) return true;
    c.sound.insert(d);
  }
  return true;
}

}  // namespace

const std::string& plat_root() {
  init();
  return g_path.root;
}

void plat_set_root(const std::string& host_dir) {
  g_path = path_state{};
  g_path.root = host_dir;
  init();
}

char plat_current_drive() {
  init();
  return g_path.drive;
}

std::string plat_windows_dir() { return std::string(1, plat_current_drive()) + ":\\WINDOWS"; }

namespace {

// Path text holds no NUL and no control characters (they are never part of a file name).
bool path_text_ok(std::string_view win) {
  return std::none_of(win.begin(), win.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F;
  });
}

}  // namespace

namespace {

std::string host_path(std::string_view win, bool folder) {
  init();
  if (!path_text_ok(win)) {
    errno = EINVAL;
    return std::string();
  }
  std::string base;
  size_t i = 0;
  if (win.size() >= 2 && win[1] == ':') {
    // Only a letter names a drive; "1:\KOBU" names no file, as on the original platform.
    if (!std::isalpha(static_cast<unsigned char>(win[0]))) {
      errno = EINVAL;
      return std::string();
    }
    base = g_path.root + "/" + static_cast<char>(std::tolower(static_cast<unsigned char>(win[0])));
    i = 2;
  } else if (!win.empty() && is_sep(win[0])) {
    base = g_path.root + "/" + static_cast<char>(std::tolower(static_cast<unsigned char>(g_path.drive)));
  }
  // Components below the base, ".." resolved lexically: it never climbs above the drive's
  // folder (as "C:\.." is "C:\"); in a relative path the leading ".." stay.
  std::vector<std::string> comps;
  size_t kept_up = 0;  // leading ".." of a relative path
  while (i < win.size()) {
    while (i < win.size() && is_sep(win[i])) ++i;
    size_t j = next_sep(win, i);
    if (j > i) {
      std::string comp(win.substr(i, j - i));
      if (comp == "..") {
        if (comps.size() > kept_up) {
          comps.pop_back();
        } else if (base.empty()) {
          comps.push_back(comp);
          ++kept_up;
        }
      } else if (comp != ".") {
        bool ascii = std::all_of(comp.begin(), comp.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        comps.push_back(ascii ? comp : plat_cp932_to_utf8(comp));
      }
    }
    i = j;
  }
  std::string out = resolve(base, comps, kept_up);
  if (!base.empty() && !folders_sound(base, out, folder)) return std::string();
  return out;
}

}  // namespace

std::string plat_host_path(std::string_view win) { return host_path(win, false); }
std::string plat_host_folder(std::string_view win) { return host_path(win, true); }

const std::string& plat_path_refused() { return g_path.checks.refused; }

std::string plat_error_text(int err) {
  if (err == ELOOP && !g_path.checks.refused.empty())
    return g_path.checks.refused + " is a symbolic link, refused";
  return std::strerror(err);
}

void plat_path_link_refused(std::string_view win) {
  const std::string h = host_path(win, false);
  const std::string& r = g_path.root;
  // Only a file below a drive's folder has a Windows name.
  if (h.size() < r.size() + 2 || h.compare(0, r.size(), r) != 0 || h[r.size()] != '/') return;
  refuse(h.substr(0, r.size() + 2), h);
}

void plat_path_checks_forget(const std::string& h) {
  std::unordered_set<std::string>& sound = g_path.checks.sound;
  for (auto it = sound.begin(); it != sound.end();)
    it = it->compare(0, h.size(), h) == 0 && (it->size() == h.size() || (*it)[h.size()] == '/') ? sound.erase(it)
                                                                                               : std::next(it);
}

std::string plat_host_path_as(std::string_view win_dir, std::string_view name) {
  if (name.empty() || name == "." || name == ".." || !path_text_ok(name) || next_sep(name, 0) != name.size())
    return std::string();
  const std::string dir = plat_host_folder(win_dir);
  if (dir.empty()) return dir;
  const bool ascii = std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  return dir + "/" + (ascii ? std::string(name) : plat_cp932_to_utf8(name));
}

void plat_private_dir(const std::string& host_dir) {
  // Most calls find it in place: one stat, no change.
  struct stat st;
  if (lstat(host_dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
      (st.st_mode & 07777) == 0700)
    return;
  std::error_code ec;
  std::filesystem::create_directories(host_dir, ec);
  chmod(host_dir.c_str(), 0700);
}

std::string plat_runtime_path(std::string_view name) {
  std::string dir = plat_root() + "/.kobu";
  plat_private_dir(dir);
  return dir + "/" + std::string(name);
}

bool plat_exists(std::string_view p) {
  struct stat st;
  return stat(plat_host_path(p).c_str(), &st) == 0;
}

bool plat_is_dir(std::string_view p) {
  struct stat st;
  return stat(plat_host_path(p).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool plat_is_regular(std::string_view p) {
  struct stat st;
  return stat(plat_host_path(p).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool plat_is_symlink(std::string_view p) {
  struct stat st;
  return lstat(plat_host_path(p).c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

int64_t plat_file_size(std::string_view p) {
  struct stat st;
  if (stat(plat_host_path(p).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return static_cast<int64_t>(st.st_size);
}

bool plat_remove(std::string_view p) {
  const std::string h = plat_host_path(p);
  return !plat_fault_call(PLAT_CALL_UNLINK) && !h.empty() && unlink(h.c_str()) == 0;
}

bool plat_mkdir(std::string_view p) {
  std::string h = plat_host_folder(p);
  if (plat_fault_call(PLAT_CALL_MKDIR) || h.empty()) return false;
  if (mkdir(h.c_str(), 0755) == 0) return true;
  // A folder already there is what was asked; otherwise mkdir's cause stands.
  const int err = errno;
  struct stat st;
  if (stat(h.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
  errno = err;
  return false;
}

bool plat_rmdir(std::string_view p) {
  const std::string h = plat_host_path(p);
  if (plat_fault_call(PLAT_CALL_RMDIR) || h.empty()) return false;
  plat_path_checks_forget(h);
  return rmdir(h.c_str()) == 0;
}

bool plat_rename(std::string_view from, std::string_view to) {
  const std::string f = plat_host_path(from);
  const std::string t = f.empty() ? f : plat_host_path(to);
  if (plat_fault_call(PLAT_CALL_RENAME) || t.empty()) return false;
  plat_path_checks_forget(f);
  plat_path_checks_forget(t);
  return std::rename(f.c_str(), t.c_str()) == 0;
}

std::vector<std::string> plat_list_dir(std::string_view p) {
  std::vector<std::string> names;
  const std::string h = plat_host_folder(p);
  DIR* d = h.empty() ? nullptr : opendir(h.c_str());
  if (!d) return names;
  while (dirent* e = readdir(d)) {
    std::string n = e->d_name;
    if (n == "." || n == "..") continue;
    names.push_back(plat_utf8_to_cp932(n));
  }
  closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}

std::string plat_path_leaf(std::string_view p) {
  size_t k = last_sep(p);
  return std::string(k == std::string_view::npos ? p : p.substr(k + 1));
}

std::string plat_path_parent(std::string_view p) {
  size_t k = last_sep(p);
  return k == std::string_view::npos ? std::string() : std::string(p.substr(0, k));
}
