// Run log (installation folder) and calculation error register (project folder).
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/recfile/recfile.h"
#include "platform/plat_env.h"
#include "platform/plat_file.h"
#include "platform/plat_path.h"
#include "platform/plat_process.h"
#include "platform/plat_text.h"

namespace {

std::string g_run_log = "WCOMP.LOG";
std::string g_register = "CERR";

struct ErrText {
  int code;
  const char* utf8;
};
const ErrText kMessages[] = {
#include "common/recfile/err_messages.inc"
};

std::string install_file(const char* name) {
  char inst[128];
  wfc_install_dir(inst, sizeof inst);
  return std::string(inst) + "\\" + name;
}

bool register_path(std::string& out) {
  char dir[160];
  if (!wfc_project_dir(wfc_env.project, dir, sizeof dir)) return false;
  out = std::string(dir) + "\\" + g_register + ".DAT";
  return true;
}

int64_t now_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Lines held for one stream (wfc_log_hold). The count of bytes is set after the bytes are
// copied, so that a signal handler writes only whole lines.
bool g_hold = false;
constexpr size_t kHeldBytes = 32768;
constexpr int64_t kHoldFor = 100000000;  // ns
struct held_lines {
  char bytes[kHeldBytes];
  volatile sig_atomic_t len = 0;
  int64_t since = 0;  // when the first of them was held
  // The lines written to f. true when they are (or none were held).
  bool put(plat_file* f) {
    const size_t n = static_cast<size_t>(len);
    if (n == 0) return true;
    len = 0;
    return f && plat_file_pwrite(f, bytes, n, 0) == static_cast<int64_t>(n);
  }
};

// text written to f, or held with the lines before it. false when a write failed.
bool write_or_hold(plat_file* f, held_lines& h, const std::string& text) {
  if (!g_hold || text.size() > kHeldBytes) {
    return h.put(f) && plat_file_pwrite(f, text.data(), text.size(), 0) == static_cast<int64_t>(text.size());
  }
  bool ok = true;
  if (static_cast<size_t>(h.len) + text.size() > kHeldBytes) ok = h.put(f);
  const int64_t now = now_ns();
  if (h.len == 0) h.since = now;
  std::memcpy(h.bytes + h.len, text.data(), text.size());
  h.len = static_cast<sig_atomic_t>(h.len + text.size());
  if (now - h.since >= kHoldFor) ok = h.put(f) && ok;
  return ok;
}

// Run logs stay open for appending: each line is one append to the open file, so that a
// program that is killed leaves every line it wrote (while its lines are held, a kill that
// cannot be caught loses those held since the last piece went out). A program starts a log
// afresh by cutting it where it stands, so the streams other programs hold on it stay the
// log's. A log removed or replaced meanwhile is opened again by its name: looked at once a
// second, not for every line.
struct log_stream {
  std::string path;  // the root folder and the log's path: a test may move the root
  plat_file* f = nullptr;
  int64_t looked = 0;  // when the stream was last found to be the log's (steady clock, ns)
  held_lines held;
  // The stream closed, what it holds written first.
  void close() {
    held.put(f);
    plat_file_close(f);
    f = nullptr;
  }
};
constexpr int64_t kLookEvery = 1000000000;
struct log_streams {
  static constexpr size_t kKept = 3;
  log_stream kept[kKept];
  size_t next = 0;  // the stream replaced next
  void drop(const std::string& key) {
    for (log_stream& l : kept)
      if (l.f && l.path == key) {
        l.close();
        l.path.clear();
        l.looked = 0;
      }
  }
};
log_streams g_streams;

std::string stream_key(const std::string& path) { return plat_root() + '|' + path; }

log_stream* stream_for(const std::string& path) {
  const std::string key = stream_key(path);
  const int64_t now = now_ns();
  for (log_stream& l : g_streams.kept)
    if (l.f && l.path == key) {
      if (now - l.looked < kLookEvery) return &l;
      l.looked = now;
      if (plat_file_links(l.f) > 0) return &l;
      l.close();
      l.f = plat_file_open(path, PLAT_APPEND);
      return &l;
    }
  log_stream& l = g_streams.kept[g_streams.next];
  g_streams.next = (g_streams.next + 1) % log_streams::kKept;
  if (l.f) l.close();
  l.path = key;
  l.f = plat_file_open(path, PLAT_APPEND);
  l.looked = now;
  return &l;
}

// The log started afresh with its first line, cut where it stands (no new file, no rename):
// the streams held on it stay the log's. A kill part-way leaves it empty.
void restart(const std::string& path, const char* line) {
  std::string text;
  for (const char* p = line; *p; ++p) {
    if (*p == '\n') text += '\r';
    text += *p;
  }
  plat_file* f = plat_file_open(path, PLAT_CREATE);
  if (!f) return;
  plat_file_pwrite(f, text.data(), text.size(), 0);
  plat_file_close(f);
}

// A job that runs several programs in turn names a file in KOBU_LOG_COPY: every line of every
// run log is also appended there after the log's name and a tab, so that no line is lost
// when a later program starts a log afresh before the job has read it. The copy stays open
// for appending, as the logs do (opened again once it was removed, looked at once a second).
plat_file* g_copy = nullptr;
held_lines g_copy_held;

void copy_line(const std::string& path, const std::string& text) {
  static const char* copy = plat_env("KOBU_LOG_COPY");
  plat_file*& f = g_copy;
  static int64_t looked = 0;
  if (!copy || !*copy) return;
  const size_t slash = path.find_last_of("\\/");
  const std::string line = path.substr(slash == std::string::npos ? 0 : slash + 1) + "\t" + text;
  const int64_t now = now_ns();
  if (f && now - looked >= kLookEvery) {
    looked = now;
    if (plat_file_links(f) <= 0) {
      g_copy_held.put(f);
      plat_file_close(f);
      f = nullptr;
    }
  }
  if (!f) {
    f = plat_file_open_host(copy, PLAT_APPEND);
    looked = now;
  }
  if (f && !write_or_hold(f, g_copy_held, line)) {
    plat_file_close(f);  // a failed stream is not used again
    f = nullptr;
  }
}

// Every line held written (at exit and at a signal that ends the program: plat_on_end).
void flush_all() {
  for (log_stream& l : g_streams.kept)
    if (l.f) l.held.put(l.f);
  if (g_copy) g_copy_held.put(g_copy);
}

int write_log(const std::string& path, const char* first_line, const char* msg) {
  if (!msg) {
    char line[64];
    plat_snprintf(line, sizeof line, first_line, wfc_env.project);
    g_streams.drop(stream_key(path));
    restart(path, line);
    return 0;
  }
  log_stream* l = stream_for(path);
  if (!l->f) return -1;
  std::string text = "(" + std::to_string(wfc_env.project) + ") ";
  for (const char* p = msg; *p; ++p) {
    if (*p == '\n') text += '\r';
    text += *p;
  }
  if (write_or_hold(l->f, l->held, text)) {
    copy_line(path, text);
    return 0;
  }
  g_streams.drop(stream_key(path));  // a failed stream is not used again
  return -1;
}

}  // namespace

