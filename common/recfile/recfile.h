// Record-file layer: settings chain, work-file store, run logs and error register,
// projects and master sets, and the program hooks.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>
#include "common/recfile/catalogue.h"
#include "common/recfile/memtrace.h"

// ---- Settings chain ----------------------------------------------------------------------
struct wfc_env_rec {
  char drive[3];          // "C:"
  char folder[48];        // installation folder below the drive root
  char dataroot[128];     // prefix of every project folder, ends with a backslash
  char scrdir[128];       // "%s\%s\scr"
  int16_t project;        // current project number (initially 1)
  int16_t open_streams;   // streams open in the store (at most 8)
  uint8_t err_suppress;   // while non-zero the error register records nothing
};
extern wfc_env_rec wfc_env;

int wfc_ini_read();                  // 0, 1 without CRDIR.DAT, -1 without KOBU_3.INI
// Why the settings chain cannot be read, CP932 ("C:\WINDOWS\KOBU_3.INI: its first line is
// empty"); "" when KOBU_3.INI and CRDIR.DAT can be read. wfc_ini_read notes the same text
// as the run's cause when it refuses them.
std::string wfc_ini_fault();
int wfc_root_set(const char* folder);   // 0, -1 when the name is too long or CRDIR.DAT fails
int wfc_project_set(int16_t n);      // -1 for a number that names no project folder
const char* wfc_drive();
const char* wfc_folder();
const char* wfc_dataroot();
const char* wfc_scrdir();
int16_t wfc_bukno(int16_t n);
int wfc_ini_write(const char* text);
int wfc_windir(char* buf);           // buffer of at least 50 bytes
// Valid project-folder numbers: PROJECT_FIRST-PROJECT_LAST, the scratch copy PROJECT_SCRATCH,
// the master slots PROJECT_MASTER_FIRST-PROJECT_MASTER_LAST (records/limits.h).
bool wfc_project_valid(int n);
// Folder of project n: "<data root>zd%03d". false for a number that names no project folder,
// without a data root (the settings chain was not read), or when buf is too small.
bool wfc_project_dir(int n, char* buf, size_t size);
// Installation folder "%s\%s".
void wfc_install_dir(char* buf, size_t size);

