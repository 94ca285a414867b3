/*
 * Turns pointer events into two flags, hovered and pressed, and keeps two child windows in step
 * with them. The mouse handlers filter by kind and call Hover, Unhover, Press and Release; these
 * set the flag and then go through ShowStateWindow or HideStateWindow, which swap a state window
 * against the button's own looks. Open and Close leave the flags alone, so a reopened button comes
 * back in its last state. Init gives the kind, flags and pointers their first values, so it must
 * run before the rest.
 */
#include "QXAlpha/Engine/UI/QXButton.h"

#include <string>

#include "platform/pivrel/Exception.h"
#include "platform/win32/Win32Debug.h"

QXButton::QXButton(int32_t a_nScreen, int32_t a_nFocusScreen, int32_t a_nPushScreen, int32_t a_nX, int32_t a_nY,
                   QXGameObj2* a_pOwner, QXGameObj2* a_pParent, int a_ID, int32_t a_nKind)
    : QXWindow(a_nScreen, a_nX, a_nY, a_pOwner, a_pParent, a_ID)
{
    Init(nullptr, a_nFocusScreen, a_nPushScreen, a_ID, a_nKind);
}

QXButton::QXButton(const char* a_pName, int32_t a_nScreen, int32_t a_nFocusScreen, int32_t a_nPushScreen, int32_t a_nX,
                   int32_t a_nY, QXGameObj2* a_pOwner, QXGameObj2* a_pParent, int a_ID, int32_t a_nKind)
    : QXWindow(a_nScreen, a_nX, a_nY, a_pOwner, a_pParent, a_ID)
{
    ASSERT(a_pName != NULL);
    Init(a_pName, a_nFocusScreen, a_nPushScreen, a_ID, a_nKind);
}

QXButton::~QXButton()
{
    DeleteStateWindows();
}

void QXButton::Init(const char* a_pName, int32_t a_nFocusScreen, int32_t a_nPushScreen, int a_ID, int32_t a_nKind)
{
    // The kind comes first because Unhover and Release branch on it, and the null pointers keep
    // both from touching windows not made yet. A null push window also ends the test in
    // ShowsPushImage before it reads the hover image flag, which is set only after these calls.
    m_nButtonKind = a_nKind;
    m_pFocusWindow = nullptr;
    m_pPushWindow = nullptr;
    m_bHovered = 0;
    m_bPressed = 0;
    Unhover();
    Release();
    EnableHoverImage();
    if (a_pName != nullptr)
        SetName(a_pName);
    CreateStateWindows(a_nFocusScreen, a_nPushScreen, a_ID);
    if (a_pName == nullptr)
        return;
    if (m_pFocusWindow != nullptr)
        m_pFocusWindow->SetName(a_pName);
    if (m_pPushWindow != nullptr)
        m_pPushWindow->SetName(a_pName);
}

QXWindow* QXButton::MakeStateWindow(int32_t a_nScreen, int a_ID)
{
    auto* pWindow = new QXWindow(a_nScreen, 0, 0, this, this, a_ID);
    // A state window with hit regions would take the pointer before the button once shown: the
    // button would hear it leave and flicker. Screens for state images must have none.
    if (!pWindow->GetRegions().empty())
        OutputDebugString(("Button state screen " + std::to_string(a_nScreen) + " has hit regions\n").c_str());
    pWindow->SetDisableTime(-1);
    pWindow->Close();
    return pWindow;
}

// Overwrites both pointers without deleting what they held, so existing state windows must go
// through DeleteStateWindows first.
void QXButton::CreateStateWindows(int32_t a_nFocusScreen, int32_t a_nPushScreen, int a_ID)
{
    if (a_nFocusScreen != -1) {
        m_pFocusWindow = MakeStateWindow(a_nFocusScreen, a_ID);
        ASSERT(m_pFocusWindow != NULL);
    }
    if (a_nPushScreen != -1) {
        m_pPushWindow = MakeStateWindow(a_nPushScreen, a_ID);
        ASSERT(m_pPushWindow != NULL);
    }
}

void QXButton::DeleteStateWindows()
{
    delete m_pFocusWindow;
    m_pFocusWindow = nullptr;
    delete m_pPushWindow;
    m_pPushWindow = nullptr;
}

void QXButton::Open()
{
    QXWindow::Open();
    if (m_bHovered != 0 && m_pFocusWindow != nullptr)
        m_pFocusWindow->Open();
    if (m_bPressed != 0 && m_pPushWindow != nullptr)
        m_pPushWindow->Open();
}

void QXButton::Close()
{
    QXWindow::Close();
    if (m_pFocusWindow != nullptr)
        m_pFocusWindow->Close();
    if (m_pPushWindow != nullptr)
        m_pPushWindow->Close();
}

void QXButton::OnMouseLeftPressed()
{
    QXWindow::OnMouseLeftPressed();
    Press();
}

void QXButton::OnMouseLeftReleased()
{
    QXWindow::OnMouseLeftReleased();
    if (m_nButtonKind == QXBUTTON_NORMAL)
        Release();
}

void QXButton::OnMouseMove()
{
    if (m_nButtonKind == QXBUTTON_NORMAL)
        QXWindow::OnMouseMove();
}

void QXButton::OnMouseEnter()
{
    // Other kinds drop the event whole: QXWindow's handler does not run for them either.
    if (m_nButtonKind != QXBUTTON_NORMAL)
        return;
    // With the hover image disabled m_bHovered keeps its value too, since only Hover sets it.
    if (m_bHoverImage != 0)
        Hover();
    QXWindow::OnMouseEnter();
}

void QXButton::OnMouseLeave()
{
    if (m_nButtonKind != QXBUTTON_NORMAL)
        return;
    if (m_bHoverImage != 0)
        Unhover();
    QXWindow::OnMouseLeave();
}

void QXButton::ShowStateWindow(QXWindow* a_pWindow)
{
    a_pWindow->SetDisableTime(0);
    a_pWindow->Open();
    // Set on the button itself, not on a_pWindow: -1 takes the button's own looks away while the
    // state window stands in for them, and HideStateWindow brings them back with 0.
    SetHideTime(-1);
}

void QXButton::HideStateWindow(QXWindow* a_pWindow)
{
    a_pWindow->SetDisableTime(-1);
    a_pWindow->Close();
    SetHideTime(0);
}

void QXButton::Hover()
{
    // For the other kinds hovering is pressing, click sound included, and m_bHovered is left
    // alone.
    if (m_nButtonKind != QXBUTTON_NORMAL) {
        Press();
        return;
    }
    m_bHovered = 1;
    if (m_pFocusWindow != nullptr)
        ShowStateWindow(m_pFocusWindow);
}

void QXButton::Unhover()
{
    if (m_nButtonKind != QXBUTTON_NORMAL) {
        Release();
        return;
    }
    m_bHovered = 0;
    if (m_pFocusWindow != nullptr)
        HideStateWindow(m_pFocusWindow);
}

bool QXButton::ShowsPushImage() const
{
    return m_pPushWindow != nullptr && !(m_nButtonKind == QXBUTTON_TOGGLE && m_bHoverImage == 0);
}

void QXButton::Press()
{
    // The flag and the sound do not depend on a push image, and a second Press without a Release
    // plays the sound again.
    m_bPressed = 1;
    PlayDecorationSounds();
    if (ShowsPushImage())
        ShowStateWindow(m_pPushWindow);
}

void QXButton::Release()
{
    m_bPressed = 0;
    if (ShowsPushImage())
        HideStateWindow(m_pPushWindow);
}
