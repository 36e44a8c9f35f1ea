// Work-file store: numbered work files of the current project, a 40-byte header each,
// opened on demand (at most eight streams); failures are reported by pieces of 32000 bytes.
#include <strings.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>

#include "common/recfile/reccheck.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/model.h"
#include "platform/plat_file.h"
#include "platform/plat_path.h"
#include "platform/plat_script.h"
#include "platform/plat_text.h"

namespace {

constexpr int32_t kPiece = 32000;  // bytes of a transfer piece (the unit of the messages)
// Record indexes and counts are signed 32-bit for every caller: no file holds more records.
constexpr int64_t kMaxRecords = INT32_MAX;

// An open work file. A write of the whole file (from record 0 over every record it holds)
// goes to a temporary file beside it, which replaces the work file when the slot is closed
// with its header: a save that fails or is cut off leaves the old file as it was.
struct open_file {
  plat_file* f = nullptr;
  wfc_slot_rec disk{};  // the header as it stands in the file
  bool shadow = false;  // f is the temporary file of a whole-file write
  bool whole = false;   // a whole-file write in place (a result file that held no records)
  bool same = false;    // a whole-file write that has so far written the bytes the file holds
  bool dirty = false;   // records were written since the file was opened
  // Length of f in bytes: read at open and grown by each write through the slot, so that
  // reads check their range without asking the file system each time.
  int64_t length = 0;
};

wfc_slot_rec g_slot[WFC_SLOTS];
open_file g_open[WFC_SLOTS];

// A file whose stream the store closed to make room (the ninth open, the files closed before
// the completion bits, a clear) keeps its handle, so that opening it again costs no lookup of
// its name and no read of its header: its header was just written and nothing else writes
// the project while this program holds it. Handles are dropped for real by wfc_closeall
// (before another program may take the project), by wfc_setfile, a project change, a clear
// or removal of the file or of another slot naming the same file, and when the file has lost
// its name.
struct kept_handle {
  plat_file* f = nullptr;
  std::string path;     // the file it was opened as
  wfc_slot_rec disk{};  // the header as it stands in the file
  int64_t length = 0;
};
kept_handle g_kept[WFC_SLOTS];

// The faults since the last wfc_fault_clear.
struct store_faults {
  std::string text;       // the latest: "<NAME>.DAT: <cause>"
  bool write = false;     // a write or a save failed
  int open_errno = 0;     // errno of the latest failed open, 0 for a refused header
};
store_faults g_faults;
// Changes this process has made to the work files it reads (see wfc_changes).
uint32_t g_changes = 0;

bool file_path(int n, std::string& out);

// Syncs of the work files (wfc_sync_at_bits).
struct store_syncs {
  bool at_bits = false;  // files other than CCPM are synced once, before CCPM's bits
  bool pending = false;  // such files were put in place since the last sync
  // Host paths of the files written in place since the last sync of the file system: their
  // records change where they stand, which no sync of their own makes a whole step, so they
  // are brought to the disk once each when the program ends (or by the next save's sync).
  std::set<std::string> in_place;
  bool at_exit = false;  // the sync at the program's end is registered
};
store_syncs g_syncs;

// At the program's end (an exit handler: the run log may be closed already, so a failure is
// said on the standard error).
void sync_in_place() {
  for (const std::string& host : g_syncs.in_place) {
    plat_file* f = plat_file_open_host(host, PLAT_READ);
    if (f && !plat_file_sync(f)) std::fprintf(stderr, "%s: not brought to the disk (%s)\n", host.c_str(), std::strerror(errno));
    if (f) plat_file_close(f);
  }
  g_syncs.in_place.clear();
}

// Slot n's file was written in place: noted for the sync at the end.
void in_place_written(int n) {
  std::string path;
  if (!file_path(n, path)) return;
  const std::string host = plat_host_path(path);
  if (host.empty()) return;
  g_syncs.in_place.insert(host);
  if (!g_syncs.at_exit) {
    g_syncs.at_exit = true;
    std::atexit(sync_in_place);
  }
}

// Slot n's file is put in place without its own sync (and noted for the one before the bits).
bool sync_deferred(int n) {
  if (!g_syncs.at_bits || n == WF_CCPM) return false;
  g_syncs.pending = true;
  return true;
}

// The files put in place without syncs brought to the disk, before the bits claim them.
bool sync_pending(const std::string& any_path) {
  if (!g_syncs.pending) return true;
  if (!plat_sync_fs(any_path)) return false;
  g_syncs.pending = false;
  g_syncs.in_place.clear();  // on the disk with everything else
  return true;
}

bool valid(int n) { return n >= 0 && n < WFC_SLOTS; }

std::string name_of(const wfc_slot_rec& s) { return std::string(s.name, strnlen(s.name, 16)); }

void kept_drop(int n) {
  if (!g_kept[n].f) return;
  plat_file_close(g_kept[n].f);
  g_kept[n] = kept_handle{};
}

// Drops the kept handles of n and of every other slot naming the same file.
void kept_drop_file(int n) {
  kept_drop(n);
  for (int k = 0; k < WFC_SLOTS; ++k)
    if (k != n && g_kept[k].f && strncasecmp(g_slot[k].name, g_slot[n].name, 16) == 0) kept_drop(k);
}

void kept_drop_all() {
  for (int k = 0; k < WFC_SLOTS; ++k) kept_drop(k);
}

// Remembers a fault of slot n with the cause err (an errno, 0 for a refused header).
void fault_note(int n, int err, bool write, const std::string& header_fault = "") {
  const std::string cause = err ? plat_error_text(err) : header_fault;
  g_faults.text = name_of(g_slot[n]) + ".DAT: " + cause;
  plat_cause_note(g_faults.text);  // what a program that stops on it names
  if (write) g_faults.write = true;
  else g_faults.open_errno = err;
}

bool file_path(int n, std::string& out) {
  char dir[160];
  if (!wfc_project_dir(wfc_env.project, dir, sizeof dir)) return false;
  out = std::string(dir) + "\\" + name_of(g_slot[n]) + ".DAT";
  return out.size() < 128;
}

// The header that closing slot n writes: the slot with stream 0.
wfc_slot_rec header_image(int n) {
  wfc_slot_rec h = g_slot[n];
  h.stream = 0;
  return h;
}

// Check a header read from a file against what slot n may hold. Empty string when sound.
std::string header_fault(int n, const wfc_slot_rec& h, int64_t length) {
  const wfc_slot_rec& s = g_slot[n];
  if (strncasecmp(h.name, s.name, 16) != 0 &&
      !(strnlen(h.name, 16) <= 14 && strncasecmp(h.name, s.name, 14) == 0))
    return "header names another file (" + std::string(h.name, strnlen(h.name, 16)) + ")";
  const wfc_cat_entry* e = wfc_cat_find(n);
  if (h.recsize <= 0 || !(h.recsize == s.recsize || (e && wfc_cat_size_known(e->name, h.recsize))))
    return "record size " + std::to_string(h.recsize) + " is not one this file has";
  if (h.offset != WFC_HEADER) return "data offset " + std::to_string(h.offset) + " is not 40";
  int64_t fits = (length - WFC_HEADER) / h.recsize;
  if (static_cast<int64_t>(h.count) > fits)
    return "record count " + std::to_string(h.count) + " is beyond the file's " +
           std::to_string(fits) + " records";
  if (static_cast<int64_t>(h.count) > kMaxRecords)
    return "record count " + std::to_string(h.count) + " is beyond the " +
           std::to_string(kMaxRecords) + " records a file may hold";
  return "";
}

// The slot takes the header h of its file, keeping the catalogue's spelling of the name and
// staying catalogued whatever flags the header carries (so that a file written elsewhere
// still opens again after its first close).
void take_header(int n, const wfc_slot_rec& h) {
  wfc_slot_rec& s = g_slot[n];
  char keep[16];
  std::memcpy(keep, s.name, 16);
  const uint8_t catalogued = s.flags & WFC_CATALOGUED;
  s = h;
  std::memcpy(s.name, keep, 16);
  s.flags |= catalogued;
  s.stream = 0;
}

bool close_slot(int n, bool write_header, bool keep = false);

// Every open stream closed with its header; with keep their handles stay for the next open.
int close_all(bool keep) {
  int result = 0;
  for (int n = 0; n < WFC_SLOTS; ++n)
    if (g_open[n].f && !close_slot(n, true, keep)) result = -1;
  wfc_env.open_streams = 0;
  return result;
}

// Slot n's stream again from its kept handle: true when it still stands for the file the
// slot names now.
bool reopen_kept(int n) {
  kept_handle& k = g_kept[n];
  if (!k.f) return false;
  std::string path;
  if (!file_path(n, path) || path != k.path || plat_file_links(k.f) <= 0) {
    kept_drop(n);
    return false;
  }
  open_file o;
  o.f = k.f;
  o.disk = k.disk;
  o.length = k.length;
  k = kept_handle{};
  kept_drop_file(n);
  take_header(n, o.disk);
  g_open[n] = o;
  g_slot[n].flags |= WFC_OPEN;
  ++wfc_env.open_streams;
  return true;
}

// The header a new file of slot n starts with.
wfc_slot_rec new_header(int n) {
  wfc_slot_rec h = header_image(n);
  h.flags |= WFC_OPEN;
  return h;
}

// A file shorter than its header that holds the start of the header a new file of slot n
// gets: one whose making was cut off, to be taken as new.
bool new_cut_off(int n, plat_file* f, int64_t len) {
  if (len <= 0 || len >= WFC_HEADER) return false;
  const wfc_slot_rec h = new_header(n);
  char bytes[WFC_HEADER];
  return plat_file_pread(f, bytes, static_cast<size_t>(len), 0) == len &&
         std::memcmp(bytes, &h, static_cast<size_t>(len)) == 0;
}

// Open slot n when it has no stream. 0 when open (or not catalogued), -1 on failure.
int ensure_open(int n) {
  if (!valid(n)) return -1;
  if (g_open[n].f) return 0;
  return wfc_open(n);
}

// Close the stream of slot n, writing its header first when write_header is set (a whole-file
// write then replaces the work file; without the header it is dropped). With keep, a stream
// whose header is in place keeps its handle for the next open. true on success.
bool close_slot(int n, bool write_header, bool keep) {
  open_file& o = g_open[n];
  bool ok = true;
  errno = 0;
  // The completion bits in CCPM claim the files of a step: every other file written is in
  // place first, and a file that could not be put in place keeps the old bits.
  if (n == WF_CCPM && write_header && o.dirty) {
    for (int k = 0; k < WFC_SLOTS; ++k)
      if (k != n && g_open[k].f && !close_slot(k, true, keep)) ok = false;
    std::string path;
    if (ok && file_path(n, path) && !sync_pending(path)) {
      ok = false;
      comp_logf("%s: not written, since the files before it could not be synced (%s)\n",
                name_of(g_slot[n]).c_str(), plat_error_text(errno ? errno : EIO).c_str());
      write_header = false;
    } else if (!ok) {
      comp_logf("%s: not written, since a file before it could not be written\n", name_of(g_slot[n]).c_str());
      write_header = false;
    }
  }
  if (write_header) {
    wfc_slot_rec h = header_image(n);
    // A file that failed the file check and was not written keeps its header as it is.
    bool same = !o.shadow && (std::memcmp(&h, &o.disk, sizeof h) == 0 || (!o.dirty && reccheck_refused(n)));
    if (!same) ok = plat_file_pwrite(o.f, &h, sizeof h, 0) == static_cast<int64_t>(sizeof h);
    if (o.shadow) {
      if (ok) {
        const bool defer = sync_deferred(n);
        if (defer) plat_sync_defer(true);
        ok = plat_file_commit(o.f);
        if (defer) plat_sync_defer(false);
        // The completion bits reach the disk before the program goes on: cleared, before it
        // touches the files they claimed; set, before it ends.
        std::string path;
        if (ok && n == WF_CCPM && file_path(n, path)) ok = plat_folder_sync(plat_path_parent(path));
      } else {
        plat_file_discard(o.f);
      }
      o.f = nullptr;
    } else if (ok && (o.dirty || !same) && !sync_deferred(n)) {
      in_place_written(n);
    }
  } else if (o.shadow) {
    plat_file_discard(o.f);
    o.f = nullptr;
  }
  std::string path;
  if (o.f && ok && keep && write_header && file_path(n, path)) {
    kept_drop(n);
    g_kept[n] = kept_handle{o.f, path, header_image(n), std::max<int64_t>(o.length, WFC_HEADER)};
  } else if (o.f && !plat_file_close(o.f)) {
    ok = false;
  }
  o = open_file{};
  g_slot[n].flags &= static_cast<uint8_t>(~WFC_OPEN);
  if (wfc_env.open_streams > 0) --wfc_env.open_streams;
  if (!ok) {
    const int err = errno ? errno : EIO;
    fault_note(n, err, true);
    comp_logf("%s %s (%s)\n", name_of(g_slot[n]).c_str(), sj("管理ライトエラー"), plat_error_text(err).c_str());
  }
  return ok;
}

// Move slot n's writes to a temporary file that replaces the work file at close. A result
// file (synced once before the completion bits) that holds no records is written in place
// instead: cut back to its header, its records go after it, and its count changes only with
// the header written at close, so a write cut off at any moment leaves it holding no
// records, as it was, and the bits that would claim it are written only after the sync.
// CCPM itself is always replaced whole. With copy_held, the write so far has written the
// records the file holds unchanged: the temporary file starts with them.
bool begin_whole_write(int n, bool copy_held) {
  open_file& o = g_open[n];
  if (!copy_held && g_syncs.at_bits && n != WF_CCPM && o.disk.count == 0) {
    if (o.length > WFC_HEADER && !plat_file_truncate(o.f, WFC_HEADER)) return false;
    if (o.length > WFC_HEADER) o.length = WFC_HEADER;
    o.whole = true;
    return true;
  }
  std::string path;
  if (!file_path(n, path)) return false;
  // The records the file holds, when the write so far has written them unchanged.
  std::string held;
  if (copy_held) {
    const int64_t counted = static_cast<int64_t>(g_slot[n].count) * g_slot[n].recsize;
    held.resize(static_cast<size_t>(std::clamp<int64_t>(o.length - WFC_HEADER, 0, counted)));
    if (!held.empty() && plat_file_pread(o.f, held.data(), held.size(), WFC_HEADER) != static_cast<int64_t>(held.size()))
      return false;
  }
  plat_file* t = plat_file_begin(path);
  if (!t) return false;
  if (!held.empty() && plat_file_pwrite(t, held.data(), held.size(), WFC_HEADER) != static_cast<int64_t>(held.size())) {
    plat_file_discard(t);
    return false;
  }
  plat_file_close(o.f);
  o.f = t;
  o.shadow = true;
  o.same = false;
  o.length = held.empty() ? 0 : WFC_HEADER + static_cast<int64_t>(held.size());
  return true;
}

// Whether the file of o holds the bytes of a write of total bytes at pos.
bool holds_records(open_file& o, int64_t pos, const void* buf, int64_t total) {
  if (total <= 0 || pos + total > o.length) return false;
  // Read and compared in pieces, up to the first piece that differs (a save that changes
  // records usually changes them early, and a large table is not copied whole).
  constexpr int64_t kPieceCompared = int64_t{1} << 16;
  const int64_t room = std::min(total, kPieceCompared);
  const auto piece = std::make_unique_for_overwrite<char[]>(static_cast<size_t>(room));
  const char* want = static_cast<const char*>(buf);
  for (int64_t at = 0; at < total; at += room) {
    const int64_t n = std::min(room, total - at);
    if (plat_file_pread(o.f, piece.get(), static_cast<size_t>(n), pos + at) != n ||
        std::memcmp(piece.get(), want + at, static_cast<size_t>(n)) != 0)
      return false;
  }
  return true;
}

// Slots start from the catalogue, so that a program that has not yet chosen a project
// still sees catalogued, closed slots.
struct SlotInit {
  SlotInit() {
    for (int i = 0; i < WFC_SLOTS; ++i) wfc_setfile(i);
  }
};
const SlotInit g_slot_init;

}  // namespace