// ---- Work-file store ---------------------------------------------------------------------
// A missing file is created whole with its header; a write over every record from record 0
// (a save) goes to a file beside the old one that replaces it when the slot is closed.
int wfc_open(int n);                 // 0 (also when n is not catalogued), -1 on failure
int wfc_closeall();                  // 0, -1 when a header or a save could not be written
// Every stream closed as wfc_closeall closes it, before another program may read (and write)
// the files, while this program goes on with the project: a file's handle and bytes are taken
// again at its next open only while it is the file it was (named, its length and change time
// as they were at the hand-over, which every write changes); one changed shortly before is
// let go. 0, -1 as for wfc_closeall.
int wfc_handover();
int32_t wfc_rcnt(int n);             // record count (0 for a file that does not open)
int32_t wfc_recsize(int n);          // record size; -1 outside 0-299
wfc_slot_rec* wfc_slot(int n);       // nullptr outside 0-299
// Read c records from r into buf. bufsize (when not 0) bounds the bytes written to buf.
// The bytes beyond the last whole piece of 32000 (total % 32000), -1 on failure.
int32_t wfc_read(int n, int32_t r, int32_t c, void* buf, size_t bufsize = 0);
// Write c records at r: total % 32000 as for wfc_read, -1 on failure.
int32_t wfc_writ(int n, int32_t r, int32_t c, const void* buf);
// How many changes this process has made to work files since it started: record writes,
// clears, removals, and slots set afresh (a project taken up among them). A reader that
// keeps values it read from work files reads them again when the count has moved. Changes by
// other processes are not counted.
uint32_t wfc_changes();
// Every record of file n when its stored record size is T's; empty otherwise.
template <class T>
std::vector<T> wfc_read_all(int n) {
  std::vector<T> out;
  const int32_t count = wfc_rcnt(n);
  if (count <= 0 || wfc_recsize(n) != static_cast<int32_t>(sizeof(T))) return out;
  out.resize(static_cast<size_t>(count));
  if (wfc_read(n, 0, count, out.data(), out.size() * sizeof(T)) < 0) out.clear();
  return out;
}
// Record r (0-based) of file n into a layout of `size` bytes. The file's record size and
// count are checked before anything is read; on any failure out is zeroed (never left with
// earlier contents). A wrong record size and a failed read are logged in the run log; a record
// beyond the file's count is not (callers ask for optional records).
enum wfc_get_rc : int {
  WFC_GET_OK = 0,
  WFC_GET_ABSENT = -1,   // r < 0 or r at or past the record count (or the file does not open)
  WFC_GET_SIZE = -2,     // the file's record size is not the layout's
  WFC_GET_FAILED = -3,   // the read itself failed (short file, I/O error)
};
wfc_get_rc wfc_get_raw(int n, int32_t r, void* out, size_t size);
// The typed form: record r of file n into out (zeroed unless WFC_GET_OK is returned).
template <class T>
wfc_get_rc wfc_get(int n, int32_t r, T& out) {
  static_assert(std::is_trivially_copyable_v<T>, "work-file records are plain bytes");
  return wfc_get_raw(n, r, &out, sizeof out);
}
// Entry e of a list file, numbered from 1 (0 and below name no entry): record e - 1.
template <class T>
wfc_get_rc wfc_get_entry(int n, int32_t e, T& out) {
  return wfc_get(n, e >= 1 ? e - 1 : -1, out);
}
int wfc_namelist(int n, char (*out)[9], int32_t max_entries);  // 0, -1 without a stream
int wfc_clear(int n);                // 0, -1 when the file stays
int wfc_ftn(const char* name);       // lowest number carrying the name, -1 when none does
int wfc_name_trim();                 // 0
int wfc_fclose(int n);               // 0, -1 when slot n has no stream
int wfc_remove(int n);               // 0 when the file was deleted, -1 otherwise
// The store's faults since the last wfc_fault_clear: the text of the latest ("<NAME>.DAT:
// <cause>", "" when none), whether a write or a save failed (a program then stops and leaves
// its completion bits clear), and the errno of the latest open that failed (0 when the file
// opened but its header was refused).
const char* wfc_fault();
bool wfc_write_failed();
int wfc_open_errno();
void wfc_fault_clear();
// Clears the completion bits `bits` of CCPM in the project folder and puts the file in place
// at once (with every other file written so far), before a run touches the files the bits
// claim. 0 on success (also when they were clear), -1 when CCPM cannot be written.
int wfc_done_clear(int32_t bits);
// Programs whose work files are all results they can make again (model generation, the
// engine) claim them instead of syncing them: while on, files other than CCPM are put in place
// without syncs, and writing the completion bits of CCPM first puts in place one synced claim
// naming every file changed since with its size and digest (claims.h; then the project folder,
// never the whole file system), so that a bit never rests on a file that a project opened after
// another boot has not found as claimed. A file made new that holds only its header is not
// claimed: lost, it opens as new again. Off by default (every file synced). Files written in
// place (a record changed where it stands) are not synced at their close: the program's end
// brings each to the disk once (under the rule, the claim names it).
void wfc_sync_at_bits(bool on);
// A work file that the program puts in place itself (written aside and renamed over it): true
// when it need not sync itself, since under the completion bits' rule the store claims it
// before the bits; false when it must.
bool wfc_put_unsynced(int n);

