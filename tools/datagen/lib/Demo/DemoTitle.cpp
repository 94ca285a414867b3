#include "tools/datagen/lib/Demo/DemoTitle.h"

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Base/PackWriter.h"
#include "tools/datagen/lib/Demo/DemoLabels.h"
#include "tools/datagen/lib/Demo/DemoScreens.h"
#include "tools/datagen/lib/Media/MovieWriter.h"
#include "tools/datagen/lib/Media/SoundResourceWriter.h"
#include "tools/datagen/lib/Media/SoundWriter.h"
#include "tools/datagen/lib/Tables/ScreenLayout.h"

namespace datagen {

namespace {

// Colour tables of the title: one uniform colour each, the curtain black.
constexpr int kBoardColors = 20, kBandColors = 21, kButtonColors = 22, kHoverColors = 23, kListColors = 24,
              kRowColors = 25, kRowHoverColors = 26, kTrackColors = 28, kBoxColors = 29, kBoxEdgeColors = 9,
              kCurtainColors = 8;
// Labels of the slot lists, the box and the sound options, after the title's four buttons.
constexpr int kLoadLabel = DEMO_LABEL_TITLE + 4, kSaveLabel = DEMO_LABEL_TITLE + 5, kAutoLabel = DEMO_LABEL_TITLE + 6,
              kSlotsLabel = DEMO_LABEL_TITLE + 7, kAskLabel = DEMO_LABEL_TITLE + 8, kYesLabel = DEMO_LABEL_TITLE + 9,
              kNoLabel = DEMO_LABEL_TITLE + 10, kSoundLabel = DEMO_LABEL_TITLE + 11,
              kTrackLabels = DEMO_LABEL_TITLE + 12;  // to + 14
constexpr int kBandLabel = DEMO_LABEL_TITLE + 15;
// The sound screen: the rows of its tracks (the marker stands at the volume plus kKnobBase) and
// where a track's label starts.
constexpr std::int32_t kTrackRows[3] = {68, 93, 118};
constexpr std::int32_t kKnobBase = 100;
constexpr std::int32_t kTrackLabelX = 26;
constexpr std::int32_t kGrooveHeight = 8;

// The back board: the whole layout, and further on every side for a screen larger than the layout
// (which stands in its middle), with the game's name on a lighter band across it where a title
// picture would stand. Blended panels are drawn from the far to the near by the depth of their
// corners, and a corner thousands of pixels above the screen reads a little nearer than it is (the
// interface's half turn is a float's pi): the board's main panel keeps its corner at the layout's
// top, behind the band, and a panel of its own covers what lies above.
void WriteBackBoard(const std::filesystem::path& a_Root, int a_nScreen, std::int32_t a_nWidth, std::int32_t a_nHeight)
{
    constexpr std::int32_t kReach = 4096;
    ScreenLayout layout;
    layout.Size[0] = a_nWidth;
    layout.Size[1] = a_nHeight;
    layout.Decorations = {
        Panel(kBoardColors, -kReach, 0, 2 * kReach, kReach), Panel(kBoardColors, -kReach, -kReach, 2 * kReach, kReach),
        Panel(kBandColors, -kReach, a_nHeight / 4, 2 * kReach, a_nHeight / 6, -1),
        CentredLabel(a_Root, kBandLabel, "케스타 루넬", a_nWidth / 2, a_nHeight / 4 + a_nHeight / 12, -2)};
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

// A slot list: its title, the labels over the automatic save's place and the other slots', and
// with a_bRows a panel at each of the eleven slots' places, on which the save list's rows stand.
// The load list has none: it lists the slots that hold a save, and leaves a gap at the others.
void WriteSlotList(const std::filesystem::path& a_Root, int a_nScreen, int a_nLabel, const char* a_szTitle,
                   bool a_bRows)
{
    ScreenLayout layout;
    layout.Size[0] = 250;
    layout.Size[1] = 405;
    layout.bRegion = true;
    layout.Decorations = {Panel(kListColors, 0, 0, 250, 405), CentredLabel(a_Root, a_nLabel, a_szTitle, 125, 24, -1),
                          Label(a_Root, kAutoLabel, "자동 저장", 25, 50, -1),
                          Label(a_Root, kSlotsLabel, "기록", 25, 98, -1)};
    for (std::int32_t nSlot = 0; a_bRows && nSlot < 11; ++nSlot) {
        const std::int32_t nY = nSlot == 0 ? 72 : 120 + 25 * (nSlot - 1);
        layout.Decorations.push_back(Panel(kRowColors, 25, nY, DEMO_SLOT_ROW_WIDTH, DEMO_SLOT_ROW_HEIGHT, -1));
    }
    WriteDataFile(a_Root, FRAME_DATA_FILE, a_nScreen, EncodeScreen(layout));
}

// The sound options: a track a row for music, effects and voices, each its label on the left and
// its groove where the knob slides from a volume of 0 to 100; under the pointer a frame around the
// track; the knob.
void WriteSoundScreens(const std::filesystem::path& a_Root)
{
    ScreenLayout panel;
    panel.Size[0] = 250;
    panel.Size[1] = 200;
    panel.Decorations = {Panel(kListColors, 0, 0, 250, 200),
                         CentredLabel(a_Root, kSoundLabel, "소리 설정", 125, 32, -1)};
    const char* const labels[3] = {"음악", "효과음", "음성"};
    for (int nRow = 0; nRow < 3; ++nRow) {
        const std::int32_t nY = kTrackRows[nRow];
        panel.Decorations.push_back(Label(a_Root, kTrackLabels + nRow, labels[nRow], kTrackLabelX,
                                          nY + (DEMO_SLOT_ROW_HEIGHT - DemoLabelSize(labels[nRow]).nHeight) / 2, -1));
        panel.Decorations.push_back(Panel(kTrackColors, kKnobBase, nY + (DEMO_SLOT_ROW_HEIGHT - kGrooveHeight) / 2,
                                          100 + DEMO_SOUND_MARKER_WIDTH, kGrooveHeight, -1));
    }
    WriteDataFile(a_Root, FRAME_DATA_FILE, 130, EncodeScreen(panel));
    // The track under the pointer: a frame just inside its hit area.
    ScreenLayout hover;
    hover.Size[0] = DEMO_SLOT_ROW_WIDTH;
    hover.Size[1] = DEMO_SLOT_ROW_HEIGHT;
    hover.Decorations = {Panel(kRowHoverColors, 0, 0, DEMO_SLOT_ROW_WIDTH, 1),
                         Panel(kRowHoverColors, 0, DEMO_SLOT_ROW_HEIGHT - 1, DEMO_SLOT_ROW_WIDTH, 1),
                         Panel(kRowHoverColors, 0, 0, 1, DEMO_SLOT_ROW_HEIGHT),
                         Panel(kRowHoverColors, DEMO_SLOT_ROW_WIDTH - 1, 0, 1, DEMO_SLOT_ROW_HEIGHT)};
    WriteDataFile(a_Root, FRAME_DATA_FILE, 132, EncodeScreen(hover));
    ScreenLayout marker;
    marker.Size[0] = DEMO_SOUND_MARKER_WIDTH;
    marker.Size[1] = DEMO_SLOT_ROW_HEIGHT;
    marker.Decorations = {Panel(kHoverColors, 0, 0, DEMO_SOUND_MARKER_WIDTH, DEMO_SLOT_ROW_HEIGHT, -1)};
    WriteDataFile(a_Root, FRAME_DATA_FILE, 131, EncodeScreen(marker));
}

}  // namespace

void WriteDemoSlotScreens(const std::filesystem::path& a_Root)
{
    WriteColors(a_Root, kButtonColors, DEMO_TITLE_BUTTON);
    WriteColors(a_Root, kHoverColors, DEMO_TITLE_BUTTON_HOVER);
    WriteColors(a_Root, kListColors, DEMO_SLOT_LIST);
    WriteColors(a_Root, kRowColors, DEMO_SLOT_ROW);
    WriteColors(a_Root, kRowHoverColors, DEMO_SLOT_ROW_HOVER);
    WriteColors(a_Root, kTrackColors, DEMO_SOUND_TRACK);
    WriteColors(a_Root, kBoxColors, DEMO_SLOT_BOX);
    WriteColors(a_Root, kBoxEdgeColors, DEMO_SLOT_BOX_EDGE);
    WriteSlotList(a_Root, 109, kLoadLabel, "불러오기", false);
    WriteSlotList(a_Root, 112, kSaveLabel, "저장하기", true);
    WritePanelScreen(a_Root, 113, kRowHoverColors, DEMO_SLOT_ROW_WIDTH, DEMO_SLOT_ROW_HEIGHT, false);
    WriteBlankScreen(a_Root, 114, DEMO_SLOT_ROW_WIDTH, DEMO_SLOT_ROW_HEIGHT, true);
    // The box that asks: an edge around its panel and its question over the yes and no buttons.
    ScreenLayout box;
    box.Size[0] = 180;
    box.Size[1] = 80;
    box.bRegion = true;
    // Every piece a step or more in front of the box's own depth, which the title puts barely in
    // front of its list's rows.
    box.Decorations = {Panel(kBoxEdgeColors, 0, 0, 180, 80, -1), Panel(kBoxColors, 2, 2, 176, 76, -2),
                       CentredLabel(a_Root, kAskLabel, "이대로 할까요?", 90, 26, -3)};
    WriteDataFile(a_Root, FRAME_DATA_FILE, 115, EncodeScreen(box));
    WriteLabelledPanelScreen(a_Root, 116, kHoverColors, 60, 22, kYesLabel, "예", false);
    WriteLabelledPanelScreen(a_Root, 117, kButtonColors, 60, 22, kYesLabel, "예");
    WriteLabelledPanelScreen(a_Root, 118, kHoverColors, 60, 22, kNoLabel, "아니오", false);
    WriteLabelledPanelScreen(a_Root, 119, kButtonColors, 60, 22, kNoLabel, "아니오");
    // The field's choice box (a talk's choice, a Singi's children): its question above it, the
    // box, its items and the item under the pointer.
    WritePanelScreen(a_Root, 102, kBoxColors, 200, 40, false);
    WritePanelScreen(a_Root, 103, kBoxColors, 240, 120);
    WritePanelScreen(a_Root, 107, kButtonColors, 200, 22);
    WritePanelScreen(a_Root, 108, kHoverColors, 200, 22, false);
    WriteSoundScreens(a_Root);
}

void WriteDemoTitle(const std::filesystem::path& a_Root)
{
    WriteColors(a_Root, kBoardColors, DEMO_TITLE_BOARD);
    WriteColors(a_Root, kBandColors, 0x2E4470);
    WriteColors(a_Root, kCurtainColors, 0x000000);

    WriteBackBoard(a_Root, 209, 640, 480);
    WriteBackBoard(a_Root, 210, 800, 600);
    // Start Game, Load, Continue and Exit: the normal screen, then the hover screen before it, both
    // with the button's label.
    for (int nButton = 0; nButton < 4; ++nButton) {
        const int nScreen = 224 + 2 * nButton;
        const int nLabel = DEMO_LABEL_TITLE + nButton;
        WriteLabelledPanelScreen(a_Root, nScreen, kHoverColors, DEMO_TITLE_BUTTON_WIDTH, DEMO_TITLE_BUTTON_HEIGHT,
                                 nLabel, DEMO_TITLE_BUTTON_LABELS[nButton], false);
        WriteLabelledPanelScreen(a_Root, nScreen + 1, kButtonColors, DEMO_TITLE_BUTTON_WIDTH, DEMO_TITLE_BUTTON_HEIGHT,
                                 nLabel, DEMO_TITLE_BUTTON_LABELS[nButton]);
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
