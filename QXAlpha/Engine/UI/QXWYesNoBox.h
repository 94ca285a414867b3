// A yes/no question: a window with a yes button and a no button. The player's click sets a public
// answer that the owner polls (IsAnswered, then GetAnswer) before deleting the box; a later click
// overwrites it.
#pragma once

#include <cstdint>

#include "QXAlpha/Engine/UI/QXWindow.h"

class QXButton;

// Type ids of the two buttons: the box tells the answer by them.
constexpr int QX_YESNO_YES_TYPE = 64;
constexpr int QX_YESNO_NO_TYPE = 65;

class QXWYesNoBox : public QXWindow {
public:
    QXWYesNoBox(int32_t a_nScreen, int32_t a_nX, int32_t a_nY, QXGameObj2* a_pOwner, QXGameObj2* a_pParent, int a_ID);
    ~QXWYesNoBox() override;

    // A button released sets the answer; the window system's focus and exclusive codes go to the
    // window base. Every message is answered 1.
    int OnReceive(QXGameObj2* a_pFrom, int a_nCode, QXMsgArg a_nA, QXMsgArg a_nB) override;

    int32_t IsAnswered() const { return m_bAnswered == 1 ? 1 : 0; }
    // 1 yes, 0 no; meaningful once answered.
    int32_t GetAnswer() const { return m_nAnswer; }
    QXButton* GetYesButton() const { return m_pYesButton; }
    QXButton* GetNoButton() const { return m_pNoButton; }

protected:
    QXButton* m_pYesButton;  // children of the box, deleted first
    QXButton* m_pNoButton;
    int32_t m_bAnswered;
    int32_t m_nAnswer;
};
