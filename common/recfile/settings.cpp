// Settings chain: KOBU_3.INI (Windows folder) -> CRDIR.DAT (installation) -> WBUK.DAT (data root).
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "common/recfile/claims.h"
#include "common/recfile/recfile.h"
#include "platform/plat_file.h"
#include "platform/plat_path.h"
#include "platform/plat_script.h"
#include "platform/plat_text.h"
#include "common/recfile/records/limits.h"

wfc_env_rec wfc_env = {"", "", "", "", 1, 0, 0};

namespace {

constexpr int kLine1Max = 49;      // characters read of line 1 of KOBU_3.INI
constexpr size_t kRootMax = 100;   // longest data root: room for "zd%03d\" and a file name
constexpr size_t kWinDirSize = 50; // the Windows folder's buffer

void copy_bounded(char* dst, size_t size, const char* src) {
  size_t n = std::strlen(src);
  if (n >= size) n = size - 1;
  std::memcpy(dst, src, n);
  dst[n] = '\0';
}

// Line 1 of a text file, at most max characters, with its line end removed. The file is
// read once in a run and kept (read again when another program changed it).
bool read_line1(const std::string& win_path, char* buf, int max) {
  std::string bytes;
  bool opened = false;
  buf[0] = '\0';
  if (!plat_file_read_kept(win_path, bytes, &opened)) return opened;  // opened, not read: no line
  if (bytes.empty()) return true;
  FILE* f = fmemopen(bytes.data(), bytes.size(), "rb");
  if (!f) return false;
  if (!plat_text_gets(buf, max + 1, f)) buf[0] = '\0';
  std::fclose(f);
  return true;
}

// A data root as the programs use it: one without a drive letter is anchored on the drive
// (a leading backslash) or in the installation folder (a relative one), so that its ".."
// resolve on the drive and never leave it.
std::string anchored_root(const char* root) {
  const auto letter = static_cast<unsigned char>(root[0]);
  if (std::isalpha(letter) && root[1] == ':') return root;
  if (root[0] == '\\' || root[0] == '/') return std::string(wfc_env.drive) + root;
  if (root[0] == '\0') return root;
  return std::string(wfc_env.drive) + "\\" + wfc_env.folder + "\\" + root;
}

}  // namespace

int wfc_windir(char* buf) {
  copy_bounded(buf, kWinDirSize, plat_windows_dir().c_str());
  return 0;
}

namespace {

// Why line 1 of the settings file names no installation folder ("" when it does).
std::string ini_line_fault(const std::string& ini, char* line) {
  if (!read_line1(ini, line, kLine1Max)) return ini + ": cannot be read (" + plat_error_text(errno) + ")";
  // The drive is the first character as it stands; an empty line or one that starts with a
  // control character is as good as no settings file.
  if (line[0] == '\0') return ini + ": its first line is empty";
  if (static_cast<unsigned char>(line[0]) < 0x20 || line[0] == 0x7F)
    return ini + ": its first line starts with a control character";
  return "";
}

// The installation folder that line 1 of the settings file names: after the drive and its
// backslashes, up to the line end, one trailing backslash dropped.
std::string install_folder_of(const char* line) {
  const size_t len = std::strlen(line);
  size_t i = len >= 2 ? 2 : len;
  while (i < len && line[i] == '\\') ++i;
  std::string folder;
  while (i < len && line[i] != '\n' && line[i] != '\r') folder += line[i++];
  if (!folder.empty() && folder.back() == '\\') folder.pop_back();
  return folder;
}

std::string ini_path() {
  char windir[kWinDirSize];
  wfc_windir(windir);
  return std::string(windir) + "\\KOBU_3.INI";
}

}  // namespace

std::string wfc_ini_fault() {
  char line[kLine1Max + 1] = {};
  const std::string ini = ini_path();
  if (std::string why = ini_line_fault(ini, line); !why.empty()) return why;
  const std::string crdir = std::string(1, line[0]) + ":\\" + install_folder_of(line) + "\\CRDIR.DAT";
  char root[kRootMax + 1] = {};
  if (!read_line1(crdir, root, kRootMax)) return crdir + ": cannot be read (" + plat_error_text(errno) + ")";
  return "";
}

int wfc_ini_read() {
  const std::string ini = ini_path();
  char line[kLine1Max + 1] = {};
  const std::string why = ini_line_fault(ini, line);
  if (!why.empty()) {
    plat_cause_note(why);
    wfc_env.drive[0] = plat_current_drive();
    wfc_env.drive[1] = ':';
    wfc_env.drive[2] = '\0';
    copy_bounded(wfc_env.folder, sizeof wfc_env.folder, "KOBU");
    mbox_warn(sj("イニシャライズ出来ません"));
    return -1;
  }
  wfc_env.drive[0] = line[0];
  wfc_env.drive[1] = ':';
  wfc_env.drive[2] = '\0';
  copy_bounded(wfc_env.folder, sizeof wfc_env.folder, install_folder_of(line).c_str());

  int result = 0;
  std::string crdir = std::string(wfc_env.drive) + "\\" + wfc_env.folder + "\\CRDIR.DAT";
  // Line 1 is read as far as wfc_root_set writes it, so that every root it accepts reads back.
  char root[kRootMax + 1] = {};
  if (read_line1(crdir, root, kRootMax)) {
    size_t n = std::strlen(root);
    if (n > 0 && root[n - 1] == '\n') root[--n] = '\0';
    if (n > 0 && root[n - 1] == '\r') root[--n] = '\0';
    const std::string anchored = anchored_root(root);
    if (anchored.size() > kRootMax) {
      comp_logf("%s: the data folder %s is too long once anchored\n", crdir.c_str(), anchored.c_str());
      plat_cause_note(crdir + ": the data folder " + anchored + " is too long");
      wfc_env.dataroot[0] = '\0';
      result = 1;
    } else {
      copy_bounded(wfc_env.dataroot, sizeof wfc_env.dataroot, anchored.c_str());
    }
  } else {
    plat_cause_note(crdir + ": cannot be read (" + plat_error_text(errno) + ")");
    wfc_env.dataroot[0] = '\0';
    result = 1;
  }
  plat_snprintf(wfc_env.scrdir, sizeof wfc_env.scrdir, "%s\\%s\\scr", wfc_env.drive, wfc_env.folder);
  return result;
}

