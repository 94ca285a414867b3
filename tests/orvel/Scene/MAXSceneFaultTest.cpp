// Malformed scenes: each gives a sound scene or a SystemError that names the file, never an
// overrun, a huge allocation or a record that misleads the mesh builders.
#include "tests/orvel/Scene/SceneTestSupport.h"

#include "platform/pivrel/Exception.h"

namespace {

using datagen::SceneFace;
using datagen::SceneMaterial;
using datagen::SceneObject;
using datagen::SceneObjectKind;

class SceneFaults : public SceneTest {
protected:
    // The messages of the SystemError that loading the text throws.
    std::vector<std::string> LoadError(const std::string& a_strText)
    {
        // The file name is passed on so that a test can look for it in the message.
        return SystemErrorMessages([&] { LoadText(a_strText, "bad.orv"); });
    }
};

// Opens two blocks, the object and the mesh data inside it, and closes neither. A text that starts
// with it must end with two closing braces, and lines for the object itself, such as
// *MATERIAL_REF, go between them.
const char* const MESH_HEAD = "*MESH {\n*NODE_NAME \"M\"\n*MESH {\n";
// The count stands before the list, because the reader takes the size of a list from the count it
// has met so far. Valid vertex indices are 0 to 2.
const char* const THREE_VERTICES =
    "*MESH_NUMVERTEX 3\n*MESH_VERTEX_LIST {\n*MESH_VERTEX 0 0 0 0\n*MESH_VERTEX 1 1 0 0\n*MESH_VERTEX 2 0 1 0\n}\n";

// The corners are passed as text, labels included, so a test can write any index, also a negative
// one.
std::string FaceLine(std::int32_t a_nFace, const std::string& a_strCorners, std::int32_t a_nMtlId)
{
    return "*MESH_FACE " + std::to_string(a_nFace) + ": " + a_strCorners + " AB: 1 BC: 1 CA: 1 *MESH_MTLID " +
           std::to_string(a_nMtlId) + "\n";
}

}  // namespace

TEST_F(SceneFaults, LongNamesAndWordsAreBounded)
{
    // Far longer than the 255 characters that a name keeps.
    const std::string strLong(1000, 'n');
    // Three overlong words in one text: a name of 1000 characters, an unknown keyword of 5000 and
    // a corner label of 700. What follows each of them must still be read, so the excess has to be
    // consumed and not taken for the next word.
    const auto pScene = LoadText("*HELPEROBJECT {\n*NODE_NAME \"" + strLong + "\"\n*NODE_PARENT \"P\"\n}\n*" +
                                 std::string(5000, 'K') + " 1 2\n" + MESH_HEAD + THREE_VERTICES +
                                 "*MESH_NUMFACES 1\n*MESH_FACE_LIST {\n*MESH_FACE 0: " + std::string(700, 'A') +
                                 ": 2 B: 1 C: 0 *MESH_MTLID 0\n}\n}\n}\n");
    ASSERT_EQ(pScene->nodes.size(), 2u);
    // The node is found under the cut name. Its parent, read from the next line, shows that the
    // rest of the long name was skipped.
    const MAXNode* pNode = pScene->GetNode(strLong.substr(0, 255));
    ASSERT_NE(pNode, nullptr);
    EXPECT_EQ(pNode->parentname, "P");
    const MAXMesh& mesh = Node<MAXMesh>(*pScene, "M");
    ASSERT_EQ(mesh.numfaces, 1);
    // The corners are 2, 1, 0, so this one follows the overlong label and would differ if the
    // label had put the reader out of step.
    EXPECT_EQ(mesh.facelist[0].v[0], 2);
    EXPECT_EQ(mesh.facelist[0].v[2], 0);
}

