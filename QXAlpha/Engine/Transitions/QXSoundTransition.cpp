/*
 * Fades a sound object's volume by running a time mover from the present volume to a goal and
 * writing its value back each tick. The object's type id decides whether the sample or the voice
 * interface is used for both reading and writing. Start aims the mover and resets phase and done
 * flag, then Process advances the fade until it finds the mover stopped.
 */
#include "QXAlpha/Engine/Transitions/QXSoundTransition.h"

#include "QXAlpha/Engine/Kinds/QXSoundPlay.h"
#include "QXAlpha/Engine/Kinds/QXVSampleObj.h"
#include "QXAlpha/Engine/Kinds/QXVVocObj.h"
#include "QXAlpha/Engine/Rules/QXTimeMover.h"
#include "platform/pivrel/Exception.h"

namespace {

// Music and sound effects of every kind keep their volume on the sample part.
QXVSampleObj* AsSample(QXVObject* a_pObj)
{
    switch (a_pObj->m_ID) {
    case QXOID_SND:
    case QXOID_SND3:
    case QXOID_SND_ONCE:
    case QXOID_SND3_ONCE:
    case QXOID_BGM:
        // The id alone only selects the case; the cast yields null if the object is not really a
        // sample, and it is then treated as a kind without volume.
        return dynamic_cast<QXVSampleObj*>(a_pObj);
    default:
        return nullptr;
    }
}

QXVVocObj* AsVoice(QXVObject* a_pObj)
{
    return a_pObj->m_ID == QXOID_VOC ? dynamic_cast<QXVVocObj*>(a_pObj) : nullptr;
}

// The object's volume percent by its kind; 0 for any other kind.
int32_t VolumeOf(QXVObject* a_pObj)
{
    if (QXVSampleObj* pSample = AsSample(a_pObj))
        return pSample->GetVolume();
    if (QXVVocObj* pVoice = AsVoice(a_pObj))
        return pVoice->GetVolume();
    return 0;
}

void SetVolumeOf(QXVObject* a_pObj, int32_t a_nPercent)
{
    if (QXVSampleObj* pSample = AsSample(a_pObj))
        pSample->SetVolume(a_nPercent);
    else if (QXVVocObj* pVoice = AsVoice(a_pObj))
        pVoice->SetVolume(a_nPercent);
}

}  // namespace

QXSoundTransition::QXSoundTransition(QXGameObj2* a_pParent, int a_ID)
    : QXTransition(a_pParent, a_ID),
      m_pSndObject(nullptr),
      m_pTarget(MakeMover()),
      m_nPhase(0),
      m_nGoal(0),
      m_nFrames(0),
      m_fAcceleration(0.0f)
{}

QXSoundTransition::QXSoundTransition(QXVObject* a_pSndObj, int32_t a_nGoal, int32_t a_nFrames, float a_fAcceleration,
                                     QXGameObj2* a_pParent, int a_ID)
    : QXSoundTransition(a_pParent, a_ID)
{
    ASSERT(a_pSndObj != NULL);
    Start(a_pSndObj, a_nGoal, a_nFrames, a_fAcceleration);
}

// Defined here, where QXTimeMover is a complete type, as the unique_ptr needs to delete it.
QXSoundTransition::~QXSoundTransition() = default;

void QXSoundTransition::Start(QXVObject* a_pSndObj, int32_t a_nGoal, int32_t a_nFrames, float a_fAcceleration)
{
    m_pSndObject = a_pSndObj;
    ASSERT(m_pSndObject != NULL);
    // Read before aiming, so a Start in the middle of a fade goes on from the volume reached.
    const int32_t nCurrent = VolumeOf(m_pSndObject);
    m_nFrames = a_nFrames;
    m_fAcceleration = a_fAcceleration;
    m_nGoal = a_nGoal;
    m_nPhase = 0;
    ASSERT(m_pTarget != NULL);
    AimMover(*m_pTarget, static_cast<float>(nCurrent), static_cast<float>(m_nGoal), m_nFrames, m_fAcceleration);
    m_bDone = 0;
    m_nPhase = 0;
    Process();
}

void QXSoundTransition::Process()
{
    QXTransition::Process();
    if (IsPaused() || m_nPhase != 0 || m_bDone != 0)
        return;
    if (m_pTarget->IsActive() == 0) {
        // Phase and done flag both block further ticks, so ClearDone alone does not revive a
        // finished fade; only Start resets the phase. The volume is still written below in this
        // last tick.
        m_nPhase = 1;
        m_bDone = 1;
    }
    m_pTarget->Process();
    const int32_t nVolume = MoverPercent(*m_pTarget);
    ASSERT(m_pSndObject != NULL);
    SetVolumeOf(m_pSndObject, nVolume);
}
