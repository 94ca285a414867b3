// The battle's particles: their randomised numbers, their life and destruction look, the effect
// scripts' burst (its spread, its direction, its wait for the slowest particle, and a script that
// goes before its burst has finished) and the controller's burst of self-deleting particles.
#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>
#include <memory>
#include <set>
#include <vector>

#include "QXAlpha/Battle/Particles/QXBEffect.h"
#include "QXAlpha/Data/QXDataManager.h"
#include "QXAlpha/Data/QXDataRows.h"
#include "QXAlpha/Engine/Models/QXVObs3Obj.h"
#include "QXAlpha/Kernel/Base/QXRandom.h"
#include "tests/QXAlpha/Battle/Scripts/BattleFxSupport.h"
#include "tests/support/AssertionText.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Tables/TableWriter.h"

namespace {

constexpr int32_t kRow = 12;

// A particle of the test figure flying for a_nLife ticks, then playing the figure's act 2 once (or
// nothing after it when a_nDestruction is -1); speed 2, time step 0 (no gravity pull), no spreads.
datagen::ParticleRow ParticleRow(int32_t a_nID, int32_t a_nLife, int32_t a_nLifeRange = 0, int32_t a_nDestruction = 0)
{
    datagen::ParticleRow row;
    row.nID = a_nID;
    // Turns a byte offset within the row into an index of Word, whose first entry lies at offset
    // 4: word(4) is Word[0] and word(36), the speed, is Word[8].
    auto word = [&](int a_nOffset) -> int32_t& { return row.Word[static_cast<size_t>(a_nOffset / 4 - 1)]; };
    word(4) = 1;
    word(8) = kBattleFigure;
    word(12) = 0;
    word(16) = 1;
    // A key of -1 leaves the particle without a destruction object, so it is done as soon as its
    // life has run out.
    word(20) = a_nDestruction == -1 ? -1 : kBattleFigure;
    word(24) = 2;
    word(28) = a_nLife;
    word(32) = a_nLifeRange;
    word(36) = 2;
    // Float fields travel as their bit patterns in the integer words; assigning the float itself
    // would convert 0.5 to 0.
    word(44) = std::bit_cast<int32_t>(0.0f);
    word(52) = std::bit_cast<int32_t>(0.5f);
    return row;
}

void SetSpreads(datagen::ParticleRow& a_rRow, int32_t a_nX, int32_t a_nY, int32_t a_nZ)
{
    // These are indices into Word, not the byte offsets ParticleRow uses. A spread s moves a
    // coordinate by -s to s - 1, 0 leaves it alone, and the script's burst asserts on a negative
    // one.
    a_rRow.Word[16] = a_nX;
    a_rRow.Word[17] = a_nY;
    a_rRow.Word[18] = a_nZ;
}

class BattleParticleTest : public BattleFxTest {
protected:
    void LoadParticles(const std::vector<datagen::ParticleRow>& a_Rows)
    {
        // The table goes through a file and the data manager's own loader, so a row can be found
        // by FindParticle or a burst only after this call.
        datagen::WriteDataFile(Work(), datagen::PARTICLE_FILE, 0, datagen::EncodeParticleTable(a_Rows));
        m_pDM->LoadParticleTable();
    }

    // The particles standing in the battle level, newest first.
    std::vector<QXBEffect*> Particles()
    {
        // Walks the level's child list and checks the ID before the cast, since other objects may
        // hang there too. The result is a snapshot: deleting a particle does not disturb a loop
        // over it, but leaves its pointer dangling in the vector.
        std::vector<QXBEffect*> found;
        for (QXGameObj2* p = m_pDealer->GetLevel()->m_pChildHead; p != nullptr; p = p->m_pNext)
            if (p->m_ID == QXOID_BEFFECT)
                found.push_back(static_cast<QXBEffect*>(p));
        return found;
    }

