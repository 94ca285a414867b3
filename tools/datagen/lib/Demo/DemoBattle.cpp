#include "tools/datagen/lib/Demo/DemoBattle.h"

#include <bit>
#include <cmath>
#include <iterator>
#include <string>
#include <utility>

#include "platform/win32/Win32Text.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Battle/ArrangeWriter.h"
#include "tools/datagen/lib/Battle/CameraWriter.h"
#include "tools/datagen/lib/Battle/EffectScriptWriter.h"
#include "tools/datagen/lib/Demo/DemoBattleMarks.h"
#include "tools/datagen/lib/Demo/DemoBattleScreens.h"
#include "tools/datagen/lib/Demo/DemoField.h"
#include "tools/datagen/lib/Demo/DemoFigure.h"
#include "tools/datagen/lib/Demo/DemoLabels.h"
#include "tools/datagen/lib/Demo/DemoModels.h"
#include "tools/datagen/lib/Demo/DemoNames.h"
#include "tools/datagen/lib/Demo/DemoRoom.h"
#include "tools/datagen/lib/Demo/DemoScreens.h"
#include "tools/datagen/lib/Demo/DemoSprites.h"
#include "tools/datagen/lib/Field/PlayBookWriter.h"
#include "tools/datagen/lib/Media/BgrWriter.h"
#include "tools/datagen/lib/Media/PictureWriter.h"
#include "tools/datagen/lib/Media/SoundResourceWriter.h"
#include "tools/datagen/lib/Media/SoundWriter.h"
#include "tools/datagen/lib/Tables/PartyWriter.h"
#include "tools/datagen/lib/Tables/PlanWriter.h"
#include "tools/datagen/lib/Tables/ScreenWriter.h"

namespace datagen {

namespace {

constexpr float kHalfTurn = 3.14159265f;

// Colour tables of the battle's screens.
// 75 to 77 are the numbers' and the combo marks' (DemoBattleScreens.cpp).
constexpr int kEntryColors = 70, kFocusColors = 71, kGaugeColors = 72, kGaugeFocusColors = 73, kBackColors = 74,
              kBarBackColors = 78, kApocalypseColors = 79;

// The effect scripts a battle plays itself: the victory, the enemy's and a member's deaths, the
// game over and any other end.
constexpr int kVictoryScript = 158, kEnemyDeathScript = 159, kMemberDeathScript = 160, kGameOverScript = 217,
              kClosingScript = 218;

// The sprite sets the cursors already are (DemoSprites.h).
bool IsCursorSet(int a_nID)
{
    return a_nID == 196 || (a_nID >= 198 && a_nID <= 205) || a_nID == 207;
}

void WriteScreen(const std::filesystem::path& a_Root, int a_nScreen, const ScreenLayout& a_Layout)
{
    WriteDataFile(a_Root, FRAME_DATA_FILE, a_nScreen, EncodeScreen(a_Layout));
}

// The background picture 44: a dark blue gradient.
void WriteBackground(const std::filesystem::path& a_Root)
{
    Picture picture;
    picture.nWidth = 64;
    picture.nHeight = 64;
    picture.Pixels.resize(64 * 64 * 3);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            std::uint8_t* p = &picture.Pixels[static_cast<size_t>((y * 64 + x) * 3)];
            p[0] = 16;
            p[1] = static_cast<std::uint8_t>(24 + y / 2);
            p[2] = static_cast<std::uint8_t>(64 + y);
        }
    }
    WriteDataFile(a_Root, BGR_FILE, 44, EncodeBgr({}, BGR_TYPE_BMP, WriteBmp(picture)));
}

void WriteModels(const std::filesystem::path& a_Root)
{
    for (std::size_t i = 0; i < DEMO_PARTY_CHARACTERS.size(); ++i)
        WriteDataFile(a_Root, MODEL_FILE, DEMO_BATTLE_FIGURE_MODEL + static_cast<int>(i),
                      WriteModel(DemoBattleFigureModel(i)));
    WriteDataFile(a_Root, MODEL_FILE, DEMO_EARLIER_BATTLE_FIGURE_MODEL,
                  WriteModel(DemoBattleFigureModel(FigureLook{})));
    WriteDataFile(a_Root, MODEL_FILE, DEMO_ENEMY_MODEL, WriteModel(DemoEnemyModel()));
    WriteDemoBattleMarks(a_Root);
}

