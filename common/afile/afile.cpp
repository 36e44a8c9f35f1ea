// af data-file layer: catalogue, open table, header and record reads and writes.
#include "common/afile/afile.h"

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <string>
#include <vector>

#include "common/recfile/recfile.h"
#include "platform/plat_path.h"
#include "platform/plat_text.h"

namespace {

struct catalogue_row {
  const char* name;
  int32_t recsize;
};
constexpr catalogue_row kCatalogue[AF_FILES] = {
#include "common/afile/af_catalogue.inc"
};

constexpr int kFtoutf = 274;
constexpr int kSweepAt = 12;

af_table_row make_row(int no) {
  return {kCatalogue[no].name, 0, no == kFtoutf ? 2 : 1, 0};
}

int32_t initial_count(int no) {
  switch (no) {
    case 0: case 1: case 2: case 390: return 15;
    case 3: return 5;
    case 5: return 20;
    case 7: case 8: case 18: return 100;
    case 19: return 40;
    default: return 0;
  }
}

struct open_entry {
  FILE* fp;
  int32_t count;
  int32_t hedval;
  bool touched;  // handed out since the table was last cleared (listed in g_touched)
};
open_entry g_table[AF_FOLDERS][AF_FILES];
// The entries handed out since the table was last cleared (folder * AF_FILES + file, each
// once): clearing the table and closing every file visit only these, not the whole table.
std::vector<int32_t> g_touched;

int32_t g_bno = 0;
int32_t g_opens = 0;  // successful opens since the last sweep
bool g_inited = false;
char g_open_text[512];  // text of the last open

enum class path_form { af, wks_local, wks_root };

open_entry& entry(int no, int bno) {
  open_entry& e = g_table[bno][no];
  if (!e.touched) {
    e.touched = true;
    g_touched.push_back(bno * AF_FILES + no);
  }
  return e;
}

bool valid(int no, int bno) { return af_no_valid(no) && af_bno_valid(bno); }

// A negative folder number names the bare file, like folder 0, and shares its entry.
int folder(int bno) { return bno < 0 ? 0 : bno; }

// Folder 0 (or a negative one) is the current directory itself.
std::string af_path(int no, int bno) {
  char buf[64];
  if (bno >= 1)
    plat_snprintf(buf, sizeof buf, "ad%03d/%s", bno, af_table[no].name);
  else
    plat_snprintf(buf, sizeof buf, "%s", af_table[no].name);
  return buf;
}

std::string wks_path(int no, int bno, path_form form) {
  char buf[256];
  if (form == path_form::wks_root)
    plat_snprintf(buf, sizeof buf, "%szd%03d\\%s", wfc_dataroot(), bno, af_table[no].name);
  else
    plat_snprintf(buf, sizeof buf, "./zd%03d/%s", bno, af_table[no].name);
  return buf;
}

off_t record_offset(int no, int32_t rec) {
  return static_cast<off_t>(AF_HEADER_SIZE) +
         static_cast<off_t>(rec) * static_cast<off_t>(af_table[no].recsize);
}

// Header at offset 0, converted to native order; false on a short read.
bool read_header(FILE* f, int no, void* buf) {
  if (fseeko(f, 0, SEEK_SET) != 0) return false;
  size_t got = std::fread(buf, 1, AF_HEADER_SIZE, f);
  af_conv(no, got, 1, buf);
  return got == AF_HEADER_SIZE;
}

// Writes a native header in file order; the buffer is native again afterwards.
bool write_header(FILE* f, int no, void* buf) {
  af_conv(no, AF_HEADER_SIZE, 1, buf);
  bool ok = fseeko(f, 0, SEEK_SET) == 0 && std::fwrite(buf, 1, AF_HEADER_SIZE, f) == AF_HEADER_SIZE;
  af_conv(no, AF_HEADER_SIZE, 1, buf);
  return ok;
}

void sweep_if_due() {
  if (g_opens < kSweepAt) return;
  af_close_every();
  g_opens = 0;
}

FILE* open_stream(const std::string& path, int mode) {
  sweep_if_due();
  FILE* f = mode == 1 ? af_create_stream(path.c_str()) : plat_fopen(path, "r+b");
  if (f) ++g_opens;
  return f;
}

int32_t open_at(int no, int bno, int mode, const std::string& path, bool wks) {
  bno = folder(bno);
  if (!valid(no, bno)) return 1;
  if (entry(no, bno).fp) af_close(no, bno);  // never two streams for one entry
  plat_snprintf(g_open_text, sizeof g_open_text, wks ? "Wks_open( %s )\n" : "af_open( %s )\n",
                path.c_str());
  FILE* f = open_stream(path, mode);
  if (!f) {
    if (mode == 1) {
      af_trace(sj("=== ERROR af_open(2) BNO[%d] NO[%d]=== ファイルオープン\n"), bno, no);
      return 1;
    }
    // Missing file: create it with a fresh header, then open it for update.
    if (open_at(no, bno, 1, path, wks) != 0) {
      open_entry& c = entry(no, bno);
      if (c.fp) std::fclose(c.fp);
      c.fp = nullptr;
      return 1;
    }
    af_close(no, bno);
    f = open_stream(path, 0);
    if (!f) {
      af_trace(sj("=== ERROR af_open(1) BNO[%d] NO[%d]=== ファイルオープン\n"), bno, no);
      return 1;
    }
    mode = 0;
  }
  open_entry& e = entry(no, bno);
  e.fp = f;
  g_bno = bno;
  if (mode == 1) {
    af_header h{};
    h.count = 0;
    h.hedval = af_table[no].hedval;
    if (!write_header(f, no, &h)) return 3;
  }
  af_header h{};
  if (!read_header(f, no, &h)) return 2;
  e.count = h.count;
  e.hedval = h.hedval;
  return 0;
}

int32_t open_file(int no, int bno, int mode, path_form form) {
  const int b = folder(bno);
  if (!valid(no, b)) return 1;
  return open_at(no, b, mode, form == path_form::af ? af_path(no, b) : wks_path(no, b, form),
                 form != path_form::af);
}

// Opens file NO of folder BNO in mode 0 unless it is open; false when that fails.
bool ensure_open(int no, int bno) {
  if (entry(no, bno).fp) return true;
  return open_file(no, bno, 0, path_form::af) == 0 && entry(no, bno).fp;
}

// Remembers the current folder and puts it back on every return path of a "b" operation.
struct folder_guard {
  int32_t saved = g_bno;
  ~folder_guard() { g_bno = saved; }
};

// Codes of the single-record operations, which the plain and "b" variants give differently.
struct codes {
  int32_t rec_short, head_short, append_short, overwrite_short;
};
constexpr codes kPlain{-3, -4, -5, -3};
constexpr codes kFolder{-4, -3, -3, -5};

int32_t read_one(int no, int bno, int32_t rec, void* buf, const codes& c, bool folder) {
  if (!buf) return -6;
  if (!valid(no, bno) || !ensure_open(no, bno)) return -3;
  open_entry& e = entry(no, bno);
  if (rec >= 0 && rec < e.count) {
    const size_t size = static_cast<size_t>(af_table[no].recsize);
    size_t got = 0;
    if (fseeko(e.fp, record_offset(no, rec), SEEK_SET) == 0)
      got = std::fread(buf, 1, size, e.fp);
    af_conv(no, got, 0, buf);
    const bool whole = size > 0 && got == size;
    af_fcv_si(no, whole ? 1 : 0, buf);
    if (whole) return rec;
    if (folder)
      af_trace("%s", sj("=== ERROR === af_readb(-4) 読み込み\n"));
    else
      af_trace(sj("=== ERROR === af_read(-3) 読み込み no[%d] rec[%d]\n"), no, rec);
    return c.rec_short;
  }
  if (rec == -1) {
    if (read_header(e.fp, no, buf)) return -1;
    if (folder)
      af_trace("%s", sj("=== ERROR === af_readb(-3) 読み込み\n"));
    else
      af_trace(sj("=== ERROR === af_read(-4) 読み込み no[%d]\n"), no);
    return c.head_short;
  }
  if (folder)
    af_trace(sj("=== ERROR === af_readb(-2) no[%d] シーク位置\n"), no);
  else
    af_trace(sj("=== ERROR === af_read() シーク位置 no[%d] rec[%d]\n"), no, rec);
  return -2;
}

int32_t read_n(int no, int bno, int32_t rec, void* buf, int32_t n, bool folder) {
  if (n < 1) return -4;
  if (!buf) return -6;
  if (!valid(no, bno) || !ensure_open(no, bno)) return -3;
  open_entry& e = entry(no, bno);
  if (rec == -1) {
    read_header(e.fp, no, buf);
    return -1;
  }
  if (rec < 0 || rec >= e.count) {
    af_trace(folder ? sj("=== ERROR === af_readnb(-2) no[%d] シーク位置\n")
                    : sj("=== ERROR === af_readn(-2) no[%d] シーク位置\n"),
             no);
    return -2;
  }
  const size_t size = static_cast<size_t>(af_table[no].recsize);
  if (size == 0) return 0;
  size_t got = 0;
  if (fseeko(e.fp, record_offset(no, rec), SEEK_SET) == 0)
    got = std::fread(buf, 1, size * static_cast<size_t>(n), e.fp);
  const size_t whole = got / size;
  af_conv(no, whole * size, 0, buf);
  af_fcv_si(no, static_cast<int32_t>(whole), buf);
  return static_cast<int32_t>(whole);
}

// Converts len bytes to file order, writes them at pos (or at the end), converts them back.
size_t write_bytes(FILE* f, int no, void* buf, size_t len, off_t pos, bool at_end) {
  af_conv(no, len, 0, buf);
  size_t put = 0;
  if (fseeko(f, at_end ? 0 : pos, at_end ? SEEK_END : SEEK_SET) == 0)
    put = len ? std::fwrite(buf, 1, len, f) : 0;
  af_conv(no, len, 0, buf);
  return put;
}

int32_t write_one(int no, int bno, int32_t rec, void* buf, const codes& c, bool folder) {
  if (!buf) return -6;
  if (!valid(no, bno) || !ensure_open(no, bno)) return -3;
  open_entry& e = entry(no, bno);
  const size_t size = static_cast<size_t>(af_table[no].recsize);
  if (rec >= 0 && rec < e.count) {
    size_t put = write_bytes(e.fp, no, buf, size, record_offset(no, rec), false);
    if (size > 0 && put == size) return rec;
    af_trace("%s", folder ? sj("=== ERROR === af_writb(-5) 書き込み\n")
                          : sj("=== ERROR === af_writ(-3) 書き込み\n"));
    return c.overwrite_short;
  }
  if (rec == -1) {
    if (write_header(e.fp, no, buf)) return -1;
    if (folder)
      af_trace("%s", sj("=== ERROR === af_writb(-4) 書き込み\n"));
    else
      af_trace(sj("=== ERROR === af_writ(-4) 書き込み no[%d]\n"), no);
    return -4;
  }
  if (rec == e.count || rec < -1) {
    // A header may claim the largest count there is: no record can follow it.
    if (e.count >= INT32_MAX) {
      af_trace(sj("=== ERROR === af_writ(-5) no[%d] 件数が上限です\n"), no);
      return c.append_short;
    }
    size_t put = write_bytes(e.fp, no, buf, size, 0, true);
    if (size > 0 && put == size) return e.count++;
    af_trace("%s", folder ? sj("=== ERROR === af_writb(-3) 書き込み\n")
                          : sj("=== ERROR === af_writ(-5) 書き込み\n"));
    return c.append_short;
  }
  af_trace(folder ? sj("=== ERROR === af_writb(-2) no[%d] シーク位置\n")
                  : sj("=== ERROR === af_writ(-2) no[%d] シーク位置\n"),
           no);
  return -2;
}

int32_t write_n(int no, int bno, int32_t rec, void* buf, int32_t n, bool folder) {
  if (n < 1) return -4;
  if (!buf) return -6;
  if (!valid(no, bno) || !ensure_open(no, bno)) return -3;
  open_entry& e = entry(no, bno);
  if (rec == -1) {
    write_header(e.fp, no, buf);
    return -1;
  }
  const bool append = rec == e.count || rec < -1;
  // The records must stay numbered within int32 after the write.
  if ((append ? static_cast<int64_t>(e.count) : static_cast<int64_t>(rec)) + n > INT32_MAX) {
    af_trace(sj("=== ERROR === af_writn(-2) no[%d] 件数が上限です\n"), no);
    return -2;
  }
  if (!append && (rec < 0 || rec > e.count)) {
    af_trace(folder ? sj("=== ERROR === af_writnb(-2) no[%d] シーク位置\n")
                    : sj("=== ERROR === af_writn(-2) no[%d] シーク位置\n"),
             no);
    return -2;
  }
  const size_t size = static_cast<size_t>(af_table[no].recsize);
  const size_t put = write_bytes(e.fp, no, buf, size * static_cast<size_t>(n),
                                 append ? 0 : record_offset(no, rec), append);
  const int32_t written = size ? static_cast<int32_t>(put / size) : 0;
  if (append)
    e.count += written;
  else if (rec + written > e.count)
    e.count = rec + written;
  if (written < n) {
    char text[128];
    if (folder)
      plat_snprintf(text, sizeof text,
                    append ? sj("データ書き込み失敗(4) B[%d]F[%d]N[%d]WN[%d]")
                           : sj("データ書き込み失敗(3) B[%d]F[%d]N[%d]WN[%d]"),
                    bno, no, n, written);
    else
      plat_snprintf(text, sizeof text,
                    append ? sj("データ書き込み失敗(2) F[%d]N[%d]WN[%d]")
                           : sj("データ書き込み失敗(1) F[%d]N[%d]WN[%d]"),
                    no, n, written);
    af_trace("%s\n", text);
  }
  return written;
}

}  // namespace

