// What every drawer of skinned meshes and bone animations shares: the pose of a frame, skinning
// on the processor, and the merge of a light-mapped static mesh into a skinned mesh.
#pragma once

#include "orvel/Renderer/ORVEL.h"
#include "orvel/Tables/ORVMesh.h"

// The parent-relative pose of a frame: with t = frame mod totalframe, s = t / framepersample and
// u = t mod framepersample, key s of each bone, or (u x key s+1 + (framepersample - u) x key s) /
// framepersample. With a_pOffsets (one per bone) every bone but bone 0 takes its offset as its
// translation. a_pPose has room for the animation's bonecount matrices.
void ORVPoseAtFrame(const ORVBoneAnim* a_pAnim, unsigned int a_nFrame, const ORVVector3* a_pOffsets,
                    ORVMatrix* a_pPose);

// The vertex stride the skinning writes with: 32 bytes when the format has a normal, else 28.
unsigned int ORVSkinStride(unsigned int a_nVertexFormat);

// Writes each vertex's skinned position (three floats) at the start of its vertex in a_pVertices
// (vertexcount vertices of ORVSkinStride bytes) and leaves the rest of the vertex alone: with one
// bone P[bone1] x p, with two (P[bone1] x weight1 + P[bone2] x weight2) x p. a_pPose holds the
// absolute matrices of every bone the mesh names.
void ORVSkinVertices(const ORVPhyMesh* a_pMesh, const ORVMatrix* a_pPose, void* a_pVertices);

// Replaces the geometry of the skinned mesh a_rnMesh by that of the first node of a light-mapped
// static mesh of the same object: its vertices go to a new vertex buffer a_rnVertexBuffer (the
// old one, when not -1, is deleted); each submesh takes the static node's submesh of its place
// (triangles, index buffer, material with a reference, light-map page counts) and keeps its
// texture; the added vertices take the skin of the first old vertex at the same x and y. A mesh
// that others hold too is not changed under them: the caller's reference moves to a copy of its
// own, and a_rnMesh becomes the copy's handle. Either way the merged mesh takes the resource
// number ORV_PRIVATE_MESH_ID, so that a later load of its old number builds the plain mesh.
// Asserts that the static node is light-mapped, has no fewer vertices and as many submeshes.
constexpr uint32_t ORV_PRIVATE_MESH_ID = 0xFFFFFFFFu;
void ORVMergeLightMap(ORVEL* a_pOrvel, int& a_rnMesh, ORVStaticMesh* a_pStatic, unsigned int& a_rnVertexBuffer);
