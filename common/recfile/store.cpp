// Work-file store: numbered work files of the current project, a 40-byte header each,
// opened on demand (at most eight streams); failures are reported by pieces of 32000 bytes.
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/recfile/claims.h"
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

// The bytes of an open work file as they stand, its header included. A file of at most
// kHeldMax bytes is read whole when it is opened (one read) and kept in memory, changed with
// each write through its slot: its records are read from here, so a file is read once however
// its records are asked for, and the file check and every read after it see the same bytes. A
// larger file (beyond the model's limits) is read where it is asked.
constexpr int64_t kHeldMax = int64_t{64} << 20;

// The allocator of a file's image: a resize leaves the new bytes as they come instead of
// clearing them, since each is written before it is read (read from the file, put, or a gap
// cleared), so a large file is not cleared and then read or copied over.
template <class T>
struct as_they_come : std::allocator<T> {
  as_they_come() = default;
  template <class U>
  as_they_come(const as_they_come<U>&) noexcept {}
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... A>
  void construct(U* p, A&&... a) {
    ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
  }
};

class file_bytes {
 public:
  int64_t length() const { return length_; }
  const char* data() const { return bytes_.data(); }
  bool held() const { return held_; }  // the whole file is in memory
  // Takes f: whole when it is no larger than kHeldMax, else the first `first` bytes (or fewer).
  // 0, or the errno of a read that failed.
  int take(plat_file* f, int64_t first) {
    *this = file_bytes{};
    const int64_t len = plat_file_length(f);
    if (len < 0) return errno ? errno : EIO;
    held_ = len <= kHeldMax;
    bytes_.resize(static_cast<size_t>(held_ ? len : std::min(len, first)));
    const int64_t got = bytes_.empty() ? 0 : plat_file_pread(f, bytes_.data(), bytes_.size(), 0);
    if (got < 0) return errno ? errno : EIO;
    bytes_.resize(static_cast<size_t>(got));  // shorter only when cut meanwhile
    length_ = held_ ? got : len;
    return 0;
  }
  // A new file with nothing in it, held (the memory of the bytes held before is kept for it).
  void fresh() {
    bytes_.clear();
    length_ = 0;
    held_ = true;
  }
  // A new file that starts with the first len bytes held now, its first `header` bytes zero.
  void fresh_from(int64_t len, int64_t header) {
    cut(len);
    if (length_ > 0) std::memset(bytes_.data(), 0, static_cast<size_t>(std::min(header, length_)));
  }
  // The n bytes at pos, written through the slot into the file.
  void put(int64_t pos, const void* p, int64_t n) {
    if (n <= 0) return;
    if (held_ && pos + n > kHeldMax) {
      held_ = false;  // grown beyond what is held: read from the file from now on
      decltype(bytes_)().swap(bytes_);
    }
    if (held_) {
      const int64_t had = static_cast<int64_t>(bytes_.size());
      if (pos + n > had) bytes_.resize(static_cast<size_t>(pos + n));
      if (pos > had) std::memset(bytes_.data() + had, 0, static_cast<size_t>(pos - had));  // a gap reads as zeros
      std::memcpy(bytes_.data() + pos, p, static_cast<size_t>(n));
    }
    length_ = std::max(length_, pos + n);
  }
  // The file cut to len bytes.
  void cut(int64_t len) {
    if (len >= length_) return;
    length_ = len;
    if (held_) bytes_.resize(static_cast<size_t>(len));
  }
  // n bytes at pos into buf (within the length): from memory, or read from f. The bytes
  // read (fewer, or -1, when the read failed).
  int64_t read(plat_file* f, int64_t pos, void* buf, int64_t n) const {
    if (n <= 0) return 0;
    if (!held_) return plat_file_pread(f, buf, static_cast<size_t>(n), pos);
    std::memcpy(buf, bytes_.data() + pos, static_cast<size_t>(n));
    return n;
  }
  // Whether the file holds the n bytes of buf at pos. A file not held is read and compared
  // in pieces, up to the first piece that differs (a save that changes records usually
  // changes them early, and a large table is not copied whole).
  bool holds(plat_file* f, int64_t pos, const void* buf, int64_t n) const {
    if (n <= 0 || pos + n > length_) return false;
    if (held_) return std::memcmp(bytes_.data() + pos, buf, static_cast<size_t>(n)) == 0;
    constexpr int64_t kPieceCompared = int64_t{1} << 16;
    const int64_t room = std::min(n, kPieceCompared);
    std::vector<char> piece(static_cast<size_t>(room));
    const char* want = static_cast<const char*>(buf);
    for (int64_t at = 0; at < n; at += room) {
      const int64_t k = std::min(room, n - at);
      if (plat_file_pread(f, piece.data(), static_cast<size_t>(k), pos + at) != k ||
          std::memcmp(piece.data(), want + at, static_cast<size_t>(k)) != 0)
        return false;
    }
    return true;
  }

