// The viewer program's body and the bindings of its parts.
#pragma once

// Binds the list builders, the page engine and the figure routines that are part of this
// build into view() (after view_reset).
void view_bind();
// The viewer's own run-script actions: open ITEM, print tab|submission ITEM ..., dump FILE.
void view_script_verbs();
// The viewer's whole run state afresh: the job, the items and the values lists leave
// (view_reset), the print job (prn_reset), and the frame with its item windows (frame_reset).
void viewer_reset();
// Main routine: start-up, the frame and its message loop, the release. 0.
int view_main(const char* cmd_line);
