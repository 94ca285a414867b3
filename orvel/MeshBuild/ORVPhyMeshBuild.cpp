// Skinned meshes of text scenes: vertices split by normal and texture coordinate, at most two
// bones a vertex with positions in the space of their bind matrices, one submesh per sub-material.
#include <cfloat>
#include <cmath>
#include <vector>

#include "orvel/MeshBuild/ORVMeshBuild.h"
#include "orvel/MeshBuild/ORVMeshBuildSupport.h"
#include "orvel/Scene/MAXSceneObjects.h"
#include "orvel/Tables/ORVHandleHolder.h"

namespace {

constexpr uint32_t kMaxVertices = 65536;  // what 16-bit indices reach

bool Invertible(const ORVMatrix& a_rM)
{
    const float fDet = a_rM.det();
    if (fDet == 0.0f)
        return false;
    const double dInv = 1.0 / fDet;
    // A tiny determinant is refused too when its reciprocal exceeds the float range: 1e-40 is not
    // 0, but gives 1e40. NaN fails the comparison as well.
    return std::fabs(dInv) <= FLT_MAX;
}

// Builds one mesh in two steps: Check tests the scene data before a record exists, then Build
// fills the record. An instance serves a single Build, since m_BindInverse is appended to and not
// cleared. It borrows the scene mesh and its name, which must outlive it.
class PhyMeshBuilder {
public:
    PhyMeshBuilder(ORVEL* a_pOrvel, MAXScene* a_pScene, MAXPhysiqueMesh* a_pMesh, MAXNodeTree* a_pTree)
        : m_pOrvel(a_pOrvel), m_pScene(a_pScene), m_rS(*a_pMesh), m_pTree(a_pTree), m_szName(a_pMesh->name.c_str())
    {}

    void Check() const;
    void Build(ORVPhyMesh* a_pMesh);

private:
    uint16_t BoneOf(const std::string& a_strName) const;
    void Skin(ORVPhyMesh* a_pMesh, uint32_t a_nVertex) const;
    void SplitCorners(ORVPhyMesh* a_pMesh, std::vector<uint16_t>& a_rCorners);
    void BuildSubmeshes(ORVPhyMesh* a_pMesh, const std::vector<uint16_t>& a_rCorners);

