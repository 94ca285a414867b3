// The BSP-build test (job 11): builds "0003.gid" from the text scene the command line's "/file:"
// numbers (the job's value, -1 when there was none), then shows the interface with the frame rate
// and the cursor position until the main window closes.
#pragma once

#include "QXAlpha/Test/QXSceneJob.h"
#include "QXAlpha/Test/QXUITestScene.h"

class QXUITest : public QXSceneJob<QXUITestScene> {
public:
    // Input, ticks, the scene and the developer text.
    void DrawFrame() override;
};
