// The battle's controller: the root of a battle's tick and drawing. It holds the battle scene with
// its level and the actor table, finds actors by serial or by character id, and sweeps every
// battle character against the level: the field's sweeps, except that the current actor may not
// leave its move range and battle characters block one another.
//
// Initialize builds a battle from its stage and Terminate releases it; a controller made without
// them (as the tests make it) has its scene root, level, actor table, current actor and battle menu
// set by whoever builds it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "QXAlpha/Battle/Actors/QXBtlDealerLink.h"
#include "QXAlpha/Battle/Actors/QXCommandWorkInfo.h"
#include "QXAlpha/Battle/Scripts/QXAffectDealerLink.h"
#include "QXAlpha/Battle/Scripts/QXAffectMovieHold.h"
#include "QXAlpha/Data/QXChrParam.h"
#include "QXAlpha/Data/QXPartyData.h"
#include "QXAlpha/Field/Files/QXFldInfo.h"
#include "QXAlpha/Field/Play/QXBattleParam.h"
#include "QXAlpha/Engine/Visual/QXDealer.h"
#include "orvel/Math/ORVVector.h"

class QXBChr;
class QXBLevel;
class QXBtlMenu;
class QXBtlAI;
class QXBtlCommandMenu;
class QXBtlComboPopup;
class QXBtlAffect;
class QXGetRunelInfo;
class QXCamera;
class QXEvent;
class QXFadeInCurtain;
class QXFadeOutCurtain;
class QXLight;
class QXObserver;
class QXRuleObject;
class QXWindow;
class QXWorld;

// Battle states; 2 and 13 are not states.
enum : int32_t {
    QXBS_EVENT = 1,         // a battle-event sequence runs
    QXBS_TURN_START = 3,    // one tick
    QXBS_TURN_END = 4,      // one tick
    QXBS_PLAYER = 5,        // player input, until a pending state is set
    QXBS_AI = 6,            // AI input, until a pending state is set
    QXBS_REST = 7,          // until the rest action ends
    QXBS_NEXT_ACTOR = 8,    // until the camera has arrived
    QXBS_MOVE = 9,          // until the walk ends
    QXBS_CANCEL_MOVE = 10,  // one tick
    QXBS_ACT = 11,          // until every character stands and the act has ended
    QXBS_DEATHS = 12,       // until the dying have died
    QXBS_CONFIRM = 14,      // until a pending state is set
    QXBS_END = 15,          // the end of the battle
};

constexpr int32_t QXBMM_ABILITY = 5;  // the battle menu's ability list

// Battle menu modes the states set.
enum : int32_t {
    QXBMM_NONE = 0,
    QXBMM_INPUT = 1,
    QXBMM_EVENT = 2,
    QXBMM_CONFIRM = 4,
    QXBMM_RESULT = 7,
};

class QXBtlDealer : public QXDealer, public QXBtlDealerLink, public QXAffectDealerLink {
public:
    QXBtlDealer(QXJob* a_pJob, QXGameObj2* a_pParent, int a_ID);
    // Deletes the battle scene with its level and characters.
    ~QXBtlDealer() override;

    // Builds the battle of the stage (the field file of that number with its play book and plans):
    // the event, the view, the menu, the camera manager, the level (the parameter's map, or the
    // stage's own for a map of -1 or no parameter), the actors, lights, decoration, camera zones
    // (a follow camera with a warning when the stage has none), the fades, the resident pictures,
    // models and sprites (hidden, held until the release) and the fog (off below 0; 40 and more is
    // refused). The parameter is copied; null gives a zeroed record.
    void Initialize(int32_t a_nStage, const QXBattleParam* a_pParam);
    // Releases everything Initialize built.
    void Terminate();
    // Once a tick: the countdowns, the input and the interface, then unless paused the camera
    // manager, the scene and the state machine.
    void Process() override;
    // The scene, unless hidden.
    void Render() override;
    // Only the battle menu's messages are taken; its input modes are answered by the battle's
    // commands.
    int OnReceive(QXGameObj2* a_pFrom, int a_nCode, QXMsgArg a_nA, QXMsgArg a_nB) override;