    ORVEL* m_pOrvel;
    MAXScene* m_pScene;
    const MAXPhysiqueMesh& m_rS;
    MAXNodeTree* m_pTree;
    const char* m_szName;
    ORVTreeNodes m_Tree;
    // Inverse scene matrix of each bone, by bone index; Build fills it before SplitCorners,
    // because Skin reads it.
    std::vector<ORVMatrix> m_BindInverse;
};

void PhyMeshBuilder::Check() const
{
    const MAXPhysiqueMesh& s = m_rS;
    if (s.numfaces > 0 && s.normals == nullptr)
        ORVMeshBuildError(m_szName, "%d faces without normals", s.numfaces);
    if (s.numfaces > 0 && s.numtvfaces < s.numfaces)
        ORVMeshBuildError(m_szName, "%d texture faces for %d faces", s.numtvfaces, s.numfaces);
    // A negative vertex count turns into a huge unsigned value and is refused here too. Vertices
    // added by splitting are checked in SplitCorners, where their number is known.
    const uint64_t nMost = static_cast<uint64_t>(s.numvertex) + 3 * static_cast<uint64_t>(s.numfaces);
    if (static_cast<uint64_t>(s.numvertex) > kMaxVertices || (s.numfaces > 0 && nMost > UINT32_MAX))
        ORVMeshBuildError(m_szName, "%d vertices are more than 16-bit indices reach", s.numvertex);
}

uint16_t PhyMeshBuilder::BoneOf(const std::string& a_strName) const
{
    const auto it = m_pTree->indices.find(a_strName);
    if (it == m_pTree->indices.end())
        ORVMeshBuildError(m_szName, "bone \"%s\" is not a node of the bone tree", a_strName.c_str());
    // The narrowing relies on ORVNodesOfTree having refused trees of 0xFFFF names or more; 0xFFFF
    // stays free to mean no second bone.
    return static_cast<uint16_t>(it->second);
}

// The skin of a vertex from its first two links. A vertex without links follows bone 0 fully; a
// blend of bind matrices that has no inverse falls back to the first bone's.
void PhyMeshBuilder::Skin(ORVPhyMesh* a_pMesh, uint32_t a_nVertex) const
{
    const ORVVector3& rScene = m_rS.vertexlist[a_nVertex];
    const int32_t nLinks = m_rS.linkcounts != nullptr ? m_rS.linkcounts[a_nVertex] : 0;
    uint16_t nBone1 = 0;
    float fWeight1 = 1.0f;
    ORVMatrix inverse = m_BindInverse[0];
    if (nLinks >= 1) {
        nBone1 = BoneOf(m_rS.linkbones[a_nVertex][0]);
        fWeight1 = m_rS.linkweights[a_nVertex][0];
        inverse = m_BindInverse[nBone1];
    }
    a_pMesh->bone1[a_nVertex] = nBone1;
    a_pMesh->weight1[a_nVertex] = fWeight1;
    a_pMesh->bone2[a_nVertex] = 0xFFFF;
    a_pMesh->weight2[a_nVertex] = 0.0f;
    // Links after the second are dropped and the kept weights are not rescaled: 0.5, 0.3 and 0.2
    // leave 0.5 and 0.3.
    if (nLinks >= 2) {
        const uint16_t nBone2 = BoneOf(m_rS.linkbones[a_nVertex][1]);
        const float fWeight2 = m_rS.linkweights[a_nVertex][1];
        a_pMesh->bone2[a_nVertex] = nBone2;
        a_pMesh->weight2[a_nVertex] = fWeight2;
        // Skinning blends the pose matrices with the same weights, so the position needs the
        // inverse of the blended bind matrix: at the bind pose the two cancel and the vertex
        // returns to its scene position. A blend of the two inverses would not do that.
        const ORVMatrix blend = m_Tree.Nodes[nBone1]->tm * fWeight1 + m_Tree.Nodes[nBone2]->tm * fWeight2;
        if (Invertible(blend))
            inverse = ~blend;
    }
    const ORVVector3 position = inverse * rScene;
    float* pOut = a_pMesh->vertices[a_nVertex].position;
    pOut[0] = position.x;
    pOut[1] = position.y;
    pOut[2] = position.z;
}

// The first corner on a vertex gives it its normal, texture coordinate and skin; a later corner
// that differs gets a new vertex, compared always with the first definition.
void PhyMeshBuilder::SplitCorners(ORVPhyMesh* a_pMesh, std::vector<uint16_t>& a_rCorners)
{
    const MAXPhysiqueMesh& s = m_rS;
    std::vector<bool> used(static_cast<size_t>(s.numvertex), false);
    // New vertices are numbered after the scene's own, which keep their index.
    uint32_t nCount = static_cast<uint32_t>(s.numvertex);
    a_rCorners.resize(3 * static_cast<size_t>(s.numfaces));
    for (int32_t f = 0; f < s.numfaces; ++f) {
        for (int c = 0; c < 3; ++c) {
            const uint32_t v = static_cast<uint32_t>(s.facelist[f].v[c]);
            const ORVVector3& rNormal = s.normals[3 * f + c];
            const MAXTexVertex& rTex = s.tvertlist[s.tfacelist[f].v[c]];
            uint32_t nIndex = v;
            if (!used[v]) {
                used[v] = true;
                Skin(a_pMesh, v);
            } else {
                // The reference stays valid while vertices are added, because Build has allocated
                // the full room.
                const ORVPhyVertex& rOld = a_pMesh->vertices[v];
                // With 8 scene vertices and no split so far, corners A, B, B, A on vertex 3 get
                // indices 3, 8, 9, 3: the second B is compared with A, not with vertex 8, and is
                // split again. A NaN equals nothing and splits too.
                if (!(rOld.normal[0] == rNormal.x && rOld.normal[1] == rNormal.y && rOld.normal[2] == rNormal.z &&
                      rOld.u == rTex.u && rOld.v == rTex.v)) {
                    nIndex = nCount++;
                    // Index 65535 is the last that fits; the test comes before the arrays are
                    // written.
                    if (nIndex >= kMaxVertices)
                        ORVMeshBuildError(m_szName, "more than %u vertices after splitting", kMaxVertices);
                    a_pMesh->vertices[nIndex] = rOld;
                    a_pMesh->bone1[nIndex] = a_pMesh->bone1[v];
                    a_pMesh->bone2[nIndex] = a_pMesh->bone2[v];
                    a_pMesh->weight1[nIndex] = a_pMesh->weight1[v];
                    a_pMesh->weight2[nIndex] = a_pMesh->weight2[v];
                }
            }
            ORVPhyVertex& rVertex = a_pMesh->vertices[nIndex];
            rVertex.normal[0] = rNormal.x;
            rVertex.normal[1] = rNormal.y;
            rVertex.normal[2] = rNormal.z;
            rVertex.u = rTex.u;
            rVertex.v = rTex.v;
            a_rCorners[3 * static_cast<size_t>(f) + c] = static_cast<uint16_t>(nIndex);
        }
    }
    a_pMesh->vertexcount = nCount;
}

void PhyMeshBuilder::BuildSubmeshes(ORVPhyMesh* a_pMesh, const std::vector<uint16_t>& a_rCorners)
{
    const ORVSubMaterials subs = ORVSubMaterialsOf(m_pScene, m_rS.materialref, m_szName);
    a_pMesh->firstmaterial = subs.nFirst;
    // Faces are gathered per sub-material in face order: ids 1, 0, 1 put face 1 in list 0 and
    // faces 0 and 2 in list 1.
    std::vector<std::vector<uint16_t>> triangles(subs.nCount);
    for (int32_t f = 0; f < m_rS.numfaces; ++f) {
        // A negative id becomes a large unsigned number, so the one test below refuses it too.
        const uint32_t j = static_cast<uint32_t>(m_rS.mtlids[f]);
        if (j >= subs.nCount)
            ORVMeshBuildError(m_szName, "face %d uses sub-material %u of %u", f, j, subs.nCount);
        const uint16_t* pCorners = &a_rCorners[3 * static_cast<size_t>(f)];
        triangles[j].insert(triangles[j].end(), pCorners, pCorners + 3);
    }
    a_pMesh->submeshes = ORVMeshArray<ORVPhySubMesh>(subs.nCount);
    for (uint32_t k = 0; k < subs.nCount; ++k) {
        ORVPhySubMesh& rSub = a_pMesh->submeshes[k];
        const ORVMaterial material = ORVMaterialOfScene(m_pScene->materials[subs.nFirst + static_cast<int32_t>(k)]);
        rSub.material = MakeORVMaterial(&material);
        rSub.texture = -1;
        a_pMesh->submeshcount = k + 1;  // a record the clean-up can release
        const uint32_t nIndices = static_cast<uint32_t>(triangles[k].size());
        // A sub-material without faces keeps its submesh, so submesh k still matches scene
        // material nFirst + k; its zero facecount tells that it has no index data or buffer.
        if (nIndices == 0)
            continue;
        rSub.indexdata = ORVMeshArray<uint16_t>(nIndices);
        std::memcpy(rSub.indexdata, triangles[k].data(), sizeof(uint16_t) * nIndices);
        rSub.facecount = nIndices / 3;
        rSub.indexbuffer = ORVMakeIndexBuffer(m_pOrvel, rSub.indexdata, nIndices, m_szName);
    }
}

void PhyMeshBuilder::Build(ORVPhyMesh* a_pMesh)
{
    // Comes first: it validates the tree, and the bone arrays and Skin index by its order.
    m_Tree = ORVNodesOfTree(m_pScene, m_pTree);
    const uint32_t nBones = static_cast<uint32_t>(m_Tree.Nodes.size());
    a_pMesh->vertexformat = ORVFVF_XYZ | ORVFVF_NORMAL | ORVFVF_TEX1;
    a_pMesh->boneoffsets = ORVMeshArray<ORVVector3>(nBones);
    a_pMesh->bonecount = static_cast<int32_t>(nBones);
    m_BindInverse.reserve(nBones);
    for (uint32_t i = 0; i < nBones; ++i) {
        const ORVMatrix& rRest = m_Tree.Rest[i];
        // Elements 12 to 14 hold the translation, here the bone's rest offset from its parent.
        a_pMesh->boneoffsets[i] = ORVVector3(rRest.m[12], rRest.m[13], rRest.m[14]);
        m_BindInverse.push_back(~m_Tree.Nodes[i]->tm);
    }

    // Room for every vertex the splitting can add: three a face.
    const size_t nRoom = static_cast<size_t>(m_rS.numvertex) + 3 * static_cast<size_t>(m_rS.numfaces);
    // For 8 vertices and 12 faces this is 44 entries; vertexcount later tells how many are in use.
    a_pMesh->vertices = ORVMeshArray<ORVPhyVertex>(nRoom);
    a_pMesh->bone1 = ORVMeshArray<uint16_t>(nRoom);
    a_pMesh->bone2 = ORVMeshArray<uint16_t>(nRoom);
    a_pMesh->weight1 = ORVMeshArray<float>(nRoom);
    a_pMesh->weight2 = ORVMeshArray<float>(nRoom);
    // Vertices no face uses keep these: bone 0 alone, full weight, at the origin.
    for (size_t v = 0; v < nRoom; ++v) {
        a_pMesh->bone2[v] = 0xFFFF;
        a_pMesh->weight1[v] = 1.0f;
    }
    std::vector<uint16_t> corners;
    // Runs after the defaults, which would otherwise erase the skin, and before BuildSubmeshes,
    // which needs the final corner indices.
    SplitCorners(a_pMesh, corners);
    BuildSubmeshes(a_pMesh, corners);
}

}  // namespace

int LoadPhysiqueMesh(ORVEL* a_pOrvel, unsigned int a_nId, MAXScene* a_pScene, MAXPhysiqueMesh* a_pMesh,
                     MAXNodeTree* a_pTree)
{
    const int nFound = FindORVPhyMesh(a_nId);
    if (nFound >= 0) {
        // A known number returns before the scene is looked at, so different scene data under it
        // has no effect.
        AddRefORVPhyMesh(nFound);
        return nFound;
    }
    PhyMeshBuilder builder(a_pOrvel, a_pScene, a_pMesh, a_pTree);
    builder.Check();
    // The holder gives the record back if Build throws; release passes the reference to the
    // caller.
    ORVPhyMeshHolder mesh(a_pOrvel, CreateORVPhyMesh(a_nId));
    builder.Build(GetORVPhyMesh(mesh.get()));
    return mesh.release();
}
