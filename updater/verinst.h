// The version-installation service of the installer: where a file goes and its installation,
// with the result flags of the original platform's service (values as documented there).
//
// A file is looked for in its destination folder, and a shared file also in the shared
// folder ($KOBU_SHARED_DIR, a Windows-style folder that must exist and lie outside the
// Windows folder), never in a system folder. It is installed by copying the source into a
// temporary file made in the destination folder (mkstemp), bringing it to the disk and
// renaming it over the target, so that a killed run leaves the old file or the new one. Its
// last-write time is the source's. The version data of a file comes from the release's
// sidecar manifest (kobupatch.VER beside the information file) and from the installation's
// copy of it; a file without an entry in either is not compared.
#pragma once
#include <string>

enum : unsigned {  // what the look-up found
  VFF_CURNEDEST = 0x1, VFF_FILEINUSE = 0x2, VFF_BUFFTOOSMALL = 0x4,
};
enum : unsigned {  // what the installation did or why it did not
  VIF_TEMPFILE = 0x1, VIF_MISMATCH = 0x2, VIF_SRCOLD = 0x4, VIF_DIFFLANG = 0x8,
  VIF_DIFFCODEPG = 0x10, VIF_DIFFTYPE = 0x20, VIF_WRITEPROT = 0x40, VIF_FILEINUSE = 0x80,
  VIF_OUTOFSPACE = 0x100, VIF_ACCESSVIOLATION = 0x200, VIF_SHARINGVIOLATION = 0x400,
  VIF_CANNOTCREATE = 0x800, VIF_CANNOTDELETE = 0x1000, VIF_CANNOTRENAME = 0x2000,
  VIF_CANNOTDELETECUR = 0x4000, VIF_OUTOFMEMORY = 0x8000, VIF_CANNOTREADSRC = 0x10000,
  VIF_CANNOTREADDST = 0x20000, VIF_BUFFTOOSMALL = 0x40000,
  // Not of the original service: the source is a link (its bytes may lie outside the
  // release), refused.
  VIF_SRCLINK = 0x80000000u,
};
enum : unsigned { VIFF_FORCEINSTALL = 0x1 };

constexpr size_t kVerText = 300;  // size of each output text (at most 299 characters)
constexpr const char kVerManifest[] = "kobupatch.VER";

// Joins a folder and a name with a backslash unless the folder ends with one (or with a
// slash, for host paths).
std::string ver_join(const std::string& folder, const std::string& name);
// The same for host folders, with a slash.
std::string ver_join_host(const std::string& folder, const std::string& name);

// Where file `name` goes: dest_dir (in: the application folder, out: the folder proposed) and
// cur_dir (the folder holding an existing copy, "" when none). Flags VFF_...
unsigned ver_find_file(bool shared, const std::string& name, std::string& dest_dir,
                       std::string& cur_dir);
// Installs src_dir\src_name (host folder) as dst_dir\dst_name (Windows folder); cur_dir
// names the existing copy's folder. new_version and cur_version are the version data of the
// source and of the existing copy ("" when unknown): an existing copy of a later version is
// kept (VIF_SRCOLD) unless the installation is forced. Flags VIF_... (0 when installed, or
// when the target holds the source's bytes already). tmp_name is emptied: no temporary file
// outlives the call, so VIF_TEMPFILE is never set. After a failed file operation errno holds
// its cause.
unsigned ver_install_file(unsigned flags, const std::string& src_name,
                          const std::string& dst_name, const std::string& src_dir,
                          const std::string& dst_dir, const std::string& cur_dir,
                          const std::string& new_version, const std::string& cur_version,
                          std::string& tmp_name);
// True when the source host file src_dir/name, or a folder between the release folder
// `release` and it, is a link: a release item that is one is refused.
bool ver_source_linked(const std::string& release, const std::string& src_dir, const std::string& name);
// Dotted version numbers compared part by part: negative, 0 or positive.
int ver_compare(const std::string& a, const std::string& b);
// The result flags of a failed file operation by its errno.
unsigned ver_errno_flags(int err, unsigned fallback);
// The version of a destination file ("" when unknown): from the release's manifest
// (manifest_dir, host) or the installation's (install_dir, Windows-style), by the
// destination folder and name as the information file names them.
std::string ver_release_version(const std::string& manifest_dir, const std::string& key);
std::string ver_installed_version(const std::string& install_dir, const std::string& key);

// Test seam: whether a file is in use (default: a program running from it, ETXTBSY).
using ver_in_use_fn = bool (*)(const std::string& win_path);
void ver_set_in_use(ver_in_use_fn fn);
