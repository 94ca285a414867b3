// The queue's four drawing routines and the colour effect, as call sequences on the recording
// renderer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "QueueTestSupport.h"
#include "platform/pivrel/Exception.h"

namespace {

using L = RecordingOrvel;
using F = RecordingOrvel::Floats;

// Cuts each recorded call at its first parenthesis, so that a test can compare which calls were
// made and in what order without their arguments. A line with no parenthesis would be kept whole,
// since substr then gets npos as its length.
std::vector<std::string> NamesOf(const std::vector<std::string>& a_Calls)
{
    std::vector<std::string> names;
    for (const std::string& strLine : a_Calls)
        names.push_back(strLine.substr(0, strLine.find('(')));
    return names;
}

}  // namespace

// ---- colour effect -------------------------------------------------------------------------------

TEST(ColorEffectTest, ScalesTheChannelsEachEffectNames)
{
    // One effect number with the factors expected for red, green and blue. Alpha has no column
    // because the loop below expects 1 there for each effect.
    struct Case {
        unsigned int nEffect;
        float r, g, b;
    };
    // The factor is what the percentage leaves over: 1 - 25 / 100 = 0.75.
    const float f = 0.75f;  // percent 25
    // Effect 1 scales the three colour channels, 2 to 4 scale two of them, 5 to 7 scale one.
    // Numbers outside 1 to 7 (here 0, 8 and 1000) must give plain ones instead of failing.
    const Case cases[] = {
        {1, f, f, f}, {2, 1, f, f}, {3, f, 1, f}, {4, f, f, 1}, {5, 1, 1, f},
        {6, 1, f, 1}, {7, f, 1, 1}, {0, 1, 1, 1}, {8, 1, 1, 1}, {1000, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nEffect);
        const ORVVector4 m = ORVGetColorEffect(c.nEffect, 25);
        EXPECT_FLOAT_EQ(m.x, c.r);
        EXPECT_FLOAT_EQ(m.y, c.g);
        EXPECT_FLOAT_EQ(m.z, c.b);
        // An effect leaves alpha alone. Transparency is scaled separately, by the alpha percent of
        // a draw.
        EXPECT_FLOAT_EQ(m.w, 1);
    }
}

TEST(ColorEffectTest, PercentZeroChangesNothingAndPercentsAboveHundredCountAsHundred)
{
    // Runs one step past each end of the effects, so 0 and 8 have to satisfy the same two rules as
    // 1 to 7.
    for (unsigned int nEffect = 0; nEffect <= 8; ++nEffect) {
        SCOPED_TRACE(nEffect);
        const ORVVector4 none = ORVGetColorEffect(nEffect, 0);
        EXPECT_EQ(std::vector<float>({none.x, none.y, none.z, none.w}), std::vector<float>({1, 1, 1, 1}));
        // Without a limit, 250 percent would give the factor 1 - 2.5 = -1.5. It has to give the
        // same result as 100 percent, which is 0.
        const ORVVector4 over = ORVGetColorEffect(nEffect, 250);
        const ORVVector4 full = ORVGetColorEffect(nEffect, 100);
        EXPECT_EQ(std::vector<float>({over.x, over.y, over.z, over.w}),
                  std::vector<float>({full.x, full.y, full.z, full.w}));
    }
    // The loop compares the function only with itself at 100 percent, so this fixes one result in
    // absolute terms: effect 2 keeps red and takes green and blue down to 0.
    const ORVVector4 full = ORVGetColorEffect(2, 100);
    EXPECT_EQ(std::vector<float>({full.x, full.y, full.z, full.w}), std::vector<float>({1, 0, 0, 1}));
}

// ---- lights and material -------------------------------------------------------------------------

