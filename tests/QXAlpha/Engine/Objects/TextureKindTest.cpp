// Engine textures by number: shared between holders, made once, deleted with the last holder.
#include <gtest/gtest.h>

#include "QXAlpha/Kernel/System/QXSystem.h"
#include "tests/QXAlpha/Engine/Objects/ObjectsTestSupport.h"

namespace {

using TextureKindTest = ObjectsTest;

TEST_F(TextureKindTest, HoldersShareOneTextureDeletedWithTheLast)
{
    WriteTexture(5);
    QXTextureObj* pFirst = g_pOM->CreateTextureObj(5, 0);
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(m_Orvel.LiveTextures(), 1u);
    QXTextureObj* pCopy = g_pOM->CreateTextureObj(5, 0);
    QXTextureObj* pSame = g_pOM->CreateTextureObj(5, 1);
    EXPECT_NE(pCopy, pFirst);
    EXPECT_EQ(pSame, pFirst);  // parameter 1: the slot's own record
    EXPECT_EQ(pCopy->nTexture, pFirst->nTexture);
    EXPECT_EQ(m_Orvel.LiveTextures(), 1u);  // nothing loaded again
    EXPECT_EQ(g_pOM->ObjSlotTexture()->GetRef(0), 3u);
    g_pOM->ReleaseTextureObj(pFirst);
    g_pOM->ReleaseTextureObj(pSame);
    EXPECT_EQ(m_Orvel.LiveTextures(), 1u);
    g_pOM->ReleaseTextureObj(pCopy);
    EXPECT_EQ(m_Orvel.LiveTextures(), 0u);
}

TEST_F(TextureKindTest, TextureThatCannotBeMadeGivesItsSlotBack)
{
    WriteLoose(Work(), "Txrs/0009.txr", datagen::WriteTxr(0, TestBytes(40, 3)));
    EXPECT_EQ(g_pOM->CreateTextureObj(9, 0), nullptr);
    EXPECT_EQ(g_pOM->ObjSlotTexture()->GetUsedCount(), 0u);
    // A later create loads again as a first holder.
    WriteTexture(9);
    QXTextureObj* pObj = g_pOM->CreateTextureObj(9, 0);
    ASSERT_NE(pObj, nullptr);
    EXPECT_EQ(pObj, g_pOM->SlotObjTexture(0));
    EXPECT_NE(pObj->nTexture, -1);
    g_pOM->ReleaseTextureObj(pObj);
}

TEST_F(TextureKindTest, LoadUsesTheManagersTextureLimits)
{
    // Low quality allows 128 texels a side; without mip-maps there is one level.
    WriteTexture(2, 256, 256);
    g_pOM->SetTextureLimits(0, 2);
    QXTextureObj* pObj = g_pOM->CreateTextureObj(2, 0);
    ASSERT_NE(pObj, nullptr);
    const std::vector<std::string> uploads = m_Orvel.CallsOf("orvTexImage2D");
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_NE(uploads[0].find(", 128, 128, 0,"), std::string::npos) << uploads[0];
    g_pOM->ReleaseTextureObj(pObj);
}

}  // namespace
