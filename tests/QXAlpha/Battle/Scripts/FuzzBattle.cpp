/*
 * Writes the small set of data files that the effect script target's battle reads: tables for two
 * fighters, their models and marks, one camera path, colour tables and two pieces of music. The
 * files refer to each other by number, so a number changed in one place must change in the others
 * and in the seed scripts. The fuzz target calls it once at start-up, before the data manager
 * loads its tables from the same root.
 */
#include "tests/QXAlpha/Battle/Scripts/FuzzBattle.h"

#include <array>
#include <vector>

#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Battle/CameraWriter.h"
#include "tools/datagen/lib/Demo/DemoBattle.h"
#include "tools/datagen/lib/Demo/DemoModels.h"
#include "tools/datagen/lib/Media/SoundResourceWriter.h"
#include "tools/datagen/lib/Tables/CharacterWriter.h"
#include "tools/datagen/lib/Tables/ScreenWriter.h"
#include "tools/datagen/lib/Tables/TableWriter.h"

namespace {

constexpr int32_t kColorTables = 10;
constexpr int32_t kModelTable = 2;
// The seed scripts' model row {7, 3} names this number too, so model key 7 and both fighters share
// one figure.
constexpr int32_t kBattleFigure = 3;
// The cross-fade seeds start 3 and then go over to 4, so both files must exist.
constexpr int32_t kMusic[] = {3, 4};
// The marks every battle character carries: its turn, friend and enemy icons.
constexpr int32_t kMarkModels[] = {347, 348, 349};

}  // namespace

void WriteFuzzBattle(const std::filesystem::path& a_Root)
{
    std::vector<datagen::Character> characters;
    for (const int32_t nID : {kFuzzCaster, kFuzzTarget}) {
        datagen::Character chr;
        chr.nID = nID;
        chr.strName = "Fighter";
        // Leads from the fighter to its figure: model table 2 maps costumes 1 and 2 to model 3.
        chr.nAdvModel = kModelTable;
        chr.Word[0] = 3;  // height class
        chr.nMaxTP = 30;
        chr.nHPBase = 100;
        chr.nStr = 10;
        chr.nAC = 5;
        chr.nInt = 12;
        chr.nDex = 60;
        chr.BodyType = {1, 2, 3, 4, 5};
        characters.push_back(chr);
    }
    datagen::WriteDataFile(a_Root, datagen::CHAR_DATA_FILE, 0, datagen::EncodeCharacterFile(characters));
    // Battle costumes 1 and 2.
    datagen::WriteDataFile(a_Root, datagen::MODEL_TABLE_FILE, kModelTable,
                           datagen::EncodeModelTable({{1, kBattleFigure}, {2, kBattleFigure}}));
    datagen::WriteDataFile(a_Root, datagen::TARGET_FILE, 0, datagen::EncodeTargetTable(datagen::DemoTargetRows()));
    datagen::WriteDataFile(a_Root, datagen::ABILITY_FILE, 0, datagen::EncodeAbilityTable(datagen::DemoAbilities()));
    datagen::WriteDataFile(
        a_Root, datagen::VALUE_FILE, 1,
        datagen::EncodeValueTable({{38, 7}, {49, 22}, {50, 11}, {51, 33}, {52, 6}, {53, 55}, {56, 3}}));
    datagen::WriteDataFile(a_Root, datagen::PARTICLE_FILE, 0, datagen::EncodeParticleTable(datagen::DemoParticles()));

    datagen::WriteDemoModels(a_Root);
    datagen::WriteDataFile(a_Root, datagen::MODEL_FILE, kBattleFigure,
                           datagen::WriteModel(datagen::DemoStillBox(5.0f, {0, 2, 3, 4, 11, 100})));
    for (const int32_t nMark : kMarkModels)
        datagen::WriteDataFile(a_Root, datagen::MODEL_FILE, nMark,
                               datagen::WriteModel(datagen::DemoStillBox(1.0f, {0})));

    datagen::CameraPath path;
    // Ten frames at five per key need keys at 0, 5 and 10, hence the three samples. The seeds'
    // camera row {9, 1} plays this file.
    path.nFrames = 10;
    path.nFramesPerKey = 5;
    path.Samples.resize(3);
    datagen::WriteDataFile(a_Root, datagen::CAMERA_FILE, 1, datagen::EncodeCameraFile(path));

    std::array<datagen::ColorEntry, 8> colors{};
    // The other seven entries stay zero, and all ten tables get the same colours.
    colors[0].Color = {128, 64, 32};
    for (int32_t nTable = 0; nTable < kColorTables; ++nTable)
        datagen::WriteDataFile(a_Root, datagen::WINDI_DATA_FILE, nTable, datagen::EncodeWinDiData(colors));

    const std::array<uint8_t, 40> block{};
    const std::vector<uint8_t> mp3 = {0xFF, 0xFB, 0x90, 0x64};
    // Both pieces have the same contents and differ only in their file number.
    for (const int32_t nMusic : kMusic)
        datagen::WriteDataFile(a_Root, "SMD\\%04d.smd", nMusic, datagen::MakeSoundResource(1000u, 2000u, block, mp3));
}
