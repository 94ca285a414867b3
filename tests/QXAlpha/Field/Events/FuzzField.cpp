/*
 * Writes a small but complete set of game data under a root directory: one field, its text lines,
 * characters, models, colour tables and sounds. Field() puts the field together in memory from the
 * little builders above it, and WriteFuzzField encodes that and then writes the tables and sounds
 * it leans on. The files are tied together by ids alone: actors name characters, characters name a
 * model table, and placed sounds name a sound file. An id changed on one side therefore has to be
 * changed on the other as well.
 */
#include "tests/QXAlpha/Field/Events/FuzzField.h"

#include <array>
#include <string>
#include <vector>

#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Demo/DemoModels.h"
#include "tools/datagen/lib/Field/FieldWriter.h"
#include "tools/datagen/lib/Field/LipSyncWriter.h"
#include "tools/datagen/lib/Field/PlayBookWriter.h"
#include "tools/datagen/lib/Media/SoundResourceWriter.h"
#include "tools/datagen/lib/Media/SoundWriter.h"
#include "tools/datagen/lib/Tables/CharacterWriter.h"
#include "tools/datagen/lib/Tables/ScreenWriter.h"

namespace {

constexpr int32_t kColorTables = 10;
// Shared by the placed sounds and the SED file written at the end, so that the records name a
// sound that exists.
constexpr int32_t kSound = 7;

datagen::FieldObject Object(int32_t a_nID, datagen::FieldVec3 a_Pos)
{
    datagen::FieldObject obj;
    obj.nID = a_nID;
    obj.Pos = a_Pos;
    return obj;
}

// A placed sound of kSound: its block words are positional, repeat mode and enabled.
datagen::FieldObject PlacedSound(int32_t a_nID, datagen::FieldVec3 a_Pos, int16_t a_nPositional, int16_t a_nRepeat,
                                 int16_t a_bEnabled)
{
    datagen::FieldObject obj = Object(a_nID, a_Pos);
    obj.nKind = 11;
    obj.nFileID = kSound;
    obj.Block[0] = a_nPositional;
    obj.Block[1] = a_nRepeat;
    obj.Block[2] = a_bEnabled;
    return obj;
}

// The zone is a cube with sides of 20 and the camera at its centre: a_fMin 100 gives corners at
// 100 and 120 and the camera at 110.
datagen::FieldCCTV Zone(int32_t a_nKey, float a_fMin, int32_t a_nScale, int32_t a_nSpeed, int32_t a_bSmooth)
{
    datagen::FieldCCTV zone;
    zone.nKey = a_nKey;
    zone.Camera = {a_fMin + 10, a_fMin + 10, a_fMin + 10};
    zone.Corner = datagen::FieldBox({a_fMin, a_fMin, a_fMin}, {a_fMin + 20, a_fMin + 20, a_fMin + 20});
    zone.nCornerScale = a_nScale;
    zone.nWordA = a_nSpeed;
    zone.nWordB = a_bSmooth;
    return zone;
}

// The samples should cover the path's frames with one for each key and one for the start: 10
// frames at 5 a key take 3 samples, at x = 0, 10 and 20.
datagen::FieldEventCam Path(int32_t a_nID, int32_t a_nFrames, int32_t a_nFramesPerKey, size_t a_nSamples)
{
    datagen::FieldEventCam cam;
    cam.nID = a_nID;
    cam.Param = {0, a_nFrames, a_nFramesPerKey};
    for (size_t i = 0; i < a_nSamples; ++i) {
        datagen::FieldCamSample sample;
        sample.Matrix[12] = 10.0f * static_cast<float>(i);  // moving along x
        sample.Matrix[14] = 50.0f;
        cam.Samples.push_back(sample);
    }
    return cam;
}

datagen::FieldDesc Field()
{
    datagen::FieldDesc field;
    for (const int32_t nActor : {1, 2}) {
        datagen::FieldActor actor;
        actor.nActorID = nActor;
        // Actors count from 1 and characters from 0, so actor 2 is character 1.
        actor.nCharID = nActor - 1;
        actor.Pos = {0, nActor == 1 ? 0.0f : -40.0f, 0};
        field.Actors.push_back(actor);
    }
    // The three sounds differ in their block words: 7 is positional and enabled, 8 positional but
    // disabled, and 9 enabled without a position. Ids run on from the plain objects, so none is
    // used twice.
    field.Objects = {Object(5, {100, 0, 30}), Object(6, {0, 50, 0}), PlacedSound(7, {30, 30, 0}, 1, 0, 1),
                     PlacedSound(8, {-30, 30, 0}, 1, 2, 0), PlacedSound(9, {0, 0, 0}, 0, 1, 1)};
    // The cubes reach from 0 to 20 and from 100 to 120, so no point lies in both zones.
    field.CCTVs = {Zone(4, 0, 1, 2, 0), Zone(5, 100, 3, 1, 1)};
    datagen::FieldRegion region;
    region.nID = 2;
    region.Corner = datagen::FieldBox({-20, -20, 0}, {20, 20, 100});
    field.Regions = {region};
    field.EventCams = {Path(3, 10, 5, 3), Path(4, 1, 1, 2)};
    return field;
}

void WriteSoundResource(const std::filesystem::path& a_Root, const char* a_szFormat, int32_t a_nID,
                        const std::vector<uint8_t>& a_Data)
{
    const std::array<uint8_t, 40> block{};
    datagen::WriteDataFile(a_Root, a_szFormat, a_nID, datagen::MakeSoundResource(1000u, 2000u, block, a_Data));
}

}  // namespace

