#include "platform/plat_clip.h"


#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/plat_file.h"
#include "platform/plat_path.h"

namespace {

// The lock file held while this process has the clipboard open, and how many opens it holds.
struct clip_state {
  int lock_fd = -1;
  int depth = 0;
  // Emptied under the open and not yet written: a use (open, empty, set, close) writes its
  // format and the change counter once, and the formats it does not set are emptied at the
  // close or at the first read before it.
  bool emptied = false;
  // What this process's last set left: the change counter after it, its writer, format and
  // bytes, and whether the other formats held nothing then. While the counter still holds
  // that value nobody has changed the clipboard since, and the same set again would write
  // the same files: it writes nothing and leaves the counter (a program puts the same finish
  // signal there at every window it closes).
  uint64_t left_seq = 0;
  long left_pid = 0;
  std::string left_format, left_bytes;
  bool left_alone = false;
};
clip_state g_clip;
// Bytes of a set remembered for that comparison at most (texts, small bitmaps).
constexpr size_t kLeftMax = 4096;

// The clipboard folder, made once for each root this process uses (a waiting launcher reads
// the change counter often).
const std::string& dir(bool afresh = false) {
  static std::string root, folder;
  if (afresh || folder.empty() || root != plat_root()) {
    root = plat_root();
    folder = plat_runtime_path("clipboard");
    plat_private_dir(folder);
    g_clip.left_seq = 0;  // another clipboard, or this one made again: its counter afresh
  }
  return folder;
}

bool read_all(const std::string& path, std::string& out) {
  out.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char buf[8192];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ::close(fd);
      return n == 0;
    }
    out.append(buf, static_cast<size_t>(n));
  }
}

// A file of the clipboard folder rewritten in place (the clipboard's files are made once and
// then only rewritten, under the lock): the bytes, then the length cut to them.
bool write_in_place(const std::string& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t w = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) break;
    done += static_cast<size_t>(w);
  }
  const bool ok = done == bytes.size() && ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0;
  return ::close(fd) == 0 && ok;
}

// A format written part-way by a writer that was ended reads as none.
uint64_t digest(const std::string& bytes) { return plat_digest(bytes); }

// A format's file: "<writer's process id> <length> <digest>\n" and the bytes; an empty file
// holds none. false when it could not be written whole.
bool put_format(const std::string& format, const std::string& bytes) {
  char head[80];
  std::snprintf(head, sizeof head, "%ld %zu %016llx\n", static_cast<long>(getpid()), bytes.size(),
                static_cast<unsigned long long>(digest(bytes)));
  return write_in_place(dir() + "/" + format, head + bytes);
}

bool get_format(const std::string& format, std::string& bytes, long* owner) {
  std::string all;
  if (!read_all(dir() + "/" + format, all)) return false;
  const size_t nl = all.find('\n');
  long pid = 0;
  unsigned long long size = 0, sum = 0;
  if (nl == std::string::npos || nl > 79 ||
      std::sscanf(all.substr(0, nl).c_str(), "%ld %llu %llx", &pid, &size, &sum) != 3 ||
      all.size() - nl - 1 != size)
    return false;
  bytes = all.substr(nl + 1);
  if (digest(bytes) != sum) return false;
  if (owner) *owner = pid;
  return true;
}

long owner_of(const std::string& format) {
  std::string bytes;
  long pid = 0;
  return get_format(format, bytes, &pid) ? pid : 0;
}

// The change counter (0 when there is none).
uint64_t counter() {
  std::string s;
  return read_all(dir() + "/seq", s) ? std::strtoull(s.c_str(), nullptr, 10) : 0;
}

// The change counter, twenty digits rewritten in place; its new value.
uint64_t bump() {
  const uint64_t n = counter() + 1;
  char text[24];
  std::snprintf(text, sizeof text, "%020llu", static_cast<unsigned long long>(n));
  write_in_place(dir() + "/seq", text);
  return n;
}

// Every format that holds something but `keep` emptied.
void empty_formats(const char* keep) {
  const std::string& d = dir();
  for (const char* format : {"text", "bitmap"})
    if ((!keep || std::strcmp(format, keep) != 0) && ::access((d + "/" + format).c_str(), F_OK) == 0)
      write_in_place(d + "/" + format, "");
}