TEST_F(SceneFaults, CountsMustFitInWhatIsLeftOfTheFile)
{
    const std::string strMesh = MESH_HEAD;
    // Stops just before the number of sub-materials. A case adds the number and the two closing
    // braces.
    const std::string strMulti =
        "*MATERIAL_LIST {\n*MATERIAL_COUNT 1\n*MATERIAL 0 {\n*MATERIAL_NAME "
        "\"m\"\n*MATERIAL_CLASS \"Multi/Sub-Object\"\n"
        "1\n2\n3\n4\n5\n6\n7\n*NUMSUBMTLS ";
    struct Case {
        std::string strText;
        // Part of the second message, which names the list or block whose count was refused.
        const char* szWhat;
    };
    // A count is refused when it is negative or when the rest of the file is too short to hold
    // that many entries. The limit is relative: 100 materials are few, but not with a dozen
    // characters left. The *MESH_ANIMATION case has no count of its own; it comes from the frame
    // range in *SCENE, here about two thousand million frames.
    const Case cases[] = {
        {"*MATERIAL_LIST {\n*MATERIAL_COUNT -1\n}\n", "*MATERIAL_LIST"},
        {"*MATERIAL_LIST {\n*MATERIAL_COUNT 2000000000\n}\n", "*MATERIAL_LIST"},
        {"*MATERIAL_LIST {\n*MATERIAL_COUNT 100\n*MATERIAL 0 {\n}\n}\n", "*MATERIAL_LIST"},
        {strMulti + "-2\n}\n}\n", "*NUMSUBMTLS"},
        {strMulti + "1500000000\n}\n}\n", "*NUMSUBMTLS"},
        {"*HELPEROBJECT {\n*TM_ANIMATION {\n*NODE_NAME \"N\"\n*TM_SAMPLECOUNT -1\n}\n}\n", "*TM_ANIMATION"},
        {"*HELPEROBJECT {\n*TM_ANIMATION {\n*NODE_NAME \"N\"\n*TM_SAMPLECOUNT 1000000\n}\n}\n", "*TM_ANIMATION"},
        {strMesh + "*MESH_NUMVERTEX -5\n*MESH_VERTEX_LIST {\n}\n}\n}\n", "*MESH_VERTEX_LIST"},
        {strMesh + "*MESH_NUMVERTEX 300000000\n*MESH_VERTEX_LIST {\n}\n}\n}\n", "*MESH_VERTEX_LIST"},
        {strMesh + "*MESH_NUMFACES 300000000\n*MESH_FACE_LIST {\n}\n}\n}\n", "*MESH_FACE_LIST"},
        {strMesh + "*MESH_NUMFACES -1\n*MESH_NORMALS {\n}\n}\n}\n", "*MESH_NORMALS"},
        {strMesh + "*MESH_NUMFACES 300000000\n*MESH_FACEMAPLIST {\n}\n}\n}\n", "*MESH_FACEMAPLIST"},
        {strMesh + "*MESH_NUMTVERTEX 300000000\n*MESH_TVERTLIST {\n}\n}\n}\n", "*MESH_TVERTLIST"},
        {strMesh + "*MESH_NUMTVFACES -7\n*MESH_TFACELIST {\n}\n}\n}\n", "*MESH_TFACELIST"},
        {strMesh + "*MESH_NUMCVERTEX 300000000\n*MESH_CVERTLIST {\n}\n}\n}\n", "*MESH_CVERTLIST"},
        {strMesh + "*MESH_NUMCVFACES 300000000\n*MESH_CFACELIST {\n}\n}\n}\n", "*MESH_CFACELIST"},
        {"*PHYSIQUEMESH {\n*NODE_NAME \"S\"\n*MESH {\n" + std::string(THREE_VERTICES) +
             "}\n*PHYSIQUE {\n*PHYSIQUE_NUMVERTEX 3\n*PHYSIQUE_VERTEXLIST {\n*PHYSIQUE_VERTEX 0 LINKS "
             "900000000\n}\n}\n}\n",
         "*PHYSIQUE links"},
        {"*SCENE {\n*SCENE_FIRSTFRAME 0\n*SCENE_LASTFRAME 2000000000\n*SCENE_FRAMEPERSAMPLE 1\n}\n"
         "*ANIMMESH {\n*NODE_NAME \"A\"\n*MESH_ANIMATION {\n}\n}\n",
         "*MESH_ANIMATION"},
        {"*LIGHTOBJECT {\n*LIGHT_ANIMATION {\n*LIGHT_KEYCOUNT -4\n}\n}\n", "keys"},
        {"*CAMERAOBJECT {\n*CAMERA_ANIMATION {\n*CAMERA_KEYCOUNT 100000000\n}\n}\n", "keys"},
    };
    for (const Case& c : cases) {
        const auto messages = LoadError(c.strText);
        // The first message names the file and the second the cause. The assertion stops the test
        // before it would index a shorter list.
        ASSERT_EQ(messages.size(), 2u) << c.strText;
        EXPECT_NE(messages[0].find("bad.orv"), std::string::npos) << messages[0];
        EXPECT_NE(messages[1].find(c.szWhat), std::string::npos) << messages[1];
    }
}

