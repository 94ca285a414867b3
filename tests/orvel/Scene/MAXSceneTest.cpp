// The top level of the scene reader: the header, node blocks, transforms, registration and the
// node trees.
#include "tests/orvel/Scene/SceneTestSupport.h"

#include "platform/pivrel/Exception.h"

#include <type_traits>

namespace {

using datagen::SceneObject;
using datagen::SceneObjectKind;

// Gives a bare node block with an identity transform. An empty a_strParent makes the node a root,
// and tests that need another transform replace or reset TM afterwards.
SceneObject Helper(const std::string& a_strName, const std::string& a_strParent)
{
    SceneObject object;
    object.nKind = SceneObjectKind::Helper;
    object.strName = a_strName;
    object.strParent = a_strParent;
    object.TM = datagen::IdentityRows();
    return object;
}

// Copies the sixteen floats into a vector so that one EXPECT_EQ compares the whole matrix and
// prints both sides when it fails.
std::vector<float> Elements(const ORVMatrix& a_Matrix)
{
    return std::vector<float>(a_Matrix.m, a_Matrix.m + 16);
}

using SceneReader = SceneTest;

}  // namespace

TEST_F(SceneReader, EmptyFilesGiveEmptyScenes)
{
    // Three ways to hold nothing: no bytes, white space with both line ends, and a keyword that
    // adds no node. The arrays have to stay null rather than become empty allocations.
    for (const char* szText : {"", " \r\n\t\n", "*COMMENT \"nothing\"\n"}) {
        const auto pScene = LoadText(szText);
        EXPECT_TRUE(pScene->nodes.empty()) << szText;
        EXPECT_TRUE(pScene->trees.empty());
        EXPECT_EQ(pScene->materialcount, 0);
        EXPECT_EQ(pScene->materialrefcount, 0);
        EXPECT_EQ(pScene->materials, nullptr);
        EXPECT_EQ(pScene->submaterialstart, nullptr);
        EXPECT_EQ(pScene->submaterialcount, nullptr);
    }
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(SceneReader, MissingFileThrowsTheFileLayerError)
{
    // The lambda drops the result because only the error counts. Its first message has to name the
    // file that was asked for.
    const auto messages = SystemErrorMessages([&] { (void)LoadMAXScene(WorkPath("absent.orv").c_str()); });
    ASSERT_FALSE(messages.empty());
    EXPECT_NE(messages[0].find("absent.orv"), std::string::npos);
}

TEST_F(SceneReader, ScenesCannotBeCopied)
{
    // Checked while compiling: if either type became copyable, the test program would no longer
    // build, whatever tests are run.
    static_assert(!std::is_copy_constructible_v<MAXScene> && !std::is_copy_assignable_v<MAXScene>);
    static_assert(!std::is_copy_constructible_v<MAXNode> && !std::is_copy_assignable_v<MAXNode>);
}

TEST_F(SceneReader, HeaderFillsItsFields)
{
    datagen::SceneFile file;
    // The values all differ, so two swapped fields would show. 1e-3f has no exact binary form, so
    // the exact comparison also needs the text to carry enough digits.
    file.Header = datagen::SceneHeader{-5, 120, 25, 4, {0.25f, 0.5f, 0.75f}, {0.125f, 0.0625f, 1e-3f}};
    const auto pScene = LoadScene(file);
    EXPECT_EQ(pScene->firstframe, -5);
    EXPECT_EQ(pScene->lastframe, 120);
    EXPECT_EQ(pScene->framespeed, 25);
    EXPECT_EQ(pScene->framepersample, 4);
    EXPECT_EQ(std::vector<float>(pScene->background, pScene->background + 3), (std::vector<float>{0.25f, 0.5f, 0.75f}));
    EXPECT_EQ(std::vector<float>(pScene->ambient, pScene->ambient + 3), (std::vector<float>{0.125f, 0.0625f, 1e-3f}));
}

TEST_F(SceneReader, HeaderCutOffKeepsWhatWasRead)
{
    // The text stops right after a keyword, before its number and without the closing brace. The
    // two finished fields keep 3 and 9, and the unfinished one reads as 0.
    const auto pScene = LoadText("*SCENE {\n\t*SCENE_FIRSTFRAME 3\n\t*SCENE_LASTFRAME 9\n\t*SCENE_FRAMESPEED");
    EXPECT_EQ(pScene->firstframe, 3);
    EXPECT_EQ(pScene->lastframe, 9);
    EXPECT_EQ(pScene->framespeed, 0);
}

TEST_F(SceneReader, NodeTransformRowsBecomeColumns)
{
    SceneObject object = Helper("Box", "");
    // Twelve different numbers show where each one lands: row r fills m[4r] to m[4r + 2], so 10 11
    // 12 go to m[12] to m[14]. The fourth elements are filled in as 0, 0, 0, 1.
    object.TM = datagen::SceneRows{{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}}};
    datagen::SceneFile file;
    file.Objects = {object};
    const auto pScene = LoadScene(file);
    EXPECT_EQ(Elements(Node<MAXNode>(*pScene, "Box").tm),
              (std::vector<float>{1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 1}));
}

