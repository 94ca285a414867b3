/*
 * Draws the interface tree in screen pixels, routes messages and decides which window takes the
 * keys. Focus and exclusive windows sit in two lists, and GetInputWindow derives the key taker
 * from them on demand. Calls that change a list first open a TInputChange guard, which compares
 * the key taker before and after. The free functions at the end place layouts using the size in
 * g_CreateInfo.
 */
#include "QXAlpha/Kernel/System/QXWindowSystem.h"

#include <cmath>

#include "QXAlpha/Kernel/System/QXInput.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Math/ORVMatrix.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "platform/pivrel/Exception.h"

namespace {
constexpr float kHalfHorzFov = 0.39269909f;  // half of a 45 degree horizontal view
constexpr float kAspect = 0.75f;
constexpr float kPi = 3.1415927f;
}  // namespace

QXWindowSystem::QXWindowSystem() : QXGameObj2(nullptr, QXWINDOWSYSTEM_ID), m_pCapture(nullptr) {}

QXWindowSystem::~QXWindowSystem()
{
    m_FocusList.RemoveAll();
    m_ExclusiveList.RemoveAll();
}

void QXWindowSystem::RenderTree()
{
    QXGameObj2* pChild = m_pChildTail;

    // At distance d a view of that field shows exactly the screen's height, one unit per pixel.
    const float fWidth = static_cast<float>(g_CreateInfo.m_nWidth);
    const float fHeight = static_cast<float>(g_CreateInfo.m_nHeight);
    const float fVertFov = 2.0f * std::atan(std::tan(kHalfHorzFov) * kAspect);
    // The tangent is tan(22.5 degrees) * 0.75, about 0.311, so a height of 480 gives a distance of
    // about 772.
    const float fDistance = (fHeight / 2.0f) / std::tan(fVertFov / 2.0f);
    ORVMatrix modelView;
    modelView.SetIdentity();
    ORVMatrix step;
    // A point passes these steps last to first: centred, turned half round x so that y runs down,
    // then pushed back. On 640 x 480, (0, 0) becomes about (-320, 240, -772), the top left.
    step.SetTranslate(0.0f, 0.0f, -fDistance);
    modelView = modelView * step;
    step.SetRotateX(kPi);
    modelView = modelView * step;
    step.SetTranslate(-fWidth / 2.0f, -fHeight / 2.0f, 0.0f);
    modelView = modelView * step;

    ASSERT(gOrvel != NULL);
    gOrvel->orvClear(GL_DEPTH_BUFFER_BIT);
    gOrvel->orvPushMatrix();
    gOrvel->orvLoadIdentity();
    gOrvel->orvMultMatrixf(modelView);

    Render();
    while (pChild) {
        // Read before the child draws, so a child that deletes itself there does not break the
        // walk.
        QXGameObj2* pPrevious = pChild->m_pPrevious;
        pChild->RenderTree();
        pChild = pPrevious;
    }

    gOrvel->orvPopMatrix();
}

int QXWindowSystem::DispatchMessage(int a_nMessage, int a_nA, int a_nB)
{
    // With a capture set, the tree sees nothing of the message. The pointer is not owned: release
    // it before the object dies.
    if (m_pCapture)
        return m_pCapture->DispatchMessage(a_nMessage, a_nA, a_nB);
    return QXGameObj2::DispatchMessage(a_nMessage, a_nA, a_nB);
}

void QXWindowSystem::SetCapture(QXGameObj2* a_pObject)
{
    m_pCapture = a_pObject;
}

void QXWindowSystem::ReleaseCapture()
{
    m_pCapture = nullptr;
}

QXGameObj2* QXWindowSystem::GetInputWindow()
{
    // Exclusive windows count from the head, focus from the tail: with A then B exclusive, A keeps
    // the keys.
    if (m_ExclusiveList.GetCount() > 0)
        return static_cast<QXGameObj2*>(m_ExclusiveList.GetHead());
    return m_FocusList.GetCount() > 0 ? static_cast<QXGameObj2*>(m_FocusList.GetTail()) : nullptr;
}

QXWindowSystem::TInputChange::TInputChange(QXWindowSystem* a_pSystem)
    : m_pSystem(a_pSystem), m_pBefore(a_pSystem->GetInputWindow())
{}

// Runs after the list change and its notices; it only compares pointers, so the earlier window may
// already be gone.
QXWindowSystem::TInputChange::~TInputChange()
{
    // What was held for the window before is not the new one's input.
    if (m_pSystem->GetInputWindow() != m_pBefore)
        IgnoreHeldKeys();
}