TEST_F(SceneFaults, LargeSubMaterialIndexPadsOnlyToTheCount)
{
    SceneMaterial multi = MultiMaterial({false, false});
    // The sub-material says it is number 1000000 though the material has two. Filling the gap up
    // to that number would take about a million blank records, so the padding ends at the count.
    multi.SubMaterials[1].nSubIndex = 1000000;
    datagen::SceneFile file;
    file.Materials = std::vector<SceneMaterial>{multi};
    const auto pScene = LoadScene(file);
    EXPECT_EQ(pScene->materialcount, 4);  // the default, sub 0, one blank, the sub numbered 1000000
    // The count stays 2, although three records were stored for this material.
    EXPECT_EQ(pScene->submaterialcount[1], 2);
}

TEST_F(SceneFaults, MultiMaterialWithoutSubMaterialsKeepsARecord)
{
    // A multi-material with an empty list of sub-materials, used by a mesh below, so the lookup of
    // a face's sub-material meets a count of 0.
    SceneMaterial multi = MultiMaterial({});
    datagen::SceneFile file;
    file.Materials = std::vector<SceneMaterial>{multi};
    SceneObject object = MeshObject("M", 3, {{{0, 1, 2}, 0}});
    object.MaterialRef = 0;
    file.Objects = {object};
    const auto pScene = LoadScene(file);
    ASSERT_EQ(pScene->materialcount, 2);
    // The material still owns one record behind the default one. So its start, 1, lies inside the
    // 2 records, and code that reads the record at the start finds one even though the count is 0.
    EXPECT_EQ(pScene->submaterialstart[1], 1);
    EXPECT_EQ(pScene->submaterialcount[1], 0);
    EXPECT_EQ(Node<MAXMesh>(*pScene, "M").numfaces, 1);
}

// Name lists decide which type a record is cast to. A name that stayed in the list of its first
// kind would lead to a cast to the wrong type, so a later record of the same name must take the
// old entry out.
TEST_F(SceneFaults, DuplicateOfAnotherKindLeavesItsOldList)
{
    struct Case {
        // The kinds of the objects named X, in file order.
        std::vector<SceneObjectKind> Kinds;
        const char* szBox;
        std::vector<std::string> Meshes;
        std::vector<std::string> Lights;
    };
    const Case cases[] = {
        {{SceneObjectKind::Mesh, SceneObjectKind::Light}, "Duplicated Node Name found : X", {}, {"X"}},
        {{SceneObjectKind::Mesh, SceneObjectKind::Geom}, "Duplicated Node Name : \n\nX", {}, {}},
        {{SceneObjectKind::Light, SceneObjectKind::Mesh}, "Duplicated Node Name found : X", {"Y", "X"}, {}},
        {{SceneObjectKind::Mesh, SceneObjectKind::Mesh}, "Duplicated Node Name found : X", {"Y", "X"}, {}},
    };
    for (const Case& c : cases) {
        datagen::SceneFile file;
        for (SceneObjectKind nKind : c.Kinds) {
            // Every object carries the same mesh data and differs only in its kind.
            SceneObject object = MeshObject("X", 3, {{{0, 1, 2}, 0}});
            object.nKind = nKind;
            file.Objects.push_back(object);
            // Puts Y between the two objects named X when the case expects two meshes. The result
            // {"Y", "X"} then shows that the first X left the list and the second went to its end;
            // without Y, one X would look like the other.
            if (file.Objects.size() == 1 && c.Meshes.size() == 2)
                file.Objects.push_back(MeshObject("Y", 3, {{{0, 1, 2}, 0}}));
        }
        // The boxes are kept across loads, so those of the previous case must go first.
        ClearBoxes();
        const auto pScene = LoadScene(file);
        // The whole list is compared, so exactly one box may appear for a duplicate.
        EXPECT_EQ(Boxes(), (std::vector<std::string>{c.szBox}));
        EXPECT_EQ(pScene->meshnames, c.Meshes) << c.szBox;
        EXPECT_EQ(pScene->lightnames, c.Lights) << c.szBox;
        // The name lists hold only records of their own kind: here the kind the later record has.
        if (!c.Lights.empty()) {
            EXPECT_EQ(Node<MAXLight>(*pScene, "X").lighttype, 1);
        }
        if (c.Meshes.size() == 2) {
            EXPECT_EQ(Node<MAXMesh>(*pScene, "X").numfaces, 1);
        }
    }
}

