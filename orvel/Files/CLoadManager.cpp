// The preloader's request queue, its loader thread and Cfopen's side of a reservation.
#include "orvel/Files/CLoadManager.h"

#include "platform/pivrel/Cmalloc.h"
#include "platform/pivrel/Exception.h"

#include <chrono>
#include <cstring>
#include <mutex>
#include <optional>

CLoadManager* g_pLM = nullptr;

namespace {

// The loader's idle poll and the step of Cfopen's wait; both also wake on change.
constexpr auto POLL_INTERVAL = std::chrono::milliseconds(30);

// Request handles of every preloader of the process, so that none repeats within a run.
std::atomic<std::uint32_t> g_nLastHandle{0};

}  // namespace

CLoadManager::CLoadManager(std::int32_t a_nKBytes, bool a_bStartThread)
{
    ASSERT(a_nKBytes > 0 && a_nKBytes <= INT32_MAX / 1024);
    m_nBufSize = a_nKBytes * 1024;
    m_pBuffer.reset(static_cast<std::uint8_t*>(Cmalloc(static_cast<size_t>(m_nBufSize))));
    ASSERT(m_pBuffer);
    if (a_bStartThread)
        Start();
}

void CLoadManager::Start()
{
    // A thread that does not start serves nothing; Cfopen then opens reserved names directly.
    {
        std::lock_guard<TMutex> lock(m_Lock);
        m_bWork = 1;
        m_bThread = true;
    }
    Run();
}

void CLoadManager::Stop()
{
    DisableLoadWork();
    Wait();
    RequestList dropped;
    {
        std::lock_guard<TMutex> lock(m_Lock);
        for (auto it = m_ReqList.begin(); it != m_ReqList.end();) {
            LOADINFO& info = **it;
            if (info.nStep == STEP_FINISH && info.bOpened) {
                ++it;
                continue;
            }
            if (info.pPtr != nullptr)
                FreeBuffer(info.pPtr);
            info.pPtr = nullptr;
            info.pCurPtr = nullptr;
            dropped.push_back(std::move(*it));
            it = m_ReqList.erase(it);
        }
        m_bStalled = false;
        m_StepCV.notify_all();
    }
    // Closes the streams of requests that were never read.
    for (auto& pInfo : dropped)
        ReleaseLoadInfo(std::move(pInfo));
}

CLoadManager::~CLoadManager()
{
    DisableLoadWork();
    Wait();
    RequestList requests;
    {
        std::lock_guard<TMutex> lock(m_Lock);
        requests.swap(m_ReqList);
        for (const auto& pInfo : requests) {
            ASSERT(pInfo != NULL);
            if (pInfo->pPtr != nullptr)
                FreeBuffer(pInfo->pPtr);
        }
    }
    // Closes the streams of requests that were never read.
    for (auto& pInfo : requests)
        ReleaseLoadInfo(std::move(pInfo));
    ASSERT(m_pBuffer);
}

void CLoadManager::FreeArena::operator()(std::uint8_t* a_p) const
{
    std::free(a_p);
}

std::uint32_t CLoadManager::NewHandle()
{
    const std::uint32_t nHandle = ++g_nLastHandle;
    ASSERT(nHandle != 0);  // 2^32 requests in one run: handles would repeat
    return nHandle;
}

std::uint32_t CLoadManager::Open(const char* a_szPath)
{
    ASSERT(a_szPath != NULL);
    return OpenNamed(a_szPath, 0, 0);
}

std::uint32_t CLoadManager::Open(std::uint16_t a_nType, std::uint32_t a_nID)
{
    // Keyed by the file name, so that a request by path for the same file is found.
    char szName[ORV_MAX_PATH] = "";
    GetFileName(a_nType, a_nID, szName);
    return OpenNamed(szName, a_nType, a_nID);
}

