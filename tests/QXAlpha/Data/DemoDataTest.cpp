#include "tests/QXAlpha/Data/DataTestSupport.h"

#include "tools/datagen/lib/Base/DataGen.h"

namespace {

using DemoData = DataTest;

TEST_F(DemoData, LoadsAsTheStartUpLoadsIt)
{
    datagen::WriteDemoData(Root());
    QXDataManager& dm = MakeManager();
    dm.LoadParty();
    LoadTargetTable();
    LoadAbilityTable();
    LoadItemTable();
    LoadValueTable();
    dm.LoadParticleTable();
    dm.LoadSingiTable();

    for (std::int32_t nID : QX_SAVE_CHARACTER_IDS)
        EXPECT_NE(dm.FindCharacter(nID), nullptr) << nID;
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

}  // namespace
