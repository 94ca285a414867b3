// Static meshes of text scenes: one node per name of a node tree; plain mesh objects get a
// vertex buffer with their vertices split where faces disagree on an attribute, and one submesh
// per sub-material with 16-bit indices, light-mapped ones grouped by light-map page.
#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <utility>
#include <vector>

#include "orvel/MeshBuild/ORVMeshBuild.h"
#include "orvel/MeshBuild/ORVMeshBuildSupport.h"
#include "orvel/MeshBuild/ORVVertexColor.h"
#include "orvel/Scene/MAXSceneObjects.h"
#include "orvel/Tables/ORVHandleHolder.h"

namespace {

constexpr uint32_t kMaxVertices = 65536;  // what 16-bit indices reach

struct Format {
    uint32_t nFlags;
    uint32_t nStride;
};

Format FormatOf(const MAXMesh& a_rMesh)
{
    if (a_rMesh.haslightmap != 0)
        return {ORVFVF_XYZ | ORVFVF_TEX2, 28};
    if (a_rMesh.numtvertex != 0 && a_rMesh.numcvertex != 0)
        return {ORVFVF_XYZ | ORVFVF_DIFFUSE | ORVFVF_TEX1, 24};
    if (a_rMesh.numtvertex != 0)
        return {ORVFVF_XYZ | ORVFVF_NORMAL | ORVFVF_TEX1, 32};
    if (a_rMesh.numcvertex != 0)
        return {ORVFVF_XYZ | ORVFVF_DIFFUSE, 16};
    return {ORVFVF_XYZ | ORVFVF_NORMAL, 24};
}

// Every attribute a vertex may carry; the format says which take part.
struct Corner {
    float position[3];
    float normal[3];
    uint8_t color[4];  // red, green, blue, alpha
    float uv[2];
    float lightmap[2];
};

// Equal as numbers, position excepted, in the attributes of the format.
bool SameAttributes(const Corner& a_rA, const Corner& a_rB, uint32_t a_nFlags)
{
    if (a_nFlags & ORVFVF_TEX2)
        return a_rA.uv[0] == a_rB.uv[0] && a_rA.uv[1] == a_rB.uv[1] && a_rA.lightmap[0] == a_rB.lightmap[0] &&
               a_rA.lightmap[1] == a_rB.lightmap[1];
    if ((a_nFlags & ORVFVF_NORMAL) &&
        !(a_rA.normal[0] == a_rB.normal[0] && a_rA.normal[1] == a_rB.normal[1] && a_rA.normal[2] == a_rB.normal[2]))
        return false;
    if ((a_nFlags & ORVFVF_DIFFUSE) && !(a_rA.color[0] == a_rB.color[0] && a_rA.color[1] == a_rB.color[1] &&
                                         a_rA.color[2] == a_rB.color[2] && a_rA.color[3] == a_rB.color[3]))
        return false;
    if ((a_nFlags & ORVFVF_TEX1) && !(a_rA.uv[0] == a_rB.uv[0] && a_rA.uv[1] == a_rB.uv[1]))
        return false;
    return true;
}

// A colour component times 255, truncated toward zero; values outside [0, 1] are held to it.
uint8_t ColorByte(float a_fValue)
{
    const float fScaled = a_fValue * 255.0f;
    if (!(fScaled > 0.0f))
        return 0;
    return fScaled >= 255.0f ? 255 : static_cast<uint8_t>(fScaled);
}

// Vertices in the layout of the format: position, then normal, colour, texture coordinate and
// light-map coordinate as the format has them.
std::vector<uint8_t> Pack(const std::vector<Corner>& a_rVertices, uint32_t a_nCount, Format a_Format)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(a_nCount) * a_Format.nStride);
    uint8_t* pOut = bytes.data();
    const auto put = [&pOut](const void* a_pData, size_t a_nBytes) {
        std::memcpy(pOut, a_pData, a_nBytes);
        pOut += a_nBytes;
    };
    for (uint32_t v = 0; v < a_nCount; ++v) {
        const Corner& r = a_rVertices[v];
        put(r.position, sizeof(r.position));
        if (a_Format.nFlags & ORVFVF_NORMAL)
            put(r.normal, sizeof(r.normal));
        if (a_Format.nFlags & ORVFVF_DIFFUSE) {
            ORVStoreVertexColor(pOut, r.color[0], r.color[1], r.color[2], r.color[3]);
            pOut += 4;
        }
        if (a_Format.nFlags & (ORVFVF_TEX1 | ORVFVF_TEX2))
            put(r.uv, sizeof(r.uv));
        if (a_Format.nFlags & ORVFVF_TEX2)
            put(r.lightmap, sizeof(r.lightmap));
    }
    return bytes;
}

