#include "tests/QXAlpha/Data/DataTestSupport.h"

#include "tests/support/AssertionText.h"
#include "tests/support/FileLayerTest.h"
#include "tools/datagen/lib/Field/WalkWriter.h"
#include "tools/datagen/lib/Tables/ScreenWriter.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>

namespace {

const std::int32_t kSaveOrder[] = {0, 3, 2, 1, 4, 6, 5, 20};

template <class T>
void Append(std::string& a_strOut, const char* a_szName, const T* a_pValues, size_t a_nCount)
{
    a_strOut += a_szName;
    for (size_t i = 0; i < a_nCount; ++i)
        a_strOut += " " + std::to_string(a_pValues[i]);
    a_strOut += "\n";
}

// Every member of a record, one a line, so that a difference reads plainly.
std::string Describe(const QXChrParam& a_Prm)
{
    std::string strOut = "m_Name " + std::string(a_Prm.m_Name) + "\n";
    const std::int32_t ints[] = {a_Prm.m_ID,    a_Prm.m_MaxTP,  a_Prm.m_WTP,   a_Prm.m_HPBase, a_Prm.m_ApocalypseGauge,
                                 a_Prm.m_Str,   a_Prm.m_AC,     a_Prm.m_Int,   a_Prm.m_Dex,    a_Prm.m_Stat8,
                                 a_Prm.m_Stat9, a_Prm.m_Stat10, a_Prm.m_CurTP, a_Prm.m_CurHP,  a_Prm.m_DropType};
    Append(strOut, "ints", ints, std::size(ints));
    const std::int16_t shorts[] = {a_Prm.m_nAux,        a_Prm.m_nAdvModel,   a_Prm.m_TalkFace,       a_Prm.m_TurnFace,
                                   a_Prm.m_Word2,       a_Prm.m_MaterialKey, a_Prm.m_NewMaterialKey, a_Prm.m_Word3,
                                   a_Prm.m_Word4,       a_Prm.m_Singi,       a_Prm.m_HeadType,       a_Prm.m_BreastType,
                                   a_Prm.m_AbdomenType, a_Prm.m_ArmType,     a_Prm.m_LegType};
    Append(strOut, "shorts", shorts, std::size(shorts));
    Append(strOut, "m_Word", a_Prm.m_Word, std::size(a_Prm.m_Word));
    Append(strOut, "m_Bytes", a_Prm.m_Bytes, std::size(a_Prm.m_Bytes));
    Append(strOut, "m_RunelElement", a_Prm.m_RunelElement, std::size(a_Prm.m_RunelElement));
    Append(strOut, "m_RunelStone", a_Prm.m_RunelStone, std::size(a_Prm.m_RunelStone));
    Append(strOut, "m_Ability", a_Prm.m_Ability, std::size(a_Prm.m_Ability));
    Append(strOut, "m_Equip", a_Prm.m_Equip, std::size(a_Prm.m_Equip));
    strOut += a_Prm.m_pAdvModel == nullptr ? "no model table\n" : "model table\n";
    return strOut;
}

class SaveBlock : public DataTest {
protected:
    // The eight party characters (in another order than the save's) and an enemy.
    void SetUp() override
    {
        DataTest::SetUp();
        std::vector<datagen::Character> characters;
        for (std::int32_t nID : {20, 0, 1, 2, 3, 4, 5, 6, 40}) {
            datagen::Character chr = TestCharacter(nID);
            chr.RunelElement = {static_cast<std::int16_t>(10 + nID), 0, 0, 0, 0, 0, 0};
            characters.push_back(chr);
        }
        WriteCharacters(characters);
        MakeManager();
    }

