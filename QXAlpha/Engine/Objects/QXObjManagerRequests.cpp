// The request list and the loader thread. Every access to the list and to a request's fields holds
// the request mutex; the loader releases it while it reads a file. A request's state changes under
// the mutex too and wakes both sides through one condition variable, so nobody polls in sleeps.
#include <chrono>
#include <exception>
#include <mutex>
#include <utility>

#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Engine/Objects/QXSoundFileReader.h"
#include "QXAlpha/Kernel/System/QXError.h"
#include "orvel/Files/CLoadManager.h"
#include "orvel/Files/ORVFile.h"
#include "orvel/Pictures/CImage.h"
#include "platform/pivrel/Exception.h"

namespace {

// How often a loader with nothing to do looks again, and how often WaitLoadComplete asks the
// preloader, which has no way to wake it.
constexpr auto kLoaderIdle = std::chrono::milliseconds(30);
constexpr auto kPreloadPoll = std::chrono::milliseconds(5);

// A request picture is a data file like any other: plain, packed or preloaded.
std::unique_ptr<CImage> ReadRequestPicture(const std::string& a_strPath)
{
    auto pImage = std::make_unique<CImage>();
    CFilePtr pFile(Cfopen(a_strPath.c_str(), "rb"));
    // A picture that does not decode is handed on all the same: the texture load refuses it.
    pImage->ReadFile(pFile.get(), CImage::TypeFromName(a_strPath.c_str()));
    return pImage;
}

}  // namespace

uint32_t QXObjManager::AddRequest(int32_t a_nKind, int32_t a_nNumber, int32_t a_nParam)
{
    uint32_t nID = 0;
    {
        std::lock_guard<TMutex> lock(m_RequestMutex);
        nID = m_nNextRequest++;
        if (m_nNextRequest == 0)
            m_nNextRequest = 1;
        auto pInfo = std::make_unique<QXResInfo>(nID, a_nKind, a_nNumber, a_nParam);
        m_RequestList.AddTail(pInfo.release());
    }
    m_RequestCV.notify_all();
    return nID;
}

QXResInfo* QXObjManager::FindInfo(uint32_t a_nRequest)
{
    for (POSITION pos = m_RequestList.GetHeadPosition(); pos != nullptr;) {
        auto* pInfo = static_cast<QXResInfo*>(m_RequestList.GetNext(pos));
        if (pInfo->nID == a_nRequest)
            return pInfo;
    }
    return nullptr;
}

void QXObjManager::RemoveRequest(uint32_t a_nRequest)
{
    std::unique_ptr<QXResInfo> pInfo;
    {
        std::unique_lock<TMutex> lock(m_RequestMutex);
        QXResInfo* pFound = FindInfo(a_nRequest);
        ASSERT(pFound != NULL);
        // A request being read is written once more when its read ends.
        m_RequestCV.wait(lock, [pFound] { return pFound->nState.load() != QXRES_LOADING; });
        pInfo.reset(pFound);
        POSITION pos = m_RequestList.Find(pInfo.get());
        ASSERT(pos != NULL);
        m_RequestList.RemoveAt(pos);
    }
    m_RequestCV.notify_all();
}

int32_t QXObjManager::FindRequest(int32_t a_nKind, int32_t a_nNumber)
{
    std::lock_guard<TMutex> lock(m_RequestMutex);
    for (POSITION pos = m_RequestList.GetHeadPosition(); pos != nullptr;) {
        auto* pInfo = static_cast<QXResInfo*>(m_RequestList.GetNext(pos));
        if (pInfo->nKind == a_nKind && pInfo->nNumber == a_nNumber)
            return pInfo->nState.load();
    }
    return -1;
}

int32_t QXObjManager::GetRequestState(uint32_t a_nRequest)
{
    std::lock_guard<TMutex> lock(m_RequestMutex);
    QXResInfo* pInfo = FindInfo(a_nRequest);
    return pInfo != nullptr ? pInfo->nState.load() : -1;
}

