// The window layer's run state lives in the file that uses it; win_reset (win_slot.h) puts
// all of it back through these, so that a test starts from the state of a fresh process.
#pragma once

void popup_state_reset();   // dlg_popup.cpp: the open popup list, forgotten without drawing
void cursor_state_reset();  // win_proc.cpp: the cursor cursor_wait(0) gives back
