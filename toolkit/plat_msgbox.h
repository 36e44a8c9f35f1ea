// Message boxes of the platform stand-in.
#pragma once

enum {
  PLAT_MB_OK = 0x0, PLAT_MB_OKCANCEL = 0x1, PLAT_MB_ABORTRETRYIGNORE = 0x2,
  PLAT_MB_YESNOCANCEL = 0x3, PLAT_MB_YESNO = 0x4,
  PLAT_MB_ICONERROR = 0x10, PLAT_MB_ICONQUESTION = 0x20, PLAT_MB_ICONEXCLAMATION = 0x30,
  PLAT_MB_ICONINFORMATION = 0x40,
  PLAT_MB_TASKMODAL = 0x2000, PLAT_MB_SYSTEMMODAL = 0x1000,
};
enum {
  PLAT_IDOK = 1, PLAT_IDCANCEL = 2, PLAT_IDABORT = 3, PLAT_IDRETRY = 4, PLAT_IDIGNORE = 5,
  PLAT_IDYES = 6, PLAT_IDNO = 7
};

// Show a box (texts CP932) and return the button pressed. In a headless run the answer is the
// script's next "answer" action (ok, cancel, yes, no, abort, retry, ignore); the box is recorded as "mbox <caption> | <text>".
int plat_message_box(const char* text, const char* caption, unsigned type);

// A backend (the X11 display) can take over message boxes.
using plat_msgbox_fn = int (*)(const char* text, const char* caption, unsigned type);
void plat_set_msgbox_backend(plat_msgbox_fn fn);