    // Every record changed as a game would change it, differently per character.
    void Play()
    {
        for (std::int32_t nID : kSaveOrder) {
            QXChrParam* pPrm = m_pDM->FindCharacter(nID);
            pPrm->m_MaxTP = 500 + nID;
            pPrm->m_HPBase = 600 + nID;
            pPrm->m_CurTP = 1;
            pPrm->m_CurHP = 2;
            pPrm->m_Str = 700 + nID;
            pPrm->m_RunelStone[0] = static_cast<std::int16_t>(3 + nID);
            pPrm->m_Equip[3] = 900 + nID;
            pPrm->m_Word[4] = static_cast<std::int16_t>(-nID);
            pPrm->m_nAux = static_cast<std::int16_t>(nID * 3);
            pPrm->m_NewMaterialKey = static_cast<std::int16_t>(nID + 1);
            pPrm->m_LegType = 6;
            pPrm->m_Ability[9] = 77;
            std::snprintf(pPrm->m_Name, sizeof(pPrm->m_Name), "Saved %d", nID);
        }
    }

    std::filesystem::path SavePath() const { return Root() / "QX01.sav"; }

    // Closed however the call ends.
    using File = std::unique_ptr<CFILE, decltype(&Cfclose)>;
    static File Open(const char* a_szName, const char* a_szMode) { return File(Cfopen(a_szName, a_szMode), Cfclose); }

