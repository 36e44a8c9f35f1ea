// The process environment: the one place that reads or sets it. Every setting the suite takes
// from the environment (the root folder, run scripts, the display, logs and traces, the
// shared folder of the updater, the legacy folder and colour variables) is read here.
#pragma once

// The value of the variable, nullptr when it is not set (an empty value is returned as it is).
const char* plat_env(const char* name);
// The value of the variable when it is set and not empty, nullptr otherwise.
const char* plat_env_text(const char* name);
// Sets the variable for this process and the programs it starts; false when it cannot be set.
bool plat_env_set(const char* name, const char* value);
