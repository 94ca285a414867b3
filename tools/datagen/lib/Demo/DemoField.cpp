#include "tools/datagen/lib/Demo/DemoField.h"

#include <string>

#include "platform/win32/Win32Text.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Demo/DemoBattle.h"
#include "tools/datagen/lib/Demo/DemoBattleScreens.h"
#include "tools/datagen/lib/Demo/DemoCompass.h"
#include "tools/datagen/lib/Demo/DemoFaces.h"
#include "tools/datagen/lib/Demo/DemoModels.h"
#include "tools/datagen/lib/Demo/DemoMenu.h"
#include "tools/datagen/lib/Demo/DemoNames.h"
#include "tools/datagen/lib/Demo/DemoRoom.h"
#include "tools/datagen/lib/Demo/DemoScreens.h"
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
    field.nEncounterFreq = DEMO_ENCOUNTER_FREQ;
    field.Encounter[0].nMap = DEMO_ROOM_MAP;
    field.Encounter[0].Region[0] = DEMO_ENCOUNTER_REGION;
    field.MonsterGroup[0] = DEMO_MONSTER_GROUP;
    field.BattleID[0] = DEMO_BATTLE_STAGE;
    field.strName = Utf8ToCp949(DEMO_ROOM_NAME);
    // The camera keeps well over 10 from anything it sees; a nearer clip plane spends the depth
    // buffer's steps close to the eye and leaves too few for the shadows over the floor.
    field.fNear = 10;
    field.fFar = 2000;

    FieldLight light;
    light.nID = 1;
    light.fNear = 100;
    light.fFar = 500;
    light.Position = {0, 0, 120, 1};
    field.Lights.push_back(light);

    // The party's field player stands in the middle of the room. It is actor 1 whichever party
    // character walks (a party command or a save may make any of them the walker): a record for
    // each under that id, of which the walker's makes the player and the others make nobody.
    for (const int nChr : DEMO_PARTY_CHARACTERS) {
        FieldActor player;
        player.nActorID = DEMO_PLAYER_ACTOR;
        player.nCharID = nChr;
        field.Actors.push_back(player);
    }

    FieldObject compass;
    compass.nID = 1;
    compass.nKind = 4;
    compass.Pos = {150, 150, 0};
    field.Objects.push_back(compass);

    // A character that strolls within 20 units of its place, says lines 3 and 4 beside its portrait
    // and gives its gift once; a box holding an item. Both a short walk ahead of the player.
    FieldObject npc;
    npc.nID = DEMO_NPC_OBJECT;
    npc.nFileID = DEMO_NPC_MODEL;
    npc.nKind = 3;
    npc.Pos = {-60, -70, 0};
    npc.Block = {DEMO_GIFT_ITEM, DEMO_GIFT_SWITCH, 3, 4, -1, 20, DEMO_NPC_FACE};
    field.Objects.push_back(npc);
    FieldObject box;
    box.nID = DEMO_BOX_OBJECT;
    box.nFileID = DEMO_BOX_MODEL;
    box.nKind = 6;
    box.Pos = {60, -70, 10};
    box.Block = {DEMO_BOX_ITEM, DEMO_BOX_SWITCH};
    field.Objects.push_back(box);

    // The camera hangs over the middle of the room, 40 to 70 under its ceiling, and keeps 180 units
    // from the player's middle as far as that box lets it: it looks down on the player from behind
    // and above, steeply enough that the player keeps clear of the picture's edges wherever it
    // goes; a player walking toward it passes under it, seen from above, and it then looks on from
    // behind. The room is closed all round, so the eye sees the room whichever way the view turns
    // (the encounter's swing turns it about the eye). Eight zones share the box, each entered at a
    // point by the middle or a corner of one of its sides: one enters the zone whose point is
    // nearest to the player, so that a player who comes back from a battle or a load in a corner is
    // seen from that side at once; at the start the one behind the player (who faces -y), so that
    // +x, the player's left, shows on the left.
    const float fHalf = 80;
    const float fEyeLow = DEMO_ROOM_HEIGHT - 70, fEyeHigh = DEMO_ROOM_HEIGHT - 40;
    const float sides[8][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}, {1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
    for (int i = 0; i < 8; ++i) {
        FieldCCTV cctv;
        cctv.nKey = i;
        cctv.Camera = {sides[i][0] * fHalf, sides[i][1] * fHalf, fEyeHigh - 5};
        cctv.Corner = FieldBox({-fHalf, -fHalf, fEyeLow}, {fHalf, fHalf, fEyeHigh});
        cctv.nCornerScale = 18;
        cctv.nWordA = 0;  // the quickest distance keeping
        field.CCTVs.push_back(cctv);
    }

    // The room's centre, which the corner event turns the player toward.
    FieldObject centre;
    centre.nID = DEMO_CENTRE_OBJECT;
    centre.nKind = 5;
    field.Objects.push_back(centre);

    // A region by the +x wall: walking into it locks the player's control, turns the player toward
    // the centre, lets it say a line, carries it 80 units back into the room while the screen goes
    // dark and comes back, counts the visit and gives control back.
    FieldRegion corner;
    corner.nID = DEMO_EVENT_REGION;
    corner.Corner = FieldBox(DEMO_EVENT_REGION_MIN, DEMO_EVENT_REGION_MAX);
    field.Regions.push_back(corner);

    // Everything of the room but the encounter area, reaching past the walls, floor and ceiling:
    // the encounter row applies outside it.
    FieldRegion rest;
    rest.nID = DEMO_ENCOUNTER_REGION;
    const float fOuter = DEMO_ROOM_HALF + 50;
    rest.Corner = FieldBox({DEMO_ENCOUNTER_EDGE_X, -fOuter, -50}, {fOuter, fOuter, DEMO_ROOM_HEIGHT + 50});
    field.Regions.push_back(rest);

    // The player is actor 1: script id 10000 + 1.
    const std::string strFade = std::to_string(DEMO_FADE_COLORS);
    std::string strPlans = "plan 0\nthen 0 1\nplan 0\n";
    strPlans += "if 304 10001 " + std::to_string(DEMO_EVENT_REGION) + "\n";
    strPlans += "then 7\n";                                                         // lock
    strPlans += "then 206 10001 " + std::to_string(DEMO_CENTRE_OBJECT) + " 9 1\n";  // turn in 10 frames
    strPlans += "then 1\n";
    // The line, standing, in a box that closes by itself after DEMO_EVENT_LINE_LIFE ticks.
    strPlans += "then 700 10001 100 -1 -1 -1 1 " + std::to_string(DEMO_EVENT_LINE) + " -1 " +
                std::to_string(DEMO_EVENT_LINE_LIFE) + "\n";
    strPlans += "then 1\n";
    strPlans += "then 503 " + strFade + " 14 0 0 100\n";  // dark in 15 frames
    strPlans += "then 1\n";
    strPlans += "then 205 10001 8 19\n";  // 80 units forward in 20 frames
    strPlans += "then 1\n";
    // While it is dark the view turns to the player at once and the player gets back control, so
    // that the screen comes back on the view the walk goes on with.
    strPlans += "then 508 10001 0 0\n";
    strPlans += "then 101 " + std::to_string(DEMO_EVENT_SWITCH) + " 0 1\n";  // one more visit
    strPlans += "then 8\n";                                                  // unlock
    strPlans += "then 507 15 0\n";                                           // light again in 15 frames
    strPlans += "then 1\n";
    field.Plans = AssemblePlans(strPlans);
    return field;
}

