// The forms of the roof program on the form host: the main form "屋根配置入力" (TForm1) over
// the roof editor, the check result window (Tdchk), the monitor (TMoni) and the dialog forms
// of the roof input. The forms only forward their controls' events to the editor and show
// its state (roof/input/editor.h); the monitor's state and drawing are roof/monitor's.
#pragma once
#include "toolkit/forms/form.h"
#include "roof/input/editor.h"
#include "roof/monitor/monitor.h"

// Makes the seven forms in the program's order; the main form's creation runs the start-up
// (settings chain, model, lists and roof data, the first storey).
void roof_make_forms(fh::app& a);
// Forgets the forms of an earlier run (roof_make_forms starts with it).
void roof_forms_reset();
// The program: the forms made and run; the process's exit code.
int roof_program();
// The editor of the main form (tests); null while the main form does not exist.
roof_editor* roof_main_editor();
// The monitor's state (tests); null while the monitor does not exist.
moni_state* roof_monitor();