af_table_row af_table[AF_FILES] = {};

namespace {
// Names and header values are constants of the catalogue, present before af_init.
const bool g_names_set = [] {
  for (int i = 0; i < AF_FILES; ++i) af_table[i] = make_row(i);
  return true;
}();
}  // namespace

bool af_no_valid(int no) { return no >= 0 && no < AF_FILES; }
bool af_bno_valid(int bno) { return bno >= 0 && bno < AF_FOLDERS; }

void af_trace(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  trace_vmsgf(fmt, ap);
  va_end(ap);
  std::fflush(stdout);
}

FILE* af_create_stream(const char* win_path) {
  return plat_fopen(win_path, "w+b");
}

int32_t af_init() {
  (void)g_names_set;
  if (g_inited) af_closeall();
  // A file whose header could not be written back keeps its stream; let it go rather than
  // lose track of it when the table is cleared.
  for (const int32_t k : g_touched) {
    open_entry& e = g_table[k / AF_FILES][k % AF_FILES];
    if (e.fp) std::fclose(e.fp);
    e = open_entry{};
  }
  g_touched.clear();
  g_inited = true;
  g_bno = 0;
  for (int i = 0; i < AF_FILES; ++i) {
    af_table[i] = make_row(i);
    af_table[i].recsize = kCatalogue[i].recsize;
    af_table[i].initcount = initial_count(i);
  }
  return 0;
}