void QXWindowSystem::SetFocus(QXGameObj2* a_pWindow)
{
    const TInputChange change(this);
    if (m_FocusList.GetCount() > 0) {
        auto* pPrevious = static_cast<QXGameObj2*>(m_FocusList.GetTail());
        // Added before the old one is killed, so that KillFocus finds it at the tail and sends it
        // QXWS_FOCUS: [A] becomes [A, B], then [B].
        m_FocusList.AddTail(a_pWindow);
        KillFocus(pPrevious);
    } else {
        m_FocusList.AddTail(a_pWindow);
        SendTo(a_pWindow, QXWS_FOCUS, 0, 0);
    }
}

void QXWindowSystem::KillFocus(QXGameObj2* a_pWindow)
{
    const TInputChange change(this);
    POSITION pos = m_FocusList.GetHeadPosition();
    while (pos) {
        const POSITION cur = pos;
        auto* pFocus = static_cast<QXGameObj2*>(m_FocusList.GetNext(pos));
        ASSERT(pFocus != NULL);
        if (pFocus == a_pWindow) {
            // Sent while the window is still listed; its handler must not remove this entry, as
            // cur is used right after.
            SendTo(pFocus, QXWS_KILLFOCUS, 0, 0);
            m_FocusList.RemoveAt(cur);
            if (m_FocusList.GetCount() > 0)
                SendTo(static_cast<QXGameObj2*>(m_FocusList.GetTail()), QXWS_FOCUS, 0, 0);
            return;
        }
    }
}

void QXWindowSystem::AddExclusive(QXGameObj2* a_pWindow)
{
    const TInputChange change(this);
    // Duplicates are not checked: a window added twice needs two removals.
    m_ExclusiveList.AddTail(a_pWindow);
    SendTo(static_cast<QXGameObj2*>(m_ExclusiveList.GetTail()), QXWS_EXCLUSIVE, 0, 0);
}

void QXWindowSystem::RemoveExclusive(QXGameObj2* a_pWindow)
{
    const TInputChange change(this);
    POSITION pos = m_ExclusiveList.GetHeadPosition();
    while (pos) {
        const POSITION cur = pos;
        auto* pExclusive = static_cast<QXGameObj2*>(m_ExclusiveList.GetNext(pos));
        ASSERT(pExclusive != NULL);
        if (pExclusive == a_pWindow) {
            SendTo(pExclusive, QXWS_ENDEXCLUSIVE, 0, 0);
            m_ExclusiveList.RemoveAt(cur);
            // The newest one left is told even when the oldest keeps the keys: removing B from [A,
            // B, C] notifies C.
            if (m_ExclusiveList.GetCount() > 0)
                SendTo(static_cast<QXGameObj2*>(m_ExclusiveList.GetTail()), QXWS_EXCLUSIVE, 0, 0);
            return;
        }
    }
}

int32_t QXWindowSystem::HasExclusive()
{
    return m_ExclusiveList.GetCount() > 0 ? 1 : 0;
}

int32_t QXWindowSystem::IsExclusive(QXGameObj2* a_pWindow)
{
    if (m_ExclusiveList.GetCount() == 0)
        return 0;
    auto* pExclusive = static_cast<QXGameObj2*>(m_ExclusiveList.GetHead());
    ASSERT(pExclusive != NULL);
    return pExclusive == a_pWindow ? 1 : 0;
}

QXPoint GetBottomLeftOffset()
{
    return QXPoint(0, static_cast<int16_t>(g_CreateInfo.m_nHeight - 480));
}

QXPoint GetTopRightOffset()
{
    return QXPoint(static_cast<int16_t>(g_CreateInfo.m_nWidth - 640), 0);
}

QXPoint GetBottomRightOffset()
{
    return QXPoint(static_cast<int16_t>(g_CreateInfo.m_nWidth - 640),
                   static_cast<int16_t>(g_CreateInfo.m_nHeight - 480));
}

QXPoint AnchorBottomLeft(QXPoint a_Point)
{
    a_Point += GetBottomLeftOffset();
    return a_Point;
}

QXPoint AnchorTopRight(QXPoint a_Point)
{
    // On 800 x 600, (630, 10) becomes (790, 10), still 10 from the right edge.
    a_Point += GetTopRightOffset();
    return a_Point;
}

QXPoint AnchorBottomRight(QXPoint a_Point)
{
    a_Point += GetBottomRightOffset();
    return a_Point;
}

QXPoint GetCentredOffset(int32_t a_nWidth, int32_t a_nHeight)
{
    // Integer division drops a half pixel: 5 spare pixels give 2.
    return QXPoint(static_cast<int16_t>((g_CreateInfo.m_nWidth - a_nWidth) / 2),
                   static_cast<int16_t>((g_CreateInfo.m_nHeight - a_nHeight) / 2));
}

int32_t ClampStep(int32_t a_nValue)
{
    // Values outside do not stop at the nearest bound: 20 stays 20, 21 becomes 0.
    return a_nValue >= -20 && a_nValue <= 20 ? a_nValue : 0;
}