// ---- Run logs and error register ---------------------------------------------------------
// Names of this program's run log (installation folder) and error register (project folder,
// without ".DAT"); defaults "WCOMP.LOG" and "CERR".
void wfc_set_lognames(const char* run_log, const char* err_register);
// A program that starts no other program may hold its run-log lines (and their copies) in
// memory and write them in pieces: at most 32 KiB or 0.1 s of lines at a time, and all of
// them when the completion bits are written, at wfc_log_flush, at the program's end and when
// a signal ends it (a kill that cannot be caught loses what is held).
void wfc_log_hold(bool on);
void wfc_log_flush();
int comp_log(const char* msg);       // nullptr restarts the log
int comp_logf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
int out_log(const char* msg);
int cerr_clear();
int err_regist(int16_t code, int16_t a, int16_t b, int16_t storey);
// An entry whose place is a text of its own (CP932), e.g. the file and record it concerns.
int err_regist_at(int16_t code, const char* place);
// Fixed message of an error code ("" when it has none).
const char* err_message(int code);

// ---- Projects, master sets, backup -------------------------------------------------------
// A folder that an operation fills (project make and copy, master copy, the plain backup and
// restore) is filled beside the old one and takes its place in one step: on any failure it
// is left as it was. Each returns 0 on success and -1 on failure (logged in the run log).
int wfc_project_make(int16_t n, int16_t m);   // n is current afterwards, made or not
int wfc_project_del(int16_t n);               // -1 also when the folder cannot be moved
int wfc_project_copy(int16_t a, int16_t b);
// Removes the temporary files of whole-file writes that an ended run left in the current
// project's folder (a process killed inside a save or a print); those of a program still
// writing beside this one stay. The count removed.
int wfc_project_sweep();
// The same for the installation folder (the run logs, the job's scripts) and the Windows
// folder (the settings file): every program calls it at its start. The count removed.
int wfc_install_sweep();
int wfc_master_copy(int16_t m, int16_t p, int16_t direction);  // 0: set to project
int wfc_master_save();                        // 0 also when the user says No
// mode 0 backs up, 1 restores; -1 on No, cancel, no project folder in the chosen path, or a
// failure the backup hook reports.
int wfc_backup(int16_t mode, int16_t d);
// The staged folder operation under the operations above, for program hooks that fill a
// folder (backup volumes, restores): fill(stage) writes the files that change into a stage
// folder beside dir, each replaced whole (plat_file_replace, plat_file_begin/commit, the copy
// hook), and removes files with wfc_stage_remove; wfc_stage_read, wfc_stage_has and
// wfc_stage_names see dir as the operation has changed it so far. On 0 the changes take their
// place: a journal in the stage names them, the stage is synced once, and the staged files
// are renamed into dir (a new dir is the stage itself, renamed). 0 when dir now holds the
// changes; -1 when dir is as it was, or (logged) when some changes are not in place yet,
// which wfc_folder_settle then finishes. Unchanged files are neither copied nor touched.
int wfc_folder_staged(const std::string& dir,
                      const std::function<int(const std::string& stage)>& fill);
// Inside fill: the staged file leaf holds only the header a new work file of its name gets.
// A new folder's stage does not sync it: lost, it opens as new, which is the same file.
void wfc_stage_header_only(const std::string& stage, const std::string& leaf);
// Inside fill: the staged file leaf is a copy of source (another folder's file), made again
// exactly by copying it again. A new folder's stage claims it (claims.h) instead of syncing it.
// false (logged) when the copy or its source cannot be read back for the claim.
bool wfc_stage_copied(const std::string& stage, const std::string& leaf, const std::string& source);
// What a killed folder operation left beside dir, finished (its journal was whole) or
// dropped (dir as it was before it): called by every program before it uses a project folder
// (wfc_project_set), before a master set is read, and at the start of a staged operation.
// 0 when nothing is left, 1 while a running program's operation holds the stage, -1 when it
// cannot be finished (logged).
int wfc_folder_settle(const std::string& dir);
// The stage folder of dir (".<leaf>.kobustage" beside it).
std::string wfc_stage_of(const std::string& dir);
// Inside fill: a file of the folder as the operation leaves it so far (the staged file, else
// dir's; false for one it removed or that is missing), whether there is one, the names there
// are (sorted), and the removal of one (a staged version dropped, dir's removed at the end).
// The host path of a file of the stage, its name taken as spelled: the stage is new and only
// this operation fills it, with the names as spelled, so no listing of it is read for a name
// it does not hold yet (empty when the stage names no folder).
std::string wfc_stage_path(const std::string& stage, const std::string& leaf);
bool wfc_stage_read(const std::string& stage, const std::string& leaf, std::string& out);
bool wfc_stage_has(const std::string& stage, const std::string& leaf);
std::vector<std::string> wfc_stage_names(const std::string& stage);
bool wfc_stage_remove(const std::string& stage, const std::string& leaf);
// Work file n with `count` records, whole (header first), into folder (a stage); a file that
// already holds exactly these bytes is not staged. 0, or -1 (logged) when it cannot be
// written.
int wfc_stage_write(const std::string& folder, int n, const void* records, int32_t count);
// Project `to` becomes a copy of project `from`'s catalogued files (those `from` lacks are
// removed), all at once. 0, or -1 with `to` as it was.
int wfc_project_restore(int16_t from, int16_t to);

