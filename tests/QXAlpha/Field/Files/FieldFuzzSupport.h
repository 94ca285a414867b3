// Shared by the fuzz targets of the field's files: a work root of their own in a temporary folder,
// which is also the settings folder, and the fuzzer's bytes written there as a file.
#pragma once

#include "orvel/Files/ORVFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <stdlib.h>

inline const std::filesystem::path& FuzzRoot()
{
    static const std::filesystem::path root = [] {
        std::string strTemplate = (std::filesystem::temp_directory_path() / "krfieldfuzzXXXXXX").string();
        if (::mkdtemp(strTemplate.data()) == nullptr)
            std::abort();
        ORVSetRoots("", (strTemplate + "/").c_str());
        ::setenv("XDG_CONFIG_HOME", strTemplate.c_str(), 1);
        return std::filesystem::path(strTemplate);
    }();
    return root;
}

// a_strName relative to the root, '/' between folders.
inline void WriteFuzzFile(const std::string& a_strName, const uint8_t* a_pData, size_t a_nSize)
{
    const std::filesystem::path path = FuzzRoot() / a_strName;
    std::filesystem::create_directories(path.parent_path());
    std::FILE* pFile = std::fopen(path.c_str(), "wb");
    if (pFile == nullptr)
        std::abort();
    if (a_nSize > 0)
        std::fwrite(a_pData, 1, a_nSize, pFile);
    std::fclose(pFile);
}
