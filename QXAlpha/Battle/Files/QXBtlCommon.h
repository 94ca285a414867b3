// Services the battle code shares: the start positions of a battle taken from its stage's object
// records, the camera paths "Camera\%04d.cam" that effect scripts hand to the camera manager, and
// the costume every battle motion uses.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "QXAlpha/Engine/Actors/QXObserver.h"
#include "orvel/Math/ORVVector.h"

struct QXFldInfo;

// Stage object kinds that mark start positions.
constexpr int32_t QXFOT_FRIENDLY_START = 9;
constexpr int32_t QXFOT_ENEMY_START = 10;

struct QXBtlStartPos {
    ORVVector3 vPosition;
    ORVVector3 vDirection;
};

// The start positions of both sides, in the stage's record order.
struct QXBtlArrangeInfo {
    std::vector<QXBtlStartPos> FriendlyPos;
    std::vector<QXBtlStartPos> EnemyPos;
};

// A loaded camera path: nSampleCnt + 1 samples, at least enough for every frame of one play.
struct QXBtlCameraInfo {
    int32_t nFrameCount = 0;    // frames of one play
    int32_t nFramesPerKey = 0;  // frames between two samples
    int32_t nSampleCnt = 0;
    std::unique_ptr<QXEventCamKey[]> pCam;

    // The path as the camera manager plays it; valid while this record lives.
    QXEventCamData GetData() const { return {nFrameCount, nFramesPerKey, pCam.get()}; }
};

namespace QXBtlCommon {

// The stage's kind-9 records as friendly and kind-10 records as enemy start positions.
void BuildArrange(const QXFldInfo& a_rStage, QXBtlArrangeInfo& a_rInfo);
void FreeArrange(QXBtlArrangeInfo& a_rInfo);

// The path of that number. A missing file is the file layer's open error; a sample count below 1,
// a file too short for its samples, frames per key or a frame count below 1, or more frames than
// the samples cover is refused with a SystemError naming the file. Bytes after the samples are
// not read.
std::unique_ptr<QXBtlCameraInfo> LoadCamera(int32_t a_nNumber);

// 2 at high character detail, else 1.
int32_t GetDetailCostume();

}  // namespace QXBtlCommon
