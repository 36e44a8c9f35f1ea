#include "platform/plat_process.h"

#include <dirent.h>
#include <poll.h>
#include <sys/prctl.h>
#include <signal.h>
#include <spawn.h>
#include <strings.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

#include "platform/plat_clip.h"
#include "platform/plat_env.h"
#include "platform/plat_file.h"
#include "platform/plat_path.h"
#include "platform/plat_script.h"
#include "platform/plat_text.h"

extern char** environ;

namespace {

// The suite's programs; kobuext and kobuconv belong to the suite but are not built here.
constexpr const char* kSuite[] = {"KOBU",      "kobuplan",  "kobuwork", "kobuview", "yane",
                                  "kobufound", "kobupatch", "kobuext",  "kobuconv"};

std::set<long>& children() {
  static std::set<long> c;
  return c;
}

// The program each child runs (its file's name), for those who wait for all of them.
std::map<long, std::string>& child_names() {
  static std::map<long, std::string> n;
  return n;
}

// Wait statuses of children reaped before anyone asked for them (plat_reap_children), kept
// for plat_child_poll: a program that ends while its starter serves its windows is reaped
// there, and its status must still reach the one who waits for it. A bounded number is kept
// (those of programs nobody waits for would otherwise pile up).
constexpr size_t kEndedKept = 256;
std::map<long, int>& ended() {
  static std::map<long, int> e;
  return e;
}

bool ends_with_exe(const std::string& s) {
  return s.size() > 4 && strcasecmp(s.c_str() + s.size() - 4, ".exe") == 0;
}

std::string base_name(const std::string& leaf) {
  return ends_with_exe(leaf) ? leaf.substr(0, leaf.size() - 4) : leaf;
}

bool in_suite(const std::string& name) {
  for (const char* p : kSuite)
    if (strcasecmp(p, name.c_str()) == 0) return true;
  return false;
}

std::string canonical(const std::string& host) {
  char buf[PATH_MAX];
  return realpath(host.c_str(), buf) ? std::string(buf) : std::string();
}

// Executable in dir named name or name.exe, without regard to case; "" when none.
std::string find_program(const std::string& dir, const std::string& name) {
  DIR* d = opendir(dir.c_str());
  if (!d) return "";
  std::string best;
  while (dirent* e = readdir(d)) {
    std::string n = plat_utf8_to_cp932(e->d_name);
    if (strcasecmp(base_name(n).c_str(), name.c_str()) != 0) continue;
    if (n.size() != name.size() && !ends_with_exe(n)) continue;
    std::string full = dir + "/" + e->d_name;
    struct stat st;
    if (stat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || access(full.c_str(), X_OK) != 0)
      continue;
    if (best.empty() || full < best) best = full;
  }
  closedir(d);
  return best;
}

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Environment of a started program: the same root and drive, and its own run script.
std::vector<std::string> child_env(const std::string& name) {
  std::vector<std::string> env;
  for (char** e = environ; e && *e; ++e) {
    std::string v = *e;
    if (v.rfind("KOBU_SCRIPT=", 0) == 0 || v.rfind("KOBU_ROOT=", 0) == 0 ||
        v.rfind("KOBU_DRIVE=", 0) == 0 || v.rfind("KOBU_PARENT=", 0) == 0)
      continue;
    env.push_back(v);
  }
  // The child ends with this process (plat_parent_watch).
  env.push_back("KOBU_PARENT=" + std::to_string(static_cast<long>(getpid())));
  env.push_back("KOBU_ROOT=" + plat_root());
  env.push_back(std::string("KOBU_DRIVE=") + plat_current_drive());
  if (const char* s = plat_env(("KOBU_SCRIPT_" + upper(name)).c_str()); s && *s)
    env.push_back(std::string("KOBU_SCRIPT=") + s);
  return env;
}

// Set by the end of a child: the wait for input wakes (the display's poll is interrupted)
// and reaps it, so that an ended program does not linger while nothing else happens.
volatile sig_atomic_t g_child_ended = 0;
void on_child_end(int) { g_child_ended = 1; }
void child_signal_arm() {
  static bool armed = false;
  if (armed) return;
  armed = true;
  struct sigaction sa {};
  sa.sa_handler = on_child_end;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART | SA_NOCLDSTOP;
  sigaction(SIGCHLD, &sa, nullptr);
}

void (*g_on_end)() = nullptr;
void end_by_signal(int sig) {
  if (g_on_end) g_on_end();
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

int spawn(const std::string& host, const std::vector<std::string>& args_utf8,
          const std::vector<std::string>& env, long* pid) {
  child_signal_arm();
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(host.c_str()));
  for (const auto& a : args_utf8) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  pid_t child = 0;
  int rc = posix_spawn(&child, host.c_str(), nullptr, nullptr, argv.data(), envp.data());
  if (rc == ENOENT) return PLAT_EXEC_NOT_FOUND;
  if (rc == EACCES || rc == ENOEXEC) return PLAT_EXEC_REFUSED;
  if (rc != 0) return PLAT_EXEC_NO_RESOURCES;
  children().insert(child);
  child_names()[child] = plat_path_leaf(host);
  if (pid) *pid = child;
  return PLAT_EXEC_OK;
}

// The copy of a CP932 text file the desktop's text viewer is handed: the same text in UTF-8
// (desktop viewers take that), in a private folder of this process under the system's
// temporary folder, with the file's own name. The file itself stays as it is. The path
// unchanged when it names no readable regular file or the copy cannot be written.
std::string viewer_copy(const std::string& host_path) {
  static std::string folder;
  std::string text;
  if (!plat_file_read_all_host(host_path, text)) return host_path;
  if (folder.empty() || !plat_host_exists(folder)) {
    const char* tmp = plat_env_text("TMPDIR");
    folder = plat_host_mkdtemp(std::string(tmp ? tmp : "/tmp") + "/kobu-viewer-");
    if (folder.empty()) return host_path;
  }
  const size_t slash = host_path.find_last_of('/');
  const std::string copy =
      folder + "/" + (slash == std::string::npos ? host_path : host_path.substr(slash + 1));
  return plat_file_replace_host(copy, plat_cp932_to_utf8(text)) ? copy : host_path;
}

int start_viewer(const std::vector<std::string>& args, long* pid) {
  std::string shown;
  for (const auto& a : args) {
    if (!shown.empty()) shown += ' ';
    shown += plat_cp932_to_utf8(a);
  }
  const char* viewer = plat_env("KOBU_TEXT_VIEWER");
  const char* display = plat_env("KOBU_DISPLAY");
  if (!display || !*display || !viewer || !*viewer || viewer[0] != '/') {
    plat_record("viewer", shown);
    return PLAT_EXEC_OK;
  }
  std::vector<std::string> host_args;
  // Text files are CP932: the viewer shows a UTF-8 copy of each (other arguments as they are).
  for (const auto& a : args) host_args.push_back(viewer_copy(plat_host_path(a)));
  return spawn(viewer, host_args, child_env("viewer"), pid);
}

}  // namespace

