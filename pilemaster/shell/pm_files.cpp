/*
 * Turns a file number and folder number into a path and hands it to the af layer. An open reads
 * the installation line, derives the data root for project folders, builds the path, records the
 * settings in one shared struct and then opens the file. The record calls work on the af open
 * table and fall back to that open when their file is not there yet. They share the af layer's
 * current folder number, which a successful open changes.
 */
#include "pilemaster/shell/pm_files.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "common/afile/afile.h"
#include "pilemaster/dataset/pm_trace.h"
#include "pilemaster/screen/pm_form.h"
#include "platform/plat_file.h"
#include "platform/plat_path.h"
#include "platform/plat_text.h"

namespace pm {

namespace {

constexpr int kLineMax = 50;  // characters read of line 1 of KOBU.INI and CRDIR.DAT

wks_settings g_last;

// Line 1 of a text file, at most kLineMax characters, without its line end; false when the
// file cannot be opened.
bool line1(const std::string& win_path, std::string& out) {
  FILE* f = plat_fopen(win_path, "rb");
  if (!f) return false;
  char buf[kLineMax + 1] = {};
  // An empty file still counts as read: out becomes "" and the result is true.
  if (!plat_text_gets(buf, kLineMax + 1, f)) buf[0] = '\0';
  std::fclose(f);
  out = buf;
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return true;
}

// A data root without a drive letter stays on the installation's drive: a leading separator
// on the drive itself, a relative one in the installation folder (as the suite's settings
// chain anchors it), so that it never names a place off the drive.
std::string anchored(const std::string& root, const wks_settings& s) {
  if (root.empty()) return root;
  if (root.size() >= 2 && std::isalpha(static_cast<unsigned char>(root[0])) && root[1] == ':') return root;
  if (root[0] == '\\' || root[0] == '/') return s.drive + root;
  // With drive "C:" and folder "KOBU", the root "data\" becomes "C:\KOBU\data\".
  return s.drive + "\\" + s.folder + "\\" + root;
}

}  // namespace

const wks_settings& wks_last() { return g_last; }

bool wks_ini_parse(const std::string& line, std::string& drive, std::string& folder) {
  if (line.empty() || !std::isalpha(static_cast<unsigned char>(line[0]))) return false;
  drive = std::string(1, line[0]) + ":";
  // "C:\KOBU\" starts at index 2, skips the backslash, collects "KOBU\" and ends as "KOBU". A lone
  // "C" gives an empty folder and still true.
  size_t i = line.size() >= 2 ? 2 : line.size();
  while (i < line.size() && line[i] == '\\') ++i;
  folder.clear();
  while (i < line.size() && line[i] != '\n' && line[i] != '\r') folder += line[i++];
  if (!folder.empty() && folder.back() == '\\') folder.pop_back();
  return true;
}

std::string wks_path(int n, int b, const char* name, const wks_settings& s) {
  const char* file = af_name(n);
  char buf[512];
  // Root and "zd" are joined without a separator, so root must end in one: "C:\KOBU\" with b = 7
  // gives "C:\KOBU\zd007/" and the file name. The name argument has no effect here.
  if (b >= 1)
    plat_snprintf(buf, sizeof buf, "%szd%03d/%s", s.root.c_str(), b, file);
  else if (name)
    plat_snprintf(buf, sizeof buf, "%s/Zmast/%s", name, file);
  else
    plat_snprintf(buf, sizeof buf, "%s/%s/Zmast/%s", s.drive.c_str(), s.folder.c_str(), file);
  return buf;
}

int Wks_OPEN(int n, int b, int mode, const char* name) {
  const char* file = af_name(n);
  pm_trace("Wks_OPEN >0  zd%03d/%s   nam%s\n", b, file, name ? name : "(null)");
  wks_settings s;
  std::string line;
  if (!line1(plat_windows_dir() + "\\KOBU.INI", line) || !wks_ini_parse(line, s.drive, s.folder)) {
    // ksctl_write builds its folder from these two values, so they are set even when the open
    // fails.
    g_last.drive = std::string(1, plat_current_drive()) + ":";
    g_last.folder = "BRIXO";
    mbox_confirm(sj("イニシャライズ出来ません"));
    return -1;
  }
  if (b >= 1) {
    std::string root;
    line1(s.drive + "\\" + s.folder + "\\CRDIR.DAT", root);
    s.root = anchored(root, s);
    pm_trace("!Wks_OPEN! >0  %s/zd%03d/%s   nam%s\n", s.root.c_str(), b, file, name ? name : "(null)");
  } else {
    pm_trace("Wks_OPEN !!!0  zd%03d/%s  nam%s\n", b, file, name ? name : "(null)");
  }
  s.path = wks_path(n, b, name, s);
  // Stored before the open, so that a caller can name the path in its message when the open fails.
  g_last = s;
  pm_trace("Wks_open( %s )\n", s.path.c_str());
  if (mode != 0 && mode != 1) {
    pm_trace(sj("=== ERROR af_open(2) BNO[%d] NO[%d]=== ファイルオープン\n"), b, n);
    return 1;
  }
  const int r = af_open_path(n, b, mode, s.path.c_str());
  // Callers that must stay in their folder save af_bget() first and set it back afterwards.
  if (r == 0) af_bset(b);
  return r;
}

int32_t Wks_rcnt2(int n, const char* name) {
  const int b = af_bget();
  if (!af_no_valid(n) || !af_bno_valid(b)) return 0;
  // A failed open and an empty file both give 0; load_master therefore calls Wks_OPEN itself first
  // to tell them apart.
  if (!af_is_open(n, b) && Wks_OPEN(n, b, 0, name) != 0) return 0;
  return af_rcntb(n, b);
}

int32_t Wks_rcnt(int n) { return Wks_rcnt2(n, nullptr); }

int32_t Wks_readnb(int n, int b, int32_t r, void* buf, int32_t k, const char* name) {
  // The count is tested before the buffer: k = 0 with a null buffer gives -4.
  if (k < 1) return -4;
  if (!buf) return -6;
  if (!af_no_valid(n) || !af_bno_valid(b)) return -3;
  const int keep = af_bget();
  int32_t got = -3;
  if (af_is_open(n, b) || Wks_OPEN(n, b, 0, name) == 0) got = af_readnb(n, b, r, buf, k);
  // Restored on failure too, since the open may have made b current.
  af_bset(keep);
  return got;
}

int32_t Wks_writn(int n, int32_t r, void* buf, int32_t k, const char* name) {
  if (k < 1) return -4;
  if (!buf) return -6;
  const int b = af_bget();
  if (!af_no_valid(n) || !af_bno_valid(b)) return -3;
  if (!af_is_open(n, b) && Wks_OPEN(n, b, 0, name) != 0) return -3;
  // af_writn takes no folder number, so b has to be the current one.
  af_bset(b);
  return af_writn(n, r, buf, k);
}

int win_folder(char* buf) {
  if (buf) plat_snprintf(buf, 50, "%s", plat_windows_dir().c_str());
  return 0;
}

int copy_file(const char* source, const char* target) {
  if (!source || !target) return -1;
  return plat_file_copy(source, target) == 0 ? 0 : -1;
}

}  // namespace pm
