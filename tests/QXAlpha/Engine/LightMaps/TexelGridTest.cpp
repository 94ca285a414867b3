/*
 * Checks the float grid that collects light and the step that turns it into texel bytes. Set
 * stores a colour in a cell, Filter averages a cell with its neighbours in the same layer, and
 * BakeLayer writes the filtered layer as bytes. Values are limited to 0..1 and the byte is cut,
 * not rounded.
 */
#include "QXAlpha/Engine/LightMaps/QXTexelGrid.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A 14 x 14 grid of a_nDepth layers, every cell of layer a_nLayer holding the given colour.
void FillLayer(QXTexelGrid& a_rGrid, int a_nLayer, float a_fRed, float a_fGreen, float a_fBlue)
{
    for (int y = 0; y < QXLIGHTMAP_SIDE; ++y)
        for (int x = 0; x < QXLIGHTMAP_SIDE; ++x)
            a_rGrid.Set(x, y, a_nLayer, a_fRed, a_fGreen, a_fBlue);
}

TEST(TexelGridTest, EvenLayersBakeToTheirBytes)
{
    struct Case {
        float fValue;
        uint8_t nByte;
    };
    // 1.2 stays at full light rather than wrapping; light below 0 is black rather than wrapping.
    const Case cases[] = {{1.0f, 255}, {0.5f, 127}, {1.2f, 255}, {0.0f, 0}, {-0.3f, 0}, {0.25f, 63}};
    for (const Case& c : cases) {
        QXTexelGrid grid;
        grid.Init(QXLIGHTMAP_SIDE, QXLIGHTMAP_SIDE, 2);
        FillLayer(grid, 1, c.fValue, 0.0f, 1.0f);
        // The 0xEE fill makes any byte that BakeLayer leaves unwritten show up.
        std::vector<uint8_t> map(QXLIGHTMAP_BYTES, 0xEE);
        grid.BakeLayer(1, map.data());
        for (int i = 0; i < QXLIGHTMAP_BYTES; i += 3) {
            ASSERT_EQ(map[i], c.nByte) << c.fValue << " at byte " << i;
            ASSERT_EQ(map[i + 1], 0);
            ASSERT_EQ(map[i + 2], 255);
        }
    }
}

TEST(TexelGridTest, FilterAveragesTheNeighboursInsideTheLayer)
{
    QXTexelGrid grid;
    grid.Init(QXLIGHTMAP_SIDE, QXLIGHTMAP_SIDE, 3);
    grid.Set(0, 0, 1, 0.9f, 0.9f, 0.9f);
    FillLayer(grid, 0, 1.0f, 1.0f, 1.0f);  // the neighbouring layers must not leak in
    FillLayer(grid, 2, 1.0f, 1.0f, 1.0f);
    struct Case {
        int x, y;
        float fExpected;
    };
    // Only cells inside the grid count in the divisor: 4 at a corner, 6 on an edge, 9 inside. Cell
    // (2, 2) is two steps from the lit one and gets nothing.
    const Case cases[] = {{0, 0, 0.9f / 4}, {1, 0, 0.9f / 6}, {0, 1, 0.9f / 6}, {1, 1, 0.9f / 9}, {2, 2, 0.0f}};
    for (const Case& c : cases) {
        float rgb[3];
        grid.Filter(c.x, c.y, 1, rgb);
        EXPECT_FLOAT_EQ(rgb[0], c.fExpected) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(rgb[2], c.fExpected);
    }
    std::vector<uint8_t> map(QXLIGHTMAP_BYTES);
    grid.BakeLayer(1, map.data());
    EXPECT_EQ(map[0], static_cast<uint8_t>(255 * (0.9f / 4)));                         // texel (0, 0)
    EXPECT_EQ(map[3 + QXLIGHTMAP_ROW_BYTES], static_cast<uint8_t>(255 * (0.9f / 9)));  // texel (1, 1)
}

TEST(TexelGridTest, ContainsOnlyCellsInsideEverySize)
{
    QXTexelGrid grid;
    grid.Init(3, 2, 4);
    EXPECT_EQ(grid.Contains(2, 1, 3), 1);
    EXPECT_EQ(grid.Contains(0, 0, 0), 1);
    EXPECT_EQ(grid.Contains(3, 0, 0), 0);
    EXPECT_EQ(grid.Contains(0, 2, 0), 0);
    EXPECT_EQ(grid.Contains(0, 0, 4), 0);
    EXPECT_EQ(grid.Contains(-1, 0, 0), 0);
    // Cells are laid x first, then y, then the layer.
    grid.Set(2, 1, 3, 1, 2, 3);
    // The last cell is number 2 + 3 + 18 = 23 of 24, and each cell takes three floats.
    EXPECT_EQ(grid.Get(2, 1, 3) - grid.Get(0, 0, 0), 3 * (2 + 1 * 3 + 3 * 3 * 2));
}

TEST(TexelGridTest, SetMapByteWritesOnlyOnTheMap)
{
    // This map has one byte a texel, and the two extra bytes stand guard behind it.
    std::vector<uint8_t> map(QXLIGHTMAP_SIDE * QXLIGHTMAP_SIDE + 2, 0);
    SetMapByte(map.data(), 13, 13, 0.5f, 2.0f);
    EXPECT_EQ(map[13 + 14 * 13], 63);
    // Without the bounds check this would write index 14 + 14 * 13 = 196, the first guard byte,
    // and the next call would write 14 bytes before the buffer.
    SetMapByte(map.data(), 14, 13, 1.0f, 1.0f);
    SetMapByte(map.data(), 0, -1, 1.0f, 1.0f);
    EXPECT_EQ(map[14 * 14], 0);
    EXPECT_EQ(map[14 * 14 + 1], 0);
    EXPECT_EQ(ToByte(2.0f, 3.0f), 255);
    EXPECT_EQ(ToByte(1.0f, -5.0f), 0);
}

}  // namespace
