// Test support: a failure of the platform's script (a dialog it cannot answer, an answer left
// over) thrown as an exception, so that the test sees it where it happened.
#pragma once
#include <stdexcept>
#include <string>

#include "platform/plat_script.h"

namespace kobu_test {

struct ScriptFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

inline void throw_on_script_failure() {
  plat_set_fail_handler([](const std::string& m) { throw ScriptFailure(m); });
}

}  // namespace kobu_test