 private:
  std::vector<char, as_they_come<char>> bytes_;  // the whole file when held, else its first bytes
  int64_t length_ = 0;
  bool held_ = false;
};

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
  file_bytes bytes;      // the bytes of f as they stand (written or not)
  // The bytes of a whole-file write held and not yet written to f, [unwritten_from,
  // unwritten_to): such a write goes to f in one piece when the slot is closed (before its
  // header), so that a file of records written one at a time costs one write.
  int64_t unwritten_from = 0, unwritten_to = 0;
  uint32_t epoch = 0;    // names_epoch() when f was last known to be the file of its name
  std::string host;      // the host path of the work file
  // Under the bits' rule, a stream written in place that an open beyond the eighth set aside:
  // it counts as closed, its held records and header still wait for the real close
  // (the bits, wfc_closeall, the program's end), and opening it again takes it up as it was.
  bool parked = false;
};

wfc_slot_rec g_slot[WFC_SLOTS];
open_file g_open[WFC_SLOTS];

// The bytes held back written to the file. true when they are (or none were held).
bool write_held_back(open_file& o) {
  const int64_t n = o.unwritten_to - o.unwritten_from;
  if (n <= 0) return true;
  const bool ok = plat_file_pwrite(o.f, o.bytes.data() + o.unwritten_from, static_cast<size_t>(n), o.unwritten_from) == n;
  o.unwritten_from = o.unwritten_to = 0;
  return ok;
}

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
  file_bytes bytes;     // the file's bytes
  uint32_t epoch = 0;   // names_epoch() when it was last known to be the file of its name
  std::string host;     // its host path
  // Kept over a hand-over (wfc_handover): taken again only while the file is as it stood then,
  // its length and change time the same, and still named.
  bool handed = false;
  int64_t length = 0, ctime = 0;
};
kept_handle g_kept[WFC_SLOTS];
// The slots that hold a kept handle, with a key of the name each was kept under (its letters
// folded to capitals), so that a look for the handles of one file compares keys and not every
// slot's name.
std::vector<int> g_kept_slots;
std::vector<uint64_t> g_kept_keys;

uint64_t name_key(const char* name) {
  uint64_t h = 1469598103934665603ull;
  // 14 letters: wfc_name_trim cuts the names to that many.
  for (size_t i = 0; i < 14 && name[i]; ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    h = (h ^ (c >= 'a' && c <= 'z' ? c - 32 : c)) * 1099511628211ull;
  }
  return h;
}

// Slot n taken out of the list of those that keep handles.
void kept_unlist(int n) {
  for (size_t i = 0; i < g_kept_slots.size(); ++i)
    if (g_kept_slots[i] == n) {
      g_kept_slots[i] = g_kept_slots.back();
      g_kept_keys[i] = g_kept_keys.back();
      g_kept_slots.pop_back();
      g_kept_keys.pop_back();
      return;
    }
}
// The count of the platform's renames and removals up to which each is accounted for: the
// store's own (a file it put in place, cleared or removed, whose kept handles it dropped) leave
// the kept handles standing; any other starts a new epoch, after which each kept handle is
// looked at once (has it lost its name?) when it is next opened. A reopen in the epoch the
// handle was kept in asks nothing of the file system.
uint64_t g_names_known = 0;
uint32_t g_names_epoch = 0;

uint32_t names_epoch() {
  if (plat_names_changed() != g_names_known) {
    g_names_known = plat_names_changed();
    ++g_names_epoch;
  }
  return g_names_epoch;
}

// Runs a rename or removal of the store's own; the names stay known when they were before.
template <class Op>
auto own_names(Op&& op) {
  const bool known = plat_names_changed() == g_names_known;
  auto result = op();
  if (known) g_names_known = plat_names_changed();
  return result;
}

// The faults since the last wfc_fault_clear.
struct store_faults {
  std::string text;       // the latest: "<NAME>.DAT: <cause>"
  bool write = false;     // a write or a save failed
  int open_errno = 0;     // errno of the latest failed open, 0 for a refused header
};
store_faults g_faults;
// The project folder was found no link since the last hand-over (wfc_closeall, a new project).
bool g_dir_checked = false;
// Changes this process has made to the work files it reads (see wfc_changes).
uint32_t g_changes = 0;

bool file_path(int n, std::string& out);

