// The text of an imported file (DXF, ftd/fx), read from the file or from memory, line by line
// as a text-mode stream gives it: "\r\n" reads as "\n". Nothing is kept of a line beyond what
// its reader asks for, so a file of any size or line length is read in fixed memory.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

class import_text {
 public:
  // A file named by a Windows-style path; nullptr when it cannot be opened.
  static std::unique_ptr<import_text> from_file(std::string_view win_path);
  // Bytes in memory, which must outlive the reader.
  explicit import_text(std::string_view bytes);
  ~import_text();
  import_text(const import_text&) = delete;
  import_text& operator=(const import_text&) = delete;

  // The next piece of a line, as fgets reads it into a buffer of max + 1 bytes: at most max
  // bytes, ending at the line end, which is dropped; a longer line goes on in the next piece.
  // false at the end of the text (out unchanged).
  bool piece(std::string& out, size_t max);
  // The next whole line without its line end; only its first keep bytes are kept. false at
  // the end of the text (out unchanged).
  bool line(std::string& out, size_t keep);
  // The lines begun so far (the one last read is line lines_read(), from 1).
  int64_t lines_read() const { return lines_; }

 private:
  explicit import_text(FILE* f);
  int get();   // the next byte, "\r\n" as '\n'; -1 at the end
  int raw();   // the next byte of the source; -1 at the end
  bool fill();

  FILE* file_ = nullptr;
  std::string_view mem_;
  size_t at_ = 0;
  size_t len_ = 0;
  int ahead_ = -2;  // a byte read past a '\r', -2 when none
  int64_t lines_ = 0;
  bool in_line_ = false;  // a piece of a line has been read and its end not yet
  std::string scratch_;
  std::unique_ptr<char[]> buf_;  // files only
};