TEST_F(SceneFaults, SubMaterialIndicesAndReferencesOutsideTheTables)
{
    struct Case {
        // The mesh stores this plus 1 when it lies inside the tables, otherwise 0. At 2147483647
        // the addition would overflow, so the range has to be known before adding.
        std::int32_t nRef;  // *MATERIAL_REF
        std::vector<std::int32_t> FileIds;
        std::int32_t nMaterialRef;
        // Longer than FileIds when faces were mirrored, as the copies add their indices at the
        // end.
        std::vector<std::int32_t> Ids;
    };
    // Material 0 a multi-material of two whose sub-material 0 is two-sided.
    const Case cases[] = {
        {0, {-1, 1, -7}, 1, {0, 1, 0, 0, 0}},  // negative indices become 0 before the copies
        {5, {1, -1}, 0, {0, 0}},               // beyond the tables: the default material
        {-3, {1}, 0, {0}},
        {-2147483647 - 1, {1}, 0, {0}},
        {2147483647, {1}, 0, {0}},
    };
    // In the first case {-1, 1, -7} becomes {0, 1, 0}. Faces 0 and 2 now use the two-sided
    // sub-material 0, so two copies follow and the list is {0, 1, 0, 0, 0}. Mirroring before the
    // correction would miss both. In the other cases the default material applies, which has one
    // valid index and gives no copies.
    for (const Case& c : cases) {
        datagen::SceneFile file;
        file.Materials = std::vector<SceneMaterial>{MultiMaterial({true, false})};
        file.Objects = {MeshWithSubMaterials(c.nRef, c.FileIds)};
        const auto pScene = LoadScene(file);
        const MAXMesh& mesh = Node<MAXMesh>(*pScene, "M");
        EXPECT_EQ(mesh.materialref, c.nMaterialRef) << c.nRef;
        EXPECT_EQ(std::vector<std::int32_t>(mesh.mtlids.get(), mesh.mtlids.get() + mesh.numfaces), c.Ids) << c.nRef;
    }
}

TEST_F(SceneFaults, MeshBeforeAnyMaterialList)
{
    SceneObject object = MeshObject("Early", 3, {{{0, 1, 2}, 4}});
    // Reference 2 would be entry 3 of the tables. The list that follows gives only entries 0 and
    // 1, so the reference and the sub-material index 4 must both fall back to 0.
    object.MaterialRef = 2;
    datagen::SceneFile file;
    file.Objects = {object};
    file.Materials = std::vector<SceneMaterial>{SceneMaterial{}};
    // The writer puts materials first; the mesh goes before them here.
    const std::string strMesh = datagen::SceneText(datagen::SceneFile{std::nullopt, std::nullopt, {object}, false});
    const std::string strMaterials = datagen::SceneText(datagen::SceneFile{std::nullopt, file.Materials, {}, false});
    const auto pScene = LoadText(strMesh + strMaterials);
    const MAXMesh& mesh = Node<MAXMesh>(*pScene, "Early");
    // The default material and the one in the list.
    EXPECT_EQ(pScene->materialrefcount, 2);
    EXPECT_EQ(mesh.materialref, 0);
    EXPECT_EQ(mesh.mtlids[0], 0);
}