// Syncs of the work files this program changes without a sync of their own.
struct store_syncs {
  bool at_bits = false;  // wfc_sync_at_bits: files other than CCPM are synced before CCPM's bits
  // Host paths of those files: under the completion bits' rule every file put in place, given
  // records where it stands or emptied where it stands since the bits were last written (each
  // synced once just before the bits claim it); else the files whose records changed where
  // they stand, which no sync of their own makes a whole step (each synced once when the
  // program ends).
  std::set<std::string> unsynced;
  // Under the bits' rule, the claims (claims.h) of unsynced files taken from the bytes the
  // store held when it put them in place; a file noted since without them is read for its claim.
  // A small file (closed again and again while a step writes it) keeps a copy of its bytes,
  // digested once when claimed; a large one is digested when claimed too, from the bytes its
  // kept handle holds (each close of a large file would otherwise digest it again), or, when
  // its handle was dropped meanwhile, read back.
  struct held_claim {
    int64_t size = 0;
    bool copied = false;
    std::string bytes;  // when copied
  };
  std::map<std::string, held_claim> claimed;
  bool names = false;    // under the bits' rule, names were made in the project folder since
                         // its last sync
  bool at_exit = false;  // the sync at the program's end is registered
  std::string claim_at;  // a work file's path in the folder this program last claimed files in
  claim_file bits;       // CCPM as the write of the bits under way puts it in place, claimed with
                         // the files (name empty when it is not claimed: it syncs itself)
};
store_syncs g_syncs;

// The files unsynced brought to the disk. true when all are.
bool sync_unsynced() {
  const std::vector<std::string> paths(g_syncs.unsynced.begin(), g_syncs.unsynced.end());
  if (!plat_sync_files(paths)) return false;
  g_syncs.unsynced.clear();
  g_syncs.claimed.clear();
  return true;
}

bool claim_unsynced(const std::string& any_path);

wfc_slot_rec header_image(int n);
void unsynced_note(const std::string& host);

// At the program's end (an exit handler: the run log may be closed already, so a failure is
// said on the standard error). The records held back by slots still open are written where
// they stand first, as a write in place leaves them. Files written after the last bits of a
// program that claims its files are claimed too, so that the claim never names a file as it
// no longer is.
void sync_at_exit() {
  for (int n = 0; n < WFC_SLOTS; ++n) {
    open_file& o = g_open[n];
    if (!o.f || o.shadow) continue;
    if (!write_held_back(o)) {
      std::fprintf(stderr, "%s: records not written (%s)\n", o.host.c_str(), std::strerror(errno));
      continue;
    }
    // A stream set aside gets the header its close would have written, and is claimed.
    if (o.parked) {
      const wfc_slot_rec h = header_image(n);
      if (std::memcmp(&h, &o.disk, sizeof h) != 0 &&
          plat_file_pwrite(o.f, &h, sizeof h, 0) != static_cast<int64_t>(sizeof h))
        std::fprintf(stderr, "%s: header not written (%s)\n", o.host.c_str(), std::strerror(errno));
      else if (o.dirty)
        unsynced_note(o.host);
    }
  }
  if (g_syncs.unsynced.empty()) return;
  if (g_syncs.at_bits && !g_syncs.claim_at.empty() && claim_unsynced(g_syncs.claim_at)) return;
  if (!sync_unsynced())
    std::fprintf(stderr, "%s: not all brought to the disk (%s)\n", g_syncs.unsynced.begin()->c_str(),
                 std::strerror(errno));
}

// The handler at the program's end registered (once).
void at_exit_register() {
  if (!g_syncs.at_exit) {
    g_syncs.at_exit = true;
    std::atexit(sync_at_exit);
  }
}

// A work file (its host path) changed without its own sync: noted for the sync before the bits
// or at the end.
void unsynced_note(const std::string& host) {
  if (host.empty()) return;
  g_syncs.unsynced.insert(host);
  g_syncs.claimed.erase(host);
  at_exit_register();
}

// Whether a write of n bytes at pos through o is held until the close, its bytes staying in
// memory: under the bits' rule every write is (the files are results, claimed only once
// written and synced at the bits, which a failed write keeps as they were; nothing else reads
// them meanwhile). Elsewhere a write goes to the file at once, so that its caller learns of a
// failure (a save that fails keeps the designer's changes in memory).
bool held_back(const open_file& o, int64_t pos, int64_t n) {
  return g_syncs.at_bits && o.bytes.held() && pos + n <= kHeldMax;
}

// Under the bits' rule, slot n's file is put in place (named when named) without its own sync:
// noted for the sync before the bits. false outside that rule (the file syncs itself).
bool sync_deferred(int n, bool named, const std::string& host) {
  if (!g_syncs.at_bits || n == WF_CCPM) return false;
  unsynced_note(host);
  if (named) g_syncs.names = true;
  return true;
}

