#include "tools/datagen/lib/Demo/DemoField.h"

#include "platform/win32/Win32Text.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Demo/DemoRoom.h"
#include "tools/datagen/lib/Demo/DemoTitle.h"
#include "tools/datagen/lib/Field/FieldWriter.h"
#include "tools/datagen/lib/Media/SoundResourceWriter.h"
#include "tools/datagen/lib/Media/SoundWriter.h"
#include "tools/datagen/lib/Field/PlayBookWriter.h"
#include "tools/datagen/lib/Tables/PlanWriter.h"
#include "tools/datagen/lib/Tables/ScreenLayout.h"
#include "tools/datagen/lib/Tables/ScreenWriter.h"

namespace datagen {

FieldDesc DemoFieldDesc()
{
    FieldDesc field;
    field.nLevelID = DEMO_ROOM_MAP;
    field.nPlayBookID = DEMO_PLAY_BOOK;
    field.nEncounterFreq = 5;  // no encounters
    field.strName = "Demo Room";
    field.fNear = 1;
    field.fFar = 2000;

    FieldLight light;
    light.nID = 1;
    light.fNear = 100;
    light.fFar = 500;
    light.Position = {0, 0, 120, 1};
    field.Lights.push_back(light);

    // The party's field player (character 0) stands in the middle of the room.
    FieldActor player;
    player.nActorID = 1;
    player.nCharID = 0;
    field.Actors.push_back(player);

    FieldObject compass;
    compass.nID = 1;
    compass.nKind = 4;
    compass.Pos = {150, 150, 0};
    field.Objects.push_back(compass);

    // One camera zone over the whole room: the eye stays inside, 100 units from the player.
    const float fHalf = DEMO_ROOM_HALF - 20;
    FieldCCTV cctv;
    cctv.Camera = {0, -fHalf, 120};
    cctv.Corner = FieldBox({-fHalf, -fHalf, 60}, {fHalf, fHalf, DEMO_ROOM_HEIGHT - 10});
    cctv.nCornerScale = 10;
    cctv.nWordA = 2;
    field.CCTVs.push_back(cctv);

    field.Plans = AssemblePlans("plan 0\n");
    return field;
}

void WriteDemoField(const std::filesystem::path& a_Root)
{
    WriteDataFile(a_Root, FIELD_FILE, DEMO_FIELD, EncodeField(DemoFieldDesc()));
    const std::vector<std::uint8_t> wave = MakeWav(MakeTone(2205, 1, 22050, 330.0, 0.3), 1, 22050);
    for (const int nSound : {DEMO_FIELD_SOUND, DEMO_ENCOUNTER_SOUND})
        WriteDataFile(a_Root, "SED\\%04d.sed", nSound, MakeSoundResource(1, 2, {}, wave));
    // The field's screens as plain panels: the menu's windows (adventure and event windows over
    // the whole screen, the system menu with its entries and their hover forms, the status tabs),
    // the talk prompt, the encounter banners, the compass (dial, needle, link marker) and the
    // loading frame. The save, load and sound screens are painted, as the title's slot list.
    WriteDemoSlotScreens(a_Root);
    const int screens[][3] = {{57, 640, 480},
                              {55, 640, 480},
                              {16, 197, 195},
                              {240, 200, 40},
                              {DEMO_BANNER_SCREEN_SMALL, 640, 96},
                              {DEMO_BANNER_SCREEN, 800, 96},
                              {136, 96, 96},
                              {137, 8, 40},
                              {138, 8, 8},
                              {204, 365, 155}};
    for (const auto& screen : screens) {
        ScreenLayout layout;
        layout.Size[0] = screen[1];
        layout.Size[1] = screen[2];
        WriteDataFile(a_Root, FRAME_DATA_FILE, screen[0], EncodeScreen(layout));
    }
    for (int nScreen = 120; nScreen <= 129; ++nScreen) {
        ScreenLayout entry;
        entry.Size[0] = 160;
        entry.Size[1] = 30;
        WriteDataFile(a_Root, FRAME_DATA_FILE, nScreen, EncodeScreen(entry));
    }
    // The status screen's header, footer, tabs, panels, faces (0 for the demo characters), element
    // pictures, texts, buttons and item names.
    for (const int nScreen :
         {0,   100, 106, 146, 147, 148, 233, 150, 151, 152, 153, 154, 155, 207, 208, 186, 188, 190, 192, 194, 196, 198,
          254, 266, 241, 242, 243, 244, 257, 246, 247, 256, 252, 253, 166, 167, 234, 235, 248, 249, 250, 251, 255}) {
        ScreenLayout panel;
        panel.Size[0] = 120;
        panel.Size[1] = 24;
        WriteDataFile(a_Root, FRAME_DATA_FILE, nScreen, EncodeScreen(panel));
    }
    // The fades' colour table: black.
    WriteDataFile(a_Root, WINDI_DATA_FILE, DEMO_FADE_COLORS, EncodeWinDiData({}));
    WriteDataFile(a_Root, PLAY_BOOK_FILE, DEMO_PLAY_BOOK,
                  EncodePlayBook({{1, Utf8ToCp949("어서 오세요.")}, {2, "Demo Room"}}));
}

}  // namespace datagen