int wfc_setfile(int n) {
  if (!valid(n)) return -1;
  ++g_changes;
  // Re-initialising an open slot: close its stream first, writing its header.
  int result = 0;
  if (g_open[n].f && !close_slot(n, true)) result = -1;
  kept_drop(n);
  wfc_slot_rec& s = g_slot[n];
  std::memset(&s, 0, sizeof s);
  s.offset = WFC_HEADER;
  if (const wfc_cat_entry* e = wfc_cat_find(n)) {
    std::strncpy(s.name, e->name, sizeof s.name);
    s.recsize = e->recsize;
    s.capacity = e->capacity;
    s.flags = WFC_CATALOGUED;
  }
  return result;
}

int wfc_open(int n) {
  if (!valid(n)) return -1;
  if (g_open[n].f) return 0;
  g_faults.open_errno = 0;
  if (wfc_env.open_streams >= WFC_MAX_OPEN) close_all(true);
  wfc_slot_rec& s = g_slot[n];
  if (!(s.flags & WFC_CATALOGUED)) return 0;
  if (reopen_kept(n)) return 0;
  kept_drop_file(n);
  std::string path;
  if (!file_path(n, path)) {
    comp_logf("%s File Open Error (project %d)\n", name_of(s).c_str(), wfc_env.project);
    return -1;
  }
  // The file's name is looked up once: a missing one (no spelling of it in the folder) costs
  // one listing of the folder, not one for each step of making it.
  const std::string host = plat_host_path(path);
  if (host.empty()) {
    // A path that names no file, or one through a folder that is a link.
    const int err = errno == ELOOP ? ELOOP : EINVAL;
    fault_note(n, err, false);
    comp_logf("%s File Open Error (%s)\n", name_of(s).c_str(), plat_error_text(err).c_str());
    errno = err;
    return -1;
  }
  const bool present = plat_host_exists(host);
  // A project folder or work file that is a link could lead anywhere: refused.
  char dir[160];
  if ((wfc_project_dir(wfc_env.project, dir, sizeof dir) && plat_is_symlink(dir)) ||
      (present && plat_is_symlink(path))) {
    const char* link = present && plat_is_symlink(path) ? path.c_str() : dir;
    plat_path_link_refused(link);
    comp_logf("%s File Open Error: %s is a symbolic link\n", name_of(s).c_str(), link);
    fault_note(n, ELOOP, false);
    errno = ELOOP;
    return -1;
  }
  open_file o;
  if (present) {
    o.f = plat_file_open_host(host, PLAT_UPDATE);
  } else {
    errno = ENOENT;
  }
  if (o.f) {
    int64_t len = plat_file_length(o.f);
    o.length = len;
    if (len == 0 || new_cut_off(n, o.f, len)) {
      // A file created but never closed holds no data: take it as new.
      o.disk.recsize = -1;  // no header on disk yet
    } else {
      wfc_slot_rec h;
      if (len < WFC_HEADER || plat_file_pread(o.f, &h, sizeof h, 0) != static_cast<int64_t>(sizeof h)) {
        comp_logf("%s File Header Error: %lld bytes, shorter than the header\n",
                  name_of(s).c_str(), static_cast<long long>(len));
        fault_note(n, 0, false, "shorter than its header");
        plat_file_close(o.f);
        return -1;
      }
      std::string fault = header_fault(n, h, len);
      if (!fault.empty()) {
        comp_logf("%s File Header Error: %s\n", name_of(s).c_str(), fault.c_str());
        fault_note(n, 0, false, fault);
        plat_file_close(o.f);
        return -1;
      }
      o.disk = h;
      take_header(n, h);
    }
  } else if (errno == ENOENT) {
    // A new file is made where it stands, with its header: one cut off at any moment is
    // absent, empty or holds part of that header, and each of those opens as a new file.
    const wfc_slot_rec h = new_header(n);
    sync_deferred(n);  // under the completion bits' rule, brought to the disk before them
    o.f = plat_file_open_host(host, PLAT_CREATE_NEW);
    if (o.f && plat_file_pwrite(o.f, &h, sizeof h, 0) != static_cast<int64_t>(sizeof h)) {
      const int err = errno ? errno : EIO;
      plat_file_close(o.f);
      plat_host_remove(host);
      o.f = nullptr;
      errno = err;
    }
    if (!o.f) {
      const int err = errno ? errno : EIO;
      fault_note(n, err, true);
      s.flags &= static_cast<uint8_t>(~WFC_CATALOGUED);
      comp_logf("%s File Open Error (%s)\n", name_of(s).c_str(), plat_error_text(err).c_str());
      return -1;
    }
    o.disk = h;
    o.length = static_cast<int64_t>(sizeof h);
  } else {
    const int err = errno;
    fault_note(n, err, false);
    comp_logf("%s File Open Error (%s)\n", name_of(s).c_str(), plat_error_text(err).c_str());
    return -1;
  }
  g_open[n] = o;
  s.flags |= WFC_OPEN;
  ++wfc_env.open_streams;
  return 0;
}

