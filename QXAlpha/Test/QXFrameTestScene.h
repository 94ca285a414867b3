// The screen viewer's scene: one interface frame built from the screen definition the job names,
// under the window system, over a world and camera of its own. It runs until the window closes.
#pragma once

#include <cstdint>
#include <memory>

#include "QXAlpha/Engine/Visual/QXDealer.h"

class QXCamera;
class QXFrame;
class QXWorld;

constexpr int QXOID_FRAME_TEST = 45;

class QXFrameTestScene : public QXDealer {
public:
    explicit QXFrameTestScene(QXJob* a_pJob);
    // Takes its frame out of the window system and leaves the view globals naming nothing of it.
    ~QXFrameTestScene() override;

    // a_nScreen: the screen definition to show.
    void Init(int32_t a_nScreen);
    // The countdowns, then the window system's tree.
    void Process() override;
    // World and camera, then the identity for the interface.
    void Render() override;

    QXFrame* GetFrame() const { return m_pFrame; }

private:
    std::unique_ptr<QXWorld> m_pWorld;
    std::unique_ptr<QXCamera> m_pCamera;
    QXFrame* m_pFrame;  // a child of the window system
};
