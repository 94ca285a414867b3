#include "tests/QXAlpha/Data/DataTestSupport.h"

#include "tests/support/AssertionText.h"

#include <cstdint>
#include <cstring>

namespace {

// Every stored field of a record and of the character it was written from, one a line, so that a
// difference reads plainly.
std::string StoredFields(const QXChrParam& a_rPrm)
{
    std::string strOut = std::string(a_rPrm.m_Name) + "\n";
    for (const std::int64_t nValue :
         {std::int64_t{a_rPrm.m_DropType}, std::int64_t{a_rPrm.m_nAux}, std::int64_t{a_rPrm.m_MaxTP},
          std::int64_t{a_rPrm.m_WTP}, std::int64_t{a_rPrm.m_HPBase}, std::int64_t{a_rPrm.m_ApocalypseGauge},
          std::int64_t{a_rPrm.m_Str}, std::int64_t{a_rPrm.m_AC}, std::int64_t{a_rPrm.m_Int}, std::int64_t{a_rPrm.m_Dex},
          std::int64_t{a_rPrm.m_Word[0]}, std::int64_t{a_rPrm.m_HeadType}, std::int64_t{a_rPrm.m_BreastType},
          std::int64_t{a_rPrm.m_AbdomenType}, std::int64_t{a_rPrm.m_ArmType}, std::int64_t{a_rPrm.m_LegType}})
        strOut += std::to_string(nValue) + "\n";
    for (const std::int16_t nValue : a_rPrm.m_RunelElement)
        strOut += std::to_string(nValue) + " ";
    return strOut;
}

std::string StoredFields(const datagen::Character& a_Chr)
{
    std::string strOut = a_Chr.strName + "\n";
    for (const std::int64_t nValue :
         {std::int64_t{a_Chr.byDropType}, std::int64_t{a_Chr.nAux}, std::int64_t{a_Chr.nMaxTP},
          std::int64_t{a_Chr.nWTP}, std::int64_t{a_Chr.nHPBase}, std::int64_t{a_Chr.nApocalypseGauge},
          std::int64_t{a_Chr.nStr}, std::int64_t{a_Chr.nAC}, std::int64_t{a_Chr.nInt}, std::int64_t{a_Chr.nDex},
          std::int64_t{a_Chr.Word[0]}, std::int64_t{a_Chr.BodyType[0]}, std::int64_t{a_Chr.BodyType[1]},
          std::int64_t{a_Chr.BodyType[2]}, std::int64_t{a_Chr.BodyType[3]}, std::int64_t{a_Chr.BodyType[4]}})
        strOut += std::to_string(nValue) + "\n";
    for (const std::int16_t nValue : a_Chr.RunelElement)
        strOut += std::to_string(nValue) + " ";
    return strOut;
}

// Character 33 (not a party character: every record is checked) beside character 1, changed by a
// case: the file is refused with the critical error naming it and the character, or the record is
// taken as stored.
struct RecordCase {
    const char* szName;
    void (*pChange)(datagen::Character&);
    const char* szError;  // null: the record is taken
};

class CharacterLoad : public DataTest {
protected:
    void ExpectRecordCases(const std::vector<RecordCase>& a_Cases)
    {
        for (const RecordCase& c : a_Cases) {
            SCOPED_TRACE(c.szName);
            datagen::Character chr = TestCharacter(33);
            c.pChange(chr);
            WriteCharacters({TestCharacter(1), chr});
            if (c.szError != nullptr) {
                EXPECT_EXIT(QXDataManager(), testing::ExitedWithCode(1),
                            CriticalBox(std::string("\\[CharData.0000.cha\\] Character 33 ") + c.szError));
                continue;
            }
            const QXChrParam* pPrm = MakeManager().FindCharacter(33);
            ASSERT_NE(pPrm, nullptr);
            // The record holds every field as stored, the one the case changed too.
            EXPECT_EQ(StoredFields(*pPrm), StoredFields(chr));
        }
    }
};

std::vector<std::int16_t> Stones(const QXChrParam& a_Prm)
{
    return std::vector<std::int16_t>(a_Prm.m_RunelStone, a_Prm.m_RunelStone + MAX_RUNEL_ELEMENT);
}

TEST_F(CharacterLoad, EveryStoredFieldLandsInItsMember)
{
    datagen::Character chr = TestCharacter(3);
    chr.strName = std::string(100, 'N');  // fills the field: the record ends it itself
    datagen::Character other = TestCharacter(205);
    WriteCharacters({chr, other});
    QXDataManager& dm = MakeManager();

    ASSERT_EQ(dm.m_ChrList.GetCount(), 2);
    const QXChrParam* pPrm = dm.FindCharacter(3);
    ASSERT_NE(pPrm, nullptr);
    EXPECT_EQ(std::string(pPrm->m_Name), chr.strName);
    EXPECT_EQ(pPrm->m_DropType, 3);
    EXPECT_EQ(pPrm->m_nAux, 11);
    EXPECT_EQ(pPrm->m_MaxTP, 43);
    EXPECT_EQ(pPrm->m_WTP, 3);
    EXPECT_EQ(pPrm->m_HPBase, 123);
    EXPECT_EQ(pPrm->m_ApocalypseGauge, 7);
    EXPECT_EQ(pPrm->m_Str, 21);
    EXPECT_EQ(pPrm->m_AC, 22);
    EXPECT_EQ(pPrm->m_Int, 23);
    EXPECT_EQ(pPrm->m_Dex, 24);
    EXPECT_EQ(pPrm->m_Stat8, 25);
    EXPECT_EQ(pPrm->GetStat9(), 26);
    EXPECT_EQ(pPrm->GetStat9B(), 26);
    EXPECT_EQ(pPrm->GetStat10(), 27);
    EXPECT_EQ(pPrm->m_nAdvModel, -1);
    EXPECT_EQ(pPrm->m_pAdvModel, nullptr);
    EXPECT_EQ(pPrm->m_TalkFace, 31);
    EXPECT_EQ(pPrm->m_TurnFace, 32);
    EXPECT_EQ(std::vector<std::int16_t>(pPrm->m_Word, pPrm->m_Word + 6),
              (std::vector<std::int16_t>{1, 41, 42, 43, 44, 45}));
    EXPECT_EQ(std::vector<std::uint8_t>(pPrm->m_Bytes, pPrm->m_Bytes + 6),
              (std::vector<std::uint8_t>{51, 52, 53, 54, 55, 56}));
    EXPECT_EQ(pPrm->m_Word2, 61);
    EXPECT_EQ(pPrm->m_MaterialKey, 62);
    EXPECT_EQ(pPrm->m_NewMaterialKey, 63);
    EXPECT_EQ(pPrm->m_Word3, 64);
    EXPECT_EQ(pPrm->m_Word4, 65);
    EXPECT_EQ(pPrm->m_Singi, 66);
    EXPECT_EQ(pPrm->m_HeadType, 1);
    EXPECT_EQ(pPrm->m_BreastType, 2);
    EXPECT_EQ(pPrm->m_AbdomenType, 0);
    EXPECT_EQ(pPrm->m_ArmType, 0);
    EXPECT_EQ(pPrm->m_LegType, 7);
    EXPECT_EQ(std::vector<std::int16_t>(pPrm->m_RunelElement, pPrm->m_RunelElement + 7),
              (std::vector<std::int16_t>{30, 12, 0, 5, 0, 0, 9}));
    EXPECT_EQ(pPrm->GetAbilitySlot(0), 71);
    EXPECT_EQ(pPrm->GetAbilitySlot(1), 72);
    EXPECT_EQ(pPrm->IsAbilitySlotEmpty(2), 1);
    EXPECT_EQ(std::vector<std::int32_t>(pPrm->m_Equip, pPrm->m_Equip + 4), (std::vector<std::int32_t>{81, -1, 82, -1}));
    // Current TP and HP start full.
    EXPECT_EQ(pPrm->GetCurTP(), 43);
    EXPECT_EQ(pPrm->GetCurHP(), 123);
    EXPECT_EQ(dm.m_nEncounterStep, 0);
    EXPECT_EQ(dm.m_nEncounterCnt, 0);
}

TEST_F(CharacterLoad, RecordsKeepFileOrderAndTheFirstOfAnIdIsFound)
{
    datagen::Character first = TestCharacter(8);
    datagen::Character second = TestCharacter(8);
    second.nStr = 99;
    WriteCharacters({TestCharacter(1), first, second});
    QXDataManager& dm = MakeManager();

    ASSERT_EQ(dm.m_ChrList.GetCount(), 3);
    EXPECT_EQ(static_cast<QXChrParam*>(dm.m_ChrList.GetAtIndex(0))->m_ID, 1);
    EXPECT_EQ(dm.FindCharacter(8), dm.m_ChrList.GetAtIndex(1));
    EXPECT_EQ(dm.FindCharacter(8)->m_Str, 21);
    EXPECT_EQ(dm.FindCharacter(9), nullptr);
}

TEST_F(CharacterLoad, LoadingAgainAppendsUntilFreed)
{
    WriteCharacters({TestCharacter(0), TestCharacter(1)});
    QXDataManager& dm = MakeManager();
    dm.LoadCharData(0);
    EXPECT_EQ(dm.m_ChrList.GetCount(), 4);
    dm.FreeCharacters();
    EXPECT_EQ(dm.m_ChrList.GetCount(), 0);
    EXPECT_EQ(dm.FindCharacter(0), nullptr);
}

TEST_F(CharacterLoad, EmptyCharacterFileLoadsNothing)
{
    WriteCharacters({});
    EXPECT_EQ(MakeManager().m_ChrList.GetCount(), 0);
}

TEST_F(CharacterLoad, PartyMemberHoldsAThirdOfItsBodyElementsAndAnEnemyHalfOfEvery)
{
    datagen::Character member = TestCharacter(20);
    member.RunelElement = {100, 50, 0, 0, 0, 0, 9};
    member.BodyType = {1, 0, 0, 0, 7};
    datagen::Character enemy = member;
    enemy.nID = 21;
    datagen::Character negative = member;  // a negative id is no party character
    negative.nID = -1;
    negative.RunelElement = {3, 7, 0, 0, 0, 0, 4};
    WriteCharacters({member, enemy, negative});
    QXDataManager& dm = MakeManager();

    EXPECT_EQ(Stones(*dm.FindCharacter(20)), (std::vector<std::int16_t>{33, 0, 0, 0, 0, 0, 2}));
    EXPECT_EQ(Stones(*dm.FindCharacter(21)), (std::vector<std::int16_t>{50, 25, 0, 0, 0, 0, 4}));
    EXPECT_EQ(Stones(*dm.FindCharacter(-1)), (std::vector<std::int16_t>{1, 3, 0, 0, 0, 0, 2}));
}

TEST_F(CharacterLoad, AnElementValueThatLeavesFewerStonesThanNoneIsACriticalError)
{
    // Fault mended: a record's stones came out below none (-3 gives -1), which the stone getter
    // asserts on. A party character's body element and an enemy's any element.
    datagen::Character member = TestCharacter(2);
    member.BodyType = {1, 0, 0, 0, 0};
    member.RunelElement = {-4, 0, 0, 0, 0, 0, 0};
    datagen::Character enemy = TestCharacter(40);
    enemy.RunelElement = {0, 0, 0, 0, 0, 0, -3};
    for (const datagen::Character& chr : {member, enemy}) {
        WriteCharacters({TestCharacter(1), chr});
        EXPECT_EXIT(QXDataManager(), testing::ExitedWithCode(1),
                    CriticalBox("\\[CharData.0000.cha\\] Character " + std::to_string(chr.nID) + " Runel Stone Error"));
    }
    // A spare element of a party character gives it no stones, whatever its value.
    member.RunelElement = {0, -4, 0, 0, 0, 0, 0};
    WriteCharacters({member});
    EXPECT_EQ(Stones(*MakeManager().FindCharacter(2)), (std::vector<std::int16_t>{0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(CharacterLoad, RunelStonesOfTheBodyElementsAreTheValueTimes033Truncated)
{
    // Not a third: 9, 3 and 300 tell 0.33 from a division by 3.
    const std::int16_t values[] = {100, 7, 9, 300, 1000, 3};
    const std::int16_t expected[] = {33, 2, 2, 99, 330, 0};
    datagen::Character chr = TestCharacter(0);
    chr.BodyType = {1, 2, 3, 4, 5};
    std::vector<datagen::Character> characters;
    for (int i = 0; i < 6; ++i) {
        chr.nID = i;
        chr.RunelElement = {values[i], 0, 0, 0, 0, 0, 0};
        characters.push_back(chr);
    }
    WriteCharacters(characters);
    QXDataManager& dm = MakeManager();
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(dm.FindCharacter(i)->m_RunelStone[0], expected[i]) << values[i];
}

TEST_F(CharacterLoad, EveryPartyIdTakesTheThirdAndNoOtherDoes)
{
    std::vector<datagen::Character> characters;
    for (std::int32_t nID : {0, 1, 2, 3, 4, 5, 6, 7, 19, 20, 21}) {
        datagen::Character chr = TestCharacter(nID);
        chr.BodyType = {1, 0, 0, 0, 0};
        chr.RunelElement = {30, 0, 0, 0, 0, 0, 0};
        characters.push_back(chr);
    }
    WriteCharacters(characters);
    QXDataManager& dm = MakeManager();
    for (std::int32_t nID : {0, 1, 2, 3, 4, 5, 6, 20})
        EXPECT_EQ(dm.FindCharacter(nID)->m_RunelStone[0], 9) << nID;
    for (std::int32_t nID : {7, 19, 21})
        EXPECT_EQ(dm.FindCharacter(nID)->m_RunelStone[0], 15) << nID;
}

TEST_F(CharacterLoad, NegativeBodyTypeOfAPartyMemberIsACriticalError)
{
    // Fault mended: a party character's negative type was an assertion, not the file's own error.
    for (int nPart = 0; nPart < 5; ++nPart) {
        SCOPED_TRACE(nPart);
        datagen::Character chr = TestCharacter(4);
        chr.BodyType = {0, 0, 0, 0, 0};
        chr.BodyType[nPart] = -2;
        WriteCharacters({chr});
        EXPECT_EXIT(QXDataManager(), testing::ExitedWithCode(1),
                    CriticalBox("\\[CharData.0000.cha\\] Character 4 Element Type Error"));
    }
}

TEST_F(CharacterLoad, BodyTypeBeyondTheElementsIsACriticalError)
{
    // Fault mended: the battle indexes the element arrays with these types.
    datagen::Character chr = TestCharacter(30);
    chr.BodyType = {0, 0, 8, 0, 0};
    WriteCharacters({TestCharacter(1), chr});
    EXPECT_EXIT(QXDataManager(), testing::ExitedWithCode(1),
                CriticalBox("\\[CharData.0000.cha\\] Character 30 Element Type Error"));
    chr.BodyType = {0, -1, 0, 0, 0};
    WriteCharacters({chr});
    EXPECT_EXIT(QXDataManager(), testing::ExitedWithCode(1),
                CriticalBox("\\[CharData.0000.cha\\] Character 30 Element Type Error"));
}

// A wait count the battle can divide by, and a height class the field has an offset for.
TEST_F(CharacterLoad, WaitCountAndHeightClassOutOfRangeAreCriticalErrors)
{
    // Fault mended: both were taken as stored.
    ExpectRecordCases({
        {"wait count 0", [](datagen::Character& c) { c.nWTP = 0; }, "Wait Count Error \\(0\\)"},
        {"negative wait count", [](datagen::Character& c) { c.nWTP = -2; }, "Wait Count Error \\(-2\\)"},
        {"height class -1", [](datagen::Character& c) { c.Word[0] = -1; }, "Height Class Error \\(-1\\)"},
        {"height class 8", [](datagen::Character& c) { c.Word[0] = 8; }, "Height Class Error \\(8\\)"},
        {"wait count 1, height class 0",
         [](datagen::Character& c) {
             c.nWTP = 1;
             c.Word[0] = 0;
         },
         nullptr},
        {"height class 7",
         [](datagen::Character& c) {
             c.nWTP = 5;
             c.Word[0] = 7;
         },
         nullptr},
    });
}

// The values the battle and the interface take from a record: within their ranges as the record
// stands. An enemy of TestCharacter's values holds half of each element value as stones: 15 of its
// head's element, 6 of its breast's, 4 of its leg's; its abdomen and arm are bound to none.
TEST_F(CharacterLoad, ValuesTheBattleAndTheInterfaceCannotTakeAreCriticalErrors)
{
    // Fault mended: each was taken as stored, and the battle asserted on it, divided by it, or
    // showed it cut.
    ExpectRecordCases({
        {"drop type 6", [](datagen::Character& c) { c.byDropType = 6; }, "Drop Type Error \\(6\\)"},
        {"drop type 255", [](datagen::Character& c) { c.byDropType = 255; }, "Drop Type Error \\(255\\)"},
        {"drop type 5", [](datagen::Character& c) { c.byDropType = 5; }, nullptr},
        {"wait count 101", [](datagen::Character& c) { c.nWTP = 101; }, "Wait Count Error \\(101\\)"},
        {"wait count 100", [](datagen::Character& c) { c.nWTP = 100; }, nullptr},
        {"max TP -1", [](datagen::Character& c) { c.nMaxTP = -1; }, "Max TP Error \\(-1\\)"},
        {"max TP 10000", [](datagen::Character& c) { c.nMaxTP = 10000; }, "Max TP Error \\(10000\\)"},
        {"max TP 0 and 9995 of HP",
         [](datagen::Character& c) {
             c.nMaxTP = 0;
             c.nHPBase = 1993;  // (1993 + 6) x 5
         },
         nullptr},
        {"max HP 10000", [](datagen::Character& c) { c.nHPBase = 1994; }, "Stat Error"},
        {"HP base -6: max HP 0", [](datagen::Character& c) { c.nHPBase = -6; }, nullptr},
        {"HP base -7", [](datagen::Character& c) { c.nHPBase = -7; }, "Stat Error"},
        {"HP base below the word", [](datagen::Character& c) { c.nHPBase = INT32_MIN; }, "Stat Error"},
        {"strength 9999", [](datagen::Character& c) { c.nStr = 3333; }, nullptr},
        {"strength 10002", [](datagen::Character& c) { c.nStr = 3334; }, "Stat Error"},
        {"Str -1", [](datagen::Character& c) { c.nStr = -1; }, "Stat Error"},
        // A 32-bit product would wrap back into the range: (858993460 + 6) x 5 is 14 in the word.
        {"HP base that wraps", [](datagen::Character& c) { c.nHPBase = 858993458; }, "Stat Error"},
        // Magic power: Str 21 + 2 x (Int + 15).
        {"Int -25: magic power 1", [](datagen::Character& c) { c.nInt = -25; }, nullptr},
        {"Int -26: magic power -1", [](datagen::Character& c) { c.nInt = -26; }, "Stat Error"},
        {"AC -1", [](datagen::Character& c) { c.nAC = -1; }, "Stat Error"},
        {"armour 9998", [](datagen::Character& c) { c.nAC = 4999; }, nullptr},
        {"armour 10000", [](datagen::Character& c) { c.nAC = 5000; }, "Stat Error"},
        {"Dex 9995", [](datagen::Character& c) { c.nDex = 9995; }, nullptr},
        {"Dex 9996", [](datagen::Character& c) { c.nDex = 9996; }, "Stat Error"},
        {"Dex -4", [](datagen::Character& c) { c.nDex = -4; }, nullptr},
        {"Dex -5", [](datagen::Character& c) { c.nDex = -5; }, "Stat Error"},
        // Stones of an element that no body part holds count nowhere; bound, they count.
        {"10000 stones of an unbound element", [](datagen::Character& c) { c.RunelElement[5] = 20000; }, nullptr},
        {"10000 stones of the leg's element", [](datagen::Character& c) { c.RunelElement[6] = 20000; }, "Stat Error"},
        {"Apocalypse gauge -1", [](datagen::Character& c) { c.nApocalypseGauge = -1; },
         "Apocalypse Gauge Error \\(-1\\)"},
    });
}

TEST_F(CharacterLoad, ModelTableIsLoadedAndSearchedByKey)
{
    datagen::Character chr = TestCharacter(2);
    chr.nAdvModel = 12;
    WriteCharacters({chr});
    Write(datagen::MODEL_TABLE_FILE, 12, datagen::EncodeModelTable({{5, 500}, {6, 600}, {5, 555}}));
    QXDataManager& dm = MakeManager();

    const QXChrParam* pPrm = dm.FindCharacter(2);
    ASSERT_NE(pPrm->m_pAdvModel, nullptr);
    EXPECT_EQ(pPrm->m_pAdvModel->nModel, 3);
    EXPECT_EQ(pPrm->FindModel(6), 600);
    EXPECT_EQ(pPrm->FindModel(5), 500);
    EXPECT_EXIT(pPrm->FindModel(7), testing::ExitedWithCode(1), CriticalBox("Not found Model 7\n"));
}

TEST_F(CharacterLoad, EmptyModelTableHasNoPairs)
{
    WriteCharacters({});
    for (std::int32_t nCount : {0, -4}) {
        Write(datagen::MODEL_TABLE_FILE, 3, datagen::EncodeModelTable({}, nCount));
        QXDataManager& dm = MakeManager();
        QXAdvModelData* pModelData = dm.LoadModelTable(3);
        EXPECT_EQ(pModelData->nModel, nCount);
        EXPECT_EQ(pModelData->pModel, nullptr);
        QXChrParam prm{};
        prm.m_pAdvModel = pModelData;
        EXPECT_EQ(FailedAssertion([&] { prm.FindModel(1); }), "m_pAdvModel->pModel != NULL");
        dm.FreeModelTable(pModelData);
        prm.m_pAdvModel = nullptr;
        EXPECT_EQ(FailedAssertion([&] { prm.FindModel(1); }), "m_pAdvModel != NULL");
    }
}

TEST_F(CharacterLoad, ReplaceCopiesTheFieldsButKeepsTheListedModelTable)
{
    datagen::Character a = TestCharacter(1);
    a.nAdvModel = 1;
    datagen::Character b = TestCharacter(2);
    b.nAdvModel = 2;
    WriteCharacters({a, b});
    Write(datagen::MODEL_TABLE_FILE, 1, datagen::EncodeModelTable({{0, 10}}));
    Write(datagen::MODEL_TABLE_FILE, 2, datagen::EncodeModelTable({{0, 20}}));
    QXDataManager& dm = MakeManager();
    QXChrParam* pListed = dm.FindCharacter(1);
    QXAdvModelData* pOwn = pListed->m_pAdvModel;

    // A battle's copy that carries another record's table (or none) changes the stats only.
    QXChrParam copy = *dm.FindCharacter(2);
    copy.m_ID = 1;
    copy.m_CurHP = 5;
    copy.m_Str = 77;
    EXPECT_EQ(dm.ReplaceCharacter(1, &copy), pListed);
    EXPECT_EQ(pListed->m_pAdvModel, pOwn);
    EXPECT_EQ(pListed->FindModel(0), 10);
    EXPECT_EQ(pListed->m_Str, 77);
    EXPECT_EQ(pListed->m_CurHP, 5);
    EXPECT_EQ(pListed->m_MaxTP, 42);
    copy.m_pAdvModel = nullptr;
    dm.ReplaceCharacter(1, &copy);
    EXPECT_EQ(pListed->m_pAdvModel, pOwn);
    // Freeing the list frees each table once (the sanitizer sees a double free or a leak).
}

TEST_F(CharacterLoad, ReplacingAnUnlistedIdIsCritical)
{
    WriteCharacters({TestCharacter(1)});
    QXDataManager& dm = MakeManager();
    const QXChrParam copy = *dm.FindCharacter(1);
    EXPECT_EXIT(dm.ReplaceCharacter(44, &copy), testing::ExitedWithCode(1), CriticalBox("44 char key find failure"));
}

}  // namespace