TEST_F(QueueTest, LitLightsArePackedIntoTheLowestLightNumbersAndTheRestSwitchedOff)
{
    // The two lights differ in each parameter, so a value sent to the wrong light shows up in the
    // comparison. Light 3 has w = 1, a position, and light 10 has w = 0, a direction.
    const float pos3[4] = {3, 0, 0, 1}, dif3[4] = {1, 0.5f, 0, 1}, spe3[4] = {0.25f, 0.25f, 0.25f, 1};
    const float pos10[4] = {0, 10, 0, 0}, dif10[4] = {0, 0, 1, 1}, spe10[4] = {0.5f, 0, 0.5f, 1};
    ORVRegLightfv(GL_LIGHT0 + 3, GL_POSITION, pos3);
    ORVRegLightfv(GL_LIGHT0 + 3, GL_DIFFUSE, dif3);
    ORVRegLightfv(GL_LIGHT0 + 3, GL_SPECULAR, spe3);
    ORVRegLightf(GL_LIGHT0 + 3, GL_CONSTANT_ATTENUATION, 0.75f);
    ORVRegLightfv(GL_LIGHT0 + 10, GL_POSITION, pos10);
    ORVRegLightfv(GL_LIGHT0 + 10, GL_DIFFUSE, dif10);
    ORVRegLightfv(GL_LIGHT0 + 10, GL_SPECULAR, spe10);
    ORVRegLightf(GL_LIGHT0 + 10, GL_CONSTANT_ATTENUATION, 2);
    // Light 10 is enabled before light 3 on purpose. The output must still have 3 first, which
    // shows that packing goes by light number and not by the order of the enables.
    ORVRegEnable(GL_LIGHT0 + 10);
    ORVRegEnable(GL_LIGHT0 + 3);
    ORVRegEnable(GL_LIGHTING);
    ORVRegEnable(GL_CULL_FACE);
    // Texture() returns a handle for a texture with driver name 42. The queue is given the handle,
    // and 42 is what must reach orvBindTexture.
    const int nTexture = Texture(42);
    const ORVMatrix model = Translation(1, 2, 3);
    RegBuffer(ORVFVF_NORMAL | ORVFVF_TEX1, 8, nTexture, 0, 0, model, 0, Material());

    // Drops whatever the set-up recorded, because the whole call list is compared below.
    m_Orvel.ClearCalls();
    ORVRender(&m_Orvel);

    // Recorded light 3 comes out as GL_LIGHT0 and light 10 as GL_LIGHT1, each with its own values.
    // A lit entry sends no orvColor4fv, as the material takes the place of the current colour.
    std::vector<std::string> expected = {
        L::Line("orvGetFloatv", GL_MODELVIEW_MATRIX),
        L::Line("orvEnable", GL_CULL_FACE),
        L::Line("orvEnable", GL_LIGHTING),
        L::Line("orvEnable", GL_LIGHT0),
        L::Line("orvLightf", GL_LIGHT0, GL_CONSTANT_ATTENUATION, 0.75f),
        L::Line("orvLightfv", GL_LIGHT0, GL_DIFFUSE, F{dif3, 4}),
        L::Line("orvLightfv", GL_LIGHT0, GL_SPECULAR, F{spe3, 4}),
        L::Line("orvLightfv", GL_LIGHT0, GL_POSITION, F{pos3, 4}),
        L::Line("orvEnable", GL_LIGHT1),
        L::Line("orvLightf", GL_LIGHT1, GL_CONSTANT_ATTENUATION, 2.0f),
        L::Line("orvLightfv", GL_LIGHT1, GL_DIFFUSE, F{dif10, 4}),
        L::Line("orvLightfv", GL_LIGHT1, GL_SPECULAR, F{spe10, 4}),
        L::Line("orvLightfv", GL_LIGHT1, GL_POSITION, F{pos10, 4}),
    };
    // Two of the 64 recorded lights are on, so slots 2 to 63 are switched off one by one.
    // Otherwise a light left on by an earlier draw would shine on this one.
    for (unsigned int n = 2; n < 64; ++n)
        expected.push_back(L::Line("orvDisable", GL_LIGHT0 + n));
    // These are the values of the fixture's Material(), which must arrive unchanged because the
    // entry is opaque and has no colour effect.
    const float ambient[4] = {0.1f, 0.2f, 0.3f, 0.4f}, diffuse[4] = {0.5f, 0.6f, 0.7f, 0.8f};
    const float specular[4] = {0.9f, 1, 0.25f, 0.5f}, emission[4] = {0.05f, 0.15f, 0.35f, 1}, shininess = 7;
    // After the material, unit 1 is switched off and unit 0 gets the texture. The model matrix is
    // pushed and popped right around the draw, and the last four calls are the switch to the
    // blended list and back, made even when that list is empty.
    const std::vector<std::string> rest = {
        L::Line("orvMaterialfv", GL_FRONT, GL_AMBIENT, F{ambient, 4}),
        L::Line("orvMaterialfv", GL_FRONT, GL_DIFFUSE, F{diffuse, 4}),
        L::Line("orvMaterialfv", GL_FRONT, GL_SPECULAR, F{specular, 4}),
        L::Line("orvMaterialfv", GL_FRONT, GL_EMISSION, F{emission, 4}),
        L::Line("orvMaterialfv", GL_FRONT, GL_SHININESS, F{&shininess, 1}),
        "orvSelectTextureUnit(1)",
        L::Line("orvDisable", GL_TEXTURE_2D),
        "orvSelectTextureUnit(0)",
        L::Line("orvEnable", GL_TEXTURE_2D),
        L::Line("orvBindTexture", GL_TEXTURE_2D, 42),
        "orvPushMatrixC()",
        L::Line("orvMultMatrixf", F{model.m, 16}),
        L::Line("orvDrawIndexedVertexBuffer", 8, GL_TRIANGLES, 108, 0, 3),
        "orvPopMatrixC()",
        L::Line("orvEnable", GL_BLEND),
        "orvDepthMask(0)",
        L::Line("orvDisable", GL_BLEND),
        "orvDepthMask(1)",
    };
    expected.insert(expected.end(), rest.begin(), rest.end());
    // Comparing the full list also catches extra calls and a changed order, not just missing
    // calls.
    EXPECT_EQ(m_Orvel.Calls(), expected);
}

