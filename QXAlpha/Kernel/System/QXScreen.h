// The per-frame screen calls and the screen and matrix helpers, all through the renderer object.
#pragma once

#include "QXAlpha/Kernel/Base/QXPoint.h"
#include "orvel/Math/ORVMatrix.h"

// Clears the colour and depth buffers.
void ClearScreen();
// Shows the finished frame.
void PresentScreen();

// The renderer's current modelview matrix.
void GetModelViewMatrix(float a_Matrix[16]);
// a_rMatrix := a_rMatrix * the current modelview matrix.
void MultModelViewMatrix(ORVMatrix& a_rMatrix);

// Half the current screen width and height.
void GetScreenCenter(QXPoint* a_pPoint);
