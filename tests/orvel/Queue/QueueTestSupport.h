// A render-queue test on the recording renderer: the queue emptied and the recorded state set back
// to its start values before each test, helpers that queue typical draws, and textures and
// materials made in the engine's tables and given back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvel/Queue/ORVRender.h"
#include "orvel/Tables/ORVMesh.h"
#include "tests/support/RecordingOrvel.h"

class QueueTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A texture handle whose driver name is a_nName.
    int Texture(ORVuint a_nName);
    // A material with distinct colours: ambient (0.1, 0.2, 0.3, 0.4), diffuse (0.5, 0.6, 0.7, 0.8),
    // specular (0.9, 1, 0.25, 0.5), emission (0.05, 0.15, 0.35, 1), shininess 7.
    int Material();

    static ORVMatrix Translation(float a_fX, float a_fY, float a_fZ);

    // Queues a buffer draw that is told apart by its vertex buffer id.
    void RegBuffer(unsigned int a_nFormat, unsigned int a_nVertexBuffer, int a_nTexture, unsigned int a_nBlend,
                   unsigned int a_nTexture2 = 0, const ORVMatrix& a_rMatrix = Translation(0, 0, 0),
                   unsigned int a_nPriority = 0, int a_nMaterial = -1);

    // Queues a raw draw of one vertex whose x is a_nMarker (up to 15), so that its place in the
    // drawing order shows; the vertex array holds room for every layout.
    void RegMarker(unsigned int a_nFormat, unsigned int a_nMarker, int a_nTexture, unsigned int a_nBlend,
                   unsigned int a_nTexture2 = 0, const ORVMatrix& a_rMatrix = Translation(0, 0, 0),
                   unsigned int a_nPriority = 0);

    // ORVRender, then the markers and vertex buffer ids of the draws in drawing order.
    std::vector<unsigned int> RenderOrder();

    // How often exactly this line was logged.
    size_t CountLine(const std::string& a_strLine) const;

    // The calls logged from the first call with the given text on (empty when it is not there).
    std::vector<std::string> CallsFrom(const std::string& a_strFirst) const;

    RecordingOrvel m_Orvel;
    float m_Markers[16][8] = {};
    std::vector<int> m_Textures;
    std::vector<int> m_Materials;
};
