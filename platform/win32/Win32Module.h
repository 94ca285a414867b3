// Module loading by path and entry lookup by decorated name, over dlopen and dlsym.
//
// Where Windows and Linux differ, decided here once:
// - `\` in a module path becomes `/`; a path ending in ".dll" (any case) names `lib<Name>.so` in the
//   same folder ("Drv\OrvD3DDrv.dll" is "Drv/libOrvD3DDrv.so").
// - A path not starting with `/` is relative to the running program's directory, never to the
//   current directory, and never searched for on the library path.
// - A stdcall-decorated entry name ("_Name@8") is the plain extern "C" symbol "Name": one leading
//   `_` and a trailing `@digits` are dropped.
// Modules are loaded with every symbol resolved at once and kept local to the module.
#pragma once

#include "platform/win32/Win32ProgramDirectory.h"

#include <string>

using ModuleHandle = void*;

// The file a module path names on Linux (rules above).
std::string MapModulePath(const char* a_szPath);

// The ELF symbol a decorated entry name stands for.
std::string MapEntryName(const char* a_szDecoratedName);

// Loads the module; null when it does not load. Each load counts: the module stays mapped until it
// has been freed as often as it was loaded.
ModuleHandle LoadModule(const char* a_szPath);

// The address of the entry, or null when the module (or the handle) has none.
void* GetModuleEntry(ModuleHandle a_hModule, const char* a_szDecoratedName);

// Gives back one load of the module; a null handle is ignored.
void FreeModule(ModuleHandle a_hModule);

// Why the last failed LoadModule or GetModuleEntry of this thread failed.
const char* GetModuleError();
