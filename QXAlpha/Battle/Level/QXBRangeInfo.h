// One range area of the battle level: how far the current actor may move (key 0) or reach with an
// ability (keys 1 and 3), with the region that answers the level's range questions and the model
// that shows it.
#pragma once

#include <cstdint>
#include <memory>

#include "QXAlpha/Engine/Bsp/QXRegion.h"
#include "QXAlpha/Engine/Models/QXVObs3Obj.h"
#include "orvel/Math/ORVVector.h"

// Purposes of an area.
enum : int32_t {
    QXBRK_MOVE = 0,         // the current actor's move range
    QXBRK_ABILITY = 1,      // an ability's reach
    QXBRK_ABILITY_ONE = 3,  // the reach of an ability aimed at one class of target
};

// Shapes of an area.
enum : int32_t {
    QXBRS_CIRCLE = 0,
    QXBRS_CIRCLE2 = 1,
    QXBRS_BOX = 2,
    QXBRS_NONE = 3,  // no region: every point is in range
};

struct QXBRangeInfo {
    int32_t nKey = 0;
    int32_t nKind = 0;
    // A child of the holder's visual container, deleted with the area; null when not shown. The
    // holder must outlive its areas.
    std::unique_ptr<QXVObs3Obj> pMarker;
    int32_t nTiles = 0;
    ORVVector3 vCenter{0, 0, 0};        // (x, y, 0) of the point the area was attached at
    std::unique_ptr<QXRegion> pRegion;  // not in the game-object tree; null for the shape without one
};
