/*
 * Each helper queues a draw that carries a number of the test's choosing, and RenderOrder draws
 * the queue on the recording renderer and picks those numbers out of the logged text, which gives
 * the drawing order. The queue and the texture and material tables outlive a single test, so the
 * fixture resets the queue first and keeps every handle it makes for release at the end.
 */
#include "QueueTestSupport.h"

#include "tests/support/QueuedDraws.h"

#include <algorithm>
#include <cstdlib>

void QueueTest::SetUp()
{
    ResetRenderQueue();
}

void QueueTest::TearDown()
{
    // The queue is emptied before the handles go, so that no queued draw still refers to a
    // released texture or material.
    ORVClearRender();
    for (int h : m_Textures)
        ReleaseORVTexture(h);
    for (int h : m_Materials)
        ReleaseORVMaterial(h);
}

int QueueTest::Texture(ORVuint a_nName)
{
    const int h = CreateORVTexture(a_nName);
    GetORVTexture(h)->texname = a_nName;
    m_Textures.push_back(h);
    return h;
}

int QueueTest::Material()
{
    ORVMaterial material{};
    const float ambient[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    const float diffuse[4] = {0.5f, 0.6f, 0.7f, 0.8f};
    const float specular[4] = {0.9f, 1.0f, 0.25f, 0.5f};
    const float emission[4] = {0.05f, 0.15f, 0.35f, 1.0f};
    std::copy(ambient, ambient + 4, material.ambient);
    std::copy(diffuse, diffuse + 4, material.diffuse);
    std::copy(specular, specular + 4, material.specular);
    std::copy(emission, emission + 4, material.emission);
    material.shininess = 7;
    const int h = MakeORVMaterial(&material);
    m_Materials.push_back(h);
    return h;
}

ORVMatrix QueueTest::Translation(float a_fX, float a_fY, float a_fZ)
{
    ORVMatrix matrix;
    matrix.SetTranslate(a_fX, a_fY, a_fZ);
    return matrix;
}

void QueueTest::RegBuffer(unsigned int a_nFormat, unsigned int a_nVertexBuffer, int a_nTexture, unsigned int a_nBlend,
                          unsigned int a_nTexture2, const ORVMatrix& a_rMatrix, unsigned int a_nPriority,
                          int a_nMaterial)
{
    // The second id is offset by 100, so vertex buffer 7 goes with 107 and the two cannot be
    // confused in the log while ids stay below 100.
    ORVRegRender(a_nFormat, GL_TRIANGLES, a_nVertexBuffer, 100 + a_nVertexBuffer, 0, 3, a_nMaterial, a_nTexture,
                 a_nTexture2, a_nBlend, 100, 0, 0, a_rMatrix, a_nPriority);
}

void QueueTest::RegMarker(unsigned int a_nFormat, unsigned int a_nMarker, int a_nTexture, unsigned int a_nBlend,
                          unsigned int a_nTexture2, const ORVMatrix& a_rMatrix, unsigned int a_nPriority)
{
    // A marker of 16 or more would write past m_Markers. The assertion fails the test and leaves
    // this function with nothing queued, but the calling test runs on.
    ASSERT_LT(a_nMarker, 16u);
    // Each marker has its own row in the fixture, so its x is still in place when ORVRender runs,
    // however many other markers were queued in between.
    m_Markers[a_nMarker][0] = static_cast<float>(a_nMarker);
    ORVRegRender(a_nFormat, GL_POINTS, m_Markers[a_nMarker], 0, 1, -1, a_nTexture, a_nTexture2, a_nBlend, 100, 0, 0,
                 a_rMatrix, a_nPriority);
}

std::vector<unsigned int> QueueTest::RenderOrder()
{
    // Earlier calls are dropped from the log, so that the order covers this pass alone.
    m_Orvel.ClearCalls();
    ORVRender(&m_Orvel);
    std::vector<unsigned int> order;
    for (const std::string& strLine : m_Orvel.Calls()) {
        const char* szLine = strLine.c_str();
        // rfind from position 0 tests for a prefix. The number follows the bracket and strtoul
        // stops at the first character that is not a digit, so a line starting with
        // "orvVertex3fv([3" yields 3.
        if (strLine.rfind("orvVertex3fv([", 0) == 0)
            order.push_back(static_cast<unsigned int>(std::strtoul(szLine + strLine.find('[') + 1, nullptr, 10)));
        else if (strLine.rfind("orvDrawIndexedVertexBuffer(", 0) == 0)
            order.push_back(static_cast<unsigned int>(std::strtoul(szLine + strLine.find('(') + 1, nullptr, 10)));
    }
    return order;
}

std::vector<std::string> QueueTest::CallsFrom(const std::string& a_strFirst) const
{
    const auto& calls = m_Orvel.Calls();
    const auto it = std::find(calls.begin(), calls.end(), a_strFirst);
    // When the text is not found, both iterators are the end and the result is empty.
    return {it, calls.end()};
}

size_t QueueTest::CountLine(const std::string& a_strLine) const
{
    return static_cast<size_t>(std::count(m_Orvel.Calls().begin(), m_Orvel.Calls().end(), a_strLine));
}
