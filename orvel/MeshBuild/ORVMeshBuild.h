// The mesh builders: static meshes, skinned meshes and bone animations made from a parsed text
// scene and kept in the engine's resource tables (ORVMesh.h). Each returns the handle of the
// resource with the given number: the one already in the table with one more reference, or a new
// one built from the scene with one reference. Mesh and animation of one object share the number.
//
// A bone index is the position of the bone's node in the names of the node tree the mesh and its
// animations were built against.
//
// The scene is outside data: a scene the builders cannot use (a face without the normals or
// texture coordinates its format needs, a vertex linked to a bone outside the tree, no frame step,
// more vertices than 16-bit indices reach, ...) throws SystemError naming the object, and so does
// a renderer out of vertex or index buffers; nothing of the failed build stays in the tables.
// Game thread only.
#pragma once

#include "orvel/Renderer/ORVEL.h"
#include "orvel/Tables/ORVMesh.h"

struct MAXScene;
struct MAXNodeTree;
struct MAXPhysiqueMesh;

// Static mesh: one node per name of the tree with its rest offset from its parent; the nodes that
// are plain mesh objects of the scene get a vertex buffer and one submesh per sub-material.
int LoadMesh(ORVEL* a_pOrvel, unsigned int a_nId, MAXScene* a_pScene, MAXNodeTree* a_pTree);

// Skinned mesh of a skinned scene object: at most two bones per vertex, positions in the space of
// their bind matrices, one submesh per sub-material. It makes no vertex buffer: whoever draws the
// mesh makes one of its vertex count and format.
int LoadPhysiqueMesh(ORVEL* a_pOrvel, unsigned int a_nId, MAXScene* a_pScene, MAXPhysiqueMesh* a_pMesh,
                     MAXNodeTree* a_pTree);

// Bone animation of the tree's nodes: one parent-relative key per bone and sample, the last key
// of each bone repeating its first, and the bone hierarchy.
int LoadBoneAnim(unsigned int a_nId, MAXScene* a_pScene, MAXNodeTree* a_pTree);

// Turns the parent-relative matrices of the subtree under a_nIndex into absolute ones: with a
// parent matrix given, matrices[index] = parent x matrices[index]; then each child in order with
// the new matrix as its parent. Callers pass bone 0 and no parent (null). a_nBoneCount is the
// number of bones and matrices: a child outside them is passed over, and the walk composes no more
// children than a tree of that many bones has, so a loop in the children lists ends it.
void MakeAbsoluteMatrix(ORVBone* a_pBones, unsigned int a_nIndex, ORVMatrix* a_pMatrices, ORVMatrix* a_pParent,
                        unsigned int a_nBoneCount);
