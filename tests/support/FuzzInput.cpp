#include "tests/support/FuzzInput.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "orvel/Files/ORVFile.h"
#include "platform/win32/Win32MessageBox.h"

const std::filesystem::path& FuzzRoot()
{
    // Never destroyed: the exit handler below still needs it.
    static const std::filesystem::path* pRoot = [] {
        std::string strTemplate = (std::filesystem::temp_directory_path() / "krfuzzXXXXXX").string();
        FuzzRequire(::mkdtemp(strTemplate.data()) != nullptr);
        ORVSetRoots("", (strTemplate + "/").c_str());
        // Gone when the run ends; a run that crashes leaves it for a look at what the input made.
        std::atexit([] {
            std::error_code error;
            std::filesystem::remove_all(FuzzRoot(), error);
        });
        return new std::filesystem::path(strTemplate);
    }();
    return *pRoot;
}

std::filesystem::path WriteFuzzInput(const std::filesystem::path& a_Name, const uint8_t* a_pData, size_t a_nSize)
{
    const std::filesystem::path path = FuzzRoot() / a_Name;
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    std::FILE* pFile = std::fopen(path.c_str(), "wb");
    FuzzRequire(pFile != nullptr);
    // An empty input may come without a buffer, which fwrite must not be given.
    const bool bWritten = a_nSize == 0 || std::fwrite(a_pData, 1, a_nSize, pFile) == a_nSize;
    FuzzRequire(std::fclose(pFile) == 0 && bWritten);
    return path;
}

void FuzzCatchCriticalErrors()
{
    SetMessageBoxSink([](const char* a_szCaption, const char*, uint32_t) {
        if (std::strstr(a_szCaption, " - Critical") != nullptr)
            throw FuzzCriticalError{};
        return IDOK;
    });
}
