/*
 * Reads text from a stdio file in 64 KiB blocks or straight from memory and hands it out as lines
 * or pieces. Both readers take bytes from get, which folds "\r\n" and draws on raw, where an empty
 * block is refilled. in_line_ keeps the line count right when a line is read in several pieces.
 */
#include "input/import/import_text.h"

#include "platform/plat_file.h"

namespace {
constexpr size_t kChunk = 1 << 16;
}  // namespace

std::unique_ptr<import_text> import_text::from_file(std::string_view win_path) {
  FILE* f = plat_fopen(win_path, "rb");
  if (!f) return nullptr;
  return std::unique_ptr<import_text>(new import_text(f));
}

import_text::import_text(std::string_view bytes) : mem_(bytes) {}
import_text::import_text(FILE* f) : file_(f), buf_(new char[kChunk]) {}

import_text::~import_text() {
  if (file_) std::fclose(file_);
}

bool import_text::fill() {
  if (!file_) return false;
  len_ = std::fread(buf_.get(), 1, kChunk, file_);
  at_ = 0;
  return len_ > 0;
}

int import_text::raw() {
  if (!file_) return at_ < mem_.size() ? static_cast<unsigned char>(mem_[at_++]) : -1;
  if (at_ >= len_ && !fill()) return -1;
  return static_cast<unsigned char>(buf_[at_++]);
}

int import_text::get() {
  int c;
  if (ahead_ != -2) {
    c = ahead_;
    ahead_ = -2;
  } else {
    c = raw();
  }
  if (c != '\r') return c;
  const int next = raw();
  if (next == '\n') return '\n';
  // A lone '\r' is text. The byte after it is held for the next call and tested afresh there, so
  // "\r\r\n" gives '\r', then '\n'.
  ahead_ = next;
  return '\r';
}

bool import_text::piece(std::string& out, size_t max) {
  std::string& got = scratch_;
  got.clear();
  int c = -1;
  // The size is tested before get, so with max 4 the line "abcd" gives "abcd", then an empty piece
  // at its '\n'.
  while (got.size() < max && (c = get()) >= 0) {
    if (c == '\n') break;
    got.push_back(static_cast<char>(c));
  }
  if (got.empty() && c < 0) return false;
  if (!in_line_) ++lines_;
  in_line_ = c != '\n' && c >= 0;
  out.swap(got);
  return true;
}

bool import_text::line(std::string& out, size_t keep) {
  std::string& got = scratch_;
  got.clear();
  int c = get();
  if (c < 0) return false;
  for (; c >= 0 && c != '\n'; c = get())
    if (got.size() < keep) got.push_back(static_cast<char>(c));
  if (!in_line_) ++lines_;
  in_line_ = false;
  out.swap(got);
  return true;
}
