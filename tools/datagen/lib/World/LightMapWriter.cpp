/*
 * Turns atlas and patch records into file bytes by appending fields front to back to one vector.
 * Both writers follow the same nesting: header, key count and item count, then for each item its
 * own fields, its face count, its faces and last its raw image bytes. No lengths or offsets are
 * stored for skipping, so the order of the appends is the file layout.
 */
#include "tools/datagen/lib/World/LightMapWriter.h"

#include "tools/datagen/lib/Base/ByteWriter.h"

#include <bit>

namespace datagen {

namespace {

void PutFloats(std::vector<std::uint8_t>& a_Bytes, const float* a_pValues, size_t a_nCount)
{
    // The bit pattern goes through unchanged, so even a NaN or a negative zero reaches the file as
    // given.
    for (size_t i = 0; i < a_nCount; ++i)
        PutU32(a_Bytes, std::bit_cast<std::uint32_t>(a_pValues[i]));
}

void PutBytes(std::vector<std::uint8_t>& a_Bytes, const std::uint8_t* a_pBytes, size_t a_nCount)
{
    a_Bytes.insert(a_Bytes.end(), a_pBytes, a_pBytes + a_nCount);
}

}  // namespace

std::vector<std::uint8_t> AtlasTestTexels(std::int32_t a_nSide)
{
    std::vector<std::uint8_t> texels;
    for (std::int32_t y = 0; y < a_nSide; ++y)
        for (std::int32_t x = 0; x < a_nSide; ++x) {
            // The casts keep the low eight bits: texel (200, 100) stores 200, 100 and 44, since
            // 300 - 256 = 44.
            texels.push_back(static_cast<std::uint8_t>(x));
            texels.push_back(static_cast<std::uint8_t>(y));
            texels.push_back(static_cast<std::uint8_t>(x + y));
        }
    return texels;
}

std::vector<std::uint8_t> WriteAtlas(const AtlasDesc& a_Desc)
{
    std::vector<std::uint8_t> bytes;
    PutBytes(bytes, a_Desc.Header.data(), a_Desc.Header.size());
    PutI32(bytes, a_Desc.nFaceKeys);
    // An override changes just this number. With PageCount 3 and one page in the record, the file
    // claims three pages and holds one.
    PutI32(bytes, a_Desc.PageCount.value_or(static_cast<std::int32_t>(a_Desc.Pages.size())));
    for (const AtlasPage& page : a_Desc.Pages) {
        PutI32(bytes, page.nKey);
        PutI32(bytes, page.nSide);
        PutI32(bytes, page.FaceCount.value_or(static_cast<std::int32_t>(page.Faces.size())));
        for (const AtlasFace& face : page.Faces) {
            PutI32(bytes, face.nKey);
            PutFloats(bytes, face.UV.data(), face.UV.size());
        }
        // The texel size is neither written nor compared with nSide; a different size moves
        // whatever follows.
        PutBytes(bytes, page.Texels.data(), page.Texels.size());
    }
    return bytes;
}

std::vector<std::uint8_t> WritePatchFile(const PatchFileDesc& a_Desc)
{
    std::vector<std::uint8_t> bytes;
    PutBytes(bytes, a_Desc.Header.data(), a_Desc.Header.size());
    PutI32(bytes, a_Desc.nFaceKeys);
    PutI32(bytes, a_Desc.PatchCount.value_or(static_cast<std::int32_t>(a_Desc.Patches.size())));
    for (const PatchDesc& patch : a_Desc.Patches) {
        PutI32(bytes, patch.nId);
        PutI32(bytes, patch.nKey);
        PutFloats(bytes, patch.Matrix.data(), patch.Matrix.size());
        PutI32(bytes, patch.FaceCount.value_or(static_cast<std::int32_t>(patch.Faces.size())));
        for (const PatchFaceDesc& face : patch.Faces) {
            PutI32(bytes, face.nKey);
            PutFloats(bytes, face.Position.data(), face.Position.size());
            PutFloats(bytes, face.UV.data(), face.UV.size());
        }
        PutBytes(bytes, patch.Map.data(), patch.Map.size());
    }
    return bytes;
}

}  // namespace datagen
