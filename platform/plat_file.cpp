// The file seam: every open, read and write of the suite passes through here, so that the
// test seam can make any one of them fail.
#include "platform/plat_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "platform/plat_env.h"
#include "platform/plat_path.h"

struct plat_file {
  int fd = -1;
  plat_open_mode mode = PLAT_READ;
  bool failed = false;    // a write failed: later writes fail too, close reports it
  int err = 0;            // errno of that first failure, which later writes and close give
  std::string temp;       // plat_file_begin: host path of the temporary file
  std::string target;     // plat_file_begin: host path it replaces
  bool written = false;   // bytes were written through it (counted once in files_written)
};

namespace {

constexpr size_t kCopyPiece = 1 << 20;  // bytes moved per read and write by the copies

plat_fault g_fault;
plat_fault_counts g_counts;
// Off in a process started with KOBU_NO_SYNC set (the test suite's roots, which need not
// outlive a lost machine); the test seam counts the calls all the same.
bool g_sync = plat_env("KOBU_NO_SYNC") == nullptr;
int g_defer = 0;  // open plat_sync_defer(true) calls
std::string g_direct;  // host path of the folder whose whole-file writes go straight to their names

// Host name of the temporary file beside host_path: ".<leaf>.kobutmp-<pid>-XXXXXX", named
// by the process that writes it, so that a sweep can tell one whose writer has ended.
std::string temp_template(const std::string& host_path) {
  size_t k = host_path.find_last_of('/');
  std::string dir = k == std::string::npos ? std::string() : host_path.substr(0, k + 1);
  std::string leaf = k == std::string::npos ? host_path : host_path.substr(k + 1);
  return dir + "." + leaf + ".kobutmp-" + std::to_string(getpid()) + "-XXXXXX";
}

std::string host_dir_of(const std::string& host_path) {
  size_t k = host_path.find_last_of('/');
  return k == std::string::npos ? std::string(".") : k == 0 ? std::string("/") : host_path.substr(0, k);
}

bool fault_on_open() {
  ++g_counts.opens;
  if (g_fault.kind == PLAT_FAULT_OPEN && g_counts.opens == g_fault.at) {
    g_counts.fired = true;
    errno = EACCES;
    return true;
  }
  return false;
}

plat_file* wrap(int fd, plat_open_mode mode) {
  if (fd < 0) return nullptr;
  plat_file* f = new plat_file;
  f->fd = fd;
  f->mode = mode;
  return f;
}

int open_flags(plat_open_mode mode) {
  switch (mode) {
    case PLAT_READ: return O_RDONLY;
    case PLAT_UPDATE: return O_RDWR;
    case PLAT_CREATE: return O_RDWR | O_CREAT | O_TRUNC;
    case PLAT_APPEND: return O_WRONLY | O_CREAT | O_APPEND;
    case PLAT_CREATE_NEW: return O_RDWR | O_CREAT | O_EXCL;
  }
  return O_RDONLY;
}

// Write all of n bytes at pos (or at the end), looping over partial writes of the kernel.
int64_t raw_write(plat_file* f, const char* p, size_t n, int64_t pos) {
  size_t done = 0;
  while (done < n) {
    ssize_t w = f->mode == PLAT_APPEND ? ::write(f->fd, p + done, n - done)
                                       : ::pwrite(f->fd, p + done, n - done, pos + static_cast<int64_t>(done));
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) break;
    done += static_cast<size_t>(w);
  }
  g_counts.bytes_written += static_cast<int64_t>(done);
  if (done > 0 && !f->written) {
    f->written = true;
    ++g_counts.files_written;
  }
  return static_cast<int64_t>(done);
}

// stdio streams over a plat_file (fopencookie): the stream's buffer sits above the seam.
struct cookie {
  plat_file* f;
  int64_t pos;
};
// The streams' cookies, held here as well: a stream a caller never closes stays open (and
// reachable) to the end of the process, as a plain stdio stream does.
// Never destroyed, so that it outlives the streams still open when the process ends.
std::set<cookie*>& g_cookies = *new std::set<cookie*>;

ssize_t ck_read(void* c, char* buf, size_t n) {
  cookie* k = static_cast<cookie*>(c);
  int64_t r = plat_file_pread(k->f, buf, n, k->pos);
  if (r < 0) return -1;
  k->pos += r;
  return static_cast<ssize_t>(r);
}

ssize_t ck_write(void* c, const char* buf, size_t n) {
  cookie* k = static_cast<cookie*>(c);
  int64_t w = plat_file_pwrite(k->f, buf, n, k->pos);
  if (w <= 0 || static_cast<size_t>(w) != n) return 0;  // stdio reads 0 as an error
  k->pos += w;
  return static_cast<ssize_t>(w);
}

