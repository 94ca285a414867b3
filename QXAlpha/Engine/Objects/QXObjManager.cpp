/*
 * Makes and ends the one object manager and controls its loader thread. The constructor raises the
 * run flag and then starts the thread. Stopping lowers the flag, joins the thread and only then
 * empties the request list.
 */
#include "QXAlpha/Engine/Objects/QXObjManager.h"

#include "QXAlpha/Engine/ModelRes/QXObs3Resources.h"
#include "QXAlpha/Kernel/Base/QXGlobalOwner.h"
#include "QXAlpha/Kernel/System/QXSetting.h"
#include "platform/pivrel/Exception.h"

QXObjManager* g_pOM = nullptr;

namespace {

QXGlobalOwner<QXObjManager> g_ObjManagerOwner(g_pOM);

}  // namespace

void CreateObjManager(CLoadManager* a_pLoadManager)
{
    ASSERT(g_pOM == NULL);
    g_ObjManagerOwner.Reset(std::make_unique<QXObjManager>(a_pLoadManager));
}

void DestroyObjManager()
{
    g_ObjManagerOwner.Reset();
}

QXObjManager::QXObjManager(CLoadManager* a_pLoadManager)
    : m_pLoadManager(a_pLoadManager), m_bMipmap(GetMipMapMode()), m_nTextureQuality(GetTextureDetail())
{
    // Raised before Run, or the new thread could find the flag at 0.
    SetRunning();
    Run();
}

QXObjManager::~QXObjManager()
{
    StopLoader();
    ReleaseTSlotBuffers();
}

void QXObjManager::StopLoader()
{
    StopRunning();
    Wait();
    while (m_RequestList.GetCount() > 0) {
        auto* pInfo = static_cast<QXResInfo*>(m_RequestList.GetHead());
        ASSERT(pInfo != NULL);
        RemoveRequest(pInfo->nID);
    }
}

void QXObjManager::SetTextureLimits(int32_t a_bMipmap, int32_t a_nQuality)
{
    m_bMipmap = a_bMipmap;
    m_nTextureQuality = a_nQuality;
}

void QXObjManager::SetRunning()
{
    m_bRunning = 1;
}

void QXObjManager::StopRunning()
{
    {
        // Changing the flag under the mutex keeps a thread that tests it under the same mutex from
        // missing the wake-up.
        std::lock_guard<TMutex> lock(m_RequestMutex);
        m_bRunning = 0;
    }
    m_RequestCV.notify_all();
}
