// A loaded camera path played by the camera manager: which samples a frame lies between and with
// what weights.
#include <gtest/gtest.h>

#include "QXAlpha/Battle/Files/QXBtlCommon.h"
#include "QXAlpha/Kernel/Base/QXUtil.h"
#include "orvel/Files/ORVFile.h"
#include "tests/QXAlpha/Engine/Actors/ObserverTestSupport.h"
#include "tests/support/TempDir.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Battle/CameraWriter.h"

namespace {

// Writes a camera file of five samples into a temporary directory, loads it back through the
// battle's loader, hands it to the observer as an event camera and steps the observer forty
// frames. The world's near, far and field of view and the camera's placement are then compared
// with a blend worked out by hand. The data root must point at the temporary directory before the
// file is loaded.
class CameraPathPlay : public ObserverTest {
protected:
    void SetUp() override
    {
        ObserverTest::SetUp();
        ORVSetRoots("", m_Temp.Path().c_str());
        m_pObserver->SetEventCamMode(1);
    }
    void TearDown() override
    {
        ORVSetRoots("", "");
        ObserverTest::TearDown();
    }
    TempDir m_Temp;
};

TEST_F(CameraPathPlay, Frame39OfFortyAtTenFramesPerKeyIsATenthOfSampleThreeAndNineTenthsOfFour)
{
    // Samples whose values do not lie on one line, so that only the right pair and weights match.
    const float kNear[] = {1, 3, 8, 2, 12};
    const float kFar[] = {1000, 1500, 1100, 2000, 3000};
    const float kZ[] = {0, 50, 10, 30, 130};
    datagen::CameraPath path;
    path.nFrames = 40;
    path.nFramesPerKey = 10;
    for (int i = 0; i < 5; ++i) {
        datagen::CameraSample sample;
        sample.Placement[14] = kZ[i];
        sample.fFov = 40.0f + static_cast<float>(i * i);
        sample.fNear = kNear[i];
        sample.fFar = kFar[i];
        path.Samples.push_back(sample);
    }
    datagen::WriteDataFile(m_Temp.Path(), datagen::CAMERA_FILE, 3, datagen::EncodeCameraFile(path));
    const std::unique_ptr<QXBtlCameraInfo> pInfo = QXBtlCommon::LoadCamera(3);
    const QXEventCamData data = pInfo->GetData();
    m_pObserver->AddEventCam(QXEVENTCAM_WORLD, &data, nullptr, nullptr, 1, 0, 0);
    // The fortieth call plays frame 39, counted from 0: 39 / 10 gives sample 3 with 9 left over,
    // so sample 4 weighs 0.9 and sample 3 weighs 0.1. Near is then 0.2 + 10.8 = 11.
    for (int nFrame = 0; nFrame < 40; ++nFrame)
        m_pObserver->Process();
    EXPECT_NEAR(m_pWorld->GetNear(), 0.1 * 2 + 0.9 * 12, 1e-4);
    EXPECT_NEAR(m_pWorld->GetFar(), 0.1 * 2000 + 0.9 * 3000, 1e-2);
    EXPECT_NEAR(m_pWorld->GetFovY(), HorzToVertFov(0.1f * 49 + 0.9f * 56), 1e-4);
    // Inverting the view matrix gives back the camera's placement, whose element 14 is the one the
    // samples vary.
    const ORVMatrix mPlace = ~m_pCamera->GetViewMatrix();
    EXPECT_NEAR(mPlace.m[14], 0.1 * 30 + 0.9 * 130, 1e-3);
}

}  // namespace