void plat_on_end(void (*flush)()) {
  if (g_on_end) return;
  g_on_end = flush;
  std::atexit(flush);
  for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
    struct sigaction old {};
    if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_DFL && !(old.sa_flags & SA_SIGINFO))
      std::signal(sig, end_by_signal);
  }
}

void plat_parent_watch() {
  const char* e = plat_env("KOBU_PARENT");
  if (!e || !*e) return;
  const long parent = std::strtol(e, nullptr, 10);
  if (parent <= 1) return;
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  // The parent may have ended before the signal was asked for.
  if (static_cast<long>(getppid()) != parent) raise(SIGTERM);
}

std::vector<std::string> plat_split_command(const std::string& s) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    if (i >= s.size()) break;
    std::string w;
    bool quoted = false;
    while (i < s.size() && (quoted || (s[i] != ' ' && s[i] != '\t'))) {
      unsigned char c = static_cast<unsigned char>(s[i]);
      if (c == '"') {
        quoted = !quoted;
        ++i;
      } else if (plat_is_lead_byte(c) && i + 1 < s.size()) {
        w += s.substr(i, 2);  // a trail byte is never taken for a blank or a quote
        i += 2;
      } else {
        w += s[i++];
      }
    }
    words.push_back(w);
  }
  return words;
}