// An empty left for later written, with its change of the counter.
void settle() {
  if (!g_clip.emptied) return;
  g_clip.emptied = false;
  g_clip.left_seq = 0;
  empty_formats(nullptr);
  bump();
}

// Whether setting format to bytes (after an empty: empties) would leave the clipboard as
// this process's last set left it, nobody having changed it since.
bool stands_as_left(const char* format, const std::string& bytes, bool empties) {
  const clip_state& c = g_clip;
  return c.left_seq != 0 && c.left_pid == static_cast<long>(getpid()) && c.left_format == format &&
         c.left_bytes == bytes && (c.left_alone || !empties) && counter() == c.left_seq;
}

// Format `format` is set: an empty left for later empties the other formats only, and the
// set's own change of the counter stands for both.
void put(const char* format, const std::string& bytes) {
  const bool empties = g_clip.emptied;
  g_clip.emptied = false;
  if (stands_as_left(format, bytes, empties)) return;
  if (empties) empty_formats(format);
  const bool written = put_format(format, bytes);
  const uint64_t n = bump();
  clip_state& c = g_clip;
  c.left_seq = written && bytes.size() <= kLeftMax ? n : 0;
  c.left_pid = static_cast<long>(getpid());
  c.left_format = format;
  c.left_bytes = c.left_seq ? bytes : std::string();
  c.left_alone = empties;
}

}  // namespace

std::string plat_clip_dir() { return dir(); }

bool plat_clip_open() {
  if (g_clip.depth > 0) {
    ++g_clip.depth;
    return true;
  }
  // Opened for reading only: its close is no change that a waiter watching the folder's
  // written files wakes for.
  int fd = ::open((dir() + "/lock").c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600);
  // A folder removed since it was made is made again.
  if (fd < 0 && errno == ENOENT) fd = ::open((dir(true) + "/lock").c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  for (int i = 0; i < 200; ++i) {  // about two seconds
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
      g_clip.lock_fd = fd;
      g_clip.depth = 1;
      return true;
    }
    usleep(10000);
  }
  ::close(fd);
  return false;
}

void plat_clip_close() {
  if (g_clip.depth == 0) return;
  if (--g_clip.depth > 0) return;
  settle();
  flock(g_clip.lock_fd, LOCK_UN);
  ::close(g_clip.lock_fd);
  g_clip.lock_fd = -1;
}

void plat_clip_empty() {
  g_clip.emptied = true;
  if (g_clip.depth == 0) settle();
}

bool plat_clip_get_text(std::string& out) {
  settle();
  if (!get_format("text", out, nullptr)) return false;
  size_t z = out.find('\0');
  if (z != std::string::npos) out.resize(z);
  return true;
}

void plat_clip_set_text(const std::string& bytes) { put("text", bytes); }

bool plat_clip_holds_own_text(const std::string& bytes, bool emptied) {
  // A use of another process under way reads as after this look: the set it saves would have
  // come before that use.
  return g_clip.depth == 0 && !g_clip.emptied && stands_as_left("text", bytes, emptied);
}

long plat_clip_text_owner() {
  settle();
  return owner_of("text");
}

void plat_clip_set_bitmap(int width, int height, const uint32_t* pixels) {
  if (width <= 0 || height <= 0) return;
  std::string bytes(8, '\0');
  int32_t wh[2] = {width, height};
  std::memcpy(bytes.data(), wh, 8);
  bytes.append(reinterpret_cast<const char*>(pixels), static_cast<size_t>(width) * height * 4);
  put("bitmap", bytes);
}

long plat_clip_bitmap_owner() {
  settle();
  return owner_of("bitmap");
}

bool plat_clip_get_bitmap(int& width, int& height, std::string& pixels) {
  settle();
  std::string all;
  if (!get_format("bitmap", all, nullptr) || all.size() < 8) return false;
  int32_t wh[2];
  std::memcpy(wh, all.data(), 8);
  if (wh[0] <= 0 || wh[1] <= 0 ||
      all.size() - 8 != static_cast<size_t>(wh[0]) * static_cast<size_t>(wh[1]) * 4)
    return false;
  width = wh[0];
  height = wh[1];
  pixels = all.substr(8);
  return true;
}

uint64_t plat_clip_sequence() {
  settle();
  std::string s;
  if (!read_all(dir() + "/seq", s)) return 0;
  return std::strtoull(s.c_str(), nullptr, 10);
}