    // The characters of a target kind for the controller's own effect scripts, from its command:
    // 0 the first friend, 1 the targets, 2 to 9 and 10 to 12 one target or friend, 13 and 14 the
    // friends, 15 nobody; -1 when the kind names nobody.
    int32_t GetTargets(int32_t a_nKind, QXBChr** a_ppChr, int32_t a_nMax) override;
    void AddAffect(QXBtlAffect* a_pAffect) override { m_AffectList.push_back(a_pAffect); }
    void RemoveAffect(QXBtlAffect* a_pAffect) override;
    int32_t IsAffectDone(QXBtlAffect* a_pAffect) override;
    // True when no player works for the controller any more.
    virtual int32_t IsAffectTerminate() { return m_AffectList.empty() ? 1 : 0; }
    QXBLevel* GetBattleLevel() override { return m_pLevel; }
    QXObserver* GetObserver() override { return m_pObserver.get(); }
    QXFadeInCurtain* GetFadeIn() override { return m_pFadeIn; }
    QXFadeOutCurtain* GetFadeOut() override { return m_pFadeOut; }
    QXFadeInCurtain* GetFadeInCurtain() override { return m_pFadeInCurtain; }
    QXFadeOutCurtain* GetFadeOutCurtain() override { return m_pFadeOutCurtain; }
    // The battle menu's layer, in front of the battle.
    QXGameObj2* GetMovieLayer() override;
    float GetOverlayDepth() override;
    // The battle stops (and the mouse cursor hides) while a movie plays; when the last ends the
    // battle goes on at its 33 ms tick.
    void BeginMovie(QXBtlAffect* a_pAffect) override;
    void EndMovie(QXBtlAffect* a_pAffect) override;
    // The camera manager, the scene and the state machine; while the battle is paused or disabled
    // only the characters' players whose movies hold it.
    void ProcessScene();

    // The start parameter's copy, zero when none was given; 1 with a parameter, 2 without.
    const QXBattleParam& GetCallParam() const { return m_BtlCallParam; }
    int32_t GetBattleType() const { return m_BtlType; }
    const QXFldInfo& GetStage() const { return m_BtlInfo; }

    // The actor placed from the stage's actor record of the key (its field actor key), or null.
    QXBChr* FindActorByKey(int32_t a_nKey);
    // The stage's region record of the id, or null.
    const QXFldRegion* FindRegion(int32_t a_nRegionID) const;
    // The text of the key in the stage's play book, or null.
    const char* FindText(int32_t a_nKey) const;
    // The window the battle event's talk and text boxes stand under: the battle menu's event
    // window (the menu itself before its windows are made).
    QXWindow* GetEventWindow() const;

    // The actor of a serial in 1 to the slots in use - 1, whose slot must be filled.
    QXBChr* GetActor(int32_t a_No);
    // The first actor from slot 1 up whose character id matches, dead ones too; null when none.
    QXBChr* FindActorByChrID(int32_t a_nChrID);
    // The first empty slot from 1 to the slots in use - 1, or -1.
    int32_t FindFreeSlot() const;

    // The free part of a battle character's velocity this tick (the probe points are not used).
    // The current actor's step whose end leaves the move range is refused whole: zero, with a zero
    // bounce. A blocked step is walked in tenths counted in single precision (nine probes, 0.1 to
    // 0.9) and cut to the last free one; the bounce (through a_pVelocityOut when given) is then the
    // velocity mirrored at the level's hit plane times a_fBounce, zero when no probe is blocked. A
    // step blocked only at its end is answered whole, with a zero bounce.
    ORVVector3 SweepMoveBounce(QXActorObj* a_pActor, const ORVVector3* a_pPoints, int32_t a_nPoints,
                               ORVVector3 a_vStart, ORVVector3* a_pVelocityOut, ORVVector3* a_pVelocity,
                               float a_fBounce, int32_t a_nOption) override;
    // The field's straight sweep (eleven samples in double precision), which also stops at the last
    // sample inside the move range. A move whose segment meets nothing is never cut.
    ORVVector3 SweepMove(ORVVector3 a_vStart, ORVVector3 a_vMove) override;
    // True when the segment meets the level, or when another shown actor in the table blocks a
    // battle character ending at a_rEnd (closer than 30 to it).
    bool IsMoveBlocked(QXActorObj* a_pActor, const ORVVector3& a_rMove, const ORVVector3& a_rStart,
                       const ORVVector3& a_rEnd);

