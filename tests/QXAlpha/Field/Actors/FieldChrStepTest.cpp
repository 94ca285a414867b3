// The field character's physics step against block levels through the dealer's sweeps, and its
// steering: moves, turns, facing, jumps and stops, and the water it splashes.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "QXAlpha/Engine/Models/QXVObs3Obj.h"
#include "orvel/Models/ORVWaterPlane.h"
#include "tests/QXAlpha/Engine/Actors/ObserverTestSupport.h"
#include "tests/QXAlpha/Field/Actors/FieldChrTestSupport.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Field/PlayBookWriter.h"

namespace {

using datagen::BoxBlock;
using datagen::FloorBlock;
using datagen::WallBlock;

// Steps a field character against floors, walls and boxes and compares its location, velocity,
// impulse and heading with numbers worked out by hand. MoveForward and the jumps only leave an
// impulse; the next tick adds it to the velocity, moves the character axis by axis and clears it.
// Tests that need ground build the dealer with its blocks first and the character after it.
constexpr float kPi = std::numbers::pi_v<float>;
// The character runs toward +X at this heading (heading 0 faces -Y).
constexpr float kEast = kPi / 2;

class FieldChrStepTest : public FieldChrTest {
protected:
    // Runs forward for a number of ticks.
    void Hold(TestChr& a_rChr, int a_nTicks)
    {
        // The step uses up the impulse, so the push is given anew before each tick, as with a key
        // held down.
        for (int i = 0; i < a_nTicks; ++i) {
            a_rChr.MoveForward();
            Run(1);
        }
    }
};

TEST_F(FieldChrStepTest, HeldMoveForwardSettlesAtTheSpeedFrictionAllows)
{
    MakeDealer({FloorBlock(0)});
    TestChr& chr = MakeChr();
    // Each tick the gap to the final speed shrinks to 0.84 of itself; after 150 ticks it is far
    // below the tolerance.
    Hold(chr, 150);
    // 22.5 a tick against friction 0.16 x velocity: 140.625.
    EXPECT_TRUE(VectorNear(chr.m_vVelocity, ORVVector3(0, -140.625f, 0), 1e-3f));
    EXPECT_EQ(chr.GetLocation().z, 0.0f) << "on the floor";
    const float fY = chr.GetLocation().y;
    Hold(chr, 1);
    // A tick moves the location by 0.03 of the velocity, here 4.21875 units.
    EXPECT_NEAR(chr.GetLocation().y - fY, -140.625f * 0.03f, 1e-3f);
    EXPECT_EQ(chr.GetActionKind(), QXFCA_RUN);
    EXPECT_EQ(chr.GetModel()->GetAct(), QX_ACT_RUN);
    // The visual follows the location in the same tick.
    EXPECT_EQ(chr.GetVisualPosition(), chr.GetLocation());
    EXPECT_EQ(chr.GetWorldPos(), chr.GetLocation());
}

TEST_F(FieldChrStepTest, WithGravityOffOnlyImpulsesChangeTheVelocity)
{
    TestChr& chr = MakeChr();
    chr.DisableGravity();
    chr.m_vVelocity = ORVVector3(10, 0, 0);
    Run(3);
    EXPECT_EQ(chr.m_vVelocity, ORVVector3(10, 0, 0));
    // Three ticks at 10 x 0.03 give 0.9; friction takes nothing off either.
    EXPECT_TRUE(VectorNear(chr.GetLocation(), ORVVector3(0.9f, 0, 0)));
    chr.JumpUp();
    chr.JumpUp();
    EXPECT_EQ(chr.m_vImpulse, ORVVector3(0, 0, 600));
    // The impulse goes into the velocity whole and is not scaled by the 0.03 of the tick.
    Run(1);
    EXPECT_EQ(chr.m_vVelocity, ORVVector3(10, 0, 600));
    EXPECT_EQ(chr.m_vImpulse, ORVVector3(0, 0, 0)) << "cleared by the step";
    chr.Stop();
    Run(2);
    EXPECT_EQ(chr.m_vVelocity, ORVVector3(0, 0, 0));
    EXPECT_EQ(chr.GetActionKind(), QXFCA_STAND);
}

TEST_F(FieldChrStepTest, AWallStopsOneAxisAndTheOtherSlides)
{
    MakeDealer({FloorBlock(0), WallBlock({30, 0, 0}, {-1, 0, 0})});
    TestChr& chr = MakeChr();
    chr.SetFacing(kPi / 4);  // toward +x and -y
    Hold(chr, 60);
    // The hull reaches 5 ahead of the location; points within 0.001 of a plane are free.
    EXPECT_LT(chr.GetLocation().x, 25.01f);
    EXPECT_GT(chr.GetLocation().x, 24.0f);
    EXPECT_EQ(chr.m_vVelocity.x, 0.0f);
    EXPECT_LT(chr.GetLocation().y, -100.0f);
    // The push along y is 22.5 x cos 45 degrees, about 15.9 a tick, which against friction 0.16
    // tends to a speed of 99.4. The blocked x axis takes nothing from it.
    EXPECT_LT(chr.m_vVelocity.y, -50.0f);
}

TEST_F(FieldChrStepTest, AWallAtFortyFiveDegreesPinsTheCharacter)
{
    // Each axis is swept on its own and a blocked one keeps no velocity: pushed east into a wall
    // running at 45 degrees the character stops and does not slide along it.
    const float fR = std::sqrt(0.5f);
    // The wall is the plane x + y = 60. Moving along y = 0, the leading corner of the hull is at
    // (x + 5, 5) and meets it at x = 50.
    MakeDealer({FloorBlock(0), WallBlock({30, 30, 0}, {-fR, -fR, 0})});
    TestChr& chr = MakeChr();
    chr.SetFacing(kEast);
    Hold(chr, 80);
    const ORVVector3 vPinned = chr.GetLocation();
    EXPECT_NEAR(vPinned.x, 50.0f, 0.5f) << "the corner (x + 5, y + 5) at the wall";
    EXPECT_NEAR(vPinned.y, 0.0f, 0.01f);
    Hold(chr, 40);
    EXPECT_TRUE(VectorNear(chr.GetLocation(), vPinned, 0.01f));
    EXPECT_EQ(chr.m_vVelocity.x, 0.0f);
}

TEST_F(FieldChrStepTest, AStepOfFourteenIsClimbedAndOneOfSixteenBlocks)
{
    struct Case {
        float fHeight;
        bool bClimbs;
    };
    // The two heights enclose the limit of what can be climbed, which lies between 14 and 16.
    for (const Case& c : {Case{14, true}, Case{16, false}}) {
        // Each case gets a new level and a new character. The box begins at x = 40 and the hull
        // reaches 5 ahead, so a blocked character stops near x = 35.
        MakeDealer({FloorBlock(0), BoxBlock({40, -1000, -1000}, {1000, 1000, c.fHeight})});
        TestChr& chr = MakeChr();
        chr.SetFacing(kEast);
        Hold(chr, 60);
        const ORVVector3 v = chr.GetLocation();
        if (c.bClimbs) {
            EXPECT_GT(v.x, 100.0f);
            EXPECT_GE(v.z, 14.0f);
            EXPECT_LT(v.z, 14.1f);
        } else {
            EXPECT_LT(v.x, 35.01f);
            EXPECT_GT(v.x, 34.0f);
            EXPECT_EQ(v.z, 0.0f);
        }
    }
}

TEST_F(FieldChrStepTest, MoveForwardSetsTheImpulseAndRuns)
{
    TestChr& chr = MakeChr();
    chr.SetFacing(kEast);
    // The jump's impulse has to be gone afterwards: MoveForward replaces the impulse, while
    // PushForward adds to it, 22.5 + 20 = 42.5.
    chr.JumpUp();
    // A count other than 0 shows that MoveForward starts its action from the beginning.
    chr.m_nActionTick = 3;
    chr.MoveForward();
    EXPECT_TRUE(VectorNear(chr.m_vImpulse, ORVVector3(22.5f, 0, 0)));
    EXPECT_EQ(chr.GetActionKind(), QXFCA_RUN);
    EXPECT_EQ(chr.GetActionTick(), 0);
    chr.PushForward();
    EXPECT_TRUE(VectorNear(chr.m_vImpulse, ORVVector3(42.5f, 0, 0)));
    chr.m_vVelocity = ORVVector3(1, 2, 3);
    chr.Stop();
    EXPECT_EQ(chr.m_vImpulse, ORVVector3(0, 0, 0));
    EXPECT_EQ(chr.m_vVelocity, ORVVector3(0, 0, 0));
    EXPECT_EQ(chr.GetActionKind(), QXFCA_STAND);
}

TEST_F(FieldChrStepTest, TurningAboutLeavesTheVelocityAndTheVisual)
{
    TestChr& chr = MakeChr();
    chr.m_vVelocity = ORVVector3(0, -10, 0);
    // Unlike TurnLeft, TurnRight and SetFacing, this changes the angle alone: the character faces
    // +y and still moves toward -y.
    chr.TurnAround();
    EXPECT_FLOAT_EQ(chr.GetAngles().z, kPi);
    EXPECT_TRUE(VectorNear(chr.GetFacingVector(), ORVVector3(0, 1, 0)));
    EXPECT_EQ(chr.m_vVelocity, ORVVector3(0, -10, 0));
    EXPECT_EQ(chr.GetVisualRotation().z, 0.0f) << "not transformed";
}

TEST_F(FieldChrStepTest, TurningLeftOrRightTurnsTheVelocityWithTheCharacter)
{
    TestChr& chr = MakeChr();
    chr.m_vVelocity = ORVVector3(0, -10, 0);
    chr.TurnLeft();
    EXPECT_FLOAT_EQ(chr.GetAngles().z, 0.15f);
    // Heading a faces (sin a, -cos a), so one turn of 0.15 takes (0, -10) to about (1.49, -9.89).
    EXPECT_TRUE(VectorNear(chr.m_vVelocity, ORVVector3(10 * std::sin(0.15f), -10 * std::cos(0.15f), 0)));
    EXPECT_TRUE(VectorNear(chr.m_vVelocity, chr.GetFacingVector() * 10));
    EXPECT_FLOAT_EQ(chr.GetVisualRotation().z, 0.15f) << "transformed";
    chr.TurnRight();
    chr.TurnRight();
    EXPECT_FLOAT_EQ(chr.GetAngles().z, -0.15f);
    EXPECT_TRUE(VectorNear(chr.m_vVelocity, chr.GetFacingVector() * 10));
    // The actor's turn slots are the character's turns.
    chr.TurnPlus();
    EXPECT_NEAR(chr.GetAngles().z, 0.0f, 1e-6f);
    chr.MoveBackward();
    EXPECT_FLOAT_EQ(chr.GetAngles().z, kPi);
}

TEST_F(FieldChrStepTest, SetFacingKeepsTheVelocityWhereItWasRelativeToTheCharacter)
{
    TestChr& chr = MakeChr();
    chr.m_vVelocity = ORVVector3(3, -10, 0);  // forward and a little aside
    chr.SetFacing(kEast);
    EXPECT_FLOAT_EQ(chr.GetAngles().z, kEast);
    // A quarter turn takes (x, y) to (-y, x), so (3, -10) becomes (10, 3) and the next one gives
    // (-3, 10). The second call shows that the velocity turns by the change of heading and not by
    // the new heading itself.
    EXPECT_TRUE(VectorNear(chr.m_vVelocity, ORVVector3(10, 3, 0)));
    chr.SetFacing(kPi);
    EXPECT_TRUE(VectorNear(chr.m_vVelocity, ORVVector3(-3, 10, 0)));
    EXPECT_FLOAT_EQ(chr.GetVisualRotation().z, kPi);
}

TEST_F(FieldChrStepTest, FaceTowardTurnsToADirectionSeenFromAbove)
{
    TestChr& chr = MakeChr();
    struct Case {
        ORVVector3 vDirection;
        float fHeading;
    };
    // The arguments are a direction, not a point, and headings here run from 0 up to 2 pi: (-5, 0)
    // gives 3 pi/2 and not -pi/2. The last case relies on the heading left by the one before it.
    const Case cases[] = {
        {{0, -5, 0}, 0},           {{5, 0, 0}, kPi / 2},       {{0, 5, 0}, kPi},
        {{-5, 0, 0}, 3 * kPi / 2}, {{-5, -5, 0}, 7 * kPi / 4}, {{0, 0, 9}, 7 * kPi / 4},  // straight up: unchanged
    };
    for (const Case& c : cases) {
        chr.FaceToward(c.vDirection.x, c.vDirection.y, c.vDirection.z);
        EXPECT_NEAR(chr.GetAngles().z, c.fHeading, 1e-5f) << c.vDirection.x << " " << c.vDirection.y;
    }
}

TEST_F(FieldChrStepTest, TheHullIsTheModelsBox)
{
    TestChr& chr = MakeChr();
    ORVVector3 points[8];
    ASSERT_EQ(chr.QueryModel(points, 8), 8);
    // Bit 0 of the index picks the side in x, bit 1 in y and bit 2 in z: point 5 is (5, -5, 20).
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(points[i], ORVVector3((i & 1) ? 5 : -5, (i & 2) ? 5 : -5, (i & 4) ? 20 : 0)) << i;
    // The second argument is the room in the array, and no more points than that are returned.
    EXPECT_EQ(chr.QueryModel(points, 3), 3);
    EXPECT_EQ(chr.GetProbePoints(points, 8), 8);
}

TEST_F(FieldChrStepTest, MovingSplashesTheWaterOncePerTransformAndStandingDoesNot)
{
    datagen::FieldDesc field;
    field.nPlayBookID = 1;
    // Level with the floor, so that the feet are in it (a splash above the water does nothing).
    field.Waters = {datagen::FlatWater(5, 5, 10, 0)};
    // The field names play book 1, so both files are written before LoadField.
    datagen::WriteDataFile(Work(), datagen::FIELD_FILE, 1, datagen::EncodeField(field));
    datagen::WriteDataFile(Work(), datagen::PLAY_BOOK_FILE, 1, datagen::EncodePlayBook({}));
    TestFldDealer& dealer = MakeDealer({FloorBlock(0)});
    dealer.LoadField(1);
    dealer.AddFieldWaters();
    ORVWaterPlane& water = dealer.Water(0);
    const auto still = [&water] {
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 5; ++c)
                if (water.GetVelocity(r, c) != 0.0f)
                    return false;
        return true;
    };
    TestChr& chr = MakeChr();
    Run(5);
    EXPECT_TRUE(still()) << "standing on the floor";

    // With grid points 10 apart, (20, 20) lies on point (2, 2), the middle of the grid.
    chr.SetLocation(20, 20, 0);
    chr.TransformTree();
    EXPECT_FLOAT_EQ(water.GetVelocity(2, 2), 0.8f);
    EXPECT_EQ(chr.m_vLastLocation, ORVVector3(20, 20, 0));
    chr.TransformTree();
    EXPECT_FLOAT_EQ(water.GetVelocity(2, 2), 0.8f) << "not moved since";
    chr.SetLocation(21, 20, 0);
    chr.TransformTree();
    // x = 21 still counts for grid point (2, 2). No tick runs between the transforms, so the
    // second splash simply adds its 0.8 to the first.
    EXPECT_FLOAT_EQ(water.GetVelocity(2, 2), 1.6f);
}

}  // namespace
