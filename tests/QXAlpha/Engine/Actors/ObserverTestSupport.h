// A camera manager under test: the recording renderer is the game's renderer object, and a world
// view and camera of the default screen are the mode's own.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "QXAlpha/Engine/Actors/QXObserver.h"
#include "QXAlpha/Engine/View/QXCamera.h"
#include "QXAlpha/Engine/View/QXWorld.h"
#include "tests/support/RecordingOrvel.h"

class ObserverTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Where the camera's view is taken from: the place of the inverse of its view matrix.
    ORVVector3 CameraPlace() const
    {
        const ORVMatrix mPlace = ~m_pCamera->GetViewMatrix();
        return ORVVector3(mPlace.m[12], mPlace.m[13], mPlace.m[14]);
    }
    // A zone whose eye box is the axis-aligned box between the two points.
    QXCCTVHandle AddZone(int32_t a_nKey, const ORVVector3& a_rCamera, const ORVVector3& a_rMin,
                         const ORVVector3& a_rMax, float a_fKeep, int32_t a_nSpeedLevel = 0, int32_t a_bSmooth = 0);

    RecordingOrvel m_Orvel;
    std::unique_ptr<QXWorld> m_pWorld;
    std::unique_ptr<QXCamera> m_pCamera;
    std::unique_ptr<QXObserver> m_pObserver;
};

// The corners of an axis-aligned box in the zone order: 0 to 3 the bottom face, 4 to 7 above them.
void BoxCorners(const ORVVector3& a_rMin, const ORVVector3& a_rMax, ORVVector3 a_Corners[8]);

::testing::AssertionResult VectorNear(const ORVVector3& a_rActual, const ORVVector3& a_rExpected,
                                      float a_fTolerance = 1e-4f);
