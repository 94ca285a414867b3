// Writer of text scenes (".orv"): the scene header, the material list with multi/sub-materials,
// plain nodes, static, skinned and animated meshes, lights and cameras, each with its transform
// and sampled animation. The layout is the one the engine's reader counts lines in: one item a
// line, each block's "{" at the end of its keyword's line, each "}" alone on its line. Numbers are
// written in the C locale with the fewest digits that read back to the same float.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace datagen {

using SceneVec2 = std::array<float, 2>;
using SceneVec3 = std::array<float, 3>;
using SceneIndices = std::array<std::int32_t, 3>;
// A node transform as the file writes it: rows 0 to 3 of three numbers (row 3 the translation).
using SceneRows = std::array<SceneVec3, 4>;

SceneRows IdentityRows();

struct SceneMap {
    std::string strClass = "Bitmap";
    std::string strFile;  // written only for "Bitmap"
};

struct SceneMaterial {
    std::string strName = "Material";
    std::string strClass = "Standard";  // "Standard", "Multi/Sub-Object" or any other class
    SceneVec3 Ambient{};
    SceneVec3 Diffuse{};
    SceneVec3 Specular{};
    float fShine = 0.0f;
    float fShineStrength = 0.0f;
    float fTransparency = 0.0f;
    float fSelfIllum = 0.0f;
    bool bTwoSided = false;
    std::optional<SceneMap> DiffuseMap;
    std::optional<SceneMap> OpacityMap;
    // "Multi/Sub-Object": the declared count and the sub-materials, each written with its index.
    std::int32_t nSubCount = 0;
    std::vector<SceneMaterial> SubMaterials;
    std::int32_t nSubIndex = 0;  // this material's index when it is a sub-material
};

struct SceneFace {
    SceneIndices Corners{};
    std::int32_t nMtlId = 0;
};

struct SceneMeshData {
    std::vector<SceneVec3> Vertices;
    std::vector<SceneFace> Faces;
    std::vector<SceneVec2> TexVertices;
    std::vector<SceneIndices> TexFaces;
    std::vector<std::array<SceneVec2, 3>> FaceMap;  // written as *MESH_FACEMAPLIST when not empty
    std::vector<SceneVec3> ColorVertices;
    std::vector<SceneIndices> ColorFaces;
    std::vector<std::array<SceneVec3, 3>> Normals;  // per face, corners A, B, C
};

struct SceneLink {
    std::string strBone;
    float fWeight = 0.0f;
};

struct SceneLightSettings {
    SceneVec3 Color{};
    float fIntensity = 0.0f;
    float fAspect = 0.0f;
    float fHotspot = 0.0f;
    float fFalloff = 0.0f;
    float fMapRange = 0.0f;
    float fMapSize = 0.0f;
    std::optional<float> AttnStart;
    std::optional<float> AttnEnd;
};

struct SceneCameraSettings {
    float fNear = 0.0f;
    float fFar = 0.0f;
    float fFov = 0.0f;
};

enum class SceneObjectKind { Geom, Helper, Mesh, PhysiqueMesh, AnimMesh, Light, Camera };

struct SceneObject {
    SceneObjectKind nKind = SceneObjectKind::Mesh;
    std::string strName;
    std::string strParent;           // empty: a root
    std::optional<SceneRows> TM;     // no *NODE_TM when empty
    std::vector<SceneRows> Samples;  // *TM_ANIMATION when not empty
    std::optional<std::int32_t> MaterialRef;
    SceneMeshData Mesh;                         // mesh kinds; a Geom object writes it as a block the reader skips
    std::vector<std::vector<SceneLink>> Links;  // skinned meshes: per vertex
    std::vector<SceneMeshData> Frames;          // animated meshes
    std::string strLightType = "Omni";
    bool bShadows = false;
    bool bCircleSpot = true;
    SceneLightSettings Light;
    std::vector<SceneLightSettings> LightKeys;
    SceneCameraSettings Camera;
    std::vector<SceneCameraSettings> CameraKeys;
};

struct SceneHeader {
    std::int32_t nFirstFrame = 0;
    std::int32_t nLastFrame = 100;
    std::int32_t nFrameSpeed = 30;
    std::int32_t nFramePerSample = 10;
    SceneVec3 Background{};
    SceneVec3 Ambient{};
};

struct SceneFile {
    std::optional<SceneHeader> Header;
    std::optional<std::vector<SceneMaterial>> Materials;  // a *MATERIAL_LIST when present
    std::vector<SceneObject> Objects;
    bool bCRLF = false;  // CR LF line ends
};

// The file's text: header, material list, then the objects in order.
std::string SceneText(const SceneFile& a_Scene);
// Writes the text to a file, creating its folders.
void WriteSceneFile(const std::filesystem::path& a_Path, const SceneFile& a_Scene);

}  // namespace datagen
