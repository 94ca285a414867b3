/*
 * Checks what QXFldCommon::LoadField makes of a field file and what FreeField leaves behind. A
 * test describes a field as a FieldDesc, encodes it, sometimes patches or cuts the bytes, writes
 * them as field 12 and loads them into a QXFldInfo. A load also opens the play book the header
 * names, so the fixture writes book 34 before each test. The event plans close the file and go to
 * the QXEvent passed in, so a right plan count also shows that the sections before them were read
 * at their right lengths.
 */
#include "tests/QXAlpha/Field/Files/FieldFileTestSupport.h"

#include "QXAlpha/Engine/Events/QXEvent.h"
#include "QXAlpha/Field/Files/QXFldCommon.h"
#include "platform/pivrel/Exception.h"
#include "platform/win32/Win32Text.h"
#include "tools/datagen/lib/Demo/DemoField.h"
#include "tools/datagen/lib/Demo/DemoRoom.h"
#include "tools/datagen/lib/Field/FieldWriter.h"
#include "tools/datagen/lib/Field/PlayBookWriter.h"
#include "tools/datagen/lib/Tables/PlanWriter.h"

#include <cstring>

namespace {

using datagen::FieldDesc;

constexpr int kField = 12;
// A FieldDesc that is meant to load must carry this number as its nPlayBookID, since the load
// fails when the play book named there cannot be opened.
constexpr int kBook = 34;
// The 20 bytes are the id, three parameters and the step count; a sample's 76 bytes are 16 matrix
// floats and the field of view, near and far values. Three steps lie between four samples, which
// gives 20 + 304 = 324.
constexpr size_t kCamBytes = 20 + 4 * 76;  // a camera of three steps

// Where the sections of FullField's file begin.
constexpr size_t kLightCount = 1060;
// Each offset is the one before plus a 4-byte count and that section's records, so these hold only
// for the record counts FullField writes: one light of 76 bytes puts this one at 1060 + 4 + 76 =
// 1140. A record added to FullField needs the offsets after it changed as well.
constexpr size_t kActorCount = kLightCount + 4 + 76;
constexpr size_t kObjCount = kActorCount + 4 + 2 * 52;
// An object record is 56 bytes: three 4-byte numbers, two vectors of 12 and ten 16-bit words. An
// actor has one number fewer and so takes 52.
constexpr size_t kCCTVCount = kObjCount + 4 + 2 * 56;
constexpr size_t kRegionCount = kCCTVCount + 4 + 124;
// A region record is its point (12 bytes), its id (4) and eight corners (96), 112 in all.
constexpr size_t kEventCamCount = kRegionCount + 4 + 112;
// There is no count in front of the water records, so this is the first record itself, at 1608 + 4
// + 324 = 1936. The water count is read at FIELD_WATER_COUNT_OFFSET instead.
constexpr size_t kWater = kEventCamCount + 4 + kCamBytes;
constexpr size_t kPlans = kWater + 420;
// The first region id of encounter row 0 and the last of row 4.
constexpr size_t kFirstEncounterRegion = 28;
// A row is 24 bytes, a map and five region ids, and row 0 begins at 24. Row 4 therefore begins at
// 120, its ids at 124, and the fifth id is at 140.
constexpr size_t kLastEncounterRegion = 24 + 4 * 24 + 4 + 4 * 4;

// Two plans, numbered 0 and 2. GetPlan takes the position and not this number, so GetPlan(1) in
// the tests is plan 2, with its one condition of kind 100.
const char* const kPlanText = "plan 0\nthen 0 1\nplan 2\nif 100 7\nthen 200 1 2 3\n";

// The event object of a field: a plan loader with switches.
class TestEvent : public QXEvent {
public:
    // Create is paired with Destroy in the destructor, so a test that leaves early through a
    // failed ASSERT still releases the event.
    TestEvent() : QXEvent(nullptr, nullptr, 6) { Create(16, 8, 8); }
    ~TestEvent() override { Destroy(); }
};

// Derives the 19 values of a sample from one base, so that a wrong sample or a wrong member shows
// in the number read: base 300 gives matrix 300 to 315, field of view 350, near 300.5 and far
// 1200.
datagen::FieldCamSample Sample(float a_fBase)
{
    datagen::FieldCamSample sample;
    for (size_t i = 0; i < sample.Matrix.size(); ++i)
        sample.Matrix[i] = a_fBase + static_cast<float>(i);
    sample.fFov = a_fBase + 50;
    sample.fNear = a_fBase + 0.5f;
    sample.fFar = a_fBase + 900;
    return sample;
}

// One record or more in every section, each value distinct.
FieldDesc FullField()
{
    FieldDesc field;
    field.nLevelID = 3;
    field.nPlayBookID = kBook;
    field.strName = "Full";

    datagen::FieldLight light;
    light.Diffuse = {0.1f, 0.2f, 0.3f, 0.4f};
    light.Specular = {0.5f, 0.6f, 0.7f, 0.8f};
    light.fNear = 11;
    light.fFar = 12;
    light.bEnable = 1;
    light.nID = 13;
    light.Spare = {14, 15, 16};
    light.Position = {17, 18, 19, 1};
    field.Lights.push_back(light);

    for (std::int32_t i = 0; i < 2; ++i) {
        datagen::FieldActor actor;
        actor.nActorID = 70 + i;
        actor.nCharID = 30 + i;
        actor.Pos = {1.5f + i, 2.5f, 3.5f};
        actor.Rot = {0.25f, 0.5f, 0.75f + i};
        // The second word is what StartFlag() returns after the load: 1 for the first actor and 0
        // for the second.
        actor.Block = {-2, static_cast<std::int16_t>(1 - i), 5, 6, 7, 8, 9, 10, 11, 12};
        field.Actors.push_back(actor);

        datagen::FieldObject obj;
        obj.nID = 500 + i;
        obj.nFileID = 600 + i;
        // The loaded kinds are compared by name later: 3 must come out as QXFOT_NPC and 11 as
        // QXFOT_SOUND.
        obj.nKind = i == 0 ? 3 : 11;
        obj.Pos = {-4, -5, -6.0f - i};
        obj.Rot = {0.1f, 0.2f, 0.3f};
        obj.Block = {21, 22, 23, 24, 25, -26, 27, 28, 29, static_cast<std::int16_t>(30 + i)};
        field.Objects.push_back(obj);
    }

    datagen::FieldCCTV cctv;
    cctv.nKey = 41;
    cctv.Camera = {42, 43, 44};
    cctv.Corner = datagen::FieldBox({-10, -20, -30}, {10, 20, 30});
    cctv.nCornerScale = 45;
    cctv.nWordA = 46;
    cctv.nWordB = 47;
    field.CCTVs.push_back(cctv);

    datagen::FieldRegion region;
    region.nID = 81;
    region.RefPoint = {82, 83, 84};
    region.Corner = datagen::FieldBox({0, 0, 0}, {4, 6, 8});
    field.Regions.push_back(region);

    datagen::FieldEventCam cam;
    cam.nID = 91;
    cam.Param = {92, 93, 94};
    for (int s = 0; s < 4; ++s)
        cam.Samples.push_back(Sample(100.0f * static_cast<float>(s)));
    field.EventCams.push_back(cam);

    datagen::FieldWater water = datagen::FlatWater(3, 2, 10, 5);
    water.nTexture = 77;
    // The mask runs row by row over three columns, so index 4 is row 1, column 1 (1 * 3 + 1). It
    // is the one cleared entry the water test looks for.
    water.Mask[4] = 0;
    water.Color = {0.2f, 0.4f, 0.6f, 0.8f};
    water.nWaveClass = 7;
    field.Waters.push_back(water);

    field.Plans = datagen::AssemblePlans(kPlanText);
    return field;
}

class FieldFile : public FieldFileTest {
protected:
    void SetUp() override
    {
        FieldFileTest::SetUp();
        // Texts 5 and 6 are the ones the tests look up. A test that needs a failing play book
        // names another number rather than replacing this one.
        Write(datagen::PLAY_BOOK_FILE, kBook, datagen::EncodePlayBook({{5, "first"}, {6, "second"}}));
    }

