// A test of the view classes on the recording renderer: it is the game's renderer object for the
// test, the screen is 640 x 480, and the render queue is empty with its recorded state set back.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvel/Math/ORVMatrix.h"
#include "tests/support/RecordingOrvel.h"

class ViewTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // One lit draw queued with the recorded state, drawn, and the light calls the queue made for
    // it: per renderer light that is on, its constant attenuation, diffuse colour and position.
    struct DrawnLight {
        float fAttenuation;
        std::vector<float> Diffuse;
        std::vector<float> Position;
    };
    std::vector<DrawnLight> DrawLitEntry();

    RecordingOrvel m_Orvel;
    int m_nMaterial = -1;
};

// Matrices compared element by element within a_fTolerance.
::testing::AssertionResult MatrixNear(const float* a_pActual, const TestMatrix& a_Expected, float a_fTolerance = 1e-4f);
TestMatrix ToTest(const ORVMatrix& a_rM);
