/*
 * Builds the text lines that describe one file's version and puts them into a dialog's list.
 * ver_info_list empties the list, sets a tab stop measured from the label tables, then adds what
 * ver_info_lines returns. Those lines join facts the caller gathered with what is read from the
 * file itself, its first four bytes and its last-write time. The label tables serve both the lines
 * and the tab stop, so a longer label there widens the column too.
 */
#include "updater/verinfo.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "toolkit/dialog.h"
#include "platform/plat_file.h"
#include "toolkit/raster.h"

namespace {

// The seventeen labels of the Part's list and the one of the last-write time.
constexpr const char* kFixed[6] = {"File version", "Product version", "File flags", "Operating sys",
                                   "File type", "Language"};
struct string_key {
  const char* label;
  bool known;  // a value the release or the installation gives
};
// Parallel by index to the array known in ver_info_lines, so an entry added or moved here has to
// change there too. An entry marked false shows Unknown whatever that array holds.
constexpr string_key kStrings[12] = {
    {"Comments", false},      {"Company", false},      {"Description", true},    {"File version", true},
    {"Internal name", true},  {"Copyright", false},    {"Trademarks", false},    {"Original name", true},
    {"Private build", false}, {"Product name", false}, {"Product version", true}, {"Special build", false}};
constexpr const char kWritten[] = "Last written";

// A dotted version text as the four words of a fixed version ("3.10" is 3.10.0.0).
std::string four_words(const std::string& v) {
  long w[4] = {0, 0, 0, 0};
  const char* p = v.c_str();
  // For "3.10" the first pass stores 3 and steps over the dot, the second stores 10 and stops at
  // the end of the text; the other words stay 0. Each word is cut to 16 bits, so 65536 becomes 0.
  for (int i = 0; i < 4 && *p; ++i) {
    char* end = nullptr;
    w[i] = std::strtol(p, &end, 10) & 0xFFFF;
    if (end == p) break;
    p = *end == '.' ? end + 1 : end;
  }
  char buf[48];
  std::snprintf(buf, sizeof buf, "%ld.%ld.%ld.%ld", w[0], w[1], w[2], w[3]);
  return buf;
}

// The file type by the file's first bytes and name: an ELF program is an application, an ELF
// shared library (named .so) or a .dll a dynamic-link library.
std::string file_type(const std::string& head, const std::string& name) {
  // Compares backwards from the end with the name's letters lowered by bit 0x20, so ".DLL"
  // matches; e itself must be lower case.
  auto ends = [&](const char* e) {
    const std::string x = e;
    return name.size() >= x.size() && std::equal(x.rbegin(), x.rend(), name.rbegin(),
                                                 [](char a, char b) { return a == (b | 0x20); });
  };
  const bool elf = head.size() >= 4 && head.compare(0, 4, "\x7f" "ELF") == 0;
  // Tested before the program case because a shared library is ELF as well. The ".so." search
  // catches versioned names such as libx.so.1.
  if (ends(".dll") || (elf && (ends(".so") || name.find(".so.") != std::string::npos))) return "Dynamic-link library";
  if (elf || ends(".exe")) return "Application";
  return "Unknown";
}

std::string base_name(const std::string& name) {
  const size_t slash = name.find_last_of("\\/");
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

}  // namespace

std::vector<std::string> ver_info_lines(const ver_file_facts& f) {
  if (f.path.empty()) return {};
  // Opened before the version is looked at: a file that cannot be opened gives no lines, one
  // without a version gives the single notice.
  plat_file* file = plat_file_open_host(f.path, PLAT_READ);
  if (!file) return {};
  char head[4] = {};
  const int64_t got = plat_file_pread(file, head, sizeof head, 0);
  const int64_t mtime = plat_file_mtime(file);
  plat_file_close(file);
  if (f.version.empty()) return {"Version information is not available."};
  const std::string name = base_name(f.name);
  // A name without a dot stays whole as the internal name, since rfind then returns npos.
  const std::string known[12] = {"", "", f.label, f.version, name.substr(0, name.rfind('.')), "", "", name, "", "",
                                 f.product_version, ""};
  const std::string fixed[6] = {four_words(f.version),
                                four_words(f.product_version),
                                "No flags",
                                "Unknown",
                                file_type(std::string(head, got > 0 ? static_cast<size_t>(got) : 0), name),
                                "Japanese"};
  std::vector<std::string> out;
  for (int i = 0; i < 6; ++i) out.push_back(std::string(kFixed[i]) + ":\t" + fixed[i]);
  for (int i = 0; i < 12; ++i)
    out.push_back(std::string(kStrings[i].label) + ":\t" +
                  (kStrings[i].known && !known[i].empty() ? known[i] : std::string("Unknown")));
  std::string when = "Unknown";
  if (mtime >= 0) {
    const std::time_t t = static_cast<std::time_t>(mtime / 1000000000);
    std::tm tm{};
    char buf[32];
    if (localtime_r(&t, &tm) && std::strftime(buf, sizeof buf, "%Y/%m/%d %H:%M:%S", &tm)) when = buf;
  }
  out.push_back(std::string(kWritten) + ":\t" + when);
  return out;
}

int ver_info_tab_stop(const dlg_box& b) {
  const ras_font font = b.font();
  int widest = 0;
  auto take = [&](const char* label) { widest = std::max(widest, ras_text_width(font, std::string(label) + ":")); };
  for (const char* l : kFixed) take(l);
  for (const string_key& k : kStrings) take(k.label);
  take(kWritten);
  // Four horizontal dialog units span base_x pixels: a widest label of 80 pixels with base_x 8
  // gives 40 + 6 = 46.
  return (b.base_x() > 0 ? widest * 4 / b.base_x() : widest) + 6;
}

int ver_info_list(const ver_file_facts& f, dlg_box& b, int list) {
  b.clear_items(list);
  b.set_tab_stop(list, ver_info_tab_stop(b));
  const std::vector<std::string> lines = ver_info_lines(f);
  for (const std::string& l : lines) b.add_item(list, l);
  // A lone line is the notice, so it does not count as listed information.
  return lines.size() > 1 ? 1 : 0;
}
