// The output selection dialog "OUTDLG" (出力選択): nine tab pages of item check boxes, the
// destination (display, printer, submission print), the print options, the figure option
// dialogs and the frame-line and storey choices of the printed figures. Its templates are
// made here from the item table. The choice lives in view().sel while the dialog is closed.
#pragma once
#include <string>
#include <vector>

// Runs the dialog: 1 when it ended with OK or 提出用出力 (the display's windows opened, or
// `selected` of the items set for a print with view().sel.destination 1006 or 1403), 0 for
// Cancel. *count gets the selected-item count of a print (0 otherwise).
int outsel_dialog(int* count);
// The help context of a control of the dialog for F1: its id, or the first item check box's
// for every item check box.
int outsel_help_context(int id);
// Frame command 出力選択: the dialog, then the print run it chose.
void outsel_run();
// The print run to `destination`, then what it did said in the status bar and, when it wrote
// a document or failed, in a message box (the document's path as the programs name it and
// on this computer).
void outsel_print(int destination);

// The frame-line or storey choice (dialogs SELRMN, SELRMN1, SELDKI) over rows of names and
// flags: what its buttons do to the working flags.
struct choice_rows {
  std::vector<std::string> names;  // row names (CP932)
  std::vector<int> flags;          // working flags, 1 chosen
};
// "<- 追加" with the entry text of the offered list: the first row whose name equals it in its
// first 5 characters becomes chosen. false when no row matches.
bool choice_add(choice_rows& c, const std::string& entry);
// "削除 ->": the first chosen row of that name is no longer chosen.
bool choice_remove(choice_rows& c, const std::string& entry);
// The names of the chosen (1) or offered (0) rows, in row order.
std::vector<std::string> choice_list(const choice_rows& c, int chosen);

// Binds the dialog into the frame's menu (view().hooks.selection_dialog).
void outsel_bind();