    // One tick of the scene and then the next call of the command.
    bool TickAndCall(QXBtlAffect* a_pAffect, int a_nIndex)
    {
        // The scene moves first, so the command sees particles that have already aged by this
        // tick. The tests that count calls until a burst ends rely on this order.
        Tick();
        return Call(a_pAffect, a_nIndex);
    }
};

TEST_F(BattleParticleTest, ALifeRangeUpToAHundredKeepsTheLifeAndAboveItMultipliesIt)
{
    LoadParticles({ParticleRow(1, 10, 50), ParticleRow(2, 10, 250), ParticleRow(3, 10, 0)});
    SeedRand(7);
    struct Case {
        int32_t nRow;
        std::set<int32_t> lives;
    };
    // With a life of 10, the ranges 50 and 0 must give 10 every time, while 250 must give each of
    // 10, 20 and 30 and nothing else. Comparing whole sets catches a missing value as well as a
    // stray one.
    for (const Case& c : {Case{1, {10}}, Case{2, {10, 20, 30}}, Case{3, {10}}}) {
        std::set<int32_t> seen;
        for (int i = 0; i < 200; ++i) {
            QXBEffect particle(*m_pDM->FindParticle(c.nRow), m_pDealer.get(), m_pDealer->GetLevel(), QXOID_BEFFECT);
            seen.insert(particle.GetLife());
        }
        EXPECT_EQ(seen, c.lives) << c.nRow;
    }
}

// The next a_nCount numbers of the game's generator after seeding it with a_nSeed, which is then
// seeded again so that the code under test draws the same numbers.
std::vector<int32_t> SeededDraws(uint32_t a_nSeed, int a_nCount)
{
    // Seeding twice with the same number is what makes the prediction work: the first pass records
    // the sequence, the second rewinds the generator. Code that runs between this call and the
    // code under test must not draw, or the numbers no longer line up.
    SeedRand(a_nSeed);
    std::vector<int32_t> draws;
    for (int i = 0; i < a_nCount; ++i)
        draws.push_back(Rand());
    SeedRand(a_nSeed);
    return draws;
}

TEST_F(BattleParticleTest, AParticleDrawsItsFourNumbersFromTheGamesGeneratorSoASeedReplaysThem)
{
    // All four ranges are 1000, well above the 100 up to which a range changes nothing, so each of
    // the four numbers really depends on its draw.
    datagen::ParticleRow row = ParticleRow(kRow, 10, 1000);
    row.Word[9] = 1000;  // speed range
    row.Word[10] = std::bit_cast<int32_t>(0.25f);
    row.Word[11] = 1000;  // time-step range
    row.Word[13] = 1000;  // collision-value range
    LoadParticles({row});
    constexpr int kParticles = 6;
    const std::vector<int32_t> draws = SeededDraws(21, 4 * kParticles);
    std::set<int32_t> speeds;
    for (int i = 0; i < kParticles; ++i) {
        // The count is compared before and after the constructor, which shows that one particle
        // takes exactly four draws. Particle i therefore owns draws 4i to 4i + 3; particle 2, for
        // example, uses draws 8 to 11.
        const uint32_t nBefore = GetRandCount();
        QXBEffect particle(*m_pDM->FindParticle(kRow), m_pDealer.get(), m_pDealer->GetLevel(), QXOID_BEFFECT);
        EXPECT_EQ(GetRandCount() - nBefore, 4u);
        // Speed, time step, collision value and life, in that order.
        const int32_t* d = &draws[static_cast<size_t>(4 * i)];
        // The bases 2, 0.25, 0.5 and 10 are the values in the row, and each is paired with its own
        // draw. Swapping two draws in the constructor would change what a seed replays and fail
        // here.
        EXPECT_EQ(particle.GetSpeed(), QXRandomizeInt(2, 1000, d[0])) << i;
        EXPECT_EQ(particle.GetTimeStep(), QXRandomizeFloat(0.25f, 1000, d[1])) << i;
        EXPECT_EQ(particle.GetBounce(), QXRandomizeFloat(0.5f, 1000, d[2])) << i;
        EXPECT_EQ(particle.GetLife(), QXRandomizeInt(10, 1000, d[3])) << i;
        speeds.insert(particle.GetSpeed());
    }
    // The comparisons above would also hold if the randomising functions ignored their draw, so at
    // least two different speeds are required.
    EXPECT_GT(speeds.size(), 1u) << "the draws spread the speed";
}

TEST_F(BattleParticleTest, TheControllersBurstDrawsItsPlacesAndThrowsFromTheGamesGenerator)
{
    datagen::ParticleRow row = ParticleRow(kRow, 2);
    SetSpreads(row, 0, 5, 0);
    LoadParticles({row});
    constexpr int kParticles = 4;
    // For each particle: the y spread, then the throw along x, y and z (speed 2, so -60 to 59).
    const std::vector<int32_t> draws = SeededDraws(33, 4 * kParticles);
    QXEmitParticleBurst(kRow, kParticles, ORVVector3(10, 20, 30), m_pDealer.get(), m_pDealer->GetLevel());
    // Reads the count without subtracting a start value, so it relies on SeedRand having set it
    // back to zero. Four draws a particle also means that the zero spreads along x and z, and the
    // row's zero ranges, draw nothing.
    EXPECT_EQ(GetRandCount(), static_cast<uint32_t>(4 * kParticles));
    std::vector<QXBEffect*> particles = Particles();
    ASSERT_EQ(particles.size(), static_cast<size_t>(kParticles));
    for (int i = 0; i < kParticles; ++i) {
        // Particles() lists the last one made first, while the draws are in order of making. Of
        // four particles, the one made first (i = 0) is therefore at index 3.
        const QXBEffect* p = particles[static_cast<size_t>(kParticles - 1 - i)];  // newest first
        const int32_t* d = &draws[static_cast<size_t>(4 * i)];
        EXPECT_EQ(p->GetLocation(), ORVVector3(10, 20.0f + static_cast<float>(QXParticleJitter(5, d[0])), 30)) << i;
        // Speed 2 gives a span of 120 whole numbers centred near zero. A draw of 250 leaves 10
        // after the remainder and so throws at -50.
        const ORVVector3 vThrow(static_cast<float>(d[1] % 120 - 60), static_cast<float>(d[2] % 120 - 60),
                                static_cast<float>(d[3] % 120 - 60));
        EXPECT_EQ(p->GetVelocity(), vThrow) << i;
    }
}

TEST_F(BattleParticleTest, TheBurstSendsEachParticleTowardItsOwnSpreadOfTheDirectionsEnd)
{
    datagen::ParticleRow row = ParticleRow(kRow, 1);
    SetSpreads(row, 40, 0, 0);
    LoadParticles({row});
    MakePair({0, 0, 0}, {0, 300, 0});
    QXBtlAffect* pAffect = MakeScript();
    constexpr int kParticles = 5;
    // For each particle: the start's x spread, then the direction end's; the direction's start
    // draws nothing.
    const std::vector<int32_t> draws = SeededDraws(9, 2 * kParticles);
    // The start location and the direction's start are both the caster's place, and the
    // direction's end is the target's. Two draws a particle are expected: 2i for where it starts
    // and 2i + 1 for where it is aimed.
    Call(pAffect, Place(pAffect, 702, {kRow, kAtCaster, kAtCaster, kAtTarget, kParticles}));
    std::vector<QXBEffect*> particles = Particles();
    ASSERT_EQ(particles.size(), static_cast<size_t>(kParticles));
    std::set<float> xs;
    for (int i = 0; i < kParticles; ++i) {
        const QXBEffect* p = particles[static_cast<size_t>(kParticles - 1 - i)];
        const int32_t* d = &draws[static_cast<size_t>(2 * i)];
        EXPECT_EQ(p->GetLocation(), ORVVector3(static_cast<float>(QXParticleJitter(40, d[0])), 0, 0)) << i;
        // The direction runs from the caster's unspread place, so the jitter of a particle's own
        // start does not bend it. With a jitter of -40 the vector (-40, 300, 0) is about 302.7
        // long, which gives an impulse of about (-7.93, 59.47, 0).
        ORVVector3 vDirection(static_cast<float>(QXParticleJitter(40, d[1])), 300, 0);
        vDirection.Normalize();
        const ORVVector3 vImpulse = p->GetImpulse();
        // The length 60 is speed 2 times 30. A small tolerance is allowed because normalising and
        // scaling round.
        EXPECT_NEAR(vImpulse.x, vDirection.x * 60, 1e-3f) << i;
        EXPECT_NEAR(vImpulse.y, vDirection.y * 60, 1e-3f) << i;
        EXPECT_EQ(vImpulse.z, 0.0f) << i;
        xs.insert(vImpulse.x);
    }
    EXPECT_GT(xs.size(), 1u) << "each particle's end is its own";
}

TEST_F(BattleParticleTest, APausedParticleIsNeitherMovedNorAged)
{
    LoadParticles({ParticleRow(kRow, 5)});
    QXBEffect particle(*m_pDM->FindParticle(kRow), m_pDealer.get(), m_pDealer->GetLevel(), QXOID_BEFFECT);
    particle.SetLocation(1, 2, 3);
    particle.SetVelocity(0, 4, 0);
    // A pause time of -1 has to hold through all three calls below, until 0 lifts it.
    particle.SetPauseTime(-1);
    for (int i = 0; i < 3; ++i)
        particle.Process();
    EXPECT_EQ(particle.GetTick(), 0);
    EXPECT_EQ(particle.GetLocation(), ORVVector3(1, 2, 3));
    particle.SetPauseTime(0);
    // The same velocity that had no effect during the pause now moves the particle along y, and
    // its tick starts from 0: the paused calls were not saved up.
    particle.Process();
    EXPECT_EQ(particle.GetTick(), 1);
    EXPECT_GT(particle.GetLocation().y, 2.0f);
}

TEST_F(BattleParticleTest, AParticleFliesItsLifeThenPlaysItsDestructionOnce)
{
    // Both rows live 3 ticks; row 2 has no destruction look, so the two particles can be compared
    // call by call.
    LoadParticles({ParticleRow(1, 3), ParticleRow(2, 3, 0, -1)});
    QXBEffect shown(*m_pDM->FindParticle(1), m_pDealer.get(), m_pDealer->GetLevel(), QXOID_BEFFECT);
    QXBEffect plain(*m_pDM->FindParticle(2), m_pDealer.get(), m_pDealer->GetLevel(), QXOID_BEFFECT);
    EXPECT_EQ(shown.GetState(), 1);
    EXPECT_EQ(shown.GetDestructionObj()->IsDisabled(), 1);
    EXPECT_EQ(plain.GetDestructionObj(), nullptr);
    for (int i = 0; i < 3; ++i) {
        shown.Process();
        plain.Process();
    }
    // After the third call the tick equals the life and both are still alive. The change comes
    // with the fourth call, so a life of 3 means three full ticks of flight.
    EXPECT_EQ(shown.GetTick(), 3);
    EXPECT_EQ(shown.IsAlive(), 1);
    EXPECT_EQ(plain.IsAlive(), 1);
    // The life has run out: the look changes, and one without a destruction look is done.
    shown.Process();
    plain.Process();
    // State 2 goes with a swap of the two objects: the creation look is disabled and the
    // destruction look enabled. The particle stays alive until that look has played.
    EXPECT_EQ(shown.GetState(), 2);
    EXPECT_EQ(shown.GetDestructionObj()->IsDisabled(), 0);
    EXPECT_EQ(shown.GetCreationObj()->IsDisabled(), 1);
    EXPECT_EQ(shown.IsAlive(), 1);
    EXPECT_EQ(plain.IsAlive(), 0);
    // The bound of 500 keeps a look that never finishes from hanging the test; IsDone below then
    // fails instead.
    int nTicks = 0;
    while (shown.IsAlive() == 1 && nTicks < 500) {
        shown.Process();
        ++nTicks;
    }
    EXPECT_GT(nTicks, 1);
    // The cast holds because the row asks for type 1, a model, as its destruction look.
    EXPECT_EQ(static_cast<QXVObs3CountObj*>(shown.GetDestructionObj())->IsDone(), 1);
}

TEST_F(BattleParticleTest, TheBurstSpreadsItsStartsBetweenMinusSAndSMinusOne)
{
    datagen::ParticleRow row = ParticleRow(kRow, 1);
    SetSpreads(row, 10, 0, 3);
    LoadParticles({row});
    MakePair({100, 200, 0}, {100, 300, 0});
    QXBtlAffect* pAffect = MakeScript();
    SeedRand(11);
    // The caster stands at (100, 200, 0), and that is subtracted below so that only the jitter is
    // left. 300 particles under a fixed seed are enough to hit every value of the spread.
    Call(pAffect, Place(pAffect, 702, {kRow, kAtCaster, kAtCaster, kAtTarget, 300}));
    std::set<int> xs, ys, zs;
    for (QXBEffect* p : Particles()) {
        xs.insert(static_cast<int>(p->GetLocation().x - 100));
        ys.insert(static_cast<int>(p->GetLocation().y - 200));
        zs.insert(static_cast<int>(p->GetLocation().z));
    }
    EXPECT_EQ(Particles().size(), 300u);
    EXPECT_EQ(*xs.begin(), -10);
    EXPECT_EQ(*xs.rbegin(), 9);
    // From -10 to 9 there are 20 whole numbers, so together with the two ends this shows that no
    // value between them is missing. The upper end is 9 and not 10, and for a spread of 3 it is 2.
    EXPECT_EQ(xs.size(), 20u);
    EXPECT_EQ(ys, std::set<int>{0});
    EXPECT_EQ(zs, (std::set<int>{-3, -2, -1, 0, 1, 2}));
}

TEST_F(BattleParticleTest, TheBurstPushesAlongTheDirectionAndNotAtAllBetweenCoincidingPoints)
{
    LoadParticles({ParticleRow(kRow, 1)});
    MakePair({0, 0, 0}, {0, 300, 0});
    QXBtlAffect* pAffect = MakeScript();
    Call(pAffect, Place(pAffect, 702, {kRow, kAtCaster, kAtCaster, kAtTarget, 2}));
    for (QXBEffect* p : Particles()) {
        EXPECT_EQ(p->GetLocation(), ORVVector3(0, 0, 0));
        // The target lies straight along y, so the unit direction is (0, 1, 0) whatever the
        // distance of 300.
        EXPECT_EQ(p->GetImpulse(), ORVVector3(0, 60, 0));  // speed 2 times 30
        EXPECT_EQ(p->GetBounce(), 0.5f);
        // Removes the first burst from the level, so that the count after the second one covers
        // only its own two particles.
        delete p;
    }
    // Both ends of the direction are the target's place, so its length is zero. The impulse must
    // then be exactly zero and not the result of a division by that length.
    Call(pAffect, Place(pAffect, 702, {kRow, kAtCaster, kAtTarget, kAtTarget, 2}));
    ASSERT_EQ(Particles().size(), 2u);
    for (QXBEffect* p : Particles())
        EXPECT_EQ(p->GetImpulse(), ORVVector3(0, 0, 0));
}

TEST_F(BattleParticleTest, TheBurstWaitsForTheSlowestParticleAndThenDeletesThemAll)
{
    LoadParticles({ParticleRow(kRow, 1), ParticleRow(kRow + 1, 2, 0, -1)});
    MakePair({0, 0, 0}, {0, 300, 0});
    QXBtlAffect* pAffect = MakeScript();
    const int n = Place(pAffect, 702, {kRow, kAtCaster, kAtCaster, kAtTarget, 3});
    EXPECT_TRUE(Call(pAffect, n));
    std::vector<QXBEffect*> particles = Particles();
    ASSERT_EQ(particles.size(), 3u);
    // All three were made with the row's life of 1. Changing them afterwards makes them finish at
    // different times, and the one with 8 decides when the command may end.
    particles[0]->SetLife(1);
    particles[1]->SetLife(2);
    particles[2]->SetLife(8);
    int nCalls = 0;
    while (TickAndCall(pAffect, n) && nCalls < 500)
        ++nCalls;
    // More than 8 calls must pass because the slowest particle still plays its destruction look
    // after its 8 ticks of flight.
    EXPECT_GT(nCalls, 8);
    EXPECT_LT(nCalls, 500);
    EXPECT_TRUE(Particles().empty());
    // The script's own list of allocated objects has to be empty as well as the level; an entry
    // left there would point at a deleted particle.
    EXPECT_TRUE(pAffect->m_AllocList.empty());

    // Without destruction looks the burst ends on the call after the tick the last life ran out.
    const int nPlain = Place(pAffect, 702, {kRow + 1, kAtCaster, kAtCaster, kAtTarget, 2});
    // This row lives 2 ticks. The first call makes the particles, the next two follow ticks 1 and
    // 2 and still wait, and the one after tick 3 finds them done and ends the command.
    EXPECT_TRUE(Call(pAffect, nPlain));
    EXPECT_TRUE(TickAndCall(pAffect, nPlain));
    EXPECT_TRUE(TickAndCall(pAffect, nPlain));
    EXPECT_FALSE(TickAndCall(pAffect, nPlain));
    EXPECT_TRUE(Particles().empty());
}

TEST_F(BattleParticleTest, AScriptThatGoesBeforeItsBurstTakesTheParticlesAlong)
{
    LoadParticles({ParticleRow(kRow, 50)});
    MakePair({0, 0, 0}, {0, 300, 0});
    QXBtlAffect* pAffect = MakeScript();
    const int n = Place(pAffect, 702, {kRow, kAtCaster, kAtCaster, kAtTarget, 4});
    Call(pAffect, n);
    TickAndCall(pAffect, n);
    EXPECT_EQ(Particles().size(), 4u);
    // One of them already gone with the level's tree does not trouble the script.
    delete Particles()[0];
    // The controller's list is emptied first, so it is not left with a pointer to the script
    // deleted next.
    Dealer().List.Affects.clear();
    delete pAffect;
    // The script's destructor has to take the three remaining particles with it while the command
    // is still waiting, as their life of 50 is far from over.
    EXPECT_TRUE(Particles().empty());
}

TEST_F(BattleParticleTest, BurstPreconditions)
{
    datagen::ParticleRow bad = ParticleRow(kRow + 1, 1);
    SetSpreads(bad, 0, -1, 0);
    LoadParticles({ParticleRow(kRow, 1), bad});
    MakePair({0, 0, 0}, {0, 300, 0});
    QXBtlAffect* pAffect = MakeScript();
    struct Case {
        std::initializer_list<int32_t> words;
        const char* szText;
    };
    // Each case spoils a single word of a valid command, so the text names the one check that must
    // stop it. 99 and 77 are keys that no row or location has; kAtNobody is found as a location,
    // but its kind gives no character.
    const Case cases[] = {
        {{kRow, kAtCaster, kAtCaster, kAtTarget, 0}, "nAmount > 0"},
        {{99, kAtCaster, kAtCaster, kAtTarget, 1}, "pParticleInfo != NULL"},
        {{kRow, 77, kAtCaster, kAtTarget, 1}, "pLocation != NULL"},
        {{kRow, kAtCaster, 77, kAtTarget, 1}, "pDirectionFrom != NULL"},
        {{kRow, kAtCaster, kAtCaster, 77, 1}, "pDirectionTo != NULL"},
        {{kRow, kAtNobody, kAtCaster, kAtTarget, 1}, "nChr == 1"},
        {{kRow, kAtCaster, kAtNobody, kAtTarget, 1}, "nChr2 == 1"},
        {{kRow, kAtCaster, kAtCaster, kAtNobody, 1}, "nChr3 == 1"},
        {{kRow + 1, kAtCaster, kAtCaster, kAtTarget, 1}, "pParticleInfo->nDistanceY >= 0"},
    };
    for (const Case& c : cases) {
        const int n = Place(pAffect, 702, c.words);
        EXPECT_EQ(FailedAssertion([&] { Call(pAffect, n); }), c.szText);
        // A command stopped by an assertion still occupies its slot, so it is freed by hand before
        // the next case.
        pAffect->FreeObject(n);
    }
    // The checks have to come before the first particle is made; otherwise a refused command would
    // leave some in the level.
    EXPECT_TRUE(Particles().empty());
    // A count past what a burst holds makes the most it holds, with a warning.
    MessageBoxRecorder boxes;
    // The huge count is cut to 1000 rather than refused, and one box reports the number that was
    // asked for.
    Call(pAffect, Place(pAffect, 702, {kRow, kAtCaster, kAtCaster, kAtTarget, 2000000000}));
    EXPECT_EQ(Particles().size(), 1000u);
    ASSERT_EQ(RecordedBoxes().size(), 1u);
    EXPECT_NE(RecordedBoxes()[0].strText.find("Too Many Particles [ 2000000000 ]"), std::string::npos);
}

TEST_F(BattleParticleTest, TheControllersBurstThrowsParticlesThatDeleteThemselves)
{
    datagen::ParticleRow row = ParticleRow(kRow, 2);
    SetSpreads(row, 0, 5, 0);
    datagen::ParticleRow still = ParticleRow(kRow + 1, 2, 0, -1);
    // With speed 0 the span of the throw is empty, so the velocity must come out as exactly zero.
    still.Word[8] = 0;  // speed 0
    LoadParticles({row, still});
    SeedRand(5);
    QXEmitParticleBurst(kRow, 100, ORVVector3(10, 20, 30), m_pDealer.get(), m_pDealer->GetLevel());
    std::set<int> ys;
    std::set<int> vs;
    for (QXBEffect* p : Particles()) {
        EXPECT_EQ(p->GetLocation().x, 10.0f);
        // The y values lie between 15 and 24, so cutting them to whole numbers before taking off
        // 20 loses nothing.
        ys.insert(static_cast<int>(p->GetLocation().y) - 20);
        for (float f : {p->GetVelocity().x, p->GetVelocity().y, p->GetVelocity().z})
            vs.insert(static_cast<int>(f));
    }
    EXPECT_EQ(*ys.begin(), -5);
    EXPECT_EQ(*ys.rbegin(), 4);
    EXPECT_GE(*vs.begin(), -60);
    EXPECT_LE(*vs.rbegin(), 59);
    // 100 particles give 300 throw values out of 120 possible ones; more than 50 different ones
    // rules out a throw that is fixed or shared by the burst.
    EXPECT_GT(vs.size(), 50u);
    QXEmitParticleBurst(kRow + 1, 3, ORVVector3(0, 0, 0), m_pDealer.get(), m_pDealer->GetLevel());
    // Index 0 is the newest particle, so it belongs to the second burst. The 103 below are its 3
    // and the 100 of the first, none of which has been ticked yet.
    EXPECT_EQ(Particles()[0]->GetVelocity(), ORVVector3(0, 0, 0));
    EXPECT_EQ(Particles().size(), 103u);
    // No effect command is called here: ticking the scene alone has to make both kinds of
    // particle, with and without a destruction look, delete themselves.
    for (int i = 0; i < 500 && !Particles().empty(); ++i)
        Tick();
    EXPECT_TRUE(Particles().empty());
}

}  // namespace

