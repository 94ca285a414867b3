// Battle characters under test: a controller stand-in over a battle level without ground that finds
// actors by serial and records what the characters ask of it, characters that record their sounds,
// and the tables (characters, abilities, targeting rows, values) their rules read.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "QXAlpha/Battle/Actors/QXBChr.h"
#include "QXAlpha/Battle/Actors/QXBtlDealerLink.h"
#include "QXAlpha/Battle/Level/QXBLevel.h"
#include "QXAlpha/Engine/Visual/QXDealer.h"
#include "tests/QXAlpha/Battle/Level/BattleStageTestSupport.h"

class TestBtlDealer : public QXDealer, public QXBtlDealerLink {
public:
    TestBtlDealer();

    QXBChr* FindActor(int32_t a_nSerial) override;
    const QXCommandWorkInfo& GetCommandWorkInfo() const override { return Command; }
    void AddRunelBonus(int32_t a_nElement, int32_t a_nAmount) override { Bonuses.push_back({a_nElement, a_nAmount}); }
    void EmitParticles(int32_t a_nParticle, int32_t a_nCount, const ORVVector3& a_rFrom,
                       const ORVVector3& a_rTo) override
    {
        Particles.push_back({a_nParticle, a_nCount, a_rFrom, a_rTo});
    }
    void ShowDamagePopup(QXBChr* a_pChr, int32_t a_nValue) override { Popups.push_back({0, a_pChr, a_nValue}); }
    void ShowRecoverPopup(QXBChr* a_pChr, int32_t a_nValue) override { Popups.push_back({1, a_pChr, a_nValue}); }

    QXBLevel* GetLevel() const { return m_pLevel; }
    QXGameObj2* GetRemote() const { return m_pRemote.get(); }
    // Puts the character in its serial's slot.
    void Place(QXBChr* a_pChr, int32_t a_nSerial);

    struct Particle {
        int32_t nParticle, nCount;
        ORVVector3 vFrom, vTo;
    };
    struct Popup {
        int nKind;  // 0 damage, 1 recovery
        QXBChr* pChr;
        int32_t nValue;
    };
    QXCommandWorkInfo Command;
    std::vector<std::array<int32_t, 2>> Bonuses;
    std::vector<Particle> Particles;
    std::vector<Popup> Popups;

private:
    std::unique_ptr<QXGameObj2> m_pRemote;
    QXBLevel* m_pLevel;  // a child of the scene root
    std::array<QXBChr*, QX_BTL_MAX_ACTOR> m_pActors{};
};

class TestBChr : public QXBChr {
public:
    using QXBChr::QXBChr;
    void PlayOnceSound(int32_t a_nSound) override { Sounds.push_back(a_nSound); }
    QXChrParam& Param() { return m_ChrParam; }
    using QXBChr::m_nActionTick;

    std::vector<int32_t> Sounds;
};

class BattleChrTest : public BattleStageTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The characters of the character file (ids as given) and the tables: abilities 1 to 4 on
    // targeting rows of types 0 to 3, ability 5 on a row of a_nOddType, and the value table.
    void MakeTables(const std::vector<datagen::Character>& a_Characters, int32_t a_nOddType = 9, int32_t a_nUseTP = 3,
                    int32_t a_nDropSpread = 6);
    // A character of the team in the serial's slot at the point.
    TestBChr& MakeChr(int32_t a_nChrID, int32_t a_nTeam, int32_t a_nSerial, ORVVector3 a_vAt = {0, 0, 0});
    // a_nTicks of the scene's processing.
    void Run(int a_nTicks);

    std::unique_ptr<TestBtlDealer> m_pDealer;
};

// A character of the id with max TP 30, HP base 100, Str 10, AC 5, Int 12, Dex 60, its body bound
// to elements 1 to 5 (head to leg) with element values 0 everywhere and the abilities as given.
datagen::Character BattleCharacter(int32_t a_nID);

// Value-table entries.
constexpr int32_t kMinDamage = 7;
constexpr int32_t kDropOne = 11;
constexpr int32_t kDropTwo = 22;
constexpr int32_t kDropRare = 33;
constexpr int32_t kDropFive = 55;
constexpr int32_t kApocalypseFull = 3;  // at most what the battle menu shows
// The effect script of every ability's targeting row.
constexpr int32_t kAbilityScript = 40;
// The model every battle test character wears in both battle costumes; it has the battle acts 0,
// 2, 3, 4 (the hit) and 11, and the field's 100 to 102.
constexpr int32_t kBattleFigure = 12;