class NodeBuilder {
public:
    NodeBuilder(ORVEL* a_pOrvel, const MAXScene* a_pScene, const MAXMesh& a_rMesh)
        : m_pOrvel(a_pOrvel),
          m_pScene(a_pScene),
          m_rS(a_rMesh),
          m_szName(a_rMesh.name.c_str()),
          m_Format(FormatOf(a_rMesh))
    {}

    void Build(ORVMeshNode* a_pNode);

private:
    void Check() const;
    // Texture coordinates come from the texture faces; a light-mapped mesh without texture
    // vertices has them all 0.
    bool UsesTexture() const { return (m_Format.nFlags & (ORVFVF_TEX1 | ORVFVF_TEX2)) && m_rS.numtvertex != 0; }
    Corner CornerOf(int32_t a_nFace, int a_nCorner, const ORVMatrix& a_rToNode) const;
    void SplitCorners(ORVMeshNode* a_pNode);
    void BuildSubmeshes(ORVMeshNode* a_pNode);
    void GroupPages(ORVSubMesh& a_rSub, const ORVMaterial& a_rMaterial, std::vector<uint16_t>& a_rTriangles,
                    std::vector<int32_t>& a_rPages) const;

    ORVEL* m_pOrvel;
    const MAXScene* m_pScene;
    const MAXMesh& m_rS;
    const char* m_szName;
    Format m_Format;
    std::vector<uint16_t> m_Corners;  // three vertex indices per face, after splitting
};

void NodeBuilder::Check() const
{
    const MAXMesh& s = m_rS;
    if (s.numvertex < 0 || static_cast<uint32_t>(s.numvertex) > kMaxVertices)
        ORVMeshBuildError(m_szName, "%d vertices are more than 16-bit indices reach", s.numvertex);
    if (s.numfaces == 0)
        return;
    const uint32_t f = m_Format.nFlags;
    if ((f & ORVFVF_NORMAL) && s.normals == nullptr)
        ORVMeshBuildError(m_szName, "%d faces without normals", s.numfaces);
    if (UsesTexture() && s.numtvfaces < s.numfaces)
        ORVMeshBuildError(m_szName, "%d texture faces for %d faces", s.numtvfaces, s.numfaces);
    if ((f & ORVFVF_DIFFUSE) && s.numcvfaces < s.numfaces)
        ORVMeshBuildError(m_szName, "%d colour faces for %d faces", s.numcvfaces, s.numfaces);
    if ((f & ORVFVF_TEX2) && (s.lightmapindices == nullptr || s.lightmapcoords == nullptr))
        ORVMeshBuildError(m_szName, "light-mapped without light-map faces");
}

Corner NodeBuilder::CornerOf(int32_t a_nFace, int a_nCorner, const ORVMatrix& a_rToNode) const
{
    const MAXMesh& s = m_rS;
    const size_t nCorner = 3 * static_cast<size_t>(a_nFace) + static_cast<size_t>(a_nCorner);
    Corner corner{};
    const ORVVector3 position = a_rToNode * s.vertexlist[s.facelist[a_nFace].v[a_nCorner]];
    corner.position[0] = position.x;
    corner.position[1] = position.y;
    corner.position[2] = position.z;
    const uint32_t f = m_Format.nFlags;
    if (f & ORVFVF_NORMAL) {
        // As the scene gives it: normals are not turned into the node's space.
        const ORVVector3& rNormal = s.normals[nCorner];
        corner.normal[0] = rNormal.x;
        corner.normal[1] = rNormal.y;
        corner.normal[2] = rNormal.z;
    }
    if (f & ORVFVF_DIFFUSE) {
        const MAXColorVertex& rColor = s.cvertlist[s.cfacelist[a_nFace].v[a_nCorner]];
        corner.color[0] = ColorByte(rColor.r);
        corner.color[1] = ColorByte(rColor.g);
        corner.color[2] = ColorByte(rColor.b);
        corner.color[3] = 255;  // opaque: the scene has no vertex alpha
    }
    if (f & ORVFVF_TEX2) {
        const MAXTexVertex& rUV = s.lightmapcoords[nCorner];
        corner.lightmap[0] = rUV.u;
        corner.lightmap[1] = rUV.v;
    }
    if (UsesTexture()) {
        const MAXTexVertex& rUV = s.tvertlist[s.tfacelist[a_nFace].v[a_nCorner]];
        corner.uv[0] = rUV.u;
        corner.uv[1] = rUV.v;
    }
    return corner;
}

