#include "common/window/win_launch.h"

#include <chrono>
#include <cstring>
#include <string>

#include "common/recfile/recfile.h"
#include "common/window/win_slot.h"
#include "platform/plat_clip.h"
#include "toolkit/plat_msgbox.h"
#include "platform/plat_process.h"
#include "platform/plat_text.h"

namespace {

// How the program the last wait started ended, one for the launcher (exec_wait, exec_wait_exit).
struct last_end {
  std::string failure;  // "" after a normal end
  bool own_end = false;
};
last_end g_end;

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

// True with its wait status when the program ended within kCloseWait.
bool wait_for_end(long pid, const char* cmd_line, int* status) {
  using clock = std::chrono::steady_clock;
  const auto until = clock::now() + kCloseWait;
  for (auto now = clock::now(); now < until; now = clock::now()) {
    drain_own_messages();
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count();
    const int ms = left < 200 ? static_cast<int>(left) : 200;
    if (plat_child_wait(pid, plat_clip_sequence(), ms, status) == plat_wake::exited) return true;
  }
  comp_logf("[%s] has not ended %d s after its finish signal\n", cmd_line,
            static_cast<int>(kCloseWait.count()));
  return false;
}

// The end of a started program: 0 for a normal one; otherwise -1 with its status logged and
// kept. signalled: it gave its finish signal before it ended.
int ended(const char* cmd_line, int status, bool signalled) {
  if (plat_status_ok(status)) return 0;
  g_end.failure = plat_status_text(status);
  g_end.own_end = signalled && plat_status_exit_code(status) == 1;
  char buf[400];
  plat_snprintf(buf, sizeof buf, g_end.own_end ? "[%s] ended through its own end (%s)\n" : "[%s] Exit Error(%s)\n",
                cmd_line ? cmd_line : "", g_end.failure.c_str());
  comp_log(buf);
  return -1;
}

// A start that failed: its box, and the reason kept.
int not_started(const char* cmd_line, int r) {
  char buf[400];
  plat_snprintf(buf, sizeof buf, "[%s] Exec Error(%d)\n", cmd_line ? cmd_line : "", r);
  exec_error_box(buf);
  g_end.failure = "Exec Error(" + std::to_string(r) + ")";
  return -1;
}

}  // namespace

int exec_wait(const char* cmd_line) {
  g_end = last_end{};
  char start_text[] = "START ";
  clip_text(1, 5, start_text);
  char buf[400];
  plat_snprintf(buf, sizeof buf, "START(%s)\n", cmd_line ? cmd_line : "");
  trace_msg(buf);
  uint64_t seq = plat_clip_sequence();
  long pid = 0;
  int r = start(cmd_line, &pid);
  if (r < 32) return not_started(cmd_line, r);
  if (pid == 0) return 0;  // a recorded viewer request: nothing runs
  for (;;) {
    drain_own_messages();
    seq = plat_clip_sequence();
    int status = 0;
    if (finish_signal_from(pid)) {
      // A program that has not ended long after its signal goes on by itself: nothing is
      // known of its end.
      if (!wait_for_end(pid, cmd_line ? cmd_line : "", &status)) return 0;
      return ended(cmd_line, status, true);
    }
    if (plat_child_wait(pid, seq, -1, &status) != plat_wake::exited) continue;
    return ended(cmd_line, status, finish_signal_from(pid));
  }
}

int exec_wait_exit(const char* cmd_line) {
  g_end = last_end{};
  long pid = 0;
  const int r = start(cmd_line, &pid);
  if (r < 32) return not_started(cmd_line, r);
  if (pid == 0) return 0;
  int status = 0;
  for (;;) {
    drain_own_messages();
    if (plat_child_wait(pid, plat_clip_sequence(), 200, &status) == plat_wake::exited) break;
  }
  return ended(cmd_line, status, finish_signal_from(pid));
}

const std::string& exec_failure() { return g_end.failure; }
bool exec_failure_own_end() { return g_end.own_end; }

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
