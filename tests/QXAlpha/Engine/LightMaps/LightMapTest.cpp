/*
 * Round trips a light map through its file and checks that setters and the loader hold their
 * bounds. Colours go into the float grid, Write bakes them to the texel bytes and saves them, and
 * the constructor taking a name loads them again. The file is a 256-byte header, a 4-byte count
 * and 612 bytes for each entry: 24 of texture coordinates and 588 of texels.
 */
#include "QXAlpha/Engine/LightMaps/QXLightMap.h"
#include "tests/support/FileLayerTest.h"
#include "tools/datagen/lib/Base/ByteWriter.h"

#include <cstring>

namespace {

using LightMapTest = FileLayerTest;

TEST_F(LightMapTest, AWrittenFileReadsBackTheSame)
{
    QXLightMap written;
    written.Init(3);
    for (int i = 0; i < 3; ++i) {
        const float f = static_cast<float>(i);
        written.SetEntryUV(i, 0.1f + f, 0.2f + f, 0.3f + f, 0.4f + f, 0.5f + f, 0.6f + f);
        // Red and green ramp from 0 at texel 0 to 1.0 at texel 13, while blue is constant within
        // an entry.
        for (int y = 0; y < QXLIGHTMAP_SIDE; ++y)
            for (int x = 0; x < QXLIGHTMAP_SIDE; ++x)
                written.GetGrid().Set(x, y, i, x / 13.0f, y / 13.0f, f / 2);
    }
    written.Write("faces.lfm");
    EXPECT_EQ(ReadFileBytes(Work() / "faces.lfm").size(), 260u + 3 * 612);

    QXLightMap read("faces.lfm");
    ASSERT_EQ(read.GetCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(std::memcmp(read.GetEntry(i).fUV, written.GetEntry(i).fUV, 24), 0) << i;
        EXPECT_EQ(std::memcmp(read.GetEntry(i).pMap, written.GetEntry(i).pMap, QXLIGHTMAP_BYTES), 0) << i;
    }
    EXPECT_EQ(read.GetEntry(2).fUV[5], 2.6f);
    // Writing baked the grid: entry 2's blue is 1.0 -> 255 everywhere, entry 0's blue 0.
    uint8_t texel[3];
    read.GetTexel(2, 5, 5, texel);
    EXPECT_EQ(texel[2], 255);
    read.GetTexel(0, 5, 5, texel);
    EXPECT_EQ(texel[2], 0);
    // Averaging a linear ramp over neighbours 4, 5 and 6 gives 5 / 13 again, so the byte is 255 *
    // 5 / 13 = 98.07, cut to 98.
    EXPECT_EQ(texel[0], static_cast<uint8_t>(255 * (5 / 13.0f)));
}

TEST_F(LightMapTest, SettersIgnoreEntriesBeyondTheCount)
{
    QXLightMap map;
    map.Init(2);
    // The packed colour holds red in its lowest byte, then green, then blue.
    map.SetTexel(1, 3, 4, 0x00302010);
    map.SetTexel(2, 3, 4, 0x00FFFFFF);
    map.SetTexel(-1, 3, 4, 0x00FFFFFF);
    map.SetEntryUV(2, 1, 1, 1, 1, 1, 1);
    uint8_t texel[3];
    map.GetTexel(1, 3, 4, texel);
    EXPECT_EQ(texel[0], 0x10);
    EXPECT_EQ(texel[1], 0x20);
    EXPECT_EQ(texel[2], 0x30);
    EXPECT_EQ(map.GetEntry(1).pMap[3 * 3 + QXLIGHTMAP_ROW_BYTES * 4], 0x10);
    // An index past the count must overwrite the output with zeros; texel still holds the colour
    // of entry 1 here.
    map.GetTexel(2, 3, 4, texel);
    EXPECT_EQ(texel[0] | texel[1] | texel[2], 0);
    float rgb[3];
    map.GetGrid().Set(0, 0, 1, 0.8f, 0.4f, 0.0f);
    map.Filter(0, 0, 1, rgb);
    // A corner cell averages itself and three neighbours, which are still 0: 0.8 / 4 = 0.2.
    EXPECT_FLOAT_EQ(rgb[0], 0.2f);
}

TEST_F(LightMapTest, BadFilesAreRefused)
{
    struct Case {
        const char* szName;
        int32_t nCount;
        size_t nEntryBytes;
    };
    // The second case promises two entries but holds the bytes of one. In the third, count times
    // 612 does not fit 32 bits.
    const Case cases[] = {
        {"negative count", -1, 0}, {"more entries than bytes", 2, 612}, {"huge count", 0x7FFFFFFF, 612}};
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes(256, 0);
        datagen::PutI32(bytes, c.nCount);
        bytes.resize(bytes.size() + c.nEntryBytes, 0x11);
        WriteLoose(Work(), "bad.lfm", bytes);
        const std::vector<std::string> messages = SystemErrorMessages([] { QXLightMap map("bad.lfm"); });
        ASSERT_FALSE(messages.empty()) << c.szName;
        EXPECT_NE(messages[0].find("bad.lfm"), std::string::npos) << c.szName;
    }
}

}  // namespace
