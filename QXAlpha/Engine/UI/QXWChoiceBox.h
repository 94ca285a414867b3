// A list that asks a question: it types the question in a talk box above itself, then shows its
// choices, and records the type id of the choice the player clicks in an answer that its owner
// polls. Only the mouse answers it: a release on a choice while the choices show.
#pragma once

#include "QXAlpha/Engine/UI/QXWList.h"

class QXTalkBox2;

// The question box: its screen, place, view port and type id.
constexpr int32_t QXWCB_QUESTION_SCREEN = 102;
constexpr int32_t QXWCB_QUESTION_X = 0;
constexpr int32_t QXWCB_QUESTION_Y = -100;
constexpr int32_t QXWCB_QUESTION_WIDTH = 200;
constexpr int32_t QXWCB_QUESTION_HEIGHT = 40;
constexpr int QXWCB_QUESTION_TYPE = 62;

// Phases of a choice box.
enum QXChoicePhase : int32_t {
    QXWCB_START = 0,
    QXWCB_ASKING = 1,
    QXWCB_CHOOSING = 2,
    QXWCB_ANSWERED = 3,
};

class QXWChoiceBox : public QXWList {
public:
    QXWChoiceBox(const char* a_pQuestion, int32_t a_nScreen, int32_t a_nX, int32_t a_nY, QXGameObj2* a_pOwner,
                 QXGameObj2* a_pParent, int a_ID);

    // The window's Process, then (unless paused, while open) one step of the phases.
    void Process() override;
    // A release on one of the choices while they show answers; everything else goes to the window
    // base, not to the list: keys do nothing here.
    int OnReceive(QXGameObj2* a_pFrom, int a_nCode, QXMsgArg a_nA, QXMsgArg a_nB) override;

    // A named kind-0 item whose name texts sit right of the item, one item width along.
    intptr_t AddChoice(const char* a_pName, int32_t a_nScreen, int32_t a_nFocusScreen, int32_t a_nPushScreen,
                       int a_nItemId);
    // Phase 0 asks again.
    void SetPhase(int32_t a_nPhase);
    void SetAnswer(int32_t a_nValue) { m_nAnswer = a_nValue; }
    int32_t GetPhase() const { return m_nPhase; }
    // The chosen item's type id; -1 until answered.
    int32_t GetAnswer() const { return m_nAnswer; }
    QXTalkBox2* GetQuestionBox() const { return m_pQuestionBox; }

protected:
    int32_t m_nStep;
    int32_t m_nAnswer;
    QXTalkBox2* m_pQuestionBox;  // a child window
    int32_t m_nPhase;
};
