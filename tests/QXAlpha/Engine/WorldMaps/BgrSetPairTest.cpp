// The pairs of a world map: each hands its group over to a skinned model object, which then draws
// the group's light-mapped vertices on its own skeleton while the set piece no longer draws it.
#include "tests/QXAlpha/Engine/WorldMaps/WorldTestSupport.h"

#include <cstring>
#include <functional>

#include "QXAlpha/Engine/Models/QXObs3.h"
#include "QXAlpha/Engine/Models/QXObs3Physique.h"
#include "QXAlpha/Engine/Models/QXVObs3Obj.h"
#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Engine/WorldFiles/QXBrushObj.h"
#include "QXAlpha/Engine/WorldMaps/QXVBgrSetObj.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Queue/ORVRender.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "platform/pivrel/Exception.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/QueuedDraws.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Models/AniWriter.h"
#include "tools/datagen/lib/Models/ModelWriter.h"

namespace {

// Model 5 is written in SetUp with a skin of eight vertices that all hang on bone 0. Model 6 is a
// plain box, used to show that a pair with a static model is refused.
constexpr int kModel = 5;
constexpr int kStaticModel = 6;

// Group 0: one light-mapped node of ten vertices (the eight corners of a cube of half side 1, then
// two more) whose one submesh of key 7 has a triangle on each of the key's two pages.
datagen::WorldDesc PairedWorld(std::vector<std::array<int32_t, 2>> a_Pairs)
{
    // SmallWorld supplies the pages (keys 7, 7 and 9) and the guide number. Its group is replaced
    // whole further down, so only the node built here meets the pairs.
    datagen::WorldDesc desc = SmallWorld();
    datagen::WorldGroup group;
    datagen::WorldNode node;
    node.nFormat = 0x202;
    node.nFirstMaterial = 7;
    // The three low bits of c choose the signs of x, y and z, so vertex 0 is (-1, -1, -1).
    // Vertices 8 and 9 repeat corners 0 and 1. SetUp lists the skin's corners in the same order,
    // so the first eight vertices here match the model's.
    for (int i = 0; i < 10; ++i) {
        const int c = i % 8;
        node.Vertices.insert(node.Vertices.end(),
                             {(c & 1) ? 1.0f : -1.0f, (c & 2) ? 1.0f : -1.0f, (c & 4) ? 1.0f : -1.0f, 0, 0, 0, 0});
    }
    datagen::WorldSubmesh sub;
    // Indices 0, 1, 2 fall to the key's first page and 3, 8, 9 to its second, so the second draw
    // must start at index 3. That second triangle also uses the two vertices the model does not
    // have.
    sub.PageTriangles = {1, 1};
    sub.Indices = {0, 1, 2, 3, 8, 9};
    node.Submeshes = {sub};
    group.Nodes = {node};
    // One bone for the one node: the world reader refuses a group with more bones than nodes.
    datagen::WorldBone bone;
    bone.Poses = {datagen::WorldIdentity()};
    group.Bones = {bone};
    desc.Groups = {group};
    desc.Pairs = std::move(a_Pairs);
    return desc;
}

// Takes a spare texture name after each request, so that names from separate requests are not
// consecutive. Code that reached a page's texture by adding the page's index to the first name
// would then bind a spare, and the draws checked below would show it.
class GappyOrvel : public RecordingOrvel {
public:
    void orvGenTextures(ORVsizei n, ORVuint* textures) override
    {
        RecordingOrvel::orvGenTextures(n, textures);
        ORVuint nSpare = 0;
        RecordingOrvel::orvGenTextures(1, &nSpare);
    }
};

class BgrSetPairTest : public WorldTest {
protected:
    void SetUp() override
    {
        // The base must run first: it creates the object manager that the slots below are added
        // to, and it sets gOrvel to its own recorder, which the next line replaces.
        WorldTest::SetUp();
        gOrvel = &m_Gappy;
        g_pOM->InitObjSlotTexture(QXKIND_TEXTURE, 10);
        g_pOM->InitObjSlotBoneAnim(QXKIND_BONEANIM, 10);
        g_pOM->InitObjSlotObs3(QXKIND_OBS3, 10);
        datagen::AniFile ani;
        ani.nSamples = 1;
        ani.nTotalFrames = 4;
        ani.nFramesPerSample = 4;
        datagen::AniBone bone;
        // One sample has two poses, its start and its end. Both move the bone by 30 along x, so
        // the result is the same at whatever frame the model stands.
        bone.Poses = {datagen::AniTranslate(30, 0, 0), datagen::AniTranslate(30, 0, 0)};
        ani.Bones = {bone};
        datagen::WriteDataFile(m_Temp.Path(), "Ainim\\%04d.ani", 1, datagen::WriteAni(ani));
        datagen::ModelFile model;
        datagen::ModelSubMesh sub;
        for (int i = 0; i < 8; ++i) {
            datagen::ModelVertex v;
            v.x = (i & 1) ? 1.0f : -1.0f;
            v.y = (i & 2) ? 1.0f : -1.0f;
            v.z = (i & 4) ? 1.0f : -1.0f;
            model.Skin.Vertices.push_back(v);
            model.Skin.Bone1.push_back(0);
            // The second bone carries weight 0, so each vertex follows bone 0 alone.
            model.Skin.Bone2.push_back(0xFFFF);
            model.Skin.Weight1.push_back(1);
            model.Skin.Weight2.push_back(0);
        }
        sub.Indices = {0, 1, 2};
        model.Skin.SubMeshes = {sub};
        model.Skin.BoneOffsets = {{0, 0, 0}};
        datagen::ModelAct act;
        act.nNumber = 0;
        act.nLength = 4;
        act.nFramesPerKey = 4;
        act.Keys = {{1, 0}};
        model.Acts = {act};
        datagen::WriteDataFile(m_Temp.Path(), "3dOBS\\%04d.3do", kModel, datagen::WriteModel(model));
        datagen::ModelFile box = datagen::BoxModel(1, -1);
        box.Acts = {act};
        datagen::WriteDataFile(m_Temp.Path(), "3dOBS\\%04d.3do", kStaticModel, datagen::WriteModel(box));
    }
    void TearDown() override
    {
        // These slots go before the base's TearDown, which destroys the manager that owns them.
        g_pOM->DestroyObjSlotObs3();
        g_pOM->DestroyObjSlotBoneAnim();
        g_pOM->DestroyObjSlotTexture();
        WorldTest::TearDown();
    }