int wfc_closeall() {
  const int result = close_all(false);
  kept_drop_all();
  return result;
}

int32_t wfc_rcnt(int n) {
  if (!valid(n)) return -1;
  ensure_open(n);
  return static_cast<int32_t>(g_slot[n].count);
}

int32_t wfc_recsize(int n) {
  if (!valid(n)) return -1;
  ensure_open(n);
  return g_slot[n].recsize;
}

wfc_slot_rec* wfc_slot(int n) {
  if (!valid(n)) return nullptr;
  ensure_open(n);
  return &g_slot[n];
}

int32_t wfc_read(int n, int32_t r, int32_t c, void* buf, size_t bufsize) {
  if (!valid(n)) return -1;
  // A file that fails the file check is not read (the gate is off unless a program turns it on).
  if (reccheck_gate_read(n) != 0) return -1;
  if (ensure_open(n) != 0 || !g_open[n].f) return -1;
  wfc_slot_rec& s = g_slot[n];
  const std::string name = name_of(s);
  if (r < 0 || c < 0 || s.recsize <= 0) {
    comp_logf("%s Read Range Error (record %d, count %d)\n", name.c_str(), r, c);
    return -1;
  }
  const int64_t total = static_cast<int64_t>(c) * s.recsize;
  // The caller's buffer holds bufsize bytes, or c records of the size this number catalogues.
  int64_t room = bufsize ? static_cast<int64_t>(bufsize) : -1;
  if (!bufsize) {
    if (const wfc_cat_entry* e = wfc_cat_find(n)) room = static_cast<int64_t>(c) * e->recsize;
  }
  if (room >= 0 && total > room) {
    comp_logf("%s Read Size Error: %lld bytes for a buffer of %lld\n", name.c_str(),
              static_cast<long long>(total), static_cast<long long>(room));
    return -1;
  }
  plat_file* f = g_open[n].f;
  const int64_t pos = s.offset + static_cast<int64_t>(r) * s.recsize;
  // Refuse before reading, so that a failed read leaves the buffer as it was.
  const int64_t len = g_open[n].length;
  if (len < 0) {
    comp_logf("%s Read Seek Error\n", name.c_str());
    return -1;
  }
  const int64_t whole = total / kPiece;
  const int32_t rest = static_cast<int32_t>(total % kPiece);
  if (pos + total > len) {
    int64_t pieces = len > pos ? (len - pos) / kPiece : 0;
    if (pieces > whole) pieces = whole;
    if (pieces < whole)
      comp_logf("%s BYTE_PER read error\n", name.c_str());
    else
      comp_logf("%s seek=%lld read %d.bytes error\n", name.c_str(), static_cast<long long>(total),
                static_cast<int>(pieces));
    return -1;
  }
  // One read for the whole range: the pieces only decide which message a failure gives.
  const int64_t got = total ? plat_file_pread(f, buf, static_cast<size_t>(total), pos) : 0;
  if (got != total) {
    if (got < whole * kPiece)
      comp_logf("%s BYTE_PER read error\n", name.c_str());
    else
      comp_logf("%s seek=%lld read %d.bytes error\n", name.c_str(), static_cast<long long>(total),
                static_cast<int>(whole));
    return -1;
  }
  return rest;
}

