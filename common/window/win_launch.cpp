#include "common/window/win_launch.h"

#include <chrono>
#include <cstring>
#include <string>

#include "common/recfile/recfile.h"
#include "common/window/win_slot.h"
#include "platform/plat_clip.h"
#include "platform/plat_msgbox.h"
#include "platform/plat_process.h"
#include "platform/plat_text.h"

namespace {

void exec_error_box(const char* text) {
  plat_message_box(text, sj("！！！"), PLAT_MB_TASKMODAL | PLAT_MB_ICONEXCLAMATION | PLAT_MB_OK);
}

int start(const char* cmd_line, long* pid) {
  char inst[128];
  wfc_install_dir(inst, sizeof inst);
  return plat_exec(cmd_line ? cmd_line : "", inst, pid);
}

// The finish signal counts only when the started program wrote it.
bool finish_signal_from(long pid) {
  if (!plat_clip_open()) return false;
  std::string text;
  bool ok = plat_clip_get_text(text) && text.compare(0, 6, "ENDSIM") == 0 &&
            text.size() >= 6 && plat_clip_text_owner() == pid;
  plat_clip_close();
  return ok;
}

// Take every message already queued for the launcher's windows.
void drain_own_messages() {
  plat_msg m;
  win_event_rec ev{};
  while (plat_peek_message(m, false)) win_get_event(&ev);
}

// A program that has given its finish signal is still closing its files: wait for its end
// (the launcher's windows kept serviced), so that the launcher reads no file half-closed and
// no ended child is left unreaped. A program that has not ended after kCloseWait goes on
// by itself (a run log line says so); it is reaped at the next start or event.
constexpr std::chrono::seconds kCloseWait{60};

void wait_for_end(long pid, const char* cmd_line) {
  using clock = std::chrono::steady_clock;
  const auto until = clock::now() + kCloseWait;
  int status = 0;
  for (auto now = clock::now(); now < until; now = clock::now()) {
    drain_own_messages();
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count();
    const int ms = left < 200 ? static_cast<int>(left) : 200;
    if (plat_child_wait(pid, plat_clip_sequence(), ms, &status) == plat_wake::exited) return;
  }
  comp_logf("[%s] has not ended %d s after its finish signal\n", cmd_line,
            static_cast<int>(kCloseWait.count()));
}

}  // namespace

int exec_wait(const char* cmd_line) {
  char start_text[] = "START ";
  clip_text(1, 5, start_text);
  char buf[400];
  plat_snprintf(buf, sizeof buf, "START(%s)\n", cmd_line ? cmd_line : "");
  trace_msg(buf);
  uint64_t seq = plat_clip_sequence();
  long pid = 0;
  int r = start(cmd_line, &pid);
  if (r < 32) {
    plat_snprintf(buf, sizeof buf, "[%s] Exec Error(%d)\n", cmd_line ? cmd_line : "", r);
    exec_error_box(buf);
    return -1;
  }
  if (pid == 0) return 0;  // a recorded viewer request: nothing runs
  for (;;) {
    drain_own_messages();
    seq = plat_clip_sequence();
    if (finish_signal_from(pid)) {
      wait_for_end(pid, cmd_line ? cmd_line : "");
      return 0;
    }
    int status = 0;
    if (plat_child_wait(pid, seq, -1, &status) != plat_wake::exited) continue;
    if (finish_signal_from(pid) || plat_status_ok(status)) return 0;
    plat_snprintf(buf, sizeof buf, "[%s] Exit Error(%s)\n", cmd_line ? cmd_line : "",
                  plat_status_text(status).c_str());
    comp_log(buf);
    return -1;
  }
}

int exec_wait_exit(const char* cmd_line) {
  long pid = 0;
  const int r = start(cmd_line, &pid);
  char buf[400];
  if (r < 32) {
    plat_snprintf(buf, sizeof buf, "[%s] Exec Error(%d)\n", cmd_line ? cmd_line : "", r);
    exec_error_box(buf);
    return -1;
  }
  if (pid == 0) return 0;
  int status = 0;
  for (;;) {
    drain_own_messages();
    if (plat_child_wait(pid, plat_clip_sequence(), 200, &status) == plat_wake::exited) break;
  }
  if (plat_status_ok(status)) return 0;
  plat_snprintf(buf, sizeof buf, "[%s] Exit Error(%s)\n", cmd_line ? cmd_line : "",
                plat_status_text(status).c_str());
  comp_log(buf);
  return -1;
}

namespace {

// Start without waiting; a failure is shown in a box. conv: a missing program is the
// conversion program, named with the installation location.
int start_no_wait(const char* cmd_line, bool conv) {
  long pid = 0;
  int r = start(cmd_line, &pid);
  if (r >= 32) return 0;
  char buf[400];
  if (conv && r == PLAT_EXEC_NOT_FOUND)
    plat_snprintf(buf, sizeof buf,
                  sj("変換プログラムがありません\n%s\\%s に kobuconv.exe があるか確認して下さい。"),
                  wfc_drive(), wfc_folder());
  else
    plat_snprintf(buf, sizeof buf, "[%s] Exec Error(%d)\n", cmd_line ? cmd_line : "", r);
  exec_error_box(buf);
  return -1;
}

}  // namespace

int exec_conv(const char* cmd_line) { return start_no_wait(cmd_line, true); }
int exec_prog(const char* cmd_line) { return start_no_wait(cmd_line, false); }
