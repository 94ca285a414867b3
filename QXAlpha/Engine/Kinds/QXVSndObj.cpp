/*
 * Plays a sound effect at the listener and supplies what the positional kind shares with it: the
 * 3-D call table, the record lookup, the wave check and the sample placement. Effects use 3-D
 * channels even without a position, so OnStart puts the sample at the origin on every start.
 */
#include "QXAlpha/Engine/Kinds/QXVSndObj.h"

#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Kernel/Sound/QXSoundCalls.h"
#include "QXAlpha/Kernel/Sound/QXSoundSystem.h"
#include "platform/pivrel/Exception.h"

const QXSampleCalls g_EffectCalls = {
    &QXSoundSystem::AllocSample3D,     &QXSoundSystem::FreeSample3D,      &QXSoundSystem::SetSample3DLoop,
    &QXSoundSystem::SetSample3DVolume, &QXSoundSystem::PlaySample3D,      &QXSoundSystem::StopSample3D,
    &QXSoundSystem::IsSample3DPlaying, &QXSoundSystem::IsSample3DStopped, &QXSoundSystem::GetEffectCurrent,
    &QXSoundSystem::GetEffectVolume,
};

QXObjHolder<QXSndObj> CreateEffectSound(int32_t a_nID)
{
    QXObjHolder<QXSndObj> m_pSndObj(g_pOM->CreateSndObj(a_nID, 0));
    ASSERT(m_pSndObj != NULL);
    return m_pSndObj;
}

const void* WaveImage(const QXSndObj* a_pObj)
{
    // The sound library takes the image's size from its RIFF header: a header claiming more than
    // the file holds would have it read past the data, so such data counts as undecodable.
    if (a_pObj->pData == nullptr || a_pObj->nDataLength < 8)
        return nullptr;
    const uint8_t* p = a_pObj->pData;
    // The size field is little-endian and leaves out the 8 bytes of tag and size before it: a file
    // of 1044 bytes may claim up to 1036. The top byte is widened before its shift, which could
    // overflow an int, and the 64-bit sum below cannot wrap.
    const uint64_t nRiffSize = p[4] | p[5] << 8 | p[6] << 16 | static_cast<uint64_t>(p[7]) << 24;
    if (nRiffSize + 8 > static_cast<uint64_t>(a_pObj->nDataLength))
        return nullptr;
    return p;
}

void PlaceSample3D(int32_t a_nChannel, float a_fX, float a_fY, float a_fZ)
{
    g_SoundCalls.AIL_set_3D_position(g_pSoundSystem->GetSample3D(a_nChannel)->Handle, a_fX, a_fY, a_fZ);
}

QXVSndObj::QXVSndObj(int32_t a_nID, int32_t a_nLoop, QXGameObj2* a_pParent, int a_ID)
    : QXVSampleObj(g_EffectCalls, a_nLoop, a_pParent, a_ID), m_pSndObj(CreateEffectSound(a_nID))
{}

QXVSndObj::~QXVSndObj()
{
    Stop();
}

void QXVSndObj::AttachData()
{
    g_pSoundSystem->LoadSample3D(m_SoundChannel, WaveImage(m_pSndObj.get()));
}

void QXVSndObj::OnStart()
{
    PlaceSample3D(m_SoundChannel, 0, 0, 0);
}

void QXVSndObj::Process()
{
    // Unlike the positional kind, this neither runs QXVObject::Process nor tests IsPaused, so a
    // channel that ended is given back even while the object is paused.
    CheckFinished();
}