TEST_F(QueueTest, BlendThreeScalesTheAlphaOfTheColourAndOfAllFourMaterialColours)
{
    // The colour is recorded before either draw. Only the first, unlit draw uses it.
    ORVRegColor4f(0.2f, 0.4f, 0.6f, 0.8f);
    // The two unsigned numbers are the vertex and index buffers; a pointer in that place would
    // queue raw vertices instead. Blend 3 with 50 percent is the combination that scales alpha.
    ORVRegRender(ORVFVF_NORMAL, GL_TRIANGLES, 1u, 2u, 0, 3, -1, -1, 0, 3, 50, 0, 0, Translation(0, 0, 0), 0);
    ORVRegEnable(GL_LIGHTING);
    // Lit, with effect 1 at 50 percent as well: colours halved, alphas halved by the percent only.
    ORVRegRender(ORVFVF_NORMAL, GL_TRIANGLES, 3u, 4u, 0, 3, Material(), -1, 0, 3, 50, 1, 50, Translation(0, 0, -1), 0);
    ORVRender(&m_Orvel);

    // Only alpha changes: 0.8 * 0.5 = 0.4. The single line also shows that the lit draw sends no
    // colour.
    const float colour[4] = {0.2f, 0.4f, 0.6f, 0.4f};
    EXPECT_EQ(m_Orvel.CallsOf("orvColor4fv"), std::vector<std::string>{L::Line("orvColor4fv", F{colour, 4})});
    // For ambient, red goes from 0.1 to 0.05 by the effect and alpha from 0.4 to 0.2 by the
    // percent. If the effect reached alpha as well, it would come out as 0.1.
    const float ambient[4] = {0.05f, 0.1f, 0.15f, 0.2f}, diffuse[4] = {0.25f, 0.3f, 0.35f, 0.4f};
    const float specular[4] = {0.45f, 0.5f, 0.125f, 0.25f}, emission[4] = {0.025f, 0.075f, 0.175f, 0.5f};
    // Shininess stays 7, because neither the effect nor the alpha percent applies to it.
    const std::vector<std::string> expected = {
        L::Line("orvMaterialfv", GL_FRONT, GL_AMBIENT, F{ambient, 4}),
        L::Line("orvMaterialfv", GL_FRONT, GL_DIFFUSE, F{diffuse, 4}),
        L::Line("orvMaterialfv", GL_FRONT, GL_SPECULAR, F{specular, 4}),
        L::Line("orvMaterialfv", GL_FRONT, GL_EMISSION, F{emission, 4}),
        "orvMaterialfv(1028, 5633, [7])",
    };
    EXPECT_EQ(m_Orvel.CallsOf("orvMaterialfv"), expected);
}

