#include "tools/datagen/lib/Demo/DemoBattleScreens.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <tuple>
#include <utility>

#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Demo/DemoBattle.h"
#include "tools/datagen/lib/Demo/DemoBattleText.h"
#include "tools/datagen/lib/Demo/DemoField.h"
#include "tools/datagen/lib/Demo/DemoLabels.h"
#include "tools/datagen/lib/Demo/DemoMenu.h"
#include "tools/datagen/lib/Demo/DemoNames.h"
#include "tools/datagen/lib/Demo/DemoScreens.h"
#include "tools/datagen/lib/Tables/ScreenLayout.h"

namespace datagen {

namespace {

// Pictures ("Bgr\%04d.bgr") and colour tables of these screens.
constexpr int kNameLabels = DEMO_LABEL_BATTLE + 10;  // to + 17, by the bars' order below
constexpr int kTPPicture = 710, kStonesPicture = 711, kBannerPicture = 712;
constexpr int kComboPictures = 713;       // 713 to 716, by the marks' order
constexpr int kApocalypsePictures = 770;  // 770 to 775, by the marks' steps
constexpr int kElementColors = 700;       // 700 to 706
constexpr int kBannerColors = 707;
constexpr int kDamageColors = 77, kRecoverColors = 76, kComboColors = 75;
constexpr std::uint32_t kLabelColor = 0xF0F0F0;
constexpr int kLabelPixels = 14;
constexpr std::int32_t kBarW = 110, kOtherBarH = 24, kActingBarH = 40;
// The window of the stones won, and its rows as the game places the numbers.
constexpr std::int32_t kStonesX = 200, kStonesY = 150, kStonesW = 240, kStonesH = 236;
constexpr std::int32_t kStoneRowY = 62, kStoneRowStep = 24, kStoneMarkX = 96;

void WriteScreen(const std::filesystem::path& a_Root, int a_nScreen, const ScreenLayout& a_Layout)
{
    WriteDataFile(a_Root, FRAME_DATA_FILE, a_nScreen, EncodeScreen(a_Layout));
}

// A gauge's screen: its offset, and the region the bar fills, whose right and bottom edges the
// screen keeps where others keep their size.
ScreenLayout GaugeLayout(std::int32_t a_nX, std::int32_t a_nY, std::int32_t a_nW, std::int32_t a_nH)
{
    ScreenLayout layout;
    layout.Pos[0] = a_nX;
    layout.Pos[1] = a_nY;
    layout.Size[0] = a_nX + a_nW;
    layout.Size[1] = a_nY + a_nH;
    layout.bRegion = true;
    return layout;
}

// The health bars along the bottom: the others' and, taller, the acting member's, whose HP the game
// writes 20 below its top, under the bar. The bar lies over the back and the member's name, a label,
// over the bar.
void WriteBars(const std::filesystem::path& a_Root, int a_nBackColors)
{
    struct Bar {
        int nChrID, nActing, nOther;
    };
    constexpr Bar kBars[] = {{0, 215, 177}, {1, 218, 179}, {2, 219, 181}, {3, 217, 178},
                             {4, 220, 182}, {5, 222, 184}, {6, 221, 183}, {20, 223, 185}};
    for (size_t i = 0; i < std::size(kBars); ++i) {
        const ScreenDecoration name =
            Label(a_Root, kNameLabels + static_cast<int>(i), DemoPartyName(kBars[i].nChrID), 4, 0, -2);
        for (const auto& [nScreen, nHeight] :
             {std::pair{kBars[i].nActing, kActingBarH}, {kBars[i].nOther, kOtherBarH}}) {
            ScreenLayout layout = GaugeLayout(0, DEMO_BAR_BOTTOM - nHeight, kBarW, std::min(nHeight, kOtherBarH) - 4);
            layout.Decorations = {Panel(a_nBackColors, 0, 0, kBarW, nHeight), name};
            WriteScreen(a_Root, nScreen, layout);
        }
    }
}

void WriteGaugeAndLists(const std::filesystem::path& a_Root, int a_nBackColors)
{
    // The TP gauge: its back lies behind the bar, which the game puts one step behind the screen.
    const auto [nTPW, nTPH] = WriteTextPicture(a_Root, kTPPicture, "TP", kLabelPixels, kLabelColor);
    ScreenLayout gauge = GaugeLayout(DEMO_TP_GAUGE_X, DEMO_TP_GAUGE_Y, DEMO_TP_GAUGE_W, DEMO_TP_GAUGE_H);
    gauge.Decorations = {Panel(a_nBackColors, -2, -2, DEMO_TP_GAUGE_W + 4, DEMO_TP_GAUGE_H + 4, 2),
                         PictureAt(kTPPicture, -nTPW - 4, (DEMO_TP_GAUGE_H - nTPH) / 2, 0)};
    WriteScreen(a_Root, 58, gauge);
    // The lists stand left of the middle; narrower than two command entries, so that those stack.
    ScreenLayout list;
    list.Pos[0] = DEMO_LIST_X;
    list.Pos[1] = DEMO_LIST_Y;
    list.Size[0] = 200;
    list.Size[1] = 240;
    WriteScreen(a_Root, 56, list);
}

// The stones won: a heading over the seven rows, each row's element in its colour beside the
// number the game writes.
void WriteStonesWindow(const std::filesystem::path& a_Root, int a_nBackColors)
{
    const auto [nHeadW, nHeadH] = WriteTextPicture(a_Root, kStonesPicture, "얻은 룬", 18, DEMO_VICTORY_COLOR);
    ScreenLayout window;
    window.Pos[0] = kStonesX;
    window.Pos[1] = kStonesY;
    window.Size[0] = kStonesW;
    window.Size[1] = kStonesH;
    window.Decorations = {Panel(a_nBackColors, 0, 0, kStonesW, kStonesH),
                          PictureAt(kStonesPicture, (kStonesW - nHeadW) / 2, (kStoneRowY - nHeadH) / 2, -1)};
    for (int e = 0; e < 7; ++e) {
        WriteColors(a_Root, kElementColors + e, DEMO_ELEMENT_COLORS[e]);
        window.Decorations.push_back(
            Panel(kElementColors + e, kStoneMarkX, kStoneRowY + kStoneRowStep * e + 1, 18, 14, -1));
    }
    WriteScreen(a_Root, 245, window);
}

// A digit of seven bars (a thin stroke with a flag for the 1) in its cell, with two clear columns
// on either side.
ScreenLayout DigitScreen(int a_nColors, int a_nDigit)
{
    // Segments a to g: top, upper right, lower right, bottom, lower left, upper left, middle; then
    // the 1's stroke and flag.
    static constexpr int kBars[9][4] = {{4, 0, 6, 2}, {10, 2, 2, 7}, {10, 11, 2, 7}, {4, 18, 6, 2}, {2, 11, 2, 7},
                                        {2, 2, 2, 7}, {4, 9, 6, 2},  {6, 0, 2, 20},  {4, 2, 2, 2}};
    static constexpr const char* kLit[10] = {"abcdef", "hi",     "abdeg", "abcdg",   "bcfg",
                                             "acdfg",  "acdefg", "abc",   "abcdefg", "abcdfg"};
    ScreenLayout digit;
    digit.Size[0] = DEMO_DIGIT_WIDTH;
    digit.Size[1] = DEMO_DIGIT_HEIGHT;
    for (const char* p = kLit[a_nDigit]; *p != '\0'; ++p) {
        const int* bar = kBars[*p - 'a'];
        digit.Decorations.push_back(Panel(a_nColors, bar[0], bar[1], bar[2], bar[3]));
    }
    return digit;
}

}  // namespace

void WriteDemoNumberScreens(const std::filesystem::path& a_Root)
{
    WriteColors(a_Root, kDamageColors, DEMO_DAMAGE_COLOR);
    WriteColors(a_Root, kRecoverColors, DEMO_RECOVER_COLOR);
    for (int d = 0; d <= 9; ++d) {
        WriteScreen(a_Root, 79 + d, DigitScreen(kRecoverColors, d));
        WriteScreen(a_Root, 89 + d, DigitScreen(kDamageColors, d));
    }
    WriteBlankScreen(a_Root, 99, 5 * DEMO_DIGIT_WIDTH + 2, DEMO_DIGIT_HEIGHT);
}

void WriteDemoComboScreens(const std::filesystem::path& a_Root)
{
    WriteColors(a_Root, kComboColors, 0x3C2A08);
    // Each mark: its words on a dark plate.
    const auto mark = [&a_Root](int a_nScreen, int a_nPicture, const char* a_pWords, std::uint32_t a_nColor) {
        const auto [nTextW, nTextH] = WriteTextPicture(a_Root, a_nPicture, a_pWords, 18, a_nColor);
        constexpr std::int32_t kMargin = 5;
        ScreenLayout layout;
        layout.Size[0] = nTextW + 2 * kMargin;
        layout.Size[1] = nTextH + 2 * kMargin;
        layout.Decorations = {Panel(kComboColors, 0, 0, layout.Size[0], layout.Size[1]),
                              PictureAt(a_nPicture, kMargin, kMargin, -1)};
        WriteScreen(a_Root, a_nScreen, layout);
    };
    const char* const comboWords[4] = {"콤보 1", "콤보 2", "콤보 3", "완벽!"};
    for (int i = 0; i < 4; ++i)
        mark(139 + i, kComboPictures + i, comboWords[i], DEMO_COMBO_COLOR);
    for (int nStep = 0; nStep < static_cast<int>(std::size(DEMO_APOCALYPSE_WORDS)); ++nStep)
        mark(DEMO_APOCALYPSE_SCREENS[nStep], kApocalypsePictures + nStep, DEMO_APOCALYPSE_WORDS[nStep],
             DEMO_APOCALYPSE_COLOR);
}

void WriteDemoBattleScreens(const std::filesystem::path& a_Root, int a_nBarBackColors, int a_nBackColors)
{
    WriteBars(a_Root, a_nBarBackColors);
    WriteGaugeAndLists(a_Root, a_nBackColors);
    WriteStonesWindow(a_Root, a_nBackColors);
    // The victory over the window of the stones, the game over in the middle.
    WriteTextMovie(a_Root, DEMO_VICTORY_MOVIE, "승리!", 56, DEMO_VICTORY_COLOR, DEMO_VICTORY_MOVIE_FRAMES, 40);
    WriteTextMovie(a_Root, DEMO_GAME_OVER_MOVIE, "게임 오버", 48, DEMO_GAME_OVER_COLOR, DEMO_GAME_OVER_MOVIE_FRAMES,
                   120);
}

void WriteDemoBannerScreens(const std::filesystem::path& a_Root)
{
    WriteColors(a_Root, kBannerColors, 0x401018);
    const auto [nTextW, nTextH] = WriteTextPicture(a_Root, kBannerPicture, "적이 나타났다!", 32, 0xFFFFFF);
    for (const auto& [nScreen, nWidth, nHeight] :
         {std::tuple{DEMO_BANNER_SCREEN_SMALL, 640, 480}, std::tuple{DEMO_BANNER_SCREEN, 800, 600}}) {
        // The field places the banner's frame at the screen's corner: the band lies across the
        // middle within it, clear of the compass in the top right-hand corner.
        constexpr std::int32_t kBandH = 80;
        const std::int32_t nBandY = (nHeight - kBandH) / 2;
        ScreenLayout banner;
        banner.Size[0] = nWidth;
        banner.Size[1] = nHeight;
        ScreenDecoration sound;
        sound.nKind = SCREEN_SOUND;
        sound.nResource = DEMO_ENCOUNTER_SOUND;
        sound.nSecond = 1;
        banner.Decorations = {Panel(kBannerColors, 0, nBandY, nWidth, kBandH),
                              PictureAt(kBannerPicture, (nWidth - nTextW) / 2, nBandY + (kBandH - nTextH) / 2, -1),
                              sound};
        WriteScreen(a_Root, nScreen, banner);
    }
}

}  // namespace datagen
