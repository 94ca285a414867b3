// Every label the demo data set writes, drawn from its picture file by the game's own screen
// drawing (frames under the window system in the game's view, through the Direct3D driver) on the
// smallest and the largest screen the setup offers, and read back: the label shows the glyphs of its
// text as the game's font has them, every glyph pixel in the label's colour and every counter of a
// glyph - a hole it encloses, a gap of one or two pixels between two of its strokes - visibly in
// none.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Engine/Text/QXFontSystem.h"
#include "QXAlpha/Engine/UI/QXFrame.h"
#include "QXAlpha/Engine/View/QXWorld.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "QXAlpha/Kernel/System/QXWindowSystem.h"
#include "orvel/Files/ORVFile.h"
#include "orvel/Queue/ORVRender.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "platform/win32/Win32Text.h"
#include "tests/support/DriverTestSupport.h"
#include "tests/support/TempDir.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Demo/DemoLabels.h"
#include "tools/datagen/lib/Demo/DemoScreens.h"
#include "tools/datagen/lib/Demo/DemoTitle.h"
#include "tools/datagen/lib/Tables/ScreenWriter.h"

namespace {

// The sheet of labels, in the screen's top-left corner.
constexpr int kSheetWidth = 640;
constexpr int kSheetHeight = 480;
// A cell of the sheet the labels are drawn on: a panel of the title's button colour with the label
// picture at (kPictureX, kPictureY) in it.
constexpr int kCellWidth = 160;
constexpr int kCellHeight = 26;
constexpr int kPictureX = 6;
constexpr int kPictureY = 4;
// Screens and a colour table of the test's own, beyond the demo set's numbers.
constexpr int kFirstScreen = 9000;
constexpr int kPanelColors = 9000;
// How far from the picture's corner the glyphs may stand.
constexpr int kMaxShift = 3;
// A counter: a background pixel with a stroke at most this far on both sides along its row or its
// column, or one the glyphs enclose.
constexpr int kCounterReach = 2;

// The pixels a text's glyphs set, as the game's font draws them: a line of the set's height.
struct GlyphMask {
    int nWidth = 0;
    int nHeight = 0;
    std::vector<std::uint8_t> Bits;

    bool At(int a_nX, int a_nY) const
    {
        return a_nX >= 0 && a_nY >= 0 && a_nX < nWidth && a_nY < nHeight &&
               Bits[static_cast<size_t>(a_nY) * static_cast<size_t>(nWidth) + a_nX] != 0;
    }
};

GlyphMask MaskOf(QXFontSet& a_rSet, const std::string& a_strCp949)
{
    GlyphMask mask;
    mask.nWidth = a_rSet.GetTextWidth(a_strCp949.c_str());
    mask.nHeight = a_rSet.GetLineHeight();
    std::vector<std::uint32_t> pixels(static_cast<size_t>(mask.nWidth) * static_cast<size_t>(mask.nHeight), 0);
    std::int32_t nPen = 0;
    for (const char* p = a_strCp949.c_str(); *p != '\0';)
        p += a_rSet.DrawChar(0, 0, p, &nPen, pixels.data(), mask.nWidth);
    mask.Bits.resize(pixels.size());
    std::transform(pixels.begin(), pixels.end(), mask.Bits.begin(), [](std::uint32_t a_n) { return a_n != 0; });
    return mask;
}

// The background pixels of the mask that are counters.
std::vector<std::pair<int, int>> Counters(const GlyphMask& a_rMask)
{
    const int w = a_rMask.nWidth, h = a_rMask.nHeight;
    // Background reached from outside the line is not enclosed.
    std::vector<std::uint8_t> outside(static_cast<size_t>(w + 2) * static_cast<size_t>(h + 2), 0);
    const auto index = [w](int a_nX, int a_nY) { return static_cast<size_t>(a_nY + 1) * (w + 2) + (a_nX + 1); };
    std::vector<std::pair<int, int>> stack = {{-1, -1}};
    outside[index(-1, -1)] = 1;
    while (!stack.empty()) {
        const auto [x, y] = stack.back();
        stack.pop_back();
        for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
            const int nx = x + dx, ny = y + dy;
            if (nx < -1 || ny < -1 || nx > w || ny > h || outside[index(nx, ny)] != 0 || a_rMask.At(nx, ny))
                continue;
            outside[index(nx, ny)] = 1;
            stack.emplace_back(nx, ny);
        }
    }
    const auto strokeWithin = [&a_rMask](int a_nX, int a_nY, int a_nDx, int a_nDy) {
        for (int d = 1; d <= kCounterReach; ++d)
            if (a_rMask.At(a_nX + d * a_nDx, a_nY + d * a_nDy))
                return true;
        return false;
    };
    std::vector<std::pair<int, int>> counters;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (a_rMask.At(x, y))
                continue;
            const bool bEnclosed = outside[index(x, y)] == 0;
            const bool bBetweenInRow = strokeWithin(x, y, -1, 0) && strokeWithin(x, y, 1, 0);
            const bool bBetweenInColumn = strokeWithin(x, y, 0, -1) && strokeWithin(x, y, 0, 1);
            if (bEnclosed || bBetweenInRow || bBetweenInColumn)
                counters.emplace_back(x, y);
        }
    }
    return counters;
}

