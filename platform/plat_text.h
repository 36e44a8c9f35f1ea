// CP932 text and text-mode files.
//
// All text inside the suite is CP932 (Windows-31J) bytes. Conversion to UTF-8 happens only
// at the platform edge (host file names, drawing, the terminal, script files).
// Text files are written with CR LF line ends and read accepting LF or CR LF.
#pragma once
#include <cstdarg>
#include <cstdio>
#include <string>
#include <string_view>

std::string plat_cp932_to_utf8(std::string_view cp932);
std::string plat_utf8_to_cp932(std::string_view utf8);
// CP932 bytes of a UTF-8 literal, converted once and kept for the process (stable pointer).
const char* sj(const char* utf8);
// s without its leading and trailing blanks and tabs (empty when nothing else is left).
std::string plat_trim(std::string_view s);
// True when byte c is the lead byte of a CP932 double-byte character.
bool plat_is_lead_byte(unsigned char c);
// Where text stops being CP932 (a byte no character begins with, a lead byte without its
// trail byte, a pair that names no character): false when it is CP932 throughout, else true
// with the line (1-based) and why ("byte 0x80 at column 7 is no CP932 text").
bool plat_cp932_fault(std::string_view text, int& line, std::string& why);
// Length not exceeding max that does not split a double-byte character of s[0..len).
size_t plat_cp932_cut(const char* s, size_t len, size_t max);

// Write text as a text-mode stream would: every "\n" becomes "\r\n". Returns false on error.
bool plat_text_write(FILE* f, std::string_view text);
// The one printf formatter of the suite: out = the whole formatted text, however long.
// Returns its length, or -1 (out empty) when the format cannot be applied.
int plat_vformat(std::string& out, const char* fmt, va_list ap);
// printf into a text-mode stream: the length of the text, or -1 on a format or write error.
int plat_text_printf(FILE* f, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
// fgets for text-mode reading: a "\r\n" line end reads as "\n" (also when the buffer fills
// on its CR). At most n-1 bytes, terminated. Returns buf, or nullptr at the end of the file or
// on an error.
char* plat_text_gets(char* buf, int n, FILE* f);
// Bounded, always terminated printf into a buffer (truncates). Returns what vsnprintf does:
// the length of the whole text (a value of n or more means it was cut), -1 on a format error.
int plat_snprintf(char* buf, size_t n, const char* fmt, ...) __attribute__((format(printf, 3, 4)));
