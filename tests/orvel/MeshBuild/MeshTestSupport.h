// Shared set-up of the mesh tests: scenes written with the scene writer and read through the file
// layer, a recording renderer that also catches every indexed draw with the model-view and the
// textures bound at that moment and can run out of buffers on demand, and scene pieces.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvel/Queue/ORVRender.h"
#include "orvel/Scene/MAXScene.h"
#include "orvel/Scene/MAXSceneObjects.h"
#include "orvel/Tables/ORVMesh.h"
#include "tests/orvel/Scene/SceneTestSupport.h"
#include "tests/support/RecordingOrvel.h"

class MeshOrvel : public RecordingOrvel {
public:
    struct Draw {
        ORVuint nVertexBuffer, nIndexBuffer, nFirst;
        ORVint nCount;
        TestMatrix Matrix;              // the model-view when drawn
        ORVuint nTexture[2];            // bound on units 0 and 1 (0 when none was bound since the pass began)
        std::vector<uint8_t> Vertices;  // the vertex buffer's bytes when drawn
    };

    // Buffers the renderer still hands out before it answers 0; -1 for no limit.
    int m_nVertexBuffersLeft = -1;
    int m_nIndexBuffersLeft = -1;
    std::vector<Draw> m_Draws;

    ORVuint orvGenVertexBuffer(ORVint vertexCount, ORVuint vertexFormat) override;
    ORVuint orvGenIndexBuffer(ORVint indexCount, ORVenum type) override;
    void orvSelectTextureUnit(ORVuint unit) override;
    void orvBindTexture(ORVenum target, ORVuint texture) override;
    void orvDrawIndexedVertexBuffer(ORVuint vertexBuffer, ORVenum mode, ORVuint indexBuffer, ORVuint first,
                                    ORVint indexCount) override;

private:
    ORVuint m_nUnit = 0;
    ORVuint m_nBound[2] = {};
};

class MeshTest : public SceneTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The draws of one pass: the queue emptied, a_Queue run, then ORVRender on the recorder.
    template <class F>
    std::vector<MeshOrvel::Draw> Pass(F&& a_Queue)
    {
        ORVClearRender();
        a_Queue();
        m_Orvel.m_Draws.clear();
        ORVRender(&m_Orvel);
        ORVClearRender();
        return m_Orvel.m_Draws;
    }

    MeshOrvel m_Orvel;
};

// A root node transform: the identity turned about z by a_fDegrees and moved by (x, y, z).
datagen::SceneRows Rows(float a_fDegrees, float a_fX, float a_fY, float a_fZ);
// The same as the matrix the reader makes of it.
ORVMatrix MatrixOf(const datagen::SceneRows& a_Rows);

// A scene header of frames a_nFirst to a_nLast, a_nStep frames a sample.
datagen::SceneHeader Header(int32_t a_nFirst, int32_t a_nLast, int32_t a_nStep);
// One "Standard" material.
datagen::SceneMaterial PlainMaterial();

// The floats of a vertex buffer's bytes (every attribute but colours is a float).
std::vector<float> FloatsOf(const std::vector<uint8_t>& a_Bytes, size_t a_nOffset, size_t a_nCount);

::testing::AssertionResult MatrixNear(const ORVMatrix& a_Actual, const ORVMatrix& a_Expected,
                                      float a_fTolerance = 1e-4f);

// Two bones, "B0" at (0, 0, 1) and its child "B1" turned a quarter about z at (2, 0, 1), each
// with a_nSamples samples (B1 moving a_fStep up z a sample), frames 0 to 10 x (a_nSamples - 1)
// ten a sample, and a skinned mesh "Skin" of the given vertices, faces (sub-material 0, one
// texture vertex (0.5, 0.5) on every corner, normals (0, 0, 1)) and links.
struct SkinnedScene {
    std::vector<datagen::SceneVec3> Vertices;
    std::vector<datagen::SceneIndices> Faces;
    std::vector<std::vector<datagen::SceneLink>> Links;
    int nSamples = 2;
    float fStep = 1.0f;

    datagen::SceneFile File() const;
};
