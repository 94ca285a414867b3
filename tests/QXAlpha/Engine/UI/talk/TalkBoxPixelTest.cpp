// A talk box typing Korean, drawn by the Direct3D driver's renderer object and read back: the
// revealed part of the line shows, the rest not yet; once typed, the whole line shows.
#include <cstdint>
#include <memory>

#include "QXAlpha/Engine/Objects/QXFontObj.h"
#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Engine/UI/QXTalkBox.h"
#include "QXAlpha/Engine/Visual/QXVFont2Obj.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Files/ORVFile.h"
#include "orvel/Queue/ORVRender.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "tests/QXAlpha/Engine/Sprites/SpriteTestSupport.h"
#include "tests/QXAlpha/Engine/UI/window/InterfacePixels.h"
#include "tests/support/TempDir.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Media/FontGenerator.h"
#include "tools/datagen/lib/Models/ObsWriter.h"
#include "tools/datagen/lib/Tables/ScreenLayout.h"

namespace {

constexpr uint32_t kBackground = 0xFF4080C0u;                                  // the clear colour (64, 128, 192)
// Written as bytes, so the text does not depend on the source file's encoding: two bytes for each
// of the five syllables.
constexpr const char* kGreeting = "\xBE\xC8\xB3\xE7\xC7\xCF\xBC\xBC\xBF\xE4";  // "안녕하세요" in code page 949
constexpr int kBoxX = 20, kBoxY = 40;
// Where the second form puts its text inside the box.
constexpr int kTextX = kBoxX + 8, kTextY = kBoxY + 20;

class TalkBoxPixelTest : public D3DOrvelTest {
protected:
    void SetUp() override
    {
        D3DOrvelTest::SetUp();
        ASSERT_NE(MakeOrvel(16, &gOrvel), nullptr);
        // The game's file reads now go to the temporary directory, so the files written below are
        // the ones it finds.
        ORVSetRoots("", (m_Temp.Path().string() + "/").c_str());
        const datagen::GameFonts fonts = datagen::RasteriseFonts(datagen::DEFAULT_FONT_FACE, 16);
        datagen::WriteFontSet(m_Temp.Path(), 0, fonts);
        datagen::WriteFontSet(m_Temp.Path(), 1, fonts);
        for (int n : {3, 4})
            datagen::WriteDataFile(m_Temp.Path(), datagen::WINDI_DATA_FILE, n, datagen::EncodeWinDiData({}));
        datagen::WriteDataFile(m_Temp.Path(), datagen::OBS_FILE, 2, datagen::EncodeObs(TestSet()));
        // Screen 106 has a size and no decorations. The box draws nothing of its own, so any pixel
        // that differs from the clear colour is text.
        datagen::ScreenLayout layout;
        layout.Size[0] = 280;
        layout.Size[1] = 80;
        datagen::WriteDataFile(m_Temp.Path(), datagen::FRAME_DATA_FILE, 106, datagen::EncodeScreen(layout));
        // Created after the data files are in place; its slots and texture buffers follow, and the
        // box needs them for its text.
        CreateObjManager(nullptr);
        g_pOM->InitObjSlotFont(QXKIND_FONT, 100);
        g_pOM->InitObjSlotObs2(QXKIND_OBS2, 600);
        g_pOM->CreateTSlotBuffer(256, 256, 256, 32);
        g_pOM->CreateTSlotBuffer(256, 256, 64, 32);
        g_pOM->CreateTSlotBuffer(256, 256, 16, 16);
        ORVClearRender();
        ORVRegDisable(GL_LIGHTING);
    }

    void TearDown() override
    {
        // The box goes before the slots, because its pieces use font objects that belong to them.
        m_pBox.reset();
        // The test framework runs TearDown even when an assertion ended SetUp early, and then
        // there may be no object manager.
        if (g_pOM != nullptr) {
            g_pOM->DestroyObjSlotFont();
            g_pOM->DestroyObjSlotObs2();
            g_pOM->ReleaseTSlotBuffers();
        }
        DestroyObjManager();
        ORVClearRender();
        // The roots are global, so they must not go on pointing at a directory that is removed
        // with the fixture.
        ORVSetRoots("", "");
        D3DOrvelTest::TearDown();
    }

