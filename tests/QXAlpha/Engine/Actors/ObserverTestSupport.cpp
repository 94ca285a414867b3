/*
 * Builds the small world that the observer tests run in. SetUp publishes the fixture's renderer,
 * world view and camera through the game's globals and creates the observer after them; TearDown
 * destroys the observer and clears the globals. AddZone and VectorNear serve the tests in between,
 * one making zones from two box points, the other comparing positions.
 */
#include "ObserverTestSupport.h"

#include <cmath>

#include "QXAlpha/Kernel/System/QXSystem.h"

void ObserverTest::SetUp()
{
    gOrvel = &m_Orvel;
    g_CreateInfo.m_nWidth = 640;
    g_CreateInfo.m_nHeight = 480;
    m_pWorld = std::make_unique<QXWorld>();
    m_pCamera = std::make_unique<QXCamera>(m_pWorld.get());
    g_pWorld = m_pWorld.get();
    g_pCamera = m_pCamera.get();
    m_pObserver = std::make_unique<QXObserver>();
}

void ObserverTest::TearDown()
{
    // The observer goes while the globals still point at live objects. The camera and world
    // outlast this call and are destroyed with the fixture, the camera first.
    m_pObserver.reset();
    g_pCamera = nullptr;
    g_pWorld = nullptr;
    gOrvel = nullptr;
}

QXCCTVHandle ObserverTest::AddZone(int32_t a_nKey, const ORVVector3& a_rCamera, const ORVVector3& a_rMin,
                                   const ORVVector3& a_rMax, float a_fKeep, int32_t a_nSpeedLevel, int32_t a_bSmooth)
{
    QXCCTVInfo source;
    source.nKey = a_nKey;
    source.vCamera = a_rCamera;
    source.nSpeedLevel = a_nSpeedLevel;
    source.fKeepDistance = a_fKeep;
    source.bSmooth = a_bSmooth;
    ORVVector3 corners[8];
    BoxCorners(a_rMin, a_rMax, corners);
    return m_pObserver->CreateCCTV(source, corners);
}

void BoxCorners(const ORVVector3& a_rMin, const ORVVector3& a_rMax, ORVVector3 a_Corners[8])
{
    const float x0 = a_rMin.x, y0 = a_rMin.y, z0 = a_rMin.z;
    const float x1 = a_rMax.x, y1 = a_rMax.y, z1 = a_rMax.z;
    // Each face is walked around its edge, not counted in binary: corner 2 is (x1, y1) and corner
    // 3 is (x1, y0). Corner 6 holds all three maxima.
    const ORVVector3 corners[8] = {{x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0},
                                   {x0, y0, z1}, {x0, y1, z1}, {x1, y1, z1}, {x1, y0, z1}};
    for (int i = 0; i < 8; ++i)
        a_Corners[i] = corners[i];
}

::testing::AssertionResult VectorNear(const ORVVector3& a_rActual, const ORVVector3& a_rExpected, float a_fTolerance)
{
    // The limit itself passes, and a NaN on any axis fails.
    if (std::fabs(a_rActual.x - a_rExpected.x) <= a_fTolerance &&
        std::fabs(a_rActual.y - a_rExpected.y) <= a_fTolerance &&
        std::fabs(a_rActual.z - a_rExpected.z) <= a_fTolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a_rActual.x << ", " << a_rActual.y << ", " << a_rActual.z
                                         << ") is not (" << a_rExpected.x << ", " << a_rExpected.y << ", "
                                         << a_rExpected.z << ")";
}
