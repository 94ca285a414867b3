// The water kind: one of the engine's water surfaces in a scene tree. The tree's processing steps
// its waves once a tick, the 3-D pass draws it under the camera, and the field splashes it at
// world points. The surface belongs to the field level; this object only frees the texture it
// loaded for it. The surface is placed by its own placement matrix: this object's position,
// rotation and scale have no effect.
#pragma once

#include <cstdint>

#include "QXAlpha/Engine/Visual/QXVObject.h"
#include "orvel/Math/ORVVector.h"

class ORVWaterPlane;

constexpr int QXOID_WATER = 343;

class QXVWaterPlane : public QXVObject {
public:
    QXVWaterPlane(QXGameObj2* a_pParent, int a_ID);
    // Deletes the surface's texture when its texture number is 0 or more; the surface stays.
    ~QXVWaterPlane() override;

    // After m_pWaterObj is set: the surface's grids, its rest height (the first vertex's height),
    // the renderer, the game's random generator for its free waves, and its texture when it names
    // one (with the texture-detail setting).
    void Initialize();
    // A splash of a_fStrength at a world point; the engine ignores points above the rest height.
    void SplashWorld(float a_fX, float a_fY, float a_fZ, float a_fStrength);

    // One step of the waves; no countdowns. Asserts "m_pWaterObj != NULL".
    void Process() override;
    // Queues the surface under the camera's view matrix, hidden or not. Asserts
    // "m_pWaterObj != NULL".
    void Render() override;
    void BuildMatrix() override {}
    void PushMatrix() override {}
    void PopMatrix() override {}

    ORVWaterPlane* m_pWaterObj = nullptr;  // not owned
};