std::uint32_t CLoadManager::OpenNamed(const char* a_szName, std::uint16_t a_nType, std::uint32_t a_nID)
{
    {
        std::lock_guard<TMutex> lock(m_Lock);
        const auto it = FindName(a_szName);
        if (it != m_ReqList.end())
            return (*it)->nHandle;
    }
    // The file is opened without the lock: Cfopen asks IsReservedLoad itself.
    std::unique_ptr<LOADINFO> pInfo = CreateNamed(a_szName, a_nType, a_nID);
    ASSERT(pInfo);
    const std::uint32_t nHandle = pInfo->nHandle;

    std::unique_lock<TMutex> lock(m_Lock);
    const auto it = FindName(a_szName);
    if (it != m_ReqList.end()) {
        // Another thread's Open queued the name meanwhile, and the open may have been handed that
        // request's buffer. It is handed back, not closed: closing would give the buffer away.
        const std::uint32_t nQueued = (*it)->nHandle;
        CFILE* pFile = pInfo->pFile.get();
        if (pFile->Type == FT_BUFFER && pFile->pInfo->pOwner == this) {
            pFile->pInfo->bOpened = false;
            static_cast<void>(pInfo->pFile.release());  // the handle stays with its request
        }
        lock.unlock();
        ReleaseLoadInfo(std::move(pInfo));
        return nQueued;
    }

    // Too large for the arena, or empty (a block of no bytes would share its neighbour's start):
    // not queued. The handle names no request, so it counts as complete and Cfopen opens the file.
    if (pInfo->nSize == 0 || pInfo->nSize > static_cast<std::uint32_t>(m_nBufSize)) {
        lock.unlock();
        ReleaseLoadInfo(std::move(pInfo));
        return nHandle;
    }
    m_ReqList.push_back(std::move(pInfo));
    KickLoader();
    return nHandle;
}

std::unique_ptr<LOADINFO> CLoadManager::CreateLoadInfo(const char* a_szPath)
{
    ASSERT(a_szPath != NULL);
    return CreateNamed(a_szPath, 0, 0);
}

std::unique_ptr<LOADINFO> CLoadManager::CreateLoadInfo(std::uint16_t a_nType, std::uint32_t a_nID)
{
    char szName[ORV_MAX_PATH] = "";
    GetFileName(a_nType, a_nID, szName);
    return CreateNamed(szName, a_nType, a_nID);
}

std::unique_ptr<LOADINFO> CLoadManager::CreateNamed(const char* a_szName, std::uint16_t a_nType, std::uint32_t a_nID)
{
    if (a_szName[0] == '\0') {
        SystemError error;
        error.PushMessagef("File Open Error : %s", a_szName);
        error.PushMessagef("No File Name For Type %u", static_cast<unsigned int>(a_nType));
        throw error;
    }
    auto pInfo = std::make_unique<LOADINFO>();
    ASSERT(pInfo);
    pInfo->nType = a_nType;
    pInfo->nID = a_nID;
    pInfo->nStep = STEP_WAIT;
    pInfo->nReqCnt = 1;
    pInfo->pOwner = this;

    // Throws "File Open Error : %s" for a file found nowhere (and for a name too long to keep). A
    // request of the name queued meanwhile gives its buffer handle instead of a stream; the new
    // request then reads that buffer like a stream (OpenNamed hands it back).
    pInfo->pFile.reset(Cfopen(a_szName, "rb"));
    const CFILE* pFile = pInfo->pFile.get();
    std::strcpy(pInfo->szName, a_szName);  // Cfopen refuses names that do not fit
    pInfo->nSize = pFile->nLast + 1u;      // an empty file's nLast wraps, so its size is 0
    pInfo->nHandle = NewHandle();
    pInfo->FC = CreateFileControl(pInfo.get());
    return pInfo;
}

void CLoadManager::ReleaseLoadInfo(std::unique_ptr<LOADINFO> a_pInfo)
{
    ASSERT(a_pInfo != NULL);
    ASSERT(a_pInfo->FC != NULL);
    ReleaseFileControl(std::move(a_pInfo->FC));
    a_pInfo.reset();  // closes a stream that was never read
}

CLoadManager::RequestList::iterator CLoadManager::FindHandle(std::uint32_t a_nRequest)
{
    for (auto it = m_ReqList.begin(); it != m_ReqList.end(); ++it) {
        ASSERT(*it != NULL);
        if ((*it)->nHandle == a_nRequest)
            return it;
    }
    return m_ReqList.end();
}

CLoadManager::RequestList::iterator CLoadManager::FindName(const char* a_szName)
{
    for (auto it = m_ReqList.begin(); it != m_ReqList.end(); ++it) {
        if (std::strcmp((*it)->szName, a_szName) == 0)
            return it;
    }
    return m_ReqList.end();
}

