/*
 * Shows marks that rise over a battle character: damage and recovery numbers, and the step marks
 * of combos and apocalypses. A constructor makes the mark's window in the battle menu's tree and
 * hands it to StartRise, which sets up the mover; after that each Process calls Rise, which adds
 * the mover's offset to the host's current screen point until the mover is done. The window is
 * held by weak reference because the menu's tree may release it before the popup goes. The host is
 * a plain pointer read during the rise, so it must outlive that.
 */
#include "QXAlpha/Battle/Popups/QXBtlPopup.h"

#include <algorithm>

#include "QXAlpha/Battle/Actors/QXBChr.h"
#include "QXAlpha/Battle/Play/QXBtlDealer.h"
#include "QXAlpha/Engine/Models/QXVObs3Obj.h"
#include "QXAlpha/Engine/UI/QXWNumber.h"
#include "QXAlpha/Kernel/Base/QXPoint.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "platform/pivrel/Exception.h"

namespace {

// The rise: 100 pixels up, from the host's point.
constexpr float kRise = -100.0f;
// Type id of the movers, which live outside the tree.
constexpr int kMoverKind = 4;
// Channels of the mark windows.
constexpr int kNumberChannel = 49;
constexpr int kMarkChannel = 46;
constexpr int32_t kNumberListScreen = 99;
// First of a run of consecutive digit ids: damage shows a 7 with 89 + 7 = 96, recovery with 79 + 7
// = 86.
constexpr int32_t kDamageDigits = 89;
constexpr int32_t kRecoverDigits = 79;
constexpr float kDamageRate = 5.0f;
constexpr float kRecoverRate = 10.0f;

// One step of a mark: the screen its window shows and the rate of its rise.
struct MarkStep {
    int32_t nScreen;
    float fRate;
};
constexpr MarkStep kComboSteps[] = {{139, 4.0f}, {140, 4.0f}, {141, 4.0f}, {142, 8.0f}};
// The screens are not consecutive, 266 being absent, so step 4 shows 267; look them up here
// instead of adding the step to 262.
constexpr MarkStep kApocalypseSteps[] = {{262, 9.0f}, {263, 9.0f}, {264, 4.0f}, {265, 4.0f}, {267, 4.0f}, {268, 15.0f}};

// N comes from the table itself, so the range check follows when rows are added: combo steps run
// from 0 to 3 and apocalypse steps from 0 to 5, and anything else raises.
template <size_t N>
const MarkStep& StepOf(const MarkStep (&a_Steps)[N], int32_t a_nStep)
{
    if (a_nStep < 0 || a_nStep >= static_cast<int32_t>(N))
        RaiseAssertionFailedException("0", __FILE__, __LINE__);
    return a_Steps[a_nStep];
}

}  // namespace

QXBtlPopup::QXBtlPopup(QXBChr* a_pHost, QXGameObj2* a_pDealer, QXGameObj2* a_pParent, int a_ID)
    : QXRuleObject(a_pDealer, a_pParent, a_ID), m_pHost(a_pHost)
{
    ASSERT(a_pHost != NULL);
}

QXBtlPopup::~QXBtlPopup()
{
    // If the menu has already released the window the reference gives null, and deleting null does
    // nothing.
    delete m_pMark.Get();
}

QXWindow* QXBtlPopup::GetMenu() const
{
    auto* pDealer = dynamic_cast<QXBtlDealer*>(m_pDealer);
    ASSERT(pDealer != NULL);
    QXWindow* pMenu = pDealer->GetMainWnd();
    ASSERT(pMenu != NULL);
    return pMenu;
}

// A coordinate of -1 means that the host has no point on the screen; callers must test for it
// before placing a mark.
void QXBtlPopup::GetHostPoint(int32_t* a_pX, int32_t* a_pY) const
{
    QXVObs3Obj* pModel = m_pHost->GetModel();
    ASSERT(pModel != NULL);
    QXPoint point;
    pModel->GetScreenPos(&point);
    *a_pX = point.x;
    *a_pY = point.y;
}