TEST_F(QueueTest, TheAlphaPercentDoesNotTouchOpaqueEntries)
{
    ORVRegColor4f(0.2f, 0.4f, 0.6f, 0.8f);
    // Blend 1 is opaque, so the 50 percent passed here must have no effect on the alpha of 0.8.
    ORVRegRender(ORVFVF_NORMAL, GL_TRIANGLES, 1u, 2u, 0, 3, -1, -1, 0, 1, 50, 0, 0, Translation(0, 0, 0), 0);
    ORVRender(&m_Orvel);
    EXPECT_EQ(m_Orvel.CallsOf("orvColor4fv"), std::vector<std::string>{"orvColor4fv([0.2 0.4 0.6 0.8])"});
}

// ---- blend factors -------------------------------------------------------------------------------

namespace {

// The six blended paths: buffer or raw, each with colours, normals or neither.
struct BlendPath {
    const char* szName;
    // Chooses the overload: raw vertices by pointer, or a vertex and index buffer through
    // RegBuffer.
    bool bRaw;
    unsigned int nFormat;
};
// The names serve only to tell the paths apart in a failure message. Each path has to pick its
// blend factors by the same table.
const BlendPath kBlendPaths[] = {
    {"BufferDiffuse", false, ORVFVF_DIFFUSE},  {"BufferNormal", false, ORVFVF_NORMAL},
    {"BufferTwoTextures", false, ORVFVF_TEX2}, {"RawDiffuse", true, ORVFVF_DIFFUSE},
    {"RawNormal", true, ORVFVF_NORMAL},        {"RawPlain", true, 0},
};

}  // namespace

