// The demo data set: the least the game needs to start a new game and fight a battle.
#include "platform/win32/Win32Text.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Demo/DemoBattle.h"
#include "tools/datagen/lib/Demo/DemoCharacters.h"
#include "tools/datagen/lib/Demo/DemoFaces.h"
#include "tools/datagen/lib/Demo/DemoField.h"
#include "tools/datagen/lib/Demo/DemoItems.h"
#include "tools/datagen/lib/Demo/DemoLabels.h"
#include "tools/datagen/lib/Demo/DemoMenu.h"
#include "tools/datagen/lib/Demo/DemoModels.h"
#include "tools/datagen/lib/Demo/DemoNames.h"
#include "tools/datagen/lib/Demo/DemoRoom.h"
#include "tools/datagen/lib/Demo/DemoSprites.h"
#include "tools/datagen/lib/Demo/DemoTestJobs.h"
#include "tools/datagen/lib/Demo/DemoTitle.h"
#include "tools/datagen/lib/Media/BgrWriter.h"
#include "tools/datagen/lib/Media/FontGenerator.h"
#include "tools/datagen/lib/Media/PictureWriter.h"
#include "tools/datagen/lib/Media/IconWriter.h"
#include "tools/datagen/lib/Tables/CharacterWriter.h"
#include "tools/datagen/lib/Tables/PartyWriter.h"
#include "tools/datagen/lib/Tables/ScreenWriter.h"
#include "tools/datagen/lib/Tables/TableWriter.h"
#include "tools/datagen/lib/World/LightMapRoom.h"

#include <array>
#include <string>

