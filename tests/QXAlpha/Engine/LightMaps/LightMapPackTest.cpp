/*
 * Checks how light maps of 14 by 14 texels, one per patch, are packed into square pages, and how
 * patches travel to and from a patch file. Builder makes a set whose texels and face keys reveal
 * the patch they came from; Pack then groups the patches by key and lays each group out in
 * 16-texel cells, row by row, on pages of up to 256 cells. ExpectCellHolds compares a cell with
 * the colours Builder wrote. The file tests compare the written bytes with those of a separate
 * writer, read them back, and feed damaged files to the reader.
 */
#include "QXAlpha/Engine/LightMaps/LightMapSet.h"
#include "platform/pivrel/Exception.h"
#include "tests/support/FileLayerTest.h"
#include "tools/datagen/lib/World/LightMapWriter.h"

#include <cstring>
#include <functional>
#include <memory>

using namespace datagen;

namespace {

// Corners (0, 0), (0.5, 0.5) and (1, 0.25) in the patch's space.
const float kPatchUV[6] = {0.0f, 0.0f, 0.5f, 0.5f, 1.0f, 0.25f};

// The colour of texel (x, y) of patch i: no two patches or texels alike.
uint32_t PatchColor(int a_i, int a_x, int a_y)
{
    // The low byte tells the patch, the next two x and y. Since 37 is odd, the low byte differs
    // among any 256 patches in a row; patch 2 gives 2 * 37 + 1 = 75. The added 8 keeps the x and y
    // bytes above 0, so a map texel is never mistaken for an empty black one.
    return static_cast<uint32_t>((a_i * 37 + 1) & 0xFF) | static_cast<uint32_t>(a_x * 16 + 8) << 8 |
           static_cast<uint32_t>(a_y * 16 + 8) << 16;
}

// A builder of one patch per key, patch i holding face key i (and 1000 + i for a second face).
std::unique_ptr<QXLightMapSet> Builder(const std::vector<int>& a_Keys)
{
    const int n = static_cast<int>(a_Keys.size());
    // Face keys run up to 1000 + n - 1, so the set needs room for 1000 + n of them, most of them
    // unused.
    auto pSet = std::make_unique<QXLightMapSet>(n, 1000 + n);
    for (int i = 0; i < n; ++i) {
        pSet->SetPatchKeys(i, 100 + i, a_Keys[i]);
        // The parentheses zero the fields that are not set below, such as the positions. The array
        // passes to the set with SetPatchFaces and is not freed here.
        auto* pFaces = new QXPatchFace[2]();
        pFaces[0].nKey = i;
        pFaces[1].nKey = 1000 + i;
        for (QXPatchFace* pFace : {&pFaces[0], &pFaces[1]})
            std::memcpy(pFace->fUV, kPatchUV, sizeof kPatchUV);
        pSet->SetPatchFaces(i, pFaces, 2);
        for (int y = 0; y < QXLIGHTMAP_SIDE; ++y)
            for (int x = 0; x < QXLIGHTMAP_SIDE; ++x)
                pSet->SetMapTexel(i, x, y, PatchColor(i, x, y));
    }
    return pSet;
}

const uint8_t* PageTexel(const QXLightMapPage& a_rPage, int a_x, int a_y)
{
    // Three bytes a texel, row after row, with the page's side as the row length. The cast makes
    // the product size_t before it is multiplied out.
    return a_rPage.pTexels + 3 * (a_x + static_cast<size_t>(a_rPage.nSide) * a_y);
}

// The cell at (column, row) holds patch i's map inside its border.
void ExpectCellHolds(const QXLightMapPage& a_rPage, int a_nColumn, int a_nRow, int a_i)
{
    for (int y = 0; y < QXLIGHTMAP_SIDE; ++y)
        for (int x = 0; x < QXLIGHTMAP_SIDE; ++x) {
            // A cell is 16 texels wide: one of border, 14 of map, one of border. Texel (0, 0) in
            // cell (2, 1) is therefore at (33, 17) on the page.
            const uint8_t* p = PageTexel(a_rPage, 16 * a_nColumn + 1 + x, 16 * a_nRow + 1 + y);
            const uint32_t nColor = PatchColor(a_i, x, y);
            // A fatal failure leaves just this helper, not the test that called it, so a bad cell
            // is reported once and the caller goes on.
            ASSERT_EQ(p[0], nColor & 0xFF) << "patch " << a_i << " texel " << x << "," << y;
            ASSERT_EQ(p[1], (nColor >> 8) & 0xFF);
            ASSERT_EQ(p[2], (nColor >> 16) & 0xFF);
        }
}

std::vector<int> Keys(int a_n, int a_nKey)
{
    return std::vector<int>(static_cast<size_t>(a_n), a_nKey);
}

TEST(LightMapPackTest, CellsPerRowRoundsUpToAPowerOfTwo)
{
    // The answer is the smallest power of two whose square holds the count: 5 patches do not fit 2
    // * 2 cells, so they get 4 a row. This holds up to 1024 patches in 32 a row; 1025 gives 33,
    // which is no longer a power of two.
    const int table[][2] = {{0, 1},  {1, 1},   {2, 2},    {4, 2},    {5, 4},     {16, 4},   {17, 8},
                            {64, 8}, {65, 16}, {256, 16}, {257, 32}, {1024, 32}, {1025, 33}};
    for (const auto& row : table)
        EXPECT_EQ(QXLightMapSet::CellsPerRow(row[0]), row[1]) << row[0];
}

TEST(LightMapPackTest, OnePatchMakesASixteenTexelPage)
{
    auto pSet = Builder({6});
    pSet->Pack();
    ASSERT_EQ(pSet->GetPackedPages().size(), 1u);
    const QXLightMapPage& rPage = *pSet->GetPackedPages()[0];
    EXPECT_EQ(rPage.nKey, 6);
    EXPECT_EQ(rPage.nSide, 16);
    ASSERT_EQ(rPage.nFaceCount, 2);
    EXPECT_EQ(rPage.pFaces[0].nKey, 0);
    EXPECT_EQ(rPage.pFaces[1].nKey, 1000);
    // Patch coordinates are squeezed into the part of the cell inside the border: (1 + 14 * u) /
    // 16. So 0 gives 0.0625, 0.5 stays 0.5, 1 gives 0.9375 and 0.25 gives 4.5 / 16 = 0.28125.
    const float expected[6] = {0.0625f, 0.0625f, 0.5f, 0.5f, 0.9375f, 0.28125f};
    for (int i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(rPage.pFaces[0].fUV[i], expected[i]) << i;
    ExpectCellHolds(rPage, 0, 0, 0);
}

TEST(LightMapPackTest, FivePatchesFillTheFirstCellsOfASixtyFourTexelPage)
{
    auto pSet = Builder(Keys(5, 2));
    pSet->Pack();
    ASSERT_EQ(pSet->GetPackedPages().size(), 1u);
    const QXLightMapPage& rPage = *pSet->GetPackedPages()[0];
    // Five patches need four cells a row, and 4 * 16 = 64 texels. The page is square even though
    // just two of its four rows are started.
    EXPECT_EQ(rPage.nSide, 64);
    EXPECT_EQ(rPage.nFaceCount, 10);
    const int cells[5][2] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}};
    for (int i = 0; i < 5; ++i)
        ExpectCellHolds(rPage, cells[i][0], cells[i][1], i);
    // Cells that hold no patch stay black.
    for (int y = 16; y < 64; ++y)
        for (int x = (y < 32 ? 16 : 0); x < 64; ++x) {
            const uint8_t* p = PageTexel(rPage, x, y);
            ASSERT_EQ(p[0] | p[1] | p[2], 0) << x << "," << y;
        }
    // Faces are listed patch by patch; patch 4 sits in column 0, row 1 of four.
    EXPECT_EQ(rPage.pFaces[8].nKey, 4);
    // On a page of four cells a row, the cell's own coordinate is divided by 4 and the cell's
    // column or row is added as a quarter each: column 0 adds nothing, row 1 adds 0.25.
    EXPECT_FLOAT_EQ(rPage.pFaces[8].fUV[0], 0.0625f / 4);
    EXPECT_FLOAT_EQ(rPage.pFaces[8].fUV[1], 0.0625f / 4 + 0.25f);
}

