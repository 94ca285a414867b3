// The object records of a text scene: meshes, skinned meshes, animated meshes, lights and cameras.
// Each lives in the scene's nodes map under its node name.
//
// What the reader guarantees the builders: every count equals the length of its array (an array
// the file did not give has count 0); faces index existing vertices, texture faces existing
// texture vertices and colour faces existing colour vertices; normals are absent or three per
// face; mtlids lie in 0 .. max(1, submaterialcount[materialref]) - 1 and materialref inside the
// scene's tables (0 when there are none); skin links are absent or one entry per vertex.
#pragma once

#include "orvel/Math/ORVVector.h"
#include "orvel/Scene/MAXScene.h"

#include <cstdint>
#include <string>

// Three int32 indices: corners A, B and C.
struct MAXFace {
    std::int32_t v[3];
};

struct MAXTexVertex {
    float u, v;
};

struct MAXColorVertex {
    float r, g, b;
};

struct MAXMesh : MAXNode {
    std::int32_t numvertex = 0;
    MAXArray<ORVVector3> vertexlist;
    std::int32_t numfaces = 0;
    MAXArray<MAXFace> facelist;
    MAXArray<std::int32_t> mtlids;
    MAXArray<ORVVector3> normals;  // corners A, B, C of face f at 3f, 3f + 1, 3f + 2; null when none
    // Light maps: filled by the world geometry's light-map code, which owns the two arrays and
    // releases them before the scene is deleted; the scene never frees them.
    std::int32_t haslightmap = 0;
    std::int32_t* lightmapindices = nullptr;  // one per face
    MAXTexVertex* lightmapcoords = nullptr;   // three per face
    std::int32_t numtvertex = 0;
    MAXArray<MAXTexVertex> tvertlist;
    std::int32_t numtvfaces = 0;
    MAXArray<MAXFace> tfacelist;
    std::int32_t numcvertex = 0;
    MAXArray<MAXColorVertex> cvertlist;
    std::int32_t numcvfaces = 0;
    MAXArray<MAXFace> cfacelist;
    std::int32_t materialref = 0;  // *MATERIAL_REF + 1; 0, the default material, when none
};

// Per vertex its bone links; the three arrays are null until a *PHYSIQUE block is read, and a
// vertex with no link has null name and weight arrays.
struct MAXPhysiqueMesh : MAXMesh {
    MAXArray<std::int32_t> linkcounts;
    MAXArray<MAXArray<std::string>> linkbones;
    MAXArray<MAXArray<float>> linkweights;
};

// The object's own mesh, then one mesh per animation frame (node fields empty, not registered).
struct MAXAnimMesh : MAXMesh {
    std::int32_t framecount = 0;
    MAXArray<MAXMesh> frames;
};

struct MAXLightSettings {
    float color[3] = {};
    float intensity = 0.0f;
    float aspect = 0.0f;
    float hotspot = 0.0f;
    float falloff = 0.0f;
    float maprange = 0.0f;
    float mapsize = 0.0f;
    float attnstart = 0.0f;
    float attnend = 0.0f;
};

struct MAXLight : MAXNode {
    std::int32_t lighttype = 0;  // 0 "Directional", 1 "Omni", 2 "Target"
    std::int32_t shadows = 0;
    std::int32_t spotshape = 0;
    MAXLightSettings settings;
    std::int32_t keycount = 0;
    MAXArray<MAXLightSettings> keys;
};

struct MAXCameraSettings {
    float nearplane = 0.0f;
    float farplane = 0.0f;
    float fov = 0.0f;
};

struct MAXCamera : MAXNode {
    MAXCameraSettings settings;
    std::int32_t keycount = 0;
    MAXArray<MAXCameraSettings> keys;
};