// The first corner on a vertex defines it; a later corner that differs from that first definition
// gets a new vertex at the end (new vertices are never compared again).
void NodeBuilder::SplitCorners(ORVMeshNode* a_pNode)
{
    const MAXMesh& s = m_rS;
    // The scene positions come into the node's own space through the inverse of its first pose.
    const ORVMatrix toNode = s.tmsamplecount <= 0 ? ~s.tm : ~s.tmsamples[0];
    // Room for the scene's vertices and three more a face.
    std::vector<Corner> vertices(static_cast<size_t>(s.numvertex) + 3 * static_cast<size_t>(s.numfaces));
    std::vector<bool> used(static_cast<size_t>(s.numvertex), false);
    uint32_t nCount = static_cast<uint32_t>(s.numvertex);
    m_Corners.resize(3 * static_cast<size_t>(s.numfaces));
    for (int32_t f = 0; f < s.numfaces; ++f) {
        for (int c = 0; c < 3; ++c) {
            const uint32_t v = static_cast<uint32_t>(s.facelist[f].v[c]);
            const Corner corner = CornerOf(f, c, toNode);
            uint32_t nIndex = v;
            if (!used[v]) {
                used[v] = true;
                vertices[v] = corner;
            } else if (!SameAttributes(corner, vertices[v], m_Format.nFlags)) {
                nIndex = nCount++;
                if (nIndex >= kMaxVertices)
                    ORVMeshBuildError(m_szName, "more than %u vertices after splitting", kMaxVertices);
                vertices[nIndex] = corner;
                std::memcpy(vertices[nIndex].position, vertices[v].position, sizeof(corner.position));
            }
            m_Corners[3 * static_cast<size_t>(f) + c] = static_cast<uint16_t>(nIndex);
        }
    }
    const std::vector<uint8_t> bytes = Pack(vertices, nCount, m_Format);
    a_pNode->vertexformat = m_Format.nFlags;
    a_pNode->stride = m_Format.nStride;
    a_pNode->vertexcount = nCount;
    a_pNode->vertexbuffer =
        ORVMakeVertexBuffer(m_pOrvel, nCount, m_Format.nFlags, bytes.data(), bytes.size(), m_szName);
}

// Light-map pages: the triangles drawn with page p of the material gather in the p-th group, in
// page order; triangles of no page of the material stay behind the last group and are not drawn.
void NodeBuilder::GroupPages(ORVSubMesh& a_rSub, const ORVMaterial& a_rMaterial, std::vector<uint16_t>& a_rTriangles,
                             std::vector<int32_t>& a_rPages) const
{
    const size_t nTriangles = a_rPages.size();
    a_rSub.lightmapfaces = ORVMeshArray<uint32_t>(static_cast<size_t>(std::max(0, a_rMaterial.lightmapcount)));
    size_t d = 0;
    for (int32_t p = 0; p < a_rMaterial.lightmapcount; ++p) {
        uint32_t& rnFaces = a_rSub.lightmapfaces[p];
        const uint32_t nPage = a_rMaterial.lightmapbase + static_cast<uint32_t>(p);
        for (size_t t = d; t < nTriangles; ++t) {
            if (static_cast<uint32_t>(a_rPages[t]) != nPage)
                continue;
            const size_t nTo = d + rnFaces;
            std::swap(a_rPages[t], a_rPages[nTo]);
            for (size_t i = 0; i < 3; ++i)
                std::swap(a_rTriangles[3 * t + i], a_rTriangles[3 * nTo + i]);
            ++rnFaces;
        }
        d += rnFaces;
    }
}

