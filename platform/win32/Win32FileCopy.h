// Copying one file, as the update client and the updater install files. Decided here once: a copy
// never leaves a torn file. The bytes go to a temporary file beside the target, which is flushed
// and then renamed over the target, so a copy that is interrupted or fails leaves the old target
// as it was and no temporary file behind. The copy keeps the source's last-write time.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/win32/Win32Types.h"

// TRUE when the target holds the source's bytes. With a_bFailIfExists an existing target is
// left alone and the copy fails. Names are operating-system paths.
BOOL CopyFileA(const char* a_szSource, const char* a_szTarget, BOOL a_bFailIfExists);

// The same, asking a_Continue after every block with the bytes copied so far; a false answer
// abandons the copy (the target stays as it was).
BOOL CopyFileA(const char* a_szSource, const char* a_szTarget, BOOL a_bFailIfExists,
               const std::function<bool(uint64_t)>& a_Continue);
