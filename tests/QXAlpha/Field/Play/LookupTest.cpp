// The field dealer's lookups by key over the loaded field, its actor slots and its active objects,
// and the splash it hands to every water surface.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "orvel/Models/ORVWaterPlane.h"
#include "tests/QXAlpha/Field/Level/FieldStageTestSupport.h"
#include "tests/QXAlpha/Field/Play/TestFldDealer.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Field/PlayBookWriter.h"

namespace {

constexpr int32_t kField = 12;
constexpr int32_t kBook = 8;

// Objects that share an nID stay distinguishable by nFileID, so a test can tell which record a
// lookup returned.
datagen::FieldObject Object(int32_t a_nID, int32_t a_nFileID)
{
    datagen::FieldObject obj;
    obj.nID = a_nID;
    obj.nFileID = a_nFileID;
    return obj;
}

// The box starts at a_fX and is 10 wide, so the x of its first corner marks which region was
// found.
datagen::FieldRegion Region(int32_t a_nID, float a_fX)
{
    datagen::FieldRegion region;
    region.nID = a_nID;
    region.Corner = datagen::FieldBox({a_fX, 0, 0}, {a_fX + 10, 10, 10});
    return region;
}

// The first parameter has no part in the key; it only tells cameras with the same nID apart.
datagen::FieldEventCam Camera(int32_t a_nID, int32_t a_nParam)
{
    datagen::FieldEventCam cam;
    cam.nID = a_nID;
    cam.Param = {a_nParam, 0, 0};
    cam.Samples.resize(2);
    return cam;
}

// Each record list and the play book hold one key twice, with another key between the two and
// different contents behind each. A lookup that returned the last match instead of the first would
// therefore show the wrong contents.
class LookupTest : public FieldStageTest {
protected:
    void SetUp() override
    {
        FieldStageTest::SetUp();
        MakeDataManager(TestCharacters());
        datagen::FieldDesc field;
        field.nPlayBookID = kBook;
        field.Objects = {Object(5, 50), Object(7, 70), Object(5, 51)};
        field.Regions = {Region(2, 0), Region(3, 20), Region(2, 40)};
        field.EventCams = {Camera(4, 1), Camera(6, 2), Camera(4, 3)};
        // Two identical surfaces, so one splash must have the same effect on both.
        field.Waters = {datagen::FlatWater(5, 5, 10, 10), datagen::FlatWater(5, 5, 10, 10)};
        datagen::WriteDataFile(Work(), datagen::FIELD_FILE, kField, datagen::EncodeField(field));
        // Both files have to be on disk before LoadField runs. The field names this book through
        // nPlayBookID, and the GetText checks depend on that link.
        datagen::WriteDataFile(Work(), datagen::PLAY_BOOK_FILE, kBook,
                               datagen::EncodePlayBook({{1, "one"}, {2, "two"}, {1, "uno"}}));
        m_pDealer = std::make_unique<TestFldDealer>(-1);
        m_pDealer->LoadField(kField);
    }
    void TearDown() override
    {
        // The dealer goes before the base fixture is torn down; left to the member's destructor,
        // it would outlive that teardown.
        m_pDealer.reset();
        FieldStageTest::TearDown();
    }

