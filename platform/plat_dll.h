// Loading a library of the installation folder and looking up a routine in it.
#pragma once
#include <string>

// Open the library named by a bare file name (no folder) from install_dir (Windows-style),
// matched without regard to case; a ".dll" ending also finds the same name ending in ".so".
// nullptr when there is no such library or the name holds a folder.
void* plat_dll_open(const std::string& install_dir, const std::string& name);
// Routine without arguments; nullptr when the library has none of that name.
using plat_dll_routine = void (*)();
plat_dll_routine plat_dll_routine_of(void* lib, const std::string& routine);
void plat_dll_close(void* lib);
