// Roof wind-data dialog (133) and the CAD import dialogs (134 DXF, 135 ftd/fx), which hand
// their settings to the program's import hooks; and the import progress list.
#pragma once
#include <cstdint>

#include "common/recfile/records/import.h"
#include "toolkit/plat_window.h"

// Dialog 133 on the caller's four texts of at least 8 bytes each: roof wind-receiving area
// in X and in Y, roof wind force coefficient in X and in Y. OK stores each edit (at most 7
// bytes); Cancel turns the first text into "cancel" and keeps the others. Returns 0.
int yane_dlg(char* texts[4]);

// Dialog 134: one DXF file per storey and the source layers, handed to hook_dxf_import. The
// layer boxes offer the layers of the first storey's file by name (hook_dxf_layers) once its
// path names a file. Returns 0.
int dxf_dlg();
// Dialog 135: an ftd or fx file and the member settings, handed to hook_ftd_import.
// Returns 0.
int ftd_dlg();

// Adds a line to the progress list of the open DXF import dialog: the new line's index,
// -1 when that dialog is not open.
int import_log_add(const char* text);

// Window handle kept in slot n (0-12); 0 for a free slot or another number.
plat_hwnd win_handle(int n);
