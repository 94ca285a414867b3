// The rule of what a game may hold, on a party character's record: its own fields, what it names,
// and what play can make of it (every stone out, every piece taken off).
#include "QXAlpha/Data/QXDataManager.h"
#include "QXAlpha/Field/Files/QXGameRule.h"
#include "tests/QXAlpha/Field/Files/FieldFileTestSupport.h"
#include "tools/datagen/lib/Field/WalkWriter.h"
#include "tools/datagen/lib/Media/BgrWriter.h"
#include "tools/datagen/lib/Tables/CharacterWriter.h"
#include "tools/datagen/lib/Tables/ScreenWriter.h"
#include "tools/datagen/lib/Tables/TableWriter.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>

namespace {

// Items: 81 and 82 without bonuses, 83 a charm (+5 TP, +3 HP base, +6 Str), 84 boots (+2 Dex).
constexpr std::int32_t kCharm = 83;
constexpr std::int32_t kBoots = 84;
// The full Apocalypse gauge.
constexpr std::int32_t kFullGauge = 7;
// Screen 33 is drawn by no picture.
constexpr std::int16_t kScreenWithoutPicture = 33;

// The rows and files the record of character 0 names: abilities 71 and 73 and their targeting row
// (72 has none), items, Singi 66, the face screens 31 and 32 and the talk picture 31, and the
// footstep files 42 and 43.
class GameRule : public FieldFileTest {
protected:
    void SetUp() override
    {
        FieldFileTest::SetUp();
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
        Write(datagen::CHAR_DATA_FILE, 0, datagen::EncodeCharacterFile({chr}));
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
        std::vector<datagen::ItemRow> items(4);
        for (size_t i = 0; i < items.size(); ++i)
            items[i].nID = 81 + static_cast<std::int32_t>(i);
        items[2].Word = {0, 0, 0, 5, 3, 6};
        items[3].Word[8] = 2;
        items[3].Word[1] = 3;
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
        m_pDM = std::make_unique<QXDataManager>();
        g_pDM = m_pDM.get();
        m_pDM->ZDLQ_0();
        m_pDM->ZDLQ_1();
        m_pDM->ZDLQ_2();
        m_pDM->ZDLQ_3();
        m_pDM->LoadSingiTable();
        QXChrParam* pPrm = m_pDM->FindCharacter(0);
        for (int i = 0; i < MAX_RUNEL_ELEMENT; ++i)
            pPrm->m_RunelStone[i] = static_cast<std::int16_t>(i + 1);
    }

    void TearDown() override
    {
        g_pDM = nullptr;
        m_pDM.reset();
        FieldFileTest::TearDown();
    }

    QXChrParam Record() const { return *m_pDM->FindCharacter(0); }

    std::unique_ptr<QXDataManager> m_pDM;
};

// A record worn with the piece: its bonuses added as the equipment tab adds them.
void Wear(QXChrParam& a_rPrm, int a_nSlot, std::int32_t a_nItem)
{
    a_rPrm.m_Equip[a_nSlot] = a_nItem;
    a_rPrm.EquipItem(a_nItem);
}

TEST_F(GameRule, APartyCharacterNamesWhatTheGameHasAndStaysPlayableWhateverIsTakenOut)
{
    // Fault mended: a record was held to its stats as they stood, so the runel tab's minus or the
    // equipment tab took one past what the battle asserts on (strength and dexterity below 0, a max
    // HP of 0 that a heal asserts on, a max TP of 0 the battle ends on), and a talk face was looked
    // up as a screen while the talk box draws it as a picture.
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        QXChrParam prm = Record();
        c.pChange(prm);
        EXPECT_EQ(QXFindChrFault(prm), c.fault) << QXChrParam::GetFaultName(QXFindChrFault(prm));
    }
}

TEST_F(GameRule, AChangeKeepsACharacterAndAPartyTheRuleTakesWithinIt)
{
    const QXChrParam prm = Record();
    QXChrParam bare = prm;
    bare.m_Str = -5;
    EXPECT_FALSE(QXChangeKeepsRule(prm, bare));
    EXPECT_TRUE(QXChangeKeepsRule(bare, prm));
    // A record the rule does not take, and another character's, change as asked.
    QXChrParam worse = bare;
    worse.m_Str = -50;
    EXPECT_TRUE(QXChangeKeepsRule(bare, worse));
    QXChrParam enemy = prm;
    enemy.m_ID = 40;
    QXChrParam weak = enemy;
    weak.m_MaxTP = 0;
    EXPECT_TRUE(QXChangeKeepsRule(enemy, weak));

    // A pool stops at its most.
    QXPartyData party{};
    party.m_nActor = 1;
    std::fill(std::begin(party.m_ActorID), std::end(party.m_ActorID), -1);
    party.m_ActorID[0] = 0;
    std::fill(std::begin(party.m_BtlActor), std::end(party.m_BtlActor), -1);
    party.m_BtlActor[0] = 0;
    party.m_RunelPool[6] = QX_MAX_RUNEL_POOL - 1;
    QXPartyData full = party;
    full.m_RunelPool[6] = QX_MAX_RUNEL_POOL;
    EXPECT_TRUE(QXChangeKeepsRule(party, full));
    QXPartyData over = party;
    over.m_RunelPool[6] = QX_MAX_RUNEL_POOL + 1;
    EXPECT_FALSE(QXChangeKeepsRule(party, over));
    EXPECT_TRUE(QXChangeKeepsRule(over, over));
}

}  // namespace