// Sets 194 to 231 but the cursors: the resident sprites and the particles' looks.
void WriteSprites(const std::filesystem::path& a_Root)
{
    for (int nID = 194; nID <= 231; ++nID) {
        if (IsCursorSet(nID))
            continue;
        const int n = nID - 194;
        WriteDataFile(
            a_Root, OBS_FILE, nID,
            EncodeObs(DemoBlockSet(8, static_cast<std::uint8_t>(255 - n * 3), static_cast<std::uint8_t>(120 + n * 3),
                                   static_cast<std::uint8_t>(40 + n * 5))));
    }
}

// Short tones: the recovery (221), the hit (358), the death (566) and the combo and Apocalypse
// keys' sounds (567 to 581, the refusal 568 the field's too). The reward sound 538 is the title's
// click.
void WriteSounds(const std::filesystem::path& a_Root)
{
    std::vector<int> sounds = {221, 358};
    for (int nSound = 566; nSound <= 581; ++nSound) {
        if (nSound != DEMO_REFUSED_SOUND)
            sounds.push_back(nSound);
    }
    WriteDemoRefusedSound(a_Root);
    for (const int nSound : sounds) {
        const double fPitch = 220.0 + 10.0 * (nSound % 50);
        WriteDataFile(a_Root, "SED\\%04d.sed", nSound,
                      MakeSoundResource(1, 2, {}, MakeWav(MakeTone(2205, 1, 22050, fPitch, 0.3), 1, 22050)));
    }
}

// The script of plan 1 alone, which plan 0 starts.
EffectScript PlanScript(const std::string& a_strPlan)
{
    EffectScript script;
    script.Plans = ParsePlans("plan 0\nthen 0 1\nplan 1\n" + a_strPlan);
    return script;
}

// The camera placement at a_Eye looking at a_At, z up (column order: right, up, back, position).
CameraSample LookFrom(const FieldVec3& a_Eye, const FieldVec3& a_At)
{
    FieldVec3 f{a_At[0] - a_Eye[0], a_At[1] - a_Eye[1], a_At[2] - a_Eye[2]};
    const float fLen = std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]);
    for (float& c : f)
        c /= fLen;
    FieldVec3 r{f[1], -f[0], 0};
    const float fRLen = std::sqrt(r[0] * r[0] + r[1] * r[1]);
    r[0] /= fRLen;
    r[1] /= fRLen;
    const FieldVec3 u{r[1] * f[2] - r[2] * f[1], r[2] * f[0] - r[0] * f[2], r[0] * f[1] - r[1] * f[0]};
    CameraSample sample;
    sample.Placement = {r[0],  r[1],  r[2],  0, u[0],     u[1],     u[2],     0,
                        -f[0], -f[1], -f[2], 0, a_Eye[0], a_Eye[1], a_Eye[2], 1};
    sample.fFar = 2000;
    return sample;
}

