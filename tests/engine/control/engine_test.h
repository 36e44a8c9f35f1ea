// Fixture of the engine tests: a headless installation with project 1 current (the
// record-file fixture), the engine's process state reset, its progress line bound and the
// dialog templates loaded.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/progress/progress.h"
#include "common/progress/warn.h"
#include "common/recfile/memtrace.h"
#include "common/window/win_dialogs.h"
#include "common/window/win_slot.h"
#include "engine/control/calc_start.h"
#include "engine/control/dialog.h"
#include "engine/control/driver.h"
#include "engine/control/elms.h"
#include "engine/control/tables.h"
#include "platform/plat_script.h"
#include "platform/plat_text.h"
#include "tests/common/recfile/fixture.h"
#include "tests/support/building.h"

// b saved as a model the engine loads (the builder's header, RCNT and axis records agree).
inline void engine_save(Building& b) { b.save(); }

class EngineTest : public Install {
 protected:
  void SetUp() override {
    Install::SetUp();
    reset();
    progress_line_bind(progress_area_line);
    win_dialogs_load();
  }
  void TearDown() override {
    reset();
    progress_line_bind(nullptr);
    win_reset();
    Install::TearDown();
  }
  static void reset() {
    calc_control_reset();
    warn_reset();
    progress_reset();
    calc_routines_reset();
  }
  void script(const std::string& s) { ASSERT_TRUE(plat_script_load_text(s)); }
  std::string cerr() { return file("C:\\DATA\\zd001\\CERR.DAT"); }
  // Record bytes of work file name (without ".DAT") after its 40-byte header.
  std::string records(const std::string& name) {
    wfc_closeall();
    std::string f = file("C:\\DATA\\zd001\\" + name + ".DAT");
    return f.size() >= 40 ? f.substr(40) : std::string();
  }
  // The records of work file name as layout T.
  template <class T>
  std::vector<T> read(const char* name) {
    const std::string r = records(name);
    std::vector<T> v(r.size() / sizeof(T));
    if (!v.empty()) std::memcpy(v.data(), r.data(), v.size() * sizeof(T));
    return v;
  }
  ccpm_rec ccpm_file() {
    ccpm_rec c{};
    std::string r = records("CCPM");
    if (r.size() >= sizeof c) std::memcpy(&c, r.data(), sizeof c);
    return c;
  }
  // A CP932 text as it appears in the run log (line ends CR LF).
  static std::string s(const char* utf8) {
    std::string t = sj(utf8), out;
    for (char c : t) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
  }
  bool logged(const char* utf8) { return runlog().find(s(utf8)) != std::string::npos; }
  static void save(Building& b) { engine_save(b); }
  // The model and tables of b loaded as the driver loads them.
  void load(Building& b) {
    save(b);
    ASSERT_EQ(calc_model_load(), 0) << runlog();
  }
};

// The allocation seam failing at its k-th block: nullptr once, then memory again. A test sets
// g_fail_at to k and checks it is back at -1 (the k-th block was asked for).
inline int g_fail_at = -1;
inline void* failing_alloc(size_t n) {
  if (g_fail_at == 0) {
    g_fail_at = -1;
    return nullptr;
  }
  if (g_fail_at > 0) --g_fail_at;
  return mem_alloc(n);
}
