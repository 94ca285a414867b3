/*
 * Sets up a small generated world in which a single event command can be run call by call. SetUp
 * writes the data files, loads the tables and puts up the global switch object. A test then has to
 * call Build before Start, Call, RunOut or Tick, because those four work on the event object that
 * Build leaves in m_pEvent. Start takes a slot and gives the command its first call, Call and
 * RunOut repeat it without moving the clock, and Tick runs the whole event object and its timers.
 */
#include "tests/QXAlpha/Field/Events/FieldEventTestSupport.h"

#include <algorithm>
#include <iterator>

#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Engine/Startup/QXEngine.h"
#include "tools/datagen/lib/Media/FontGenerator.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Field/FieldWriter.h"
#include "tools/datagen/lib/Field/PlayBookWriter.h"
#include "tools/datagen/lib/Tables/PlanWriter.h"
#include "tools/datagen/lib/Tables/ScreenWriter.h"

void FieldEventTest::SetUp()
{
    FieldMenuTest::SetUp();
    // The test characters and character 20, the other party character the party commands take.
    std::vector<datagen::Character> characters = TestCharacters();
    // A copy of the first test character; only the id tells the two apart.
    characters.push_back(characters.front());
    characters.back().nID = 20;
    MakeDataManager(characters);
    datagen::AbilityRow ability;
    ability.nID = 9000;
    datagen::ItemRow item;
    item.nID = 9000;
    LoadTables({ability}, {item});
    datagen::SingiRow singi;
    singi.nID = 9000;
    LoadSingi({singi});
    datagen::WriteDataFile(Work(), datagen::PLAY_BOOK_FILE, 0, datagen::EncodePlayBook({}));
    m_pGlobal = std::make_unique<QXEvent>(nullptr, nullptr, 6);
    m_pGlobal->Create(2000, 0, 0);
    g_pEvent = m_pGlobal.get();
}

void FieldEventTest::TearDown()
{
    // The dealer goes first, while g_pEvent still points to a live object. The pointer is then
    // cleared before that object is freed, and the base class tears down last, as it was set up
    // first.
    m_pDealer.reset();
    g_pEvent = nullptr;
    m_pGlobal.reset();
    FieldMenuTest::TearDown();
}

QXFldEvent* FieldEventTest::Build(const std::string& a_strPlans, bool a_bActors)
{
    datagen::FieldDesc field;
    datagen::FieldObject far;
    far.nID = kFarObj;
    far.Pos = {100, 0, 30};
    datagen::FieldObject side;
    side.nID = kSideObj;
    side.Pos = {0, 50, 0};
    field.Objects = {far, side};
    datagen::FieldRegion region;
    region.nID = kRegion;
    region.Corner = datagen::FieldBox({-20, -20, 0}, {20, 20, 100});
    field.Regions = {region};
    for (const int32_t nActor : {kActor1, kActor2}) {
        datagen::FieldActor actor;
        actor.nActorID = nActor;
        actor.nCharID = nActor - 1;
        // Actor 1 stands at the origin, inside the region box, and actor 2 at y = -40, outside its
        // -20 to 20 span, so the two start on different sides of the region's edge.
        actor.Pos = {0, nActor == kActor1 ? 0.0f : -40.0f, 0};
        field.Actors.push_back(actor);
    }
    field.Plans = datagen::AssemblePlans(a_strPlans);
    // The file has to exist before LoadField(kEventField) below, which loads the field by the same
    // number.
    datagen::WriteDataFile(Work(), datagen::FIELD_FILE, kEventField, datagen::EncodeField(field));

    m_pDealer = std::make_unique<MenuFldDealer>(-1);
    m_pEvent = m_pDealer->MakeEvent();
    m_pDealer->LoadField(kEventField);
    m_pDealer->MakeActorSlots();
    m_pDealer->MakeMenu();
    if (a_bActors) {
        m_pDealer->CreateActor(kActor1);
        m_pDealer->CreateActor(kActor2);
        // No ground under them: they stay where the commands put them.
        Chr(kActor1)->DisableGravity();
        Chr(kActor2)->DisableGravity();
    }
    m_pEvent->StartTimer(0);
    return m_pEvent;
}

