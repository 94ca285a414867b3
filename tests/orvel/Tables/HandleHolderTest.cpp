// The holder of an engine handle: its reference goes back through the kind's delete operation
// when the holder goes, once, and moves with the holder.
#include <gtest/gtest.h>

#include <utility>

#include "orvel/Tables/ORVHandleHolder.h"
#include "tests/support/RecordingOrvel.h"

namespace {

class HandleHolderTest : public ::testing::Test {
protected:
    // A texture of that number with a renderer texture behind it, as the loader makes it.
    int MakeTexture(uint32_t a_nId)
    {
        const int nHandle = CreateORVTexture(a_nId);
        m_Orvel.orvGenTextures(1, &GetORVTexture(nHandle)->texname);
        return nHandle;
    }

    RecordingOrvel m_Orvel;
};

TEST_F(HandleHolderTest, TheLastReferenceGoesWithTheRendererTextureAtScopeEnd)
{
    const int nHandle = MakeTexture(41);
    AddRefORVTexture(nHandle);
    {
        ORVTextureHolder first(&m_Orvel, nHandle);
        EXPECT_EQ(first.get(), nHandle);
        EXPECT_TRUE(first);
    }
    EXPECT_EQ(GetORVTexture(nHandle)->refcount, 1);
    EXPECT_EQ(m_Orvel.LiveTextures(), 1u) << "another holder still uses the texture";
    {
        ORVTextureHolder last(&m_Orvel, nHandle);
    }
    EXPECT_EQ(FindORVTexture(41), -1);
    EXPECT_EQ(m_Orvel.LiveTextures(), 0u);
}

TEST_F(HandleHolderTest, KindsWithoutRendererObjectsGoBackThroughTheirOwnOperation)
{
    ORVMaterial material{};
    material.id = 77;
    const int nMaterial = MakeORVMaterial(&material);
    const int nAnim = CreateORVBoneAnim(78);
    {
        ORVMaterialHolder heldMaterial(nMaterial);
        ORVBoneAnimHolder heldAnim(nAnim);
        ASSERT_EQ(FindORVMaterial(77), nMaterial);
        ASSERT_EQ(FindORVBoneAnim(78), nAnim);
    }
    EXPECT_EQ(FindORVMaterial(77), -1);
    EXPECT_EQ(FindORVBoneAnim(78), -1);
}

TEST_F(HandleHolderTest, MovingHandsTheReferenceOnWithoutGivingItBack)
{
    const int nHandle = MakeTexture(42);
    ORVTextureHolder first(&m_Orvel, nHandle);
    ORVTextureHolder second(std::move(first));
    EXPECT_EQ(first.get(), -1);
    EXPECT_FALSE(first);
    EXPECT_EQ(second.get(), nHandle);
    EXPECT_EQ(GetORVTexture(nHandle)->refcount, 1);

    // Assigning onto a holder that holds gives its own reference back and takes the other's.
    const int nOther = MakeTexture(43);
    ORVTextureHolder third(&m_Orvel, nOther);
    third = std::move(second);
    EXPECT_EQ(FindORVTexture(43), -1);
    EXPECT_EQ(m_Orvel.LiveTextures(), 1u);
    EXPECT_EQ(third.get(), nHandle);
    EXPECT_EQ(second.get(), -1);
    ORVTextureHolder& rSame = third;
    third = std::move(rSame);
    EXPECT_EQ(third.get(), nHandle) << "a holder moved onto itself keeps its handle";
    EXPECT_EQ(GetORVTexture(nHandle)->refcount, 1);

    // The renderer moves with the handle: the last reference still frees the renderer texture.
    ORVTextureHolder fourth;
    fourth = std::move(third);
    fourth.reset();
    EXPECT_EQ(m_Orvel.LiveTextures(), 0u);
}

TEST_F(HandleHolderTest, ResetGivesBackNowAndReleaseHandsOn)
{
    const int nHandle = MakeTexture(44);
    ORVTextureHolder held(&m_Orvel, nHandle);
    held.reset();
    EXPECT_EQ(held.get(), -1);
    EXPECT_EQ(FindORVTexture(44), -1);
    held.reset();

    const int nKept = MakeTexture(45);
    {
        ORVTextureHolder handed(&m_Orvel, nKept);
        EXPECT_EQ(handed.release(), nKept);
        EXPECT_EQ(handed.get(), -1);
    }
    EXPECT_EQ(GetORVTexture(nKept)->refcount, 1) << "a released handle is the caller's to give back";
    DeleteORVTexture(&m_Orvel, nKept);
}

TEST_F(HandleHolderTest, AHolderOfNothingGivesNothingBack)
{
    // -1 is what a texture load gives for a picture it cannot read; a delete operation would take
    // it for a bad handle.
    const size_t nCalls = m_Orvel.Calls().size();
    {
        ORVTextureHolder empty;
        ORVTextureHolder unread(&m_Orvel, -1);
        ORVBoneAnimHolder none(-1);
        EXPECT_FALSE(unread);
        empty.reset();
        unread = std::move(empty);
    }
    EXPECT_EQ(m_Orvel.Calls().size(), nCalls);
}

}  // namespace
