// The version-installation service on the platform's file seam.
#include "updater/verinst.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/plat_env.h"
#include "platform/plat_file.h"
#include "platform/plat_path.h"
#include "platform/plat_text.h"

namespace {

// In use means that an open for update fails with ETXTBSY, as it does for a program being run. Any
// other failure, a missing file or denied access among them, counts as not in use.
bool default_in_use(const std::string& win_path) {
  plat_file* f = plat_file_open(win_path, PLAT_UPDATE);
  if (f) {
    plat_file_close(f);
    return false;
  }
  return errno == ETXTBSY;
}

// ver_find_file and ver_install_file both ask through this pointer. It is never null, as
// ver_set_in_use puts the default back for a null argument.
ver_in_use_fn g_in_use = default_in_use;

// The shared folder when one is configured and sound: an existing folder outside the
// Windows folder.
std::string shared_dir() {
  const char* env = plat_env("KOBU_SHARED_DIR");
  if (!env || !*env) return "";
  const std::string dir = plat_utf8_to_cp932(env);
  if (dir.size() >= kVerText || !plat_is_dir(dir)) return "";
  const std::string host = plat_host_folder(dir), win = plat_host_folder(plat_windows_dir());
  // The added slash keeps a sibling out of the match: with /c/win as the Windows folder,
  // /c/win/sys is refused but /c/win2 is not.
  if (host.empty() || (!win.empty() && (host == win || host.rfind(win + "/", 0) == 0))) return "";
  return dir;
}

// The version of key in a manifest's text: lines "folder\name<TAB>version".
std::string manifest_version(const std::string& text, const std::string& key) {
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t tab = line.find('\t');
    // The whole key must match, case included, and the first matching line wins. The version is
    // all that follows the first tab.
    if (tab != std::string::npos && line.compare(0, tab, key) == 0 && tab == key.size())
      return line.substr(tab + 1);
  }
  return "";
}

}  // namespace

void ver_set_in_use(ver_in_use_fn fn) { g_in_use = fn ? fn : default_in_use; }

std::string ver_join(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  const char last = folder.back();
  return last == '\\' || last == '/' ? folder + name : folder + "\\" + name;
}

std::string ver_join_host(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// Tests the file first, then each folder between the release and it: for release /rel and path
// /rel/a/b/f, that is /rel/a and /rel/a/b. The release folder itself is not tested, and a path
// outside it gets only the file test.
bool ver_source_linked(const std::string& release, const std::string& src_dir, const std::string& name) {
  const std::string path = ver_join_host(src_dir, name);
  if (plat_host_is_symlink(path)) return true;
  std::string base = release;
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  if (path.compare(0, base.size() + 1, base + "/") != 0) return false;
  // Every folder below the release on the way to the file.
  for (size_t slash = path.find('/', base.size() + 1); slash != std::string::npos; slash = path.find('/', slash + 1))
    if (plat_host_is_symlink(path.substr(0, slash))) return true;
  return false;
}

// Returns -1, 0 or 1, comparing part by part as numbers, so "3.9" is earlier than "3.10".
int ver_compare(const std::string& a, const std::string& b) {
  // Parts of at most nine digits each; a part that is no number counts as 0.
  auto parts = [](const std::string& t) {
    std::vector<unsigned long> v;
    size_t pos = 0;
    while (pos <= t.size()) {
      size_t end = t.find('.', pos);
      if (end == std::string::npos) end = t.size();
      unsigned long n = 0;
      // Nine digits fit even a 32-bit unsigned long; further digits of the part are ignored.
      for (size_t i = pos; i < end && i < pos + 9 && t[i] >= '0' && t[i] <= '9'; ++i)
        n = n * 10 + static_cast<unsigned long>(t[i] - '0');
      v.push_back(n);
      pos = end + 1;
    }
    return v;
  };
  std::vector<unsigned long> x = parts(a), y = parts(b);
  // The shorter version is filled with zeros, which makes "3.1" and "3.1.0" equal.
  x.resize(std::max(x.size(), y.size()));
  y.resize(x.size());
  for (size_t i = 0; i < x.size(); ++i)
    if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
  return 0;
}

// An unreadable manifest and an unlisted key both give "", which ver_install_file takes as no
// version to compare.
std::string ver_release_version(const std::string& manifest_dir, const std::string& key) {
  std::string text;
  if (!plat_file_read_all_host(ver_join_host(manifest_dir, kVerManifest), text)) return "";
  return manifest_version(text, key);
}

std::string ver_installed_version(const std::string& install_dir, const std::string& key) {
  std::string text;
  if (!plat_file_read_all(ver_join(install_dir, kVerManifest), text)) return "";
  return manifest_version(text, key);
}

// The fallback names the step that failed, such as creating or renaming, for an errno without a
// flag of its own.
unsigned ver_errno_flags(int err, unsigned fallback) {
  switch (err) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return VIF_OUTOFSPACE;
    case EACCES:
    case EPERM:
      return VIF_ACCESSVIOLATION;
    case EROFS:
      return VIF_WRITEPROT;
    case ETXTBSY:
    case EBUSY:
      return VIF_FILEINUSE;
    case ENOMEM:
      return VIF_OUTOFMEMORY;
    default:
      return fallback;
  }
}