int32_t wfc_writ(int n, int32_t r, int32_t c, const void* buf) {
  if (!valid(n)) return -1;
  if (ensure_open(n) != 0 || !g_open[n].f) return -1;
  wfc_slot_rec& s = g_slot[n];
  const std::string name = name_of(s);
  if (r < 0 || c < 0 || s.recsize <= 0 || static_cast<int64_t>(r) + c > kMaxRecords) {
    comp_logf("%s Write Range Error (record %d, count %d)\n", name.c_str(), r, c);
    return -1;
  }
  const int64_t total = static_cast<int64_t>(c) * s.recsize;
  open_file& o = g_open[n];
  const int64_t pos = s.offset + static_cast<int64_t>(r) * s.recsize;
  // A write over every record from the first on is a whole-file write (a save).
  const bool starts = !o.shadow && !o.whole && !o.same && r == 0 && c > 0 && static_cast<uint32_t>(c) >= s.count;
  if (starts || o.same) {
    // While it writes the records the file holds, as they are, it writes nothing: a file
    // rewritten unchanged costs no temporary file. The first other write starts the
    // temporary file from the records so far.
    if (n != WF_CCPM && static_cast<uint32_t>(r) + static_cast<uint32_t>(c) <= s.count &&
        holds_records(o, pos, buf, total)) {
      o.same = true;
      reccheck_gate_written(n, false);
      return static_cast<int32_t>(total % kPiece);
    }
    if (!begin_whole_write(n, o.same)) {
      fault_note(n, errno ? errno : EIO, true);
      comp_logf("%s Write Seek Err (%s)\n", name.c_str(), g_faults.text.c_str());
      return -1;
    }
  }
  // One write for the whole range (the file's pages then stay large in the page cache, which
  // makes later reads of it as fast as a plain read); the pieces only decide which message a
  // failure gives.
  const int64_t whole = total / kPiece;
  int64_t done = 0;
  int32_t result = static_cast<int32_t>(total % kPiece);
  o.dirty = o.dirty || total > 0;
  if (total > 0) {
    ++g_changes;
    errno = 0;
    int64_t w = plat_file_pwrite(o.f, buf, static_cast<size_t>(total), pos);
    done = w > 0 ? w : 0;
    if (pos + done > o.length) o.length = pos + done;
    if (done != total) {
      const int err = errno ? errno : EIO;
      fault_note(n, err, true);
      if (done < whole * kPiece)
        comp_logf("%s BYTE_PER write error (%s)\n", name.c_str(), plat_error_text(err).c_str());
      else
        comp_logf("%s seek=%lld write error (%s)\n", name.c_str(), static_cast<long long>(whole * kPiece),
                  plat_error_text(err).c_str());
      result = -1;
    }
  }
  // The count grows only by the records that were completely written.
  const int64_t complete = done / s.recsize;
  if (complete > 0) {
    uint64_t end = static_cast<uint64_t>(r) + static_cast<uint64_t>(complete);
    if (end > s.count) s.count = static_cast<uint32_t>(end);
  }
  if (result >= 0) reccheck_gate_written(n, false);
  return result;
}