    // What the battle characters ask of the controller.
    QXBChr* FindActor(int32_t a_nSerial) override;
    const QXCommandWorkInfo& GetCommandWorkInfo() const override { return m_CommandWorkInfo; }
    void AddRunelBonus(int32_t a_nElement, int32_t a_nAmount) override;
    void EmitParticles(int32_t a_nParticle, int32_t a_nCount, const ORVVector3& a_rFrom,
                       const ORVVector3& a_rTo) override;
    // The damage (kind 38) and recovery (kind 39) numbers, in the character's subtree.
    void ShowDamagePopup(QXBChr* a_pChr, int32_t a_nValue) override;
    void ShowRecoverPopup(QXBChr* a_pChr, int32_t a_nValue) override;

    QXBLevel* GetLevel() const { return m_pLevel; }
    QXBChr* GetCurActor() const { return m_pCurActor; }
    int32_t GetActorCount() const { return m_nActors; }
    // The battle menu: owner and parent of the pop-ups' windows and the status panel.
    QXWindow* GetMainWnd() const;
    QXBtlMenu* GetMenu() const { return m_pMainWnd; }
    QXGameObj2* GetRemote() const { return m_pRemote.get(); }
    int32_t GetRunelBonus(int32_t a_nElement) const;

    // One tick of the state machine: while the battle event has fired it runs instead; otherwise
    // the current state's handler, whose answer (not 0 and not the state itself) becomes the state.
    void UpdateState();
    // Enters a state at step 0 (entering the player input also frees the steering); any other number
    // only warns.
    void SetState(int32_t a_nState);
    int32_t GetState() const { return m_nState; }
    int32_t GetStep() const { return m_nStep; }
    void SetPendingState(int32_t a_nState) { m_nPendingState = a_nState; }
    int32_t GetPendingState() const { return m_nPendingState; }
    bool HasPendingState() const { return m_nPendingState != 0; }
    void ClearPendingState() { m_nPendingState = 0; }
    // Battle-event sequences nest; the outermost holds the battle in state 1, and its end resumes it
    // with the choice of the next actor. An end without its beginning warns once and does nothing.
    void BeginEvent();
    void EndEvent();

    // The next actor in turn order: the live actors after the current slot whose m_WTP divides the
    // round, round after round. With no live actor left the current actor stays null, the battle's
    // event weighs its plans and false is answered (a live actor with m_WTP >= 1 is found within
    // m_WTP rounds).
    bool NextActor();
    // The first slot after the current one holding a live actor whose m_WTP divides the round; -1.
    int32_t FindTurnActor(int32_t a_nRound);
    int32_t GetRound() const { return m_nRound; }
    int32_t GetCurActorNo() const { return m_nCurActor; }
    // The battle menu's mode; the last one the states set while there is no menu.
    int32_t GetMenuMode() const;
    QXCommandWorkInfo& GetCommand() { return m_CommandWorkInfo; }

    // The actor table from the stage's actors, the monster group of the parameter and the party's
    // battle order, on the stage's start positions. Surplus enemies or members beyond the start
    // positions are left out with a warning.
    void CreateActors(const QXBattleParam* a_pParam);
    // The element bonuses won: none, and added to the game state's element stock.
    void ClearRunelBonus();
    void ApplyRunelBonus();
    // Stores the characters of ids 0 to 6 and 20 in the table (a full Apocalypse gauge as 0, and
    // the HP base from before the enemy spread), adds the battle's play time and copies the game
    // state over the data manager's.
    void WriteBack();
    // Deletes every actor of the table; no slots are in use after.
    void DeleteActors();
    // A character of the team in the first free slot, standing at the position and heading.
    QXBChr* CreateActor(int32_t a_nTeam, int32_t a_nChrID, int32_t a_nActorKey, const ORVVector3& a_rPosition,
                        const ORVVector3& a_rDirection);

