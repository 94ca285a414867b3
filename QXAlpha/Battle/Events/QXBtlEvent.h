// The battle's event script: the plans of the battle stage, which decide how a battle ends
// (victory, game over, a field, another battle), bracket scripted scenes, keep switches and show
// talk boxes. The controller owns one, runs it instead of its states while a plan fires, and has
// it weigh its plans' conditions at fixed points of every turn.
//
// The ending commands enter the end of battle once and name the next job; a later ending command
// only names another job. Speakers are named as QXV_FIELD_OBJ_BASE + the battle actor's key (the
// stage's actor record id).
#pragma once

#include <cstdint>
#include <memory>

#include "QXAlpha/Field/Events/QXStageEvent.h"

class QXBtlDealer;
struct QXFieldParam;

constexpr int QXOID_BTLEVENT = 7;

class QXBtlEvent : public QXStageEvent {
public:
    using Handler = void (QXBtlEvent::*)(int);

    QXBtlEvent(QXBtlDealer* a_pDealer, QXGameObj2* a_pParent, int a_ID);
    ~QXBtlEvent() override;

    // 0 the first tick of timer 0, 100 and 101 the local and global switches (an index outside
    // the switches holds for nothing), 302 a start team with nobody alive, 304 never (its region
    // must exist); any other kind is false.
    int CheckIf(QXEventCommand* a_pItem) override;
    // The battle's commands answer 1; any other kind goes to the interpreter.
    int DoThen(int a_nIndex) override;

    // The handler of a battle command, or null.
    static Handler FindHandler(int32_t a_nCode);

    // Ending commands: 4 a field, 5 a field at an arrival (global switches 5 to 7), 9 another
    // battle, 11 back to the field the encounter came from, 13 game over (the title).
    void EndToField(int a_nIndex);
    void EndToFieldAt(int a_nIndex);
    void EndToBattle(int a_nIndex);
    void EndToEncounterField(int a_nIndex);
    void EndGameOver(int a_nIndex);
    // 12: the battle is won; it ends with the next ending command.
    void SetVictory(int a_nIndex);
    // 7 and 8: the controller's event sequences.
    void BeginEvent(int a_nIndex);
    void EndEvent(int a_nIndex);

    QXBtlDealer* m_pBtlDealer;

protected:
    // Battle actors by key, the stage's play book, the battle's event window and camera manager.
    QXFChr* ScriptCharacter(int32_t a_nID) override;
    const char* GetStageText(int32_t a_nKey) override;
    QXWindow* GetTalkWindow() override;
    QXObserver* GetTalkObserver() override;
    float GetTalkLookRate() const override { return 10.0f; }

private:
    // The end of battle entered (once) with the next job named.
    void EndBattle(int a_nIndex, int32_t a_nJob, int32_t a_nValue, std::unique_ptr<QXFieldParam> a_pParam);
};