int wfc_namelist(int n, char (*out)[9], int32_t max_entries) {
  if (!valid(n)) return -1;
  if (ensure_open(n) != 0 || !g_open[n].f) return -1;
  const wfc_slot_rec& s = g_slot[n];
  int32_t count = static_cast<int32_t>(s.count);
  if (max_entries >= 0 && count > max_entries) count = max_entries;
  std::string rec(static_cast<size_t>(s.recsize), '\0');
  for (int32_t i = 0; i < count; ++i) {
    std::memset(out[i], 0, 9);
    if (wfc_read(n, i, 1, rec.data(), rec.size()) < 0) continue;
    if (n == 65) {  // FTPIND: the number of the entry
      int16_t v;
      std::memcpy(&v, rec.data(), sizeof v);
      plat_snprintf(out[i], 9, "%3d     ", v);
    } else if (n == 116) {  // WK_KANA: the first 8 bytes as text
      std::memcpy(out[i], rec.data(), rec.size() < 8 ? rec.size() : 8);
      out[i][8] = '\0';
    } else {
      std::memcpy(out[i], rec.data(), rec.size() < 9 ? rec.size() : 9);
    }
  }
  return 0;
}

wfc_get_rc wfc_get_raw(int n, int32_t r, void* out, size_t size) {
  std::memset(out, 0, size);
  const int32_t count = wfc_rcnt(n);
  if (r < 0 || count <= 0 || r >= count) return WFC_GET_ABSENT;
  const int32_t have = wfc_recsize(n);
  if (have != static_cast<int32_t>(size)) {
    comp_logf("%s Record Size Error: %d bytes, the layout has %zu\n", name_of(g_slot[n]).c_str(),
              have, size);
    return WFC_GET_SIZE;
  }
  if (wfc_read(n, r, 1, out, size) < 0) {
    std::memset(out, 0, size);
    return WFC_GET_FAILED;
  }
  return WFC_GET_OK;
}