void WriteDemoRefusedSound(const std::filesystem::path& a_Root)
{
    WriteDataFile(a_Root, "SED\\%04d.sed", DEMO_REFUSED_SOUND,
                  MakeSoundResource(1, 2, {}, MakeWav(MakeTone(2205, 1, 22050, 400.0, 0.3), 1, 22050)));
}

void WriteDemoField(const std::filesystem::path& a_Root)
{
    WriteDataFile(a_Root, FIELD_FILE, DEMO_FIELD, EncodeField(DemoFieldDesc()));
    const std::vector<std::uint8_t> wave = MakeWav(MakeTone(2205, 1, 22050, 330.0, 0.3), 1, 22050);
    for (const int nSound : {DEMO_FIELD_SOUND, DEMO_ENCOUNTER_SOUND, DEMO_TALK_CLOSE_SOUND})
        WriteDataFile(a_Root, "SED\\%04d.sed", nSound, MakeSoundResource(1, 2, {}, wave));
    WriteDemoClickSound(a_Root);
    WriteDemoRefusedSound(a_Root);
    // The field's screens that show nothing: the menu's windows (adventure and event windows over
    // the whole screen), the talk prompt and the loading frame; then the menu's own. The compass is
    // painted (DemoCompass.h), the save, load and sound screens as the title's slot list; the
    // encounter's banners are painted as the battle's screens are (DemoBattleScreens.h).
    WriteDemoSlotScreens(a_Root);
    const int screens[][3] = {{55, 640, 480}, {16, 197, 195}, {240, 200, 40}, {204, 365, 155}};
    for (const auto& screen : screens) {
        ScreenLayout layout;
        layout.Size[0] = screen[1];
        layout.Size[1] = screen[2];
        WriteDataFile(a_Root, FRAME_DATA_FILE, screen[0], EncodeScreen(layout));
    }
    // The talk line: its panel in its rim along the bottom, right of the portrait's place.
    WriteColors(a_Root, DEMO_TALK_COLORS, DEMO_TALK_GROUND);
    WriteColors(a_Root, DEMO_TALK_RIM_COLORS, DEMO_TALK_RIM);
    constexpr std::int32_t kPanelW = 640 - DEMO_TALK_LEFT, R = DEMO_TALK_RIM_WIDTH;
    ScreenLayout line;
    line.Pos[1] = 480 - DEMO_TALK_HEIGHT;
    line.Size[0] = 640;
    line.Size[1] = DEMO_TALK_HEIGHT;
    // The rim a step behind the ground, which the text lies a step in front of.
    line.Decorations = {Panel(DEMO_TALK_RIM_COLORS, DEMO_TALK_LEFT, 0, kPanelW, DEMO_TALK_HEIGHT, 1),
                        Panel(DEMO_TALK_COLORS, DEMO_TALK_LEFT + R, R, kPanelW - 2 * R, DEMO_TALK_HEIGHT - 2 * R)};
    WriteDataFile(a_Root, FRAME_DATA_FILE, DEMO_TALK_SCREEN, EncodeScreen(line));
    WriteDemoCompass(a_Root);
    WriteDemoBannerScreens(a_Root);
    WriteDemoMenu(a_Root);
    // The fades' colour table: black.
    WriteDataFile(a_Root, WINDI_DATA_FILE, DEMO_FADE_COLORS, EncodeWinDiData({}));
    WriteDataFile(a_Root, PLAY_BOOK_FILE, DEMO_PLAY_BOOK,
                  EncodePlayBook({{1, Utf8ToCp949("어서 오세요.")},
                                  {2, Utf8ToCp949(DEMO_ROOM_NAME)},
                                  {3, Utf8ToCp949("이 방에 손님이 오다니 반갑습니다.")},
                                  {4, Utf8ToCp949("작은 선물을 드릴게요. 상자도 열어 보세요.")},
                                  {DEMO_EVENT_LINE, Utf8ToCp949("벽이 가깝네. 방 가운데로 돌아가자.")}}));
}

}  // namespace datagen
