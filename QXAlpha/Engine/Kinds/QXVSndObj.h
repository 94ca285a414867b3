// The sound-effect kind heard at the listener: a sound record of the object manager on a 3-D
// sample channel of its own, placed at the origin of camera space, at the user's effect volume;
// and its one-shot form.
#pragma once

#include <cstdint>

#include "QXAlpha/Engine/Kinds/QXVOnceObj.h"
#include "QXAlpha/Engine/Kinds/QXVSampleObj.h"
#include "QXAlpha/Engine/Objects/QXObjHolder.h"

// The channel calls of the effect kinds.
extern const QXSampleCalls g_EffectCalls;

// Takes sound a_nID from g_pOM for an effect kind (asserts "m_pSndObj != NULL").
[[nodiscard]] QXObjHolder<QXSndObj> CreateEffectSound(int32_t a_nID);
// The record's wave image for the sound library, or null (undecodable) when the size its RIFF
// header gives runs past the record's data.
const void* WaveImage(const QXSndObj* a_pObj);
// The 3-D sample of a_nChannel at (x, y, z) of the sound library's space.
void PlaceSample3D(int32_t a_nChannel, float a_fX, float a_fY, float a_fZ);

class QXVSndObj : public QXVSampleObj {
public:
    QXVSndObj(int32_t a_nID, int32_t a_nLoop, QXGameObj2* a_pParent, int a_ID);
    // Stops; the record goes back after.
    ~QXVSndObj() override;

    // As music: no countdowns.
    void Process() override;
    void SetHideTime(int32_t a_nFrames) override { QXVObject::SetHideTime(a_nFrames); }
    void SetDisableTime(int32_t a_nFrames) override { QXVObject::SetDisableTime(a_nFrames); }
    void SetPauseTime(int32_t a_nFrames) override { QXVObject::SetPauseTime(a_nFrames); }

    QXObjHolder<QXSndObj> m_pSndObj;

protected:
    void AttachData() override;
    // Every start puts the sample at the listener.
    void OnStart() override;
};

class QXVSndOnceObj : public QXVOnceObj<QXVSndObj> {
public:
    using QXVOnceObj<QXVSndObj>::QXVOnceObj;
};
