/*
 * Opens a picture file by its operating-system path, made absolute before the case-insensitive
 * match.
 */
#include "orvel/Pictures/ImaPlainFile.h"

#include <filesystem>

#include "platform/win32/Win32Path.h"

CFilePtr ImaOpenPlain(const char* a_szName, const char* a_szMode)
{
    std::error_code error;
    std::filesystem::path path = std::filesystem::absolute(Win32OSName(a_szName), error);
    if (error)
        return nullptr;
    const std::string strPath = Win32FindPath(path.string());
    // Checked for reading only, since a file to write may not exist yet.
    if (a_szMode[0] == 'r' && !Win32IsRegularFile(strPath))
        return nullptr;
    return CFilePtr(Cfopen(strPath.c_str(), a_szMode));
}
