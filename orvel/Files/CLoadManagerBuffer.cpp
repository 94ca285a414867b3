// The preloader's arena and the calls on its FT_BUFFER handles.
#include "orvel/Files/CLoadManager.h"

#include "platform/pivrel/Exception.h"

#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

// File-name formats by type code; type 6 has none.
const char* const FILE_NAME_FORMATS[] = {
    "Txrs\\%04u.txr", "MAXObj\\%04u.amo", "SMD\\%04u.smd", "SED\\%04u.sed", "SVD\\%04u.mp3",   "MAXScene\\%04u.orv",
    nullptr,          "Bgr\\%04u.bgr",    "Mov\\%04u.BMC", "Obs\\%04u.obs", "3DOBS\\%04u.3do", "Camera\\%04u.cam",
};

// Read, Seek and Tell reach their request through here without the queue lock: the loader passes
// over a finished request, so its buffer stays put while the handle is open.
LOADINFO& BufferInfo(CFILE* a_pFile)
{
    ASSERT(a_pFile != NULL);
    ASSERT(a_pFile->Type == FT_BUFFER);
    ASSERT(a_pFile->pInfo != NULL);
    LOADINFO& info = *a_pFile->pInfo;
    // A closed request has given its buffer back.
    ASSERT(info.pPtr != NULL);
    ASSERT(info.pCurPtr != NULL);
    return info;
}

}  // namespace

// A type without a format leaves the buffer as it was; callers pass in an empty string, which
// CreateNamed then refuses. Type 0 with number 7 gives Txrs\0007.txr, and 12345 keeps all five
// digits.
void CLoadManager::GetFileName(std::uint16_t a_nType, std::uint32_t a_nID, char* a_pName)
{
    ASSERT(a_pName != NULL);
    if (a_nType >= std::size(FILE_NAME_FORMATS) || FILE_NAME_FORMATS[a_nType] == nullptr)
        return;
    std::snprintf(a_pName, ORV_MAX_PATH, FILE_NAME_FORMATS[a_nType], static_cast<unsigned int>(a_nID));
}

// Load calls this with the queue lock already held, so m_Lock has to be re-entrant. The list stays
// sorted by address, so a gap runs from one block's end to the next one's start.
std::uint8_t* CLoadManager::AllocBuffer(std::int32_t a_nSize)
{
    // A block of no bytes would share its neighbour's start, and FreeBuffer finds blocks by start.
    ASSERT(a_nSize > 0);
    std::lock_guard<TMutex> lock(m_Lock);
    std::uint8_t* const pArena = m_pBuffer.get();
    std::uint8_t* pStart = nullptr;
    size_t nAt = 0;
    if (m_AllocList.empty()) {
        // Waiting cannot help when even the empty arena is too small, so this throws; a full arena
        // returns null and the request is tried again later.
        if (m_nBufSize < a_nSize) {
            SystemError error;
            error.PushMessagef("Buffer Alloc Failed %d %d\n", m_nUsed, a_nSize);
            throw error;
        }
        pStart = pArena;
    } else {
        // First fit after the lowest block; the space in front of it is not searched.
        for (nAt = 1; nAt < m_AllocList.size(); ++nAt) {
            // With blocks at offset 0 (30 bytes) and 50 (20 bytes), a request for 20 fits the gap
            // exactly and is inserted at index 1; one for 21 goes to the tail at 70.
            const ALLOCINFO& prev = m_AllocList[nAt - 1];
            std::uint8_t* pEnd = prev.pPtr + prev.nSize;
            if (m_AllocList[nAt].pPtr - pEnd >= a_nSize) {
                pStart = pEnd;
                break;
            }
        }
        if (pStart == nullptr) {
            const ALLOCINFO& last = m_AllocList.back();
            std::uint8_t* pEnd = last.pPtr + last.nSize;
            if (pArena + m_nBufSize - pEnd < a_nSize)
                return nullptr;
            pStart = pEnd;
            nAt = m_AllocList.size();
        }
    }
    m_AllocList.insert(m_AllocList.begin() + static_cast<std::ptrdiff_t>(nAt), ALLOCINFO{pStart, a_nSize});
    m_nUsed += a_nSize;
    return pStart;
}

void CLoadManager::FreeBuffer(std::uint8_t* a_pPtr)
{
    std::lock_guard<TMutex> lock(m_Lock);
    for (auto it = m_AllocList.begin(); it != m_AllocList.end(); ++it) {
        if (it->pPtr != a_pPtr)
            continue;
        m_nUsed -= it->nSize;
        // Nothing has to be merged, since gaps are worked out from the remaining neighbours.
        m_AllocList.erase(it);
        // The request that found no memory may fit now.
        m_bStalled = false;
        KickLoader();
        return;
    }
}

std::int32_t CLoadManager::GetUsed()
{
    std::lock_guard<TMutex> lock(m_Lock);
    return m_nUsed;
}

std::vector<ALLOCINFO> CLoadManager::GetAllocList()
{
    std::lock_guard<TMutex> lock(m_Lock);
    return m_AllocList;
}

