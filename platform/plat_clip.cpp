#include "platform/plat_clip.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/plat_path.h"

namespace {

// The lock file held while this process has the clipboard open, and how many opens it holds.
struct clip_state {
  int lock_fd = -1;
  int depth = 0;
};
clip_state g_clip;

std::string dir() {
  std::string d = plat_runtime_path("clipboard");
  plat_private_dir(d);
  return d;
}

bool read_all(const std::string& path, std::string& out) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  out.clear();
  char buf[8192];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  std::fclose(f);
  return true;
}

// Write a file of the clipboard folder atomically (temporary file, then rename).
bool write_atomic(const std::string& path, const std::string& bytes) {
  std::string tmp = path + ".tmp." + std::to_string(getpid());
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) return false;
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t w = ::write(fd, p, left);
    if (w < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      ::unlink(tmp.c_str());
      return false;
    }
    p += w;
    left -= static_cast<size_t>(w);
  }
  ::close(fd);
  return std::rename(tmp.c_str(), path.c_str()) == 0;
}

void bump() {
  std::string s;
  uint64_t n = 0;
  if (read_all(dir() + "/seq", s)) n = std::strtoull(s.c_str(), nullptr, 10);
  write_atomic(dir() + "/seq", std::to_string(n + 1));
}

}  // namespace

std::string plat_clip_dir() { return dir(); }

bool plat_clip_open() {
  if (g_clip.depth > 0) {
    ++g_clip.depth;
    return true;
  }
  std::string lock = dir() + "/lock";
  int fd = ::open(lock.c_str(), O_RDWR | O_CREAT, 0600);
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
  flock(g_clip.lock_fd, LOCK_UN);
  ::close(g_clip.lock_fd);
  g_clip.lock_fd = -1;
}

namespace {

// The process that wrote a clipboard format is kept beside it ("<format>.owner").
void write_owner(const std::string& format) {
  write_atomic(dir() + "/" + format + ".owner", std::to_string(static_cast<long>(getpid())));
}
long read_owner(const std::string& format) {
  std::string s;
  if (!read_all(dir() + "/" + format + ".owner", s)) return 0;
  return std::strtol(s.c_str(), nullptr, 10);
}

}  // namespace

void plat_clip_empty() {
  std::string d = dir();
  ::unlink((d + "/text").c_str());
  ::unlink((d + "/text.owner").c_str());
  ::unlink((d + "/bitmap").c_str());
  ::unlink((d + "/bitmap.owner").c_str());
  bump();
}

bool plat_clip_get_text(std::string& out) {
  if (!read_all(dir() + "/text", out)) return false;
  size_t z = out.find('\0');
  if (z != std::string::npos) out.resize(z);
  return true;
}

void plat_clip_set_text(const std::string& bytes) {
  write_owner("text");
  write_atomic(dir() + "/text", bytes);
  bump();
}

long plat_clip_text_owner() { return read_owner("text"); }

void plat_clip_set_bitmap(int width, int height, const uint32_t* pixels) {
  if (width <= 0 || height <= 0) return;
  std::string bytes(8, '\0');
  int32_t wh[2] = {width, height};
  std::memcpy(bytes.data(), wh, 8);
  bytes.append(reinterpret_cast<const char*>(pixels), static_cast<size_t>(width) * height * 4);
  write_owner("bitmap");
  write_atomic(dir() + "/bitmap", bytes);
  bump();
}

long plat_clip_bitmap_owner() { return read_owner("bitmap"); }

bool plat_clip_get_bitmap(int& width, int& height, std::string& pixels) {
  std::string all;
  if (!read_all(dir() + "/bitmap", all) || all.size() < 8) return false;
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
  std::string s;
  if (!read_all(dir() + "/seq", s)) return 0;
  return std::strtoull(s.c_str(), nullptr, 10);
}