    void Save() { m_pDM->SaveCharacters(Open("QX01.sav", "wb").get()); }
    void Load() { m_pDM->LoadCharacters(Open("QX01.sav", "rb").get()); }
};

TEST_F(SaveBlock, BlockIsTheEightPartyRecordsInSaveOrder)
{
    Play();
    Save();
    const std::vector<std::uint8_t> bytes = ReadFileBytes(SavePath());
    ASSERT_EQ(bytes.size(), 2252u);

    // The writer's own encoding of the same records, field by field.
    std::vector<datagen::Character> expected;
    for (std::int32_t nID : kSaveOrder) {
        datagen::Character chr = TestCharacter(nID);
        chr.strName = "Saved " + std::to_string(nID);
        chr.RunelElement = {static_cast<std::int16_t>(10 + nID), 0, 0, 0, 0, 0, 0};
        chr.nMaxTP = 500 + nID;
        chr.nHPBase = 600 + nID;
        chr.nStr = 700 + nID;
        chr.RunelStone = {static_cast<std::int16_t>(3 + nID), 0, 0, 0, 0, 0, 0};
        chr.Equip[3] = 900 + nID;
        chr.Word[4] = static_cast<std::int16_t>(-nID);
        chr.nAux = static_cast<std::int16_t>(nID * 3);
        chr.nNewMaterialKey = static_cast<std::int16_t>(nID + 1);
        chr.BodyType[4] = 6;
        chr.Ability[9] = 77;
        expected.push_back(chr);
    }
    EXPECT_EQ(bytes, datagen::EncodeSaveCharacters(expected));
}

TEST_F(SaveBlock, RoundTripRestoresTheRecordsWithCurrentTPAndHPFull)
{
    Play();
    Save();
    // After the save the game goes on, then the save is loaded back.
    QXChrParam saved[8];
    for (int i = 0; i < 8; ++i)
        saved[i] = *m_pDM->FindCharacter(kSaveOrder[i]);
    for (std::int32_t nID : kSaveOrder) {
        QXChrParam* pPrm = m_pDM->FindCharacter(nID);
        pPrm->m_MaxTP = 1;
        pPrm->m_Str = 2;
        pPrm->m_RunelStone[0] = 0;
        pPrm->m_Equip[3] = -1;
        pPrm->m_CurTP = 1000;
        pPrm->m_CurHP = 1000;
        std::strcpy(pPrm->m_Name, "Later");
    }
    m_pDM->FindCharacter(40)->m_Str = 3;
    Load();

    for (int i = 0; i < 8; ++i) {
        QXChrParam expected = saved[i];
        expected.m_CurTP = expected.m_MaxTP;
        expected.m_CurHP = expected.m_HPBase;
        const QXChrParam* pPrm = m_pDM->FindCharacter(kSaveOrder[i]);
        EXPECT_EQ(Describe(*pPrm), Describe(expected)) << kSaveOrder[i];
        EXPECT_EQ(pPrm->m_CurTP, 500 + kSaveOrder[i]);
        EXPECT_EQ(pPrm->m_CurHP, 600 + kSaveOrder[i]);
    }
    EXPECT_EQ(m_pDM->FindCharacter(40)->m_Str, 3);  // not in the block
}

TEST_F(SaveBlock, ModelTableStaysAsLoadedWhateverTheSaveHolds)
{
    Play();
    m_pDM->FindCharacter(3)->m_nAdvModel = 9;
    Save();
    Load();
    EXPECT_EQ(m_pDM->FindCharacter(3)->m_nAdvModel, 9);
    EXPECT_EQ(m_pDM->FindCharacter(3)->m_pAdvModel, nullptr);
}

TEST_F(SaveBlock, MissingPartyCharacterFailsWhenSavingAndIsTheFilesErrorWhenLoading)
{
    // Saving without character 6 fails "pPrm".
    m_pDM->FindCharacter(6)->m_ID = 16;
    EXPECT_EQ(FailedAssertion([&] { m_pDM->SaveCharacters(Open("QX02.sav", "wb").get()); }), "pPrm");
    m_pDM->FindCharacter(16)->m_ID = 6;

    // Fault mended: a record whose id is not listed was an assertion, not the save file's error.
    std::vector<datagen::Character> records;
    for (std::int32_t nID : kSaveOrder)
        records.push_back(TestCharacter(nID));
    records[5].nID = 77;
    datagen::WriteFileBytes(SavePath(), datagen::EncodeSaveCharacters(records));
    EXPECT_EXIT(Load(), testing::ExitedWithCode(1), CriticalBox("\\[QX01.sav\\] Character 77 Not Found"));
}

TEST_F(SaveBlock, DamagedBlockIsRejectedBeforeAnyRecordChanges)
{
    // Fault mended: the count and the body-part types were trusted, and the types later index
    // the element arrays.
    struct Case {
        std::int32_t nCount;
        int nRecord;  // the record given a bad type, or -1
        int nPart;    // head 0 to leg 4
        std::int16_t nType;
        const char* szMessage;
    };
    const Case cases[] = {
        {9, -1, 0, 0, "\\[QX01.sav\\] Character Count Error \\(9\\)"},
        {7, -1, 0, 0, "\\[QX01.sav\\] Character Count Error \\(7\\)"},
        {-8, -1, 0, 0, "\\[QX01.sav\\] Character Count Error \\(-8\\)"},
        {8, 7, 1, 8, "\\[QX01.sav\\] Character 20 Element Type Error"},
        {8, 2, 4, -1, "\\[QX01.sav\\] Character 2 Element Type Error"},
    };
    for (const Case& c : cases) {
        std::vector<datagen::Character> records;
        for (std::int32_t nID : kSaveOrder)
            records.push_back(TestCharacter(nID));
        if (c.nRecord >= 0)
            records[c.nRecord].BodyType[c.nPart] = c.nType;
        datagen::WriteFileBytes(SavePath(), datagen::EncodeSaveCharacters(records, c.nCount));
        EXPECT_EXIT(Load(), testing::ExitedWithCode(1), CriticalBox(c.szMessage)) << c.szMessage;
    }
}

TEST_F(SaveBlock, WaitCountAndHeightClassAreCheckedBeforeAnyRecordChanges)
{
    // Fault mended: a save could bring back what the character file may not hold.
    struct Case {
        std::int32_t nWTP;
        std::int16_t nHeight;
        const char* szMessage;
    };
    const Case cases[] = {
        {0, 0, "\\[QX01.sav\\] Character 4 Wait Count Error \\(0\\)"},
        {-7, 0, "\\[QX01.sav\\] Character 4 Wait Count Error \\(-7\\)"},
        {3, 8, "\\[QX01.sav\\] Character 4 Height Class Error \\(8\\)"},
        {3, -1, "\\[QX01.sav\\] Character 4 Height Class Error \\(-1\\)"},
    };
    for (const Case& c : cases) {
        std::vector<datagen::Character> records;
        for (std::int32_t nID : kSaveOrder)
            records.push_back(TestCharacter(nID));
        records[4].nWTP = c.nWTP;  // character 4
        records[4].Word[0] = c.nHeight;
        datagen::WriteFileBytes(SavePath(), datagen::EncodeSaveCharacters(records));
        EXPECT_EXIT(Load(), testing::ExitedWithCode(1), CriticalBox(c.szMessage)) << c.szMessage;
    }
}

TEST_F(SaveBlock, RecordsTheGameCannotPlayAreCheckedBeforeAnyRecordChanges)
{
    // Fault mended: the battle asserted on these (the stones' getter, the strength, a negative
    // max TP when the turn refills it).
    struct Case {
        void (*pChange)(datagen::Character&);
        const char* szMessage;
    };
    const Case cases[] = {
        {[](datagen::Character& c) { c.RunelStone[3] = -1; }, "\\[QX01.sav\\] Character 4 Runel Stone Error"},
        {[](datagen::Character& c) { c.nStr = INT32_MIN; }, "\\[QX01.sav\\] Character 4 Stat Error"},
        {[](datagen::Character& c) { c.nMaxTP = -1; }, "\\[QX01.sav\\] Character 4 Max TP Error \\(-1\\)"},
        {[](datagen::Character& c) { c.RunelStone[1] = 32767; }, "\\[QX01.sav\\] Character 4 Stat Error"},
    };
    for (const Case& c : cases) {
        std::vector<datagen::Character> records;
        for (std::int32_t nID : kSaveOrder)
            records.push_back(TestCharacter(nID));
        c.pChange(records[4]);  // character 4
        datagen::WriteFileBytes(SavePath(), datagen::EncodeSaveCharacters(records));
        EXPECT_EXIT(Load(), testing::ExitedWithCode(1), CriticalBox(c.szMessage)) << c.szMessage;
    }
}

// The data manager's check of a record against what it names, with the rows and files of
// TestCharacter's names: abilities 71 and 72 and their targeting rows, items 81 and 82, Singi 66,
// screens 31 and 32 for its faces, footstep files 42 and 43, and a full Apocalypse gauge of 7.
class NamedRows : public SaveBlock {
protected:
    void SetUp() override
    {
        SaveBlock::SetUp();
        datagen::TargetRow target;
        target.nID = 5;
        Write(datagen::TARGET_FILE, 0, datagen::EncodeTargetTable({target}));
        datagen::AbilityRow ability;
        ability.nID = 71;
        ability.nTarget = 5;
        datagen::AbilityRow untargeted = ability;  // its targeting row is missing
        untargeted.nID = 72;
        untargeted.nTarget = 6;
        datagen::AbilityRow other = ability;
        other.nID = 73;
        Write(datagen::ABILITY_FILE, 0, datagen::EncodeAbilityTable({ability, untargeted, other}));
        datagen::ItemRow item;
        item.nID = 81;
        datagen::ItemRow other2 = item;
        other2.nID = 82;
        Write(datagen::ITEM_FILE, 0, datagen::EncodeItemTable({item, other2}));
        Write(datagen::VALUE_FILE, 1, datagen::EncodeValueTable({{QX_VALUE_FULL_GAUGE, 7}}));
        datagen::SingiRow singi;
        singi.nID = 66;
        Write(datagen::SINGI_FILE, 0, datagen::EncodeSingiTable({singi}));
        for (const int nScreen : {31, 32})
            Write(datagen::FRAME_DATA_FILE, nScreen, datagen::EncodeFrameData({}));
        for (const int nWalk : {42, 43})
            Write(datagen::WALK_FILE, nWalk, datagen::EncodeWalkFile({}));
        m_pDM->ZDLQ_0();
        m_pDM->ZDLQ_1();
        m_pDM->ZDLQ_2();
        m_pDM->ZDLQ_3();
        m_pDM->LoadSingiTable();
    }

