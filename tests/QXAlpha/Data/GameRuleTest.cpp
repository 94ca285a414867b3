// The rule of what a game may hold, on a party character's record: its own fields, what it names,
// and the least that play can take it to; and the one gate every change to a saved value passes.
#include "QXAlpha/Data/QXDataManager.h"
#include "QXAlpha/Data/QXGameRule.h"
#include "tests/QXAlpha/Data/DataTestSupport.h"
#include "tools/datagen/lib/Field/WalkWriter.h"
#include "tools/datagen/lib/Media/BgrWriter.h"
#include "tools/datagen/lib/Tables/CharacterWriter.h"
#include "tools/datagen/lib/Tables/ScreenWriter.h"
#include "tools/datagen/lib/Tables/TableWriter.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <memory>
#include <random>
#include <string>

namespace {

// Items: 81 and 82 without bonuses, 83 a charm (+5 TP, +3 HP base, +6 Str), 84 boots (+2 Dex),
// 85 a heavy bracer (Str -22, AC +8), 86 a helm (AC +3, Int +4), 87 a drain ring (TP -5, HP base
// -2, Dex +1), 88 a stone of element 3 (+40 to its value), 89 a shard of element 3 (-40).
constexpr std::int32_t kCharm = 83;
constexpr std::int32_t kBoots = 84;
constexpr std::int32_t kHeavyBracer = 85;
constexpr std::int32_t kHelm = 86;
constexpr std::int32_t kDrainRing = 87;
constexpr std::int32_t kElementStone = 88;
constexpr std::int32_t kElementShard = 89;
// The full Apocalypse gauge.
constexpr std::int32_t kFullGauge = 7;
// Screen 33 is drawn by no picture.
constexpr std::int16_t kScreenWithoutPicture = 33;

// The rows and files the record of character 0 names: abilities 71 and 73 and their targeting row
// (72 has none), items, Singi 66, the face screens 31 and 32 and the talk picture 31, and the
// footstep files 42 and 43.
class GameRule : public DataTest {
protected:
    void SetUp() override
    {
        DataTest::SetUp();
        datagen::Character chr;
        chr.nID = 0;
        chr.nMaxTP = 30;
        chr.nWTP = 3;
        chr.nHPBase = 100;
        chr.nStr = 20;
        chr.nAC = 10;
        chr.nInt = 5;
        chr.nDex = 15;
        chr.nTalkFace = 31;
        chr.nTurnFace = 32;
        chr.Word = {0, 0, 42, 43, 0, 0};
        chr.nSingi = 66;
        // Head 1, breast 2, abdomen 3, arm 4, leg 5: the stones of each element are its number.
        chr.BodyType = {1, 2, 3, 4, 5};
        chr.RunelElement = {10, 10, 10, 10, 10, 10, 10};
        chr.Ability = {71, 73, -1, -1, -1, -1, -1, -1, -1, -1};
        chr.Equip = {81, -1, 82, -1};
        datagen::Character enemy = chr;
        enemy.nID = 40;
        WriteCharacters({chr, enemy});
        datagen::TargetRow target;
        target.nID = 5;
        Write(datagen::TARGET_FILE, 0, datagen::EncodeTargetTable({target}));
        std::vector<datagen::AbilityRow> abilities(3);
        abilities[0].nID = 71;
        abilities[0].nTarget = 5;
        abilities[1].nID = 72;
        abilities[1].nTarget = 6;
        abilities[2].nID = 73;
        abilities[2].nTarget = 5;
        Write(datagen::ABILITY_FILE, 0, datagen::EncodeAbilityTable(abilities));
        std::vector<datagen::ItemRow> items(9);
        for (size_t i = 0; i < items.size(); ++i)
            items[i].nID = 81 + static_cast<std::int32_t>(i);
        // Words: 1 the body place, 3 TP, 4 HP base, 5 Str, 6 AC, 7 Int, 8 Dex, 12 the element and
        // 13 its bonus.
        items[2].Word = {0, 0, 0, 5, 3, 6};
        items[3].Word[8] = 2;
        items[3].Word[1] = 3;
        items[4].Word[5] = -22;
        items[4].Word[6] = 8;
        items[5].Word[6] = 3;
        items[5].Word[7] = 4;
        items[6].Word[3] = -5;
        items[6].Word[4] = -2;
        items[6].Word[8] = 1;
        items[7].Word[12] = 3;
        items[7].Word[13] = 40;
        items[8].Word[12] = 3;
        items[8].Word[13] = -40;
        Write(datagen::ITEM_FILE, 0, datagen::EncodeItemTable(items));
        Write(datagen::VALUE_FILE, 1, datagen::EncodeValueTable({{QX_VALUE_FULL_GAUGE, kFullGauge}}));
        datagen::SingiRow singi;
        singi.nID = 66;
        Write(datagen::SINGI_FILE, 0, datagen::EncodeSingiTable({singi}));
        for (const int nScreen : {31, 32, int{kScreenWithoutPicture}})
            Write(datagen::FRAME_DATA_FILE, nScreen, datagen::EncodeFrameData({}));
        Write(datagen::BGR_FILE, 31, datagen::EncodeBgr({}, datagen::BGR_TYPE_BMP, {}));
        for (const int nWalk : {42, 43})
            Write(datagen::WALK_FILE, nWalk, datagen::EncodeWalkFile({}));
        QXDataManager& dm = MakeManager();
        dm.ZDLQ_0();
        dm.ZDLQ_1();
        dm.ZDLQ_2();
        dm.ZDLQ_3();
        dm.LoadSingiTable();
        QXChrParam* pPrm = dm.FindCharacter(0);
        for (int i = 0; i < MAX_RUNEL_ELEMENT; ++i)
            pPrm->m_RunelStone[i] = static_cast<std::int16_t>(i + 1);
    }

