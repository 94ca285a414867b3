// Models by number: the whole file read into the slot's record, one copy per further holder, and
// everything given back at the last release.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <filesystem>

#include "QXAlpha/Engine/ModelRes/QXObs3Obj.h"
#include "orvel/Files/CLoadManager.h"
#include "orvel/Files/ORVFileHook.h"
#include "platform/pivrel/Exception.h"
#include "tests/QXAlpha/Engine/ModelRes/ModelResTestSupport.h"
#include "tests/support/WaitFor.h"

namespace {

constexpr int32_t kAnim = 7;

// A 36-byte dynamics vertex: the x position in the first 4 bytes, the 16-bit body vertex index at
// offset 32, and zeros elsewhere.
std::array<uint8_t, 36> DynVertex(float a_fX, int16_t a_nIndex)
{
    std::array<uint8_t, 36> bytes{};
    std::memcpy(bytes.data(), &a_fX, 4);
    std::memcpy(bytes.data() + 32, &a_nIndex, 2);
    return bytes;
}

// The figure with a spring and a cloth description, two acts with events, a box and a morph set.
datagen::ModelFile FullFigure()
{
    datagen::ModelFile file = datagen::HumanoidModel({100, 101}, kAnim, -1);
    datagen::ModelEvent always;
    always.nKey = -1;
    always.nKind = 4;
    datagen::ModelEvent atOne;
    atOne.nKey = 1;
    atOne.nKind = 9;
    // The event without a key and the one at key 1 end up in different lists of act 100.
    file.Acts[0].Events = {always, atOne};
    file.Acts[1].nLoop = 1;
    datagen::ModelDynamics spring;
    spring.nKind = 1;
    spring.Vertices = {DynVertex(1.5f, 3), DynVertex(2.5f, 4)};
    // Each pair is a dynamics vertex and a place in the index buffer. Vertex 1 appears at places 4
    // and 12, so one vertex may feed several places.
    spring.Indices = {{0, 3}, {1, 4}, {1, 12}};
    spring.RefPoint = {1, 2, 3};
    // Parameters are stored as raw 32-bit words. The cast keeps the float's bits, while a
    // conversion would turn 0.5 into 0.
    spring.Params = {std::bit_cast<uint32_t>(0.5f), std::bit_cast<uint32_t>(0.25f), std::bit_cast<uint32_t>(0.75f)};
    datagen::ModelDynamics cloth;
    cloth.nKind = 2;
    cloth.Vertices = {DynVertex(-1.0f, 9)};
    cloth.Indices = {{0, 9}};
    cloth.RefPoint = {4, 5, 6};
    // The cloth mixes types in its words: word 0 is the whole number 17 for the anchor, word 1 the
    // spring as a float and word 6 the greatest inertia.
    cloth.Params = {17, std::bit_cast<uint32_t>(2.0f), 0, 0, 0, 0, std::bit_cast<uint32_t>(8.0f)};
    file.Dynamics = {spring, cloth};
    file.bBox = true;
    // Corner i is (i, 10 + i, -i), so corner 5 has y 15 and corner 7 has z -7; a swapped axis or a
    // shifted corner shows up in the checks.
    for (int i = 0; i < 8; ++i)
        file.Box[i] = {static_cast<float>(i), static_cast<float>(10 + i), static_cast<float>(-i)};
    file.bMorph = true;
    file.Morphs = {{3, {1, 39}, {{1, 2, 3}, {4, 5, 6}}}};
    return file;
}

// A static model of three nodes: none, a box of vertices, none.
datagen::ModelFile ThreeNodes()
{
    datagen::ModelFile file = datagen::BoxModel(2.0f, -1);
    // Has to be set before the insertion below, which moves the box from index 0 to index 1.
    file.Nodes[0].nFirstMaterial = 6;
    file.Nodes.insert(file.Nodes.begin(), datagen::ModelNode{});
    file.Nodes.push_back(datagen::ModelNode{});
    // Each node's vector lies on its own axis with its own length, so vectors given to the wrong
    // node are noticed.
    file.NodeVectors = {{1, 0, 0}, {0, 2, 0}, {0, 0, 3}};
    datagen::ModelAct act;
    act.nNumber = 55;
    act.nFramesPerKey = 2;
    act.Keys = {{kAnim, 0}};
    file.Acts = {act};
    return file;
}

// Sits in front of the preloader and notes each name it served from its memory.
class PreloadWitness : public ORVPreloadHook {
public:
    // The current hook is saved before this object takes its place. A copy would put the old hook
    // back when it was destroyed, while the first witness was still in use, so copying is deleted.
    PreloadWitness() : m_pPreloader(ORVGetPreloadHook()) { ORVSetPreloadHook(this); }
    ~PreloadWitness() override { ORVSetPreloadHook(m_pPreloader); }
    PreloadWitness(const PreloadWitness&) = delete;
    PreloadWitness& operator=(const PreloadWitness&) = delete;

