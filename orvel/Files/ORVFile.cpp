// Roots, opening and closing of the file layer.
#include "orvel/Files/ORVFile.h"

#include "orvel/Files/CLoadManager.h"
#include "orvel/Files/ORVFileHook.h"
#include "orvel/Files/ORVFilePath.h"
#include "orvel/Files/ORVPack.h"
#include "platform/pivrel/Exception.h"
#include "platform/win32/Win32Path.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>

char WorkDir[ORV_MAX_PATH] = "";
char CDDir[ORV_MAX_PATH] = "";
std::atomic<std::uint32_t> Opened{0};
std::atomic<std::uint32_t> TotalOpened{0};

namespace {

std::atomic<ORVPreloadHook*> g_pPreloadHook{nullptr};

// The process's one preloader, made by the first start-up. It is never destroyed: a buffer handle
// may be read or closed by any thread until the process ends (an error path that skips shut-down,
// or exit itself, included). Shut-down stops its thread; a later start-up starts it again.
CLoadManager* g_pProcessPreloader = nullptr;

void CopyPath(char (&a_szDest)[ORV_MAX_PATH], const std::string& a_strSource)
{
    const size_t nLength = std::min(a_strSource.size(), static_cast<size_t>(ORV_MAX_PATH - 1));
    std::memcpy(a_szDest, a_strSource.data(), nLength);
    a_szDest[nLength] = '\0';
}

std::string MakeRootChecked(const char* a_szRoot)
{
    std::string strRoot = Win32MakeRoot(a_szRoot != nullptr ? a_szRoot : "");
    if (strRoot.size() >= static_cast<size_t>(ORV_MAX_PATH)) {
        SystemError error;
        error.PushMessagef("Path Too Long : %s", strRoot.c_str());
        throw error;
    }
    return strRoot;
}

// The open(2) flags of a stream mode ("rb", "r+b", "wb", "a+", ...), and the mode for the stream
// made on the descriptor.
int OpenFlags(const char* a_szMode, std::string& a_strStreamMode)
{
    const bool bUpdate = std::strchr(a_szMode, '+') != nullptr;
    a_strStreamMode.assign(1, a_szMode[0]);
    if (bUpdate)
        a_strStreamMode += '+';
    switch (a_szMode[0]) {
    case 'w':
        return (bUpdate ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
    case 'a':
        return (bUpdate ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
    default:
        return bUpdate ? O_RDWR : O_RDONLY;
    }
}

// The regular file at a_strPath opened with the mode, or null. Directories open on Linux but
// never on the system the game was made for, so they count as not found; a FIFO or device where
// a data file is expected is not found either (and never blocks the open).
std::FILE* OpenRegular(const std::string& a_strPath, const char* a_szMode, std::uint64_t& a_nSize)
{
    if (a_szMode[0] != 'r' && a_szMode[0] != 'w' && a_szMode[0] != 'a')
        return nullptr;
    std::string strStreamMode;
    const int nFlags = OpenFlags(a_szMode, strStreamMode);
    const int fd = Win32OpenRegularFile(a_strPath, nFlags, &a_nSize);
    if (fd < 0)
        return nullptr;
    std::FILE* pStream = ::fdopen(fd, strStreamMode.c_str());
    if (pStream == nullptr) {
        ::close(fd);
        return nullptr;
    }
    // Seeking once makes the stream keep its file offset, so that Cftell (used by every read)
    // does not ask the system each time. Append modes already know theirs.
    if (a_szMode[0] != 'a' && ::fseeko(pStream, 0, SEEK_SET) != 0) {
        std::fclose(pStream);
        return nullptr;
    }
    return pStream;
}

// Opens a plain file into the handle: nBase 0, nLast its length minus one.
bool OpenPlain(CFILE& a_File, const std::string& a_strPath, const char* a_szMode)
{
    std::uint64_t nSize = 0;
    std::FILE* pStream = OpenRegular(a_strPath, a_szMode, nSize);
    if (pStream == nullptr)
        return false;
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

// Opens the member's data file (work root first, then the second root) into the handle. False
// when neither opens, or when the member does not lie inside the one that does (the damage is
// then in a_Member).
bool OpenMember(CFILE& a_File, ORVPackMember& a_Member, const char* a_szMode)
{
    for (const std::string& strPath : ORVPackDataPaths(a_Member, a_File.szName)) {
        std::uint64_t nSize = 0;
        std::FILE* pStream = OpenRegular(strPath, a_szMode, nSize);
        if (pStream == nullptr)
            continue;
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> pOwner(pStream, std::fclose);
        if (!ORVPackCheckMember(a_Member, strPath, nSize))
            return false;
        if (::fseeko(pStream, static_cast<off_t>(a_Member.Entry.nOffset), SEEK_SET) != 0)
            ORVThrowOpenError(a_File.szName);
        a_File.pStream = pOwner.release();
        a_File.nBase = a_Member.Entry.nOffset;
        a_File.nLast = a_Member.Entry.nLast;
        CopyPath(a_File.szPath, strPath);
        return true;
    }
    return false;
}

// "File Open Error : <name>", followed by why the name's pack could not be used, if it could not.
[[noreturn]] void ThrowNotFound(const char* a_szName, const ORVPackMember& a_Member)
{
    SystemError error;
    error.PushMessagef("File Open Error : %s", a_szName);
    for (const std::string& strMessage : a_Member.Damage)
        error.PushMessage(strMessage);
    throw error;
}

CFILE* HandOut(std::unique_ptr<CFILE> a_pFile)
{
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
    if (a_szWorkDir == nullptr || !ORVIsDirectory(a_szWorkDir))
        return 0;
    ORVSetRoots(a_szCDDir, a_szWorkDir);
    ASSERT(g_pLM == NULL);
    if (g_pProcessPreloader == nullptr)
        g_pProcessPreloader = new CLoadManager(ORV_PRELOAD_ARENA_KB);  // owned by the process, see above
    else
        g_pProcessPreloader->Start();
    g_pLM = g_pProcessPreloader;
    ORVSetPreloadHook(g_pLM);
    return 1;
}

void ORVSetRoots(const char* a_szCDDir, const char* a_szWorkDir)
{
    const std::string strCDDir = MakeRootChecked(a_szCDDir);
    const std::string strWorkDir = MakeRootChecked(a_szWorkDir);
    CopyPath(CDDir, strCDDir);
    CopyPath(WorkDir, strWorkDir);
}

void ORVOffFile()
{
    CLoadManager* pLM = g_pLM;
    if (pLM == nullptr)
        return;
    // From here on Cfopen opens every name itself; handles still open stay with the preloader.
    if (ORVGetPreloadHook() == pLM)
        ORVSetPreloadHook(nullptr);
    g_pLM = nullptr;
    pLM->Stop();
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
    if (ORVFileExist(a_szName))
        return a_szName;
    return ORVComposePath(CDDir, a_szName, a_szName);
}

std::string ORVGetPathOnly(std::string a_strPath)
{
    const size_t i = a_strPath.rfind('\\');
    if (i == std::string::npos || i == 0)
        return std::string();
    return a_strPath.substr(0, i + 1);
}

std::string ORVGetExtOnly(std::string a_strPath)
{
    if (a_strPath.size() < 3)
        return std::string();
    return a_strPath.substr(a_strPath.size() - 3);
}

std::string ORVGetFileOnly(std::string a_strPath)
{
    const size_t i = a_strPath.rfind('\\');
    if (i == std::string::npos || i == 0)
        return std::string();
    return a_strPath.substr(i + 1);
}

ORVPreloadHook& ORVBufferOwner(const CFILE* a_pFile)
{
    ASSERT(a_pFile->pInfo != NULL);
    ASSERT(a_pFile->pInfo->pOwner != NULL);
    return *a_pFile->pInfo->pOwner;
}

CFILE* Cfopen(const char* a_szName, const char* a_szMode)
{
    ASSERT(a_szName != NULL);
    ASSERT(a_szMode != NULL);
    ORVCheckNameInsideRoot(a_szName);

    // A preload buffer can only be read; a writing open goes to the file itself.
    ORVPreloadHook* pHook = ORVGetPreloadHook();
    if (pHook != nullptr && ORVIsReadOnlyMode(a_szMode)) {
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

    if (Win32IsAbsoluteName(a_szName)) {
        if (!OpenPlain(*pFile, ORVComposePath("", a_szName, a_szName), a_szMode))
            ORVThrowOpenError(a_szName);
        return HandOut(std::move(pFile));
    }

    if (OpenPlain(*pFile, ORVComposePath(WorkDir, a_szName, a_szName), a_szMode))
        return HandOut(std::move(pFile));

    // Packs and the second root are read-only sources.
    if (!ORVIsReadOnlyMode(a_szMode))
        ORVThrowOpenError(a_szName);

    // A damaged pack is passed over like a missing one; its damage is told if the name is found
    // nowhere else.
    ORVPackMember member;
    if (ORVPackFind(a_szName, member) == ORVPackLookup::Found && OpenMember(*pFile, member, a_szMode))
        return HandOut(std::move(pFile));

    if (CDDir[0] != '\0' && OpenPlain(*pFile, ORVComposePath(CDDir, a_szName, a_szName), a_szMode))
        return HandOut(std::move(pFile));

    ThrowNotFound(a_szName, member);
}

int Cfexist(const char* a_szName)
{
    ASSERT(a_szName != NULL);
    if (std::strlen(a_szName) >= static_cast<size_t>(ORV_MAX_PATH))
        return 0;
    try {
        if (Win32IsAbsoluteName(a_szName))
            return Win32IsRegularFile(ORVComposePath("", a_szName, a_szName)) ? 1 : 0;
        if (ORVNameLeavesRoot(a_szName))
            return 0;
        if (Win32IsRegularFile(ORVComposePath(WorkDir, a_szName, a_szName)))
            return 1;
        ORVPackMember member;
        if (ORVPackFind(a_szName, member) == ORVPackLookup::Found) {
            // The first data file there is, as Cfopen takes it.
            for (const std::string& strPath : ORVPackDataPaths(member, a_szName)) {
                std::error_code error;
                const std::uint64_t nSize = std::filesystem::file_size(strPath, error);
                if (error || !Win32IsRegularFile(strPath))
                    continue;
                if (ORVPackCheckMember(member, strPath, nSize))
                    return 1;
                break;
            }
        }
        return CDDir[0] != '\0' && Win32IsRegularFile(ORVComposePath(CDDir, a_szName, a_szName)) ? 1 : 0;
    } catch (const SystemError&) {
        // A path too long for the layer: Cfopen would not find it either.
        return 0;
    }
}

int Cfclose(CFILE* a_pFile)
{
    if (a_pFile == nullptr)
        return 0;
    if (a_pFile->Type == FT_BUFFER) {
        ORVBufferOwner(a_pFile).Close(a_pFile);
        return 0;
    }
    std::unique_ptr<CFILE> pOwner(a_pFile);
    int nResult = 0;
    if (pOwner->pStream != nullptr)
        nResult = std::fclose(pOwner->pStream);
    --Opened;
    return nResult;
}

int BinkOpenHandle(const char* a_szName, std::uint64_t* a_pnLength)
{
    ASSERT(a_szName != NULL);
    // Every name is joined to a root here, so none may climb out of it.
    if (ORVNameLeavesRoot(a_szName)) {
        SystemError error;
        error.PushMessagef("File Open Error : %s", a_szName);
        error.PushMessage("Name Leaves Its Root");
        throw error;
    }
    std::uint64_t nSize = 0;
    int fd = Win32OpenRegularFile(ORVComposePath(WorkDir, a_szName, a_szName), O_RDONLY, &nSize);
    ORVPackMember member;
    if (fd < 0 && ORVPackFind(a_szName, member) == ORVPackLookup::Found) {
        for (const std::string& strPath : ORVPackDataPaths(member, a_szName)) {
            fd = Win32OpenRegularFile(strPath, O_RDONLY, &nSize);
            if (fd < 0)
                continue;
            if (!ORVPackCheckMember(member, strPath, nSize) ||
                ::lseek(fd, static_cast<off_t>(member.Entry.nOffset), SEEK_SET) < 0) {
                ::close(fd);
                fd = -1;
                break;
            }
            nSize = static_cast<std::uint64_t>(member.Entry.nLast) + 1;
            break;
        }
    }
    if (fd < 0 && CDDir[0] != '\0')
        fd = Win32OpenRegularFile(ORVComposePath(CDDir, a_szName, a_szName), O_RDONLY, &nSize);
    if (fd < 0)
        ThrowNotFound(a_szName, member);
    if (a_pnLength != nullptr)
        *a_pnLength = nSize;
    return fd;
}
