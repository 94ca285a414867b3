// After the light-map block and 256 skipped bytes, a world file holds:
//   int32 group count G, then per group:
//     uint32 node count N, N x 12-byte node vectors; N nodes, each: uint32 vertex count, format,
//     stride, (ignored), first material index, submesh count K; the vertices (count x stride); K
//     submeshes: 76-byte material block, uint32 triangle count T, and when T is not 0 one ignored
//     word, one uint32 triangle count per light-map page of the submesh's face key (the node's
//     first material index plus the submesh's index), then T x 3 uint16 indices;
//     the bone animation: uint32 total frames, frames per sample, sample count S, bone count B;
//     per bone uint32 parent, child count n, n child indices, S + 1 x 64-byte matrices.
//   int32 pair count P, P x (int32 group, int32 model); int32 record count R, R x 64 bytes;
//   3 x float32 vector; int32 guide number.
#include "QXAlpha/Engine/WorldFiles/WorldFile.h"

#include "QXAlpha/Engine/Base/QXGidReader.h"
#include "QXAlpha/Engine/LightMaps/LightMapSet.h"
#include "QXAlpha/Engine/LightMaps/LightMapTextures.h"
#include "orvel/Files/ORVFile.h"
#include "orvel/Tables/ORVMesh.h"
#include "orvel/Tables/ORVTextureLoad.h"
#include "platform/pivrel/Exception.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>

namespace {

// Reads a world file front to back into a QXBrushWorld held by the returned QXBrushObj. The
// light-map block comes first and its pages become renderer textures, because the submeshes read
// later look up their page texture by face key. Then one QXGidReader walks the rest of the same
// open file, and WorldReader fills each group: the mesh with its nodes and submeshes, then the
// bone animation. Handles and counts are stored as soon as they exist, so that a failure part way
// leaves a world that can still be torn down. FreeWorldMesh undoes what the mesh part built.
constexpr const char* kTitle = "World File Error";
// The six header words of a node, 6 x 4 bytes: the least a node takes in the file, even without
// vertices or submeshes.
constexpr uint32_t kNodeBytes = 24;
constexpr uint32_t kSubmeshBytes = QXWORLD_MATERIAL_BYTES + 4;
// The least a bone takes: the parent and child count words plus one matrix, since S + 1 matrices
// are stored and S may be 0.
constexpr uint32_t kBoneBytes = 8 + 64;
// The material block's texture modes: 1 loads without mip-maps.
constexpr uint32_t kTextureModePlain = 1;

// Uses calloc because FreeWorldMesh hands these arrays to std::free. The zero fill makes counts 0
// and pointers null until they are set, which lets a half-filled record be freed. A count of 0
// still asks for one element.
template <class T>
T* Zeroed(size_t a_nCount)
{
    return static_cast<T*>(std::calloc(a_nCount == 0 ? 1 : a_nCount, sizeof(T)));
}

class WorldReader {
public:
    // Keeps references only, so the reader and the world must outlive this object. The world's
    // light maps and PageTextures must be filled before the first Group call.
    WorldReader(QXGidReader& a_rReader, QXBrushWorld& a_rWorld, int32_t a_bMipmap, int32_t a_nQuality)
        : m_rR(a_rReader), m_rWorld(a_rWorld), m_bMipmap(a_bMipmap), m_nQuality(a_nQuality)
    {}

