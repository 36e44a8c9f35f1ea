// The binder of the drawing, text-layout and display libraries' entry points
// (plat_lazy_x86_64.S): a program maps each library at the first call of one of its routines,
// so that a program that draws nothing, lays out no text and shows no window starts without
// them. A library that cannot be loaded, or lacks a routine, ends the program with the reason.
#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include "platform/plat_script.h"

namespace {

enum lazy_lib {
#define PLAT_LAZY_LIB(id, what) LIB_##id,
#define PLAT_LAZY_FN(id, fn)
#include "platform/plat_lazy_list.h"
#undef PLAT_LAZY_LIB
#undef PLAT_LAZY_FN
  LIB_COUNT
};

struct lib_info {
  const char* file;  // the file name the program was built against (its soname)
  const char* what;  // what the suite needs it for
};
constexpr lib_info kLibs[] = {
#define PLAT_LAZY_LIB(id, what) {PLAT_LAZY_FILE_##id, what},
#define PLAT_LAZY_FN(id, fn)
#include "platform/plat_lazy_list.h"
#undef PLAT_LAZY_LIB
#undef PLAT_LAZY_FN
};

struct routine {
  lazy_lib lib;
  const char* name;
};
constexpr routine kRoutines[] = {
#define PLAT_LAZY_LIB(id, what)
#define PLAT_LAZY_FN(id, fn) {LIB_##id, #fn},
#include "platform/plat_lazy_list.h"
#undef PLAT_LAZY_LIB
#undef PLAT_LAZY_FN
};

std::mutex g_bind_mutex;
void* g_handle[LIB_COUNT];

// The program cannot go on without the library: its reason is the last line of its standard
// error and in the record, and it ends as the loader ends a program whose library is missing.
// A routine called again while the program ends (a handler at exit) ends it at once.
[[noreturn]] void cannot_bind(const std::string& why) {
  static std::atomic<bool> ending{false};
  if (ending.exchange(true)) _exit(127);
  const std::string name = program_invocation_short_name;
  plat_record("failed", name + ": " + why);
  std::fflush(stdout);
  std::fprintf(stderr, "%s: %s\n", name.c_str(), why.c_str());
  std::fflush(stderr);
  std::exit(127);
}

}  // namespace

extern "C" {

// The slots of the entry points, one per listed routine, in the list's order.
__attribute__((visibility("hidden"))) extern std::atomic<void*> plat_lazy_slots[];
__attribute__((visibility("hidden"))) extern std::atomic<void*> plat_lazy_slots_end[];

// The routine of a slot, loading its library the first time; the slot then holds it.
__attribute__((visibility("hidden"))) void* plat_lazy_bind(std::atomic<void*>* slot) {
  const ptrdiff_t i = slot - plat_lazy_slots;
  if (i < 0 || i >= plat_lazy_slots_end - plat_lazy_slots ||
      static_cast<size_t>(i) >= std::size(kRoutines))
    cannot_bind("an entry point of a library is outside the list of routines");
  const routine& r = kRoutines[i];
  const lib_info& lib = kLibs[r.lib];
  std::lock_guard<std::mutex> lock(g_bind_mutex);
  if (!g_handle[r.lib]) {
    // Bound now and global: a missing routine of its own shows here, and the libraries it
    // loads later find its symbols as when the program linked it.
    g_handle[r.lib] = dlopen(lib.file, RTLD_NOW | RTLD_GLOBAL);
    if (!g_handle[r.lib]) {
      const char* e = dlerror();
      cannot_bind(std::string("the library ") + lib.file + " (" + lib.what + ") cannot be loaded: " +
                  (e ? e : "no reason given"));
    }
  }
  dlerror();
  void* fn = dlsym(g_handle[r.lib], r.name);
  if (!fn) {
    const char* e = dlerror();
    cannot_bind(std::string("the library ") + lib.file + " (" + lib.what + ") has no routine " + r.name +
                (e ? std::string(": ") + e : std::string()));
  }
  slot->store(fn, std::memory_order_release);
  return fn;
}

}  // extern "C"

static_assert(std::size(kRoutines) > 0 && std::size(kLibs) == LIB_COUNT);
// Every listed routine is one its library's headers declare.
#define PLAT_LAZY_LIB(id, what)
#define PLAT_LAZY_FN(id, fn) static_assert(sizeof(&::fn) == sizeof(void (*)()), #fn);
#include "platform/plat_lazy_list.h"
#undef PLAT_LAZY_LIB
#undef PLAT_LAZY_FN