    CFILE* OpenReserved(const char* a_szName) override
    {
        // Only a non-null answer is noted. Null means the preloader does not have the file, and it
        // is passed on unchanged.
        CFILE* pFile = m_pPreloader->OpenReserved(a_szName);
        if (pFile != nullptr)
            Served.push_back(a_szName);
        return pFile;
    }
    // Buffer handles are served by the preloader that gave them.
    std::uint32_t Read(CFILE*, void*, std::uint32_t) override { std::abort(); }
    int Seek(CFILE*, std::int32_t, int) override { std::abort(); }
    std::uint32_t Tell(CFILE*) override { std::abort(); }
    void Close(CFILE*) override { std::abort(); }

    std::vector<std::string> Served;

private:
    // Not owned: the destructor puts it back as the hook but does not delete it.
    ORVPreloadHook* m_pPreloader;
};

// The models here all take their keys from animation 7, written with five bones and two samples.
class Obs3KindTest : public ModelResTest {
protected:
    void SetUp() override
    {
        ModelResTest::SetUp();
        WriteAni(kAnim, FlatAni(5, 2));
    }
};

// Values are picked from the end or middle of each block, so a block read with a wrong size also
// spoils the checks of the blocks behind it.
TEST_F(Obs3KindTest, SkinnedFileFillsTheWholeRecord)
{
    WriteModel(1, FullFigure());
    QXObs3Obj* pObj = g_pOM->CreateObs3Obj(1, 0);
    EXPECT_EQ(pObj->nKey, 1);
    EXPECT_EQ(pObj->Type, QXOBS3T_PHYSIQUE);
    ASSERT_NE(pObj->pPhyMesh, nullptr);
    EXPECT_EQ(pObj->pStaticMesh, nullptr);
    EXPECT_EQ(pObj->pPhyMesh->vertexcount, 40u);

    ASSERT_EQ(pObj->nDynamics, 2);
    // The kind decides which member of the entry is valid: one for the spring, two for the cloth.
    const ORVDynamics1Info& rSpring = pObj->pDynamics[0]->one;
    EXPECT_EQ(rSpring.kind, 1);
    ASSERT_EQ(rSpring.vertexcount, 2);
    EXPECT_FLOAT_EQ(rSpring.vertices[1].pos.x, 2.5f);
    EXPECT_EQ(rSpring.vertices[1].index, 4);
    ASSERT_EQ(rSpring.indexcount, 3);
    EXPECT_EQ(rSpring.indices[2].buffer, 12);
    EXPECT_FLOAT_EQ(rSpring.refpoint.z, 3.0f);
    EXPECT_EQ(rSpring.submesh, 0);
    // The spring's three words arrive in the order stiffness, time step, damping.
    EXPECT_FLOAT_EQ(rSpring.stiffness, 0.5f);
    EXPECT_FLOAT_EQ(rSpring.timestep, 0.25f);
    EXPECT_FLOAT_EQ(rSpring.damping, 0.75f);
    const ORVDynamics2Info& rCloth = pObj->pDynamics[1]->two;
    EXPECT_EQ(rCloth.kind, 2);
    EXPECT_EQ(rCloth.vertices[0].index, 9);
    EXPECT_FLOAT_EQ(rCloth.refpoint.x, 4.0f);
    EXPECT_EQ(rCloth.anchor, 17);
    EXPECT_FLOAT_EQ(rCloth.spring, 2.0f);
    EXPECT_FLOAT_EQ(rCloth.maxinertia, 8.0f);

    ASSERT_EQ(pObj->nActs, 2);
    EXPECT_EQ(pObj->pActs[0].nAct, 100u);
    EXPECT_EQ(pObj->pActs[1].nAct, 101u);
    ASSERT_NE(pObj->pActs[0].pAlwaysCommand, nullptr);
    EXPECT_EQ(pObj->pActs[0].pAlwaysCommand->m_nType, 4);
    ASSERT_NE(pObj->pActs[0].pKeyCommand[1], nullptr);
    // Key 1 starts at frame 8, as the figure's acts have 8 frames per key.
    EXPECT_EQ(pObj->pActs[0].pKeyCommand[1]->m_nStart, 8);

    EXPECT_EQ(pObj->bBox, 1u);
    EXPECT_FLOAT_EQ(pObj->Box[5].y, 15.0f);
    EXPECT_FLOAT_EQ(pObj->Box[7].z, -7.0f);

    ASSERT_EQ(pObj->nVertexAnim, 1);
    EXPECT_EQ(pObj->pVertexAnim[0].key, 3);
    ASSERT_EQ(pObj->pVertexAnim[0].count, 2);
    EXPECT_EQ(pObj->pVertexAnim[0].pIndex[1], 39);
    EXPECT_FLOAT_EQ(pObj->pVertexAnim[0].pVertex[1].y, 5.0f);

    g_pOM->ReleaseObs3Obj(pObj);
    EXPECT_EQ(g_pOM->ObjSlotObs3()->GetUsedCount(), 0u);
    // The acts held animation 7 through many keys, and the last release must return every one of
    // those references.
    EXPECT_EQ(g_pOM->ObjSlotBoneAnim()->GetUsedCount(), 0u);
}

// The dynamics block must not depend on there being acts: with none in the file, its two entries
// still have to be read.
TEST_F(Obs3KindTest, SkinnedModelWithoutActsStillReadsItsDynamics)
{
    datagen::ModelFile file = FullFigure();
    file.Acts.clear();
    file.bBox = false;
    file.bMorph = false;
    WriteModel(1, file);
    QXObs3Obj* pObj = g_pOM->CreateObs3Obj(1, 0);
    EXPECT_EQ(pObj->pActs, nullptr);
    EXPECT_EQ(pObj->nActs, 0);
    EXPECT_EQ(pObj->nDynamics, 2);
    EXPECT_EQ(pObj->bBox, 0u);
    // Without a box in the file the corners stay zero.
    EXPECT_FLOAT_EQ(pObj->Box[3].y, 0.0f);
    EXPECT_EQ(pObj->pVertexAnim, nullptr);
    EXPECT_EQ(g_pOM->ObjSlotBoneAnim()->GetUsedCount(), 0u);
    g_pOM->ReleaseObs3Obj(pObj);
}

// The empty nodes stand before and after the box. Reading a vertex header for the first would
// shift the box's data, and doing so for the last would shift the acts and the bounding box.
TEST_F(Obs3KindTest, StaticNodeWithoutSubmeshesIsItsCountWordAlone)
{
    const datagen::ModelFile file = ThreeNodes();
    WriteModel(2, file);
    QXObs3Obj* pObj = g_pOM->CreateObs3Obj(2, 0);
    EXPECT_EQ(pObj->Type, QXOBS3T_STATIC);
    EXPECT_EQ(pObj->pPhyMesh, nullptr);
    EXPECT_EQ(pObj->pDynamics, nullptr);
    const ORVStaticMesh* pMesh = pObj->pStaticMesh;
    ASSERT_NE(pMesh, nullptr);
    ASSERT_EQ(pMesh->nodecount, 3u);
    EXPECT_FLOAT_EQ(pMesh->nodepos[1].y, 2.0f);
    EXPECT_FLOAT_EQ(pMesh->nodepos[2].z, 3.0f);
    EXPECT_EQ(pMesh->meshnodes[0].submeshcount, 0u);
    EXPECT_EQ(pMesh->meshnodes[2].submeshcount, 0u);

    const ORVMeshNode& rNode = pMesh->meshnodes[1];
    EXPECT_EQ(rNode.vertexcount, 8u);
    EXPECT_EQ(rNode.vertexformat, 274u);
    EXPECT_EQ(rNode.stride, 32u);
    // The value set on the box before it moved to index 1, which shows that the header belongs to
    // this node.
    EXPECT_EQ(rNode.firstmaterial, 6u);
    EXPECT_EQ(m_Orvel.VertexBufferData(rNode.vertexbuffer), file.Nodes[1].VertexData);
    ASSERT_EQ(rNode.submeshcount, 1u);
    const ORVSubMesh& rSub = rNode.submeshes[0];
    // The box has six sides of two triangles each.
    EXPECT_EQ(rSub.facecount, 12u);
    EXPECT_EQ(rSub.texture, -1);
    EXPECT_EQ(rSub.lightmapfaces, nullptr);
    // The recording renderer keeps what was uploaded, so the buffer can be compared with the
    // indices put into the file.
    EXPECT_EQ(m_Orvel.IndexBufferData(rSub.indexbuffer), file.Nodes[1].SubMeshes[0].Indices);
    // Everything after the nodes is where it belongs.
    ASSERT_EQ(pObj->nActs, 1);
    EXPECT_EQ(pObj->pActs[0].nAct, 55u);
    EXPECT_EQ(pObj->bBox, 1u);
    EXPECT_FLOAT_EQ(pObj->Box[7].x, 2.0f);

    g_pOM->ReleaseObs3Obj(pObj);
    EXPECT_EQ(m_Orvel.LiveVertexBuffers(), 0u);
    EXPECT_EQ(m_Orvel.LiveIndexBuffers(), 0u);
    EXPECT_EQ(g_pOM->ObjSlotBoneAnim()->GetUsedCount(), 0u);
}

TEST_F(Obs3KindTest, SecondHolderGetsItsOwnActsSubmeshesAndMorphsWithoutReading)
{
    WriteModel(1, FullFigure());
    QXObs3Obj* pFirst = g_pOM->CreateObs3Obj(1, 0);
    // An engine object of the first holder has made its index buffer.
    pFirst->pPhyMesh->submeshes[0].indexbuffer = 41;
    // With the file gone, a second read could not succeed, so the second holder can only come from
    // the record in memory.
    std::filesystem::remove(Work() / "3dOBS" / "0001.3do");

    QXObs3Obj* pSecond = g_pOM->CreateObs3Obj(1, 0);
    ASSERT_NE(pSecond, pFirst);
    // Two holders still make one used slot, since the slot belongs to the model number.
    EXPECT_EQ(g_pOM->ObjSlotObs3()->GetUsedCount(), 1u);
    EXPECT_EQ(pSecond->nKey, 1);
    EXPECT_EQ(pSecond->Type, QXOBS3T_PHYSIQUE);
    ASSERT_EQ(pSecond->nActs, 2);
    EXPECT_NE(pSecond->pActs, pFirst->pActs);
    const QXObs3Act& rMine = pSecond->pActs[0];
    const QXObs3Act& rTheirs = pFirst->pActs[0];
    EXPECT_NE(rMine.pKeyAnim, rTheirs.pKeyAnim);
    EXPECT_NE(rMine.pKeySample, rTheirs.pKeySample);
    EXPECT_NE(rMine.pKeyCommand, rTheirs.pKeyCommand);
    // The key arrays are separate, but the animation they point to is shared.
    EXPECT_EQ(rMine.pKeyAnim[2], rTheirs.pKeyAnim[2]);
    ASSERT_NE(rMine.pAlwaysCommand, nullptr);
    EXPECT_NE(rMine.pAlwaysCommand, rTheirs.pAlwaysCommand);
    EXPECT_EQ(rMine.pAlwaysCommand->m_nType, 4);
    ASSERT_NE(rMine.pKeyCommand[1], nullptr);
    EXPECT_NE(rMine.pKeyCommand[1], rTheirs.pKeyCommand[1]);
    EXPECT_EQ(rMine.pKeyCommand[1]->m_nStart, 8);

    ASSERT_NE(pSecond->pPhyMesh, nullptr);
    EXPECT_NE(pSecond->pPhyMesh, pFirst->pPhyMesh);
    // Vertex and bone arrays are shared between the holders; only the mesh header and the submesh
    // array are new.
    EXPECT_EQ(pSecond->pPhyMesh->vertices, pFirst->pPhyMesh->vertices);
    EXPECT_EQ(pSecond->pPhyMesh->bone1, pFirst->pPhyMesh->bone1);
    EXPECT_EQ(pSecond->pPhyMesh->boneoffsets, pFirst->pPhyMesh->boneoffsets);
    EXPECT_NE(pSecond->pPhyMesh->submeshes, pFirst->pPhyMesh->submeshes);
    // The copy starts without an index buffer. Had it taken over 41, both holders would name one
    // buffer as their own.
    EXPECT_EQ(pSecond->pPhyMesh->submeshes[0].indexbuffer, static_cast<uint32_t>(-1));
    EXPECT_EQ(pSecond->pPhyMesh->submeshes[0].indexdata, pFirst->pPhyMesh->submeshes[0].indexdata);
    EXPECT_EQ(pSecond->pPhyMesh->submeshes[0].material, pFirst->pPhyMesh->submeshes[0].material);
    // Dynamics are shared outright, unlike the morph sets below, whose vectors each holder gets
    // for itself.
    EXPECT_EQ(pSecond->pDynamics, pFirst->pDynamics);
    EXPECT_FLOAT_EQ(pSecond->Box[5].y, 15.0f);
    ASSERT_EQ(pSecond->nVertexAnim, 1);
    EXPECT_NE(pSecond->pVertexAnim, pFirst->pVertexAnim);
    EXPECT_NE(pSecond->pVertexAnim[0].pVertex, pFirst->pVertexAnim[0].pVertex);
    EXPECT_FLOAT_EQ(pSecond->pVertexAnim[0].pVertex[1].y, 5.0f);

    // Giving back the copy leaves the first holder's record whole.
    const uint32_t nAnimRefs = g_pOM->ObjSlotBoneAnim()->GetRef(0);
    g_pOM->ReleaseObs3Obj(pSecond);
    // The count does not move because the copied acts hold no animation references of their own.
    EXPECT_EQ(g_pOM->ObjSlotBoneAnim()->GetRef(0), nAnimRefs);
    EXPECT_EQ(pFirst->pActs[0].pAlwaysCommand->m_nType, 4);
    // One reference is left, the first holder's, so copying and giving back the submesh leaves the
    // material's count balanced.
    EXPECT_EQ(GetORVMaterial(pFirst->pPhyMesh->submeshes[0].material)->refcount, 1);
    // The number 41 was made up by this test and names no buffer of the recording renderer, so it
    // is taken out before the release.
    pFirst->pPhyMesh->submeshes[0].indexbuffer = static_cast<uint32_t>(-1);
    g_pOM->ReleaseObs3Obj(pFirst);
    EXPECT_EQ(g_pOM->ObjSlotObs3()->GetUsedCount(), 0u);
    EXPECT_EQ(g_pOM->ObjSlotBoneAnim()->GetUsedCount(), 0u);
}

TEST_F(Obs3KindTest, StaticCopySharesTheMeshAndHasItsOwnActs)
{
    WriteModel(2, ThreeNodes());
    QXObs3Obj* pFirst = g_pOM->CreateObs3Obj(2, 0);
    QXObs3Obj* pSecond = g_pOM->CreateObs3Obj(2, 0);
    EXPECT_EQ(pSecond->Type, QXOBS3T_STATIC);
    // A static mesh is shared whole, where a skinned one gets its own header and submeshes.
    EXPECT_EQ(pSecond->pStaticMesh, pFirst->pStaticMesh);
    EXPECT_EQ(pSecond->pPhyMesh, nullptr);
    EXPECT_NE(pSecond->pActs, pFirst->pActs);
    g_pOM->ReleaseObs3Obj(pFirst);
    // The slot's record went first; the copy still holds the slot and with it the mesh.
    EXPECT_EQ(m_Orvel.LiveVertexBuffers(), 1u);
    EXPECT_EQ(pSecond->pStaticMesh->meshnodes[1].vertexcount, 8u);
    g_pOM->ReleaseObs3Obj(pSecond);
    EXPECT_EQ(m_Orvel.LiveVertexBuffers(), 0u);
    EXPECT_EQ(g_pOM->ObjSlotObs3()->GetUsedCount(), 0u);
}

TEST_F(Obs3KindTest, PreloadedFileInThePreloadersFolderSpellingIsRead)
{
    // The preloader's own name for the folder; the loader asks for "3dOBS".
    WriteLoose(Work(), "3DOBS/0003.3do", datagen::WriteModel(ThreeNodes()));
    // The fixture's manager was made without a load manager, so it is taken down, tables first,
    // and built again with one.
    g_pOM->DestroyObjSlotObs3();
    g_pOM->DestroyObjSlotBoneAnim();
    g_pOM->DestroyObjSlotTexture();
    DestroyObjManager();
    ASSERT_NE(g_pLM, nullptr);
    CreateObjManager(g_pLM);
    g_pOM->InitObjSlotTexture(QXKIND_TEXTURE, 100);
    g_pOM->InitObjSlotBoneAnim(QXKIND_BONEANIM, 1000);
    g_pOM->InitObjSlotObs3(QXKIND_OBS3, 200);

    // Declared after the manager was rebuilt and destroyed at the end of the test body, so the
    // preloader's hook is back in place before TearDown destroys the manager.
    PreloadWitness witness;
    QXObs3Obj* pObj = g_pOM->CreateObs3Obj(3, 0);
    // The noted name is the one the loader asked for. That it was served shows that the differing
    // case of the folder name does not matter to the preloader.
    EXPECT_EQ(witness.Served, std::vector<std::string>{"3dOBS\\0003.3do"});
    ASSERT_NE(pObj->pStaticMesh, nullptr);
    EXPECT_EQ(pObj->pStaticMesh->nodecount, 3u);
    EXPECT_EQ(pObj->pActs[0].nAct, 55u);
    // The file was closed, so the preloader lets its buffer go.
    EXPECT_TRUE(WaitFor([] { return g_pLM->GetReqCount() == 0; }));
    g_pOM->ReleaseObs3Obj(pObj);
}

TEST_F(Obs3KindTest, SlotTextureMapsEachVertexOnceAndTexturesAreStored)
{
    WriteModel(2, ThreeNodes());
    QXObs3Obj* pObj = g_pOM->CreateObs3Obj(2, 0);
    ORVMeshNode& rNode = pObj->pStaticMesh->meshnodes[1];
    ORVSubMesh& rSub = rNode.submeshes[0];
    // The texture is divided into 4 columns of 64 and 8 rows of 32. Slot 5 is therefore column 1
    // of row 1, at 64/256 and 32/256.
    g_pOM->CreateTSlotBuffer(256, 256, 64, 32);
    QXTSlotBuffer* pAtlas = g_pOM->GetTSlotBuffer(0);
    QXTSlot* pSlot = pAtlas->GetSlotAt(5);  // u 0.25, v 0.125

    QXObs3TexSlot slot;
    slot.nKind = 1;
    slot.pSlot = pSlot;
    g_pOM->ScaleSlotUVs(&rNode, &rSub, &slot);
    // The call fills in the slot's texture and leaves the submesh's own at -1.
    EXPECT_EQ(slot.nTexture, pAtlas->GetTexture());
    EXPECT_EQ(rSub.texture, -1);
    const std::vector<uint8_t> data = m_Orvel.VertexBufferData(rNode.vertexbuffer);
    // Texture coordinates are floats 6 and 7 of a 32-byte vertex. The data is a copy taken after
    // the call, so it shows the mapped values.
    auto uv = [&](int a_nVertex, int a_nField) {
        float f;
        std::memcpy(&f, data.data() + 32 * a_nVertex + 4 * (6 + a_nField), 4);
        return f;
    };
    // Vertex 3 (u 1, v 1) is used by six triangles and lands on the slot's far corner once.
    EXPECT_FLOAT_EQ(uv(3, 0), 0.5f);
    EXPECT_FLOAT_EQ(uv(3, 1), 0.25f);
    // Vertex 0 has u 0 and v 0 and lands on the slot's near corner.
    EXPECT_FLOAT_EQ(uv(0, 0), 0.25f);
    EXPECT_FLOAT_EQ(uv(0, 1), 0.125f);

    // Another format is left as it is.
    const std::vector<uint8_t> before = m_Orvel.VertexBufferData(rNode.vertexbuffer);
    rNode.vertexformat = 0x112 | ORVFVF_DIFFUSE;
    g_pOM->ScaleSlotUVs(&rNode, &rSub, &slot);
    // The real format is put back because the later calls and the release use the same node.
    rNode.vertexformat = 274;
    EXPECT_EQ(m_Orvel.VertexBufferData(rNode.vertexbuffer), before);

    // A texture is stored as the submesh's own.
    const int nTexture = CreateORVTexture(77);
    QXObs3TexSlot texture;
    texture.nKind = 0;
    texture.nTexture = nTexture;
    g_pOM->ScaleSlotUVs(&rNode, &rSub, &texture);
    EXPECT_EQ(rSub.texture, nTexture);
    // A second one replaces it, and the first goes back.
    texture.nTexture = CreateORVTexture(78);
    g_pOM->ScaleSlotUVs(&rNode, &rSub, &texture);
    EXPECT_EQ(rSub.texture, texture.nTexture);
    // The submesh held the only reference to texture 77, so replacing it makes the texture
    // disappear.
    EXPECT_EQ(FindORVTexture(77), -1);
    g_pOM->ReleaseObs3Obj(pObj);
    // The stored texture goes back with the model, without a separate release by the test.
    EXPECT_EQ(FindORVTexture(78), -1);
    g_pOM->ReleaseTSlotBuffers();
}

using Obs3KindDeathTest = ModelResTest;

TEST_F(Obs3KindDeathTest, MissingFileIsCritical)
{
    // This style starts the test program anew for the child process, which avoids forking while
    // other threads may be running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The expected text is a regular expression, so its dots match any character, including the
    // separator between folder and file name.
    EXPECT_EXIT((void)g_pOM->CreateObs3Obj(42, 0), ::testing::ExitedWithCode(1), "OBS3 Open Error! 3dOBS.0042.3do");
}

}  // namespace
