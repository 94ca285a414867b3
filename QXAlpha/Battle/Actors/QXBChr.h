// One fighter on a battle map: a party member, an enemy or a guest on the party's side. A field
// character with its own copy of the character record, its team, the stats derived from the record,
// current HP and TP, the hit records that carry an attack from attacker to defender, and the rules
// of damage, recovery, rest, walking prices and the element stones an enemy leaves. It is driven by
// one action at a time (stand, walk, run to a point, take a hit, die, play then follow up, rest),
// acts effect scripts beside its action as their host, and carries a turn mark and two target marks
// over its head.
//
// The character reaches the battle controller through its dealer, which must implement
// QXBtlDealerLink for the operations that ask it, and QXAffectDealerLink for its acts.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "QXAlpha/Battle/Actors/QXAffectHost.h"
#include "QXAlpha/Battle/Actors/QXCommandWorkInfo.h"
#include "QXAlpha/Battle/Actors/QXHitInfo.h"
#include "QXAlpha/Data/QXGameRule.h"
#include "QXAlpha/Field/Actors/QXFChr.h"

class QXBtlDealerLink;

constexpr int QXOID_BCHR = 32;

// Teams.
enum : int32_t {
    QXBT_PARTY = 0,  // commanded by the player
    QXBT_ENEMY = 1,  // commanded by the AI
    QXBT_GUEST = 2,  // on the party's side, commanded by the AI
};

// Action kinds the battle character adds.
enum : int32_t {
    QXBCA_HIT = 8,
    QXBCA_DIE = 9,
    QXBCA_PLAY_NEXT = 10,
    QXBCA_REST = 11,
};

// Acts of the battle models.
enum : int32_t {
    QXBACT_STAND = 0,
    QXBACT_RUN = 2,
    QXBACT_WALK = 3,
    QXBACT_APOCALYPSE = 11,  // the stand of a character whose Apocalypse gauge is full
    QXBACT_PLAY_DONE = 100,  // played when a play-next action has no follow-up
};

// How an act finds its effect script.
enum : int32_t {
    QXBAM_SCRIPT = 0,   // the script given to BeginActing
    QXBAM_ABILITY = 1,  // the script of the controller's current ability
};

constexpr int32_t QXBCS_NORMAL = 0;
constexpr int32_t QXBCS_DEAD = 8;

// Messages between battle characters.
constexpr int QX_MSG_HIT = 1025;      // a: the address of a QXHitInfo
constexpr int QX_MSG_DELIVER = 1027;  // a model's act event asks for the attack; a: the method

constexpr int32_t MAX_ACTION_COUNT = 3;  // the TP of an ability in whole actions

// Also the host of the effect scripts it acts: it lists them and answers their target kinds.
class QXBChr : public QXFChr, public QXAffectHost {
public:
    // The character of a_nChrID in the detail costume under the level, with its three marks hidden.
    // Anyone but a party member gets the HP spread. A record with no max TP ends the game.
    QXBChr(int32_t a_nTeam, int32_t a_nActorKey, int32_t a_nChrID, QXGameObj2* a_pDealer, QXGameObj2* a_pLevel);
    // Deletes the players still working for it first.
    ~QXBChr() override;

    // The actor's Transform only: a battle character never splashes water.
    void Transform() override;
    // Hits arriving (1025) and attacks to deliver (1027).
    int OnReceive(QXGameObj2* a_pFrom, int a_nCode, QXMsgArg a_nA, QXMsgArg a_nB) override;
    // Takes over the pending action, then runs the handler of the kind.
    void ProcessAction() override;

    // The stats the status screen shows: the record with the stones of the body's elements. Int
    // counts only in the magic power, from the record's own Int.
    int32_t GetMaxHP() const;
    int32_t GetStr() const;
    int32_t GetMagicPower() const;
    int32_t GetAC() const;
    int32_t GetDex() const;

    int32_t GetHP() const { return m_ChrParam.m_CurHP; }
    void SetHP(int32_t a_HP);
    // HP down by the amount, not below 0.
    void TakeDamage(int32_t a_nAmount);
    bool IsDying() const { return GetHP() <= 0; }

    int32_t GetTP() const { return m_ChrParam.m_CurTP; }
    void SetTP(int32_t a_TP);
    int32_t GetMaxTP() const { return m_ChrParam.m_MaxTP; }
    float GetOneActionTP() const;
    // TP down by the amount, not below 0.
    void SpendTP(int32_t a_nAmount);
    // Ten TP for every action the ability's targeting row uses.
    void PayAbilityTP(int32_t a_nAbility);
    // The walk since the saved position: every started action's worth of move cost is 10 TP; the
    // position is saved again.
    void PayMoveTP();
    bool CanAct() const { return GetTP() > 0 && GetHP() > 0; }

