// What the event scripts of a stage share, the field's and the battle's (a battle stage is a field
// file with its own play book): the local and global switch commands, the talk and text boxes, and
// the request of the next job. Each stage answers where its speakers, texts, boxes and camera
// manager are.
#pragma once

#include <cstdint>
#include <memory>

#include "QXAlpha/Engine/Events/QXEvent.h"

// A precondition whose text names the member the command fills rather than the local it tests.
#define ASSERT_TEXT(expr, text) \
    ((expr) ? static_cast<void>(0) : RaiseAssertionFailedException(text, __FILE__, __LINE__))

// Script ids of stage characters: this base plus the character's actor key.
constexpr int32_t QXV_FIELD_OBJ_BASE = 10000;

class QXFChr;
class QXObserver;
class QXRuleObject;
class QXTalkBox;
class QXWindow;

class QXStageEvent : public QXEvent {
public:
    QXStageEvent(QXGameObj2* a_pOwner, QXGameObj2* a_pParent, int a_ID);
    ~QXStageEvent() override;

    // a op b on 32 bits as the machine wraps them: 0 add, 1 subtract, 2 multiply, 3 divide (toward
    // zero); a division by 0 and any other operation give a.
    static int32_t Calculate(int32_t a_nA, int32_t a_nOp, int32_t a_nB);
    // A field link for the next field's set-up: global switches 5 (pending), 6 (the arrival
    // object) and 7 (the direction object).
    static void SetFieldLink(int32_t a_nArrival, int32_t a_nDirection);

    // Switches: 100 and 102 set a local or global switch, 101 and 103 compute it with Calculate.
    // The switch index must lie inside the switches.
    void SetLocalSwitch(int a_nIndex);
    void CalcLocalSwitch(int a_nIndex);
    void SetGlobalSwitch(int a_nIndex);
    void CalcGlobalSwitch(int a_nIndex);
    // Talk and text boxes (700, 701, 704, 705). A speaker id below QXV_FIELD_OBJ_BASE names no
    // character: the command ends at once.
    void Talk(int a_nIndex);
    void ShowText(int a_nIndex);
    void TalkWithCamera(int a_nIndex);
    void ShowText2(int a_nIndex);

    int32_t m_nVoiceVolume;
    // The parent of every mover a command makes, outside the scene tree.
    std::unique_ptr<QXRuleObject> m_pRemote;

protected:
    // The command's word n (1 to 14).
    static int32_t Word(const QXEventObject* a_pObj, int a_nWord) { return a_pObj->pParam[a_nWord - 1]; }
    // The character of a script id (QXV_FIELD_OBJ_BASE + key); null below the base, and an
    // assertion when the stage has no such character.
    virtual QXFChr* ScriptCharacter(int32_t a_nID) = 0;
    // The stage's text of the key, or null.
    virtual const char* GetStageText(int32_t a_nKey) = 0;
    // Parent and owner of the talk and text boxes.
    virtual QXWindow* GetTalkWindow() = 0;
    virtual QXObserver* GetTalkObserver() = 0;
    // The first rate of the camera's look at a speaker (704 with camera mode 1).
    virtual float GetTalkLookRate() const = 0;
    // The character of word 1; when the id names none, the command ends at once and this is null.
    QXFChr* ActingCharacter(int a_nIndex);

private:
    QXTalkBox* MakeTalkBox(const QXFChr* a_pChr, const QXEventObject* a_pObj, int32_t a_nLife, const char* a_pText);
    // The speaker acts and, unless waits are skipped, gets its talk box in a_rBox.
    void StartTalk(int a_nIndex, QXFChr* a_pChr, int32_t a_nLifeWord, QXEventWord& a_rBox);
    // Ends the command once its box (in a_rBox) is finished or waits are skipped.
    void WaitBox(int a_nIndex, QXEventWord& a_rBox);
    void ShowTextBox(int a_nIndex, int32_t a_nScreen);
    void CalcSwitch(int a_nIndex, QXEvent* a_pEvent, bool a_bGlobal);
};
