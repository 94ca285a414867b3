// The field level: its collision questions against the map's tree, a level without ground, and
// the decorations it keeps by key.
#include <gtest/gtest.h>

#include <memory>

#include "QXAlpha/Engine/ModelRes/QXObs3Obj.h"
#include "QXAlpha/Engine/Models/QXVObs3Obj.h"
#include "QXAlpha/Engine/Sprites/QXVObs2Obj.h"
#include "QXAlpha/Engine/WorldMaps/QXVBgrSetObj.h"
#include "QXAlpha/Engine/WorldMaps/QXVGuideObj.h"
#include "QXAlpha/Field/Level/QXFLevel.h"
#include "tests/QXAlpha/Engine/Sprites/SpriteTestSupport.h"
#include "tests/QXAlpha/Field/Level/FieldStageTestSupport.h"
#include "tools/datagen/lib/Base/DataGen.h"

namespace {

constexpr int32_t kMap = 5;
constexpr int32_t kSpriteSet = 20;

using datagen::BoxBlock;
using datagen::FloorBlock;
using datagen::WallBlock;

// Holds the level under test as a member, so that a test can delete it early and TearDown can
// delete it otherwise.
class LevelTest : public FieldStageTest {
protected:
    // A floor at z = 0 and a wall at x = 40 facing -x.
    QXFLevel& MakeLevel(int32_t a_nMap = kMap)
    {
        // For -1 no map files are written, and the level is still built. A second call in one test
        // deletes the level the first one returned, so its reference must not be used again.
        if (a_nMap != -1)
            WriteLevel(a_nMap, {FloorBlock(0), WallBlock({40, 0, 0}, {-1, 0, 0})});
        m_pLevel = std::make_unique<QXFLevel>(a_nMap, nullptr, nullptr, QXOID_FLEVEL);
        return *m_pLevel;
    }
    void TearDown() override
    {
        // The level goes before the base class destroys the slots that its visuals use. Left to
        // the member's own destructor, it would outlive them.
        m_pLevel.reset();
        FieldStageTest::TearDown();
    }

