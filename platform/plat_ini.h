// Private-profile files ("KOBU_3.INI" and the like): [section] key=value lines.
// Lines that are not part of a section (line 1 of KOBU_3.INI holds the installation
// location) are kept as they are when a key is written.
#pragma once
#include <string>
#include <string_view>

// Value of key in section (case-insensitive names); def when absent or the file is missing.
std::string plat_profile_get_string(std::string_view section, std::string_view key,
                                    std::string_view def, std::string_view win_file);
// Integer value as GetPrivateProfileInt reads it: leading digits (and sign); def when absent.
int plat_profile_get_int(std::string_view section, std::string_view key, int def,
                         std::string_view win_file);
// Write (or replace) key in section; creates section and file as needed. false on failure.
bool plat_profile_write_string(std::string_view section, std::string_view key,
                               std::string_view value, std::string_view win_file);
