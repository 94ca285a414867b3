/*
 * Support for the scene tests: it builds scene descriptions, loads them through a file in the work
 * folder and turns a loaded scene into text. Tests start from a builder such as MeshObject or
 * RichScene, pass the result to LoadScene, which makes it text for LoadText, and then look at
 * fields or compare whole scenes through DescribeScene. Message boxes raised meanwhile go to a
 * list shared by the file, which SetUp empties before it installs the recorder and TearDown leaves
 * in place when it removes it.
 */
#include "tests/orvel/Scene/SceneTestSupport.h"

#include "platform/win32/Win32MessageBox.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <sstream>

namespace {

// At namespace scope because the recorder is installed as a plain function and has no fixture
// object to write to.
std::vector<std::string> g_Boxes;

// Stands in for the message box and answers IDOK at once, so no test waits for a click. A box with
// a caption or other buttons fails the running test but is still recorded.
int RecordBox(const char* a_szCaption, const char* a_szText, uint32_t a_uType)
{
    EXPECT_STREQ(a_szCaption, "");
    EXPECT_EQ(a_uType, MB_OK);
    g_Boxes.push_back(a_szText);
    return IDOK;
}

// Collects a scene as labelled lines in one stream, so that two scenes can be compared as strings
// and a difference shows up as text.
class Describer {
public:
    std::string Text() const { return m_Out.str(); }

    // Writes the bits of each float in hex, so 0.5f becomes 3f000000. Equal text then means equal
    // bits: no rounding hides a small difference, and 0 and -0 stay apart. The switch back to
    // decimal matters because hex sticks to the stream and would change the output of Ints.
    void Floats(const char* a_szWhat, const float* a_pValues, size_t a_nCount)
    {
        m_Out << a_szWhat << ":";
        for (size_t i = 0; i < a_nCount; ++i)
            m_Out << " " << std::hex << std::bit_cast<std::uint32_t>(a_pValues[i]) << std::dec;
        m_Out << "\n";
    }
    // A single field is passed by its address with a count of 1. With a count of 0 only the label
    // is written and the pointer is not read.
    void Ints(const char* a_szWhat, const std::int32_t* a_pValues, size_t a_nCount)
    {
        m_Out << a_szWhat << ":";
        for (size_t i = 0; i < a_nCount; ++i)
            m_Out << " " << a_pValues[i];
        m_Out << "\n";
    }
    // The brackets keep an empty name visible and keep one name with a space, [a b], apart from
    // two names, [a] [b].
    void Names(const char* a_szWhat, const std::vector<std::string>& a_Names)
    {
        m_Out << a_szWhat << ":";
        for (const std::string& strName : a_Names)
            m_Out << " [" << strName << "]";
        m_Out << "\n";
    }
    void Line(const std::string& a_strText) { m_Out << a_strText << "\n"; }

