// The installed version: one text for the whole suite, kept in the installation folder as
// line 1 of VERSION.DAT. The version-up installer stores it; every program reads it, shows it
// in window titles and on pages and stamps it into the model (RCNT, CCPM). An installation
// without the file runs the version of the programs themselves, KOBU_VERSION_TEXT, which lies
// above every threshold of the migration of older projects, so a project saved by this
// release runs no version step.
#pragma once
#include <string>
#include <string_view>

constexpr const char KOBU_VERSION_TEXT[] = "3.10";
// The file of the installation folder that holds the installed version.
constexpr const char KOBU_VERSION_FILE[] = "VERSION.DAT";
// Longest version text: the field the model stamps it into.
constexpr size_t KOBU_VERSION_MAX = 7;

// True for a version text the store accepts: 1 to 7 characters, digits with at most one
// point between them ("3.10").
bool version_text_valid(std::string_view text);
// The installed version text (the settings chain read first): the store's line 1, or
// KOBU_VERSION_TEXT when the installation has no store, holds no valid text there or one
// below KOBU_VERSION_TEXT.
std::string installed_version_text();
// The installed version text read as a decimal number.
double installed_version();
// Stores text as the installed version (written whole through a synced temporary file).
// 1 when it is stored, 0 when the text is no version text or the file cannot be written.
int version_store(std::string_view text);
