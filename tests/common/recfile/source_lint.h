// Lints of the source tree: rules a compiler cannot see, read from the sources as text.
#pragma once
#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace source_lint {

// The text of a C++ source with its comments and the insides of its string and character
// literals blanked (line breaks kept, so offsets and line numbers stay).
std::string code_only(const std::string& text);

// 1-based line of offset at in text.
int line_of(const std::string& text, size_t at);

// The source files (.h, .cpp, .inc) of the tree below root, as paths relative to it, in the
// folders of the programs, their libraries, the tools and the tests.
std::vector<std::string> tree_sources(const std::string& root);

// Definitions in one source file of a work-file number the catalogue names: an integer
// constant (an enumerator or a constexpr or const integer) whose value is a catalogued
// number and which is named WF_..., named after the file (kMslbdl = 109 for MSLBDL), or
// passed as the file of a work-file call (wfc_..., view_read, input_read, input_each,
// dlg_read_records). The numbers are defined only in common/recfile/records/. Each finding
// is "path:line: NAME = N (FILE)".
std::vector<std::string> catalogue_redefinitions(const std::string& path, const std::string& text);

// The record layouts of header texts (common/recfile/records/*.h, common/afile/pmas.h): each
// struct whose fields are of the fixed-size integer and float types, char, or structs parsed
// before it, with array sizes of numbers or of the headers' integer constants. Methods and
// static members are passed over; a struct with a field of another type is left out.
struct layout_field {
  std::string name, type;  // type: a scalar type or a parsed struct
  size_t off = 0, size = 0;
  std::vector<size_t> dims;
};
struct record_layout {
  std::vector<layout_field> fields;
  size_t size = 0, align = 1;
};
using record_layouts = std::map<std::string, record_layout>;
record_layouts parse_layouts(const std::vector<std::string>& header_texts);

// The field that holds byte off of a record of type t ("Ec", "corr[0][1]", "head.bond" for a
// field of a nested struct), or "" when no field holds it or the one that does is unnamed
// bytes (a name beginning res_, reserved, pad or spare).
std::string named_field_at(const record_layouts& l, const std::string& t, size_t off);

// Reads by a literal byte offset of a field the record's layout names: result_at<T>(r, N),
// at<T>(r, N) and the one-letter readers F, S, B, U, I (r, N), and r.F(N) ... of a reader
// struct over a record (at_of<R>, or a struct whose first member is const R&), where the
// record's type is the one r is declared with before the call. Each finding is
// "path:line: read(r, N) reads R.field by offset".
std::vector<std::string> named_offset_reads(const std::string& path, const std::string& text, const record_layouts& l);

}  // namespace source_lint
