// The skinned model's adoption of a world group's light-mapped mesh.
#include <cstring>

#include "QXAlpha/Engine/Models/QXObs3Physique.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Queue/ORVRender.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "platform/pivrel/Exception.h"

namespace {

constexpr unsigned int kNone = ~0u;
constexpr unsigned int kLightMapFormat = QXObs3Physique::LIGHTMAP_FORMAT;

// The bytes of a renderer buffer, read through a lock.
std::vector<uint8_t> ReadVertices(unsigned int a_nBuffer, uint32_t a_nCount, uint32_t a_nStride)
{
    // The bytes start as zeros, so a buffer that cannot be locked gives zeros of the full size
    // rather than a short array.
    std::vector<uint8_t> bytes(static_cast<size_t>(a_nCount) * a_nStride);
    if (a_nBuffer == kNone || bytes.empty())
        return bytes;
    const void* pIn = gOrvel->orvLockVertexBuffer(a_nBuffer, 0, static_cast<ORVint>(a_nCount));
    if (pIn != nullptr)
        std::memcpy(bytes.data(), pIn, bytes.size());
    gOrvel->orvUnlockVertexBuffer(a_nBuffer);
    return bytes;
}

std::vector<uint16_t> ReadIndices(unsigned int a_nBuffer, uint32_t a_nCount)
{
    std::vector<uint16_t> indices(a_nCount, 0);
    if (a_nBuffer == kNone || a_nCount == 0)
        return indices;
    const void* pIn = gOrvel->orvLockIndexBuffer(a_nBuffer, 0, static_cast<ORVint>(a_nCount));
    if (pIn != nullptr)
        std::memcpy(indices.data(), pIn, sizeof(uint16_t) * a_nCount);
    gOrvel->orvUnlockIndexBuffer(a_nBuffer);
    return indices;
}

}  // namespace

// Tests what GetLightMap later asserts, without changing anything, and gives the reason as text;
// null means the group can be adopted. Just node 0 is looked at. The group may have more vertices
// than the model but not fewer, because the model's vertices are paired by number with the node's
// first ones.
const char* QXObs3Physique::LightMapRefusal(const ORVStaticMesh* a_pMesh) const
{
    if (a_pMesh == nullptr || a_pMesh->nodecount == 0 || a_pMesh->meshnodes == nullptr)
        return "the group has no nodes";
    if (Mesh() == nullptr)
        return "the model has no skinned mesh";
    const ORVMeshNode& node = a_pMesh->meshnodes[0];
    // The node's vertices are copied as they are into this object's light-mapped buffer.
    if (node.vertexformat != LIGHTMAP_FORMAT || node.stride != LIGHTMAP_STRIDE)
        return "the group's vertices are not of the light-mapped layout";
    if (Mesh()->vertexcount > node.vertexcount)
        return "the group has fewer vertices than the model";
    if (Mesh()->submeshcount != node.submeshcount)
        return "the group's submeshes do not match the model's";
    return nullptr;
}