void FieldEventTest::Tick(int a_nTicks)
{
    for (int i = 0; i < a_nTicks; ++i) {
        // The event object runs before the timers step, so commands in this tick do not yet see
        // this tick's timer step.
        m_pEvent->Process();
        m_pEvent->TickTimers();
    }
}

int FieldEventTest::Start(int32_t a_nCode, const std::vector<int32_t>& a_Words)
{
    auto pCommand = std::make_unique<QXEventCommand>();
    *pCommand = QXEventCommand{};
    pCommand->nKind = a_nCode;
    // At most 14 words are taken and further ones are dropped. Words that are not given keep the
    // value of a fresh record.
    for (size_t i = 0; i < a_Words.size() && i < 14; ++i)
        pCommand->nParam[i] = a_Words[i];
    const int nSlot = m_pEvent->AllocObject(a_nCode, 0, pCommand->nParam);
    // AllocObject was handed a pointer into this record, so the record is kept for the fixture's
    // lifetime. Moving the unique_ptr does not move the record itself, so that pointer stays good.
    m_Commands.push_back(std::move(pCommand));
    m_pEvent->RunObject(nSlot);
    return nSlot;
}

int FieldEventTest::Call(int a_nSlot)
{
    m_pEvent->RunObject(a_nSlot);
    return IsLive(a_nSlot) ? 1 : 0;
}

int FieldEventTest::RunOut(int a_nSlot, int a_nLimit)
{
    int nCalls = 0;
    // A command that already ended in Start gives 0. A result equal to a_nLimit does not tell
    // whether the command ended on the last call, so check IsLive when that matters.
    while (IsLive(a_nSlot) && nCalls < a_nLimit) {
        Call(a_nSlot);
        ++nCalls;
    }
    return nCalls;
}

void FieldEventTest::MakePlayable(QXChrParam* a_pPrm)
{
    a_pPrm->m_MaxTP = 30;
    a_pPrm->m_HPBase = 20;
    a_pPrm->m_WTP = 3;
    a_pPrm->m_Str = a_pPrm->m_AC = a_pPrm->m_Int = a_pPrm->m_Dex = 0;
    a_pPrm->m_TalkFace = a_pPrm->m_TurnFace = -1;
    a_pPrm->m_Singi = -1;
    std::fill(std::begin(a_pPrm->m_Ability), std::end(a_pPrm->m_Ability), -1);
    std::fill(std::begin(a_pPrm->m_Equip), std::end(a_pPrm->m_Equip), -1);
}

void FieldEventTest::LoadSingi(const std::vector<datagen::SingiRow>& a_Rows)
{
    datagen::WriteDataFile(Work(), datagen::SINGI_FILE, 0, datagen::EncodeSingiTable(a_Rows));
    // Frees only what is loaded, so the same function serves the set-up and a later swap by a
    // test.
    if (m_pDM->m_pSingi != nullptr)
        m_pDM->FreeSingiTable();
    m_pDM->LoadSingiTable();
}

void FieldEventTest::LoadTables(const std::vector<datagen::AbilityRow>& a_Abilities,
                                const std::vector<datagen::ItemRow>& a_Items)
{
    datagen::WriteDataFile(Work(), datagen::TARGET_FILE, 0, datagen::EncodeTargetTable({datagen::TargetRow{}}));
    datagen::WriteDataFile(Work(), datagen::ABILITY_FILE, 0, datagen::EncodeAbilityTable(a_Abilities));
    datagen::WriteDataFile(Work(), datagen::ITEM_FILE, 0, datagen::EncodeItemTable(a_Items));
    // The three tables are replaced as a set here, so the targeting table's pointer stands for all
    // of them.
    if (m_pDM->m_pTarget != nullptr) {
        m_pDM->FreeTargetTable();
        m_pDM->FreeAbilityTable();
        m_pDM->FreeItemTable();
    }
    m_pDM->ZDLQ_0();
    m_pDM->ZDLQ_1();
    m_pDM->ZDLQ_2();
}
