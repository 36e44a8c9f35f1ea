// Transfer dialogs of the window layer: copy list and master files from another project into
// the current one (dialog 124), copy the current project's masters into a standard master set
// (dialog 125), and choose a standard master set (dialog 126). Copies go through the
// program's file-copy hook.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/recfile/records/limits.h"

constexpr size_t PROJECT_NAME_SLOT = 130;   // bytes of one name slot
constexpr int MASTER_SET_COUNT = PROJECT_MASTER_LAST - PROJECT_MASTER_FIRST + 1;  // sets 1 to 5

// Name of a project or master set: the name field of record 0 of the WKIBO.DAT at path,
// read straight from the file. false (name emptied) when the file cannot be opened; true
// with an empty name when it opens but holds no WKIBO record of the right size. The header's
// count is not required: the file of the open project may not have had it written yet. The name is
// bounded by its field and never ends in half a double-byte character.
bool wkibo_name_read(const std::string& path, std::string& name, bool* readable = nullptr);

// Looks through the project folders PROJECT_FIRST to PROJECT_LAST (1 to 300) of the data root
// (the settings are read again): flags[n-1] = 1 and names[n-1] the project's name when its
// WKIBO.DAT opens, else flags[n-1] = 0. Returns the number of projects found.
int project_name_scan(uint8_t* flags, char (*names)[PROJECT_NAME_SLOT]);

// Dialog 124 "リスト転送"; returns 0.
int list_copy_dlg();
// Dialog 125 "マスター転送"; returns 0.
int master_copy_dlg();
// Dialog 126 "標準マスター選択": the chosen set 1 to 5, or -1 when cancelled.
int master_select_dlg();