// dest_dir goes in as the proposed folder and is replaced by the shared one only when the file
// already lies there. cur_dir comes back empty when the resulting folder holds no such regular
// file.
unsigned ver_find_file(bool shared, const std::string& name, std::string& dest_dir,
                       std::string& cur_dir) {
  unsigned flags = 0;
  cur_dir.clear();
  if (shared) {
    const std::string dir = shared_dir();
    if (!dir.empty() && plat_is_regular(ver_join(dir, name))) dest_dir = dir;
  }
  if (plat_is_regular(ver_join(dest_dir, name))) {
    cur_dir = dest_dir;
    if (g_in_use(ver_join(cur_dir, name))) flags |= VFF_FILEINUSE;
  }
  // The length is only reported: both strings keep their full text.
  if (dest_dir.size() >= kVerText || cur_dir.size() >= kVerText) flags |= VFF_BUFFTOOSMALL;
  return flags;
}

// The checks that can refuse the file come before plat_file_begin, so a refusal leaves the target
// as it was. The content then goes to a pending file, which a failed read, write or sync discards
// and plat_file_commit puts in place. Returns 0 or the flag of the failing step.
unsigned ver_install_file(unsigned flags, const std::string& src_name,
                          const std::string& dst_name, const std::string& src_dir,
                          const std::string& dst_dir, const std::string& cur_dir,
                          const std::string& new_version, const std::string& cur_version,
                          std::string& tmp_name) {
  tmp_name.clear();
  if (plat_host_is_symlink(ver_join_host(src_dir, src_name))) return VIF_SRCLINK;
  plat_file* src = plat_file_open_host(ver_join_host(src_dir, src_name), PLAT_READ);
  if (!src) return VIF_CANNOTREADSRC;
  struct closer {
    plat_file* f;
    ~closer() { plat_file_close(f); }
  } src_guard{src};
  const std::string target = ver_join(dst_dir, dst_name);
  // Only a strictly later existing version stops the copy; an equal one is installed again. With
  // either version unknown, or cur_dir empty, nothing is compared.
  if (!(flags & VIFF_FORCEINSTALL) && !cur_dir.empty() && !new_version.empty() &&
      !cur_version.empty() && ver_compare(cur_version, new_version) > 0)
    return VIF_SRCOLD;
  if (plat_exists(target)) {
    // Only a plain file is replaced. errno is set by hand, as no failed call has left a cause
    // here.
    if (!plat_is_regular(target) || plat_is_symlink(target)) {
      errno = EEXIST;
      return VIF_CANNOTDELETE;
    }
    if (g_in_use(target)) return VIF_FILEINUSE;
  }
  const int64_t mtime = plat_file_mtime(src);
  plat_file* out = plat_file_begin(target);
  if (!out) return ver_errno_flags(errno, VIF_CANNOTCREATE);
  std::vector<char> buf(1 << 20);
  for (int64_t pos = 0;;) {
    const int64_t n = plat_file_pread(src, buf.data(), buf.size(), pos);
    if (n < 0) {
      // Saved because the discard may change errno, which is to leave here with the cause of the
      // failed read.
      const int e = errno;
      plat_file_discard(out);
      errno = e;
      return VIF_CANNOTREADSRC;
    }
    if (n == 0) break;
    if (plat_file_pwrite(out, buf.data(), static_cast<size_t>(n), pos) != n) {
      const int e = errno;
      plat_file_discard(out);
      errno = e;
      return ver_errno_flags(e, VIF_CANNOTCREATE);
    }
    pos += n;
  }
  // Set after the last write, which would move the time again. ver_info_lines then shows the
  // release's date for the installed file.
  if (mtime >= 0) plat_file_set_mtime(out, mtime);
  if (const int mode = plat_file_mode(src); mode >= 0) plat_file_set_mode(out, mode);
  // Synced before the commit, so that a late write error is still caught while the old target
  // stands.
  if (!plat_file_sync(out)) {
    const int e = errno;
    plat_file_discard(out);
    errno = e;
    return ver_errno_flags(e, VIF_CANNOTCREATE);
  }
  if (!plat_file_commit(out)) return ver_errno_flags(errno, VIF_CANNOTRENAME);
  return 0;
}