bool InTextColor(std::uint32_t a_dwPixel)
{
    return ColorNear(a_dwPixel,
                     0xFF000000u | static_cast<std::uint32_t>(datagen::DEMO_LABEL_COLOR[0]) << 16 |
                         static_cast<std::uint32_t>(datagen::DEMO_LABEL_COLOR[1]) << 8 | datagen::DEMO_LABEL_COLOR[2],
                     16);
}

// Far enough from the text's colour, in one channel at least, that the eye tells them apart.
bool VisiblyNotTextColor(std::uint32_t a_dwPixel)
{
    for (int c = 0; c < 3; ++c) {
        const int nShown = static_cast<int>((a_dwPixel >> (16 - 8 * c)) & 0xFF);
        if (std::abs(nShown - datagen::DEMO_LABEL_COLOR[static_cast<size_t>(c)]) >= 96)
            return true;
    }
    return false;
}

struct TMode {
    int nWidth;
    int nHeight;
};

class DemoLabelsPixelTest : public D3DOrvelTest, public ::testing::WithParamInterface<TMode> {
protected:
    DemoLabelsPixelTest() : D3DOrvelTest(GetParam().nWidth, GetParam().nHeight) {}

    // The demo data set, written once per process, and the labels it wrote.
    static const std::filesystem::path& Root()
    {
        static const TempDir s_Root;
        static const bool s_bWritten = [] {
            datagen::WriteDemoData(s_Root.Path());
            return true;
        }();
        (void)s_bWritten;
        return s_Root.Path();
    }

    void SetUp() override
    {
        D3DOrvelTest::SetUp();
        ASSERT_NE(MakeOrvel(16, &gOrvel), nullptr);
        ORVSetRoots("", (Root().string() + "/").c_str());
        g_CreateInfo.m_nWidth = GetParam().nWidth;
        g_CreateInfo.m_nHeight = GetParam().nHeight;
        CreateObjManager(nullptr);
        g_pOM->InitObjSlotBgr(QXKIND_BGR, 100);
        ORVClearRender();
        m_pWorld = std::make_unique<QXWorld>();
        m_pWorld->InitRenderState();
        m_pWindowSystem = std::make_unique<QXWindowSystem>();
        g_pWindowSystem = m_pWindowSystem.get();
    }

    void TearDown() override
    {
        if (m_pWindowSystem != nullptr)
            m_pWindowSystem->DeleteChildren();
        g_pWindowSystem = nullptr;
        m_pWindowSystem.reset();
        m_pWorld.reset();
        if (g_pOM != nullptr)
            g_pOM->DestroyObjSlotBgr();
        DestroyObjManager();
        ORVClearRender();
        ORVSetRoots("", "");
        D3DOrvelTest::TearDown();
    }

    // The pictures, each on a screen of its own as the game draws a screen's decorations: picture i
    // of a_Pictures in the cell at CellCorner(i), its corner at (kPictureX, kPictureY) in the cell.
    BackBufferImage DrawSheet(const std::vector<int>& a_Pictures)
    {
        datagen::WriteColors(Root(), kPanelColors, datagen::DEMO_TITLE_BUTTON);
        for (size_t i = 0; i < a_Pictures.size(); ++i) {
            datagen::ScreenLayout layout;
            layout.Size[0] = kCellWidth;
            layout.Size[1] = kCellHeight;
            layout.Decorations = {datagen::Panel(kPanelColors, 0, 0, kCellWidth, kCellHeight),
                                  datagen::PictureAt(a_Pictures[i], kPictureX, kPictureY, -1)};
            const int nScreen = kFirstScreen + static_cast<int>(i);
            datagen::WriteDataFile(Root(), datagen::FRAME_DATA_FILE, nScreen, datagen::EncodeScreen(layout));
            const auto [nX, nY] = CellCorner(i);
            new QXFrame(nX, nY, nScreen, m_pWindowSystem.get(), 45);  // owned by the window system
        }
        m_pOrvel->orvClearColor(0, 0, 0, 1);
        m_pOrvel->orvClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        ORVClearRender();
        m_pWorld->Apply();
        m_pWindowSystem->TransformTree();
        m_pWindowSystem->RenderTree();
        ORVRender(m_pOrvel.get());
        BackBufferImage image;
        EXPECT_TRUE(ReadBackBuffer(m_pOrvel.get(), &image));
        m_pWindowSystem->DeleteChildren();
        return image;
    }

