/*
 * Builds the dealer and characters for field character tests. Each character is created with the
 * dealer's level as parent, so a dealer must exist first, and Run advances the dealer's whole
 * scene tree.
 */
#include "tests/QXAlpha/Field/Actors/FieldChrTestSupport.h"

void FieldChrTest::SetUp()
{
    FieldStageTest::SetUp();
    MakeDataManager(TestCharacters());
}

void FieldChrTest::TearDown()
{
    m_pDealer.reset();
    FieldStageTest::TearDown();
}

TestFldDealer& FieldChrTest::MakeDealer(const std::vector<datagen::SolidBlock>& a_Blocks)
{
    if (a_Blocks.empty()) {
        m_pDealer = std::make_unique<TestFldDealer>(-1);
        return *m_pDealer;
    }
    WriteLevel(kMap, a_Blocks);
    m_pDealer = std::make_unique<TestFldDealer>(kMap);
    return *m_pDealer;
}

TestChr& FieldChrTest::MakeChr(float a_fX, float a_fY, float a_fZ, int32_t a_nChrID)
{
    // Tests that need blocks call MakeDealer first, or they get no ground.
    if (m_pDealer == nullptr)
        MakeDealer();
    auto* pChr = new TestChr(m_pDealer.get(), a_nChrID, m_pDealer->GetLevel());
    pChr->SetLocation(a_fX, a_fY, a_fZ);
    pChr->TransformTree();
    return *pChr;
}

void FieldChrTest::Run(int a_nTicks)
{
    for (int i = 0; i < a_nTicks; ++i)
        m_pDealer->GetRemote()->ProcessTree();
}
