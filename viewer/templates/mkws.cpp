// Builds the installed page templates from this folder: every *.WS / *.ws file, UTF-8 in the
// repository, is written as CP932 with CR LF line ends into the output folder (the
// installation's template folder wsdir). Usage: mkws <source folder> <output folder>.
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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: mkws <source folder> <output folder>\n");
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
    std::string text;
    if (!plat_file_read_all_host(from + "/" + name, text)) {
      std::fprintf(stderr, "mkws: %s/%s cannot be read\n", from.c_str(), name.c_str());
      ++bad;
      continue;
    }
    std::string crlf;
    for (char ch : text) {
      if (ch == '\r') continue;
      if (ch == '\n') crlf += '\r';
      crlf += ch;
    }
    if (!plat_file_replace_host(to + "/" + name, plat_utf8_to_cp932(crlf))) {
      std::fprintf(stderr, "mkws: %s/%s cannot be written\n", to.c_str(), name.c_str());
      ++bad;
    }
  }
  return bad ? 1 : 0;
}