    static constexpr size_t kCellsPerRow = kSheetWidth / kCellWidth;
    static constexpr size_t kCellsPerSheet = kCellsPerRow * (kSheetHeight / kCellHeight);

    static std::pair<int, int> CellCorner(size_t a_nCell)
    {
        return {static_cast<int>(a_nCell % kCellsPerRow) * kCellWidth,
                static_cast<int>(a_nCell / kCellsPerRow) * kCellHeight};
    }

    std::unique_ptr<QXWorld> m_pWorld;
    std::unique_ptr<QXWindowSystem> m_pWindowSystem;
};

// Where the glyphs stand on the screen: the shift from the picture's corner that shows the most of
// their pixels in the text's colour.
std::pair<int, int> GlyphsCorner(const BackBufferImage& a_rImage, const GlyphMask& a_rMask, int a_nX, int a_nY)
{
    std::pair<int, int> best{a_nX, a_nY};
    int nBest = -1;
    for (int dy = -kMaxShift; dy <= kMaxShift; ++dy) {
        for (int dx = -kMaxShift; dx <= kMaxShift; ++dx) {
            int nShown = 0;
            for (int y = 0; y < a_rMask.nHeight; ++y)
                for (int x = 0; x < a_rMask.nWidth; ++x)
                    nShown += a_rMask.At(x, y) && InTextColor(a_rImage.At(a_nX + dx + x, a_nY + dy + y)) ? 1 : 0;
            if (nShown > nBest) {
                nBest = nShown;
                best = {a_nX + dx, a_nY + dy};
            }
        }
    }
    return best;
}

TEST_P(DemoLabelsPixelTest, EveryLabelShowsEachGlyphPixelInItsColourAndEachCounterInNone)
{
    const std::map<int, std::string> labels = datagen::WrittenDemoLabels();
    ASSERT_GT(labels.size(), 40u);

    QXFontSet& set = *g_pOM->GetFontSystem()->GetFontSet(0);
    std::vector<std::pair<int, std::string>> all(labels.begin(), labels.end());
    size_t nCounters = 0;
    for (size_t nFirst = 0; nFirst < all.size(); nFirst += kCellsPerSheet) {
        const size_t nCount = std::min(kCellsPerSheet, all.size() - nFirst);
        std::vector<int> pictures;
        for (size_t i = 0; i < nCount; ++i)
            pictures.push_back(all[nFirst + i].first);
        const BackBufferImage image = DrawSheet(pictures);
        ASSERT_EQ(image.nWidth, GetParam().nWidth);
        for (size_t i = 0; i < nCount; ++i) {
            const auto& [nPicture, strText] = all[nFirst + i];
            SCOPED_TRACE(std::to_string(nPicture) + " \"" + strText + "\"");
            const GlyphMask mask = MaskOf(set, Utf8ToCp949(strText));
            const auto [nCellX, nCellY] = CellCorner(i);
            const auto [nX, nY] = GlyphsCorner(image, mask, nCellX + kPictureX, nCellY + kPictureY);
            int nMissing = 0, nGlyph = 0;
            for (int y = 0; y < mask.nHeight; ++y) {
                for (int x = 0; x < mask.nWidth; ++x) {
                    if (!mask.At(x, y))
                        continue;
                    ++nGlyph;
                    nMissing += InTextColor(image.At(nX + x, nY + y)) ? 0 : 1;
                }
            }
            ASSERT_GT(nGlyph, 0);
            EXPECT_EQ(nMissing, 0) << "glyph pixels not in the label's colour, of " << nGlyph;
            std::string strFilled;
            const std::vector<std::pair<int, int>> counters = Counters(mask);
            nCounters += counters.size();
            for (const auto& [x, y] : counters) {
                if (!VisiblyNotTextColor(image.At(nX + x, nY + y)))
                    strFilled += " (" + std::to_string(x) + ", " + std::to_string(y) + ")";
            }
            EXPECT_EQ(strFilled, "") << "counter pixels shown in the label's colour, of " << counters.size();
        }
    }
    EXPECT_GT(nCounters, 1000u) << "the texts have counters to look at";
}

INSTANTIATE_TEST_SUITE_P(Modes, DemoLabelsPixelTest, ::testing::Values(TMode{640, 480}, TMode{1920, 1080}),
                         [](const ::testing::TestParamInfo<TMode>& a_rInfo) {
                             return std::to_string(a_rInfo.param.nWidth) + "x" + std::to_string(a_rInfo.param.nHeight);
                         });

}  // namespace
