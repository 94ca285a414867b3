// The field dealer's set-up pieces: the player at its actor record or at a pending field link,
// the characters of the actor records, the actor slots, the run-time objects of the object records
// with their box switches, and the field's fog.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <memory>

#include "QXAlpha/Engine/Actors/QXObserver.h"
#include "QXAlpha/Engine/Events/QXEvent.h"
#include "QXAlpha/Engine/Models/QXVObs3Obj.h"
#include "QXAlpha/Engine/Startup/QXEngine.h"
#include "QXAlpha/Field/Play/QXStageSetUp.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "tests/QXAlpha/Field/Level/FieldStageTestSupport.h"
#include "tests/QXAlpha/Field/Play/TestFldDealer.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Field/FieldWriter.h"
#include "tools/datagen/lib/Field/PlayBookWriter.h"
#include "tools/datagen/lib/Tables/ScreenWriter.h"

namespace {

constexpr int32_t kField = 21;
// Actor records: actor 4 (character 0) and actor 6 (character 2, the field player), actor 8
// (character 2 again) made at start.
constexpr int32_t kPlayerChr = 2;
constexpr int32_t kPlayerActor = 6;
// Object records: the link point 30, its direction object 31.
constexpr int32_t kLinkObj = 30;
constexpr int32_t kDirectionObj = 31;

// a_nStart goes into Block[1], the flag by which a record asks for its character at start.
// CreatePlayActor does not act on it: the slot of actor 8 is still empty after that call.
datagen::FieldActor Actor(int32_t a_nActorID, int32_t a_nChrID, datagen::FieldVec3 a_Pos, int16_t a_nStart)
{
    datagen::FieldActor actor;
    actor.nActorID = a_nActorID;
    actor.nCharID = a_nChrID;
    actor.Pos = a_Pos;
    actor.Block[1] = a_nStart;
    return actor;
}

// Every object shares one model file, and Block keeps its defaults. A test that wants a box sets
// Block[1] itself, as that is where a box names its switch.
datagen::FieldObject Object(int32_t a_nID, int32_t a_nKind, datagen::FieldVec3 a_Pos)
{
    datagen::FieldObject obj;
    obj.nID = a_nID;
    obj.nFileID = kFigureModel;
    obj.nKind = a_nKind;
    obj.Pos = a_Pos;
    return obj;
}

// The field is described in m_Field, which a test may change before Load writes it to disk and has
// a dealer read it back. A change made after Load reaches no dealer until Load is called again.
// The switches belong to the fixture's event object, so they outlive a dealer and carry over from
// one Load to the next.
class FieldSetUpTest : public FieldStageTest {
protected:
    void SetUp() override
    {
        FieldStageTest::SetUp();
        MakeDataManager(TestCharacters());
        datagen::WriteDataFile(Work(), datagen::PLAY_BOOK_FILE, 0, datagen::EncodePlayBook({}));
        m_pEvent = std::make_unique<QXEvent>(nullptr, nullptr, 6);
        m_pEvent->Create(2000, 150, 10);
        // The global only borrows the object; m_pEvent owns it.
        g_pEvent = m_pEvent.get();
        m_Field.Actors = {Actor(4, 0, {10, 10, 0}, 0), Actor(kPlayerActor, kPlayerChr, {40, 20, 0}, 0),
                          Actor(8, kPlayerChr, {70, 20, 0}, 1)};
        m_Field.Objects = {Object(kLinkObj, 5, {100, 100, 0}), Object(kDirectionObj, 5, {100, 300, 0})};
    }
    void TearDown() override
    {
        // The dealer goes first, while the event object and the stage are still there. The global
        // is cleared before its object is freed, so it never points at a dead one.
        m_pDealer.reset();
        g_pEvent = nullptr;
        m_pEvent.reset();
        FieldStageTest::TearDown();
    }

    // A dealer on the field as described, with empty slots, whose party walks with kPlayerChr.
    TestFldDealer& Load()
    {
        // Each call overwrites the same field file. The new dealer is built before the old one is
        // destroyed by the assignment, and every reference or character taken from the old one is
        // dead from then on.
        datagen::WriteDataFile(Work(), datagen::FIELD_FILE, kField, datagen::EncodeField(m_Field));
        m_pDealer = std::make_unique<TestFldDealer>(-1);
        m_pDealer->LoadField(kField);
        m_pDealer->MakeActorSlots();
        QXPartyData& party = m_pDealer->GetParty();
        party.m_nActor = 2;
        party.m_ActorID[0] = 0;
        party.m_ActorID[1] = kPlayerChr;
        // An index into m_ActorID, not a character id: 1 picks the second member, character 2.
        party.m_FldPlayActor = 1;
        return *m_pDealer;
    }
    // Returns a reference, so tests both read and set switches through it. The index is not
    // checked.
    int32_t& Switch(int32_t a_nIndex) { return m_pEvent->m_pSwitch[a_nIndex]; }
    // Switch 5 says that a link is pending, 6 holds the id of the object to stand at and 7 the id
    // of the object to face. Call it before CreatePlayActor, which takes the link and clears
    // switch 5.
    void PendLink(int32_t a_nLink, int32_t a_nDirection)
    {
        Switch(5) = 1;
        Switch(6) = a_nLink;
        Switch(7) = a_nDirection;
    }

