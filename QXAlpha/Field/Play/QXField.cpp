#include "QXAlpha/Field/Play/QXField.h"

#include "QXAlpha/Engine/Startup/QXEngine.h"
#include "QXAlpha/Engine/Startup/QXMouseCursor.h"
#include "QXAlpha/Engine/View/QXCamera.h"
#include "QXAlpha/Engine/View/QXWorld.h"
#include "QXAlpha/Field/Play/QXFieldParam.h"
#include "QXAlpha/Field/Play/QXFldDealer.h"
#include "QXAlpha/Kernel/System/QXJobManager.h"
#include "QXAlpha/Kernel/System/QXMainWindow.h"
#include "QXAlpha/Kernel/System/QXScreen.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "QXAlpha/Kernel/System/QXWindowSystem.h"
#include "orvel/Queue/ORVRender.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "platform/pivrel/Exception.h"

QXField::QXField() = default;

QXField::~QXField() = default;

void QXField::Init(int32_t a_nFieldID, std::unique_ptr<QXFieldParam> a_pParam)
{
    m_pDealer = std::make_unique<QXFldDealer>(this, nullptr, -1);
    m_pDealer->Init(a_nFieldID, std::move(a_pParam));
}

void QXField::Term()
{
    ASSERT(m_pDealer != NULL);
    m_pDealer->Term();
    m_pDealer.reset();
}

void QXField::Tick()
{
    m_pDealer->ProcessTree();
}

void QXField::Draw()
{
    m_pDealer->RenderTree();
    gOrvel->orvColor3f(1, 1, 1);
    g_pWorld->Apply();
    g_pCamera->Apply();
    ORVRender(gOrvel);

    gOrvel->orvLoadIdentity();
    UpdateMouseCursor();
    ORVClearRender();

    // The interface is drawn without the field's fog, which stays on for the next frame.
    ORVboolean bFog = 0;
    gOrvel->orvGetBooleanv(GL_FOG, &bFog);
    gOrvel->orvDisable(GL_FOG);
    g_pWindowSystem->RenderTree();
    gOrvel->orvColor4f(1, 1, 1, 1);
    ORVRender(gOrvel);
    if (bFog)
        gOrvel->orvEnable(GL_FOG);
}

bool QXField::Frame()
{
    ClearScreen();
    ORVClearRender();
    g_JobManager.Update();
    Draw();
    m_pDealer->AfterFrame();
    PresentScreen();
    return PumpMessages() != 0;
}

int32_t QXField::Run()
{
    while (!m_pDealer->IsFinished()) {
        if (!Frame())
            break;
    }
    return 0;
}
