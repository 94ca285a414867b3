// Reading, writing and positioning on file-layer handles. Positions are relative to nBase, and
// nothing is read past nLast, so a pack member never yields the bytes of the next one. Every read
// call also serves preload buffers (FT_BUFFER); only the writes need a stream.
#include "orvel/Files/ORVByteMap.h"
#include "orvel/Files/ORVFile.h"
#include "orvel/Files/ORVFileHook.h"
#include "platform/pivrel/Cmalloc.h"
#include "platform/pivrel/Exception.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

constexpr std::uint32_t SCRATCH_SIZE = 1024;  // transformed records up to this size stay on the stack

ORVPreloadHook& BufferHook(CFILE* a_pFile)
{
    return ORVBufferOwner(a_pFile);
}

// Stream-only calls on a preload buffer have no stream to work on.
void RequireStream(const CFILE* a_pFile, const char* a_szError, std::uint32_t a_nSize, std::uint32_t a_nCount)
{
    if (a_pFile->Type != FT_BUFFER && a_pFile->pStream != nullptr)
        return;
    SystemError error;
    error.PushMessagef(a_szError, a_pFile->szPath, a_nSize, a_nCount);
    error.PushMessage("Not a stream handle");
    throw error;
}

[[noreturn]] void ThrowIOError(const char* a_szFormat, const CFILE* a_pFile, std::uint32_t a_nSize,
                               std::uint32_t a_nCount)
{
    SystemError error;
    error.PushMessagef(a_szFormat, a_pFile->szPath, a_nSize, a_nCount);
    throw error;
}

std::uint64_t StreamPosition(const CFILE* a_pFile)
{
    const off_t nPos = ::ftello(a_pFile->pStream);
    return nPos < static_cast<off_t>(a_pFile->nBase) ? 0 : static_cast<std::uint64_t>(nPos) - a_pFile->nBase;
}

// Bytes from the position to the end of the file or member; 0 at or past the end.
std::uint64_t BytesLeft(const CFILE* a_pFile)
{
    const std::uint64_t nLength = static_cast<std::uint64_t>(a_pFile->nLast) + 1;
    const std::uint64_t nPos = StreamPosition(a_pFile);
    return nPos < nLength ? nLength - nPos : 0;
}

// The whole records of a_nSize bytes that fit before the end, at most a_nCount. At the end (the
// position beyond nLast, as Cfeof tells) there are none.
std::uint64_t RecordsLeft(const CFILE* a_pFile, std::uint32_t a_nSize, std::uint32_t a_nCount)
{
    return std::min<std::uint64_t>(a_nCount, BytesLeft(a_pFile) / a_nSize);
}

// The whole records of a_nSize bytes left in a preload buffer, at most a_nCount.
std::uint64_t BufferRecordsLeft(CFILE* a_pFile, std::uint32_t a_nSize, std::uint32_t a_nCount)
{
    const std::uint64_t nLength = static_cast<std::uint64_t>(a_pFile->nLast) + 1;
    const std::uint64_t nPos = BufferHook(a_pFile).Tell(a_pFile);
    return nPos < nLength ? std::min<std::uint64_t>(a_nCount, (nLength - nPos) / a_nSize) : 0;
}

// The line reader on a preload buffer: as fgets, at most a_nSize - 1 bytes up to a line feed.
char* BufferGets(char* a_pBuffer, std::int32_t a_nSize, CFILE* a_pFile)
{
    if (BufferRecordsLeft(a_pFile, 1, 1) == 0)
        return nullptr;
    ORVPreloadHook& hook = BufferHook(a_pFile);
    std::int32_t n = 0;
    while (n < a_nSize - 1 && hook.Read(a_pFile, a_pBuffer + n, 1) == 1) {
        if (a_pBuffer[n++] == '\n')
            break;
    }
    a_pBuffer[n] = '\0';
    return a_pBuffer;
}