    datagen::FieldDesc m_Field;
    std::unique_ptr<QXEvent> m_pEvent;
    std::unique_ptr<TestFldDealer> m_pDealer;
};

void ExpectAt(const QXFChr* a_pChr, float a_fX, float a_fY)
{
    // A failed ASSERT leaves only this helper, not the test that called it, so a caller that uses
    // the pointer afterwards still holds null.
    ASSERT_NE(a_pChr, nullptr);
    EXPECT_FLOAT_EQ(a_pChr->GetLocation().x, a_fX);
    EXPECT_FLOAT_EQ(a_pChr->GetLocation().y, a_fY);
}

TEST_F(FieldSetUpTest, PlayerTakesTheSlotOfTheFirstRecordOfItsCharacterAndStandsThere)
{
    TestFldDealer& dealer = Load();
    dealer.CreatePlayActor();
    QXFChr* pPlayer = dealer.GetPlayActor();
    ExpectAt(pPlayer, 40, 20);
    EXPECT_EQ(pPlayer->GetActorID(), kPlayerActor);
    EXPECT_EQ(pPlayer->GetActionKind(), QXFCA_STAND);
    // Slots follow the order of the records, not the actor ids. Character 2 is in records 1 and 2
    // (actors 6 and 8); the first of them wins, and the others stay empty.
    EXPECT_EQ(dealer.GetActorSlot(1), pPlayer);
    EXPECT_EQ(dealer.GetActorSlot(0), nullptr);
    EXPECT_EQ(dealer.GetActorSlot(2), nullptr);
}

TEST_F(FieldSetUpTest, PendingLinkPutsThePlayerAtTheLinkFacingTheDirectionObject)
{
    TestFldDealer& dealer = Load();
    PendLink(kLinkObj, kDirectionObj);
    dealer.CreatePlayActor();
    QXFChr* pPlayer = dealer.GetPlayActor();
    ExpectAt(pPlayer, 100, 100);
    // Only the pending flag is used up; the link's id stays in its switch.
    EXPECT_EQ(Switch(5), 0);
    EXPECT_EQ(Switch(6), kLinkObj);
    // The direction object lies straight along +y from the link.
    EXPECT_NEAR(pPlayer->GetDirection().x, 0.0f, 1e-4f);
    // From (100, 100) to (100, 300) is (0, 200), which at length one is (0, 1).
    EXPECT_NEAR(pPlayer->GetDirection().y, 1.0f, 1e-4f);
}

TEST_F(FieldSetUpTest, LinkWithoutItsDirectionObjectWarnsAndKeepsTheFacing)
{
    TestFldDealer& dealer = Load();
    PendLink(kLinkObj, 77);
    MessageBoxRecorder boxes;
    dealer.CreatePlayActor();
    ExpectAt(dealer.GetPlayActor(), 100, 100);
    ASSERT_EQ(RecordedBoxes().size(), 1u);
    // The warning names the missing direction object, 77, though the link object itself was found
    // and used.
    EXPECT_NE(RecordedBoxes()[0].strText.find("Field 21, Link 77"), std::string::npos);

    // A copy, since the second Load below destroys this dealer and its player.
    const ORVVector3 vFacing = dealer.GetPlayActor()->GetDirection();

    // The same character without a link faces the same way.
    Switch(5) = 0;
    TestFldDealer& other = Load();
    other.CreatePlayActor();
    EXPECT_FLOAT_EQ(vFacing.x, other.GetPlayActor()->GetDirection().x);
    EXPECT_FLOAT_EQ(vFacing.y, other.GetPlayActor()->GetDirection().y);
}

TEST_F(FieldSetUpTest, MissingLinkObjectEndsTheGame)
{
    TestFldDealer& dealer = Load();
    PendLink(55, kDirectionObj);
    // The stage runs threads: the child must start afresh.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // In this style the child runs the test again from its start, so Load and PendLink happen
    // there too. The text is looked for in the child's stderr, and the recorder is made inside the
    // block so that it works in the child.
    EXPECT_EXIT(
        {
            MessageBoxRecorder boxes(IDOK, true);
            dealer.CreatePlayActor();
        },
        testing::ExitedWithCode(1), "Field 21, Link 55");
}

TEST_F(FieldSetUpTest, PlayerWithoutARecordIgnoresAPendingLink)
{
    // Only character 0 has a record, so the player's character 2 finds none: it is still made, but
    // with actor id -1 and no slot, and the link stays pending.
    m_Field.Actors = {Actor(4, 0, {10, 10, 0}, 0)};
    TestFldDealer& dealer = Load();
    PendLink(kLinkObj, kDirectionObj);
    dealer.CreatePlayActor();
    QXFChr* pPlayer = dealer.GetPlayActor();
    ASSERT_NE(pPlayer, nullptr);
    EXPECT_EQ(pPlayer->GetActorID(), -1);
    EXPECT_EQ(Switch(5), 1);
    EXPECT_NE(pPlayer->GetLocation().x, 100.0f);
    EXPECT_EQ(dealer.GetActorSlot(0), nullptr);
}

TEST_F(FieldSetUpTest, CreateActorFillsAnEmptySlotOnceAndDeleteActorEmptiesIt)
{
    TestFldDealer& dealer = Load();
    dealer.CreateActor(8);
    QXFChr* pChr = dealer.GetActorSlot(2);
    ExpectAt(pChr, 70, 20);
    EXPECT_EQ(pChr->GetActorID(), 8);
    dealer.CreateActor(8);
    // The same pointer shows that the second call kept the character instead of making another in
    // its place.
    EXPECT_EQ(dealer.GetActorSlot(2), pChr);
    // The qualified name calls the base class's own version, whatever the test dealer overrides.
    // pChr must not be used after this.
    dealer.QXFldDealer::DeleteActor(8);
    EXPECT_EQ(dealer.GetActorSlot(2), nullptr);
    dealer.QXFldDealer::DeleteActor(8);
    EXPECT_EQ(dealer.GetActorSlot(2), nullptr);
}

TEST_F(FieldSetUpTest, FieldWithoutActorRecordsHasOneEmptySlot)
{
    m_Field.Actors.clear();
    TestFldDealer& dealer = Load();
    ASSERT_EQ(dealer.GetActorSlotCount(), 1);
    EXPECT_EQ(dealer.GetActorSlot(0), nullptr);
}

TEST_F(FieldSetUpTest, CompassTargetIsTheKindFourObjectElseFarAway)
{
    TestFldDealer& dealer = Load();
    dealer.CreateFieldObjects();
    // The two default objects are of kind 5, so no target is found and the far value stands.
    EXPECT_FLOAT_EQ(dealer.CompassTarget().y, 1e8f);
    m_Field.Objects.push_back(Object(40, 4, {5, 6, 7}));
    TestFldDealer& other = Load();
    other.CreateFieldObjects();
    EXPECT_FLOAT_EQ(other.CompassTarget().x, 5);
    EXPECT_FLOAT_EQ(other.CompassTarget().y, 6);
    EXPECT_FLOAT_EQ(other.CompassTarget().z, 7);
}

// A box whose switch holds the value shows the act and leaves the switch as given.
struct BoxCase {
    int32_t nSwitch;
    int32_t nAct;
    // Equals nSwitch except for 2, which becomes 3 as the box is shown open.
    int32_t nAfter;
};

class BoxSwitchTest : public FieldSetUpTest, public testing::WithParamInterface<BoxCase> {};

TEST_P(BoxSwitchTest, OpenedBoxesStayOpen)
{
    const BoxCase& c = GetParam();
    datagen::FieldObject box = Object(50, 6, {0, 50, 0});
    box.Block[1] = 120;
    m_Field.Objects.push_back(box);
    TestFldDealer& dealer = Load();
    // Set before CreateFieldObjects, which reads the switch to choose the box's act and may change
    // it.
    Switch(120) = c.nSwitch;
    dealer.CreateFieldObjects();
    auto* pBox = static_cast<QXFActiveObj*>(dealer.FindActiveObject(50));
    ASSERT_NE(pBox, nullptr);
    EXPECT_EQ(pBox->m_ID, QXOID_FBOXOBJ);
    EXPECT_EQ(pBox->m_pVObj->GetAct(), c.nAct);
    EXPECT_EQ(Switch(120), c.nAfter);
}

// 1 and 4 are boxes whose item the play tick hands over: closed at start.
INSTANTIATE_TEST_SUITE_P(States, BoxSwitchTest,
                         testing::Values(BoxCase{0, 0, 0}, BoxCase{1, 0, 1}, BoxCase{2, kActOpen, 3},
                                         BoxCase{3, kActOpen, 3}, BoxCase{4, 0, 4}));

TEST_F(FieldSetUpTest, BoxNamingASwitchOutsideTheBlockEndsTheGame)
{
    datagen::FieldObject box = Object(50, 7, {0, 50, 0});
    // SetUp makes 2000 switches, 0 to 1999, so this is the first index outside them. The box is of
    // kind 7 here, and the rule holds for it as well.
    box.Block[1] = 2000;
    m_Field.Objects.push_back(box);
    TestFldDealer& dealer = Load();
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            MessageBoxRecorder boxes(IDOK, true);
            dealer.CreateFieldObjects();
        },
        testing::ExitedWithCode(1), "box 50 names switch 2000");
}