// Under the one sync before the completion bits, a cleared result file that stands is emptied
// where it stands instead of removed: the header of an empty file over its header, then its
// records cut off. A kill between the two leaves a header of no records before bytes it does
// not count, a file that holds no records; the sync before the bits brings it to the disk,
// and its next write goes in place too, so a cleared and rewritten file costs no removal, no
// new file and no rename. A file with another name (a link) is removed as before.
bool clear_in_place(int n, const std::string& path) {
  if (!g_syncs.at_bits || n == WF_CCPM) return false;
  const std::string host = plat_host_path(path);
  if (host.empty() || !plat_host_exists(host) || plat_is_symlink(path)) return false;
  plat_file* f = plat_file_open_host(host, PLAT_UPDATE);
  if (!f) return false;
  const wfc_slot_rec h = new_header(n);
  bool ok = plat_file_links(f) == 1 &&
            plat_file_pwrite(f, &h, sizeof h, 0) == static_cast<int64_t>(sizeof h) &&
            plat_file_truncate(f, sizeof h);
  ok = plat_file_close(f) && ok;
  if (ok) sync_deferred(n);
  return ok;
}

int wfc_clear(int n) {
  if (!valid(n)) return -1;
  if (g_open[n].f) close_all(true);
  kept_drop_file(n);
  int result = 0;
  if (g_slot[n].flags & WFC_CATALOGUED) {
    // A file that stays would be opened again with its old records: that is a failure.
    std::string path;
    const bool named = file_path(n, path);
    const std::string name = name_of(g_slot[n]);
    wfc_setfile(n);  // the empty file's header is the catalogue's
    // A file missing in every spelling is cleared already: no second look-up.
    if (named && !(name == name_of(g_slot[n]) && clear_in_place(n, path)) && !plat_remove(path) && errno != ENOENT &&
        plat_exists(path)) {
      comp_logf("%s cannot be cleared: %s\n", name.c_str(), plat_error_text(errno).c_str());
      result = -1;
    }
  }
  if (result == 0) reccheck_gate_written(n, true);
  return result;
}