    // Writes the part that every kind of node shares; DescribeScene adds the rest for each kind.
    void Node(const MAXNode& a_Node)
    {
        Line("node [" + a_Node.name + "] parent [" + a_Node.parentname + "]");
        Floats("tm", a_Node.tm.m, 16);
        Names("children", a_Node.childnames);
        Ints("samples", &a_Node.tmsamplecount, 1);
        for (std::int32_t i = 0; i < a_Node.tmsamplecount; ++i)
            Floats("sample", a_Node.tmsamples[i].m, 16);
    }
    // Each count is written before its elements, so lists of different lengths differ at the
    // count, and an empty list still leaves a line.
    void Mesh(const MAXMesh& a_Mesh)
    {
        const auto faces = [&](const char* a_szWhat, const MAXArray<MAXFace>& a_rFaces, std::int32_t a_nCount) {
            Ints(a_szWhat, &a_nCount, 1);
            for (std::int32_t f = 0; f < a_nCount; ++f)
                Ints("", a_rFaces[f].v, 3);
        };
        Ints("vertices", &a_Mesh.numvertex, 1);
        for (std::int32_t v = 0; v < a_Mesh.numvertex; ++v)
            Vector(a_Mesh.vertexlist[v]);
        faces("faces", a_Mesh.facelist, a_Mesh.numfaces);
        if (a_Mesh.numfaces > 0)
            Ints("mtlids", a_Mesh.mtlids.get(), static_cast<size_t>(a_Mesh.numfaces));
        Line(a_Mesh.normals != nullptr ? "normals" : "no normals");
        // There is one normal for each face corner, hence three times the face count. The array
        // can be missing even when there are faces, so the loop tests the pointer as well, and the
        // line above records which case it was.
        for (std::int32_t i = 0; a_Mesh.normals != nullptr && i < 3 * a_Mesh.numfaces; ++i)
            Vector(a_Mesh.normals[i]);
        Ints("tverts", &a_Mesh.numtvertex, 1);
        for (std::int32_t v = 0; v < a_Mesh.numtvertex; ++v) {
            const float uv[2] = {a_Mesh.tvertlist[v].u, a_Mesh.tvertlist[v].v};
            Floats("", uv, 2);
        }
        faces("tfaces", a_Mesh.tfacelist, a_Mesh.numtvfaces);
        Ints("cverts", &a_Mesh.numcvertex, 1);
        for (std::int32_t v = 0; v < a_Mesh.numcvertex; ++v) {
            const float rgb[3] = {a_Mesh.cvertlist[v].r, a_Mesh.cvertlist[v].g, a_Mesh.cvertlist[v].b};
            Floats("", rgb, 3);
        }
        faces("cfaces", a_Mesh.cfacelist, a_Mesh.numcvfaces);
        Ints("materialref", &a_Mesh.materialref, 1);
        Ints("haslightmap", &a_Mesh.haslightmap, 1);
        // Only the presence of light maps goes into the text, not their contents, so scenes that
        // differ just in those values give the same description.
        Line(a_Mesh.lightmapindices == nullptr && a_Mesh.lightmapcoords == nullptr ? "no light maps" : "light maps");
    }
    void Vector(const ORVVector3& a_V)
    {
        const float xyz[3] = {a_V.x, a_V.y, a_V.z};
        Floats("", xyz, 3);
    }
    void Light(const MAXLightSettings& a_S)
    {
        const float values[] = {a_S.color[0], a_S.color[1], a_S.color[2], a_S.intensity, a_S.aspect, a_S.hotspot,
                                a_S.falloff,  a_S.maprange, a_S.mapsize,  a_S.attnstart, a_S.attnend};
        // The count has to match the array above: three colour parts and eight single values. A
        // field added there without raising it would be left out of the comparison.
        Floats("light", values, 11);
    }
    void Camera(const MAXCameraSettings& a_S)
    {
        const float values[] = {a_S.nearplane, a_S.farplane, a_S.fov};
        Floats("camera", values, 3);
    }

private:
    std::ostringstream m_Out;
};

bool Listed(const std::vector<std::string>& a_Names, const std::string& a_strName)
{
    return std::find(a_Names.begin(), a_Names.end(), a_strName) != a_Names.end();
}

}  // namespace

// The base fixture goes first, and the list is emptied before the recorder is installed, so a test
// sees only its own boxes. TearDown undoes the steps in reverse order.
void SceneTest::SetUp()
{
    FileLayerTest::SetUp();
    g_Boxes.clear();
    SetMessageBoxSink(&RecordBox);
}

void SceneTest::TearDown()
{
    SetMessageBoxSink(nullptr);
    FileLayerTest::TearDown();
}

std::string SceneTest::WorkPath(const std::string& a_strName) const
{
    return (Work() / a_strName).string();
}

// Goes through a real file, so the test covers opening and reading as well as parsing. The full
// path is passed on, not the bare name.
std::unique_ptr<MAXScene> SceneTest::LoadText(const std::string& a_strText, const std::string& a_strName)
{
    WriteLoose(Work(), a_strName, TextBytes(a_strText));
    return LoadMAXScene(WorkPath(a_strName).c_str());
}

std::unique_ptr<MAXScene> SceneTest::LoadScene(const datagen::SceneFile& a_Scene)
{
    return LoadText(datagen::SceneText(a_Scene));
}

// Returns a copy, so a list a test has taken does not change when later boxes arrive.
std::vector<std::string> SceneTest::Boxes()
{
    return g_Boxes;
}

void SceneTest::ClearBoxes()
{
    g_Boxes.clear();
}

