// Pick-list popups: a drop-down list over a table of 9-byte names (combo_popup) and a list of
// the records of a numbered work file (list_popup). Each opens over a slot window at a text
// cell (8 x 16 pixels), runs its own event loop until the user confirms or leaves, writes the
// chosen entry number (from 1, 0 for none) back and disappears. One popup at a time.
//
// The popup list takes Up and Down keys and left-button presses on its lines; Enter or a
// left-button press elsewhere confirms, a right-button release or command 99 leaves, and so
// does Esc, which gives back the entry the list opened with and ends with POPUP_ESCAPED, so
// that the caller closes the list alone.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr int POPUP_ESCAPED = -27;  // the code of a popup that Esc closed
// Returns the code of the event that ended it (99 for the command, POPUP_ESCAPED for Esc).
int combo_popup(int slot, int column, int row, const char* names, int count, int16_t* selection);
// unused: not read. file: work-file number; right_column: where the list may end at the right.
int list_popup(int slot, int column, int row, const void* unused, int count, int16_t* selection,
               int file, int right_column);
// Removes the current popup, if any; returns 0.
int popup_close();

// Line of entry i (from 0) of a name table: "%3d|%*s", the name at most its 9 bytes.
std::string combo_popup_line(int i, const char* name9);
// Line of record i (from 0) of work file `file`, from the record's bytes.
std::string list_popup_line(int file, int i, const uint8_t* rec, size_t size);
// Top-left pixel of the list popup in the slot window (y from the top).
void list_popup_origin(int column, int row, int right_column, int* x, int* y);

constexpr int COMBO_POPUP_WIDTH = 132, COMBO_POPUP_HEIGHT = 120;
constexpr int LIST_POPUP_WIDTH = 61 * 8, LIST_POPUP_HEIGHT = 10 * 16;
