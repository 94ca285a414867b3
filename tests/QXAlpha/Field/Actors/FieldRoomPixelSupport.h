// The field's pixel tests on the demo room: the Direct3D driver's renderer object over the room's
// world and collision tree, box characters 16 wide (acts 100, 101 and 103) with a small shadow, the
// character file (character 0 in that box) and its model table, the object manager's model tables,
// a data manager, and a dealer on the room. The scene is seen straight down.
#pragma once

#include <cstdint>
#include <memory>

#include "QXAlpha/Data/QXDataManager.h"
#include "tests/QXAlpha/Field/Play/TestFldDealer.h"
#include "tests/support/DriverTestSupport.h"
#include "tests/support/TempDir.h"

class FieldRoomPixelTest : public D3DOrvelTest {
protected:
    // The scene's own drawing (DrawScene, PixelX, PixelY) fills a window of the default size.
    explicit FieldRoomPixelTest(int a_nClientWidth = kClientWidth, int a_nClientHeight = kClientHeight)
        : D3DOrvelTest(a_nClientWidth, a_nClientHeight)
    {}
    void SetUp() override;
    void TearDown() override;

    // Where a point of the floor shows: the middle 200 x 200 of the room fills clip space -0.8 to 0.8.
    static int PixelX(float a_fX);
    static int PixelY(float a_fY);
    static bool White(uint32_t a_dwColor);
    // The level with its characters queued and drawn from above over blue; the frame stays in the
    // back buffer.
    void DrawScene();
    // The scene, then the interface over it as the field draws a frame (the window system's view in
    // the world's projection), read back.
    BackBufferImage DrawSceneAndInterface();

    static constexpr int32_t kModel = 10;
    TempDir m_Temp;
    std::unique_ptr<QXDataManager> m_pDM;
    std::unique_ptr<TestFldDealer> m_pDealer;
};