// Walks the scene in a fixed order and writes values and names but no addresses, so two separate
// loads of the same content give equal strings.
std::string DescribeScene(const MAXScene& a_Scene)
{
    Describer out;
    const std::int32_t header[] = {a_Scene.firstframe, a_Scene.lastframe, a_Scene.framespeed, a_Scene.framepersample};
    out.Ints("header", header, 4);
    out.Floats("background", a_Scene.background, 3);
    out.Floats("ambient", a_Scene.ambient, 3);
    out.Ints("materials", &a_Scene.materialcount, 1);
    for (std::int32_t i = 0; i < a_Scene.materialcount; ++i) {
        const MAXMaterial& m = a_Scene.materials[i];
        out.Floats("colours", m.ambient, 9);
        const float factors[] = {m.shine, m.shinestrength, m.transparency, m.selfillum};
        out.Floats("factors", factors, 4);
        out.Ints("twosided", &m.twosided, 1);
        out.Line("maps [" + m.mapdiffuse + "] [" + m.mapopacity + "]");
    }
    out.Ints("refs", &a_Scene.materialrefcount, 1);
    // A scene without material references has null arrays here, as the test of empty files
    // expects, so they are touched only when the count is above zero.
    if (a_Scene.materialrefcount > 0) {
        out.Ints("start", a_Scene.submaterialstart.get(), static_cast<size_t>(a_Scene.materialrefcount));
        out.Ints("count", a_Scene.submaterialcount.get(), static_cast<size_t>(a_Scene.materialrefcount));
    }
    out.Names("meshes", a_Scene.meshnames);
    out.Names("skinned", a_Scene.physiquemeshnames);
    out.Names("animated", a_Scene.animmeshnames);
    out.Names("lights", a_Scene.lightnames);
    out.Names("cameras", a_Scene.cameranames);
    for (const auto& [strName, pNode] : a_Scene.nodes) {
        out.Node(*pNode);
        // The name lists decide which type a node is cast to. static_cast checks nothing at run
        // time, so a name may stand only in the list that fits the type of its node.
        if (Listed(a_Scene.meshnames, strName)) {
            out.Mesh(static_cast<const MAXMesh&>(*pNode));
        } else if (Listed(a_Scene.physiquemeshnames, strName)) {
            const auto& skin = static_cast<const MAXPhysiqueMesh&>(*pNode);
            out.Mesh(skin);
            // The link arrays may be missing, so the pointer is tested before each count is read.
            // A vertex without bones still writes its count of 0, which keeps the vertices apart
            // in the text.
            for (std::int32_t v = 0; skin.linkcounts != nullptr && v < skin.numvertex; ++v) {
                out.Ints("links", &skin.linkcounts[v], 1);
                for (std::int32_t l = 0; l < skin.linkcounts[v]; ++l) {
                    out.Line("bone [" + skin.linkbones[v][l] + "]");
                    out.Floats("weight", &skin.linkweights[v][l], 1);
                }
            }
        } else if (Listed(a_Scene.animmeshnames, strName)) {
            const auto& anim = static_cast<const MAXAnimMesh&>(*pNode);
            out.Mesh(anim);
            out.Ints("frames", &anim.framecount, 1);
            // Frames the file did not give are written too, as meshes with zero counts. For Flag
            // in RichScene that is frames 2 and 3 of 4.
            for (std::int32_t i = 0; i < anim.framecount; ++i)
                out.Mesh(anim.frames[i]);
        } else if (Listed(a_Scene.lightnames, strName)) {
            const auto& light = static_cast<const MAXLight&>(*pNode);
            const std::int32_t kinds[] = {light.lighttype, light.shadows, light.spotshape, light.keycount};
            out.Ints("light kind", kinds, 4);
            out.Light(light.settings);
            for (std::int32_t i = 0; i < light.keycount; ++i)
                out.Light(light.keys[i]);
        } else if (Listed(a_Scene.cameranames, strName)) {
            const auto& camera = static_cast<const MAXCamera&>(*pNode);
            out.Camera(camera.settings);
            out.Ints("keys", &camera.keycount, 1);
            for (std::int32_t i = 0; i < camera.keycount; ++i)
                out.Camera(camera.keys[i]);
        }
    }
    for (const auto& pTree : a_Scene.trees) {
        out.Names("tree", pTree->names);
        for (const auto& [strName, nIndex] : pTree->indices)
            out.Line("index [" + strName + "] " + std::to_string(nIndex));
    }
    // These pointers refer to trees already written above. Their names are written again because
    // this list has its own order, that of first use by a mesh.
    for (const MAXNodeTree* pTree : a_Scene.meshtrees)
        out.Names("mesh tree", pTree->names);
    return out.Text();
}

