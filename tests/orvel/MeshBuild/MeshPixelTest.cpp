// Meshes drawn by the Direct3D driver and read back: a skinned strip bending between two poses,
// and vertex colours of a static mesh, whose bytes the driver reads in its own order.
#include <cstdint>
#include <memory>

#include "orvel/Files/ORVFile.h"
#include "orvel/Models/ORVPhysiqueObj.h"
#include "orvel/Models/ORVStaticObj.h"
#include "orvel/Queue/ORVRender.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "orvel/Scene/MAXScene.h"
#include "orvel/Scene/MAXSceneObjects.h"
#include "tests/support/DriverTestSupport.h"
#include "tests/support/TempDir.h"
#include "tools/datagen/lib/Models/SceneWriter.h"

namespace {

using datagen::SceneObject;

datagen::SceneRows Identity()
{
    return datagen::IdentityRows();
}

// A quarter turn about z.
datagen::SceneRows QuarterTurn()
{
    return {{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, 0}}};
}

// Normals (0, 0, 1) and one texture vertex on every corner, sub-material 0.
void AddFaces(SceneObject& a_rObject, const std::vector<datagen::SceneIndices>& a_Faces)
{
    for (const datagen::SceneIndices& face : a_Faces) {
        a_rObject.Mesh.Faces.push_back({face, 0});
        a_rObject.Mesh.Normals.push_back({{{0, 0, 1}, {0, 0, 1}, {0, 0, 1}}});
    }
}

class MeshPixelTest : public D3DOrvelTest {
protected:
    void SetUp() override
    {
        D3DOrvelTest::SetUp();
        ASSERT_EQ(ORVInitFile(m_Temp.Path().c_str(), m_Temp.Path().c_str()), 1);
        ASSERT_NE(MakeOrvel(0), nullptr);
        // Clip space is the object space: identity projection and view.
        m_pOrvel->orvViewport(0, 0, kClientWidth, kClientHeight);
        m_pOrvel->orvMatrixMode(GL_PROJECTION);
        m_pOrvel->orvLoadIdentity();
        m_pOrvel->orvMatrixMode(GL_MODELVIEW);
        m_pOrvel->orvLoadIdentity();
        ORVClearRender();
        ORVRegDisable(GL_LIGHTING);
        ORVRegDisable(GL_CULL_FACE);
        ORVRegColor4f(1, 1, 1, 1);
    }

    void TearDown() override
    {
        ORVClearRender();
        ORVOffFile();
        D3DOrvelTest::TearDown();
    }

    std::unique_ptr<MAXScene> Load(const datagen::SceneFile& a_File)
    {
        const std::filesystem::path path = m_Temp.Path() / "scene.orv";
        datagen::WriteSceneFile(path, a_File);
        return LoadMAXScene(path.c_str());
    }

    // Clears to black, queues with a_Queue, draws the pass and reads it back.
    template <class F>
    BackBufferImage Draw(F&& a_Queue)
    {
        m_pOrvel->orvClearColor(0, 0, 0, 1);
        m_pOrvel->orvClear(GL_COLOR_BUFFER_BIT);
        ORVClearRender();
        a_Queue();
        ORVRender(m_pOrvel.get());
        BackBufferImage image;
        EXPECT_TRUE(ReadBackBuffer(m_pOrvel.get(), &image));
        return image;
    }

    TempDir m_Temp;
};

// Pixel of a clip-space point on the 320 x 240 target.
int PixelX(float a_fX)
{
    return static_cast<int>((a_fX + 1) * 160);
}
int PixelY(float a_fY)
{
    return static_cast<int>((1 - a_fY) * 120);
}

}  // namespace

