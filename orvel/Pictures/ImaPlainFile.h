// The BMP and TGA readers and writers by name open the named file itself, without the work root,
// packs or preloaded buffers: the name is taken as an operating-system path (relative names from
// the current directory, case-insensitive match as everywhere).
#pragma once

#include <memory>

#include "orvel/Files/ORVFile.h"

// The open file, or null when a file to read is not there.
[[nodiscard]] CFilePtr ImaOpenPlain(const char* a_szName, const char* a_szMode);
