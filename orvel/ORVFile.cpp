// Roots, opening and closing of the file layer.
#include "orvel/ORVFile.h"

#include "orvel/CLoadManager.h"
#include "orvel/ORVFileHook.h"
#include "orvel/ORVFilePath.h"
#include "orvel/ORVPack.h"
#include "platform/pivrel/Exception.h"
#include "platform/win32/Win32Path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>

char WorkDir[ORV_MAX_PATH] = "";
char CDDir[ORV_MAX_PATH] = "";
// Opened counts the handles currently out and TotalOpened those ever given out by HandOut. Cfopen
// and Cfclose do not touch either for preload buffers, nor does BinkOpenHandle.
std::atomic<std::uint32_t> Opened{0};
std::atomic<std::uint32_t> TotalOpened{0};

namespace {

std::atomic<ORVPreloadHook*> g_pPreloadHook{nullptr};
std::unique_ptr<CLoadManager> g_pLoadManagerOwner;  // owns g_pLM

// Cuts a longer source at ORV_MAX_PATH - 1 characters and always terminates it. Roots and names
// are checked for length beforehand; a composed path stored in szPath may be cut.
void CopyPath(char (&a_szDest)[ORV_MAX_PATH], const std::string& a_strSource)
{
    const size_t nLength = std::min(a_strSource.size(), static_cast<size_t>(ORV_MAX_PATH - 1));
    std::memcpy(a_szDest, a_strSource.data(), nLength);
    a_szDest[nLength] = '\0';
}

std::string MakeRootChecked(const char* a_szRoot)
{
    std::string strRoot = Win32MakeRoot(a_szRoot != nullptr ? a_szRoot : "");
    // A root that does not fit with its terminator is refused, because a cut one would name
    // another directory. Null counts as an empty root.
    if (strRoot.size() >= static_cast<size_t>(ORV_MAX_PATH)) {
        SystemError error;
        error.PushMessagef("Path Too Long : %s", strRoot.c_str());
        throw error;
    }
    return strRoot;
}

// The regular file at a_strPath opened with the mode, or null. Directories open on Linux but
// never on the system the game was made for, so they count as not found.
std::FILE* OpenRegular(const std::string& a_strPath, const char* a_szMode, std::uint64_t& a_nSize)
{
    std::FILE* pStream = std::fopen(a_strPath.c_str(), a_szMode);
    if (pStream == nullptr)
        return nullptr;
    struct stat st;
    // Checks the stream already open, not the path again, so the answer holds for the very file
    // that will be read.
    if (::fstat(fileno(pStream), &st) != 0 || !S_ISREG(st.st_mode)) {
        std::fclose(pStream);
        return nullptr;
    }
    // Seeking once makes the stream keep its file offset, so that Cftell (used by every read)
    // does not ask the system each time. Append modes already know theirs.
    if (a_szMode[0] != 'a' && ::fseeko(pStream, 0, SEEK_SET) != 0) {
        std::fclose(pStream);
        return nullptr;
    }
    // Taken after opening, so a mode that truncates reports 0.
    a_nSize = static_cast<std::uint64_t>(st.st_size);
    return pStream;
}

int OpenRegularFd(const std::string& a_strPath, std::uint64_t& a_nSize)
{
    // The raw-descriptor counterpart of OpenRegular; the size is written only on success.
    const int fd = ::open(a_strPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    a_nSize = static_cast<std::uint64_t>(st.st_size);
    return fd;
}

// Opens a plain file into the handle: nBase 0, nLast its length minus one.
bool OpenPlain(CFILE& a_File, const std::string& a_strPath, const char* a_szMode)
{
    std::uint64_t nSize = 0;
    std::FILE* pStream = OpenRegular(a_strPath, a_szMode, nSize);
    if (pStream == nullptr)
        return false;
    // Positions are 32-bit. The largest accepted file, 4294967295 bytes, gives nLast 4294967294,
    // which keeps the wrapped value distinct for an empty one. Too large a file throws and ends
    // the search, unlike a missing one.
    if (nSize > 0xFFFFFFFFu) {
        std::fclose(pStream);
        SystemError error;
        error.PushMessagef("File Open Error : %s", a_File.szName);
        error.PushMessagef("File Too Large : %s", a_strPath.c_str());
        throw error;
    }
    a_File.pStream = pStream;
    a_File.nBase = 0;
    a_File.nLast = static_cast<std::uint32_t>(nSize) - 1u;  // an empty file wraps to the largest value
    CopyPath(a_File.szPath, a_strPath);
    return true;
}

// Opens the member's data file (work root first, then the second root) into the handle.
bool OpenMember(CFILE& a_File, const ORVPackMember& a_Member, const char* a_szMode)
{
    for (const std::string& strPath : ORVPackDataPaths(a_Member, a_File.szName)) {
        std::uint64_t nSize = 0;
        std::FILE* pStream = OpenRegular(strPath, a_szMode, nSize);
        if (pStream == nullptr)
            continue;
        // Owns the stream while the checks below may throw; it is released to the handle once they
        // have passed.
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> pOwner(pStream, std::fclose);
        ORVPackCheckMember(a_Member, strPath, nSize, a_File.szName);
        if (::fseeko(pStream, static_cast<off_t>(a_Member.Entry.nOffset), SEEK_SET) != 0)
            ORVThrowOpenError(a_File.szName);
        a_File.pStream = pOwner.release();
        // nBase is where the member starts in its data file, and nLast is its last byte counted
        // from there.
        a_File.nBase = a_Member.Entry.nOffset;
        a_File.nLast = a_Member.Entry.nLast;
        CopyPath(a_File.szPath, strPath);
        return true;
    }
    return false;
}

CFILE* HandOut(std::unique_ptr<CFILE> a_pFile)
{
    // Counted only once opening has succeeded. Ownership passes to the caller, who gives the
    // handle back through Cfclose.
    ++Opened;
    ++TotalOpened;
    return a_pFile.release();
}

}  // namespace

void ORVSetPreloadHook(ORVPreloadHook* a_pHook)
{
    g_pPreloadHook.store(a_pHook);
}

ORVPreloadHook* ORVGetPreloadHook()
{
    return g_pPreloadHook.load();
}

int ORVInitFile(const char* a_szCDDir, const char* a_szWorkDir, const char* /*a_szUnused1*/,
                const char* /*a_szUnused2*/)
{
    // Fails with 0 before anything changes. The second root is not checked here.
    if (a_szWorkDir == nullptr || !ORVIsDirectory(a_szWorkDir))
        return 0;
    ORVSetRoots(a_szCDDir, a_szWorkDir);
    ASSERT(g_pLM == NULL);
    g_pLoadManagerOwner = std::make_unique<CLoadManager>(ORV_PRELOAD_ARENA_KB);
    g_pLM = g_pLoadManagerOwner.get();
    // Published last, when the roots and the manager are ready for a Cfopen that consults the
    // hook.
    ORVSetPreloadHook(g_pLM);
    return 1;
}

void ORVSetRoots(const char* a_szCDDir, const char* a_szWorkDir)
{
    // Both roots are checked before either is stored, so a throw leaves the former pair in place.
    const std::string strCDDir = MakeRootChecked(a_szCDDir);
    const std::string strWorkDir = MakeRootChecked(a_szWorkDir);
    CopyPath(CDDir, strCDDir);
    CopyPath(WorkDir, strWorkDir);
}

void ORVOffFile()
{
    if (g_pLM == nullptr)
        return;
    // The hook is withdrawn before its object is destroyed, and only if it is still this manager.
    // Preload buffers should be closed by then, because Cfclose passes them to the current hook
    // and asserts that there is one.
    if (ORVGetPreloadHook() == g_pLM)
        ORVSetPreloadHook(nullptr);
    g_pLM = nullptr;
    g_pLoadManagerOwner.reset();  // stops and joins the loader thread
}

int ORVFileExist(const char* a_szPath)
{
    return a_szPath != nullptr && Win32PathExists(Win32FindPath(Win32OSName(a_szPath))) ? 1 : 0;
}

bool ORVIsDirectory(const char* a_szPath)
{
    return a_szPath != nullptr && Win32IsDirectory(Win32FindPath(Win32OSName(a_szPath)));
}

std::string ORVResolvePath(const char* a_szName)
{
    ASSERT(a_szName != NULL);
    // A name that exists as given is returned unchanged; otherwise the path under the second root
    // is returned without a check that it exists.
    if (ORVFileExist(a_szName))
        return a_szName;
    return ORVComposePath(CDDir, a_szName, a_szName);
}

std::string ORVGetPathOnly(std::string a_strPath)
{
    // Keeps the trailing backslash: Txrs\0001.txr gives Txrs\. A name without one, or with its
    // only one in front, gives an empty string.
    const size_t i = a_strPath.rfind('\\');
    if (i == std::string::npos || i == 0)
        return std::string();
    return a_strPath.substr(0, i + 1);
}

std::string ORVGetExtOnly(std::string a_strPath)
{
    if (a_strPath.size() < 3)
        return std::string();
    // Simply the last three characters, with no search for a dot: 0001.txr gives txr, but a.c
    // gives a.c.
    return a_strPath.substr(a_strPath.size() - 3);
}

std::string ORVGetFileOnly(std::string a_strPath)
{
    const size_t i = a_strPath.rfind('\\');
    // A bare name such as 0001.txr has no backslash and gives an empty string, not itself.
    if (i == std::string::npos || i == 0)
        return std::string();
    return a_strPath.substr(i + 1);
}

CFILE* Cfopen(const char* a_szName, const char* a_szMode)
{
    ASSERT(a_szName != NULL);
    ASSERT(a_szMode != NULL);

    // A preload buffer can only be read; a writing open goes to the file itself.
    ORVPreloadHook* pHook = ORVGetPreloadHook();
    if (pHook != nullptr && ORVIsReadOnlyMode(a_szMode)) {
        // A reserved buffer is returned before the length check, the search and the counters.
        if (CFILE* pReserved = pHook->OpenReserved(a_szName))
            return pReserved;
    }

    if (std::strlen(a_szName) >= static_cast<size_t>(ORV_MAX_PATH)) {
        SystemError error;
        error.PushMessagef("File Open Error : %s", a_szName);
        error.PushMessage("Path Too Long");
        throw error;
    }
    auto pFile = std::make_unique<CFILE>();  // zero-filled
    pFile->Type = FT_FILE;
    CopyPath(pFile->szName, a_szName);

    // An absolute name is tried once, with no fallback to the roots or packs.
    if (Win32IsAbsoluteName(a_szName)) {
        if (!OpenPlain(*pFile, ORVComposePath("", a_szName, a_szName), a_szMode))
            ORVThrowOpenError(a_szName);
        return HandOut(std::move(pFile));
    }

    // The work root comes first, so a loose file there takes precedence over a pack member of the
    // same name.
    if (OpenPlain(*pFile, ORVComposePath(WorkDir, a_szName, a_szName), a_szMode))
        return HandOut(std::move(pFile));

    // Packs and the second root are read-only sources.
    if (!ORVIsReadOnlyMode(a_szMode))
        ORVThrowOpenError(a_szName);

    ORVPackMember member;
    // A member whose data file cannot be opened in either place falls through to the second root.
    if (ORVPackFind(a_szName, member) && OpenMember(*pFile, member, a_szMode))
        return HandOut(std::move(pFile));

    // An empty second root means there is none, so it is skipped.
    if (CDDir[0] != '\0' && OpenPlain(*pFile, ORVComposePath(CDDir, a_szName, a_szName), a_szMode))
        return HandOut(std::move(pFile));

    ORVThrowOpenError(a_szName);
}

void Cfclose(CFILE* a_pFile)
{
    if (a_pFile == nullptr)
        return;
    // The hook that supplied a buffer handle also disposes of it; deleting it here as well would
    // free it twice.
    if (a_pFile->Type == FT_BUFFER) {
        ASSERT(a_pFile->pInfo != NULL);
        ORVPreloadHook* pHook = ORVGetPreloadHook();
        ASSERT(pHook != NULL);
        pHook->Close(a_pFile);
        return;
    }
    std::unique_ptr<CFILE> pOwner(a_pFile);
    if (pOwner->pStream != nullptr)
        std::fclose(pOwner->pStream);
    --Opened;
}

// Finds a file in Cfopen's order of work root, pack and second root, but returns a bare descriptor
// standing at the first byte of the data. The caller closes it and, for a pack member, must stop
// at the reported length, since the descriptor itself runs on into the rest of the data file.
int BinkOpenHandle(const char* a_szName, std::uint64_t* a_pnLength)
{
    ASSERT(a_szName != NULL);
    std::uint64_t nSize = 0;

    int fd = OpenRegularFd(ORVComposePath(WorkDir, a_szName, a_szName), nSize);
    if (fd < 0) {
        ORVPackMember member;
        if (ORVPackFind(a_szName, member)) {
            for (const std::string& strPath : ORVPackDataPaths(member, a_szName)) {
                fd = OpenRegularFd(strPath, nSize);
                if (fd < 0)
                    continue;
                // The descriptor has no owning object, so it is closed by hand before the
                // exception goes on.
                try {
                    ORVPackCheckMember(member, strPath, nSize, a_szName);
                    if (::lseek(fd, static_cast<off_t>(member.Entry.nOffset), SEEK_SET) < 0)
                        ORVThrowOpenError(a_szName);
                } catch (...) {
                    ::close(fd);
                    throw;
                }
                // Replaces the size of the whole data file with the member's: nLast 99 means 100
                // bytes. Widening before the addition keeps the largest 32-bit value from wrapping
                // to 0.
                nSize = static_cast<std::uint64_t>(member.Entry.nLast) + 1;
                break;
            }
        }
    }
    if (fd < 0 && CDDir[0] != '\0')
        fd = OpenRegularFd(ORVComposePath(CDDir, a_szName, a_szName), nSize);
    if (fd < 0)
        ORVThrowOpenError(a_szName);
    if (a_pnLength != nullptr)
        *a_pnLength = nSize;
    return fd;
}
