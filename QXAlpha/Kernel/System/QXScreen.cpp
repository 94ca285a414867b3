/*
 * Forwards screen and matrix calls to gOrvel, which must be set before any of them except
 * GetScreenCenter, which reads only g_CreateInfo.
 */
#include "QXAlpha/Kernel/System/QXScreen.h"

#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "platform/pivrel/Exception.h"

void ClearScreen()
{
    ASSERT(gOrvel != NULL);
    gOrvel->orvClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void PresentScreen()
{
    ASSERT(gOrvel != NULL);
    gOrvel->UpdateFrame();
}

void GetModelViewMatrix(float a_Matrix[16])
{
    ASSERT(gOrvel != NULL);
    gOrvel->orvGetFloatv(GL_MODELVIEW_MATRIX, a_Matrix);
}

void MultModelViewMatrix(ORVMatrix& a_rMatrix)
{
    ORVMatrix modelView;
    GetModelViewMatrix(modelView.m);
    a_rMatrix *= modelView;
}

void GetScreenCenter(QXPoint* a_pPoint)
{
    // Integer division drops the odd half: a width of 641 gives 320, the same as 640.
    ASSERT(a_pPoint != NULL);
    *a_pPoint =
        QXPoint(static_cast<int16_t>(g_CreateInfo.m_nWidth / 2), static_cast<int16_t>(g_CreateInfo.m_nHeight / 2));
}