LOADINFO* CLoadManager::IsReservedLoad(const char* a_szName)
{
    ASSERT(a_szName != NULL);
    std::lock_guard<TMutex> lock(m_Lock);
    return FindReserved(a_szName);
}

LOADINFO* CLoadManager::FindReserved(const char* a_szName)
{
    // A released request is about to be removed; its file is opened directly.
    for (const auto& pInfo : m_ReqList) {
        if (pInfo->nStep != STEP_RELEASE && std::strcmp(pInfo->FC->szName, a_szName) == 0)
            return pInfo.get();
    }
    return nullptr;
}

bool CLoadManager::IsServed() const
{
    // Without a thread of its own the preloader is driven by RunOnePass.
    return m_bWork.load() == 1 && (!m_bThread || IsRunning());
}

bool CLoadManager::IsSettled(const LOADINFO& a_Info) const
{
    switch (a_Info.nStep) {
    case STEP_FINISH:
    case STEP_FAILED:
        return true;
    case STEP_WAIT:
        // Waiting for room is settled only when nothing in the arena can give any back.
        return !IsServed() || (m_bStalled && !CanFreeRoom());
    case STEP_RELEASE:
        return !IsServed();
    default:
        return false;
    }
}

bool CLoadManager::CanFreeRoom() const
{
    for (const auto& pInfo : m_ReqList) {
        if (pInfo->pPtr != nullptr && (pInfo->nStep == STEP_LOADING || (pInfo->nStep == STEP_FINISH && pInfo->bOpened)))
            return true;
    }
    return false;
}

int CLoadManager::IsComplete()
{
    std::lock_guard<TMutex> lock(m_Lock);
    for (const auto& pInfo : m_ReqList) {
        ASSERT(pInfo != NULL);
        if (!IsSettled(*pInfo))
            return 0;
    }
    return 1;
}

int CLoadManager::IsComplete(std::uint32_t a_nRequest)
{
    ASSERT(a_nRequest != 0);
    std::lock_guard<TMutex> lock(m_Lock);
    const auto it = FindHandle(a_nRequest);
    return it == m_ReqList.end() || IsSettled(**it) ? 1 : 0;
}

int CLoadManager::GetReqCount()
{
    std::lock_guard<TMutex> lock(m_Lock);
    return static_cast<int>(m_ReqList.size());
}

LOADINFO* CLoadManager::GetLoadInfo(std::uint32_t a_nRequest)
{
    std::lock_guard<TMutex> lock(m_Lock);
    const auto it = FindHandle(a_nRequest);
    return it == m_ReqList.end() ? nullptr : it->get();
}

int CLoadManager::GetStep(std::uint32_t a_nRequest)
{
    std::lock_guard<TMutex> lock(m_Lock);
    const auto it = FindHandle(a_nRequest);
    return it == m_ReqList.end() ? -1 : (*it)->nStep;
}

bool CLoadManager::IsWaitingForRoom()
{
    std::lock_guard<TMutex> lock(m_Lock);
    return m_bStalled;
}

void CLoadManager::DisableLoadWork()
{
    m_bWork = 0;
    std::lock_guard<TMutex> lock(m_Lock);
    KickLoader();
    m_StepCV.notify_all();
}

void CLoadManager::KickLoader()
{
    m_bKick = true;
    m_LoaderCV.notify_all();
}

void CLoadManager::Cancel(LOADINFO& a_Info)
{
    a_Info.nStep = STEP_RELEASE;
    m_bStalled = false;  // the head may change
    KickLoader();
}