    // Each handle goes into the group before its contents are read, so that a failure inside Mesh
    // or Anim leaves the record reachable from the world. The mesh comes first because it comes
    // first in the file and its node count limits the bones.
    void Group(QXBrushGroup& a_rGroup)
    {
        a_rGroup.nMesh = CreateORVStaticMesh(0);
        a_rGroup.pMesh = GetORVStaticMesh(a_rGroup.nMesh);
        Mesh(*a_rGroup.pMesh);
        a_rGroup.nAnim = CreateORVBoneAnim(0);
        a_rGroup.pAnim = GetORVBoneAnim(a_rGroup.nAnim);
        Anim(*a_rGroup.pAnim, a_rGroup.pMesh->nodecount);
        // The poses start as all-zero matrices, not identity, one for each bone.
        ORVMatrix zero;
        std::fill(std::begin(zero.m), std::end(zero.m), 0.0f);
        a_rGroup.Pose.assign(a_rGroup.pAnim->bonecount, zero);
        a_rGroup.bDraw = 1;
    }

private:
    void Mesh(ORVStaticMesh& a_rMesh)
    {
        // A node needs at least 36 bytes: 12 for its vector, which stands in the block ahead of
        // all nodes, and 24 for its header.
        const int32_t nNodes = m_rR.Count(12 + kNodeBytes, "The node count is out of range.");
        a_rMesh.nodepos = Zeroed<ORVVector3>(static_cast<size_t>(nNodes));
        a_rMesh.meshnodes = Zeroed<ORVMeshNode>(static_cast<size_t>(nNodes));
        for (int32_t i = 0; i < nNodes; ++i) {
            a_rMesh.nodepos[i].x = m_rR.Float();
            a_rMesh.nodepos[i].y = m_rR.Float();
            a_rMesh.nodepos[i].z = m_rR.Float();
        }
        // The count goes up node by node so that deleting a half-read mesh frees what was made.
        for (int32_t i = 0; i < nNodes; ++i) {
            a_rMesh.nodecount = static_cast<uint32_t>(i + 1);
            Node(a_rMesh.meshnodes[i]);
        }
        a_rMesh.nodecount = static_cast<uint32_t>(nNodes);
    }

    void Node(ORVMeshNode& a_rNode)
    {
        const uint32_t nVertices = static_cast<uint32_t>(m_rR.Int());
        const uint32_t nFormat = static_cast<uint32_t>(m_rR.Int());
        const uint32_t nStride = static_cast<uint32_t>(m_rR.Int());
        // The value is dropped, but the word must be consumed or the first material index would be
        // read from the wrong place.
        m_rR.Int();
        const int32_t nFirst = m_rR.Int();
        const int32_t nSubs = m_rR.Int();
        if (nFirst < 0 || nFirst > QXLIGHTMAP_MAX_FACE_KEYS)
            m_rR.Fail("A node's first material index is out of range.");
        // The product is taken in 64 bits: 60,000,000 submeshes of 80 bytes are 4,800,000,000,
        // which 32 bits would wrap to 505,032,704.
        if (nSubs < 0 || static_cast<uint64_t>(nSubs) * kSubmeshBytes > m_rR.Left())
            m_rR.Fail("A node's submesh count is out of range.");
        a_rNode.vertexcount = nVertices;
        a_rNode.vertexformat = nFormat;
        a_rNode.stride = nStride;
        a_rNode.firstmaterial = static_cast<uint32_t>(nFirst);
        a_rNode.vertexbuffer = 0;
        // At most 65536 vertices, since the indices are 16 bits wide and reach 0 to 65535. A node
        // without vertices keeps buffer 0, and any triangle in it is then refused by the index
        // check in Submesh.
        if (nVertices != 0) {
            // The renderer lays the buffer out by the format: the file's stride must agree.
            if (nStride != QXVertexStride(nFormat) || nVertices > 0xFFFFu + 1u ||
                static_cast<uint64_t>(nVertices) * nStride > m_rR.Left())
                m_rR.Fail("A node's vertices do not fit its format or the file.");
            // The vertices are read into memory before the renderer buffer is made, so that a read
            // failure cannot leave a buffer locked.
            std::vector<uint8_t> data(static_cast<size_t>(nVertices) * nStride);
            m_rR.Bytes(data.data(), static_cast<uint32_t>(data.size()));
            a_rNode.vertexbuffer = m_pOrvel()->orvGenVertexBuffer(static_cast<ORVint>(nVertices), nFormat);
            void* pData = a_rNode.vertexbuffer == 0 ? nullptr
                                                    : m_pOrvel()->orvLockVertexBuffer(a_rNode.vertexbuffer, 0,
                                                                                      static_cast<ORVint>(nVertices));
            // Covers both a buffer that was not made and one that could not be locked. The field
            // goes back to 0 after the delete so that FreeWorldMesh does not delete the buffer
            // again.
            if (pData == nullptr) {
                if (a_rNode.vertexbuffer != 0)
                    m_pOrvel()->orvDelVertexBuffer(a_rNode.vertexbuffer);
                a_rNode.vertexbuffer = 0;
                RaiseAssertionFailedException("vertexbuffer != NULL", __FILE__, __LINE__);
            }
            // A format that stores nothing per vertex leaves nothing to copy.
            if (!data.empty())
                std::memcpy(pData, data.data(), data.size());
            m_pOrvel()->orvUnlockVertexBuffer(a_rNode.vertexbuffer);
        }
        a_rNode.submeshes = Zeroed<ORVSubMesh>(static_cast<size_t>(nSubs));
        for (int32_t k = 0; k < nSubs; ++k) {
            // Zero is a usable handle for a material, so "none" needs its own marks: -1 and ~0u.
            // FreeWorldMesh tests for them and skips what a submesh never received.
            a_rNode.submeshes[k].material = -1;
            a_rNode.submeshes[k].texture = -1;
            a_rNode.submeshes[k].indexbuffer = ~0u;
            a_rNode.submeshes[k].indexbuffer = ~0u;
        }
        for (int32_t k = 0; k < nSubs; ++k) {
            // Counted before reading, so that a failure part way frees exactly what was made.
            a_rNode.submeshcount = static_cast<uint32_t>(k + 1);
            Submesh(a_rNode, a_rNode.submeshes[k], nFirst + k);
        }
        a_rNode.submeshcount = static_cast<uint32_t>(nSubs);
    }

