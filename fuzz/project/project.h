// Fuzz inputs for the readers of a whole project: a sound project (every file of a sample
// project after its main job) damaged by edits. An input is a selector (its first two bytes,
// little-endian; what it picks is the target's) and then edits, each a file byte (an index
// into the files the target lets the edits reach, modulo their number), an operation byte
// (modulo 5) and the operation's bytes:
//   0  write:  offset (3 bytes, modulo the file's size + 1), length (2 bytes), the bytes
//   1  cut:    the new size (3 bytes, modulo the file's size + 1)
//   2  remove the file
//   3  value:  offset (3 bytes), a value of kValues over 4 bytes (1 byte choosing it): NaN,
//              infinities, extreme integers
//   4  count:  a work file's record count (2 bytes): the header's count set and the file cut
//              or extended with zeros to that many records (up to 16 MB)
// Each input starts from the sound project: the project folder holds exactly its files,
// edited, when the target runs the readers. The sound project is read once from the
// compressed image project.z (see make_image.py beside this file).
#pragma once
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/plat_path.h"
#include "tests/support/scratch_project.h"

namespace kobu_fuzz {

struct project_file {
  std::string name;   // as in the project folder ("WL_ELM.DAT")
  std::string bytes;
  bool present = true;
};

// The sound project: the files of the image, sorted by name. Ends the process when the image
// cannot be read (a fuzz target without its project tests nothing).
inline const std::vector<project_file>& sound_project() {
  static const std::vector<project_file> files = [] {
    std::vector<project_file> out;
    std::ifstream f(KOBU_FUZZ_PROJECT, std::ios::binary);
    std::string z((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (z.size() < 4) {
      std::fprintf(stderr, "no project image %s\n", KOBU_FUZZ_PROJECT);
      std::abort();
    }
    // The image: the unpacked size (4 bytes, little-endian), then the zlib stream of the
    // files, each its name, a NUL, its size (4 bytes, little-endian) and its bytes.
    uLongf n = static_cast<uint32_t>(static_cast<uint8_t>(z[0]) | static_cast<uint8_t>(z[1]) << 8 |
                                     static_cast<uint8_t>(z[2]) << 16 |
                                     static_cast<uint32_t>(static_cast<uint8_t>(z[3])) << 24);
    std::string raw(n, '\0');
    if (uncompress(reinterpret_cast<Bytef*>(raw.data()), &n,
                   reinterpret_cast<const Bytef*>(z.data() + 4), z.size() - 4) != Z_OK ||
        n != raw.size()) {
      std::fprintf(stderr, "project image %s is damaged\n", KOBU_FUZZ_PROJECT);
      std::abort();
    }
    for (size_t p = 0; p < raw.size();) {
      const size_t end = raw.find('\0', p);
      if (end == std::string::npos || end + 5 > raw.size()) std::abort();
      const auto* s = reinterpret_cast<const uint8_t*>(raw.data() + end + 1);
      const size_t size = s[0] | s[1] << 8 | s[2] << 16 | static_cast<size_t>(s[3]) << 24;
      if (end + 5 + size > raw.size()) std::abort();
      out.push_back({raw.substr(p, end - p), raw.substr(end + 5, size)});
      p = end + 5 + size;
    }
    std::sort(out.begin(), out.end(), [](const project_file& a, const project_file& b) { return a.name < b.name; });
    return out;
  }();
  return files;
}

// The bytes of an input, read front to back; past its end every read gives zeros.
class input {
 public:
  input(const uint8_t* data, size_t size) : p_(data), n_(size) {}
  bool empty() const { return n_ == 0; }
  uint32_t take(int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes && n_; ++i, ++p_, --n_) v |= static_cast<uint32_t>(*p_) << (8 * i);
    return v;
  }
  std::string take_bytes(size_t len) {
    len = std::min(len, n_);
    std::string s(reinterpret_cast<const char*>(p_), len);
    p_ += len, n_ -= len;
    return s;
  }

 private:
  const uint8_t* p_;
  size_t n_;
};

// The 4-byte values the value edit writes.
inline const uint32_t kValues[] = {
    0x7fc00000u,  // NaN
    0x7f800000u,  // +inf
    0xff800000u,  // -inf
    0x7f7fffffu,  // the largest float
    0xffffffffu,  // -1
    0x7fffffffu,  // the largest int32
    0x80000000u,  // the smallest int32
    0x00008000u,  // the smallest int16 in the low half
    0x00007fffu,  // the largest int16 in the low half
    0x000000ffu,
};

constexpr size_t kWorkHeader = 40;

inline void edit(std::string& b, bool& present, input& in) {
  const uint8_t op = static_cast<uint8_t>(in.take(1) % 5);
  switch (op) {
    case 0: {
      const size_t off = in.take(3) % (b.size() + 1);
      const std::string s = in.take_bytes(in.take(2));
      if (b.size() < off + s.size()) b.resize(off + s.size());
      b.replace(off, s.size(), s);
      break;
    }
    case 1: b.resize(in.take(3) % (b.size() + 1)); break;
    case 2: present = false; break;
    case 3: {
      const size_t off = in.take(3) % (b.size() + 1);
      const uint32_t v = kValues[in.take(1) % (sizeof kValues / sizeof kValues[0])];
      if (b.size() < off + 4) b.resize(off + 4);
      std::memcpy(b.data() + off, &v, 4);
      break;
    }
    default: {
      const uint32_t count = in.take(2);
      int32_t recsize = 0;
      if (b.size() >= kWorkHeader) std::memcpy(&recsize, b.data() + 20, 4);
      // At most 16 MB: the readers' limits, not the fuzzer's memory, are under test.
      if (recsize <= 0 || static_cast<uint64_t>(recsize) * count > (16u << 20)) break;
      b.resize(kWorkHeader + static_cast<size_t>(recsize) * count);
      std::memcpy(b.data() + 24, &count, 4);
      break;
    }
  }
}

// Writes the files into the host folder dir, which then holds those files only.
inline void files_put(const std::string& dir, const std::vector<project_file>& files) {
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) std::filesystem::remove_all(e.path(), ec);
  for (const project_file& f : files) {
    if (!f.present) continue;
    std::ofstream o(dir + "/" + f.name, std::ios::binary | std::ios::trunc);
    o.write(f.bytes.data(), static_cast<std::streamsize>(f.bytes.size()));
  }
}

// The host folder of project 1 of the scratch root.
inline const std::string& project_dir() {
  static const std::string dir = [] {
    kobu_test::scratch_project();
    return plat_host_path("C:\\D\\zd001");
  }();
  return dir;
}

// Puts the sound project, edited by the input, into project 1 of the scratch root and returns
// the selector. reach: the names of the files the edits reach (all of the project's when
// empty; a name the sound project lacks starts as a missing file).
inline uint16_t project_put(const uint8_t* data, size_t size, const std::vector<std::string>& reach = {}) {
  input in(data, size);
  const auto selector = static_cast<uint16_t>(in.take(2));
  std::vector<project_file> files = sound_project();
  std::vector<size_t> targets;
  if (reach.empty()) {
    for (size_t i = 0; i < files.size(); ++i) targets.push_back(i);
  } else {
    for (const std::string& name : reach) {
      auto it = std::find_if(files.begin(), files.end(), [&](const project_file& f) { return f.name == name; });
      if (it == files.end()) {
        files.push_back({name, std::string(), false});
        targets.push_back(files.size() - 1);
      } else {
        targets.push_back(static_cast<size_t>(it - files.begin()));
      }
    }
  }
  while (!in.empty()) {
    project_file& f = files[targets[in.take(1) % targets.size()]];
    if (!f.present) f.bytes.clear(), f.present = true;
    edit(f.bytes, f.present, in);
  }
  files_put(project_dir(), files);
  return selector;
}

// With KOBU_FUZZ_LOG set, the run log of the input (C:\K\WCOMP.LOG, CP932) on stderr: what the
// readers refused, for the one who looks into an input.
inline void log_show() {
  if (!std::getenv("KOBU_FUZZ_LOG")) return;
  std::ifstream f(plat_host_path("C:\\K\\WCOMP.LOG"), std::ios::binary);
  std::fprintf(stderr, "%s\n", std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>()).c_str());
}

}  // namespace kobu_fuzz
