// Registry values, kept in a small store of files. The game keeps its settings (and the updater
// the install directory) as values of one key under HKEY_LOCAL_MACHINE; here every key is a
// folder and every value a file holding its bytes exactly:
//   $XDG_CONFIG_HOME/KestaRunel/<key path>/<value name>   (~/.config when XDG_CONFIG_HOME is unset)
// Decided here once:
// - The store holds the one root HKEY_LOCAL_MACHINE; key paths are relative to it and split at
//   backslashes into nested folders. Names are kept as given (case included); bytes outside
//   [A-Za-z0-9 _.-], a leading '.', and empty, "." or ".." components are written as %XX, so no
//   name can leave the store or clash with its temporary files.
// - Value types are not kept: every value reads back as REG_BINARY (the game never tests them).
// - A write goes to a temporary file that is flushed to disk and then renamed over the value, so
//   a crash leaves either the old or the new value, never a torn one. An empty folder where the
//   value's file belongs is removed first; a folder with anything in it makes the write fail.
// - A value that is no regular file (a folder, a FIFO) reads as missing.
#pragma once

#include <cstdint>
#include <string>

struct Win32RegistryKey;
using HKEY = Win32RegistryKey*;

using LSTATUS = int32_t;
constexpr LSTATUS ERROR_SUCCESS = 0;
constexpr LSTATUS ERROR_FILE_NOT_FOUND = 2;
constexpr LSTATUS ERROR_ACCESS_DENIED = 5;
constexpr LSTATUS ERROR_INVALID_HANDLE = 6;
constexpr LSTATUS ERROR_INVALID_PARAMETER = 87;
constexpr LSTATUS ERROR_MORE_DATA = 234;

constexpr uint32_t REG_BINARY = 3;

// The folder of the store, ending with '/'.
std::string GetRegistryStoreDirectory();
// The file of a value in the store (whether it exists or not).
std::string GetRegistryValuePath(const char* a_szKeyPath, const char* a_szValueName);

// Opens an existing key of HKEY_LOCAL_MACHINE: ERROR_FILE_NOT_FOUND when there is none.
LSTATUS RegOpenKeyEx(const char* a_szKeyPath, HKEY* a_phKey);
// Opens the key, creating it and the keys above it when missing.
LSTATUS RegCreateKeyEx(const char* a_szKeyPath, HKEY* a_phKey);
LSTATUS RegCloseKey(HKEY a_hKey);

// Reads a value into a_pData, whose size *a_pnSize gives; on success *a_pnSize is the value's
// size and the bytes after it are left as they were. A value longer than the buffer gives
// ERROR_MORE_DATA with its size in *a_pnSize and nothing copied. a_pnType may be null.
LSTATUS RegQueryValueEx(HKEY a_hKey, const char* a_szValueName, uint32_t* a_pnType, void* a_pData, uint32_t* a_pnSize);
// Replaces the value with the bytes given (atomically, see above).
LSTATUS RegSetValueEx(HKEY a_hKey, const char* a_szValueName, uint32_t a_nType, const void* a_pData, uint32_t a_nSize);
