/*
 * Turns a FieldDesc into the bytes of a field file by appending to one growing byte vector.
 * EncodeField drives it: the header goes first, then lights, actors, objects, CCTVs, regions,
 * event cameras, waters and the plan block, in that fixed order. The small helpers append arrays
 * without a length, so a reader has to know their sizes or take them from a count written earlier.
 * FieldBox and FlatWater only prepare values for the records and write nothing.
 */
#include "tools/datagen/lib/Field/FieldWriter.h"

#include "tools/datagen/lib/Base/ByteWriter.h"

namespace datagen {

namespace {

void PutFloats(std::vector<std::uint8_t>& a_Bytes, const float* a_pValues, size_t a_nCount)
{
    for (size_t i = 0; i < a_nCount; ++i)
        PutF32(a_Bytes, a_pValues[i]);
}

void PutVec(std::vector<std::uint8_t>& a_Bytes, const FieldVec3& a_Value)
{
    PutFloats(a_Bytes, a_Value.data(), a_Value.size());
}

void PutInts(std::vector<std::uint8_t>& a_Bytes, const std::int32_t* a_pValues, size_t a_nCount)
{
    for (size_t i = 0; i < a_nCount; ++i)
        PutI32(a_Bytes, a_pValues[i]);
}

void PutBlock(std::vector<std::uint8_t>& a_Bytes, const std::array<std::int16_t, 10>& a_Block)
{
    for (std::int16_t nWord : a_Block)
        PutI16(a_Bytes, nWord);
}

// Appends 1060 bytes; the light count that EncodeField writes next completes the 1064 of
// FIELD_HEADER_SIZE. Fields have no tags, so a value added, dropped or moved here shifts all that
// follows.
void PutHeader(std::vector<std::uint8_t>& a_Bytes, const FieldDesc& a_Field)
{
    for (std::int32_t nValue : {a_Field.nLevelID, a_Field.nMusicID, a_Field.nPlayBookID, a_Field.nReserved,
                                a_Field.nEncounterFreq, a_Field.nDefaultMap})
        PutI32(a_Bytes, nValue);
    // Five encounters of 24 bytes each, a map and five regions, take bytes 24 to 143.
    for (const FieldEncounter& encounter : a_Field.Encounter) {
        PutI32(a_Bytes, encounter.nMap);
        PutInts(a_Bytes, encounter.Region.data(), encounter.Region.size());
    }
    PutI32(a_Bytes, a_Field.nFloorKind);
    PutInts(a_Bytes, a_Field.ReservedWords.data(), a_Field.ReservedWords.size());
    PutInts(a_Bytes, a_Field.MonsterGroup.data(), a_Field.MonsterGroup.size());
    PutInts(a_Bytes, a_Field.BattleID.data(), a_Field.BattleID.size());
    // The water count is the fourth value of this group: 232 bytes precede the group and three
    // words come before the count, which puts it at 244, the value of FIELD_WATER_COUNT_OFFSET.
    for (std::int32_t nValue : {a_Field.nMusicID2, a_Field.nFogColor, a_Field.nFogDensity,
                                static_cast<std::int32_t>(a_Field.Waters.size()), a_Field.bEventOnly})
        PutI32(a_Bytes, nValue);
    PutText(a_Bytes, a_Field.strName, 18);
    // Zero filler from byte 270 to 1035, so that the ambient colour starts at 1036.
    a_Bytes.resize(a_Bytes.size() + 766, 0);
    PutFloats(a_Bytes, a_Field.Ambient.data(), a_Field.Ambient.size());
    PutF32(a_Bytes, a_Field.fNear);
    PutF32(a_Bytes, a_Field.fFar);
}

// One light is 76 bytes: two colours of 16, four single words, three spare words and the position
// of 16.
void PutLight(std::vector<std::uint8_t>& a_Bytes, const FieldLight& a_Light)
{
    PutFloats(a_Bytes, a_Light.Diffuse.data(), 4);
    PutFloats(a_Bytes, a_Light.Specular.data(), 4);
    PutF32(a_Bytes, a_Light.fNear);
    PutF32(a_Bytes, a_Light.fFar);
    PutI32(a_Bytes, a_Light.bEnable);
    PutI32(a_Bytes, a_Light.nID);
    PutInts(a_Bytes, a_Light.Spare.data(), a_Light.Spare.size());
    PutFloats(a_Bytes, a_Light.Position.data(), 4);
}

// The record stores the grid's size but no length for its vertices or mask. Both lists must
// therefore hold nCols x nRows entries, or the matrix and all after it land at the wrong place. A
// 2 x 2 grid gives 12 + 4 x 32 + 4 x 4 + 192 = 348 bytes.
void PutWater(std::vector<std::uint8_t>& a_Bytes, const FieldWater& a_Water)
{
    PutI32(a_Bytes, a_Water.nTexture);
    PutI32(a_Bytes, a_Water.nCols);
    PutI32(a_Bytes, a_Water.nRows);
    for (const FieldWaterVertex& v : a_Water.Vertex) {
        for (float fValue : {v.x, v.y, v.z, v.nx, v.ny, v.nz, v.u, v.v})
            PutF32(a_Bytes, fValue);
    }
    PutInts(a_Bytes, a_Water.Mask.data(), a_Water.Mask.size());
    PutFloats(a_Bytes, a_Water.Matrix.data(), a_Water.Matrix.size());
    PutFloats(a_Bytes, a_Water.Color.data(), a_Water.Color.size());
    PutI32(a_Bytes, a_Water.nWaveClass);
    // 108 zero bytes close the record, so that the next water or the plan block starts where a
    // reader expects it.
    a_Bytes.resize(a_Bytes.size() + 108, 0);
}

}  // namespace

std::array<FieldVec3, 8> FieldBox(const FieldVec3& a_Min, const FieldVec3& a_Max)
{
    std::array<FieldVec3, 8> corners{};
    // Read together, xs and ys walk the rectangle (min, min), (min, max), (max, max), (max, min),
    // which is clockwise seen from above. For a box from (0, 0, 0) to (1, 2, 3), corner 1 is (0,
    // 2, 0) and corner 5 is (0, 2, 3). Reordering either table alone breaks the walk round the
    // face.
    const float xs[4] = {a_Min[0], a_Min[0], a_Max[0], a_Max[0]};
    const float ys[4] = {a_Min[1], a_Max[1], a_Max[1], a_Min[1]};
    for (int i = 0; i < 4; ++i) {
        corners[i] = {xs[i], ys[i], a_Min[2]};
        corners[i + 4] = {xs[i], ys[i], a_Max[2]};
    }
    return corners;
}

// Both counts must be at least 2, since the texture coordinates divide by the count less one. The
// normals keep their default, straight up.
FieldWater FlatWater(std::int32_t a_nCols, std::int32_t a_nRows, float a_fSpacing, float a_fHeight)
{
    FieldWater water;
    water.nCols = a_nCols;
    water.nRows = a_nRows;
    for (std::int32_t r = 0; r < a_nRows; ++r) {
        for (std::int32_t c = 0; c < a_nCols; ++c) {
            FieldWaterVertex v;
            v.x = static_cast<float>(c) * a_fSpacing;
            v.y = static_cast<float>(r) * a_fSpacing;
            v.z = a_fHeight;
            // The texture spans the whole grid once, whatever the spacing: three columns get u =
            // 0, 0.5 and 1.
            v.u = static_cast<float>(c) / static_cast<float>(a_nCols - 1);
            v.v = static_cast<float>(r) / static_cast<float>(a_nRows - 1);
            water.Vertex.push_back(v);
            water.Mask.push_back(1);
        }
    }
    return water;
}

std::vector<std::uint8_t> EncodeField(const FieldDesc& a_Field)
{
    std::vector<std::uint8_t> bytes;
    PutHeader(bytes, a_Field);
    PutI32(bytes, static_cast<std::int32_t>(a_Field.Lights.size()));
    for (const FieldLight& light : a_Field.Lights)
        PutLight(bytes, light);

    // Actors and regions keep their file order: character id before actor id, reference point
    // before id.
    PutI32(bytes, static_cast<std::int32_t>(a_Field.Actors.size()));
    // An actor record is 52 bytes, with Block starting at byte 32.
    for (const FieldActor& actor : a_Field.Actors) {
        PutI32(bytes, actor.nCharID);
        PutI32(bytes, actor.nActorID);
        PutVec(bytes, actor.Pos);
        PutVec(bytes, actor.Rot);
        PutBlock(bytes, actor.Block);
    }
    PutI32(bytes, static_cast<std::int32_t>(a_Field.Objects.size()));
    // An object record is 56 bytes; here the file id comes before the object's own id.
    for (const FieldObject& obj : a_Field.Objects) {
        PutI32(bytes, obj.nFileID);
        PutI32(bytes, obj.nID);
        PutI32(bytes, obj.nKind);
        PutVec(bytes, obj.Pos);
        PutVec(bytes, obj.Rot);
        PutBlock(bytes, obj.Block);
    }
    PutI32(bytes, static_cast<std::int32_t>(a_Field.CCTVs.size()));
    for (const FieldCCTV& cctv : a_Field.CCTVs) {
        PutI32(bytes, cctv.nKey);
        PutVec(bytes, cctv.Camera);
        for (const FieldVec3& corner : cctv.Corner)
            PutVec(bytes, corner);
        PutI32(bytes, cctv.nCornerScale);
        PutI32(bytes, cctv.nWordA);
        PutI32(bytes, cctv.nWordB);
    }
    PutI32(bytes, static_cast<std::int32_t>(a_Field.Regions.size()));
    for (const FieldRegion& region : a_Field.Regions) {
        PutVec(bytes, region.RefPoint);
        PutI32(bytes, region.nID);
        for (const FieldVec3& corner : region.Corner)
            PutVec(bytes, corner);
    }
    PutI32(bytes, static_cast<std::int32_t>(a_Field.EventCams.size()));
    for (const FieldEventCam& cam : a_Field.EventCams) {
        PutI32(bytes, cam.nID);
        PutInts(bytes, cam.Param.data(), cam.Param.size());
        // An event camera with one sample stores 0, and one without samples stores -1. The size is
        // cast to a signed value before the subtraction, so the empty case does not wrap.
        PutI32(bytes, static_cast<std::int32_t>(cam.Samples.size()) - 1);
        for (const FieldCamSample& sample : cam.Samples) {
            PutFloats(bytes, sample.Matrix.data(), sample.Matrix.size());
            for (float fValue : {sample.fFov, sample.fNear, sample.fFar})
                PutF32(bytes, fValue);
        }
    }
    // The waters have no count in front of them here, because PutHeader has already stored it.
    for (const FieldWater& water : a_Field.Waters)
        PutWater(bytes, water);
    // The plan block is copied as it is and without a length, so it has to stay the last section.
    bytes.insert(bytes.end(), a_Field.Plans.begin(), a_Field.Plans.end());
    return bytes;
}

}  // namespace datagen