TEST(LightMapPackTest, APatchInColumnTwoRowOneLandsThere)
{
    auto pSet = Builder(Keys(7, 0));  // four cells a row: patch 6 in column 2, row 1
    pSet->Pack();
    const QXLightMapPage& rPage = *pSet->GetPackedPages()[0];
    EXPECT_EQ(rPage.nSide, 64);
    // Each patch brings two faces, so patch 6 starts at index 12.
    const QXLightMapFace& rFace = rPage.pFaces[12];
    EXPECT_EQ(rFace.nKey, 6);
    // The second corner is the middle of the cell, (0.5, 0.5), which gives (2 + 0.5) / 4 = 0.625
    // across and (1 + 0.5) / 4 = 0.375 down. Different column and row numbers show up a swap of
    // the two axes.
    EXPECT_FLOAT_EQ(rFace.fUV[2], 0.625f);
    EXPECT_FLOAT_EQ(rFace.fUV[3], 0.375f);
    ExpectCellHolds(rPage, 2, 1, 6);
}

TEST(LightMapPackTest, LargeGroupsFillFullPagesFirst)
{
    struct Case {
        int n;
        std::vector<int> sides;
    };
    // A page takes 16 * 16 = 256 patches. 300 leaves 44, which need eight cells a row and so 128
    // texels; 257 leaves 1, which gets a 16-texel page; 256 leaves none, and no empty page may
    // follow.
    const Case cases[] = {{256, {256}}, {300, {256, 128}}, {257, {256, 16}}};
    for (const Case& c : cases) {
        auto pSet = Builder(Keys(c.n, 1));
        pSet->Pack();
        const auto& pages = pSet->GetPackedPages();
        ASSERT_EQ(pages.size(), c.sides.size()) << c.n;
        for (size_t p = 0; p < pages.size(); ++p)
            EXPECT_EQ(pages[p]->nSide, c.sides[p]) << c.n;
        EXPECT_EQ(pages[0]->nFaceCount, 2 * 256);
        // Patch 255 in the last cell of the full page; the remainder starts again at cell 0.
        ExpectCellHolds(*pages[0], 15, 15, 255);
        if (pages.size() > 1) {
            ExpectCellHolds(*pages[1], 0, 0, 256);
            EXPECT_EQ(pages[1]->nFaceCount, 2 * (c.n - 256));
        }
    }
    auto pSet = Builder(Keys(300, 1));
    pSet->Pack();
    // Patch 299 is number 43 on the second page, counted from 0, which puts it in column 3, row 5.
    ExpectCellHolds(*pSet->GetPackedPages()[1], 43 % 8, 43 / 8, 299);  // 44 patches, eight cells a row
}

