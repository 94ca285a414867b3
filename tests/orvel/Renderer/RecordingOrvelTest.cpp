// The recording renderer that later tests compare call sequences with.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/RecordingOrvel.h"

namespace {

// The four checks do not stop at the first mismatch, so a wrong matrix shows all its components at
// once. The tolerance of 1e-5 absorbs the rounding of rotations and projections.
void ExpectNear(const std::array<float, 4>& a_Actual, float a_fX, float a_fY, float a_fZ, float a_fW)
{
    EXPECT_NEAR(a_Actual[0], a_fX, 1e-5);
    EXPECT_NEAR(a_Actual[1], a_fY, 1e-5);
    EXPECT_NEAR(a_Actual[2], a_fZ, 1e-5);
    EXPECT_NEAR(a_Actual[3], a_fW, 1e-5);
}

}  // namespace

TEST(RecordingOrvelTest, LogsCallsWithTheirArguments)
{
    RecordingOrvel orvel;
    // The calls go through an ORVEL reference, as code that knows just the interface would make
    // them; the log is then read from the recording object.
    ORVEL& renderer = orvel;
    const float white[4] = {1, 1, 1, 1};
    renderer.orvEnable(GL_BLEND);
    renderer.orvBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    renderer.orvLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    renderer.orvBegin(GL_QUADS);
    renderer.orvColor4ub(255, 128, 0, 255);
    renderer.orvVertex3f(1.5f, -2, 0);
    renderer.orvEnd();
    renderer.BackOut(0, 15, "Step %d", 3);

    // Constants are logged as decimal numbers, so GL_SRC_ALPHA (0x0302) appears as 770 and
    // GL_QUADS as 7. Whole floats carry no decimal point, and BackOut's format is expanded before
    // it is logged.
    const std::vector<std::string> expected = {
        RecordingOrvel::Line("orvEnable", GL_BLEND),
        "orvBlendFunc(770, 771)",
        "orvLightfv(16384, 4609, [1 1 1 1])",
        "orvBegin(7)",
        "orvColor4ub(255, 128, 0, 255)",
        "orvVertex3f(1.5, -2, 0)",
        "orvEnd()",
        "BackOut(0, 15, Step 3)",
    };
    EXPECT_EQ(orvel.Calls(), expected);
    EXPECT_EQ(orvel.CountOf("orvEnd"), 1u);
    EXPECT_EQ(orvel.CountOf("orvEnable"), 1u);
    EXPECT_TRUE(orvel.IsOn(GL_BLEND));
}

TEST(RecordingOrvelTest, KeepsMatrixStacksAsOpenGLDoes)
{
    RecordingOrvel orvel;
    orvel.orvMatrixMode(GL_MODELVIEW);
    orvel.orvLoadIdentity();
    orvel.orvTranslatef(10, 0, 0);
    orvel.orvPushMatrixC();
    orvel.orvRotatef(90, 0, 0, 1);  // applied to the point first, then the translation
    // The point (1, 0, 0) turns to (0, 1, 0) and then moves to (10, 1, 0). The opposite order
    // would give (0, 11, 0).
    ExpectNear(MatTransform(orvel.Top(GL_MODELVIEW), 1, 0, 0), 10, 1, 0, 1);
    orvel.orvPopMatrixC();
    // The pop drops the rotation made on the pushed copy, so the translation alone remains: 1 + 10
    // = 11.
    ExpectNear(MatTransform(orvel.Top(GL_MODELVIEW), 1, 0, 0), 11, 0, 0, 1);

    float modelView[16];
    orvel.orvGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    // Matrices are column-major, which puts the x translation at index 12.
    EXPECT_EQ(modelView[12], 10.0f);

    orvel.orvMatrixMode(GL_PROJECTION);
    orvel.orvOrtho(0, 640, 480, 0, -1, 1);
    // With bottom 480 and top 0 the y axis is flipped: the corner (640, 480) maps to x = 1 and y =
    // -1.
    ExpectNear(MatTransform(orvel.Top(GL_PROJECTION), 640, 480, 0), 1, -1, 0, 1);
    ExpectNear(MatTransform(orvel.Top(GL_PROJECTION), 0, 0, 0), -1, 1, 0, 1);
    EXPECT_EQ(orvel.Depth(GL_MODELVIEW), 1u);

    // Popping the last matrix is an error that changes nothing.
    orvel.orvPopMatrix();
    // Reading the error also clears it, hence GL_NO_ERROR from the second call. The projection
    // mode is still current, so the failed pop was on that stack.
    EXPECT_EQ(orvel.orvGetError(), static_cast<ORVenum>(GL_STACK_UNDERFLOW));
    EXPECT_EQ(orvel.orvGetError(), static_cast<ORVenum>(GL_NO_ERROR));
    EXPECT_EQ(orvel.Depth(GL_PROJECTION), 1u);
}

TEST(RecordingOrvelTest, BuffersHoldTheirVerticesAndIndices)
{
    RecordingOrvel orvel;
    const ORVuint nFormat = ORVFVF_XYZ | ORVFVF_NORMAL | ORVFVF_TEX1;
    // Position and normal take 12 bytes each and a texture coordinate pair 8, so 12 + 12 + 8 = 32.
    // A diffuse colour adds 4.
    EXPECT_EQ(RecordingOrvel::VertexStride(nFormat), 32u);
    EXPECT_EQ(RecordingOrvel::VertexStride(ORVFVF_XYZ | ORVFVF_TEX2), 28u);
    EXPECT_EQ(RecordingOrvel::VertexStride(ORVFVF_XYZ | ORVFVF_DIFFUSE | ORVFVF_TEX1), 24u);
    EXPECT_EQ(RecordingOrvel::VertexStride(ORVFVF_XYZ | ORVFVF_DIFFUSE), 16u);

    const ORVuint nVertices = orvel.orvGenVertexBuffer(3, nFormat);
    ASSERT_NE(nVertices, 0u);
    auto* pVertex = static_cast<uint8_t*>(orvel.orvLockVertexBuffer(nVertices, 2, 1));
    ASSERT_NE(pVertex, nullptr);
    const float position[3] = {4, 5, 6};
    std::memcpy(pVertex, position, sizeof position);
    orvel.orvUnlockVertexBuffer(nVertices);
    const std::vector<uint8_t> data = orvel.VertexBufferData(nVertices);
    ASSERT_EQ(data.size(), 96u);
    // The lock began at vertex 2, so its pointer is 2 * 32 = 64 bytes into the 96-byte buffer.
    EXPECT_EQ(std::memcmp(data.data() + 64, position, sizeof position), 0);

    // An index type of 32 bits is refused with handle 0.
    EXPECT_EQ(orvel.orvGenIndexBuffer(3, GL_UNSIGNED_INT), 0u);
    const ORVuint nIndices = orvel.orvGenIndexBuffer(3, GL_UNSIGNED_SHORT);
    auto* pIndex = static_cast<uint16_t*>(orvel.orvLockIndexBuffer(nIndices, 0, 3));
    ASSERT_NE(pIndex, nullptr);
    pIndex[0] = 2;
    pIndex[1] = 1;
    pIndex[2] = 0;
    EXPECT_EQ(orvel.IndexBufferData(nIndices), (std::vector<uint16_t>{2, 1, 0}));

    orvel.orvDelVertexBuffer(nVertices);
    orvel.orvDelIndexBuffer(nIndices);
    EXPECT_EQ(orvel.LiveVertexBuffers(), 0u);
    EXPECT_EQ(orvel.LiveIndexBuffers(), 0u);
}
