/*
 * Formats into one string, writes it by its length and flushes, so nothing waits in the buffer.
 */
#include "pilemaster/dataset/pm_trace.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "platform/plat_text.h"

void pm_trace(const char* fmt, ...) {
  std::string s;
  va_list ap;
  va_start(ap, fmt);
  plat_vformat(s, fmt, ap);
  va_end(ap);
  std::fwrite(s.data(), 1, s.size(), stdout);
  std::fflush(stdout);
}