// The handle points back at its request by raw address, which holds because the queue moves only
// the owning pointers, not the LOADINFO itself.
std::unique_ptr<CFILE> CLoadManager::CreateFileControl(LOADINFO* a_pInfo)
{
    ASSERT(a_pInfo != NULL);
    auto pFileHandle = std::make_unique<CFILE>();  // zero-filled
    ASSERT(pFileHandle);
    pFileHandle->Type = FT_BUFFER;
    pFileHandle->nBase = 0;
    // The last offset: 10 bytes give 9, and size 0 wraps to the largest value.
    pFileHandle->nLast = a_pInfo->nSize - 1u;
    if (a_pInfo->pFile) {
        std::memcpy(pFileHandle->szPath, a_pInfo->pFile->szPath, sizeof(pFileHandle->szPath));
        // FindReserved compares the name given to Cfopen with this copy.
        std::memcpy(pFileHandle->szName, a_pInfo->pFile->szName, sizeof(pFileHandle->szName));
    } else {
        std::memcpy(pFileHandle->szName, a_pInfo->szName, sizeof(pFileHandle->szName));
    }
    pFileHandle->pInfo = a_pInfo;
    return pFileHandle;
}

void CLoadManager::ReleaseFileControl(std::unique_ptr<CFILE> a_pFileHandle)
{
    ASSERT(a_pFileHandle);
}

bool CLoadManager::IsQueued(const LOADINFO* a_pInfo) const
{
    for (const auto& pInfo : m_ReqList) {
        if (pInfo.get() == a_pInfo)
            return true;
    }
    return false;
}

void CLoadManager::Close(CFILE* a_pFile)
{
    ASSERT(a_pFile != NULL);
    ASSERT(a_pFile->Type == FT_BUFFER);
    Close(a_pFile->pInfo);
}

// The handle is deleted along with its request once the loader removes it, so it must not be used
// after this call.
void CLoadManager::Close(LOADINFO* a_pInfo)
{
    ASSERT(a_pInfo != NULL);
    std::lock_guard<TMutex> lock(m_Lock);
    ASSERT(IsQueued(a_pInfo));
    ASSERT(a_pInfo->nStep == STEP_FINISH);
    ASSERT(a_pInfo->bOpened);  // closed more often than opened
    a_pInfo->bOpened = false;
    --a_pInfo->nReqCnt;
    ASSERT(a_pInfo->nReqCnt >= 0);
    if (a_pInfo->nReqCnt > 0)
        return;
    // The buffer goes back at once; the loader frees the request on its next pass.
    FreeBuffer(a_pInfo->pPtr);
    // Cleared only after FreeBuffer, which finds the block by this pointer; left set, it would let
    // Stop or the destructor free a block that may have a new owner.
    a_pInfo->pPtr = nullptr;
    a_pInfo->pCurPtr = nullptr;
    a_pInfo->nStep = STEP_RELEASE;
    KickLoader();
}

std::uint32_t CLoadManager::Read(CFILE* a_pFile, void* a_pDest, std::uint32_t a_nSize)
{
    if (a_nSize == 0)
        return 0;
    LOADINFO& info = BufferInfo(a_pFile);
    ASSERT(a_pDest != NULL);
    // The cursor stays within 0 to nSize, so the subtraction below cannot wrap. With 10 bytes and
    // the cursor at 6, reading 4 succeeds, while 5 returns 0 and moves nothing.
    const std::uint32_t nPos = static_cast<std::uint32_t>(info.pCurPtr - info.pPtr);
    // All or nothing; a read that ends exactly at the end is allowed.
    if (a_nSize > info.nSize - nPos)
        return 0;
    std::memcpy(a_pDest, info.pCurPtr, a_nSize);
    info.pCurPtr += a_nSize;
    return a_nSize;
}

int CLoadManager::Seek(CFILE* a_pFile, std::int32_t a_nOffset, int a_nMode)
{
    ASSERT(a_pFile != NULL);
    ASSERT(a_pFile->Type == FT_BUFFER);
    if (a_nMode < 0 || a_nMode > 2) {
        SystemError error;
        error.PushMessage("Seek Unknown Mode\n");
        throw error;
    }
    LOADINFO& info = BufferInfo(a_pFile);
    const std::int64_t nBase = a_nMode == 0   ? 0
                               : a_nMode == 1 ? static_cast<std::int64_t>(info.pCurPtr - info.pPtr)
                                              : static_cast<std::int64_t>(info.nSize);
    // 64 bits keep the sum from overflowing. With 100 bytes, mode 2 and offset -20 give 80; a
    // target of 100 is allowed and leaves nothing to read.
    const std::int64_t nTarget = nBase + a_nOffset;
    if (nTarget < 0 || nTarget > static_cast<std::int64_t>(info.nSize))
        return -1;
    info.pCurPtr = info.pPtr + nTarget;
    return a_nOffset;
}

std::uint32_t CLoadManager::Tell(CFILE* a_pFile)
{
    LOADINFO& info = BufferInfo(a_pFile);
    return static_cast<std::uint32_t>(info.pCurPtr - info.pPtr);
}
