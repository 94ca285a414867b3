/*
 * Party characters are saved into a fixed block and loaded back, with the block handled as raw
 * bytes in between. Tests change the live records, save them, and then either compare the bytes
 * with the data generator's own encoding or load them again and compare the records. Loading finds
 * each live record by its character id, so the characters have to exist in the manager first.
 * Crafted blocks and a renamed character cover the failing lookups.
 */
#include "tests/QXAlpha/Data/DataTestSupport.h"

#include "tests/support/AssertionText.h"
#include "tests/support/FileLayerTest.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>

namespace {

// Not in ascending order: 3 comes before 1, and 6 before 5. The block's bytes depend on this
// order, and so does index 5 meaning character 6 further down.
const std::int32_t kSaveOrder[] = {0, 3, 2, 1, 4, 6, 5, 20};

template <class T>
void Append(std::string& a_strOut, const char* a_szName, const T* a_pValues, size_t a_nCount)
{
    a_strOut += a_szName;
    // Types narrower than int are promoted by to_string, so small values print as numbers and not
    // as characters.
    for (size_t i = 0; i < a_nCount; ++i)
        a_strOut += " " + std::to_string(a_pValues[i]);
    a_strOut += "\n";
}

// Every member of a record, one a line, so that a difference reads plainly.
std::string Describe(const QXChrParam& a_Prm)
{
    std::string strOut = "m_Name " + std::string(a_Prm.m_Name) + "\n";
    // The members are listed by hand, so one added to the record must be added here as well, or a
    // difference in it goes unnoticed.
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
    // Only whether there is a table is shown, not its address or contents.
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
        // 20 comes first here but last in the save, so a block copied in table order would fail.
        // Character 40 is there to show that others are left alone.
        for (std::int32_t nID : {20, 0, 1, 2, 3, 4, 5, 6, 40}) {
            datagen::Character chr = TestCharacter(nID);
            // Play leaves this field alone, so it shows that loaded values are saved as well as
            // changed ones. Character 20 gets 30.
            chr.RunelElement = {static_cast<std::int16_t>(10 + nID), 0, 0, 0, 0, 0, 0};
            characters.push_back(chr);
        }
        WriteCharacters(characters);
        // The records are looked up straight after this, so the character table has to be written
        // before it.
        MakeManager();
    }