    QXChrParam Record() const { return *m_pDM->FindCharacter(0); }
};

// A record worn with the piece: its bonuses added as the equipment tab adds them.
void Wear(QXChrParam& a_rPrm, int a_nSlot, std::int32_t a_nItem)
{
    a_rPrm.m_Equip[a_nSlot] = a_nItem;
    ASSERT_TRUE(a_rPrm.EquipItem(a_nItem));
}

TEST_F(GameRule, APartyCharacterNamesWhatTheGameHasAndStaysPlayableWhateverPlayTakesDown)
{
    // Faults mended: a record was held to its stats as they stood, so the runel tab's minus or the
    // equipment tab took one past what the battle asserts on, and a talk face was looked up as a
    // screen while the talk box draws it as a picture. And a record held only to its stats with
    // every stone out and every piece off took a piece that lowers a stat with stones making up
    // for it: the field's command that clears the stones then took the stat below 0 with the piece
    // still on, and the next battle asserted.
    struct Case {
        const char* szName;
        void (*pChange)(QXChrParam&);
        QXChrFault fault;
    };
    const Case cases[] = {
        {"as listed", [](QXChrParam&) {}, QXCHR_USABLE},
        {"nothing named",
         [](QXChrParam& p) {
             std::fill(std::begin(p.m_Ability), std::end(p.m_Ability), -1);
             std::fill(std::begin(p.m_Equip), std::end(p.m_Equip), -1);
             p.m_Singi = p.m_TalkFace = p.m_TurnFace = -1;
             p.m_Word[QX_CHAR_WORD_WALK] = p.m_Word[QX_CHAR_WORD_WALK + 1] = -1;
         },
         QXCHR_USABLE},
        {"its own rule first", [](QXChrParam& p) { p.m_RunelStone[0] = -1; }, QXCHR_RUNEL_STONE},
        {"an ability without a row", [](QXChrParam& p) { p.m_Ability[9] = 74; }, QXCHR_ABILITY},
        {"an ability below none", [](QXChrParam& p) { p.m_Ability[2] = -2; }, QXCHR_ABILITY},
        {"an ability without its targeting row", [](QXChrParam& p) { p.m_Ability[1] = 72; }, QXCHR_ABILITY},
        {"an item without a row", [](QXChrParam& p) { p.m_Equip[3] = 99999; }, QXCHR_EQUIPMENT},
        {"a Singi without a row", [](QXChrParam& p) { p.m_Singi = 67; }, QXCHR_SINGI},
        {"a talk face without a screen", [](QXChrParam& p) { p.m_TalkFace = 34; }, QXCHR_FACE},
        {"a talk face whose screen has no picture", [](QXChrParam& p) { p.m_TalkFace = kScreenWithoutPicture; },
         QXCHR_FACE},
        {"a turn face is a screen alone", [](QXChrParam& p) { p.m_TurnFace = kScreenWithoutPicture; }, QXCHR_USABLE},
        {"a turn face without a screen", [](QXChrParam& p) { p.m_TurnFace = -2; }, QXCHR_FACE},
        {"a footstep file the game lacks", [](QXChrParam& p) { p.m_Word[QX_CHAR_WORD_WALK + 1] = 44; },
         QXCHR_FOOTSTEPS},
        {"a full gauge", [](QXChrParam& p) { p.m_ApocalypseGauge = kFullGauge; }, QXCHR_USABLE},
        {"a gauge above full", [](QXChrParam& p) { p.m_ApocalypseGauge = kFullGauge + 1; }, QXCHR_APOCALYPSE},
        {"max TP 1", [](QXChrParam& p) { p.m_MaxTP = 1; }, QXCHR_USABLE},
        {"max TP 0", [](QXChrParam& p) { p.m_MaxTP = 0; }, QXCHR_MAX_TP},
        // A record's max TP, HP base and stats hold the bonuses of what it wears.
        {"max TP of the charm alone",
         [](QXChrParam& p) {
             Wear(p, 0, kCharm);
             p.m_MaxTP = 5;
         },
         QXCHR_MAX_TP},
        {"max TP 1 beside the charm's",
         [](QXChrParam& p) {
             Wear(p, 0, kCharm);
             p.m_MaxTP = 6;
         },
         QXCHR_USABLE},
        // A piece that lowers TP and HP stays worn: max TP 0 and max HP 0 as the record stands,
        // with nothing play could take off to raise them, and 1 beside it.
        {"max TP 0 with the drain ring on",
         [](QXChrParam& p) {
             Wear(p, 1, kDrainRing);
             p.m_MaxTP = 0;
         },
         QXCHR_MAX_TP},
        {"max TP 1 with the drain ring on",
         [](QXChrParam& p) {
             Wear(p, 1, kDrainRing);
             p.m_MaxTP = 1;
         },
         QXCHR_USABLE},
        {"max HP 0 with the drain ring on, no stones",
         [](QXChrParam& p) {
             Wear(p, 1, kDrainRing);
             p.m_HPBase = 0;
             p.m_RunelStone[1] = 0;
         },
         QXCHR_MAX_HP},
        {"max HP 5 with the drain ring on, no stones",
         [](QXChrParam& p) {
             Wear(p, 1, kDrainRing);
             p.m_HPBase = 1;
             p.m_RunelStone[1] = 0;
         },
         QXCHR_USABLE},
        // (HP base + the breast's 2 stones) x 5.
        {"max HP 5 of the stones alone", [](QXChrParam& p) { p.m_HPBase = -1; }, QXCHR_MAX_HP},
        {"max HP 0", [](QXChrParam& p) { p.m_HPBase = -2; }, QXCHR_MAX_HP},
        {"HP base 1", [](QXChrParam& p) { p.m_HPBase = 1; }, QXCHR_USABLE},
        {"HP base of the charm alone",
         [](QXChrParam& p) {
             Wear(p, 0, kCharm);
             p.m_HPBase = 3;
         },
         QXCHR_MAX_HP},
        {"HP base 1 beside the charm's",
         [](QXChrParam& p) {
             Wear(p, 0, kCharm);
             p.m_HPBase = 4;
         },
         QXCHR_USABLE},
        // Strength (Str + the arm's 4 stones) x 3 shows 3 as it stands, -9 with the stones out.
        {"Str -3 beside stones", [](QXChrParam& p) { p.m_Str = -3; }, QXCHR_BARE_STAT},
        {"Str 0", [](QXChrParam& p) { p.m_Str = 0; }, QXCHR_USABLE},
        {"Str of the charm alone",
         [](QXChrParam& p) {
             Wear(p, 0, kCharm);
             p.m_Str = 0;
         },
         QXCHR_BARE_STAT},
        {"Str 0 beside the charm's",
         [](QXChrParam& p) {
             Wear(p, 0, kCharm);
             p.m_Str = 6;
         },
         QXCHR_USABLE},
        // The bracer's -22 stays on while the stones come out: Str 20 - 22 + 4 stones stands at 6
        // (strength 6), and at -2 without the stones.
        {"the heavy bracer worn with stones making up for it", [](QXChrParam& p) { Wear(p, 2, kHeavyBracer); },
         QXCHR_BARE_STAT},
        {"the heavy bracer worn with Str to carry it",
         [](QXChrParam& p) {
             p.m_Str = 22;
             Wear(p, 2, kHeavyBracer);
         },
         QXCHR_USABLE},
        {"Dex of the boots alone",
         [](QXChrParam& p) {
             Wear(p, 3, kBoots);
             p.m_Dex = 0;
         },
         QXCHR_BARE_STAT},
        {"Dex 0 beside the boots'",
         [](QXChrParam& p) {
             Wear(p, 3, kBoots);
             p.m_Dex = 2;
         },
         QXCHR_USABLE},
        {"AC 0", [](QXChrParam& p) { p.m_AC = 0; }, QXCHR_USABLE},
        {"AC -1 beside stones", [](QXChrParam& p) { p.m_AC = -1; }, QXCHR_BARE_STAT},
        // The helm's AC and Int come off with it: AC 0 and magic power (Str + 4) + 2 x Int with
        // its bonuses in the record.
        {"AC of the helm alone",
         [](QXChrParam& p) {
             Wear(p, 1, kHelm);
             p.m_AC = 0;
         },
         QXCHR_BARE_STAT},
        {"AC 0 beside the helm's",
         [](QXChrParam& p) {
             Wear(p, 1, kHelm);
             p.m_AC = 3;
         },
         QXCHR_USABLE},
        {"Int of the helm alone, Int -10 bare",
         [](QXChrParam& p) {
             Wear(p, 1, kHelm);
             p.m_Int = -6;
             p.m_AC = 3;
         },
         QXCHR_USABLE},
        {"Int of the helm alone, Int -11 bare",
         [](QXChrParam& p) {
             Wear(p, 1, kHelm);
             p.m_Int = -7;
             p.m_AC = 3;
         },
         QXCHR_BARE_STAT},
        // Magic power (Str + 4) + 2 x (Int + the head's 1 stone): Int below none is taken while
        // the power is not.
        {"Int -10", [](QXChrParam& p) { p.m_Int = -10; }, QXCHR_USABLE},
        {"Int -11 beside stones", [](QXChrParam& p) { p.m_Int = -11; }, QXCHR_BARE_STAT},
        {"strength 9999", [](QXChrParam& p) { p.m_Str = 3333 - 4; }, QXCHR_USABLE},
        {"strength 10002", [](QXChrParam& p) { p.m_Str = 3334 - 4; }, QXCHR_STAT},
        // Stones of an element no body part holds count nowhere: the runel tab binds none where
        // they would take a stat past what the game shows.
        {"30000 stones of an unbound element",
         [](QXChrParam& p) {
             p.m_LegType = 6;
             p.m_RunelStone[4] = 30000;
         },
         QXCHR_USABLE},
        {"30000 stones bound to the leg", [](QXChrParam& p) { p.m_RunelStone[4] = 30000; }, QXCHR_STAT},
        // The value bounds what the runel tab's plus fills in, nothing more.
        {"stones above their element's value", [](QXChrParam& p) { p.m_RunelElement[4] = 0; }, QXCHR_USABLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        QXChrParam prm = Record();
        c.pChange(prm);
        EXPECT_EQ(QXFindChrFault(prm), c.fault) << QXChrParam::GetFaultName(QXFindChrFault(prm));
    }
}

// What play does to a record without asking for more than it has: the stones out (the runel tab's
// minus, the field's command that clears them), a piece taken off, the element values lowered by
// the battle's key. A record the rule takes stays one it takes after each of them, whatever it
// wears: the rule is closed under play. Records drawn from edges: stats from 0 up, a few stones,
// pieces that raise and lower stats worn in any mix.
TEST_F(GameRule, WhatPlayTakesDownKeepsARecordTheRuleTakesWithinIt)
{
    const std::int32_t pieces[] = {kCharm, kBoots, kHeavyBracer, kHelm, kDrainRing, kElementStone, kElementShard};
    int nTaken = 0;
    for (std::uint32_t nSeed = 1; nSeed <= 4000; ++nSeed) {
        std::mt19937 random(nSeed);
        const auto draw = [&](int a_nMost) { return static_cast<std::int32_t>(random() % (a_nMost + 1)); };
        QXChrParam prm = Record();
        std::fill(std::begin(prm.m_Equip), std::end(prm.m_Equip), -1);
        prm.m_MaxTP = draw(8);
        prm.m_HPBase = draw(4) - 1;
        prm.m_Str = draw(30) - 4;
        prm.m_AC = draw(6) - 2;
        prm.m_Int = draw(8) - 4;
        prm.m_Dex = draw(4) - 1;
        for (std::int16_t& nStones : prm.m_RunelStone)
            nStones = static_cast<std::int16_t>(draw(3));
        for (int nSlot = 0; nSlot < MAX_CHAR_EQUIP; ++nSlot) {
            const std::int32_t nItem = draw(2) == 0 ? pieces[random() % std::size(pieces)] : -1;
            if (nItem != -1 && prm.EquipItem(nItem))
                prm.m_Equip[nSlot] = nItem;
        }
        if (QXFindChrFault(prm) != QXCHR_USABLE)
            continue;
        ++nTaken;
        const auto expectTaken = [&](const QXChrParam& a_rAfter, const std::string& a_strWhat) {
            EXPECT_EQ(QXFindChrFault(a_rAfter), QXCHR_USABLE)
                << a_strWhat << " took the record out of the rule (seed " << nSeed
                << "): " << QXChrParam::GetFaultName(QXFindChrFault(a_rAfter));
        };
        QXChrParam cleared = prm;
        std::fill(std::begin(cleared.m_RunelStone), std::end(cleared.m_RunelStone), 0);
        expectTaken(cleared, "the stones cleared");
        for (int e = 0; e < MAX_RUNEL_ELEMENT; ++e) {
            QXChrParam minus = prm;
            minus.m_RunelStone[e] = static_cast<std::int16_t>(std::max(minus.m_RunelStone[e] - 1, 0));
            expectTaken(minus, "a stone out of element " + std::to_string(e + 1));
        }
        QXChrParam lowered = prm;
        for (std::int16_t& nValue : lowered.m_RunelElement)
            nValue = 0;
        expectTaken(lowered, "the element values lowered");
        for (int nSlot = 0; nSlot < MAX_CHAR_EQUIP; ++nSlot) {
            if (prm.m_Equip[nSlot] == -1)
                continue;
            // Taken off as the equipment tab does it, after the stones are out and before.
            for (QXChrParam off : {prm, cleared}) {
                QXPartyData party{};
                ASSERT_TRUE(off.UnequipItem(off.m_Equip[nSlot], &party));
                off.m_Equip[nSlot] = -1;
                expectTaken(off, "piece " + std::to_string(prm.m_Equip[nSlot]) + " taken off");
            }
        }
    }
    // The draws reach both sides of the bound.
    EXPECT_GT(nTaken, 500);
}

TEST_F(GameRule, AChangeIsStoredOnlyWhenTheRuleTakesItAndCanBeMade)
{
    QXChrParam* pPrm = m_pDM->FindCharacter(0);
    QXChrParam* pEnemy = m_pDM->FindCharacter(40);
    const QXChrParam before = *pPrm;

    const char* szFault = nullptr;
    // A stat below 0 with the stones out (strength 3 as it stands, -9 bare): refused, nothing
    // stored, the fault named.
    EXPECT_EQ(QXChangeGame(
                  {pPrm}, nullptr,
                  [](QXGameCopy& a_rCopy) {
                      a_rCopy.Record().m_Str = -3;
                      return true;
                  },
                  &szFault),
              QXCHANGE_REFUSED);
    EXPECT_STREQ(szFault, "Bare Stat Error");
    EXPECT_EQ(pPrm->m_Str, before.m_Str);
    // One that cannot be made changes nothing, whatever it did to the copies.
    EXPECT_EQ(QXChangeGame({pPrm}, nullptr,
                           [](QXGameCopy& a_rCopy) {
                               a_rCopy.Record().m_Str = 7;
                               return false;
                           }),
              QXCHANGE_CANNOT);
    EXPECT_EQ(pPrm->m_Str, before.m_Str);
    // Two records at once: the one that leaves the rule keeps both as they were.
    EXPECT_EQ(QXChangeGame({pEnemy, pPrm}, nullptr,
                           [](QXGameCopy& a_rCopy) {
                               a_rCopy.Record(0).m_Str = 1;
                               a_rCopy.Record(1).m_MaxTP = 0;
                               return true;
                           }),
              QXCHANGE_REFUSED);
    EXPECT_EQ(pEnemy->m_Str, 20);
    EXPECT_EQ(pPrm->m_MaxTP, before.m_MaxTP);
    // Made: stored, the model table the listed record holds kept.
    EXPECT_EQ(QXChangeGame({pPrm}, nullptr,
                           [](QXGameCopy& a_rCopy) {
                               a_rCopy.Record().m_Str = 9;
                               return true;
                           }),
              QXCHANGE_MADE);
    EXPECT_EQ(pPrm->m_Str, 9);
    // Another character's record, and a record the rule does not take already, change as asked.
    EXPECT_EQ(QXChangeGame({pEnemy}, nullptr,
                           [](QXGameCopy& a_rCopy) {
                               a_rCopy.Record().m_MaxTP = 0;
                               return true;
                           }),
              QXCHANGE_MADE);
    EXPECT_EQ(pEnemy->m_MaxTP, 0);
    pPrm->m_Str = -50;
    EXPECT_EQ(QXChangeGame({pPrm}, nullptr,
                           [](QXGameCopy& a_rCopy) {
                               a_rCopy.Record().m_Str = -60;
                               return true;
                           }),
              QXCHANGE_MADE);
    EXPECT_EQ(pPrm->m_Str, -60);
}

TEST_F(GameRule, APartyMemberIsAPartyCharacterAndAPoolStopsAtItsMost)
{
    WriteCharacters({TestCharacter(0), TestCharacter(1), TestCharacter(100)});
    QXDataManager& dm = MakeManager();
    QXPartyData party{};
    std::fill(std::begin(party.m_ActorID), std::end(party.m_ActorID), -1);
    std::fill(std::begin(party.m_BtlActor), std::end(party.m_BtlActor), -1);
    party.m_ActorID[0] = 0;
    party.m_nActor = 1;
    party.m_BtlActor[0] = 0;
    party.m_RunelPool[6] = QX_MAX_RUNEL_POOL - 1;
    ASSERT_EQ(dm.CheckParty(party), QXPARTY_USABLE);
    struct Case {
        const char* szName;
        std::int32_t nMember;
        QXPartyFault fault;
    };
    // Fault mended: the enemy (character 100, listed, its model table without the costume the
    // field walks in) was taken as the member who walks the field, and the field ended the game.
    const Case cases[] = {
        {"another party character", 1, QXPARTY_USABLE},
        {"the enemy", 100, QXPARTY_CHARACTER},
        {"a party character the data set lacks", 2, QXPARTY_CHARACTER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        QXPartyData changed = party;
        changed.m_ActorID[0] = c.nMember;
        EXPECT_EQ(dm.CheckParty(changed), c.fault);
        QXPartyData kept = party;
        EXPECT_EQ(QXChangeGame({}, &kept,
                               [&](QXGameCopy& a_rCopy) {
                                   a_rCopy.Party.m_ActorID[0] = c.nMember;
                                   return true;
                               }),
                  c.fault == QXPARTY_USABLE ? QXCHANGE_MADE : QXCHANGE_REFUSED);
        EXPECT_EQ(kept.m_ActorID[0], c.fault == QXPARTY_USABLE ? c.nMember : 0);
    }
    // A pool of exactly the most is taken; one past it is not.
    for (const std::int32_t nPool : {QX_MAX_RUNEL_POOL, QX_MAX_RUNEL_POOL + 1}) {
        QXPartyData kept = party;
        EXPECT_EQ(QXChangeGame({}, &kept,
                               [&](QXGameCopy& a_rCopy) {
                                   a_rCopy.Party.m_RunelPool[6] = nPool;
                                   return true;
                               }),
                  nPool == QX_MAX_RUNEL_POOL ? QXCHANGE_MADE : QXCHANGE_REFUSED);
        EXPECT_EQ(kept.m_RunelPool[6], nPool == QX_MAX_RUNEL_POOL ? nPool : QX_MAX_RUNEL_POOL - 1);
    }
}

// The files a record names are asked of the file layer once per data set: a click's check opens
// none, and a data set loaded afresh is asked afresh.
TEST_F(GameRule, TheFilesARecordNamesAreLookedUpOncePerDataSet)
{
    const QXChrParam prm = Record();
    ASSERT_EQ(QXFindChrFault(prm), QXCHR_USABLE);
    std::filesystem::remove(Root() / "Walk" / "0043.wlk");
    EXPECT_EQ(QXFindChrFault(prm), QXCHR_USABLE) << "asked again";
    m_pDM->FreeCharacters();
    m_pDM->LoadCharData(0);
    EXPECT_EQ(QXFindChrFault(*m_pDM->FindCharacter(0)), QXCHR_FOOTSTEPS);
}

}  // namespace
