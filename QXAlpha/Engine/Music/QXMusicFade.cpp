/*
 * Fades a music channel out, in, or from one music to the next, as a small state machine advanced
 * by Step. Change and Stop choose the first phase and, if music is playing, start a mover at its
 * volume. StepVolume copies the mover's value to the channel until the mover stops, and Step then
 * picks the next phase. The manager owns the music object, so it is looked up again on each step
 * and no pointer to it is kept.
 */
#include "QXAlpha/Engine/Music/QXMusicFade.h"

#include "QXAlpha/Engine/Events/QXEvent.h"
#include "QXAlpha/Engine/Kinds/QXVBGMObj.h"
#include "QXAlpha/Engine/Music/QXMusicManager.h"
#include "QXAlpha/Engine/Rules/QXTimeMover.h"
#include "QXAlpha/Kernel/Sound/QXSoundSystem.h"
#include "platform/pivrel/Exception.h"

namespace {

constexpr int kMoverKind = 4;

QXMusicManager* Music()
{
    ASSERT(g_pMM != NULL);
    return g_pMM;
}

void AssertChannelUsed(int32_t a_nChannel)
{
    if (Music()->IsUsed(a_nChannel) == 0)
        RaiseAssertionFailedException(a_nChannel == 0 ? "g_pMM->IsUsed( 0 ) == TRUE" : "g_pMM->IsUsed( 1 ) == TRUE",
                                      __FILE__, __LINE__);
}

QXVBGMObj* ChannelMusic(int32_t a_nChannel)
{
    QXVBGMObj* pTarget = Music()->GetMusic(a_nChannel);
    ASSERT(pTarget != NULL);
    return pTarget;
}

}  // namespace

float QXMusicFade::SpeedOf(int32_t a_nSelector)
{
    return a_nSelector == 0 ? 6.0f : a_nSelector == 1 ? 3.0f : 1.0f;
}

QXMusicFade::QXMusicFade(int32_t a_nChannel, int32_t a_nMusic, float a_fSpeed, Phase a_nPhase)
    : m_nChannel(a_nChannel), m_nMusic(a_nMusic), m_fSpeed(a_fSpeed), m_nPhase(a_nPhase)
{}

QXMusicFade::~QXMusicFade() = default;

// An unused channel has nothing to fade, so no mover exists until the first Step starts the music.
// Naming the music that already plays still fades it out and starts it anew.
std::unique_ptr<QXMusicFade> QXMusicFade::Change(int32_t a_nChannel, int32_t a_nMusic, float a_fSpeed)
{
    if (Music()->IsUsed(a_nChannel) == 0)
        return std::unique_ptr<QXMusicFade>(new QXMusicFade(a_nChannel, a_nMusic, a_fSpeed, SWITCHING));
    std::unique_ptr<QXMusicFade> pFade(new QXMusicFade(a_nChannel, a_nMusic, a_fSpeed, FADING_OUT));
    pFade->StartMover(static_cast<float>(ChannelMusic(a_nChannel)->GetVolume()), 0.0f);
    return pFade;
}

std::unique_ptr<QXMusicFade> QXMusicFade::Stop(int32_t a_nChannel, float a_fSpeed)
{
    AssertChannelUsed(a_nChannel);
    std::unique_ptr<QXMusicFade> pFade(new QXMusicFade(a_nChannel, -1, a_fSpeed, FADING_OUT));
    pFade->StartMover(static_cast<float>(ChannelMusic(a_nChannel)->GetVolume()), 0.0f);
    return pFade;
}

void QXMusicFade::StartMover(float a_fFrom, float a_fGoal)
{
    m_pTarget = std::make_unique<QXTimeMover>(a_fFrom, 0.0f, 0.0f, nullptr, nullptr, kMoverKind);
    m_pTarget->SetMotion(a_fGoal, 0, 0, m_fSpeed, 0.0f, QXMOVER_ACCEL_ADD);
}

bool QXMusicFade::StepVolume()
{
    AssertChannelUsed(m_nChannel);
    ASSERT(m_pTarget != NULL);
    // The step that brings the mover to its end still returns true; the end is noticed one call
    // later, so the last volume is set before the phase changes.
    if (m_pTarget->IsActive() == 1) {
        m_pTarget->Process();
        ChannelMusic(m_nChannel)->SetVolume(static_cast<int32_t>(m_pTarget->GetValue().x));
        return true;
    }
    m_pTarget.reset();
    return false;
}

bool QXMusicFade::Step()
{
    switch (m_nPhase) {
    case FADING_OUT:
        if (StepVolume())
            break;
        Music()->Stop(m_nChannel);
        // Stop stores -1 as the music, which ends the fade here instead of starting another.
        m_nPhase = m_nMusic == -1 ? DONE : SWITCHING;
        break;
    case SWITCHING: {
        Music()->Play(m_nChannel, m_nMusic, 0);
        // Play creates the music object, so the volume can be zeroed only after it; the fade then
        // rises from silence.
        ChannelMusic(m_nChannel)->SetVolume(0);
        ASSERT(g_pSoundSystem != NULL);
        // The goal is read once, so a music volume changed during the fade-in is not followed.
        StartMover(0.0f, static_cast<float>(g_pSoundSystem->GetBgmCurrent()));
        m_nPhase = FADING_IN;
        break;
    }
    case FADING_IN:
        if (!StepVolume())
            m_nPhase = DONE;
        break;
    case DONE:
        break;
    }
    return m_nPhase != DONE;
}

void QXMusicFade::StepAction(QXEvent& a_rEvent, int a_nIndex)
{
    auto* pFade = a_rEvent.GetObject(a_nIndex)->temp1.Get<QXMusicFade>();
    ASSERT(pFade != NULL);
    // The action owns the fade, so pFade must not be used after this call.
    if (!pFade->Step())
        a_rEvent.FreeObject(a_nIndex);
}
