/*
 * Translates Windows-style names into Linux paths, finds them on a case-sensitive file system and
 * opens them. The text functions work on the name alone; Win32FindPath, the existence tests and
 * the open and sync functions ask the file system. A name is usually joined to its root first, and
 * the composed path can then go through Win32FindPath to pick up the spelling on disk. Nothing is
 * cached, so each lookup sees the folders as they are at that moment.
 */
#include "platform/win32/Win32Path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace {

bool IsSeparator(char a_c)
{
    return a_c == '/' || a_c == '\\';
}

char FoldCase(char a_c)
{
    // Plain ASCII arithmetic, independent of the locale: bytes from 0x80 up pass unchanged, so
    // non-ASCII names must agree byte for byte.
    return (a_c >= 'A' && a_c <= 'Z') ? static_cast<char>(a_c - 'A' + 'a') : a_c;
}

// The entry of a_strFolder whose name equals a_Component without regard to case; empty when none.
std::string MatchInFolder(const std::string& a_strFolder, std::string_view a_Component)
{
    std::error_code error;
    // Win32FindPath passes an empty folder for the first component of a relative path, which means
    // the current directory. A folder that cannot be read sets error, and the result stays empty.
    std::filesystem::directory_iterator it(a_strFolder.empty() ? std::string(".") : a_strFolder, error);
    std::string strBest;
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        const std::string strEntry = it->path().filename().string();
        // Directory order is unspecified, so the smallest name is kept to make the choice
        // repeatable: "3DOBS" wins over "3dOBS" because 'D' sorts before 'd'.
        if (Win32EqualNoCase(strEntry, a_Component) && (strBest.empty() || strEntry < strBest))
            strBest = strEntry;
    }
    return strBest;
}

}  // namespace

bool Win32EqualNoCase(std::string_view a_A, std::string_view a_B)
{
    if (a_A.size() != a_B.size())
        return false;
    for (size_t i = 0; i < a_A.size(); ++i) {
        if (FoldCase(a_A[i]) != FoldCase(a_B[i]))
            return false;
    }
    return true;
}

bool Win32IsAbsoluteName(std::string_view a_Name)
{
    if (a_Name.empty())
        return false;
    if (a_Name[0] == '/')
        return true;
    if (a_Name.size() >= 2 && a_Name[1] == ':')
        return true;
    return a_Name.size() >= 2 && a_Name[0] == '\\' && a_Name[1] == '\\';
}

std::string Win32Slashes(std::string_view a_Name)
{
    std::string strName(a_Name);
    for (char& c : strName) {
        if (c == '\\')
            c = '/';
    }
    return strName;
}

std::string Win32OSName(std::string_view a_Name)
{
    // The prefix must go before the slash tests below: "C:x" becomes "x" and then "/x", while a
    // plain "x" stays relative.
    const bool bDrive = a_Name.size() >= 2 && a_Name[1] == ':';
    if (bDrive)
        a_Name.remove_prefix(2);
    std::string strPath = Win32Slashes(a_Name);
    // "\\host\x", "C:\x" and "C:x" all name a path from the file-system root.
    if (strPath.size() >= 2 && strPath[0] == '/' && strPath[1] == '/')
        strPath.erase(0, 1);
    else if (bDrive && (strPath.empty() || strPath[0] != '/'))
        strPath.insert(0, 1, '/');
    return strPath;
}

std::string Win32MakeRoot(std::string_view a_Root)
{
    std::string strRoot = Win32Slashes(a_Root);
    if (!strRoot.empty() && strRoot.back() != '/')
        strRoot += '/';
    return strRoot;
}

std::string Win32JoinRoot(std::string_view a_Root, std::string_view a_Name)
{
    // Plain appending: the root has to end with '/' already, and an absolute name does not replace
    // the root.
    std::string strPath(a_Root);
    strPath += Win32OSName(a_Name);
    return strPath;
}

std::string Win32FindPath(const std::string& a_strPath)
{
    if (a_strPath.empty() || Win32PathExists(a_strPath))
        return a_strPath;

    std::string strResult;
    size_t nPos = 0;
    if (a_strPath[0] == '/') {
        strResult = "/";
        nPos = 1;
    }
    bool bMatching = true;  // once a component matches nothing, the rest are kept as given
    // The bound includes the end, so a path ending in '/' yields one last empty component, which
    // adds nothing.
    while (nPos <= a_strPath.size()) {
        size_t nEnd = nPos;
        while (nEnd < a_strPath.size() && !IsSeparator(a_strPath[nEnd]))
            ++nEnd;
        const std::string_view component(a_strPath.data() + nPos, nEnd - nPos);
        std::string strPart(component);
        // Empty parts (doubled slashes), "." and ".." are copied, as there is no name to match.
        // With "Txrs" on disk, "/data/TXRS/a" grows as "/data/", "/data/Txrs/", and "a" is then
        // looked up in the matched folder.
        if (bMatching && !component.empty() && component != "." && component != "..") {
            const std::string strCandidate = strResult + strPart;
            if (!Win32PathExists(strCandidate)) {
                const std::string strMatch = MatchInFolder(strResult, component);
                if (strMatch.empty())
                    bMatching = false;
                else
                    strPart = strMatch;
            }
        }
        strResult += strPart;
        if (nEnd < a_strPath.size())
            strResult += '/';
        nPos = nEnd + 1;
    }
    return strResult;
}

bool Win32PathExists(const std::string& a_strPath)
{
    struct stat st;
    // stat follows symbolic links, so a dangling link counts as missing, as does a path that may
    // not be searched.
    return !a_strPath.empty() && ::stat(a_strPath.c_str(), &st) == 0;
}

bool Win32IsDirectory(const std::string& a_strPath)
{
    struct stat st;
    return !a_strPath.empty() && ::stat(a_strPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Win32IsRegularFile(const std::string& a_strPath)
{
    struct stat st;
    return !a_strPath.empty() && ::stat(a_strPath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

int Win32OpenRegularFile(const std::string& a_strPath, int a_nFlags, std::uint64_t* a_pnSize)
{
    int fd;
    do {
        // The mode matters only when a_nFlags holds O_CREAT, and the umask still narrows it.
        fd = ::open(a_strPath.c_str(), a_nFlags | O_NONBLOCK | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return -1;
    struct stat st;
    // Checks the open descriptor and not the path, so the file tested is the one opened even if
    // the name is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        // Set after close, which may itself change errno.
        errno = ENOENT;
        return -1;
    }
    const int nStatus = ::fcntl(fd, F_GETFL);
    // Clears just the non-blocking bit and leaves other status flags, such as O_APPEND, in force.
    if (nStatus < 0 || ::fcntl(fd, F_SETFL, nStatus & ~O_NONBLOCK) != 0) {
        const int nError = errno;
        ::close(fd);
        errno = nError;
        return -1;
    }
    if (a_pnSize != nullptr)
        *a_pnSize = static_cast<std::uint64_t>(st.st_size);
    return fd;
}

bool Win32SyncDirectory(const std::string& a_strDirectory)
{
    const int fd = ::open(a_strDirectory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool bSynced = ::fsync(fd) == 0;
    ::close(fd);
    return bSynced;
}
