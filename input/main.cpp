// Entry of the input program.
#include "common/window/win_slot.h"
#include "input/app/app.h"
#include "input/attr/attr.h"
#include "input/backup/backup.h"
#include "input/bind/bind.h"
#include "input/check/check.h"
#include "input/edit/edit.h"
#include "input/forms/forms.h"
#include "input/menu/menu.h"
#include "input/place/place.h"
#include "input/tables/tables.h"
#include "input/views/views.h"

// The bind calls come before win_run is given ws_main, so hooks and routines are in place when
// ws_main starts; what win_run returns becomes the exit status.
int main(int argc, char** argv) {
  kobu_input_tables_bind();
  kobu_input_forms_bind();
  menu_bind();
  views_bind();
  place_bind();
  backup_bind();
  check_bind();
  edit_bind();
  attr_bind();
  input_bind_all();
  return win_run(argc, argv, ws_main);
}
