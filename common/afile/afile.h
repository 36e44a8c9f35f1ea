// af data files: the older numbered data files kept big-endian on disk.
//
// A file is addressed by a file number NO (0-699) and a folder number BNO (0-499). It holds a
// 32-byte header {int32 record count, int32 header value, 24 bytes kept as read} followed by
// fixed records whose size comes from the catalogue only. Every number is big-endian on disk
// and native in memory; the layer converts on every read and write.
//
// Paths: folder 1 or more "ad%03d/%s" relative to the current directory, folder 0 the bare
// name; the work-folder opens use "%szd%03d\%s" (data root) or "./zd%03d/%s".
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

inline constexpr int AF_FILES = 700;    // file numbers 0-699
inline constexpr int AF_FOLDERS = 500;  // folder numbers 0-499
inline constexpr int AF_HEADER_SIZE = 32;
inline constexpr int AF_PMAS = 296;     // FTPMAS.DAT
inline constexpr int AF_PMAS2 = 532;    // FTPMAS2.DAT

// ---- Catalogue ---------------------------------------------------------------------------
struct af_table_row {
  const char* name;    // file name on disk
  int32_t recsize;     // record size in bytes (0 before af_init)
  int32_t hedval;      // header value written into a new file's header
  int32_t initcount;   // zero records written by af_initrec (0 before af_init)
};
extern af_table_row af_table[AF_FILES];

bool af_no_valid(int no);    // 0-699
bool af_bno_valid(int bno);  // 0-499

// ---- Header ------------------------------------------------------------------------------
struct af_header {
  int32_t count;
  int32_t hedval;
  uint8_t rest[24];
};
static_assert(sizeof(af_header) == AF_HEADER_SIZE);
static_assert(offsetof(af_header, hedval) == 4 && offsetof(af_header, rest) == 8);

// ---- Open, close, counts -----------------------------------------------------------------
int32_t af_init();
int32_t af_closeall();
int32_t af_open(int no, int bno, int mode);                     // 0, 1, 2, 3
int32_t Wks_open(int no, int bno, int mode, const char* form);  // form: null "./zd%03d/%s"
int32_t af_close(int no, int bno);
int32_t af_bset(int bno);
int32_t af_bget();
int32_t af_recsize(int no);
int32_t af_rcnt(int no);
int32_t af_rcntb(int no, int bno);
int32_t af_hedval(int no);
int32_t Wks_rcnt(int no);
int32_t Wks_rcnt2(int no, const char* form);
int32_t af_hedread(int no, void* header);
int32_t af_hedreadb(int no, int bno, void* header);
int32_t af_flush(int no);
int32_t af_flushb(int no, int bno);
int32_t af_initrec();
// Successful opens since the last sweep (the 13th open closes every open file first).
int32_t af_open_count();
// True while file NO of folder BNO holds an open stream.
bool af_is_open(int no, int bno);
// Opens file NO of folder BNO at a path of the caller's (a program's own folder rules) into the
// open table, as af_open does with its own paths: mode 0 opens for update and creates a
// missing file with a fresh header, mode 1 creates it anew. 0, 1 not opened, 2 header not read,
// 3 header not written.
int32_t af_open_path(int no, int bno, int mode, const char* win_path);
// Bytes of the open file NO of folder BNO (header included); -1 when it is not open.
int64_t af_size(int no, int bno);

// ---- Records -----------------------------------------------------------------------------
// rec -1 addresses the header (the buffer must then hold 32 bytes). A record buffer holds one
// record (n records for the n-record operations). The write operations convert the buffer to
// file order and back, so it is modified while they run and restored before they return.
int32_t af_read(int no, int32_t rec, void* buf);
int32_t af_readb(int no, int bno, int32_t rec, void* buf);
int32_t af_readn(int no, int32_t rec, void* buf, int32_t n);
int32_t af_readnb(int no, int bno, int32_t rec, void* buf, int32_t n);
int32_t af_writ(int no, int32_t rec, void* buf);
int32_t af_writb(int no, int bno, int32_t rec, void* buf);
int32_t af_writn(int no, int32_t rec, void* buf, int32_t n);
int32_t af_writnb(int no, int bno, int32_t rec, void* buf, int32_t n);

// ---- Byte-order conversion by file layouts -----------------------------------------------
struct af_layout_pair {
  int16_t type;   // 1 text byte, 2 int16, 4 int32/float, 8 double, 0 end of list
  int16_t count;
};
struct af_layout {
  const char* name;               // null for a layout that is not registered
  int32_t hsize;                  // header size (32)
  const af_layout_pair* hlayout;  // header layout
  int32_t recsize;                // 0 for a layout that is not registered
  const af_layout_pair* rlayout;  // record layout (null when not registered)
};
inline constexpr int AF_LAYOUTS = 427;
const af_layout& af_layout_at(int layout_no);
int af_layout_index(int no);  // layout number of file NO, -1 without one
// 0 after converting; 1 when records of a file without a layout were passed (untouched).
int32_t af_conv(int no, size_t len, int hflag, void* buf);
// Converts the first len bytes of buf in place; never touches a byte past len.
int32_t CONV(int hflag, void* buf, const af_layout& layout, size_t len);
int32_t conv_file(int layout_no);
int32_t conv_file_copy(int layout_no, const char* src_folder, const char* dst_folder);
int32_t conv_all();
int32_t conv_all_copy(const char* src_folder, const char* dst_folder);

// ---- SI conversion of records (switch off unless a caller turns it on) ---------------------
void af_setfcv_si(int32_t on);
int32_t af_fcv_si(int no, int32_t count, void* records);
int32_t ftbun_si_conv(int32_t direction);
// Number of file numbers with a conversion row (for checks).
int af_si_rows();

// ---- Folders, deletion, process file, environment, version -------------------------------
int32_t af_folder_make(int bno);
int32_t af_delete(int no);
int32_t af_deleteb(int bno, int no);
int32_t af_system(const char* command);  // refused: -1
int32_t af_sleep(int32_t n);
int32_t af_chdir(const char* path);
int32_t af_inited();
int32_t flags_pack(const int32_t* flags, int32_t n);
int32_t flags_unpack(int32_t bits, int32_t* out20);
int32_t prc_setname(const char* path);
int32_t prc_write2(int32_t a, int32_t b);
int32_t prc_write3(int32_t a, int32_t b, int32_t c);
const char* af_name(int no);
int32_t af_absent(int no);
int32_t af_close_every();
int32_t af_close_folder(int bno);
const char* kiso_version();
int32_t af_cleanup();
int32_t af_ctl_value(int32_t* out);
int32_t env_vormn(char* buf, int32_t length);
int32_t printer_no(int32_t a, int32_t b);

// ---- Internal helpers shared by the module's sources ---------------------------------------
// Formats a message, hands it to trace_msg and flushes the standard output.
void af_trace(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Creates (or truncates) a file for reading and writing; new files get mode 0644.
FILE* af_create_stream(const char* win_path);
