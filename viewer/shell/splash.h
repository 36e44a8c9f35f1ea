// The viewer's start-up splash "TITLE", shown while the items are prepared (the version, the
// item being prepared and a progress bar), and its about box "ABOUT" (the version and OK).
#pragma once

enum { SPLASH_ID_COUNT = 1401, SPLASH_ID_VERSION = 1432, SPLASH_ID_PROGRESS = 1434 };

class dlg_box;

// The splash for a bar of total steps. The counter shows the item being prepared; each step
// moves the bar on by one. Without an open splash they do nothing.
void splash_open(int total);
void splash_count(int item);
void splash_step();
void splash_close();
// The open splash (tests), null when none.
const dlg_box* splash_box();
// The about box, modal: left by OK, Esc and its close box. The button that ended it.
int about_dialog();