int32_t af_closeall() {
  if (g_inited) af_close_every();
  g_inited = false;
  return 0;
}

int32_t af_close_every() {
  // In the order of the folders and files, as a sweep of the whole table closes them.
  std::vector<int32_t> open = g_touched;
  std::sort(open.begin(), open.end());
  for (const int32_t k : open)
    if (g_table[k / AF_FILES][k % AF_FILES].fp) af_close(k % AF_FILES, k / AF_FILES);
  return 0;
}

int32_t af_close_folder(int bno) {
  if (!af_bno_valid(bno)) return 0;
  for (int n = 0; n < AF_FILES; ++n)
    if (g_table[bno][n].fp) af_close(n, bno);
  return 0;
}

int32_t af_open(int no, int bno, int mode) { return open_file(no, bno, mode, path_form::af); }

int32_t Wks_open(int no, int bno, int mode, const char* form) {
  return open_file(no, bno, mode, form ? path_form::wks_root : path_form::wks_local);
}

int32_t af_close(int no, int bno) {
  bno = folder(bno);
  if (!valid(no, bno)) return 0;
  open_entry& e = entry(no, bno);
  if (!e.fp) return 0;
  folder_guard keep;
  g_bno = bno;
  af_header h{};
  if (!read_header(e.fp, no, &h)) return 1;
  h.count = e.count;
  if (!write_header(e.fp, no, &h)) return 2;
  std::fclose(e.fp);
  e.fp = nullptr;
  return 0;
}

