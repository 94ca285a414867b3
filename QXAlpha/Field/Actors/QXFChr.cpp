/*
 * Gives a field character its record, model and shadow, and turns its current action into motions.
 * Process lets the actor move first and then calls the handler of the action's kind. The handlers
 * share m_nActionTick: setting an action puts it to 0, the handler starts the motion and raises it
 * to 1, and later ticks leave the motion running. Transform reports changed locations to the field
 * dealer, and the model's footstep events reach the same dealer through OnReceive.
 */
#include "QXAlpha/Field/Actors/QXFChr.h"

#include <iterator>

#include "QXAlpha/Data/QXDataManager.h"
#include "QXAlpha/Engine/Models/QXVObs3Obj.h"
#include "QXAlpha/Field/Actors/QXFShadow.h"
#include "QXAlpha/Field/Play/QXFldDealer.h"
#include "QXAlpha/Kernel/System/QXError.h"
#include "platform/pivrel/Exception.h"

namespace {

constexpr float kBounce = 0.0f;
constexpr float kTimeStep = 80.0f;
constexpr float kSplashStrength = 0.8f;
// Head heights by height class; there is no class for 30.
constexpr float kHeights[] = {10, 20, 40, 50, 60, 70, 80, 90};
// GetHeightOffset checks against the constant and then indexes the table, so the two sizes must
// agree.
static_assert(std::size(kHeights) == QX_CHAR_HEIGHT_CLASSES);

}  // namespace

QXFChr::QXFChr(QXGameObj2* a_pDealer, int32_t a_nActorID, int32_t a_nChrID, int32_t a_nCostume, QXGameObj2* a_pParent,
               int a_ID)
    : QXFChr(a_pDealer, a_nActorID, a_nChrID, a_nCostume, QX_ACT_STAND, a_pParent, a_ID)
{}

QXFChr::QXFChr(QXGameObj2* a_pDealer, int32_t a_nActorID, int32_t a_nChrID, int32_t a_nCostume, int32_t a_nFirstAct,
               QXGameObj2* a_pParent, int a_ID)
    : QXActorObj(a_pDealer, a_pParent, a_ID),
      m_ChrParam(),
      m_nActionTick(0),
      m_nActorID(a_nActorID),
      m_nChrID(a_nChrID),
      m_nCostume(a_nCostume),
      m_vLastLocation(0, 0, 0)
{
    SetBounce(kBounce);
    SetTimeStep(kTimeStep);
    ASSERT(g_pDM != NULL);
    const QXChrParam* pChrParam = g_pDM->FindCharacter(a_nChrID);
    ASSERT(pChrParam != NULL);
    // The record is copied before CreateModel, which reads the model number and the height class
    // from it.
    m_ChrParam = *pChrParam;
    CreateModel(a_nFirstAct);

    m_pShadow = QXFAddShadow(m_pVObject.get());
}

QXFChr::~QXFChr() = default;

void QXFChr::CreateModel(int32_t a_nAct)
{
    m_pVChr = std::make_unique<QXVObs3Obj>(m_ChrParam.FindModel(m_nCostume), a_nAct, m_pVObject.get(), QXOID_VOBS3);
    ASSERT(m_pVChr != NULL);
    m_pVChr->SetOwner(this);
    // The screen point belongs to the model, so each costume change has to set it again.
    m_pVChr->SetScreenPoint(GetHeightOffset());
}

ORVVector3 QXFChr::GetHeightOffset() const
{
    const int32_t nClass = m_ChrParam.m_Word[QX_CHAR_WORD_HEIGHT];
    if (nClass < 0 || nClass >= QX_CHAR_HEIGHT_CLASSES)
        ErrorCritical("Unknown Character Height [%d]\n", nClass);
    // Class 2 gives 40 and class 3 gives 50, so the class is not simply tens of units.
    return ORVVector3(0, 0, kHeights[nClass]);
}

void QXFChr::PlayMotion(int32_t a_nAct, int32_t a_nCostume)
{
    ASSERT(m_pVChr != NULL);
    if (a_nCostume != -1 && a_nCostume != m_nCostume) {
        // The old model is destroyed before its replacement is built; a plain assignment in
        // CreateModel would have both under the container for a moment.
        m_pVChr.reset();
        m_nCostume = a_nCostume;
        CreateModel(a_nAct);
    }
    m_pVChr->SetAct(a_nAct);
}

void QXFChr::PlayMotion2(int32_t a_nAct, int32_t a_nCostume)
{
    // The qualified name skips virtual dispatch, so an override of PlayMotion in a derived class
    // is not reached from here.
    QXFChr::PlayMotion(a_nAct, a_nCostume);
}

void QXFChr::Process()
{
    QXActorObj::Process();
    // The base call may have changed the pause state, so it is tested afterwards.
    if (IsPaused())
        return;
    ProcessAction();
}