    // A listed record with everything it names in place.
    QXChrParam Record() const
    {
        QXChrParam prm = *m_pDM->FindCharacter(4);
        prm.m_Ability[1] = 73;
        return prm;
    }
};

TEST_F(NamedRows, ARecordNamesRowsAndFilesTheGameHasOrNone)
{
    // Fault mended: the battle asserted on an ability without its rows, the menu and the field
    // ended the game on a face or a footstep file the game lacks, unequipping an item without its
    // row ended it too, and a gauge above full ended the battle.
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
             p.m_ApocalypseGauge = 0;
         },
         QXCHR_USABLE},
        {"an ability without a row", [](QXChrParam& p) { p.m_Ability[9] = 74; }, QXCHR_ABILITY},
        {"an ability below none", [](QXChrParam& p) { p.m_Ability[2] = -2; }, QXCHR_ABILITY},
        {"an ability without its targeting row", [](QXChrParam& p) { p.m_Ability[1] = 72; }, QXCHR_ABILITY},
        {"an item without a row", [](QXChrParam& p) { p.m_Equip[3] = 99999; }, QXCHR_EQUIPMENT},
        {"a Singi without a row", [](QXChrParam& p) { p.m_Singi = 67; }, QXCHR_SINGI},
        {"a talk face without a screen", [](QXChrParam& p) { p.m_TalkFace = 33; }, QXCHR_FACE},
        {"a turn face without a screen", [](QXChrParam& p) { p.m_TurnFace = -2; }, QXCHR_FACE},
        {"a footstep file the game lacks", [](QXChrParam& p) { p.m_Word[QX_CHAR_WORD_WALK + 1] = 44; },
         QXCHR_FOOTSTEPS},
        {"a full gauge", [](QXChrParam& p) { p.m_ApocalypseGauge = 7; }, QXCHR_USABLE},
        {"a gauge above full", [](QXChrParam& p) { p.m_ApocalypseGauge = 8; }, QXCHR_APOCALYPSE},
        {"its own rule first", [](QXChrParam& p) { p.m_RunelStone[0] = -1; }, QXCHR_RUNEL_STONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        QXChrParam prm = Record();
        c.pChange(prm);
        EXPECT_EQ(m_pDM->CheckCharacter(prm), c.fault);
    }
}

