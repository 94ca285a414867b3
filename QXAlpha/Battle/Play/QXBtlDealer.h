// The battle's controller: the root of a battle's tick and drawing. It holds the battle scene with
// its level and the actor table, finds actors by serial or by character id, and sweeps every
// battle character against the level: the field's sweeps, except that the current actor may not
// leave its move range and battle characters block one another.
//
// The battle's set-up, state machine and end fill the members below; until then the scene root,
// the level, the actor table, the current actor and the battle menu are set by whoever builds the
// battle.
#pragma once

#include <cstdint>
#include <memory>

#include "QXAlpha/Battle/Actors/QXBtlDealerLink.h"
#include "QXAlpha/Battle/Actors/QXCommandWorkInfo.h"
#include "QXAlpha/Data/QXChrParam.h"
#include "QXAlpha/Engine/Visual/QXDealer.h"
#include "orvel/Math/ORVVector.h"

class QXBChr;
class QXBLevel;
class QXWindow;

class QXBtlDealer : public QXDealer, public QXBtlDealerLink {
public:
    QXBtlDealer(QXJob* a_pJob, QXGameObj2* a_pParent, int a_ID);
    // Deletes the battle scene with its level and characters.
    ~QXBtlDealer() override;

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

protected:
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
};
