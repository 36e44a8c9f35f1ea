/*
 * Null-checked wrappers over getenv and setenv; a pointer returned earlier may go stale once
 * plat_env_set changes that variable.
 */
#include "platform/plat_env.h"

#include <cstdlib>

const char* plat_env(const char* name) { return name ? std::getenv(name) : nullptr; }

const char* plat_env_text(const char* name) {
  const char* v = plat_env(name);
  return v && *v ? v : nullptr;
}

bool plat_env_set(const char* name, const char* value) {
  return name && *name && value && setenv(name, value, 1) == 0;
}