namespace datagen {

namespace {

// Equipment for the four body places (the slot kind in word 1) with a bonus each: anyone's, but the
// boots suit only character 0 (owner code 1).
constexpr std::int32_t DEMO_ITEM_CHARM = 0, DEMO_ITEM_CAP = 1, DEMO_ITEM_BRACER = 2, DEMO_ITEM_BOOTS = 3;

}  // namespace

std::vector<ItemRow> DemoItems()
{
    // Each text says what wearing the piece changes on the status tab: a point of Str is a point of
    // magic power and three of strength, a point of Int two of magic power, a point of AC two of
    // armour, a point of Dex one of dexterity.
    struct Piece {
        const char* pName;
        std::int32_t nKind;
        std::int32_t nOwner;
        int nBonusWord;
        const char* pText;
    };
    const std::string strBootsText = std::string("민첩 +2. ") + DemoPartyName(0) + " 전용.";
    const Piece pieces[] = {{DEMO_EQUIPMENT_NAMES[DEMO_ITEM_CHARM], 0, 0, 5, "힘 +6, 마력 +2."},
                            {DEMO_EQUIPMENT_NAMES[DEMO_ITEM_CAP], 1, 0, 7, "마력 +4."},
                            {DEMO_EQUIPMENT_NAMES[DEMO_ITEM_BRACER], 2, 0, 6, "방어 +4."},
                            {DEMO_EQUIPMENT_NAMES[DEMO_ITEM_BOOTS], 3, 1, 8, strBootsText.c_str()}};
    std::vector<ItemRow> items;
    for (const Piece& piece : pieces) {
        ItemRow item;
        item.nID = static_cast<std::int32_t>(items.size());
        item.strName = Utf8ToCp949(piece.pName);
        item.Word[1] = piece.nKind;
        item.Word[2] = piece.nOwner;
        item.Word[piece.nBonusWord] = 2;
        item.strText = Utf8ToCp949(piece.pText);
        items.push_back(item);
    }
    // The rest are no equipment: they have no body place, which the table's default of 0 would
    // give them, and nothing in the demo uses them.
    const auto Carried = [&items](std::int32_t a_nID, const char* a_pName, const char* a_pText) {
        ItemRow item;
        item.nID = a_nID;
        item.Word[1] = -1;
        item.strName = Utf8ToCp949(a_pName);
        item.strText = Utf8ToCp949(a_pText);
        items.push_back(item);
    };
    // The demo field's gift and the contents of its treasure box.
    Carried(DEMO_GIFT_ITEM, "약초", "지니고 다니는 약초. 장비할 수 없다.");
    Carried(DEMO_BOX_ITEM, "은반지", "지니고 다니는 은반지. 장비할 수 없다.");
    // The two kinds the equipment tab counts instead of listing.
    const char* const countedTexts[2] = {"지니고 다니는 해독약. 장비할 수 없다.",
                                         "지니고 다니는 회복약. 장비할 수 없다."};
    for (int i = 0; i < 2; ++i)
        Carried(DEMO_COUNTED_ITEMS[i], DEMO_COUNTED_ITEM_NAMES[i], countedTexts[i]);
    return items;
}

std::vector<Character> DemoCharacters()
{
    std::vector<Character> characters;
    for (int n = 0; n < static_cast<int>(DEMO_PARTY_CHARACTERS.size()); ++n) {
        Character chr;
        chr.nID = DEMO_PARTY_CHARACTERS[n];
        chr.strName = Utf8ToCp949(DEMO_PARTY_NAMES[n]);
        // Three action steps of TP; with the stones of the legs' element the Dex buys a move range
        // of three tiles (Dex / 20), so that walking a tile costs a step. A member starts with a
        // third of each element value as stones: with them its strike takes an enemy about a third
        // of its HP.
        chr.nMaxTP = 30;
        chr.nWTP = 2 + n % 3;
        chr.nHPBase = 60 + 5 * n;
        chr.nStr = 20 + n;
        chr.nAC = 17 + n;
        chr.nInt = 27 + n;
        chr.nDex = 55 + n;
        chr.nAdvModel = static_cast<std::int16_t>(DEMO_MODEL_TABLE + n);  // its own figure
        chr.Word[0] = 3;                                                  // height class
        chr.Word[2] = -1;                                                 // no footstep files
        chr.Word[3] = -1;
        chr.nTalkFace = static_cast<std::int16_t>(DEMO_MEMBER_FACE + n);       // its face in the status screen
        chr.nTurnFace = static_cast<std::int16_t>(DEMO_MEMBER_TURN_FACE + n);  // and in the battle
        // The own element in the head, the next four in the other body slots; the own element
        // the strongest.
        const int nElement = n % 7 + 1;
        for (int k = 0; k < 5; ++k)
            chr.BodyType[k] = static_cast<std::int16_t>((nElement - 1 + k) % 7 + 1);
        for (int e = 0; e < 7; ++e)
            chr.RunelElement[e] = static_cast<std::int16_t>(e + 1 == nElement ? 30 : 8 + 2 * e);
        chr.Ability = {DEMO_ABILITY_STRIKE, DEMO_ABILITY_BLAST, DEMO_ABILITY_MEND, -1, -1, -1, -1, -1, -1, -1};
        characters.push_back(chr);
    }
    // The first three wear a few of the demo items; the first has a Singi.
    characters[0].nSingi = 0;
    characters[0].Equip = {DEMO_ITEM_CHARM, -1, -1, DEMO_ITEM_BOOTS};
    characters[1].Equip = {-1, DEMO_ITEM_CAP, -1, -1};
    characters[2].Equip = {-1, -1, DEMO_ITEM_BRACER, -1};
    Character enemy;
    enemy.nID = DEMO_ENEMY_ID;
    enemy.strName = Utf8ToCp949(DEMO_ENEMY_NAME);
    enemy.nMaxTP = 10;
    enemy.nWTP = 3;
    enemy.nHPBase = 40;
    enemy.nStr = 60;  // a strike takes a member about a third of its HP: waiting turn after turn loses
    enemy.nAC = 6;
    enemy.nInt = 4;
    // An enemy goes for a member only within six of its move ranges (Dex / 20 tiles of 10 units):
    // with ten tiles that is 600 units, farther than the stage's diagonal, so that a member who walks
    // away is followed and struck wherever it stands.
    enemy.nDex = 200;
    enemy.RunelElement = {10, 0, 0, 0, 0, 0, 0};
    enemy.nAdvModel = DEMO_ENEMY_MODEL_TABLE;
    enemy.Word[0] = 3;
    enemy.Word[2] = -1;
    enemy.Word[3] = -1;
    enemy.Ability[0] = DEMO_ABILITY_ENEMY_STRIKE;
    enemy.nTalkFace = DEMO_ENEMY_FACE;
    enemy.nTurnFace = DEMO_ENEMY_FACE;  // its face in the list of a member's targets
    enemy.byDropType = 1;               // a beaten enemy always leaves the stones of game value 50
    characters.push_back(enemy);
    return characters;
}

namespace {

std::vector<ValueRow> DemoValues()
{
    std::vector<ValueRow> values = {
        {29, 1},    // revision letter a
        {38, 1},    // least damage
        {39, 30},   // music, voice and effect volume in place of a negative setting
        {40, 70},   //
        {41, 100},  //
        {42, 110},  // version 1.10
        {48, 10},   // encounter countdown divisor: a countdown of 1 to rate / 10 ticks
        {52, 3},    // most stones a defeated character leaves
        {56, 3},    // a full Apocalypse gauge: at most the 3 the battle menu shows
    };
    // The combo keys: a beat every 10 ticks (a third of a second), a press landing within 8 ticks
    // after its beat, a perfect one within 3. Presses a steady 0.4 s apart land both; each press's
    // mark still rises when the next one comes.
    values.push_back({35, 10});
    values.push_back({36, 8});
    values.push_back({37, 3});
    for (std::int32_t nKey = 43; nKey <= 46; ++nKey)
        values.push_back({nKey, 10 * (nKey - 42)});  // encounter rates by frequency
    // The demo field's class: an encounter every three seconds in its area, so that a player back
    // from a battle there has the time to walk out.
    values.push_back({47, 90});
    for (std::int32_t nKey : {49, 50, 51, 53})
        values.push_back({nKey, 10});
    // The Apocalypse keys: four presses within 60 ticks, the last 15 of them a lesser grade; a
    // lesser grade earns another window one time in five, 30 ticks later.
    values.push_back({57, 60});
    values.push_back({58, 4});
    values.push_back({59, 15});
    values.push_back({60, 20});
    values.push_back({61, 30});
    return values;
}

// The text colours chosen by number: table 3 bright, table 4 the same hues darker.
std::array<ColorEntry, 8> DemoTextColors(int a_nShift)
{
    static constexpr std::uint8_t kColors[8][3] = {{255, 255, 255}, {255, 230, 90}, {120, 200, 255}, {140, 240, 140},
                                                   {255, 110, 100}, {255, 170, 60}, {190, 190, 190}, {250, 150, 220}};
    std::array<ColorEntry, 8> entries{};
    for (int i = 0; i < 8; ++i) {
        entries[i].byFlag = 1;
        for (int c = 0; c < 3; ++c)
            entries[i].Color[c] = static_cast<std::uint8_t>(kColors[i][c] >> a_nShift);
    }
    return entries;
}

}  // namespace

void WriteEngineData(const std::filesystem::path& a_Root)
{
    std::filesystem::create_directories(a_Root);
    WriteDataFile(a_Root, CHAR_DATA_FILE, 0, EncodeCharacterFile(DemoCharacters()));
    // Their faces in the status screen and the battle, their heads; their portraits beside their lines.
    WriteDemoFaces(a_Root);
    // Costume 0 walks the field, 1 and 2 (the battle's, by detail) fight, each character in its own look.
    for (int n = 0; n < static_cast<int>(DEMO_PARTY_CHARACTERS.size()); ++n) {
        WriteDataFile(
            a_Root, MODEL_TABLE_FILE, DEMO_MODEL_TABLE + n,
            EncodeModelTable(
                {{0, DEMO_FIGURE_MODEL + n}, {1, DEMO_BATTLE_FIGURE_MODEL + n}, {2, DEMO_BATTLE_FIGURE_MODEL + n}}));
    }
    WriteDataFile(a_Root, MODEL_TABLE_FILE, DEMO_EARLIER_MODEL_TABLE,
                  EncodeModelTable({{0, DEMO_EARLIER_FIGURE_MODEL},
                                    {1, DEMO_EARLIER_BATTLE_FIGURE_MODEL},
                                    {2, DEMO_EARLIER_BATTLE_FIGURE_MODEL}}));
    WriteDataFile(a_Root, MODEL_TABLE_FILE, DEMO_ENEMY_MODEL_TABLE,
                  EncodeModelTable({{1, DEMO_ENEMY_MODEL}, {2, DEMO_ENEMY_MODEL}}));

    Party party;
    party.ActorID = {0, 1, 2, -1, -1, -1, -1};
    party.BtlActor = {0, 1, -1, -1};
    party.RunelPool = {5, 5, 5, 5, 5, 5, 5};
    WriteDataFile(a_Root, PARTY_FILE, 0, EncodePartyFile(party));
    WriteDataFile(a_Root, MONSTER_GROUP_FILE, 0, EncodeMonsterGroup({100, 100, -1, -1, -1, -1, -1, -1}));

    WriteDataFile(a_Root, TARGET_FILE, 0, EncodeTargetTable(DemoTargetRows()));
    WriteDataFile(a_Root, ABILITY_FILE, 0, EncodeAbilityTable(DemoAbilities()));
    WriteDataFile(a_Root, ITEM_FILE, 0, EncodeItemTable(DemoItems()));
    WriteDataFile(a_Root, VALUE_FILE, 1, EncodeValueTable(DemoValues()));
    SingiRow singi;
    singi.strName = Utf8ToCp949(DEMO_SINGI_NAME);
    singi.Word = {-1, 0, 0, 0, 0, -1, -1, -1, 0, 0, 0, 0, 0, 1, 0};
    WriteDataFile(a_Root, SINGI_FILE, 0, EncodeSingiTable({singi}));
    WriteDataFile(a_Root, PARTICLE_FILE, 0, EncodeParticleTable(DemoParticles()));

    // Two font sets (the second, larger one is loaded but not selected) and their colour tables.
    WriteFontSet(a_Root, 0, DemoFonts());
    WriteFontSet(a_Root, 1, RasteriseFonts(DEFAULT_FONT_FACE, 24));
    WriteDataFile(a_Root, WINDI_DATA_FILE, 3, EncodeWinDiData(DemoTextColors(0)));
    WriteDataFile(a_Root, WINDI_DATA_FILE, 4, EncodeWinDiData(DemoTextColors(1)));
    WriteDemoSprites(a_Root);
}

void WriteDemoData(const std::filesystem::path& a_Root)
{
    WriteEngineData(a_Root);
    WriteGameIcon(a_Root);
    // The room: one scene with its light maps and collision tree, then its world file from both.
    WriteDemoRoom(a_Root);
    WriteDemoWorld(a_Root);
    WriteDemoModels(a_Root);
    WriteDemoField(a_Root);
    WriteDemoBattle(a_Root);
    WriteDemoTitle(a_Root);
    WriteDemoTestJobs(a_Root);
}

}  // namespace datagen
