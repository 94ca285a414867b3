/*
 * Gives the mesh tests a recording renderer that can run out of buffers, a fixture that clears the
 * render queue around each test, and builders for small scenes. Each indexed draw is kept with the
 * matrix, textures and vertex bytes it used, so a test can examine it afterwards. Rows and
 * MatrixOf describe one pose as scene input and as the expected engine matrix.
 */
#include "MeshTestSupport.h"

#include <cmath>
#include <cstring>
#include <numbers>

#include "orvel/Queue/ORVRender.h"

ORVuint MeshOrvel::orvGenVertexBuffer(ORVint vertexCount, ORVuint vertexFormat)
{
    // At 0 the call fails with buffer 0 and is not recorded; a positive count drops by one per
    // call, and a negative one sets no limit. With 2 left, the third call fails.
    if (m_nVertexBuffersLeft == 0)
        return 0;
    if (m_nVertexBuffersLeft > 0)
        --m_nVertexBuffersLeft;
    return RecordingOrvel::orvGenVertexBuffer(vertexCount, vertexFormat);
}

ORVuint MeshOrvel::orvGenIndexBuffer(ORVint indexCount, ORVenum type)
{
    if (m_nIndexBuffersLeft == 0)
        return 0;
    if (m_nIndexBuffersLeft > 0)
        --m_nIndexBuffersLeft;
    return RecordingOrvel::orvGenIndexBuffer(indexCount, type);
}

void MeshOrvel::orvSelectTextureUnit(ORVuint unit)
{
    // Kept because orvBindTexture is not told the unit.
    m_nUnit = unit;
    RecordingOrvel::orvSelectTextureUnit(unit);
}

void MeshOrvel::orvBindTexture(ORVenum target, ORVuint texture)
{
    // Draws report units 0 and 1 only; binds on higher units still reach the recorder.
    if (m_nUnit < 2)
        m_nBound[m_nUnit] = texture;
    RecordingOrvel::orvBindTexture(target, texture);
}

void MeshOrvel::orvDrawIndexedVertexBuffer(ORVuint vertexBuffer, ORVenum mode, ORVuint indexBuffer, ORVuint first,
                                           ORVint indexCount)
{
    RecordingOrvel::orvDrawIndexedVertexBuffer(vertexBuffer, mode, indexBuffer, first, indexCount);
    // Read during the call, since later calls may change the matrix, bindings or buffer.
    m_Draws.push_back({vertexBuffer,
                       indexBuffer,
                       first,
                       indexCount,
                       Top(GL_MODELVIEW),
                       {m_nBound[0], m_nBound[1]},
                       VertexBufferData(vertexBuffer)});
}

void MeshTest::SetUp()
{
    SceneTest::SetUp();
    ORVClearRender();
    ORVRegDisable(GL_LIGHTING);
    ORVRegColor4f(1, 1, 1, 1);
}

void MeshTest::TearDown()
{
    ORVClearRender();
    SceneTest::TearDown();
}

datagen::SceneRows Rows(float a_fDegrees, float a_fX, float a_fY, float a_fZ)
{
    // Rows(90, 2, 0, 1) gives (0, 1, 0), (-1, 0, 0), (0, 0, 1), (2, 0, 1), up to rounding.
    const double dRad = a_fDegrees * std::numbers::pi / 180.0;
    const float c = static_cast<float>(std::cos(dRad)), s = static_cast<float>(std::sin(dRad));
    // Row k of the file is column k of the matrix.
    return {{{c, s, 0.0f}, {-s, c, 0.0f}, {0.0f, 0.0f, 1.0f}, {a_fX, a_fY, a_fZ}}};
}

ORVMatrix MatrixOf(const datagen::SceneRows& a_Rows)
{
    ORVMatrix matrix;
    // The rows fill only three of every four elements; identity supplies the zeros in m[3], m[7],
    // m[11] and the 1 in m[15]. The translation lands in m[12] to m[14].
    matrix.SetIdentity();
    for (int k = 0; k < 4; ++k)
        for (int r = 0; r < 3; ++r)
            matrix.m[4 * k + r] = a_Rows[k][r];
    return matrix;
}

datagen::SceneHeader Header(int32_t a_nFirst, int32_t a_nLast, int32_t a_nStep)
{
    datagen::SceneHeader header;
    header.nFirstFrame = a_nFirst;
    header.nLastFrame = a_nLast;
    header.nFramePerSample = a_nStep;
    return header;
}

datagen::SceneMaterial PlainMaterial()
{
    datagen::SceneMaterial material;
    material.Diffuse = {0.5f, 0.25f, 1.0f};
    return material;
}

std::vector<float> FloatsOf(const std::vector<uint8_t>& a_Bytes, size_t a_nOffset, size_t a_nCount)
{
    std::vector<float> values(a_nCount);
    // A range past the end leaves the values at zero instead of reading outside the bytes.
    if (a_nOffset + 4 * a_nCount <= a_Bytes.size())
        std::memcpy(values.data(), a_Bytes.data() + a_nOffset, 4 * a_nCount);
    return values;
}

::testing::AssertionResult MatrixNear(const ORVMatrix& a_Actual, const ORVMatrix& a_Expected, float a_fTolerance)
{
    for (int i = 0; i < 16; ++i) {
        // Written as a negated <= so that NaN fails too; tolerance 0 demands equal values.
        if (!(std::fabs(a_Actual.m[i] - a_Expected.m[i]) <= a_fTolerance)) {
            ::testing::AssertionResult result = ::testing::AssertionFailure();
            result << "element " << i << ": " << a_Actual.m[i] << " instead of " << a_Expected.m[i] << "; actual";
            for (float f : a_Actual.m)
                result << " " << f;
            return result;
        }
    }
    return ::testing::AssertionSuccess();
}

datagen::SceneFile SkinnedScene::File() const
{
    datagen::SceneObject b0, b1, skin;
    b0.nKind = b1.nKind = datagen::SceneObjectKind::Helper;
    b0.strName = "B0";
    b0.TM = Rows(0, 0, 0, 1);
    b1.strName = "B1";
    b1.strParent = "B0";
    b1.TM = Rows(90, 2, 0, 1);
    for (int s = 0; s < nSamples; ++s) {
        b0.Samples.push_back(*b0.TM);
        // B0 stands still while B1 moves along z by fStep per sample.
        b1.Samples.push_back(Rows(90, 2, 0, 1 + fStep * float(s)));
    }
    skin.nKind = datagen::SceneObjectKind::PhysiqueMesh;
    skin.strName = "Skin";
    skin.TM = datagen::IdentityRows();
    skin.MaterialRef = 0;
    skin.Mesh.Vertices = Vertices;
    // All corners share one normal and one texture vertex, so faces meeting at a vertex agree on
    // both.
    for (const datagen::SceneIndices& face : Faces) {
        skin.Mesh.Faces.push_back({face, 0});
        skin.Mesh.Normals.push_back({{{0, 0, 1}, {0, 0, 1}, {0, 0, 1}}});
        skin.Mesh.TexFaces.push_back({0, 0, 0});
    }
    skin.Mesh.TexVertices = {{0.5f, 0.5f}};
    skin.Links = Links;
    datagen::SceneFile file;
    // Three samples give frames 0 to 20 in steps of 10; one sample gives frame 0 alone.
    file.Header = Header(0, 10 * (nSamples - 1), 10);
    file.Materials = std::vector<datagen::SceneMaterial>{PlainMaterial()};
    file.Objects = {b0, b1, skin};
    return file;
}