TEST_F(SceneReader, NodeWithoutTransformKeepsTheIdentity)
{
    SceneObject object = Helper("Plain", "");
    // Helper sets a transform in every object, so it has to be taken out again for this case.
    object.TM.reset();
    datagen::SceneFile file;
    file.Objects = {object};
    const auto pScene = LoadScene(file);
    EXPECT_EQ(Elements(Node<MAXNode>(*pScene, "Plain").tm),
              (std::vector<float>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
    EXPECT_EQ(Node<MAXNode>(*pScene, "Plain").tmsamplecount, 0);
    EXPECT_EQ(Node<MAXNode>(*pScene, "Plain").tmsamples, nullptr);
}

TEST_F(SceneReader, SampledTransformsFillEverySample)
{
    SceneObject object = Helper("Arm", "");
    // The second sample differs from the first in every number, so a reader that filled one matrix
    // twice, or mixed the rows of the two, would fail.
    object.Samples = {datagen::SceneRows{{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}}},
                      datagen::SceneRows{{{-1, -2, -3}, {-4, -5, -6}, {-7, -8, -9}, {0.5f, 0.25f, 0.125f}}}};
    datagen::SceneFile file;
    file.Objects = {object};
    const auto pScene = LoadScene(file);
    const MAXNode& node = Node<MAXNode>(*pScene, "Arm");
    ASSERT_EQ(node.tmsamplecount, 2);
    EXPECT_EQ(Elements(node.tmsamples[0]), (std::vector<float>{1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 1}));
    EXPECT_EQ(Elements(node.tmsamples[1]),
              (std::vector<float>{-1, -2, -3, 0, -4, -5, -6, 0, -7, -8, -9, 0, 0.5f, 0.25f, 0.125f, 1}));
}

TEST_F(SceneReader, BraceLinesAndKeywordsThatEndTheirLine)
{
    // The last brace here closes the transform block. Each case that uses these rows adds one more
    // to close the node, so a misread opening brace would upset the nesting.
    const char* const szRows =
        "*NODE_NAME \"N\"\n*INHERIT_POS 0 0 0\n*INHERIT_ROT 0 0 0\n*INHERIT_SCL 0 0 0\n"
        "*TM_ROW0 1 2 3\n*TM_ROW1 4 5 6\n*TM_ROW2 7 8 9\n*TM_ROW3 10 11 12\n}\n";
    struct Case {
        std::string strText;
        std::string strName;
        std::string strParent;
        float fElement4;  // tm element 4: row 1's first number, 0 in the identity
    };
    const Case cases[] = {
        // The brace of *NODE_TM alone on the next line reads as on the keyword's line.
        {std::string("*HELPEROBJECT {\n*NODE_NAME \"A\"\n*NODE_TM {\n") + szRows + "}\n", "A", "", 4.0f},
        {std::string("*HELPEROBJECT {\n*NODE_NAME \"A\"\n*NODE_TM\n{\n") + szRows + "}\n", "A", "", 4.0f},
        // A section keyword alone on its line with its brace on the next line.
        {"*HELPEROBJECT\n{\n*NODE_NAME \"Kept\"\n}\n", "Kept", "", 0.0f},
        // Without the brace line, the keyword's line end goes with it and the next line is lost.
        {"*HELPEROBJECT\n*NODE_NAME \"Lost\"\n*NODE_PARENT \"P\"\n}\n", "", "P", 0.0f},
    };
    for (const Case& c : cases) {
        const auto pScene = LoadText(c.strText);
        ASSERT_EQ(pScene->nodes.size(), 1u) << c.strText;
        // Taken through begin() and not by name, because in the last case the name line is lost
        // and the node is stored with an empty name.
        const MAXNode& node = *pScene->nodes.begin()->second;
        EXPECT_EQ(node.name, c.strName) << c.strText;
        EXPECT_EQ(node.parentname, c.strParent) << c.strText;
        EXPECT_EQ(node.tm.m[4], c.fElement4) << c.strText;
    }
}

TEST_F(SceneReader, NodeTreesAreInNameOrder)
{
    datagen::SceneFile file;
    // Both children stand before their parent in the file, so links can't depend on the parent
    // having been read already. The siblings are also written in reverse, so file order would give
    // b, c, a.
    file.Objects = {Helper("c", "b"), Helper("a", "b"), Helper("b", "")};
    const auto pScene = LoadScene(file);
    ASSERT_EQ(pScene->trees.size(), 1u);
    const MAXNodeTree& tree = *pScene->trees[0];
    EXPECT_EQ(tree.names, (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(tree.indices, (std::map<std::string, std::int32_t>{{"a", 1}, {"b", 0}, {"c", 2}}));
    EXPECT_EQ(Node<MAXNode>(*pScene, "b").childnames, (std::vector<std::string>{"a", "c"}));
    for (const char* szName : {"a", "b", "c"})
        EXPECT_EQ(pScene->GetNodeTree(szName), &tree) << szName;
}

TEST_F(SceneReader, NamesCompareAsUnsignedBytesPrefixFirst)
{
    // Code page 949 names (bytes above 127) come after ASCII ones; "ab" after its prefix "a".
    const std::string strKorean = "\xC7\xD1";
    // Where char is signed these bytes are negative, and a plain char comparison would put the
    // name first instead of last. Likewise B (0x42) comes before a (0x61), and the roots Z1 and Z2
    // before root.
    datagen::SceneFile file;
    file.Objects = {Helper(strKorean, "root"), Helper("ab", "root"), Helper("a", "root"), Helper("B", "root"),
                    Helper("root", ""),        Helper("Z2", ""),     Helper("Z1", "")};
    const auto pScene = LoadScene(file);
    ASSERT_EQ(pScene->trees.size(), 3u);
    EXPECT_EQ(pScene->trees[0]->names, (std::vector<std::string>{"Z1"}));
    EXPECT_EQ(pScene->trees[1]->names, (std::vector<std::string>{"Z2"}));
    EXPECT_EQ(pScene->trees[2]->names, (std::vector<std::string>{"root", "B", "a", "ab", strKorean}));
}

TEST_F(SceneReader, DeepTreesArePreOrder)
{
    datagen::SceneFile file;
    // A subtree is finished before the next sibling starts: hip, then arm with hand, then leg with
    // foot and toe. Going level by level would give hip, arm, leg, hand instead. The name order of
    // siblings puts arm before leg although leg is written first.
    file.Objects = {Helper("hip", ""),    Helper("leg", "hip"),  Helper("foot", "leg"),
                    Helper("arm", "hip"), Helper("hand", "arm"), Helper("toe", "foot")};
    const auto pScene = LoadScene(file);
    ASSERT_EQ(pScene->trees.size(), 1u);
    EXPECT_EQ(pScene->trees[0]->names, (std::vector<std::string>{"hip", "arm", "hand", "leg", "foot", "toe"}));
    EXPECT_EQ(pScene->trees[0]->indices.at("toe"), 5);
}

TEST_F(SceneReader, NodeUnderAMissingParentIsInNoTree)
{
    datagen::SceneFile file;
    // The parent of child exists, but the chain above it ends at a name without a node and never
    // reaches a root. Both nodes stay reachable through GetNode, and no node is made up for the
    // missing name.
    file.Objects = {Helper("root", ""), Helper("orphan", "nobody"), Helper("child", "orphan")};
    const auto pScene = LoadScene(file);
    ASSERT_EQ(pScene->trees.size(), 1u);
    EXPECT_EQ(pScene->trees[0]->names, (std::vector<std::string>{"root"}));
    for (const char* szName : {"orphan", "child"}) {
        EXPECT_EQ(pScene->GetNodeTree(szName), nullptr) << szName;
        EXPECT_NE(pScene->GetNode(szName), nullptr) << szName;
    }
    EXPECT_EQ(pScene->GetNode("nobody"), nullptr);
    EXPECT_EQ(pScene->GetNodeTree("nobody"), nullptr);
}

TEST_F(SceneReader, MeshTreesInOrderOfFirstUse)
{
    datagen::SceneFile file;
    file.Objects = {Helper("R2", ""),
                    Helper("R1", ""),
                    MeshObject("m1", 3, {{{0, 1, 2}, 0}}),
                    MeshObject("m2", 3, {{{0, 1, 2}, 0}}),
                    MeshObject("m3", 3, {{{0, 1, 2}, 0}}),
                    MeshObject("loose", 3, {{{0, 1, 2}, 0}})};
    // Objects 2 to 5 are the four meshes. m1 brings in R2, m2 brings in R1, m3 meets R2 again and
    // adds nothing, and loose has no tree to add. Name order would have put R1 first.
    file.Objects[2].strParent = "R2";
    file.Objects[3].strParent = "R1";
    file.Objects[4].strParent = "R2";
    file.Objects[5].strParent = "missing";
    const auto pScene = LoadScene(file);
    EXPECT_EQ(pScene->meshnames, (std::vector<std::string>{"m1", "m2", "m3", "loose"}));
    ASSERT_EQ(pScene->meshtrees.size(), 2u);
    EXPECT_EQ(pScene->meshtrees[0], pScene->GetNodeTree("R2"));
    EXPECT_EQ(pScene->meshtrees[1], pScene->GetNodeTree("R1"));
}

TEST_F(SceneReader, DuplicatedNodeWarnsOnceAndTheLaterRecordWins)
{
    datagen::SceneFile file;
    SceneObject first = Helper("Twin", "");
    first.nKind = SceneObjectKind::Geom;
    // The two records differ only in the first three numbers of their last row, so m[12] tells
    // which one was kept: 1 for the first, 2 for the second.
    first.TM = datagen::SceneRows{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}}};
    SceneObject second = first;
    second.TM = datagen::SceneRows{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {2, 2, 2}}};
    file.Objects = {first, second};
    const auto pScene = LoadScene(file);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Duplicated Node Name : \n\nTwin"}));
    ASSERT_EQ(pScene->nodes.size(), 1u);
    EXPECT_EQ(Node<MAXNode>(*pScene, "Twin").tm.m[12], 2.0f);
}

