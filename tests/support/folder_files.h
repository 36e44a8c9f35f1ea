// Test support: a project folder's files as a whole, for tests that cut a program short and
// compare what it left on disk.
#pragma once
#include <cstdint>
#include <cstring>
#include <map>
#include <string>

#include "common/recfile/records/model.h"
#include "platform/plat_file.h"

namespace kobu_test {

// The files of a host folder (name -> bytes).
inline std::map<std::string, std::string> folder_files(const std::string& host) {
  std::map<std::string, std::string> m;
  for (const std::string& n : plat_host_list(host)) {
    std::string c;
    plat_file_read_all_host(host + "/" + n, c);
    m[n] = c;
  }
  return m;
}
// The folder made again with exactly these files: what else it holds is removed, and a file
// is rewritten only where its bytes differ (in place, without syncs: the tests that put a
// folder back look at what a program leaves, not at what reaches the disk).
inline void folder_put(const std::string& host, const std::map<std::string, std::string>& files) {
  plat_host_mkdirs(host);
  for (const std::string& n : plat_host_list(host))
    if (!files.count(n)) plat_host_remove_tree(host + "/" + n);
  for (const auto& [n, c] : files) {
    const std::string path = host + "/" + n;
    if (plat_file_mirror_bytes_host(path, c) != 0) {
      plat_host_remove_tree(path);
      plat_file_replace_host(path, c);
    }
  }
}
// The completion bits of the folder's CCPM.DAT (0 without a whole record).
inline int32_t done_bits(const std::map<std::string, std::string>& files) {
  const auto it = files.find("CCPM.DAT");
  ccpm_rec c{};
  if (it == files.end() || it->second.size() < 40 + sizeof c) return 0;
  std::memcpy(&c, it->second.data() + 40, sizeof c);
  return c.done;
}

}  // namespace kobu_test