    void WriteField(const std::vector<std::uint8_t>& a_Bytes) { Write(datagen::FIELD_FILE, kField, a_Bytes); }
    void WriteField(const FieldDesc& a_Field) { WriteField(datagen::EncodeField(a_Field)); }

    void Load(QXEvent* a_pEvent = nullptr) { QXFldCommon::LoadField(kField, &m_Info, a_pEvent); }

    QXFldInfo m_Info;
};

// EXPECT_FLOAT_EQ allows a few units in the last place and takes -0 as equal to 0, which suits
// computed values such as plane normals as well as values copied from the file.
void ExpectVector(const ORVVector3& a_rActual, const datagen::FieldVec3& a_Expected)
{
    EXPECT_FLOAT_EQ(a_rActual.x, a_Expected[0]);
    EXPECT_FLOAT_EQ(a_rActual.y, a_Expected[1]);
    EXPECT_FLOAT_EQ(a_rActual.z, a_Expected[2]);
}

TEST_F(FieldFile, FieldWithEveryCountZeroHasItsPlansAt1084)
{
    FieldDesc field;
    field.nPlayBookID = kBook;
    field.Plans = datagen::AssemblePlans(kPlanText);
    const std::vector<std::uint8_t> bytes = datagen::EncodeField(field);
    // The first count is at 1060 and six counts of 4 bytes follow one another when their sections
    // are empty (lights, actors, objects, fixed cameras, regions, event cameras), so the plans
    // begin at 1060 + 24 = 1084.
    ASSERT_EQ(bytes.size(), 1084 + field.Plans.size());
    EXPECT_EQ(ReadI32(bytes, 1084), 2);  // the plan count
    WriteField(bytes);

    TestEvent event;
    Load(&event);
    EXPECT_EQ(m_Info.FieldID, kField);
    for (std::int32_t nCount : {m_Info.nLight, m_Info.nActor, m_Info.nObj, m_Info.nCCTV, m_Info.nRegion,
                                m_Info.nEventCam, m_Info.nWaterPlane})
        EXPECT_EQ(nCount, 0);
    EXPECT_EQ(m_Info.pLight, nullptr);
    EXPECT_EQ(m_Info.pActor, nullptr);
    EXPECT_EQ(m_Info.pObj, nullptr);
    EXPECT_EQ(m_Info.pCCTV, nullptr);
    EXPECT_EQ(m_Info.pRegion, nullptr);
    EXPECT_EQ(m_Info.pEventCam, nullptr);
    EXPECT_EQ(m_Info.pWaterPlane, nullptr);
    ASSERT_EQ(event.GetPlanCount(), 2);
    ASSERT_EQ(event.GetPlan(1)->nIf, 1);
    EXPECT_EQ(event.GetPlan(1)->pIf[0].nKind, 100);
    EXPECT_EQ(event.GetPlan(1)->pThen[0].nParam[2], 3);
}

TEST_F(FieldFile, HeaderValuesLandInTheirMembers)
{
    FieldDesc field;
    field.nLevelID = 101;
    field.nMusicID = 102;
    field.nPlayBookID = kBook;
    field.nReserved = 103;
    field.nEncounterFreq = 4;
    field.nDefaultMap = 104;
    for (std::int32_t r = 0; r < 5; ++r) {
        field.Encounter[r].nMap = 110 + r;
        for (std::int32_t k = 0; k < 5; ++k) {
            // An encounter row may only name regions the field has, or the load is refused. Each
            // of the 25 ids, 1000 to 1044, therefore gets a region record of its own.
            field.Encounter[r].Region[k] = 1000 + 10 * r + k;
            datagen::FieldRegion region;
            region.nID = 1000 + 10 * r + k;
            field.Regions.push_back(region);
        }
    }
    field.nFloorKind = 6;
    for (std::int32_t i = 0; i < 11; ++i)
        field.ReservedWords[i] = 120 + i;
    field.MonsterGroup = {131, 132, 133, -1, 135};
    field.BattleID = {141, 142, -1, 144, 145};
    field.nMusicID2 = 151;
    field.nFogColor = 152;
    field.nFogDensity = 17;
    field.bEventOnly = 1;
    field.strName = "ABCDEFGHIJKLMNOPQR";  // all 18 bytes, no terminator
    field.Ambient = {0.125f, 0.25f, 0.375f, 0.5f};
    field.fNear = 2.5f;
    field.fFar = 7500;
    WriteField(field);
    Load();

    EXPECT_EQ(m_Info.LevelID, 101);
    EXPECT_EQ(m_Info.MusicID, 102);
    EXPECT_EQ(m_Info.PlayBookID, kBook);
    EXPECT_EQ(m_Info.Reserved1, 103);
    EXPECT_EQ(m_Info.EncounterFreq, 4);
    EXPECT_EQ(m_Info.DefaultEncounter.MapID, 104);
    for (std::int32_t nRegion : m_Info.DefaultEncounter.Region)
        EXPECT_EQ(nRegion, -1);  // not in the file: the first row's words are not taken
    for (std::int32_t r = 0; r < 5; ++r) {
        EXPECT_EQ(m_Info.Encounter[r].MapID, 110 + r);
        for (std::int32_t k = 0; k < 5; ++k)
            EXPECT_EQ(m_Info.Encounter[r].Region[k], 1000 + 10 * r + k);
    }
    EXPECT_EQ(m_Info.FloorKind, 6);
    EXPECT_EQ(m_Info.Reserved2[0], 120);
    // The eleven reserved words are split over two members: the last one, word 10 with the value
    // 130, is entry 5 of the second.
    EXPECT_EQ(m_Info.Reserved3[5], 130);
    EXPECT_EQ(m_Info.MonsterGroup[3], -1);
    EXPECT_EQ(m_Info.MonsterGroup[4], 135);
    EXPECT_EQ(m_Info.BattleID[0], 141);
    EXPECT_EQ(m_Info.BattleID[2], -1);
    EXPECT_EQ(m_Info.MusicID2, 151);
    EXPECT_EQ(m_Info.FogColor, 152);
    EXPECT_EQ(m_Info.FogDensity, 17);
    EXPECT_EQ(m_Info.EventOnly, 1);
    // The length is given because the name fills its 18 bytes; read as a C string it would run on
    // into the next member.
    EXPECT_EQ(std::string(m_Info.Name, sizeof(m_Info.Name)), "ABCDEFGHIJKLMNOPQR");
    EXPECT_FLOAT_EQ(m_Info.Ambient[0], 0.125f);
    EXPECT_FLOAT_EQ(m_Info.Ambient[3], 0.5f);
    EXPECT_FLOAT_EQ(m_Info.Near, 2.5f);
    EXPECT_FLOAT_EQ(m_Info.Far, 7500);
}

TEST_F(FieldFile, RecordsTakeTheirValuesFieldByField)
{
    const FieldDesc field = FullField();
    WriteField(field);
    Load();

    ASSERT_EQ(m_Info.nLight, 1);
    const QXLightParam& light = m_Info.pLight[0];
    EXPECT_FLOAT_EQ(light.Diffuse[2], 0.3f);
    EXPECT_FLOAT_EQ(light.Specular[3], 0.8f);
    EXPECT_FLOAT_EQ(light.fNear, 11);
    EXPECT_FLOAT_EQ(light.fFar, 12);
    EXPECT_EQ(light.bEnable, 1);
    EXPECT_EQ(light.nID, 13);
    EXPECT_EQ(light.Reserved[2], 16);
    EXPECT_FLOAT_EQ(light.Position[1], 18);

    ASSERT_EQ(m_Info.nObj, 2);
    for (std::int32_t i = 0; i < 2; ++i) {
        const QXFldObjInfo& obj = m_Info.pObj[i];
        EXPECT_EQ(obj.ID, 500 + i);
        EXPECT_EQ(obj.FileID, 600 + i);
        EXPECT_EQ(obj.Kind, i == 0 ? QXFOT_NPC : QXFOT_SOUND);
        ExpectVector(obj.Pos, field.Objects[i].Pos);
        ExpectVector(obj.Rot, field.Objects[i].Rot);
        EXPECT_EQ(obj.Block[5], -26);
        EXPECT_EQ(obj.Block[9], 30 + i);
        // The counter and the three Temp members have no place in the 56-byte record, so they must
        // start out as zero and empty.
        EXPECT_EQ(obj.Counter, 0);
        EXPECT_TRUE(obj.Temp1.IsEmpty() && obj.Temp2.IsEmpty() && obj.Temp3.IsEmpty());
    }

    ASSERT_EQ(m_Info.nCCTV, 1);
    const QXFldCCTV& cctv = m_Info.pCCTV[0];
    EXPECT_EQ(cctv.Key, 41);
    ExpectVector(cctv.Camera, {42, 43, 44});
    ExpectVector(cctv.Corner[6], field.CCTVs[0].Corner[6]);
    EXPECT_EQ(cctv.CornerScale, 45);
    EXPECT_EQ(cctv.WordA, 46);
    EXPECT_EQ(cctv.WordB, 47);

    EXPECT_STREQ(m_Info.PlayBook.FindText(6), "second");
}

TEST_F(FieldFile, ActorAndRegionKeysComeFromTheirFileOrder)
{
    // The file holds the character id before the actor id, and a region's point before its id.
    const FieldDesc field = FullField();
    const std::vector<std::uint8_t> bytes = datagen::EncodeField(field);
    // Reading the raw bytes first fixes the order in the file itself. A writer and a loader that
    // both swapped the two ids would otherwise agree with each other and pass.
    EXPECT_EQ(ReadI32(bytes, kActorCount + 4), 30);
    EXPECT_EQ(ReadI32(bytes, kActorCount + 8), 70);
    EXPECT_EQ(ReadI32(bytes, kRegionCount + 4 + 12), 81);
    WriteField(bytes);
    Load();

    ASSERT_EQ(m_Info.nActor, 2);
    for (std::int32_t i = 0; i < 2; ++i) {
        const QXFldActorInfo& actor = m_Info.pActor[i];
        EXPECT_EQ(actor.ActorID, 70 + i);
        EXPECT_EQ(actor.CharID, 30 + i);
        ExpectVector(actor.Pos, field.Actors[i].Pos);
        ExpectVector(actor.Rot, field.Actors[i].Rot);
        EXPECT_EQ(actor.StartFlag(), 1 - i);
        EXPECT_EQ(actor.Block[0], -2);
        EXPECT_EQ(actor.Temp1, 0);
        EXPECT_EQ(actor.Temp2, 0);
    }
    ASSERT_EQ(m_Info.nRegion, 1);
    EXPECT_EQ(m_Info.pRegion[0].ID, 81);
    ExpectVector(m_Info.pRegion[0].RefPoint, {82, 83, 84});
}

TEST_F(FieldFile, RegionPlanesFaceOutOfTheBox)
{
    WriteField(FullField());
    Load();
    ASSERT_EQ(m_Info.nRegion, 1);
    const QXFldRegion& region = m_Info.pRegion[0];
    ExpectVector(region.Corner[2], {4, 6, 0});
    ExpectVector(region.Corner[7], {4, 0, 8});
    // The box spans 0..4, 0..6, 0..8; the faces in the order the planes are built.
    const struct {
        datagen::FieldVec3 Normal;
        // A point p is judged by Normal * p + fD, negative behind the plane and positive in front.
        // The face y = 6 has normal (0, 1, 0) and fD -6, so y = 3 gives -3 and y = 7 gives 1.
        float fD;
    } faces[6] = {{{0, 0, -1}, 0}, {{0, 0, 1}, -8}, {{0, -1, 0}, 0}, {{0, 1, 0}, -6}, {{-1, 0, 0}, 0}, {{1, 0, 0}, -4}};
    for (int f = 0; f < 6; ++f) {
        ExpectVector(region.Plane[f].GetNormal(), faces[f].Normal);
        EXPECT_NEAR(region.Plane[f].m_fD, faces[f].fD, 1e-5) << f;
        // (2, 3, 4) is the middle of the box. Being inside means being behind all six planes, so
        // one flipped normal fails here.
        EXPECT_EQ(region.Plane[f].Classify({2, 3, 4}), QXPLANE_BACK) << f;
    }
    // One unit beyond the face y = 6, to show that the planes do not simply report the back for
    // any point.
    EXPECT_EQ(region.Plane[3].Classify({2, 7, 4}), QXPLANE_FRONT);
}

TEST_F(FieldFile, EventCameraOfThreeStepsCarriesFourSamples)
{
    FieldDesc field = FullField();
    datagen::FieldEventCam second;
    second.nID = 95;
    second.Param = {96, 97, 98};
    // Two samples are one step, the smallest camera a load accepts.
    second.Samples = {Sample(7), Sample(8)};
    field.EventCams.push_back(second);
    const std::vector<std::uint8_t> bytes = datagen::EncodeField(field);
    EXPECT_EQ(ReadI32(bytes, kEventCamCount + 4 + 16), 3);
    EXPECT_EQ(ReadI32(bytes, kEventCamCount + 4 + kCamBytes), 95);  // 304 bytes of samples
    WriteField(bytes);
    TestEvent event;
    Load(&event);

    ASSERT_EQ(m_Info.nEventCam, 2);
    const QXFldEventCam& cam = m_Info.pEventCam[0];
    EXPECT_EQ(cam.ID, 91);
    EXPECT_EQ(cam.Param[0], 92);
    EXPECT_EQ(cam.Param[2], 94);
    // The count kept is that of the steps, so the last valid index of pCam is nSampleCnt itself
    // and the array holds one sample more than the count.
    EXPECT_EQ(cam.nSampleCnt, 3);
    EXPECT_FLOAT_EQ(cam.pCam[3].mPlacement.m[0], 300);
    EXPECT_FLOAT_EQ(cam.pCam[3].mPlacement.m[15], 315);
    EXPECT_FLOAT_EQ(cam.pCam[3].fFov, 350);
    EXPECT_FLOAT_EQ(cam.pCam[3].fNear, 300.5f);
    EXPECT_FLOAT_EQ(cam.pCam[3].fFar, 1200);
    // The camera manager's path: parameters 1 and 2 as its frame count and frames per key.
    EXPECT_EQ(cam.Path.nFrames, 93);
    EXPECT_EQ(cam.Path.nFramesPerKey, 94);
    // The path borrows the samples that pCam owns: it points into the same memory, so it must not
    // outlive the camera record or free the keys.
    EXPECT_EQ(cam.Path.pKeys, cam.pCam.get());
    EXPECT_EQ(m_Info.pEventCam[1].ID, 95);
    EXPECT_EQ(m_Info.pEventCam[1].nSampleCnt, 1);
    EXPECT_FLOAT_EQ(m_Info.pEventCam[1].pCam[1].fFov, 58);
    EXPECT_EQ(event.GetPlanCount(), 2);  // everything after them was read in step
}

TEST_F(FieldFile, WaterOfTwoRowsByThreeColumnsTakes420Bytes)
{
    const FieldDesc field = FullField();
    const std::vector<std::uint8_t> bytes = datagen::EncodeField(field);
    ASSERT_EQ(bytes.size(), kWater + 420 + field.Plans.size());
    EXPECT_EQ(ReadI32(bytes, datagen::FIELD_WATER_COUNT_OFFSET), 1);
    WriteField(bytes);
    TestEvent event;
    Load(&event);
    // The plans begin right after the water record, so two plans can only be found if the loader
    // moved on by exactly 420 bytes.
    EXPECT_EQ(event.GetPlanCount(), 2);

    ASSERT_EQ(m_Info.nWaterPlane, 1);
    const ORVWaterPlane& plane = m_Info.pWaterPlane[0];
    EXPECT_EQ(plane.m_nTextureNumber, 77);
    EXPECT_EQ(plane.m_nCols, 3);
    EXPECT_EQ(plane.m_nRows, 2);
    // Row by row: vertex (row 1, column 2) is the sixth.
    EXPECT_FLOAT_EQ(plane.m_ppVertex[1][2].x, 20);
    EXPECT_FLOAT_EQ(plane.m_ppVertex[1][2].y, 10);
    EXPECT_FLOAT_EQ(plane.m_ppVertex[1][2].z, 5);
    EXPECT_FLOAT_EQ(plane.m_ppVertex[1][2].nz, 1);
    EXPECT_FLOAT_EQ(plane.m_ppVertex[1][2].u, 1);
    EXPECT_EQ(plane.m_ppMask[1][1], 0);
    EXPECT_EQ(plane.m_ppMask[1][2], 1);
    EXPECT_FLOAT_EQ(plane.m_Matrix.m[0], 1);
    EXPECT_FLOAT_EQ(plane.m_Matrix.m[1], 0);
    EXPECT_FLOAT_EQ(plane.m_Color[1], 0.4f);
    EXPECT_FLOAT_EQ(plane.m_fFreeWave, 0.2f);  // wave class 7
}

TEST_F(FieldFile, WaveClassGivesTheFreeWaveStrength)
{
    const struct {
        std::int32_t nClass;
        // Classes 0 to 5 have strengths of their own, with 5 meaning no free wave. The values
        // outside that range tried here, 6, 7 and -1, fall back to 0.2.
        float fStrength;
    } cases[] = {{0, 0.1f}, {1, 0.15f}, {2, 0.25f}, {3, 0.4f}, {4, 0.6f}, {5, 0.0f}, {6, 0.2f}, {7, 0.2f}, {-1, 0.2f}};
    FieldDesc field;
    field.nPlayBookID = kBook;
    for (const auto& c : cases) {
        // A grid of 2 x 2 vertices is the smallest the loader accepts.
        datagen::FieldWater water = datagen::FlatWater(2, 2, 1, 0);
        water.nWaveClass = c.nClass;
        field.Waters.push_back(water);
    }
    WriteField(field);
    Load();
    ASSERT_EQ(m_Info.nWaterPlane, static_cast<std::int32_t>(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_FLOAT_EQ(m_Info.pWaterPlane[i].m_fFreeWave, cases[i].fStrength) << cases[i].nClass;
}

TEST_F(FieldFile, CountBelowOneIsAnEmptySection)
{
    // Negative counts stand for empty sections: nothing of the next section is taken as a record.
    FieldDesc field;
    field.nPlayBookID = kBook;
    datagen::FieldCCTV cctv;
    cctv.nKey = 5;
    field.CCTVs.push_back(cctv);
    std::vector<std::uint8_t> bytes = datagen::EncodeField(field);
    PatchI32(bytes, kLightCount, -1);
    // With no light records in the file, the actor count directly follows the light count.
    PatchI32(bytes, kLightCount + 4, -7);  // actors
    PatchI32(bytes, datagen::FIELD_WATER_COUNT_OFFSET, -3);
    WriteField(bytes);
    Load();
    EXPECT_EQ(m_Info.nLight, 0);
    EXPECT_EQ(m_Info.nActor, 0);
    EXPECT_EQ(m_Info.nWaterPlane, 0);
    ASSERT_EQ(m_Info.nCCTV, 1);
    // The key is right only if the negative counts moved the read position by their own 4 bytes
    // and nothing else.
    EXPECT_EQ(m_Info.pCCTV[0].Key, 5);
}

TEST_F(FieldFile, WithoutAnEventObjectThePlansAreNotRead)
{
    FieldDesc field = FullField();
    field.Plans = {1, 2, 3};  // not a plan block
    WriteField(field);
    Load();
    EXPECT_EQ(m_Info.nWaterPlane, 1);

    TestEvent event;
    // The same file now fails, which shows that the load above passed because it never looked at
    // the plans and not because these three bytes are acceptable.
    EXPECT_NE(SystemErrorText([&] { Load(&event); }).find("Event Plan Error : Field\\0012.fld"), std::string::npos);
}

TEST_F(FieldFile, FreeFieldReleasesEverySectionAndKeepsTheHeader)
{
    WriteField(FullField());
    Load();
    QXFldCommon::FreeField(&m_Info);
    for (std::int32_t nCount : {m_Info.nLight, m_Info.nActor, m_Info.nObj, m_Info.nCCTV, m_Info.nRegion,
                                m_Info.nEventCam, m_Info.nWaterPlane, m_Info.PlayBook.nText, m_Info.PlayBook.nString})
        EXPECT_EQ(nCount, 0);
    EXPECT_EQ(m_Info.pLight, nullptr);
    EXPECT_EQ(m_Info.pEventCam, nullptr);
    EXPECT_EQ(m_Info.pWaterPlane, nullptr);
    EXPECT_EQ(m_Info.pWaterGrid, nullptr);
    EXPECT_EQ(m_Info.PlayBook.pString, nullptr);
    // Text 5 was in the book before the release; a lookup in the emptied book must give null and
    // not reach into freed strings.
    EXPECT_EQ(m_Info.PlayBook.FindText(5), nullptr);
    EXPECT_EQ(m_Info.LevelID, 3);
    EXPECT_EQ(m_Info.FieldID, kField);
    // Fault mended: the event-camera and water counts stayed, so a second release asserted.
    QXFldCommon::FreeField(&m_Info);
    EXPECT_EQ(m_Info.nEventCam, 0);
}

TEST_F(FieldFile, DamagedOrCutFilesAreRefusedWithTheirNames)
{
    struct Case {
        const char* szWhat;
        size_t nCut;  // bytes kept, or 0 for all
        size_t nPatch;
        // Written as a 32-bit number at offset nPatch. An nPatch of 0 means no patch, so the table
        // cannot change the file's first word.
        std::int32_t nValue;
        const char* szMessage;
    };
    const std::vector<std::uint8_t> good = datagen::EncodeField(FullField());
    // The largest counts also guard the size arithmetic: 0x7FFFFFFF actors of 52 bytes, or that
    // many water rows of three columns, exceed 32 bits, and a wrapped product could seem to fit.
    // The two encounter cases use ids 82 and 0 because the only region is 81; 0 is an id like
    // others, and only -1 stands for an empty entry.
    const Case cases[] = {
        {"cut inside the header", 700, 0, 0, "The file ends inside a record."},
        {"cut after the header", 1064, 0, 0, "The light count does not fit the file."},
        {"cut inside the actors", kObjCount - 3, 0, 0, "The actor count does not fit the file."},
        {"cut inside the camera samples", kWater - 10, 0, 0, "An event camera's samples do not fit the file."},
        {"cut inside the water grid", kWater + 400, 0, 0, "grids do not fit the file."},
        {"cut inside the plans", kPlans + 10, 0, 0, "Event Plan Error"},
        {"light count too large", 0, kLightCount, 100, "The light count does not fit the file."},
        {"actor count too large", 0, kActorCount, 0x7FFFFFFF, "The actor count does not fit the file."},
        {"object count too large", 0, kObjCount, 40, "The object count does not fit the file."},
        {"fixed camera count too large", 0, kCCTVCount, 30, "The fixed camera count does not fit the file."},
        {"region count too large", 0, kRegionCount, 1 << 24, "The region count does not fit the file."},
        {"event camera count too large", 0, kEventCamCount, 9, "The event camera count does not fit the file."},
        {"camera without steps", 0, kEventCamCount + 4 + 16, 0, "An event camera has no step between samples."},
        {"camera steps negative", 0, kEventCamCount + 4 + 16, -5, "An event camera has no step between samples."},
        {"camera steps beyond the file", 0, kEventCamCount + 4 + 16, 0x7FFFFFFF, "samples do not fit the file."},
        {"water count too large", 0, datagen::FIELD_WATER_COUNT_OFFSET, 4,
         "The water surface count does not fit the file."},
        {"water of one column", 0, kWater + 4, 1, "fewer than 2 x 2 vertices."},
        {"water of no rows", 0, kWater + 8, 0, "fewer than 2 x 2 vertices."},
        {"water rows beyond the file", 0, kWater + 8, 0x7FFFFFFF, "grids do not fit the file."},
        {"water rows times columns beyond the file", 0, kWater + 4, 600, "grids do not fit the file."},
        {"first encounter row naming a region the file lacks", 0, kFirstEncounterRegion, 82,
         "An encounter row names a region the field does not have."},
        {"last encounter row naming a region the file lacks", 0, kLastEncounterRegion, 0,
         "An encounter row names a region the field does not have."},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes = good;
        if (c.nCut != 0)
            bytes.resize(c.nCut);
        if (c.nPatch != 0) {
            PatchI32(bytes, c.nPatch, c.nValue);
            // Applies to both cases that patch the column count: one makes the grid 1 x 1, the
            // other 600 x 600, which is 360,000 vertices.
            if (c.nPatch == kWater + 4)
                PatchI32(bytes, kWater + 8, c.nValue);  // both factors
        }
        WriteField(bytes);
        // A field loaded before stays as it was; the event object keeps no plans.
        QXFldInfo info;
        // Marker values that no file here would give. If a failed load had already stored its
        // header or records, the field number would read 12 and the actor count 2 or 0.
        info.FieldID = 99;
        info.nActor = 1;
        info.pActor = std::make_unique<QXFldActorInfo[]>(1);
        TestEvent event;
        const std::string strText = SystemErrorText([&] { QXFldCommon::LoadField(kField, &info, &event); });
        EXPECT_NE(strText.find("Field\\0012.fld"), std::string::npos) << c.szWhat << ": " << strText;
        EXPECT_NE(strText.find(c.szMessage), std::string::npos) << c.szWhat << ": " << strText;
        EXPECT_EQ(info.FieldID, 99) << c.szWhat;
        EXPECT_EQ(info.nActor, 1) << c.szWhat;
        EXPECT_EQ(info.nLight, 0) << c.szWhat;
        EXPECT_EQ(info.PlayBook.nText, 0) << c.szWhat;
        // This matters most for the file cut inside its plans, where the records before them were
        // sound and the event may already have taken some plans in.
        EXPECT_EQ(event.GetPlanCount(), 0) << c.szWhat;
    }
}

// Rows name regions by id; -1 is an empty entry, and a region the file has loads wherever it is named.
TEST_F(FieldFile, EncounterRowsNamingTheFieldsRegionsLoad)
{
    std::vector<std::uint8_t> bytes = datagen::EncodeField(FullField());
    // The file's only region is 81, and both the first and the last entry may name it; an id may
    // be used more than once.
    PatchI32(bytes, kFirstEncounterRegion, 81);
    PatchI32(bytes, kLastEncounterRegion, 81);
    WriteField(bytes);
    Load();
    EXPECT_EQ(m_Info.Encounter[0].Region[0], 81);
    EXPECT_EQ(m_Info.Encounter[4].Region[4], 81);
    EXPECT_EQ(m_Info.Encounter[2].Region[1], -1);
}

TEST_F(FieldFile, MissingFilesAreTheOpenErrorAndABadBookRefusesTheField)
{
    // Only the play book has been written so far, so the field file itself is what cannot be
    // opened.
    EXPECT_NE(SystemErrorText([&] { Load(); }).find("File Open Error : Field\\0012.fld"), std::string::npos);

    FieldDesc field = FullField();
    field.nPlayBookID = 35;
    WriteField(field);
    TestEvent event;
    EXPECT_NE(SystemErrorText([&] { Load(&event); }).find("File Open Error : FPB\\0035.fpb"), std::string::npos);
    EXPECT_EQ(event.GetPlanCount(), 0);

    // The book now exists but three bytes are not a valid one, so the error changes from opening
    // to content while still naming the book and not the field.
    Write(datagen::PLAY_BOOK_FILE, 35, {1, 0, 0});
    EXPECT_NE(SystemErrorText([&] { Load(&event); }).find("Play Book Error : FPB\\0035.fpb"), std::string::npos);
    EXPECT_EQ(event.GetPlanCount(), 0);
    // Three failed loads into the same m_Info have left it as it was constructed.
    EXPECT_EQ(m_Info.nActor, 0);
}

using DemoField = FieldFileTest;

TEST_F(DemoField, NewGameFieldLoadsWithItsRoomAndTexts)
{
    datagen::WriteDemoField(Root());
    QXFldInfo info;
    TestEvent event;
    QXFldCommon::LoadField(datagen::DEMO_FIELD, &info, &event);
    EXPECT_EQ(info.LevelID, datagen::DEMO_ROOM_MAP);
    // The player's actor for each party character, the new game's field player (0) first, none
    // made at the start but the walker's.
    ASSERT_EQ(info.nActor, static_cast<int32_t>(datagen::DEMO_PARTY_CHARACTERS.size()));
    for (int32_t i = 0; i < info.nActor; ++i) {
        EXPECT_EQ(info.pActor[i].ActorID, datagen::DEMO_PLAYER_ACTOR) << i;
        EXPECT_EQ(info.pActor[i].CharID, datagen::DEMO_PARTY_CHARACTERS[i]) << i;
        EXPECT_EQ(info.pActor[i].StartFlag(), 0) << i;
    }
    // The camera's eight zones over the room, one entered from the middle or a corner of each side.
    EXPECT_EQ(info.nCCTV, 8);
    EXPECT_EQ(info.nLight, 1);
    // The top-level list and the corner event with its region.
    EXPECT_EQ(event.GetPlanCount(), 2);
    // The order matters to the checks below: the event's region is first and the encounter's
    // second.
    ASSERT_EQ(info.nRegion, 2);
    EXPECT_EQ(info.pRegion[0].ID, datagen::DEMO_EVENT_REGION);
    // One encounter row, on the room as its battle map, bounded by the region it lies outside of.
    EXPECT_EQ(info.EncounterFreq, datagen::DEMO_ENCOUNTER_FREQ);
    EXPECT_EQ(info.DefaultEncounter.MapID, -1);
    EXPECT_EQ(info.Encounter[0].MapID, datagen::DEMO_ROOM_MAP);
    EXPECT_EQ(info.Encounter[0].Region[0], datagen::DEMO_ENCOUNTER_REGION);
    EXPECT_EQ(info.Encounter[1].MapID, -1);
    EXPECT_EQ(info.pRegion[1].ID, datagen::DEMO_ENCOUNTER_REGION);
    EXPECT_EQ(info.MonsterGroup[0], datagen::DEMO_MONSTER_GROUP);
    // The loaded text is in code page 949 while this source is UTF-8, so the expected string is
    // converted before the comparison.
    EXPECT_EQ(info.PlayBook.FindText(1), Utf8ToCp949("어서 오세요."));
}

}  // namespace
