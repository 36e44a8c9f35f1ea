#include "platform/plat_script.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/plat_env.h"
#include "platform/plat_text.h"

namespace {

struct State {
  bool loaded = false;
  std::vector<plat_action> actions;
  size_t next = 0;
  std::vector<std::string> record;
  std::function<void(const std::string&)> fail_handler;
  std::string name = "kobu";  // the program, in its last line
  std::string failure;        // why the run failed (CP932), "" while it has not
  std::string cause;          // the latest cause met below the program (CP932)
};

State& st() {
  static State s;
  return s;
}

bool parse_line(const std::string& line, int lineno, plat_action& out, std::string* error) {
  out = plat_action{};
  out.line = lineno;
  std::vector<std::string> words;
  if (!plat_split_words(line, words)) {
    if (error) *error = "script line " + std::to_string(lineno) + ": unterminated quote";
    return false;
  }
  if (words.empty()) return true;
  out.verb = words[0];
  out.args.assign(words.begin() + 1, words.end());
  return true;
}

void ensure_loaded() {
  State& s = st();
  if (s.loaded) return;
  s.loaded = true;
  if (const char* p = plat_env("KOBU_SCRIPT"); p && *p) {
    std::string err;
    if (!plat_script_load_file(p, &err)) plat_fail(err);
  }
}

}  // namespace

bool plat_split_words(std::string_view line, std::vector<std::string>& words) {
  words.clear();
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    std::string w;
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
          w += line[i++];
        } else if (c == '"') {
          closed = true;
          break;
        } else {
          w += c;
        }
      }
      if (!closed) return false;
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t') w += line[i++];
    }
    words.push_back(w);
  }
  return true;
}

bool plat_script_load_text(const std::string& text, std::string* error) {
  State& s = st();
  std::vector<plat_action> acts;
  std::istringstream in(text);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t a = line.find_first_not_of(" \t");
    if (a == std::string::npos || line[a] == '#') continue;
    plat_action act;
    if (!parse_line(line, n, act, error)) return false;
    if (!act.verb.empty()) acts.push_back(std::move(act));
  }
  s.loaded = true;
  s.actions = std::move(acts);
  s.next = 0;
  return true;
}

bool plat_script_load_file(const std::string& host_path, std::string* error) {
  std::ifstream f(host_path, std::ios::binary);
  if (!f) {
    if (error) *error = "cannot read the run script " + host_path;
    return false;
  }
  std::ostringstream ss;
  ss << f.rdbuf();
  return plat_script_load_text(ss.str(), error);
}

void plat_script_reset() {
  State& s = st();
  s.loaded = true;  // a reset run has no script, whatever the environment says
  s.actions.clear();
  s.next = 0;
  s.record.clear();
  s.failure.clear();
  s.cause.clear();
}

const plat_action* plat_script_peek() {
  ensure_loaded();
  State& s = st();
  return s.next < s.actions.size() ? &s.actions[s.next] : nullptr;
}

plat_action plat_script_take(const char* waiting_for, const std::vector<std::string>& verbs) {
  ensure_loaded();
  State& s = st();
  if (s.next >= s.actions.size())
    plat_fail(std::string("the run script has no action left for ") + waiting_for);
  const plat_action& a = s.actions[s.next];
  bool ok = verbs.empty();
  for (const auto& v : verbs) ok = ok || v == a.verb;
  if (!ok) {
    std::string want;
    for (const auto& v : verbs) want += (want.empty() ? "" : "|") + v;
    plat_fail("run script line " + std::to_string(a.line) + ": " + waiting_for + " waits for " +
              want + ", the script has \"" + a.verb + "\"");
  }
  return s.actions[s.next++];
}

void plat_record(const std::string& kind, const std::string& text) {
  std::string line = kind + " " + text;
  st().record.push_back(line);
  if (const char* p = plat_env("KOBU_RECORD"); p && *p) {
    if (FILE* f = std::fopen(p, "ab")) {
      std::fprintf(f, "%s\n", line.c_str());
      std::fclose(f);
    }
  }
}

const std::vector<std::string>& plat_recorded() { return st().record; }

void plat_set_fail_handler(std::function<void(const std::string&)> handler) {
  st().fail_handler = std::move(handler);
}

namespace {

// why with the latest cause appended (both UTF-8), unless it names that cause already.
std::string with_cause(const std::string& why) {
  const std::string cause = plat_cp932_to_utf8(st().cause);
  return cause.empty() || why.find(cause) != std::string::npos ? why : why + " (" + cause + ")";
}

}  // namespace

void plat_fail(const std::string& message) { plat_fail_code(message, 3); }

void plat_fail_code(const std::string& message, int exit_code) {
  if (st().fail_handler) st().fail_handler(message);
  const std::string why = "headless run stopped: " + with_cause(message);
  plat_record("failed", st().name + ": " + why);
  std::fprintf(stderr, "%s: %s\n", st().name.c_str(), why.c_str());
  std::fflush(stderr);
  std::exit(exit_code);
}

void plat_run_name(const std::string& argv0) {
  const size_t k = argv0.find_last_of('/');
  const std::string leaf = k == std::string::npos ? argv0 : argv0.substr(k + 1);
  if (!leaf.empty()) st().name = leaf;
}

void plat_run_failed(const std::string& why) {
  State& s = st();
  if (!s.failure.empty()) return;
  s.failure = plat_utf8_to_cp932(with_cause(plat_cp932_to_utf8(why)));
  plat_record("failed", s.name + ": " + plat_cp932_to_utf8(s.failure));
}

const std::string& plat_run_failure() { return st().failure; }

int plat_run_end(int rc) {
  const State& s = st();
  if (s.failure.empty()) return rc;
  std::fflush(stdout);
  std::fprintf(stderr, "%s: %s\n", s.name.c_str(), plat_cp932_to_utf8(s.failure).c_str());
  std::fflush(stderr);
  return rc ? rc : 1;
}

void plat_cause_note(const std::string& cause) { st().cause = cause; }

const std::string& plat_cause() { return st().cause; }
