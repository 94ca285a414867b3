// The weapon trail: a ribbon behind a moving blade. The blade is the owner's matrix, read at every
// draw, and two points in blade space. Each draw keeps the blade's pose in a history of the last
// ORV_SWORD_HISTORY draws (newest first), puts two interpolated poses between neighbouring samples
// and tapers the second edge toward the first along the ribbon, so 58 point pairs run from the
// newest pose (pair 0) to the oldest. The history advances per draw, not per tick.
//
// ORVSwordLight only computes the positions; ORVSwordLightColor colours and queues them. Nothing is
// allocated: the history and the vertices live in the object. Main thread only.
#pragma once

#include "orvel/Math/ORVMatrix.h"
#include "orvel/Math/ORVVector.h"
#include "orvel/Renderer/ORVEL.h"

#include <cstdint>

constexpr int ORV_SWORD_HISTORY = 20;
constexpr int ORV_SWORD_PAIRS = 3 * (ORV_SWORD_HISTORY - 1) + 1;  // 58
constexpr int ORV_SWORD_VERTICES = 2 * ORV_SWORD_PAIRS;           // 116

// The raw layout of ORVFVF_XYZ | ORVFVF_DIFFUSE in the render queue.
struct ORVSwordLightVertex {
    float position[3];
    uint8_t color[4];  // red, green, blue, alpha
};
static_assert(sizeof(ORVSwordLightVertex) == 16);

class ORVSwordLight {
public:
    ORVSwordLight(ORVEL* a_pOrvel, ORVMatrix* a_pBlade);
    ORVSwordLight(ORVEL* a_pOrvel, ORVMatrix* a_pBlade, ORVVector3 a_vPoint1, ORVVector3 a_vPoint2);
    ORVSwordLight(const ORVSwordLight&) = delete;
    ORVSwordLight& operator=(const ORVSwordLight&) = delete;

    virtual void Render() {}
    virtual void SetColor(int /*a_nMode*/, ORVVector3 /*a_vPoint1*/, ORVVector3 /*a_vPoint2*/,
                          unsigned char* /*a_pColor1*/, unsigned char* /*a_pColor2*/, float /*a_fFactor*/)
    {}

    // The next draw starts a new trail at the blade's pose of that moment.
    void Reset();
    // Takes one sample of the blade and computes the positions of every pair.
    void CalculateVertex();

    ORVEL* m_pOrvel;
    ORVMatrix* m_pBlade;
    ORVVector3 m_vPoint1;  // this edge keeps its length
    ORVVector3 m_vPoint2;  // this edge narrows toward the first along the trail
    ORVMatrix m_History[ORV_SWORD_HISTORY];
    ORVSwordLightVertex m_Vertex[ORV_SWORD_VERTICES];  // 2k on the first edge, 2k + 1 on the second
    int m_bRefill;
    int m_nRefillCount;

    // Virtual, after the drawing slots, so that the owner of a model may delete the trail it holds
    // through this class.
    virtual ~ORVSwordLight() = default;
};
