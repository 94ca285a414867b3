/*
 * Runs the render queue against a recording renderer and turns the logged calls back into numbers
 * a test can compare. Set-up puts the recorder behind the global renderer pointer and fixes the
 * screen size; both set-up and tear-down reset the queue and its recorded light state, so tests
 * don't inherit each other's lights. A lit draw is queued, sent and read back from the log as one
 * record per enabled light.
 */
#include "ViewTestSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Queue/ORVRender.h"
#include "orvel/Tables/ORVMesh.h"

namespace {

void ResetQueue()
{
    ORVClearRender();
    const float zero[4] = {0, 0, 0, 0};
    ORVRegDisable(GL_LIGHTING);
    ORVRegDisable(GL_CULL_FACE);
    for (unsigned int i = 0; i < ORV_MAX_RENDER_LIGHT; ++i) {
        ORVRegDisable(GL_LIGHT0 + i);
        ORVRegLightfv(GL_LIGHT0 + i, GL_POSITION, zero);
        ORVRegLightfv(GL_LIGHT0 + i, GL_DIFFUSE, zero);
        ORVRegLightfv(GL_LIGHT0 + i, GL_SPECULAR, zero);
        ORVRegLightf(GL_LIGHT0 + i, GL_CONSTANT_ATTENUATION, 0);
    }
}

// "[a b c d]" of a logged call, after the given prefix.
std::vector<float> ParseFloats(const std::string& a_strLine)
{
    std::vector<float> values;
    const size_t nOpen = a_strLine.find('[');
    if (nOpen == std::string::npos)
        return values;
    const char* p = a_strLine.c_str() + nOpen + 1;
    // Reads up to the closing bracket: "[1 0.5 0 1]" gives 1, 0.5, 0 and 1.
    while (*p != ']' && *p != '\0') {
        char* pEnd = nullptr;
        values.push_back(std::strtof(p, &pEnd));
        p = pEnd;
        // strtof skips leading blanks itself; this matters for a blank before the bracket, which
        // would otherwise hide the bracket from the loop test.
        while (*p == ' ')
            ++p;
    }
    return values;
}

}  // namespace

void ViewTest::SetUp()
{
    gOrvel = &m_Orvel;
    g_CreateInfo.m_nWidth = 640;
    g_CreateInfo.m_nHeight = 480;
    ResetQueue();
    m_nMaterial = CreateORVMaterial(900);
}

void ViewTest::TearDown()
{
    ResetQueue();
    ReleaseORVMaterial(m_nMaterial);
    // The pointer refers to a member of this fixture, so it must not outlive the test.
    gOrvel = nullptr;
}

std::vector<ViewTest::DrawnLight> ViewTest::DrawLitEntry()
{
    ORVMatrix identity;
    identity.SetIdentity();
    ORVClearRender();
    ORVRegRender(ORVFVF_XYZ | ORVFVF_NORMAL, GL_TRIANGLES, 1u, 1u, 0u, 3u, m_nMaterial, -1, 0u, ORV_BLEND_OPAQUE, 100u,
                 0u, 0u, identity, 0u);
    // Cleared after queuing, so the log holds only what ORVRender sends.
    m_Orvel.ClearCalls();
    ORVRender(&m_Orvel);
    ORVClearRender();

    std::vector<DrawnLight> lights;
    for (ORVenum nLight = GL_LIGHT0; nLight < GL_LIGHT0 + ORV_MAX_RENDER_LIGHT; ++nLight) {
        // Lights that are off are skipped, so an index in the result is not a light number: with
        // lights 0 and 2 on, entry 1 is light 2.
        if (std::count(m_Orvel.Calls().begin(), m_Orvel.Calls().end(), RecordingOrvel::Line("orvEnable", nLight)) == 0)
            continue;
        DrawnLight light{};
        const std::string strAttenuation = RecordingOrvel::Line("orvLightf", nLight, GL_CONSTANT_ATTENUATION);
        const std::string strDiffuse = RecordingOrvel::Line("orvLightfv", nLight, GL_DIFFUSE);
        const std::string strPosition = RecordingOrvel::Line("orvLightfv", nLight, GL_POSITION);
        // The prefixes without their closing parenthesis.
        auto starts = [](const std::string& a_strLine, const std::string& a_strCall) {
            return a_strLine.compare(0, a_strCall.size() - 1, a_strCall, 0, a_strCall.size() - 1) == 0;
        };
        // A later call for the same value overwrites an earlier one; a value that was not logged
        // stays 0 or empty. The attenuation is read from size() + 1: the prefix without its
        // parenthesis is size() - 1 characters, and the separator takes two more.
        for (const std::string& strLine : m_Orvel.Calls()) {
            if (starts(strLine, strAttenuation))
                light.fAttenuation = std::strtof(strLine.c_str() + strAttenuation.size() + 1, nullptr);
            else if (starts(strLine, strDiffuse))
                light.Diffuse = ParseFloats(strLine);
            else if (starts(strLine, strPosition))
                light.Position = ParseFloats(strLine);
        }
        lights.push_back(light);
    }
    return lights;
}

::testing::AssertionResult MatrixNear(const float* a_pActual, const TestMatrix& a_Expected, float a_fTolerance)
{
    for (int i = 0; i < 16; ++i) {
        // Written as a negated <= so that a NaN, for which each comparison is false, counts as a
        // mismatch.
        if (!(std::fabs(a_pActual[i] - a_Expected[i]) <= a_fTolerance)) {
            return ::testing::AssertionFailure()
                   << "element " << i << " is " << a_pActual[i] << ", expected " << a_Expected[i];
        }
    }
    return ::testing::AssertionSuccess();
}

TestMatrix ToTest(const ORVMatrix& a_rM)
{
    TestMatrix m;
    // Copies the elements in storage order, without transposing.
    std::memcpy(m.data(), a_rM.m, sizeof(float) * 16);
    return m;
}
