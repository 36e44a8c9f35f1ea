// The file system, for every layer: open, read, write, seek, flush, sync, rename, remove, list
// and free space, on Windows-style paths (plat_path.h) or host paths. Nothing above platform/
// touches files any other way, so that the test seam below reaches every file operation.
//
// Whole-file writes (plat_file_replace, plat_file_copy, plat_file_commit) go to a temporary
// name in the target's folder, are synced and are renamed over the old file: after a crash
// the target is the old file or the new one, never a mixture. The folder's entry is not
// synced by each write (plat_folder_sync brings it to the disk).
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// An open file. Positioned reads and writes; no buffering of its own.
struct plat_file;

enum plat_open_mode {
  PLAT_READ,    // existing file, read only
  PLAT_UPDATE,  // existing file, read and write
  PLAT_CREATE,  // read and write, created or truncated
  PLAT_APPEND,  // write at the end, created when missing
  PLAT_CREATE_NEW,  // read and write, a new file (EEXIST when one is there)
};

// Open a Windows-style path. nullptr with errno set on failure.
plat_file* plat_file_open(std::string_view win_path, plat_open_mode mode);
// Open a host path (files the user named on the command line or in the environment).
plat_file* plat_file_open_host(const std::string& host_path, plat_open_mode mode);
// The same for a host path of the root that plat_host_path gave: the file itself is opened,
// never a link in its last component (ELOOP).
plat_file* plat_file_open_host_no_link(const std::string& host_path, plat_open_mode mode);
// Read up to n bytes at pos. Bytes read (fewer only at the end of the file), -1 on error.
int64_t plat_file_pread(plat_file* f, void* buf, size_t n, int64_t pos);
// Write n bytes at pos (at the end for PLAT_APPEND). Bytes written: n, or fewer with errno
// set when the write failed part-way (a full disk), -1 when nothing was written.
int64_t plat_file_pwrite(plat_file* f, const void* buf, size_t n, int64_t pos);
// Length of the open file in bytes, -1 on error.
int64_t plat_file_length(plat_file* f);
// Names the open file has: 0 once it was removed or replaced by another file, -1 on error.
int64_t plat_file_links(plat_file* f);
// Cut or extend the file to len bytes. true on success.
bool plat_file_truncate(plat_file* f, int64_t len);
// Bring the file's data to the disk. true on success.
bool plat_file_sync(plat_file* f);
// Last-write time of the open file in nanoseconds since the epoch, -1 on error; and setting
// it (a copy that keeps its source's time). true on success.
int64_t plat_file_mtime(plat_file* f);
bool plat_file_set_mtime(plat_file* f, int64_t ns);
// Permission bits of the open file (0777 of its mode), -1 on error; and setting them (a copy
// of a program stays a program). true on success.
int plat_file_mode(plat_file* f);
bool plat_file_set_mode(plat_file* f, int mode);
// Close the file. true when every earlier write is known to have succeeded.
bool plat_file_close(plat_file* f);

// A stdio stream over the same seam (text files, line reads, formatted writes); mode as for
// fopen ("rb", "wb", "ab", "r+b", "w+b"). nullptr with errno set on failure.
FILE* plat_fopen(std::string_view win_path, const char* mode);
FILE* plat_fopen_host(const std::string& host_path, const char* mode);

// Whole-file write of bytes to win_path through a synced temporary file. true on success;
// on failure the old file (if any) is unchanged.
bool plat_file_replace(std::string_view win_path, std::string_view bytes);
bool plat_file_replace_host(const std::string& host_path, std::string_view bytes);
// The same for a text file: every "\n" of text is written as "\r\n".
bool plat_file_replace_text(std::string_view win_path, std::string_view text);
// A file that a folder's listing shows missing, made at host_path holding bytes, where it
// stands and never through a link, without a sync; removed again when it cannot be written
// whole. false (EEXIST when a file took the name meanwhile) when it is not made.
bool plat_file_write_new_host(const std::string& host_path, std::string_view bytes);
// Copy src to dst the same way. 0 when dst is now a copy of src, -1 otherwise (dst unchanged).
int plat_file_copy(std::string_view src, std::string_view dst);
int plat_file_copy_host(std::string_view src, const std::string& dst_host);
// Make dst hold the bytes of src, for copies that are remade whenever they are needed and
// so need no protection from a crash: a dst that already holds them is left untouched, an
// existing dst is rewritten in place (no new file, no rename, no sync), a missing one is
// created. 0 on success, -1 otherwise (dst may then hold anything).
int plat_file_mirror(std::string_view src, std::string_view dst);
int plat_file_mirror_host(std::string_view src, const std::string& dst_host);
// The same for a file remade from bytes (a run script a program writes for another).
int plat_file_mirror_bytes(std::string_view win_path, std::string_view bytes);
int plat_file_mirror_bytes_host(const std::string& dst_host, std::string_view bytes);
// A digest of bytes (64-bit FNV-1a): to tell bytes that changed or were cut, not for secrets.
uint64_t plat_digest(std::string_view bytes);