    std::unique_ptr<QXFLevel> m_pLevel;
};

TEST_F(LevelTest, TheMapsTreeAnswersPointAndSegmentQuestions)
{
    QXFLevel& level = MakeLevel();
    struct Case {
        ORVVector3 a, b;
        int nSolid;
        ORVVector3 vNormal;
    };
    // The second segment runs from x = 0 to x = 50 and meets the wall plane at x = 40, so the
    // normal is the wall's. The last one starts and ends at x = 45, already behind that plane, and
    // still reports the wall's normal although it crosses no surface.
    const Case cases[] = {
        {{0, 0, 10}, {30, 0, 10}, 0, {0, 0, 0}},    // in the room
        {{0, 0, 10}, {50, 0, 10}, 1, {-1, 0, 0}},   // through the wall
        {{0, 0, 10}, {0, 0, -10}, 1, {0, 0, 1}},    // through the floor
        {{0, 0, 0}, {30, 0, 0}, 0, {0, 0, 0}},      // along the floor: points on a plane are free
        {{45, 0, 10}, {45, 0, 20}, 1, {-1, 0, 0}},  // inside the wall
    };
    // The normal belongs to the latest segment, so it is read right after each question. The order
    // of the cases matters too: the fourth is free and follows a hit on the floor, so its zero
    // normal shows that a free segment clears the old one.
    for (const Case& c : cases) {
        EXPECT_EQ(level.TestSegment(c.a.x, c.a.y, c.a.z, c.b.x, c.b.y, c.b.z), c.nSolid) << c.b.x << " " << c.b.z;
        EXPECT_EQ(level.GetHitNormal(), c.vNormal) << c.b.x << " " << c.b.z;
    }
    EXPECT_EQ(level.TestPoint(0, 0, 10), 0);
    EXPECT_EQ(level.TestPoint(0, 0, -1), 1);
    EXPECT_EQ(level.TestPoint(41, 0, 10), 1);
    // x = 40 lies exactly on the wall plane and counts as free, while 41 is solid.
    EXPECT_EQ(level.TestPoint(40, 0, 10), 0);
    // A point question forgets the node the last segment hit.
    level.TestSegment(0, 0, 10, 50, 0, 10);
    level.TestPoint(0, 0, 10);
    EXPECT_EQ(level.GetHitNormal(), ORVVector3(0, 0, 0));
}

TEST_F(LevelTest, TheTreeIsTheOneTheMapRecordNames)
{
    // Map 6 names tree 7, a floor at z = 100; a tree 6 would put it at 0.
    datagen::WriteBlockLevel(Work(), 6, 7, {FloorBlock(100)});
    datagen::WriteDataFile(Work(), "Gid\\%04d.gid", 6, datagen::WriteGid(datagen::SolidBlocksGid({FloorBlock(0)})));
    QXFLevel level(6, nullptr, nullptr, QXOID_FLEVEL);
    // z = 50 is below the floor of tree 7 and above that of tree 6, so the answer 1 can only come
    // from tree 7.
    EXPECT_EQ(level.TestPoint(0, 0, 50), 1);
    // The map's set piece and its guide are the level's visuals.
    QXVObject* pContainer = level.GetVObject();
    ASSERT_EQ(pContainer->m_nChild, 2);
    // dynamic_cast of a null pointer gives null, so each of these checks fails for a missing child
    // as well as for one of the wrong type.
    EXPECT_NE(dynamic_cast<QXVBgrSetObj*>(pContainer->FindChild(351)), nullptr);
    EXPECT_NE(dynamic_cast<QXVGuideObj*>(pContainer->FindChild(QXOID_GUIDE)), nullptr);
}

TEST_F(LevelTest, AMapOfMinusOneHasNoGround)
{
    QXFLevel& level = MakeLevel(-1);
    EXPECT_EQ(level.GetVObject()->m_nChild, 0);
    // With a floor at z = 0 both this point and the segment below would be solid.
    EXPECT_EQ(level.TestPoint(0, 0, -100), 0);
    EXPECT_EQ(level.TestSegment(0, 0, 100, 0, 0, -100), 0);
    EXPECT_EQ(level.GetHitNormal(), ORVVector3(0, 0, 0));
}

TEST_F(LevelTest, MessagesAreNeverTaken)
{
    QXFLevel& level = MakeLevel(-1);
    QXGameObj2 sender(nullptr, 1);
    for (int nCode : {0, 81, 1028})
        EXPECT_EQ(level.OnReceive(&sender, nCode, 1, 2), 0) << nCode;
    // Read after the loop, so none of the three codes may have set a dealer.
    EXPECT_EQ(level.GetDealer(), nullptr) << "81 does not make the sender the dealer";
}

TEST_F(LevelTest, DecorationsOfEachKind)
{
    datagen::WriteDataFile(Work(), datagen::OBS_FILE, kSpriteSet, datagen::EncodeObs(TestSet()));
    QXFLevel& level = MakeLevel(-1);
    const ORVVector3 vPos(10, 20, 30);
    const ORVVector3 vRot(0.1f, 0.2f, 0.3f);
    struct Case {
        int32_t nKind;
        int32_t nID;
        int32_t nAct;
        int nTypeID;  // of the visual; 0: none
    };
    // The first three kinds show a model and 335 a sprite set, so nID is a model number or a set
    // number depending on the kind. The last two kinds make no visual, even though they name a
    // model that exists.
    const Case cases[] = {
        {338, kFigureModel, kActWave, QXOID_VOBS3_COUNT},
        {360, kFigureModel, kActOpen, 360},
        {361, kFigureModel2, 0, 361},
        {335, kSpriteSet, 2, 335},
        {1, kFigureModel, 0, 0},
        {340, kFigureModel, 0, 0},
    };
    int32_t nKey = 100;
    for (const Case& c : cases) {
        EXPECT_EQ(level.AddDecor(c.nKind, nKey, c.nID, c.nAct, 3, vPos, vRot), nKey);
        QXVObject* pObj = level.FindDecor(nKey);
        // Advanced before the early continue, so each case gets its own key, 100 to 105, including
        // those without a visual.
        ++nKey;
        if (c.nTypeID == 0) {
            EXPECT_EQ(pObj, nullptr) << c.nKind;
            continue;
        }
        ASSERT_NE(pObj, nullptr) << c.nKind;
        EXPECT_EQ(pObj->m_ID, c.nTypeID);
        EXPECT_EQ(pObj->GetPosition(), vPos) << c.nKind;
        EXPECT_EQ(pObj->GetRotation(), vRot) << c.nKind;
        EXPECT_EQ(pObj->GetRotationOrder(), QXROT_XYZ) << c.nKind;
        // Placed at once: the matrices hold the position.
        EXPECT_EQ(pObj->GetMatrix().m[12], 10.0f) << c.nKind;
        // The visual lives in its own group, the level's newest child.
        auto* pGroup = dynamic_cast<QXFDecor*>(level.m_pChildHead);
        ASSERT_NE(pGroup, nullptr);
        EXPECT_EQ(pGroup->m_ID, QXOID_FDECOR);
        EXPECT_EQ(pGroup->GetVObject(), pObj->m_pParent);
        // The class of the visual decides which fields can be compared; the loop limit of 3 is
        // read back only from models.
        if (auto* pModel = dynamic_cast<QXVObs3CountObj*>(pObj)) {
            EXPECT_EQ(pModel->m_pObs3->m_pObs3Obj->nKey, c.nID);
            EXPECT_EQ(pModel->GetAct(), c.nAct);
            EXPECT_EQ(pModel->m_nLoopLimit, 3);
        } else {
            auto* pSprite = dynamic_cast<QXVObs2Obj*>(pObj);
            ASSERT_NE(pSprite, nullptr);
            EXPECT_EQ(pSprite->m_pObs2->m_nFileID, kSpriteSet);
            EXPECT_EQ(pSprite->m_pObs2->m_ActID, c.nAct);
        }
    }
    // Six cases leave six groups, though only four of them hold a visual.
    EXPECT_EQ(level.m_nChild, 6) << "a kind that shows nothing still makes its group";
}

TEST_F(LevelTest, AKeyAddedTwiceFindsTheOlderAndOneRemoveTakesBoth)
{
    QXFLevel& level = MakeLevel(-1);
    // The x positions 1, 2 and 3 tell the three entries apart. The second entry under key 7 has a
    // model of its own, so its holder count shows whether that entry is alive even though
    // FindDecor returns the older one.
    level.AddDecor(338, 7, kFigureModel, 0, -1, {1, 0, 0}, {0, 0, 0});
    level.AddDecor(338, 8, kFigureModel, 0, -1, {2, 0, 0}, {0, 0, 0});
    level.AddDecor(338, 7, kFigureModel2, 0, -1, {3, 0, 0}, {0, 0, 0});
    ASSERT_NE(level.FindDecor(7), nullptr);
    EXPECT_EQ(level.FindDecor(7)->GetPosition().x, 1.0f);
    EXPECT_EQ(level.FindDecor(9), nullptr);
    EXPECT_EQ(ModelHolders(kFigureModel2), 1u);

    level.RemoveDecor(7);
    EXPECT_EQ(level.FindDecor(7), nullptr);
    // Of the three groups only that of key 8 is left, so both entries of key 7 are gone.
    EXPECT_EQ(level.m_nChild, 1);
    EXPECT_EQ(ModelHolders(kFigureModel2), 0u) << "the group and its model are deleted";
    ASSERT_NE(level.FindDecor(8), nullptr);
    EXPECT_EQ(level.FindDecor(8)->GetPosition().x, 2.0f);

    level.ClearDecor();
    EXPECT_EQ(level.FindDecor(8), nullptr);
    EXPECT_EQ(level.m_nChild, 0);
    EXPECT_EQ(ModelHolders(kFigureModel), 0u);
}

TEST_F(LevelTest, ADecorationGroupDeletesEveryVisualItMade)
{
    {
        // The group lives only inside this block, so its destructor has run before the last count
        // is taken.
        QXFDecor group(nullptr, nullptr, QXOID_FDECOR);
        group.AddObject(338, kFigureModel, 0, -1, {0, 0, 0}, {0, 0, 0});
        QXVObject* pFirst = group.m_pDecorObj;
        // m_pDecorObj moves on to the new visual, and the first stays only as a child of the
        // group's container. Both must still be deleted with the group.
        group.AddObject(360, kFigureModel2, 0, -1, {0, 0, 0}, {0, 0, 0});
        EXPECT_NE(group.m_pDecorObj, pFirst) << "the visual made last";
        group.AddObject(5, kFigureModel2, 0, -1, {0, 0, 0}, {0, 0, 0});
        EXPECT_EQ(group.m_pDecorObj->m_ID, 360) << "a kind that makes nothing keeps the last";
        EXPECT_EQ(group.GetVObject()->m_nChild, 2);
        // One holder for each visual. The call with kind 5 also names kFigureModel2 but takes no
        // hold on it, or the sum would be 3.
        EXPECT_EQ(ModelHolders(kFigureModel) + ModelHolders(kFigureModel2), 2u);
    }
    EXPECT_EQ(ModelHolders(kFigureModel) + ModelHolders(kFigureModel2), 0u);
}

TEST_F(LevelTest, TheLevelDeletesItsDecorationsAndChildren)
{
    QXFLevel& level = MakeLevel();
    level.AddDecor(338, 1, kFigureModel, 0, -1, {0, 0, 0}, {0, 0, 0});
    // Passing the level as parent hands over ownership, so the test keeps no pointer and must not
    // delete the group itself.
    new QXFDecor(nullptr, &level, QXOID_FDECOR);  // a child that is not a decoration entry
    EXPECT_EQ(level.m_nChild, 2);
    // Deleted here rather than in TearDown, because the holders can be counted only while the
    // object manager's slots still exist. The later reset of the empty pointer does nothing.
    m_pLevel.reset();
    EXPECT_EQ(ModelHolders(kFigureModel), 0u);
}

}  // namespace
