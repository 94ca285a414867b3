#include "QXAlpha/Engine/Kinds/QXVWaterPlane.h"

#include "QXAlpha/Engine/View/QXCamera.h"
#include "QXAlpha/Kernel/Base/QXRandom.h"
#include "QXAlpha/Kernel/System/QXSetting.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Models/ORVWaterPlane.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "orvel/Tables/ORVMesh.h"
#include "orvel/Tables/ORVTextureLoad.h"
#include "platform/pivrel/Exception.h"

namespace {

// The texture loader's alpha mode for the water's texture.
constexpr int kWaterAlphaMode = 8;

}  // namespace

QXVWaterPlane::QXVWaterPlane(QXGameObj2* a_pParent, int a_ID) : QXVObject(0, 0, 0, a_pParent, a_ID) {}

QXVWaterPlane::~QXVWaterPlane()
{
    // A texture whose picture could not be read left no handle to give back.
    if (m_pWaterObj != nullptr && m_pWaterObj->m_nTextureNumber >= 0 && m_pWaterObj->m_nTexture >= 0)
        DeleteORVTexture(gOrvel, m_pWaterObj->m_nTexture);
}

void QXVWaterPlane::Initialize()
{
    ASSERT(m_pWaterObj != NULL);
    m_pWaterObj->Initialize();
    m_pWaterObj->m_fBaseHeight = m_pWaterObj->m_ppVertex[0][0].z;
    m_pWaterObj->m_pOrvel = gOrvel;
    // Free waves come from the game's seeded generator, so that a replayed game replays them.
    m_pWaterObj->m_pfnRand = &Rand;
    if (m_pWaterObj->m_nTextureNumber >= 0)
        m_pWaterObj->m_nTexture = AddORVTexture(gOrvel, static_cast<uint32_t>(m_pWaterObj->m_nTextureNumber), 0,
                                                static_cast<uint32_t>(GetTextureDetail()), nullptr, kWaterAlphaMode);
}

void QXVWaterPlane::SplashWorld(float a_fX, float a_fY, float a_fZ, float a_fStrength)
{
    ASSERT(m_pWaterObj != NULL);
    m_pWaterObj->SplashWorld(ORVVector3(a_fX, a_fY, a_fZ), a_fStrength);
}

void QXVWaterPlane::Process()
{
    ASSERT(m_pWaterObj != NULL);
    m_pWaterObj->ProcessTime();
}

void QXVWaterPlane::Render()
{
    ASSERT(m_pWaterObj != NULL);
    gOrvel->orvMatrixMode(GL_MODELVIEW);
    gOrvel->orvPushMatrix();
    gOrvel->orvLoadMatrixf(g_pCamera->GetViewMatrix().m);
    m_pWaterObj->Render();
    gOrvel->orvPopMatrix();
}