void WriteFuzzField(const std::filesystem::path& a_Root)
{
    datagen::WriteDataFile(a_Root, datagen::FIELD_FILE, kFuzzField, datagen::EncodeField(Field()));
    std::vector<datagen::PlayText> lines;
    for (int32_t i = 0; i < 4; ++i)
        lines.push_back({20 + i, "line " + std::to_string(i)});
    datagen::WriteDataFile(a_Root, datagen::PLAY_BOOK_FILE, 0, datagen::EncodePlayBook(lines));

    std::vector<datagen::Character> characters;
    // 0 and 1 belong to the field's two actors; 2 and 3 have records but no actor in the field.
    for (const int32_t nID : {0, 1, 2, 3}) {
        datagen::Character chr;
        chr.nID = nID;
        chr.strName = "Chr";
        // Must be the id under which the model table is written below.
        chr.nAdvModel = datagen::DEMO_MODEL_TABLE;
        chr.Word[0] = 3;   // height class
        chr.Word[2] = -1;  // no footstep files
        chr.Word[3] = -1;
        characters.push_back(chr);
    }
    datagen::WriteDataFile(a_Root, datagen::CHAR_DATA_FILE, 0, datagen::EncodeCharacterFile(characters));
    datagen::WriteDemoModels(a_Root);
    datagen::WriteDataFile(a_Root, datagen::MODEL_TABLE_FILE, datagen::DEMO_MODEL_TABLE,
                           datagen::EncodeModelTable({{0, datagen::DEMO_FIGURE_MODEL}}));
    datagen::WriteDataFile(a_Root, datagen::LIP_SYNC_FILE, 1, datagen::EncodeLipSync({{0, 2}, {4, 100}, {8, 1}}));
    std::array<datagen::ColorEntry, 8> colors{};
    // Only the first of the eight entries gets a colour, and every table is written with the same
    // eight.
    colors[0].Color = {40, 20, 10};
    for (int32_t nTable = 0; nTable < kColorTables; ++nTable)
        datagen::WriteDataFile(a_Root, datagen::WINDI_DATA_FILE, nTable, datagen::EncodeWinDiData(colors));

    // One tone serves both the SED sound and the SVD voice.
    const std::vector<uint8_t> tone = datagen::MakeWav(datagen::MakeTone(100, 1, 22050, 440.0, 0.5), 1, 22050);
    const std::vector<uint8_t> mp3 = {0xFF, 0xFB, 0x90, 0x64};
    WriteSoundResource(a_Root, "SMD\\%04d.smd", 5, mp3);
    WriteSoundResource(a_Root, "SMD\\%04d.smd", 6, mp3);
    WriteSoundResource(a_Root, "SED\\%04d.sed", kSound, tone);
    const int32_t filter[10] = {};
    datagen::WriteDataFile(a_Root, "SVD\\%04d.svd", 8, datagen::MakeSvd(0, 0, filter, tone));
}