    // The battle's commands (QXAlpha/Battle/Commands): the player's input in the battle menu's
    // modes, the move range and the targeting, the execution of an act with its combo and
    // Apocalypse key windows, and the AI's decisions.
    int OnKey(QXGameObj2* a_pFrom, int a_nCode, QXMsgArg a_nA, QXMsgArg a_nB);
    int OnCommand(QXGameObj2* a_pFrom, int a_nCode, QXMsgArg a_nKey, QXMsgArg a_nB);
    int OnAbilityChoice(QXGameObj2* a_pFrom, int a_nCode, QXMsgArg a_nKey, QXMsgArg a_nRow);
    int OnResultInput(QXGameObj2* a_pFrom, int a_nCode, QXMsgArg a_nA, QXMsgArg a_nB);
    // The turn's move range around the saved move origin, shrunk by the TP spent, and the targeting.
    void ShowMoveRange();
    // The range area of the command's ability around the current actor.
    void SetupAbility();
    // The candidates of the command's ability, the TP gauge after the walk, and the marks when the
    // act is affordable.
    void BuildTargeting();
    // The current actor has the TP for the walk so far and the ability (or TP is free).
    bool CanAfford(int32_t a_nAbility) const;
    void HideRanges();
    // The command is final: steering stops, the targeting is rebuilt.
    void SetCommandReady();
    void ClearCommand();
    void SetWaitCommand();
    void SetActCommand(int32_t a_nKey, int32_t a_nBaseKey, const ORVVector3& a_rPoint, const ORVVector3& a_rDir,
                       const int32_t* a_pTargets, int32_t a_nTarget, const int32_t* a_pFriendly, int32_t a_nFriendly);
    void UpdateStatusPanel();
    // The actors in the actor's range area of key a_nKey (3 lists the actor itself first), nearest
    // first with ties in slot order; -1 when more than a_nMax.
    int32_t FindTargetsInArea(QXBChr* a_pChr, int32_t a_nKey, int32_t a_nShape, QXBChr** a_ppOut, int32_t a_nMax);
    // 1 when the list changed (its marks hidden, the actors listed nearest first), 0 when the same.
    int32_t UpdateTargetingList(const ORVVector3& a_rPoint, QXBChr** a_ppActors, int32_t a_nActors);
    // The next listed actor becomes the marked target, the first after the last.
    void CycleTarget();
    // The first command of a turn: the actor's first ability, with the full gauge announced, or none.
    void SetFirstCommand();
    // The menu's Apocalypse gauge closed at the end of a turn.
    void CloseApocalypseGauge();
    // No key window open or due any more, and the combo's marks gone: after an act, and when a
    // turn ends, so that no window's clock runs into another member's turn.
    void CloseKeyWindows();
    // The act key; the key windows' clock, once a tick of the player's input.
    void ProcessCombo();
    void TickKeyWindows();
    // The act carried out as far as ExecuteAbility goes: the command made ready when it committed.
    void CommitAct();
    // 1 when the act is committed and paid; 0 for no act command or a bonus window.
    int32_t ExecuteAbility();
    void AfterAction();
    bool IsFirstAbilityCommand() const;
    bool IsApocalypseReady() const;
    // The bonus window's draw, 0 to 99 from the game's generator unless a test fixes it.
    virtual int32_t DrawBonusChance();
    // A one-shot sound at the level.
    virtual void PlayCommandSound(int32_t a_nSound);

    void SetCommandMenu(QXBtlCommandMenu* a_pMenu) { m_pCommandMenu = a_pMenu; }
    QXBtlAI* GetAI() const { return m_pAI.get(); }
    const std::vector<QXBChr*>& GetTargetingList() const { return m_TargetingActorList; }
    QXBChr* GetCurTargetActor() const { return m_pCurTargetActor; }
    int32_t IsTargetingReady() const { return m_bTargetingReady; }
    int32_t IsRangeShown() const { return m_bRangeShown; }
    int32_t IsFreeTP() const { return m_bFreeTP; }
    int32_t IsComboActive() const { return m_bComboActive; }
    int32_t IsApocalypseActive() const { return m_bApocalypseActive; }
    int32_t IsBonusRetry() const { return m_bBonusRetry; }
    int32_t GetComboTime(int32_t a_nPress) const { return m_ComboTime[a_nPress]; }
    // The combo's marks: 0 to 2 of the first, second and third press, 3 of a perfect combo; null
    // when there is none.
    const QXBtlComboPopup* GetComboMark(int32_t a_nMark) const
    {
        const std::unique_ptr<QXBtlComboPopup>* const marks[4] = {&m_pCombo1, &m_pCombo2, &m_pCombo3, &m_pFinalCrash};
        return a_nMark >= 0 && a_nMark < 4 ? marks[a_nMark]->get() : nullptr;
    }
    int32_t GetReqApocalypseValue() const { return m_nReqApocalypseValue; }

