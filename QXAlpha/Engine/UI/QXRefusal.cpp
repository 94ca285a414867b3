/*
 * Plays the refusal by creating a one-shot sound object under the window system; no pointer to it
 * is kept.
 */
#include "QXAlpha/Engine/UI/QXRefusal.h"

#include "QXAlpha/Engine/Kinds/QXSoundPlay.h"
#include "QXAlpha/Engine/Kinds/QXVSndObj.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "QXAlpha/Kernel/System/QXWindowSystem.h"
#include "platform/pivrel/Exception.h"

void QXPlayRefusedSound()
{
    auto* pSnd = new QXVSndOnceObj(QX_SOUND_REFUSED, 1, 0, g_pWindowSystem, QXOID_SND_ONCE);
    ASSERT(pSnd != NULL);
}
