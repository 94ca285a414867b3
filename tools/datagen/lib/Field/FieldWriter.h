// Field files ("Field\%04d.fld") by meaning: the header's values, then each section's records as
// the game reads them, and the event plan block (PlanWriter.h) at the end. Section counts come from
// the lists; a test that needs a wrong count patches the bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace datagen {

constexpr const char* FIELD_FILE = "Field\\%04d.fld";
constexpr size_t FIELD_HEADER_SIZE = 1064;
constexpr size_t FIELD_WATER_COUNT_OFFSET = 244;

using FieldVec3 = std::array<float, 3>;

struct FieldEncounter {
    std::int32_t nMap = -1;
    std::array<std::int32_t, 5> Region{-1, -1, -1, -1, -1};
};

struct FieldLight {
    std::array<float, 4> Diffuse{1, 1, 1, 1};
    std::array<float, 4> Specular{0, 0, 0, 1};
    float fNear = 0;
    float fFar = 100;
    std::int32_t bEnable = 1;
    std::int32_t nID = 0;
    std::array<std::int32_t, 3> Spare{};
    std::array<float, 4> Position{0, 0, 0, 1};
};

struct FieldActor {
    std::int32_t nActorID = 0;
    std::int32_t nCharID = 0;
    FieldVec3 Pos{};
    FieldVec3 Rot{};
    // int16 at byte offset 2 x i; [1] is the start flag; on a battle stage [2] (record byte 36) is
    // the team word: 0 enemy, 1 guest, 2 party.
    std::array<std::int16_t, 10> Block{};
};

struct FieldObject {
    std::int32_t nID = 0;
    std::int32_t nFileID = -1;
    std::int32_t nKind = 5;
    FieldVec3 Pos{};
    FieldVec3 Rot{};
    std::array<std::int16_t, 10> Block{};
};

struct FieldCCTV {
    std::int32_t nKey = 0;
    FieldVec3 Camera{};
    std::array<FieldVec3, 8> Corner{};
    std::int32_t nCornerScale = 0;
    std::int32_t nWordA = 0;
    std::int32_t nWordB = 0;
};

struct FieldRegion {
    std::int32_t nID = 0;
    FieldVec3 RefPoint{};
    std::array<FieldVec3, 8> Corner{};
};

// Corners of the box from a_Min to a_Max, wound as the game builds a region's planes from them:
// 0 to 3 the bottom face, 4 to 7 the top, corner i + 4 above corner i.
std::array<FieldVec3, 8> FieldBox(const FieldVec3& a_Min, const FieldVec3& a_Max);

struct FieldCamSample {
    std::array<float, 16> Matrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // column order
    float fFov = 60;
    float fNear = 1;
    float fFar = 1000;
};

// The stored sample count is the number of samples less one.
struct FieldEventCam {
    std::int32_t nID = 0;
    std::array<std::int32_t, 3> Param{};
    std::vector<FieldCamSample> Samples;
};

struct FieldWaterVertex {
    float x = 0, y = 0, z = 0;
    float nx = 0, ny = 0, nz = 1;
    float u = 0, v = 0;
};

// Vertices and mask row by row, columns x rows each.
struct FieldWater {
    std::int32_t nTexture = -1;
    std::int32_t nCols = 2;
    std::int32_t nRows = 2;
    std::vector<FieldWaterVertex> Vertex;
    std::vector<std::int32_t> Mask;
    std::array<float, 16> Matrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::array<float, 4> Color{1, 1, 1, 1};
    std::int32_t nWaveClass = 5;
};

// A flat grid of a_nCols x a_nRows vertices a_fSpacing apart at height a_fHeight, every mask word 1.
FieldWater FlatWater(std::int32_t a_nCols, std::int32_t a_nRows, float a_fSpacing, float a_fHeight);

struct FieldDesc {
    std::int32_t nLevelID = 0;
    std::int32_t nMusicID = -1;
    std::int32_t nPlayBookID = 0;
    std::int32_t nReserved = 0;
    std::int32_t nEncounterFreq = 5;
    std::int32_t nDefaultMap = -1;
    std::array<FieldEncounter, 5> Encounter{};
    std::int32_t nFloorKind = 0;
    std::array<std::int32_t, 11> ReservedWords{};  // the five after the floor kind, then six more
    std::array<std::int32_t, 5> MonsterGroup{-1, -1, -1, -1, -1};
    std::array<std::int32_t, 5> BattleID{-1, -1, -1, -1, -1};
    std::int32_t nMusicID2 = -1;
    std::int32_t nFogColor = 0;
    std::int32_t nFogDensity = -1;
    std::int32_t bEventOnly = 0;
    std::string strName;  // at most 18 bytes, code page 949
    std::array<float, 4> Ambient{0.5f, 0.5f, 0.5f, 1};
    float fNear = 1;
    float fFar = 5000;

    std::vector<FieldLight> Lights;
    std::vector<FieldActor> Actors;
    std::vector<FieldObject> Objects;
    std::vector<FieldCCTV> CCTVs;
    std::vector<FieldRegion> Regions;
    std::vector<FieldEventCam> EventCams;
    std::vector<FieldWater> Waters;
    std::vector<std::uint8_t> Plans;  // the event plan block, or nothing
};

std::vector<std::uint8_t> EncodeField(const FieldDesc& a_Field);

}  // namespace datagen
