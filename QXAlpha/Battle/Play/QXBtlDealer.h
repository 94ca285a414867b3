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
    // (a follow camera with a warning when the stage has none), the fades and the fog (off below
    // 0; 40 and more is refused). The parameter is copied; null gives a zeroed record.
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

    // What the controller's own effect scripts ask: nobody for kind 15, no other kind yet.
    int32_t GetTargets(int32_t a_nKind, QXBChr** a_ppChr, int32_t a_nMax) override;
    void AddAffect(QXBtlAffect* a_pAffect) override { m_AffectList.push_back(a_pAffect); }
    void RemoveAffect(QXBtlAffect* a_pAffect) override;
    int32_t IsAffectDone(QXBtlAffect* a_pAffect) override;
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

    // What the battle characters ask of the controller. Particles stand in empty until the
    // battle's particles come.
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
    QXWindow* GetMainWnd() const { return m_pMainWnd; }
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
    void SetCommandReady() { m_bCommandReady = 1; }
    // Battle-event sequences nest; the outermost holds the battle in state 1, and its end resumes it
    // with the choice of the next actor.
    void BeginEvent();
    void EndEvent();

    // The next actor in turn order: the live actors after the current slot whose m_WTP divides the
    // round, round after round. With no live actor left the current actor stays null and false is
    // answered (a live actor with m_WTP >= 1 is found within m_WTP rounds).
    bool NextActor();
    // The first slot after the current one holding a live actor whose m_WTP divides the round; -1.
    int32_t FindTurnActor(int32_t a_nRound);
    int32_t GetRound() const { return m_nRound; }
    int32_t GetCurActorNo() const { return m_nCurActor; }
    int32_t GetMenuMode() const { return m_nMenuMode; }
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

    // Ticks that state 11 waits for every live actor to stand before it stands them.
    static constexpr int32_t kStandTimeout = 300;

protected:
    // The states' handlers; each answers the next state, or 0 to stay.
    int32_t OnStateEvent();
    int32_t OnStateTurnStart();
    int32_t OnStateTurnEnd();
    int32_t OnStateInput(bool a_bPlayer);
    int32_t OnStateConfirm();
    int32_t OnStateRest();
    int32_t OnStateNextActor();
    int32_t OnStateMove();
    int32_t OnStateCancelMove();
    int32_t OnStateAct();
    int32_t OnStateDeaths();
    // The end of the battle; the battle's end fills it.
    virtual int32_t OnStateEnd() { return 0; }
    // The pending state a ready command leads to, by its type (the act's state given).
    int32_t PendingOfCommand(int32_t a_nActState) const;
    // A ready command becomes the pending state; the answer is the pending state, or 0.
    int32_t AnswerReadyCommand(int32_t a_nActState);
    // What decides an enemy's or a guest's command; a wait until the battle's AI comes.
    virtual void DecideCommand();
    // The camera manager's look at the current actor; nothing without a camera manager.
    void LookAtActor(int32_t a_nMode, int32_t a_bUseMover, bool a_bClear);
    // The battle menu's mode; the menu reads it.
    void SetMenuMode(int32_t a_nMode) { m_nMenuMode = a_nMode; }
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
    int32_t m_nPendingState = 0;
    int32_t m_bCommandReady = 0;
    int32_t m_bSteerLock = 0;
    int32_t m_bDefeatEnemies = 0;
    int32_t m_nMenuMode = QXBMM_NONE;
    int32_t m_nStandWait = 0;       // ticks state 11 has waited for everyone to stand
    QXBChr* m_pCurActor = nullptr;  // null between rounds
    QXCommandWorkInfo m_CommandWorkInfo;
    int32_t m_RunelBonus[MAX_RUNEL_ELEMENT] = {};
    // The battle menu, a child of the window system; not deleted here until the battle's set-up
    // makes it.
    QXWindow* m_pMainWnd = nullptr;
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
    QXAffectMovieHold m_MovieHold;           // players whose movies hold the battle
};
