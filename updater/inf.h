// The information file of a release (kobupatch.INF beside the installer): what to copy from
// where to where. Text in CP932, CR LF lines of at most 99 characters, sections [App],
// [Disks], [SrcDirs], [DstDirs], [Files] and [End] (headings in any case).
//
// The parse is strict: an unknown heading, a line or field longer than its limit, a table
// fuller than its limit, a line without its separators, a file item naming a disk or folder
// that no line defines, a text with control characters, a folder or file name that is not a
// plain relative path below its root (a leading \ or /, a drive letter, a UNC path, "."
// or ".." components, empty components), a missing or invalid Version key of [App], or no
// [End]: the file is not parsed and nothing is copied.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr size_t kInfBytes = 81920;   // bytes read of the file
constexpr size_t kInfLine = 99;       // characters of a line
constexpr size_t kInfDisks = 30, kInfDirs = 50, kInfFiles = 1024;  // entries of the tables
constexpr size_t kInfAppName = 39, kInfDiskLabel = 51, kInfFolder = 259, kInfLabel = 31,
                 kInfName = 55;       // characters of the fields

enum inf_state { INF_NONE, INF_APP, INF_DISKS, INF_SRCDIRS, INF_DSTDIRS, INF_FILES, INF_END = 7 };

struct inf_disk {
  int32_t number = 0;
  std::string label;
};
struct inf_dir {
  int32_t number = 0;
  std::string folder;  // relative to the source or install folder; "." for that folder
};
struct inf_item {
  std::string label;   // shown while the file is copied
  int32_t disk = 0, src_dir = 0;
  std::string src_name;
  int32_t dst_dir = 0;
  std::string dst_name;
  int32_t shared = 0;  // 1: a file shared by several applications
};

struct inf_info {
  int state = INF_NONE;
  std::string app_name;  // caption of every dialog
  std::string version;   // [App] Version: the version text of the release
  std::vector<inf_disk> disks;
  std::vector<inf_dir> src_dirs, dst_dirs;
  std::vector<inf_item> files;
  std::string fault;     // why the text was not parsed (UTF-8 for the run log), "" when it was
};

// Removes leading and trailing blanks and tabs.
std::string_view trim_blanks(std::string_view s);
// The decimal digits at the start of s (0 when it does not begin with one), wrapping at 16 bits.
uint16_t parse_u16(std::string_view s);
// Why text is no plain relative path below a root ("" when it is): a folder may have several
// components ("wsr", "zmast\m1") or be "."; a name is one component.
std::string inf_path_fault(std::string_view cp932, bool folder);

// Parses text into info (emptied first): 1 when [End] was reached and everything checked,
// 0 otherwise (info.fault says why).
int inf_parse(inf_info& info, std::string_view text);
// 0 parsed, 1 no memory for the text, 2 the file cannot be opened (host path), 3 not parsed.
int inf_load(inf_info& info, const std::string& host_path);

// The texts of file item i: its disk's label, its source and destination folders. false when
// i is no item.
struct inf_item_texts {
  std::string label, disk_label, src_folder, src_name, dst_folder, dst_name;
  int32_t shared = 0;
};
bool inf_item_get(const inf_info& info, size_t i, inf_item_texts& out);
