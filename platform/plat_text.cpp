#include "platform/plat_text.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdarg>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace {

// One conversion descriptor per direction and thread, opened at its first use: opening one
// costs more than converting a line of a page.
struct converter {
  iconv_t cd = reinterpret_cast<iconv_t>(-1);
  converter(const char* to, const char* from) : cd(iconv_open(to, from)) {}
  ~converter() {
    if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  }
  converter(const converter&) = delete;
  converter& operator=(const converter&) = delete;
};

// Convert with iconv; bytes that do not convert become '?' so that no text is lost whole.
// Text of ASCII alone is the same bytes in CP932 and UTF-8 (most of a list's lines are digits
// and blanks), and is not handed to iconv.
std::string convert(converter& c, std::string_view in) {
  iconv_t cd = c.cd;
  if (cd == reinterpret_cast<iconv_t>(-1) ||
      std::all_of(in.begin(), in.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; }))
    return std::string(in);
  iconv(cd, nullptr, nullptr, nullptr, nullptr);  // the initial shift state
  std::string out;
  out.resize(in.size() * 4 + 8);
  char* src = const_cast<char*>(in.data());
  size_t src_left = in.size();
  char* dst = out.data();
  size_t dst_left = out.size();
  while (src_left > 0) {
    size_t r = iconv(cd, &src, &src_left, &dst, &dst_left);
    if (r != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) {
      size_t used = static_cast<size_t>(dst - out.data());
      out.resize(out.size() * 2);
      dst = out.data() + used;
      dst_left = out.size() - used;
      continue;
    }
    // Invalid or incomplete sequence: substitute and skip one byte.
    if (dst_left == 0) continue;
    *dst++ = '?';
    --dst_left;
    ++src;
    --src_left;
  }
  out.resize(static_cast<size_t>(dst - out.data()));
  return out;
}

}  // namespace

std::string plat_cp932_to_utf8(std::string_view s) {
  thread_local converter c("UTF-8", "CP932");
  return convert(c, s);
}
std::string plat_utf8_to_cp932(std::string_view s) {
  thread_local converter c("CP932", "UTF-8");
  return convert(c, s);
}

const char* sj(const char* utf8) {
  static std::mutex mu;
  static std::unordered_map<const char*, std::unique_ptr<std::string>> by_ptr;
  static std::unordered_map<std::string, std::string*> by_text;
  std::lock_guard<std::mutex> lock(mu);
  auto it = by_ptr.find(utf8);
  if (it != by_ptr.end()) return it->second->c_str();
  auto t = by_text.find(utf8);
  std::string* kept;
  if (t != by_text.end()) {
    kept = t->second;
    by_ptr[utf8] = std::make_unique<std::string>(*kept);
    return by_ptr[utf8]->c_str();
  }
  auto owned = std::make_unique<std::string>(plat_utf8_to_cp932(utf8));
  kept = owned.get();
  by_text[utf8] = kept;
  by_ptr[utf8] = std::move(owned);
  return kept->c_str();
}

bool plat_cp932_fault(std::string_view text, int& line, std::string& why) {
  thread_local converter c("UTF-16LE", "CP932");
  if (c.cd == reinterpret_cast<iconv_t>(-1)) return false;
  // CP932 has no shift state: each character converts or fails on its own, and an ASCII byte is
  // always one. So the text is walked a character at a time and each other character (a byte of
  // 0x80 and above, or a lead byte and the byte after it) is asked of iconv once a thread and
  // kept: 0 not yet asked, 1 a character, 2 none. A page template is most of its bytes ASCII
  // and a few hundred distinct characters, and handing all of it to iconv cost more than
  // reading it.
  thread_local std::vector<unsigned char> known(0x10000, 0);
  size_t at = 0;
  bool bad = false;
  while (at < text.size()) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
      ++at;
      continue;
    }
    const size_t n = plat_is_lead_byte(lead) ? 2 : 1;
    if (at + n > text.size()) {
      bad = true;  // a lead byte without its trail byte
      break;
    }
    const size_t key = n == 1 ? lead : (size_t{lead} << 8) | static_cast<unsigned char>(text[at + 1]);
    if (known[key] == 0) {
      iconv(c.cd, nullptr, nullptr, nullptr, nullptr);
      char* src = const_cast<char*>(text.data() + at);
      size_t left = n;
      char buf[8];
      char* dst = buf;
      size_t room = sizeof buf;
      known[key] = iconv(c.cd, &src, &left, &dst, &room) != static_cast<size_t>(-1) && left == 0 ? 1 : 2;
    }
    if (known[key] == 2) {
      bad = true;
      break;
    }
    at += n;
  }
  if (!bad) return false;
  const size_t start = text.rfind('\n', at == 0 ? 0 : at - 1);
  const size_t column = start == std::string_view::npos || at == 0 ? at + 1 : at - start;
  line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
  char b[80];
  std::snprintf(b, sizeof b, "byte 0x%02X at column %zu is no CP932 text", static_cast<unsigned char>(text[at]), column);
  why = b;
  return true;
}

bool plat_is_lead_byte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

size_t plat_cp932_cut(const char* s, size_t len, size_t max) {
  size_t i = 0;
  size_t lim = len < max ? len : max;
  while (i < lim) {
    if (plat_is_lead_byte(static_cast<unsigned char>(s[i]))) {
      if (i + 2 > lim) break;
      i += 2;
    } else {
      ++i;
    }
  }
  return i;
}

bool plat_text_write(FILE* f, std::string_view text) {
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') {
      if (i > start && std::fwrite(text.data() + start, 1, i - start, f) != i - start) return false;
      if (std::fwrite("\r\n", 1, 2, f) != 2) return false;
      start = i + 1;
    }
  }
  if (start < text.size() &&
      std::fwrite(text.data() + start, 1, text.size() - start, f) != text.size() - start)
    return false;
  return true;
}

int plat_vformat(std::string& out, const char* fmt, va_list ap) {
  out.clear();
  va_list ap2;
  va_copy(ap2, ap);
  int n = std::vsnprintf(nullptr, 0, fmt, ap2);
  va_end(ap2);
  if (n < 0) return -1;
  out.resize(static_cast<size_t>(n) + 1);
  std::vsnprintf(out.data(), out.size(), fmt, ap);
  out.resize(static_cast<size_t>(n));
  return n;
}

int plat_text_printf(FILE* f, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  std::string buf;
  int n = plat_vformat(buf, fmt, ap);
  va_end(ap);
  if (n < 0) return -1;
  return plat_text_write(f, buf) ? n : -1;
}

char* plat_text_gets(char* buf, int n, FILE* f) {
  if (!std::fgets(buf, n, f)) return nullptr;
  size_t len = std::strlen(buf);
  if (len >= 2 && buf[len - 2] == '\r' && buf[len - 1] == '\n') {
    buf[len - 2] = '\n';
    buf[len - 1] = '\0';
  } else if (len >= 1 && buf[len - 1] == '\r') {
    // The buffer filled up on the CR of a CR LF: the pair is one line end, as in text mode.
    int c = std::fgetc(f);
    if (c == '\n')
      buf[len - 1] = '\n';
    else if (c != EOF)
      std::ungetc(c, f);
  }
  return buf;
}

std::string plat_trim(std::string_view s) {
  size_t a = s.find_first_not_of(" \t");
  if (a == std::string_view::npos) return "";
  size_t b = s.find_last_not_of(" \t");
  return std::string(s.substr(a, b - a + 1));
}

int plat_snprintf(char* buf, size_t n, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  int r = std::vsnprintf(buf, n, fmt, ap);
  va_end(ap);
  return r;
}