// The mover carries only an offset, from 0 to -100 in y, so the mark follows a host that moves:
// over a host standing at y 400 it climbs to 300. The window must still exist when this is called.
void QXBtlPopup::StartRise(const QXWeakRef<QXWindow>& a_pMark, float a_fRate)
{
    m_pMark = a_pMark;
    m_pMover = std::make_unique<QXRateMover>(0.0f, 0.0f, 0.0f, nullptr, nullptr, kMoverKind);
    ASSERT(m_pMover != NULL);
    m_pMover->SetGoal(0.0f, kRise, 0.0f, a_fRate);
    QXWindow* pMark = m_pMark.Get();
    pMark->Enable();
    int32_t nX = 0, nY = 0;
    GetHostPoint(&nX, &nY);
    if (nX != -1 && nY != -1)
        PlaceOnScreen(pMark, static_cast<float>(nX), static_cast<float>(nY));
}

// Keeps the whole mark on the screen: on a width of 800 a mark 60 wide asked to x 780 is put at
// 740, and x -20 becomes 0. The lower bound is applied last, so a mark larger than the screen
// starts at 0.
void QXBtlPopup::PlaceOnScreen(QXWindow* a_pMark, float a_fX, float a_fY)
{
    const QXSize size = a_pMark->GetSize();
    const auto fRight = static_cast<float>(g_CreateInfo.m_nWidth - size.sx);
    const auto fBottom = static_cast<float>(g_CreateInfo.m_nHeight - size.sy);
    a_pMark->SetVisualPosition(std::max(std::min(a_fX, fRight), 0.0f), std::max(std::min(a_fY, fBottom), 0.0f),
                               a_pMark->GetVisualPosition().z);
    a_pMark->TransformTree();
}

void QXBtlPopup::HoldBack(int32_t a_nTicks)
{
    // Popup and window are in different trees, so both need the same delay; otherwise the mark
    // would show before it starts to rise.
    SetDisableTimeTree(a_nTicks);
    if (QXWindow* pMark = m_pMark.Get())
        pMark->SetHideTimeTree(a_nTicks);
}

void QXBtlPopup::StartMark(int32_t a_nScreen, float a_fRate)
{
    int32_t nX = 0, nY = 0;
    GetHostPoint(&nX, &nY);
    QXWindow* pMenu = GetMenu();
    auto* pMark = new QXWatched<QXWindow>(a_nScreen, nX, nY, pMenu, pMenu, kMarkChannel);
    ASSERT(pMark != NULL);
    pMark->TransformTree();
    StartRise(pMark->GetWeakRef(), a_fRate);
}

// Moves the mark one tick along and tells whether the rise is over. a_pWindowExpr is only the text
// raised when the window is gone.
bool QXBtlPopup::Rise(const char* a_pWindowExpr)
{
    ASSERT(m_pHost != NULL);
    QXWindow* pMark = m_pMark.Get();
    if (pMark == nullptr)
        RaiseAssertionFailedException(a_pWindowExpr, __FILE__, __LINE__);
    ASSERT(m_pMover != NULL);
    if (m_pMover->IsActive() != 0) {
        // Read before the advance, so the first tick shows the mark at the host's point itself.
        const ORVVector3 vOffset = m_pMover->GetValue();
        // The mover advances even while the host is off the screen, so the popup still comes to
        // its end.
        m_pMover->Advance();
        int32_t nX = 0, nY = 0;
        GetHostPoint(&nX, &nY);
        // The window stands in the menu's tree, not under the mark: it is hidden with it.
        if (nX == -1 || nY == -1) {
            SetHideTime(-1);
            pMark->SetHideTimeTree(-1);
        } else {
            SetHideTime(0);
            pMark->SetHideTimeTree(0);
            PlaceOnScreen(pMark, static_cast<float>(nX) + vOffset.x, static_cast<float>(nY) + vOffset.y);
        }
    }
    return m_pMover->IsDone() != 0;
}