    GappyOrvel m_Gappy;
};

TEST_F(BgrSetPairTest, APairedGroupIsDrawnByItsModelWithThePagesOwnTextures)
{
    // The second pair names group 4, while the map has only group 0.
    WriteMap(3, datagen::WriteWorld(PairedWorld({{0, kModel}, {4, kModel}})));
    QXVBgrSetObj set(3, nullptr, 351);
    QXBrushWorld& world = *set.GetBrushObj()->pWorld;
    EXPECT_EQ(world.Groups[0].bDraw, 0);
    // The pair of a group the map lacks makes nothing.
    ASSERT_NE(set.m_pChildHead, nullptr);
    EXPECT_EQ(set.m_pChildHead->m_pNext, nullptr);
    ASSERT_EQ(set.m_pChildHead->m_ID, QXOID_VOBS3);
    auto* pModel = static_cast<QXVObs3Obj*>(set.m_pChildHead);
    EXPECT_EQ(pModel->GetAct(), 0);
    const ORVPhyMesh* pMesh = pModel->m_pObs3->Physique()->Mesh();
    // Ten is the group's vertex count. The model's own skin has eight, so the mesh has taken over
    // the group's vertices.
    EXPECT_EQ(pMesh->vertexcount, 10u);

    ResetRenderQueue();
    // The map's only group is switched off, and rendering the set piece does not draw its child
    // model either, so nothing is queued.
    set.Render();
    EXPECT_TRUE(QueuedDraws(false).empty());

    ResetRenderQueue();
    gOrvel->orvMatrixMode(GL_MODELVIEW);
    gOrvel->orvLoadIdentity();
    pModel->Render();
    const std::vector<RENDERINFO> draws = QueuedDraws(false);
    ASSERT_EQ(draws.size(), 2u);
    // Guards the test itself: with consecutive names, the texture checks below could not tell a
    // page's own name from the first name plus one.
    ASSERT_NE(world.PageTextures[1], world.PageTextures[0] + 1);
    EXPECT_EQ(draws[0].texture2, world.PageTextures[0]);
    EXPECT_EQ(draws[0].start, 0u);
    EXPECT_EQ(draws[1].texture2, world.PageTextures[1]);
    EXPECT_EQ(draws[1].start, 3u);
    EXPECT_EQ(draws[0].vertexformat, 0x202u);
    // The vertices stand where the model's bone puts them.
    const std::vector<uint8_t> bytes = m_Gappy.VertexBufferData(draws[0].vertexbuffer);
    // The position opens each vertex, so the first four bytes are the x of corner 0: -1 in the
    // file, moved by the bone's 30 to 29.
    float x = 0;
    std::memcpy(&x, bytes.data(), sizeof x);
    EXPECT_FLOAT_EQ(x, 29.0f);
}

TEST_F(BgrSetPairTest, TwoPairsOfOneGroupMakeTwoModels)
{
    WriteMap(3, datagen::WriteWorld(PairedWorld({{0, kModel}, {0, kModel}})));
    QXVBgrSetObj set(3, nullptr, 351);
    ASSERT_NE(set.m_pChildHead, nullptr);
    // The first pair has already switched the group off, and the second must still make its model.
    EXPECT_NE(set.m_pChildHead->m_pNext, nullptr);
    EXPECT_EQ(set.GetBrushObj()->pWorld->Groups[0].bDraw, 0);
}

}  // namespace