void QXObjManager::SetRequestState(uint32_t a_nRequest, int32_t a_nState)
{
    {
        std::lock_guard<TMutex> lock(m_RequestMutex);
        QXResInfo* pInfo = FindInfo(a_nRequest);
        ASSERT(pInfo != NULL);
        pInfo->nState = a_nState;
    }
    m_RequestCV.notify_all();
}

int32_t QXObjManager::GetRequestCount()
{
    std::lock_guard<TMutex> lock(m_RequestMutex);
    return m_RequestList.GetCount();
}

void QXObjManager::SetRequestPicturePath(const std::string& a_strPath)
{
    std::lock_guard<TMutex> lock(m_RequestMutex);
    m_strRequestPicture = a_strPath;
}

QXObjManager::QXResFailure QXObjManager::TakeFailure(QXResInfo& a_rInfo)
{
    // With the mutex held; a failure is raised once, by whoever sees it first.
    return QXResFailure{std::exchange(a_rInfo.pError, nullptr), std::exchange(a_rInfo.strCritical, std::string())};
}

void QXObjManager::RaiseFailure(QXResFailure a_Failure)
{
    if (a_Failure.pError != nullptr)
        std::rethrow_exception(a_Failure.pError);
    if (!a_Failure.strCritical.empty())
        ErrorCritical("%s", a_Failure.strCritical.c_str());
}

void QXObjManager::Serve(QXResInfo& a_rInfo)
{
    std::string strPicture;
    {
        std::lock_guard<TMutex> lock(m_RequestMutex);
        strPicture = m_strRequestPicture;
    }
    std::unique_ptr<CImage> pImage;
    std::unique_ptr<QXSoundData> pSound;
    std::exception_ptr pError;
    std::string strCritical;
    try {
        if (a_rInfo.nKind == QXKIND_IMAGE) {
            pImage = ReadRequestPicture(strPicture);
        } else if (a_rInfo.nKind == QXKIND_BGM) {
            auto pRead = std::make_unique<QXSoundData>();
            strCritical = ReadSoundFile(QX_FILE_MUSIC, a_rInfo.nNumber, *pRead);
            if (strCritical.empty())
                pSound = std::move(pRead);
        }
    } catch (...) {
        pError = std::current_exception();
    }
    {
        std::lock_guard<TMutex> lock(m_RequestMutex);
        a_rInfo.pImage = std::move(pImage);
        a_rInfo.pSound = std::move(pSound);
        // Moved, not copied: the game thread that raises it must hold its last reference.
        a_rInfo.pError = std::move(pError);
        a_rInfo.strCritical = std::move(strCritical);
        a_rInfo.nState = QXRES_READY;
    }
    m_RequestCV.notify_all();
}

bool QXObjManager::Claim(QXResInfo& a_rInfo)
{
    // With the mutex held, on a queued request. Only pictures and music are read ahead; every
    // other kind is ready at once and loads at its create call.
    if (a_rInfo.nKind != QXKIND_IMAGE && a_rInfo.nKind != QXKIND_BGM) {
        a_rInfo.nState = QXRES_READY;
        return false;
    }
    a_rInfo.nState = QXRES_LOADING;
    return true;
}

bool QXObjManager::RunOnePass()
{
    QXResInfo* pServe = nullptr;
    {
        std::lock_guard<TMutex> lock(m_RequestMutex);
        for (POSITION pos = m_RequestList.GetHeadPosition(); pos != nullptr;) {
            auto* pInfo = static_cast<QXResInfo*>(m_RequestList.GetNext(pos));
            ASSERT(pInfo != NULL);
            const int32_t nState = pInfo->nState.load();
            if (nState == QXRES_QUEUED) {
                if (!Claim(*pInfo)) {
                    m_RequestCV.notify_all();
                    return true;
                }
                pServe = pInfo;
                break;
            }
            if (nState == QXRES_TAKEN) {
                m_RequestList.Remove(pInfo);
                delete pInfo;
                return true;
            }
        }
    }
    if (pServe == nullptr)
        return false;
    // Claimed requests are not removed: it stays listed while it is served outside the mutex.
    Serve(*pServe);
    return true;
}

