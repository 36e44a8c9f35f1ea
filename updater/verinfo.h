// The version information list of a file, as the version conflict dialog shows it for the
// existing file and for the new one.
//
// The suite's files carry no version resource; what is known of a file is gathered from the
// release and the installation instead: its version from the version file (kobupatch.VER, the
// release's for a new file, the installation's copy for an installed one), the product
// version from the information file (the release's version text) or the installed version,
// the item's label in the information file, the file's name and type (from its first bytes:
// an ELF program or library), and its last-write time. What nothing knows (company,
// copyright, trademarks, builds, comments) shows "Unknown", as a missing key does.
#pragma once
#include <string>
#include <vector>

class dlg_box;

struct ver_file_facts {
  std::string path;             // host path of the file; "" or missing: no information
  std::string version;          // from the version file; "": no fixed information
  std::string product_version;  // the release's or the installed version text
  std::string label;            // the item's label in the information file (CP932)
  std::string name;             // the destination name the information file gives (CP932)
};

// The lines of the list ("label:\tvalue", CP932): none when the file cannot be read, the one
// line "Version information is not available." without a version, otherwise file version,
// product version, file flags, operating system, file type, language, the twelve string
// values and the last-write time.
std::vector<std::string> ver_info_lines(const ver_file_facts& f);

// The labels' tab stop in dialog units: the widest label with its colon, plus 6.
int ver_info_tab_stop(const dlg_box& b);

// Fills list `list` of the dialog with the lines (the list emptied first, its tab stop set):
// 1 when version information was listed, 0 otherwise.
int ver_info_list(const ver_file_facts& f, dlg_box& b, int list);
