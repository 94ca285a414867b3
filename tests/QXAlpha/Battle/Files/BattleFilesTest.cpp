// The battle's shared services: start positions from the stage, camera path files and the costume
// by character detail.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QXAlpha/Battle/Files/QXBtlCommon.h"
#include "QXAlpha/Field/Files/QXFldCommon.h"
#include "QXAlpha/Field/Files/QXFldInfo.h"
#include "QXAlpha/Kernel/System/QXSetting.h"
#include "tests/QXAlpha/Field/Files/FieldFileTestSupport.h"
#include "tools/datagen/lib/Battle/ArrangeWriter.h"
#include "tools/datagen/lib/Battle/CameraWriter.h"
#include "tools/datagen/lib/Field/PlayBookWriter.h"

namespace {

constexpr int32_t kStage = 12;
// The number becomes the file name 0007.cam, which the malformed path test looks for in the error
// text, so the two must change together.
constexpr int32_t kCamera = 7;

using datagen::CameraPath;
using datagen::CameraSample;

// Sample i has the field of view 40 + 10 i, near 1 + i, far 1000 + 100 i and stands at z = 10 i.
CameraPath Path(int32_t a_nFrames, int32_t a_nPerKey, int32_t a_nSamples)
{
    // The frame count, frames per key and number of samples are taken as given and need not agree,
    // which lets a test build a path the loader must refuse. nSampleCount stays at its default
    // here; two samples then load with a count of 1.
    CameraPath path;
    path.nFrames = a_nFrames;
    path.nFramesPerKey = a_nPerKey;
    for (int32_t i = 0; i < a_nSamples; ++i) {
        CameraSample sample;
        sample.Placement[14] = 10.0f * static_cast<float>(i);
        sample.fFov = 40.0f + 10.0f * static_cast<float>(i);
        sample.fNear = 1.0f + static_cast<float>(i);
        sample.fFar = 1000.0f + 100.0f * static_cast<float>(i);
        path.Samples.push_back(sample);
    }
    return path;
}

// Puts the stage and camera files in place through Write, so each test goes through the real
// loaders rather than filling the structures by hand.
class BattleFiles : public FieldFileTest {
protected:
    void WriteCamera(const std::vector<std::uint8_t>& a_Bytes) { Write(datagen::CAMERA_FILE, kCamera, a_Bytes); }
    // Writes an empty play book and a stage holding the given objects, loads that stage and builds
    // the start positions from it. The caller hands the result to FreeArrange.
    QXBtlArrangeInfo Arrange(const std::vector<datagen::FieldObject>& a_Objects)
    {
        Write(datagen::PLAY_BOOK_FILE, 0, datagen::EncodePlayBook({}));
        datagen::FieldDesc field;
        field.Objects = a_Objects;
        Write(datagen::FIELD_FILE, kStage, datagen::EncodeField(field));
        QXFldCommon::LoadField(kStage, &m_Stage, nullptr);
        QXBtlArrangeInfo info;
        QXBtlCommon::BuildArrange(m_Stage, info);
        return info;
    }

