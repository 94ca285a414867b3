/*
 * Keeps registry keys as folders and values as files below one per-user store folder. KeyDirectory
 * and SafeComponent turn key and value names into paths, and the Reg functions work on those
 * paths, reporting failures as status codes. An open key is a heap object that holds just its
 * folder's path, so it keeps no descriptor open, and later calls meet the folder as it is then.
 * Values and subkeys of a key share one folder and therefore one set of names. Reading fills the
 * caller's buffer only from a complete value, and writing goes through a temporary file in the
 * same folder.
 */
#include "platform/win32/Win32Registry.h"

#include "platform/win32/Win32Path.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

struct Win32RegistryKey {
    std::string strDirectory;  // ends with '/'
};

namespace {

constexpr const char* kStoreFolder = "KestaRunel/";

bool IsPlainNameByte(unsigned char a_c)
{
    return (a_c >= 'A' && a_c <= 'Z') || (a_c >= 'a' && a_c <= 'z') || (a_c >= '0' && a_c <= '9') || a_c == ' ' ||
           a_c == '_' || a_c == '.' || a_c == '-';
}

// One path component that cannot leave its folder: ".", ".." and empty names are encoded whole.
std::string SafeComponent(const std::string& a_strName)
{
    // Dots are plain bytes except in first place, so ".." needs this flag to become "%2E%2E"; ".x"
    // becomes "%2Ex".
    const bool bEncodeAll = a_strName.empty() || a_strName == "." || a_strName == "..";
    // No other name encodes to a lone "%", since each encoded byte has two hex digits after it and
    // '%' itself becomes "%25".
    if (a_strName.empty())
        return "%";
    std::string strSafe;
    for (size_t i = 0; i < a_strName.size(); ++i) {
        const auto c = static_cast<unsigned char>(a_strName[i]);
        if (!bEncodeAll && IsPlainNameByte(c) && !(i == 0 && c == '.')) {
            strSafe += static_cast<char>(c);
        } else {
            char szHex[4];
            // Four bytes hold '%', two digits and the terminator; the unsigned c keeps the value
            // within two digits.
            std::snprintf(szHex, sizeof szHex, "%%%02X", c);
            strSafe += szHex;
        }
    }
    return strSafe;
}

std::string KeyDirectory(const char* a_szKeyPath)
{
    // A null or empty key path leaves the store folder itself. "A\\B" with a doubled backslash
    // gives "A/B/" below it, the same key as with a single one.
    std::string strDirectory = GetRegistryStoreDirectory();
    const std::string strKeyPath = a_szKeyPath != nullptr ? a_szKeyPath : "";
    size_t nStart = 0;
    while (nStart <= strKeyPath.size()) {
        size_t nEnd = strKeyPath.find('\\', nStart);
        if (nEnd == std::string::npos)
            nEnd = strKeyPath.size();
        const std::string strPart = strKeyPath.substr(nStart, nEnd - nStart);
        // Leading, trailing and doubled backslashes name no key of their own.
        if (!strPart.empty())
            strDirectory += SafeComponent(strPart) + "/";
        nStart = nEnd + 1;
    }
    return strDirectory;
}

bool MakeDirectories(const std::string& a_strDirectory)
{
    // Makes each prefix that ends before a slash: "/a/b/" makes "/a", then "/a/b". The last folder
    // is made only because the path ends with '/', as KeyDirectory's results do. The search starts
    // at 1 to skip the root.
    for (size_t nSlash = a_strDirectory.find('/', 1); nSlash != std::string::npos;
         nSlash = a_strDirectory.find('/', nSlash + 1)) {
        const std::string strPart = a_strDirectory.substr(0, nSlash);
        if (mkdir(strPart.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    // EEXIST is also reported for a plain file of that name, so the finished path is tested for
    // being a folder.
    struct stat info {};
    return stat(a_strDirectory.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

LSTATUS StatusOf(int a_nErrno)
{
    switch (a_nErrno) {
    case ENOENT:
    case ENOTDIR:
        return ERROR_FILE_NOT_FOUND;
    default:
        return ERROR_ACCESS_DENIED;
    }
}

// Closes its descriptor on every return path; -1 means it owns none.
struct TFd {
    int fd = -1;
    ~TFd()
    {
        if (fd >= 0)
            close(fd);
    }
};

bool WriteAll(int a_fd, const void* a_pData, size_t a_nSize)
{
    const auto* p = static_cast<const char*>(a_pData);
    // write may take fewer bytes than asked, so the rest is offered again. A size of 0 succeeds
    // without touching a_pData, which may then be null. A result of 0 counts as failure, so the
    // loop cannot spin.
    while (a_nSize > 0) {
        const ssize_t n = write(a_fd, p, a_nSize);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        a_nSize -= static_cast<size_t>(n);
    }
    return true;
}

// An empty folder in the value's place holds nothing and gives way; one with files in it stays.
bool ReplaceWith(const std::string& a_strTemp, const std::string& a_strPath)
{
    if (rename(a_strTemp.c_str(), a_strPath.c_str()) == 0)
        return true;
    // rename gives EISDIR when a file is to replace a folder. rmdir removes only an empty folder,
    // so a subkey with contents survives and the write fails.
    return errno == EISDIR && rmdir(a_strPath.c_str()) == 0 && rename(a_strTemp.c_str(), a_strPath.c_str()) == 0;
}

}  // namespace

std::string GetRegistryStoreDirectory()
{
    std::string strBase;
    const char* szConfig = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is to be ignored.
    if (szConfig != nullptr && szConfig[0] == '/') {
        strBase = szConfig;
    } else {
        const char* szHome = std::getenv("HOME");
        // Without an absolute HOME the user database supplies the home directory, and "/tmp"
        // serves when it has no entry for the user.
        if (szHome == nullptr || szHome[0] != '/') {
            const passwd* pUser = getpwuid(getuid());
            szHome = pUser != nullptr ? pUser->pw_dir : "/tmp";
        }
        strBase = std::string(szHome) + "/.config";
    }
    if (strBase.back() != '/')
        strBase += '/';
    return strBase + kStoreFolder;
}

std::string GetRegistryValuePath(const char* a_szKeyPath, const char* a_szValueName)
{
    return KeyDirectory(a_szKeyPath) + SafeComponent(a_szValueName != nullptr ? a_szValueName : "");
}

LSTATUS RegOpenKeyEx(const char* a_szKeyPath, HKEY* a_phKey)
{
    if (a_phKey == nullptr)
        return ERROR_INVALID_PARAMETER;
    *a_phKey = nullptr;
    // The caller's handle is already null here, so each failure below leaves it null.
    const std::string strDirectory = KeyDirectory(a_szKeyPath);
    struct stat info {};
    if (stat(strDirectory.c_str(), &info) != 0)
        return StatusOf(errno);
    if (!S_ISDIR(info.st_mode))
        return ERROR_FILE_NOT_FOUND;
    *a_phKey = new Win32RegistryKey{strDirectory};  // owned by the caller until RegCloseKey
    return ERROR_SUCCESS;
}

LSTATUS RegCreateKeyEx(const char* a_szKeyPath, HKEY* a_phKey)
{
    if (a_phKey == nullptr)
        return ERROR_INVALID_PARAMETER;
    *a_phKey = nullptr;
    if (!MakeDirectories(KeyDirectory(a_szKeyPath)))
        return ERROR_ACCESS_DENIED;
    return RegOpenKeyEx(a_szKeyPath, a_phKey);
}

LSTATUS RegCloseKey(HKEY a_hKey)
{
    if (a_hKey == nullptr)
        return ERROR_INVALID_HANDLE;
    // The handle is the object itself and must not be used or closed again after this.
    delete a_hKey;
    return ERROR_SUCCESS;
}

LSTATUS RegQueryValueEx(HKEY a_hKey, const char* a_szValueName, uint32_t* a_pnType, void* a_pData, uint32_t* a_pnSize)
{
    if (a_hKey == nullptr)
        return ERROR_INVALID_HANDLE;
    // A null buffer with size 0 is allowed and asks for the size: an empty value succeeds, a
    // longer one gives ERROR_MORE_DATA.
    if (a_pnSize == nullptr || (a_pData == nullptr && *a_pnSize != 0))
        return ERROR_INVALID_PARAMETER;
    const std::string strPath = a_hKey->strDirectory + SafeComponent(a_szValueName != nullptr ? a_szValueName : "");
    // A value that is no regular file (a FIFO would block the open for ever) is not there.
    TFd file;
    uint64_t nFileSize = 0;
    file.fd = Win32OpenRegularFile(strPath, O_RDONLY, &nFileSize);
    if (file.fd < 0)
        return StatusOf(errno);
    // With a 10-byte value and a 4-byte buffer, *a_pnSize becomes 10 and the caller can retry with
    // enough room. Sizes beyond 32 bits are reported as UINT32_MAX.
    if (nFileSize > *a_pnSize) {
        *a_pnSize = nFileSize > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(nFileSize);
        return ERROR_MORE_DATA;
    }
    // Read into a buffer one byte larger, so that a value grown since it was measured is still seen as too
    // long, and the caller's buffer is touched only by a complete value.
    std::vector<char> buffer(static_cast<size_t>(*a_pnSize) + 1);
    size_t nRead = 0;
    // Stops at the end of the file or when the extra byte is filled, which shows that the value is
    // too long.
    while (nRead < buffer.size()) {
        const ssize_t n = read(file.fd, buffer.data() + nRead, buffer.size() - nRead);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return ERROR_ACCESS_DENIED;
        if (n == 0)
            break;
        nRead += static_cast<size_t>(n);
    }
    if (nRead > *a_pnSize)
        return ERROR_MORE_DATA;
    // a_pData may be null when nothing was read, and memcpy must not be given a null pointer.
    if (nRead > 0)
        std::memcpy(a_pData, buffer.data(), nRead);
    *a_pnSize = static_cast<uint32_t>(nRead);
    if (a_pnType != nullptr)
        *a_pnType = REG_BINARY;
    return ERROR_SUCCESS;
}

LSTATUS RegSetValueEx(HKEY a_hKey, const char* a_szValueName, uint32_t /*a_nType*/, const void* a_pData,
                      uint32_t a_nSize)
{
    if (a_hKey == nullptr)
        return ERROR_INVALID_HANDLE;
    if (a_pData == nullptr && a_nSize != 0)
        return ERROR_INVALID_PARAMETER;
    const std::string strName = SafeComponent(a_szValueName != nullptr ? a_szValueName : "");
    const std::string strPath = a_hKey->strDirectory + strName;
    // Encoded names never start with '.', so the temporary file cannot be taken for a value.
    std::string strTemp = a_hKey->strDirectory + "." + strName + ".XXXXXX";
    TFd temp;
    // mkostemp writes the chosen name over the X's, so strTemp must be modifiable and afterwards
    // names the real file. It lies in the key's own folder because rename cannot cross file
    // systems.
    temp.fd = mkostemp(strTemp.data(), O_CLOEXEC);
    if (temp.fd < 0)
        return StatusOf(errno);
    // The bytes must reach the disk before the rename; otherwise a power cut could leave the new
    // name on a file without its contents.
    const bool bWritten = WriteAll(temp.fd, a_pData, a_nSize) && fsync(temp.fd) == 0;
    const int nCloseResult = close(temp.fd);
    // Gives up ownership, so that the destructor does not close a number another thread may have
    // been handed since.
    temp.fd = -1;
    // ReplaceWith runs only after a complete write and a good close; on any failure the temporary
    // file is removed and the old value stays.
    if (!bWritten || nCloseResult != 0 || !ReplaceWith(strTemp, strPath)) {
        unlink(strTemp.c_str());
        return ERROR_ACCESS_DENIED;
    }
    // The rename itself is made durable with the folder.
    Win32SyncDirectory(a_hKey->strDirectory);
    return ERROR_SUCCESS;
}