    // Reads one submesh under its face key: in a node with first material index 12, submesh 3 has
    // key 15. The key selects the light-map pages, and their number decides how many page counts
    // stand in the file.
    void Submesh(const ORVMeshNode& a_rNode, ORVSubMesh& a_rSub, int32_t a_nKey)
    {
        ORVMaterial local{};
        // Sixteen floats, the shininess, the texture number and the mode make 19 words, the 76
        // bytes of the material block.
        for (float* p : {local.ambient, local.diffuse, local.specular, local.emission})
            for (int c = 0; c < 4; ++c)
                p[c] = m_rR.Float();
        local.shininess = m_rR.Float();
        const int32_t nTexture = m_rR.Int();
        const uint32_t nMode = static_cast<uint32_t>(m_rR.Int());
        local.texture = nTexture < 0 ? ~0u : static_cast<uint32_t>(nTexture);
        QXLightMapSet& set = *m_rWorld.pLightMaps;
        local.lightmapcount = set.CountByKey(a_nKey);
        const int nPage = set.FindByKey(a_nKey);
        // Holds the renderer texture of the key's page, not the page index; 0 when the key has no
        // page.
        local.lightmapbase = nPage < 0 ? 0 : m_rWorld.PageTextures[static_cast<size_t>(nPage)];

        const uint32_t nTriangles = static_cast<uint32_t>(m_rR.Int());
        a_rSub.indexbuffer = ~0u;
        // Without triangles the submesh ends here in the file: no ignored word, page counts or
        // indices follow, and the index buffer stays ~0u.
        if (nTriangles == 0) {
            // Every anonymous material has number 0: share the first one there is.
            const int nShared = FindORVMaterial(0);
            if (nShared >= 0) {
                // Each submesh must own one reference, because FreeWorldMesh releases the material
                // once per submesh.
                AddRefORVMaterial(nShared);
                a_rSub.material = nShared;
            } else {
                a_rSub.material = MakeORVMaterial(&local);
            }
        } else {
            a_rSub.material = MakeORVMaterial(&local);
            m_rR.Int();
            const int nPages = local.lightmapcount;
            // Checked before anything is allocated from these counts. With 2 pages and 100
            // triangles, 2 x 4 + 100 x 6 = 608 bytes must remain.
            if (static_cast<uint64_t>(nPages) * 4 + static_cast<uint64_t>(nTriangles) * 6 > m_rR.Left())
                m_rR.Fail("A submesh's triangles do not fit the file.");
            if (nPages > 0) {
                a_rSub.lightmapfaces = Zeroed<uint32_t>(static_cast<size_t>(nPages));
                // The sum is 64 bits wide so that large page counts cannot wrap to a small total.
                // The pages may cover fewer triangles than there are: of 10 triangles, 6 + 4 and 6
                // + 3 pass, 6 + 5 fails.
                uint64_t nSum = 0;
                for (int n = 0; n < nPages; ++n)
                    nSum += a_rSub.lightmapfaces[n] = static_cast<uint32_t>(m_rR.Int());
                // The pages' triangles are drawn one after the other from the index buffer.
                if (nSum > nTriangles)
                    m_rR.Fail("A submesh's light-map pages hold more triangles than it has.");
            }
            std::vector<uint16_t> indices(static_cast<size_t>(nTriangles) * 3);
            m_rR.Bytes(indices.data(), static_cast<uint32_t>(indices.size() * 2));
            for (uint16_t& n : indices) {
                // Brought to the machine's byte order before the comparison. With 4 vertices, 0 to
                // 3 pass and 4 fails.
                n = static_cast<uint16_t>(le16(n));
                if (n >= a_rNode.vertexcount)
                    m_rR.Fail("A triangle names a vertex its node does not have.");
            }
            const ORVuint nBuffer =
                m_pOrvel()->orvGenIndexBuffer(static_cast<ORVint>(indices.size()), GL_UNSIGNED_SHORT);
            void* pIndices = nBuffer == 0
                                 ? nullptr
                                 : m_pOrvel()->orvLockIndexBuffer(nBuffer, 0, static_cast<ORVint>(indices.size()));
            // Stored before the lock result is tested, so that on failure the buffer is already in
            // the submesh and is freed with the mesh.
            if (nBuffer != 0)
                a_rSub.indexbuffer = nBuffer;
            if (pIndices == nullptr)
                m_rR.Fail("The renderer gave no index buffer for a submesh.");
            std::memcpy(pIndices, indices.data(), indices.size() * 2);
            m_pOrvel()->orvUnlockIndexBuffer(a_rSub.indexbuffer);
            a_rSub.facecount = nTriangles;
        }
        // Number 0 is a real texture; only a negative one means none. A submesh without triangles
        // still gets its texture. Mode 1 passes 0 in place of the caller's mip-map setting.
        if (nTexture >= 0) {
            a_rSub.texture = nMode == kTextureModePlain
                                 ? AddORVTexture(m_pOrvel(), static_cast<uint32_t>(nTexture), 0,
                                                 static_cast<uint32_t>(m_nQuality), nullptr, 1)
                                 : AddORVTexture(m_pOrvel(), static_cast<uint32_t>(nTexture), m_bMipmap,
                                                 static_cast<uint32_t>(m_nQuality), nullptr, 8);
        }
    }