TEST_F(SceneFaults, MaterialListAfterMeshesIsCheckedAgain)
{
    // The first list makes reference 3 a multi-material of 3; the second has one material only.
    SceneObject object = MeshObject("Mesh", 3, {{{0, 1, 2}, 2}});
    object.MaterialRef = 2;
    datagen::SceneFile first;
    first.Materials =
        std::vector<SceneMaterial>{SceneMaterial{}, SceneMaterial{}, MultiMaterial({false, false, false})};
    first.Objects = {object};
    datagen::SceneFile second;
    second.Materials = std::vector<SceneMaterial>{SceneMaterial{}};
    // One text with two material lists, and the mesh between them.
    const auto pScene = LoadText(datagen::SceneText(first) + datagen::SceneText(second));
    const MAXMesh& mesh = Node<MAXMesh>(*pScene, "Mesh");
    // The second list replaces the first instead of adding to it, so the default and one material
    // are left. Entry 3 no longer exists, and a mesh that kept it would index past the tables.
    EXPECT_EQ(pScene->materialrefcount, 2);
    EXPECT_EQ(mesh.materialref, 0);
    EXPECT_EQ(mesh.mtlids[0], 0);
}

TEST_F(SceneFaults, IndicesOutsideTheirLists)
{
    // Two texture vertices and one colour, fewer than the three mesh vertices. Texture index 2
    // would pass if it were checked against the wrong list.
    const std::string strTex = "*MESH_NUMTVERTEX 2\n*MESH_TVERTLIST {\n*MESH_TVERT 0 0 0 0\n*MESH_TVERT 1 1 1 0\n}\n";
    const std::string strColor = "*MESH_NUMCVERTEX 1\n*MESH_CVERTLIST {\n*MESH_VERTCOL 0 1 1 1\n}\n";
    struct Case {
        std::string strBody;
        const char* szWhat;
    };
    // The first case uses index 3 with three vertices, the lowest that is too high. In the second,
    // face 0 is valid, so the message must name the face that is at fault. Texture and colour
    // faces have messages of their own.
    const Case cases[] = {
        {"*MESH_NUMFACES 1\n*MESH_FACE_LIST {\n" + FaceLine(0, "A: 0 B: 3 C: 1", 0) + "}\n", "face 0 uses vertex 3"},
        {"*MESH_NUMFACES 2\n*MESH_FACE_LIST {\n" + FaceLine(0, "A: 0 B: 1 C: 2", 0) +
             FaceLine(1, "A: -1 B: 1 C: 2", 0) + "}\n",
         "face 1 uses vertex -1"},
        {strTex + "*MESH_NUMTVFACES 1\n*MESH_TFACELIST {\n*MESH_TFACE 0 0 1 2\n}\n", "texture face 0 uses vertex 2"},
        {strColor + "*MESH_NUMCVFACES 1\n*MESH_CFACELIST {\n*MESH_CFACE 0 0 0 -5\n}\n", "colour face 0 uses vertex -5"},
        // Faces before the vertices' count: the list reads no vertex, so every index is outside.
        {"*MESH_VERTEX_LIST {\n*MESH_VERTEX 0 0 0 0\n}\n*MESH_NUMVERTEX 1\n*MESH_NUMFACES 1\n*MESH_FACE_LIST {\n" +
             FaceLine(0, "A: 0 B: 0 C: 0", 0) + "}\n",
         "face 0 uses vertex 0 of 0"},
    };
    for (const Case& c : cases) {
        // Adds the three vertices unless the body brings its own vertex list. The last case does,
        // because it needs the list to come before the count.
        const std::string strText = std::string(MESH_HEAD) +
                                    (c.strBody.find("*MESH_VERTEX_LIST") == std::string::npos ? THREE_VERTICES : "") +
                                    c.strBody + "}\n}\n";
        const auto messages = LoadError(strText);
        ASSERT_EQ(messages.size(), 2u) << strText;
        EXPECT_NE(messages[1].find(c.szWhat), std::string::npos) << messages[1];
        // The message also names the object, as a file can hold many meshes.
        EXPECT_NE(messages[1].find("\"M\""), std::string::npos) << messages[1];
    }
}