// The id of the machine's running boot (/proc/sys/kernel/random/boot_id, without its line end),
// read once per process: a file written in this boot and not synced is in the page cache
// still. Empty when the system does not give one.
std::string plat_boot_id();

// The whole content of a file into out. true on success.
bool plat_file_read_all(std::string_view win_path, std::string& out);
bool plat_file_read_all_host(const std::string& host_path, std::string& out);
// The same for a small file read again and again in a run (settings, pictures): the bytes
// are kept, and a later read looks at the file (one stat) and reads it again only when its
// size, times or identity changed since (another program wrote it); a file changed within
// a tick of the file clock before it was looked at is read again. A whole-file write of
// this process through plat_file_replace keeps what it wrote; one through plat_file_commit
// drops what was kept. Files over 1 MiB are read every time, and one over max bytes is not
// read (false). *opened, when given, says whether the file could be opened.
bool plat_file_read_kept(std::string_view win_path, std::string& out, bool* opened = nullptr,
                         size_t max = SIZE_MAX);
// The same, the kept bytes shared instead of copied (nullptr where that gives false): a reader
// that keeps what it made of them knows them again by the pointer while the file stands.
std::shared_ptr<const std::string> plat_file_read_kept_shared(std::string_view win_path, bool* opened = nullptr,
                                                              size_t max = SIZE_MAX);
// Drops every kept file: a child program that may have written them has ended (the process
// waits call it), or a test sets a fault that must strike the next read.
void plat_file_kept_forget();

// A whole-file write in steps: plat_file_begin opens a temporary file beside win_path;
// plat_file_commit syncs and closes it and renames it over win_path (true on success);
// plat_file_discard closes and removes it. Both consume the handle.
plat_file* plat_file_begin(std::string_view win_path);
bool plat_file_commit(plat_file* f);
void plat_file_discard(plat_file* f);
// True for the name of such a temporary file (left behind only by a process that was killed).
bool plat_file_is_temp(std::string_view name);
// True for such a name whose writer has ended (its process id, in the name, names no
// process): it may be swept while other programs of the suite write beside it.
bool plat_file_temp_orphaned(std::string_view name);

// A stage is not read before it is complete (a journal with the digests of its files, or one
// rename of the whole folder, makes it count): whole-file writes into the folder win_dir go
// straight to their names, without a temporary file or a rename, until plat_write_direct("").
// One folder at a time.
void plat_write_direct(std::string_view win_dir);
// Inside a stage nothing needs syncing file by file: between plat_sync_defer(true) and
// plat_sync_defer(false) whole-file writes skip their own syncs (the stage is synced once
// before it counts). Calls nest.
void plat_sync_defer(bool on);
bool plat_sync_is_deferred();
// Bring each of the files (host paths) to the disk, their data and their size; the calls go
// side by side, so that the file system writes its log once for all of them where it can.
// Each counts as one sync for the test seam. true when all are synced.
bool plat_sync_files(const std::vector<std::string>& host_paths);
// A folder held by this process (flock on the folder): nullptr with errno EWOULDBLOCK while
// another process (or another hold of this one) holds it, or another errno when it cannot be
// opened. The hold ends with plat_file_close or with the process.
plat_file* plat_dir_hold(std::string_view win_dir);
// Bring a folder's entries (names made, renamed or removed in it) to the disk. true on
// success.
bool plat_folder_sync(std::string_view win_dir);
// Remove a folder and everything below it. true when it is gone.
bool plat_remove_tree(std::string_view win_dir);

// Free bytes on the file system that holds win_path, -1 when unknown.
int64_t plat_free_space(std::string_view win_path);