TEST(LightMapPackTest, GroupsFollowTheOrderTheirKeysFirstOccur)
{
    // Key 3 comes back after key 5, so patches of one group need not be neighbours. Within a group
    // they keep their order, and patch 2 is then the second cell of the page for key 3.
    auto pSet = Builder({3, 5, 3});
    pSet->Pack();
    const auto& groups = pSet->GetGroups();
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].nKey, 3);
    EXPECT_EQ(groups[0].Patches, (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(groups[1].nKey, 5);
    EXPECT_EQ(groups[1].Patches, (std::vector<int32_t>{1}));
    const auto& pages = pSet->GetPackedPages();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0]->nKey, 3);
    EXPECT_EQ(pages[0]->nSide, 32);
    ExpectCellHolds(*pages[0], 1, 0, 2);
    EXPECT_EQ(pages[1]->nKey, 5);
    ExpectCellHolds(*pages[1], 0, 0, 1);
}

TEST(LightMapPackTest, PaddedBordersRepeatTheNearestMapTexel)
{
    std::vector<uint8_t> map(QXLIGHTMAP_BYTES);
    for (size_t i = 0; i < map.size(); ++i)
        map[i] = static_cast<uint8_t>(i % 251);
    // PadMap returns a new array that the caller must free, hence the array form of unique_ptr.
    std::unique_ptr<uint8_t[]> pPadded(QXLightMapSet::PadMap(map.data()));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Padded columns 1 to 14 hold map columns 0 to 13; column 0 repeats the first and
            // column 15 the last. Rows work the same way, and a map row is 14 * 3 = 42 bytes.
            const int mx = x == 0 ? 0 : x == 15 ? 13 : x - 1;
            const int my = y == 0 ? 0 : y == 15 ? 13 : y - 1;
            ASSERT_EQ(std::memcmp(&pPadded[3 * (x + 16 * y)], &map[3 * mx + 42 * my], 3), 0) << x << "," << y;
        }
}

