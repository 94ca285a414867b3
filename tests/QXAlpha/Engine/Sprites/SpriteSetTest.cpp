// Sprite sets: the run decoder, the palette, loading whole sets and single acts, shared frames,
// releasing, and damaged files.
#include "tests/QXAlpha/Engine/Sprites/SpriteTestSupport.h"

#include <cstdint>
#include <functional>

#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Engine/Objects/QXObs2Obj.h"
#include "tools/datagen/lib/Base/ByteWriter.h"
#include "tools/datagen/lib/Demo/DemoSprites.h"

namespace {

uint32_t g_Palette[256];

const uint32_t* Palette()
{
    // The factor is odd, so all 256 colours differ in their low 24 bits. For large i the product
    // spills into bit 24, but the alpha byte is already full. Entry 0 is opaque black and so
    // differs from a transparent pixel, which is 0.
    for (int i = 0; i < 256; ++i)
        g_Palette[i] = 0xFF000000u | static_cast<uint32_t>(i * 0x010203);
    return g_Palette;
}

// Runs given as (skip, groups, singles, first index); the indices count up from the first.
std::vector<uint8_t> Runs(const std::vector<std::array<int, 4>>& a_Runs)
{
    // Each run is a 16-bit skip, a byte for groups of four, a byte for single pixels, then one
    // index byte per pixel. {0, 1, 1, 30} becomes 4 head bytes and 5 pixels, 30 to 34.
    std::vector<uint8_t> bytes;
    for (const auto& run : a_Runs) {
        datagen::PutU16(bytes, static_cast<uint16_t>(run[0]));
        datagen::PutU8(bytes, static_cast<uint8_t>(run[1]));
        datagen::PutU8(bytes, static_cast<uint8_t>(run[2]));
        for (int p = 0; p < 4 * run[1] + run[2]; ++p)
            datagen::PutU8(bytes, static_cast<uint8_t>(run[3] + p));
    }
    return bytes;
}

// Expected lists the pixels row by row from the top, one for each of the nWidth x nHeight places,
// including those that no run covers.
struct DecodeCase {
    const char* szName;
    int nWidth;
    int nHeight;
    std::vector<std::array<int, 4>> Runs;
    std::vector<int> Expected;  // palette index per pixel, -1 transparent
};

TEST(RleDecodeTest, RunsLandWhereTheSurfaceGapIsRemoved)
{
    const uint32_t* pPalette = Palette();
    // Skips are counted on a surface 640 pixels wide, so going from the end of one row to the
    // start of the next costs 640 minus the frame's width. At width 2 a skip of 638 lands on
    // column 0 of the next row and 639 on column 1. At width 3, one pixel and a skip of 639 reach
    // position 640, the start of row 1.
    const std::vector<DecodeCase> cases = {
        {"two rows, second skip only the gap", 2, 2, {{0, 0, 2, 10}, {638, 0, 2, 20}}, {10, 11, 20, 21}},
        {"row end then gap plus one", 2, 2, {{0, 0, 2, 10}, {639, 0, 1, 20}}, {10, 11, -1, 20}},
        {"skip inside a row", 4, 1, {{1, 0, 2, 5}}, {-1, 5, 6, -1}},
        {"skip across a row end", 3, 2, {{0, 0, 1, 7}, {639, 0, 1, 9}}, {7, -1, -1, 9, -1, -1}},
        {"groups of four and singles", 5, 1, {{0, 1, 1, 30}}, {30, 31, 32, 33, 34}},
        {"no runs", 2, 1, {}, {-1, -1}},
    };
    for (const DecodeCase& c : cases) {
        const std::vector<uint8_t> data = Runs(c.Runs);
        auto pOut = DecodeRleSprite(data.data(), static_cast<uint32_t>(data.size()), c.nWidth, c.nHeight, 640,
                                    static_cast<int16_t>(c.Runs.size()), 0, pPalette);
        ASSERT_NE(pOut, nullptr) << c.szName;
        for (size_t p = 0; p < c.Expected.size(); ++p)
            EXPECT_EQ(pOut[p], c.Expected[p] < 0 ? 0u : pPalette[c.Expected[p]]) << c.szName << " pixel " << p;
    }
}

TEST(RleDecodeTest, RunsPastTheFrameOrTheDataAreRejected)
{
    const uint32_t* pPalette = Palette();
    const std::vector<uint8_t> tooMany = Runs({{0, 1, 1, 1}});  // 5 pixels into 2 x 2
    EXPECT_EQ(DecodeRleSprite(tooMany.data(), static_cast<uint32_t>(tooMany.size()), 2, 2, 640, 1, 0, pPalette),
              nullptr);
    // On the 640-wide surface a skip of 700 is row 1, column 60, far outside a frame 2 pixels
    // wide.
    const std::vector<uint8_t> farSkip = Runs({{700, 0, 1, 1}});
    EXPECT_EQ(DecodeRleSprite(farSkip.data(), static_cast<uint32_t>(farSkip.size()), 2, 2, 640, 1, 0, pPalette),
              nullptr);
    // Six bytes: a 4-byte head and 2 pixels. The rejected calls below each change one argument of
    // the accepted call at the end, so that argument alone explains the failure. The accepted call
    // fills only half of the 2 x 2 frame, which is allowed.
    const std::vector<uint8_t> ok = Runs({{0, 0, 2, 1}});
    // One byte short of its pixels, and a second run with no bytes left for its head.
    EXPECT_EQ(DecodeRleSprite(ok.data(), static_cast<uint32_t>(ok.size() - 1), 2, 2, 640, 1, 0, pPalette), nullptr);
    EXPECT_EQ(DecodeRleSprite(ok.data(), static_cast<uint32_t>(ok.size()), 2, 2, 640, 2, 0, pPalette), nullptr);
    EXPECT_EQ(DecodeRleSprite(ok.data(), static_cast<uint32_t>(ok.size()), 0, 2, 640, 1, 0, pPalette), nullptr);
    EXPECT_NE(DecodeRleSprite(ok.data(), static_cast<uint32_t>(ok.size()), 2, 2, 640, 1, 0, pPalette), nullptr);
}

TEST(RleDecodeTest, PaletteKeepsByteOrderAndClearsAlphaOfTheKey)
{
    uint8_t palette[768];
    for (int i = 0; i < 768; ++i)
        palette[i] = static_cast<uint8_t>(i * 7);
    uint32_t out[256] = {};
    BuildPalette32(out, palette, 9);
    // The first byte of a triple goes to the low bits and the third to bits 16 to 23. Entry 1 has
    // the bytes 21, 28 and 35, which gives 0xFF231C15.
    EXPECT_EQ(out[1], 0xFF000000u | uint32_t{palette[5]} << 16 | uint32_t{palette[4]} << 8 | palette[3]);
    // The key entry keeps its colour and loses only its alpha: bytes 189, 196 and 203 give
    // 0x00CBC4BD.
    EXPECT_EQ(out[9], uint32_t{palette[29]} << 16 | uint32_t{palette[28]} << 8 | palette[27]);
    uint32_t untouched[256] = {};
    // Without a palette the output must stay as it was, here all zero.
    BuildPalette32(untouched, nullptr, 0);
    EXPECT_EQ(untouched[5], 0u);
}

using SpriteSetTest = SpriteTest;

TEST_F(SpriteSetTest, FullLoadDecodesEveryFrameAndCountsTheActsUsingThem)
{
    Write(12, TestSet());
    // Act -1 asks for the whole set, and the final 0 means it is not kept after its last release.
    QXObs2Obj* pObs = g_pOM->CreateObs2Obj(12, 1, -1, 0);
    ASSERT_NE(pObs, nullptr);
    // The counts come from the highest numbers, so they include gaps: slot 0 and act 1 have no
    // data and are marked by an offset of -1 below. That is why only two of the three acts are
    // loaded.
    EXPECT_EQ(pObs->nSpr, 3);
    EXPECT_EQ(pObs->nAct, 3);
    EXPECT_EQ(pObs->nLoadedAct, 2);
    const QXObs2Spr& spr = pObs->pSpr[1];
    EXPECT_EQ(spr.nFrame, 5);
    EXPECT_EQ(pObs->pSprOffset[0], -1);
    EXPECT_EQ(pObs->pActOffset[1], -1);
    const QXObs2Frame& frame = spr.pFrame[1];
    EXPECT_EQ(frame.nWidth, 4);
    EXPECT_EQ(frame.nHeight, 3);
    EXPECT_EQ(frame.nHotX, -3);
    EXPECT_EQ(frame.nHotY, 4);
    const std::vector<uint8_t> indices = TestIndices(4, 3, 1);
    for (size_t p = 0; p < indices.size(); ++p)
        ASSERT_EQ(frame.pPixels[p], TestColor(indices[p])) << p;
    // A frame without data is loaded with no pixels; a frame without a record is not loaded.
    EXPECT_EQ(spr.pbLoaded[2], 1);
    EXPECT_EQ(spr.pFrame[2].pPixels, nullptr);
    EXPECT_EQ(spr.pbLoaded[4], 0);
    // A frame's count is the number of loaded acts that show it: both acts use frame 1, only one
    // uses frame 0.
    EXPECT_EQ(spr.pFrameRef[1], 2);
    EXPECT_EQ(spr.pFrameRef[0], 1);
    const QXObs2Act& act = pObs->pAct[0];
    EXPECT_EQ(act.nLength, 10);
    ASSERT_EQ(act.nItm, 2);
    EXPECT_EQ(act.pItm[1].nTick, 5);
    EXPECT_EQ(act.pItm[1].Param[2], 1);
    // Releasing one act of a whole set keeps the frame that the other act still shows.
    g_pOM->FreeObs2Act(pObs, 0);
    // Frame 0 drops from one user to none and is unloaded; frame 1 drops from two to one and keeps
    // its pixels.
    EXPECT_EQ(spr.pbLoaded[0], 0);
    EXPECT_NE(spr.pFrame[1].pPixels, nullptr);
    EXPECT_EQ(g_pOM->ReleaseObs2Obj(pObs, -1), 0);
    EXPECT_EQ(Holders(12), 0u);
}

TEST_F(SpriteSetTest, NoSpritesWhateverTheHighestSlotSays)
{
    datagen::ObsSet set;
    set.nSprMax = 40;
    set.nActMax = 0;
    datagen::ObsAct act;
    act.nLength = 2;
    set.Acts = {act};
    Write(3, set);
    QXObs2Obj* pObs = g_pOM->CreateObs2Obj(3, 1, 0, 0);
    // A highest slot of 40 would mean 41 entries, but a set without sprites gets empty tables
    // instead. The act is still loaded.
    EXPECT_EQ(pObs->nSpr, 0);
    EXPECT_TRUE(pObs->pSpr.empty());
    EXPECT_TRUE(pObs->pSprOffset.empty());
    EXPECT_EQ(pObs->pAct[0].bLoaded, 1);
    EXPECT_EQ(g_pOM->ReleaseObs2Obj(pObs, 0), 0);
}

TEST_F(SpriteSetTest, TwoActsShareOneRecordAndAFrameLivesUntilBothAreReleased)
{
    Write(7, TestSet());
    QXObs2Obj* pFirst = g_pOM->CreateObs2Obj(7, 1, 0, 0);
    const QXObs2Spr& spr = pFirst->pSpr[1];
    EXPECT_EQ(spr.pbLoaded[0], 1);
    EXPECT_EQ(spr.pbLoaded[3], 0);  // only what act 0 uses
    EXPECT_EQ(pFirst->pAct[2].bLoaded, 0);
    // The address is remembered to show later that loading the second act reuses these pixels and
    // that releasing the first leaves them alone.
    const uint32_t* pShared = spr.pFrame[1].pPixels.get();
    QXObs2Obj* pSecond = g_pOM->CreateObs2Obj(7, 1, 2, 0);
    EXPECT_EQ(pSecond, pFirst);
    EXPECT_EQ(spr.pFrame[1].pPixels.get(), pShared);  // decoded once
    EXPECT_EQ(spr.pFrameRef[1], 2);
    EXPECT_EQ(spr.pbLoaded[3], 1);
    EXPECT_EQ(Holders(7), 2u);

    // The return value is the number of holders left. Frame 0 belonged to act 0 alone and goes;
    // frame 1 waits for act 2.
    EXPECT_EQ(g_pOM->ReleaseObs2Obj(pFirst, 0), 1);
    EXPECT_EQ(spr.pbLoaded[0], 0);
    EXPECT_EQ(spr.pFrame[0].pPixels, nullptr);
    EXPECT_EQ(spr.pFrame[1].pPixels.get(), pShared);
    EXPECT_EQ(g_pOM->ReleaseObs2Obj(pSecond, 2), 0);
    EXPECT_EQ(Holders(7), 0u);
    // The record is a slot of the manager's table that is emptied rather than freed, so the
    // pointer can still be read here.
    EXPECT_EQ(pFirst->nSpr, 0);
}

TEST_F(SpriteSetTest, AKeptSetStaysInItsSlotAfterEveryRelease)
{
    Write(4, TestSet());
    Write(5, TestSet());
    QXObs2Obj* pKept = g_pOM->CreateObs2Obj(4, 1, 0, 1);
    // The set was created with keep, so the count stops at 1 however often it is released, and the
    // slot never looks free.
    EXPECT_EQ(g_pOM->ReleaseObs2Obj(pKept, 0), 1);
    EXPECT_EQ(g_pOM->ReleaseObs2Obj(pKept, -1), 1);
    EXPECT_GE(Holders(4), 1u);
    // Another set must not take the kept set's slot.
    QXObs2Obj* pOther = g_pOM->CreateObs2Obj(5, 1, 2, 0);
    EXPECT_NE(pOther, pKept);
    EXPECT_EQ(pKept->nKey, 4);
    EXPECT_EQ(pKept->pAct[0].bLoaded, 1);
    EXPECT_NE(pKept->pSpr[1].pFrame[0].pPixels, nullptr);
    // A later holder shares it without reading again.
    EXPECT_EQ(g_pOM->CreateObs2Obj(4, 1, 0, 0), pKept);
}

TEST_F(SpriteSetTest, KeepOnALoadedActKeepsTheSet)
{
    Write(8, TestSet());
    QXObs2Obj* pObs = g_pOM->CreateObs2Obj(8, 1, 0, 0);
    (void)g_pOM->CreateObs2Obj(8, 1, 0, 1);  // the same set, now kept
    // The second call finds the act already loaded, yet it must still set the mark on both the act
    // and the set. Otherwise a keep request would depend on who loaded the set first.
    EXPECT_EQ(pObs->pAct[0].bKeep, 1);
    EXPECT_EQ(pObs->bKeep, 1);
    EXPECT_EQ(g_pOM->ReleaseObs2Obj(pObs, 0), 1);
    EXPECT_EQ(pObs->pAct[0].bLoaded, 1);
}

using SpriteSetDeathTest = SpriteTest;

// Change spoils one thing in a good set. nAct is the act to load, or -1 for all, and must be one
// whose loading reaches the damage. szMessage is a regular expression, hence the escaped brackets.
struct BadFile {
    const char* szName;
    std::function<void(datagen::ObsSet&)> Change;
    int nAct;
    const char* szMessage;
};

TEST_F(SpriteSetDeathTest, DamagedFilesAreCriticalErrors)
{
    // In this style the child process starts the test program again and runs this test up to the
    // checked statement, so the set-up and the file writes are repeated there.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::vector<BadFile> cases = {
        {"act names a missing slot",
         [](datagen::ObsSet& s) {
             // Slot 2 is within the set's three slots but holds no sprite, unlike slot 9 in the
             // next case, which is outside the table.
             s.Acts[0].Frames[0] = {2, 0};
         },
         0, "0009.obs의 0 시퀀스가 없는 슬롯\\(2\\)을 참조했습니다."},
        {"act names a slot past the end",
         [](datagen::ObsSet& s) {
             // Acts[1] is the second act stored, whose number is 2, so loading act 0 would not
             // reach it; -1 does.
             s.Acts[1].Frames[1] = {9, 0};
         },
         -1, "0009.obs의 2 시퀀스가 없는 슬롯\\(9\\)을 참조했습니다."},
        {"act names a frame past the end",
         [](datagen::ObsSet& s) {
             s.Acts[0].Frames[1] = {1, 5};
         },
         0, "0009.obs의 0 시퀀스가 없는 이미지\\(5\\)을 참조했습니다."},
        {"act names a frame without a record",
         [](datagen::ObsSet& s) {
             // Frame 4 is within the sprite's five frames but has no record, while frame 5 above
             // is past the end.
             s.Acts[0].Frames[1] = {1, 4};
         },
         0, "0009.obs의 0 시퀀스가 없는 이미지\\(4\\)을 참조했습니다."},
        {"act past the highest", [](datagen::ObsSet&) {}, 3, "Not Exist Action!"},
        {"act without a block", [](datagen::ObsSet&) {}, 1, "Not Exist Action!"},
        {"sprite slot past the highest", [](datagen::ObsSet& s) { s.Sprites[0].nSlot = 3; }, 0, "Damaged Sprite File"},
        {"frame number past the highest", [](datagen::ObsSet& s) { s.Sprites[0].Frames[3].nNumber = 5; }, 0,
         "Damaged Sprite File"},
        {"act number past the highest", [](datagen::ObsSet& s) { s.Acts[1].nNumber = 3; }, -1, "Damaged Sprite File"},
        {"runs past the frame", [](datagen::ObsSet& s) { s.Sprites[0].Frames[0].nHeight = 1; }, 0,
         "Damaged Sprite File \\(frame runs\\)"},
        {"frame too large", [](datagen::ObsSet& s) { s.Sprites[0].Frames[1].nWidth = 30000; }, 0,
         "Damaged Sprite File \\(frame size\\)"},
        // A highest number of 32767 would make 32768 entries, past what the 16-bit counts hold.
        {"highest sprite slot at the 16-bit limit", [](datagen::ObsSet& s) { s.nSprMax = INT16_MAX; }, -1,
         "Damaged Sprite File \\(sprite count\\)"},
        {"highest act at the 16-bit limit", [](datagen::ObsSet& s) { s.nActMax = INT16_MAX; }, 0,
         "Damaged Sprite File \\(act count\\)"},
        {"highest frame at the 16-bit limit", [](datagen::ObsSet& s) { s.Sprites[0].nFrameMax = INT16_MAX; }, -1,
         "Damaged Sprite File \\(frame count\\)"},
    };
    for (const BadFile& c : cases) {
        // A fresh set for each case keeps one case's damage out of the next.
        datagen::ObsSet set = TestSet();
        c.Change(set);
        Write(9, set);
        EXPECT_EXIT((void)g_pOM->CreateObs2Obj(9, 1, c.nAct, 0), ::testing::ExitedWithCode(1), c.szMessage) << c.szName;
    }
}