int ck_seek(void* c, off64_t* off, int whence) {
  cookie* k = static_cast<cookie*>(c);
  int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? k->pos : plat_file_length(k->f);
  if (base < 0 || base + *off < 0) {
    errno = EINVAL;
    return -1;
  }
  k->pos = base + *off;
  *off = k->pos;
  return 0;
}

int ck_close(void* c) {
  cookie* k = static_cast<cookie*>(c);
  bool ok = plat_file_close(k->f);
  g_cookies.erase(k);
  delete k;
  return ok ? 0 : -1;
}

FILE* stream_over(plat_file* f, const char* mode) {
  if (!f) return nullptr;
  cookie* k = new cookie{f, 0};
  if (f->mode == PLAT_APPEND) k->pos = plat_file_length(f);
  cookie_io_functions_t io{ck_read, ck_write, ck_seek, ck_close};
  FILE* s = fopencookie(k, mode, io);
  if (!s) {
    plat_file_close(f);
    delete k;
    return nullptr;
  }
  g_cookies.insert(k);
  return s;
}

plat_open_mode mode_of(const char* mode) {
  bool plus = std::strchr(mode, '+') != nullptr;
  switch (mode[0]) {
    case 'w': return PLAT_CREATE;
    case 'a': return PLAT_APPEND;
    default: return plus ? PLAT_UPDATE : PLAT_READ;
  }
}

// Opens host_path; with no_link a last component that is a link is refused (ELOOP). An
// empty path (one that names no file) fails with the errno that the look-up left.
// What plat_file_read_kept read (or this process wrote) of a file, and how the file stood.
struct kept_file {
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  timespec mtime{}, ctime{};
  bool settled = false;  // last changed well before it was looked at
  std::shared_ptr<const std::string> bytes;  // shared with the readers that took them
};
constexpr size_t kKeptMax = size_t{1} << 20;

int64_t ns_of(const timespec& t) { return int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec; }

int64_t clock_now() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return ns_of(now);
}
std::mutex g_kept_lock;
std::map<std::string, kept_file> g_kept;