void NodeBuilder::BuildSubmeshes(ORVMeshNode* a_pNode)
{
    const MAXMesh& s = m_rS;
    const ORVSubMaterials subs = ORVSubMaterialsOf(m_pScene, s.materialref, m_szName);
    const bool bLightMap = (m_Format.nFlags & ORVFVF_TEX2) != 0;
    std::vector<std::vector<uint16_t>> triangles(subs.nCount);
    std::vector<std::vector<int32_t>> pages(subs.nCount);
    for (int32_t f = 0; f < s.numfaces; ++f) {
        const uint32_t j = static_cast<uint32_t>(s.mtlids[f]);
        if (j >= subs.nCount)
            ORVMeshBuildError(m_szName, "face %d uses sub-material %u of %u", f, j, subs.nCount);
        const uint16_t* pCorners = &m_Corners[3 * static_cast<size_t>(f)];
        triangles[j].insert(triangles[j].end(), pCorners, pCorners + 3);
        if (bLightMap)
            pages[j].push_back(s.lightmapindices[f]);
    }
    a_pNode->firstmaterial = static_cast<uint32_t>(subs.nFirst);
    a_pNode->submeshes = ORVMeshArray<ORVSubMesh>(subs.nCount);
    for (uint32_t j = 0; j < subs.nCount; ++j) {
        ORVSubMesh& rSub = a_pNode->submeshes[j];
        rSub.texture = -1;
        const MAXMaterial& rScene = m_pScene->materials[subs.nFirst + static_cast<int32_t>(j)];
        if (triangles[j].empty()) {
            // Never drawn: any material of number 0 will do.
            const int nShared = FindORVMaterial(0);
            if (nShared >= 0) {
                AddRefORVMaterial(nShared);
                rSub.material = nShared;
            } else {
                const ORVMaterial empty{};
                rSub.material = MakeORVMaterial(&empty);
            }
            a_pNode->submeshcount = j + 1;  // a record the clean-up can release
            continue;
        }
        ORVMaterial material = ORVMaterialOfScene(rScene);
        material.lightmapcount = static_cast<int32_t>(rScene.auxcount);
        material.lightmapbase = static_cast<uint32_t>(rScene.auxword);
        rSub.material = MakeORVMaterial(&material);
        rSub.facecount = static_cast<uint32_t>(triangles[j].size() / 3);
        a_pNode->submeshcount = j + 1;
        if (bLightMap)
            GroupPages(rSub, material, triangles[j], pages[j]);
        rSub.indexbuffer = ORVMakeIndexBuffer(m_pOrvel, triangles[j].data(), 3 * rSub.facecount, m_szName);
    }
}

void NodeBuilder::Build(ORVMeshNode* a_pNode)
{
    Check();
    SplitCorners(a_pNode);
    try {
        BuildSubmeshes(a_pNode);
    } catch (...) {
        // The mesh's clean-up releases the buffers of nodes with submeshes; before the first one
        // is made the node's own are given back here.
        if (a_pNode->submeshcount == 0) {
            m_pOrvel->orvDelVertexBuffer(a_pNode->vertexbuffer);
            std::free(a_pNode->submeshes);
            a_pNode->submeshes = nullptr;
        }
        throw;
    }
}

}  // namespace

int LoadMesh(ORVEL* a_pOrvel, unsigned int a_nId, MAXScene* a_pScene, MAXNodeTree* a_pTree)
{
    const int nFound = FindORVStaticMesh(a_nId);
    if (nFound >= 0) {
        AddRefORVStaticMesh(nFound);
        return nFound;
    }
    const ORVTreeNodes tree = ORVNodesOfTree(a_pScene, a_pTree);
    const uint32_t nNodes = static_cast<uint32_t>(tree.Nodes.size());
    ORVStaticMeshHolder mesh(a_pOrvel, CreateORVStaticMesh(a_nId));
    ORVStaticMesh* pMesh = GetORVStaticMesh(mesh.get());
    const std::unordered_set<std::string> meshNames(a_pScene->meshnames.begin(), a_pScene->meshnames.end());
    pMesh->nodepos = ORVMeshArray<ORVVector3>(nNodes);
    pMesh->meshnodes = ORVMeshArray<ORVMeshNode>(nNodes);
    pMesh->nodecount = nNodes;
    for (uint32_t k = 0; k < nNodes; ++k) {
        const ORVMatrix& rRest = tree.Rest[k];
        pMesh->nodepos[k] = ORVVector3(rRest.m[12], rRest.m[13], rRest.m[14]);
        const std::string& strName = tree.Nodes[k]->name;
        // Skinned and animated meshes, lights, cameras and plain nodes have no geometry here.
        if (meshNames.count(strName) == 0)
            continue;
        NodeBuilder(a_pOrvel, a_pScene, static_cast<const MAXMesh&>(*tree.Nodes[k])).Build(&pMesh->meshnodes[k]);
    }
    return mesh.release();
}