// Builds a private copy of the skinned mesh that takes the group's triangles, materials and page
// counts while the model's bone links carry over, then makes it the mesh in use. The node's
// vertices are taken to begin with the model's own in the same order; those after them need bone
// links found for them. The record's mesh keeps its arrays but loses its index buffers.
void QXObs3Physique::GetLightMap(ORVStaticMesh* a_pMesh, ORVBoneAnim* /*a_pAnim*/)
{
    ASSERT(a_pMesh != NULL && a_pMesh->nodecount > 0 && a_pMesh->meshnodes != NULL);
    const ORVMeshNode* mesh = &a_pMesh->meshnodes[0];
    const ORVPhyMesh* pmesh = Mesh();
    ASSERT(mesh->vertexformat & ORVFVF_TEX2);
    ASSERT(pmesh->vertexcount <= mesh->vertexcount);
    ASSERT(pmesh->submeshcount == mesh->submeshcount);
    // The node's vertices go as they are into a buffer of the light-mapped layout.
    ASSERT(mesh->vertexformat == LIGHTMAP_FORMAT && mesh->stride == LIGHTMAP_STRIDE);

    const uint32_t nOld = pmesh->vertexcount;
    const uint32_t nNew = mesh->vertexcount;
    const std::vector<uint8_t> nodeVertices = ReadVertices(mesh->vertexbuffer, nNew, mesh->stride);
    const auto position = [&](uint32_t a_nVertex) {
        float p[3];
        std::memcpy(p, nodeVertices.data() + static_cast<size_t>(a_nVertex) * mesh->stride, sizeof p);
        return ORVVector3(p[0], p[1], p[2]);
    };

    auto pOwn = std::make_unique<OwnMesh>();
    // This copies the array pointers too, and they lead to the old arrays until they are
    // redirected near the end.
    pOwn->mesh = *pmesh;
    pOwn->vertices.assign(pmesh->vertices, pmesh->vertices + nOld);
    pOwn->bone1.assign(pmesh->bone1, pmesh->bone1 + nOld);
    pOwn->bone2.assign(pmesh->bone2, pmesh->bone2 + nOld);
    pOwn->weight1.assign(pmesh->weight1, pmesh->weight1 + nOld);
    pOwn->weight2.assign(pmesh->weight2, pmesh->weight2 + nOld);
    for (uint32_t v = nOld; v < nNew; ++v) {
        const ORVVector3 p = position(v);
        uint32_t nMatch = nOld;
        // With 100 model vertices and 120 in the node, vertices 100 to 119 come here. The first of
        // the 100 with the same x and y is taken, provided neither z is zero; a new vertex with z
        // zero skips the search.
        for (uint32_t j = 0; j < nOld && p.z != 0.0f; ++j) {
            const ORVVector3 q = position(j);
            if (q.x == p.x && q.y == p.y && q.z != 0.0f) {
                nMatch = j;
                break;
            }
        }
        if (nMatch < nOld) {
            pOwn->vertices.push_back(pOwn->vertices[nMatch]);
            pOwn->bone1.push_back(pOwn->bone1[nMatch]);
            pOwn->bone2.push_back(pOwn->bone2[nMatch]);
            pOwn->weight1.push_back(pOwn->weight1[nMatch]);
            pOwn->weight2.push_back(pOwn->weight2[nMatch]);
        } else {
            // Without a match the vertex keeps its node position and follows the first vertex's
            // first bone at full weight, with 0xFFFF for no second bone.
            ORVPhyVertex vertex{};
            vertex.position[0] = p.x;
            vertex.position[1] = p.y;
            vertex.position[2] = p.z;
            pOwn->vertices.push_back(vertex);
            pOwn->bone1.push_back(nOld > 0 ? pOwn->bone1[0] : 0);
            pOwn->bone2.push_back(0xFFFF);
            pOwn->weight1.push_back(1.0f);
            pOwn->weight2.push_back(0.0f);
        }
    }

    // The node's vertices in a new buffer of this object.
    const unsigned int nBuffer = gOrvel->orvGenVertexBuffer(static_cast<ORVint>(nNew), kLightMapFormat);
    if (nBuffer != kNone && nNew > 0) {
        void* pOut = gOrvel->orvLockVertexBuffer(nBuffer, 0, static_cast<ORVint>(nNew));
        if (pOut != nullptr)
            std::memcpy(pOut, nodeVertices.data(), nodeVertices.size());
        gOrvel->orvUnlockVertexBuffer(nBuffer);
    }
    if (m_nVertexBuffer != kNone)
        gOrvel->orvDelVertexBuffer(m_nVertexBuffer);
    m_nVertexBuffer = nBuffer;

    // Each submesh takes the node's triangles, material and page counts and keeps its texture.
    pOwn->submeshes.assign(pmesh->submeshes, pmesh->submeshes + pmesh->submeshcount);
    pOwn->indices.resize(pmesh->submeshcount);
    pOwn->pages.resize(pmesh->submeshcount);
    pOwn->pageTextures.resize(pmesh->submeshcount);
    for (uint32_t s = 0; s < pmesh->submeshcount; ++s) {
        const ORVSubMesh& from = mesh->submeshes[s];
        ORVPhySubMesh& sub = pOwn->submeshes[s];
        pOwn->indices[s] = ReadIndices(from.indexbuffer, 3 * from.facecount);
        // An index past the node's vertices is turned into 0: with 120 vertices, 119 stays and 120
        // becomes 0, so a draw does not reach beyond the buffer.
        for (uint16_t& index : pOwn->indices[s])
            index = index < nNew ? index : 0;
        sub.facecount = from.facecount;
        sub.indexdata = pOwn->indices[s].empty() ? nullptr : pOwn->indices[s].data();
        sub.indexbuffer = kNone;
        if (from.facecount > 0) {
            sub.indexbuffer = gOrvel->orvGenIndexBuffer(static_cast<ORVint>(3 * from.facecount), GL_UNSIGNED_SHORT);
            if (sub.indexbuffer != kNone) {
                void* pOut = gOrvel->orvLockIndexBuffer(sub.indexbuffer, 0, static_cast<ORVint>(3 * from.facecount));
                if (pOut != nullptr)
                    std::memcpy(pOut, sub.indexdata, sizeof(uint16_t) * 3 * from.facecount);
                gOrvel->orvUnlockIndexBuffer(sub.indexbuffer);
            }
        }
        // The new mesh takes its own reference on the group's material; a later adoption drops it
        // when it replaces this mesh.
        AddRefORVMaterial(from.material);
        sub.material = from.material;
        // The page list holds one face count per light-map page, and its length comes from the
        // material.
        const int32_t nPages = GetORVMaterial(from.material)->lightmapcount;
        if (nPages > 0 && from.lightmapfaces != nullptr)
            pOwn->pages[s].assign(from.lightmapfaces, from.lightmapfaces + nPages);
        sub.lightmapfaces = pOwn->pages[s].empty() ? nullptr : pOwn->pages[s].data();
    }

    // The record's index buffers made for this object are not drawn any more.
    for (uint32_t s = 0; s < m_pRecordMesh->submeshcount; ++s) {
        uint32_t& rBuffer = m_pRecordMesh->submeshes[s].indexbuffer;
        if (rBuffer != kNone)
            gOrvel->orvDelIndexBuffer(rBuffer);
        // Storing none after the delete keeps a second adoption from deleting the same buffer
        // twice.
        rBuffer = kNone;
    }
    // A second adoption replaces the first.
    if (m_pOwnMesh != nullptr) {
        // The old materials are released after the new ones gained their references, so a material
        // used by both stays alive. Textures are left alone, since their handles were copied
        // without a reference.
        for (ORVPhySubMesh& sub : m_pOwnMesh->submeshes) {
            if (sub.indexbuffer != kNone)
                gOrvel->orvDelIndexBuffer(sub.indexbuffer);
            ReleaseORVMaterial(sub.material);
        }
    }

    ORVPhyMesh& own = pOwn->mesh;
    own.vertexcount = nNew;
    own.vertexformat = kLightMapFormat;
    // Pointers are taken here, after the last push_back, because growing an array can move it.
    own.vertices = pOwn->vertices.empty() ? nullptr : pOwn->vertices.data();
    own.bone1 = pOwn->bone1.empty() ? nullptr : pOwn->bone1.data();
    own.bone2 = pOwn->bone2.empty() ? nullptr : pOwn->bone2.data();
    own.weight1 = pOwn->weight1.empty() ? nullptr : pOwn->weight1.data();
    own.weight2 = pOwn->weight2.empty() ? nullptr : pOwn->weight2.data();
    own.submeshes = pOwn->submeshes.empty() ? nullptr : pOwn->submeshes.data();
    m_pOwnMesh = std::move(pOwn);
    // Moving the owning pointer leaves the mesh where it is, so the address stored as the handle
    // holds until m_pOwnMesh is replaced.
    m_nMesh = reinterpret_cast<intptr_t>(&m_pOwnMesh->mesh);
}