    // Every record changed as a game would change it, differently per character.
    void Play()
    {
        // Most values include the id, so that swapped records are noticed: character 20 gets a
        // maximum TP of 520 and an HP base of 620.
        for (std::int32_t nID : kSaveOrder) {
            QXChrParam* pPrm = m_pDM->FindCharacter(nID);
            pPrm->m_MaxTP = 500 + nID;
            pPrm->m_HPBase = 600 + nID;
            // Current TP and HP are set far below their maxima, so that the refill on loading can
            // be seen.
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

    // The block's bytes as a save file holds them.
    std::vector<std::uint8_t> Save() const
    {
        QXSaveCharacterBlock block;
        // A byte the save skipped would keep this pattern and spoil the comparison with the
        // encoded block.
        std::memset(&block, 0xA5, sizeof(block));  // every byte is written
        m_pDM->SaveCharacters(&block);
        const auto* p = reinterpret_cast<const std::uint8_t*>(&block);
        return {p, p + sizeof(block)};
    }
    void Load(const std::vector<std::uint8_t>& a_Bytes)
    {
        QXSaveCharacterBlock block;
        EXPECT_EQ(a_Bytes.size(), sizeof(block));
        // The smaller size keeps the copy inside both buffers even when the size check above has
        // failed, as that check does not stop the test.
        std::memcpy(&block, a_Bytes.data(), std::min(a_Bytes.size(), sizeof(block)));
        m_pDM->LoadCharacters(block);
    }
};

TEST_F(SaveBlock, BlockIsTheEightPartyRecordsInSaveOrder)
{
    Play();
    const std::vector<std::uint8_t> bytes = Save();
    ASSERT_EQ(bytes.size(), 2252u);

    // The writer's own encoding of the same records, field by field.
    std::vector<datagen::Character> expected;
    // Repeats the changes made in Play on fresh characters, so the two have to be kept in step.
    // Play's current TP and HP have no counterpart here.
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
        // The five body types are separate members in the live record but one array here; the leg
        // type is the last, index 4.
        chr.BodyType[4] = 6;
        chr.Ability[9] = 77;
        expected.push_back(chr);
    }
    EXPECT_EQ(bytes, datagen::EncodeSaveCharacters(expected));
}

TEST_F(SaveBlock, RoundTripRestoresTheRecordsWithCurrentTPAndHPFull)
{
    Play();
    const std::vector<std::uint8_t> bytes = Save();
    // After the save the game goes on, then the save is loaded back.
    QXChrParam saved[8];
    // Copied by value, because the live records are overwritten next.
    for (int i = 0; i < 8; ++i)
        saved[i] = *m_pDM->FindCharacter(kSaveOrder[i]);
    for (std::int32_t nID : kSaveOrder) {
        QXChrParam* pPrm = m_pDM->FindCharacter(nID);
        pPrm->m_MaxTP = 1;
        pPrm->m_Str = 2;
        pPrm->m_RunelStone[0] = 0;
        pPrm->m_Equip[3] = -1;
        // Above every maximum, as the largest are 520 and 620, so a load that left the current
        // values alone would be caught.
        pPrm->m_CurTP = 1000;
        pPrm->m_CurHP = 1000;
        std::strcpy(pPrm->m_Name, "Later");
    }
    m_pDM->FindCharacter(40)->m_Str = 3;
    Load(bytes);

    for (int i = 0; i < 8; ++i) {
        QXChrParam expected = saved[i];
        // The one intended difference from the saved state: current values come back equal to the
        // maxima, not as the 1 and 2 they had at the save.
        expected.m_CurTP = expected.m_MaxTP;
        expected.m_CurHP = expected.m_HPBase;
        const QXChrParam* pPrm = m_pDM->FindCharacter(kSaveOrder[i]);
        EXPECT_EQ(Describe(*pPrm), Describe(expected)) << kSaveOrder[i];
        // Checked against plain numbers too, 520 and 620 for character 20, so the test does not
        // rest only on values copied from the records.
        EXPECT_EQ(pPrm->m_CurTP, 500 + kSaveOrder[i]);
        EXPECT_EQ(pPrm->m_CurHP, 600 + kSaveOrder[i]);
    }
    EXPECT_EQ(m_pDM->FindCharacter(40)->m_Str, 3);  // not in the block
}

TEST_F(SaveBlock, ModelTableStaysAsLoadedWhateverTheSaveHolds)
{
    Play();
    // The model number is an ordinary saved field and comes back as 9, but loading does not fetch
    // a table for it: the pointer stays null as it was.
    m_pDM->FindCharacter(3)->m_nAdvModel = 9;
    Load(Save());
    EXPECT_EQ(m_pDM->FindCharacter(3)->m_nAdvModel, 9);
    EXPECT_EQ(m_pDM->FindCharacter(3)->m_pAdvModel, nullptr);
}

TEST_F(SaveBlock, MissingPartyCharacterFailsWhenSavingAndLoading)
{
    // Saving without character 6 fails "pPrm".
    m_pDM->FindCharacter(6)->m_ID = 16;
    EXPECT_EQ(FailedAssertion([&] { Save(); }), "pPrm");
    // Has to be looked up by the new id. It is put back so that the loads below fail for their own
    // reasons and not this one.
    m_pDM->FindCharacter(16)->m_ID = 6;

    // A block is taken only once the save's check found each record a listed party character's
    // (the save file's tests): anything else is a failed precondition.
    std::vector<datagen::Character> records;
    for (std::int32_t nID : kSaveOrder)
        records.push_back(TestCharacter(nID));
    // Index 5 is character 6 in save order. No character has id 77, so the lookup while loading
    // finds nothing.
    records[5].nID = 77;
    EXPECT_EQ(FailedAssertion([&] { Load(datagen::EncodeSaveCharacters(records)); }), "pPrm != NULL");
    // The id is made valid again, leaving the count as the only thing wrong in the next block.
    records[5].nID = kSaveOrder[5];
    // All eight records are passed but the block's count is 7, and LoadCharacters insists on the
    // exact number.
    EXPECT_EQ(FailedAssertion([&] { Load(datagen::EncodeSaveCharacters(records, 7)); }),
              "a_rBlock.nCount == QX_SAVE_CHARACTER_COUNT");
}

}  // namespace
