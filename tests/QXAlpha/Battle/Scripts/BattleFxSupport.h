// Effect commands under test, one call at a time: a script of tables and locations whose plans start
// nothing, with the command placed in an action slot of it and called as the plans call it.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <initializer_list>

#include "QXAlpha/Engine/Events/QXEvent.h"
#include "tests/QXAlpha/Battle/Scripts/AffectTestSupport.h"

// Target kinds of the pair below: the caster, its first target.
constexpr int32_t kCaster = 0;
constexpr int32_t kTarget = 2;
// Location keys of every script here: where the caster stands, where the first target stands.
constexpr int32_t kAtCaster = 1;
constexpr int32_t kAtTarget = 2;
// A location whose kind names a target the command record does not hold.
constexpr int32_t kAtNobody = 3;
// The model key of table 2.
constexpr int32_t kFxModel = 7;

// The controller stand-in over open space: nothing blocks a move, so characters keep where they
// are put and go where they are driven.
class FreeSpaceDealer : public TestAffectDealer {
public:
    ORVVector3 SweepMoveBounce(QXActorObj* a_pActor, const ORVVector3* a_pPoints, int32_t a_nPoints,
                               ORVVector3 a_vStart, ORVVector3* a_pVelocityOut, ORVVector3* a_pVelocity,
                               float a_fBounce, int32_t a_nOption) override;
    ORVVector3 SweepMove(ORVVector3 a_vStart, ORVVector3 a_vMove) override { return a_vStart + a_vMove; }
};

class BattleFxTest : public AffectTest {
protected:
    void SetUp() override;
    // The caster (serial 1) at a_vCaster and its one target (serial 2) at a_vTarget, both named by
    // the controller's command record.
    void MakePair(ORVVector3 a_vCaster, ORVVector3 a_vTarget);
    // The script with the locations (key, kind, offset) and the model row, its objects made and
    // enabled; its plans start nothing.
    QXBtlAffect* MakeScript(datagen::EffectScript a_Script = {});
    // The command in a free action slot of the script; its words stay with the fixture.
    int Place(QXBtlAffect* a_pAffect, int32_t a_nCode, std::initializer_list<int32_t> a_Words);
    // One call of the command as the plans make it (its tick count counts it); false once it has ended.
    bool Call(QXBtlAffect* a_pAffect, int a_nIndex);
    // Calls until it ends; the number of calls it took, or -1 after a_nMax.
    int CallToEnd(QXBtlAffect* a_pAffect, int a_nIndex, int a_nMax = 200);
    bool Ended(QXBtlAffect* a_pAffect, int a_nIndex) { return a_pAffect->GetObject(a_nIndex)->nKind == -1; }

    TestAffectChr* m_pCaster = nullptr;
    TestAffectChr* m_pTarget = nullptr;
    // Placed commands' words: they must stay where they are while the commands run.
    std::deque<std::array<int32_t, 14>> m_Words;
};

datagen::EffectLocation Location(int32_t a_nKey, int32_t a_nKind, std::array<float, 3> a_Offset = {0, 0, 0});
