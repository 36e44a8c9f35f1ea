#include "common/recfile/claims.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <map>
#include <set>

#include "common/recfile/recfile.h"
#include "platform/plat_file.h"
#include "platform/plat_path.h"

namespace {

constexpr std::string_view kFirstLine = "kobu claim 1";

std::string claim_path(std::string_view win_dir) { return std::string(win_dir) + "\\" + kClaimName; }

// The lines of a claim's text, each ended by its line end.
struct claim_lines {
  const std::string& text;
  size_t at = 0;
  bool done() const { return at >= text.size(); }
  // The next whole line; false when none is left whole.
  bool next(std::string& out) {
    const size_t end = text.find('\n', at);
    if (end == std::string::npos) return false;
    out = text.substr(at, end - at);
    at = end + 1;
    return true;
  }
  // The first two lines: the kind of claim, then its boot.
  bool head(std::string_view first, std::string& boot) {
    std::string l;
    if (!next(l) || l != first || !next(l) || l.rfind("boot ", 0) != 0) return false;
    boot = l.substr(5);
    return true;
  }
};

// The claim as written: its boot and its files. false for text that is not such a claim.
bool claim_parse(const std::string& text, std::string& boot, std::vector<claim_file>& files) {
  claim_lines r{text};
  std::string l;
  if (!r.head(kFirstLine, boot)) return false;
  files.clear();
  while (!r.done()) {
    if (!r.next(l)) return false;
    claim_file f;
    char name[64];
    unsigned long long digest = 0;
    long long size = 0;
    int used = 0;
    if (std::sscanf(l.c_str(), "%16llx %lld %63s%n", &digest, &size, name, &used) != 3 || size < 0) return false;
    f.name = name;
    f.size = size;
    f.digest = digest;
    // The file's inode and its bytes in hexadecimal after the name, when claimed with them.
    if (static_cast<size_t>(used) != l.size()) {
      unsigned long long ino = 0;
      int more = 0;
      if (std::sscanf(l.c_str() + used, " %llu%n", &ino, &more) != 1) return false;
      f.ino = ino;
      const std::string hex = l.substr(static_cast<size_t>(used + more));
      if (hex.size() != 1 + 2 * static_cast<size_t>(size) || hex[0] != ' ') return false;
      for (size_t k = 1; k < hex.size(); k += 2) {
        const auto nibble = [](char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1; };
        const int hi = nibble(hex[k]), lo = nibble(hex[k + 1]);
        if (hi < 0 || lo < 0) return false;
        f.bytes += static_cast<char>(hi * 16 + lo);
      }
      if (plat_digest(f.bytes) != f.digest) return false;
    }
    files.push_back(std::move(f));
  }
  return true;
}

}  // namespace

bool claim_put(std::string_view win_dir, const std::vector<claim_file>& files) {
  const std::string boot = plat_boot_id();
  std::map<std::string, claim_file> all;
  // The files claimed earlier in this boot are not on the disk for sure: they stay claimed.
  std::string text, old_boot;
  std::vector<claim_file> old;
  if (!boot.empty() && plat_file_read_all(claim_path(win_dir), text) && claim_parse(text, old_boot, old) &&
      old_boot == boot)
    for (claim_file& f : old) all[f.name] = std::move(f);
  for (const claim_file& f : files) all[f.name] = f;
  text = std::string(kFirstLine) + "\nboot " + boot + "\n";
  for (const auto& [name, f] : all) {
    char line[128];
    std::snprintf(line, sizeof line, "%016" PRIx64 " %lld %s", f.digest, static_cast<long long>(f.size),
                  name.c_str());
    text += line;
    static const char kHex[] = "0123456789abcdef";
    if (!f.bytes.empty()) text += ' ' + std::to_string(f.ino) + ' ';
    for (const char c : f.bytes) {
      text += kHex[static_cast<unsigned char>(c) >> 4];
      text += kHex[static_cast<unsigned char>(c) & 15];
    }
    text += '\n';
  }
  return plat_file_replace(claim_path(win_dir), text) && plat_folder_sync(win_dir);
}

