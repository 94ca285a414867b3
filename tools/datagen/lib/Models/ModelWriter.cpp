/*
 * Serialises models into bytes and builds two sample models, a five-box humanoid and a single box.
 * WriteModel writes the kind first, which selects the skinned or the static layout, then the parts
 * common to both: morph tag, acts, optional bounding box and, last, the morph block. Most lists
 * are preceded by their count, but some parallel arrays share a count and must be kept equal in
 * length by whoever fills the structures. The acts and morph writers can also be called alone and
 * give the same bytes as inside a model.
 */
#include "tools/datagen/lib/Models/ModelWriter.h"

#include <bit>
#include <cstring>

#include "tools/datagen/lib/Base/ByteWriter.h"

namespace datagen {

namespace {

void PutF(std::vector<uint8_t>& a_Bytes, float a_fValue)
{
    PutU32(a_Bytes, std::bit_cast<uint32_t>(a_fValue));
}

void PutMaterial(std::vector<uint8_t>& b, const ModelMaterial& m)
{
    for (float f : m.Ambient)
        PutF(b, f);
    PutU32(b, m.nTextureMode);
    for (float f : m.Diffuse)
        PutF(b, f);
    for (float f : m.Specular)
        PutF(b, f);
    for (float f : m.Emission)
        PutF(b, f);
    PutF(b, m.fShininess);
    PutI32(b, m.nTexture);
    PutU32(b, m.nPages);
    PutU32(b, m.nFirstPage);
}

void PutSubMeshes(std::vector<uint8_t>& b, const std::vector<ModelSubMesh>& a_Subs)
{
    // The number of sub-meshes isn't written here: both callers store it themselves, PutStatic
    // well ahead of the sub-meshes.
    for (const ModelSubMesh& s : a_Subs) {
        PutMaterial(b, s.Material);
        // Stores triangles, not indices: 36 indices give 12. The index count must be a multiple of
        // 3, since every index is written after it.
        PutU32(b, static_cast<uint32_t>(s.Indices.size() / 3));
        for (uint16_t i : s.Indices)
            PutU16(b, i);
    }
}

void PutVec(std::vector<uint8_t>& b, const std::array<float, 3>& v)
{
    for (float f : v)
        PutF(b, f);
}

void PutSkin(std::vector<uint8_t>& b, const ModelSkin& s)
{
    PutU32(b, static_cast<uint32_t>(s.Vertices.size()));
    PutU32(b, s.nFormatWord);
    PutU32(b, s.nStored1);
    for (const ModelVertex& v : s.Vertices) {
        for (float f : {v.x, v.y, v.z, v.nx, v.ny, v.nz, v.u, v.v})
            PutF(b, f);
    }
    // The bone and weight arrays carry no count of their own, so each needs one entry per vertex.
    for (uint16_t n : s.Bone1)
        PutU16(b, n);
    for (uint16_t n : s.Bone2)
        PutU16(b, n);
    for (float f : s.Weight1)
        PutF(b, f);
    for (float f : s.Weight2)
        PutF(b, f);
    PutU32(b, static_cast<uint32_t>(s.SubMeshes.size()));
    PutSubMeshes(b, s.SubMeshes);
    PutU32(b, s.nStored2);
    PutU32(b, static_cast<uint32_t>(s.BoneOffsets.size()));
    for (const auto& v : s.BoneOffsets)
        PutVec(b, v);
}

void PutStatic(std::vector<uint8_t>& b, const ModelFile& a_File)
{
    // This count also stands for the nodes below, so NodeVectors and Nodes must be equally long.
    PutU32(b, static_cast<uint32_t>(a_File.NodeVectors.size()));
    for (const auto& v : a_File.NodeVectors)
        PutVec(b, v);
    for (const ModelNode& n : a_File.Nodes) {
        PutU32(b, static_cast<uint32_t>(n.SubMeshes.size()));
        // A node without sub-meshes consists of its zero count alone; its vertex fields are left
        // out.
        if (n.SubMeshes.empty())
            continue;
        PutU32(b, n.nVertexCount);
        PutU32(b, n.nFormat);
        PutU32(b, n.nStride);
        // The bytes are copied as they are, so count, format and stride must already describe
        // them.
        b.insert(b.end(), n.VertexData.begin(), n.VertexData.end());
        PutSubMeshes(b, n.SubMeshes);
        PutU32(b, n.nFirstMaterial);
    }
}

void PutTag(std::vector<uint8_t>& b, bool a_bMorph)
{
    PutText(b, a_bMorph ? "VERANIM" : "", 16);
}

void PutActs(std::vector<uint8_t>& b, const std::vector<ModelAct>& a_Acts)
{
    PutU32(b, static_cast<uint32_t>(a_Acts.size()));
    for (const ModelAct& a : a_Acts) {
        PutU32(b, a.nNumber);
        PutU32(b, a.nLength);
        PutU32(b, a.nFramesPerKey);
        // The key count is stored in 16 bits, unlike the event count, so an act can hold at most
        // 65535 keys.
        PutU16(b, static_cast<uint16_t>(a.Keys.size()));
        PutU16(b, a.nLoop);
        for (const auto& k : a.Keys) {
            PutU32(b, k[0]);
            PutU32(b, k[1]);
        }
        PutU32(b, static_cast<uint32_t>(a.Events.size()));
        for (const ModelEvent& e : a.Events) {
            PutI32(b, e.nKey);
            PutU32(b, e.nUnused);
            PutU32(b, e.nKind);
            for (uint32_t p : e.Params)
                PutU32(b, p);
            PutU32(b, e.nSixth);
            for (int32_t n : e.Place)
                PutI32(b, n);
        }
    }
}

}  // namespace

std::vector<uint8_t> WriteModelMorphs(const std::vector<ModelMorph>& a_Morphs)
{
    std::vector<uint8_t> b;
    PutTag(b, true);
    PutU32(b, static_cast<uint32_t>(a_Morphs.size()));
    for (const ModelMorph& m : a_Morphs) {
        PutU32(b, m.nKey);
        PutU32(b, static_cast<uint32_t>(m.Indices.size()));
        for (size_t i = 0; i < m.Indices.size(); ++i) {
            PutU16(b, m.Indices[i]);
            // Targets is read by the same index as Indices and so must be at least as long.
            PutVec(b, m.Targets[i]);
        }
    }
    return b;
}

std::vector<uint8_t> WriteModelActs(const std::vector<ModelAct>& a_Acts)
{
    std::vector<uint8_t> b;
    PutActs(b, a_Acts);
    return b;
}

std::vector<uint8_t> WriteModel(const ModelFile& a_File)
{
    std::vector<uint8_t> b;
    PutU32(b, a_File.nKind);
    // Kind 0 is the skinned layout with its dynamics; every other value takes the static one.
    if (a_File.nKind == 0) {
        PutSkin(b, a_File.Skin);
        PutU32(b, static_cast<uint32_t>(a_File.Dynamics.size()));
        for (const ModelDynamics& d : a_File.Dynamics) {
            PutU32(b, d.nKind);
            PutU32(b, static_cast<uint32_t>(d.Vertices.size()));
            for (const auto& v : d.Vertices)
                b.insert(b.end(), v.begin(), v.end());
            // The count is of index pairs, each written as two 16-bit values.
            PutU32(b, static_cast<uint32_t>(d.Indices.size()));
            for (const auto& i : d.Indices) {
                PutI16(b, i[0]);
                PutI16(b, i[1]);
            }
            PutVec(b, d.RefPoint);
            PutU32(b, d.nSubMesh);
            for (uint32_t p : d.Params)
                PutU32(b, p);
        }
    } else {
        PutStatic(b, a_File);
    }
    // bMorph decides both this tag and the block at the end. When it is false, entries in Morphs
    // are not written.
    PutTag(b, a_File.bMorph);
    PutActs(b, a_File.Acts);
    PutU32(b, a_File.bBox ? 1 : 0);
    if (a_File.bBox) {
        for (const auto& v : a_File.Box)
            PutVec(b, v);
    }
    if (a_File.bMorph) {
        const std::vector<uint8_t> morphs = WriteModelMorphs(a_File.Morphs);
        b.insert(b.end(), morphs.begin(), morphs.end());
    }
    return b;
}

namespace {

// The eight corners and twelve triangles of a box, appended to a vertex list.
void AddBox(std::vector<ModelVertex>& a_Vertices, std::vector<uint16_t>& a_Indices, float cx, float cy, float cz,
            float h)
{
    // Indices are shifted by the vertices already present, so a second box uses 8 to 15. They are
    // 16 bits wide, which limits the list to 65536 vertices.
    const auto base = static_cast<uint16_t>(a_Vertices.size());
    // Bits 0, 1 and 2 of the corner number choose the sign of x, y and z: corner 5 lies at +x, -y,
    // +z.
    for (int i = 0; i < 8; ++i) {
        ModelVertex v;
        v.x = cx + ((i & 1) ? h : -h);
        v.y = cy + ((i & 2) ? h : -h);
        v.z = cz + ((i & 4) ? h : -h);
        v.u = (i & 1) ? 1.0f : 0.0f;
        v.v = (i & 2) ? 1.0f : 0.0f;
        a_Vertices.push_back(v);
    }
    // Two triangles per side, in the order -z, +z, -y, +y, -x, +x. Each runs counter-clockwise
    // seen from outside in right-handed axes, so a changed corner order would turn a face inward.
    const uint16_t faces[] = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                              2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    for (uint16_t f : faces)
        a_Indices.push_back(static_cast<uint16_t>(base + f));
}

}  // namespace

ModelFile HumanoidModel(const std::vector<uint32_t>& a_Acts, uint32_t a_nAnim, int32_t a_nTexture)
{
    ModelFile file;
    file.nKind = 0;
    ModelSubMesh sub;
    sub.Material.nTexture = a_nTexture;
    // Box centres in each bone's bind space (the bind pose of HumanoidAni).
    const float centres[5][3] = {{0, 10, 0}, {0, 20, 0}, {0, 28, 0}, {-6, 26, 0}, {6, 26, 0}};
    for (uint16_t b = 0; b < 5; ++b) {
        const size_t nFirst = file.Skin.Vertices.size();
        AddBox(file.Skin.Vertices, sub.Indices, centres[b][0], centres[b][1], centres[b][2], 2.0f);
        // Binds the eight new vertices fully to bone b; the second bone is 0xFFFF with weight 0.
        // One entry per array and vertex keeps the lengths equal, as PutSkin needs.
        for (size_t i = nFirst; i < file.Skin.Vertices.size(); ++i) {
            file.Skin.Bone1.push_back(b);
            file.Skin.Bone2.push_back(0xFFFF);
            file.Skin.Weight1.push_back(1.0f);
            file.Skin.Weight2.push_back(0.0f);
        }
    }
    // The sub-mesh is copied here, so it is added only once all five boxes have put their indices
    // into it.
    file.Skin.SubMeshes.push_back(sub);
    // Parent-relative offsets in bone order; they must match the offsets in HumanoidAni for the
    // boxes to follow their bones.
    file.Skin.BoneOffsets = {{0, 10, 0}, {0, 10, 0}, {0, 8, 0}, {-6, 6, 0}, {6, 6, 0}};
    for (uint32_t nAct : a_Acts) {
        ModelAct act;
        act.nNumber = nAct;
        act.nFramesPerKey = 8;
        // Two keys of 8 frames each make up the 16 frames.
        act.nLength = 16;
        act.Keys = {{a_nAnim, 0}, {a_nAnim, 1}};
        file.Acts.push_back(act);
    }
    return file;
}

ModelFile BoxModel(float a_fHalf, int32_t a_nTexture)
{
    ModelFile file;
    file.nKind = 1;
    std::vector<ModelVertex> vertices;
    ModelNode node;
    ModelSubMesh sub;
    sub.Material.nTexture = a_nTexture;
    AddBox(vertices, sub.Indices, 0, 0, 0, a_fHalf);
    node.nVertexCount = static_cast<uint32_t>(vertices.size());
    node.VertexData.resize(vertices.size() * sizeof(ModelVertex));
    // The vertices are stored as their memory image, so the layout of ModelVertex becomes the
    // layout in the file.
    std::memcpy(node.VertexData.data(), vertices.data(), node.VertexData.size());
    node.SubMeshes.push_back(sub);
    // One vector for the one node, since the two lists share a count in the file.
    file.NodeVectors.push_back({0, 0, 0});
    file.Nodes.push_back(node);
    file.bBox = true;
    // Same corner numbering as AddBox, so box corner i coincides with vertex i.
    for (int i = 0; i < 8; ++i)
        file.Box[i] = {(i & 1) ? a_fHalf : -a_fHalf, (i & 2) ? a_fHalf : -a_fHalf, (i & 4) ? a_fHalf : -a_fHalf};
    return file;
}

}  // namespace datagen