    BackBufferImage Draw()
    {
        // Sets the view to the client size, so that box positions and the rectangles counted in
        // the test are the same pixels.
        LoadScreenView(m_pOrvel.get(), kClientWidth, kClientHeight);
        return DrawInterfaceTree(m_pOrvel.get(), *m_pBox);
    }

    TempDir m_Temp;
    std::unique_ptr<QXTalkBox> m_pBox;
};

TEST_F(TalkBoxPixelTest, KoreanTextShowsAsFarAsItIsRevealed)
{
    g_pOM->GetFontSystem()->SetColor(255, 255, 255);
    m_pBox = std::make_unique<QXTalkBox2>(kGreeting, 6, -1, 106, kBoxX, kBoxY, 260, 60, nullptr, nullptr, 62);
    const BackBufferImage empty = Draw();
    EXPECT_EQ(empty.CountOther(kBackground, RECT{0, 0, kClientWidth, kClientHeight}), 0) << "nothing typed yet";

    // Start, two ticks of pause, the line laid out, then three reveals: 18 pixels.
    for (int i = 0; i < 7; ++i)
        m_pBox->Process();
    // The seven ticks are 1 + 2 + 1 + 3, and three reveals of 6 pixels give the 18 below. A change
    // to the pause or the step moves both numbers.
    ASSERT_EQ(m_pBox->GetPieces().GetCount(), 1);
    const auto* pPiece = static_cast<const QXVFont2Obj*>(m_pBox->GetPieces().GetHead());
    ASSERT_EQ(pPiece->GetClipMax().x, 18);
    // Taken from the laid-out text and not written as numbers, since the size depends on the
    // rasterised font.
    const int nWidth = pPiece->GetFontObj()->nTextWidth;
    const int nHeight = pPiece->GetFontObj()->nTextHeight;
    // Keeps the checks meaningful: 18 pixels must be a small part of the line, and each fifth
    // measured later is at least 12 pixels wide.
    ASSERT_GT(nWidth, 60);
    const BackBufferImage partial = Draw();
    EXPECT_GT(partial.CountOther(kBackground, RECT{kTextX, kTextY, kTextX + 18, kTextY + nHeight}), 20);
    // The revealed strip runs from x 28 to 46. Counting starts at 48, which leaves two pixels for
    // a soft edge; the left side has the same margin, ending at 26.
    EXPECT_EQ(partial.CountOther(kBackground, RECT{kTextX + 20, 0, kClientWidth, kClientHeight}), 0);
    EXPECT_EQ(partial.CountOther(kBackground, RECT{0, 0, kTextX - 2, kClientHeight}), 0);

    int nTicks = 0;
    // Limited to about 100 ticks, so a box that never finishes typing fails the assertion below
    // and does not hang the test.
    while (!m_pBox->IsWaiting() && nTicks++ < 100)
        m_pBox->Process();
    ASSERT_TRUE(m_pBox->IsWaiting());
    const BackBufferImage full = Draw();
    // Every syllable shows: each fifth of the line has text pixels.
    for (int n = 0; n < 5; ++n) {
        // Multiplied before dividing, so rounding does not add up along the line: a width of 64
        // gives offsets 0, 12, 25, 38 and 51.
        const int nLeft = kTextX + n * nWidth / 5;
        EXPECT_GT(full.CountOther(kBackground, RECT{nLeft, kTextY, nLeft + nWidth / 5, kTextY + nHeight}), 10) << n;
    }
    // Nothing may show beyond the text's own width and height, again with two pixels of margin.
    EXPECT_EQ(full.CountOther(kBackground, RECT{kTextX + nWidth + 2, 0, kClientWidth, kClientHeight}), 0);
    EXPECT_EQ(full.CountOther(kBackground, RECT{0, kTextY + nHeight + 2, kClientWidth, kClientHeight}), 0);
}

}  // namespace
