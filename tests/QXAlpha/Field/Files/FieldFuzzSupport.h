// Shared by the fuzz targets of the field's files: the fuzz targets' work root (FuzzInput.h), which
// is also the settings folder here, where saves are kept.
#pragma once

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "tests/support/FuzzInput.h"

// The work root, set as the settings folder on the first call.
inline const std::filesystem::path& FieldFuzzRoot()
{
    static const bool bSettings = ::setenv("XDG_CONFIG_HOME", FuzzRoot().c_str(), 1) == 0;
    FuzzRequire(bSettings);
    return FuzzRoot();
}

// a_strName relative to the root, '/' between folders.
inline void WriteFuzzFile(const std::string& a_strName, const uint8_t* a_pData, size_t a_nSize)
{
    FieldFuzzRoot();
    WriteFuzzInput(a_strName, a_pData, a_nSize);
}