TEST_F(SceneFaults, CountsDescribeWhatTheListsHold)
{
    // A count after its list, or without one, describes no entries.
    const auto pScene = LoadText(std::string(MESH_HEAD) +
                                 "*MESH_VERTEX_LIST {\n*MESH_VERTEX 0 0 0 0\n}\n*MESH_NUMVERTEX 1\n*MESH_NUMTVERTEX 9\n"
                                 "*MESH_NUMCVFACES 4\n}\n}\n");
    const MAXMesh& mesh = Node<MAXMesh>(*pScene, "M");
    // Zero, not the 1 in the file: code that loops up to a count must never meet a null array.
    EXPECT_EQ(mesh.numvertex, 0);
    EXPECT_EQ(mesh.vertexlist, nullptr);
    EXPECT_EQ(mesh.numtvertex, 0);
    EXPECT_EQ(mesh.numcvfaces, 0);
}

TEST_F(SceneFaults, ListsThatDisagreeWithTheFaces)
{
    const std::string strFace = FaceLine(0, "A: 0 B: 1 C: 2", 0);
    // Normals for two faces, each with its face normal and three corner normals.
    const std::string strNormals =
        "*MESH_NORMALS {\n*MESH_FACENORMAL 0 0 0 1\n*N 0 0 0 1\n*N 1 0 0 1\n*N 2 0 0 1\n"
        "*MESH_FACENORMAL 1 0 0 1\n*N 0 0 0 1\n*N 1 0 0 1\n*N 2 0 0 1\n}\n";
    // A single two-sided material, which makes the reader mirror the faces of a mesh that refers
    // to it.
    const std::string strTwoSided =
        "*MATERIAL_LIST {\n*MATERIAL_COUNT 1\n*MATERIAL 0 {\n*MATERIAL_NAME \"m\"\n*MATERIAL_CLASS \"Standard\"\n"
        "*MATERIAL_TWOSIDED\n}\n}\n";
    struct Case {
        std::string strText;
        const char* szWhat;
    };
    // Each list here is valid by itself, and only a comparison of the finished lists finds the
    // fault. In the first case the face count is 2 when the normals are read and 1 when the faces
    // are. In the second, face 1 has no texture face to mirror. In the third, the bone links come
    // before the mesh and cover no vertex.
    const Case cases[] = {
        {std::string(MESH_HEAD) + THREE_VERTICES + "*MESH_NUMFACES 2\n" + strNormals + "*MESH_NUMFACES 1\n" +
             "*MESH_FACE_LIST {\n" + strFace + "}\n}\n}\n",
         "normals for 2 faces on a mesh of 1 faces"},
        {strTwoSided + MESH_HEAD + THREE_VERTICES + "*MESH_NUMFACES 2\n*MESH_FACE_LIST {\n" + strFace + strFace +
             "}\n*MESH_NUMTVERTEX 1\n*MESH_TVERTLIST {\n*MESH_TVERT 0 0 0 0\n}\n*MESH_NUMTVFACES 1\n"
             "*MESH_TFACELIST {\n*MESH_TFACE 0 0 0 0\n}\n}\n*MATERIAL_REF 0\n}\n",
         "two-sided faces need one texture and colour face per face (2 faces, 1 texture faces, 0 colour faces)"},
        {"*PHYSIQUEMESH {\n*NODE_NAME \"S\"\n*PHYSIQUE {\n*PHYSIQUE_NUMVERTEX 0\n*PHYSIQUE_VERTEXLIST {\n}\n}\n*MESH "
         "{\n" +
             std::string(THREE_VERTICES) + "}\n}\n",
         "bone links for 0 vertices on a mesh of 3 vertices"},
    };
    // The messages give both numbers, so the expected text also proves that the right lists were
    // compared.
    for (const Case& c : cases) {
        const auto messages = LoadError(c.strText);
        ASSERT_EQ(messages.size(), 2u) << c.strText;
        EXPECT_NE(messages[1].find(c.szWhat), std::string::npos) << messages[1];
    }
}