QXBtlNumberPopup::QXBtlNumberPopup(int32_t a_nValue, int32_t a_nFirstDigit, float a_fRate, QXBChr* a_pHost,
                                   QXGameObj2* a_pDealer, QXGameObj2* a_pParent, int a_ID)
    : QXBtlPopup(a_pHost, a_pDealer, a_pParent, a_ID)
{
    ASSERT(a_nValue >= 0);
    int32_t nX = 0, nY = 0;
    GetHostPoint(&nX, &nY);
    int32_t digits[QX_NUMBER_DIGITS];
    for (int32_t d = 0; d < QX_NUMBER_DIGITS; ++d)
        digits[d] = a_nFirstDigit + d;
    QXWindow* pMenu = GetMenu();
    auto* pNumberObj = new QXWatched<QXWNumber>(digits, kNumberListScreen, nX, nY, pMenu, pMenu, kNumberChannel);
    ASSERT(pNumberObj != NULL);
    pNumberObj->SetNumber(a_nValue);
    pNumberObj->TransformTree();
    StartRise(pNumberObj->GetWeakRef(), a_fRate);
}

QXWNumber* QXBtlNumberPopup::GetNumberObj() const
{
    // The cast holds because this class's constructor starts the rise with a QXWNumber.
    return static_cast<QXWNumber*>(GetMarkWindow());
}

void QXBtlNumberPopup::Process()
{
    QXRuleObject::Process();
    // The popup is gone after this, so nothing may follow that touches a member; its destructor
    // takes the window along.
    if (Rise("m_pNumberObj != NULL"))
        delete this;
}

QXBtlDamagePopup::QXBtlDamagePopup(int32_t a_nValue, QXBChr* a_pHost, QXGameObj2* a_pDealer, QXGameObj2* a_pParent,
                                   int a_ID)
    : QXBtlNumberPopup(a_nValue, kDamageDigits, kDamageRate, a_pHost, a_pDealer, a_pParent, a_ID)
{}

QXBtlRecoverPopup::QXBtlRecoverPopup(int32_t a_nValue, QXBChr* a_pHost, QXGameObj2* a_pDealer, QXGameObj2* a_pParent,
                                     int a_ID)
    : QXBtlNumberPopup(a_nValue, kRecoverDigits, kRecoverRate, a_pHost, a_pDealer, a_pParent, a_ID)
{}

QXBtlComboPopup::QXBtlComboPopup(int32_t a_nStep, QXBChr* a_pHost, QXGameObj2* a_pDealer, QXGameObj2* a_pParent,
                                 int a_ID)
    : QXBtlPopup(a_pHost, a_pDealer, a_pParent, a_ID)
{
    const MarkStep& step = StepOf(kComboSteps, a_nStep);
    StartMark(step.nScreen, step.fRate);
}

void QXBtlComboPopup::Process()
{
    QXRuleObject::Process();
    // A paused popup keeps its offset and goes on from there later.
    if (IsPaused())
        return;
    if (Rise("m_pComboObj != NULL")) {
        // Unlike the number popups, a finished combo mark only switches itself and its window off;
        // the object stays until it is deleted from elsewhere.
        SetDisableTime(-1);
        GetMarkWindow()->Disable();
    }
}

QXBtlApocalypsePopup::QXBtlApocalypsePopup(int32_t a_nStep, QXBChr* a_pHost, QXGameObj2* a_pDealer,
                                           QXGameObj2* a_pParent, int a_ID)
    : QXBtlPopup(a_pHost, a_pDealer, a_pParent, a_ID)
{
    const MarkStep& step = StepOf(kApocalypseSteps, a_nStep);
    StartMark(step.nScreen, step.fRate);
}

void QXBtlApocalypsePopup::Process()
{
    QXRuleObject::Process();
    if (IsPaused())
        return;
    if (Rise("m_pApocalypseObj != NULL")) {
        SetDisableTime(-1);
        GetMarkWindow()->Disable();
        // Must remain the last statement, as in the number popups.
        delete this;
    }
}