// ---- Program hooks -----------------------------------------------------------------------
struct dxf_import_set;
struct ftd_import_set;
struct wfc_hooks {
  int (*lz_file_copy)(const char* src, const char* dst);
  int (*backup_restore)(int mode, const wfc_slot_rec* catalogue, const char* src,
                        const char* dst);
  int (*draw_rec_save)(int32_t flags);
  int32_t (*draw_flags_get)();
  int (*dxf_import)(dxf_import_set* set);
  int (*list_win_save)();
  int (*ftd_import)(const char* path, const ftd_import_set* copy);
  // The layers of a DXF file as the import numbers them: up to max names (CP932, at most 23
  // bytes and a terminator) with their numbers; the count, -1 when the file cannot be read.
  int (*dxf_layers)(const char* path, char (*names)[24], int32_t* numbers, int max);
};
// Bind this program's hooks (null members do nothing and return 0). Programs without real
// versions never call it.
void wfc_set_hooks(const wfc_hooks& hooks);
// Calls through the bound hooks: each returns what the program's hook returns, 0 for a hook
// that is not bound.
int hook_lz_file_copy(const char* src, const char* dst);
int hook_backup_restore(int mode, const wfc_slot_rec* catalogue, const char* src, const char* dst);
int hook_draw_rec_save(int32_t flags);
int32_t hook_draw_flags_get();
int hook_dxf_import(dxf_import_set* set);
int hook_list_win_save();
int hook_ftd_import(const char* path, const ftd_import_set* copy);
int hook_dxf_layers(const char* path, char (*names)[24], int32_t* numbers, int max);
// Whether the bound copy hook is the plain copy (or none is bound): a copy of a file whose
// target already holds its bytes may then be skipped.
bool hook_copy_plain();
// True when the copy hook bound is wfc_plain_copy itself.
bool hook_copy_plain_bound();

// Plain file copy, for programs that bind a copy hook without compressed sources: the target
// is replaced whole (written aside, synced, renamed). 0 when the target is now a copy of the
// source, 1 when the copy failed (the target is then as it was).
int wfc_plain_copy(const char* src, const char* dst);
// Plain backup (mode 1) and restore (mode 0) hook: the catalogued files of folder src that
// exist replace those of folder dst in one step, and a backup set gets its KOBU.WBD.
// 0 on success, -1 when dst is left as it was.
int wfc_plain_backup_restore(int mode, const wfc_slot_rec* catalogue, const char* src,
                             const char* dst);

// Open-file choice used by the backup (the window layer's file_open_dlg once it exists;
// until then the script's "file" answer). Returns 1 with the path in buf, 0 on cancel.
using wfc_file_dlg_fn = int (*)(const char* filter, const char* default_name, char* buf,
                                size_t size);
void wfc_set_file_dlg(wfc_file_dlg_fn fn);
int wfc_file_dlg(const char* filter, const char* default_name, char* buf, size_t size);
