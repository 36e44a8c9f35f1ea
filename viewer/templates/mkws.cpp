// Builds the installed page templates from this folder: every *.WS / *.ws file, UTF-8 in the
// repository, is written as CP932 with CR LF line ends into the output folder (the
// installation's template folder wsdir). Usage: mkws <source folder> <output folder>; with
// --file it converts one text file of the installation (the help document).
#include <cstdio>
#include <string>

#include "platform/plat_file.h"
#include "platform/plat_text.h"

namespace {

bool template_file(const std::string& name) {
  const size_t n = name.size();
  return n > 3 && name[n - 3] == '.' && (name[n - 2] == 'W' || name[n - 2] == 'w') &&
         (name[n - 1] == 'S' || name[n - 1] == 's');
}

// One UTF-8 text file as CP932 with CR LF line ends; false with a message when it fails.
bool convert(const std::string& from, const std::string& to) {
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
  if (!plat_file_replace_host(to, plat_utf8_to_cp932(crlf))) {
    std::fprintf(stderr, "mkws: %s cannot be written\n", to.c_str());
    return false;
  }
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
  int bad = 0;
  for (const std::string& name : plat_host_list(from)) {
    if (!template_file(name)) continue;
    if (!convert(from + "/" + name, to + "/" + name)) ++bad;
  }
  return bad ? 1 : 0;
}