TEST_F(SpriteSetDeathTest, CutFilesAreCriticalErrors)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The cuts are measured from the encoded length, so they follow the set if it changes. Half
    // the file is tried twice, as a whole load and for act 2 alone, since the two read different
    // parts.
    const std::vector<uint8_t> whole = datagen::EncodeObs(TestSet());
    // Cuts in the header, in a frame's runs and in the last act, whole set or single act.
    const std::vector<std::pair<size_t, int>> cuts = {
        {20, -1}, {whole.size() / 2, -1}, {whole.size() / 2, 2}, {whole.size() - 30, -1}};
    for (const auto& [nCut, nAct] : cuts) {
        WriteBytes(11, std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<long>(nCut)));
        EXPECT_EXIT((void)g_pOM->CreateObs2Obj(11, 1, nAct, 0), ::testing::ExitedWithCode(1), "0011.obs") << nCut;
    }
}

TEST_F(SpriteSetTest, AMissingFileIsTheFileLayersError)
{
    // A missing file raises an exception, whereas a damaged one ends the process. The message must
    // hold the file name, the number padded to four digits.
    try {
        (void)g_pOM->CreateObs2Obj(99, 1, 0, 0);
        ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("0099.obs"), std::string::npos) << e.what();
    }
}

}  // namespace

