#include "QXAlpha/Engine/UI/QXWYesNoBox.h"

#include "QXAlpha/Engine/UI/QXButton.h"
#include "QXAlpha/Kernel/System/QXWindowSystem.h"

namespace {

// The buttons' screens (normal, highlighted) and places in the box.
constexpr int32_t kYesScreen = 117, kYesFocusScreen = 116;
constexpr int32_t kNoScreen = 119, kNoFocusScreen = 118;
constexpr int32_t kYesX = 22, kNoX = 100, kButtonY = 50;

}  // namespace

QXWYesNoBox::QXWYesNoBox(int32_t a_nScreen, int32_t a_nX, int32_t a_nY, QXGameObj2* a_pOwner, QXGameObj2* a_pParent,
                         int a_ID)
    : QXWindow(a_nScreen, a_nX, a_nY, a_pOwner, a_pParent, a_ID), m_bAnswered(0), m_nAnswer(0)
{
    m_pYesButton = new QXButton(kYesScreen, kYesFocusScreen, -1, kYesX, kButtonY, this, this, QX_YESNO_YES_TYPE, 0);
    m_pNoButton = new QXButton(kNoScreen, kNoFocusScreen, -1, kNoX, kButtonY, this, this, QX_YESNO_NO_TYPE, 0);
}

QXWYesNoBox::~QXWYesNoBox()
{
    delete m_pYesButton;
    m_pYesButton = nullptr;
    delete m_pNoButton;
    m_pNoButton = nullptr;
}

int QXWYesNoBox::OnReceive(QXGameObj2* a_pFrom, int a_nCode, QXMsgArg a_nA, QXMsgArg a_nB)
{
    if (a_pFrom == nullptr)
        return 1;
    // Focus and exclusive changes must reach the window base, or the window system would keep a
    // box that never learnt it was registered.
    if (a_pFrom->m_ID == QXWINDOWSYSTEM_ID && a_nCode >= QXWS_FOCUS && a_nCode <= QXWS_ENDEXCLUSIVE)
        return QXWindow::OnReceive(a_pFrom, a_nCode, a_nA, a_nB);
    if (a_nCode == QXMOUSE_LEFT + QXKS_RELEASED) {
        if (a_pFrom->m_ID == QX_YESNO_YES_TYPE) {
            m_nAnswer = 1;
            m_bAnswered = 1;
        } else if (a_pFrom->m_ID == QX_YESNO_NO_TYPE) {
            m_nAnswer = 0;
            m_bAnswered = 1;
        }
    }
    return 1;
}