void WriteScripts(const std::filesystem::path& a_Root)
{
    // The abilities: the owner strikes its targets (a slash, a spell, a recovery) a few ticks in
    // and stands again.
    const int methods[3] = {0, 8, 8};
    for (int i = 0; i < 3; ++i) {
        EffectScript script =
            PlanScript("then 2 8\nthen 800 1 " + std::to_string(methods[i]) + "\nthen 2 20\nthen 8\n");
        if (i == DEMO_ABILITY_BLAST)
            script.Table(EFFECT_CAMERAS) = {{1, DEMO_BATTLE_CAMERA}};
        WriteDataFile(a_Root, EFFECT_SCRIPT_FILE, DEMO_ABILITY_SCRIPT_BASE + i, EncodeEffectScript(script));
    }
    // A death lasts past the 50 ticks after which the dead count as dead; the endings hold the
    // screen a moment.
    for (const int nScript : {kEnemyDeathScript, kMemberDeathScript})
        WriteDataFile(a_Root, EFFECT_SCRIPT_FILE, nScript, EncodeEffectScript(PlanScript("then 2 60\nthen 8\n")));
    // The victory and the game over say so over the scene (their movie added to it); the game over
    // darkens the scene first. Any other end (a victory the player skipped) darkens the scene to
    // black in half a second.
    const auto darken = [](int a_nLeft) {
        return "then 503 " + std::to_string(DEMO_FADE_COLORS) + " 14 0 0 " + std::to_string(100 - a_nLeft) +
               "\nthen 1\n";
    };
    const std::pair<int, int> words[] = {{kVictoryScript, DEMO_VICTORY_MOVIE}, {kGameOverScript, DEMO_GAME_OVER_MOVIE}};
    for (const auto& [nScript, nMovie] : words) {
        const std::string strDark = nScript == kGameOverScript ? darken(30) : "";
        EffectScript script = PlanScript(strDark + "then 508 1 1 100\nthen 1\nthen 8\n");
        script.Table(EFFECT_MOVIES) = {{1, nMovie}};
        WriteDataFile(a_Root, EFFECT_SCRIPT_FILE, nScript, EncodeEffectScript(script));
    }
    WriteDataFile(a_Root, EFFECT_SCRIPT_FILE, kClosingScript, EncodeEffectScript(PlanScript(darken(0) + "then 8\n")));

    // Once around the middle of the room in 40 frames.
    CameraPath path;
    path.nFrames = 40;
    path.nFramesPerKey = 10;
    for (int k = 0; k <= 4; ++k) {
        const float fAngle = kHalfTurn * 0.5f * static_cast<float>(k);
        path.Samples.push_back(LookFrom({160 * std::sin(fAngle), -160 * std::cos(fAngle), 90}, {0, 0, 20}));
    }
    WriteDataFile(a_Root, CAMERA_FILE, DEMO_BATTLE_CAMERA, EncodeCameraFile(path));
}

void WriteMenuScreens(const std::filesystem::path& a_Root)
{
    WriteColors(a_Root, kEntryColors, 0x3A4E6A);
    WriteColors(a_Root, kFocusColors, 0x6A8EBA);
    WriteColors(a_Root, kGaugeColors, 0x8A5A20);
    WriteColors(a_Root, kGaugeFocusColors, 0xE0A040);
    WriteColors(a_Root, kBackColors, 0x18202C);
    // The command list's entries (attack, attack with a full gauge, abilities, wait) in their
    // normal and focus screens, each with its label, and the ability list's rows.
    const struct {
        int nScreen, nFocusScreen, nColors, nFocusColors;
    } entries[4] = {{238, 239, kEntryColors, kFocusColors},
                    {47, 48, kGaugeColors, kGaugeFocusColors},
                    {43, 44, kEntryColors, kFocusColors},
                    {53, 54, kEntryColors, kFocusColors}};
    for (int i = 0; i < 4; ++i) {
        const auto& entry = entries[i];
        WriteLabelledPanelScreen(a_Root, entry.nScreen, entry.nColors, 120, 26, DEMO_LABEL_BATTLE + i,
                                 DEMO_COMMAND_LABELS[i], true, 2);
        WriteLabelledPanelScreen(a_Root, entry.nFocusScreen, entry.nFocusColors, 120, 26, DEMO_LABEL_BATTLE + i,
                                 DEMO_COMMAND_LABELS[i], false, 2);
    }
    WritePanelScreen(a_Root, 17, kEntryColors, DEMO_ABILITY_ROW_W, DEMO_ABILITY_ROW_H, true, 2);
    WritePanelScreen(a_Root, 20, kFocusColors, DEMO_ABILITY_ROW_W, DEMO_ABILITY_ROW_H, false, 2);
    // The scrolling lists' arrows (up, down, and their focus looks) and thumb.
    for (const int nScreen : {33, 34, 35})
        WritePanelScreen(a_Root, nScreen, kEntryColors, 12, 12, true);
    for (const int nScreen : {36, 37})
        WritePanelScreen(a_Root, nScreen, kFocusColors, 12, 12, false);
    // The targets' faces, the frame at 800 pixels wide, the status panel and the decorations; the
    // lists' place, the TP gauge and the reward window are the player's reading (DemoBattleScreens.h).
    WriteBlankScreen(a_Root, 22, 200, 60);
    WriteBlankScreen(a_Root, 206, 800, 60);
    WriteBlankScreen(a_Root, 216, 640, 60);
    for (const int nScreen : {25, 26, 27, 28, 29, 30, 40})
        WriteBlankScreen(a_Root, nScreen, 64, 64);
    // The Apocalypse gauge: counts 0 to 3 light that many of three cells.
    WriteColors(a_Root, kApocalypseColors, DEMO_APOCALYPSE_GAUGE_COLOR);
    for (int nCount = 0; nCount <= 3; ++nCount) {
        ScreenLayout gauge;
        gauge.Size[0] = 64;
        gauge.Size[1] = 20;
        gauge.Decorations = {Panel(kBackColors, 0, 0, 64, 20, 1)};
        for (int c = 0; c < nCount; ++c)
            gauge.Decorations.push_back(Panel(kApocalypseColors, 2 + 21 * c, 2, 18, 16));
        WriteScreen(a_Root, 258 + nCount, gauge);
    }
}