    void Anim(ORVBoneAnim& a_rAnim, uint32_t a_nNodes)
    {
        a_rAnim.totalframe = static_cast<uint32_t>(m_rR.Int());
        a_rAnim.framepersample = static_cast<uint32_t>(m_rR.Int());
        const int32_t nSamples = m_rR.Int();
        const int32_t nBones = m_rR.Count(kBoneBytes, "The bone count is out of range.");
        // All bones' matrices together must fit: 10 samples and 3 bones need 11 x 64 x 3 = 2112
        // bytes. The sum is 64-bit, so the + 1 cannot overflow.
        if (nSamples < 0 || static_cast<uint64_t>(nSamples + 1ull) * 64 * static_cast<uint64_t>(nBones) > m_rR.Left())
            m_rR.Fail("The sample count is out of range.");
        // Bone j >= 1 takes node vector j as its translation, and node d is posed by bone d.
        if (static_cast<uint32_t>(nBones) > a_nNodes)
            m_rR.Fail("A group has more bones than nodes.");
        a_rAnim.samplecount = static_cast<uint32_t>(nSamples);
        a_rAnim.keys = Zeroed<ORVMatrix*>(static_cast<size_t>(nBones));
        a_rAnim.bones = Zeroed<ORVBone>(static_cast<size_t>(nBones));
        // Set only once both arrays exist, so the count never covers bones without storage.
        a_rAnim.bonecount = static_cast<uint32_t>(nBones);
        std::vector<uint8_t> bChild(static_cast<size_t>(nBones), 0);
        for (int32_t b = 0; b < nBones; ++b) {
            ORVBone& bone = a_rAnim.bones[b];
            bone.parent = m_rR.Int();
            const int32_t nChildren = m_rR.Count(4, "A bone's child count is out of range.");
            bone.children = nChildren > 0 ? Zeroed<uint32_t>(static_cast<size_t>(nChildren)) : nullptr;
            bone.childcount = static_cast<uint32_t>(nChildren);
            for (int32_t c = 0; c < nChildren; ++c) {
                // With 0 refused and no bone listed twice, a walk down from bone 0 meets each bone
                // at most once and must end. If bone 0 lists 1 and 2, bone 1 may not list 2 again.
                const int32_t nChild = m_rR.Int();
                // The hierarchy must be a tree under bone 0: each other bone a child at most once.
                if (nChild <= 0 || nChild >= nBones || bChild[static_cast<size_t>(nChild)])
                    m_rR.Fail("A bone names a child that is not a bone of its own.");
                bChild[static_cast<size_t>(nChild)] = 1;
                bone.children[c] = static_cast<uint32_t>(nChild);
            }
            const size_t nKeys = static_cast<size_t>(nSamples) + 1;
            // Tested again for each bone, because the child lists read since the first check have
            // used up part of the file.
            if (nKeys * 64 > m_rR.Left())
                m_rR.Fail("The file ends inside a bone's poses.");
            a_rAnim.keys[b] = Zeroed<ORVMatrix>(nKeys);
            m_rR.Bytes(a_rAnim.keys[b], static_cast<uint32_t>(nKeys * 64));
        }
    }

