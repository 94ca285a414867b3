/*
 * These helpers back the object tests with an object manager whose slot tables are sized and whose
 * renderer only records calls. SetUp installs the renderer, creates the manager and then sizes the
 * tables; TearDown undoes this in reverse, so the renderer outlives the textures released through
 * it. The writers build numbered media files whose headers and pictures follow from the number and
 * size, which lets a test work out the expected bytes itself.
 */
#include "tests/QXAlpha/Engine/Objects/ObjectsTestSupport.h"

#include <array>
#include <cstdio>

#include "QXAlpha/Kernel/System/QXSystem.h"
#include "tools/datagen/lib/Media/SoundResourceWriter.h"

namespace {

std::vector<uint8_t> SoundFile(int32_t a_nID, const std::vector<uint8_t>& a_Data)
{
    std::array<uint8_t, 40> block{};
    // The block counts up from the number, so number 12 gives 12 to 51; the cast wraps values
    // above 255.
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<uint8_t>(a_nID + static_cast<int32_t>(i));
    return datagen::MakeSoundResource(1000u + static_cast<uint32_t>(a_nID), 2000u + static_cast<uint32_t>(a_nID), block,
                                      a_Data);
}

std::string Numbered(const char* a_szFormat, int32_t a_nID)
{
    char szName[64];
    std::snprintf(szName, sizeof(szName), a_szFormat, a_nID);
    return szName;
}

}  // namespace

std::vector<uint8_t> PatternBmp(int32_t a_nWidth, int32_t a_nHeight, int a_nDepth)
{
    return datagen::WriteBmp(datagen::PatternPicture(a_nWidth, a_nHeight, a_nDepth));
}

void ObjectsTest::SetUp()
{
    FileLayerTest::SetUp();
    gOrvel = &m_Orvel;
    CreateObjManager(nullptr);
    g_pOM->SetTextureLimits(0, 0);
    g_pOM->InitObjSlotTexture(QXKIND_TEXTURE, 100);
    g_pOM->InitObjSlotBGM(QXKIND_BGM, 5);
    g_pOM->InitObjSlotSnd(QXKIND_SND, 100);
    g_pOM->InitObjSlotVoc(QXKIND_VOC, 5);
    g_pOM->InitObjSlotMov(QXKIND_MOV, 4);
}

void ObjectsTest::TearDown()
{
    // A test may have destroyed the manager itself, or rebuilt it with fewer tables, hence the
    // null check and the check on each table.
    if (g_pOM != nullptr) {
        if (g_pOM->ObjSlotTexture()->IsInitialized())
            g_pOM->DestroyObjSlotTexture();
        if (g_pOM->ObjSlotBGM()->IsInitialized())
            g_pOM->DestroyObjSlotBGM();
        if (g_pOM->ObjSlotSnd()->IsInitialized())
            g_pOM->DestroyObjSlotSnd();
        if (g_pOM->ObjSlotVoc()->IsInitialized())
            g_pOM->DestroyObjSlotVoc();
        if (g_pOM->ObjSlotMov()->IsInitialized())
            g_pOM->DestroyObjSlotMov();
        g_pOM->ReleaseTSlotBuffers();
    }
    DestroyObjManager();
    // Cleared only after the manager is gone, since m_Orvel is a member that ends with the
    // fixture.
    gOrvel = nullptr;
    FileLayerTest::TearDown();
}

void ObjectsTest::WriteSound(int32_t a_nID, const std::vector<uint8_t>& a_Data)
{
    WriteLoose(Work(), Numbered("SED/%04d.sed", a_nID), SoundFile(a_nID, a_Data));
}

void ObjectsTest::WriteMusic(int32_t a_nID, const std::vector<uint8_t>& a_Data)
{
    WriteLoose(Work(), Numbered("SMD/%04d.smd", a_nID), SoundFile(a_nID, a_Data));
}

void ObjectsTest::WriteTexture(int32_t a_nID, int32_t a_nWidth, int32_t a_nHeight)
{
    WriteLoose(Work(), Numbered("Txrs/%04d.txr", a_nID), datagen::WriteTxr(0, PatternBmp(a_nWidth, a_nHeight)));
}
