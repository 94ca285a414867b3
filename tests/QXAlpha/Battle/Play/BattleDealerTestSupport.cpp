#include "tests/QXAlpha/Battle/Play/BattleDealerTestSupport.h"

namespace {

constexpr int32_t kMap = 3;

}  // namespace

TestBattleDealer::TestBattleDealer() : QXBtlDealer(nullptr, nullptr, -1)
{
    m_pRemote = std::make_unique<QXGameObj2>(nullptr, 9);
    m_nActors = QX_BTL_MAX_ACTOR;
}

void TestBattleDealer::Place(QXBChr* a_pChr, int32_t a_nSerial)
{
    m_pActors[a_nSerial] = a_pChr;
    if (a_pChr != nullptr)
        a_pChr->SetSerial(a_nSerial);
}

void BattleDealerTest::TearDown()
{
    m_pBattle.reset();
    BattleChrTest::TearDown();
}

void BattleDealerTest::MakeBattle(const std::vector<datagen::Character>& a_Characters,
                                  const std::vector<datagen::SolidBlock>& a_Blocks)
{
    MakeTables(a_Characters);
    if (!a_Blocks.empty())
        WriteLevel(kMap, a_Blocks);
    m_pBattle = std::make_unique<TestBattleDealer>();
    m_pBLevel = new CountingBLevel(a_Blocks.empty() ? -1 : kMap, m_pBattle.get(), m_pBattle->GetRemote(), QXOID_FLEVEL);
    m_pBattle->SetLevel(m_pBLevel);
}

TestBChr& BattleDealerTest::AddChr(int32_t a_nChrID, int32_t a_nTeam, int32_t a_nSerial, ORVVector3 a_vAt)
{
    auto* pChr = new TestBChr(a_nTeam, a_nSerial, a_nChrID, m_pBattle.get(), m_pBLevel);
    pChr->SetLocation(a_vAt.x, a_vAt.y, a_vAt.z);
    pChr->TransformTree();
    m_pBattle->Place(pChr, a_nSerial);
    return *pChr;
}

void BattleDealerTest::RunScene(int a_nTicks)
{
    for (int i = 0; i < a_nTicks; ++i)
        m_pBattle->GetRemote()->ProcessTree();
}