    // Assembles the value from its bytes in memory, low byte first, so bytes 34 12 (hex) give
    // 0x1234 on any machine.
    static uint16_t le16(uint16_t a_n)
    {
        const auto* p = reinterpret_cast<const uint8_t*>(&a_n);
        return static_cast<uint16_t>(p[0] | p[1] << 8);
    }
    // A method despite its field-like name: the renderer is taken from the world at each call.
    ORVEL* m_pOrvel() const { return m_rWorld.pOrvel; }

    QXGidReader& m_rR;
    QXBrushWorld& m_rWorld;
    int32_t m_bMipmap;
    int32_t m_nQuality;
};

}  // namespace

// Gives up one reference to a mesh; the handle must name an existing one. Contents go only with
// the last reference, otherwise just the count drops. It also works on a half-read mesh: the
// counts cover only nodes and submeshes already begun, the marks for "none" are skipped, and
// freeing a null pointer does nothing.
void FreeWorldMesh(ORVEL* a_pOrvel, int a_nHandle)
{
    ORVStaticMesh* pMesh = GetORVStaticMesh(a_nHandle);
    if (pMesh->refcount == 1) {
        for (uint32_t d = 0; d < pMesh->nodecount; ++d) {
            ORVMeshNode& node = pMesh->meshnodes[d];
            for (uint32_t k = 0; k < node.submeshcount; ++k) {
                ORVSubMesh& sub = node.submeshes[k];
                if (sub.texture != -1)
                    DeleteORVTexture(a_pOrvel, sub.texture);
                std::free(sub.lightmapfaces);
                if (sub.indexbuffer != ~0u)
                    a_pOrvel->orvDelIndexBuffer(sub.indexbuffer);
                if (sub.material != -1)
                    ReleaseORVMaterial(sub.material);
            }
            std::free(node.submeshes);
            if (node.vertexbuffer != 0)
                a_pOrvel->orvDelVertexBuffer(node.vertexbuffer);
        }
        std::free(pMesh->nodepos);
        std::free(pMesh->meshnodes);
        // The node arrays are gone, so the record must show no nodes by the time it is released.
        pMesh->nodecount = 0;
    }
    ReleaseORVStaticMesh(a_nHandle);
}

