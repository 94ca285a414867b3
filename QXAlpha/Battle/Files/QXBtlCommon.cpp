/*
 * Turns a stage's object records into start positions, reads camera paths from disk and picks the
 * costume number for the current detail setting. The camera reader checks the counts in the file
 * against each other and against the bytes left before it allocates, so playback can rely on them.
 */
#include "QXAlpha/Battle/Files/QXBtlCommon.h"

#include "QXAlpha/Engine/Base/QXGidReader.h"
#include "QXAlpha/Field/Files/QXFldFile.h"
#include "QXAlpha/Field/Files/QXFldInfo.h"
#include "QXAlpha/Kernel/System/QXSetting.h"

namespace {

// 19 floats of 4 bytes: 16 for the placement and 3 for the field of view and the near and far
// planes. It must agree with what ReadSample takes.
constexpr uint32_t kSampleBytes = 76;
constexpr int32_t kHighDetailCostume = 2;
constexpr int32_t kLowDetailCostume = 1;

QXEventCamKey ReadSample(QXGidReader& a_rReader)
{
    QXEventCamKey key;
    for (float& f : key.mPlacement.m)
        f = a_rReader.Float();
    key.fFov = a_rReader.Float();
    key.fNear = a_rReader.Float();
    key.fFar = a_rReader.Float();
    return key;
}

}  // namespace

namespace QXBtlCommon {

void BuildArrange(const QXFldInfo& a_rStage, QXBtlArrangeInfo& a_rInfo)
{
    // Emptied first, so a second call replaces the positions instead of adding to them.
    FreeArrange(a_rInfo);
    for (int32_t i = 0; i < a_rStage.nObj; ++i) {
        const QXFldObjInfo& obj = a_rStage.pObj[i];
        if (obj.Kind == QXFOT_FRIENDLY_START)
            a_rInfo.FriendlyPos.push_back({obj.Pos, obj.Rot});
        else if (obj.Kind == QXFOT_ENEMY_START)
            a_rInfo.EnemyPos.push_back({obj.Pos, obj.Rot});
    }
}

void FreeArrange(QXBtlArrangeInfo& a_rInfo)
{
    a_rInfo.FriendlyPos.clear();
    a_rInfo.EnemyPos.clear();
}

std::unique_ptr<QXBtlCameraInfo> LoadCamera(int32_t a_nNumber)
{
    const CFilePtr pFile = QXOpenFieldFile("Camera\\%04d.cam", a_nNumber);
    QXGidReader reader(pFile.get(), "Camera Path File Error");
    auto pInfo = std::make_unique<QXBtlCameraInfo>();
    pInfo->nFrameCount = reader.Int();
    pInfo->nFramesPerKey = reader.Int();
    pInfo->nSampleCnt = reader.Int();
    if (pInfo->nSampleCnt < 1)
        reader.Fail("The sample count is below 1.");
    // One sample more than the count, as the last interval needs an end point. Widening before the
    // addition keeps the largest count from overflowing. A count of 10 needs 11 samples, or 836
    // bytes.
    const uint64_t nSamples = static_cast<uint64_t>(pInfo->nSampleCnt) + 1;
    if (nSamples * kSampleBytes > reader.Left())
        reader.Fail("The samples do not fit the file.");
    if (pInfo->nFramesPerKey < 1)
        reader.Fail("The frames per key are below 1.");
    if (pInfo->nFrameCount < 1)
        reader.Fail("The frame count is below 1.");
    // Every frame interpolates toward the sample after its own, which must be in the file.
    if (static_cast<int64_t>(pInfo->nFrameCount) >
        static_cast<int64_t>(pInfo->nSampleCnt) * static_cast<int64_t>(pInfo->nFramesPerKey))
        reader.Fail("The frame count passes the last sample.");
    // With a count of 10 and 5 frames per key at most 50 frames pass. Frame 49 then lies between
    // samples 9 and 10, and 10 is the last one allocated here.
    pInfo->pCam = std::make_unique<QXEventCamKey[]>(nSamples);
    for (uint64_t i = 0; i < nSamples; ++i)
        pInfo->pCam[i] = ReadSample(reader);
    return pInfo;
}

int32_t GetDetailCostume()
{
    // Setting 0 is the high detail.
    return GetCharDetail() == 0 ? kHighDetailCostume : kLowDetailCostume;
}

}  // namespace QXBtlCommon