int32_t af_bset(int bno) {
  if (bno >= 0) g_bno = bno;
  return 0;
}

int32_t af_bget() { return g_bno; }

int32_t af_recsize(int no) { return af_no_valid(no) ? af_table[no].recsize : 0; }

int32_t af_rcntb(int no, int bno) {
  folder_guard keep;
  bno = folder(bno);
  if (!valid(no, bno)) return 0;
  ensure_open(no, bno);
  return entry(no, bno).count;
}

int32_t af_rcnt(int no) {
  if (!valid(no, g_bno)) return 0;
  ensure_open(no, g_bno);
  return entry(no, g_bno).count;
}

int32_t af_hedval(int no) {
  if (!valid(no, g_bno)) return 0;
  ensure_open(no, g_bno);
  return entry(no, g_bno).hedval;
}

int32_t Wks_rcnt2(int no, const char* form) {
  const int bno = g_bno;
  if (!valid(no, bno)) return 0;
  if (!entry(no, bno).fp) Wks_open(no, bno, 0, form);
  return entry(no, bno).count;
}

int32_t Wks_rcnt(int no) { return Wks_rcnt2(no, nullptr); }

int32_t af_hedreadb(int no, int bno, void* header) {
  folder_guard keep;
  bno = folder(bno);
  if (read_one(no, bno, -1, header, kFolder, true) != -1) return 1;
  int32_t count = entry(no, bno).count;
  std::memcpy(header, &count, sizeof count);
  return 0;
}

