// Work-file access of the pile master program: the af files of its folders, opened through the
// program's own rules on the af layer's open table (common/afile).
//
// Every open reads the settings again: line 1 of KOBU.INI in the Windows folder names the
// installation (drive letter, colon, backslashes, folder), line 1 of CRDIR.DAT there the data
// root. Folder 0 is the installation's master folder, "<drive>/<folder>/Zmast/<file>" (or
// "<name>/Zmast/<file>" for a folder name given); folder b >= 1 the project folder
// "<root>zd%03d/<file>". A file opened here stays in the af layer's open table, so that the af
// operations read and write it until it is closed; the twelfth open since the last sweep closes
// every open file first. Traces go to the standard output (pm_trace.h).
//
// The names are the calculation program's too (common/afile/afile.h), with another behaviour:
// they live in namespace pm.
#pragma once
#include <cstdint>
#include <string>

namespace pm {

// The settings of the last open: the installation drive ("C:"), its folder ("KOBU"), the data
// root (with its trailing separator) and the last path built.
struct wks_settings {
  std::string drive, folder, root, path;
};
const wks_settings& wks_last();

// Line 1 of KOBU.INI parsed: the drive is its first character and ":", the folder the rest from
// the third character on after any backslashes, to the line's end, a trailing backslash cut.
// false (nothing set) for a line that names no drive letter.
bool wks_ini_parse(const std::string& line, std::string& drive, std::string& folder);
// The path of af file n of folder b (name: a folder given for folder 0, or null).
std::string wks_path(int n, int b, const char* name, const wks_settings& s);

// Opens file n of folder b: mode 0 opens it (a missing file is created with a fresh header),
// 1 creates it anew. 0 opened; 1 not opened or created; 2 header not read; 3 new header not
// written; -1 no settings file (the box "イニシャライズ出来ません", the drive the current one and
// the folder "BRIXO").
int Wks_OPEN(int n, int b, int mode, const char* name);
// Record count of file n of the current folder, opening it first; 0 when it cannot be opened.
int32_t Wks_rcnt(int n);
int32_t Wks_rcnt2(int n, const char* name);
// Up to k records of file n of folder b from record r (-1 the header); the current folder is
// kept. Records read, -1 header, -2 bad record, -3 not opened, -4 k < 1, -6 null buffer.
int32_t Wks_readnb(int n, int b, int32_t r, void* buf, int32_t k, const char* name);
// k records of file n of the current folder from record r (r equal to the count or below -1
// appends; -1 the header). Records written, -1, -2 beyond the end, -3, -4, -6.
int32_t Wks_writn(int n, int32_t r, void* buf, int32_t k, const char* name);
// The Windows folder into buf (at least 50 bytes). 0.
int win_folder(char* buf);
// Copies a file over the target. 0, or -1.
int copy_file(const char* source, const char* target);

}  // namespace pm
