/*
 * Writes the data files a field test needs, fills the object manager's slots, and takes both
 * managers down again afterwards. SetUp stores one box figure under three model numbers and a
 * model table leading to two of them; a test then writes its levels and calls MakeDataManager,
 * whose characters name that same table. The tests share the globals g_pOM and g_pDM, so TearDown
 * has to undo what was set here before the base class finishes.
 */
#include "tests/QXAlpha/Field/Level/FieldStageTestSupport.h"

#include <algorithm>
#include <iterator>

#include "QXAlpha/Engine/ModelRes/QXObs3Obj.h"
#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "tools/datagen/lib/Base/DataGen.h"

namespace {

constexpr int32_t kAnim = 1;
constexpr int32_t kModelTable = 1;

datagen::ModelFile Figure()
{
    datagen::ModelFile file = datagen::BoxModel(5, -1);
    // Bit 2 of the corner index picks the height: corners 0 to 3 get z = 0 and 4 to 7 get z = 20.
    // Only z is replaced, x and y stay as BoxModel made them.
    for (int i = 0; i < 8; ++i)
        file.Box[i][2] = (i & 4) ? 20.0f : 0.0f;
    for (uint32_t nAct : {0u, 2u, 7u, 8u, 100u, 101u, 102u})
        file.Acts.push_back(PlainAct(nAct, kAnim, 2, 4, kActLength));
    return file;
}

}  // namespace

std::vector<datagen::Character> TestCharacters(int16_t a_nOddHeightClass)
{
    std::vector<datagen::Character> characters;
    for (int32_t nID : {0, 1, 2, 3, kOddChr}) {
        datagen::Character chr;
        chr.nID = nID;
        chr.strName = "Chr" + std::to_string(nID);
        // Must be the number SetUp writes the model table under, or the costumes lead to no
        // figure.
        chr.nAdvModel = kModelTable;
        chr.Word[0] = nID == kOddChr ? a_nOddHeightClass : 3;
        chr.Word[2] = -1;
        chr.Word[3] = -1;
        characters.push_back(chr);
    }
    return characters;
}

std::vector<datagen::Character> SavedCharacters()
{
    std::vector<datagen::Character> characters = TestCharacters();
    for (const int32_t nID : {4, 5, 6, 20}) {
        // The copy keeps the name Chr0 and only its id changes, so the ids run 0, 1, 2, 3, 9, 4,
        // 5, 6, 20, not in ascending order.
        characters.push_back(characters[0]);
        characters.back().nID = nID;
    }
    // What a save of them must hold to load again: the TP and HP a battle needs, and no face the
    // fixture lacks.
    for (datagen::Character& chr : characters) {
        chr.nMaxTP = 30;
        chr.nHPBase = 20;
        chr.nTalkFace = chr.nTurnFace = -1;
    }
    return characters;
}

void MakePartyOfOne(QXPartyData* a_pParty, int32_t a_nChrID)
{
    std::fill(std::begin(a_pParty->m_ActorID), std::end(a_pParty->m_ActorID), -1);
    std::fill(std::begin(a_pParty->m_BtlActor), std::end(a_pParty->m_BtlActor), -1);
    a_pParty->m_nActor = 1;
    a_pParty->m_ActorID[0] = a_nChrID;
    // These two hold places in m_ActorID, not character ids, so they are 0 whatever a_nChrID is.
    a_pParty->m_FldPlayActor = 0;
    a_pParty->m_BtlActor[0] = 0;
}

void FieldStageTest::SetUp()
{
    ModelObjTest::SetUp();
    g_pOM->InitObjSlotBrush(QXKIND_BRUSH, 4);
    g_pOM->InitObjSlotObs2(QXKIND_OBS2, 16);
    g_pOM->CreateTSlotBuffer(256, 256, 16, 16);
    g_pOM->CreateTSlotBuffer(256, 256, 64, 64);
    WriteAni(kAnim, SlideAni({0, 0}));
    const datagen::ModelFile figure = Figure();
    WriteModel(kFigureModel, figure);
    WriteModel(kFigureModel2, figure);
    WriteModel(kShadowModel, figure);
    datagen::WriteDataFile(Work(), datagen::MODEL_TABLE_FILE, kModelTable,
                           datagen::EncodeModelTable({{0, kFigureModel}, {kCostume2, kFigureModel2}}));
}

void FieldStageTest::TearDown()
{
    // The global is cleared only while it still points at this fixture's manager, and before the
    // reset, so it is not left dangling.
    if (m_pDM != nullptr && g_pDM == m_pDM.get())
        g_pDM = nullptr;
    m_pDM.reset();
    // GoogleTest runs TearDown even after a fatal failure in SetUp, so the object manager may be
    // missing.
    if (g_pOM != nullptr) {
        g_pOM->DestroyObjSlotObs2();
        g_pOM->ReleaseTSlotBuffers();
        g_pOM->DestroyObjSlotBrush();
    }
    ModelObjTest::TearDown();
}

void FieldStageTest::WriteLevel(int32_t a_nMap, const std::vector<datagen::SolidBlock>& a_Blocks)
{
    datagen::WriteBlockLevel(Work(), a_nMap, a_nMap, a_Blocks);
}

uint32_t FieldStageTest::ModelHolders(int32_t a_nModel) const
{
    uint32_t nHolders = 0;
    QXObjSlot<QXObs3Obj>* pTable = g_pOM->ObjSlotObs3();
    for (uint32_t i = 0; i < pTable->GetSlotCount(); ++i) {
        const auto nSlot = static_cast<int32_t>(i);
        // The reference count is tested first, so the key of an unused slot is not read.
        if (pTable->GetRef(nSlot) > 0 && pTable->SlotObj(nSlot)->nKey == a_nModel)
            nHolders += pTable->GetRef(nSlot);
    }
    return nHolders;
}

void FieldStageTest::MakeDataManager(const std::vector<datagen::Character>& a_Characters)
{
    datagen::WriteDataFile(Work(), datagen::CHAR_DATA_FILE, 0, datagen::EncodeCharacterFile(a_Characters));
    m_pDM = std::make_unique<QXDataManager>();
    g_pDM = m_pDM.get();
}
