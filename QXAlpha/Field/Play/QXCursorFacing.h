// Where the mouse cursor points on the ground as the camera sees it: the cursor's offset from the
// screen centre taken as a direction in the camera's space and turned into the world by the
// camera's rotation alone. The field and the battle steer their characters toward it.
#pragma once

#include "orvel/Math/ORVVector.h"

// A unit direction; the camera must exist.
ORVVector3 QXCursorFacing();
