// What carries a game into the field: made on the heap by whoever requests the field's job and
// handed over with the request; the field's set-up frees it.
#pragma once

#include <cstdint>
#include <memory>

#include "orvel/Math/ORVVector.h"

// How the field is entered (QXFieldParam::nKind).
enum : int32_t {
    QXFPK_ENTER = 0,   // the player at a pending field link or at its actor record
    QXFPK_LOAD = 1,    // a save slot (nValue) is loaded
    QXFPK_BATTLE = 2,  // back from a battle: the player at vPosition facing vDirection
};

struct QXSaveRecord;

struct QXFieldParam {
    int32_t nKind = QXFPK_ENTER;
    int32_t nValue = 0;  // QXFPK_LOAD: the save slot
    // QXFPK_LOAD: the slot's save as the slot list read it, which the field takes; none: the field
    // reads the slot's file.
    std::shared_ptr<const QXSaveRecord> pSave;
    ORVVector3 vPosition{0, 0, 0};
    ORVVector3 vDirection{0, 0, 0};  // a facing direction vector
};
