// Lints of the source tree: rules a compiler cannot see, read from the sources as text.
#pragma once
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

}  // namespace source_lint