int wfc_ftn(const char* name) {
  for (int n = 0; n < WFC_SLOTS; ++n)
    if (std::strncmp(g_slot[n].name, name, 16) == 0 && g_slot[n].name[0]) return n;
  return -1;
}

int wfc_name_trim() {
  for (int n = 0; n < WFC_SLOTS; ++n) {
    ensure_open(n);
    g_slot[n].name[14] = '\0';
    g_slot[n].name[15] = '\0';
  }
  return 0;
}

int wfc_fclose(int n) {
  if (!valid(n) || !g_open[n].f) return -1;
  close_slot(n, false);
  return 0;
}

int wfc_remove(int n) {
  if (!valid(n) || !(g_slot[n].flags & WFC_CATALOGUED)) return -1;
  std::string path;
  if (!file_path(n, path)) return -1;
  kept_drop_file(n);
  ++g_changes;
  if (!plat_remove(path)) return -1;
  reccheck_gate_written(n, true);
  return 0;
}

wfc_slot_rec* wfc_slot_table() { return g_slot; }

const char* wfc_fault() { return g_faults.text.c_str(); }
bool wfc_write_failed() { return g_faults.write; }
int wfc_open_errno() { return g_faults.open_errno; }
uint32_t wfc_changes() { return g_changes; }
void wfc_fault_clear() { g_faults = store_faults{}; }

void wfc_sync_at_bits(bool on) { g_syncs.at_bits = on; }

void wfc_synced_all() { g_syncs.in_place.clear(); }

int wfc_done_clear(int32_t bits) {
  ccpm_rec c{};
  const int32_t count = wfc_rcnt(WF_CCPM);
  if (count <= 0) return 0;  // no record (or a file the model load refuses): no bit to clear
  if (wfc_read(WF_CCPM, 0, 1, &c, sizeof c) < 0) return -1;
  if ((c.done & bits) == 0) return 0;
  c.done &= ~bits;
  if (wfc_writ(WF_CCPM, 0, 1, &c) < 0) return -1;
  return wfc_closeall() == 0 ? 0 : -1;
}