TEST(LightMapPackTest, LookupGivesTheFirstHolderOrNone)
{
    auto pSet = Builder({0, 0});
    // Patch 1 also holds face key 0; patch 0 holds it first.
    auto* pFaces = new QXPatchFace[1]();
    pFaces[0].nKey = 0;
    pFaces[0].fUV[0] = 0.75f;
    // Replaces the keys 1 and 1001 that Builder gave patch 1. The lookup has to be built after
    // this, since it is made from the faces held at that moment.
    pSet->SetPatchFaces(1, pFaces, 1);
    pSet->BuildLookup();
    // In a lookup entry nKey is the index of the patch that holds the face, not the face key or
    // the patch's own key: face key 1000 below also gives 0.
    EXPECT_EQ(pSet->GetLookup(0).nKey, 0);
    // Patch 0 has 0.5 here and patch 1 has 0, so this shows that the coordinates come from the
    // first holder too.
    EXPECT_EQ(pSet->GetLookup(0).fUV[2], 0.5f);
    EXPECT_EQ(pSet->FindPatchFace(0).nKey, 0);
    EXPECT_EQ(pSet->GetLookup(1000).nKey, 0);
    // Face key 1 is no longer held (patch 1's faces were replaced): none is -1, not patch 0.
    EXPECT_EQ(pSet->GetLookup(1).nKey, -1);
    EXPECT_EQ(pSet->GetLookup(1).fUV[0], 0.0f);
    EXPECT_EQ(pSet->FindPatchFace(1).nKey, -1);
    EXPECT_EQ(pSet->FindPatchFace(1001).nKey, -1);
}

TEST(LightMapPackTest, CheckedAccessorsIgnoreBadIndices)
{
    auto pSet = Builder({4, 4});
    // Two patches leave 0 and 1 as valid indices, and a map has columns 0 to 13. Calls outside
    // these ranges return without writing; the one at patch 1 with 0.25 is in range and must take
    // effect.
    pSet->SetPatchKeys(2, 9, 9);
    pSet->SetPatchKeys(-1, 9, 9);
    pSet->SetMapTexel(2, 0, 0, 0xFFFFFF);
    pSet->SetMapTexel(0, 14, 0, 0xFFFFFF);
    pSet->SetTexel(2, 0, 0, 1, 1, 1);
    pSet->SetTexel(1, 0, 0, 0.5f, 0.25f, 1);
    EXPECT_EQ(pSet->GetPatch(1)->nKey, 4);
    EXPECT_EQ(pSet->GetTexel(1, 0, 0)[1], 0.25f);
    EXPECT_EQ(pSet->GetMapTexel(0, 13, 0)[0], PatchColor(0, 13, 0) & 0xFF);
    // Padding in place is refused with a failed assertion for this set.
    EXPECT_THROW(pSet->PadMapsInPlace(), AssertionFailedException);
}

class LightMapPatchFileTest : public FileLayerTest {};

