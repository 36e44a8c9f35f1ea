// Service operations of the af layer: numbered folders, deletion, flags, the process file,
// environment look-ups, the foundation data version and the scratch clean-up.
//
// No operation here runs a command line: folders are made, emptied and filled with file
// system calls on a checked folder number.
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "common/afile/afile.h"
#include "common/recfile/memtrace.h"
#include "platform/plat_env.h"
#include "platform/plat_path.h"
#include "platform/plat_text.h"

namespace {

char g_prc[80];        // process file path (at most 79 characters)
char g_version[128];   // last version text

bool ends_with_nocase(const std::string& s, const char* tail) {
  const size_t n = std::strlen(tail);
  return s.size() >= n && strcasecmp(s.c_str() + s.size() - n, tail) == 0;
}

// The number is padded to three digits, so 5 gives "ad005"; the path is relative to the current
// directory.
std::string folder_name(int bno) {
  char buf[16];
  plat_snprintf(buf, sizeof buf, "ad%03d", bno);
  return buf;
}

bool copy_file(const std::string& from, const std::string& to) { return plat_file_copy(from, to) == 0; }

// A plain file or a link of the current directory (never a folder).
bool removable_entry(const std::string& name) {
  // lstat looks at the entry itself, so a link that points to a folder counts as a link and only
  // the link would be removed.
  struct stat st;
  const std::string host = plat_host_path(name);
  return lstat(host.c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode));
}

// With no name set through prc_setname the stream stays null, and the result is the same -1 as for
// a file that cannot be created.
int32_t write_process_file(const char* line) {
  FILE* f = g_prc[0] ? af_create_stream(g_prc) : nullptr;
  if (!f) {
    af_trace(sj("=== ERROR === プロセスファイルがオープンできません [%s]\n"), g_prc);
    return -1;
  }
  plat_text_write(f, line);
  std::fclose(f);
  return 0;
}

}  // namespace

int32_t af_folder_make(int bno) {
  // Zero and negative numbers name no folder and count as success; only a positive number outside
  // the valid range gives -1.
  if (bno <= 0) return 0;
  if (!af_bno_valid(bno)) {
    af_trace("af_folder_make: folder number %d refused\n", bno);
    return -1;
  }
  af_close_folder(bno);
  const std::string dir = folder_name(bno);
  plat_mkdir(dir);
  // Only regular .DAT files are cleared, in either letter case; other files in a folder that
  // already existed stay. This runs before the Q5 files are copied in, since afterwards it would
  // delete the copies.
  for (const std::string& name : plat_list_dir(dir)) {
    const std::string path = dir + "/" + name;
    if (ends_with_nocase(name, ".DAT") && plat_is_regular(path)) plat_remove(path);
  }
  for (const std::string& name : plat_list_dir(".")) {
    if (name.size() >= 2 && strncasecmp(name.c_str(), "Q5", 2) == 0 &&
        ends_with_nocase(name, ".DAT") && plat_is_regular(name))
      copy_file(name, dir + "/" + name);
  }
  return 0;
}

int32_t af_deleteb(int bno, int no) {
  if (!af_no_valid(no) || bno >= AF_FOLDERS) return 0;
  // The file is closed under the same number and folder before its name is removed.
  af_close(no, bno);
  // A folder number below 1 means the current directory; 3 gives "ad003/" and the table name.
  plat_remove(bno >= 1 ? folder_name(bno) + "/" + af_table[no].name : af_table[no].name);
  return 0;
}

int32_t af_delete(int no) { return af_deleteb(af_bget(), no); }

int32_t af_system(const char* command) {
  af_trace("af_system: command refused [%s]\n", command ? command : "");
  return -1;
}

// Does not wait: it only traces the number and returns at once.
int32_t af_sleep(int32_t n) {
  af_trace("SLEEP[%d]\n", n);
  af_trace("END\n");
  return 0;
}

int32_t af_chdir(const char* path) {
  af_trace("CHDIR[%s]\n", path ? path : "");
  if (path && *path && chdir(plat_host_path(path).c_str()) != 0) {
    // A failed change leaves the current directory as it was.
  }
  af_trace("END\n");
  return 0;
}

// Flag i becomes bit i, so {1, 0, 1} packs to 5; any nonzero value counts as set, and a null array
// gives 0.
int32_t flags_pack(const int32_t* flags, int32_t n) {
  uint32_t bits = 0;
  for (int32_t i = 0; flags && i < n; ++i)
    if (flags[i] != 0) bits += 1u << (i % 32);
  return static_cast<int32_t>(bits);
}

