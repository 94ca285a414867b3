// The engine's shared resources: materials, textures, static meshes, skinned meshes and bone
// animations, each kept in a process-wide table and reached by a handle, the index of its slot
// (-1 for none). Every record starts with the resource number it was made for and a count of its
// holders. A user finds a resource by number, adds a reference when it is there and creates it
// otherwise, and gives back each reference once: with the release operation for materials, with
// the delete operation for the other kinds, which frees the renderer's textures and buffers at
// the last reference.
//
// A bad handle (negative, beyond the table, or an empty slot) given to get, add reference, release
// or delete raises the base library's assertion naming the table ("handle < Textures.size()",
// "Textures[handle] != NULL"). Find and create make no assertion. The tables are used from the
// game thread only.
//
// The arrays the mesh and animation records point to are blocks of the base library's Cmalloc
// (or malloc); the delete operations give them back with free.
#pragma once

#include <cstdint>

#include "orvel/Math/ORVMatrix.h"
#include "orvel/Math/ORVVector.h"
#include "orvel/Renderer/ORVEL.h"

struct ORVMaterial {
    uint32_t id;
    int32_t refcount;
    float ambient[4];  // red, green, blue, alpha
    float diffuse[4];
    float specular[4];
    float emission[4];
    float shininess;
    uint32_t texture;       // resource number of its texture, all bits set for none
    int32_t lightmapcount;  // light-map pages its faces use, 0 when not light-mapped
    uint32_t lightmapbase;  // renderer texture name of page 0; page k is lightmapbase + k
    uint32_t blend;         // blend mode of the render queue given with every draw
};

struct ORVTexture {
    uint32_t id;
    int32_t refcount;
    uint32_t texname;  // the renderer's texture name
    int32_t alpha;     // 1 when the picture carried an alpha channel
};

// The faces of one static mesh node that share a material.
struct ORVSubMesh {
    int32_t material;         // material handle (one reference held)
    int32_t texture;          // texture handle (one reference held), -1 for none
    uint32_t facecount;       // 0: no index buffer
    uint32_t indexbuffer;     // 16-bit indices, three per triangle
    uint32_t* lightmapfaces;  // triangles per light-map page, in page order, or null
};

struct ORVMeshNode {
    uint32_t vertexcount;
    uint32_t vertexformat;
    uint32_t stride;
    uint32_t vertexbuffer;
    uint32_t submeshcount;  // 0 for a node without geometry: no vertex buffer, no submeshes
    ORVSubMesh* submeshes;
    uint32_t firstmaterial;  // scene material of submesh 0; submesh k has firstmaterial + k
};

struct ORVStaticMesh {
    uint32_t id;
    int32_t refcount;
    uint32_t nodecount;
    ORVVector3* nodepos;     // rest position of each node relative to its parent
    ORVMeshNode* meshnodes;  // pre-order of the node tree the mesh was built from
};

// One vertex of a skinned mesh: position in the space of its bind matrix, normal, u, v.
struct ORVPhyVertex {
    float position[3];
    float normal[3];
    float u, v;
};
static_assert(sizeof(ORVPhyVertex) == 32);

struct ORVPhySubMesh {
    int32_t material;
    int32_t texture;          // -1 for none
    uint32_t facecount;       // 0: no index data and no index buffer
    uint16_t* indexdata;      // the triangles, three indices each, in processor memory
    uint32_t indexbuffer;     // the same indices in a renderer index buffer
    uint32_t* lightmapfaces;  // triangles per light-map page, or null
};

struct ORVPhyMesh {
    uint32_t id;
    int32_t refcount;
    uint32_t vertexcount;
    uint32_t vertexformat;
    ORVPhyVertex* vertices;
    uint16_t* bone1;
    uint16_t* bone2;  // 0xFFFF: no second bone
    float* weight1;
    float* weight2;
    uint32_t submeshcount;
    ORVPhySubMesh* submeshes;
    int32_t firstmaterial;
    int32_t bonecount;
    ORVVector3* boneoffsets;  // rest translation of each bone relative to its parent
};

struct ORVBone {
    int32_t parent;  // not set for the root, bone 0
    uint32_t childcount;
    uint32_t* children;  // null when empty
};

struct ORVBoneAnim {
    uint32_t id;
    int32_t refcount;
    uint32_t totalframe;
    uint32_t framepersample;
    uint32_t samplecount;
    uint32_t bonecount;
    ORVMatrix** keys;  // per bone, samplecount + 1 parent-relative matrices
    ORVBone* bones;
    ORVMatrix* firstinverse;  // per bone, or null
    int32_t* unitdet;         // per bone, or null
};

// The five operations of every kind. Create takes the lowest empty slot (growing the table when
// there is none) and does not look for a record of the same number; find gives the lowest slot
// holding that number, or -1; get takes no reference; add reference and release give the new
// count, and the release to 0 frees the record and empties its slot.
[[nodiscard]] int CreateORVMaterial(uint32_t a_nId);
int FindORVMaterial(uint32_t a_nId);
ORVMaterial* GetORVMaterial(int a_nHandle);
uint32_t AddRefORVMaterial(int a_nHandle);
uint32_t ReleaseORVMaterial(int a_nHandle);

[[nodiscard]] int CreateORVTexture(uint32_t a_nId);
int FindORVTexture(uint32_t a_nId);
ORVTexture* GetORVTexture(int a_nHandle);
uint32_t AddRefORVTexture(int a_nHandle);
uint32_t ReleaseORVTexture(int a_nHandle);

[[nodiscard]] int CreateORVStaticMesh(uint32_t a_nId);
int FindORVStaticMesh(uint32_t a_nId);
ORVStaticMesh* GetORVStaticMesh(int a_nHandle);
uint32_t AddRefORVStaticMesh(int a_nHandle);
uint32_t ReleaseORVStaticMesh(int a_nHandle);

[[nodiscard]] int CreateORVPhyMesh(uint32_t a_nId);
int FindORVPhyMesh(uint32_t a_nId);
ORVPhyMesh* GetORVPhyMesh(int a_nHandle);
uint32_t AddRefORVPhyMesh(int a_nHandle);
uint32_t ReleaseORVPhyMesh(int a_nHandle);

// Create also leaves firstinverse and unitdet null.
[[nodiscard]] int CreateORVBoneAnim(uint32_t a_nId);
int FindORVBoneAnim(uint32_t a_nId);
ORVBoneAnim* GetORVBoneAnim(int a_nHandle);
uint32_t AddRefORVBoneAnim(int a_nHandle);
uint32_t ReleaseORVBoneAnim(int a_nHandle);

// A material copied whole from a prepared record (its id included) with one reference; the mesh
// builders make their anonymous materials so.
[[nodiscard]] int MakeORVMaterial(const ORVMaterial* a_pMaterial);

// Each drops one reference; at the last one they first give back what the record holds: the
// renderer texture; the vertex and index buffers, arrays and the submeshes' textures and
// materials of a mesh; the key, bone and child arrays of an animation.
void DeleteORVTexture(ORVEL* a_pOrvel, int a_nHandle);
void DeleteORVStaticMesh(ORVEL* a_pOrvel, int a_nHandle);
void DeletePhyMesh(ORVEL* a_pOrvel, int a_nHandle);
void DeleteBoneAnim(int a_nHandle);