// Makes one sub-material for each flag, with indices that run from 0 without a gap. For {false,
// true} the count is 2, and sub1 is the two-sided one.
datagen::SceneMaterial MultiMaterial(const std::vector<bool>& a_TwoSided)
{
    datagen::SceneMaterial multi;
    multi.strName = "multi";
    multi.strClass = "Multi/Sub-Object";
    multi.nSubCount = static_cast<std::int32_t>(a_TwoSided.size());
    for (size_t i = 0; i < a_TwoSided.size(); ++i) {
        datagen::SceneMaterial sub;
        sub.strName = "sub" + std::to_string(i);
        sub.nSubIndex = static_cast<std::int32_t>(i);
        sub.bTwoSided = a_TwoSided[i];
        multi.SubMaterials.push_back(sub);
    }
    return multi;
}

// Gives one face for each id, all on the same triangle, so the faces differ only in material id
// and normals. An empty a_Ref leaves the mesh without a material reference.
datagen::SceneObject MeshWithSubMaterials(std::optional<std::int32_t> a_Ref, const std::vector<std::int32_t>& a_Ids)
{
    std::vector<datagen::SceneFace> faces;
    for (std::int32_t nId : a_Ids)
        faces.push_back({{0, 1, 2}, nId});
    datagen::SceneObject object = MeshObject("M", 3, faces);
    object.MaterialRef = a_Ref;
    return object;
}

datagen::SceneObject MeshObject(const std::string& a_strName, std::int32_t a_nVertices,
                                const std::vector<datagen::SceneFace>& a_Faces)
{
    datagen::SceneObject object;
    object.nKind = datagen::SceneObjectKind::Mesh;
    object.strName = a_strName;
    object.TM = datagen::IdentityRows();
    // Vertex v lies at (v, v / 2, -1), so vertex 2 is (2, 1, -1). Each position names its vertex,
    // and the halves are exact in binary.
    for (std::int32_t v = 0; v < a_nVertices; ++v)
        object.Mesh.Vertices.push_back({static_cast<float>(v), 0.5f * static_cast<float>(v), -1.0f});
    object.Mesh.Faces = a_Faces;
    for (size_t f = 0; f < a_Faces.size(); ++f) {
        // The z value grows with the face and the other parts differ by corner, so a normal tells
        // where it belongs: the third one of face 1 is (0, 0, -2).
        const float z = 1.0f + static_cast<float>(f);
        object.Mesh.Normals.push_back({{{0.25f, 0.0f, z}, {0.0f, 0.5f, z}, {0.0f, 0.0f, -z}}});
    }
    return object;
}