    std::unique_ptr<TestFldDealer> m_pDealer;
};

TEST_F(LookupTest, RecordsOfTheFieldFileFirstMatchFirst)
{
    TestFldDealer& dealer = *m_pDealer;
    // The fatal check stops the test here on a null result, before the next line dereferences it.
    ASSERT_NE(dealer.FindObjectData(5), nullptr);
    EXPECT_EQ(dealer.FindObjectData(5)->FileID, 50);
    EXPECT_EQ(dealer.FindObjectData(7)->FileID, 70);
    EXPECT_EQ(dealer.FindObjectData(6), nullptr);
    ASSERT_NE(dealer.FindRegion(2), nullptr);
    EXPECT_EQ(dealer.FindRegion(2)->Corner[0].x, 0.0f);
    EXPECT_EQ(dealer.FindRegion(3)->Corner[0].x, 20.0f);
    EXPECT_EQ(dealer.FindRegion(4), nullptr);
    ASSERT_NE(dealer.FindEventCamera(4), nullptr);
    EXPECT_EQ(dealer.FindEventCamera(4)->Param[0], 1);
    EXPECT_EQ(dealer.FindEventCamera(6)->Param[0], 2);
    EXPECT_EQ(dealer.FindEventCamera(5), nullptr);
    ASSERT_NE(dealer.GetText(1), nullptr);
    EXPECT_STREQ(dealer.GetText(1), "one");
    EXPECT_STREQ(dealer.GetText(2), "two");
    EXPECT_EQ(dealer.GetText(3), nullptr);
}

// The first argument of AddActor is the slot and the second the key. Key 30 sits in slots 1 and 2,
// slot 0 stays empty, and slot -1 makes a character that the lookup cannot reach.
TEST_F(LookupTest, ActorsBySlotSkippingEmptySlots)
{
    TestFldDealer& dealer = *m_pDealer;
    dealer.MakeSlots(4);
    QXFChr* pFirst = dealer.AddActor(1, 30, 0);
    QXFChr* pSecond = dealer.AddActor(3, 31, 1);
    QXFChr* pTwin = dealer.AddActor(2, 30, 2);
    QXFChr* pOutside = dealer.AddActor(-1, 33, 3);
    EXPECT_EQ(dealer.FindActor(30), pFirst);
    EXPECT_EQ(dealer.FindActor(31), pSecond);
    EXPECT_EQ(dealer.FindActor(33), nullptr) << "a character in no slot";
    EXPECT_NE(pOutside, nullptr);
    // With slot 1 empty, the search for key 30 has to pass over it and reach the twin in slot 2.
    dealer.DeleteActor(1);
    EXPECT_EQ(dealer.FindActor(30), pTwin);
    // Key 0 must not match an empty slot.
    EXPECT_EQ(dealer.FindActor(0), nullptr);
}

// Key 5 belongs to two boxes and key 7 to an object of another class in the same list. The box
// added first wins, and the class makes no difference to the search.
TEST_F(LookupTest, ActiveObjectsInListOrder)
{
    TestFldDealer& dealer = *m_pDealer;
    QXGameObj2* pLevel = dealer.GetLevel();
    auto* pBox = new QXFActiveObj(5, kFigureModel, &dealer, pLevel, QXOID_FBOXOBJ);
    auto* pChr = new QXFActiveChr(7, kFigureModel, &dealer, pLevel, QXOID_FNPC);
    auto* pSecondBox = new QXFActiveObj(5, kFigureModel, &dealer, pLevel, QXOID_FBOXOBJ);
    dealer.AddActive(pBox);
    dealer.AddActive(pChr);
    dealer.AddActive(pSecondBox);
    EXPECT_EQ(dealer.FindActiveObject(5), pBox);
    EXPECT_EQ(dealer.FindActiveObject(7), pChr);
    EXPECT_EQ(dealer.FindActiveObject(6), nullptr);
}

TEST_F(LookupTest, ASplashReachesEveryWaterSurfaceBelowWhichItLies)
{
    TestFldDealer& dealer = *m_pDealer;
    dealer.AddFieldWaters();
    // Above the rest height nothing moves.
    dealer.SplashWater(20, 20, 15, 0.8f);
    EXPECT_EQ(dealer.Water(0).GetVelocity(2, 2), 0.0f);
    EXPECT_EQ(dealer.Water(1).GetVelocity(2, 2), 0.0f);
    // Height 5 is below the rest height, where 15 was above it. The point (20, 20) falls on grid
    // point (2, 2), which takes the full 0.8 as its velocity. Checking both surfaces shows that
    // the dealer does not stop at the first one.
    dealer.SplashWater(20, 20, 5, 0.8f);
    EXPECT_FLOAT_EQ(dealer.Water(0).GetVelocity(2, 2), 0.8f);
    EXPECT_FLOAT_EQ(dealer.Water(1).GetVelocity(2, 2), 0.8f);
}

}  // namespace