void QXObs3Physique::SetLightMapPageTextures(uint32_t a_nSubMesh, const std::vector<int64_t>& a_Textures)
{
    // Before an adoption the call does nothing. A new adoption starts with empty lists, so the
    // textures have to be set again after it.
    if (m_pOwnMesh != nullptr && a_nSubMesh < m_pOwnMesh->pageTextures.size())
        m_pOwnMesh->pageTextures[a_nSubMesh] = a_Textures;
}

// False means this submesh has no page textures of its own. True means its pages were dealt with
// here, even if none had both faces and a texture to queue.
bool QXObs3Physique::QueueOwnPages(uint32_t a_nSubMesh)
{
    if (m_pOwnMesh == nullptr || a_nSubMesh >= m_pOwnMesh->pageTextures.size() ||
        m_pOwnMesh->pageTextures[a_nSubMesh].empty())
        return false;
    const ORVPhySubMesh& sub = m_pOwnMesh->submeshes[a_nSubMesh];
    const std::vector<int64_t>& textures = m_pOwnMesh->pageTextures[a_nSubMesh];
    const std::vector<uint32_t>& pages = m_pOwnMesh->pages[a_nSubMesh];
    const int s = static_cast<int>(a_nSubMesh);
    const auto own = [](int a_nValue) { return static_cast<unsigned int>(a_nValue); };
    const ORVMaterial* pMaterial = GetORVMaterial(sub.material);
    // A material blend of 1 or 2 replaces the submesh's effect; other values leave it as set.
    if (pMaterial->blend == 1 || pMaterial->blend == 2)
        m_pGeff[s] = static_cast<int>(pMaterial->blend);
    unsigned int nStart = 0;
    for (size_t p = 0; p < pages.size(); ++p) {
        const uint32_t nFaces = pages[p];
        if (nFaces == 0)
            continue;
        if (p < textures.size() && textures[p] >= 0)
            ORVRegRender(m_pOwnMesh->mesh.vertexformat, GL_TRIANGLES, m_nVertexBuffer, sub.indexbuffer, nStart,
                         3 * nFaces, sub.material, sub.texture, static_cast<unsigned int>(textures[p]), own(m_pGeff[s]),
                         own(m_pGeffLvl[s]), own(m_pCtn[s]), own(m_pCtnLvl[s]), m_WorldMat, 3);
        // Pages lie one after another in the index buffer. With face counts 10, 0 and 5, the first
        // page queues 30 indices from 0 and the third 15 from 30. A page without a texture is not
        // queued but still moves the start.
        nStart += 3 * nFaces;
    }
    return true;
}
