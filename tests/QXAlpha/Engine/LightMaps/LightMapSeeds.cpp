// Seeds of lightmap_fuzz (each input is read as an atlas, a patch file and a per-face light-map
// file): an atlas of pages shared by face keys, a patch file of two patches, and a per-face file.
#include <cstdint>
#include <vector>

#include "QXAlpha/Engine/LightMaps/QXLightMap.h"
#include "tests/support/FuzzSeeds.h"
#include "tools/datagen/lib/Base/ByteWriter.h"
#include "tools/datagen/lib/World/LightMapWriter.h"

namespace {

datagen::AtlasDesc Atlas()
{
    datagen::AtlasDesc desc;
    desc.nFaceKeys = 6;
    const int32_t sides[] = {2, 4, 3};
    const int32_t keys[] = {7, 7, 9};
    for (int i = 0; i < 3; ++i) {
        datagen::AtlasPage page;
        page.nKey = keys[i];
        page.nSide = sides[i];
        page.Faces = {{2 * i, {0, 0, 1, 0, 0, 1}}, {2 * i + 1, {0.5f, 0.5f, 1, 0.5f, 0.5f, 1}}};
        page.Texels = datagen::AtlasTestTexels(sides[i]);
        desc.Pages.push_back(page);
    }
    return desc;
}

datagen::PatchFileDesc Patches()
{
    datagen::PatchFileDesc desc;
    desc.nFaceKeys = 4;
    for (int i = 0; i < 2; ++i) {
        datagen::PatchDesc patch;
        patch.nId = 100 + i;
        patch.nKey = i;
        patch.Matrix[0] = patch.Matrix[5] = patch.Matrix[10] = patch.Matrix[15] = 1;
        patch.Faces.resize(2);
        patch.Faces[1].nKey = 2 + i;
        patch.Faces[1].UV = {0, 0, 1, 0, 0, 1};
        desc.Patches.push_back(patch);
    }
    return desc;
}

// 256 header bytes, the count, then per entry six floats of corners and the map.
std::vector<uint8_t> PerFace(int32_t a_nCount)
{
    std::vector<uint8_t> bytes(256, 0);
    datagen::PutI32(bytes, a_nCount);
    for (int32_t i = 0; i < a_nCount; ++i) {
        for (int c = 0; c < 6; ++c)
            datagen::PutF32(bytes, 0.1f * static_cast<float>(c + i));
        for (int b = 0; b < QXLIGHTMAP_BYTES; ++b)
            datagen::PutU8(bytes, static_cast<uint8_t>(b + i));
    }
    return bytes;
}

void WriteSeeds(FuzzSeedFolder& a_rFolder)
{
    a_rFolder.Add("atlas.lmc", datagen::WriteAtlas(Atlas()));
    a_rFolder.Add("patches.lmp", datagen::WritePatchFile(Patches()));
    a_rFolder.Add("faces.lfm", PerFace(3));
}

const FuzzSeedRegistration kRegistration("lightmap_fuzz", &WriteSeeds);

}  // namespace