    // The battle's result, set by its event: 0 none, 1 victory, 2 game over.
    int32_t GetBattleResult() const { return m_nBtlResult; }
    void SetBattleResult(int32_t a_nResult) { m_nBtlResult = a_nResult; }
    // The player asks to end the victory script early; read by the end of the battle.
    void SetAffectPending() { m_bAffectSkip = 1; }
    int32_t IsAffectPending() const { return m_bAffectSkip; }
    void ClearAffectPending() { m_bAffectSkip = 0; }
    // The controller's own running script (the ending's); null when none.
    QXBtlAffect* GetAffect() const { return m_pAffect; }
    QXGetRunelInfo* GetRunelInfo() const { return m_pGetRunelInfo; }

    // Ticks that state 11 waits for every live actor to stand before it stands them.
    static constexpr int32_t kStandTimeout = 300;

protected:
    // The states' handlers; each answers the next state, or 0 to stay.
    int32_t OnStateEvent();
    int32_t OnStateTurnStart();
    int32_t OnStateTurnEnd();
    int32_t OnStateInput(bool a_bPlayer);
    // The debug toggle's blow: every live enemy's HP to 0; true when it took HP from any.
    bool DefeatEnemies();
    int32_t OnStateConfirm();
    int32_t OnStateRest();
    int32_t OnStateNextActor();
    int32_t OnStateMove();
    int32_t OnStateCancelMove();
    int32_t OnStateAct();
    int32_t OnStateDeaths();
    // The end of the battle: the ending script of the result, then the write-back (not after a
    // game over); always 0, the state is never left.
    int32_t OnStateEnd();
    // Everyone's HP restored; with a_bSurvivors the live party side in slot order becomes the
    // command's friendly list, else the list is emptied.
    void RestoreForEnding(bool a_bSurvivors);
    // The controller's own player of the script, listed, loaded, bound and disabled; step 1.
    void StartEndingScript(int32_t a_nScript);
    // Step 1: the script's objects made, then the script enabled and step 2.
    void WaitEndingScript();
    void ReleaseEndingScript();
    // The script has ended: the battle is finished, written back unless it was lost.
    void FinishEnding(bool a_bWriteBack);
    // Nothing of the turns shows any more: no mark over a character, no bars, TP graph or faces.
    void HideTurnInterface();
    // The pending state a ready command leads to, by its type (the act's state given).
    int32_t PendingOfCommand(int32_t a_nActState) const;
    // A ready command becomes the pending state; the answer is the pending state, or 0.
    int32_t AnswerReadyCommand(int32_t a_nActState);
    // The AI's decision for an enemy or a guest, carried out as far as this tick allows.
    virtual void DecideCommand();
    // The menu's face and TP graph of the current actor, or neither between rounds.
    void ShowTurnOnMenu();
    // The camera manager's look at the current actor; nothing without a camera manager.
    void LookAtActor(int32_t a_nMode, int32_t a_bUseMover, bool a_bClear);
    // Switches the battle menu to the mode (and keeps it for a battle without a menu).
    void SetMenuMode(int32_t a_nMode);
    // Camera manager and battle event of the battle; null until the battle's set-up makes them.
    virtual QXObserver* GetStateObserver() { return m_pObserver.get(); }
    QXEvent* m_pEvent = nullptr;
    QXPartyData m_PartyData{};  // the game state; written back at the end
    QXFldInfo m_BtlInfo;        // the stage
    QXBattleParam m_BtlCallParam{};
    int32_t m_BtlType = 0;       // 1 with a start parameter, 2 without
    uint32_t m_dwPlayStart = 0;  // from when the play time is counted

