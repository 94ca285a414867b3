/*
 * Writes small data files, loads them and stands battle characters in a scene that tests advance
 * tick by tick. SetUp writes the animation, figure and model table; MakeTables adds the targeting,
 * ability and value files, then makes the data manager and the dealer. MakeChr needs that dealer,
 * so MakeTables has to come first. The dealer's remote object is the scene's root, and Run
 * processes the tree from there.
 */
#include "tests/QXAlpha/Battle/Actors/BattleChrTestSupport.h"

#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Tables/CharacterWriter.h"
#include "tools/datagen/lib/Tables/TableWriter.h"

namespace {

constexpr int32_t kAnim = 3;
constexpr int32_t kModelTable = 2;

}  // namespace

TestBtlDealer::TestBtlDealer() : QXDealer(nullptr, nullptr, -1), m_pRemote(std::make_unique<QXGameObj2>(nullptr, 9))
{
    m_pLevel = new QXBLevel(-1, this, m_pRemote.get(), QXOID_FLEVEL);
}

QXBChr* TestBtlDealer::FindActor(int32_t a_nSerial)
{
    // Serial 0 finds nobody, though the array has a slot for it. A valid serial whose slot was
    // never filled also gives null, as the array starts zeroed.
    if (a_nSerial < 1 || a_nSerial >= QX_BTL_MAX_ACTOR)
        return nullptr;
    return m_pActors[static_cast<size_t>(a_nSerial)];
}

void TestBtlDealer::Place(QXBChr* a_pChr, int32_t a_nSerial)
{
    // A serial outside the array throws here; a negative one turns into a huge index and throws
    // too. The pointer is used on the next line, so it must not be null.
    m_pActors.at(static_cast<size_t>(a_nSerial)) = a_pChr;
    a_pChr->SetSerial(a_nSerial);
}

datagen::Character BattleCharacter(int32_t a_nID)
{
    datagen::Character chr;
    chr.nID = a_nID;
    chr.strName = "Fighter" + std::to_string(a_nID);
    chr.nAdvModel = kModelTable;
    chr.Word[0] = 3;
    chr.nMaxTP = 30;
    chr.nHPBase = 100;
    chr.nStr = 10;
    chr.nAC = 5;
    chr.nInt = 12;
    chr.nDex = 60;
    chr.BodyType = {1, 2, 3, 4, 5};
    return chr;
}

void BattleChrTest::SetUp()
{
    BattleStageTest::SetUp();
    WriteAni(kAnim, SlideAni({0, 0}));
    datagen::ModelFile figure = datagen::BoxModel(5, -1);
    for (uint32_t nAct : {0u, 2u, 3u, 4u, 11u, 100u, 101u, 102u})
        figure.Acts.push_back(PlainAct(nAct, kAnim, 2, 4, 8));
    WriteModel(kBattleFigure, figure);
    datagen::WriteDataFile(Work(), datagen::MODEL_TABLE_FILE, kModelTable,
                           datagen::EncodeModelTable({{1, kBattleFigure}, {2, kBattleFigure}}));
}

void BattleChrTest::TearDown()
{
    // The dealer and its scene go before the base fixture takes down what it set up.
    m_pDealer.reset();
    BattleStageTest::TearDown();
}

void BattleChrTest::MakeTables(const std::vector<datagen::Character>& a_Characters, int32_t a_nOddType,
                               int32_t a_nUseTP, int32_t a_nDropSpread)
{
    std::vector<datagen::TargetRow> targets;
    std::vector<datagen::AbilityRow> abilities;
    for (int32_t nType : {0, 1, 2, 3, a_nOddType}) {
        datagen::TargetRow target;
        // Ids follow the position in the list: the third row gets target 102 and ability 3, and
        // the ability refers to its row by that id.
        target.nID = 100 + static_cast<int32_t>(targets.size());
        // Words numbered from the row's start: 3 type, 6 value, 7 second value, 8 effect script, 9
        // UseTP.
        target.Word[2] = nType;
        target.Word[5] = nType == 3 ? 50 : 150;
        target.Word[6] = 77;
        target.Word[7] = kAbilityScript;
        target.Word[8] = a_nUseTP;
        datagen::AbilityRow ability;
        ability.nID = 1 + static_cast<int32_t>(abilities.size());
        ability.strName = "Ability";
        ability.nTarget = target.nID;
        targets.push_back(target);
        abilities.push_back(ability);
    }
    datagen::WriteDataFile(Work(), datagen::TARGET_FILE, 0, datagen::EncodeTargetTable(targets));
    datagen::WriteDataFile(Work(), datagen::ABILITY_FILE, 0, datagen::EncodeAbilityTable(abilities));
    datagen::WriteDataFile(Work(), datagen::VALUE_FILE, 1,
                           datagen::EncodeValueTable({{38, kMinDamage},
                                                      {49, kDropTwo},
                                                      {50, kDropOne},
                                                      {51, kDropRare},
                                                      {52, a_nDropSpread},
                                                      {53, kDropFive},
                                                      {56, kApocalypseFull}}));
    MakeDataManager(a_Characters);
    m_pDM->ZDLQ_0();
    m_pDM->ZDLQ_1();
    m_pDM->ZDLQ_3();
    // On a repeated call the new dealer is built before the old one is destroyed, so references to
    // earlier characters must not be kept.
    m_pDealer = std::make_unique<TestBtlDealer>();
}

TestBChr& BattleChrTest::MakeChr(int32_t a_nChrID, int32_t a_nTeam, int32_t a_nSerial, ORVVector3 a_vAt)
{
    auto* pChr = new TestBChr(a_nTeam, a_nSerial, a_nChrID, m_pDealer.get(), m_pDealer->GetLevel());
    pChr->SetLocation(a_vAt.x, a_vAt.y, a_vAt.z);
    // Brings the tree up to date with the location just set, without waiting for a first tick.
    pChr->TransformTree();
    m_pDealer->Place(pChr, a_nSerial);
    return *pChr;
}

void BattleChrTest::Run(int a_nTicks)
{
    for (int i = 0; i < a_nTicks; ++i)
        m_pDealer->GetRemote()->ProcessTree();
}
