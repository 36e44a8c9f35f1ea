#include "common/recfile/memtrace.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/plat_clip.h"
#include "platform/plat_env.h"
#include "platform/plat_file.h"
#include "toolkit/plat_msgbox.h"
#include "platform/plat_script.h"
#include "platform/plat_text.h"

// A zero-size request gives no block, as the global-memory allocator of the original platform
// did (the block is discarded and cannot be locked).
void* mem_alloc(size_t size) { return size ? std::calloc(1, size) : nullptr; }
void mem_free(void* p) { std::free(p); }
void* mem_realloc(void* p, size_t size) {
  if (size == 0) return nullptr;
  return std::realloc(p, size);
}
namespace {
void* (*g_seam)(size_t) = nullptr;
}  // namespace
void* seam_alloc(size_t size) { return g_seam ? g_seam(size) : mem_alloc(size); }
void seam_alloc_bind(void* (*fn)(size_t)) { g_seam = fn; }

void* lmem_alloc(size_t size) { return size ? std::calloc(1, size) : nullptr; }
void lmem_free(void* p) { std::free(p); }

void trace_msg(const char* text) {
  static const char* path = plat_env("KOBU_TRACE");
  if (!path || !*path || !text) return;
  if (FILE* f = plat_fopen_host(path, "ab")) {
    std::fputs(text, f);
    std::fclose(f);
  }
}

void trace_vmsgf(const char* fmt, va_list ap) {
  std::string s;
  plat_vformat(s, fmt, ap);
  trace_msg(s.c_str());
}

void trace_msgf(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  trace_vmsgf(fmt, ap);
  va_end(ap);
}

namespace {
const char* caption() { return sj("！！！"); }
constexpr unsigned kModal = PLAT_MB_SYSTEMMODAL | PLAT_MB_TASKMODAL;
}  // namespace

int mbox_fatal(const char* text) {
  int r = plat_message_box(text, sj("エラー・・・強制終了しますか？"),
                           PLAT_MB_OKCANCEL | PLAT_MB_ICONERROR | PLAT_MB_SYSTEMMODAL);
  if (r == PLAT_IDOK) {
    // The run ends here, not done: its reason is the box's text.
    plat_run_failed(text ? text : "");
    std::exit(plat_run_end(1));
  }
  return 0;
}

int mbox_yesno(const char* text) {
  return plat_message_box(text, caption(), PLAT_MB_YESNO | kModal) == PLAT_IDYES ? 1 : 0;
}

int mbox_ync(const char* text) {
  int r = plat_message_box(text, caption(), PLAT_MB_YESNOCANCEL | kModal);
  return r == PLAT_IDYES ? 1 : r == PLAT_IDCANCEL ? 2 : 0;
}

int mbox_warn(const char* text) {
  return plat_message_box(text, caption(), PLAT_MB_OK | PLAT_MB_ICONEXCLAMATION | kModal) ==
                 PLAT_IDOK
             ? 1
             : 0;
}

int clip_text(int16_t mode, int16_t n, char* buffer) {
  std::string block;
  if (mode == 1 || mode == 2) {
    block.assign(buffer, n > 0 ? static_cast<size_t>(n) : 0);
    if (const size_t z = block.find('\0'); z != std::string::npos) block.resize(z);
    // The text this program put there last and still there (a finish signal at every window
    // it closes): nothing to write.
    if (plat_clip_holds_own_text(block, mode == 1)) return 1;
  }
  if (!plat_clip_open()) return 0;
  if (mode == 0) {
    std::string t;
    if (!plat_clip_get_text(t)) {
      plat_clip_close();
      return 0;
    }
    // Copy n bytes of the text and its terminator, fewer when the text is shorter.
    size_t avail = t.size() + 1;
    size_t k = n > 0 ? static_cast<size_t>(n) : 0;
    if (k > avail) k = avail;
    std::memcpy(buffer, t.c_str(), k);
    plat_clip_close();
    return 1;
  }
  if (mode == 1 || mode == 2) {
    if (mode == 1) plat_clip_empty();
    plat_clip_set_text(block);
  }
  plat_clip_close();
  return 1;
}
