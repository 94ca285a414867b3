/*
 * Turns a scene description into the text of a scene file. SceneText runs through the optional
 * header, the optional material list and the objects in order, and passes one SceneOut to the
 * block writers, which append lines to its text and share its indentation depth. WriteObject puts
 * the name, transform and samples first, then the parts that belong to the object's kind. The
 * reader counts lines, so the order and number of lines in a block are part of the format. Bad
 * input throws while the text is still being built.
 */
#include "tools/datagen/lib/Models/SceneWriter.h"

#include "tools/datagen/lib/Base/PackWriter.h"

#include <charconv>
#include <stdexcept>

namespace datagen {

namespace {

// std::to_chars ignores the locale and picks the shortest text that reads back to the same float:
// 1.0f gives "1" and 0.1f gives "0.1". It writes no terminating zero, so the string is made from
// the range up to result.ptr. The shortest form of a float fits well within 32 characters.
std::string Num(float a_fValue)
{
    char text[32];
    const auto result = std::to_chars(text, text + sizeof(text), a_fValue);
    return std::string(text, result.ptr);
}

// Keeps integers from passing through float. A size_t argument would be ambiguous between the two
// overloads, so callers cast sizes to int32_t or use std::to_string.
std::string Num(std::int32_t a_nValue)
{
    return std::to_string(a_nValue);
}

// Lines with tab indentation; Open ends a line with " {", Close writes "}" alone.
class SceneOut {
public:
    void Line(const std::string& a_strText) { m_strText += std::string(m_nDepth, '\t') + a_strText + "\n"; }
    void Open(const std::string& a_strKeyword)
    {
        // The keyword goes out at the current depth, and only the lines after it move one tab in.
        Line(a_strKeyword + " {");
        ++m_nDepth;
    }
    void Close()
    {
        // The depth drops before the brace is written, so the brace lines up with its keyword.
        // Every Close needs an earlier Open: the depth is unsigned and would wrap below zero.
        --m_nDepth;
        Line("}");
    }
    // Puts a tab before each number, whereas Float separates its single number with a space.
    void Values(const std::string& a_strKeyword, const float* a_pValues, int a_nCount)
    {
        std::string strLine = a_strKeyword;
        for (int i = 0; i < a_nCount; ++i)
            strLine += "\t" + Num(a_pValues[i]);
        Line(strLine);
    }
    void Vec3(const std::string& a_strKeyword, const SceneVec3& a_Values) { Values(a_strKeyword, a_Values.data(), 3); }
    void Float(const std::string& a_strKeyword, float a_fValue) { Line(a_strKeyword + " " + Num(a_fValue)); }
    const std::string& Text() const { return m_strText; }

private:
    std::string m_strText;
    size_t m_nDepth = 0;
};

// Nothing here escapes characters, so a quote inside the text would end the string early; it is
// refused instead. Empty text gives a pair of quotes.
std::string Quoted(const std::string& a_strText)
{
    if (a_strText.find('"') != std::string::npos)
        throw std::invalid_argument("a scene name holds no double quote: " + a_strText);
    return "\"" + a_strText + "\"";
}

void WriteHeader(SceneOut& a_rOut, const SceneHeader& a_Header)
{
    a_rOut.Open("*SCENE");
    a_rOut.Line("*SCENE_FILENAME \"datagen.max\"");
    a_rOut.Line("*SCENE_FIRSTFRAME " + Num(a_Header.nFirstFrame));
    a_rOut.Line("*SCENE_LASTFRAME " + Num(a_Header.nLastFrame));
    a_rOut.Line("*SCENE_FRAMESPEED " + Num(a_Header.nFrameSpeed));
    a_rOut.Line("*SCENE_TICKSPERFRAME 160");
    a_rOut.Line("*SCENE_FRAMEPERSAMPLE " + Num(a_Header.nFramePerSample));
    a_rOut.Vec3("*SCENE_BACKGROUND_STATIC", a_Header.Background);
    a_rOut.Vec3("*SCENE_AMBIENT_STATIC", a_Header.Ambient);
    a_rOut.Close();
}

// A map block: a name line, the class line, then for a bitmap a line before the quoted file name.
void WriteMap(SceneOut& a_rOut, const std::string& a_strKeyword, const SceneMap& a_Map)
{
    a_rOut.Open(a_strKeyword);
    a_rOut.Line("*MAP_NAME \"Map\"");
    a_rOut.Line("*MAP_CLASS " + Quoted(a_Map.strClass));
    a_rOut.Line("*MAP_SUBNO 1");
    a_rOut.Line("*MAP_AMOUNT 1");
    // A map of another class has one line fewer, and its strFile is ignored.
    if (a_Map.strClass == "Bitmap")
        a_rOut.Line("*BITMAP " + Quoted(a_Map.strFile));
    a_rOut.Line("*MAP_TYPE Screen");
    a_rOut.Close();
}

// The block of a material whose header line ("*MATERIAL i" or "*SUBMATERIAL i") is a_strHeader.
void WriteMaterial(SceneOut& a_rOut, const std::string& a_strHeader, const SceneMaterial& a_Material)
{
    a_rOut.Open(a_strHeader);
    a_rOut.Line("*MATERIAL_NAME " + Quoted(a_Material.strName));
    a_rOut.Line("*MATERIAL_CLASS " + Quoted(a_Material.strClass));
    // The class text is compared exactly, and it alone chooses the layout. A multi-material drops
    // its self-illumination, two-sided flag and maps, while any other class drops its
    // sub-materials.
    if (a_Material.strClass == "Multi/Sub-Object") {
        // Seven lines that the reader passes over, then the sub-material count.
        a_rOut.Vec3("*MATERIAL_AMBIENT", a_Material.Ambient);
        a_rOut.Vec3("*MATERIAL_DIFFUSE", a_Material.Diffuse);
        a_rOut.Vec3("*MATERIAL_SPECULAR", a_Material.Specular);
        a_rOut.Float("*MATERIAL_SHINE", a_Material.fShine);
        a_rOut.Float("*MATERIAL_SHINESTRENGTH", a_Material.fShineStrength);
        a_rOut.Float("*MATERIAL_TRANSPARENCY", a_Material.fTransparency);
        // The seventh of the lines passed over. Without it the reader would pass over the count
        // line as well.
        a_rOut.Line("*MATERIAL_WIRESIZE 1");
        // The declared count is written as given, not taken from SubMaterials.size(), so a scene
        // can declare 3 sub-materials and list only those with indices 0 and 2.
        a_rOut.Line("*NUMSUBMTLS " + Num(a_Material.nSubCount));
        // Calls itself for each sub-material, so a sub-material can be a multi-material too. The
        // index comes from nSubIndex, not from the position in the vector.
        for (const SceneMaterial& sub : a_Material.SubMaterials)
            WriteMaterial(a_rOut, "*SUBMATERIAL " + Num(sub.nSubIndex), sub);
    } else {
        a_rOut.Vec3("*MATERIAL_AMBIENT", a_Material.Ambient);
        a_rOut.Vec3("*MATERIAL_DIFFUSE", a_Material.Diffuse);
        a_rOut.Vec3("*MATERIAL_SPECULAR", a_Material.Specular);
        a_rOut.Float("*MATERIAL_SHINE", a_Material.fShine);
        a_rOut.Float("*MATERIAL_SHINESTRENGTH", a_Material.fShineStrength);
        a_rOut.Float("*MATERIAL_TRANSPARENCY", a_Material.fTransparency);
        a_rOut.Float("*MATERIAL_SELFILLUM", a_Material.fSelfIllum);
        // The keyword has no value: its presence means true, its absence false.
        if (a_Material.bTwoSided)
            a_rOut.Line("*MATERIAL_TWOSIDED");
        if (a_Material.DiffuseMap)
            WriteMap(a_rOut, "*MAP_DIFFUSE", *a_Material.DiffuseMap);
        if (a_Material.OpacityMap)
            WriteMap(a_rOut, "*MAP_OPACITY", *a_Material.OpacityMap);
    }
    a_rOut.Close();
}

void WriteMaterialList(SceneOut& a_rOut, const std::vector<SceneMaterial>& a_Materials)
{
    a_rOut.Open("*MATERIAL_LIST");
    a_rOut.Line("*MATERIAL_COUNT " + Num(static_cast<std::int32_t>(a_Materials.size())));
    // A top-level material is numbered by its position in the vector; nSubIndex plays no part
    // here.
    for (size_t i = 0; i < a_Materials.size(); ++i)
        WriteMaterial(a_rOut, "*MATERIAL " + std::to_string(i), a_Materials[i]);
    a_rOut.Close();
}

void WriteRows(SceneOut& a_rOut, const SceneRows& a_Rows)
{
    for (int k = 0; k < 4; ++k)
        a_rOut.Vec3("*TM_ROW" + std::to_string(k), a_Rows[k]);
}

// Writes what all object kinds share, ahead of the parts of the kind itself. A missing parent,
// transform or sample list leaves out its lines entirely.
void WriteNodeKeys(SceneOut& a_rOut, const SceneObject& a_Object)
{
    a_rOut.Line("*NODE_NAME " + Quoted(a_Object.strName));
    if (!a_Object.strParent.empty())
        a_rOut.Line("*NODE_PARENT " + Quoted(a_Object.strParent));
    if (a_Object.TM) {
        a_rOut.Open("*NODE_TM");
        a_rOut.Line("*NODE_NAME " + Quoted(a_Object.strName));
        a_rOut.Line("*INHERIT_POS 0 0 0");
        a_rOut.Line("*INHERIT_ROT 0 0 0");
        a_rOut.Line("*INHERIT_SCL 0 0 0");
        WriteRows(a_rOut, *a_Object.TM);
        // Repeats row 3, the translation, so the position always agrees with the matrix above.
        a_rOut.Vec3("*TM_POS", (*a_Object.TM)[3]);
        a_rOut.Close();
    }
    if (!a_Object.Samples.empty()) {
        a_rOut.Open("*TM_ANIMATION");
        a_rOut.Line("*NODE_NAME " + Quoted(a_Object.strName));
        a_rOut.Line("*TM_SAMPLECOUNT " + Num(static_cast<std::int32_t>(a_Object.Samples.size())));
        // Two samples give the count 2 and then ten lines: each has its index line and four rows.
        for (size_t i = 0; i < a_Object.Samples.size(); ++i) {
            // Five lines a sample, without braces.
            a_rOut.Line("*TM_SAMPLE " + std::to_string(i));
            WriteRows(a_rOut, a_Object.Samples[i]);
        }
        a_rOut.Close();
    }
}

// Wraps the entries in one block and gives a_Write the index as text, so each kind of entry can
// set its own punctuation after it. An empty list still writes its opening line and brace.
template <class Entry, class WriteEntry>
void WriteList(SceneOut& a_rOut, const std::string& a_strKeyword, const std::vector<Entry>& a_Entries,
               WriteEntry a_Write)
{
    a_rOut.Open(a_strKeyword);
    for (size_t i = 0; i < a_Entries.size(); ++i)
        a_Write(std::to_string(i), a_Entries[i]);
    a_rOut.Close();
}

std::string IndexText(const SceneIndices& a_Indices)
{
    return Num(a_Indices[0]) + "\t" + Num(a_Indices[1]) + "\t" + Num(a_Indices[2]);
}

// Writes one mesh block, used for an object's own mesh and for each animation frame. Vertices and
// faces are always present, even when empty; texture coordinates, face maps, colors and normals
// appear only when they hold data.
void WriteMeshData(SceneOut& a_rOut, const SceneMeshData& a_Mesh)
{
    const auto count = [](const auto& a_Vector) { return Num(static_cast<std::int32_t>(a_Vector.size())); };
    a_rOut.Open("*MESH");
    a_rOut.Line("*TIMEVALUE 0");
    a_rOut.Line("*MESH_NUMVERTEX " + count(a_Mesh.Vertices));
    a_rOut.Line("*MESH_NUMFACES " + count(a_Mesh.Faces));
    WriteList(a_rOut, "*MESH_VERTEX_LIST", a_Mesh.Vertices, [&](const std::string& a_strIndex, const SceneVec3& a_V) {
        a_rOut.Vec3("*MESH_VERTEX " + a_strIndex, a_V);
    });
    WriteList(a_rOut, "*MESH_FACE_LIST", a_Mesh.Faces, [&](const std::string& a_strIndex, const SceneFace& a_Face) {
        const SceneIndices& c = a_Face.Corners;
        // Face 4 with corners 0, 1, 2 and material 3 starts "*MESH_FACE 4:", then has A: 0, B: 1,
        // C: 2 and ends in "*MESH_MTLID 3". The edge flags and the smoothing group are fixed.
        a_rOut.Line("*MESH_FACE " + a_strIndex + ":\tA: " + Num(c[0]) + "\tB: " + Num(c[1]) + "\tC: " + Num(c[2]) +
                    "\tAB: 1\tBC: 1\tCA: 1\t*MESH_SMOOTHING 1\t*MESH_MTLID " + Num(a_Face.nMtlId));
    });
    // One filled list is enough to write both, so the other may appear with a count of 0. The
    // color lists below follow the same rule.
    if (!a_Mesh.TexVertices.empty() || !a_Mesh.TexFaces.empty()) {
        a_rOut.Line("*MESH_NUMTVERTEX " + count(a_Mesh.TexVertices));
        WriteList(a_rOut, "*MESH_TVERTLIST", a_Mesh.TexVertices,
                  [&](const std::string& a_strIndex, const SceneVec2& a_V) {
                      a_rOut.Line("*MESH_TVERT " + a_strIndex + "\t" + Num(a_V[0]) + "\t" + Num(a_V[1]) + "\t0");
                  });
        a_rOut.Line("*MESH_NUMTVFACES " + count(a_Mesh.TexFaces));
        WriteList(a_rOut, "*MESH_TFACELIST", a_Mesh.TexFaces,
                  [&](const std::string& a_strIndex, const SceneIndices& a_F) {
                      a_rOut.Line("*MESH_TFACE " + a_strIndex + "\t" + IndexText(a_F));
                  });
    }
    if (!a_Mesh.FaceMap.empty()) {
        // Each face a header line, three corner lines and a closing line; the list's brace follows.
        a_rOut.Open("*MESH_FACEMAPLIST");
        // This list has no count line, unlike the vertex and face lists.
        for (size_t i = 0; i < a_Mesh.FaceMap.size(); ++i) {
            a_rOut.Open("*MESH_FACEMAP " + std::to_string(i));
            for (const SceneVec2& uv : a_Mesh.FaceMap[i])
                a_rOut.Line("*MESH_FACEMAPVERT " + Num(uv[0]) + "\t" + Num(uv[1]) + "\t0");
            a_rOut.Close();
        }
        a_rOut.Close();
    }
    if (!a_Mesh.ColorVertices.empty() || !a_Mesh.ColorFaces.empty()) {
        a_rOut.Line("*MESH_NUMCVERTEX " + count(a_Mesh.ColorVertices));
        WriteList(a_rOut, "*MESH_CVERTLIST", a_Mesh.ColorVertices,
                  [&](const std::string& a_strIndex, const SceneVec3& a_V) {
                      a_rOut.Vec3("*MESH_VERTCOL " + a_strIndex, a_V);
                  });
        a_rOut.Line("*MESH_NUMCVFACES " + count(a_Mesh.ColorFaces));
        WriteList(a_rOut, "*MESH_CFACELIST", a_Mesh.ColorFaces,
                  [&](const std::string& a_strIndex, const SceneIndices& a_F) {
                      a_rOut.Line("*MESH_CFACE " + a_strIndex + "\t" + IndexText(a_F));
                  });
    }
    if (!a_Mesh.Normals.empty()) {
        // The loop below reads Faces[f] for each normal triple, so a longer Normals would run past
        // the faces. The exception leaves SceneText before a file is written.
        if (a_Mesh.Normals.size() != a_Mesh.Faces.size())
            throw std::invalid_argument("a scene mesh has one normal triple per face");
        a_rOut.Open("*MESH_NORMALS");
        for (size_t f = 0; f < a_Mesh.Normals.size(); ++f) {
            a_rOut.Line("*MESH_FACENORMAL " + std::to_string(f) + "\t0\t0\t1");
            // Each normal is labeled with the vertex index of its face corner: for corners 7, 2, 5
            // the three lines carry 7, 2 and 5. The same vertex can thus have a different normal
            // in each face.
            for (int c = 0; c < 3; ++c)
                a_rOut.Vec3("\t*MESH_VERTEXNORMAL " + Num(a_Mesh.Faces[f].Corners[c]), a_Mesh.Normals[f][c]);
        }
        a_rOut.Close();
    }
    a_rOut.Close();
}

void WriteMaterialRef(SceneOut& a_rOut, const SceneObject& a_Object)
{
    if (a_Object.MaterialRef)
        a_rOut.Line("*MATERIAL_REF " + Num(*a_Object.MaterialRef));
}

// The vertex count is the size of a_Links, not that of the mesh, so the caller must give one entry
// per mesh vertex, in the same order. A vertex without links is still listed, with LINKS 0.
// Weights are written as given, without being scaled to a sum of 1.
void WritePhysique(SceneOut& a_rOut, const std::vector<std::vector<SceneLink>>& a_Links)
{
    a_rOut.Open("*PHYSIQUE");
    a_rOut.Line("*PHYSIQUE_NUMVERTEX " + Num(static_cast<std::int32_t>(a_Links.size())));
    a_rOut.Open("*PHYSIQUE_VERTEXLIST");
    for (size_t v = 0; v < a_Links.size(); ++v) {
        a_rOut.Line("*PHYSIQUE_VERTEX " + std::to_string(v) + " LINKS " +
                    Num(static_cast<std::int32_t>(a_Links[v].size())));
        for (const SceneLink& link : a_Links[v])
            a_rOut.Line("\t*PHYSIQUE_LINK " + Quoted(link.strBone) + "\t" + Num(link.fWeight));
    }
    a_rOut.Close();
    a_rOut.Close();
}

// Serves both for the light's own settings and, passed to WriteKeys, for each of its animation
// keys.
void WriteLightSettings(SceneOut& a_rOut, const SceneLightSettings& a_Settings)
{
    a_rOut.Open("*LIGHT_SETTINGS");
    a_rOut.Line("*TIMEVALUE 0");
    a_rOut.Vec3("*LIGHT_COLOR", a_Settings.Color);
    a_rOut.Float("*LIGHT_INTENS", a_Settings.fIntensity);
    a_rOut.Float("*LIGHT_ASPECT", a_Settings.fAspect);
    a_rOut.Float("*LIGHT_HOTSPOT", a_Settings.fHotspot);
    a_rOut.Float("*LIGHT_FALLOFF", a_Settings.fFalloff);
    a_rOut.Float("*LIGHT_MAPRANGE", a_Settings.fMapRange);
    a_rOut.Float("*LIGHT_MAPSIZE", a_Settings.fMapSize);
    // Each attenuation line is left out when its value is absent, so a settings block varies in
    // length by up to two lines.
    if (a_Settings.AttnStart)
        a_rOut.Float("*LIGHT_ATTNSTART", *a_Settings.AttnStart);
    if (a_Settings.AttnEnd)
        a_rOut.Float("*LIGHT_ATTNEND", *a_Settings.AttnEnd);
    a_rOut.Close();
}

void WriteCameraSettings(SceneOut& a_rOut, const SceneCameraSettings& a_Settings)
{
    a_rOut.Open("*CAMERA_SETTINGS");
    a_rOut.Line("*TIMEVALUE 0");
    a_rOut.Float("*CAMERA_NEAR", a_Settings.fNear);
    a_rOut.Float("*CAMERA_FAR", a_Settings.fFar);
    a_rOut.Float("*CAMERA_FOV", a_Settings.fFov);
    a_rOut.Close();
}

// A counted key list: the count line, then each key as a settings block of its own.
template <class Settings, class WriteKey>
void WriteKeys(SceneOut& a_rOut, const std::string& a_strKeyword, const std::string& a_strCount,
               const std::vector<Settings>& a_Keys, WriteKey a_Write)
{
    // Without keys the whole block is missing, rather than present with a count of 0.
    if (a_Keys.empty())
        return;
    a_rOut.Open(a_strKeyword);
    a_rOut.Line(a_strCount + " " + Num(static_cast<std::int32_t>(a_Keys.size())));
    for (const Settings& key : a_Keys)
        a_Write(a_rOut, key);
    a_rOut.Close();
}

// Gives the keyword that opens an object. A static mesh uses "*MESH", the same word as the
// geometry block inside it, so its data is a *MESH nested in a *MESH.
const char* SectionKeyword(SceneObjectKind a_nKind)
{
    switch (a_nKind) {
    case SceneObjectKind::Geom:
        return "*GEOMOBJECT";
    case SceneObjectKind::Helper:
        return "*HELPEROBJECT";
    case SceneObjectKind::Mesh:
        return "*MESH";
    case SceneObjectKind::PhysiqueMesh:
        return "*PHYSIQUEMESH";
    case SceneObjectKind::AnimMesh:
        return "*ANIMMESH";
    case SceneObjectKind::Light:
        return "*LIGHTOBJECT";
    case SceneObjectKind::Camera:
        return "*CAMERAOBJECT";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer. With no
    // default case, a compiler can warn about a new kind that is not handled above.
    throw std::invalid_argument("unknown scene object kind");
}

// Opens the section, writes the shared node lines, then the parts of the kind. Fields that belong
// to other kinds are ignored, so a camera's mesh or a helper's material reference is not written.
void WriteObject(SceneOut& a_rOut, const SceneObject& a_Object)
{
    a_rOut.Open(SectionKeyword(a_Object.nKind));
    WriteNodeKeys(a_rOut, a_Object);
    switch (a_Object.nKind) {
    case SceneObjectKind::Geom:
        // The node's own mesh block is skipped by the reader: geometry comes from *MESH objects.
        WriteMeshData(a_rOut, a_Object.Mesh);
        WriteMaterialRef(a_rOut, a_Object);
        break;
    case SceneObjectKind::Helper:
        a_rOut.Line("*HELPER_CLASS \"Dummy\"");
        break;
    case SceneObjectKind::Mesh:
        WriteMeshData(a_rOut, a_Object.Mesh);
        WriteMaterialRef(a_rOut, a_Object);
        break;
    case SceneObjectKind::PhysiqueMesh:
        WriteMeshData(a_rOut, a_Object.Mesh);
        WritePhysique(a_rOut, a_Object.Links);
        WriteMaterialRef(a_rOut, a_Object);
        break;
    case SceneObjectKind::AnimMesh:
        // The animation goes last: with all its frames its brace ends the object for the reader.
        WriteMaterialRef(a_rOut, a_Object);
        WriteMeshData(a_rOut, a_Object.Mesh);
        a_rOut.Open("*MESH_ANIMATION");
        // Every frame is a full mesh block with its own counts. The number of frames is not
        // written.
        for (const SceneMeshData& frame : a_Object.Frames)
            WriteMeshData(a_rOut, frame);
        a_rOut.Close();
        break;
    case SceneObjectKind::Light:
        // The light type goes out unquoted and unchecked against any list of types, unlike names,
        // which pass through Quoted.
        a_rOut.Line("*LIGHT_TYPE " + a_Object.strLightType);
        a_rOut.Line(std::string("*LIGHT_SHADOWS ") + (a_Object.bShadows ? "Mapped" : "Off"));
        a_rOut.Line("*LIGHT_USELIGHT 1");
        a_rOut.Line(std::string("*LIGHT_SPOTSHAPE ") + (a_Object.bCircleSpot ? "Circle" : "Rect"));
        WriteLightSettings(a_rOut, a_Object.Light);
        WriteKeys(a_rOut, "*LIGHT_ANIMATION", "*LIGHT_KEYCOUNT", a_Object.LightKeys, WriteLightSettings);
        break;
    case SceneObjectKind::Camera:
        a_rOut.Line("*CAMERA_TYPE Target");
        WriteCameraSettings(a_rOut, a_Object.Camera);
        // The camera's own settings always come first; the key block follows only when there are
        // keys.
        WriteKeys(a_rOut, "*CAMERA_ANIMATION", "*CAMERA_KEYCOUNT", a_Object.CameraKeys, WriteCameraSettings);
        break;
    }
    a_rOut.Close();
}

}  // namespace

// Three unit axes and a zero translation, a neutral value for a transform or a sample.
SceneRows IdentityRows()
{
    return {{{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f}}};
}

std::string SceneText(const SceneFile& a_Scene)
{
    SceneOut out;
    out.Line("*3DSMAX_ASCIIEXPORT\t200");
    out.Line("*COMMENT \"datagen\"");
    // An absent header or material list writes nothing, while a list that is present but empty
    // still writes its block with a count of 0.
    if (a_Scene.Header)
        WriteHeader(out, *a_Scene.Header);
    if (a_Scene.Materials)
        WriteMaterialList(out, *a_Scene.Materials);
    for (const SceneObject& object : a_Scene.Objects)
        WriteObject(out, object);
    if (!a_Scene.bCRLF)
        return out.Text();
    // SceneOut ends its lines with LF alone, so the CR is added in one pass at the end: "}" and LF
    // become "}", CR and LF.
    std::string strText;
    for (char c : out.Text()) {
        if (c == '\n')
            strText += '\r';
        strText += c;
    }
    return strText;
}

void WriteSceneFile(const std::filesystem::path& a_Path, const SceneFile& a_Scene)
{
    // The text is complete before the path is used, so an exception from a bad name or mesh leaves
    // any existing file as it was. It is passed on as bytes, with the line ends already chosen by
    // bCRLF.
    const std::string strText = SceneText(a_Scene);
    WriteFileBytes(a_Path, std::vector<std::uint8_t>(strText.begin(), strText.end()));
}

}  // namespace datagen
