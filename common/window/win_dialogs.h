// Shared dialogs of the window layer: open-file dialog, full-width text input; and the
// dialog templates of the suite (text data in common/window/dialogs, built in).
#pragma once
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

// Register every built-in dialog template once; the message of a template that cannot be
// loaded ends the run (plat_fail), since the program would lack that dialog.
void win_dialogs_load();

// The filter text split at its separator (its last character) into description and pattern
// pairs, as the open-file dialog offers them.
std::vector<std::pair<std::string, std::string>> file_filter_split(const char* filter);

// Open-file dialog for the slot's window. 1 when a file was chosen: its full path is copied
// into folder (at most folder_size - 1 bytes); 0 when cancelled or the path does not fit.
int file_open_dlg(int slot, const char* filter, char* folder, const char* name,
                  size_t folder_size = 256);
// Dialog 101: edit text of at most n bytes into buffer (which holds n + 1 bytes); OK takes the
// edit's text, an emptied one too; the buffer is left as it was when the dialog is left
// without OK. Returns 0 after OK, 1 when the dialog was left without it (Esc, the close box or
// a right-button press).
int kanji_input(int slot, int n, char* buffer);