// Reads back the low 20 bits only, so 5 gives 1, 0, 1 and then zeros. All 20 entries are written,
// so the array must have room for them.
int32_t flags_unpack(int32_t bits, int32_t* out20) {
  for (int i = 0; out20 && i < 20; ++i) out20[i] = (static_cast<uint32_t>(bits) >> i) & 1u;
  return 20;
}

int32_t prc_setname(const char* path) {
  plat_snprintf(g_prc, sizeof g_prc, "%s", path ? path : "");
  return 0;
}

int32_t prc_write2(int32_t a, int32_t b) {
  char line[64];
  plat_snprintf(line, sizeof line, "%d %d\n", a, b);
  return write_process_file(line);
}

int32_t prc_write3(int32_t a, int32_t b, int32_t c) {
  char line[64];
  plat_snprintf(line, sizeof line, "%d %d %d\n", a, b, c);
  return write_process_file(line);
}

// Returns 1 for absent and 0 for present. An already open file is present without a look at the
// disk; otherwise "r+b" tests it without creating it, so a file that cannot be opened for writing
// also counts as absent.
int32_t af_absent(int no) {
  if (!af_no_valid(no)) return 1;
  const int bno = af_bget();
  if (af_is_open(no, bno)) return 0;
  char path[64];
  plat_snprintf(path, sizeof path, "ad%03d/%s", bno, af_table[no].name);
  FILE* f = plat_fopen(path, "r+b");
  if (!f) return 1;
  std::fclose(f);
  return 0;
}

// The result points to the shared g_version, which the next call overwrites. A file that cannot be
// opened gives "2.45", while one that opens but is empty gives an empty text.
const char* kiso_version() {
  char line[256] = {};
  char path[512] = {};
  std::memset(g_version, 0, sizeof g_version);
  const char* dir = plat_env("Q5PROG");
  if (dir)
    plat_snprintf(path, sizeof path, "%s\\%s", dir, "FTVER.SYS");
  else
    plat_snprintf(path, sizeof path, "%s", "FTVER.SYS");
  af_trace("#### Kiso Version [%s]\n", path);
  FILE* f = plat_fopen(path, "r");
  if (!f) {
    plat_snprintf(g_version, sizeof g_version, "%s", "2.45");
    af_trace("#### Kiso Version [%s]\n", g_version);
    return g_version;
  }
  if (plat_text_gets(line, sizeof line, f)) {
    const char* p = line;
    while (*p == ' ' || *p == '\t') ++p;
    // Takes the first word of the line: "  2.50 abc" gives "2.50". The limit leaves the last byte
    // of the zeroed g_version as terminator.
    size_t n = 0;
    while (p[n] && p[n] != ' ' && p[n] != '\t' && p[n] != '\n' && p[n] != '\r' &&
           n < sizeof g_version - 1)
      ++n;
    std::memcpy(g_version, p, n);
  }
  std::fclose(f);
  af_trace("#### Kiso Version [%s]\n", g_version);
  return g_version;
}

int32_t af_cleanup() {
  // Scratch files of the current directory only: no folder is removed, nothing below it is
  // visited, and no print queue is touched.
  for (const std::string& name : plat_list_dir(".")) {
    // The length of 10 is "uprint" plus ".dat", so prefix and ending cannot overlap. These tests
    // are case-sensitive, and "core" must match whole.
    const bool scratch = (name.rfind("uprint", 0) == 0 && name.size() >= 10 &&
                          name.compare(name.size() - 4, 4, ".dat") == 0) ||
                         name == "core" || name.rfind("hoz", 0) == 0;
    if (scratch && removable_entry(name)) plat_remove(name);
  }
  return 0;
}

int32_t af_ctl_value(int32_t* out) {
  if (!out) return 0;
  constexpr int kCtl = 34;       // Q5CTL1.DAT
  constexpr int kOffset = 1300;
  unsigned char rec[1432] = {};
  *out = 0;
  // The record size must equal the buffer before reading, because af_read is given no buffer
  // length. On a mismatch or a failed read the output stays 0.
  if (af_recsize(kCtl) == static_cast<int32_t>(sizeof rec) && af_read(kCtl, 0, rec) == 0)
    std::memcpy(out, rec + kOffset, sizeof *out);
  return 0;
}

// An unset variable gives an empty text, and a long value is cut to length - 1 characters.
int32_t env_vormn(char* buf, int32_t length) {
  if (!buf || length < 1) return 0;
  const char* v = plat_env("VORMN");
  plat_snprintf(buf, static_cast<size_t>(length), "%s", v ? v : "");
  return 0;
}

int32_t printer_no(int32_t a, int32_t b) { return 0; }