// The claim of the file at host path host: its name, size and digest, from the bytes the store
// held when it put the file in place, else read. false when it cannot be read.
bool claim_of(const std::string& host, claim_file& c) {
  c.name = host.substr(host.rfind('/') + 1);
  if (const auto it = g_syncs.claimed.find(host); it != g_syncs.claimed.end()) {
    c.size = it->second.size;
    if (it->second.copied) {
      c.digest = plat_digest(it->second.bytes);
      return true;
    }
    for (const int k : g_kept_slots)
      if (const kept_handle& h = g_kept[k];
          h.host == host && h.bytes.held() && h.bytes.length() == c.size) {
        c.digest = plat_digest(std::string_view(h.bytes.data(), static_cast<size_t>(c.size)));
        return true;
      }
  }
  std::string bytes;
  if (!plat_file_read_all_host(host, bytes)) return false;
  c.size = static_cast<int64_t>(bytes.size());
  c.digest = plat_digest(bytes);
  return true;
}

// Under the bits' rule, the files of the project folder put in place without syncs are claimed
// (claims.h): their names, sizes and digests in one synced claim, with the folder synced after
// it, which also brings their names to the disk. A file elsewhere is synced.
bool claim_unsynced(const std::string& any_path) {
  const std::string dir = plat_path_parent(any_path);
  const std::string host = plat_host_path(any_path);
  const std::string host_dir = host.substr(0, host.rfind('/') + 1);
  std::vector<claim_file> claimed;
  if (!g_syncs.bits.name.empty()) claimed.push_back(g_syncs.bits);
  std::vector<std::string> others;
  for (const std::string& p : g_syncs.unsynced) {
    if (host_dir.empty() || p.size() <= host_dir.size() || p.compare(0, host_dir.size(), host_dir) != 0 ||
        p.find('/', host_dir.size()) != std::string::npos) {
      others.push_back(p);
      continue;
    }
    claim_file c;
    if (!claim_of(p, c)) return false;
    claimed.push_back(std::move(c));
  }
  if (!others.empty() && !plat_sync_files(others)) return false;
  if (!claim_put(dir, claimed)) return false;
  g_syncs.claim_at = any_path;
  g_syncs.unsynced.clear();
  g_syncs.claimed.clear();
  g_syncs.names = false;
  return true;
}

// Before the bits claim them: the files put in place without syncs brought to the disk, each
// on its own, and the project folder with their names (never the whole file system); under
// the bits' rule claimed instead.
bool sync_pending(const std::string& any_path) {
  // Without the boot's id a claim could not tell this boot's files from those of a boot before:
  // they are synced instead.
  if (g_syncs.at_bits && (!g_syncs.unsynced.empty() || !g_syncs.bits.name.empty()) && !plat_boot_id().empty())
    return claim_unsynced(any_path);
  if (!g_syncs.unsynced.empty() && !sync_unsynced()) return false;
  if (g_syncs.names && !plat_folder_sync(plat_path_parent(any_path))) return false;
  g_syncs.names = false;
  return true;
}

bool valid(int n) { return n >= 0 && n < WFC_SLOTS; }

std::string name_of(const wfc_slot_rec& s) { return std::string(s.name, strnlen(s.name, 16)); }

void kept_drop(int n) {
  if (!g_kept[n].f) return;
  plat_file_close(g_kept[n].f);
  g_kept[n] = kept_handle{};
  kept_unlist(n);
}

// Slot n keeps handle k (any handle it kept before is dropped).
void kept_take(int n, kept_handle&& k) {
  kept_drop(n);
  g_kept[n] = std::move(k);
  g_kept_slots.push_back(n);
  g_kept_keys.push_back(name_key(g_slot[n].name));
}

// Whether two slot names name one file (case aside); most differ in their first letter.
bool same_name(const char* a, const char* b) {
  return std::tolower(static_cast<unsigned char>(a[0])) == std::tolower(static_cast<unsigned char>(b[0])) &&
         strncasecmp(a, b, 16) == 0;
}

// Drops the kept handles of n and of every other slot naming the same file.
void kept_drop_file(int n) {
  kept_drop(n);
  const uint64_t key = name_key(g_slot[n].name);
  for (size_t i = 0; i < g_kept_slots.size();) {
    const int k = g_kept_slots[i];
    if (g_kept_keys[i] == key && same_name(g_slot[k].name, g_slot[n].name))
      kept_drop(k);  // takes k out of the list: the same place holds the next one
    else
      ++i;
  }
}