int QXObjManager::Main()
{
    while (m_bRunning.load() == 1) {
        if (RunOnePass())
            continue;
        std::unique_lock<TMutex> lock(m_RequestMutex);
        m_RequestCV.wait_for(lock, kLoaderIdle);
    }
    return 0;
}

bool QXObjManager::TakeRequest(int32_t a_nKind, int32_t a_nNumber, QXResTicket& a_rTicket)
{
    QXResFailure failure;
    {
        std::unique_lock<TMutex> lock(m_RequestMutex);
        QXResInfo* pInfo = nullptr;
        for (POSITION pos = m_RequestList.GetHeadPosition(); pos != nullptr && pInfo == nullptr;) {
            auto* p = static_cast<QXResInfo*>(m_RequestList.GetNext(pos));
            if (p->nKind == a_nKind && p->nNumber == a_nNumber)
                pInfo = p;
        }
        if (pInfo == nullptr || pInfo->nState.load() == QXRES_TAKEN)
            return false;
        // Nobody else moves it on from ready or removes it before it is taken, so it stays valid
        // while the wait releases the mutex.
        while (pInfo->nState.load() != QXRES_READY) {
            if (!IsLoaderServing() && pInfo->nState.load() == QXRES_QUEUED) {
                // Nothing serves the list: serve it here rather than wait for ever.
                if (Claim(*pInfo)) {
                    lock.unlock();
                    Serve(*pInfo);
                    lock.lock();
                }
                continue;
            }
            m_RequestCV.wait(lock);
        }
        a_rTicket.nNumber = pInfo->nNumber;
        a_rTicket.nParam = pInfo->nParam;
        a_rTicket.pImage = std::move(pInfo->pImage);
        a_rTicket.pSound = std::move(pInfo->pSound);
        failure = TakeFailure(*pInfo);
        pInfo->nState = QXRES_TAKEN;
    }
    m_RequestCV.notify_all();
    RaiseFailure(std::move(failure));
    return true;
}

int32_t QXObjManager::AreRequestsDone()
{
    QXResFailure failure;
    {
        std::lock_guard<TMutex> lock(m_RequestMutex);
        for (POSITION pos = m_RequestList.GetHeadPosition(); pos != nullptr;) {
            auto* pInfo = static_cast<QXResInfo*>(m_RequestList.GetNext(pos));
            ASSERT(pInfo != NULL);
            const int32_t nState = pInfo->nState.load();
            if (nState != QXRES_READY && nState != QXRES_TAKEN)
                return 0;
            if (failure.pError == nullptr && failure.strCritical.empty())
                failure = TakeFailure(*pInfo);
        }
    }
    RaiseFailure(std::move(failure));
    return 1;
}

int32_t QXObjManager::IsLoadComplete()
{
    // With no loader thread the requests would never be served: each poll serves one pass.
    if (!IsLoaderServing())
        RunOnePass();
    if (!AreRequestsDone())
        return 0;
    return m_pLoadManager == nullptr || m_pLoadManager->IsComplete() ? 1 : 0;
}

int32_t QXObjManager::WaitLoadComplete()
{
    for (;;) {
        if (AreRequestsDone()) {
            if (m_pLoadManager == nullptr)
                return 1;
            if (m_pLoadManager->IsComplete())
                return 1;
        }
        // With no loader thread the requests would never be served: serve them here.
        if (!IsLoaderServing() && RunOnePass())
            continue;
        std::unique_lock<TMutex> lock(m_RequestMutex);
        m_RequestCV.wait_for(lock, kPreloadPoll);
    }
}

bool QXObjManager::IsLoaderServing() const
{
    return m_bRunning.load() == 1 && TThread::IsRunning();
}
