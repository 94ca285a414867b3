#include "tests/support/FuzzInput.h"

#include <cstdio>
#include <string>

#include "orvel/Files/ORVFile.h"

const std::filesystem::path& FuzzRoot()
{
    static const std::filesystem::path root = [] {
        std::string strTemplate = (std::filesystem::temp_directory_path() / "krfuzzXXXXXX").string();
        FuzzRequire(::mkdtemp(strTemplate.data()) != nullptr);
        ORVSetRoots("", (strTemplate + "/").c_str());
        return std::filesystem::path(strTemplate);
    }();
    return root;
}

std::filesystem::path WriteFuzzInput(const std::filesystem::path& a_Name, const uint8_t* a_pData, size_t a_nSize)
{
    const std::filesystem::path path = FuzzRoot() / a_Name;
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    std::FILE* pFile = std::fopen(path.c_str(), "wb");
    FuzzRequire(pFile != nullptr);
    const bool bWritten = std::fwrite(a_pData, 1, a_nSize, pFile) == a_nSize;
    FuzzRequire(std::fclose(pFile) == 0 && bWritten);
    return path;
}