void QXFChr::ProcessAction()
{
    switch (m_Action.nKind) {
    case QXFCA_STAND:
        ActStand();
        break;
    case QXFCA_PLAY:
        ActPlay();
        break;
    case QXFCA_WALK:
        ActWalk();
        break;
    case QXFCA_RUN:
        ActRun();
        break;
    case QXFCA_PLAY_THEN:
        ActPlayThen();
        break;
    // Kinds without a handler leave the model playing whatever it has.
    default:
        break;
    }
}

void QXFChr::ActStand()
{
    if (m_nActionTick == 0)
        ++m_nActionTick;
    // Whatever else was started on the model, a standing character goes back to standing.
    if (m_pVChr->GetAct() != QX_ACT_STAND) {
        // Checked on every tick, unlike the other handlers, which start their motion once.
        PlayMotion(QX_ACT_STAND, -1);
        TransformTree();
    }
}

void QXFChr::ActWalk()
{
    if (m_nActionTick != 0)
        return;
    PlayMotion(QX_ACT_WALK, -1);
    ++m_nActionTick;
}

void QXFChr::ActRun()
{
    if (m_nActionTick != 0)
        return;
    PlayMotion(QX_ACT_RUN, -1);
    ++m_nActionTick;
}

void QXFChr::ActPlay()
{
    if (m_nActionTick != 0)
        return;
    PlayMotion(m_Action.nMotion, m_Action.nCostume);
    ++m_nActionTick;
}

void QXFChr::ActPlayThen()
{
    // The first tick only starts the act; its loop count is looked at from the second tick on.
    if (m_nActionTick == 0) {
        ActPlay();
        return;
    }
    // With nLoop 2 the act goes on at counts 0 and 1, and the follow-up is set once the count
    // reaches 2.
    if (m_Action.nLoop == -1 || m_pVChr->m_pObs3->m_nLoopCount < m_Action.nLoop)
        return;
    // The costume alone decides whether there is a follow-up: with -1 here nNextMotion is ignored.
    // Either way the tick returns to 0, so the new action starts on the next tick.
    if (m_Action.nNextCostume != -1)
        SetActionParams(QXFCA_PLAY, m_Action.nNextCostume, m_Action.nNextMotion, -1, -1, -1, ORVVector3(0, 0, 0));
    else
        SetActionParams(QXFCA_STAND, -1, -1, 1, -1, -1, ORVVector3(0, 0, 0));
}

void QXFChr::SetAction(const QXFChrAction& a_rAction)
{
    // The whole record is taken over, vStart included; only SetActionParams fills that from the
    // current location.
    m_Action = a_rAction;
    m_nActionTick = 0;
}

void QXFChr::SetActionParams(int32_t a_nKind, int32_t a_nCostume, int32_t a_nMotion, int32_t a_nLoop,
                             int32_t a_nNextCostume, int32_t a_nNextMotion, const ORVVector3& a_rTarget)
{
    m_Action.nKind = a_nKind;
    m_Action.nMotion = a_nMotion;
    m_Action.nCostume = a_nCostume;
    m_Action.nLoop = a_nLoop;
    m_Action.nNextMotion = a_nNextMotion;
    m_Action.nNextCostume = a_nNextCostume;
    m_Action.vTarget = a_rTarget;
    m_Action.vStart = m_vLocation;
    m_nActionTick = 0;
}

int32_t QXFChr::QueryModel(ORVVector3* a_pPoints, int32_t a_nCapacity)
{
    ASSERT(m_pVChr != NULL);
    float box[8 * 3];
    const int32_t nCorners = m_pVChr->GetBox(box, nullptr);
    int32_t n = 0;
    // Corners are packed as x, y, z, so corner 2 sits at box[6] to box[8]. A smaller capacity cuts
    // the list short.
    for (; n < nCorners && n < a_nCapacity; ++n)
        a_pPoints[n] = ORVVector3(box[3 * n], box[3 * n + 1], box[3 * n + 2]);
    return n;
}

void QXFChr::Transform()
{
    QXActorObj::Transform();
    OnMoved();
}

int QXFChr::OnReceive(QXGameObj2* a_pFrom, int a_nCode, QXMsgArg a_nA, QXMsgArg a_nB)
{
    // A message the actor has consumed goes no further.
    if (QXActorObj::OnReceive(a_pFrom, a_nCode, a_nA, a_nB) == 1)
        return 1;
    if (a_nCode == QX_MSG_ACT_EVENT_FROM && a_pFrom != m_pDealer) {
        auto* pDealer = dynamic_cast<QXFldDealer*>(m_pDealer);
        ASSERT(pDealer != NULL);
        pDealer->PlayFootstep(static_cast<int32_t>(a_nA), a_pFrom);
    }
    return 0;
}

void QXFChr::OnMoved()
{
    // The last location starts at the origin, so a first placement anywhere else counts as a move.
    if (m_vLocation != m_vLastLocation) {
        auto* pDealer = dynamic_cast<QXFldDealer*>(m_pDealer);
        ASSERT(pDealer != NULL);
        pDealer->SplashWater(m_vLocation.x, m_vLocation.y, m_vLocation.z, kSplashStrength);
    }
    m_vLastLocation = m_vLocation;
}