void kept_drop_all() {
  while (!g_kept_slots.empty()) kept_drop(g_kept_slots.back());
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

// Room for one more stream: the open streams closed, keeping their handles. Under the bits'
// rule CCPM stays open, so that its bits are put in place once, when their step is done, and
// not at every ninth open (each time with a sync of the files written so far); the streams
// written in place are set aside (parked) rather than closed: nothing else reads the files
// before the bits claim them, so their records and headers are written once, at the real
// close, and not at every ninth open.
void make_room() {
  if (!g_syncs.at_bits) {
    close_all(true);
    return;
  }
  for (int n = 0; n < WFC_SLOTS; ++n) {
    open_file& o = g_open[n];
    if (n == WF_CCPM || !o.f || o.parked) continue;
    if (o.shadow) {
      close_slot(n, true, true);
      continue;
    }
    // Its slot keeps its header as it stands (the flags included), for the close to write.
    o.parked = true;
    if (wfc_env.open_streams > 0) --wfc_env.open_streams;
  }
}

// A parked stream of slot n taken up again as an open one.
void unpark(int n) {
  if (wfc_env.open_streams >= WFC_MAX_OPEN) make_room();
  g_open[n].parked = false;
  ++wfc_env.open_streams;
}

// Before slot n opens its file afresh: a parked stream of another slot naming the same file is
// closed, so that the file holds what was written through it.
void parked_close_file(int n) {
  for (int k = 0; k < WFC_SLOTS; ++k)
    if (k != n && g_open[k].f && g_open[k].parked && same_name(g_slot[k].name, g_slot[n].name))
      close_slot(k, true, false);
}

// Slot n's stream again from its kept handle: true when it still stands for the file the
// slot names now.
bool reopen_kept(int n) {
  kept_handle& k = g_kept[n];
  if (!k.f) return false;
  std::string path;
  plat_file_state now;
  if (!file_path(n, path) || path != k.path ||
      (k.handed ? !plat_file_state_of(k.f, now) || now.links <= 0 || now.length != k.length || now.ctime_ns != k.ctime
                : k.epoch != names_epoch() && plat_file_links(k.f) <= 0)) {
    kept_drop(n);
    return false;
  }
  open_file o;
  o.f = k.f;
  o.epoch = names_epoch();
  o.disk = k.disk;
  o.bytes = std::move(k.bytes);
  o.host = std::move(k.host);
  k = kept_handle{};
  kept_unlist(n);
  kept_drop_file(n);
  take_header(n, o.disk);
  g_open[n] = std::move(o);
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

// A file whose making was cut off, to be taken as new: shorter than its header and holding the
// start of the header a new file of slot n gets, or no longer than a header and holding only
// zeros (a new file's header that a crash kept from the disk, which some file systems leave
// as zeros; the store syncs no file made new that holds only its header).
bool new_cut_off(int n, const file_bytes& bytes) {
  const int64_t len = bytes.length();
  if (len <= 0 || len > WFC_HEADER) return false;
  if (std::all_of(bytes.data(), bytes.data() + len, [](char c) { return c == 0; })) return true;
  const wfc_slot_rec h = new_header(n);
  return len < WFC_HEADER && std::memcmp(bytes.data(), &h, static_cast<size_t>(len)) == 0;
}

// The file of slot n read into o.bytes, its header checked. 0 when read (a file that is empty
// or holds the start of a new file's header is taken as new); an errno when the read failed;
// -1 for a header that is refused (logged).
int read_held(int n, open_file& o) {
  const wfc_slot_rec& s = g_slot[n];
  int err = o.bytes.take(o.f, WFC_HEADER);
  if (err == 0 && o.bytes.length() > 0 && !new_cut_off(n, o.bytes)) {
    std::string fault = "shorter than its header";
    if (o.bytes.length() < WFC_HEADER) {
      comp_logf("%s File Header Error: %lld bytes, shorter than the header\n", name_of(s).c_str(),
                static_cast<long long>(o.bytes.length()));
    } else {
      wfc_slot_rec h;
      std::memcpy(&h, o.bytes.data(), sizeof h);
      fault = header_fault(n, h, o.bytes.length());
      if (!fault.empty()) comp_logf("%s File Header Error: %s\n", name_of(s).c_str(), fault.c_str());
    }
    if (!fault.empty()) {
      fault_note(n, 0, false, fault);
      return -1;
    }
  }
  if (err) {
    comp_logf("%s File Read Error (%s)\n", name_of(s).c_str(), plat_error_text(err).c_str());
    fault_note(n, err, false);
  }
  return err;
}

// Open slot n when it has no stream (a parked one taken up): wfc_open, which does just that.
int ensure_open(int n) { return wfc_open(n); }

// Close the stream of slot n, writing its header first when write_header is set (a whole-file
// write then replaces the work file; without the header it is dropped). With keep, a stream
// whose header is in place keeps its handle for the next open. true on success.
bool close_slot(int n, bool write_header, bool keep) {
  open_file& o = g_open[n];
  bool ok = true;
  bool noted = false;  // the file was written and left unsynced
  errno = 0;
  // The completion bits in CCPM claim the files of a step: every other file written is in
  // place first, and a file that could not be put in place keeps the old bits.
  if (n == WF_CCPM && write_header && o.dirty) {
    for (int k = 0; k < WFC_SLOTS; ++k)
      if (k != n && g_open[k].f && !close_slot(k, true, keep)) ok = false;
    std::string path;
    // Under the bits' rule CCPM is claimed with its bytes as it is about to be put in place: the
    // claim is then its one durable point, and a boot that lost it puts it back.
    g_syncs.bits = claim_file{};
    // Its records held back go to its temporary file first, so that the claim holds them.
    if (ok && g_syncs.at_bits && o.shadow && !o.host.empty() && !plat_boot_id().empty() && write_held_back(o)) {
      const int64_t len = plat_file_length(o.f);
      const wfc_slot_rec h = header_image(n);
      std::string bytes(static_cast<size_t>(std::max<int64_t>(len, 0)), '\0');
      uint64_t ino = 0;
      if (len >= static_cast<int64_t>(sizeof h) && len <= 4096 &&
          plat_file_pread(o.f, bytes.data(), bytes.size(), 0) == len && plat_file_identity(o.f, ino)) {
        std::memcpy(bytes.data(), &h, sizeof h);
        g_syncs.bits = claim_file{o.host.substr(o.host.rfind('/') + 1), len, plat_digest(bytes), std::move(bytes), ino};
      }
    }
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
  // The records of a whole-file write go to the file before its header; without the header a
  // write in place leaves them where they would have been written, as its file held them.
  if ((write_header || !o.shadow) && !write_held_back(o)) {
    ok = false;
    write_header = false;
  }
  if (write_header) {
    wfc_slot_rec h = header_image(n);
    // A file that failed the file check and was not written keeps its header as it is.
    bool same = !o.shadow && (std::memcmp(&h, &o.disk, sizeof h) == 0 || (!o.dirty && reccheck_refused(n)));
    if (!same) ok = plat_file_pwrite(o.f, &h, sizeof h, 0) == static_cast<int64_t>(sizeof h);
    if (ok) o.bytes.put(0, &h, sizeof h);
    if (o.shadow) {
      if (ok) {
        // Files the caller writes without syncs (its own scratch, remade by every run) are
        // not noted.
        const bool defer = !plat_sync_is_deferred() && sync_deferred(n, true, o.host);
        // CCPM claimed with its bytes is on the disk with its claim.
        const bool claimed_bits = n == WF_CCPM && !g_syncs.bits.name.empty();
        noted = defer;
        if (defer || claimed_bits) plat_sync_defer(true);
        ok = own_names([&] { return plat_file_commit(o.f); });
        if (defer || claimed_bits) plat_sync_defer(false);
        g_syncs.bits = claim_file{};
        // The completion bits reach the disk before the program goes on: cleared, before it
        // touches the files they claimed; set, before it ends.
        std::string path;
        if (ok && n == WF_CCPM && !claimed_bits && file_path(n, path)) ok = plat_folder_sync(plat_path_parent(path));
        // The file put in place is opened again to be kept with the bytes written, so that
        // this program does not read back what it wrote.
        o.f = nullptr;
        if (ok && keep && file_path(n, path)) o.f = plat_file_open(path, PLAT_UPDATE);
        o.epoch = names_epoch();
      } else {
        plat_file_discard(o.f);
        o.f = nullptr;
      }
    } else if (ok && (o.dirty || !same)) {
      if (!sync_deferred(n, false, o.host)) unsynced_note(o.host);
      noted = true;
    }
  } else if (o.shadow) {
    plat_file_discard(o.f);
    o.f = nullptr;
  }
  // A file rewritten unchanged is claimed too (it costs no sync): a killed run of the program
  // may have written it without a sync or a claim, and the bits about to rest on it must not
  // trust that it reached the disk.
  if (ok && write_header && o.same && !o.shadow && !noted && g_syncs.at_bits && n != WF_CCPM && !o.host.empty() &&
      !plat_boot_id().empty()) {
    unsynced_note(o.host);
    noted = true;
  }
  // A file this close left unsynced under the bits' rule is claimed from the bytes it wrote.
  if (noted && ok && g_syncs.at_bits && o.bytes.held()) {
    constexpr int64_t kCopiedMax = int64_t{256} << 10;
    const std::string_view bytes(o.bytes.data(), static_cast<size_t>(o.bytes.length()));
    store_syncs::held_claim& c = g_syncs.claimed[o.host];
    c.size = o.bytes.length();
    c.copied = c.size <= kCopiedMax;
    if (c.copied)
      c.bytes.assign(bytes);
    else
      c.bytes.clear();
  }
  std::string path;
  if (o.f && ok && keep && write_header && file_path(n, path)) {
    kept_take(n, kept_handle{o.f, path, header_image(n), std::move(o.bytes), o.epoch, std::move(o.host)});
  } else if (o.f && !plat_file_close(o.f)) {
    ok = false;
  }
  const bool was_parked = o.parked;
  o = open_file{};
  g_slot[n].flags &= static_cast<uint8_t>(~WFC_OPEN);
  if (!was_parked && wfc_env.open_streams > 0) --wfc_env.open_streams;
  if (n == WF_CCPM) wfc_log_flush();  // a step's end: its run-log lines written too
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
    if (o.bytes.length() > WFC_HEADER && !plat_file_truncate(o.f, WFC_HEADER)) return false;
    o.bytes.cut(WFC_HEADER);
    o.whole = true;
    return true;
  }
  std::string path;
  if (!file_path(n, path)) return false;
  // The records the file holds, when the write so far has written them unchanged: from the
  // bytes held (which the temporary file then starts from in place), else read.
  int64_t kept = 0;
  std::vector<char> held;
  if (copy_held) {
    const int64_t counted = static_cast<int64_t>(g_slot[n].count) * g_slot[n].recsize;
    kept = std::clamp<int64_t>(o.bytes.length() - WFC_HEADER, 0, counted);
    if (!o.bytes.held()) {
      held.resize(static_cast<size_t>(kept));
      if (o.bytes.read(o.f, WFC_HEADER, held.data(), kept) != kept) return false;
    }
  }
  plat_file* t = plat_file_begin(path);
  if (!t) return false;
  if (kept > 0) {
    const char* records = held.empty() ? o.bytes.data() + WFC_HEADER : held.data();
    if (plat_file_pwrite(t, records, static_cast<size_t>(kept), WFC_HEADER) != kept) {
      plat_file_discard(t);
      return false;
    }
  }
  plat_file_close(o.f);
  o.f = t;
  o.shadow = true;
  o.same = false;
  // The temporary file: the records copied after the room of its header.
  if (kept > 0 && held.empty()) {
    o.bytes.fresh_from(WFC_HEADER + kept, WFC_HEADER);
  } else {
    o.bytes.fresh();
    if (kept > 0) {
      o.bytes.put(0, std::vector<char>(WFC_HEADER).data(), WFC_HEADER);
      o.bytes.put(WFC_HEADER, held.data(), kept);
    }
  }
  return true;
}

// Whether the file of o holds the bytes of a write of total bytes at pos.
bool holds_records(const open_file& o, int64_t pos, const void* buf, int64_t total) {
  return o.bytes.holds(o.f, pos, buf, total);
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
  if (g_open[n].f) {
    if (g_open[n].parked) unpark(n);
    return 0;
  }
  g_faults.open_errno = 0;
  if (wfc_env.open_streams >= WFC_MAX_OPEN) make_room();
  wfc_slot_rec& s = g_slot[n];
  if (!(s.flags & WFC_CATALOGUED)) return 0;
  if (reopen_kept(n)) return 0;
  kept_drop_file(n);
  parked_close_file(n);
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
  // A project folder or work file that is a link could lead anywhere: refused. The folders on
  // the way are checked by the look-up above (once each, then remembered); the project folder
  // is looked at again once after every hand-over of the project (wfc_closeall), since another
  // program may have replaced it meanwhile, and the file is opened only as itself.
  char dir[160];
  const bool dir_link = !g_dir_checked && wfc_project_dir(wfc_env.project, dir, sizeof dir) && plat_is_symlink(dir);
  open_file o;
  o.epoch = names_epoch();
  o.host = host;
  if (!dir_link) {
    g_dir_checked = true;
    o.f = plat_file_open_host_no_link(host, PLAT_UPDATE);
  }
  if (dir_link || (!o.f && errno == ELOOP)) {
    const char* link = dir_link ? dir : path.c_str();
    plat_path_link_refused(link);
    comp_logf("%s File Open Error: %s is a symbolic link\n", name_of(s).c_str(), link);
    fault_note(n, ELOOP, false);
    errno = ELOOP;
    return -1;
  }
  if (o.f) {
    if (const int err = read_held(n, o)) {
      plat_file_close(o.f);
      if (err > 0) errno = err;
      return -1;
    }
    if (o.bytes.length() == 0 || new_cut_off(n, o.bytes)) {
      // A file created but never closed holds no data: take it as new.
      o.disk.recsize = -1;  // no header on disk yet
    } else {
      wfc_slot_rec h;
      std::memcpy(&h, o.bytes.data(), sizeof h);
      o.disk = h;
      take_header(n, h);
    }
  } else if (errno == ENOENT) {
    // A new file is made where it stands, with its header: one cut off at any moment is
    // absent, empty or holds part of that header, and each of those opens as a new file.
    // A new file holding only its header needs no sync (lost, it opens as new again); its name
    // is synced with the folder before the bits when it gets records.
    const wfc_slot_rec h = new_header(n);
    if (g_syncs.at_bits) g_syncs.names = true;
    o.f = plat_file_open_host_no_link(host, PLAT_CREATE_NEW);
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
    o.bytes.fresh();
    o.bytes.put(0, &h, sizeof h);
  } else {
    const int err = errno;
    fault_note(n, err, false);
    comp_logf("%s File Open Error (%s)\n", name_of(s).c_str(), plat_error_text(err).c_str());
    return -1;
  }
  g_open[n] = std::move(o);
  s.flags |= WFC_OPEN;
  ++wfc_env.open_streams;
  return 0;
}

int wfc_closeall() {
  const int result = close_all(false);
  kept_drop_all();
  g_dir_checked = false;
  return result;
}

int wfc_handover() {
  const int result = close_all(true);
  const int64_t looked = plat_clock_ns();
  for (int n = 0; n < WFC_SLOTS; ++n) {
    kept_handle& k = g_kept[n];
    if (!k.f || k.handed) continue;  // one handed over before stands as it stood then
    plat_file_state st;
    // A file changed within a clock step of the look may change again with the same times.
    if (!plat_file_state_of(k.f, st) || st.ctime_ns + PLAT_SETTLE_NS >= looked) {
      kept_drop(n);
      continue;
    }
    k.handed = true;
    k.length = st.length;
    k.ctime = st.ctime_ns;
  }
  g_dir_checked = false;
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
  const open_file& o = g_open[n];
  const int64_t pos = s.offset + static_cast<int64_t>(r) * s.recsize;
  // Refuse before reading, so that a failed read leaves the buffer as it was.
  const int64_t len = o.bytes.length();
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
  // The records from the bytes held, or one read for the whole range: the pieces only decide
  // which message a failure gives.
  const int64_t got = o.bytes.read(o.f, pos, buf, total);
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
    if (held_back(o, pos, total)) {
      // Held until the close: one write of the whole file then.
      at_exit_register();
      o.bytes.put(pos, buf, total);
      o.unwritten_from = o.unwritten_to > o.unwritten_from ? std::min(o.unwritten_from, pos) : pos;
      o.unwritten_to = std::max(o.unwritten_to, pos + total);
      done = total;
    } else {
      int64_t w = write_held_back(o) ? plat_file_pwrite(o.f, buf, static_cast<size_t>(total), pos) : -1;
      done = w > 0 ? w : 0;
      o.bytes.put(pos, buf, done);
    }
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
  // Opened as itself: a link (or a missing file) is left to the removal.
  const std::string host = plat_host_path(path);
  plat_file* f = host.empty() ? nullptr : plat_file_open_host_no_link(host, PLAT_UPDATE);
  if (!f) return false;
  const wfc_slot_rec h = new_header(n);
  const bool ok = plat_file_links(f) == 1 &&
                  plat_file_pwrite(f, &h, sizeof h, 0) == static_cast<int64_t>(sizeof h) &&
                  plat_file_truncate(f, sizeof h);
  if (!ok) {
    plat_file_close(f);
    return false;
  }
  sync_deferred(n, false, host);
  // The handle is kept for the next open, which then neither looks the name up nor reads the
  // header just written.
  file_bytes bytes;
  bytes.fresh();
  bytes.put(0, &h, sizeof h);
  kept_take(n, kept_handle{f, path, h, std::move(bytes), names_epoch(), host});
  return true;
}

int wfc_clear(int n) {
  if (!valid(n)) return -1;
  // A parked stream is closed by itself (as a kept handle is dropped), not with every other.
  if (g_open[n].f && g_open[n].parked)
    close_slot(n, true, false);
  else if (g_open[n].f)
    close_all(true);
  kept_drop_file(n);
  parked_close_file(n);
  int result = 0;
  if (g_slot[n].flags & WFC_CATALOGUED) {
    // A file that stays would be opened again with its old records: that is a failure.
    std::string path;
    const bool named = file_path(n, path);
    const std::string name = name_of(g_slot[n]);
    wfc_setfile(n);  // the empty file's header is the catalogue's
    // A file missing in every spelling is cleared already: no second look-up.
    if (named && !(name == name_of(g_slot[n]) && clear_in_place(n, path)) &&
        !own_names([&] { return plat_remove(path); }) && errno != ENOENT &&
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
  if (!own_names([&] { return plat_remove(path); })) return -1;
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

bool wfc_put_unsynced(int n) {
  std::string path;
  return valid(n) && file_path(n, path) && sync_deferred(n, true, plat_host_path(path));
}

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