    void SetStatus(int32_t a_nStatus) { m_nStatus = a_nStatus; }
    bool IsStatus(int32_t a_nStatus) const { return m_nStatus == a_nStatus; }
    bool IsDead() const { return m_nStatus == QXBCS_DEAD; }
    bool IsAlive() const { return m_nStatus != QXBCS_DEAD; }

    int32_t GetTeam() const { return m_nTeam; }
    int32_t GetStartTeam() const { return m_nStartTeam; }
    bool IsPlayer() const { return m_nTeam == QXBT_PARTY; }
    bool IsPartySide() const { return m_nTeam != QXBT_ENEMY; }
    bool IsHostileTo(const QXBChr* a_pChr) const;
    bool IsFriendOf(const QXBChr* a_pChr) const;

    int32_t GetAbility(int32_t a_nSlot) const;
    // The first filled slot's ability; -1 when all are empty.
    int32_t GetFirstAbility() const;
    int32_t GetElement(int32_t a_Slot) const;
    void SetElement(int32_t a_Slot, int32_t a_nValue);

    // This character's attack with the ability into a_pOut (the method and spare words kept).
    void MakeAttack(int32_t a_nAbility, QXHitInfo* a_pOut);
    // What the hit does to this character: damage (at least the minimum damage constant) or the
    // recovery amount. A hit of another kind does nothing (0).
    int32_t CalcDamage(const QXHitInfo& a_rHit);
    void StoreHit(const QXHitInfo* a_pInfo);
    const QXHitInfo& GetRecvHit() const { return m_RecvHit; }
    QXHitInfo& GetSendHit() { return m_SendHit; }

    void SavePosition() { m_vMoveOrigin = m_vLocation; }
    ORVVector3 GetSavedPosition() const { return m_vMoveOrigin; }
    // True when the mover is a battle character and the point lies closer than 30 to this one.
    bool BlocksMove(const QXGameObj2* a_pMover, const ORVVector3& a_rPoint) const;

    // The characters that a target kind of the effect scripts names, from this character's command,
    // into a_ppChr (room for a_nChr): 0 itself; 1 the targets (at most the room); 2 to 9 the target
    // at index kind - 2; 10 to 12 the friend at index kind - 10; 13 all friends (-1 when there are
    // none or the room is smaller); 14 itself and then its friends within the room (-1 without
    // friends); 15 nobody (0); 16 the targets but the first within the room (-1 for one target).
    // Answers the number written, -1 when the kind names nobody or a single one finds no room.
    int32_t GetTargets(int32_t a_nKind, QXBChr** a_ppChr, int32_t a_nChr) override;

    // The players at work for this character, its act's and their children.
    void AddAffect(QXBtlAffect* a_pAffect) override;
    void RemoveAffect(QXBtlAffect* a_pAffect) override;
    int32_t IsAffectDone(QXBtlAffect* a_pAffect) override;
    // True when no player works for this character.
    int32_t IsAffectTerminate() const { return m_AffectList.empty() ? 1 : 0; }
    const std::vector<QXBtlAffect*>& GetAffectList() const { return m_AffectList; }

    // The act runs beside the actions from the next ProcessAction: in mode QXBAM_SCRIPT it plays
    // script a_nScriptID, in mode QXBAM_ABILITY the controller's current ability.
    void BeginActing(int32_t a_nMode, int32_t a_nScriptID);
    void EndActing() { m_bActing = 0; }
    int32_t IsActing() const { return m_bActing; }
    QXBtlAffect* GetActingAffect() const { return m_pAffect; }

    // The turn mark on (TP back to the maximum, the target marks off) and off again.
    void BeginTurn();
    void EndTurn();
    // A target mark replaces the turn mark and the friendly mark; while the turn lasts, the turn
    // mark is back once no target mark shows.
    void ShowFriendlyIcon();
    void HideFriendlyIcon();
    void ShowEnemyIcon();
    void HideEnemyIcon();
    void HideMarkIcons();

    int32_t GetApocalypse() const { return m_ChrParam.m_ApocalypseGauge; }
    void SetApocalypse(int32_t a_nValue) { m_ChrParam.m_ApocalypseGauge = a_nValue; }

    // A change of the battle's copy of the record (the one the write-back stores) through the game's
    // rule (QXChangeGame): a_Change works on a copy of it.
    QXChangeResult ChangeRecord(const std::function<bool(QXChrParam&)>& a_Change);