namespace {

using DemoSpriteTest = SpriteTest;

TEST_F(DemoSpriteTest, CursorAndMarkerSetsLoadAndPlay)
{
    datagen::WriteDemoSprites(m_Temp.Path());
    for (int nID : {196, 198, 199, 200, 201, 202, 203, 204, 205, 207, 2}) {
        QXObs2Obj* pObs = g_pOM->CreateObs2Obj(nID, 1, 0, 0);
        ASSERT_EQ(pObs->pAct[0].bLoaded, 1) << nID;
        EXPECT_GE(pObs->pAct[0].nItm, 1) << nID;
        const QXObs2Frame& frame = pObs->pSpr[0].pFrame[0];
        ASSERT_NE(frame.pPixels, nullptr) << nID;
        EXPECT_EQ(frame.pPixels[0] >> 24, 255u) << nID;  // tip of the arrow, first pixel of the marker
        // This is the last pixel of the top row. Set 2, the marker, is opaque there; the arrows
        // have only their tip at the left, so the key colour shows.
        EXPECT_EQ(frame.pPixels[frame.nWidth - 1] >> 24, nID == 2 ? 255u : 0u) << nID;
        EXPECT_EQ(g_pOM->ReleaseObs2Obj(pObs, 0), 0) << nID;
    }
}

}  // namespace