TEST_F(LightMapPatchFileTest, WritesTheBakedGridInTheFileLayout)
{
    auto pSet = Builder({8, 9});
    const float matrix[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    pSet->SetPatchMatrix(1, matrix);
    // Fills the float grid, which WritePatchFile bakes into the byte maps. The colours Builder put
    // in the maps do not survive this: patch 0, whose grid is untouched, is written black.
    for (int y = 0; y < QXLIGHTMAP_SIDE; ++y)
        for (int x = 0; x < QXLIGHTMAP_SIDE; ++x)
            pSet->SetTexel(1, x, y, 1.0f, 0.5f, 0.25f);
    pSet->GetPatch(0)->pFaces[1].fPosition[4] = 2.5f;
    pSet->WritePatchFile("room.lmp");

    // The expected file is described by hand and written by the data generator, so an error shared
    // by the set's own writer and reader cannot hide.
    PatchFileDesc desc;
    desc.nFaceKeys = 1002;
    for (int i = 0; i < 2; ++i) {
        PatchDesc patch;
        patch.nId = 100 + i;
        patch.nKey = 8 + i;
        if (i == 1)
            std::memcpy(patch.Matrix.data(), matrix, sizeof matrix);
        for (int f = 0; f < 2; ++f) {
            PatchFaceDesc face;
            face.nKey = f == 0 ? i : 1000 + i;
            std::memcpy(face.UV.data(), kPatchUV, sizeof kPatchUV);
            patch.Faces.push_back(face);
        }
        for (int y = 0; y < QXLIGHTMAP_SIDE; ++y)
            for (int x = 0; x < QXLIGHTMAP_SIDE; ++x) {
                // Patch 0's grid is black, patch 1's even.
                patch.Map[3 * x + 42 * y] = i == 1 ? 255 : 0;
                // Grid values are scaled by 255 and truncated: 0.5 gives 127.5 and so 127, 0.25
                // gives 63.75 and so 63.
                patch.Map[3 * x + 42 * y + 1] = i == 1 ? 127 : 0;
                patch.Map[3 * x + 42 * y + 2] = i == 1 ? 63 : 0;
            }
        desc.Patches.push_back(patch);
    }
    desc.Patches[0].Faces[1].Position[4] = 2.5f;
    const std::vector<uint8_t> bytes = ReadFileBytes(Work() / "room.lmp");
    const std::vector<uint8_t> expected = WritePatchFile(desc);
    ASSERT_EQ(bytes.size(), expected.size());
    // Compared as a single truth value so that a mismatch does not print both files in full.
    EXPECT_TRUE(bytes == expected);

    QXLightMapSet read("room.lmp");
    EXPECT_EQ(read.GetPatchCount(), 2);
    EXPECT_EQ(read.GetFaceKeyCount(), 1002);
    // A set read from a file has maps but no float grid, which is why the SetTexel call at the end
    // has nothing to write to.
    EXPECT_FALSE(read.GetGrid().IsAllocated());
    EXPECT_EQ(read.GetPatch(1)->fMatrix[15], 16.0f);
    EXPECT_EQ(read.GetPatch(0)->pFaces[1].fPosition[4], 2.5f);
    // Reading builds the lookup by itself; no BuildLookup call is needed here.
    EXPECT_EQ(read.GetLookup(1001).nKey, 1);
    // Writing also leaves the baked bytes in the original set's maps, so they can be compared with
    // those read back.
    EXPECT_EQ(std::memcmp(read.GetPatch(1)->pMap, pSet->GetPatch(1)->pMap, QXLIGHTMAP_BYTES), 0);
    read.SetTexel(0, 0, 0, 1, 1, 1);  // no grid: nothing happens
}

TEST_F(LightMapPatchFileTest, BadPatchFilesAreRefused)
{
    struct Case {
        const char* szName;
        std::function<void(PatchFileDesc&)> change;
        size_t nCut;
    };
    // Each entry spoils one thing in an otherwise sound description. PatchCount and FaceCount set
    // the number written without changing the patches or faces that follow, so the file claims
    // more than it holds; the last entry instead removes 5 bytes from the end, inside the last
    // map.
    const Case cases[] = {
        {"negative face-key count", [](PatchFileDesc& s) { s.nFaceKeys = -3; }, 0},
        {"face-key count beyond the limit", [](PatchFileDesc& s) { s.nFaceKeys = 0x7FFFFFFF; }, 0},
        {"negative patch count", [](PatchFileDesc& s) { s.PatchCount = -1; }, 0},
        {"more patches than the file holds", [](PatchFileDesc& s) { s.PatchCount = 3; }, 0},
        {"negative face count", [](PatchFileDesc& s) { s.Patches[0].FaceCount = -1; }, 0},
        {"more faces than the file holds", [](PatchFileDesc& s) { s.Patches[1].FaceCount = 40; }, 0},
        {"map cut short", [](PatchFileDesc&) {}, 5},
    };
    for (const Case& c : cases) {
        PatchFileDesc desc;
        desc.nFaceKeys = 4;
        desc.Patches.resize(2);
        desc.Patches[0].Faces.resize(2);
        desc.Patches[1].Faces.resize(1);
        c.change(desc);
        std::vector<uint8_t> bytes = WritePatchFile(desc);
        bytes.resize(bytes.size() - c.nCut);
        WriteLoose(Work(), "bad.lmp", bytes);
        // The reader must report a system error, and its first message must name the file so that
        // the bad one can be found.
        const std::vector<std::string> messages = SystemErrorMessages([] { QXLightMapSet set("bad.lmp"); });
        ASSERT_FALSE(messages.empty()) << c.szName;
        EXPECT_NE(messages[0].find("bad.lmp"), std::string::npos) << c.szName;
    }
}

}  // namespace
