#include "tests/QXAlpha/Data/DataTestSupport.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "QXAlpha/Data/QXFrameData.h"
#include "QXAlpha/Data/QXGameRule.h"
#include "platform/win32/Win32Text.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Demo/DemoBattle.h"
#include "tools/datagen/lib/Demo/DemoCharacters.h"
#include "tools/datagen/lib/Demo/DemoField.h"
#include "tools/datagen/lib/Demo/DemoModels.h"
#include "tools/datagen/lib/Media/BgrWriter.h"
#include "tools/datagen/lib/Tables/ScreenLayout.h"
#include "tools/datagen/lib/Tables/ScreenWriter.h"

namespace {

using DemoData = DataTest;

// Whether a stored name (code page 949) reads in the game's language: double-byte characters, with
// blanks between words, and no letter or digit of the Latin alphabet.
bool IsKoreanName(std::string_view a_strCp949)
{
    bool bCharacter = false;
    for (const char c : a_strCp949) {
        if (c == ' ')
            continue;
        if (static_cast<unsigned char>(c) < 0x80)
            return false;
        bCharacter = true;
    }
    return bCharacter;
}

// The demo character of the id.
datagen::Character& CharacterOf(std::vector<datagen::Character>& a_rCharacters, std::int32_t a_nID)
{
    const auto it = std::find_if(a_rCharacters.begin(), a_rCharacters.end(),
                                 [a_nID](const datagen::Character& a_rChr) { return a_rChr.nID == a_nID; });
    return a_rCharacters.at(static_cast<size_t>(it - a_rCharacters.begin()));
}

// The bytes of a numbered data file of the written set; empty when it is missing.
std::vector<char> FileBytes(const std::filesystem::path& a_Root, const char* a_szFormat, int a_nNumber)
{
    std::ifstream file(datagen::DataFilePath(a_Root, a_szFormat, a_nNumber), std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TEST_F(DemoData, LoadsAsTheStartUpLoadsIt)
{
    datagen::WriteDemoData(Root());
    QXDataManager& dm = MakeManager();
    // A new game the saves take: each character a save holds is there and within the rule.
    LoadGameData();

    for (std::int32_t nID : QX_SAVE_CHARACTER_IDS) {
        ASSERT_NE(dm.FindCharacter(nID), nullptr) << nID;
        EXPECT_EQ(QXFindChrFault(*dm.FindCharacter(nID)), QXCHR_USABLE) << nID;
    }
    for (int i = 0; i < dm.m_PartyData.m_nActor; ++i)
        EXPECT_NE(dm.FindCharacter(dm.m_PartyData.GetMember(i)), nullptr);
    EXPECT_GT(dm.m_PartyData.m_nActor, 0);
    EXPECT_NE(dm.FindCharacter(dm.m_PartyData.GetFieldPlayer()), nullptr);
    EXPECT_GT(dm.m_PartyData.CountBattleMembers(), 0);
    EXPECT_GE(dm.m_nTarget, 1);
    EXPECT_GE(dm.m_nAbility, 1);
    EXPECT_GE(dm.m_nItem, 1);
    EXPECT_GE(dm.m_nSingi, 1);
    EXPECT_GE(dm.m_nParticle, 1);
    // Every constant the game asks for; a missing one would end the game.
    std::vector<std::int32_t> keys = {29};
    for (std::int32_t nKey = 35; nKey <= 53; ++nKey)
        keys.push_back(nKey);
    for (std::int32_t nKey = 56; nKey <= 61; ++nKey)
        keys.push_back(nKey);
    for (std::int32_t nKey : keys) {
        bool bFound = false;
        for (int i = 0; i < dm.m_nValue; ++i)
            bFound = bFound || dm.m_pValue[i].nKey == nKey;
        EXPECT_TRUE(bFound) << nKey;
    }
    EXPECT_EQ(dm.GetValue(42), 110);  // shown as version 1.10
    EXPECT_EQ(dm.GetValue(29), 1);    // with the letter a
}

// A data set whose new game no save could be written of is refused before a game starts: once
// the tables are there, each character a save holds is asked of the rule a save is checked by, and
// the first that fails it is the data set's critical error, naming the character and the fault.
TEST_F(DemoData, ANewGameNoSaveCouldBeWrittenOfIsTheDataSetsError)
{
    using Characters = std::vector<datagen::Character>;
    using Abilities = std::vector<datagen::AbilityRow>;
    struct Case {
        const char* szWhat;
        void (*pBreak)(Characters&, Abilities&);
        const char* szMessage;
    };
    const Case cases[] = {
        {"an ability without its targeting row",
         [](Characters&, Abilities& a_rAbilities) { a_rAbilities[datagen::DEMO_ABILITY_STRIKE].nTarget = 9999; },
         "Character 0 Ability Error"},
        {"a face the data set has not",
         [](Characters& a_rChrs, Abilities&) { CharacterOf(a_rChrs, 2).nTalkFace = 9999; }, "Character 2 Face Error"},
        {"a Singi without a row", [](Characters& a_rChrs, Abilities&) { CharacterOf(a_rChrs, 5).nSingi = 77; },
         "Character 5 Singi Error"},
        {"a character a save holds missing",
         [](Characters& a_rChrs, Abilities&) {
             std::erase_if(a_rChrs, [](const datagen::Character& a_rChr) { return a_rChr.nID == 20; });
         },
         "Character 20 Not Found"},
    };
    datagen::WriteDemoData(Root());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szWhat);
        Characters characters = datagen::DemoCharacters();
        Abilities abilities = datagen::DemoAbilities();
        c.pBreak(characters, abilities);
        Write(datagen::CHAR_DATA_FILE, 0, datagen::EncodeCharacterFile(characters));
        Write(datagen::ABILITY_FILE, 0, datagen::EncodeAbilityTable(abilities));
        MakeManager();
        EXPECT_EXIT(LoadGameData(), testing::ExitedWithCode(1),
                    CriticalBox(std::string("\\[CharData.0000.cha\\] ") + c.szMessage));
    }
}

// The names the screens show (the members' on the battle's bars, the abilities' in their list, the
// equipment's and the Singi's on the status screen) are Korean words, as everything else the game
// shows is.
TEST_F(DemoData, NamesItsCharactersAbilitiesItemsAndSingiInTheGamesLanguage)
{
    datagen::WriteDemoData(Root());
    QXDataManager& dm = MakeManager();
    LoadAbilityTable();
    LoadItemTable();
    dm.LoadSingiTable();
    std::vector<std::int32_t> characters(std::begin(QX_SAVE_CHARACTER_IDS), std::end(QX_SAVE_CHARACTER_IDS));
    characters.push_back(datagen::DEMO_ENEMY_ID);
    for (const std::int32_t nID : characters) {
        const QXChrParam* pChr = dm.FindCharacter(nID);
        ASSERT_NE(pChr, nullptr) << nID;
        EXPECT_TRUE(IsKoreanName(pChr->m_Name)) << "character " << nID << ": " << Cp949ToUtf8(pChr->m_Name);
    }
    ASSERT_GE(dm.m_nAbility, 1);
    for (int i = 0; i < dm.m_nAbility; ++i) {
        const QXAbilityData& ability = dm.m_pAbility[i];
        const std::string_view strName(ability.szName, strnlen(ability.szName, sizeof(ability.szName)));
        EXPECT_TRUE(IsKoreanName(strName)) << "ability " << ability.nID << ": " << Cp949ToUtf8(strName);
    }
    ASSERT_GE(dm.m_nItem, 1);
    for (int i = 0; i < dm.m_nItem; ++i)
        EXPECT_TRUE(IsKoreanName(dm.m_pItem[i].szName))
            << "item " << dm.m_pItem[i].nID << ": " << Cp949ToUtf8(dm.m_pItem[i].szName);
    ASSERT_GE(dm.m_nSingi, 1);
    for (int i = 0; i < dm.m_nSingi; ++i)
        EXPECT_TRUE(IsKoreanName(dm.m_pSingi[i].szName)) << "Singi " << i << ": " << Cp949ToUtf8(dm.m_pSingi[i].szName);
}

// Every party character looks its own: its field figure, its battle figure, its face in the
// status screen, its face in the battle and its portrait are its alone, each file there and none
// the same as another character's.
TEST_F(DemoData, EachPartyCharacterHasItsOwnFiguresFacesAndPortrait)
{
    datagen::WriteDemoData(Root());
    QXDataManager& dm = MakeManager();
    struct Look {
        const char* pWhat;
        const char* pFile;
        int32_t (*pNumber)(const QXChrParam&);
    };
    const Look looks[] = {
        {"field figure", datagen::MODEL_FILE, [](const QXChrParam& a_rChr) { return a_rChr.FindModel(0); }},
        {"battle figure", datagen::MODEL_FILE, [](const QXChrParam& a_rChr) { return a_rChr.FindModel(1); }},
        {"status face", datagen::FRAME_DATA_FILE, [](const QXChrParam& a_rChr) { return int32_t{a_rChr.m_TalkFace}; }},
        {"portrait", datagen::BGR_FILE, [](const QXChrParam& a_rChr) { return int32_t{a_rChr.m_TalkFace}; }},
        {"battle face", datagen::FRAME_DATA_FILE, [](const QXChrParam& a_rChr) { return int32_t{a_rChr.m_TurnFace}; }},
    };
    for (const Look& look : looks) {
        SCOPED_TRACE(look.pWhat);
        std::map<std::vector<char>, int32_t> owners;
        for (const int32_t nID : datagen::DEMO_PARTY_CHARACTERS) {
            const QXChrParam* pChr = dm.FindCharacter(nID);
            ASSERT_NE(pChr, nullptr) << nID;
            const int32_t nNumber = look.pNumber(*pChr);
            const std::vector<char> bytes = FileBytes(Root(), look.pFile, nNumber);
            ASSERT_FALSE(bytes.empty()) << "character " << nID << ": file " << nNumber;
            const auto [it, bNew] = owners.emplace(bytes, nID);
            EXPECT_TRUE(bNew) << "characters " << it->second << " and " << nID << " share file " << nNumber;
        }
    }
}

// The saves an earlier release of the game wrote name, for every party character, model table 1
// and face 720 (its talk face, a screen on the status screen and a picture beside its lines, and
// its turn face, a screen in the battle), and no footstep files; their records name abilities 0 to
// 2, items 0 to 3 and Singi 0. The data set keeps each, so that such a save loads and its
// characters draw.
TEST_F(DemoData, HoldsEveryLookAndRowAnEarlierReleasesSavesName)
{
    constexpr int32_t kModelTable = 1;
    constexpr int32_t kFace = 720;
    datagen::WriteDemoData(Root());
    QXDataManager& dm = MakeManager();
    LoadTargetTable();
    LoadAbilityTable();
    LoadItemTable();
    dm.LoadSingiTable();

    // The costumes a character wears: 0 in the field, 1 and 2 in a battle.
    QXAdvModelData* pTable = dm.LoadModelTable(kModelTable);
    ASSERT_NE(pTable, nullptr);
    for (const int32_t nCostume : {0, 1, 2}) {
        const QXAdvModelPair* pBegin = pTable->pModel;
        const QXAdvModelPair* pEnd = pBegin + pTable->nModel;
        const QXAdvModelPair* pPair =
            std::find_if(pBegin, pEnd, [nCostume](const QXAdvModelPair& a_rPair) { return a_rPair.nKey == nCostume; });
        ASSERT_NE(pPair, pEnd) << "costume " << nCostume;
        EXPECT_FALSE(FileBytes(Root(), datagen::MODEL_FILE, pPair->nModel).empty())
            << "costume " << nCostume << ": model " << pPair->nModel;
    }
    dm.FreeModelTable(pTable);

    // The face's screen and every picture it shows; the portrait of the same number.
    ASSERT_FALSE(FileBytes(Root(), datagen::FRAME_DATA_FILE, kFace).empty());
    QXFrameData face;
    face.Load(kFace);
    int nPictures = 0;
    for (const QXFrameDecoration& deco : face.GetLayout()->Deco) {
        if (deco.byUsed != 1 || deco.nWord[5] != datagen::SCREEN_PICTURE)
            continue;
        ++nPictures;
        EXPECT_FALSE(FileBytes(Root(), datagen::BGR_FILE, deco.nWord[6]).empty()) << "picture " << deco.nWord[6];
    }
    EXPECT_GT(nPictures, 0);
    EXPECT_FALSE(FileBytes(Root(), datagen::BGR_FILE, kFace).empty());

    for (const int32_t nAbility : {0, 1, 2}) {
        const QXAbilityData* pAbility = dm.FindAbility(nAbility);
        ASSERT_NE(pAbility, nullptr) << nAbility;
        EXPECT_NE(dm.FindTarget(pAbility->nTarget), nullptr) << nAbility;
    }
    for (const int32_t nItem : {0, 1, 2, 3})
        EXPECT_NE(dm.FindItem(nItem), nullptr) << nItem;
    EXPECT_NE(dm.FindSingi(0), nullptr);
}

// An enemy has neither a combo nor a gauge: it strikes with rows of its own, none of those the
// party's abilities lead to (the party's blow, the blows its combo links to, the full gauge's blow),
// each with neither links nor a gauge's blow.
TEST_F(DemoData, TheEnemyStrikesWithRowsOfItsOwnWithoutLinksOrGauge)
{
    datagen::WriteDemoData(Root());
    QXDataManager& dm = MakeManager();
    LoadTargetTable();
    LoadAbilityTable();
    // The combo's links, as the battle reads them from the row's data bytes.
    const auto Links = [](const QXAbilityData& a_rAbility) {
        std::array<std::int32_t, QX_ABILITY_BYTES / sizeof(std::int32_t)> links{};
        std::memcpy(links.data(), a_rAbility.byData, sizeof(links));
        return links;
    };

    // The party's rows: those its characters have and every row these lead to.
    std::set<std::int32_t> party;
    std::vector<std::int32_t> next;
    for (const std::int32_t nID : datagen::DEMO_PARTY_CHARACTERS) {
        const QXChrParam* pChr = dm.FindCharacter(nID);
        ASSERT_NE(pChr, nullptr) << nID;
        next.insert(next.end(), std::begin(pChr->m_Ability), std::end(pChr->m_Ability));
    }
    while (!next.empty()) {
        const std::int32_t nAbility = next.back();
        next.pop_back();
        if (nAbility == -1 || !party.insert(nAbility).second)
            continue;
        const QXAbilityData* pAbility = dm.FindAbility(nAbility);
        ASSERT_NE(pAbility, nullptr) << nAbility;
        for (const std::int32_t nLink : Links(*pAbility))
            next.push_back(nLink);
        next.push_back(pAbility->ApocalypseAbility);
    }
    EXPECT_EQ(party.count(datagen::DEMO_ABILITY_PERFECT), 1u) << "the combo's links are followed";
    EXPECT_EQ(party.count(datagen::DEMO_ABILITY_FINISHER), 1u) << "the gauge's blow is followed";

    const QXChrParam* pEnemy = dm.FindCharacter(datagen::DEMO_ENEMY_ID);
    ASSERT_NE(pEnemy, nullptr);
    int nRows = 0;
    for (const std::int32_t nAbility : pEnemy->m_Ability) {
        if (nAbility == -1)
            continue;
        SCOPED_TRACE("ability " + std::to_string(nAbility));
        ++nRows;
        const QXAbilityData* pAbility = dm.FindAbility(nAbility);
        ASSERT_NE(pAbility, nullptr);
        EXPECT_NE(dm.FindTarget(pAbility->nTarget), nullptr);
        EXPECT_EQ(party.count(nAbility), 0u) << "a row of the party's";
        for (const std::int32_t nLink : Links(*pAbility))
            EXPECT_EQ(nLink, -1);
        EXPECT_EQ(pAbility->ApocalypseAbility, -1);
    }
    EXPECT_GT(nRows, 0);
}

}  // namespace