// Builds the reference scene that other tests compare against. Its numbers are tied to the
// expectations in those tests, so a change here has to be followed there.
datagen::SceneFile RichScene()
{
    using namespace datagen;
    SceneFile file;
    file.Header = SceneHeader{0, 30, 30, 10, {0.1f, 0.2f, 0.3f}, {0.4f, 0.5f, 0.6f}};

    SceneMaterial stone;
    stone.strName = "Stone";
    stone.Diffuse = {0.7f, 0.6f, 0.5f};
    stone.fSelfIllum = 0.25f;
    stone.DiffuseMap = SceneMap{"Bitmap", "Txrs\\stone.bmp"};
    stone.OpacityMap = SceneMap{"Bitmap", "Txrs\\stone_a.bmp"};
    SceneMaterial multi;
    multi.strName = "Multi";
    multi.strClass = "Multi/Sub-Object";
    multi.nSubCount = 3;
    // Index 1 is left out on purpose while the count stays 3, which gives a blank entry between
    // the two. Only index 2 is two-sided.
    for (std::int32_t i : {0, 2}) {
        SceneMaterial sub;
        sub.strName = "Sub" + std::to_string(i);
        sub.nSubIndex = i;
        sub.bTwoSided = i == 2;
        sub.Ambient = {0.1f * static_cast<float>(i), 0.3f, 0.9f};
        multi.SubMaterials.push_back(sub);
    }
    file.Materials = std::vector<SceneMaterial>{stone, multi};

    SceneObject root;
    root.nKind = SceneObjectKind::Helper;
    root.strName = "Bip01";
    root.TM = SceneRows{{{1, 0, 0}, {0, 0.8f, 0.6f}, {0, -0.6f, 0.8f}, {10, 20, 30}}};
    root.Samples = {root.TM.value(), SceneRows{{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {1, 2, 3}}}};
    // The copy takes over the transform, kind and samples of the root, so the name, the parent and
    // the samples have to be set anew.
    SceneObject spine = root;
    spine.strName = "Bip01 Spine";
    spine.strParent = "Bip01";
    spine.Samples.clear();

    // The last number of each face is its material id. 0 and 2 hit the sub-materials given, 1 hits
    // the gap between them, and 7 lies past the end.
    SceneObject box = MeshObject("Box", 5, {{{0, 1, 2}, 0}, {{2, 3, 4}, 2}, {{4, 3, 1}, 1}, {{0, 4, 1}, 7}});
    box.strParent = "Bip01";
    box.MaterialRef = 1;
    box.Mesh.TexVertices = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    box.Mesh.TexFaces = {{0, 1, 2}, {2, 3, 0}, {3, 2, 1}, {0, 3, 1}};
    box.Mesh.ColorVertices = {{1, 0.5f, 0.25f}, {0.125f, 1, 0}};
    box.Mesh.ColorFaces = {{0, 1, 0}, {1, 1, 0}, {0, 0, 0}, {1, 0, 1}};

    SceneObject skin = MeshObject("Body", 3, {{{0, 1, 2}, 0}});
    skin.nKind = SceneObjectKind::PhysiqueMesh;
    skin.strParent = "Bip01";
    skin.MaterialRef = 0;
    skin.Mesh.FaceMap = {{{{0.1f, 0.2f}, {0.3f, 0.4f}, {0.5f, 0.6f}}}};
    // The three vertices have one, two and no bones, which covers a single link, a shared one and
    // an empty list.
    skin.Links = {{{"Bip01", 1.0f}}, {{"Bip01", 0.5f}, {"Bip01 Spine", 0.5f}}, {}};

    SceneObject flag = MeshObject("Flag", 3, {{{0, 1, 2}, 0}});
    flag.nKind = SceneObjectKind::AnimMesh;
    flag.MaterialRef = 1;
    for (int i = 0; i < 2; ++i) {
        SceneMeshData frame = flag.Mesh;
        // Only the height of vertex 2 changes, to 0.5 in the first frame and 1.5 in the second, so
        // a value read back names its frame.
        frame.Vertices[2][2] = static_cast<float>(i) + 0.5f;
        flag.Frames.push_back(frame);
    }

    SceneObject light;
    light.nKind = SceneObjectKind::Light;
    light.strName = "Omni01";
    light.TM = IdentityRows();
    light.Light.Color = {1, 0.9f, 0.8f};
    light.Light.fIntensity = 2.0f;
    light.Light.AttnEnd = 300.0f;
    // The keys are copies, so the settings must be complete before this line. Afterwards only the
    // second key is dimmed, from 2 to 0.5.
    light.LightKeys = {light.Light, light.Light};
    light.LightKeys[1].fIntensity = 0.5f;

    SceneObject camera;
    camera.nKind = SceneObjectKind::Camera;
    camera.strName = "Camera01";
    camera.TM = IdentityRows();
    camera.Camera = {1.0f, 1000.0f, 0.75f};
    camera.CameraKeys = {{1.0f, 500.0f, 0.5f}, {2.0f, 600.0f, 0.25f}, {3.0f, 700.0f, 0.125f}};

    // Box stands before Bip01, its parent, so the scene also covers a child that is read first.
    file.Objects = {box, root, spine, skin, flag, light, camera};
    return file;
}
