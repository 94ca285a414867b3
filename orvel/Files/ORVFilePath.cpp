/*
 * Joins engine file names to a root, applies the case-insensitive match and reports failures as
 * SystemError. ORVCheckNameInsideRoot is the throwing form of ORVNameLeavesRoot, which judges the
 * text of the name alone and does not touch the disk.
 */
#include "orvel/Files/ORVFilePath.h"

#include "orvel/Files/ORVFile.h"
#include "platform/pivrel/Exception.h"
#include "platform/win32/Win32Path.h"

#include <cstring>

void ORVThrowOpenError(const char* a_szName)
{
    SystemError error;
    error.PushMessagef("File Open Error : %s", a_szName);
    throw error;
}

std::string ORVComposePath(std::string_view a_Root, std::string_view a_Name, const char* a_szCaller)
{
    const std::string strPath = Win32JoinRoot(a_Root, a_Name);
    if (strPath.size() >= static_cast<size_t>(ORV_MAX_PATH)) {
        SystemError error;
        error.PushMessagef("File Open Error : %s", a_szCaller);
        error.PushMessagef("Path Too Long : %s", strPath.c_str());
        throw error;
    }
    return Win32FindPath(strPath);
}

bool ORVIsReadOnlyMode(const char* a_szMode)
{
    // The plus sign may stand anywhere in the mode: "rb" passes, while "r+b" and "rb+" do not.
    return a_szMode != nullptr && a_szMode[0] == 'r' && std::strchr(a_szMode, '+') == nullptr;
}

bool ORVNameLeavesRoot(std::string_view a_Name)
{
    int nDepth = 0;
    size_t nPos = 0;
    while (nPos <= a_Name.size()) {
        size_t nEnd = a_Name.find_first_of("\\/", nPos);
        if (nEnd == std::string_view::npos)
            nEnd = a_Name.size();
        const std::string_view component = a_Name.substr(nPos, nEnd - nPos);
        if (component == "..") {
            // For "a\..\..\b" the depth goes 1, 0, -1, so the second ".." reports the climb at
            // once; the folder after it cannot make up for it.
            if (--nDepth < 0)
                return true;
        } else if (!component.empty() && component != ".") {
            ++nDepth;
        }
        nPos = nEnd + 1;
    }
    return false;
}

void ORVCheckNameInsideRoot(const char* a_szName)
{
    if (Win32IsAbsoluteName(a_szName) || !ORVNameLeavesRoot(a_szName))
        return;
    SystemError error;
    error.PushMessagef("File Open Error : %s", a_szName);
    error.PushMessage("Name Leaves Its Root");
    throw error;
}
