#include "QXAlpha/Engine/Transitions/QXViewTransition.h"

#include "QXAlpha/Engine/Kinds/QXSoundPlay.h"
#include "QXAlpha/Engine/Kinds/QXVSnd3Obj.h"
#include "QXAlpha/Engine/Rules/QXTimeMover.h"
#include "QXAlpha/Engine/View/QXWorld.h"
#include "platform/pivrel/Exception.h"

namespace {

// From one radian about Y to an eighth-turn back about X and a half-turn about Z: the step first
// points away from the goal and grows toward it every tick.
constexpr float kGoalX = -0.7853982f;
constexpr float kGoalZ = 3.1415927f;
constexpr float kStartSpeed = -0.1f;
constexpr float kAcceleration = 0.02f;

}  // namespace

QXViewTransition::QXViewTransition(QXGameObj2* a_pParent, int a_ID)
    : QXTransition(a_pParent, a_ID), m_bFinished(0), m_pTarget(MakeMover())
{}

QXViewTransition::~QXViewTransition() = default;

void QXViewTransition::Start()
{
    m_bFinished = 0;
    ASSERT(m_pTarget != NULL);
    m_pTarget->SetValue(0.0f, 1.0f, 0.0f);
    m_pTarget->SetMotion(kGoalX, 0.0f, kGoalZ, kStartSpeed, kAcceleration, QXMOVER_ACCEL_ADD);
    m_bDone = 0;
    m_bFinished = 0;
    ASSERT(m_pSound == NULL);
    auto* pSound = new QXWatched<QXVSnd3OnceObj>(QX_VIEW_TRANSITION_SOUND, 1, -1, m_pVObject.get(), QXOID_SND3_ONCE);
    m_pSound = pSound->GetWeakRef();
    ASSERT(m_pSound != NULL);
    Process();
}

void QXViewTransition::Process()
{
    QXTransition::Process();
    if (IsPaused() || m_bFinished != 0 || m_bDone != 0)
        return;
    ASSERT(g_pWorld != NULL);
    if (m_pTarget->IsActive() != 0) {
        m_pTarget->Process();
        g_pWorld->SetRotation(m_pTarget->GetValue());
        g_pWorld->SetDirty();
        return;
    }
    m_bFinished = 1;
    m_bDone = 1;
    // The world is rebuilt from the rest rotation at its next frame, whoever draws it.
    g_pWorld->SetRotation(ORVVector3(0.0f, 0.0f, 0.0f));
    g_pWorld->SetDirty();
    ASSERT(m_pSound != NULL);
    delete m_pSound.Get();
    m_pSound.Reset();
}
