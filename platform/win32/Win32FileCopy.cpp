/*
 * Copies a regular file block by block into a temporary file, asking the optional callback after
 * each block, then gives it the source's permissions and times and renames it over the target.
 * Once the temporary file exists, a failure clears bOk and runs on to the common end, which closes
 * and unlinks it.
 */
#include "platform/win32/Win32FileCopy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr size_t kBlockSize = 64 * 1024;

bool WriteAll(int a_nFile, const uint8_t* a_pData, size_t a_nSize)
{
    // write may take fewer bytes than asked, so the loop goes on from where it stopped.
    while (a_nSize > 0) {
        const ssize_t nWritten = ::write(a_nFile, a_pData, a_nSize);
        if (nWritten < 0)
            return false;
        a_pData += nWritten;
        a_nSize -= static_cast<size_t>(nWritten);
    }
    return true;
}

}  // namespace

BOOL CopyFileA(const char* a_szSource, const char* a_szTarget, BOOL a_bFailIfExists)
{
    return CopyFileA(a_szSource, a_szTarget, a_bFailIfExists, {});
}

BOOL CopyFileA(const char* a_szSource, const char* a_szTarget, BOOL a_bFailIfExists,
               const std::function<bool(uint64_t)>& a_Continue)
{
    if (a_szSource == nullptr || a_szTarget == nullptr)
        return FALSE;
    struct stat target;
    if (a_bFailIfExists && ::lstat(a_szTarget, &target) == 0)
        return FALSE;
    // O_NONBLOCK keeps the open from waiting on a pipe without a writer; the S_ISREG test then
    // rejects it.
    const int nSource = ::open(a_szSource, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (nSource < 0)
        return FALSE;
    struct stat source;
    if (::fstat(nSource, &source) != 0 || !S_ISREG(source.st_mode)) {
        ::close(nSource);
        return FALSE;
    }

    // In the target's directory, so that rename stays within one file system.
    std::string strTemp = std::string(a_szTarget) + ".XXXXXX";
    const int nTemp = ::mkostemp(strTemp.data(), O_CLOEXEC);
    if (nTemp < 0) {
        ::close(nSource);
        return FALSE;
    }
    bool bOk = true;
    uint64_t nCopied = 0;
    std::vector<uint8_t> block(kBlockSize);
    for (;;) {
        const ssize_t nRead = ::read(nSource, block.data(), block.size());
        if (nRead < 0) {
            bOk = false;
            break;
        }
        if (nRead == 0)
            break;
        if (!WriteAll(nTemp, block.data(), static_cast<size_t>(nRead))) {
            bOk = false;
            break;
        }
        nCopied += static_cast<uint64_t>(nRead);
        if (a_Continue && !a_Continue(nCopied)) {
            bOk = false;
            break;
        }
    }
    ::close(nSource);
    // Readable like a freshly made file (mkostemp makes it private), with the source's time.
    const mode_t nMask = ::umask(0);
    ::umask(nMask);
    const struct timespec times[2] = {source.st_atim, source.st_mtim};
    // fsync comes before the rename, so the target's name does not get data still waiting to be
    // written.
    bOk = bOk && ::fchmod(nTemp, (source.st_mode & 0777) & ~nMask) == 0 && ::futimens(nTemp, times) == 0 &&
          ::fsync(nTemp) == 0;
    // close stands first so that it runs even when bOk is already false.
    bOk = ::close(nTemp) == 0 && bOk;
    // The target may have appeared during the copy.
    if (bOk && a_bFailIfExists && ::lstat(a_szTarget, &target) == 0)
        bOk = false;
    if (bOk)
        bOk = ::rename(strTemp.c_str(), a_szTarget) == 0;
    if (!bOk)
        ::unlink(strTemp.c_str());
    return bOk ? TRUE : FALSE;
}
