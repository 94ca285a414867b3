/*
 * Fades a full-screen panel by copying a time mover's value into its alpha percent tick by tick.
 * Start builds the panel and aims the mover from the resting alpha at the goal; Play aims it from
 * the alpha reached back to the resting one. Process carries out both fades and raises the done
 * flag. Play needs an earlier Start, because the panel is deleted once a Play has run out. The two
 * derived curtains differ in their resting alpha, 100 or 0.
 */
#include "QXAlpha/Engine/Transitions/QXFadeCurtain.h"

#include "QXAlpha/Data/QXWinDiData.h"
#include "QXAlpha/Engine/Rules/QXTimeMover.h"
#include "QXAlpha/Engine/Visual/QXVBoxObj.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "platform/pivrel/Exception.h"

namespace {

constexpr int32_t kOpaque = 100;
constexpr int32_t kClear = 0;

// The panel stands at the curtain's depth inside its container, as a screen's own panels stand in
// theirs: at the container's origin it would lie a layer behind the panels of the windows beside
// the curtain, which its depth means it to cover.
void StandAtDepth(QXVBoxObj* a_pPanel, float a_fDepth)
{
    a_pPanel->SetPosition(0, 0, a_fDepth);
    a_pPanel->TransformTree();
}

}  // namespace

// The phase begins as QXFADE_STARTED although there is no panel yet, and Process asserts one in
// that phase, so Start has to come before the curtain is allowed to run.
QXFadeCurtain::QXFadeCurtain(int32_t a_nRestAlpha, QXGameObj2* a_pParent, int a_ID)
    : QXTransition(a_pParent, a_ID),
      m_nRestAlpha(a_nRestAlpha),
      m_pBox2(nullptr),
      m_pTarget(MakeMover()),
      m_nPhase(QXFADE_STARTED),
      m_nGoal(0),
      m_nFrames(0),
      m_fAcceleration(0.0f)
{}

QXFadeCurtain::~QXFadeCurtain()
{
    DeletePanel();
}

void QXFadeCurtain::DeletePanel()
{
    delete m_pBox2;
    // Null marks the curtain as having no panel, so the destructor can call this again after a
    // finished Play.
    m_pBox2 = nullptr;
}

void QXFadeCurtain::Start(int32_t a_nBlend, int32_t a_nGoal, int32_t a_nColorTable, int32_t a_nFrames,
                          int32_t a_nAcceleration)
{
    QXWinDiData colors;
    colors.Load(a_nColorTable);
    // A Start during an earlier curtain replaces its panel; otherwise the old one would stay in
    // the container with nothing pointing to it.
    DeletePanel();
    // A pixel past every edge, so no border shows at any scale.
    const float fRight = static_cast<float>(g_CreateInfo.m_nWidth + 1);
    const float fBottom = static_cast<float>(g_CreateInfo.m_nHeight + 1);
    m_pBox2 = new QXVBoxObj(-1, -1, 0, fRight, fBottom, 0, colors.GetEntry(0), colors.GetEntry(2), colors.GetEntry(1),
                            colors.GetEntry(3), m_pVObject.get(), QXOID_FADE_PANEL);
    ASSERT(m_pBox2 != NULL);
    StandAtDepth(m_pBox2, GetDepth());
    m_nFrames = a_nFrames;
    m_fAcceleration = static_cast<float>(a_nAcceleration);
    m_pBox2->m_nBlend = static_cast<uint32_t>(a_nBlend);
    m_pBox2->m_nAlphaPercent = static_cast<uint32_t>(m_nRestAlpha);
    m_nGoal = a_nGoal;
    m_nPhase = QXFADE_STARTED;
    ASSERT(m_pTarget != NULL);
    AimMover(*m_pTarget, static_cast<float>(m_nRestAlpha), static_cast<float>(m_nGoal), m_nFrames, m_fAcceleration);
    // Cleared before the call below, since Process does nothing in a fading phase while the flag
    // is set.
    m_bDone = 0;
    m_nPhase = QXFADE_STARTED;
    Process();
}

void QXFadeCurtain::Play(int32_t a_nFrames, int32_t a_nAcceleration)
{
    ASSERT(m_pBox2 != NULL);
    StandAtDepth(m_pBox2, GetDepth());
    m_nFrames = a_nFrames;
    m_fAcceleration = static_cast<float>(a_nAcceleration);
    // Starting from the present alpha lets Play interrupt a fade without a jump: stopped at 40, a
    // fade-in curtain goes from 40 back to 100. The inner cast restores the sign of a value stored
    // as unsigned.
    AimMover(*m_pTarget, static_cast<float>(static_cast<int32_t>(m_pBox2->m_nAlphaPercent)),
             static_cast<float>(m_nRestAlpha), m_nFrames, m_fAcceleration);
    m_bDone = 0;
    m_nPhase = QXFADE_PLAYED;
    Process();
}

void QXFadeCurtain::Process()
{
    QXTransition::Process();
    if (IsPaused())
        return;
    if (m_nPhase == QXFADE_STARTED) {
        if (m_bDone != 0)
            return;
        ASSERT(m_pTarget != NULL);
        ASSERT(m_pBox2 != NULL);
        if (m_pTarget->IsActive() == 0) {
            // In this phase neither branch below applies, so the panel keeps its last alpha until
            // Play. The alpha is still written once more in this tick.
            m_nPhase = QXFADE_HELD;
            m_bDone = 1;
        }
        m_pTarget->Process();
        m_pBox2->m_nAlphaPercent = static_cast<uint32_t>(MoverPercent(*m_pTarget));
    } else if (m_nPhase == QXFADE_PLAYED) {
        if (m_bDone != 0)
            return;
        ASSERT(m_pTarget != NULL);
        ASSERT(m_pBox2 != NULL);
        if (m_pTarget->IsActive() == 0) {
            // The phase stays QXFADE_PLAYED, so this flag is what keeps later ticks away from the
            // deleted panel.
            m_bDone = 1;
            DeletePanel();
            return;
        }
        m_pTarget->Process();
        m_pBox2->m_nAlphaPercent = static_cast<uint32_t>(MoverPercent(*m_pTarget));
    }
}

QXFadeInCurtain::QXFadeInCurtain(QXGameObj2* a_pParent, int a_ID) : QXFadeCurtain(kOpaque, a_pParent, a_ID) {}

QXFadeInCurtain::QXFadeInCurtain(int32_t a_nBlend, int32_t a_nGoal, int32_t a_nColorTable, int32_t a_nFrames,
                                 int32_t a_nAcceleration, QXGameObj2* a_pParent, int a_ID)
    : QXFadeCurtain(kOpaque, a_pParent, a_ID)
{
    // The base curtain and its mover are complete by now, which Start relies on.
    Start(a_nBlend, a_nGoal, a_nColorTable, a_nFrames, a_nAcceleration);
}

QXFadeInCurtain::~QXFadeInCurtain() = default;

QXFadeOutCurtain::QXFadeOutCurtain(QXGameObj2* a_pParent, int a_ID) : QXFadeCurtain(kClear, a_pParent, a_ID) {}

QXFadeOutCurtain::QXFadeOutCurtain(int32_t a_nBlend, int32_t a_nGoal, int32_t a_nColorTable, int32_t a_nFrames,
                                   int32_t a_nAcceleration, QXGameObj2* a_pParent, int a_ID)
    : QXFadeCurtain(kClear, a_pParent, a_ID)
{
    Start(a_nBlend, a_nGoal, a_nColorTable, a_nFrames, a_nAcceleration);
}

QXFadeOutCurtain::~QXFadeOutCurtain() = default;