// A scratch block: the stack buffer when it is large enough, else one from Cmalloc.
class Scratch {
public:
    explicit Scratch(std::uint64_t a_nSize)
    {
        if (a_nSize <= SCRATCH_SIZE) {
            m_pBytes = m_Stack;
        } else {
            m_pHeap.reset(static_cast<std::uint8_t*>(Cmalloc(static_cast<size_t>(a_nSize))));
            ASSERT(m_pHeap != NULL);
            m_pBytes = m_pHeap.get();
        }
    }
    std::uint8_t* Get() { return m_pBytes; }

private:
    struct Free {
        void operator()(std::uint8_t* a_p) const { std::free(a_p); }
    };
    std::uint8_t m_Stack[SCRATCH_SIZE];
    std::unique_ptr<std::uint8_t, Free> m_pHeap;
    std::uint8_t* m_pBytes = nullptr;
};

}  // namespace

std::uint32_t Cfread(void* a_pDest, std::uint32_t a_nSize, std::uint32_t a_nCount, CFILE* a_pFile)
{
    ASSERT(a_pFile != NULL);
    if (a_nSize == 0 || a_nCount == 0)
        return 0;
    if (a_pFile->Type == FT_BUFFER) {
        // As on a stream: the whole records left, though the preloader's Read is all or nothing.
        const std::uint64_t nRecords = BufferRecordsLeft(a_pFile, a_nSize, a_nCount);
        if (nRecords == 0)
            return 0;
        return BufferHook(a_pFile).Read(a_pFile, a_pDest, static_cast<std::uint32_t>(nRecords * a_nSize));
    }
    const std::uint64_t nRecords = RecordsLeft(a_pFile, a_nSize, a_nCount);
    if (nRecords == 0)
        return 0;
    const size_t nRead = std::fread(a_pDest, a_nSize, static_cast<size_t>(nRecords), a_pFile->pStream);
    if (nRead < nRecords && std::ferror(a_pFile->pStream))
        ThrowIOError("File Read Error : %s (%u x %u bytes)", a_pFile, a_nSize, a_nCount);
    return static_cast<std::uint32_t>(nRead * a_nSize);
}

std::uint32_t Cfwrite(const void* a_pSrc, std::uint32_t a_nSize, std::uint32_t a_nCount, CFILE* a_pFile)
{
    ASSERT(a_pFile != NULL);
    RequireStream(a_pFile, "File Write Error : %s (%u x %u bytes)", a_nSize, a_nCount);
    if (a_nSize == 0 || a_nCount == 0)
        return 0;
    if (std::fwrite(a_pSrc, a_nSize, a_nCount, a_pFile->pStream) < a_nCount)
        ThrowIOError("File Write Error : %s (%u x %u bytes)", a_pFile, a_nSize, a_nCount);
    return a_nSize * a_nCount;
}

int Cfseek(CFILE* a_pFile, std::int32_t a_nOffset, int a_nMode)
{
    ASSERT(a_pFile != NULL);
    if (a_pFile->Type == FT_BUFFER)
        return BufferHook(a_pFile).Seek(a_pFile, a_nOffset, a_nMode);

    // The target relative to position 0; never before it, so a member cannot reach its neighbour.
    std::int64_t nTarget = -1;
    switch (a_nMode) {
    case 0:
        nTarget = a_nOffset;
        break;
    case 1:
        nTarget = static_cast<std::int64_t>(StreamPosition(a_pFile)) + a_nOffset;
        break;
    case 2:
        // The length as the handle keeps it: an empty file (nLast wrapped) has length 0.
        nTarget = static_cast<std::int64_t>(static_cast<std::uint32_t>(a_pFile->nLast + 1u)) + a_nOffset;
        break;
    default:
        break;
    }
    if (nTarget < 0 ||
        ::fseeko(a_pFile->pStream, static_cast<off_t>(a_pFile->nBase + static_cast<std::uint64_t>(nTarget)),
                 SEEK_SET) != 0) {
        SystemError error;
        error.PushMessage("Cfseek Failed.");
        error.PushMessage(a_pFile->szPath);
        throw error;
    }
    return 0;
}

std::uint32_t Cftell(CFILE* a_pFile)
{
    ASSERT(a_pFile != NULL);
    if (a_pFile->Type == FT_BUFFER)
        return BufferHook(a_pFile).Tell(a_pFile);
    return static_cast<std::uint32_t>(StreamPosition(a_pFile));
}

