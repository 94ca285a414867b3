// Drawing a tree of interface objects, or the window system's whole tree as the game draws it,
// through the driver and reading the frame back, as the pixel tests of text, frames and the widgets
// built on them do.
#pragma once

#include "QXAlpha/Engine/View/QXWorld.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "QXAlpha/Kernel/System/QXWindowSystem.h"
#include "orvel/Queue/ORVRender.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "tests/support/DriverTestSupport.h"

// Screen pixels, y down, depth 0.5 at z = 0: the 2-D interface's view. Here a more negative z lies
// farther and is drawn first, the other way round from the window system's view: pieces that
// overlap are drawn as the game draws them only by DrawWindowSystem.
inline void LoadScreenView(ORVEL* a_pOrvel, int a_nWidth, int a_nHeight)
{
    const float w = static_cast<float>(a_nWidth), h = static_cast<float>(a_nHeight);
    const float projection[16] = {2 / w, 0, 0, 0, 0, -2 / h, 0, 0, 0, 0, -0.01f, 0, -1, 1, 0.5f, 1};
    a_pOrvel->orvMatrixMode(GL_PROJECTION);
    a_pOrvel->orvLoadMatrixf(projection);
    a_pOrvel->orvMatrixMode(GL_MODELVIEW);
    a_pOrvel->orvLoadIdentity();
}

// Clears to the background (64, 128, 192), queues the tree (a visual object, a frame or a window)
// from its root, draws the queue and returns the frame.
template <class Root>
BackBufferImage DrawInterfaceTree(ORVEL* a_pOrvel, Root& a_rRoot)
{
    a_pOrvel->orvClearColor(64 / 255.0f, 128 / 255.0f, 192 / 255.0f, 1);
    a_pOrvel->orvClearDepth(1.0);
    a_pOrvel->orvClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ORVClearRender();
    a_rRoot.TransformTree();
    a_rRoot.RenderTree();
    ORVRender(a_pOrvel);
    BackBufferImage image;
    EXPECT_TRUE(ReadBackBuffer(a_pOrvel, &image));
    return image;
}

// The window system's tree as the game's interface pass draws it, over the background of
// DrawInterfaceTree: the world's projection and depth test, the window system's own view, in which a
// more negative z stands nearer and is drawn later. The tree is drawn as it stands, not transformed.
inline BackBufferImage DrawWindowSystem(ORVEL* a_pOrvel)
{
    QXWorld world;
    world.InitRenderState();
    a_pOrvel->orvClearColor(64 / 255.0f, 128 / 255.0f, 192 / 255.0f, 1);
    a_pOrvel->orvClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ORVClearRender();
    // The scene pass leaves the world's matrix in the model-view mode; the interface starts anew.
    world.Apply();
    a_pOrvel->orvLoadIdentity();
    g_pWindowSystem->RenderTree();
    a_pOrvel->orvColor4f(1, 1, 1, 1);
    ORVRender(a_pOrvel);
    BackBufferImage image;
    EXPECT_TRUE(ReadBackBuffer(a_pOrvel, &image));
    return image;
}