void WritePopupScreens(const std::filesystem::path& a_Root)
{
    WriteColors(a_Root, kBarBackColors, 0x202830);
    WriteDemoNumberScreens(a_Root);
    WriteDemoComboScreens(a_Root);
    WriteDemoBattleScreens(a_Root, kBarBackColors, kBackColors);
}

// The acts of a figure in a fight.
std::vector<FigureAct> FightActs()
{
    return {{0, {FIGURE_STAND}, 8, false},
            {2, {FIGURE_STRIDE_L, FIGURE_STRIDE_R}, 4, false},
            {3, {FIGURE_STRIDE_L, FIGURE_STAND, FIGURE_STRIDE_R, FIGURE_STAND}, 5, false},
            {4, {FIGURE_BLOW, FIGURE_STAND}, 6, false},
            {11, {FIGURE_ARMS_UP}, 8, false},
            {100, {FIGURE_STAND}, 8, false}};
}

}  // namespace

ModelFile DemoBattleFigureModel(std::size_t a_nMember)
{
    return DemoBattleFigureModel(DemoMemberLook(a_nMember));
}

ModelFile DemoBattleFigureModel(const FigureLook& a_Look)
{
    return DemoFigure(a_Look, FightActs(), DEMO_FIGURE_ANIM);
}

FigureLook DemoEnemyLook()
{
    FigureLook enemy;
    enemy.Skin = {0.45f, 0.70f, 0.30f};
    enemy.Top = {0.62f, 0.12f, 0.10f};
    enemy.Bottom = {0.30f, 0.08f, 0.08f};
    enemy.Feet = {0.20f, 0.30f, 0.12f};
    enemy.Hair = {0.90f, 0.85f, 0.65f};
    enemy.fTorsoHalfWidth = 8.5f;
    enemy.fTorsoHalfDepth = 5.0f;
    enemy.fTorsoHeight = 16.0f;
    enemy.fHeadHalf = 3.2f;
    enemy.fArmHalf = 2.4f;
    enemy.fLegHalf = 2.8f;
    enemy.bHorns = true;
    return enemy;
}

ModelFile DemoEnemyModel()
{
    return DemoFigure(DemoEnemyLook(), FightActs(), DEMO_FIGURE_ANIM);
}