bool plat_program_installed(const std::string& install_dir, const std::string& name) {
  const std::string folder = canonical(plat_host_path(install_dir));
  return !folder.empty() && !find_program(folder, base_name(plat_path_leaf(name))).empty();
}

int plat_exec(const std::string& cmdline, const std::string& install_dir, long* pid) {
  if (pid) *pid = 0;
  plat_reap_children();
  std::vector<std::string> words = plat_split_command(cmdline);
  if (words.empty()) return PLAT_EXEC_NOT_FOUND;
  std::string install_host = canonical(plat_host_path(install_dir));
  // An unquoted folder may hold blanks: the program is the shortest run of words that
  // names an existing program.
  size_t take = 1;
  std::string program = words[0];
  for (size_t k = 1; k <= words.size(); ++k) {
    std::string cand;
    for (size_t j = 0; j < k; ++j) cand += (j ? " " : "") + words[j];
    std::string parent = plat_path_parent(cand);
    std::string folder = parent.empty() ? install_host : canonical(plat_host_path(parent));
    if (!folder.empty() && !find_program(folder, base_name(plat_path_leaf(cand))).empty()) {
      take = k;
      program = cand;
      break;
    }
  }
  std::vector<std::string> args(words.begin() + static_cast<long>(take), words.end());
  std::string name = base_name(plat_path_leaf(program));
  if (strcasecmp(name.c_str(), "notepad") == 0) return start_viewer(args, pid);
  if (!in_suite(name)) return PLAT_EXEC_REFUSED;
  if (install_host.empty()) return PLAT_EXEC_NO_PATH;
  std::string parent = plat_path_parent(program);
  if (!parent.empty()) {
    std::string folder = canonical(plat_host_path(parent));
    if (folder.empty()) return PLAT_EXEC_NO_PATH;
    if (folder != install_host) return PLAT_EXEC_REFUSED;
  }
  std::string host = find_program(install_host, name);
  if (host.empty()) return PLAT_EXEC_NOT_FOUND;
  std::vector<std::string> host_args;
  for (const auto& a : args) host_args.push_back(plat_cp932_to_utf8(a));
  return spawn(host, host_args, child_env(name), pid);
}

bool plat_child_poll(long pid, int* status) {
  int st = 0;
  pid_t r = waitpid(static_cast<pid_t>(pid), &st, WNOHANG);
  if (r != static_cast<pid_t>(pid)) {
    if (r < 0 && errno == ECHILD) {
      children().erase(pid);
      // Reaped already: the status kept then; a child that was never ours ended unseen.
      auto it = ended().find(pid);
      if (status) *status = it != ended().end() ? it->second : 0;
      if (it != ended().end()) ended().erase(it);
      plat_file_kept_forget();
      return true;
    }
    return false;
  }
  children().erase(pid);
  if (status) *status = st;
  // The child may have written files this process keeps (the settings): they are read again.
  plat_file_kept_forget();
  return true;
}

namespace {
// The window layer's source of the display a wait also watches.
plat_wait_display (*&wait_display_source())() {
  static plat_wait_display (*source)() = nullptr;
  return source;
}
}  // namespace

void plat_bind_wait_display(plat_wait_display (*current)()) { wait_display_source() = current; }

