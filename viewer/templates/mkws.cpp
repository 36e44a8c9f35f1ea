// Builds the installed page templates from this folder: every *.WS / *.ws file, UTF-8 in the
// repository, is written as CP932 with CR LF line ends into the output folder (the
// installation's template folder wsdir), and checked by the template lint against the field
// schema of its codes (schema.txt); a finding that the known list (lint-known.txt) does not
// hold fails the build, each named with its file and line. Usage: mkws <source folder>
// <output folder>; with --file it converts one text file of the installation (the help
// document). The legend texts (HANREI.TXT) are installed beside the templates once they
// parse.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/plat_file.h"
#include "platform/plat_text.h"
#include "viewer/core/legend.h"
#include "viewer/core/lint.h"

namespace {

bool template_file(const std::string& name) {
  const size_t n = name.size();
  return n > 3 && name[n - 3] == '.' && (name[n - 2] == 'W' || name[n - 2] == 'w') &&
         (name[n - 1] == 'S' || name[n - 1] == 's');
}

std::string read_or_empty(const std::string& host) {
  std::string text;
  plat_file_read_all_host(host, text);
  return text;
}

// One UTF-8 text file as CP932 with CR LF line ends, its CP932 text into *out; false with a
// message when it fails.
bool convert(const std::string& from, const std::string& to, std::string* out = nullptr) {
  std::string text;
  if (!plat_file_read_all_host(from, text)) {
    std::fprintf(stderr, "mkws: %s cannot be read\n", from.c_str());
    return false;
  }
  std::string crlf;
  for (char ch : text) {
    if (ch == '\r') continue;
    if (ch == '\n') crlf += '\r';
    crlf += ch;
  }
  const std::string cp932 = plat_utf8_to_cp932(crlf);
  if (!plat_file_replace_host(to, cp932)) {
    std::fprintf(stderr, "mkws: %s cannot be written\n", to.c_str());
    return false;
  }
  if (out) *out = cp932;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // mkws --file <source> <output>: one text file of the installation (the help document).
  if (argc == 4 && std::string(argv[1]) == "--file") return convert(argv[2], argv[3]) ? 0 : 1;
  if (argc != 3) {
    std::fprintf(stderr, "usage: mkws <source folder> <output folder> | mkws --file <source> <output>\n");
    return 2;
  }
  const std::string from = argv[1], to = argv[2];
  if (!plat_host_mkdirs(to)) {
    std::fprintf(stderr, "mkws: %s cannot be made\n", to.c_str());
    return 1;
  }
  std::vector<std::string> problems;
  const template_schema schema = template_schema_parse(read_or_empty(from + "/schema.txt"), &problems);
  if (schema.codes.empty()) problems.push_back("schema.txt holds no field schema");
  for (const std::string& p : problems) std::fprintf(stderr, "mkws: %s/schema.txt: %s\n", from.c_str(), p.c_str());
  int bad = static_cast<int>(problems.size());
  std::vector<std::string> findings;
  for (const std::string& name : plat_host_list(from)) {
    if (!template_file(name)) continue;
    std::string text;
    if (!convert(from + "/" + name, to + "/" + name, &text)) {
      ++bad;
      continue;
    }
    for (const std::string& f : installed_template_lint(name, text, schema)) findings.push_back(f);
  }
  std::string legends;
  if (!convert(from + "/" + LEGEND_FILE, to + "/" + LEGEND_FILE, &legends)) {
    ++bad;
  } else {
    legend_set s;
    std::string why;
    if (!legend_parse(legends, s, &why)) {
      std::fprintf(stderr, "mkws: %s/%s: %s\n", from.c_str(), LEGEND_FILE, why.c_str());
      ++bad;
    }
  }
  for (const std::string& f : lint_unknown(findings, read_or_empty(from + "/lint-known.txt"))) {
    std::fprintf(stderr, "mkws: %s/%s\n", from.c_str(), f.c_str());
    ++bad;
  }
  return bad ? 1 : 0;
}