    // The HP base of the stored record, from before the spread an enemy or a guest is given.
    int32_t GetStoredHPBase() const { return m_nStoredHPBase; }
    int32_t GetSerial() const { return m_nSerial; }
    void SetSerial(int32_t a_nSerial) { m_nSerial = a_nSerial; }
    QXCommandWorkInfo& GetCommandWorkInfo() { return m_CommandWorkInfo; }

    // The action to take over at the start of the next ProcessAction; arguments as SetActionParams.
    void StartAction(int32_t a_nKind, int32_t a_nCostume, int32_t a_nMotion, int32_t a_nLoop, int32_t a_nNextCostume,
                     int32_t a_nNextMotion, const ORVVector3& a_rTarget);
    const QXFChrAction& GetNextAction() const { return m_NextAction; }
    // A run to the point: stands on it once there, past it, or held up on the way.
    void MoveTo(const ORVVector3& a_rPoint);

    // The impulse along the facing at the move speed, and a run is started.
    void MoveForward() override;
    // The impulse along the facing at a_fSpeed; the action stays.
    void SetForwardSpeed(float a_fSpeed);
    // No impulse, no velocity, and a stand is started.
    void Stop() override;

    // The stand turns into the Apocalypse stance while the gauge is full.
    void PlayMotion(int32_t a_nAct, int32_t a_nCostume) override;
    // Handlers of the action kinds.
    void ActStand() override;
    void ActWalk() override;
    void ActRun() override;
    void ActPlayNext();
    void ActDie();
    void ActRest();
    // One step of the act, after the action's handler.
    void Act();

    // Action kind 8: takes the stored hit on its first tick, then stands once the hit motion ran.
    virtual void ActHit();
    // 5 % of the maximum HP for every whole action's worth of TP left, when below the maximum;
    // returns what was healed.
    int32_t RestHeal();
    // An enemy's element stones by its drop type, drawn from the game's random numbers.
    void DropRunel();

    // The act from its first frame, also when it already plays, changing the costume first when it
    // is neither -1 nor the current one. The two do the same; effect commands name either.
    virtual void PlayMotionModel(int32_t a_nAct, int32_t a_nCostume);
    virtual void PlayMotionLoopModel(int32_t a_nAct, int32_t a_nCostume);
    void SetMotionLoop();
    void ClearMotionLoop();
    // True when the model plays another act, or has completed this one a_nCount times (not -1).
    bool IsMotionDone(int32_t a_nAct, int32_t a_nCount) const;

    QXVObs3Obj* GetTurnIcon() const { return m_pTurnIcon.get(); }
    QXVObs3Obj* GetFriendlyIcon() const { return m_pFriendlyIcon.get(); }
    QXVObs3Obj* GetEnemyIcon() const { return m_pEnemyIcon.get(); }

protected:
    // A one-shot positional sound at the character.
    virtual void PlayOnceSound(int32_t a_nSound);
    // The controller behind the dealer; it must be one.
    QXBtlDealerLink* GetLink() const;
    void SpreadHPBase();
    // Status dead and an enemy's drop.
    void Die();
    // (kind, -1, -1, 1, -1, -1, origin): how most actions are started.
    void StartSimpleAction(int32_t a_nKind);
    void ShowIcon(QXVObs3Obj* a_pIcon);
    void HideIcon(QXVObs3Obj* a_pIcon);
    // The turn mark back when the turn lasts and neither target mark shows.
    void RestoreTurnIcon();

    std::unique_ptr<QXVObs3Obj> m_pTurnIcon;  // children of the visual container
    std::unique_ptr<QXVObs3Obj> m_pFriendlyIcon;
    std::unique_ptr<QXVObs3Obj> m_pEnemyIcon;
    QXFChrAction m_NextAction;
    int32_t m_nTeam;
    int32_t m_nStartTeam;
    ORVVector3 m_vMoveOrigin{0, 0, 0};
    ORVVector3 m_vLastRunPos{0, 0, 0};
    int32_t m_nSerial;
    int32_t m_nStoredHPBase = 0;
    QXCommandWorkInfo m_CommandWorkInfo;
    QXHitInfo m_RecvHit;
    QXHitInfo m_SendHit;
    int32_t m_nStatus;
    int32_t m_bInTurn = 0;  // from BeginTurn to EndTurn

    QXBtlAffect* m_pAffect = nullptr;  // the act's player, a child of this character
    std::vector<QXBtlAffect*> m_AffectList;
    int32_t m_nActingMode = QXBAM_SCRIPT;
    int32_t m_AffectActingID = -1;
    int32_t m_bActing = 0;
    int32_t m_nActingStep = 0;
};
