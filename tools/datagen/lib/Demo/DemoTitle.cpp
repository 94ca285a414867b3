#include "tools/datagen/lib/Demo/DemoTitle.h"

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Base/PackWriter.h"
#include "tools/datagen/lib/Demo/DemoScreens.h"
#include "tools/datagen/lib/Media/MovieWriter.h"
#include "tools/datagen/lib/Media/SoundResourceWriter.h"
#include "tools/datagen/lib/Media/SoundWriter.h"
#include "tools/datagen/lib/Tables/ScreenLayout.h"

namespace datagen {

namespace {

// Colour tables of the title: one uniform colour each, the curtain black.
constexpr int kBoardColors = 20, kBandColors = 21, kButtonColors = 22, kHoverColors = 23, kListColors = 24,
              kRowColors = 25, kRowHoverColors = 26, kCurtainColors = 8;

// The back board: the whole screen, with a lighter band where a title picture would stand.
void WriteBackBoard(const std::filesystem::path& a_Root, int a_nScreen, std::int32_t a_nWidth, std::int32_t a_nHeight)
{
    ScreenLayout layout;
    layout.Size[0] = a_nWidth;
    layout.Size[1] = a_nHeight;
    layout.Decorations = {Panel(kBoardColors, 0, 0, a_nWidth, a_nHeight),
                          Panel(kBandColors, 0, a_nHeight / 4, a_nWidth, a_nHeight / 6, -1)};
    WriteDataFile(a_Root, FRAME_DATA_FILE, a_nScreen, EncodeScreen(layout));
}

void WriteMovieFile(const std::filesystem::path& a_Root, int a_nID, int a_nSeconds,
                    const std::vector<std::uint32_t>& a_Colors, double a_fToneHz)
{
    MovieDesc desc;
    desc.nWidth = 320;
    desc.nHeight = 240;
    desc.nFrameRate = 10;
    desc.nFrames = 10 * a_nSeconds;
    desc.fToneHz = a_fToneHz;
    char szName[32];
    std::snprintf(szName, sizeof(szName), "Mov/%04d.BMC", a_nID);
    WriteFileBytes(a_Root / szName, MakeMovie(desc, ColorPerSecond(a_Colors, desc.nFrameRate)));
}

std::vector<std::uint8_t> SoundResource(const std::vector<std::uint8_t>& a_Data)
{
    return MakeSoundResource(0, 0, std::array<std::uint8_t, 40>{}, a_Data);
}

}  // namespace

void WriteDemoSlotScreens(const std::filesystem::path& a_Root)
{
    WriteColors(a_Root, kButtonColors, DEMO_TITLE_BUTTON);
    WriteColors(a_Root, kHoverColors, DEMO_TITLE_BUTTON_HOVER);
    WriteColors(a_Root, kListColors, DEMO_SLOT_LIST);
    WriteColors(a_Root, kRowColors, DEMO_SLOT_ROW);
    WriteColors(a_Root, kRowHoverColors, DEMO_SLOT_ROW_HOVER);
    // The load list (also the title's) and the save list, their rows, and the box that asks.
    WritePanelScreen(a_Root, 109, kListColors, 250, 405);
    WritePanelScreen(a_Root, 112, kListColors, 250, 405);
    WritePanelScreen(a_Root, 113, kRowHoverColors, DEMO_SLOT_ROW_WIDTH, DEMO_SLOT_ROW_HEIGHT, false);
    WritePanelScreen(a_Root, 114, kRowColors, DEMO_SLOT_ROW_WIDTH, DEMO_SLOT_ROW_HEIGHT);
    WritePanelScreen(a_Root, 115, kListColors, 180, 80);
    WritePanelScreen(a_Root, 116, kHoverColors, 60, 22, false);
    WritePanelScreen(a_Root, 117, kButtonColors, 60, 22);
    WritePanelScreen(a_Root, 118, kHoverColors, 60, 22, false);
    WritePanelScreen(a_Root, 119, kButtonColors, 60, 22);
    // The sound options: the panel, and on each row track (the row screen, lighter under the
    // pointer) a marker in front of it.
    WritePanelScreen(a_Root, 130, kListColors, 250, 200);
    WritePanelScreen(a_Root, 132, kRowHoverColors, DEMO_SLOT_ROW_WIDTH, DEMO_SLOT_ROW_HEIGHT, false);
    ScreenLayout marker;
    marker.Size[0] = DEMO_SOUND_MARKER_WIDTH;
    marker.Size[1] = DEMO_SLOT_ROW_HEIGHT;
    marker.bRegion = false;
    marker.Decorations = {Panel(kHoverColors, 0, 0, DEMO_SOUND_MARKER_WIDTH, DEMO_SLOT_ROW_HEIGHT, -1)};
    WriteDataFile(a_Root, FRAME_DATA_FILE, 131, EncodeScreen(marker));
}

void WriteDemoTitle(const std::filesystem::path& a_Root)
{
    WriteColors(a_Root, kBoardColors, DEMO_TITLE_BOARD);
    WriteColors(a_Root, kBandColors, 0x2E4470);
    WriteColors(a_Root, kCurtainColors, 0x000000);

    WriteBackBoard(a_Root, 209, 640, 480);
    WriteBackBoard(a_Root, 210, 800, 600);
    // Start Game, Load, Continue and Exit: the normal screen, then the hover screen before it.
    for (int nScreen = 224; nScreen <= 231; nScreen += 2) {
        WritePanelScreen(a_Root, nScreen, kHoverColors, DEMO_TITLE_BUTTON_WIDTH, DEMO_TITLE_BUTTON_HEIGHT, false);
        WritePanelScreen(a_Root, nScreen + 1, kButtonColors, DEMO_TITLE_BUTTON_WIDTH, DEMO_TITLE_BUTTON_HEIGHT);
    }
    WriteDemoSlotScreens(a_Root);

    // The logo (movie 23) and the opening (movie 10), each with a tone of its own.
    WriteMovieFile(a_Root, 23, 2, {0x101010, 0xC0A060}, 330.0);
    WriteMovieFile(a_Root, 10, 4, {0x203060, 0x305090, 0x5070B0, 0x203060}, 220.0);

    constexpr int kRate = 22050;
    WriteFileBytes(a_Root / "SMD/0017.smd",
                   SoundResource(MakeMp3(MakeTone(kRate * 4, 1, kRate, 196.0, 0.25), 1, kRate)));
    WriteDemoClickSound(a_Root);
}

void WriteDemoClickSound(const std::filesystem::path& a_Root)
{
    constexpr int kRate = 22050;
    WriteFileBytes(a_Root / "SED/0538.sed",
                   SoundResource(MakeWav(MakeTone(kRate / 20, 1, kRate, 880.0, 0.4), 1, kRate)));
}

}  // namespace datagen