TEST_F(FieldSetUpTest, WanderingCharactersAndBoxesAreListedInFileOrder)
{
    m_Field.Objects.push_back(Object(60, 3, {0, 0, 0}));
    m_Field.Objects.push_back(Object(61, 6, {20, 0, 0}));
    TestFldDealer& dealer = Load();
    dealer.CreateFieldObjects();
    // The field holds four objects, but the two of kind 5 are not listed.
    ASSERT_EQ(dealer.ActiveObjects().GetCount(), 2);
    EXPECT_EQ(dealer.FindActiveObject(60)->m_ID, QXOID_FNPC);
    EXPECT_EQ(dealer.FindActiveObject(61)->m_ID, QXOID_FBOXOBJ);
}

TEST_F(FieldSetUpTest, FogOfClass39FromTheColourTableAndNoFogBelowZero)
{
    std::array<datagen::ColorEntry, 8> colors{};
    colors[0].Color = {128, 64, 32};
    colors[1].Color = {255, 255, 255};
    datagen::WriteDataFile(Work(), datagen::WINDI_DATA_FILE, 5, datagen::EncodeWinDiData(colors));
    m_Field.nFogColor = 5;
    m_Field.nFogDensity = 39;
    TestFldDealer& dealer = Load();
    // Drops the calls made so far, as the whole list is compared below.
    m_Orvel.ClearCalls();
    dealer.ApplyFog();
    using L = RecordingOrvel;
    // The colour is entry 0 of the table divided by 256, not 255: 128, 64 and 32 give exactly 0.5,
    // 0.25 and 0.125.
    const float fColor[4] = {0.5f, 0.25f, 0.125f, 0.2f};
    EXPECT_EQ(m_Orvel.Calls(), L::FogOnLines(fColor, 39 * 0.00025f, 78.0f, 1950.0f));

    m_Field.nFogDensity = -1;
    TestFldDealer& none = Load();
    m_Orvel.ClearCalls();
    none.ApplyFog();
    // Below zero the only call is the one that turns fog off; no colour or distance is set.
    EXPECT_EQ(m_Orvel.Calls(), std::vector<std::string>{L::Line("orvDisable", GL_FOG)});
}