CFILE* CLoadManager::OpenReserved(const char* a_szName)
{
    ASSERT(a_szName != NULL);
    std::unique_lock<TMutex> lock(m_Lock);
    const LOADINFO* pReserved = FindReserved(a_szName);
    if (pReserved == nullptr)
        return nullptr;
    const std::uint32_t nHandle = pReserved->nHandle;
    for (;;) {
        const auto it = FindHandle(nHandle);
        if (it == m_ReqList.end())
            return nullptr;
        LOADINFO& info = **it;
        switch (info.nStep) {
        case STEP_FINISH:
            // One holder at a time: a second open while it is held reads the file itself.
            if (info.bOpened)
                return nullptr;
            info.bOpened = true;
            info.pCurPtr = info.pPtr;
            return info.FC.get();
        case STEP_FAILED: {
            // The loader's error reaches the caller once; the name then opens directly again.
            // A new exception made on this thread: nothing of the loader thread's is shared.
            SystemError error;
            for (const std::string& strMessage : info.ErrorMessages)
                error.PushMessage(strMessage);
            info.nStep = STEP_RELEASE;
            KickLoader();
            lock.unlock();
            throw error;
        }
        case STEP_RELEASE:
            return nullptr;
        case STEP_WAIT:
            // Room may only come from a handle this caller holds: it does not wait for it.
            if (m_bStalled || !IsServed()) {
                Cancel(info);
                return nullptr;
            }
            if (!m_bThread) {
                lock.unlock();
                RunOnePass();
                lock.lock();
                continue;
            }
            break;
        default:
            break;
        }
        m_StepCV.wait_for(lock, POLL_INTERVAL);
    }
}

int CLoadManager::Main()
{
    while (m_bWork.load() == 1) {
        bool bActed = false;
        try {
            bActed = RunOnePass();
        } catch (...) {
            // RunOnePass marks a request failed for its own errors; nothing else may end the thread.
        }
        if (bActed)
            continue;
        std::unique_lock<TMutex> lock(m_Lock);
        m_LoaderCV.wait_for(lock, POLL_INTERVAL, [this] { return m_bKick || m_bWork.load() != 1; });
    }
    return 0;
}

bool CLoadManager::RunOnePass()
{
    std::unique_lock<TMutex> lock(m_Lock);
    m_bKick = false;
    for (auto it = m_ReqList.begin(); it != m_ReqList.end(); ++it) {
        LOADINFO& info = **it;
        switch (info.nStep) {
        case STEP_FINISH:
        case STEP_FAILED:
            continue;
        case STEP_WAIT:
            return Load(info, lock);
        case STEP_RELEASE: {
            std::unique_ptr<LOADINFO> pInfo = std::move(*it);
            m_ReqList.erase(it);
            m_StepCV.notify_all();
            lock.unlock();
            ReleaseLoadInfo(std::move(pInfo));
            return true;
        }
        default:
            return false;
        }
    }
    m_bStalled = false;
    return false;
}

bool CLoadManager::Load(LOADINFO& a_Info, std::unique_lock<TMutex>& a_Lock)
{
    CFilePtr pFile;
    // The failure is kept as text, so that the game thread throws its own copy of it.
    std::optional<std::vector<std::string>> Failure;
    try {
        std::uint8_t* pPtr = AllocBuffer(static_cast<std::int32_t>(a_Info.nSize));
        if (pPtr == nullptr) {
            // It and every request behind it wait for memory.
            m_bStalled = true;
            m_StepCV.notify_all();
            return false;
        }
        m_bStalled = false;
        a_Info.pPtr = pPtr;
        a_Info.pCurPtr = pPtr;
        a_Info.nStep = STEP_LOADING;
        pFile = std::move(a_Info.pFile);
        EnableBusy();
        const std::uint32_t nSize = a_Info.nSize;

        // Nobody touches a LOADING request or its buffer, so the read needs no lock.
        a_Lock.unlock();
        const std::uint32_t nRead = Cfread(pPtr, nSize, 1, pFile.get());
        if (nRead != nSize) {
            SystemError error;
            error.PushMessagef("File Read Error : %s (%u x %u bytes)", pFile->szPath, nSize, 1u);
            error.PushMessage("File Changed Since It Was Requested");
            throw error;
        }
    } catch (const Exception& e) {
        Failure = e.GetMessages();
    } catch (const std::exception& e) {
        Failure = UnexpectedException(e).GetMessages();
    } catch (...) {
        Failure = UnexpectedException().GetMessages();
    }
    pFile.reset();
    if (!a_Lock.owns_lock())
        a_Lock.lock();
    DisableBusy();
    if (Failure) {
        if (a_Info.pPtr != nullptr)
            FreeBuffer(a_Info.pPtr);
        a_Info.pPtr = nullptr;
        a_Info.pCurPtr = nullptr;
        a_Info.ErrorMessages = std::move(*Failure);
        a_Info.nStep = STEP_FAILED;
        // A stream left with the request (the buffer was never taken) is closed by the release.
    } else {
        a_Info.nStep = STEP_FINISH;
    }
    m_StepCV.notify_all();
    return true;
}