int claims_settle(std::string_view win_dir) {
  const std::string path = claim_path(win_dir);
  // One look for the claim before it is opened: a folder without one costs no open.
  if (!plat_exists(path)) return 0;
  std::string text;
  std::string why;
  if (!plat_file_read_all(path, text)) {
    if (errno == ENOENT) return 0;  // no claim: the bits rest on synced files
    why = std::string(kClaimName) + " cannot be read (" + plat_error_text(errno) + ")";
  }
  std::string boot;
  std::vector<claim_file> files;
  if (why.empty() && !claim_parse(text, boot, files)) {
    why = std::string(kClaimName) + " is damaged";
  } else if (why.empty()) {
    const std::string now = plat_boot_id();
    if (!now.empty() && boot == now) return 0;  // the page cache holds the files claimed
    for (const claim_file& f : files) {
      std::string bytes;
      const std::string at = std::string(win_dir) + "\\" + f.name;
      // A file claimed with its bytes is put back from them when the disk did not keep them;
      // one another save has put in its place since (or whose own putting in place was lost)
      // is not the claim's.
      if (!f.bytes.empty()) {
        uint64_t ino = 0;
        int64_t ctime = 0;
        const std::string host = plat_host_path(at);
        if (host.empty() || !plat_host_identity(host, ino, ctime) || ino != f.ino) continue;
        if (!(plat_file_read_all(at, bytes) && bytes == f.bytes) && plat_file_replace(at, f.bytes) &&
            plat_folder_sync(win_dir))
          comp_logf("%s: %s put back as claimed before the machine last started\n", std::string(win_dir).c_str(),
                    f.name.c_str());
      }
      if (!plat_file_read_all(at, bytes)) {
        why = f.name + (errno == ENOENT ? std::string(" is missing") : " cannot be read (" + plat_error_text(errno) + ")");
      } else if (static_cast<int64_t>(bytes.size()) != f.size) {
        why = f.name + " holds " + std::to_string(bytes.size()) + " bytes, not the " + std::to_string(f.size) +
              " claimed";
      } else if (plat_digest(bytes) != f.digest) {
        why = f.name + " is not as it was written";
      }
      if (!why.empty()) break;
    }
  }
  if (!why.empty()) {
    if (wfc_done_clear(~int32_t{0}) != 0) {
      comp_logf("%s: the completion bits cannot be cleared, though of the results claimed before the machine "
                "last started %s (%s)\n",
                std::string(win_dir).c_str(), why.c_str(), wfc_fault());
      return -1;
    }
    comp_logf("%s: every completion bit cleared, the steps run again: of the results claimed before the "
              "machine last started %s\n",
              std::string(win_dir).c_str(), why.c_str());
  }
  // Every file claimed is on the disk, or no bit rests on it any more.
  plat_remove(path);
  return 0;
}

namespace {

constexpr std::string_view kCopiesFirstLine = "kobu copies 1";

// The claims of copies this process put in place (host paths), and the boot it did so in.
struct copies_made_run {
  std::set<std::string> made;
  std::string boot;
};
copies_made_run g_copies;

// The claim of copies as written: its boot and its copies. false for text that is not one.
bool copies_parse(const std::string& text, std::string& boot, std::vector<copy_claim>& files) {
  claim_lines r{text};
  std::string l;
  if (!r.head(kCopiesFirstLine, boot)) return false;
  files.clear();
  while (!r.done()) {
    if (!r.next(l)) return false;
    const size_t tab = l.find('\t');
    if (tab == std::string::npos || tab + 1 == l.size()) return false;
    copy_claim f;
    unsigned long long digest = 0, source_digest = 0, ino = 0;
    long long size = 0, ctime = 0;
    char name[64];
    int used = 0;
    const std::string head = l.substr(0, tab);
    if (std::sscanf(head.c_str(), "%16llx %16llx %lld %llu %lld %63s%n", &digest, &source_digest, &size, &ino,
                    &ctime, name, &used) != 6 ||
        static_cast<size_t>(used) != head.size() || size < 0)
      return false;
    f.name = name;
    f.source = l.substr(tab + 1);
    f.size = size;
    f.digest = digest;
    f.source_digest = source_digest;
    f.ino = ino;
    f.ctime = ctime;
    files.push_back(std::move(f));
  }
  return true;
}

// The copy f of folder win_dir made again from its source, synced. Empty when it is as claimed
// now; else why not.
std::string copy_again(std::string_view win_dir, const copy_claim& f) {
  const std::string dst = std::string(win_dir) + "\\" + f.name;
  std::string src;
  if (!plat_file_read_all(f.source, src) || plat_digest(src) != f.source_digest)
    return f.source + " has changed since";
  // A plain copy is the source's bytes; another (the copy hook) is made by the hook again.
  const bool ok = f.digest == f.source_digest ? plat_file_replace(dst, src)
                                              : hook_lz_file_copy(f.source.c_str(), dst.c_str()) == 0;
  std::string bytes;
  if (!ok || !plat_file_read_all(dst, bytes) || static_cast<int64_t>(bytes.size()) != f.size ||
      plat_digest(bytes) != f.digest)
    return "it cannot be copied again (" + plat_error_text(errno ? errno : EIO) + ")";
  return "";
}

}  // namespace

