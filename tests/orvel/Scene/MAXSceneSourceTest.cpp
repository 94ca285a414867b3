// One scene read from every kind of source: a loose file, a pack member, a preloaded buffer, CR LF
// line ends and every small block size of the reader.
#include "orvel/Files/CLoadManager.h"
#include "orvel/Scene/MAXSceneReader.h"
#include "tests/orvel/Scene/SceneTestSupport.h"
#include "tests/support/WaitFor.h"

namespace {

class SceneSources : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        const std::string strText = datagen::SceneText(RichScene());
        m_pReference = LoadText(strText, "rich.orv");
        m_strReference = DescribeScene(*m_pReference);
    }

    std::unique_ptr<MAXScene> m_pReference;
    std::string m_strReference;
};

}  // namespace

TEST_F(SceneSources, TheReferenceSceneIsWhatWasWritten)
{
    const MAXScene& scene = *m_pReference;
    EXPECT_EQ(scene.meshnames, (std::vector<std::string>{"Box"}));
    EXPECT_EQ(scene.physiquemeshnames, (std::vector<std::string>{"Body"}));
    EXPECT_EQ(scene.animmeshnames, (std::vector<std::string>{"Flag"}));
    EXPECT_EQ(scene.lightnames, (std::vector<std::string>{"Omni01"}));
    EXPECT_EQ(scene.cameranames, (std::vector<std::string>{"Camera01"}));
    ASSERT_EQ(scene.materialcount, 5);  // default, Stone, Sub0, blank, Sub2
    EXPECT_EQ(scene.materials[1].mapopacity, "Txrs\\stone_a.bmp");
    const MAXMesh& box = Node<MAXMesh>(scene, "Box");
    EXPECT_EQ(box.numfaces, 5);   // the face of two-sided Sub2 is mirrored
    EXPECT_EQ(box.mtlids[3], 0);  // 7 is beyond the multi-material's 3
    EXPECT_EQ(box.numtvfaces, 5);
    EXPECT_EQ(Node<MAXPhysiqueMesh>(scene, "Body").linkbones[1][1], "Bip01 Spine");
    const auto& flag = Node<MAXAnimMesh>(scene, "Flag");
    ASSERT_EQ(flag.framecount, 4);  // (30 - 0 + 1) / 10 + 1
    EXPECT_EQ(flag.frames[1].vertexlist[2].z, 1.5f);
    EXPECT_EQ(flag.frames[2].numvertex, 0);
    EXPECT_EQ(Node<MAXLight>(scene, "Omni01").keys[1].intensity, 0.5f);
    EXPECT_EQ(Node<MAXCamera>(scene, "Camera01").keys[2].farplane, 700.0f);
    ASSERT_EQ(scene.trees.size(), 4u);  // Bip01, Camera01, Flag, Omni01
    EXPECT_EQ(scene.trees[0]->names, (std::vector<std::string>{"Bip01", "Bip01 Spine", "Body", "Box"}));
    EXPECT_EQ(scene.meshtrees, (std::vector<MAXNodeTree*>{scene.trees[0].get()}));
}

TEST_F(SceneSources, CarriageReturnsBeforeLineFeedsChangeNothing)
{
    datagen::SceneFile file = RichScene();
    file.bCRLF = true;
    const std::string strText = datagen::SceneText(file);
    ASSERT_NE(strText.find("\r\n"), std::string::npos);
    EXPECT_EQ(DescribeScene(*LoadText(strText, "crlf.orv")), m_strReference);
}

TEST_F(SceneSources, EveryBlockSizeReadsTheSameScene)
{
    datagen::SceneFile file = RichScene();
    file.bCRLF = true;
    WriteLoose(Work(), "crlf.orv", TextBytes(datagen::SceneText(file)));
    for (size_t nBlock = 1; nBlock <= 40; ++nBlock) {
        CFILE* pFile = Cfopen(WorkPath("crlf.orv").c_str(), "rt");
        const auto pScene = ReadMAXScene(pFile, nBlock);
        Cfclose(pFile);
        ASSERT_EQ(DescribeScene(*pScene), m_strReference) << "block " << nBlock;
    }
}

TEST_F(SceneSources, PackMemberEndsWhereTheMemberEnds)
{
    // The scene member stops inside a node block; the member after it would give that node a
    // parent and add one of its own if the reading ran on.
    const std::string strText = datagen::SceneText(RichScene()) + "*HELPEROBJECT {\n*NODE_NAME \"Last\"\n";
    const std::string strNext = "*NODE_PARENT \"Intruder\"\n}\n*HELPEROBJECT {\n*NODE_NAME \"Intruder\"\n}\n";
    datagen::WritePack(Work(), "Scenes", "scenes.dat",
                       {{"first", TextBytes("*HELPEROBJECT {\n*NODE_NAME \"Before\"\n}\n")},
                        {"rich.orv", TextBytes(strText)},
                        {"next", TextBytes(strNext)}});
    const auto pScene = LoadMAXScene("Scenes\\rich.orv");
    ASSERT_NE(pScene->GetNode("Last"), nullptr);
    EXPECT_EQ(pScene->GetNode("Last")->parentname, "");
    EXPECT_EQ(pScene->GetNode("Intruder"), nullptr);
    EXPECT_EQ(pScene->GetNode("Before"), nullptr);
    pScene->nodes.erase("Last");
    pScene->trees.erase(pScene->trees.begin() + 3);  // the tree of "Last": roots in name order
    pScene->nodetrees.erase("Last");
    EXPECT_EQ(DescribeScene(*pScene), m_strReference);
}

TEST_F(SceneSources, PreloadedBufferReadsTheSameScene)
{
    const std::string strName = "Scenes\\pre.orv";
    WriteLoose(Work(), "Scenes/pre.orv", TextBytes(datagen::SceneText(RichScene())));
    ASSERT_NE(g_pLM, nullptr);
    const std::uint32_t nRequest = g_pLM->Open(strName.c_str());
    ASSERT_TRUE(WaitFor([&] { return g_pLM->GetStep(nRequest) == STEP_FINISH; }));
    // The file on disk changes after the preload: the scene must come from the buffer.
    WriteLoose(Work(), "Scenes/pre.orv", TextBytes("*HELPEROBJECT {\n*NODE_NAME \"Disk\"\n}\n"));
    const auto pScene = LoadMAXScene(strName.c_str());
    EXPECT_EQ(DescribeScene(*pScene), m_strReference);
    // The one close gave the buffer back.
    EXPECT_NE(g_pLM->GetStep(nRequest), STEP_FINISH);
}
