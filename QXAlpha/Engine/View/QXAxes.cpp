/*
 * Emits one batch of three line segments, setting each colour once ahead of the two vertices it
 * covers.
 */
#include "QXAlpha/Engine/View/QXAxes.h"

#include "orvel/Renderer/ORVEL.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "platform/pivrel/Exception.h"

void DrawAxes(ORVEL* a_pOrvel, float a_fLength)
{
    ASSERT(a_pOrvel != NULL);
    a_pOrvel->orvBegin(GL_LINES);
    a_pOrvel->orvColor3f(1.0f, 0.0f, 0.0f);
    a_pOrvel->orvVertex3f(a_fLength, 0.0f, 0.0f);
    a_pOrvel->orvVertex3f(0.0f, 0.0f, 0.0f);
    a_pOrvel->orvColor3f(0.0f, 1.0f, 0.0f);
    a_pOrvel->orvVertex3f(0.0f, a_fLength, 0.0f);
    a_pOrvel->orvVertex3f(0.0f, 0.0f, 0.0f);
    a_pOrvel->orvColor3f(0.0f, 0.0f, 1.0f);
    a_pOrvel->orvVertex3f(0.0f, 0.0f, a_fLength);
    a_pOrvel->orvVertex3f(0.0f, 0.0f, 0.0f);
    // Blue is still the current colour after the batch; nothing here puts the caller's colour
    // back.
    a_pOrvel->orvEnd();
}