    int32_t m_nRound = 0;
    int32_t m_nCurActor = 0;  // slot of the current actor; 0 none
    int32_t m_nState = 0;
    int32_t m_nStep = 0;
    int32_t m_nEventDepth = 0;
    int32_t m_bEventEndWarned = 0;  // an unmatched event end has been reported
    int32_t m_nPendingState = 0;
    int32_t m_bCommandReady = 0;
    int32_t m_bSteerLock = 0;
    int32_t m_bDefeatEnemies = 0;
    int32_t m_nMenuMode = QXBMM_NONE;
    int32_t m_nStandWait = 0;       // ticks state 11 has waited for everyone to stand
    QXBChr* m_pCurActor = nullptr;  // null between rounds
    QXCommandWorkInfo m_CommandWorkInfo;
    int32_t m_RunelBonus[MAX_RUNEL_ELEMENT] = {};
    int32_t m_nBtlResult = 0;  // 0 none, 1 victory, 2 game over
    int32_t m_bAffectSkip = 0;
    // The ending script, a child of the controller, and the window of the bonuses won by a
    // victory, a child of the battle menu; both deleted by the end of the battle.
    QXBtlAffect* m_pAffect = nullptr;
    QXGetRunelInfo* m_pGetRunelInfo = nullptr;
    // The battle menu, a child of the window system; made and deleted by the battle's set-up and
    // release.
    QXBtlMenu* m_pMainWnd = nullptr;
    // The level is a child of the scene root, the characters are the level's children.
    QXBLevel* m_pLevel = nullptr;
    QXBChr* m_pActors[QX_BTL_MAX_ACTOR] = {};  // slot 0 stays empty
    int32_t m_nActors = 0;                     // slots in use, slot 0 counted
    std::unique_ptr<QXGameObj2> m_pRemote;     // the root of the battle scene
    std::unique_ptr<QXObserver> m_pObserver;   // the camera manager; null until Initialize
    std::unique_ptr<QXWorld> m_pWorld;
    std::unique_ptr<QXCamera> m_pCamera;
    std::unique_ptr<QXLight> m_pLight;
    QXRuleObject* m_pEnvironmentObj = nullptr;  // a child of the controller
    QXFadeInCurtain* m_pFadeIn = nullptr;       // the four fades are the battle menu's children
    QXFadeOutCurtain* m_pFadeOut = nullptr;
    QXFadeInCurtain* m_pFadeInCurtain = nullptr;
    QXFadeOutCurtain* m_pFadeOutCurtain = nullptr;
    std::vector<QXBtlAffect*> m_AffectList;  // effect-script players at work for the controller

    // The command being assembled (QXAlpha/Battle/Commands).
    std::unique_ptr<QXBtlAI> m_pAI;
    QXBtlCommandMenu* m_pCommandMenu = nullptr;  // not owned
    std::vector<QXBChr*> m_TargetingActorList;   // nearest first; not owned
    QXBChr* m_pCurTargetActor = nullptr;
    int32_t m_bRangeShown = 0;
    int32_t m_bMouseSteer = 0;
    int32_t m_bTargetingReady = 0;
    int32_t m_bFreeTP = 0;
    int32_t m_bComboActive = 0;
    int32_t m_nComboTimer = 0;
    int32_t m_nComboCount = -1;
    int32_t m_ComboTime[3] = {-1, -1, -1};
    int32_t m_bApocalypseActive = 0;
    int32_t m_nApocalypseTimer = 0;
    int32_t m_nApocalypseKeyCount = -1;
    std::vector<int32_t> m_pApocalypseCommand;  // a press's tick, -1 for none; sized by the constant
    int32_t m_bBonusRetry = 0;
    int32_t m_nBonusRetryDelay = -1;
    int32_t m_nReqApocalypseValue = -1;
    std::unique_ptr<QXBtlComboPopup> m_pCombo1;
    std::unique_ptr<QXBtlComboPopup> m_pCombo2;
    std::unique_ptr<QXBtlComboPopup> m_pCombo3;
    std::unique_ptr<QXBtlComboPopup> m_pFinalCrash;
    QXAffectMovieHold m_MovieHold;  // players whose movies hold the battle
};