TEST_F(QueueTest, EveryBlendedRoutineTakesTheFactorsOfItsRowAndRowlessValuesAsTwo)
{
    // A blend value and the source and destination factors it must lead to.
    struct Row {
        unsigned int nBlend;
        ORVenum src, dst;
    };
    // Values 4 to 9 have factors of their own, while 10, 57, 99, 101 and the largest unsigned
    // value fall back to those of 2. The value 100 is absent because it also turns on texture
    // coordinate generation, which this test expects not to happen; it has its own test below.
    const Row rows[] = {
        {2, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
        {3, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
        {4, GL_ONE, GL_ONE},
        {5, GL_SRC_COLOR, GL_ONE},
        {6, GL_ONE_MINUS_DST_COLOR, GL_ONE},
        {7, GL_ONE_MINUS_DST_COLOR, GL_ONE_MINUS_SRC_COLOR},
        {8, GL_DST_COLOR, GL_ONE},
        {9, GL_ONE, GL_DST_COLOR},
        {10, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
        {57, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
        {99, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
        {101, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
        {0xFFFFFFFFu, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
    };
    const int nTexture = Texture(3);
    // Eight floats cover the longest raw vertex, 32 bytes with normals, so one array serves each
    // raw path.
    float vertices[8] = {};
    for (const BlendPath& path : kBlendPaths) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(path.szName) + " blend " + std::to_string(row.nBlend));
            // Rendering does not empty the queue, so without this the draws of earlier rows would
            // be repeated and orvBlendFunc counted more than once.
            ORVClearRender();
            // Raw vertices with normals name their texture by handle, the other raw formats by
            // driver name. That is why the texture argument depends on the format here.
            if (path.bRaw)
                ORVRegRender(path.nFormat, GL_POINTS, vertices, 0, 1, -1, path.nFormat == ORVFVF_NORMAL ? nTexture : 3,
                             0, row.nBlend, 100, 0, 0, Translation(0, 0, 0), 0);
            else
                RegBuffer(path.nFormat, 1, nTexture, row.nBlend);
            m_Orvel.ClearCalls();
            ORVRender(&m_Orvel);
            // Exactly one orvBlendFunc per pass is expected, so setting the factors twice fails as
            // well.
            EXPECT_EQ(m_Orvel.CallsOf("orvBlendFunc"),
                      std::vector<std::string>{L::Line("orvBlendFunc", row.src, row.dst)});
            EXPECT_EQ(m_Orvel.CountOf("orvTexGeni"), 0u);
        }
    }
}

TEST_F(QueueTest, BlendHundredSphereMapsRawVerticesWithNormals)
{
    const int nTexture = Texture(12);
    // One vertex in the order position, normal, texture coordinate. The calls go out as normal,
    // coordinate, position, because in GL the position call is the one that emits the vertex with
    // the attributes current at that moment.
    float vertices[8] = {1, 2, 3, 0, 1, 0, 0.5f, 0.25f};
    ORVRegColor4f(1, 0.5f, 0.25f, 1);
    ORVRegRender(ORVFVF_NORMAL | ORVFVF_TEX1, GL_TRIANGLES, vertices, 0, 1, -1, nTexture, 0, 100, 100, 0, 0,
                 Translation(0, 0, 0), 0);
    ORVRender(&m_Orvel);
    const ORVMatrix model = Translation(0, 0, 0);
    // Blend 100 uses the factors of blend 2 and adds sphere mapping on S and T. Once the draw has
    // ended, the mode goes back to object linear and generation is switched off, since later draws
    // would otherwise get generated coordinates too.
    const std::vector<std::string> expected = {
        "orvPushMatrixC()",
        L::Line("orvMultMatrixf", F{model.m, 16}),
        L::Line("orvDisable", GL_CULL_FACE),
        L::Line("orvDisable", GL_LIGHTING),
        "orvColor4fv([1 0.5 0.25 1])",
        L::Line("orvDisable", GL_ALPHA_TEST),
        "orvSelectTextureUnit(1)",
        L::Line("orvDisable", GL_TEXTURE_2D),
        "orvSelectTextureUnit(0)",
        L::Line("orvEnable", GL_TEXTURE_2D),
        L::Line("orvBindTexture", GL_TEXTURE_2D, 12),
        L::Line("orvBlendFunc", GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA),
        L::Line("orvTexGeni", GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP),
        L::Line("orvTexGeni", GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP),
        L::Line("orvEnable", GL_TEXTURE_GEN_S),
        L::Line("orvEnable", GL_TEXTURE_GEN_T),
        L::Line("orvBegin", GL_TRIANGLES),
        "orvNormal3fv([0 1 0])",
        "orvTexCoord2fv([0.5 0.25])",
        "orvVertex3fv([1 2 3])",
        "orvEnd()",
        L::Line("orvTexGeni", GL_S, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR),
        L::Line("orvTexGeni", GL_T, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR),
        L::Line("orvDisable", GL_TEXTURE_GEN_S),
        L::Line("orvDisable", GL_TEXTURE_GEN_T),
        "orvPopMatrixC()",
        L::Line("orvDisable", GL_BLEND),
        "orvDepthMask(1)",
    };
    // Starts at the first push, which leaves out reading the view matrix and switching blending
    // on.
    EXPECT_EQ(CallsFrom("orvPushMatrixC()"), expected);
}

// ---- textures ------------------------------------------------------------------------------------

TEST_F(QueueTest, BufferEntriesWithoutColoursOrNormalsBindTheLightMapOnUnitOne)
{
    // The first texture is passed as a handle and bound as 31, whereas the second textures 77 and
    // 78 are bound exactly as given.
    const int nTexture = Texture(31);
    ORVRegColor4f(0.5f, 0.5f, 0.5f, 1);
    // Blend 1 puts the alpha test around this draw; the entry after it has blend 0 and must go
    // without.
    RegBuffer(ORVFVF_TEX2, 4, nTexture, 1, 77);
    // With -1 for the first texture, unit 0 has texturing switched off, but unit 1 must still bind
    // its own texture, 78.
    RegBuffer(ORVFVF_TEX2, 5, -1, 0, 78);
    ORVRender(&m_Orvel);
    const ORVMatrix model = Translation(0, 0, 0);
    // Culling, lighting, colour and units are sent again for the second entry although most are
    // unchanged. A draw therefore does not rely on what the one before it left set.
    const std::vector<std::string> expected = {
        L::Line("orvGetFloatv", GL_MODELVIEW_MATRIX),
        L::Line("orvDisable", GL_CULL_FACE),
        L::Line("orvDisable", GL_LIGHTING),
        "orvColor4fv([0.5 0.5 0.5 1])",
        "orvSelectTextureUnit(0)",
        "orvSelectTextureUnit(0)",
        L::Line("orvEnable", GL_TEXTURE_2D),
        L::Line("orvBindTexture", GL_TEXTURE_2D, 31),
        "orvSelectTextureUnit(1)",
        L::Line("orvEnable", GL_TEXTURE_2D),
        L::Line("orvBindTexture", GL_TEXTURE_2D, 77),
        L::Line("orvEnable", GL_ALPHA_TEST),
        "orvPushMatrixC()",
        L::Line("orvMultMatrixf", F{model.m, 16}),
        L::Line("orvDrawIndexedVertexBuffer", 4, GL_TRIANGLES, 104, 0, 3),
        "orvPopMatrixC()",
        L::Line("orvDisable", GL_ALPHA_TEST),
        L::Line("orvDisable", GL_CULL_FACE),
        L::Line("orvDisable", GL_LIGHTING),
        "orvColor4fv([0.5 0.5 0.5 1])",
        "orvSelectTextureUnit(0)",
        "orvSelectTextureUnit(0)",
        L::Line("orvDisable", GL_TEXTURE_2D),
        "orvSelectTextureUnit(1)",
        L::Line("orvEnable", GL_TEXTURE_2D),
        L::Line("orvBindTexture", GL_TEXTURE_2D, 78),
        "orvPushMatrixC()",
        L::Line("orvMultMatrixf", F{model.m, 16}),
        L::Line("orvDrawIndexedVertexBuffer", 5, GL_TRIANGLES, 105, 0, 3),
        "orvPopMatrixC()",
        L::Line("orvEnable", GL_BLEND),
        "orvDepthMask(0)",
        L::Line("orvDisable", GL_BLEND),
        "orvDepthMask(1)",
    };
    EXPECT_EQ(m_Orvel.Calls(), expected);
}

TEST_F(QueueTest, BufferEntriesWithColoursSendNoColourAndNoAlphaTest)
{
    ORVRegColor4f(0.5f, 0.5f, 0.5f, 1);
    // Blend 1 would bring the alpha test for a buffer without colours or normals, as in the test
    // above. With vertex colours it must not, and the recorded colour is not sent either.
    RegBuffer(ORVFVF_DIFFUSE | ORVFVF_NORMAL, 6, Texture(9), 1);
    ORVRender(&m_Orvel);
    EXPECT_EQ(m_Orvel.CountOf("orvColor4fv"), 0u);
    EXPECT_EQ(CountLine(L::Line("orvEnable", GL_ALPHA_TEST)), 0u);
    EXPECT_EQ(CountLine(L::Line("orvEnable", GL_LIGHTING)), 0u);
    EXPECT_EQ(CountLine(L::Line("orvBindTexture", GL_TEXTURE_2D, 9)), 1u);
}

TEST_F(QueueTest, BufferTexturesAreHandlesAndAreCheckedWhenDrawn)
{
    // Queueing a handle that does not exist must go through quietly, as the handle is looked up
    // only during rendering. An exception here would escape the try block below and fail the test.
    RegBuffer(ORVFVF_DIFFUSE, 6, 4000, 0);  // no such texture
    try {
        ORVRender(&m_Orvel);
        // Reached only if rendering returned normally. FAIL records the failure and returns from
        // the test.
        FAIL() << "no assertion";
    } catch (const AssertionFailedException& e) {
        // Pins the text of the asserted expression, so that a different assertion on the way
        // cannot pass for this one.
        EXPECT_EQ(e.GetExpression(), "Textures[handle] != NULL");
    }
}

// ---- raw vertices --------------------------------------------------------------------------------

TEST_F(QueueTest, RawVerticesAreReadInTheLayoutTheirFormatAndListChoose)
{
    struct Case {
        const char* szName;
        unsigned int nFormat;
        unsigned int nBlend;
        // Bytes per vertex: 12 for the position, plus 4 for a colour, 12 for a normal and 8 for a
        // texture coordinate. Colour and texture thus make 12 + 4 + 8 = 24.
        unsigned int nStride;
        // The calls expected for one vertex, in order and without arguments. The position comes
        // last in each case, and the checks below count on that.
        std::vector<std::string> perVertex;
    };
    const std::vector<std::string> colourTex = {"orvColor4ubv", "orvTexCoord2fv", "orvVertex3fv"};
    // The same normal bit means different layouts in the two lists. Opaque draws ignore it, so
    // normals with a texture are read as 20 bytes; blended draws read 32 bytes and send a texture
    // coordinate even though ORVFVF_TEX1 is not set.
    const Case cases[] = {
        {"opaque colour and texture", ORVFVF_DIFFUSE | ORVFVF_TEX1, 0, 24, colourTex},
        {"opaque colour", ORVFVF_DIFFUSE, 0, 16, {"orvColor4ubv", "orvVertex3fv"}},
        {"opaque texture", ORVFVF_TEX1, 0, 20, {"orvTexCoord2fv", "orvVertex3fv"}},
        {"opaque position", 0, 0, 12, {"orvVertex3fv"}},
        {"opaque normals are not read", ORVFVF_NORMAL | ORVFVF_TEX1, 0, 20, {"orvTexCoord2fv", "orvVertex3fv"}},
        {"blended colour and texture", ORVFVF_DIFFUSE | ORVFVF_TEX1, 2, 24, colourTex},
        {"blended normals", ORVFVF_NORMAL, 2, 32, {"orvNormal3fv", "orvTexCoord2fv", "orvVertex3fv"}},
        {"blended position", 0, 2, 12, {"orvVertex3fv"}},
    };
    // Vertex i holds float 10 * i + k at float k; the second and third vertices are drawn.
    float vertices[4 * 8];
    // Narrow layouts do not fill the array, so zeroing it first leaves no element uninitialised.
    for (int i = 0; i < 32; ++i)
        vertices[i] = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        const unsigned int nFloats = c.nStride / 4;
        // Fills four vertices although two are drawn. The extra one on either side would show up
        // as 0 1 2 or 30 31 32 if the range were off by one.
        for (unsigned int v = 0; v < 4; ++v)
            for (unsigned int k = 0; k < nFloats; ++k)
                vertices[v * nFloats + k] = static_cast<float>(10 * v + k);
        ORVClearRender();
        // First vertex 1, count 2. The texture is of no interest here, since the comparison starts
        // at orvBegin, after the binding.
        ORVRegRender(c.nFormat, GL_TRIANGLE_STRIP, vertices, 1, 2, -1, Texture(5), 0, c.nBlend, 100, 0, 0,
                     Translation(0, 0, 0), 0);
        m_Orvel.ClearCalls();
        ORVRender(&m_Orvel);
        std::vector<std::string> calls = CallsFrom(L::Line("orvBegin", GL_TRIANGLE_STRIP));
        // Stops here if nothing was drawn, because erasing the first element of an empty vector is
        // undefined.
        ASSERT_FALSE(calls.empty());
        calls.erase(calls.begin());
        // Keeps the calls of the two vertices and drops orvEnd and what follows. If there were too
        // few calls, resize would pad with empty strings, which then fail the comparison of names.
        calls.resize(2 * c.perVertex.size());
        // Only names are compared because the colour bytes are really pieces of floats in this
        // data, so their values say nothing useful.
        std::vector<std::string> names = NamesOf(calls);
        std::vector<std::string> expected = c.perVertex;
        expected.insert(expected.end(), c.perVertex.begin(), c.perVertex.end());
        EXPECT_EQ(names, expected);
        // Positions come from the start of each vertex of the drawn range.
        EXPECT_EQ(calls[c.perVertex.size() - 1], "orvVertex3fv([10 11 12])");
        // A wrong stride shows in these numbers. If a 20 byte vertex were read as 24 bytes, vertex
        // 1 would start at float 6 instead of 5 and give 11 12 13.
        EXPECT_EQ(calls.back(), "orvVertex3fv([20 21 22])");
    }
}

TEST_F(QueueTest, RawVertexColoursTakeTheEffectAndInBlendThreeTheAlphaPercent)
{
    struct Case {
        const char* szName;
        // The alpha percent counts only with blend 3; the cases with blend 0, 2 and 4 pass 50 and
        // must keep alpha at 255.
        unsigned int nBlend, nAlphaPercent, nEffect, nEffectPercent;
        // The expected call, name included. An untouched colour is passed on by pointer with
        // orvColor4ubv, a scaled one as four values with orvColor4ub. Examples: 255 * 0.75 =
        // 191.25 becomes 191, and 255 at 300 percent is held at 255 where 765 cut to a byte would
        // be 253.
        const char* szColour;
    };
    // Colour bytes 200, 100, 255, 255; truncated toward zero after scaling.
    const Case cases[] = {
        {"opaque, no effect", 0, 50, 0, 0, "orvColor4ubv(200, 100, 255, 255)"},
        {"opaque, effect 2 at 25", 0, 50, 2, 25, "orvColor4ub(200, 75, 191, 255)"},
        {"blend 2, no effect", 2, 50, 0, 0, "orvColor4ubv(200, 100, 255, 255)"},
        {"blend 3, no effect", 3, 50, 0, 0, "orvColor4ub(200, 100, 255, 127)"},
        {"blend 3, effect 1 at 50", 3, 50, 1, 50, "orvColor4ub(100, 50, 127, 127)"},
        {"blend 3 above 100 percent stays a byte", 3, 300, 0, 0, "orvColor4ub(200, 100, 255, 255)"},
        {"blend 4, effect 7 at 100", 4, 50, 7, 100, "orvColor4ub(0, 100, 255, 255)"},
    };
    // Twelve bytes of position and four of colour match the 16 byte layout that ORVFVF_DIFFUSE
    // selects.
    struct Vertex {
        float position[3];
        unsigned char colour[4];
    } vertex = {{1, 2, 3}, {200, 100, 255, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        ORVClearRender();
        ORVRegRender(ORVFVF_DIFFUSE, GL_POINTS, &vertex, 0, 1, -1, -1, 0, c.nBlend, c.nAlphaPercent, c.nEffect,
                     c.nEffectPercent, Translation(0, 0, 0), 0);
        m_Orvel.ClearCalls();
        ORVRender(&m_Orvel);
        const std::vector<std::string> calls = CallsFrom(L::Line("orvBegin", GL_POINTS));
        // The colour is read at index 1, right after orvBegin, so there have to be at least two
        // calls.
        ASSERT_GE(calls.size(), 2u);
        EXPECT_EQ(calls[1], c.szColour);
    }
}

TEST_F(QueueTest, RawEntriesApplyTheirModelMatrixAroundTheWholeDraw)
{
    float vertices[3] = {4, 5, 6};
    // A translation with three different parts, so a matrix that is missing or wrongly passed does
    // not look like the identity.
    const ORVMatrix model = Translation(1, 2, 3);
    ORVRegEnable(GL_LIGHTING);  // raw entries are never lit
    ORVRegEnable(GL_CULL_FACE);
    ORVRegColor4f(0, 1, 0, 1);
    // A material is passed along with lighting enabled, and still no orvMaterialfv or light call
    // is expected. Culling, in contrast, is respected.
    ORVRegRender(0, GL_POINTS, vertices, 0, 1, Material(), 17, 0, 1, 100, 0, 0, model, 0);
    ORVRender(&m_Orvel);
    // The push comes before the state calls and the pop after the alpha test is switched off.
    // Buffer entries differ: they push only around the draw call itself.
    const std::vector<std::string> expected = {
        L::Line("orvGetFloatv", GL_MODELVIEW_MATRIX),
        "orvPushMatrixC()",
        L::Line("orvMultMatrixf", F{model.m, 16}),
        L::Line("orvEnable", GL_CULL_FACE),
        L::Line("orvDisable", GL_LIGHTING),
        "orvSelectTextureUnit(1)",
        L::Line("orvDisable", GL_TEXTURE_2D),
        "orvSelectTextureUnit(0)",
        L::Line("orvEnable", GL_TEXTURE_2D),
        L::Line("orvBindTexture", GL_TEXTURE_2D, 17),  // a driver name, not a handle
        "orvColor4fv([0 1 0 1])",
        L::Line("orvEnable", GL_ALPHA_TEST),
        L::Line("orvBegin", GL_POINTS),
        "orvVertex3fv([4 5 6])",
        "orvEnd()",
        L::Line("orvDisable", GL_ALPHA_TEST),
        "orvPopMatrixC()",
        L::Line("orvEnable", GL_BLEND),
        "orvDepthMask(0)",
        L::Line("orvDisable", GL_BLEND),
        "orvDepthMask(1)",
    };
    EXPECT_EQ(m_Orvel.Calls(), expected);
}
