// A rule object (here an actor) placing a camera-facing sprite under its visual container.
#include <gtest/gtest.h>

#include "QXAlpha/Engine/Actors/QXActorObj.h"
#include "QXAlpha/Engine/Objects/QXObs2Obj.h"
#include "QXAlpha/Engine/Rules/QXRuleObject.h"
#include "QXAlpha/Engine/Sprites/QXVObs2Obj.h"
#include "QXAlpha/Engine/Sprites/SpriteKinds.h"
#include "tests/QXAlpha/Engine/Sprites/SpriteTestSupport.h"

namespace {

using AddSpriteTest = SpriteTest;

QXSpritePlacement Placement(int32_t a_nKind)
{
    // The values are the type id 250, the kind, sprite file 20, act 2, then the offset and the
    // three angles. Offsets and angles all differ, so a mixed-up axis is noticed.
    return {250, a_nKind, 20, 2, {1.5f, -2.0f, 3.0f}, {0.25f, 0.5f, 0.75f}};
}

TEST_F(AddSpriteTest, KindThreeThirtyFivePlacesACameraFacingSpriteUnderTheContainer)
{
    // The set has to be written before AddSprite, which reads it.
    Write(20, TestSet());
    QXActorObj actor(nullptr, nullptr, 40);
    QXVObject* pContainer = actor.GetVObject();
    QXVObs2Obj* pSprite = actor.AddSprite(Placement(QXOID_VOBS2OBJ));
    ASSERT_NE(pSprite, nullptr);
    // The link is checked from both ends: the container's child list and the sprite's parent.
    EXPECT_EQ(pContainer->m_pChildHead, pSprite);
    EXPECT_EQ(pSprite->m_pParent, pContainer);
    EXPECT_EQ(pSprite->m_ID, 250) << "the record's type id";
    EXPECT_EQ(pSprite->m_pObs2->m_nFileID, 20);
    EXPECT_EQ(pSprite->m_pObs2->m_ActID, 2);
    EXPECT_EQ(pSprite->GetPosition(), ORVVector3(1.5f, -2.0f, 3.0f));
    EXPECT_EQ(pSprite->GetRotation(), ORVVector3(0.25f, 0.5f, 0.75f));
    EXPECT_EQ(pSprite->GetRotationOrder(), QXROT_XYZ);
    // The matrices are built at once: T(offset) x Rx x Ry x Rz.
    ORVMatrix mWant, mTurn;
    // The expected matrix is built by the same chain of products. Rotations do not commute, so the
    // order of these steps is part of what is tested.
    mWant.SetTranslate(1.5f, -2.0f, 3.0f);
    mTurn.SetRotateX(0.25f);
    mWant *= mTurn;
    mTurn.SetRotateY(0.5f);
    mWant *= mTurn;
    mTurn.SetRotateZ(0.75f);
    mWant *= mTurn;
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(pSprite->GetMatrix().m[i], mWant.m[i], 1e-5) << i;

    // The sprite holds its act of the set.
    QXObs2Obj* pObs = pSprite->m_pObs2->m_pObs2Obj;
    ASSERT_NE(pObs, nullptr);
    // One sprite holds act 2, so its user count is 1.
    EXPECT_EQ(pObs->pAct[2].nUser, 1);
}

TEST_F(AddSpriteTest, OtherKindsPlaceNothing)
{
    Write(20, TestSet());
    QXActorObj actor(nullptr, nullptr, 40);
    // Each of these kinds is refused with nullptr, and the actor is used again for the next.
    for (int32_t nKind : {0, 333, 334, 336, 338})
        EXPECT_EQ(actor.AddSprite(Placement(nKind)), nullptr) << nKind;
    EXPECT_EQ(actor.GetVObject()->m_nChild, 0);
    // The set's file does exist, so the zero means that the kind was refused before the set was
    // touched.
    EXPECT_EQ(Holders(20), 0u) << "no set was read";
}

TEST_F(AddSpriteTest, TheSetIsGivenBackWithTheActor)
{
    Write(20, TestSet());
    {
        QXActorObj actor(nullptr, nullptr, 40);
        actor.AddSprite(Placement(QXOID_VOBS2OBJ));
        actor.AddSprite(Placement(QXOID_VOBS2OBJ));
        // Two sprites share one set, so both holds have to be given back.
        EXPECT_EQ(actor.GetVObject()->m_nChild, 2);
        EXPECT_GT(Holders(20), 0u);
    }
    // The block ended the actor's life. Nothing removed the sprites by hand, so they and their
    // holds went with it.
    EXPECT_EQ(Holders(20), 0u);
}

}  // namespace