std::string copies_text(const std::vector<copy_claim>& files) {
  std::string text = std::string(kCopiesFirstLine) + "\nboot " + plat_boot_id() + "\n";
  for (const copy_claim& f : files) {
    char line[160];
    std::snprintf(line, sizeof line, "%016" PRIx64 " %016" PRIx64 " %lld %llu %lld %s\t", f.digest, f.source_digest,
                  static_cast<long long>(f.size), static_cast<unsigned long long>(f.ino),
                  static_cast<long long>(f.ctime), f.name.c_str());
    text += line + f.source + "\n";
  }
  return text;
}

void copies_made(std::string_view win_dir) {
  g_copies.made.insert(plat_host_path(std::string(win_dir) + "\\" + kCopiesName));
  g_copies.boot = plat_boot_id();
}

int copies_settle(std::string_view win_dir) {
  const std::string path = std::string(win_dir) + "\\" + kCopiesName;
  // This process put the claim in place in this boot: nothing to look at.
  if (g_copies.made.count(plat_host_path(path)) && g_copies.boot == plat_boot_id()) return 0;
  if (!plat_exists(path)) return 0;
  std::string text, boot;
  std::vector<copy_claim> files;
  if (!plat_file_read_all(path, text)) {
    if (errno == ENOENT) return 0;
    comp_logf("%s: %s cannot be read (%s)\n", std::string(win_dir).c_str(), kCopiesName, plat_error_text(errno).c_str());
    return -1;
  }
  if (!copies_parse(text, boot, files)) {
    comp_logf("%s: %s is damaged: the copies it named are not checked\n", std::string(win_dir).c_str(), kCopiesName);
    plat_remove(path);
    return 0;
  }
  const std::string now = plat_boot_id();
  if (!now.empty() && boot == now) return 0;  // the page cache holds the copies
  int result = 0;
  bool left = false;
  for (const copy_claim& f : files) {
    const std::string host = plat_host_path(std::string(win_dir) + "\\" + f.name);
    uint64_t ino = 0;
    int64_t ctime = 0;
    // Gone, or written since (a file put in its place, records written where they stand): what
    // stands is a save of its own.
    if (host.empty() || !plat_host_identity(host, ino, ctime) || ino != f.ino || ctime > f.ctime) continue;
    std::string bytes;
    if (plat_file_read_all_host(host, bytes) && static_cast<int64_t>(bytes.size()) == f.size &&
        plat_digest(bytes) == f.digest)
      continue;
    const std::string why = copy_again(win_dir, f);
    if (why.empty()) {
      comp_logf("%s\\%s: not on the disk whole when the machine last stopped; copied again from %s\n",
                std::string(win_dir).c_str(), f.name.c_str(), f.source.c_str());
      continue;
    }
    comp_logf("%s\\%s: not on the disk whole when the machine last stopped, and %s: copy it into the project "
              "again\n",
              std::string(win_dir).c_str(), f.name.c_str(), why.c_str());
    left = true;
    if (why.rfind(f.source, 0) != 0) result = -1;
  }
  if (!left) plat_remove(path);
  return result;
}