TEST_F(NamedRows, ABlockIsTheEightPartyCharactersEachOnceThatTheGameCanPlay)
{
    // Fault mended: a save's block was taken whatever its records named.
    for (std::int32_t nID : kSaveOrder)
        m_pDM->FindCharacter(nID)->m_Ability[1] = 73;
    Save();
    const std::vector<std::uint8_t> good = ReadFileBytes(SavePath());
    EXPECT_TRUE(m_pDM->CheckCharacterBlock(good.data(), good.size()));
    struct Case {
        const char* szName;
        size_t nOffset;  // in the block
        std::int32_t nValue;
    };
    constexpr size_t kRecord4 = 4 + 4 * 281;
    const Case cases[] = {
        {"another count", 0, 9},
        {"a character the game lacks", kRecord4, 77},
        {"an enemy in a party character's place", kRecord4, 40},
        {"a party character twice", kRecord4, 6},
        {"an ability without a row", kRecord4 + 211 + 4 * 5, 74},
        {"negative max TP", kRecord4 + 107, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        std::vector<std::uint8_t> bytes = good;
        std::memcpy(bytes.data() + c.nOffset, &c.nValue, sizeof(c.nValue));
        EXPECT_FALSE(m_pDM->CheckCharacterBlock(bytes.data(), bytes.size()));
    }
}

TEST_F(SaveBlock, ShortBlockIsCritical)
{
    Save();
    std::vector<std::uint8_t> bytes = ReadFileBytes(SavePath());
    bytes.resize(bytes.size() - 1);
    datagen::WriteFileBytes(SavePath(), bytes);
    EXPECT_EXIT(Load(), testing::ExitedWithCode(1), CriticalBox("\\[QX01.sav\\] File Read Error"));
}

}  // namespace
