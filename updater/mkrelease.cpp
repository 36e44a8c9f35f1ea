// Build tool: makes a release tree of the installed suite ready for the installer. Given the
// tree (the suite installed into it), it writes the information file kobupatch.INF listing
// every file of the tree with the release's version text, and the manifest kobupatch.VER
// with each file's version. Exit 2 when the tree does not fit the information file's limits.
#include <cstdio>
#include <string>
#include <vector>

#include "common/recfile/version.h"
#include "platform/plat_file.h"
#include "platform/plat_text.h"
#include "updater/inf.h"
#include "updater/patch.h"
#include "updater/verinst.h"

namespace {

struct entry {
  std::string folder;  // relative, CP932 with backslashes; "." for the top
  std::string name;    // CP932
};

void walk(const std::string& host, const std::string& rel, std::vector<entry>& out,
          std::vector<std::string>& folders) {
  folders.push_back(rel.empty() ? "." : plat_utf8_to_cp932(rel));
  for (const std::string& n : plat_host_list(host)) {
    const std::string path = host + "/" + n;
    const std::string sub = rel.empty() ? n : rel + "\\" + n;
    if (plat_host_is_dir(path)) {
      walk(path, sub, out, folders);
    } else if (rel.empty() && (n == kPatchInf || n == kVerManifest)) {
      continue;
    } else {
      out.push_back({rel.empty() ? "." : plat_utf8_to_cp932(rel), plat_utf8_to_cp932(n)});
    }
  }
}

int fail(const std::string& why) {
  std::fprintf(stderr, "mkrelease: %s\n", why.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return fail("usage: mkrelease <release tree>");
  const std::string tree = argv[1];
  if (!plat_host_is_dir(tree)) return fail(tree + " is no folder");
  std::vector<entry> files;
  std::vector<std::string> folders;
  walk(tree, "", files, folders);
  files.push_back({".", kVerManifest});  // the manifest last: its copy marks a complete install
  if (folders.size() > kInfDirs) return fail("more than 50 folders");
  if (files.size() > kInfFiles) return fail("more than 1024 files");
  std::string inf = "; The information file of this release, made by the build.\n[App]\n";
  inf += "AppName=Lumira3 VersionUp\nVersion=" + std::string(KOBU_VERSION_TEXT) + "\n";
  inf += "[Disks]\n1=" + plat_utf8_to_cp932("Lumira３ リリース") + "\n";
  std::string dirs;
  for (size_t i = 0; i < folders.size(); ++i) {
    if (folders[i].size() > kInfFolder) return fail("a folder name is too long");
    dirs += std::to_string(i + 1) + "=" + folders[i] + "\n";
  }
  inf += "[SrcDirs]\n" + dirs + "[DstDirs]\n" + dirs + "[Files]\n";
  std::string manifest;
  for (const entry& e : files) {
    if (e.name.size() > kInfName) return fail("file name too long: " + plat_cp932_to_utf8(e.name));
    size_t n = 0;
    while (folders[n] != e.folder) ++n;
    const std::string label = e.name.substr(0, plat_cp932_cut(e.name.c_str(), e.name.size(), kInfLabel));
    const std::string num = std::to_string(n + 1);
    inf += label + ", 1 - " + num + " : " + e.name + ", " + num + " : " + e.name + ", N\n";
    manifest += e.folder + "\\" + e.name + "\t" + KOBU_VERSION_TEXT + "\n";
  }
  inf += "[End]\n";
  // The tree's own check: the installer must read what the build wrote.
  inf_info check;
  std::string crlf;
  for (char c : inf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  if (inf_parse(check, crlf) != 1) return fail("the information file does not parse: " + check.fault);
  if (!plat_file_replace_host(tree + "/" + kPatchInf, crlf) ||
      !plat_file_replace_host(tree + "/" + kVerManifest, manifest))
    return fail("the release tree cannot be written");
  return 0;
}