// A bar from x -0.8 to 0.8, 0.2 high: the left half on bone B0, the right half on B1, the joint
// at the origin on both. B1 turns a quarter about z from sample 0 (frame 0) to sample 1 (frame 10).
TEST_F(MeshPixelTest, ASkinnedStripBendsBetweenTwoPoses)
{
    SceneObject b0, b1, skin;
    b0.nKind = b1.nKind = datagen::SceneObjectKind::Helper;
    b0.strName = "B0";
    b0.TM = Identity();
    b0.Samples = {Identity(), Identity()};
    b1.strName = "B1";
    b1.strParent = "B0";
    b1.TM = Identity();
    b1.Samples = {Identity(), QuarterTurn()};
    skin.nKind = datagen::SceneObjectKind::PhysiqueMesh;
    skin.strName = "Strip";
    skin.TM = Identity();
    skin.MaterialRef = 0;
    skin.Mesh.Vertices = {{-0.8f, -0.1f, 0.5f}, {-0.8f, 0.1f, 0.5f}, {0, -0.1f, 0.5f},
                          {0, 0.1f, 0.5f},      {0.8f, -0.1f, 0.5f}, {0.8f, 0.1f, 0.5f}};
    AddFaces(skin, {{0, 2, 1}, {1, 2, 3}, {2, 4, 3}, {3, 4, 5}});
    skin.Mesh.TexVertices = {{0, 0}};
    skin.Mesh.TexFaces = std::vector<datagen::SceneIndices>(4, {0, 0, 0});
    const std::vector<datagen::SceneLink> left = {{"B0", 1}}, joint = {{"B0", 0.5f}, {"B1", 0.5f}}, right = {{"B1", 1}};
    skin.Links = {left, left, joint, joint, right, right};
    datagen::SceneFile file;
    file.Header = datagen::SceneHeader{0, 10, 30, 10, {}, {}};
    file.Materials = std::vector<datagen::SceneMaterial>{datagen::SceneMaterial{}};
    file.Objects = {b0, b1, skin};
    const auto pScene = Load(file);
    ASSERT_NE(pScene, nullptr);

    ORVPhysiqueObj object(m_pOrvel.get());
    object.LoadFrom(1, pScene.get(),
                    &const_cast<MAXPhysiqueMesh&>(static_cast<const MAXPhysiqueMesh&>(*pScene->GetNode("Strip"))));
    const uint32_t white = 0xFFFFFFFF, black = 0xFF000000;
    struct Probe {
        const char* szWhere;
        float fX, fY;
        uint32_t dwStraight, dwBent;
    };
    const Probe probes[] = {
        {"left half", -0.5f, 0, white, white},
        {"right half lying", 0.5f, 0, white, black},
        {"right half standing", 0, 0.5f, black, white},
        {"far left of the standing half", -0.3f, 0.5f, black, black},
    };
    const BackBufferImage straight = Draw([&] { object.Render(0); });
    const BackBufferImage bent = Draw([&] { object.Render(10); });
    // Frame 20 is frame 0 again.
    const BackBufferImage again = Draw([&] { object.Render(20); });
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.szWhere);
        EXPECT_TRUE(ColorNear(straight.At(PixelX(p.fX), PixelY(p.fY)), p.dwStraight));
        EXPECT_TRUE(ColorNear(bent.At(PixelX(p.fX), PixelY(p.fY)), p.dwBent));
        EXPECT_TRUE(ColorNear(again.At(PixelX(p.fX), PixelY(p.fY)), p.dwStraight));
    }
}

// The engine's colours are red, green, blue; the driver reads a vertex colour's bytes as the
// Direct3D colour word. A red and a blue quad must come out red and blue.
TEST_F(MeshPixelTest, VertexColoursOfAStaticMeshComeOutAsTheSceneGivesThem)
{
    SceneObject quads;
    quads.strName = "Quads";
    quads.TM = Identity();
    quads.MaterialRef = 0;
    quads.Mesh.Vertices = {{-0.8f, -0.5f, 0.5f}, {-0.1f, -0.5f, 0.5f}, {-0.8f, 0.5f, 0.5f}, {-0.1f, 0.5f, 0.5f},
                           {0.1f, -0.5f, 0.5f},  {0.8f, -0.5f, 0.5f},  {0.1f, 0.5f, 0.5f},  {0.8f, 0.5f, 0.5f}};
    AddFaces(quads, {{0, 1, 2}, {2, 1, 3}, {4, 5, 6}, {6, 5, 7}});
    quads.Mesh.ColorVertices = {{1, 0, 0}, {0, 0, 1}};
    quads.Mesh.ColorFaces = {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {1, 1, 1}};
    datagen::SceneFile file;
    file.Header = datagen::SceneHeader{0, 0, 30, 10, {}, {}};
    file.Materials = std::vector<datagen::SceneMaterial>{datagen::SceneMaterial{}};
    file.Objects = {quads};
    const auto pScene = Load(file);
    ASSERT_NE(pScene, nullptr);

    ORVStaticObj object(m_pOrvel.get());
    object.LoadFrom(1, pScene.get(), pScene->trees[0].get());
    const BackBufferImage image = Draw([&] { object.Render(0); });
    EXPECT_TRUE(ColorNear(image.At(PixelX(-0.45f), PixelY(0)), 0xFFFF0000)) << "left quad";
    EXPECT_TRUE(ColorNear(image.At(PixelX(0.45f), PixelY(0)), 0xFF0000FF)) << "right quad";
    EXPECT_TRUE(ColorNear(image.At(PixelX(0), PixelY(0)), 0xFF000000)) << "between";
}