void wfc_install_dir(char* buf, size_t size) {
  plat_snprintf(buf, size, "%s\\%s", wfc_env.drive, wfc_env.folder);
}

int wfc_root_set(const char* folder) {
  // The root must leave room for "zd%03d\" and a 15-character file name in 128-byte paths.
  if (!folder || std::strlen(folder) > kRootMax || anchored_root(folder).size() > kRootMax) {
    comp_logf("data folder name too long: %.*s...\n", static_cast<int>(kRootMax),
              folder ? folder : "");
    return -1;
  }
  char inst[128];
  wfc_install_dir(inst, sizeof inst);
  // The data root changes only once the settings chain names it.
  const std::string crdir = std::string(inst) + "\\CRDIR.DAT";
  if (!plat_file_replace_text(crdir, std::string(folder) + "\n")) {
    comp_logf("%s cannot be written: %s\n", crdir.c_str(), plat_error_text(errno).c_str());
    return -1;
  }
  const std::string mark = anchored_root(folder) + "\\KOBU.WBD";
  if (!plat_file_replace_text(mark, std::string(folder) + "\n" + std::to_string(wfc_env.project) + "\n"))
    comp_logf("%s cannot be written: %s\n", mark.c_str(), plat_error_text(errno).c_str());
  copy_bounded(wfc_env.dataroot, sizeof wfc_env.dataroot, anchored_root(folder).c_str());
  return 0;
}

const char* wfc_drive() { return wfc_env.drive; }
const char* wfc_folder() { return wfc_env.folder; }
const char* wfc_dataroot() { return wfc_env.dataroot; }
const char* wfc_scrdir() { return wfc_env.scrdir; }

bool wfc_project_valid(int n) {
  return (n >= PROJECT_FIRST && n <= PROJECT_LAST) || n == PROJECT_SCRATCH ||
         (n >= PROJECT_MASTER_FIRST && n <= PROJECT_MASTER_LAST);
}

bool wfc_project_dir(int n, char* buf, size_t size) {
  // Without a data root (no settings chain) a folder name would be relative to wherever the
  // program runs: no project folder.
  if (!wfc_project_valid(n) || wfc_env.dataroot[0] == '\0') return false;
  int k = plat_snprintf(buf, size, "%szd%03d", wfc_env.dataroot, n);
  return k > 0 && static_cast<size_t>(k) < size;
}

int16_t wfc_bukno(int16_t n) {
  std::string path = std::string(wfc_env.dataroot) + "WBUK.DAT";
  if (n == 0) {
    std::string bytes;
    bool opened = false;
    if (!plat_file_read_kept(path, bytes, &opened)) {
      if (!opened) return 1;
      bytes.clear();  // opened but not read: no number
    }
    char buf[30] = {};
    const size_t got = std::min<size_t>(bytes.size(), 29);
    std::memcpy(buf, bytes.data(), got);
    buf[got] = '\0';
    long v = std::strtol(buf, nullptr, 10);
    return static_cast<int16_t>(static_cast<uint16_t>(v & 0xFFFF));
  }
  // A failed write is not reported to the caller; the run log names it.
  if (!plat_file_replace(path, std::to_string(n)))
    comp_logf("%s cannot be written: %s\n", path.c_str(), plat_error_text(errno).c_str());
  return 1;
}

int wfc_ini_write(const char* text) {
  std::string line = text ? text : "";
  if (line.size() < 3) line = std::string(1, plat_current_drive()) + ":\\BRIXO";
  char windir[kWinDirSize];
  wfc_windir(windir);
  plat_mkdir(windir);
  return plat_file_replace_text(std::string(windir) + "\\KOBU_3.INI", line + "\n") ? 1 : 0;
}

int wfc_project_set(int16_t n) {
  if (!wfc_project_valid(n)) {
    comp_logf("project number %d is not a project folder\n", n);
    return -1;
  }
  // Streams still open belong to the previous project: close them (writing their headers).
  wfc_closeall();
  // A save of this folder that a killed run left unfinished is finished (or dropped) first.
  char dir[160];
  const bool named = wfc_project_dir(n, dir, sizeof dir);
  if (named) wfc_folder_settle(dir);
  wfc_env.project = n;
  wfc_env.open_streams = 0;
  for (int i = 0; i < WFC_SLOTS; ++i) wfc_setfile(i);
  // Copies and results claimed before the machine last started are checked before any file or
  // bit is trusted.
  if (!named) return 0;
  const int copies = copies_settle(dir);
  return claims_settle(dir) != 0 ? -1 : copies;
}