    // A member rather than a local of Arrange, so the loaded stage is still alive while the test
    // looks at the positions built from it.
    QXFldInfo m_Stage;
};

TEST_F(BattleFiles, StartPositionsAreTheStagesKindNineAndTenRecordsInOrder)
{
    datagen::FieldObject other;
    other.nKind = 5;
    other.Pos = {9, 9, 9};
    // True makes an enemy record and false a friendly one. The kinds are mixed on purpose: records
    // 2 and 4 must become the friendly list and 1, 5 and 6 the enemy list, while the kind 5 object
    // lands in neither.
    QXBtlArrangeInfo info = Arrange({
        datagen::StartPosition(true, {1, 2, 3}, {0, 1, 0}),
        datagen::StartPosition(false, {4, 5, 6}, {1, 0, 0}),
        other,
        datagen::StartPosition(false, {7, 8, 9}, {0, -1, 0}),
        datagen::StartPosition(true, {10, 11, 12}, {-1, 0, 0}),
        datagen::StartPosition(true, {13, 14, 15}, {0, 0, 1}),
    });
    // The sizes are asserted first, since a shorter list would make the indexing below run past
    // its end.
    ASSERT_EQ(info.FriendlyPos.size(), 2u);
    ASSERT_EQ(info.EnemyPos.size(), 3u);
    EXPECT_EQ(info.FriendlyPos[0].vPosition, ORVVector3(4, 5, 6));
    EXPECT_EQ(info.FriendlyPos[0].vDirection, ORVVector3(1, 0, 0));
    EXPECT_EQ(info.FriendlyPos[1].vPosition, ORVVector3(7, 8, 9));
    EXPECT_EQ(info.FriendlyPos[1].vDirection, ORVVector3(0, -1, 0));
    EXPECT_EQ(info.EnemyPos[0].vPosition, ORVVector3(1, 2, 3));
    EXPECT_EQ(info.EnemyPos[1].vPosition, ORVVector3(10, 11, 12));
    EXPECT_EQ(info.EnemyPos[2].vDirection, ORVVector3(0, 0, 1));
    QXBtlCommon::FreeArrange(info);
    EXPECT_TRUE(info.FriendlyPos.empty());
    EXPECT_TRUE(info.EnemyPos.empty());
}

TEST_F(BattleFiles, AStageWithoutFriendlyRecordsHasNoFriendlyPositions)
{
    QXBtlArrangeInfo info = Arrange({datagen::StartPosition(true, {1, 2, 3}, {0, 1, 0})});
    EXPECT_TRUE(info.FriendlyPos.empty());
    EXPECT_EQ(info.EnemyPos.size(), 1u);
    QXBtlCommon::FreeArrange(info);
    // Freeing a second time, with the lists already emptied, must be harmless.
    QXBtlCommon::FreeArrange(info);
    EXPECT_TRUE(info.EnemyPos.empty());
}

TEST_F(BattleFiles, ACameraPathKeepsItsHeaderAndEverySampleField)
{
    CameraPath path = Path(40, 10, 5);
    // Gives the 16 elements different values, from -3 to 4.5 in steps of a half, so a swapped or
    // shifted element shows up.
    for (int i = 0; i < 16; ++i)
        path.Samples[2].Placement[i] = 0.5f * static_cast<float>(i) - 3;
    WriteCamera(datagen::EncodeCameraFile(path));
    const std::unique_ptr<QXBtlCameraInfo> pInfo = QXBtlCommon::LoadCamera(kCamera);
    EXPECT_EQ(pInfo->nFrameCount, 40);
    EXPECT_EQ(pInfo->nFramesPerKey, 10);
    // The count is the index of the last sample, not the number of samples: five samples give 4,
    // and pCam[4] below is valid.
    EXPECT_EQ(pInfo->nSampleCnt, 4);
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(pInfo->pCam[2].mPlacement.m[i], 0.5f * static_cast<float>(i) - 3) << i;
    EXPECT_FLOAT_EQ(pInfo->pCam[4].mPlacement.m[14], 40);
    EXPECT_FLOAT_EQ(pInfo->pCam[4].fFov, 80);
    EXPECT_FLOAT_EQ(pInfo->pCam[4].fNear, 5);
    EXPECT_FLOAT_EQ(pInfo->pCam[4].fFar, 1400);
    const QXEventCamData data = pInfo->GetData();
    EXPECT_EQ(data.nFrames, 40);
    EXPECT_EQ(data.nFramesPerKey, 10);
    // The keys are the loaded array itself and not a copy, so the data may be used only while
    // pInfo lives.
    EXPECT_EQ(data.pKeys, pInfo->pCam.get());
}

TEST_F(BattleFiles, BytesAfterTheSamplesAreNotRead)
{
    std::vector<std::uint8_t> bytes = datagen::EncodeCameraFile(Path(10, 10, 2));
    // The sample count decides how much is read, so 33 stray bytes must neither raise an error nor
    // change the count.
    bytes.resize(bytes.size() + 33, 0xEE);
    WriteCamera(bytes);
    EXPECT_EQ(QXBtlCommon::LoadCamera(kCamera)->nSampleCnt, 1);
}

TEST_F(BattleFiles, MalformedCameraPathsAreRefusedNamingTheFile)
{
    struct Case {
        const char* szWhat;
        CameraPath path;
        int nCut;  // bytes cut off the end
        const char* szError;
    };
    // Works on a copy of the path and overrides the count written to the file, leaving the samples
    // as they are, so that the two disagree.
    auto Counted = [](CameraPath a_Path, int32_t a_nCount) {
        a_Path.nSampleCount = a_nCount;
        return a_Path;
    };
    // A count of n needs n + 1 samples, so a count of 3 with three samples is one short. The huge
    // count is the largest int32_t, where adding that one would overflow. For the frames, three
    // samples at 10 frames per key reach frame 2 * 10 = 20, so 21 is refused.
    const Case cases[] = {
        {"no samples", Counted(Path(10, 10, 1), 0), 0, "The sample count is below 1."},
        {"negative samples", Counted(Path(10, 10, 2), -3), 0, "The sample count is below 1."},
        {"one sample short", Path(20, 10, 3), 1, "The samples do not fit the file."},
        {"huge count", Counted(Path(20, 10, 3), 0x7FFFFFFF), 0, "The samples do not fit the file."},
        {"count past the samples", Counted(Path(20, 10, 3), 3), 0, "The samples do not fit the file."},
        {"header cut short", Counted(Path(20, 10, 0), 2), 2, "The file ends inside a record."},
        {"header only", Counted(Path(20, 10, 0), 2), 0, "The samples do not fit the file."},
        {"zero frames per key", Path(20, 0, 3), 0, "The frames per key are below 1."},
        {"negative frames per key", Path(20, -5, 3), 0, "The frames per key are below 1."},
        {"zero frames", Path(0, 10, 3), 0, "The frame count is below 1."},
        {"negative frames", Path(-40, 10, 3), 0, "The frame count is below 1."},
        {"a frame past the last sample", Path(21, 10, 3), 0, "The frame count passes the last sample."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szWhat);
        std::vector<std::uint8_t> bytes = datagen::EncodeCameraFile(c.path);
        bytes.resize(bytes.size() - static_cast<size_t>(c.nCut));
        WriteCamera(bytes);
        const std::string strError = SystemErrorText([] { (void)QXBtlCommon::LoadCamera(kCamera); });
        // The message must hold the folder, the file name and the reason, so a case refused by the
        // wrong check fails too.
        EXPECT_NE(strError.find("Camera"), std::string::npos) << strError;
        EXPECT_NE(strError.find("0007.cam"), std::string::npos) << strError;
        EXPECT_NE(strError.find(c.szError), std::string::npos) << strError;
    }
    // The largest path its samples still cover loads.
    WriteCamera(datagen::EncodeCameraFile(Path(20, 10, 3)));
    EXPECT_EQ(QXBtlCommon::LoadCamera(kCamera)->nFrameCount, 20);
    // Samples times frames per key beyond 32 bits still covers the frames.
    WriteCamera(datagen::EncodeCameraFile(Path(100, 0x40000000, 5)));
    // The last sample is 4, and 4 * 0x40000000 is 2^32, which wraps to 0 in 32 bits; the 100
    // frames would then seem to pass the last sample.
    EXPECT_EQ(QXBtlCommon::LoadCamera(kCamera)->nFramesPerKey, 0x40000000);
}

TEST_F(BattleFiles, TheCostumeIsTwoAtHighCharacterDetailElseOne)
{
    const int32_t nSaved = GetCharDetail();
    // Detail 0 is the high one. The -1 shows that a value outside the usual range gets costume 1
    // as well.
    for (auto [nDetail, nCostume] : {std::pair{0, 2}, {1, 1}, {2, 1}, {-1, 1}}) {
        SetCharDetail(nDetail);
        EXPECT_EQ(QXBtlCommon::GetDetailCostume(), nCostume) << nDetail;
    }
    // The detail outlives this test, so it is put back for the tests that follow. EXPECT_EQ does
    // not leave the function, so a mismatch above still gets here.
    SetCharDetail(nSaved);
}

}  // namespace
