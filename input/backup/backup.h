// The input program's project backup and restore, its file copy hook, the byte-pair encoding
// of backup files and the pile data transfer.
//
// A backup set is a folder zd%03d (the project's slot) in the folder the designer chose:
// KOBU.wbd lists the compressed size of every catalogue slot's work file, flp_<n><st|nd|th>.fld
// labels volume n, and NAME.DAT holds the byte-pair-encoded work file; a file that crosses a
// volume boundary goes on on the next volume under the same name. Volumes change at points
// fixed by the sizes and the volume capacity alone (chunks of 65,535 bytes; a new volume
// before a chunk once the current one holds the capacity), so that backup and restore meet.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/recfile/catalogue.h"

// ---- Byte pair encoding ------------------------------------------------------------------
// Blocks of at most 5000 bytes and 200 distinct byte values; in each, the most frequent pair
// of adjacent bytes (3 or more times) is replaced by an unused byte value while one is left.
// A block is its pair table, its packed size (2 bytes, high first) and its packed bytes.
inline constexpr int BPE_BLOCK = 5000;
inline constexpr int BPE_MAX_CHARS = 200;
inline constexpr int BPE_HASH = 4096;
inline constexpr int BPE_THRESHOLD = 3;

// Compress all of in, appended to out. Returns 0.
int bpe_compress(std::string_view in, std::string& out);
// Expand all of in, appended to out. 0, or -1 for damaged data (a pair table that does not end
// exactly at code 256, a packed size over 5000, a block cut short, a pair that refers to
// itself, a block expanding past 5000 bytes); why (when given) then names the fault.
int bpe_expand(std::string_view in, std::string& out, std::string* why = nullptr);
// The same from file src into file dst (replaced whole; unchanged on failure). 0 done, 1 src
// missing (nothing written), -1 src unreadable, damaged or dst not written (logged).
int bpe_compress_file(const char* src, const char* dst);
int bpe_expand_file(const char* src, const char* dst);

// ---- Backup set --------------------------------------------------------------------------
inline constexpr int64_t BK_CHUNK = 65535;
inline constexpr int64_t BK_FLOPPY = 1024000;         // volume capacity of a floppy disk
inline constexpr int64_t BK_FLOPPY_FREE = 1500000;    // at most this much free: a floppy
inline constexpr int64_t BK_CAPACITY_MAX = 4294967295;

// KOBU.wbd: 300 lines "%ld" (compressed sizes by catalogue slot), then the volume capacity the
// set was written with (a line that earlier sets lack; readers of 300 lines skip it).
struct wbd_set {
  int64_t size[WFC_SLOTS] = {};
  int64_t capacity = 0;  // 0: not recorded
};
// Parse the text of KOBU.wbd (LF or CR LF). 0, or -1 for a line that is not a number, a
// negative or overlarge size or capacity; why (when given) names the line.
int wbd_parse(std::string_view text, wbd_set& set, std::string* why = nullptr);
std::string wbd_text(const wbd_set& set);

// One stretch of a compressed file on one volume.
struct bk_segment {
  int slot = 0;         // catalogue slot
  int volume = 1;       // 1, 2, ...
  int64_t offset = 0;   // first byte within the compressed file
  int64_t length = 0;   // bytes on this volume (0: the file is only begun on this volume)
};
// Where every file of the set lies for a capacity (1 or more): in slot order, chunk by chunk.
std::vector<bk_segment> bk_volume_plan(const int64_t (&size)[WFC_SLOTS], int64_t capacity);
// Label name of volume n: "flp_1st.fld", "flp_2nd.fld", "flp_3th.fld", ...
std::string bk_label_name(int volume);

// Volume label file of folder: mode 1 writes it (1 written), mode 0 checks it (1 matching).
// 0 otherwise.
int disk_label(int mode, int volume, const char* folder);
// Free bytes of the drive of path (its root folder); "ディスクエラー" and 0 when unknown.
int64_t disk_free(const char* path);
// Tests replace the free-space query (nullptr: the file system's). Returns -1 for unknown.
using disk_free_fn = int64_t (*)(const char* path);
void disk_free_set(disk_free_fn fn);

// bk_open mode bits: read the source; create the target (emptied when it exists); create the
// target or append to it. 0 when every asked-for file opened, -1 (none left open) otherwise.
enum { BK_READ = 1, BK_CREATE = 2, BK_APPEND = 4 };
struct plat_file;
int bk_open(int mode, const char* src, const char* dst, plat_file** in, plat_file** out);

// Backup (mode non-zero: a = project folder, b = backup folder) or restore (0: a = backup
// folder, b = project folder) of the catalogued work files, under the hourglass. 0 done, -1
// cancelled or failed (the reason shown; the project folder is then as it was).
int backup_restore(int mode, const wfc_slot_rec* catalogue, const char* a, const char* b);
int proj_backup(const wfc_slot_rec* catalogue, const char* project, const char* backup);
int proj_restore(const wfc_slot_rec* catalogue, const char* backup, const char* project);

// File copy hook of the work-file layer: dst becomes a copy of src (written aside and moved
// into place). 0 done; -1 when src is missing or unreadable or dst cannot be made (nothing
// shown, no target made), or after "認識できない" (read error), "容量オーバー" (write error)
// or "メモリー不足" (each "[src]->[dst]"), with dst as it was.
int lz_file_copy(const char* src, const char* dst);

// ---- Pile data transfer ------------------------------------------------------------------
// FTPMAS2.DAT of the project named in WBUK.DAT (big-endian, converted) into SISIN_MAST records
// 0-5. 0 when copied; 1 when the project has no such file of six records (nothing copied);
// -1 when it cannot be read or SISIN_MAST cannot be written.
int pile_master_pull();
// The size entries of the pile list FTPIL from SISIN_MAST (values copied, sections of
// cast-in-place piles and the horizontal subgrade reaction derived). Returns 0; nothing is
// written when SISIN_MAST lacks its six records.
int pile_list_merge();
// Command 415: "転送しますか" and on Yes the image copy and the merge. Returns 0.
int pile_transfer();
// What the transfer tells the designer after the copy's result: that the project has no master
// to take, that it cannot be read, or that the pile list has no entry the values could go to
// (a box each); nothing when the values went into the pile list.
void pile_transfer_said(int pulled);

// ---- Binding -----------------------------------------------------------------------------
// Makes lz_file_copy and backup_restore the program's hooks of the record layer (through the
// input app's hook binding). Called once from the program's entry.
void backup_bind();
