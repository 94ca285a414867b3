// The field dealer's input: the walking codes the field menu window sends on from its adventure
// window, and mouse steering, which turns the player toward the cursor as the camera sees it.
#include "QXAlpha/Engine/View/QXCamera.h"
#include "QXAlpha/Field/Actors/QXFChr.h"
#include "QXAlpha/Field/Menu/QXFldMenu.h"
#include "QXAlpha/Field/Play/QXCursorFacing.h"
#include "QXAlpha/Field/Play/QXFldDealer.h"
#include "QXAlpha/Kernel/System/QXInput.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "platform/pivrel/Exception.h"

int QXFldDealer::OnReceive(QXGameObj2* a_pFrom, int a_nCode, QXMsgArg, QXMsgArg)
{
    if (a_pFrom == nullptr || a_pFrom->m_ID != QXFM_MAIN)
        return 0;
    if (m_pMainWnd == nullptr || m_pMainWnd->GetMenuMode() != QXFMM_ADVENTURE)
        return 0;
    switch (a_nCode) {
    case QXKEY_ARROW_LEFT + QXKS_HELD:
        ASSERT(m_pPlayActor != NULL);
        m_pPlayActor->TurnLeft();
        break;
    case QXKEY_ARROW_RIGHT + QXKS_HELD:
        ASSERT(m_pPlayActor != NULL);
        m_pPlayActor->TurnRight();
        break;
    case QXKEY_ARROW_UP + QXKS_HELD:
        ASSERT(m_pPlayActor != NULL);
        m_pPlayActor->MoveForward();
        break;
    case QXKEY_ARROW_UP + QXKS_RELEASED:
        ASSERT(m_pPlayActor != NULL);
        m_pPlayActor->Stop();
        break;
    case QXKEY_ARROW_DOWN + QXKS_RELEASED:
        ASSERT(m_pPlayActor != NULL);
        m_pPlayActor->TurnAround();
        break;
    case QXKEY_SPACE + QXKS_HELD:
        if (m_bNpcTalkShown != 0)
            m_bNpcTalkAdvance = 1;
        break;
    case QXMOUSE_LEFT + QXKS_HELD:
        // A press near a character held past a click's length steers after all: the player walks
        // away from it.
        if (m_nTalkPressTicks >= 0 && ++m_nTalkPressTicks > kTalkClickTicks) {
            m_nTalkPressTicks = -1;
            m_bSteering = 1;
            FaceCursor();
        }
        if (m_bSteering != 0) {
            ASSERT(m_pPlayActor != NULL);
            m_pPlayActor->MoveForward();
        }
        break;
    case QXMOUSE_LEFT + QXKS_PRESSED:
        // Near a character a click asks for its next line as space does (on its release), so that
        // a player who closes the lines with clicks hears the talk to its end; elsewhere, or held
        // longer, the button steers. An earlier press whose release went to a line or a screen
        // is no part of this one.
        m_nTalkPressTicks = -1;
        if (m_bNpcTalkShown != 0) {
            m_nTalkPressTicks = 0;
            break;
        }
        m_bSteering = 1;
        FaceCursor();
        break;
    case QXMOUSE_LEFT + QXKS_RELEASED:
        if (m_nTalkPressTicks >= 0 && m_bNpcTalkShown != 0)
            m_bNpcTalkAdvance = 1;
        EndSteering();
        break;
    case QXMOUSE_LEFT + QXKS_UP:
        // Up without a release seen here: a line or an event had the input when it was let go
        // (or still holds it back, held over the change).
        if (m_bSteering != 0)
            EndSteering();
        break;
    case QXMOUSE_RIGHT + QXKS_RELEASED:
        EndSteering();
        SetMode(5);
        break;
    case QXWND_MOUSE_MOVE:
        if (m_bSteering != 0)
            FaceCursor();
        break;
    default:
        break;
    }
    return 0;
}

void QXFldDealer::EndSteering()
{
    m_bSteering = 0;
    m_nTalkPressTicks = -1;
    ASSERT(m_pPlayActor != NULL);
    m_pPlayActor->Stop();
}

ORVVector3 QXCursorFacing()
{
    ASSERT(g_pCamera != NULL);
    const POINT cursor = GetCursorPosition();
    ORVVector3 vScreen(static_cast<float>(cursor.x - g_CreateInfo.m_nWidth / 2),
                       static_cast<float>(cursor.y - g_CreateInfo.m_nHeight / 2), 0);
    vScreen.Normalize();
    // Screen right is the camera's x, screen down its z (toward the viewer): a direction in the
    // camera's space, turned into the world by the camera's rotation alone.
    const ORVVector3 vView(vScreen.x, 0, vScreen.y);
    ORVMatrix mCamera = ~g_pCamera->GetViewMatrix();
    mCamera.m[12] = 0;
    mCamera.m[13] = 0;
    mCamera.m[14] = 0;
    ORVVector3 vWorld = mCamera * vView;
    vWorld.Normalize();
    return vWorld;
}

void QXFldDealer::FaceCursor()
{
    ASSERT(m_pPlayActor != NULL);
    const ORVVector3 vWorld = QXCursorFacing();
    m_pPlayActor->FaceToward(vWorld.x, vWorld.y, vWorld.z);
}
