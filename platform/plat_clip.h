// The clipboard shared by every process of the suite.
//
// It lives in the runtime folder of the root: a lock file held while the clipboard is open,
// one file per format with its writer's process id, and a change counter that lets a waiting
// launcher notice new contents. The files are made once and then rewritten in place under
// the lock (no new file for a use); a format written part-way by a writer that was ended
// reads as none. A use (open, empty, set, close) writes the format it sets and the counter
// once each: an empty under the open is written with the set, the close or the next read.
#pragma once
#include <cstdint>
#include <string>

// Open for this process (waits briefly for another holder); false when it stays locked.
bool plat_clip_open();
void plat_clip_close();
// Remove every format. Only while open.
void plat_clip_empty();
// Plain text (CF_TEXT): bytes up to the first NUL. false when there is no text.
bool plat_clip_get_text(std::string& out);
// Put text; the writer's process id is stored beside it.
void plat_clip_set_text(const std::string& bytes);
// Process id of the writer of the current text (0 when unknown).
long plat_clip_text_owner();
// True when the clipboard holds the text bytes as this process's last set left it (after an
// empty too when emptied: no other format beside it), nobody having changed it since: putting
// it there again would change nothing. Looked at without opening the clipboard.
bool plat_clip_holds_own_text(const std::string& bytes, bool emptied);
// Bitmap (saved screen areas): 32-bit pixels, width x height. get: false when there is none.
void plat_clip_set_bitmap(int width, int height, const uint32_t* pixels);
bool plat_clip_get_bitmap(int& width, int& height, std::string& pixels);
// Process id of the writer of the current bitmap (0 when unknown).
long plat_clip_bitmap_owner();
// Counter raised by every change, once for a use's empty and set (readable without opening).
uint64_t plat_clip_sequence();
// Host path of the clipboard folder (for waiting on changes).
std::string plat_clip_dir();