int32_t af_hedread(int no, void* header) {
  const int bno = g_bno;
  if (read_one(no, bno, -1, header, kPlain, false) != -1) return 1;
  int32_t count = entry(no, bno).count;
  std::memcpy(header, &count, sizeof count);
  return 0;
}

int32_t af_flushb(int no, int bno) {
  bno = folder(bno);
  if (valid(no, bno) && entry(no, bno).fp)
    std::fflush(entry(no, bno).fp);
  else
    std::fflush(nullptr);
  return 0;
}

int32_t af_flush(int no) { return af_flushb(no, g_bno); }

int32_t af_read(int no, int32_t rec, void* buf) {
  return read_one(no, g_bno, rec, buf, kPlain, false);
}

int32_t af_readb(int no, int bno, int32_t rec, void* buf) {
  folder_guard keep;
  bno = folder(bno);
  return read_one(no, bno, rec, buf, kFolder, true);
}

int32_t af_readn(int no, int32_t rec, void* buf, int32_t n) {
  return read_n(no, g_bno, rec, buf, n, false);
}

int32_t af_readnb(int no, int bno, int32_t rec, void* buf, int32_t n) {
  folder_guard keep;
  bno = folder(bno);
  return read_n(no, bno, rec, buf, n, true);
}

int32_t af_writ(int no, int32_t rec, void* buf) {
  return write_one(no, g_bno, rec, buf, kPlain, false);
}

int32_t af_writb(int no, int bno, int32_t rec, void* buf) {
  folder_guard keep;
  bno = folder(bno);
  return write_one(no, bno, rec, buf, kFolder, true);
}

int32_t af_writn(int no, int32_t rec, void* buf, int32_t n) {
  return write_n(no, g_bno, rec, buf, n, false);
}

int32_t af_writnb(int no, int bno, int32_t rec, void* buf, int32_t n) {
  folder_guard keep;
  bno = folder(bno);
  return write_n(no, bno, rec, buf, n, true);
}

int32_t af_initrec() {
  af_init();
  for (int no : {0, 1, 2, 3, 4, 5, 6, 7, 17, 18, 19}) {
    const int32_t n = af_table[no].initcount;
    if (n <= 0) continue;
    std::string zeros(static_cast<size_t>(n) * static_cast<size_t>(af_table[no].recsize), '\0');
    af_writn(no, 0, zeros.data(), n);
  }
  af_closeall();
  return 0;
}

int32_t af_open_count() { return g_opens; }

bool af_is_open(int no, int bno) { return valid(no, bno) && entry(no, bno).fp != nullptr; }

int32_t af_open_path(int no, int bno, int mode, const char* win_path) {
  if (!win_path || !valid(no, folder(bno))) return 1;
  return open_at(no, bno, mode, win_path, true);
}

int64_t af_size(int no, int bno) {
  if (!af_is_open(no, bno)) return -1;
  FILE* f = entry(no, bno).fp;
  const off_t at = ftello(f);
  if (at < 0 || fseeko(f, 0, SEEK_END) != 0) return -1;
  const off_t end = ftello(f);
  fseeko(f, at, SEEK_SET);
  return static_cast<int64_t>(end);
}

int32_t af_inited() { return g_inited ? 1 : 0; }

const char* af_name(int no) { return af_no_valid(no) ? af_table[no].name : ""; }