namespace {

// plat_child_wait; with watch_clip false the clipboard is neither read nor watched.
plat_wake child_wait(long pid, bool watch_clip, uint64_t clip_seq, int timeout_ms, int* status) {
  using clock = std::chrono::steady_clock;
  auto until = clock::now() + std::chrono::milliseconds(timeout_ms < 0 ? 0 : timeout_ms);
  int pidfd = static_cast<int>(syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0));
  int ino = -1;
  if (watch_clip) {
    ino = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (ino >= 0) inotify_add_watch(ino, plat_clip_dir().c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
  }
  plat_wake result = plat_wake::timeout;
  for (;;) {
    if (plat_child_poll(pid, status)) {
      result = plat_wake::exited;
      break;
    }
    if (watch_clip && plat_clip_sequence() != clip_seq) {
      result = plat_wake::clipboard;
      break;
    }
    int wait_ms = -1;
    if (timeout_ms >= 0) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - clock::now());
      if (left.count() <= 0) break;
      wait_ms = static_cast<int>(left.count());
    }
    // Without a process descriptor or a change watch, look again every 100 ms.
    if (pidfd < 0 || (watch_clip && ino < 0)) wait_ms = wait_ms < 0 || wait_ms > 100 ? 100 : wait_ms;
    pollfd fds[3];
    nfds_t n = 0;
    if (pidfd >= 0) fds[n++] = pollfd{pidfd, POLLIN, 0};
    if (ino >= 0) fds[n++] = pollfd{ino, POLLIN, 0};
    // On a display the waiting program's windows keep being repainted.
    const plat_wait_display d = wait_display_source() ? wait_display_source()() : plat_wait_display{};
    if (d.fd && d.service) {
      d.service();
      if (int dfd = d.fd(); dfd >= 0) fds[n++] = pollfd{dfd, POLLIN, 0};
    }
    int r = poll(fds, n, wait_ms);
    if (r < 0 && errno != EINTR) break;
    if (ino >= 0) {
      char buf[4096];
      while (read(ino, buf, sizeof buf) > 0) {
      }
    }
  }
  if (pidfd >= 0) close(pidfd);
  if (ino >= 0) close(ino);
  return result;
}

}  // namespace

plat_wake plat_child_wait(long pid, uint64_t clip_seq, int timeout_ms, int* status) {
  return child_wait(pid, true, clip_seq, timeout_ms, status);
}

plat_wake plat_child_wait(long pid, int timeout_ms, int* status) {
  return child_wait(pid, false, 0, timeout_ms, status);
}

bool plat_status_ok(int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }

int plat_status_exit_code(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

std::string plat_status_text(int status) {
  if (WIFEXITED(status)) return "exit code " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) {
    int sig = WTERMSIG(status);
    const char* d = strsignal(sig);
    return "signal " + std::to_string(sig) + (d ? std::string(" (") + d + ")" : "");
  }
  return "status " + std::to_string(status);
}

void plat_reap_signalled() {
  if (!g_child_ended) return;
  g_child_ended = 0;
  plat_reap_children();
}

std::vector<std::pair<std::string, int>> plat_wait_started() {
  std::vector<std::pair<std::string, int>> out;
  auto name_of = [](long p) {
    auto it = child_names().find(p);
    std::string n = it != child_names().end() ? it->second : std::to_string(p);
    if (it != child_names().end()) child_names().erase(it);
    return n;
  };
  // Those reaped already, with the statuses kept for them.
  for (auto it = ended().begin(); it != ended().end();) {
    if (child_names().count(it->first)) {
      out.emplace_back(name_of(it->first), it->second);
      it = ended().erase(it);
    } else {
      ++it;
    }
  }
  const std::vector<long> running(children().begin(), children().end());
  for (long p : running) {
    int st = 0;
    while (plat_child_wait(p, 200, &st) != plat_wake::exited) {
    }
    out.emplace_back(name_of(p), st);
  }
  return out;
}

void plat_reap_children() {
  std::vector<long> done;
  for (long p : children()) {
    int st = 0;
    const pid_t r = waitpid(static_cast<pid_t>(p), &st, WNOHANG);
    if (r == 0) continue;
    done.push_back(p);
    if (r == static_cast<pid_t>(p)) {
      if (ended().size() >= kEndedKept) ended().erase(ended().begin());
      ended()[p] = st;
    }
  }
  for (long p : done) children().erase(p);
  if (!done.empty()) plat_file_kept_forget();
}

std::string plat_program_dir() {
  char buf[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "";
  std::string path(buf, static_cast<size_t>(n));
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash);
}
