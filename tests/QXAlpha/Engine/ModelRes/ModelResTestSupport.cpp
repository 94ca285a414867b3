/*
 * Sets up the fixture's engine state and writes test models and animations as loose files. SetUp
 * points gOrvel at the recording renderer before it makes the object manager and its tables, and
 * TearDown takes them down in reverse, models first because their acts hold bone animations. The
 * Write helpers encode a description and store it under the number's file name, where a later load
 * by that number finds it.
 */
#include "tests/QXAlpha/Engine/ModelRes/ModelResTestSupport.h"

#include <cstdio>

#include "QXAlpha/Kernel/System/QXSystem.h"

namespace {

// Pads the number as the format asks, so 7 gives "Ainim/0007.ani".
std::string Numbered(const char* a_szFormat, int32_t a_nID)
{
    char szName[64];
    std::snprintf(szName, sizeof(szName), a_szFormat, a_nID);
    return szName;
}

}  // namespace

datagen::AniFile FlatAni(uint32_t a_nBones, uint32_t a_nSamples)
{
    datagen::AniFile file;
    file.nSamples = a_nSamples;
    file.nFramesPerSample = 4;
    file.nTotalFrames = 4 * a_nSamples;
    for (uint32_t b = 0; b < a_nBones; ++b) {
        datagen::AniBone bone;
        // The bound is inclusive: a bone carries one pose more than the sample count, so 3 samples
        // give poses 0 to 3.
        for (uint32_t s = 0; s <= a_nSamples; ++s)
            bone.Poses.push_back(datagen::AniTranslate(static_cast<float>(b), static_cast<float>(s), 0));
        file.Bones.push_back(bone);
    }
    return file;
}

void ModelResTest::SetUp()
{
    FileLayerTest::SetUp();
    gOrvel = &m_Orvel;
    CreateObjManager(nullptr);
    g_pOM->SetTextureLimits(0, 0);
    g_pOM->InitObjSlotTexture(QXKIND_TEXTURE, 100);
    g_pOM->InitObjSlotBoneAnim(QXKIND_BONEANIM, 1000);
    g_pOM->InitObjSlotObs3(QXKIND_OBS3, 200);
}

void ModelResTest::TearDown()
{
    if (g_pOM != nullptr) {
        if (g_pOM->ObjSlotObs3()->IsInitialized())
            g_pOM->DestroyObjSlotObs3();
        if (g_pOM->ObjSlotBoneAnim()->IsInitialized())
            g_pOM->DestroyObjSlotBoneAnim();
        if (g_pOM->ObjSlotTexture()->IsInitialized())
            g_pOM->DestroyObjSlotTexture();
    }
    DestroyObjManager();
    gOrvel = nullptr;
    FileLayerTest::TearDown();
}

void ModelResTest::WriteAni(int32_t a_nID, const datagen::AniFile& a_File)
{
    WriteAniBytes(a_nID, datagen::WriteAni(a_File));
}

void ModelResTest::WriteAniBytes(int32_t a_nID, const std::vector<uint8_t>& a_Bytes)
{
    WriteLoose(Work(), Numbered("Ainim/%04d.ani", a_nID), a_Bytes);
}

void ModelResTest::WriteModel(int32_t a_nID, const datagen::ModelFile& a_File)
{
    WriteModelBytes(a_nID, datagen::WriteModel(a_File));
}

void ModelResTest::WriteModelBytes(int32_t a_nID, const std::vector<uint8_t>& a_Bytes)
{
    WriteLoose(Work(), Numbered("3dOBS/%04d.3do", a_nID), a_Bytes);
}