// Host-path folder operations for build tools that write outside the root.
bool plat_host_mkdirs(const std::string& host_dir);          // with parents; true when it is one
bool plat_host_rename(const std::string& from, const std::string& to);
bool plat_host_remove(const std::string& host_path);         // a file or an empty folder
bool plat_host_remove_tree(const std::string& host_path);    // a folder and all below it
bool plat_host_exists(const std::string& host_path);
bool plat_host_is_dir(const std::string& host_path);        // a folder, not a link to one
bool plat_host_is_symlink(const std::string& host_path);    // the entry itself is a link
std::vector<std::string> plat_host_list(const std::string& host_dir);  // names, sorted
// A file's inode number and the time its data or status last changed (ns), which no program
// can set back: a file that still has both was not written since they were taken. false for
// a file that is not there or not a plain file.
bool plat_host_identity(const std::string& host_path, uint64_t& ino, int64_t& ctime_ns);
// The inode number of an open file (a temporary about to take a name keeps it). false on error.
bool plat_file_identity(plat_file* f, uint64_t& ino);
// File times advance in steps of the clock's tick: a file last changed less than this before a
// look may change again with the times it had, and a file changed longer before it gets a later
// change time with any write. plat_clock_ns: the clock (ns) such looks are timed by.
inline constexpr int64_t PLAT_SETTLE_NS = 50'000'000;
int64_t plat_clock_ns();
// An open file's links, length and change time, in one look. false on error.
struct plat_file_state {
  int64_t links = 0, length = 0, ctime_ns = 0;
};
bool plat_file_state_of(plat_file* f, plat_file_state& out);

// A new empty folder "<prefix>XXXXXX" (mkdtemp). Empty string on failure.
std::string plat_host_mkdtemp(const std::string& prefix);

// ---- Test seam ------------------------------------------------------------------------------
// One fault at a time, counted over every open, read and write through this file and every
// other file-system call of the platform (by kind of call).
enum plat_fs_call {
  PLAT_CALL_RENAME, PLAT_CALL_SYNC, PLAT_CALL_MKDIR, PLAT_CALL_UNLINK, PLAT_CALL_RMDIR,
  PLAT_CALLS
};
enum plat_fault_kind {
  PLAT_FAULT_NONE,
  PLAT_FAULT_OPEN,       // the at-th open (counted from 1) fails with ENOENT/EACCES
  PLAT_FAULT_SHORT,      // the at-th write writes half its bytes, then fails with EIO
  PLAT_FAULT_NOSPACE,    // writes fail with ENOSPC once at bytes have been written in all
  PLAT_FAULT_READ,       // the at-th read fails with EIO
  PLAT_FAULT_EXIT,       // the at-th write writes half its bytes, then the process ends
  PLAT_FAULT_CALL,       // the at-th call of kind `call` fails with `err`
  PLAT_FAULT_CALL_EXIT,  // the process ends at the at-th call of kind `call`, before it
};
struct plat_fault {
  plat_fault_kind kind = PLAT_FAULT_NONE;
  int64_t at = 0;
  int exit_code = 86;    // PLAT_FAULT_EXIT: the code of _exit
  plat_fs_call call = PLAT_CALL_RENAME;  // PLAT_FAULT_CALL: the kind of call
  int err = 5;           // PLAT_FAULT_CALL: its errno (EIO)
};
void plat_fault_set(const plat_fault& fault);  // also resets the counters
void plat_fault_clear();
// Counters since the last plat_fault_set / plat_fault_clear.
struct plat_fault_counts {
  int64_t opens = 0, reads = 0, writes = 0, bytes_written = 0;
  int64_t files_written = 0;  // open files that were written to (each once)
  int64_t calls[PLAT_CALLS] = {};
  bool fired = false;  // the fault has struck
};
plat_fault_counts plat_fault_counters();
// Inside the platform, before each such call: counts it; true (errno set) when it must fail.
bool plat_fault_call(plat_fs_call call);
// How many renames and removals this process has asked the platform for (never reset): while
// it stands still, every name this process looked up still names the file it named.
uint64_t plat_names_changed();
// Syncs cost time and add nothing against a killed process: tests that run thousands of
// whole-file writes may turn them off. On by default; off from the start in a process whose
// environment sets KOBU_NO_SYNC (the test suite sets it for its tests and the programs they
// start).
void plat_file_set_sync(bool on);
// The boot id plat_boot_id gives from now on, as if the machine had booted again ("" reads the
// machine's own again).
void plat_boot_id_set(std::string_view id);