FieldDesc DemoBattleStageDesc()
{
    const FieldDesc room = DemoFieldDesc();
    FieldDesc stage;
    stage.nLevelID = DEMO_ROOM_MAP;
    stage.nPlayBookID = DEMO_BATTLE_BOOK;
    stage.strName = Utf8ToCp949(DEMO_ROOM_NAME);
    stage.fNear = room.fNear;
    stage.fFar = room.fFar;
    // The room's light: its lamp and its ambient colour, as the field shows it.
    stage.Ambient = room.Ambient;
    stage.Lights = room.Lights;
    // The arena's own camera zone, over the whole room and beyond its walls: the eye keeps 280
    // units from the acting character, 160 to 230 high, behind the members' side at first.
    const float fReach = DEMO_ROOM_HALF + 120;
    FieldCCTV cctv;
    cctv.Camera = {0, fReach - 20, 230};
    cctv.Corner = FieldBox({-fReach, -fReach, 160}, {fReach, fReach, 230});
    cctv.nCornerScale = 28;
    stage.CCTVs = {cctv};
    // The members are the stage's own actors: the battle makes those first, so they stand first
    // in the turn order, and every character acts in the first round. The group's enemies take the
    // start positions, member i a spacing along +x from enemy i.
    for (int i = 0; i < DEMO_BATTLE_MEMBERS; ++i) {
        const float fEnemyX = (2.0f * static_cast<float>(i) - 1.5f) * DEMO_BATTLE_SPACING;
        FieldActor member;
        member.nActorID = i + 1;
        member.nCharID = i;
        member.Pos = {fEnemyX + DEMO_BATTLE_SPACING, DEMO_BATTLE_SIDE_Y, 0};
        member.Block[2] = DEMO_STAGE_PARTY_TEAM;
        stage.Actors.push_back(member);
        stage.Objects.push_back(StartPosition(true, {fEnemyX, -DEMO_BATTLE_SIDE_Y, 0}, {0, 0, kHalfTurn}));
    }
    stage.Plans = AssemblePlans(
        "plan 0\nthen 0 1\nthen 0 2\n"
        "plan 1\nif 302 1\nthen 12\nthen 11\n"
        "plan 1\nif 302 0\nthen 13\n");
    return stage;
}

std::vector<TargetRow> DemoTargetRows()
{
    // Words from the row's start: 1 shape, 2 side, 3 type, 5 size in tiles, 6 and 7 the values,
    // 8 the effect script, 9 the actions of TP it costs.
    struct Row {
        std::int32_t nShape, nSide, nType, nValue, nValue2, nScript, nUseTP;
    };
    // The strike reaches both enemies from a member's start, so that the player can move its mark
    // from one to the other; it hits with three times the Str and the arm's stones (type 0), less
    // the armour. A recovery heals its value (word 6) whole: Mend gives back 40 HP, about a tenth of
    // a member's. The blows a combo links to hit with a share (word 6, in percent) of the magic
    // power (type 2: the Str and the arm's stones and twice the Int and the head's), which a member
    // starts with about a third above its strength: each beat of the combo hits harder than the
    // one before, the full gauge's blow about twice a perfect combo's. Each costs what the strike
    // costs, so that a combo the strike's TP allows always pays off.
    constexpr std::int32_t kStrikeScript = DEMO_ABILITY_SCRIPT_BASE + DEMO_ABILITY_STRIKE;
    constexpr std::int32_t kBlastScript = DEMO_ABILITY_SCRIPT_BASE + DEMO_ABILITY_BLAST;
    const Row rows[] = {{0, 0, 0, 0, 0, kStrikeScript, 1},
                        {1, 0, 1, 120, 100, kBlastScript, 2},
                        {0, 1, 3, 40, 0, DEMO_ABILITY_SCRIPT_BASE + DEMO_ABILITY_MEND, 1},
                        {0, 0, 2, 90, 0, kStrikeScript, 1},
                        {0, 0, 2, 115, 0, kStrikeScript, 1},
                        {0, 0, 2, 150, 0, kStrikeScript, 1},
                        {0, 0, 2, 300, 0, kBlastScript, 1},
                        {0, 0, 0, 0, 0, kStrikeScript, 1}};
    std::vector<TargetRow> targets;
    for (const Row& row : rows) {
        TargetRow target;
        target.nID = static_cast<std::int32_t>(targets.size());
        target.Word[0] = row.nShape;
        target.Word[1] = row.nSide;
        target.Word[2] = row.nType;
        target.Word[4] = DEMO_ABILITY_REACH;
        target.Word[5] = row.nValue;
        target.Word[6] = row.nValue2;
        target.Word[7] = row.nScript;
        target.Word[8] = row.nUseTP;
        targets.push_back(target);
    }
    return targets;
}

