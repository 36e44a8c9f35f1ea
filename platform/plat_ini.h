// Private-profile files ("KOBU_3.INI" and the like): [section] key=value lines.
// Lines that are not part of a section (line 1 of KOBU_3.INI holds the installation
// location) are kept as they are when a key is written. A file is always read whole; one of
// over 64 MB, or one that cannot be read to its end, is refused (never read or rewritten in part).
#pragma once
#include <string>
#include <string_view>
#include <vector>

// Value of key in section (case-insensitive names); def when absent or the file is missing
// or refused.
std::string plat_profile_get_string(std::string_view section, std::string_view key,
                                    std::string_view def, std::string_view win_file);
// Integer value as GetPrivateProfileInt reads it: leading digits (and sign), 0 when there are
// none; def when absent.
int plat_profile_get_int(std::string_view section, std::string_view key, int def,
                         std::string_view win_file);
// Write (or replace) key in section; creates section and file as needed. true when written;
// false on failure or a refused file, which is then left as it was.
bool plat_profile_write_string(std::string_view section, std::string_view key,
                               std::string_view value, std::string_view win_file);
// Several keys of one section written with one rewrite of the file, none when the file holds
// every value already. true when written (or held); false on failure or a refused file,
// which is then left as it was.
struct plat_profile_entry {
  std::string key, value;
};
bool plat_profile_write_strings(std::string_view section, const std::vector<plat_profile_entry>& entries,
                                std::string_view win_file);
