#include "platform/plat_script.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

struct State {
  bool loaded = false;
  std::vector<plat_action> actions;
  size_t next = 0;
  std::vector<std::string> record;
  std::function<void(const std::string&)> fail_handler;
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
  if (const char* p = std::getenv("KOBU_SCRIPT"); p && *p) {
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
  if (const char* p = std::getenv("KOBU_RECORD"); p && *p) {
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

void plat_fail(const std::string& message) { plat_fail_code(message, 3); }

void plat_fail_code(const std::string& message, int exit_code) {
  if (st().fail_handler) st().fail_handler(message);
  std::fprintf(stderr, "kobu: headless run stopped: %s\n", message.c_str());
  std::fflush(stderr);
  std::exit(exit_code);
}