std::vector<AbilityRow> DemoAbilities()
{
    const char* const texts[] = {"적 하나를 친다.",
                                 "가까운 적 모두에게 터진다.",
                                 "동료 하나를 치유한다.",
                                 "콤보 2: 타격보다 세게 친다.",
                                 "콤보 3: 연타보다 세게 친다.",
                                 "완벽한 콤보: 가장 세게 친다.",
                                 "가득 찬 필살 게이지로 친다.",
                                 "뿔로 들이받는다."};
    static_assert(std::size(texts) == std::size(DEMO_ABILITY_NAMES));
    std::vector<AbilityRow> abilities;
    for (int i = 0; i < static_cast<int>(std::size(texts)); ++i) {
        AbilityRow ability;
        ability.nID = i;
        ability.strName = Utf8ToCp949(DEMO_ABILITY_NAMES[i]);
        ability.nTarget = i;
        ability.Data = AbilityLinks({-1, -1, -1});
        ability.strText = Utf8ToCp949(texts[i]);
        abilities.push_back(ability);
    }
    // The strike's combo: the second press, the third, a perfect combo; each perfect one fills a
    // third of the gauge.
    AbilityRow& strike = abilities[DEMO_ABILITY_STRIKE];
    strike.Data = AbilityLinks({DEMO_ABILITY_COMBO_2, DEMO_ABILITY_COMBO_3, DEMO_ABILITY_PERFECT});
    strike.nApocalypseAbility = DEMO_ABILITY_FINISHER;
    return abilities;
}

std::vector<ParticleRow> DemoParticles()
{
    // Offsets from the row's start: 4 creation type, 8 its id, 12 its act, 16 destruction type,
    // 20 its id, 24 its act, 28 life, 32 its range, 36 speed, 40 its range, 44 time step (a float),
    // 52 the collision value (a float), 68 to 76 the start point's spread.
    std::vector<ParticleRow> rows = {ParticleRow{}};
    const std::int32_t looks[3][2] = {{208, 211}, {209, -1}, {210, -1}};
    for (int i = 0; i < 3; ++i) {
        ParticleRow row;
        row.nID = 12 + i;
        row.Word = {0, looks[i][0], 0, 0, looks[i][1], 0, 8 + 2 * i, 4, 2 + i, 1};
        row.Word[10] = std::bit_cast<std::int32_t>(0.5f);
        row.Word[12] = std::bit_cast<std::int32_t>(0.3f);
        row.Word[16] = row.Word[17] = row.Word[18] = 4;
        rows.push_back(row);
    }
    return rows;
}

void WriteDemoBattle(const std::filesystem::path& a_Root)
{
    WriteDataFile(a_Root, FIELD_FILE, DEMO_BATTLE_STAGE, EncodeField(DemoBattleStageDesc()));
    WriteDataFile(a_Root, PLAY_BOOK_FILE, DEMO_BATTLE_BOOK,
                  EncodePlayBook({{1, Utf8ToCp949("적이 나타났다!")}, {2, Utf8ToCp949(DEMO_ROOM_NAME)}}));
    WriteBackground(a_Root);
    WriteModels(a_Root);
    WriteSprites(a_Root);
    WriteSounds(a_Root);
    WriteScripts(a_Root);
    WriteMenuScreens(a_Root);
    WritePopupScreens(a_Root);
    // The test battle: the party file, the room and the demo's enemies.
    WriteDataFile(a_Root, AFFECT_FILE, 0, EncodeAffectFile(0, DEMO_ROOM_MAP, DEMO_MONSTER_GROUP));
}

}  // namespace datagen
