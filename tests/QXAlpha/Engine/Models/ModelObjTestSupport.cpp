/*
 * Sets up and tears down the global state that model-object tests run in, and builds their input
 * files. SetUp installs the recording renderer and an object manager with three slot tables, which
 * TearDown destroys again. The free functions fill in animation and model descriptions in memory;
 * WriteAni and WriteModel serialise these into the work root under numbered names, so a model must
 * be written before it is constructed by number. Positions and RecordingListener read the results
 * back.
 */
#include "tests/QXAlpha/Engine/Models/ModelObjTestSupport.h"

#include <cstdio>
#include <cstring>

#include "QXAlpha/Engine/Models/QXObs3.h"
#include "QXAlpha/Engine/Models/QXObs3Pose.h"
#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Kernel/System/QXSetting.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Queue/ORVRender.h"

namespace {

std::string Numbered(const char* a_szFormat, int32_t a_nID)
{
    char szName[64];
    std::snprintf(szName, sizeof(szName), a_szFormat, a_nID);
    return szName;
}

}  // namespace

void ModelObjTest::SetUp()
{
    FileLayerTest::SetUp();
    gOrvel = &m_Orvel;
    CreateObjManager(nullptr);
    g_pOM->SetTextureLimits(0, 0);
    g_pOM->InitObjSlotTexture(QXKIND_TEXTURE, 100);
    g_pOM->InitObjSlotBoneAnim(QXKIND_BONEANIM, 1000);
    g_pOM->InitObjSlotObs3(QXKIND_OBS3, 200);
    // These settings and the render queue outlive a single test, and tests change them, so both
    // SetUp and TearDown reset them.
    SetDynamicMode(0);
    QXObs3::SetDefaultBlend();
    ORVClearRender();
}

void ModelObjTest::TearDown()
{
    if (g_pOM != nullptr) {
        // A test may destroy a table itself, hence the checks. Models go first because they hold
        // animation records.
        if (g_pOM->ObjSlotObs3()->IsInitialized())
            g_pOM->DestroyObjSlotObs3();
        if (g_pOM->ObjSlotBoneAnim()->IsInitialized())
            g_pOM->DestroyObjSlotBoneAnim();
        if (g_pOM->ObjSlotTexture()->IsInitialized())
            g_pOM->DestroyObjSlotTexture();
    }
    DestroyObjManager();
    ORVClearRender();
    SetDynamicMode(0);
    QXObs3::SetDefaultBlend();
    // The renderer is a member of the fixture, so the global pointer must not outlive it.
    gOrvel = nullptr;
    FileLayerTest::TearDown();
}

void ModelObjTest::WriteAni(int32_t a_nID, const datagen::AniFile& a_File)
{
    WriteLoose(Work(), AniFileName(a_nID), datagen::WriteAni(a_File));
}

void ModelObjTest::WriteModel(int32_t a_nID, const datagen::ModelFile& a_File)
{
    WriteLoose(Work(), ModelFileName(a_nID), datagen::WriteModel(a_File));
}

std::vector<ORVVector3> ModelObjTest::Positions(unsigned int a_nBuffer, size_t a_nStride) const
{
    const std::vector<uint8_t> bytes = m_Orvel.VertexBufferData(a_nBuffer);
    std::vector<ORVVector3> out;
    // A trailing partial vertex is dropped: 70 bytes at stride 32 give two positions. The stride
    // must be at least 12, the bytes read below.
    for (size_t i = 0; i + a_nStride <= bytes.size(); i += a_nStride) {
        float p[3];
        std::memcpy(p, bytes.data() + i, sizeof p);
        out.emplace_back(p[0], p[1], p[2]);
    }
    return out;
}

std::string AniFileName(int32_t a_nID)
{
    return Numbered("Ainim/%04d.ani", a_nID);
}

std::string ModelFileName(int32_t a_nID)
{
    return Numbered("3dOBS/%04d.3do", a_nID);
}

datagen::AniFile SlideAni(const std::vector<float>& a_Xs, uint32_t a_nFramesPerSample)
{
    datagen::AniFile file;
    file.nSamples = static_cast<uint32_t>(a_Xs.size());
    file.nFramesPerSample = a_nFramesPerSample;
    file.nTotalFrames = a_nFramesPerSample * file.nSamples;
    datagen::AniBone bone;
    // Writes one pose more than there are samples, so the last sample has a next pose to
    // interpolate toward: {0, 10, 20} gives 0, 10, 20, 20. a_Xs must not be empty.
    for (uint32_t s = 0; s <= file.nSamples; ++s)
        bone.Poses.push_back(datagen::AniTranslate(a_Xs[std::min<size_t>(s, a_Xs.size() - 1)], 0, 0));
    file.Bones.push_back(bone);
    return file;
}

datagen::ModelFile CubeModel(float a_fHalf)
{
    datagen::ModelFile file;
    file.nKind = 0;
    datagen::ModelSubMesh sub;
    for (int i = 0; i < 8; ++i) {
        datagen::ModelVertex v;
        // The index bits choose the corner, so vertex 5 (binary 101) is (+half, -half, +half).
        v.x = (i & 1) ? a_fHalf : -a_fHalf;
        v.y = (i & 2) ? a_fHalf : -a_fHalf;
        v.z = (i & 4) ? a_fHalf : -a_fHalf;
        file.Skin.Vertices.push_back(v);
        file.Skin.Bone1.push_back(0);
        file.Skin.Bone2.push_back(0xFFFF);
        file.Skin.Weight1.push_back(1.0f);
        file.Skin.Weight2.push_back(0.0f);
    }
    // Six faces, two triangles each, facing out.
    const uint16_t faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    // Splits each quad along its first and third corners: {0, 2, 3, 1} becomes 0, 2, 3 and 0, 3,
    // 1, making 36 indices in all.
    for (const auto& f : faces)
        sub.Indices.insert(sub.Indices.end(), {f[0], f[1], f[2], f[0], f[2], f[3]});
    file.Skin.SubMeshes.push_back(sub);
    file.Skin.BoneOffsets = {{0, 0, 0}};
    return file;
}

datagen::ModelAct PlainAct(uint32_t a_nNumber, uint32_t a_nAnim, uint32_t a_nKeys, uint32_t a_nFramesPerKey,
                           uint32_t a_nLength)
{
    datagen::ModelAct act;
    act.nNumber = a_nNumber;
    act.nLength = a_nLength;
    act.nFramesPerKey = a_nFramesPerKey;
    for (uint32_t k = 0; k < a_nKeys; ++k)
        act.Keys.push_back({a_nAnim, k});
    return act;
}

datagen::ModelEvent Event(int32_t a_nKey, uint32_t a_nKind, std::array<uint32_t, 5> a_Params)
{
    datagen::ModelEvent event;
    event.nKey = a_nKey;
    event.nKind = a_nKind;
    event.Params = a_Params;
    return event;
}

int32_t RecordingListener::OnActEvent(const void* a_pEvent, int32_t a_bStart)
{
    const auto* pCmd = static_cast<const OBS_SEQ_COMMAND*>(a_pEvent);
    // The frame is read during the call, before the model's counter advances; without a model it
    // is 0.
    Entries.push_back({pCmd->m_nType, a_bStart, pModel != nullptr ? pModel->m_nFrame : 0u, pCmd->m_Param[0]});
    return nAnswer;
}