// Bytes per vertex for a format: position 12, normal 12, colour 4 and 8 for each texture
// coordinate pair. Position, normal and one pair give 32. Other format bits add nothing, so Node
// refuses a file whose stride counts them.
uint32_t QXVertexStride(uint32_t a_nFormat)
{
    uint32_t n = 0;
    if (a_nFormat & ORVFVF_XYZ)
        n += 12;
    if (a_nFormat & ORVFVF_NORMAL)
        n += 12;
    if (a_nFormat & ORVFVF_DIFFUSE)
        n += 4;
    return n + 8 * ((a_nFormat & ORVFVF_TEXCOUNT_MASK) >> ORVFVF_TEXCOUNT_SHIFT);
}

QXBrushObj ReadWorldFile(ORVEL* a_pOrvel, const char* a_szName, int32_t a_bMipmap, int32_t a_nQuality)
{
    CFilePtr pFile(Cfopen(a_szName, "rb"));
    auto pWorld = std::make_shared<QXBrushWorld>();
    pWorld->pOrvel = a_pOrvel;
    pWorld->pLightMaps = std::make_unique<QXLightMapSet>();
    // Load and the reader below use the same file handle, so the block must be read before the
    // reader takes over.
    pWorld->pLightMaps->Load(pFile.get());
    pWorld->pPages = pWorld->pLightMaps->GetPages();
    pWorld->nPageCount = pWorld->pLightMaps->GetPageCount();
    pWorld->PageTextures = UploadLightMapPages(a_pOrvel, pWorld->pPages, pWorld->nPageCount);

    QXGidReader reader(pFile.get(), kTitle);
    reader.Skip(QXWORLD_SKIP_BYTES);
    // The smallest group is 20 bytes: a node count of 0 and the four header words of an empty
    // animation.
    const int32_t nGroups = reader.Count(4 + 16, "The group count is out of range.");
    // Sized once before reading; groups not yet reached keep the handles -1, which tell them from
    // loaded ones.
    pWorld->Groups.resize(static_cast<size_t>(nGroups));
    WorldReader groups(reader, *pWorld, a_bMipmap, a_nQuality);
    for (QXBrushGroup& group : pWorld->Groups)
        groups.Group(group);

    // Zero or a negative count means no pairs and is not an error. A positive one must fit at 8
    // bytes a pair.
    const int32_t nPairs = reader.Int();
    if (nPairs > 0) {
        if (static_cast<uint64_t>(nPairs) * 8 > reader.Left())
            reader.Fail("The pair count is out of range.");
        for (int32_t i = 0; i < nPairs; ++i) {
            // The file gives the group first, then the model. Both arrays grow together, so entry
            // i of each belongs to pair i.
            pWorld->PairGroups.push_back(reader.Int());
            pWorld->PairModels.push_back(reader.Int());
        }
    }
    const int32_t nRecords = reader.Int();
    if (nRecords > 0) {
        if (static_cast<uint64_t>(nRecords) * 64 > reader.Left())
            reader.Fail("The record count is out of range.");
        // Resized only after the check, so the allocation is never larger than what is left of the
        // file.
        pWorld->Records.resize(static_cast<size_t>(nRecords));
        for (auto& record : pWorld->Records)
            reader.Bytes(record.data(), 64);
    }
    QXBrushObj obj;
    for (float& f : obj.Vector)
        f = reader.Float();
    // The scale is not in the file; every record starts at 1.
    obj.fScale = 1.0f;
    obj.nGuide = reader.Int();
    // The returned record becomes the only holder of the world; copying the record shares the
    // world instead of reading it again.
    obj.pWorld = std::move(pWorld);
    return obj;
}
