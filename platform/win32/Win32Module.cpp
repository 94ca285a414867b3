/*
 * Turns Windows-style module paths and decorated entry names into what dlopen and dlsym expect.
 * LoadModule and GetModuleEntry each pass their argument through a mapping function before the
 * lookup. When one of them fails, the reason goes into a string of the calling thread, which a
 * later success does not clear, so GetModuleError tells something only after a null result.
 */
#include "platform/win32/Win32Module.h"

#include "platform/win32/Win32Path.h"

#include <dlfcn.h>

#include <cctype>

namespace {

thread_local std::string t_strModuleError;

void KeepDlError(const char* a_szWhat)
{
    // dlerror hands out a message once and then forgets it, so the text is copied here; a_szWhat
    // is used when it has none.
    const char* szError = dlerror();
    t_strModuleError = szError != nullptr ? szError : a_szWhat;
}

bool EndsWithDll(const std::string& a_strPath)
{
    if (a_strPath.size() < 4)
        return false;
    const char* szExt = a_strPath.c_str() + a_strPath.size() - 4;
    return szExt[0] == '.' && std::tolower(static_cast<unsigned char>(szExt[1])) == 'd' &&
           std::tolower(static_cast<unsigned char>(szExt[2])) == 'l' &&
           std::tolower(static_cast<unsigned char>(szExt[3])) == 'l';
}

}  // namespace

std::string MapModulePath(const char* a_szPath)
{
    std::string strPath = Win32Slashes(a_szPath != nullptr ? a_szPath : "");
    if (EndsWithDll(strPath)) {
        // For "Drv/OrvD3DDrv.dll" (17 characters) nFile is 4 and the name takes 17 - 4 - 4 = 9
        // characters, "OrvD3DDrv".
        const size_t nFile = strPath.rfind('/') + 1;  // npos + 1 is 0: no folder
        const std::string strName = strPath.substr(nFile, strPath.size() - 4 - nFile);
        strPath = strPath.substr(0, nFile) + "lib" + strName + ".so";
    }
    if (strPath.empty() || strPath[0] != '/')
        strPath = GetProgramDirectory() + strPath;
    return strPath;
}

std::string MapEntryName(const char* a_szDecoratedName)
{
    std::string strName = a_szDecoratedName != nullptr ? a_szDecoratedName : "";
    if (!strName.empty() && strName[0] == '_')
        strName.erase(0, 1);
    const size_t nAt = strName.rfind('@');
    // "Name@" and "Name@x" stay whole; only an '@' followed by nothing but digits is cut off.
    if (nAt != std::string::npos && nAt + 1 < strName.size() &&
        strName.find_first_not_of("0123456789", nAt + 1) == std::string::npos)
        strName.erase(nAt);
    return strName;
}

ModuleHandle LoadModule(const char* a_szPath)
{
    const std::string strPath = MapModulePath(a_szPath);
    ModuleHandle hModule = dlopen(strPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (hModule == nullptr)
        KeepDlError("cannot load module");
    return hModule;
}

void* GetModuleEntry(ModuleHandle a_hModule, const char* a_szDecoratedName)
{
    // dlsym with a null handle would search every loaded library.
    if (a_hModule == nullptr) {
        t_strModuleError = "no module";
        return nullptr;
    }
    // Clears an older message, so that KeepDlError cannot report it for this lookup.
    dlerror();
    void* pEntry = dlsym(a_hModule, MapEntryName(a_szDecoratedName).c_str());
    if (pEntry == nullptr)
        KeepDlError("entry not found");
    return pEntry;
}

void FreeModule(ModuleHandle a_hModule)
{
    if (a_hModule != nullptr)
        dlclose(a_hModule);
}

const char* GetModuleError()
{
    // The pointer holds until the next failure on this thread assigns the string again.
    return t_strModuleError.c_str();
}