TEST_F(SceneReader, TopLevelBlocksAreSkippedWhole)
{
    // Skipping has to count braces: the depth goes 1, 2, 3, 4 and back to 0 at the last line of
    // the block, and stopping at the first closing brace would expose what follows. The stray
    // brace after the unknown keyword must not swallow the next node.
    const auto pScene = LoadText(
        "{\n *GEOMOBJECT {\n *NODE_NAME \"Hidden\"\n { { } }\n }\n}\n"
        "*UNKNOWN 1 2 3 }\n*HELPEROBJECT {\n*NODE_NAME \"Seen\"\n}\n");
    ASSERT_EQ(pScene->nodes.size(), 1u);
    EXPECT_NE(pScene->GetNode("Seen"), nullptr);
}

TEST_F(SceneReader, GeometryOnlyFromMeshObjects)
{
    // A *GEOMOBJECT contributes its node; the mesh block inside it is skipped.
    SceneObject geom = MeshObject("Geo", 3, {{{0, 1, 2}, 0}});
    // Only the kind changes; the mesh data that MeshObject filled in stay in the object.
    geom.nKind = SceneObjectKind::Geom;
    datagen::SceneFile file;
    file.Objects = {geom};
    const auto pScene = LoadScene(file);
    ASSERT_NE(pScene->GetNode("Geo"), nullptr);
    EXPECT_TRUE(pScene->meshnames.empty());
}