namespace {

// The paired node of PairedWorld in another vertex layout: a_nFloats floats a vertex, the position first.
void Relayout(datagen::WorldDesc& a_rDesc, uint32_t a_nFormat, size_t a_nFloats)
{
    datagen::WorldNode& node = a_rDesc.Groups[0].Nodes[0];
    std::vector<float> vertices;
    // The old layout has seven floats a vertex. Each step keeps the three of the position and pads
    // with 0.5 up to a_nFloats. Format 0x212 needs ten floats (seven and a normal's three), 0x242
    // eight (seven and one for the colour).
    for (size_t v = 0; v < node.Vertices.size() / 7; ++v) {
        vertices.insert(vertices.end(), node.Vertices.begin() + 7 * v, node.Vertices.begin() + 7 * v + 3);
        vertices.resize(vertices.size() + a_nFloats - 3, 0.5f);
    }
    node.nFormat = a_nFormat;
    node.Vertices = vertices;
}

TEST_F(BgrSetPairTest, APairTheModelCannotTakeIsSkippedWithAWarningAndTheSetPieceDrawsTheGroup)
{
    struct Case {
        const char* szWhat;
        int nModel;
        std::function<void(datagen::WorldDesc&)> edit;
    };
    const Case cases[] = {
        {"normals in the node", kModel, [](datagen::WorldDesc& d) { Relayout(d, 0x212, 10); }},
        {"colours in the node", kModel, [](datagen::WorldDesc& d) { Relayout(d, 0x242, 8); }},
        {"a static model", kStaticModel, [](datagen::WorldDesc&) {}},
        {"a group without nodes", kModel,
         [](datagen::WorldDesc& d) {
             // The bones must go with the nodes, or the reader would refuse the file before the
             // pair is looked at.
             d.Groups[0].Nodes.clear();
             d.Groups[0].Bones.clear();
         }},
        {"fewer vertices than the model", kModel,
         [](datagen::WorldDesc& d) {
             datagen::WorldNode& node = d.Groups[0].Nodes[0];
             // Six vertices are two short of the model's eight. The indices are rewritten to stay
             // below six, since an index past the node would make the whole file unreadable.
             node.Vertices.resize(7 * 6);
             node.Submeshes[0].Indices = {0, 1, 2, 3, 4, 5};
         }},
        {"another submesh count", kModel,
         [](datagen::WorldDesc& d) {
             datagen::WorldSubmesh second;  // key 8, which has no pages
             second.Indices = {0, 1, 2};
             d.Groups[0].Nodes[0].Submeshes.push_back(second);
         }},
    };
    int nMap = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szWhat);
        datagen::WorldDesc desc = PairedWorld({{0, c.nModel}});
        c.edit(desc);
        WriteMap(nMap, datagen::WriteWorld(desc));
        // The recorder must exist before the set piece, whose constructor raises the warning.
        MessageBoxRecorder boxes;
        QXVBgrSetObj set(nMap++, nullptr, 351);
        ASSERT_EQ(RecordedBoxes().size(), 1u);
        EXPECT_NE(RecordedBoxes()[0].strCaption.find("Warning"), std::string::npos);
        EXPECT_EQ(set.m_pChildHead, nullptr);
        EXPECT_EQ(set.GetBrushObj()->pWorld->Groups[0].bDraw, 1);
        ResetRenderQueue();
        set.Render();
        // The set piece draws the refused group itself, except in the case where the group has no
        // nodes to draw.
        EXPECT_EQ(QueuedDraws(false).empty(), desc.Groups[0].Nodes.empty());
    }
}

TEST_F(BgrSetPairTest, ASetPieceThatFailsToStandGivesItsMapBack)
{
    // The pair's model file is damaged: the model's reader throws after the map is taken.
    datagen::WriteDataFile(m_Temp.Path(), "3dOBS\\%04d.3do", 77, std::vector<uint8_t>{1, 2, 3});
    // The first pair is good, so one model already stands when the second throws. No destructor
    // runs for an object whose constructor throws, so the constructor has to give back the map
    // itself for the used count to return to 0.
    WriteMap(3, datagen::WriteWorld(PairedWorld({{0, kModel}, {0, 77}})));
    EXPECT_THROW(QXVBgrSetObj(3, nullptr, 351), SystemError);
    EXPECT_EQ(g_pOM->ObjSlotBrush()->GetUsedCount(), 0u);
}

}  // namespace