TEST_F(SceneFaults, AnimationWithoutAUsableFrameStepIsPassedOver)
{
    struct Case {
        std::optional<datagen::SceneHeader> Header;
    };
    // The last case shows why the step must be checked and not just the frame count: frames 0 to 2
    // by -5 give 3 / -5 + 1 = 1, which looks usable.
    const Case cases[] = {
        {std::nullopt},                                  // no *SCENE before the object
        {datagen::SceneHeader{0, 100, 30, 0, {}, {}}},   // step 0
        {datagen::SceneHeader{0, 100, 30, -5, {}, {}}},  // negative step
        {datagen::SceneHeader{0, -20, 30, 1, {}, {}}},   // last frame before the first
        {datagen::SceneHeader{0, 2, 30, -5, {}, {}}},    // a negative step that rounds to one frame
    };
    for (const Case& c : cases) {
        SceneObject anim = MeshObject("Anim", 3, {{{0, 1, 2}, 0}});
        anim.nKind = SceneObjectKind::AnimMesh;
        // The file still holds frames, so the reader must skip over them to reach the mesh behind.
        anim.Frames = {anim.Mesh, anim.Mesh};
        datagen::SceneFile file;
        file.Header = c.Header;
        file.Objects = {anim, MeshObject("After", 3, {{{0, 1, 2}, 0}})};
        const auto pScene = LoadScene(file);
        const auto& rAnim = Node<MAXAnimMesh>(*pScene, "Anim");
        // Only the frames are dropped. The object keeps its own mesh and its place in the list of
        // animations.
        EXPECT_EQ(rAnim.framecount, 0);
        EXPECT_EQ(rAnim.frames, nullptr);
        EXPECT_EQ(rAnim.numfaces, 1);
        EXPECT_EQ(pScene->animmeshnames, (std::vector<std::string>{"Anim"}));
        EXPECT_EQ(pScene->meshnames, (std::vector<std::string>{"After"}));
    }
}

TEST_F(SceneFaults, DeepHierarchiesDoNotExhaustTheStack)
{
    std::string strText;
    // One chain in which each node is the child of the one before. A walk that called itself once
    // for each level would go 20000 calls deep. The name n19999 below is the last node and must
    // change with this number.
    constexpr int DEPTH = 20000;
    for (int i = 0; i < DEPTH; ++i) {
        strText += "*HELPEROBJECT {\n*NODE_NAME \"n" + std::to_string(i) + "\"\n";
        // Node 0 has no parent and is the root of the single tree.
        if (i > 0)
            strText += "*NODE_PARENT \"n" + std::to_string(i - 1) + "\"\n";
        strText += "}\n";
    }
    const auto pScene = LoadText(strText);
    ASSERT_EQ(pScene->trees.size(), 1u);
    EXPECT_EQ(pScene->trees[0]->names.size(), static_cast<size_t>(DEPTH));
    // The last node of the chain has the last index, as expected when parents are numbered before
    // their children.
    EXPECT_EQ(pScene->trees[0]->indices.at("n19999"), DEPTH - 1);
}

TEST_F(SceneFaults, ParentCyclesAreInNoTree)
{
    // A cycle of two nodes and a node that is its own parent. Each of them has a parent in the
    // file, so none is a root from which a tree could start.
    const auto pScene = LoadText(
        "*HELPEROBJECT {\n*NODE_NAME \"a\"\n*NODE_PARENT \"b\"\n}\n"
        "*HELPEROBJECT {\n*NODE_NAME \"b\"\n*NODE_PARENT \"a\"\n}\n"
        "*HELPEROBJECT {\n*NODE_NAME \"self\"\n*NODE_PARENT \"self\"\n}\n");
    EXPECT_TRUE(pScene->trees.empty());
    // The nodes stay in the scene, so code that goes through the trees does not meet every node.
    EXPECT_EQ(pScene->nodes.size(), 3u);
}
