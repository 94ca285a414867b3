/*
 * Supplies the default makers and sound calls of the frame decorations and the one table, shared
 * by all frames, that points to them.
 */
#include "QXAlpha/Engine/UI/QXFrameMedia.h"

#include "QXAlpha/Engine/Kinds/QXVSndObj.h"
#include "QXAlpha/Engine/Sprites/QXVObsObj.h"
#include "QXAlpha/Engine/UI/QXFrame.h"
#include "QXAlpha/Kernel/Sound/QXSoundSystem.h"

QXFrameMedia& GetFrameMedia()
{
    // Built at the first call; callers get a reference, so a member they replace stays replaced
    // for later frames.
    static QXFrameMedia media;
    return media;
}

QXVObject* MakeFrameSprite(int32_t a_nSpriteSet, int16_t a_nAct, QXGameObj2* a_pParent)
{
    return new QXVObsObj(a_nSpriteSet, a_nAct, a_pParent, QX_FRAME_SPRITE_TYPE);
}

QXVObject* MakeFrameSound(int32_t a_nSound, int32_t a_nLoops, QXGameObj2* a_pParent)
{
    return new QXVSndObj(a_nSound, a_nLoops, a_pParent, QX_FRAME_SOUND_TYPE);
}

void PlayFrameSound(QXVObject* a_pSound)
{
    // A null pointer or another type gives null here.
    auto* pSnd = dynamic_cast<QXVSndObj*>(a_pSound);
    if (pSnd == nullptr)
        return;
    // Read at each start, so a changed setting counts from the next play.
    pSnd->SetVolume(g_pSoundSystem->GetEffectVolume());
    pSnd->Play();
}

void StopFrameSound(QXVObject* a_pSound)
{
    auto* pSnd = dynamic_cast<QXVSndObj*>(a_pSound);
    if (pSnd != nullptr)
        pSnd->Stop();
}
