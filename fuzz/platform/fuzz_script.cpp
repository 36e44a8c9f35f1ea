// Any text as a run script: the parser either refuses it with a message or gives actions
// that can be taken one by one in order of their lines, each with a verb; and any line the
// word splitter accepts splits again into the same words once they are written back quoted.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/plat_script.h"

namespace {

std::string quoted(const std::string& w) {
  std::string q = "\"";
  for (char c : w) {
    if (c == '"' || c == '\\') q += '\\';
    q += c;
  }
  return q + "\"";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool handler = (plat_set_fail_handler([](const std::string& m) { throw std::runtime_error(m); }), true);
  (void)handler;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  if (plat_script_load_text(text, &error)) {
    int line = 0;
    while (const plat_action* a = plat_script_peek()) {
      if (a->verb.empty() || a->line <= line) __builtin_trap();
      line = a->line;
      const plat_action taken = plat_script_take("fuzz", {a->verb});
      if (taken.line != line) __builtin_trap();
    }
    try {
      plat_script_take("fuzz", {"answer"});
      __builtin_trap();  // nothing is left: taking must fail
    } catch (const std::runtime_error&) {
    }
  } else if (error.empty()) {
    __builtin_trap();
  }
  plat_script_reset();
  for (size_t p = 0; p <= text.size();) {
    const size_t e = std::min(text.find('\n', p), text.size());
    std::vector<std::string> words, again;
    if (plat_split_words(std::string_view(text).substr(p, e - p), words)) {
      std::string line;
      for (const std::string& w : words) line += (line.empty() ? "" : " ") + quoted(w);
      if (!plat_split_words(line, again) || again != words) __builtin_trap();
    }
    p = e + 1;
  }
  return 0;
}
