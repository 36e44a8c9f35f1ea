#include "common/recfile/claims.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <map>

#include "common/recfile/recfile.h"
#include "platform/plat_file.h"
#include "platform/plat_path.h"

namespace {

constexpr std::string_view kFirstLine = "kobu claim 1";

std::string claim_path(std::string_view win_dir) { return std::string(win_dir) + "\\" + kClaimName; }

// The claim as written: its boot and its files. false for text that is not such a claim.
bool claim_parse(const std::string& text, std::string& boot, std::vector<claim_file>& files) {
  size_t at = 0;
  auto line = [&](std::string& out) {
    const size_t end = text.find('\n', at);
    if (end == std::string::npos) return false;
    out = text.substr(at, end - at);
    at = end + 1;
    return true;
  };
  std::string l;
  if (!line(l) || l != kFirstLine || !line(l) || l.rfind("boot ", 0) != 0) return false;
  boot = l.substr(5);
  files.clear();
  while (at < text.size()) {
    if (!line(l)) return false;
    claim_file f;
    char name[64];
    unsigned long long digest = 0;
    long long size = 0;
    int used = 0;
    if (std::sscanf(l.c_str(), "%16llx %lld %63s%n", &digest, &size, name, &used) != 3 ||
        static_cast<size_t>(used) != l.size() || size < 0)
      return false;
    f.name = name;
    f.size = size;
    f.digest = digest;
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
    std::snprintf(line, sizeof line, "%016" PRIx64 " %lld %s\n", f.digest, static_cast<long long>(f.size),
                  name.c_str());
    text += line;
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
      if (!plat_file_read_all(std::string(win_dir) + "\\" + f.name, bytes)) {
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
