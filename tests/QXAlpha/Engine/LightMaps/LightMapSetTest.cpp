/*
 * These tests write small atlas and patch files into a work folder, read them back through a
 * light-map set, and compare pages, lookups and face tables with the descriptions that produced
 * the bytes. They pin down the block's exact byte length, which page wins when a face key occurs
 * twice, and who owns the pages after they are taken. One test packs patches and round-trips the
 * resulting atlas. The last tests damage the declared numbers or cut the file short, and expect a
 * reported error and a set with no pages.
 */
#include "QXAlpha/Engine/LightMaps/LightMapSet.h"
#include "orvel/Files/ORVFile.h"
#include "platform/pivrel/Exception.h"
#include "tests/support/FileLayerTest.h"
#include "tools/datagen/lib/World/LightMapWriter.h"

#include <cstring>
#include <functional>

using namespace datagen;

namespace {

// The six coordinates step by 0.01 from the base, so Face(3, 0.4f) holds 0.40, 0.41 and so on up
// to 0.45. Distinct values expose swapped corners, and distinct bases show which page a face was
// read from.
AtlasFace Face(int32_t a_nKey, float a_fBase)
{
    AtlasFace face;
    face.nKey = a_nKey;
    for (int i = 0; i < 6; ++i)
        face.UV[i] = a_fBase + 0.01f * static_cast<float>(i);
    return face;
}

AtlasPage Page(int32_t a_nKey, int32_t a_nSide, std::vector<AtlasFace> a_Faces)
{
    AtlasPage page;
    page.nKey = a_nKey;
    page.nSide = a_nSide;
    page.Faces = std::move(a_Faces);
    // The texels are made from the side here, once. A test that changes nSide afterwards leaves
    // them as they are, so the declared side and the stored bytes disagree.
    page.Texels = AtlasTestTexels(a_nSide);
    return page;
}

// Pages of keys 7, 7, 9; face key 3 on pages 1 and 2, key 4 nowhere.
AtlasDesc ThreePages()
{
    AtlasDesc desc;
    // The cast wraps at 256. Neighbouring bytes differ, so a header read at a shifted offset does
    // not compare equal.
    for (size_t i = 0; i < desc.Header.size(); ++i)
        desc.Header[i] = static_cast<uint8_t>(i * 7 + 1);
    desc.nFaceKeys = 6;
    desc.Pages.push_back(Page(7, 2, {Face(0, 0.1f), Face(1, 0.2f)}));
    desc.Pages.push_back(Page(7, 4, {Face(2, 0.3f), Face(3, 0.4f)}));
    desc.Pages.push_back(Page(9, 3, {Face(3, 0.5f), Face(5, 0.6f)}));
    return desc;
}

class LightMapSetTest : public FileLayerTest {
protected:
    void WriteAtlasBytes(const std::string& a_strName, const std::vector<uint8_t>& a_Bytes)
    {
        WriteLoose(Work(), a_strName, a_Bytes);
    }
};

// Coordinates are compared exactly, not within a tolerance, because they are expected to pass
// through the file unchanged.
void ExpectPageMatches(const QXLightMapPage& a_rPage, const AtlasPage& a_rDesc)
{
    EXPECT_EQ(a_rPage.nKey, a_rDesc.nKey);
    EXPECT_EQ(a_rPage.nSide, a_rDesc.nSide);
    // This has to stop the helper on a mismatch, since the loop below indexes pFaces by the
    // description's count. It returns only from the helper; the calling test goes on.
    ASSERT_EQ(a_rPage.nFaceCount, static_cast<int>(a_rDesc.Faces.size()));
    for (size_t f = 0; f < a_rDesc.Faces.size(); ++f) {
        EXPECT_EQ(a_rPage.pFaces[f].nKey, a_rDesc.Faces[f].nKey);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(a_rPage.pFaces[f].fUV[i], a_rDesc.Faces[f].UV[i]);
    }
    // A page of side 0 must come back with a null texel pointer, not an empty allocation.
    if (a_rDesc.Texels.empty())
        EXPECT_EQ(a_rPage.pTexels, nullptr);
    else
        EXPECT_EQ(std::vector<uint8_t>(a_rPage.pTexels, a_rPage.pTexels + a_rDesc.Texels.size()), a_rDesc.Texels);
}

TEST_F(LightMapSetTest, ReadsEveryPageOfAnAtlasFile)
{
    const AtlasDesc desc = ThreePages();
    WriteAtlasBytes("Map/0001.lmc", WriteAtlas(desc));
    QXLightMapSet set;
    // The name was written with a forward slash and is read with a backslash, so both separators
    // must lead to the same file.
    set.ReadAtlasFile("Map\\0001.lmc");
    EXPECT_EQ(set.GetFaceKeyCount(), 6);
    ASSERT_EQ(set.GetPageCount(), 3);
    EXPECT_EQ(std::memcmp(set.GetHeader(), desc.Header.data(), desc.Header.size()), 0);
    for (int i = 0; i < 3; ++i)
        ExpectPageMatches(*set.GetPage(i), desc.Pages[i]);
    // The pages lie in one array, and the array's start is page 0.
    EXPECT_EQ(set.GetPages(), set.GetPage(0));
}

TEST_F(LightMapSetTest, LoadLeavesTheFileRightAfterTheBlock)
{
    struct Case {
        const char* szName;
        AtlasDesc desc;
        uint32_t nBlockBytes;
    };
    AtlasDesc empty;
    empty.nFaceKeys = 2;
    AtlasDesc faceless;  // no faces but texels; no texels but faces
    faceless.Pages.push_back(Page(1, 2, {}));
    faceless.Pages.push_back(Page(2, 0, {Face(0, 0.5f)}));
    // 264 bytes come before the first page. Each page adds 12 bytes for key, side and face count,
    // 28 per face (a key and six floats) and three per texel. Three pages thus give 264 + 36 + 168
    // + 87 = 555.
    const Case cases[] = {
        {"no pages", empty, 264},
        {"page without faces, page of side 0", faceless, 264 + (12 + 12) + (12 + 28)},
        {"three pages", ThreePages(), 264 + 3 * 12 + 6 * 28 + (4 + 16 + 9) * 3},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = WriteAtlas(c.desc);
        ASSERT_EQ(bytes.size(), c.nBlockBytes) << c.szName;
        bytes.insert(bytes.end(), {0xAB, 0xCD});  // what a world file goes on with
        WriteAtlasBytes("block.wrd", bytes);
        CFILE* pFile = Cfopen("block.wrd", "rb");
        QXLightMapSet set;
        EXPECT_EQ(set.Load(pFile), &set);
        // The position must be the block's own length, not the file's, which is two bytes longer.
        // A reader that ran to the end of the file would swallow the data that follows.
        EXPECT_EQ(Cftell(pFile), c.nBlockBytes) << c.szName;
        uint8_t next = 0;
        EXPECT_EQ(Cfread(&next, 1, 1, pFile), 1u);
        EXPECT_EQ(next, 0xAB) << c.szName;
        Cfclose(pFile);
        ASSERT_EQ(set.GetPageCount(), static_cast<int>(c.desc.Pages.size())) << c.szName;
        for (size_t i = 0; i < c.desc.Pages.size(); ++i)
            ExpectPageMatches(*set.GetPage(static_cast<int>(i)), c.desc.Pages[i]);
    }
}

TEST_F(LightMapSetTest, EmptySetFindsNoKey)
{
    AtlasDesc desc;
    desc.nFaceKeys = 2;
    WriteAtlasBytes("empty.lmc", WriteAtlas(desc));
    QXLightMapSet set;
    set.ReadAtlasFile("empty.lmc");
    EXPECT_EQ(set.GetPageCount(), 0);
    EXPECT_EQ(set.CountByKey(0), 0);
    EXPECT_EQ(set.FindByKey(0), -1);
    // The table has an entry for each face key of the count even when no page exists, and -1 marks
    // a key without a page.
    QXLightMapFaceTable* pTable = set.BuildFaceTable();
    EXPECT_EQ(pTable->pPages[0], -1);
    EXPECT_EQ(pTable->pPages[1], -1);
    FreeLightMapFaceTable(pTable);
}

TEST_F(LightMapSetTest, PagesAreFoundByKey)
{
    WriteAtlasBytes("a.lmc", WriteAtlas(ThreePages()));
    QXLightMapSet set;
    set.ReadAtlasFile("a.lmc");
    EXPECT_EQ(set.CountByKey(7), 2);
    // Pages 0 and 1 both have key 7; the search returns the lower index.
    EXPECT_EQ(set.FindByKey(7), 0);
    EXPECT_EQ(set.CountByKey(9), 1);
    EXPECT_EQ(set.FindByKey(9), 2);
    EXPECT_EQ(set.CountByKey(8), 0);
    EXPECT_EQ(set.FindByKey(8), -1);
}

TEST_F(LightMapSetTest, FacesAreFoundOnTheFirstPageHoldingThem)
{
    const AtlasDesc desc = ThreePages();
    WriteAtlasBytes("a.lmc", WriteAtlas(desc));
    QXLightMapSet set;
    set.ReadAtlasFile("a.lmc");
    struct Case {
        int nKey;
        int nPage;
        float fFirstU;
    };
    // Key 3 lies on pages 1 and 2: page 1 wins. Key 4 lies nowhere.
    const Case cases[] = {{0, 0, 0.1f}, {2, 1, 0.3f}, {3, 1, 0.4f}, {5, 2, 0.6f}, {4, -1, 0.0f}};
    QXLightMapFaceTable* pTable = set.BuildFaceTable();
    for (const Case& c : cases) {
        const QXLightMapFaceRef ref = set.FindFace(c.nKey);
        EXPECT_EQ(ref.nPage, c.nPage) << c.nKey;
        EXPECT_EQ(pTable->pPages[c.nKey], c.nPage) << c.nKey;
        for (int i = 0; i < 6; ++i) {
            // This is the same float expression that Face uses, so exact equality holds. A key
            // found nowhere must give six zeros along with page -1.
            const float fExpected = c.nPage < 0 ? 0.0f : c.fFirstU + 0.01f * static_cast<float>(i);
            EXPECT_EQ(ref.UV.fUV[i], fExpected) << c.nKey;
            EXPECT_EQ(pTable->pUVs[c.nKey].fUV[i], fExpected) << c.nKey;
        }
    }
    FreeLightMapFaceTable(pTable);
}

TEST_F(LightMapSetTest, FaceKeysOutsideTheCountStayOutOfTheTable)
{
    AtlasDesc desc;
    desc.nFaceKeys = 1;
    // With a count of 1 the table has room for key 0 only. Keys -1 and 1 would land just before
    // and just after it, so filling the table has to skip them while still taking key 0, which
    // comes last.
    desc.Pages.push_back(Page(0, 1, {Face(-1, 0.1f), Face(1, 0.2f), Face(0, 0.3f)}));
    WriteAtlasBytes("a.lmc", WriteAtlas(desc));
    QXLightMapSet set;
    set.ReadAtlasFile("a.lmc");
    QXLightMapFaceTable* pTable = set.BuildFaceTable();
    EXPECT_EQ(pTable->pPages[0], 0);
    EXPECT_EQ(pTable->pUVs[0].fUV[0], 0.3f);
    FreeLightMapFaceTable(pTable);
    EXPECT_EQ(set.FindFace(1).nPage, 0);  // the search itself still finds any key
}

TEST_F(LightMapSetTest, ASecondReadReplacesThePages)
{
    WriteAtlasBytes("a.lmc", WriteAtlas(ThreePages()));
    AtlasDesc one;
    one.nFaceKeys = 1;
    one.Pages.push_back(Page(4, 1, {Face(0, 0.7f)}));
    WriteAtlasBytes("b.lmc", WriteAtlas(one));
    QXLightMapSet set;
    set.ReadAtlasFile("a.lmc");
    // The count must end at 1, not 4: the second read drops the three earlier pages instead of
    // appending.
    set.ReadAtlasFile("b.lmc");
    ASSERT_EQ(set.GetPageCount(), 1);
    ExpectPageMatches(*set.GetPage(0), one.Pages[0]);
}

TEST_F(LightMapSetTest, TakenPagesBelongToTheCaller)
{
    WriteAtlasBytes("a.lmc", WriteAtlas(ThreePages()));
    QXLightMapPage* pPages = nullptr;
    {
        QXLightMapSet set;
        set.ReadAtlasFile("a.lmc");
        pPages = set.TakePages();
        // Taking the pages empties the set, so its destructor at the end of this block must not
        // free them. The comparison below runs after the set is gone.
        EXPECT_EQ(set.GetPages(), nullptr);
        EXPECT_EQ(set.GetPageCount(), 0);
    }
    ExpectPageMatches(pPages[2], ThreePages().Pages[2]);
    // The count is passed by hand because the set reports 0 once its pages are taken.
    FreeLightMapPages(pPages, 3);
}

TEST_F(LightMapSetTest, AWrittenAtlasReadsBackAsPacked)
{
    PatchFileDesc patches;
    for (size_t i = 0; i < patches.Header.size(); ++i)
        patches.Header[i] = static_cast<uint8_t>(255 - i);
    patches.nFaceKeys = 9;
    for (int32_t i = 0; i < 3; ++i) {
        PatchDesc patch;
        // Patches 0 and 2 share key 2 and patch 1 has key 4, so packing should give two pages: the
        // first with four faces, the second with two.
        patch.nKey = i == 1 ? 4 : 2;
        for (int32_t f = 0; f < 2; ++f) {
            PatchFaceDesc face;
            // Face keys run from 0 to 5, below the declared count of 9. That count must survive
            // the trip through both files as it stands, not be derived from the faces.
            face.nKey = 2 * i + f;
            for (int c = 0; c < 6; ++c)
                face.UV[c] = 0.1f * static_cast<float>(c) + 0.03f * static_cast<float>(face.nKey);
            patch.Faces.push_back(face);
        }
        for (size_t b = 0; b < patch.Map.size(); ++b)
            patch.Map[b] = static_cast<uint8_t>(b * 3 + i * 50);
        patches.Patches.push_back(patch);
    }
    WriteLoose(Work(), "room.lmp", WritePatchFile(patches));
    QXLightMapSet builder("room.lmp");
    // Packing comes before writing, as the packed pages are what the atlas is checked against. The
    // builder must outlive the comparison, because the page list below is a reference into it.
    builder.Pack();
    builder.WriteAtlasFile("room.lmc");

    QXLightMapSet set;
    set.ReadAtlasFile("room.lmc");
    EXPECT_EQ(std::memcmp(set.GetHeader(), patches.Header.data(), patches.Header.size()), 0);
    EXPECT_EQ(set.GetFaceKeyCount(), 9);
    const std::vector<QXLightMapPage*>& packed = builder.GetPackedPages();
    ASSERT_EQ(packed.size(), 2u);
    ASSERT_EQ(set.GetPageCount(), 2);
    for (int i = 0; i < 2; ++i) {
        const QXLightMapPage& rRead = *set.GetPage(i);
        const QXLightMapPage& rPacked = *packed[i];
        EXPECT_EQ(rRead.nKey, rPacked.nKey);
        EXPECT_EQ(rRead.nSide, rPacked.nSide);
        ASSERT_EQ(rRead.nFaceCount, rPacked.nFaceCount);
        // Raw bytes are compared, so keys and coordinates must match bit for bit.
        EXPECT_EQ(std::memcmp(rRead.pFaces, rPacked.pFaces, sizeof(QXLightMapFace) * rRead.nFaceCount), 0);
        EXPECT_EQ(std::memcmp(rRead.pTexels, rPacked.pTexels, static_cast<size_t>(rRead.nSide) * rRead.nSide * 3), 0);
    }
    EXPECT_EQ(set.GetPage(0)->nKey, 2);
    EXPECT_EQ(set.GetPage(0)->nFaceCount, 4);
    EXPECT_EQ(set.GetPage(1)->nKey, 4);
}

TEST_F(LightMapSetTest, BadBlocksAreRefusedWithTheFileName)
{
    struct Case {
        const char* szName;
        std::function<void(AtlasDesc&)> change;
        size_t nCut;  // bytes cut from the end
    };
    // Most changes touch one declared number and leave the stored data alone. A side of 0x40000000
    // squares to 2^60, which is 0 in 32 bits, so a wrapped size would look like a page without
    // texels. A side of 3000 needs 27,000,000 bytes, which does not overflow but exceeds the file.
    // In the last case 64 of 264 bytes remain, so the cut falls inside the header.
    const Case cases[] = {
        {"negative face-key count", [](AtlasDesc& s) { s.nFaceKeys = -1; }, 0},
        {"face-key count beyond the limit", [](AtlasDesc& s) { s.nFaceKeys = QXLIGHTMAP_MAX_FACE_KEYS + 1; }, 0},
        {"negative page count", [](AtlasDesc& s) { s.PageCount = -1; }, 0},
        {"more pages than the file holds", [](AtlasDesc& s) { s.PageCount = 4; }, 0},
        {"huge page count", [](AtlasDesc& s) { s.PageCount = 0x7FFFFFFF; }, 0},
        {"negative side", [](AtlasDesc& s) { s.Pages[1].nSide = -4; }, 0},
        {"side whose texels overflow", [](AtlasDesc& s) { s.Pages[1].nSide = 0x40000000; }, 0},
        {"side larger than the file", [](AtlasDesc& s) { s.Pages[2].nSide = 3000; }, 0},
        {"negative face count", [](AtlasDesc& s) { s.Pages[0].FaceCount = -2; }, 0},
        {"more faces than the file holds", [](AtlasDesc& s) { s.Pages[2].FaceCount = 1000; }, 0},
        {"last texel missing", [](AtlasDesc&) {}, 1},
        {"header cut short", [](AtlasDesc& s) { s.Pages.clear(); }, 200},
    };
    for (const Case& c : cases) {
        AtlasDesc desc = ThreePages();
        c.change(desc);
        std::vector<uint8_t> bytes = WriteAtlas(desc);
        bytes.resize(bytes.size() - c.nCut);
        WriteAtlasBytes("Map/0002.lmc", bytes);
        QXLightMapSet set;
        const std::vector<std::string> messages = SystemErrorMessages([&] { set.ReadAtlasFile("Map/0002.lmc"); });
        // Stops here when nothing was reported, since the next check reads messages[0].
        ASSERT_FALSE(messages.empty()) << c.szName;
        EXPECT_NE(messages[0].find("Map/0002.lmc"), std::string::npos) << c.szName << ": " << messages[0];
        if (std::string(c.szName) == "side larger than the file") {
            // The first message names the file; the last one gives the precise cause.
            EXPECT_EQ(messages.back(), "A page's texels do not fit in the file.");
        }
        // Pages 0 and 1 are intact when page 2 is the bad one, yet none may remain: a failed read
        // leaves no partial set.
        EXPECT_EQ(set.GetPageCount(), 0) << c.szName;
        EXPECT_EQ(set.GetPages(), nullptr) << c.szName;
    }
}

TEST_F(LightMapSetTest, AMissingAtlasFileIsTheFileLayersError)
{
    QXLightMapSet set;
    const std::vector<std::string> messages = SystemErrorMessages([&] { set.ReadAtlasFile("Map/0404.lmc"); });
    ASSERT_FALSE(messages.empty());
    EXPECT_NE(messages[0].find("0404.lmc"), std::string::npos);
}

}  // namespace
