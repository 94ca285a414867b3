/*
 * Flattens a world record into one byte vector, starting with the atlas block from WriteAtlas and
 * appending the other sections behind it. Groups nest: PutGroup writes nodes, hands their
 * submeshes to PutSubmesh, then writes the animation data. Sections carry no offsets, so moving or
 * dropping a write shifts what comes after it.
 */
#include "tools/datagen/lib/World/WorldWriter.h"

#include "tools/datagen/lib/Base/ByteWriter.h"

namespace datagen {

namespace {

// Adds up the bytes of one vertex from the format bits. Format 0x112 gives 12 + 12 + 8 * 1 = 32;
// bits outside these masks add nothing.
std::uint32_t FormatStride(std::uint32_t a_nFormat)
{
    std::uint32_t n = (a_nFormat & 0x002) ? 12 : 0;
    n += (a_nFormat & 0x010) ? 12 : 0;
    n += (a_nFormat & 0x040) ? 4 : 0;
    return n + 8 * ((a_nFormat & 0xF00) >> 8);
}

void PutSubmesh(std::vector<std::uint8_t>& a_Bytes, const WorldSubmesh& a_Sub)
{
    for (float f : a_Sub.Material.Colors)
        PutF32(a_Bytes, f);
    PutF32(a_Bytes, a_Sub.Material.fShininess);
    PutI32(a_Bytes, a_Sub.Material.nTexture);
    PutU32(a_Bytes, a_Sub.Material.nTextureMode);
    // The division drops a remainder: seven indices count as two triangles, though all seven are
    // still written below.
    const std::uint32_t nTriangles = a_Sub.TriangleCount.value_or(static_cast<std::uint32_t>(a_Sub.Indices.size() / 3));
    PutU32(a_Bytes, nTriangles);
    // A submesh with no triangles ends here, without the zero word, page counts or indices. An
    // override of 0 therefore also leaves out indices the record does hold.
    if (nTriangles == 0)
        return;
    PutU32(a_Bytes, 0);
    for (std::uint32_t n : a_Sub.PageTriangles)
        PutU32(a_Bytes, n);
    for (std::uint16_t n : a_Sub.Indices)
        PutU16(a_Bytes, n);
}

void PutGroup(std::vector<std::uint8_t>& a_Bytes, const WorldGroup& a_Group)
{
    PutU32(a_Bytes, static_cast<std::uint32_t>(a_Group.Nodes.size()));
    // The positions of all nodes come first as one block; the node bodies follow in a second pass
    // in the same order.
    for (const WorldNode& node : a_Group.Nodes)
        for (float f : node.Position)
            PutF32(a_Bytes, f);
    for (const WorldNode& node : a_Group.Nodes) {
        const std::uint32_t nStride = node.Stride.value_or(FormatStride(node.nFormat));
        // Vertices holds floats, hence the 4: 24 floats at stride 32 are 96 bytes, or 3 vertices.
        // A stride of 0 would divide by zero, so it counts as no vertices. An overridden stride
        // also changes this derived count.
        const std::uint32_t nVertices = node.VertexCount.value_or(
            nStride == 0 ? 0 : static_cast<std::uint32_t>(node.Vertices.size() * 4 / nStride));
        PutU32(a_Bytes, nVertices);
        PutU32(a_Bytes, node.nFormat);
        PutU32(a_Bytes, nStride);
        PutU32(a_Bytes, 0);
        PutU32(a_Bytes, node.nFirstMaterial);
        PutU32(a_Bytes, static_cast<std::uint32_t>(node.Submeshes.size()));
        for (float f : node.Vertices)
            PutF32(a_Bytes, f);
        for (const WorldSubmesh& sub : node.Submeshes)
            PutSubmesh(a_Bytes, sub);
    }
    PutU32(a_Bytes, a_Group.nTotalFrames);
    PutU32(a_Bytes, a_Group.nFramesPerSample);
    PutU32(a_Bytes, a_Group.nSamples);
    PutU32(a_Bytes, static_cast<std::uint32_t>(a_Group.Bones.size()));
    for (const WorldBone& bone : a_Group.Bones) {
        PutI32(a_Bytes, bone.nParent);
        PutU32(a_Bytes, static_cast<std::uint32_t>(bone.Children.size()));
        for (std::uint32_t c : bone.Children)
            PutU32(a_Bytes, c);
        // The number of poses is not written with the bone. It has to agree with the group's
        // nSamples, and nothing here checks that.
        for (const auto& pose : bone.Poses)
            for (float f : pose)
                PutF32(a_Bytes, f);
    }
}

}  // namespace

std::array<float, 16> WorldIdentity()
{
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

std::vector<std::uint8_t> WriteWorld(const WorldDesc& a_Desc)
{
    std::vector<std::uint8_t> bytes = WriteAtlas(a_Desc.LightMaps);
    bytes.insert(bytes.end(), a_Desc.Skipped.begin(), a_Desc.Skipped.end());
    PutU32(bytes, static_cast<std::uint32_t>(a_Desc.Groups.size()));
    for (const WorldGroup& group : a_Desc.Groups)
        PutGroup(bytes, group);
    PutI32(bytes, static_cast<std::int32_t>(a_Desc.Pairs.size()));
    for (const auto& pair : a_Desc.Pairs) {
        PutI32(bytes, pair[0]);
        PutI32(bytes, pair[1]);
    }
    PutI32(bytes, static_cast<std::int32_t>(a_Desc.Records.size()));
    for (const auto& record : a_Desc.Records)
        bytes.insert(bytes.end(), record.begin(), record.end());
    for (float f : a_Desc.Vector)
        PutF32(bytes, f);
    PutI32(bytes, a_Desc.nGuide);
    return bytes;
}

}  // namespace datagen