void wfc_log_hold(bool on) {
  if (on && !g_hold) plat_on_end(flush_all);
  if (!on) flush_all();
  g_hold = on;
}

void wfc_log_flush() { flush_all(); }

void wfc_set_lognames(const char* run_log, const char* err_register) {
  if (run_log) g_run_log = run_log;
  if (err_register) g_register = err_register;
}

int comp_log(const char* msg) {
  if (msg) trace_msg(msg);
  return write_log(install_file(g_run_log.c_str()), "Execute Compulate Number(%d)\n", msg);
}

int comp_logf(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  std::string line;
  plat_vformat(line, fmt, ap);
  va_end(ap);
  return comp_log(line.c_str());
}

int out_log(const char* msg) {
  return write_log(install_file("WOUT.log"), "OUTPUT Data Number(%d)\n", msg);
}

int cerr_clear() {
  std::string path;
  if (!register_path(path)) return 0;
  if (plat_remove(path)) return 0;
  const int e = errno;
  comp_logf("filename=[%s] errno=[%d]\n", path.c_str(), e);
  // No register yet is the usual case; one that stays would mix old errors with new ones.
  return e == ENOENT ? 0 : -1;
}

const char* err_message(int code) {
  for (const auto& m : kMessages)
    if (m.code == code) return sj(m.utf8);
  return "";
}

int err_regist_at(int16_t code, const char* place) {
  if (wfc_env.err_suppress) return 0;
  std::string path;
  FILE* f = register_path(path) ? plat_fopen(path, "ab") : nullptr;
  if (!f) {
    comp_log("wer file open error\n");
    return -1;
  }
  bool ok = plat_text_printf(f, "%d %s\t%s\n", code, err_message(code), place ? place : "") >= 0;
  ok = std::fclose(f) == 0 && ok;
  if (!ok) {
    comp_log("wer file write error\n");
    return -1;
  }
  comp_logf("ERROR....(%d)\n", code);
  return 0;
}

int err_regist(int16_t code, int16_t a, int16_t b, int16_t storey) {
  if (wfc_env.err_suppress) return 0;
  char place[128] = "";
  if (a == -1) {
  } else if (code == 8006 || code == 8007 || code == 8008 || code == 21001) {
    plat_snprintf(place, sizeof place, sj("リスト番号[%d]\n"), a);
  } else if (code == 22002) {
    plat_snprintf(place, sizeof place, a == 0 ? sj("X方向 階[%d] 通り[%d]") : sj("Y方向 階[%d] 通り[%d]"),
                  storey, b);
  } else if (code == 3002 || code == 3006) {
    plat_snprintf(place, sizeof place, sj("階[%d] X[%d] Y[%d]"), storey, a / 2, b / 2);
  } else if (a % 2 == 0) {
    plat_snprintf(place, sizeof place, sj("X方向 階[%d] 通り[%d] スパン[%d]"), storey, b / 2 + 1, a / 2);
  } else {
    plat_snprintf(place, sizeof place, sj("Y方向 階[%d] 通り[%d] スパン[%d]"), storey, a / 2 + 1, b / 2);
  }
  return err_regist_at(code, place);
}
