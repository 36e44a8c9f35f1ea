// A loaded project for the CAD import tests, with the import's log lines (UTF-8).
#pragma once
#include <string>
#include <vector>

#include "input/import/import_log.h"
#include "input/shell/shell.h"
#include "tests/input/edit/edit_fixture.h"

class CadImport : public Edit {
 protected:
  std::vector<std::string> log;
  // A fresh log that the import writes into.
  import_log_fn log_sink() {
    log.clear();
    return [this](const std::string& l) { log.push_back(plat_cp932_to_utf8(l)); };
  }
  bool logged(const std::string& text) const {
    for (const std::string& l : log)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
  // The model saved and the project loaded again, as the next session sees it.
  void save_and_reload() {
    ASSERT_EQ(model_save(), 0);
    reload();
  }
  int32_t slot_at(kobu_test::cell c, uint32_t flag, int slot) {
    const idseg_rec& id = cell_at(c);
    return id.flags & flag ? g_model.wseg[id.index].slot[slot] : 0;
  }
};
