// Effect scripts under test: a stand-in for the controller as host of players (its affect list,
// the target kinds read from its command record, the battle level and a camera manager), battle
// characters as the hosts they are, the owner's three steps of running a script, and script files written in a temporary
// data root.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "QXAlpha/Battle/Scripts/QXAffectDealerLink.h"
#include "QXAlpha/Battle/Scripts/QXAffectMovieHold.h"
#include "QXAlpha/Battle/Scripts/QXBtlAffect.h"
#include "QXAlpha/Engine/Actors/QXObserver.h"
#include "QXAlpha/Field/Play/QXStageSetUp.h"
#include "tests/QXAlpha/Battle/Actors/BattleChrTestSupport.h"
#include "tools/datagen/lib/Battle/EffectScriptWriter.h"

// The list of players a host keeps, with what was asked of it.
class TestAffectList {
public:
    void Add(QXBtlAffect* a_pAffect);
    // Removing a player that is not listed is a test failure.
    void Remove(QXBtlAffect* a_pAffect);
    int32_t IsDone(QXBtlAffect* a_pAffect) const;

    std::vector<QXBtlAffect*> Affects;
    int nAdded = 0;
    int nDeepest = 0;  // the deepest nesting of a listed player
};

// The target kinds as the controller answers them from its command record: the caster is the first
// friend.
int32_t StandInTargets(const QXCommandWorkInfo& a_rCmd, QXBtlDealerLink& a_rDealer, int32_t a_nKind, QXBChr** a_ppChr,
                       int32_t a_nMax);

// Deletes the players among the object's children, as a host does before it goes.
void DeleteAffects(QXGameObj2* a_pHost);

class TestAffectDealer : public TestBtlDealer, public QXAffectDealerLink {
public:
    // The players go while this dealer still answers them: its own and its characters'.
    ~TestAffectDealer() override
    {
        DeleteAffects(this);
        for (QXGameObj2* pChr = GetLevel()->m_pChildHead; pChr != nullptr; pChr = pChr->m_pNext)
            DeleteAffects(pChr);
    }
    int32_t GetTargets(int32_t a_nKind, QXBChr** a_ppChr, int32_t a_nMax) override
    {
        return StandInTargets(Command, *this, a_nKind, a_ppChr, a_nMax);
    }
    void AddAffect(QXBtlAffect* a_pAffect) override { List.Add(a_pAffect); }
    void RemoveAffect(QXBtlAffect* a_pAffect) override { List.Remove(a_pAffect); }
    int32_t IsAffectDone(QXBtlAffect* a_pAffect) override { return List.IsDone(a_pAffect); }
    QXBLevel* GetBattleLevel() override { return GetLevel(); }
    QXObserver* GetObserver() override { return &Observer; }
    QXFadeInCurtain* GetFadeIn() override { return Curtains.pFadeIn; }
    QXFadeOutCurtain* GetFadeOut() override { return Curtains.pFadeOut; }
    QXFadeInCurtain* GetFadeInCurtain() override { return Curtains.pFadeInCurtain; }
    QXFadeOutCurtain* GetFadeOutCurtain() override { return Curtains.pFadeOutCurtain; }
    QXGameObj2* GetMovieLayer() override { return MovieLayer.get(); }
    float GetOverlayDepth() override { return kOverlayDepth; }
    // As the controller: the scene stops while a movie plays.
    void BeginMovie(QXBtlAffect* a_pAffect) override
    {
        MovieHold.Begin(a_pAffect);
        SetDisableCount(-1);
        ++nMoviesBegun;
    }
    void EndMovie(QXBtlAffect* a_pAffect) override
    {
        if (MovieHold.End(a_pAffect))
            SetDisableCount(0);
        ++nMoviesEnded;
    }

    static constexpr float kOverlayDepth = -0.25f;
    TestAffectList List;
    QXObserver Observer;
    // None unless the test makes them.
    QXEventCurtains Curtains{};
    std::unique_ptr<QXGameObj2> MovieLayer;
    QXAffectMovieHold MovieHold;
    int nMoviesBegun = 0;
    int nMoviesEnded = 0;
};

// A battle character hosts the players it owns itself: its list and its target kinds.
using TestAffectChr = TestBChr;

class AffectTest : public BattleChrTest {
protected:
    void SetUp() override;
    void TearDown() override;

    TestAffectDealer& Dealer() { return *m_pAffectDealer; }
    // A character of the team in the serial's slot.
    TestAffectChr& MakeHostChr(int32_t a_nChrID, int32_t a_nTeam, int32_t a_nSerial, ORVVector3 a_vAt = {0, 0, 0});
    void WriteScript(int32_t a_nNumber, const datagen::EffectScript& a_Script);
    // A script of only these plans (the text form of the plan writer).
    void WritePlans(int32_t a_nNumber, const std::string& a_strPlans);
    // Step 0 of the owner: the player made under the owner (the controller without one), listed,
    // loaded, bound and disabled.
    QXBtlAffect* Start(int32_t a_nNumber, TestAffectChr* a_pOwner = nullptr);
    // Steps 1 and 2, one tick at a time: CreateObjects until it answers 1, then the enabled script
    // runs with the scene until its owner lists no player, when it is released and deleted.
    // Returns the ticks it took, or -1 when it still runs after a_nMaxTicks.
    int Play(QXBtlAffect* a_pAffect, int a_nMaxTicks = 100);
    // One tick of the scene: the controller's tree and, as the controller does, the level's unless
    // the controller is paused (then only the players whose movies hold it).
    void Tick();

    TestAffectDealer* m_pAffectDealer = nullptr;
    std::unique_ptr<QXEvent> m_pGlobal;
};

// A camera path of one frame, as CreateObjects loads it.
void WriteCameraPath(const std::filesystem::path& a_Root, int32_t a_nNumber);
