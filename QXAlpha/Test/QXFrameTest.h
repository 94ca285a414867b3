// The screen viewer (job 3): shows the screen definition whose id the job is given, drawn as the
// game draws its interface, until the main window closes.
#pragma once

#include "QXAlpha/Test/QXFrameTestScene.h"
#include "QXAlpha/Test/QXSceneJob.h"

class QXFrameTest : public QXSceneJob<QXFrameTestScene> {
public:
    // Ticks, the scene, then the interface.
    void DrawFrame() override;
};