namespace {

using BattleFxDeathTest = BattleParticleTest;

TEST_F(BattleFxDeathTest, UnknownEffectAndParticleTypesEndTheGame)
{
    // In this style the child process runs the test again from its beginning up to the statement
    // that should exit, so all the setup below happens once more in each child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    datagen::ParticleRow odd = ParticleRow(kRow, 1);
    odd.Word[0] = 2;  // creation type
    LoadParticles({odd});
    MakePair({0, 0, 0}, {0, 300, 0});
    QXBtlAffect* pAffect = MakeScript();
    MessageBoxRecorder boxes(IDOK, true);
    const int nEffect = Place(pAffect, 208, {kTarget, 7, 0, 0});
    // The exit happens in the child only, so the test goes on to the next case with its own state
    // untouched. The pattern is matched against what the child writes to stderr, and the square
    // brackets are escaped because it is a regular expression.
    EXPECT_EXIT(Call(pAffect, nEffect), ::testing::ExitedWithCode(1), "Unknown Effect Type \\[ 7 \\]");
    // The type is read whether or not the kind gives a character.
    for (const int32_t nKind : {QXBAT_NONE, 5}) {
        const int nNobody = Place(pAffect, 208, {nKind, 7, 0, 0});
        EXPECT_EXIT(Call(pAffect, nNobody), ::testing::ExitedWithCode(1), "Unknown Effect Type \\[ 7 \\]");
    }
    // The row with creation type 2 was loaded without complaint; the type is rejected only when a
    // burst builds a particle from it.
    const int nBurst = Place(pAffect, 702, {kRow, kAtCaster, kAtCaster, kAtTarget, 1});
    EXPECT_EXIT(Call(pAffect, nBurst), ::testing::ExitedWithCode(1), "Unknown Particle Type \\[ 2 \\]");
}

}  // namespace