// A fixed camera's corner scale times ten is the zone's keep distance, for any scale the file holds.
TEST_F(FieldSetUpTest, AFixedCamerasKeepDistanceIsTenTimesItsCornerScale)
{
    // 12 gives 120 and -3 gives -30. Ten times either extreme does not fit in 32 bits, so a
    // product taken in int32_t would overflow before it became a float.
    for (const int32_t nScale : {12, -3, INT32_MAX, INT32_MIN}) {
        datagen::FieldCCTV cctv;
        cctv.nKey = 1;
        cctv.nCornerScale = nScale;
        m_Field.CCTVs = {cctv};
        TestFldDealer& dealer = Load();
        QXObserver* pObserver = dealer.MakeObserver();
        QXCreateStageCCTVs(pObserver, dealer.FieldInfo());
        pObserver->ChangeCamera(1, 0, 0, 0);  // the zone of key 1, found by its key
        const QXCCTVInfo* pZone = pObserver->FindCCTV(pObserver->GetLockedCCTV());
        ASSERT_NE(pZone, nullptr);
        EXPECT_FLOAT_EQ(pZone->fKeepDistance, static_cast<float>(nScale) * 10.0f) << nScale;
    }
}

TEST(FieldFogTest, DensityStartAndEndFollowTheFogClass)
{
    // For class 39 the density is 39 * 0.00025 = 0.00975, the start 39 * 2 = 78 and the end 39 *
    // 50 = 1950.
    const QXFldFog fog = QXFldDealer::FogOf(39);
    EXPECT_FLOAT_EQ(fog.fDensity, 0.00975f);
    EXPECT_FLOAT_EQ(fog.fStart, 78.0f);
    EXPECT_FLOAT_EQ(fog.fEnd, 1950.0f);
    EXPECT_FLOAT_EQ(QXFldDealer::FogOf(0).fEnd, 0.0f);
}

}  // namespace