int Cfeof(CFILE* a_pFile)
{
    ASSERT(a_pFile != NULL);
    if (a_pFile->Type == FT_BUFFER)
        return Cftell(a_pFile) > a_pFile->nLast ? 1 : 0;
    return StreamPosition(a_pFile) > a_pFile->nLast ? 1 : 0;
}

char* Cfgets(char* a_pBuffer, std::int32_t a_nSize, CFILE* a_pFile)
{
    ASSERT(a_pFile != NULL);
    ASSERT(a_pBuffer != NULL);
    ASSERT(a_nSize > 0);
    if (a_pFile->Type == FT_BUFFER)
        return BufferGets(a_pBuffer, a_nSize, a_pFile);
    if (a_pFile->pStream == nullptr) {
        SystemError error;
        error.PushMessagef("File Read String Error : %s", a_pFile->szPath);
        error.PushMessage("Not a stream handle");
        throw error;
    }
    const std::uint64_t nLeft = BytesLeft(a_pFile);
    if (nLeft == 0)
        return nullptr;
    // The line reader stores at most n - 1 characters: keep them inside the file or member.
    const std::uint64_t nLimit = std::min<std::uint64_t>(static_cast<std::uint64_t>(a_nSize), nLeft + 1);
    char* pResult = std::fgets(a_pBuffer, static_cast<int>(nLimit), a_pFile->pStream);
    if (pResult == nullptr && std::ferror(a_pFile->pStream)) {
        SystemError error;
        error.PushMessagef("File Read String Error : %s", a_pFile->szPath);
        throw error;
    }
    return pResult;
}

std::uint32_t CfwriteEnc(const void* a_pSrc, std::uint32_t a_nSize, std::uint32_t a_nCount, CFILE* a_pFile)
{
    ASSERT(a_pFile != NULL);
    RequireStream(a_pFile, "File Write(Enc) Error : %s (%u x %u bytes)", a_nSize, a_nCount);
    if (a_nSize == 0 || a_nCount == 0)
        return 0;
    const std::uint64_t nBytes = static_cast<std::uint64_t>(a_nSize) * a_nCount;
    Scratch scratch(nBytes);
    ORVEncodeBytes(scratch.Get(), static_cast<const std::uint8_t*>(a_pSrc), static_cast<size_t>(nBytes));
    if (std::fwrite(scratch.Get(), a_nSize, a_nCount, a_pFile->pStream) < a_nCount)
        ThrowIOError("File Write(Enc) Error : %s (%u x %u bytes)", a_pFile, a_nSize, a_nCount);
    return static_cast<std::uint32_t>(nBytes);
}

std::uint32_t CfreadDec(void* a_pDest, std::uint32_t a_nSize, std::uint32_t a_nCount, CFILE* a_pFile)
{
    ASSERT(a_pFile != NULL);
    if (a_nSize == 0 || a_nCount == 0)
        return 0;
    if (a_pFile->Type == FT_BUFFER) {
        const std::uint64_t nRecords = BufferRecordsLeft(a_pFile, a_nSize, a_nCount);
        const std::uint32_t nBytes = static_cast<std::uint32_t>(nRecords * a_nSize);
        if (nBytes == 0 || BufferHook(a_pFile).Read(a_pFile, a_pDest, nBytes) != nBytes)
            return 0;
        auto* pBytes = static_cast<std::uint8_t*>(a_pDest);
        ORVDecodeBytes(pBytes, pBytes, nBytes);
        return nBytes;
    }
    RequireStream(a_pFile, "File Read(Dec) Error : %s (%u x %u bytes)", a_nSize, a_nCount);
    const std::uint64_t nRecords = RecordsLeft(a_pFile, a_nSize, a_nCount);
    if (nRecords == 0)
        return 0;
    Scratch scratch(nRecords * a_nSize);
    const size_t nRead = std::fread(scratch.Get(), a_nSize, static_cast<size_t>(nRecords), a_pFile->pStream);
    if (nRead < nRecords && std::ferror(a_pFile->pStream))
        ThrowIOError("File Read(Dec) Error : %s (%u x %u bytes)", a_pFile, a_nSize, a_nCount);
    // Only the bytes actually read are decoded.
    ORVDecodeBytes(static_cast<std::uint8_t*>(a_pDest), scratch.Get(), nRead * a_nSize);
    return static_cast<std::uint32_t>(nRead * a_nSize);
}