bool same_time(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

bool stands_as(const struct stat& st, const kept_file& k) {
  return k.settled && st.st_dev == k.dev && st.st_ino == k.ino && st.st_size == k.size &&
         same_time(st.st_mtim, k.mtime) && same_time(st.st_ctim, k.ctime);
}

// Keeps bytes for host_path as the file stands after st (the caller holds the lock).
// looked: the clock just before st was taken.
// shared: the bytes as a reader holds them already (taken as they are).
void keep(const std::string& host_path, const struct stat& st, int64_t looked, std::string_view bytes,
          std::shared_ptr<const std::string> shared = nullptr) {
  if (bytes.size() > kKeptMax || static_cast<size_t>(st.st_size) != bytes.size()) {
    g_kept.erase(host_path);
    return;
  }
  kept_file& k = g_kept[host_path];
  k.dev = st.st_dev;
  k.ino = st.st_ino;
  k.size = st.st_size;
  k.mtime = st.st_mtim;
  k.ctime = st.st_ctim;
  k.settled = ns_of(st.st_ctim) + PLAT_SETTLE_NS < looked && ns_of(st.st_mtim) + PLAT_SETTLE_NS < looked;
  if (shared) k.bytes = std::move(shared);
  else if (!k.bytes || *k.bytes != bytes) k.bytes = std::make_shared<const std::string>(bytes);
}

bool kept_holds(const std::string& host_path) {
  std::lock_guard<std::mutex> hold(g_kept_lock);
  return g_kept.count(host_path) != 0;
}

// After this process replaced a file it kept with bytes: the new bytes are kept.
void kept_written(const std::string& host_path, std::string_view bytes) {
  std::lock_guard<std::mutex> hold(g_kept_lock);
  const int64_t looked = clock_now();
  struct stat st;
  if (::stat(host_path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    g_kept.erase(host_path);
    return;
  }
  keep(host_path, st, looked, bytes);
}

void kept_drop(const std::string& host_path) {
  std::lock_guard<std::mutex> hold(g_kept_lock);
  g_kept.erase(host_path);
}

plat_file* open_host(const std::string& host_path, plat_open_mode mode, bool no_link) {
  if (fault_on_open()) return nullptr;
  if (host_path.empty()) {
    if (errno != ELOOP) errno = EINVAL;
    return nullptr;
  }
  // A file this process writes in place is read again at its next kept read.
  if (mode != PLAT_READ) kept_drop(host_path);
  // New files are not writable by others, whatever the umask.
  return wrap(::open(host_path.c_str(), open_flags(mode) | O_CLOEXEC | (no_link ? O_NOFOLLOW : 0), 0644), mode);
}

bool sync_dir(const std::string& host_dir) {
  if (plat_fault_call(PLAT_CALL_SYNC)) return false;
  if (!g_sync) return true;
  int fd = ::open(host_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

plat_file* plat_file_open_host(const std::string& host_path, plat_open_mode mode) {
  return open_host(host_path, mode, false);
}

plat_file* plat_file_open_host_no_link(const std::string& host_path, plat_open_mode mode) {
  return open_host(host_path, mode, true);
}

plat_file* plat_file_open(std::string_view win_path, plat_open_mode mode) {
  // A file of the root is written only where it stands: never through a link.
  plat_file* f = open_host(plat_host_path(win_path), mode, mode != PLAT_READ);
  if (!f && errno == ELOOP && mode != PLAT_READ) plat_path_link_refused(win_path);
  return f;
}

int64_t plat_file_pread(plat_file* f, void* buf, size_t n, int64_t pos) {
  if (!f) return -1;
  ++g_counts.reads;
  if (g_fault.kind == PLAT_FAULT_READ && g_counts.reads == g_fault.at) {
    g_counts.fired = true;
    errno = EIO;
    return -1;
  }
  char* p = static_cast<char*>(buf);
  size_t done = 0;
  while (done < n) {
    ssize_t r = ::pread(f->fd, p + done, n - done, pos + static_cast<int64_t>(done));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return -1;
    if (r == 0) break;
    done += static_cast<size_t>(r);
  }
  return static_cast<int64_t>(done);
}

int64_t plat_file_pwrite(plat_file* f, const void* buf, size_t n, int64_t pos) {
  if (!f) return -1;
  if (f->failed) {
    errno = f->err;
    return -1;
  }
  ++g_counts.writes;
  const char* p = static_cast<const char*>(buf);
  size_t allowed = n;
  int fail_errno = 0;
  bool end_process = false;
  if ((g_fault.kind == PLAT_FAULT_SHORT || g_fault.kind == PLAT_FAULT_EXIT) &&
      g_counts.writes == g_fault.at) {
    allowed = n / 2;
    fail_errno = EIO;
    end_process = g_fault.kind == PLAT_FAULT_EXIT;
  } else if (g_fault.kind == PLAT_FAULT_NOSPACE) {
    int64_t room = std::max<int64_t>(0, g_fault.at - g_counts.bytes_written);
    if (static_cast<int64_t>(n) > room) {
      allowed = static_cast<size_t>(room);
      fail_errno = ENOSPC;
    }
  }
  int64_t w = allowed ? raw_write(f, p, allowed, pos) : 0;
  if (end_process) _exit(g_fault.exit_code);
  if (fail_errno) {
    g_counts.fired = true;
    f->failed = true;
    f->err = errno = fail_errno;
    return w > 0 ? w : -1;
  }
  if (static_cast<size_t>(w) != n) {
    f->failed = true;
    if (errno == 0) errno = EIO;
    f->err = errno;
    return w > 0 ? w : -1;
  }
  return w;
}

int64_t plat_file_length(plat_file* f) {
  struct stat st;
  if (!f || fstat(f->fd, &st) != 0) return -1;
  return static_cast<int64_t>(st.st_size);
}

int64_t plat_file_links(plat_file* f) {
  struct stat st;
  if (!f || fstat(f->fd, &st) != 0) return -1;
  return static_cast<int64_t>(st.st_nlink);
}

bool plat_file_truncate(plat_file* f, int64_t len) { return f && ::ftruncate(f->fd, len) == 0; }

int64_t plat_file_mtime(plat_file* f) {
  struct stat st;
  if (!f || ::fstat(f->fd, &st) != 0) return -1;
  return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

int plat_file_mode(plat_file* f) {
  struct stat st;
  if (!f || ::fstat(f->fd, &st) != 0) return -1;
  return static_cast<int>(st.st_mode & 0777);
}

bool plat_file_set_mode(plat_file* f, int mode) {
  return f && mode >= 0 && ::fchmod(f->fd, static_cast<mode_t>(mode & 0777)) == 0;
}

bool plat_file_set_mtime(plat_file* f, int64_t ns) {
  if (!f || ns < 0) return false;
  timespec t[2];
  t[0].tv_sec = 0;
  t[0].tv_nsec = UTIME_OMIT;
  t[1].tv_sec = static_cast<time_t>(ns / 1000000000);
  t[1].tv_nsec = static_cast<long>(ns % 1000000000);
  return ::futimens(f->fd, t) == 0;
}

bool plat_file_sync(plat_file* f) {
  if (!f || plat_fault_call(PLAT_CALL_SYNC)) return false;
  return !g_sync || ::fsync(f->fd) == 0;
}

void plat_sync_defer(bool on) { g_defer += on ? 1 : (g_defer > 0 ? -1 : 0); }

bool plat_sync_is_deferred() { return g_defer > 0; }

bool plat_file_close(plat_file* f) {
  if (!f) return false;
  bool ok = !f->failed;
  const int err = f->err;
  if (::close(f->fd) != 0) ok = false;
  else if (!ok) errno = err;
  delete f;
  return ok;
}

FILE* plat_fopen(std::string_view win_path, const char* mode) {
  return stream_over(plat_file_open(win_path, mode_of(mode)), mode);
}

FILE* plat_fopen_host(const std::string& host_path, const char* mode) {
  return stream_over(plat_file_open_host(host_path, mode_of(mode)), mode);
}

namespace {
// Create a new file at tmpl, its trailing "XXXXXX" replaced by letters and digits no file
// there has; its mode is that of every new file (0644 under the umask), so no chmod follows.
// The descriptor, or -1 with errno set.
int create_unique(std::string& tmpl) {
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  // The name needs to be unused, not unguessable (O_EXCL refuses an existing one).
  static uint64_t state = 0;
  if (state == 0) {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    state = (static_cast<uint64_t>(getpid()) << 32) ^ static_cast<uint64_t>(t.tv_nsec) ^
            static_cast<uint64_t>(t.tv_sec) ^ 0x9E3779B97F4A7C15ull;
  }
  const size_t at = tmpl.size() - 6;
  for (int attempt = 0; attempt < 100; ++attempt) {
    for (size_t i = 0; i < 6; ++i) {
      state ^= state << 13;
      state ^= state >> 7;
      state ^= state << 17;
      tmpl[at + i] = kChars[state % (sizeof kChars - 1)];
    }
    const int fd = ::open(tmpl.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// True when the regular file at host path `target` (not a link) holds exactly the bytes that
// `read(buf, n, pos)` gives for [0, len): a whole-file write that would leave it as it is is
// dropped. Reads that fail count as a difference (the write then goes ahead as usual).
template <class Read>
bool holds_same(const std::string& target, int64_t len, Read&& read) {
  const int fd = ::open(target.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == len;
  char a[1 << 14], b[1 << 14];
  for (int64_t pos = 0; same && pos < len;) {
    const size_t n = static_cast<size_t>(std::min<int64_t>(sizeof a, len - pos));
    same = ::pread(fd, a, n, pos) == static_cast<ssize_t>(n) && read(b, n, pos) && std::memcmp(a, b, n) == 0;
    pos += static_cast<int64_t>(n);
  }
  ::close(fd);
  return same;
}

bool holds_bytes(const std::string& target, std::string_view bytes) {
  return holds_same(target, static_cast<int64_t>(bytes.size()), [&](char* out, size_t n, int64_t pos) {
    std::memcpy(out, bytes.data() + pos, n);
    return true;
  });
}

plat_file* begin_host(const std::string& target) {
  if (fault_on_open()) return nullptr;
  if (target.empty()) {
    if (errno != ELOOP) errno = EINVAL;
    return nullptr;
  }
  if (!g_direct.empty() && host_dir_of(target) == g_direct) {
    // A stage's file is written under its own name: a file it held already goes first (never
    // written through, whatever it is), and the new one is made where it stands. Most names
    // are new in their stage: the removal is tried only when the name is taken.
    constexpr int kNew = O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::open(target.c_str(), kNew, 0644);
    if (fd < 0 && errno == EEXIST) {
      if (::unlink(target.c_str()) != 0 && errno != ENOENT) return nullptr;
      fd = ::open(target.c_str(), kNew, 0644);
    }
    plat_file* f = wrap(fd, PLAT_CREATE);
    if (f) f->target = target;
    return f;
  }
  std::string tmpl = temp_template(target);
  int fd = create_unique(tmpl);
  if (fd < 0) return nullptr;
  plat_file* f = wrap(fd, PLAT_CREATE);
  f->temp = tmpl;
  f->target = target;
  return f;
}

bool replace_with(plat_file* f, std::string_view bytes) {
  if (!f) return false;
  if (!bytes.empty() &&
      plat_file_pwrite(f, bytes.data(), bytes.size(), 0) != static_cast<int64_t>(bytes.size())) {
    plat_file_discard(f);
    return false;
  }
  return plat_file_commit(f);
}
}  // namespace

plat_file* plat_file_begin(std::string_view win_path) { return begin_host(plat_host_path(win_path)); }

bool plat_file_commit(plat_file* f) {
  if (!f) return false;
  std::string temp = f->temp, target = f->target;
  kept_drop(target);
  // A file that holds the written bytes already stays: the temporary file goes.
  const int64_t len = f->failed || temp.empty() ? -1 : plat_file_length(f);
  if (len >= 0 && holds_same(target, len, [&](char* out, size_t n, int64_t pos) {
        return ::pread(f->fd, out, n, pos) == static_cast<ssize_t>(n);
      })) {
    plat_file_discard(f);
    return true;
  }
  bool ok = !f->failed && (g_defer > 0 || plat_file_sync(f));
  ok = plat_file_close(f) && ok;
  if (temp.empty()) {
    // Written under its own name in a stage: a failed one is not left there.
    if (!ok) {
      const int e = errno;
      if (!plat_fault_call(PLAT_CALL_UNLINK)) ::unlink(target.c_str());
      errno = e;
    }
    return ok;
  }
  if (ok) ok = !plat_fault_call(PLAT_CALL_RENAME) && ::rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) {
    int e = errno;
    if (!plat_fault_call(PLAT_CALL_UNLINK)) ::unlink(temp.c_str());
    errno = e;
    return false;
  }
  // The folder's entry is not synced here: the file was synced before it took the name, so
  // a lost machine leaves the old file or the new one, whole; the name reaches the disk with
  // the next sync of the folder or of the file system (a save's, the completion bits').
  return true;
}

void plat_file_discard(plat_file* f) {
  if (!f) return;
  std::string temp = f->temp.empty() ? f->target : f->temp;
  plat_file_close(f);
  if (!plat_fault_call(PLAT_CALL_UNLINK)) ::unlink(temp.c_str());
}

void plat_write_direct(std::string_view win_dir) {
  g_direct = win_dir.empty() ? std::string() : plat_host_folder(win_dir);
}

bool plat_file_replace(std::string_view win_path, std::string_view bytes) {
  return plat_file_replace_host(plat_host_path(win_path), bytes);
}

bool plat_file_replace_host(const std::string& host_path, std::string_view bytes) {
  // A file that holds the bytes already is not written again.
  if (!host_path.empty() && holds_bytes(host_path, bytes)) return true;
  const bool was_kept = kept_holds(host_path);
  const bool ok = replace_with(begin_host(host_path), bytes);
  if (ok && was_kept) kept_written(host_path, bytes);
  return ok;
}

bool plat_file_write_new_host(const std::string& host_path, std::string_view bytes) {
  plat_file* f = open_host(host_path, PLAT_CREATE_NEW, true);
  if (!f) return false;
  bool ok = bytes.empty() || plat_file_pwrite(f, bytes.data(), bytes.size(), 0) == static_cast<int64_t>(bytes.size());
  ok = plat_file_close(f) && ok;
  if (!ok) {
    const int e = errno;
    if (!plat_fault_call(PLAT_CALL_UNLINK)) ::unlink(host_path.c_str());
    errno = e;
  }
  return ok;
}

bool plat_file_replace_text(std::string_view win_path, std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size() + 8);
  for (char c : text) {
    if (c == '\n') bytes += '\r';
    bytes += c;
  }
  return plat_file_replace(win_path, bytes);
}

bool plat_file_is_temp(std::string_view name) {
  return name.size() > 1 && name[0] == '.' && name.find(".kobutmp-") != std::string_view::npos;
}

bool plat_file_temp_orphaned(std::string_view name) {
  if (!plat_file_is_temp(name)) return false;
  // The writer's process id after the mark; a name without one is of a run long ended.
  const size_t at = name.rfind(".kobutmp-") + 9;
  const size_t dash = name.find('-', at);
  if (dash == std::string_view::npos || dash == at || dash - at > 9) return true;
  long pid = 0;
  for (size_t i = at; i < dash; ++i) {
    if (name[i] < '0' || name[i] > '9') return true;
    pid = pid * 10 + (name[i] - '0');
  }
  if (pid == getpid()) return false;
  return pid <= 0 || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
}

int plat_file_copy(std::string_view src, std::string_view dst) {
  return plat_file_copy_host(src, plat_host_path(dst));
}

int plat_file_copy_host(std::string_view src, const std::string& dst_host) {
  plat_file* in = plat_file_open(src, PLAT_READ);
  if (!in) return -1;
  plat_file* out = begin_host(dst_host);
  if (!out) {
    plat_file_close(in);
    return -1;
  }
  // A buffer the size of the file (at most one piece), left uninitialised: most work files
  // are small.
  const int64_t len = plat_file_length(in);
  const size_t size = len > 0 && len < static_cast<int64_t>(kCopyPiece) ? static_cast<size_t>(len) + 1 : kCopyPiece;
  std::unique_ptr<char[]> buf(new char[size]);
  int64_t pos = 0;
  bool ok = true;
  for (;;) {
    int64_t r = plat_file_pread(in, buf.get(), size, pos);
    if (r < 0) ok = false;
    if (r <= 0) break;
    if (plat_file_pwrite(out, buf.get(), static_cast<size_t>(r), pos) != r) {
      ok = false;
      break;
    }
    pos += r;
  }
  plat_file_close(in);
  if (!ok) {
    plat_file_discard(out);
    return -1;
  }
  return plat_file_commit(out) ? 0 : -1;
}

namespace {
int mirror_bytes(const std::string& dst, std::string_view bytes);
}  // namespace

int plat_file_mirror(std::string_view src, std::string_view dst) {
  return plat_file_mirror_host(src, plat_host_path(dst));
}

int plat_file_mirror_host(std::string_view src, const std::string& dst) {
  std::string bytes;
  if (dst.empty() || !plat_file_read_all(src, bytes)) return -1;
  return mirror_bytes(dst, bytes);
}

int plat_file_mirror_bytes(std::string_view win_path, std::string_view bytes) {
  return plat_file_mirror_bytes_host(plat_host_path(win_path), bytes);
}

int plat_file_mirror_bytes_host(const std::string& dst_host, std::string_view bytes) {
  return dst_host.empty() ? -1 : mirror_bytes(dst_host, bytes);
}

namespace {
int mirror_bytes(const std::string& dst, std::string_view bytes) {
  // The copy is written where it stands, never through a link.
  plat_file* out = open_host(dst, PLAT_UPDATE, true);
  if (out) {
    const int64_t len = plat_file_length(out);
    if (len == static_cast<int64_t>(bytes.size())) {
      // Compared piece by piece: a copy that stands is read into no buffer of its size.
      static thread_local char old[1 << 16];
      bool same = true;
      for (int64_t pos = 0; same && pos < len;) {
        const size_t n = static_cast<size_t>(std::min<int64_t>(sizeof old, len - pos));
        same = plat_file_pread(out, old, n, pos) == static_cast<int64_t>(n) &&
               std::memcmp(old, bytes.data() + pos, n) == 0;
        pos += static_cast<int64_t>(n);
      }
      if (same) return plat_file_close(out) ? 0 : -1;
    }
    // Cut to the new length first: the write then leaves no old tail.
    if (len > static_cast<int64_t>(bytes.size()) && !plat_file_truncate(out, static_cast<int64_t>(bytes.size()))) {
      plat_file_close(out);
      return -1;
    }
  } else {
    if (errno != ENOENT) return -1;
    out = open_host(dst, PLAT_CREATE, true);
    if (!out) return -1;
  }
  const bool ok = bytes.empty() || plat_file_pwrite(out, bytes.data(), bytes.size(), 0) ==
                                       static_cast<int64_t>(bytes.size());
  return plat_file_close(out) && ok ? 0 : -1;
}
}  // namespace

uint64_t plat_digest(std::string_view bytes) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return h;
}

bool plat_file_read_all_host(const std::string& host_path, std::string& out) {
  plat_file* f = plat_file_open_host(host_path, PLAT_READ);
  if (!f) return false;
  int64_t len = plat_file_length(f);
  bool ok = len >= 0;
  if (ok) {
    out.resize(static_cast<size_t>(len));
    int64_t r = plat_file_pread(f, out.data(), out.size(), 0);
    ok = r == len;
  }
  plat_file_close(f);
  return ok;
}

namespace {
std::string g_boot_id;       // as read, or as the test seam set it
bool g_boot_id_read = false;
}  // namespace

std::string plat_boot_id() {
  if (!g_boot_id_read) {
    g_boot_id_read = true;
    // A file of the kernel's that gives no length: read up to a size that holds it.
    if (plat_file* f = plat_file_open_host("/proc/sys/kernel/random/boot_id", PLAT_READ)) {
      char buf[64];
      const int64_t got = plat_file_pread(f, buf, sizeof buf, 0);
      if (got > 0) g_boot_id.assign(buf, static_cast<size_t>(got));
      plat_file_close(f);
    }
    while (!g_boot_id.empty() && (g_boot_id.back() == '\n' || g_boot_id.back() == '\r')) g_boot_id.pop_back();
  }
  return g_boot_id;
}

void plat_boot_id_set(std::string_view id) {
  g_boot_id = id;
  g_boot_id_read = !id.empty();
}

std::shared_ptr<const std::string> plat_file_read_kept_shared(std::string_view win_path, bool* opened, size_t max) {
  const std::string host = plat_host_path(win_path);
  const int64_t looked = clock_now();
  struct stat st;
  if (!host.empty() && ::stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    std::lock_guard<std::mutex> hold(g_kept_lock);
    auto it = g_kept.find(host);
    if (it != g_kept.end() && stands_as(st, it->second)) {
      if (opened) *opened = true;
      if (it->second.bytes->size() > max) return nullptr;
      return it->second.bytes;
    }
  } else {
    st = {};
  }
  kept_drop(host);
  plat_file* f = plat_file_open_host(host, PLAT_READ);
  if (opened) *opened = f != nullptr;
  if (!f) return nullptr;
  const int64_t len = plat_file_length(f);
  bool ok = len >= 0 && static_cast<uint64_t>(len) <= max;
  std::string out;
  if (ok) {
    out.resize(static_cast<size_t>(len));
    ok = plat_file_pread(f, out.data(), out.size(), 0) == len;
  }
  plat_file_close(f);
  if (!ok) return nullptr;
  auto bytes = std::make_shared<const std::string>(std::move(out));
  // Kept as the file stood before the read: a change during the read shows at the next one.
  if (st.st_ino != 0) {
    std::lock_guard<std::mutex> hold(g_kept_lock);
    keep(host, st, looked, *bytes, bytes);
  }
  return bytes;
}

bool plat_file_read_kept(std::string_view win_path, std::string& out, bool* opened, size_t max) {
  const auto bytes = plat_file_read_kept_shared(win_path, opened, max);
  if (!bytes) return false;
  out = *bytes;
  return true;
}

void plat_file_kept_forget() {
  std::lock_guard<std::mutex> hold(g_kept_lock);
  g_kept.clear();
}

bool plat_file_read_all(std::string_view win_path, std::string& out) {
  return plat_file_read_all_host(plat_host_path(win_path), out);
}

plat_file* plat_dir_hold(std::string_view win_dir) {
  const std::string h = plat_host_folder(win_dir);
  if (fault_on_open()) return nullptr;
  if (h.empty()) {
    if (errno != ELOOP) errno = EINVAL;
    return nullptr;
  }
  plat_file* f = wrap(::open(h.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC), PLAT_READ);
  if (f && ::flock(f->fd, LOCK_EX | LOCK_NB) != 0) {
    const int e = errno;
    plat_file_close(f);
    errno = e;
    return nullptr;
  }
  return f;
}

bool plat_folder_sync(std::string_view win_dir) {
  const std::string h = plat_host_folder(win_dir);
  if (h.empty()) {
    if (errno != ELOOP) errno = EINVAL;
    return false;
  }
  return sync_dir(h);
}

bool plat_sync_files(const std::vector<std::string>& host_paths) {
  for (size_t k = 0; k < host_paths.size(); ++k)
    if (plat_fault_call(PLAT_CALL_SYNC)) return false;
  if (!g_sync || host_paths.empty()) return true;
  // Side by side: a sync waits for the file system's log, and syncs that wait together share
  // one write of it.
  std::atomic<size_t> next{0};
  std::atomic<int> failed{0};
  auto work = [&] {
    for (size_t k; (k = next++) < host_paths.size();) {
      const int fd = ::open(host_paths[k].c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
      if (fd < 0) {
        if (errno != ENOENT) failed.store(errno);  // a file gone since holds nothing to sync
        continue;
      }
      if (::fsync(fd) != 0) failed.store(errno ? errno : EIO);
      ::close(fd);
    }
  };
  const size_t helpers = std::min<size_t>(host_paths.size(), 8) - 1;
  std::vector<std::thread> threads;
  threads.reserve(helpers);
  for (size_t k = 0; k < helpers; ++k) threads.emplace_back(work);
  work();
  for (std::thread& t : threads) t.join();
  if (const int err = failed.load()) {
    errno = err;
    return false;
  }
  return true;
}

bool plat_remove_tree(std::string_view win_dir) {
  const std::string h = plat_host_path(win_dir);
  return !h.empty() && plat_host_remove_tree(h);
}

int64_t plat_free_space(std::string_view win_path) {
  struct statvfs v;
  if (statvfs(plat_host_path(win_path).c_str(), &v) != 0) return -1;
  return static_cast<int64_t>(v.f_bavail) * static_cast<int64_t>(v.f_frsize);
}

bool plat_host_mkdirs(const std::string& host_dir) {
  std::string part;
  size_t i = 0;
  while (i <= host_dir.size()) {
    size_t j = host_dir.find('/', i);
    if (j == std::string::npos) j = host_dir.size();
    part = host_dir.substr(0, j);
    if (!part.empty() && !plat_fault_call(PLAT_CALL_MKDIR)) ::mkdir(part.c_str(), 0755);
    i = j + 1;
  }
  struct stat st;
  return stat(host_dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool plat_host_rename(const std::string& from, const std::string& to) {
  if (plat_fault_call(PLAT_CALL_RENAME)) return false;
  plat_path_checks_forget(from);
  plat_path_checks_forget(to);
  return ::rename(from.c_str(), to.c_str()) == 0;
}

bool plat_host_remove(const std::string& host_path) {
  return !plat_fault_call(PLAT_CALL_UNLINK) && ::remove(host_path.c_str()) == 0;
}

bool plat_host_exists(const std::string& host_path) {
  struct stat st;
  return lstat(host_path.c_str(), &st) == 0;
}

bool plat_host_is_dir(const std::string& host_path) {
  struct stat st;
  return lstat(host_path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool plat_file_identity(plat_file* f, uint64_t& ino) {
  struct stat st;
  if (!f || fstat(f->fd, &st) != 0) return false;
  ino = static_cast<uint64_t>(st.st_ino);
  return true;
}

int64_t plat_clock_ns() { return clock_now(); }

bool plat_file_state_of(plat_file* f, plat_file_state& out) {
  struct stat st;
  if (!f || fstat(f->fd, &st) != 0) return false;
  out.links = static_cast<int64_t>(st.st_nlink);
  out.length = static_cast<int64_t>(st.st_size);
  out.ctime_ns = ns_of(st.st_ctim);
  return true;
}

bool plat_host_identity(const std::string& host_path, uint64_t& ino, int64_t& ctime_ns) {
  struct stat st;
  if (lstat(host_path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  ino = static_cast<uint64_t>(st.st_ino);
  ctime_ns = ns_of(st.st_ctim);
  return true;
}

bool plat_host_is_symlink(const std::string& host_path) {
  struct stat st;
  return lstat(host_path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

std::vector<std::string> plat_host_list(const std::string& host_dir) {
  std::vector<std::string> names;
  DIR* d = opendir(host_dir.c_str());
  if (!d) return names;
  while (dirent* e = readdir(d)) {
    std::string n = e->d_name;
    if (n != "." && n != "..") names.push_back(n);
  }
  closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}

bool plat_host_remove_tree(const std::string& host_path) {
  struct stat st;
  if (lstat(host_path.c_str(), &st) != 0) return errno == ENOENT;
  if (S_ISDIR(st.st_mode)) plat_path_checks_forget(host_path);
  if (S_ISDIR(st.st_mode))
    for (const std::string& n : plat_host_list(host_path)) plat_host_remove_tree(host_path + "/" + n);
  if (plat_fault_call(S_ISDIR(st.st_mode) ? PLAT_CALL_RMDIR : PLAT_CALL_UNLINK)) return false;
  return ::remove(host_path.c_str()) == 0;
}

std::string plat_host_mkdtemp(const std::string& prefix) {
  std::string tmpl = prefix + "XXXXXX";
  return mkdtemp(tmpl.data()) ? tmpl : std::string();
}

void plat_fault_set(const plat_fault& fault) {
  g_fault = fault;
  g_counts = {};
  plat_file_kept_forget();
}

void plat_fault_clear() { plat_fault_set(plat_fault{}); }

plat_fault_counts plat_fault_counters() { return g_counts; }

namespace {
uint64_t g_names_changed = 0;
}  // namespace

uint64_t plat_names_changed() { return g_names_changed; }

bool plat_fault_call(plat_fs_call call) {
  if (call < 0 || call >= PLAT_CALLS) return false;
  if (call == PLAT_CALL_RENAME || call == PLAT_CALL_UNLINK || call == PLAT_CALL_RMDIR) ++g_names_changed;
  ++g_counts.calls[call];
  if (g_fault.call != call || g_counts.calls[call] != g_fault.at) return false;
  if (g_fault.kind == PLAT_FAULT_CALL_EXIT) _exit(g_fault.exit_code);
  if (g_fault.kind != PLAT_FAULT_CALL) return false;
  g_counts.fired = true;
  errno = g_fault.err;
  return true;
}

void plat_file_set_sync(bool on) { g_sync = on; }
